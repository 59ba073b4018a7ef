// The client and salesperson histories: what the dialogs select (sections, settled
// documents, period), the rows, their order and the totals on the page, delays and
// remainders, partial payments under their receivable, and the salesperson's clients
// each on a page of their own.

#include "test_cliente_apoio.h"

#include "parties/historico.h"
#include "parties/historico_relatorios.h"
#include "support/confere_pagina.h"
#include "support/valores_longos.h"

#include <QCheckBox>
#include <QRadioButton>

using namespace vx;
using namespace vx::teste;

namespace {

// Drives the client and salesperson history dialogs against a seeded database and compares the
// captured pages, field by field, with worked values. SetUp writes employees, clients, orders,
// receivables and cheques through the small insert helpers; their dates and amounts are chosen so
// that each expected figure can be traced back to a row. A test queues a handler with
// DialogosTeste, then ExecutaModal opens the dialog and the handler types, prints and closes it.
// State outside the dialogs is shared and is checked too: the messages in msgs, the FClLoc and
// FFuncLoc lookup forms, and the datasets of FModuleRel.
class Historico : public ClientesBanco {
protected:
    void SetUp() override
    {
        // Overriding SetUp replaces the base one, so it has to be called by hand, before the first
        // row is written.
        ClientesBanco::SetUp();
        funcionario(7, QStringLiteral("ANA VENDEDORA"), QStringLiteral("Vendedor(a)"));
        funcionario(8, QStringLiteral("BETO GERENTE"), QStringLiteral("Gerente"));
        // Salesperson 7 has ACME, BETA and GAMA, while DELTA alone belongs to 8. BETA is the one
        // natural person, and GAMA is given no documents at all, so it must stay off the
        // salesperson's history.
        cliente({50, QStringLiteral("ACME"), true, CNPJ_A, 1, QStringLiteral("Fortaleza"), QStringLiteral("CE"),
                 QStringLiteral("ACME FANT"), 7, QStringLiteral("ANA VENDEDORA")});
        cliente({51, QStringLiteral("BETA"), false, CPF_A, 1, QStringLiteral("Caucaia"), QStringLiteral("CE"), QString(),
                 7, QStringLiteral("ANA VENDEDORA")});
        cliente({52, QStringLiteral("GAMA"), true, CNPJ_B, 1, QStringLiteral("Recife"), QStringLiteral("PE"), QString(), 7,
                 QStringLiteral("ANA VENDEDORA")});
        cliente({53, QStringLiteral("DELTA"), true, CNPJ_C, 1, QStringLiteral("Recife"), QStringLiteral("PE"), QString(),
                 8, QStringLiteral("BETO GERENTE")});

        // The last order carries flag 3, which marks it deleted. Its 999 is in no expected total,
        // so letting it through would change both the rows and the sums.
        pedido("0000001", 50, "2024-05-10", 500, 450, "30 DIAS");
        pedido("0000002", 50, "2024-04-01", 100, 90, "A VISTA");
        pedido("0000003", 50, "2024-05-11", 999, 999, "EXCLUIDO", 3);
        // The items add up to their order's net value: 12 x 25 + 2 x 75 = 450 for the first and 4
        // x 22,50 = 90 for the second. Keep that match when changing either side.
        item("0000001", "100", "SAPATO", 6, 6, 0, 25);
        item("0000001", "200", "BOTA", 0, 0, 2, 75);
        item("0000002", "300", "SANDALIA", 4, 0, 0, 22.5);

        // Open, due 10 days ago, 40 received on account of 100.
        receber("1001", 50, "2024-05-01", "2024-05-07", QVariant(), "Não", 100, 0, 40);
        // Settled 3 days after its due date.
        receber("1002", 50, "2024-04-20", "2024-04-30", "2024-05-03", "Sim", 200, 200, 0);
        // Open and not due yet.
        receber("1003", 50, "2024-05-15", "2024-06-15", QVariant(), "Não", 50, 0, 0);
        // Open, its mark never written.
        receber("1004", 50, "2024-05-16", "2024-05-20", QVariant(), QVariant(), 30, 0, 0);
        // The live payments, 15 + 25, equal the 40 held on account in receivable 1001. The 99
        // under 1002 has flag 3 and must not be printed.
        parcial("1001", "2024-05-08", 15);
        parcial("1001", "2024-05-12", 25);
        parcial("1002", "2024-04-25", 99, 3);

        // The three marks are cleared, returned and passed on, in that order. For client 50 there
        // is one cheque with no mark, one cleared and one returned, so each state can be told
        // apart by its value: 80, 120 and 10.
        cheque("000111", 50, "2024-05-02", 80, "Não", "Não", "Não");
        cheque("000112", 50, "2024-05-03", 120, "Sim", "Não", "Não");
        cheque("000113", 50, "2024-05-04", 10, "Não", "Sim", "Não");
        cheque("000211", 51, "2024-05-05", 60, "Não", "Não", "Não");
        cheque("000311", 53, "2024-05-05", 70, "Não", "Não", "Não");
    }

    // Gross and net are given separately because the page totals them separately. The flag
    // defaults to 1, a live row.
    void pedido(const char *codigo, int cliente, const char *data, double bruto, double liq, const char *pgto,
                int flag = 1)
    {
        executa(QStringLiteral("insert into PAPED (CODIGO, CODCLIENTE, DTPEDIDO, VRBRUTO, VRLIQ, PGTO, FLAG) values "
                               "(?, ?, ?, ?, ?, ?, ?)"),
                {QString::fromLatin1(codigo), cliente, QDate::fromString(QString::fromLatin1(data), Qt::ISODate), bruto,
                 liq, QString::fromLatin1(pgto), flag});
    }
    // The quantity is spread over the size columns and vrliq is the price of one unit, so a row's
    // total is (qt1 + qt2 + qt3) x vrliq. QT4 to QT15 are not set here, and the row must still add
    // up.
    void item(const char *pedido, const char *prod, const char *nome, int qt1, int qt2, int qt3, double vrliq)
    {
        executa(QStringLiteral("insert into PAPEDITEM (CODPED, CODPROD, PROD, CODCOR, CODTIPO, QT1, QT2, QT3, VRLIQ, FLAG) "
                               "values (?, ?, ?, '01', '1', ?, ?, ?, ?, 1)"),
                {QString::fromLatin1(pedido), QString::fromLatin1(prod), QString::fromLatin1(nome), qt1, qt2, qt3,
                 vrliq});
    }
    // The entry date is also stored as the document date, and the value also as the net value, so
    // these rows cannot tell the two columns of either pair apart. pgto and baixa are variants so
    // that a test can store NULL in them.
    void receber(const char *codigo, int cliente, const char *cad, const char *venc, const QVariant &pgto,
                 const QVariant &baixa, double valor, double pago, double conta)
    {
        // A null variant stays null instead of going through the date parser, which keeps DTPGTO
        // NULL for a receivable that was not paid.
        auto data = [](const QVariant &v) {
            return v.isNull() ? QVariant() : QVariant(QDate::fromString(v.toString(), Qt::ISODate));
        };
        executa(QStringLiteral("insert into REC (CODIGO, TIPO, CODCLIENTE, DTCAD, DTDOC, DTVENC, DTPGTO, BAIXA, VALOR, VRLIQ, "
                               "VRPGTO, VRCONTA, FLAG) values (?, 'DUP', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"),
                {QString::fromLatin1(codigo), cliente, data(QString::fromLatin1(cad)), data(QString::fromLatin1(cad)),
                 data(QString::fromLatin1(venc)), data(pgto), baixa, valor, valor, pago, conta});
    }
    // doc is the code of the receivable the payment belongs to; that link is what places the row
    // under it on the page.
    void parcial(const char *doc, const char *data, double valor, int flag = 1)
    {
        executa(QStringLiteral("insert into RECPC (CODDOC, DATA, VALOR, FLAG) values (?, ?, ?, ?)"),
                {QString::fromLatin1(doc), QDate::fromString(QString::fromLatin1(data), Qt::ISODate), valor, flag});
    }
    // The cheque's own date is fixed at 01/06/2024, outside the periods the tests type, so a
    // cheque appears in a period only through its entry date, cad. The marks go through fromUtf8
    // because "Não" is not plain ASCII.
    void cheque(const char *numero, int cliente, const char *cad, double valor, const char *baixa, const char *devol,
                const char *rep)
    {
        executa(QStringLiteral("insert into RCH (CHEQUE, CODBANCO, CONTA, DATA, VALOR, CODCLIENTE, DTCAD, BAIXA, DEVOL, "
                               "REP, FLAG) values (?, '001', '123-4', ?, ?, ?, ?, ?, ?, ?, 1)"),
                {QString::fromLatin1(numero), QDate(2024, 6, 1), valor, cliente,
                 QDate::fromString(QString::fromLatin1(cad), Qt::ISODate), QString::fromUtf8(baixa),
                 QString::fromUtf8(devol), QString::fromUtf8(rep)});
    }

    // Picks the client by code in the dialog.
    static void escolhe(HistoricoDialogo &f, const QString &codigo)
    {
        // The field is emptied first so that the digits do not join an earlier code. Moving on to
        // the date field is what triggers the lookup, and EdNome holds the name afterwards. A code
        // the dialog does not accept opens the lookup form instead, so the test must have queued a
        // handler for it.
        f.EdCodigo->clear();
        digita(f.EdCodigo, codigo);
        vaiPara(f.MEdDtInicial);
    }
    // Dates are typed as six digits, day, month, year: "010524" becomes 01/05/24. Empty strings
    // leave the fields blank, which removes the dialog's default of today and prints as "Inicial à
    // Final".
    static void periodo(HistoricoDialogo &f, const QString &inicio, const QString &fim)
    {
        for (QLineEdit *e : {f.MEdDtInicial, f.MEdDtFinal})
            e->clear();
        digita(f.MEdDtInicial, inicio);
        digita(f.MEdDtFinal, fim);
        // Focus must leave the last date field too, since a date is checked when its field is
        // left.
        vaiPara(f.BtnRelatorio);
    }
    static rel::Documento relatorio(HistoricoDialogo &f)
    {
        // The click runs inside CapturaPrevias, which hands back the documents the report
        // produced.
        const QList<rel::Documento> docs = CapturaPrevias([&] { f.BtnRelatorio->click(); });
        EXPECT_EQ(docs.size(), 1);
        // value(0) returns an empty document when nothing was captured, so a missing report shows
        // up as failed expectations and not as an access out of range. ASSERT_EQ cannot be used
        // here because the function returns a value.
        return docs.value(0);
    }
};


TEST_F(Historico, ClienteComTudoIncluidoLinhasOrdemETotais)
{
    TFRelClHist dialogo;
    DialogosTeste d;
    // The handler is only queued at this point. It runs once ExecutaModal has opened the dialog,
    // so it must be registered before that call.
    d.espera<TFRelClHist>([&](TFRelClHist &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Histórico do Cliente"));
        escolhe(f, QStringLiteral("50"));
        EXPECT_EQ(f.EdNome->text(), QStringLiteral("ACME"));
        periodo(f, QString(), QString());
        const rel::Documento doc = relatorio(f);
        EXPECT_EQ(ValoresDe(doc, QStringLiteral("QRLblPeriodo")), QStringList{QStringLiteral("Período : Inicial à Final")});
        EXPECT_TRUE(TextosDe(doc).contains(QStringLiteral("Histórico do Cliente")));
        EXPECT_EQ(ValoresDe(doc, QStringLiteral("QRDBTxtNome")), QStringList{QStringLiteral("ACME")});
        EXPECT_EQ(ValoresDe(doc, QStringLiteral("QRDBTxtVend")), QStringList{QStringLiteral("ANA VENDEDORA")});

        // Orders, latest first, each with its items in product order; deleted ones left out.
        EXPECT_EQ(ValoresDe(doc, QStringLiteral("QRDBTxtPedCodigo")),
                  (QStringList{QStringLiteral("0000001"), QStringLiteral("0000002")}));
        // Product order means by name: BOTA comes before SAPATO although its code, 200, is higher.
        // SANDALIA comes last because it belongs to the second order.
        EXPECT_EQ(ValoresDe(doc, QStringLiteral("QRExprItemProd")),
                  (QStringList{QStringLiteral("200-BOTA"), QStringLiteral("100-SAPATO"), QStringLiteral("300-SANDALIA")}));
        EXPECT_EQ(ValoresDe(doc, QStringLiteral("QRExprItemQuant")),
                  (QStringList{QStringLiteral("2"), QStringLiteral("12"), QStringLiteral("4")}));
        // Quantity times unit price: 2 x 75 = 150, 12 x 25 = 300 and 4 x 22,50 = 90.
        EXPECT_EQ(ValoresDe(doc, QStringLiteral("QRExprItemVrTotal")),
                  (QStringList{QStringLiteral("150,00"), QStringLiteral("300,00"), QStringLiteral("90,00")}));
        // Two live orders: 500 + 100 = 600 gross and 450 + 90 = 540 net.
        EXPECT_EQ(ValoresDe(doc, QStringLiteral("QRExprPedQt")), QStringList{QStringLiteral("Total Pedido : 2")});
        EXPECT_EQ(ValoresDe(doc, QStringLiteral("QRExprPedBruto")), QStringList{QStringLiteral("600,00")});
        EXPECT_EQ(ValoresDe(doc, QStringLiteral("QRExprPedLiq")), QStringList{QStringLiteral("540,00")});

        // Receivables, latest entry first, with delay and remainder.
        EXPECT_EQ(ValoresDe(doc, QStringLiteral("QRDBTxtRecCodigo")),
                  (QStringList{QStringLiteral("1004"), QStringLiteral("1003"), QStringLiteral("1001"),
                               QStringLiteral("1002")}));
        // An open receivable counts from its due date to today, 17/05/2024: due 20/05 gives -3,
        // due 15/06 gives -29, due 07/05 gives 10. The settled one counts to its payment: 30/04 to
        // 03/05 is 3.
        EXPECT_EQ(ValoresDe(doc, QStringLiteral("QRExprRecAtraso")),
                  (QStringList{QStringLiteral("-3"), QStringLiteral("-29"), QStringLiteral("10"), QStringLiteral("3")}));
        // The remainder is the net value less what was paid and what was received on account: 100
        // - 40 = 60 for 1001, and 200 - 200 = 0 for 1002.
        EXPECT_EQ(ValoresDe(doc, QStringLiteral("QRExprRecRestante")),
                  (QStringList{QStringLiteral("30,00"), QStringLiteral("50,00"), QStringLiteral("60,00"),
                               QStringLiteral("0,00")}));
        // The partial payments under the receivable they belong to.
        EXPECT_EQ(ValoresDe(doc, QStringLiteral("QRDBTxtRecPCValor")),
                  (QStringList{QStringLiteral("15,00"), QStringLiteral("25,00")}));
        // The footer repeats the same sums: 30 + 50 + 100 + 200 = 380 net, and 380 - 200 paid - 40
        // on account = 140 open, which is also the sum of the four remainders.
        EXPECT_EQ(ValoresDe(doc, QStringLiteral("QRExprRecQt")), QStringList{QStringLiteral("Total Doc. : 4")});
        EXPECT_EQ(ValoresDe(doc, QStringLiteral("QRExprRecLiq")), QStringList{QStringLiteral("Total Liq. : 380,00")});
        EXPECT_EQ(ValoresDe(doc, QStringLiteral("QRExprRecPgto")), QStringList{QStringLiteral("Total Pgto. : 200,00")});
        EXPECT_EQ(ValoresDe(doc, QStringLiteral("QRExprRecConta")), QStringList{QStringLiteral("Total p/Conta : 40,00")});
        EXPECT_EQ(ValoresDe(doc, QStringLiteral("QRExprRecAberto")), QStringList{QStringLiteral("Total Aberto : 140,00")});

        // Cheques, every one of them.
        EXPECT_EQ(ValoresDe(doc, QStringLiteral("QRDBTxtRChCheque")),
                  (QStringList{QStringLiteral("000113"), QStringLiteral("000112"), QStringLiteral("000111")}));
        // 10 + 120 + 80 = 210: with settled documents included, the cleared and the returned
        // cheque count like the open one.
        EXPECT_EQ(ValoresDe(doc, QStringLiteral("QRExprRChQt")), QStringList{QStringLiteral("Total Cheque : 3")});
        EXPECT_EQ(ValoresDe(doc, QStringLiteral("QRExprRChTotal")), QStringList{QStringLiteral("210,00")});

        // The sections in their order on the page.
        const QStringList t = TextosDe(doc);
        // Each comparison takes the first code printed in a section, so it checks that orders come
        // before receivables and receivables before cheques.
        EXPECT_LT(t.indexOf(QStringLiteral("0000001")), t.indexOf(QStringLiteral("1004")));
        EXPECT_LT(t.indexOf(QStringLiteral("1004")), t.indexOf(QStringLiteral("000113")));

        // Back at the start.
        EXPECT_TRUE(f.EdCodigo->text().isEmpty());
        // This click ends the modal loop. Without it ExecutaModal would not return and the checks
        // after it would not run.
        f.BtnAbandonar->click();
    });
    ExecutaModal(dialogo);
    EXPECT_TRUE(msgs.vazio());
    // Closing unbinds the detail datasets.
    ASSERT_NE(FModuleRel, nullptr);
    // FModuleRel outlives the dialog and serves both histories. A detail left bound to a master
    // would carry that link into the next report that uses the dataset.
    EXPECT_EQ(FModuleRel->IBDSPAPedItem->master(), nullptr);
    EXPECT_EQ(FModuleRel->IBDSRecPC->master(), nullptr);
    EXPECT_FALSE(FModuleRel->IBDSRec->active());
}

TEST_F(Historico, ClienteSemBaixadosNoPeriodoESinteticoSemSecoes)
{
    TFRelClHist dialogo;
    DialogosTeste d;
    d.espera<TFRelClHist>([&](TFRelClHist &f) {
        escolhe(f, QStringLiteral("50"));
        // The two boxes are independent: one drops settled receivables, the other cheques that are
        // no longer in hand. Both start ticked in the client's dialog.
        f.ChBoxRecBaixa->setChecked(false);
        f.ChBoxRChBaixa->setChecked(false);
        periodo(f, QStringLiteral("010524"), QStringLiteral("170524"));
        rel::Documento doc = relatorio(f);
        EXPECT_EQ(ValoresDe(doc, QStringLiteral("QRLblPeriodo")),
                  QStringList{QStringLiteral("Período : 01/05/24 à 17/05/24")});
        // Order 0000002 is from 01/04/24, before the period, and so drops out.
        EXPECT_EQ(ValoresDe(doc, QStringLiteral("QRDBTxtPedCodigo")), QStringList{QStringLiteral("0000001")});
        // The settled receivable is left out; one never marked counts as open.
        EXPECT_EQ(ValoresDe(doc, QStringLiteral("QRDBTxtRecCodigo")),
                  (QStringList{QStringLiteral("1004"), QStringLiteral("1003"), QStringLiteral("1001")}));
        // Cleared, returned and passed-on cheques are left out.
        EXPECT_EQ(ValoresDe(doc, QStringLiteral("QRDBTxtRChCheque")), QStringList{QStringLiteral("000111")});
        EXPECT_EQ(ValoresDe(doc, QStringLiteral("QRExprRChTotal")), QStringList{QStringLiteral("80,00")});

        // Every section unchecked and "Sintético": the client's code and name alone.
        escolhe(f, QStringLiteral("50"));
        // The client had to be picked again because printing resets the dialog. Unticking a
        // section also unticks and disables its settled box, so no stale choice stays behind a
        // disabled control.
        for (QCheckBox *c : {f.ChBoxCompras, f.ChBoxRec, f.ChBoxRCh})
            c->setChecked(false);
        EXPECT_FALSE(f.ChBoxRecBaixa->isEnabled());
        EXPECT_FALSE(f.ChBoxRecBaixa->isChecked());
        f.RBtnSintetico->setChecked(true);
        // A report with no section is still a valid one: it prints a page instead of giving the
        // "not found" message.
        doc = relatorio(f);
        EXPECT_EQ(ValoresDe(doc, QStringLiteral("QRDBTxtNome")), QStringList{QStringLiteral("ACME")});
        EXPECT_TRUE(ValoresDe(doc, QStringLiteral("QRDBTxtTipo")).isEmpty());
        for (const char *secao : {"QRDBTxtPedCodigo", "QRDBTxtRecCodigo", "QRDBTxtRChCheque", "QRLblRecCodigo",
                                  "QRExprRecQt", "QRExprPedQt"})
            EXPECT_TRUE(ValoresDe(doc, QString::fromLatin1(secao)).isEmpty()) << secao;
        // After the report the dialog is back at its start: every box checked, analytic.
        EXPECT_TRUE(f.ChBoxCompras->isChecked());
        EXPECT_TRUE(f.ChBoxRecBaixa->isChecked());
        EXPECT_TRUE(f.RBtnAnalitico->isChecked());
        f.BtnAbandonar->click();
    });
    ExecutaModal(dialogo);
}

TEST_F(Historico, DialogoDoClienteComecoCodigoEDatas)
{
    TFRelClHist dialogo;
    DialogosTeste d;
    d.espera<TFRelClHist>([&](TFRelClHist &f) {
         EXPECT_TRUE(f.ChBoxPJ->isChecked());
         // The tick box and the lookup form share this setting, so the list opens on the same kind
         // of person as the dialog.
         EXPECT_TRUE(FClLoc->PessoaJuridica);
         EXPECT_EQ(f.MEdDtInicial->text(), QStringLiteral("17/05/24"));
         EXPECT_EQ(f.MEdDtFinal->text(), QStringLiteral("17/05/24"));
         EXPECT_TRUE(f.RBtnAnalitico->isChecked());
         EXPECT_TRUE(focado(f.EdCodigo));
         // A natural person's code with "Pessoa Jurídica" ticked: the list of companies.
         escolhe(f, QStringLiteral("51"));
         EXPECT_TRUE(focado(f.EdCodigo));
         EXPECT_TRUE(f.EdNome->text().isEmpty());
         // Unticked: natural persons.
         f.ChBoxPJ->setChecked(false);
         EXPECT_FALSE(FClLoc->PessoaJuridica);
         escolhe(f, QStringLiteral("51"));
         EXPECT_EQ(f.EdNome->text(), QStringLiteral("BETA"));
         // Dates.
         struct {
             // The first date has a day 32. The second is a real date but one day past today,
             // 17/05/24, which makes today the latest date accepted.
             const char *data;
             const char *mensagem;
         } casos[] = {{"320524", "Data inválida."}, {"180524", "Data não pode ser superior a data do sistema."}};
         for (const auto &c : casos) {
             // unica expects a single message, so those of the previous case are cleared first.
             msgs.limpa();
             f.MEdDtInicial->clear();
             digita(f.MEdDtInicial, QString::fromLatin1(c.data));
             vaiPara(f.MEdDtFinal);
             EXPECT_EQ(msgs.unica(), QString::fromUtf8(c.mensagem));
             EXPECT_TRUE(focado(f.MEdDtInicial));
         }
         // A code that is no client.
         msgs.limpa();
         // The rejected date is removed so that the only message left to appear is the one about
         // the code.
         f.MEdDtInicial->clear();
         // setText leaves the focus where it was, on the date field, so the code is not looked up
         // by leaving its field. The report button itself has to find that 999 is no client and
         // print nothing.
         f.EdCodigo->setText(QStringLiteral("999"));
         EXPECT_TRUE(CapturaPrevias([&] { f.BtnRelatorio->click(); }).isEmpty());
         EXPECT_EQ(msgs.unica(), QStringLiteral("Não foi encontrado registro com os dados solicitado.  Tente novamente."));
         f.BtnAbandonar->click();
     })
        .espera<TFClLoc>([](TFClLoc &l) {
            EXPECT_TRUE(l.PessoaJuridica);
            l.BtnAbandonar->click();
        });
    ExecutaModal(dialogo);
}

TEST_F(Historico, VendedorCadaClienteComDocumentosNumaPaginaComSeusTotais)
{
    TFRelFuncHist dialogo;
    DialogosTeste d;
    d.espera<TFRelFuncHist>([&](TFRelFuncHist &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Histórico do(a) Vendedor(a)"));
        EXPECT_TRUE(f.ChBoxRec->isChecked());
        // The salesperson's dialog starts with open documents only, unlike the client's, where the
        // settled boxes start ticked.
        EXPECT_FALSE(f.ChBoxRecBaixa->isChecked());
        EXPECT_TRUE(f.ChBoxRCh->isChecked());
        EXPECT_FALSE(f.ChBoxRChBaixa->isChecked());
        escolhe(f, QStringLiteral("7"));
        EXPECT_EQ(f.EdNome->text(), QStringLiteral("ANA VENDEDORA"));
        // The expected totals below include receivable 1002 and the cheques 000112 and 000113,
        // which show only with these boxes ticked.
        f.ChBoxRecBaixa->setChecked(true);
        f.ChBoxRChBaixa->setChecked(true);
        periodo(f, QString(), QString());
        const rel::Documento doc = relatorio(f);
        // The company title is off; the page header names the salesperson.
        EXPECT_TRUE(ValoresDe(doc, QStringLiteral("QRDBTxtRazaoSoc")).isEmpty());
        // The header may repeat on each page, so only its first value is compared.
        EXPECT_EQ(ValoresDe(doc, QStringLiteral("QRDBTxtCodVend")).value(0), QStringLiteral("7"));
        EXPECT_TRUE(TextosDe(doc).contains(QStringLiteral("Histórico do Vendedor")));
        // ACME and BETA have documents, each on a page of its own; GAMA none.
        EXPECT_EQ(ValoresDe(doc, QStringLiteral("QRDBTxtNome")), (QStringList{QStringLiteral("ACME"), QStringLiteral("BETA")}));
        EXPECT_EQ(PaginaDe(doc, QStringLiteral("QRDBTxtNome"), QStringLiteral("ACME")), 0);
        EXPECT_EQ(PaginaDe(doc, QStringLiteral("QRDBTxtNome"), QStringLiteral("BETA")), 1);
        EXPECT_EQ(doc.quantidadePaginas(), 2);
        // The clients' totals: receivables and cheques together.
        EXPECT_EQ(ValoresDe(doc, QStringLiteral("QRExprRChQt")),
                  (QStringList{QStringLiteral("Total Cheque : 3"), QStringLiteral("Total Cheque : 1")}));
        // Only the cleared cheque counts as paid. The returned one stays in the open total: 80 +
        // 10 = 90.
        EXPECT_EQ(ValoresDe(doc, QStringLiteral("QRExprRChPgto")),
                  (QStringList{QStringLiteral("Total Pgto. : 120,00"), QStringLiteral("Total Pgto. : 0,00")}));
        EXPECT_EQ(ValoresDe(doc, QStringLiteral("QRExprRChAberto")),
                  (QStringList{QStringLiteral("Total Aberto : 90,00"), QStringLiteral("Total Aberto : 60,00")}));
        // For ACME, 4 receivables + 3 cheques = 7.
        EXPECT_EQ(ValoresDe(doc, QStringLiteral("QRExprCliQt")),
                  (QStringList{QStringLiteral("Total Doc. e Cheque : 7"), QStringLiteral("Total Doc. e Cheque : 1")}));
        // 380 in receivables + 210 in cheques = 590. BETA has its one cheque of 60.
        EXPECT_EQ(ValoresDe(doc, QStringLiteral("QRExprCliTotal")),
                  (QStringList{QStringLiteral("Total Ger. : 590,00"), QStringLiteral("Total Ger. : 60,00")}));
        // 200 paid on receivables + 120 in cleared cheques = 320.
        EXPECT_EQ(ValoresDe(doc, QStringLiteral("QRExprCliPgto")),
                  (QStringList{QStringLiteral("Total Pgto. : 320,00"), QStringLiteral("Total Pgto. : 0,00")}));
        // 140 + 90 = 230. It is not simply 590 - 320 = 270, because the 40 received on account
        // also comes off the open amount.
        EXPECT_EQ(ValoresDe(doc, QStringLiteral("QRExprCliAberto")),
                  (QStringList{QStringLiteral("Total Aberto : 230,00"), QStringLiteral("Total Aberto : 60,00")}));
        // The receivables of each client only.
        EXPECT_EQ(ValoresDe(doc, QStringLiteral("QRExprRecQt")), QStringList{QStringLiteral("Total Doc. : 4")});
        EXPECT_TRUE(ValoresDe(doc, QStringLiteral("QRLblNenhumCliente")).isEmpty());
        f.BtnAbandonar->click();
    });
    ExecutaModal(dialogo);
    // In this report receivables and cheques are themselves details that follow the client, so
    // these bindings too have to be undone on closing.
    EXPECT_EQ(FModuleRel->IBDSRec->master(), nullptr);
    EXPECT_EQ(FModuleRel->IBDSRCh->master(), nullptr);
}

TEST_F(Historico, VendedorSemDocumentosNoPeriodoSoALinhaDeResumo)
{
    TFRelFuncHist dialogo;
    DialogosTeste d;
    d.espera<TFRelFuncHist>([&](TFRelFuncHist &f) {
         // Any employee's code is taken (no role condition).
         escolhe(f, QStringLiteral("8"));
         EXPECT_EQ(f.EdNome->text(), QStringLiteral("BETO GERENTE"));
         // The period ends the day before it starts, so no document can match, not even DELTA's
         // open cheque. Both dates lie before today and so are accepted one by one.
         periodo(f, QStringLiteral("010124"), QStringLiteral("311223"));
         rel::Documento doc = relatorio(f);
         EXPECT_TRUE(ValoresDe(doc, QStringLiteral("QRDBTxtNome")).isEmpty());
         EXPECT_EQ(ValoresDe(doc, QStringLiteral("QRLblNenhumCliente")),
                   QStringList{QStringLiteral("Não existe cliente com os dados informados na cosulta")});
         // A salesperson with no client: the message, nothing printed.
         executa(QStringLiteral("insert into FUNCION (CODIGO, NOME, CARGO, FLAG) values (9, 'SEM CLIENTE', 'Vendedor(a)', 1)"));
         escolhe(f, QStringLiteral("9"));
         EXPECT_TRUE(CapturaPrevias([&] { f.BtnRelatorio->click(); }).isEmpty());
         EXPECT_EQ(msgs.unica(), QStringLiteral("Não foi encontrado registro com os dados solicitado.  Tente novamente."));
         // No code: the employee list in the mode its last caller left.
         FFuncLoc->SoVendedor = false;
         f.EdCodigo->clear();
         // The focus has to enter the empty field and leave it again for the employee list to
         // open. The queued handler then picks BETO, and code 8 comes back.
         vaiPara(f.EdCodigo);
         vaiPara(f.MEdDtInicial);
         EXPECT_EQ(f.EdCodigo->text(), QStringLiteral("8"));
         f.BtnAbandonar->click();
     })
        .espera<TFFuncLoc>([](TFFuncLoc &l) {
            EXPECT_FALSE(l.SoVendedor);
            l.EdLoc->setText(QStringLiteral("BETO"));
            l.BtnBusca->click();
            l.BtnExportar->click();
        });
    ExecutaModal(dialogo);
}

// Both histories as the user prints them, with each choice that changes what the page
// holds (every section with the settled documents, analytic and synthetic, the
// salesperson's), on a client and a salesperson whose every field is as long as its column:
// orders and items of 9.999.999,99, 20-digit receivables, cheques of seven digits, partial
// payments, December dates: nothing is cut, runs over another text or leaves the page.
TEST_F(Historico, ComValoresLongosCabemNaPagina)
{
    namespace longo = vx::teste::longo;
    // Today moves to 15/01/2026 because the dialogs refuse a date later than today, and the period
    // typed below runs to 31/12/25.
    InstalaRelogio([] { return QDateTime(QDate(2026, 1, 15), QTime(10, 0)); });
    executa(QStringLiteral("update EMPRESA set RAZAOSOC = ?"), {longo::EmpresaLonga()});
    longo::Insere(outra(), QStringLiteral("FUNCION"), {{"CODIGO", 9999999}, {"CARGO", QStringLiteral("Vendedor(a)")}});
    // Each client: orders, receivables and cheques of 9.000.000,00 and 999.999,99, so that
    // every total is 9.999.999,99; the second of each settled.
    const char *const valores[] = {"9000000", "999999.99"};
    for (int k = 0; k < 2; ++k) {
        // Both clients, 9999998 and 9999999, belong to the one salesperson, so the salesperson's
        // history has two clients to lay out while the client's history prints the first alone.
        const int cliente = 9999998 + k;
        longo::Insere(outra(), QStringLiteral("CLIENTE"),
                      {{"CODIGO", cliente}, {"PJ", QStringLiteral("Sim")}, {"CODVEND", 9999999}, {"LIMITE", longo::Quantia()}}, k);
        for (int p = 0; p < 2; ++p) {
            const QString valor = QString::fromLatin1(valores[p]);
            // Codes stay at seven characters and unique: k = 0 gives 1234500 and 1234501, k = 1
            // gives 1234510 and 1234511.
            const QString pedido = QStringLiteral("12345%1%2").arg(k).arg(p);
            longo::Insere(outra(), QStringLiteral("PAPED"),
                          {{"CODIGO", pedido}, {"CODCLIENTE", cliente}, {"VRBRUTO", valor}, {"VRLIQ", valor}, {"VRPC", "0"},
                           {"GRADE", "Sim"}, {"DTPEDIDO", longo::DataDoTeste(10 + p)}},
                          p);
            QVariantMap item{{"CODPED", pedido}, {"CODPROD", QStringLiteral("SND-1234567-PRT")}, {"CODCOR", "999"},
                             {"CODTIPO", "999"}, {"GRADE", "G1"}, {"QTGRADE", 1}, {"VRBRUTO", valor}, {"VRLIQ", valor},
                             {"COMISS", "0"}};
            // Only the first size holds a unit, so the quantity is 1 and the item's total equals
            // the order's value. More units would push the totals past the widest amount intended.
            for (int i = 1; i <= 15; ++i)
                item[QStringLiteral("QT%1").arg(i)] = i == 1 ? 1 : 0;
            longo::Insere(outra(), QStringLiteral("PAPEDITEM"), item, p);
            // 2 * k + p runs from 0 to 3, which keeps the 20-digit codes, and the cheque numbers
            // below, distinct across clients.
            const QString doc = QStringLiteral("1234567890123456789%1").arg(2 * k + p);
            // With p = 0 the receivable is open, with 999.999,99 on account; with p = 1 it is
            // settled in full and has a payment date. Interest, fine and discount are zero so that
            // they cannot alter the totals.
            longo::Insere(outra(), QStringLiteral("REC"),
                          {{"CODIGO", doc}, {"CODCLIENTE", cliente}, {"CODVEND", 9999999}, {"TIPO", "DUPLICATA"},
                           {"PJ", "Sim"}, {"BAIXA", p ? QStringLiteral("Sim") : QStringLiteral("Não")}, {"VALOR", valor},
                           {"VRLIQ", valor}, {"VRPGTO", p ? valor : QStringLiteral("0")},
                           {"VRCONTA", p ? QStringLiteral("0") : QStringLiteral("999999.99")}, {"MULTA", "0"},
                           {"VRMULTA", "0"}, {"JRMES", "0"}, {"VRJURO", "0"}, {"VRJRPGTO", "0"}, {"DESCONT", "0"},
                           {"VRDESC", "0"}, {"DTCAD", longo::DataDoTeste(10 + p)}, {"DTDOC", longo::DataDoTeste(10 + p)},
                           {"DTVENC", longo::DataDoTeste(1)}, {"DTPGTO", p ? QVariant(longo::DataDoTeste(31)) : QVariant()}},
                          p);
            // The partial payment goes only under the open receivable and equals its amount on
            // account.
            if (p == 0)
                longo::Insere(outra(), QStringLiteral("RECPC"),
                              {{"CODDOC", doc}, {"VALOR", "999999.99"}, {"VRPC", "0"}, {"FORMAPGTO", "Cheque"}}, p);
            longo::Insere(outra(), QStringLiteral("RCH"),
                          {{"CHEQUE", QStringLiteral("765432%1").arg(2 * k + p)}, {"CODBANCO", "001"}, {"CODCLIENTE", cliente},
                           {"CODVEND", 9999999}, {"VALOR", valor}, {"PJ", "Sim"}, {"TPJ", "Sim"},
                           {"BAIXA", p ? QStringLiteral("Sim") : QStringLiteral("Não")}, {"DEVOL", "Não"}, {"REP", "Não"},
                           {"DTCAD", longo::DataDoTeste(10 + p)}},
                          p);
        }
    }
    const struct {
        const char *caso;
        // The choices run after the client and period are filled in and just before printing. An
        // empty one means the dialog's own defaults: everything included for the client, open
        // documents only for the salesperson.
        std::function<void(HistoricoDialogo &)> escolhas;
    } casos[] = {
        {"cliente, analítico com os baixados", [](HistoricoDialogo &) {}},
        {"cliente, sintético", [](HistoricoDialogo &f) { static_cast<TFRelClHist &>(f).RBtnSintetico->setChecked(true); }},
        {"cliente, só as compras", [](HistoricoDialogo &f) {
             f.ChBoxRec->setChecked(false);
             f.ChBoxRCh->setChecked(false);
         }},
        {"vendedor, com os baixados", [](HistoricoDialogo &f) {
             f.ChBoxRecBaixa->setChecked(true);
             f.ChBoxRChBaixa->setChecked(true);
         }},
        {"vendedor, em aberto", [](HistoricoDialogo &) {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // The start of the case's name picks the dialog and the code to type, so a new case must
        // begin with "vendedor" or it runs on the client's dialog.
        const bool doVendedor = QString::fromUtf8(c.caso).startsWith(QStringLiteral("vendedor"));
        QList<rel::Documento> docs;
        // Taking the base type lets one handler serve both dialogs. The captured documents go to
        // docs, declared outside, because they are checked after the dialog is gone.
        auto imprime = [&](HistoricoDialogo &f) {
            escolhe(f, QString::number(doVendedor ? 9999999 : 9999998));
            periodo(f, QStringLiteral("011225"), QStringLiteral("311225"));
            c.escolhas(f);
            docs = CapturaPrevias([&] { f.BtnRelatorio->click(); });
            f.BtnAbandonar->click();
        };
        msgs.limpa();
        DialogosTeste d;
        if (doVendedor) {
            TFRelFuncHist dialogo;
            d.espera<TFRelFuncHist>(imprime);
            ExecutaModal(dialogo);
        } else {
            TFRelClHist dialogo;
            d.espera<TFRelClHist>(imprime);
            ExecutaModal(dialogo);
        }
        EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(QLatin1Char('|')).toStdString();
        // This one is an ASSERT because docs[0] is read right after it.
        ASSERT_EQ(docs.size(), 1);
        // The client's report form supplies the page measurements for the salesperson's cases as
        // well.
        TFRClHist margens;
        // The same values are passed for each case, although "só as compras" prints no receivable
        // or cheque. A value absent from the page therefore must not count as a cut one.
        const QStringList problemas =
            vx::teste::ConferePagina(margens).problemas(docs[0])
            + longo::Cortados(docs[0], {QStringLiteral("SND-1234567-PRT"), QStringLiteral("12345678901234567890"),
                                        QStringLiteral("12345678901234567891"), QStringLiteral("7654320"),
                                        QStringLiteral("7654321")});
        EXPECT_TRUE(problemas.isEmpty()) << problemas.join(QLatin1Char('\n')).toStdString();
    }
}

// These checks need neither database nor clock, since today is passed in. The arguments are today,
// whether it is settled, the due date and the payment date.
TEST(HistoricoAtraso, DiasDeAtrasoPelaBaixa)
{
    const QDate hoje(2024, 5, 17);
    EXPECT_EQ(HistoricoRelatorio::atraso(hoje, true, QDate(2024, 4, 30), QDate(2024, 5, 3)), QStringLiteral("3"));
    EXPECT_EQ(HistoricoRelatorio::atraso(hoje, false, QDate(2024, 5, 7), QDate()), QStringLiteral("10"));
    EXPECT_EQ(HistoricoRelatorio::atraso(hoje, false, QDate(2024, 6, 15), QDate()), QStringLiteral("-29"));
    // Paid two days early, so the delay is negative. Today plays no part once the receivable is
    // settled.
    EXPECT_EQ(HistoricoRelatorio::atraso(hoje, true, QDate(2024, 5, 10), QDate(2024, 5, 8)), QStringLiteral("-2"));
    // Settled but with no payment date: there is nothing to count to, so the text is empty rather
    // than a number measured from today.
    EXPECT_EQ(HistoricoRelatorio::atraso(hoje, true, QDate(2024, 5, 10), QDate()), QString());
}

} // namespace
