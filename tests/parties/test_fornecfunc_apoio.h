#pragma once
// What the tests of suppliers, employees, roles, banks, document types and their list
// reports share: the data modules on a fresh database (tests/core/test_modulos_comum.h),
// the lookup lists of the run, and small helpers to drive a form like a user.

#include "core/test_modulos_comum.h"

#include "core/db/campo.h"
#include "core/db/dataset.h"
#include "core/ui/formbase.h"
#include "parties/bancoloc.h"
#include "parties/cargoloc.h"
#include "parties/fornecloc.h"
#include "parties/funcloc.h"
#include "parties/loc/tfcidadeloc.h"
#include "parties/registro_fornecfunc.h"
#include "support/dialogos_teste.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace vx::teste {

class FornecFuncBanco : public ModulosBanco
{
protected:
    void SetUp() override
    {
        ModulosBanco::SetUp();
        FCidadeLoc = new TFCidadeLoc();
        CriaListasFornecFunc(nullptr);
    }
    void TearDown() override
    {
        delete FFornecLoc;
        delete FFuncLoc;
        delete FCargoLoc;
        delete FBancoLoc;
        delete FCidadeLoc;
        ModulosBanco::TearDown();
    }

    // Typed key by key into the field, which takes the focus first (as a click would).
    static void digita(QLineEdit *campo, const QString &texto)
    {
        campo->setFocus(Qt::MouseFocusReason);
        for (const QChar ch : texto)
            QTest::sendKeyEvent(QTest::Click, campo, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    // The focus moves on to destino (as Tab would): the rule of the field left runs.
    static void vaiPara(QWidget *destino) { destino->setFocus(Qt::TabFocusReason); }

    // A value read by another station.
    QVariant valor(const QString &sql, const QVariantList &params = {}) { return valorNoBanco(sql, params); }
    int inteiro(const QString &sql, const QVariantList &params = {}) { return valor(sql, params).toInt(); }
    QString texto(const QString &sql, const QVariantList &params = {}) { return valor(sql, params).toString(); }
    void executa(const QString &sql, const QVariantList &params = {}) { outra().executa(sql, params); }
};

} // namespace vx::teste
