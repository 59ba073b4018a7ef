// The sales forms walked by keyboard and by mouse through the whole program (caminho.h):
// a new order with one item, its header first, the item prepared in the product box and
// added with "A&crescentar", reached by Enter straight from the item's last field, then the
// order read back.

#include "caminho_programa.h"

using namespace vx;
using namespace vx::teste::caminho;

namespace {

// Finished product P1 in colour 001, type 1, without grid: 100 pairs at 50,00.
const QString produtoSemGrade = QStringLiteral(
    "insert into PAESTOQUE (CODPROD, PROD, CODCOR, CODTIPO, QT1, UNID, VRCUSTO, VRVENDA, COMISS, ESTMIN, ESTMAX, GRADE, "
    "FLAG) values ('P1', 'SAPATO SOCIAL', '001', '1', 100, 'PR', 30, 50, 0, 0, 0, 'Não', 1)");

const std::vector<Caminho> &caminhosVendas()
{
    static const std::vector<Caminho> tabela{
        // An empty order number offers a new order; the salesperson brings his commission,
        // the client kind sends the user to the client; the product brings its only colour
        // and type, the value panel its price; from the item's observation Enter reaches
        // "A&crescentar", which draws the order number and clears the item.
        {"Pedido", "MenuPAPedidoInc", "TFPAPedInc", {"update CONTROLE set GRADE = 'Não'", produtoSemGrade},
         {T("EdCodPedido"),
          T("EdCodTabela"),
          T("MEdDtPedido"),
          P("EdNumOrdem", "OC-55"),
          // By keyboard the first letter chooses the line (the arrows open the list).
          T("DBLkupCBoxFPgto", "À"),
          M("DBLkupCBoxFPgto", "À VISTA"),
          T("DBLkupCBoxPAPedTipo", "V"),
          M("DBLkupCBoxPAPedTipo", "VENDA"),
          P("EdCodVend", "1", "EdVend=VENDEDOR UM"),
          T("RBtnPJ"),
          P("EdCodCliente", "1", "EdCliente=CALCADOS PJ LTDA"),
          P("EdObs", "entrega rapida"),
          P("EdCodProd", "p1", "EdCodCor=001;EdCodTipo=1;EdProd=SAPATO SOCIAL"),
          T("CBoxUnid"),
          T("REdVrUnit", {}, "REdVrUnit=50,00;CBoxUnid=PR"),
          P("IEdQt", "3", "REdTLiqGr=150,0000"),
          P("EdObsItem", "sem caixa"),
          P("BtnAcresc", {}, "EdCodProd=;EdCodPedido=1;REdTLiqPed=150,00")},
         {BotaoMsg::Sim}, {"Deseja incluir novo pedido ?"},
         "select CODIGO, DTPEDIDO, PGTO, TIPO, CODVEND, CODCLIENTE, CLIENTE, PJ, NUMORDEM, OBS, GRADE, VRBRUTO, VRLIQ from PAPED",
         {"1|17/05/2024|À VISTA|VENDA|1|1|CALCADOS PJ LTDA|Sim|OC-55|ENTREGA RAPIDA|Não|150|150"},
         "select CODPED, CODPROD, CODCOR, CODTIPO, GRADE, UNID, QT1, VRBRUTO, VRLIQ, OBS from PAPEDITEM",
         {"1|P1|001|1||PR|3|50|50|SEM CAIXA"}},
        // A price typed over the table's, with a payment form that finances 10 %: the item
        // stores the typed price and its net price, however the user leaves the price (by
        // mouse: a click on the item grid, then "A&crescentar").
        {"PedidoPrecoDigitado", "MenuPAPedidoInc", "TFPAPedInc",
         {"update CONTROLE set GRADE = 'Não', PAPEDALTVRUNIT = 'Sim'", produtoSemGrade,
          "insert into FPGTO (CODIGO, DESCR, ENTR, QTPARC, PARCP, PARCR, TXFINANC, COMISS, FLAG) "
          "values (2, 'PRAZO 30', 'Não', 1, 30, 0, 10, 0, 1)"},
         {T("EdCodPedido"),
          T("EdCodTabela"),
          T("MEdDtPedido"),
          T("EdNumOrdem"),
          T("DBLkupCBoxFPgto", "P"),
          M("DBLkupCBoxFPgto", "PRAZO 30"),
          T("DBLkupCBoxPAPedTipo", "V"),
          M("DBLkupCBoxPAPedTipo", "VENDA"),
          P("EdCodVend", "1", "EdVend=VENDEDOR UM"),
          T("RBtnPJ"),
          P("EdCodCliente", "1", "EdCliente=CALCADOS PJ LTDA"),
          T("EdObs"),
          P("EdCodProd", "p1", "EdCodCor=001;EdCodTipo=1;EdProd=SAPATO SOCIAL"),
          T("CBoxUnid"),
          P("REdVrUnit", "60"),
          T("IEdQt|EdObsItem"),
          M("DBGrdItem"),
          P("BtnAcresc", {}, "EdCodProd=;EdCodPedido=1")},
         {BotaoMsg::Sim}, {"Deseja incluir novo pedido ?"},
         "select CODIGO, PGTO, CODCLIENTE from PAPED", {"1|PRAZO 30|1"},
         "select CODPED, CODPROD, UNID, QT1, VRBRUTO, VRLIQ from PAPEDITEM", {"1|P1|PR|<null>|60|66"}},
    };
    return tabela;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Vendas, CaminhoPrograma,
                         ::testing::Combine(::testing::ValuesIn(Ponteiros(caminhosVendas())), ::testing::ValuesIn(Modos())),
                         NomeDoCaso);

// The buttons reached straight after typing, pressed from the field typed last.
INSTANTIATE_TEST_SUITE_P(VendasAposDigitar, CaminhoPrograma,
                         ::testing::Combine(::testing::ValuesIn(ComBotaoAposDigitar(caminhosVendas())),
                                            ::testing::ValuesIn(ModosAposDigitar())),
                         NomeDoCaso);
