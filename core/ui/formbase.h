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
//             regraSaida(ui.MEdCNPJ, [this] { return confereCNPJ(); });    // a check
//             acaoSaida(ui.EdCodCidade, [this] { return buscaCidade(); });  // an action
//         }
//     };
//
// and is shown with vx::ExecutaModal (core/ui/modal.h).
//
// Keyboard: Enter moves the focus to the next control as Tab does; on a button it presses
// the button (every push button of a form, whatever its default settings); on an item grid
// it moves on too (the editor of a grid cell keeps its own meaning: Enter ends the cell).  In
// a memo Enter makes a new line, except on its empty last line (an empty memo too), where it
// leaves the memo and drops that line; Ctrl+Enter and Shift+Enter make a new line anywhere
// (formbase_teclado.cpp).  Going forward, Tab and Enter never stop on the button that brings
// up the page before ("Anteri&or"): Enter from a page's last field reaches "&Próximo".  Down
// on a combo opens its list.  Tab leaves a memo instead of
// typing a tab, and leaves a read-only grid instead of walking its cells.  Esc clicks the
// abandon button (or rejects the form after fechaComEsc()); without either it does nothing.
// Tab and Enter never stop on a hidden or disabled control, nor on one its layout left
// without room.  No button is the dialog's default: Enter presses the button that has the
// focus, and no other is drawn as if it would.  The list of a combo opens with the line
// Enter will take marked (its chosen line, else its first).  How the focus is shown is the
// program's style (core/ui/estilo.h).
//
// Read-only edits (names shown beside their codes, totals) are no stops of Tab and Enter.
// A radio group is entered at its checked button, its only stop.
//
// Mouse: a click into a masked edit puts the cursor on its first blank (campos.h).  A click
// is where the user goes: when the field he leaves accepts and its action moves the focus on
// (where Enter would take him next), the focus comes back to the control he clicked, and a
// panel he clicked into takes its step.  A text that leaving the other field (or entering
// the panel) loaded into the edit he clicked is selected once the click is over, to be typed
// over, as it is when the keyboard reaches the field.
//
// Field-exit rules come in two kinds.
//   - A check (regraSaida) validates its field: it may refuse (it gives its own message and
//     returns false; the focus then goes back to the field) and may rewrite its own field
//     (padding a code, two decimals), nothing else.  It runs when the field is left and
//     again when a save, print or confirm button calls confereRegras().
//   - An action on leaving (acaoSaida) does what leaving the field sets off: it looks up
//     and fills, recomputes other fields, opens a lookup list, selects a row again, resets
//     the form.  It runs when the field is left, after the field's check accepted, and may
//     refuse as a check does; it never runs at a save, which must store what the user sees.
// Both run when the focus leaves the field for another control of the same form, however it
// leaves (Tab, Enter, a click on a field, a list, a check box, a page's tab), except when it
// goes to the abandon button or to an exempt widget (isentaSaida: an item grid, the item
// buttons).  A field left for an exempt grid or list is still left: its check and action
// run once, when the focus goes on from there to another control of the form, or before
// the work of a button or key pressed there (an exempt button, one that discards what is
// typed, drops it).  While a rule runs (its messages, the lookup lists it opens, the
// focus it moves), no other exit is seen, so a rule never runs twice for one exit and
// never sets off another; focus changes between windows (a message box taking the focus,
// the form deactivated) are not exits; nothing runs while the form is closing or hidden.
//
// A rule that refuses and names another field to fix (it puts the focus there itself)
// leaves the focus there; otherwise the focus goes back to the field left.  Tab and Enter
// pick the next control before the field's rules run: when the field's action makes a
// control on the way available (a button enabled by the record the field loaded), the
// focus goes to it instead, as if it had been available all along.
//
// Panel-entering steps: regraEntrada(painel, passo) runs passo when the focus comes into
// painel (any of its fields, by Tab, Enter, a click or the program) from a control of the
// form outside it, after the check and the action of the control left have accepted.  A
// step is an action: it never runs at a save.  A step that refuses puts the focus where
// the user must go (a field it names); when it leaves the focus in the panel, the focus
// goes back to the control it came from.
//
// Numeric edits ("IEd", "REd") are normalised when left, before the field's rule runs
// (core/ui/campos.h); a number that does not fit the field's column is refused there with
// a message (defineFaixa).  A rule that stops on an overflow (ErroEstouro, core/db/fixo.h)
// is refused with the overflow's message.
//
// A button's work sees what the screen shows, however it is pressed: a click, its
// accelerator (Alt+letter), Enter or Space on it, or a key of the form that does a button's
// work (defineTecla: F10, F5).  Before the work the field the focus is in is left as a click
// on the button leaves it (its check, then its action: the price typed has its net price),
// and when that refuses the press does nothing more.  An accelerator moves the focus to its
// button as the click does; a button that takes no focus and a key of the form complete the
// field where it stands (concluiCampo).  A rule that depends on where the focus goes asks
// destinoSaida(): the button that takes no focus, or none for a key of the form (its work
// belongs to no panel, so an empty item field that leaving its panel accepts is accepted).
//
// Register forms: the save button starts disabled and the first change of an edit,
// combo, check box, radio, spin or memo of the form enables it (changes made by the
// program count too, as the reset's own emptying does); reiniciaEdicao() disables it
// again.  defineBotaoGravar watches the widgets that exist when it is called (after
// setupUi); other signals can be wired to marcaMudanca().

#include "core/resultado_regra.h"
#include "core/schema/faixa_coluna.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPointer>

#include <functional>
#include <initializer_list>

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
    // A numeric field and the values its column holds: leaving the field (or confereRegra)
    // with a text that is not such a number refuses it with a message naming the field,
    // before its rule runs (campos.h, MotivoValorDoCampo).  IEd/REd edits are numeric and
    // hold NUMERIC(18,4) unless their column says otherwise; an amount edit named otherwise
    // is declared here (or by defineColuna).
    void defineFaixa(QLineEdit *campo, const FaixaColuna &faixa = FaixaColuna());
    // The column of the catalogue a field is stored in ("PAESTOQUE.PROD"): a text field
    // takes no more characters than the column keeps (its maximum length); a field of a
    // numeric column is numeric (as by defineFaixa) and takes no value the column cannot
    // hold.
    void defineColuna(QLineEdit *campo, const QString &tabelaColuna);
    // The tables the form stores its fields in, first the one that decides: every edit of
    // the form whose name, without its kind ("Ed", "IEd", "REd", "MEd", "NEd", "DBEd"), is a column
    // of one of them gets that column as by defineColuna, unless it has one already.  A
    // masked edit keeps the length of its mask.
    void defineTabelas(const QStringList &tabelas);
    // The numeric fields of the form (IEd, REd and the declared ones) and their columns'
    // values, for the form and its tests.
    QList<QLineEdit *> camposNumericos() const;
    FaixaColuna faixaDe(const QLineEdit *campo) const;
    // The column a field was given (defineColuna, defineTabelas); empty when none.
    QString colunaDe(const QWidget *campo) const;

    // --- Field-exit rules
    // The field's check (replaces an earlier one).
    void regraSaida(QWidget *campo, std::function<bool()> conferencia);
    // The field's action on leaving (replaces an earlier one).
    void acaoSaida(QWidget *campo, std::function<bool()> acao);
    // The button that leaves the form: exits towards it run no rule, and Esc clicks it
    // unless acionadoPorEsc is false.
    void defineBotaoAbandonar(QAbstractButton *botao, bool acionadoPorEsc = true);
    void isentaSaida(QWidget *destino);
    // The same only for the exits of the fields inside painel (an item panel's fields toward
    // the item grid; the header's still run toward it).
    void isentaSaida(QWidget *destino, QWidget *painel);
    // The step run when the focus enters painel from outside it (replaces an earlier one).
    void regraEntrada(QWidget *painel, std::function<bool()> passo);
    // The same for a panel made of these fields (a group without a container of its own).
    void regraEntrada(std::initializer_list<QWidget *> campos, std::function<bool()> passo);
    // Runs the field's check now; on refusal the focus goes to the field.  True when the
    // field has no check.
    bool confereRegra(QWidget *campo);
    // What a save, print or confirm button runs first: the checks of the fields the user
    // can see and change (visible and enabled), in the order they were defined, up to the
    // first refusal.  No action runs.
    bool confereRegras();
    // Completes the field that has the focus as leaving it would (its number adjusted and
    // kept in its column's range, its check, then its action), the focus staying there;
    // destino is what its rules see as the place the focus goes (destinoSaida), none by
    // default.  False when one of them refused.  Every press of a button and every key of
    // defineTecla runs it first by itself.
    bool concluiCampo(QWidget *destino = nullptr);
    // Where the focus goes from the field whose rule is running: the control entered on an
    // exit by Tab, Enter or a click; while concluiCampo runs, its destino (none for a key of
    // the form), though the focus stays in the field.
    QWidget *destinoSaida() const;
    // Puts the focus on the field a refused rule's outcome names (ResultadoRegra::campo): the
    // first the user can reach of the fields the form gave that name (nomeiaCampo), else the
    // control of the form of that object name, its page brought up first.  No field's rule
    // runs for the move.  True when a field got the focus (false for an outcome done, or
    // naming no field the user can reach):
    //     if (!MostraResultado(r)) {
    //         if (!Foca(r))
    //             Limpa();   // nothing to correct on the screen
    //         return;
    //     }
    bool Foca(const ResultadoRegra &r);
    // The fields an outcome's field name stands for, in the order they are tried (a rule
    // names the quantity, the form has the single quantity or the first size slot).
    void nomeiaCampo(const QString &nome, const QList<QWidget *> &campos);
    // A key of the form that does a button's work (F10 closes the order, F5 sums the items):
    // the field the focus is in is completed first (concluiCampo) and a refusal stops the
    // key.  quando, when given, says whether the key applies now (the page it belongs to);
    // when it does not, the key goes on as any other.  Without modifiers only.
    void defineTecla(int tecla, std::function<void()> trabalho, std::function<bool()> quando = {});
    // Runs a button's work with the focus it moves being no exit: a save or print that puts
    // the focus on a field to fix, or back on the first field after storing, sets off no
    // rule of the field the focus leaves.
    void semSaidas(const std::function<void()> &trabalho);
    // Esc rejects the form (when there is no abandon button answering it).
    void fechaComEsc(bool sim = true) { fechaComEsc_ = sim; }
    // The last move of the focus was a click (a panel entered by a click leaves the focus
    // in the field clicked).
    static bool focoPorClique();
    // A field that entering its panel has just filled (even with the text it held) is
    // typed over: its text is selected once the click that entered it is over, or at once
    // when the keyboard reached it.
    static void selecionaParaDigitar(QLineEdit *campo);
    // Whether a change of the focus (as QApplication::focusChanged gives it) is this form's
    // window getting the keyboard back in the field it was in when the keyboard left it (for
    // a list, a question, another program, or the window system taking it away a moment):
    // no field is left and no panel entered, and their rules do not run again.
    bool voltaAoCampo(QWidget *antigo, QWidget *novo) const;
    // What runs before a button's work, however it is pressed (a click, its accelerator,
    // Enter or Space on it): the field the focus is in is left for the
    // button as a click leaves it (check, then action; none toward the abandon button or an
    // exempt widget).  When that refuses, the press does nothing.  Called by the
    // application-wide filter of this file; true when the press may go on.
    bool antesDoBotao(QAbstractButton *botao, bool porClique);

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
    // A window restored from minimised is shown again by the window system, not entered
    // afresh: neither this form's showing nor its subclass's (fields cleared, lists read
    // again, the focus put on the first field) runs again, so what the user was typing stays,
    // and the field the keyboard left is the one it comes back to.
    bool event(QEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
    bool focusNextPrevChild(bool proximo) override;

private:
    struct Regra {
        QPointer<QWidget> campo;
        std::function<bool()> conferencia;
        std::function<bool()> acao;
    };

    void trocaFoco(QWidget *antigo, QWidget *novo);
    // Notes the field the focus leaves this form's window from (first of all, so that the
    // form's own watches of the focus can ask voltaAoCampo).
    void notaFoco(QWidget *antigo, QWidget *novo);
    Regra *regraDe(QWidget *w);
    // Whether an exit from the field de toward destino runs no rule (de: the control the
    // focus is in, none for any).
    bool isento(QWidget *destino, QWidget *de = nullptr) const;
    // Whether w is (inside) a widget some exits are exempt toward.
    bool destinoIsento(QWidget *w) const;
    Regra &regraDoCampo(QWidget *campo);
    bool executa(QWidget *campo, const std::function<bool()> &regra, bool acao);
    void entra(QWidget *antigo, QWidget *novo);
    // The first control Tab (frente) or Shift+Tab would stop on from de before reaching ate;
    // none when it is ate itself.
    QWidget *disponivelEntre(QWidget *de, QWidget *ate, bool frente) const;
    bool confereFaixa(QWidget *campo);
    bool numerico(const QLineEdit *ed) const;
    void guardaColuna(QLineEdit *campo, const QString &tabelaColuna);
    void aplicaColuna(QLineEdit *ed, const QString &tabelaColuna, bool declarada);
    void aplicaTabelas();
    bool concluiPendente(QWidget *destino);
    bool concluiRegra(QWidget *foco);
    void ajustaNumerico(QWidget *w);
    void ligaMudancas(QWidget *w);
    bool mudancaIgnorada(QWidget *w) const;

    struct Entrada {
        QList<QPointer<QWidget>> campos;
        std::function<bool()> passo;
        bool contem(const QWidget *w) const;
    };

    struct Tecla {
        int tecla;
        std::function<void()> trabalho;
        std::function<bool()> quando;
    };

    QList<Regra> regras_;
    QList<Entrada> entradas_;
    QList<Tecla> teclas_;
    // While concluiCampo runs: the destination its rules see.
    bool concluindo_ = false;
    QPointer<QWidget> destinoConclusao_;
    struct Isencao {
        QPointer<QWidget> destino;
        QPointer<QWidget> painel;   // null: from anywhere
        bool soDoPainel = false;
    };
    QList<Isencao> isentos_;
    QList<QPointer<QWidget>> ignorados_;
    QList<QPointer<QLineEdit>> numericos_;
    QList<QPair<QPointer<QLineEdit>, FaixaColuna>> faixas_;
    QStringList tabelas_;
    QList<QPair<QPointer<QWidget>, QString>> colunas_;
    QHash<QString, QList<QPointer<QWidget>>> nomesCampos_;
    // A field left for an exempt widget that is no button (an item grid): its check and
    // action run when the focus next reaches another control of the form, or before the
    // work of a button or key, as they would have when it was left.
    QPointer<QWidget> pendente_;
    QPointer<QAbstractButton> botaoAbandonar_;
    QPointer<QAbstractButton> botaoEsc_;
    QPointer<QAbstractButton> botaoGravar_;
    // The control an exit was refused toward (the focus went back): a press of that button
    // that moved the focus does nothing more.
    QPointer<QWidget> recusaPara_;
    // The field the focus was in when it left the window last (none since it was shown).
    QPointer<QWidget> focoAoSair_;
    int emRegra_ = 0;
    bool fechando_ = false;
    bool fechaComEsc_ = false;
    bool alterado_ = false;
};

// Test seam: told of every exit rule that runs, of either kind, so that a test can see
// that a save, print or confirm button runs no action and that its checks leave the other
// fields alone.
class ObservadorRegras {
public:
    enum class Tipo { Conferencia, Acao };
    virtual ~ObservadorRegras() = default;
    virtual void antes(FormBase &form, QWidget *campo, Tipo tipo) = 0;
    virtual void depois(FormBase &form, QWidget *campo, Tipo tipo, bool aceito) = 0;
};
ObservadorRegras *InstalaObservadorRegras(ObservadorRegras *observador);

} // namespace vx
