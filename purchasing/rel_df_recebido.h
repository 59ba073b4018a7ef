#pragma once
// The received-document reports: the period dialogs TFRelMPDF / TFRelMDDF (entry dates
// with optional CFOP, city and state filters) and the supplier dialogs TFRelMPDFFornec /
// TFRelMDDFFornec, each printing a check list with totals (TFRMPDF, TFRMDDF) or one block
// per document without or with its items (TFRM?DFFornec, TFRM?DFFornec2).
//
// The layouts print the fiscal data module's document datasets (IBDSMPDF, IBDSMDDF) with
// their calculated fields, and the items of the current document from the item datasets.
// Every value typed in a dialog reaches SQL as a parameter; the items of a document are
// those of its own number, supplier and (raw material) model.

#include "core/db/fixo.h"
#include "core/ui/formbase.h"
#include "purchasing/rel_periodo_cfop.h"
#include "purchasing/df_recebido_regras.h"
#include "reporting/base/TFRPadraoRel.h"

#include <QDate>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace vx {

namespace db {
class DataSet;
}

namespace relrec {

extern const char *const MsgNadaEncontrado;
extern const char *const MsgSemFornecedor;

// What a dialog selects: entry dates (either may be missing), and the filters.
struct Filtro {
    recebido::Tipo tipo = recebido::Tipo::MateriaPrima;
    QDate inicio, fim;
    QString cfop, cidade, uf;          // empty: any
    std::optional<int> codFornec;      // the supplier dialogs
};

// The document and item datasets of a kind.
db::DataSet *Documentos(recebido::Tipo tipo);
db::DataSet *ItensDoc(recebido::Tipo tipo);

// Opens the document dataset on the live documents of the filter, in number order; false
// when there are none.
bool Seleciona(const Filtro &f);
// Reopens the item dataset on the live items of the current document (its number,
// supplier and, for raw material, model); closes it when there is no current document.
void AbreItensDoDocumento(recebido::Tipo tipo);
void FechaItens(recebido::Tipo tipo);

struct Totais {
    int qtDoc = 0;
    Fixo vrDF, nBase, nVrIcms, isentas, vrOutros;
};
// Walks the selected documents once (passo after each) summing the check list's columns;
// the dataset is left on its first row.
Totais Soma(recebido::Tipo tipo, const std::function<void()> &passo = {});

// The nature of the operation as the miscellaneous-material blocks print it.
QString NaturezaOperacao(const QString &operacao);

} // namespace relrec

// The check list: one line per document, the dialog's totals in the summary.
class TFRDFRecLista : public rel::TFRPadraoRel {
    Q_OBJECT
public:
    QPointer<rel::Rotulo> QRLblQtDoc, QRLblVrDF, QRLblNBaseICMS, QRLblNVrICMS, QRLblIsentas, QRLblVrOutros;
    void defineTotais(const relrec::Totais &t);

protected:
    TFRDFRecLista(recebido::Tipo tipo, QObject *dono, const QString &nome, const QString &titulo);
};

// One block per document; with comItens, the document's items under it.
class TFRDFRecDocs : public rel::TFRPadraoRel {
    Q_OBJECT
protected:
    TFRDFRecDocs(recebido::Tipo tipo, bool comItens, QObject *dono, const QString &nome);
};

class TFRMPDF : public TFRDFRecLista {
    Q_OBJECT
public:
    explicit TFRMPDF(QObject *dono = nullptr);
};
class TFRMDDF : public TFRDFRecLista {
    Q_OBJECT
public:
    explicit TFRMDDF(QObject *dono = nullptr);
};
class TFRMPDFFornec : public TFRDFRecDocs {
    Q_OBJECT
public:
    explicit TFRMPDFFornec(QObject *dono = nullptr);
};
class TFRMDDFFornec : public TFRDFRecDocs {
    Q_OBJECT
public:
    explicit TFRMDDFFornec(QObject *dono = nullptr);
};
class TFRMPDFFornec2 : public TFRDFRecDocs {
    Q_OBJECT
public:
    explicit TFRMPDFFornec2(QObject *dono = nullptr);
};
class TFRMDDFFornec2 : public TFRDFRecDocs {
    Q_OBJECT
public:
    explicit TFRMDDFFornec2(QObject *dono = nullptr);
};

// The period dialogs.
class TFRelDFRecebido : public TFRelPeriodoCfop {
    Q_OBJECT
public:
    ~TFRelDFRecebido() override;

    QLineEdit *EdCidade = nullptr;
    QComboBox *CBoxUF = nullptr;
    QRadioButton *RGrpTipo2 = nullptr;
    QPushButton *BtnAbandonar = nullptr;

    void BtnRelatorioClick() override;
    void done(int resultado) override;

protected:
    TFRelDFRecebido(recebido::Tipo tipo, QWidget *pai);
    void inicia();

private:
    recebido::Tipo tipo_;
};

class TFRelMPDF : public TFRelDFRecebido {
    Q_OBJECT
public:
    explicit TFRelMPDF(QWidget *pai = nullptr);
};
class TFRelMDDF : public TFRelDFRecebido {
    Q_OBJECT
public:
    explicit TFRelMDDF(QWidget *pai = nullptr);
};

// The supplier dialogs.
class TFRelDFRecFornec : public FormBase {
    Q_OBJECT
public:
    ~TFRelDFRecFornec() override;

    QCheckBox *ChBoxPJ = nullptr;
    QLineEdit *EdCodFornec = nullptr, *EdFornec = nullptr, *MEdInicial = nullptr, *MEdFinal = nullptr;
    QRadioButton *RGrpTipo0 = nullptr, *RGrpTipo1 = nullptr;
    QPushButton *BtnRelatorio = nullptr, *BtnAbandonar = nullptr;

    void FormShow();
    bool EdCodFornecExit();
    bool MEdInicialExit(QLineEdit *campo);
    void BtnRelatorioClick();
    void done(int resultado) override;

protected:
    TFRelDFRecFornec(recebido::Tipo tipo, QWidget *pai);
    void inicia();
    void showEvent(QShowEvent *e) override;

private:
    recebido::Tipo tipo_;
    int codFornec_ = 0;   // the supplier whose code and name the dialog shows (0: none)
};

class TFRelMPDFFornec : public TFRelDFRecFornec {
    Q_OBJECT
public:
    explicit TFRelMPDFFornec(QWidget *pai = nullptr);
};
class TFRelMDDFFornec : public TFRelDFRecFornec {
    Q_OBJECT
public:
    explicit TFRelMDDFFornec(QWidget *pai = nullptr);
};

// Registers the four dialogs (their menu items) and the layouts the designer creates.
void RegistraRelatoriosDFRecebido();

} // namespace vx
