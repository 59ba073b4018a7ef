// The sales targets walked by keyboard and by mouse through the whole program (caminho.h):
// the commission table, the salesperson's targets (for good and in a month) and a client's
// purchase target in a month.

#include "caminho_programa.h"

using namespace vx;
using namespace vx::teste::caminho;

namespace {

// The values typed and the rows read back differ in form: the month goes in as "052024", month
// first, and the query returns 202405, year first, with the row's columns joined by "|". The three
// cases that ask whether to go on with the same salesperson or client are answered Nao, and their
// last step expects the code field empty; the commission table asks nothing and expects its target
// back at 0,00.
const std::vector<Caminho> &caminhosMetas()
{
    // Static, so the entries outlive the call: the function returns a reference, and the test
    // cases made from it run long after it returns.
    static const std::vector<Caminho> tabela{
        {"MetaComissao", "MenuOutrosConfigComissMet", "TFMetaComiss", {},
         {P("EdMeta", "10000", "EdMeta=10000,00"),
          P("EdComiss", "2", "EdComiss=2,00"),
          P("BtnGravar", {}, "EdMeta=0,00")},
         {}, {},
         "select META, COMISS from METACOMISS", {"10000|2"}},

        {"MetaVendedor", "MenuOutrosConfigComissVen", "TFMetaVend", {},
         {P("EdCodVend", "1", "EdVend=VENDEDOR UM"),
          P("EdMeta", "5000"),
          P("EdComiss", "3"),
          P("BtnGravar", {}, "EdCodVend=")},
         {BotaoMsg::Nao}, {"Deseja continuar no(a) mesmo(a) vendedor(a)?"},
         "select CODVEND, META, COMISS from METAVEND", {"1|5000|3"}},

        {"MetaVendedorMes", "MenuOutrosConfigComissVen2", "TFMetaVend2", {},
         {P("EdCodVend", "1", "EdVend=VENDEDOR UM"),
          P("MEdCompet", "052024"),
          P("EdMeta", "7000"),
          P("EdComiss", "4"),
          P("BtnGravar", {}, "EdCodVend=")},
         {BotaoMsg::Nao}, {"Deseja continuar no(a) mesmo(a) vendedor(a)?"},
         "select CODVEND, COMPET, META, COMISS from METAVEND2", {"1|202405|7000|4"}},

        {"MetaCliente", "MenuOutrosConfigComissCli", "TFMetaCliente", {},
         {P("EdCodCliente", "1", "EdCliente=CALCADOS PJ LTDA"),
          P("MEdCompet", "052024"),
          P("EdMeta", "3000"),
          P("EdDescont", "5"),
          P("BtnGravar", {}, "EdCodCliente=")},
         {BotaoMsg::Nao}, {"Deseja continuar no mesmo cliente?"},
         "select CODCLIENTE, COMPET, META, DESCONT from METACLIENTE", {"1|202405|3000|5"}},
    };
    return tabela;
}

} // namespace

// Combine crosses the four paths with each mode Modos() gives, so a new table entry is run in all
// of them without further registration.
INSTANTIATE_TEST_SUITE_P(Metas, CaminhoPrograma,
                         ::testing::Combine(::testing::ValuesIn(Ponteiros(caminhosMetas())), ::testing::ValuesIn(Modos())),
                         NomeDoCaso);
