// The small registers the menus open walked by keyboard and by mouse through the whole
// program (caminho.h): grids and sizes, unit conversions, payment forms, sale tables, CFOPs,
// AIDF numbers and the consumption documents (transport, telecommunication, electricity).

#include "caminho_programa.h"

using namespace vx;
using namespace vx::teste::caminho;

namespace {

// Finished product P1 in colour 001, type 1.
const QString produtoPA = QStringLiteral(
    "insert into PAESTOQUE (CODPROD, PROD, CODCOR, CODTIPO, QT1, UNID, VRCUSTO, VRVENDA, COMISS, ESTMIN, ESTMAX, GRADE, "
    "FLAG) values ('P1', 'SAPATO SOCIAL', '001', '1', 10, 'PR', 30, 50, 0, 0, 0, 'Sim', 1)");

// The CFOPs of the consumption documents, in use.
const QString cfopsConsumo = QStringLiteral(
    "update CFOP set UTIL = 'Sim', ALIQPJ = 17, ALIQPF = 17 where CODIGO in ('1.253', '1.303', '1.353')");

const QString slotsGrade4a15 =
    QStringLiteral("EdQt4|EdQt5|EdQt6|EdQt7|EdQt8|EdQt9|EdQt10|EdQt11|EdQt12|EdQt13|EdQt14|EdQt15");
const QString tamanhos1a14 = QStringLiteral(
    "EdITam1|EdITam2|EdITam3|EdITam4|EdITam5|EdITam6|EdITam7|EdITam8|EdITam9|EdITam10|EdITam11|EdITam12|EdITam13|"
    "EdITam14|EdITam15|EdATam1|EdATam2|EdATam3|EdATam4|EdATam5|EdATam6|EdATam7|EdATam8|EdATam9|EdATam10|EdATam11|"
    "EdATam12|EdATam13|EdATam14");

const std::vector<Caminho> &caminhosRegistros()
{
    static const std::vector<Caminho> tabela{
        // A new closed grid of the second series: 1, 2 and 2 pairs, the total follows.
        {"Grade", "MenuOutrosGrade", "TFGrade", {},
         {P("EdCodigo", "g1", "EdCodigo=G1;RGrpTipoFechada=[x];RGrpTam002=[x]"),
          T("RGrpTipoFechada"),
          T("RGrpTam002"),  // a radio group is entered at its checked button
          P("EdQt1", "1"),
          P("EdQt2", "2"),
          P("EdQt3", "2", "EdTotal=5"),
          T(slotsGrade4a15),
          P("BtnGravar", {}, "EdCodigo=")},
         {}, {"Código da grade : G1\r\rRegistro gravado."},
         "select CODIGO, ABERTA, INF, QT1, QT2, QT3, QT4 from GRADE", {"G1|Não|Não|1|2|2|<null>"}},

        // The last size of the second series changed.
        {"Tamanho", "MenuOutrosTam", "TFTamanho", {},
         {T(tamanhos1a14),
          P("EdATam15", "47a", "EdATam15=47A"),
          P("BtnGravar", {}, "EdATam15=47A")},
         {}, {},
         "select ITAM1, ITAM15, ATAM14, ATAM15 from TAMANHO", {"17|31|45|47A"}},

        // A payment form in three instalments.
        {"FormaPagamento", "MenuOutrosConfigFPgto", "TFFPgto", {},
         {P("EdDescr", "30 60 90"),
          P("EdTxFinanc", "2.5", "EdTxFinanc=2,50"),
          P("EdComiss", "1", "EdComiss=1,00"),
          P("EdQtParc", "3"),
          P("EdParcP", "30"),
          P("EdParcR", "30"),
          P("BtnGravar", {}, "EdDescr=")},
         {}, {"Forma de Pagamento : 30 60 90\r\rRegistro gravado."},
         "select DESCR, TXFINANC, COMISS, QTPARC, PARCP, PARCR from FPGTO order by CODIGO",
         {"À VISTA|0|0|1|0|0", "30 60 90|2,5|1|3|30|30"}},

        // A new sale table with one product: its colour and type come with it.
        {"TabelaVenda", "MenuPAOutrosTabela", "TFPATabela", {produtoPA},
         {T("EdCodigo"),
          P("EdDescr", "atacado"),
          P("EdCodProd", "p1", "EdProd=SAPATO SOCIAL;EdCodCor=001;EdCor=PRETO;EdCodTipo=1;EdTipo=SANDALIA"),
          T("EdCodCor|EdCodTipo"),
          P("REdVrVenda", "45"),
          P("BtnAcresc", {}, "EdCodProd=")},
         {}, {},
         "select t.DESCR, i.CODPROD, i.CODCOR, i.CODTIPO, i.VRVENDA from PATABELA t join PATABELAITEM i on i.CODTABELA = "
         "t.CODIGO",
         {"ATACADO|P1|001|1|45"}},

        // A CFOP put in use with its rates.
        {"CFOP", "MenuOutrosCFOP", "TFCFOP", {},
         {P("MEdCodigo", "5102", "EdDescr~Venda de mercadoria"),
          P("EdAliqPJ", "12", "EdAliqPJ=12,00"),
          P("EdAliqPF", "18", "EdAliqPF=18,00"),
          P("CBoxUtil", "{x}"),
          P("SBtnGravar", {}, "MEdCodigo=."),
          M("SBtnAbandonar")},
         {}, {},
         "select CODIGO, UTIL, ALIQPJ, ALIQPF from CFOP where CODIGO = '5.102'", {"5.102|Sim|12|18"}},

        // The numbers of an AIDF: documents 1 to 3, the form numbers from the first.
        {"AIDF", "MenuOutrosAIDF", "TFAIDF", {"update CONTROLE set NFE_USE = 'Não'"},
         {P("EdAIDFNum", "55", "EdAIDFNum=0000055"),
          P("EdAIDFAno", "2024"),
          P("EdAIDFSerie", "u"),
          T("EdAIDFSubse"),
          P("EdSerieNum", "1000"),
          P("EdSerie", "a"),
          T("EdSubSerie"),
          T("EdFormulario"),
          P("EdInicial", "1", "EdFormulario=000001"),
          P("EdFinal", "3"),
          P("BtnGerar", {}, "EdAIDFNum=")},
         {}, {},
         "select AIDFNUM, AIDFANO, AIDFSERIE, CODDF, SERIE, SERIENUM, FORMULARIO from AIDF order by CODDF",
         {"55|2024|U|000001|A|1000|000001", "55|2024|U|000002|A|1001|000002", "55|2024|U|000003|A|1002|000003"}},

        // A telecommunication bill of supplier 1.
        {"Telecomunicacao", "MenuOutrosTelec", "TFTelecInc", {cfopsConsumo},
         {P("MEdCNPJ_CPF", "11444777000161", "FEdFornec=COUROS PJ LTDA"),
          P("EdCodigo", "77", "EdCodigo=0000000077"),
          M("MEdTelNum", "085332221111"),
          P("MEdCFOP", "1303", "MEdCFOP=1.303"),
          T("MEdTelNum", "085332221111", "MEdTelNum=(0853) 3222-1111"),
          T("MEdDtEmissao|MEdDtCont"),
          P("MEdDtVenc", "100624"),
          P("REdValor", "150", "REdValor=150,00"),
          P("REdDescont", "10", "REdVrDescont=15,00;REdVrLiq=135,00"),
          P("REdBaseICMS", "135"),
          P("REdVrICMS", "22.95"),
          P("BtnGravar", {}, "EdCodigo=")},
         {}, {},
         "select CODIGO, CNPJ_CPF, TELNUM, CFOP, CODFORNEC, FORNEC, DTEMISSAO, DTCONT, DTVENC, VALOR, DESCONT, BASEICMS, "
         "VRICMS from TELEC",
         {"0000000077|11.444.777/0001-61|(0853) 3222-1111|1.303|1|COUROS PJ LTDA|17/05/2024|17/05/2024|10/06/2024|150|10|"
          "135|22,95"}},

        // An electricity bill of supplier 1.
        {"EnergiaEletrica", "MenuOutrosElet", "TFEletInc", {cfopsConsumo},
         {P("MEdCNPJ_CPF", "11444777000161", "FEdFornec=COUROS PJ LTDA"),
          P("EdCodigo", "88", "EdCodigo=0000000088"),
          M("EdConsumo", "350"),
          P("MEdCFOP", "1253", "MEdCFOP=1.253"),
          T("EdConsumo", "350"),
          P("EdConta", "998877"),
          T("MEdDtEmissao|MEdDtCont"),
          P("MEdDtVenc", "100624"),
          P("REdValor", "200"),
          T("REdVrConsumo"),
          P("REdBaseICMS", "200"),
          P("REdVrICMS", "34"),
          P("BtnGravar", {}, "EdCodigo=")},
         {}, {},
         "select CODIGO, CONSUMO, CONTA, CFOP, CODFORNEC, DTEMISSAO, DTVENC, VALOR, BASEICMS, VRICMS from ELET",
         {"0000000088|350|998877|1.253|1|17/05/2024|10/06/2024|200|200|34"}},

        // A transport bill of supplier 1: the second page by "Próximo".
        {"Transporte", "MenuOutrosTransp", "TFTranspInc", {cfopsConsumo},
         {P("MEdCNPJ_CPF", "11444777000161", "FEdFornec=COUROS PJ LTDA"),
          P("EdCodigo", "99", "EdCodigo=0000000099"),
          T("CBoxModelo"),
          P("MEdCFOP", "1353", "MEdCFOP=1.353"),
          T("MEdDtEmissao|MEdDtEnt|MEdHsEnt|RGrpFatura0"),
          T("RGrpFrete0", "{Direita}"),
          M("RGrpFrete1", "{x}"),
          P("BtnProx"),
          P("REdValor", "80"),
          T("REdDescont"),
          P("REdBaseICMS", "80"),
          P("REdVrICMS", "9.6"),
          P("EdSerie", "b"),
          T("EdSubSerie"),
          P("EdSerieNum", "4455"),
          P("BtnGravar", {}, "EdCodigo=")},
         {}, {},
         "select CODIGO, MODELO, CFOP, CODFORNEC, DTEMISSAO, DTENT, FATURA, FRETE, VALOR, BASEICMS, VRICMS, SERIE, SERIENUM "
         "from TRANSP",
         {"0000000099|08|1.353|1|17/05/2024|17/05/2024|0|1|80|80|9,6|B|4455"}},
    };
    return tabela;
}

// The unit conversion.  By mouse the standard unit is clicked in its list, whose lines reach
// past the list's narrow right edge.
const std::vector<Caminho> &caminhosUnidade()
{
    static const std::vector<Caminho> tabela{
        // A box of 12 units.
        {"Unidade", "MenuOutrosUnid", "TFUnid", {},
         {P("EdUnid", "cx", "EdUnid=CX"),
          P("CBoxUnid", "UN"),
          T("RGrpSubmultSim"),
          P("EdValor", "12", "EdValor=12,0000"),
          P("BtnGravar", {}, "EdUnid=")},
         {}, {"Nova Unidade : CX\r\rRegistro gravado."},
         "select UNID, PADRAO, SUBMULT, VALOR from UNID", {"CX|UN|Sim|12"}},
    };
    return tabela;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(RegistrosUnidade, CaminhoPrograma,
                         ::testing::Combine(::testing::ValuesIn(Ponteiros(caminhosUnidade())), ::testing::ValuesIn(Modos())),
                         NomeDoCaso);

INSTANTIATE_TEST_SUITE_P(Registros, CaminhoPrograma,
                         ::testing::Combine(::testing::ValuesIn(Ponteiros(caminhosRegistros())), ::testing::ValuesIn(Modos())),
                         NomeDoCaso);

// The buttons reached straight after typing, pressed from the field typed last.
INSTANTIATE_TEST_SUITE_P(RegistrosAposDigitar, CaminhoPrograma,
                         ::testing::Combine(::testing::ValuesIn(ComBotaoAposDigitar(caminhosRegistros())),
                                            ::testing::ValuesIn(ModosAposDigitar())),
                         NomeDoCaso);
