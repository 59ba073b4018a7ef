// The registers of the catalogue and of the parties walked by keyboard and by mouse
// through the whole program (caminho.h).

#include "caminho_programa.h"

using namespace vx;
using namespace vx::teste::caminho;

namespace {

// The city list opened by a key in a city field ("s"): that key begins the search, the rest of
// the name typed after it, "sobral" searched, the one line taken.
Passo cidadeSobral()
{
    // "{Fim}" is the End key: it puts the caret behind the "s" already in EdLoc, so "obral"
    // completes it to SOBRAL, where typing at the front would give OBRALS. The EdLoc check comes
    // before BtnBusca, so a lost first key shows up there and not as an empty search. In the party
    // paths this step stands just ahead of the "s" typed in EdCidade, because that key is what
    // opens the list; the check on that later step, EdCidade=SOBRAL;EdUF=CE, proves the line taken
    // came back to the form.
    return D("TFCidadeLoc", {P("EdLoc", "{Fim}obral", "EdLoc=SOBRAL"), P("BtnBusca"), P("BtnExportar")});
}

// A row reads: case name, menu item, form class, SQL run beforehand (empty throughout this table),
// the steps, the answers to message boxes, the messages expected, then a query and the rows it
// must return. The last text of a step lists field checks split by semicolons, and a field with
// nothing after "=" must be blank. Banco, for example, answers Sim to "Deseja incluir novo Banco",
// while Cor expects a message but lists no answer, and the supplier rows expect no message.
const std::vector<Caminho> &caminhosCadastros()
{
    // The expected rows include what the starting data already holds, so a change there breaks
    // them: Cor types 7, which the form pads to 007, and must read back 001 and 002 as well. Both
    // new clients expect code 3, in the message and in the query, which holds only while codes 1
    // and 2 are the ones taken; the suppliers are looked up by name and don't depend on a code.
    // Typed text is mostly stored in capitals, but TipoVenda keeps "troca" as typed, and it sorts
    // after VENDA because capitals come first.
    static const std::vector<Caminho> tabela{
        {"Cor", "MenuOutrosCor", "TFCor", {},
         {P("EdCodigo", "7", "EdCodigo=007;EdTipo="), P("EdTipo", "azul"), P("BtnGravar", {}, "EdCodigo=;EdTipo=")},
         {}, {"Cor : 007 - AZUL\r\rRegistro gravado."},
         "select CODIGO, TIPO, FLAG from COR order by CODIGO", {"001|PRETO|1", "002|BRANCO|1", "007|AZUL|1"}},
        {"TipoProduto", "MenuOutrosTC", "TFTipCalc", {},
         {P("EdTipo", "bota"), P("BtnGravar", {}, "EdTipo=")},
         {}, {"Tipo de Calçado : BOTA\r\rRegistro gravado."},
         "select TIPO from TIPCALC order by TIPO", {"BOTA", "SANDALIA"}},
        {"TipoCliente", "MenuPAClienteTCl", "TFClTipo", {},
         {P("EdTipo", "atacado"), P("BtnGravar", {}, "EdTipo=")},
         {}, {"Tipo de Cliente : ATACADO\r\rRegistro gravado."},
         "select TIPO from CLTIPO order by TIPO", {"ATACADO", "PADRÃO"}},
        {"Cargo", "MenuPAFuncionCarg", "TFCargo", {},
         {P("EdNome", "gerente"), P("BtnGravar", {}, "EdNome=")},
         {}, {"Cargo : GERENTE\r\rRegistro gravado."},
         "select NOME from CARGO order by NOME", {"GERENTE", "Vendedor(a)"}},
        {"TipoDocumento", "MenuOutrosConfigTipDoc", "TFTipDoc", {},
         {P("EdTipo", "cheque pre"), P("BtnGravar", {}, "EdTipo=")},
         {}, {"Tipo do Documento : CHEQUE PRE\r\rRegistro gravado."},
         "select TIPO from TIPDOC order by TIPO", {"Boleto", "CHEQUE PRE", "Duplicata", "Promissória"}},
        {"TipoVenda", "MenuPAOutrosPAPedTipo", "TFPAPedTipo", {},
         {P("EdDescr", "troca"), P("BtnGravar", {}, "EdDescr=")},
         {}, {"Tipo de pedido : troca\r\rRegistro gravado."},
         "select DESCR from PAPEDTIPO order by DESCR", {"BONIFICAÇÃO", "VENDA", "troca"}},
        {"CorMateriaPrima", "MenuMPOutrosCor", "TFMPCor", {},
         {P("EdTipo", "marrom"), P("BtnGravar", {}, "EdTipo=")},
         {}, {"Cor : MARROM\r\rRegistro gravado."},
         "select TIPO from MPCOR order by TIPO", {"MARROM"}},
        {"TipoMateriaPrima", "MenuMPOutrosTipo", "TFMPTipo", {},
         {P("EdTipo", "couro"), P("BtnGravar", {}, "EdTipo=")},
         {}, {"Tipo de Calçado : COURO\r\rRegistro gravado."},
         "select TIPO from MPTIPO order by TIPO", {"COURO"}},
        {"Banco", "MenuPADocBanco", "TFBancoInc", {},
         {P("EdCodigo", "237", "EdCodigo=237;EdBanco="), P("EdBanco", "bradesco"), P("BtnGravar", {}, "EdCodigo=")},
         {BotaoMsg::Sim}, {"Deseja incluir novo Banco"},
         "select CODIGO, BANCO from BANCO order by CODIGO", {"001|BANCO DO BRASIL", "237|BRADESCO"}},
        {"ContaCorrente", "MenuMPDocCC", "TFCCInc", {},
         {P("EdConta", "4455"), P("EdCodBanco", "1", "EdBanco=BANCO DO BRASIL"), P("EdAgencia", "0102"),
          P("EdTitular", "calcados vorelix"), P("BtnGravar", {}, "EdConta=")},
         {BotaoMsg::Sim}, {"Deseja incluir nova Conta Corrente?"},
         "select CONTA, CODBANCO, BANCO, AGENCIA, TITULAR from CC", {"4455|001|BANCO DO BRASIL|0102|CALCADOS VORELIX"}},

        // Clients, suppliers and employees: every field in the form's order, the city from
        // the city list a key opens, the salesperson looked up.
        {"ClientePJ", "MenuPAClientePJInc", "TFCLPJInc", {},
         {P("MEdCNPJ", "45723174000110", "MEdCNPJ=45.723.174/0001-10"),
          P("EdCGF", "061234567"),
          T("ChBoxSimples"),
          P("EdNome", "sapataria sol ltda"),
          P("EdFant", "sol"),
          T("EdSUFRAMA"),
          P("EdEnder", "rua a 10"),
          T("EdComp|LBoxTipo"),
          P("EdBairro", "centro"),
          cidadeSobral(),
          P("EdCidade", "s", "EdCidade=SOBRAL;EdUF=CE"),
          P("MEdCEP", "62010000"),
          T("EdCel|EdFone|EdFax|EdEmail|EdHP"),
          P("EdCodVend", "1", "EdVend=VENDEDOR UM"),
          T("EdCodTabela|EdCont1|EdCont2|EdLimite"),
          P("MmObs", "cliente novo{Enter}paga em dia"),
          P("BtnGravar", {}, "EdNome=")},
         {}, {"Código : 3\rRazão Social : SAPATARIA SOL LTDA\rNome Fantasia : SOL\rCNPJ : 45.723.174/0001-10\rCidade : SOBRAL - CE"},
         "select CODIGO, NOME, FANT, CNPJ, CGF, ENDER, BAIRRO, CIDADE, UF, CEP, CODVEND, VEND, OBS, PJ from CLIENTE "
         "where CODIGO = 3",
         {"3|SAPATARIA SOL LTDA|SOL|45.723.174/0001-10|061234567|RUA A 10|CENTRO|SOBRAL|CE|62.010-000|1|VENDEDOR UM|cliente novo\npaga em dia|Sim"}},
        {"ClientePF", "MenuPAClientePFInc", "TFClPFInc", {},
         {P("MEdCPF", "12345678909", "MEdCPF=123.456.789-09"),
          P("EdIdent", "2002"),
          T("EdCGF"),
          P("EdNome", "maria da silva"),
          T("LBoxTipo|CBoxEstCivil"),
          P("EdEnder", "rua b 20"),
          T("EdComp|EdBairro"),
          cidadeSobral(),
          P("EdCidade", "s", "EdCidade=SOBRAL;EdUF=CE"),
          T("MEdCEP|EdFone|EdFax|EdCel|EdEmail|EdHP|EdNCidade"),
          P("MEdDtNasc", "010190"),
          P("EdCodVend", "1", "EdVend=VENDEDOR UM"),
          T("EdCodTabela|EdCont1|EdLimite"),
          P("MmObs", "mora no centro{Enter}{Ctrl+Enter}fiador: joao"),
          P("BtnGravar", {}, "EdNome=;MmObs=")},
         {}, {"Código : 3\rNome : MARIA DA SILVA\rCPF : 123.456.789-09\rCidade : SOBRAL - CE"},
         "select CODIGO, NOME, CPF, IDENT, ENDER, CIDADE, UF, DTNASC, CODVEND, PJ, OBS from CLIENTE where CODIGO = 3",
         {"3|MARIA DA SILVA|123.456.789-09|2002|RUA B 20|SOBRAL|CE|01/01/1990|1|Não|mora no centro\n\nfiador: joao"}},
        {"FornecedorPJ", "MenuMPFornecInc", "TFFornecInc", {},
         {P("MEdCNPJ", "33445566000186"),
          P("EdCGF", "0607"),
          P("EdNome", "solados ltda"),
          P("EdFant", "solados"),
          P("EdEnder", "av c 5"),
          T("EdComp|EdBairro"),
          cidadeSobral(),
          P("EdCidade", "s", "EdCidade=SOBRAL;EdUF=CE"),
          T("MEdCEP|CkBoxParceiro|EdFone|EdFax|EdEmail|EdHP|EdCont1|EdCont2"),
          P("EdObs", "sola"),
          P("BtnGravar", {}, "EdNome=")},
         {}, {},
         "select NOME, FANT, CNPJ, CGF, ENDER, CIDADE, UF, OBS, PJ from FORNEC where NOME = 'SOLADOS LTDA'",
         {"SOLADOS LTDA|SOLADOS|33.445.566/0001-86|0607|AV C 5|SOBRAL|CE|SOLA|Sim"}},
        {"FornecedorPF", "MenuMPFornecFInc", "TFFornecFInc", {},
         {P("MEdCPF", "98765432100"),
          P("EdIdent", "3003"),
          P("EdNome", "jose sapateiro"),
          T("EdEnder|EdComp|EdBairro"),
          cidadeSobral(),
          P("EdCidade", "s", "EdCidade=SOBRAL;EdUF=CE"),
          T("MEdCEP|CkBoxParceiro|EdCel|EdFone|EdFax|EdEmail|EdHP|EdCont1|EdCont2|EdObs"),
          P("BtnGravar", {}, "EdNome=")},
         {}, {},
         "select NOME, CPF, IDENT, CIDADE, UF, PJ from FORNEC where NOME = 'JOSE SAPATEIRO'",
         {"JOSE SAPATEIRO|987.654.321-00|3003|SOBRAL|CE|Não"}},
    };
    // The reference is to the static table, built on the first call and kept until the program
    // ends. The test parameters carry pointers to paths and not copies, so a table returned by
    // value or held in a plain local would leave them dangling by the time the tests run.
    return tabela;
}

} // namespace

// Combine crosses the 14 paths with the modes, so one new row in the table adds a test for each
// mode here, and the table also feeds the suite below. GoogleTest needs the names from NomeDoCaso
// to be unique within an instantiation, so give a new row a case name of its own, in plain letters
// and digits. The prefix Cadastros must differ from the others used with CaminhoPrograma, since
// the same fixture is instantiated several times.
INSTANTIATE_TEST_SUITE_P(Cadastros, CaminhoPrograma,
                         ::testing::Combine(::testing::ValuesIn(Ponteiros(caminhosCadastros())), ::testing::ValuesIn(Modos())),
                         NomeDoCaso);

// The buttons reached straight after typing, pressed from the field typed last.
INSTANTIATE_TEST_SUITE_P(CadastrosAposDigitar, CaminhoPrograma,
                         ::testing::Combine(::testing::ValuesIn(ComBotaoAposDigitar(caminhosCadastros())),
                                            ::testing::ValuesIn(ModosAposDigitar())),
                         NomeDoCaso);
