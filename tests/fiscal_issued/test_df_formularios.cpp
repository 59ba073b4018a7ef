// The document form reached from a finished confirmation, and the forms and service the
// registration hands to the program.

#include "test_df_comum.h"

#include "core/menus/registro_formularios.h"
#include "fiscal_issued/registro_fiscal_emitido.h"
#include "fiscal_issued/servicos_df.h"
#include "fiscal_issued/tfaidf.h"
#include "fiscal_issued/tfcfop.h"
#include "fiscal_issued/tfpadfconf.h"
#include "confirmation/conf_parcial.h"
#include "confirmation/servicos_confirmacao.h"
#include "support/dialogos_teste.h"
#include "parties/loc/tfcidadeloc.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <utility>

using namespace vx;
using namespace vx::teste;

namespace {

QLineEdit *campo(QWidget &f, const char *nome)
{
    QLineEdit *e = f.findChild<QLineEdit *>(QString::fromLatin1(nome));
    EXPECT_NE(e, nullptr) << nome;
    return e;
}

class DFFormularios : public DocFiscal {};


TEST_F(DFFormularios, DocumentoFeitoPeloFormularioDaConfirmacao)
{
    DialogosTeste dialogos;
    dialogos.espera<TFPADFConf>([](TFPADFConf &f) {
        EXPECT_EQ(f.EdCodigo->text(), "000001");
        EXPECT_EQ(campo(f, "IEdQtParc")->text(), "3");
        campo(f, "MEdCFOP1")->setText("5.101");
        campo(f, "EdTransp")->setText("O MESMO");
        campo(f, "IEdQtVol")->setText("2");
        campo(f, "EdEspecie")->setText("CAIXA");
        f.BtnGravar->click();
    });
    msgs.responde({BotaoMsg::Sim, BotaoMsg::Nao});
    EXPECT_TRUE(df::OfereceDFConf("02", "1520"));
    EXPECT_EQ(msgs.textos(), (QStringList{"Deseja tirar nota fiscal agora?", "Lista Documento Fiscal ?"}));
    EXPECT_EQ(coluna("select CodDF from PAPedC where Codigo = '02'"), QStringList{"000001"});
    EXPECT_EQ(coluna("select DtEmissao, Operacao, CFOPDescr, Transp, QtVol from PADF"),
              QStringList{"2024-05-17|03|Saída de mercadoria|O MESMO|2"});
    EXPECT_EQ(coluna("select Valor from Rec where CodVinc = '000001' order by Codigo"),
              (QStringList{"33,34", "33,33", "33,33"}));
}

// Amounts typed key by key into the confirmation's document, thousands grouped, as long as
// the user writes them: every key is taken and the document stores what was typed (they
// were held to 15 characters, a freight of "1.234.567.890,12" cut to "1.234.567.890,1").
TEST_F(DFFormularios, ValoresDaConfirmacaoComOTamanhoDaColuna)
{
    DialogosTeste dialogos;
    dialogos.espera<TFPADFConf>([](TFPADFConf &f) {
        campo(f, "MEdCFOP1")->setText("5.101");
        campo(f, "EdTransp")->setText("O MESMO");
        campo(f, "IEdQtVol")->setText("2");
        campo(f, "EdEspecie")->setText("CAIXA");
        for (const auto &[nome, texto] : {std::pair{"REdVrFrete", "1.234.567.890,12"}, std::pair{"REdVrSeguro", "12.345.678.901,23"},
                                          std::pair{"REdVrOutras", "3.456.789.012,34"}}) {
            QLineEdit *e = campo(f, nome);
            e->setFocus(Qt::TabFocusReason);
            e->selectAll();
            QTest::keyClick(e, Qt::Key_Delete);
            QTest::keyClicks(e, QString::fromLatin1(texto));
            EXPECT_EQ(e->text(), QString::fromLatin1(texto)) << nome << ": every key taken";
        }
        f.BtnGravar->click();
    });
    msgs.responde({BotaoMsg::Sim, BotaoMsg::Nao});
    EXPECT_TRUE(df::OfereceDFConf("02", "1520")) << msgs.textos().join(" | ").toStdString();
    EXPECT_EQ(coluna("select VrFrete, VrSeguro, VrOutras from PADF"),
              QStringList{"1234567890,12|12345678901,23|3456789012,34"});
}

// The confirmation's "Qt. Volume", "Peso" and "Unid." open the document's transport page
// filled: the volumes, the gross weight in kilograms (a weight in grams or tonnes converted)
// and, when the unit names no unit of weight, the volumes' kind; what the user then types is
// only what the confirmation did not give, and the document stores what the page showed.
TEST_F(DFFormularios, VolumesDaConfirmacaoVaoParaOTransporte)
{
    const struct {
        const char *caso;
        QVariant qtVol, pesoVol;
        const char *unidVol;
        const char *qtVolTela, *pesoTela, *especieTela;
        const char *gravado;   // QtVol|Especie|PesoBruto
    } casos[] = {
        {"a kind of volume", 3, "12.5", "CX", "3", "12,500", "CX", "3|CX|12,50"},
        {"kilograms", 2, "7.25", "KG", "2", "7,250", "", "2|CAIXA|7,25"},
        {"grams", 1, "1500", "GR", "1", "1,500", "", "1|CAIXA|1,50"},
        {"nothing typed on the confirmation", QVariant(), QVariant(), "", "0", "0,000", "", "5|CAIXA|4,25"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        executa("delete from PADFItem");
        executa("delete from Rec");
        executa("delete from PADF");
        executa("update PAPEDC set CodDF = null, QtVol = ?, PesoVol = ?, UnidVol = ? where Codigo = '02'",
                {c.qtVol, c.pesoVol, QString::fromLatin1(c.unidVol)});
        msgs.limpa();
        QStringList tela;
        DialogosTeste dialogos;
        dialogos.espera<TFPADFConf>([&](TFPADFConf &f) {
            tela << campo(f, "IEdQtVol")->text() << campo(f, "REdPesoBruto")->text() << campo(f, "EdEspecie")->text();
            campo(f, "MEdCFOP1")->setText("5.101");
            campo(f, "EdTransp")->setText("O MESMO");
            if (campo(f, "EdEspecie")->text().isEmpty())
                campo(f, "EdEspecie")->setText("CAIXA");
            if (campo(f, "IEdQtVol")->text() == "0") {
                campo(f, "IEdQtVol")->setText("5");
                campo(f, "REdPesoBruto")->setText("4,250");
            }
            f.BtnGravar->click();
        });
        msgs.responde({BotaoMsg::Sim, BotaoMsg::Nao});
        EXPECT_TRUE(df::OfereceDFConf("02", "1520"));
        EXPECT_EQ(tela, (QStringList{c.qtVolTela, c.pesoTela, QString::fromLatin1(c.especieTela)}));
        EXPECT_EQ(msgs.textos(), (QStringList{"Deseja tirar nota fiscal agora?", "Lista Documento Fiscal ?"}));
        EXPECT_EQ(coluna("select QtVol, Especie, PesoBruto from PADF"), QStringList{c.gravado});
    }
}

// The partial confirmation on the screen gets its fiscal document meanwhile (saved at another
// station): "&Listar" then prints it without offering the document or a payment again (both
// would only be refused), and leaving the form asks for no payment: the document settles it.
TEST_F(DFFormularios, ConfirmacaoComDocumentoNaoOfereceDeNovo)
{
    RegistraFormulariosFiscalEmitido();
    QStringList impressas;
    servicos::RegistraListaConf([&](const QString &ped, const QString &conf) { impressas << ped + "-" + conf; });
    for (const bool listar : {true, false}) {
        SCOPED_TRACE(listar ? "Listar" : "Abandonar");
        executa("update PAPEDC set CodDF = null where Codigo = '02' and CodPed = '1520'");
        msgs.limpa();
        impressas.clear();
        TFPAConfP f;
        f.ComGrade = false;
        bool aberto = true;
        DialogosTeste dialogos;
        dialogos.espera([&](QDialog &) {
            DigitaNoCampo(campo(f, "EdCodPedido"), "1520");
            ASSERT_TRUE(SaiDoCampo(campo(f, "EdCodPedido")));
            DigitaNoCampo(campo(f, "EdCodConf"), "02");
            ASSERT_TRUE(SaiDoCampo(campo(f, "EdCodConf")));
            ASSERT_TRUE(f.findChild<QPushButton *>("BtnListar")->isEnabled());
            executa("update PAPEDC set CodDF = '000001' where Codigo = '02' and CodPed = '1520'");
            QTest::mouseClick(f.findChild<QPushButton *>(listar ? "BtnListar" : "BtnAbandonar"), Qt::LeftButton);
            aberto = f.isVisible();
            if (aberto)
                f.done(0);
        });
        ExecutaModal(f);
        EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(" | ").toStdString();
        EXPECT_EQ(impressas, listar ? QStringList{"1520-02"} : QStringList{});
        EXPECT_EQ(aberto, listar);   // left, the form closes at once
        EXPECT_EQ(conta("Rec"), 0);
    }
}

TEST_F(DFFormularios, NumeroUsadoDeixaOFormularioAbertoComNovoNumero)
{
    DialogosTeste dialogos;
    dialogos.espera<TFPADFConf>([this](TFPADFConf &f) {
        // Another station takes the number while the form is open.
        insere("PADF", {"CODIGO", "UTIL", "FLAG"}, {"000001", "Sim", 1});
        campo(f, "MEdCFOP1")->setText("5.101");
        campo(f, "EdTransp")->setText("O MESMO");
        campo(f, "IEdQtVol")->setText("2");
        campo(f, "EdEspecie")->setText("CAIXA");
        f.BtnGravar->click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.EdCodigo->text(), "000002");
        f.BtnAbandonar->click();
    });
    msgs.responde(BotaoMsg::Sim);
    EXPECT_FALSE(df::OfereceDFConf("02", "1520"));
    EXPECT_EQ(msgs.textos(), (QStringList{"Deseja tirar nota fiscal agora?",
                                          "Documento fiscal já utilizado.  Sistema vai gerar novo número!",
                                          "Documento fiscal não gerado"}));
    EXPECT_EQ(conta("PADFItem"), 0);
}

TEST_F(DFFormularios, RegistroHabilitaOsItensDeMenu)
{
    RegistraFormulariosFiscalEmitido();
    for (const char *f : {"TFCFOP", "TFAIDF", "TFPADFPrintConf"})
        EXPECT_TRUE(FormRegistrado(QString::fromLatin1(f))) << f;
    EXPECT_TRUE(servicos::Registrado("OfereceDFConf"));
    for (const char *f : {"TFCFOP", "TFAIDF", "TFPADFPrintConf"})
        RemoveRegistroForm(QString::fromLatin1(f));
}


// The confirmation's document form as the Parts give it: the combo texts of the hand
// entry, "Gravar" waiting for a change (typing the number is none), "Observação" handing
// on to "Gravar", an empty first CFOP opening the CFOP list, the transporter checked by
// the kind of its identification, and its city only from the municipalities.
// A refused save: the form stays on the field to correct (its page brought up), or, when the
// confirmation is gone, ends without a document.
TEST_F(DFFormularios, GravarRecusadoFocaOCampoOuFechaOFormulario)
{
    const struct {
        const char *caso;
        bool apagaConfirmacao;   // meanwhile, by another station
        const char *mensagem;
        const char *pagina;   // nullptr: the form ends
        const char *foco;
    } casos[] = {
        {"transporter missing", false, "Tem que ser informado nome do responsável pelo transporte",
         "TabTransporte", "EdTransp"},
        {"confirmation gone", true,
         "Número do Pedido : 1520\rNúmero da Confirmação : 02\r\rFalha na localização da confirmação.  Tente novamente!",
         nullptr, nullptr},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        DialogosTeste dialogos;
        QString pagina, foco;
        bool aberto = false;
        dialogos.espera<TFPADFConf>([&](TFPADFConf &f) {
            campo(f, "MEdCFOP1")->setText("5.101");
            campo(f, "IEdQtVol")->setText("2");
            campo(f, "EdEspecie")->setText("CAIXA");
            if (c.apagaConfirmacao)
                executa("update PAPEDC set Flag = 3 where Codigo = '02'");
            msgs.limpa();
            f.BtnGravar->click();
            aberto = f.isVisible();
            pagina = f.PagCtrl->currentWidget()->objectName();
            foco = f.focusWidget() ? f.focusWidget()->objectName() : QString();
            if (aberto)
                f.reject();
        });
        msgs.responde({BotaoMsg::Sim});
        EXPECT_FALSE(df::OfereceDFConf("02", "1520"));
        EXPECT_EQ(msgs.textos().value(0), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(aberto, c.pagina != nullptr);
        if (c.pagina) {
            EXPECT_EQ(pagina, QString::fromLatin1(c.pagina));
            EXPECT_EQ(foco, QString::fromLatin1(c.foco));
        }
        EXPECT_EQ(coluna("select count(*) from PADF"), QStringList{"0"});
        executa("update PAPEDC set Flag = 1 where Codigo = '02'");
    }
}

TEST_F(DFFormularios, FormularioDaConfirmacaoComoOLancamentoManual)
{
    insere("MUNIC", {"CODIGO", "CIDADE", "UF"}, {"2304400", "FORTALEZA", "CE"});
    TFPADFConf form(QStringLiteral("02"), QStringLiteral("1520"));
    DialogosTeste dialogos;
    dialogos.espera<TFPADFConf>([&](TFPADFConf &f) {
        auto itens = [&](const char *nome) {
            QStringList t;
            auto *c = f.findChild<QComboBox *>(QString::fromLatin1(nome));
            for (int i = 0; i < c->count(); ++i)
                t << c->itemText(i);
            return t;
        };
        EXPECT_EQ(itens("CBoxOperacao"),
                  (QStringList{"01 - Ent. mercadoria - DF emitido pelo contribuinte", "03 - Saída de mercadoria"}));
        EXPECT_EQ(itens("CBoxModelo"),
                  (QStringList{"1A - Nota Fiscal - modelos 1A", "01 - Nota Fiscal - modelos 1", "36 - Nota Fiscal Avulsa"}));

        // "Gravar" starts disabled; the number typed does not enable it, another field does.
        EXPECT_FALSE(f.BtnGravar->isEnabled());
        f.EdCodigo->setFocus();
        QTest::keyClicks(f.EdCodigo, "7");
        EXPECT_FALSE(f.BtnGravar->isEnabled());

        // The first CFOP left empty opens the list of the CFOPs in use.
        dialogos.fecha(QDialog::Rejected);
        campo(f, "MEdCFOP1")->setFocus();
        campo(f, "MEdCFOP2")->setFocus();
        EXPECT_EQ(dialogos.vistos().value(1), "vx::TFCFOPLoc");
        ASSERT_TRUE(AtivaJanela(&f));   // back from the list
        EXPECT_EQ(QApplication::focusWidget(), campo(f, "MEdCFOP1"));
        campo(f, "MEdCFOP1")->setText("5.101");
        EXPECT_TRUE(f.BtnGravar->isEnabled());

        // The transporter's identification, by its kind.
        f.PagCtrl->setCurrentWidget(campo(f, "EdTrIdent")->parentWidget());
        f.findChild<QRadioButton *>("RGrpTrTipo1")->setChecked(true);
        EXPECT_EQ(f.findChild<QLabel *>("Lbl42")->text(), "CNPJ");
        QLineEdit *ident = campo(f, "EdTrIdent");
        ident->setFocus();
        ident->setText("11.111.111/1111-11");
        msgs.limpa();
        campo(f, "EdTransp")->setFocus();
        EXPECT_EQ(msgs.unica(), "CNPJ inválido.");
        EXPECT_EQ(QApplication::focusWidget(), ident);
        f.findChild<QRadioButton *>("RGrpTrTipo0")->setChecked(true);
        EXPECT_EQ(f.findChild<QLabel *>("Lbl42")->text(), "CGF");
        EXPECT_TRUE(ident->text().isEmpty());
        ident->setFocus();
        ident->setText("06.123.456-7");
        msgs.limpa();
        campo(f, "EdTransp")->setFocus();
        EXPECT_TRUE(msgs.vazio());

        // The city: a typed key is swallowed and the municipality chosen in the list.
        dialogos.espera<TFCidadeLoc>([](TFCidadeLoc &l) {
            db::DataSet *m = FModuleSif->IBDSMunic;
            m->close();
            m->limpaParametros();
            m->setSql(QStringLiteral("select * from Munic where Cidade = 'FORTALEZA'"));
            m->open();
            l.done(FormLoc::Escolhido);
        });
        QLineEdit *cidade = campo(f, "EdTrCidade");
        cidade->setFocus();
        QTest::keyClick(cidade, Qt::Key_X);
        EXPECT_EQ(cidade->text(), "FORTALEZA");
        EXPECT_EQ(campo(f, "EdTrUF")->text(), "CE");
        ASSERT_TRUE(AtivaJanela(&f));

        // Leaving "Observação" goes on to "Gravar".
        f.PagCtrl->setCurrentIndex(f.PagCtrl->count() - 1);
        campo(f, "EdRefObs")->setFocus();
        campo(f, "EdRefObs")->setText("VIDE PEDIDO");
        f.findChild<QPlainTextEdit *>("MemoObs")->setFocus();
        EXPECT_EQ(QApplication::focusWidget(), f.BtnGravar);
        f.BtnAbandonar->click();
    });
    ExecutaModal(form);
    EXPECT_EQ(dialogos.pendentes(), 0);
}

// "Gerar" of the AIDF numbering moves the progress bar number by number while the range is
// written, then the form starts afresh.
TEST_F(DFFormularios, AIDFAvancaABarraACadaNumero)
{
    TFAIDF form;
    QList<int> passos;
    DialogosTeste dialogos;
    dialogos.espera<TFAIDF>([&](TFAIDF &f) {
        QObject::connect(f.PBarAIDF, &QProgressBar::valueChanged, &f, [&](int v) { passos << v; });
        const std::pair<const char *, const char *> campos[] = {
            {"EdAIDFNum", "123"}, {"EdAIDFAno", "2024"}, {"EdSerie", "A"}, {"EdSerieNum", "100"},
            {"EdFormulario", "50"}, {"EdInicial", "11"}, {"EdFinal", "15"}};
        for (const auto &[nome, texto] : campos)
            campo(f, nome)->setText(QString::fromLatin1(texto));
        f.BtnGerar->click();
        f.reject();
    });
    ExecutaModal(form);
    EXPECT_EQ(passos, (QList<int>{1, 2, 3, 4, 0}));
    EXPECT_EQ(coluna("select count(*) from AIDF where CodDF between '000011' and '000015'"), QStringList{"5"});
}

// The confirmation's document: the monthly rate of its duplicatas typed with its separators
// is stored in each as typed; beyond what their column holds it is refused naming the field
// and the save writes nothing.
TEST_F(DFFormularios, JuroMesDasDuplicatasDaConfirmacaoComoDigitadoOuRecusado)
{
    const struct {
        const char *juro;
        const char *gravado;   // each duplicata's JRMES; none: refused
    } casos[] = {{"12.345,67", "12345,67"}, {"922.337.203.685.477,59", nullptr}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.juro);
        executa("delete from PADFItem");
        executa("delete from Rec");
        executa("delete from PADF");
        executa("update PAPEDC set CodDF = null where Codigo = '02'");
        msgs.limpa();
        QStringList recusas;
        DialogosTeste dialogos;
        dialogos.espera<TFPADFConf>([&](TFPADFConf &f) {
            campo(f, "MEdCFOP1")->setText("5.101");
            campo(f, "EdTransp")->setText("O MESMO");
            campo(f, "EdEspecie")->setText("CAIXA");
            campo(f, "IEdQtVol")->setText("5");
            campo(f, "REdPesoBruto")->setText("4,250");
            QLineEdit *juro = campo(f, "REdJrMes");
            DigitaNoCampo(juro, QString::fromLatin1(c.juro));
            EXPECT_EQ(SaiDoCampo(juro), c.gravado != nullptr);
            recusas = msgs.textos();
            f.BtnGravar->click();
            if (f.isVisible()) {
                EXPECT_EQ(QApplication::focusWidget(), juro);
                f.reject();
            }
        });
        msgs.responde(BotaoMsg::Sim);       // "Deseja tirar nota fiscal agora?"
        if (c.gravado)
            msgs.responde(BotaoMsg::Nao);   // "Lista Documento Fiscal ?"
        df::OfereceDFConf("02", "1520");
        if (c.gravado) {
            EXPECT_EQ(recusas, QStringList{"Deseja tirar nota fiscal agora?"});
            const QString g = QString::fromLatin1(c.gravado);
            EXPECT_EQ(coluna("select JrMes from Rec where Flag <> 3"), (QStringList{g, g, g}));
        } else {
            EXPECT_EQ(recusas, (QStringList{"Deseja tirar nota fiscal agora?",
                                            "Valor informado em \"Juro Mês (%)\" excede o limite permitido."}));
            EXPECT_EQ(conta("Rec"), 0);
            EXPECT_EQ(conta("PADF"), 0);
        }
    }
}

// With the document's four decimals the confirmation's document shows what it stores and
// stores what was typed where its column keeps it: an amount with the document's decimals
// and a weight with three (both were cut to two as the field was left: "1,2345" became
// "1,2300"), and the duplicatas' monthly rate with the two its column keeps, rounded once as
// it is left (it showed "1,2345" and each duplicata stored 1,23).
TEST_F(DFFormularios, ConfirmacaoMostraAsCasasQueGuarda)
{
    executa("update CONTROLE set DFEDEC = 4");
    relerControle();
    const struct {
        const char *campo, *digitado, *mostrado;
    } casos[] = {{"REdJrMes", "1,2345", "1,23"},       {"REdJrMes", "2,005", "2,01"},
                 {"REdVrFrete", "1,2345", "1,2345"},   {"REdVrSeguro", "1.234,5678", "1234,5678"},
                 {"REdPesoBruto", "4,2505", "4,251"}};
    DialogosTeste dialogos;
    dialogos.espera<TFPADFConf>([&](TFPADFConf &f) {
        campo(f, "MEdCFOP1")->setText("5.101");
        campo(f, "EdTransp")->setText("O MESMO");
        campo(f, "IEdQtVol")->setText("2");
        campo(f, "EdEspecie")->setText("CAIXA");
        for (const auto &c : casos) {
            SCOPED_TRACE(c.digitado);
            QLineEdit *e = campo(f, c.campo);
            for (int i = 0; i < f.PagCtrl->count(); ++i)
                if (f.PagCtrl->widget(i)->isAncestorOf(e))
                    f.PagCtrl->setCurrentIndex(i);
            DigitaNoCampo(e, QString::fromLatin1(c.digitado));
            EXPECT_TRUE(SaiDoCampo(e));
            EXPECT_EQ(e->text(), QString::fromLatin1(c.mostrado)) << c.campo;
        }
        f.BtnGravar->click();
    });
    msgs.responde({BotaoMsg::Sim, BotaoMsg::Nao});
    EXPECT_TRUE(df::OfereceDFConf("02", "1520")) << msgs.textos().join(" | ").toStdString();
    EXPECT_EQ(coluna("select cast(JrMes as varchar(30)) from Rec where Flag <> 3"), (QStringList{"2.01", "2.01", "2.01"}));
    EXPECT_EQ(coluna("select cast(VrFrete as varchar(30)) || '|' || cast(VrSeguro as varchar(30)) || '|' || "
                     "cast(PesoBruto as varchar(30)) from PADF"),
              QStringList{"1.2345|1234.5678|4.2510"});
}

} // namespace
