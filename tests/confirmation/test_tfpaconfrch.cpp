// The received-cheques dialog driven offscreen: the cheque number as typed, an 11-digit
// CNPJ refused, two cheques of 500,00 settling 1000,00, and an amount on account that
// stays in the sale instead of becoming a cheque; a bank registered from the dialog.

#include "confirmation/tfpaconfrch.h"
#include "core/loc/formloc.h"
#include "core/modulos/modulos.h"
#include "finance/financeiro_regras.h"
#include "parties/bancoinc.h"
#include "sales/test_vendas_comum.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace vx;

namespace {

class ConfRCh : public teste::Vendas {
protected:
    void SetUp() override
    {
        Vendas::SetUp();
        pedido("1520", false);
        insere("PAPEDC", {"ID", "CODIGO", "CODPED", "DTCONF", "VRBRUTO", "VRLIQ", "FLAG"},
               {1, "02", "1520", QDate(2008, 3, 10), "1000", "1000", 1});
        insere("BANCO", {"CODIGO", "BANCO", "FLAG"}, {"001", "BANCO UM", 1});
    }
    // The cheque's identity typed field by field, each left with Tab as the user does, then
    // its value, and "A&crescentar" pressed.
    void identidade(TFPAConfRCh &f, const QString &numero)
    {
        teste::DigitaNoCampo(f.EdCodBanco, "1");
        EXPECT_TRUE(teste::SaiDoCampo(f.EdCodBanco));
        teste::DigitaNoCampo(f.MEdCheque, numero);
        EXPECT_TRUE(teste::SaiDoCampo(f.MEdCheque));
        teste::DigitaNoCampo(f.EdConta, "1234");
        EXPECT_TRUE(teste::SaiDoCampo(f.EdConta));
    }
    void cheque(TFPAConfRCh &f, const QString &numero, const QString &valor)
    {
        identidade(f, numero);
        teste::DigitaNoCampo(f.EdValor, valor);
        EXPECT_TRUE(teste::SaiDoCampo(f.EdValor));
        ASSERT_TRUE(f.BtnAcresc->isEnabled());
        f.BtnAcresc->click();
    }
    Fixo noBanco(const QString &sql) { return FixoDe(valorNoBanco(sql)); }
    teste::DialogosTeste dialogos;
};


TEST_F(ConfRCh, DoisChequesDeQuinhentosAcertamMil)
{
    msgs.responde(BotaoMsg::Sim);
    dialogos.espera<TFPAConfRCh>([&](TFPAConfRCh &f) {
        identidade(f, "45");
        EXPECT_EQ(f.MEdCheque->text(), QStringLiteral("000.045"));
        EXPECT_EQ(f.EdCodBanco->text(), QStringLiteral("001"));
        EXPECT_EQ(f.EdBanco->text(), QStringLiteral("BANCO UM"));
        teste::DigitaNoCampo(f.EdValor, "500,00");
        f.BtnAcresc->click();
        EXPECT_TRUE(msgs.vazio());
        cheque(f, "46", "500,00");
        QTRY_VERIFY(!f.isVisible());
    });
    TFPAConfRCh f(false, "02", "1520");
    EXPECT_EQ(ExecutaModal(f), int(QDialog::Accepted));
    EXPECT_EQ(msgs.unica(), QStringLiteral("Valor da compra : 1000,00\rValor acertado : 1000,00\rPagamento acertado !\r\r"
                                           "Deseja fechar a venda ?"));
    EXPECT_EQ(valorNoBanco("select count(*) from RCh where Flag <> 3 and CodVinc = '1520-02'").toInt(), 2);
    EXPECT_EQ(valorNoBanco("select Cheque from RCh where Flag <> 3 order by Cheque").toString(), QStringLiteral("000.045"));
}

TEST_F(ConfRCh, CNPJIncompletoRecusado)
{
    dialogos.espera<TFPAConfRCh>([&](TFPAConfRCh &f) {
        EXPECT_TRUE(f.ChBoxTPJ->isChecked());
        f.MEdCNPJ_CPF->setText("12345678901");
        EXPECT_FALSE(f.confereRegra(f.MEdCNPJ_CPF));
        f.done(QDialog::Rejected);
    });
    TFPAConfRCh f(false, "02", "1520");
    ExecutaModal(f);
    EXPECT_EQ(msgs.unica(), QStringLiteral("CNPJ incompleto. Digite novamente."));
}

TEST_F(ConfRCh, ValorPorContaFicaNaVenda)
{
    msgs.responde(BotaoMsg::Sim);
    dialogos.espera<TFPAConfRCh>([&](TFPAConfRCh &f) {
        f.EdVrPC->setText("200,00");
        cheque(f, "7", "800,00");
        QTRY_VERIFY(!f.isVisible());
    });
    TFPAConfRCh f(false, "02", "1520");
    EXPECT_EQ(ExecutaModal(f), int(QDialog::Accepted));
    EXPECT_EQ(valorNoBanco("select count(*) from RCh where Flag <> 3").toInt(), 1);
    EXPECT_EQ(noBanco("select VrPC from PAPedC where Codigo = '02'"), Fixo(200));
}

TEST_F(ConfRCh, ChequeDeOutraVendaRecusado)
{
    insere("RCH", {"CODVINC", "CODBANCO", "CONTA", "CHEQUE", "TITULAR", "CLIENTE", "VALOR", "FLAG"},
           {"1519-01", "001", "1234", "000.045", "TIT", "CLI", "5", 1});
    dialogos.espera<TFPAConfRCh>([&](TFPAConfRCh &f) {
        f.EdCodBanco->setText("001");
        f.MEdCheque->setText("000.045");
        f.EdConta->setText("1234");
        EXPECT_FALSE(f.EntraDadosCheque());
        EXPECT_TRUE(f.EdConta->text().isEmpty());   // the entry was reset
        f.done(QDialog::Rejected);
    });
    TFPAConfRCh f(false, "02", "1520");
    ExecutaModal(f);
    EXPECT_EQ(msgs.unica(), QStringLiteral("Nº do Cheque : 000.045\rTítular : TIT\rCliente : CLI\r\r"
                                           "Cheque informado já tem acerto vinculado !"));
}

// A cheque of a bank not registered yet: leaving its code asks to include the bank, the
// bank register opens there, and once it is saved the code names it and the cheque is
// entered.  An empty code opens the bank list and takes the bank chosen.
TEST_F(ConfRCh, BancoDesconhecidoIncluidoAliMesmoECodigoVazioAbreALista)
{
    Administrador = true;   // a user who may open the bank register
    msgs.responde({BotaoMsg::Sim, BotaoMsg::Sim, BotaoMsg::Sim});   // include the bank, in the register too; close the sale
    dialogos
        .espera<TFPAConfRCh>([&](TFPAConfRCh &f) {
            // Empty code: the list, from which the user picks the bank already registered.
            EXPECT_TRUE(teste::SaiDoCampo(f.EdCodBanco, f.MEdCheque));
            EXPECT_EQ(f.EdCodBanco->text(), QStringLiteral("001"));
            EXPECT_EQ(f.EdBanco->text(), QStringLiteral("BANCO UM"));

            teste::DigitaNoCampo(f.EdCodBanco, "237");
            teste::SaiDoCampo(f.EdCodBanco);   // the question, then the register
            EXPECT_EQ(dialogos.vistos().value(2), QStringLiteral("vx::TFBancoInc"));
            EXPECT_TRUE(teste::SaiDoCampo(f.EdCodBanco));
            EXPECT_EQ(f.EdBanco->text(), QStringLiteral("BANCO NOVO"));
            teste::DigitaNoCampo(f.MEdCheque, "9");
            EXPECT_TRUE(teste::SaiDoCampo(f.MEdCheque));
            teste::DigitaNoCampo(f.EdConta, "4321");
            EXPECT_TRUE(teste::SaiDoCampo(f.EdConta));
            teste::DigitaNoCampo(f.EdValor, "1000,00");
            EXPECT_TRUE(teste::SaiDoCampo(f.EdValor));
            ASSERT_TRUE(f.BtnAcresc->isEnabled());
            f.BtnAcresc->click();
            QTRY_VERIFY(!f.isVisible());
        })
        .espera([](QDialog &d) {   // the bank list
            db::DataSet *ds = FModuleDoc->IBDSBanco;
            ds->close();
            ds->limpaParametros();
            ds->setSql(QStringLiteral("select * from Banco where Codigo = '001'"));
            ds->open();
            d.done(FormLoc::Escolhido);
        })
        .espera<TFBancoInc>([&](TFBancoInc &b) {
            EXPECT_TRUE(b.EdCodigo->hasFocus());
            teste::DigitaNoCampo(b.EdCodigo, "237");
            EXPECT_TRUE(teste::SaiDoCampo(b.EdCodigo));
            teste::DigitaNoCampo(b.EdBanco, "banco novo");
            ASSERT_TRUE(b.BtnGravar->isEnabled());
            b.BtnGravar->click();
            b.BtnAbandonar->click();
        });
    TFPAConfRCh f(false, "02", "1520");
    EXPECT_EQ(ExecutaModal(f), int(QDialog::Accepted));
    EXPECT_EQ(dialogos.vistos(), (QStringList{"vx::TFPAConfRCh", "vx::TFBancoLoc", "vx::TFBancoInc"}));
    EXPECT_EQ(msgs.textos().mid(0, 2), (QStringList{QStringLiteral("Banco não localizado.  Deseja incluir novo banco ?"),
                                                    QStringLiteral("Deseja incluir novo Banco")}));
    EXPECT_EQ(valorNoBanco("select Banco from Banco where Flag <> 3 and Codigo = '237'").toString(),
              QStringLiteral("BANCO NOVO"));
    EXPECT_EQ(valorNoBanco("select CodBanco || '|' || Cheque from RCh where Flag <> 3 and CodVinc = '1520-02'").toString(),
              QStringLiteral("237|000.009"));
}

} // namespace
