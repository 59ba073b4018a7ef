// The issued-document listing driven like a user: the number panel, the read-only pages, the
// listing refusals and the DANFE reprint, the NF-e cancellation with its justification box and
// the e-mail resend, against the stand-in transmitter.

#include "test_df_comum.h"
#include "transmissor_simulado.h"

#include "core/controle.h"
#include "core/menus/registro_formularios.h"
#include "core/modulos/tfmodule.h"
#include "fiscal_issued/registro_fiscal_emitido.h"
#include "fiscal_issued/tfpadfprint.h"
#include "reporting/texto/tplpt.h"
#include "support/dialogos_teste.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>

using namespace vx;
using namespace vx::teste;

namespace {

// Finds a child widget by its object name. A missing name is recorded with EXPECT because ASSERT
// cannot be used in a function that returns a value, so the failure is noted with the name and
// null is returned.
template <class T>
T *wPrt(QWidget &f, const char *nome)
{
    T *r = f.findChild<T *>(QLatin1String(nome));
    EXPECT_NE(r, nullptr) << nome;
    return r;
}

class ListagemPADF : public DocFiscal {
protected:
    void SetUp() override
    {
        DocFiscal::SetUp();
        ASSERT_TRUE(dir.isValid());
        for (const char *p : {"in", "out", "local"})
            QDir(dir.path()).mkdir(p);
        Controle::GravaNFeIn(dir.path() + "/in/");
        Controle::GravaNFeOut(dir.path() + "/out/");
    }
    // Turns NF-e use on or off. The table is changed directly, so the settings have to be re-read
    // before the code under test looks at them.
    void usaNFe(bool sim)
    {
        executa(QStringLiteral("update CONTROLE set NFE_USE = '%1'").arg(sim ? "Sim" : "Não"));
        relerControle();
    }
    // Inserts one document with one item and gives client 3 a known e-mail. The defaults make a
    // document that can be listed: operation 03 and already printed. An empty print stands for one
    // never listed. The item agrees with the header: 2 x 500 = 1000.
    void documento(const char *numero, const char *operacao = "03", const char *print = "Sim")
    {
        insere("PADF",
               {"CODIGO", "OPERACAO", "MODELO", "CFOP1", "CFOPDESCR", "DTEMISSAO", "DTSAIDA", "HSSAIDA", "FATURA", "CODCLIENTE",
                "CLIENTE", "CIDADE", "UF", "PJ", "VALOR", "VRDESCONT", "VRFRETE", "PESOBRUTO", "PESOLIQ", "FRETE", "TRTIPO",
                "TRUFVEIC", "SITUACAO", "REFMOTIVO", "OBS1", "OBS2", "CANC_JUST", "PRINT", "FLAG"},
               {numero, operacao, "01", "5.101", "VENDA", QDate(2024, 3, 1), QDate(2024, 3, 2), "10:30", 1, 3,
                "CALCADOS DO CLIENTE LTDA", "FORTALEZA", "CE", "Sim", "1000", "50", "10", "1.5", "1.25", 1, 2, "CE",
                "01", "07", "PRIMEIRA PARTE ", "SEGUNDA", "pedido em duplicidade", print, 1});
        insere("PADFITEM", {"CODDF", "CODPROD", "PROD", "CODCOR", "CODTIPO", "UNID", "QUANT", "VRBRUTO", "VRLIQ", "FLAG"},
               {numero, "P1", "SAPATO P1", "001", "001", "PR", "2", "500", "500", 1});
        executa("update CLIENTE set EMAIL = 'nfe@cliente.com.br' where Codigo = 3");
    }
    // A form in the mode, shown, with its exchange wired to the stand-in.
    std::unique_ptr<TFPADFPrint> form(int modo)
    {
        auto f = std::make_unique<TFPADFPrint>();
        // Mode and exchange are set before show(), because showing picks the visible button and
        // proposes the highest number in use. Documents must therefore be inserted before this is
        // called.
        f->Modo = modo;
        f->troca().pastaLocal = dir.path() + "/local";
        transmissor.liga(f->troca());
        f->show();
        return f;
    }
    // Types a number and runs the panel's exit check directly, with no need for real focus
    // changes. The result tells whether the number was accepted.
    static bool sai(TFPADFPrint &f, const QString &numero)
    {
        f.EdCodigo->setText(numero);
        return f.PnlDocFiscalExit();
    }
    QString coluna1(const char *sql) { return valorNoBanco(QString::fromUtf8(sql)).toString(); }
    // Builds a transmitter answer from its lines with the same encoder that is used for requests.
    QByteArray resposta(const QStringList &l) { return nfe::BytesSolicitacao(l); }
    // The input box step: checks the text it starts with, types the answer and presses OK.
    static DialogosTeste::Passo caixa(const QString &inicial, const QString &resposta, const QString &titulo = QString())
    {
        // Captured by value because the step runs later, when the box opens, after the arguments
        // of caixa are gone.
        return [=](QDialog &d) {
            auto *c = dynamic_cast<QInputDialog *>(&d);
            ASSERT_NE(c, nullptr);
            // An empty title means the title is not checked, so only the first box of a sequence
            // needs to name it.
            if (!titulo.isEmpty()) {
                EXPECT_EQ(c->windowTitle(), titulo);
            }
            EXPECT_EQ(c->textValue(), inicial);
            c->setTextValue(resposta);
            c->done(QDialog::Accepted);
        };
    }

    QTemporaryDir dir;
    TransmissorSimulado transmissor{dir.path() + "/in", dir.path() + "/out"};
};


TEST_F(ListagemPADF, LarguraDoNumeroPeloNumeroDeDigitos)
{
    QList<int> larguras;
    // Pairs of digit count and minimum edit width, so {6, 45} asks for at least 45 when numbers
    // have six digits.
    const QList<QPair<int, int>> casos{{1, 25}, {3, 25}, {4, 30}, {5, 40}, {6, 45}, {7, 50}, {8, 55}, {9, 60}, {10, 70}};
    for (const auto &c : casos) {
        executa(QStringLiteral("update CONTROLE set DFECODIGO = %1").arg(c.first));
        relerControle();
        // A new form for each digit count, built after the settings are re-read and never shown:
        // the width must already be right on construction.
        TFPADFPrint f;
        // At least the listed width, and the digits and the caption seen whole.
        const QFontMetrics fm(f.EdCodigo->font());
        EXPECT_GE(f.EdCodigo->width(), c.second) << c.first;
        EXPECT_GT(f.EdCodigo->width(), fm.horizontalAdvance(QString(c.first, '0'))) << c.first;
        EXPECT_GE(f.PnlDocFiscal->width() - f.EdCodigo->width(), 105) << c.first;
        auto *rotulo = f.PnlDocFiscal->findChild<QLabel *>("LblCodigo");
        EXPECT_GE(f.PnlDocFiscal->width() - f.EdCodigo->width(), rotulo->sizeHint().width()) << c.first;
        larguras << f.EdCodigo->width();
    }
    // More digits never make the edit narrower.
    for (int i = 1; i < larguras.size(); ++i)
        EXPECT_GE(larguras[i], larguras[i - 1]);
}

TEST_F(ListagemPADF, AoMostrarBotaoDoModoEMaiorNumeroEmUso)
{
    documento("000003");
    documento("000007");
    documento("000009");
    executa("update PADF set Flag = 3 where Codigo = '000009'");   // deleted: not proposed
    for (int modo : {0, 1, 2}) {
        SCOPED_TRACE(modo);
        auto f = form(modo);
        // Exactly one action button per mode: 0 lists, 1 cancels, 2 resends by e-mail.
        EXPECT_EQ(f->BtnListar->isVisible(), modo == 0);
        EXPECT_EQ(f->BtnCanc->isVisible(), modo == 1);
        EXPECT_EQ(f->Btn_eMail->isVisible(), modo == 2);
        EXPECT_EQ(f->EdCodigo->text(), "000007");
        // The number is only proposed, not looked up: document 7 would total 960,00 and be dated
        // 01/03/24, yet the pages still hold zeros and another date.
        EXPECT_EQ(wPrt<QLineEdit>(*f, "REdVrDF")->text(), "0,00");
        EXPECT_EQ(wPrt<QLineEdit>(*f, "IEdQtVol")->text(), "0");
        EXPECT_EQ(wPrt<QLineEdit>(*f, "REdPesoBruto")->text(), "0,000");
        EXPECT_EQ(wPrt<QLineEdit>(*f, "MEdDtEmissao")->text(), QDate(2024, 5, 17).toString("dd/MM/yy"));
        EXPECT_TRUE(wPrt<QLineEdit>(*f, "EdCliente")->isReadOnly());
    }
}

TEST_F(ListagemPADF, PainelDoNumero)
{
    documento("000007");
    documento("000012");   // no AIDF row for 12
    auto f = form(0);

    // mensagem has three meanings: a text is the exact message expected, an empty one means no
    // message at all, and null means exactly one message of any wording. ficou is what the edit
    // holds afterwards.
    struct Caso {
        const char *digitado;
        bool aceito;
        const char *mensagem;
        const char *ficou;
    } const casos[] = {
        {"7", true, "", "000007"},
        {"abc", false, nullptr, "abc"},
        {"0", false, "Tem que ser informado número do documento fiscal", "0"},
        {"8", false, "Documento fiscal não localizado", "000012"},    // reset: the highest in use again
        {"12", false, "Documento fiscal não informado no AIDF", "000012"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.digitado);
        msgs.limpa();
        EXPECT_EQ(sai(*f, c.digitado), c.aceito);
        if (c.mensagem && *c.mensagem)
            EXPECT_EQ(msgs.unica(), QString::fromUtf8(c.mensagem));
        else if (c.mensagem)
            EXPECT_TRUE(msgs.vazio());
        else
            EXPECT_EQ(msgs.mensagens().size(), 1);   // the integer check's own message
        EXPECT_EQ(f->EdCodigo->text(), QString::fromUtf8(c.ficou));
    }

    // Found: the pages show the document.
    ASSERT_TRUE(sai(*f, "7"));
    EXPECT_EQ(wPrt<QComboBox>(*f, "CBoxOperacao")->currentText(), "03 - Saída de mercadoria");
    EXPECT_EQ(wPrt<QComboBox>(*f, "CBoxRefMotivo")->currentText(), "07 - Devolução de vendas.");
    EXPECT_EQ(wPrt<QComboBox>(*f, "CBoxTrUFVeic")->currentText(), "CE");
    // The suffix of the radio button is the stored value: FATURA 1 checks RGrpFatura_1 and TRTIPO
    // 2 checks RGrpTrTipo_2.
    EXPECT_TRUE(wPrt<QRadioButton>(*f, "RGrpFatura_1")->isChecked());
    EXPECT_TRUE(wPrt<QRadioButton>(*f, "RGrpTrTipo_2")->isChecked());
    EXPECT_EQ(wPrt<QLineEdit>(*f, "MEdCFOP1")->text(), "5.101");
    EXPECT_EQ(wPrt<QLineEdit>(*f, "MEdDtSaida")->text(), "02/03/24");
    EXPECT_EQ(wPrt<QLineEdit>(*f, "REdVrDescont")->text(), "50,00");
    EXPECT_EQ(wPrt<QLineEdit>(*f, "REdVrDF")->text(), "960,00");   // 1000 - 50 + 10 freight: the data module's total
    EXPECT_EQ(wPrt<QLineEdit>(*f, "REdPesoLiq")->text(), "1,250");
    // OBS1 and OBS2 are joined with nothing between them; the space seen here is the one that ends
    // OBS1.
    EXPECT_EQ(wPrt<QPlainTextEdit>(*f, "MemoObs")->toPlainText(), "PRIMEIRA PARTE SEGUNDA");
    EXPECT_EQ(wPrt<QTableView>(*f, "DBGridItem")->model()->rowCount(), 1);
    // Reset after the next look-up that fails.
    sai(*f, "8");
    EXPECT_EQ(wPrt<QLineEdit>(*f, "REdVrDF")->text(), "0,00");
    EXPECT_EQ(wPrt<QTableView>(*f, "DBGridItem")->model()->rowCount(), 0);
}

TEST_F(ListagemPADF, ListarRecusas)
{
    documento("000001");
    documento("000002", "08");
    documento("000003", "03", "");
    // A plain document with the highest number, so a reset to 000004 can be told apart from the
    // numbers typed below.
    documento("000004");
    // A row in PRNPADF for the document is what marks its listing as reconfigured, whether it is
    // stored for one company or for ALL.
    insere("PRNPADF", {"CODDF", "EMPRESA", "IMPRESSAO", "CAMPO", "LIN", "COL"}, {"000001", "MATRIZ", "PADF1", "CLIENTE", 1, 1});
    insere("PRNPADF", {"CODDF", "EMPRESA", "IMPRESSAO", "CAMPO", "LIN", "COL"}, {"000002", "ALL", "PADF1", "CLIENTE", 1, 1});
    auto f = form(0);
    struct Caso {
        const char *numero;
        const char *inicio;
    } const casos[] = {
        {"1", "Atenção!!!\r\rEsse documento fiscal teve sua listagem reconfigurada"},
        {"2", "Atenção!!!\r\rEsse documento fiscal teve sua listagem reconfigurada"},   // whatever its operation
        {"3", "Documento fiscal ainda não foi listado no menu \"Pedido\""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.numero);
        f->EdCodigo->setText(c.numero);
        msgs.limpa();
        // Clicked without running the panel's exit check first, so the button itself has to deal
        // with the unpadded number.
        f->BtnListar->click();
        EXPECT_TRUE(msgs.unica().startsWith(QString::fromUtf8(c.inicio))) << msgs.unica().toStdString();
        EXPECT_EQ(f->EdCodigo->text(), "000004");   // reset
    }
    // With the reconfiguration rows gone, document 2 gets past that refusal and reaches the
    // operation check, which shows the order of the two.
    executa("delete from PRNPADF");
    f->EdCodigo->setText("2");
    msgs.limpa();
    f->BtnListar->click();
    EXPECT_EQ(msgs.unica(), "Documento fiscal só pode ser listado quando a natureza da operação for igual a \r"
                            "   01 - Ent. mercadoria -  DF emitido pelo contribuinte;\r   03 - Saída de mercadoria");
    EXPECT_TRUE(transmissor.recebidas.isEmpty());
}

TEST_F(ListagemPADF, DanfeDeDocumentoNuncaImpressoComNFe)
{
    usaNFe(true);
    documento("000003", "03", "");
    auto f = form(0);
    // The answer is queued before the click, since the request is sent and answered within it.
    transmissor.roteiro({resposta({"01000", "062015"})});
    f->EdCodigo->setText("3");
    msgs.limpa();
    f->BtnListar->click();
    ASSERT_EQ(transmissor.recebidas.size(), 1);
    EXPECT_TRUE(nfe::LinhasResposta(transmissor.recebidas[0]).contains("0500000003"));
    // Without NF-e an empty Print is a refusal; here the document is sent and then marked as
    // printed.
    EXPECT_EQ(coluna1("select Print from PADF where Codigo = '000003'"), "Sim");
    // A cancelled document is refused before anything is sent.
    executa("update PADF set Operacao = '08' where Codigo = '000003'");
    f->EdCodigo->setText("3");
    msgs.limpa();
    f->BtnListar->click();
    EXPECT_TRUE(msgs.unica().startsWith("Documento fiscal só pode ser listado"));
    EXPECT_EQ(transmissor.recebidas.size(), 1);
}

TEST_F(ListagemPADF, CancelamentoPedeJustificativaAteValida)
{
    usaNFe(true);
    documento("000005");
    auto f = form(1);
    const QString valida = "Cliente desistiu";   // 16 characters
    DialogosTeste d;
    // Seven boxes for three clicks: five for the first, one for the second and one for the third.
    // Each box must start with the text left by the one before, so a refused justification is
    // never lost.
    d.espera(caixa("pedido em duplicidade", QString(14, 'a'), "Cancelar NF-e"))   // starts from the stored one
        .espera(caixa(QString(14, 'a'), QString(256, 'b')))
        .espera(caixa(QString(256, 'b'), "   "))
        .espera(caixa("   ", "  " + valida + "  "))
        .espera(caixa("  " + valida + "  ", valida))   // Não to the confirmation: the box again, text kept
        .espera(caixa(valida, QString(15, 'c')))      // the second attempt starts from the stored one
        .fecha(QDialog::Rejected);                  // third: cancelled, nothing asked
    // Two answers for the two requests, used in order: the first refuses the cancellation, the
    // second accepts it.
    transmissor.roteiro({resposta({"01000", "0620114"})});
    transmissor.roteiro({resposta({"01000", "0620115"})});
    // Não answers the first confirmation and Sim the second, so only one request leaves in this
    // click.
    msgs.responde({BotaoMsg::Nao, BotaoMsg::Sim});
    f->EdCodigo->setText("5");
    f->BtnCanc->click();
    // The transmitter's refusal may add a message of its own after these five, hence a minimum
    // rather than an exact count.
    ASSERT_GE(msgs.textos().size(), 5);
    EXPECT_EQ(msgs.textos()[0],
              "A justificativa tem que ter no mínimo 15 caracteres.\rFoi digitado 14 caracteres.\r\rPor favor, refaça a justificativa!");
    EXPECT_EQ(msgs.textos()[1],
              "A justificativa só pode ter 255 caracteres.\rFoi digitado 256 caracteres.\r\rPor favor, refaça a justificativa!");
    EXPECT_EQ(msgs.textos()[2], "Tem que ser informado uma justificativa para o cancelamento");
    // The confirmation shows the text trimmed, although the box that reopens after Não keeps the
    // spaces as typed.
    EXPECT_EQ(msgs.textos()[3], "Justificativa informada para o cancelamento:\r\r\"" + valida + "\"\r\rConfirma cancelamento?");
    EXPECT_EQ(msgs.textos()[4], msgs.textos()[3]);
    // Refused by the transmitter: the justification kept, the document not cancelled.
    EXPECT_EQ(transmissor.recebidas.size(), 1);
    EXPECT_EQ(coluna1("select Operacao from PADF where Codigo = '000005'"), "03");
    // Saved even though the request was refused, which is why the next attempt's box starts with
    // it.
    EXPECT_EQ(coluna1("select Canc_Just from PADF where Codigo = '000005'"), valida);
    EXPECT_EQ(f->EdCodigo->text(), "000005");   // reset

    // Second attempt: 15 characters accepted and the transmitter accepts.
    msgs.limpa();
    msgs.responde(BotaoMsg::Sim);
    // No number is typed again: 000005 is the only document, so the reset has already put it back.
    f->BtnCanc->click();
    EXPECT_EQ(transmissor.recebidas.size(), 2);
    EXPECT_EQ(coluna1("select Operacao from PADF where Codigo = '000005'"), "08");
    EXPECT_EQ(coluna1("select Canc_Just from PADF where Codigo = '000005'"), QString(15, 'c'));

    // Cancelling the box ends the action without a request.
    msgs.limpa();
    f->BtnCanc->click();
    EXPECT_EQ(transmissor.recebidas.size(), 2);
    EXPECT_TRUE(msgs.vazio());
    // Every scripted box was opened, including the one rejected in this last click.
    EXPECT_EQ(d.pendentes(), 0);
}

TEST_F(ListagemPADF, ReenvioDeEmail)
{
    usaNFe(true);
    documento("000006");
    auto f = form(2);
    DialogosTeste d;
    // An empty address is not refused but shown as not informed in the confirmation. Não reopens
    // the box, still empty, and the second address is trimmed before it is confirmed, sent and
    // stored.
    d.espera(caixa("nfe@cliente.com.br", "", "Endereço de e-mail"))
        .espera(caixa("", " compras@cliente.com.br "));
    transmissor.roteiro({resposta({"01000", "062019"})});
    msgs.responde({BotaoMsg::Nao, BotaoMsg::Sim});
    f->EdCodigo->setText("6");
    f->Btn_eMail->click();
    ASSERT_EQ(msgs.textos().size(), 3);   // the two confirmations and the transmitter's answer
    // Only the two confirmations are compared; the wording of the transmitter's answer is left
    // open.
    EXPECT_EQ(msgs.textos().mid(0, 2), (QStringList{"e-mail: Não informado e-mail\r\rConfirma envio da NF-e por e-mail?",
                                                    "e-mail: compras@cliente.com.br\r\rConfirma envio da NF-e por e-mail?"}));
    ASSERT_EQ(transmissor.recebidas.size(), 1);
    EXPECT_TRUE(nfe::LinhasResposta(transmissor.recebidas[0]).contains("1190compras@cliente.com.br"));
    // The address used for the resend replaces the one in the client's record.
    EXPECT_EQ(coluna1("select Email from Cliente where Codigo = 3"), "compras@cliente.com.br");
}

TEST_F(ListagemPADF, MenuDaOModo)
{
    RegistraFormulariosFiscalEmitido();
    ASSERT_TRUE(FormRegistrado("TFPADFPrint"));
    // The accepted settings are bit flags, so the print mode is tested with & and other flags may
    // be set too.
    EXPECT_TRUE(AjustesAceitos("TFPADFPrint") & AceitaModoImpressao);
    for (int modo : {0, 1, 2}) {
        AjustesAbertura a;
        a.ModoImpressao = modo;
        // The factory returns a plain pointer and gets no parent here, so the test owns the dialog
        // and deletes it.
        std::unique_ptr<QDialog> d(FabricaDoForm("TFPADFPrint")(nullptr, a));
        auto *f = dynamic_cast<TFPADFPrint *>(d.get());
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->Modo, modo);
    }
    for (const char *c : {"TFRelPADF", "TFRelPADFCl", "TFRelPADFHist", "TFRelPADFProd"})
        EXPECT_TRUE(FormRegistrado(c)) << c;
}

TEST_F(ListagemPADF, RelistagemSemNFePelaImpressoraDeTexto)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    // The text printer and the INI path are shared by the whole program. Restoring them in a
    // destructor also covers a failed ASSERT, which leaves the test early. Declared after pasta,
    // it runs before the folder is removed.
    struct Restaura {
        ~Restaura()
        {
            PRNLPT().Preview = false;
            DefineArquivoIniPrograma(QString());
        }
    } restaura;
    DefineArquivoIniPrograma(pasta.filePath("DatabaseName.INI"));
    // The printer is pointed at a file, so what would go to the device can be read back.
    executa("update CONTROLE set PRNLPT = ?", {pasta.filePath("df.prn")});
    relerControle();
    PRNLPT().Preview = false;
    PRNLPT().definePastaPrevia(pasta.filePath("previa"));
    insere("PRNLPT", {"EMPRESA", "IMPRESSAO", "TABELA", "CAMPO", "TIPO", "TAM", "PREC", "LIN", "COL"},
           {"ALL", "PADF", "PADF1", "CLIENTE", "T", 30, 0, 1, 0});
    documento("000004");
    auto f = form(0);
    f->EdCodigo->setText("4");
    msgs.limpa();
    // Não to the preview question sends the document straight to the printer file.
    msgs.responde(BotaoMsg::Nao);
    f->BtnListar->click();
    EXPECT_EQ(msgs.textos(), QStringList{"Visualiza Documento Fiscal?"});
    QFile impresso(pasta.filePath("df.prn"));
    ASSERT_TRUE(impresso.open(QIODevice::ReadOnly));
    EXPECT_TRUE(impresso.readAll().contains("CALCADOS DO CLIENTE LTDA"));
    // With NF-e off, relisting uses the text printer alone and asks nothing of the transmitter.
    EXPECT_TRUE(transmissor.recebidas.isEmpty());
}

} // namespace
