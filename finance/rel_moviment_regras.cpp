/*
 * Turns a filter of dates, order type and sales source into SQL selections over sales,
 * receivables, cheques and payables, and reduces their rows to the figures of the movement
 * reports. ConfereEntrada checks the typed dates, builds the Filtro and asks TemMovimento whether
 * anything matches; PorFormaPgto, PorVendedor and Analitico then total the rows for such a filter.
 * A Selecao pairs SQL fragments holding positional placeholders with the parameters in the same
 * order. The enums name the columns by position, so a select list, its enum and its readers have
 * to change together.
 */
#include "finance/rel_moviment_regras.h"

#include "core/db/conexao.h"
#include "core/db/parametros_sql.h"
#include "core/mensagens.h"
#include "core/modulos/modulos.h"
#include "core/usecundaria.h"
#include "core/usecundaria_dados.h"
#include "finance/dados_parciais.h"
#include "finance/financeiro_regras.h"

#include <algorithm>

namespace vx::moviment {

const char *const VendedorNaoLocalizado = "Vendedor(a) não localizado";

namespace {

// The pointer is followed on every call and not kept, so FModule and its connection must exist
// before a selection is read.
db::Conexao &con()
{
    return *FModule->conexao();
}

std::vector<QVariantList> le(const Selecao &s)
{
    // The fragments are joined with a blank, which is why the pieces of a selection carry no space
    // at their ends.
    return con().linhas(s.sql.join(QLatin1Char(' ')), s.params);
}

// Each row of a selection as it is read (the rows are not kept).
template <class F>
void cada(const Selecao &s, F &&f)
{
    // Returning true keeps the read going; algumaLinha returns false from the same kind of
    // callback to stop it.
    con().percorre(s.sql.join(QLatin1Char(' ')), s.params, [&f](const QVariantList &l) {
        f(l);
        return true;
    });
}

// True when the selection has a row (reads no further).  Its order is left out: sorted,
// the engine would read and sort every row of the range before giving the first.
bool algumaLinha(const Selecao &s)
{
    // The selection is const, so a copy is trimmed. Just the last fragment is looked at, so an
    // "order by" has to stay a fragment of its own at the end, in lower case, to be dropped here.
    QStringList sql = s.sql;
    if (!sql.isEmpty() && sql.last().startsWith(QLatin1String("order by")))
        sql.removeLast();
    // The callback stops at the first row, and the test relies on percorre counting that row in
    // its result.
    return con().percorre(sql.join(QLatin1Char(' ')), s.params, [](const QVariantList &) { return false; }) > 0;
}

const QString Sim = QStringLiteral("Sim");

// Column positions of the selections.
enum { VCodPed, VCodigo, VData, VBruto, VLiq, VForma, VCodVend, VVend, VCliente };
// Receivables and payables share these positions. Column 8 is the salesperson in SelecaoRec and
// the supplier in SelecaoPag, hence RCodFornec = RCodVend; RParcial is 10, the eleventh and last
// column of both.
enum { RCodigo, RTipo, RDtCad, RDtPgto, RDtVenc, RVrLiq, RBaixa, RVrPgto, RCodVend, RVend, RParcial, RCodFornec = RCodVend };
// These follow the rows given by DadosParciais::linhas, not a select written in this file.
enum { PCCodDoc, PCData, PCValor, PCTipo, PCDtVenc, PCVrLiq, PCVrDoc, PCVrConta, PCBaixa, PCCodVend, PCVend };
// Positions in SelecaoRCh. SelecaoECh also has its value at position 5, but no salesperson
// columns.
enum { CHValor = 5, CHCodVend = 8, CHVend = 9 };

// The selections of receivables and payables say in their last column whether the
// document has a live partial payment (1) or none (0), read with the row.
bool contaRec(const QVariantList &l)
{
    // A row of 11 columns or more carries the partial-payment mark; a shorter one costs a lookup
    // by document code.
    if (l.size() > RParcial)
        return l.value(RParcial).toInt() == 0;
    return financeiro::SemParcialRec(l.value(RCodigo).toString());
}

bool contaPag(const QVariantList &l)
{
    if (l.size() > RParcial)
        return l.value(RParcial).toInt() == 0;
    // A payable is looked up by code and supplier together. A null supplier becomes 0 here, which
    // agrees with the coalesce in SelecaoPag.
    return financeiro::SemParcialPag(l.value(RCodigo).toString(), l.value(RCodFornec).toInt());
}

bool igual(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The partial payments of the range, through the partial-payment datasets.
std::vector<QVariantList> recPC(const Filtro &f, std::optional<int> codVend = std::nullopt)
{
    // The rows are returned by value, so they outlive this dataset object, which is destroyed on
    // return.
    DadosParciais d;
    d.abreRecPC(f.inicial, f.final_, codVend);
    return DadosParciais::linhas(d.IBDSRecPC);
}

std::vector<QVariantList> pagPC(const Filtro &f)
{
    DadosParciais d;
    d.abrePagPC(f.inicial, f.final_);
    return DadosParciais::linhas(d.IBDSPagPC);
}

} // namespace

// Both branches give the same nine columns in the order of the V enum, so the readers need not
// know where the sales came from. The date range includes both ends.
Selecao SelecaoVendas(const Filtro &f, std::optional<int> codVend)
{
    Selecao s;
    if (f.vendasSaoPedidos) {
        // An order has no confirmation code, so a typed null holds its place and keeps the later
        // columns at their positions.
        s.sql << QStringLiteral("select Codigo, cast(null as varchar(2)), DtPedido, VrBruto, VrLiq, FormaPgto,")
              << QStringLiteral("CodVend, Vend, Cliente from PAPed") << QStringLiteral("where Flag <> 3")
              << QStringLiteral("and DtPedido between ? and ?");
        s.params << f.inicial << f.final_;
        // Placeholders are bound by position: an optional clause and its value are added together,
        // after the two dates.
        if (f.codTipo) {
            s.sql << QStringLiteral("and CodTipo = ?");
            s.params << *f.codTipo;
        }
        if (codVend) {
            s.sql << QStringLiteral("and CodVend = ?");
            s.params << *codVend;
        }
        s.sql << QStringLiteral("order by Codigo");
        return s;
    }
    // One row per confirmation: an order confirmed twice within the range gives two rows. Date and
    // values come from the confirmation, salesperson and client from the order, and a Flag of 3 on
    // either one leaves the row out.
    s.sql << QStringLiteral("select a.CodPed, a.Codigo, a.DtConf, a.VrBruto, a.VrLiq, a.FormaPgto,")
          << QStringLiteral("b.CodVend, b.Vend, b.Cliente from PAPedC a")
          << QStringLiteral("join PAPed b on ( a.CodPed = b.Codigo )")
          << QStringLiteral("where a.Flag <> 3 and b.Flag <> 3") << QStringLiteral("and a.DtConf between ? and ?");
    s.params << f.inicial << f.final_;
    if (f.codTipo) {
        s.sql << QStringLiteral("and b.CodTipo = ?");
        s.params << *f.codTipo;
    }
    if (codVend) {
        s.sql << QStringLiteral("and b.CodVend = ?");
        s.params << *codVend;
    }
    s.sql << QStringLiteral("order by a.CodPed, a.Codigo");
    return s;
}

// Whether each receivable had payments on account: looked up only where its mark (TemPC)
// does not say it never had one.
Selecao SelecaoRec(const Filtro &f, std::optional<int> codVend)
{
    Selecao s;
    // A null TemPC does not equal 0, so such a receivable falls through to the exists test and is
    // not taken as having no partial payment.
    s.sql << QStringLiteral("select Codigo, Tipo, DtCad, DtPgto, DtVenc, VrLiq, Baixa, VrPgto, CodVend, Vend,")
          << QStringLiteral("iif(Rec.TemPC = 0, 0, iif(exists(select 1 from RecPC p where p.Flag <> 3 and p.CodDoc = Rec.Codigo), 1, 0))")
          << QStringLiteral("from Rec")
          << QStringLiteral("where Flag <> 3") << QStringLiteral("and DtPgto between ? and ?");
    s.params << f.inicial << f.final_;
    if (codVend) {
        s.sql << QStringLiteral("and CodVend = ?");
        s.params << *codVend;
    }
    s.sql << QStringLiteral("order by Codigo");
    return s;
}

Selecao SelecaoRCh(const Filtro &f, std::optional<int> codVend)
{
    Selecao s;
    // A null Devol is read as 'Não', because comparing null with 'Sim' would drop the cheque. The
    // two clearing dates are joined by "or" in one condition, so a cheque with both dates in the
    // range still gives one row.
    s.sql << QStringLiteral("select CodBanco, Conta, Cheque, DtCad, Data, Valor, DtComp1, DtComp2, CodVend, Vend from RCh")
          << QStringLiteral("where Flag <> 3")
          // Money in only once the cheque cleared, and never a returned one.
          << QStringLiteral("and Baixa = 'Sim' and coalesce(Devol, 'Não') <> 'Sim'")
          << QStringLiteral("and ( DtComp1 between ? and ? or DtComp2 between ? and ? )");
    // The range is bound twice, once for each clearing date, to fill the four placeholders.
    s.params << f.inicial << f.final_ << f.inicial << f.final_;
    if (codVend) {
        s.sql << QStringLiteral("and CodVend = ?");
        s.params << *codVend;
    }
    s.sql << QStringLiteral("order by CodBanco, Conta, Cheque");
    return s;
}

Selecao SelecaoPag(const Filtro &f)
{
    Selecao s;
    // The coalesce lets a payable without supplier match partial payments stored with supplier 0;
    // a plain comparison with null would find none.
    s.sql << QStringLiteral("select Codigo, Tipo, DtCad, DtPgto, DtVenc, VrLiq, Baixa, VrPgto, CodFornec, Fornec,")
          << QStringLiteral("iif(exists(select 1 from PagPC p where p.Flag <> 3 and p.CodDoc = Pag.Codigo")
          << QStringLiteral("and p.CodFornec = coalesce(Pag.CodFornec, 0)), 1, 0) from Pag")
          << QStringLiteral("where Flag <> 3") << QStringLiteral("and DtPgto between ? and ?")
          << QStringLiteral("order by Codigo, CodFornec");
    s.params << f.inicial << f.final_;
    return s;
}

Selecao SelecaoECh(const Filtro &f)
{
    Selecao s;
    // A cheque without clearing date fails the between, so it stays out without a further
    // condition.
    s.sql << QStringLiteral("select CodBanco, Conta, Cheque, DtCad, Data, Valor, DtComp from ECh")
          << QStringLiteral("where Flag <> 3") << QStringLiteral("and DtComp between ? and ?")
          << QStringLiteral("order by CodBanco, Conta, Cheque");
    s.params << f.inicial << f.final_;
    return s;
}

namespace {

// Turns the datasets' SQL with named parameters into a Selecao with positional ones, so that it
// can be read like the others.
Selecao dosParciais(const QStringList &sql, const Filtro &f)
{
    const db::SqlPosicional p = db::TraduzParametros(sql.join(QLatin1Char(' ')));
    Selecao s;
    s.sql << p.sql;
    // One value is added per name, in the order the names were translated. Whatever is not INICIAL
    // receives the final date, so the SQL may not name a third parameter without a change here.
    for (const QString &nome : p.nomes)
        s.params << (nome == QLatin1String("INICIAL") ? f.inicial : f.final_);
    return s;
}

} // namespace

Selecao SelecaoRecPC(const Filtro &f)
{
    return dosParciais(DadosParciais::SqlRecPC(false), f);
}

Selecao SelecaoPagPC(const Filtro &f)
{
    return dosParciais(DadosParciais::SqlPagPC(), f);
}

std::vector<QVariantList> Linhas(const Selecao &s)
{
    // Holds the whole result in memory; PercorreLinhas suits long ranges better.
    return le(s);
}

void PercorreLinhas(const Selecao &s, const std::function<void(const QVariantList &)> &comLinha)
{
    cada(s, comLinha);
}

void PercorreLidas(const Selecao &s, const std::function<void(const db::LinhaLida &)> &comLinha)
{
    // The callback gets the fetched row itself, so it should take out the values it needs during
    // the call.
    con().percorreLidas(s.sql.join(QLatin1Char(' ')), s.params, [&comLinha](const db::LinhaLida &l) {
        comLinha(l);
        return true;
    });
}

bool ContaRec(const QVariantList &l)
{
    return contaRec(l);
}

bool ContaPag(const QVariantList &l)
{
    return contaPag(l);
}

bool ContaRec(const db::LinhaLida &l)
{
    // The same rule as for the QVariantList rows, with the same fallback; the two versions have to
    // be changed together.
    if (l.contagem() > RParcial)
        return l.inteiro(RParcial) == 0;
    return financeiro::SemParcialRec(l.texto(RCodigo));
}

bool ContaPag(const db::LinhaLida &l)
{
    if (l.contagem() > RParcial)
        return l.inteiro(RParcial) == 0;
    return financeiro::SemParcialPag(l.texto(RCodigo), int(l.inteiro(RCodFornec)));
}

QString TipoVenda(const Filtro &f, const QVariantList &l)
{
    // In order mode the confirmation code is null and arrives as an empty text. Of the result, the
    // kind alone is used.
    return financeiro::TextoDocVinc(f.vendasSaoPedidos, l.value(VCodPed).toString(), l.value(VCodigo).toString(),
                                    l.value(VForma).toString(), l.value(VData).toDate())
        .tipo;
}

void IncMovClassif(std::vector<LinhaClassif> &linhas, const QString &classif, const QString &tipo, Fixo ent, Fixo saida)
{
    // Kind and form together are the key, and the first spelling met is the one kept. For example
    // "Pedido"/"Cheque" with 100 and then "pedido"/"CHEQUE" with 50 leave one line with ent 150
    // and quant 2.
    auto it = std::find_if(linhas.begin(), linhas.end(),
                           [&](const LinhaClassif &l) { return igual(l.classif, classif) && igual(l.tipo, tipo); });
    if (it == linhas.end()) {
        linhas.push_back({classif, tipo, Fixo(), Fixo(), 0});
        // push_back may move the elements, so the iterator is taken again from the end.
        it = linhas.end() - 1;
    }
    it->ent += ent;
    it->saida += saida;
    ++it->quant;
}

void IncMovVend(std::vector<LinhaVend> &linhas, int codVend, const QString &vend, const QString &classif,
                const QString &tipo, Fixo valor)
{
    // Code 0 stands for a movement without salesperson; such movements share one name whatever
    // text their rows carry.
    const QString nome = codVend == 0 ? QString::fromUtf8(VendedorNaoLocalizado) : vend;
    auto it = std::find_if(linhas.begin(), linhas.end(), [&](const LinhaVend &l) {
        // The name is not part of the key, so rows of one code with differently written names
        // still add up in one line.
        return l.codVend == codVend && igual(l.classif, classif) && igual(l.tipo, tipo);
    });
    if (it == linhas.end()) {
        linhas.push_back({codVend, nome, classif, tipo, Fixo(), 0});
        it = linhas.end() - 1;
    }
    it->vend = nome;
    it->valor += valor;
    ++it->quant;
}

// Inflow goes to ent and outflow to saida, with quant counting the movements of either side. The
// rows are added up as they are read, so memory grows with the distinct lines and not with the
// sales of the range.
std::vector<LinhaClassif> PorFormaPgto(const Filtro &f)
{
    std::vector<LinhaClassif> r;
    const QString pc = QStringLiteral("Vr. p/ Conta");
    cada(SelecaoVendas(f), [&](const QVariantList &l) {
        IncMovClassif(r, QStringLiteral("Pedido"), TipoVenda(f, l), FixoDe(l.value(VLiq)), Fixo());
    });
    cada(SelecaoRec(f), [&](const QVariantList &l) {
        // A receivable with partial payments is skipped because recPC brings those payments below;
        // adding both would count the same money twice.
        if (contaRec(l))
            IncMovClassif(r, QStringLiteral("Recebimento"), l.value(RTipo).toString(), FixoDe(l.value(RVrPgto)), Fixo());
    });
    for (const QVariantList &l : recPC(f))
        IncMovClassif(r, QStringLiteral("Recebimento"), pc, FixoDe(l.value(PCValor)), Fixo());
    cada(SelecaoRCh(f), [&](const QVariantList &l) {
        IncMovClassif(r, QStringLiteral("Cheque Recebido"), QStringLiteral("Cheque"), FixoDe(l.value(CHValor)), Fixo());
    });
    cada(SelecaoPag(f), [&](const QVariantList &l) {
        if (contaPag(l))
            IncMovClassif(r, QStringLiteral("Pagamento"), l.value(RTipo).toString(), Fixo(), FixoDe(l.value(RVrPgto)));
    });
    for (const QVariantList &l : pagPC(f))
        IncMovClassif(r, QStringLiteral("Pagamento"), pc, Fixo(), FixoDe(l.value(PCValor)));
    cada(SelecaoECh(f), [&](const QVariantList &l) {
        IncMovClassif(r, QStringLiteral("Cheque Pago"), QStringLiteral("Cheque"), Fixo(), FixoDe(l.value(5)));
    });
    // The comparison ignores case just as the merging does, so no two lines tie.
    std::stable_sort(r.begin(), r.end(), [](const LinhaClassif &a, const LinhaClassif &b) {
        const int c = a.classif.compare(b.classif, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a.tipo.compare(b.tipo, Qt::CaseInsensitive) < 0;
    });
    return r;
}

std::vector<LinhaVend> PorVendedor(const Filtro &f)
{
    std::vector<LinhaVend> r;
    // A null salesperson becomes 0, the code IncMovVend books under the name for a salesperson not
    // found.
    auto cod = [](const QVariant &v) { return v.isNull() ? 0 : v.toInt(); };
    cada(SelecaoVendas(f), [&](const QVariantList &l) {
        IncMovVend(r, cod(l.value(VCodVend)), l.value(VVend).toString(), QStringLiteral("Pedido"), TipoVenda(f, l),
                   FixoDe(l.value(VLiq)));
    });
    cada(SelecaoRec(f), [&](const QVariantList &l) {
        if (contaRec(l))
            IncMovVend(r, cod(l.value(RCodVend)), l.value(RVend).toString(), QStringLiteral("Recebimento"),
                       l.value(RTipo).toString(), FixoDe(l.value(RVrPgto)));
    });
    for (const QVariantList &l : recPC(f))
        IncMovVend(r, cod(l.value(PCCodVend)), l.value(PCVend).toString(), QStringLiteral("Recebimento"),
                   QStringLiteral("Vr. p/ Conta"), FixoDe(l.value(PCValor)));
    cada(SelecaoRCh(f), [&](const QVariantList &l) {
        IncMovVend(r, cod(l.value(CHCodVend)), l.value(CHVend).toString(), QStringLiteral("Cheque Recebido"),
                   QStringLiteral("Cheque"), FixoDe(l.value(CHValor)));
    });
    // Lines are ordered by name, not code; the stable sort keeps the reading order where name,
    // kind and form are equal.
    std::stable_sort(r.begin(), r.end(), [](const LinhaVend &a, const LinhaVend &b) {
        int c = a.vend.compare(b.vend, Qt::CaseInsensitive);
        if (c == 0)
            c = a.classif.compare(b.classif, Qt::CaseInsensitive);
        if (c == 0)
            c = a.tipo.compare(b.tipo, Qt::CaseInsensitive);
        return c < 0;
    });
    return r;
}

Totais Analitico(const Filtro &f, std::optional<int> codVend)
{
    Totais t;
    cada(SelecaoVendas(f, codVend), [&](const QVariantList &l) {
        ++t.qtVendas;
        // Gross is summed for display next to net; Totais::entradas uses the net figure.
        t.vendasBruto += FixoDe(l.value(VBruto));
        t.vendasLiq += FixoDe(l.value(VLiq));
    });
    cada(SelecaoRec(f, codVend), [&](const QVariantList &l) {
        if (contaRec(l)) {
            ++t.qtRec;
            t.recLiq += FixoDe(l.value(RVrLiq));
            t.recPgto += FixoDe(l.value(RVrPgto));
        }
    });
    for (const QVariantList &l : recPC(f, codVend)) {
        ++t.qtRecPC;
        t.recPC += FixoDe(l.value(PCValor));
    }
    cada(SelecaoRCh(f, codVend), [&](const QVariantList &l) {
        ++t.qtRCh;
        t.rch += FixoDe(l.value(CHValor));
    });
    // The outflow tables are not read for one salesperson. Their counters stay 0 and their sums as
    // initialised, so the totals then describe inflow alone.
    if (codVend)
        return t;
    cada(SelecaoPag(f), [&](const QVariantList &l) {
        if (contaPag(l)) {
            ++t.qtPag;
            t.pagLiq += FixoDe(l.value(RVrLiq));
            t.pagPgto += FixoDe(l.value(RVrPgto));
        }
    });
    for (const QVariantList &l : pagPC(f)) {
        ++t.qtPagPC;
        t.pagPC += FixoDe(l.value(PCValor));
    }
    cada(SelecaoECh(f), [&](const QVariantList &l) {
        ++t.qtECh;
        t.ech += FixoDe(l.value(5));
    });
    return t;
}

std::vector<Vendedor> Vendedores()
{
    std::vector<Vendedor> r;
    for (const QVariantList &l : con().linhas(QStringLiteral("select Codigo, Nome from Funcion where Flag <> 3 "
                                                             "and Cargo = 'Vendedor(a)' order by Nome")))
        r.push_back({l.value(0).toInt(), l.value(1).toString()});
    return r;
}

bool TemMovimento(const Filtro &f, bool agrupaVendedor, bool analitico)
{
    auto algum = [](const Selecao &s) { return algumaLinha(s); };
    // Looks through registered salespeople one by one, as the grouped detail does, so movement
    // belonging to nobody on that list does not count as something to report.
    if (agrupaVendedor && analitico) {
        for (const Vendedor &v : Vendedores())
            if (algum(SelecaoVendas(f, v.codigo)) || algum(SelecaoRec(f, v.codigo)) || !recPC(f, v.codigo).empty()
                || algum(SelecaoRCh(f, v.codigo)))
                return true;
        return false;
    }
    // The tests stop at the first hit, so the later queries run just when the earlier ones find
    // nothing.
    if (algum(SelecaoVendas(f)) || algum(SelecaoRec(f)) || !recPC(f).empty() || algum(SelecaoRCh(f)))
        return true;
    // The grouped reports show inflow, so payables and issued cheques cannot make them worth
    // printing.
    if (agrupaVendedor)
        return false;
    return algum(SelecaoPag(f)) || !pagPC(f).empty() || algum(SelecaoECh(f));
}

Modo ModoDe(bool analitico, bool agrupaVendedor)
{
    if (analitico)
        return agrupaVendedor ? Modo::AnaliticoVendedor : Modo::Analitico;
    return agrupaVendedor ? Modo::FormaPgtoVendedor : Modo::FormaPgto;
}

std::optional<Filtro> ConfereEntrada(const QString &dtInicial, const QString &dtFinal, Modo modo,
                                     std::optional<int> codTipo, bool vendasSaoPedidos, ResultadoRegra &resultado,
                                     Foco *foco)
{
    // Cleared first, so that a refusal left from an earlier call is not seen after a successful
    // one.
    resultado = ResultadoRegra();
    // Sets the message and the field to focus and gives nullopt, so a check can refuse in a single
    // return statement.
    auto recusa = [foco, &resultado](Foco f, const QString &msg, TipoMsg tipo = TipoMsg::Erro) {
        resultado = ResultadoRegra::recusa(msg, tipo);
        if (foco)
            *foco = f;
        return std::nullopt;
    };
    if (modo == Modo::AnaliticoVendedor && Vendedores().empty())
        return recusa(Foco::TipoVenda, QStringLiteral("Não existe funcionário(a) cadastrado(a) como \"Vendedor(a)\""));
    // The mask is removed before the test, because a field holding nothing but its mask is not an
    // empty text.
    if (RemoveMascara(dtInicial).isEmpty())
        return recusa(Foco::DtInicial, QStringLiteral("Tem que ser informado a data de lançamento inicial"));
    if (RemoveMascara(dtFinal).isEmpty())
        return recusa(Foco::DtFinal, QStringLiteral("Tem que ser informado a data de lançamento final"));
    Filtro f;
    // FormataData has to deliver dd/MM/yyyy; any other text makes fromString give an invalid date,
    // which is refused below.
    f.inicial = QDate::fromString(FormataData(dtInicial, 1, 0), QStringLiteral("dd/MM/yyyy"));
    f.final_ = QDate::fromString(FormataData(dtFinal, 1, 0), QStringLiteral("dd/MM/yyyy"));
    // An invalid date: the date check's message ("Data inválida." where the text is no date).
    if (!f.inicial.isValid())
        return recusa(Foco::DtInicial, DataNaRegra(LeData(dtInicial)).mensagem);
    if (!f.final_.isValid())
        return recusa(Foco::DtFinal, DataNaRegra(LeData(dtFinal)).mensagem);
    f.codTipo = codTipo;
    f.vendasSaoPedidos = vendasSaoPedidos;
    // Splits the mode back into the two choices ModoDe combined: first the grouping, then the
    // detail.
    if (!TemMovimento(f, modo == Modo::AnaliticoVendedor || modo == Modo::FormaPgtoVendedor,
                      modo == Modo::Analitico || modo == Modo::AnaliticoVendedor))
        return recusa(Foco::DtInicial, QStringLiteral("Não foi encontrado registro com os dados solicitado.  Tente novamente."),
                      TipoMsg::Informacao);
    if (foco)
        *foco = Foco::Nenhum;
    return f;
}

} // namespace vx::moviment
