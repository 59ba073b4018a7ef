/*
 * Holds the shared rules of receivables, payables and cheques: how codes are composed, when a
 * document may still be changed, whether a number is free, how an amount splits into instalments,
 * and how linked documents are described. The text and amount functions work on their arguments
 * alone, while the lookups query the main module's connection. Documents are tied to an order or
 * confirmation by the link code CodVinc builds, and the lookups and TextoDocVinc match on that
 * exact text. Rows with Flag 3 count as deleted and are left out, except where TextoDocVinc looks
 * for them on purpose.
 */
#include "finance/financeiro_regras.h"

#include "core/db/campo.h"
#include "core/db/conexao.h"
#include "core/modulos/modulos.h"
#include "core/valores.h"

#include <QVariantList>

namespace vx::financeiro {

namespace {

// FModule and its connection must exist before a function that queries is called; neither is
// checked here.
db::Conexao &con()
{
    return *FModule->conexao();
}


const QString Sim = QStringLiteral("Sim");

// Blanks around the mark are ignored but case is not: "Sim " counts, "SIM" does not.
bool ehSim(const QString &t)
{
    return t.trimmed() == Sim;
}

} // namespace

// Order "123" and confirmation "2" give "123-2". This text is the key stored in CodVinc, so
// changing its form would cut existing documents off from their order.
QString CodVinc(const QString &codPed, const QString &codConf)
{
    return codPed.trimmed() + QLatin1Char('-') + codConf.trimmed();
}

QString CodigoDocPadrao(const QString &codPed, const QString &codConf)
{
    return codPed.trimmed() + QLatin1Char('/') + codConf.trimmed();
}

// Instalment 2 of document "123/1" becomes "123/1-2".
QString CodigoParcela(const QString &codigo, int i)
{
    return codigo.trimmed() + QLatin1Char('-') + QString::number(i);
}

QString CodigoPorConta(const QString &codigo)
{
    return codigo.trimmed() + QStringLiteral("-PC");
}

// An empty result means the receivable may be changed; otherwise it is the message to show.
// Settlement is tested before partial receipts, so a document with both reports the settlement.
QString MotivoRecBloqueado(const QString &baixa, Fixo vrConta)
{
    if (ehSim(baixa))
        return QStringLiteral("Documento já foi dado baixa.");
    if (!vrConta.ehZero())
        return QStringLiteral("Documento já recebeu valor por conta.");
    return QString();
}

// Only the first reason that applies is returned, in the order returned, cleared, passed on; empty
// means not blocked.
QString MotivoChequeBloqueado(const QString &devol, const QString &baixa, const QString &rep)
{
    if (ehSim(devol))
        return QStringLiteral("Cheque devolvido e não acertado com o cliente.");
    if (ehSim(baixa))
        return QStringLiteral("Cheque foi dado baixa.");
    if (ehSim(rep))
        return QStringLiteral("Cheque foi repassado.");
    return QString();
}

// Finds a live receivable with this number, in either case, that does not carry the given link
// code. A row with no link code qualifies too, which needs its own test because a comparison with
// null is never true.
std::optional<RecEncontrado> DocumentoVinculado(const QString &codigo, const QString &codVinc)
{
    const auto rows = con().linhas(QStringLiteral("select Codigo, Cliente, Valor, CodVinc from Rec where Flag <> 3 "
                                                  "and upper(Codigo) = upper(cast(? as varchar(20))) "
                                                  "and (CodVinc is null or CodVinc <> cast(? as varchar(25)))"),
                                   {codigo.trimmed(), codVinc});
    if (rows.empty())
        return std::nullopt;
    const QVariantList &r = rows.front();
    // The link code is selected last but stands before the amount in the result, hence 3 ahead of
    // 2.
    return RecEncontrado{r[0].toString(), r[1].toString(), r[3].toString(), FixoDe(r[2])};
}

QString MsgDocumentoVinculado(const RecEncontrado &r)
{
    return QStringLiteral("Nº do Documento : ") + r.codigo + QStringLiteral("\rCliente : ") + r.cliente
           + QStringLiteral("\rValor : ") + TextoValorMilhar(r.valor)
           + QStringLiteral("\r\rDocumento informado já tem acerto vinculado !");
}

const char *const MsgCodigoRecRepetido = "Já existe documento com este número.  Inclusão negada.";

// True when no live receivable uses the number, upper and lower case taken as equal.
bool CodigoRecLivre(const QString &codigo, const std::optional<QDate> &dtDocDaLinha)
{
    QString sql = QStringLiteral("select count(*) from Rec where Flag <> 3 and upper(Codigo) = upper(cast(? as varchar(20)))");
    QVariantList params{codigo.trimmed()};
    // When a line already stored is being edited, its own row must not count as a duplicate; it is
    // recognised by its code and document date together.
    if (dtDocDaLinha) {
        sql += QStringLiteral(" and not (Codigo = cast(? as varchar(20)) and DtDoc = ?)");
        params << codigo.trimmed() << *dtDocDaLinha;
    }
    return con().valor(sql, params).toInt() == 0;
}

// A cheque is identified by bank, number and account together. Bank and number are compared as
// stored, so they should come in the form FormataBanco and FormataCheque give; only the account
// ignores case.
std::optional<ChequeEncontrado> ChequeVinculado(const QString &codBanco, const QString &cheque, const QString &conta,
                                                const QString &codVinc)
{
    const auto rows = con().linhas(QStringLiteral("select Cheque, Titular, Cliente from RCh where Flag <> 3 "
                                                  "and CodBanco = cast(? as varchar(3)) and Cheque = cast(? as varchar(7)) "
                                                  "and upper(Conta) = upper(cast(? as varchar(15))) "
                                                  "and (CodVinc is null or CodVinc <> cast(? as varchar(25)))"),
                                   {codBanco.trimmed(), cheque.trimmed(), conta.trimmed(), codVinc});
    if (rows.empty())
        return std::nullopt;
    const QVariantList &r = rows.front();
    return ChequeEncontrado{r[0].toString(), r[1].toString(), r[2].toString()};
}

QString MsgChequeVinculado(const ChequeEncontrado &c)
{
    return QStringLiteral("Nº do Cheque : ") + c.cheque + QStringLiteral("\rTítular : ") + c.titular
           + QStringLiteral("\rCliente : ") + c.cliente + QStringLiteral("\r\rCheque informado já tem acerto vinculado !");
}

// The number has to be unique within one supplier only; two suppliers may use the same one.
bool CodigoPagLivre(const QString &codigo, int codFornec)
{
    return con().valor(QStringLiteral("select count(*) from Pag where Flag <> 3 "
                                      "and upper(Codigo) = upper(cast(? as varchar(20))) and CodFornec = ?"),
                       {codigo.trimmed(), codFornec})
               .toInt()
           == 0;
}

// Keeps the digits and drops the rest, so "123" and "000.123" both give "000.123". No digits, or
// more than six, give an empty string, which callers must take as invalid.
QString FormataCheque(const QString &digitado)
{
    QString d;
    for (QChar c : digitado)
        if (c.isDigit())
            d += c;
    if (d.isEmpty() || d.size() > 6)
        return QString();
    d = d.rightJustified(6, QLatin1Char('0'));
    return d.left(3) + QLatin1Char('.') + d.mid(3);
}

QString FormataBanco(const QString &digitado)
{
    const QString t = digitado.trimmed();
    // "1" becomes "001"; an empty code stays empty instead of turning into "000", and one longer
    // than three characters is not cut.
    return t.isEmpty() ? t : t.rightJustified(3, QLatin1Char('0'));
}

// Splits the amount into n instalments whose sum is exactly restante; fewer than one counts as
// one. The first falls parcP days after the document and each later one parcR days after the one
// before it.
std::vector<Parcela> CalculaParcelas(Fixo restante, int n, const QDate &dtDoc, int parcP, int parcR)
{
    if (n < 1)
        n = 1;
    const Fixo a = (restante / n).arredonda(2);
    // The rounding difference goes to the first instalment: 100,00 in 3 gives 33,33 with 0,01
    // left, so 33,34, 33,33, 33,33. It can be negative: 200,00 in 3 gives 66,66, 66,67, 66,67.
    const Fixo c = (restante - a * n).arredonda(4);   // exact: every term has four decimals
    std::vector<Parcela> ps;
    QDate venc = dtDoc;
    for (int i = 1; i <= n; ++i) {
        venc = venc.addDays(i == 1 ? parcP : parcR);
        ps.push_back({i, venc, i == 1 ? a + c : a});
    }
    return ps;
}

// Fine and discount are percentages of the amount: 1.000,00 with 2 and 5 gives 20,00 and 50,00.
// The net value takes off the discount only, here 950,00; interest and fine are not added to it.
ValoresDoc CalculaValoresDoc(Fixo valor, Fixo jrMes, Fixo multa, Fixo descont)
{
    ValoresDoc v;
    v.vrJuro = valores::JuroDiario(valor, jrMes);
    v.vrMulta = (valor * multa / 100).arredonda(2);
    v.vrDesc = (valor * descont / 100).arredonda(2);
    v.vrLiq = valor - v.vrDesc;
    return v;
}

QString TextoValor(Fixo v)
{
    return v.arredonda(2).paraTexto(2);
}

QString TextoValorMilhar(Fixo v)
{
    return v.formata(QStringLiteral("###,###,##0.00"));
}

bool SemParcialRec(const QString &codDoc)
{
    return con().valor(QStringLiteral("select count(*) from RecPC where Flag <> 3 and CodDoc = cast(? as varchar(20))"),
                       {codDoc})
               .toInt()
           == 0;
}

// Without a supplier, partial payments of the document under whichever supplier count.
bool SemParcialPag(const QString &codDoc, std::optional<int> codFornec)
{
    QString sql = QStringLiteral("select count(*) from PagPC where Flag <> 3 and CodDoc = cast(? as varchar(20))");
    QVariantList params{codDoc};
    if (codFornec) {
        sql += QStringLiteral(" and CodFornec = ?");
        params << *codFornec;
    }
    return con().valor(sql, params).toInt() == 0;
}

namespace {

// The due dates of a link code's documents, each with its days from the reference date:
// "10/04/2008 (31) - 10/05/2008 (61)".
void acrescentaPrazo(QString &t, const QDate &d, const QDate &ref)
{
    if (!t.isEmpty())
        t += QStringLiteral(" - ");
    t += db::TextoData(d, true);
    t += QStringLiteral(" (");
    // Negative when the due date lies before the reference date.
    t += QString::number(ref.daysTo(d));
    t += QLatin1Char(')');
}

// The documents of a link code, read in place: the first row's kind and every row's due
// date (a movement listing asks this of each of its sales).  False when there is none.
bool leDocsVinc(const QString &sql, const QString &vinc, bool comTipo, const QDate &ref, DocVinc &r)
{
    bool algum = false;
    con().percorreLidas(sql, {vinc}, [&](const db::LinhaLida &l) {
        // Tested before algum is set, so only the first row, the earliest due, gives the kind.
        if (!algum && comTipo)
            r.tipo = l.texto(0);
        algum = true;
        // The cheque query selects only the date, the others put the kind in front of it, which
        // shifts the date to column 1.
        acrescentaPrazo(r.prazo, l.data(comTipo ? 1 : 0), ref);
        return true;
    });
    return algum;
}

} // namespace

// Describes how a sale is paid. A form other than document or cheque is repeated as kind and term;
// cheques list their dates; documents are sought among the live ones, then the exchanged, then the
// deleted, and the first group with rows wins.
DocVinc TextoDocVinc(bool doPedido, const QString &codPed, const QString &codConf, const QString &formaPgto,
                     const QDate &dataRef)
{
    // The few rows of a link code are sorted after they are found: ordered by the bare
    // column, the engine walks the whole due-date index of the receivables for each code.
    static const QString sqlCheques =
        QStringLiteral("select Data from RCh where Flag <> 3 and CodVinc = cast(? as varchar(25)) order by Data");
    static const QString sqlRec =
        QStringLiteral("select Tipo, DtVenc from Rec where Flag <> 3 and CodVinc = cast(? as varchar(25)) order by DtVenc + 0");
    static const QString sqlTroca = QStringLiteral(
        "select Tipo, DtVenc from RecTroca where Flag <> 3 and CodVinc = cast(? as varchar(25)) order by DtVenc + 0");
    static const QString sqlExcluidos =
        QStringLiteral("select Tipo, DtVenc from Rec where Flag = 3 and CodVinc = cast(? as varchar(25)) order by DtVenc + 0");
    DocVinc r;
    const QString forma = formaPgto.trimmed();
    // The order's documents carry its own link code; a confirmation's carry its code.
    const QString vinc = CodVinc(codPed, doPedido ? QStringLiteral("PD") : codConf);
    if (forma != QLatin1String("Documento")) {
        r.tipo = forma;
        if (forma != QLatin1String("Cheque")) {
            r.prazo = forma;
            return r;
        }
        leDocsVinc(sqlCheques, vinc, false, dataRef, r);
        return r;
    }
    // r can be passed from one attempt to the next because leDocsVinc leaves it untouched when it
    // finds no row.
    if (leDocsVinc(sqlRec, vinc, true, dataRef, r))
        return r;
    if (leDocsVinc(sqlTroca, vinc, true, dataRef, r)) {
        r.tipo = QStringLiteral("Trocado-") + r.tipo;
        return r;
    }
    if (leDocsVinc(sqlExcluidos, vinc, true, dataRef, r)) {
        r.tipo = QStringLiteral("Excluído-") + r.tipo;
        return r;
    }
    r.tipo = QStringLiteral("Doc. não localizado");
    return r;
}

} // namespace vx::financeiro
