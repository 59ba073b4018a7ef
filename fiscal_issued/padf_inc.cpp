#include "fiscal_issued/padf_inc.h"

#include "core/controle.h"
#include "core/db/campo.h"
#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/mensagens.h"
#include "core/modulos/modulo_dados.h"
#include "core/modulos/modulos.h"
#include "fiscal_issued/padf_linhas.h"
#include "core/db/gravacao_conjunta.h"

#include <memory>
#include <optional>
#include <tuple>
#include <vector>

namespace vx::df {

using db::GravacaoConjunta;
using db::RegistroAlterado;

namespace {

bool temDigitoInc(const QString &s)
{
    for (QChar c : s)
        if (c.isDigit())
            return true;
    return false;
}

QString doisPrimeirosInc(const QString &entrada)
{
    return entrada.trimmed().left(2);
}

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
        Fixo *campos[] = {&x.quant, &x.vrBruto, &x.vrLiq, &x.nBase, &x.nAliq, &x.aAgreBase, &x.aAgre, &x.aBase, &x.aAliq,
                          &x.iBase, &x.iAliq, &x.baseIpi, &x.iIpi, &x.oIpi, &x.nIpi, &x.pesoBruto, &x.pesoLiq};
        for (int i = 0; i < 17; ++i)
            *campos[i] = FixoDe(l.value(i));
        r.push_back(x);
    }
    return r;
}

} // namespace

TotaisPADF CalculaTotaisPADF(const DadosPADFInc &d, Fixo simplesCred, Fixo simplesVrCred, db::Conexao *conexao)
{
    const int dec = Decimais();
    TotaisPADF t;
    t.somas = SomaItens(linhasDoDocumento(d.numero, conexao), dec);
    Fixo vrDescont = d.vrDescont;
    t.descont = d.descont;
    if (d.descPorc == 0)
        vrDescont = ValorPerc(d.descont, t.somas.totalLiq).arredonda(dec);
    else
        t.descont = PercentualDe(d.vrDescont, t.somas.totalLiq).arredonda(2);
    t.cab.valor = t.somas.totalLiq.arredonda(dec);
    t.cab.vrDescont = vrDescont.arredonda(dec);
    AplicaSomas(t.cab, t.somas, d.descAliq == 0 ? t.descont : Fixo(), dec);
    t.cab.vrFrete = d.vrFrete.arredonda(dec);
    t.cab.vrSeguro = d.vrSeguro.arredonda(dec);
    t.cab.vrOutras = d.vrOutras.arredonda(dec);
    t.cab.suframa = d.suframa;
    t.cab.simplesCred = simplesCred.arredonda(dec);
    t.cab.simplesVrCred = simplesVrCred.arredonda(dec);
    t.calc = CalculaCabecalho(t.cab, dec, Regime());
    return t;
}

namespace {

// Where a refusal sends the user: the page and field, and the outcome that stops the save.
Desfecho falhaInc(Falha &f, int pagina, const char *campo)
{
    f = Falha{pagina, QString::fromLatin1(campo)};
    return Desfecho::Parar;
}

// Check: the fields a document needs, its items and duplicates against the limits of the
// printed form, the questions on what may be missing; the outcome that stops the save, or
// nothing when it may go on.
std::optional<Desfecho> confereCamposInc(const DadosPADFInc &d, const QString &numero, int itens, Falha &f,
                                         db::Conexao *conexao)
{
    const int dec = Decimais();
    const std::tuple<bool, int, const char *, const char *> exigidos[] = {
        {d.operacao.trimmed().isEmpty(), PgIniciais, "CBoxOperacao", "natureza da operação"},
        {d.modelo.trimmed().isEmpty(), PgIniciais, "CBoxModelo", "modelo"},
        {!temDigitoInc(d.cfop1), PgIniciais, "MEdCFOP1", "CFOP"},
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
        if (falta) {
            MsgErro(QStringLiteral("Tem que ser informado ") + QString::fromUtf8(nome));
            return falhaInc(f, pagina, campo);
        }
    auto continua = [](const QString &rotulo) {
        return MsgSimNao(QStringLiteral("Não foi informado ") + rotulo + QStringLiteral(" do cliente")
                         + QStringLiteral("\r\r") + QStringLiteral("Deseja continuar a gravação ?"));
    };
    if (!temDigitoInc(d.cnpjCpf) && !continua(d.pj ? QStringLiteral("CNPJ") : QStringLiteral("CPF")))
        return falhaInc(f, PgCliente, "EdCodCliente");
    if (d.cgf.trimmed().isEmpty() && !continua(QStringLiteral("CGF")))
        return falhaInc(f, PgCliente, "EdCodCliente");
    auto pergunta = [](const char *oque) {
        return MsgSimNao(QStringLiteral("Não foi informado \"") + QString::fromUtf8(oque)
                         + QStringLiteral("\" no Documento Fiscal.\r\rDeseja continuar gravação ?"));
    };
    if (itens > 0) {
        const int maxItens = Controle::inteiro(QStringLiteral("DFEQTITEM"));
        if (itens > maxItens) {
            MsgErro(QStringLiteral("Foram detectados ") + QString::number(itens)
                    + QStringLiteral(" produtos.  Seu Documento Fiscal está configurado para aceitar")
                    + QStringLiteral(" apenas ") + QString::number(maxItens)
                    + QStringLiteral(" produto(s).  Gravação cancelada."));
            return falhaInc(f, PgItens, "BtnElimItem");
        }
        if (d.qtVol == 0 && !pergunta("Quantidade"))
            return falhaInc(f, PgTransp, "IEdQtVol");
        if (d.especie.trimmed().isEmpty() && !pergunta("Espécie"))
            return falhaInc(f, PgTransp, "EdEspecie");
        if (d.pesoBruto.ehZero() && !pergunta("Peso Bruto"))
            return falhaInc(f, PgTransp, "REdPesoBruto");
    } else if (!pergunta("Item")) {
        return falhaInc(f, PgProduto, "EdCodProd");
    }
    const int dups = ContaDuplicatas(numero, conexao);
    if (dups > 0) {
        const int maxDup = Controle::inteiro(QStringLiteral("DFEQTDUP"));
        if (dups > maxDup) {
            MsgErro(QStringLiteral("Foram detectadas ") + QString::number(dups)
                    + QStringLiteral(" Duplicatas.  Seu Documento Fiscal está configurado para aceitar")
                    + QStringLiteral(" apenas ") + QString::number(maxDup)
                    + QStringLiteral(" duplicata(s).  Gravação cancelada."));
            return falhaInc(f, PgDuplicatas, "BtnGerar");
        }
        const Fixo soma = SomaDuplicatas(numero, conexao);
        const Fixo total = CalculaTotaisPADF(d, {}, {}, conexao).calc.vrDF;
        if (!(soma - total).arredonda(dec).ehZero()
            && !MsgSimNao(QStringLiteral("Valor total da(s) duplicata(s) : ") + soma.paraTexto(2) + QStringLiteral("\r")
                          + QStringLiteral("Valor total documento fiscal : ") + total.paraTexto(dec)
                          + QStringLiteral("\r\r") + QStringLiteral("Valor total da(s) duplicata(s) está diferente do ")
                          + QStringLiteral("Valor total documento fiscal.") + QStringLiteral("\r\r")
                          + QStringLiteral("Deseja continuar gravação ?")))
            return falhaInc(f, PgDuplicatas, "BtnGerar");
    } else if (!pergunta("Duplicata")) {
        return falhaInc(f, PgDuplicatas, "BtnGerar");
    }
    return std::nullopt;
}

// Lock and read: the header under the settings-row lock (a new header takes the number under
// the lock the lines and the confirmation's document take too), opened to edit or appended;
// the outcome that stops the save, or nothing.
std::optional<Desfecho> abreCabecalhoInc(GravacaoConjunta &g, db::DataSet *h, const QString &numero, bool carregado,
                                         Falha &f)
{
    g.bloqueia({QStringLiteral("select Empresa from Controle"), QStringLiteral("with lock")}, {});
    h->setSql(QStringList{QStringLiteral("select * from PADF"), QStringLiteral("where Flag <> 3"),
                          QStringLiteral("and Codigo = cast(:N as varchar(10))")});
    h->setParametro(QStringLiteral("N"), numero);
    h->open();
    if (h->isEmpty()) {
        if (carregado) {
            // deleted by another station meanwhile
            g.desfaz();
            MsgErro(msgRegistroAlteradoPorOutro());
            return Desfecho::Conflito;
        }
        // a document sent as NF-e keeps its number even deleted
        db::DataSet *nfe = g.consulta({QStringLiteral("select count(*) as Qt from PADF where Print = 'Sim'"),
                                       QStringLiteral("and Codigo = cast(:N as varchar(10))")});
        nfe->setParametro(QStringLiteral("N"), numero);
        nfe->open();
        if (ModoNFe() && nfe->campo(QStringLiteral("QT")).asInteger() > 0) {
            g.desfaz();
            MsgErro(QString::fromUtf8(MsgNumeroTomado));
            return falhaInc(f, PgIniciais, "EdCodigo");
        }
        h->append();
    } else {
        if (!carregado) {
            g.desfaz();
            MsgErro(QString::fromUtf8(MsgNumeroTomado));
            return falhaInc(f, PgIniciais, "EdCodigo");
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
    auto opcional = [](const QString &v) { return temDigitoInc(v) ? v.trimmed() : QString(); };
    c("CODIGO").setAsString(numero);
    c("UTIL").setAsString(QStringLiteral("Sim"));
    c("OPERACAO").setAsString(doisPrimeirosInc(d.operacao));
    c("MODELO").setAsString(doisPrimeirosInc(d.modelo));
    c("CONDCLIENTE").setAsString(doisPrimeirosInc(d.condCliente));
    c("SITUACAO").setAsString(doisPrimeirosInc(d.situacao));
    c("REFMOTIVO").setAsString(doisPrimeirosInc(d.refMotivo));
    c("CGFSUBST").setAsString(d.cgfSubst);
    c("CFOP1").setAsString(d.cfop1.trimmed());
    c("CFOP2").setAsString(opcional(d.cfop2));
    c("CFOP3").setAsString(opcional(d.cfop3));
    c("CFOP4").setAsString(opcional(d.cfop4));
    c("CFOPDESCR").setAsString(d.cfopDescr);
    c("DTEMISSAO").setValor(d.dtEmissao);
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
    c("DESCONT").setAsFixo(t.descont.arredonda(2));
    c("VRDESCONT").setAsFixo(t.cab.vrDescont);
    c("VRFRETE").setAsFixo(t.cab.vrFrete);
    c("VRSEGURO").setAsFixo(t.cab.vrSeguro);
    c("VROUTRAS").setAsFixo(t.cab.vrOutras);
    EscreveTransporte(h, TransporteDe(d), Fixo(), Fixo());
    const QString obs = d.obs.trimmed();
    for (int i = 0; i < 5; ++i)
        h->campo(QStringLiteral("OBS%1").arg(i + 1)).setAsString(obs.mid(i * 50, 50));
    c("REFOBS").setAsString(d.refObs);
    c("REFDOCINI").setAsString(d.refDocIni);
    c("REFDOCFIM").setAsString(d.refDocFim);
}

} // namespace

Desfecho GravaPADFInc(const DadosPADFInc &d, bool carregado, Falha *falha, const PedeSimples &pedeSimples,
                      db::Conexao *conexao)
{
    Falha semUso;
    Falha &f = falha ? *falha : semUso;
    const QString numero = d.numero.trimmed();
    const bool cancelado = doisPrimeirosInc(d.operacao) == QLatin1String("08");
    if (!cancelado) {
        if (std::optional<Desfecho> parada = confereCamposInc(d, numero, ContaItens(numero, conexao), f, conexao))
            return *parada;
    }
    // the Simples Nacional credit
    Fixo simplesVr, simplesAliq;
    if (RegimeSimples(Regime()) && !d.clSimples && pedeSimples)
        std::tie(simplesVr, simplesAliq) = pedeSimples();
    const TotaisPADF t = CalculaTotaisPADF(d, d.clSimples ? Fixo() : simplesAliq, d.clSimples ? Fixo() : simplesVr, conexao);

    std::unique_ptr<GravacaoConjunta> g =
        conexao ? std::make_unique<GravacaoConjunta>(conexao) : std::make_unique<GravacaoConjunta>();
    try {
        db::DataSet *h = g->conjunto(FModuleSif->IBDSPADF);
        if (std::optional<Desfecho> parada = abreCabecalhoInc(*g, h, numero, carregado, f))
            return *parada;
        preencheCabecalhoInc(h, d, numero, t);
        g->grava(h);
        g->confirma();
        return Desfecho::Gravado;
    } catch (const RegistroAlterado &) {
        g->desfaz();
        MsgErro(msgRegistroAlteradoPorOutro());
        return Desfecho::Conflito;
    }
}

// --- What the form shows, read for it ---------------------------------------------------------

namespace {

db::Conexao &conexaoInc(db::Conexao *conexao)
{
    return conexao ? *conexao : *FModule->conexao();
}

} // namespace

bool CabecalhoGravado(const QString &numero, db::Conexao *conexao)
{
    return conexaoInc(conexao)
               .valor(QStringLiteral("select count(*) from PADF where Flag <> 3 and Codigo = cast(? as varchar(10))"), {numero})
               .toInt()
           > 0;
}

std::pair<Fixo, Fixo> CreditoSimplesGravado(const QString &numero, db::Conexao *conexao)
{
    std::pair<Fixo, Fixo> r;
    for (const QVariantList &l : conexaoInc(conexao).linhas(
             QStringLiteral("select SimplesVrCredICMS, SimplesCredICMS from PADF where Flag <> 3 and Codigo = cast(? as varchar(10))"),
             {numero}))
        r = {FixoDe(l.value(0)), FixoDe(l.value(1))};
    return r;
}

bool DocumentoImpresso(const QString &numero, db::Conexao *conexao)
{
    return conexaoInc(conexao)
               .valor(QStringLiteral("select Print from PADF where Flag <> 3 and Codigo = cast(? as varchar(10))"), {numero})
               .toString()
               .trimmed()
           == QLatin1String("Sim");
}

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

QString NomeTipo(const QString &codigo, db::Conexao *conexao)
{
    return conexaoInc(conexao)
        .valor(QStringLiteral("select Tipo from TipCalc where Flag <> 3 and Codigo = cast(? as integer)"), {codigo.toInt()})
        .toString();
}

std::optional<ItemLido> ItemDoEstoque(const QString &codProd, const QString &codCor, const QString &codTipo,
                                      db::Conexao *conexao)
{
    const auto linhas = conexaoInc(conexao).linhas(
        QStringLiteral("select a.CodProd, a.Prod, a.Descr1, a.Descr2, a.Descr3, a.Descr4, a.Descr5, a.CodCor, a.CodTipo, "
                       "a.VrVenda, a.Unid, a.CFOP, a.CF, a.NCM, a.PesoBruto, a.PesoLiq, a.CST, a.CodICMS, a.ATipoICMS, "
                       "a.CodIPI, a.AICMSAgre from PAEstoque a where a.Flag <> 3 "
                       "and upper(a.CodProd) = upper(cast(? as varchar(15))) and upper(a.CodCor) = upper(cast(? as varchar(3))) "
                       "and upper(a.CodTipo) = upper(cast(? as varchar(3)))"),
        {codProd, codCor, codTipo});
    if (linhas.empty())
        return std::nullopt;
    const QVariantList &l = linhas.front();
    ItemLido r;
    ItemDF &i = r.item;
    i.codProd = l.value(0).toString();
    i.prod = l.value(1).toString();
    for (int c = 2; c <= 6; ++c)
        i.descricao += l.value(c).toString();
    i.codCor = l.value(7).toString();
    i.codTipo = l.value(8).toString();
    i.v.vrBruto = FixoDe(l.value(9));
    i.v.vrLiq = i.v.vrBruto;
    i.unid = l.value(10).toString().trimmed();
    i.cfop = l.value(11).toString();
    i.cf = l.value(12).toString();
    i.ncm = l.value(13).toString();
    i.v.pesoBruto = FixoDe(l.value(14));
    i.v.pesoLiq = FixoDe(l.value(15));
    r.cst = l.value(16).toString().trimmed();
    i.codIcms = l.value(17).toString();
    i.aTipo = l.value(18).toString();
    i.codIpi = l.value(19).toString();
    i.v.aAgre = FixoDe(l.value(20));
    return r;
}

std::optional<ItemLido> ItemDoDocumento(const QString &numero, const QString &codProd, const QString &codCor,
                                        const QString &codTipo, db::Conexao *conexao)
{
    const auto linhas = conexaoInc(conexao).linhas(
        QStringLiteral("select CodProd, Prod, Descr1, Descr2, Descr3, Descr4, Descr5, Unid, CFOP, CF, NCM, CST, CodICMS, "
                       "ATipoICMS, ITipoICMS, CodIPI, Quant, VrBruto, VrLiq, NBaseICMS, NICMS, AICMSAgreBase, AICMSAgre, "
                       "AICMS, IBaseICMS, IICMS, BaseIPI, IIPI, OIPI, NIPI, PesoBruto, PesoLiq from PADFItem "
                       "where Flag <> 3 and CodDF = cast(? as varchar(10)) "
                       "and upper(CodProd) = upper(cast(? as varchar(15))) and upper(CodCor) = upper(cast(? as varchar(3))) "
                       "and upper(CodTipo) = upper(cast(? as varchar(3)))"),
        {numero, codProd, codCor, codTipo});
    if (linhas.empty())
        return std::nullopt;
    const QVariantList &l = linhas.front();
    ItemLido r;
    ItemDF &i = r.item;
    i.codProd = l.value(0).toString();
    i.prod = l.value(1).toString();
    for (int c = 2; c <= 6; ++c)
        i.descricao += l.value(c).toString();
    i.unid = l.value(7).toString().trimmed();
    i.cfop = l.value(8).toString();
    i.cf = l.value(9).toString();
    i.ncm = l.value(10).toString();
    r.cst = l.value(11).toString().trimmed();
    i.codIcms = l.value(12).toString();
    i.aTipo = l.value(13).toString();
    i.iTipo = l.value(14).toString();
    i.codIpi = l.value(15).toString();
    Fixo *valores[] = {&i.v.quant, &i.v.vrBruto, &i.v.vrLiq, &i.v.nBase, &i.v.nAliq, &i.v.aAgreBase, &i.v.aAgre,
                       &i.v.aAliq, &i.v.iBase, &i.v.iAliq, &i.v.baseIpi, &i.v.iIpi, &i.v.oIpi, &i.v.nIpi,
                       &i.v.pesoBruto, &i.v.pesoLiq};
    for (int c = 0; c < int(std::size(valores)); ++c)
        *valores[c] = FixoDe(l.value(16 + c));
    return r;
}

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
            db::Campo *x = it->procuraCampo(QLatin1String(colunas[c]));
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
