#pragma once
// The client target report "Cliente por Meta no Mês": for every live client target of a
// range of months, the client's orders of that month (every order, confirmed or not), their
// net sum and whether the target was reached (sum at least the target).

#include "reporting/base/TFRPadraoRel.h"

#include <QPointer>

namespace vx::db {
class TabelaMemoria;
}

namespace vx {

// The working table CDSMetaCliente, read by client name then month.
db::TabelaMemoria *CriaTabelaMetaCliente(QObject *dono);
// Fills it for the months mesInicial..mesFinal ("mm/yyyy").  False after the message of a
// missing month or of no target in the range.
bool PreencheMetaCliente(db::TabelaMemoria &t, const QString &mesInicial, const QString &mesFinal);

class TFRMetaCliente : public rel::TFRPadraoRel {
    Q_OBJECT
public:
    explicit TFRMetaCliente(QObject *dono = nullptr, db::TabelaMemoria *tabela = nullptr);

protected:
    void antesImprimir(bool &imprime) override;

private:
    db::TabelaMemoria *tabela_;
    int atingiram_ = 0, naoAtingiram_ = 0;
};

} // namespace vx
