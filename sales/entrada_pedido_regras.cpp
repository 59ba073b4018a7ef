/*
 * Keeps sales orders (PAPed and PAPedItem) in step with the stock they take, through adding,
 * removing, re-pricing, copying and deleting. An action that writes gathers its changes in one
 * GravacaoConjunta, which confirma() keeps and desfaz() drops, so order, items, exit row and stock
 * change together. PedidoBaixaEstoque() decides whether stock moves: quantities then go slot by
 * slot from the PAEstoque row to the day's PASaida row, and back on removal. When items change,
 * the header totals are summed again from the item rows inside the same set; a copy takes them
 * over from its source. RegistroAlterado, thrown for a row that changed or is gone, is turned into
 * ResultadoRegra::conflito().
 */
#include "sales/entrada_pedido_regras.h"

#include "core/controle.h"
#include "core/db/campo.h"
#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/modulos/calculos.h"
#include "core/modulos/modulo_dados.h"
#include "core/modulos/modulos.h"
#include "core/usecundaria_dados.h"
#include "finance/financeiro_regras.h"
#include "core/db/gravacao_conjunta.h"
#include "sales/consultas_pedido_regras.h"
#include "catalogue/regras_estoque.h"

#include <QVariantMap>

#include <memory>

namespace vx::vendas {

using db::GravacaoConjunta;
using db::RegistroAlterado;

namespace {

// A null pointer selects the main module's connection. The readers further down that take no
// connection parameter go through here, so they run outside any set of writes and hold no lock.
db::Conexao &con(db::Conexao *c)
{
    return c ? *c : *FModule->conexao();
}

// Every action locks the order and stock rows before it reads them for its checks: a
// station changing them meanwhile is waited for, and the checks see what it left.
std::unique_ptr<GravacaoConjunta> novaGravacao(db::Conexao *c)
{
    // Confirmed reads go with the lock-first rule: after waiting for a row, the set has to see
    // what the other station confirmed, and a snapshot frozen at the start of the set would hide
    // it.
    const auto l = GravacaoConjunta::Leitura::Confirmada;
    return c ? std::make_unique<GravacaoConjunta>(c, l) : std::make_unique<GravacaoConjunta>(l);
}

// The module's datasets serve several queries within one set, so the previous rows and parameters
// are dropped before the new SQL goes in. The keys of params have to match the placeholders in
// sql.
void abre(db::DataSet *ds, const QStringList &sql, const QVariantMap &params)
{
    ds->close();
    ds->limpaParametros();
    ds->setSql(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        ds->setParametro(it.key(), it.value());
    ds->open();
}

QString txt(db::DataSet *ds, const char *c)
{
    return ds->campo(QLatin1String(c)).asString();
}

Fixo fixo(db::DataSet *ds, const char *c)
{
    return ds->campo(QLatin1String(c)).asFixo();
}

// Flag 3 takes a row out of the live ones, here and in the other queries. The cast gives the
// parameter a declared type of seven characters.
const QString SelCab = QStringLiteral("select * from PAPed where Flag <> 3 and Codigo = cast(:CODPED as varchar(7))");

// Locks the live order row; false when there is none.
bool bloqueiaPedido(GravacaoConjunta &g, const QString &codPed)
{
    return g.bloqueia({SelCab, QStringLiteral("with lock")}, {{QStringLiteral("CODPED"), codPed}}) > 0;
}

// The left joins keep an item whose colour, type or grid row is missing or no longer live; its
// joined name is then null. The list ends inside the where clause, so callers can append further
// "and" conditions or an "order by".
QStringList selItens()
{
    return {QStringLiteral("select a.*, b.Tipo as CorTipo, d.Tipo as CorGrade, c.Tipo as Tipo"),
            QStringLiteral("from PAPedItem a"),
            QStringLiteral("left outer join Cor b on (b.Codigo = a.CodCor and b.Flag <> 3)"),
            QStringLiteral("left outer join TipCalc c on (c.Codigo = a.CodTipo and c.Flag <> 3)"),
            QStringLiteral("left outer join CorGrade d on (d.Codigo = a.CodCor and d.Grade = a.Grade and d.Flag <> 3)"),
            QStringLiteral("where a.Flag <> 3"),
            QStringLiteral("and a.CodPed = cast(:CODPED as varchar(7))")};
}

// Today's exit row of the item for the grid kind, opened in ds (maybe empty).
void abreSaidaDia(db::DataSet *ds, const QVariantMap &k, const QDate &dia, bool comGrade)
{
    // Rows with and without grid are kept apart even for the same item and day. In SQL a null
    // Grade satisfies neither condition, so a row must carry a value there to be found. If several
    // rows match, the lowest Codigo comes first and is the one callers work on.
    QStringList sql = estoque::SelectComNomes(QStringLiteral("PASaida"), estoque::Material::ProdutoAcabado);
    sql << estoque::CondicoesItemPA() << QStringLiteral("and a.DtLanc = :DTLANC")
        << (comGrade ? QStringLiteral("and a.Grade = 'Sim'") : QStringLiteral("and a.Grade <> 'Sim'"))
        << QStringLiteral("order by a.Codigo");
    QVariantMap p = k;
    p.insert(QStringLiteral("DTLANC"), dia);
    abre(ds, sql, p);
}

// Today's exit row put in edit, or appended for the item.
void editaOuCriaSaida(db::DataSet *saida, const QVariantMap &k, const QDate &dia, bool comGrade, const QString &prod)
{
    abreSaidaDia(saida, k, dia, comGrade);
    if (saida->isEmpty()) {
        saida->append();
        // Date, item codes and grid kind are filled from the same values the search used, so the
        // next movement of this item on the same day finds this row instead of appending another.
        saida->campo(QStringLiteral("DTLANC")).setValor(dia);
        saida->campo(QStringLiteral("CODPROD")).setAsString(k.value(QStringLiteral("CODPROD")).toString());
        saida->campo(QStringLiteral("PROD")).setAsString(prod.left(40));
        saida->campo(QStringLiteral("CODCOR")).setAsString(k.value(QStringLiteral("CODCOR")).toString());
        saida->campo(QStringLiteral("CODTIPO")).setAsString(k.value(QStringLiteral("CODTIPO")).toString());
        saida->campo(QStringLiteral("GRADE")).setAsString(comGrade ? QStringLiteral("Sim") : QStringLiteral("Não"));
    } else {
        saida->edit();
    }
}

// Converts a quantity in the item's unit to the stock's unit, rounding once, after the
// multiplication, to four decimals: a factor of 1.23456 and a quantity of 1 give 1.2346. Checks
// and movements both go through it, so they compare and move the same rounded figure.
Fixo vezes(const Exato &fator, Fixo q)
{
    return (fator * q).arredonda(4);
}

// Moves the slot quantities qtSlot(n) out of the locked stock row est into the item's exit
// row of dia (created when missing); both written in g.
template <class QtSlot>
void moveParaSaida(GravacaoConjunta &g, db::DataSet *est, const QVariantMap &k, const QDate &dia, bool comGrade,
                   const QString &prod, QtSlot qtSlot)
{
    // The caller must have est standing on the locked stock row. The exit row is opened or created
    // before the slots are looked at, so both rows are written even when the quantities turn out
    // to be zero.
    db::DataSet *saida = g.conjunto(FModulePA->IBDSPASaida);
    editaOuCriaSaida(saida, k, dia, comGrade, prod);
    est->edit();
    for (int n = 1; n <= SlotsPedido; ++n) {
        const Fixo q = qtSlot(n);
        if (q.ehZero())
            continue;
        // The two additions mirror each other, so what leaves the stock row enters the exit row. A
        // negative q works the other way: an item lowered from 10 to 6 at factor 1 gives -4, which
        // takes 4 off the exit row and puts 4 back in stock.
        estoque::SomaSlot(saida, n, q);
        estoque::SomaSlot(est, n, -q);
    }
    g.grava(saida);
    g.grava(est);
}

// Deletes every row the query (sql, params) finds, reading it again after each deletion.
void excluiTodos(GravacaoConjunta &g, db::DataSet *ds, const QStringList &sql, const QVariantMap &params)
{
    // The query must stop matching a row once marcaExcluido() has marked it, which the callers'
    // "Flag <> 3" is there for; with a query that still matched it, this loop would not end.
    abre(ds, sql, params);
    while (!ds->isEmpty()) {
        ds->first();
        g.marcaExcluido(ds);
        abre(ds, sql, params);
    }
}

// Runs corpo, a set of writes in g that confirms itself; a row changed by another station
// meanwhile rolls the whole set back, and the answer is emConflito().
template <class Corpo, class EmConflito>
auto comConflito(GravacaoConjunta &g, Corpo corpo, EmConflito emConflito) -> decltype(corpo())
{
    // No other exception is caught here. An ErroEstouro, for instance, passes through with the set
    // still open, and the caller has to undo it. A corpo that returns a refusal normally must also
    // have called desfaz() itself, since nothing is undone on that path.
    try {
        return corpo();
    } catch (const RegistroAlterado &) {
        g.desfaz();
        return emConflito();
    }
}
// Shorthand for a corpo that answers a plain ResultadoRegra. Actions answering
// ResultadoRegraCom<QString> pass their own emConflito, because both callables must yield the same
// type.
template <class Corpo>
ResultadoRegra comConflito(GravacaoConjunta &g, Corpo corpo)
{
    return comConflito(g, corpo, [] { return ResultadoRegra::conflito(); });
}

// The set g undone: refused with m (a warning when cuidado, else an error).
ResultadoRegra recusado(GravacaoConjunta &g, const QString &m, bool cuidado = false)
{
    g.desfaz();
    return ResultadoRegra::recusa(m, cuidado ? TipoMsg::Cuidado : TipoMsg::Erro);
}

// The totals of the live items read in the set of writes.
Totais somaItens(db::DataSet *itens)
{
    // Each item adds its unit price times the quantity summed over its slots: sizes of 2 and 3 at
    // 10.00 add 50.00. The sums stay unrounded here, since poeTotais() rounds them. The dataset is
    // left at its end.
    Totais t;
    for (itens->first(); !itens->eof(); itens->next()) {
        const Fixo qt = estoque::TotalSlots(itens);
        t.bruto += calculos::MultiplicaPar(fixo(itens, "VRBRUTO"), qt);
        t.liq += calculos::MultiplicaPar(fixo(itens, "VRLIQ"), qt);
        ++t.itens;
    }
    return t;
}

// Reads inside the set g, so items written or marked deleted earlier in the same set are already
// reflected. Callers therefore have to write their item changes first. An order without live items
// gives zero totals.
Totais totaisEm(GravacaoConjunta &g, const QString &codPed)
{
    // What the totals take of each item, without the names the item list joins.
    QStringList colunas{QStringLiteral("VrBruto"), QStringLiteral("VrLiq")};
    // The slot columns are named through NomeSlot(), as TotalSlots() needs them present in the
    // row; a change to SlotsPedido carries over to the query by itself.
    for (int n = 1; n <= SlotsPedido; ++n)
        colunas << estoque::NomeSlot(n);
    db::DataSet *itens = g.consulta({QStringLiteral("select ") + colunas.join(QStringLiteral(", ")) + QStringLiteral(" from PAPedItem a"),
                                     QStringLiteral("where a.Flag <> 3"), QStringLiteral("and a.CodPed = cast(:CODPED as varchar(7))")});
    itens->setParametro(QStringLiteral("CODPED"), codPed);
    itens->open();
    const Totais t = somaItens(itens);
    g.solta(itens);
    return t;
}

// Puts the totals (two decimals) in the header dataset standing on the order, in edit or
// insert; false when they are its totals already.
bool poeTotais(db::DataSet *cab, const Totais &t)
{
    // Rounding comes before the comparison, because the header holds two decimals: a sum of 10.004
    // against a stored 10.00 counts as equal and causes no write.
    const Fixo b = t.bruto.arredonda(2), l = t.liq.arredonda(2);
    if (fixo(cab, "VRBRUTO") == b && fixo(cab, "VRLIQ") == l)
        return false;
    // AcrescentaItem() arrives with the header already in edit or insert and its form fields set,
    // so that state is kept; the other callers bring a dataset that is merely open.
    if (!cab->emEdicao())
        cab->edit();
    cab->campo(QStringLiteral("VRBRUTO")).setAsFixo(b);
    cab->campo(QStringLiteral("VRLIQ")).setAsFixo(l);
    return true;
}

// Writes the totals (two decimals) to the header dataset standing on the order, when they
// differ.
void gravaTotaisEm(GravacaoConjunta &g, db::DataSet *cab, const Totais &t)
{
    if (poeTotais(cab, t))
        g.grava(cab);
}

// The dataset may come back empty. Callers either hold the order's lock already or test isEmpty()
// before writing to it.
db::DataSet *abreCabecalho(GravacaoConjunta &g, const QString &codPed)
{
    db::DataSet *cab = g.conjunto(FModulePA->IBDSPAPed);
    abre(cab, {SelCab}, {{QStringLiteral("CODPED"), codPed}});
    return cab;
}

// A number drawn from Gen_PAPed that no live order has.
QString novoNumero(GravacaoConjunta &g)
{
    // Numbers can already be in use, because the generator knows nothing of the order rows: if it
    // yields 1041 and a live order 1041 exists, the loop goes on to 1042. A generator is not
    // rolled back with the transaction, so a set undone later leaves a gap in the numbering.
    for (;;) {
        db::DataSet *gen = g.consulta({QStringLiteral("select gen_id(Gen_PAPed, 1) as N from rdb$database")});
        gen->open();
        const QString n = QString::number(gen->campo(QStringLiteral("N")).asLargeInt());
        db::DataSet *ex = g.consulta({SelCab});
        ex->setParametro(QStringLiteral("CODPED"), n);
        ex->open();
        if (ex->isEmpty())
            return n;
    }
}

QString numero(Fixo v)
{
    return v.paraTexto();
}

QString msgEstoqueGrade(const QString &nome, Fixo est, Fixo q)
{
    return QStringLiteral("Estoque atual no tamanho ") + nome + QStringLiteral(" : ") + numero(est)
           + QStringLiteral("\rQuantidade informada : ") + numero(q)
           + QStringLiteral("\r\rQuantidade informada é maior que estoque atual.  Confirmação cancelada.");
}

QString msgEstoqueSemGrade(Fixo est, const QString &unidEst, Fixo q, const QString &unid)
{
    return QStringLiteral("Estoque atual : ") + numero(est) + QLatin1Char(' ') + unidEst
           + QStringLiteral("\rQuantidade informada : ") + numero(q) + QLatin1Char(' ') + unid
           + QStringLiteral("\r\rQuantidade informada é maior que estoque atual.  Lançamento cancelada.");
}

// These two are plain UTF-8 bytes, so uses must go through QString::fromUtf8(); reading them as
// Latin-1 would garble the accented letters.
const char *const MsgSemEstoque = "Produto não localizado no estoque.  Confirmação cancelada.";
const char *const MsgTotalAlemDoLimite =
    "Valor do item multiplicado pela quantidade excede o limite permitido.  Lançamento cancelado.";

// The refusal of the stock check on the item's stock row ("" when the stock covers the
// whole quantity entered; a lotted order's quantities are not checked).
QString recusaEstoque(db::DataSet *est, const ItemPedido &item, const ContextoAcrescimo &ctx)
{
    if (ctx.loteTravado)
        return QString();
    if (ctx.comGrade) {
        for (int n = 1; n <= SlotsPedido; ++n) {
            // Slots count from 1 while the array counts from 0, so slot n sits at index n - 1.
            // Each size is held against its own slot without a factor, and a size left at zero is
            // skipped even when its stock is zero or below.
            const Fixo q = item.qt[size_t(n - 1)];
            if (!q.ehZero() && q > estoque::ValorSlot(est, n))
                return msgEstoqueGrade(ctx.nomesTamanho.value(n - 1), estoque::ValorSlot(est, n), q);
        }
    } else if (vezes(ctx.fator, item.quant) > estoque::ValorSlot(est, 1)) {
        // The comparison is made in stock units but the message shows the quantity as entered,
        // each figure with its own unit. At a factor of 12, an entry of 3 against a stock of 30 is
        // refused because 36 is above 30, and the text shows 30 and 3.
        return msgEstoqueSemGrade(estoque::ValorSlot(est, 1), ctx.unidEstoque, item.quant, item.unid);
    }
    return QString();
}

} // namespace

// Both settings must be on; either one alone leaves the stock untouched. They are read at each
// call, so an action that moves stock for several items keeps the answer in a local and treats
// them alike.
bool PedidoBaixaEstoque()
{
    return Controle::SimDoControle(QStringLiteral("PAConfBaixa")) && Controle::SimDoControle(QStringLiteral("PAPedBaixaEst"));
}

// Gives a number from 500 to 999, so the text has three digits: 3 items give "503", a negative
// count is taken as 0 and gives "500", and 700 items are capped at "999".
QString TagLiberacao(int itensDoPedido)
{
    return QString::number(std::min(500 + std::max(itensDoPedido, 0), 999));
}

QStringList NomesTamanhoEstoque()
{
    return NomesTamanhoEstoque(SeriesTamanho());
}

// Joins the two series position by position: "38" and "M" give "38/M", while a blank on one side
// leaves the other name without the slash. A series shorter than SlotsPedido reads as blank beyond
// its end, so the result has SlotsPedido names, some possibly empty.
QStringList NomesTamanhoEstoque(const std::pair<QStringList, QStringList> &series)
{
    QStringList nomes;
    for (int n = 0; n < SlotsPedido; ++n) {
        const QString i = series.first.value(n).trimmed();
        const QString a = series.second.value(n).trimmed();
        nomes << (i.isEmpty() ? a : a.isEmpty() ? i : i + QLatin1Char('/') + a);
    }
    return nomes;
}

// ---------------------------------------------------------------------------------------
// Adding an item

ResultadoRegra EstoqueCobreItem(const ItemPedido &item, const ContextoAcrescimo &ctx, db::Conexao *conexao)
{
    // An early answer that writes nothing. The row is read without asking for its lock, so stock
    // may change after the reply; AcrescentaItem() repeats the test under the lock, and that one
    // decides.
    if (!PedidoBaixaEstoque())
        return ResultadoRegra();
    std::unique_ptr<GravacaoConjunta> g = novaGravacao(conexao);
    db::DataSet *est = g->conjunto(FModulePA->IBDSPAEstoque);
    QStringList sql = estoque::SelectComNomes(QStringLiteral("PAEstoque"), estoque::Material::ProdutoAcabado);
    sql << estoque::CondicoesItemPA();
    abre(est, sql, estoque::ParametrosItemPA(item.codProd, item.codCor, item.codTipo));
    const QString falta = est->isEmpty() ? QString::fromUtf8(MsgSemEstoque) : recusaEstoque(est, item, ctx);
    // The set served for reading alone, so it is undone whatever the answer is.
    g->desfaz();
    if (falta.isEmpty())
        return ResultadoRegra();
    return ResultadoRegra::recusa(falta);
}

namespace {

// What the order form's fields let through: a whole date, no quantity, price or commission
// below zero (a negative quantity would credit the stock), codes that fit their columns.
// Done, or the first refusal in the order the form checks them.
ResultadoRegra itemComoNoFormulario(const CabecalhoPedido &cab, const ItemPedido &item, const ContextoAcrescimo &ctx)
{
    const QString ped = QStringLiteral("PAPED"), it = QStringLiteral("PAPEDITEM");
    // Texts are tested in the form in which they are stored: poeItem() trims the codes, so they
    // are measured trimmed, while UNID is stored as given and measured as given. Names and notes
    // are absent because they are cut to length on writing instead of refused.
    const struct {
        QString tabela, coluna, texto;
    } textos[] = {
        {ped, QStringLiteral("CODIGO"), cab.codigo.trimmed()},   {it, QStringLiteral("CODPROD"), item.codProd.trimmed()},
        {it, QStringLiteral("CODCOR"), item.codCor.trimmed()},   {it, QStringLiteral("CODTIPO"), item.codTipo.trimmed()},
        {it, QStringLiteral("GRADE"), item.grade.trimmed()},     {it, QStringLiteral("UNID"), item.unid},
    };
    // The order of the table is the order of the refusals, since the first text that does not fit
    // ends the check.
    for (const auto &t : textos)
        if (ResultadoRegra r = CabeNaColuna(t.tabela, t.coluna, t.texto); !r)
            return r;
    if (ResultadoRegra r = DataNaRegra(cab.dtPedido); !r)
        return r;
    for (const Fixo &v : {item.quant, item.vrBruto, item.vrLiq, item.comiss, cab.comiss})
        if (ResultadoRegra r = NaoNegativoNaRegra(v); !r)
            return r;
    for (const Fixo &q : item.qt)
        if (ResultadoRegra r = NaoNegativoNaRegra(q); !r)
            return r;
    const struct {
        QString tabela, coluna;
        Fixo valor;
    } valores[] = {
        {ped, QStringLiteral("COMISS"), cab.comiss},  {it, QStringLiteral("COMISS"), item.comiss},
        {it, QStringLiteral("VRBRUTO"), item.vrBruto}, {it, QStringLiteral("VRLIQ"), item.vrLiq},
    };
    // Being non-negative is not enough: a price or commission also has to fit its own column, and
    // this is tested before any row is locked or written.
    for (const auto &v : valores)
        if (ResultadoRegra r = ValorNaColuna(v.tabela, v.coluna, v.valor); !r)
            return r;
    // An item is sold at a price: one never given (or given as 0) is asked for, as the
    // form asks for it.  With grid, a quantity of 0 is none (the lot's locked quantities are
    // the item's own).
    if (item.vrBruto.ehZero())
        return ResultadoRegra::recusa(QStringLiteral("Tem que ser informado valor"), TipoMsg::Erro, QStringLiteral("valor"));
    // True when neither the general quantity nor any size has a value. One filled size is enough:
    // a quantity of 0 with sizes 0, 0 and 5 passes.
    bool semQuantidade = item.quant.ehZero();
    for (const Fixo &q : item.qt)
        semQuantidade = semQuantidade && q.ehZero();
    if (ctx.comGrade && !ctx.loteTravado && semQuantidade)
        return ResultadoRegra::recusa(QStringLiteral("Tem que ser informado quantidade"), TipoMsg::Erro,
                                      QStringLiteral("quantidade"));
    return ResultadoRegra();
}

// The order to add to, in the set: a new number (an empty dataset to append to), or the live
// order locked and read in one statement.  Null when the typed order is not found.
db::DataSet *pedidoParaAcrescimo(GravacaoConjunta &g, QString &codPed)
{
    db::DataSet *pc = g.conjunto(FModulePA->IBDSPAPed);
    // codPed is an in and out parameter: an empty one receives the drawn number, which the caller
    // then uses for the item, the totals and its answer. The dataset opened empty is also the
    // signal by which poeCabecalho() appends instead of editing.
    if (codPed.isEmpty()) {
        codPed = novoNumero(g);
        db::AbreVazio(pc, {QStringLiteral("select * from PAPed")});
    } else {
        pc->setSql({SelCab, QStringLiteral("with lock")});
        pc->setParametro(QStringLiteral("CODPED"), codPed);
        g.abreBloqueando(pc);
        if (pc->isEmpty())
            return nullptr;
    }
    return pc;
}

// The header's fields as the form has them (a new order starts with no totals); written
// once, after the item, with the totals the item makes.
void poeCabecalho(db::DataSet *pc, const QString &codPed, const CabecalhoPedido &cab, bool comGrade)
{
    // An empty dataset means a new order. An existing one has its header fields overwritten with
    // the form's values, but keeps its number and, until poeTotais() runs, its totals. The row
    // stays in edit or insert, and the caller must write it.
    if (pc->isEmpty()) {
        pc->append();
        pc->campo(QStringLiteral("CODIGO")).setAsString(codPed);
        pc->campo(QStringLiteral("VRBRUTO")).setAsFixo(Fixo());
        pc->campo(QStringLiteral("VRLIQ")).setAsFixo(Fixo());
    } else {
        pc->edit();
    }
    pc->campo(QStringLiteral("DTPEDIDO")).setValor(cab.dtPedido);
    pc->campo(QStringLiteral("CODVEND")).setAsInteger(cab.codVend);
    // Names, notes and descriptions are cut to the lengths given here rather than refused, unlike
    // the codes checked beforehand.
    pc->campo(QStringLiteral("VEND")).setAsString(cab.vend.left(40));
    pc->campo(QStringLiteral("COMISS")).setAsFixo(cab.comiss);
    pc->campo(QStringLiteral("CODCLIENTE")).setAsInteger(cab.codCliente);
    pc->campo(QStringLiteral("CLIENTE")).setAsString(cab.cliente.left(50));
    pc->campo(QStringLiteral("PJ")).setAsString(cab.pj ? QStringLiteral("Sim") : QStringLiteral("Não"));
    pc->campo(QStringLiteral("OBS")).setAsString(cab.obs.left(250));
    // A blank price table is stored as null, not as table 0. A text that is not a number becomes
    // 0, since toInt() returns 0 when it fails.
    if (cab.codTabela.trimmed().isEmpty())
        pc->campo(QStringLiteral("CODTABELA")).clear();
    else
        pc->campo(QStringLiteral("CODTABELA")).setAsInteger(cab.codTabela.trimmed().toInt());
    pc->campo(QStringLiteral("NUMORDEM")).setAsString(cab.numOrdem.left(15));
    pc->campo(QStringLiteral("CODPGTO")).setAsInteger(cab.codPgto);
    pc->campo(QStringLiteral("PGTO")).setAsString(cab.pgto.left(20));
    pc->campo(QStringLiteral("CODTIPO")).setAsInteger(cab.codTipo);
    pc->campo(QStringLiteral("TIPO")).setAsString(cab.tipo.left(20));
    pc->campo(QStringLiteral("GRADE")).setAsString(comGrade ? QStringLiteral("Sim") : QStringLiteral("Não"));
}

// The order's item of the same key (case-insensitive), opened in the set (maybe empty).
db::DataSet *abreItemIgual(GravacaoConjunta &g, const QString &codPed, const ItemPedido &item, const QVariantMap &k,
                           bool comGrade)
{
    // The size group is part of the key with grid and is left out of the comparison without it.
    // Comparing in upper case makes "ab1" find an item stored as "AB1", so the entry changes that
    // item instead of adding a twin.
    db::DataSet *it = g.conjunto(FModulePA->IBDSPAPedItem);
    QStringList sql = selItens();
    sql << QStringLiteral("and upper(a.CodProd) = upper(cast(:CODPROD as varchar(15)))")
        << QStringLiteral("and upper(a.CodCor) = upper(cast(:CODCOR as varchar(3)))")
        << QStringLiteral("and upper(a.CodTipo) = upper(cast(:CODTIPO as varchar(3)))");
    QVariantMap p = k;
    p.insert(QStringLiteral("CODPED"), codPed);
    if (comGrade) {
        sql << QStringLiteral("and upper(a.Grade) = upper(cast(:GRADE as varchar(6)))");
        p.insert(QStringLiteral("GRADE"), item.grade.trimmed());
    }
    abre(it, sql, p);
    return it;
}

// The item's fields but its quantities, on the dataset in edit or insert.
void poeItem(db::DataSet *it, const QString &codPed, const ItemPedido &item, bool comGrade)
{
    // The codes are written again even on an existing item, so one found despite a difference in
    // letter case takes on the spelling just entered.
    it->campo(QStringLiteral("CODPED")).setAsString(codPed);
    it->campo(QStringLiteral("CODPROD")).setAsString(item.codProd.trimmed());
    it->campo(QStringLiteral("PROD")).setAsString(item.prod.left(40));
    it->campo(QStringLiteral("GRADE")).setAsString(comGrade ? item.grade.trimmed() : QString());
    it->campo(QStringLiteral("CODCOR")).setAsString(item.codCor.trimmed());
    it->campo(QStringLiteral("CODTIPO")).setAsString(item.codTipo.trimmed());
    it->campo(QStringLiteral("UNID")).setAsString(item.unid);
    it->campo(QStringLiteral("VRBRUTO")).setAsFixo(item.vrBruto);
    it->campo(QStringLiteral("VRLIQ")).setAsFixo(item.vrLiq);
    it->campo(QStringLiteral("COMISS")).setAsFixo(item.comiss);
    it->campo(QStringLiteral("OBS")).setAsString(item.obs.left(250));
    // With grid, a general quantity of 0 is stored as 1, while 6 stays 6. Without grid the field
    // simply repeats the quantity sold, which poeQuantidades() also puts in slot 1.
    it->campo(QStringLiteral("QTGRADE")).setAsFixo(comGrade ? (item.quant.ehZero() ? Fixo(1) : item.quant) : item.quant);
}

// The entered quantities replace the item's (with grid, a size left at 0 keeps its own):
// put on the item, and returned.
QtSlotsPedido poeQuantidades(db::DataSet *it, const ItemPedido &item, const QtSlotsPedido &velho, bool comGrade)
{
    // Starting from the old quantities is what lets an untouched size survive: old sizes 5 and 3
    // with 0 and 8 entered become 5 and 8. It follows that with grid a size cannot be brought down
    // to zero here. Without grid slot 1 alone is replaced, and an entry of 0 does empty it.
    QtSlotsPedido novo = velho;
    if (comGrade) {
        for (int n = 1; n <= SlotsPedido; ++n)
            if (!item.qt[size_t(n - 1)].ehZero())
                novo[size_t(n - 1)] = item.qt[size_t(n - 1)];
    } else {
        novo[0] = item.quant;
    }
    for (int n = 1; n <= SlotsPedido; ++n) {
        const Fixo q = novo[size_t(n - 1)];
        // A zero quantity is stored as null rather than as the number 0.
        if (q.ehZero())
            it->campo(estoque::NomeSlot(n)).clear();
        else
            it->campo(estoque::NomeSlot(n)).setAsFixo(q);
    }
    return novo;
}

// The release that let the item through, recorded against the order.
void registraLiberacao(GravacaoConjunta &g, const QString &codPed, const ContextoAcrescimo &ctx)
{
    // The item has been written to the set by now, so the count includes it: for the third row of
    // an order the tag is "503". The count has no Flag condition, so rows that are no longer live
    // are counted too.
    db::DataSet *cnt = g.consulta({QStringLiteral("select count(*) as QtItem from PAPedItem"),
                                   QStringLiteral("where CodPed = cast(:CODPED as varchar(7))")});
    cnt->setParametro(QStringLiteral("CODPED"), codPed);
    cnt->open();
    db::DataSet *lib = g.conjunto(FModulePA->IBDSVLiberar);
    db::AbreVazio(lib, {QStringLiteral("select * from VLiberar")});
    lib->append();
    // The order number goes into CODVENDA, the column by which RecalculaItens() later finds the
    // order's releases.
    lib->campo(QStringLiteral("CODVENDA")).setAsString(codPed);
    lib->campo(QStringLiteral("DTVENDA")).setValor(ctx.hoje);
    lib->campo(QStringLiteral("HSVENDA")).setAsString(ctx.agora.toString(QStringLiteral("hh:mm")));
    lib->campo(QStringLiteral("TIPO")).setAsString(TagLiberacao(cnt->campo(QStringLiteral("QTITEM")).asInteger()));
    lib->campo(QStringLiteral("USUARIO1")).setAsString(UsuarioAtual.left(10));
    lib->campo(QStringLiteral("USUARIO2")).setAsString(ctx.usuarioLiberou.left(10));
    g.grava(lib);
}

} // namespace

// Returns the order's number, freshly drawn when cab.codigo is blank. The field checks come before
// the set is opened, so a refusal there touches no row. After that the order is fixed: stock row
// locked and tested, order found or started, item written, stock moved, totals summed, header and
// release written, set confirmed. A refusal at any step before the confirmation undoes the whole
// set, so no order is left without its item.
ResultadoRegraCom<QString> AcrescentaItem(const CabecalhoPedido &cab, const ItemPedido &item,
                                          const ContextoAcrescimo &ctx, db::Conexao *conexao)
{
    if (ResultadoRegra checagem = itemComoNoFormulario(cab, item, ctx); !checagem)
        return checagem;
    const bool baixa = PedidoBaixaEstoque();
    const QVariantMap k = estoque::ParametrosItemPA(item.codProd, item.codCor, item.codTipo);
    std::unique_ptr<GravacaoConjunta> g = novaGravacao(conexao);
    // The return type is spelled out because the returns of the lambda below must have one and the
    // same type, and recusado() yields a plain ResultadoRegra.
    auto recusa = [&](const QString &m, bool cuidado = false) -> ResultadoRegraCom<QString> {
        return recusado(*g, m, cuidado);
    };
    auto conflito = [] { return ResultadoRegraCom<QString>(ResultadoRegra::conflito()); };
    // A price times its quantity, or the order's totals with it, beyond what an amount
    // holds: refused, nothing written.
    try {
        // Two layers catch different failures: comConflito() deals with RegistroAlterado inside,
        // and ErroEstouro reaches the outer handler.
        return comConflito(*g, [&] {
            // The stock row locked and tested on the whole quantity entered.
            db::DataSet *est = g->conjunto(FModulePA->IBDSPAEstoque);
            bool temEstoque = false;
            if (baixa) {
                temEstoque = estoque::BloqueiaEstoquePA(*g, est, k);
                if (!temEstoque)
                    return recusa(QString::fromUtf8(MsgSemEstoque));
                const QString falta = recusaEstoque(est, item, ctx);
                if (!falta.isEmpty())
                    return recusa(falta);
            }

            QString codPed = cab.codigo.trimmed();
            db::DataSet *pc = pedidoParaAcrescimo(*g, codPed);
            if (!pc)
                return recusa(QStringLiteral("Número do Pedido : ") + codPed + QStringLiteral("\rPedido não localizado."));
            poeCabecalho(pc, codPed, cab, ctx.comGrade);

            // The item: the order's item of the same key or a new one.
            db::DataSet *it = abreItemIgual(*g, codPed, item, k, ctx.comGrade);
            // Stays all zero for a new item, so the differences taken below come out as the full
            // quantities.
            QtSlotsPedido velho{};
            const bool existe = !it->isEmpty();
            if (existe) {
                for (int n = 1; n <= SlotsPedido; ++n)
                    velho[size_t(n - 1)] = estoque::ValorSlot(it, n);
                it->edit();
            } else if (ctx.loteTravado) {
                // Under a locked lot an existing item may still have its price and other fields
                // changed, but no new key can join the order. The header has been edited in memory
                // by now and is discarded with the set.
                return recusa(QStringLiteral("Lote : ") + ctx.lote + QStringLiteral("\rPedido já tem lote registrado.")
                                  + QStringLiteral("\r\rInclusão de novo item negada!"),
                              true);
            } else {
                it->append();
            }
            poeItem(it, codPed, item, ctx.comGrade);

            // Quantities: the entered ones replace the item's, the stock moves by the difference.
            if (!(existe && ctx.loteTravado)) {
                // Not reached under a locked lot, which leaves the quantities on the item, and so
                // the stock, as they were.
                const QtSlotsPedido novo = poeQuantidades(it, item, velho, ctx.comGrade);
                if (baixa && temEstoque)
                    moveParaSaida(*g, est, k, ctx.hoje, ctx.comGrade, txt(est, "PROD").isEmpty() ? item.prod : txt(est, "PROD"),
                                  [&](int n) {
                                      // Moves the difference and not the entered quantity. Without
                                      // grid, at a factor of 12, going from 2 to 5 takes 36 out of
                                      // stock, and going from 5 to 4 gives 12 back. With grid the
                                      // slots are already in stock units, hence the factor of 1.
                                      return vezes(ctx.comGrade ? Exato(1) : ctx.fator, novo[size_t(n - 1)] - velho[size_t(n - 1)]);
                                  });
            }
            // The item has to be written before totaisEm() sums the rows below; otherwise the
            // header would carry the totals from before this entry.
            g->grava(it);

            // The header, with the order's totals with this item.
            poeTotais(pc, totaisEm(*g, codPed));
            g->grava(pc);

            // Every release is recorded.
            if (!ctx.usuarioLiberou.isEmpty())
                registraLiberacao(*g, codPed, ctx);
            g->confirma();
            return ResultadoRegraCom<QString>::feitoCom(codPed);
        }, conflito);
    } catch (const ErroEstouro &) {
        // comConflito() lets this exception through without undoing anything, so the set is
        // dropped here.
        g->desfaz();
        return ResultadoRegra::recusa(QString::fromUtf8(MsgTotalAlemDoLimite), TipoMsg::Erro, QStringLiteral("REdVrUnit"));
    }
}

// ---------------------------------------------------------------------------------------
// Removing an item

namespace {

// Gives the item's quantities back to the stock row and takes them off today's exit row
// (each only when it exists).
void devolveEstoque(GravacaoConjunta &g, db::DataSet *item, bool comGrade, const Exato &fator, const QDate &hoje)
{
    // The key is taken from the stored item, so the quantities return to the stock row of the
    // product as it was sold.
    const QVariantMap k =
        estoque::ParametrosItemPA(txt(item, "CODPROD"), txt(item, "CODCOR"), txt(item, "CODTIPO"));
    db::DataSet *est = g.conjunto(FModulePA->IBDSPAEstoque);
    const bool temEst = estoque::BloqueiaEstoquePA(g, est, k);
    db::DataSet *saida = g.conjunto(FModulePA->IBDSPASaida);
    abreSaidaDia(saida, k, hoje, comGrade);
    const bool temSaida = !saida->isEmpty();
    if (!temEst && !temSaida)
        return;
    if (temEst)
        est->edit();
    if (temSaida)
        saida->edit();
    for (int n = 1; n <= SlotsPedido; ++n) {
        // The same conversion as when the item was added, so at an unchanged factor the two cancel
        // out: 5 units at a factor of 12 put 60 back in stock and take 60 off the exit row.
        const Fixo q = vezes(comGrade ? Exato(1) : fator, estoque::ValorSlot(item, n));
        if (q.ehZero())
            continue;
        if (temEst)
            estoque::SomaSlot(est, n, q);
        if (temSaida)
            estoque::SomaSlot(saida, n, -q);
    }
    if (temSaida)
        g.grava(saida);
    if (temEst)
        g.grava(est);
}

// Searches by order and item number together, so an item number belonging to another order finds
// nothing. The caller must test for an empty result.
db::DataSet *abreItem(GravacaoConjunta &g, const QString &codPed, int codigoItem)
{
    db::DataSet *it = g.conjunto(FModulePA->IBDSPAPedItem);
    QStringList sql = selItens();
    sql << QStringLiteral("and a.Codigo = :CODIGO");
    abre(it, sql, {{QStringLiteral("CODPED"), codPed}, {QStringLiteral("CODIGO"), codigoItem}});
    return it;
}

} // namespace

// An order or item that is no longer live is treated as changed by another station: the throw
// reaches comConflito(), which undoes the set and answers a conflict. A factor of zero deletes the
// item without moving stock.
ResultadoRegra ExcluiItem(const QString &codPed, int codigoItem, bool comGrade, const Exato &fator, const QDate &hoje,
                          db::Conexao *conexao)
{
    std::unique_ptr<GravacaoConjunta> g = novaGravacao(conexao);
    return comConflito(*g, [&] {
        if (!bloqueiaPedido(*g, codPed))
            throw RegistroAlterado();
        db::DataSet *it = abreItem(*g, codPed, codigoItem);
        if (it->isEmpty())
            throw RegistroAlterado();
        if (PedidoBaixaEstoque() && !fator.ehZero())
            devolveEstoque(*g, it, comGrade, fator, hoje);
        g->marcaExcluido(it);
        // Comes after the item is marked, so the sum leaves it out. Deleting the last item brings
        // the header totals to zero while the order itself stays.
        gravaTotaisEm(*g, abreCabecalho(*g, codPed), totaisEm(*g, codPed));
        g->confirma();
        return ResultadoRegra();
    });
}

// ---------------------------------------------------------------------------------------
// Totals, financing rate, re-pricing

Totais TotaisPedido(const QString &codPed, db::Conexao *conexao)
{
    // The set gives the sum a transaction to read in and is undone because nothing was written.
    std::unique_ptr<GravacaoConjunta> g = novaGravacao(conexao);
    const Totais t = totaisEm(*g, codPed);
    g->desfaz();
    return t;
}

// An order that is not found is not an error here: nothing is written and the answer is still
// success.
ResultadoRegra GravaTotais(const QString &codPed, db::Conexao *conexao)
{
    std::unique_ptr<GravacaoConjunta> g = novaGravacao(conexao);
    return comConflito(*g, [&] {
        db::DataSet *cab = abreCabecalho(*g, codPed);
        if (!cab->isEmpty())
            gravaTotaisEm(*g, cab, totaisEm(*g, codPed));
        g->confirma();
        return ResultadoRegra();
    });
}

// taxa is a percentage added to the price: 10.00 at 2.5 gives 10.00 * 102.5 / 100 = 10.25. With
// either value at zero the price comes back untouched, without the rounding to four decimals.
Fixo PrecoFinanciado(Fixo preco, Fixo taxa)
{
    if (preco.ehZero() || taxa.ehZero())
        return preco;
    return (preco * (Fixo(100) + taxa) / 100).arredonda(4, Arredondamento::Par);
}

Fixo TaxaFinanc(int codPgto)
{
    const QVariant v = con(nullptr).valor(QStringLiteral("select TxFinanc from FPgto where Flag <> 3 and Codigo = ?"), {codPgto});
    return FixoDe(v);
}

namespace {

// The common frame for changing an order's items. It locks the order, hands the open items and
// header to muda, then sums the totals and confirms. muda must write its own changes with
// g.grava() and must not confirm or undo the set, as both happen here.
ResultadoRegra reescreveItens(const QString &codPed, db::Conexao *conexao,
                              const std::function<void(GravacaoConjunta &, db::DataSet *it, db::DataSet *cab)> &muda)
{
    std::unique_ptr<GravacaoConjunta> g = novaGravacao(conexao);
    // Handlers are tried in order, so the one for RegistroAlterado stands before the general one
    // and a conflict keeps its own answer. Unlike comConflito(), this turns any other standard
    // exception into a refusal carrying its text.
    try {
        if (!bloqueiaPedido(*g, codPed))
            throw RegistroAlterado();
        db::DataSet *it = g->conjunto(FModulePA->IBDSPAPedItem);
        abre(it, selItens(), {{QStringLiteral("CODPED"), codPed}});
        db::DataSet *cab = abreCabecalho(*g, codPed);
        muda(*g, it, cab);
        // The header is opened afresh because muda may have edited and written it, and the totals
        // have to go onto the row as it now stands.
        gravaTotaisEm(*g, abreCabecalho(*g, codPed), totaisEm(*g, codPed));
        g->confirma();
        return ResultadoRegra();
    } catch (const RegistroAlterado &) {
        g->desfaz();
        return ResultadoRegra::conflito();
    } catch (const std::exception &e) {
        g->desfaz();
        return ResultadoRegra::recusa(QStringLiteral("Os itens do pedido não foram alterados.\r\r") + QString::fromUtf8(e.what()));
    }
}

} // namespace

ResultadoRegra AplicaTxFinanc(const QString &codPed, int codPgto, const QString &pgto, Fixo taxa, db::Conexao *conexao)
{
    return reescreveItens(codPed, conexao, [&](GravacaoConjunta &g, db::DataSet *it, db::DataSet *cab) {
        for (it->first(); !it->eof(); it->next()) {
            // The net price is worked out from the gross price and not from the previous net one,
            // so rates do not pile up: a gross 100 at 2 gives 102, and a later change to 3 gives
            // 103. A rate of 0 puts the net price back to the gross.
            const Fixo liq = PrecoFinanciado(fixo(it, "VRBRUTO"), taxa);
            // Items whose price would stay the same are not written.
            if (liq == fixo(it, "VRLIQ"))
                continue;
            it->edit();
            it->campo(QStringLiteral("VRLIQ")).setAsFixo(liq);
            g.grava(it);
        }
        if (cab->campo(QStringLiteral("CODPGTO")).asInteger() != codPgto || txt(cab, "PGTO") != pgto) {
            cab->edit();
            cab->campo(QStringLiteral("CODPGTO")).setAsInteger(codPgto);
            cab->campo(QStringLiteral("PGTO")).setAsString(pgto.left(20));
            g.grava(cab);
        }
    });
}

// precos maps an item's Codigo to its new gross and net price, in that order. Items absent from
// the map keep their prices but still count in the new totals. The header's price table is written
// even when no item changes.
ResultadoRegra RecalculaItens(const QString &codPed, const QString &codTabela, const QMap<int, std::pair<Fixo, Fixo>> &precos,
                              db::Conexao *conexao)
{
    return reescreveItens(codPed, conexao, [&](GravacaoConjunta &g, db::DataSet *it, db::DataSet *cab) {
        for (it->first(); !it->eof(); it->next()) {
            const auto p = precos.constFind(it->campo(QStringLiteral("CODIGO")).asInteger());
            if (p == precos.cend())
                continue;
            it->edit();
            it->campo(QStringLiteral("VRBRUTO")).setAsFixo(p->first);
            it->campo(QStringLiteral("VRLIQ")).setAsFixo(p->second);
            g.grava(it);
        }
        cab->edit();
        if (codTabela.trimmed().isEmpty())
            cab->campo(QStringLiteral("CODTABELA")).clear();
        else
            cab->campo(QStringLiteral("CODTABELA")).setAsInteger(codTabela.trimmed().toInt());
        g.grava(cab);
        // The releases recorded for this order by registraLiberacao() go in the same set as the
        // new prices, so a conflict leaves prices and releases both as they were.
        excluiTodos(g, g.conjunto(FModulePA->IBDSVLiberar),
                    {QStringLiteral("select * from VLiberar where Flag <> 3 and CodVenda = cast(:CODPED as varchar(7))")},
                    {{QStringLiteral("CODPED"), codPed}});
    });
}

// ---------------------------------------------------------------------------------------
// Guards

QString MaiorConfirmacao(const QString &codPed)
{
    // Empty when the order has no live confirmation. Codes are compared as text, which follows
    // numeric order among codes of equal length: "0010" ranks above "0009".
    QString maior;
    for (const QVariantList &r : con(nullptr).linhas(
             QStringLiteral("select Codigo from PAPedC where Flag <> 3 and CodPed = cast(? as varchar(7))"), {codPed.trimmed()})) {
        const QString c = r[0].toString().trimmed();
        if (c > maior)
            maior = c;
    }
    return maior;
}

namespace {

// bloqueioEm() puts this at the very end of its message, and callers that ask no question cut it
// off by its length. Anything appended after it there would make them cut the wrong characters.
const QString Pergunta = QStringLiteral("\r\rAlteração negada!\r\rDeseja lista pedido ?");

// The refusal for the first blocked document, from rows read on ds (REC then RCH).
QString bloqueioEm(db::DataSet *rec, db::DataSet *rch)
{
    // Stops at the first blocked document, receivables before cheques, and an empty answer means
    // none is blocked. Both datasets must be open, though either may be empty, and their positions
    // move.
    for (rec->first(); !rec->eof(); rec->next()) {
        const QString motivo = financeiro::MotivoRecBloqueado(txt(rec, "BAIXA"), fixo(rec, "VRCONTA"));
        if (motivo.isEmpty())
            continue;
        return QStringLiteral("Nº do Documento : ") + txt(rec, "CODIGO") + QStringLiteral("\rCliente : ") + txt(rec, "CLIENTE")
               + QStringLiteral("\rValor : ") + fixo(rec, "VALOR").formata(QStringLiteral("###,###,##0.00"))
               + QStringLiteral("     Dt. Venc. : ") + rec->campo(QStringLiteral("DTVENC")).asDate().toString(QStringLiteral("dd/MM/yyyy"))
               + QStringLiteral("\r\r") + motivo + Pergunta;
    }
    for (rch->first(); !rch->eof(); rch->next()) {
        const QString motivo = financeiro::MotivoChequeBloqueado(txt(rch, "DEVOL"), txt(rch, "BAIXA"), txt(rch, "REP"));
        if (motivo.isEmpty())
            continue;
        return QStringLiteral("Banco : ") + txt(rch, "CODBANCO") + QStringLiteral(" - ") + txt(rch, "BANCO")
               + QStringLiteral("\rNº Cheque : ") + txt(rch, "CHEQUE") + QStringLiteral("\rNº Conta : ") + txt(rch, "CONTA")
               + QStringLiteral("\r\r") + motivo + Pergunta;
    }
    return QString();
}

// These two lists serve the check as well as the deletion through excluiTodos(), whose loop
// depends on the Flag condition. The parameter is the link key that financeiro::CodVinc() builds
// from the order number and "PD".
const QStringList SelRec{QStringLiteral("select * from Rec where Flag <> 3"),
                         QStringLiteral("and CodVinc = cast(:CODVINC as varchar(25))"), QStringLiteral("order by Codigo")};
const QStringList SelRCh{QStringLiteral("select * from RCh where Flag <> 3"),
                         QStringLiteral("and CodVinc = cast(:CODVINC as varchar(25))"), QStringLiteral("order by Data")};

} // namespace

// The answer holds for the moment of reading, as the set is undone before returning. Actions that
// delete documents repeat the check in their own set. The text returned ends with the question in
// Pergunta.
QString DocVinculadoBloqueado(const QString &codPed)
{
    GravacaoConjunta g;
    db::DataSet *rec = g.consulta(SelRec);
    rec->setParametro(QStringLiteral("CODVINC"), financeiro::CodVinc(codPed, QStringLiteral("PD")));
    rec->open();
    db::DataSet *rch = g.consulta(SelRCh);
    rch->setParametro(QStringLiteral("CODVINC"), financeiro::CodVinc(codPed, QStringLiteral("PD")));
    rch->open();
    const QString m = bloqueioEm(rec, rch);
    g.desfaz();
    return m;
}

// ---------------------------------------------------------------------------------------
// Deletion

QString RecusaExclusao(const QString &codPed)
{
    // A check ahead of the deletion, made outside any set, so a confirmation may still arrive
    // afterwards; ExcluiPedido() looks at PAPedC again once it holds the order's lock. An empty
    // text means there is no objection.
    if (con(nullptr).valor(QStringLiteral("select count(*) from PAPedC where Flag <> 3 and CodPed = cast(? as varchar(7))"),
                           {codPed}).toInt() > 0)
        return QStringLiteral("Pedido já tem confirmação.  Exclusão cancelada.");
    if (con(nullptr).valor(QStringLiteral("select count(*) from PAPedItemC where Flag <> 3 and CodPed = cast(? as varchar(7))"),
                           {codPed}).toInt() > 0)
        return QStringLiteral("Pedido já tem item confirmado.  Exclusão cancelada.");
    return QString();
}

// Deletes in one set the items, the linked receivables and cheques, and the header last, giving
// stock back on the way. The refusals come before the first write. fatores maps an item's Codigo
// to its stock factor and is ignored with grid.
ResultadoRegra ExcluiPedido(const QString &codPed, bool comGrade, const QMap<int, Exato> &fatores, const QDate &hoje,
                            db::Conexao *conexao)
{
    std::unique_ptr<GravacaoConjunta> g = novaGravacao(conexao);
    return comConflito(*g, [&] {
        if (!bloqueiaPedido(*g, codPed))
            throw RegistroAlterado();
        // Confirmations and document states read again under the order's lock.
        db::DataSet *conf = g->consulta({QStringLiteral("select Codigo from PAPedC where Flag <> 3"),
                                         QStringLiteral("and CodPed = cast(:CODPED as varchar(7))")});
        conf->setParametro(QStringLiteral("CODPED"), codPed);
        conf->open();
        if (!conf->isEmpty()) {
            // A normal return does not pass through the conflict handler, so the set has to be
            // undone here before refusing.
            g->desfaz();
            return ResultadoRegra::recusa(QStringLiteral("Pedido já tem confirmação.  Exclusão cancelada."), TipoMsg::Cuidado);
        }
        const QString vinc = financeiro::CodVinc(codPed, QStringLiteral("PD"));
        db::DataSet *rec = g->conjunto(FModuleDoc->IBDSRec);
        abre(rec, SelRec, {{QStringLiteral("CODVINC"), vinc}});
        db::DataSet *rch = g->conjunto(FModuleDoc->IBDSRCh);
        abre(rch, SelRCh, {{QStringLiteral("CODVINC"), vinc}});
        QString bloqueio = bloqueioEm(rec, rch);
        if (!bloqueio.isEmpty()) {
            g->desfaz();
            // Takes the closing question off the message, as this refusal ends with its own
            // statement instead.
            bloqueio.chop(Pergunta.size());
            return ResultadoRegra::recusa(bloqueio + QStringLiteral("\r\rExclusão cancelada."), TipoMsg::Cuidado);
        }
        const bool baixa = PedidoBaixaEstoque();
        db::DataSet *it = g->conjunto(FModulePA->IBDSPAPedItem);
        abre(it, selItens(), {{QStringLiteral("CODPED"), codPed}});
        // The item numbers are gathered first because abreItem() opens its query on the same
        // IBDSPAPedItem dataset, which would pull the rows out from under a loop still walking it.
        std::vector<int> codigos;
        for (it->first(); !it->eof(); it->next())
            codigos.push_back(it->campo(QStringLiteral("CODIGO")).asInteger());
        for (int c : codigos) {
            db::DataSet *um = abreItem(*g, codPed, c);
            // An item listed a moment ago and now missing means that another station removed it,
            // so the whole deletion is given up as a conflict.
            if (um->isEmpty())
                throw RegistroAlterado();
            // An item missing from the map counts with a factor of 1. A factor of 0 that is
            // present in the map deletes the item without touching stock.
            const Exato f = comGrade ? Exato(1) : fatores.value(c, Exato(1));
            if (baixa && !f.ehZero())
                devolveEstoque(*g, um, comGrade, f, hoje);
            g->marcaExcluido(um);
        }
        excluiTodos(*g, rec, SelRec, {{QStringLiteral("CODVINC"), vinc}});
        excluiTodos(*g, rch, SelRCh, {{QStringLiteral("CODVINC"), vinc}});
        db::DataSet *cab = abreCabecalho(*g, codPed);
        if (cab->isEmpty())
            throw RegistroAlterado();
        g->marcaExcluido(cab);
        g->confirma();
        return ResultadoRegra();
    });
}

// ---------------------------------------------------------------------------------------
// Copy

ResultadoRegraCom<QString> CopiaPedido(const QString &codPed, bool comGrade, const QDate &dtPedido,
                                       const QMap<int, Exato> &fatores, const QStringList &nomesTamanho,
                                       db::Conexao *conexao)
{
    const bool baixa = PedidoBaixaEstoque();
    std::unique_ptr<GravacaoConjunta> g = novaGravacao(conexao);
    auto recusa = [&](const QString &m) -> ResultadoRegraCom<QString> { return recusado(*g, m); };
    auto conflito = [] { return ResultadoRegraCom<QString>(ResultadoRegra::conflito()); };
    return comConflito(*g, [&] {
        db::DataSet *orig = g->consulta({SelCab});
        orig->setParametro(QStringLiteral("CODPED"), codPed);
        orig->open();
        if (orig->isEmpty())
            throw RegistroAlterado();
        db::DataSet *its = g->consulta(selItens() << QStringLiteral("order by a.Prod, a.CodProd, b.Tipo, a.CodCor, c.Tipo, a.CodTipo, a.Grade"));
        its->setParametro(QStringLiteral("CODPED"), codPed);
        its->open();

        const QString novo = novoNumero(*g);
        db::DataSet *cab = g->conjunto(FModulePA->IBDSPAPed);
        db::AbreVazio(cab, {QStringLiteral("select * from PAPed")});
        cab->append();
        cab->campo(QStringLiteral("CODIGO")).setAsString(novo);
        cab->campo(QStringLiteral("DTPEDIDO")).setValor(dtPedido);
        for (const char *c : {"CODVEND", "VEND", "COMISS", "CODCLIENTE", "CLIENTE", "PJ", "OBS", "VRBRUTO", "VRLIQ", "CODTABELA",
                              "NUMORDEM", "CODPGTO", "PGTO", "CODTIPO", "TIPO", "GRADE"})
            cab->campo(QLatin1String(c)).setValor(orig->campo(QLatin1String(c)).valor());
        g->grava(cab);

        db::DataSet *it = g->conjunto(FModulePA->IBDSPAPedItem);
        db::AbreVazio(it, {QStringLiteral("select * from PAPedItem")});
        for (its->first(); !its->eof(); its->next()) {
            if (baixa) {
                const QVariantMap k =
                    estoque::ParametrosItemPA(txt(its, "CODPROD"), txt(its, "CODCOR"), txt(its, "CODTIPO"));
                const Exato f = comGrade ? Exato(1) : fatores.value(its->campo(QStringLiteral("CODIGO")).asInteger(), Exato(1));
                if (f.ehZero())
                    return recusa(QStringLiteral("Confirmação do produto cancelada"));
                db::DataSet *est = g->conjunto(FModulePA->IBDSPAEstoque);
                if (!estoque::BloqueiaEstoquePA(*g, est, k))
                    return recusa(QString::fromUtf8(MsgSemEstoque));
                for (int n = 1; n <= SlotsPedido; ++n) {
                    const Fixo q = estoque::ValorSlot(its, n);
                    if (q.ehZero())
                        continue;
                    if (vezes(f, q) > estoque::ValorSlot(est, n))
                        return recusa(comGrade ? msgEstoqueGrade(nomesTamanho.value(n - 1), estoque::ValorSlot(est, n), q)
                                               : msgEstoqueSemGrade(estoque::ValorSlot(est, n), txt(est, "UNID"), q, txt(its, "UNID")));
                }
                moveParaSaida(*g, est, k, dtPedido, comGrade, txt(est, "PROD"),
                              [&](int n) { return vezes(f, estoque::ValorSlot(its, n)); });
            }
            it->append();
            it->campo(QStringLiteral("CODPED")).setAsString(novo);
            for (const char *c : {"CODPROD", "PROD", "GRADE", "CODCOR", "CODTIPO", "UNID", "VRBRUTO", "VRLIQ", "QTGRADE", "COMISS"})
                it->campo(QLatin1String(c)).setValor(its->campo(QLatin1String(c)).valor());
            for (int n = 1; n <= SlotsPedido; ++n)
                it->campo(estoque::NomeSlot(n)).setValor(its->campo(estoque::NomeSlot(n)).valor());
            g->grava(it);
        }
        g->confirma();
        return ResultadoRegraCom<QString>::feitoCom(novo);
    }, conflito);
}

} // namespace vx::vendas

namespace vx::vendas {

int ContaDocsVinculados(const QString &codPed, bool cheques)
{
    return con(nullptr)
        .valor(cheques ? QStringLiteral("select count(*) from RCh where Flag <> 3 and CodVinc = cast(? as varchar(25))")
                       : QStringLiteral("select count(*) from Rec where Flag <> 3 and CodVinc = cast(? as varchar(25))"),
               {financeiro::CodVinc(codPed, QStringLiteral("PD"))})
        .toInt();
}

ResultadoRegra ExcluiDocsVinculados(const QString &codPed, bool cheques, db::Conexao *conexao)
{
    std::unique_ptr<GravacaoConjunta> g = novaGravacao(conexao);
    return comConflito(*g, [&] {
        const QString vinc = financeiro::CodVinc(codPed, QStringLiteral("PD"));
        db::DataSet *rec = g->conjunto(FModuleDoc->IBDSRec);
        db::DataSet *rch = g->conjunto(FModuleDoc->IBDSRCh);
        // Only the kind asked for is read; the other is opened empty.
        if (cheques) {
            db::AbreVazio(rec, {QStringLiteral("select * from Rec")});
            abre(rch, SelRCh, {{QStringLiteral("CODVINC"), vinc}});
        } else {
            abre(rec, SelRec, {{QStringLiteral("CODVINC"), vinc}});
            db::AbreVazio(rch, {QStringLiteral("select * from RCh")});
        }
        QString bloqueio = bloqueioEm(rec, rch);
        if (!bloqueio.isEmpty()) {
            g->desfaz();
            bloqueio.chop(Pergunta.size());
            return ResultadoRegra::recusa(bloqueio + QStringLiteral("\r\rAlteração negada!"), TipoMsg::Cuidado);
        }
        excluiTodos(*g, cheques ? rch : rec, cheques ? SelRCh : SelRec, {{QStringLiteral("CODVINC"), vinc}});
        g->confirma();
        return ResultadoRegra();
    });
}

} // namespace vx::vendas
