// The correction letter of an issued document: the limit of seven corrections, the free
// especificações that must be named, the letter deleted with its last correction, and its
// print.

#include "test_df_comum.h"

#include "core/relogio.h"
#include "fiscal_issued/padf_cc.h"
#include "fiscal_issued/padf_cc_form.h"
#include "support/captura_previa.h"
#include "support/confere_pagina.h"
#include "support/gravador_mensagens.h"

#include <QApplication>
#include <QCheckBox>
#include <QTest>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace vx;
using namespace vx::teste;

namespace {

// Each test here starts from one stored header, 000001, and no correction letter. The rules are
// called directly through df:: or reached by driving the form; either way the letter is checked
// afterwards by reading PADFCC (the letter) and PADFCCEspec (its corrections).
class PADFCartaTeste : public DocFiscal {
protected:
    void SetUp() override
    {
        DocFiscal::SetUp();
        insere("PADF", {"CODIGO", "UTIL", "OPERACAO", "CLIENTE", "ENDER", "BAIRRO", "CIDADE", "UF", "FLAG"},
               {"000001", "Sim", "03", "CALCADOS DO CLIENTE LTDA", "RUA A, 10", "CENTRO", "FORTALEZA", "CE", 1});
        df::InstalaCalculadosCarta();
    }
    // A complete set of letter data. The series is lower case so that the stored "A" shows the
    // save puts it in capitals. The free names stay empty: livres[0] to livres[4] stand for
    // especificações 32 to 36, so livres[1] names 33, and a test that corrects one of them must
    // fill its name first.
    df::DadosCarta dados()
    {
        df::DadosCarta d;
        d.numero = QStringLiteral("000001");
        d.serie = QStringLiteral("a");
        d.serieDt = QDate(2024, 3, 1);
        return d;
    }
    // The check of the activation is an EXPECT because this function returns a value, and an
    // ASSERT can be used only in a function returning void.
    std::unique_ptr<TFPADFCC> form()
    {
        auto f = std::make_unique<TFPADFCC>(QStringLiteral("000001"));
        EXPECT_TRUE(AtivaJanela(f.get()));
        return f;
    }
};


TEST_F(PADFCartaTeste, OitavaCorrecaoERecusadaComOLimiteDeSete)
{
    for (int i = 1; i <= df::MaxCorrecoes; ++i)
        ASSERT_EQ(Mostrado(df::GravaCorrecao(dados(), i, QStringLiteral("correcao %1").arg(i))), ResultadoRegra::Feito) << i;
    EXPECT_TRUE(msgs.vazio());
    // The refusal must come before any write, which is why seven corrections are still counted
    // below.
    EXPECT_EQ(Mostrado(df::GravaCorrecao(dados(), 8, QStringLiteral("outra"))), ResultadoRegra::Recusado);
    EXPECT_EQ(msgs.unica(), "Atenção!!!\r\rA quantidade máxima de retificação por carta de correção é 7(sete)!\r\r"
                            "Para incluir uma nova retificação favor excluir outra já existente.");
    EXPECT_EQ(conta("PADFCCEspec"), 7);
    // Seven saves leave a single letter row, since each correction after the first joins the
    // existing letter. Its date is today's local date, not the date of the series.
    EXPECT_EQ(coluna("select CodDF, SerieNum, SerieDt, DtCarta from PADFCC where Flag <> 3"),
              QStringList{"000001|A|2024-03-01|" + HojeLocal().toString(Qt::ISODate)});
    // the form does not enable saving by typing once the letter is full
    auto f = form();
    // Key events stand in for the user's typing, as enabling the button is tied to typing in the
    // observation.
    QTest::keyClicks(f->EdObs, "x");
    EXPECT_FALSE(f->BtnGravar->isEnabled());
}

TEST_F(PADFCartaTeste, CamposExigidosNaOrdemEEspecificacaoLivreSemNome)
{
    // Each case spoils one thing in otherwise complete data: an edit of the letter data, or an
    // especificação number that cannot be accepted. The refusal also carries the name of the field
    // to focus. The case of 33 needs no edit, since dados() names no free especificação.
    const struct {
        std::function<void(df::DadosCarta &)> muda;
        int espec;
        const char *msg;
        const char *campo;
    } casos[] = {
        {[](df::DadosCarta &d) { d.serie.clear(); }, 1, "série do documento fiscal", "EdSerie"},
        {[](df::DadosCarta &d) { d.serieDt = QDate(); }, 1, "data da série do documento fiscal", "MEdSerieDt"},
        {[](df::DadosCarta &) {}, 0, "especificação da correção", "CBoxEspec"},
        {[](df::DadosCarta &) {}, 33, "descrição da especificação 33", "EdEspec33"},
    };
    for (const auto &c : casos) {
        msgs.limpa();
        df::DadosCarta d = dados();
        c.muda(d);
        const ResultadoRegra r = df::GravaCorrecao(d, c.espec, QStringLiteral("X"));
        EXPECT_EQ(Mostrado(r), ResultadoRegra::Recusado);
        EXPECT_EQ(msgs.unica(), QStringLiteral("Tem que ser informado ") + QString::fromUtf8(c.msg));
        EXPECT_EQ(r.campo, c.campo);
    }
    // Counts cannot be negative, so a zero sum means that a refused save left neither a correction
    // nor an empty letter behind.
    EXPECT_EQ(conta("PADFCC") + conta("PADFCCEspec"), 0);
    // named, 33 is taken; emptying its name afterwards refuses any save
    df::DadosCarta d = dados();
    d.livres[1] = QStringLiteral("cor da caixa");
    ASSERT_EQ(Mostrado(df::GravaCorrecao(d, 33, QStringLiteral("AZUL"))), ResultadoRegra::Feito);
    // The free name is kept on the letter row, in a column of its own, and in capitals like the
    // other texts.
    EXPECT_EQ(coluna("select Espec33 from PADFCC where Flag <> 3"), QStringList{"COR DA CAIXA"});
    msgs.limpa();
    d.livres[1].clear();
    // This save is for 2, yet it is refused over 33: a free especificação that already has a
    // correction must keep its name, or the letter would print it without one.
    EXPECT_EQ(Mostrado(df::GravaCorrecao(d, 2, QStringLiteral("RUA B"))), ResultadoRegra::Recusado);
    EXPECT_EQ(msgs.unica(), "Tem que ser informado descrição da especificação 33");
}

TEST_F(PADFCartaTeste, ExcluirAUltimaCorrecaoExcluiACartaELimpaNomesSemUso)
{
    df::DadosCarta d = dados();
    d.livres[2] = QStringLiteral("SOLADO");
    // 34 is saved before 7 so that the order checked below cannot come from the order of saving.
    ASSERT_EQ(Mostrado(df::GravaCorrecao(d, 34, QStringLiteral("BORRACHA"))), ResultadoRegra::Feito);
    ASSERT_EQ(Mostrado(df::GravaCorrecao(d, 7, QStringLiteral("VENDA"))), ResultadoRegra::Feito);
    // Both codes are taken from this one reading; the code of the remaining correction is still
    // good after the other has been deleted.
    df::CartaDF c = df::LeCarta("000001");
    ASSERT_EQ(c.correcoes.size(), 2u);
    EXPECT_EQ(c.correcoes[0].espec, 7);   // by especificação
    // the only correction of 34 goes: its free name is cleared with it
    ASSERT_EQ(Mostrado(df::ExcluiCorrecao("000001", c.correcoes[1].codigo)), ResultadoRegra::Feito);
    // The coalesce lets the cleared name be either null or empty in the database.
    EXPECT_EQ(coluna("select coalesce(Espec34, '') from PADFCC where Flag <> 3"), QStringList{""});
    // the last one goes with the letter
    ASSERT_EQ(Mostrado(df::ExcluiCorrecao("000001", c.correcoes[0].codigo)), ResultadoRegra::Feito);
    EXPECT_EQ(conta("PADFCC") + conta("PADFCCEspec"), 0);
    EXPECT_FALSE(df::LeCarta("000001").existe);
    // through the form: delete asks, and the letter's buttons follow
    ASSERT_EQ(Mostrado(df::GravaCorrecao(dados(), 1, QStringLiteral("NOME"))), ResultadoRegra::Feito);
    // Created after the save, because the form reads the letter when it opens; its row count and
    // buttons below depend on that.
    auto f = form();
    EXPECT_TRUE(f->BtnExcluir->isEnabled());
    EXPECT_EQ(f->DBGrdCorrecoes->rowCount(), 1);
    msgs.limpa();
    // The answer is queued before the click, since the question is asked and answered while
    // click() is still running.
    msgs.responde(BotaoMsg::Sim);
    f->BtnExcluir->click();
    EXPECT_EQ(msgs.unica(), "Especificação : 01 - Razão Social\rObservação : NOME\r\rConfirma Exclusão ?");
    EXPECT_EQ(conta("PADFCC") + conta("PADFCCEspec"), 0);
    EXPECT_FALSE(f->BtnExcluir->isEnabled());
    EXPECT_FALSE(f->BtnImprimir->isEnabled());
}

TEST_F(PADFCartaTeste, FormularioGravaCorrecaoEMarcaAsEspecificacoes)
{
    auto f = form();
    f->EdSerie->setText("B");
    f->MEdSerieDt->setText("01/03/24");
    // The list has no blank entry, so the index is the especificação less one: index 31 is 32.
    f->CBoxEspec->setCurrentIndex(31);   // "32 - ...."
    f->findChild<QLineEdit *>("EdEspec32")->setText("PALMILHA");
    QTest::keyClicks(f->EdObs, "couro");
    ASSERT_TRUE(f->BtnGravar->isEnabled());
    f->BtnGravar->click();
    EXPECT_TRUE(msgs.vazio());
    // What was typed as "couro" is stored as COURO, under the number of the chosen entry.
    EXPECT_EQ(coluna("select Espec, Obs1 from PADFCCEspec where Flag <> 3"), QStringList{"32|COURO"});
    auto *cb = f->findChild<QCheckBox *>("CBxEspec32");
    ASSERT_NE(cb, nullptr);
    // The save refreshes the marks and the grid in the open form, so both show the free name
    // without reopening it.
    EXPECT_TRUE(cb->isChecked());
    EXPECT_EQ(cb->text(), "32 - PALMILHA");
    EXPECT_FALSE(f->findChild<QCheckBox *>("CBxEspec01")->isChecked());
    EXPECT_EQ(f->DBGrdCorrecoes->item(0, 0)->text(), "32 - PALMILHA");
}

TEST_F(PADFCartaTeste, ImpressaoMarcaAsEspecificacoesCorrigidasEmOrdem)
{
    df::DadosCarta d = dados();
    d.livres[3] = QStringLiteral("FORRO");
    // Saved as 22, 35, 7 and expected on paper as 7, 22, 35: the print sorts by especificação.
    ASSERT_EQ(Mostrado(df::GravaCorrecao(d, 22, QStringLiteral("ALIQUOTA 12"))), ResultadoRegra::Feito);
    ASSERT_EQ(Mostrado(df::GravaCorrecao(d, 35, QStringLiteral("SINTETICO"))), ResultadoRegra::Feito);
    ASSERT_EQ(Mostrado(df::GravaCorrecao(d, 7, QStringLiteral("VENDA"))), ResultadoRegra::Feito);
    // The capture has to exist before the print button is pressed, so that the preview goes to it.
    CapturaPrevia captura;
    auto f = form();
    f->BtnImprimir->click();
    ASSERT_EQ(captura.documentos.size(), 1);
    QStringList marcas;
    // Label names carry two digits, so 7 is looked up as QRLblMarca07. value(0) gives an empty
    // text when nothing was captured under a name, which counts as unmarked.
    for (int e = 1; e <= 36; ++e)
        if (captura.textos(QStringLiteral("QRLblMarca%1").arg(e, 2, 10, QLatin1Char('0'))).value(0) == "X")
            marcas << QString::number(e);
    EXPECT_EQ(marcas, (QStringList{"7", "22", "35"}));
    EXPECT_EQ(captura.textos("QRLblEspec35"), QStringList{"FORRO"});
    EXPECT_EQ(captura.textos("QRLblEspec36"), QStringList{""});
    EXPECT_EQ(captura.textos("QRLblEspec07"), QStringList{"Natureza da Operação"});
    QStringList linhas;
    // Reads one slot more than the three corrections; the fourth must print blank and so gives
    // just "|".
    for (int i = 1; i <= 4; ++i)
        linhas << captura.textos(QStringLiteral("QRLblCorrCod%1").arg(i)).value(0) + "|"
                      + captura.textos(QStringLiteral("QRLblCorrObs%1").arg(i)).value(0);
    EXPECT_EQ(linhas, (QStringList{"07|VENDA", "22|ALIQUOTA 12", "35|SINTETICO", "|"}));
    EXPECT_EQ(captura.textos("QRLblNota"), QStringList{"Nossa Nota Fiscal Nº 000001 da Série A de 01/03/2024"});
    EXPECT_EQ(captura.textos("QRLblCliente"), QStringList{"CALCADOS DO CLIENTE LTDA"});
}

TEST_F(PADFCartaTeste, ImpressaoCabeNaPaginaSemTextosSobrepostos)
{
    df::DadosCarta d = dados();
    // The worst case for the layout: wide letters in all five free names, then the full seven
    // corrections with observations of 100 characters, four of them under free especificações.
    for (int i = 0; i < 5; ++i)
        d.livres[i] = QString(25, QLatin1Char('W'));
    const int especs[] = {5, 14, 26, 32, 33, 34, 36};
    for (int e : especs)
        ASSERT_EQ(Mostrado(df::GravaCorrecao(d, e, QString(100, QLatin1Char('M')))), ResultadoRegra::Feito);
    TFRPADFCC r(QStringLiteral("000001"));
    // The report is laid out here without a preview; documento() is read only after prepara()
    // succeeds.
    ASSERT_TRUE(r.prepara());
    EXPECT_EQ(r.documento().paginas.size(), 1);
    // The page check returns a list of problems, printed one per line on failure so that each
    // overlapping or cut text can be found.
    const QStringList problemas = ConferePagina(r).problemas(r.documento());
    EXPECT_TRUE(problemas.isEmpty()) << problemas.join(QLatin1Char('\n')).toStdString();
}

} // namespace
