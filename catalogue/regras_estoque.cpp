/*
 * Builds the selects that find stock and movement rows of an item, reads and adds to their size
 * slots, and words the stock level messages. SelectComNomes gives the base select, which ends in
 * its where clause so that AbreItem and BloqueiaEstoquePA can append "and" lines to it. Both leave
 * the caller's dataset open on the rows found, and the slot and date functions then work on its
 * current row. No state is kept between calls: all of it is in the dataset passed in.
 */
#include "catalogue/regras_estoque.h"

#include "core/db/gravacao_conjunta.h"
#include "core/mensagens.h"
#include "core/schema/catalogo.h"

namespace vx::estoque {

namespace {

// The Flag test stands in the join, not in the where clause: a stock row whose colour was deleted
// still comes back, with an empty colour name. In the where clause it would drop the row.
QString juncaoCor(Material m)
{
    return m == Material::MateriaPrima
               ? QStringLiteral("left outer join MPCor b on (b.Codigo = a.CodCor and b.Flag <> 3)")
               : QStringLiteral("left outer join Cor b on (b.Codigo = a.CodCor and b.Flag <> 3)");
}

QString juncaoTipo(Material m)
{
    return m == Material::MateriaPrima
               ? QStringLiteral("left outer join MPTipo c on (c.Codigo = a.CodTipo and c.Flag <> 3)")
               : QStringLiteral("left outer join TipCalc c on (c.Codigo = a.CodTipo and c.Flag <> 3)");
}

// A colour or type code as the parameter of its column: raw-material codes are integers
// (a text that is not one names no row: nullopt), finished-product codes texts.
bool parametroCodigo(Material m, const QString &codigo, QVariant &valor)
{
    if (m == Material::ProdutoAcabado) {
        valor = codigo.trimmed();
        return true;
    }
    // An empty text fails toInt as well, so an empty raw-material code gives false, not the code
    // 0.
    bool ok = false;
    const int n = codigo.trimmed().toInt(&ok);
    if (!ok)
        return false;
    valor = n;
    return true;
}

} // namespace

QStringList SelectComNomes(const QString &tabela, Material material)
{
    return {QStringLiteral("select a.*, b.Tipo as Cor, c.Tipo as Tipo from ") + tabela + QStringLiteral(" a"),
            juncaoCor(material), juncaoTipo(material), QStringLiteral("where a.Flag <> 3")};
}

QString SelectComNomesAgrupado(const QString &tabela, Material material, const QStringList &condicoes,
                               const QStringList &grupo, const QString &ordemGrupo, const QString &ordem,
                               const QList<QPair<QString, QString>> &parametros)
{
    schema::SelecaoAgrupada s;
    s.tabela = tabela;
    s.colunas = QStringLiteral("a.*, b.Tipo as Cor, c.Tipo as Tipo");
    s.juncoes = juncaoCor(material) + QLatin1Char(' ') + juncaoTipo(material);
    // The live-row test comes first and the caller's conditions follow it as further list entries,
    // so here they are joined by the block and not by a leading "and" added in this function.
    s.condicoes = QStringList{QStringLiteral("a.Flag <> 3")} + condicoes;
    s.grupo = grupo;
    s.ordemGrupo = ordemGrupo;
    s.ordem = ordem;
    s.parametros = parametros;
    return schema::BlocoOrdemAgrupada(s);
}

// Builds the select line by line, setting each parameter next to the condition that names it, and
// opens it last. Old parameters are cleared first because the set of names differs from call to
// call.
void AbreItem(db::DataSet *ds, const QString &tabela, Material material, const ChaveItem &item, const QDate &dia,
              const QString &ordem)
{
    ds->close();
    ds->limpaParametros();
    QStringList sql = SelectComNomes(tabela, material);
    // Texts go in as parameters cast to a generous length, so that no typed text is ever
    // too long for the comparison.
    sql << QStringLiteral("and a.CodProd = cast(:CODPROD as varchar(60))");
    ds->setParametro(QStringLiteral("CODPROD"), item.codProd.trimmed());
    // One filled code is enough to ask for the exact variant. With colour "007" and no type, a
    // finished product is compared with an empty type, while a raw material finds nothing, since
    // its empty type is no integer.
    const bool comVariante = !item.codCor.trimmed().isEmpty() || !item.codTipo.trimmed().isEmpty();
    if (comVariante) {
        QVariant cor, tipo;
        const bool corOk = parametroCodigo(material, item.codCor, cor);
        const bool tipoOk = parametroCodigo(material, item.codTipo, tipo);
        if (!corOk || !tipoOk) {
            // The dataset still opens with its columns but has no rows. Leaving the variant
            // conditions out instead would return every colour and type of the product.
            sql << QStringLiteral("and 1 = 0");
        } else if (material == Material::MateriaPrima) {
            sql << QStringLiteral("and a.CodCor = :CODCOR") << QStringLiteral("and a.CodTipo = :CODTIPO");
            ds->setParametro(QStringLiteral("CODCOR"), cor);
            ds->setParametro(QStringLiteral("CODTIPO"), tipo);
        } else {
            sql << QStringLiteral("and a.CodCor = cast(:CODCOR as varchar(60))")
                << QStringLiteral("and a.CodTipo = cast(:CODTIPO as varchar(60))");
            ds->setParametro(QStringLiteral("CODCOR"), cor);
            ds->setParametro(QStringLiteral("CODTIPO"), tipo);
        }
    }
    // DtLanc is a column of the movement tables, so a caller opening a stock table leaves dia
    // invalid.
    if (dia.isValid()) {
        sql << QStringLiteral("and a.DtLanc = :DTLANC");
        ds->setParametro(QStringLiteral("DTLANC"), dia);
    }
    if (!ordem.isEmpty())
        sql << QStringLiteral("order by ") + ordem;
    ds->setSql(sql);
    ds->open();
}

void AbreProduto(db::DataSet *ds, const QString &tabela, Material material, const QString &codProd)
{
    // Empty colour and type are what makes AbreItem select by product alone.
    AbreItem(ds, tabela, material, ChaveItem{codProd, QString(), QString()});
}

// The keys have to stay equal to the parameter names written in CondicoesItemPA, as
// BloqueiaEstoquePA binds the map entry by entry.
QVariantMap ParametrosItemPA(const QString &codProd, const QString &codCor, const QString &codTipo)
{
    return {{QStringLiteral("CODPROD"), codProd.trimmed()},
            {QStringLiteral("CODCOR"), codCor.trimmed()},
            {QStringLiteral("CODTIPO"), codTipo.trimmed()}};
}

const QStringList &CondicoesItemPA()
{
    static const QStringList c{QStringLiteral("and a.CodProd = cast(:CODPROD as varchar(15))"),
                               QStringLiteral("and a.CodCor = cast(:CODCOR as varchar(3))"),
                               QStringLiteral("and a.CodTipo = cast(:CODTIPO as varchar(3))")};
    return c;
}

// Locks first and reads second, so that the quantities in est are read when the row is already
// held. The locking select names PAEstoque alone; the joined names come with the second select.
// When no row was locked, est is left untouched.
bool BloqueiaEstoquePA(db::GravacaoConjunta &g, db::DataSet *est, const QVariantMap &item)
{
    QStringList lock{QStringLiteral("select CodProd from PAEstoque a where a.Flag <> 3")};
    lock << CondicoesItemPA() << QStringLiteral("with lock");
    if (g.bloqueia(lock, item) == 0)
        return false;
    est->close();
    est->limpaParametros();
    est->setSql(SelectComNomes(QStringLiteral("PAEstoque"), Material::ProdutoAcabado) + CondicoesItemPA());
    for (auto it = item.cbegin(); it != item.cend(); ++it)
        est->setParametro(it.key(), it.value());
    est->open();
    return !est->isEmpty();
}

ChaveItem ChaveAtual(db::DataSet *ds)
{
    return ChaveItem{ds->campo(QStringLiteral("CODPROD")).asString(), ds->campo(QStringLiteral("CODCOR")).asString(),
                     ds->campo(QStringLiteral("CODTIPO")).asString()};
}

// Compares the trimmed texts first, which also makes two empty codes equal, and then raw-material
// codes as numbers. "05" and "5" are the same raw-material colour but two different
// finished-product colours; "" and "0" differ for both.
bool MesmoCodigo(Material material, const QString &a, const QString &b)
{
    if (a.trimmed() == b.trimmed())
        return true;
    if (material != Material::MateriaPrima)
        return false;
    bool okA = false, okB = false;
    const int na = a.trimmed().toInt(&okA);
    const int nb = b.trimmed().toInt(&okB);
    return okA && okB && na == nb;
}

bool EstaNoItem(db::DataSet *ds, Material material, const ChaveItem &item)
{
    // The columns are looked up before ChaveAtual reads them, as the dataset may be open on a
    // select without them. Product codes are compared as trimmed text for both kinds of material.
    if (!ds->active() || ds->isEmpty() || !ds->procuraCampo(QStringLiteral("CODPROD"))
        || !ds->procuraCampo(QStringLiteral("CODCOR")) || !ds->procuraCampo(QStringLiteral("CODTIPO")))
        return false;
    const ChaveItem atual = ChaveAtual(ds);
    return atual.codProd.trimmed() == item.codProd.trimmed() && MesmoCodigo(material, atual.codCor, item.codCor)
           && MesmoCodigo(material, atual.codTipo, item.codTipo);
}

QString NomeSlot(int n)
{
    return QStringLiteral("Qt") + QString::number(n);
}

Fixo ValorSlot(db::DataSet *ds, int n)
{
    return ds->campo(NomeSlot(n)).asFixo();
}

// The sum is written to the field only; posting the row is left to the caller. A negative q takes
// stock out.
void SomaSlot(db::DataSet *ds, int n, Fixo q)
{
    db::Campo &c = ds->campo(NomeSlot(n));
    c.setAsFixo(c.asFixo() + q);
}

Fixo TotalSlots(db::DataSet *ds)
{
    Fixo t;
    for (int n = 1; n <= QtSlots; ++n)
        t += ValorSlot(ds, n);
    return t;
}

// With 10 March stored, a movement of 12 March replaces quantity and date, one of 10 March
// replaces the quantity only, and one of 8 March changes nothing. The quantity is replaced, not
// added to, so totalDia has to be the whole total of the day.
void AtualizaUltimoDia(db::DataSet *estoque, const char *colData, const char *colQt, const QDate &dia, Fixo totalDia)
{
    db::Campo &data = estoque->campo(QLatin1String(colData));
    const QDate atual = data.asDate();
    if (atual.isValid() && atual > dia)
        return;
    estoque->campo(QLatin1String(colQt)).setAsFixo(totalDia);
    if (!atual.isValid() || dia > atual)
        data.setAsDate(dia);
}

QString NumeroMsg(Fixo v)
{
    return v.paraTexto();
}

ResultadoRegra AvisoEstoqueEntrada(Fixo total, Fixo minimo, Fixo maximo)
{
    // The minimum is tested first and wins when both limits are met: total 10 with minimum 10 and
    // maximum 10 gives the minimum warning.
    if (total <= minimo)
        return ResultadoRegra::feitoComAviso(QStringLiteral("Estoque no mínimo.\r\rEstoque geral atual : ") + NumeroMsg(total)
                                                 + QStringLiteral("\rEstoque mínimo : ") + NumeroMsg(minimo),
                                             TipoMsg::Cuidado);
    if (total >= maximo)
        return ResultadoRegra::feitoComAviso(QStringLiteral("Estoque atingiu o máximo.\r\rEstoque geral atual : ")
                                             + NumeroMsg(total) + QStringLiteral("\rEstoque máximo : ")
                                             + NumeroMsg(maximo));
    return ResultadoRegra::feitoComAviso(QStringLiteral("Estoque Atual : ") + NumeroMsg(total));
}

void MensagemEstoqueEntrada(Fixo total, Fixo minimo, Fixo maximo)
{
    MostraResultado(AvisoEstoqueEntrada(total, minimo, maximo));
}

QString TextoMinimoSaida(Fixo total, Fixo minimo)
{
    // The limit itself counts as reached: with minimum 10, a total of 10 gives the text and 10,01
    // gives none.
    if (minimo < total)
        return QString();
    return QStringLiteral("Estoque atingiu o mínimo.\r\rEstoque geral atual : ") + NumeroMsg(total)
           + QStringLiteral("\rEstoque mínimo : ") + NumeroMsg(minimo);
}

} // namespace vx::estoque
