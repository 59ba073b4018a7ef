/*
 * Writes payables (Pag) and their partial payments (PagPC) so that settled or partly paid
 * documents keep consistent figures. Each writing operation opens a GravacaoConjunta, locks the
 * payable's row, reads it again under the lock, checks it, and only then writes and confirms; a
 * conflict found on the way undoes the whole. The datasets come from FModuleDoc and are shared, so
 * abrePag and abrePC set their query anew before each use. Adding and removing partial payments
 * both go through mudaParciais, which brings the payable's total on account and settlement fields
 * in line with the remaining rows.
 */
#include "finance/pag_regras.h"

#include "core/db/campo.h"
#include "core/valores.h"
#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/mensagens.h"
#include "core/modulos/modulo_dados.h"
#include "core/modulos/modulos.h"
#include "core/relogio.h"
#include "finance/financeiro_regras.h"
#include "core/db/gravacao_conjunta.h"

#include <QVariantMap>

#include <memory>

namespace vx::pagar {

using db::GravacaoConjunta;
using db::RegistroAlterado;

// Fits the case mudaParciais tests before it calls the PerguntaBaixa callback: document value
// minus planned total is zero or less.
const char *const MsgPergBaixaParcial =
    "Valor dado por conta é igual ou superior ao valor do documento.  Deseja dá baixa no documento ?";

namespace {

const QString Sim = QStringLiteral("Sim");
const QString Nao = QStringLiteral("Não");

// A null connection stands for the main one of FModule, which must exist by then because it is
// dereferenced.
db::Conexao &con(db::Conexao *c)
{
    return c ? *c : *FModule->conexao();
}

std::unique_ptr<GravacaoConjunta> novaGravacao(db::Conexao *c)
{
    return c ? std::make_unique<GravacaoConjunta>(c) : std::make_unique<GravacaoConjunta>();
}

// A document number is unique only within its supplier, so both values make the key. The code is
// trimmed just as abrePag does it, so that the lock and the read name the same row.
QVariantMap chave(const QString &codigo, int codFornec)
{
    return {{QStringLiteral("CODIGO"), codigo.trimmed()}, {QStringLiteral("CODFORNEC"), codFornec}};
}

// The payable's row locked; false when it is not there (deleted or never saved).
bool bloqueiaPag(GravacaoConjunta &g, const QString &codigo, int codFornec)
{
    // The lock lasts until the transaction ends, so the values read after it cannot be changed by
    // another station before the write is confirmed. The result is the number of rows found, hence
    // the test against zero.
    return g.bloqueia({QStringLiteral("select Codigo from Pag where Flag <> 3"),
                       QStringLiteral("and Codigo = cast(:CODIGO as varchar(20))"),
                       QStringLiteral("and CodFornec = :CODFORNEC"), QStringLiteral("with lock")},
                      chave(codigo, codFornec))
           > 0;
}

// Uses the same conditions as bloqueiaPag. Finding nothing is not reported here: callers test
// isEmpty before they read a field.
void abrePag(db::DataSet *ds, const QString &codigo, int codFornec)
{
    ds->close();
    ds->limpaParametros();
    ds->setSql(QStringList{QStringLiteral("select * from Pag"), QStringLiteral("where Flag <> 3"),
                           QStringLiteral("and Codigo = cast(:CODIGO as varchar(20))"),
                           QStringLiteral("and CodFornec = :CODFORNEC")});
    ds->setParametro(QStringLiteral("CODIGO"), codigo.trimmed());
    ds->setParametro(QStringLiteral("CODFORNEC"), codFornec);
    ds->open();
}

// The payable's partial payments (all of them, or the one of that day).
void abrePC(db::DataSet *ds, const QString &codigo, int codFornec, const std::optional<QDate> &dia = std::nullopt)
{
    ds->close();
    ds->limpaParametros();
    QStringList sql{QStringLiteral("select * from PagPC"), QStringLiteral("where Flag <> 3"),
                    QStringLiteral("and CodDoc = cast(:CODIGO as varchar(20))"),
                    QStringLiteral("and CodFornec = :CODFORNEC")};
    // The condition and its parameter depend on the same test and must stay paired, since DATA may
    // only be set when the query names it.
    if (dia)
        sql << QStringLiteral("and Data = :DATA");
    sql << QStringLiteral("order by Data desc");
    ds->setSql(sql);
    ds->setParametro(QStringLiteral("CODIGO"), codigo.trimmed());
    ds->setParametro(QStringLiteral("CODFORNEC"), codFornec);
    if (dia)
        ds->setParametro(QStringLiteral("DATA"), *dia);
    ds->open();
}

// Leaves the cursor past the last row, so reposition before reading fields afterwards. An empty
// set gives zero.
Fixo somaPC(db::DataSet *pc)
{
    Fixo total;
    for (pc->first(); !pc->eof(); pc->next())
        total = total + pc->campo(QStringLiteral("VALOR")).asFixo();
    return total;
}

// Surrounding spaces are ignored; any other text, the empty one included, counts as not settled.
bool ehSim(const QString &t)
{
    return t.trimmed() == Sim;
}

// A row in use at another station, or changed or deleted there: nothing written, and the
// message says which (as the register forms tell it).
ResultadoRegra conflito(GravacaoConjunta &g)
{
    g.desfaz();
    return ResultadoRegra::conflito(g.mensagemConflito());
}

// The transaction is undone before the message goes back, so no row stays locked while the user
// reads it.
ResultadoRegra recusa(GravacaoConjunta &g, const QString &msg)
{
    g.desfaz();
    return ResultadoRegra::recusa(msg);
}

QString motivoDe(db::DataSet *pag)
{
    return MotivoPagBloqueado(pag->campo(QStringLiteral("BAIXA")).asString(),
                              pag->campo(QStringLiteral("VRCONTA")).asFixo());
}

// What a change of the partial payments does to the payable: the total on account while
// something remains, else settled or kept open as the user chose.
enum class Fecho { Aberto, Baixa, NaoBaixa };

// Only fills the fields; the caller still has to post them with grava. For a VALOR of 100.00 and a
// total of 110.00, Baixa stores VRPGTO 110.00, VRJRPGTO 10.00 and VRCONTA zero. NaoBaixa stores
// VRCONTA 110.00 and empties the settlement fields, while Aberto touches VRCONTA alone.
void atualizaPag(db::DataSet *pag, Fixo total, Fecho fecho, const QDate &data)
{
    pag->edit();
    auto c = [pag](const char *n) -> db::Campo & { return pag->campo(QString::fromLatin1(n)); };
    if (fecho == Fecho::Baixa) {
        c("VRCONTA").setAsFixo(Fixo());
        c("DTPGTO").setValor(data);
        c("VRJRPGTO").setAsFixo(total - c("VALOR").asFixo());
        c("VRPGTO").setAsFixo(total);
        c("BAIXA").setAsString(Sim);
        return;
    }
    c("VRCONTA").setAsFixo(total);
    if (fecho == Fecho::NaoBaixa) {
        c("DTPGTO").setValor(QVariant());
        c("VRJRPGTO").setValor(QVariant());
        c("VRPGTO").setValor(QVariant());
        c("BAIXA").setAsString(Nao);
    }
}

// The partial payments changed by `muda` (which gets the locked payable and its day
// rows); then the payable is brought up to date.  The settle question is asked before
// the lock, on the total the change would give; under the lock the total must still be
// that one.
ResultadoRegra mudaParciais(const QString &codigo, int codFornec, const QDate &data, Fixo totalPrevisto,
                            const std::function<ResultadoRegra(GravacaoConjunta &, db::DataSet *pag, db::DataSet *pc)> &muda,
                            const PerguntaBaixa &baixar, db::Conexao *conexao)
{
    const QVariant lido = con(conexao).valor(
        QStringLiteral("select Valor from Pag where Flag <> 3 "
                       "and Codigo = cast(? as varchar(20)) and CodFornec = ?"),
        {codigo.trimmed(), codFornec});
    // Without a document value there is nothing to compare the total with, so this ends before a
    // lock is taken or a question asked.
    if (lido.isNull() || !lido.isValid())
        return ResultadoRegra::recusa(QStringLiteral("Número do documento não localizado.  Tente novamente."));
    const Fixo valorDoc = FixoDe(lido);
    Fecho fecho = Fecho::Aberto;
    // With a value of 100.00, a planned total of 90.00 leaves 10.00 and asks nothing, while 100.00
    // or more asks. A missing callback counts as the answer no.
    if (valorDoc - totalPrevisto <= Fixo())
        fecho = baixar && baixar() ? Fecho::Baixa : Fecho::NaoBaixa;

    // The transaction starts only after the answer, so other stations are not held up while the
    // question is on screen.
    std::unique_ptr<GravacaoConjunta> g = novaGravacao(conexao);
    try {
        if (!bloqueiaPag(*g, codigo, codFornec))
            return conflito(*g);
        db::DataSet *pag = g->conjunto(FModuleDoc->IBDSPag);
        db::DataSet *pc = g->conjunto(FModuleDoc->IBDSPagPC);
        abrePag(pag, codigo, codFornec);
        // The question was decided on valorDoc. If the value was altered meanwhile, the answer no
        // longer fits and the operation stops as a conflict.
        if (pag->isEmpty() || pag->campo(QStringLiteral("VALOR")).asFixo() != valorDoc)
            return conflito(*g);
        if (ehSim(pag->campo(QStringLiteral("BAIXA")).asString()))
            return recusa(*g, QStringLiteral("Documento já foi dado baixa.  Alteração negada."));
        // The callback posts its row through g but must not confirm: the check of the total and
        // the update of the payable still belong to the same transaction. It may throw
        // RegistroAlterado to have everything undone.
        const ResultadoRegra r = muda(*g, pag, pc);
        if (r != ResultadoRegra::Feito)
            return r;
        // The callbacks leave pc limited to one day, so it is reopened without a date to add up
        // all the rows.
        abrePC(pc, codigo, codFornec);
        const Fixo total = somaPC(pc);
        // If 70.00 was planned from 50.00 plus 20.00 and another station had added 10.00 before
        // the lock, the sum is 80.00 and the change is undone.
        if (total != totalPrevisto)
            return conflito(*g);
        atualizaPag(pag, total, fecho, data);
        g->grava(pag);
        g->confirma();
    } catch (const RegistroAlterado &) {
        return conflito(*g);
    }
    // The change is already confirmed here; the notice only tells the user how much remains or by
    // how much the value was exceeded.
    if (fecho != Fecho::Baixa)
        return ResultadoRegra::feitoComAviso(MsgSituacaoParcial(valorDoc, totalPrevisto));
    return ResultadoRegra();
}

} // namespace

// --- Values ---------------------------------------------------------------------------

Fixo ValorPercentual(Fixo p, Fixo v)
{
    return valores::ValorPercentual(p, v).arredonda(2);
}

// Only the discount enters the net value; interest and fine are kept as separate figures. A value
// of 200.00 with a discount of 5 gives vrDesc 10.00 and vrLiq 190.00.
ValoresPag CalculaValores(Fixo valor, Fixo jrMes, Fixo multa, Fixo descont)
{
    ValoresPag r;
    r.vrJuro = valores::JuroDiario(valor, jrMes);
    r.vrMulta = ValorPercentual(multa, valor);
    r.vrDesc = ValorPercentual(descont, valor);
    r.vrLiq = valor - r.vrDesc;
    return r;
}

// Due on the 10th and paid on the 15th is 5 days; at 0.50 a day the interest is 2.50, and a value
// of 100.00 with 30.00 on account leaves 72.50 to pay. Payment before the due date makes the days,
// and so the interest, negative. If either date is invalid, the days count as zero.
ValoresBaixa CalculaBaixa(const QDate &dtPgto, const QDate &dtVenc, Fixo vrJuro, Fixo valor, Fixo totalConta)
{
    ValoresBaixa r;
    r.atraso = (dtPgto.isValid() && dtVenc.isValid()) ? int(dtVenc.daysTo(dtPgto)) : 0;
    r.jrPgto = (Fixo(r.atraso) * vrJuro).arredonda(2);
    r.vrPgto = (valor + r.jrPgto - totalConta).arredonda(2);
    return r;
}

// Solves the vrPgto formula of CalculaBaixa for the interest: 72.50 paid on 100.00 with 30.00 on
// account gives 2.50.
Fixo JuroDoValorPago(Fixo vrPgto, Fixo valor, Fixo totalConta)
{
    return (vrPgto - valor + totalConta).arredonda(2);
}

// Settlement is tested first, so a settled document gives that reason whatever its VRCONTA. Empty
// text means the change may go on.
QString MotivoPagBloqueado(const QString &baixa, Fixo vrConta)
{
    if (ehSim(baixa))
        return QStringLiteral("Documento já foi dado baixa.  Alteração negada.");
    if (!vrConta.ehZero())
        return QStringLiteral("Documento já recebeu valor por conta.  Alteração negada.");
    return QString();
}

// Reads without a lock, newest day first, so the list can be out of date by the time of a write.
// mudaParciais therefore compares the total again under its lock.
std::vector<Parcial> Parciais(const QString &codigo, int codFornec, db::Conexao *conexao)
{
    std::vector<Parcial> r;
    for (const QVariantList &l : con(conexao).linhas(
             QStringLiteral("select Data, Valor from PagPC where Flag <> 3 "
                            "and CodDoc = cast(? as varchar(20)) and CodFornec = ? order by Data desc"),
             {codigo.trimmed(), codFornec}))
        r.push_back({l.value(0).toDate(), FixoDe(l.value(1))});
    return r;
}

Fixo TotalParciais(const QString &codigo, int codFornec, db::Conexao *conexao)
{
    Fixo t;
    for (const Parcial &p : Parciais(codigo, codFornec, conexao))
        t = t + p.valor;
    return t;
}

QString MsgSituacaoParcial(Fixo valor, Fixo total)
{
    const Fixo resta = valor - total;
    QString m = QStringLiteral("Valor do documento : ") + financeiro::TextoValorMilhar(valor)
                + QStringLiteral("\rTotal dado p/Conta : ") + financeiro::TextoValorMilhar(total) + QStringLiteral("\r\r");
    // A remainder of exactly zero is still shown as remaining. For 100.00 with 110.00 on account
    // the remainder is -10.00, and its sign is turned to show 10.00 as the excess.
    if (resta >= Fixo())
        m += QStringLiteral("Vr. Bruto Restante : ") + financeiro::TextoValorMilhar(resta);
    else
        m += QStringLiteral("Valor dado p/Conta ultrapassou valor do Documento : ") + financeiro::TextoValorMilhar(-resta);
    return m;
}

// --- Entry ----------------------------------------------------------------------------

ResultadoRegra GravaPag(const DadosPag &d, const std::optional<CarimboLido> &udhumCarregado, db::Conexao *conexao)
{
    // Both checks need only the typed data, so they run before any transaction. Each refusal also
    // carries the name of the form control concerned.
    if (d.tipo.trimmed().isEmpty())
        return ResultadoRegra::recusa(QStringLiteral("Tem que ser informado o tipo de documento."), TipoMsg::Erro,
                                      QStringLiteral("CBoxTipo"));
    if (d.valor.ehZero())
        return ResultadoRegra::recusa(QStringLiteral("Valor do documento tem que ser diferente de \"0,00\""), TipoMsg::Erro,
                                      QStringLiteral("EdValor"));
    // The code is stored in capitals, so it is converted before the lock and the lookup; otherwise
    // a code typed in small letters could miss its own row.
    const QString codigo = d.codigo.trimmed().toUpper();
    std::unique_ptr<GravacaoConjunta> g = novaGravacao(conexao);
    try {
        // For a new payable there is no row to lock, and false here is the normal case.
        const bool existe = bloqueiaPag(*g, codigo, d.codFornec);
        db::DataSet *pag = g->conjunto(FModuleDoc->IBDSPag);
        abrePag(pag, codigo, d.codFornec);
        // Lock and read must agree. A row that appeared or vanished between the two means another
        // station was at work on the same key.
        if (existe != !pag->isEmpty())
            return conflito(*g);
        if (existe) {
            // The stamp taken when the form loaded must match the row as it is now, or the other
            // station's changes would be overwritten. Without a stamp only the blocking rules
            // below apply.
            if (udhumCarregado && !udhumCarregado->confere(*pag))
                return conflito(*g);
            // Tested on the row just read under the lock, since a payment may have been entered
            // after the form was loaded.
            const QString motivo = motivoDe(pag);
            if (!motivo.isEmpty())
                return recusa(*g, motivo);
            pag->edit();
        } else {
            if (udhumCarregado)   // the row the form loaded is gone
                return conflito(*g);
            pag->append();
            // Set on creation only; an alteration keeps the original date.
            pag->campo(QStringLiteral("DTCAD")).setValor(HojeLocal());
        }
        // The derived amounts are worked out here from the value and rates being saved, so the
        // stored figures agree with each other.
        const ValoresPag v = CalculaValores(d.valor, d.jrMes, d.multa, d.descont);
        auto c = [pag](const char *n) -> db::Campo & { return pag->campo(QString::fromLatin1(n)); };
        c("CODIGO").setAsString(codigo);
        c("TIPO").setAsString(d.tipo.trimmed());
        c("DTDOC").setValor(d.dtDoc);
        c("CODFORNEC").setAsInteger(d.codFornec);
        c("FORNEC").setAsString(d.fornec);
        c("DTVENC").setValor(d.dtVenc);
        c("VALOR").setAsFixo(d.valor);
        c("JRMES").setAsFixo(d.jrMes);
        c("VRJURO").setAsFixo(v.vrJuro);
        c("MULTA").setAsFixo(d.multa);
        c("VRMULTA").setAsFixo(v.vrMulta);
        c("DESCONT").setAsFixo(d.descont);
        c("VRDESC").setAsFixo(v.vrDesc);
        c("VRLIQ").setAsFixo(v.vrLiq);
        c("OBS").setAsString(d.obs.toUpper());
        // Starting state of a new payable. An existing one loses nothing, because motivoDe has
        // just refused any that was settled or had an amount on account.
        c("VRCONTA").setAsFixo(Fixo());
        c("BAIXA").setAsString(Nao);
        c("PJ").setAsString(d.pj ? Sim : Nao);
        g->grava(pag);
        g->confirma();
        return ResultadoRegra();
    } catch (const RegistroAlterado &) {
        return conflito(*g);
    }
}

ResultadoRegra ExcluiPag(const QString &codigo, int codFornec, const std::optional<CarimboLido> &udhumCarregado,
                         db::Conexao *conexao)
{
    std::unique_ptr<GravacaoConjunta> g = novaGravacao(conexao);
    try {
        if (!bloqueiaPag(*g, codigo, codFornec))
            return conflito(*g);
        db::DataSet *pag = g->conjunto(FModuleDoc->IBDSPag);
        abrePag(pag, codigo, codFornec);
        if (pag->isEmpty())
            return conflito(*g);
        if (udhumCarregado && !udhumCarregado->confere(*pag))
            return conflito(*g);
        const QString motivo = MotivoPagBloqueado(pag->campo(QStringLiteral("BAIXA")).asString(),
                                                  pag->campo(QStringLiteral("VRCONTA")).asFixo());
        // Reuses the reason with another ending. The replacement needs the exact words from
        // MotivoPagBloqueado, so a changed text there must be changed here too.
        if (!motivo.isEmpty())
            return recusa(*g, QString(motivo).replace(QStringLiteral("Alteração negada."),
                                                      QStringLiteral("Exclusão negada.")));
        db::DataSet *pc = g->conjunto(FModuleDoc->IBDSPagPC);
        abrePC(pc, codigo, codFornec);
        // The query is reopened after each deletion, and the loop ends when no live row is left.
        // It relies on marcaExcluido taking the row out of the Flag <> 3 condition.
        while (!pc->isEmpty()) {
            pc->first();
            g->marcaExcluido(pc);
            abrePC(pc, codigo, codFornec);
        }
        // Confirmed together with its payments, so a failure on the way cannot leave a deleted
        // payable with live payments or the reverse.
        g->marcaExcluido(pag);
        g->confirma();
        return ResultadoRegra();
    } catch (const RegistroAlterado &) {
        return conflito(*g);
    }
}

// --- Settlement -----------------------------------------------------------------------

ResultadoRegra BaixaPag(const QString &codigo, int codFornec, bool pj, const QDate &dtPgto, Fixo jrPgto, Fixo vrPgto,
                        db::Conexao *conexao)
{
    std::unique_ptr<GravacaoConjunta> g = novaGravacao(conexao);
    try {
        // A payable that cannot be found is a plain refusal here, unlike the conflict reported by
        // the other operations.
        if (!bloqueiaPag(*g, codigo, codFornec))
            return recusa(*g, QStringLiteral("Falha na tentativa de atualização"));
        db::DataSet *pag = g->conjunto(FModuleDoc->IBDSPag);
        abrePag(pag, codigo, codFornec);
        if (pag->isEmpty())
            return recusa(*g, QStringLiteral("Falha na tentativa de atualização"));
        db::DataSet *pc = g->conjunto(FModuleDoc->IBDSPagPC);
        abrePC(pc, codigo, codFornec);
        // Partial payments settle the payable themselves (the form keeps "Baixar
        // Documento" locked while there are any): one added meanwhile is a conflict.
        if (!pc->isEmpty())
            return conflito(*g);
        // Date, interest and amount are stored as passed in; CalculaBaixa and JuroDoValorPago work
        // out figures of this kind.
        pag->edit();
        pag->campo(QStringLiteral("DTPGTO")).setValor(dtPgto);
        pag->campo(QStringLiteral("VRJRPGTO")).setAsFixo(jrPgto);
        pag->campo(QStringLiteral("VRPGTO")).setAsFixo(vrPgto);
        pag->campo(QStringLiteral("BAIXA")).setAsString(Sim);
        pag->campo(QStringLiteral("PJ")).setAsString(pj ? Sim : Nao);
        g->grava(pag);
        g->confirma();
        return ResultadoRegra();
    } catch (const RegistroAlterado &) {
        return conflito(*g);
    }
}

ResultadoRegra AcrescentaParcial(const QString &codigo, int codFornec, const QDate &data, Fixo valor, const PerguntaBaixa &baixar,
                                 db::Conexao *conexao)
{
    // The total the addition gives: the day's row grows by the value.
    const Fixo previsto = TotalParciais(codigo, codFornec, conexao) + valor;
    return mudaParciais(
        codigo, codFornec, data, previsto,
        [&](GravacaoConjunta &g, db::DataSet *, db::DataSet *pc) {
            abrePC(pc, codigo, codFornec, data);
            // A day has one row: 50.00 followed by 20.00 on the same date becomes a single row of
            // 70.00. The existing amount is read under the lock, so an addition made elsewhere is
            // not lost.
            if (pc->isEmpty()) {
                pc->append();
                pc->campo(QStringLiteral("CODDOC")).setAsString(codigo.trimmed());
                pc->campo(QStringLiteral("CODFORNEC")).setAsInteger(codFornec);
                pc->campo(QStringLiteral("DATA")).setValor(data);
                pc->campo(QStringLiteral("VALOR")).setAsFixo(valor);
            } else {
                pc->edit();
                pc->campo(QStringLiteral("VALOR")).setAsFixo(pc->campo(QStringLiteral("VALOR")).asFixo() + valor);
            }
            g.grava(pc);
            return ResultadoRegra();
        },
        baixar, conexao);
}

ResultadoRegra EliminaParcial(const QString &codigo, int codFornec, const QDate &data, const PerguntaBaixa &baixar,
                              db::Conexao *conexao)
{
    Fixo previsto, doDia;
    bool achou = false;
    // One pass collects the total of all payments and the amount of the chosen day. With 50.00 and
    // 20.00, removing the 20.00 plans a total of 50.00.
    for (const Parcial &p : Parciais(codigo, codFornec, conexao)) {
        previsto = previsto + p.valor;
        if (p.data == data) {
            doDia = p.valor;
            achou = true;
        }
    }
    // The payment was on the user's list but is no longer live. No transaction is open yet, so
    // there is nothing to undo.
    if (!achou)
        return ResultadoRegra::conflito();
    previsto = previsto - doDia;
    // What remains may still reach the document value, so the settle question is passed on here as
    // well.
    return mudaParciais(
        codigo, codFornec, data, previsto,
        [&](GravacaoConjunta &g, db::DataSet *, db::DataSet *pc) {
            abrePC(pc, codigo, codFornec, data);
            // doDia was read before the lock. If the day's row has gone or its amount has changed
            // since, the exception reaches the handler in mudaParciais, which undoes the operation
            // as a conflict.
            if (pc->isEmpty() || pc->campo(QStringLiteral("VALOR")).asFixo() != doDia)
                throw RegistroAlterado();
            g.marcaExcluido(pc);
            return ResultadoRegra();
        },
        baixar, conexao);
}

ResultadoRegra ReabreBaixa(const QString &codigo, int codFornec, db::Conexao *conexao)
{
    std::unique_ptr<GravacaoConjunta> g = novaGravacao(conexao);
    try {
        if (!bloqueiaPag(*g, codigo, codFornec))
            return conflito(*g);
        db::DataSet *pag = g->conjunto(FModuleDoc->IBDSPag);
        abrePag(pag, codigo, codFornec);
        if (pag->isEmpty())
            return conflito(*g);
        pag->edit();
        // The settlement fields go back to null rather than zero, the same state atualizaPag gives
        // a document the user chose to keep open.
        pag->campo(QStringLiteral("DTPGTO")).setValor(QVariant());
        pag->campo(QStringLiteral("VRJRPGTO")).setValor(QVariant());
        pag->campo(QStringLiteral("VRPGTO")).setValor(QVariant());
        pag->campo(QStringLiteral("BAIXA")).setAsString(Nao);
        g->grava(pag);
        g->confirma();
        return ResultadoRegra();
    } catch (const RegistroAlterado &) {
        return conflito(*g);
    }
}

} // namespace vx::pagar
