// The fiscal registers behind the returns walked by keyboard and by mouse through the whole
// program (caminho.h): the transmitter of the returns and the other ICMS credits and debits
// of a month.

#include "caminho_programa.h"

using namespace vx;
using namespace vx::teste::caminho;

namespace {

const std::vector<Caminho> &caminhosArquivos()
{
    static const std::vector<Caminho> tabela{
        // The transmitter of the returns, identified by its CGF.
        {"Transmissor", "MenuOutrosTransm", "TFTransmissor", {},
         {T("RGrpIdent0"),
          P("MEdIdent", "061234567", "MEdIdent=06.123.456-7"),
          P("EdRazaoSoc", "escritorio alfa", "EdRazaoSoc=ESCRITORIO ALFA"),
          T("EdNomeFant"),
          P("EdContato", "maria"),
          T("EdCargo|MEdFone|MEdFax"),
          P("EdEnder", "rua c"),
          T("EdNumero|EdComp|EdBairro"),
          // the city list opened by a key in the city ("s", the search's first letter): the rest
          // of the name typed after it, "sobral" searched, the one line taken
          D("TFCidadeLoc", {P("EdLoc", "{Fim}obral", "EdLoc=SOBRAL"), P("BtnBusca"), P("BtnExportar")}),
          P("EdCidade", "s", "EdCidade=SOBRAL;EdUF=CE"),
          P("MEdCEP", "62010000"),
          T("EdEMail"),
          P("BtnGravar", {}, "MEdIdent=06.123.456-7")},
         {}, {},
         "select TIPO, IDENTIFIC, RAZAOSOC, CONTATO, ENDER, CIDADE, UF, CEP, FLAG from TRANSMISSOR",
         {"0|06.123.456-7|ESCRITORIO ALFA|MARIA|RUA C|SOBRAL|CE|62.010-000|1"}},

        // The other credits and debits of April 2024: a presumed credit and another debit.
        {"OutrosCreditosDebitos", "MenuOutrosCD", "TFSOCD", {},
         {P("MEdMesAno", "042024", "EdCPresumido=0,00"),
          P("EdCPresumido", "120.5", "EdCPresumido=120,50"),
          T("EdCIncetFiscal|EdCICMSAnt|EdCDifAliq|EdCRestInd|EdCTransferido|EdCICMSImpDif|EdCOutros|EdCRessSubsTrib|"
            "EdDTranfCred|EdDDifAliq"),
          P("EdDOutros", "30", "EdDOutros=30,00"),
          P("BtnGravar", {}, "EdCPresumido=0,00")},
         {}, {},
         "select PERIODO, CPRESUMIDO, DOUTROS, CICMSANT, FLAG from SOCD", {"202404|120,5|30|0|1"}},

    };
    return tabela;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(NFeArquivos, CaminhoPrograma,
                         ::testing::Combine(::testing::ValuesIn(Ponteiros(caminhosArquivos())), ::testing::ValuesIn(Modos())),
                         NomeDoCaso);
