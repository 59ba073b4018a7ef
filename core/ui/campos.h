#pragma once
// Kinds of edit told by the object-name prefix, and what the numeric ones do.
//
//  - "IEd..." a quantity: left empty it becomes "0".
//  - "REd..." an amount: left empty it becomes "0,00"; a number is rewritten with two
//    decimals ("1234,5" -> "1234,50"), "," as decimal separator, no thousands separator.
//  - In both, a typed "," or "." is the decimal separator ","; a number typed with its
//    thousands grouped ("9.999.999,99", "9.999.999") is taken as written and, when the field
//    is left, kept without the grouping ("9999999,99").  What else is typed stays in
//    the field as typed; leaving the field refuses, naming it, a text that is not a number
//    its column holds: a letter, an exponent ("1e15"), a minus where the form takes none,
//    too many integer digits (MotivoValorDoCampo, run by FormBase).  ValorDigitado is the
//    one reading of a typed number.
//  - "MEd..." a masked edit (QLineEdit with an input mask); holding only the mask's
//    literal characters and blanks, it counts as empty.
//  - Any edit with an input mask keeps its cursor where typing can start (guiaCursorMascara).
//  - All three, the size quantities of a grid of sizes and the fields that show a client's,
//    salesperson's or product's name, are never narrower than the longest value of their
//    kind (textoMaisLargo).
//
// FormBase applies these to its edits (FormBase::configuraCampos); the functions are
// public for forms that build edits at run time.

#include "core/db/fixo.h"
#include "core/schema/faixa_coluna.h"

#include <QString>
#include <QValidator>

#include <optional>

class QLineEdit;
class QWidget;

namespace vx {

enum class TipoCampo { Comum, Quantidade, Valor, Mascara };

// By the object name: "IEd" Quantidade, "REd" Valor, "MEd" Mascara (each only for a
// QLineEdit), anything else Comum.
TipoCampo TipoDoCampo(const QWidget *campo);

class ValidadorNumerico : public QValidator {
    Q_OBJECT
public:
    explicit ValidadorNumerico(QObject *pai = nullptr, bool negativo = false);
    void permiteNegativo(bool sim) { negativo_ = sim; }
    bool negativoPermitido() const { return negativo_; }
    // Turns "." into ","; refuses nothing (a number is Acceptable, anything else
    // Intermediate), so what the user typed is what the field's check sees.
    State validate(QString &texto, int &pos) const override;

private:
    bool negativo_;
};

// The number in texto ("," or "." as separator, blanks around allowed) with two decimals,
// halves away from zero: "1234,5" -> "1234,50", "-,5" -> "-0,50", "007" -> "7,00".
// A text that is not such a number comes back unchanged, with *ok false.
QString FormataDuasCasas(const QString &texto, bool *ok = nullptr);

// A number typed with its thousands grouped ("1.234,56", "9.999.999") rewritten without them
// ("1234,56", "9999999"); any other text is left as it is.
void DesagrupaNumero(QLineEdit *campo);

// What leaving a numeric edit does: the grouping of thousands dropped (DesagrupaNumero);
// IEd empty -> "0" (unless its form refuses it empty, see
// recusaVazio); REd empty -> "0,00", REd number -> two decimals.  Other edits are left alone.
void AjustaCampoNumerico(QLineEdit *campo);

// The widest text an IEd, REd or MEd edit must show whole: an amount "9.999.999,99", a
// quantity "9.999.999" (a stock quantity, "IEdEst...", with three decimals), a masked edit
// its whole mask, the quantity of a size in a grid of sizes ("EdQt1".."EdQt15") four
// digits; a name edit (caracteresDoNome) a long name of its characters (nomeComprido);
// fewer characters when the edit takes fewer.  Empty for other edits.
QString TextoMaisLargo(const QLineEdit *campo);

// The longest names the database keeps: a client's, a salesperson's, a product's.
constexpr int CaracteresNomeCliente = 50;
constexpr int CaracteresNomeVendedor = 40;
constexpr int CaracteresNomeProduto = 40;
// How many characters of a name the edit must show whole: its "vx_caracteres" property
// when the form gives one (a register's own name field), else by its name the client's
// ("EdCliente"), salesperson's ("EdVend") or product's ("EdProd", "EdProdPA", "EdProdMP",
// "EdProdDest") name shown beside its code, with "DBEd" and "FEd" for "Ed"; 0 for any
// other edit.
int CaracteresDoNome(const QLineEdit *campo);

// Makes the edit at least as wide as its textoMaisLargo in its font (larguras.h).
void AjustaLarguraCampo(QLineEdit *campo);

// For a form whose rule refuses an IEd edit left empty ("É preciso ser informado um real
// válido."): the edit is left empty when left empty, so the rule sees it so.  By default an
// empty IEd becomes "0".
void RecusaVazio(QLineEdit *campo, bool sim = true);
bool VazioRecusado(const QLineEdit *campo);
// What the user typed in a numeric field, read exactly: digits with "," (or ".") as the
// decimal separator, a leading minus, blanks around, thousands grouped by "." before a ","
// ("1.234,56"); an empty text is 0.  Nothing else is a number: an exponent ("1e15"), a
// letter, a second separator; nor is one beyond what a Fixo holds or with more than its four
// decimals.  nullopt then, never 0.  This is the one conversion of a typed number.
std::optional<Fixo> ValorDigitado(const QString &texto);
// The value of a numeric field whose check accepted it (ValorDigitado of its text; a number
// the program wrote with more than four decimals, rounded).  A text that is no number gives
// 0: the field's check (FormBase) refuses it before any button's work reads the field.
Fixo ValorDoCampo(const QLineEdit *campo);
// Why a numeric field's text cannot be stored in its column, naming the field: not a number
// ("Valor informado em "Valor" não é um número válido."), negative where the field takes
// none, beyond the column's values (MsgForaDaFaixa).  Empty when it can (an empty text too:
// the field's own rule says whether it may be empty).
QString MotivoValorDoCampo(const QLineEdit *campo, const FaixaColuna &faixa, bool negativo);
// The field's value for its own rule (an amount edit rewritten with its decimals on
// leaving): nullopt, after the message of MotivoValorDoCampo was shown, when its text is no
// number.  Its column's values are the field's check's (FormBase), which runs before.
std::optional<Fixo> ValorConferido(const QLineEdit *campo);
// The rule of an amount edit named otherwise than "REd" (a rate, a commission, a target):
// an empty one is 0 when vazioZero, else refused with the common message ("É preciso ser
// informado um real válido."); a number is written back with `casas` decimals; anything
// else refused naming the field (ValorConferido).
bool RegravaValor(QLineEdit *campo, int casas = 2, bool vazioZero = false);
// False only for a number beyond the column's values; an empty or unreadable text is left
// to MotivoValorDoCampo.
bool NumeroCabeNaColuna(const QString &texto, const FaixaColuna &faixa = FaixaColuna());
// The field's name for messages: the text of the label whose buddy it is, without "&" and
// a final ":"; else of the label named after it ("Lbl" and its name, with or without its
// kind: "LblREdComiss", "LblComiss"); else of the label before it in its row; else its name
// without its kind.  Never the widget's own name ("REdQuant").
QString NomeCampo(const QWidget *campo);
// The message for a number that does not fit the field's column.
QString MsgForaDaFaixa(const QWidget *campo);

// True when the edit holds nothing (with an input mask: nothing but the mask's literal
// characters and blanks).
bool SoMascara(const QLineEdit *campo);
// The edit's text trimmed; empty while it holds nothing but its mask.
QString TextoSemMascara(const QLineEdit *campo);

// The position of a masked edit's first blank, where the next typed character goes; -1
// when every position is filled or the edit has no mask.
int PrimeiraPosicaoLivre(const QLineEdit *campo);

// Keeps the cursor of the edit, while it has an input mask, from standing past its first
// blank, where typed digits would be lost: a click in the blank part of the field, the
// focus given by the program, or a text set by the program while the field has the focus
// leave the cursor on the first blank (Tab already puts it there); so does any move of the
// cursor past it before the user has typed in the field.  A click among typed characters, a
// selection or a filled field is left alone.  Once per edit; the mask may be
// set or changed later.
void GuiaCursorNaMascara(QLineEdit *campo);

// A read-only edit (a name shown beside its code, a total) is no stop of Tab and Enter: it
// takes the focus only by a click, and again by Tab once it becomes editable.  Once per edit.
void PassaSeSomenteLeitura(QLineEdit *campo);

// The check of a code field whose lookup is its action on leaving: empty, or an integer
// (else the common message).
bool InteiroOuVazio(const QLineEdit *campo);

} // namespace vx
