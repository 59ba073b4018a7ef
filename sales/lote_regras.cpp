/*
 * Generates and cancels production lots, and prints the memo of a generation. GeraLote reads the
 * orders without a lot, admits them up to the target quantity, merges and splits their items in
 * memory, and only then locks and writes in a single transaction. CancelaLote goes the other way:
 * it refuses when an order has confirmations, marks the lotted items as deleted and frees the
 * orders. The number in PAPed.Lote links an order to its lot, and null there means it is free.
 * PedidosLote and MemoLote keep the analysed orders packed and build their memo lines on request.
 * A record changed elsewhere surfaces as RegistroAlterado, which undoes the transaction and
 * becomes a conflict result.
 */
#include "sales/lote_regras.h"

#include "core/arquivoini.h"
#include "core/chaves_hash.h"
#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/mensagens.h"
#include "core/modulos/calculos.h"
#include "core/modulos/modulo_dados.h"
#include "core/modulos/tfmodule.h"
#include "core/modulos/tfmodulepa.h"
#include "core/relogio.h"
#include "core/usecundaria.h"
#include "core/usecundaria_dados.h"
#include "reporting/texto/tplpt.h"
#include "sales/cor_composta_regras.h"
#include "core/db/gravacao_conjunta.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

namespace vx::vendas {

namespace {

// This 24-hour text is both shown in the memo and stored in the lot's time columns, so a new
// format would change the stored data too.
QString hora(const QDateTime &d)
{
    return d.time().toString(QStringLiteral("hh:mm:ss"));
}

QString data(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// One merged line of an order: the working lines of the run (first per product, colour,
// type, grid and unit; then, composite colours split, per product, colour, type and grid).
struct LinhaLote {
    QString codProd, prod, codCor, cor, codTipo, tipo, grade, unid;
    // Slot n belongs to column QT(n+1): qt[0] is written to QT1.
    QtSlots qt{};
    Fixo vrBruto, vrLiq;

    Fixo total() const
    {
        Fixo s;
        for (const Fixo &q : qt)
            s += q;
        return s;
    }
};

using ChaveLinha = std::tuple<QString, QString, QString, QString, QString>;

// Lines are merged by their codes (product, colour, type, grid and, for the first merge,
// unit); the names and the unit of the line added last are kept.
ChaveLinha chaveLinha(const LinhaLote &l, bool comUnidade)
{
    // Without the unit its place in the key is an empty text, so lines that differ in the unit
    // alone fall together.
    return {l.codProd, l.codCor, l.codTipo, l.grade, comUnidade ? l.unid : QString()};
}

// Adds a line to the one with the same key, or inserts it as it is when the key is new. Since the
// last line's names and unit win, the order of the calls shows in the result.
void soma(std::map<ChaveLinha, LinhaLote> &linhas, const LinhaLote &l, bool comUnidade)
{
    auto it = linhas.find(chaveLinha(l, comUnidade));
    if (it == linhas.end()) {
        linhas.emplace(chaveLinha(l, comUnidade), l);
        return;
    }
    LinhaLote &d = it->second;
    d.prod = l.prod;
    d.cor = l.cor;
    d.tipo = l.tipo;
    d.unid = l.unid;
    // Quantities add up but the two values do not: the greater one stays. Lines with values 10 and
    // 12 and quantities 3 and 4 in a slot become one line with value 12 and quantity 7.
    d.vrBruto = std::max(d.vrBruto, l.vrBruto);
    d.vrLiq = std::max(d.vrLiq, l.vrLiq);
    for (int n = 0; n < SlotsCor; ++n)
        d.qt[n] += l.qt[n];
}

// The lines in the order of product name, colour name, type name and grid code.
std::vector<LinhaLote> emOrdem(const std::map<ChaveLinha, LinhaLote> &linhas)
{
    std::vector<LinhaLote> r;
    for (const auto &kv : linhas)
        r.push_back(kv.second);
    // The map hands the lines over in the order of their codes, and the stable sort keeps that
    // order among equal names, so the same order gives the same sequence each time.
    std::stable_sort(r.begin(), r.end(), [](const LinhaLote &a, const LinhaLote &b) {
        return std::tie(a.prod, a.cor, a.tipo, a.grade) < std::tie(b.prod, b.cor, b.tipo, b.grade);
    });
    return r;
}

// The order's items merged, composite colours split; empty optional, with the refusal in
// *recusa, when a composite colour has no definition for its grid.
std::optional<std::vector<LinhaLote>> linhasDoPedido(const QString &codPed, const std::function<void()> &passo,
                                                     ResultadoRegra *recusa)
{
    // The outer joins keep an item even when its colour or type has no live row; it then comes
    // with an empty name instead of dropping out of the lot.
    const auto itens = FModule->conexao()->linhas(
        QStringLiteral("select a.CodProd, a.Prod, a.CodCor, b.Tipo, d.Tipo, a.CodTipo, c.Tipo, a.Grade, a.Unid, "
                       "a.VrBruto, a.VrLiq, ")
            + calculos::ColunasQtSql(QStringLiteral("a."))
            + QStringLiteral(" from PAPedItem a "
                             "left outer join Cor b on (b.Codigo = a.CodCor and b.Flag <> 3) "
                             "left outer join TipCalc c on (c.Codigo = a.CodTipo and c.Flag <> 3) "
                             "left outer join CorGrade d on (d.Codigo = a.CodCor and d.Grade = a.Grade and d.Flag <> 3) "
                             "where a.Flag <> 3 and a.CodPed = cast(? as varchar(7)) "
                             "order by a.CodPed, a.CodProd, a.CodCor, a.CodTipo, a.Grade"),
        {codPed});
    std::map<ChaveLinha, LinhaLote> agrupadas;
    for (const QVariantList &r : itens) {
        LinhaLote l;
        l.codProd = r[0].toString().trimmed();
        l.prod = r[1].toString();
        l.codCor = r[2].toString().trimmed();
        // The colour's name comes from Cor, and from CorGrade for this grid when the first is
        // blank.
        l.cor = r[3].toString().trimmed().isEmpty() ? r[4].toString() : r[3].toString();
        l.codTipo = r[5].toString().trimmed();
        l.tipo = r[6].toString();
        l.grade = r[7].toString().trimmed();
        l.unid = r[8].toString();
        l.vrBruto = FixoDe(r[9]);
        l.vrLiq = FixoDe(r[10]);
        // Eleven columns, 0 to 10, stand before the quantities in the select above. A column added
        // there must move this index as well.
        for (int n = 0; n < SlotsCor; ++n)
            l.qt[n] = FixoDe(r[11 + n]);
        soma(agrupadas, l, true);
        if (passo)
            passo();
    }
    std::map<ChaveLinha, LinhaLote> finais;
    // The split works on lines already merged, so several items of one composite colour are
    // divided once, as a single sum, and their definition is read once.
    for (const LinhaLote &l : emOrdem(agrupadas)) {
        if (!EhCorComposta(l.codCor)) {
            soma(finais, l, false);
            continue;
        }
        // One composite colour without a definition refuses the whole order, and through
        // linhasDosTomados the whole run.
        const auto comps = LeCorComposta(l.codCor, l.grade);
        if (!comps) {
            *recusa = ResultadoRegra::recusa(MsgCorCompostaNaoLocalizada(l.codCor, l.grade));
            return std::nullopt;
        }
        for (const LinhaComponente &c : DivideCorComposta(l.qt, *comps)) {
            // Each component inherits product, type, grid, unit and both values of its line;
            // colour and quantities are its own. It then merges with a plain line of the same
            // colour: 4 pieces ordered directly and 6 from a split give 10.
            LinhaLote x = l;
            x.codCor = c.codCor;
            x.cor = c.cor;
            x.qt = c.pqt;
            soma(finais, x, false);
        }
        if (passo)
            passo();
    }
    return emOrdem(finais);
}

// Loads a dataset with another query. The old parameters are dropped first and the new ones set
// once the text that names them is in place. The deletion loops also use it to see the rows that
// are left.
void reabreLote(db::DataSet *ds, const QStringList &sql, const QVariantMap &params)
{
    ds->close();
    ds->limpaParametros();
    ds->setSql(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        ds->setParametro(it.key(), it.value());
    ds->open();
}

void memoFinal(LoteGerado &r, const ParametrosLote &p, int gerados, int naoGerados, const QDateTime &fim)
{
    // The + binds tighter than <<, so each label and its value arrive as one memo line. A lot
    // number of 0 means that none was made and prints as blank. The requested quantity appears as
    // typed, the generated one as the sum written.
    r.memo << ReplicaTexto(QStringLiteral("="), LarguraMemoLote) << QString()
           << QStringLiteral("Número Gerado para o Lote   : ") + (r.lote ? QString::number(r.lote) : QString()) << QString()
           << QStringLiteral("Total de Pedidos Analisados : ") + QString::number(gerados + naoGerados)
           << QStringLiteral("Total de Pedidos Gerado     : ") + QString::number(gerados)
           << QStringLiteral("Total de Pedidos Não Gerado : ") + QString::number(naoGerados) << QString()
           << QStringLiteral("Quant. Solicitada no Lote   : ") + p.alvo
           << QStringLiteral("Quant. Gerada no Lote       : ") + r.total.paraTexto() << QString()
           << QStringLiteral("Finalizado : ") + data(fim.date()) + QLatin1Char(' ') + hora(fim);
}

} // namespace

// The widths 7, 2, 10 and 2 put the client at position 21, counted from zero, which is where the
// heading written by GeraLote has its last column. Change both together.
QString LinhaMemoPedido(const PedidoLote &p)
{
    return CompletaTexto(true, p.codPed, QStringLiteral(" "), 7) + QStringLiteral("  ")
           + CompletaTexto(false, p.gerar ? QStringLiteral("Gerado") : QStringLiteral("Não Gerado"), QStringLiteral(" "), 10)
           + QStringLiteral("  ") + p.codCliente + QStringLiteral(" - ") + p.cliente;
}

// ---------------------------------------------------------------------------------------
// The packed list of analysed orders and the memo

struct PedidosLote::Dados {
    // An order is kept as an offset and a length into one common text plus a client number, not as
    // strings of its own, so that a very long list stays small in memory.
    struct Entrada {
        Fixo quant;
        quint32 inicio = 0;     // of the code in `codigos`
        quint32 cliente = 0;    // index in `clientes`
        quint16 tamanho = 0;    // of the code
        bool gerar = false;
    };
    // Reordering the entries is harmless to the other containers, since each entry finds its code
    // and client by position in lists that do not move.
    std::vector<Entrada> entradas;
    QString codigos;
    std::vector<std::pair<QString, QString>> clientes;   // code, name
    QHash<ChaveTexto, quint32> indiceClientes;              // while the list is built
};

// The data exists from the start, so the methods can use d without testing for null.
PedidosLote::PedidosLote() : d(std::make_shared<Dados>()) {}

size_t PedidosLote::size() const
{
    return d->entradas.size();
}

QString PedidosLote::codPed(size_t i) const
{
    // Here and in the other readers at() throws std::out_of_range for an index past the end.
    const Dados::Entrada &e = d->entradas.at(i);
    return d->codigos.mid(qsizetype(e.inicio), e.tamanho);
}

bool PedidosLote::gerado(size_t i) const
{
    return d->entradas.at(i).gerar;
}

Fixo PedidosLote::quant(size_t i) const
{
    return d->entradas.at(i).quant;
}

// Unpacks one order into a value of its own. Changing that value does not touch the list; the
// status is changed through defineGerado.
PedidoLote PedidosLote::operator[](size_t i) const
{
    const Dados::Entrada &e = d->entradas.at(i);
    PedidoLote p;
    p.codPed = codPed(i);
    p.quant = e.quant;
    p.gerar = e.gerar;
    p.codCliente = d->clientes[e.cliente].first;
    p.cliente = d->clientes[e.cliente].second;
    return p;
}

QString PedidosLote::linhaMemo(size_t i) const
{
    return LinhaMemoPedido((*this)[i]);
}

void PedidosLote::acrescenta(const QString &codPed, Fixo quant, const QString &codCliente, const QString &cliente)
{
    Dados::Entrada e;
    e.quant = quant;
    // The offset is taken before the code is appended. With codes 1001 and 1002 the first entry
    // gets offset 0 and the second offset 4, both with length 4.
    e.inicio = quint32(d->codigos.size());
    e.tamanho = quint16(codPed.size());
    d->codigos += codPed;
    // A null client code stays null (the memo shows it as empty either way).
    const QString chave = (codCliente.isNull() ? QStringLiteral("N") : QStringLiteral("C") + codCliente) + QChar(0) + cliente;
    // The leading letter tells a null code from a real one: null gives N, while the code N gives
    // CN. The zero character parts code from name, so 12 with 3X and 1 with 23X stay two clients.
    // A code seen with two names also makes two entries.
    auto it = d->indiceClientes.constFind(chave);
    if (it == d->indiceClientes.cend()) {
        it = d->indiceClientes.insert(chave, quint32(d->clientes.size()));
        d->clientes.emplace_back(codCliente, cliente);
    }
    e.cliente = it.value();
    d->entradas.push_back(e);
}

void PedidosLote::defineGerado(size_t i, bool gerar)
{
    d->entradas.at(i).gerar = gerar;
}

// Moves the taken orders to the front and keeps the order within both groups: A taken, B left out,
// C taken becomes A, C, B. Later loops depend on this, as they stop at the first order not taken.
// It is meant for a finished list, since it also drops the client index and the spare memory.
void PedidosLote::tomadosPrimeiro()
{
    std::stable_partition(d->entradas.begin(), d->entradas.end(), [](const Dados::Entrada &e) { return e.gerar; });
    d->indiceClientes = {};
    d->entradas.shrink_to_fit();
    d->codigos.squeeze();
}

// A line goes above the block of orders until poePedidos has been called, and below it from then
// on.
MemoLote &MemoLote::operator<<(const QString &linha)
{
    (comPedidos_ ? depois_ : antes_) << linha;
    return *this;
}

// Places the orders between the lines already written and those still to come. Their text is not
// built here but in value, one line at a time.
void MemoLote::poePedidos(const PedidosLote &pedidos)
{
    pedidos_ = pedidos;
    comPedidos_ = true;
}

int MemoLote::size() const
{
    return int(antes_.size() + (comPedidos_ ? qsizetype(pedidos_.size()) : 0) + depois_.size());
}

QString MemoLote::value(int i) const
{
    if (i < 0)
        return QString();
    if (i < antes_.size())
        return antes_[i];
    i -= int(antes_.size());
    const int n = comPedidos_ ? int(pedidos_.size()) : 0;
    if (i < n)
        return pedidos_.linhaMemo(size_t(i));
    return depois_.value(i - n);
}

// Builds the order lines one after another to compare them, and gives the first match or -1.
int MemoLote::indexOf(const QString &linha) const
{
    const int total = size();
    for (int i = 0; i < total; ++i)
        if (value(i) == linha)
            return i;
    return -1;
}

QStringList MemoLote::mid(int pos, int n) const
{
    const int total = size();
    const int fim = n < 0 ? total : std::min(total, pos + n);
    QStringList r;
    for (int i = std::max(0, pos); i < fim; ++i)
        r << value(i);
    return r;
}

QString MemoLote::texto() const
{
    const int total = size();
    QString t;
    // About the width of an order's line each; grows if more.
    t.reserve(qsizetype(total) * 64);
    // The break goes between lines, so the text does not end with one.
    for (int i = 0; i < total; ++i) {
        if (i > 0)
            t += QLatin1Char('\n');
        t += value(i);
    }
    return t;
}

namespace {

// Read: the candidates, the live orders without a lot, of the grid kind and sale type, that
// have live items, in order-code order, each with the sum of its items' quantities (the
// engine sums them; the items are neither kept nor sorted).
PedidosLote leCandidatos(const ParametrosLote &p)
{
    // A null quantity counts as zero. Without coalesce one null slot would make the item's whole
    // sum null, and the item would be missing from the order's quantity.
    QStringList soma;
    for (int n = 1; n <= SlotsCor; ++n)
        soma << QStringLiteral("coalesce(a.Qt%1, 0)").arg(n);
    QString sql = QStringLiteral("select e.Codigo, e.CodCliente, e.Cliente, "
                                 "(select sum(")
                  + soma.join(QStringLiteral(" + "))
                  + QStringLiteral(") from PAPedItem a where a.Flag <> 3 and a.CodPed = e.Codigo) "
                                   "from PAPed e where e.Flag <> 3 ")
                  + (p.comGrade ? QStringLiteral("and e.Grade = 'Sim' ") : QStringLiteral("and e.Grade <> 'Sim' "));
    QVariantList params;
    // An unset sale type adds neither condition nor parameter, so orders of every type come in.
    if (p.tipoVenda.isValid() && !p.tipoVenda.isNull()) {
        sql += QStringLiteral("and e.CodTipo = ? ");
        params << p.tipoVenda;
    }
    // CancelaLote sets Lote back to null, which makes the orders of a cancelled lot candidates
    // again. The sorting matters to admite, which takes the orders as they come.
    sql += QStringLiteral("and e.Lote is null order by e.Codigo");
    PedidosLote pedidos;
    FModule->conexao()->percorre(sql, params, [&pedidos](const QVariantList &row) {
        // An order without live items is no candidate.
        if (row[3].isNull())
            return true;
        // An order whose live items add up to zero does have a sum and stays a candidate; only a
        // null sum, from no live items, was left out above.
        pedidos.acrescenta(row[0].toString().trimmed(), FixoDe(row[3]), row[1].isNull() ? QString() : row[1].toString(),
                           row[2].toString());
        return true;
    });
    return pedidos;
}

// Check: admission in order-code order (as text) while the orders fit the target; an order
// that does not fit is left out and a later, smaller one may still be taken.  The taken
// orders come first.
void admite(PedidosLote &pedidos, Fixo alvo)
{
    // With a target of 100 and orders of 60, 50 and 40, the first is taken, the second would make
    // 110 and is left out, and the third brings the sum to exactly 100, which still fits. The list
    // ends as 60, 40, 50.
    Fixo tomado;
    for (size_t i = 0; i < pedidos.size(); ++i) {
        const Fixo q = pedidos.quant(i);
        const bool gerar = tomado + q <= alvo;
        pedidos.defineGerado(i, gerar);
        if (gerar)
            tomado += q;
    }
    pedidos.tomadosPrimeiro();
}

// Compute: every taken order merged and split before anything is written; nothing, with
// the refusal in *recusa, when an order cannot be split.
std::optional<std::vector<std::vector<LinhaLote>>> linhasDosTomados(const PedidosLote &pedidos,
                                                                   const std::function<void()> &passo,
                                                                   ResultadoRegra *recusa)
{
    // The lines at position i belong to the order at position i of the list. gravaTomados pairs
    // the two by that index, so no taken order may be skipped here.
    std::vector<std::vector<LinhaLote>> linhas;
    for (size_t i = 0; i < pedidos.size() && pedidos.gerado(i); ++i) {
        auto ls = linhasDoPedido(pedidos.codPed(i), passo, recusa);
        if (!ls)
            return std::nullopt;
        linhas.push_back(std::move(*ls));
        if (passo)
            passo();
    }
    return linhas;
}

// Lock: the orders taken must still be live and without a lot.
void bloqueiaTomados(db::GravacaoConjunta &g, const PedidosLote &pedidos)
{
    // The orders were read before this transaction took hold of them, so the lock repeats the
    // conditions on them. No row found means that the order was deleted or given a lot in between,
    // and the exception ends the whole run.
    for (size_t i = 0; i < pedidos.size() && pedidos.gerado(i); ++i) {
        // "Lote + 0": the order is found by its key alone; the index of the lot numbers would
        // gather every order without a lot (the whole history, where lots are not used) for
        // each order locked.
        if (g.bloqueia({QStringLiteral("select Codigo from PAPed where Flag <> 3"),
                        QStringLiteral("and Codigo = cast(:CODPED as varchar(7))"), QStringLiteral("and Lote + 0 is null"),
                        QStringLiteral("with lock")},
                       {{QStringLiteral("CODPED"), pedidos.codPed(i)}})
            == 0)
            throw db::RegistroAlterado();
    }
}

// Firebird generators stand outside transactions: a number drawn by a run that is then undone is
// not handed out again, so the lot numbers may have gaps.
int novoNumeroLote(db::GravacaoConjunta &g)
{
    db::DataSet *gen = g.consulta({QStringLiteral("select gen_id(Gen_PALoteGerar, 1) as ID from rdb$database")});
    gen->open();
    const int lote = gen->campo(QStringLiteral("ID")).asInteger();
    gen->close();
    return lote;
}

// Write: one order's lotted items (those of an earlier lot replaced) and its lot number;
// gives the quantity written.
// ped and itl: the set's datasets of orders and lotted items.
Fixo gravaPedidoLote(db::GravacaoConjunta &g, db::DataSet *ped, db::DataSet *itl, int lote, const QString &cod,
                     const std::vector<LinhaLote> &linhas, const std::function<void()> &passo)
{
    reabreLote(itl, {QStringLiteral("select * from PAPedItemL where Flag <> 3"), QStringLiteral("and CodPed = cast(:CODPED as varchar(7))")},
         {{QStringLiteral("CODPED"), cod}});
    // Takes the first row, marks it and reads again until nothing is left. The loop relies on a
    // marked row no longer meeting Flag <> 3.
    while (!itl->isEmpty()) {
        itl->first();
        g.marcaExcluido(itl);
        reabreLote(itl, {QStringLiteral("select * from PAPedItemL where Flag <> 3"),
                   QStringLiteral("and CodPed = cast(:CODPED as varchar(7))")},
             {{QStringLiteral("CODPED"), cod}});
        if (passo)
            passo();
    }
    // From here on the dataset serves for appending, so it is opened without any rows.
    db::AbreVazio(itl, {QStringLiteral("select * from PAPedItemL")});
    Fixo total;
    for (const LinhaLote &l : linhas) {
        // A line whose slots add up to zero is not written and does not count towards the order's
        // total.
        const Fixo t = l.total();
        if (t.ehZero())
            continue;
        itl->append();
        itl->campo(QStringLiteral("CODPED")).setAsString(cod);
        itl->campo(QStringLiteral("CODPROD")).setAsString(l.codProd);
        itl->campo(QStringLiteral("PROD")).setAsString(l.prod);
        itl->campo(QStringLiteral("CODCOR")).setAsString(l.codCor);
        itl->campo(QStringLiteral("CODTIPO")).setAsString(l.codTipo);
        itl->campo(QStringLiteral("GRADE")).setAsString(l.grade);
        itl->campo(QStringLiteral("UNID")).setAsString(l.unid);
        // Both values are written only above zero, and below a slot only when it is not zero; the
        // other columns are left unset. QTGRADE holds the sum of the line's slots.
        if (l.vrBruto > Fixo())
            itl->campo(QStringLiteral("VRBRUTO")).setAsFixo(l.vrBruto);
        if (l.vrLiq > Fixo())
            itl->campo(QStringLiteral("VRLIQ")).setAsFixo(l.vrLiq);
        itl->campo(QStringLiteral("QTGRADE")).setAsFixo(t);
        for (int n = 0; n < SlotsCor; ++n)
            if (!l.qt[n].ehZero())
                itl->campo(QStringLiteral("QT%1").arg(n + 1)).setAsFixo(l.qt[n]);
        g.grava(itl);
        total += t;
        if (passo)
            passo();
    }
    // The order gets its lot number after its items are written. The query is repeated by code
    // because the dataset still holds the order handled before this one.
    reabreLote(ped, {QStringLiteral("select * from PAPed where Flag <> 3"), QStringLiteral("and Codigo = cast(:CODPED as varchar(7))")},
         {{QStringLiteral("CODPED"), cod}});
    if (ped->isEmpty())
        throw db::RegistroAlterado();
    ped->edit();
    ped->campo(QStringLiteral("LOTE")).setAsInteger(lote);
    g.grava(ped);
    return total;
}

// Write: the lot's list of analysed orders with their status, and the lot itself.
void gravaLote(db::GravacaoConjunta &g, int lote, const ParametrosLote &p, const PedidosLote &pedidos,
               const QDateTime &inicio, Fixo alvo, Fixo total)
{
    db::DataSet *lp = g.conjunto(FModulePA->IBDSPALotePed);
    // The dataset keeps the rows it posted: it is opened empty again every so many rows, so
    // a lot over the whole history holds a bounded number of them.
    constexpr size_t LinhasPorAbertura = 1000;
    // The orders left out are recorded too, with their status, so the lot shows everything that
    // was analysed. With 2500 orders the dataset is opened anew at 0, 1000 and 2000.
    for (size_t i = 0; i < pedidos.size(); ++i) {
        if (i % LinhasPorAbertura == 0)
            db::AbreVazio(lp, {QStringLiteral("select * from PALotePed")});
        lp->append();
        lp->campo(QStringLiteral("ID_LOTE")).setAsInteger(lote);
        lp->campo(QStringLiteral("CODPED")).setAsString(pedidos.codPed(i));
        lp->campo(QStringLiteral("STATUS")).setAsString(pedidos.gerado(i) ? QStringLiteral("Gerado") : QStringLiteral("Não Gerado"));
        g.grava(lp);
    }

    // The end is read after the orders are written. GeraLote reads the clock once more for the
    // memo, so the two finishing times may differ a little.
    const QDateTime fim = AgoraLocal();
    db::DataSet *lt = g.conjunto(FModulePA->IBDSPALote);
    db::AbreVazio(lt, {QStringLiteral("select * from PALote")});
    lt->append();
    // The same number stands in ID_LOTE of the analysed orders and in LOTE of the taken ones; it
    // is what ties the three tables together.
    lt->campo(QStringLiteral("ID")).setAsInteger(lote);
    lt->campo(QStringLiteral("DTINICIAL")).setAsDate(inicio.date());
    lt->campo(QStringLiteral("HSINICIAL")).setAsString(hora(inicio));
    lt->campo(QStringLiteral("DTFINAL")).setAsDate(fim.date());
    lt->campo(QStringLiteral("HSFINAL")).setAsString(hora(fim));
    lt->campo(QStringLiteral("USUARIO")).setAsString(UsuarioAtual.left(10));
    lt->campo(QStringLiteral("QTSOLIC")).setAsFixo(alvo);
    lt->campo(QStringLiteral("QTGERAD")).setAsFixo(total);
    // LeLote and CancelaLote look for Sim alone, so any other content here counts as a lot still
    // in force.
    lt->campo(QStringLiteral("CANCELADO")).setAsString(QStringLiteral("Não"));
    lt->campo(QStringLiteral("GRADE")).setAsString(p.comGrade ? QStringLiteral("Sim") : QStringLiteral("Não"));
    g.grava(lt);
}

// Lock and write in one transaction: the taken orders' lotted items, the lot's orders and
// the lot; false (nothing written, resultado the conflict) when another station changed
// an order.
bool gravaTomados(LoteGerado &r, ResultadoRegra &resultado, const ParametrosLote &p, const PedidosLote &pedidos,
                  const std::vector<std::vector<LinhaLote>> &linhas, const QDateTime &inicio, Fixo alvo,
                  const std::function<void()> &passo)
{
    db::GravacaoConjunta g;
    try {
        // The locks come first, before a lot number is drawn or a row written, so an order taken
        // elsewhere costs neither.
        bloqueiaTomados(g, pedidos);
        const int lote = novoNumeroLote(g);
        db::DataSet *ped = g.conjunto(FModulePA->IBDSPAPed);
        db::DataSet *itl = g.conjunto(FModulePA->IBDSPAPedItemL);
        Fixo total;
        for (size_t i = 0; i < linhas.size(); ++i)
            total += gravaPedidoLote(g, ped, itl, lote, pedidos.codPed(i), linhas[i], passo);
        gravaLote(g, lote, p, pedidos, inicio, alvo, total);
        g.confirma();
        // Number and quantity go into the result only after the commit, so a conflict does not
        // report a lot that was not saved.
        r.lote = lote;
        r.total = total;
        return true;
    } catch (const db::RegistroAlterado &) {
        // Only a changed record is turned into a result here. Any other exception goes on to the
        // caller.
        g.desfaz();
        resultado = ResultadoRegra::conflito();
        return false;
    }
}

} // namespace

// Reading, admission and splitting happen before the transaction opens, so a refusal there leaves
// the database as it was. The callback reports progress and may be empty. The result carries the
// memo and the analysed orders even when the run is refused.
ResultadoRegraCom<LoteGerado> GeraLote(const ParametrosLote &p, const std::function<void()> &passo)
{
    LoteGerado r;
    ResultadoRegra resultado;
    const QDateTime inicio = AgoraLocal();
    r.memo << QStringLiteral("Inicializado : ") + data(inicio.date()) + QLatin1Char(' ') + hora(inicio)
           << QStringLiteral("Usuário      : ") + UsuarioAtual << QString() << ReplicaTexto(QStringLiteral("="), LarguraMemoLote);

    // The candidates are the result's own list (one packed copy, however many there are).
    r.pedidos = leCandidatos(p);
    // This refers into r, so it must not be used once r has been moved into the returned value.
    PedidosLote &pedidos = r.pedidos;
    if (pedidos.empty()) {
        resultado = ResultadoRegra::recusa(QStringLiteral("Não existe pedido sem lote informado.  Geração Cancelada!"),
                                           TipoMsg::Informacao);
        r.memo << QStringLiteral("Não existe pedido sem lote informado.") << QStringLiteral("Geração Cancelada!");
        return {resultado, std::move(r)};
    }

    const Fixo alvo = Fixo::deTexto(p.alvo);
    admite(pedidos, alvo);
    r.memo << QStringLiteral("Pedidos  Status      Clientes") << ReplicaTexto(QStringLiteral("-"), LarguraMemoLote);

    // The refusal arrives through resultado. The memo then stays as it is, with the heading but
    // without orders or totals, because those are added only at the end.
    const auto linhas = linhasDosTomados(pedidos, passo, &resultado);
    if (!linhas) {
        r.estado = LoteGerado::Estado::Interrompido;
        return {resultado, std::move(r)};
    }

    // The counts come from the orders actually split. When none fits the target this is 0: no
    // transaction is opened, no number is drawn, and the run still ends as concluded with an empty
    // lot number.
    const int gerados = int(linhas->size());
    const int naoGerados = int(pedidos.size()) - gerados;
    if (gerados > 0 && !gravaTomados(r, resultado, p, pedidos, *linhas, inicio, alvo, passo)) {
        r.estado = LoteGerado::Estado::Interrompido;
        return {resultado, std::move(r)};
    }

    // This must come before memoFinal, otherwise the totals would stand above the list of orders.
    r.memo.poePedidos(pedidos);
    memoFinal(r, p, gerados, naoGerados, AgoraLocal());
    r.estado = LoteGerado::Estado::Concluido;
    // The closing message names the lot made (or says none was: no order fitted the target).
    const QString aviso = r.lote ? QStringLiteral("Número Gerado para o Lote : ") + QString::number(r.lote)
                                 : QStringLiteral("Nenhum pedido coube na quantidade do lote: nenhum lote gerado.");
    return {ResultadoRegra::feitoComAviso(QStringLiteral("Rotina concluída\r\r") + aviso), std::move(r)};
}

// Sends the memo to the text printer under the settings of one section of the ini file. Gives
// false, without touching the printer, when there is nothing to print. A failure while printing is
// passed on after the job is cancelled.
bool ImprimeMemoLote(const QStringList &memo, TPLPT &prn, const QString &arquivoIni, const QString &portaPadrao)
{
    if (memo.isEmpty())
        return false;
    const QString secao = QStringLiteral("BEFORE_PALOTGERAR");
    const ArquivoIni ini(arquivoIni);
    auto chave = [&](const char *k) { return ini.leTexto(secao, QString::fromLatin1(k)).trimmed(); };
    const QString porta = chave("PORT");
    prn.Port = porta.isEmpty() ? portaPadrao.trimmed() : porta;
    // Pairs each key of the section with the printer property it replaces. A further control
    // string needs just another row here.
    const struct {
        const char *chave;
        QString TPLPT::*propriedade;
    } trocas[] = {
        {"PRINT_BEGIN", &TPLPT::PrintBegin},           {"PRINT_END", &TPLPT::PrintEnd},
        {"EJECT_PAGE", &TPLPT::EjectPage},             {"BOLD_ON", &TPLPT::BoldOn},
        {"BOLD_OFF", &TPLPT::BoldOff},                 {"CONDENSED_ON", &TPLPT::CondensedOn},
        {"CONDENSED_OFF", &TPLPT::CondensedOff},       {"DOUBLE_STRIKE_ON", &TPLPT::DoubleStrikeOn},
        {"DOUBLE_STRIKE_OFF", &TPLPT::DoubleStrikeOff},
    };
    // The section's strings serve this printout only: the shared printer gets its own back.
    std::vector<std::pair<QString TPLPT::*, QString>> antes;
    for (const auto &t : trocas) {
        // A missing or blank key leaves the printer's own string in force. A replaced one is saved
        // first, so restaura puts back exactly what was changed.
        const QString v = chave(t.chave);
        if (!v.isEmpty()) {
            antes.emplace_back(t.propriedade, prn.*(t.propriedade));
            prn.*(t.propriedade) = v;
        }
    }
    auto restaura = [&] {
        for (const auto &[prop, valor] : antes)
            prn.*prop = valor;
    };
    try {
        prn.BeginPrint();
        prn.SendDoubleStrikeOff();
        prn.SendCondensedOff();
        // The title goes out in bold and the memo in condensed type, so bold is switched off
        // before the lines begin.
        prn.SendBoldOn();
        prn.WriteLine(79, QStringLiteral("Gerar Lote - Avisos e Inconsistencias"), 0);
        prn.WriteLine(79, QStringLiteral(" "), 0);
        prn.SendBoldOff();
        prn.SendCondensedOn();
        for (const QString &l : memo)
            prn.WriteLine(132, RemoveAcento(l), 0);
        prn.EndPrint(true);
    } catch (...) {
        // The job is cancelled while the section's strings are still in place, and only then are
        // the old ones put back.
        prn.Cancela();
        restaura();
        throw;
    }
    restaura();
    return true;
}

// ---------------------------------------------------------------------------------------
// Cancellation

LoteLido LeLote(int numero)
{
    LoteLido l;
    const auto rows = FModule->conexao()->linhas(QStringLiteral("select ID, Cancelado, DtInicial, HsInicial, DtFinal, HsFinal, Usuario "
                                                  "from PALote where Flag <> 3 and ID = ?"),
                                   {numero});
    // With no live row the lot is returned with existe not set, which the form tests before
    // anything else.
    if (rows.empty())
        return l;
    const QVariantList &r = rows.front();
    l.existe = true;
    l.id = r[0].toInt();
    l.cancelado = r[1].toString().trimmed() == QLatin1String("Sim");
    l.dtInicial = r[2].toDate();
    l.hsInicial = r[3].toString();
    l.dtFinal = r[4].toDate();
    l.hsFinal = r[5].toString();
    l.usuario = r[6].toString();
    return l;
}

// The text asks whether to stop, and TFPALotCanc treats a yes as stop. Turning the wording round
// means turning that test round too.
QString PerguntaLote(const LoteLido &l)
{
    return QStringLiteral("Lote : ") + QString::number(l.id) + QStringLiteral("\rInicializado : ") + data(l.dtInicial)
           + QLatin1Char(' ') + l.hsInicial + QStringLiteral("\rUsuário : ") + l.usuario + QStringLiteral("\rFinalizado : ")
           + data(l.dtFinal) + QLatin1Char(' ') + l.hsFinal + QStringLiteral("\r\rDeseja parar cancelamento do lote ?");
}

QString PerguntaLoteDefinitivo()
{
    return QStringLiteral("Atenção !!!\r\rApós o cancelamento do lote, o mesmo não poderá ser reutilizado na linha de "
                          "produção.\r\rDeseja parar cancelamento do lote ?");
}

// Gives the codes of the lot's live orders that have at least one live confirmation. CancelaLote
// uses it for its first check and for the list in its refusal.
QStringList PedidosConfirmadosDoLote(int numero)
{
    QStringList r;
    const auto rows = FModule->conexao()->linhas(QStringLiteral("select distinct p.Codigo from PAPed p "
                                                  "where p.Flag <> 3 and p.Lote = ? "
                                                  "and exists (select 1 from PAPedC c where c.Flag <> 3 and c.CodPed = p.Codigo) "
                                                  "order by p.Codigo"),
                                   {numero});
    for (const QVariantList &x : rows)
        r << x[0].toString().trimmed();
    return r;
}

namespace {

ResultadoRegra recusaConfirmados(const QStringList &pedidos)
{
    return ResultadoRegra::recusa(QStringLiteral("Pedido(s) com confirmação no lote : ") + pedidos.join(QStringLiteral(", "))
                                  + QStringLiteral("\r\rOs itens do lote são usados pelas confirmações.  "
                                                   "Cancelamento negado."));
}

} // namespace

// Works from the orders that carry the number, so it also serves when the lot itself is missing or
// already cancelled. The orders' release and the lot's mark are committed together or not at all.
// The rows in PALotePed are not touched and remain as a record of the run.
ResultadoRegra CancelaLote(int numero, const QString &motivo, const std::function<void()> &passo)
{
    // This early check refuses the plain case without opening a transaction. It does not decide
    // alone: a confirmation may still arrive before the locks, hence the count further down.
    const QStringList confirmados = PedidosConfirmadosDoLote(numero);
    if (!confirmados.isEmpty())
        return recusaConfirmados(confirmados);
    db::GravacaoConjunta g;
    try {
        // The orders are locked, so no confirmation can begin on them meanwhile unnoticed.
        g.bloqueia({QStringLiteral("select Codigo from PAPed where Flag <> 3"), QStringLiteral("and Lote = :LOTE"),
                    QStringLiteral("with lock")},
                   {{QStringLiteral("LOTE"), numero}});
        // The lot's orders by their lot, each one's confirmations by its code (both indexed):
        // how many of them have one.
        db::DataSet *conf = g.consulta({QStringLiteral("select count(*) as QT from PAPed p where p.Flag <> 3 and p.Lote = :LOTE"),
                                        QStringLiteral("and exists (select 1 from PAPedC c where c.CodPed = p.Codigo and c.Flag <> 3)")});
        conf->setParametro(QStringLiteral("LOTE"), numero);
        conf->open();
        // The count runs after the lock, in the same transaction, and catches a confirmation made
        // since the first check. The transaction is undone before the refusal, and the codes are
        // read again because the first list was empty.
        if (conf->campo(QStringLiteral("QT")).asInteger() > 0) {
            g.desfaz();
            return recusaConfirmados(PedidosConfirmadosDoLote(numero));
        }
        db::DataSet *ped = g.conjunto(FModulePA->IBDSPAPed);
        reabreLote(ped, {QStringLiteral("select * from PAPed where Flag <> 3"), QStringLiteral("and Lote = :LOTE")},
             {{QStringLiteral("LOTE"), numero}});
        // The codes are gathered first because the loop below opens ped again for each order,
        // which would lose its place in the list.
        QStringList codigos;
        for (ped->first(); !ped->eof(); ped->next())
            codigos << ped->campo(QStringLiteral("CODIGO")).asString();
        db::DataSet *itl = g.conjunto(FModulePA->IBDSPAPedItemL);
        for (const QString &cod : codigos) {
            reabreLote(itl, {QStringLiteral("select * from PAPedItemL where Flag <> 3"),
                       QStringLiteral("and CodPed = cast(:CODPED as varchar(7))")},
                 {{QStringLiteral("CODPED"), cod}});
            // The same scheme as in gravaPedidoLote: mark the first row, read again, and stop when
            // no live row is left.
            while (!itl->isEmpty()) {
                itl->first();
                g.marcaExcluido(itl);
                reabreLote(itl, {QStringLiteral("select * from PAPedItemL where Flag <> 3"),
                           QStringLiteral("and CodPed = cast(:CODPED as varchar(7))")},
                     {{QStringLiteral("CODPED"), cod}});
                if (passo)
                    passo();
            }
            reabreLote(ped, {QStringLiteral("select * from PAPed where Flag <> 3"), QStringLiteral("and Codigo = cast(:CODPED as varchar(7))")},
                 {{QStringLiteral("CODPED"), cod}});
            ped->edit();
            // Clearing gives null, not zero, and null is what leCandidatos looks for when it picks
            // orders for a new lot.
            ped->campo(QStringLiteral("LOTE")).clear();
            g.grava(ped);
            if (passo)
                passo();
        }
        db::DataSet *lt = g.conjunto(FModulePA->IBDSPALote);
        reabreLote(lt, {QStringLiteral("select * from PALote where Flag <> 3"), QStringLiteral("and ID = :ID")},
             {{QStringLiteral("ID"), numero}});
        // A missing lot is passed over, and one already cancelled keeps the date, time, user and
        // reason of its first cancellation. The orders freed above are committed either way.
        if (!lt->isEmpty() && lt->campo(QStringLiteral("CANCELADO")).asString().trimmed() != QLatin1String("Sim")) {
            const QDateTime agora = AgoraLocal();
            lt->edit();
            lt->campo(QStringLiteral("CANCELADO")).setAsString(QStringLiteral("Sim"));
            lt->campo(QStringLiteral("CANC_DATA")).setAsDate(agora.date());
            lt->campo(QStringLiteral("CANC_HORA")).setAsString(hora(agora));
            lt->campo(QStringLiteral("CANC_USUARIO")).setAsString(UsuarioAtual.left(10));
            // The user's name is cut to 10 characters and the reason to 250, so a longer text is
            // stored shortened.
            lt->campo(QStringLiteral("CANC_MOTIVO")).setAsString(motivo.left(250));
            g.grava(lt);
        }
        g.confirma();
        return ResultadoRegra();
    } catch (const db::RegistroAlterado &) {
        // A record changed by another station undoes everything, including the orders already
        // freed in this run.
        g.desfaz();
        return ResultadoRegra::conflito();
    }
}

} // namespace vx::vendas
