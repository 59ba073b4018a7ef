#pragma once
// The exchange print and the exchange reports.
//
// One exchange is printed from "&Listar" of the exchange forms (TFRRecTroca "Documento de
// Troca", TFRRChTroca "Cheque de Troca": previewed; TFRRecRChTroca "Documento e Cheque de
// Troca": straight to the printer).  The dialogs TFRelRecTroca, TFRelRChTroca and
// TFRelRecRChTroca select exchanges of their kind by a range and print them in an analytic
// layout (TFR...Troca1, labelled blocks) or a synthetic one (TFR...Troca2, columns).
//
// Every report prints, per exchange, its header, what was launched (the new receivables and
// cheques, through their link rows), what was traded (the copies taken in), the section
// totals and the balance lines ("Valor Geral Lançado", "Valor Geral Trocados", "Status").
// The data is read once (LeTroca) with every value a parameter, and the layouts print it.

#include "core/ui/formbase.h"
#include "finance/troca_regras.h"
#include "reporting/base/TFRPadraoRel.h"

#include <QDate>
#include <QMap>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vx::db {
class TabelaMemoria;
}

namespace vx {

namespace reltroca {

enum class Modelo { Uma, Analitico, Sintetico };

// One printed row: column key -> text as printed.
using LinhaTroca = QMap<QString, QString>;

// One exchange as the reports print it.
struct TrocaImpressa {
    int codigo = 0;
    LinhaTroca cab;   // CODIGO, DTTROCA, VRPC, VRDESC, CLIENTE ("code - name"), VEND, OBS
    std::vector<LinhaTroca> novosRec, novosRCh, novos, rec, rch;   // novos: both kinds, in link order
    troca::ResumoTroca resumo;
};

// Reads exchange codigo with its sections.  The one-exchange prints read the taken-in items
// by their code (cheques by number), the reports by due date (cheques by date).  A link whose
// receivable or cheque is gone prints only its own columns and adds nothing to the sums; it
// counts in its section, except in the combined section of the mixed print.  An exchange
// that does not exist gives codigo 0.
TrocaImpressa LeTroca(int codigo, Modelo modelo, bool combinado = false);

// What the dialogs select by.
enum class Por { CodTroca, CodCliente, Cliente, CodVend, Vend };
struct FiltroTroca {
    QString tipo;            // TROCA.TIPO of the dialog
    Por por = Por::Cliente;
    QString inicial, final_;
    QDate dtInicial, dtFinal;
};
// The exchanges of the filter, in the order of the chosen item.  Codes compare as numbers;
// a name range takes every name that begins with its final text.
std::vector<int> SelecionaTrocas(const FiltroTroca &f);

// Where a report goes: direto prints without preview.  Tests install their own.
using SaidaTroca = std::function<void(rel::TFRPadraoRel &, bool direto)>;
void InstalaSaidaTroca(SaidaTroca s);
void SaiTroca(rel::TFRPadraoRel &r, bool direto);

} // namespace reltroca

// The layouts: one class, nine names.
class RelTroca : public rel::TFRPadraoRel {
    Q_OBJECT
public:
    // tipo: the exchange kind (troca::TipoDocumento, TipoCheque, TipoDocCheque).
    RelTroca(QObject *dono, const QString &nome, const QString &tipo, reltroca::Modelo modelo);
    ~RelTroca() override;

    // The exchanges printed (read by LeTroca).
    void defineTrocas(std::vector<reltroca::TrocaImpressa> t);
    const std::vector<reltroca::TrocaImpressa> &trocas() const { return trocas_; }

private:
    const reltroca::TrocaImpressa &atual() const;
    void secao(const QString &id, const QString &titulo, int fonte, const QString &kind);
    void totaisDaSecao(rel::SubDetalhe *s, const QString &id, int fonte, const QString &kind);

    QString tipo_;
    reltroca::Modelo modelo_;
    std::vector<reltroca::TrocaImpressa> trocas_;
    std::unique_ptr<db::TabelaMemoria> mestre_;
    std::vector<std::unique_ptr<db::TabelaMemoria>> tabelas_;
};

class TFRRecTroca : public RelTroca {
    Q_OBJECT
public:
    explicit TFRRecTroca(QObject *dono = nullptr);
};
class TFRRecTroca1 : public RelTroca {
    Q_OBJECT
public:
    explicit TFRRecTroca1(QObject *dono = nullptr);
};
class TFRRecTroca2 : public RelTroca {
    Q_OBJECT
public:
    explicit TFRRecTroca2(QObject *dono = nullptr);
};
class TFRRChTroca : public RelTroca {
    Q_OBJECT
public:
    explicit TFRRChTroca(QObject *dono = nullptr);
};
class TFRRChTroca1 : public RelTroca {
    Q_OBJECT
public:
    explicit TFRRChTroca1(QObject *dono = nullptr);
};
class TFRRChTroca2 : public RelTroca {
    Q_OBJECT
public:
    explicit TFRRChTroca2(QObject *dono = nullptr);
};
class TFRRecRChTroca : public RelTroca {
    Q_OBJECT
public:
    explicit TFRRecRChTroca(QObject *dono = nullptr);
};
class TFRRecRChTroca1 : public RelTroca {
    Q_OBJECT
public:
    explicit TFRRecRChTroca1(QObject *dono = nullptr);
};
class TFRRecRChTroca2 : public RelTroca {
    Q_OBJECT
public:
    explicit TFRRecRChTroca2(QObject *dono = nullptr);
};

namespace reltroca {
// Prints exchange codigo of kind tipo as the exchange form's "&Listar" does (the form has
// checked the kind and the link rows).
void ImprimeTroca(const QString &tipo, int codigo, QWidget *pai = nullptr);
}

} // namespace vx

namespace Ui {
class TFRelRecTroca;
}

namespace vx {

// The report dialog, one class for the three kinds.
class FormRelTroca : public FormBase {
    Q_OBJECT
public:
    QComboBox *RGrpTipo;
    QGroupBox *GrpBoxTroca, *GrpBoxDtVenc, *RGrpTipo2;
    QLineEdit *EdInicial, *EdFinal, *MEdDTInicial, *MEdDTFinal;
    QRadioButton *RBtnAnalitico, *RBtnSintetico;
    QPushButton *BtnPesquisar, *BtnAband;

    ~FormRelTroca() override;
    void LimpaCampos();
    void RGrpTipoClick();
    reltroca::FiltroTroca filtro() const;
    void BtnPesquisarClick();

protected:
    FormRelTroca(QWidget *pai, const QString &tipo, const QString &titulo);

private:
    Ui::TFRelRecTroca *ui;
    QString tipo_;
};

class TFRelRecTroca : public FormRelTroca {
    Q_OBJECT
public:
    explicit TFRelRecTroca(QWidget *pai = nullptr);
};
class TFRelRChTroca : public FormRelTroca {
    Q_OBJECT
public:
    explicit TFRelRChTroca(QWidget *pai = nullptr);
};
class TFRelRecRChTroca : public FormRelTroca {
    Q_OBJECT
public:
    explicit TFRelRecRChTroca(QWidget *pai = nullptr);
};

void RegistraRelatoriosTroca();

} // namespace vx
