#pragma once
// Rules of the client register that its forms, reports and labels share, written without
// the forms so that they can be used and checked on their own.
//
// Clients live in one table in two kinds: legal persons (PJ = "Sim", with a CNPJ) and
// natural persons (PJ = "Não", with a CPF).  Every rule here reads the table through the
// data module's dataset FModulePA->IBDSCliente, which the lookup list FClLoc shares, so
// the row a rule leaves current is the one its caller (or the list) works on.  Values
// typed by the user reach the statements as parameters, never inside their text.

#include "core/resultado_regra.h"

#include <QString>
#include <QStringList>

#include <functional>

class QLineEdit;
class QWidget;

namespace vx {
class FormLoc;
class TFClLoc;
class TFFuncLoc;
namespace db {
class DataSet;
}
} // namespace vx

namespace vx::cliente {

// "Sim" or "Não".
QString SimNao(bool sim);
// The PJ value of a kind: "Sim" for legal persons, "Não" for natural persons.
inline QString TextoPJ(bool pj) { return SimNao(pj); }

// The marital statuses a natural person may have, in the order the forms offer them.
QStringList EstadosCivis();
inline const QString Casado = QStringLiteral("Casado(a)");
// The role that makes an employee a salesperson.
inline const QString CargoVendedor = QStringLiteral("Vendedor(a)");

// The names of the client types not deleted, in name order (FModulePA->IBDSClTipo is left
// open on them).
QStringList TiposCliente();

// Whether a client not deleted of the kind already has this CNPJ (pj) or CPF (natural
// person), compared with the number as stored (masked).  A number that is only its mask
// finds nothing and leaves the dataset alone; otherwise IBDSCliente is reopened on the
// clients found and stays on the first.
bool AbreDuplicado(bool pj, const QString &numero);
// The warning that refuses a new client whose number another client has (the current
// row of ds).
QString MsgDuplicado(bool pj, db::DataSet &ds);
// The information shown after an insertion (the current row of ds: the new client).
QString MsgIncluido(bool pj, db::DataSet &ds);
// A client is saved only with a name: an empty one (or blanks) is refused naming the field
// (rotulo: its label, "Nome" or "Razão Social"), the outcome's field "EdNome".
ResultadoRegra ConfereNome(const QString &nome, const QString &rotulo);

// Reopens IBDSCliente on the client not deleted with that code, of the kind when pj is
// given ("Sim"/"Não" rows), of either kind otherwise.  True when it exists (the dataset
// stays on it).  codigo must be an integer text (ValidaInteiro first).
enum class Tipo { Juridica, Fisica, Ambos };
bool AbreCliente(const QString &codigo, Tipo tipo);

// The run's lookup lists, made on first use (children of pai) when the start-up did not
// make them.
TFClLoc &ListaClientesDoPrograma(QWidget *pai = nullptr);

// Shows the client list of the kind; true when a client was chosen (IBDSCliente stays
// on it).
bool EscolheCliente(bool pj, QWidget *pai = nullptr);

// The client of a code edit and its name edit: a typed code is looked up among the clients
// of the kind, the list shown when the code is empty or not found; the client found or
// chosen writes its code and name back.  False when the code is not an integer (the user
// was told) or no client was chosen.
bool InformaCliente(bool pj, QLineEdit *codigo, QLineEdit *nome, QWidget *pai);

// The salesperson of a code: IBDSFuncion reopened on the employee not deleted with that
// code whose role is "Vendedor(a)" (soVendedor) or of any role; not found, the employee
// list is shown, switched to salespeople only when soVendedor (otherwise in the mode its
// last caller left it).  True when a row was found or chosen (IBDSFuncion stays on it).
bool ProcuraVendedor(const QString &codigo, bool soVendedor, QWidget *pai = nullptr);

// The price-table lookup list belongs to the price tables' register, which installs it
// here when it is made; without it a table code that is not found cannot be chosen.
void DefineListaTabelaPreco(std::function<FormLoc *()> lista);
FormLoc *ListaTabelaPreco();

// The price table of a code: FModulePA2->IBDSTabela reopened on the table not deleted
// with that code; not found, the price-table list.  True when found or chosen.
bool ProcuraTabela(const QString &codigo);

} // namespace vx::cliente
