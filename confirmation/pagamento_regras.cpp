/*
 * Writes and removes the receivables and cheques that pay a sale, and closes or cancels that
 * payment. A sale is an order or a confirmation of one, and its documents and cheques point to it
 * through the text of codVinc(). The writing functions share one course: NovaGravacao starts a
 * joint write, the sale's row is locked, the rows are checked, the changes go through the joint
 * write and confirma() makes them final together. A failed check after the start undoes the whole
 * and returns a refusal, and RegistroAlterado becomes a conflict. The two totals just read.
 */
#include "confirmation/pagamento_regras.h"

#include "core/db/campo.h"
#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/modulos/modulo_dados.h"
#include "core/modulos/modulos.h"
#include "core/relogio.h"
#include "finance/financeiro_regras.h"
#include "core/db/gravacao_conjunta.h"
#include "confirmation/regras_apoio_conf.h"

#include <QVariantMap>

#include <memory>

namespace vx::pagamento {

using db::GravacaoConjunta;
using db::RegistroAlterado;

// An order is linked with the fixed part "PD" where a confirmation puts its own code, which keeps
// the payments of an order apart from those of its confirmations. The result is compared as text
// with stored rows, so changing how it is composed would cut those rows off from their sale.
QString Venda::codVinc() const
{
    return financeiro::CodVinc(codPed, doPedido ? QStringLiteral("PD") : codConf);
}

namespace {

using confirmacao::apoio_conf::NovaGravacao;
using confirmacao::apoio_conf::Con;
using confirmacao::apoio_conf::AbreConsulta;

// The sale's row (order or confirmation), locked; false when it is gone.
bool bloqueiaVenda(GravacaoConjunta &g, const Venda &v)
{
    // The lock lasts until the joint write ends, so two stations working on the payment of one
    // sale take turns. A row marked deleted (Flag 3) does not match and counts as gone.
    if (v.doPedido)
        return g.bloqueia({QStringLiteral("select Codigo from PAPed where Flag <> 3"),
                           QStringLiteral("and Codigo = cast(:CODPED as varchar(7))"), QStringLiteral("with lock")},
                          {{QStringLiteral("CODPED"), v.codPed.trimmed()}})
               > 0;
    // A confirmation is looked up by its own code and the order's together.
    return g.bloqueia({QStringLiteral("select Codigo from PAPedC where Flag <> 3"),
                       QStringLiteral("and Codigo = cast(:CODCONF as varchar(2))"),
                       QStringLiteral("and CodPed = cast(:CODPED as varchar(7))"), QStringLiteral("with lock")},
                      {{QStringLiteral("CODCONF"), v.codConf.trimmed()}, {QStringLiteral("CODPED"), v.codPed.trimmed()}})
           > 0;
}

// Uses the same conditions as bloqueiaVenda, so after the lock it opens the very row that was
// locked, this time in full and ready for editing.
void abreVenda(db::DataSet *ds, const Venda &v)
{
    if (v.doPedido)
        AbreConsulta(ds, {QStringLiteral("select * from PAPed"), QStringLiteral("where Flag <> 3"),
                  QStringLiteral("and Codigo = cast(:CODPED as varchar(7))")},
             {{QStringLiteral("CODPED"), v.codPed.trimmed()}});
    else
        AbreConsulta(ds, {QStringLiteral("select * from PAPedC"), QStringLiteral("where Flag <> 3"),
                  QStringLiteral("and Codigo = cast(:CODCONF as varchar(2))"),
                  QStringLiteral("and CodPed = cast(:CODPED as varchar(7))")},
             {{QStringLiteral("CODCONF"), v.codConf.trimmed()}, {QStringLiteral("CODPED"), v.codPed.trimmed()}});
}

// An order is named by its number alone, a confirmation by the order's number and its own.
QString msgVendaNaoLocalizada(const Venda &v)
{
    if (v.doPedido)
        return QStringLiteral("Número do Pedido : ") + v.codPed + QStringLiteral("\rFalha na localização do pedido.  Tente novamente!");
    return QStringLiteral("Número do Pedido : ") + v.codPed + QStringLiteral("\rNúmero da Confirmação : ") + v.codConf
           + QStringLiteral("\r\rFalha na localização da confirmação.  Tente novamente!");
}

// The live receivable of that code (any link), opened in ds.
void abreDocumento(db::DataSet *ds, const QString &codigo)
{
    // Both sides are compared in upper case, so "12a" finds the "12A" that poeDocumento stored.
    // The link is left out of the conditions so that callers can tell a document of another sale
    // from one that does not exist.
    AbreConsulta(ds, {QStringLiteral("select * from Rec"), QStringLiteral("where Flag <> 3"),
              QStringLiteral("and upper(Codigo) = upper(cast(:CODIGO as varchar(20)))")},
         {{QStringLiteral("CODIGO"), codigo.trimmed()}});
}

// Why the document of that code may not be written by this sale's addition ("" when it
// may): linked elsewhere or unlinked, settled or partly paid, or (novo) existing at all.
QString recusaCodigo(db::DataSet *ds, const Venda &v, const QString &codigo, bool novo)
{
    abreDocumento(ds, codigo);
    // A code without a live document is free, and that ends the checks; the fields below need a
    // current row.
    if (ds->isEmpty())
        return QString();
    const QString vinc = ds->campo(QStringLiteral("CODVINC")).asString().trimmed();
    // The link is tested before the payment state, so a document of another sale is reported as
    // linked elsewhere even if it is also settled.
    if (vinc != v.codVinc()) {
        financeiro::RecEncontrado r{ds->campo(QStringLiteral("CODIGO")).asString(),
                                    ds->campo(QStringLiteral("CLIENTE")).asString(), vinc,
                                    ds->campo(QStringLiteral("VALOR")).asFixo()};
        return financeiro::MsgDocumentoVinculado(r);
    }
    const QString motivo = financeiro::MotivoRecBloqueado(ds->campo(QStringLiteral("BAIXA")).asString(),
                                                          ds->campo(QStringLiteral("VRCONTA")).asFixo());
    if (!motivo.isEmpty())
        return motivo + QStringLiteral("  Alteração negada.");
    // Reached by an open document of this same sale. A single document may rewrite it, but
    // instalments (novo) may not, and the user has to delete it first.
    if (novo)
        return QStringLiteral("Nº do Documento : ") + ds->campo(QStringLiteral("CODIGO")).asString()
               + QStringLiteral("\r\rDocumento já existe.  Exclua-o antes de gerar novas parcelas.");
    return QString();
}

// Fills the current row of ds, which the caller must already have put into append or edit. Posting
// is left to the caller's joint write.
void poeDocumento(db::DataSet *ds, const Venda &v, const DadosDoc &d, const QString &codigo, const QDate &dtVenc,
                  Fixo valor, bool porConta)
{
    auto c = [ds](const char *n) -> db::Campo & { return ds->campo(QLatin1String(n)); };
    c("CODVINC").setAsString(v.codVinc());
    c("CODIGO").setAsString(codigo.trimmed().toUpper());
    c("TIPO").setAsString(d.tipo);
    c("DTDOC").setValor(d.dtDoc);
    c("CODVEND").setValor(d.codVend);
    c("VEND").setAsString(d.vend);
    c("PJ").setAsString(d.pj ? QStringLiteral("Sim") : QStringLiteral("Não"));
    c("CODCLIENTE").setValor(d.codCliente);
    c("CLIENTE").setAsString(d.cliente);
    c("DTVENC").setValor(dtVenc);
    c("VALOR").setAsFixo(valor);
    // Interest, penalty, discount and net amount come from one calculation and are stored beside
    // their rates. An on-account document gets a zero discount both here and in DESCONT; treating
    // the two differently would store a net amount that does not match its rate.
    const financeiro::ValoresDoc vd =
        financeiro::CalculaValoresDoc(valor, d.jrMes, d.multa, porConta ? Fixo() : d.descont);
    c("JRMES").setAsFixo(d.jrMes);
    c("VRJURO").setAsFixo(vd.vrJuro);
    c("MULTA").setAsFixo(d.multa);
    c("VRMULTA").setAsFixo(vd.vrMulta);
    c("DESCONT").setAsFixo(porConta ? Fixo() : d.descont);
    c("VRDESC").setAsFixo(vd.vrDesc);
    c("VRLIQ").setAsFixo(vd.vrLiq);
    // The document is written as unpaid, over an existing row too. That loses no payment, because
    // recusaCodigo has already refused documents settled or partly paid.
    c("VRCONTA").setAsFixo(Fixo());
    c("BAIXA").setAsString(QStringLiteral("Não"));
}

// The joint write is undone before returning, which drops the changes made so far and lets go of
// the sale's row.
ResultadoRegra conflito(GravacaoConjunta &g)
{
    g.desfaz();
    return ResultadoRegra::conflito();
}

// Ends the joint write as conflito does, but the result carries a text for the user.
ResultadoRegra recusa(GravacaoConjunta &g, const QString &msg)
{
    g.desfaz();
    return ResultadoRegra::recusa(msg);
}

} // namespace

// With n below 2 one document is written with the given code, due date and value. From 2 on, valor
// and dtVenc are not used: restante is split into instalments counted from d.dtDoc, each with a
// code derived from the given one.
ResultadoRegra AcrescentaDocumentos(const Venda &v, const DadosDoc &d, const QString &codigo, int n, const QDate &dtVenc,
                                    Fixo valor, Fixo restante, Fixo vrPC, int parcP, int parcR, db::Conexao *conexao)
{
    if (d.tipo.trimmed().isEmpty())
        return ResultadoRegra::recusa(QStringLiteral("Tem que ser informado o tipo de documento"));
    // Instalments take their values from restante, so the value is demanded just for the single
    // document. Both tests come before the joint write starts, when there is nothing to undo yet.
    if (n < 2 && valor.ehZero())
        return ResultadoRegra::recusa(QStringLiteral("Tem que ser informado valor do documento"));
    struct Doc {
        QString codigo;
        QDate venc;
        Fixo valor;
        bool porConta;
    };
    std::vector<Doc> docs;
    if (n < 2) {
        docs.push_back({codigo.trimmed(), dtVenc, valor, false});
    } else {
        // The on-account amount becomes a document of its own, due on the document date. It is not
        // deducted from restante here: with vrPC 100.00 and restante 900.00, the instalments are
        // calculated on 900.00. A zero amount adds no such document.
        if (!vrPC.ehZero())
            docs.push_back({financeiro::CodigoPorConta(codigo), d.dtDoc, vrPC, true});
        for (const financeiro::Parcela &p : financeiro::CalculaParcelas(restante, n, d.dtDoc, parcP, parcR))
            docs.push_back({financeiro::CodigoParcela(codigo, p.numero), p.vencimento, p.valor, false});
    }
    std::unique_ptr<GravacaoConjunta> g = NovaGravacao(conexao);
    try {
        if (!bloqueiaVenda(*g, v))
            return recusa(*g, msgVendaNaoLocalizada(v));
        db::DataSet *rec = g->conjunto(FModuleDoc->IBDSRec);
        // Every code first: the first refusal stops the whole addition.
        for (const Doc &doc : docs) {
            const QString motivo = recusaCodigo(rec, v, doc.codigo, n >= 2);
            if (!motivo.isEmpty())
                return recusa(*g, motivo);
        }
        for (const Doc &doc : docs) {
            // Opened again for each code, because the checking loop left rec on the last one. With
            // n >= 2 that loop has refused codes already in use, so the edit serves the single
            // document that is being rewritten.
            abreDocumento(rec, doc.codigo);
            if (rec->isEmpty()) {
                rec->append();
                // The registration date is set on adding and left alone on rewriting, so a
                // document keeps its first one.
                rec->campo(QStringLiteral("DTCAD")).setValor(HojeLocal());
            } else {
                rec->edit();
            }
            poeDocumento(rec, v, d, doc.codigo, doc.venc, doc.valor, doc.porConta);
            g->grava(rec);
        }
        // One confirmation for the whole set: if the third of four documents meets a conflict, the
        // first two are not kept either.
        g->confirma();
        return ResultadoRegra();
    } catch (const RegistroAlterado &) {
        return conflito(*g);
    }
}

namespace {

// Marks deleted the document in rec (current row) and its partial payments.
void excluiDocumentoAtual(GravacaoConjunta &g, db::DataSet *rec, db::DataSet *pc)
{
    // Partial payments refer to the document by its code, so CODIGO is read from rec's current row
    // before that row is marked.
    AbreConsulta(pc, {QStringLiteral("select * from RecPC"), QStringLiteral("where Flag <> 3"),
              QStringLiteral("and CodDoc = cast(:CODDOC as varchar(20))")},
         {{QStringLiteral("CODDOC"), rec->campo(QStringLiteral("CODIGO")).asString()}});
    // Each pass marks the first row and runs the query again. The marked row no longer meets Flag
    // <> 3 and drops out, so three payments take three passes, after which the query comes back
    // empty. The loop depends on the reopening to come to an end.
    while (!pc->isEmpty()) {
        pc->first();
        g.marcaExcluido(pc);
        pc->close();
        pc->open();
    }
    g.marcaExcluido(rec);
}

// Bank, number and account identify a cheque. The agency is not part of the key, so two entries
// that differ in the agency alone are the same cheque. The account is compared without regard to
// case.
void abreCheque(db::DataSet *ds, const QString &banco, const QString &cheque, const QString &conta)
{
    AbreConsulta(ds, {QStringLiteral("select * from RCh"), QStringLiteral("where Flag <> 3"),
              QStringLiteral("and CodBanco = cast(:CODBANCO as varchar(3))"),
              QStringLiteral("and Cheque = cast(:CHEQUE as varchar(7))"),
              QStringLiteral("and upper(Conta) = upper(cast(:CONTA as varchar(15)))")},
         {{QStringLiteral("CODBANCO"), banco.trimmed()}, {QStringLiteral("CHEQUE"), cheque.trimmed()},
          {QStringLiteral("CONTA"), conta.trimmed()}});
}

// Adding, deleting and cancelling all judge a cheque by these three fields; a new blocking state
// belongs here so that the three keep agreeing.
QString motivoCheque(db::DataSet *ch)
{
    return financeiro::MotivoChequeBloqueado(ch->campo(QStringLiteral("DEVOL")).asString(),
                                             ch->campo(QStringLiteral("BAIXA")).asString(),
                                             ch->campo(QStringLiteral("REP")).asString());
}

} // namespace

ResultadoRegra ExcluiDocumento(const Venda &v, const QString &codigo, db::Conexao *conexao)
{
    std::unique_ptr<GravacaoConjunta> g = NovaGravacao(conexao);
    try {
        if (!bloqueiaVenda(*g, v))
            return recusa(*g, msgVendaNaoLocalizada(v));
        db::DataSet *rec = g->conjunto(FModuleDoc->IBDSRec);
        abreDocumento(rec, codigo);
        // A document that is gone or tied to another sale gives a conflict and not a refusal: the
        // caller named it as this sale's, so what it showed is out of date. The emptiness test has
        // to stay first, because the link is read from the current row.
        if (rec->isEmpty() || rec->campo(QStringLiteral("CODVINC")).asString().trimmed() != v.codVinc())
            return conflito(*g);
        const QString motivo = financeiro::MotivoRecBloqueado(rec->campo(QStringLiteral("BAIXA")).asString(),
                                                              rec->campo(QStringLiteral("VRCONTA")).asFixo());
        if (!motivo.isEmpty())
            return recusa(*g, motivo + QStringLiteral("  Exclusão negada."));
        // The partial payments go in the same joint write as the document, so neither can be
        // deleted without the other.
        excluiDocumentoAtual(*g, rec, g->conjunto(FModuleDoc->IBDSRecPC));
        g->confirma();
        return ResultadoRegra();
    } catch (const RegistroAlterado &) {
        return conflito(*g);
    }
}

ResultadoRegra AcrescentaCheque(const Venda &v, const DadosCheque &c, db::Conexao *conexao)
{
    // Tested before the joint write starts, so a refusal here locks nothing.
    if (c.valor.ehZero())
        return ResultadoRegra::recusa(QStringLiteral("Valor do cheque tem que ser diferente de \"0,00\""));
    std::unique_ptr<GravacaoConjunta> g = NovaGravacao(conexao);
    try {
        if (!bloqueiaVenda(*g, v))
            return recusa(*g, msgVendaNaoLocalizada(v));
        db::DataSet *ch = g->conjunto(FModuleDoc->IBDSRCh);
        abreCheque(ch, c.codBanco, c.cheque, c.conta);
        // A cheque already on file is rewritten when it belongs to this sale and is not blocked.
        // Linked to another sale, it stays untouched and the message names its number, holder and
        // client.
        if (!ch->isEmpty()) {
            if (ch->campo(QStringLiteral("CODVINC")).asString().trimmed() != v.codVinc())
                return recusa(*g, financeiro::MsgChequeVinculado({ch->campo(QStringLiteral("CHEQUE")).asString(),
                                                                  ch->campo(QStringLiteral("TITULAR")).asString(),
                                                                  ch->campo(QStringLiteral("CLIENTE")).asString()}));
            const QString motivo = motivoCheque(ch);
            if (!motivo.isEmpty())
                return recusa(*g, motivo + QStringLiteral("  Alteração negada."));
            ch->edit();
        } else {
            ch->append();
            ch->campo(QStringLiteral("DTCAD")).setValor(HojeLocal());
        }
        auto f = [ch](const char *n) -> db::Campo & { return ch->campo(QLatin1String(n)); };
        f("CODVINC").setAsString(v.codVinc());
        f("CODBANCO").setAsString(c.codBanco.trimmed());
        f("BANCO").setAsString(c.banco);
        f("CHEQUE").setAsString(c.cheque.trimmed());
        f("AGENCIA").setAsString(c.agencia);
        // Stored in upper case, although abreCheque finds the account in either case.
        f("CONTA").setAsString(c.conta.trimmed().toUpper());
        f("DATA").setValor(c.data);
        f("VALOR").setAsFixo(c.valor);
        f("CODVEND").setValor(c.codVend);
        f("VEND").setAsString(c.vend);
        f("TPJ").setAsString(c.tpj ? QStringLiteral("Sim") : QStringLiteral("Não"));
        f("TITULAR").setAsString(c.titular);
        f("CNPJ_CPF").setAsString(c.cnpjCpf);
        f("PJ").setAsString(c.pj ? QStringLiteral("Sim") : QStringLiteral("Não"));
        f("CODCLIENTE").setValor(c.codCliente);
        f("CLIENTE").setAsString(c.cliente);
        f("OBS").setAsString(c.obs.toUpper());
        // The three states that motivoCheque reads start at "Não". On a rewritten cheque this
        // hides nothing, as a blocking state has been refused above.
        f("BAIXA").setAsString(QStringLiteral("Não"));
        f("DEVOL").setAsString(QStringLiteral("Não"));
        f("REP").setAsString(QStringLiteral("Não"));
        g->grava(ch);
        g->confirma();
        return ResultadoRegra();
    } catch (const RegistroAlterado &) {
        return conflito(*g);
    }
}

ResultadoRegra ExcluiCheque(const Venda &v, const QString &codBanco, const QString &cheque, const QString &conta,
                            db::Conexao *conexao)
{
    std::unique_ptr<GravacaoConjunta> g = NovaGravacao(conexao);
    try {
        if (!bloqueiaVenda(*g, v))
            return recusa(*g, msgVendaNaoLocalizada(v));
        db::DataSet *ch = g->conjunto(FModuleDoc->IBDSRCh);
        abreCheque(ch, codBanco, cheque, conta);
        // The same rule as for documents: a cheque gone or tied to another sale means the caller's
        // list is out of date.
        if (ch->isEmpty() || ch->campo(QStringLiteral("CODVINC")).asString().trimmed() != v.codVinc())
            return conflito(*g);
        const QString motivo = motivoCheque(ch);
        if (!motivo.isEmpty())
            return recusa(*g, motivo + QStringLiteral("  Exclusão negada."));
        // The row is marked and not erased. Since abreCheque skips deleted rows, the same bank,
        // number and account can be entered again later as a new cheque.
        g->marcaExcluido(ch);
        g->confirma();
        return ResultadoRegra();
    } catch (const RegistroAlterado &) {
        return conflito(*g);
    }
}

// Adds the face values, so interest, penalty and discount do not enter the total. With no document
// the SQL sum is null, and FixoDe turns the variant into an amount. The sale is not locked, so the
// total can change as soon as it has been read.
Fixo TotalDocumentos(const Venda &v, db::Conexao *conexao)
{
    const QVariant t = Con(conexao).valor(
        QStringLiteral("select sum(Valor) from Rec where Flag <> 3 and CodVinc = cast(? as varchar(25))"), {v.codVinc()});
    return FixoDe(t);
}

// Counts the sale's live cheques whatever their DEVOL, BAIXA and REP say.
Fixo TotalCheques(const Venda &v, db::Conexao *conexao)
{
    const QVariant t = Con(conexao).valor(
        QStringLiteral("select sum(Valor) from RCh where Flag <> 3 and CodVinc = cast(? as varchar(25))"), {v.codVinc()});
    return FixoDe(t);
}

// Works in two halves: the sale's documents and cheques are tested first, and the deletions start
// once they have passed. With two open documents and one blocked cheque, the message names the
// cheque and both documents remain.
ResultadoRegra CancelaLancamentos(const Venda &v, db::Conexao *conexao)
{
    std::unique_ptr<GravacaoConjunta> g = NovaGravacao(conexao);
    try {
        if (!bloqueiaVenda(*g, v))
            return recusa(*g, msgVendaNaoLocalizada(v));
        db::DataSet *rec = g->conjunto(FModuleDoc->IBDSRec);
        // Kept in variables because this selection is run again after each deletion; the parameter
        // map serves the cheques as well.
        const QStringList sqlRec{QStringLiteral("select * from Rec"), QStringLiteral("where Flag <> 3"),
                                 QStringLiteral("and CodVinc = cast(:CODVINC as varchar(25))")};
        const QVariantMap pv{{QStringLiteral("CODVINC"), v.codVinc()}};
        AbreConsulta(rec, sqlRec, pv);
        // Nothing that moved on is deleted as a side effect: one such document refuses all.
        for (rec->first(); !rec->eof(); rec->next()) {
            const QString motivo = financeiro::MotivoRecBloqueado(rec->campo(QStringLiteral("BAIXA")).asString(),
                                                                  rec->campo(QStringLiteral("VRCONTA")).asFixo());
            if (!motivo.isEmpty())
                return recusa(*g, QStringLiteral("Nº do Documento : ") + rec->campo(QStringLiteral("CODIGO")).asString()
                                      + QStringLiteral("\r\r") + motivo + QStringLiteral("  Exclusão negada."));
        }
        db::DataSet *ch = g->conjunto(FModuleDoc->IBDSRCh);
        AbreConsulta(ch, {QStringLiteral("select * from RCh"), QStringLiteral("where Flag <> 3"),
                  QStringLiteral("and CodVinc = cast(:CODVINC as varchar(25))")},
             pv);
        for (ch->first(); !ch->eof(); ch->next()) {
            const QString motivo = motivoCheque(ch);
            if (!motivo.isEmpty())
                return recusa(*g, QStringLiteral("Nº do Cheque : ") + ch->campo(QStringLiteral("CHEQUE")).asString()
                                      + QStringLiteral("\r\r") + motivo + QStringLiteral("  Exclusão negada."));
        }
        db::DataSet *pc = g->conjunto(FModuleDoc->IBDSRecPC);
        // The selection is renewed after each deletion, so rec stands on a live row when
        // excluiDocumentoAtual reads its code. The loop ends when the sale has no live document
        // left. One pc dataset is reused for the payments of each document in turn.
        while (!rec->isEmpty()) {
            rec->first();
            excluiDocumentoAtual(*g, rec, pc);
            AbreConsulta(rec, sqlRec, pv);
        }
        // Closing and opening is enough here, since nothing has replaced the SQL and parameters
        // set on ch above.
        while (!ch->isEmpty()) {
            ch->first();
            g->marcaExcluido(ch);
            ch->close();
            ch->open();
        }
        db::DataSet *venda = g->conjunto(v.doPedido ? FModulePA->IBDSPAPed : FModulePA->IBDSPAPedC);
        abreVenda(venda, v);
        if (!venda->isEmpty()) {
            venda->edit();
            // Cleared to null and not set to zero, so a cancelled payment differs from one closed
            // with an on-account amount of 0,00. The change is part of the same joint write as the
            // deletions.
            venda->campo(QStringLiteral("VRPC")).clear();
            g->grava(venda);
        }
        g->confirma();
        return ResultadoRegra();
    } catch (const RegistroAlterado &) {
        return conflito(*g);
    }
}

// An argument without a value leaves its field as stored, while a zero amount or an empty text is
// written. So vrPC 0,00 replaces an earlier amount, and std::nullopt keeps it.
ResultadoRegra FechaPagamento(const Venda &v, std::optional<Fixo> vrPC, const std::optional<QString> &formaPgto,
                              db::Conexao *conexao)
{
    std::unique_ptr<GravacaoConjunta> g = NovaGravacao(conexao);
    try {
        // A sale that is gone is refused with an empty text, where the other writing functions
        // explain it, so a caller that wants a message has to supply its own.
        if (!bloqueiaVenda(*g, v)) {
            g->desfaz();
            return ResultadoRegra::recusa(QString());
        }
        db::DataSet *venda = g->conjunto(v.doPedido ? FModulePA->IBDSPAPed : FModulePA->IBDSPAPedC);
        abreVenda(venda, v);
        // edit() needs a current row, so the opened sale is tested as well as the lock.
        if (venda->isEmpty()) {
            g->desfaz();
            return ResultadoRegra::recusa(QString());
        }
        venda->edit();
        if (vrPC)
            venda->campo(QStringLiteral("VRPC")).setAsFixo(*vrPC);
        if (formaPgto)
            venda->campo(QStringLiteral("FORMAPGTO")).setAsString(*formaPgto);
        // The row is saved even when neither argument has a value.
        g->grava(venda);
        g->confirma();
        return ResultadoRegra();
    } catch (const RegistroAlterado &) {
        return conflito(*g);
    }
}

} // namespace vx::pagamento
