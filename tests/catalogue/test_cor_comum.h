#pragma once
// What the catalogue's tests share: the data modules on a fresh database (the test
// database's own connection stands for another station), every message recorded, the
// catalogue's lookup lists made afresh for each test, and small writers of rows.

#include "catalogue/registro_catalogo.h"
#include "core/controle.h"
#include "core/db/dataset.h"
#include "core/test_modulos_comum.h"
#include "support/dialogos_teste.h"
#include "test_grade_comum.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "support/captura_previa.h"
#include "reporting/TFRPadrao.h"
#include "reporting/relatorio.h"

namespace vx::teste {

class Catalogo : public ModulosBanco, public LeituraGrade {
protected:
    void SetUp() override
    {
        ModulosBanco::SetUp();
        CriaListasCatalogo(nullptr);
    }
    void TearDown() override
    {
        DestroiListasCatalogo();
        ModulosBanco::TearDown();
    }

    void executa(const QString &sql, const QVariantList &params = {}) { outra().executa(sql, params); }

    void cor(const QString &codigo, const QString &nome, int flag = 1)
    {
        executa(QStringLiteral("insert into COR (CODIGO, TIPO, FLAG) values (?, ?, ?)"), {codigo, nome, flag});
    }
    // A composite colour; its ID.
    int corComposta(const QString &codigo, const QString &nome, const QString &grade, int quant = 0, int flag = 1)
    {
        executa(QStringLiteral("insert into CORGRADE (CODIGO, TIPO, GRADE, QUANT, FLAG) values (?, ?, ?, ?, ?)"),
                {codigo, nome, grade, quant, flag});
        return valorNoBanco(QStringLiteral("select max(ID) from CORGRADE")).toInt();
    }
    // A product type; its code (given by the database).
    QString tipo(const QString &nome, int flag = 1)
    {
        executa(QStringLiteral("insert into TIPCALC (TIPO, FLAG) values (?, ?)"), {nome, flag});
        return valorNoBanco(QStringLiteral("select max(cast(CODIGO as integer)) from TIPCALC")).toString();
    }
    // A finished-product stock row.
    void produto(const QString &codProd, const QString &nome, const QString &codCor, const QString &codTipo)
    {
        executa(QStringLiteral("insert into PAESTOQUE (CODPROD, PROD, CODCOR, CODTIPO, GRADE, FLAG) "
                               "values (?, ?, ?, ?, 'Não', 1)"),
                {codProd, nome, codCor, codTipo});
    }
    void cliente(int codigo, const QString &nome, bool pj)
    {
        executa(QStringLiteral("insert into CLIENTE (CODIGO, NOME, PJ, FLAG) values (?, ?, ?, 1)"),
                {codigo, nome, pj ? QStringLiteral("Sim") : QStringLiteral("Não")});
    }
    void fornecedor(int codigo, const QString &nome, bool pj)
    {
        executa(QStringLiteral("insert into FORNEC (CODIGO, NOME, PJ, FLAG) values (?, ?, ?, 1)"),
                {codigo, nome, pj ? QStringLiteral("Sim") : QStringLiteral("Não")});
    }
    void lotes(bool sim) { Controle::GravaNoControle(QStringLiteral("Lote"), sim ? QStringLiteral("Sim") : QStringLiteral("Não")); }

    // Values of a column of the rows a select gives (another station's view).
    QStringList coluna(const QString &sql, const QVariantList &params = {})
    {
        QStringList r;
        for (const QVariantList &linha : outra().linhas(sql, params))
            r << (linha.value(0).isNull() ? QStringLiteral("<null>") : linha.value(0).toString());
        return r;
    }
    // Leaves a field for another, as Tab would (the exit rule runs).
    static void sai(QWidget *de, QWidget *para)
    {
        de->setFocus(Qt::TabFocusReason);
        para->setFocus(Qt::TabFocusReason);
    }
    // Types into a field that has the focus, key by key.
    static void digita(QLineEdit *ed, const QString &texto)
    {
        ed->setFocus(Qt::TabFocusReason);
        ed->selectAll();
        if (texto.isEmpty())
            QTest::keyClick(ed, Qt::Key_Delete);
        for (const QChar ch : texto)
            QTest::sendKeyEvent(QTest::Click, ed, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
};

} // namespace vx::teste
