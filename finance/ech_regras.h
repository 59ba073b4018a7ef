#pragma once
// Issued cheques (ECH) and bank accounts (CC): the writes of the entry, clearing and
// account forms, the cheque print record and the printing of one cheque or a numbered
// run.
//
// A cheque is named by its whole key, bank, account and number; each write is one
// transaction on that row, locked before it is checked.  A cheque prints on the cheque
// printer (ImpressoraCheque, replaceable) when the settings say so, otherwise through
// the bank's text layout "ECH" + bank code.

#include "core/db/fixo.h"
#include "core/resultado_regra.h"
#include "core/usecundaria_dados.h"

#include <QDate>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace vx::db {
class Conexao;
class Conjunto;
}

namespace vx::cheques {

// Done, refused with its message (nothing written; the field to focus where it is about
// one) or a conflict with another station (nothing written): the form shows it (mostra).

// --- Print record -----------------------------------------------------------------------

// The amount in words split over the cheque's two lines: at the last blank at or before
// character 65 (words of 64 characters or fewer stay on line 1); each line trimmed and
// ended by one blank, an empty line 2 left empty.  Words without such a blank are cut at
// character 65.
struct LinhasExtenso {
    QString linha1, linha2;
};
LinhasExtenso DivideExtenso(const QString &extenso);

// The fields a bank's layout places on the cheque.
struct RegistroCheque {
    QString valorSerq;          // "### 1.234,50 ###"
    QString vrExt1, vrExt2;     // the words, two lines
    QString vrExtAst1;          // line 1 filled with "*" to 65 characters
    QString vrExtAst2;          // line 2 filled with "*" to 100 characters
    QString dia, mes, mesExt, ano2C, ano4C;
};
// Refused (with the fields, the words reading "Zero") for an amount too large to write in
// words: a cheque whose words do not say its amount is never printed.
ResultadoRegraCom<RegistroCheque> MontaRegistro(Fixo valor, const QDate &data);

// The whole print record of a stored cheque (company city and state, amount, payee and
// date, then the fields above), one row, ready for the text layout (no row when the cheque
// is not there); refused as MontaRegistro is.
ResultadoRegraCom<std::unique_ptr<db::Conjunto>> RegistroImpressao(const QString &codBanco, const QString &conta,
                                                                   const QString &cheque, db::Conexao *conexao = nullptr);

// --- Cheque printer ---------------------------------------------------------------------

struct ChequeImpressora {
    QString banco, cidade, nominal;
    QDate data;
    Fixo valor;
    // The form's question whether the cheque is positioned, called by a printer that needs
    // the answer (true: print; false: given up).  Empty: taken as positioned.
    std::function<bool()> posicionado;
};
// The cheque printer: prints one cheque, done only when the printer took it; refused with
// the printer's failure for the user (without a message when the position question was
// given up).
class ImpressoraCheque {
public:
    virtual ~ImpressoraCheque() = default;
    virtual ResultadoRegra imprimir(const ChequeImpressora &cheque) = 0;
};
// The printer cheques go to; by default the program's cheque printer component of the
// main data module.  A test installs its own (nullptr puts the default back).
void InstalaImpressoraCheque(std::shared_ptr<ImpressoraCheque> impressora);

// True when the settings send issued cheques to the cheque printer.
bool UsaImpressoraCheque();
// True when the text layout of the bank exists for the settings' company or "ALL".
bool ExisteLayoutCheque(const QString &codBanco);

// Prints one stored cheque, on the cheque printer or through the text layout; done when it
// went out, else refused (with the print's or the printer's error, or with no message when
// the position question was given up).  posicionado: the form's question whether the cheque is
// positioned in the cheque printer (TBemaDP32::PerguntaPosicionado), asked when the
// printer is ready for it; the rule asks nothing itself.
ResultadoRegra ImprimeCheque(const QString &codBanco, const QString &conta, const QString &cheque,
                             const std::function<bool()> &posicionado = {});

// How far a run went: the cheques printed and whether a cheque that did not print stopped it.
struct RunImpresso {
    int impressos = 0;
    bool interrompido = false;
};
// A numbered run on one account of one bank: every number from the first to the last
// must be a live cheque not cleared.  progresso(feitos, total) after each cheque.  The
// refusals carry the messages of the run form; a cheque that did not print stops the run
// after the cheques already printed (interrompido, with that cheque's outcome).
// posicionado: as for ImprimeCheque, for each cheque.
ResultadoRegraCom<RunImpresso> ImprimeRun(const QString &codBanco, const QString &conta, const QString &inicial,
                                          const QString &final_, const std::function<void(int, int)> &progresso = {},
                                          const std::function<bool()> &posicionado = {});

// --- Cheques ----------------------------------------------------------------------------

struct DadosECh {
    QString codBanco, banco, agencia, titular, conta;
    QString cheque;   // as stored: "000.123"
    QDate data;
    Fixo valor;
    bool repFornec = true;
    int codFornec = 0;
    QString fornec;   // the supplier's name or the other payee's
    bool fornecPJ = true;
    QString obs;
};
// Saves the cheque of that bank, account and number (the row found is altered, else one
// is added with today as its entry day).  The amount must be above zero (else refused
// naming EdValor); a cleared cheque is refused.  udhumCarregado: the stamp and version of the row the form loaded (none: a new cheque).
ResultadoRegra GravaECh(const DadosECh &d, const std::optional<CarimboLido> &udhumCarregado = std::nullopt,
                        db::Conexao *conexao = nullptr);
// Deletes the cheque (kept with FLAG 3); a cleared one is refused.
ResultadoRegra ExcluiECh(const QString &codBanco, const QString &conta, const QString &cheque,
                         db::Conexao *conexao = nullptr);
// Clears the cheque on that date with the remark, or, without a date, takes it back out
// of clearing (the remark kept).  Gone: "Falha na tentativa de gravação. Tente novamente.".
ResultadoRegra BaixaECh(const QString &codBanco, const QString &conta, const QString &cheque,
                        const std::optional<QDate> &dtComp, const QString &obs, db::Conexao *conexao = nullptr);

// --- Bank accounts ----------------------------------------------------------------------

struct DadosCC {
    QString conta, codBanco, banco, agencia, titular;
};
// Saves the account: the live row of that number is altered (the first one, when the
// number exists at two banks), else one is added.
ResultadoRegra GravaCC(const DadosCC &d, db::Conexao *conexao = nullptr);
// Deletes the account of that number and bank (kept with FLAG 3); its cheques keep their
// copied bank data.
ResultadoRegra ExcluiCC(const QString &conta, const QString &codBanco, db::Conexao *conexao = nullptr);

} // namespace vx::cheques
