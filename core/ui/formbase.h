#pragma once
// The base of every form of the system: a QDialog with the keyboard and field behaviour
// the users expect.  A form built in Designer derives from it:
//
//     class TFCLPJInc : public vx::FormBase {
//         Ui::TFCLPJInc ui;
//     public:
//         TFCLPJInc(QWidget *pai) : FormBase(pai) {
//             ui.setupUi(this);
//             configuraCampos();                  // IEd/REd behaviour by name
//             defineBotaoGravar(ui.BtnGravar);    // disabled until the first change
//             defineBotaoAbandonar(ui.BtnAbandonar);
//             regraSaida(ui.MEdCNPJ, [this] { return confereCNPJ(); });
//         }
//     };
//
// and is shown with vx::ExecutaModal (core/ui/modal.h).
//
// Keyboard: Enter moves the focus to the next control as Tab does; on a button it presses
// the button; in multi-line edits and item views it keeps its own meaning (the form gets
// nothing).  Esc clicks the abandon button (or rejects the form after fechaComEsc());
// without either it does nothing.
//
// Field-exit rules: regraSaida(campo, regra) runs regra when the focus leaves campo for
// another control of the same form, except when it goes to the abandon button or to an
// exempt widget (isentaSaida: an item grid, the item buttons).  A rule gives its own
// message and returns false to refuse the value: the focus then goes back to the field.
// While a rule runs (its messages, the lookup lists it opens, the focus it moves), no
// other exit is seen, so a rule never runs twice for one exit and never sets off
// another; focus changes between windows (a message box taking the focus, the form
// deactivated) are not exits; nothing runs while the form is closing or hidden.
//
// Numeric edits ("IEd", "REd") are normalised when left, before the field's rule runs
// (core/ui/campos.h); a number that does not fit the field's column is refused there with
// a message (defineFaixa).  A rule that stops on an overflow (ErroEstouro, core/db/fixo.h)
// is refused with the overflow's message.
//
// Register forms: the save button starts disabled and the first change of an edit,
// combo, check box, radio, spin or memo of the form enables it (changes made by the
// program count too, as the reset's own emptying does); reiniciaEdicao() disables it
// again.  defineBotaoGravar watches the widgets that exist when it is called (after
// setupUi); other signals can be wired to marcaMudanca().

#include "core/ui/faixa_coluna.h"

#include <QDialog>
#include <QList>
#include <QPointer>

#include <functional>

class QAbstractButton;
class QLineEdit;

namespace vx {

class FormBase : public QDialog {
    Q_OBJECT
public:
    explicit FormBase(QWidget *pai = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~FormBase() override;

    // Gives every IEd/REd edit of the form its numeric behaviour (once per edit; also
    // runs by itself whenever the form is shown, for edits not configured before).
    void configuraCampos();
    // Lets a numeric edit take a leading minus (refused by default).
    void permiteNegativo(QLineEdit *campo, bool sim = true);
    // The column a numeric field is stored in: leaving the field (or confereRegra) with a
    // number beyond the column's values refuses it with a message naming the field, before
    // its rule runs.  IEd/REd edits hold NUMERIC(18,x) unless told otherwise; an amount edit
    // named otherwise is declared here.
    void defineFaixa(QLineEdit *campo, FaixaColuna faixa = FaixaColuna::Numeric18);

    // --- Field-exit rules
    void regraSaida(QWidget *campo, std::function<bool()> regra);  // replaces an earlier one
    // The button that leaves the form: exits towards it run no rule, and Esc clicks it
    // unless acionadoPorEsc is false.
    void defineBotaoAbandonar(QAbstractButton *botao, bool acionadoPorEsc = true);
    void isentaSaida(QWidget *destino);
    // Runs the field's rule now (the save button re-checking a field); on refusal the
    // focus goes to the field.  True when the field has no rule.
    bool confereRegra(QWidget *campo);
    // Runs the rules of the enabled fields in the order they were defined, up to the
    // first refusal.
    bool confereRegras();
    // Esc rejects the form (when there is no abandon button answering it).
    void fechaComEsc(bool sim = true) { fechaComEsc_ = sim; }

    // --- Register forms
    void defineBotaoGravar(QAbstractButton *botao);
    // Changes of this widget (or of the fields inside it) do not enable the save button.
    void ignoraMudanca(QWidget *campo);
    // The form is shown afresh: the save button disabled until the next change.
    void reiniciaEdicao();
    bool alterado() const { return alterado_; }

    // Empties every single-line edit below raiz (the whole form by default), masked
    // edits keeping their mask; IEd edits get "0" and REd edits "0,00".
    void limpaEdicoes(QWidget *raiz = nullptr);

public slots:
    // A change that enables the save button (for widgets the form wires itself).
    void marcaMudanca();
    void done(int resultado) override;

protected:
    void keyPressEvent(QKeyEvent *evento) override;
    void showEvent(QShowEvent *evento) override;

private:
    struct Regra {
        QPointer<QWidget> campo;
        std::function<bool()> regra;
    };

    void trocaFoco(QWidget *antigo, QWidget *novo);
    Regra *regraDe(QWidget *w);
    bool isento(QWidget *destino) const;
    bool executa(Regra &r);
    bool confereFaixa(QWidget *campo);
    void ajustaNumerico(QWidget *w);
    void ligaMudancas(QWidget *w);
    bool mudancaIgnorada(QWidget *w) const;

    QList<Regra> regras_;
    QList<QPointer<QWidget>> isentos_;
    QList<QPointer<QWidget>> ignorados_;
    QList<QPointer<QLineEdit>> numericos_;
    QList<QPair<QPointer<QLineEdit>, FaixaColuna>> faixas_;
    QPointer<QAbstractButton> botaoAbandonar_;
    QPointer<QAbstractButton> botaoEsc_;
    QPointer<QAbstractButton> botaoGravar_;
    int emRegra_ = 0;
    bool fechando_ = false;
    bool fechaComEsc_ = false;
    bool alterado_ = false;
};

} // namespace vx
