/*
 * Seeds reference rows and then lets each test write orders, items and confirmations straight into
 * the tables, without going through the purchasing rules. Colour 5 and type 1 are fixed in the
 * seeds, the stock rows and the items, so these match without being passed in. Rows of one order
 * are tied together only by the order number and supplier code given to each writer, so a test
 * must repeat the same pair.
 */
#pragma once
// What the raw-material purchase-order tests share: two suppliers, a colour, a type, two
// stock rows (one without the grid, one with), the size names, and writers of orders,
// order items and confirmations.

#include "core/modulos/modulo_dados.h"
#include "core/modulos/modulos.h"
#include "core/db/gravacao_conjunta.h"
#include "purchasing/conf_mp_regras.h"
#include "purchasing/pedido_mp_regras.h"
#include "sales/test_vendas_comum.h"

namespace vx::teste {

// A control of a form by its name (fails the test when it is missing).
template <class T>
T *WidgetMP(QWidget &form, const char *nome)
{
    // The lookup needs both the name and the class T to match. A failed expectation does not stop
    // the test, so the caller then receives null.
    T *w = form.findChild<T *>(QLatin1String(nome));
    EXPECT_NE(w, nullptr) << nome;
    return w;
}

class CompraMP : public Vendas {
protected:
    void SetUp() override
    {
        Vendas::SetUp();
        insere("FORNEC", {"CODIGO", "NOME", "PJ", "FLAG"}, {1, "CURTUME A", "Sim", 1});
        insere("FORNEC", {"CODIGO", "NOME", "PJ", "FLAG"}, {2, "CURTUME B", "Sim", 1});
        insere("MPCOR", {"CODIGO", "TIPO", "FLAG"}, {5, "PRETO", 1});
        insere("MPTIPO", {"CODIGO", "TIPO", "FLAG"}, {1, "LISO", 1});
        estoqueMP("COURO", false, "0", "1000");
        estoqueMP("SOLA", true, "0", "1000");
        // Existing size rows are removed first, so 33, 34 and 35 are the only names in the table.
        executa("delete from TAMANHO");
        insere("TAMANHO", {"ITAM1", "ITAM2", "ITAM3", "FLAG"}, {"33", "34", "35", 1});
        controle("Não");
    }
    void controle(const char *baixa)
    {
        executa(QStringLiteral("update CONTROLE set MPCONFBAIXA = ?"), {QString::fromUtf8(baixa)});
        // Closing the dataset makes the next open read the value just written.
        FModule->IBDSControle->close();
    }
    void estoqueMP(const QString &prod, bool grade, const QString &qt1, const QString &estMax)
    {
        insere("MPESTOQUE", {"CODPROD", "PROD", "CODCOR", "CODTIPO", "QT1", "GRADE", "VRCOMPRA", "ESTMAX", "FLAG"},
               {prod, QStringLiteral("DESC ") + prod, 5, 1, qt1, grade ? "Sim" : "Não", "100", estMax, 1});
    }
    // Any supplier other than 1 is given the name of supplier 2, so only codes 1 and 2 agree with
    // the seeded rows.
    void pedidoMP(const QString &codigo, int fornec, bool grade, const QString &vrBruto = "0", const QString &vrLiq = "0")
    {
        insere("MPPED", {"CODIGO", "DTPEDIDO", "CODFORNEC", "FORNEC", "PJ", "VRBRUTO", "VRLIQ", "DESC1", "DESC2", "GRADE", "FLAG"},
               {codigo, QDate(2024, 5, 10), fornec, fornec == 1 ? "CURTUME A" : "CURTUME B", "Sim", vrBruto, vrLiq, "0,00",
                "0,00", grade ? "Sim" : "Não", 1});
    }
    void itemMP(const QString &ped, int fornec, const QString &prod, const QStringList &qts, const QString &vr = "10",
                const QString &tabela = "MPPEDITEM", const QString &conf = QString())
    {
        QStringList cols{"CODPED", "CODFORNEC", "CODPROD", "PROD", "CODCOR", "CODTIPO", "VRBRUTO", "VRLIQ", "FLAG"};
        QVariantList vals{ped, fornec, prod, QStringLiteral("DESC ") + prod, 5, 1, vr, vr, 1};
        if (!conf.isEmpty()) {
            cols << "CODCONF";
            vals << conf;
        }
        // Position decides the column, and an empty entry leaves its column out: {"5", "", "3"}
        // writes QT1 = 5 and QT3 = 3.
        for (int i = 0; i < qts.size(); ++i)
            if (!qts[i].isEmpty()) {
                cols << QStringLiteral("QT%1").arg(i + 1);
                vals << qts[i];
            }
        insere(tabela, cols, vals);
    }
    void confMP(const QString &codigo, const QString &ped, int fornec, const QString &codDF = QString())
    {
        // Without a fiscal document CODDF is stored as null, not as empty text.
        insere("MPPEDC", {"CODIGO", "CODPED", "CODFORNEC", "CODDF", "DTCONF", "FLAG"},
               {codigo, ped, fornec, codDF.isEmpty() ? QVariant() : QVariant(codDF), QDate(2024, 5, 12), 1});
    }
    int conta(const QString &sql) { return valorNoBanco(sql).toInt(); }
    Fixo num(const QString &sql)
    {
        return FixoDe(valorNoBanco(sql));
    }
};

} // namespace vx::teste
