// The stock deletions and the inventory snapshots walked by keyboard and by mouse through the
// whole program (caminho.h): an entry, an exit or a stock row found by typing its product's
// name and deleted, in each grid kind the menus open; a month's snapshot taken, and a line
// of it corrected.

#include "caminho_programa.h"

using namespace vx;
using namespace vx::teste::caminho;

// Named, not anonymous: the test files are compiled together in one unit.
namespace caminhos_estoque2 {

QStringList junta(QStringList a, const QStringList &b)
{
    a << b;
    return a;
}

// Finished products: the shoe and the sneaker with the size grid, the slipper without it.
const QStringList produtos{
    QStringLiteral("insert into PAESTOQUE (CODPROD, PROD, CODCOR, CODTIPO, QT1, QT2, QT3, UNID, VRCUSTO, VRVENDA, COMISS, "
                   "ESTMIN, ESTMAX, GRADE, FLAG) values ('P1', 'SAPATO SOCIAL', '001', '1', 10, 10, 10, 'PR', 30, 50, 0, 0, 0, "
                   "'Sim', 1)"),
    QStringLiteral("insert into PAESTOQUE (CODPROD, PROD, CODCOR, CODTIPO, QT1, UNID, VRCUSTO, VRVENDA, COMISS, ESTMIN, ESTMAX, "
                   "GRADE, FLAG) values ('P2', 'CHINELO', '002', '1', 20, 'PR', 10, 15, 0, 0, 0, 'Não', 1)"),
    QStringLiteral("insert into PAESTOQUE (CODPROD, PROD, CODCOR, CODTIPO, QT1, UNID, VRCUSTO, VRVENDA, COMISS, ESTMIN, ESTMAX, "
                   "GRADE, FLAG) values ('P3', 'TENIS', '001', '1', 5, 'PR', 40, 60, 0, 0, 0, 'Sim', 1)"),
};

// Raw materials: leather without grid, sole and buckle with it.
const QStringList materiais{
    QStringLiteral("insert into MPCOR (CODIGO, TIPO, FLAG) values (1, 'MARROM', 1)"),
    QStringLiteral("insert into MPTIPO (CODIGO, TIPO, FLAG) values (1, 'VAQUETA', 1)"),
    QStringLiteral("insert into MPESTOQUE (CODPROD, PROD, CODCOR, CODTIPO, QT1, UNID, VRCOMPRA, ESTMIN, ESTMAX, GRADE, FLAG) "
                   "values ('M1', 'COURO', 1, 1, 100, 'M2', 12, 0, 0, 'Não', 1)"),
    QStringLiteral("insert into MPESTOQUE (CODPROD, PROD, CODCOR, CODTIPO, QT1, UNID, VRCOMPRA, ESTMIN, ESTMAX, GRADE, FLAG) "
                   "values ('M2', 'SOLA', 1, 1, 50, 'PR', 5, 0, 0, 'Sim', 1)"),
    QStringLiteral("insert into MPESTOQUE (CODPROD, PROD, CODCOR, CODTIPO, QT1, UNID, VRCOMPRA, ESTMIN, ESTMAX, GRADE, FLAG) "
                   "values ('M3', 'FIVELA', 1, 1, 30, 'UN', 1, 0, 0, 'Sim', 1)"),
};

// Miscellaneous material of supplier 1: glue.
const QString cola = QStringLiteral(
    "insert into MDESTOQUE (CODPROD, PROD, PJ, CODFORNEC, FORNEC, QUANT, UNID, VRCOMPRA, ESTMIN, ESTMAX, FLAG) values ('D1', "
    "'COLA', 'Sim', 1, 'COUROS PJ LTDA', 35, 'LT', 8, 0, 0, 1)");

// One movement of each finished product (table PAENT or PASAIDA), on three days.
QStringList movimentosPA(const char *tabela)
{
    const QString t = QLatin1String(tabela);
    return {
        QStringLiteral("insert into %1 (CODPROD, PROD, CODCOR, CODTIPO, QT1, DTLANC, GRADE, FLAG) values ('P1', 'SAPATO SOCIAL', "
                       "'001', '1', 4, '2024-05-16', 'Sim', 1)").arg(t),
        QStringLiteral("insert into %1 (CODPROD, PROD, CODCOR, CODTIPO, QT1, DTLANC, GRADE, FLAG) values ('P3', 'TENIS', "
                       "'001', '1', 2, '2024-05-15', 'Sim', 1)").arg(t),
        QStringLiteral("insert into %1 (CODPROD, PROD, CODCOR, CODTIPO, QT1, DTLANC, GRADE, FLAG) values ('P2', 'CHINELO', "
                       "'002', '1', 3, '2024-05-14', 'Não', 1)").arg(t),
    };
}

const QStringList entradasMP{
    QStringLiteral("insert into MPENT (CODPROD, PROD, PJ, CODFORNEC, FORNEC, CODCOR, CODTIPO, QT1, DTLANC, GRADE, FLAG) "
                   "values ('M1', 'COURO', 'Sim', 1, 'COUROS PJ LTDA', 1, 1, 10, '2024-05-16', 'Não', 1)"),
    QStringLiteral("insert into MPENT (CODPROD, PROD, PJ, CODFORNEC, FORNEC, CODCOR, CODTIPO, QT1, DTLANC, GRADE, FLAG) "
                   "values ('M2', 'SOLA', 'Sim', 1, 'COUROS PJ LTDA', 1, 1, 4, '2024-05-15', 'Sim', 1)"),
    QStringLiteral("insert into MPENT (CODPROD, PROD, PJ, CODFORNEC, FORNEC, CODCOR, CODTIPO, QT1, DTLANC, GRADE, FLAG) "
                   "values ('M3', 'FIVELA', 'Sim', 1, 'COUROS PJ LTDA', 1, 1, 2, '2024-05-14', 'Sim', 1)"),
};

const QStringList saidasMP{
    QStringLiteral("insert into MPSAIDA (CODPROD, PROD, CODCOR, CODTIPO, QT1, DTLANC, GRADE, FLAG) "
                   "values ('M1', 'COURO', 1, 1, 10, '2024-05-16', 'Não', 1)"),
    QStringLiteral("insert into MPSAIDA (CODPROD, PROD, CODCOR, CODTIPO, QT1, DTLANC, GRADE, FLAG) "
                   "values ('M2', 'SOLA', 1, 1, 4, '2024-05-15', 'Sim', 1)"),
    QStringLiteral("insert into MPSAIDA (CODPROD, PROD, CODCOR, CODTIPO, QT1, DTLANC, GRADE, FLAG) "
                   "values ('M3', 'FIVELA', 1, 1, 2, '2024-05-14', 'Sim', 1)"),
};

const QString gradeSim = QStringLiteral("update CONTROLE set GRADE = 'Sim'");
const QString gradeNao = QStringLiteral("update CONTROLE set GRADE = 'Não'");
// Both kinds: the menus hold the twin items "Com Grade" and "Sem Grade".
const QString gradeAmbas = QStringLiteral("update CONTROLE set GRADE = 'Two'");

QString confirmaPA(const char *dia, const char *cod, const char *prod, const char *cor, const char *nomeCor)
{
    return QStringLiteral("Dt. Lançamento : %1\rProduto : %2 - %3\rCor : %4 - %5\rTipo : 1 - SANDALIA\r\rConfirma Exclusão ?")
        .arg(QLatin1String(dia), QLatin1String(cod), QString::fromUtf8(prod), QLatin1String(cor), QLatin1String(nomeCor));
}

QString itemMP(const char *cod, const char *prod)
{
    return QStringLiteral("Produto : %1 - %2").arg(QLatin1String(cod), QLatin1String(prod));
}

QString confirmaMP(const char *dia, const char *cod, const char *prod, bool fornecedor)
{
    return QStringLiteral("Dt. Lançamento : %1\r").arg(QLatin1String(dia)) + itemMP(cod, prod)
           + (fornecedor ? QStringLiteral("\rFornecedor : 1 - COUROS PJ LTDA") : QString())
           + QStringLiteral("\rCor : 1 - MARROM\rTipo : 1 - VAQUETA\r\rConfirma Exclusão ?");
}

QStringList excluiDefinitivo(const QString &item)
{
    return {item + QStringLiteral("\r\rConfirma Exclusão ?"),
            QStringLiteral("Atenção!!!\r\rVocê está preste a excluir definitivamente do estoque o produto abaixo:\r\r") + item
                + QStringLiteral("\r\rDeseja continuar?")};
}

const QString itemTenis = QStringLiteral("Produto : P3 - TENIS\rCor : 001 - PRETO\rTipo : 1 - SANDALIA");
const QString itemChinelo = QStringLiteral("Produto : P2 - CHINELO\rCor : 002 - BRANCO\rTipo : 1 - SANDALIA");
const QString corTipoMP = QStringLiteral("\rCor : 1 - MARROM\rTipo : 1 - VAQUETA");

// A deletion: the product's name typed into the search, the list passed, "Excluir" pressed.
std::vector<Passo> exclui(const char *busca, const char *texto, const char *grade)
{
    return {P(QLatin1String(busca), QLatin1String(texto)), T(QLatin1String(grade)), P("BtnExcluir")};
}

const std::vector<Caminho> &caminhosExclusao()
{
    static const QString estoquePA = QStringLiteral("select CODPROD, QT1 from PAESTOQUE order by CODPROD");
    static const std::vector<Caminho> tabela{
        // Finished-product entries: the sneaker's entry taken back out of its stock (5 - 2),
        // from the plain item and from the "Com Grade" twin; the slipper's from "Sem Grade".
        {"EntradaPA", "MenuPAEstEntExc", "TFPAEntExc", junta(junta(produtos, movimentosPA("PAENT")), {gradeSim}),
         exclui("EdEntExc", "ten", "DBGrid1"), {BotaoMsg::Sim}, {confirmaPA("15/05/24", "P3", "TENIS", "001", "PRETO")},
         estoquePA, {"P1|10", "P2|20", "P3|3"},
         "select CODPROD, FLAG from PAENT order by CODPROD", {"P1|1", "P2|1", "P3|3"}},
        {"EntradaPAComGrade", "MenuPAEstEntCGE", "TFPAEntExc", junta(junta(produtos, movimentosPA("PAENT")), {gradeAmbas}),
         exclui("EdEntExc", "ten", "DBGrid1"), {BotaoMsg::Sim}, {confirmaPA("15/05/24", "P3", "TENIS", "001", "PRETO")},
         estoquePA, {"P1|10", "P2|20", "P3|3"},
         "select CODPROD, FLAG from PAENT order by CODPROD", {"P1|1", "P2|1", "P3|3"}},
        {"EntradaPASemGrade", "MenuPAEstEntSGE", "TFPAEntExc", junta(junta(produtos, movimentosPA("PAENT")), {gradeAmbas}),
         exclui("EdEntExc", "chi", "DBGrid1"), {BotaoMsg::Sim}, {confirmaPA("14/05/24", "P2", "CHINELO", "002", "BRANCO")},
         estoquePA, {"P1|10", "P2|17", "P3|5"},
         "select CODPROD, FLAG from PAENT order by CODPROD", {"P1|1", "P2|3", "P3|1"}},

        // Finished-product exits: the quantity goes back into the stock.
        {"SaidaPA", "MenuPAEstSaidaExc", "TFPASaidaExc", junta(junta(produtos, movimentosPA("PASAIDA")), {gradeSim}),
         exclui("EdSaidaExc", "ten", "DBGrid1"), {BotaoMsg::Sim}, {confirmaPA("15/05/24", "P3", "TENIS", "001", "PRETO")},
         estoquePA, {"P1|10", "P2|20", "P3|7"},
         "select CODPROD, FLAG from PASAIDA order by CODPROD", {"P1|1", "P2|1", "P3|3"}},
        {"SaidaPAComGrade", "MenuPAEstSaidaCGE", "TFPASaidaExc", junta(junta(produtos, movimentosPA("PASAIDA")), {gradeAmbas}),
         exclui("EdSaidaExc", "ten", "DBGrid1"), {BotaoMsg::Sim}, {confirmaPA("15/05/24", "P3", "TENIS", "001", "PRETO")},
         estoquePA, {"P1|10", "P2|20", "P3|7"},
         "select CODPROD, FLAG from PASAIDA order by CODPROD", {"P1|1", "P2|1", "P3|3"}},
        {"SaidaPASemGrade", "MenuPAEstSaidaSGE", "TFPASaidaExc", junta(junta(produtos, movimentosPA("PASAIDA")), {gradeAmbas}),
         exclui("EdSaidaExc", "chi", "DBGrid1"), {BotaoMsg::Sim}, {confirmaPA("14/05/24", "P2", "CHINELO", "002", "BRANCO")},
         estoquePA, {"P1|10", "P2|23", "P3|5"},
         "select CODPROD, FLAG from PASAIDA order by CODPROD", {"P1|1", "P2|3", "P3|1"}},

        // Raw-material entries: without grid from the plain item (the company works without
        // grid), the sole with grid and the leather without it from the twins.
        {"EntradaMP", "MenuMPEstEntExc", "TFMPEntExc", junta(junta(materiais, entradasMP), {gradeNao}),
         exclui("EdEntExc", "cou", "DBGrdMP"), {BotaoMsg::Sim}, {confirmaMP("16/05/24", "M1", "COURO", true)},
         "select CODPROD, QT1 from MPESTOQUE order by CODPROD", {"M1|90", "M2|50", "M3|30"},
         "select CODPROD, FLAG from MPENT order by CODPROD", {"M1|3", "M2|1", "M3|1"}},
        {"EntradaMPComGrade", "MenuMPEstEntCGE", "TFMPEntExc", junta(junta(materiais, entradasMP), {gradeSim}),
         exclui("EdEntExc", "sol", "DBGrdMP"), {BotaoMsg::Sim}, {confirmaMP("15/05/24", "M2", "SOLA", true)},
         "select CODPROD, QT1 from MPESTOQUE order by CODPROD", {"M1|100", "M2|46", "M3|30"},
         "select CODPROD, FLAG from MPENT order by CODPROD", {"M1|1", "M2|3", "M3|1"}},
        {"EntradaMPSemGrade", "MenuMPEstEntSGE", "TFMPEntExc", junta(junta(materiais, entradasMP), {gradeSim}),
         exclui("EdEntExc", "cou", "DBGrdMP"), {BotaoMsg::Sim}, {confirmaMP("16/05/24", "M1", "COURO", true)},
         "select CODPROD, QT1 from MPESTOQUE order by CODPROD", {"M1|90", "M2|50", "M3|30"},
         "select CODPROD, FLAG from MPENT order by CODPROD", {"M1|3", "M2|1", "M3|1"}},

        // Raw-material exits.
        {"SaidaMP", "MenuMPEstSaidaExc", "TFMPSaidaExc", junta(junta(materiais, saidasMP), {gradeNao}),
         exclui("EdSaidaExc", "cou", "DBGrdMP"), {BotaoMsg::Sim}, {confirmaMP("16/05/24", "M1", "COURO", false)},
         "select CODPROD, QT1 from MPESTOQUE order by CODPROD", {"M1|110", "M2|50", "M3|30"},
         "select CODPROD, FLAG from MPSAIDA order by CODPROD", {"M1|3", "M2|1", "M3|1"}},
        {"SaidaMPComGrade", "MenuMPEstSaidaCGE", "TFMPSaidaExc", junta(junta(materiais, saidasMP), {gradeSim}),
         exclui("EdSaidaExc", "sol", "DBGrdMP"), {BotaoMsg::Sim}, {confirmaMP("15/05/24", "M2", "SOLA", false)},
         "select CODPROD, QT1 from MPESTOQUE order by CODPROD", {"M1|100", "M2|54", "M3|30"},
         "select CODPROD, FLAG from MPSAIDA order by CODPROD", {"M1|1", "M2|3", "M3|1"}},
        {"SaidaMPSemGrade", "MenuMPEstSaidaSGE", "TFMPSaidaExc", junta(junta(materiais, saidasMP), {gradeSim}),
         exclui("EdSaidaExc", "cou", "DBGrdMP"), {BotaoMsg::Sim}, {confirmaMP("16/05/24", "M1", "COURO", false)},
         "select CODPROD, QT1 from MPESTOQUE order by CODPROD", {"M1|110", "M2|50", "M3|30"},
         "select CODPROD, FLAG from MPSAIDA order by CODPROD", {"M1|3", "M2|1", "M3|1"}},

        // A miscellaneous-material entry of 5 of glue taken back out of its 35.
        {"EntradaMD", "MenuMDEstEntExc", "TFMDEntExc",
         {cola, "insert into MDENT (CODPROD, PROD, PJ, CODFORNEC, FORNEC, QUANT, DTLANC, FLAG) values ('D1', 'COLA', 'Sim', 1, "
                "'COUROS PJ LTDA', 5, '2024-05-16', 1)"},
         exclui("EdEntExc", "cola", "DBGrdMD"), {BotaoMsg::Sim},
         {"Dt. Lançamento : 16/05/24\rProduto : D1 - COLA\rFornecedor : 1 - COUROS PJ LTDA\r\rConfirma Exclusão ?"},
         "select CODPROD, QUANT from MDESTOQUE", {"D1|30"},
         "select count(*) from MDENT where FLAG <> 3", {"0"}},

        // Stock rows deleted for good, after two questions.
        {"EstoquePA", "MenuPAOutrosPAEstExc1", "TFPAEstExc", junta(produtos, {gradeSim}),
         exclui("EdExc", "ten", "DBGrid1"), {BotaoMsg::Sim, BotaoMsg::Sim}, excluiDefinitivo(itemTenis),
         "select CODPROD from PAESTOQUE where FLAG <> 3 order by CODPROD", {"P1", "P2"}},
        {"EstoquePAComGrade", "MenuPAOutrosPAEstExcCG", "TFPAEstExc", junta(produtos, {gradeAmbas}),
         exclui("EdExc", "ten", "DBGrid1"), {BotaoMsg::Sim, BotaoMsg::Sim}, excluiDefinitivo(itemTenis),
         "select CODPROD from PAESTOQUE where FLAG <> 3 order by CODPROD", {"P1", "P2"}},
        {"EstoquePASemGrade", "MenuPAOutrosPAEstExcSG", "TFPAEstExc", junta(produtos, {gradeAmbas}),
         exclui("EdExc", "chi", "DBGrid1"), {BotaoMsg::Sim, BotaoMsg::Sim}, excluiDefinitivo(itemChinelo),
         "select CODPROD from PAESTOQUE where FLAG <> 3 order by CODPROD", {"P1", "P3"}},
        {"EstoqueMP", "MenuMPOutrosMPEstExc1", "TFMPEstExc", junta(materiais, {gradeNao}),
         exclui("EdExc", "cou", "DBGrdMP"), {BotaoMsg::Sim, BotaoMsg::Sim}, excluiDefinitivo(itemMP("M1", "COURO") + corTipoMP),
         "select CODPROD from MPESTOQUE where FLAG <> 3 order by CODPROD", {"M2", "M3"}},
        {"EstoqueMPComGrade", "MenuMPOutrosMPEstExcCG", "TFMPEstExc", junta(materiais, {gradeSim}),
         exclui("EdExc", "sol", "DBGrdMP"), {BotaoMsg::Sim, BotaoMsg::Sim}, excluiDefinitivo(itemMP("M2", "SOLA") + corTipoMP),
         "select CODPROD from MPESTOQUE where FLAG <> 3 order by CODPROD", {"M1", "M3"}},
        {"EstoqueMPSemGrade", "MenuMPOutrosMPEstExcSG", "TFMPEstExc", junta(materiais, {gradeSim}),
         exclui("EdExc", "cou", "DBGrdMP"), {BotaoMsg::Sim, BotaoMsg::Sim}, excluiDefinitivo(itemMP("M1", "COURO") + corTipoMP),
         "select CODPROD from MPESTOQUE where FLAG <> 3 order by CODPROD", {"M2", "M3"}},
    };
    return tabela;
}

// April's snapshot lines (April is the period the edit form proposes on 17/05/2024).
const QStringList inventarioPA{
    QStringLiteral("insert into PAINVENT (PERIODO, CODPROD, PROD, CODCOR, CODTIPO, UNID, QUANT, VALOR, FLAG) values ('202404', "
                   "'P1', 'SAPATO SOCIAL', '001', '1', 'PR', 30, 30, 1)"),
    QStringLiteral("insert into PAINVENT (PERIODO, CODPROD, PROD, CODCOR, CODTIPO, UNID, QUANT, VALOR, FLAG) values ('202404', "
                   "'P2', 'CHINELO', '002', '1', 'PR', 20, 10, 1)"),
};
const QStringList inventarioMP{
    QStringLiteral("insert into MPINVENT (PERIODO, CODPROD, PROD, CODCOR, CODTIPO, UNID, QUANT, VALOR, FLAG) values ('202404', "
                   "'M1', 'COURO', 1, 1, 'M2', 100, 12, 1)"),
    QStringLiteral("insert into MPINVENT (PERIODO, CODPROD, PROD, CODCOR, CODTIPO, UNID, QUANT, VALOR, FLAG) values ('202404', "
                   "'M2', 'SOLA', 1, 1, 'PR', 50, 5, 1)"),
};
const QStringList inventarioMD{
    QStringLiteral("insert into MDINVENT (PERIODO, CODPROD, PROD, PJ, CODFORNEC, FORNEC, UNID, QUANT, VALOR, FLAG) values "
                   "('202404', 'D1', 'COLA', 'Sim', 1, 'COUROS PJ LTDA', 'LT', 35, 8, 1)"),
    QStringLiteral("insert into MDINVENT (PERIODO, CODPROD, PROD, PJ, CODFORNEC, FORNEC, UNID, QUANT, VALOR, FLAG) values "
                   "('202404', 'D2', 'LINHA', 'Sim', 1, 'COUROS PJ LTDA', 'UN', 20, 2, 1)"),
};

const std::vector<Caminho> &caminhosInventario()
{
    static const std::vector<Caminho> tabela{
        // May's finished-product snapshot of the stock with a positive balance: the sneaker
        // without pairs is read and passed over.
        {"CriaPA", "MenuOutrosInvPACriar", "DialogoInventCria", junta(produtos, {"update PAESTOQUE set QT1 = 0 where CODPROD = 'P3'"}),
         {P("MEdPeriodo", "052024"),
          T("RBtnTodo", "{Baixo}{Fica}"),
          P("RBtnPositivo", "{x}"),
          P("BtnCriar", {}, "MEdPeriodo=04/2024")},
         {},
         {"Total de registros no arquivo de origem : 3\rTotal de registros no arquivo criado : 2\r\r"
          "Criação do estoque para inventário 05/2024 concluída"},
         "select PERIODO, CODPROD, CODCOR, CODTIPO, UNID, QUANT, VALOR, FLAG from PAINVENT order by CODPROD",
         {"202405|P1|001|1|PR|30|30|1", "202405|P2|002|1|PR|20|10|1"}},

        // The whole raw-material stock.
        {"CriaMP", "MenuOutrosInvMPCriar", "DialogoInventCria", materiais,
         {P("MEdPeriodo", "052024"),
          T("RBtnTodo"),
          P("BtnCriar")},
         {},
         {"Total de registros no arquivo de origem : 3\rTotal de registros no arquivo criado : 3\r\r"
          "Criação do estoque para inventário 05/2024 concluída"},
         "select PERIODO, CODPROD, CODCOR, CODTIPO, QUANT, VALOR from MPINVENT order by CODPROD",
         {"202405|M1|1|1|100|12", "202405|M2|1|1|50|5", "202405|M3|1|1|30|1"}},

        // April's count of the shoe corrected: the period proposed is taken as it stands
        // (Enter, or a click straight into the search), the shoe found by its name, its
        // quantity typed over and the line posted (by keyboard the navigator's first button
        // posts it on its way).
        {"EstoquePA", "MenuOutrosInvPAEst", "DialogoInventEst", inventarioPA,
         {T("MEdPeriodo"),
          P("EdLoc", "sap", "DBEdCodProd=P1;DBEdProd=SAPATO SOCIAL;DBEdQuant=30,00"),
          P("DBEdQuant", "28"),
          T("DBEdValor"),
          T("BtnNavPrimeiro", {}, "DBEdCodProd=P2"),
          M("BtnNavGravar")},
         {}, {},
         "select PERIODO, CODPROD, QUANT, VALOR, FLAG from PAINVENT order by CODPROD",
         {"202404|P1|28|30|2", "202404|P2|20|10|1"}},
        // March's count, after the proposed April is refused (no snapshot): the focus comes
        // back to the period, whether the user left it by keyboard or clicked into the search.
        {"EstoquePAOutroMes", "MenuOutrosInvPAEst", "DialogoInventEst",
         {inventarioPA.value(0).replace(QStringLiteral("'202404'"), QStringLiteral("'202403'"))},
         {T("MEdPeriodo"),
          M("EdLoc"),
          P("MEdPeriodo", "032024"),
          P("EdLoc", "sap", "DBEdCodProd=P1"),
          P("DBEdQuant", "31"),
          M("BtnNavGravar"),
          T("DBEdValor"),
          T("BtnNavPrimeiro")},
         {}, {"Não foi encontrado registro na competência solicitada.  Tente novamente."},
         "select PERIODO, CODPROD, QUANT, FLAG from PAINVENT", {"202403|P1|31|2"}},
        {"EstoqueMP", "MenuOutrosInvMPEst", "DialogoInventEst", inventarioMP,
         {T("MEdPeriodo"),
          P("EdLoc", "sol", "DBEdCodProd=M2;DBEdQuant=50,00"),
          P("DBEdQuant", "48"),
          T("DBEdValor"),
          T("BtnNavPrimeiro"),
          M("BtnNavGravar")},
         {}, {},
         "select CODPROD, QUANT, VALOR, FLAG from MPINVENT order by CODPROD", {"M1|100|12|1", "M2|48|5|2"}},
        // The thread's unit value corrected.
        {"EstoqueMD", "MenuOutrosInvMDEst", "DialogoInventEst", inventarioMD,
         {T("MEdPeriodo"),
          P("EdLoc", "lin", "DBEdCodProd=D2;DBEdValor=2,00"),
          T("DBEdQuant"),
          P("DBEdValor", "2,50"),
          T("BtnNavPrimeiro"),
          M("BtnNavGravar")},
         {}, {},
         "select CODPROD, QUANT, VALOR, FLAG from MDINVENT order by CODPROD", {"D1|35|8|1", "D2|20|2,5|2"}},
    };
    return tabela;
}

// A copy of the stock row only: the origin typed (its only colour and type come with it),
// the destination code and description typed over the origin's, one colour and one type
// added.  Once the colour is added, Enter on the empty colour goes on to the types, and from
// the empty type to what is copied.
std::vector<Passo> copia(const QString &origem, const QString &cor, const QString &destino, const QString &descricao,
                         const QString &corDest, const QString &nomeCorDest)
{
    return {P("EdCodProd", origem, "EdCodCor=" + cor + ";EdCodTipo=1;EdCodProdDest=" + origem.toUpper()),
            T("EdCodCor|EdCodTipo"),
            // By mouse the origin's code appears in the destination at the click: the user
            // then selects it to type over it.
            M("EdCodProdDest", {}, "EdCodProdDest=" + origem.toUpper()),
            P("EdCodProdDest", destino),
            P("EdProdDest", descricao),
            P("EdCodCorDest", corDest, "EdTipoCorDest=" + nomeCorDest),
            P("BtnCorAcresc", {}, "EdCodCorDest="),
            T("EdCodCorDest"),
            P("EdCodTipoDest", "1", "EdTipCalcDest=SANDALIA"),
            P("BtnTipoAcresc", {}, "EdCodTipoDest="),
            T("EdCodTipoDest"),
            T("ChBoxProd|ChBoxComp"),
            P("BtnCopiar", {}, "EdCodProd=")};
}

const std::vector<Caminho> &caminhosCopia()
{
    static const QString linhas =
        QStringLiteral("select CODPROD, PROD, CODCOR, CODTIPO, VRCUSTO, GRADE from PAESTOQUE where FLAG <> 3 order by CODPROD");
    static const QStringList antes{"P1|SAPATO SOCIAL|001|1|30|Sim", "P2|CHINELO|002|1|10|Não", "P3|TENIS|001|1|40|Sim"};
    static const std::vector<Caminho> tabela{
        // The shoe copied to a new code in white, from the plain item (grid products only).
        {"CopiaPA", "MenuPAOutrosPAEstCopia1", "TFPAEstCopia", junta(produtos, {gradeSim}),
         copia("p1", "001", "p4", "SAPATO CASUAL", "002", "BRANCO"), {}, {},
         linhas, junta(antes, {"P4|SAPATO CASUAL|002|1|30|Sim"})},
        // From the twins: the sneaker with grid, the slipper without it.
        {"CopiaPAComGrade", "MenuPAOutrosPAEstCopiaCG", "TFPAEstCopia", junta(produtos, {gradeAmbas}),
         copia("p3", "001", "p6", "TENIS CASUAL", "002", "BRANCO"), {}, {},
         linhas, junta(antes, {"P6|TENIS CASUAL|002|1|40|Sim"})},
        {"CopiaPASemGrade", "MenuPAOutrosPAEstCopiaSG", "TFPAEstCopia", junta(produtos, {gradeAmbas}),
         copia("p2", "002", "p5", "CHINELO LISO", "001", "PRETO"), {}, {},
         linhas, junta(antes, {"P5|CHINELO LISO|001|1|10|Não"})},
    };
    return tabela;
}

} // namespace caminhos_estoque2

INSTANTIATE_TEST_SUITE_P(ExclusaoEstoque, CaminhoPrograma,
                         ::testing::Combine(::testing::ValuesIn(Ponteiros(caminhos_estoque2::caminhosExclusao())), ::testing::ValuesIn(Modos())),
                         NomeDoCaso);

INSTANTIATE_TEST_SUITE_P(Inventario, CaminhoPrograma,
                         ::testing::Combine(::testing::ValuesIn(Ponteiros(caminhos_estoque2::caminhosInventario())),
                                            ::testing::ValuesIn(Modos())),
                         NomeDoCaso);

INSTANTIATE_TEST_SUITE_P(CopiaEstoque, CaminhoPrograma,
                         ::testing::Combine(::testing::ValuesIn(Ponteiros(caminhos_estoque2::caminhosCopia())), ::testing::ValuesIn(Modos())),
                         NomeDoCaso);
