// The sales order forms after entry walked by keyboard and by mouse through the whole
// program (caminho.h): an order found by its client's name and deleted, an order copied, an
// order confirmed whole, a confirmation cancelled and a confirmed item returned.  Read back:
// the orders, confirmations, returned items and the stock they moved.

#include "caminho_programa.h"

using namespace vx;
using namespace vx::teste::caminho;

namespace {

QStringList juntaVendas(QStringList a, const QStringList &b)
{
    a << b;
    return a;
}

// Without grid; P1 in stock (100 pairs); order 1 of client 1 (10 pairs of P1 at 50,00) and
// order 2 of client 2 (3 pairs).
const QStringList pedidosDeVenda{
    QStringLiteral("update CONTROLE set GRADE = 'Não'"),
    QStringLiteral("insert into PAESTOQUE (CODPROD, PROD, CODCOR, CODTIPO, QT1, UNID, VRCUSTO, VRVENDA, COMISS, ESTMIN, "
                   "ESTMAX, GRADE, FLAG) values ('P1', 'SAPATO SOCIAL', '001', '1', 100, 'PR', 30, 50, 0, 0, 0, 'Não', 1)"),
    QStringLiteral("insert into PAPED (CODIGO, DTPEDIDO, GRADE, CODVEND, VEND, COMISS, PJ, CODCLIENTE, CLIENTE, OBS, NUMORDEM, "
                   "VRBRUTO, VRLIQ, PGTO, TIPO, FLAG) values ('1', '2024-05-10', 'Não', 1, 'VENDEDOR UM', 5, 'Sim', 1, "
                   "'CALCADOS PJ LTDA', 'ENTREGA RAPIDA', 'OC-55', 500, 500, 'À VISTA', 'VENDA', 1)"),
    QStringLiteral("insert into PAPEDITEM (CODPED, CODPROD, PROD, CODCOR, CODTIPO, GRADE, VRLIQ, VRBRUTO, UNID, QTGRADE, QT1, "
                   "FLAG) values ('1', 'P1', 'SAPATO SOCIAL', '001', '1', '', 50, 50, 'PR', 1, 10, 1)"),
    QStringLiteral("insert into PAPED (CODIGO, DTPEDIDO, GRADE, CODVEND, VEND, PJ, CODCLIENTE, CLIENTE, VRBRUTO, VRLIQ, PGTO, "
                   "FLAG) values ('2', '2024-05-11', 'Não', 1, 'VENDEDOR UM', 'Não', 2, 'FULANO DE TAL', 150, 150, "
                   "'À VISTA', 1)"),
    QStringLiteral("insert into PAPEDITEM (CODPED, CODPROD, PROD, CODCOR, CODTIPO, GRADE, VRLIQ, VRBRUTO, UNID, QTGRADE, QT1, "
                   "FLAG) values ('2', 'P1', 'SAPATO SOCIAL', '001', '1', '', 50, 50, 'PR', 1, 3, 1)"),
};

// Confirmation 01 of order 1: 4 of its 10 pairs, debited from the stock (96 left) on the
// 12th; nothing paid yet.
const QStringList confirmacao01{
    QStringLiteral("update CONTROLE set PACONFBAIXA = 'Sim', PAPEDBAIXAEST = 'Não'"),
    QStringLiteral("update PAESTOQUE set QT1 = 96"),
    QStringLiteral("insert into PASAIDA (CODPROD, PROD, CODCOR, CODTIPO, GRADE, QT1, DTLANC, FLAG) values ('P1', "
                   "'SAPATO SOCIAL', '001', '1', 'Não', 4, '2024-05-12', 1)"),
    QStringLiteral("insert into PAPEDC (ID, CODIGO, CODPED, DTCONF, VRBRUTO, VRLIQ, FLAG) values (1, '01', '1', '2024-05-12', "
                   "200, 200, 1)"),
    QStringLiteral("insert into PAPEDITEMC (ID_CONF, CODCONF, CODPED, CODPROD, PROD, CODCOR, CODTIPO, GRADE, VRLIQ, VRBRUTO, "
                   "UNID, QTGRADE, QT1, FLAG) values (1, '01', '1', 'P1', 'SAPATO SOCIAL', '001', '1', '', 50, 50, 'PR', 1, 4, "
                   "1)"),
};

const std::vector<Caminho> &caminhosPedidos()
{
    static const std::vector<Caminho> tabela{
        // The list ordered by client: typing the client's name finds his order; the grids
        // passed by keyboard; the deletion confirmed.
        {"ExclusaoPedido", "MenuPAPedidoExc", "TFPAPedExc", pedidosDeVenda,
         {T("RBtnCliente"),
          P("EdExc", "ful"),
          T("DBGrdPed|DBGrdItem"),
          P("BtnExcluir")},
         {BotaoMsg::Sim},
         {"Nº Pedido : 2\rCliente : 2 - FULANO DE TAL\rVendedor : 1 - VENDEDOR UM\rDt. Pedido : 11/05/24\r\r"
          "Confirma Exclusão ?"},
         "select CODIGO, FLAG from PAPED order by CODIGO", {"1|1", "2|3"},
         "select CODPED, FLAG from PAPEDITEM order by CODPED", {"1|1", "2|3"}},

        // Order 1 loaded by its number (the read-only fields are no stops, nor is the item
        // list, by keyboard; by mouse the user clicks the item list to leave the number),
        // copied under the next free number with today's date; its print declined.
        {"CopiaPedido", "MenuPAOutrosPAPedCopia1", "TFPAPedCopia", pedidosDeVenda,
         {P("EdCodPedido", "1", "EdCliente=CALCADOS PJ LTDA;EdObs=ENTREGA RAPIDA;REdTLiqPed=500,00"),
          M("DBGrdItem"),
          P("BtnCopiar", {}, "EdCodPedido=")},
         {BotaoMsg::Nao},
         {"Rotina concluída!\r\rNúmero do Pedido criado : 3", "Deseja listar pedido ?"},
         "select CODIGO, DTPEDIDO, CODCLIENTE, CLIENTE, CODVEND, OBS, NUMORDEM, PGTO, TIPO, VRLIQ from PAPED where CODIGO = '3'",
         {"3|17/05/2024|1|CALCADOS PJ LTDA|1|ENTREGA RAPIDA|OC-55|À VISTA|VENDA|500"},
         "select CODPED, CODPROD, CODCOR, CODTIPO, UNID, QT1, VRLIQ from PAPEDITEM where CODPED = '3'",
         {"3|P1|001|1|PR|10|50"}},

        // Order 1 confirmed whole with its volumes: the stock debited; the fiscal document
        // and the print declined (the order's documents are made with the order).
        {"ConfirmacaoTotal", "MenuPAPedidoConfTot", "TFPAConfT",
         juntaVendas(pedidosDeVenda, {QStringLiteral("update CONTROLE set PACONFBAIXA = 'Sim', PAPEDBAIXAEST = 'Não', "
                                                     "PAPEDGERARDOC = 'Sim'")}),
         {P("EdCodPedido", "1", "EdCliente=CALCADOS PJ LTDA;EdFPgto=À VISTA;REdTLiqPed=500,00"),
          P("IEdQtVol", "2"),
          T("REdPesoVol|EdUnidVol|IEdQtExp|REdVrExp"),
          P("BtnConf", {}, "EdCodPedido=")},
         {BotaoMsg::Nao, BotaoMsg::Nao},
         {"Deseja tirar nota fiscal agora?", "Deseja listar a confirmação?"},
         "select c.CODIGO, c.CODPED, c.DTCONF, c.VRBRUTO, c.VRLIQ, c.QTVOL, i.CODPROD, i.QT1 from PAPEDC c "
         "join PAPEDITEMC i on i.ID_CONF = c.ID",
         {"CT|1|17/05/2024|500|500|2|P1|10"},
         "select QT1 from PAESTOQUE", {"90"}},

        // Confirmation 01 of order 1 (proposed on leaving the order) cancelled: its 4 pairs
        // back in stock.
        {"CancelamentoConfirmacao", "MenuPAPedidoConfCanc", "TFPAPedCanc", juntaVendas(pedidosDeVenda, confirmacao01),
         {P("EdCodPedido", "1", "EdCodConf=01;EdCliente=CALCADOS PJ LTDA"),
          P("EdCodConf", {}, "REdTLiqPed=200,00"),
          P("BtnCanc", {}, "EdCodPedido=")},
         {}, {},
         "select c.CODIGO, c.FLAG, i.FLAG from PAPEDC c join PAPEDITEMC i on i.ID_CONF = c.ID", {"01|3|3"},
         "select e.QT1, s.QT1 from PAESTOQUE e, PASAIDA s", {"100|0"}},

        // One of the 4 pairs of confirmation 01 returned: the product brings its colour and
        // type, the quantity panel the confirmed item; the pair goes back to stock.
        {"DevolucaoConfirmado", "MenuPAPedidoConfDev", "TFPAPedDev",
         juntaVendas(juntaVendas(pedidosDeVenda, confirmacao01), {QStringLiteral("update CONTROLE set PAPEDGERARDOC = 'Sim'")}),
         {P("EdCodPedido", "1", "EdCodConf=01;EdCliente=CALCADOS PJ LTDA"),
          P("EdCodConf"),
          P("EdCodProd", "p1", "EdCodCor=001;EdCodTipo=1;EdProd=SAPATO SOCIAL"),
          T("EdCodCor|EdCodTipo"),
          P("IEdQt", "1", "REdVrliq=50,0000"),
          P("BtnDevolver", {}, "EdCodProd=;REdTLiqPed=150,00")},
         {}, {},
         "select CODCONF, CODPED, CODPROD, CODCOR, CODTIPO, QT1 from PAPEDITEMD", {"01|1|P1|001|1|1"},
         "select i.QT1, e.QT1, s.QT1 from PAPEDITEMC i, PAESTOQUE e, PASAIDA s", {"3|97|3"}},
    };
    return tabela;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Pedidos, CaminhoPrograma,
                         ::testing::Combine(::testing::ValuesIn(Ponteiros(caminhosPedidos())), ::testing::ValuesIn(Modos())),
                         NomeDoCaso);

// The buttons reached straight after typing, pressed from the field typed last.
INSTANTIATE_TEST_SUITE_P(PedidosAposDigitar, CaminhoPrograma,
                         ::testing::Combine(::testing::ValuesIn(ComBotaoAposDigitar(caminhosPedidos())),
                                            ::testing::ValuesIn(ModosAposDigitar())),
                         NomeDoCaso);
