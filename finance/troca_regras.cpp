#include "finance/troca_regras.h"

#include "core/db/campo.h"
#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/mensagens.h"
#include "core/modulos/modulo_dados.h"
#include "core/modulos/modulos.h"
#include "core/relogio.h"
#include "core/usecundaria_dados.h"
#include "finance/financeiro_regras.h"
#include "finance/rch_interno.h"

#include <QStringList>

namespace vx::troca {

using db::GravacaoConjunta;
using db::RegistroAlterado;

const QString TipoDocumento = QStringLiteral("Documento");
const QString TipoCheque = QStringLiteral("Cheque");
const QString TipoDocCheque = QStringLiteral("Doc/Cheque");

const Variante VarianteDocumento{TipoDocumento, QStringLiteral("Documento de Troca"), true, false, false,
                                 QStringLiteral("documento")};
const Variante VarianteCheque{TipoCheque, QStringLiteral("Cheque de Troca"), false, true, false, QStringLiteral("cheque")};
const Variante VarianteDocCheque{TipoDocCheque, QStringLiteral("Documento e Cheque de Troca"), true, true, true,
                                 QStringLiteral("documento e cheque")};

const Variante &VarianteDoTipo(const QString &tipo)
{
    if (tipo == TipoDocumento)
        return VarianteDocumento;
    if (tipo == TipoCheque)
        return VarianteCheque;
    return VarianteDocCheque;
}

namespace {

// The columns of a receivable kept in the exchange's copy (payment data stays behind: a
// taken-in receivable is never settled).
const char *const ColunasRec[] = {"CODIGO", "CODVINC", "TIPO",    "DTDOC",  "CODVEND", "VEND",  "PJ",     "CODCLIENTE",
                                  "CLIENTE", "DTVENC", "VALOR",   "MULTA",  "VRMULTA", "JRMES", "VRJURO", "VRCONTA",
                                  "DESCONT", "VRDESC", "VRLIQ",   "DTCAD",  "DTRECONF", "USERRECONF"};
// The columns of a received cheque kept in the copy, its clearing, return and repass state
// included, so that a restore gives the cheque back as it was.
const char *const ColunasRCh[] = {"CODVINC", "CODBANCO", "BANCO",   "AGENCIA",  "CONTA",    "CHEQUE",   "DATA",
                                  "VALOR",   "CODVEND",  "VEND",    "TITULAR",  "TPJ",      "CNPJ_CPF", "CODCLIENTE",
                                  "CLIENTE", "PJ",       "OBS",     "DTCAD",    "DTRECONF", "USERRECONF",
                                  "DTCOMP1", "DTCOMP2",  "DEVOL",   "BAIXA",    "REP",      "DTREP",    "REPFORNEC",
                                  "FPJ",     "CODFORNEC", "FORNEC"};

template <std::size_t N>
void copiaColunas(db::DataSet *de, db::DataSet *para, const char *const (&cols)[N])
{
    for (const char *c : cols) {
        const QString n = QLatin1String(c);
        db::Campo *o = de->procuraCampo(n);
        db::Campo *d = para->procuraCampo(n);
        if (o && d)
            d->setValor(o->valor());
    }
}

bool ehSim(const QString &t)
{
    return t.trimmed() == QLatin1String("Sim");
}

QString txt(db::DataSet *ds, const char *n)
{
    return ds->campo(QLatin1String(n)).asString();
}

std::unique_ptr<GravacaoConjunta> novaGravacao(db::Conexao *c)
{
    return c ? std::make_unique<GravacaoConjunta>(c) : std::make_unique<GravacaoConjunta>();
}

ResultadoRegra recusa(GravacaoConjunta &g, const QString &msg)
{
    g.desfaz();
    return ResultadoRegra::recusa(msg);
}

// A row in use at another station, or changed or deleted there: nothing written, and the
// message says which (as the register forms tell it).
ResultadoRegra conflito(GravacaoConjunta &g)
{
    g.desfaz();
    return ResultadoRegra::conflito(g.mensagemConflito());
}

void abre(db::DataSet *ds, const QStringList &sql, const QVariantMap &params)
{
    chequerec::interno::AbreConsulta(ds, sql, params);
}

QString valorN(const QVariant &v)
{
    return FixoDe(v).formata(QStringLiteral("###,###,##0.00"));
}

QString dataTxt(const QVariant &v)
{
    return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
}

// --- receivables -------------------------------------------------------------------------

const QString CondRec = QStringLiteral("and upper(Codigo) = upper(cast(:CODIGO as varchar(20)))");

int bloqueiaRec(GravacaoConjunta &g, const QString &codigo)
{
    return g.bloqueia({QStringLiteral("select Codigo from Rec where Flag <> 3"), CondRec, QStringLiteral("with lock")},
                      {{QStringLiteral("CODIGO"), codigo.trimmed()}});
}

void abreRec(db::DataSet *rec, const QString &codigo)
{
    abre(rec, {QStringLiteral("select * from Rec"), QStringLiteral("where Flag <> 3"), CondRec},
         {{QStringLiteral("CODIGO"), codigo.trimmed()}});
}

// --- cheques -----------------------------------------------------------------------------

const QString CondRCh = QStringLiteral("and CodBanco = cast(:CODBANCO as varchar(3)) "
                                       "and Cheque = cast(:CHEQUE as varchar(7)) "
                                       "and upper(Conta) = upper(cast(:CONTA as varchar(15)))");

QVariantMap paramsRCh(const ChaveCheque &k)
{
    return {{QStringLiteral("CODBANCO"), k.codBanco.trimmed()},
            {QStringLiteral("CHEQUE"), k.cheque.trimmed()},
            {QStringLiteral("CONTA"), k.conta.trimmed()}};
}

int bloqueiaRCh(GravacaoConjunta &g, const ChaveCheque &k)
{
    return g.bloqueia({QStringLiteral("select CodBanco from RCh where Flag <> 3"), CondRCh, QStringLiteral("with lock")},
                      paramsRCh(k));
}

// --- exchange header ---------------------------------------------------------------------

// Locks and reads the exchange row; false when there is none.
bool bloqueiaTroca(GravacaoConjunta &g, db::DataSet *tr, int codTroca)
{
    const QVariantMap p{{QStringLiteral("CODIGO"), codTroca}};
    const QString cond = QStringLiteral("and Codigo = :CODIGO");
    const int n = g.bloqueia({QStringLiteral("select Codigo from Troca where Flag <> 3"), cond, QStringLiteral("with lock")}, p);
    abre(tr, {QStringLiteral("select * from Troca"), QStringLiteral("where Flag <> 3"), cond}, p);
    return n > 0 && !tr->isEmpty();
}

// The exchange number the header names, or the next one of the generator; 0 when the
// typed number is not a number or the generator failed (motivo says which).
int numeroTroca(const CabecalhoTroca &cab, QString &motivo)
{
    if (!cab.codigo.trimmed().isEmpty()) {
        bool ok = false;
        const int n = cab.codigo.trimmed().toInt(&ok);
        if (!ok || n <= 0) {
            motivo = QStringLiteral("Troca não localizada.  Tente novamente");
            return 0;
        }
        return n;
    }
    const ResultadoRegraCom<QString> gerado = AvancaGerador(QStringLiteral("Gen_Troca"), 1);
    if (!gerado) {
        motivo = gerado.mensagem;
        return 0;
    }
    const int n = gerado.valor.toInt();
    return n > 0 ? n : 0;
}

// Writes the header of the exchange (created on its first new item).  An existing
// exchange of another kind refuses.
QString gravaCabecalho(GravacaoConjunta &g, const CabecalhoTroca &cab, int codTroca)
{
    db::DataSet *tr = g.conjunto(FModuleDoc->IBDSTroca);
    if (bloqueiaTroca(g, tr, codTroca)) {
        const QString motivo = MotivoTipoTroca(txt(tr, "TIPO"), cab.tipo);
        if (!motivo.isEmpty())
            return motivo;
        // An unchanged header is not written again.
        auto campo = [tr](const char *c) -> decltype(auto) { return tr->campo(QLatin1String(c)); };
        const bool igual = txt(tr, "PJ").trimmed() == (cab.pj ? QStringLiteral("Sim") : QStringLiteral("Não"))
                           && campo("CODCLIENTE").valor().toString() == cab.codCliente.toString()
                           && txt(tr, "CLIENTE").trimmed() == cab.cliente.trimmed()
                           && campo("CODVEND").valor().toString() == cab.codVend.toString()
                           && txt(tr, "VEND").trimmed() == cab.vend.trimmed() && campo("DTTROCA").valor().toDate() == cab.dtTroca
                           && campo("VRPC").asFixo() == cab.vrPC && campo("VRDESC").asFixo() == cab.vrDesc
                           && txt(tr, "OBS").trimmed() == cab.obs.trimmed();
        if (igual)
            return QString();
        tr->edit();
    } else {
        tr->append();
        tr->campo(QStringLiteral("CODIGO")).setValor(codTroca);
        tr->campo(QStringLiteral("TIPO")).setAsString(cab.tipo);
    }
    tr->campo(QStringLiteral("PJ")).setAsString(cab.pj ? QStringLiteral("Sim") : QStringLiteral("Não"));
    tr->campo(QStringLiteral("CODCLIENTE")).setValor(cab.codCliente);
    tr->campo(QStringLiteral("CLIENTE")).setAsString(cab.cliente);
    tr->campo(QStringLiteral("CODVEND")).setValor(cab.codVend);
    tr->campo(QStringLiteral("VEND")).setAsString(cab.vend);
    tr->campo(QStringLiteral("DTTROCA")).setValor(cab.dtTroca);
    tr->campo(QStringLiteral("VRPC")).setAsFixo(cab.vrPC);
    tr->campo(QStringLiteral("VRDESC")).setAsFixo(cab.vrDesc);
    tr->campo(QStringLiteral("OBS")).setAsString(cab.obs);
    g.grava(tr);
    return QString();
}

// The exchange's live link rows found by the condition given.
db::DataSet *abreVinculos(GravacaoConjunta &g, int codTroca, const QString &cond, QVariantMap p)
{
    db::DataSet *td = g.conjunto(FModuleDoc->IBDSTrocaDoc);
    p.insert(QStringLiteral("CODTROCA"), codTroca);
    abre(td, {QStringLiteral("select * from TrocaDoc"), QStringLiteral("where Flag <> 3"),
              QStringLiteral("and CodTroca = :CODTROCA"), cond},
         p);
    return td;
}

const QString CondVincRec = QStringLiteral("and upper(CodRec) = upper(cast(:CODIGO as varchar(20)))");

QString descricaoRec(db::DataSet *rec)
{
    return QStringLiteral("Nº Documento : ") + txt(rec, "CODIGO") + QStringLiteral("\rDt. Vencimento : ")
           + dataTxt(rec->campo(QStringLiteral("DTVENC")).valor()) + QStringLiteral("\rValor : ")
           + valorN(rec->campo(QStringLiteral("VALOR")).valor()) + QStringLiteral("\r\r");
}

QString descricaoRCh(db::DataSet *ch)
{
    return QStringLiteral("Banco : ") + txt(ch, "CODBANCO") + QStringLiteral(" - ") + txt(ch, "BANCO")
           + QStringLiteral("\rNº Cheque : ") + txt(ch, "CHEQUE") + QStringLiteral("     Conta : ") + txt(ch, "CONTA")
           + QStringLiteral("\rCliente : ") + txt(ch, "CODCLIENTE") + QStringLiteral(" - ") + txt(ch, "CLIENTE")
           + QStringLiteral("\rValor : ") + valorN(ch->campo(QStringLiteral("VALOR")).valor())
           + QStringLiteral("     Data : ") + dataTxt(ch->campo(QStringLiteral("DATA")).valor()) + QStringLiteral("\r\r");
}

// Why a new receivable of this exchange may no longer be altered or eliminated.
QString motivoRecMovimentado(db::DataSet *rec, const QString &acao)
{
    if (ehSim(txt(rec, "BAIXA")))
        return QStringLiteral("Documento já foi dado baixa.  ") + acao;
    if (!rec->campo(QStringLiteral("VRCONTA")).asFixo().ehZero())
        return QStringLiteral("Documento já recebeu valor por conta.  ") + acao;
    return QString();
}

QString motivoRChMovimentado(db::DataSet *ch, const QString &acao)
{
    const QString m = financeiro::MotivoChequeBloqueado(txt(ch, "DEVOL"), txt(ch, "BAIXA"), txt(ch, "REP"));
    return m.isEmpty() ? m : m + QStringLiteral("  ") + acao;
}

} // namespace

QString VinculoTroca(const QString &codTroca)
{
    return QStringLiteral("T") + codTroca.trimmed();
}

QString MotivoRecebimentoRecusado(const QString &baixa)
{
    return ehSim(baixa) ? QStringLiteral("Documento já foi dado baixa.  Troca cancelada.") : QString();
}

QString MotivoChequeRecusado(const QString &devol, const QString &baixa, const QString &rep)
{
    if (ehSim(rep))
        return QStringLiteral("Cheque foi repassado.  Troca negada.");
    if (ehSim(baixa) && !ehSim(devol))
        return QStringLiteral("Cheque foi dado baixa.  Troca negada.");
    return QString();
}

QString MotivoTipoTroca(const QString &tipoTroca, const QString &tipoForm)
{
    if (tipoTroca.trimmed() == tipoForm)
        return QString();
    return QStringLiteral("Essa troca não foi realizada com ") + VarianteDoTipo(tipoForm).itens;
}

ResultadoRegra TomaRecebimento(int codTroca, const QString &codigoRec, db::Conexao *conexao)
{
    std::unique_ptr<GravacaoConjunta> g = novaGravacao(conexao);
    try {
        db::DataSet *tr = g->conjunto(FModuleDoc->IBDSTroca);
        if (!bloqueiaTroca(*g, tr, codTroca))
            return recusa(*g, QStringLiteral("Troca não localizada.  Tente novamente"));
        db::DataSet *rec = g->conjunto(FModuleDoc->IBDSRec);
        if (bloqueiaRec(*g, codigoRec) == 0)
            return recusa(*g, QStringLiteral("Documento não Localizado.\r\rTente novamente."));
        abreRec(rec, codigoRec);
        const QString motivo = MotivoRecebimentoRecusado(txt(rec, "BAIXA"));
        if (!motivo.isEmpty())
            return recusa(*g, motivo);

        db::DataSet *rt = g->conjunto(FModuleDoc->IBDSRecTroca);
        abre(rt, {QStringLiteral("select * from RecTroca"), QStringLiteral("where Flag <> 3"),
                  QStringLiteral("and CodTroca = :CODTROCA and Codigo = :CODIGO and DtDoc = :DTDOC")},
             {{QStringLiteral("CODTROCA"), codTroca},
              {QStringLiteral("CODIGO"), txt(rec, "CODIGO")},
              {QStringLiteral("DTDOC"), rec->campo(QStringLiteral("DTDOC")).valor()}});
        if (rt->isEmpty())
            rt->append();
        else
            rt->edit();
        rt->campo(QStringLiteral("CODTROCA")).setValor(codTroca);
        copiaColunas(rec, rt, ColunasRec);
        g->grava(rt);
        g->marcaExcluido(rec);
        g->confirma();
        return ResultadoRegra();
    } catch (const RegistroAlterado &) {
        return conflito(*g);
    }
}

ResultadoRegra TomaCheque(int codTroca, const ChaveCheque &k, db::Conexao *conexao)
{
    std::unique_ptr<GravacaoConjunta> g = novaGravacao(conexao);
    try {
        db::DataSet *tr = g->conjunto(FModuleDoc->IBDSTroca);
        if (!bloqueiaTroca(*g, tr, codTroca))
            return recusa(*g, QStringLiteral("Troca não localizada.  Tente novamente"));
        db::DataSet *ch = g->conjunto(FModuleDoc->IBDSRCh);
        if (bloqueiaRCh(*g, k) == 0)
            return recusa(*g, QStringLiteral("Cheque não Localizado.\r\rTente novamente."));
        chequerec::interno::AbreCheque(ch, k);
        const QString motivo = MotivoChequeRecusado(txt(ch, "DEVOL"), txt(ch, "BAIXA"), txt(ch, "REP"));
        if (!motivo.isEmpty())
            return recusa(*g, motivo);

        db::DataSet *rt = g->conjunto(FModuleDoc->IBDSRChTroca);
        QVariantMap p = paramsRCh(k);
        p.insert(QStringLiteral("CODTROCA"), codTroca);
        abre(rt, {QStringLiteral("select * from RChTroca"), QStringLiteral("where Flag <> 3"),
                  QStringLiteral("and CodTroca = :CODTROCA"), CondRCh},
             p);
        if (rt->isEmpty())
            rt->append();
        else
            rt->edit();
        rt->campo(QStringLiteral("CODTROCA")).setValor(codTroca);
        copiaColunas(ch, rt, ColunasRCh);
        g->grava(rt);
        g->marcaExcluido(ch);
        g->confirma();
        return ResultadoRegra();
    } catch (const RegistroAlterado &) {
        return conflito(*g);
    }
}

ResultadoRegra RestauraRecebimento(int codTroca, const QString &codigo, const QDate &dtDoc, db::Conexao *conexao)
{
    std::unique_ptr<GravacaoConjunta> g = novaGravacao(conexao);
    try {
        const QVariantMap p{{QStringLiteral("CODTROCA"), codTroca},
                            {QStringLiteral("CODIGO"), codigo.trimmed()},
                            {QStringLiteral("DTDOC"), dtDoc}};
        const QString cond = QStringLiteral("and CodTroca = :CODTROCA and Codigo = :CODIGO and DtDoc = :DTDOC");
        if (g->bloqueia({QStringLiteral("select Codigo from RecTroca where Flag <> 3"), cond, QStringLiteral("with lock")}, p)
            == 0)
            return conflito(*g);
        db::DataSet *rt = g->conjunto(FModuleDoc->IBDSRecTroca);
        abre(rt, {QStringLiteral("select * from RecTroca"), QStringLiteral("where Flag <> 3"), cond}, p);

        db::DataSet *rec = g->conjunto(FModuleDoc->IBDSRec);
        abre(rec, {QStringLiteral("select * from Rec"), QStringLiteral("where Flag <> 3"),
                   QStringLiteral("and Codigo = :CODIGO and DtDoc = :DTDOC")},
             {{QStringLiteral("CODIGO"), codigo.trimmed()}, {QStringLiteral("DTDOC"), dtDoc}});
        if (!rec->isEmpty())
            return recusa(*g, QStringLiteral("Nº do Documento : ") + codigo.trimmed()
                                  + QStringLiteral("\r\rDocumento já existe em aberto.  Restauração negada."));
        rec->append();
        copiaColunas(rt, rec, ColunasRec);
        rec->campo(QStringLiteral("BAIXA")).setAsString(QStringLiteral("Não"));
        g->grava(rec);
        g->marcaExcluido(rt);
        g->confirma();
        return ResultadoRegra();
    } catch (const RegistroAlterado &) {
        return conflito(*g);
    }
}

ResultadoRegra RestauraCheque(int codTroca, const ChaveCheque &k, db::Conexao *conexao)
{
    std::unique_ptr<GravacaoConjunta> g = novaGravacao(conexao);
    try {
        QVariantMap p = paramsRCh(k);
        p.insert(QStringLiteral("CODTROCA"), codTroca);
        const QString cond = QStringLiteral("and CodTroca = :CODTROCA ") + CondRCh;
        if (g->bloqueia({QStringLiteral("select CodTroca from RChTroca where Flag <> 3"), cond, QStringLiteral("with lock")}, p)
            == 0)
            return conflito(*g);
        db::DataSet *rt = g->conjunto(FModuleDoc->IBDSRChTroca);
        abre(rt, {QStringLiteral("select * from RChTroca"), QStringLiteral("where Flag <> 3"), cond}, p);

        db::DataSet *ch = g->conjunto(FModuleDoc->IBDSRCh);
        chequerec::interno::AbreCheque(ch, k);
        if (!ch->isEmpty())
            return recusa(*g, QStringLiteral("Nº do Cheque : ") + k.cheque.trimmed()
                                  + QStringLiteral("\r\rCheque já existe em \"Cheques Recebidos\".  Restauração negada."));
        ch->append();
        copiaColunas(rt, ch, ColunasRCh);
        g->grava(ch);
        g->marcaExcluido(rt);
        g->confirma();
        return ResultadoRegra();
    } catch (const RegistroAlterado &) {
        return conflito(*g);
    }
}

ResultadoRegra AcrescentaRecebimento(CabecalhoTroca &cab, NovoRecebimento &r, db::Conexao *conexao)
{
    NovoRecebimento novo = r;
    if (novo.numero.trimmed().isEmpty()) {
        const ResultadoRegraCom<QString> n = AvancaGerador(QStringLiteral("Gen_RecTroca"), 1);
        if (!n)
            return n;
        if (n.valor.toLongLong() <= 0)
            return ResultadoRegra::recusa(QString());
        novo.numero = n.valor;
    }
    const QString codigo = novo.codigo();
    std::unique_ptr<GravacaoConjunta> g = novaGravacao(conexao);
    try {
        db::DataSet *rec = g->conjunto(FModuleDoc->IBDSRec);
        const bool existe = bloqueiaRec(*g, codigo) > 0;
        abreRec(rec, codigo);
        if (existe) {
            // Only a receivable of this very exchange may be altered through it.
            const bool daTroca = !cab.codigo.trimmed().isEmpty()
                                 && txt(rec, "CODVINC").trimmed().compare(VinculoTroca(cab.codigo), Qt::CaseInsensitive) == 0;
            if (!daTroca)
                return recusa(*g, descricaoRec(rec)
                                      + QStringLiteral("Documento informado já foi lançado mas não está vinculado a essa troca"));
            const QString motivo = motivoRecMovimentado(rec, QStringLiteral("Alteração negada."));
            if (!motivo.isEmpty())
                return recusa(*g, motivo);
        }
        QString motivoNumero;
        const int codTroca = numeroTroca(cab, motivoNumero);
        if (codTroca == 0)
            return recusa(*g, motivoNumero);
        const QString motivoCab = gravaCabecalho(*g, cab, codTroca);
        if (!motivoCab.isEmpty())
            return recusa(*g, motivoCab);

        db::DataSet *td = abreVinculos(*g, codTroca, CondVincRec, {{QStringLiteral("CODIGO"), codigo}});
        if (td->isEmpty()) {
            td->append();
            td->campo(QStringLiteral("CODTROCA")).setValor(codTroca);
            td->campo(QStringLiteral("CODREC")).setAsString(codigo);
            g->grava(td);
        }

        if (existe)
            rec->edit();
        else {
            rec->append();
            rec->campo(QStringLiteral("DTCAD")).setValor(HojeLocal());
        }
        auto f = [rec](const char *n) -> db::Campo & { return rec->campo(QLatin1String(n)); };
        f("CODIGO").setAsString(codigo);
        f("CODVINC").setAsString(VinculoTroca(QString::number(codTroca)));
        f("TIPO").setAsString(novo.tipo);
        f("DTDOC").setValor(novo.dtDoc);
        f("DTVENC").setValor(novo.dtVenc);
        f("VALOR").setAsFixo(novo.valor);
        f("JRMES").setAsFixo(novo.jrMes);
        f("VRJURO").setAsFixo(novo.vrJuro);
        f("MULTA").setAsFixo(novo.multa);
        f("VRMULTA").setAsFixo(novo.vrMulta);
        f("DESCONT").setAsFixo(novo.descont);
        f("VRDESC").setAsFixo(novo.vrDesc);
        f("VRLIQ").setAsFixo(novo.vrLiq);
        f("CODVEND").setValor(cab.codVend);
        f("VEND").setAsString(cab.vend);
        f("CODCLIENTE").setValor(cab.codCliente);
        f("CLIENTE").setAsString(cab.cliente);
        f("PJ").setAsString(cab.pj ? QStringLiteral("Sim") : QStringLiteral("Não"));
        f("VRCONTA").setAsFixo(Fixo());
        f("BAIXA").setAsString(QStringLiteral("Não"));
        g->grava(rec);
        g->confirma();
        cab.codigo = QString::number(codTroca);
        r.numero = novo.numero;
        return ResultadoRegra();
    } catch (const RegistroAlterado &) {
        return conflito(*g);
    }
}

ResultadoRegra AcrescentaCheque(CabecalhoTroca &cab, const DadosCheque &c, db::Conexao *conexao)
{
    const ChaveCheque k = c.chave();
    std::unique_ptr<GravacaoConjunta> g = novaGravacao(conexao);
    try {
        db::DataSet *ch = g->conjunto(FModuleDoc->IBDSRCh);
        const bool existe = bloqueiaRCh(*g, k) > 0;
        chequerec::interno::AbreCheque(ch, k);
        if (existe) {
            const bool daTroca = !cab.codigo.trimmed().isEmpty()
                                 && txt(ch, "CODVINC").trimmed().compare(VinculoTroca(cab.codigo), Qt::CaseInsensitive) == 0;
            if (!daTroca)
                return recusa(*g, descricaoRCh(ch)
                                      + QStringLiteral("Cheque informado já foi lançado mas não está vinculado a essa troca"));
            const QString motivo = motivoRChMovimentado(ch, QStringLiteral("Alteração negada."));
            if (!motivo.isEmpty())
                return recusa(*g, motivo);
        }
        QString motivoNumero;
        const int codTroca = numeroTroca(cab, motivoNumero);
        if (codTroca == 0)
            return recusa(*g, motivoNumero);
        const QString motivoCab = gravaCabecalho(*g, cab, codTroca);
        if (!motivoCab.isEmpty())
            return recusa(*g, motivoCab);

        db::DataSet *td = abreVinculos(*g, codTroca, CondRCh, paramsRCh(k));
        if (td->isEmpty()) {
            td->append();
            td->campo(QStringLiteral("CODTROCA")).setValor(codTroca);
            td->campo(QStringLiteral("CODBANCO")).setAsString(c.codBanco.trimmed());
            td->campo(QStringLiteral("BANCO")).setAsString(c.banco);
            td->campo(QStringLiteral("CHEQUE")).setAsString(c.cheque.trimmed());
            td->campo(QStringLiteral("CONTA")).setAsString(c.conta.trimmed().toUpper());
            g->grava(td);
        }

        if (existe)
            ch->edit();
        else {
            ch->append();
            ch->campo(QStringLiteral("DTCAD")).setValor(HojeLocal());
        }
        DadosCheque d = c;
        d.codVend = cab.codVend;
        d.vend = cab.vend;
        d.codCliente = cab.codCliente;
        d.cliente = cab.cliente;
        d.pj = cab.pj;
        chequerec::interno::PoeCheque(ch, d);
        ch->campo(QStringLiteral("CODVINC")).setAsString(VinculoTroca(QString::number(codTroca)));
        g->grava(ch);
        g->confirma();
        cab.codigo = QString::number(codTroca);
        return ResultadoRegra();
    } catch (const RegistroAlterado &) {
        return conflito(*g);
    }
}

ResultadoRegra EliminaRecebimento(int codTroca, const QString &codigo, db::Conexao *conexao)
{
    std::unique_ptr<GravacaoConjunta> g = novaGravacao(conexao);
    try {
        db::DataSet *rec = g->conjunto(FModuleDoc->IBDSRec);
        const QVariantMap p{{QStringLiteral("CODIGO"), codigo.trimmed()},
                            {QStringLiteral("CODVINC"), VinculoTroca(QString::number(codTroca))}};
        const QString cond = CondRec + QStringLiteral(" and CodVinc = cast(:CODVINC as varchar(10))");
        if (g->bloqueia({QStringLiteral("select Codigo from Rec where Flag <> 3"), cond, QStringLiteral("with lock")}, p) == 0)
            return recusa(*g, QStringLiteral("Falha na tentativa de excluir o documento do recebimento"));
        abre(rec, {QStringLiteral("select * from Rec"), QStringLiteral("where Flag <> 3"), cond}, p);
        const QString motivo = motivoRecMovimentado(rec, QStringLiteral("Exclusão negada."));
        if (!motivo.isEmpty())
            return recusa(*g, motivo);
        g->marcaExcluido(rec);
        const QVariantMap pv{{QStringLiteral("CODIGO"), codigo.trimmed()}};
        for (db::DataSet *td = abreVinculos(*g, codTroca, CondVincRec, pv); !td->isEmpty();
             td = abreVinculos(*g, codTroca, CondVincRec, pv))
            g->marcaExcluido(td);
        g->confirma();
        return ResultadoRegra();
    } catch (const RegistroAlterado &) {
        return conflito(*g);
    }
}

ResultadoRegra EliminaCheque(int codTroca, const ChaveCheque &k, db::Conexao *conexao)
{
    std::unique_ptr<GravacaoConjunta> g = novaGravacao(conexao);
    try {
        db::DataSet *ch = g->conjunto(FModuleDoc->IBDSRCh);
        QVariantMap p = paramsRCh(k);
        p.insert(QStringLiteral("CODVINC"), VinculoTroca(QString::number(codTroca)));
        const QString cond = CondRCh + QStringLiteral(" and CodVinc = cast(:CODVINC as varchar(25))");
        if (g->bloqueia({QStringLiteral("select CodBanco from RCh where Flag <> 3"), cond, QStringLiteral("with lock")}, p) == 0)
            return recusa(*g, QStringLiteral("Falha na tentativa de excluir o cheque do recebimento"));
        abre(ch, {QStringLiteral("select * from RCh"), QStringLiteral("where Flag <> 3"), cond}, p);
        const QString motivo = motivoRChMovimentado(ch, QStringLiteral("Exclusão negada."));
        if (!motivo.isEmpty())
            return recusa(*g, motivo);
        g->marcaExcluido(ch);
        for (db::DataSet *td = abreVinculos(*g, codTroca, CondRCh, paramsRCh(k)); !td->isEmpty();
             td = abreVinculos(*g, codTroca, CondRCh, paramsRCh(k)))
            g->marcaExcluido(td);
        g->confirma();
        return ResultadoRegra();
    } catch (const RegistroAlterado &) {
        return conflito(*g);
    }
}

TotaisTroca TotalizaTroca(int codTroca, Fixo vrPC, Fixo vrDesc)
{
    db::Conexao &c = *FModule->conexao();
    TotaisTroca t;
    const QVariantList p{codTroca};
    t.novosRec = FixoDe(
        c.valor(QStringLiteral("select sum(a.Valor) from Rec a join TrocaDoc b on a.Codigo = b.CodRec "
                               "where a.Flag <> 3 and b.Flag <> 3 and b.CodTroca = ?"),
                p));
    t.novosRCh = FixoDe(
        c.valor(QStringLiteral("select sum(a.Valor) from RCh a join TrocaDoc b on ( a.CodBanco = b.CodBanco "
                               "and a.Conta = b.Conta and a.Cheque = b.Cheque ) "
                               "where a.Flag <> 3 and b.Flag <> 3 and b.CodTroca = ?"),
                p));
    const auto rec = c.linhas(QStringLiteral("select count(*), sum(Valor - coalesce(VrConta, 0)) from RecTroca "
                                             "where Flag <> 3 and CodTroca = ?"),
                              p);
    const auto rch = c.linhas(QStringLiteral("select count(*), sum(Valor) from RChTroca where Flag <> 3 and CodTroca = ?"), p);
    t.nRec = rec.at(0).at(0).toInt();
    t.vrRec = FixoDe(rec.at(0).at(1));
    t.nRCh = rch.at(0).at(0).toInt();
    t.vrRCh = FixoDe(rch.at(0).at(1));
    t.lancado = t.novosRec + t.novosRCh + vrPC + vrDesc;
    t.trocado = t.vrRec + t.vrRCh;
    return t;
}

QString StatusTroca(Fixo lancado, Fixo trocado)
{
    if (lancado > trocado)
        return QStringLiteral("Vr. lançado está maior");
    if (lancado < trocado)
        return QStringLiteral("Vr. trocado está maior");
    return QStringLiteral("Ok");
}

QString TituloTotalSecao(int n, const QString &item, const QString &acao)
{
    const QString s = n > 1 ? QStringLiteral("s") : QString();
    return QStringLiteral("Total Geral em %1 %2%3 %4%5").arg(n).arg(item, s, acao, s);
}

QStringList ResumoTroca::linhasStatus() const
{
    return {QStringLiteral("Valor Geral Lançado : ") + lancado.formata(QStringLiteral("###,###,##0.00")),
            QStringLiteral("Valor Geral Trocados : ") + trocados.formata(QStringLiteral("###,###,##0.00")),
            QStringLiteral("Status : ") + status};
}

ResumoTroca ResumeTroca(int codTroca)
{
    db::Conexao &c = *FModule->conexao();
    const QVariantList p{codTroca};
    ResumoTroca r;
    const auto novosRec = c.linhas(QStringLiteral("select count(*), sum(a.Valor), sum(a.VrLiq) from TrocaDoc b "
                                                  "left join Rec a on a.Codigo = b.CodRec and a.Flag <> 3 "
                                                  "where b.Flag <> 3 and b.CodTroca = ? and b.CodRec <> ''"),
                                   p);
    const auto novosRCh = c.linhas(QStringLiteral("select count(*), sum(a.Valor) from TrocaDoc b "
                                                  "left join RCh a on a.CodBanco = b.CodBanco and a.Conta = b.Conta "
                                                  "and a.Cheque = b.Cheque and a.Flag <> 3 "
                                                  "where b.Flag <> 3 and b.CodTroca = ? and coalesce(b.CodRec, '') = ''"),
                                   p);
    const auto rec = c.linhas(QStringLiteral("select count(*), sum(Valor), sum(VrLiq) from RecTroca "
                                             "where Flag <> 3 and CodTroca = ?"),
                              p);
    const auto rch = c.linhas(QStringLiteral("select count(*), sum(Valor) from RChTroca where Flag <> 3 and CodTroca = ?"), p);
    const auto troca = c.linhas(QStringLiteral("select VrPC, VrDesc, Tipo from Troca where Flag <> 3 and Codigo = ?"), p);
    r.nNovosRec = novosRec.at(0).at(0).toInt();
    r.novosRecBruto = FixoDe(novosRec.at(0).at(1));
    r.novosRecLiq = FixoDe(novosRec.at(0).at(2));
    r.nNovosRCh = novosRCh.at(0).at(0).toInt();
    r.novosRCh = FixoDe(novosRCh.at(0).at(1));
    r.nRec = rec.at(0).at(0).toInt();
    r.recBruto = FixoDe(rec.at(0).at(1));
    r.recLiq = FixoDe(rec.at(0).at(2));
    r.nRCh = rch.at(0).at(0).toInt();
    r.rch = FixoDe(rch.at(0).at(1));
    r.lancado = r.novosRecLiq + r.novosRCh;
    r.trocados = r.recLiq + r.rch;
    Fixo comparado = r.lancado;
    if (!troca.empty())
        comparado = comparado + FixoDe(troca[0].at(0)) + FixoDe(troca[0].at(1));
    r.status = StatusTroca(comparado, r.trocados);
    return r;
}

} // namespace vx::troca
