#pragma once
// Small helpers shared by the catalogue's forms: upper-case edits, reopening a dataset with
// a new select, the choice of a radio group, the Delete key of a grid, the product code and
// colour or type name fields, the size names of the two series and the rule that keeps a
// series' names consecutive.

#include "core/db/fixo.h"
#include "core/ui/filho.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <stdexcept>
#include <string>

class QGroupBox;
class QLineEdit;

namespace vx {
class FormLoc;
}

namespace vx::db {
class DataSet;
}

namespace vx::catalogo {

// The widget of the form's Designer file named nome (core/ui/filho.h; forma: "colour
// register").
using vx::Filho;

// The widget w is the container or lies inside it.
inline bool Dentro(const QWidget *recipiente, const QWidget *w)
{
    return recipiente && w && (recipiente == w || recipiente->isAncestorOf(w));
}

// Keeps a form's "rule running" counter raised for its lifetime, also when the rule throws.
struct Marca {
    int &n;
    explicit Marca(int &c) : n(c) { ++n; }
    ~Marca() { --n; }
    Marca(const Marca &) = delete;
    Marca &operator=(const Marca &) = delete;
};

// Letters typed (or pasted) into the edit become upper case, as the names are stored.
void CaixaAlta(QLineEdit *ed);

// Closes the dataset, gives it the select and opens it.
void AbreConsulta(db::DataSet *ds, const QStringList &sql);

// The radio buttons of a group, in the order they stand in it.
int Opcao(const QGroupBox *grupo);            // -1: none checked
void DefineOpcao(QGroupBox *grupo, int indice);  // -1 unchecks every button

// Runs acao when Delete is pressed in the widget (a grid).
void AoApagar(QWidget *w, std::function<void()> acao);
// Runs acao when the widget takes the focus.
void AoEntrar(QWidget *w, std::function<void()> acao);
// Runs acao on a double click in the widget's viewport (a grid).
void AoDuploClique(QWidget *w, std::function<void()> acao);

// A product code field's rule: abre opens ds on the rows of the code typed (trimmed); when
// nothing was typed or nothing was found, the lookup list (made by lista when it is first
// needed) is shown instead.  True when ds is left on a row found or chosen.
bool AchaProduto(const QLineEdit *codigo, db::DataSet *ds, const std::function<void(const QString &)> &abre,
                 const std::function<FormLoc *()> &lista);
// The same for a finished product: FModulePA->IBDSPAEstoque on the stock rows of the code
// typed, or the finished-product list (FPAProdLoc, made as a child of form when needed).
bool AchaProdutoPA(const QLineEdit *codigo, QWidget *form);

// The product of ds's current row into its code and name edits; with one variant only, its
// colour and type come with it, with several the user picks them (both edits emptied).
void MostraProdutoPA(db::DataSet *ds, QLineEdit *codProd, QLineEdit *prod, QLineEdit *codCor, QLineEdit *codTipo);

// The row after the current one is another colour or type of the same product: the user
// picks the variant himself.
bool HaOutraVariante(db::DataSet *ds);

// The name of the code in codigo, as le reads it, goes into nome.  Nothing typed empties
// nome; a code that names nothing empties it too and takes the focus.
void MostraNome(QLineEdit *codigo, QLineEdit *nome, const std::function<bool(const QString &, QString &)> &le);

// The size slots: 15, each named by series 1 (TAMANHO.ITAMn) and series 2 (ATAMn).
constexpr int SLOTS = 15;
struct NomesTamanho {
    QStringList serie1;  // 15 names
    QStringList serie2;  // 15 names
    // A slot that either series names is in use.
    bool usado(int slot) const;  // 0-based
    int usados() const;
};
// Reads TAMANHO ("select * from Tamanho where Flag <> 3") into FModulePA->IBDSTamanho;
// empty names when it has no row.
NomesTamanho LeNomesDosTamanhos();

// A series' names are consecutive from slot 1: once a field is empty (blanks count as
// empty), every later field of the series is cleared.
void LimpaAposVazio(const QList<QLineEdit *> &serie);

// The slot panels: a step per visible slot (one when none) and a margin of 4 before and 2
// after the last slot, at least 108.  The step is 36 pixels, or the width of a slot's
// edit and 2 when that is wider (a quantity of four digits in the form's font).
constexpr int LARGURA_SLOT = 36;
int PassoSlot(const QWidget *edicao);
int LarguraPainelSlots(int visiveis, int passo = LARGURA_SLOT);

// A number as a plain decimal with "," ("5", "2,5").
QString TextoDecimal(Fixo v);

} // namespace vx::catalogo
