// The settlement form driven offscreen: a day late worked out and a typed amount, a
// payment on account by cheque whose dialog closes only when cash and cheques add up, a
// reconfirmed settlement refused; the reconfirmation form's rows that cannot be written;
// the report dialog's settlement-date warning.

#include "core/usecundaria.h"
#include "finance/rec_relatorio_forms.h"
#include "finance/tfrecbaixa.h"
#include "finance/tfrecbaixareconf.h"
#include "finance/troca_forms.h"
#include "finance/tfpagloc.h"
#include "finance/tfrecinc.h"
#include "finance/financeiro_regras.h"
#include "finance/rec_reconf.h"
#include "sales/test_vendas_comum.h"
#include "support/captura_previa.h"
#include "support/confere_pagina.h"
#include "support/pressao_botao.h"
#include "support/valores_longos.h"
#include "finance/tfrchinc.h"
#include "reporting/texto/imprimeprnlpt.h"
#include "reporting/texto/tplpt.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QProgressBar>
#include <QFile>
#include <QTemporaryDir>

namespace vx::teste {
namespace {

class FormsRec : public teste::Vendas {
protected:
    void SetUp() override
    {
        Vendas::SetUp();
        insere("BANCO", {"CODIGO", "BANCO", "FLAG"}, {"001", "BANCO UM", 1});
        // 1000,00 due 10/05/24: 1,00 a day, fine 20,00, discount 50,00.
        insere(QStringLiteral("REC"),
               {"CODIGO", "TIPO", "DTDOC", "PJ", "CODCLIENTE", "CLIENTE", "DTVENC", "VALOR", "JRMES", "VRJURO", "MULTA",
                "VRMULTA", "DESCONT", "VRDESC", "VRLIQ", "VRCONTA", "BAIXA", "UDHUM", "FLAG"},
               {"D1", "Duplicata", QDate(2024, 4, 10), "Sim", 7, "CLIENTE SETE", QDate(2024, 5, 10), "1000", "3", "1", "2",
                "20", "5", "50", "950", "0", "Não", "S1", 1});
    }
    Fixo col(const char *c) { return FixoDe(valorNoBanco(QStringLiteral("select %1 from Rec where Codigo = 'D1'").arg(QLatin1String(c)))); }
    // The analytic receivables report of every position, asked for on its dialog.
    static void relatorioAnalitico()
    {
        TFRelRec f;
        f.findChild<QRadioButton *>("RBtnPos0")->setChecked(true);
        f.RBtnAnalitico->setChecked(true);
        f.BtnPesquisarClick();
    }
    // A payment on account typed on the settlement form, up to its add button.
    static void pagamentoPorConta(TFRecBaixa &f, const char *data, const char *valor, const char *forma)
    {
        f.RBtnConta->click();
        f.MEdDtVrConta->setText(QString::fromUtf8(data));
        f.EdVrConta->setText(QString::fromUtf8(valor));
        f.CBoxFormaPgto->setCurrentText(QString::fromUtf8(forma));
        f.BtnAcrescentar->setEnabled(true);
    }
    teste::DialogosTeste dialogos;
};

TEST_F(FormsRec, BaixaUmDiaAtrasadoEValorDigitado)
{
    dialogos.espera<TFRecBaixa>([&](TFRecBaixa &f) {
        f.EdCodigo->setText("d1");
        ASSERT_TRUE(teste::SaiDoCampo(f.EdCodigo));
        EXPECT_EQ(f.EdVrLiq->text(), QStringLiteral("950,00"));
        f.MEdDtPgto->setText("11/05/24");
        ASSERT_TRUE(teste::SaiDoCampo(f.MEdDtPgto));
        EXPECT_EQ(f.EdAtraso->text(), QStringLiteral("1"));
        EXPECT_EQ(f.EdJrPgto->text(), QStringLiteral("1,00"));
        EXPECT_EQ(f.EdVrPgto->text(), QStringLiteral("1021,00"));
        teste::DigitaNoCampo(f.EdVrPgto, "1030");
        ASSERT_TRUE(teste::SaiDoCampo(f.EdVrPgto));
        EXPECT_EQ(f.EdJrPgto->text(), QStringLiteral("10,00"));
        // "Gravar" stores the amount and the interest as shown (leaving the amount does
        // not set off the date's recomputation again).
        ASSERT_TRUE(f.BtnGravar->isEnabled());
        f.BtnGravar->click();
        EXPECT_TRUE(f.EdCodigo->text().isEmpty());   // reset after saving
        f.reject();
    });
    TFRecBaixa f;
    ExecutaModal(f);
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(" | ").toStdString();
    EXPECT_EQ(valorNoBanco("select Baixa from Rec where Codigo = 'D1'").toString(), QStringLiteral("Sim"));
    EXPECT_EQ(col("VRPGTO"), Fixo(1030));
    EXPECT_EQ(col("VRJRPGTO"), Fixo(10));
    EXPECT_EQ(valorNoBanco("select DtPgto from Rec where Codigo = 'D1'").toDate(), QDate(2024, 5, 11));

    // Once a second user reconfirmed it, loading it is refused with the message.
    executa("update Rec set DtReconf = ?, UserReconf = 'X' where Codigo = 'D1'", {QDate(2024, 5, 12)});
    msgs.limpa();
    dialogos.espera<TFRecBaixa>([&](TFRecBaixa &f) {
        f.EdCodigo->setText("D1");
        teste::SaiDoCampo(f.EdCodigo);
        QTRY_VERIFY(f.EdCodigo->text().isEmpty());
        f.reject();
    });
    TFRecBaixa g;
    ExecutaModal(g);
    EXPECT_EQ(msgs.unica(), QStringLiteral("Documento já foi dado baixa e teve sua baixa reconfirmada.  Alteração negada."));
}

// An amount beyond what its column holds is refused on leaving the field, with a message
// naming the field, and the save refuses it again: nothing is stored (it used to wrap into
// -844674407370955,16).
TEST_F(FormsRec, ValorDocAlemDoLimiteRecusadoNadaGravado)
{
    const QString msg = QStringLiteral("Valor informado em \"Valor Doc.\" excede o limite permitido.");
    const QString novo = QStringLiteral("Deseja incluir novo Recebimento?");
    msgs.responde({BotaoMsg::Sim});   // a new receivable
    dialogos.espera<TFRecInc>([&](TFRecInc &f) {
        f.EdCodigo->setText("D9");
        teste::SaiDoCampo(f.EdCodigo);
        f.CBoxTipo->setCurrentIndex(0);
        f.EdValor->setFocus();
        f.EdValor->selectAll();
        QTest::keyClicks(f.EdValor, "1000000000000000");
        QTest::keyClick(f.EdValor, Qt::Key_Tab);
        EXPECT_TRUE(f.EdValor->hasFocus());
        EXPECT_EQ(msgs.textos(), (QStringList{novo, msg}));
        f.BtnGravar->setEnabled(true);
        f.BtnGravar->click();
        EXPECT_EQ(msgs.textos(), QStringList({novo, msg, msg}));
        // A value that fits, with a fine whose amount (value x 200 %) does not: the
        // calculation stops with a message naming the field on leaving the fine, and again
        // on saving.
        f.EdValor->setText("900000000000000,00");
        f.EdMulta->setFocus();
        f.EdMulta->selectAll();
        QTest::keyClicks(f.EdMulta, "200");
        QTest::keyClick(f.EdMulta, Qt::Key_Tab);
        EXPECT_TRUE(f.EdMulta->hasFocus());
        f.BtnGravar->setEnabled(true);
        f.BtnGravar->click();
        f.reject();
    });
    TFRecInc f;
    ExecutaModal(f);
    // Each overflow names the field whose rule ran out of room: the fine when it is left, the
    // value's check at the save.
    const QString multa = QStringLiteral("Valor informado em \"Multa (%)\" excede o limite permitido.");
    EXPECT_EQ(msgs.textos(), QStringList({novo, msg, msg, multa, msg}));
    EXPECT_EQ(valorNoBanco("select count(*) from Rec where Codigo = 'D9'").toInt(), 0);
}

TEST_F(FormsRec, PagamentoPorContaEmChequeSoFechaAcertado)
{
    // Closing with a cheque that does not cover the amount: keep the dialog (No); then the
    // cash part settles it and the dialog closes on Yes.
    msgs.responde({BotaoMsg::Nao, BotaoMsg::Sim});
    dialogos.espera<TFRecBaixa>([&](TFRecBaixa &f) {
        f.EdCodigo->setText("D1");
        ASSERT_TRUE(teste::SaiDoCampo(f.EdCodigo));
        pagamentoPorConta(f, "15/05/24", "500,00", "Cheque");
        dialogos.espera<TFRecBaixaRCh>([&](TFRecBaixaRCh &d) {
            d.EdCodBanco->setText("1");
            d.MEdCheque->setText("7");
            d.EdConta->setText("c9");
            ASSERT_TRUE(teste::SaiDoCampo(d.EdCodBanco));
            ASSERT_TRUE(teste::SaiDoCampo(d.MEdCheque));
            ASSERT_TRUE(teste::SaiDoCampo(d.EdConta));
            d.EdValor->setText("300,00");
            d.BtnAcresc->setEnabled(true);
            d.BtnAcresc->click();
            EXPECT_EQ(d.EdVrRest->text(), QStringLiteral("200,00"));
            d.reject();   // not settled: asks whether to give up the cheques; No keeps it open
            EXPECT_TRUE(d.isVisible());
            d.EdVrPC->setText("200,00");
            teste::SaiDoCampo(d.EdVrPC);   // settled: "Deseja fechar recebimento ?" Yes
            QTRY_VERIFY(!d.isVisible());
        });
        f.BtnAcrescentar->click();
        f.reject();
    });
    TFRecBaixa f;
    ExecutaModal(f);
    ASSERT_EQ(msgs.textos().size(), 3);
    EXPECT_TRUE(msgs.textos()[0].endsWith(QStringLiteral("Deseja cancelar os cheques recebidos ?")));
    EXPECT_TRUE(msgs.textos()[1].endsWith(QStringLiteral("Deseja fechar recebimento ?")));
    EXPECT_EQ(msgs.textos()[2], QStringLiteral("Valor líquido do documento : 950,00\rTotal dado p/Conta : 500,00\r\r"
                                               "Vr. Bruto Restante : 450,00"));
    EXPECT_EQ(col("VRCONTA"), Fixo(500));
    EXPECT_EQ(FixoDe(valorNoBanco("select VrPC from RecPC where CodDoc = 'D1' and Flag <> 3")), Fixo(200));
    EXPECT_EQ(valorNoBanco("select CodVinc from RCh where Cheque = '000.007' and Conta = 'C9'").toString(), QStringLiteral("RPCD1"));
}

// Cash on a date that has a cheque payment on account is refused before the settle-now
// question, and the form of payment goes back to "Cheque"; the document stays loaded.
TEST_F(FormsRec, DinheiroNaDataDeUmPagamentoEmChequeVoltaParaCheque)
{
    insere("RECPC", {"CODDOC", "DATA", "VALOR", "VRPC", "FORMAPGTO", "FLAG"}, {"D1", QDate(2024, 5, 15), "500", "0", "Cheque", 1});
    insere("RCH", {"CODBANCO", "BANCO", "CONTA", "CHEQUE", "DATA", "VALOR", "CODVINC", "DTCAD", "BAIXA", "DEVOL", "REP", "FLAG"},
           {"001", "BANCO UM", "C9", "000.007", QDate(2024, 5, 20), "500", "RPCD1", QDate(2024, 5, 15), "Não", "Não", "Não", 1});
    executa("update Rec set VrConta = 500 where Codigo = 'D1'");
    dialogos.espera<TFRecBaixa>([&](TFRecBaixa &f) {
        f.EdCodigo->setText("D1");
        ASSERT_TRUE(teste::SaiDoCampo(f.EdCodigo));
        // 450,00 would reach the net value: no question comes first.
        pagamentoPorConta(f, "15/05/24", "450,00", "Dinheiro");
        f.BtnAcrescentar->click();
        EXPECT_EQ(f.CBoxFormaPgto->currentText(), QStringLiteral("Cheque"));
        EXPECT_EQ(f.EdCodigo->text(), QStringLiteral("D1"));
        EXPECT_EQ(f.EdVrConta->text(), QStringLiteral("450,00"));
        f.reject();
    });
    TFRecBaixa f;
    ExecutaModal(f);
    EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("Existe(m) cheque(s) vinculado(s) ao recebimento por conta, para "
                                                        "nova forma de recebimento por conta o(s) mesmo(s) deve(m) ser "
                                                        "excluido(s) !")});
    EXPECT_EQ(valorNoBanco("select count(*) from RecPC where Flag <> 3").toInt(), 1);
    EXPECT_EQ(col("VRCONTA"), Fixo(500));
}

// Captions as the Parts give them: the payable list's grid, the settlement reconfirmation
// grid, the pages of the mixed exchange form.
TEST_F(FormsRec, TitulosDasGradesEDasPaginas)
{
    auto titulos = [](const QAbstractItemModel *m) {
        QStringList t;
        for (int c = 0; c < m->columnCount(); ++c)
            t << m->headerData(c, Qt::Horizontal).toString();
        return t;
    };
    TFPagLoc pag;
    const QStringList tPag = titulos(pag.DBGrid1->model());
    const std::pair<int, const char *> proprios[] = {
        {1, "Cód.Fornec."}, {2, "Fornec."},   {4, "Dt.Venc."},    {5, "Dt.Doc."},  {8, "Vr.Multa"},
        {9, "Jr.Mês"},      {10, "Vr.Juro"},  {11, "Vr.Conta"},   {12, "Dt.Pgto"}, {13, "Vr.Jr.Pgto"},
        {14, "Vr.Pgto"},    {16, "Descont."}, {17, "Vr.Desc."},   {18, "Vr.Líq."}, {20, "Cód.Vinc."}};
    ASSERT_EQ(tPag.size(), 22);
    for (const auto &[c, t] : proprios)
        EXPECT_EQ(tPag.value(c), QString::fromUtf8(t)) << c;
    EXPECT_EQ(tPag.value(0), QStringLiteral("Código"));
    EXPECT_EQ(tPag.value(6), QStringLiteral("Valor"));

    executa("update Rec set Baixa = 'Sim', DtPgto = ?, VrPgto = 950 where Codigo = 'D1'", {QDate(2024, 5, 15)});
    dialogos.espera<TFRecBaixaReconf>([&](TFRecBaixaReconf &f) {
        f.MEdDtPgto->setText("15/05/24");
        ASSERT_TRUE(teste::SaiDoCampo(f.MEdDtPgto));
        QStringList t;
        for (int c = 0; c < f.DBGrid1->columnCount(); ++c)
            t << f.DBGrid1->horizontalHeaderItem(c)->text();
        EXPECT_EQ(t, (QStringList{"Código", "Vr. Líq.", "Valor", "Vr.Pgto", "Dt.Pgto", "Cód.Cliente", "Cliente", "PJ",
                                  "Cód.Vinc.", "Tipo", "Dt.Doc.", "Cód.Vend.", "Vendedor", "Dt.Venc.", "Multa", "Vr. Multa",
                                  "Jr.Mês", "Vr.Juro", "Vr.Conta", "Vr.Jr.Pgto", "Baixa", "Desconto", "Vr. Desc."}));
        f.reject();
    });
    TFRecBaixaReconf reconf;
    ExecutaModal(reconf);

    TFRecRChTroca troca;
    QStringList paginas;
    for (int i = 0; i < troca.PgCtrl->count(); ++i)
        paginas << troca.PgCtrl->tabText(i);
    EXPECT_EQ(paginas, (QStringList{"Dados Doc.", "Dados Cheque", "Doc. Trocados", "Ch. Trocados"}));
}

TEST_F(FormsRec, ReconfirmacaoDeLinhaAlteradaDizQueNaoLocalizou)
{
    executa("update Rec set Baixa = 'Sim', DtPgto = ?, VrPgto = 950 where Codigo = 'D1'", {QDate(2024, 5, 15)});
    dialogos.espera<TFRecBaixaReconf>([&](TFRecBaixaReconf &f) {
        f.MEdDtPgto->setText("16/05/24");
        EXPECT_FALSE(teste::SaiDoCampo(f.MEdDtPgto));   // nothing settled that day
        f.MEdDtPgto->setText("15/05/24");
        ASSERT_TRUE(teste::SaiDoCampo(f.MEdDtPgto));
        ASSERT_EQ(f.DBGrid1->rowCount(), 1);
        f.alterna(0);
        EXPECT_EQ(f.DBGrid1->item(0, 0)->checkState(), Qt::Checked);
        executa("update Rec set UDHUM = 'OUTRA' where Codigo = 'D1'");
        f.BtnConf->click();
        EXPECT_EQ(f.DBGrid1->rowCount(), 1);   // left listed
        f.reject();
    });
    TFRecBaixaReconf f;
    ExecutaModal(f);
    EXPECT_EQ(msgs.textos(), (QStringList{"Não foi encontrado registro com os dados solicitado.  Tente novamente.",
                                          "Falha na localização deste(s) documento(s)!"}));
    EXPECT_TRUE(valorNoBanco("select UserReconf from Rec where Codigo = 'D1'").isNull());
}

TEST_F(FormsRec, RelatorioPorDataDaBaixaPedePosicaoTodosOuPagos)
{
    TFRelRec f;
    f.RGrpTipo->setCurrentIndex(8);
    EXPECT_EQ(f.RGrpTipo->currentText(), QStringLiteral("Dt. da Baixa"));
    f.BtnPesquisarClick();
    EXPECT_EQ(msgs.unica(), QStringLiteral("\"Relatório por Data da Baixa\" só pode ser pedido para "
                                           "\"Posição do Documento Todos ou Pagos\""));
}

TEST_F(FormsRec, RelatoriosImprimemOsTotaisPorPosicaoEOsPagamentosPorConta)
{
    // D1 partly paid 300 in two payments; D2 settled for 480; D3 open (net 90).
    executa("update Rec set VrConta = 300 where Codigo = 'D1'");
    insere("RECPC", {"CODDOC", "DATA", "VALOR", "VRPC", "FORMAPGTO", "FLAG"}, {"D1", QDate(2024, 5, 1), "100", "0", "Dinheiro", 1});
    insere("RECPC", {"CODDOC", "DATA", "VALOR", "VRPC", "FORMAPGTO", "FLAG"}, {"D1", QDate(2024, 5, 2), "200", "0", "Dinheiro", 1});
    insere("REC", {"CODIGO", "TIPO", "DTDOC", "DTVENC", "VALOR", "VRLIQ", "VRCONTA", "VRPGTO", "BAIXA", "FLAG"},
           {"D2", "Boleto", QDate(2024, 4, 1), QDate(2024, 5, 1), "500", "500", "0", "480", "Sim", 1});
    insere("REC", {"CODIGO", "TIPO", "DTDOC", "DTVENC", "VALOR", "VRLIQ", "VRCONTA", "BAIXA", "FLAG"},
           {"D3", "Boleto", QDate(2024, 4, 1), QDate(2024, 5, 3), "100", "90", "0", "Não", 1});
    teste::CapturaPrevia previa;
    TFRelRec f;
    f.findChild<QRadioButton *>("RBtnPos0")->setChecked(true);
    f.RBtnAnalitico->setChecked(true);
    f.BtnPesquisarClick();
    ASSERT_EQ(previa.documentos.size(), 1);
    EXPECT_EQ(previa.textos("QRLblTotal1"), QStringList{"Total por Conta ( Doc. Aberto ) : 300,00"});
    EXPECT_EQ(previa.textos("QRLblTotal2"), QStringList{"Total em Aberto : 790,00"});   // 1000 - 300, and 90 net
    EXPECT_EQ(previa.textos("QRLblTotal3"), QStringList{"Total Pgto. : 480,00"});
    EXPECT_EQ(previa.textos("QRLblTotal4"), QStringList{"Total Geral : 1.570,00"});
    EXPECT_EQ(previa.textos("QRDBTxtCODIGO"), (QStringList{"D2", "D3", "D1"}));   // by due date
    EXPECT_EQ(previa.textos("QRDBTxtPCValor"), (QStringList{"200,00", "100,00"}));

    insere("RCH", {"CODBANCO", "CONTA", "CHEQUE", "DATA", "VALOR", "BAIXA", "DEVOL", "REP", "FLAG"},
           {"001", "C1", "000.001", QDate(2024, 5, 1), "50", "Não", "Sim", "Não", 1});
    insere("RCH", {"CODBANCO", "CONTA", "CHEQUE", "DATA", "VALOR", "BAIXA", "DEVOL", "REP", "FLAG"},
           {"001", "C1", "000.002", QDate(2024, 5, 1), "70", "Sim", "Não", "Sim", 1});
    TFRelRCh c;
    c.findChild<QRadioButton *>("RBtnPos0")->setChecked(true);
    c.BtnPesquisarClick();
    ASSERT_EQ(previa.documentos.size(), 2);
    EXPECT_EQ(previa.textos("QRLblTotal1", 1), QStringList{"Total em Aberto : 0,00"});
    EXPECT_EQ(previa.textos("QRLblTotal2", 1), QStringList{"Total Pgto. : 70,00"});
    EXPECT_EQ(previa.textos("QRLblTotal4", 1), QStringList{"Total Devolvido : 50,00"});

    // Both kinds of each report read well on the page, with a long client name.
    executa("update Rec set Cliente = 'CALÇADOS JUAZEIRO DO NORTE INDÚSTRIA E COMÉRCIO', Vend = 'MARIA DAS DORES SILVA'");
    executa("update RCh set Cliente = 'CALÇADOS JUAZEIRO DO NORTE INDÚSTRIA E COMÉRCIO', Titular = 'JOSÉ RAIMUNDO DA SILVA'");
    f.findChild<QRadioButton *>("RBtnPos0")->setChecked(true);
    f.RBtnAnalitico->setChecked(true);
    f.BtnPesquisarClick();
    f.findChild<QRadioButton *>("RBtnPos0")->setChecked(true);
    f.BtnPesquisarClick();
    for (bool analitico : {true, false}) {
        c.findChild<QRadioButton *>("RBtnPos0")->setChecked(true);
        (analitico ? c.RBtnAnalitico : c.RBtnSintetico)->setChecked(true);
        c.BtnPesquisarClick();
    }
    ASSERT_EQ(previa.documentos.size(), 6);
    TFRRec2 retrato;
    TFRRec paisagem;
    const bool deitado[] = {false, false, true, false, true, false};
    for (int i = 2; i < 6; ++i)
        EXPECT_EQ(teste::ConferePagina(deitado[i] ? static_cast<rel::Relatorio &>(paisagem) : retrato)
                      .problemas(previa.documentos[i]),
                  QStringList())
            << i;
}

// What the rows of a report printed, page by page: the data fields, the payments on
// account and the totals, each as "element: text" (the page header's date and time left
// out).
QList<QStringList> linhasImpressas(const rel::Documento &d)
{
    QList<QStringList> r;
    for (const rel::Pagina &p : d.paginas) {
        QStringList l;
        for (const rel::ItemPagina &i : p.itens)
            if (i.origem.startsWith(QLatin1String("QRDBTxt")) || i.origem.startsWith(QLatin1String("QRLblTotal")))
                l << i.origem + QStringLiteral(": ") + i.texto;
        r << l;
    }
    return r;
}

// The whole selection of the dialog's filter, opened at once in the module's dataset and
// printed by the report of the kind given with the totals over its rows: what the report
// read in blocks must print.
struct SelecaoInteira {
    QList<QStringList> linhas;   // as linhasImpressas gives them
    size_t quantidade = 0;       // receivables
    int semVencimento = 0;       // of them without a due date
    bool preparada = false;
};
SelecaoInteira selecaoInteira(const TFRelRec &f, bool analitico)
{
    SelecaoInteira r;
    db::DataSet *ds = FModuleDoc->IBDSRec;
    ds->close();
    ds->limpaParametros();
    ds->setSql(relrec::SelectRec(f.filtro()));
    ds->open();
    std::vector<relrec::LinhaRec> linhas;
    for (ds->first(); !ds->eof(); ds->next()) {
        linhas.push_back({ds->campo("BAIXA").asString(), ds->campo("VALOR").asFixo(), ds->campo("VRCONTA").asFixo(),
                          ds->campo("VRLIQ").asFixo(), ds->campo("VRPGTO").asFixo()});
        r.semVencimento += ds->campo("DTVENC").isNull();
    }
    r.quantidade = linhas.size();
    const relrec::TotaisRec t = relrec::TotalizaRec(linhas);
    std::unique_ptr<RelatorioRec> inteira;
    if (analitico)
        inteira = std::make_unique<TFRRec>();
    else
        inteira = std::make_unique<TFRRec2>();
    inteira->Totais = {"Total por Conta ( Doc. Aberto ) : " + financeiro::TextoValorMilhar(t.porConta),
                       "Total em Aberto : " + financeiro::TextoValorMilhar(t.aberto),
                       "Total Pgto. : " + financeiro::TextoValorMilhar(t.pago),
                       "Total Geral : " + financeiro::TextoValorMilhar(t.geral)};
    r.preparada = inteira->prepara();
    if (r.preparada)
        r.linhas = linhasImpressas(inteira->documento());
    return r;
}

// The pages a report printed against those expected, page by page.
void confereImpresso(const rel::Documento &d, const QList<QStringList> &esperado)
{
    const QList<QStringList> impresso = linhasImpressas(d);
    ASSERT_EQ(impresso.size(), esperado.size());
    for (int p = 0; p < esperado.size(); ++p)
        ASSERT_EQ(impresso[p], esperado[p]) << "página " << p + 1;
}

// Each receivable's payments on account print beneath it once each, the latest first and
// those without a date last, however they were entered: several on one receivable, none on
// the next one of the same due date, and two documents of one code side by side (same due
// date), each with the code's payments; a removed payment stays out.
TEST_F(FormsRec, PagamentosPorContaDeCadaDocumentoUmaVezDoMaisRecente)
{
    const QStringList colunasRec{"CODIGO", "TIPO", "DTDOC", "DTVENC", "VALOR", "VRLIQ", "VRCONTA", "BAIXA", "FLAG"};
    insere("REC", colunasRec, {"E1", "Boleto", QDate(2024, 5, 1), QDate(2024, 6, 1), "100", "100", "46", "Não", 1});
    insere("REC", colunasRec, {"E2", "Boleto", QDate(2024, 5, 1), QDate(2024, 6, 1), "200", "200", "0", "Não", 1});
    insere("REC", colunasRec, {"E3", "Boleto", QDate(2024, 5, 2), QDate(2024, 6, 1), "300", "300", "7", "Não", 1});
    insere("REC", colunasRec, {"E3", "Boleto", QDate(2024, 5, 3), QDate(2024, 6, 1), "400", "400", "7", "Não", 1});
    const QStringList colunasPC{"CODDOC", "DATA", "VALOR", "VRPC", "FORMAPGTO", "FLAG"};
    insere("RECPC", colunasPC, {"E1", QDate(2024, 5, 3), "10", "0", "Dinheiro", 1});
    insere("RECPC", colunasPC, {"E1", QVariant(), "11", "0", "Dinheiro", 1});
    insere("RECPC", colunasPC, {"E1", QDate(2024, 5, 3), "12", "0", "Cheque", 1});
    insere("RECPC", colunasPC, {"E1", QDate(2024, 5, 5), "13", "0", "Dinheiro", 1});
    insere("RECPC", colunasPC, {"E1", QDate(2024, 5, 9), "14", "0", "Dinheiro", 3});
    insere("RECPC", colunasPC, {"E3", QDate(2024, 5, 4), "3", "0", "Dinheiro", 1});
    insere("RECPC", colunasPC, {"E3", QDate(2024, 5, 6), "4", "0", "Dinheiro", 1});
    teste::CapturaPrevia previa;
    TFRelRec f;
    f.MEdDtInicial->setText(QStringLiteral("01/06/24"));
    f.MEdDtFinal->setText(QStringLiteral("01/06/24"));
    f.findChild<QRadioButton *>("RBtnPos0")->setChecked(true);
    f.RBtnAnalitico->setChecked(true);
    f.BtnPesquisarClick();
    ASSERT_EQ(previa.documentos.size(), 1);
    EXPECT_EQ(previa.textos("QRDBTxtCODIGO"), (QStringList{"E1", "E2", "E3", "E3"}));
    EXPECT_EQ(previa.textos("QRDBTxtPCData"),
              (QStringList{"05/05/24", "03/05/24", "03/05/24", "", "06/05/24", "04/05/24", "06/05/24", "04/05/24"}));
    QStringList valores = previa.textos("QRDBTxtPCValor");
    ASSERT_EQ(valores.size(), 8);
    EXPECT_EQ(valores[0], "13,00");
    EXPECT_EQ(valores[3], "11,00");
    QStringList mesmoDia{valores[1], valores[2]};
    mesmoDia.sort();
    EXPECT_EQ(mesmoDia, (QStringList{"10,00", "12,00"}));
    EXPECT_EQ(valores.mid(4), (QStringList{"4,00", "3,00", "4,00", "3,00"}));
    EXPECT_EQ(previa.textos("QRLblTotal1"), QStringList{"Total por Conta ( Doc. Aberto ) : 60,00"});
}

// A receivable's payments on account print beneath it however the two came to share a code:
// a payment entered on the settlement form, a payment stored before its receivable, a
// receivable given the code of a paid one, a payment moved to another receivable.  Removed
// payments stay out.  A payment stored on its own leaves the receivable's row version as it
// was (no screen holding it is told that another station changed it).
TEST_F(FormsRec, PagamentosPorContaImpressosSejaQualForAOrdemEmQueChegaram)
{
    dialogos.espera<TFRecBaixa>([&](TFRecBaixa &f) {
        f.EdCodigo->setText("D1");
        ASSERT_TRUE(teste::SaiDoCampo(f.EdCodigo));
        pagamentoPorConta(f, "15/05/24", "100,00", "Dinheiro");
        f.BtnAcrescentar->click();
        f.reject();
    });
    TFRecBaixa baixa;
    ExecutaModal(baixa);
    EXPECT_EQ(col("VRCONTA"), Fixo(100));
    for (const QString &m : msgs.textos())
        EXPECT_FALSE(m.contains(QStringLiteral("outro usuário"))) << m.toStdString();

    const QStringList colunasRec{"CODIGO", "TIPO", "DTDOC", "DTVENC", "VALOR", "VRLIQ", "VRCONTA", "BAIXA", "FLAG"};
    const QStringList colunasPC{"CODDOC", "DATA", "VALOR", "VRPC", "FORMAPGTO", "FLAG"};
    const auto rec = [&](const char *codigo, int dia) {
        insere("REC", colunasRec, {codigo, "Boleto", QDate(2024, 5, 1), QDate(2024, 5, dia), "500", "500", "0", "Não", 1});
    };
    const auto pc = [&](const char *codigo, const char *valor, int flag = 1) {
        insere("RECPC", colunasPC, {codigo, QDate(2024, 5, 20), valor, "0", "Dinheiro", flag});
    };
    pc("N1", "20");
    rec("N1", 11);
    rec("N2", 12);
    pc("N3", "30");
    executa("update Rec set Codigo = 'N3' where Codigo = 'N2'");
    rec("N4", 13);
    pc("X9", "40");
    executa("update RecPC set CodDoc = 'N4' where CodDoc = 'X9'");
    rec("N5", 14);
    pc("N5", "50");
    executa("update RecPC set Flag = 3 where CodDoc = 'N5'");
    pc("N5", "60");
    executa("delete from RecPC where CodDoc = 'N5' and Valor = 60");
    rec("N6", 15);
    rec("N7", 16);
    const QVariant versao = valorNoBanco("select VersaoReg from Rec where Codigo = 'N7'");
    pc("N7", "70");
    EXPECT_EQ(valorNoBanco("select VersaoReg from Rec where Codigo = 'N7'"), versao);

    teste::CapturaPrevia previa;
    relatorioAnalitico();
    ASSERT_EQ(previa.documentos.size(), 1);
    EXPECT_EQ(previa.textos("QRDBTxtCODIGO"), (QStringList{"D1", "N1", "N3", "N4", "N5", "N6", "N7"}));
    EXPECT_EQ(previa.textos("QRDBTxtPCValor"), (QStringList{"100,00", "20,00", "30,00", "40,00", "70,00"}));
}

// A selection of more receivables than the report reads at a time prints as the whole
// selection opened at once in the module's dataset prints it: the same pages, the rows in
// the same order, each receivable's payments on account beneath it (a code of two
// documents shows them under both), the same totals; removed receivables and payments stay
// out.  Both kinds of the report, every position; by code (the due-date index's order)
// and by client, where receivables of one due date and client, each with payments, come
// together.
TEST_F(FormsRec, RelatorioLidoAosBlocosImprimeComoASelecaoInteira)
{
    executa("execute block as declare i integer = 0; declare c varchar(20); begin "
            "while (i < 1234) do begin "
            "c = 'R' || lpad(i, 5, '0'); "
            "insert into Rec (Codigo, Tipo, DtDoc, CodCliente, Cliente, DtVenc, Valor, VrLiq, VrConta, VrPgto, Baixa, Flag) "
            "values (:c, 'Boleto', dateadd(mod(:i, 40) day to date '2024-01-01'), mod(:i, 9), 'CLIENTE ' || mod(:i, 9), "
            "dateadd(mod(:i * 7, 300) day to date '2024-01-01'), 100 + :i, 90 + :i, iif(mod(:i, 5) = 0, 30, 0), "
            "iif(mod(:i, 3) = 0, 100 + :i, 0), iif(mod(:i, 3) = 0, 'Sim', 'Não'), iif(mod(:i, 101) = 0, 3, 1)); "
            "if (mod(:i, 5) = 0) then insert into RecPC (CodDoc, Data, Valor, VrPC, FormaPgto, Flag) "
            "values (:c, date '2024-02-01', 10, 0, 'Dinheiro', 1); "
            "if (mod(:i, 10) = 0) then insert into RecPC (CodDoc, Data, Valor, VrPC, FormaPgto, Flag) "
            "values (:c, date '2024-02-02', 20, 0, 'Cheque', iif(mod(:i, 20) = 0, 3, 1)); "
            "i = i + 1; end end");
    // A second document of code R00010, due a week later than the first.
    insere("REC", {"CODIGO", "TIPO", "DTDOC", "DTVENC", "VALOR", "VRLIQ", "VRCONTA", "BAIXA", "FLAG"},
           {"R00010", "Boleto", QDate(2023, 12, 1), QDate(2024, 3, 18), "70", "70", "0", "Não", 1});
    // Codes of one due date, stored out of order, that the due-date index orders its own way:
    // an empty code first, then a leading space; a code alike but for trailing spaces in the
    // order stored, and before one that goes on with a tab; capitals, then small letters, then
    // accented ones; by code points, not UTF-16 units (U+FB00 before U+1F600).  Two documents of code X1,
    // both with its payment.
    const QStringList codigos{QString::fromUtf8("\U0001F600"), "X1", "x1", "X1\t", QString::fromUtf8("\uFB00"), "X1 ",
                              " X1", "", "X1", QString::fromUtf8("\u00C7")};
    for (int i = 0; i < codigos.size(); ++i)
        insere("REC", {"CODIGO", "TIPO", "DTDOC", "CLIENTE", "DTVENC", "VALOR", "VRLIQ", "VRCONTA", "BAIXA", "FLAG"},
               {codigos[i], "Boleto", QDate(2024, 1, 2), QStringLiteral("BORDA %1").arg(i), QDate(2024, 2, 15), 50 + i, 50 + i,
                "0", "Não", 1});
    insere("RECPC", {"CODDOC", "DATA", "VALOR", "VRPC", "FORMAPGTO", "FLAG"}, {"X1", QDate(2024, 2, 3), "5", "0", "Dinheiro", 1});
    teste::CapturaPrevia previa;
    TFRelRec f;
    f.show();
    int n = 0;
    for (const int opcao : {6, 0}) {
        for (int posicao = 0; posicao < 4; ++posicao)
            for (bool analitico : {true, false}) {
                SCOPED_TRACE(opcao * 10 + posicao * 2 + analitico);
                f.RGrpTipo->setCurrentIndex(opcao);
                f.findChild<QRadioButton *>(QStringLiteral("RBtnPos%1").arg(posicao))->setChecked(true);
                (analitico ? f.RBtnAnalitico : f.RBtnSintetico)->setChecked(true);
                // The whole selection in the module's dataset, as the report prints it without
                // keys, and the totals over its rows.
                const SelecaoInteira inteira = selecaoInteira(f, analitico);
                ASSERT_TRUE(inteira.preparada);
                ASSERT_GT(inteira.quantidade, posicao == 0 ? 1000u : 0u);

                vx::teste::Pressiona(f.BtnPesquisar, vx::teste::Pressao::Clique);
                ASSERT_EQ(previa.documentos.size(), ++n);
                confereImpresso(previa.documentos.last(), inteira.linhas);
            }
    }
    // The payments on account of R00010 beneath both of its documents, the removed one out.
    const QStringList todos = previa.todos(0);
    EXPECT_EQ(todos.count(QStringLiteral("R00010")), 2);
    EXPECT_FALSE(todos.contains(QStringLiteral("R00101")));
    // By code, the codes of that due date in the index's order.
    QStringList bordas;
    for (const QString &t : previa.todos(8))
        if (!t.isEmpty() && codigos.contains(t))
            bordas << t;
    EXPECT_EQ(bordas, (QStringList{" X1", "X1", "X1 ", "X1", "X1\t", "x1", QString::fromUtf8("\u00C7"),
                                   QString::fromUtf8("\uFB00"), QString::fromUtf8("\U0001F600")}));
}

// Receivables alike in due date and in the option's column print in one stated order, in
// every variant of the report (option, position, analytic or synthetic): by code, then
// document date; by code, the two documents of one code as they were stored.  The rows
// are stored out of that order, and every option's column holds the same value in all of
// them, so only the order stated can tell them apart.
TEST_F(FormsRec, RecebiveisDeChavesIguaisNaMesmaOrdemEmTodasAsVariantes)
{
    struct Doc {
        const char *codigo;
        QDate dtDoc;
        const char *baixa, *vrConta;
    };
    const QDate d1(2024, 4, 1), d2(2024, 4, 2);
    // Stored in this order.
    const Doc docs[] = {{"010/1", d1, "Não", "10"}, {"007/2", d1, "Sim", "0"}, {"003/1", d1, "Não", "10"},
                        {"007/1", d2, "Não", "10"}, {"007/1", d1, "Sim", "0"},  {"012/1", d1, "Não", "0"}};
    for (const Doc &d : docs)
        insere("REC", {"CODIGO", "TIPO", "DTDOC", "CODVEND", "VEND", "PJ", "CODCLIENTE", "CLIENTE", "DTVENC", "VALOR",
                       "VRLIQ", "VRCONTA", "DTPGTO", "VRPGTO", "BAIXA", "DTCAD", "FLAG"},
               {d.codigo, "Boleto", d.dtDoc, 3, "ANA", "Sim", 7, "CLIENTE SETE", QDate(2024, 6, 1), "100", "100", d.vrConta,
                QDate(2024, 6, 1), "0", d.baixa, QDate(2024, 4, 1), 1});
    // Code and document date of each printed row, in the order stated.
    const QStringList porCodigo{"003/1 01/04/24", "007/1 01/04/24", "007/1 02/04/24", "007/2 01/04/24",
                                "010/1 01/04/24", "012/1 01/04/24"};
    const QStringList porDtDoc{"003/1 01/04/24", "007/1 01/04/24", "007/2 01/04/24", "010/1 01/04/24",
                               "012/1 01/04/24", "007/1 02/04/24"};
    const QStringList comoGuardados{"003/1 01/04/24", "007/1 02/04/24", "007/1 01/04/24", "007/2 01/04/24",
                                    "010/1 01/04/24", "012/1 01/04/24"};
    // The rows of each position: Todos, Em aberto, Pagos, Dado por Conta.
    const QStringList pagos{"007/1 01/04/24", "007/2 01/04/24"};
    const QStringList porConta{"003/1 01/04/24", "007/1 02/04/24", "010/1 01/04/24"};
    const auto daPosicao = [&](const QStringList &ordem, int posicao) {
        QStringList r;
        for (const QString &l : ordem) {
            const bool pago = pagos.contains(l);
            if (posicao == 0 || (posicao == 1 && !pago) || (posicao == 2 && pago) || (posicao == 3 && porConta.contains(l)))
                r << l;
        }
        return r;
    };
    teste::CapturaPrevia previa;
    TFRelRec f;
    f.show();
    int n = 0;
    for (int opcao = 0; opcao < 9; ++opcao)
        for (int posicao = 0; posicao < 4; ++posicao) {
            if (opcao == 8 && (posicao == 1 || posicao == 3))
                continue;   // by settlement date only "Todos" and "Pagos"
            for (bool analitico : {true, false}) {
                f.RGrpTipo->setCurrentIndex(opcao);
                SCOPED_TRACE(f.RGrpTipo->currentText().toStdString() + " posição " + std::to_string(posicao)
                             + (analitico ? " analítico" : " sintético"));
                f.MEdDtInicial->setText(QStringLiteral("01/06/24"));
                f.MEdDtFinal->setText(QStringLiteral("01/06/24"));
                f.findChild<QRadioButton *>(QStringLiteral("RBtnPos%1").arg(posicao))->setChecked(true);
                (analitico ? f.RBtnAnalitico : f.RBtnSintetico)->setChecked(true);
                vx::teste::Pressiona(f.BtnPesquisar, vx::teste::Pressao::Clique);
                ASSERT_EQ(previa.documentos.size(), ++n);
                const QStringList codigos = previa.textos(QStringLiteral("QRDBTxtCODIGO"), n - 1);
                const QStringList datas = previa.textos(QStringLiteral("QRDBTxtDTDOC"), n - 1);
                ASSERT_EQ(codigos.size(), datas.size());
                QStringList impressos;
                for (int i = 0; i < codigos.size(); ++i)
                    impressos << codigos[i] + QLatin1Char(' ') + datas[i];
                const QStringList &ordem = opcao == 0 ? comoGuardados : opcao == 2 ? porDtDoc : porCodigo;
                EXPECT_EQ(impressos, daPosicao(ordem, posicao));
            }
        }
    EXPECT_EQ(n, 68);
    EXPECT_TRUE(msgs.vazio());
}

// The report reads its receivables by ranges of due dates, never splitting a due date:
// receivables without a due date, more of one due date than a block holds, and a date range
// typed in the dialog print as the whole selection opened at once prints them (the same
// pages, rows, payments on account and totals).
TEST_F(FormsRec, RelatorioLidoPorVencimentosImprimeComoASelecaoInteira)
{
    executa("execute block as declare i integer = 0; declare c varchar(20); begin "
            "while (i < 1500) do begin "
            "c = 'V' || lpad(i, 5, '0'); "
            "insert into Rec (Codigo, Tipo, DtDoc, CodCliente, Cliente, DtVenc, Valor, VrLiq, VrConta, VrPgto, Baixa, Flag) "
            "values (:c, 'Boleto', date '2024-01-01', mod(:i, 7), 'CLIENTE ' || mod(:i, 7), "
            "iif(mod(:i, 31) = 4, null, iif(:i between 300 and 1000, date '2024-03-10', "
            "dateadd(mod(:i * 11, 200) day to date '2024-01-01'))), 100 + :i, 90 + :i, iif(mod(:i, 6) = 0, 25, 0), "
            "iif(mod(:i, 4) = 0, 100 + :i, 0), iif(mod(:i, 4) = 0, 'Sim', 'Não'), iif(mod(:i, 97) = 0, 3, 1)); "
            "if (mod(:i, 6) = 0) then insert into RecPC (CodDoc, Data, Valor, VrPC, FormaPgto, Flag) "
            "values (:c, date '2024-02-01', 25, 0, 'Dinheiro', 1); "
            "i = i + 1; end end");
    teste::CapturaPrevia previa;
    TFRelRec f;
    f.show();
    int n = 0;
    // No date range (the receivables without a due date included), then March to May.
    const QStringList de{QString(), QStringLiteral("01/03/24")}, ate{QString(), QStringLiteral("31/05/24")};
    for (int d = 0; d < 2; ++d)
        for (bool analitico : {true, false}) {
            SCOPED_TRACE(d * 2 + analitico);
            f.findChild<QRadioButton *>(QStringLiteral("RBtnPos0"))->setChecked(true);
            (analitico ? f.RBtnAnalitico : f.RBtnSintetico)->setChecked(true);
            f.MEdDtInicial->setText(de[d]);
            f.MEdDtFinal->setText(ate[d]);
            const SelecaoInteira inteira = selecaoInteira(f, analitico);
            ASSERT_TRUE(inteira.preparada);
            ASSERT_GT(inteira.quantidade, 700u);
            EXPECT_EQ(inteira.semVencimento > 0, d == 0);

            vx::teste::Pressiona(f.BtnPesquisar, vx::teste::Pressao::Clique);
            ASSERT_EQ(previa.documentos.size(), ++n);
            confereImpresso(previa.documentos.last(), inteira.linhas);
        }
}

// Due dates far apart (a century before, gaps of years, a crowded day, none) read by ranges
// of due dates print as the whole selection does, totals included, whatever part of the
// range the filter gives (none, only its start, only its end, both) and whatever position.
TEST_F(FormsRec, RelatorioComVencimentosEsparsosImprimeComoASelecaoInteira)
{
    executa("execute block as declare i integer = 0; declare c varchar(20); begin "
            "while (i < 1400) do begin "
            "c = 'E' || lpad(i, 5, '0'); "
            "insert into Rec (Codigo, Tipo, DtDoc, CodCliente, Cliente, DtVenc, Valor, VrLiq, VrConta, VrPgto, Baixa, Flag) "
            "values (:c, 'Boleto', date '2024-01-01', mod(:i, 5), 'CLIENTE ' || mod(:i, 5), "
            "iif(mod(:i, 53) = 7, null, iif(:i < 3, date '1905-06-30', iif(:i < 6, date '2001-02-28', "
            "iif(:i between 100 and 750, date '2024-07-15', iif(mod(:i, 101) = 5, dateadd(:i day to date '2090-01-01'), "
            "dateadd(mod(:i * 7, 400) day to date '2024-01-01')))))), 100 + :i, 90 + :i, iif(mod(:i, 5) = 0, 30, 0), "
            "iif(mod(:i, 3) = 0, 100 + :i, 0), iif(mod(:i, 3) = 0, 'Sim', 'Não'), iif(mod(:i, 89) = 0, 3, 1)); "
            "if (mod(:i, 5) = 0) then insert into RecPC (CodDoc, Data, Valor, VrPC, FormaPgto, Flag) "
            "values (:c, date '2024-02-01', 30, 0, 'Dinheiro', 1); "
            "i = i + 1; end end");
    teste::CapturaPrevia previa;
    TFRelRec f;
    f.show();
    struct Caso {
        const char *de, *ate;
        int posicao;
        bool semVencimento;   // the receivables without a due date are in the selection
    };
    // Two-digit years read in 1930-2029: 1905 only without a start, 2090 only without an end.
    const Caso casos[] = {{"", "", 0, true},         {"", "", 1, true},         {"", "", 2, true},
                          {"01/01/30", "", 0, false}, {"", "31/12/29", 0, false}, {"01/03/01", "31/12/29", 3, false},
                          {"15/07/24", "15/07/24", 0, false}};
    int n = 0;
    for (const Caso &c : casos)
        for (bool analitico : {true, false}) {
            SCOPED_TRACE(std::string(c.de) + " a " + c.ate + ", posição " + std::to_string(c.posicao) + (analitico ? ", analítico" : ", sintético"));
            f.findChild<QRadioButton *>(QStringLiteral("RBtnPos") + QString::number(c.posicao))->setChecked(true);
            (analitico ? f.RBtnAnalitico : f.RBtnSintetico)->setChecked(true);
            f.MEdDtInicial->setText(QString::fromLatin1(c.de));
            f.MEdDtFinal->setText(QString::fromLatin1(c.ate));
            const SelecaoInteira inteira = selecaoInteira(f, analitico);
            ASSERT_TRUE(inteira.preparada);
            ASSERT_GT(inteira.quantidade, 0u);
            EXPECT_EQ(inteira.semVencimento > 0, c.semVencimento);

            vx::teste::Pressiona(f.BtnPesquisar, vx::teste::Pressao::Clique);
            ASSERT_EQ(previa.documentos.size(), ++n);
            confereImpresso(previa.documentos.last(), inteira.linhas);
        }
}

// The report is one snapshot: receivables changed, removed and paid on account by another
// station after the dialog has read the selection's keys and totals (its bar full) print as
// they stood when the totals were added up, in both kinds; the next report shows the
// changes.  More receivables than a block, so that later blocks are read after the change.
TEST_F(FormsRec, RelatorioLeUmaSoFotografiaDasChavesAoUltimoBloco)
{
    executa("execute block as declare i integer = 0; begin while (i < 700) do begin "
            "insert into Rec (Codigo, Tipo, DtDoc, CodCliente, Cliente, DtVenc, Valor, VrLiq, VrConta, Baixa, Flag) "
            "values ('S' || lpad(:i, 4, '0'), 'Boleto', date '2024-04-01', 3, 'CLIENTE TRES', "
            "dateadd(:i day to date '2024-05-01'), 100 + :i, 100 + :i, 0, 'Não', 1); i = i + 1; end end");
    teste::CapturaPrevia previa;
    TFRelRec f;
    const auto muda = [this] {
        executa("update Rec set Valor = 7777, VrLiq = 7777 where Codigo in ('D1', 'S0650')");
        executa("update Rec set Flag = 3 where Codigo in ('S0003', 'S0690')");
        executa("update Rec set VrConta = 55 where Codigo = 'S0680'");
        insere("RECPC", {"CODDOC", "DATA", "VALOR", "VRPC", "FORMAPGTO", "FLAG"},
               {"S0680", QDate(2024, 5, 1), "55", "0", "Dinheiro", 1});
    };
    for (bool analitico : {true, false}) {
        SCOPED_TRACE(analitico);
        const auto pede = [&] {
            f.findChild<QRadioButton *>(QStringLiteral("RBtnPos0"))->setChecked(true);
            (analitico ? f.RBtnAnalitico : f.RBtnSintetico)->setChecked(true);
            f.BtnPesquisarClick();
        };
        pede();
        const QList<QStringList> antes = linhasImpressas(previa.documentos.last());
        ASSERT_FALSE(antes.isEmpty());
        ASSERT_TRUE(previa.todos(previa.documentos.size() - 1).contains(QStringLiteral("S0690")));

        // The other station writes when the keys have been read, before the first block.
        bool mudou = false;
        const QMetaObject::Connection c = QObject::connect(f.PBar, &QProgressBar::valueChanged, [&](int v) {
            if (!mudou && v > 0 && v == f.PBar->maximum()) {
                mudou = true;
                muda();
            }
        });
        pede();
        QObject::disconnect(c);
        ASSERT_TRUE(mudou);
        const QList<QStringList> durante = linhasImpressas(previa.documentos.last());
        ASSERT_EQ(durante.size(), antes.size());
        for (int p = 0; p < antes.size(); ++p)
            ASSERT_EQ(durante[p], antes[p]) << "página " << p + 1;

        pede();
        const QStringList depois = previa.todos(previa.documentos.size() - 1);
        EXPECT_FALSE(depois.contains(QStringLiteral("S0690")));
        EXPECT_TRUE(depois.contains(QStringLiteral("7.777,00")));

        // Back as it was for the other kind.
        executa("update Rec set Valor = 1000, VrLiq = 950 where Codigo = 'D1'");
        executa("update Rec set Valor = 750, VrLiq = 750 where Codigo = 'S0650'");
        executa("update Rec set Flag = 1 where Codigo in ('S0003', 'S0690')");
        executa("update Rec set VrConta = 0 where Codigo = 'S0680'");
        executa("delete from RecPC where CodDoc = 'S0680'");
    }
}

// Receivables and received cheques, every position, analytic and synthetic, through their
// dialogs with long real-world values: names as long as their columns, seven-digit codes
// and cheque numbers, amounts of 9.999.999,99 in every amount, December dates.  Nothing is
// cut, runs over another text or leaves the page.
TEST_F(FormsRec, RelatoriosComValoresLongosCabemNaPagina)
{
    namespace longo = teste::longo;
    executa("update EMPRESA set RAZAOSOC = ?", {longo::EmpresaLonga()});
    const QString q = longo::Quantia();
    for (const char *baixa : {"Não", "Sim"}) {
        const bool pago = QLatin1String(baixa) == QLatin1String("Sim");
        const QString codigo = pago ? QStringLiteral("1234567-01/12") : QStringLiteral("1234567-01/11");
        insere("REC", {"CODIGO", "CODVINC", "TIPO", "DTDOC", "CODVEND", "VEND", "PJ", "CODCLIENTE", "CLIENTE", "DTVENC",
                       "VALOR", "MULTA", "VRMULTA", "JRMES", "VRJURO", "VRCONTA", "DTPGTO", "VRJRPGTO", "VRPGTO", "BAIXA",
                       "DESCONT", "VRDESC", "VRLIQ", "FLAG"},
               {codigo, "1234567-01", "Duplicata", longo::DataDoTeste(1), 1234567, longo::TextoLongo(40, 9), "Sim", 1234567,
                longo::TextoLongo(50), longo::DataDoTeste(), q, "100", q, "100", q, pago ? QStringLiteral("0") : q,
                pago ? QVariant(longo::DataDoTeste(29)) : QVariant(), q, pago ? q : QStringLiteral("0"), baixa, "100", q, q, 1});
        if (!pago)
            insere("RECPC", {"CODDOC", "DATA", "VALOR", "VRPC", "FORMAPGTO", "FLAG"},
                   {codigo, longo::DataDoTeste(20), q, q, "Duplicata", 1});
        insere("RCH", {"CODVINC", "CODBANCO", "BANCO", "AGENCIA", "CONTA", "CHEQUE", "DATA", "VALOR", "CODVEND", "VEND",
                       "TITULAR", "TPJ", "CNPJ_CPF", "CODCLIENTE", "CLIENTE", "PJ", "DTCOMP1", "OBS", "DEVOL", "BAIXA", "REP",
                       "FLAG"},
               {"1234567-01", "001", longo::TextoLongo(50, 2), "1234-5", "123456789012345", pago ? "1234567" : "7654321",
                longo::DataDoTeste(), q, 1234567, longo::TextoLongo(40, 9), longo::TextoLongo(50, 4), "Sim", "11.222.333/0001-81",
                1234567, longo::TextoLongo(50), "Sim", longo::DataDoTeste(), longo::TextoLongo(50, 6), "Não", baixa, "Não", 1});
    }
    teste::CapturaPrevia previa;
    TFRelRec rec;
    TFRelRCh rch;
    // Each kind of each report, of every document whatever its position.
    QStringList casos;
    for (bool analitico : {true, false}) {
        rec.findChild<QRadioButton *>(QStringLiteral("RBtnPos0"))->setChecked(true);
        (analitico ? rec.RBtnAnalitico : rec.RBtnSintetico)->setChecked(true);
        rec.BtnPesquisarClick();
        casos << QStringLiteral("recebimentos, %1").arg(analitico ? "analítico" : "sintético");
        rch.findChild<QRadioButton *>(QStringLiteral("RBtnPos0"))->setChecked(true);
        (analitico ? rch.RBtnAnalitico : rch.RBtnSintetico)->setChecked(true);
        rch.BtnPesquisarClick();
        casos << QStringLiteral("cheques, %1").arg(analitico ? "analítico" : "sintético");
    }
    ASSERT_EQ(previa.documentos.size(), casos.size()) << msgs.textos().join(QLatin1Char('|')).toStdString();
    TFRRec2 margens;   // every one of these reports has the same margins
    for (int i = 0; i < casos.size(); ++i) {
        SCOPED_TRACE(casos[i].toStdString());
        EXPECT_TRUE(previa.todos(i).contains(QStringLiteral("9.999.999,99")));
        const QStringList problemas = teste::ConferePagina(margens).problemas(previa.documentos[i]);
        EXPECT_TRUE(problemas.isEmpty()) << problemas.join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(FormsRec, ChequeDigitadoUmApareceComoMilesimoERepassadoRecusaBaixa)
{
    insere("RCH", {"CODBANCO", "CONTA", "CHEQUE", "DATA", "VALOR", "BAIXA", "DEVOL", "REP", "FLAG"},
           {"001", "C1", "000.001", QDate(2024, 5, 1), "50", "Não", "Não", "Sim", 1});
    TFRChBaixa f;
    f.EdCodBanco->setText("1");
    f.MEdCheque->setText("1");
    f.EdConta->setText("c1");
    ASSERT_TRUE(teste::SaiDoCampo(f.EdCodBanco));
    ASSERT_TRUE(teste::SaiDoCampo(f.MEdCheque));
    EXPECT_EQ(f.EdCodBanco->text(), QStringLiteral("001"));
    EXPECT_EQ(f.MEdCheque->text(), QStringLiteral("000.001"));
    teste::SaiDoCampo(f.EdConta);   // Tab enters the clearing dates, which loads the cheque
    EXPECT_EQ(msgs.unica(), QStringLiteral("Cheque foi repassado.  Baixa negada."));
    EXPECT_TRUE(f.EdConta->text().isEmpty());   // reset
}

// Entering the second clearing date while the first is empty clears the second and hands
// the focus to the remark; with a first date the second is kept and saved.
TEST_F(FormsRec, SegundaDataDeCompensacaoSemAPrimeira)
{
    insere("RCH", {"CODBANCO", "BANCO", "CONTA", "CHEQUE", "DATA", "VALOR", "BAIXA", "DEVOL", "REP", "FLAG"},
           {"001", "BANCO UM", "C1", "000.001", QDate(2024, 5, 1), "50", "Não", "Não", "Não", 1});
    dialogos.espera<TFRChBaixa>([&](TFRChBaixa &f) {
        f.EdCodBanco->setText("1");
        f.MEdCheque->setText("1");
        f.EdConta->setText("c1");
        ASSERT_TRUE(teste::SaiDoCampo(f.EdCodBanco));
        ASSERT_TRUE(teste::SaiDoCampo(f.MEdCheque));
        // Tab from the account enters the clearing dates, which loads the cheque.
        ASSERT_TRUE(teste::SaiDoCampo(f.EdConta));
        ASSERT_TRUE(f.BtnGravar->isEnabled());
        f.MEdDtComp1->setFocus();
        f.MEdDtComp1->clear();
        f.MEdDtComp2->setText("16/05/24");
        f.MEdDtComp2->setFocus();
        EXPECT_TRUE(RemoveMascara(f.MEdDtComp2->text()).isEmpty());
        EXPECT_EQ(QApplication::focusWidget(), f.EdObs);
        // With a first date the second stays and is stored.
        f.MEdDtComp1->setFocus();
        f.MEdDtComp1->setText("15/05/24");
        f.MEdDtComp2->setFocus();
        EXPECT_EQ(QApplication::focusWidget(), f.MEdDtComp2);
        f.MEdDtComp2->setText("16/05/24");
        f.BtnGravar->click();
        f.reject();
    });
    TFRChBaixa f;
    ExecutaModal(f);
    EXPECT_EQ(valorNoBanco("select DtComp1 from RCh").toDate(), QDate(2024, 5, 15));
    EXPECT_EQ(valorNoBanco("select DtComp2 from RCh").toDate(), QDate(2024, 5, 16));
    EXPECT_EQ(valorNoBanco("select Baixa from RCh").toString(), QStringLiteral("Sim"));
}

TEST_F(FormsRec, BaixaIntegralReabertaAoDarPorConta)
{
    executa("update Rec set Baixa = 'Sim', DtPgto = ?, VrPgto = 950, VrJrPgto = 0 where Codigo = 'D1'", {QDate(2024, 5, 10)});
    // "Deseja alterar?" Yes; "Deseja mudar a baixa ... por conta ?" Yes.
    msgs.responde({BotaoMsg::Sim, BotaoMsg::Sim});
    dialogos.espera<TFRecBaixa>([&](TFRecBaixa &f) {
        f.EdCodigo->setText("D1");
        ASSERT_TRUE(teste::SaiDoCampo(f.EdCodigo));
        EXPECT_EQ(f.EdVrPgto->text(), QStringLiteral("950,00"));
        f.RBtnConta->click();
        EXPECT_TRUE(f.PnVrPC->isEnabled());
        f.MEdDtVrConta->setText("16/05/24");
        f.EdVrConta->setText("100,00");
        f.CBoxFormaPgto->setCurrentText("Dinheiro");
        f.BtnAcrescentar->setEnabled(true);
        f.BtnAcrescentar->click();
        f.reject();
    });
    TFRecBaixa f;
    ExecutaModal(f);
    EXPECT_EQ(valorNoBanco("select Baixa from Rec where Codigo = 'D1'").toString().trimmed(), QStringLiteral("Não"));
    EXPECT_TRUE(valorNoBanco("select VrPgto from Rec where Codigo = 'D1'").isNull());
    EXPECT_EQ(col("VRCONTA"), Fixo(100));
    EXPECT_EQ(msgs.textos().size(), 3);
}

TEST_F(FormsRec, EntradaNovaGravaEImprimeComOLayoutDoTipo)
{
    QTemporaryDir pasta;
    TPLPT prn;
    prn.definePastaPrevia(pasta.filePath("previa"));
    InstalaAmbienteLPT([&] {
        AmbienteLPT a;
        a.layouts = FModule->IBDSPRNLPT;
        a.empresa = QStringLiteral("Matriz");
        a.portaPadrao = pasta.filePath("saida.prn");
        a.impressora = &prn;
        a.arquivoIni = pasta.filePath("DatabaseName.INI");
        return a;
    });
    insere("TIPDOC", {"CODIGO", "TIPO", "FLAG"}, {1, "Promissória", 1});
    insere("CLIENTE", {"CODIGO", "NOME", "PJ", "FLAG"}, {7, "CLIENTE SETE", "Sim", 1});
    insere("PRNLPT", {"EMPRESA", "IMPRESSAO", "TABELA", "CAMPO", "TIPO", "LIN", "COL"}, {"Matriz", "PROMISSORIA", "REC", "CodRec", "T", 0, 0});
    insere("PRNLPT", {"EMPRESA", "IMPRESSAO", "TABELA", "CAMPO", "TIPO", "LIN", "COL"}, {"Matriz", "PROMISSORIA", "REC", "VrExt1", "T", 0, 10});
    msgs.responde({BotaoMsg::Sim, BotaoMsg::Sim});   // a new receivable; print it
    dialogos.espera<TFRecInc>([&](TFRecInc &f) {
        f.EdCodigo->setText("n-1");
        ASSERT_TRUE(teste::SaiDoCampo(f.EdCodigo));
        f.CBoxTipo->setCurrentIndex(f.CBoxTipo->findText("Promissória"));
        f.EdCodCliente->setText("7");
        ASSERT_TRUE(teste::SaiDoCampo(f.EdCodCliente));
        EXPECT_EQ(f.EdCliente->text(), QStringLiteral("CLIENTE SETE"));
        f.MEdDtVenc->setText("17/06/24");
        f.EdValor->setText("1000");
        f.EdDescont->setText("5");
        ASSERT_TRUE(teste::SaiDoCampo(f.EdValor));
        ASSERT_TRUE(teste::SaiDoCampo(f.EdDescont));
        EXPECT_EQ(f.EdVrLiq->text(), QStringLiteral("950,00"));
        f.BtnGravar->setEnabled(true);
        f.BtnGravar->click();
        EXPECT_TRUE(f.EdCodigo->text().isEmpty());
        f.reject();
    });
    TFRecInc f;
    ExecutaModal(f);
    InstalaAmbienteLPT({});
    EXPECT_EQ(msgs.textos(), (QStringList{"Deseja incluir novo Recebimento?", "Deseja imprimir Promissória ?"}));
    EXPECT_EQ(FixoDe(valorNoBanco("select VrLiq from Rec where Codigo = 'N-1'")), Fixo(950));
    EXPECT_EQ(valorNoBanco("select DtVenc from Rec where Codigo = 'N-1'").toDate(), QDate(2024, 6, 17));
    QFile saida(pasta.filePath("saida.prn"));
    ASSERT_TRUE(saida.open(QIODevice::ReadOnly));
    const QByteArray impresso = saida.readAll();
    EXPECT_TRUE(impresso.contains("N-1       Um Mil Reais")) << impresso.toHex(' ').constData() << " " << impresso.constData();
}

} // namespace
} // namespace vx::teste
