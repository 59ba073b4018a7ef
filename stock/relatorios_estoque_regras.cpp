/*
 * Turns report choices into database selects, replaces a month's stock snapshot, and computes the
 * figures and closing texts of the inventory books. A Selecao gathers condition lines and their
 * parameter values together, and AbreSelecao joins both to a base select and opens it. A snapshot
 * period is checked and turned from "MM/YYYY" into "YYYYMM", then serves as the key under which
 * LinhasInventario counts rows and CriaInventario swaps them. The book select reads those stored
 * rows, TotalLivro adds them up, and MontaTextosLivro words the total. Outcomes the user must see
 * travel back as ResultadoRegra values, so nothing here opens a window.
 */
#include "stock/relatorios_estoque_regras.h"

#include "core/db/dataset.h"
#include "core/modulos/modulos.h"
#include "core/usecundaria.h"
#include "core/db/gravacao_conjunta.h"
#include "catalogue/regras_estoque.h"

namespace vx::estoque {

namespace {

// A typed bound: trimmed, empty when it holds only blanks and mask characters.
QString limite(const QString &t)
{
    return VazioSeMascara(t.trimmed()).trimmed();
}

QString parametroTexto(const QString &nome)
{
    // Cast to a generous length, so that no typed text is too long for the comparison.
    return QStringLiteral("cast(:") + nome + QStringLiteral(" as varchar(80))");
}

} // namespace

// The condition names only the bounds that are given, and parametros receives exactly those. nome
// is the prefix of both parameter names and must differ between the ranges of one Selecao, since a
// repeated key would overwrite the earlier value. campo goes into the SQL text itself, so it must
// be a column name fixed by the caller.
void Selecao::faixaTexto(const QString &campo, const QString &inicial, const QString &final, const QString &nome)
{
    const QString ini = limite(inicial);
    const QString fim = limite(final);
    const QString pIni = nome + QStringLiteral("INI");
    const QString pFim = nome + QStringLiteral("FIM");
    if (!ini.isEmpty() && !fim.isEmpty())
        condicoes << QStringLiteral("and %1 between %2 and %3").arg(campo, parametroTexto(pIni), parametroTexto(pFim));
    else if (!fim.isEmpty())
        condicoes << QStringLiteral("and %1 <= %2").arg(campo, parametroTexto(pFim));
    else if (!ini.isEmpty())
        condicoes << QStringLiteral("and %1 >= %2").arg(campo, parametroTexto(pIni));
    if (!ini.isEmpty())
        parametros.insert(pIni, ini);
    // The suffix pushes the upper bound past longer texts with the same beginning: a final of "C"
    // compares against "Czzz", so "CAFE" still falls inside. Without it only the exact text "C"
    // would be let in.
    if (!fim.isEmpty())
        parametros.insert(pFim, fim + QStringLiteral("zzz"));
}

// Dates are bound as QDate values and cast in the SQL, so the user's date format plays no part.
// Both ends are inclusive, and the uniqueness of nome matters here as it does in faixaTexto.
void Selecao::faixaData(const QString &campo, const QDate &inicial, const QDate &final, const QString &nome)
{
    const QString pIni = nome + QStringLiteral("INI");
    const QString pFim = nome + QStringLiteral("FIM");
    if (inicial.isValid() && final.isValid())
        condicoes << QStringLiteral("and %1 between cast(:%2 as date) and cast(:%3 as date)").arg(campo, pIni, pFim);
    else if (final.isValid())
        condicoes << QStringLiteral("and %1 <= cast(:%2 as date)").arg(campo, pFim);
    else if (inicial.isValid())
        condicoes << QStringLiteral("and %1 >= cast(:%2 as date)").arg(campo, pIni);
    if (inicial.isValid())
        parametros.insert(pIni, inicial);
    if (final.isValid())
        parametros.insert(pFim, final);
}

// The condition is added whatever the value is, so a caller that means "no filter" must not call
// this. A null value would match no row, as SQL equality with null is never true.
void Selecao::igual(const QString &campo, const QVariant &valor, const QString &nome)
{
    condicoes << QStringLiteral("and %1 = :%2").arg(campo, nome);
    parametros.insert(nome, valor);
}

// The conditions are appended right after sql, and each begins with "and", so sql must end inside
// a where clause that already has a first condition. sql is taken by value, which leaves the
// caller's list as it was.
void AbreSelecao(db::DataSet *ds, QStringList sql, const Selecao &s, const QString &ordem)
{
    ds->close();
    // The dataset may have served another selection before; its old parameters go before the new
    // text and values are set.
    ds->limpaParametros();
    sql << s.condicoes;
    if (!ordem.isEmpty())
        sql << ordem;
    ds->setSql(sql);
    for (auto it = s.parametros.cbegin(); it != s.parametros.cend(); ++it)
        ds->setParametro(it.key(), it.value());
    ds->open();
}

// Only the blank test looks through the mask; a filled bound is printed exactly as it was
// received.
QString TextoPeriodo(const QString &inicial, const QString &final)
{
    const QString ini = VazioSeMascara(inicial).trimmed().isEmpty() ? QStringLiteral("Inicial") : inicial;
    const QString fim = VazioSeMascara(final).trimmed().isEmpty() ? QStringLiteral("Final") : final;
    return QStringLiteral("Período : ") + ini + QStringLiteral(" à ") + fim;
}

// ---------------------------------------------------------------------------------------

QString PeriodoPadrao(const QDate &hoje)
{
    // Stepping back one day from the first of the month lets QDate handle the change of year:
    // 15/01/2024 becomes 01/01/2024, then 31/12/2023, giving "12/2023".
    const QDate anterior = QDate(hoje.year(), hoje.month(), 1).addDays(-1);
    return QStringLiteral("%1/%2").arg(anterior.month(), 2, 10, QLatin1Char('0')).arg(anterior.year(), 4, 10, QLatin1Char('0'));
}

ResultadoRegraCom<QString> ConfirmaPeriodo(const QString &digitado)
{
    // The positions are those of "MM/YYYY": the month at 0 and 1, the year from 3. Blanks and
    // underscores left by the input mask are removed before counting, so "3_/2024" is refused for
    // having a single month digit.
    const QString ano = RemoveCaracter(digitado.mid(3, 4), QStringLiteral(" ")).remove(QLatin1Char('_'));
    if (ano.size() != 4)
        return ResultadoRegra::recusa(QStringLiteral("Tem que ser informado quatro dígitos para o ano da competência"));
    const QString mes = RemoveCaracter(digitado.left(2), QStringLiteral(" ")).remove(QLatin1Char('_'));
    if (mes.size() != 2)
        return ResultadoRegra::recusa(QStringLiteral("Tem que ser informado dois dígitos para o mês da competência"));
    bool okMes = false, okAno = false;
    const int m = mes.toInt(&okMes);
    // Only the success flag is wanted here; the year stays as text for the result.
    ano.toInt(&okAno);
    if (!okMes || !okAno || m < 1 || m > 12)
        return ResultadoRegra::recusa(QStringLiteral("Mês da competência inválido."));
    // Year first: "03/2024" is stored as "202403", so that text order is also date order.
    return ResultadoRegraCom<QString>::feitoCom(ano + mes);
}

// ---------------------------------------------------------------------------------------

const char *TabelaInventario(Tipo t)
{
    switch (t) {
    case Tipo::PA: return "PAInvent";
    case Tipo::MP: return "MPInvent";
    case Tipo::MD: return "MDInvent";
    }
    return "";
}

const char *TabelaEstoque(Tipo t)
{
    switch (t) {
    case Tipo::PA: return "PAEstoque";
    case Tipo::MP: return "MPEstoque";
    case Tipo::MD: return "MDEstoque";
    }
    return "";
}

// Gives null while the data module of that kind does not exist.
db::DataSet *DataSetInventario(Tipo t)
{
    switch (t) {
    case Tipo::PA: return FModulePA ? FModulePA->IBDSPAInvent : nullptr;
    case Tipo::MP: return FModuleMP ? FModuleMP->IBDSMPInvent : nullptr;
    case Tipo::MD: return FModuleMD ? FModuleMD->IBDSMDInvent : nullptr;
    }
    return nullptr;
}

db::DataSet *DataSetEstoque(Tipo t)
{
    switch (t) {
    case Tipo::PA: return FModulePA ? FModulePA->IBDSPAEstoque : nullptr;
    case Tipo::MP: return FModuleMP ? FModuleMP->IBDSMPEstoque : nullptr;
    case Tipo::MD: return FModuleMD ? FModuleMD->IBDSMDEstoque : nullptr;
    }
    return nullptr;
}

namespace {

// One select serves the count, the deletion and the appending, so the number LinhasInventario
// reports covers the same rows that CriaInventario will replace.
QStringList sqlInventarioPeriodo(Tipo t)
{
    return {QStringLiteral("select * from ") + QLatin1String(TabelaInventario(t)), QStringLiteral("where Flag <> 3"),
            QStringLiteral("and Periodo = :PERIODO")};
}

QStringList sqlEstoque(Tipo t)
{
    if (t == Tipo::MD)
        return {QStringLiteral("select * from MDEstoque"), QStringLiteral("where Flag <> 3")};
    return SelectComNomes(QLatin1String(TabelaEstoque(t)), t == Tipo::PA ? Material::ProdutoAcabado : Material::MateriaPrima);
}

} // namespace

// Works on the data module's own dataset, not on a copy: whatever it had open is closed, and it is
// left closed with this select in it. A caller that was showing that dataset must set its select
// and open it again. The module must exist, as the pointer is used directly.
int LinhasInventario(Tipo t, const QString &periodo)
{
    db::DataSet *ds = DataSetInventario(t);
    ds->close();
    ds->limpaParametros();
    ds->setSql(sqlInventarioPeriodo(t));
    ds->setParametro(QStringLiteral("PERIODO"), periodo);
    ds->open();
    const int n = ds->recordCount();
    ds->close();
    return n;
}

namespace {

// Does the work of CriaInventario and lets database errors escape as exceptions for it to
// translate. progresso counts twice from 1, first over the old rows and then over the stock: 3 old
// rows and 5 stock rows give (1,3) to (3,3), then (1,5) to (5,5).
Criacao criaInventarioEm(Tipo t, const QString &periodo, bool apenasPositivo, const std::function<void(int, int)> &progresso)
{
    Criacao r;
    db::GravacaoConjunta g;
    // The period's rows go first, all in this transaction.
    db::DataSet *antigo = g.conjunto(DataSetInventario(t));
    // The old rows must be selected before any new one is written, because the new rows carry the
    // same period and would otherwise be marked deleted too.
    antigo->setSql(sqlInventarioPeriodo(t));
    antigo->setParametro(QStringLiteral("PERIODO"), periodo);
    antigo->open();
    const int totalAntigo = antigo->recordCount();
    int feitos = 0;
    while (!antigo->isEmpty() && !antigo->eof()) {
        g.marcaExcluido(antigo);
        antigo->next();
        if (progresso)
            progresso(++feitos, totalAntigo);
    }

    db::DataSet *estoque = g.conjunto(DataSetEstoque(t));
    estoque->setSql(sqlEstoque(t));
    estoque->open();
    db::DataSet *novo = g.conjunto(DataSetInventario(t));
    novo->setSql(sqlInventarioPeriodo(t));
    novo->setParametro(QStringLiteral("PERIODO"), QStringLiteral("------"));   // no row: only appends
    novo->open();
    const int total = estoque->recordCount();
    for (estoque->first(); !estoque->isEmpty() && !estoque->eof(); estoque->next()) {
        ++r.lidos;
        // MD keeps its quantity in a single field; for the other kinds TotalSlots supplies the
        // total of the stock row.
        const Fixo quant = t == Tipo::MD ? estoque->campo(QStringLiteral("QUANT")).asFixo() : TotalSlots(estoque);
        // Without apenasPositivo, rows with a zero or negative total are copied as well.
        if (!apenasPositivo || quant > Fixo()) {
            novo->append();
            novo->campo(QStringLiteral("PERIODO")).setAsString(periodo);
            for (const char *c : {"CODPROD", "PROD", "UNID"})
                novo->campo(QLatin1String(c)).setValor(estoque->campo(QLatin1String(c)).valor());
            if (t == Tipo::MD) {
                for (const char *c : {"PJ", "CODFORNEC", "FORNEC"})
                    novo->campo(QLatin1String(c)).setValor(estoque->campo(QLatin1String(c)).valor());
            } else {
                for (const char *c : {"CODCOR", "CODTIPO"})
                    novo->campo(QLatin1String(c)).setValor(estoque->campo(QLatin1String(c)).valor());
            }
            novo->campo(QStringLiteral("QUANT")).setAsFixo(quant);
            // This is the price of one unit; the multiplication by QUANT is left to TotalLivro.
            novo->campo(QStringLiteral("VALOR"))
                .setAsFixo(estoque->campo(t == Tipo::PA ? QStringLiteral("VRCUSTO") : QStringLiteral("VRCOMPRA")).asFixo());
            g.grava(novo);
            ++r.criados;
        }
        if (progresso)
            progresso(r.lidos, total);
    }
    // Reached only when every row went through; an exception earlier skips it, and with it the
    // whole replacement.
    g.confirma();
    return r;
}

} // namespace

ResultadoRegraCom<Criacao> CriaInventario(Tipo t, const QString &periodo, bool apenasPositivo,
                                          const std::function<void(int, int)> &progresso)
{
    // A conflict is caught apart from other database errors because it has an outcome of its own.
    // Exceptions of other types pass on to the caller.
    try {
        return ResultadoRegraCom<Criacao>::feitoCom(criaInventarioEm(t, periodo, apenasPositivo, progresso));
    } catch (const db::RegistroAlterado &) {
        return ResultadoRegra::conflito();
    } catch (const db::ErroBanco &e) {
        return ResultadoRegra::recusa(QStringLiteral("Não foi possível criar o estoque para inventário; nada foi gravado.\r\r") +
                                      e.mensagem());
    }
}

// ---------------------------------------------------------------------------------------

QStringList SqlInventarioGeral(bool pa, bool mp, bool md)
{
    // Each part carries a fixed rank in Ordem, which the outer select sorts by but does not
    // return. With PA and MD ticked the ranks are 1 and 3, and the gap does no harm. The parts
    // share the one :PERIODO name, and "union all" is needed because a plain union would drop
    // identical rows.
    QStringList partes;
    auto parte = [&](int ordem, const char *tabela) {
        partes << QStringLiteral("select %1 as Ordem, Prod, CodProd, Unid, Quant, Valor from %2 "
                                 "where Flag <> 3 and Periodo = :PERIODO and Quant > 0 and Valor > 0")
                      .arg(ordem)
                      .arg(QLatin1String(tabela));
    };
    if (pa)
        parte(1, "PAInvent");
    if (mp)
        parte(2, "MPInvent");
    if (md)
        parte(3, "MDInvent");
    if (partes.isEmpty())
        return {};
    // Every snapshot row is a line of its own: lines that differ only in colour, type or
    // supplier are not merged.  Kinds in their order, then by description.
    return {QStringLiteral("select Prod, CodProd, Unid, Quant, Valor from ("),
            partes.join(QStringLiteral(" union all ")), QStringLiteral(") order by Ordem, Prod, CodProd")};
}

QString TextoDinheiro(Fixo v)
{
    return v.formata(QStringLiteral("###,###,##0.00"));
}

Fixo TotalLivro(db::DataSet *ds)
{
    Fixo total;
    // Rounding happens per line, before adding: two lines of 1.2 x 1.12 give 1.34 each and a total
    // of 2.68, where rounding only the sum of 2.688 would give 2.69. The walk leaves the dataset
    // at its end, so a caller that goes on to read the lines must return to the first.
    for (ds->first(); !ds->eof(); ds->next())
        total += (ds->campo(QStringLiteral("QUANT")).asFixo() * ds->campo(QStringLiteral("VALOR")).asFixo()).arredonda(2);
    return total;
}

ResultadoRegraCom<TextosLivro> MontaTextosLivro(const QString &cabecalho, const QString &dataDigitada, Fixo total,
                                           const QString &cnpj, const QString &cgf, const QString &cidade, const QString &uf,
                                           const QString &responsavel)
{
    TextosLivro t;
    // The day comes from the typed text, the month and year from the converted date, so a ymd of
    // "20241231" supplies "2024" even when two year digits were typed.
    const QString ymd = FormataData(dataDigitada, 1, 2);
    const QDate data = QDate::fromString(ymd, QStringLiteral("yyyyMMdd"));
    const QString dia = dataDigitada.left(2);
    const QString mes = NomeMes(data);
    const QString ano = ymd.left(4);
    const QString quando = dia + QStringLiteral(" de ") + mes + QStringLiteral(" de ") + ano + QStringLiteral(".");
    const QString valor = TextoDinheiro(total.arredonda(2));
    // The words are made from the already formatted amount, so figures and words state the same
    // rounded value.
    const ResultadoRegraCom<QString> extenso = ExtensoDoValor(valor, 1);
    t.cabecalho = cabecalho + QStringLiteral(", em ") + quando;
    t.cnpjCgf = QStringLiteral("CNPJ : ") + cnpj + QString(20, QLatin1Char(' ')) + QStringLiteral("C.G.F. : ") + cgf;
    t.totalGeral = QStringLiteral("Total Geral : ") + valor;
    t.descrTotal = QString(20, QLatin1Char(' ')) + QStringLiteral("Importa o presente ") + cabecalho + QStringLiteral(" em R$ ") +
                   valor + QStringLiteral(" ( ") + extenso.valor + QStringLiteral(" ).");
    t.cidade = cidade + QStringLiteral(" - ") + uf + QStringLiteral(", ") + quando;
    t.responsavel = responsavel.trimmed();
    // Measured on the trimmed name, hence after it is set: a name of 12 characters gets a line of
    // 32 underscores.
    t.linhaAssinatura = QString(t.responsavel.size() + 20, QLatin1Char('_'));
    // Tested last so that all the texts are filled in either way; a failed conversion to words
    // only adds the notice, and the book can still be printed.
    if (!extenso)
        return ResultadoRegraCom<TextosLivro>(ResultadoRegra::feitoComAviso(extenso.mensagem, TipoMsg::Erro), t);
    return ResultadoRegraCom<TextosLivro>::feitoCom(t);
}

} // namespace vx::estoque
