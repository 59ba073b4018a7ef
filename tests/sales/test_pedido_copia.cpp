// The order copy form: an order chosen by number is shown and copied under a new number
// (a number a live order has is skipped), quantities and the observation exactly, with the
// stock debited; a short size refuses the copy as a whole; the other grid kind is refused.

#include "sales/pedido_copia.h"
#include "test_pedido_entrada_comum.h"
#include "sales/servicos_vendas.h"

#include <QLabel>
#include <QPushButton>

using namespace vx;

namespace {

class FormCopia : public vx::teste::PedidoEntrada {
protected:
    void SetUp() override
    {
        PedidoEntrada::SetUp();
        servicos::RegistraVerificaPgtoVinc([this](const QString &, const QString &codPed, bool) {
            pagamentos << codPed;
            return false;
        });
    }
    void TearDown() override
    {
        // The registered function writes into this fixture, so it is removed before the base class
        // tears down.
        servicos::LimpaServicos();
        PedidoEntrada::TearDown();
    }
    QStringList pagamentos;
};


TEST_F(FormCopia, CopiaComNumeroNovoQuantidadesExatasEBaixa)
{
    // Two different letters make a remark that was cut or altered visible in the comparison.
    const QString obs = QString(150, QLatin1Char('O')) + QString(30, QLatin1Char('F'));
    pedido("600", false, 1, obs, cliente);
    item("600", "P1", "007", tipo, "", {"2,5"}, "10", "10", "OBS DO ITEM");
    // A step of 0 reads the generator without advancing it. The next number, atual + 1, is then
    // given to a live order, so the copy has to come out as atual + 2.
    const qlonglong atual = valorNoBanco("select gen_id(Gen_PAPed, 0) from rdb$database").toLongLong();
    pedido(QString::number(atual + 1), false);
    const QString novo = QString::number(atual + 2);
    TFPAPedCopia f;
    f.ComGrade = false;
    // Queued before the form opens, because the question comes up inside the click on BtnCopiar.
    msgs.responde(BotaoMsg::Nao);   // "Deseja listar pedido ?"
    abre(f, [&] {
        EXPECT_FALSE(campo<QPushButton>(&f, "BtnCopiar")->isEnabled());
        digita(campo(&f, "EdCodPedido"), "600");
        // Moving the focus away from the number is what loads the order: 2,5 at 10 gives the 25,00
        // checked below.
        vai(campo(&f, "EdCodTabela"));
        EXPECT_EQ(campo(&f, "EdObs")->text(), obs);
        EXPECT_EQ(campo(&f, "REdTBrPed")->text(), "25,00");
        ASSERT_TRUE(campo<QPushButton>(&f, "BtnCopiar")->isEnabled());
        campo<QPushButton>(&f, "BtnCopiar")->click();
        EXPECT_FALSE(campo<QPushButton>(&f, "BtnCopiar")->isEnabled());
        EXPECT_TRUE(campo(&f, "EdCodPedido")->text().isEmpty());
        // The highest live order stays the source.
        EXPECT_EQ(campo<QLabel>(&f, "PnlUltCod")->text(), "Último Pedido : 600");
    });
    // A failed ASSERT inside the function given to abre leaves only that function, so the count is
    // checked here before the messages are read by index.
    ASSERT_GE(msgs.textos().size(), 2);
    EXPECT_EQ(msgs.textos()[0], "Rotina concluída!\r\rNúmero do Pedido criado : " + novo);
    EXPECT_EQ(msgs.textos()[1], "Deseja listar pedido ?");
    EXPECT_EQ(pagamentos, QStringList{novo});
    EXPECT_EQ(valorNoBanco("select OBS from PAPED where CODIGO = ?", {novo}).toString(), obs);
    EXPECT_EQ(valorNoBanco("select DTPEDIDO from PAPED where CODIGO = ?", {novo}).toDate(), QDate(2024, 5, 17));
    EXPECT_EQ(texto(valorNoBanco("select QT1 from PAPEDITEM where FLAG <> 3 and CODPED = ?", {novo})), "2,5");
    // The order's remark is copied but the item's is not: "OBS DO ITEM" stays with order 600.
    EXPECT_TRUE(valorNoBanco("select OBS from PAPEDITEM where FLAG <> 3 and CODPED = ?", {novo}).toString().isEmpty());
    EXPECT_EQ(qtEstoque("P1", 1), "2,5");
    EXPECT_EQ(qtSaida("P1", 1), "2,5");
}

TEST_F(FormCopia, TamanhoCurtoRecusaACopiaInteiraEOutroTipoDeGradeERecusado)
{
    pedido("610", true, 1, QString(), cliente);
    // Only the third slot is short, 9 against a stock of 6; the 3 in the first would fit. That
    // makes it possible to see whether part of the copy was written.
    item("610", "PG", "007", tipo, "G12", {"3", "3", "9"}, "20");
    pedido("611", false, 1, QString(), cliente);
    // Counted after both orders are in place, so any header the refused copy left behind would
    // show as a difference.
    const int pedidos = conta("select count(*) from PAPED where FLAG <> 3");
    TFPAPedCopia f;
    f.ComGrade = true;
    abre(f, [&] {
        digita(campo(&f, "EdCodPedido"), "611");
        vai(campo(&f, "EdCodTabela"));
        EXPECT_EQ(ultima(), "Pedido já lançado sem grade.");
        EXPECT_FALSE(campo<QPushButton>(&f, "BtnCopiar")->isEnabled());
        // The same form goes on after the refusal: a number of the right kind can be typed
        // straight away.
        digita(campo(&f, "EdCodPedido"), "610");
        vai(campo(&f, "EdCodTabela"));
        campo<QPushButton>(&f, "BtnCopiar")->click();
        EXPECT_EQ(ultima(), "Estoque atual no tamanho 35 : 6\rQuantidade informada : 9\r\r"
                            "Quantidade informada é maior que estoque atual.  Confirmação cancelada.");
    });
    EXPECT_EQ(conta("select count(*) from PAPED where FLAG <> 3"), pedidos);
    // Size 1 had enough stock and would be the first debited, so finding it still at 6 shows that
    // the sizes that fit were not taken either.
    EXPECT_EQ(qtEstoque("PG", 1), "6");
    EXPECT_EQ(conta("select count(*) from PASAIDA"), 0);
}

} // namespace
