// The alteration forms of the parties walked by keyboard and by mouse through the whole
// program (caminho.h): the code loads the party, a few fields are typed over, the rest
// passed as loaded, and what was stored is read back whole.  By mouse the user first clicks
// into another field, which loads the party, before selecting a loaded text to type over.

#include "caminho_programa.h"

using namespace vx;
using namespace vx::teste::caminho;

namespace {

const std::vector<Caminho> &caminhosAlteracao()
{
    static const std::vector<Caminho> tabela{
        // Client 1: its trade name, address and remark changed.
        {"ClientePJAlteracao", "MenuPAClientePJAlt", "TFCLPJAlt", {},
         {P("EdCodigo", "1", "EdNome=CALCADOS PJ LTDA;MEdCNPJ=11.222.333/0001-81;EdVend=VENDEDOR UM"),
          T("MEdCNPJ|EdCGF|ChBoxSimples|EdNome"),
          M("EdNome"),
          P("EdFant", "pj nova"),
          T("EdSUFRAMA"),
          P("EdEnder", "rua nova 5"),
          T("EdComp|LBoxTipo|EdBairro|EdCidade|MEdCEP|EdCel|EdFone|EdFax|EdEmail|EdHP|EdCodVend|EdCodTabela|EdCont1|"
            "EdCont2|EdLimite"),
          P("MmObs", "cliente antigo"),
          P("BtnGravar", {}, "EdCodigo=;EdNome=")},
         {}, {},
         "select CODIGO, NOME, FANT, CNPJ, ENDER, CIDADE, UF, CODVEND, VEND, OBS, PJ from CLIENTE where CODIGO = 1",
         {"1|CALCADOS PJ LTDA|PJ NOVA|11.222.333/0001-81|RUA NOVA 5|FORTALEZA|CE|1|VENDEDOR UM|cliente antigo|Sim"}},

        // Client 2: identity and birth date added.
        {"ClientePFAlteracao", "MenuPAClientePFAlt", "TFClPFAlt", {},
         {P("EdCodigo", "2", "EdNome=FULANO DE TAL;MEdCPF=111.444.777-35"),
          T("MEdCPF"),
          P("EdIdent", "7007"),
          T("EdCGF|EdNome|CBoxEstCivil|LBoxTipo"),
          P("EdEnder", "rua c 3"),
          T("EdComp|EdBairro|EdCidade|MEdCEP|EdFone|EdFax|EdCel|EdEmail|EdHP|EdNCidade"),
          P("MEdDtNasc", "020385"),
          T("EdCodVend|EdCodTabela|EdCont1|EdLimite|MmObs"),
          P("BtnGravar", {}, "EdCodigo=;EdNome=")},
         {}, {},
         "select CODIGO, NOME, CPF, IDENT, ENDER, CIDADE, DTNASC, PJ from CLIENTE where CODIGO = 2",
         {"2|FULANO DE TAL|111.444.777-35|7007|RUA C 3|FORTALEZA|02/03/1985|Não"}},

        // Supplier 1: trade name and remark changed.
        {"FornecedorPJAlteracao", "MenuMPFornecAlt", "TFFornecAlt", {},
         {P("EdCodigo", "1", "EdNome=COUROS PJ LTDA;MEdCNPJ=11.444.777/0001-61"),
          T("MEdCNPJ|EdCGF|EdNome"),
          M("EdNome"),
          P("EdFant", "couros sa"),
          T("EdEnder|EdComp|EdBairro|EdCidade|MEdCEP|CkBoxParceiro|EdFone|EdFax|EdEmail|EdHP|EdCont1|EdCont2"),
          P("EdObs", "pontual"),
          T("EdSUFRAMA"),
          P("BtnGravar", {}, "EdCodigo=;EdNome=")},
         {}, {},
         "select CODIGO, NOME, FANT, CNPJ, CIDADE, OBS, PJ from FORNEC where CODIGO = 1",
         {"1|COUROS PJ LTDA|COUROS SA|11.444.777/0001-61|FORTALEZA|PONTUAL|Sim"}},

        // Supplier 2: identity and phone added.
        {"FornecedorPFAlteracao", "MenuMPFornecJAlt", "TFFornecFAlt", {},
         {P("EdCodigo", "2", "EdNome=BELTRANO FORNECEDOR;MEdCPF=529.982.247-25"),
          T("MEdCPF"),
          P("EdIdent", "8008"),
          T("EdNome|EdEnder|EdComp|EdBairro|EdCidade|MEdCEP|CkBoxParceiro|EdCel"),
          P("EdFone", "85 3222 1111"),
          T("EdFax|EdEmail|EdHP|EdCont1|EdCont2|EdObs"),
          P("BtnGravar", {}, "EdCodigo=;EdNome=")},
         {}, {},
         "select CODIGO, NOME, CPF, IDENT, FONE, PJ from FORNEC where CODIGO = 2",
         {"2|BELTRANO FORNECEDOR|529.982.247-25|8008|85 3222 1111|Não"}},

    };
    return tabela;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Alteracao, CaminhoPrograma,
                         ::testing::Combine(::testing::ValuesIn(Ponteiros(caminhosAlteracao())), ::testing::ValuesIn(Modos())),
                         NomeDoCaso);

// The buttons reached straight after typing, pressed from the field typed last.
INSTANTIATE_TEST_SUITE_P(AlteracaoAposDigitar, CaminhoPrograma,
                         ::testing::Combine(::testing::ValuesIn(ComBotaoAposDigitar(caminhosAlteracao())),
                                            ::testing::ValuesIn(ModosAposDigitar())),
                         NomeDoCaso);
