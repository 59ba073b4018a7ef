#pragma once
// What each salesperson earns, on receipts (settled receivables, partial receipts, cleared
// cheques) or on sales (the net value of the orders taken), under the commission scheme of
// the settings.  Every amount is filed under calculation type 1 when the client has a target
// discount in the month of the document (only under scheme "002"), else under type 2, and
// priced with the rate rules of confirmacao_regras.h.  Sums are fixed point.
//
// The salespeople are the live employees whose first rate is above zero; FModulePA's
// employee dataset walks them (the rate rules read its current row).

#include "core/db/fixo.h"

#include <QDate>
#include <QString>

#include <vector>

namespace vx::db {
class TabelaMemoria;
}

namespace vx::comissao {

struct Filtro {
    QString tipoComiss;        // CONTROLE.TipoComiss
    QDate inicio, fim;         // the period (a null date leaves that side open)
    QString mesAno;            // "mm/yyyy": the month of scheme "402"
    bool porCodigo = false;    // salesperson range by code, else by name
    QString inicial, final;
};

// Under "402" the period is the calendar month typed, first to last day; else the dates.
void PeriodoDoMes(Filtro &f);

struct LinhaRecebimento {
    int codFuncion = 0;
    QString funcion;
    int tipoCalc = 2;
    int qtRec = 0, qtRecPC = 0, qtRCh = 0;
    Fixo vrRec, vrRecPC, vrRCh;
    Fixo coRec, coRecPC, coRCh;
};

struct LinhaVenda {
    int codFuncion = 0;
    QString funcion;
    int tipoCalc = 2;
    int qtPed = 0;
    Fixo vrPed, coPed;
    // The order (analytic only).
    QString codPed;
    int codCliente = 0;
    QString cliente;
    QDate dtPed;
};

// The rows of each report, in salesperson order then type.  Empty after the message of the
// case: no salesperson with a rate above zero, or nothing in the period.
std::vector<LinhaRecebimento> ComissaoRecebimento(const Filtro &f);
std::vector<LinhaVenda> ComissaoVenda(const Filtro &f, bool analitico);

// The working tables the layouts read (CDSFuncion of each dialog), filled from the rows.
db::TabelaMemoria *CriaTabelaRecebimento(QObject *dono);
db::TabelaMemoria *CriaTabelaVenda(QObject *dono);
void PreencheTabela(db::TabelaMemoria &t, const std::vector<LinhaRecebimento> &linhas);
void PreencheTabela(db::TabelaMemoria &t, const std::vector<LinhaVenda> &linhas);

} // namespace vx::comissao
