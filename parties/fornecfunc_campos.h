#pragma once
// Field behaviour shared by the supplier and employee forms: letter case forced as the user
// types, yes/no texts, masked texts as stored, and the city rule.

#include <QObject>
#include <QPointer>
#include <QString>

class QEvent;
class QLineEdit;
class QPushButton;

namespace vx {
class FormBase;
}

namespace vx::fornecfunc {

// Typed or pasted text becomes upper (lower) case, the cursor staying where it was.
void Maiusculas(QLineEdit *campo);
void Minusculas(QLineEdit *campo);

// "Sim" or "Não".
QString SimNao(bool sim);
// True for a stored "Sim" (blanks around ignored).
bool EhSim(const QString &texto);

// The text of a masked edit as it is stored: with its punctuation, or empty when the edit
// holds only its mask (or the form has no such edit).
QString TextoMascara(const QLineEdit *campo);

// A focus-in event of the user's own doing: not the window coming back to the front nor a
// popup closing over the field.
bool EntradaDoUsuario(const QEvent *evento);

// In the alteration forms "Excluir" follows "Gravar": any change enables both.  Called from
// the event filter the form installed on gravar; does nothing without excluir.
void ExcluirSegueGravar(const QObject *objeto, const QEvent *evento, QPushButton *gravar,
                        QPushButton *excluir);

// The city rule of a city field and its read-only state field: city and state always form
// a pair of the municipalities table MUNIC (FModuleSif->IBDSMunic).
//
//  - Nothing can be typed into the city: a character key is swallowed and runs the search;
//    Backspace or space first empty the city and the state.  Editing keys (Delete, the
//    arrows) and the form's keys (Enter, Tab, Esc) keep their meaning.
//  - The search looks the pair up; found, city and state are written from the row; not
//    found, the city list FCidadeLoc is shown: a choice fills the pair, anything else
//    leaves the focus on the city.  A list opened by a character key searches with that
//    character first (the first letter of the name typed), one opened by Backspace or
//    space with an empty text.
//  - Leaving the city (the form's exit rule, so not towards the abandon button): a city
//    runs the same search, refused when the list is abandoned; an empty city empties the
//    state.
class RegraCidade : public QObject {
    Q_OBJECT
public:
    // Installs itself on the city edit and as the form's exit rule of that edit.
    RegraCidade(FormBase *form, QLineEdit *cidade, QLineEdit *uf);

    // The exit rule (EdCidadeExit).
    bool saida();
    // The pair looked up, the list as fallback; true when city and state hold a pair.
    // inicioBusca: the text the list's search begins with (none: the one it kept).
    bool busca(const QString *inicioBusca = nullptr);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    QPointer<FormBase> form_;
    QPointer<QLineEdit> cidade_;
    QPointer<QLineEdit> uf_;
};

} // namespace vx::fornecfunc
