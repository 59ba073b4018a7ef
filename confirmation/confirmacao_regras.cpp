/*
 * Numbers an order's partial confirmations, writes and removes confirmed items with their stock
 * movement, and works out the linked payment checks and commission rates. The writing functions
 * ending in Em run inside a set of writes the caller owns, and the namesakes without that ending
 * wrap them in one of their own, turning a changed row into a conflict. Writes lock the order row
 * first and the stock rows after it, and both the open quantities and the next code are read under
 * that order lock. A confirmation debits stock only when ConfirmacaoBaixaEstoque says so, and the
 * same quantity then goes into the day's exit row. The payment and commission functions work on
 * the shared datasets of the data modules, so they depend on, and change, what those hold open.
 */
#include "confirmation/confirmacao_regras.h"

#include "core/valores.h"

#include "core/controle.h"
#include "core/db/campo.h"
#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/modulos/modulo_dados.h"
#include "core/modulos/modulos.h"
#include "core/usecundaria_dados.h"
#include "confirmation/servicos_confirmacao.h"
#include "finance/financeiro_regras.h"
#include "core/db/gravacao_conjunta.h"
#include "catalogue/regras_estoque.h"
#include "confirmation/regras_apoio_conf.h"

#include <QVariantMap>

#include <cmath>
#include <map>
#include <memory>
#include <optional>

namespace vx::confirmacao {

// Two letters, so ehParcial rejects it: the total confirmation has no part in the numbering of the
// partial ones.
const char *const CodigoTotal = "CT";
// The codes are two digits wide, so after "99" there is no next one to give.
const char *const MsgLimiteParciais =
    "Pedido já tem 99 confirmações parciais.  Nova confirmação negada.";

namespace {

using apoio_conf::Con;
using apoio_conf::NovaGravacao;

// Only the shape is tested: "07" passes, "7" and "CT" do not. "00" passes too, which is why
// CriaConfirmacaoParcial excludes it by name.
bool ehParcial(const QString &c)
{
    return c.size() == 2 && c[0].isDigit() && c[1].isDigit();
}

// The highest live two-digit code of the order among the codes given.
int maiorParcial(const std::vector<QVariantList> &rows)
{
    // Starting from zero makes an order without partial confirmations get "01" as its next code.
    int maior = 0;
    for (const QVariantList &r : rows) {
        const QString c = r[0].toString().trimmed();
        if (ehParcial(c))
            maior = std::max(maior, c.toInt());
    }
    return maior;
}

// FLAG 3 marks a deleted row, here as in the other statements, so the code of a deleted
// confirmation can be given again.
const QString SqlCodigos = QStringLiteral("select Codigo from PAPedC where Flag <> 3 and CodPed = cast(? as varchar(7))");

using apoio_conf::AbreConsulta;

// Locks the live order row in the set of writes; false when there is none.
bool bloqueiaPedido(db::GravacaoConjunta &g, const QString &codPed)
{
    // The lock lasts until the set is confirmed or undone, so whatever is read after it about the
    // order's confirmations stays true for other code that takes the same lock first.
    return g.bloqueia({QStringLiteral("select Codigo from PAPed where Flag <> 3"),
                       QStringLiteral("and Codigo = cast(:CODPED as varchar(7))"), QStringLiteral("with lock")},
                      {{QStringLiteral("CODPED"), codPed}})
           > 0;
}

// The grade is left out on purpose: stock and exit rows are found by product, colour and type, and
// items that differ only in grade share one stock row.
QVariantMap chaveItem(const ItemConf &it)
{
    return estoque::ParametrosItemPA(it.codProd, it.codCor, it.codTipo);
}

} // namespace

// Goes one past the highest code and does not fill gaps: with "01", "03" and "CT" live it gives
// "04". Nothing is locked here, so another station may take the code meanwhile;
// CriaConfirmacaoParcial works it out again under the lock. No value comes back once "99" is in
// use.
std::optional<QString> ProximoCodigoParcial(const QString &codPed, db::Conexao *conexao)
{
    const int maior = maiorParcial(Con(conexao).linhas(SqlCodigos, {codPed.trimmed()}));
    if (maior >= 99)
        return std::nullopt;
    return QString::number(maior + 1).rightJustified(2, QLatin1Char('0'));
}

// The comparison is of text and not of numbers, and letters sort after digits: among "01", "12"
// and "CT" the answer is "CT". An order without live confirmations gives an empty string.
QString MaiorCodigo(const QString &codPed, db::Conexao *conexao)
{
    QString maior;
    for (const QVariantList &r : Con(conexao).linhas(SqlCodigos, {codPed.trimmed()})) {
        const QString c = r[0].toString().trimmed();
        if (c > maior)
            maior = c;
    }
    return maior;
}

// Gives the ids of the matching headers joined by "-", such as "15-22", or an empty string when
// there are none. With incluiExcluidos the deleted headers come too, but the ordering puts the
// live ones first, so the first id is a live one whenever one exists.
QString AbrePAPedC(const QString &codConf, const QString &codPed, bool incluiExcluidos)
{
    QString sql = QStringLiteral("select ID from PAPedC where ");
    if (!incluiExcluidos)
        sql += QStringLiteral("Flag <> 3 and ");
    sql += QStringLiteral("Codigo = cast(? as varchar(2)) and CodPed = cast(? as varchar(7)) "
                          "order by case when Flag = 3 then 1 else 0 end, ID");
    QStringList ids;
    for (const QVariantList &r : Con(nullptr).linhas(sql, {codConf.trimmed(), codPed.trimmed()}))
        ids << r[0].toString();
    return ids.join(QLatin1Char('-'));
}

// Creates the header of a partial confirmation. An empty codigo asks for the next free number, a
// given one is used if it is valid and not taken. Each refusal found after the set is opened
// undoes it before returning, so the order row is not left locked while the user reads the
// message.
ResultadoRegraCom<ConfirmacaoCriada> CriaConfirmacaoParcial(const QString &codPed, const QString &codigo,
                                                            const QDate &dtConf, db::Conexao *conexao)
{
    // A single digit is padded before any test, so "7" is checked, compared and stored as "07";
    // otherwise it would not match an existing "07".
    QString cod = codigo.trimmed();
    if (cod.size() == 1 && cod[0].isDigit())
        cod.prepend(QLatin1Char('0'));
    if (!cod.isEmpty() && (!ehParcial(cod) || cod == QLatin1String("00"))) {
        return ResultadoRegra::recusa(QStringLiteral("Código da confirmação inválido.  Informe de \"01\" a \"99\"."));
    }
    std::unique_ptr<db::GravacaoConjunta> g = NovaGravacao(conexao);
    try {
        // The order row locked: a second station taking a code of the same order waits
        // here, then sees this one's header.
        if (!bloqueiaPedido(*g, codPed)) {
            g->desfaz();
            return ResultadoRegra::recusa(QStringLiteral("Número do Pedido : ") + codPed + QStringLiteral("\rPedido não localizado."));
        }
        // Read after the lock and in the same set. One pass collects the three facts the decisions
        // below need: the highest partial code, whether "CT" exists, and whether the wanted code
        // is in use.
        db::DataSet *codigos = g->consulta({QStringLiteral("select Codigo from PAPedC where Flag <> 3"),
                                            QStringLiteral("and CodPed = cast(:CODPED as varchar(7))")});
        codigos->setParametro(QStringLiteral("CODPED"), codPed.trimmed());
        codigos->open();
        int maior = 0;
        bool total = false, tomado = false;
        for (codigos->first(); !codigos->eof(); codigos->next()) {
            const QString c = codigos->campo(QStringLiteral("CODIGO")).asString().trimmed();
            total = total || c == QLatin1String(CodigoTotal);
            tomado = tomado || c == cod;
            if (ehParcial(c))
                maior = std::max(maior, c.toInt());
        }
        // Comes before the choice of code because a total confirmation rules out a partial one
        // whatever its number.
        if (total) {
            g->desfaz();
            return ResultadoRegra::recusa(QStringLiteral("Número do Pedido : ") + codPed
                          + QStringLiteral("\r\rPedido já teve confirmação total.  Confirmação parcial negada."));
        }
        // The tomado flag counts only for a code the user gave; a generated code is above every
        // partial one found, so it cannot collide.
        if (cod.isEmpty()) {
            if (maior >= 99) {
                g->desfaz();
                return ResultadoRegra::recusa(QString::fromUtf8(MsgLimiteParciais));
            }
            cod = QString::number(maior + 1).rightJustified(2, QLatin1Char('0'));
        } else if (tomado) {
            g->desfaz();
            return ResultadoRegra::recusa(QStringLiteral("Número do Pedido : ") + codPed + QStringLiteral("\rNúmero da Confirmação : ") + cod
                          + QStringLiteral("\r\rConfirmação já existe.  Inclusão negada."));
        }
        // A generator is not rolled back with the transaction, so a number taken here and not used
        // leaves a gap in the ids. Taking it after the refusals keeps refused attempts from using
        // numbers up.
        db::DataSet *gen = g->consulta({QStringLiteral("select gen_id(Gen_PAPedC, 1) as ID from rdb$database")});
        gen->open();
        const int id = gen->campo(QStringLiteral("ID")).asInteger();
        db::DataSet *cab = g->conjunto(FModulePA->IBDSPAPedC);
        db::AbreVazio(cab, {QStringLiteral("select * from PAPedC")});
        cab->append();
        cab->campo(QStringLiteral("ID")).setAsInteger(id);
        cab->campo(QStringLiteral("CODIGO")).setAsString(cod);
        cab->campo(QStringLiteral("CODPED")).setAsString(codPed.trimmed());
        cab->campo(QStringLiteral("DTCONF")).setValor(dtConf);
        g->grava(cab);
        g->confirma();
        // The code returned is the one stored, padded or generated, and the caller should go on
        // with it rather than with what was typed.
        return ResultadoRegraCom<ConfirmacaoCriada>::feitoCom({cod, id});
    } catch (const db::RegistroAlterado &) {
        g->desfaz();
        return ResultadoRegra::conflito();
    }
}

namespace {

// Adds up the rows of ds slot by slot: two rows with 10 and 5 in slot 1 give 15, and an empty
// dataset gives zeros. It serves for confirmed items and, in GravaItemConfirmadoEm, for the
// order's own items, since without the grid several rows can match one product.
Quantidades confirmadoEm(db::DataSet *ds)
{
    Quantidades q{};
    for (ds->first(); !ds->eof(); ds->next())
        for (int n = 1; n <= QtSlots; ++n)
            q[size_t(n - 1)] += estoque::ValorSlot(ds, n);
    return q;
}

// Selects what the order's other confirmations hold of an item. CODCONF leaves out the
// confirmation being worked on, so its own rows do not reduce what it may still take. Without
// comGrade there is no grade condition and all grades of the product count together.
QStringList sqlConfirmado(bool comGrade)
{
    QStringList sql{QStringLiteral("select * from PAPedItemC a where a.Flag <> 3"),
                    QStringLiteral("and a.CodPed = cast(:CODPED as varchar(7))")};
    sql << estoque::CondicoesItemPA();
    if (comGrade)
        sql << QStringLiteral("and a.Grade = cast(:GRADE as varchar(6))");
    sql << QStringLiteral("and a.CodConf <> cast(:CODCONF as varchar(2))");
    return sql;
}

// Must mirror sqlConfirmado: GRADE is supplied under the same comGrade test that puts it in the
// statement, so the parameters and the text have to be changed together.
QVariantMap paramsConfirmado(const ItemConf &item, bool comGrade, const QString &exceptoConf)
{
    QVariantMap p = chaveItem(item);
    p.insert(QStringLiteral("CODPED"), item.codPed.trimmed());
    if (comGrade)
        p.insert(QStringLiteral("GRADE"), item.grade.trimmed());
    p.insert(QStringLiteral("CODCONF"), exceptoConf.trimmed());
    return p;
}

} // namespace

// Open quantity per slot is the ordered one less what the other confirmations took: 100 ordered
// and 60 confirmed leave 40. A slot confirmed beyond the order comes out negative. The order is
// not locked here, so the figure can be out of date by the time of writing, and
// GravaItemConfirmadoEm computes it again.
Quantidades QtAberta(const ItemConf &item, const Quantidades &pedido, bool comGrade, const QString &exceptoConf,
                     db::Conexao *conexao)
{
    // A read on a transaction of its own, rolled back when done.
    std::unique_ptr<db::GravacaoConjunta> g = NovaGravacao(conexao);
    db::DataSet *ds = g->consulta(sqlConfirmado(comGrade));
    const QVariantMap p = paramsConfirmado(item, comGrade, exceptoConf);
    for (auto it = p.cbegin(); it != p.cend(); ++it)
        ds->setParametro(it.key(), it.value());
    ds->open();
    const Quantidades conf = confirmadoEm(ds);
    Quantidades r{};
    for (size_t i = 0; i < r.size(); ++i)
        r[i] = pedido[i] - conf[i];
    return r;
}

// Gives the factor that turns a quantity in the item's unit into the stock's unit. With the grid
// it is 1 and nothing is looked up; otherwise the calculation may come back as a refusal, which
// the caller has to test before using the value.
ResultadoRegraCom<Exato> FatorUnidade(bool comGrade, const QString &codCliente, const QString &codProd, const QString &codTipo,
                                      const QString &unidEstoque, const QString &unidItem)
{
    if (comGrade)
        return ResultadoRegraCom<Exato>::feitoCom(Exato(1));
    // The units go in as item then stock, the reverse of this function's own parameters. Both are
    // strings, so a swap would compile and give the wrong factor.
    return FModuleSif->CalculaFatorKg(codCliente, codProd, codTipo, unidItem, unidEstoque);
}

// PAPedBaixaEst switched on takes precedence: confirmations then leave the stock alone even when
// PAConfBaixa is on. Writing, removing and the total confirmation all ask here, so they agree on
// whether stock moves.
bool ConfirmacaoBaixaEstoque()
{
    return Controle::SimDoControle(QStringLiteral("PAConfBaixa")) && !Controle::SimDoControle(QStringLiteral("PAPedBaixaEst"));
}

namespace {

// The checks, the debits and the returns all convert through this one function, so a quantity is
// rounded the same way wherever it is used. With factor 0.12346 and quantity 3, the product
// 0.37038 becomes 0.3704. Four decimals is also the scale of the parameters in sqlBaixaEstoque.
Fixo vezes(const Exato &fator, Fixo q)
{
    return (fator * q).arredonda(4);
}

// The exit day row of the item for the day and grid kind, opened in ds.
void abreSaidaDia(db::DataSet *ds, const ItemConf &it, const QDate &dia, bool comGrade)
{
    // In the exit table GRADE holds "Sim" or "Não" and not a grade, so one product can have two
    // rows on the same day, one for each grid kind. The ordering settles which row is current if
    // more than one matches.
    QStringList sql = estoque::SelectComNomes(QStringLiteral("PASaida"), estoque::Material::ProdutoAcabado);
    sql << estoque::CondicoesItemPA() << QStringLiteral("and a.DtLanc = :DTLANC")
        << (comGrade ? QStringLiteral("and a.Grade = 'Sim'") : QStringLiteral("and a.Grade <> 'Sim'"))
        << QStringLiteral("order by a.Codigo");
    QVariantMap p = chaveItem(it);
    p.insert(QStringLiteral("DTLANC"), dia);
    AbreConsulta(ds, sql, p);
}


// Ends with a blank line, so that the caller can append its reason directly.
QString identificaItem(const ItemConfirmado &ic, bool comGrade)
{
    QString t = QStringLiteral("Produto : ") + ic.item.codProd + QStringLiteral(" - ") + ic.prod
                + QStringLiteral("\rCor : ") + ic.item.codCor + QStringLiteral("\rTipo : ") + ic.item.codTipo;
    if (comGrade)
        t += QStringLiteral("\rGrade : ") + ic.item.grade;
    return t + QStringLiteral("\r\r");
}

} // namespace

namespace {

// A confirmed item's row appended to item (a dataset shaped as PAPEDITEMC) and written.
void gravaLinhaConfirmada(db::GravacaoConjunta &g, db::DataSet *item, const ItemConfirmado &ic)
{
    // The dataset stays open between calls, so a confirmation of many items appends row after row
    // to the same one.
    item->append();
    item->campo(QStringLiteral("ID_CONF")).setAsInteger(ic.idConf);
    item->campo(QStringLiteral("CODCONF")).setAsString(ic.codConf);
    item->campo(QStringLiteral("CODPED")).setAsString(ic.item.codPed.trimmed());
    item->campo(QStringLiteral("CODPROD")).setAsString(ic.item.codProd.trimmed());
    // Cut to 40 characters, the same length sqlBaixaEstoque declares for the product name.
    item->campo(QStringLiteral("PROD")).setAsString(ic.prod.left(40));
    item->campo(QStringLiteral("GRADE")).setAsString(ic.item.grade.trimmed());
    item->campo(QStringLiteral("CODCOR")).setAsString(ic.item.codCor.trimmed());
    item->campo(QStringLiteral("CODTIPO")).setAsString(ic.item.codTipo.trimmed());
    item->campo(QStringLiteral("UNID")).setAsString(ic.unid);
    item->campo(QStringLiteral("VRBRUTO")).setAsFixo(ic.vrBruto);
    item->campo(QStringLiteral("VRLIQ")).setAsFixo(ic.vrLiq);
    // QTGRADE and PESOREAL are optional: when the caller has no value the field is left unset,
    // which is different from storing a zero.
    if (ic.qtGrade)
        item->campo(QStringLiteral("QTGRADE")).setAsFixo(*ic.qtGrade);
    if (ic.pesoReal)
        item->campo(QStringLiteral("PESOREAL")).setValor(*ic.pesoReal);
    // Slots with zero are left unset as well, in line with the exit rows, where sqlBaixaEstoque
    // turns a zero into null.
    for (int n = 1; n <= QtSlots; ++n)
        if (!ic.qt[size_t(n - 1)].ehZero())
            item->campo(estoque::NomeSlot(n)).setAsFixo(ic.qt[size_t(n - 1)]);
    g.grava(item);
}

// The refusal of a quantity above the open one.
ResultadoRegra recusaAcimaDoAberto(const ItemConfirmado &ic, bool comGrade, Fixo aberto, Fixo q)
{
    return ResultadoRegra::recusa(identificaItem(ic, comGrade) + QStringLiteral("Quantidade em aberto : ") + aberto.paraTexto()
                                  + QStringLiteral("\rQuantidade informada : ") + q.paraTexto()
                                  + QStringLiteral("\r\rQuantidade maior que a quantidade em aberto.  Inclusão negada."));
}

// The refusal of a stock row that does not cover the item (est: what the row holds now).
ResultadoRegra recusaEstoqueInsuficiente(const ItemConfirmado &ic, bool comGrade, Fixo est, Fixo q)
{
    return ResultadoRegra::recusa(identificaItem(ic, comGrade) + QStringLiteral("Estoque atual : ") + est.paraTexto()
                                  + QStringLiteral("\rQuantidade informada : ") + q.paraTexto()
                                  + QStringLiteral("\r\rEstoque insuficiente.  Inclusão negada."));
}

ResultadoRegra recusaSemEstoque(const ItemConfirmado &ic, bool comGrade)
{
    return ResultadoRegra::recusa(identificaItem(ic, comGrade)
                                  + QStringLiteral("Produto não localizado no estoque.  Inclusão negada."));
}

} // namespace

// Writes one item inside the caller's set: lock the order, check the open quantity, lock and check
// the stock, then insert the item, raise the exit row and debit the stock. A refusal only returns,
// so the caller must undo the set, as GravaItemConfirmado does. A row changed by another station
// leaves as an exception.
ResultadoRegra GravaItemConfirmadoEm(db::GravacaoConjunta &gc, const ItemConfirmado &ic, bool comGrade,
                                     const QDate &dia, bool aceitaAcimaDoAberto)
{
    const bool baixa = ConfirmacaoBaixaEstoque();
    db::GravacaoConjunta *g = &gc;
    // The item's datasets go when it is written (a confirmation of many items keeps the
    // statements, not the datasets).
    struct DoItem {
        db::GravacaoConjunta &g;
        std::vector<db::DataSet *> v;
        // Hands back the dataset it registers, so it can be wrapped around the call that creates
        // it.
        db::DataSet *operator()(db::DataSet *d)
        {
            v.push_back(d);
            return d;
        }
        // Runs on each way out, including the refusals and an exception, so a new return needs no
        // release of its own. Datasets registered here must not be used after the function ends.
        ~DoItem()
        {
            for (db::DataSet *d : v)
                g.solta(d);
        }
    } doItem{gc, {}};
    if (!bloqueiaPedido(*g, ic.item.codPed))
        return ResultadoRegra::recusa(QStringLiteral("Número do Pedido : ") + ic.item.codPed
                                      + QStringLiteral("\rPedido não localizado."));
    // What the order asks of the item, and what the other confirmations took: read under
    // the order's lock.
    QStringList sqlPed{QStringLiteral("select * from ")
                           + (Controle::SimDoControle(QStringLiteral("Lote")) ? QStringLiteral("PAPedItemL")
                                                                              : QStringLiteral("PAPedItem"))
                           + QStringLiteral(" a where a.Flag <> 3"),
                       QStringLiteral("and a.CodPed = cast(:CODPED as varchar(7))")};
    // Without the grid the order's rows of all grades match and are added together, the same
    // grouping sqlConfirmado uses, so the two sums can be subtracted.
    sqlPed << estoque::CondicoesItemPA();
    if (comGrade)
        sqlPed << QStringLiteral("and a.Grade = cast(:GRADE as varchar(6))");
    db::DataSet *ped = doItem(g->consulta(sqlPed));
    const QVariantMap pp = paramsConfirmado(ic.item, comGrade, ic.codConf);
    // The same parameters feed both statements, but this one has no CODCONF condition, so that one
    // is skipped.
    for (auto it = pp.cbegin(); it != pp.cend(); ++it)
        if (it.key() != QLatin1String("CODCONF"))
            ped->setParametro(it.key(), it.value());
    ped->open();
    const Quantidades pedido = confirmadoEm(ped);
    db::DataSet *outras = doItem(g->consulta(sqlConfirmado(comGrade)));
    for (auto it = pp.cbegin(); it != pp.cend(); ++it)
        outras->setParametro(it.key(), it.value());
    outras->open();
    const Quantidades conf = confirmadoEm(outras);
    // With 100 ordered and 60 in other confirmations, 40 is open and 50 is refused.
    // aceitaAcimaDoAberto lets the 50 through only without the grid; with the grid the limit holds
    // regardless. A negative quantity is turned down in either case.
    for (int n = 1; n <= QtSlots; ++n) {
        const Fixo q = ic.qt[size_t(n - 1)];
        const Fixo aberto = pedido[size_t(n - 1)] - conf[size_t(n - 1)];
        if (q < Fixo() || (q > aberto && (comGrade || !aceitaAcimaDoAberto)))
            return recusaAcimaDoAberto(ic, comGrade, aberto, q);
    }
    // Declared outside the debit block because the checks here and the debit further down work on
    // the same locked row.
    db::DataSet *est = doItem(g->conjunto(FModulePA->IBDSPAEstoque));
    if (baixa) {
        // The row is locked before its quantities are compared, so no other station can use up the
        // stock between this check and the debit. A product without a stock row is refused.
        if (!estoque::BloqueiaEstoquePA(*g, est, chaveItem(ic.item)))
            return recusaSemEstoque(ic, comGrade);
        // All slots are compared before the first write. The quantity is converted to the stock's
        // unit first, since the row is kept in that unit.
        for (int n = 1; n <= QtSlots; ++n) {
            const Fixo q = vezes(ic.fator, ic.qt[size_t(n - 1)]);
            if (q > estoque::ValorSlot(est, n))
                return recusaEstoqueInsuficiente(ic, comGrade, estoque::ValorSlot(est, n), q);
        }
    }
    db::DataSet *item = doItem(g->conjunto(FModulePA->IBDSPAPedItemC));
    db::AbreVazio(item, {QStringLiteral("select * from PAPedItemC")});
    gravaLinhaConfirmada(*g, item, ic);
    if (baixa) {
        db::DataSet *saida = doItem(g->conjunto(FModulePA->IBDSPASaida));
        // Looked up while the stock row is locked, so that two confirmations of the same product
        // do not each find the day without an exit row and both create one.
        abreSaidaDia(saida, ic.item, dia, comGrade);
        if (saida->isEmpty()) {
            saida->append();
            saida->campo(QStringLiteral("DTLANC")).setValor(dia);
            saida->campo(QStringLiteral("CODPROD")).setAsString(ic.item.codProd.trimmed());
            // The name comes from the stock row, while the confirmed item keeps the name given in
            // the order.
            saida->campo(QStringLiteral("PROD")).setAsString(est->campo(QStringLiteral("PROD")).asString());
            saida->campo(QStringLiteral("CODCOR")).setAsString(ic.item.codCor.trimmed());
            saida->campo(QStringLiteral("CODTIPO")).setAsString(ic.item.codTipo.trimmed());
            saida->campo(QStringLiteral("GRADE")).setAsString(comGrade ? QStringLiteral("Sim") : QStringLiteral("Não"));
        } else {
            saida->edit();
        }
        est->edit();
        // Each slot moves by the same amount in opposite directions: with factor 0.5 and quantity
        // 10, the exit row gains 5 and the stock loses 5. Zero slots are skipped, so neither row
        // is touched there.
        for (int n = 1; n <= QtSlots; ++n) {
            const Fixo q = vezes(ic.fator, ic.qt[size_t(n - 1)]);
            if (q.ehZero())
                continue;
            estoque::SomaSlot(saida, n, q);
            estoque::SomaSlot(est, n, -q);
        }
        g->grava(saida);
        g->grava(est);
    }
    return ResultadoRegra();
}

namespace {

// One stock row's debit by the items of a confirmation and today's exit row raised by the
// same (made when the day has none), in one command: the row is debited only when it
// covers every slot (feito 0 otherwise, nothing written).  What the data module's datasets
// write: the stock row and an exit row found stamped as altered (FLAG 2), an exit row made
// stamped as inserted (FLAG 1), or as altered when more than one item raised it (the first
// made it, the next ones changed it).
QString sqlBaixaEstoque()
{
    QStringList qs, baixa, cobre, soma, novos;
    // One fragment per slot, each naming the slot's parameter q1, q2 and so on. In each text arg
    // replaces all the occurrences of %1.
    for (int n = 1; n <= QtSlots; ++n) {
        qs << QStringLiteral("q%1 numeric(18,4) = ?").arg(n);
        // A zero quantity keeps the column exactly as it is, so an empty slot stays null instead
        // of becoming 0.
        baixa << QStringLiteral("QT%1 = iif(:q%1 = 0, QT%1, coalesce(QT%1, 0) - :q%1)").arg(n);
        // The condition applies even to a slot where nothing is asked: a stock of -1 fails against
        // a quantity of 0. recusaEstoqueDosItens gives the same answer, since 0 is greater than
        // -1, and the two must stay in agreement for the refusal to be explained.
        cobre << QStringLiteral("coalesce(QT%1, 0) >= :q%1").arg(n);
        soma << QStringLiteral("QT%1 = iif(:q%1 = 0, QT%1, coalesce(QT%1, 0) + :q%1)").arg(n);
        novos << QStringLiteral("nullif(:q%1, 0)").arg(n);
    }
    QStringList colunas;
    for (int n = 1; n <= QtSlots; ++n)
        colunas << QStringLiteral("QT%1").arg(n);
    // The comparison operator cannot be a parameter, so the text is used twice, with "=" for the
    // grid and "<>" without it. cod starts null and stays so when no row is found, which is what
    // decides between insert and update.
    const QString saidaDoDia = QStringLiteral("select first 1 Codigo from PASaida where CodProd = :p and CodCor = :c "
                                              "and CodTipo = :t and DtLanc = :dia and Grade %1 'Sim' and Flag <> 3 "
                                              "order by Codigo into :cod; ");
    // The parameters are positional, so this order is a contract with the list built in
    // GravaItensConfirmadosEm: the codes, comgrade, the date, the two stamps, the item count and
    // then the slots. The suspend is outside the row_count test, so a row with feito comes back
    // whether or not the debit took place.
    return QStringLiteral("execute block (p varchar(15) = ?, c varchar(3) = ?, t varchar(3) = ?, comgrade smallint = ?, "
                          "dia date = ?, alterado varchar(75) = ?, inserido varchar(75) = ?, vezes integer = ?, ")
           + qs.join(QStringLiteral(", "))
           + QStringLiteral(") returns (feito smallint) as "
                            "declare variable prod varchar(40); declare variable cod integer; "
                            "begin "
                            "feito = 0; "
                            "update PAEstoque set ")
           + baixa.join(QStringLiteral(", "))
           + QStringLiteral(", UDHUM = :alterado, FLAG = 2 "
                            "where CodProd = :p and CodCor = :c and CodTipo = :t and Flag <> 3 and ")
           + cobre.join(QStringLiteral(" and "))
           + QStringLiteral(" returning Prod into :prod; "
                            "if (row_count > 0) then begin "
                            "feito = 1; "
                            "if (comgrade = 1) then ")
           + saidaDoDia.arg(QStringLiteral("="))
           + QStringLiteral("else ") + saidaDoDia.arg(QStringLiteral("<>"))
           + QStringLiteral("if (cod is null) then "
                            "insert into PASaida (DtLanc, CodProd, Prod, CodCor, CodTipo, Grade, ")
           + colunas.join(QStringLiteral(", "))
           + QStringLiteral(", UDHUM, Flag) values (:dia, :p, :prod, :c, :t, iif(:comgrade = 1, 'Sim', 'Não'), ")
           + novos.join(QStringLiteral(", "))
           + QStringLiteral(", iif(:vezes > 1, :alterado, :inserido), iif(:vezes > 1, 2, 1)); "
                            "else update PASaida set ")
           + soma.join(QStringLiteral(", "))
           + QStringLiteral(", UDHUM = :alterado, FLAG = 2 where Codigo = :cod; "
                            "end "
                            "suspend; "
                            "end");
}

using Chave = std::array<QString, 3>;

// Trimmed, so that codes differing only in surrounding blanks fall on the same stock row. It is
// also the sort key of the debits.
Chave chaveEstoque(const ItemConf &it)
{
    return {it.codProd.trimmed(), it.codCor.trimmed(), it.codTipo.trimmed()};
}

// The refusal the items confirmed one by one would meet on the stock rows as they stand now
// (read in the set): the first item in the order's sequence without a stock row, or above
// what its row holds after the items before it; done when the rows cover every item.
ResultadoRegra recusaEstoqueDosItens(db::GravacaoConjunta &g, const std::vector<ItemConfirmado> &itens, bool comGrade)
{
    // The running balance of each stock row met so far; an entry without a value means the product
    // has no stock row. If a row holds 10 and two items ask 6 each, the first leaves 4 and the
    // second is refused with 4 as the current stock.
    std::map<Chave, std::optional<Quantidades>> saldo;
    QStringList sql{QStringLiteral("select * from PAEstoque a where a.Flag <> 3")};
    sql << estoque::CondicoesItemPA();
    for (const ItemConfirmado &ic : itens) {
        const Chave k = chaveEstoque(ic.item);
        // Each stock row is read once, at the first item that uses it, and its dataset released at
        // once; later items work on the balance in memory.
        if (!saldo.count(k)) {
            db::DataSet *est = g.consulta(sql);
            const QVariantMap p = chaveItem(ic.item);
            for (auto it = p.cbegin(); it != p.cend(); ++it)
                est->setParametro(it.key(), it.value());
            est->open();
            std::optional<Quantidades> q;
            if (!est->isEmpty()) {
                q = Quantidades{};
                for (int n = 1; n <= QtSlots; ++n)
                    (*q)[size_t(n - 1)] = estoque::ValorSlot(est, n);
            }
            g.solta(est);
            saldo[k] = q;
        }
        std::optional<Quantidades> &s = saldo[k];
        if (!s)
            return recusaSemEstoque(ic, comGrade);
        for (int n = 1; n <= QtSlots; ++n) {
            const Fixo q = vezes(ic.fator, ic.qt[size_t(n - 1)]);
            if (q > (*s)[size_t(n - 1)])
                return recusaEstoqueInsuficiente(ic, comGrade, (*s)[size_t(n - 1)], q);
        }
        // Subtracted only after all slots of the item have passed, so the next item sees what this
        // one leaves.
        for (int n = 1; n <= QtSlots; ++n) {
            const Fixo q = vezes(ic.fator, ic.qt[size_t(n - 1)]);
            if (!q.ehZero())
                (*s)[size_t(n - 1)] -= q;
        }
    }
    return ResultadoRegra();
}

} // namespace

// Refuses at the first negative slot and touches no database row. GravaItensConfirmadosEm runs it
// as well, but ConfirmaTotal calls it beforehand so that it can tell a later refusal comes from
// the stock.
ResultadoRegra ConfereQuantidadesNegativas(const std::vector<ItemConfirmado> &itens, bool comGrade)
{
    for (const ItemConfirmado &ic : itens) {
        for (int n = 1; n <= QtSlots; ++n) {
            const Fixo q = ic.qt[size_t(n - 1)];
            if (q < Fixo()) {
                // The open quantity shown is the sum over the items of the same product, and of
                // the same grade when the grid is on. Items of 10 and -3 without the grid show 7
                // open against -3 informed.
                Fixo aberto;
                for (const ItemConfirmado &outro : itens)
                    if (chaveEstoque(outro.item) == chaveEstoque(ic.item)
                        && (!comGrade || outro.item.grade.trimmed() == ic.item.grade.trimmed()))
                        aberto += outro.qt[size_t(n - 1)];
                return recusaAcimaDoAberto(ic, comGrade, aberto, q);
            }
        }
    }
    return ResultadoRegra();
}

// The many-item counterpart of GravaItemConfirmadoEm. It neither locks the order nor compares with
// the open quantities: the caller must hold the order's lock and pass quantities that are the
// order's own, as ConfirmaTotal does. The stock rows are touched last, which keeps them locked for
// the shortest time. A stock refusal has already undone the whole set on return, while a negative
// quantity returns before anything is written.
ResultadoRegra GravaItensConfirmadosEm(db::GravacaoConjunta &g, const std::vector<ItemConfirmado> &itens, bool comGrade,
                                       const QDate &dia)
{
    if (const ResultadoRegra negativa = ConfereQuantidadesNegativas(itens, comGrade); !negativa)
        return negativa;
    db::DataSet *item = g.conjunto(FModulePA->IBDSPAPedItemC);
    db::AbreVazio(item, {QStringLiteral("select * from PAPedItemC")});
    for (const ItemConfirmado &ic : itens)
        gravaLinhaConfirmada(g, item, ic);
    g.solta(item);
    if (!ConfirmacaoBaixaEstoque())
        return ResultadoRegra();
    // Each stock row's slots: the sum of its items' quantities in stock units.
    struct Baixa {
        Quantidades q{};
        int itens = 0;
    };
    // A sorted map, so the rows are debited in key order by each station that runs this. Two
    // confirmations sharing products then wait for one another instead of each holding a row the
    // other needs.
    std::map<Chave, Baixa> baixas;
    for (const ItemConfirmado &ic : itens) {
        // Each item is rounded before it is added, which gives the same total as debiting one by
        // one. With factor 0.33333, two items of 1 give 0.3333 + 0.3333 = 0.6666, whereas rounding
        // the sum would give 0.6667.
        Baixa &b = baixas[chaveEstoque(ic.item)];
        ++b.itens;
        for (int n = 1; n <= QtSlots; ++n)
            b.q[size_t(n - 1)] += vezes(ic.fator, ic.qt[size_t(n - 1)]);
    }
    // The text does not depend on the arguments, so it is built once and reused for each stock row
    // and each call.
    static const QString sql = sqlBaixaEstoque();
    const QString alterado = CarimboUDHUM(2), inserido = CarimboUDHUM(1);
    for (const auto &[k, b] : baixas) {   // in the order of the keys
        // Follows the parameter order declared in sqlBaixaEstoque, with the slot quantities
        // appended last. The item count decides how a new exit row is stamped.
        QVariantList p{k[0], k[1], k[2], comGrade ? 1 : 0, dia, alterado, inserido, b.itens};
        for (const Fixo &q : b.q)
            p << QVariant::fromValue(q);
        const auto r = g.linhasEmFila(sql, p);
        // Anything but a returned 1 means no debit: either there is no live stock row or some slot
        // is not covered. The command does not say which, so the rows are read again below to find
        // the item and the reason.
        if (r.empty() || r[0].value(0).toInt() != 1) {
            // Nothing of it stays: the rows as they stand now say which item goes beyond.
            g.desfaz();
            const ResultadoRegra recusa = recusaEstoqueDosItens(g, itens, comGrade);
            // Ends the reading just made, so no transaction stays open while the refusal goes back
            // to the caller.
            g.desfaz();
            // Covered again by now (another station gave stock back meanwhile): the
            // confirmation is tried again by the user.
            return recusa.feito() ? ResultadoRegra::conflito() : recusa;
        }
    }
    return ResultadoRegra();
}

// For a single item, with a transaction of its own: a refusal or a conflict undoes it all, and
// only a full success is confirmed.
ResultadoRegra GravaItemConfirmado(const ItemConfirmado &ic, bool comGrade, const QDate &dia, bool aceitaAcimaDoAberto,
                                   db::Conexao *conexao)
{
    std::unique_ptr<db::GravacaoConjunta> g = NovaGravacao(conexao);
    try {
        const ResultadoRegra r = GravaItemConfirmadoEm(*g, ic, comGrade, dia, aceitaAcimaDoAberto);
        if (!r.feito()) {
            g->desfaz();
            return r;
        }
        g->confirma();
        return r;
    } catch (const db::RegistroAlterado &) {
        g->desfaz();
        return ResultadoRegra::conflito();
    }
}

void ExcluiItemConfirmadoEm(db::GravacaoConjunta &gc, int codigoItem, bool comGrade, const Exato &fator, const QDate &dia)
{
    const bool baixa = ConfirmacaoBaixaEstoque();
    db::GravacaoConjunta *g = &gc;
    {
        db::DataSet *item = g->conjunto(FModulePA->IBDSPAPedItemC);
        AbreConsulta(item, {QStringLiteral("select * from PAPedItemC where Flag <> 3 and Codigo = :CODIGO")},
             {{QStringLiteral("CODIGO"), codigoItem}});
        // An item already gone is treated like a row changed by another station, and
        // ExcluiItemConfirmado turns the exception into a conflict.
        if (item->isEmpty())
            throw db::RegistroAlterado();
        ItemConf it{item->campo(QStringLiteral("CODPED")).asString(), item->campo(QStringLiteral("CODPROD")).asString(),
                    item->campo(QStringLiteral("CODCOR")).asString(), item->campo(QStringLiteral("CODTIPO")).asString(),
                    item->campo(QStringLiteral("GRADE")).asString()};
        // Copied out while the row is still current; the stock return below works from these
        // copies and not from the deleted row.
        Quantidades qt{};
        for (int n = 1; n <= QtSlots; ++n)
            qt[size_t(n - 1)] = estoque::ValorSlot(item, n);
        // The order row comes before the stock row, the same sequence the confirmation follows, so
        // that the two operations do not block each other crosswise.
        bloqueiaPedido(*g, it.codPed);
        g->marcaExcluido(item);
        if (baixa) {
            db::DataSet *est = g->conjunto(FModulePA->IBDSPAEstoque);
            // When the product no longer has a stock row the item is still removed, and neither
            // the stock nor the exit row changes.
            if (estoque::BloqueiaEstoquePA(*g, est, chaveItem(it))) {
                db::DataSet *saida = g->conjunto(FModulePA->IBDSPASaida);
                abreSaidaDia(saida, it, dia, comGrade);
                est->edit();
                if (!saida->isEmpty())
                    saida->edit();
                for (int n = 1; n <= QtSlots; ++n) {
                    const Fixo q = vezes(fator, qt[size_t(n - 1)]);
                    if (q.ehZero())
                        continue;
                    estoque::SomaSlot(est, n, q);
                    // The stock gets its quantity back even when the day has no exit row; no row
                    // is created just to hold a negative exit.
                    if (!saida->isEmpty())
                        estoque::SomaSlot(saida, n, -q);
                }
                g->grava(est);
                if (!saida->isEmpty())
                    g->grava(saida);
            }
        }
    }
}

// A conflict here covers two cases alike: the item no longer exists, or one of the rows involved
// was changed elsewhere.
ResultadoRegra ExcluiItemConfirmado(int codigoItem, bool comGrade, const Exato &fator, const QDate &dia,
                                    db::Conexao *conexao)
{
    std::unique_ptr<db::GravacaoConjunta> g = NovaGravacao(conexao);
    try {
        ExcluiItemConfirmadoEm(*g, codigoItem, comGrade, fator, dia);
        g->confirma();
        return ResultadoRegra();
    } catch (const db::RegistroAlterado &) {
        g->desfaz();
        return ResultadoRegra::conflito();
    }
}

// ---------------------------------------------------------------------------------------

namespace {

// Payment belongs to one side at a time: to the order when PAPedGerarDoc is on, to the
// confirmation when it is off. The result is true for the side that has none, and the callers then
// finish without doing anything.
bool ladoSemPagamento(bool ladoPedido)
{
    const bool doPedido = Controle::SimDoControle(QStringLiteral("PAPedGerarDoc"));
    return ladoPedido != doPedido;
}

// Leaves the linked receivables and cheques open in the shared document datasets, replacing
// whatever those held before.
void abreVinculados(const QString &codVinc)
{
    AbreConsulta(FModuleDoc->IBDSRec,
         {QStringLiteral("select * from Rec"), QStringLiteral("where Flag <> 3"),
          QStringLiteral("and CodVinc = cast(:CODVINC as varchar(25))"), QStringLiteral("order by DtVenc, Codigo")},
         {{QStringLiteral("CODVINC"), codVinc}});
    AbreConsulta(FModuleDoc->IBDSRCh,
         {QStringLiteral("select * from RCh"), QStringLiteral("where Flag <> 3"),
          QStringLiteral("and CodVinc = cast(:CODVINC as varchar(25))"), QStringLiteral("order by Data, CodBanco, Cheque")},
         {{QStringLiteral("CODVINC"), codVinc}});
}

using apoio_conf::Txt;

} // namespace

// Tells whether the linked payment may still be changed. Receivables are examined before cheques
// and the first blocked one refuses, naming the document. The loop stops there, so the dataset is
// left on the blocked row.
ResultadoRegra VerificaPgtoVinc(const QString &codConf, const QString &codPed, bool ladoPedido)
{
    if (ladoSemPagamento(ladoPedido))
        return ResultadoRegra();
    abreVinculados(financeiro::CodVinc(codPed, codConf));
    db::DataSet *rec = FModuleDoc->IBDSRec;
    for (rec->first(); !rec->eof(); rec->next()) {
        // An empty reason means the document is free; any text is the explanation placed in the
        // refusal.
        const QString motivo = financeiro::MotivoRecBloqueado(Txt(rec, "BAIXA"), rec->campo(QStringLiteral("VRCONTA")).asFixo());
        if (motivo.isEmpty())
            continue;
        return ResultadoRegra::recusa(QStringLiteral("Nº do Documento : ") + Txt(rec, "CODIGO") + QStringLiteral("\rTipo : ")
                                          + Txt(rec, "TIPO") + QStringLiteral("\r\r") + motivo
                                          + QStringLiteral("\rAlteração no pagamento negada!"),
                                      TipoMsg::Cuidado);
    }
    db::DataSet *rch = FModuleDoc->IBDSRCh;
    for (rch->first(); !rch->eof(); rch->next()) {
        const QString motivo = financeiro::MotivoChequeBloqueado(Txt(rch, "DEVOL"), Txt(rch, "BAIXA"), Txt(rch, "REP"));
        if (motivo.isEmpty())
            continue;
        return ResultadoRegra::recusa(QStringLiteral("Banco : ") + Txt(rch, "CODBANCO") + QStringLiteral(" - ")
                                          + Txt(rch, "BANCO") + QStringLiteral("\rNº Cheque : ") + Txt(rch, "CHEQUE")
                                          + QStringLiteral("\rNº Conta : ") + Txt(rch, "CONTA") + QStringLiteral("\r\r")
                                          + motivo + QStringLiteral("\rAlteração no pagamento negada!"),
                                      TipoMsg::Cuidado);
    }
    return ResultadoRegra();
}

// Opens the payment of an order or confirmation, unless a fiscal document was already issued for
// it. It does not test whether existing payments are settled; that is the work of
// VerificaPgtoVinc.
ResultadoRegra GeraRecVinc(const QString &codConf, const QString &codPed, bool ladoPedido)
{
    if (ladoSemPagamento(ladoPedido))
        return ResultadoRegra();
    // The code "PD" skips the check, which looks for a confirmation header under the given code.
    if (codConf.trimmed() != QLatin1String("PD")) {
        const QVariant df = FModule->conexao()->valor(
            QStringLiteral("select CodDF from PAPedC where Flag <> 3 and Codigo = cast(? as varchar(2)) "
                           "and CodPed = cast(? as varchar(7))"),
            {codConf.trimmed(), codPed.trimmed()});
        // A missing header, a null and a blank CodDF all count as no fiscal document.
        if (df.isValid() && !df.toString().trimmed().isEmpty()) {
            return ResultadoRegra::recusa(QStringLiteral("Número do Pedido : ") + codPed
                                              + QStringLiteral("\rNúmero da Confirmação : ") + codConf
                                              + QStringLiteral("\rNúmero do Documento Fiscal : ") + df.toString().trimmed()
                                              + QStringLiteral("\r\rPedido já teve confirmação e documento fiscal emitido.")
                                              + QStringLiteral("\rGeração de recebimento vinculado negado!"),
                                          TipoMsg::Cuidado);
        }
    }
    servicos::AbrePAPgto(codConf.trimmed(), codPed.trimmed());
    return ResultadoRegra();
}

// ---------------------------------------------------------------------------------------

namespace {

// The first tier (highest META first) that valor reaches.
Fixo faixa(const QString &sql, const QVariantList &params, Fixo valor)
{
    // Relies on the statement ordering by Meta from highest to lowest. With tiers 10000 at 3 and
    // 5000 at 2, a value of 7000 skips the first and gives 2, exactly 5000 also gives 2, and 3000
    // reaches none and gives zero.
    for (const QVariantList &r : FModule->conexao()->linhas(sql, params))
        if (FixoDe(r[0]) <= valor)
            return FixoDe(r[1]);
    return Fixo();
}

// The seller is the current row of the shared employee dataset, so the caller must have positioned
// it. An invalid value stands for no seller, which a plain 0 would not make clear.
QVariant codVendAtual()
{
    db::DataSet *f = FModulePA->IBDSFuncion;
    if (!f->active() || f->isEmpty())
        return QVariant();
    return f->campo(QStringLiteral("CODIGO")).asInteger();
}

// Without a current employee the rate is zero and not an error.
Fixo comissFuncion(const char *col)
{
    db::DataSet *f = FModulePA->IBDSFuncion;
    if (!f->active() || f->isEmpty())
        return Fixo();
    return f->campo(QLatin1String(col)).asFixo();
}

// "yyyymm" of a date typed dd/mm/yy or dd/mm/yyyy; "" when it is no date.
QString competDaData(const QString &data)
{
    const QString t = data.trimmed();
    QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    // A two-digit year is read as 19xx, so "05/03/24" becomes 1924 and is moved to 2024, giving
    // "202403", while "05/03/87" stays in 1987.
    if (!d.isValid()) {
        d = QDate::fromString(t, QStringLiteral("dd/MM/yy"));
        if (d.isValid() && d.year() < 1950)   // the two-digit year window of the common routines
            d = d.addYears(100);
    }
    return d.isValid() ? d.toString(QStringLiteral("yyyyMM")) : QString();
}

} // namespace

// The commission type decides where the rate comes from: the employee, the product's stock row, or
// a table of targets that valor has to reach. A type not handled here falls back to the employee's
// COMISS1. Missing data, such as no seller or an incomplete product code, gives zero.
Fixo TaxaComiss(const QString &compet, const QString &tipoComiss, int tipoCalc, Fixo valor, const QString &codProd,
                const QString &codCor, const QString &codTipo)
{
    if (tipoComiss == QLatin1String("002"))
        return comissFuncion(tipoCalc == 2 ? "COMISS2" : "COMISS1");
    if (tipoComiss == QLatin1String("102")) {
        if (codProd.trimmed().isEmpty() || codCor.trimmed().isEmpty() || codTipo.trimmed().isEmpty())
            return Fixo();
        // Reopens the shared stock dataset on this product, so a caller that was using it loses
        // its current row.
        db::DataSet *est = FModulePA->IBDSPAEstoque;
        QStringList sql = estoque::SelectComNomes(QStringLiteral("PAEstoque"), estoque::Material::ProdutoAcabado);
        sql << estoque::CondicoesItemPA();
        AbreConsulta(est, sql, estoque::ParametrosItemPA(codProd, codCor, codTipo));
        return est->isEmpty() ? Fixo() : est->campo(QStringLiteral("COMISS")).asFixo();
    }
    if (tipoComiss == QLatin1String("201"))
        return faixa(QStringLiteral("select Meta, Comiss from MetaComiss where Flag <> 3 order by Meta desc"), {}, valor);
    if (tipoComiss == QLatin1String("401") || tipoComiss == QLatin1String("402")) {
        // Both types look for the seller's own targets; "401" has one table for all periods, while
        // "402" has targets per month.
        const QVariant vend = codVendAtual();
        if (!vend.isValid())
            return Fixo();
        if (tipoComiss == QLatin1String("401"))
            return faixa(QStringLiteral("select Meta, Comiss from MetaVend where Flag <> 3 and CodVend = ? "
                                        "order by Meta desc"),
                         {vend}, valor);
        // Expects "mm/yyyy" and turns it into the stored form: "03/2024" becomes "202403". Any
        // other length or separator gives a zero rate.
        const QString c = compet.trimmed();
        if (c.size() != 7 || c[2] != QLatin1Char('/'))
            return Fixo();
        const QString yyyymm = c.mid(3, 4) + c.left(2);
        return faixa(QStringLiteral("select Meta, Comiss from MetaVend2 where Flag <> 3 and CodVend = ? "
                                    "and Compet = cast(? as char(6)) order by Meta desc"),
                     {vend, yyyymm}, valor);
    }
    return comissFuncion("COMISS1");
}

// Applies the customer's monthly discount to valor, and only for type "002". Whatever is missing
// (a numeric customer code, a readable date, a discount row) returns valor unchanged, so the
// caller cannot tell these cases apart.
Fixo DescMetaCliente(const QString &tipoComiss, const QString &codCliente, const QString &data, Fixo valor)
{
    if (tipoComiss != QLatin1String("002"))
        return valor;
    bool ok = false;
    const int cliente = codCliente.trimmed().toInt(&ok);
    const QString compet = competDaData(data);
    if (!ok || compet.isEmpty())
        return valor;
    // The ordering makes the choice stable when a customer has more than one live row for the same
    // month.
    const QVariant desc = FModule->conexao()->valor(
        QStringLiteral("select Descont from MetaCliente where Flag <> 3 and CodCliente = ? and Compet = cast(? as char(6)) "
                       "order by Codigo"),
        {cliente, compet});
    if (!desc.isValid())
        return valor;
    const Fixo d = FixoDe(desc);
    return valores::DescontoMeta(valor, d);
}

// Tries the discount on a value of 100 and looks for a difference, so it follows the same
// conditions as DescMetaCliente. A row whose discount leaves 100 unchanged counts as no discount.
bool TemDescMetaCliente(const QString &tipoComiss, const QString &codCliente, const QString &data)
{
    return DescMetaCliente(tipoComiss, codCliente, data, Fixo(100)) != Fixo(100);
}

} // namespace vx::confirmacao
