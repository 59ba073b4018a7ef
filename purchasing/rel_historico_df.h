#pragma once
// The purchase histories of raw material from the received documents: per supplier
// (TFRelMPDFHist, layout TFRMPDFHist: each supplier's documents newest entry first, a
// footer with the supplier's totals and the grand total of those footers) and per product
// (TFRelMPDFProd, layouts TFRMPDFProd summing the quantity of each product and unit price
// over all documents, TFRMPDFProd2 one line per product, price and document).
//
// Ranges of names typed in the dialogs reach SQL as parameters; the end of a name range
// takes in the names that begin with it.  Deleted documents and items are never listed.
// A document's value is the same value the document itself shows (its calculated VrDF).

#include "core/db/fixo.h"
#include "core/ui/formbase.h"
#include "reporting/base/TFRPadraoRel.h"

#include <QDate>
#include <QPointer>
#include <QString>

#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vx {

namespace db {
class DataSet;
class Transacao;
}

namespace relhist {

extern const char *const MsgNadaEncontrado;

// "Fornecedor" / "Produto" ranges on the name; "Cidade - UF" on the city, with a state.
enum class Modo { Nome, CidadeUF };

struct Filtro {
    Modo modo = Modo::Nome;
    QString inicial, final_;   // name (or city) range; empty: no bound
    QString uf;                // only in the city mode; empty: any
    QDate inicio, fim;         // entry dates; invalid: no bound
};

// Reopens FModulePA->IBDSFornec on the live suppliers with at least one live raw-material
// document of the filter, in name (or city, state, name) order; false when there are none.
bool SelecionaFornecedores(const Filtro &f);

// Opens ds (the product layouts' dataset) on the live items of live documents of the filter,
// one row per product and unit price (analitico: and document), the quantity summed, in
// product order (analitico: newest entry first within a product and price).
bool SelecionaProdutos(db::DataSet *ds, const Filtro &f, bool analitico);

// The value of the document on the current row of a dataset holding the MPDF value columns
// (VALOR, VRDESCONT, AVRICMS, ..., QTDEC): the same VrDF the document shows.
Fixo ValorDocumento(db::DataSet *ds);

} // namespace relhist

// The supplier history.
class TFRMPDFHist : public rel::TFRPadraoRel {
    Q_OBJECT
public:
    explicit TFRMPDFHist(QObject *dono = nullptr);
    ~TFRMPDFHist() override;

    // The entry dates the documents are listed for (invalid: no bound).
    void defineDatas(const QDate &inicio, const QDate &fim);

    std::unique_ptr<db::Transacao> IBTrMPDFHist;
    std::unique_ptr<db::DataSet> IBDSMPDFHist;
    QPointer<rel::Rotulo> QRLblValor, QRLblVrDescont, QRLblVrLiqDF, QRLblVrDF;
    QPointer<rel::Rotulo> QRLblTtlValor, QRLblTtlVrDescont, QRLblTtlVrLiqDF, QRLblTtlVrDF;

    // Opens the documents of the supplier current in FModulePA->IBDSFornec.
    void abreDocumentos();

protected:
    void antesImprimir(bool &imprime) override;

private:
    QDate inicio_, fim_;
    Fixo fornec_[4], geral_[4];   // VALOR, VRDESCONT, VrLiqDF, VrDF
};

// The product histories: summary and analytic.
class TFRMPDFProdBase : public rel::TFRPadraoRel {
    Q_OBJECT
public:
    ~TFRMPDFProdBase() override;
    std::unique_ptr<db::Transacao> IBTrMPDFItem;
    std::unique_ptr<db::DataSet> IBDSMPDFItem;
    QPointer<rel::Rotulo> QRLblVrTotal, QRLblTtlGeral;
    bool analitico() const { return analitico_; }

protected:
    TFRMPDFProdBase(bool analitico, QObject *dono, const QString &nome);
    void antesImprimir(bool &imprime) override;

private:
    bool analitico_;
    Fixo geral_;
};

class TFRMPDFProd : public TFRMPDFProdBase {
    Q_OBJECT
public:
    explicit TFRMPDFProd(QObject *dono = nullptr);
};
class TFRMPDFProd2 : public TFRMPDFProdBase {
    Q_OBJECT
public:
    explicit TFRMPDFProd2(QObject *dono = nullptr);
};

// The two dialogs.
class TFRelHistDF : public FormBase {
    Q_OBJECT
public:
    ~TFRelHistDF() override;

    QLineEdit *MEdInicial = nullptr, *MEdFinal = nullptr, *EdInicial = nullptr, *EdFinal = nullptr;
    QRadioButton *RGrpTipo0 = nullptr, *RGrpTipo1 = nullptr;
    QRadioButton *RGrpTipo20 = nullptr, *RGrpTipo21 = nullptr;   // product dialog only
    QGroupBox *GrpBoxTipo = nullptr;
    QComboBox *CBoxUF = nullptr;
    QLabel *LblUF = nullptr;
    QPushButton *BtnPesquisar = nullptr, *BtnAbandonar = nullptr;

    void FormShow();
    void RGrpTipoClick();
    bool MEdInicialExit(QLineEdit *campo);
    void BtnPesquisarClick();

protected:
    TFRelHistDF(bool produto, QWidget *pai);
    void inicia();
    void showEvent(QShowEvent *e) override;

private:
    bool produto_;
    relhist::Filtro filtro() const;
};

class TFRelMPDFHist : public TFRelHistDF {
    Q_OBJECT
public:
    explicit TFRelMPDFHist(QWidget *pai = nullptr);
};
class TFRelMPDFProd : public TFRelHistDF {
    Q_OBJECT
public:
    explicit TFRelMPDFProd(QWidget *pai = nullptr);
};

// Registers the two dialogs (their menu items) and the three layouts.
void RegistraRelatoriosHistoricoDF();

} // namespace vx
