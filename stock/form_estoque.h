#pragma once
// What the stock movement forms share: the fiscal-code and unit lists with the codes
// taken from the front of an item's text, the size-slot panel, the launch date, the
// numbers shown, entering a panel, and the reset after each movement.

#include "core/db/fixo.h"
#include "core/menus/onde_cadastrar.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;
class QWidget;

namespace vx {
class FormBase;
}

namespace vx::db {
class DataSet;
}

namespace vx::estoque {

// The items of the fiscal lists (the empty "none" item first).
QStringList ItensCST1();
QStringList ItensCST2();
QStringList ItensSCT_ECF();
QStringList ItensATipoICMS();
QStringList ItensCodFiscal();

// Fills the fiscal lists the form has (CBoxCST1, CBoxCST2, CBoxSCT_ECF, CBoxATipoICMS,
// CBoxCodICMS, CBoxCodIPI) and the unit list CBoxUnid ("UN", "KG", "LT", "MT", "M2", "M3",
// "PR" and every unit of the register, sorted).
void PreencheListas(QWidget *form);

// Codes written from the lists (an empty or unchosen item gives an empty code).
QString CodigoInicio(const QComboBox *cb, int n);   // first n characters, trimmed
QString CodigoSCT(const QComboBox *cb);             // first three, trimmed, without "-"
QString CodigoCST(const QComboBox *origem, const QComboBox *situacao);
// The lists put back on a stored code: first their first item, then the matching one.
void EscolheInicio(QComboBox *cb, const QString &codigo, int n);
void EscolheSCT(QComboBox *cb, const QString &codigo);

// The fifteen size slots of the form (EdQt1..EdQt15 with LblITam/LblATam): names shown, a
// slot no series names hidden, the panel 36 pixels per slot (at least 108).  The size
// name of each slot ("19/34") for messages.
QStringList MontaSlots(QWidget *form, QWidget *painel);
QList<QLineEdit *> EdicoesSlots(QWidget *form);

// The launch date typed ("dd/mm/yy"); invalid when it is not a date.
QDate DataDigitadaEm(const QLineEdit *ed);
QString TextoData(const QDate &d);   // "dd/mm/yy"

// A stored number as the forms show it ("12,50").
QString TextoDoNumero(Fixo v, int casas);

// Runs acao when the focus moves into one of paineis from another control of the form
// outside them (moves inside them, and the focus coming back from another window, are
// not entries).
void AoEntrarPaineis(FormBase *form, const QList<QWidget *> &paineis, std::function<void()> acao);

// The reset after each movement: IEd edits "0", REd "0,00", other edits emptied (masked
// ones keep their mask), lists with nothing chosen, the weights "0,000", the date today,
// "Gravar" disabled, the focus on the date.
void LimpaCamposEstoque(FormBase *form, QWidget *gravar);

// "Tem que ser informado <nome>" with the focus on the first empty field; false then.
struct Exigido {
    QLineEdit *campo;
    const char *nome;
    // The register whose row the field names: with none yet, the refusal says where it is made.
    std::optional<Cadastro> cadastro = std::nullopt;
};
// The first field left empty: "Tem que ser informado " and its name (and where its register's
// rows are made, when there is none), the focus on it; false then.
bool ExigeCampos(std::initializer_list<Exigido> campos);

// The supplier field: the supplier list for the person kind of pj (empty code, or a code
// that names no supplier of that kind), else the supplier of that code; code and name
// filled from the row.  False when nothing was chosen or the code is no integer.
bool ConfereFornecedor(QLineEdit *codigo, QLineEdit *nome, bool pj);

// A raw-material colour (cor) or type code: the list when empty or not found; a colour is
// written with two digits.
bool ConfereCodigoMP(QLineEdit *codigo, QLineEdit *nome, bool cor);

// The stock row's master data shown in the form's fields (the fields the form has), with
// the current stock.
enum class Familia;
void MostraEstoque(QWidget *form, Familia f, db::DataSet *ds);

// The description prompt: the typed description differs from the registered one.  True
// keeps the typed one; false puts the registered one back.
void ConfereDescricao(QLineEdit *prod, const QString &cadastrada);

} // namespace vx::estoque
