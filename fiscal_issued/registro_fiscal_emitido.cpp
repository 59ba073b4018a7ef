#include "fiscal_issued/registro_fiscal_emitido.h"

#include "core/menus/registro_formularios.h"
#include "confirmation/servicos_confirmacao.h"
#include "fiscal_issued/df_regras.h"
#include "fiscal_issued/impressao_df.h"
#include "fiscal_issued/nfe_troca.h"
#include "fiscal_issued/padf_cc.h"
#include "fiscal_issued/padf_inc_form.h"
#include "fiscal_issued/rel_padf.h"
#include "fiscal_issued/rel_padf_dialogos.h"
#include "fiscal_issued/servicos_df.h"
#include "fiscal_issued/tfaidf.h"
#include "fiscal_issued/tfcfop.h"
#include "fiscal_issued/tfpadf_nfeinut.h"
#include "fiscal_issued/tfpadfprint.h"
#include "fiscal_issued/tfpadfprintconf.h"

namespace vx {

void InstalaEncerramentoNaNumeracao()
{
    df::DefineEncerramentoNaNumeracao([](db::Conexao *c, const DonoVez &d) {
        return OfereceEncerrarDono(c, d, QStringLiteral("a numeração dos documentos fiscais"));
    });
}

void RegistraFormulariosFiscalEmitido()
{
    df::InstalaCalculados();
    RegistraFormComo<TFCFOP>("TFCFOP");
    RegistraFormComo<TFAIDF>("TFAIDF");
    RegistraFormComo<TFPADFPrintConf>("TFPADFPrintConf");
    RegistraFormComo<TFPADF_NFeInut>("TFPADF_NFeInut");
    // (numero) -> true when the transmitter accepted the NF-e
    df::RegistraEmiteNFe([](const QString &numero) {
        nfe::TQUELTANFe t(nfe::CNPJEmpresa());
        return t.EmiteNFe(numero);
    });
    InstalaEncerramentoNaNumeracao();
    // (codConf, codPed) -> true when a fiscal document was issued now
    servicos::RegistraOfereceDFConf(df::OfereceDFConf);
    // The document listing in its three modes and the issued-document reports.
    RegistraFormComo<TFPADFPrint>("TFPADFPrint", AceitaModoImpressao,
                                  [](TFPADFPrint &f, const AjustesAbertura &a) { f.Modo = a.ModoImpressao; });
    RegistraFormComo<TFRelPADF>("TFRelPADF");
    RegistraFormComo<TFRelPADFCl>("TFRelPADFCl");
    RegistraFormComo<TFRelPADFHist>("TFRelPADFHist");
    RegistraFormComo<TFRelPADFProd>("TFRelPADFProd");
    RegistraRelatoriosPADF();
    // Hand entry of issued documents and their correction letters.
    df::InstalaCalculadosCarta();
    RegistraFormComo<TFPADFInc>("TFPADFInc");
}

} // namespace vx
