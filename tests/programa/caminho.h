#pragma once
// A form's main path walked as a user walks it, in the whole program: the form is opened by
// its menu item (the program's own menus, forms and lookup lists), the user goes through
// it by keyboard only (Enter from field to field, or Tab) or by mouse only (a click into
// each field he types in, a click on each button), and what the form stored is read back.
//
// A path is a table: the fields in the order the user meets them, what he types, what
// must have loaded once a field is left, the dialogs that open on the way, the questions
// and their answers, and the rows read back at the end.
//
//   - By keyboard every step's control must already have the focus when the user gets
//     there (the form's tab order and its rules put it there); text is typed key by key and
//     the field left with Enter (or Tab); a button is pressed with Enter (or Space).  So
//     the path lists every control the focus passes on its way.
//   - By mouse the user clicks only into the controls he uses: steps with nothing to type
//     on fields are skipped, a plain edit holding text is selected by dragging across it, a
//     combo is opened and its line clicked, a page of a page control by its tab.
//   - What a step checks (`confere`) is read after the field has been left: by keyboard
//     after its Enter or Tab, by mouse once the next click has taken the focus.
//
// The form closes at the end with Esc (keyboard) or a click on its abandon button (mouse)
// unless a step closed it.

#include "core/mensagens.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace vx::teste::caminho {

// AposDigitar: the keyboard path of Enter, except that a button the user reaches straight
// after typing in a field (only fields he passes without typing between them) is pressed from
// that field, which is never left first: by the button's accelerator (Alt+letter), or by a
// click when it has none.  The press must complete the field as leaving it would, so the rows
// read back are those of the other ways.
// CliqueFora: as AposDigitar, but before the press the user clicks elsewhere on the form, on
// one widget of each kind it has (a grid or list, a page's tab, a check box, a radio button,
// a drop-down list, a read-only field), changing nothing there (the tab shown, the box
// pressed and let go beside it, an empty spot of the grid, the list closed again): the field
// is left for each of them in turn (a form with none of them is pressed as by AposDigitar).
// Rows read back as the others.
enum class Modo { Enter, Tab, Mouse, AposDigitar, CliqueFora };

enum ModosPasso : unsigned {
    SoEnter = 1u,
    SoTab = 2u,
    Teclado = 3u,
    SoMouse = 4u,
    Todos = 7u,
};

struct Passo {
    // Object name of the control; "@Classe" announces a dialog of that class that opens
    // during the next steps, walked with `dialogo`.
    QString campo;
    // What is typed.  Keys in braces: {Enter} {Tab} {Esc} {Espaco} {Baixo} {Cima} {F5} {F10}
    // {Del}, and any of them with Ctrl held ({Ctrl+Tab}: a page control's next page);
    // {Alt+C} presses the button whose underlined letter is C; {x} ticks/unticks a check box
    // or picks a radio (Space, or a click); {Aba:N} shows page N of a page control (a click
    // on its tab); {Fica} at the end: the field is not left by keyboard (the next step's key
    // does it).  On a list, plain text is typed (the line it begins chosen) by keyboard and
    // that line clicked by mouse.  On a button, "{Tab}" alone: the keyboard passes it with
    // Tab instead of pressing it.
    QString texto;
    // "Campo=texto;Campo2=texto" once the field is left.  "Campo~texto": the text begins so.
    QString confere;
    unsigned modos = Todos;
    std::vector<Passo> dialogo;
};

// A field: go there, type, leave.
Passo P(const QString &campo, const QString &texto = QString(), const QString &confere = QString(),
        unsigned modos = Todos);
// Only by keyboard / only by mouse.
Passo T(const QString &campo, const QString &texto = QString(), const QString &confere = QString());
Passo M(const QString &campo, const QString &texto = QString(), const QString &confere = QString());
// A dialog of class `classe` opens during the steps that follow; its own steps.
Passo D(const QString &classe, std::vector<Passo> passos, unsigned modos = Todos);

struct Caminho {
    QString nome;          // test name: letters, digits and "_"
    QString item;          // menu item that opens the form
    QString classe;        // class of the form it opens
    QStringList preparo;   // SQL run before the form opens (besides the common rows)
    std::vector<Passo> passos;
    QList<BotaoMsg> respostas;   // answers to the questions, in order
    QStringList mensagens;       // every message shown, in order
    QString consulta;            // select read back once the form closed
    QStringList gravado;         // its rows, columns joined by "|" (null: "<null>")
    QString consulta2 = QString();
    QStringList gravado2 = QStringList();
    // Where the focus stands once the last button saved and the form stays open, ready for
    // the next entry (not checked when empty).
    QString focoAposGravar = QString();
};

// The rows every path can count on: a client of each kind, a salesperson, suppliers, a
// bank, colours, types, a grid, products in stock, a CFOP in use, a payment form, a
// document type, a city.  What they are is in caminho.cpp.
QStringList DadosComuns();

// The paths with a button pressed straight after typing (see Modo::AposDigitar), and the
// modes that press it so.
std::vector<const Caminho *> ComBotaoAposDigitar(const std::vector<Caminho> &tabela);
inline std::vector<Modo> ModosAposDigitar() { return {Modo::AposDigitar, Modo::CliqueFora}; }

// Opens the form by its menu item and walks the path in the given mode; failures are
// reported to GoogleTest.
void Percorre(const Caminho &c, Modo modo);

} // namespace vx::teste::caminho
