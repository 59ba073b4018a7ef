/*
 * Numbers production orders, adds their items and marks items deleted, in the tables PAPedPCP
 * (header) and PAPedItemPCP (items). Rows with Flag 3 count as deleted, so the queries that look
 * for live rows filter them out. Adding an item runs in a fixed order: required fields, then the
 * quantities settled from the grid, then header and item written through one GravacaoConjunta, so
 * that both stand or fall together. A row changed or removed by someone else surfaces as
 * RegistroAlterado, which the add and the delete turn into a conflict after undoing the joint
 * write.
 */
#include "sales/pcp_regras.h"

#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/modulos/modulo_dados.h"
#include "core/modulos/tfmodule.h"
#include "core/modulos/tfmodulepa2.h"
#include "core/usecundaria.h"
#include "core/usecundaria_dados.h"
#include "sales/pedido_regras.h"
#include "core/db/gravacao_conjunta.h"

namespace vx::vendas {

namespace {

// Puts a new statement on the data set and opens it. Clearing the parameters before setSql keeps
// those of the previous statement from lingering; this matters because the item query has one
// parameter more with a grid than without.
void reabrePcp(db::DataSet *ds, const QStringList &sql, const QVariantMap &params)
{
    ds->close();
    ds->limpaParametros();
    ds->setSql(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        ds->setParametro(it.key(), it.value());
    ds->open();
}

// The refusal of a required field left empty (done when it holds something).
ResultadoRegra exigidoPCP(const QString &valor, const char *nome)
{
    if (!valor.trimmed().isEmpty())
        return ResultadoRegra();
    return ResultadoRegra::recusa(QStringLiteral("Tem que ser informado ") + QString::fromUtf8(nome));
}

} // namespace

// Goes through a 64-bit integer, which drops the leading zeros. A text that does not parse as one
// comes back trimmed but otherwise as typed.
QString NumeroPCP(const QString &digitado)
{
    const QString t = digitado.trimmed();
    if (t.isEmpty())
        return QString();
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    return ok ? QString::number(n) : t;
}

// Each pass draws a fresh number, so a number already taken is skipped for good and the loop ends
// at the first one free.
ResultadoRegraCom<QString> NovoNumeroPCP()
{
    for (;;) {
        const ResultadoRegraCom<QString> gerado = AvancaGerador(QStringLiteral("Gen_PAPedPCP"), 1);
        if (!gerado)
            return gerado;
        const QString numero = gerado.valor;
        // An empty or zero result is no usable order number; it is refused with an empty message.
        if (numero.isEmpty() || numero == QLatin1String("0"))
            return ResultadoRegra::recusa(QString());
        // Counts live headers only: a number held just by a deleted header passes as free.
        const int vivos = FModule->conexao()->valor(QStringLiteral("select count(*) from PAPedPCP where Flag <> 3 "
                                                     "and Codigo = cast(? as varchar(7))"),
                                      {numero})
                              .toInt();
        if (vivos == 0)
            return ResultadoRegraCom<QString>::feitoCom(numero);
    }
}

Fixo GradePCP::total() const
{
    Fixo s;
    for (const Fixo &q : padrao)
        s += q;
    return s;
}

// A grid not found keeps the defaults: existe false, closed, and 15 zeros, so its total is zero
// too. Callers that divide by the total must test it first, as AcrescentaItemPCP does.
GradePCP LeGradePCP(const QString &codigo)
{
    GradePCP g;
    QStringList qts;
    for (int n = 1; n <= 15; ++n)
        qts << QStringLiteral("Qt%1").arg(n);
    const auto r = FModule->conexao()->linhas(QStringLiteral("select Aberta, ") + qts.join(QStringLiteral(", "))
                                    + QStringLiteral(" from Grade where Flag <> 3 and Codigo = cast(? as varchar(6))"),
                                {codigo.trimmed()});
    if (r.empty())
        return g;
    g.existe = true;
    g.aberta = r[0][0].toString().trimmed() == QLatin1String("Sim");
    // Column 0 is Aberta, so Qt1 to Qt15 sit at 1 to 15 of the row while padrao counts from 0. A
    // null standard counts as zero.
    for (int n = 0; n < 15; ++n)
        g.padrao[n] = r[0][1 + n].isNull() ? Fixo() : r[0][1 + n].value<Fixo>();
    return g;
}

// Multiplies and rounds as AcrescentaItemPCP does for a closed grid, so the panel shows what will
// be stored. With a standard of 3 and two grids the slot is 6. Change the rounding in both places
// or in neither.
QStringList SlotsPadrao(const GradePCP &g, qint64 grades)
{
    QStringList s;
    for (const Fixo &q : g.padrao) {
        const Fixo v = (q * Fixo(static_cast<long long>(grades))).arredonda(4, Arredondamento::Par);
        s << (v.ehZero() ? QString() : v.paraTexto());
    }
    return s;
}

ResultadoRegraCom<QString> AcrescentaItemPCP(const CabecalhoPCP &cab, const ItemPCP &item)
{
    if (!cab.dtPedido.isValid())
        return ResultadoRegra::recusa(QStringLiteral("Tem que ser informado data do pedido"));
    // The list is in order of precedence: the first empty field among product, colour and type is
    // the one reported, then the grid or the unit according to the kind of order.
    for (const ResultadoRegra &r : {exigidoPCP(item.codProd, "produto"), exigidoPCP(item.codCor, "cor"), exigidoPCP(item.codTipo, "tipo"),
                                    cab.comGrade ? exigidoPCP(item.grade, "grade") : exigidoPCP(item.unid, "unidade")})
        if (!r)
            return r;

    Fixo quant = item.quant;
    std::array<Fixo, 15> quantias{};
    std::array<bool, 15> dado{};
    if (cab.comGrade) {
        const GradePCP g = LeGradePCP(item.grade);
        const Fixo T = g.total();
        Fixo soma;
        for (int n = 0; n < 15; ++n) {
            quantias[n] = item.qts[size_t(n)];
            // dado marks the slots that will be written further down; a zero slot is not marked.
            dado[n] = !quantias[n].ehZero();
            soma += quantias[n];
        }
        // The total must not be zero here because it divides the quantity below. A grid without
        // standards, or one not found, falls to the branch of the typed slots instead.
        if (!g.aberta && !T.ehZero()) {
            // A closed grid takes whole grids only: the slots follow the number of grids.
            if (const ResultadoRegra m = ValidaMultiploGrade(T, quant); !m)
                return m;
            // For 24 on a grid whose standards add up to 12, grades is 2 and a slot with standard
            // 3 gets 6. Slots typed by the user are overwritten on a closed grid.
            const qint64 grades = quant.parteInteira() / T.parteInteira();
            for (int n = 0; n < 15; ++n) {
                quantias[n] = (g.padrao[n] * Fixo(static_cast<long long>(grades))).arredonda(4, Arredondamento::Par);
                dado[n] = !quantias[n].ehZero();
            }
        } else if (!soma.ehZero()) {
            // The typed slots outrank the typed quantity: slots of 5 and 7 store 12, whatever
            // item.quant held. With no slot typed the quantity stays as given.
            quant = soma;
            if (const ResultadoRegra m = ValidaMultiploGrade(soma, soma); !m)
                return m;
        }
        if (quant.ehZero())
            quant = Fixo(1);
    }

    db::GravacaoConjunta gc;
    try {
        QString numero = cab.codigo.trimmed();
        const bool novo = numero.isEmpty();
        if (novo) {
            // The number is drawn only after all the checks on the item have passed, so a refused
            // field or quantity uses up no number.
            const ResultadoRegraCom<QString> novoNumero = NovoNumeroPCP();
            if (!novoNumero)
                return novoNumero;
            numero = novoNumero.valor;
        }
        db::DataSet *h = gc.conjunto(FModulePA2->IBDSPAPedPCP);
        reabrePcp(h, {QStringLiteral("select * from PAPedPCP where Flag <> 3"), QStringLiteral("and Codigo = cast(:C as varchar(7))")},
             {{QStringLiteral("C"), numero}});
        // Cut to 100 before the comparison as well as before the write; otherwise a longer text
        // would differ from the stored one each time and rewrite the header with every item.
        const QString obs = cab.obs.left(100);
        // isEmpty comes first so that the fields are read only when there is a row.
        const bool igual = !h->isEmpty() && h->campo(QStringLiteral("DTPEDIDO")).asDate() == cab.dtPedido
                           && h->campo(QStringLiteral("NUMORDEM")).asString() == cab.numOrdem
                           && h->campo(QStringLiteral("OBS")).asString() == obs;
        if (!igual) {
            if (h->isEmpty()) {
                // No live header was found for a number the caller gave. This count leaves out the
                // Flag filter, so a hit means the order exists but is deleted, and it must not be
                // brought back by an item. With no row at all, a header is created under the given
                // number.
                if (!novo && FModule->conexao()->valor(QStringLiteral("select count(*) from PAPedPCP where Codigo = cast(? as varchar(7))"),
                                         {numero})
                                     .toInt()
                                 > 0)
                    throw db::RegistroAlterado();   // deleted meanwhile
                h->append();
                h->campo(QStringLiteral("CODIGO")).setAsString(numero);
            } else {
                h->edit();
            }
            h->campo(QStringLiteral("DTPEDIDO")).setAsDate(cab.dtPedido);
            h->campo(QStringLiteral("OBS")).setAsString(obs);
            h->campo(QStringLiteral("NUMORDEM")).setAsString(cab.numOrdem);
            h->campo(QStringLiteral("GRADE")).setAsString(cab.comGrade ? QStringLiteral("Sim") : QStringLiteral("Não"));
            gc.grava(h);
        }

        db::DataSet *it = gc.conjunto(FModulePA2->IBDSPAPedItemPCP);
        // The item's key is order, product, colour and type, plus the grid in grid mode. The same
        // product on two grids makes two items; the unit is not part of the key, so another unit
        // rewrites the same item.
        QStringList sql{QStringLiteral("select * from PAPedItemPCP where Flag <> 3"), QStringLiteral("and CodPed = cast(:C as varchar(7))"),
                        QStringLiteral("and CodProd = cast(:P as varchar(15))"), QStringLiteral("and CodCor = cast(:COR as varchar(3))"),
                        QStringLiteral("and CodTipo = cast(:T as varchar(3))")};
        QVariantMap params{{QStringLiteral("C"), numero},
                           {QStringLiteral("P"), item.codProd.trimmed()},
                           {QStringLiteral("COR"), item.codCor.trimmed()},
                           {QStringLiteral("T"), item.codTipo.trimmed()}};
        if (cab.comGrade) {
            sql << QStringLiteral("and Grade = cast(:G as varchar(6))");
            params.insert(QStringLiteral("G"), item.grade.trimmed());
        }
        reabrePcp(it, sql, params);
        // An item found is changed, not added to: entering 5 and later 3 without a grid leaves 3.
        if (it->isEmpty())
            it->append();
        else
            it->edit();
        it->campo(QStringLiteral("CODPED")).setAsString(numero);
        it->campo(QStringLiteral("CODPROD")).setAsString(item.codProd.trimmed());
        it->campo(QStringLiteral("PROD")).setAsString(item.prod.left(40));
        it->campo(QStringLiteral("GRADE")).setAsString(cab.comGrade ? item.grade.trimmed() : QString());
        it->campo(QStringLiteral("CODCOR")).setAsString(item.codCor.trimmed());
        it->campo(QStringLiteral("CODTIPO")).setAsString(item.codTipo.trimmed());
        it->campo(QStringLiteral("UNID")).setAsString(item.unid);
        it->campo(QStringLiteral("QTGRADE")).setAsFixo(quant);
        if (cab.comGrade) {
            // A slot left empty (or 0) keeps what the item had.
            for (int n = 0; n < 15; ++n)
                if (dado[n])
                    it->campo(QStringLiteral("QT%1").arg(n + 1)).setAsFixo(quantias[n]);
        } else {
            // Without a grid the whole quantity also goes to QT1, because the printed order sums
            // QT1 to QT15 and not QTGRADE.
            it->campo(QStringLiteral("QT1")).setAsFixo(quant);
        }
        gc.grava(it);
        gc.confirma();
        return ResultadoRegraCom<QString>::feitoCom(numero);
    } catch (const db::RegistroAlterado &) {
        gc.desfaz();
        return ResultadoRegra::conflito();
    }
}

// Looks the item up by the same key as AcrescentaItemPCP; the two queries must stay alike, or an
// item could be added that this cannot find.
ResultadoRegra EliminaItemPCP(const QString &codPed, const QString &codProd, const QString &codCor, const QString &codTipo,
                    const QString &grade, bool comGrade)
{
    db::GravacaoConjunta gc;
    try {
        db::DataSet *it = gc.conjunto(FModulePA2->IBDSPAPedItemPCP);
        QStringList sql{QStringLiteral("select * from PAPedItemPCP where Flag <> 3"), QStringLiteral("and CodPed = cast(:C as varchar(7))"),
                        QStringLiteral("and CodProd = cast(:P as varchar(15))"), QStringLiteral("and CodCor = cast(:COR as varchar(3))"),
                        QStringLiteral("and CodTipo = cast(:T as varchar(3))")};
        QVariantMap params{{QStringLiteral("C"), codPed.trimmed()},
                           {QStringLiteral("P"), codProd.trimmed()},
                           {QStringLiteral("COR"), codCor.trimmed()},
                           {QStringLiteral("T"), codTipo.trimmed()}};
        if (comGrade) {
            sql << QStringLiteral("and Grade = cast(:G as varchar(6))");
            params.insert(QStringLiteral("G"), grade.trimmed());
        }
        reabrePcp(it, sql, params);
        // Nothing live under the key means the item went away meanwhile, which is answered as a
        // conflict.
        if (it->isEmpty())
            throw db::RegistroAlterado();
        // Reopens after each mark instead of moving to the next row: a marked row has to drop out
        // of the query through its Flag, and the loop ends when none is left. Should several live
        // rows share the key, all are marked.
        for (it->first(); !it->isEmpty();) {
            gc.marcaExcluido(it);
            reabrePcp(it, sql, params);
        }
        gc.confirma();
        return ResultadoRegra();
    } catch (const db::RegistroAlterado &) {
        gc.desfaz();
        return ResultadoRegra::conflito(MsgExclusaoNaoFeita());
    }
}

// Deleted orders are left out, so the answer can be lower than the last number drawn from the
// generator.
ResultadoRegraCom<QString> UltimoPedidoPCP()
{
    return MaiorValor(QStringLiteral("Codigo"), QStringLiteral("PAPedPCP"), QStringLiteral("Flag <> 3"), false, false);
}

} // namespace vx::vendas
