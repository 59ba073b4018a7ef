// The partial confirmation form driven offscreen: the code field, the open quantity per
// slot across confirmations, the stock and open-quantity refusals, an item added with its
// debit and header, the same item added again, a removal, the net price from the order's
// own payment condition, a negative quantity, the reopening with linked payments and the
// close question.

#include "confirmation/cancelamento_conf.h"
#include "confirmation/conf_item.h"
#include "confirmation/conf_item_loc.h"
#include "confirmation/conf_parcial.h"
#include "confirmation/devolucao.h"
#include "confirmation/test_conf_comum.h"
#include "sales/entrada_pedido_regras.h"
#include "support/dialogos_teste.h"
#include "support/pressao_botao.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QApplication>
#include <QTest>

#include <algorithm>
#include <functional>

using namespace vx;

namespace {

class ConfParcial : public teste::ConfComum {
protected:
    void SetUp() override
    {
        ConfComum::SetUp();
        executa("delete from Tamanho");
        insere("TAMANHO", {"ITAM1", "ITAM2", "ITAM3", "ATAM3", "FLAG"}, {"33", "34", "35", "3", 1});
        grade("G1", "Sim", {"1", "1", "1"});
        // Order 30 with grid: slot 3 ordered 10, 4 of it confirmed in "01".
        pedido("30", true);
        item("30", "A", "001", "001", "G1", {"", "", "10"}, "10");
        conf("30", "01", 5);
        itemConf("30", "01", 5, "A", "G1", {"", "", "4"});
        estoque("A", {"0", "0", "50"});
        // Order 40 without grid, paid by condition 2 (financing 3,33%).
        insere("FPGTO", {"CODIGO", "DESCR", "TXFINANC", "FLAG"}, {2, "30 DIAS", "3.33", 1});
        insere("FPGTO", {"CODIGO", "DESCR", "TXFINANC", "FLAG"}, {3, "ZZ ULTIMA", "9", 1});
        pedido("40", false);
        executa("update PAPed set CodPgto = 2 where Codigo = '40'");
        item("40", "B", "001", "001", "", {"12"}, "10");
        estoque("B", {"100"});
    }
    // The form set up for the order and code typed, as the user leaves both fields.
    void abre(TFPAConfP &f, bool grade, const QString &ped, const QString &cod)
    {
        f.ComGrade = grade;
        f.configura();
        f.Reinicia();
        teste::WidgetDe(f, "EdCodPedido")->setText(ped);
        ASSERT_TRUE(f.EdCodPedidoExit());
        teste::WidgetDe(f, "EdCodConf")->setText(cod);
        ASSERT_TRUE(f.EdCodConfExit());
    }
    void produto(TFPAConfP &f, const QString &prod)
    {
        teste::WidgetDe(f, "EdCodProd")->setText(prod);
        ASSERT_TRUE(f.EdCodProdExit());
        f.PnlQtVrEnter();
    }
    QString slot(TFPAConfP &f, int n) { return teste::WidgetDe(f, QStringLiteral("EdQt%1").arg(n).toLatin1())->text(); }
    // Typed over what the field shows.
    void digita(TFPAConfP &f, int n, const QString &q)
    {
        QLineEdit *e = teste::WidgetDe(f, QStringLiteral("EdQt%1").arg(n).toLatin1());
        e->clear();
        QTest::keyClicks(e, q);
    }
    int itens(const QString &cod) { return conta("select count(*) from PAPedItemC where Flag <> 3 and CodConf = ? and CodPed = '30'", {cod}); }
};


TEST_F(ConfParcial, CodigoDaConfirmacao)
{
    struct Caso {
        QString digitado;
        bool aceito;
        QString mostrado, mensagem;
    };
    for (const Caso &c : {Caso{"3", true, "03", ""}, Caso{"0", false, "0", "Tem que ser informado o número da confirmação"},
                          Caso{"", true, "02", ""}, Caso{"1x", false, "1x", "O número informado não é um inteiro válido."}}) {
        SCOPED_TRACE(c.digitado.toStdString());
        msgs.limpa();
        TFPAConfP f;
        f.ComGrade = true;
        f.configura();
        f.Reinicia();
        teste::WidgetDe(f, "EdCodPedido")->setText("30");
        ASSERT_TRUE(f.EdCodPedidoExit());
        EXPECT_EQ(teste::WidgetDe<QLabel>(f, "PnlUltConf")->text(), QStringLiteral("Últ. Confirmação : 01"));
        teste::WidgetDe(f, "EdCodConf")->setText(c.digitado);
        EXPECT_EQ(f.EdCodConfExit(), c.aceito);
        EXPECT_EQ(teste::WidgetDe(f, "EdCodConf")->text(), c.mostrado);
        if (c.mensagem.isEmpty()) {
            EXPECT_TRUE(msgs.vazio());
        } else {
            EXPECT_EQ(msgs.unica(), c.mensagem);
        }
    }
}

TEST_F(ConfParcial, QuantidadeEmAbertoPorTamanho)
{
    TFPAConfP f;
    abre(f, true, "30", "02");
    produto(f, "A");
    EXPECT_EQ(slot(f, 3), QStringLiteral("6"));
    EXPECT_EQ(slot(f, 1), QString());
    digita(f, 3, "7");
    teste::BotaoDe(f, "BtnAcresc")->click();
    EXPECT_EQ(msgs.unica(), QStringLiteral("Tamanho : 35/3\rQt. Pedido : 10\rQt. Confirmado : 4\rQt. Restante : 6\r\r"
                                           "Quantidade informada na confirmação é maior que a quantidade informada no "
                                           "pedido e já confirmada!"));
    EXPECT_EQ(itens("02"), 0);
    EXPECT_EQ(estoqueSlot("A", 3), F("50"));
    // Reopening "01" shows its own 4.
    TFPAConfP g;
    abre(g, true, "30", "01");
    produto(g, "A");
    EXPECT_EQ(slot(g, 3), QStringLiteral("4"));
}

TEST_F(ConfParcial, EstoqueInsuficienteRecusado)
{
    executa("update PAEstoque set Qt3 = 5 where CodProd = 'A'");
    TFPAConfP f;
    abre(f, true, "30", "02");
    produto(f, "A");
    digita(f, 3, "6");
    teste::BotaoDe(f, "BtnAcresc")->click();
    EXPECT_EQ(msgs.unica(), QStringLiteral("Estoque atual no tamanho 35/3 : 5\rQuantidade informada : 6\r\r"
                                           "Quantidade informada é maior que estoque atual.  Confirmação cancelada."));
    EXPECT_EQ(itens("02"), 0);
    EXPECT_EQ(conta("select count(*) from PAPedC where Codigo = '02'"), 0);
}

TEST_F(ConfParcial, AcrescentaReacrescentaERemove)
{
    TFPAConfP f;
    abre(f, true, "30", "02");
    produto(f, "A");
    digita(f, 3, "5");
    teste::WidgetDe(f, "IEdQtVol")->setText("3");
    teste::BotaoDe(f, "BtnAcresc")->click();
    EXPECT_TRUE(msgs.vazio());
    EXPECT_EQ(itens("02"), 1);
    EXPECT_EQ(estoqueSlot("A", 3), F("45"));
    EXPECT_EQ(saidaSlot("A", QDate(2024, 5, 17), 3), F("5"));
    EXPECT_EQ(noBanco("select VrLiq from PAPedC where Flag <> 3 and Codigo = '02' and CodPed = '30'"), F("50"));
    EXPECT_EQ(conta("select QtVol from PAPedC where Flag <> 3 and Codigo = '02' and CodPed = '30'"), 3);
    EXPECT_EQ(teste::WidgetDe(f, "REdTLiqPed")->text(), QStringLiteral("50,00"));

    // The same item again: asked, then the old quantity goes back and the new one is debited.
    msgs.responde(BotaoMsg::Sim);
    produto(f, "A");
    EXPECT_EQ(slot(f, 3), QStringLiteral("5"));   // the confirmation's own quantity
    digita(f, 3, "6");
    teste::BotaoDe(f, "BtnAcresc")->click();
    EXPECT_EQ(msgs.unica(), QStringLiteral("Produto : A - PRODUTO A\rCor : 001 - AZUL\rTipo : 001 - PAR\rGrade : G1\r\r"
                                           "Confirmação já tem esse produto lançado.  Para lança-lo novamente o mesmo "
                                           "deverá ser excluido antes.\r\rConfirma Exclusão para Novo Lançamento ?"));
    EXPECT_EQ(itens("02"), 1);
    EXPECT_EQ(estoqueSlot("A", 3), F("44"));
    EXPECT_EQ(noBanco("select VrLiq from PAPedC where Flag <> 3 and Codigo = '02' and CodPed = '30'"), F("60"));

    // Removal gives the stock back and rewrites the header.
    msgs.limpa();
    msgs.responde(BotaoMsg::Sim);
    f.selecionaItem(0);
    teste::BotaoDe(f, "BtnEliminar")->click();
    EXPECT_EQ(msgs.unica(), QStringLiteral("Produto : A - PRODUTO A\rCor : 001 - AZUL\rTipo : 001 - PAR\rGrade : G1\r\r"
                                           "Confirma Exclusão ?"));
    EXPECT_EQ(itens("02"), 0);
    EXPECT_EQ(estoqueSlot("A", 3), F("50"));
    EXPECT_EQ(saidaSlot("A", QDate(2024, 5, 17), 3), F("0"));
    EXPECT_EQ(noBanco("select VrLiq from PAPedC where Flag <> 3 and Codigo = '02' and CodPed = '30'"), F("0"));
    EXPECT_EQ(conta("select count(*) from PAPedC where Flag <> 3 and Codigo = '02' and CodPed = '30'"), 1);   // code kept
}

TEST_F(ConfParcial, PrecoLiquidoDaCondicaoDoPedidoEQuantidadeNegativa)
{
    TFPAConfP f;
    abre(f, false, "40", "");
    EXPECT_EQ(teste::WidgetDe(f, "EdCodConf")->text(), QStringLiteral("01"));
    produto(f, "B");
    teste::WidgetDe(f, "REdVrUnit")->setText("10,00");
    ASSERT_TRUE(f.REdVrUnitExit());
    // 10 x (100 + 3,33) / 100, to four decimals: the order's condition, not the last one read.
    EXPECT_EQ(teste::WidgetDe(f, "REdVrliq")->text(), QStringLiteral("10,3330"));
    teste::WidgetDe(f, "IEdQt")->setText("-2");
    teste::BotaoDe(f, "BtnAcresc")->click();
    EXPECT_EQ(msgs.unica(), QStringLiteral("Quantidade informada não pode ser negativa.  Confirmação cancelada."));
    EXPECT_EQ(estoqueSlot("B", 1), F("100"));
    EXPECT_EQ(conta("select count(*) from PAPedItemC where CodPed = '40'"), 0);
}

// The financed net price is one rule: 10,0020 at 2,5 % is 10,25205, kept to four decimals
// with the tie to the even 10,2520, both where order entry applies its payment condition to
// the items and where the partial confirmation shows the price typed.
TEST_F(ConfParcial, PrecoFinanciadoIgualAoDaEntradaDoPedido)
{
    executa("update FPGTO set TXFINANC = 2.5 where CODIGO = 2");
    executa("update PAPedItem set VRBRUTO = 10.002 where CodPed = '40'");
    ASSERT_EQ(vendas::AplicaTxFinanc("40", 2, "30 DIAS", vendas::TaxaFinanc(2)), ResultadoRegra::Feito);
    const Fixo doPedido = noBanco("select VrLiq from PAPedItem where Flag <> 3 and CodPed = '40'");
    EXPECT_EQ(doPedido, F("10,252"));

    TFPAConfP f;
    abre(f, false, "40", "");
    produto(f, "B");
    teste::WidgetDe(f, "REdVrUnit")->setText("10,0020");
    ASSERT_TRUE(f.REdVrUnitExit());
    EXPECT_EQ(teste::WidgetDe(f, "REdVrliq")->text(), QStringLiteral("10,2520"));
    EXPECT_EQ(Fixo::deTexto(teste::WidgetDe(f, "REdVrliq")->text()), doPedido);
}

// The net price the form shows on leaving the price: the price increased by the financing
// rate of the order's payment condition, kept to four decimals (ties to even), the price
// itself when the rate or the price is zero.
TEST_F(ConfParcial, PrecoFinanciadoTabela)
{
    struct Caso {
        const char *taxa, *preco, *liquido;
    } const casos[] = {
        {"3.33", "10,00", "10,3330"},   {"0", "10,00", "10,0000"},     {"2.5", "10,0020", "10,2520"},
        {"2.5", "10,0060", "10,2562"},  {"2.5", "0,00", "0,0000"},     {"9", "12,34", "13,4506"},
        {"100", "1234,56", "2469,1200"}, {"0.01", "0,01", "0,0100"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.taxa) + " " + c.preco);
        executa("update FPGTO set TXFINANC = ? where CODIGO = 2", {QString::fromUtf8(c.taxa)});
        TFPAConfP f;
        abre(f, false, "40", "");
        produto(f, "B");
        QLineEdit *preco = teste::WidgetDe(f, "REdVrUnit");
        preco->clear();
        QTest::keyClicks(preco, QString::fromUtf8(c.preco));
        ASSERT_TRUE(f.REdVrUnitExit());
        EXPECT_EQ(teste::WidgetDe(f, "REdVrliq")->text(), QString::fromUtf8(c.liquido));
        EXPECT_EQ(Fixo::deTexto(teste::WidgetDe(f, "REdVrliq")->text()),
                  vendas::PrecoFinanciado(Fixo::deTexto(QString::fromUtf8(c.preco)), Fixo::deTexto(QString::fromUtf8(c.taxa))));
    }
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join("|").toStdString();
}

TEST_F(ConfParcial, SemGradeAcimaDoAbertoPergunta)
{
    conf("40", "01", 8);
    insere("PAPEDITEMC", {"ID_CONF", "CODCONF", "CODPED", "CODPROD", "PROD", "CODCOR", "CODTIPO", "GRADE", "UNID", "QT1", "FLAG"},
           {8, "01", "40", "B", "PRODUTO B", "001", "001", "", "PR", "10", 1});
    msgs.responde(BotaoMsg::Sim);
    TFPAConfP f;
    abre(f, false, "40", "02");
    produto(f, "B");
    teste::WidgetDe(f, "IEdQt")->setText("5");
    teste::BotaoDe(f, "BtnAcresc")->click();
    EXPECT_EQ(msgs.unica(), QStringLiteral("Qt. Pedido : 12\rQt. Confirmado : 10\rQt. Restante : 2\r\r"
                                           "Quantidade informada na confirmação é maior que a quantidade informada no "
                                           "pedido e já confirmada!\r\rDeseja continuar ?"));
    EXPECT_EQ(noBanco("select Qt1 from PAPedItemC where Flag <> 3 and CodConf = '02' and CodPed = '40'"), F("5"));
    EXPECT_EQ(estoqueSlot("B", 1), F("95"));
}

TEST_F(ConfParcial, ReaberturaExaminaTodosOsVinculadosAntesDeExcluir)
{
    // An open receivable and a returned cheque: both questions answered Yes, then the
    // cheque refuses and nothing is deleted.
    rec("R1", "30-01");
    cheque("000.001", "30-01", "Sim");
    msgs.responde({BotaoMsg::Sim, BotaoMsg::Sim});
    TFPAConfP f;
    f.ComGrade = true;
    f.configura();
    f.Reinicia();
    teste::WidgetDe(f, "EdCodPedido")->setText("30");
    ASSERT_TRUE(f.EdCodPedidoExit());
    teste::WidgetDe(f, "EdCodConf")->setText("01");
    EXPECT_TRUE(f.EdCodConfExit());
    EXPECT_EQ(msgs.textos().last(), QStringLiteral("Banco : 001 - BANCO\rNº Cheque : 000.001\rNº Conta : 123\r\r"
                                                   "Cheque devolvido e não acertado com o cliente.\r\rAlteração negada!"));
    EXPECT_EQ(conta("select count(*) from Rec where Flag <> 3 and CodVinc = '30-01'"), 1);
    EXPECT_EQ(conta("select count(*) from RCh where Flag <> 3 and CodVinc = '30-01'"), 1);
    EXPECT_TRUE(teste::WidgetDe(f, "EdCodPedido")->text().isEmpty());   // reset

    // All open: both deleted, and the confirmation is reopened.
    executa("update RCh set Devol = 'Não'");
    msgs.limpa();
    msgs.responde({BotaoMsg::Sim, BotaoMsg::Sim});
    abre(f, true, "30", "01");
    EXPECT_EQ(conta("select count(*) from Rec where Flag <> 3 and CodVinc = '30-01'"), 0);
    EXPECT_EQ(conta("select count(*) from RCh where Flag <> 3 and CodVinc = '30-01'"), 0);
    EXPECT_EQ(f.itensConfirmados().size(), 1u);
}

TEST_F(ConfParcial, FecharSemPagamentoPergunta)
{
    msgs.responde(BotaoMsg::Sim);
    TFPAConfP f;
    abre(f, true, "30", "01");
    f.reject();
    EXPECT_EQ(msgs.unica(), QStringLiteral("Ainda não foi efetuado o pagamento da confirmação.\r\r"
                                           "Deseja efetuar o pagamento agora?"));
    EXPECT_EQ(chamadas, (QStringList{"OfereceDFConf 01 30", "AbrePAPgto 01 30"}));
    EXPECT_EQ(f.result(), 0);
    EXPECT_TRUE(teste::WidgetDe(f, "EdCodPedido")->text().isEmpty());
    // Paid by a receivable: closing no longer asks.
    abre(f, true, "30", "01");
    rec("R1", "30-01");
    msgs.limpa();
    f.reject();
    EXPECT_TRUE(msgs.vazio());
}

TEST_F(ConfParcial, DuasEstacoesNoUltimoParAbertoSoUmaConfirma)
{
    // Both stations see 6 open in slot 3; the other station takes them first.
    TFPAConfP f;
    abre(f, true, "30", "02");
    produto(f, "A");
    EXPECT_EQ(slot(f, 3), QStringLiteral("6"));
    confirmacao::ItemConfirmado ic;
    ic.codConf = "03";
    ic.item = {"30", "A", "001", "001", "G1"};
    ic.prod = "PRODUTO A";
    ic.unid = "PR";
    ic.qt[2] = F("6");
    EXPECT_EQ(confirmacao::AcrescentaItemParcial(ic, true, QDate(2024, 5, 17), false, {}, std::nullopt, Exato(1), &outra()),
              ResultadoRegra::Feito);
    digita(f, 3, "6");
    teste::BotaoDe(f, "BtnAcresc")->click();
    EXPECT_EQ(msgs.mensagens().size(), 1);
    EXPECT_EQ(itens("02"), 0);
    EXPECT_EQ(noBanco("select sum(Qt3) from PAPedItemC where Flag <> 3 and CodPed = '30'"), F("10"));
    EXPECT_EQ(estoqueSlot("A", 3), F("44"));
    // The rule itself re-checks under the order's lock: a second addition of the same
    // quantity is refused even when the form's own check is passed by.
    msgs.limpa();
    ic.codConf = "04";
    EXPECT_EQ(confirmacao::AcrescentaItemParcial(ic, true, QDate(2024, 5, 17), false, {}), ResultadoRegra::Recusado);
    EXPECT_EQ(conta("select count(*) from PAPedC where Flag <> 3 and Codigo = '04'"), 0);
    EXPECT_EQ(estoqueSlot("A", 3), F("44"));
}

TEST_F(ConfParcial, PedidoEscolhidoNaListaQuandoVazio)
{
    confirmacao::DefineEscolhaPedido([](bool comGrade) { return comGrade ? QStringLiteral("30") : QString(); });
    TFPAConfP f;
    f.ComGrade = true;
    f.configura();
    f.Reinicia();
    EXPECT_TRUE(f.EdCodPedidoExit());
    EXPECT_EQ(teste::WidgetDe(f, "EdCodPedido")->text(), QStringLiteral("30"));
    f.ComGrade = false;
    teste::WidgetDe(f, "EdCodPedido")->clear();
    EXPECT_FALSE(f.EdCodPedidoExit());   // the list abandoned: the focus stays
    confirmacao::DefineEscolhaPedido({});
    teste::WidgetDe(f, "EdCodPedido")->setText("999");
    EXPECT_FALSE(f.EdCodPedidoExit());   // not found and no list
    EXPECT_EQ(msgs.unica(), QStringLiteral("Número do Pedido : 999\rPedido não localizado."));
}

TEST_F(ConfParcial, ListarFinalizaEImprime)
{
    TFPAConfP f;
    abre(f, true, "30", "01");
    ASSERT_TRUE(teste::BotaoDe(f, "BtnListar")->isEnabled());
    teste::BotaoDe(f, "BtnListar")->click();
    EXPECT_EQ(chamadas, (QStringList{"OfereceDFConf 01 30", "AbrePAPgto 01 30", "ListaConf 30 01"}));
    // A document issued now: no payment form.
    chamadas.clear();
    emiteDF = true;
    abre(f, true, "30", "01");
    teste::BotaoDe(f, "BtnNovo")->click();
    EXPECT_EQ(chamadas, (QStringList{"OfereceDFConf 01 30"}));
    EXPECT_TRUE(msgs.vazio());
}

TEST_F(ConfParcial, CorETipoDigitadosSaoCompletados)
{
    TFPAConfP f;
    abre(f, false, "40", "01");
    teste::WidgetDe(f, "EdCodCor")->setText("1");
    EXPECT_TRUE(f.EdCodCorExit());
    EXPECT_EQ(teste::WidgetDe(f, "EdCodCor")->text(), QStringLiteral("001"));
    EXPECT_EQ(teste::WidgetDe(f, "EdTipoCor")->text(), QStringLiteral("AZUL"));
    teste::WidgetDe(f, "EdCodTipo")->setText("001");
    EXPECT_TRUE(f.EdCodTipoExit());
    EXPECT_EQ(teste::WidgetDe(f, "EdTipo")->text(), QStringLiteral("PAR"));
}


// The captions the Parts give: the partial confirmation's salesperson and client codes, the
// volume and display-stand fields of the return and cancellation forms.
TEST_F(ConfParcial, RotulosComoNasPartes)
{
    auto texto = [](QWidget &f, const char *nome) {
        QLabel *l = f.findChild<QLabel *>(QString::fromLatin1(nome));
        EXPECT_NE(l, nullptr) << nome;
        return l ? l->text() : QString();
    };
    TFPAConfP p;
    EXPECT_EQ(texto(p, "Label11"), QStringLiteral("Cód. Vendedor(a)"));
    EXPECT_EQ(texto(p, "Label12"), QStringLiteral("Código do Cliente"));
    TFPAPedDev d;
    TFPAPedCanc c;
    for (QWidget *f : {static_cast<QWidget *>(&d), static_cast<QWidget *>(&c)}) {
        SCOPED_TRACE(f->metaObject()->className());
        EXPECT_EQ(texto(*f, "Label5"), QStringLiteral("Qt. Vol."));
        EXPECT_EQ(texto(*f, "Label8"), QStringLiteral("Qt. Exp."));
        EXPECT_EQ(texto(*f, "Label10"), QStringLiteral("Total"));
    }
}

// The form shown as the user has it: the order and the code typed and left with Tab, the
// product typed and left; passo then goes on from the colour.
void confirmaNaTela(TFPAConfP &f, bool grade, const QString &ped, const QString &cod, const QString &prod,
                    const std::function<void()> &passo)
{
    f.ComGrade = grade;
    teste::DialogosTeste d;
    d.espera([&](QDialog &) {
        teste::DigitaNoCampo(teste::WidgetDe(f, "EdCodPedido"), ped);
        ASSERT_TRUE(teste::SaiDoCampo(teste::WidgetDe(f, "EdCodPedido")));
        teste::DigitaNoCampo(teste::WidgetDe(f, "EdCodConf"), cod);
        ASSERT_TRUE(teste::SaiDoCampo(teste::WidgetDe(f, "EdCodConf")));
        teste::DigitaNoCampo(teste::WidgetDe(f, "EdCodProd"), prod);
        ASSERT_TRUE(teste::SaiDoCampo(teste::WidgetDe(f, "EdCodProd")));
        passo();
        if (f.isVisible())
            f.done(0);
    });
    ExecutaModal(f);
}

// Without grid, 12 ordered and 10 confirmed in "01": entering the quantity by keyboard
// shows the 2 still open with the order's price, and Tab from the weight reaches
// "A&crescentar" (the panel's own fills enabled it), which confirms the 2.
TEST_F(ConfParcial, SemGradeMostraOAbertoETabChegaAoAcrescentar)
{
    conf("40", "01", 8);
    itemConf("40", "01", 8, "B", "", {"10"});
    TFPAConfP f;
    confirmaNaTela(f, false, "40", "02", "B", [&] {
        ASSERT_TRUE(teste::SaiDoCampo(teste::WidgetDe(f, "EdCodCor")));
        ASSERT_TRUE(teste::SaiDoCampo(teste::WidgetDe(f, "EdCodTipo")));
        ASSERT_EQ(QApplication::focusWidget(), teste::WidgetDe(f, "IEdQt"));
        EXPECT_EQ(teste::WidgetDe(f, "IEdQt")->text(), QStringLiteral("2"));
        EXPECT_EQ(teste::WidgetDe(f, "REdVrUnit")->text(), QStringLiteral("10,00"));
        ASSERT_TRUE(teste::SaiDoCampo(teste::WidgetDe(f, "IEdQt")));
        ASSERT_TRUE(teste::SaiDoCampo(teste::WidgetDe(f, "REdVrUnit")));
        ASSERT_TRUE(teste::SaiDoCampo(teste::WidgetDe(f, "REdPesoReal")));
        ASSERT_EQ(QApplication::focusWidget(), teste::BotaoDe(f, "BtnAcresc"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('|').toStdString();
    EXPECT_EQ(noBanco("select Qt1 from PAPedItemC where Flag <> 3 and CodConf = '02' and CodPed = '40'"), F("2"));
    EXPECT_EQ(noBanco("select VrBruto from PAPedItemC where Flag <> 3 and CodConf = '02' and CodPed = '40'"), F("10"));
    EXPECT_EQ(noBanco("select VrBruto from PAPedC where Flag <> 3 and Codigo = '02' and CodPed = '40'"), F("20"));
    EXPECT_EQ(estoqueSlot("B", 1), F("98"));
}

// With grid, a click straight into a size (or into the price first) runs the panel's step:
// the size typed then is kept when the user goes on to the price, and the item is stored
// at the order's price, never at 0.
TEST_F(ConfParcial, CliqueDiretoNoTamanhoTrazOPrecoEGuardaODigitado)
{
    for (const char *primeiro : {"EdQt3", "REdVrUnit"}) {
        SCOPED_TRACE(primeiro);
        executa("delete from PAPedItemC where CodConf = '02'");
        executa("delete from PAPedC where Codigo = '02'");
        executa("update PAEstoque set Qt3 = 50 where CodProd = 'A'");
        msgs.limpa();
        TFPAConfP f;
        confirmaNaTela(f, true, "30", "02", "A", [&] {
            EXPECT_EQ(teste::WidgetDe<QComboBox>(f, "CBoxGrade")->currentText(), QStringLiteral("G1"));
            QTest::mouseClick(teste::WidgetDe(f, primeiro), Qt::LeftButton);
            EXPECT_EQ(teste::WidgetDe(f, "REdVrUnit")->text(), QStringLiteral("10,00"));
            EXPECT_EQ(teste::WidgetDe(f, "EdQt3")->text(), QStringLiteral("6"));
            QTest::mouseClick(teste::WidgetDe(f, "EdQt3"), Qt::LeftButton);
            teste::DigitaNoCampo(teste::WidgetDe(f, "EdQt3"), "5");
            ASSERT_TRUE(teste::SaiDoCampo(teste::WidgetDe(f, "EdQt3")));
            ASSERT_EQ(QApplication::focusWidget(), teste::WidgetDe(f, "REdVrUnit"));
            EXPECT_EQ(teste::WidgetDe(f, "EdQt3")->text(), QStringLiteral("5"));
            QPushButton *acresc = teste::BotaoDe(f, "BtnAcresc");
            ASSERT_TRUE(acresc->isEnabled());
            QTest::mouseClick(acresc, Qt::LeftButton);
        });
        EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('|').toStdString();
        EXPECT_EQ(noBanco("select Qt3 from PAPedItemC where Flag <> 3 and CodConf = '02' and CodPed = '30'"), F("5"));
        EXPECT_EQ(noBanco("select VrBruto from PAPedItemC where Flag <> 3 and CodConf = '02' and CodPed = '30'"), F("10"));
        EXPECT_EQ(noBanco("select VrLiq from PAPedItemC where Flag <> 3 and CodConf = '02' and CodPed = '30'"), F("10"));
        EXPECT_EQ(noBanco("select VrBruto from PAPedC where Flag <> 3 and Codigo = '02' and CodPed = '30'"), F("50"));
        EXPECT_EQ(estoqueSlot("A", 3), F("45"));
    }
}

// With two grids of the same product, the grid is chosen in its drop-down by the mouse and
// the user clicks straight into a size (a moment later, or at once, the drop-down's click
// and the size's one back to back): the choice runs the panel's step (the order's price,
// the open quantity of that grid), and the item is stored as the screen shows it.
TEST_F(ConfParcial, GradeEscolhidaNaListaECliqueNoTamanhoTrazOPasso)
{
    grade("G2", "Sim", {"2", "2", "2"});
    item("30", "A", "001", "001", "G2", {"", "", "8"}, "12");
    for (const bool deImediato : {false, true}) {
        SCOPED_TRACE(deImediato ? "size clicked at once" : "size clicked a moment later");
        executa("delete from PAPedItemC where CodConf = '02'");
        executa("delete from PAPedC where Codigo = '02'");
        TFPAConfP f;
        confirmaNaTela(f, true, "30", "02", "A", [&] {
            // Two items of "A": colour, type and grid are the user's.
            EXPECT_EQ(teste::WidgetDe(f, "EdCodCor")->text(), QString());
            teste::DigitaNoCampo(teste::WidgetDe(f, "EdCodCor"), "001");
            ASSERT_TRUE(teste::SaiDoCampo(teste::WidgetDe(f, "EdCodCor")));
            teste::DigitaNoCampo(teste::WidgetDe(f, "EdCodTipo"), "001");
            auto *cb = teste::WidgetDe<QComboBox>(f, "CBoxGrade");
            ASSERT_TRUE(teste::SaiDoCampo(teste::WidgetDe(f, "EdCodTipo"), cb));
            // The drop-down opened by a click, G2 clicked in its list.
            QTest::mouseClick(cb, Qt::LeftButton);
            QAbstractItemView *lista = cb->view();
            ASSERT_TRUE(lista->isVisible());
            const int g2 = cb->findText(QStringLiteral("G2"));
            ASSERT_GE(g2, 0);
            const QRect r = lista->visualRect(lista->model()->index(g2, 0));
            // A release right after the drop-down opened is taken as the end of the click that
            // opened it: the user's choice comes a moment later.
            QTest::qWait(QApplication::doubleClickInterval() + 100);
            QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, r.center());
            if (!deImediato) {
                QTest::qWait(50);
                ASSERT_EQ(cb->currentText(), QStringLiteral("G2"));
            }
            QTest::mouseClick(teste::WidgetDe(f, "EdQt3"), Qt::LeftButton);
            EXPECT_EQ(cb->currentText(), QStringLiteral("G2"));
            EXPECT_EQ(teste::WidgetDe(f, "REdVrUnit")->text(), QStringLiteral("12,00"));
            EXPECT_EQ(teste::WidgetDe(f, "EdQt3")->text(), QStringLiteral("8"));
            teste::DigitaNoCampo(teste::WidgetDe(f, "EdQt3"), "6");
            QTest::mouseClick(teste::BotaoDe(f, "BtnAcresc"), Qt::LeftButton);
        });
        EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('|').toStdString();
        msgs.limpa();
        EXPECT_EQ(noBanco("select Qt3 from PAPedItemC where Flag <> 3 and CodConf = '02' and CodPed = '30' and Grade = 'G2'"), F("6"));
        EXPECT_EQ(noBanco("select VrBruto from PAPedItemC where Flag <> 3 and CodConf = '02' and CodPed = '30' and Grade = 'G2'"), F("12"));
    }
}

// A price typed over the order's and "A&crescentar" pressed straight away, by its
// accelerator, by Enter on it or by a click, with and without grid: the confirmed item is
// stored as the screen shows it, its net price from the typed one (the order's condition:
// 3,33 % over 12 is 12,3996; none for order 30).
TEST_F(ConfParcial, PrecoDigitadoEAcrescentarDeQualquerModoGravaOQueATelaMostra)
{
    struct Painel {
        const char *nome;
        bool grade;
        const char *ped, *prod, *qtCampo, *qt, *coluna, *liq;
    } const paineis[] = {
        {"without grid", false, "40", "B", "IEdQt", "2", "Qt1", "12.3996"},
        {"grid", true, "30", "A", "EdQt3", "5", "Qt3", "12"},
    };
    for (const Painel &p : paineis) {
        for (const teste::ModoPressao &m : teste::ModosPressao) {
            SCOPED_TRACE(std::string(p.nome) + ", " + m.nome);
            executa("delete from PAPedItemC where CodConf = '02'");
            executa("delete from PAPedC where Codigo = '02'");
            msgs.limpa();
            TFPAConfP f;
            confirmaNaTela(f, p.grade, p.ped, "02", p.prod, [&] {
                if (!p.grade) {
                    ASSERT_TRUE(teste::SaiDoCampo(teste::WidgetDe(f, "EdCodCor")));
                    ASSERT_TRUE(teste::SaiDoCampo(teste::WidgetDe(f, "EdCodTipo")));
                }
                QTest::mouseClick(teste::WidgetDe(f, p.qtCampo), Qt::LeftButton);
                teste::DigitaNoCampo(teste::WidgetDe(f, p.qtCampo), p.qt);
                QLineEdit *preco = teste::WidgetDe(f, "REdVrUnit");
                teste::DigitaNoCampo(preco, "12");
                ASSERT_EQ(QApplication::focusWidget(), preco);
                teste::Pressiona(teste::BotaoDe(f, "BtnAcresc"), m.modo);
            });
            EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('|').toStdString();
            const QString onde = QStringLiteral(" from PAPedItemC where Flag <> 3 and CodConf = '02' and CodPed = '%1'").arg(p.ped);
            EXPECT_EQ(noBanco(QStringLiteral("select %1").arg(p.coluna) + onde), F(p.qt));
            EXPECT_EQ(noBanco("select VrBruto" + onde), F("12"));
            EXPECT_EQ(noBanco("select VrLiq" + onde), F(p.liq));
        }
    }
}

// The item loaded with the open quantity of two of its grids (6 open, a grid of 3) shows
// them in "Qt. Total de Grade" at once, before any field of it is left.
TEST_F(ConfParcial, ItemCarregadoMostraQuantasGradesFaz)
{
    TFPAConfP f;
    confirmaNaTela(f, true, "30", "02", "A", [&] {
        QTest::mouseClick(teste::WidgetDe(f, "EdQt3"), Qt::LeftButton);
        EXPECT_EQ(teste::WidgetDe(f, "IEdQt")->text(), QStringLiteral("6"));
        EXPECT_EQ(teste::WidgetDe(f, "IEdQtTotal")->text(), QStringLiteral("2"));
    });
}

// The product left empty opens the order's items: the list shows every column whole, side
// by side (no column off its edge), and the line the user picks fills the item it carries:
// product, colour, type and grid, for a product the order holds in two grids.
TEST_F(ConfParcial, ListaDeItensMostraAsColunasEALinhaEscolhidaPreencheOItem)
{
    grade("G2", "Sim", {"1", "1"});
    item("30", "A", "001", "001", "G2", {"2", "2"}, "10");
    TFPAConfP f;
    f.ComGrade = true;
    QStringList cortadas, tela;
    int alemDaBorda = -1;
    teste::DialogosTeste d;
    d.espera([&](QDialog &) {
        teste::DigitaNoCampo(teste::WidgetDe(f, "EdCodPedido"), "30");
        ASSERT_TRUE(teste::SaiDoCampo(teste::WidgetDe(f, "EdCodPedido")));
        teste::DigitaNoCampo(teste::WidgetDe(f, "EdCodConf"), "02");
        ASSERT_TRUE(teste::SaiDoCampo(teste::WidgetDe(f, "EdCodConf")));
        ASSERT_TRUE(teste::SaiDoCampo(teste::WidgetDe(f, "EdCodProd")));
        for (const char *nome : {"EdCodProd", "EdProd", "EdCodCor", "EdTipoCor", "EdCodTipo", "EdTipo"})
            tela << teste::WidgetDe(f, nome)->text();
        tela << f.findChild<QComboBox *>(QStringLiteral("CBoxGrade"))->currentText();
        f.done(0);
    });
    d.espera<TFPAPedItemLoc>([&](TFPAPedItemLoc &l) {
        auto *g = l.findChild<QTableWidget *>(QStringLiteral("DBGrid1"));
        alemDaBorda = g->horizontalScrollBar()->maximum();
        const QFontMetrics fm(g->font());
        for (int j = 0; j < g->columnCount(); ++j) {
            int precisa = g->horizontalHeader()->sectionSizeHint(j);
            for (int i = 0; i < g->rowCount(); ++i)
                precisa = std::max(precisa, fm.horizontalAdvance(g->item(i, j)->text()) + 6);
            if (g->columnWidth(j) < precisa)
                cortadas << g->horizontalHeaderItem(j)->text();
        }
        for (int i = 0; i < g->rowCount(); ++i)
            if (g->item(i, 3)->text() == QLatin1String("G2"))
                g->selectRow(i);
        l.findChild<QPushButton *>(QStringLiteral("BtnExportar"))->click();
    });
    ExecutaModal(f);
    EXPECT_EQ(alemDaBorda, 0);
    EXPECT_TRUE(cortadas.isEmpty()) << cortadas.join(", ").toStdString();
    EXPECT_EQ(tela, (QStringList{"A", "PRODUTO A", "001", "AZUL", "001", "PAR", "G2"}));
}

// A size changed and left: the item's quantity, its grids and the net total follow at once
// (6 open in slot 3 at 10,00 shown, 5 typed: 5 pairs, 5 grids of G1... its standard is 3 a
// grid, so 1,6667, and 50,0000), and what is stored is what they show.
TEST_F(ConfParcial, TamanhoDeixadoAtualizaQuantidadeETotais)
{
    TFPAConfP f;
    confirmaNaTela(f, true, "30", "02", "A", [&] {
        QTest::mouseClick(teste::WidgetDe(f, "EdQt3"), Qt::LeftButton);
        ASSERT_EQ(teste::WidgetDe(f, "IEdQt")->text(), QStringLiteral("6"));
        ASSERT_EQ(teste::WidgetDe(f, "REdTLiqGr")->text(), QStringLiteral("60,0000"));
        teste::DigitaNoCampo(teste::WidgetDe(f, "EdQt3"), "5");
        // Left for the price, inside the same panel.
        ASSERT_TRUE(teste::SaiDoCampo(teste::WidgetDe(f, "EdQt3"), teste::WidgetDe(f, "REdVrUnit")));
        EXPECT_EQ(teste::WidgetDe(f, "IEdQt")->text(), QStringLiteral("5"));
        EXPECT_EQ(teste::WidgetDe(f, "IEdQtTotal")->text(), QStringLiteral("1,6667"));
        EXPECT_EQ(teste::WidgetDe(f, "REdTLiqGr")->text(), QStringLiteral("50,0000"));
        QTest::mouseClick(teste::BotaoDe(f, "BtnAcresc"), Qt::LeftButton);
    });
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('|').toStdString();
    EXPECT_EQ(noBanco("select Qt3 from PAPedItemC where Flag <> 3 and CodConf = '02' and CodPed = '30'"), F("5"));
    EXPECT_EQ(noBanco("select VrLiq from PAPedC where Flag <> 3 and Codigo = '02' and CodPed = '30'"), F("50"));
}

// A price typed, then a click on the item grid, then "A&crescentar": the price leaves its
// field on the way (the grid runs no rule, the button completes the field first), so the
// item has the net price of the typed one.
TEST_F(ConfParcial, PrecoDigitadoCliqueNaGradeDeItensEAcrescentar)
{
    TFPAConfP f;
    confirmaNaTela(f, false, "40", "02", "B", [&] {
        ASSERT_TRUE(teste::SaiDoCampo(teste::WidgetDe(f, "EdCodCor")));
        ASSERT_TRUE(teste::SaiDoCampo(teste::WidgetDe(f, "EdCodTipo")));
        QTest::mouseClick(teste::WidgetDe(f, "IEdQt"), Qt::LeftButton);
        teste::DigitaNoCampo(teste::WidgetDe(f, "IEdQt"), "2");
        QLineEdit *preco = teste::WidgetDe(f, "REdVrUnit");
        QTest::mouseClick(preco, Qt::LeftButton);
        teste::DigitaNoCampo(preco, "12");
        auto *grade = teste::WidgetDe<QAbstractItemView>(f, "DBGrdItemC");
        QTest::mouseClick(grade->viewport(), Qt::LeftButton);
        ASSERT_TRUE(grade->hasFocus());
        QTest::mouseClick(teste::BotaoDe(f, "BtnAcresc"), Qt::LeftButton);
    });
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('|').toStdString();
    const QString onde = QStringLiteral(" from PAPedItemC where Flag <> 3 and CodConf = '02' and CodPed = '40'");
    EXPECT_EQ(noBanco("select VrBruto" + onde), F("12"));
    EXPECT_EQ(noBanco("select VrLiq" + onde), F("12.3996"));
}

} // namespace
