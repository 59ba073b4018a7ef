/*
 * Carries out the writes on received cheques: entry, deletion, clearing, repassing and the undoing
 * of these last two. A public method hands its step to gravaNoChequeRec, which supplies the
 * transaction and the dataset; the step locks the row, checks its state, changes the fields and
 * returns an outcome. The commit follows just when that outcome is Feito, and a step that refuses
 * must already have rolled back. The state lives in the text flags BAIXA, DEVOL and REP, so a
 * change to how one method sets them affects what the others accept.
 */
#include "finance/rch_regras.h"

#include "core/db/campo.h"
#include "core/db/dataset.h"
#include "core/mensagens.h"
#include "core/modulos/modulo_dados.h"
#include "core/modulos/modulos.h"
#include "core/relogio.h"
#include "finance/financeiro_regras.h"
#include "finance/rch_interno.h"

#include <QRegularExpression>

#include <functional>

namespace vx::chequerec {

using db::GravacaoConjunta;
using db::RegistroAlterado;

namespace interno {

std::unique_ptr<GravacaoConjunta> NovaGravacao(db::Conexao *c)
{
    return c ? std::make_unique<GravacaoConjunta>(c) : std::make_unique<GravacaoConjunta>();
}

// The order matters: the old parameters go before the new statement arrives, and the new ones are
// set after it and before opening.
void AbreConsulta(db::DataSet *ds, const QStringList &sql, const QVariantMap &params)
{
    ds->close();
    ds->limpaParametros();
    ds->setSql(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        ds->setParametro(it.key(), it.value());
    ds->open();
}

namespace {

// The key is trimmed here just as PoeCheque trims it when writing; if the two differed, a saved
// cheque would not be found again and a second row would be added.
QVariantMap paramsCheque(const ChaveCheque &k)
{
    return {{QStringLiteral("CODBANCO"), k.codBanco.trimmed()},
            {QStringLiteral("CHEQUE"), k.cheque.trimmed()},
            {QStringLiteral("CONTA"), k.conta.trimmed()}};
}

// The casts give the parameters a type and length, which upper() could not infer from a bare
// parameter. The account is compared without regard to case, so "12-x" finds the stored "12-X".
const QString condCheque = QStringLiteral("and CodBanco = cast(:CODBANCO as varchar(3)) "
                                          "and Cheque = cast(:CHEQUE as varchar(7)) "
                                          "and upper(Conta) = upper(cast(:CONTA as varchar(15)))");

} // namespace

void AbreCheque(db::DataSet *ch, const ChaveCheque &k)
{
    AbreConsulta(ch, {QStringLiteral("select * from RCh"), QStringLiteral("where Flag <> 3"), condCheque}, paramsCheque(k));
}

// Locks first and reads afterwards, so the state checked is the one held under the lock. When no
// row is locked it returns false without opening ch and without rolling back; both are left to the
// caller.
bool BloqueiaCheque(GravacaoConjunta &g, db::DataSet *ch, const ChaveCheque &k)
{
    if (g.bloqueia({QStringLiteral("select CodBanco from RCh where Flag <> 3"), condCheque, QStringLiteral("with lock")},
                   paramsCheque(k))
        == 0)
        return false;
    AbreCheque(ch, k);
    return !ch->isEmpty();
}

ResultadoRegra RecusaGravacao(GravacaoConjunta &g, const QString &msg)
{
    g.desfaz();
    return ResultadoRegra::recusa(msg);
}

// A row in use at another station, or changed or deleted there: nothing written, and the
// message says which (as the register forms tell it).
ResultadoRegra RecusaPorConflito(GravacaoConjunta &g)
{
    g.desfaz();
    return ResultadoRegra::conflito(g.mensagemConflito());
}

// The comparison is exact apart from outer spaces: an empty flag, "Não" and "sim" all count as no.
bool EhSim(const QString &t)
{
    return t.trimmed() == QLatin1String("Sim");
}

// Needs ch already in insert or edit and doesn't save. Bank, cheque and account are normalised to
// match the search by key. Fields outside this list, such as CODVINC and DTCAD, keep what they
// had.
void PoeCheque(db::DataSet *ch, const DadosCheque &c)
{
    auto f = [ch](const char *n) -> db::Campo & { return ch->campo(QLatin1String(n)); };
    f("CODBANCO").setAsString(c.codBanco.trimmed());
    f("BANCO").setAsString(c.banco);
    f("CHEQUE").setAsString(c.cheque.trimmed());
    f("AGENCIA").setAsString(c.agencia);
    f("CONTA").setAsString(c.conta.trimmed().toUpper());
    f("DATA").setValor(c.data);
    f("VALOR").setAsFixo(c.valor);
    f("CODVEND").setValor(c.codVend);
    f("VEND").setAsString(c.vend);
    f("TPJ").setAsString(c.tpj ? QStringLiteral("Sim") : QStringLiteral("Não"));
    f("TITULAR").setAsString(c.titular.toUpper());
    f("CNPJ_CPF").setAsString(c.cnpjCpf);
    f("PJ").setAsString(c.pj ? QStringLiteral("Sim") : QStringLiteral("Não"));
    f("CODCLIENTE").setValor(c.codCliente);
    f("CLIENTE").setAsString(c.cliente);
    f("OBS").setAsString(c.obs.toUpper());
    // Saving the entry puts the cheque back to its initial state, so an existing row must have
    // passed motivoEntrada before coming here, or a clearing or repass would be wiped out.
    f("BAIXA").setAsString(QStringLiteral("Não"));
    f("DEVOL").setAsString(QStringLiteral("Não"));
    f("REP").setAsString(QStringLiteral("Não"));
}

} // namespace interno

using namespace interno;

namespace {

QString campo(db::DataSet *ds, const char *n)
{
    return ds->campo(QLatin1String(n)).asString();
}

QString motivoEntrada(db::DataSet *ch)
{
    return MotivoEntradaNegada(campo(ch, "DEVOL"), campo(ch, "BAIXA"), campo(ch, "REP"), campo(ch, "CODVINC"));
}

// One write on a cheque row as one transaction: passo locks and checks the row (answering a
// refusal or conflict, already rolled back) and changes it; then everything commits.  A row
// changed by another station rolls the whole write back with the conflict message.
ResultadoRegra gravaNoChequeRec(db::Conexao *conexao, const std::function<ResultadoRegra(GravacaoConjunta &, db::DataSet *)> &passo)
{
    std::unique_ptr<GravacaoConjunta> g = NovaGravacao(conexao);
    // The step and the commit are both inside the try, since a change by another station may show
    // up in either. Other exceptions are not turned into an outcome and go on to the caller.
    try {
        db::DataSet *ch = g->conjunto(FModuleDoc->IBDSRCh);
        const ResultadoRegra r = passo(*g, ch);
        // The step has rolled back by now, so a refusal or conflict is handed on without a commit.
        if (r != ResultadoRegra::Feito)
            return r;
        g->confirma();
        return ResultadoRegra();
    } catch (const RegistroAlterado &) {
        return RecusaPorConflito(*g);
    }
}

} // namespace

// Recognises two forms of link: text starting with "RPC", or digits, a hyphen and CT, PD or two
// digits. "1234-CT" and "1234-01" match; "1234-1" and an empty link do not.
bool VinculoDePagamento(const QString &codVinc)
{
    static const QRegularExpression venda(QStringLiteral("^\\d+-(CT|PD|\\d{2})$"));
    const QString v = codVinc.trimmed();
    return v.startsWith(QLatin1String("RPC")) || venda.match(v).hasMatch();
}

// Returns the first reason found, or an empty string when the cheque may be changed. The state is
// tested before the link, so a cheque blocked on both counts is reported by its state. For
// "RPC4567" the message names document 4567, the prefix being cut off.
QString MotivoEntradaNegada(const QString &devol, const QString &baixa, const QString &rep, const QString &codVinc)
{
    const QString estado = financeiro::MotivoChequeBloqueado(devol, baixa, rep);
    if (!estado.isEmpty())
        return estado;
    if (VinculoDePagamento(codVinc))
        return codVinc.trimmed().startsWith(QLatin1String("RPC"))
                   ? QStringLiteral("Cheque vinculado a recebimento por conta do documento ")
                         + codVinc.trimmed().mid(3) + QLatin1Char('.')
                   : QStringLiteral("Cheque vinculado ao pagamento da venda ") + codVinc.trimmed() + QLatin1Char('.');
    return QString();
}

// The key decides between alteration and inclusion: a live cheque with the same bank, number and
// account is edited, otherwise a row is added. A zero value is refused before the transaction is
// created.
ResultadoRegra GravaCheque(const DadosCheque &c, db::Conexao *conexao)
{
    if (c.valor.ehZero()) {
        return ResultadoRegra::recusa(QStringLiteral("Valor do cheque tem que ser diferente de \"0,00\""));
    }
    return gravaNoChequeRec(conexao, [&](GravacaoConjunta &g, db::DataSet *ch) {
        if (BloqueiaCheque(g, ch, c.chave())) {
            const QString motivo = motivoEntrada(ch);
            if (!motivo.isEmpty())
                return RecusaGravacao(g, motivo + QStringLiteral("  Alteração negada."));
            ch->edit();
        } else {
            // With no row to lock, ch has not been opened on this key; opening it now gives the
            // dataset something to append to.
            AbreCheque(ch, c.chave());
            ch->append();
            // Set on inclusion alone, so altering a cheque keeps its original entry day.
            ch->campo(QStringLiteral("DTCAD")).setValor(HojeLocal());
        }
        PoeCheque(ch, c);
        g.grava(ch);
        return ResultadoRegra();
    });
}

ResultadoRegra ExcluiCheque(const ChaveCheque &k, db::Conexao *conexao)
{
    return gravaNoChequeRec(conexao, [&](GravacaoConjunta &g, db::DataSet *ch) {
        // A cheque that is no longer there is answered as a conflict, unlike in GravaCheque, where
        // a missing row means a new one.
        if (!BloqueiaCheque(g, ch, k))
            return RecusaPorConflito(g);
        const QString motivo = motivoEntrada(ch);
        if (!motivo.isEmpty())
            return RecusaGravacao(g, motivo + QStringLiteral("  Exclusão negada."));
        g.marcaExcluido(ch);
        return ResultadoRegra();
    });
}

namespace {

const QString MsgNaoCadastrado = QStringLiteral("Cheque não cadastrado em  \"Cheques Recebidos\".");

// The clearing's refusals: repassed, reconfirmed.
QString motivoBaixa(db::DataSet *ch)
{
    // Repassing is tested first, so it gives the message even if the cheque was also cleared.
    if (EhSim(campo(ch, "REP")))
        return QStringLiteral("Cheque foi repassado.  Baixa negada.");
    // A clearing can still be corrected or withdrawn while DTRECONF is empty; once that date is
    // filled, it is closed to both.
    if (EhSim(campo(ch, "BAIXA")) && !ch->campo(QStringLiteral("DTRECONF")).isNull())
        return QStringLiteral("Cheque já foi dado baixa e teve sua baixa reconfirmada.  Alteração negada.");
    return QString();
}

// The clearing's row locked, checked and put in edit; Gravado when it may be changed, else
// the refusal (rolled back and shown).
ResultadoRegra bloqueiaParaBaixaRec(GravacaoConjunta &g, db::DataSet *ch, const ChaveCheque &k)
{
    if (!BloqueiaCheque(g, ch, k))
        return RecusaGravacao(g, QStringLiteral("Falha na tentativa de gravação. Tente novamente."));
    const QString motivo = motivoBaixa(ch);
    if (!motivo.isEmpty())
        return RecusaGravacao(g, motivo);
    ch->edit();
    return ResultadoRegra();
}

} // namespace

// Records the compensation dates and the result. BAIXA and DEVOL are written as opposites: a
// returned cheque gets "Não" and "Sim", a cleared one "Sim" and "Não". Calling it again on a
// clearing not yet reconfirmed replaces the earlier data.
ResultadoRegra BaixaCheque(const ChaveCheque &k, const QDate &dtComp1, const std::optional<QDate> &dtComp2,
                           const QString &obs, bool devolvido, db::Conexao *conexao)
{
    return gravaNoChequeRec(conexao, [&](GravacaoConjunta &g, db::DataSet *ch) {
        const ResultadoRegra livre = bloqueiaParaBaixaRec(g, ch, k);
        if (livre != ResultadoRegra::Feito)
            return livre;
        ch->campo(QStringLiteral("DTCOMP1")).setValor(dtComp1);
        // Without a second date the field is cleared, so one left by an earlier clearing doesn't
        // remain.
        if (dtComp2)
            ch->campo(QStringLiteral("DTCOMP2")).setValor(*dtComp2);
        else
            ch->campo(QStringLiteral("DTCOMP2")).clear();
        ch->campo(QStringLiteral("OBS")).setAsString(obs.toUpper());
        ch->campo(QStringLiteral("BAIXA")).setAsString(devolvido ? QStringLiteral("Não") : QStringLiteral("Sim"));
        ch->campo(QStringLiteral("DEVOL")).setAsString(devolvido ? QStringLiteral("Sim") : QStringLiteral("Não"));
        g.grava(ch);
        return ResultadoRegra();
    });
}

// Passes through the same check as BaixaCheque, so a repassed cheque or a reconfirmed clearing
// can't be undone here. The note in OBS is kept.
ResultadoRegra RetiraBaixa(const ChaveCheque &k, db::Conexao *conexao)
{
    return gravaNoChequeRec(conexao, [&](GravacaoConjunta &g, db::DataSet *ch) {
        const ResultadoRegra livre = bloqueiaParaBaixaRec(g, ch, k);
        if (livre != ResultadoRegra::Feito)
            return livre;
        ch->campo(QStringLiteral("DTCOMP1")).clear();
        ch->campo(QStringLiteral("DTCOMP2")).clear();
        ch->campo(QStringLiteral("BAIXA")).setAsString(QStringLiteral("Não"));
        ch->campo(QStringLiteral("DEVOL")).setAsString(QStringLiteral("Não"));
        g.grava(ch);
        return ResultadoRegra();
    });
}

// Hands the cheque on to a third party. A cleared cheque is refused, which mirrors motivoBaixa
// refusing to clear a repassed one.
ResultadoRegra Repassa(const ChaveCheque &k, const DadosRepasse &r, db::Conexao *conexao)
{
    return gravaNoChequeRec(conexao, [&](GravacaoConjunta &g, db::DataSet *ch) {
        if (!BloqueiaCheque(g, ch, k))
            return RecusaGravacao(g, MsgNaoCadastrado);
        if (EhSim(campo(ch, "BAIXA")))
            return RecusaGravacao(g, QStringLiteral("Cheque foi dado baixa.  Repasse negada."));
        ch->edit();
        ch->campo(QStringLiteral("REPFORNEC")).setAsString(r.fornecedor ? QStringLiteral("Sim") : QStringLiteral("Não"));
        // The code is stored just for a registered supplier; for someone else it is cleared, so an
        // old code can't stay beside a new name.
        if (r.fornecedor)
            ch->campo(QStringLiteral("CODFORNEC")).setValor(r.codFornec);
        else
            ch->campo(QStringLiteral("CODFORNEC")).clear();
        ch->campo(QStringLiteral("FORNEC")).setAsString(r.fornec.toUpper());
        ch->campo(QStringLiteral("FPJ")).setAsString(r.fpj ? QStringLiteral("Sim") : QStringLiteral("Não"));
        ch->campo(QStringLiteral("DTREP")).setValor(r.dtRep);
        ch->campo(QStringLiteral("REP")).setAsString(QStringLiteral("Sim"));
        ch->campo(QStringLiteral("OBS")).setAsString(r.obs.toUpper());
        g.grava(ch);
        return ResultadoRegra();
    });
}

// Empties what Repassa filled in about the receiver, except OBS, whose earlier text was
// overwritten and isn't restored. With REP back at "Não", motivoBaixa no longer refuses the cheque
// as repassed.
ResultadoRegra CancelaRepasse(const ChaveCheque &k, db::Conexao *conexao)
{
    return gravaNoChequeRec(conexao, [&](GravacaoConjunta &g, db::DataSet *ch) {
        if (!BloqueiaCheque(g, ch, k))
            return RecusaGravacao(g, MsgNaoCadastrado);
        ch->edit();
        for (const char *n : {"REPFORNEC", "CODFORNEC", "FORNEC", "FPJ", "DTREP"})
            ch->campo(QLatin1String(n)).clear();
        ch->campo(QStringLiteral("REP")).setAsString(QStringLiteral("Não"));
        g.grava(ch);
        return ResultadoRegra();
    });
}

} // namespace vx::chequerec
