/*
 * Confirms raw-material purchase orders, either whole under the code "CT" or item by item under
 * numbered codes, and takes partial items back out. Each write runs in one joint transaction: the
 * order is locked first, refusals are tested under that lock, then stock rows are locked, the
 * day's supplier entry and the stock are posted when the control setting asks for it, and the
 * confirmation items and their header are saved before the commit. A refusal rolls back and
 * returns its text, while a changed record becomes a conflict result. The number and open-quantity
 * queries run outside that lock, so what they return may be outdated by the time of writing.
 */
#include "purchasing/conf_mp_regras.h"

#include "core/controle.h"
#include "core/db/campo.h"
#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/modulos/modulo_dados.h"
#include "core/modulos/modulos.h"
#include "core/usecundaria.h"
#include "core/db/gravacao_conjunta.h"
#include "catalogue/regras_estoque.h"

#include <QVariantMap>

#include <memory>

namespace vx::confmp {

// These are UTF-8 literals with accents, so they pass through QString::fromUtf8 on their way into
// a result; "\r" breaks the line in the message.
const char *const MsgSemItem = "Pedido não possui item a ser confirmado";
const char *const MsgJaTemItemConfirmado =
    "Pedido já tem item confirmado\r\rConfirmação total não pode ser efetuada no mesmo";
const char *const MsgSemEstoque = "Produto não localizado no estoque.  Confirmação cancelada.";
const char *const MsgConfirmacaoTomada =
    "Esta confirmação acaba de ser lançada em outra estação.\r\rInforme novamente o número da confirmação.";

namespace {

const char *const MsgParcialComCT = "Pedido teve confirmação total.\r\rConfirmação parcial cancelada!";

QString txtConf(db::DataSet *ds, const char *c)
{
    return ds->campo(QLatin1String(c)).asString();
}

// Builds the select shared by order items and confirmation items. The Flag test on colour and type
// sits in the join condition, so an item whose colour or type row is flagged 3 still appears, just
// without that name. The text ends inside the where clause, which lets callers append more "and"
// conditions or an order by; those must use the alias "a".
QStringList sqlItensDe(const QString &tabela)
{
    return {QStringLiteral("select a.*, b.Tipo as Cor, c.Tipo as Tipo from ") + tabela + QStringLiteral(" a"),
            QStringLiteral("left outer join MPCor b on (b.Codigo = a.CodCor and b.Flag <> 3)"),
            QStringLiteral("left outer join MPTipo c on (c.Codigo = a.CodTipo and c.Flag <> 3)"),
            QStringLiteral("where a.Flag <> 3"), QStringLiteral("and a.CodPed = cast(:CODPED as varchar(7))"),
            QStringLiteral("and a.CodFornec = :CODFORNEC")};
}

// The keys must match the parameter names in CondProduto and in the lock statement of
// estoqueTravado.
QVariantMap chaveProduto(const QString &codProd, int codCor, int codTipo)
{
    return {{QStringLiteral("CODPROD"), codProd.trimmed()}, {QStringLiteral("CODCOR"), codCor},
            {QStringLiteral("CODTIPO"), codTipo}};
}

// Continues an existing where clause on alias "a"; it cannot stand as a condition by itself.
const QStringList CondProduto{QStringLiteral("and a.CodProd = cast(:CODPROD as varchar(15))"),
                              QStringLiteral("and a.CodCor = :CODCOR"), QStringLiteral("and a.CodTipo = :CODTIPO")};

// Opens the stock row of the product, colour and type, locked until the action ends.
db::DataSet *estoqueTravado(db::GravacaoConjunta &g, const QString &codProd, int codCor, int codTipo)
{
    const QVariantMap k = chaveProduto(codProd, codCor, codTipo);
    // The lock is a separate single-table select because Firebird does not accept "with lock" on a
    // join. It has to come before the dataset is opened, so that the quantities read next can no
    // longer be changed by another station. When no row matches, nothing is locked and the
    // returned dataset is empty, which callers test with isEmpty.
    g.bloqueia({QStringLiteral("select CodProd from MPEstoque where Flag <> 3"),
                QStringLiteral("and CodProd = cast(:CODPROD as varchar(15))"), QStringLiteral("and CodCor = :CODCOR"),
                QStringLiteral("and CodTipo = :CODTIPO"), QStringLiteral("with lock")},
               k);
    db::DataSet *est = g.conjunto(FModuleMP->IBDSMPEstoque);
    pedidomp::AbreCom(est, estoque::SelectComNomes(QStringLiteral("MPEstoque"), estoque::Material::MateriaPrima) + CondProduto, k);
    return est;
}

// What a posting writes: the quantities (per slot, signed) of an item into the day's entry
// row of the supplier and into the stock row.
struct Postagem {
    QString codProd, prod;
    int codCor = 0, codTipo = 0;
    int codFornec = 0;
    QString fornec, pj, grade;
    QDate dia;
    Quantidades qt{};
};

// The stock after a posting. With existe false there was no stock row, and total and maximo carry
// no information.
struct EstadoEstoque {
    bool existe = false;
    Fixo total;
    Fixo maximo;
};

// Adds the quantities to the day's entry row (created when missing) and, when the stock
// row exists (est, locked), to it.  Slots at zero change nothing.
EstadoEstoque posta(db::GravacaoConjunta &g, db::DataSet *est, const Postagem &p)
{
    db::DataSet *ent = g.conjunto(FModuleMP->IBDSMPEnt);
    // One entry row stands for product, colour, type, supplier and day, so a second posting on the
    // same day adds to the first instead of creating another row. Should several match, the one
    // with the lowest Codigo is used.
    QVariantMap k = chaveProduto(p.codProd, p.codCor, p.codTipo);
    k.insert(QStringLiteral("CODFORNEC"), p.codFornec);
    k.insert(QStringLiteral("DTLANC"), p.dia);
    pedidomp::AbreCom(ent,
             estoque::SelectComNomes(QStringLiteral("MPEnt"), estoque::Material::MateriaPrima) + CondProduto
                 + QStringList{QStringLiteral("and a.CodFornec = :CODFORNEC"), QStringLiteral("and a.DtLanc = :DTLANC"),
                               QStringLiteral("order by a.Codigo")},
             k);
    if (ent->isEmpty())
        ent->append();
    else
        ent->edit();
    ent->campo(QStringLiteral("DTLANC")).setAsDate(p.dia);
    ent->campo(QStringLiteral("PJ")).setAsString(p.pj);
    ent->campo(QStringLiteral("CODFORNEC")).setAsInteger(p.codFornec);
    ent->campo(QStringLiteral("FORNEC")).setAsString(p.fornec.left(50));
    ent->campo(QStringLiteral("CODPROD")).setAsString(p.codProd.trimmed());
    ent->campo(QStringLiteral("PROD")).setAsString(p.prod.left(40));
    ent->campo(QStringLiteral("CODCOR")).setAsInteger(p.codCor);
    ent->campo(QStringLiteral("CODTIPO")).setAsInteger(p.codTipo);
    ent->campo(QStringLiteral("GRADE")).setAsString(p.grade);
    // Slots count from 1 in the field names and from 0 in the array. Quantities are signed, so a
    // correction or removal lowers the slot.
    for (int s = 1; s <= QtSlots; ++s)
        if (!p.qt[size_t(s - 1)].ehZero())
            estoque::SomaSlot(ent, s, p.qt[size_t(s - 1)]);
    g.grava(ent);

    // A missing stock row is not an error here: the entry row is already saved, and the default
    // state makes feitoComMaximo stay silent. Callers that require the row must check before
    // calling.
    EstadoEstoque e;
    if (est->isEmpty())
        return e;
    est->edit();
    for (int s = 1; s <= QtSlots; ++s)
        if (!p.qt[size_t(s - 1)].ehZero())
            estoque::SomaSlot(est, s, p.qt[size_t(s - 1)]);
    g.grava(est);
    e.existe = true;
    // Read after the slots were added, so the comparison with the maximum already includes this
    // posting.
    e.total = estoque::TotalSlots(est);
    e.maximo = est->campo(QStringLiteral("ESTMAX")).asFixo();
    return e;
}

// Done, with the warning when the stock row reached its maximum.
ResultadoRegra feitoComMaximo(const EstadoEstoque &e)
{
    // Reaching the maximum exactly already warns: with a maximum of 100, a total of 100 gives the
    // message and 99 does not. The operation still counts as done.
    if (e.existe && e.total >= e.maximo)
        return ResultadoRegra::feitoComAviso(QStringLiteral("Estoque atingiu o máximo.\r\rEstoque geral atual : ")
                                                 + estoque::NumeroMsg(e.total) + QStringLiteral("\rEstoque máximo : ")
                                                 + estoque::NumeroMsg(e.maximo),
                                             TipoMsg::Cuidado);
    return ResultadoRegra();
}

struct TotaisConf {
    Fixo bruto, liq;
};

// VRBRUTO is a unit price, so it is multiplied by the row's quantity and rounded to 4 places per
// row before summing: 2.35 at 1.1235 is 2.640225 and adds 2.6402. The net side sums VrTotal as
// read. An empty set gives zeros, and the dataset is left at its end.
TotaisConf totaisDe(db::DataSet *itens)
{
    TotaisConf t;
    for (itens->first(); !itens->eof(); itens->next()) {
        t.bruto += (itens->campo(QStringLiteral("VRBRUTO")).asFixo() * itens->campo(QStringLiteral("QtTotal")).asFixo())
                       .arredonda(4);
        t.liq += itens->campo(QStringLiteral("VrTotal")).asFixo();
    }
    return t;
}

QVariantMap chaveConf(const QString &codConf, const QString &codPed, int codFornec)
{
    QVariantMap k = pedidomp::ChavePedido(codPed, codFornec);
    k.insert(QStringLiteral("CODCONF"), codConf);
    return k;
}

const QStringList SqlCabConf{QStringLiteral("select * from MPPedC"), QStringLiteral("where Flag <> 3"),
                             QStringLiteral("and Codigo = cast(:CODCONF as varchar(2))"),
                             QStringLiteral("and CodPed = cast(:CODPED as varchar(7))"),
                             QStringLiteral("and CodFornec = :CODFORNEC")};

// The header of the confirmation with the totals of its live items and the day.
void gravaCabecalhoConf(db::GravacaoConjunta &g, const ItemParcial &it)
{
    // The totals are recomputed from the stored items rather than adjusted, so the item must
    // already be saved or marked as removed in this same transaction when this runs.
    db::DataSet *itens = g.conjunto(FModuleMP->IBDSMPPedItemC);
    pedidomp::AbreCom(itens, sqlItensDe(QStringLiteral("MPPedItemC")) << QStringLiteral("and a.CodConf = cast(:CODCONF as varchar(2))"),
             chaveConf(it.codConf, it.codPed, it.codFornec));
    const TotaisConf t = totaisDe(itens);
    db::DataSet *cab = g.conjunto(FModuleMP->IBDSMPPedC);
    pedidomp::AbreCom(cab, SqlCabConf, chaveConf(it.codConf, it.codPed, it.codFornec));
    // The first item saved under a code creates its header. No branch deletes it: when the last
    // item is removed, the header stays with zero totals, and its code still counts as used.
    if (cab->isEmpty()) {
        cab->append();
        cab->campo(QStringLiteral("CODIGO")).setAsString(it.codConf);
        cab->campo(QStringLiteral("CODPED")).setAsString(it.codPed.trimmed());
        cab->campo(QStringLiteral("CODFORNEC")).setAsInteger(it.codFornec);
    } else {
        cab->edit();
    }
    cab->campo(QStringLiteral("DTCONF")).setAsDate(it.dia);
    cab->campo(QStringLiteral("VRBRUTO")).setAsFixo(t.bruto);
    cab->campo(QStringLiteral("VRLIQ")).setAsFixo(t.liq);
    g.grava(cab);
}

// Under the order's lock: no total confirmation, the code free when new, no fiscal
// document on it.  The refusal text (empty: go on).
QString confereConfirmacao(db::GravacaoConjunta &g, const ItemParcial &it, bool ehNova)
{
    db::DataSet *cods = g.consulta({QStringLiteral("select Codigo, CodDF from MPPedC where Flag <> 3"),
                                    QStringLiteral("and CodPed = cast(:CODPED as varchar(7))"),
                                    QStringLiteral("and CodFornec = :CODFORNEC")});
    cods->setParametro(QStringLiteral("CODPED"), it.codPed.trimmed());
    cods->setParametro(QStringLiteral("CODFORNEC"), it.codFornec);
    cods->open();
    // All headers of the order are scanned, not just the one wanted, because a "CT" header blocks
    // every partial code. The stored code is trimmed but it.codConf is compared as given, so the
    // caller must pass it without padding.
    for (cods->first(); !cods->eof(); cods->next()) {
        const QString c = txtConf(cods, "CODIGO").trimmed();
        if (c == QLatin1String("CT"))
            return QString::fromUtf8(MsgParcialComCT);
        if (c == it.codConf) {
            // A new confirmation expects its code to be unused; finding it here means another
            // station saved it after the number was chosen. For an existing confirmation the match
            // is expected, and only a linked fiscal document stops the change.
            if (ehNova)
                return QString::fromUtf8(MsgConfirmacaoTomada);
            const QString df = txtConf(cods, "CODDF").trimmed();
            if (!df.isEmpty())
                return MsgConfirmacaoComDF(it.codPed, it.codConf, df);
        }
    }
    return QString();
}

Quantidades quantidadesDe(db::DataSet *ds)
{
    Quantidades q{};
    for (int s = 1; s <= QtSlots; ++s)
        q[size_t(s - 1)] = estoque::ValorSlot(ds, s);
    return q;
}

} // namespace

// Only the exact text "Sim", after trimming, turns stock posting on. With any other value
// confirmations are still recorded, but entry and stock rows stay untouched.
bool BaixaEstoque()
{
    return Controle::TextoDoControle(QStringLiteral("MPConfBaixa")).trimmed() == QLatin1String("Sim");
}

QString UltimaConfirmacao(const QString &codPed, int codFornec)
{
    // This is a text maximum, so it follows numeric order only because the codes are padded to two
    // digits: "02" sorts below "10".
    const QVariant v = FModule->conexao()->valor(
        QStringLiteral("select max(Codigo) from MPPedC where Flag <> 3 and CodPed = cast(? as varchar(7)) and CodFornec = ?"),
        {codPed.trimmed(), codFornec});
    return v.isValid() && !v.isNull() ? v.toString().trimmed() : QString();
}

QString ProximaConfirmacao(const QString &codPed, int codFornec)
{
    // Codes that are not numbers, such as "CT", fail the conversion and are skipped; with "01" and
    // "03" stored the result is "04", and with none it is "01". Gaps are not reused. Nothing
    // reserves the number, which is why confereConfirmacao tests it again under the lock.
    int maior = 0;
    for (const QVariantList &r : FModule->conexao()->linhas(
             QStringLiteral("select Codigo from MPPedC where Flag <> 3 and CodPed = cast(? as varchar(7)) and CodFornec = ?"),
             {codPed.trimmed(), codFornec})) {
        bool ok = false;
        const int n = r[0].toString().trimmed().toInt(&ok);
        if (ok && n > maior)
            maior = n;
    }
    return ZeroEsquerda(QString::number(maior + 1), 2);
}

// Returns, slot by slot, the ordered quantity minus what the other confirmations took. The
// confirmation being edited is left out, so its own quantity counts as open: with 100 ordered, 30
// in "01" and 20 in "02", asking for "02" gives 70. The result is not cut at zero, so it turns
// negative when the others exceed the order.
Quantidades QuantidadeAberta(const QString &codPed, int codFornec, const QString &codConf, const QString &codProd,
                             int codCor, int codTipo)
{
    QString somas;
    for (int s = 1; s <= QtSlots; ++s)
        somas += (s > 1 ? QStringLiteral(", ") : QString()) + QStringLiteral("sum(Qt%1)").arg(s);
    const QString cond = QStringLiteral(" where Flag <> 3 and CodPed = cast(? as varchar(7)) and CodFornec = ?"
                                        " and upper(CodProd) = upper(cast(? as varchar(15))) and CodCor = ? and CodTipo = ?");
    const QVariantList k{codPed.trimmed(), codFornec, codProd.trimmed(), codCor, codTipo};
    Quantidades q{};
    // A sum without group by returns one row even when nothing matches, and its columns are then
    // null.
    const auto ped = FModule->conexao()->linhas(QStringLiteral("select ") + somas + QStringLiteral(" from MPPedItem") + cond, k);
    QVariantList k2 = k;
    k2 << codConf;
    const auto outras = FModule->conexao()->linhas(
        QStringLiteral("select ") + somas + QStringLiteral(" from MPPedItemC") + cond
            + QStringLiteral(" and CodConf <> cast(? as varchar(2))"),
        k2);
    for (int s = 0; s < QtSlots; ++s) {
        const Fixo p = ped.empty() ? Fixo() : FixoDe(ped[0][s]);
        const Fixo o = outras.empty() ? Fixo() : FixoDe(outras[0][s]);
        q[size_t(s)] = p - o;
    }
    return q;
}

ResultadoRegraCom<int> ConfirmaTotal(const DadosConfTotal &d, db::Conexao *conexao)
{
    int nItens = 0;
    // nItens is captured by reference, so each result carries the count known at that moment: 0
    // before the items are read, the real count afterwards, even on a later refusal or conflict.
    auto res = [&](const ResultadoRegra &r) { return ResultadoRegraCom<int>(r, nItens); };
    const bool baixa = BaixaEstoque();
    const QString codPed = d.codPed.trimmed();
    std::unique_ptr<db::GravacaoConjunta> g = pedidomp::GravacaoEm(conexao);
    auto recusado = [&](const char *m) {
        g->desfaz();
        return res(ResultadoRegra::recusa(QString::fromUtf8(m)));
    };
    try {
        // Locking comes before any reading, so two stations confirming the same order take turns,
        // and the second one sees what the first one saved.
        const bool existe = pedidomp::BloqueiaPedido(*g, codPed, d.codFornec);
        if (d.aposBloqueio)
            d.aposBloqueio();
        db::DataSet *ped = g->consulta({QStringLiteral("select * from MPPed where Flag <> 3"),
                                        QStringLiteral("and Codigo = cast(:CODPED as varchar(7))"),
                                        QStringLiteral("and CodFornec = :CODFORNEC")});
        ped->setParametro(QStringLiteral("CODPED"), codPed);
        ped->setParametro(QStringLiteral("CODFORNEC"), d.codFornec);
        ped->open();
        db::DataSet *itens = g->conjunto(FModuleMP->IBDSMPPedItem);
        pedidomp::AbreCom(itens, sqlItensDe(QStringLiteral("MPPedItem")) << QStringLiteral("order by a.Codigo"),
                 pedidomp::ChavePedido(codPed, d.codFornec));
        // An order that was not found is treated like one without items and gets the same refusal.
        nItens = existe ? itens->recordCount() : 0;
        if (nItens == 0)
            return recusado(MsgSemItem);
        // Adds live confirmation items and headers in one number; rdb$database serves as
        // Firebird's one-row table. Two items under one header give 3, but any value above 0
        // refuses. Counting headers too means that an emptied partial confirmation or an earlier
        // "CT" also blocks the total one.
        db::DataSet *ja = g->consulta(
            {QStringLiteral("select (select count(*) from MPPedItemC where Flag <> 3"),
             QStringLiteral("  and CodPed = cast(:CODPED as varchar(7)) and CodFornec = :CODFORNEC)"),
             QStringLiteral("+ (select count(*) from MPPedC where Flag <> 3"),
             QStringLiteral("  and CodPed = cast(:CODPED as varchar(7)) and CodFornec = :CODFORNEC) as N"),
             QStringLiteral("from rdb$database")});
        ja->setParametro(QStringLiteral("CODPED"), codPed);
        ja->setParametro(QStringLiteral("CODFORNEC"), d.codFornec);
        ja->open();
        if (ja->campo(QStringLiteral("N")).asInteger() > 0)
            return recusado(MsgJaTemItemConfirmado);
        const QString fornec = txtConf(ped, "FORNEC");
        const QString pj = txtConf(ped, "PJ").trimmed();
        db::DataSet *conf = g->conjunto(FModuleMP->IBDSMPPedItemC);
        // Opened without rows because this dataset only receives new items; the check above
        // established that none exist.
        db::AbreVazio(conf, sqlItensDe(QStringLiteral("MPPedItemC")));
        int i = 0;
        for (itens->first(); !itens->eof(); itens->next()) {
            ++i;
            if (baixa) {
                const QString codProd = txtConf(itens, "CODPROD");
                const int cor = itens->campo(QStringLiteral("CODCOR")).asInteger();
                const int tipo = itens->campo(QStringLiteral("CODTIPO")).asInteger();
                db::DataSet *est = estoqueTravado(*g, codProd, cor, tipo);
                if (d.verificado)
                    d.verificado(i);
                Postagem p;
                p.codProd = codProd;
                p.prod = txtConf(itens, "PROD");
                p.codCor = cor;
                p.codTipo = tipo;
                p.codFornec = d.codFornec;
                p.fornec = fornec;
                p.pj = pj;
                // The stock row decides the grade setting; the order's own value serves only when
                // the product has no stock row. Unlike adding a partial item, a total confirmation
                // accepts that case and posts just the day's entry.
                p.grade = est->isEmpty() ? txtConf(ped, "GRADE").trimmed() : txtConf(est, "GRADE").trimmed();
                p.dia = d.dia;
                p.qt = quantidadesDe(itens);
                posta(*g, est, p);
            }
            conf->append();
            conf->campo(QStringLiteral("CODCONF")).setAsString(QStringLiteral("CT"));
            for (const char *c : {"CODPED", "CODPROD", "PROD"})
                conf->campo(QLatin1String(c)).setAsString(txtConf(itens, c));
            for (const char *c : {"CODFORNEC", "CODCOR", "CODTIPO"})
                conf->campo(QLatin1String(c)).setAsInteger(itens->campo(QLatin1String(c)).asInteger());
            for (const char *c : {"VRBRUTO", "VRLIQ"})
                conf->campo(QLatin1String(c)).setAsFixo(itens->campo(QLatin1String(c)).asFixo());
            // Null slots are left null in the copy instead of becoming zero, so the confirmed item
            // keeps the same filled slots as the ordered one.
            for (int s = 1; s <= QtSlots; ++s) {
                const db::Campo &q = itens->campo(QStringLiteral("QT%1").arg(s));
                if (!q.isNull())
                    conf->campo(QStringLiteral("QT%1").arg(s)).setAsFixo(q.asFixo());
            }
            g->grava(conf);
            if (d.gravado)
                d.gravado(i);
        }
        db::DataSet *cab = g->conjunto(FModuleMP->IBDSMPPedC);
        pedidomp::AbreCom(cab, SqlCabConf, chaveConf(QStringLiteral("CT"), codPed, d.codFornec));
        // Appending without testing for an existing row relies on the count made earlier under the
        // same lock.
        cab->append();
        cab->campo(QStringLiteral("CODIGO")).setAsString(QStringLiteral("CT"));
        cab->campo(QStringLiteral("CODPED")).setAsString(codPed);
        cab->campo(QStringLiteral("CODFORNEC")).setAsInteger(d.codFornec);
        cab->campo(QStringLiteral("DTCONF")).setAsDate(d.dia);
        // The totals are copied from the order header, not summed from the items as
        // gravaCabecalhoConf does for partial confirmations.
        cab->campo(QStringLiteral("VRBRUTO")).setAsFixo(ped->campo(QStringLiteral("VRBRUTO")).asFixo());
        cab->campo(QStringLiteral("VRLIQ")).setAsFixo(ped->campo(QStringLiteral("VRLIQ")).asFixo());
        g->grava(cab);
        g->confirma();
        return res(ResultadoRegra());
    } catch (const db::RegistroAlterado &) {
        // Undoes everything written so far, including stock posted for earlier items, so an order
        // is confirmed whole or not at all.
        g->desfaz();
        return res(ResultadoRegra::conflito());
    }
}

QString MsgConfirmacaoComDF(const QString &codPed, const QString &codConf, const QString &codDF)
{
    return QStringLiteral("Número do Pedido : ") + codPed + QStringLiteral("\rNúmero da Confirmação : ") + codConf
           + QStringLiteral("\rNúmero do Documento Fiscal : ") + codDF
           + QStringLiteral("\r\rConfirmação parcial já possui documento fiscal emitido vinculado.\r"
                            "Alteração na confirmação parcial negada!");
}

QString MsgItemForaDoPedido(const QString &codProd, const QString &prod, const QString &codCor, const QString &cor,
                            const QString &codTipo, const QString &tipo)
{
    return QStringLiteral("Produto : ") + codProd + QStringLiteral(" - ") + prod + QStringLiteral("\rCor : ") + codCor
           + QStringLiteral(" - ") + cor + QStringLiteral("\rTipo : ") + codTipo + QStringLiteral(" - ") + tipo
           + QStringLiteral("\r\rItem não informado no pedido");
}

namespace {

// The body shared by adding and removing an item of a partial confirmation.
ResultadoRegra alteraParcial(const ItemParcial &it, bool remove, db::Conexao *conexao)
{
    const bool baixa = BaixaEstoque();
    std::unique_ptr<db::GravacaoConjunta> g = pedidomp::GravacaoEm(conexao);
    auto recusado = [&](const QString &m, TipoMsg tipo) {
        g->desfaz();
        return ResultadoRegra::recusa(m, tipo);
    };
    // Keeps its default when stock posting is off, and then no maximum warning is given at the
    // end.
    EstadoEstoque estado;
    try {
        // An order that is gone is reported through the same path as a changed record, so the
        // caller receives a conflict rather than a refusal text.
        if (!pedidomp::BloqueiaPedido(*g, it.codPed, it.codFornec))
            throw db::RegistroAlterado();
        // The test for a code already taken applies only when adding; a removal needs the
        // confirmation to exist.
        const QString recusa = confereConfirmacao(*g, it, it.nova && !remove);
        if (!recusa.isEmpty())
            return recusado(recusa, TipoMsg::Cuidado);
        const QVariantMap kp = chaveProduto(it.codProd, it.codCor, it.codTipo);
        // The stock row is opened and locked even with posting off, since adding requires the
        // product to be in stock and the messages take colour and type names from it.
        db::DataSet *est = estoqueTravado(*g, it.codProd, it.codCor, it.codTipo);
        db::DataSet *ped = g->consulta(sqlItensDe(QStringLiteral("MPPedItem")) + CondProduto);
        // The two maps together fill every parameter of the query: the first gives order and
        // supplier, the second product, colour and type.
        for (auto k : {pedidomp::ChavePedido(it.codPed, it.codFornec), kp})
            for (auto x = k.cbegin(); x != k.cend(); ++x)
                ped->setParametro(x.key(), x.value());
        ped->open();
        // Only adding demands a stock row and a matching order item. A removal goes on without
        // them, so an item already confirmed can still be taken back.
        if (!remove) {
            if (est->isEmpty())
                return recusado(QString::fromUtf8(MsgSemEstoque), TipoMsg::Erro);
            if (ped->isEmpty())
                return recusado(MsgItemForaDoPedido(it.codProd, it.prod, ZeroEsquerda(QString::number(it.codCor), 2),
                                                    txtConf(est, "COR"), QString::number(it.codTipo), txtConf(est, "TIPO")),
                                TipoMsg::Erro);
        }
        db::DataSet *item = g->conjunto(FModuleMP->IBDSMPPedItemC);
        QVariantMap kc = chaveConf(it.codConf, it.codPed, it.codFornec);
        kc.insert(kp);
        pedidomp::AbreCom(item,
                 sqlItensDe(QStringLiteral("MPPedItemC")) << QStringLiteral("and a.CodConf = cast(:CODCONF as varchar(2))")
                                                          << CondProduto,
                 kc);
        if (remove && item->isEmpty())
            throw db::RegistroAlterado();   // removed at another station meanwhile
        // What this confirmation already holds for the item, or zeros for a new one; the stock
        // posting below is measured against it.
        const Quantidades antes = item->isEmpty() ? Quantidades{} : quantidadesDe(item);
        Quantidades depois = antes;
        if (remove) {
            // With grade, a blank or zero slot on the input keeps its stored quantity and a filled
            // one replaces it: stored 10 and 5 with only 4 given in slot 2 becomes 10 and 4.
            // Without grade only slot 1 is taken, a blank there means zero, and the other slots
            // keep their values.
            depois = Quantidades{};
        } else if (it.comGrade) {
            for (int s = 0; s < QtSlots; ++s)
                if (it.qt[size_t(s)] && !it.qt[size_t(s)]->ehZero())
                    depois[size_t(s)] = *it.qt[size_t(s)];
        } else {
            depois[0] = it.qt[0] ? *it.qt[0] : Fixo();
        }
        if (remove) {
            g->marcaExcluido(item);
        } else {
            if (item->isEmpty())
                item->append();
            else
                item->edit();
            item->campo(QStringLiteral("CODCONF")).setAsString(it.codConf);
            item->campo(QStringLiteral("CODPED")).setAsString(it.codPed.trimmed());
            item->campo(QStringLiteral("CODFORNEC")).setAsInteger(it.codFornec);
            item->campo(QStringLiteral("CODPROD")).setAsString(it.codProd.trimmed());
            item->campo(QStringLiteral("PROD")).setAsString(it.prod.left(40));
            item->campo(QStringLiteral("CODCOR")).setAsInteger(it.codCor);
            item->campo(QStringLiteral("CODTIPO")).setAsInteger(it.codTipo);
            item->campo(QStringLiteral("VRBRUTO")).setAsFixo(it.vrBruto.arredonda(2));
            item->campo(QStringLiteral("VRLIQ")).setAsFixo(it.vrLiq.arredonda(2));
            // Writing only the changed slots keeps untouched null slots null. Without grade, slot
            // 1 is written regardless, so it holds a number even when the quantity is zero.
            for (int s = 1; s <= QtSlots; ++s)
                if (depois[size_t(s - 1)] != antes[size_t(s - 1)] || (!it.comGrade && s == 1))
                    item->campo(QStringLiteral("QT%1").arg(s)).setAsFixo(depois[size_t(s - 1)]);
            g->grava(item);
        }
        if (baixa) {
            Postagem p;
            p.codProd = it.codProd;
            p.prod = it.prod.isEmpty() ? txtConf(est, "PROD") : it.prod;
            p.codCor = it.codCor;
            p.codTipo = it.codTipo;
            p.codFornec = it.codFornec;
            p.fornec = it.fornec;
            p.pj = it.pj ? QStringLiteral("Sim") : QStringLiteral("Não");
            p.grade = it.comGrade ? QStringLiteral("Sim") : QStringLiteral("Não");
            p.dia = it.dia;
            // Only the difference is posted, so saving an item again does not count it twice: 10
            // changed to 4 posts -6, a new 4 posts +4, and removing 10 posts -10. It goes into the
            // entry row of it.dia; a row from another day is not touched.
            for (int s = 0; s < QtSlots; ++s)
                p.qt[size_t(s)] = depois[size_t(s)] - antes[size_t(s)];
            estado = posta(*g, est, p);
        }
        // Must follow the item's save or removal, because the header totals are read back from the
        // stored items.
        gravaCabecalhoConf(*g, it);
        g->confirma();
    } catch (const db::RegistroAlterado &) {
        g->desfaz();
        return ResultadoRegra::conflito();
    }
    return remove ? ResultadoRegra() : feitoComMaximo(estado);
}

} // namespace

// Saving an item already present in the confirmation replaces its quantities and prices instead of
// adding a second row.
ResultadoRegra GravaItemParcial(const ItemParcial &it, db::Conexao *conexao)
{
    return alteraParcial(it, false, conexao);
}

// The quantities in it are not used; what is stored for the item is what gets reversed. The item
// must still exist, otherwise the result is a conflict.
ResultadoRegra EliminaItemParcial(const ItemParcial &it, db::Conexao *conexao)
{
    return alteraParcial(it, true, conexao);
}

} // namespace vx::confmp
