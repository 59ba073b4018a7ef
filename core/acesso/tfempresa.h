#pragma once
// The company data form "Dados da Empresa" (instance FEmpresa, kept for the whole run): the
// one company row that reports, fiscal files and the main form's caption use.  Only a
// full-access user can change it; others see the data disabled.  "Gravar" writes the row
// (committed at once) and puts the new trade name in the main form's caption; closing
// without it discards what was typed.

#include "core/ui/formbase.h"

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace Ui {
class TFEmpresa;
}

namespace vx {

class TFEmpresa : public FormBase
{
    Q_OBJECT
public:
    explicit TFEmpresa(QWidget *pai = nullptr);
    ~TFEmpresa() override;

    // Sets the main form's caption after a save (PrefixoTitulo + the trade name); without
    // it the caption of the parent's window is set.
    std::function<void(const QString &)> DefineTitulo;

    // The edit of a column of EMPRESA ("RAZAOSOC", ...; not "UF"), or nullptr.
    QLineEdit *campo(const QString &coluna) const;
    QComboBox *DBCBoxUF() const;
    QPushButton *BotaoGravar() const;
    QPushButton *BotaoAbandonar() const;

public slots:
    void FormShow();
    void BotaoGravarClick();
    void BotaoAbandonarClick();
    // Drops any change not saved.
    void FormClose();
    void done(int resultado) override;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    struct Ligacao {
        QLineEdit *edit;
        const char *coluna;
    };
    QList<Ligacao> ligacoes() const;
    void carrega();

    Ui::TFEmpresa *ui;
};

extern TFEmpresa *FEmpresa;

} // namespace vx
