#pragma once
// What the tests of the bills of raw materials, the production entry, the product copy
// and the labels share: the data modules on a fresh database (its own connection stands
// for another station), every message recorded, the lookup lists made afresh for each
// test, writers of stock, register and composition rows, and field helpers.

#include "catalogue/compos_loc.h"
#include "catalogue/registro_catalogo.h"
#include "catalogue/registro_composicao.h"
#include "core/controle.h"
#include "core/db/dataset.h"
#include "core/test_modulos_comum.h"
#include "catalogue/listas_estoque.h"
#include "support/dialogos_teste.h"
#include "test_grade_comum.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <functional>

namespace vx::teste {

class Composicao : public ModulosBanco, public LeituraGrade {
protected:
    void SetUp() override
    {
        ModulosBanco::SetUp();
        CriaListasCatalogo(nullptr);
        CriaListasEstoque(nullptr);
        CriaListasComposicao(nullptr);
    }
    void TearDown() override
    {
        DestroiListasComposicao();
        DestroiListasEstoque();
        DestroiListasCatalogo();
        ModulosBanco::TearDown();
    }

    void executa(const QString &sql, const QVariantList &params = {}) { outra().executa(sql, params); }
    QVariant valor(const QString &sql, const QVariantList &params = {}) { return valorNoBanco(sql, params); }
    // Values of the first column of the rows a select gives (null as "<null>").
    QStringList coluna(const QString &sql, const QVariantList &params = {})
    {
        QStringList r;
        for (const QVariantList &linha : outra().linhas(sql, params))
            r << (linha.value(0).isNull() ? QStringLiteral("<null>") : texto(linha.value(0)));
        return r;
    }
    // Several columns of the rows of a select, "a|b|c" per row.
    QStringList linhas(const QString &sql, const QVariantList &params = {})
    {
        QStringList r;
        for (const QVariantList &linha : outra().linhas(sql, params)) {
            QStringList cels;
            for (const QVariant &v : linha)
                cels << (v.isNull() ? QStringLiteral("<null>") : texto(v));
            r << cels.join(QLatin1Char('|'));
        }
        return r;
    }
    // Numbers as plain decimals with "." ("1.25", "3"), texts trimmed.
    static QString texto(const QVariant &v)
    {
        if (v.canConvert<Fixo>() && v.metaType() == QMetaType::fromType<Fixo>())
            return v.value<Fixo>().paraTexto().replace(QLatin1Char(','), QLatin1Char('.'));
        if (v.metaType().id() == QMetaType::Double)
            return Fixo(v.toDouble()).paraTexto().replace(QLatin1Char(','), QLatin1Char('.'));
        return v.toString().trimmed();
    }

    // --- registers
    void corPA(const QString &codigo, const QString &nome)
    {
        executa(QStringLiteral("insert into COR (CODIGO, TIPO, FLAG) values (?, ?, 1)"), {codigo, nome});
    }
    QString tipoPA(const QString &nome)
    {
        executa(QStringLiteral("insert into TIPCALC (TIPO, FLAG) values (?, 1)"), {nome});
        return valor(QStringLiteral("select max(cast(CODIGO as integer)) from TIPCALC")).toString();
    }
    int corMP(const QString &nome)
    {
        executa(QStringLiteral("insert into MPCOR (TIPO, FLAG) values (?, 1)"), {nome});
        return valor(QStringLiteral("select max(CODIGO) from MPCOR")).toInt();
    }
    int tipoMP(const QString &nome)
    {
        executa(QStringLiteral("insert into MPTIPO (TIPO, FLAG) values (?, 1)"), {nome});
        return valor(QStringLiteral("select max(CODIGO) from MPTIPO")).toInt();
    }

    // --- stock rows; quantities by slot (slot 1 first), "Sim" or "Não" for the grid
    void estoquePA(const QString &codProd, const QString &prod, const QString &codCor, const QString &codTipo,
                   const QString &grade = QStringLiteral("Não"), const QList<double> &qt = {}, double estMin = 0,
                   double estMax = 0, double vrCusto = 0)
    {
        QStringList cols{QStringLiteral("CODPROD"), QStringLiteral("PROD"), QStringLiteral("CODCOR"),
                         QStringLiteral("CODTIPO"), QStringLiteral("GRADE"), QStringLiteral("ESTMIN"),
                         QStringLiteral("ESTMAX"), QStringLiteral("VRCUSTO"), QStringLiteral("FLAG")};
        QVariantList vals{codProd, prod, codCor, codTipo, grade, estMin, estMax, vrCusto, 1};
        for (int i = 0; i < qt.size(); ++i) {
            cols << QStringLiteral("QT%1").arg(i + 1);
            vals << qt[i];
        }
        insere(QStringLiteral("PAESTOQUE"), cols, vals);
    }
    void estoqueMP(const QString &codProd, const QString &prod, int codCor, int codTipo,
                   const QString &grade = QStringLiteral("Não"), double vrCompra = 0, const QList<double> &qt = {},
                   double estMin = 0)
    {
        QStringList cols{QStringLiteral("CODPROD"), QStringLiteral("PROD"), QStringLiteral("CODCOR"),
                         QStringLiteral("CODTIPO"), QStringLiteral("GRADE"), QStringLiteral("VRCOMPRA"),
                         QStringLiteral("ESTMIN"), QStringLiteral("FLAG")};
        QVariantList vals{codProd, prod, codCor, codTipo, grade, vrCompra, estMin, 1};
        for (int i = 0; i < qt.size(); ++i) {
            cols << QStringLiteral("QT%1").arg(i + 1);
            vals << qt[i];
        }
        insere(QStringLiteral("MPESTOQUE"), cols, vals);
    }
    void insere(const QString &tabela, const QStringList &cols, const QVariantList &vals)
    {
        QStringList marcas;
        for (int i = 0; i < cols.size(); ++i)
            marcas << QStringLiteral("?");
        executa(QStringLiteral("insert into %1 (%2) values (%3)")
                    .arg(tabela, cols.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                vals);
    }

    // --- compositions; the header's code
    int composicao(const QString &codProd, const QString &prod, const QString &codCor, const QString &codTipo,
                   double quant, double elet = 0, double mao = 0, double outros = 0, double vrUnit = 0)
    {
        executa(QStringLiteral("insert into PACOMPOS (CODPROD, PROD, CODCOR, CODTIPO, QUANT, VRELET, VRMAOOBRA, "
                               "VROUTROS, VRUNIT, FLAG) values (?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"),
                {codProd, prod, codCor, codTipo, quant, elet, mao, outros, vrUnit});
        return valor(QStringLiteral("select max(CODIGO) from PACOMPOS")).toInt();
    }
    void item(int codCompos, const QString &codProd, const QString &prod, const QString &codCor,
              const QString &codTipo, double quant, double vrUnit)
    {
        executa(QStringLiteral("insert into PACOMPOSITEM (CODPACOMPOS, CODPROD, PROD, CODCOR, CODTIPO, QUANT, VRUNIT, "
                               "FLAG) values (?, ?, ?, ?, ?, ?, ?, 1)"),
                {codCompos, codProd, prod, codCor, codTipo, quant, vrUnit});
    }

    // --- fields
    template <class W = QLineEdit>
    static W *campo(QWidget *f, const char *nome)
    {
        W *w = f->findChild<W *>(QString::fromLatin1(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }
    // Types into a field, key by key, replacing what it held (the field takes the focus).
    static void digita(QLineEdit *ed, const QString &texto)
    {
        ed->setFocus(Qt::TabFocusReason);
        ed->selectAll();
        QTest::keyClick(ed, Qt::Key_Delete);
        for (const QChar ch : texto)
            QTest::sendKeyEvent(QTest::Click, ed, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    // Moves the focus on, as Tab would (the exit rule of the field left runs).
    static void vai(QWidget *para) { para->setFocus(Qt::TabFocusReason); }
    static QWidget *foco() { return QApplication::focusWidget(); }

    // Shows the form modally and drives it with passo; the form is closed afterwards.
    static void abre(QDialog &f, const std::function<void()> &passo)
    {
        DialogosTeste d;
        d.espera([&](QDialog &) {
            passo();
            if (f.isVisible())
                f.reject();
        });
        ExecutaModal(f);
    }
};

} // namespace vx::teste
