// The compositions and the miscellaneous-material received document walked by keyboard and
// by mouse through the whole program (caminho.h): a new composition made item by item, a
// stored one changed, the production entry that consumes one, and a received document of
// miscellaneous material from its key to "Gravar".  Read back: the composition and its
// items, the product's cost, the stock moved, the document, its items and its payables.

#include "caminho_programa.h"

using namespace vx;
using namespace vx::teste::caminho;

// Named: the test files are compiled together.
namespace compos_mddf {
namespace {

QStringList junta(QStringList a, const QStringList &b)
{
    a << b;
    return a;
}

// Without grid; finished product P1 (colour 001, type 1, 10 pairs); raw materials M1 (leather
// at 12,00) and M2 (sole at 3,00), 100 of each, in colour 01 and type 1.
const QStringList estoqueComposicao{
    QStringLiteral("update CONTROLE set GRADE = 'Não'"),
    QStringLiteral("insert into PAESTOQUE (CODPROD, PROD, CODCOR, CODTIPO, QT1, UNID, VRCUSTO, VRVENDA, COMISS, ESTMIN, "
                   "ESTMAX, GRADE, FLAG) values ('P1', 'SAPATO SOCIAL', '001', '1', 10, 'PR', 30, 50, 0, 0, 100, 'Não', 1)"),
    QStringLiteral("insert into MPCOR (CODIGO, TIPO, FLAG) values (1, 'MARROM', 1)"),
    QStringLiteral("insert into MPTIPO (CODIGO, TIPO, FLAG) values (1, 'VAQUETA', 1)"),
    QStringLiteral("insert into MPESTOQUE (CODPROD, PROD, CODCOR, CODTIPO, QT1, UNID, VRCOMPRA, ESTMIN, ESTMAX, GRADE, FLAG) "
                   "values ('M1', 'COURO', 1, 1, 100, 'M2', 12, 0, 0, 'Não', 1)"),
    QStringLiteral("insert into MPESTOQUE (CODPROD, PROD, CODCOR, CODTIPO, QT1, UNID, VRCOMPRA, ESTMIN, ESTMAX, GRADE, FLAG) "
                   "values ('M2', 'SOLA', 1, 1, 100, 'PR', 3, 0, 0, 'Não', 1)"),
};

// P1's composition for 10 pairs: energy 5,00, labour 20,00, two of M1 at 12,00 (4,90 a pair).
const QStringList composicaoP1 = junta(
    estoqueComposicao,
    {QStringLiteral("insert into PACOMPOS (CODPROD, PROD, CODCOR, CODTIPO, QUANT, VRELET, VRMAOOBRA, VROUTROS, VRUNIT, FLAG) "
                    "values ('P1', 'SAPATO SOCIAL', '001', '1', 10, 5, 20, 0, 4.9, 1)"),
     QStringLiteral("insert into PACOMPOSITEM (CODPACOMPOS, CODPROD, PROD, CODCOR, CODTIPO, QUANT, VRUNIT, FLAG) "
                    "select CODIGO, 'M1', 'COURO', '01', '1', 2, 12, 1 from PACOMPOS")});

const QString cabecalhoLido = QStringLiteral(
    "select c.CODPROD, c.CODCOR, c.CODTIPO, c.QUANT, c.VRELET, c.VRMAOOBRA, c.VROUTROS, c.VRUNIT, e.VRCUSTO "
    "from PACOMPOS c join PAESTOQUE e on e.CODPROD = c.CODPROD where c.FLAG <> 3");
// The raw material's colour read as the number it is: leaving the colour field writes it with
// two digits ("01"), a click past that field keeps the stock row's "1".
const QString itensLidos = QStringLiteral(
    "select CODPROD, PROD, cast(CODCOR as integer), CODTIPO, QUANT, VRUNIT from PACOMPOSITEM where FLAG <> 3 order by CODPROD");

const std::vector<Caminho> &caminhosComposicao()
{
    static const std::vector<Caminho> tabela{
        // P1 brings its colour and type; the quantity and two costs; M1 and M2 added one by
        // one, each bringing its purchase value, each recalculating the unit cost into the
        // composition and the product's cost: (2 x 12 + 1 x 3 + 5 + 20) / 10 = 5,20.
        {"ComposicaoNova", "MenuPAEstComposCompos", "TFPACompos", estoqueComposicao,
         {P("EdCodProdPA", "p1", "EdProdPA=SAPATO SOCIAL;EdCodCorPA=001;EdTipoCorPA=PRETO;EdCodTipoPA=1;EdTipoDescrPA=SANDALIA"),
          T("EdCodCorPA|EdCodTipoPA"),
          P("IEdQtPA", "10"),
          P("REdVrElet", "5", "REdVrElet=5,00"),
          P("REdVrMaoObra", "20", "REdVrMaoObra=20,00"),
          T("REdVrOutros"),
          P("EdCodProdMP", "m1", "EdProdMP=COURO;EdCodCorMP=1;EdTipoCorMP=MARROM;EdCodTipoMP=1;EdTipoDescrMP=VAQUETA"),
          T("EdCodCorMP|EdCodTipoMP"),
          P("IEdQtMP", "2", "REdVrUnitMP=12,00"),
          P("BtnAcresc", {}, "EdCodProdMP=;IEdQtMP=0;REdVrUnit=4,90;REdVrTotal=49,00"),
          P("EdCodProdMP", "m2", "EdProdMP=SOLA"),
          T("EdCodCorMP|EdCodTipoMP"),
          P("IEdQtMP", "1", "REdVrUnitMP=3,00"),
          P("BtnAcresc", {}, "EdCodProdMP=;REdVrUnit=5,20;REdVrTotal=52,00"),
          // The mouse user saves at once, the raw material's code left empty by "Acrescentar"
          // (by keyboard "Gravar" lies past that code, whose empty exit opens the list).
          M("BtnGravar", {}, "EdCodProdPA=;IEdQtPA=0")},
         {}, {},
         cabecalhoLido, {"P1|001|1|10|5|20|0|5,2|5,2"},
         itensLidos, {"M1|COURO|1|1|2|12", "M2|SOLA|1|1|1|3"}},

        // The stored composition loads once its product is named; the quantity typed over
        // stays what the user typed when he goes on into the costs, the labour typed over
        // too; M2 added: (24 + 3 + 5 + 30) / 20 = 3,10.
        {"ComposicaoAlterada", "MenuPAEstComposCompos", "TFPACompos", composicaoP1,
         {P("EdCodProdPA", "p1", "EdCodTipoPA=1"),
          T("EdCodCorPA|EdCodTipoPA"),
          P("IEdQtPA", "20", "IEdQtPA=20;REdVrElet=5,00;REdVrMaoObra=20,00"),
          T("REdVrElet"),
          P("REdVrMaoObra", "30", "REdVrMaoObra=30,00;IEdQtPA=20"),
          T("REdVrOutros"),
          P("EdCodProdMP", "m2", "EdProdMP=SOLA"),
          T("EdCodCorMP|EdCodTipoMP"),
          P("IEdQtMP", "1", "REdVrUnitMP=3,00"),
          P("BtnAcresc", {}, "EdCodProdMP=;REdVrUnit=3,10")},
         {}, {},
         cabecalhoLido, {"P1|001|1|20|5|30|0|3,1|3,1"},
         itensLidos, {"M1|COURO|1|1|2|12", "M2|SOLA|1|1|1|3"}},

        // Five pairs of P1 made from its composition: the product brings its colour and type
        // from the composition; two of M1 for ten pairs, one taken out of stock.
        {"ProducaoPorComposicao", "MenuPAEstComposEnt", "TFPAComposEntInc", composicaoP1,
         {P("EdCodProd", "p1", "EdProd=SAPATO SOCIAL;EdCodCor=001;EdCodTipo=1"),
          T("EdCodCor|EdCodTipo"),
          P("IEdQt", "5", "IEdQt=5"),
          P("BtnGravar", {}, "EdCodProd=;IEdQt=0")},
         {}, {"Estoque Atual : 15"},
         "select CODPROD, CODCOR, CODTIPO, DTLANC, QUANT from PACOMPOSENT where FLAG <> 3", {"P1|001|1|17/05/2024|5"},
         "select e.QT1, m.QT1 from PAESTOQUE e, MPESTOQUE m where m.CODPROD = 'M1'", {"15|99"}},

        // The same by size, the company working with the grid: three pairs of the first size
        // and two of the second; the leather still taken as one quantity (it has no grid).
        {"ProducaoPorComposicaoComGrade", "MenuPAEstComposEnt", "TFPAComposEntInc",
         junta(composicaoP1, {QStringLiteral("update CONTROLE set GRADE = 'Sim'"),
                              QStringLiteral("update PAESTOQUE set GRADE = 'Sim'")}),
         {P("EdCodProd", "p1", "EdCodCor=001;EdCodTipo=1"),
          T("EdCodCor|EdCodTipo"),
          P("EdQt1", "3"),
          P("EdQt2", "2"),
          T("EdQt3|EdQt4|EdQt5|EdQt6|EdQt7|EdQt8|EdQt9|EdQt10|EdQt11|EdQt12|EdQt13|EdQt14|EdQt15"),
          P("BtnGravar", {}, "EdCodProd=;EdQt1=")},
         {}, {"Estoque Atual : 15"},
         "select CODPROD, CODCOR, CODTIPO, DTLANC, QUANT from PACOMPOSENT where FLAG <> 3", {"P1|001|1|17/05/2024|5"},
         "select e.QT1, e.QT2, m.QT1 from PAESTOQUE e, MPESTOQUE m where m.CODPROD = 'M1'", {"13|2|99"}},
    };
    return tabela;
}

// By mouse only: the keyboard reaches "Gravar" only through the raw material's code, whose
// exit, left empty, opens the raw-material list and takes the focus back when it is closed.
const std::vector<Caminho> &caminhosComposicaoMouse()
{
    static const std::vector<Caminho> tabela{
        // Only the energy of the stored composition changed (the quantity clicked first loads
        // it), then "Gravar": the unit cost recalculated into the composition and the
        // product, (24 + 8 + 20) / 10 = 5,20, and the form shown afresh.
        {"ComposicaoCustosGravados", "MenuPAEstComposCompos", "TFPACompos", composicaoP1,
         {P("EdCodProdPA", "p1"),
          P("IEdQtPA", {}, "IEdQtPA=10;REdVrElet=5,00"),
          P("REdVrElet", "8", "REdVrElet=8,00"),
          P("BtnGravar", {}, "EdCodProdPA=;IEdQtPA=0;REdVrElet=0,00")},
         {}, {},
         cabecalhoLido, {"P1|001|1|10|8|20|0|5,2|5,2"},
         itensLidos, {"M1|COURO|1|1|2|12"}},

        // The largest quantity and energy their columns hold, typed as written with their
        // thousands grouped: stored as typed, the unit cost (24 + 99999999999999,99 + 20) /
        // 99999999999999 rounded once.
        {"ComposicaoMaioresValores", "MenuPAEstComposCompos", "TFPACompos", composicaoP1,
         {P("EdCodProdPA", "p1"),
          P("IEdQtPA", "99.999.999.999.999", "IEdQtPA=99999999999999"),
          P("REdVrElet", "99.999.999.999.999,99", "REdVrElet=99999999999999,99"),
          P("BtnGravar", {}, "EdCodProdPA=;IEdQtPA=0")},
         {}, {},
         cabecalhoLido, {"P1|001|1|99999999999999|99999999999999,99|20|0|1|1"},
         itensLidos, {"M1|COURO|1|1|2|12"}},
    };
    return tabela;
}

// Miscellaneous material LIXA bought from supplier 1 at 2,00; the supplier with the address
// and taxpayer number a document requires, and a fax.
const QStringList materialDiverso{
    QStringLiteral("insert into MDESTOQUE (CODPROD, PROD, CODFORNEC, UNID, VRCOMPRA, FLAG) values ('LIXA', 'LIXA 120', 1, "
                   "'UN', 2, 1)"),
    QStringLiteral("update FORNEC set ENDER = 'AV. DO COURO, 200', BAIRRO = 'CENTRO', CGF = '06.123.456-7', "
                   "FAX = '(85) 3222-0000' where CODIGO = 1"),
};

const std::vector<Caminho> &caminhosMaterialDiverso()
{
    static const std::vector<Caminho> tabela{
        // The key (number and supplier by CNPJ; the person kind passed by keyboard), the
        // decimals; the supplier's page with the fax; the CFOP and the model on the first data;
        // ten units of LIXA at 2,00; one instalment of 20,00; the carrier; a remark.  After
        // "Gravar" the form is empty for the next document.
        {"DocFiscalRecebidoMDGravado", "MenuMDEstMDDFR", "TFMDDFInc", materialDiverso,
         {P("EdCodigo", "77", "EdCodigo=0000000077"),
          P("MEdCNPJ_CPF", "11444777000161"),
          T("ChBoxPJ"),
          // By mouse the decimals show once the key is left, for a click on the supplier's
          // name.
          M("FEdNome"),
          P("SpEdQtDec", "2", "FEdNome=COUROS PJ LTDA;FEdCidade=FORTALEZA;FEdFax=(85) 3222-0000"),
          T("CBoxCondFornec|FEdNome|FEdEnder|FEdBairro|FEdCidade|FEdUF|FEdCEP|FEdCGF|FEdFone|FEdFax"),
          P("BtnProx"),
          P("MEdCFOPDF", "1101", "MEdCFOPDF=1.101"),
          T("EdCGFSubst|MEdDtEmissao|MEdDtEnt|MEdHsEnt|CBoxFatura"),
          P("CBoxModelo", "01", "CBoxModelo~01"),
          P("BtnProx"),
          P("EdCodProd", "LIXA", "EdProd=LIXA 120"),
          P("REdQuant", "10", "REdQuant=10,00"),
          P("REdVrBruto", "2", "REdVrBruto=2,00"),
          P("REdVrLiq", "2", "REdTotalLiq=20,00"),
          T("CBoxUnid|MEdCFOP|EdCF|REdPesoBrutoUn|REdPesoLiqUn"),
          P("BtnProx"),
          T("CBoxCodICMS|REdNBaseICMS|REdNICMS|REdABaseICMS|REdAICMS|REdIBaseICMS|REdIICMS"),
          P("BtnProx"),
          T("CBoxCodIPI|REdBaseIPI|REdIIPI|REdOIPI|REdNIPI"),
          P("BtnProx"),
          P("BtnPAcresc"),
          T("RGrpDescPorc0|REdVrFrete|REdVrSeguro|REdVrOutras"),
          P("BtnProx"),
          T("EdCodigoPag|MEdDtVenc"),
          P("REdValorPag", "20"),
          T("REdJrMes"),
          P("BtnDAcresc"),
          T("RGrpFrete0|RGrpTrTipo0"),
          P("EdTransp", "PROPRIO"),
          T("EdTrEnder|EdTrCidade|MEdTrIdent|MEdTrPlaca|CBoxTrUFVeic|IEdQtVol|EdEspecie|EdMarca|EdNumero|REdPesoBruto|"
            "REdPesoLiq"),
          P("BtnProx"),
          T("EdSerie|EdSubSerie|IEdSerieNum"),
          P("MmObs", "MATERIAL DE LIMPEZA"),
          T("CBoxRefMotivo|EdRefObs|EdRefDocIni|EdRefDocFim"),
          P("BtnGravar", {}, "EdCodigo=")},
         {BotaoMsg::Nao, BotaoMsg::Nao}, {"Lançar outro item ?", "Lançar outra duplicata ?"},
         "select d.CODIGO, d.CNPJ_CPF, d.MODELO, d.CFOP, d.CODFORNEC, d.FORNEC, d.FAX, d.VALOR, d.TRANSP, d.OBS1, d.QTDEC, "
         "i.CODFORNEC, i.CODPROD, i.PROD, i.QUANT, i.VRBRUTO, i.VRLIQ from MDDF d join MDDFITEM i on i.CODDF = d.CODIGO",
         {"0000000077|11.444.777/0001-61|01|1.101|1|COUROS PJ LTDA|(85) 3222-0000|20|PROPRIO|MATERIAL DE LIMPEZA|2|1|LIXA|"
          "LIXA 120|10|2|2"},
         "select CODIGO, CODVINC, CODFORNEC, VALOR, DTVENC from PAG", {"0000000077/|0000000077|1|20|17/05/2024"}},
    };
    return tabela;
}

} // namespace
} // namespace compos_mddf

INSTANTIATE_TEST_SUITE_P(Composicao, CaminhoPrograma,
                         ::testing::Combine(::testing::ValuesIn(Ponteiros(compos_mddf::caminhosComposicao())), ::testing::ValuesIn(Modos())),
                         NomeDoCaso);

INSTANTIATE_TEST_SUITE_P(ComposicaoMouse, CaminhoPrograma,
                         ::testing::Combine(::testing::ValuesIn(PonteirosSoMouse(compos_mddf::caminhosComposicaoMouse())),
                                            ::testing::Values(Modo::Mouse)),
                         NomeDoCaso);

INSTANTIATE_TEST_SUITE_P(MaterialDiverso, CaminhoPrograma,
                         ::testing::Combine(::testing::ValuesIn(Ponteiros(compos_mddf::caminhosMaterialDiverso())),
                                            ::testing::ValuesIn(Modos())),
                         NomeDoCaso);
