// The raw-material purchase orders walked by keyboard and by mouse through the whole program
// (caminho.h): an order entered with one item, an order found by its supplier's name and
// deleted, an order confirmed whole.  Read back: the orders, their items, the confirmation
// and the stock it received.

#include "caminho_programa.h"

using namespace vx;
using namespace vx::teste::caminho;

namespace {

// Raw material M1 in colour 01, type 1: 40 units in stock at 12,00.
const QStringList materiaPrimaPedidos{
    QStringLiteral("update CONTROLE set GRADE = 'Não'"),
    QStringLiteral("insert into MPCOR (CODIGO, TIPO, FLAG) values (1, 'MARROM', 1)"),
    QStringLiteral("insert into MPTIPO (CODIGO, TIPO, FLAG) values (1, 'VAQUETA', 1)"),
    QStringLiteral("insert into MPESTOQUE (CODPROD, PROD, CODCOR, CODTIPO, QT1, UNID, VRCOMPRA, ESTMIN, ESTMAX, GRADE, FLAG) "
                   "values ('M1', 'COURO', 1, 1, 40, 'M2', 12, 0, 1000, 'Não', 1)"),
};

// Order 7 of supplier 1 (100 units of M1) and order 8 of supplier 2 (5 units).
const QStringList pedidosMP{
    QStringLiteral("insert into MPPED (CODIGO, DTPEDIDO, CODFORNEC, FORNEC, PJ, VRBRUTO, VRLIQ, DESC1, DESC2, GRADE, FLAG) "
                   "values ('7', '2024-05-10', 1, 'COUROS PJ LTDA', 'Sim', 1200, 1200, 0, 0, 'Não', 1)"),
    QStringLiteral("insert into MPPEDITEM (CODPED, CODFORNEC, CODPROD, PROD, CODCOR, CODTIPO, VRBRUTO, VRLIQ, QT1, FLAG) "
                   "values ('7', 1, 'M1', 'COURO', 1, 1, 12, 12, 100, 1)"),
    QStringLiteral("insert into MPPED (CODIGO, DTPEDIDO, CODFORNEC, FORNEC, PJ, VRBRUTO, VRLIQ, DESC1, DESC2, GRADE, FLAG) "
                   "values ('8', '2024-05-11', 2, 'BELTRANO FORNECEDOR', 'Não', 60, 60, 0, 0, 'Não', 1)"),
    QStringLiteral("insert into MPPEDITEM (CODPED, CODFORNEC, CODPROD, PROD, CODCOR, CODTIPO, VRBRUTO, VRLIQ, QT1, FLAG) "
                   "values ('8', 2, 'M1', 'COURO', 1, 1, 12, 12, 5, 1)"),
};

QStringList juntaCompras(QStringList a, const QStringList &b)
{
    a << b;
    return a;
}

const std::vector<Caminho> &caminhosPedidosMP()
{
    static const std::vector<Caminho> tabela{
        // The supplier by his code; a number he has no order of offers a new order; the
        // product brings its only colour and type, the price its purchase price.
        {"PedidoMP", "MenuMPPedidoInc", "TFMPPedInc", materiaPrimaPedidos,
         {T("ChBoxPJ"),
          P("EdCodFornec", "1", "EdFornec=COUROS PJ LTDA"),
          P("EdCodPedido", "9"),
          T("MEdDtPedido|REdDesc1"),
          P("EdCodProd", "m1", "EdCodCor=01;EdCodTipo=1"),
          T("EdCodCor|EdCodTipo"),
          P("IEdQt", "30", "REdVrUnit=12,00"),
          T("REdVrUnit"),
          P("BtnAcresc", {}, "EdCodProd=;REdTLiqPed=360,00")},
         {BotaoMsg::Sim}, {"Deseja incluir novo Pedido?"},
         "select CODIGO, CODFORNEC, FORNEC, DTPEDIDO, GRADE, VRBRUTO, VRLIQ from MPPED",
         {"9|1|COUROS PJ LTDA|17/05/2024|Não|360|360"},
         "select CODPED, CODFORNEC, CODPROD, CODCOR, CODTIPO, QT1, VRBRUTO, VRLIQ from MPPEDITEM", {"9|1|M1|1|1|30|12|12"}},

        // The list ordered by supplier: typing his name finds the order; deleted.
        {"ExclusaoPedidoMP", "MenuMPPedidoExc", "TFMPPedExc", juntaCompras(materiaPrimaPedidos, pedidosMP),
         {T("RGrpPedido1"),
          P("EdExc", "bel"),
          T("DBGrdPed|DBGrdItem"),
          P("BtnExcluir")},
         {BotaoMsg::Sim},
         {"Nº Pedido : 8\rFornecedor : 2 - BELTRANO FORNECEDOR\rDt. Pedido : 11/05/2024\r\rConfirma Exclusão ?"},
         "select CODIGO, FLAG from MPPED order by CODIGO", {"7|1", "8|3"},
         "select CODPED, FLAG from MPPEDITEM order by CODPED", {"7|1", "8|3"}},

        // Order 7 of supplier 1 confirmed whole: the stock receives its 100 units; the print
        // declined.
        {"ConfirmacaoTotalMP", "MenuMPPedidoConfTot", "TFMPConfT",
         juntaCompras(juntaCompras(materiaPrimaPedidos, pedidosMP), {QStringLiteral("update CONTROLE set MPCONFBAIXA = 'Sim'")}),
         {T("ChBoxPJ"),
          P("EdCodFornec", "1", "EdFornec=COUROS PJ LTDA"),
          P("EdCodPedido", "7", "REdTLiqPed=1200,00"),
          P("BtnConf", {}, "EdCodPedido=")},
         {BotaoMsg::Nao}, {"Deseja listar a confirmação?"},
         "select c.CODIGO, c.CODPED, c.CODFORNEC, c.DTCONF, i.CODPROD, i.QT1 from MPPEDC c join MPPEDITEMC i on "
         "i.CODPED = c.CODPED and i.CODFORNEC = c.CODFORNEC and i.CODCONF = c.CODIGO",
         {"CT|7|1|17/05/2024|M1|100"},
         "select QT1 from MPESTOQUE", {"140"}},
    };
    return tabela;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(PedidosMP, CaminhoPrograma,
                         ::testing::Combine(::testing::ValuesIn(Ponteiros(caminhosPedidosMP())), ::testing::ValuesIn(Modos())),
                         NomeDoCaso);

// The buttons reached straight after typing, pressed from the field typed last.
INSTANTIATE_TEST_SUITE_P(PedidosMPAposDigitar, CaminhoPrograma,
                         ::testing::Combine(::testing::ValuesIn(ComBotaoAposDigitar(caminhosPedidosMP())),
                                            ::testing::ValuesIn(ModosAposDigitar())),
                         NomeDoCaso);
