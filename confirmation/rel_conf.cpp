/*
 * Builds the data and the print layouts of the order confirmation reports. A dialog filter first
 * selects the orders, then each order's items are read with their confirmed rows, and the sums go
 * into an in-memory table: one row per order and confirmation, or one per product, colour and
 * type. The report classes lay bands over such a table and add up their totals while the detail
 * lines print. So the table has to be filled, and the public settings of a report (grid, slots,
 * grouping) set, before printing starts; the totals are cleared at the start of a print run.
 */
#include "confirmation/rel_conf.h"

#include "confirmation/rel_conf_faixa.h"
#include "core/chaves_hash.h"
#include "core/controle.h"
#include "core/db/conexao.h"
#include "core/db/tabela_memoria.h"
#include "core/mensagens.h"
#include "core/modulos/calculos.h"
#include "core/modulos/tfmodule.h"
#include "finance/financeiro_regras.h"
#include "reporting/base/registro_relatorios.h"
#include "reporting/campos_banda.h"
#include "reporting/fontes.h"

#include <QApplication>
#include <QHash>

namespace vx {

using namespace rel;
using relconf::TipoFaixa;

namespace {

// The text holds accented letters as UTF-8 bytes, so it is turned into a QString with fromUtf8
// where it is shown.
const char *const MsgNada = "Não foi encontrado registro com os dados solicitado.  Tente novamente.";

// The orders of the report and the item condition, as the dialog's filter says.
struct Selecao {
    // PAPedItemL or PAPedItem, chosen once in seleciona so that the order selection and the later
    // reading of items use the same table.
    QString tabelaItens;
    relconf::Filtro itens;   // on the item alias "c"
    std::vector<QVariantList> pedidos;   // Codigo, CodCliente, Cliente
};

// Builds the product, colour and type condition for a given table alias. It is needed under two
// aliases: "c" inside the exists clause that picks the orders and "a" in the query that reads
// their items, so both apply the same limits.
relconf::Filtro condicaoItens(const FiltroConf &f, const QString &alias)
{
    relconf::Filtro c;
    // An exact search exists for the product code alone; a description is compared as a prefix
    // range whatever buscaExata says.
    if (f.porCodigo)
        c.faixa(alias + QStringLiteral(".CodProd"), f.prodInicial, f.prodFinal,
                f.buscaExata ? TipoFaixa::Texto : TipoFaixa::TextoPrefixo);
    else
        c.faixa(alias + QStringLiteral(".Prod"), f.prodInicial, f.prodFinal, TipoFaixa::TextoPrefixo);
    // A blank colour or type adds no condition, so leaving it empty in the filter means all of
    // them.
    if (!f.codCor.trimmed().isEmpty())
        c.condicao(alias + QStringLiteral(".CodCor = ?"), {f.codCor.trimmed()});
    if (!f.codTipo.trimmed().isEmpty())
        c.condicao(alias + QStringLiteral(".CodTipo = ?"), {f.codTipo.trimmed()});
    return c;
}

// Turns the dialog's filter into the list of orders to report. The conditions are collected in w
// with their values, because the SQL uses positional marks: a condition and its values must be
// added together, or later values would land on the wrong mark.
Selecao seleciona(const FiltroConf &f)
{
    Selecao s;
    s.tabelaItens = Controle::SimDoControle(QStringLiteral("Lote")) ? QStringLiteral("PAPedItemL") : QStringLiteral("PAPedItem");
    s.itens = condicaoItens(f, QStringLiteral("c"));
    relconf::Filtro w;
    // An order with a null Grade counts as one without grid; a plain "<> 'Sim'" would drop it,
    // since a comparison with null is not true in SQL.
    w.condicao(f.grade ? QStringLiteral("a.Grade = 'Sim'") : QStringLiteral("coalesce(a.Grade, '') <> 'Sim'"));
    relconf::Filtro conf;
    conf.faixaDatas(QStringLiteral("b.DtConf"), f.confInicio, f.confFim);
    // The confirmation is tested with exists, not joined, so an order with three confirmations in
    // the period still comes once and its items are not added up three times. Rows with Flag 3 are
    // left out here as in the other subqueries.
    w.condicao(QStringLiteral("exists (select 1 from PAPedC b where b.CodPed = a.Codigo and b.Flag <> 3 ") + conf.sqlAnd()
                   + QLatin1Char(')'),
               conf.valores());
    // With no item condition the subquery is left out altogether, so an order is then not required
    // to have item rows.
    if (!s.itens.vazio())
        w.condicao(QStringLiteral("exists (select 1 from ") + s.tabelaItens
                       + QStringLiteral(" c where c.CodPed = a.Codigo and c.Flag <> 3 ") + s.itens.sqlAnd() + QLatin1Char(')'),
                   s.itens.valores());
    // The same initial and final texts of the filter serve as order code, seller, client or city
    // depending on tipo; another value of tipo adds no range and leaves the orders limited by the
    // remaining conditions.
    switch (f.tipo) {
    case 0: w.faixa(QStringLiteral("a.Codigo"), f.inicial, f.final, TipoFaixa::NumeroTexto); break;
    case 1: w.faixa(QStringLiteral("a.CodVend"), f.inicial, f.final, TipoFaixa::Numero); break;
    case 2: w.faixa(QStringLiteral("a.Vend"), f.inicial, f.final, TipoFaixa::TextoPrefixo); break;
    case 3: w.faixa(QStringLiteral("a.CodCliente"), f.inicial, f.final, TipoFaixa::Numero); break;
    case 4: w.faixa(QStringLiteral("a.Cliente"), f.inicial, f.final, TipoFaixa::TextoPrefixo); break;
    // City and state are looked up in the client row, not in the order. The state narrows the
    // choice in this case alone; with the other kinds of range f.uf is not read.
    case 5: {
        relconf::Filtro d;
        d.faixa(QStringLiteral("d.Cidade"), f.inicial, f.final, TipoFaixa::TextoPrefixo);
        if (!f.uf.trimmed().isEmpty())
            d.condicao(QStringLiteral("d.UF = ?"), {f.uf.trimmed()});
        w.condicao(QStringLiteral("exists (select 1 from Cliente d where d.Codigo = a.CodCliente and d.Flag <> 3 ")
                       + d.sqlAnd() + QLatin1Char(')'),
                   d.valores());
        break;
    }
    default: break;
    }
    w.faixaDatas(QStringLiteral("a.DtPedido"), f.pedInicio, f.pedFim);
    // Order codes are text, so they are padded with zeros to 18 places for sorting: as plain text
    // "10" would come before "9", while padded they follow their numeric order.
    s.pedidos = FModule->conexao()->linhas(QStringLiteral("select a.Codigo, a.CodCliente, a.Cliente from PAPed a "
                                                          "where a.Flag <> 3 ")
                                               + w.sqlAnd() + QStringLiteral(" order by lpad(trim(a.Codigo), 18, '0')"),
                                           w.valores());
    return s;
}

// One item row, from the order or from a confirmation. qt is counted from 0, so size slot 1 of the
// tables is qt[0]; qtTotal is the sum of the 15 slots and vrTotal the value of that sum.
struct Item {
    QString codProd, prod, grade, codCor, cor, codTipo, tipo, unid;
    Fixo qt[15], qtTotal, vrTotal;
};

// Reads a row by position, in the column order that selectItens writes: 0 to 8 the texts, 9 the
// net value, 10 to 24 the 15 quantities. A column added or moved there must be followed here and
// in lePedido, which takes the confirmation code from position 25.
Item leItem(const QVariantList &l)
{
    Item i;
    i.codProd = l[0].toString();
    i.prod = l[1].toString();
    i.grade = l[2].toString();
    i.codCor = l[3].toString();
    // The colour name comes from the colour table (position 4) and, when that is blank or has no
    // row, from the colour of the item's grid (position 5).
    i.cor = l[4].toString().trimmed().isEmpty() ? l[5].toString() : l[4].toString();
    i.codTipo = l[6].toString();
    i.tipo = l[7].toString();
    i.unid = l[8].toString();
    for (int k = 0; k < 15; ++k) {
        i.qt[k] = FixoDe(l[10 + k]);
        i.qtTotal += i.qt[k];
    }
    // The value is worked out from the summed quantity, not slot by slot: 10 + 2 pieces at 2.50
    // give 12 x 2.50 = 30.00.
    i.vrTotal = calculos::MultiplicaPar(i.qtTotal, FixoDe(l[9]));
    return i;
}

// The common select of order items and confirmed items; the caller names the table and appends its
// own conditions after the closing "where a.Flag <> 3". The joins are outer, so an item whose
// colour or type has no valid row still comes, with a null name.
QString selectItens(const QString &tabela)
{
    return QStringLiteral("select a.CodProd, a.Prod, a.Grade, a.CodCor, b.Tipo, d.Tipo, a.CodTipo, c.Tipo, a.Unid, a.VrLiq")
           + QStringLiteral(", ") + calculos::ColunasQtSql(QStringLiteral("a.")) + QStringLiteral(", a.CodConf from ")
           + tabela
           + QStringLiteral(" a left outer join Cor b on (b.Codigo = a.CodCor and b.Flag <> 3) "
                            "left outer join TipCalc c on (c.Codigo = a.CodTipo and c.Flag <> 3) "
                            "left outer join CorGrade d on (d.Codigo = a.CodCor and d.Grade = a.Grade and d.Flag <> 3) "
                            "where a.Flag <> 3 ");
}

// The order's items of the filter, and for each the confirmed rows of its product, colour,
// type (and grid, in grid mode) with their confirmation code.
struct ItensDoPedido {
    // itens and confirmados run in parallel: confirmados[i] holds the confirmed rows of itens[i],
    // each paired with its confirmation code.
    std::vector<Item> itens;
    std::vector<std::vector<std::pair<QString, Item>>> confirmados;
    QStringList confirmacoes;   // codes in the period
    // Exhibitors' value (quantity times price) by confirmation code, for the confirmations of the
    // period.
    QHash<ChaveTexto, Fixo> expositores;
};

// Reads one order in three steps: its items under the filter, the confirmed rows of each item, and
// the confirmations of the period. The confirmed rows are read without the period, so callers must
// compare their code with confirmacoes before adding them.
ItensDoPedido lePedido(const Selecao &s, const FiltroConf &f, const QString &codPed)
{
    db::Conexao *con = FModule->conexao();
    ItensDoPedido p;
    relconf::Filtro ci = condicaoItens(f, QStringLiteral("a"));
    // The order item tables are read without the confirmation code, so its column is cut from the
    // shared select. The cut matches the exact text ", a.CodConf"; another spacing or position in
    // selectItens would leave it in place. CodConf is the last column, so positions 0 to 24 stay
    // as leItem expects.
    for (const QVariantList &l : con->linhas(selectItens(s.tabelaItens).replace(QStringLiteral(", a.CodConf"), QString())
                                                 + QStringLiteral("and a.CodPed = ? ") + ci.sqlAnd(),
                                             QVariantList{codPed} + ci.valores())) {
        p.itens.push_back(leItem(l));
        const Item &it = p.itens.back();
        // A confirmed row is tied to its order item by product, colour and type, there being no
        // item number in the condition. In grid mode the grid is part of that identity too.
        QString sql = selectItens(QStringLiteral("PAPedItemC"))
                      + QStringLiteral("and a.CodPed = ? and a.CodProd = ? and a.CodCor = ? and a.CodTipo = ?");
        QVariantList v{codPed, it.codProd, it.codCor, it.codTipo};
        if (f.grade) {
            sql += QStringLiteral(" and a.Grade = ?");
            v << it.grade;
        }
        std::vector<std::pair<QString, Item>> conf;
        // Position 25 is CodConf, right after the 15 quantities at 10 to 24.
        for (const QVariantList &c : con->linhas(sql, v))
            conf.emplace_back(c[25].toString(), leItem(c));
        // An item without confirmed rows also pushes its empty list; skipping it would shift the
        // lists after it away from their items.
        p.confirmados.push_back(std::move(conf));
    }
    relconf::Filtro per;
    per.faixaDatas(QStringLiteral("DtConf"), f.confInicio, f.confFim);
    // The same period condition that selected the order is applied to its confirmations, so an
    // order with one confirmation inside the period and one outside yields the inside one alone.
    for (const QVariantList &c : con->linhas(QStringLiteral("select Codigo, QtExp, VrExp from PAPedC where Flag <> 3 "
                                                            "and CodPed = ? ")
                                                 + per.sqlAnd() + QStringLiteral(" order by Codigo"),
                                             QVariantList{codPed} + per.valores())) {
        p.confirmacoes << c[0].toString();
        // Adds to the entry rather than setting it, so rows that share a confirmation code are
        // summed.
        p.expositores[c[0].toString()] += calculos::MultiplicaPar(FixoDe(c[1]), FixoDe(c[2]));
    }
    return p;
}

// Adds v to a field of the current row, which must already be in edit or append. Calling it with a
// zero Fixo is also useful: it stores a number in a field of a new row that might receive nothing
// else.
void soma(db::TabelaMemoria &t, const QString &campo, Fixo v)
{
    db::Campo &c = t.campo(campo);
    c.setAsFixo(c.asFixo() + v);
}

} // namespace

// Creates the table of the report by confirmation, one row for each order and confirmation. The
// owner may be null, in which case the caller has to give it a parent or delete it.
db::TabelaMemoria *CriaTabelaPedConf(QObject *dono)
{
    using db::TipoCampo;
    auto *t = new db::TabelaMemoria(QStringLiteral("CDSPedConf"), dono);
    t->adicionaCampo(QStringLiteral("CodPed"), TipoCampo::Texto, 7);
    t->adicionaCampo(QStringLiteral("CodConf"), TipoCampo::Texto, 2);
    t->adicionaCampo(QStringLiteral("CodCliente"), TipoCampo::Inteiro);
    t->adicionaCampo(QStringLiteral("Cliente"), TipoCampo::Texto, 50);
    t->adicionaCampo(QStringLiteral("Cidade"), TipoCampo::Texto, 40);
    t->adicionaCampo(QStringLiteral("UF"), TipoCampo::Texto, 2);
    for (const char *c : {"QtPed", "VrPed", "QtConf", "VrConf", "VrExpTtl", "VrFinal"}) {
        t->adicionaCampo(QLatin1String(c), TipoCampo::Fixo);
        // The money format follows from the name: fields that start with "Vr" get it, the
        // quantities do not.
        if (QLatin1String(c).startsWith(QLatin1String("Vr")))
            t->setDisplayFormat(QLatin1String(c), FormatoMoeda);
    }
    // The active index gives the printing order. The client code stands between name and order
    // code, so two clients of the same name are not mixed together.
    t->adicionaIndice(QStringLiteral("idxCliente"), QStringLiteral("Cliente;CodCliente;CodPed"));
    t->setIndiceAtivo(QStringLiteral("idxCliente"));
    t->cria();
    return t;
}

// Creates the table of the product reports, with ordered and confirmed quantities for the 15 size
// slots and their totals. The owner may be null, as for the table by confirmation.
db::TabelaMemoria *CriaTabelaProdConf(QObject *dono)
{
    using db::TipoCampo;
    auto *t = new db::TabelaMemoria(QStringLiteral("CDSProdConf"), dono);
    // PreencheProdConf writes these eight texts by field position 0 to 7, so they must stay first
    // in the table and in this order.
    const struct {
        const char *nome;
        int tam;
    } textos[] = {{"CodProd", 15}, {"Prod", 40}, {"Grade", 6}, {"CodCor", 3}, {"Cor", 15}, {"CodTipo", 3}, {"Tipo", 15},
                  {"Unid", 6}};
    for (const auto &c : textos)
        t->adicionaCampo(QLatin1String(c.nome), TipoCampo::Texto, c.tam);
    for (int i = 1; i <= 15; ++i) {
        t->adicionaCampo(QStringLiteral("QtPed") + QString::number(i), TipoCampo::Fixo);
        t->adicionaCampo(QStringLiteral("QtConf") + QString::number(i), TipoCampo::Fixo);
    }
    for (const char *c : {"QtPed", "QtConf", "VrPed", "VrConf"})
        t->adicionaCampo(QLatin1String(c), TipoCampo::Fixo);
    t->setDisplayFormat(QStringLiteral("VrPed"), FormatoMoeda);
    t->setDisplayFormat(QStringLiteral("VrConf"), FormatoMoeda);
    // The first five indices correspond to the groupings PreencheProdConf can activate. A grouped
    // report depends on them: rows of one group have to be neighbours, or the group would break
    // into several.
    t->adicionaIndice(QStringLiteral("idxProd"), QStringLiteral("Prod;Cor;Tipo;Grade"));
    t->adicionaIndice(QStringLiteral("idxCor"), QStringLiteral("Cor;Prod;Tipo;Grade"));
    t->adicionaIndice(QStringLiteral("idxTipo"), QStringLiteral("Tipo;Prod;Cor;Grade"));
    t->adicionaIndice(QStringLiteral("idxCorTipo"), QStringLiteral("Cor;Tipo;Prod;Grade"));
    t->adicionaIndice(QStringLiteral("idxTipoCor"), QStringLiteral("Tipo;Cor;Prod;Grade"));
    t->adicionaIndice(QStringLiteral("idxCodProd"), QStringLiteral("CodProd;CodCor;CodTipo;Grade"));
    t->setIndiceAtivo(QStringLiteral("idxProd"));
    t->cria();
    return t;
}

// Gives the number of size slots to add up: the highest slot that has a name in either of the two
// name rows. Gaps do not stop it, so names in slots 1 to 4 and 6 give 6. Without a row in the
// table, or without names, the result is 1, so the first slot always counts.
int SlotsContados()
{
    const auto l = FModule->conexao()->linhas(QStringLiteral("select * from Tamanho"));
    int r = 1;
    if (l.empty())
        return r;
    // ITAM1..15 then ATAM1..15 lead the table's columns.
    for (int i = 1; i <= 15; ++i)
        if (!l.front().value(i - 1).toString().trimmed().isEmpty() || !l.front().value(14 + i).toString().trimmed().isEmpty())
            r = i;
    return r;
}

// Refills t with one row per order and confirmation of the period and leaves it on the first row.
// When nothing is found it tells the user and returns false, with t already emptied.
bool PreenchePedConf(db::TabelaMemoria &t, const FiltroConf &f)
{
    const Selecao s = seleciona(f);
    if (!t.active())
        t.cria();
    t.esvazia();
    for (const QVariantList &ped : s.pedidos) {
        const QString codPed = ped[0].toString();
        const ItensDoPedido p = lePedido(s, f, codPed);
        // The row is made before the items are looked at, so a confirmation in the period appears
        // with its exhibitors' value even when none of its items match the product filter.
        for (const QString &conf : p.confirmacoes) {
            if (t.locate(QStringLiteral("CodPed;CodConf"), {codPed, conf}))
                t.edit();
            else
                t.append();
            t.campo(QStringLiteral("CodPed")).setAsString(codPed);
            t.campo(QStringLiteral("CodConf")).setAsString(conf);
            // Stores zeros first, so that the quantities and values hold numbers when no confirmed
            // item follows.
            for (const char *c : {"QtPed", "VrPed", "QtConf", "VrConf"})
                soma(t, QLatin1String(c), Fixo());
            t.campo(QStringLiteral("CodCliente")).setAsInteger(ped[1].toInt());
            t.campo(QStringLiteral("Cliente")).setAsString(ped[2].toString());
            soma(t, QStringLiteral("VrExpTtl"), p.expositores.value(conf));
            // VrFinal starts with the exhibitors and then takes the confirmed items: exhibitors of
            // 20.00 with items of 100.00 and 50.00 end at 170.00.
            soma(t, QStringLiteral("VrFinal"), p.expositores.value(conf));
            // The ordered figures are repeated in the row of each confirmation that holds the
            // item. With 10 ordered, 6 confirmed in one confirmation and 4 in another, the rows
            // read 10 and 6, then 10 and 4.
            for (size_t i = 0; i < p.itens.size(); ++i)
                for (const auto &c : p.confirmados[i]) {
                    if (c.first != conf)
                        continue;
                    soma(t, QStringLiteral("QtPed"), p.itens[i].qtTotal);
                    soma(t, QStringLiteral("VrPed"), p.itens[i].vrTotal);
                    soma(t, QStringLiteral("QtConf"), c.second.qtTotal);
                    soma(t, QStringLiteral("VrConf"), c.second.vrTotal);
                    soma(t, QStringLiteral("VrFinal"), c.second.vrTotal);
                }
            t.post();
        }
        // Lets the windows repaint during a long run. Other pending events are handled here as
        // well, in the middle of the filling.
        QApplication::processEvents();
    }
    if (t.isEmpty()) {
        MsgInformacao(QString::fromUtf8(MsgNada));
        return false;
    }
    t.first();
    return true;
}

// Refills t with one row per product, colour and type, or per product and one of the two when the
// user agrees to unify. Order quantities are added once per item and confirmed ones once per
// matching row: 10 ordered, confirmed as 6 and 4, give 10 and 10.
bool PreencheProdConf(db::TabelaMemoria &t, const FiltroConf &f, AgrupaConf agrupa, bool *unificado)
{
    const Selecao s = seleciona(f);
    // Leaves before the table is touched and before the question is asked, so t and *unificado
    // keep what they had.
    if (s.pedidos.empty()) {
        MsgInformacao(QString::fromUtf8(MsgNada));
        return false;
    }
    if (!t.active())
        t.cria();
    t.esvazia();
    // Indexed by the integer value of agrupa, so the order of these names must follow the
    // declaration of AgrupaConf.
    const char *indices[] = {"idxProd", "idxCor", "idxTipo", "idxCorTipo", "idxTipoCor"};
    t.setIndiceAtivo(QLatin1String(indices[int(agrupa)]));
    QString chave = QStringLiteral("CodProd;CodCor;CodTipo");
    // The question is put only when grouping by colour or by type alone. Grouping by both needs
    // both codes apart, so there the full key stays.
    if ((agrupa == AgrupaConf::Cor || agrupa == AgrupaConf::Tipo)
        && MsgSimNao(QStringLiteral("Deseja unificar produtos de cores/tipos diferentes ?")))
        chave = agrupa == AgrupaConf::Cor ? QStringLiteral("CodProd;CodCor") : QStringLiteral("CodProd;CodTipo");
    // The full key has two semicolons and a unified one has a single one. The caller passes the
    // answer on to the report, which then leaves out the column that no longer has one value per
    // row.
    if (unificado)
        *unificado = chave.count(QLatin1Char(';')) == 1;
    const QStringList campos = chave.split(QLatin1Char(';'));
    // Read once before the loop, as it queries the database.
    const int N = SlotsContados();
    for (const QVariantList &ped : s.pedidos) {
        const ItensDoPedido p = lePedido(s, f, ped[0].toString());
        for (size_t i = 0; i < p.itens.size(); ++i) {
            const Item &it = p.itens[i];
            QVariantList valores;
            for (const QString &c : campos)
                valores << (c == QLatin1String("CodProd") ? it.codProd : c == QLatin1String("CodCor") ? it.codCor : it.codTipo);
            // The grid is not part of the key, so items of the same product, colour and type share
            // a row even when their grids differ.
            if (t.locate(chave, valores))
                t.edit();
            else
                t.append();
            const QString desc[] = {it.codProd, it.prod, it.grade, it.codCor, it.cor, it.codTipo, it.tipo, it.unid};
            // These texts are written on every item, so in a shared row the last item read decides
            // the fields outside the key, such as the grid or, when unified by colour, the type.
            for (int k = 0; k < 8; ++k)
                t.campo(k).setAsString(desc[k]);
            Fixo qt;
            // The row total is the sum of the first N slots, the same ones the report can name,
            // and not the item's qtTotal, which takes all 15.
            for (int k = 1; k <= N; ++k) {
                soma(t, QStringLiteral("QtPed") + QString::number(k), it.qt[k - 1]);
                // Adding zero gives the confirmed slot a value of 0 even when the item has no
                // confirmation in the period.
                soma(t, QStringLiteral("QtConf") + QString::number(k), Fixo());
                qt += it.qt[k - 1];
            }
            soma(t, QStringLiteral("QtPed"), qt);
            soma(t, QStringLiteral("VrPed"), it.vrTotal);
            soma(t, QStringLiteral("QtConf"), Fixo());
            for (const auto &c : p.confirmados[i]) {
                // Skips rows confirmed outside the chosen period, which lePedido brings along with
                // the others.
                if (!p.confirmacoes.contains(c.first))
                    continue;
                Fixo qc;
                for (int k = 1; k <= N; ++k) {
                    soma(t, QStringLiteral("QtConf") + QString::number(k), c.second.qt[k - 1]);
                    qc += c.second.qt[k - 1];
                }
                soma(t, QStringLiteral("QtConf"), qc);
                soma(t, QStringLiteral("VrConf"), c.second.vrTotal);
            }
            t.post();
        }
        QApplication::processEvents();
    }
    if (t.isEmpty()) {
        MsgInformacao(QString::fromUtf8(MsgNada));
        return false;
    }
    t.first();
    return true;
}

// The heading line with both periods. An open end is printed as a word, so an order period without
// dates reads "Inicial à Final".
QString LinhaPeriodo(const FiltroConf &f)
{
    auto d = [](const QDate &x, const char *vazio) {
        return x.isValid() ? x.toString(QStringLiteral("dd/MM/yy")) : QString::fromLatin1(vazio);
    };
    return QStringLiteral("Período do Pedido : ") + d(f.pedInicio, "Inicial") + QStringLiteral(" à ") + d(f.pedFim, "Final")
           + QString(20, QLatin1Char(' ')) + QStringLiteral("Período da Confirmação : ") + d(f.confInicio, "Inicial")
           + QStringLiteral(" à ") + d(f.confFim, "Final");
}

// The heading line with the product range and whether it was given by code or by description; a
// blank end is printed as "Inicial" or "Final".
QString LinhaProduto(const FiltroConf &f)
{
    auto v = [](const QString &x, const char *vazio) { return x.trimmed().isEmpty() ? QString::fromLatin1(vazio) : x.trimmed(); };
    return QStringLiteral("Produto por ") + (f.porCodigo ? QStringLiteral("Código") : QStringLiteral("Descrição"))
           + QStringLiteral(" : ") + v(f.prodInicial, "Inicial") + QStringLiteral(" à ") + v(f.prodFinal, "Final");
}

// ---------------------------------------------------------------------------------------
// Layouts

namespace {

QString qtTexto(Fixo v)
{
    return v.paraTexto();
}

// Mean price, for example 30.00 / 12 = 2.50. A zero quantity gives "0,00" straight away, since it
// cannot be a divisor.
QString mediaMoeda(Fixo valor, Fixo qt)
{
    return qt.ehZero() ? QStringLiteral("0,00") : (valor / qt).formata(FormatoMoeda);
}

} // namespace

// The part shared by the confirmation reports: the data source and two heading lines under the
// title. The lines start empty and are filled by defineTitulos. The table must not be null, so the
// derived constructors create one when they receive none.
RelPedConf::RelPedConf(QObject *dono, const QString &nome, db::TabelaMemoria *t) : TFRPadraoRel(dono, nome), tabela_(t)
{
    defineFonteDados(tabela_);
    Banda *b = TitleBandPadrao->criaFilha(QStringLiteral("ChildBandPeriodo"), 34);
    periodo_ = RotuloBanda(b, EstiloLista, QStringLiteral("QRLblPeriodo"), 0, 1, 700, QString());
    produto_ = RotuloBanda(b, EstiloLista, QStringLiteral("QRLblProduto"), 0, 17, 700, QString());
}

void RelPedConf::defineTitulos(const QString &periodo, const QString &produto)
{
    periodo_->defineCaption(periodo);
    produto_->defineCaption(produto);
}

// The report by confirmation. A detail has two lines: the order's figures above, the client and
// the final value below. The summary repeats the same columns with their totals.
TFRPAPedConfA::TFRPAPedConfA(QObject *dono, db::TabelaMemoria *t)
    : RelPedConf(dono, QStringLiteral("FRPAPedConfA"), t ? t : CriaTabelaPedConf(nullptr))
{
    // A table created here had no parent, because the report did not exist yet while the base
    // arguments were evaluated; it now belongs to the report. A table that was passed in keeps the
    // owner it had.
    if (!t)
        tabela_->setParent(this);
    defineTitulo(QStringLiteral("Confirmação"));
    Banda *h = criaBanda(TipoBanda::CabecalhoColuna, QStringLiteral("ColumnHeaderBand1"), 34);
    h->moldura().base = true;
    const char *l1[] = {"Cód. Pedido", "Cód. Conf.", "Qt. Ped.", "Vr. Pedido", "Qt. Conf.", "Vr. Confir.", "Qt. Rest."};
    // The null entry marks the remaining quantity, which is no field of the table and is
    // calculated as ordered less confirmed.
    const char *c1[] = {"CodPed", "CodConf", "QtPed", "VrPed", "QtConf", "VrConf", nullptr};
    const double x1[] = {0, 70, 130, 220, 320, 400, 500}, w1[] = {65, 55, 85, 95, 75, 95, 80};
    Banda *d = criaBanda(TipoBanda::Detalhe, QStringLiteral("DetailBand1"), 34);
    Banda *s = criaBanda(TipoBanda::Sumario, QStringLiteral("SummaryBand1"), 36);
    s->moldura().topo = true;
    RotuloBanda(s, EstiloLista, QStringLiteral("QRLblTotalGeral"), 0, 3, 65, QStringLiteral("Total Geral"));
    for (int i = 0; i < 7; ++i) {
        RotuloBanda(h, EstiloLista, QStringLiteral("QRLblCol%1").arg(i), x1[i], 1, w1[i], QString::fromUtf8(l1[i]),
                    i >= 2 ? Alinhamento::Direita : Alinhamento::Esquerda);
        if (c1[i])
            CampoBanda(d, EstiloLista, QStringLiteral("QRDBTxt") + QLatin1String(c1[i]), x1[i], 1, w1[i], tabela_,
                       QLatin1String(c1[i]), QString(), i >= 2 ? Alinhamento::Direita : Alinhamento::Esquerda);
        else
            ExpressaoBanda(d, EstiloLista, QStringLiteral("QRExprQtRest"), x1[i], 1, w1[i], [this] {
                return qtTexto(tabela_->campo(QStringLiteral("QtPed")).asFixo() - tabela_->campo(QStringLiteral("QtConf")).asFixo());
            }, Alinhamento::Direita);
        // The two code columns have no total. That leaves positions 0 and 1 of soma_ for the
        // exhibitors' and the final value, while columns 2 to 5 use the position of their own
        // number.
        if (i >= 2)
            ExpressaoBanda(s, EstiloLista, QStringLiteral("QRExprTotal%1").arg(i), x1[i], 3, w1[i], [this, i] {
                // The remaining total comes from the two quantity totals: 40 ordered and 25
                // confirmed print 15.
                const Fixo v = i == 6 ? soma_[2] - soma_[4] : soma_[i];
                return (i == 3 || i == 5) ? v.formata(FormatoMoeda) : qtTexto(v);
            }, Alinhamento::Direita, true);
    }
    RotuloBanda(h, EstiloLista, QStringLiteral("QRLblCliente"), 0, 17, 300, QStringLiteral("Cliente"));
    RotuloBanda(h, EstiloLista, QStringLiteral("QRLblCidade"), 305, 17, 150, QStringLiteral("Cidade"));
    RotuloBanda(h, EstiloLista, QStringLiteral("QRLblVrExp"), 460, 17, 110, QStringLiteral("Vr. Expositores"),
                Alinhamento::Direita);
    RotuloBanda(h, EstiloLista, QStringLiteral("QRLblVrFinal"), 580, 17, 110, QStringLiteral("Vr. Final"),
                Alinhamento::Direita);
    CampoBanda(d, EstiloLista, QStringLiteral("QRDBTxtCodCliente"), 0, 17, 45, tabela_, QStringLiteral("CodCliente"),
               QString(), Alinhamento::Direita);
    // The client's name, city and state as the client row holds them now.
    auto cliente = [this](int col) {
        // The query has no condition on Flag, so a client whose row is marked 3 still prints its
        // name. A code without a row gives an empty text.
        const auto l = FModule->conexao()->linhas(QStringLiteral("select Nome, Cidade, UF from Cliente where Codigo = ?"),
                                                  {tabela_->campo(QStringLiteral("CodCliente")).asInteger()});
        return l.empty() ? QString() : l.front().value(col).toString();
    };
    Expressao *nome = ExpressaoBanda(d, EstiloLista, QStringLiteral("QRExprNome"), 50, 17, 250,
                                     [cliente] { return cliente(0); }, Alinhamento::Direita);
    nome->defineAlinhamento(Alinhamento::Esquerda);
    nome->defineCortaNoCaractere(true);
    // A long city ends at a whole character before its state, which always shows.
    Expressao *cidade = ExpressaoBanda(d, EstiloLista, QStringLiteral("QRExprCidade"), 305, 17, 150,
                             [cliente] { return cliente(1) + QStringLiteral(" - ") + cliente(2); }, Alinhamento::Direita);
    cidade->defineAlinhamento(Alinhamento::Esquerda);
    cidade->defineAoImprimir([](ElementoTexto &e, QString &texto) {
        // Splits at the last separator, because a city's name may itself contain " - "; the state
        // is always what follows the last one.
        const int traco = texto.lastIndexOf(QStringLiteral(" - "));
        if (traco < 0)
            return;
        QString nome = texto.left(traco);
        const QString uf = texto.mid(traco);
        const MedidaFonte m(e.fonte());
        // Takes off one character at a time until city and state fit the width together. An empty
        // city ends the loop, so it finishes even when the state alone is wider than the box.
        while (!nome.isEmpty() && m.largura(nome + uf) > e.geometria().width())
            nome.chop(1);
        // Trimming removes a blank left at the cut, which would otherwise stand before the
        // separator.
        texto = nome.trimmed() + uf;
    });
    CampoBanda(d, EstiloLista, QStringLiteral("QRDBTxtVrExpTtl"), 460, 17, 110, tabela_, QStringLiteral("VrExpTtl"),
               QString(), Alinhamento::Direita);
    CampoBanda(d, EstiloLista, QStringLiteral("QRDBTxtVrFinal"), 580, 17, 110, tabela_, QStringLiteral("VrFinal"),
               QString(), Alinhamento::Direita);
    ExpressaoBanda(s, EstiloLista, QStringLiteral("QRExprTotalVrExp"), 460, 19, 110,
                   [this] { return soma_[0].formata(FormatoMoeda); }, Alinhamento::Direita, true);
    ExpressaoBanda(s, EstiloLista, QStringLiteral("QRExprTotalVrFinal"), 580, 19, 110,
                   [this] { return soma_[1].formata(FormatoMoeda); }, Alinhamento::Direita, true);
    // Adds each printed detail to the totals, in the order that the summary expressions read them:
    // exhibitors, final value, then the four order figures. The sums build up during the run, so
    // they are complete when the summary prints.
    d->defineAntesImprimir([this](Banda &, bool &) {
        const char *c[] = {"VrExpTtl", "VrFinal", "QtPed", "VrPed", "QtConf", "VrConf"};
        const int onde[] = {0, 1, 2, 3, 4, 5};
        for (int i = 0; i < 6; ++i)
            soma_[onde[i]] += tabela_->campo(QLatin1String(c[i])).asFixo();
    });
}

// Clears the totals, so that a second run of the same report object, such as a print after a
// preview, does not start from the sums of the first.
void TFRPAPedConfA::antesImprimir(bool &imprime)
{
    RelPedConf::antesImprimir(imprime);
    for (Fixo &f : soma_)
        f = Fixo();
    // With the payment on the order there are no exhibitors' values.
    const bool semExp = Controle::SimDoControle(QStringLiteral("PAPedGerarDoc"));
    // Captions and totals are set in both cases, not just hidden, so a report object used again
    // after the setting changed shows them correctly.
    componente<Rotulo>(QStringLiteral("QRLblVrExp"))->defineCaption(semExp ? QString() : QStringLiteral("Vr. Expositores"));
    componente<Rotulo>(QStringLiteral("QRLblVrFinal"))->defineCaption(semExp ? QString() : QStringLiteral("Vr. Final"));
    componente<Expressao>(QStringLiteral("QRExprTotalVrExp"))->defineHabilitado(!semExp);
    componente<Expressao>(QStringLiteral("QRExprTotalVrFinal"))->defineHabilitado(!semExp);
}

// The product report in landscape, with ordered, confirmed and remaining quantities. With grid, a
// detail also has three lines for the 15 size slots. All elements are created here, and
// antesImprimir later shows, hides or resizes them according to ComGrade.
TFRPAPedConf::TFRPAPedConf(QObject *dono, db::TabelaMemoria *t)
    : RelPedConf(dono, QStringLiteral("FRPAPedConf"), t ? t : CriaTabelaProdConf(nullptr))
{
    if (!t)
        tabela_->setParent(this);
    defineTitulo(QStringLiteral("Confirmação"));
    defineOrientacao(Orientacao::Paisagem);
    Banda *h = criaBanda(TipoBanda::CabecalhoColuna, QStringLiteral("ColumnHeaderBand1"), 65);
    h->moldura().base = true;
    const char *l1[] = {"Cód. Produto", "Produto", "Cor", "Tipo", "Qt. Pedido", "Qt. Confirmado", "Qt. Restante"};
    const double x1[] = {0, 88, 330, 450, 570, 670, 780}, w1[] = {84, 237, 115, 115, 95, 105, 95};
    Banda *d = criaBanda(TipoBanda::Detalhe, QStringLiteral("DetailBand1"), 85);
    const char *c1[] = {"CodProd", "Prod", "Cor", "Tipo", "QtPed", "QtConf", nullptr};
    for (int i = 0; i < 7; ++i) {
        RotuloBanda(h, EstiloLista, QStringLiteral("QRLblCol%1").arg(i), x1[i], 1, w1[i], QString::fromUtf8(l1[i]),
                    i >= 4 ? Alinhamento::Direita : Alinhamento::Esquerda);
        // The remaining quantity has no field; its expression is added after the loop at the same
        // column position.
        if (c1[i])
            CampoBanda(d, EstiloLista, QStringLiteral("QRDBTxt") + QLatin1String(c1[i]), x1[i], 1, w1[i], tabela_,
                       QLatin1String(c1[i]), QString(), i >= 4 ? Alinhamento::Direita : Alinhamento::Esquerda);
    }
    ExpressaoBanda(d, EstiloLista, QStringLiteral("QRExprQtRest"), x1[6], 1, w1[6], [this] {
        return qtTexto(tabela_->campo(QStringLiteral("QtPed")).asFixo() - tabela_->campo(QStringLiteral("QtConf")).asFixo());
    }, Alinhamento::Direita);
    const char *linhas[] = {"Qt. Pedido", "Qt. Confirmado", "Qt. Restante"};
    for (int l = 0; l < 3; ++l)
        RotuloBanda(d, EstiloLista, QStringLiteral("QRLblLinha%1").arg(l), 0, 17 + 16 * l, 105,
                    QString::fromUtf8(linhas[l]));
    for (int i = 1; i <= 15; ++i) {
        // Slots are 60 apart and 55 wide, so slot 1 starts at 110 and slot 15 at 950, ending at
        // 1005. The totals in the summary use the same formula and must keep in line with it.
        const double x = 110 + (i - 1) * 60;
        RotuloBanda(h, EstiloLista, QStringLiteral("QRLblITam") + QString::number(i), x, 17, 55, QString(),
                    Alinhamento::Direita);
        RotuloBanda(h, EstiloLista, QStringLiteral("QRLblATam") + QString::number(i), x, 33, 55, QString(),
                    Alinhamento::Direita);
        CampoBanda(d, EstiloLista, QStringLiteral("QRDBTxtQtPed") + QString::number(i), x, 17, 55, tabela_,
                   QStringLiteral("QtPed") + QString::number(i), QString(), Alinhamento::Direita);
        CampoBanda(d, EstiloLista, QStringLiteral("QRDBTxtQtConf") + QString::number(i), x, 33, 55, tabela_,
                   QStringLiteral("QtConf") + QString::number(i), QString(), Alinhamento::Direita);
        ExpressaoBanda(d, EstiloLista, QStringLiteral("QRExprQtRest") + QString::number(i), x, 49, 55, [this, i] {
            // Slots is read while printing, not when the layout is built, so it may be set after
            // construction. A slot beyond it stays blank and does not show a zero.
            if (i > Slots)
                return QString();
            return qtTexto(tabela_->campo(QStringLiteral("QtPed") + QString::number(i)).asFixo()
                           - tabela_->campo(QStringLiteral("QtConf") + QString::number(i)).asFixo());
        }, Alinhamento::Direita);
    }
    d->defineAntesImprimir([this](Banda &, bool &) {
        // Counts detail lines, that is rows of the table, so a product listed in two colours adds
        // 2 to the number shown in the general total.
        ++linhas_;
        qtPed_ += tabela_->campo(QStringLiteral("QtPed")).asFixo();
        qtConf_ += tabela_->campo(QStringLiteral("QtConf")).asFixo();
        // The second limit protects the arrays of 15 positions should Slots hold a larger number.
        for (int i = 1; i <= Slots && i <= 15; ++i) {
            ped_[i - 1] += tabela_->campo(QStringLiteral("QtPed") + QString::number(i)).asFixo();
            conf_[i - 1] += tabela_->campo(QStringLiteral("QtConf") + QString::number(i)).asFixo();
        }
    });
    Banda *s = criaBanda(TipoBanda::Sumario, QStringLiteral("SummaryBand1"), 20);
    s->moldura().topo = true;
    ExpressaoBanda(s, EstiloLista, QStringLiteral("QRExprTotalGeral"), 0, 3, 400, [this] {
        return QStringLiteral("Total Geral em ") + QString::number(linhas_) + QStringLiteral(" Produto(s)");
    }, Alinhamento::Direita, true)->defineAlinhamento(Alinhamento::Esquerda);
    ExpressaoBanda(s, EstiloLista, QStringLiteral("QRExprTtlQtPed"), x1[4], 3, w1[4],
                   [this] { return qtTexto(qtPed_); }, Alinhamento::Direita, true);
    ExpressaoBanda(s, EstiloLista, QStringLiteral("QRExprTtlQtConf"), x1[5], 3, w1[5],
                   [this] { return qtTexto(qtConf_); }, Alinhamento::Direita, true);
    ExpressaoBanda(s, EstiloLista, QStringLiteral("QRExprTtlQtRest"), x1[6], 3, w1[6],
                   [this] { return qtTexto(qtPed_ - qtConf_); }, Alinhamento::Direita, true);
    // The totals by slot sit in a child band of the summary, so that antesImprimir can switch them
    // off as a whole without touching the general total.
    Banda *c = s->criaFilha(QStringLiteral("ChildBandSlots"), 52);
    const char *tl[] = {"Qt. Total Pedido", "Qt. Total Confirmado", "Qt. Total Restante"};
    for (int l = 0; l < 3; ++l) {
        RotuloBanda(c, EstiloLista, QStringLiteral("QRLblTotal%1").arg(l), 0, 2 + 16 * l, 105,
                    QString::fromUtf8(tl[l]));
        for (int i = 1; i <= 15; ++i)
            ExpressaoBanda(c, EstiloLista, QStringLiteral("QRExprSlot%1_%2").arg(l).arg(i), 110 + (i - 1) * 60, 2 + 16 * l, 55, [this, l, i] {
                const Fixo v = l == 0 ? ped_[i - 1] : l == 1 ? conf_[i - 1] : ped_[i - 1] - conf_[i - 1];
                return qtTexto(v);
            }, Alinhamento::Direita);
    }
}

// Prepares a run: clears count and totals and adapts the layout to ComGrade. Elements are found by
// the names given in the constructor, so renaming one there means renaming it here.
void TFRPAPedConf::antesImprimir(bool &imprime)
{
    RelPedConf::antesImprimir(imprime);
    linhas_ = 0;
    qtPed_ = qtConf_ = Fixo();
    for (int i = 0; i < 15; ++i)
        ped_[i] = conf_[i] = Fixo();
    // Slot names with grid; without it only the first line of the header and the detail.
    const auto tam = FModule->conexao()->linhas(QStringLiteral("select * from Tamanho"));
    for (int i = 1; i <= 15; ++i) {
        // The first 15 columns of the table are the upper slot names and the next 15 the lower
        // ones: slot 1 reads positions 0 and 15, slot 15 positions 14 and 29. Without grid, or
        // without a row, the captions are emptied so that no name of an earlier run stays.
        componente<Rotulo>(QStringLiteral("QRLblITam") + QString::number(i))
            ->defineCaption(ComGrade && !tam.empty() ? tam.front().value(i - 1).toString() : QString());
        componente<Rotulo>(QStringLiteral("QRLblATam") + QString::number(i))
            ->defineCaption(ComGrade && !tam.empty() ? tam.front().value(14 + i).toString() : QString());
        for (const QString &nome : {QStringLiteral("QRDBTxtQtPed") + QString::number(i), QStringLiteral("QRDBTxtQtConf") + QString::number(i),
                                    QStringLiteral("QRExprQtRest") + QString::number(i)})
            componente<Elemento>(nome)->defineHabilitado(ComGrade);
    }
    for (int l = 0; l < 3; ++l)
        componente<Rotulo>(QStringLiteral("QRLblLinha%1").arg(l))->defineHabilitado(ComGrade);
    // At a height of 25 just the first line, placed at 1, has room; the slot lines start at 17.
    // The full heights are set again with grid, because the bands may have been shortened in an
    // earlier run.
    bandaCabecalhoColuna()->defineAltura(ComGrade ? 65 : 25);
    bandaDetalhe()->defineAltura(ComGrade ? 85 : 25);
    componente<Banda>(QStringLiteral("ChildBandSlots"))->defineHabilitada(ComGrade);
}

TFRPAPedConfAgr::TFRPAPedConfAgr(QObject *dono, db::TabelaMemoria *t, bool duplo)
    : TFRPAPedConfAgr(dono, QStringLiteral("FRPAPedConfAgr"), t, duplo)
{
}

// Takes the report's name as an argument, so a variant can reuse this layout under another name;
// the public constructor comes through here with the standard one.
TFRPAPedConfAgr::TFRPAPedConfAgr(QObject *dono, const QString &nome, db::TabelaMemoria *t, bool duplo)
    : RelPedConf(dono, nome, t ? t : CriaTabelaProdConf(nullptr)), duplo_(duplo)
{
    if (!t)
        tabela_->setParent(this);
    defineTitulo(QStringLiteral("Confirmação"));
    cria(duplo);
}

// Builds the grouped layout: a group header with the column titles, one line per product, a
// subtotal and a general total. The last three print the same columns and differ just in where
// their figures come from. With duplo the column for the other attribute is left out.
void TFRPAPedConfAgr::cria(bool duplo)
{
    db::TabelaMemoria *t = tabela_;
    BandaGrupo *g = criaGrupo(QStringLiteral("QRGroup1"), 36);
    // A new group starts when this value changes from one row to the next, so the table's active
    // index must match Agrupa. Agrupa is read while printing and can be set after construction.
    g->defineExpressao([this, t] {
        const QString cor = t->campo(QStringLiteral("CodCor")).asString(), tipo = t->campo(QStringLiteral("CodTipo")).asString();
        switch (Agrupa) {
        case AgrupaConf::Tipo: return QVariant(tipo);
        case AgrupaConf::CorTipo:
        // The bar keeps joined codes apart: colour "1" with type "23" and colour "12" with type
        // "3" would both read "123" without it.
        case AgrupaConf::TipoCor: return QVariant(cor + QLatin1Char('|') + tipo);
        default: return QVariant(cor);
        }
    });
    g->moldura().base = true;
    ExpressaoBanda(g, EstiloLista, QStringLiteral("QRExprGrupo"), 0, 1, 500, [this, t] {
        const QString cor = t->campo(QStringLiteral("Cor")).asString(), tipo = t->campo(QStringLiteral("Tipo")).asString();
        switch (Agrupa) {
        case AgrupaConf::Tipo: return QStringLiteral("Tipo : ") + tipo;
        case AgrupaConf::CorTipo: return QStringLiteral("Cor ") + cor + QStringLiteral("   Tipo ") + tipo;
        case AgrupaConf::TipoCor: return QStringLiteral("Tipo ") + tipo + QStringLiteral("   Cor ") + cor;
        default: return QStringLiteral("Cor : ") + cor;
        }
    }, Alinhamento::Direita, true)->defineAlinhamento(Alinhamento::Esquerda);
    const char *l[] = {"Cód. Produto", "Produto", "", "Qt. Ped.", "Vr. Pedido", "Vr. Médio", "Qt. Conf.", "Vr. Confir.",
                       "Vr. Médio", "Qt. Rest."};
    const double x[] = {0, 86, 200, 285, 333, 400, 458, 506, 573, 631}, w[] = {84, 111, 80, 45, 65, 55, 45, 65, 55, 45};
    Banda *d = criaBanda(TipoBanda::Detalhe, QStringLiteral("DetailBand1"), 17);
    // Places the seven figure columns in a band. The source v answers 0 for ordered quantity, 1
    // for its value, 2 for confirmed quantity and 3 for its value. The expressions run long after
    // cria has returned, so they keep their own copy of v, while positions and widths are used at
    // once.
    auto valores = [&](Banda *b, const QString &prefixo, std::function<Fixo(int)> v, bool negrito) {
        // QtPed, VrPed, mean, QtConf, VrConf, mean, remaining.
        ExpressaoBanda(b, EstiloLista, prefixo + QStringLiteral("QtPed"), x[3], 1, w[3], [v] { return qtTexto(v(0)); },
                       Alinhamento::Direita, negrito);
        ExpressaoBanda(b, EstiloLista, prefixo + QStringLiteral("VrPed"), x[4], 1, w[4],
                       [v] { return v(1).formata(FormatoMoeda); }, Alinhamento::Direita, negrito);
        // Means are calculated from the sums of the band, not averaged: 10 pieces for 20.00 and 30
        // for 120.00 give 140.00 / 40 = 3.50 in the subtotal, not the 3.00 between 2.00 and 4.00.
        ExpressaoBanda(b, EstiloLista, prefixo + QStringLiteral("MedPed"), x[5], 1, w[5],
                       [v] { return mediaMoeda(v(1), v(0)); }, Alinhamento::Direita, negrito);
        ExpressaoBanda(b, EstiloLista, prefixo + QStringLiteral("QtConf"), x[6], 1, w[6],
                       [v] { return qtTexto(v(2)); }, Alinhamento::Direita, negrito);
        ExpressaoBanda(b, EstiloLista, prefixo + QStringLiteral("VrConf"), x[7], 1, w[7],
                       [v] { return v(3).formata(FormatoMoeda); }, Alinhamento::Direita, negrito);
        ExpressaoBanda(b, EstiloLista, prefixo + QStringLiteral("MedConf"), x[8], 1, w[8],
                       [v] { return mediaMoeda(v(3), v(2)); }, Alinhamento::Direita, negrito);
        ExpressaoBanda(b, EstiloLista, prefixo + QStringLiteral("QtRest"), x[9], 1, w[9],
                       [v] { return qtTexto(v(0) - v(2)); }, Alinhamento::Direita, negrito);
    };
    for (int i = 0; i < 10; ++i)
        if (!(duplo && i == 2))
            RotuloBanda(g, EstiloLista, QStringLiteral("QRLblCol%1").arg(i), x[i], 19, w[i], QString::fromUtf8(l[i]),
                        i >= 3 ? Alinhamento::Direita : Alinhamento::Esquerda);
    CampoBanda(d, EstiloLista, QStringLiteral("QRDBTxtCodProd"), x[0], 1, w[0], t, QStringLiteral("CodProd"));
    CampoBanda(d, EstiloLista, QStringLiteral("QRDBTxtProd"), x[1], 1, w[1], t, QStringLiteral("Prod"));
    if (!duplo) {
        // Shows the attribute that is not the group: the colour when grouped by type, otherwise
        // the type. It is blank when unified, since a row may then join several of them and its
        // text is that of the last item read.
        Expressao *outra = ExpressaoBanda(d, EstiloLista, QStringLiteral("QRExprOutra"), x[2], 1, w[2], [this, t] {
            if (Unificado)
                return QString();
            return t->campo(Agrupa == AgrupaConf::Tipo ? QStringLiteral("Cor") : QStringLiteral("Tipo")).asString();
        }, Alinhamento::Direita);
        outra->defineAlinhamento(Alinhamento::Esquerda);
        outra->defineCortaNoCaractere(true);
    }
    // The order must match the numbers that valores asks for, and it is also the order of grupo_
    // and total_.
    const char *cols[] = {"QtPed", "VrPed", "QtConf", "VrConf"};
    valores(d, QStringLiteral("QRExprLinha"), [t, cols](int k) { return t->campo(QLatin1String(cols[k])).asFixo(); }, false);
    // Each line is added to both sums: grupo_ for the subtotal, cleared at the next group header,
    // and total_ for the whole run.
    d->defineAntesImprimir([this, t, cols](Banda &, bool &) {
        for (int k = 0; k < 4; ++k) {
            grupo_[k] += t->campo(QLatin1String(cols[k])).asFixo();
            total_[k] += t->campo(QLatin1String(cols[k])).asFixo();
        }
    });
    // Clearing in the header, not in the footer, leaves the subtotal intact while the footer
    // prints it.
    g->defineAntesImprimir([this](Banda &, bool &) {
        for (Fixo &f : grupo_)
            f = Fixo();
    });
    Banda *r = g->criaRodape(QStringLiteral("QRGroupFooter1"), 20);
    r->moldura().topo = true;
    RotuloBanda(r, EstiloLista, QStringLiteral("QRLblSubTotal"), 0, 2, 65, QStringLiteral("Sub-Total"));
    valores(r, QStringLiteral("QRExprGrupo"), [this](int k) { return grupo_[k]; }, true);
    Banda *s = criaBanda(TipoBanda::Sumario, QStringLiteral("SummaryBand1"), 20);
    s->moldura().topo = true;
    RotuloBanda(s, EstiloLista, QStringLiteral("QRLblTotalGeral"), 0, 2, 65, QStringLiteral("Total Geral"));
    valores(s, QStringLiteral("QRExprTotal"), [this](int k) { return total_[k]; }, true);
}

// Clears both sums for a new run and titles the third column according to Agrupa and Unificado,
// which must have been set by then.
void TFRPAPedConfAgr::antesImprimir(bool &imprime)
{
    RelPedConf::antesImprimir(imprime);
    for (int k = 0; k < 5; ++k)
        grupo_[k] = total_[k] = Fixo();
    // With duplo this label was never created, so the result of the search is tested before use.
    if (auto *r = componente<Rotulo>(QStringLiteral("QRLblCol2")))
        r->defineCaption(Unificado ? QString() : (Agrupa == AgrupaConf::Tipo ? QStringLiteral("Cor") : QStringLiteral("Tipo")));
}

// Enters the four reports in the report registry under their class names; it has to run before one
// of them is requested by name.
void RegistraRelatoriosPedConf()
{
    RegistraRelatorio<TFRPAPedConfA>(QStringLiteral("TFRPAPedConfA"));
    RegistraRelatorio<TFRPAPedConf>(QStringLiteral("TFRPAPedConf"));
    RegistraRelatorio<TFRPAPedConfAgr>(QStringLiteral("TFRPAPedConfAgr"));
    RegistraRelatorio<TFRPAPedConfAgr1>(QStringLiteral("TFRPAPedConfAgr1"));
}

} // namespace vx
