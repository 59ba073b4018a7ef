// The partial confirmations walked by keyboard and by mouse through the whole program
// (caminho.h): a client's order and a supplier's raw-material order, each confirmed in part
// by its number, an item added with the quantity delivered now, then closed with "&Novo".
// Read back: the confirmation and its item, the stock it moved and, for the client's order,
// the receivable the payment form wrote.

#include "caminho_programa.h"

using namespace vx;
using namespace vx::teste::caminho;

namespace {

// Order 1 of client 1, without grid: 10 pairs of P1 at 50,00; 100 pairs in stock.
const QStringList pedidoDoCliente{
    QStringLiteral("update CONTROLE set GRADE = 'Não', QTPARC = 1"),
    QStringLiteral("insert into PAESTOQUE (CODPROD, PROD, CODCOR, CODTIPO, QT1, UNID, VRCUSTO, VRVENDA, COMISS, ESTMIN, "
                   "ESTMAX, GRADE, FLAG) values ('P1', 'SAPATO SOCIAL', '001', '1', 100, 'PR', 30, 50, 0, 0, 0, 'Não', 1)"),
    QStringLiteral("insert into PAPED (CODIGO, DTPEDIDO, GRADE, CODVEND, VEND, PJ, CODCLIENTE, CLIENTE, VRBRUTO, VRLIQ, PGTO, "
                   "FLAG) values ('1', '2024-05-10', 'Não', 1, 'VENDEDOR UM', 'Sim', 1, 'CALCADOS PJ LTDA', 500, 500, "
                   "'À VISTA', 1)"),
    QStringLiteral("insert into PAPEDITEM (CODPED, CODPROD, PROD, CODCOR, CODTIPO, GRADE, VRLIQ, VRBRUTO, UNID, QTGRADE, QT1, "
                   "FLAG) values ('1', 'P1', 'SAPATO SOCIAL', '001', '1', '', 50, 50, 'PR', 1, 10, 1)"),
};

// Order 7 of supplier 1, without grid: 100 units of M1 at 12,00; 40 in stock.
const QStringList pedidoDoFornecedor{
    QStringLiteral("update CONTROLE set GRADE = 'Não'"),
    QStringLiteral("insert into MPCOR (CODIGO, TIPO, FLAG) values (1, 'MARROM', 1)"),
    QStringLiteral("insert into MPTIPO (CODIGO, TIPO, FLAG) values (1, 'VAQUETA', 1)"),
    QStringLiteral("insert into MPESTOQUE (CODPROD, PROD, CODCOR, CODTIPO, QT1, UNID, VRCOMPRA, ESTMIN, ESTMAX, GRADE, FLAG) "
                   "values ('M1', 'COURO', 1, 1, 40, 'M2', 12, 0, 1000, 'Não', 1)"),
    QStringLiteral("insert into MPPED (CODIGO, DTPEDIDO, CODFORNEC, FORNEC, PJ, VRBRUTO, VRLIQ, DESC1, DESC2, GRADE, FLAG) "
                   "values ('7', '2024-05-10', 1, 'COUROS PJ LTDA', 'Sim', 1200, 1200, 0, 0, 'Não', 1)"),
    QStringLiteral("insert into MPPEDITEM (CODPED, CODFORNEC, CODPROD, PROD, CODCOR, CODTIPO, VRBRUTO, VRLIQ, QT1, FLAG) "
                   "values ('7', 1, 'M1', 'COURO', 1, 1, 12, 12, 100, 1)"),
};

const std::vector<Caminho> &caminhosConfirmacao()
{
    static const std::vector<Caminho> tabela{
        // The order loads its client; an empty code is the next one ("01"); the product
        // brings its colour and type, the quantity panel the open quantity and the price.
        // Leaving unpaid offers the payment: the fiscal document (declined), then the
        // payment form: a document, one instalment of the whole value, closes the sale.
        {"ConfirmacaoParcial", "MenuPAPedidoConfParc", "TFPAConfP", pedidoDoCliente,
         {P("EdCodPedido", "1", "EdCliente=CALCADOS PJ LTDA;EdVend=VENDEDOR UM"),
          P("EdCodConf", {}, "EdCodConf=01"),
          T("IEdQtVol|REdPesoVol|EdUnidVol|IEdQtExp|REdVrExp"),
          P("EdCodProd", "p1", "EdCodCor=001;EdCodTipo=1;EdProd=SAPATO SOCIAL"),
          T("EdCodCor|EdCodTipo"),
          P("IEdQt", "4", "REdVrUnit=50,00"),
          T("REdVrUnit|REdPesoReal"),
          P("BtnAcresc", {}, "EdCodProd=;REdTLiqPed=200,00"),
          D("TFPAPgto", {P("LBoxPgto", "D"), P("BtnConf")}),
          D("TFPAConfRec", {T("EdCodigo|EdQtParc|EdParcP|EdParcR"),
                            P("CBoxTipo", "Duplicata"),
                            P("MEdDtVenc", "170624"),
                            P("EdValor", "200"),
                            T("EdJrMes|EdMulta|EdDescont"),
                            P("BtnAcresc")}),
          // The item cleared, the focus back on the product: the user leaves the form, is
          // asked for the payment, and the form starts over for the next order.
          T("EdCodProd", "{Esc}{Fica}", "EdCodPedido="),
          M("BtnAbandonar", {}, "EdCodPedido=")},
         {BotaoMsg::Sim, BotaoMsg::Nao, BotaoMsg::Sim},
         {"Ainda não foi efetuado o pagamento da confirmação.\r\rDeseja efetuar o pagamento agora?",
          "Deseja tirar nota fiscal agora?",
          "Valor da compra : 200,00\rValor acertado : 200,00\rPagamento acertado !\r\rDeseja fechar a venda ?"},
         "select c.CODIGO, c.CODPED, c.DTCONF, c.VRBRUTO, c.VRLIQ, c.FORMAPGTO, i.CODPROD, i.QT1, i.VRLIQ, e.QT1 "
         "from PAPEDC c join PAPEDITEMC i on i.CODPED = c.CODPED and i.CODCONF = c.CODIGO join PAESTOQUE e on e.CODPROD = i.CODPROD",
         {"01|1|17/05/2024|200|200|Documento|P1|4|50|96"},
         "select CODIGO, CODVINC, TIPO, CODCLIENTE, DTVENC, VALOR, BAIXA from REC",
         {"1/01|1-01|Duplicata|1|17/06/2024|200|Não"}},

        // The supplier, his order, the next code; the product brings colour and type, the
        // quantity the open 100, typed over with 30: the stock receives it.
        {"ConfirmacaoParcialMP", "MenuMPPedidoConfParc", "TFMPConfP", pedidoDoFornecedor,
         {T("ChBoxPJ"),
          P("EdCodFornec", "1", "EdFornec=COUROS PJ LTDA"),
          P("EdCodPedido", "7", "MEdDtPedido=10/05/24"),
          P("EdCodConf", {}, "EdCodConf=01"),
          P("EdCodProd", "m1", "EdCodCor=01;EdCodTipo=1"),
          T("EdCodCor|EdCodTipo"),
          P("IEdQt", "30", "REdVrUnit=12,00"),
          T("REdVrUnit"),
          P("BtnAcresc", {}, "EdCodProd=;REdTBrPed=360,00")},
         {}, {},
         "select c.CODIGO, c.CODPED, c.CODFORNEC, c.DTCONF, i.CODPROD, i.QT1, i.VRBRUTO, e.QT1 from MPPEDC c "
         "join MPPEDITEMC i on i.CODPED = c.CODPED and i.CODCONF = c.CODIGO join MPESTOQUE e on e.CODPROD = i.CODPROD",
         {"01|7|1|17/05/2024|M1|30|12|70"},
         "select CODPROD, DTLANC, QT1 from MPENT", {"M1|17/05/2024|30"}},
    };
    return tabela;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Confirmacao, CaminhoPrograma,
                         ::testing::Combine(::testing::ValuesIn(Ponteiros(caminhosConfirmacao())), ::testing::ValuesIn(Modos())),
                         NomeDoCaso);

// The buttons reached straight after typing, pressed from the field typed last.
INSTANTIATE_TEST_SUITE_P(ConfirmacaoAposDigitar, CaminhoPrograma,
                         ::testing::Combine(::testing::ValuesIn(ComBotaoAposDigitar(caminhosConfirmacao())),
                                            ::testing::ValuesIn(ModosAposDigitar())),
                         NomeDoCaso);
