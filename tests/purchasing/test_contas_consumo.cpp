// Energy, telecom and transport bills: their computed values, the checks of a save, and the
// forms driven through their handlers (the key filled with zeros, a stored bill loaded and
// altered, a stored bill never replaced unseen, a row changed at another station kept).

#include "core/db/campo.h"
#include "core/db/dataset.h"
#include "core/modulos/modulo_dados.h"
#include "core/modulos/tfmodulesif.h"
#include "core/ui/modal.h"
#include "purchasing/contas_consumo.h"
#include "purchasing/contas_consumo_regras.h"
#include "sales/test_vendas_comum.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace vx;
using contas::Conta;
using vx::teste::DialogosTeste;

namespace {

// Written with its punctuation, because the stored rows hold it that way and the forms are given
// the same text. Together with the bill number it is the key the tests open a bill by.
const QString CnpjConta = QStringLiteral("11.222.333/0001-81");

// Takes decimals with a comma, so "0,5" is one half.
Fixo FC(const char *t)
{
    return Fixo::deTexto(QString::fromLatin1(t));
}

class ContasConsumoTeste : public teste::Vendas {
protected:
    // Supplier 9 has to exist before a form is used: the CNPJ typed by the tests is looked up, and
    // the supplier's name, city and phone end up in the bill.
    void SetUp() override
    {
        Vendas::SetUp();
        contas::InstalaCalculados();
        insere("FORNEC", {"CODIGO", "NOME", "ENDER", "BAIRRO", "CIDADE", "UF", "CEP", "CNPJ", "CGF", "FONE", "PJ", "FLAG"},
               {9, "ENERGIA DO CEARA", "AV. B, 20", "CENTRO", "FORTALEZA", "CE", "60.000-000", CnpjConta, "0601",
                "(0085) 3222-0000", "Sim", 1});
    }
    // Key typed and accepted, detail area entered.
    void identifica(TFContaConsumo &f, const char *numero)
    {
        // The handlers are called by hand in the order a user would leave the fields: CNPJ,
        // number, detail area. The last step looks the key up and leaves the form in Novo or
        // Carregado.
        f.MEdCNPJ_CPF->setText(CnpjConta);
        // A failed ASSERT leaves only this helper, not the test that called it, so the test goes
        // on with a form that has no key.
        ASSERT_TRUE(f.MEdCNPJ_CPFExit()) << msgs.textos().join('|').toStdString();
        f.EdCodigo->setText(QString::fromLatin1(numero));
        ASSERT_TRUE(f.EdCodigoExit());
        f.PnlDetalheEnter();
    }
    void preenche(TFContaConsumo &f, const char *valor, const char *base)
    {
        f.MEdCFOP->setText(QStringLiteral("1.253"));
        // The transport form has no due date and its pointer is null, so the helper must ask
        // before using it.
        if (f.MEdDtVenc)
            f.MEdDtVenc->setText(QStringLiteral("10/06/24"));
        f.REdValor->setText(QString::fromLatin1(valor));
        f.REdBaseICMS->setText(QString::fromLatin1(base));
        // The exit handler checks the number and rewrites it with two decimals, "175,5" becoming
        // "175,50". Setting the text alone does not run it.
        EXPECT_TRUE(f.REdValorExit(f.REdValor));
        EXPECT_TRUE(f.REdValorExit(f.REdBaseICMS));
    }
    QVariant noBanco(const char *sql) { return valorNoBanco(QString::fromUtf8(sql)); }
};


TEST_F(ContasConsumoTeste, ValoresCalculadosPorTipoERegime)
{
    // Discount is a percentage of the value, the net is the rest, and the others are the net less
    // the tax base. For telecom 200 with 10 % and base 120 that is 20, 180 and 60. Under regime 7
    // or 8, with or without the leading zero, telecom and transport ignore the base and the others
    // are the whole 180. Energy subtracts the base under either regime tested: 150 - 100 = 50.
    struct Caso {
        Conta conta;
        const char *valor, *desc, *base, *regime;
        const char *vrDescont, *vrLiq, *vrOutros;
    } const casos[] = {
        {Conta::Energia, "150", "0", "100", "01", "0", "150", "50"},
        {Conta::Energia, "150", "0", "100", "07", "0", "150", "50"},   // whatever the regime
        {Conta::Telecom, "200", "10", "120", "01", "20", "180", "60"},
        {Conta::Telecom, "200", "10", "120", "07", "20", "180", "180"},
        {Conta::Telecom, "200", "10", "120", "7", "20", "180", "180"},   // stored without the zero
        {Conta::Telecom, "200", "10", "120", "8", "20", "180", "180"},
        {Conta::Transporte, "200", "10", "120", "08", "20", "180", "180"},
        {Conta::Transporte, "200", "0", "50", "01", "0", "200", "150"},
        {Conta::Transporte, "200", "100", "0", "01", "200", "0", "0"},
        // 0,5 % of 1,00 is 0,005: the discount rounds to 0,01 and the net is what is left.
        {Conta::Telecom, "1", "0,5", "0", "01", "0,01", "0,99", "0,99"},
    };
    for (const Caso &c : casos) {
        const contas::Calculados r =
            contas::Calcula(c.conta, FC(c.valor), FC(c.desc), FC(c.base), QString::fromLatin1(c.regime));
        SCOPED_TRACE(std::string(c.valor) + " " + c.desc + " " + c.regime);
        EXPECT_EQ(r.vrDescont, FC(c.vrDescont));
        EXPECT_EQ(r.vrLiq, FC(c.vrLiq));
        EXPECT_EQ(r.vrOutros, FC(c.vrOutros));
        // Holds for each case because the net is taken from the rounded discount and not rounded
        // by itself: 0,01 + 0,99 = 1.
        EXPECT_EQ(r.vrDescont + r.vrLiq, FC(c.valor));
    }
}

TEST_F(ContasConsumoTeste, CamposCalculadosDosConjuntosSeguemORegime)
{
    // The regime comes from the control table here, stored without its zero, and must reach the
    // calculated fields of the open bill.
    executa("update CONTROLE set DIEFREGIME = '7'");
    insere("TELEC", {"CODIGO", "CNPJ_CPF", "VALOR", "DESCONT", "BASEICMS", "FLAG"}, {"0000000001", CnpjConta, "200", "10", "120", 1});
    insere("ELET", {"CODIGO", "CNPJ_CPF", "VALOR", "BASEICMS", "FLAG"}, {"0000000001", CnpjConta, "150", "100", 1});
    ASSERT_TRUE(contas::Abre(Conta::Telecom, QStringLiteral("0000000001"), CnpjConta));
    db::DataSet *t = FModuleSif->IBDSTelec;
    // 10 % of 200 is 20 and the net 180. With regime 7 the others are 180 too, not 180 - 120 = 60.
    EXPECT_EQ(t->campo("VrDescont").asFixo(), FC("20"));
    EXPECT_EQ(t->campo("VrLiq").asFixo(), FC("180"));
    EXPECT_EQ(t->campo("VrOutros").asFixo(), FC("180"));
    ASSERT_TRUE(contas::Abre(Conta::Energia, QStringLiteral("0000000001"), CnpjConta));
    // Energy under the same regime still subtracts its base: 150 - 100.
    EXPECT_EQ(FModuleSif->IBDSElet->campo("VrOutros").asFixo(), FC("50"));
}

TEST_F(ContasConsumoTeste, ConferenciaDaGravacaoNaOrdemDoFormulario)
{
    // Data that passes for each kind of bill, so that a case spoils only what it is about. An
    // accepted time, date and CFOP are complete texts in the mask of the form.
    auto completo = [](Conta c) {
        contas::Conferencia f;
        f.cnpjInformado = true;
        f.numero = QStringLiteral("0000000001");
        f.modelo = QStringLiteral("08 - Conhecimento");
        f.dtEmissao = f.dtCont = f.dtVenc = f.dtEnt = QStringLiteral("17/05/24");
        f.hsEnt = QStringLiteral("10:30");
        f.cfop = QStringLiteral("1.253");
        (void)c;
        return f;
    };
    // falta is the name of the field reported, and an empty text means the bill may be saved. Only
    // the first failure is named: with both CNPJ and number missing the answer is the CNPJ, so the
    // order of the checks is part of what is tested.
    struct Caso {
        Conta conta;
        std::function<void(contas::Conferencia &)> muda;
        const char *falta;
    } const casos[] = {
        {Conta::Energia, [](contas::Conferencia &) {}, ""},
        {Conta::Transporte, [](contas::Conferencia &) {}, ""},
        {Conta::Energia, [](contas::Conferencia &f) { f.cnpjInformado = false; f.numero.clear(); }, "CNPJ"},
        {Conta::Telecom, [](contas::Conferencia &f) { f.numero = QStringLiteral("  "); }, "número do documento fiscal"},
        {Conta::Transporte, [](contas::Conferencia &f) { f.modelo.clear(); }, "modelo"},
        {Conta::Energia, [](contas::Conferencia &f) { f.modelo.clear(); }, ""},   // only transport has a model
        {Conta::Telecom, [](contas::Conferencia &f) { f.dtEmissao = QStringLiteral("  /  /  "); }, "data de emissão"},
        // The bare mask of the CFOP, or a CFOP typed half-way.
        {Conta::Energia, [](contas::Conferencia &f) { f.cfop = QStringLiteral(" .   "); }, "CFOP"},
        {Conta::Transporte, [](contas::Conferencia &f) { f.cfop = QStringLiteral("1.2  "); }, "CFOP"},
        // A due date left empty (reachable by clicking past it) is refused, not a failed write.
        {Conta::Energia, [](contas::Conferencia &f) { f.dtVenc = QStringLiteral("  /  /  "); }, "data de vencimento"},
        {Conta::Telecom, [](contas::Conferencia &f) { f.dtVenc = QStringLiteral("31/02/24"); }, "data de vencimento"},
        {Conta::Telecom, [](contas::Conferencia &f) { f.dtCont.clear(); }, "data contábil"},
        {Conta::Transporte, [](contas::Conferencia &f) { f.dtVenc.clear(); }, ""},   // transport has no due date
        {Conta::Transporte, [](contas::Conferencia &f) { f.dtEnt.clear(); }, "data de entrada"},
        {Conta::Transporte, [](contas::Conferencia &f) { f.hsEnt = QStringLiteral("25:00"); }, "hora de entrada"},
    };
    // The cases have no names, so a failure is told apart by its position, counted from 0.
    int n = 0;
    for (const Caso &c : casos) {
        contas::Conferencia f = completo(c.conta);
        c.muda(f);
        EXPECT_EQ(contas::FaltaGravacao(c.conta, f), QString::fromUtf8(c.falta)) << "caso " << n;
        ++n;
    }
}

TEST_F(ContasConsumoTeste, EnergiaNovaGravadaCarregadaEAlterada)
{
    TFEletInc f;
    f.FormShow();
    // Without a key there is nothing to save or delete, so both buttons start disabled.
    EXPECT_FALSE(f.BtnGravar->isEnabled());
    EXPECT_FALSE(f.BtnExcluir->isEnabled());
    identifica(f, "123");
    // The typed number is filled with zeros to ten digits, the form in which it is stored and
    // searched.
    EXPECT_EQ(f.EdCodigo->text(), QStringLiteral("0000000123"));
    EXPECT_EQ(f.FEdFornec->text(), QStringLiteral("ENERGIA DO CEARA"));
    EXPECT_EQ(f.estado(), TFContaConsumo::Estado::Novo);
    // A new bill starts with the day of the test as its issue date, which the helper does not
    // type.
    EXPECT_EQ(f.MEdDtEmissao->text(), QStringLiteral("17/05/24"));
    f.EdConsumo->setText(QStringLiteral("350"));
    preenche(f, "150", "100");
    f.BtnGravarClick();
    EXPECT_EQ(msgs.textos(), QStringList());
    // A successful save empties the form, and the next bill needs its key typed again.
    EXPECT_EQ(f.estado(), TFContaConsumo::Estado::Vazio);
    // Flag 1 marks a new row. Supplier code, city and phone were never typed: they come from the
    // supplier found by the CNPJ. The due date typed as 10/06/24 is stored as 2024-06-10.
    EXPECT_EQ(noBanco("select count(*) from Elet where Codigo = '0000000123' and Flag = 1 and Valor = 150"
                      " and BaseICMS = 100 and CodFornec = 9 and Cidade = 'FORTALEZA' and Fone = '(0085) 3222-0000'"
                      " and CFOP = '1.253' and DtVenc = '2024-06-10' and DtCont = '2024-05-17' and Consumo = '350'")
                  .toInt(),
              1);

    // Typing the key again loads the bill; "Gravar" and "Excluir" are enabled; saving alters it.
    identifica(f, "123");
    EXPECT_EQ(f.estado(), TFContaConsumo::Estado::Carregado);
    EXPECT_TRUE(f.BtnGravar->isEnabled());
    EXPECT_TRUE(f.BtnExcluir->isEnabled());
    EXPECT_EQ(f.REdValor->text(), QStringLiteral("150,00"));
    EXPECT_EQ(f.EdConsumo->text(), QStringLiteral("350"));
    f.REdValor->setText(QStringLiteral("175,5"));
    EXPECT_TRUE(f.REdValorExit(f.REdValor));
    EXPECT_EQ(f.REdValor->text(), QStringLiteral("175,50"));
    f.BtnGravarClick();
    EXPECT_EQ(msgs.textos(), QStringList());
    // The same row was altered, without a second one, and Flag 2 tells an altered row from a new
    // one.
    EXPECT_EQ(noBanco("select count(*) from Elet").toInt(), 1);
    EXPECT_EQ(noBanco("select count(*) from Elet where Flag = 2 and Valor = 175.5").toInt(), 1);
}

TEST_F(ContasConsumoTeste, ChaveDeDocumentoGuardadoNaoSubstituiSemPerguntar)
{
    // The value of 999 tells the stored bill apart from the 150 typed later.
    insere("ELET", {"CODIGO", "CNPJ_CPF", "VALOR", "BASEICMS", "CFOP", "DTEMISSAO", "DTCONT", "DTVENC", "FLAG"},
           {"0000000007", CnpjConta, "999", "0", "1.253", QDate(2024, 5, 1), QDate(2024, 5, 1), QDate(2024, 5, 30), 1});
    TFEletInc f;
    f.FormShow();
    // A key that finds nothing starts a new document; the number is then changed to the
    // stored bill's without entering the detail area again.
    identifica(f, "8");
    EXPECT_EQ(f.estado(), TFContaConsumo::Estado::Novo);
    preenche(f, "150", "100");
    f.EdCodigo->setText(QStringLiteral("7"));
    ASSERT_TRUE(f.EdCodigoExit());
    f.PnlDetalheEnter();   // the typed input stays
    EXPECT_EQ(f.REdValor->text(), QStringLiteral("150,00"));

    // The answer is set before the click, because the question comes up inside the save handler.
    msgs.responde(BotaoMsg::Nao);
    f.BtnGravarClick();
    ASSERT_EQ(msgs.textos().size(), 1);
    EXPECT_EQ(msgs.textos().front(), contas::PerguntaSubstituir(Conta::Energia, QStringLiteral("0000000007"), CnpjConta));
    // After a "Nao" the stored row keeps its value and its Flag 1.
    EXPECT_EQ(noBanco("select count(*) from Elet where Codigo = '0000000007' and Valor = 999 and Flag = 1").toInt(), 1);
    EXPECT_EQ(f.REdValor->text(), QStringLiteral("150,00"));   // the form keeps what was typed

    // Cleared so that the count below covers only the question of the second save.
    msgs.limpa();
    msgs.responde(BotaoMsg::Sim);
    f.BtnGravarClick();
    EXPECT_EQ(msgs.textos().size(), 1);
    // A "Sim" alters the stored row, hence Flag 2, and the table still has a single bill.
    EXPECT_EQ(noBanco("select count(*) from Elet where Codigo = '0000000007' and Valor = 150 and Flag = 2").toInt(), 1);
    EXPECT_EQ(noBanco("select count(*) from Elet").toInt(), 1);
}

TEST_F(ContasConsumoTeste, MensagensDeCamposObrigatoriosNadaGravado)
{
    // Each case empties one field after the key was accepted and the rest filled in. The save must
    // therefore check the fields as they stand, not rely on what was found when they were left.
    struct Caso {
        std::function<void(TFContaConsumo &)> muda;
        const char *msg;
    } const casos[] = {
        {[](TFContaConsumo &f) { f.MEdCFOP->clear(); }, "Tem que ser informado CFOP"},
        {[](TFContaConsumo &f) { f.MEdDtVenc->clear(); }, "Tem que ser informado data de vencimento"},
        {[](TFContaConsumo &f) { f.MEdDtEmissao->clear(); }, "Tem que ser informado data de emissão"},
        {[](TFContaConsumo &f) { f.EdCodigo->clear(); }, "Tem que ser informado número do documento fiscal"},
        {[](TFContaConsumo &f) { f.MEdCNPJ_CPF->clear(); }, "Tem que ser informado CNPJ"},
    };
    for (const Caso &c : casos) {
        // A new form for each case keeps one case's texts out of the next. Number 55 can be used
        // again because none of the saves goes through.
        TFTelecInc f;
        f.FormShow();
        identifica(f, "55");
        preenche(f, "200", "120");
        c.muda(f);
        msgs.limpa();
        f.BtnGravarClick();
        // Exactly one message, the one of the emptied field.
        EXPECT_EQ(msgs.textos(), QStringList{QString::fromUtf8(c.msg)});
    }
    // Checked once after the loop, as a row written by any of the cases would still be there.
    EXPECT_EQ(noBanco("select count(*) from Telec").toInt(), 0);
}

TEST_F(ContasConsumoTeste, TelecomDescontoETelefoneIntocado)
{
    TFTelecInc f;
    f.FormShow();
    identifica(f, "55");
    preenche(f, "200", "120");
    // The discount checked, then its action on leaving: its value and the net value.
    f.REdDescont->setText(QStringLiteral("10"));
    EXPECT_TRUE(f.REdValorExit(f.REdDescont));
    // Leaving the field checks the number; showing the discount is a separate step, which the test
    // has to call itself. 10 % of 200 gives 20,00 and a net of 180,00.
    f.mostraDesconto();
    EXPECT_EQ(f.REdVrDescont->text(), QStringLiteral("20,00"));
    EXPECT_EQ(f.REdVrLiq->text(), QStringLiteral("180,00"));
    f.BtnGravarClick();
    EXPECT_EQ(msgs.textos(), QStringList());
    // A phone nobody typed is stored as the blank mask with its brackets and dash, not as an empty
    // text or null. A query for bills without a phone has to expect this.
    EXPECT_EQ(noBanco("select TelNum from Telec").toString(), QStringLiteral("(    )     -    "));
    // The percentage is stored in Descont, not the 20,00 it amounts to.
    EXPECT_EQ(noBanco("select count(*) from Telec where Descont = 10 and Valor = 200").toInt(), 1);
}

TEST_F(ContasConsumoTeste, TransporteGuardaModeloFreteFaturaESituacao)
{
    TFTranspInc f;
    f.FormShow();
    // The form opens on its first page: there is no previous one, only a next.
    EXPECT_FALSE(f.BtnAnt->isEnabled());
    EXPECT_TRUE(f.BtnProx->isEnabled());
    EXPECT_EQ(f.MEdHsEnt->text(), QStringLiteral("10:30"));
    identifica(f, "77");
    // Item 4 of the list is stored as model '39'; the list position itself is not what the table
    // keeps.
    f.CBoxModelo->setCurrentIndex(4);
    f.RGrpFrete1->setChecked(true);
    f.RGrpFatura1->setChecked(true);
    preenche(f, "300", "0");
    f.EdSerie->setText(QStringLiteral("U"));
    // The series number is text on the form but must be a whole number. It is checked at the save,
    // which then writes nothing.
    f.EdSerieNum->setText(QStringLiteral("12a"));
    f.BtnGravarClick();
    EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("O número informado não é um inteiro válido.")});
    EXPECT_EQ(noBanco("select count(*) from Transp").toInt(), 0);
    msgs.limpa();
    // Correcting this one field is enough for the second save, so the refusal must have left the
    // key and the other input in place.
    f.EdSerieNum->setText(QStringLiteral("123"));
    f.BtnGravarClick();
    EXPECT_EQ(msgs.textos(), QStringList());
    // Situacao was not touched by the test, and '01' is what the form stores by itself. The entry
    // date and time are those the form proposed when it was shown.
    EXPECT_EQ(noBanco("select count(*) from Transp where Modelo = '39' and Frete = 1 and Fatura = 1"
                      " and Situacao = '01' and SerieNum = '123' and DtEnt = '2024-05-17' and HsEnt = '10:30'")
                  .toInt(),
              1);
    // Loaded again: model, radios and page as stored.
    identifica(f, "77");
    // The stored '39' must find its way back to the same position in the list.
    EXPECT_EQ(f.CBoxModelo->currentIndex(), 4);
    EXPECT_TRUE(f.RGrpFrete1->isChecked());
    EXPECT_TRUE(f.RGrpFatura1->isChecked());
}

TEST_F(ContasConsumoTeste, ExclusaoMarcaERetornaAoVazio)
{
    // No supplier code is stored, which is why the question below shows nothing between
    // "Fornecedor :" and the dash.
    insere("TRANSP", {"CODIGO", "CNPJ_CPF", "FORNEC", "VALOR", "DESCONT", "CIDADE", "UF", "DTEMISSAO", "FLAG"},
           {"0000000003", CnpjConta, "TRANSPORTADORA", "100", "10", "FORTALEZA", "CE", QDate(2024, 5, 2), 1});
    TFTranspInc f;
    f.FormShow();
    identifica(f, "3");
    ASSERT_TRUE(f.BtnExcluir->isEnabled());
    msgs.responde(BotaoMsg::Nao);
    f.BtnExcluirClick();
    // After a "Nao" the row is still live with its first Flag.
    EXPECT_EQ(noBanco("select Flag from Transp").toInt(), 1);
    msgs.limpa();
    msgs.responde(BotaoMsg::Sim);
    f.BtnExcluirClick();
    ASSERT_EQ(msgs.textos().size(), 1);
    // The net total in the question is calculated: 100 less 10 % is 90,00.
    EXPECT_EQ(msgs.textos().front(),
              QStringLiteral("Doc. Fiscal : 0000000003   CNPJ : ") + CnpjConta +
                  QStringLiteral("\rFornecedor :  - TRANSPORTADORA\rCidade : FORTALEZA   UF : CE\r"
                                 "Data da Emissão : 02/05/24   Vr. Total Liquido : 90,00\r\rConfirma Exclusão ?"));
    // A delete only sets Flag 3, and the row stays in the table. The form then goes back to empty,
    // with the delete button disabled.
    EXPECT_EQ(noBanco("select Flag from Transp").toInt(), 3);
    EXPECT_EQ(f.estado(), TFContaConsumo::Estado::Vazio);
    EXPECT_FALSE(f.BtnExcluir->isEnabled());
}

TEST_F(ContasConsumoTeste, AlteracaoDeOutraEstacaoNaoESobrescrita)
{
    // UDHUM gets a known value, so that the change made below clearly differs from what the form
    // loaded.
    insere("ELET", {"CODIGO", "CNPJ_CPF", "VALOR", "BASEICMS", "CFOP", "DTEMISSAO", "DTCONT", "DTVENC", "UDHUM", "FLAG"},
           {"0000000004", CnpjConta, "100", "0", "1.253", QDate(2024, 5, 1), QDate(2024, 5, 1), QDate(2024, 5, 30), "X", 1});
    TFEletInc f;
    f.FormShow();
    identifica(f, "4");
    ASSERT_EQ(f.estado(), TFContaConsumo::Estado::Carregado);
    // Written straight to the table while the form still holds the bill as loaded, with 100 and
    // 'X'. It stands for a save at another station between load and save.
    executa("update Elet set Valor = 111, UDHUM = 'OUTRA', Flag = 2");
    f.REdValor->setText(QStringLiteral("222,00"));
    f.BtnGravarClick();
    ASSERT_EQ(msgs.textos().size(), 1);
    EXPECT_TRUE(msgs.textos().front().startsWith(QStringLiteral("Registro alterado ou excluído por outro usuário")))
        << msgs.textos().front().toStdString();
    // The other station's 111 stays and the 222 typed here is not written.
    EXPECT_EQ(noBanco("select count(*) from Elet where Valor = 111").toInt(), 1);
}

// The delete of a bill another station changed after it was loaded: the form shows the
// record search's refusal after the question, once, and the row stays as the other station
// left it.
TEST_F(ContasConsumoTeste, ExclusaoDeContaAlteradaEmOutraEstacaoNaoFeita)
{
    insere("TRANSP", {"CODIGO", "CNPJ_CPF", "FORNEC", "VALOR", "DESCONT", "CIDADE", "UF", "DTEMISSAO", "UDHUM", "FLAG"},
           {"0000000003", CnpjConta, "TRANSPORTADORA", "100", "10", "FORTALEZA", "CE", QDate(2024, 5, 2), "X", 1});
    TFTranspInc f;
    f.FormShow();
    identifica(f, "3");
    ASSERT_TRUE(f.BtnExcluir->isEnabled());
    // The change comes after the bill was loaded and before the delete is asked for, so the form
    // works on an outdated copy.
    executa("update Transp set Valor = 111, UDHUM = 'OUTRA', Flag = 2");
    msgs.limpa();
    msgs.responde(BotaoMsg::Sim);
    f.BtnExcluirClick();
    // Two messages in a fixed order: the question first, then the refusal. The user's "Sim" does
    // not override the other station's change.
    ASSERT_EQ(msgs.textos().size(), 2) << msgs.textos().join('|').toStdString();
    EXPECT_TRUE(msgs.textos()[0].endsWith(QStringLiteral("Confirma Exclusão ?")));
    EXPECT_EQ(msgs.textos()[1], MsgExclusaoNaoFeita());
    EXPECT_EQ(msgs.mensagens()[1].tipo, TipoMsg::Erro);
    // Flag and value are read together. Flag 3 would mean that the delete went through, while 2
    // and 111 are just what the other station wrote.
    EXPECT_EQ(noBanco("select Flag || '/' || Valor from Transp").toString(), QStringLiteral("2/111.0000"));
}

TEST_F(ContasConsumoTeste, FocoNaAreaDeDetalheCarregaPelaChaveDigitada)
{
    insere("ELET", {"CODIGO", "CNPJ_CPF", "VALOR", "BASEICMS", "CONSUMO", "CFOP", "DTEMISSAO", "DTCONT", "DTVENC", "FLAG"},
           {"0000000005", CnpjConta, "80", "0", "120", "1.253", QDate(2024, 5, 1), QDate(2024, 5, 1), QDate(2024, 5, 30), 1});
    TFEletInc form;
    DialogosTeste d;
    // Registered before the form is run, because running it modally blocks until it closes. The
    // steps inside work on the visible form, where moving the focus calls the handlers that the
    // other tests call by hand.
    d.espera<TFEletInc>([this](TFEletInc &f) {
        f.MEdCNPJ_CPF->setFocus();
        f.MEdCNPJ_CPF->setText(CnpjConta);
        f.EdCodigo->setFocus();   // the supplier found by its CNPJ
        EXPECT_EQ(f.FEdCodFornec->text(), QStringLiteral("9"));
        // A number that is not one: refused, the detail is not looked up.
        f.EdCodigo->setText(QStringLiteral("5x"));
        // Entering a detail field first leaves the number field, whose check fails. The focus must
        // go back to the number and the form must stay empty, without a search.
        f.EdConsumo->setFocus();
        EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("O número informado não é um inteiro válido.")});
        EXPECT_EQ(QApplication::focusWidget(), f.EdCodigo);
        EXPECT_EQ(f.estado(), TFContaConsumo::Estado::Vazio);
        // Cleared so that the refusal of "5x" is not taken for a message of the valid attempt.
        msgs.limpa();
        f.EdCodigo->setText(QStringLiteral("5"));
        // The same move with a valid number fills in the zeros, then loads the stored bill into
        // the detail fields.
        f.EdConsumo->setFocus();
        EXPECT_EQ(f.EdCodigo->text(), QStringLiteral("0000000005"));
        EXPECT_EQ(f.estado(), TFContaConsumo::Estado::Carregado);
        EXPECT_EQ(f.EdConsumo->text(), QStringLiteral("120"));
        EXPECT_EQ(f.REdValor->text(), QStringLiteral("80,00"));
        EXPECT_TRUE(f.BtnExcluir->isEnabled());
        // Closes the form; without it the modal call below would not return.
        f.done(0);
    });
    ExecutaModal(form);
    // Shows that the steps above really ran. If the form had never come up, none of their checks
    // would have failed either.
    EXPECT_EQ(d.pendentes(), 0);
}

} // namespace
