// The stock forms walked by keyboard and by mouse through the whole program (caminho.h):
// entries and exits of finished product, raw material and miscellaneous material.  By mouse
// the user clicks straight into the quantity after the product code: the product's lookup
// does not take him elsewhere, and the data panel he clicked into loads.

#include "caminho_programa.h"

using namespace vx;
using namespace vx::teste::caminho;

namespace {

// Finished product P1 in colour 001, type 1, with the size grid: 10 pairs in each of the
// first three slots (between its minimum and its maximum: no stock level message).
const QString produtoComGrade = QStringLiteral(
    "insert into PAESTOQUE (CODPROD, PROD, CODCOR, CODTIPO, QT1, QT2, QT3, UNID, VRCUSTO, VRVENDA, COMISS, ESTMIN, ESTMAX, "
    "GRADE, FLAG) values ('P1', 'SAPATO SOCIAL', '001', '1', 10, 10, 10, 'PR', 30, 50, 0, 5, 1000, 'Sim', 1)");

// Raw material M1 in colour 01, type 1, without grid: 100 units.
const QStringList materiaPrimaEmEstoque{
    QStringLiteral("insert into MPCOR (CODIGO, TIPO, FLAG) values (1, 'MARROM', 1)"),
    QStringLiteral("insert into MPTIPO (CODIGO, TIPO, FLAG) values (1, 'VAQUETA', 1)"),
    QStringLiteral("insert into MPESTOQUE (CODPROD, PROD, CODCOR, CODTIPO, QT1, UNID, VRCOMPRA, ESTMIN, ESTMAX, GRADE, FLAG) "
                   "values ('M1', 'COURO', 1, 1, 100, 'M2', 12, 10, 1000, 'Não', 1)"),
};

// Miscellaneous material D1 of supplier 1: 40 units.
const QString materialDiverso = QStringLiteral(
    "insert into MDESTOQUE (CODPROD, PROD, PJ, CODFORNEC, FORNEC, QUANT, UNID, VRCOMPRA, ESTMIN, ESTMAX, FLAG) values ('D1', "
    "'COLA', 'Sim', 1, 'COUROS PJ LTDA', 40, 'LT', 8, 5, 1000, 1)");

// The data panel of the finished-product entry, between the type and the size slots: the
// fields before the NCM (typed on the way) and after it.
const QString dadosPA = QStringLiteral("EdDescr|REdVrCusto|REdVrVenda|REdComiss|MEdCFOP|IEdEstMin|IEdEstMax|EdCF|CBoxUnid");
const QString dadosPA2 = QStringLiteral(
    "EdPesoBruto|EdPesoLiq|CBoxCST1|CBoxCST2|CBoxSCT_ECF|CBoxATipoICMS|REdAICMSAgre|REdAICMSAliq|CBoxCodICMS|CBoxCodIPI");

// The data panels of the raw-material and miscellaneous-material entries, in their order.
const QString dadosMP = QStringLiteral(
    "REdVrCompra|EdCodCont|MEdCFOP|EdCF|IEdEstMin|IEdEstMax|CBoxUnid|EdNCM|EdPesoBruto|EdPesoLiq|CBoxATipoICMS|"
    "CBoxCodICMS|CBoxCodIPI");
const QString dadosMD = dadosMP;

const QString slots2a15 = QStringLiteral("EdQt2|EdQt3|EdQt4|EdQt5|EdQt6|EdQt7|EdQt8|EdQt9|EdQt10|EdQt11|EdQt12|EdQt13|EdQt14|EdQt15");

QStringList com(QStringList a, const QStringList &b)
{
    a << b;
    return a;
}

const std::vector<Caminho> &caminhosEstoque()
{
    static const std::vector<Caminho> tabela{
        // An entry of 5 pairs in the first size: the product code brings its only colour
        // and type, the data panel loads the stock row.
        {"EntradaPA", "MenuPAEstEntInc", "TFPAEntInc", {produtoComGrade},
         {T("MEdDtLanc"),
          P("EdCodProd", "p1", "EdCodCor=001;EdCodTipo=1"),
          T(dadosPA, {}, "REdVrVenda=50,00"),
          P("EdNCM", "64039990"),
          T(dadosPA2),
          P("EdQt1", "5"),
          T(slots2a15),
          P("BtnGravar", {}, "EdCodProd=")},
         {}, {"Estoque Atual : 35"},
         "select QT1, QT2, DTENT, NCM from PAESTOQUE", {"15|10|17/05/2024|64039990"},
         "select CODPROD, CODCOR, CODTIPO, DTLANC, QT1, GRADE from PAENT", {"P1|001|1|17/05/2024|5|Sim"}},

        // An exit of 2 pairs: once product, colour and type are known the focus jumps to the
        // size slots.
        {"SaidaPA", "MenuPAEstSaidaInc", "TFPASaidaInc", {produtoComGrade},
         {T("MEdDtLanc"),
          P("EdCodProd", "p1", "EdCodCor=001;EdCodTipo=1"),
          P("EdQt1", "2"),
          T(slots2a15),
          P("BtnGravar", {}, "EdCodProd=")},
         {}, {},
         "select QT1, QT2, DTSAIDA from PAESTOQUE", {"8|10|17/05/2024"},
         "select CODPROD, DTLANC, QT1, GRADE from PASAIDA", {"P1|17/05/2024|2|Sim"}},

        // The product brings its only colour and type, then the supplier is asked for; the
        // data panel loads once entered, the quantity is the panel's last field.
        {"EntradaMP", "MenuMPEstEntInc", "TFMPEntInc", com({"update CONTROLE set GRADE = 'Não'"}, materiaPrimaEmEstoque),
         {T("MEdDtLanc"),
          P("EdCodProd", "m1", "EdCodCor=1;EdTipoCor=MARROM;EdCodTipo=1;EdTipo=VAQUETA"),
          P("EdCodFornec", "1", "EdFornec=COUROS PJ LTDA"),
          P("EdObs", "LOTE 7"),
          T(dadosMP, {}, "REdVrCompra=12,00;IEdEstMin=10,000;IEdEstAtual=100,000;IEdEstMax=1000,000"),
          P("IEdQt", "20"),
          P("BtnGravar", {}, "EdCodProd=;EdCodFornec=")},
         {}, {"Estoque Atual : 120"},
         "select QT1, VRCOMPRA, ESTMAX from MPESTOQUE", {"120|12|1000"},
         "select CODPROD, CODCOR, CODTIPO, PJ, CODFORNEC, FORNEC, OBS, DTLANC, QT1, GRADE from MPENT",
         {"M1|1|1|Sim|1|COUROS PJ LTDA|LOTE 7|17/05/2024|20|Não"}},

        {"SaidaMP", "MenuMPEstSaidaInc", "TFMPSaidaInc", com({"update CONTROLE set GRADE = 'Não'"}, materiaPrimaEmEstoque),
         {T("MEdDtLanc"),
          P("EdCodProd", "m1", "EdCodCor=1;EdCodTipo=1"),
          P("IEdQt", "30"),
          P("BtnGravar", {}, "EdCodProd=")},
         {}, {},
         "select QT1 from MPESTOQUE", {"70"},
         "select CODPROD, DTLANC, QT1 from MPSAIDA", {"M1|17/05/2024|30"}},

        // The product of one supplier brings the supplier; the quantity, then the data panel.
        {"EntradaMD", "MenuMDEstEntInc", "TFMDEntInc", {materialDiverso},
         {T("MEdDtLanc"),
          P("EdCodProd", "d1", "EdCodFornec=1;EdFornec=COUROS PJ LTDA"),
          T("ChBoxPJ"),
          T("EdCodFornec"),
          P("IEdQuant", "10", "REdVrCompra=8,00"),
          T(dadosMD),
          P("BtnGravar", {}, "EdCodProd=;EdCodFornec=")},
         {}, {"Estoque Atual : 50"},
         "select QUANT, VRCOMPRA, ESTMAX from MDESTOQUE", {"50|8|1000"},
         "select CODPROD, PJ, CODFORNEC, FORNEC, DTLANC, QUANT from MDENT", {"D1|Sim|1|COUROS PJ LTDA|17/05/2024|10"}},

        {"SaidaMD", "MenuMDEstSaidaInc", "TFMDSaidaInc", {materialDiverso},
         {T("MEdDtLanc"),
          P("EdCodProd", "d1", "EdCodFornec=1;EdFornec=COUROS PJ LTDA"),
          T("ChBoxPJ"),
          T("EdCodFornec"),
          P("IEdQuant", "15"),
          P("BtnGravar", {}, "EdCodProd=")},
         {}, {},
         "select QUANT from MDESTOQUE", {"25"},
         "select CODPROD, CODFORNEC, DTLANC, QUANT from MDSAIDA", {"D1|1|17/05/2024|15"}},
    };
    return tabela;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Estoque, CaminhoPrograma,
                         ::testing::Combine(::testing::ValuesIn(Ponteiros(caminhosEstoque())), ::testing::ValuesIn(Modos())),
                         NomeDoCaso);

// The buttons reached straight after typing, pressed from the field typed last.
INSTANTIATE_TEST_SUITE_P(EstoqueAposDigitar, CaminhoPrograma,
                         ::testing::Combine(::testing::ValuesIn(ComBotaoAposDigitar(caminhosEstoque())),
                                            ::testing::ValuesIn(ModosAposDigitar())),
                         NomeDoCaso);
