#pragma once
// TFPADFPrint ("Doc. Fiscal Emitido"): one issued document shown read-only and, by the mode
// the menu item gives, listed again (0: the text print, or the DANFE when NF-e is in use),
// its NF-e cancelled (1) or its NF-e sent again by e-mail (2).  Every action, refusal or
// failure brings the form back to waiting for a number, with the highest number in use
// proposed.

#include "core/ui/formbase.h"
#include "fiscal_issued/nfe_troca.h"

#include <functional>
#include <memory>

class QFrame;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace Ui {
class TFPADFPrint;
}

namespace vx {

class GradeConjunto;

class TFPADFPrint : public FormBase {
    Q_OBJECT
public:
    explicit TFPADFPrint(QWidget *pai = nullptr);
    ~TFPADFPrint() override;

    enum Modo { Listar = 0, CancelarNFe = 1, ReenviarEmail = 2 };
    int Modo = Listar;

    Ui::TFPADFPrint *ui;
    QFrame *PnlDocFiscal;
    QLineEdit *EdCodigo;
    QPushButton *BtnListar, *BtnCanc, *Btn_eMail, *BtnAband;
    QTabWidget *PageControl1;

    // The exchange with the transmitter (made on first use when NF-e is not in use; tests
    // reach its seams).
    nfe::TQUELTANFe &troca();
    bool usaNFe() const { return usaNFe_; }

    // The input box: titulo, prompt, and the text it starts with (changed to the answer);
    // false when the user cancelled it.  Default: a QInputDialog through the modal seam.
    std::function<bool(const QString &titulo, const QString &rotulo, QString &texto)> pedeTexto;

    void FormCreate();
    void FormShow();
    bool PnlDocFiscalExit();
    void BtnListarClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    QString numero() const;
    bool confereAIDF(const QString &numero);
    void mostraDocumento();
    void lista(const QString &numero);
    void cancela(const QString &numero);
    void reenvia(const QString &numero);

    std::unique_ptr<nfe::TQUELTANFe> nfe_;
    bool usaNFe_ = false;
    int dec_ = 2;
    GradeConjunto *gradeItens_ = nullptr;
    GradeConjunto *gradeRec_ = nullptr;
};

} // namespace vx
