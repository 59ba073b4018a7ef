#pragma once
// The production-line reports: one block per product (TFRPALP), one production ticket per
// type and colour (TFRPALPGroupTipo2) or the per-type totals (TFRPALPGroupTipo), each
// followed by the raw materials, one supplier per page.  They print the last computation
// (linha_producao_regras.h) from two in-memory tables, CDSLP2 (product rows) and CDSLP3
// (raw-material rows), in the order the computation left them.
//
// A surplus slot (stock over the order) prints blank and counts 0 in every total.

#include "core/db/fixo.h"
#include "reporting/base/TFRPadraoRel.h"
#include "sales/linha_producao_regras.h"

#include <QHash>
#include <QStringList>

#include <array>

namespace vx::db {
class TabelaMemoria;
}

namespace vx::vendas {

// The heading of a supplier's page of raw materials.  With the missing-stock group told
// apart (TFRPALP) it has its own heading; the ticket layouts print it as a supplier.
QString CabecalhoFornecLP(const QString &codFornec, const QString &fornec, bool distingueSemEstoque);

// How many size lines a raw-material row prints: "Tam" and "Qt." for a raw material with
// size slots; without them all three ("LP" too) when both LPIndiv and LPPA are set, two
// with LPIndiv alone, none otherwise; none at all without grid.
int LinhasTamanhoMPLP(const LinhaLP3 &l, bool comGrade);

class RelLinhaProducao : public rel::TFRPadraoRel {
    Q_OBJECT
public:
    bool ComGrade = true;
    rel::Rotulo *QRLblLote = nullptr;

    // The rows to print (a copy: the report lives for one preview).
    void defineResultado(const LinhasLP &r);
    db::TabelaMemoria *CDSLP2() const { return lp2_; }
    db::TabelaMemoria *CDSLP3() const { return lp3_; }

protected:
    RelLinhaProducao(QObject *dono, const QString &nome, bool distingueSemEstoque);
    void antesImprimir(bool &imprime) override;
    // Creates the raw-material section (after the product section).
    void criaSecaoMP();

    const LinhaLP2 &linha2() const;
    const LinhaLP3 &linha3() const;
    QString nomeTamanho(int tam, int n) const;       // TAMANHO ("ITam"n / "ATam"n)
    QString nomeTamanhoMP(const QString &codFornec, int tam, int n);   // the supplier's own names first

    LinhasLP res_;
    db::TabelaMemoria *lp2_ = nullptr;
    db::TabelaMemoria *lp3_ = nullptr;
    rel::SubDetalhe *subLP2_ = nullptr;
    rel::SubDetalhe *subLP3_ = nullptr;

private:
    bool distingue_;
    QStringList tamanhos_;                      // ITAM1..15, ATAM1..15
    QHash<QString, QStringList> fornecTam_;     // per supplier; empty list: none
    Fixo totalMP_;
    std::array<Fixo, 15> slotsMP_{};
    bool ultimaComQt_ = false;
};

// One block per product: per colour and type its status, total and pending slots.
class TFRPALP : public RelLinhaProducao {
    Q_OBJECT
public:
    explicit TFRPALP(QObject *dono = nullptr);

protected:
    void antesImprimir(bool &imprime) override;

private:
    Fixo totalProd_;
    std::array<Fixo, 15> slotsProd_{};
    Fixo totalLinha_;
};

// One production ticket per type and colour.
class TFRPALPGroupTipo2 : public RelLinhaProducao {
    Q_OBJECT
public:
    explicit TFRPALPGroupTipo2(QObject *dono = nullptr);

protected:
    void antesImprimir(bool &imprime) override;

private:
    std::array<Fixo, 30> acc_{};
};

// Per type a header and a footer with the type's totals; per colour a footer.
class TFRPALPGroupTipo : public RelLinhaProducao {
    Q_OBJECT
public:
    explicit TFRPALPGroupTipo(QObject *dono = nullptr);

protected:
    void antesImprimir(bool &imprime) override;

private:
    std::array<Fixo, 15> slotsCor_{}, slotsTipo_{};
    Fixo totalCor_, totalTipo_;
};

void RegistraRelatoriosLP();

} // namespace vx::vendas
