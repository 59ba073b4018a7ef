/*
 * Works out the commission rows of each salesperson and loads them into the in-memory tables the
 * reports read. Both calculations pass through comissaoPorFuncionario, which walks FModulePA's
 * employee dataset and calls back once per salesperson with the cursor on that row. The callback
 * gathers amounts in two accumulators, one per calculation type, and turns them into rows priced
 * by TaxaComiss or by rates stored on orders and items. PeriodoDoMes has to run first under scheme
 * "402", since the calculations take their period only from the two dates.
 */
#include "confirmation/comissao.h"

#include "confirmation/confirmacao_regras.h"
#include "confirmation/rel_conf_faixa.h"
#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/db/tabela_memoria.h"
#include "core/mensagens.h"
#include "core/modulos/calculos.h"
#include "core/modulos/tfmodule.h"
#include "core/modulos/tfmodulepa.h"
#include "finance/financeiro_regras.h"

#include <QApplication>

#include <array>

namespace vx::comissao {

namespace {

const char *const MsgSemFuncionario =
    "Não foi encontrado registro de funcionário com comissão superior a \"0,00%\".  Tente novamente.";
const char *const MsgSemComissao = "Não localizado comissão com os dados solicitado.  Tente novamente.";

// These schemes price an order item by item: "102" asks TaxaComiss for the rate, "105" takes the
// one stored on the item or on its order.
bool esquemaPorItem(const QString &t)
{
    return t == QLatin1String("102") || t == QLatin1String("105");
}
// Adds "104" to the item schemes. Under these three the commission is summed while the orders are
// read, so closing a row must not price its total again.
bool esquemaPorPedido(const QString &t)
{
    return esquemaPorItem(t) || t == QLatin1String("104");
}

// amount x rate / 100, 0 when either is zero, kept to four decimals.
Fixo aplica(Fixo valor, Fixo taxa)
{
    if (valor.ehZero() || taxa.ehZero())
        return Fixo();
    // For example 100.33 at 1.25 gives 1.254125, kept as 1.2541; the reports round to cents later.
    return (valor * taxa / 100).arredonda(4);
}

// Callers use the result less one as an index into a pair, so it has to stay 1 or 2. A missing
// customer or date falls to type 2 without a lookup.
int tipoCalc(const QString &tipoComiss, const QVariant &cliente, const QVariant &data)
{
    const QDate d = data.toDate();
    if (cliente.isNull() || !d.isValid())
        return 2;
    return confirmacao::TemDescMetaCliente(tipoComiss, QString::number(cliente.toInt()),
                                           d.toString(QStringLiteral("dd/MM/yyyy")))
               ? 1
               : 2;
}

// Walks the salespeople on FModulePA's employee dataset; false (after the message) when
// there is none.
bool abreFuncionarios(const Filtro &f)
{
    // The range runs over the code as a number or over the name as a prefix text, and the order by
    // below follows the same choice, with the code settling equal names.
    relconf::Filtro c;
    c.condicao(QStringLiteral("Comiss1 > 0"));
    if (f.porCodigo)
        c.faixa(QStringLiteral("Codigo"), f.inicial, f.final, relconf::TipoFaixa::Numero);
    else
        c.faixa(QStringLiteral("Nome"), f.inicial, f.final, relconf::TipoFaixa::TextoPrefixo);
    db::DataSet *fun = FModulePA->IBDSFuncion;
    relconf::AbreComValores(fun,
                            {QStringLiteral("select * from Funcion"), QStringLiteral("where Flag <> 3"), c.sqlAnd(),
                             f.porCodigo ? QStringLiteral("order by Codigo") : QStringLiteral("order by Nome, Codigo")},
                            c.valores());
    // The message is given here, so the caller returns its empty result without a second one.
    if (fun->isEmpty()) {
        MsgInformacao(QString::fromUtf8(MsgSemFuncionario));
        return false;
    }
    return true;
}

// Runs porFuncionario(code, name, rows) for each salesperson of the filter, the rows it
// adds kept; the message when no salesperson or no commission was found.
template <class Linha, class PorFuncionario>
std::vector<Linha> comissaoPorFuncionario(const Filtro &f, PorFuncionario porFuncionario)
{
    std::vector<Linha> r;
    if (!abreFuncionarios(f))
        return r;
    db::DataSet *fun = FModulePA->IBDSFuncion;
    // The callback runs with the dataset on its salesperson and must leave the cursor there,
    // because the rate rules read the current row and next() steps on from it.
    for (fun->first(); !fun->eof(); fun->next()) {
        porFuncionario(fun->campo(QStringLiteral("CODIGO")).asInteger(), fun->campo(QStringLiteral("NOME")).asString(), r);
        // Lets the windows repaint between salespeople; whatever runs here must not move the
        // employee dataset.
        QApplication::processEvents();
    }
    if (r.empty())
        MsgInformacao(QString::fromUtf8(MsgSemComissao));
    return r;
}

// The working table of a commission report: the salesperson's code and name, the columns
// colunas adds, the calculation type, and the index named.
template <class Colunas>
db::TabelaMemoria *tabelaComissao(QObject *dono, Colunas colunas, const QString &indice)
{
    using db::TipoCampo;
    auto *t = new db::TabelaMemoria(QStringLiteral("CDSFuncion"), dono);
    t->adicionaCampo(QStringLiteral("CodFuncion"), TipoCampo::Inteiro);
    t->adicionaCampo(QStringLiteral("Funcion"), TipoCampo::Texto, 40);
    // The caller's columns go in before the index is defined, since the index names some of them.
    // They must include TipoCalc, which preencheComissao writes on each row.
    colunas(*t);
    t->adicionaIndice(QStringLiteral("IdxFuncion"), indice);
    t->setIndiceAtivo(QStringLiteral("IdxFuncion"));
    t->cria();
    return t;
}

// Refills the table with one row a line: code, name and calculation type, then the
// columns valores sets; the first row current.
template <class Linha, class Valores>
void preencheComissao(db::TabelaMemoria &t, const std::vector<Linha> &linhas, Valores valores)
{
    // The table is created only if it is closed, then emptied, so a second fill replaces the rows
    // of the first.
    if (!t.active())
        t.cria();
    t.esvazia();
    for (const Linha &l : linhas) {
        t.append();
        t.campo(QStringLiteral("CodFuncion")).setAsInteger(l.codFuncion);
        t.campo(QStringLiteral("Funcion")).setAsString(l.funcion);
        t.campo(QStringLiteral("TipoCalc")).setAsInteger(l.tipoCalc);
        valores(l);
        t.post();
    }
    t.first();
}

} // namespace

void PeriodoDoMes(Filtro &f)
{
    // Under the other schemes the dates stay as they were given.
    if (f.tipoComiss != QLatin1String("402"))
        return;
    // "02/2024" becomes 01/02/2024, and the period runs from there to 29/02/2024. A month that
    // does not parse leaves both dates null, which Filtro reads as an open period.
    const QDate d = QDate::fromString(QStringLiteral("01/") + f.mesAno.trimmed(), QStringLiteral("dd/MM/yyyy"));
    f.inicio = d;
    f.fim = d.isValid() ? QDate(d.year(), d.month(), d.daysInMonth()) : QDate();
}

// Three queries feed the same pair of accumulators, and the rate is sought only after the last
// one, because it depends on their joint amount.
std::vector<LinhaRecebimento> ComissaoRecebimento(const Filtro &f)
{
    db::Conexao *con = FModule->conexao();
    return comissaoPorFuncionario<LinhaRecebimento>(f, [&](int cod, const QString &nome, std::vector<LinhaRecebimento> &r) {
        std::array<LinhaRecebimento, 2> t;   // types 1 and 2
        // A row (customer, date, amount) counted in its type's quantity and amount.
        auto soma = [&](const QVariantList &l, int LinhaRecebimento::*qt, Fixo LinhaRecebimento::*vr) {
            // The three queries must return customer, date and amount in this order. The date
            // picks the type and is not the one that puts the row in the period: a receivable
            // enters by its payment date but is typed by its document date, a cheque enters by its
            // clearing date but is typed by DtCad.
            LinhaRecebimento &x = t[tipoCalc(f.tipoComiss, l[0], l[1]) - 1];
            ++(x.*qt);
            x.*vr += FixoDe(l[2]);
        };

        // Settled receivables without partial receipts (those count by their receipts); the
        // receipts are looked up only where the receivable's mark does not say there are none.
        relconf::Filtro rec;
        rec.faixaDatas(QStringLiteral("a.DtPgto"), f.inicio, f.fim);
        for (const QVariantList &l : con->linhas(
                 QStringLiteral("select a.CodCliente, a.DtDoc, a.VrPgto from Rec a where a.Flag <> 3 and a.CodVend = ? ")
                     + rec.sqlAnd()
                     + QStringLiteral(" and a.Baixa = 'Sim' and (a.TemPC = 0 or not exists (select 1 from RecPC p "
                                      "where p.Flag <> 3 and p.CodDoc = a.Codigo))"),
                 QVariantList{cod} + rec.valores()))
            soma(l, &LinhaRecebimento::qtRec, &LinhaRecebimento::vrRec);
        // Partial receipts, each joined to the one live receivable of its code.
        relconf::Filtro pc;
        // The period applies to the receipt's own date, while customer and document date come from
        // the receivable. The salesperson's placeholder stands in the join, ahead of the dates, so
        // cod is bound first.
        pc.faixaDatas(QStringLiteral("a.Data"), f.inicio, f.fim);
        for (const QVariantList &l : con->linhas(
                 QStringLiteral("select b.CodCliente, b.DtDoc, a.Valor from RecPC a join Rec b on (a.CodDoc = b.Codigo "
                                "and b.Flag <> 3 and b.CodVend = ?) where a.Flag <> 3 ")
                     + pc.sqlAnd(),
                 QVariantList{cod} + pc.valores()))
            soma(l, &LinhaRecebimento::qtRecPC, &LinhaRecebimento::vrRecPC);
        // Cleared cheques, not returned, by their second clearing date when they have one.
        QString sqlCh = QStringLiteral("select CodCliente, DtCad, Valor from RCh where Flag <> 3 and CodVend = ? "
                                       "and coalesce(Devol, '') <> 'Sim' and Baixa = 'Sim'");
        QVariantList vCh{cod};
        // With both dates null there is no condition to wrap, and the parentheses below would be
        // left without one.
        if (f.inicio.isValid() || f.fim.isValid()) {
            relconf::Filtro c1, c2;
            c1.faixaDatas(QStringLiteral("DtComp1"), f.inicio, f.fim);
            c2.faixaDatas(QStringLiteral("DtComp2"), f.inicio, f.fim);
            // mid(4) drops the leading "and" of each condition so it can stand inside the or. A
            // cheque with DtComp1 on 30/05 and DtComp2 on 05/06 counts in June and not in May,
            // because the first branch asks for a null DtComp2.
            sqlCh += QStringLiteral(" and ((") + c1.sqlAnd().mid(4) + QStringLiteral(" and DtComp2 is null) or (")
                     + c2.sqlAnd().mid(4) + QStringLiteral("))");
            // Bound in the order of the text: salesperson, first-date range, second-date range.
            vCh << c1.valores() << c2.valores();
        }
        for (const QVariantList &l : con->linhas(sqlCh, vCh))
            soma(l, &LinhaRecebimento::qtRCh, &LinhaRecebimento::vrRCh);
        for (int i = 0; i < 2; ++i) {
            LinhaRecebimento &x = t[i];
            // A type without documents or amount gives no row, so a salesperson yields none, one
            // or two.
            if (x.qtRec + x.qtRecPC + x.qtRCh == 0 && (x.vrRec + x.vrRecPC + x.vrRCh).ehZero())
                continue;
            x.codFuncion = cod;
            x.funcion = nome;
            x.tipoCalc = i + 1;
            // The rate is found for the three kinds together and then applied to each: with 600,
            // 300 and 100 received, TaxaComiss is asked about 1000 and its answer prices the three
            // parts separately.
            const Fixo taxa = confirmacao::TaxaComiss(f.mesAno, f.tipoComiss, i + 1, x.vrRec + x.vrRecPC + x.vrRCh,
                                                      QString(), QString(), QString());
            x.coRec = aplica(x.vrRec, taxa);
            x.coRecPC = aplica(x.vrRecPC, taxa);
            x.coRCh = aplica(x.vrRCh, taxa);
            r.push_back(x);
        }
    });
}

// In the analytic form each order closes its own row; otherwise the orders of a salesperson add up
// to at most one row per type.
std::vector<LinhaVenda> ComissaoVenda(const Filtro &f, bool analitico)
{
    db::Conexao *con = FModule->conexao();
    return comissaoPorFuncionario<LinhaVenda>(f, [&](int cod, const QString &nome, std::vector<LinhaVenda> &r) {
        std::array<LinhaVenda, 2> t;
        // Turns the accumulators into rows and clears them. The order passed is a row of the query
        // below and is read by position, so its first four columns must stay code, customer code,
        // customer name and date.
        auto fecha = [&](const QVariantList *pedido) {
            for (int i = 0; i < 2; ++i) {
                LinhaVenda &x = t[i];
                if (x.qtPed == 0 && x.vrPed.ehZero())
                    continue;
                x.codFuncion = cod;
                x.funcion = nome;
                x.tipoCalc = i + 1;
                // Other schemes price the value gathered so far: a single order in the analytic
                // form, the whole period otherwise.
                if (!esquemaPorPedido(f.tipoComiss))
                    x.coPed = aplica(x.vrPed, confirmacao::TaxaComiss(f.mesAno, f.tipoComiss, i + 1, x.vrPed, QString(),
                                                                      QString(), QString()));
                if (pedido) {
                    x.codPed = (*pedido)[0].toString();
                    x.codCliente = (*pedido)[1].toInt();
                    x.cliente = (*pedido)[2].toString();
                    x.dtPed = (*pedido)[3].toDate();
                }
                r.push_back(x);
            }
            // Without this the next order of the analytic form would carry the sums of the
            // previous ones.
            t = {};
        };
        relconf::Filtro per;
        per.faixaDatas(QStringLiteral("DtPedido"), f.inicio, f.fim);
        const auto pedidos = con->linhas(
            QStringLiteral("select Codigo, CodCliente, Cliente, DtPedido, VrLiq, Comiss from PAPed where Flag <> 3 "
                           "and CodVend = ? ")
                + per.sqlAnd() + QStringLiteral(" order by DtPedido, Codigo"),
            QVariantList{cod} + per.valores());
        for (const QVariantList &p : pedidos) {
            LinhaVenda &x = t[tipoCalc(f.tipoComiss, p[1], p[3]) - 1];
            ++x.qtPed;
            const Fixo vrLiq = FixoDe(p[4]);
            x.vrPed += vrLiq;
            // The order's own rate prices its net value. Type 1 arises only under scheme "002", so
            // x is t[1] here and in the item schemes, and the commission lands beside the value it
            // belongs to.
            if (f.tipoComiss == QLatin1String("104")) {
                t[1].coPed += aplica(vrLiq, FixoDe(p[5]));
            } else if (esquemaPorItem(f.tipoComiss)) {
                // The five named columns come first, so the quantity columns begin at index 5; a
                // column added before them shifts the loop below.
                const QString cols = QStringLiteral("CodProd, CodCor, CodTipo, VrLiq, Comiss, ") + calculos::ColunasQtSql();
                for (const QVariantList &it : con->linhas(
                         QStringLiteral("select ") + cols + QStringLiteral(" from PAPedItem where Flag <> 3 and CodPed = ?"),
                         {p[0]})) {
                    Fixo qt;
                    // The item's quantity is spread over fifteen columns, indices 5 to 19, and
                    // priced as one sum.
                    for (int n = 0; n < 15; ++n)
                        qt += FixoDe(it[5 + n]);
                    const Fixo vrTotal = calculos::MultiplicaPar(qt, FixoDe(it[3]));
                    Fixo taxa;
                    // "102" looks the rate up by the codes of product, colour and type, with no
                    // amount. "105" prefers the item's rate and falls back to the order's when it
                    // is zero: a line of 200 with item rate 0 and order rate 3 earns 6, with item
                    // rate 5 it earns 10.
                    if (f.tipoComiss == QLatin1String("102"))
                        taxa = confirmacao::TaxaComiss(f.mesAno, f.tipoComiss, 2, Fixo(), it[0].toString(),
                                                       it[1].toString(), it[2].toString());
                    else
                        taxa = FixoDe(it[4]).ehZero() ? FixoDe(p[5]) : FixoDe(it[4]);
                    // Each item is rounded to four decimals before it is added.
                    t[1].coPed += aplica(vrTotal, taxa);
                }
            }
            if (analitico)
                fecha(&p);
        }
        if (!analitico)
            fecha(nullptr);
    });
}

db::TabelaMemoria *CriaTabelaRecebimento(QObject *dono)
{
    return tabelaComissao(
        dono,
        [](db::TabelaMemoria &t) {
            using db::TipoCampo;
            // Builds nine columns, QtRec, VrRec, CoRec and the same for RecPC and RCh.
            // PreencheTabela and the report layouts spell these names out, so a change here has to
            // be made there too.
            for (const char *k : {"Rec", "RecPC", "RCh"}) {
                t.adicionaCampo(QStringLiteral("Qt") + QLatin1String(k), TipoCampo::Inteiro);
                t.adicionaCampo(QStringLiteral("Vr") + QLatin1String(k), TipoCampo::Fixo);
                t.adicionaCampo(QStringLiteral("Co") + QLatin1String(k), TipoCampo::Fixo);
                t.setDisplayFormat(QStringLiteral("Vr") + QLatin1String(k), QStringLiteral("###,###,##0.00"));
                t.setDisplayFormat(QStringLiteral("Co") + QLatin1String(k), QStringLiteral("###,###,##0.00"));
            }
            t.adicionaCampo(QStringLiteral("TipoCalc"), TipoCampo::Inteiro);
        },
        QStringLiteral("Funcion;TipoCalc"));
}

db::TabelaMemoria *CriaTabelaVenda(QObject *dono)
{
    return tabelaComissao(
        dono,
        [](db::TabelaMemoria &t) {
            using db::TipoCampo;
            t.adicionaCampo(QStringLiteral("QtPed"), TipoCampo::Inteiro);
            t.adicionaCampo(QStringLiteral("VrPed"), TipoCampo::Fixo);
            t.adicionaCampo(QStringLiteral("CoPed"), TipoCampo::Fixo);
            t.adicionaCampo(QStringLiteral("TipoCalc"), TipoCampo::Inteiro);
            // The order's columns exist in the summary too, where they stay unset.
            t.adicionaCampo(QStringLiteral("CodPed"), TipoCampo::Texto, 7);
            t.adicionaCampo(QStringLiteral("CodCliente"), TipoCampo::Inteiro);
            t.adicionaCampo(QStringLiteral("Cliente"), TipoCampo::Texto, 50);
            t.adicionaCampo(QStringLiteral("DtPed"), TipoCampo::Data);
            t.setDisplayFormat(QStringLiteral("VrPed"), QStringLiteral("###,###,##0.00"));
            t.setDisplayFormat(QStringLiteral("CoPed"), QStringLiteral("###,###,##0.00"));
        },
        QStringLiteral("Funcion;TipoCalc;Cliente;CodPed"));
}

void PreencheTabela(db::TabelaMemoria &t, const std::vector<LinhaRecebimento> &linhas)
{
    preencheComissao(t, linhas, [&t](const LinhaRecebimento &l) {
        t.campo(QStringLiteral("QtRec")).setAsInteger(l.qtRec);
        t.campo(QStringLiteral("QtRecPC")).setAsInteger(l.qtRecPC);
        t.campo(QStringLiteral("QtRCh")).setAsInteger(l.qtRCh);
        t.campo(QStringLiteral("VrRec")).setAsFixo(l.vrRec);
        t.campo(QStringLiteral("VrRecPC")).setAsFixo(l.vrRecPC);
        t.campo(QStringLiteral("VrRCh")).setAsFixo(l.vrRCh);
        t.campo(QStringLiteral("CoRec")).setAsFixo(l.coRec);
        t.campo(QStringLiteral("CoRecPC")).setAsFixo(l.coRecPC);
        t.campo(QStringLiteral("CoRCh")).setAsFixo(l.coRCh);
    });
}

void PreencheTabela(db::TabelaMemoria &t, const std::vector<LinhaVenda> &linhas)
{
    preencheComissao(t, linhas, [&t](const LinhaVenda &l) {
        t.campo(QStringLiteral("QtPed")).setAsInteger(l.qtPed);
        t.campo(QStringLiteral("VrPed")).setAsFixo(l.vrPed);
        t.campo(QStringLiteral("CoPed")).setAsFixo(l.coPed);
        // Only analytic rows carry an order code.
        if (!l.codPed.isEmpty()) {
            t.campo(QStringLiteral("CodPed")).setAsString(l.codPed);
            t.campo(QStringLiteral("CodCliente")).setAsInteger(l.codCliente);
            t.campo(QStringLiteral("Cliente")).setAsString(l.cliente);
            t.campo(QStringLiteral("DtPed")).setAsDate(l.dtPed);
        }
    });
}

} // namespace vx::comissao
