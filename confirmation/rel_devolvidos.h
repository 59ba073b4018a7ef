#pragma once
// The returned orders report: the live orders of the dialog's grid kind that have returned
// items of a live confirmation, each once, as a list with totals (TFRPAPedD2) or with their
// returned items per size slot (TFRPAPedD).

#include "core/db/fixo.h"
#include "reporting/base/TFRPadraoRel.h"

#include <QDate>

namespace vx {

struct FiltroDevolvidos {
    bool grade = false;
    QDate inicio, fim;         // order date
    int tipo = 0;              // 0 order, 1 salesperson code, 2 salesperson, 3 client code, 4 client, 5 lot
    QString inicial, final;
};

// Opens FModulePA->IBDSPAPed on the orders and FModulePA2->IBDSPAPedItemD on each order's
// returned items (with the orders as master).  False after the message when none qualifies.
bool SelecionaDevolvidos(const FiltroDevolvidos &f);
// Closes the returned items and removes their master, as other forms expect them.
void FechaDevolvidos();

class TFRPAPedD2 : public rel::TFRPadraoRel {
    Q_OBJECT
public:
    explicit TFRPAPedD2(QObject *dono = nullptr);

protected:
    void antesImprimir(bool &imprime) override;

private:
    int qt_ = 0;
    Fixo bruto_, liq_;
};

class TFRPAPedD : public rel::TFRPadraoRel {
    Q_OBJECT
public:
    explicit TFRPAPedD(QObject *dono = nullptr);
    bool ComGrade = true;
    bool NovaPagina = false;

protected:
    void antesImprimir(bool &imprime) override;
};

void RegistraRelatoriosDevolvidos();

} // namespace vx
