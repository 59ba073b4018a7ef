// The registers of the catalogue and of the parties walked by keyboard and by mouse
// through the whole program (caminho.h).

#include "caminho_programa.h"

using namespace vx;
using namespace vx::teste::caminho;

namespace {

const std::vector<Caminho> &caminhos()
{
    static const std::vector<Caminho> tabela{
        {"Cor", "MenuOutrosCor", "TFCor", {},
         {P("EdCodigo", "7", "EdCodigo=007;EdTipo="), P("EdTipo", "azul"), T("DBGrid1"), P("BtnGravar", {}, "EdCodigo=;EdTipo=")},
         {}, {},
         "select CODIGO, TIPO, FLAG from COR order by CODIGO", {"001|PRETO|1", "002|BRANCO|1", "007|AZUL|1"}},
    };
    return tabela;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Cadastros, CaminhoPrograma,
                         ::testing::Combine(::testing::ValuesIn(ponteiros(caminhos())), ::testing::ValuesIn(modos())),
                         nomeDoCaso);
