/*
 * Builds the database state that a confirmation form works on and reads back what the form
 * changed. A derived fixture runs ConfComum::SetUp first, which fixes the stock and document
 * settings and registers the fake services. The test then adds rows through the insert helpers,
 * drives a form through the widgets found by name, and checks the tables with the read helpers.
 * The fakes write to chamadas and answer from emiteDF, both members of the fixture, so TearDown
 * clears the services before the base class is torn down.
 */
#pragma once
// What the confirmation form tests share: an order with its items and stock rows, the
// settings of the stock debit, confirmations, linked receivables and cheques, and fakes
// of the finishing services that record each call.

#include "core/db/dataset.h"
#include "core/modulos/modulos.h"
#include "confirmation/servicos_confirmacao.h"
#include "core/registro_servicos.h"
#include "finance/financeiro_regras.h"
#include "sales/test_vendas_comum.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

namespace vx::teste {

// A form's widget by its component name (fails the test when missing).
template <class W = QLineEdit>
W *WidgetDe(QObject &form, const char *nome)
{
    // The search covers nested children and matches class as well as name: a combo box asked for
    // with the default W counts as missing.
    W *x = form.findChild<W *>(QLatin1String(nome));
    EXPECT_NE(x, nullptr) << nome;
    return x;
}
inline QPushButton *BotaoDe(QObject &form, const char *nome)
{
    return WidgetDe<QPushButton>(form, nome);
}

// Rows are tied together only by the codes the caller passes. A confirmation needs the same order,
// code and id in conf and itemConf, for example "1520", "02" and 9.
class ConfComum : public Vendas {
protected:
    void SetUp() override
    {
        Vendas::SetUp();
        controle("PAConfBaixa", "Sim");
        controle("PAPedBaixaEst", "Não");
        controle("PAPedGerarDoc", "Não");
        insere("COR", {"CODIGO", "TIPO", "FLAG"}, {"001", "AZUL", 1});
        insere("TIPCALC", {"CODIGO", "TIPO", "FLAG"}, {"001", "PAR", 1});
        // The lambdas capture this, so they are valid only while the fixture is alive.
        servicos::RegistraOfereceDFConf([this](const QString &codConf, const QString &codPed) {
            chamadas << QStringLiteral("OfereceDFConf ") + codConf + QLatin1Char(' ') + codPed;
            return emiteDF;
        });
        servicos::RegistraListaConf([this](const QString &codPed, const QString &codConf) {
            chamadas << QStringLiteral("ListaConf ") + codPed + QLatin1Char(' ') + codConf;
        });
        servicos::RegistraAbrePAPgto([this](const QString &cod, const QString &codPed) {
            chamadas << QStringLiteral("AbrePAPgto ") + cod + QLatin1Char(' ') + codPed;
        });
    }
    void TearDown() override
    {
        servicos::LimpaServicos();
        Vendas::TearDown();
    }
    void controle(const QString &coluna, const QString &valor)
    {
        // A column name cannot be a bound parameter, so it is pasted into the text while the value
        // is bound. With no where clause, the update reaches every CONTROLE row.
        executa(QStringLiteral("update CONTROLE set %1 = ?").arg(coluna), {valor});
        FModule->IBDSControle->close();   // read again on the next use, as after a login
    }
    // A stock row of product/001/001 with its slot quantities (slot 1 first).
    void estoque(const QString &prod, const QStringList &qts, const QString &unid = QStringLiteral("PR"),
                 const QString &estMin = QStringLiteral("-1000"))
    {
        QStringList cols{"CODPROD", "PROD", "CODCOR", "CODTIPO", "UNID", "GRADE", "ESTMIN", "FLAG"};
        QVariantList vals{prod, "PRODUTO " + prod, "001", "001", unid, "Não", estMin, 1};
        // List index i fills column QT(i+1), so {"0", "0", "10", "10"} sets QT1 to QT4. Unlike
        // itemConf, an empty text is written too.
        for (int i = 0; i < qts.size(); ++i) {
            cols << QStringLiteral("QT%1").arg(i + 1);
            vals << qts[i];
        }
        insere("PAESTOQUE", cols, vals);
    }
    void conf(const QString &ped, const QString &codigo, int id, const QString &coddf = QString(),
              const QDate &dt = QDate(2024, 5, 10))
    {
        // The totals start at zero, so any other value read later was put there by the code under
        // test. An empty coddf is stored as null, meaning no fiscal document.
        insere("PAPEDC", {"ID", "CODIGO", "CODPED", "CODDF", "DTCONF", "VRBRUTO", "VRLIQ", "FLAG"},
               {id, codigo, ped, coddf.isEmpty() ? QVariant() : QVariant(coddf), dt, "0", "0", 1});
    }
    void itemConf(const QString &ped, const QString &codConf, int id, const QString &prod, const QString &grade,
                  const QStringList &qts, const QString &vr = QStringLiteral("10"))
    {
        QStringList cols{"ID_CONF", "CODCONF", "CODPED", "CODPROD", "PROD", "CODCOR", "CODTIPO", "GRADE", "UNID",
                         "VRBRUTO", "VRLIQ", "FLAG"};
        QVariantList vals{id, codConf, ped, prod, "PRODUTO " + prod, "001", "001", grade, "PR", vr, vr, 1};
        // An empty text leaves its column out of the insert: {"", "", "6", "6"} names only QT3 and
        // QT4.
        for (int i = 0; i < qts.size(); ++i)
            if (!qts[i].isEmpty()) {
                cols << QStringLiteral("QT%1").arg(i + 1);
                vals << qts[i];
            }
        insere("PAPEDITEMC", cols, vals);
    }
    void saida(const QString &prod, const QDate &dia, bool grade, const QStringList &qts)
    {
        QStringList cols{"CODPROD", "PROD", "CODCOR", "CODTIPO", "DTLANC", "GRADE", "FLAG"};
        QVariantList vals{prod, "PRODUTO " + prod, "001", "001", dia, grade ? "Sim" : "Não", 1};
        for (int i = 0; i < qts.size(); ++i) {
            cols << QStringLiteral("QT%1").arg(i + 1);
            vals << qts[i];
        }
        insere("PASAIDA", cols, vals);
    }
    // codVinc joins order and confirmation with a hyphen, as in "1520-02". The fixed value 1234.5
    // and due date of 10 June 2024 reappear in the expected messages as 1.234,50 and 10/06/24.
    void rec(const QString &codigo, const QString &codVinc, const QString &baixa = QStringLiteral("Não"),
             const QString &vrConta = QStringLiteral("0"))
    {
        insere("REC", {"CODIGO", "CODVINC", "TIPO", "CLIENTE", "VALOR", "VRCONTA", "BAIXA", "DTDOC", "DTVENC", "FLAG"},
               {codigo, codVinc, "BOLETO", "FULANO", "1234.5", vrConta, baixa, QDate(2024, 5, 10), QDate(2024, 6, 10), 1});
    }
    void cheque(const QString &numero, const QString &codVinc, const QString &devol = QStringLiteral("Não"))
    {
        insere("RCH", {"CODBANCO", "BANCO", "AGENCIA", "CONTA", "CHEQUE", "DATA", "VALOR", "CODVINC", "DEVOL", "BAIXA", "REP",
                       "FLAG"},
               {"001", "BANCO", "1", "123", numero, QDate(2024, 6, 1), "50", codVinc, devol, "Não", "Não", 1});
    }
    Fixo noBanco(const QString &sql, const QVariantList &p = {}) { return FixoDe(valorNoBanco(sql, p)); }
    int conta(const QString &sql, const QVariantList &p = {}) { return valorNoBanco(sql, p).toInt(); }
    Fixo estoqueSlot(const QString &prod, int n)
    {
        // Flag 3 marks a deleted row, so only live stock is read.
        return noBanco(QStringLiteral("select Qt%1 from PAEstoque where Flag <> 3 and CodProd = ?").arg(n), {prod});
    }
    Fixo saidaSlot(const QString &prod, const QDate &dia, int n)
    {
        // The sum takes in every live exit row of that product and day.
        return noBanco(QStringLiteral("select sum(Qt%1) from PASaida where Flag <> 3 and CodProd = ? and DtLanc = ?").arg(n),
                       {prod, dia});
    }

    // One text per service call, in call order, such as "AbrePAPgto 02 1520" for confirmation 02
    // of order 1520.
    QStringList chamadas;
    // The answer the OfereceDFConf fake gives; it is read at call time, so a test can change it
    // after SetUp.
    bool emiteDF = false;
};

} // namespace vx::teste
