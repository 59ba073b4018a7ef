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
    registraFormComo<TFRecInc>("TFRecInc");
    registraFormComo<TFRecPrint>("TFRecPrint");
    registraFormComo<TFRecBaixa>("TFRecBaixa");
    registraFormComo<TFRecBaixaReconf>("TFRecBaixaReconf");
    registraFormComo<TFRChBaixaReconf>("TFRChBaixaReconf");
    registraFormComo<TFRChInc>("TFRChInc");
    registraFormComo<TFRChBaixa>("TFRChBaixa");
    registraFormComo<TFRChRepInc>("TFRChRepInc");
    registraFormComo<TFRelRec>("TFRelRec");
    registraFormComo<TFRelRCh>("TFRelRCh");
    RegistraRelatoriosRecebimento();
}

} // namespace vx
