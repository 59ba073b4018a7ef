// "Gravar" stores what the user typed and chose, through the real finance forms: the amount
// paid of a payable kept over the date's recomputation, a listed cheque corrected in the
// payment-on-account dialog, an account of the second of two banks with the same number
// kept by bank and number in the issued cheque and its clearing, and a cheque to "&Outros"
// saved without the hidden supplier field opening its list.

#include "core/relogio.h"
#include "finance/ech_regras.h"
#include "finance/financeiro_regras.h"
#include "finance/tfccloc.h"
#include "finance/tfechinc.h"
#include "finance/tfpagbaixa.h"
#include "finance/tfrecbaixa.h"
#include "sales/test_vendas_comum.h"
#include "support/escolha_lista.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

using namespace vx;
using vx::teste::DialogosTeste;

namespace {

class GravarGuarda : public teste::Vendas {
protected:
    void SetUp() override
    {
        Vendas::SetUp();
        insere("BANCO", {"CODIGO", "BANCO", "FLAG"}, {"001", "BANCO UM", 1});
        insere("BANCO", {"CODIGO", "BANCO", "FLAG"}, {"002", "BANCO DOIS", 1});
        insere("FORNEC", {"CODIGO", "NOME", "PJ", "FLAG"}, {5, "CURTUME BOA VISTA", "Sim", 1});
        // One account number at two banks.
        insere("CC", {"CONTA", "CODBANCO", "BANCO", "AGENCIA", "TITULAR", "FLAG"}, {"500", "001", "BANCO UM", "0042", "EMPRESA UM", 1});
        insere("CC", {"CONTA", "CODBANCO", "BANCO", "AGENCIA", "TITULAR", "FLAG"}, {"500", "002", "BANCO DOIS", "0077", "EMPRESA DOIS", 1});
    }
    QStringList coluna(const char *sql)
    {
        QStringList r;
        for (const QVariantList &l : outra().linhas(QString::fromUtf8(sql)))
            r << l.value(0).toString().trimmed();
        return r;
    }
    // The account list opened with an empty account: the second bank's account chosen.
    void escolheContaDoBancoDois(DialogosTeste &d)
    {
        d.espera<TFCCLoc>([](TFCCLoc &l) {
            l.EdLoc->setFocus();
            for (const QChar ch : QStringLiteral("DOIS"))
                QTest::sendKeyEvent(QTest::Click, l.EdLoc, Qt::Key_unknown, QString(ch), Qt::NoModifier);
            l.BtnBusca->click();
            ASSERT_EQ(l.DBGrid1->model()->rowCount(), 1);
            vx::teste::EscolheLinha(l, 0);
        });
    }
};

// 1000,00 due ten days ago at 1,00 a day: leaving the date shows 10,00 of interest and
// 1010,00; the user pays 1030,00, leaving the amount shows 30,00 of interest, and that is
// what is stored.
TEST_F(GravarGuarda, BaixaDePagamentoGuardaOValorPagoDigitado)
{
    insere("TIPDOC", {"TIPO", "FLAG"}, {"DUPLICATA", 1});
    insere("PAG", {"CODIGO", "CODFORNEC", "FORNEC", "PJ", "TIPO", "DTDOC", "DTVENC", "VALOR", "VRJURO", "VRLIQ", "VRCONTA",
                   "BAIXA", "FLAG"},
           {"NF1", 5, "CURTUME BOA VISTA", "Sim", "DUPLICATA", QDate(2024, 4, 1), HojeLocal().addDays(-10), "1000", "1", "1000",
            "0", "Não", 1});
    TFPagBaixa form;
    DialogosTeste d;
    d.espera<TFPagBaixa>([&](TFPagBaixa &f) {
        teste::DigitaNoCampo(f.EdCodigo, QStringLiteral("NF1"));
        ASSERT_TRUE(teste::SaiDoCampo(f.EdCodigo));
        teste::DigitaNoCampo(f.EdCodFornec, QStringLiteral("5"));
        ASSERT_TRUE(teste::SaiDoCampo(f.EdCodFornec, f.RBtnBaixar));
        ASSERT_TRUE(teste::SaiDoCampo(f.MEdDtPgto));
        EXPECT_EQ(f.EdJrPgto->text(), QStringLiteral("10,00"));
        EXPECT_EQ(f.EdVrPgto->text(), QStringLiteral("1010,00"));
        teste::DigitaNoCampo(f.EdVrPgto, QStringLiteral("1030"));
        ASSERT_TRUE(teste::SaiDoCampo(f.EdVrPgto));
        EXPECT_EQ(f.EdJrPgto->text(), QStringLiteral("30,00"));
        ASSERT_TRUE(f.BtnGravar->isEnabled());
        f.BtnGravar->click();
        EXPECT_TRUE(f.EdCodigo->text().isEmpty());
        f.BtnAbandonar->click();
    });
    ExecutaModal(form);
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('|').toStdString();
    const auto l = outra().linhas("select Baixa, VrPgto, VrJrPgto from Pag where Codigo = 'NF1'");
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].value(0).toString().trimmed(), QStringLiteral("Sim"));
    EXPECT_EQ(FixoDe(l[0].value(1)), Fixo(1030));
    EXPECT_EQ(FixoDe(l[0].value(2)), Fixo(30));
}

// A cheque already listed, typed again by bank, number and account, is shown for
// correction; its amount corrected from 100,00 to 150,00 is what "A&crescentar" lists and
// what the closed payment stores.
TEST_F(GravarGuarda, ChequeDaListaCorrigidoEntraComOValorCorrigido)
{
    insere(QStringLiteral("REC"),
           {"CODIGO", "TIPO", "DTDOC", "PJ", "CODCLIENTE", "CLIENTE", "DTVENC", "VALOR", "VRLIQ", "VRCONTA", "BAIXA", "UDHUM",
            "FLAG"},
           {"D1", "Duplicata", QDate(2024, 4, 10), "Sim", 7, "CLIENTE SETE", QDate(2024, 5, 10), "1000", "1000", "0", "Não", "S1", 1});
    msgs.responde(BotaoMsg::Sim);   // "Deseja fechar recebimento ?"
    DialogosTeste d;
    d.espera<TFRecBaixa>([&](TFRecBaixa &f) {
        f.EdCodigo->setText("D1");
        ASSERT_TRUE(teste::SaiDoCampo(f.EdCodigo));
        f.RBtnConta->click();
        f.MEdDtVrConta->setText("15/05/24");
        f.EdVrConta->setText("500,00");
        f.CBoxFormaPgto->setCurrentText("Cheque");
        f.BtnAcrescentar->setEnabled(true);
        d.espera<TFRecBaixaRCh>([&](TFRecBaixaRCh &c) {
            auto chave = [&c] {
                teste::DigitaNoCampo(c.EdCodBanco, QStringLiteral("1"));
                ASSERT_TRUE(teste::SaiDoCampo(c.EdCodBanco));
                teste::DigitaNoCampo(c.MEdCheque, QStringLiteral("7"));
                ASSERT_TRUE(teste::SaiDoCampo(c.MEdCheque));
                teste::DigitaNoCampo(c.EdConta, QStringLiteral("c9"));
                ASSERT_TRUE(teste::SaiDoCampo(c.EdConta));
            };
            chave();
            teste::DigitaNoCampo(c.EdValor, QStringLiteral("100"));
            ASSERT_TRUE(teste::SaiDoCampo(c.EdValor));
            c.BtnAcresc->click();
            ASSERT_EQ(c.Cheques.size(), 1u);
            chave();
            EXPECT_EQ(c.EdValor->text(), QStringLiteral("100,00"));   // shown for correction
            teste::DigitaNoCampo(c.EdValor, QStringLiteral("150"));
            ASSERT_TRUE(teste::SaiDoCampo(c.EdValor));
            c.BtnAcresc->click();
            ASSERT_EQ(c.Cheques.size(), 1u);
            EXPECT_EQ(c.Cheques[0].valor, Fixo(150));
            teste::DigitaNoCampo(c.EdVrPC, QStringLiteral("350"));
            teste::SaiDoCampo(c.EdVrPC);   // settled: "Deseja fechar recebimento ?" Yes
            QTRY_VERIFY(!c.isVisible());
        });
        f.BtnAcrescentar->click();
        f.reject();
    });
    TFRecBaixa f;
    ExecutaModal(f);
    EXPECT_EQ(FixoDe(valorNoBanco("select Valor from RCh where Cheque = '000.007' and Conta = 'C9' and Flag <> 3")),
              Fixo(150));
}

// The account is chosen in the list as the second bank's: the cheque is stored on that
// bank, and the clearing form clears that bank's cheque, not the first bank's of the same
// account and number.
TEST_F(GravarGuarda, ContaEscolhidaNaListaFicaComOBancoEscolhido)
{
    cheques::DadosECh primeiro{"001", "BANCO UM", "0042", "EMPRESA UM", "500", "000.007", QDate(2024, 5, 2), Fixo(80), false, 0,
                               "OUTRO", false, QString()};
    ASSERT_EQ(teste::Mostrado(cheques::GravaECh(primeiro)), ResultadoRegra::Feito);
    {
        TFEChInc form;
        DialogosTeste d;
        d.espera<TFEChInc>([&](TFEChInc &f) {
            escolheContaDoBancoDois(d);
            ASSERT_TRUE(teste::SaiDoCampo(f.EdConta));
            EXPECT_EQ(f.EdCodBanco->text(), QStringLiteral("002"));
            teste::DigitaNoCampo(f.MEdCheque, QStringLiteral("7"));
            ASSERT_TRUE(teste::SaiDoCampo(f.MEdCheque));
            teste::DigitaNoCampo(f.EdValor, QStringLiteral("250"));
            ASSERT_TRUE(teste::SaiDoCampo(f.EdValor));
            f.RBtnOutros->click();
            teste::DigitaNoCampo(f.EdOutros, QStringLiteral("fulano"));
            f.BtnGravar->click();
            EXPECT_TRUE(f.EdConta->text().isEmpty());
            f.BtnAbandonar->click();
        });
        ExecutaModal(form);
        EXPECT_EQ(d.vistos(), (QStringList{"vx::TFEChInc", "vx::TFCCLoc"}));
    }
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('|').toStdString();
    EXPECT_EQ(coluna("select CodBanco || '|' || Agencia || '|' || cast(Valor as varchar(20)) || '|' || Fornec "
                                     "from ECh where Flag <> 3 and Conta = '500' and Cheque = '000.007' order by CodBanco"),
              (QStringList{"001|0042|80.0000|OUTRO", "002|0077|250.0000|FULANO"}));

    TFEChBaixa baixa;
    DialogosTeste d;
    d.espera<TFEChBaixa>([&](TFEChBaixa &f) {
        escolheContaDoBancoDois(d);
        ASSERT_TRUE(teste::SaiDoCampo(f.EdConta));
        teste::DigitaNoCampo(f.MEdCheque, QStringLiteral("7"));
        ASSERT_TRUE(teste::SaiDoCampo(f.MEdCheque, f.MEdDtComp));
        EXPECT_EQ(f.EdOutros->text(), QStringLiteral("FULANO"));
        f.MEdDtComp->setCursorPosition(0);
        for (const QChar ch : QStringLiteral("160524"))
            QTest::sendKeyEvent(QTest::Click, f.MEdDtComp, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        ASSERT_TRUE(teste::SaiDoCampo(f.MEdDtComp));
        f.BtnGravar->click();
        f.BtnAbandonar->click();
    });
    ExecutaModal(baixa);
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('|').toStdString();
    EXPECT_EQ(coluna("select CodBanco || '|' || Baixa from ECh where Flag <> 3 and Conta = '500' "
                                     "and Cheque = '000.007' order by CodBanco"),
              (QStringList{"001|Não", "002|Sim"}));
}

} // namespace
