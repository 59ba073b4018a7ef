/*
 * Writes and checks the rows behind one confirmation of an order: its items, the header with their
 * totals, and the receivables and cheques linked to it. Functions ending in Em work inside a set
 * of writes that the caller owns, so they neither commit nor roll back. Those that take a
 * connection and return a ResultadoRegra open their own set, lock the order row, call the Em
 * functions and commit, or undo everything on a refusal or a changed row. Totals are summed from
 * the item rows, so items must be written before the header. The rest only read, compare or build
 * message text.
 */
#include "confirmation/conf_item_regras.h"

#include "core/db/campo.h"
#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/modulos/modulo_dados.h"
#include "core/modulos/modulos.h"
#include "finance/financeiro_regras.h"
#include "core/db/gravacao_conjunta.h"
#include "confirmation/regras_apoio_conf.h"

#include <QVariantMap>

#include <memory>

namespace vx::confirmacao {

namespace {

using apoio_conf::Con;
using apoio_conf::NovaGravacao;
using apoio_conf::AbreConsulta;

// Flag 3 marks a row as deleted throughout these queries, so a header deleted earlier does not
// count and its code can be used again. The parameter names must match the keys that chave()
// builds.
const QStringList SqlCabecalho{QStringLiteral("select * from PAPedC"), QStringLiteral("where Flag <> 3"),
                               QStringLiteral("and Codigo = cast(:CODCONF as varchar(2))"),
                               QStringLiteral("and CodPed = cast(:CODPED as varchar(7))")};

// Both codes are trimmed here, so callers may pass field text as it stands; the item query of
// TotaisConfirmacaoEm binds the same two names.
QVariantMap chave(const QString &codConf, const QString &codPed)
{
    return {{QStringLiteral("CODCONF"), codConf.trimmed()}, {QStringLiteral("CODPED"), codPed.trimmed()}};
}

} // namespace

bool BloqueiaPedidoEm(db::GravacaoConjunta &g, const QString &codPed)
{
    // Firebird's "with lock" holds the row until the transaction ends. Since the writers here
    // start with this same row, two stations working on one order cannot interleave their item and
    // header writes. No row means the order is missing or deleted, which gives false;
    // AcrescentaItemParcial turns that into a refusal.
    return g.bloqueia({QStringLiteral("select Codigo from PAPed where Flag <> 3"),
                       QStringLiteral("and Codigo = cast(:CODPED as varchar(7))"), QStringLiteral("with lock")},
                      {{QStringLiteral("CODPED"), codPed.trimmed()}})
           > 0;
}

// Reads through the caller's set of writes, so that items added or removed earlier in the same
// transaction are counted. Calling it before the item write would put the previous totals in the
// header.
Totais TotaisConfirmacaoEm(db::GravacaoConjunta &g, const QString &codConf, const QString &codPed)
{
    db::DataSet *it = g.conjunto(FModulePA->IBDSPAPedItemC);
    AbreConsulta(it, {QStringLiteral("select * from PAPedItemC a"), QStringLiteral("where a.Flag <> 3"),
              QStringLiteral("and a.CodConf = cast(:CODCONF as varchar(2))"),
              QStringLiteral("and a.CodPed = cast(:CODPED as varchar(7))")},
         chave(codConf, codPed));
    Totais t;
    for (it->first(); !it->eof(); it->next()) {
        // Each line is rounded to four decimals and the sum is left unrounded to two until
        // GravaCabecalhoEm. Two items of 0.5 at 1.25 give 0.625 each and 1.25 together; rounding
        // each line to two decimals first would give 1.26. VrTotal and PESOREAL are added as
        // stored, without multiplying by the quantity.
        t.bruto = t.bruto + (it->campo(QStringLiteral("VRBRUTO")).asFixo() * it->campo(QStringLiteral("QtTotal")).asFixo()).arredonda(4);
        t.liq = t.liq + it->campo(QStringLiteral("VrTotal")).asFixo();
        t.peso += it->campo(QStringLiteral("PESOREAL")).asFloat();
        ++t.itens;
    }
    return t;
}

// Finds the live header and edits it, or appends one when idNovo carries an identifier. An idNovo
// of 0 means "only update": without a header nothing is written and the result is false. When a
// header exists idNovo is ignored, so a caller may pass the identifier in both cases.
bool GravaCabecalhoEm(db::GravacaoConjunta &g, const QString &codConf, const QString &codPed, const Totais &t,
                      const std::optional<Volumes> &volumes, const QDate &dia, int idNovo)
{
    db::DataSet *cab = g.conjunto(FModulePA->IBDSPAPedC);
    AbreConsulta(cab, SqlCabecalho, chave(codConf, codPed));
    if (cab->isEmpty()) {
        if (idNovo == 0)
            return false;
        // The identifying columns and the date are set only on a new row; an existing header keeps
        // its ID, and keeps its date unless volumes are passed below.
        cab->append();
        cab->campo(QStringLiteral("ID")).setAsInteger(idNovo);
        cab->campo(QStringLiteral("CODIGO")).setAsString(codConf.trimmed());
        cab->campo(QStringLiteral("CODPED")).setAsString(codPed.trimmed());
        cab->campo(QStringLiteral("DTCONF")).setValor(dia);
    } else {
        cab->edit();
    }
    // Written as the totals are shown: two decimals.
    cab->campo(QStringLiteral("VRBRUTO")).setAsFixo(t.bruto.arredonda(2));
    cab->campo(QStringLiteral("VRLIQ")).setAsFixo(t.liq.arredonda(2));
    // For the total confirmation's code the weight column is left as it is; only other codes get
    // the weight summed from the items.
    if (codConf.trimmed() != QLatin1String(CodigoTotal))
        cab->campo(QStringLiteral("PESOREAL")).setValor(t.peso);
    // Without volumes the date, volume and shipping columns stay untouched, which lets a removal
    // or a rewrite of the totals pass nullopt without wiping what was typed.
    if (volumes) {
        cab->campo(QStringLiteral("DTCONF")).setValor(dia);
        cab->campo(QStringLiteral("QTVOL")).setAsInteger(volumes->qtVol);
        cab->campo(QStringLiteral("PESOVOL")).setAsFixo(volumes->pesoVol);
        // Upper case comes before the cut because some letters grow when converted ("ß" becomes
        // "SS"); in the other order the text could end up longer than six characters.
        cab->campo(QStringLiteral("UNIDVOL")).setAsString(volumes->unidVol.toUpper().left(6));
        cab->campo(QStringLiteral("QTEXP")).setAsInteger(volumes->qtExp);
        cab->campo(QStringLiteral("VREXP")).setAsFixo(volumes->vrExp);
    }
    g.grava(cab);
    return true;
}

// Reads without any lock, so the answer may be out of date by the time something is written.
// AcrescentaItemParcial therefore looks at the fiscal document again under the order's lock. The
// document code is trimmed, so that a column holding only blanks counts as no document when
// callers test isEmpty().
std::optional<Cabecalho> LeCabecalho(const QString &codConf, const QString &codPed, db::Conexao *conexao)
{
    const auto linhas = Con(conexao).linhas(
        QStringLiteral("select ID, CodDF, DtConf from PAPedC where Flag <> 3 and Codigo = cast(? as varchar(2)) "
                       "and CodPed = cast(? as varchar(7))"),
        {codConf.trimmed(), codPed.trimmed()});
    if (linhas.empty())
        return std::nullopt;
    return Cabecalho{linhas[0][0].toInt(), linhas[0][1].toString().trimmed(), linhas[0][2].toDate()};
}

// A null grade leaves the grid line out, while a pointer to an empty string still prints "Grade :
// " with nothing after it; callers pass null when working without grids. The closing blank line
// lets the caller append its own sentence directly.
QString BlocoItem(const QString &codProd, const QString &prod, const QString &codCor, const QString &cor,
                  const QString &codTipo, const QString &tipo, const QString *grade)
{
    QString t = QStringLiteral("Produto : ") + codProd + QStringLiteral(" - ") + prod + QStringLiteral("\rCor : ") + codCor
                + QStringLiteral(" - ") + cor + QStringLiteral("\rTipo : ") + codTipo + QStringLiteral(" - ") + tipo;
    if (grade)
        t += QStringLiteral("\rGrade : ") + *grade;
    return t + QStringLiteral("\r\r");
}

// The order of steps matters: lock, check the headers, settle the header's identifier, remove the
// replaced item, write the new one, sum, write the header, commit. The item is taken by value
// because its idConf is filled in here. Each refusal rolls back before returning, so a replaced
// item is still there when its successor is turned down.
ResultadoRegra AcrescentaItemParcial(ItemConfirmado ic, bool comGrade, const QDate &dia, bool aceitaAcimaDoAberto,
                                     const Volumes &volumes, std::optional<int> substitui, const Exato &fatorSubstituido,
                                     db::Conexao *conexao)
{
    std::unique_ptr<db::GravacaoConjunta> g = NovaGravacao(conexao);
    try {
        if (!BloqueiaPedidoEm(*g, ic.item.codPed)) {
            g->desfaz();
            return ResultadoRegra::recusa(QStringLiteral("Número do Pedido : ") + ic.item.codPed
                                          + QStringLiteral("\rPedido não localizado."));
        }
        // Under the order's lock: no total confirmation meanwhile, and the partial one is
        // still open (no fiscal document).
        db::DataSet *cods = g->consulta({QStringLiteral("select Codigo, ID, CodDF from PAPedC where Flag <> 3"),
                                         QStringLiteral("and CodPed = cast(:CODPED as varchar(7))")});
        cods->setParametro(QStringLiteral("CODPED"), ic.item.codPed.trimmed());
        cods->open();
        int id = 0;
        // The loop goes on after finding this confirmation's own header, because a total
        // confirmation may be in a later row and must still cancel the addition.
        for (cods->first(); !cods->eof(); cods->next()) {
            const QString c = cods->campo(QStringLiteral("CODIGO")).asString().trimmed();
            if (c == QLatin1String(CodigoTotal)) {
                g->desfaz();
                return ResultadoRegra::recusa(QStringLiteral("Pedido teve confirmação total.\r\rConfirmação parcial cancelada!"),
                                              TipoMsg::Cuidado);
            }
            if (c == ic.codConf.trimmed()) {
                if (!cods->campo(QStringLiteral("CODDF")).asString().trimmed().isEmpty()) {
                    g->desfaz();
                    return ResultadoRegra::recusa(QStringLiteral("Confirmação parcial já possui documento fiscal emitido "
                                                                 "vinculado.\rAlteração na confirmação parcial negada!"),
                                                  TipoMsg::Cuidado);
                }
                id = cods->campo(QStringLiteral("ID")).asInteger();
            }
        }
        // The identifier is still 0 when no live header has this code. The new number comes from a
        // Firebird generator, which works outside the transaction: a rollback does not give it
        // back, so gaps in the identifiers are normal.
        const bool novo = id == 0;
        if (novo) {
            db::DataSet *gen = g->consulta({QStringLiteral("select gen_id(Gen_PAPedC, 1) as ID from rdb$database")});
            gen->open();
            id = gen->campo(QStringLiteral("ID")).asInteger();
        }
        // The item needs the header's identifier although a new header is appended only further
        // down, once the totals that include this item are known.
        ic.idConf = id;
        // Removal comes first so that the new item is checked against what the old one gives back.
        // With 10 ordered and 6 of them confirmed by the old item, 4 are open; a replacement of 8
        // fits only once the 6 are released.
        if (substitui)
            ExcluiItemConfirmadoEm(*g, *substitui, comGrade, fatorSubstituido, dia);
        const ResultadoRegra item = GravaItemConfirmadoEm(*g, ic, comGrade, dia, aceitaAcimaDoAberto);
        if (!item.feito()) {
            g->desfaz();
            return item;
        }
        const Totais t = TotaisConfirmacaoEm(*g, ic.codConf, ic.item.codPed);
        GravaCabecalhoEm(*g, ic.codConf, ic.item.codPed, t, volumes, dia, id);
        g->confirma();
        return ResultadoRegra();
    } catch (const db::RegistroAlterado &) {
        g->desfaz();
        return ResultadoRegra::conflito();
    }
}

// Passes no volumes and no new identifier, so the header's date and volume fields stay and a
// missing header is not created. When the last item goes, the totals come out as zero and are
// written as such into a header that is still there.
ResultadoRegra RemoveItemParcial(int codigoItem, const QString &codConf, const QString &codPed, bool comGrade, const Exato &fator,
                                 const QDate &dia, db::Conexao *conexao)
{
    std::unique_ptr<db::GravacaoConjunta> g = NovaGravacao(conexao);
    try {
        BloqueiaPedidoEm(*g, codPed);
        ExcluiItemConfirmadoEm(*g, codigoItem, comGrade, fator, dia);
        const Totais t = TotaisConfirmacaoEm(*g, codConf, codPed);
        GravaCabecalhoEm(*g, codConf, codPed, t, std::nullopt, dia);
        g->confirma();
        return ResultadoRegra();
    } catch (const db::RegistroAlterado &) {
        g->desfaz();
        return ResultadoRegra::conflito();
    }
}

// Counts rows whatever their state, settled or not; codVinc is the key that financeiro::CodVinc
// builds from the order and confirmation codes. Two zeros mean that nothing is linked.
Vinculados ContaVinculados(const QString &codVinc, db::Conexao *conexao)
{
    Vinculados v;
    v.recebimentos = Con(conexao)
                         .valor(QStringLiteral("select count(*) from Rec where Flag <> 3 and CodVinc = cast(? as varchar(25))"),
                                {codVinc})
                         .toInt();
    v.cheques = Con(conexao)
                    .valor(QStringLiteral("select count(*) from RCh where Flag <> 3 and CodVinc = cast(? as varchar(25))"),
                           {codVinc})
                    .toInt();
    return v;
}

// Receivables are gone through before cheques, both in a fixed order, so the same data gives the
// same message each time. It runs without locks and serves to tell the user; ExcluiVinculadosEm
// tests the same conditions again before deleting.
RecusaVinculo RecusaVinculados(const QString &codVinc, const QString &finalRec, const QString &finalCheque,
                               db::Conexao *conexao)
{
    for (const QVariantList &r :
         Con(conexao).linhas(QStringLiteral("select Codigo, Cliente, Valor, DtVenc, Baixa, VrConta from Rec where Flag <> 3 "
                                            "and CodVinc = cast(? as varchar(25)) order by DtVenc, Codigo"),
                             {codVinc})) {
        const QString motivo = financeiro::MotivoRecBloqueado(r[4].toString(), FixoDe(r[5]));
        if (motivo.isEmpty())
            continue;
        // The arg() call applies to the ending alone, so a "%1" inside a client's name is not
        // replaced. With the ending "%1\r\rAlteração negada!" the reason comes first and the
        // denial after a blank line.
        return {QStringLiteral("Nº do Documento : ") + r[0].toString() + QStringLiteral("\rCliente : ") + r[1].toString()
                    + QStringLiteral("\rValor : ") + financeiro::TextoValorMilhar(FixoDe(r[2]))
                    + QStringLiteral("     Dt. Venc. : ") + r[3].toDate().toString(QStringLiteral("dd/MM/yy"))
                    + QStringLiteral("\r\r") + finalRec.arg(motivo),
                false};
    }
    for (const QVariantList &r :
         Con(conexao).linhas(QStringLiteral("select CodBanco, Banco, Cheque, Conta, Devol, Baixa, Rep from RCh where Flag <> 3 "
                                            "and CodVinc = cast(? as varchar(25)) order by Data, CodBanco, Cheque"),
                             {codVinc})) {
        const QString motivo =
            financeiro::MotivoChequeBloqueado(r[4].toString(), r[5].toString(), r[6].toString());
        if (motivo.isEmpty())
            continue;
        return {QStringLiteral("Banco : ") + r[0].toString() + QStringLiteral(" - ") + r[1].toString()
                    + QStringLiteral("\rNº Cheque : ") + r[2].toString() + QStringLiteral("\rNº Conta : ") + r[3].toString()
                    + QStringLiteral("\r\r") + finalCheque.arg(motivo),
                true};
    }
    return {};
}

// Works in three passes: lock the linked rows of both tables, test them all, then delete. Testing
// both tables before the first deletion is what makes a refusal leave nothing marked. The caller
// must still end the transaction: ExcluiVinculados rolls back on a text and commits on an empty
// string.
QString ExcluiVinculadosEm(db::GravacaoConjunta &g, const QString &codVinc)
{
    const QVariantMap pv{{QStringLiteral("CODVINC"), codVinc}};
    const QStringList sqlRec{QStringLiteral("select * from Rec"), QStringLiteral("where Flag <> 3"),
                             QStringLiteral("and CodVinc = cast(:CODVINC as varchar(25))")};
    const QStringList sqlCh{QStringLiteral("select * from RCh"), QStringLiteral("where Flag <> 3"),
                            QStringLiteral("and CodVinc = cast(:CODVINC as varchar(25))")};
    // Locked before they are read, so a receivable or cheque cannot be settled elsewhere between
    // the test and the deletion.
    g.bloqueia({QStringLiteral("select Codigo from Rec where Flag <> 3"),
                QStringLiteral("and CodVinc = cast(:CODVINC as varchar(25))"), QStringLiteral("with lock")},
               pv);
    g.bloqueia({QStringLiteral("select Cheque from RCh where Flag <> 3"),
                QStringLiteral("and CodVinc = cast(:CODVINC as varchar(25))"), QStringLiteral("with lock")},
               pv);
    db::DataSet *rec = g.conjunto(FModuleDoc->IBDSRec);
    AbreConsulta(rec, sqlRec, pv);
    for (rec->first(); !rec->eof(); rec->next()) {
        const QString motivo = financeiro::MotivoRecBloqueado(rec->campo(QStringLiteral("BAIXA")).asString(),
                                                              rec->campo(QStringLiteral("VRCONTA")).asFixo());
        if (!motivo.isEmpty())
            return QStringLiteral("Nº do Documento : ") + rec->campo(QStringLiteral("CODIGO")).asString()
                   + QStringLiteral("\r\r") + motivo + QStringLiteral("  Exclusão negada.");
    }
    db::DataSet *ch = g.conjunto(FModuleDoc->IBDSRCh);
    AbreConsulta(ch, sqlCh, pv);
    for (ch->first(); !ch->eof(); ch->next()) {
        const QString motivo = financeiro::MotivoChequeBloqueado(ch->campo(QStringLiteral("DEVOL")).asString(),
                                                                 ch->campo(QStringLiteral("BAIXA")).asString(),
                                                                 ch->campo(QStringLiteral("REP")).asString());
        if (!motivo.isEmpty())
            return QStringLiteral("Nº do Cheque : ") + ch->campo(QStringLiteral("CHEQUE")).asString()
                   + QStringLiteral("\r\r") + motivo + QStringLiteral("  Exclusão negada.");
    }
    // The query is reopened after each deletion and the first row taken again, instead of moving
    // along a set that is changing. The loop ends because a marked row no longer meets "Flag <>
    // 3"; without that it would not stop.
    while (!rec->isEmpty()) {
        rec->first();
        g.marcaExcluido(rec);
        AbreConsulta(rec, sqlRec, pv);
    }
    while (!ch->isEmpty()) {
        ch->first();
        g.marcaExcluido(ch);
        AbreConsulta(ch, sqlCh, pv);
    }
    return QString();
}

} // namespace vx::confirmacao

namespace vx::confirmacao {

QString PerguntaAcimaDoAberto(const QuantidadesDoAcrescimo &q)
{
    // Without grid only slot 0 is used. With 10 ordered, 4 open and 5 typed, the question shows 10
    // ordered, 6 confirmed and 4 remaining; typing exactly 4 asks nothing. With grid the answer is
    // empty because ConfereQuantidadesAcrescimo refuses the excess outright.
    if (q.comGrade || q.digitadas[0] <= q.aberto[0])
        return QString();
    return QStringLiteral("Qt. Pedido : ") + q.pedido[0].paraTexto() + QStringLiteral("\rQt. Confirmado : ")
           + (q.pedido[0] - q.aberto[0]).paraTexto() + QStringLiteral("\rQt. Restante : ") + q.aberto[0].paraTexto()
           + QStringLiteral("\r\rQuantidade informada na confirmação é maior que a quantidade "
                            "informada no pedido e já confirmada!\r\rDeseja continuar ?");
}

ResultadoRegra ConfereQuantidadesAcrescimo(const QuantidadesDoAcrescimo &q)
{
    const QString cancelada = QStringLiteral("\r\rQuantidade informada é maior que estoque atual.  Confirmação cancelada.");
    if (!q.comGrade) {
        const Fixo d = q.digitadas[0];
        // The typed quantity is converted to the stock's unit before comparing: 3 boxes at a
        // factor of 12 are 36, refused against a stock of 30. The message keeps each figure in its
        // own unit. A quantity beyond the order is not refused here, since PerguntaAcimaDoAberto
        // leaves that to the user.
        if (q.estoque && (q.fator * d).arredonda(4) > (*q.estoque)[0])
            return ResultadoRegra::recusa(QStringLiteral("Estoque atual : ") + (*q.estoque)[0].paraTexto() + QLatin1Char(' ')
                                          + q.unidEstoque + QStringLiteral("\rQuantidade informada : ") + d.paraTexto()
                                          + QLatin1Char(' ') + q.unid + cancelada);
        return ResultadoRegra();
    }
    for (size_t i = 0; i < size_t(QtSlots); ++i) {
        if (!q.informadas[i])
            continue;
        const Fixo d = q.digitadas[i];
        const QString tam = q.nomesTam.value(int(i));
        // The order's open quantity is tested before the stock, so a size that exceeds both is
        // reported against the order. The first size that fails ends the check. No factor applies
        // here: with grid the sizes are compared with the stock as typed.
        if (d > q.aberto[i])
            return ResultadoRegra::recusa(
                QStringLiteral("Tamanho : ") + tam + QStringLiteral("\rQt. Pedido : ") + q.pedido[i].paraTexto()
                    + QStringLiteral("\rQt. Confirmado : ") + (q.pedido[i] - q.aberto[i]).paraTexto()
                    + QStringLiteral("\rQt. Restante : ") + q.aberto[i].paraTexto()
                    + QStringLiteral("\r\rQuantidade informada na confirmação é maior que a quantidade "
                                     "informada no pedido e já confirmada!"),
                TipoMsg::Cuidado);
        if (q.estoque && d > (*q.estoque)[i])
            return ResultadoRegra::recusa(QStringLiteral("Estoque atual no tamanho ") + tam + QStringLiteral(" : ")
                                          + (*q.estoque)[i].paraTexto() + QStringLiteral("\rQuantidade informada : ")
                                          + d.paraTexto() + cancelada);
    }
    return ResultadoRegra();
}

} // namespace vx::confirmacao

namespace vx::confirmacao {

ResultadoRegra RegravaTotais(const QString &codConf, const QString &codPed, db::Conexao *conexao)
{
    std::unique_ptr<db::GravacaoConjunta> g = NovaGravacao(conexao);
    try {
        BloqueiaPedidoEm(*g, codPed);
        const Totais t = TotaisConfirmacaoEm(*g, codConf, codPed);
        // The null date is not written, because it is used only with volumes or for a new header,
        // and neither is passed here.
        GravaCabecalhoEm(*g, codConf, codPed, t, std::nullopt, QDate());
        g->confirma();
        return ResultadoRegra();
    } catch (const db::RegistroAlterado &) {
        g->desfaz();
        return ResultadoRegra::conflito();
    }
}

ResultadoRegra ExcluiVinculados(const QString &codConf, const QString &codPed, db::Conexao *conexao)
{
    std::unique_ptr<db::GravacaoConjunta> g = NovaGravacao(conexao);
    try {
        BloqueiaPedidoEm(*g, codPed);
        // Mind the order of the arguments: CodVinc takes the order first and the confirmation
        // second, the reverse of this function's own parameters.
        const QString recusa = ExcluiVinculadosEm(*g, financeiro::CodVinc(codPed, codConf));
        if (!recusa.isEmpty()) {
            g->desfaz();
            return ResultadoRegra::recusa(recusa, TipoMsg::Cuidado);
        }
        g->confirma();
        return ResultadoRegra();
    } catch (const db::RegistroAlterado &) {
        g->desfaz();
        return ResultadoRegra::conflito();
    }
}

} // namespace vx::confirmacao
