/*
 * Prints a receivable and performs its writes: entry, deletion, settlement, reopening and payments
 * on account. Each write runs as a step of gravaNoRecebimento, inside one transaction; a
 * receivable loaded earlier is first locked and compared with its stamps by carregaRec, and only
 * then is its state judged. Rec holds the settlement state, RecPC the payments on account, and RCh
 * their cheques, tied by a CodVinc of "RPC" plus the receivable's code. The settlement arithmetic
 * works on plain values, without the database.
 */
#include "finance/rec_regras.h"

#include "core/db/campo.h"
#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/db/tabela_memoria.h"
#include "core/mensagens.h"
#include "core/modulos/modulos.h"
#include "core/relogio.h"
#include "core/usecundaria.h"
#include "core/usecundaria_dados.h"
#include "finance/financeiro_regras.h"
#include "finance/rch_interno.h"
#include "reporting/texto/imprimeprnlpt.h"

#include <functional>

namespace vx::recebimento {

using db::GravacaoConjunta;
using db::RegistroAlterado;
using namespace chequerec::interno;

// The answer of both BaixaRec and ReabreBaixa when reconfirmado holds.
const char *const MsgBaixaReconfirmada = "Documento já foi dado baixa e teve sua baixa reconfirmada.  Alteração negada.";

namespace {

db::Conexao &con(db::Conexao *c)
{
    return c ? *c : *FModule->conexao();
}

QString campo(db::DataSet *ds, const char *n)
{
    return ds->campo(QLatin1String(n)).asString();
}

Fixo fixo(db::DataSet *ds, const char *n)
{
    return ds->campo(QLatin1String(n)).asFixo();
}

const QString Sim = QStringLiteral("Sim");
const QString Nao = QStringLiteral("Não");

} // namespace

// --- Printing ---------------------------------------------------------------------------------

std::pair<QString, QString> DivideExtenso(const QString &texto)
{
    if (texto.size() <= 64)
        return {texto, QString()};
    // The cut falls at the last blank up to index 64, and the blank stays with the first part, so
    // joining both parts gives the text back. A text of 70 characters whose last such blank is at
    // index 60 splits into 61 and 9.
    int corte = texto.lastIndexOf(QLatin1Char(' '), 64);
    if (corte < 0)
        corte = 64;
    return {texto.left(corte + 1), texto.mid(corte + 1)};
}

ResultadoRegraCom<TextosImpressao> TextosRec(const QDate &dtDoc, const QDate &dtVenc, Fixo valor)
{
    TextosImpressao t;
    // A document due on its own date is payable on presentation, so both due-date texts say that
    // instead of a date.
    const bool apresentacao = dtVenc == dtDoc;
    t.sDtVenc = apresentacao ? QStringLiteral("C/Apres") : dtVenc.toString(QStringLiteral("dd/MM/yyyy"));
    if (apresentacao) {
        t.dtExt = QStringLiteral("C/ Apresentacao");
    } else {
        // For 05/03/2024 the pieces "05" and "2024" are put in words, and the month's name comes
        // from NomeMes.
        const QString d = dtVenc.toString(QStringLiteral("dd/MM/yyyy"));
        // A day and a year always fit in words.
        t.dtExt = ExtensoDoValor(d.left(2), 0).valor + QStringLiteral(" de ") + NomeMes(dtVenc) + QStringLiteral(" de ")
                  + ExtensoDoValor(d.right(4), 0).valor;
    }
    const ResultadoRegraCom<QString> extenso = ExtensoDoValor(valor.paraTexto(2), 1);
    const auto linhas = DivideExtenso(extenso.valor);
    t.vrExt1 = linhas.first;
    t.vrExt2 = linhas.second;
    // The outcome of the amount in words travels with the texts: a refusal there makes ImprimeRec
    // stop, even though the other texts are filled.
    return ResultadoRegraCom<TextosImpressao>(extenso, t);
}

QString NomeLayoutRec(const QString &tipo)
{
    // ExisteLayoutRec and ImprimeRec both name the layout through here, so the check and the
    // printing look for the same one: "Cartão" becomes "CARTAO".
    return RemoveAcento(tipo.trimmed()).toUpper();
}

bool ExisteLayoutRec(const QString &tipo)
{
    const QString empresa = AmbienteLPTAtual().empresa.trimmed().toUpper();
    // A layout registered for the company "ALL" serves whichever company is current; one match is
    // enough.
    return con(nullptr)
        .valor(QStringLiteral("select first 1 Impressao from PRNLPT where (upper(Empresa) = 'ALL' "
                              "or upper(Empresa) = cast(? as varchar(60))) and upper(Impressao) = cast(? as varchar(60))"),
               {empresa, NomeLayoutRec(tipo)})
        .isValid();
}

ResultadoRegra ImprimeRec(const QString &codigo, const QDate &dtDoc, const QString &tipo)
{
    db::Conexao &c = con(nullptr);
    // Both selects below put two columns before these thirteen, so a value has the same position
    // in either result. The indexes used further down, and the order of nomes, depend on that.
    const QString recCli = QStringLiteral(
        "b.Codigo, b.Valor, b.DtVenc, b.DtDoc, b.VrDesc, c.Nome, c.Ender, c.Cidade, c.UF, c.Bairro, c.CEP, "
        "case when b.PJ = 'Sim' then c.CNPJ else c.CPF end, case when b.PJ = 'Sim' then c.CGF else c.Ident end ");
    // The fiscal document's total: products less the global discount, plus taxes and costs.
    auto l = c.linhas(QStringLiteral("select a.Codigo, (coalesce(a.Valor, 0) - coalesce(a.VrDescont, 0) + coalesce(a.IVrIPI, 0) "
                                     "+ coalesce(a.OVrIPI, 0) + coalesce(a.NVrIPI, 0) + coalesce(a.VrFrete, 0) "
                                     "+ coalesce(a.VrSeguro, 0) + coalesce(a.VrOutras, 0)), ")
                          + recCli
                          + QStringLiteral("from PADF a, Rec b, Cliente c where a.Flag <> 3 and b.Flag <> 3 and c.Flag <> 3 "
                                           "and a.Codigo = b.CodVinc and c.Codigo = b.CodCliente "
                                           "and b.Codigo = cast(? as varchar(20)) and b.DtDoc = ?"),
                      {codigo, dtDoc});
    // With no fiscal document matching the link, the receivable is printed from its own row and
    // the client's: the link code takes the document's place and the total is null.
    if (l.empty())
        l = c.linhas(QStringLiteral("select b.CodVinc, null, ") + recCli
                         + QStringLiteral("from Rec b, Cliente c where b.Flag <> 3 and c.Flag <> 3 "
                                          "and c.Codigo = b.CodCliente and b.Codigo = cast(? as varchar(20)) and b.DtDoc = ?"),
                     {codigo, dtDoc});
    // Neither query found the receivable together with a live client, so there is nothing to
    // print; the refusal carries no text.
    if (l.empty())
        return ResultadoRegra::recusa(QString());
    const QVariantList &r = l.front();
    db::TabelaMemoria t(QStringLiteral("IBDSMaiorValor"));
    const char *nomes[] = {"CodDF", "VrDF",   "CodRec", "Valor",    "DtVenc",    "DtDoc", "VrDesc",
                           "Nome",  "Ender",  "Cidade", "UF",       "Bairro",    "CEP",   "CNPJ_CPF",
                           "CGF_Ident", "DtExt", "VrExt1", "VrExt2", "SDtVenc"};
    for (const char *n : nomes) {
        const QString nome = QString::fromLatin1(n);
        db::TipoCampo tc = db::TipoCampo::Texto;
        // The type follows from the name: three amounts are real, and names starting with "Dt" are
        // dates except DtExt, which holds words. SDtVenc starts with "S" and so stays text, as it
        // may hold "C/Apres".
        if (nome == QLatin1String("VrDF") || nome == QLatin1String("Valor") || nome == QLatin1String("VrDesc"))
            tc = db::TipoCampo::Real;
        else if (nome.startsWith(QLatin1String("Dt")) && nome != QLatin1String("DtExt"))
            tc = db::TipoCampo::Data;
        t.adicionaCampo(nome, tc, tc == db::TipoCampo::Texto ? 200 : 0);
    }
    t.cria();
    // The document's date (position 5) goes before the due date (position 4), the reverse of the
    // select's order.
    const ResultadoRegraCom<TextosImpressao> textos = TextosRec(r[5].toDate(), r[4].toDate(), FixoDe(r[3]));
    if (!textos)
        return textos;
    const TextosImpressao &tx = textos.valor;
    t.append();
    // The first 15 names match the row's columns one to one; the last four are filled from the
    // texts after the loop. Positions 3 and 6 are Valor and VrDesc.
    for (int i = 0; i < 15; ++i) {
        QVariant v = r[i];
        if (i == 3 || i == 6)
            v = FixoDe(v).paraDouble();
        // A null leaves the field of the new record unset.
        if (!v.isNull())
            t.campo(QString::fromLatin1(nomes[i])).setValor(v);
    }
    t.campo(QStringLiteral("DtExt")).setValor(tx.dtExt);
    t.campo(QStringLiteral("VrExt1")).setValor(tx.vrExt1);
    t.campo(QStringLiteral("VrExt2")).setValor(tx.vrExt2);
    t.campo(QStringLiteral("SDtVenc")).setValor(tx.sDtVenc);
    t.post();
    t.first();
    return ImprimePRNLPT(t, QStringLiteral("REC"), NomeLayoutRec(tipo), true, true, QString(), QString(), QString(), true,
                         true, false)
               ? ResultadoRegra()
               : ResultadoRegra::recusa(QString());
}

// --- Entry -----------------------------------------------------------------------------------

QString MotivoEntradaNegada(const QString &baixa, Fixo vrConta, const QString &codVinc)
{
    // The state is judged before the link, so a blocked receivable is reported as such even when
    // it is also linked.
    const QString estado = financeiro::MotivoRecBloqueado(baixa, vrConta);
    if (!estado.isEmpty())
        return estado;
    const QString v = codVinc.trimmed();
    if (v.isEmpty())
        return QString();
    // The prefix is tested before the hyphen, so a code such as T12-3 counts as an exchange.
    // Otherwise 10-2 names a sale and 4567 a fiscal document. Each text ends with a full stop
    // because the callers append their own refusal sentence.
    if (v.startsWith(QLatin1Char('T')))
        return QStringLiteral("Documento gerado pela troca ") + v.mid(1) + QLatin1Char('.');
    if (v.contains(QLatin1Char('-')))
        return QStringLiteral("Documento vinculado ao pagamento da venda ") + v + QLatin1Char('.');
    return QStringLiteral("Documento vinculado ao documento fiscal ") + v + QLatin1Char('.');
}

namespace {

QVariantMap paramsChave(const QString &codigo, const QDate &dtDoc)
{
    // The names must match the :CODIGO and :DTDOC markers of the statements that receive this map.
    return {{QStringLiteral("CODIGO"), codigo.trimmed()}, {QStringLiteral("DTDOC"), dtDoc}};
}

// Locks the receivable of the loaded key and opens it in rec; false when it is gone or
// was changed since it was loaded.
bool carregaRec(GravacaoConjunta &g, db::DataSet *rec, const RecCarregado &r)
{
    // The lock comes before the reread, so no other station can change the row between the
    // comparison and the write that follows. Locking no row means the receivable is gone.
    const QString cond = QStringLiteral("and Codigo = cast(:CODIGO as varchar(20)) and DtDoc = :DTDOC");
    if (g.bloqueia({QStringLiteral("select Codigo from Rec where Flag <> 3"), cond, QStringLiteral("with lock")},
                   paramsChave(r.codigo, r.dtDoc))
        == 0)
        return false;
    AbreConsulta(rec, {QStringLiteral("select * from Rec"), QStringLiteral("where Flag <> 3"), cond}, paramsChave(r.codigo, r.dtDoc));
    // Both the UDHUM text and the row version must equal what the caller loaded; a difference in
    // either one makes the caller answer with a conflict.
    return !rec->isEmpty() && campo(rec, "UDHUM") == r.udhum && MesmaVersao(VersaoDaLinha(*rec), r.versao);
}

void poeRec(db::DataSet *rec, const DadosRec &d)
{
    auto c = [rec](const char *n) -> db::Campo & { return rec->campo(QLatin1String(n)); };
    c("CODIGO").setAsString(d.codigo.trimmed().toUpper());
    c("TIPO").setAsString(d.tipo);
    c("DTDOC").setValor(d.dtDoc);
    c("CODVEND").setValor(d.codVend);
    c("VEND").setAsString(d.vend);
    c("PJ").setAsString(d.pj ? Sim : Nao);
    c("CODCLIENTE").setValor(d.codCliente);
    c("CLIENTE").setAsString(d.cliente);
    c("DTVENC").setValor(d.dtVenc);
    c("VALOR").setAsFixo(d.valor);
    c("JRMES").setAsFixo(d.jrMes);
    c("VRJURO").setAsFixo(d.vrJuro);
    c("MULTA").setAsFixo(d.multa);
    c("VRMULTA").setAsFixo(d.vrMulta);
    c("DESCONT").setAsFixo(d.descont);
    c("VRDESC").setAsFixo(d.vrDesc);
    c("VRLIQ").setAsFixo(d.vrLiq);
    // An entry is written as open, with nothing on account. For an alteration this relies on
    // GravaRec having consulted MotivoEntradaNegada first. DTCAD and CODVINC are not set here, so
    // an altered row keeps its own.
    c("VRCONTA").setAsFixo(Fixo());
    c("BAIXA").setAsString(Nao);
}

// What the entry form's fields let through: whole dates, no typed amount below zero, texts
// that fit their columns.  Done, or the first refusal in the order the form checks them.
ResultadoRegra entradaComoNoFormulario(const DadosRec &d)
{
    // The table name under which CabeNaColuna looks up each column's width.
    const QString rec = QStringLiteral("REC");
    const struct {
        QString coluna, texto;
    } textos[] = {
        {QStringLiteral("CODIGO"), d.codigo.trimmed()}, {QStringLiteral("TIPO"), d.tipo},
        {QStringLiteral("VEND"), d.vend},               {QStringLiteral("CLIENTE"), d.cliente},
    };
    for (const auto &t : textos)
        if (ResultadoRegra r = CabeNaColuna(rec, t.coluna, t.texto); !r)
            return r;
    for (const QDate &data : {d.dtDoc, d.dtVenc})
        if (ResultadoRegra r = DataNaRegra(data); !r)
            return r;
    // Interest, fine and discount in money and the net value are not in this list; they are stored
    // as received.
    for (const Fixo &v : {d.valor, d.jrMes, d.multa, d.descont})
        if (ResultadoRegra r = NaoNegativoNaRegra(v); !r)
            return r;
    return ResultadoRegra();
}

void abrePCs(db::DataSet *pc, const QString &codigo)
{
    // Payments are found by the code alone, without the document's date. This relies on GravaRec
    // refusing a code that another live receivable already carries.
    AbreConsulta(pc, {QStringLiteral("select * from RecPC"), QStringLiteral("where Flag <> 3"),
              QStringLiteral("and CodDoc = cast(:CODDOC as varchar(20))"), QStringLiteral("order by Data desc")},
         {{QStringLiteral("CODDOC"), codigo.trimmed()}});
}

Fixo somaPCs(GravacaoConjunta &g, const QString &codigo)
{
    // Read inside the write's own transaction, to be compared with the total the caller worked
    // from. A sum over no rows still returns one row, holding null.
    db::DataSet *q = g.consulta({QStringLiteral("select sum(Valor) as Valor from RecPC where Flag <> 3"),
                                 QStringLiteral("and CodDoc = cast(:CODDOC as varchar(20))")});
    q->setParametro(QStringLiteral("CODDOC"), codigo.trimmed());
    q->open();
    const Fixo t = q->isEmpty() ? Fixo() : FixoDe(q->campo(QStringLiteral("VALOR")).valor());
    q->close();
    return t;
}

// The cheques of the receivable's payment on account of that date.
void abreChequesPC(db::DataSet *ch, const QString &codigo, const QDate &data)
{
    // DTCAD of these cheques is the payment's date, as AcrescentaPC writes it, not the day they
    // were typed. Receivable 1234 has its cheques under the link RPC1234.
    AbreConsulta(ch, {QStringLiteral("select * from RCh"), QStringLiteral("where Flag <> 3"),
              QStringLiteral("and CodVinc = cast(:CODVINC as varchar(25))"), QStringLiteral("and DtCad = :DTCAD"),
              QStringLiteral("order by CodBanco, Cheque, Conta")},
         {{QStringLiteral("CODVINC"), QStringLiteral("RPC") + codigo.trimmed()}, {QStringLiteral("DTCAD"), data}});
}

// The receivable's settlement state after its payments on account changed to total.
void atualizaConta(db::DataSet *rec, Fixo total, bool baixar, const QDate &data)
{
    // Only edits the record; the caller still has to pass it to grava. When it settles, the total
    // moves from VRCONTA to VRPGTO and the difference from the face value goes to VRJRPGTO: a
    // total of 103.50 on a value of 100.00 records 3.50, and 95.00 records -5.00. Otherwise the
    // total stays in VRCONTA and the settlement columns are emptied.
    rec->edit();
    if (baixar) {
        rec->campo(QStringLiteral("VRCONTA")).setAsFixo(Fixo());
        rec->campo(QStringLiteral("DTPGTO")).setValor(data);
        rec->campo(QStringLiteral("VRJRPGTO")).setAsFixo(total - fixo(rec, "VALOR"));
        rec->campo(QStringLiteral("VRPGTO")).setAsFixo(total);
        rec->campo(QStringLiteral("BAIXA")).setAsString(Sim);
    } else {
        rec->campo(QStringLiteral("VRCONTA")).setAsFixo(total);
        rec->campo(QStringLiteral("DTPGTO")).clear();
        rec->campo(QStringLiteral("VRJRPGTO")).clear();
        rec->campo(QStringLiteral("VRPGTO")).clear();
        rec->campo(QStringLiteral("BAIXA")).setAsString(Nao);
    }
}

bool reconfirmado(db::DataSet *rec)
{
    // Both conditions count: a reconfirmation date on a receivable that is not settled does not
    // block it.
    return EhSim(campo(rec, "BAIXA")) && !rec->campo(QStringLiteral("DTRECONF")).isNull();
}

// One write on a receivable as one transaction: passo locks and checks the row (answering a
// refusal or conflict) and changes it and its dependants; then everything commits.  A row
// changed by another station rolls the whole write back with the conflict message.
ResultadoRegra gravaNoRecebimento(db::Conexao *conexao, const std::function<ResultadoRegra(GravacaoConjunta &, db::DataSet *)> &passo)
{
    std::unique_ptr<GravacaoConjunta> g = NovaGravacao(conexao);
    try {
        db::DataSet *rec = g->conjunto(FModuleDoc->IBDSRec);
        const ResultadoRegra r = passo(*g, rec);
        // Nothing is committed unless the step answers Feito. The steps in use undo their work
        // before refusing, through RecusaGravacao, RecusaPorConflito or desfaz.
        if (r != ResultadoRegra::Feito)
            return r;
        g->confirma();
        return ResultadoRegra();
    } catch (const RegistroAlterado &) {
        // Only a row changed elsewhere is turned into an answer here; other exceptions go on to
        // the caller.
        return RecusaPorConflito(*g);
    }
}

} // namespace

ResultadoRegra GravaRec(const DadosRec &d, const std::optional<RecCarregado> &carregado, db::Conexao *conexao)
{
    // These checks need no database, so they refuse before a transaction is opened or a row
    // locked.
    if (ResultadoRegra checagem = entradaComoNoFormulario(d); !checagem)
        return checagem;
    if (d.tipo.trimmed().isEmpty()) {
        return ResultadoRegra::recusa(QStringLiteral("Tem que ser informado o tipo de documento"));
    }
    if (d.valor.ehZero()) {
        return ResultadoRegra::recusa(QStringLiteral("Valor do documento tem que ser diferente de \"0,00\""));
    }
    return gravaNoRecebimento(conexao, [&](GravacaoConjunta &g, db::DataSet *rec) {
        if (carregado) {
            if (!carregaRec(g, rec, *carregado))
                return RecusaPorConflito(g);
            // Judged on the row just reread under lock, not on what the form was showing.
            const QString motivo = MotivoEntradaNegada(campo(rec, "BAIXA"), fixo(rec, "VRCONTA"), campo(rec, "CODVINC"));
            if (!motivo.isEmpty())
                return RecusaGravacao(g, motivo + QStringLiteral("  Alteração negada."));
        }
        // A code names one live receivable: another row of the code is refused.
        db::DataSet *q = g.consulta({QStringLiteral("select count(*) as QT from Rec where Flag <> 3"),
                                      QStringLiteral("and upper(Codigo) = upper(cast(:CODIGO as varchar(20)))"),
                                      QStringLiteral("and not (Codigo = cast(:CODANT as varchar(20)) and DtDoc = :DTANT)")});
        // The comparison ignores case, so a12 clashes with A12. An alteration leaves its own old
        // key out of the count, which lets it keep its code or take a free one; a new receivable
        // has no old key to leave out.
        q->setParametro(QStringLiteral("CODIGO"), d.codigo.trimmed());
        q->setParametro(QStringLiteral("CODANT"), carregado ? carregado->codigo : QString());
        q->setParametro(QStringLiteral("DTANT"), carregado ? QVariant(carregado->dtDoc) : QVariant(QDate(1899, 12, 30)));
        q->open();
        const int outros = q->campo(QStringLiteral("QT")).asInteger();
        q->close();
        if (outros > 0)
            return RecusaGravacao(g, QString::fromUtf8(financeiro::MsgCodigoRecRepetido));
        if (carregado) {
            rec->edit();
        } else {
            // A record can be appended only to an open set; opening it on the new key brings the
            // table's columns.
            AbreConsulta(rec, {QStringLiteral("select * from Rec"), QStringLiteral("where Flag <> 3"),
                       QStringLiteral("and Codigo = cast(:CODIGO as varchar(20)) and DtDoc = :DTDOC")},
                 paramsChave(d.codigo, d.dtDoc));
            rec->append();
            // Set only for a new receivable, so an alteration keeps the original registration
            // date.
            rec->campo(QStringLiteral("DTCAD")).setValor(HojeLocal());
        }
        poeRec(rec, d);
        g.grava(rec);
        return ResultadoRegra();
    });
}

ResultadoRegra ExcluiRec(const RecCarregado &r, db::Conexao *conexao)
{
    return gravaNoRecebimento(conexao, [&](GravacaoConjunta &g, db::DataSet *rec) {
        if (!carregaRec(g, rec, r))
            return RecusaPorConflito(g);
        const QString motivo = MotivoEntradaNegada(campo(rec, "BAIXA"), fixo(rec, "VRCONTA"), campo(rec, "CODVINC"));
        if (!motivo.isEmpty())
            return RecusaGravacao(g, motivo + QStringLiteral("  Exclusão negada."));
        db::DataSet *pc = g.conjunto(FModuleDoc->IBDSRecPC);
        abrePCs(pc, r.codigo);
        // Each marked row stops meeting the Flag condition, so the set is opened again and its
        // first row taken until none is left. The loop ends only because marking removes the row
        // from this query.
        while (!pc->isEmpty()) {
            pc->first();
            g.marcaExcluido(pc);
            abrePCs(pc, r.codigo);
        }
        // The receivable is marked after its payments, in the same transaction, so neither is left
        // live without the other.
        g.marcaExcluido(rec);
        return ResultadoRegra();
    });
}

// --- Settlement ---------------------------------------------------------------------------------

CalculoBaixa CalculaBaixa(const ValoresRec &v, const QDate &dtPgto, Fixo totalConta)
{
    // Interest is a daily amount times the days late. With a value of 100.00, 0.33 a day, a fine
    // of 2.00 and 20.00 already on account, ten days late give 3.30 of interest and 85.30 to pay.
    // On or before the due date the net value is the base, so a net of 95.00 leaves 75.00. Once
    // late, the sum starts from the full value and the discount is lost.
    CalculoBaixa c;
    c.atraso = int(v.dtVenc.daysTo(dtPgto));
    if (c.atraso > 0) {
        c.juro = (v.vrJuro * Fixo(c.atraso)).arredonda(2);
        c.vrPgto = v.valor + c.juro + v.vrMulta - totalConta;
    } else {
        c.juro = Fixo();
        c.vrPgto = v.vrLiq - totalConta;
    }
    // The delay may be negative for a payment before the due date; it is returned as counted.
    return c;
}

Fixo JuroDoValorPago(const ValoresRec &v, int atraso, Fixo vrPgto, Fixo totalConta)
{
    // The inverse of CalculaBaixa, for when the amount paid is given. Late, 85.30 paid in its
    // example gives back 3.30 of interest. On time, 76.00 paid where 75.00 was due gives 1.00, and
    // a smaller payment gives a negative figure.
    if (atraso > 0)
        return vrPgto - v.valor - v.vrMulta + totalConta;
    return vrPgto - v.vrLiq + totalConta;
}

ResultadoRegra BaixaRec(const RecCarregado &r, const QDate &dtPgto, Fixo juro, Fixo vrPgto, db::Conexao *conexao)
{
    return gravaNoRecebimento(conexao, [&](GravacaoConjunta &g, db::DataSet *rec) {
        if (!carregaRec(g, rec, r))
            return RecusaPorConflito(g);
        // A settled receivable that is not reconfirmed may be settled again, which overwrites the
        // earlier date and amounts.
        if (reconfirmado(rec))
            return RecusaGravacao(g, QString::fromUtf8(MsgBaixaReconfirmada));
        rec->edit();
        rec->campo(QStringLiteral("DTPGTO")).setValor(dtPgto);
        // Interest and amount are stored as received, without being recalculated, and VRCONTA is
        // left alone.
        rec->campo(QStringLiteral("VRJRPGTO")).setAsFixo(juro);
        rec->campo(QStringLiteral("VRPGTO")).setAsFixo(vrPgto);
        rec->campo(QStringLiteral("BAIXA")).setAsString(Sim);
        g.grava(rec);
        return ResultadoRegra();
    });
}

ResultadoRegra ReabreBaixa(const RecCarregado &r, db::Conexao *conexao)
{
    return gravaNoRecebimento(conexao, [&](GravacaoConjunta &g, db::DataSet *rec) {
        if (!carregaRec(g, rec, r))
            return RecusaPorConflito(g);
        if (reconfirmado(rec))
            return RecusaGravacao(g, QString::fromUtf8(MsgBaixaReconfirmada));
        // Empties the three columns BaixaRec fills and turns BAIXA back; the payments on account
        // are not touched.
        rec->edit();
        rec->campo(QStringLiteral("DTPGTO")).clear();
        rec->campo(QStringLiteral("VRJRPGTO")).clear();
        rec->campo(QStringLiteral("VRPGTO")).clear();
        rec->campo(QStringLiteral("BAIXA")).setAsString(Nao);
        g.grava(rec);
        return ResultadoRegra();
    });
}

std::vector<LinhaPC> PagamentosConta(const QString &codigo, db::Conexao *conexao)
{
    std::vector<LinhaPC> r;
    // EliminaPC finds a payment by these same four values, so a line has to be handed back to it
    // unchanged.
    for (const QVariantList &l :
         con(conexao).linhas(QStringLiteral("select Data, Valor, VrPC, FormaPgto from RecPC where Flag <> 3 "
                                            "and CodDoc = cast(? as varchar(20)) order by Data desc"),
                             {codigo.trimmed()}))
        r.push_back({l[0].toDate(), FixoDe(l[1]), FixoDe(l[2]), l[3].toString()});
    return r;
}

Fixo TotalConta(const QString &codigo, db::Conexao *conexao)
{
    // The same sum as somaPCs, but read outside a write. AcrescentaPC and EliminaPC repeat it
    // under lock to learn whether the figure the caller holds is still true.
    return FixoDe(con(conexao).valor(
        QStringLiteral("select sum(Valor) from RecPC where Flag <> 3 and CodDoc = cast(? as varchar(20))"), {codigo.trimmed()}));
}

bool AcertoFechado(Fixo valorConta, Fixo vrPC, Fixo totalCheques)
{
    // The part not paid by cheque plus the cheques must equal the payment exactly, to the cent:
    // 30.00 and 120.00 close 150.00, while 119.99 does not.
    return vrPC + totalCheques == valorConta.arredonda(2);
}

bool AtingeLiquido(Fixo vrLiq, Fixo total)
{
    // Reaching the net value exactly is enough: on 100.00, a total of 100.00 answers true and
    // 99.99 false.
    return vrLiq - total <= Fixo();
}

const char *const MsgChequesNaData = "Existe(m) cheque(s) vinculado(s) ao recebimento por conta, para nova forma de "
                                     "recebimento por conta o(s) mesmo(s) deve(m) ser excluido(s) !";

bool ChequesNaData(const QString &codigo, const QDate &data, db::Conexao *conexao)
{
    // Uses the same link and date as abreChequesPC, so a form can warn early; AcrescentaPC still
    // makes the check itself within its transaction.
    const int n = (conexao ? *conexao : *FModule->conexao())
                      .valor(QStringLiteral("select count(*) from RCh where Flag <> 3 and CodVinc = cast(? as varchar(25)) "
                                            "and DtCad = ?"),
                             {QStringLiteral("RPC") + codigo.trimmed(), data})
                      .toInt();
    return n > 0;
}

ResultadoRegra AcrescentaPC(const RecCarregado &r, const PagamentoConta &p, Fixo totalAntes, bool baixar, db::Conexao *conexao)
{
    const bool porCheque = p.formaPgto == QLatin1String("Cheque");
    if (p.valor <= Fixo()) {
        return ResultadoRegra::recusa(QStringLiteral("Valor por conta tem que ser maior que \"0,00\""));
    }
    Fixo totalCheques;
    for (const chequerec::DadosCheque &c : p.cheques)
        totalCheques += c.valor;
    // A cheque payment needs at least one cheque, even when the other part alone would equal the
    // amount.
    if (porCheque && (p.cheques.empty() || !AcertoFechado(p.valor, p.vrPC, totalCheques))) {
        return ResultadoRegra::recusa(QStringLiteral("Valor do recebimento está diferente do valor acertado."));
    }
    return gravaNoRecebimento(conexao, [&](GravacaoConjunta &g, db::DataSet *rec) {
        if (!carregaRec(g, rec, r))
            return RecusaPorConflito(g);
        if (EhSim(campo(rec, "BAIXA")))
            return RecusaGravacao(g, QStringLiteral("Documento já foi dado baixa.  Alteração negada."));
        // The new VRCONTA is computed from totalAntes, so a payment added or removed elsewhere
        // since it was read must stop the write, or that payment would be missing from the total.
        if (somaPCs(g, r.codigo) != totalAntes)
            return RecusaPorConflito(g);
        db::DataSet *ch = g.conjunto(FModuleDoc->IBDSRCh);
        // Cheques are tied to a payment only by the receivable's code and the date, so a payment
        // in another form is not accepted on a date that already has cheques.
        if (!porCheque) {
            abreChequesPC(ch, r.codigo, p.data);
            if (!ch->isEmpty()) {
                // Undone directly because this refusal carries its own message kind, a caution.
                g.desfaz();
                return ResultadoRegra::recusa(QString::fromUtf8(MsgChequesNaData), TipoMsg::Cuidado);
            }
        }
        for (const chequerec::DadosCheque &c : p.cheques) {
            // A cheque whose whole key is already registered is refused, with its number, holder
            // and client in the message. Cheques written earlier in this loop are undone with the
            // rest.
            if (BloqueiaCheque(g, ch, c.chave()))
                return RecusaGravacao(g, financeiro::MsgChequeVinculado(
                                      {campo(ch, "CHEQUE"), campo(ch, "TITULAR"), campo(ch, "CLIENTE")}));
            AbreCheque(ch, c.chave());
            ch->append();
            // Works on a copy, so that salesperson and client come from the locked receivable
            // whatever the caller filled in for the cheque.
            chequerec::DadosCheque d = c;
            d.codVend = rec->campo(QStringLiteral("CODVEND")).valor();
            d.vend = campo(rec, "VEND");
            d.pj = EhSim(campo(rec, "PJ"));
            d.codCliente = rec->campo(QStringLiteral("CODCLIENTE")).valor();
            d.cliente = campo(rec, "CLIENTE");
            PoeCheque(ch, d);
            // This date and the link below are the pair by which abreChequesPC finds the cheque
            // again; changing either would cut it off from its payment.
            ch->campo(QStringLiteral("DTCAD")).setValor(p.data);
            ch->campo(QStringLiteral("CODVINC")).setAsString(QStringLiteral("RPC") + r.codigo.trimmed());
            g.grava(ch);
        }
        db::DataSet *pc = g.conjunto(FModuleDoc->IBDSRecPC);
        abrePCs(pc, r.codigo);
        bool somado = false;
        if (porCheque)
            for (pc->first(); !pc->eof(); pc->next())
                if (pc->campo(QStringLiteral("DATA")).asDate() == p.data
                    && campo(pc, "FORMAPGTO").trimmed() == QLatin1String("Cheque")) {
                    // One cheque row per date: the second payment adds to the first.
                    pc->edit();
                    // A payment of 150.00 with 30.00 outside the cheques, followed by one of 50.00
                    // all in cheques, leaves one row of 200.00 and 30.00.
                    pc->campo(QStringLiteral("VALOR")).setAsFixo(fixo(pc, "VALOR") + p.valor);
                    pc->campo(QStringLiteral("VRPC")).setAsFixo(fixo(pc, "VRPC") + p.vrPC);
                    somado = true;
                    // Leaving at once keeps the set on the edited row, which is the one to be
                    // written below.
                    break;
                }
        if (!somado) {
            pc->append();
            pc->campo(QStringLiteral("CODDOC")).setAsString(r.codigo.trimmed());
            pc->campo(QStringLiteral("DATA")).setValor(p.data);
            pc->campo(QStringLiteral("VALOR")).setAsFixo(p.valor);
            // The part outside the cheques exists only for cheque payments. Whatever other form is
            // received is stored as "Dinheiro" with zero here.
            pc->campo(QStringLiteral("VRPC")).setAsFixo(porCheque ? p.vrPC : Fixo());
            pc->campo(QStringLiteral("FORMAPGTO")).setAsString(porCheque ? QStringLiteral("Cheque") : QStringLiteral("Dinheiro"));
        }
        g.grava(pc);
        // Whether the receivable is now settled is the caller's decision; the total is not
        // compared with the net value here. When settling, the payment's date becomes the
        // settlement date.
        atualizaConta(rec, totalAntes + p.valor, baixar, p.data);
        g.grava(rec);
        return ResultadoRegra();
    });
}

ResultadoRegra EliminaPC(const RecCarregado &r, const LinhaPC &l, Fixo totalAntes, bool baixar, db::Conexao *conexao)
{
    return gravaNoRecebimento(conexao, [&](GravacaoConjunta &g, db::DataSet *rec) {
        if (!carregaRec(g, rec, r))
            return RecusaPorConflito(g);
        if (EhSim(campo(rec, "BAIXA")))
            return RecusaGravacao(g, QStringLiteral("Documento já foi dado baixa.  Alteração negada."));
        // The same guard as in AcrescentaPC: the remaining total is worked out from totalAntes,
        // which must still be the stored sum.
        if (somaPCs(g, r.codigo) != totalAntes)
            return RecusaPorConflito(g);
        db::DataSet *pc = g.conjunto(FModuleDoc->IBDSRecPC);
        // The row is identified by everything the list showed of it. If another station added a
        // second cheque payment to it meanwhile, the amounts differ, nothing is found, and the
        // answer is a conflict.
        AbreConsulta(pc, {QStringLiteral("select * from RecPC"), QStringLiteral("where Flag <> 3"),
                  QStringLiteral("and CodDoc = cast(:CODDOC as varchar(20)) and Data = :DATA and Valor = :VALOR"),
                  QStringLiteral("and VrPC = :VRPC and FormaPgto = cast(:FORMA as varchar(10))")},
             {{QStringLiteral("CODDOC"), r.codigo.trimmed()},
              {QStringLiteral("DATA"), l.data},
              {QStringLiteral("VALOR"), QVariant::fromValue(l.valor)},
              {QStringLiteral("VRPC"), QVariant::fromValue(l.vrPC)},
              {QStringLiteral("FORMA"), l.formaPgto}});
        if (pc->isEmpty())
            return RecusaPorConflito(g);
        if (l.formaPgto.trimmed() == QLatin1String("Cheque")) {
            db::DataSet *ch = g.conjunto(FModuleDoc->IBDSRCh);
            abreChequesPC(ch, r.codigo, l.data);
            // The cheques are checked in full before the first one is marked: a single returned,
            // cleared or repassed cheque refuses the whole deletion and is named in the message.
            for (ch->first(); !ch->eof(); ch->next()) {
                const QString motivo =
                    financeiro::MotivoChequeBloqueado(campo(ch, "DEVOL"), campo(ch, "BAIXA"), campo(ch, "REP"));
                if (!motivo.isEmpty())
                    return RecusaGravacao(g, QStringLiteral("Nº do Cheque : ") + campo(ch, "CHEQUE") + QStringLiteral("\r\r") + motivo
                                          + QStringLiteral("  Exclusão negada."));
            }
            // The cheques belong to the payment and go with it. The set is reopened after each
            // mark, as in ExcluiRec, until none remains.
            while (!ch->isEmpty()) {
                ch->first();
                g.marcaExcluido(ch);
                abreChequesPC(ch, r.codigo, l.data);
            }
        }
        g.marcaExcluido(pc);
        // Removing 50.00 from a total of 200.00 leaves 150.00 in VRCONTA, or in VRPGTO when the
        // caller asks for settlement, which then takes the removed payment's date.
        atualizaConta(rec, totalAntes - l.valor, baixar, l.data);
        g.grava(rec);
        return ResultadoRegra();
    });
}

QString MsgResumoConta(Fixo vrLiq, Fixo total)
{
    // Positive or zero is what remains to be paid, negative is the excess. On a net value of
    // 100.00, a total of 80.00 reports 20.00 remaining and 120.00 reports 20.00 over, the sign
    // being turned for display.
    const Fixo resto = vrLiq - total;
    QString m = QStringLiteral("Valor líquido do documento : ") + financeiro::TextoValorMilhar(vrLiq)
                + QStringLiteral("\rTotal dado p/Conta : ") + financeiro::TextoValorMilhar(total) + QStringLiteral("\r\r");
    if (resto >= Fixo())
        m += QStringLiteral("Vr. Bruto Restante : ") + financeiro::TextoValorMilhar(resto);
    else
        m += QStringLiteral("Valor dado p/Conta ultrapassou valor líquido do documento : ")
             + financeiro::TextoValorMilhar(-resto);
    return m;
}

} // namespace vx::recebimento
