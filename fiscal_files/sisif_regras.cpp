/*
 * Builds the fixed-width records of the state return and writes them in file order. The Reg
 * functions each turn database rows into one line and keep no state; GeracaoSisif reads the
 * period's rows, passes them to those functions and takes each line number from the temporary
 * file. Gera sets the order: header records, documents (preceded by their products when items are
 * asked for), bills, then the closing records. When the return closes a month, the balance and the
 * last two lines are left to a callback that runs with the storing of the month's carry. A failure
 * inside a phase leaves it as an ErroGeracao.
 */
#include "fiscal_files/sisif_regras.h"

#include "core/controle.h"
#include "core/db/campo.h"
#include "core/db/conexao.h"
#include "core/db/transacao.h"
#include "core/db/tabela_memoria.h"
#include "core/mensagens.h"
#include "core/modulos/modulos.h"
#include "core/modulos/tfmodulesif.h"
#include "core/texto1252.h"
#include "core/usecundaria.h"
#include "fiscal_files/geracao_fixa.h"
#include "fiscal_files/saldo_icms.h"
#include "fiscal_files/tabelas_fiscais.h"
#include "core/troca_arquivos.h"
#include "fiscal_issued/df_regras.h"
#include "purchasing/contas_consumo_regras.h"
#include "purchasing/df_recebido_regras.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace vx::sisif {

using fixo::ErroGeracao;
using fixo::Geracao;

namespace {

QString semAcentoSi(const Reg &r, const char *c)   // accents removed
{
    return RemoveAcento(TextoDe(r, c));
}

QString semMascaraSi(const Reg &r, const char *c)   // mask characters removed
{
    return RemoveMascara(TextoDe(r, c));
}

// Used on the fiscal operation codes before they go into a digits-only field: "5.102" becomes
// "5102".
QString semPontoSi(const QString &s)
{
    return RemoveCaracter(s, QStringLiteral("."));
}

// Documents of these three operations are written without a record 62, the one that identifies the
// other party; see escreveDocumento.
bool operacaoEspecialSi(const QString &op)
{
    const QString o = op.trimmed();
    return o == QLatin1String("08") || o == QLatin1String("09") || o == QLatin1String("10");
}

} // namespace

// Splits one address text into street and number by walking back over the digits at its end. An
// address that does not end in a digit, such as "RUA A 12B", gives an empty number and stays whole
// in the street, less its mask characters. Both results are assigned on every path, so neither
// pointer may be null.
void DivideEndereco(const QString &ender, QString *rua, QString *numero)
{
    int p = ender.size() - 1;
    // Stops on the last character that is not a digit, or at -1 when there is none. In "KM12" it
    // stops at 1, so the number starts at 2. The comparison is with '0' to '9' because
    // QChar::isDigit would also take digits of other scripts.
    while (p >= 0 && ender.at(p) >= QLatin1Char('0') && ender.at(p) <= QLatin1Char('9'))
        --p;
    QString r;
    if (p < 0) {   // all digits, or empty
        r = ender;
        numero->clear();
    } else {
        // Only the trailing digits go: "KM12" keeps its "KM" ("RODOVIA CE-060 KM12" is
        // RODOVIACE060KM and 12); a separator before the number goes with the mask.
        *numero = ender.mid(p + 1);
        r = RemoveCaracter(RemoveMascara(ender.left(p + 1)), QStringLiteral(","));
    }
    *rua = RemoveAcento(r);
}

// Only "1A" is translated, in either case and with spaces around it ignored; another model comes
// back exactly as stored. A date of 31/12/2004 gives "01" and 01/01/2005 gives "99", as does an
// invalid date. Callers pass the entry date of a received document and the issue date of an issued
// one.
QString Modelo(const QString &modelo, const QDate &data)
{
    if (modelo.trimmed().compare(QLatin1String("1A"), Qt::CaseInsensitive) != 0)
        return modelo;
    return data.isValid() && data < QDate(2005, 1, 1) ? QStringLiteral("01") : QStringLiteral("99");
}

// Turns the stored "01" into the file's "00". Other values pass untrimmed, and the callers give
// the field its two places.
QString Situacao(const QString &situacao)
{
    return situacao.trimmed() == QLatin1String("01") ? QStringLiteral("00") : situacao;
}

namespace {

// The columns of an issued document's AIDF row its records read, by their number (once per
// document).
namespace ca {
// These values are positions in the list of colunasAidf, so both must keep the same order; a name
// added to one alone makes the reads after it take the wrong column.
enum : int { AIDFANO, AIDFNUM, SERIE, SUBSERIE, FORMULARIO };
}

const fixo::Colunas &colunasAidf()
{
    // thread_local builds the list on a thread's first call and keeps it for that thread, so the
    // returned reference stays valid between calls and is not shared with another thread. The
    // other column lists below work the same way.
    thread_local const fixo::Colunas c{"AIDFANO", "AIDFNUM", "SERIE", "SUBSERIE", "FORMULARIO"};
    return c;
}

// The same for the columns of a document's header its records read (Reg40, Reg62 and the
// choice of the records written).
namespace ch {
// Positions in the list of colunasCabecalho, from OPERACAO at 0 to CODICMS at 20. The compiler
// does not compare the two orders, so change them together.
enum : int { OPERACAO, MODELO, CODIGO, CFOP, CFOP1, DTEMISSAO, DTENT, DTSAIDA, FRETE, FATURA, SITUACAO, CONDFORNEC,
             CONDCLIENTE, CNPJ_CPF, CGF, FORNEC, CLIENTE, UF, ITEM, REFMOTIVO, CODICMS };
}

const fixo::Colunas &colunasCabecalho()
{
    thread_local const fixo::Colunas c{"OPERACAO",   "MODELO",      "CODIGO",   "CFOP",     "CFOP1",  "DTEMISSAO", "DTENT",
                                       "DTSAIDA",    "FRETE",       "FATURA",   "SITUACAO", "CONDFORNEC", "CONDCLIENTE",
                                       "CNPJ_CPF",   "CGF",         "FORNEC",   "CLIENTE",  "UF",     "ITEM",      "REFMOTIVO",
                                       "CODICMS"};
    return c;
}

} // namespace

// The number is brought to five digits before the year is put in front, so that a short number
// cannot run into the year; the joined text then fills eleven places. Without a row the field is
// eleven zeros, which keeps the fields after it in position.
QString NumeroAIDF(const Reg &aidf)
{
    if (aidf.isEmpty())
        return Zeros(11);
    const fixo::Colunas &a = colunasAidf();
    return Digitos(a.texto(aidf, ca::AIDFANO).trimmed() + Digitos(a.texto(aidf, ca::AIDFNUM), 5), 11);
}

// --- Header and closing records ------------------------------------------------------------

QString Reg10(const Reg &t, int numero)
{
    // TIPO is written one higher than stored, so a stored 0 goes out as "1". Reg21 adds two to the
    // accountant's TIPO, so the two offsets are not interchangeable.
    const QString corpo = QStringLiteral("10") + Texto(semMascaraSi(t, "IDENTIFIC"), 20) +
                          Texto(QString::number(InteiroDe(t, "TIPO") + 1), 1) + Texto(semAcentoSi(t, "RAZAOSOC"), 40) +
                          Texto(semAcentoSi(t, "CONTATO"), 20) + Texto(semAcentoSi(t, "CARGO"), 15) + TextoAntes(semMascaraSi(t, "FONE"), 12) +
                          TextoAntes(semMascaraSi(t, "FAX"), 12);
    return Fecha(corpo, numero);
}

// The transmitter's row has a NUMERO column of its own, so the address is written as it is,
// without DivideEndereco. The municipality code comes from the caller, which looks it up or passes
// a placeholder when there is no row.
QString Reg11(const Reg &t, const QString &codMunic, int numero)
{
    const QString corpo = QStringLiteral("11") + Texto(semAcentoSi(t, "ENDER"), 40) + Texto(TextoDe(t, "NUMERO"), 5) +
                          Texto(semAcentoSi(t, "COMP"), 20) + Texto(semAcentoSi(t, "BAIRRO"), 15) + Digitos(semMascaraSi(t, "CEP"), 8) +
                          Digitos(codMunic, 5) + Texto(TextoDe(t, "UF"), 2) + Texto(semAcentoSi(t, "EMAIL"), 50);
    return Fecha(corpo, numero);
}

QString Reg20(const Reg &e, const QString &codMunic, const QDate &ini, const QDate &fim, const QString &finalidade,
              int numero)
{
    // The company's number is taken from the end of ENDER, unlike the transmitter's and the
    // accountant's, which are read from a NUMERO column. The street returned already has its
    // accents removed, so it is not treated again below.
    QString rua, num;
    DivideEndereco(TextoDe(e, "ENDER"), &rua, &num);
    const QString corpo = QStringLiteral("20") + Texto(semMascaraSi(e, "CGF"), 9) + Texto(semAcentoSi(e, "RAZAOSOC"), 60) + Texto(rua, 40) +
                          Texto(num, 5) + Texto(semAcentoSi(e, "COMP"), 20) + Texto(semAcentoSi(e, "BAIRRO"), 30) + Digitos(codMunic, 5) +
                          Texto(TextoDe(e, "UF"), 2) + Digitos(semMascaraSi(e, "CEP"), 8) + TextoAntes(semMascaraSi(e, "FONE"), 12) + Data(ini) +
                          Data(fim) + Texto(finalidade.left(2), 2) + Zeros(8) + QStringLiteral("0") +
                          TextoAntes(semMascaraSi(e, "FAX"), 12) + QStringLiteral("NN") + Texto(semAcentoSi(e, "EMAIL"), 50);
    return Fecha(corpo, numero);
}

QString Reg21(const Reg &c, const QString &codMunic, int numero)
{
    // Here TIPO goes out two higher than stored: 0 becomes "2" and 1 becomes "3". CRC is the one
    // field that loses both its mask and its accents, since it may hold letters as well as
    // separators.
    const QString corpo = QStringLiteral("21") + Texto(semMascaraSi(c, "IDENTIFIC"), 20) +
                          Texto(QString::number(InteiroDe(c, "TIPO") + 2), 1) + Texto(semAcentoSi(c, "RAZAOSOC"), 40) +
                          Texto(RemoveAcento(semMascaraSi(c, "CRC")), 15) + Texto(semAcentoSi(c, "ENDER"), 40) + Texto(TextoDe(c, "NUMERO"), 5) +
                          Texto(semAcentoSi(c, "COMP"), 20) + Texto(semAcentoSi(c, "BAIRRO"), 15) + Digitos(semMascaraSi(c, "CEP"), 8) +
                          Digitos(codMunic, 5) + Texto(TextoDe(c, "UF"), 2) + Texto(semAcentoSi(c, "EMAIL"), 50) +
                          TextoAntes(semMascaraSi(c, "FONE"), 12) + TextoAntes(semMascaraSi(c, "FAX"), 12);
    return Fecha(corpo, numero);
}

// The texts come from the product table, not from a document's item. The unit has two places here
// and three in Reg60.
QString Reg30(const QString &codProd, const QString &prod, const QString &unid, int numero)
{
    fixo::Linha l;
    l.literal(QLatin1String("30")).textoSemAcento(codProd, 30).textoSemAcento(prod, 60).textoSemAcento(unid, 2);
    l.literal(QLatin1String("1")).brancos(20);
    return l.fecha(numero);
}

// Takes no data: the 52 zeros fill four amounts of 13 places, and only the line number changes.
QString Reg86(int numero)
{
    return Fecha(QStringLiteral("86") + Zeros(52), numero);
}

QString Reg87(const Reg &s, int numero)
{
    QString corpo = QStringLiteral("87");
    // The order of the names is the order of the amounts in the line. A name added, removed or
    // moved shifts the amounts after it; the same holds for the list in Reg88.
    for (const char *c : {"ECMERCDET", "ECSAIDANTRIB", "ECOUTROS", "ECBENSATIVO", "EDMERCREC", "EDOUTROS"})
        corpo += Dinheiro(ValorDe(s, c));
    return Fecha(corpo, numero);
}

QString Reg88(const Reg &s, int numero)
{
    QString corpo = QStringLiteral("88");
    for (const char *c : {"CPRESUMIDO", "CINCETFISCAL", "CICMSANT", "CDIFALIQ", "CRESTIND", "CTRANSFERIDO", "CICMSIMPDIF",
                          "COUTROS", "CRESSSUBSTRIB", "DTRANFCRED", "DDIFALIQ", "DOUTROS"})
        corpo += Dinheiro(ValorDe(s, c));
    return Fecha(corpo, numero);
}

// The balance is written without its sign, so -150.00 and 150.00 give the same digits and only
// condicao, just before it, can tell them apart. The other two amounts go out as given. The zeros
// stand for two and six amounts of 13 places.
QString Reg90(const QString &condicao, Fixo saldo, Fixo creditoAnterior, Fixo aTransportar, int numero)
{
    const QString corpo = QStringLiteral("90") + Texto(condicao, 1) + Dinheiro(saldo.abs()) + Zeros(26) +
                          Dinheiro(creditoAnterior) + Dinheiro(aTransportar) + Zeros(13 * 6);
    return Fecha(corpo, numero);
}

QString Reg95(const Reg &e, int numero)
{
    return Fecha(QStringLiteral("95") + Texto(semMascaraSi(e, "CGF"), 9) + Digitos(QString::number(numero - 2), 10), numero);
}

// Carries its own line number as the total of lines, which is right only while it stays the last
// record written.
QString Reg99(int numero)
{
    return Fecha(QStringLiteral("99") + Digitos(QString::number(numero), 10), numero);
}

// --- Document records ------------------------------------------------------------------------

namespace {

// The columns of an item the item records read, by their number.
namespace ci {
// Positions in the list of colunasItem, from QUANT at 0 to VRBRUTO at 20; keep both in the same
// order.
enum : int { QUANT, VRLIQ, CODPROD, UNID, CFOP, CST, NBASEICMS, NVRICMS, ABASEICMS, AVRICMS, ATIPOICMS, IBASEICMS,
             IVRICMS, ITIPOICMS, CODICMS, BASEIPI, IVRIPI, OVRIPI, NVRIPI, CODIPI, VRBRUTO };
}

const fixo::Colunas &colunasItem()
{
    thread_local const fixo::Colunas c{"QUANT", "VRLIQ", "CODPROD", "UNID", "CFOP", "CST", "NBASEICMS", "NVRICMS",
                                       "ABASEICMS", "AVRICMS", "ATIPOICMS", "IBASEICMS", "IVRICMS", "ITIPOICMS",
                                       "CODICMS", "BASEIPI", "IVRIPI", "OVRIPI", "NVRIPI", "CODIPI", "VRBRUTO"};
    return c;
}

// The same for the sums (a list of its own: the sums also read documents' headers).
namespace cs {
// Positions in the list of colunasSoma. They are not those of the item list: CODICMS is 3 here and
// 14 there, so an index of one list must not be used with the other.
enum : int { ATIPOICMS, ABASEICMS, AVRICMS, CODICMS, QUANT, VRLIQ };
}

const fixo::Colunas &colunasSoma()
{
    thread_local const fixo::Colunas c{"ATIPOICMS", "ABASEICMS", "AVRICMS", "CODICMS", "QUANT", "VRLIQ"};
    return c;
}

} // namespace

// Adds one item to the document's sums. Types 02 and 03 add base and tax, 04 and 07 add the tax
// alone, and another type changes only the count. The sums are never cleared here, so each
// document needs a fresh Somas. The row may also be a document's header; escreveDocumento does
// that for documents without items.
void SomaItem(Somas &s, const Reg &item)
{
    const fixo::Colunas &c = colunasSoma();
    ++s.itens;
    // The trimmed values are views and may point into these strings, so the strings must live as
    // long as the views. Each view has its own, so that reading the second column cannot overwrite
    // the text behind the first.
    QString guardaTipo, guardaCodigo;
    const QStringView tipo = QStringView(c.textoEm(item, cs::ATIPOICMS, guardaTipo)).trimmed();
    if (tipo == QLatin1String("02")) {
        s.base02 += c.fixo(item, cs::ABASEICMS);
        s.icms02 += c.fixo(item, cs::AVRICMS);
    } else if (tipo == QLatin1String("03")) {
        s.base03 += c.fixo(item, cs::ABASEICMS);
        s.icms03 += c.fixo(item, cs::AVRICMS);
    } else if (tipo == QLatin1String("04")) {
        s.icms04 += c.fixo(item, cs::AVRICMS);
    } else if (tipo == QLatin1String("07")) {
        s.icms07 += c.fixo(item, cs::AVRICMS);
    }
    // Tested apart from the type above, so one item can add to both. With code 02, a quantity of 3
    // at 10.50 adds 31.50. The product is not rounded here; Reg69 rounds the sum.
    if (QStringView(c.textoEm(item, cs::CODICMS, guardaCodigo)).trimmed() == QLatin1String("02"))
        s.isento += c.fixo(item, cs::QUANT) * c.fixo(item, cs::VRLIQ);
}

// One layout for both kinds of document, filled from different columns. A received document gives
// its own number, CFOP and entry date; an issued one gives the form number of its AIDF row, CFOP1
// and the exit date. The date that decides the model follows the same choice.
QString Reg40(Tipo t, const Reg &doc, const Reg &aidf, int numero)
{
    const bool rec = t == Tipo::Recebido;
    const fixo::Colunas &c = colunasCabecalho();
    const QDate dataModelo = c.data(doc, rec ? ch::DTENT : ch::DTEMISSAO);
    fixo::Linha l;
    l.literal(QLatin1String("40")).texto(c.texto(doc, ch::OPERACAO), 2).texto(Modelo(c.texto(doc, ch::MODELO), dataModelo), 2);
    l.brancos(6).digitos(rec ? c.texto(doc, ch::CODIGO) : colunasAidf().texto(aidf, ca::FORMULARIO), 10);
    l.digitos(semPontoSi(c.texto(doc, rec ? ch::CFOP : ch::CFOP1)), 5);
    l.data(c.data(doc, ch::DTEMISSAO)).data(c.data(doc, rec ? ch::DTENT : ch::DTSAIDA)).literal(QLatin1String("0000"));
    // FRETE and FATURA are written one higher than stored, 0 as "1" and 1 as "2". Keeping the
    // first character holds each field to one place, which the positions after it depend on.
    l.texto(QString::number(c.inteiro(doc, ch::FRETE) + 1).left(1), -1).texto(QString::number(c.inteiro(doc, ch::FATURA) + 1).left(1), -1);
    l.texto(Situacao(c.texto(doc, ch::SITUACAO)), 2).brancos(15);
    // No AIDF number is written for a received document; its place is held by as many zeros as
    // NumeroAIDF gives characters.
    if (rec)
        l.zeros(11);
    else
        l.texto(NumeroAIDF(aidf), -1);
    l.brancos(20).literal(QLatin1String("00000"));
    return l.fecha(numero);
}

// Writes one item, with quantity and unit value twice: as entered, then in the standard unit. With
// a factor of 12, 2 units at 60.00 are followed by 24 at 5.00, so the product stays 120.00. conv
// must already be valid, which GeracaoSisif::fator checks. ordem is the item's place in its
// document, from 1.
QString Reg60(Tipo t, const Reg &item, int ordem, const QString &operacao, const ConversaoUnid &conv, int numero)
{
    const fixo::Colunas &c = colunasItem();
    const QString op = operacao.trimmed();
    const bool codigos = op == QLatin1String("01") || op == QLatin1String("02");
    const Fixo quant = c.fixo(item, ci::QUANT), vrLiq = c.fixo(item, ci::VRLIQ);
    // Written field by field into the line (a record per item: a text per field cost more
    // than the rest of the record).
    // Each text field written before the next is read (g holds one that is not a text).
    QString g;
    fixo::Linha l;
    l.literal(QLatin1String("60")).numero(ordem, 4);
    l.textoSemAcento(c.textoEm(item, ci::CODPROD, g), 30);
    l.decimal(quant, 4, 13).decimal(vrLiq, 4, 15);
    l.textoSemAcento(c.textoEm(item, ci::UNID, g), 3);
    // The converted values have more decimals than the entered ones, 8 and 6 against 4, because
    // dividing by a factor seldom ends evenly: 1.00 over 12 is written as 0.083333.
    l.decimal(conv.quantidade(quant), 8, 17).decimal(conv.valorUnitario(vrLiq), 6, 15);
    l.digitos(semPontoSi(c.textoEm(item, ci::CFOP, g)), 5);
    // CST belongs only to issued documents of operation 03. The others get blanks of the same
    // width, so that the amounts after it do not move.
    if (t == Tipo::Emitido && op == QLatin1String("03"))
        l.textoSemAcento(c.textoEm(item, ci::CST, g), 3);
    else
        l.brancos(3);
    l.brancos(3);
    l.dinheiro(c.fixo(item, ci::NBASEICMS)).dinheiro(c.fixo(item, ci::NVRICMS));
    l.dinheiro(c.fixo(item, ci::ABASEICMS)).dinheiro(c.fixo(item, ci::AVRICMS));
    l.digitos(c.textoEm(item, ci::ATIPOICMS, g), 2);
    l.dinheiro(c.fixo(item, ci::IBASEICMS)).dinheiro(c.fixo(item, ci::IVRICMS));
    l.digitos(c.textoEm(item, ci::ITIPOICMS, g), 2);
    // Operations 01 and 02 carry the item's own tax codes; another operation gets "00". The IPI
    // code further down follows the same test.
    if (codigos)
        l.digitos(c.textoEm(item, ci::CODICMS, g), 2);
    else
        l.literal(QLatin1String("00"));
    l.dinheiro(c.fixo(item, ci::BASEIPI)).dinheiro(c.fixo(item, ci::IVRIPI));
    l.dinheiro(c.fixo(item, ci::OVRIPI)).dinheiro(c.fixo(item, ci::NVRIPI));
    if (codigos)
        l.digitos(c.textoEm(item, ci::CODIPI, g), 2);
    else
        l.literal(QLatin1String("00"));
    l.brancos(15).decimal(c.fixo(item, ci::VRBRUTO), 4, 15);
    return l.fecha(numero);
}

// Identifies the other party: supplier columns for a received document, customer columns for an
// issued one. CNPJ_CPF, CGF and UF have the same names in both headers.
QString Reg62(Tipo t, const Reg &doc, int numero)
{
    const bool rec = t == Tipo::Recebido;
    const fixo::Colunas &c = colunasCabecalho();
    fixo::Linha l;
    l.literal(QLatin1String("62")).digitos(c.texto(doc, rec ? ch::CONDFORNEC : ch::CONDCLIENTE), 2);
    l.textoSemMascara(c.texto(doc, ch::CNPJ_CPF), 14).textoSemMascara(c.texto(doc, ch::CGF), 20);
    l.textoSemAcento(c.texto(doc, rec ? ch::FORNEC : ch::CLIENTE), 60).texto(c.texto(doc, ch::UF), 2).zeros(14);
    return l.fecha(numero);
}

// Written for issued documents only, since its series and form number come from the AIDF row,
// which Reg40 does not use for a received document either.
QString Reg6602(const Reg &aidf, int numero)
{
    fixo::Linha l;
    const fixo::Colunas &a = colunasAidf();
    l.literal(QLatin1String("6602")).textoSemAcento(a.texto(aidf, ca::SERIE), 3).textoSemAcento(a.texto(aidf, ca::SUBSERIE), 3);
    l.digitos(a.texto(aidf, ca::FORMULARIO), 10);
    return l.fecha(numero);
}

QString Reg67(Tipo t, const Reg &doc, const Reg &aidf, const Reg &empresa, int numero)
{
    const bool rec = t == Tipo::Recebido;
    QString ini = TextoDe(doc, "REFDOCINI").trimmed(), fim = TextoDe(doc, "REFDOCFIM").trimmed();
    // Settles the range of documents referred to. With both ends blank the document refers to
    // itself, by CODIGO when received or by the AIDF form number when issued. With one end blank
    // the other is used twice: a start of 120 and no end gives 120 to 120.
    if (ini.isEmpty() && fim.isEmpty())
        ini = fim = (rec ? TextoDe(doc, "CODIGO") : TextoDe(aidf, "FORMULARIO")).trimmed();
    else if (ini.isEmpty())
        ini = fim;
    else if (fim.isEmpty())
        fim = ini;
    const QDate dataModelo = DataDe(doc, rec ? "DTENT" : "DTEMISSAO");
    // A received document is identified by the supplier's CNPJ_CPF and marked "2", an issued one
    // by the company's CGF and marked "1". The two choices must change together, or the mark would
    // no longer describe the number before it.
    const QString corpo = QStringLiteral("67") + Texto(Modelo(TextoDe(doc, "MODELO"), dataModelo), 2) + Brancos(6) +
                          Digitos(ini, 10) + Digitos(fim, 10) + Texto(rec ? semMascaraSi(doc, "CNPJ_CPF") : semMascaraSi(empresa, "CGF"), 20) +
                          (rec ? QStringLiteral("2") : QStringLiteral("1")) + Digitos(TextoDe(doc, "REFMOTIVO"), 2) +
                          Texto(Situacao(TextoDe(doc, "SITUACAO")), 2) + Zeros(13 * 5) + (rec ? Zeros(11) : NumeroAIDF(aidf)) +
                          Texto(semMascaraSi(doc, "REFOBS"), 100) + QStringLiteral("00") + Brancos(6) + Zeros(20);
    return Fecha(corpo, numero);
}

namespace {

// The columns of a document's header its totals record reads, by their number (once per
// document).
namespace cdoc {
// Positions in the list of colunasDocumento, shared by TotalDocumento and Reg69; both orders must
// stay equal.
enum : int { VALOR, FRETE, VRFRETE, VROUTRAS, VRDESCONT, OPERACAO, NVRIPI, VRSEGURO, NBASEICMS, NVRICMS, IBASEICMS,
             IVRICMS, BASEIPI, IVRIPI, OVRIPI };
}

const fixo::Colunas &colunasDocumento()
{
    thread_local const fixo::Colunas c{"VALOR",     "FRETE",     "VRFRETE", "VROUTRAS", "VRDESCONT",
                                       "OPERACAO",  "NVRIPI",    "VRSEGURO", "NBASEICMS", "NVRICMS",
                                       "IBASEICMS", "IVRICMS",   "BASEIPI", "IVRIPI",   "OVRIPI"};
    return c;
}

} // namespace

// Adds up the document's total from the header and the item sums. With VALOR 1000, VRFRETE 50 and
// FRETE 1, VROUTRAS 10, VRDESCONT 20, icms03 30 in operation 03, NVRIPI 40 and VRSEGURO 5, it is
// 1115; with FRETE 0 it is 1065. The sums must be complete before the call.
Fixo TotalDocumento(const Reg &doc, const Somas &s)
{
    const fixo::Colunas &c = colunasDocumento();
    Fixo total = c.fixo(doc, cdoc::VALOR);
    // Freight enters the total only when FRETE is 1. A blank or non-numeric value reads as 0 and
    // leaves it out, though Reg69 still writes VRFRETE in its own field.
    if (c.texto(doc, cdoc::FRETE).trimmed().toInt() == 1)
        total += c.fixo(doc, cdoc::VRFRETE);
    total += c.fixo(doc, cdoc::VROUTRAS);
    total -= c.fixo(doc, cdoc::VRDESCONT);
    total += s.icms07;
    // The tax of type 03 is part of the total only in operation 03, while that of type 07 is added
    // in every operation.
    if (c.texto(doc, cdoc::OPERACAO).trimmed() == QLatin1String("03"))
        total += s.icms03;
    total += c.fixo(doc, cdoc::NVRIPI);
    total += c.fixo(doc, cdoc::VRSEGURO);
    return total;
}

// Closes a document with the item count and 22 amounts. Reg69Transporte writes the same record
// with zeros in the amounts it lacks, so a field added or moved here has to be changed there too.
QString Reg69(const Reg &doc, const Somas &s, Fixo vrOutros, int numero)
{
    const fixo::Colunas &c = colunasDocumento();
    fixo::Linha l;
    auto v = [&](int k) { return c.fixo(doc, k); };
    l.literal(QLatin1String("69")).numero(s.itens, 4).dinheiro(v(cdoc::VALOR)).dinheiro(v(cdoc::VRFRETE));
    l.dinheiro(v(cdoc::VROUTRAS)).dinheiro(v(cdoc::VRDESCONT)).dinheiro(TotalDocumento(doc, s)).dinheiro(s.icms07);
    // The exempt value is the one sum made of quantities times unit values, which can have more
    // than two decimals. It is rounded once, on the total, so that the rounding of single items
    // does not add up.
    l.dinheiro(v(cdoc::NBASEICMS)).dinheiro(v(cdoc::NVRICMS)).dinheiro(s.isento.arredonda(2)).dinheiro(vrOutros);
    l.dinheiro(s.base02).dinheiro(s.icms02).dinheiro(s.base03).dinheiro(s.icms03).dinheiro(s.icms04);
    l.dinheiro(v(cdoc::IBASEICMS)).dinheiro(v(cdoc::IVRICMS)).dinheiro(v(cdoc::BASEIPI));
    l.dinheiro(v(cdoc::IVRIPI)).dinheiro(v(cdoc::OVRIPI)).dinheiro(v(cdoc::NVRIPI));
    l.dinheiro(v(cdoc::VRSEGURO));
    return l.fecha(numero);
}

// Follows Reg40 for a transport bill but has no operation field. The model is judged by the entry
// date, as for a received document, and eleven zeros hold the place of the AIDF number.
QString Reg4104(const Reg &tr, int numero)
{
    const QString corpo = QStringLiteral("4104") + Texto(Modelo(TextoDe(tr, "MODELO"), DataDe(tr, "DTENT")), 2) + Brancos(6) +
                          Digitos(TextoDe(tr, "CODIGO"), 10) + Digitos(semPontoSi(TextoDe(tr, "CFOP")), 5) + Data(DataDe(tr, "DTEMISSAO")) +
                          Data(DataDe(tr, "DTENT")) + QString::number(InteiroDe(tr, "FRETE") + 1).left(1) +
                          QString::number(InteiroDe(tr, "FATURA") + 1).left(1) + Texto(Situacao(TextoDe(tr, "SITUACAO")), 2) +
                          Brancos(15) + Zeros(11);
    return Fecha(corpo, numero);
}

QString Reg6201(const Reg &tr, int numero)
{
    const QString corpo = QStringLiteral("6201") + Texto(semMascaraSi(tr, "CNPJ_CPF"), 14) + Texto(semMascaraSi(tr, "CGF"), 20) +
                          Texto(semAcentoSi(tr, "FORNEC"), 60) + Texto(TextoDe(tr, "UF"), 2) + Zeros(14);
    return Fecha(corpo, numero);
}

// Keeps the positions of Reg69: four zeros for the item count, 26 for freight and other charges,
// 13 for the type 07 tax, 13 for the exempt value, and twelve amounts of zeros at the end. The
// total is VALOR less the discount: 500 with a discount of 20 gives 480.
QString Reg69Transporte(const Reg &tr, Fixo vrLiq, Fixo vrDescont, Fixo vrOutros, int numero)
{
    const QString corpo = QStringLiteral("69") + Zeros(4) + Dinheiro(vrLiq) + Zeros(26) + Dinheiro(vrDescont) +
                          Dinheiro(ValorDe(tr, "VALOR") - vrDescont) + Zeros(13) + Dinheiro(ValorDe(tr, "BASEICMS")) +
                          Dinheiro(ValorDe(tr, "VRICMS")) + Zeros(13) + Dinheiro(vrOutros) + Zeros(13 * 12);
    return Fecha(corpo, numero);
}

// DTCONT is written twice, once whole and once as its first six characters. The discount is a
// parameter because the caller calculates it with contas::Calcula; the other amounts are the
// stored ones.
QString Reg7004(const Reg &te, Fixo vrDescont, int numero)
{
    const QDate cont = DataDe(te, "DTCONT");
    const QString corpo = QStringLiteral("7004") + Brancos(6) + Digitos(TextoDe(te, "CODIGO"), 10) +
                          TextoAntes(semMascaraSi(te, "TELNUM"), 12) + Digitos(semPontoSi(TextoDe(te, "CFOP")), 5) +
                          Data(DataDe(te, "DTEMISSAO")) + Data(cont) + Data(DataDe(te, "DTVENC")) + Data(cont).left(6) + Brancos(3) +
                          QStringLiteral("01") + Texto(semMascaraSi(te, "CNPJ_CPF"), 20) + QStringLiteral("2") +
                          Texto(semAcentoSi(te, "FORNEC"), 60) + Texto(TextoDe(te, "UF"), 2) + Dinheiro(ValorDe(te, "VALOR")) + Zeros(13) +
                          Dinheiro(vrDescont) + Dinheiro(ValorDe(te, "BASEICMS")) + Dinheiro(ValorDe(te, "VRICMS"));
    return Fecha(corpo, numero);
}

// The amounts all come from the row; unlike the transport and telecommunication records, this one
// takes no calculated value.
QString Reg7600(const Reg &el, int numero)
{
    const QDate cont = DataDe(el, "DTCONT");
    const QString corpo = QStringLiteral("7600") + Brancos(6) + Digitos(TextoDe(el, "CODIGO"), 10) + Digitos(TextoDe(el, "CONTA"), 15) +
                          Digitos(semPontoSi(TextoDe(el, "CFOP")), 5) + Data(DataDe(el, "DTEMISSAO")) + Data(cont) +
                          Data(DataDe(el, "DTVENC")) + Data(cont).left(6) + QStringLiteral("00201") +
                          Texto(semMascaraSi(el, "CNPJ_CPF"), 20) + QStringLiteral("2") + Texto(semAcentoSi(el, "FORNEC"), 60) +
                          Texto(TextoDe(el, "UF"), 2) + Digitos(TextoDe(el, "CONSUMO"), 10) + Dinheiro(ValorDe(el, "VALOR")) +
                          Dinheiro(ValorDe(el, "VRCONSUMO")) + Zeros(26) + Dinheiro(ValorDe(el, "BASEICMS")) +
                          Dinheiro(ValorDe(el, "VRICMS")) + Brancos(15) + Zeros(13);
    return Fecha(corpo, numero);
}

// --- The generation ----------------------------------------------------------------------------

int Passos(Remessa r, bool itens)
{
    // Must agree with the proximoPasso calls made on each path. Closing the month makes five at
    // the end where the first fortnight makes one, hence 15 against 11. With items the documents
    // take five steps in place of two, hence the 3 added.
    return (r == Remessa::PrimeiraQuinzena ? 11 : 15) + (itens ? 3 : 0);
}

namespace {


// One generation of the file: what every phase reads and writes, and the progress shown.
// Each phase writes its records in the file's order; a failure throws ErroGeracao.
class GeracaoSisif : public Geracao
{
public:
    // The tax regime and the number of decimals are read once, before the first record, so that
    // every document and bill of the file is calculated with the same settings.
    GeracaoSisif(const Pedido &pedido, const Progresso &progresso, ArquivoTemporario &arq, const QDate &ini, const QDate &fim)
        : Geracao(progresso, arq, ini, fim), pedido_(pedido),
          regime_(Controle::TextoDoControle(QStringLiteral("DIEFRegime"))), dec_(Controle::InteiroDoControle(QStringLiteral("DFEDec")))
    {
    }

    // The transmitter, the company and the accountant; gives the company's record, which
    // later records name.
    Reg escreveCabecalho();
    // The path without items: no product records and no reserve, each document going straight to
    // its place in the file.
    void escreveDocumentos(const Reg &empresa);
    // With items: the products first, then the documents, from one reading of the period
    // (the documents' lines wait in the file's reserve while their products are gathered).
    void escreveProdutosEDocumentos(const Reg &empresa);
    void escreveContas();
    // The month's closing: other debits and credits (the balance's record comes with the
    // carry, escreveSaldo).
    void escreveApuracao(const QDate &mes);
    // The month's balance from the inputs the carry is stored from.
    void escreveSaldo(const saldo::Entradas &e, const saldo::Apuracao &a);

private:
    // The unit factors, checked before the items are written.
    ConversaoUnid fator(Tipo t, const Documento &d, const Reg &item)
    {
        const ConversaoUnid c = ConversaoDoItem(unidades_, item);
        if (!c.valida)
            throw ErroGeracao{MensagemSemFator(t, d.cab, item)};
        return c;
    }
    void escreveDocumento(Tipo t, const Documento &d, const Reg &empresa);

    // A reference, not a copy: the request must outlive this object. In Gera it does, being the
    // caller's parameter.
    const Pedido &pedido_;
    const QString regime_;
    const int dec_;
};

Reg GeracaoSisif::escreveCabecalho()
{
    // Rows with Flag 3 are left out; the company's table is read without that test. Only the first
    // row of each table is used.
    const Reg transm = Primeiro(LeRegs(cx_, ColunasTransmissor, QStringLiteral("from Transmissor where Flag <> 3"), {}));
    const Reg contab = Primeiro(LeRegs(cx_, ColunasContabilista, QStringLiteral("from Contabilista where Flag <> 3"), {}));
    const Reg empresa = Primeiro(LeRegs(cx_, ColunasEmpresa, QStringLiteral("from Empresa"), {}));

    arq_.escreve(Reg10(transm, arq_.proxima()));
    proximoPasso();
    // The municipality is looked up only when there is a row to look it up from; otherwise five X
    // characters are passed and the record is still written. The company and the accountant are
    // treated alike.
    arq_.escreve(Reg11(transm, transm.isEmpty() ? QStringLiteral("XXXXX") : CodMunic(cx_, transm), arq_.proxima()));
    proximoPasso();
    arq_.escreve(Reg20(empresa, empresa.isEmpty() ? QStringLiteral("XXXXX") : CodMunic(cx_, empresa), ini_, fim_,
                       pedido_.finalidade, arq_.proxima()));
    proximoPasso();
    arq_.escreve(Reg21(contab, contab.isEmpty() ? QStringLiteral("XXXXX") : CodMunic(cx_, contab), arq_.proxima()));
    proximoPasso();
    return empresa;
}

// Gathers products and documents in one reading, although the file needs the products first. The
// document lines go to the reserve while the product table fills, then the products are written
// and the reserve is joined after them.
void GeracaoSisif::escreveProdutosEDocumentos(const Reg &empresa)
{
    // The table is shared by the fiscal generations, so rows left in it by an earlier one would
    // come out here as products of this file.
    TabelasFiscaisDaExecucao().CDSDFItem->esvazia();
    // A unit without a factor stops the file only after every document's products were
    // gathered: a product the table refuses is told first, wherever it is.
    QString semFator;
    auto comDocumento = [&](Tipo t, const int &total, int &feito) {
        // t is copied because comDocumento has already returned when this function is called.
        // total and feito refer to variables that outlive it, so each document reports the count
        // as it stands at that moment, not as it was when the function was made.
        return [&, t](const Documento &d) {
            if (const ResultadoRegra r = IncluiProdutosDosItens(produtos_, unidades_, d.itens); !r)
                throw ErroGeracao{r.mensagem};
            // After the first failure no more documents are written, but the reading goes on for
            // their products. If document 3 lacks a factor and document 9 has a refused product,
            // the message is the one about document 9.
            if (semFator.isEmpty()) {
                try {
                    escreveDocumento(t, d, empresa);
                } catch (const ErroGeracao &e) {
                    semFator = e.texto;
                }
            }
            avanca(total, ++feito);
        };
    };
    arq_.iniciaReserva();
    int feito = 0;
    PercorreRecebidos(*leitura_, ini_, fim_, dec_, Partes::Completo, comDocumento(Tipo::Recebido, nRecebidos_, feito),
                      contaEm(nRecebidos_));
    proximoPasso();
    // The counter starts again because the issued documents report against a total of their own.
    // Both functions refer to this one variable, which works because the first reading is over.
    feito = 0;
    PercorreEmitidos(*leitura_, ini_, fim_, dec_, QString(), Partes::Completo, comDocumento(Tipo::Emitido, nEmitidos_, feito), {},
                     contaEm(nEmitidos_));
    proximoPasso();
    arq_.fechaReserva();
    // Must come before the reserve is joined: after a failure it holds only the documents up to
    // the one that failed.
    if (!semFator.isEmpty())
        throw ErroGeracao{semFator};
    produtos_.percorreNaTabela(
        [this](const QString &codProd, const QString &prod, const QString &unid) {
            arq_.escreve(Reg30(codProd, prod, unid, arq_.proxima()));
        },
        [this](int total, int feitos) { avanca(total, feitos); });
    proximoPasso();
    arq_.juntaReserva(true);
    // Two steps, to make the five that Passos counts for this path.
    proximoPasso();
    proximoPasso();
}

// Writes one document's records in their fixed order: 40, the 60 lines, 62, 6602, 67 and 69. The
// totals record comes last because it needs the sums of all the items, which are added up even
// when the item lines are not asked for.
void GeracaoSisif::escreveDocumento(Tipo t, const Documento &d, const Reg &empresa)
{
    const Reg &c = d.cab;
    const fixo::Colunas &cab = colunasCabecalho();
    const QString op = cab.texto(c, ch::OPERACAO);
    arq_.escreve(Reg40(t, c, d.aidf, arq_.proxima()));
    Somas s;
    // A received document not marked "Sim" in ITEM has no item lines to add up, so its header
    // takes the part of a single item.
    const bool semItens = t == Tipo::Recebido && cab.texto(c, ch::ITEM).trimmed() != QLatin1String("Sim");
    if (semItens) {
        Reg cabecalho = c;
        // Without CODICMS, SomaItem cannot add a quantity times unit value to the exempt sum from
        // a header. The exempt value of such a document is set further down from its net value.
        // The removal is made on a copy, since the document is const.
        cabecalho.remove(QStringLiteral("CODICMS"));
        SomaItem(s, cabecalho);
        // SomaItem counted the header as an item; the totals record has to show none.
        s.itens = 0;
    } else {
        int n = 0;
        for (const Reg &it : d.itens) {
            SomaItem(s, it);
            // Counted before the line is written, so the items are numbered from 1. fator runs
            // while the line's arguments are evaluated, so a unit without a factor stops the
            // generation before that item is written.
            ++n;
            if (pedido_.itens)
                arq_.escreve(Reg60(t, it, n, op, fator(t, d, it), arq_.proxima()));
        }
    }
    if (!operacaoEspecialSi(op))
        arq_.escreve(Reg62(t, c, arq_.proxima()));
    if (t == Tipo::Emitido)
        arq_.escreve(Reg6602(d.aidf, arq_.proxima()));
    // The reference record exists only for documents that state a reason in REFMOTIVO.
    if (!cab.texto(c, ch::REFMOTIVO).trimmed().isEmpty())
        arq_.escreve(Reg67(t, c, d.aidf, empresa, arq_.proxima()));
    Fixo vrLiqDF;
    // Gives the other amounts and also fills vrLiqDF, which the next test uses, so this call must
    // stay ahead of it.
    const Fixo vrOutros = VrOutros(t, c, regime_, dec_, &vrLiqDF);
    if (semItens && cab.texto(c, ch::CODICMS).trimmed() == QLatin1String("02"))
        s.isento = vrLiqDF;
    arq_.escreve(Reg69(c, s, vrOutros, arq_.proxima()));
}

// Received documents first, then issued ones, each group with its own progress count. The order is
// that of escreveProdutosEDocumentos, so the documents come out alike with or without items.
void GeracaoSisif::escreveDocumentos(const Reg &empresa)
{
    int feito = 0;
    PercorreRecebidos(
        *leitura_, ini_, fim_, dec_, Partes::Completo,
        [&](const Documento &d) {
            escreveDocumento(Tipo::Recebido, d, empresa);
            avanca(nRecebidos_, ++feito);
        },
        contaEm(nRecebidos_));
    proximoPasso();
    feito = 0;
    PercorreEmitidos(
        *leitura_, ini_, fim_, dec_, QString(), Partes::Completo,
        [&](const Documento &d) {
            escreveDocumento(Tipo::Emitido, d, empresa);
            avanca(nEmitidos_, ++feito);
        },
        {}, contaEm(nEmitidos_));
    proximoPasso();
}

// Transport, telecommunication and electricity bills of the period.
void GeracaoSisif::escreveContas()
{
    // Transport bills are chosen by entry date, the other two kinds by DTCONT. "between" includes
    // both limits, so bills dated on the first or last day of the period are taken.
    const std::vector<Reg> transportes =
        LeRegs(cx_, {"CODIGO", "MODELO", "CFOP", "DTEMISSAO", "DTENT", "FRETE", "FATURA", "SITUACAO", "CNPJ_CPF", "CGF",
                     "FORNEC", "UF", "VALOR", "DESCONT", "BASEICMS", "VRICMS"},
               QStringLiteral("from Transp where Flag <> 3 and DtEnt between ? and ? order by Codigo, CNPJ_CPF"), {ini_, fim_});
    int feito = 0;
    for (const Reg &t : transportes) {
        const contas::Calculados c =
            contas::Calcula(contas::Conta::Transporte, ValorDe(t, "VALOR"), ValorDe(t, "DESCONT"), ValorDe(t, "BASEICMS"), regime_);
        // The three records of a bill belong together, and 6201 and 69 do not repeat its number:
        // nothing may be written between them.
        arq_.escreve(Reg4104(t, arq_.proxima()));
        arq_.escreve(Reg6201(t, arq_.proxima()));
        arq_.escreve(Reg69Transporte(t, c.vrLiq, c.vrDescont, c.vrOutros, arq_.proxima()));
        avanca(int(transportes.size()), ++feito);
    }
    proximoPasso();
    const std::vector<Reg> telecs =
        LeRegs(cx_, {"CODIGO", "TELNUM", "CFOP", "DTEMISSAO", "DTCONT", "DTVENC", "CNPJ_CPF", "FORNEC", "UF", "VALOR",
                     "DESCONT", "BASEICMS", "VRICMS"},
               QStringLiteral("from Telec where Flag <> 3 and DtCont between ? and ? order by Codigo, CNPJ_CPF"), {ini_, fim_});
    feito = 0;
    for (const Reg &t : telecs) {
        const contas::Calculados c =
            contas::Calcula(contas::Conta::Telecom, ValorDe(t, "VALOR"), ValorDe(t, "DESCONT"), ValorDe(t, "BASEICMS"), regime_);
        arq_.escreve(Reg7004(t, c.vrDescont, arq_.proxima()));
        avanca(int(telecs.size()), ++feito);
    }
    proximoPasso();
    const std::vector<Reg> elets =
        LeRegs(cx_, {"CODIGO", "CONTA", "CFOP", "DTEMISSAO", "DTCONT", "DTVENC", "CNPJ_CPF", "FORNEC", "UF", "CONSUMO",
                     "VALOR", "VRCONSUMO", "BASEICMS", "VRICMS"},
               QStringLiteral("from Elet where Flag <> 3 and DtCont between ? and ? order by Codigo, CNPJ_CPF"), {ini_, fim_});
    feito = 0;
    // Electricity needs no contas::Calcula, as its record holds only stored amounts.
    for (const Reg &e : elets) {
        arq_.escreve(Reg7600(e, arq_.proxima()));
        avanca(int(elets.size()), ++feito);
    }
    proximoPasso();
}

void GeracaoSisif::escreveApuracao(const QDate &mes)
{
    arq_.escreve(Reg86(arq_.proxima()));
    proximoPasso();
    // One row holds the month's other debits and credits, and both records 87 and 88 are filled
    // from it. It is found by the month's period key, not by the dates of the file.
    const Reg socd =
        Primeiro(LeRegs(cx_, ColunasSocd, QStringLiteral("from SOCD where Flag <> 3 and Periodo = ?"), {saldo::Periodo(mes)}));
    arq_.escreve(Reg87(socd, arq_.proxima()));
    proximoPasso();
    arq_.escreve(Reg88(socd, arq_.proxima()));
    proximoPasso();
}

void GeracaoSisif::escreveSaldo(const saldo::Entradas &e, const saldo::Apuracao &a)
{
    // From 20 units on, 20 included, nothing is carried over and the field is zero; below that the
    // whole balance is. Record 90 shows the balance itself in either case.
    const Fixo aTransportar = a.unidades >= Fixo(20) ? Fixo() : a.saldo;
    arq_.escreve(Reg90(a.condicao, a.saldo, e.creditoAnterior, aTransportar, arq_.proxima()));
}

} // namespace

ResultadoRegraCom<Gerado> Gera(const Pedido &pedido, const Progresso &progresso)
{
    // Every choice but the first fortnight closes the month, and so writes records 86 to 90 and
    // stores the carry.
    const bool fechaMes = pedido.remessa != Remessa::PrimeiraQuinzena;
    const ResultadoRegraCom<fixo::ArquivoGerado> r = fixo::GeraArquivo(
        QStringLiteral("SISIF.TXT"), pedido.remessa, pedido.mes, pedido.pasta,
        [&](ArquivoTemporario &arq, const QDate &ini, const QDate &fim) {
            GeracaoSisif g(pedido, progresso, arq, ini, fim);
            const Reg empresa = g.escreveCabecalho();
            g.contaDocumentos();
            if (pedido.itens)
                g.escreveProdutosEDocumentos(empresa);
            else
                g.escreveDocumentos(empresa);
            g.escreveContas();
            // The month's key is its first day even when the period starts later: one beginning on
            // the 16th still gives the 1st.
            const QDate mes(ini.year(), ini.month(), 1);
            // The last two records are the same on both paths but are written at different
            // moments, so they are kept in one function. Record 99 must follow 95, since its
            // number is the total of lines.
            auto escreveFim = [&] {
                arq.escreve(Reg95(empresa, arq.proxima()));
                arq.escreve(Reg99(arq.proxima()));
            };
            fixo::UltimasLinhas ultimas;
            if (fechaMes) {
                g.escreveApuracao(mes);
                // The balance (record 90) and the records after it are written with the carry,
                // from the one reading of the month's inputs under its locks, and the file
                // closed there: their steps are told now (nothing is shown under the locks).
                g.proximoPasso();
                g.proximoPasso();
                // The file so far goes to the disk now: under the locks (which other stations'
                // numbering also waits on) only its last lines are synced.
                if (!arq.sincroniza())
                    throw ErroGeracao{arq.erro() + fixo::ArquivoESaldoMantidos()};
                // Holds references to g and escreveFim, which are local here, so it can run only
                // before this function returns. It is handed to Conclui below, while both still
                // exist.
                ultimas = [&](const saldo::Entradas &e, const saldo::Apuracao &a) {
                    g.escreveSaldo(e, a);
                    escreveFim();
                };
            } else {
                // Nothing waits for a balance in the first fortnight: the file is ended and closed
                // at once, and ultimas stays empty.
                escreveFim();
                g.proximoPasso();
                if (!arq.fecha())
                    throw ErroGeracao{arq.erro() + fixo::ArquivoESaldoMantidos()};
            }

            // The file takes its name together with the month's carry.
            return Conclui(arq, saldo::Gerador::SISIF, pedido.remessa, mes, g.conexao(), ultimas);
        });
    return ResultadoRegraCom<Gerado>(r, Gerado{r.valor.arquivo, r.valor.linhas});
}

} // namespace vx::sisif
