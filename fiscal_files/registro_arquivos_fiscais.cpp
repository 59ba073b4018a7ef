#include "fiscal_files/registro_arquivos_fiscais.h"

#include "core/menus/registro_formularios.h"
#include "fiscal_files/registros_fiscais.h"
#include "fiscal_files/gidec.h"
#include "fiscal_files/sefaz_ce.h"
#include "fiscal_files/dief.h"
#include "fiscal_files/sisif.h"
#include "fiscal_files/apuracao.h"
#include "fiscal_files/livro_entrada.h"
#include "fiscal_files/livro_saida.h"

namespace vx {

void RegistraFormulariosArquivosFiscais()
{
    // The registers of the state returns.
    RegistraFormComo<TFTransmissor>("TFTransmissor");
    RegistraFormComo<TFContabilista>("TFContabilista");
    RegistraFormComo<TFSOCD>("TFSOCD");
    // Item files for the state tax office and the GIDEC listing.
    RegistraFormComo<TFSEFAZ_CE>("TFSEFAZ_CE");
    RegistraFormComo<TFRelPADFGIDEC>("TFRelPADFGIDEC");
    RegistraRelatoriosGIDEC();
    // The state fiscal returns SISIF and DIEF.
    RegistraFormComo<TFSISIF>("TFSISIF");
    RegistraFormComo<TFDIEF>("TFDIEF");
    // The fiscal books.
    RegistraFormComo<TFRelLvSaida>("TFRelLvSaida");
    RegistraFormComo<TFRelLvEnt>("TFRelLvEnt");
    RegistraFormComo<TFRelLvApura>("TFRelLvApura");
}

} // namespace vx
