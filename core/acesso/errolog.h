#pragma once
// The error log ErroSystem.GES: every exception that nobody else catches is appended to it
// (what failed, who, where, and the state of the controls of the window in use) and then
// shown to the user.  The log is for the maker's support: the program writes it and never
// reads it.
//
// The main form calls GravaErro from its handler of uncaught exceptions (the action that
// failed stops, the program goes on):
//
//     catch (const std::exception &e) { vx::GravaErro(QString::fromLocal8Bit(e.what())); }
//
// The window and the control are those QApplication reports as active and focused when
// GravaErro runs.
//
// File: one record per line, lines ended by CR LF, created with the company header record
// "00" when missing and appended to otherwise.  A record is its two-character type
// followed by its fields, each written by CodificaCampo.
//   "00" company header: application title, CNPJ, CGF, company name, address, complement,
//        district, city, state, postal code, phone, fax, e-mail (from the company row;
//        blanks when the row cannot be read)
//   "10" the error: layout version "1.1", program version, yyyymmdd, hhmmss, user, active
//        window, focused control, message
//   "20".."27" one per control of the active window, in creation order: line edit (20),
//        masked line edit (21), combo box (22), radio group (23), push button (24), check
//        box (25), list (26), tool button (27): name, then enabled / text / index /
//        ticked / visible as the layout of each type says.

#include <QString>

namespace vx {

// Appends the error to the log (whole records or none, through the file writer) and shows
// mensagem in a plain message box, followed by why the log could not take it when it could
// not.  detalhe, when given, is logged after the message but not shown (what the program was
// doing and the database engine's own words, which tell the user nothing).  Never throws.
void GravaErro(const QString &mensagem, const QString &detalhe = QString());
// The same record in the log, nothing shown: for an error the user hears of otherwise.
// Never throws.
void RegistraErro(const QString &mensagem, const QString &detalhe = QString());

// One field: the value enciphered (Cripto "C" under ChaveLogErro), preceded by the length
// of the enciphered text in upper-case hexadecimal, 3 digits ("03F" for a value of 30
// characters).  A value longer than 2,046 characters is cut to them, so that the length
// never needs a fourth digit.
QString CodificaCampo(const QString &valor);

// The log file: "ErroSystem.GES" in the program's folder, unless another path was set
// (tests; an empty text restores the default).
QString ArquivoErroLog();
void DefineArquivoErroLog(const QString &caminho);

} // namespace vx
