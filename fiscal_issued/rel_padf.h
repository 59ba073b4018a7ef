#pragma once
// The issued-document reports: the documents of a period by operation and place, with a
// checking list of their count and sums (TFRPADF) or one block per document with or
// without its items (TFRPADFCl, TFRPADFCl2); the history per client or city (TFRPADFHist);
// the history per product (TFRPADFProd synthetic, TFRPADFProd2 analytic).
//
// Every document total printed is the fiscal data module's one total of the document
// (VrDF, computed by df::CalculaCabecalho), so a document shows the same total in every
// report and on its form.  What the user typed reaches the statements as parameters.

#include "core/db/fixo.h"
#include "reporting/base/TFRPadraoRel.h"

#include <QDate>
#include <QString>

#include <functional>

namespace vx::db {
class TabelaMemoria;
}

namespace vx::relpadf {

// "DF Emitido" filters.
struct FiltroPADF {
    QDate inicio, fim;
    QString operacao;          // the first two characters are the stored code
    QString cfop, cidade, uf;  // empty: any
};
// Opens FModuleSif->IBDSPADF on the documents (with their AIDF seal), by number; false after
// the "not found" message when there is none.
bool SelecionaPADF(const FiltroPADF &f);
// The documents of a client (every operation) in the period (a null date leaves that side open).
bool SelecionaPADFCliente(int cliente, const QDate &inicio, const QDate &fim);

// The count and sums of the documents IBDSPADF stands on (it walks them; progresso gets the
// number of rows walked so far).
struct SomasPADF {
    int qt = 0;
    Fixo vrDF, base, icms, outros;
};
SomasPADF SomaDocumentos(const std::function<void(int)> &progresso = {});

// "Ent. mercadoria", "Saída de mercadoria", "DF cancelados" (empty for other codes).
QString NaturezaOperacao(const QString &operacao);

// History per client or per city.
struct FiltroHist {
    QDate inicio, fim;
    bool porCidade = false;
    QString inicial, final, uf;
};
// Opens FModulePA->IBDSCliente on the clients that have documents in the period, by name
// (or city, state and name); false after the message when none.
bool SelecionaClientesHist(const FiltroHist &f);
// Opens FModuleSif->IBDSPADF on one client's documents of the period, newest first.
void AbreDocumentosCliente(int cliente, const QDate &inicio, const QDate &fim);

// History per product.
struct FiltroProd {
    QDate inicio, fim;
    bool porCidade = false;
    QString inicial, final, uf;
    bool analitico = false;
};
db::TabelaMemoria *CriaTabelaProd(QObject *dono);
// One row per product and unit value (per document too when analytic), by product name; the
// line value is quantity x unit value in fixed point.  False after the message when none.
bool PreencheProd(db::TabelaMemoria &t, const FiltroProd &f);

// The fiscal data module's total of a stored document.
Fixo TotalDocumento(const QString &codigo);

} // namespace vx::relpadf

namespace vx {

// "Conferência": one line per document of IBDSPADF and the count and sums.
class TFRPADF : public rel::TFRPadraoRel {
    Q_OBJECT
public:
    explicit TFRPADF(QObject *dono = nullptr);
    relpadf::SomasPADF Somas;
};

// One block per document of IBDSPADF.
class TFRPADFCl : public rel::TFRPadraoRel {
    Q_OBJECT
public:
    explicit TFRPADFCl(QObject *dono = nullptr);

protected:
    TFRPADFCl(QObject *dono, const QString &nome, bool itens);
};
// The same with the document's items under it.
class TFRPADFCl2 : public TFRPADFCl {
    Q_OBJECT
public:
    explicit TFRPADFCl2(QObject *dono = nullptr);
};

// The clients of IBDSCliente, each with its documents of the period and their totals.
class TFRPADFHist : public rel::TFRPadraoRel {
    Q_OBJECT
public:
    explicit TFRPADFHist(QObject *dono = nullptr);
    QDate Inicio, Fim;

protected:
    void antesImprimir(bool &imprime) override;

private:
    Fixo cliente_[4], geral_[4];
};

// Product history over a table of PreencheProd.
class TFRPADFProd : public rel::TFRPadraoRel {
    Q_OBJECT
public:
    explicit TFRPADFProd(QObject *dono = nullptr, db::TabelaMemoria *t = nullptr);

protected:
    TFRPADFProd(QObject *dono, const QString &nome, db::TabelaMemoria *t, bool analitico);
    void antesImprimir(bool &imprime) override;

private:
    db::TabelaMemoria *tabela_;
    Fixo total_;
};
class TFRPADFProd2 : public TFRPADFProd {
    Q_OBJECT
public:
    explicit TFRPADFProd2(QObject *dono = nullptr, db::TabelaMemoria *t = nullptr);
};

void RegistraRelatoriosPADF();

} // namespace vx
