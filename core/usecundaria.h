#pragma once
// Common routines used by every part of the system: dates and times, integers and reals,
// percentages and rounding, filling and cleaning of texts, CNPJ/CPF check digits, the
// range condition of report dialogs, the program's version strings, folder creation,
// amounts and dates in words, and the reversible text cipher.
//
// Texts are read and written in the process-wide formats: "," decimal separator, "."
// thousands separator, short date "dd/mm/yy" (a four-digit year is accepted too; a
// two-digit year means 20yy unless a routine applies the 1930..2029 year window).
// "Mostra" parameters decide whether a failure is also shown to the user; messages go
// through the message seam (core/mensagens.h).  None of these routines keeps state.

#include "core/resultado_regra.h"

#include <QDate>
#include <QLatin1String>
#include <QString>
#include <QTime>

namespace vx {

// ---------------------------------------------------------------------------------------
// Readers in the process-wide formats (no messages).  They return an invalid value, or
// set *ok to false, when the text does not read completely.

// "d/m/yy" or "d/m/yyyy", blanks allowed around each number; a two-digit year is 20yy.
QDate LeData(const QString &texto);
// "h:m", "h:m:s" or "h:m:s,zzz" ("." accepted for the milliseconds too).
QTime LeHora(const QString &texto);
// Decimal 32-bit integer: blanks in front, optional sign, nothing after the digits.
int LeInteiro(const QString &texto, bool *ok = nullptr);
// Real with "," as decimal separator and no thousands separator, blanks around allowed,
// optional exponent ("1,5E3").
double LeReal(const QString &texto, bool *ok = nullptr);

// ---------------------------------------------------------------------------------------
// Dates and times

// Data read as a date.  JanelaAno 1 moves the year into 1930..2029 (below 1930: +100;
// 2030 or later: -100).  Formato 1: "mm/dd/yyyy" (literal date of the SQL text);
// Formato 2: "yyyymmdd"; any other: "dd/mm/yyyy".  An unreadable Data gives "".
QString FormataData(const QString &Data, int JanelaAno, int Formato);
// True when Data reads as a date; else "Data inválida." (when Mostra).
bool ValidaData(const QString &Data, bool Mostra);
// ValidaData for the rules: done when Data reads as a date, else refused with its message.
ResultadoRegra ConfereData(const QString &Data);
// True means refuse: Data invalid (ValidaData's message) or, read with the year window,
// later than today ("Data não pode ser superior a data do sistema." when Mostra).
bool DataFutura(const QString &Data, bool Mostra);
// DataFutura for the rules: refused with its message where DataFutura refuses, else done.
ResultadoRegra ConfereDataFutura(const QString &Data);
// Operador names the refused relation to today: 0 before, 1 equal, 2 after, 3 today or
// before, 4 today or after.  True when it does not hold; when it holds: False without
// Mostra, the answer to a Yes/No confirmation with Confirma, else an error and False.
// Invalid Data: ValidaData's message and False; another Operador: plain message, False.
bool ComparaDataSistema(const QString &Data, int Operador, bool Mostra, bool Confirma);
// The last day of Data's month as two digits; "" (with an error message) when Data is
// not a date.
QString UltimoDiaMes(const QString &Data);
// True when Hora reads as a time; else "Hora inválida." (when Mostra).
bool ValidaHora(const QString &Hora, bool Mostra);
// Formato 0 "hh:mm:ss", 1 "hhmmss", any other "hh:mm:ss:zzz"; "" for an unreadable Hora.
QString FormataHora(const QString &Hora, int Formato);

// ---------------------------------------------------------------------------------------
// Numbers

bool ValidaInteiro(const QString &Texto, bool Mostra);
// The message ValidaInteiro / ValidaReal shows for Texto; "" when it is valid.
QString MotivoInteiro(const QString &Texto);
QString MotivoReal(const QString &Texto);
// Texto trimmed; true when every character is a decimal digit (an empty text is true).
bool SoDigitos(const QString &Texto, bool Mostra);
bool ValidaReal(const QString &Texto, bool Mostra);
// Valor raised (Acrescimo) or lowered by Perc percent when Perc and Valor are both
// non-zero; otherwise 0 with ZeroSemPerc, else Valor.
double AplicaPercentual(bool Acrescimo, bool ZeroSemPerc, double Perc, double Valor);
// Parte as a percentage of Total; 0 when either is zero.
double Percentual(double Parte, double Total);
// Perc percent of Valor; 0 when either is zero, Valor when Perc is 100.
double ValorPercentual(double Perc, double Valor);
// Rounded to two decimals, halves away from zero (as the value reads in 15 digits, so
// 1,005 gives 1,01).
double Arredonda(double Valor);
// Decimal comma, no thousands separator, Decimais decimals (one when Decimais is 0 or 1),
// halves away from zero: FormataValor(2, 1234.5) == "1234,50".
QString FormataValor(int Decimais, double Valor);

// ---------------------------------------------------------------------------------------
// Texts

// Texto trimmed, then "0" in front up to N characters; never cut.
QString ZeroEsquerda(const QString &Texto, int N);
// Enchimento added (N - length of Texto) times, in front with AEsquerda; never trimmed
// nor cut.
QString CompletaTexto(bool AEsquerda, const QString &Texto, const QString &Enchimento, int N);
// Every character equal to the one-character text Caracter replaced by Novo.
QString TrocaCaracter(const QString &Texto, const QString &Caracter, const QString &Novo);
// Every character equal to the one-character text Caracter removed.
QString RemoveCaracter(const QString &Texto, const QString &Caracter);
// Removes . : / \ ? | " ' < > - & ( ) * and blanks (the literals of the input masks).
QString RemoveMascara(const QString &Texto);
// Whether RemoveMascara takes the character out (an edit mask's literals and blanks).
inline bool LiteralDeMascara(char16_t c)
{
    switch (c) {
    case u'.': case u':': case u'/': case u'\\': case u'?': case u'|': case u'"': case u'\'':
    case u'<': case u'>': case u'-': case u'&': case u'(': case u')': case u'*': case u' ':
        return true;
    default:
        return false;
    }
}
// Texto unchanged when RemoveMascara leaves something, else "" (an edit that holds only
// its mask is empty).
QString VazioSeMascara(const QString &Texto);
// True when the text holds a digit: a masked field with something typed in it.
bool TemDigito(const QString &Texto);
// Texto repeated N times; once when N is 0 or less.
QString ReplicaTexto(const QString &Texto, int N);
// Accented letters to plain ones, "º"/"°" to "o.", "ª" to "a.".
QString RemoveAcento(const QString &Texto);

// ---------------------------------------------------------------------------------------
// Taxpayer numbers.  Masked or not; an empty number (or only the mask) is valid.

// A CNPJ has 14 characters: the first twelve digits or capital letters A-Z, the last two
// digits; both check digits by modulus 11 over the characters before them, each valued as
// its code minus that of "0" (a digit its value, A 17 ... Z 42).  Lower-case letters are
// taken as capitals.  "CNPJ incompleto. Digite novamente." / "CNPJ inválido." when Mostra.
bool ValidaCNPJ(const QString &CNPJ, bool Mostra);
// "CPF incompleto. Digite novamente." / "CPF inválido." when Mostra.
bool ValidaCPF(const QString &CPF, bool Mostra);
// The message ValidaCNPJ / ValidaCPF shows for the number; "" when it is valid.
QString MotivoCNPJ(const QString &CNPJ);
QString MotivoCPF(const QString &CPF);
// The input mask of every CNPJ edit: letters or digits in the first twelve places, shown
// and kept as capitals, digits in the last two; its dots, slash and dash are kept in the
// text ("AB.CDE.FGH/0001-23", 18 characters).
QString MascaraCNPJ();

// ---------------------------------------------------------------------------------------
// Report filters

// Range condition on Campo from two edits of a report dialog (an empty edit is no bound):
// " Campo between a and b", " Campo <= b", " Campo >= a" or "", with "where " in front
// when ComWhere and the condition is not empty.  Tipo 0 dates ('mm/dd/yyyy', year
// window 1), 1 numbers (unquoted), 2 texts with "zzz" appended to the upper bound,
// 3 texts.  Text values are quoted with their quotes doubled; a number bound that is
// not a number goes quoted, never raw, into the SQL.
QString FaixaSQL(const QString &Campo, const QString &Inicio, const QString &Fim,
                 bool ComWhere, int Tipo);

// ---------------------------------------------------------------------------------------
// Program file and folders

// The program's file version ("4.0.0.0").
QString VersaoArquivo();
// The program file's name ("vorelix").
QString NomeOriginal();
// The program's internal name, the key of the audit stamp ("Tovrami63Zek").
QString NomeInterno();
// True when the folder exists or was created with its missing parents; else an error
// message naming the folder and the support address, and false.
bool CriaPasta(const QString &Pasta);
// The maker's support address: the one the program shows in every message that sends the
// user to support (CriaPasta, the connection failure, the backup settings).
inline constexpr QLatin1String EmailSuporte{"suporte@vorelix.com.br"};

// ---------------------------------------------------------------------------------------
// Amounts and dates in words

// N from 1 to 999 in words ("Cento e Dez"); "" for 0 or out of range.
QString NumeroExtenso(int N);
// An amount given as text (decimal comma; "." thousands separators accepted) in words;
// Moeda 1 adds " Real"/" Reais".  0 gives "Zero"; 1 000 000 000 or more gives an error
// message and "Zero"; a negative amount ends in " - Negativo"; a text that is not an
// amount gives "".
QString ValorExtenso(const QString &Valor, int Moeda);
// ValorExtenso for the rules: the words, or refused with ValorExtenso's message (and "Zero"
// as the value) for 1 000 000 000 or more.
ResultadoRegraCom<QString> ExtensoDoValor(const QString &Valor, int Moeda);
// "Sexta-feira, 05 de Março de 2010" (without the weekday when not ComDiaSemana).
QString DataExtenso(bool ComDiaSemana, const QDate &Data);
QString NomeMes(const QDate &Data);
QString NomeDiaSemana(const QDate &Data);

// ---------------------------------------------------------------------------------------
// Text cipher

// Key of user names, passwords, access rights and reconfirmation users.
inline constexpr QLatin1String ChaveUsuario{"73645289"};
// The program's internal name: key of the backup path and, after the stamp type digit,
// of the audit stamp.
inline constexpr QLatin1String NomeInternoApp{"Tovrami63Zek"};
// Key of every field of the error log.
inline constexpr QLatin1String ChaveLogErro{"QuillBorder"};
// Initial value of the cipher's running value; written as the three-digit header "7A9"
// of every enciphered text.  Fixed for the installation: changing it makes every stored
// user, right and stamp unreadable to comparisons.
inline constexpr int ValorInicialCripto = 1961;

// Modo "C": Texto enciphered under Chave (header + two hexadecimal digits per
// character, Windows-1252 codes).  Modo "D": the plain text of an enciphered Texto.
// Any other Modo (lower case included), an empty Chave, or in "D" a text that is not a
// header followed by hexadecimal pairs, gives "".
QString Cripto(const QString &Modo, const QString &Texto, const QString &Chave);

} // namespace vx
