/*
 * Registers each form class under a text name, then leaves the reports to
 * RegistraRelatoriosRecebimento. The names are separate strings, so renaming a class does not
 * change the name it is registered under.
 */
#include "finance/rec_registro.h"

#include "core/menus/registro_formularios.h"
#include "finance/tfrecbaixa.h"
#include "finance/tfrecbaixareconf.h"
#include "finance/rec_relatorio_forms.h"
#include "finance/tfrchinc.h"
#include "finance/tfrecinc.h"

namespace vx {

void RegistraFormulariosRecebimento()
{
    RegistraFormComo<TFRecInc>("TFRecInc");
    RegistraFormComo<TFRecPrint>("TFRecPrint");
    RegistraFormComo<TFRecBaixa>("TFRecBaixa");
    RegistraFormComo<TFRecBaixaReconf>("TFRecBaixaReconf");
    RegistraFormComo<TFRChBaixaReconf>("TFRChBaixaReconf");
    RegistraFormComo<TFRChInc>("TFRChInc");
    RegistraFormComo<TFRChBaixa>("TFRChBaixa");
    RegistraFormComo<TFRChRepInc>("TFRChRepInc");
    RegistraFormComo<TFRelRec>("TFRelRec");
    RegistraFormComo<TFRelRCh>("TFRelRCh");
    RegistraRelatoriosRecebimento();
}

} // namespace vx
