/*
 * Carries out manual stock movements as single transactions: an entry or exit is added to the
 * item's row of that day and to its stock row, and a deletion marks the movement and reverses its
 * quantities. Each action gets its own unit of work, takes datasets from it by the family's model,
 * and opens them with SQL built from the item's codes. Entries, exits and their deletions read the
 * stock row, lock it, read it again and only then check and write. The steps between opening and
 * committing sit in a try block, so a row changed by another station is rolled back and returned
 * as a conflict. Notices about stock levels are built from totals copied before the commit.
 */
#include "stock/movimento_regras.h"

#include "core/db/campo.h"
#include "core/modulos/modulo_dados.h"
#include "core/modulos/modulos.h"
#include "core/db/gravacao_conjunta.h"
#include "core/usecundaria_dados.h"

#include <QVariantMap>

namespace vx::estoque {

namespace {

// The three model functions pick the module dataset that an action hands to its unit of work
// through conjunto. The family's module must already exist, because its pointer is followed here.
// The null after the switch is reached only by a value outside the enum.
db::DataSet *modeloEstoque(Familia f)
{
    switch (f) {
    case Familia::PA: return FModulePA->IBDSPAEstoque;
    case Familia::MP: return FModuleMP->IBDSMPEstoque;
    case Familia::MD: return FModuleMD->IBDSMDEstoque;
    }
    return nullptr;
}

db::DataSet *modeloEntrada(Familia f)
{
    switch (f) {
    case Familia::PA: return FModulePA->IBDSPAEnt;
    case Familia::MP: return FModuleMP->IBDSMPEnt;
    case Familia::MD: return FModuleMD->IBDSMDEnt;
    }
    return nullptr;
}

db::DataSet *modeloSaida(Familia f)
{
    switch (f) {
    case Familia::PA: return FModulePA->IBDSPASaida;
    case Familia::MP: return FModuleMP->IBDSMPSaida;
    case Familia::MD: return FModuleMD->IBDSMDSaida;
    }
    return nullptr;
}

// An integer code as its parameter; a text that is no integer names no row.
bool inteiro(const QString &t, QVariant &v)
{
    // Blanks around the code are dropped, so " 12 " gives 12, while "12a", an empty text or a
    // number too large for an int returns false and leaves v untouched. The callers must therefore
    // test the result before using v.
    bool ok = false;
    const int n = t.trimmed().toInt(&ok);
    if (ok)
        v = n;
    return ok;
}

// The conditions naming the item (and, with porFornecedor, its supplier) on the columns
// of alias ("a." or ""), with their parameters.  False when a code cannot name a row.
bool condicoesItem(Familia f, const ItemEstoque &it, bool porFornecedor, const QString &alias, QStringList &sql,
                   QVariantMap &params)
{
    // Each piece starts with "and", so the caller's SQL must already have an open where clause.
    // The cast gives the text parameter a type of its own, varchar(60), instead of one taken from
    // the column it is compared with.
    sql << QStringLiteral("and %1CodProd = cast(:CODPROD as varchar(60))").arg(alias);
    params.insert(QStringLiteral("CODPROD"), it.codProd.trimmed());
    // Raw material keeps colour and type as integers, finished product as texts. Colour "05"
    // therefore finds colour 5 in raw material, but in finished product it matches only the text
    // "05". On a false return sql and params are left half filled and must not be used to read
    // rows.
    if (f == Familia::MP) {
        QVariant cor, tipo;
        if (!inteiro(it.codCor, cor) || !inteiro(it.codTipo, tipo))
            return false;
        sql << QStringLiteral("and %1CodCor = :CODCOR").arg(alias) << QStringLiteral("and %1CodTipo = :CODTIPO").arg(alias);
        params.insert(QStringLiteral("CODCOR"), cor);
        params.insert(QStringLiteral("CODTIPO"), tipo);
    } else if (f == Familia::PA) {
        sql << QStringLiteral("and %1CodCor = cast(:CODCOR as varchar(60))").arg(alias)
            << QStringLiteral("and %1CodTipo = cast(:CODTIPO as varchar(60))").arg(alias);
        params.insert(QStringLiteral("CODCOR"), it.codCor.trimmed());
        params.insert(QStringLiteral("CODTIPO"), it.codTipo.trimmed());
    }
    // Miscellaneous material has the supplier in its key, so the condition is added for it
    // whatever porFornecedor says. For the other families it narrows the search only when the
    // caller asks.
    if (f == Familia::MD || porFornecedor) {
        QVariant forn;
        if (!inteiro(it.codFornec, forn))
            return false;
        sql << QStringLiteral("and %1CodFornec = :CODFORNEC").arg(alias);
        params.insert(QStringLiteral("CODFORNEC"), forn);
    }
    return true;
}

void abreComParametros(db::DataSet *ds, const QStringList &sql, const QVariantMap &params)
{
    // An action opens the same stock dataset more than once, so the old rows and parameters are
    // dropped before the new SQL goes in. Parameters are bound by name, so the alphabetical order
    // in which the map yields them does not matter.
    ds->close();
    ds->limpaParametros();
    ds->setSql(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        ds->setParametro(it.key(), it.value());
    ds->open();
}

// Opens ds on the live rows of the item in tabela (the day's rows with a valid dia).
void abreDoItem(db::DataSet *ds, Familia f, const QString &tabela, const ItemEstoque &it, const QDate &dia,
                bool porFornecedor = false)
{
    // Miscellaneous material is read from its bare table, and the other families through a select
    // whose main table has the alias "a.". The alias chosen here must match that select, since
    // every condition added below is prefixed with it.
    const bool md = f == Familia::MD;
    QStringList sql = md ? QStringList{QStringLiteral("select * from ") + tabela, QStringLiteral("where Flag <> 3")}
                         : SelectComNomes(tabela, MaterialDe(f));
    const QString alias = md ? QString() : QStringLiteral("a.");
    QVariantMap params;
    if (!condicoesItem(f, it, porFornecedor, alias, sql, params)) {
        // No row can match: opened empty, without reading the table.
        db::AbreVazio(ds, sql);
        return;
    }
    // The date decides which kind of row is wanted: stock rows are read with an empty QDate and
    // get no date condition. A caller after a day row must pass a valid date, or the rows of every
    // day would match.
    if (dia.isValid()) {
        sql << QStringLiteral("and %1DtLanc = :DTLANC").arg(alias);
        params.insert(QStringLiteral("DTLANC"), dia);
    }
    // Movement rows in the order they were made: "the first row" of a day is its oldest.
    if (dia.isValid())
        sql << QStringLiteral("order by %1Codigo").arg(alias);
    abreComParametros(ds, sql, params);
}

// Opens ds on the live movement row of that code.
void abreMovimento(db::DataSet *ds, Familia f, const QString &tabela, int codigo)
{
    // The << binds tighter than the ?:, so the condition with the "a." alias is added only to the
    // second select. The first list already carries its own condition on Codigo without an alias.
    QStringList sql = f == Familia::MD
                          ? QStringList{QStringLiteral("select * from ") + tabela, QStringLiteral("where Flag <> 3"),
                                        QStringLiteral("and Codigo = :CODIGO")}
                          : SelectComNomes(tabela, MaterialDe(f)) << QStringLiteral("and a.Codigo = :CODIGO");
    abreComParametros(ds, sql, {{QStringLiteral("CODIGO"), codigo}});
}

// Locks the item's live stock rows until the action ends.
void bloqueiaEstoque(db::GravacaoConjunta &g, Familia f, const ItemEstoque &it)
{
    // The lock uses a plain select on the stock table alone, because "with lock" does not work on
    // a joined select. The conditions are the same as in the reading, without supplier filter or
    // alias, so the rows locked are the rows read. Codes that cannot name a row leave nothing to
    // lock.
    QStringList sql{QStringLiteral("select CodProd from ") + TabelaEstoque(f), QStringLiteral("where Flag <> 3")};
    QVariantMap params;
    if (!condicoesItem(f, it, false, QString(), sql, params))
        return;
    sql << QStringLiteral("with lock");
    g.bloqueia(sql, params);
}

// Reads the stock row again after the lock: what the check and the write see is the row
// as it stands now.  False when it is gone.
bool releEstoque(db::GravacaoConjunta &g, db::DataSet *est, Familia f, const ItemEstoque &it)
{
    // The order matters: reading before locking would leave a gap in which another station could
    // still change the quantities just read. The reopening also replaces the values ds held from
    // the first reading.
    bloqueiaEstoque(g, f, it);
    abreDoItem(est, f, TabelaEstoque(f), it, QDate());
    return !est->isEmpty();
}

// Writes one value by three routes: an invalid or null value clears the column, a text is cut to
// the column's size, and anything else is passed on as it is. A 45-character description in a text
// column of size 40 keeps its first 40 characters instead of failing the write.
void poe(db::DataSet *ds, const QString &coluna, const QVariant &v)
{
    db::Campo &c = ds->campo(coluna);
    if (!v.isValid() || v.isNull()) {
        c.clear();
        return;
    }
    if (c.tipo() == db::TipoCampo::Texto && c.tamanho() > 0 && v.metaType().id() == QMetaType::QString) {
        c.setAsString(v.toString().left(c.tamanho()));
        return;
    }
    c.setValor(v);
}

// The pairs are written in list order, so if a column appears twice the later value stays.
void poeColunas(db::DataSet *ds, const Colunas &cols)
{
    for (const auto &c : cols)
        poe(ds, c.first, c.second);
}

Fixo valor(db::DataSet *ds, const char *c)
{
    return ds->campo(QLatin1String(c)).asFixo();
}

// Stock total: the slots, or QUANT.
Fixo totalDe(Familia f, db::DataSet *ds)
{
    return f == Familia::MD ? valor(ds, "QUANT") : TotalSlots(ds);
}

// Only "Sim" counts as kept with the grid. Any other text, blank included, counts as without it.
bool gradeSim(db::DataSet *ds)
{
    return TextoDaColuna(ds, "GRADE").trimmed() == QLatin1String("Sim");
}

// The item's key columns into a new or edited row.
void poeItem(db::DataSet *ds, Familia f, const ItemEstoque &it, const QString &prod, bool fornecedor)
{
    // The codes are stored trimmed, just as condicoesItem trims them for the search, so that a row
    // written here is found again by the next movement of the item.
    poe(ds, QStringLiteral("CODPROD"), it.codProd.trimmed());
    poe(ds, QStringLiteral("PROD"), prod);
    if (f != Familia::MD) {
        poe(ds, QStringLiteral("CODCOR"), it.codCor.trimmed());
        poe(ds, QStringLiteral("CODTIPO"), it.codTipo.trimmed());
    }
    if (fornecedor)
        poe(ds, QStringLiteral("CODFORNEC"), it.codFornec.trimmed().toInt());
}

// The dataset must already be open on the item's rows. With several rows the one it stands on
// after opening is edited, which for a day row is the oldest.
void editaOuInclui(db::DataSet *ds)
{
    if (ds->isEmpty())
        ds->append();
    else
        ds->edit();
}

// Adds sinal x the typed quantities to the row: with the grid every slot typed and not 0,
// else slot 1 (or QUANT), zero included.
void somaQuant(Familia f, db::DataSet *ds, const QuantMovimento &q, int sinal)
{
    // Only the sign of sinal counts, not its size. With 10 in the row and 4 typed, +1 leaves 14
    // and -1 leaves 6. The row must already be in edit or append state.
    if (f == Familia::MD) {
        db::Campo &c = ds->campo(QStringLiteral("QUANT"));
        c.setAsFixo(c.asFixo() + (sinal < 0 ? -q.unica : q.unica));
        return;
    }
    if (q.comGrade) {
        for (int n = 1; n <= QtSlots; ++n) {
            // Slots are numbered from 1 in the columns and from 0 in the array, hence n - 1. An
            // empty slot and a typed 0 both leave the column untouched.
            const std::optional<Fixo> &v = q.porTamanho[size_t(n - 1)];
            if (v && !v->ehZero())
                SomaSlot(ds, n, sinal < 0 ? -*v : *v);
        }
    } else {
        SomaSlot(ds, 1, sinal < 0 ? -q.unica : q.unica);
    }
}

// A quantity in a message: as the user typed it, else in its shortest form.
QString comoDigitado(const QString &texto, const Fixo &v)
{
    // Typed "7,50" comes back as "7,50", so users recognise their own figure. Without a text the
    // number itself is formatted.
    return texto.trimmed().isEmpty() ? NumeroMsg(v) : texto.trimmed();
}

// Looks only at the quantities the movement will use: with the grid unica is ignored, without it
// the slots are. Empty slots are skipped, and zero is not negative.
bool negativo(const QuantMovimento &q)
{
    if (!q.comGrade)
        return q.unica < Fixo();
    for (const std::optional<Fixo> &v : q.porTamanho)
        if (v && *v < Fixo())
            return true;
    return false;
}

// The numbers of the entry within the columns that keep them: the master data of the stock
// row and each quantity (a value a form let through beyond its column is refused here, never
// left to the database).
ResultadoRegra cabeNasColunas(Familia f, const Entrada &e)
{
    // Only values held as Fixo are measured here; texts are cut to size later by poe. The first
    // value that does not fit ends the check with its own refusal.
    const QString tabela = TabelaEstoque(f);
    for (const auto &c : e.estoque)
        if (c.second.userType() == qMetaTypeId<Fixo>())
            if (ResultadoRegra r = ValorNaColuna(tabela, c.first, c.second.value<Fixo>()); !r)
                return r;
    // QT1 stands for every slot column, so all slots are measured by the same limit. The check
    // covers the quantities typed, not the sums they lead to.
    const QString qt = f == Familia::MD ? QStringLiteral("QUANT") : QStringLiteral("QT1");
    if (ResultadoRegra r = ValorNaColuna(tabela, qt, e.quant.unica); !r)
        return r;
    for (const std::optional<Fixo> &v : e.quant.porTamanho)
        if (v)
            if (ResultadoRegra r = ValorNaColuna(tabela, qt, *v); !r)
                return r;
    return ResultadoRegra();
}

const QString CanceladaSaida = QStringLiteral("Quantidade informada é maior que estoque atual.  Saida cancelada.");
const QString CanceladoEstorno = QStringLiteral("Quantidade atual do estoque é menor que a quantidade "
                                                "da entrada que será excluida.  Estorno no estoque cancelado.");
const QString SemEstoqueEstorno = QStringLiteral("Não localizado produto no estoque.  Estorno cancelado.");

// Each action locks the stock row before it reads it for the check: a station moving the
// same item meanwhile is waited for, and the check sees what it left.
std::unique_ptr<db::GravacaoConjunta> novaGravacao(db::Conexao *conexao)
{
    // Confirmed reading is what makes the second reading after the lock useful: it shows what
    // another station committed while this one waited. Without a connection from the caller the
    // unit of work is built without one.
    const auto l = db::GravacaoConjunta::Leitura::Confirmada;
    return conexao ? std::make_unique<db::GravacaoConjunta>(conexao, l) : std::make_unique<db::GravacaoConjunta>(l);
}

} // namespace

// The three name functions feed the SQL text directly, so their results must be the real table
// names. There is no default label, so a compiler can warn when a new family is missing from a
// switch.
QString TabelaEstoque(Familia f)
{
    switch (f) {
    case Familia::PA: return QStringLiteral("PAEstoque");
    case Familia::MP: return QStringLiteral("MPEstoque");
    case Familia::MD: return QStringLiteral("MDEstoque");
    }
    return QString();
}

QString TabelaEntrada(Familia f)
{
    switch (f) {
    case Familia::PA: return QStringLiteral("PAEnt");
    case Familia::MP: return QStringLiteral("MPEnt");
    case Familia::MD: return QStringLiteral("MDEnt");
    }
    return QString();
}

QString TabelaSaida(Familia f)
{
    switch (f) {
    case Familia::PA: return QStringLiteral("PASaida");
    case Familia::MP: return QStringLiteral("MPSaida");
    case Familia::MD: return QStringLiteral("MDSaida");
    }
    return QString();
}

// "38" and "P" give "38/P", a blank first name with "P" gives "P", and two blank names give an
// empty text.
QString NomeTamanhoSlot(const QString &serie1, const QString &serie2)
{
    const QString a = serie1.trimmed(), b = serie2.trimmed();
    if (!a.isEmpty() && !b.isEmpty())
        return a + QLatin1Char('/') + b;
    return a.isEmpty() ? b : a;
}

// ---------------------------------------------------------------------------------------

ResultadoRegra GravaEntrada(Familia f, const Entrada &e, db::Conexao *conexao, const Ganchos &ganchos)
{
    const bool md = f == Familia::MD;
    // The quantity fields take no minus sign; a negative entry would take from the stock.
    // An entry of nothing (0, or every slot empty) is taken: it registers the product's
    // master data.
    if (negativo(e.quant))
        return ResultadoRegra::recusa(QStringLiteral("Quantidade informada não pode ser negativa.  Entrada cancelada."),
                                      TipoMsg::Erro, QStringLiteral("quantidade"));
    if (ResultadoRegra r = cabeNasColunas(f, e); !r)
        return r;
    // These live outside the inner block so that the final notice can be built after the unit of
    // work is destroyed. They hold copies, not references to its datasets.
    Fixo total, minimo, maximo;
    {
        std::unique_ptr<db::GravacaoConjunta> g = novaGravacao(conexao);
        db::DataSet *est = g->conjunto(modeloEstoque(f));
        db::DataSet *dia = g->conjunto(modeloEntrada(f));
        try {
            abreDoItem(est, f, TabelaEstoque(f), e.item, QDate());
            if (ganchos.aposLeitura)
                ganchos.aposLeitura();
            // An item with no stock row skips the lock and is not an error here: the row is
            // created further down. If the row disappears between the two readings, existe is
            // false as well and est is left empty, so a new row is appended.
            const bool existe = !est->isEmpty() && releEstoque(*g, est, f, e.item);
            // The item keeps the grid kind it was created with.
            if (existe && !md && gradeSim(est) != e.quant.comGrade) {
                g->desfaz();   // the lock goes before the user reads the message
                return ResultadoRegra::recusa(e.quant.comGrade ? QStringLiteral("Produto já lançado sem grade.")
                                                               : QStringLiteral("Produto já lançado com grade."),
                                              TipoMsg::Cuidado);
            }

            // The day's row of the item (of the supplier too, for raw material).
            abreDoItem(dia, f, TabelaEntrada(f), e.item, e.dia, f == Familia::MP);
            editaOuInclui(dia);
            poeItem(dia, f, e.item, e.prod, f != Familia::PA);
            poe(dia, QStringLiteral("DTLANC"), e.dia);
            if (!md)
                poe(dia, QStringLiteral("GRADE"), e.quant.comGrade ? QStringLiteral("Sim") : QStringLiteral("Não"));
            poeColunas(dia, e.linhaDia);
            somaQuant(f, dia, e.quant, +1);
            g->grava(dia);
            if (ganchos.entreGravacoes)
                ganchos.entreGravacoes();

            editaOuInclui(est);
            // The supplier goes into the stock row only for miscellaneous material, where it is
            // part of the key. A raw-material stock row is shared by all suppliers, so the
            // supplier stays on the day row.
            poeItem(est, f, e.item, e.prod, md);
            // For miscellaneous material the further day columns are repeated in the stock row.
            // They are written before e.estoque, so the master data wins if both name the same
            // column.
            if (md)
                poeColunas(est, e.linhaDia);
            poeColunas(est, e.estoque);
            if (!md)
                poe(est, QStringLiteral("GRADE"), e.quant.comGrade ? QStringLiteral("Sim") : QStringLiteral("Não"));
            somaQuant(f, est, e.quant, +1);
            // The day row is already summed at this point, so its total for the day is passed, not
            // the quantity just typed. With 5 entered earlier and 3 now, the value is 8.
            AtualizaUltimoDia(est, "DtEnt", "QtEnt", e.dia, totalDe(f, dia));
            g->grava(est);
            total = totalDe(f, est);
            minimo = valor(est, "ESTMIN");
            maximo = valor(est, "ESTMAX");
            g->confirma();
        } catch (const db::RegistroAlterado &) {
            g->desfaz();
            return ResultadoRegra::conflito(g->mensagemConflito());
        }
    }
    return AvisoEstoqueEntrada(total, minimo, maximo);
}

ResultadoRegra GravaSaida(Familia f, const Saida &s, db::Conexao *conexao, const Ganchos &ganchos)
{
    const bool md = f == Familia::MD;
    if (negativo(s.quant)) {
        return ResultadoRegra::recusa(QStringLiteral("Quantidade informada não pode ser negativa.  Saida cancelada."));
    }
    Fixo total, minimo;
    {
        std::unique_ptr<db::GravacaoConjunta> g = novaGravacao(conexao);
        db::DataSet *est = g->conjunto(modeloEstoque(f));
        db::DataSet *dia = g->conjunto(modeloSaida(f));
        try {
            abreDoItem(est, f, TabelaEstoque(f), s.item, QDate());
            if (ganchos.aposLeitura)
                ganchos.aposLeitura();
            // Unlike an entry, an exit never creates a stock row: an item missing at the first
            // reading, or gone by the second, is refused.
            if (est->isEmpty() || !releEstoque(*g, est, f, s.item)) {
                g->desfaz();
                return ResultadoRegra::recusa(QStringLiteral("Produto não localizado no estoque.  Saída cancelada."));
            }
            if (!md && gradeSim(est) != s.quant.comGrade) {
                g->desfaz();
                return ResultadoRegra::recusa(s.quant.comGrade ? QStringLiteral("Produto já lançado sem grade.")
                                                               : QStringLiteral("Produto já lançado com grade."),
                                              TipoMsg::Cuidado);
            }
            // The check, on the locked row.
            if (md || !s.quant.comGrade) {
                const Fixo atual = md ? valor(est, "QUANT") : ValorSlot(est, 1);
                // The comparison is strict, so taking 10 out of 10 is accepted and leaves 0, while
                // 10,5 is refused.
                if (s.quant.unica > atual) {
                    g->desfaz();
                    return ResultadoRegra::recusa(QStringLiteral("Estoque atual : ") + NumeroMsg(atual)
                                                  + QStringLiteral("\rQuantidade informada : ")
                                                  + comoDigitado(s.quant.textoUnica, s.quant.unica) + QStringLiteral("\r\r")
                                                  + CanceladaSaida);
                }
            } else {
                for (int n = 1; n <= QtSlots; ++n) {
                    const std::optional<Fixo> &q = s.quant.porTamanho[size_t(n - 1)];
                    if (!q || !(*q > ValorSlot(est, n)))
                        continue;
                    // The stock figure is copied before the rollback, because the message needs it
                    // after the dataset's transaction has been undone.
                    const Fixo atual = ValorSlot(est, n);
                    g->desfaz();
                    // value() returns an empty text when the name list is shorter than the slot
                    // number, so a missing title only leaves a gap in the message.
                    return ResultadoRegra::recusa(QStringLiteral("Estoque atual no tamanho ") + s.nomesSlots.value(n - 1)
                                                  + QStringLiteral(" : ") + NumeroMsg(atual)
                                                  + QStringLiteral("\rQuantidade informada : ")
                                                  + comoDigitado(s.quant.textoPorTamanho[size_t(n - 1)], *q)
                                                  + QStringLiteral("\r\r") + CanceladaSaida);
                }
            }

            // Exits are not split by supplier for raw material, unlike entries: one day row
            // gathers all exits of the product, colour and type.
            abreDoItem(dia, f, TabelaSaida(f), s.item, s.dia);
            editaOuInclui(dia);
            poeItem(dia, f, s.item, s.prod, md);
            poe(dia, QStringLiteral("DTLANC"), s.dia);
            if (!md)
                poe(dia, QStringLiteral("GRADE"), s.quant.comGrade ? QStringLiteral("Sim") : QStringLiteral("Não"));
            poeColunas(dia, s.linhaDia);
            somaQuant(f, dia, s.quant, +1);
            g->grava(dia);
            if (ganchos.entreGravacoes)
                ganchos.entreGravacoes();

            // est still stands on the locked row that passed the check, so it is edited without
            // another reading. With 10 in stock, 3 taken earlier that day and 4 now, the day row
            // holds 7, the stock row 6, and 7 goes to the latest-day columns.
            est->edit();
            somaQuant(f, est, s.quant, -1);
            AtualizaUltimoDia(est, "DtSaida", "QtSaida", s.dia, totalDe(f, dia));
            g->grava(est);
            total = totalDe(f, est);
            minimo = valor(est, "ESTMIN");
            g->confirma();
        } catch (const db::RegistroAlterado &) {
            g->desfaz();
            return ResultadoRegra::conflito(g->mensagemConflito());
        }
    }
    return ResultadoRegra::feitoComAviso(TextoMinimoSaida(total, minimo), TipoMsg::Cuidado);
}

// ---------------------------------------------------------------------------------------

namespace {

// Rebuilds the item from the movement row itself, so a deletion reaches the stock row that
// movement belongs to. The supplier is copied only for miscellaneous material, because the other
// families' stock rows are not looked up by it.
ItemEstoque itemDaLinha(Familia f, db::DataSet *ds)
{
    ItemEstoque it;
    it.codProd = TextoDaColuna(ds, "CODPROD");
    if (f == Familia::MD) {
        it.codFornec = TextoDaColuna(ds, "CODFORNEC");
    } else {
        it.codCor = TextoDaColuna(ds, "CODCOR");
        it.codTipo = TextoDaColuna(ds, "CODTIPO");
    }
    return it;
}

} // namespace

ResultadoRegra ExcluiEntrada(Familia f, int codigo, bool comGrade, const QStringList &titulosSlots, db::Conexao *conexao,
                             const Ganchos &ganchos)
{
    const bool md = f == Familia::MD;
    // Stays empty when the item has no stock row. That keeps "nothing to take back from" apart
    // from a remaining total of 0, and the two end in different notices.
    std::optional<Fixo> restante;
    Fixo minimo;
    {
        std::unique_ptr<db::GravacaoConjunta> g = novaGravacao(conexao);
        db::DataSet *ent = g->conjunto(modeloEntrada(f));
        db::DataSet *est = g->conjunto(modeloEstoque(f));
        try {
            abreMovimento(ent, f, TabelaEntrada(f), codigo);
            // The search skips rows already marked deleted, so a second deletion of the same entry
            // is refused here and its quantities are not taken out twice.
            if (ent->isEmpty()) {
                g->desfaz();
                return ResultadoRegra::recusa(QStringLiteral("Falha na tentativa de exclusão"));
            }
            const ItemEstoque it = itemDaLinha(f, ent);
            abreDoItem(est, f, TabelaEstoque(f), it, QDate());
            if (ganchos.aposLeitura)
                ganchos.aposLeitura();
            const bool existe = !est->isEmpty() && releEstoque(*g, est, f, it);
            if (existe) {
                // Holds the text of the first shortage and doubles as the flag for it: the slot
                // loop stops as soon as it is filled. The test runs before any write, so a refusal
                // leaves both rows as they were.
                QString falta;
                if (md || !comGrade) {
                    const Fixo atual = md ? valor(est, "QUANT") : ValorSlot(est, 1);
                    const Fixo entrada = md ? valor(ent, "QUANT") : ValorSlot(ent, 1);
                    if (atual < entrada)
                        falta = QStringLiteral("Estoque atual : ") + NumeroMsg(atual)
                                + QStringLiteral("\rQuantidade informada : ") + NumeroMsg(entrada);
                } else {
                    for (int n = 1; n <= QtSlots && falta.isEmpty(); ++n)
                        if (ValorSlot(est, n) < ValorSlot(ent, n))
                            falta = QStringLiteral("Estoque atual no tamanho ") + titulosSlots.value(n - 1)
                                    + QStringLiteral(" : ") + NumeroMsg(ValorSlot(est, n))
                                    + QStringLiteral("\rQuantidade informada : ") + NumeroMsg(ValorSlot(ent, n));
                }
                if (!falta.isEmpty()) {
                    g->desfaz();
                    return ResultadoRegra::recusa(falta + QStringLiteral("\r\r") + CanceladoEstorno);
                }
            }

            // The entry is marked deleted even without a stock row. Its quantities are still read
            // from ent below.
            g->marcaExcluido(ent);
            if (ganchos.entreGravacoes)
                ganchos.entreGravacoes();
            if (existe) {
                est->edit();
                if (md) {
                    db::Campo &q = est->campo(QStringLiteral("QUANT"));
                    q.setAsFixo(q.asFixo() - valor(ent, "QUANT"));
                } else if (!comGrade) {
                    SomaSlot(est, 1, -ValorSlot(ent, 1));
                } else {
                    // Works slot by slot after all slots passed the check: stock 10 and entry 4
                    // leave 6. Slots with nothing in the entry are not touched.
                    for (int n = 1; n <= QtSlots; ++n)
                        if (!ValorSlot(ent, n).ehZero() && ValorSlot(est, n) > Fixo())
                            SomaSlot(est, n, -ValorSlot(ent, n));
                }
                g->grava(est);
                restante = totalDe(f, est);
                minimo = valor(est, "ESTMIN");
            }
            g->confirma();
        } catch (const db::RegistroAlterado &) {
            g->desfaz();
            return ResultadoRegra::conflito(g->mensagemConflito(true));
        }
    }
    if (!restante)
        return ResultadoRegra::feitoComAviso(SemEstoqueEstorno);
    // Reaching the minimum exactly already gives the notice: with a minimum of 5, a remaining 5 is
    // reported and a remaining 6 is not.
    if (!(minimo < *restante))
        return ResultadoRegra::feitoComAviso(QStringLiteral("Estoque atingiu o mínimo.\r\rEstoque atual : ")
                                             + NumeroMsg(*restante) + QStringLiteral("\rEstoque mínimo : ")
                                             + NumeroMsg(minimo));
    return ResultadoRegra();
}

// Needs no quantity check, since giving an exit back can only raise the stock. The item's stock
// row is still locked and read again, so the sum starts from the current figure.
ResultadoRegra ExcluiSaida(Familia f, int codigo, db::Conexao *conexao, const Ganchos &ganchos)
{
    std::unique_ptr<db::GravacaoConjunta> g = novaGravacao(conexao);
    db::DataSet *sai = g->conjunto(modeloSaida(f));
    db::DataSet *est = g->conjunto(modeloEstoque(f));
    try {
        abreMovimento(sai, f, TabelaSaida(f), codigo);
        if (sai->isEmpty()) {
            g->desfaz();
            return ResultadoRegra::recusa(QStringLiteral("Falha na tentativa de exclusão"));
        }
        const ItemEstoque it = itemDaLinha(f, sai);
        abreDoItem(est, f, TabelaEstoque(f), it, QDate());
        if (ganchos.aposLeitura)
            ganchos.aposLeitura();
        const bool existe = !est->isEmpty() && releEstoque(*g, est, f, it);
        // The row first: when another station deleted it meanwhile nothing is given back.
        g->marcaExcluido(sai);
        if (ganchos.entreGravacoes)
            ganchos.entreGravacoes();
        if (existe) {
            est->edit();
            if (f == Familia::MD) {
                db::Campo &q = est->campo(QStringLiteral("QUANT"));
                q.setAsFixo(q.asFixo() + valor(sai, "QUANT"));
            } else {
                // The same loop serves rows with and without the grid: somaQuant fills only slot 1
                // of a row without it, and the zero slots are skipped. With 6 in stock and an exit
                // of 4, the slot returns to 10.
                for (int n = 1; n <= QtSlots; ++n)
                    if (!ValorSlot(sai, n).ehZero())
                        SomaSlot(est, n, ValorSlot(sai, n));
            }
            g->grava(est);
        }
        // The commit comes before the missing stock row is reported, so in that case the exit is
        // still deleted and the user is only told that nothing was given back.
        g->confirma();
        if (!existe)
            return ResultadoRegra::feitoComAviso(SemEstoqueEstorno);
    } catch (const db::RegistroAlterado &) {
        g->desfaz();
        return ResultadoRegra::conflito(g->mensagemConflito(true));
    }
    return ResultadoRegra();
}

// Finds the row by the item's full key and marks it deleted without touching quantities. A row
// already marked is not found, so repeating the action ends in the refusal.
ResultadoRegra ExcluiEstoque(Familia f, const ItemEstoque &item, db::Conexao *conexao)
{
    std::unique_ptr<db::GravacaoConjunta> g = novaGravacao(conexao);
    db::DataSet *est = g->conjunto(modeloEstoque(f));
    try {
        abreDoItem(est, f, TabelaEstoque(f), item, QDate());
        if (est->isEmpty()) {
            g->desfaz();
            return ResultadoRegra::recusa(QStringLiteral("Falha na tentativa de exclusão"));
        }
        est->first();
        g->marcaExcluido(est);
        g->confirma();
    } catch (const db::RegistroAlterado &) {
        g->desfaz();
        return ResultadoRegra::conflito(g->mensagemConflito(true));
    }
    return ResultadoRegra();
}

// Reads the row the dataset stands on, so callers must make sure it is not empty first.
QString TextoDaColuna(db::DataSet *ds, const char *coluna)
{
    return ds->campo(QLatin1String(coluna)).asString();
}

} // namespace vx::estoque
