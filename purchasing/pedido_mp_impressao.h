#pragma once
// The printed raw-material purchase order (TFRMPPed, title "Pedido") and confirmation
// (TFRMPPedC, "Pedido - Confirmação"), and the printing rule every caller follows: print
// at once, then offer one more copy at a time ("Deseja listar uma 2ª cópia ?", 3ª, ...).
//
// The layouts read the raw-material data module as the caller left it:
//   TFRMPPed   rows FModuleMP->IBDSMPPedItem, header FModuleMP->IBDSMPPed;
//   TFRMPPedC  rows FModuleMP->IBDSMPPedItemC, header FModuleMP->IBDSMPPedC, supplier name
//              from FModuleMP->IBDSMPPed.
// A printout without rows prints nothing (no empty page) but still offers the copies.

#include "core/db/dataset.h"
#include "core/db/fixo.h"
#include "reporting/base/TFRPadraoRel.h"

#include <QPointer>

#include <functional>

namespace vx {

class RelPedidoMP : public rel::TFRPadraoRel {
    Q_OBJECT
public:
    bool confirmacao() const { return confirmacao_; }
    db::DataSet *itens() const;

    QPointer<rel::Banda> CabecalhoPedido;
    QPointer<rel::Rotulo> QRLblFone;
    QPointer<rel::Banda> DetailBand1;
    QPointer<rel::Banda> SummaryBand1;
    QPointer<rel::Rotulo> QRLblQtTotal;
    QPointer<rel::Rotulo> QRLblVrTotal;

protected:
    RelPedidoMP(QObject *dono, bool confirmacao, const QString &nome);
    void antesImprimir(bool &imprime) override;

private:
    bool confirmacao_;
    Fixo somaQt_;
    Fixo somaVr_;
};

class TFRMPPed : public RelPedidoMP {
    Q_OBJECT
public:
    explicit TFRMPPed(QObject *dono = nullptr) : RelPedidoMP(dono, false, QStringLiteral("FRMPPed")) {}
};

class TFRMPPedC : public RelPedidoMP {
    Q_OBJECT
public:
    explicit TFRMPPedC(QObject *dono = nullptr) : RelPedidoMP(dono, true, QStringLiteral("FRMPPedC")) {}
};

// Registers both classes by name (the layout designer finds them by their footer code).
void RegistraRelatoriosPedidoMP();

// Prints the layout by the printing rule.  The question's copy number starts at 2.
void ImprimeComCopias(RelPedidoMP &r);

// Where a printout goes (tests install their own; an empty function puts the printer back).
void InstalaSaidaPedidoMP(std::function<void(rel::Relatorio &)> imprime);

} // namespace vx
