// The production forms walked by keyboard and by mouse through the whole program
// (caminho.h): a lot generated from the orders without one, a lot cancelled with its
// reason, and a PCP order with one item.  Read back: the lot and the orders it took or
// freed, the PCP order and its item.

#include "caminho_programa.h"

using namespace vx;
using namespace vx::teste::caminho;

namespace {

// Lots on, no grid; P1 in stock; orders 1 and 2 of client 1, 6 and 5 pairs of P1.
const QStringList pedidosSemLote{
    QStringLiteral("update CONTROLE set GRADE = 'Não', LOTE = 'Sim'"),
    QStringLiteral("insert into PAESTOQUE (CODPROD, PROD, CODCOR, CODTIPO, QT1, UNID, VRCUSTO, VRVENDA, COMISS, ESTMIN, "
                   "ESTMAX, GRADE, FLAG) values ('P1', 'SAPATO SOCIAL', '001', '1', 100, 'PR', 30, 50, 0, 0, 0, 'Não', 1)"),
    QStringLiteral("insert into PAPED (CODIGO, DTPEDIDO, GRADE, PJ, CODCLIENTE, CLIENTE, VRBRUTO, VRLIQ, PGTO, FLAG) "
                   "values ('1', '2024-05-10', 'Não', 'Sim', 1, 'CALCADOS PJ LTDA', 300, 300, 'À VISTA', 1)"),
    QStringLiteral("insert into PAPED (CODIGO, DTPEDIDO, GRADE, PJ, CODCLIENTE, CLIENTE, VRBRUTO, VRLIQ, PGTO, FLAG) "
                   "values ('2', '2024-05-11', 'Não', 'Sim', 1, 'CALCADOS PJ LTDA', 250, 250, 'À VISTA', 1)"),
    QStringLiteral("insert into PAPEDITEM (CODPED, CODPROD, PROD, CODCOR, CODTIPO, GRADE, VRLIQ, VRBRUTO, UNID, QTGRADE, QT1, "
                   "FLAG) values ('1', 'P1', 'SAPATO SOCIAL', '001', '1', '', 50, 50, 'PR', 1, 6, 1)"),
    QStringLiteral("insert into PAPEDITEM (CODPED, CODPROD, PROD, CODCOR, CODTIPO, GRADE, VRLIQ, VRBRUTO, UNID, QTGRADE, QT1, "
                   "FLAG) values ('2', 'P1', 'SAPATO SOCIAL', '001', '1', '', 50, 50, 'PR', 1, 5, 1)"),
};

QStringList junto(QStringList a, const QStringList &b)
{
    a << b;
    return a;
}

// Lot 7, generated with orders 1 and 2.
const QStringList loteGerado{
    QStringLiteral("insert into PALOTE (ID, DTINICIAL, HSINICIAL, DTFINAL, HSFINAL, USUARIO, QTSOLIC, QTGERAD, CANCELADO, "
                   "GRADE, FLAG) values (7, '2024-05-16', '08:00:00', '2024-05-16', '08:00:05', 'TESTE', 20, 11, 'Não', "
                   "'Não', 1)"),
    QStringLiteral("update PAPED set LOTE = 7"),
    QStringLiteral("insert into PALOTEPED (ID_LOTE, CODPED, STATUS, FLAG) values (7, '1', 'Gerado', 1)"),
    QStringLiteral("insert into PALOTEPED (ID_LOTE, CODPED, STATUS, FLAG) values (7, '2', 'Gerado', 1)"),
};

const std::vector<Caminho> &caminhosProducao()
{
    static const std::vector<Caminho> tabela{
        // Up to 10 pairs: order 1 (6) is taken, order 2 (5) would pass the target.
        {"GeracaoDeLote", "MenuPAPedidoLote", "TFPALotGerar", pedidosSemLote,
         {P("IEdLote", "10"),
          T("DBLkupCBoxPAPedTipo"),
          P("BtnGerar", {}, "MmAviso~Inicializado : 17/05/2024 10:30:15")},
         {BotaoMsg::Nao},
         {"Atenção!!!\r\rÉ recomendado executar essa rotina apenas se não houver nenhum usuário lançando pedido."
          "\r\rExiste algum usuário lançando pedido ?",
          "Rotina concluída\r\rNúmero Gerado para o Lote : 1"},
         "select ID, USUARIO, QTSOLIC, QTGERAD, CANCELADO, GRADE from PALOTE", {"1|TESTE|10|6|Não|Não"},
         "select p.CODIGO, p.LOTE, l.STATUS from PAPED p left join PALOTEPED l on l.CODPED = p.CODIGO order by p.CODIGO",
         {"1|1|Gerado", "2|<null>|Não Gerado"}},

        // The lot's number, both warnings answered "go on", the reason typed in its box.
        {"CancelamentoDeLote", "MenuPAOutrosLoteCanc", "TFPALotCanc", junto(pedidosSemLote, loteGerado),
         {P("IEdLote", "7"),
          D("QInputDialog", {P({}, "PEDIDO CANCELADO{Enter}{Fica}")}),
          P("BtnCanc", {}, "IEdLote=")},
         {BotaoMsg::Nao, BotaoMsg::Nao},
         {"Lote : 7\rInicializado : 16/05/2024 08:00:00\rUsuário : TESTE\rFinalizado : 16/05/2024 08:00:05\r\r"
          "Deseja parar cancelamento do lote ?",
          "Atenção !!!\r\rApós o cancelamento do lote, o mesmo não poderá ser reutilizado na linha de produção.\r\r"
          "Deseja parar cancelamento do lote ?"},
         "select ID, CANCELADO, CANC_USUARIO, CANC_MOTIVO, CANC_DATA from PALOTE", {"7|Sim|TESTE|PEDIDO CANCELADO|17/05/2024"},
         "select CODIGO, LOTE from PAPED order by CODIGO", {"1|<null>", "2|<null>"}},

    };
    return tabela;
}

// By mouse the form is left by its own "&Abandonar" (its order lookup list, a window the
// form owns, has an "&Abandonar" of its own).
const std::vector<Caminho> &caminhosPedidoPCP()
{
    static const std::vector<Caminho> tabela{
        // A new PCP order: asked for on leaving the empty number; the product brings its
        // only colour and type; "A&crescentar" draws the number.
        {"PedidoPCP", "MenuPAOutrosPedidoPCP1", "TFPAPedPCPInc",
         {QStringLiteral("update CONTROLE set GRADE = 'Não', PAPEDPCP = 'Sim', PAPEDSHOWEST = 'Não'"), pedidosSemLote[1]},
         {T("EdCodPedido"),
          T("MEdDtPedido"),
          P("EdNumOrdem", "OP-9"),
          P("EdObservacao", "URGENTE"),
          P("EdCodProd", "p1", "EdCodCor=001;EdCodTipo=1;EdProd=SAPATO SOCIAL"),
          P("IEdQt", "12"),
          T("CBoxUnid"),
          P("BtnAcresc", {}, "EdCodProd=;EdCodPedido=1")},
         {BotaoMsg::Sim}, {"Deseja incluir novo pedido ?"},
         "select CODIGO, DTPEDIDO, NUMORDEM, OBS, GRADE from PAPEDPCP", {"1|17/05/2024|OP-9|URGENTE|Não"},
         "select CODPED, CODPROD, CODCOR, CODTIPO, UNID, QT1 from PAPEDITEMPCP", {"1|P1|001|1|PR|12"}},
    };
    return tabela;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Producao, CaminhoPrograma,
                         ::testing::Combine(::testing::ValuesIn(Ponteiros(caminhosProducao())), ::testing::ValuesIn(Modos())),
                         NomeDoCaso);

// The buttons reached straight after typing, pressed from the field typed last.
INSTANTIATE_TEST_SUITE_P(ProducaoAposDigitar, CaminhoPrograma,
                         ::testing::Combine(::testing::ValuesIn(ComBotaoAposDigitar(caminhosProducao())),
                                            ::testing::ValuesIn(ModosAposDigitar())),
                         NomeDoCaso);

INSTANTIATE_TEST_SUITE_P(PedidoPCP, CaminhoPrograma,
                         ::testing::Combine(::testing::ValuesIn(Ponteiros(caminhosPedidoPCP())), ::testing::ValuesIn(Modos())),
                         NomeDoCaso);
