// Text printing of an issued document: the four blocks in order on the printer, the preview
// then one print, the per-document configuration frozen by the first print, and the
// entries of the configuration lists.

#include "test_df_comum.h"

#include "fiscal_issued/tfcfop.h"
#include "fiscal_issued/tfpadfprintconf.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include "reporting/texto/tplpt.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>

using namespace vx;
using namespace vx::teste;

namespace {

// Checks text printing of an issued document by sending the printer output to a file in a
// temporary folder and reading its bytes back. Before each test the fixture writes a small print
// layout for the four blocks and issues document 000001, so the tests start from a document ready
// to list. They then either list it through the standard path or freeze a layout of its own into
// PRNPADF, directly or through the form's pages. Once such rows exist the standard listing refuses
// the document until they are deleted. The CFOP test shares the fixture but prints nothing.
class DFImpressao : public DocFiscal {
protected:
    void SetUp() override
    {
        DocFiscal::SetUp();
        ASSERT_TRUE(pasta.isValid());
        DefineArquivoIniPrograma(pasta.filePath("DatabaseName.INI"));
        // The printer is a file path here, so what would reach the device can be read by
        // impresso(). The folder must already be valid, which the assertion above ensures.
        executa("update CONTROLE set PRNLPT = ?", {saida()});
        PRNLPT().Preview = false;
        PRNLPT().definePastaPrevia(pasta.filePath("previa"));
        // One layout row per printed field. Rec and PADFItem have rows for a single line, yet they
        // print once per duplicata or item. The eight rows, three of them for PADF1, are the
        // source of the PRNPADF counts checked further down.
        struct L {
            const char *bloco, *campo, *tipo;
            int lin, col, tam, prec;
        } const linhas[] = {
            {"PADF1", "<CAB>", "V", 0, 0, 5, 0},        {"PADF1", "CLIENTE", "T", 1, 0, 30, 0},
            {"PADF1", "CODIGO", "T", 1, 40, 6, 0},      {"Rec", "CODIGO", "T", 5, 0, 10, 0},
            {"Rec", "VRRESTCALC", "F", 5, 12, 8, 2},    {"PADFItem", "PROD", "T", 8, 0, 20, 0},
            {"PADF2", "VRDF", "F", 20, 0, 10, 2},       {"PADF2", "<RODAPE>", "V", 21, 0, 8, 0},
        };
        for (const L &l : linhas)
            insere("PRNLPT", {"EMPRESA", "IMPRESSAO", "TABELA", "CAMPO", "TIPO", "TAM", "PREC", "LIN", "COL"},
                   {"ALL", "PADF", l.bloco, l.campo, l.tipo, l.tam, l.prec, l.lin, l.col});
        // Issued after the layout is in place; an ASSERT is used because without document 000001
        // the tests would have nothing to print.
        df::DadosDFConf d = dadosForm();
        ASSERT_EQ(grava(d), Desfecho::Gravado);
    }
    void TearDown() override
    {
        // The preview flag and the program's INI path are set outside the fixture object, so they
        // are put back by hand, or a later test would inherit them along with a folder already
        // removed.
        PRNLPT().Preview = false;
        DefineArquivoIniPrograma(QString());
        DocFiscal::TearDown();
    }
    QString saida() const { return pasta.filePath("df.prn"); }
    // A file that cannot be opened reads as empty output, so a check that some text is absent
    // proves little unless another check finds text that is present.
    QByteArray impresso() const
    {
        QFile f(saida());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The marks found in the bytes, in the order they come.
    static QStringList ordem(const QByteArray &bytes, const QList<QByteArray> &marcas)
    {
        QStringList r;
        for (int pos = 0;;) {
            int melhor = -1;
            QByteArray qual;
            for (const QByteArray &m : marcas) {
                const int i = bytes.indexOf(m, pos);
                if (i >= 0 && (melhor < 0 || i < melhor)) {
                    melhor = i;
                    qual = m;
                }
            }
            if (melhor < 0)
                break;
            r << QString::fromLatin1(qual);
            pos = melhor + qual.size();
        }
        return r;
    }
    QTemporaryDir pasta;
};


TEST_F(DFImpressao, BlocosEmOrdemEDocumentoMarcadoImpresso)
{
    msgs.responde(BotaoMsg::Nao);
    ASSERT_TRUE(df::ListaDocumento("000001"));
    EXPECT_EQ(msgs.textos(), QStringList{"Visualiza Documento Fiscal?"});
    const QByteArray b = impresso();
    // The three duplicatas and two items show that the middle blocks repeat per row, while header
    // and footer marks come once.
    EXPECT_EQ(ordem(b, {"<CAB>", "CALCADOS DO CLIENTE", "000001/1", "33,34", "000001/2", "000001/3", "SAPATO P1",
                        "SAPATO P2", "100,00", "<RODAPE>"}),
              (QStringList{"<CAB>", "CALCADOS DO CLIENTE", "000001/1", "33,34", "000001/2", "000001/3", "SAPATO P1",
                           "SAPATO P2", "100,00", "<RODAPE>"}));
    EXPECT_EQ(coluna("select Print from PADF where Codigo = '000001'"), QStringList{"Sim"});
}

TEST_F(DFImpressao, PreviaEDepoisUmaImpressaoSemNovaPergunta)
{
    DialogosTeste dialogos;
    QString previa;
    // The handler must be registered before the listing, because the preview opens inside that
    // call. Rejecting the preview only closes it; the print still follows.
    dialogos.espera<TFPreviewLPT>([&](TFPreviewLPT &p) {
        previa = p.memo()->toPlainText();
        p.reject();
    });
    msgs.responde(BotaoMsg::Sim);
    ASSERT_TRUE(df::ListaDocumento("000001"));
    EXPECT_EQ(msgs.textos(), QStringList{"Visualiza Documento Fiscal?"});
    EXPECT_EQ(dialogos.vistos(), QStringList{"vx::TFPreviewLPT"});
    EXPECT_TRUE(previa.contains("<RODAPE>"));
    // One header in the output means the preview did not write to the printer file as well.
    EXPECT_EQ(impresso().count("<CAB>"), 1);
    EXPECT_FALSE(PRNLPT().Preview);
}

TEST_F(DFImpressao, ConfiguracaoCongeladaNaPrimeiraImpressao)
{
    ASSERT_TRUE(df::AbreDocumento("000001"));
    const df::ListasBloco cab = df::CarregaBloco("000001", "PADF1");
    ASSERT_EQ(cab.esquerda, (QStringList{"0000 - [<CAB>]", "0100 - Cliente", "0128 - Código"}));
    EXPECT_FALSE(cab.doDocumento);
    // The client's name replaced by a typed text with a quote (never part of a select), the
    // code left out; the other blocks print everything.
    const QString troca = QStringLiteral("0100 - Cliente --> 0000 - \"D'ÁVILA & CIA\"");
    msgs.responde(BotaoMsg::Nao);
    df::ImprimeComPrevia([&] {
        for (const QString &b : df::Blocos()) {
            const df::ListasBloco l = df::CarregaBloco("000001", b, true);
            if (b == "PADF1")
                df::CongelaBloco("000001", b, {"0128 - Código"}, {"0000 - [<CAB>]", troca});
            else
                df::CongelaBloco("000001", b, {}, l.direita);
            df::ImprimeBlocoConfigurado("000001", b);
        }
    });
    EXPECT_EQ(coluna("select Campo, OldCampo, Tipo, Tam, Lin, Col, Print from PRNPADF where Tabela = 'PADF1' order by Lin, Col"),
              (QStringList{"<CAB>||V|5|0|0|S", "D'ÁVILA & CIA|CLIENTE|V|30|1|0|S", "CODIGO||T|6|1|40|N"}));
    const QByteArray b = impresso();
    // The printer gets the text without accents, quote and all.
    EXPECT_TRUE(b.contains("D'AVILA & CIA")) << b.toStdString();
    EXPECT_FALSE(b.contains("CALCADOS DO CLIENTE"));
    // The trailing space keeps this from matching duplicata codes such as 000001/1, which are
    // still printed.
    EXPECT_FALSE(b.contains("000001 "));
    EXPECT_EQ(ordem(b, {"<CAB>", "000001/1", "33,34", "SAPATO P1", "<RODAPE>"}),
              (QStringList{"<CAB>", "000001/1", "33,34", "SAPATO P1", "<RODAPE>"}));

    // Frozen: the lists come from the document's rows, the replaced field shown with it.
    const df::ListasBloco depois = df::CarregaBloco("000001", "PADF1");
    EXPECT_TRUE(depois.doDocumento);
    EXPECT_EQ(depois.direita.value(1), "0100 - (Cliente) - [D'ÁVILA & CIA]");
    EXPECT_EQ(depois.esquerda, QStringList{"0128 - Código"});

    // The standard listing refuses it until its rows are deleted.
    msgs.limpa();
    EXPECT_FALSE(df::ListaDocumento("000001"));
    EXPECT_EQ(msgs.unica(), QString::fromUtf8(df::MsgReconfigurada));
    df::ExcluiConfiguracao("000001");
    msgs.limpa();
    msgs.responde(BotaoMsg::Nao);
    EXPECT_TRUE(df::ListaDocumento("000001"));
}

TEST_F(DFImpressao, EntradasDasListasIdaEVolta)
{
    ASSERT_TRUE(df::AbreDocumento("000001"));
    db::Conjunto *cab = FModuleSif->IBDSPADF;
    EXPECT_EQ(df::TextoEntrada(10, 45, "Cliente"), "0A2D - Cliente");
    EXPECT_EQ(df::TextoEntrada(255, 3, "[X]"), "FF03 - [X]");
    // Expected parse of one entry. Field names come back in upper case without brackets or braces,
    // quoted text is flagged as typed and keeps its case, and an empty entry gives -1 for line and
    // column.
    struct Caso {
        const char *texto;
        int lin, col;
        const char *campo;
        bool digitado;
    } const casos[] = {
        {"0A2D - Cliente", 10, 45, "CLIENTE", false},
        {"FF03 - [X]", 255, 3, "X", false},
        {"0102 - {NAOEXISTE}", 1, 2, "NAOEXISTE", false},
        {"0000 - \"texto livre\"", 0, 0, "texto livre", true},
        {"", -1, -1, "", false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        const df::Entrada e = df::LeEntrada(QString::fromUtf8(c.texto), cab);
        EXPECT_EQ(e.lin, c.lin);
        EXPECT_EQ(e.col, c.col);
        EXPECT_EQ(e.campo, QString::fromUtf8(c.campo));
        EXPECT_EQ(e.texto, c.digitado);
    }
    // The arrow splits an entry into the field replaced and its replacement.
    EXPECT_EQ(df::PartesEntrada("0100 - Cliente --> 0128 - Código"), std::make_pair(QString("0100 - Cliente"), QString("0128 - Código")));
}

TEST_F(DFImpressao, CadastroDeCFOP)
{
    TFCFOP f;
    f.show();
    ASSERT_TRUE(AtivaJanela(&f));
    f.MEdCodigo->setText("9.999");
    EXPECT_FALSE(teste::SaiDoCampo(f.MEdCodigo));
    EXPECT_EQ(msgs.unica(), "CFOP informado não existe");
    msgs.limpa();
    f.MEdCodigo->setText("5.101");
    ASSERT_TRUE(teste::SaiDoCampo(f.MEdCodigo));
    EXPECT_EQ(f.EdAliqPJ->text(), "17,00");
    // An emptied rate is refused as the real-number check refuses it; the focus stays.
    f.EdAliqPJ->setFocus();
    f.EdAliqPJ->clear();
    // Moving the focus away is what triggers the check of the emptied field.
    f.EdAliqPF->setFocus();
    EXPECT_EQ(msgs.unica(), "É preciso ser informado um real válido.");
    EXPECT_EQ(QApplication::focusWidget(), f.EdAliqPJ);
    msgs.limpa();
    // Typed with a point and one decimal, the rate is accepted and rewritten as 12,50. The rule is
    // called directly, so this step does not depend on the focus moving.
    f.EdAliqPJ->setText("12.5");
    ASSERT_TRUE(f.confereRegra(f.EdAliqPJ));
    EXPECT_EQ(f.EdAliqPJ->text(), "12,50");
    f.SBtnGravarClick();
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join("|").toStdString();
    EXPECT_EQ(coluna("select AliqPJ, Util from CFOP where Codigo = '5.101'"), QStringList{"12,50|Sim"});
}

TEST_F(DFImpressao, ListagemConfiguradaPeloFormulario)
{
    TFPADFPrintConf f;
    f.show();
    ASSERT_TRUE(AtivaJanela(&f));
    f.EdDocFiscal->setText("1");
    // Leaving the number panel pads 1 to 000001 and loads the pages, so it has to come before any
    // work on their lists.
    ASSERT_TRUE(f.PnlDocFiscalExit());
    EXPECT_EQ(f.EdDocFiscal->text(), "000001");
    TFPADFPrintConf::Pagina &cab = f.paginas[0];
    ASSERT_EQ(cab.origem->count(), 3);
    // Everything to the right, then the code back to the left.
    cab.pt->click();
    EXPECT_EQ(cab.destino->count(), 3);
    // Row 2 is the code, the last of the three header entries; sending it back leaves it out of
    // the print.
    cab.destino->setCurrentRow(2);
    cab.v1->click();
    EXPECT_EQ(cab.origem->count(), 1);
    // A move with nothing selected is refused.
    cab.origem->setCurrentItem(nullptr);
    cab.p1->click();
    EXPECT_EQ(msgs.unica(), "Tem que ser indicado o item a ser transferido");
    msgs.limpa();
    // The other blocks are moved over whole, so the header's code is the single field left out.
    for (int i = 1; i < f.paginas.size(); ++i)
        f.paginas[i].pt->click();
    msgs.responde(BotaoMsg::Nao);
    f.BtnListarClick();
    EXPECT_EQ(msgs.textos(), QStringList{"Visualiza Documento Fiscal?"});
    EXPECT_EQ(coluna("select Tabela, Campo, Print from PRNPADF where Tabela = 'PADF1' order by Lin, Col"),
              (QStringList{"PADF1|<CAB>|S", "PADF1|CLIENTE|S", "PADF1|CODIGO|N"}));
    // All eight layout rows are frozen, including the code that is not printed: 3 for PADF1, 2 for
    // Rec, 1 for PADFItem and 2 for PADF2.
    EXPECT_EQ(valorNoBanco("select count(*) from PRNPADF").toInt(), 8);
    EXPECT_TRUE(impresso().contains("CALCADOS DO CLIENTE"));

    // Read again, the pages come from the document's rows and cannot be changed.
    f.EdDocFiscal->setText("000001");
    ASSERT_TRUE(f.PnlDocFiscalExit());
    EXPECT_TRUE(f.paginas[0].doDocumento);
    EXPECT_FALSE(f.paginas[0].p1->isEnabled());
    EXPECT_TRUE(f.paginas[0].exc->isEnabled());
    EXPECT_TRUE(f.BtnExcluir->isEnabled());
    // Deleting the header page's choice frees that block only.
    msgs.limpa();
    msgs.responde(BotaoMsg::Sim);
    f.BtnExcClick(f.paginas[0]);
    EXPECT_EQ(msgs.unica(), "Número do Doc. Fiscal  : 000001\rImpressão : PADF\rGuia : Cabeçalho\r\rConfirma Exclusão ?");
    EXPECT_EQ(valorNoBanco("select count(*) from PRNPADF where Tabela = 'PADF1'").toInt(), 0);
    // Of the eight rows, the three of PADF1 are gone and the other blocks stay frozen.
    EXPECT_EQ(valorNoBanco("select count(*) from PRNPADF").toInt(), 5);
    EXPECT_FALSE(f.paginas[0].doDocumento);
}

} // namespace
