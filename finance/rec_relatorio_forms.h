#pragma once
// The receivable and received-cheque reports: the dialogs "Recebimentos" (TFRelRec) and
// "Cheque Recebido" (TFRelRCh), and their report forms, analytic and synthetic (TFRRec,
// TFRRec2 with each receivable's payments on account beneath it; TFRRCh, TFRRCh2), which
// print the data module's dataset as the dialog selected it, with the totals by state.

#include "core/ui/formbase.h"
#include "finance/rec_relatorio.h"
#include "reporting/base/TFRPadraoRel.h"

#include <QStringList>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace vx::db {
class DataSet;
class FonteDados;
}

namespace Ui {
class TFRelRec;
class TFRelRCh;
}

namespace vx {

// A list report of columns over a dataset, with the summary lines the dialog fills.
class RelatorioColunas : public rel::TFRPadraoRel {
    Q_OBJECT
public:
    QStringList Totais;   // the summary lines, as printed

    struct Coluna {
        const char *titulo, *campo;
        double peso;
        bool valor;
    };

protected:
    RelatorioColunas(QObject *dono, const QString &nome, const QString &titulo, db::FonteDados *fonte,
                     const std::vector<Coluna> &colunas, int linhasTotais, bool paisagem);
public:
    rel::Banda *detalhe_ = nullptr;
};

class FonteRec;

// The receivable reports, with each receivable's payments on account beneath it.  They
// print the module's dataset IBDSRec as it stands, or, once given a selection
// (FonteRec::usaSelecao), read its receivables a block at a time into a copy of it.
class RelatorioRec : public RelatorioColunas {
    Q_OBJECT
public:
    FonteRec *Fonte;

protected:
    RelatorioRec(QObject *dono, const QString &nome, FonteRec *fonte, const std::vector<Coluna> &colunas, bool paisagem);
};
class TFRRec : public RelatorioRec {
    Q_OBJECT
public:
    explicit TFRRec(QObject *dono = nullptr);
};
class TFRRec2 : public RelatorioRec {
    Q_OBJECT
public:
    explicit TFRRec2(QObject *dono = nullptr);
};
class TFRRCh : public RelatorioColunas {
    Q_OBJECT
public:
    explicit TFRRCh(QObject *dono = nullptr);
};
class TFRRCh2 : public RelatorioColunas {
    Q_OBJECT
public:
    explicit TFRRCh2(QObject *dono = nullptr);
};

void RegistraRelatoriosRecebimento();

class TFRelRec : public FormBase {
    Q_OBJECT
public:
    explicit TFRelRec(QWidget *pai = nullptr);
    ~TFRelRec() override;

    QLineEdit *MEdDtInicial, *MEdDtFinal, *EdInicial, *EdFinal, *MEdInicial, *MEdFinal;
    QComboBox *RGrpTipo, *CBoxInicial, *CBoxFinal;
    QGroupBox *GrpFaixa;
    QRadioButton *RBtnAnalitico, *RBtnSintetico;
    QProgressBar *PBar;
    QPushButton *BtnPesquisar, *BtnAbandonar;

    void LimpaCampos();
    void RGrpTipoClick();
    relrec::FiltroRec filtro() const;
    void BtnPesquisarClick();

private:
    QRadioButton *posicao(int i) const;
    Ui::TFRelRec *ui;
};

class TFRelRCh : public FormBase {
    Q_OBJECT
public:
    explicit TFRelRCh(QWidget *pai = nullptr);
    ~TFRelRCh() override;

    QLineEdit *MEdInicial, *MEdFinal, *EdInicial, *EdFinal, *MEdNInicial, *MEdNFinal;
    QComboBox *RGrpTipo;
    QGroupBox *GrpFaixa;
    QRadioButton *RBtnAnalitico, *RBtnSintetico;
    QProgressBar *PBar;
    QPushButton *BtnPesquisar, *BtnAbandonar;

    void LimpaCampos();
    void RGrpTipoClick();
    relrec::FiltroRCh filtro() const;
    void BtnPesquisarClick();

private:
    QRadioButton *posicao(int i) const;
    Ui::TFRelRCh *ui;
};

} // namespace vx
