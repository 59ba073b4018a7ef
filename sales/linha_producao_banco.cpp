// The production line's data source over the live tables.

#include "core/chaves_hash.h"
#include "sales/linha_producao_regras.h"

#include "core/db/conexao.h"
#include "core/db/transacao.h"
#include "core/modulos/calculos.h"
#include "core/modulos/tfmodule.h"
#include "core/modulos/tfmodulesif.h"
#include "sales/pedido_regras.h"

#include <algorithm>

namespace vx::vendas {

namespace {

db::Conexao &lpConexao()
{
    return *FModule->conexao();
}

// Texts compare in the database with trailing blanks ignored.
QString semBrancosFinais(const QString &t)
{
    int n = int(t.size());
    while (n > 0 && t[n - 1] == QLatin1Char(' '))
        --n;
    return t.left(n);
}

QString chaveItemLP(const QString &codProd, const QString &codCor, const QString &codTipo, const QString &grade)
{
    return codProd + QChar(0x1f) + codCor + QChar(0x1f) + codTipo + QChar(0x1f) + grade;
}

} // namespace

void FonteLPBanco::iniciaExecucao()
{
    series_.clear();
    estoques_.clear();
    estoquesLidos_ = 0;
    estoqueInteiro_ = false;
    composicoes_.clear();
    composicoesLidas_ = 0;
    composicoesInteiras_ = false;
    temCliente_ = false;
    pedidosConf_.clear();
    confirmados_.clear();
}

bool FonteLPBanco::serie1(const QString &grade)
{
    auto it = series_.constFind(grade);
    if (it == series_.constEnd())
        it = series_.insert(grade, GradeInf(grade));
    return it.value();
}

std::optional<EstoquePALP> FonteLPBanco::estoquePA(const QString &codProd, const QString &codCor,
                                                   const QString &codTipo)
{
    const ChaveEstoque chave{codProd.trimmed(), codCor.trimmed(), codTipo.trimmed()};
    auto it = estoques_.constFind(chave);
    if (it != estoques_.constEnd())
        return it.value();
    if (estoqueInteiro_)
        return std::nullopt;   // the whole table is here: there is no such row
    if (++estoquesLidos_ > EstoquesUmAUm) {
        leEstoquesPA();
        it = estoques_.constFind(chave);
        return it == estoques_.constEnd() ? std::nullopt : it.value();
    }
    return estoques_.insert(chave, leEstoquePA(codProd, codCor, codTipo)).value();
}

namespace {

EstoquePALP estoquePADe(const QVariantList &r, int de)
{
    EstoquePALP e;
    e.unid = r.at(de).toString().trimmed();
    e.estMin = FixoDe(r.at(de + 1));
    for (int n = 0; n < SlotsCor; ++n)
        e.qt[n] = FixoDe(r.at(de + 2 + n));
    return e;
}

} // namespace

void FonteLPBanco::leEstoquesPA()
{
    // One row per product, colour and type (the table's key); a row found one by one is
    // the same row.
    estoques_.clear();
    lpConexao().percorre(QStringLiteral("select CodProd, CodCor, CodTipo, Unid, EstMin, ") + calculos::ColunasQtSql()
                             + QStringLiteral(" from PAEstoque where Flag <> 3"),
                         {}, [this](const QVariantList &r) {
                             if (r.at(0).isNull() || r.at(1).isNull() || r.at(2).isNull())
                                 return true;   // never equal to a code
                             estoques_.insert(ChaveEstoque{semBrancosFinais(r.at(0).toString()), semBrancosFinais(r.at(1).toString()),
                                                           semBrancosFinais(r.at(2).toString())},
                                              estoquePADe(r, 3));
                             return true;
                         });
    estoqueInteiro_ = true;
}

std::optional<EstoquePALP> FonteLPBanco::leEstoquePA(const QString &codProd, const QString &codCor,
                                                     const QString &codTipo)
{
    const auto r = lpConexao().linhas(QStringLiteral("select Unid, EstMin, ") + calculos::ColunasQtSql()
                                          + QStringLiteral(" from PAEstoque where Flag <> 3 and CodProd = ? "
                                                           "and CodCor = ? and CodTipo = ?"),
                                      {codProd.trimmed(), codCor.trimmed(), codTipo.trimmed()});
    if (r.empty())
        return std::nullopt;
    return estoquePADe(r.front(), 0);
}

ResultadoRegraCom<Exato> FonteLPBanco::fatorKg(const QString &codCliente, const QString &codProd, const QString &codTipo,
                                              const QString &unidPedido, const QString &unidEstoque)
{
    return FModuleSif->CalculaFatorKg(codCliente, codProd, codTipo, unidPedido.trimmed(), unidEstoque.trimmed());
}

QString FonteLPBanco::clientePedido(const QString &codPed)
{
    // The items come order by order: the order read last is kept.
    const QString cod = codPed.trimmed();
    if (temCliente_ && cod == pedidoCliente_)
        return cliente_;
    const auto r = lpConexao().linhas(QStringLiteral("select CodCliente from PAPed where Flag <> 3 and Codigo = ?"), {cod});
    pedidoCliente_ = cod;
    cliente_ = r.empty() || r.front().at(0).isNull() ? QString() : r.front().at(0).toString();
    temCliente_ = true;
    return cliente_;
}

namespace {

// Orders whose confirmed items are read together.
constexpr int BlocoLP = 50;

} // namespace

void FonteLPBanco::leConfirmados(const QStringList &pedidos, const QString &condicao)
{
    // An item takes the rows whose product, colour, type and grid equal its own as the
    // database compares them (trailing blanks ignored, a null never equal).  The same
    // text for every block (the last order repeated to fill it), so it is prepared once.
    QStringList marcas;
    QVariantList params;
    for (int i = 0; i < BlocoLP; ++i) {
        marcas << QStringLiteral("?");
        params << pedidos.value(std::min(i, int(pedidos.size()) - 1));
    }
    // The condition is text of the program's own dialogs, never typed by the user.
    QString sql = QStringLiteral("select a.CodPed, a.CodProd, a.CodCor, a.CodTipo, a.Grade, ") + calculos::ColunasQtSql(QStringLiteral("a."))
        + QStringLiteral(" from PAPedItemC a where a.Flag <> 3 and a.CodPed in (") + marcas.join(QStringLiteral(", "))
        + QLatin1Char(')');
    if (!condicao.trimmed().isEmpty())
        sql += QStringLiteral(" and ") + condicao;
    confirmados_.clear();
    pedidosConf_.clear();
    lpConexao().percorre(sql, params, [this](const QVariantList &r) {
        for (int k = 0; k < 5; ++k)
            if (r.at(k).isNull())
                return true;
        QtSlots &c = confirmados_[semBrancosFinais(r.at(0).toString()) + QChar(0x1f)
                                  + chaveItemLP(semBrancosFinais(r.at(1).toString()), semBrancosFinais(r.at(2).toString()),
                                                semBrancosFinais(r.at(3).toString()), semBrancosFinais(r.at(4).toString()))];
        for (int n = 0; n < SlotsCor; ++n)
            c[n] += FixoDe(r.at(5 + n));
        return true;
    });
    for (const QString &p : pedidos)
        pedidosConf_.insert(p);
    condicaoConf_ = condicao;
}

QtSlots FonteLPBanco::confirmado(const ItemLP &item, const QString &condicao)
{
    // The confirmed items of an order not read with its block are read with its first item.
    const QString cod = semBrancosFinais(item.codPed.trimmed());
    if (!pedidosConf_.contains(cod) || condicao != condicaoConf_)
        leConfirmados({cod}, condicao);
    return confirmados_.value(cod + QChar(0x1f)
                                  + chaveItemLP(item.codProd.trimmed(), item.codCor.trimmed(), item.codTipo.trimmed(),
                                                item.grade.trimmed()),
                              QtSlots{});
}

ItensLP FonteLPBanco::emBlocos(ItensLP itens, const QString &condicao)
{
    return [this, itens = std::move(itens), condicao](const std::function<void(const ItemLP &)> &comItem) {
        std::vector<ItemLP> bloco;
        QStringList pedidos;
        auto entrega = [&] {
            if (!pedidos.isEmpty())
                leConfirmados(pedidos, condicao);
            for (const ItemLP &i : bloco)
                comItem(i);
            bloco.clear();
            pedidos.clear();
        };
        const bool semCondicao = condicao.trimmed().isEmpty();
        itens([&](const ItemLP &i) {
            if (i.confirmado && semCondicao) {
                // Read with its confirmations: nothing to read for it.
                entrega();
                comItem(i);
                return;
            }
            // A block ends between orders (a PCP order has no confirmations to read).
            if (!i.pcp) {
                const QString cod = semBrancosFinais(i.codPed.trimmed());
                if (pedidos.isEmpty() || pedidos.last() != cod) {
                    if (pedidos.size() == BlocoLP)
                        entrega();
                    pedidos << cod;
                }
            } else if (bloco.size() >= size_t(BlocoLP) * 10) {
                entrega();
            }
            bloco.push_back(i);
        });
        entrega();
    };
}

std::optional<CorCompostaLP> FonteLPBanco::corComposta(const QString &codCor, const QString &grade)
{
    const auto cab = lpConexao().linhas(QStringLiteral("select Quant from CorGrade where Flag <> 3 "
                                                       "and Codigo = cast(? as varchar(3)) and Grade = cast(? as varchar(6))"),
                                        {codCor.trimmed(), grade.trimmed()});
    if (cab.empty())
        return std::nullopt;
    auto comps = LeCorComposta(codCor, grade);
    if (!comps)
        return std::nullopt;
    return CorCompostaLP{FixoDe(cab.front().at(0)), std::move(*comps)};
}

void FonteLPBanco::leComposicoes()
{
    // In code order: the first head of a product, colour and type is the one the select
    // of that product alone gives first.
    composicoes_.clear();
    lpConexao().percorre(QStringLiteral("select CodProd, CodCor, CodTipo, Codigo, Quant from PACompos where Flag <> 3 "
                                        "order by Codigo"),
                         {}, [this](const QVariantList &r) {
                             if (r.at(0).isNull() || r.at(1).isNull() || r.at(2).isNull())
                                 return true;   // never equal to a code
                             const ChaveEstoque chave{semBrancosFinais(r.at(0).toString()), semBrancosFinais(r.at(1).toString()),
                                                      semBrancosFinais(r.at(2).toString())};
                             if (!composicoes_.contains(chave))
                                 composicoes_.insert(chave, CabComposicao{r.at(3), FixoDe(r.at(4))});
                             return true;
                         });
    composicoesInteiras_ = true;
}

std::optional<ComposicaoLP> FonteLPBanco::composicao(const QString &codProd, const QString &codCor,
                                                     const QString &codTipo)
{
    db::Conexao &c = lpConexao();
    if (!composicoesInteiras_ && ++composicoesLidas_ > ComposicoesUmAUm)
        leComposicoes();
    CabComposicao cab;
    if (composicoesInteiras_) {
        const auto it = composicoes_.constFind(ChaveEstoque{codProd.trimmed(), codCor.trimmed(), codTipo.trimmed()});
        if (it == composicoes_.constEnd())
            return std::nullopt;
        cab = it.value();
    } else {
        const auto r = c.linhas(QStringLiteral("select Codigo, Quant from PACompos where Flag <> 3 and CodProd = ? "
                                               "and CodCor = ? and CodTipo = ? order by Codigo"),
                                {codProd.trimmed(), codCor.trimmed(), codTipo.trimmed()});
        if (r.empty())
            return std::nullopt;
        cab = CabComposicao{r.front().at(0), FixoDe(r.front().at(1))};
    }
    ComposicaoLP comp;
    comp.codigo = cab.codigo.toString();
    comp.quant = cab.quant;
    const auto itens = c.linhas(QStringLiteral("select a.CodProd, a.Prod, a.CodCor, b.Tipo, a.CodTipo, c.Tipo, a.Quant "
                                               "from PAComposItem a "
                                               "left outer join MPCor b on (b.Codigo = a.CodCor and b.Flag <> 3) "
                                               "left outer join MPTipo c on (c.Codigo = a.CodTipo and c.Flag <> 3) "
                                               "where a.Flag <> 3 and a.CodPACompos = ? order by a.Prod, b.Tipo, c.Tipo"),
                                {cab.codigo});
    for (const QVariantList &r : itens)
        comp.itens.push_back(ItemComposicaoLP{r.at(0).toString(), r.at(1).toString(), r.at(2).toString(),
                                              r.at(3).toString(), r.at(4).toString(), r.at(5).toString(),
                                              FixoDe(r.at(6))});
    return comp;
}

std::optional<EstoqueMPLP> FonteLPBanco::estoqueMP(const QString &codProd, const QString &codCor,
                                                   const QString &codTipo)
{
    bool okCor = false, okTipo = false;
    const int cor = codCor.trimmed().toInt(&okCor);
    const int tipo = codTipo.trimmed().toInt(&okTipo);
    if (!okCor || !okTipo)
        return std::nullopt;   // raw-material colours and types are whole numbers
    const auto r = lpConexao().linhas(
        QStringLiteral("select a.CodProd, a.Prod, a.CodCor, b.Tipo, a.CodTipo, c.Tipo, a.Unid, a.Grade, a.LPIndiv, a.LPPA, ")
            + calculos::ColunasQtSql(QStringLiteral("a."))
            + QStringLiteral(" from MPEstoque a "
                             "left outer join MPCor b on (b.Codigo = a.CodCor and b.Flag <> 3) "
                             "left outer join MPTipo c on (c.Codigo = a.CodTipo and c.Flag <> 3) "
                             "where a.Flag <> 3 and a.CodProd = ? and a.CodCor = ? and a.CodTipo = ?"),
        {codProd.trimmed(), cor, tipo});
    if (r.empty())
        return std::nullopt;
    const QVariantList &x = r.front();
    EstoqueMPLP e;
    e.codProd = x.at(0).toString().trimmed();
    e.prod = x.at(1).toString();
    e.codCor = x.at(2).toString().trimmed();
    e.cor = x.at(3).toString();
    e.codTipo = x.at(4).toString().trimmed();
    e.tipo = x.at(5).toString();
    e.unid = x.at(6).toString().trimmed();
    e.grade = x.at(7).toString().trimmed() == QLatin1String("Sim");
    e.lpIndiv = x.at(8).toString().trimmed() == QLatin1String("Sim");
    e.lpPA = x.at(9).toString().trimmed() == QLatin1String("Sim");
    for (int n = 0; n < SlotsCor; ++n)
        e.qt[n] = FixoDe(x.at(10 + n));
    return e;
}

std::optional<FornecedorLP> FonteLPBanco::fornecParceiro(const QString &codProd, const QString &codCor,
                                                         const QString &codTipo)
{
    db::Conexao &c = lpConexao();
    // The latest entry decides; between entries of one day the highest code is the latest.
    const auto ent = c.linhas(QStringLiteral("select first 1 CodFornec from MPEnt where Flag <> 3 and CodProd = ? "
                                             "and CodCor = ? and CodTipo = ? order by DtLanc desc, Codigo desc"),
                              {codProd.trimmed(), codCor.trimmed().toInt(), codTipo.trimmed().toInt()});
    if (ent.empty() || ent.front().at(0).isNull())
        return std::nullopt;
    const auto f = c.linhas(QStringLiteral("select Codigo, Nome, Partner from Fornec where Flag <> 3 and Codigo = ?"),
                            {ent.front().at(0)});
    if (f.empty() || f.front().at(2).toString().trimmed() != QLatin1String("Sim"))
        return std::nullopt;
    return FornecedorLP{f.front().at(0).toString(), f.front().at(1).toString()};
}

} // namespace vx::vendas

namespace vx::vendas {

namespace {

// Order numbers are at most seven digits; padded to ten they compare as numbers.
QString lpNumeroAlinhado(const QString &n)
{
    return n.trimmed().rightJustified(10, QLatin1Char('0'));
}

} // namespace

QString CondicaoNumeroPedido(const QString &coluna, const QString &inicial, const QString &final_,
                             QVariantList &params)
{
    const QString a = inicial.trimmed(), b = final_.trimmed();
    const QString campo = QStringLiteral("lpad(trim(") + coluna + QStringLiteral("), 10, '0')");
    if (!a.isEmpty() && !b.isEmpty()) {
        params << lpNumeroAlinhado(a) << lpNumeroAlinhado(b);
        return QStringLiteral(" and ") + campo + QStringLiteral(" between ? and ?");
    }
    if (!a.isEmpty()) {
        params << lpNumeroAlinhado(a);
        return QStringLiteral(" and ") + campo + QStringLiteral(" >= ?");
    }
    if (!b.isEmpty()) {
        params << lpNumeroAlinhado(b);
        return QStringLiteral(" and ") + campo + QStringLiteral(" <= ?");
    }
    return QString();
}

namespace {

QString lpTabelaItens(OrigemLP origem)
{
    return origem == OrigemLP::Lote ? QStringLiteral("PAPedItemL")
           : origem == OrigemLP::PedidosPCP ? QStringLiteral("PAPedItemPCP")
                                            : QStringLiteral("PAPedItem");
}

// The orders chosen: a lot, or the sales or PCP orders of an order-number and order-date
// range (empty bounds are open), of the grid kind asked.
struct EscolhaLP
{
    OrigemLP origem;
    QString lote, pedInicial, pedFinal;
    QDate dtInicial, dtFinal;
    bool comGrade;
};

// A statement (or a part of one) and its parameters.
struct ConsultaLP
{
    QString sql;
    QVariantList params;
};

// The chosen orders' conditions on "a" (the orders' table), with their values.
ConsultaLP condicaoPedidosLP(const EscolhaLP &e)
{
    ConsultaLP c;
    c.sql = QStringLiteral("a.Flag <> 3 and ") + (e.comGrade ? QStringLiteral("a.Grade = 'Sim'") : QStringLiteral("a.Grade <> 'Sim'"));
    if (e.origem == OrigemLP::Lote) {
        c.sql += QStringLiteral(" and a.Lote = ?");
        c.params << e.lote.trimmed().toInt();
    } else {
        c.sql += CondicaoNumeroPedido(QStringLiteral("a.Codigo"), e.pedInicial, e.pedFinal, c.params);
        if (e.dtInicial.isValid()) {
            c.sql += QStringLiteral(" and a.DtPedido >= ?");
            c.params << e.dtInicial;
        }
        if (e.dtFinal.isValid()) {
            c.sql += QStringLiteral(" and a.DtPedido <= ?");
            c.params << e.dtFinal;
        }
    }
    return c;
}

// The names of the colours, types and grid colours, read once: an item takes them by its
// codes as the database compares codes (trailing blanks ignored, a null never equal), one
// row for every live row of each code in turn, as the joins of its select gave them.
struct NomesLP
{
    using Nomes = std::vector<QVariant>;   // Tipo of each live row of a code, as read
    QHash<ChaveTexto, Nomes> cor, tipo, corGrade;

    static QString chave(const QVariant &a, const QVariant &b = QVariant())
    {
        return b.isValid() ? semBrancosFinais(a.toString()) + QChar(0x1f) + semBrancosFinais(b.toString())
                           : semBrancosFinais(a.toString());
    }
    static void le(QHash<ChaveTexto, Nomes> &h, const QString &sql, bool doisCodigos)
    {
        lpConexao().percorre(sql, {}, [&](const QVariantList &r) {
            const int n = doisCodigos ? 2 : 1;
            for (int k = 0; k < n; ++k)
                if (r.at(k).isNull())
                    return true;
            h[doisCodigos ? chave(r.at(0), r.at(1)) : chave(r.at(0))].push_back(r.at(n));
            return true;
        });
    }
    NomesLP()
    {
        le(cor, QStringLiteral("select Codigo, Tipo from Cor where Flag <> 3"), false);
        le(tipo, QStringLiteral("select Codigo, Tipo from TipCalc where Flag <> 3"), false);
        le(corGrade, QStringLiteral("select Codigo, Grade, Tipo from CorGrade where Flag <> 3"), true);
    }
    static const Nomes *de(const QHash<ChaveTexto, Nomes> &h, const QVariant &a, const QVariant &b = QVariant(), bool doisCodigos = false)
    {
        if (a.isNull() || (doisCodigos && b.isNull()))
            return nullptr;
        auto it = h.constFind(doisCodigos ? chave(a, b) : chave(a));
        return it == h.constEnd() ? nullptr : &it.value();
    }
};

// An item's colour, type and grid exactly as read (which of them are null, as bits), with
// their hash, compared first.
struct CodigosNomesLP
{
    CodigosNomesLP(const QString &c, const QString &t, const QString &g, int n)
        : cor(c), tipo(t), grade(g), nulos(n), hash(HashTexto(g, HashTexto(t, HashTexto(c, size_t(n)))))
    {
    }
    QString cor, tipo, grade;
    int nulos = 0;
    size_t hash;
    bool operator==(const CodigosNomesLP &o) const
    {
        return hash == o.hash && nulos == o.nulos && cor == o.cor && tipo == o.tipo && grade == o.grade;
    }
    friend size_t qHash(const CodigosNomesLP &c, size_t seed = 0) { return ::qHash(quint64(c.hash), seed); }
};

// The live names of those codes (none: null).
struct NomesDoItemLP
{
    const NomesLP::Nomes *cores, *tipos, *grades;
};

// The statement of the items of the chosen orders.
ConsultaLP sqlItensLP(const EscolhaLP &e, bool comPedidos)
{
    const OrigemLP origem = e.origem;
    const bool pcp = origem == OrigemLP::PedidosPCP;
    // Only the chosen orders are sorted (by code, narrow), and they lead: each order's
    // items come through its index and are put in item order here.  A sales order's
    // confirmed items come in the same statement, right after its items (the second part
    // of the union, marked 1, through the confirmations' order index), so that each
    // order's confirmations are read once, as the order is read.
    const QString colunas = QStringLiteral("Codigo, %1.CodPed, %1.CodProd, %2, %1.Grade, %1.CodCor, %1.CodTipo, %3, ")
        + calculos::ColunasQtSql(QStringLiteral("%1."));
    const QString itens = QStringLiteral("select 0 as K, i.") + colunas.arg(QStringLiteral("i"), QStringLiteral("i.Prod"), QStringLiteral("i.Unid"))
        + QStringLiteral(" from ") + lpTabelaItens(origem) + QStringLiteral(" i where i.Flag <> 3");
    const QString juntados = pcp ? itens
                                 : itens + QStringLiteral(" union all select 1, c.")
                                       + colunas.arg(QStringLiteral("c"), QStringLiteral("null"), QStringLiteral("null"))
                                       + QStringLiteral(" from PAPedItemC c where c.Flag <> 3");
    const ConsultaLP pedidos = condicaoPedidosLP(e);
    return {QStringLiteral("select a.Codigo, u.K, u.Codigo, u.CodPed, u.CodProd, u.Prod, u.Grade, u.CodCor, u.CodTipo, u.Unid, ")
        + calculos::ColunasQtSql(QStringLiteral("u.")) + QStringLiteral(", a.CodCliente")
        + (comPedidos ? QStringLiteral(", a.N") : QString()) + QStringLiteral(" from (select a.Codigo, ")
        + (pcp ? QStringLiteral("null") : QStringLiteral("a.CodCliente")) + QStringLiteral(" as CodCliente")
        // The chosen orders counted as they are read (the count read apart read them twice).
        + (comPedidos ? QStringLiteral(", count(*) over () as N") : QString()) + QStringLiteral(" from ")
        + (pcp ? QStringLiteral("PAPedPCP") : QStringLiteral("PAPed")) + QStringLiteral(" a where ")
        + pedidos.sql + QStringLiteral(" order by a.Codigo || '') a left outer join (") + juntados
        + QStringLiteral(") u on (u.CodPed = a.Codigo)"),
            pedidos.params};
}

// The rows of the items statement taken one at a time: each order's items gathered, then
// handed on in item order with the quantities its confirmations took of them.
class LeitorItensLP
{
public:
    LeitorItensLP(bool pcp, const std::function<void(const ItemLP &)> &comItem) : pcp_(pcp), comItem_(comItem) {}

    // One row; true to go on.
    bool linha(const db::LinhaLida &x)
    {
        if (x.nulo(1))
            return true;   // an order without items or confirmations
        const QString p = semBrancosFinais(x.texto(0));
        if (primeiro_ || p != pedido_) {
            if (!primeiro_ && p < pedido_)   // never a report out of order
                throw db::ErroBanco(QStringLiteral("Linha de produção: pedidos fora de ordem (%1 depois de %2).").arg(p, pedido_));
            entrega();
            pedido_ = p;
            primeiro_ = false;
        }
        if (x.inteiro(1) == 1)
            somaConfirmado(x);
        else
            acrescentaItem(x);
        return true;
    }

    // The order being read handed on: its items in item order, each with its confirmed
    // quantities.
    void entrega()
    {
        // Usually read in item order already.
        const auto porItem = [](const auto &x, const auto &y) { return x.first < y.first; };
        if (!std::is_sorted(doPedido_.begin(), doPedido_.end(), porItem))
            std::stable_sort(doPedido_.begin(), doPedido_.end(), porItem);
        for (auto &x : doPedido_) {
            if (!pcp_)
                x.second.confirmado = confirmados_.isEmpty()
                                          ? QtSlots{}
                                          : confirmados_.value(chaveItemLP(x.second.codProd, x.second.codCor,
                                                                           x.second.codTipo, x.second.grade),
                                                               QtSlots{});
            comItem_(x.second);
        }
        doPedido_.clear();
        confirmados_.clear();
    }

    // The items handed on or gathered so far.
    int itens() const { return n_; }

    static constexpr int Qt0 = 10;   // the first quantity's column

private:
    // A confirmed item's quantities, added to its product, colour, type and grid's.
    void somaConfirmado(const db::LinhaLida &x)
    {
        for (int k = 3; k < 9; ++k)
            if (k != 5 && x.nulo(k))
                return;
        QtSlots &c = confirmados_[chaveItemLP(semBrancosFinais(x.texto(4)), semBrancosFinais(x.texto(7)),
                                              semBrancosFinais(x.texto(8)), semBrancosFinais(x.texto(6)))];
        for (int k = 0; k < SlotsCor; ++k)
            c[k] += x.fixo(Qt0 + k);
    }

    // An order's item: one for every combination of the live names of its codes (none:
    // one, unnamed), the names found once for each colour, type and grid as read.
    void acrescentaItem(const db::LinhaLida &x)
    {
        const QString grade = x.texto(6), cor = x.texto(7), tipo = x.texto(8);
        ItemLP i;
        i.codPed = x.texto(3).trimmed();
        i.codProd = x.texto(4).trimmed();
        i.prod = x.texto(5);
        i.grade = grade.trimmed();
        i.codCor = cor.trimmed();
        i.codTipo = tipo.trimmed();
        i.unid = x.texto(9).trimmed();
        for (int k = 0; k < SlotsCor; ++k)
            i.qt[k] = x.fixo(Qt0 + k);
        i.pcp = pcp_;
        if (!pcp_)
            i.codCliente = x.nulo(Qt0 + SlotsCor) ? QString() : x.texto(Qt0 + SlotsCor);
        const std::pair<bool, qint64> ordem{!x.nulo(2), x.inteiro(2)};
        const CodigosNomesLP codigos(cor, tipo, grade, (x.nulo(7) ? 1 : 0) | (x.nulo(8) ? 2 : 0) | (x.nulo(6) ? 4 : 0));
        auto achados = nomesPorCodigos_.constFind(codigos);
        if (achados == nomesPorCodigos_.constEnd()) {
            const QVariant vCor = x.valor(7), vTipo = x.valor(8), vGrade = x.valor(6);
            achados = nomesPorCodigos_.insert(codigos, NomesDoItemLP{NomesLP::de(nomes_.cor, vCor), NomesLP::de(nomes_.tipo, vTipo),
                                                                     NomesLP::de(nomes_.corGrade, vCor, vGrade, true)});
        }
        const NomesLP::Nomes *cores = achados->cores, *tipos = achados->tipos, *grades = achados->grades;
        const NomesLP::Nomes &bs = cores ? *cores : semNome_, &cs = tipos ? *tipos : semNome_, &ds = grades ? *grades : semNome_;
        if (bs.size() == 1 && cs.size() == 1 && ds.size() == 1) {   // the usual case: one name each
            i.cor = (bs.front().isNull() ? ds.front() : bs.front()).toString();
            i.tipo = cs.front().toString();
            doPedido_.emplace_back(ordem, std::move(i));
            ++n_;
            return;
        }
        for (const QVariant &b : bs)
            for (const QVariant &c : cs)
                for (const QVariant &d : ds) {
                    i.cor = (b.isNull() ? d : b).toString();
                    i.tipo = c.toString();
                    doPedido_.emplace_back(ordem, i);
                    ++n_;
                }
    }

    const bool pcp_;
    const std::function<void(const ItemLP &)> &comItem_;
    const NomesLP nomes_;
    // The items of the order being read, with their item codes (a null code first), and
    // its confirmed quantities by product, colour, type and grid as the database compares
    // them (trailing blanks ignored, a null never equal).
    std::vector<std::pair<std::pair<bool, qint64>, ItemLP>> doPedido_;
    QHash<ChaveTexto, QtSlots> confirmados_;
    QString pedido_;
    bool primeiro_ = true;
    int n_ = 0;
    const NomesLP::Nomes semNome_{QVariant()};
    QHash<CodigosNomesLP, NomesDoItemLP> nomesPorCodigos_;
};

} // namespace

int PercorreItensLP(OrigemLP origem, const QString &lote, const QString &pedInicial, const QString &pedFinal,
                    const QDate &dtInicial, const QDate &dtFinal, bool comGrade,
                    const std::function<void(const ItemLP &)> &comItem, const std::function<void(int)> &comPedidos)
{
    const ConsultaLP c =
        sqlItensLP(EscolhaLP{origem, lote, pedInicial, pedFinal, dtInicial, dtFinal, comGrade}, bool(comPedidos));
    LeitorItensLP leitor(origem == OrigemLP::PedidosPCP, comItem);
    bool contados = false;
    // Each value read in place from the fetched row (no list of values per row): the same
    // values the list gave (a text as its value's text, a null text as a null string).
    lpConexao().percorreLidas(c.sql, c.params, [&](const db::LinhaLida &x) {
        if (comPedidos && !contados) {
            contados = true;
            comPedidos(int(x.inteiro(LeitorItensLP::Qt0 + SlotsCor + 1)));
        }
        return leitor.linha(x);
    });
    leitor.entrega();
    return leitor.itens();
}

int ContaItensLP(OrigemLP origem, const QString &lote, const QString &pedInicial, const QString &pedFinal,
                 const QDate &dtInicial, const QDate &dtFinal, bool comGrade)
{
    // The items and their orders only (the names joined to them do not change the count).
    const ConsultaLP pedidos = condicaoPedidosLP(EscolhaLP{origem, lote, pedInicial, pedFinal, dtInicial, dtFinal, comGrade});
    const QString sql = QStringLiteral("select count(*) from ") + lpTabelaItens(origem) + QStringLiteral(" i join ")
        + (origem == OrigemLP::PedidosPCP ? QStringLiteral("PAPedPCP") : QStringLiteral("PAPed"))
        + QStringLiteral(" a on (a.Codigo = i.CodPed) where i.Flag <> 3 and ") + pedidos.sql;
    return lpConexao().valor(sql, pedidos.params).toInt();
}

bool HaItensLP(OrigemLP origem, const QString &lote, const QString &pedInicial, const QString &pedFinal,
               const QDate &dtInicial, const QDate &dtFinal, bool comGrade)
{
    const ConsultaLP pedidos = condicaoPedidosLP(EscolhaLP{origem, lote, pedInicial, pedFinal, dtInicial, dtFinal, comGrade});
    const QString sql = QStringLiteral("select first 1 1 from ")
        + (origem == OrigemLP::PedidosPCP ? QStringLiteral("PAPedPCP") : QStringLiteral("PAPed")) + QStringLiteral(" a join ")
        + lpTabelaItens(origem) + QStringLiteral(" i on (i.CodPed = a.Codigo) where i.Flag <> 3 and ") + pedidos.sql;
    return lpConexao().valor(sql, pedidos.params).isValid();
}

std::vector<ItemLP> LeItensLP(OrigemLP origem, const QString &lote, const QString &pedInicial,
                              const QString &pedFinal, const QDate &dtInicial, const QDate &dtFinal, bool comGrade)
{
    std::vector<ItemLP> r;
    PercorreItensLP(origem, lote, pedInicial, pedFinal, dtInicial, dtFinal, comGrade,
                    [&r](const ItemLP &i) { r.push_back(i); });
    return r;
}

} // namespace vx::vendas
