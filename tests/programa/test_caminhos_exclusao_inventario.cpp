// Stock deletions and the inventory snapshot walked by keyboard and by mouse through the
// whole program (caminho.h): a product found by typing its name, the grid passed with
// Enter, the deletion confirmed; a month's snapshot made.

#include "caminho_programa.h"

using namespace vx;
using namespace vx::teste::caminho;

namespace {

// Miscellaneous materials of supplier 1: glue (35 after an exit of 5) and thread.
const QStringList materiaisDiversos{
    QStringLiteral("insert into MDESTOQUE (CODPROD, PROD, PJ, CODFORNEC, FORNEC, QUANT, UNID, VRCOMPRA, ESTMIN, ESTMAX, "
                   "FLAG) values ('D1', 'COLA', 'Sim', 1, 'COUROS PJ LTDA', 35, 'LT', 8, 0, 0, 1)"),
    QStringLiteral("insert into MDESTOQUE (CODPROD, PROD, PJ, CODFORNEC, FORNEC, QUANT, UNID, VRCOMPRA, ESTMIN, ESTMAX, "
                   "FLAG) values ('D2', 'LINHA', 'Sim', 1, 'COUROS PJ LTDA', 20, 'UN', 2, 0, 0, 1)"),
};

const QString saidaCola = QStringLiteral(
    "insert into MDSAIDA (CODPROD, PROD, PJ, CODFORNEC, FORNEC, QUANT, DTLANC, FLAG) values ('D1', 'COLA', 'Sim', 1, "
    "'COUROS PJ LTDA', 5, '2024-05-10', 1)");

QStringList junta(QStringList a, const QStringList &b)
{
    a << b;
    return a;
}

const std::vector<Caminho> &caminhosExclusaoInventario()
{
    static const std::vector<Caminho> tabela{
        // The thread taken out of the stock for good.
        {"ExclusaoEstoqueMD", "MenuOutrosMDEstExc", "TFMDEstExc", materiaisDiversos,
         {P("EdExc", "linha"),
          T("DBGrdMD"),
          P("BtnExcluir", {}, "EdExc=LINHA")},
         {BotaoMsg::Sim, BotaoMsg::Sim},
         {"Produto : D2 - LINHA\rFornecedor : 1 - COUROS PJ LTDA\r\rConfirma Exclusão ?",
          "Atenção!!!\r\rVocê está preste a excluir definitivamente do estoque o produto abaixo:\r\r"
          "Produto : D2 - LINHA\rFornecedor : 1 - COUROS PJ LTDA\r\rDeseja continuar?"},
         "select CODPROD, QUANT from MDESTOQUE where FLAG <> 3", {"D1|35"}},

        // The exit of 5 of glue deleted: the stock gets them back.
        {"ExclusaoSaidaMD", "MenuMDEstSaidaExc", "TFMDSaidaExc", junta(materiaisDiversos, {saidaCola}),
         {P("EdSaidaExc", "cola"),
          T("DBGrdMD"),
          P("BtnExcluir")},
         {BotaoMsg::Sim},
         {"Dt. Lançamento : 10/05/24\rProduto : D1 - COLA\rFornecedor : 1 - COUROS PJ LTDA\r\rConfirma Exclusão ?"},
         "select CODPROD, QUANT from MDESTOQUE where FLAG <> 3 order by CODPROD", {"D1|40", "D2|20"},
         "select count(*) from MDSAIDA where FLAG <> 3", {"0"}},

        // May's snapshot of the miscellaneous materials.
        {"InventarioCriaMD", "MenuOutrosInvMDCriar", "DialogoInventCria", materiaisDiversos,
         {P("MEdPeriodo", "052024"),
          T("RBtnTodo"),
          P("BtnCriar")},
         {},
         {"Total de registros no arquivo de origem : 2\rTotal de registros no arquivo criado : 2\r\r"
          "Criação do estoque para inventário 05/2024 concluída"},
         "select PERIODO, CODPROD, QUANT, VALOR from MDINVENT order by CODPROD", {"202405|D1|35|8", "202405|D2|20|2"}},

    };
    return tabela;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(ExclusaoInventario, CaminhoPrograma,
                         ::testing::Combine(::testing::ValuesIn(Ponteiros(caminhosExclusaoInventario())),
                                            ::testing::ValuesIn(Modos())),
                         NomeDoCaso);
