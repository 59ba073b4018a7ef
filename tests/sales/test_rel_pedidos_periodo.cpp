// The order reports' selection on the live tables and the quantity left to confirm.

#include "sales/rel_pedidos_periodo_regras.h"
#include "test_vendas_comum.h"

#include <gtest/gtest.h>

using namespace vx;
using namespace vx::vendas;

namespace {

// Checks which order numbers a selection returns from inserted rows, and the per-slot arithmetic
// on quantities built in memory. The fixture adds only a confirmation header, which is enough for
// an order to count as confirmed unless its flag marks it deleted. The selection test fills the
// tables before it runs its cases; the arithmetic test does without the fixture.
class RelPedidos : public teste::Vendas {
protected:
    void confirmacao(const QString &ped, int flag = 1)
    {
        insere(QStringLiteral("PAPEDC"), {"CODIGO", "CODPED", "DTCONF", "FLAG"}, {"01", ped, QDate(2024, 5, 17), flag});
    }
};

TEST_F(RelPedidos, SelecaoPorNumeroEStatus)
{
    for (const char *p : {"4", "5", "7", "12", "13"})
        pedido(QString::fromLatin1(p), true);
    pedido(QStringLiteral("6"), false);
    confirmacao(QStringLiteral("7"));
    confirmacao(QStringLiteral("7"));                     // two partial confirmations
    confirmacao(QStringLiteral("12"), 3);                 // deleted: not confirmed
    struct Caso {
        const char *ini, *fim;
        StatusRelPed status;
        QStringList esperado;
    };
    // The bounds compare as numbers: as text, "5" sorts after "12" and the range would be empty.
    // Order 7 has two confirmations yet is listed once, and an empty bound leaves that side open.
    const Caso casos[] = {
        {"5", "12", StatusRelPed::Todos, {"5", "7", "12"}},
        {"5", "12", StatusRelPed::NaoConfirmados, {"5", "12"}},
        {"5", "12", StatusRelPed::Confirmados, {"7"}},
        {"", "", StatusRelPed::Todos, {"4", "5", "7", "12", "13"}},
        {"12", "", StatusRelPed::Todos, {"12", "13"}},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(PedidosSelecionados(SelecaoRelPedidos(FaixaRelPed::Numero, QString::fromLatin1(c.ini),
                                                        QString::fromLatin1(c.fim), QDate(), QDate(), c.status, true)),
                  c.esperado)
            << c.ini << ".." << c.fim << " " << int(c.status);
    // Order 6 is the only one created without grid, so it alone answers here.
    EXPECT_EQ(PedidosSelecionados(SelecaoRelPedidos(FaixaRelPed::Numero, "5", "12", QDate(), QDate(),
                                                    StatusRelPed::Todos, false)),
              QStringList{QStringLiteral("6")});
}

TEST(RelPedidosRestante, PedidoMenosConfirmadoPorSlot)
{
    QtSlots ped{}, c1{}, c2{};
    ped[0] = Fixo(6);
    ped[1] = Fixo(4);
    c1[0] = Fixo(2);
    c2[0] = Fixo(1);
    c2[1] = Fixo(5);
    const RestanteRelPed r = RestantePedido(ped, {c1, c2});
    // Slot 0 is 6 - 2 - 1 = 3 and slot 1 is 4 - 0 - 5 = -1; the negative slot lowers the total to
    // 2.
    EXPECT_EQ(r.qt[0], Fixo(3));
    EXPECT_EQ(r.qt[1], Fixo(-1));
    EXPECT_EQ(r.total, Fixo(2));
    EXPECT_EQ(TabelaItensRelPed(true), QStringLiteral("PAPedItemL"));
    EXPECT_EQ(TabelaItensRelPed(false), QStringLiteral("PAPedItem"));
}

} // namespace
