#pragma once
// Product copy ("Cópia - Produto Acabado"): the origin product, colour and type; the
// destination code and description with lists of colours and types; what to copy (the
// stock row, the composition, or both).  The copy itself is copia_regras.h.
//
// The opener sets ComGrade (grid mode) before showing the form: only products of that grid
// kind are copied.

#include "core/ui/formbase.h"

#include <functional>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace Ui {
class TFPAEstCopia;
}

namespace vx {

class TFPAEstCopia : public FormBase {
    Q_OBJECT
public:
    explicit TFPAEstCopia(QWidget *pai = nullptr);
    ~TFPAEstCopia() override;

    bool ComGrade = false;

    // Handlers.
    void FormShow();
    bool EdCodProdExit();
    bool EdCodCorExit();
    bool EdCodTipoExit();
    void GrpBoxDestEnter();
    void EdProdDestEnter();
    bool EdCodCorDestExit();
    bool EdCodTipoDestExit();
    void BtnCorAcrescClick();
    void BtnCorElimClick();
    void BtnTipoAcrescClick();
    void BtnTipoElimClick();
    void BtnCopiarClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void preencheNomes();
    bool confereOrigem();
    void acrescenta(QLineEdit *codigo, QLineEdit *nome, QListWidget *lista, QPushButton *elimina,
                    const QString &vazio, const QString &repetido);
    void elimina(QListWidget *lista, QPushButton *elimina, QLineEdit *codigo);
    void entradaFoco(QWidget *antigo, QWidget *novo);
    // A check (acao false) or an action on leaving.
    void regra(QWidget *campo, std::function<bool()> f, bool acao);

    Ui::TFPAEstCopia *ui;
    int emRegra_ = 0;
};

} // namespace vx
