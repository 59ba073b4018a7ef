#pragma once
// The money movement report: the dialog TFRelMoviment ("Movimentação") and its four report
// forms, detailed (TFRMoviment), by form of payment (TFRMoviment2), by form of payment per
// salesperson (TFRMoviment3) and detailed per salesperson (TFRMoviment4).  The dialog
// collects the movement into the in-memory tables of DadosMoviment, which the report forms
// print.

#include "core/db/conjunto_linha.h"
#include "core/ui/formbase.h"
#include "finance/rel_moviment_regras.h"
#include "reporting/base/TFRPadraoRel.h"

#include <memory>

namespace Ui {
class TFRelMoviment;
}

class QCheckBox;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace vx {

namespace db {
class TabelaMemoria;
}

// The tables the movement reports print, kept until the next build.
struct DadosMoviment {
    DadosMoviment();
    ~DadosMoviment();
    std::unique_ptr<db::TabelaMemoria> CDSMoviment, CDSVend, Vendedores;
    // The sections of the detailed listings: sales, receivables, partial receipts, received
    // cheques, payables, partial payments, issued cheques.
    std::unique_ptr<db::TabelaMemoria> secoes[7];
    // Every row of a section, packed, when the listing goes by salesperson (the salesperson
    // last); the listing of everyone fills each section's table as it prints.
    std::vector<db::LinhaCompacta> linhas[7];
    moviment::Totais totais;
    std::vector<std::pair<int, Fixo>> totalVend;   // per salesperson of the grouped reports
    bool pedidos = false;
    QString periodo;

    // Collects the movement of the filter for the mode.  The listing of everyone keeps
    // only the filter: each section is read when it prints (leSecao), with its totals.
    void monta(const moviment::Filtro &f, moviment::Modo modo);
    // Fills a section's table from its select (the other sections' tables emptied), when
    // the last build was the listing of everyone.
    void leSecao(int secao);
    // Each row of a section's select, into acrescenta; with soma, the section's totals of
    // those rows added into it.
    void percorre(int secao, const moviment::Filtro &f, moviment::Totais *soma = nullptr);
    moviment::Filtro filtro;
    bool secoesAoImprimir = false;
    // Refills a section's table with its rows (of one salesperson when given).
    void enche(int secao, std::optional<int> codVend = std::nullopt);
    // The fields' types of each section's rows.
    std::vector<db::TipoCampo> tipos[7];
    bool guardaLinhas = false;
    // A row of a section: kept packed (guardaLinhas), or straight into the section's table.
    void acrescenta(int secao, const std::vector<QVariant> &valores);
    void poe(int secao, const std::vector<QVariant> &valores);
    Fixo totalDe(int codVend) const;
};
DadosMoviment &DadosDoMoviment();

class TFRMoviment : public rel::TFRPadraoRel {
    Q_OBJECT
public:
    explicit TFRMoviment(QObject *dono = nullptr);
};
class TFRMoviment2 : public rel::TFRPadraoRel {
    Q_OBJECT
public:
    explicit TFRMoviment2(QObject *dono = nullptr);
};
class TFRMoviment3 : public rel::TFRPadraoRel {
    Q_OBJECT
public:
    explicit TFRMoviment3(QObject *dono = nullptr);
};
class TFRMoviment4 : public rel::TFRPadraoRel {
    Q_OBJECT
public:
    explicit TFRMoviment4(QObject *dono = nullptr);
};

class TFRelMoviment : public FormBase {
    Q_OBJECT
public:
    explicit TFRelMoviment(QWidget *pai = nullptr);
    ~TFRelMoviment() override;

    void FormShow();
    void BtnPesquisarClick();

    QLineEdit *MEdDtInicial, *MEdDtFinal;
    QRadioButton *RBtnAnalitico, *RBtnFormaPgto;
    QComboBox *DBLkupCBoxPAPedTipo;
    QCheckBox *ChBoxVend;
    QProgressBar *PBarValor;
    QPushButton *BtnPesquisar, *BtnAband;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    Ui::TFRelMoviment *ui;
};

void RegistraRelatoriosMoviment();

} // namespace vx
