#pragma once
// The colour- and type-entry rules of the finished-product forms.
//
// Every form with a finished-product colour code field (or type code field) gives the
// field the check and, as its action on leaving, the lookup:
//
//     regraSaida(ui->EdCodCor, [this] { return CodCorValido(ui->EdCodCor); });
//     acaoSaida(ui->EdCodCor, [this] { return ConfereCodCor(ui->EdCodCor, ui->EdCor, ComGrade); });
//     regraSaida(ui->EdCodTipo, [this] { return CodTipoValido(ui->EdCodTipo); });
//     acaoSaida(ui->EdCodTipo, [this] { return ConfereCodTipo(ui->EdCodTipo, ui->EdTipo); });
//
// (the exit rules already skip the abandon button; a form with an item grid exempts the
// grid with isentaSaida).  The check refuses a code that cannot be one and shows a good one
// normalised; a save runs it again.  The lookup normalises the typed code, finds the row
// and fills the code and name fields, or shows the lookup list (FCorLoc / FTipCalcLoc) when
// nothing was typed or nothing was found.  False: nothing was chosen (or the code was
// refused with a message) and the focus goes back to the code field.  Either way the row
// found or chosen is left current in FModulePA->IBDSCor / IBDSTipCalc.
//
// Colour codes are three digits ("7" becomes "007").  Composite colours ("E" and two
// digits, "E5" becomes "E05") are found only when the caller works with the size grid
// (ComGrade) and production lots are in use (CONTROLE.Lote "Sim"); elsewhere such a code
// finds nothing and the list opens.  Type codes are numbers, compared without leading
// zeros.

#include <QString>
#include <QStringList>

class QLineEdit;

namespace vx {

// A typed colour code read without the database.
struct CodigoCorLido {
    enum Situacao {
        Vazio,             // nothing typed: the list
        Valido,            // codigo holds the code to look up
        NaoInteiro,        // not a number ("O número informado não é um inteiro válido.")
        EspecialInvalida   // "E" not followed by a number ("Cor especial informada não é válida.")
    };
    Situacao situacao = Vazio;
    QString codigo;
};
// Trimmed and upper-cased; a number is filled with zeros to three digits ("7" -> "007"),
// "E" and a number to "E" and two digits ("E5" -> "E05"; a longer text is never cut).
CodigoCorLido LeCodigoCor(const QString &texto);

// The select of the colours meeting the condition ("Codigo = '007'"; empty: all), with the
// composite colours of CORGRADE added as colour rows (stamp "UDHUM", FLAG 1) when
// comCompostas; no order clause.
QStringList SqlCores(const QString &condicao, bool comCompostas);

// The checks (see above): empty passes; a code that cannot be one gets its message
// (false); a good one is shown normalised.  The simple colour takes no composite code.
bool CodCorValido(QLineEdit *EdCodCor);
bool CodCorSimplesValido(QLineEdit *EdCodCor);
bool CodTipoValido(QLineEdit *EdCodTipo);
// The check of a colour code typed as a report filter: empty, a number, or "E" and a
// number of at most two digits (the text left as typed; the lookup normalises it).
bool CodCorFiltroValido(const QLineEdit *EdCodCor);

// The colour-entry rule (see above).  ComGrade: the caller works with the size grid.
bool ConfereCodCor(QLineEdit *EdCodCor, QLineEdit *EdCor, bool ComGrade);
// The colour-entry rule of the forms that take plain colours only (the bill of raw
// materials, the production entry): a composite code is refused as not being a number.
bool ConfereCodCorSimples(QLineEdit *EdCodCor, QLineEdit *EdCor);
// The type-entry rule (see above).
bool ConfereCodTipo(QLineEdit *EdCodTipo, QLineEdit *EdTipo);

} // namespace vx
