#include "finance/rec_registro.h"

#include "core/menus/registro_formularios.h"
#include "finance/tfrecbaixa.h"
#include "finance/tfrchinc.h"
#include "finance/tfrecinc.h"

namespace vx {

void registraFormulariosRecebimento()
{
    registraFormComo<TFRecInc>("TFRecInc");
    registraFormComo<TFRecPrint>("TFRecPrint");
    registraFormComo<TFRecBaixa>("TFRecBaixa");
    registraFormComo<TFRChInc>("TFRChInc");
    registraFormComo<TFRChBaixa>("TFRChBaixa");
    registraFormComo<TFRChRepInc>("TFRChRepInc");
}

} // namespace vx
