// The issued-document reports on their page model: the documents selected by operation, date
// and place; the checking list's count and sums; a client's documents with their items; the
// history per client or city; the product history with one product at two prices; and one
// document total in every report.

#include "test_df_comum.h"

#include "core/db/tabela_memoria.h"
#include "core/modulos/tfmodulepa.h"
#include "core/modulos/tfmodulesif.h"
#include "fiscal_issued/rel_padf.h"
#include "fiscal_issued/rel_padf_dialogos.h"
#include "fiscal_issued/tfcfop.h"
#include "core/loc/formloc.h"
#include "support/captura_previa.h"
#include "support/confere_pagina.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

using namespace vx;
using namespace vx::teste;

namespace {

// Finds a child widget by object name and type. A miss is recorded with EXPECT_NE, because ASSERT
// macros need a void function, and the message prints the name that was not found.
template <class T>
T *wRel(QWidget &f, const char *nome)
{
    T *r = f.findChild<T *>(QLatin1String(nome));
    EXPECT_NE(r, nullptr) << nome;
    return r;
}

// Fixture with four documents. Three fall inside the period 1 to 17 May 2024: 000001 and 000003
// with operation 03, and 000002 with operation 08. The fourth, 000004, is dated 1 April, so it
// shows up when a filter ignores the dates. The reports read their rows from the datasets of the
// shared data modules, so each test runs a selection first and prepares the report afterwards.
class RelatoriosPADF : public DocFiscal {
protected:
    void SetUp() override
    {
        DocFiscal::SetUp();
        df::InstalaCalculados();
        // Client 3 is not inserted here: the tests count on it being there already, under a name
        // that falls in the range "CALCADOS".
        clienteEm(4, "BOTAS DO SERTAO", "SOBRAL");
        clienteEm(5, "ANTIGO CLIENTE", "CRATO");
        // number, operation, date, client, city, value, normal base, normal ICMS, aggregated ICMS, freight
        doc("000001", "03", QDate(2024, 5, 10), 3, "FORTALEZA", "1000", "1000", "170", "15", "20");
        doc("000002", "08", QDate(2024, 5, 11), 3, "FORTALEZA", "200", "200", "34", "0", "0");
        doc("000003", "03", QDate(2024, 5, 12), 4, "SOBRAL", "300", "300", "51", "0", "0");
        doc("000004", "03", QDate(2024, 4, 1), 5, "CRATO", "50", "50", "8.5", "0", "0");
        // 000001 carries P1 at two prices, and 000003 repeats P1 at the first of them, so the
        // product history has rows both to merge and to keep apart. 000002 gets no items, which
        // tests a document without lines.
        item("000001", "P1", "2", "100");
        item("000001", "P1", "3", "120", "002");
        item("000003", "P1", "1", "100");
        item("000004", "P2", "1", "50");
    }
    void TearDown() override
    {
        // These datasets belong to the shared modules and stay open after a selection, so they are
        // closed before the base class takes its own set-up down.
        FModuleSif->IBDSPADF->close();
        FModuleSif->IBDSPADFItem->close();
        FModulePA->IBDSCliente->close();
        DocFiscal::TearDown();
    }
    void clienteEm(int codigo, const char *nome, const char *cidade)
    {
        insere("CLIENTE", {"CODIGO", "NOME", "CIDADE", "UF", "PJ", "FONE", "FLAG"}, {codigo, nome, cidade, "CE", "Sim", "8533330000", 1});
    }
    // Inserts a document with no discount and with the same date for issue and exit. The client
    // name stored is "CLIENTE n", unlike the one in the client table, so a report's text tells
    // which of the two it printed.
    void doc(const char *numero, const char *op, const QDate &data, int cliente, const char *cidade, const char *valor,
             const char *base, const char *icms, const char *agreg, const char *frete)
    {
        insere("PADF",
               {"CODIGO", "OPERACAO", "MODELO", "CFOP1", "DTEMISSAO", "DTSAIDA", "CODCLIENTE", "CLIENTE", "CIDADE", "UF",
                "CNPJ_CPF", "CGF", "VALOR", "VRDESCONT", "NBASEICMS", "NVRICMS", "AVRICMS", "VRFRETE", "FLAG"},
               {numero, op, "01", "5.101", data, data, cliente, QStringLiteral("CLIENTE %1").arg(cliente), cidade, "CE",
                "12.345.678/0001-95", "06.123.456-7", valor, "0", base, icms, agreg, frete, 1});
    }
    // Uses one price for both the gross and the net value, so an item has no discount. The colour
    // defaults to 001; the second line of P1 in 000001 passes 002.
    void item(const char *numero, const char *prod, const char *qt, const char *vr, const char *cor = "001")
    {
        insere("PADFITEM", {"CODDF", "CODPROD", "PROD", "CODCOR", "CODTIPO", "UNID", "QUANT", "VRBRUTO", "VRLIQ", "FLAG"},
               {numero, prod, QStringLiteral("SAPATO ") + prod, cor, "001", "PR", qt, vr, vr, 1});
    }
    // Walks the whole dataset in its own order, so comparing the list checks the sorting as well
    // as the selection. It leaves the dataset at its end.
    static QStringList codigos(db::Conjunto *ds, const char *coluna)
    {
        QStringList r;
        for (ds->first(); !ds->eof(); ds->next())
            r << ds->campo(QLatin1String(coluna)).asString();
        return r;
    }
    // Expects a report already prepared, since it examines the finished pages. A failure prints
    // the report's name and one problem per line.
    static void paginaLimpa(rel::Relatorio &r)
    {
        ConferePagina confere(r);
        const QStringList p = confere.problemas(r.documento());
        EXPECT_TRUE(p.isEmpty()) << r.objectName().toStdString() << "\n" << p.join('\n').toStdString();
    }
    // Both ends matter: 1 May leaves out 000004, and 17 May is the day the dialogs offer as the
    // final date.
    const QDate inicio{2024, 5, 1}, fim{2024, 5, 17};
};


TEST_F(RelatoriosPADF, SelecaoPorOperacaoDataELugar)
{
    struct Caso {
        const char *nome, *operacao, *cfop, *cidade, *uf;
        // An empty list also means that the selection must return false and give the message.
        QStringList esperados;
    } const casos[] = {
        {"saidas do periodo", "03 - Saída de mercadoria", "", "", "", {"000001", "000003"}},
        {"so os cancelados", "08 - DF cancelados", "", "", "", {"000002"}},
        {"cidade", "03 - Saída de mercadoria", "", " SOBRAL ", "", {"000003"}},
        {"cfop e estado", "03 - Saída de mercadoria", "5.101", "", "CE", {"000001", "000003"}},
        {"nenhum", "01 - Ent. mercadoria - DF emitido pelo contribuinte", "", "", "", {}},
        {"cidade com apostrofo", "03 - Saída de mercadoria", "", "SANTA LUZIA D'OESTE", "", {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The operation is given here as the full text of the combo box; a bare code such as "03"
        // is accepted too, as the test of the document total does.
        relpadf::FiltroPADF f{inicio, fim, c.operacao, c.cfop, c.cidade, c.uf};
        // Cleared for each case, so that a message left by an earlier one cannot satisfy or spoil
        // the check below.
        msgs.limpa();
        // The city " SOBRAL " must match in spite of its spaces, and the one with an apostrophe
        // must end as an ordinary empty result, not as a broken query.
        EXPECT_EQ(relpadf::SelecionaPADF(f), !c.esperados.isEmpty());
        if (c.esperados.isEmpty())
            EXPECT_EQ(msgs.unica(), "Não foi encontrado registro com os dados solicitado.  Tente novamente.");
        else
            EXPECT_EQ(codigos(FModuleSif->IBDSPADF, "CODIGO"), c.esperados);
    }
}

TEST_F(RelatoriosPADF, ConferenciaContaESomaAsLinhas)
{
    TFRelPADF dlg;
    CapturaPrevia captura;
    DialogosTeste d;
    // The steps are registered before ExecutaModal because they run while the dialog is open. They
    // must end by pressing BtnAband, which lets the modal call return.
    d.espera<TFRelPADF>([&](TFRelPADF &f) {
        EXPECT_EQ(wRel<QComboBox>(f, "CBoxOperacao")->currentText(), "03 - Saída de mercadoria");
        EXPECT_EQ(wRel<QLineEdit>(f, "MEdDtFinal")->text(), "17/05/24");
        wRel<QLineEdit>(f, "MEdDtInicial")->setText("01/05/24");
        wRel<QPushButton>(f, "BtnRelatorio")->click();
        wRel<QComboBox>(f, "CBoxOperacao")->setCurrentIndex(2);   // cancelled, one block per document
        wRel<QRadioButton>(f, "RBtnSemItens")->setChecked(true);
        wRel<QPushButton>(f, "BtnRelatorio")->click();
        // The progress bar must be back at zero once the preview is done.
        EXPECT_EQ(wRel<QProgressBar>(f, "Gauge")->value(), 0);
        wRel<QPushButton>(f, "BtnAband")->click();
    });
    ExecutaModal(dlg);
    // Fatal on purpose: the checks below read the first preview by default and the second by index
    // 1.
    ASSERT_EQ(captura.documentos.size(), 2);
    EXPECT_EQ(captura.textos("QRDBTxtCODIGO"), (QStringList{"000001", "000003"}));
    // The total adds aggregated ICMS and freight to the value: 1000 + 15 + 20 = 1.035,00 for
    // 000001. 000003 has neither and stays at 300,00.
    EXPECT_EQ(captura.textos("QRDBTxtVrDF"), (QStringList{"1.035,00", "300,00"}));
    EXPECT_EQ(captura.textos("QRExprQtDoc"), QStringList{"Qt. Doc : 2"});
    // 1.035,00 + 300,00. The cancelled 000002 is of another operation and does not enter; the ICMS
    // below is likewise 170 + 51 = 221,00.
    EXPECT_EQ(captura.textos("QRExprVrDF"), QStringList{"1.335,00"});
    EXPECT_EQ(captura.textos("QRExprBaseICMS"), QStringList{"1.300,00"});
    EXPECT_EQ(captura.textos("QRExprVrICMS"), QStringList{"221,00"});
    EXPECT_EQ(captura.textos("QRExprIsentas"), QStringList{"0,00"});
    // The cancelled documents only.
    EXPECT_EQ(captura.textos("QRDBTxtCODIGO", 1), QStringList{"000002"});
    EXPECT_EQ(captura.textos("QRExprNatOper", 1), QStringList{"DF cancelados"});
}

TEST_F(RelatoriosPADF, DocumentosDoClienteComItens)
{
    // Leaves the client's documents in IBDSPADF, where both reports below find them; they take no
    // filter of their own.
    ASSERT_TRUE(relpadf::SelecionaPADFCliente(3, inicio, fim));
    EXPECT_EQ(codigos(FModuleSif->IBDSPADF, "CODIGO"), (QStringList{"000001", "000002"}));   // every operation
    TFRPADFCl2 r;
    ASSERT_TRUE(r.prepara());
    QStringList texto;
    for (const rel::Pagina &p : r.documento().paginas)
        texto << p.textos();
    EXPECT_TRUE(texto.contains("Saída de mercadoria"));
    EXPECT_TRUE(texto.contains("DF cancelados"));
    int linhas = 0;
    for (const rel::Pagina &p : r.documento().paginas)
        linhas += p.itensDe("QRDBTxtCODPROD").size();
    EXPECT_EQ(linhas, 2);   // the two lines of 000001; 000002 has none
    paginaLimpa(r);
    // Prepared from the same selection after the report with items has run through it, so the
    // first report must leave the dataset usable.
    TFRPADFCl semItens;
    ASSERT_TRUE(semItens.prepara());
    paginaLimpa(semItens);
    // Without a period every document of the client.
    ASSERT_TRUE(relpadf::SelecionaPADFCliente(5, QDate(), QDate()));
    EXPECT_EQ(codigos(FModuleSif->IBDSPADF, "CODIGO"), QStringList{"000004"});
}

TEST_F(RelatoriosPADF, HistoricoPorClienteEPorCidade)
{
    relpadf::FiltroHist f;
    f.inicio = inicio;
    f.fim = fim;
    ASSERT_TRUE(relpadf::SelecionaClientesHist(f));
    // Client 5 has a document, but none in the period.
    EXPECT_EQ(codigos(FModulePA->IBDSCliente, "CODIGO"), (QStringList{"4", "3"}));   // by name
    TFRPADFHist r;
    // The selection of clients does not hand the period on: the report needs it again to pick each
    // client's documents, and it must be set before prepara.
    r.Inicio = inicio;
    r.Fim = fim;
    ASSERT_TRUE(r.prepara());
    QStringList total, geral, docs;
    for (const rel::Pagina &p : r.documento().paginas) {
        for (const auto &i : p.itensDe("QRExprClVrDF"))
            total << i.texto;
        for (const auto &i : p.itensDe("QRExprGeralVrDF"))
            geral << i.texto;
        for (const auto &i : p.itensDe("QRDBTxtDFCODIGO"))
            docs << i.texto;
    }
    EXPECT_EQ(docs, (QStringList{"000003", "000002", "000001"}));   // newest first within each client
    // Client 4 has 300,00; client 3 has 1.035,00 + 200,00 = 1.235,00. The history covers every
    // operation, so the cancelled 000002 counts here, unlike in the checking list.
    EXPECT_EQ(total, (QStringList{"300,00", "1.235,00"}));
    EXPECT_EQ(geral, QStringList{"1.535,00"});
    paginaLimpa(r);

    f.porCidade = true;
    // With both bounds equal to "SOB", SOBRAL is still found: the final bound takes in the names
    // that begin with it.
    f.inicial = f.final = "SOB";
    ASSERT_TRUE(relpadf::SelecionaClientesHist(f));
    EXPECT_EQ(codigos(FModulePA->IBDSCliente, "CODIGO"), QStringList{"4"});
    // No client of that range is in SP, so the selection must return false and say so.
    f.uf = "SP";
    msgs.limpa();
    EXPECT_FALSE(relpadf::SelecionaClientesHist(f));
    EXPECT_FALSE(msgs.vazio());
}

TEST_F(RelatoriosPADF, ProdutoEmDoisPrecosDuasLinhas)
{
    // Created without a parent, so the unique_ptr owns the table. The reports get a bare pointer
    // to it; they are declared later and so are destroyed before it.
    std::unique_ptr<db::TabelaMemoria> t(relpadf::CriaTabelaProd(nullptr));
    relpadf::FiltroProd f;
    f.inicio = inicio;
    f.fim = fim;
    ASSERT_TRUE(relpadf::PreencheProd(*t, f));
    QStringList linhas;
    for (t->first(); !t->eof(); t->next())
        linhas << t->campo("CodProd").asString() + " " + t->campo("Quant").asFixo().paraTexto(2) + " x " +
                      t->campo("VrLiq").asFixo().paraTexto(2) + " = " + t->campo("VrTotal").asFixo().paraTexto(2);
    // Lines are joined by product and price across documents: at 100,00 there are 2 from 000001
    // and 1 from 000003, giving 3; at 120,00 there are the 3 of 000001. P2 is missing because its
    // document is from April.
    EXPECT_EQ(linhas, (QStringList{"P1 3,00 x 100,00 = 300,00", "P1 3,00 x 120,00 = 360,00"}));
    TFRPADFProd r(nullptr, t.get());
    ASSERT_TRUE(r.prepara());
    EXPECT_TRUE(r.documento().paginas[0].textos().contains("Total Geral : 660,00"));
    paginaLimpa(r);

    // Analytic: one line per document too, with the document's own total.
    f.analitico = true;
    ASSERT_TRUE(relpadf::PreencheProd(*t, f));
    // The table still held the two synthetic rows, so a count of 3 also shows that filling it
    // again replaces its contents.
    EXPECT_EQ(t->recordCount(), 3);
    TFRPADFProd2 r2(nullptr, t.get());
    ASSERT_TRUE(r2.prepara());
    QStringList vr;
    for (const rel::Pagina &p : r2.documento().paginas)
        for (const auto &i : p.itensDe("QRDBTxtVrDF"))
            vr << i.texto;
    // The rows go by price and then by document: 000001 and 000003 at 100,00, then 000001 at
    // 120,00. The total of 000001 therefore appears twice and must not be added up over the rows.
    EXPECT_EQ(vr, (QStringList{"1.035,00", "300,00", "1.035,00"}));
    paginaLimpa(r2);
}

TEST_F(RelatoriosPADF, UmTotalDoDocumentoEmTodosOsRelatorios)
{
    // A document of a SUFRAMA client with aggregated ICMS: the total is the data module's,
    // the one its form shows, in every report.
    executa("update PADF set SUFRAMA = '123456789', IVRIPI = '5' where Codigo = '000001'");
    ASSERT_TRUE(df::AbreDocumento("000001"));
    // Taken as formatted text, so the comparisons below cover the printed form as well as the
    // amount.
    const QString doForm = FModuleSif->IBDSPADF->campo("VrDF").asFixo().formata("###,###,##0.00");
    // The 1040 is 1000 + 15 aggregated ICMS + 20 freight + 5 IPI, and the deductions add up to
    // 262,50.
    EXPECT_EQ(doForm, "777,50");   // 1040 less the SUFRAMA deductions of ICMS 170, PIS 16,50 and COFINS 76
    EXPECT_EQ(relpadf::TotalDocumento("000001").formata("###,###,##0.00"), doForm);

    // Operation 03 in FORTALEZA leaves 000001 alone, so the first row of the report is the one to
    // compare.
    relpadf::FiltroPADF f{inicio, fim, "03", "", "FORTALEZA", ""};
    ASSERT_TRUE(relpadf::SelecionaPADF(f));
    TFRPADF conf;
    // The sums are worked out from the documents just selected and must be given to the report
    // before it is prepared.
    conf.Somas = relpadf::SomaDocumentos();
    ASSERT_TRUE(conf.prepara());
    EXPECT_EQ(conf.documento().paginas[0].itensDe("QRDBTxtVrDF").value(0).texto, doForm);
    paginaLimpa(conf);

    relpadf::FiltroHist h;
    h.inicio = inicio;
    h.fim = fim;
    h.inicial = h.final = "CALCADOS";
    ASSERT_TRUE(relpadf::SelecionaClientesHist(h));
    TFRPADFHist hist;
    hist.Inicio = inicio;
    hist.Fim = fim;
    ASSERT_TRUE(hist.prepara());
    EXPECT_TRUE(hist.documento().paginas[0].textos().contains(doForm));

    std::unique_ptr<db::TabelaMemoria> t(relpadf::CriaTabelaProd(nullptr));
    relpadf::FiltroProd p;
    p.inicio = inicio;
    p.fim = fim;
    p.analitico = true;
    ASSERT_TRUE(relpadf::PreencheProd(*t, p));
    t->first();
    EXPECT_EQ(t->campo("VrDF").asFixo().formata("###,###,##0.00"), doForm);
}

TEST_F(RelatoriosPADF, DialogosDeHistoricoReiniciam)
{
    TFRelPADFProd dlg;
    CapturaPrevia captura;
    DialogosTeste d;
    d.espera<TFRelPADFProd>([&](TFRelPADFProd &f) {
        EXPECT_TRUE(wRel<QRadioButton>(f, "RBtnSintetico")->isChecked());
        EXPECT_FALSE(f.CBoxUF->isVisibleTo(&f));
        // A real click, so that the form's own handler changes the title and shows the state box.
        f.RBtnOpcao1->click();
        EXPECT_EQ(f.GrpBoxTipo->title(), "Cidade - UF");
        EXPECT_TRUE(f.CBoxUF->isVisibleTo(&f));
        EXPECT_EQ(f.EdInicial->width(), 204);
        f.MEdDtInicial->setText("01/05/24");
        f.EdInicial->setText("FORTALEZA");
        f.EdFinal->setText("FORTALEZA");
        wRel<QRadioButton>(f, "RBtnAnalitico")->setChecked(true);
        f.BtnPesquisar->click();
        EXPECT_TRUE(f.RBtnOpcao0->isChecked());   // reset after the preview
        EXPECT_TRUE(wRel<QRadioButton>(f, "RBtnSintetico")->isChecked());
        EXPECT_EQ(f.GrpBoxTipo->title(), "Produto");
        f.BtnAband->click();
    });
    ExecutaModal(dlg);
    ASSERT_EQ(captura.documentos.size(), 1);
    // 000001 comes twice, once for each price of P1. 000003 is from SOBRAL, and 000002, though
    // from FORTALEZA, has no items to list.
    EXPECT_EQ(captura.textos("QRDBTxtCodigo"), (QStringList{"000001", "000001"}));
}

TEST_F(RelatoriosPADF, FiltrosDosDialogos)
{
    CapturaPrevia captura;
    DialogosTeste d;
    // A CFOP in use is taken; an unknown one opens the list, and giving it up refuses the exit.
    TFRelPADF a;
    a.show();
    auto *cfop = wRel<QLineEdit>(a, "MEdCFOP");
    cfop->setText("5.101");
    EXPECT_TRUE(a.MEdCFOPExit());
    EXPECT_EQ(cfop->text(), "5.101");
    // Must be registered before the exit handler is called, since that call opens the list.
    d.espera<TFCFOPLoc>([](TFCFOPLoc &l) { l.done(FormLoc::Abandonado); });
    cfop->setText("5.999");
    EXPECT_FALSE(a.MEdCFOPExit());
    // A date later than today is refused before anything is selected.
    cfop->clear();
    wRel<QLineEdit>(a, "MEdDtFinal")->setText("18/05/24");
    msgs.limpa();
    a.BtnRelatorioClick();
    EXPECT_FALSE(msgs.vazio());
    EXPECT_TRUE(captura.documentos.isEmpty());

    // One client's documents with their items, the client found by its code.
    TFRelPADFCl b;
    d.espera<TFRelPADFCl>([&](TFRelPADFCl &f) {
        wRel<QLineEdit>(f, "EdCodCliente")->setText("3");
        wRel<QLineEdit>(f, "MEdDtInicial")->setText("01/05/24");
        wRel<QRadioButton>(f, "RBtnComItens")->setChecked(true);
        wRel<QPushButton>(f, "BtnRelatorio")->click();
        EXPECT_EQ(wRel<QLineEdit>(f, "EdCodCliente")->text(), "");   // reset after the preview
        EXPECT_TRUE(wRel<QRadioButton>(f, "RBtnSemItens")->isChecked());
        wRel<QPushButton>(f, "BtnAband")->click();
    });
    ExecutaModal(b);
    // Also confirms that the refused dialog above added no preview.
    ASSERT_EQ(captura.documentos.size(), 1);
    EXPECT_EQ(captura.textos("QRDBTxtCODIGO"), (QStringList{"000001", "000002"}));
    // The name printed is the one stored in the document, not the one in the client table.
    EXPECT_EQ(captura.textos("QRDBTxtCLIENTE"), (QStringList{"CLIENTE 3", "CLIENTE 3"}));
    EXPECT_EQ(captura.textos("QRDBTxtCODPROD").size(), 2);
}

} // namespace
