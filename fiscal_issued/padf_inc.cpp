/*
 * Turns what the form holds about an issued document into its stored header, and reads stored data
 * back for the form. GravaPADFInc leads: it runs the checks and their questions, asks for the
 * Simples credit, computes the totals, and then opens the transaction that locks the numbering,
 * reads the header, fills it and commits. The questions come before the transaction, so no lock
 * waits on an answer. CalculaTotaisPADF works from the lines already stored in PADFItem, so an
 * item has to be written before it counts. Functions that take a connection use it or, when it is
 * null, FModule's.
 */
#include "fiscal_issued/padf_inc.h"

#include "core/controle.h"
#include "core/db/campo.h"
#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/menus/onde_cadastrar.h"
#include "core/modulos/modulo_dados.h"
#include "core/modulos/modulos.h"
#include "core/usecundaria.h"
#include "fiscal_issued/padf_linhas.h"
#include "fiscal_issued/df_regras.h"
#include "core/db/gravacao_conjunta.h"

#include <memory>
#include <optional>
#include <tuple>
#include <vector>

namespace vx::df {

using db::GravacaoConjunta;
using db::RegistroAlterado;

namespace {

// Loads the amounts of the document's lines for SomaItens, one Linha per row whose Flag is not 3.
// A number without such rows gives an empty vector. The number is trimmed here because
// CalculaTotaisPADF passes it as the form holds it.
std::vector<Linha> linhasDoDocumento(const QString &numero, db::Conexao *conexao)
{
    std::vector<Linha> r;
    db::Conexao &c = conexao ? *conexao : *FModule->conexao();
    for (const QVariantList &l : c.linhas(
             QStringLiteral("select Quant, VrBruto, VrLiq, NBaseICMS, NICMS, AICMSAgreBase, AICMSAgre, ABaseICMS, AICMS, "
                            "IBaseICMS, IICMS, BaseIPI, IIPI, OIPI, NIPI, PesoBruto, PesoLiq from PADFItem "
                            "where Flag <> 3 and CodDF = cast(? as varchar(10))"),
             {numero.trimmed()})) {
        Linha x;
        // Pointers listed in the order of the select's columns, so position alone pairs them:
        // column 0, Quant, fills x.quant and column 7, ABaseICMS, fills x.aBase. A column added to
        // or moved in the select needs the same change here, or amounts land in the wrong field
        // without an error.
        Fixo *campos[] = {&x.quant, &x.vrBruto, &x.vrLiq, &x.nBase, &x.nAliq, &x.aAgreBase, &x.aAgre, &x.aBase, &x.aAliq,
                          &x.iBase, &x.iAliq, &x.baseIpi, &x.iIpi, &x.oIpi, &x.nIpi, &x.pesoBruto, &x.pesoLiq};
        // 17 is the length of both the select list and campos; it has to grow with them.
        for (int i = 0; i < 17; ++i)
            *campos[i] = FixoDe(l.value(i));
        r.push_back(x);
    }
    return r;
}

} // namespace

// Sums the stored lines, completes the discount, copies the typed charges and lets
// CalculaCabecalho derive the final values. Nothing is written, so the form can call it to refresh
// its totals and the save calls it again for the values it stores.
TotaisPADF CalculaTotaisPADF(const DadosPADFInc &d, Fixo simplesCred, Fixo simplesVrCred, db::Conexao *conexao)
{
    const int dec = Decimais();
    TotaisPADF t;
    t.somas = SomaItens(linhasDoDocumento(d.numero, conexao), dec);
    Fixo vrDescont = d.vrDescont;
    t.descont = d.descont;
    // The discount is typed as one half and the other is derived from the net total. With descPorc
    // 0, 5 percent of 200.00 gives 10.00; with descPorc 1, a typed 10.00 over 200.00 gives 5.00
    // percent. The percentage is rounded to 2 places, the value to the document's decimals.
    if (d.descPorc == 0)
        vrDescont = ValorPerc(d.descont, t.somas.totalLiq).arredonda(dec);
    else
        t.descont = PercentualDe(d.vrDescont, t.somas.totalLiq).arredonda(2);
    // valor holds the net total of the lines before the discount, which stays apart in vrDescont.
    t.cab.valor = t.somas.totalLiq.arredonda(dec);
    t.cab.vrDescont = vrDescont.arredonda(dec);
    // Comes after the discount is complete, since it needs the percentage even when a value was
    // typed: 10.00 over 300.00 arrives as 3.33. With descAliq 1 a zero percentage goes in and the
    // discount does not reduce the bases.
    AplicaSomas(t.cab, t.somas, d.descAliq == 0 ? t.descont : Fixo(), dec);
    t.cab.vrFrete = d.vrFrete.arredonda(dec);
    t.cab.vrSeguro = d.vrSeguro.arredonda(dec);
    t.cab.vrOutras = d.vrOutras.arredonda(dec);
    t.cab.suframa = d.suframa;
    t.cab.simplesCred = simplesCred.arredonda(dec);
    t.cab.simplesVrCred = simplesVrCred.arredonda(dec);
    // Last, because it works from the sums, discount and charges gathered in cab.
    t.calc = CalculaCabecalho(t.cab, dec, Regime());
    return t;
}

namespace {

// A refusal: its message (none after a "Não") and the page and field it sends the user to.
ResultadoRegraCom<PaginaPADF> recusaInc(int pagina, const char *campo, const QString &mensagem = QString())
{
    // campo is the object name of a form widget and pagina travels as the result's value, so the
    // form can open the page and focus the field without this code touching widgets.
    return {ResultadoRegra::recusa(mensagem, TipoMsg::Erro, QString::fromLatin1(campo)), pagina};
}

// The refusal of more items or duplicatas than the printed form holds ("detectados",
// "produtos", "produto(s)").
QString msgAcimaDoLimite(const char *detectados, int quantos, const char *nomes, int maximo, const char *unidade)
{
    // With 12 items against a limit of 10 the text starts "Foram detectados 12 produtos" and
    // states the limit as "10 produto(s)". The pieces are decoded as Latin-1, unlike the UTF-8
    // names in confereCamposInc, so pass plain ASCII words here.
    return QStringLiteral("Foram ") + QString::fromLatin1(detectados) + QLatin1Char(' ') + QString::number(quantos)
           + QLatin1Char(' ') + QString::fromLatin1(nomes)
           + QStringLiteral(".  Seu Documento Fiscal está configurado para aceitar apenas ") + QString::number(maximo)
           + QLatin1Char(' ') + QString::fromLatin1(unidade) + QStringLiteral(".  Gravação cancelada.");
}

// Check: the fields a document needs, its items and duplicates against the limits of the
// printed form, the questions on what may be missing; the refusal that stops the save, or
// nothing when it may go on.
std::optional<ResultadoRegraCom<PaginaPADF>> confereCamposInc(const DadosPADFInc &d, const QString &numero, int itens,
                                                              const PerguntaPADF &pergunta, db::Conexao *conexao)
{
    const int dec = Decimais();
    // Without a callback a question counts as answered "Não", so a caller that cannot ask is
    // refused at the first doubt instead of storing an incomplete document.
    const auto sim = [&pergunta](const QString &texto) { return pergunta && pergunta(texto); };
    // Each row gives the condition that means missing, the page, the widget to focus and the name
    // used in the message. The row order is the order in which the user is sent to the gaps, since
    // the first one stops the check. The carrier is required only when the document has items.
    // Several client rows point to EdCodCliente because choosing a client there fills those
    // fields.
    const std::tuple<bool, int, const char *, const char *> exigidos[] = {
        {d.operacao.trimmed().isEmpty(), PgIniciais, "CBoxOperacao", "natureza da operação"},
        {d.modelo.trimmed().isEmpty(), PgIniciais, "CBoxModelo", "modelo"},
        {!TemDigito(d.cfop1), PgIniciais, "MEdCFOP1", "CFOP"},
        {d.cfopDescr.trimmed().isEmpty(), PgIniciais, "EdCFOPDescr", "descrição da natureza da operação"},
        {!d.dtEmissao.isValid(), PgIniciais, "MEdDtEmissao", "data de emissão"},
        {d.condCliente.trimmed().isEmpty(), PgCliente, "CBoxCondCliente", "condição do cliente"},
        {d.cliente.trimmed().isEmpty(), PgCliente, "EdCodCliente", "nome do cliente"},
        {d.ender.trimmed().isEmpty(), PgCliente, "EdCodCliente", "endereço do cliente"},
        {d.cidade.trimmed().isEmpty(), PgCliente, "EdCodCliente", "cidade do cliente"},
        {d.uf.trimmed().isEmpty(), PgCliente, "EdCodCliente", "estado do cliente"},
        {itens > 0 && d.transp.trimmed().isEmpty(), PgTransp, "EdTransp", "nome do responsável pelo transporte"},
        {d.situacao.trimmed().isEmpty(), PgAdicionais, "CBoxSituacao", "situação do documento fiscal"},
    };
    for (const auto &[falta, pagina, campo, nome] : exigidos)
        if (falta)
            // A client's address comes from its register: where it is altered.
            return recusaInc(pagina, campo,
                             QStringLiteral("Tem que ser informado ") + QString::fromUtf8(nome)
                                 + (qstrcmp(campo, "EdCodCliente") == 0 && !d.cliente.trimmed().isEmpty()
                                        ? OndeAlterarCliente(d.pj)
                                        : QString()));
    auto continua = [&sim](const QString &rotulo) {
        return sim(QStringLiteral("Não foi informado ") + rotulo + QStringLiteral(" do cliente") + QStringLiteral("\r\r")
                   + QStringLiteral("Deseja continuar a gravação ?"));
    };
    // These gaps are negotiable, unlike those in the table above. A "Não" returns a refusal
    // without a message, as the user has just answered and only needs to be taken to the field.
    if (!TemDigito(d.cnpjCpf) && !continua(d.pj ? QStringLiteral("CNPJ") : QStringLiteral("CPF")))
        return recusaInc(PgCliente, "EdCodCliente");
    if (d.cgf.trimmed().isEmpty() && !continua(QStringLiteral("CGF")))
        return recusaInc(PgCliente, "EdCodCliente");
    auto faltaNoDocumento = [&sim](const char *oque) {
        return sim(QStringLiteral("Não foi informado \"") + QString::fromUtf8(oque)
                   + QStringLiteral("\" no Documento Fiscal.\r\rDeseja continuar gravação ?"));
    };
    // A document may go without items, after a question. With them, passing the limit is refused
    // outright, while volumes, species and gross weight can be waived one by one.
    if (itens > 0) {
        const int maxItens = Controle::InteiroDoControle(QStringLiteral("DFEQTITEM"));
        // The limit itself is allowed: with 10 configured, 10 items pass and 11 are refused.
        if (itens > maxItens)
            return recusaInc(PgItens, "BtnElimItem",
                             msgAcimaDoLimite("detectados", itens, "produtos", maxItens, "produto(s)"));
        if (d.qtVol == 0 && !faltaNoDocumento("Quantidade"))
            return recusaInc(PgTransp, "IEdQtVol");
        if (d.especie.trimmed().isEmpty() && !faltaNoDocumento("Espécie"))
            return recusaInc(PgTransp, "EdEspecie");
        if (d.pesoBruto.ehZero() && !faltaNoDocumento("Peso Bruto"))
            return recusaInc(PgTransp, "REdPesoBruto");
    } else if (!faltaNoDocumento("Item")) {
        return recusaInc(PgProduto, "EdCodProd");
    }
    // Counted in the database, since duplicatas are stored when they are added and d does not
    // carry them.
    const int dups = ContaDuplicatas(numero, conexao);
    if (dups > 0) {
        const int maxDup = Controle::InteiroDoControle(QStringLiteral("DFEQTDUP"));
        if (dups > maxDup)
            return recusaInc(PgDuplicatas, "BtnGerar",
                             msgAcimaDoLimite("detectadas", dups, "Duplicatas", maxDup, "duplicata(s)"));
        const Fixo soma = SomaDuplicatas(numero, conexao);
        // The Simples credit is asked for later in the save, so it enters this total as zero.
        const Fixo total = CalculaTotaisPADF(d, {}, {}, conexao).calc.vrDF;
        // The difference is rounded to the document's decimals before the test. With 2 decimals,
        // three duplicatas of 33.33 against a document of 100.00 differ by 0.01 and raise the
        // question; the user may accept the difference.
        if (!(soma - total).arredonda(dec).ehZero()
            && !sim(QStringLiteral("Valor total da(s) duplicata(s) : ") + soma.paraTexto(2) + QStringLiteral("\r")
                    + QStringLiteral("Valor total documento fiscal : ") + total.paraTexto(dec) + QStringLiteral("\r\r")
                    + QStringLiteral("Valor total da(s) duplicata(s) está diferente do ")
                    + QStringLiteral("Valor total documento fiscal.") + QStringLiteral("\r\r")
                    + QStringLiteral("Deseja continuar gravação ?")))
            return recusaInc(PgDuplicatas, "BtnGerar");
    } else if (!faltaNoDocumento("Duplicata")) {
        return recusaInc(PgDuplicatas, "BtnGerar");
    }
    return std::nullopt;
}

// Lock and read: the header, opened to edit or appended; a new header takes the number
// under the numbering lock the lines and the confirmation's document take too.  The
// outcome that stops the save (nothing written), or nothing.
std::optional<ResultadoRegraCom<PaginaPADF>> abreCabecalhoInc(GravacaoConjunta &g, db::DataSet *h, const QString &numero,
                                                              bool carregado, std::optional<DonoVez> &ocupadaPor)
{
    // A loaded header already owns its number, so only a new one takes the numbering lock. It is
    // taken before the read below: once that read finds the number free, no other station that
    // takes the same lock can claim it before this set ends.
    if (!carregado) {
        if (const ResultadoRegraCom<std::optional<DonoVez>> vez = BloqueiaNumeracao(g); !vez) {
            // The set is undone before leaving, as at the other exits that stop the save here,
            // because the caller returns the outcome without undoing anything itself. ocupadaPor
            // hands GravaComNumeracao the owner of the turn.
            g.desfaz();
            ocupadaPor = vez.valor;
            return recusaInc(PgIniciais, "EdCodigo", vez.mensagem);
        }
    }
    h->setSql(QStringList{QStringLiteral("select * from PADF"), QStringLiteral("where Flag <> 3"),
                          QStringLiteral("and Codigo = cast(:N as varchar(10))")});
    h->setParametro(QStringLiteral("N"), numero);
    h->open();
    // Four outcomes cross this read with carregado: found and loaded is edited, not found and new
    // is appended, not found though loaded is a conflict, and found though new means that the
    // number is taken.
    if (h->isEmpty()) {
        if (carregado) {
            // deleted by another station meanwhile
            g.desfaz();
            return ResultadoRegraCom<PaginaPADF>{ResultadoRegra::conflito(), PgIniciais};
        }
        // a document sent as NF-e keeps its number even deleted
        db::DataSet *nfe = g.consulta({QStringLiteral("select count(*) as Qt from PADF where Print = 'Sim'"),
                                       QStringLiteral("and Codigo = cast(:N as varchar(10))")});
        nfe->setParametro(QStringLiteral("N"), numero);
        nfe->open();
        // This count has no Flag condition, so rows marked 3 take part in it. Outside NF-e mode
        // the result is ignored and the number of a deleted document can be used again.
        if (ModoNFe() && nfe->campo(QStringLiteral("QT")).asInteger() > 0) {
            g.desfaz();
            return recusaInc(PgIniciais, "EdCodigo", QString::fromUtf8(MsgNumeroTomado));
        }
        h->append();
    } else {
        if (!carregado) {
            g.desfaz();
            return recusaInc(PgIniciais, "EdCodigo", QString::fromUtf8(MsgNumeroTomado));
        }
        h->first();
        h->edit();
    }
    return std::nullopt;
}

// Write: the header's fields, as typed and as computed.
void preencheCabecalhoInc(db::DataSet *h, const DadosPADFInc &d, const QString &numero, const TotaisPADF &t)
{
    auto c = [h](const char *n) -> db::Campo & { return h->campo(QLatin1String(n)); };
    // A masked field left blank can still hold its punctuation; without a digit it is stored as
    // empty text.
    auto opcional = [](const QString &v) { return TemDigito(v) ? v.trimmed() : QString(); };
    c("CODIGO").setAsString(numero);
    c("UTIL").setAsString(QStringLiteral("Sim"));
    // The coded lists arrive as the shown entry, of which the first two characters are the code
    // these columns store.
    c("OPERACAO").setAsString(DoisPrimeiros(d.operacao));
    c("MODELO").setAsString(DoisPrimeiros(d.modelo));
    c("CONDCLIENTE").setAsString(DoisPrimeiros(d.condCliente));
    c("SITUACAO").setAsString(DoisPrimeiros(d.situacao));
    c("REFMOTIVO").setAsString(DoisPrimeiros(d.refMotivo));
    c("CGFSUBST").setAsString(d.cgfSubst);
    c("CFOP1").setAsString(d.cfop1.trimmed());
    c("CFOP2").setAsString(opcional(d.cfop2));
    c("CFOP3").setAsString(opcional(d.cfop3));
    c("CFOP4").setAsString(opcional(d.cfop4));
    c("CFOPDESCR").setAsString(d.cfopDescr);
    c("DTEMISSAO").setValor(d.dtEmissao);
    // An invalid date is stored as null, which also clears the date an edited header had before.
    if (d.dtSaida.isValid())
        c("DTSAIDA").setValor(d.dtSaida);
    else
        c("DTSAIDA").setValor(QVariant());
    c("HSSAIDA").setAsString(d.hsSaida);
    c("FATURA").setAsInteger(d.fatura);
    c("DESCPORC").setAsString(QString::number(d.descPorc));
    c("DESCALIQ").setAsString(QString::number(d.descAliq));
    c("PJ").setAsString(d.pj ? QStringLiteral("Sim") : QStringLiteral("Não"));
    c("CODCLIENTE").setValor(d.codCliente);
    c("CLIENTE").setAsString(d.cliente);
    c("ENDER").setAsString(d.ender);
    c("BAIRRO").setAsString(d.bairro);
    c("CIDADE").setAsString(d.cidade);
    c("UF").setAsString(d.uf);
    c("CEP").setAsString(opcional(d.cep));
    c("CNPJ_CPF").setAsString(d.cnpjCpf);
    c("CGF").setAsString(d.cgf);
    c("SUFRAMA").setAsString(d.suframa);
    c("CLSIMPLES").setAsString(d.clSimples ? QStringLiteral("Sim") : QStringLiteral("Não"));
    // The credit is taken from the totals because d does not carry it; these are the rounded
    // figures that CalculaCabecalho worked with.
    c("SIMPLESCREDICMS").setAsFixo(t.cab.simplesCred);
    c("SIMPLESVRCREDICMS").setAsFixo(t.cab.simplesVrCred);
    c("FONE").setAsString(d.fone);
    c("FAX").setAsString(d.fax);
    c("NBASEICMS").setAsFixo(t.cab.nBase);
    c("NVRICMS").setAsFixo(t.cab.nVrIcms);
    c("ABASEICMS").setAsFixo(t.cab.aBase);
    c("AVRICMS").setAsFixo(t.cab.aVrIcms);
    c("IBASEICMS").setAsFixo(t.cab.iBase);
    c("IVRICMS").setAsFixo(t.cab.iVrIcms);
    c("BASEIPI").setAsFixo(t.cab.baseIpi);
    c("IVRIPI").setAsFixo(t.cab.iVrIpi);
    c("OVRIPI").setAsFixo(t.cab.oVrIpi);
    c("NVRIPI").setAsFixo(t.cab.nVrIpi);
    c("VALOR").setAsFixo(t.cab.valor);
    // The percentage comes from t, since with a discount typed as a value the percentage that
    // counts is the computed one.
    c("DESCONT").setAsFixo(t.descont.arredonda(2));
    c("VRDESCONT").setAsFixo(t.cab.vrDescont);
    c("VRFRETE").setAsFixo(t.cab.vrFrete);
    c("VRSEGURO").setAsFixo(t.cab.vrSeguro);
    c("VROUTRAS").setAsFixo(t.cab.vrOutras);
    EscreveTransporte(h, TransporteDe(d), Fixo(), Fixo());
    const QString obs = d.obs.trimmed();
    // The note is cut by position into OBS1 to OBS5, 50 characters apiece, without regard to
    // words. A note of 120 characters fills two columns, leaves 20 in the third and empties the
    // last two, so no piece of a longer earlier note remains. The five columns hold 250 characters
    // at most.
    for (int i = 0; i < 5; ++i)
        h->campo(QStringLiteral("OBS%1").arg(i + 1)).setAsString(obs.mid(i * 50, 50));
    c("REFOBS").setAsString(d.refObs);
    c("REFDOCINI").setAsString(d.refDocIni);
    c("REFDOCFIM").setAsString(d.refDocFim);
}

} // namespace

// Saves in two stages. The first checks, asks and computes with nothing locked; the second runs
// inside GravaComNumeracao and writes the header as a single set. A refusal in either stage leaves
// the stored header as it was.
ResultadoRegraCom<PaginaPADF> GravaPADFInc(const DadosPADFInc &d, bool carregado, const PerguntaPADF &pergunta,
                                           const PedeSimples &pedeSimples, db::Conexao *conexao)
{
    const QString numero = d.numero.trimmed();
    // Operation code 08 skips the field checks and their questions and goes straight to the credit
    // and the totals.
    const bool cancelado = DoisPrimeiros(d.operacao) == QLatin1String("08");
    if (!cancelado) {
        if (std::optional<ResultadoRegraCom<PaginaPADF>> parada =
                confereCamposInc(d, numero, ContaItens(numero, conexao), pergunta, conexao))
            return *parada;
    }
    // the Simples Nacional credit
    Fixo simplesVr, simplesAliq;
    // Asked only under a Simples regime, for a client not marked as Simples, and when the caller
    // can ask; otherwise both figures stay zero.
    if (RegimeSimples(Regime()) && !d.clSimples && pedeSimples)
        std::tie(simplesVr, simplesAliq) = pedeSimples();
    // Mind the order: pedeSimples returns value then rate, while CalculaTotaisPADF takes the rate
    // first. Both are Fixo, so the compiler would not notice a swap.
    const TotaisPADF t = CalculaTotaisPADF(d, d.clSimples ? Fixo() : simplesAliq, d.clSimples ? Fixo() : simplesVr, conexao);

    return GravaComNumeracao<ResultadoRegraCom<PaginaPADF>>(conexao, [&](std::optional<DonoVez> &ocupadaPor)
                                                               -> ResultadoRegraCom<PaginaPADF> {
        // Reads what is committed, so that the numbering, locked after the set began, is
        // locked as it stands then.
        const auto leitura = GravacaoConjunta::Leitura::Confirmada;
        // Built inside the lambda, so a further call of it would start from a fresh set and not
        // from the remains of an earlier one.
        std::unique_ptr<GravacaoConjunta> g =
            conexao ? std::make_unique<GravacaoConjunta>(conexao, leitura) : std::make_unique<GravacaoConjunta>(leitura);
        try {
            db::DataSet *h = g->conjunto(FModuleSif->IBDSPADF);
            // No undo here: abreCabecalhoInc has already undone the set in the cases where it
            // returns an outcome.
            if (std::optional<ResultadoRegraCom<PaginaPADF>> parada = abreCabecalhoInc(*g, h, numero, carregado, ocupadaPor))
                return *parada;
            // The header becomes permanent only with confirma. An exception before that reaches
            // the handler below or leaves the lambda with the set unconfirmed.
            preencheCabecalhoInc(h, d, numero, t);
            g->grava(h);
            g->confirma();
            return {};
        } catch (const RegistroAlterado &) {
            // The row changed between the read and the write. The set is undone and the user gets
            // a conflict instead of overwriting the other station's edit; other exceptions pass on
            // to the caller.
            g->desfaz();
            return {ResultadoRegra::conflito(), PgIniciais};
        }
    });
}

// --- What the form shows, read for it ---------------------------------------------------------

namespace {

// Gives the readers below one rule for the connection. It returns a reference and takes no
// ownership.
db::Conexao &conexaoInc(db::Conexao *conexao)
{
    return conexao ? *conexao : *FModule->conexao();
}

} // namespace

// The number is compared as passed, without the trimming GravaPADFInc does, so give it in its
// stored form.
bool CabecalhoGravado(const QString &numero, db::Conexao *conexao)
{
    return conexaoInc(conexao)
               .valor(QStringLiteral("select count(*) from PADF where Flag <> 3 and Codigo = cast(? as varchar(10))"), {numero})
               .toInt()
           > 0;
}

// The pair is value first and rate second, the order pedeSimples also returns. Without a header
// the loop body does not run and both stay at the default Fixo.
std::pair<Fixo, Fixo> CreditoSimplesGravado(const QString &numero, db::Conexao *conexao)
{
    std::pair<Fixo, Fixo> r;
    for (const QVariantList &l : conexaoInc(conexao).linhas(
             QStringLiteral("select SimplesVrCredICMS, SimplesCredICMS from PADF where Flag <> 3 and Codigo = cast(? as varchar(10))"),
             {numero}))
        r = {FixoDe(l.value(0)), FixoDe(l.value(1))};
    return r;
}

// Trimmed before the comparison, so that padding blanks do not turn a "Sim" into a no.
bool DocumentoImpresso(const QString &numero, db::Conexao *conexao)
{
    return conexaoInc(conexao)
               .valor(QStringLiteral("select Print from PADF where Flag <> 3 and Codigo = cast(? as varchar(10))"), {numero})
               .toString()
               .trimmed()
           == QLatin1String("Sim");
}

// UN is entry 0, which the form selects when it resets its lists, so changing this order changes
// the default unit.
QStringList UnidadesDoDocumento(db::Conexao *conexao)
{
    QStringList r{QStringLiteral("UN"), QStringLiteral("KG"), QStringLiteral("LT"), QStringLiteral("MT"),
                  QStringLiteral("M2"), QStringLiteral("M3"), QStringLiteral("PR")};
    for (const QVariantList &l : conexaoInc(conexao).linhas(QStringLiteral("select Unid from Unid where Flag <> 3 order by Unid")))
        r << l.value(0).toString().trimmed();
    return r;
}

QString NomeCor(const QString &codigo, db::Conexao *conexao)
{
    return conexaoInc(conexao)
        .valor(QStringLiteral("select Tipo from Cor where Flag <> 3 and Codigo = cast(? as varchar(3))"), {codigo})
        .toString();
}

// Kinds are keyed by integer, colours by text: "02" looks up kind 2, and a code that is not a
// number looks up 0.
QString NomeTipo(const QString &codigo, db::Conexao *conexao)
{
    return conexaoInc(conexao)
        .valor(QStringLiteral("select Tipo from TipCalc where Flag <> 3 and Codigo = cast(? as integer)"), {codigo.toInt()})
        .toString();
}

namespace {

// The columns a stock row and a document line share, first in both selects: code, name, the
// description's pieces, unit, CFOP, CF, NCM, CST and the ICMS and IPI codes.
const QLatin1String ColunasItemComuns("CodProd, Prod, Descr1, Descr2, Descr3, Descr4, Descr5, Unid, CFOP, CF, NCM, CST, "
                                      "CodICMS, ATipoICMS, CodIPI");
// Must equal the number of names in ColunasItemComuns: the selects append their own columns after
// these, so the first appended one is read at index 15.
constexpr int NColunasItemComuns = 15;

// The shared columns of a row read into the item (the description's pieces joined).
ItemLido itemComum(const QVariantList &l)
{
    ItemLido r;
    ItemDF &i = r.item;
    i.codProd = l.value(0).toString();
    i.prod = l.value(1).toString();
    // Columns 2 to 6 are the five description pieces, joined here without a separator or trimming.
    for (int c = 2; c <= 6; ++c)
        i.descricao += l.value(c).toString();
    i.unid = l.value(7).toString().trimmed();
    i.cfop = l.value(8).toString();
    i.cf = l.value(9).toString();
    i.ncm = l.value(10).toString();
    // Kept outside ItemDF as a whole, because the form splits it over two lists, origin and
    // taxation.
    r.cst = l.value(11).toString().trimmed();
    i.codIcms = l.value(12).toString();
    i.aTipo = l.value(13).toString();
    i.codIpi = l.value(14).toString();
    return r;
}

} // namespace

// Takes the first row that matches; no row gives nullopt, which the form treats as nothing to
// prefill.
std::optional<ItemLido> ItemDoEstoque(const QString &codProd, const QString &codCor, const QString &codTipo,
                                      db::Conexao *conexao)
{
    const auto linhas = conexaoInc(conexao).linhas(
        QStringLiteral("select ") + ColunasItemComuns
            + QStringLiteral(", CodCor, CodTipo, VrVenda, PesoBruto, PesoLiq, AICMSAgre from PAEstoque where Flag <> 3 "
                             "and upper(CodProd) = upper(cast(? as varchar(15))) and upper(CodCor) = upper(cast(? as varchar(3))) "
                             "and upper(CodTipo) = upper(cast(? as varchar(3)))"),
        {codProd, codCor, codTipo});
    if (linhas.empty())
        return std::nullopt;
    const QVariantList &l = linhas.front();
    ItemLido r = itemComum(l);
    ItemDF &i = r.item;
    // The stock's own columns start at 15: CodCor is there, VrVenda at 17 and AICMSAgre at 20.
    const int c = NColunasItemComuns;
    i.codCor = l.value(c).toString();
    i.codTipo = l.value(c + 1).toString();
    i.v.vrBruto = FixoDe(l.value(c + 2));
    // The stock row supplies one sale price, so gross and net price start equal.
    i.v.vrLiq = i.v.vrBruto;
    i.v.pesoBruto = FixoDe(l.value(c + 3));
    i.v.pesoLiq = FixoDe(l.value(c + 4));
    i.v.aAgre = FixoDe(l.value(c + 5));
    return r;
}

// The same lookup as ItemDoEstoque, but among the stored lines of one document, with the quantity
// and tax figures saved for it.
std::optional<ItemLido> ItemDoDocumento(const QString &numero, const QString &codProd, const QString &codCor,
                                        const QString &codTipo, db::Conexao *conexao)
{
    const auto linhas = conexaoInc(conexao).linhas(
        QStringLiteral("select ") + ColunasItemComuns
            + QStringLiteral(", ITipoICMS, Quant, VrBruto, VrLiq, NBaseICMS, NICMS, AICMSAgreBase, AICMSAgre, AICMS, "
                             "IBaseICMS, IICMS, BaseIPI, IIPI, OIPI, NIPI, PesoBruto, PesoLiq from PADFItem "
                             "where Flag <> 3 and CodDF = cast(? as varchar(10)) "
                             "and upper(CodProd) = upper(cast(? as varchar(15))) and upper(CodCor) = upper(cast(? as varchar(3))) "
                             "and upper(CodTipo) = upper(cast(? as varchar(3)))"),
        {numero, codProd, codCor, codTipo});
    if (linhas.empty())
        return std::nullopt;
    const QVariantList &l = linhas.front();
    ItemLido r = itemComum(l);
    ItemDF &i = r.item;
    i.iTipo = l.value(NColunasItemComuns).toString();
    // Sixteen targets in select order, read from index 16 to 31, after ITipoICMS at 15. ABaseICMS
    // is not among them, as the form derives that base again from aAgreBase and aAgre.
    Fixo *valores[] = {&i.v.quant, &i.v.vrBruto, &i.v.vrLiq, &i.v.nBase, &i.v.nAliq, &i.v.aAgreBase, &i.v.aAgre,
                       &i.v.aAliq, &i.v.iBase, &i.v.iAliq, &i.v.baseIpi, &i.v.iIpi, &i.v.oIpi, &i.v.nIpi,
                       &i.v.pesoBruto, &i.v.pesoLiq};
    for (int c = 0; c < int(std::size(valores)); ++c)
        *valores[c] = FixoDe(l.value(NColunasItemComuns + 1 + c));
    return r;
}

// Unlike its neighbours it reads through the shared item dataset of FModuleSif. It replaces the
// query that was open there and leaves its own open, positioned past the last row.
std::vector<QStringList> GradeItens(const QString &numero, int dec)
{
    db::DataSet *it = FModuleSif->IBDSPADFItem;
    it->close();
    it->limpaParametros();
    it->setSql(QStringList{QStringLiteral("select * from PADFItem"), QStringLiteral("where Flag <> 3"),
                           QStringLiteral("and CodDF = cast(:N as varchar(10))"),
                           QStringLiteral("order by CodProd, CodCor, CodTipo")});
    it->setParametro(QStringLiteral("N"), numero);
    it->open();
    const char *colunas[] = {"CODPROD", "PROD", "CODCOR", "CODTIPO", "UNID", "QUANT", "VRBRUTO", "VRLIQ", "CFOP", "CF", "NCM",
                             "CST", "CODICMS", "NBASEICMS", "NICMS", "NVrICMS", "ABASEICMS", "AICMS", "AVrICMS",
                             "ATIPOICMS", "IBASEICMS", "IICMS", "IVrICMS", "ITIPOICMS", "CODIPI", "BASEIPI", "IIPI",
                             "IVrIPI", "OIPI", "OVrIPI", "NIPI", "NVrIPI", "TotalBruto", "TotalLiq", "PESOBRUTO", "PESOLIQ"};
    std::vector<QStringList> r;
    for (it->first(); !it->eof(); it->next()) {
        QStringList linha;
        for (int c = 0; c < int(std::size(colunas)); ++c) {
            // A column the dataset lacks or holds as null becomes an empty cell, so the cells keep
            // their positions; the form reads 0, 2 and 3 as product, colour and kind.
            db::Campo *x = it->procuraCampo(QLatin1String(colunas[c]));
            // Columns 0 to 4 and those excluded by index are codes or text and go as they are; the
            // others are numbers. So QUANT at 5 gets dec places, CFOP at 8 stays text, and the
            // weights at 34 and 35 get 3 places. Inserting a column shifts these indexes.
            QString t;
            if (x && !x->isNull())
                t = c >= 5 && c != 8 && c != 9 && c != 10 && c != 11 && c != 12 && c != 19 && c != 23 && c != 24
                        ? x->asFixo().paraTexto(c >= 34 ? 3 : dec)
                        : x->asString();
            linha << t;
        }
        r.push_back(linha);
    }
    return r;
}

// Duplicatas are rows of Rec; Tipo and CodVinc together pick the ones tied to this document.
std::vector<DuplicataGrade> GradeDuplicatas(const QString &numero, db::Conexao *conexao)
{
    std::vector<DuplicataGrade> r;
    for (const QVariantList &l : conexaoInc(conexao).linhas(
             QStringLiteral("select Codigo, DtVenc, Valor, JrMes, VrJuro, Cliente from Rec where Flag <> 3 and Tipo = 'Duplicata' "
                            "and CodVinc = cast(? as varchar(10)) order by DtVenc, Codigo"),
             {numero})) {
        DuplicataGrade d;
        d.codigo = l.value(0).toString();
        d.vencimento = l.value(1).toDate();
        d.valor = FixoDe(l.value(2));
        d.jrMes = FixoDe(l.value(3));
        d.vrJuro = FixoDe(l.value(4));
        d.cliente = l.value(5).toString();
        r.push_back(d);
    }
    return r;
}

} // namespace vx::df
