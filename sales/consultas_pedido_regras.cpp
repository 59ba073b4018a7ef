/*
 * Runs the selects behind order entry and turns their rows into plain values. Each public function
 * builds one query or a few, runs them through conexaoPedido() and copies the columns out by
 * position, so a select list and the indexes that read it must change together. Nothing is written
 * or cached here: a call sees what the database answers at that moment, and the functions can be
 * called in any order. A single record that is not found comes back as an empty optional, false or
 * an empty value, and a list without rows as an empty container.
 */
#include "sales/consultas_pedido_regras.h"

#include "core/db/conexao.h"
#include "core/modulos/calculos.h"
#include "core/modulos/modulos.h"

namespace vx::vendas {

namespace {

// The one way to the database in these functions. It dereferences both FModule and the pointer
// from conexao(), so both must be set before the first query. The connection is asked for again on
// each use, so no function keeps a reference from an earlier call.
db::Conexao &conexaoPedido()
{
    return *FModule->conexao();
}

// The flag tests on Cor and TipCalc sit in the join conditions, not in the where clause: a stock
// row whose colour or type is deleted still comes back, with a null name. Moved into the where
// clause, they would drop such rows. The text ends inside the where clause so that VarianteDoItem
// can append further conditions, and the column order is the one variante() reads.
const char *const SelVariante =
    "select a.CodProd, a.Prod, a.CodCor, a.CodTipo, a.Grade, a.Unid, a.VrVenda, b.Tipo, c.Tipo from PAEstoque a "
    "left outer join Cor b on (b.Codigo = a.CodCor and b.Flag <> 3) "
    "left outer join TipCalc c on (c.Codigo = a.CodTipo and c.Flag <> 3) where a.Flag <> 3 and a.CodProd = cast(? as varchar(15))";

// Expects a row of SelVariante, with the colour name at 7 and the type name at 8. A null name
// becomes an empty string.
VarianteEstoque variante(const QVariantList &r)
{
    VarianteEstoque v;
    v.codProd = r[0].toString();
    v.prod = r[1].toString();
    v.codCor = r[2].toString();
    v.codTipo = r[3].toString();
    v.grade = r[4].toString().trimmed() == QLatin1String("Sim");
    v.unid = r[5].toString();
    v.vrVenda = FixoDe(r[6]);
    v.cor = r[7].toString();
    v.tipo = r[8].toString();
    return v;
}

// The query given must select the code first and the description second; its order by is kept in
// the list. A null or non-numeric code would come out as 0.
QList<std::pair<int, QString>> codigosEDescricoes(const QString &sql)
{
    QList<std::pair<int, QString>> r;
    for (const QVariantList &l : conexaoPedido().linhas(sql))
        r.append({l[0].toInt(), l[1].toString()});
    return r;
}

} // namespace

QStringList CodigosGrade()
{
    QStringList r;
    for (const QVariantList &l : conexaoPedido().linhas(QStringLiteral("select Codigo from Grade where Flag <> 3 order by Codigo")))
        r << l[0].toString().trimmed();
    return r;
}

std::pair<QStringList, QStringList> SeriesTamanho()
{
    const auto tam = conexaoPedido().linhas(
        QStringLiteral("select ITam1, ITam2, ITam3, ITam4, ITam5, ITam6, ITam7, ITam8, ITam9, ITam10, ITam11, ITam12,"
                       " ITam13, ITam14, ITam15, ATam1, ATam2, ATam3, ATam4, ATam5, ATam6, ATam7, ATam8, ATam9, ATam10,"
                       " ATam11, ATam12, ATam13, ATam14, ATam15 from Tamanho where Flag <> 3"));
    std::pair<QStringList, QStringList> r;
    // Both lists get 15 entries even without a size row, so callers can index them by slot. The
    // first series is in columns 0 to 14 and the second in 15 to 29: slot n = 2 takes ITam3 from
    // column 2 and ATam3 from column 17. Only the first row is used.
    for (int n = 0; n < 15; ++n) {
        r.first << (tam.empty() ? QString() : tam[0][n].toString().trimmed());
        r.second << (tam.empty() ? QString() : tam[0][n + 15].toString().trimmed());
    }
    return r;
}

QList<std::pair<int, QString>> TiposPedido()
{
    return codigosEDescricoes(QStringLiteral("select Codigo, Descr from PAPedTipo where Flag <> 3 order by Descr"));
}

QList<std::pair<int, QString>> FormasPagamento()
{
    return codigosEDescricoes(QStringLiteral("select Codigo, Descr from FPgto where Flag <> 3 order by Descr"));
}

std::optional<std::pair<QVariant, QString>> ClienteDoCodigo(bool pj, int codigo)
{
    // Kind and code must both match: a code that belongs to a client of the other kind gives no
    // client.
    const auto r = conexaoPedido().linhas(QStringLiteral("select Codigo, Nome from Cliente where Flag <> 3 and PJ = ? and Codigo = ?"),
                                          {pj ? QStringLiteral("Sim") : QStringLiteral("Não"), codigo});
    if (r.empty())
        return std::nullopt;
    return std::make_pair(r[0][0], r[0][1].toString());
}

bool TabelaExiste(int codigo)
{
    return !conexaoPedido()
                .linhas(QStringLiteral("select Codigo, Descr from PATabela where Flag <> 3 and Codigo = ?"), {codigo})
                .empty();
}

bool PedidoExiste(const QString &codPed)
{
    // Existence is judged by the value of Codigo, null meaning no such order.
    return !conexaoPedido()
                .valor(QStringLiteral("select Codigo from PAPed where Flag <> 3 and Codigo = cast(? as varchar(7))"), {codPed})
                .isNull();
}

std::optional<PedidoGravado> LePedidoGravado(const QString &codPed)
{
    const auto r = conexaoPedido().linhas(
        QStringLiteral("select Codigo, DtPedido, CodVend, Vend, Comiss, PJ, CodCliente, Cliente, Obs, VrBruto, VrLiq, NumOrdem,"
                       " CodPgto, CodTipo, CodTabela, Grade, Lote, Pgto from PAPed where Flag <> 3 and Codigo = cast(? as varchar(7))"),
        {codPed});
    if (r.empty())
        return std::nullopt;
    // Positions 9 and 10 hold VrBruto and VrLiq, which PedidoGravado does not carry, so the
    // reading goes from 8 to 11.
    const QVariantList &p = r[0];
    PedidoGravado g;
    g.codigo = p[0].toString().trimmed();
    g.dtPedido = p[1].toDate();
    // Stays a QVariant, like the other optional codes below, because toInt() would turn a null
    // into 0 and hide that nothing was chosen.
    g.codVend = p[2];
    g.vend = p[3].toString();
    g.comiss = FixoDe(p[4]);
    g.pj = p[5].toString() == QLatin1String("Sim");
    g.codCliente = p[6];
    g.cliente = p[7].toString();
    g.obs = p[8].toString();
    g.numOrdem = p[11].toString();
    g.codPgto = p[12];
    g.codTipo = p[13];
    g.codTabela = p[14];
    g.grade = p[15].toString().trimmed() == QLatin1String("Sim");
    g.lote = p[16];
    g.pgto = p[17].toString();
    return g;
}

// An order without live items and an unknown order both give an empty vector; PedidoExiste tells
// them apart.
std::vector<ItemGravado> LeItensGravados(const QString &codPed)
{
    const auto r = conexaoPedido().linhas(
        QStringLiteral("select a.Codigo, a.CodProd, a.Prod, a.CodCor, b.Tipo, a.CodTipo, c.Tipo, a.Grade, a.Unid, a.Obs,"
                       " a.VrBruto, a.VrLiq, a.QtGrade, a.Comiss, ")
            + calculos::ColunasQtSql(QStringLiteral("a."))
            + QStringLiteral(" from PAPedItem a"
                       " left outer join Cor b on (b.Codigo = a.CodCor and b.Flag <> 3)"
                       " left outer join TipCalc c on (c.Codigo = a.CodTipo and c.Flag <> 3)"
                       " where a.Flag <> 3 and a.CodPed = cast(? as varchar(7))"
                       " order by a.Prod, a.CodProd, b.Tipo, a.CodCor, c.Tipo, a.CodTipo, a.Grade"),
        {codPed});
    std::vector<ItemGravado> itens;
    itens.reserve(r.size());
    for (const QVariantList &v : r) {
        ItemGravado l;
        l.codigo = v[0].toInt();
        l.codProd = v[1].toString();
        l.prod = v[2].toString();
        l.codCor = v[3].toString();
        l.cor = v[4].toString();
        l.codTipo = v[5].toString();
        l.tipo = v[6].toString();
        l.grade = v[7].toString();
        l.unid = v[8].toString();
        l.obs = v[9].toString();
        l.vrBruto = FixoDe(v[10]);
        l.vrLiq = FixoDe(v[11]);
        l.qtGrade = FixoDe(v[12]);
        l.comiss = FixoDe(v[13]);
        for (int n = 0; n < 15; ++n)
            l.qt[size_t(n)] = FixoDe(v[14 + n]);
        itens.push_back(l);
    }
    return itens;
}

std::vector<VarianteEstoque> VariantesDoProduto(const QString &codProd)
{
    std::vector<VarianteEstoque> r;
    for (const QVariantList &l : conexaoPedido().linhas(QString::fromLatin1(SelVariante), {codProd}))
        r.push_back(variante(l));
    return r;
}

std::optional<VarianteEstoque> VarianteDoItem(const QString &codProd, const QString &codCor, const QString &codTipo)
{
    // The product placeholder is already in SelVariante, so its value goes first, then colour and
    // type in the order of the appended conditions.
    const auto r = conexaoPedido().linhas(
        QString::fromLatin1(SelVariante) + QStringLiteral(" and a.CodCor = cast(? as varchar(3)) and a.CodTipo = cast(? as varchar(3))"),
        {codProd, codCor, codTipo});
    if (r.empty())
        return std::nullopt;
    return variante(r[0]);
}

QVariant UnidEstoqueDoItem(const QString &codProd, const QString &codCor, const QString &codTipo)
{
    return conexaoPedido().valor(QStringLiteral("select Unid from PAEstoque where Flag <> 3 and CodProd = cast(? as varchar(15)) "
                                                "and CodCor = cast(? as varchar(3)) and CodTipo = cast(? as varchar(3))"),
                                 {codProd, codCor, codTipo});
}

Fixo EstoqueAtualDoItem(const QString &codProd, const QString &codCor, const QString &codTipo)
{
    // The slots are added up by the database, so a single number comes back.
    return FixoDe(conexaoPedido().valor(QStringLiteral("select ") + calculos::SomaQtSql()
                                            + QStringLiteral(" from PAEstoque where Flag <> 3 and CodProd = cast(? as varchar(15)) "
                                                             "and CodCor = cast(? as varchar(3)) and CodTipo = cast(? as varchar(3))"),
                                        {codProd, codCor, codTipo}));
}

std::optional<QString> NomeDaCor(const QString &codCor, bool comCompostas)
{
    QString sql = QStringLiteral("select Codigo, Tipo from Cor where Flag <> 3 and Codigo = cast(? as varchar(3))");
    QVariantList par{codCor};
    if (comCompostas) {
        // The second select has its own placeholder, so the code is bound twice. CorGrade is keyed
        // by code and grid, and union (not union all) folds equal code and name pairs from several
        // grids into one row.
        sql += QStringLiteral(" union select Codigo, Tipo from CorGrade where Flag <> 3 and Codigo = cast(? as varchar(3))");
        par << codCor;
    }
    const auto r = conexaoPedido().linhas(sql, par);
    if (r.empty())
        return std::nullopt;
    // A colour that exists with a null name gives an empty string, not an empty optional.
    return r[0][1].toString();
}

std::optional<std::pair<QString, QString>> TipoDoCodigo(const QString &codTipo)
{
    const auto r = conexaoPedido().linhas(
        QStringLiteral("select Codigo, Tipo from TipCalc where Flag <> 3 and Codigo = cast(? as varchar(3))"), {codTipo});
    if (r.empty())
        return std::nullopt;
    return std::make_pair(r[0][0].toString().trimmed(), r[0][1].toString());
}

bool CorCompostaNaGrade(const QString &codCor, const QString &grade)
{
    // A count yields a row even when nothing matches, so a missing definition arrives as 0.
    return conexaoPedido()
               .valor(QStringLiteral("select count(*) from CorGrade where Flag <> 3 and Codigo = cast(? as varchar(3)) "
                                     "and Grade = cast(? as varchar(6))"),
                      {codCor, grade})
               .toInt()
           > 0;
}

std::optional<GradePadrao> LeGradePadrao(const QString &grade)
{
    const auto gr = conexaoPedido().linhas(
        QStringLiteral("select Aberta, ") + calculos::ColunasQtSql()
            + QStringLiteral(" from Grade where Flag <> 3 and upper(Codigo) = upper(cast(? as varchar(6)))"),
        {grade});
    if (gr.empty())
        return std::nullopt;
    GradePadrao g;
    g.aberta = gr[0][0].toString().trimmed() == QLatin1String("Sim");
    // Column 0 is Aberta, so slot n is at 1 + n, up to column 15.
    for (int n = 0; n < 15; ++n)
        g.qt[size_t(n)] = FixoDe(gr[0][1 + n]);
    return g;
}

QString PadraoDaUnidade(const QString &unid)
{
    // A missing row and a blank Padrao both end as an empty string.
    return conexaoPedido()
        .valor(QStringLiteral("select Padrao from Unid where Flag <> 3 and Unid = cast(? as varchar(6))"), {unid})
        .toString()
        .trimmed();
}

QStringList UnidadesDoPadrao(const QString &padrao)
{
    QStringList r;
    for (const QVariantList &l : conexaoPedido().linhas(
             QStringLiteral("select Unid from Unid where Flag <> 3 and Padrao = cast(? as varchar(6)) order by Unid"), {padrao}))
        r << l[0].toString().trimmed();
    return r;
}

QStringList ConversoesKgDoCliente(int codCliente, const QString &codProd, const QString &codTipo)
{
    const QVariantList par{codCliente, codProd, codTipo};
    QStringList r;
    // The two tables are tested independently with the same parameters, so the list has none, one
    // or both marks. Testing the count against zero adds a mark once, however many rows match.
    if (conexaoPedido()
            .valor(QStringLiteral("select count(*) from ClM2toKg where Flag <> 3 and CodCliente = ? "
                                  "and CodProd = cast(? as varchar(15)) and CodTipo = cast(? as varchar(3))"),
                   par)
            .toInt()
        > 0)
        r << QStringLiteral("MpK");
    if (conexaoPedido()
            .valor(QStringLiteral("select count(*) from ClUntoKg where Flag <> 3 and CodCliente = ? "
                                  "and CodProd = cast(? as varchar(15)) and CodTipo = cast(? as varchar(3))"),
                   par)
            .toInt()
        > 0)
        r << QStringLiteral("UpK");
    return r;
}

} // namespace vx::vendas
