// Catalogue and party forms walked by keyboard and by mouse through the whole program
// (caminho.h): employees, the accountant, the per-client kilogram conversions, supplier
// sizes, composite colours, compositions and the mailing labels; and the alteration forms
// of the parties by a mouse user who clicks straight into the field he types over.

#include "caminho_programa.h"

using namespace vx;
using namespace vx::teste::caminho;

namespace {

// Finished product P1 in colour 001, type 1.
const QString produtoP1Conversao = QStringLiteral(
    "insert into PAESTOQUE (CODPROD, PROD, CODCOR, CODTIPO, QT1, UNID, VRCUSTO, VRVENDA, COMISS, ESTMIN, ESTMAX, GRADE, "
    "FLAG) values ('P1', 'SAPATO SOCIAL', '001', '1', 10, 'PR', 30, 50, 0, 0, 0, 'Sim', 1)");

// The kilogram conversions are offered when orders are not taken by size grid.
const QString semGrade = QStringLiteral("update CONTROLE set GRADE = 'Não'");

// The salesperson of the common rows with every pay field filled, living at "RUA A 1".
const QString vendedorCompleto = QStringLiteral(
    "update FUNCION set ENDER = 'RUA A 1', ESTCIVIL = 'Solteiro(a)', BASE = 'Semanal', HSMES = 44, SALARIO = 1000, "
    "COMISS2 = 0, SINDIC = 'Sim', INSS = 'Sim', VRINSS = 0, PERIC = 'Não', INSALUB = '0,0', QTFILHO = 0, DEPEND = 0 "
    "where CODIGO = 1");

// The city list opened by a key in a city field ("s"): that key begins the search, the rest of
// the name typed after it, "sobral" searched, the one line taken.
Passo cidadeSobralContabil()
{
    return D("TFCidadeLoc", {P("EdLoc", "{Fim}obral", "EdLoc=SOBRAL"), P("BtnBusca"), P("BtnExportar")});
}

const std::vector<Caminho> &caminhosCatalogo()
{
    static const std::vector<Caminho> tabela{
        // A new employee paid by the week.  The pay basis is entered at its checked button
        // ("Mensal" after the reset), and an arrow picks another one.
        {"FuncionarioInclusao", "MenuPAFuncionInc", "TFFuncInc", {},
         {P("EdNome", "maria silva"),
          T("CBoxEstCivil"),
          P("EdEnder", "rua a 1"),
          T("EdComp|EdBairro|EdCidade|MEdCEP|EdFone|EdCel"),
          P("MEdDtNasc", "010190", "MEdDtNasc=01/01/90"),
          T("EdNCidade"),
          P("MEdCPF", "52998224725", "MEdCPF=529.982.247-25"),
          T("EdIdent|EdEmissor|EdMae|EdPai"),
          M("PagCtrl", "{Aba:1}"),
          P("EdReduz", "maria"),
          P("CBoxCargo", "Vend", "CBoxCargo=Vendedor(a)"),
          T("EdCTPSNum|EdCTPSSerie|CBoxCTPSUF|MEdPIS"),
          P("EdSalario", "1500", "EdSalario=1500,00"),
          T("EdComiss1|EdComiss2"),
          T("RBtnMensal", "{Esquerda}{Esquerda}", "RBtnSemanal=[x];EdHsMes=44;LblHsMes=Horas Semanal"),
          M("RBtnSemanal", "{x}", "EdHsMes=44;LblHsMes=Horas Semanal"),
          P("EdHsMes", "40"),
          T("MEdCBO|RBtnSindicSim|RBtnINSSSim|RBtnPericNao|EdInsalub"),
          P("MEdDtAdm", "020124"),
          T("EdQtFilho|EdDepend"),
          P("EdObs", "nova"),
          P("BtnGravar", {}, "EdNome=;RBtnMensal=[x]")},
         {}, {"Código : 2\rNome : MARIA SILVA\rCargo : Vendedor(a)\r\rFuncionário incluído."},
         "select NOME, ENDER, DTNASC, CPF, REDUZ, CARGO, SALARIO, BASE, HSMES, SINDIC, INSS, PERIC, DTADM, OBS "
         "from FUNCION where CODIGO <> 1",
         {"MARIA SILVA|RUA A 1|01/01/1990|529.982.247-25|MARIA|Vendedor(a)|1500|Semanal|40|Sim|Sim|Não|02/01/2024|NOVA"}},

        // The salesperson moves and earns a new rate; his loaded basis ("Semanal") is where
        // the keyboard enters the group.  By mouse the address is clicked straight after the
        // code and typed over.
        {"FuncionarioAlteracao", "MenuPAFuncionAlt", "TFFuncAlt", {vendedorCompleto},
         {P("EdCodigo", "1", "EdNome=VENDEDOR UM;EdEnder=RUA A 1;RBtnSemanal=[x];EdHsMes=44"),
          T("EdNome|CBoxEstCivil"),
          P("EdEnder", "rua b 2"),
          T("EdComp|EdBairro|EdCidade|MEdCEP|EdFone|EdCel|MEdDtNasc|EdNCidade|MEdCPF|EdIdent|EdEmissor|EdMae|EdPai"),
          M("PagCtrl", "{Aba:1}"),
          T("EdReduz|CBoxCargo|EdCTPSNum|EdCTPSSerie|CBoxCTPSUF|MEdPIS|EdSalario"),
          P("EdComiss1", "6", "EdComiss1=6,00"),
          T("EdComiss2|RBtnSemanal"),
          P("EdHsMes", "40"),
          T("MEdCBO|RBtnSindicSim|RBtnINSSSim|RBtnPericNao|EdInsalub|MEdDtAdm|EdQtFilho|EdDepend|EdObs"),
          P("BtnGravar", {}, "EdCodigo=;EdNome=")},
         {}, {"Código : 1\rNome : VENDEDOR UM\rCargo : Vendedor(a)\r\rFuncionário alterado."},
         "select CODIGO, NOME, ENDER, CARGO, SALARIO, COMISS1, BASE, HSMES, SINDIC, INSS, PERIC from FUNCION",
         {"1|VENDEDOR UM|RUA B 2|Vendedor(a)|1000|6|Semanal|40|Sim|Sim|Não"}},

        // The accountant of the company, identified by CNPJ (the checked choice).
        {"Contabilista", "MenuOutrosCont", "TFContabilista", {},
         {T("RGrpIdent0"),
          P("MEdCPF_CNPJ", "11222333000181", "MEdCPF_CNPJ=11.222.333/0001-81"),
          P("EdCodEmp", "1"),
          P("EdRazaoSoc", "contabil ltda"),
          P("EdCRC", "ce123"),
          T("MEdFone|MEdFax"),
          P("EdEnder", "rua d 4"),
          T("EdNumero|EdComp|EdBairro"),
          cidadeSobralContabil(),
          P("EdCidade", "s", "EdCidade=SOBRAL;EdUF=CE"),
          P("MEdCEP", "62010000"),
          T("EdEMail"),
          P("BtnGravar", {}, "MEdCPF_CNPJ=11.222.333/0001-81;EdRazaoSoc=CONTABIL LTDA")},
         {}, {},
         "select TIPO, IDENTIFIC, LOJA, RAZAOSOC, CRC, ENDER, CIDADE, UF, CEP from CONTABILISTA",
         {"0|11.222.333/0001-81|01|CONTABIL LTDA|CE123|RUA D 4|SOBRAL|CE|62.010-000"}},

        // The weight of a square metre of P1 for the company client.
        {"ConversaoM2Kg", "MenuPAClienteConvM2toKg", "TFClM2toKg", {semGrade, produtoP1Conversao},
         {T("ChBoxCliente"),
          P("EdCodCliente", "1", "EdCliente=CALCADOS PJ LTDA"),
          P("EdCodProd", "p1", "EdProd=SAPATO SOCIAL;EdCodTipo=1;EdTipo=SANDALIA"),
          T("EdCodTipo"),
          P("NEdArea", "1.5", "NEdArea=1,500;NEdPeso=0,000"),
          P("NEdPeso", "0,25", "NEdPeso=0,250"),
          P("BtnGravar", {}, "EdCodCliente=;EdProd=;NEdArea=0,000;NEdPeso=0,000")},
         {}, {},
         "select CODCLIENTE, CLIENTE, CODPROD, CODTIPO, AREA, PESO from CLM2TOKG where FLAG <> 3",
         {"1|CALCADOS PJ LTDA|P1|1|1,5|0,25"}},

        // The client's conversion already there: the data group shows it, the weight is
        // changed and the one row edited.
        {"ConversaoM2KgAlteracao", "MenuPAClienteConvM2toKg", "TFClM2toKg",
         {semGrade, produtoP1Conversao, QStringLiteral("insert into CLM2TOKG (CODCLIENTE, CLIENTE, CODPROD, CODTIPO, AREA, PESO, FLAG) "
                                    "values (1, 'CALCADOS PJ LTDA', 'P1', '1', 2, 0.5, 1)")},
         {T("ChBoxCliente"),
          P("EdCodCliente", "1"),
          P("EdCodProd", "p1", "EdCodTipo=1"),
          T("EdCodTipo|NEdArea"),
          P("NEdPeso", "0.75", "NEdArea=2,000;NEdPeso=0,750"),
          P("BtnGravar", {}, "EdCodCliente=")},
         {}, {},
         "select CODCLIENTE, CODPROD, CODTIPO, AREA, PESO from CLM2TOKG where FLAG <> 3",
         {"1|P1|1|2|0,75"}},

        // The weight of one unit of P1 for the person client (the box unticked).
        {"ConversaoUnKg", "MenuPAClienteConvUntoKg", "TFClUntoKg", {semGrade, produtoP1Conversao},
         {P("ChBoxCliente", "{x}", "ChBoxCliente=[ ]"),
          P("EdCodCliente", "2", "EdCliente=FULANO DE TAL"),
          P("EdCodProd", "p1", "EdProd=SAPATO SOCIAL;EdCodTipo=1"),
          T("EdCodTipo"),
          P("NEdPeso", "0.4", "NEdPeso=0,400"),
          P("BtnGravar", {}, "EdCodCliente=;NEdPeso=0,000;ChBoxCliente=[x]")},
         {}, {},
         "select CODCLIENTE, CLIENTE, CODPROD, CODTIPO, PESO from CLUNTOKG where FLAG <> 3",
         {"2|FULANO DE TAL|P1|1|0,4"}},

        // Supplier 1 names two sizes of the first series and one of the second; an empty
        // size ends its series (the keyboard goes on to the next series, then to "Gravar").
        {"FornecedorTamanho", "MenuMPOutrosTam", "TFFornecTam", {},
         {T("ChBoxFornec"),
          P("EdCodFornec", "1", "EdFornec=COUROS PJ LTDA"),
          P("EdITam1", "33"),
          P("EdITam2", "34a", "EdITam2=34A"),
          T("EdITam3"),
          P("EdATam1", "p"),
          T("EdATam2"),
          P("BtnGravar", {}, "EdCodFornec=;EdITam1=;ChBoxFornec=[x]")},
         {}, {},
         "select CODFORNEC, ITAM1, ITAM2, ITAM3, ATAM1, ATAM2 from FORNECTAM where FLAG <> 3",
         {"1|33|34A||P|"}},

        // Composite colour 05 of grid G1 (offered when production goes by lots): black 60 % and white 40 %, added one by one.
        {"CorComposta", "MenuOutrosCorGrade", "TFCorGrade",
         {QStringLiteral("update CONTROLE set LOTE = 'Sim'"),
          QStringLiteral("insert into GRADE (CODIGO, ABERTA, INF, QT1, FLAG) values ('G1', 'Não', 'Sim', 1, 1)")},
         {P("EdCodigo", "5", "EdCodigo=05;EdTipo="),
          P("EdTipo", "mescla"),
          P("CBoxGrade", "G1"),
          P("EdCodCor", "1", "EdCodCor=001;EdCor=PRETO"),
          P("IEdQuant", "60"),
          P("BtnAcresc", {}, "EdCodCor=;EdCor=;IEdQuant=0"),
          P("EdCodCor", "2", "EdCor=BRANCO"),
          P("IEdQuant", "40"),
          P("BtnAcresc", {}, "EdCodCor=")},
         {}, {},
         "select CODIGO, TIPO, GRADE, QUANT from CORGRADE where FLAG <> 3",
         {"E05|MESCLA|G1|100"},
         "select CODCOR, COR, QUANT from CORGRADECOR where FLAG <> 3 order by CODCOR",
         {"001|PRETO|60", "002|BRANCO|40"}},
    };
    return tabela;
}

// The alteration forms of the parties by a mouse user who, once the code is typed, clicks
// straight into a field the code then loads and types over what loaded.
const std::vector<Caminho> &caminhosCliqueNoCarregado()
{
    static const std::vector<Caminho> tabela{
        {"ClientePJCliqueNoCarregado", "MenuPAClientePJAlt", "TFCLPJAlt", {},
         {P("EdCodigo", "1"), P("EdFant", "pj nova", "EdFant=PJ NOVA"), P("BtnGravar", {}, "EdCodigo=")},
         {}, {},
         "select CODIGO, NOME, FANT from CLIENTE where CODIGO = 1",
         {"1|CALCADOS PJ LTDA|PJ NOVA"}},
        {"ClientePFCliqueNoCarregado", "MenuPAClientePFAlt", "TFClPFAlt", {},
         {P("EdCodigo", "2"), P("EdNome", "fulano tal", "EdNome=FULANO TAL"), P("BtnGravar", {}, "EdCodigo=")},
         {}, {},
         "select CODIGO, NOME, CPF from CLIENTE where CODIGO = 2",
         {"2|FULANO TAL|111.444.777-35"}},
        {"FornecedorPJCliqueNoCarregado", "MenuMPFornecAlt", "TFFornecAlt", {},
         {P("EdCodigo", "1"), P("EdFant", "couros sa", "EdFant=COUROS SA"), P("BtnGravar", {}, "EdCodigo=")},
         {}, {},
         "select CODIGO, NOME, FANT from FORNEC where CODIGO = 1",
         {"1|COUROS PJ LTDA|COUROS SA"}},
        {"FornecedorPFCliqueNoCarregado", "MenuMPFornecJAlt", "TFFornecFAlt", {},
         {P("EdCodigo", "2"), P("EdNome", "beltrano silva", "EdNome=BELTRANO SILVA"), P("BtnGravar", {}, "EdCodigo=")},
         {}, {},
         "select CODIGO, NOME, CPF from FORNEC where CODIGO = 2",
         {"2|BELTRANO SILVA|529.982.247-25"}},
    };
    return tabela;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Catalogo, CaminhoPrograma,
                         ::testing::Combine(::testing::ValuesIn(Ponteiros(caminhosCatalogo())), ::testing::ValuesIn(Modos())),
                         NomeDoCaso);

INSTANTIATE_TEST_SUITE_P(CliqueNoCarregado, CaminhoPrograma,
                         ::testing::Combine(::testing::ValuesIn(Ponteiros(caminhosCliqueNoCarregado())),
                                            ::testing::Values(Modo::Mouse)),
                         NomeDoCaso);
