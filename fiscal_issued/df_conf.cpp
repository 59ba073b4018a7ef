#include "fiscal_issued/df_conf.h"

#include "core/controle.h"
#include "core/db/campo.h"
#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/mensagens.h"
#include "core/menus/onde_cadastrar.h"
#include "core/modulos/calculos.h"
#include "core/modulos/modulo_dados.h"
#include "core/modulos/modulos.h"
#include "core/relogio.h"
#include "core/usecundaria.h"
#include "fiscal_issued/df_regras.h"
#include "core/db/gravacao_conjunta.h"

#include <QVariantMap>

#include <algorithm>

#include <map>
#include <set>
#include <optional>
#include <memory>
#include <tuple>
#include <vector>

namespace vx::df {

using db::GravacaoConjunta;
using db::RegistroAlterado;

const char *const MsgNumeroUtilizado = "Documento fiscal já utilizado.  Sistema vai gerar novo número!";

QString MsgNumeroTrocado(const QString &proposto, const QString &gravado)
{
    return QStringLiteral("O número ") + proposto
           + QStringLiteral(" foi utilizado por outra estação durante a gravação.\r\rDocumento fiscal gravado com o número ")
           + gravado + QLatin1Char('.');
}

namespace {

db::DataSet *consulta(GravacaoConjunta &g, const QStringList &sql, const QVariantMap &params)
{
    db::DataSet *ds = g.consulta(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        ds->setParametro(it.key(), it.value());
    ds->open();
    return ds;
}

QString texto(db::DataSet *ds, const char *campo)
{
    return ds->campo(QLatin1String(campo)).asString();
}

// One line of the document being made.
struct LinhaDF {
    QString codProd, prod, descr[5], codCor, codTipo, unid, cf;
    Fixo quant, vrBruto, vrLiq, nBase, nAliq, pesoBruto, pesoLiq;
};

// Read: one line per product, colour and type of the confirmed items, with the stock row's
// fiscal data; the message naming an item missing from the stock (empty when all are there).
QString leLinhasDF(db::DataSet *itens, Fixo aliq, int dec, std::vector<LinhaDF> &linhas)
{
    std::map<QString, size_t> porChave;
    std::set<qint64> vistos;   // an item twice: a product with two stock rows, the first one taken
    for (itens->first(); !itens->eof(); itens->next()) {
        if (!vistos.insert(itens->campo(QStringLiteral("CODIGO")).asLargeInt()).second)
            continue;
        const QString prod = texto(itens, "CODPROD"), cor = texto(itens, "CODCOR"), tipo = texto(itens, "CODTIPO");
        // The item's stock row, read with the item (SelItensDF).
        if (itens->campo(QStringLiteral("E_CODPROD")).isNull())
            return QStringLiteral("Produto : ") + prod + QStringLiteral(" - ") + texto(itens, "PROD")
                   + QStringLiteral("\rCor : ") + cor + QStringLiteral("\rTipo : ") + tipo
                   + QStringLiteral("\r\rProduto confirmado não localizado no estoque de produto acabado."
                                    "\rGravação do documento fiscal cancelada.");
        const QString chave = (prod + QLatin1Char('|') + cor + QLatin1Char('|') + tipo).toUpper();
        auto it = porChave.find(chave);
        if (it == porChave.end()) {
            it = porChave.emplace(chave, linhas.size()).first;
            linhas.emplace_back();
        }
        LinhaDF &l = linhas[it->second];
        l.codProd = texto(itens, "E_CODPROD");
        l.prod = texto(itens, "E_PROD");
        for (int i = 0; i < 5; ++i)
            l.descr[i] = itens->campo(QStringLiteral("E_DESCR%1").arg(i + 1)).asString();
        l.codCor = texto(itens, "E_CODCOR");
        l.codTipo = texto(itens, "E_CODTIPO");
        l.unid = texto(itens, "E_UNID");
        l.cf = texto(itens, "E_CF");
        l.pesoBruto = itens->campo(QStringLiteral("E_PESOBRUTO")).asFixo().arredonda(3);
        l.pesoLiq = itens->campo(QStringLiteral("E_PESOLIQ")).asFixo().arredonda(3);
        const Fixo qt = itens->campo(QStringLiteral("QTTOTAL")).asFixo();
        l.quant = (l.quant + qt).arredonda(dec);
        l.vrLiq = itens->campo(QStringLiteral("VRLIQ")).asFixo().arredonda(dec);
        l.vrBruto = itens->campo(QStringLiteral("VRBRUTO")).asFixo().arredonda(dec);
        l.nBase = (l.nBase + (qt * itens->campo(QStringLiteral("VRLIQ")).asFixo()).arredonda(dec)).arredonda(dec);
        l.nAliq = aliq;
    }
    return QString();
}

// Compute: the lines' sums (*s), the discount by percentage or value (the one not typed
// written back to d) and the header's values; simples: the Simples Nacional rate and
// credit (zero for a client of the Simples).
Cabecalho calculaCabecalhoDF(DadosDFConf &d, const std::vector<LinhaDF> &linhas, int dec, const QString &suframa,
                             std::pair<Fixo, Fixo> simples, Somas *s)
{
    std::vector<Linha> calc;
    for (const LinhaDF &l : linhas) {
        Linha c;
        c.quant = l.quant;
        c.vrBruto = l.vrBruto;
        c.vrLiq = l.vrLiq;
        c.nBase = l.nBase;
        c.nAliq = l.nAliq;
        c.pesoBruto = l.pesoBruto;
        c.pesoLiq = l.pesoLiq;
        calc.push_back(c);
    }
    *s = SomaItens(calc, dec);
    if (d.descPorc == 0)
        d.vrDescont = ValorPerc(d.descont, s->totalLiq).arredonda(dec);
    else
        d.descont = PercentualDe(d.vrDescont, s->totalLiq).arredonda(dec);
    const Fixo red = d.descAliq == 0 ? d.descont : Fixo();
    Cabecalho cab;
    cab.valor = s->totalLiq.arredonda(dec);
    cab.vrDescont = d.vrDescont.arredonda(dec);
    AplicaSomas(cab, *s, red, dec);
    cab.vrFrete = d.vrFrete.arredonda(dec);
    cab.vrSeguro = d.vrSeguro.arredonda(dec);
    cab.vrOutras = d.vrOutras.arredonda(dec);
    cab.suframa = suframa;
    cab.simplesCred = simples.first.arredonda(dec);
    cab.simplesVrCred = simples.second.arredonda(dec);
    return cab;
}

// Write: the document's lines.
void gravaItensDF(GravacaoConjunta &g, const DadosDFConf &d, const std::vector<LinhaDF> &linhas)
{
    db::DataSet *item = g.conjunto(FModuleSif->IBDSPADFItem);
    item->setSql(QStringList{QStringLiteral("select * from PADFItem"), QStringLiteral("where Flag <> 3"),
                             QStringLiteral("and CodDF = cast(:N as varchar(10))")});
    item->setParametro(QStringLiteral("N"), d.numero);
    item->open();
    const QString cst = d.origem.trimmed().left(1) + d.tribIcms.trimmed().left(2);
    for (const LinhaDF &l : linhas) {
        item->append();
        auto c = [item](const char *n) -> db::Campo & { return item->campo(QLatin1String(n)); };
        c("CODDF").setAsString(d.numero);
        c("CODPROD").setAsString(l.codProd);
        c("PROD").setAsString(l.prod);
        for (int i = 0; i < 5; ++i)
            item->campo(QStringLiteral("DESCR%1").arg(i + 1)).setAsString(l.descr[i]);
        c("CODCOR").setAsString(l.codCor);
        c("CODTIPO").setAsString(l.codTipo);
        c("UNID").setAsString(l.unid);
        c("CF").setAsString(l.cf);
        c("PESOBRUTO").setAsFixo(l.pesoBruto);
        c("PESOLIQ").setAsFixo(l.pesoLiq);
        c("QUANT").setAsFixo(l.quant);
        c("VRLIQ").setAsFixo(l.vrLiq);
        c("VRBRUTO").setAsFixo(l.vrBruto);
        c("CST").setAsString(cst);
        c("CODICMS").setAsString(DoisPrimeiros(d.codIcms));
        c("NBASEICMS").setAsFixo(l.nBase);
        c("NICMS").setAsFixo(l.nAliq);
        g.grava(item);
    }
}

// Write: the header's fields, from the form, the client and the computed sums.
void preencheCabecalhoDF(db::DataSet *h, const DadosDFConf &d, db::DataSet *cli, bool pj, bool clienteSimples,
                         const Cabecalho &cab, const Somas &s, int dec)
{
    auto c = [h](const char *n) -> db::Campo & { return h->campo(QLatin1String(n)); };
    auto opcional = [](const QString &v) { return TemDigito(v) ? v.trimmed() : QString(); };
    c("CODIGO").setAsString(d.numero);
    c("UTIL").setAsString(QStringLiteral("Sim"));
    c("OPERACAO").setAsString(DoisPrimeiros(d.operacao));
    c("MODELO").setAsString(DoisPrimeiros(d.modelo));
    c("SITUACAO").setAsString(DoisPrimeiros(d.situacao));
    c("REFMOTIVO").setAsString(DoisPrimeiros(d.refMotivo));
    c("CFOP1").setAsString(d.cfop1.trimmed());
    c("CFOP2").setAsString(opcional(d.cfop2));
    c("CFOP3").setAsString(opcional(d.cfop3));
    c("CFOP4").setAsString(opcional(d.cfop4));
    c("CFOPDESCR").setAsString(d.cfopDescr);
    c("CGFSUBST").setAsString(d.cgfSubst);
    c("DTEMISSAO").setValor(d.dtEmissao);
    if (d.dtSaida.isValid())
        c("DTSAIDA").setValor(d.dtSaida);
    c("HSSAIDA").setAsString(d.hsSaida);
    c("FATURA").setAsInteger(d.fatura);
    c("CONDCLIENTE").setAsString(QStringLiteral("02"));
    c("PJ").setAsString(texto(cli, "PJ"));
    c("CODCLIENTE").setValor(cli->campo(QStringLiteral("CODIGO")).valor());
    c("CLIENTE").setAsString(texto(cli, "NOME"));
    for (const char *col : {"ENDER", "BAIRRO", "CIDADE", "UF", "CEP", "SUFRAMA", "FONE", "FAX"})
        c(col).setAsString(texto(cli, col));
    c("CNPJ_CPF").setAsString(pj ? texto(cli, "CNPJ") : texto(cli, "CPF"));
    c("CGF").setAsString(texto(cli, "CGF"));
    c("CLSIMPLES").setAsString(clienteSimples ? QStringLiteral("Sim") : QStringLiteral("Não"));
    c("SIMPLESCREDICMS").setAsFixo(cab.simplesCred);
    c("SIMPLESVRCREDICMS").setAsFixo(cab.simplesVrCred);
    c("NBASEICMS").setAsFixo(cab.nBase);
    c("NVRICMS").setAsFixo(cab.nVrIcms);
    c("ABASEICMS").setAsFixo(cab.aBase);
    c("AVRICMS").setAsFixo(cab.aVrIcms);
    c("IBASEICMS").setAsFixo(cab.iBase);
    c("IVRICMS").setAsFixo(cab.iVrIcms);
    c("BASEIPI").setAsFixo(cab.baseIpi);
    c("IVRIPI").setAsFixo(cab.iVrIpi);
    c("OVRIPI").setAsFixo(cab.oVrIpi);
    c("NVRIPI").setAsFixo(cab.nVrIpi);
    c("DESCPORC").setAsString(QString::number(d.descPorc));
    c("DESCALIQ").setAsString(QString::number(d.descAliq));
    c("VALOR").setAsFixo(cab.valor);
    c("DESCONT").setAsFixo(d.descont.arredonda(dec));
    c("VRDESCONT").setAsFixo(cab.vrDescont);
    c("VRFRETE").setAsFixo(cab.vrFrete);
    c("VRSEGURO").setAsFixo(cab.vrSeguro);
    c("VROUTRAS").setAsFixo(cab.vrOutras);
    EscreveTransporte(h, TransporteDe(d), s.pesoBruto, s.pesoLiq);
    const QString obs = d.obs.trimmed();
    for (int i = 0; i < 5; ++i)
        h->campo(QStringLiteral("OBS%1").arg(i + 1)).setAsString(obs.mid(i * 50, 50));
    c("REFOBS").setAsString(d.refObs);
}

// One save of the document made from a confirmation, in its phases: what each reads and
// computes for the next.  A refusal shows its message and gives the outcome that ends the
// save (nothing is written before the last phase).
class GravacaoDFConf
{
public:
    GravacaoDFConf(DadosDFConf &d, const QString &codPed, const QString &codConf, GravacaoConjunta &g, db::Conexao *conexao)
        : d_(d), codPed_(codPed), codConf_(codConf), g_(g), conexao_(conexao), dec_(Decimais()), nfe_(ModoNFe())
    {
    }

    std::optional<ResultadoRegra> le();
    std::optional<ResultadoRegra> confereCliente();
    void pedeCredito(const PedeSimples &pedeSimples);
    std::optional<ResultadoRegra> confereCampos();
    std::optional<ResultadoRegra> calcula();
    std::optional<ResultadoRegra> reserva();
    void grava();
    std::optional<ResultadoRegra> numera();
    void confirma();

    // The phases in their order, on the set given; the outcome (the set ended on a refusal).
    ResultadoRegra executa(const PedeSimples &pedeSimples, const GanchosDFConf &ganchos);

    // The station that held the numbering when numera was refused for it (one may end it).
    std::optional<DonoVez> ocupadaPor;

private:
    // The form stays, on the field (or the page) to correct.
    static ResultadoRegra parar(const QString &campo, const QString &msg)
    {
        return ResultadoRegra::recusa(msg, TipoMsg::Erro, campo);
    }
    // The form ends without a document: a refusal that names no field.
    static ResultadoRegra fechar(const QString &msg) { return ResultadoRegra::recusa(msg); }
    QString cabPedido() const { return QStringLiteral("Número do Pedido : ") + codPed_; }
    QString cabConf() const { return cabPedido() + QStringLiteral("\rNúmero da Confirmação : ") + codConf_; }

    DadosDFConf &d_;
    const QString &codPed_, &codConf_;
    GravacaoConjunta &g_;
    db::Conexao *conexao_;
    const int dec_;
    const bool nfe_;
    // read
    db::DataSet *ped_ = nullptr, *itens_ = nullptr, *cli_ = nullptr, *link_ = nullptr;
    QString pjPedido_;
    bool pj_ = true, clienteSimples_ = false;
    Fixo simplesVr_, simplesAliq_;
    // computed
    std::vector<LinhaDF> linhas_;
    Somas somas_;
    Cabecalho cab_;
    DadosParcelas dp_;
    std::vector<Parcela> parcelas_;

    bool calculaParcelas();
    void mudaNumero(const QString &novo);
};

// Check: the number typed, in the printed forms' range when not NF-e, and still free; the
// message of a refusal (the next free number proposed in d.numero when it is used).
QString confereNumeroDF(DadosDFConf &d, db::Conexao *conexao)
{
    d.numero = PreencheNumero(d.numero);
    if (d.numero.toLongLong() == 0)
        return QStringLiteral("Tem que ser informado número do documento fiscal");
    if (!ModoNFe() && !NumeroNoAIDF(d.numero, conexao))
        return QStringLiteral("Documento fiscal não informado no AIDF");
    if (NumeroUsado(d.numero, conexao)) {
        d.numero = ProximoNumero(conexao);
        return QString::fromUtf8(MsgNumeroUtilizado);
    }
    return QString();
}

// Read: the order, the confirmation and its items, the client.
std::optional<ResultadoRegra> GravacaoDFConf::le()
{
    ped_ = consulta(g_,
                    {QStringLiteral("select * from PAPed"), QStringLiteral("where Flag <> 3"),
                     QStringLiteral("and Codigo = cast(:P as varchar(7))")},
                    {{QStringLiteral("P"), codPed_}});
    if (ped_->isEmpty())
        return fechar(cabPedido() + QStringLiteral("\rFalha na localização do pedido.  Tente novamente!"));
    db::DataSet *conf = consulta(g_,
                                 {QStringLiteral("select * from PAPedC"), QStringLiteral("where Flag <> 3"),
                                  QStringLiteral("and Codigo = cast(:C as varchar(2))"),
                                  QStringLiteral("and CodPed = cast(:P as varchar(7))")},
                                 {{QStringLiteral("C"), codConf_}, {QStringLiteral("P"), codPed_}});
    if (conf->isEmpty())
        return fechar(cabConf() + QStringLiteral("\r\rFalha na localização da confirmação.  Tente novamente!"));
    // Each item with its stock row (the lines take the product's data from it).
    itens_ = consulta(
        g_,
        {QStringLiteral("select a.Codigo, a.CodProd, a.Prod, a.CodCor, a.CodTipo, a.VrLiq, a.VrBruto, (")
             + calculos::SomaQtSql(QStringLiteral("a.")) + QStringLiteral(") as QtTotal,"),
         QStringLiteral("e.CodProd as E_CodProd, e.Prod as E_Prod, e.Descr1 as E_Descr1, e.Descr2 as E_Descr2, "
                        "e.Descr3 as E_Descr3, e.Descr4 as E_Descr4, e.Descr5 as E_Descr5, e.CodCor as E_CodCor, "
                        "e.CodTipo as E_CodTipo, e.Unid as E_Unid, e.CF as E_CF, e.PesoBruto as E_PesoBruto, "
                        "e.PesoLiq as E_PesoLiq"),
         QStringLiteral("from PAPedItemC a"),
         QStringLiteral("left outer join PAEstoque e on (e.CodProd = a.CodProd and e.CodCor = a.CodCor "
                        "and e.CodTipo = a.CodTipo and e.Flag <> 3)"),
         QStringLiteral("where a.Flag <> 3"),
         QStringLiteral("and a.CodConf = cast(:C as varchar(2))"), QStringLiteral("and a.CodPed = cast(:P as varchar(7))"),
         QStringLiteral("order by a.Codigo")},
        {{QStringLiteral("C"), codConf_}, {QStringLiteral("P"), codPed_}});
    if (itens_->isEmpty())
        return fechar(cabConf() + QStringLiteral("\r\rFalha na localização dos itens confirmado.  Tente novamente!"));
    pjPedido_ = texto(ped_, "PJ");
    cli_ = consulta(g_,
                    {QStringLiteral("select * from Cliente"), QStringLiteral("where Flag <> 3"),
                     QStringLiteral("and PJ = cast(:PJ as varchar(3))"), QStringLiteral("and Codigo = :C")},
                    {{QStringLiteral("PJ"), pjPedido_}, {QStringLiteral("C"), ped_->campo(QStringLiteral("CODCLIENTE")).valor()}});
    if (cli_->isEmpty())
        return fechar(cabPedido() + QStringLiteral("\rCliente : ") + texto(ped_, "CODCLIENTE") + QStringLiteral(" - ")
                      + texto(ped_, "CLIENTE") + QStringLiteral("\r\rFalha na localização do cliente.  Tente novamente!"));
    pj_ = texto(cli_, "PJ").trimmed() != QLatin1String("Não");
    clienteSimples_ = texto(cli_, "SIMPLES").trimmed() == QLatin1String("Sim");
    return std::nullopt;
}

// Check: the client's required data, and the questions on its missing documents.
std::optional<ResultadoRegra> GravacaoDFConf::confereCliente()
{
    const std::pair<const char *, const char *> exigidos[] = {{"NOME", "nome do cliente"},
                                                              {"ENDER", "endereço do cliente"},
                                                              {"CIDADE", "cidade do cliente"},
                                                              {"UF", "estado do cliente"}};
    for (const auto &[col, nome] : exigidos)
        if (texto(cli_, col).trimmed().isEmpty())
            return fechar(QStringLiteral("Tem que ser informado ") + QString::fromUtf8(nome) + OndeAlterarCliente(pj_));
    const QString numDoc = pj_ ? texto(cli_, "CNPJ") : texto(cli_, "CPF");
    const QString numEst = pj_ ? texto(cli_, "CGF") : texto(cli_, "IDENT");
    auto continua = [](const QString &oque) {
        return MsgSimNao(QStringLiteral("Não foi informado ") + oque + QStringLiteral(" do cliente\r\rDeseja continuar a gravação ?"));
    };
    if (!TemDigito(numDoc) && !continua(pj_ ? QStringLiteral("CNPJ") : QStringLiteral("CPF")))
        return fechar(QString());
    if (numEst.trimmed().isEmpty() && !continua(pj_ ? QStringLiteral("CGF") : QStringLiteral("Identidade")))
        return fechar(QString());
    return std::nullopt;
}

// The Simples Nacional credit, asked for a client outside the Simples under that regime.
void GravacaoDFConf::pedeCredito(const PedeSimples &pedeSimples)
{
    if (RegimeSimples(Regime()) && !clienteSimples_ && pedeSimples)
        std::tie(simplesVr_, simplesAliq_) = pedeSimples();
}

// Check: the form's required fields and the number of duplicatas.
std::optional<ResultadoRegra> GravacaoDFConf::confereCampos()
{
    const DadosDFConf &d = d_;
    const std::tuple<bool, int, const char *, const char *> campos[] = {
        {d.operacao.trimmed().isEmpty(), 0, "CBoxOperacao", "natureza da operação"},
        {d.modelo.trimmed().isEmpty(), 0, "CBoxModelo", "modelo"},
        {!TemDigito(d.cfop1), 0, "MEdCFOP1", "CFOP"},
        {d.cfopDescr.trimmed().isEmpty(), 0, "EdCFOPDescr", "descrição da natureza da operação"},
        {!d.dtEmissao.isValid(), 0, "MEdDtEmissao", "data de emissão"},
        {d.transp.trimmed().isEmpty(), 3, "EdTransp", "nome do responsável pelo transporte"},
        {d.qtVol == 0, 3, "IEdQtVol", "quantidade"},
        {d.especie.trimmed().isEmpty(), 3, "EdEspecie", "espécie"},
        {d.situacao.trimmed().isEmpty(), 4, "CBoxSituacao", "situação do documento fiscal"},
    };
    for (const auto &[falta, pagina, campo, nome] : campos)
        if (falta)
            return parar(QString::fromLatin1(campo), QStringLiteral("Tem que ser informado ") + QString::fromUtf8(nome));
    if (d.qtParc < 1)
        return parar(QStringLiteral("IEdQtParc"), QString::fromUtf8(MsgParcelasInvalidas));
    const int qtDup = Controle::InteiroDoControle(QStringLiteral("DFEQTDUP"));
    if (qtDup < d.qtParc)
        return parar(QStringLiteral("IEdQtParc"),
                     QStringLiteral("Foram detectadas ") + QString::number(d.qtParc)
                         + QStringLiteral(" Duplicatas.  Seu Documento Fiscal está configurada para aceitar ")
                         + QStringLiteral(" apenas ") + QString::number(qtDup)
                         + QStringLiteral(" duplicata(s).  Gravação cancelada."));
    return std::nullopt;
}

// Compute: the lines (the first CFOP gives their rate), sums, discount and totals, and the
// duplicatas.
std::optional<ResultadoRegra> GravacaoDFConf::calcula()
{
    db::DataSet *cfop = consulta(g_,
                                 {QStringLiteral("select * from CFOP"), QStringLiteral("where Flag <> 3"),
                                  QStringLiteral("and Util = 'Sim'"), QStringLiteral("and Codigo = cast(:C as char(5))")},
                                 {{QStringLiteral("C"), d_.cfop1.trimmed()}});
    if (cfop->isEmpty())
        return parar(QStringLiteral("MEdCFOP1"),
                     QStringLiteral("CFOP : ") + d_.cfop1 + QStringLiteral("\r\rFalha na localização do CFOP.  Tente novamente!"));
    const Fixo aliq =
        cfop->campo(pjPedido_.trimmed() == QLatin1String("Sim") ? QStringLiteral("ALIQPJ") : QStringLiteral("ALIQPF")).asFixo();
    if (const QString falta = leLinhasDF(itens_, aliq, dec_, linhas_); !falta.isEmpty())
        return parar(QStringLiteral("TabProduto"), falta);
    cab_ = calculaCabecalhoDF(d_, linhas_, dec_, texto(cli_, "SUFRAMA"),
                              clienteSimples_ ? std::pair<Fixo, Fixo>() : std::make_pair(simplesAliq_, simplesVr_), &somas_);
    // The duplicatas divide the document's total as it is stored (after any SUFRAMA
    // deduction), so the receivables always add up to the document.
    const CalculadosCabecalho calcCab = CalculaCabecalho(cab_, dec_, Regime());
    dp_.total = calcCab.vrDF;
    dp_.emissao = d_.dtEmissao;
    dp_.pj = pj_;
    dp_.codCliente = cli_->campo(QStringLiteral("CODIGO")).asInteger();
    dp_.cliente = texto(cli_, "NOME");
    dp_.qtParc = d_.qtParc;
    dp_.prazo1 = d_.prazo1;
    dp_.prazoRest = d_.prazoRest;
    dp_.jrMes = d_.jrMes;
    if (dp_.qtParc >= 1 && !JuroDiaNaColuna(dp_.total / dp_.qtParc, dp_.jrMes))
        return parar(QStringLiteral("REdJrMes"), MsgJuroDiaForaDaFaixa(QStringLiteral("Juro Mês (%)")));
    if (!calculaParcelas())
        return parar(QStringLiteral("IEdQtParc"), QString::fromUtf8(MsgParcelasInvalidas));
    return std::nullopt;
}

// The duplicatas of the document's number (their codes carry it).
bool GravacaoDFConf::calculaParcelas()
{
    dp_.numero = d_.numero;
    const auto parcelas = CalculaParcelas(dp_.numero, dp_.total, dp_.qtParc, dp_.emissao, dp_.prazo1, dp_.prazoRest, dp_.jrMes);
    if (!parcelas)
        return false;
    parcelas_ = *parcelas;
    return true;
}

// Lock: the confirmation's row, so that a second station cannot issue a second document
// for it.
std::optional<ResultadoRegra> GravacaoDFConf::reserva()
{
    link_ = g_.conjunto(FModulePA->IBDSPAPedC);
    link_->setSql(QStringList{QStringLiteral("select * from PAPedC"), QStringLiteral("where Flag <> 3"),
                              QStringLiteral("and Codigo = cast(:C as varchar(2))"),
                              QStringLiteral("and CodPed = cast(:P as varchar(7))"), QStringLiteral("with lock")});
    link_->setParametro(QStringLiteral("C"), codConf_);
    link_->setParametro(QStringLiteral("P"), codPed_);
    link_->open();
    if (link_->isEmpty()) {
        g_.desfaz();
        return fechar(cabConf() + QStringLiteral("\r\rFalha na localização da confirmação.  Tente novamente!"));
    }
    const QString dfAnterior = link_->campo(QStringLiteral("CODDF")).asString().trimmed();
    if (!dfAnterior.isEmpty()) {
        g_.desfaz();
        return fechar(cabConf() + QStringLiteral("\rNúmero do Documento Fiscal : ") + dfAnterior
                      + QStringLiteral("\r\rPedido já teve confirmação e documento fiscal emitido.\r"
                                       "Novo documento fiscal vinculado negado!"));
    }
    return std::nullopt;
}

// Write, under the number proposed: the lines, the duplicatas, the header and the
// confirmation's link (not committed).  Nothing of it needs the numbering: another station
// does not see these rows until they are committed, and the number is settled under the
// numbering lock afterwards.
void GravacaoDFConf::grava()
{
    gravaItensDF(g_, d_, linhas_);
    EscreveParcelas(g_, dp_, parcelas_, HojeLocal());
    db::DataSet *h = g_.conjunto(FModuleSif->IBDSPADF);
    h->setSql(QStringList{QStringLiteral("select * from PADF"), QStringLiteral("where Flag <> 3"),
                          QStringLiteral("and Codigo = cast(:N as varchar(10))")});
    h->setParametro(QStringLiteral("N"), d_.numero);
    h->open();
    h->append();
    preencheCabecalhoDF(h, d_, cli_, pj_, clienteSimples_, cab_, somas_, dec_);
    g_.grava(h);
    link_->edit();
    link_->campo(QStringLiteral("CODDF")).setAsString(d_.numero);
    g_.grava(link_);
}

// Lock, last: the numbering, held from here to the commit.  The number written is checked
// against what other stations committed; one taken since the form proposed it gives way
// to the next free one (in the printed forms' range when not NF-e), so a save never fails
// because another station saved first.  Under the lock go only the check (one statement,
// which also gives the next number) and, when the number moves, the AIDF check and one
// block that moves the rows; every value was computed before.
std::optional<ResultadoRegra> GravacaoDFConf::numera()
{
    if (const ResultadoRegraCom<std::optional<DonoVez>> vez = BloqueiaNumeracao(g_); !vez) {
        g_.desfaz();
        ocupadaPor = vez.valor;
        return parar(QStringLiteral("EdCodigo"), vez.mensagem);
    }
    const std::optional<QString> livre = ProximoSeUsadoPorOutros(d_.numero, g_);
    if (!livre)
        return std::nullopt;
    const QString proximo = *livre;
    if (!nfe_ && !NumeroNoAIDF(proximo, g_)) {
        g_.desfaz();
        d_.numero = proximo;
        return parar(QStringLiteral("EdCodigo"),
                     QString::fromUtf8(MsgNumeroUtilizado) + QStringLiteral("\r\rNúmero ") + proximo
                         + QStringLiteral(" : Documento fiscal não informado no AIDF"));
    }
    mudaNumero(proximo);
    return std::nullopt;
}

// Moves what this save wrote (the rows of its own transaction) to another number: the
// header, the lines, the duplicatas with their codes (number "/" ordinal) and the link.
void GravacaoDFConf::mudaNumero(const QString &novo)
{
    // One command: the statements of a block run on the server one after the other.
    g_.executa(QStringLiteral(
                   "execute block (novo varchar(10) = ?, antigo varchar(10) = ?, conf varchar(2) = ?, ped varchar(7) = ?) "
                   "as begin "
                   "update PADF set Codigo = :novo where Codigo = :antigo and Flag <> 3 "
                   "and rdb$record_version = current_transaction; "
                   "update PADFItem set CodDF = :novo where CodDF = :antigo and Flag <> 3 "
                   "and rdb$record_version = current_transaction; "
                   "update Rec set CodVinc = :novo, "
                   "Codigo = :novo || '/' || substring(Codigo from char_length(:antigo) + 2) "
                   "where CodVinc = :antigo and Tipo = 'Duplicata' and Flag <> 3 "
                   "and rdb$record_version = current_transaction; "
                   "update PAPedC set CodDF = :novo where Codigo = :conf and CodPed = :ped and Flag <> 3; "
                   "end"),
               {novo.trimmed(), d_.numero.trimmed(), codConf_, codPed_});
    d_.numero = novo;
    calculaParcelas();
}

void GravacaoDFConf::confirma()
{
    g_.confirma();
}

} // namespace

ResultadoRegra GravacaoDFConf::executa(const PedeSimples &pedeSimples, const GanchosDFConf &ganchos)
{
    try {
        for (auto fase : {&GravacaoDFConf::le, &GravacaoDFConf::confereCliente})
            if (std::optional<ResultadoRegra> parada = (this->*fase)())
                return *parada;
        pedeCredito(pedeSimples);
        for (auto fase : {&GravacaoDFConf::confereCampos, &GravacaoDFConf::calcula})
            if (std::optional<ResultadoRegra> parada = (this->*fase)())
                return *parada;
        if (ganchos.aposLeitura)
            ganchos.aposLeitura();
        if (std::optional<ResultadoRegra> parada = reserva())
            return *parada;
        grava();
        if (ganchos.aposEscrita)
            ganchos.aposEscrita();
        if (std::optional<ResultadoRegra> parada = numera())
            return *parada;
        if (ganchos.aposReserva)
            ganchos.aposReserva();
        confirma();
        return ResultadoRegra();
    } catch (const RegistroAlterado &) {
        g_.desfaz();
        return ResultadoRegra::conflito();
    }
}

ResultadoRegra GravaDFConf(DadosDFConf &d, const QString &codPed, const QString &codConf, const PedeSimples &pedeSimples,
                           db::Conexao *conexao, const GanchosDFConf &ganchos)
{
    if (const QString recusa = confereNumeroDF(d, conexao); !recusa.isEmpty())
        return ResultadoRegra::recusa(recusa, TipoMsg::Erro, QStringLiteral("EdCodigo"));
    // A save tried again after the numbering's holder was ended asks nothing twice.
    std::optional<std::pair<Fixo, Fixo>> credito;
    const PedeSimples pedeUmaVez = !pedeSimples ? PedeSimples() : PedeSimples([&] {
        if (!credito)
            credito = pedeSimples();
        return *credito;
    });
    return GravaComNumeracao<ResultadoRegra>(conexao, [&](std::optional<DonoVez> &ocupadaPor) {
        // Reads what is committed, so that the locks taken late lock the rows as they stand
        // then, whatever other stations committed since the save began.
        const auto leitura = GravacaoConjunta::Leitura::Confirmada;
        std::unique_ptr<GravacaoConjunta> g =
            conexao ? std::make_unique<GravacaoConjunta>(conexao, leitura) : std::make_unique<GravacaoConjunta>(leitura);
        GravacaoDFConf gravacao(d, codPed, codConf, *g, conexao);
        const ResultadoRegra r = gravacao.executa(pedeUmaVez, ganchos);
        ocupadaPor = gravacao.ocupadaPor;
        return r;
    });
}

std::optional<TransporteConf> TransporteDaConfirmacao(const QString &codConf, const QString &codPed)
{
    const auto linhas = FModule->conexao()->linhas(
        QStringLiteral("select QtVol, PesoVol, UnidVol from PAPedC where Flag <> 3 "
                       "and Codigo = cast(? as varchar(2)) and CodPed = cast(? as varchar(7))"),
        {codConf.trimmed(), codPed.trimmed()});
    if (linhas.empty())
        return std::nullopt;
    TransporteConf t;
    t.qtVol = std::max(0, linhas[0][0].toInt());
    const Fixo peso = linhas[0][1].isNull() ? Fixo() : FixoDe(linhas[0][1]);
    const QString unid = linhas[0][2].toString().trimmed().toUpper();
    // The units of weight a confirmation is typed in, and how many kilograms one of them is.
    static const QStringList quilos{QStringLiteral("KG"), QStringLiteral("KGS"), QStringLiteral("KILO"),
                                    QStringLiteral("KILOS"), QStringLiteral("QUILO"), QStringLiteral("QUILOS")};
    static const QStringList gramas{QStringLiteral("G"), QStringLiteral("GR"), QStringLiteral("GRS"),
                                    QStringLiteral("GRAMA"), QStringLiteral("GRAMAS")};
    static const QStringList toneladas{QStringLiteral("T"), QStringLiteral("TON"), QStringLiteral("TONELADA"),
                                       QStringLiteral("TONELADAS")};
    if (gramas.contains(unid))
        t.pesoBruto = (peso / Fixo(1000)).arredonda(3);
    else if (toneladas.contains(unid))
        t.pesoBruto = (peso * Fixo(1000)).arredonda(3);
    else
        t.pesoBruto = peso.arredonda(3);
    if (!unid.isEmpty() && !quilos.contains(unid) && !gramas.contains(unid) && !toneladas.contains(unid))
        t.especie = linhas[0][2].toString().trimmed();
    if (t.pesoBruto < Fixo())
        t.pesoBruto = Fixo();
    return t;
}

} // namespace vx::df
