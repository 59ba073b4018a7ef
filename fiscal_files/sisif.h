#pragma once
// The form that writes the state fiscal return SISIF.TXT (sisif_regras.h) of a fortnight or a
// month into a folder the user picks.

#include "fiscal_files/form_arquivo_estadual.h"
#include "fiscal_files/sisif_regras.h"

namespace Ui {
class TFSISIF;
}

namespace vx {

class TFSISIF : public FormArquivoEstadual
{
    Q_OBJECT
public:
    explicit TFSISIF(QWidget *pai = nullptr);
    ~TFSISIF() override;

protected:
    QString colunaPasta() const override;
    void guardaPasta(const QString &pasta) override;
    int passos(const Escolha &e) const override;
    ResultadoRegraCom<Escrito> gera(const Escolha &e, const fixo::Progresso &progresso) override;

private:
    Ui::TFSISIF *ui;
};

} // namespace vx
