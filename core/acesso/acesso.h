#pragma once
// The pieces shared by the login and the users form: the access marker of a users row,
// the daily maintenance code, the enciphered forms of names and passwords, and the letter
// case of the edits that type in upper or lower case.
//
// Users, passwords and menu rights are stored only enciphered (Cripto "C" under the user
// key) and compared in that form; nothing here deciphers them.

#include <QDate>
#include <QString>

class QLineEdit;

namespace vx {

// The ACESSO column of a users row: the decimal text of a number made from the row's
// CODIGO.  The full-access marker is always even and the ordinary one odd, so the two
// never agree for any code (nor across codes).  A row holding neither was not written
// by the program.
QString MarcaAcessoTotal(qint64 codigo);
QString MarcaAcessoComum(qint64 codigo);

// The maintenance code of a day (10 upper-case hexadecimal digits), admitting the user
// "SUPERVISOR" on that day only.  Made from the date (yyyymmdd) through the text cipher
// under the program's internal name; every digit depends on the whole date.
QString CodigoManutencao(const QDate &dia);
inline constexpr QLatin1String UsuarioManutencao{"SUPERVISOR"};

// A user name as the users and rights tables store it: trimmed, upper case, enciphered
// under the user key.
QString CifraNomeUsuario(const QString &nome);
// A password as stored: enciphered as typed (passwords are case-sensitive).
QString CifraSenhaUsuario(const QString &senha);

// A sale-release user's name and password as the release-users table stores them.  The
// name is enciphered under the user key: enciphered under itself, different names of the
// same length ("ANA" and "BIA") gave the same text, so one release user's row was taken
// for another's.  The password stays enciphered under the user's own upper-case name.
QString CifraNomeLiberacao(const QString &nome);
QString CifraSenhaLiberacao(const QString &senha, const QString &nome);

// Edits that type in one letter case whatever is typed or set (the program's text
// included), keeping the cursor where it was.
void CaixaAlta(QLineEdit *campo);
void CaixaBaixa(QLineEdit *campo);

} // namespace vx
