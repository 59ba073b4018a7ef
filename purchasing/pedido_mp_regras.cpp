/*
 * Saves, removes and deletes raw-material purchase orders, and works out their discounts, net
 * prices and totals. The three writing operations run their steps inside one joint transaction
 * through naGravacao: they lock the header row, test the confirmations, change the items and then
 * bring the header into line. A refusal or a conflict undoes the whole of it. The totals in the
 * header are derived data, summed again from the item rows after a change, so items must be
 * written before the sum is taken. An order is identified by its number together with its
 * supplier, and queries on order tables skip rows with Flag 3.
 */
#include "purchasing/pedido_mp_regras.h"

#include "core/db/campo.h"
#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/modulos/calculos.h"
#include "core/modulos/modulo_dados.h"
#include "core/modulos/modulos.h"
#include "core/usecundaria.h"
#include "core/db/gravacao_conjunta.h"

#include <QVariantMap>

#include <memory>

namespace vx::pedidomp {

// These are UTF-8 byte strings with accented letters, so code that turns them into a QString goes
// through QString::fromUtf8.
const char *const MsgDescontoFaixa = "O desconto deve estar entre 0 e 100.";
const char *const MsgAlteracaoNegada = "Pedido teve confirmação total.\r\rAlteração negada!";
const char *const MsgJaTemConfirmacao = "Pedido já tem confirmação.  Exclusão cancelada.";
const char *const MsgJaTemItemConfirmado = "Pedido já tem item confirmado.  Exclusão cancelada.";

namespace {

// Counts the order's rows in one table from inside the running transaction. The table name is
// joined to the SQL text because SQL takes no parameter in that place; the callers here pass
// literals.
int contaEm(db::GravacaoConjunta &g, const QString &tabela, const QString &codPed, int codFornec)
{
    db::DataSet *q = g.consulta({QStringLiteral("select count(*) as N from ") + tabela,
                                 QStringLiteral("where Flag <> 3"),
                                 QStringLiteral("and CodPed = cast(:CODPED as varchar(7))"),
                                 QStringLiteral("and CodFornec = :CODFORNEC")});
    const QVariantMap k = ChavePedido(codPed, codFornec);
    for (auto it = k.cbegin(); it != k.cend(); ++it)
        q->setParametro(it.key(), it.value());
    q->open();
    return q->campo(QStringLiteral("N")).asInteger();
}

// Tells whether the order has a 'CT' row in MPPedC, the mark that stops its items from being
// changed. It asks through the transaction's own query, after the header lock was requested, so
// the answer belongs to the same unit of work as the write that follows.
bool temCTEm(db::GravacaoConjunta &g, const QString &codPed, int codFornec)
{
    db::DataSet *q = g.consulta({QStringLiteral("select count(*) as N from MPPedC where Flag <> 3"),
                                 QStringLiteral("and Codigo = 'CT'"),
                                 QStringLiteral("and CodPed = cast(:CODPED as varchar(7))"),
                                 QStringLiteral("and CodFornec = :CODFORNEC")});
    q->setParametro(QStringLiteral("CODPED"), codPed.trimmed());
    q->setParametro(QStringLiteral("CODFORNEC"), codFornec);
    q->open();
    return q->campo(QStringLiteral("N")).asInteger() > 0;
}

// The Flag tests on colour and type stand in the join conditions, not in the where clause. An item
// whose colour or type row is missing or flagged 3 therefore still comes back, with a null
// description; in the where clause the test would drop the item and its value from the totals.
const QStringList SqlItens{QStringLiteral("select a.*, b.Tipo as Cor, c.Tipo as Tipo from MPPedItem a"),
                           QStringLiteral("left outer join MPCor b on (b.Codigo = a.CodCor and b.Flag <> 3)"),
                           QStringLiteral("left outer join MPTipo c on (c.Codigo = a.CodTipo and c.Flag <> 3)"),
                           QStringLiteral("where a.Flag <> 3"),
                           QStringLiteral("and a.CodPed = cast(:CODPED as varchar(7))"),
                           QStringLiteral("and a.CodFornec = :CODFORNEC")};

// Sums an already open item set and leaves its cursor at the end, so work on a current item must
// be finished before the call. An empty set gives the starting totals.
Totais somaItens(db::DataSet *itens)
{
    Totais t;
    for (itens->first(); !itens->eof(); itens->next()) {
        // Each line is rounded to four decimals before it is added, as TotaisPedido does, so both
        // reach the same gross sum.
        t.bruto += (itens->campo(QStringLiteral("VRBRUTO")).asFixo() * itens->campo(QStringLiteral("QtTotal")).asFixo())
                       .arredonda(4);
        t.liq += itens->campo(QStringLiteral("VrTotal")).asFixo();
    }
    return t;
}

// Writes the order's totals (two decimals, as the form shows them) into the header row
// the dataset stands on, when they changed.
void gravaTotais(db::GravacaoConjunta &g, db::DataSet *cab, const Totais &t)
{
    // Rounding comes before the comparison because the header keeps two decimals: a sum of 12.3456
    // has to meet a stored 12.35 as equal, or each save would rewrite an unchanged header.
    const Fixo bruto = t.bruto.arredonda(2);
    const Fixo liq = t.liq.arredonda(2);
    // A null VRBRUTO forces the write even if it would compare equal to the new total, so a header
    // without totals receives them.
    if (cab->campo(QStringLiteral("VRBRUTO")).asFixo() == bruto && cab->campo(QStringLiteral("VRLIQ")).asFixo() == liq
        && !cab->campo(QStringLiteral("VRBRUTO")).isNull())
        return;
    cab->edit();
    cab->campo(QStringLiteral("VRBRUTO")).setAsFixo(bruto);
    cab->campo(QStringLiteral("VRLIQ")).setAsFixo(liq);
    g.grava(cab);
}

// Runs corpo in one transaction and turns its outcome into a result. True confirms; false undoes
// and returns the text corpo left in recusa as a warning; a RegistroAlterado thrown at any depth
// undoes and returns a conflict. Other exceptions are not caught here and go on to the caller.
template <class F>
ResultadoRegra naGravacao(db::Conexao *conexao, F corpo)
{
    std::unique_ptr<db::GravacaoConjunta> g = GravacaoEm(conexao);
    QString recusa;
    try {
        if (!corpo(*g, recusa)) {
            g->desfaz();
            return ResultadoRegra::recusa(recusa, TipoMsg::Cuidado);
        }
        g->confirma();
        return ResultadoRegra();
    } catch (const db::RegistroAlterado &) {
        g->desfaz();
        return ResultadoRegra::conflito();
    }
}

} // namespace

// A null connection selects the default constructor of GravacaoConjunta, so callers without a
// connection of their own can pass null.
std::unique_ptr<db::GravacaoConjunta> GravacaoEm(db::Conexao *c)
{
    return c ? std::make_unique<db::GravacaoConjunta>(c) : std::make_unique<db::GravacaoConjunta>();
}

// Reopens a dataset with new SQL. It is closed and its parameters are cleared first because the
// same dataset is used again within one operation: GravaItem opens the items once to find the row
// and once more to sum them.
void AbreCom(db::DataSet *ds, const QStringList &sql, const QVariantMap &params)
{
    ds->close();
    ds->limpaParametros();
    ds->setSql(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        ds->setParametro(it.key(), it.value());
    ds->open();
}

// The keys must match the :CODPED and :CODFORNEC names in the queries. The number is trimmed here,
// so callers may pass it with surrounding spaces.
QVariantMap ChavePedido(const QString &codPed, int codFornec)
{
    return {{QStringLiteral("CODPED"), codPed.trimmed()}, {QStringLiteral("CODFORNEC"), codFornec}};
}

// Locks the header row until the transaction ends, so two stations changing the same existing
// order go one after the other. False means no header row was found: GravaItem goes on, since the
// first item creates the header, while ExcluiPedido treats it as a conflict.
bool BloqueiaPedido(db::GravacaoConjunta &g, const QString &codPed, int codFornec)
{
    return g.bloqueia({QStringLiteral("select Codigo from MPPed where Flag <> 3"),
                       QStringLiteral("and Codigo = cast(:CODPED as varchar(7))"),
                       QStringLiteral("and CodFornec = :CODFORNEC"), QStringLiteral("with lock")},
                      ChavePedido(codPed, codFornec))
           > 0;
}

// Brings a typed number to one spelling, so that " 007 " and "7" find the same order. Text that is
// not a whole number, or does not fit an int, gives an empty string.
QString NumeroPedido(const QString &texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok ? QString::number(n) : QString();
}

// The text is tested before it is read, because LeDesconto turns unreadable text into zero, which
// would pass the range test. The range applies to the rounded value: 100.004 becomes 100.00 and is
// accepted, 100.01 is refused. Both ends, 0 and 100, are allowed.
ResultadoRegra ConfereDesconto(const QString &texto)
{
    const QString motivo = MotivoReal(texto);
    if (!motivo.isEmpty())
        return ResultadoRegra::recusa(motivo);
    const Fixo d = LeDesconto(texto);
    if (d < Fixo(0) || d > Fixo(100))
        return ResultadoRegra::recusa(QString::fromUtf8(MsgDescontoFaixa));
    return ResultadoRegra();
}

// Discounts are stored in the header as text, and GravaItem compares them as text, so what is
// written and what is compared must both come from this one format.
QString TextoDesconto(Fixo d)
{
    return d.paraTexto(2);
}

// Empty and unreadable text both give zero; a caller that must tell them apart calls
// ConfereDesconto first.
Fixo LeDesconto(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return Fixo();
    bool ok = false;
    const double v = LeReal(t, &ok);
    return ok ? Fixo(v).arredonda(2) : Fixo();
}

// The discounts are applied one after the other, not added: 200 with 10 and 5 gives 180, then 171,
// where a single 15 would give 170. The second counts only when the first is not zero, so 200 with
// 0 and 5 stays 200. Each step is rounded to four decimals; without a discount the price is
// returned as it came.
Fixo PrecoLiquido(Fixo unitario, Fixo d1, Fixo d2)
{
    Fixo liq = unitario;
    if (!d1.ehZero() && !unitario.ehZero()) {
        liq = (unitario * (Fixo(100) - d1) / Fixo(100)).arredonda(4);
        if (!d2.ehZero())
            liq = (liq * (Fixo(100) - d2) / Fixo(100)).arredonda(4);
    }
    return liq;
}

// The numbers are text in the table, so they are cast before max: as text "9" would beat "10". The
// cast needs numeric codes throughout the supplier's orders. With no orders max is null and the
// result is "0".
QString UltimoPedido(int codFornec)
{
    const QVariant v = FModule->conexao()->valor(
        QStringLiteral("select max(cast(Codigo as integer)) from MPPed where Flag <> 3 and CodFornec = ?"), {codFornec});
    return v.isNull() || !v.isValid() ? QStringLiteral("0") : QString::number(v.toLongLong());
}

// The same test as temCTEm, but on the module's connection and outside any joint transaction. Its
// answer may be out of date by the time of a save, which is why GravaItem and EliminaItem test
// again after asking for the lock.
bool TemConfirmacaoTotal(const QString &codPed, int codFornec)
{
    return FModule->conexao()
               ->valor(QStringLiteral("select count(*) from MPPedC where Flag <> 3 and Codigo = 'CT'"
                                      " and CodPed = cast(? as varchar(7)) and CodFornec = ?"),
                       {codPed.trimmed(), codFornec})
               .toInt()
           > 0;
}

// Computes the totals from the item rows without touching the header. The quantity is the
// SomaQtSql expression, and gross and net are rounded to four decimals per line. The sums are not
// cut to two decimals, unlike those gravaTotais stores.
Totais TotaisPedido(const QString &codPed, int codFornec)
{
    Totais t;
    for (const QVariantList &r : FModule->conexao()->linhas(
             QStringLiteral("select VrBruto, VrLiq, ") + calculos::SomaQtSql()
                 + QStringLiteral(" from MPPedItem where Flag <> 3 and CodPed = cast(? as varchar(7)) and CodFornec = ?"),
             {codPed.trimmed(), codFornec})) {
        const Fixo qt = FixoDe(r[2]);
        t.bruto += (FixoDe(r[0]) * qt).arredonda(4);
        t.liq += (FixoDe(r[1]) * qt).arredonda(4);
    }
    return t;
}

// Writes one item and the header that belongs to it. The item goes first, then the items are read
// again and summed, and last the header is created or updated with that sum. An order with a 'CT'
// row is refused before anything is written.
ResultadoRegra GravaItem(const Cabecalho &c, const Item &item, db::Conexao *conexao)
{
    return naGravacao(conexao, [&](db::GravacaoConjunta &g, QString &recusa) {
        const QString codPed = c.codigo.trimmed();
        BloqueiaPedido(g, codPed, c.codFornec);
        if (temCTEm(g, codPed, c.codFornec)) {
            recusa = QString::fromUtf8(MsgAlteracaoNegada);
            return false;
        }
        // The item: the one of the same product, colour and type, or a new one.
        db::DataSet *itens = g.conjunto(FModuleMP->IBDSMPPedItem);
        AbreCom(itens, SqlItens, ChavePedido(codPed, c.codFornec));
        bool achou = false;
        // Product, colour and type together identify an item, the product without regard to case
        // or outer spaces. The break leaves the cursor on the match, and the edit below depends on
        // that position; entering the same combination twice changes one row and adds no second.
        for (itens->first(); !itens->eof(); itens->next())
            if (itens->campo(QStringLiteral("CODPROD")).asString().trimmed().compare(item.codProd.trimmed(),
                                                                                       Qt::CaseInsensitive)
                    == 0
                && itens->campo(QStringLiteral("CODCOR")).asInteger() == item.codCor
                && itens->campo(QStringLiteral("CODTIPO")).asInteger() == item.codTipo) {
                achou = true;
                break;
            }
        if (achou)
            itens->edit();
        else
            itens->append();
        itens->campo(QStringLiteral("CODPED")).setAsString(codPed);
        itens->campo(QStringLiteral("CODFORNEC")).setAsInteger(c.codFornec);
        itens->campo(QStringLiteral("CODPROD")).setAsString(item.codProd.trimmed());
        itens->campo(QStringLiteral("PROD")).setAsString(item.prod.left(40));
        itens->campo(QStringLiteral("CODCOR")).setAsInteger(item.codCor);
        itens->campo(QStringLiteral("CODTIPO")).setAsInteger(item.codTipo);
        // Prices are stored with two decimals although PrecoLiquido works with four, so a net
        // price of 9.9975 is stored as 10.00.
        itens->campo(QStringLiteral("VRBRUTO")).setAsFixo(item.vrBruto.arredonda(2));
        itens->campo(QStringLiteral("VRLIQ")).setAsFixo(item.vrLiq.arredonda(2));
        for (int s = 1; s <= QtSlots; ++s) {
            const std::optional<Fixo> &q = item.qt[size_t(s - 1)];
            if (c.comGrade) {
                if (q && !q->ehZero())
                    itens->campo(QStringLiteral("QT%1").arg(s)).setAsFixo(*q);
            } else if (s == 1) {
                // Without the grid the whole quantity sits in QT1, and a missing quantity is
                // stored as zero.
                itens->campo(QStringLiteral("QT1")).setAsFixo(q ? *q : Fixo());
            }
        }
        g.grava(itens);

        // The header: created with the first item, its data kept in step with the form.
        db::DataSet *cab = g.conjunto(FModuleMP->IBDSMPPed);
        AbreCom(cab,
                {QStringLiteral("select * from MPPed"), QStringLiteral("where Flag <> 3"),
                 QStringLiteral("and Codigo = cast(:CODPED as varchar(7))"), QStringLiteral("and CodFornec = :CODFORNEC")},
                ChavePedido(codPed, c.codFornec));
        const QString d1 = TextoDesconto(c.desc1), d2 = TextoDesconto(c.desc2);
        const QString pj = c.pj ? QStringLiteral("Sim") : QStringLiteral("Não");
        // The items are read again after the save so that the sum includes the row just written.
        // somaItens uses QtTotal and VrTotal, which are not set above, so they have to come from
        // the stored row.
        AbreCom(itens, SqlItens, ChavePedido(codPed, c.codFornec));
        const Totais t = somaItens(itens);
        // No header yet means this is the order's first item. GRADE is set only here, so later
        // saves leave the order's grid kind as it was created.
        if (cab->isEmpty()) {
            cab->append();
            cab->campo(QStringLiteral("CODIGO")).setAsString(codPed);
            cab->campo(QStringLiteral("CODFORNEC")).setAsInteger(c.codFornec);
            cab->campo(QStringLiteral("GRADE")).setAsString(c.comGrade ? QStringLiteral("Sim") : QStringLiteral("Não"));
            cab->campo(QStringLiteral("DTPEDIDO")).setAsDate(c.data);
            cab->campo(QStringLiteral("FORNEC")).setAsString(c.fornec.left(50));
            cab->campo(QStringLiteral("PJ")).setAsString(pj);
            cab->campo(QStringLiteral("DESC1")).setAsString(d1);
            cab->campo(QStringLiteral("DESC2")).setAsString(d2);
            cab->campo(QStringLiteral("VRBRUTO")).setAsFixo(t.bruto.arredonda(2));
            cab->campo(QStringLiteral("VRLIQ")).setAsFixo(t.liq.arredonda(2));
            g.grava(cab);
            return true;
        }
        // The supplier name is cut to 50 characters in the comparison just as in the write;
        // otherwise a longer name would differ from its stored form at each save and the header
        // would be rewritten every time.
        if (cab->campo(QStringLiteral("DTPEDIDO")).asDate() != c.data
            || cab->campo(QStringLiteral("FORNEC")).asString() != c.fornec.left(50)
            || cab->campo(QStringLiteral("DESC1")).asString() != d1 || cab->campo(QStringLiteral("DESC2")).asString() != d2) {
            cab->edit();
            cab->campo(QStringLiteral("DTPEDIDO")).setAsDate(c.data);
            cab->campo(QStringLiteral("FORNEC")).setAsString(c.fornec.left(50));
            cab->campo(QStringLiteral("PJ")).setAsString(pj);
            cab->campo(QStringLiteral("DESC1")).setAsString(d1);
            cab->campo(QStringLiteral("DESC2")).setAsString(d2);
            g.grava(cab);
        }
        gravaTotais(g, cab, t);
        return true;
    });
}

// Removes one item, found by the same three-part key as in GravaItem, and sums the rest into the
// header. Removing the last item keeps the header, with totals of zero; deleting the order itself
// is left to ExcluiPedido.
ResultadoRegra EliminaItem(const QString &codPed, int codFornec, const QString &codProd, int codCor, int codTipo,
                           db::Conexao *conexao)
{
    return naGravacao(conexao, [&](db::GravacaoConjunta &g, QString &recusa) {
        BloqueiaPedido(g, codPed, codFornec);
        if (temCTEm(g, codPed, codFornec)) {
            recusa = QString::fromUtf8(MsgAlteracaoNegada);
            return false;
        }
        db::DataSet *itens = g.conjunto(FModuleMP->IBDSMPPedItem);
        AbreCom(itens, SqlItens, ChavePedido(codPed, codFornec));
        bool achou = false;
        for (itens->first(); !itens->eof(); itens->next())
            if (itens->campo(QStringLiteral("CODPROD")).asString().trimmed().compare(codProd.trimmed(), Qt::CaseInsensitive) == 0
                && itens->campo(QStringLiteral("CODCOR")).asInteger() == codCor
                && itens->campo(QStringLiteral("CODTIPO")).asInteger() == codTipo) {
                achou = true;
                break;
            }
        // Throwing, not returning false, makes naGravacao report a conflict instead of a refusal
        // with a message.
        if (!achou)
            throw db::RegistroAlterado();   // removed at another station meanwhile
        g.marcaExcluido(itens);
        db::DataSet *cab = g.conjunto(FModuleMP->IBDSMPPed);
        AbreCom(cab,
                {QStringLiteral("select * from MPPed"), QStringLiteral("where Flag <> 3"),
                 QStringLiteral("and Codigo = cast(:CODPED as varchar(7))"), QStringLiteral("and CodFornec = :CODFORNEC")},
                ChavePedido(codPed, codFornec));
        if (!cab->isEmpty()) {
            // Reopened after the marking, so the sum is taken over the items that remain and not
            // over the rows read before.
            AbreCom(itens, SqlItens, ChavePedido(codPed, codFornec));
            gravaTotais(g, cab, somaItens(itens));
        }
        return true;
    });
}

// Deletes the items and then the header, as a whole or not at all. The test is stricter than for
// changing an item: any live row in MPPedC or MPPedItemC refuses it, not just a 'CT' one.
ResultadoRegra ExcluiPedido(const QString &codPed, int codFornec, db::Conexao *conexao, const GanchosExclusao &ganchos)
{
    return naGravacao(conexao, [&](db::GravacaoConjunta &g, QString &recusa) {
        if (!BloqueiaPedido(g, codPed, codFornec))
            throw db::RegistroAlterado();   // deleted at another station meanwhile
        if (contaEm(g, QStringLiteral("MPPedC"), codPed, codFornec) > 0) {
            recusa = QString::fromUtf8(MsgJaTemConfirmacao);
            return false;
        }
        if (contaEm(g, QStringLiteral("MPPedItemC"), codPed, codFornec) > 0) {
            recusa = QString::fromUtf8(MsgJaTemItemConfirmado);
            return false;
        }
        // Each item once, in the order read; a failure ends the walk (and undoes it).
        db::DataSet *itens = g.conjunto(FModuleMP->IBDSMPPedItem);
        AbreCom(itens, SqlItens, ChavePedido(codPed, codFornec));
        // The count is fixed before the first marking and each row is reached by its position, 1
        // to n. The walk depends on a marked row keeping its place in the open dataset; if rows
        // moved up, every second one would be skipped.
        const int n = itens->recordCount();
        for (int i = 0; i < n; ++i) {
            itens->setRecNo(i + 1);
            g.marcaExcluido(itens);
            // The hook is optional and runs inside the open transaction, with the position of the
            // item just marked, counted from 1.
            if (ganchos.aposItem)
                ganchos.aposItem(i + 1);
        }
        db::DataSet *cab = g.conjunto(FModuleMP->IBDSMPPed);
        AbreCom(cab,
                {QStringLiteral("select * from MPPed"), QStringLiteral("where Flag <> 3"),
                 QStringLiteral("and Codigo = cast(:CODPED as varchar(7))"), QStringLiteral("and CodFornec = :CODFORNEC")},
                ChavePedido(codPed, codFornec));
        // Without a header row to mark, the throw also takes back the item markings made above.
        if (cab->isEmpty())
            throw db::RegistroAlterado();
        g.marcaExcluido(cab);
        return true;
    });
}

} // namespace vx::pedidomp
