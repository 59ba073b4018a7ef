#pragma once
// The report layout designer: the user types the identification code printed in a
// report's footer, the designer makes that report live from the report registry, walks
// its bands and elements with two buttons, and the property editor on the right changes
// the selected item (font, styles, size, alignment, position, size, enabled state, label
// caption) and the report's font and margins on the live report at once.  The result is
// saved as a named stored layout of the report, replacing the one of that name, or
// deleted; a code with a layout suffix ("-M7") loads that layout first.
//
// The walk is one cycle: the bands in design order, each followed by its elements by top
// and then left; forward and backward step to the next and previous item.  The page
// footer is never listed: every report prints the same one.
//
// Limits: margins, positions and sizes are kept to what fits the page (desenho.h), both
// in the editor and when a layout is applied.

#include "core/ui/formbase.h"
#include "reporting/base/TFRPadraoRel.h"

#include <QList>
#include <QPointer>

namespace Ui {
class TFRPadraoNewLayout;
}

namespace vx::rel {

class VisaoLayout;

class TFRPadraoNewLayout : public FormBase
{
    Q_OBJECT
public:
    explicit TFRPadraoNewLayout(QWidget *pai = nullptr);
    ~TFRPadraoNewLayout() override;

    // The live report, or nullptr when none is shown.
    TFRPadraoRel *FormRelatorio() const { return formRelatorio_; }
    VisaoLayout *visao() const { return visao_; }
    // The items of the walk, in cycle order, and the selected one.
    QList<QObject *> itensPasseio() const;
    QObject *selecionado() const;
    // The editor applies its changes to the live report (false while it is being filled).
    bool editorAtivo() const { return EditorAtivo; }

public slots:
    void FormShow();
    void EdRelatorioChange();
    void BtnBuscarClick();
    void BtnNextClick() { MoveSelecao(true); }
    void BtnPriorClick() { MoveSelecao(false); }
    void EdNewNameChange();
    void SBtnSalvarClick();
    void SBtnExcluirClick();

    void IniciaSelecao();
    void MoveSelecao(bool Proximo);

    // The property editor.
    void CarregaRelatorio();
    void AplicaRelatorio();
    void CarregaObjeto();
    // Posicao: 0 none; 1 left, 2 horizontal centre, 3 right, 4 top, 5 vertical centre,
    // 6 bottom of the band.
    void AplicaObjeto(int Posicao = 0);

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void ligaEditor();
    void liberaRelatorio();
    void montaPasseio();
    void limpaEditor();
    bool carregaLayoutSalvo(int codigo);

    Ui::TFRPadraoNewLayout *ui;
    VisaoLayout *visao_;
    QPointer<TFRPadraoRel> formRelatorio_;
    QPointer<Banda> rodape_;
    QList<QPointer<QObject>> passeio_;
    int posSelecao_ = -1;
    bool EditorAtivo = false;
};

} // namespace vx::rel
