#pragma once
// The rules of the fiscal registers that feed the state returns: the transmitter and the
// accountant (one row each in use) and the other ICMS credits and debits of a month (SOCD).
// Checks, identifier masks, periods and amounts, testable without the forms.

#include "core/db/fixo.h"
#include "core/resultado_regra.h"

#include <QString>

namespace vx::registros {

// --- Identifiers -------------------------------------------------------------------------

// The transmitter numbers its identifier kinds 0 CGF, 1 CNPJ, 2 CPF; the accountant 0 CNPJ,
// 1 CPF.
enum class Ident { CGF, CNPJ, CPF };
Ident IdentTransmissor(int tipo);
Ident IdentContabilista(int tipo);
// The Qt input mask of the kind ("99.999.999-9;_" ...) and the caption of its label.
QString MascaraIdent(Ident i);
QString NomeIdent(Ident i);
// The exit check of an identifier: a CGF whose digits are neither none nor exactly nine is
// refused with "CGF incompleto. Digite novamente."; CNPJ and CPF by their check digits
// (ValidaCNPJ's and ValidaCPF's messages).
ResultadoRegra ConfereIdent(Ident i, const QString &texto);

// --- Required fields ---------------------------------------------------------------------

struct Cadastro {
    Ident ident = Ident::CGF;
    QString identific;   // with its mask
    QString loja;        // accountant only
    QString razaoSoc, contato, crc, ender, cidade, uf, cep;
};
// The name of the first missing field ("" when none): a field holding only blanks counts as
// filled, a masked one holding only its mask as empty.
QString FaltaTransmissor(const Cadastro &c);
QString FaltaContabilista(const Cadastro &c);
// "Tem que ser informado \"<nome>\" do transmissor." / "... do contabilista."
QString MsgFaltaTransmissor(const QString &nome);
QString MsgFaltaContabilista(const QString &nome);

// "Nº da Empresa": an integer shown with two digits ("7" -> "07"); refused (with
// ValidaInteiro's message) for anything else, an empty text included.  The text to show.
ResultadoRegraCom<QString> ConfereLoja(const QString &texto);

// --- Other credits and debits ------------------------------------------------------------

// "mm/yyyy" as yyyymm ("05/2024" -> "202405"); "" when it is not a month.
QString PeriodoDeMesAno(const QString &mesAno);
// The exit check of a month: refused for an impossible month ("Data inválida.") or one after
// the current month ("Data não pode ser superior a data do sistema."), as DataFutura says it.
ResultadoRegra ConfereMes(const QString &mesAno);

// The eighteen amount columns of SOCD in the form's order, with their edits' names.
struct ColunaSOCD {
    const char *coluna;
    const char *edicao;
};
extern const ColunaSOCD ColunasSOCD[18];

} // namespace vx::registros
