#pragma once
// Product labels ("Etiquetas de produtos"): a number of equal labels of one finished
// product, colour and type on sheets of labels, from the listing layout "PAEtiq" +
// CONTROLE.PAEtiqMod and the sheet settings PAEtiqQtCol, PAEtiqQtLin, PAEtiqX2Col and
// PAEtiqY2Lin.  The first character of PAEtiqMod picks the label model: "0" in Courier New
// 8, "1" in Arial (14 for the company's items, 10 for the others); another prints nothing.

#include "core/ui/formbase.h"
#include "reporting/etiquetas/listagem.h"

#include <functional>
#include <memory>

class QPrinter;

namespace Ui {
class TFRelPAEtiq;
}

namespace vx {

// Where the labels are drawn: the printer's canvas, with the document and the font.
class TelaEtiquetaProduto : public TelaEtiquetas {
public:
    virtual void inicia(const QString &titulo) = 0;
    virtual void defineFonte(const QString &familia, int pontos) = 0;
    virtual void termina() = 0;
    // After inicia: why the document could not begin (no printer, the printer refused the
    // job); empty when it began.
    virtual QString motivoFalha() const { return QString(); }
};

class TFRelPAEtiq : public FormBase {
    Q_OBJECT
public:
    explicit TFRelPAEtiq(QWidget *pai = nullptr);
    ~TFRelPAEtiq() override;

    // The canvas of a run; by default the printer chosen in the print dialog.  Tests
    // replace it.
    std::function<std::unique_ptr<TelaEtiquetaProduto>(QPrinter &)> criaTela;

    // Handlers.
    void FormShow();
    bool EdCodProdExit();
    bool EdCodCorExit();
    bool EdCodTipoExit();
    void BtnListarClick();
    void ImprimeModelo0(FolhaEtiquetas &folha, TelaEtiquetaProduto &tela);
    void ImprimeModelo1(FolhaEtiquetas &folha, TelaEtiquetaProduto &tela);
    // The document began; otherwise the user is told why and false.
    bool iniciaDocumento(TelaEtiquetaProduto &tela);

protected:
    void showEvent(QShowEvent *e) override;

private:
    bool resolveItens();
    void imprime(FolhaEtiquetas &folha, TelaEtiquetaProduto &tela, const std::function<void(const ItemListagem &)> &fonte);

    Ui::TFRelPAEtiq *ui;
    std::unique_ptr<QPrinter> impressora_;
};

} // namespace vx
