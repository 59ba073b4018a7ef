#pragma once
// The item panel that the raw-material order form (TFMPPedInc) and the partial confirmation
// form (TFMPConfP) both carry: the product, colour and type fields, the quantity or the
// grid's size slots, the unit price, and the grid's labels.  The two forms keep their own
// rules; these set the panel up the same way on either (each form's generated Ui has the
// same widget names, hence the templates).

#include "core/db/fixo.h"
#include "core/ui/formbase.h"
#include "purchasing/pedido_mp_comum.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <initializer_list>

namespace vx {

// The base of the two forms: the size slots, and the form set up (FormShow) when it is first
// shown.
class FormItensMP : public FormBase {
public:
    virtual void FormShow() = 0;
    QLineEdit *slot(int i) const;   // 0-based

protected:
    using FormBase::FormBase;
    void showEvent(QShowEvent *e) override;

private:
    bool mostrado_ = false;
};

} // namespace vx

namespace vx::pedidomp {

// The item fields' exit rules: product, colour, type, quantity and unit price, and every
// size slot; a change to a slot or to one of reabilitam enables the "add" button again.
template <class Form>
void LigaCamposDoItem(Form *f, std::initializer_list<QLineEdit *> reabilitam)
{
    auto *ui = f->ui;
    f->regraSaida(ui->EdCodProd, [f] { return f->EdCodProdExit(); });
    f->regraSaida(ui->EdCodCor, [f] { return f->EdCodCorExit(); });
    f->regraSaida(ui->EdCodTipo, [f] { return f->EdCodTipoExit(); });
    f->regraSaida(ui->IEdQt, [f, ui] { return f->REdVrUnitExit(ui->IEdQt); });
    f->regraSaida(ui->REdVrUnit, [f, ui] { return f->REdVrUnitExit(ui->REdVrUnit); });
    const auto habilita = [ui] { ui->BtnAcresc->setEnabled(true); };
    for (int i = 0; i < QtSlots; ++i) {
        QLineEdit *e = f->slot(i);
        f->regraSaida(e, [f, e] { return f->EdQtExit(e); });
        QObject::connect(e, &QLineEdit::textChanged, f, habilita);
    }
    for (QLineEdit *e : reabilitam)
        QObject::connect(e, &QLineEdit::textChanged, f, habilita);
}

// Whether a focus change reaches the form's own steps: the focus came into a field of the
// form (not to its abandon, list or new button).
template <class Form>
bool FocoParaOItem(const Form *f, QWidget *novo)
{
    if (!f->isVisible() || !novo || novo->window() != f || QApplication::focusWidget() != novo)
        return false;
    const auto *ui = f->ui;
    return novo != ui->BtnAbandonar && novo != ui->BtnListar && novo != ui->BtnNovo;
}

// The item panel for the form's kind: the quantity without the grid, the named size slots
// and their titles with it; gives the size names read.
template <class Form>
NomesTamanho MostraPainelDoItem(Form *f, bool comGrade)
{
    NomesTamanho nomes = LeTamanhos();
    auto *ui = f->ui;
    ui->LblQtTotal->setText(comGrade ? QStringLiteral("Qt. Total da Grade") : QStringLiteral("Valor Total Bruto"));
    ui->LblTLiqGr->setText(comGrade ? QStringLiteral("Total Líquido da Grade") : QStringLiteral("Valor Total Líquido"));
    ui->PnlGrade->setVisible(comGrade);
    ui->LblQt->setVisible(!comGrade);
    ui->IEdQt->setVisible(!comGrade);
    for (int i = 0; i < QtSlots; ++i) {
        f->slot(i)->setVisible(comGrade && nomes.usado(i));
        f->template findChild<QLabel *>(QStringLiteral("LblITam%1").arg(i + 1))->setText(nomes.serie1.value(i));
        f->template findChild<QLabel *>(QStringLiteral("LblATam%1").arg(i + 1))->setText(nomes.serie2.value(i));
    }
    return nomes;
}

} // namespace vx::pedidomp
