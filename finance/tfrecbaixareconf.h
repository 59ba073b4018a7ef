#pragma once
// The reconfirmation of a day's settlements "Recebimento - Reconfirmar Baixa"
// (TFRecBaixaReconf) and clearings "Cheque Recebido - Reconfirmar Baixa"
// (TFRChBaixaReconf): the rows of the date that no other user reconfirmed, ticked by a
// click in the first column or the space bar, and the marks written by "&Confirmar"
// (finance/rec_reconf.h).

#include "core/ui/formbase.h"
#include "finance/rec_reconf.h"

#include <vector>

class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace Ui {
class TFRecBaixaReconf;
class TFRChBaixaReconf;
}

namespace vx {

class FormReconf : public FormBase {
    Q_OBJECT
public:
    QLineEdit *MEdDtPgto = nullptr;
    QTableWidget *DBGrid1 = nullptr;
    QPushButton *BtnConf = nullptr, *BtnNovo = nullptr, *BtnAbandonar = nullptr;
    QProgressBar *PBar = nullptr;

    void FormShow();
    // Lists the rows of the date; false keeps the focus on it.
    bool MEdDtPgtoExit();
    // Flips the tick of a row.
    void alterna(int linha);
    void BtnConfClick();
    const std::vector<reconf::LinhaReconf> &linhas() const { return linhas_; }

protected:
    FormReconf(reconf::Tipo tipo, QWidget *pai);
    void configura();
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void mostraLinhas();
    // The grid captions of the columns listed.
    QStringList titulos(const QStringList &cols) const;
    reconf::Tipo tipo_;
    std::vector<reconf::LinhaReconf> linhas_;
};

class TFRecBaixaReconf : public FormReconf {
    Q_OBJECT
public:
    explicit TFRecBaixaReconf(QWidget *pai = nullptr);
    ~TFRecBaixaReconf() override;

private:
    Ui::TFRecBaixaReconf *ui;
};

class TFRChBaixaReconf : public FormReconf {
    Q_OBJECT
public:
    explicit TFRChBaixaReconf(QWidget *pai = nullptr);
    ~TFRChBaixaReconf() override;

private:
    Ui::TFRChBaixaReconf *ui;
};

} // namespace vx
