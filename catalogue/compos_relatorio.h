#pragma once
// The printed composition (report "Composição do Produto Acabado", form FRPACompos): the
// current composition header of FModulePA2->IBDSPACompos once, then every item of
// IBDSPAComposItem in its order, each part followed by a grey separator.

#include "reporting/base/TFRPadraoRel.h"

namespace vx {

class TFRPACompos : public rel::TFRPadraoRel {
    Q_OBJECT
public:
    explicit TFRPACompos(QObject *dono = nullptr);

    QPointer<rel::Banda> QRBndCompos;
    QPointer<rel::Banda> QRBndSeparaCompos;
    QPointer<rel::SubDetalhe> QRSubItens;
    QPointer<rel::Banda> QRBndSeparaItens;
};

} // namespace vx
