#pragma once
// The form that writes the state economic and fiscal return DIEF.TXT (dief_regras.h) of a
// fortnight or a month into a folder the user picks.

#include "fiscal_files/form_arquivo_estadual.h"

namespace Ui {
class TFDIEF;
}

class QComboBox;

namespace vx {

class TFDIEF : public FormArquivoEstadual
{
    Q_OBJECT
public:
    explicit TFDIEF(QWidget *pai = nullptr);
    ~TFDIEF() override;

    QComboBox *CBoxMotivo;

protected:
    QString colunaPasta() const override;
    void guardaPasta(const QString &pasta) override;
    void mostraProprios() override;
    bool confereProprios() override;
    int passos(const Escolha &e) const override;
    ResultadoRegraCom<Escrito> gera(const Escolha &e, const fixo::Progresso &progresso) override;

private:
    Ui::TFDIEF *ui;
};

} // namespace vx
