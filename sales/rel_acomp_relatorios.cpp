/*
 * Reads the order items of PAPed and PAPedItem through one built select and prints the summed
 * lines in two layouts. One reader hands the items over sorted, a whole order at a time; the other
 * hands each over as it comes, along with the place that lets a later step restore the order. On
 * the print side a result is moved into the report, a small cursor walks its lines, and the bands'
 * closures read the line under that cursor. Before a run the totals are cleared, each detail adds
 * its line to them, and the footers print them, so the result must be set before printing starts.
 */
#include "sales/rel_acomp_relatorios.h"

#include "core/chaves_hash.h"
#include "core/db/conexao.h"
#include "core/db/erro_banco.h"
#include "core/db/fontedados.h"
#include "core/modulos/tfmodule.h"
#include "reporting/base/registro_relatorios.h"
#include "reporting/campos_banda.h"
#include "reporting/fontes.h"

#include <QHash>

#include <algorithm>
#include <utility>
#include <vector>

namespace vx::vendas {

using namespace rel;

namespace {

const QString RacMoeda = QStringLiteral("###,###,##0.00");

// Columns of the figures: x and width.
struct RacCol {
    // `nome` is the tail shared by the names of a column's caption, figure and total, and is read
    // as Latin-1; `rotulo` is read as UTF-8 because its text has accents.
    const char *nome, *rotulo;
    double x, w;
};
// The detail and summary bands pick these entries by index (0 for the orders, 4 for the net
// value), so a new or moved entry shifts the figures under the wrong captions unless those indexes
// follow. Each column leaves a gap of at least 5 before the next: the first ends at 255 + 55 = 310
// and the second starts at 315.
const RacCol RacCols[] = {{"QtPed", "Qt. Pedidos", 255, 55},  {"Quant", "Quant. Total", 315, 70},
                          {"VrBruto", "Vr. Bruto Total", 390, 85}, {"Perc", "(%)", 480, 45},
                          {"VrLiq", "Vr. Líq. Total", 530, 90},   {"PercAcum", "Sub-Ttl (%)", 625, 60}};

} // namespace

namespace {

// The follow-up's select of the items, its values appended to `p`: each order's code padded
// to ten places (GRUPO), then the item's columns.  With `ordenado`, the period's orders
// are sorted by GRUPO (narrow) and lead the joins, which read each order's items through
// its index as the orders come; without it the orders come as the engine finds them (by
// the date's index), each order's items still together.  With `enxuto`, the columns the
// lines of the kind never show nor compare are read as nulls (their places kept): the
// other subject's code and name, and the product and unit where only a client or a
// salesperson is summed ("Sintético"); the colour and type codes are always read (an item
// takes a row for each of their names).
QString sqlItensAcomp(AssuntoAcomp assunto, TipoAcomp tipo, const QString &inicial, const QString &final_, const QDate &dtInicial,
                      const QDate &dtFinal, const QString &codCor, const QString &codTipo, bool ordenado, bool enxuto,
                      QVariantList &p)
{
    // Sorted, the orders are a derived table; unsorted, they are joined as they are (their
    // conditions on "e") and each order's GRUPO is worked out here from the item's order code.
    const QString e = ordenado ? QString() : QStringLiteral("e.");
    // Both forms end in a condition, so every limit below can be added with a plain " and ". The
    // sorted one is a whole select that goes inside the parentheses of the derived table; the
    // unsorted one is just the "where" that follows the join.
    QString pedidos = ordenado ? QStringLiteral("select lpad(trim(Codigo), 10, '0') as GRUPO, Codigo, CodCliente, Cliente, "
                                                "CodVend, Vend from PAPed where Flag <> 3")
                               : QStringLiteral(" where e.Flag <> 3");
    QString itens;
    // Empty for the product subject, whose name is a column of the item and not of the order; its
    // limits are then added further down, on a.Prod.
    const QString col = assunto == AssuntoAcomp::Cliente       ? e + QStringLiteral("Cliente")
                        : assunto == AssuntoAcomp::Funcionario ? e + QStringLiteral("Vend")
                                                               : QString();
    if (!col.isEmpty()) {
        if (!inicial.trimmed().isEmpty()) {
            pedidos += QStringLiteral(" and ") + col + QStringLiteral(" >= ?");
            p << inicial.trimmed();
        }
        // The "zzz" lets in names that begin with the limit: up to "Maria" becomes up to
        // "Mariazzz", which still takes in "Maria Silva". The lower limit needs no such tail,
        // since a longer name sorts after its own beginning.
        if (!final_.trimmed().isEmpty()) {
            pedidos += QStringLiteral(" and ") + col + QStringLiteral(" <= ?");
            p << final_.trimmed() + QStringLiteral("zzz");
        }
    }
    // An invalid date leaves its side of the period open. The marks are bound by position, so each
    // value must enter `p` in the order its text takes in the final select: conditions on the
    // orders first, conditions on the items after them.
    if (dtInicial.isValid()) {
        pedidos += QStringLiteral(" and ") + e + QStringLiteral("DtPedido >= ?");
        p << dtInicial;
    }
    if (dtFinal.isValid()) {
        pedidos += QStringLiteral(" and ") + e + QStringLiteral("DtPedido <= ?");
        p << dtFinal;
    }
    if (!codCor.trimmed().isEmpty()) {
        itens += QStringLiteral(" and a.CodCor = ?");
        p << codCor.trimmed();
    }
    if (!codTipo.trimmed().isEmpty()) {
        itens += QStringLiteral(" and a.CodTipo = ?");
        p << codTipo.trimmed();
    }
    // These come after the colour and type both in the text and in `p`; moving only one of the two
    // would bind a name to a code's mark.
    if (col.isEmpty()) {
        if (!inicial.trimmed().isEmpty()) {
            itens += QStringLiteral(" and a.Prod >= ?");
            p << inicial.trimmed();
        }
        if (!final_.trimmed().isEmpty()) {
            itens += QStringLiteral(" and a.Prod <= ?");
            p << final_.trimmed() + QStringLiteral("zzz");
        }
    }
    // A left join keeps the orders leading (the "where" on the item leaves out orders
    // without items, as an inner join would).  The quantities are summed by the engine (a
    // null counts 0); the colour and type names are read once (NomesAcomp), not joined to
    // every item.
    QString quant;
    // Builds "coalesce(a.Qt1, 0) + ... + coalesce(a.Qt15, 0)". Without the coalesce, one null
    // quantity would make the whole sum null.
    for (int k = 1; k <= 15; ++k)
        quant += (k > 1 ? QStringLiteral(" + ") : QString()) + QStringLiteral("coalesce(a.Qt%1, 0)").arg(k);
    // Needed before the next test: an analytic report needs the product columns, while a kind that
    // ends up synthetic by client or salesperson can do without them.
    tipo = TipoEfetivoAcomp(assunto, tipo);
    const bool produto = !enxuto || assunto == AssuntoAcomp::Produto || tipo != TipoAcomp::Sintetico;
    const bool cliente = !enxuto || assunto == AssuntoAcomp::Cliente;
    const bool vend = !enxuto || assunto == AssuntoAcomp::Funcionario;
    // The casts give the empty columns a type, as a bare null in a select list has none of its
    // own.
    const QString nulo = QStringLiteral("cast(null as varchar(1))"), nuloInt = QStringLiteral("cast(null as integer)");
    // The column order is a contract with itemAcompDe and both readers, which take values by
    // position: 0 the group, 1 the item code, 2 the order code, 3 to 6 client and salesperson, 7
    // and 8 product, 9 and 10 colour and type codes, 11 unit, 12 and 13 prices, 14 the quantity.
    // That is why a column left out is replaced by a null and not dropped.
    return QStringLiteral("select ") + (ordenado ? QStringLiteral("e.GRUPO") : nulo) + QStringLiteral(", a.Codigo, a.CodPed, ")
        + (cliente ? QStringLiteral("e.CodCliente, e.Cliente, ") : nuloInt + QStringLiteral(", ") + nulo + QStringLiteral(", "))
        + (vend ? QStringLiteral("e.CodVend, e.Vend, ") : nuloInt + QStringLiteral(", ") + nulo + QStringLiteral(", "))
        + (produto ? QStringLiteral("a.CodProd, a.Prod, ") : nulo + QStringLiteral(", ") + nulo + QStringLiteral(", "))
        + QStringLiteral("a.CodCor, a.CodTipo, ") + (produto ? QStringLiteral("a.Unid") : nulo)
        + QStringLiteral(", a.VrBruto, a.VrLiq, ")
        + quant
        + (ordenado ? QStringLiteral(" from (") + pedidos
                          + QStringLiteral(" order by 1) e left outer join PAPedItem a on (a.CodPed = e.Codigo) where a.Flag <> 3")
                    : QStringLiteral(" from PAPed e left outer join PAPedItem a on (a.CodPed = e.Codigo)") + pedidos
                          + QStringLiteral(" and a.Flag <> 3"))
        + itens;
}

// The names of the colours and types, as the joins gave them: by their codes as the
// database compares codes (trailing blanks ignored, a null never equal), deleted rows
// left out, one item for each live row of a repeated code (none: one, unnamed).
class NomesAcomp
{
public:
    using Nomes = std::vector<QString>;
    // Both tables are read in full when the object is made, so a reader builds one before its pass
    // over the items and looks names up in memory from then on.
    NomesAcomp() : cores_(le(QStringLiteral("Cor"))), tipos_(le(QStringLiteral("TipCalc"))) {}
    const Nomes &cores(const QVariant &cod) const { return de(cores_, cod); }
    const Nomes &tipos(const QVariant &cod) const { return de(tipos_, cod); }

private:
    // Strips blanks at the end only: "A1  " and "A1" meet under one key, while " A1" stays a key
    // of its own. The stored codes and the codes looked up both go through it, or they would not
    // match.
    static QString semBrancosFinais(const QString &t)
    {
        int n = int(t.size());
        while (n > 0 && t[n - 1] == QLatin1Char(' '))
            --n;
        return t.left(n);
    }
    // Each live row adds its name to the list of its code, in the order read. A list is made only
    // when a name goes into it, so no code in the table has an empty list.
    static QHash<ChaveTexto, Nomes> le(const QString &tabela)
    {
        QHash<ChaveTexto, Nomes> h;
        FModule->conexao()->percorre(QStringLiteral("select Codigo, Tipo from ") + tabela + QStringLiteral(" where Flag <> 3"), {},
                                     [&](const QVariantList &r) {
                                         // A null code is left out here and also answered apart in
                                         // `de`; otherwise it would turn into an empty text and
                                         // match items with a blank code.
                                         if (!r.at(0).isNull())
                                             h[semBrancosFinais(r.at(0).toString())].push_back(r.at(1).toString());
                                         return true;
                                     });
        return h;
    }
    // Returns a reference into this object, either to a list of the table or to the shared unnamed
    // one, so it holds only while the object lives. The list has at least one entry in both cases,
    // which is what keeps an item with an unknown colour or type from vanishing in the callers'
    // loops.
    const Nomes &de(const QHash<ChaveTexto, Nomes> &h, const QVariant &cod) const
    {
        if (cod.isNull())
            return semNome_;
        const auto it = h.constFind(semBrancosFinais(cod.toString()));
        return it == h.constEnd() ? semNome_ : it.value();
    }
    QHash<ChaveTexto, Nomes> cores_, tipos_;
    // One unnamed entry, not an empty list: the loops over it must run once.
    const Nomes semNome_{QString()};
};

// An item of the select's row (its colour and type names left to the caller).
ItemAcomp itemAcompDe(const QVariantList &l)
{
    // Codes are trimmed because lines are later matched by them; names and the unit stay as read.
    // A column read as null gives 0 or an empty text here, so the short select needs no separate
    // handling.
    ItemAcomp i;
    i.codPed = l.at(2).toString().trimmed();
    i.codCliente = l.at(3).toInt();
    i.cliente = l.at(4).toString();
    i.codVend = l.at(5).toInt();
    i.vend = l.at(6).toString();
    i.codProd = l.at(7).toString().trimmed();
    i.prod = l.at(8).toString();
    i.codCor = l.at(9).toString().trimmed();
    i.codTipo = l.at(10).toString().trimmed();
    i.unid = l.at(11).toString();
    i.vrBruto = FixoDe(l.at(12));
    i.vrLiq = FixoDe(l.at(13));
    i.quant = FixoDe(l.at(14));
    return i;
}

} // namespace

// Gathers the rows of one padded order code, sorts them by item code and hands them to `comItem`
// together with that code; returns how many it handed over, which can exceed the rows read when a
// colour or type code is repeated. Codes that pad alike, such as "12" and "0012", both give
// "0000000012", so their items are gathered and sorted as one group.
int PercorreItensAcomp(AssuntoAcomp assunto, const QString &inicial, const QString &final_, const QDate &dtInicial,
                       const QDate &dtFinal, const QString &codCor, const QString &codTipo,
                       const std::function<void(const ItemAcomp &, const QString &)> &comItem)
{
    // The items go by order code (padded as a number), then item code.  Only the period's
    // orders are sorted, narrow, and they lead the joins; the items of one order are put in
    // their order here.  (Sorting the joined items, wide as they are, cost most of the
    // report's time.)
    QVariantList p;
    // Asks for the analytic kind and the full columns, since this reader is not told which kind
    // its caller will sum.
    const QString sql = sqlItensAcomp(assunto, TipoAcomp::Analitico, inicial, final_, dtInicial, dtFinal, codCor, codTipo, true,
                                      false, p);
    const NomesAcomp nomes;
    // The items of the order being read, with their item codes.
    std::vector<std::pair<qint64, ItemAcomp>> doPedido;
    QString grupo;
    // The sort is stable so that rows made from one item, which share its code, keep the order of
    // their colour and type names. It passes the current `grupo`, and so must run before that
    // changes. With nothing gathered it does nothing, as on the very first row.
    auto entrega = [&] {
        std::stable_sort(doPedido.begin(), doPedido.end(),
                         [](const auto &x, const auto &y) { return x.first < y.first; });
        for (const auto &x : doPedido)
            comItem(x.second, grupo);
        doPedido.clear();
    };
    int n = 0;
    FModule->conexao()->percorre(sql, p, [&](const QVariantList &l) {
        const QString g = l.at(0).toString();
        // A changed code closes the group before it. The test below relies on padding: as plain
        // text "9" sorts after "10", but "0000000009" comes before "0000000010", so text order
        // matches number order.
        if (g != grupo) {
            if (g < grupo)   // the orders must come sorted: never print a report out of order
                throw db::ErroBanco(QStringLiteral("Acompanhamento de vendas: pedidos fora de ordem (%1 depois de %2).").arg(g, grupo));
            entrega();
            grupo = g;
        }
        // One copy serves all the combinations: only the two names change in the loops, and
        // emplace_back stores a copy each time. Two colour rows and three type rows for an item's
        // codes give six entries.
        ItemAcomp i = itemAcompDe(l);
        const qint64 codigo = l.at(1).toLongLong();
        for (const QString &cor : nomes.cores(l.at(9)))
            for (const QString &tipo : nomes.tipos(l.at(10))) {
                i.cor = cor;
                i.tipo = tipo;
                doPedido.emplace_back(codigo, i);
                ++n;
            }
        return true;
    });
    // No later row closes the last group, so it is handed over here; without this the last order
    // would be missing from the report.
    entrega();
    return n;
}

// Gives the same items as the sorted reader, though in the engine's order and with the columns
// this kind does not use left empty. The receiver has to use the place given with each item, since
// the order of the calls says nothing about the order of the report. Returns the number of calls
// made.
int PercorreItensAcompSemOrdem(AssuntoAcomp assunto, TipoAcomp tipo, const QString &inicial, const QString &final_,
                               const QDate &dtInicial, const QDate &dtFinal, const QString &codCor, const QString &codTipo,
                               const std::function<void(const ItemAcomp &, const PosicaoAcomp &)> &comItem)
{
    // Nothing sorted, nothing kept: each item goes on as it is read, with its place.  (At
    // ten years of history the engine's sort of the year's orders cost a third of the
    // reading.)
    QVariantList p;
    const QString sql = sqlItensAcomp(assunto, tipo, inicial, final_, dtInicial, dtFinal, codCor, codTipo, false, true, p);
    const NomesAcomp nomes;
    int n = 0;
    // Kept between rows so that the padded code is worked out once per order and not once per
    // item. The callback gets a reference to this same object, so a receiver that wants to keep a
    // place must copy it.
    PosicaoAcomp pos;
    QString pedido;   // the order of pos.grupo
    FModule->conexao()->percorre(sql, p, [&](const QVariantList &l) {
        ItemAcomp i = itemAcompDe(l);
        const QString codPed = l.at(2).toString();
        // The test on `n` covers a first order whose code is blank: it equals the initial
        // `pedido`, and without the test its group would stay unpadded. Every row makes at least
        // one call, so `n` is 0 on the first row only.
        if (n == 0 || codPed != pedido) {
            // lpad(trim(code), 10, '0'): blanks off both ends, zeros on the left, ten at most.
            pedido = codPed;
            // " 123 " becomes "0000000123", and a code of twelve characters keeps its first ten,
            // as lpad cuts it. This must agree with the SQL of the sorted reader, or the two would
            // put the orders in different places.
            QString g = codPed;
            while (!g.isEmpty() && g.front() == QLatin1Char(' '))
                g.remove(0, 1);
            while (!g.isEmpty() && g.back() == QLatin1Char(' '))
                g.chop(1);
            pos.grupo = g.size() >= 10 ? g.left(10) : QString(10 - g.size(), QLatin1Char('0')) + g;
        }
        pos.item = l.at(1).toLongLong();
        // Restarts at 0 for each item and grows with each name pair, so two rows of one item never
        // share a place.
        pos.vez = 0;
        for (const QString &cor : nomes.cores(l.at(9)))
            for (const QString &tipo : nomes.tipos(l.at(10))) {
                i.cor = cor;
                i.tipo = tipo;
                comItem(i, pos);
                ++pos.vez;
                ++n;
            }
        return true;
    });
    return n;
}

// Keeps every item in memory at once, in report order, and drops the group; the two readers above
// avoid that for long periods.
std::vector<ItemAcomp> LeItensAcomp(AssuntoAcomp assunto, const QString &inicial, const QString &final_,
                                    const QDate &dtInicial, const QDate &dtFinal, const QString &codCor,
                                    const QString &codTipo)
{
    std::vector<ItemAcomp> r;
    PercorreItensAcomp(assunto, inicial, final_, dtInicial, dtFinal, codCor, codTipo,
                       [&r](const ItemAcomp &i, const QString &) { r.push_back(i); });
    return r;
}

// ---------------------------------------------------------------------------------------

// The result's lines as the report walks them.  As a table would, it stays on the last line
// once past it.
class RelAcomp::FonteLinhas : public QObject, public db::FonteDados
{
public:
    // The report is the parent, so it deletes this object. Only a reference to the report is kept
    // and the lines are read from it each time, so a new result needs no new source.
    FonteLinhas(RelAcomp *dono) : QObject(dono), r_(*dono) {}
    // Clamped to the last line: with 5 lines it gives 4 at most. With no lines it gives 0, which
    // is not a valid index, so callers test vazia() before using it.
    size_t indice() const { return std::min(atual_, std::max<size_t>(linhas(), 1) - 1); }
    size_t linhas() const { return r_.res_.linhas.size(); }
    bool vazia() const { return linhas() == 0; }
    QString codigo() const
    {
        if (vazia())
            return QString();
        const LinhaAcomp &l = r_.res_.linhas[indice()];
        // Reads the code straight from the current line, so a group expression sees it change as
        // soon as the cursor moves. Only clients and salespeople have a code here, the two
        // subjects that head groups.
        return QString::number(r_.Assunto == AssuntoAcomp::Cliente ? l.codCliente : l.codVend);
    }

    QString nomeFonte() const override { return QStringLiteral("CDSRelPAAcomp"); }
    bool ativa() const override { return true; }
    void primeiro() override
    {
        // An empty result is at its end from the start, so a loop that tests the end first prints
        // no detail.
        atual_ = 0;
        fim_ = vazia();
    }
    void proximo() override
    {
        // Past the last line only the end mark changes and the index stays. Summary and footer
        // closures that ask for the current line then still find one.
        if (atual_ + 1 < linhas())
            ++atual_;
        else
            fim_ = true;
    }
    bool fimDados() const override { return fim_; }
    int quantidade() const override { return int(linhas()); }
    // Counts from 1, with 0 for an empty result, while the field "Linha" gives the index from 0.
    int numeroRegistro() const override { return vazia() ? 0 : int(indice()) + 1; }
    QStringList nomesCampos() const override { return {QStringLiteral("Codigo"), QStringLiteral("Linha")}; }
    bool temCampo(const QString &nome) const override { return campo(nome) >= 0; }
    QVariant valorCampo(const QString &nome) const override
    {
        // The name is checked before the empty case, so a wrong field name throws even when there
        // are no lines. An empty result then gives a null of the field's own type.
        const int c = exigeCampo(nome);
        if (vazia())
            return c == 0 ? QVariant(QMetaType::fromType<QString>()) : QVariant(QMetaType::fromType<int>());
        return c == 0 ? QVariant(codigo()) : QVariant(int(indice()));
    }
    QString textoCampo(const QString &nome) const override
    {
        const int c = exigeCampo(nome);
        return vazia() ? QString() : c == 0 ? codigo() : QString::number(indice());
    }

private:
    static int campo(const QString &nome)
    {
        if (nome.compare(QLatin1String("Codigo"), Qt::CaseInsensitive) == 0)
            return 0;
        return nome.compare(QLatin1String("Linha"), Qt::CaseInsensitive) == 0 ? 1 : -1;
    }
    static int exigeCampo(const QString &nome)
    {
        const int c = campo(nome);
        if (c < 0)
            throw db::ErroBanco(QStringLiteral("CDSRelPAAcomp: campo '%1' não encontrado.").arg(nome));
        return c;
    }
    const RelAcomp &r_;
    size_t atual_ = 0;
    bool fim_ = true;
};

RelAcomp::RelAcomp(QObject *dono, const QString &nome) : TFRPadraoRel(dono, nome)
{
    defineTitulo(QStringLiteral("Acompanhamento de Vendas"));
    // The cursor is made before any band, because the derived constructors build closures that
    // reach the current line through it.
    tabela_ = new FonteLinhas(this);
    defineFonteDados(tabela_);
    Banda *t = TitleBandPadrao->criaFilha(QStringLiteral("ChildBandPeriodo"), 20);
    QRLblPeriodo = t->criaRotulo(QStringLiteral("QRLblPeriodo"), QRectF(0, 2, 718, 16));
    QRLblPeriodo->defineFonte(FonteRelatorio(QStringLiteral("Arial"), 9, true));
    QRLblPeriodo->defineAlinhamento(Alinhamento::Centro);
    QRLblPeriodo->defineAutoTamanho(false);
}

db::FonteDados *RelAcomp::CDSRelPAAcomp() const
{
    return tabela_;
}

void RelAcomp::defineResultado(const Acompanhamento &r)
{
    // Makes a copy and passes it to the moving form, so the caller's result stays whole; a caller
    // done with its result can move it in and save copying every line.
    defineResultado(Acompanhamento(r));
}

void RelAcomp::defineResultado(Acompanhamento &&r)
{
    // The cursor must restart at once: its index and end mark belong to the old lines. References
    // obtained earlier from linha() are no longer valid after this.
    res_ = std::move(r);
    tabela_->primeiro();
}

const LinhaAcomp &RelAcomp::linha() const
{
    // A shared blank line stands in when there is nothing to show, so closures can read any field
    // without testing for an empty result.
    static const LinhaAcomp vazia;
    return tabela_->vazia() ? vazia : res_.linhas[tabela_->indice()];
}

QString RelAcomp::codigo() const
{
    const LinhaAcomp &l = linha();
    // The subject is read on each call and not fixed when the bands are built, so it can be chosen
    // after the report is made, as long as that is before printing.
    switch (Assunto) {
    case AssuntoAcomp::Cliente: return QString::number(l.codCliente);
    case AssuntoAcomp::Funcionario: return QString::number(l.codVend);
    default: return l.codProd;
    }
}

QString RelAcomp::nome() const
{
    const LinhaAcomp &l = linha();
    switch (Assunto) {
    case AssuntoAcomp::Cliente: return l.cliente;
    case AssuntoAcomp::Funcionario: return l.vend;
    default: return l.prod;
    }
}

QString RelAcomp::palavra() const
{
    switch (Assunto) {
    case AssuntoAcomp::Cliente: return QStringLiteral("Cliente");
    case AssuntoAcomp::Funcionario: return QStringLiteral("Funcionário");
    default: return QStringLiteral("Produto");
    }
}

QString RelAcomp::captionNome() const
{
    // Differs from palavra() for the salesperson alone: the caption shows "(a)", while the totals
    // need the bare word to put in the plural.
    return Assunto == AssuntoAcomp::Funcionario ? QStringLiteral("Funcionário(a)") : palavra();
}

// ---------------------------------------------------------------------------------------
// One line per client, salesperson or product variant

TFRPAAcomp1::TFRPAAcomp1(QObject *dono) : RelAcomp(dono, QStringLiteral("FRPAAcomp1"))
{
    Banda *h = criaBanda(TipoBanda::CabecalhoColuna, QStringLiteral("ColumnHeaderBand1"), 40);
    h->moldura().base = true;
    RotuloBanda(h, EstiloLista, QStringLiteral("QRLblCodigo"), 0, 2, 85, QStringLiteral("Código"));
    // Left blank because the caption depends on the subject, which is not settled yet;
    // antesImprimir fills it in.
    RotuloBanda(h, EstiloLista, QStringLiteral("QRLblNome"), 90, 2, 160, QString());
    RotuloBanda(h, EstiloLista, QStringLiteral("QRLblCor"), 255, 2, 110, QStringLiteral("Cor"));
    RotuloBanda(h, EstiloLista, QStringLiteral("QRLblTipo"), 370, 2, 110, QStringLiteral("Tipo"));
    for (const RacCol &c : RacCols)
        RotuloBanda(h, EstiloLista, QStringLiteral("QRLbl") + QLatin1String(c.nome), c.x, 22, c.w,
                    QString::fromUtf8(c.rotulo), Alinhamento::Direita);
    Banda *d = criaBanda(TipoBanda::Detalhe, QStringLiteral("DetailBand1"), 45);
    ExpressaoBanda(d, EstiloLista, QStringLiteral("QRExprCodigo"), 0, 2, 85, [this] { return codigo(); });
    // Names, colours and types longer than their room end at a whole character.
    ExpressaoBanda(d, EstiloLista, QStringLiteral("QRExprNome"), 90, 2, 160,
                   [this] { return nome(); })->defineCortaNoCaractere(true);
    ExpressaoBanda(d, EstiloLista, QStringLiteral("QRExprCor"), 255, 2, 110,
                   [this] { return linha().codCor + QLatin1Char(' ') + linha().cor; })
        ->defineCortaNoCaractere(true);
    ExpressaoBanda(d, EstiloLista, QStringLiteral("QRExprTipo"), 370, 2, 110,
                   [this] { return linha().codTipo + QLatin1Char(' ') + linha().tipo; })
        ->defineCortaNoCaractere(true);
    ExpressaoBanda(d, EstiloLista, QStringLiteral("QRExprQtPed"), RacCols[0].x, 22, RacCols[0].w,
                   [this] { return QString::number(linha().qtPed); }, Alinhamento::Direita);
    ExpressaoBanda(d, EstiloLista, QStringLiteral("QRExprQuant"), RacCols[1].x, 22, RacCols[1].w,
                   [this] { return linha().quant.paraTexto(); }, Alinhamento::Direita);
    ExpressaoBanda(d, EstiloLista, QStringLiteral("QRExprVrBruto"), RacCols[2].x, 22, RacCols[2].w,
                   [this] { return linha().vrBruto.formata(RacMoeda); }, Alinhamento::Direita);
    ExpressaoBanda(d, EstiloLista, QStringLiteral("QRExprPerc"), RacCols[3].x, 22, RacCols[3].w,
                   [this] { return TextoPercAcomp(linha().perc); }, Alinhamento::Direita);
    ExpressaoBanda(d, EstiloLista, QStringLiteral("QRExprVrLiq"), RacCols[4].x, 22, RacCols[4].w,
                   [this] { return linha().vrLiq.formata(RacMoeda); }, Alinhamento::Direita);
    ExpressaoBanda(d, EstiloLista, QStringLiteral("QRExprPercAcum"), RacCols[5].x, 22, RacCols[5].w,
                   [this] { return TextoPercAcomp(linha().percAcum); }, Alinhamento::Direita);
    // Totals grow as details print, so the summary, which comes after them, finds them complete.
    // The order counts are added line by line: an order with two products counts 1 in each
    // product's line and so 2 in this total.
    d->defineAntesImprimir([this](Banda &, bool &) {
        const LinhaAcomp &l = linha();
        ++linhas_;
        qtPed_ += l.qtPed;
        quant_ += l.quant;
        vrBruto_ += l.vrBruto;
        vrLiq_ += l.vrLiq;
    });
    Banda *s = criaBanda(TipoBanda::Sumario, QStringLiteral("SummaryBand1"), 22);
    s->moldura().topo = true;
    ExpressaoBanda(s, EstiloLista, QStringLiteral("QRExprTotalGeral"), 0, 3, 250,
                   [this] { return TotalGeralAcomp(linhas_, palavra()); }, Alinhamento::Esquerda, true);
    // Totals are made for four of the six columns. Entries 3 and 5 are the percentages, and adding
    // up a running share would mean nothing.
    ExpressaoBanda(s, EstiloLista, QStringLiteral("QRExprTtlQtPed"), RacCols[0].x, 3, RacCols[0].w,
                   [this] { return QString::number(qtPed_); }, Alinhamento::Direita, true);
    ExpressaoBanda(s, EstiloLista, QStringLiteral("QRExprTtlQuant"), RacCols[1].x, 3, RacCols[1].w,
                   [this] { return quant_.paraTexto(); }, Alinhamento::Direita, true);
    ExpressaoBanda(s, EstiloLista, QStringLiteral("QRExprTtlVrBruto"), RacCols[2].x, 3, RacCols[2].w,
                   [this] { return vrBruto_.formata(RacMoeda); }, Alinhamento::Direita, true);
    ExpressaoBanda(s, EstiloLista, QStringLiteral("QRExprTtlVrLiq"), RacCols[4].x, 3, RacCols[4].w,
                   [this] { return vrLiq_.formata(RacMoeda); }, Alinhamento::Direita, true);
}

void TFRPAAcomp1::antesImprimir(bool &imprime)
{
    RelAcomp::antesImprimir(imprime);
    // Rewinds the cursor and clears the sums on each run; otherwise a second print of the same
    // report would start past the lines and add to the old totals.
    tabela_->primeiro();
    linhas_ = qtPed_ = 0;
    quant_ = vrBruto_ = vrLiq_ = Fixo();
    const TipoAcomp tipo = res_.tipo;
    componente<Rotulo>(QStringLiteral("QRLblNome"))->defineCaption(captionNome());
    for (const char *e : {"QRLblCor", "QRLblTipo", "QRExprCor", "QRExprTipo"})
        componente<Elemento>(QLatin1String(e))->defineHabilitado(MostraCorTipo);
    // Which figures each kind shows (line, caption and sum together).
    auto mostra = [this](const char *nome, bool sim) {
        // The three names are built from one tail, such as QRLblQuant, QRExprQuant and
        // QRExprTtlQuant. The test for null is needed because the percentages have no QRExprTtl
        // element.
        for (const QString &p : {QStringLiteral("QRLbl"), QStringLiteral("QRExpr"), QStringLiteral("QRExprTtl")})
            if (auto *e = componente<Elemento>(p + QLatin1String(nome)))
                e->defineHabilitado(sim);
    };
    // The analytic kind is treated as synthetic here. With Giro the quantity and both percentages
    // remain; with Faturamento, the net value and both percentages; the order count and the gross
    // value belong to `sint` alone.
    const bool sint = tipo == TipoAcomp::Sintetico || tipo == TipoAcomp::Analitico;
    mostra("QtPed", sint);
    mostra("VrBruto", sint);
    mostra("Quant", sint || tipo == TipoAcomp::Giro);
    mostra("VrLiq", sint || tipo == TipoAcomp::Faturamento);
    mostra("Perc", !sint);
    mostra("PercAcum", !sint);
    // Without colour and type the figures share the first row.
    const double y = MostraCorTipo ? 22 : 2;
    for (const RacCol &c : RacCols) {
        componente<Elemento>(QStringLiteral("QRLbl") + QLatin1String(c.nome))->defineTopo(y);
        componente<Elemento>(QStringLiteral("QRExpr") + QLatin1String(c.nome))->defineTopo(y);
    }
    bandaCabecalhoColuna()->defineAltura(MostraCorTipo ? 40 : 20);
    bandaDetalhe()->defineAltura(MostraCorTipo ? 45 : 25);
}

// ---------------------------------------------------------------------------------------
// Per client or salesperson, the product variants

TFRPAAcomp2::TFRPAAcomp2(QObject *dono) : RelAcomp(dono, QStringLiteral("FRPAAcomp2"))
{
    // Only a starting value. The closures look the subject up while printing, so setting it to the
    // salesperson regroups the same bands.
    Assunto = AssuntoAcomp::Cliente;
    FonteLinhas *t = tabela_;
    // Shared by the captions in the group header and the values in the detail, which keeps them in
    // line. The type is 75 wide here, ending at 445, because the figures start at 450.
    const double xs[] = {0, 90, 255, 370};   // code, product, colour, type
    BandaGrupo *g = criaGrupo(QStringLiteral("QRGroup1"), 50);
    // A new group starts whenever this value changes from one line to the next. The lines of one
    // client must therefore be adjacent in the result; scattered, they would print as several
    // groups, each with its own subtotal.
    g->defineExpressao([t] { return QVariant(t->codigo()); });
    g->moldura().topo = true;
    RotuloBanda(g, EstiloLista, QStringLiteral("QRLblGNome"), 0, 8, 90, QString());
    ExpressaoBanda(g, EstiloLista, QStringLiteral("QRExprGCodigo"), 92, 8, 50, [this] { return codigo(); },
                   Alinhamento::Esquerda, true);
    ExpressaoBanda(g, EstiloLista, QStringLiteral("QRExprGNome"), 145, 8, 300, [this] { return nome(); },
                   Alinhamento::Esquerda, true)->defineCortaNoCaractere(true);
    RotuloBanda(g, EstiloLista, QStringLiteral("QRLblCodigo"), xs[0], 30, 85, QStringLiteral("Código"));
    RotuloBanda(g, EstiloLista, QStringLiteral("QRLblProduto"), xs[1], 30, 160, QStringLiteral("Produto"));
    RotuloBanda(g, EstiloLista, QStringLiteral("QRLblCor"), xs[2], 30, 110, QStringLiteral("Cor"));
    RotuloBanda(g, EstiloLista, QStringLiteral("QRLblTipo"), xs[3], 30, 75, QStringLiteral("Tipo"));
    const char *figs[] = {"Qt. Pedidos", "Quant. Total", "Vr. Bruto Total", "Vr. Líq. Total"};
    const double fx[] = {450, 510, 580, 652}, fw[] = {55, 65, 68, 65};
    for (int k = 0; k < 4; ++k)
        RotuloBanda(g, EstiloLista, QStringLiteral("QRLblFig%1").arg(k), fx[k], 30, fw[k], QString::fromUtf8(figs[k]),
                    Alinhamento::Direita);
    // Index 0 of each sum belongs to the group and index 1 to the whole report. Only index 0 is
    // cleared here, before the group's first detail; clearing index 1 as well would leave the
    // grand total with the last group alone.
    g->defineAntesImprimir([this](Banda &, bool &) {
        ++grupos_;
        linhasGrupo_ = 0;
        qtPed_[0] = 0;
        quant_[0] = vrBruto_[0] = vrLiq_[0] = Fixo();
    });
    Banda *d = criaBanda(TipoBanda::Detalhe, QStringLiteral("DetailBand1"), 17);
    ExpressaoBanda(d, EstiloLista, QStringLiteral("QRExprCodProd"), xs[0], 1, 85, [this] { return linha().codProd; });
    // Products, colours and types longer than their room end at a whole character.
    ExpressaoBanda(d, EstiloLista, QStringLiteral("QRExprProd"), xs[1], 1, 160,
                   [this] { return linha().prod; })->defineCortaNoCaractere(true);
    ExpressaoBanda(d, EstiloLista, QStringLiteral("QRExprCor"), xs[2], 1, 110,
                   [this] { return linha().codCor + QLatin1Char(' ') + linha().cor; })
        ->defineCortaNoCaractere(true);
    ExpressaoBanda(d, EstiloLista, QStringLiteral("QRExprTipo"), xs[3], 1, 75,
                   [this] { return linha().codTipo + QLatin1Char(' ') + linha().tipo; })
        ->defineCortaNoCaractere(true);
    ExpressaoBanda(d, EstiloLista, QStringLiteral("QRExprQtPed"), fx[0], 1, fw[0],
                   [this] { return QString::number(linha().qtPed); }, Alinhamento::Direita);
    ExpressaoBanda(d, EstiloLista, QStringLiteral("QRExprQuant"), fx[1], 1, fw[1],
                   [this] { return linha().quant.paraTexto(); }, Alinhamento::Direita);
    ExpressaoBanda(d, EstiloLista, QStringLiteral("QRExprVrBruto"), fx[2], 1, fw[2],
                   [this] { return linha().vrBruto.formata(RacMoeda); }, Alinhamento::Direita);
    ExpressaoBanda(d, EstiloLista, QStringLiteral("QRExprVrLiq"), fx[3], 1, fw[3],
                   [this] { return linha().vrLiq.formata(RacMoeda); }, Alinhamento::Direita);
    d->defineAntesImprimir([this](Banda &, bool &) {
        const LinhaAcomp &l = linha();
        ++linhasGrupo_;
        ++linhas_;
        // Adds the line to the group and to the report in one go, so the subtotals and the grand
        // total come from the same figures.
        for (int k = 0; k < 2; ++k) {
            qtPed_[k] += l.qtPed;
            quant_[k] += l.quant;
            vrBruto_[k] += l.vrBruto;
            vrLiq_[k] += l.vrLiq;
        }
    });
    // Places the same four sums in either footer. This helper takes the local arrays by reference
    // because it runs only inside the constructor; the closures it creates outlive those arrays,
    // so they capture just `this` and a copy of `k`.
    auto somas = [&](Banda *b, const QString &pre, int k) {
        ExpressaoBanda(b, EstiloLista, pre + QStringLiteral("QtPed"), fx[0], 3, fw[0],
                       [this, k] { return QString::number(qtPed_[k]); }, Alinhamento::Direita, true);
        ExpressaoBanda(b, EstiloLista, pre + QStringLiteral("Quant"), fx[1], 3, fw[1],
                       [this, k] { return quant_[k].paraTexto(); }, Alinhamento::Direita, true);
        ExpressaoBanda(b, EstiloLista, pre + QStringLiteral("VrBruto"), fx[2], 3, fw[2],
                       [this, k] { return vrBruto_[k].formata(RacMoeda); }, Alinhamento::Direita, true);
        ExpressaoBanda(b, EstiloLista, pre + QStringLiteral("VrLiq"), fx[3], 3, fw[3],
                       [this, k] { return vrLiq_[k].formata(RacMoeda); }, Alinhamento::Direita, true);
    };
    Banda *r = g->criaRodape(QStringLiteral("QRBand1"), 22);
    r->moldura().topo = true;
    ExpressaoBanda(r, EstiloLista, QStringLiteral("QRExprSubTotal"), 0, 3, 300,
                   [this] { return SubTotalAcomp(linhasGrupo_); }, Alinhamento::Esquerda, true);
    // Prints index 0, which still holds the finished group until the next group header clears it.
    somas(r, QStringLiteral("QRExprSub"), 0);
    Banda *s = criaBanda(TipoBanda::Sumario, QStringLiteral("SummaryBand1"), 30);
    s->moldura().topo = true;
    // Created at 8 and then moved to 3, the height at which somas puts the figures, so the text
    // and its totals share a row.
    ExpressaoBanda(s, EstiloLista, QStringLiteral("QRExprTotalGeral"), 0, 8, 400, [this] {
        return TotalGeralAnaliticoAcomp(grupos_, palavra(), linhas_);
    }, Alinhamento::Esquerda, true)->defineTopo(3);
    somas(s, QStringLiteral("QRExprTtl"), 1);
}

void TFRPAAcomp2::antesImprimir(bool &imprime)
{
    RelAcomp::antesImprimir(imprime);
    tabela_->primeiro();
    // Both indexes are cleared here, since no band ever clears index 1. The group count restarts
    // too, as the header band adds 1 for each group it prints.
    grupos_ = linhas_ = linhasGrupo_ = 0;
    for (int k = 0; k < 2; ++k) {
        qtPed_[k] = 0;
        quant_[k] = vrBruto_[k] = vrLiq_[k] = Fixo();
    }
    componente<Rotulo>(QStringLiteral("QRLblGNome"))->defineCaption(captionNome());
    // Hidden columns leave their space empty: unlike the other layout, this one keeps the
    // positions and band heights as they are, since the figures already share the row with the
    // product.
    for (const char *e : {"QRLblCor", "QRLblTipo", "QRExprCor", "QRExprTipo"})
        componente<Elemento>(QLatin1String(e))->defineHabilitado(MostraCorTipo);
}

void RegistraRelatoriosAcomp()
{
    // The key is a text apart from the class name, so renaming a class does not change the name it
    // is registered under.
    RegistraRelatorio<TFRPAAcomp1>(QStringLiteral("TFRPAAcomp1"));
    RegistraRelatorio<TFRPAAcomp2>(QStringLiteral("TFRPAAcomp2"));
}

} // namespace vx::vendas
