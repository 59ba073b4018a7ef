#pragma once
// Energy, telecom and transport bills (ELET, TELEC, TRANSP): documents kept for the fiscal
// records only (no payable, no stock).  Their computed values, the checks of a save and the
// writes, shared by the three entry forms and readable by the reports and fiscal files.
//
// Money is fixed point.  The discount amount is the discount percent of the total rounded
// to two decimals; the net total is the total less that rounded amount, so discount and net
// always add up to the total.
//
// A save never replaces a stored document the user did not load: when the typed key
// belongs to a stored bill that is not the one on the form, the user is asked first.  A row
// changed or deleted at another station while it was on the form is never overwritten (the
// data modules' conflict message).

#include "core/db/fixo.h"
#include "core/resultado_regra.h"
#include "core/usecundaria_dados.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <utility>
#include <vector>

namespace vx::db {
class DataSet;
}

namespace vx::contas {

enum class Conta { Energia, Telecom, Transporte };

// The table ("Elet", "Telec", "Transp") and the fiscal data module's dataset of a kind.
QString Tabela(Conta c);
db::DataSet *Conjunto(Conta c);

// --- Values ---------------------------------------------------------------------------

// The document number filled with "0" to ten characters ("123" -> "0000000123").
QString PreencheNumero(const QString &digitado);

struct Calculados {
    Fixo vrDescont;   // discount amount (telecom, transport)
    Fixo vrLiq;       // total less the discount amount
    Fixo vrOutros;    // value of other operations
};
// Energy: VrOutros = total - ICMS base.  Telecom and transport: VrDescont = percent of the
// total (two decimals), VrLiq = total - VrDescont, VrOutros = VrLiq - base, or VrLiq under
// the simplified regimes "07"/"08" (the regime read with two digits: "7" is "07").
Calculados Calcula(Conta c, Fixo valor, Fixo descontoPerc, Fixo baseIcms, const QString &regime);

// Installs VrOutros on the energy dataset and VrDescont, VrLiq, VrOutros on the telecom and
// transport datasets (regime from CONTROLE.DIEFREGIME).
void InstalaCalculados();

// --- Checks of a save -------------------------------------------------------------------

struct Conferencia {
    bool cnpjInformado = false;
    QString numero;
    QString modelo;            // transport only
    QString dtEmissao;         // as typed
    QString cfop;              // as the masked edit holds it
    QString dtCont, dtVenc;    // energy and telecom
    QString dtEnt, hsEnt;      // transport
};
// The name of the first missing or unusable field, in the form's order, for the message
// "Tem que ser informado " + name; "" when the save may go on.  Besides the number, CNPJ,
// model and date of issue, the CFOP (a bare mask would later break the assessment by CFOP
// and the fiscal files) and every date the row stores must hold a real date.
QString FaltaGravacao(Conta c, const Conferencia &f);
extern const char *const MsgTemQue;   // "Tem que ser informado "

// --- Writes ------------------------------------------------------------------------------

// The columns of a save in the insert statement's order (names as in the table).
using Colunas = std::vector<std::pair<QString, QVariant>>;

// What the form had on screen when the user saved: the key of the bill it loaded and the
// row as it loaded it (none for a new document).
struct NaTela {
    QString codigo, cnpj;
    LinhaCarregada linha;
};

// The question asked before a typed key replaces a stored bill the user never loaded.
QString PerguntaSubstituir(Conta c, const QString &codigo, const QString &cnpj);

// Saves the bill under the key (codigo, cnpj): alters the bill the form loaded; appends a
// new one; a stored bill that was not the one on the form is replaced only when
// confirmaSubstituir, given the question, answers true (otherwise refused without a message
// and nothing written).  A row changed or deleted at another station: a conflict, carrying
// the record search's message (or none when the data module has already told it).
ResultadoRegra Grava(Conta c, const QString &codigo, const QString &cnpj, const Colunas &colunas, const NaTela &tela,
                const std::function<bool(const QString &pergunta)> &confirmaSubstituir);

// Marks the loaded bill deleted (FLAG 3, the row kept); a conflict (told as for Grava) when
// another station changed or deleted it meanwhile.
ResultadoRegra Exclui(Conta c, const QString &codigo, const QString &cnpj, const LinhaCarregada &linha);

// Opens the dataset of the kind on the bill of that key (not deleted); true when found.
bool Abre(Conta c, const QString &codigo, const QString &cnpj);

} // namespace vx::contas
