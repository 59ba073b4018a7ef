#include "fiscal_issued/df_regras.h"

#include "core/controle.h"
#include "core/db/campo.h"
#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/modulos/modulo_dados.h"
#include "core/modulos/modulos.h"
#include "core/usecundaria.h"
#include "core/valores.h"
#include "finance/financeiro_regras.h"
#include "core/db/gravacao_conjunta.h"
#include "core/db/transacao.h"
#include "core/dono_vez.h"
#include "core/schema/catalogo.h"
#include "core/schema/faixa_coluna.h"

#include <QElapsedTimer>

#include <QVariantMap>

#include <algorithm>

#include <memory>

namespace vx::df {

using db::GravacaoConjunta;
using db::RegistroAlterado;

namespace {

db::Conexao &con(db::Conexao *c)
{
    return c ? *c : *FModule->conexao();
}

std::unique_ptr<GravacaoConjunta> novaGravacao(db::Conexao *c)
{
    return c ? std::make_unique<GravacaoConjunta>(c) : std::make_unique<GravacaoConjunta>();
}

const Fixo Cem(100);

} // namespace

// --- Settings -------------------------------------------------------------------------------

int Decimais()
{
    return valores::CasasFormataValor(Controle::InteiroDoControle(QStringLiteral("DFEDEC")));
}

int DigitosNumero()
{
    return Controle::InteiroDoControle(QStringLiteral("DFECODIGO"));
}

bool ModoNFe()
{
    return Controle::SimDoControle(QStringLiteral("NFE_USE"));
}

QString Regime()
{
    return Controle::TextoDoControle(QStringLiteral("DIEFREGIME")).trimmed().rightJustified(2, QLatin1Char('0'));
}

bool RegimeSimples(const QString &regime)
{
    const QString r = regime.trimmed().rightJustified(2, QLatin1Char('0'));
    return r == QLatin1String("07") || r == QLatin1String("08");
}

// --- Percentages ----------------------------------------------------------------------------

Exato ValorPerc(Fixo r, Fixo v)
{
    return valores::ValorPercentual(r, v);
}

Exato Acrescido(Fixo v, Fixo r)
{
    return valores::Acrescido(v, r);
}

Exato Reduzido(Fixo v, Fixo r)
{
    return valores::Reduzido(v, r);
}

Exato PercentualDe(Fixo parte, Fixo todo)
{
    return valores::Percentual(parte, todo);
}

// --- A line ---------------------------------------------------------------------------------

ValoresLinha CalculaLinha(const Linha &l, int dec)
{
    ValoresLinha v;
    v.totalLiq = (l.quant * l.vrLiq).arredonda(dec);
    v.totalBruto = (l.quant * l.vrBruto).arredonda(dec);
    v.nVrIcms = ValorPerc(l.nAliq, l.nBase).arredonda(dec);
    if (!l.aAgre.ehZero() && !l.aBase.ehZero() && !l.aAliq.ehZero())
        v.aVrIcms = (ValorPerc(l.aAliq, l.aBase) - Exato(v.nVrIcms)).arredonda(dec);   // rounded once
    v.iVrIcms = ValorPerc(l.iAliq, l.iBase).arredonda(dec);
    v.iVrIpi = ValorPerc(l.iIpi, l.baseIpi).arredonda(dec);
    v.oVrIpi = ValorPerc(l.oIpi, l.baseIpi).arredonda(dec);
    v.nVrIpi = ValorPerc(l.nIpi, l.baseIpi).arredonda(dec);
    return v;
}

Fixo BaseAgregada(Fixo valorAgregar, Fixo fator, int dec)
{
    return Acrescido(valorAgregar, fator).arredonda(dec);
}

// --- The header -----------------------------------------------------------------------------

CalculadosCabecalho CalculaCabecalho(const Cabecalho &c, int dec, const QString &regime)
{
    CalculadosCabecalho r;
    r.sNBase = c.nBase;
    r.sNVrIcms = c.nVrIcms;
    r.vrLiqDF = c.valor - c.vrDescont;
    r.totalSemSuframa = c.valor - c.vrDescont + c.aVrIcms + c.iVrIpi + c.oVrIpi + c.nVrIpi + c.vrFrete + c.vrSeguro
                        + c.vrOutras;
    r.vrDF = r.totalSemSuframa;
    if (!c.suframa.trimmed().isEmpty()) {
        r.sSuframa = QStringLiteral("Incrição do SUFRAMA No. : ") + c.suframa;
        const Fixo dIcms = r.sNVrIcms.arredonda(dec);
        const Fixo dPis = ValorPerc(Fixo::deTexto(QStringLiteral("1,65")), r.vrLiqDF).arredonda(dec);
        const Fixo dCofins = ValorPerc(Fixo::deTexto(QStringLiteral("7,6")), r.vrLiqDF).arredonda(dec);
        r.sDeducaoICMS = dIcms.paraTexto(dec);
        r.sDeducaoPIS = dPis.paraTexto(dec);
        r.sDeducaoCOFINS = dCofins.paraTexto(dec);
        r.vrDF = r.vrDF - dIcms - dPis - dCofins;
        r.sNBase = Fixo();
        r.sNVrIcms = Fixo();
    }
    if (!RegimeSimples(regime)) {
        if (c.aBase.ehZero() && c.iBase.ehZero())
            r.vrOutros = c.valor - c.vrDescont - r.sNBase;
        else
            r.vrOutros = c.aBase + c.iBase;
        return r;
    }
    r.vrOutros = r.totalSemSuframa;
    if (!c.simplesCred.ehZero() && !c.simplesVrCred.ehZero()) {
        r.sSimplesCred = c.simplesCred.paraTexto(dec);
        r.sSimplesVrCred = c.simplesVrCred.paraTexto(dec);
    }
    return r;
}

Somas SomaItens(const std::vector<Linha> &linhas, int dec)
{
    Somas s;
    for (const Linha &l : linhas) {
        const ValoresLinha v = CalculaLinha(l, dec);
        s.totalLiq += v.totalLiq;
        s.nBase += l.nBase;
        s.nVrIcms += v.nVrIcms;
        s.aBase += l.aBase;
        s.aVrIcms += v.aVrIcms;
        s.iBase += l.iBase;
        s.iVrIcms += v.iVrIcms;
        s.baseIpi += l.baseIpi;
        s.iVrIpi += v.iVrIpi;
        s.oVrIpi += v.oVrIpi;
        s.nVrIpi += v.nVrIpi;
        s.pesoBruto += (l.pesoBruto * l.quant).arredonda(3);
        s.pesoLiq += (l.pesoLiq * l.quant).arredonda(3);
        s.quant += l.quant;
    }
    return s;
}

void AplicaSomas(Cabecalho &c, const Somas &s, Fixo d, int dec)
{
    auto r = [&](Fixo v) { return Reduzido(v, d).arredonda(dec); };
    c.nBase = r(s.nBase);
    c.nVrIcms = r(s.nVrIcms);
    c.aBase = r(s.aBase);
    c.aVrIcms = r(s.aVrIcms);
    c.iBase = r(s.iBase);
    c.iVrIcms = r(s.iVrIcms);
    c.baseIpi = r(s.baseIpi);
    c.iVrIpi = r(s.iVrIpi);
    c.oVrIpi = r(s.oVrIpi);
    c.nVrIpi = r(s.nVrIpi);
}

Fixo AliqICMSCFOP(const QString &cfop, bool pessoaFisica)
{
    if (!TemDigito(cfop))
        return Fixo();
    const auto l = FModule->conexao()->linhas(
        QStringLiteral("select AliqPF, AliqPJ from CFOP where Flag <> 3 and Util = 'Sim' and Codigo = cast(? as char(5))"),
        {cfop.trimmed()});
    if (l.empty())
        return Fixo();
    return FixoDe(l.front()[pessoaFisica ? 0 : 1]);
}

// --- CFOP -----------------------------------------------------------------------------------

const char *const MsgCFOPIncompativel =
    "O CFOP informado é incompatível com a \"Natureza da Operação\" e/ou \"Estado do Participante\".\r\r"
    "Favor verifique o CFOP!";

QString DigitoCFOPEsperado(const QString &operacao, const QString &uf, const QString &ufEmpresa)
{
    const QString op = operacao.trimmed().left(2);
    const QString u = uf.trimmed().toUpper();
    int i = 1;   // another state
    if (u == ufEmpresa.trimmed().toUpper())
        i = 0;
    else if (u == QLatin1String("EX"))
        i = 2;
    if (op == QLatin1String("01"))
        return QString::number(1 + i);
    if (op == QLatin1String("03"))
        return QString::number(5 + i);
    return QString();
}

ResultadoRegra ValidaCFOP(const QString &operacao, const QString &cfop, const QString &uf)
{
    QString semMascara = cfop;
    semMascara.remove(QLatin1Char('.')).remove(QLatin1Char('_'));
    if (operacao.trimmed().isEmpty() || semMascara.trimmed().isEmpty() || uf.trimmed().isEmpty())
        return ResultadoRegra();
    const QString ufEmpresa =
        FModule->conexao()->valor(QStringLiteral("select first 1 UF from Empresa")).toString();
    const QString esperado = DigitoCFOPEsperado(operacao, uf, ufEmpresa);
    if (esperado.isEmpty() || semMascara.trimmed().left(1) == esperado)
        return ResultadoRegra();
    return ResultadoRegra::feitoComAviso(QString::fromUtf8(MsgCFOPIncompativel), TipoMsg::Cuidado);
}

// --- Numbering ------------------------------------------------------------------------------

QString PreencheNumero(const QString &digitado)
{
    return ZeroEsquerda(digitado.trimmed(), DigitosNumero());
}

namespace {

// A select's first row (empty without a row), read on a connection or in a set of writes;
// the parameters are the '?' marks in order.  The statements stay prepared on the
// connection between calls, so a save that checks its number under the numbering lock
// sends each check as one command.
using LeLinha = std::function<QVariantList(const QString &sql, const QVariantList &params)>;

LeLinha naConexao(db::Conexao *conexao)
{
    return [&c = con(conexao)](const QString &sql, const QVariantList &params) {
        QVariantList r;
        c.percorre(sql, params, [&r](const QVariantList &linha) {
            r = linha;
            return false;
        });
        return r;
    };
}

LeLinha naGravacao(GravacaoConjunta &g)
{
    return [&g](const QString &sql, const QVariantList &params) {
        std::vector<QVariantList> r = g.linhas(sql, params);
        return r.empty() ? QVariantList() : r.front();
    };
}

QString nfe()
{
    return ModoNFe() ? QStringLiteral("Sim") : QStringLiteral("Não");
}

// Where numbers are in use: the header (also a deleted one sent as NF-e), the lines (a
// document being entered by hand writes them before its header) and the duplicatas.  Each
// table's number index (schema::expressaoNumero) holds the number of its rows that count;
// the header's also holds the deleted ones that were printed, which count only with NF-e.
struct OndeNumero {
    const char *tabela, *coluna, *filtro;
    bool comNFe;
};
const OndeNumero Onde[] = {
    {"PADF", "Codigo", "and (Flag <> 3 or cast(? as varchar(3)) = 'Sim')", true},
    {"PADFITEM", "CodDF", "", false},
    {"REC", "CodVinc", "", false},
};

// A number as the table's index holds it: padded with zeros to the column's length.
QString comoNoIndice(const OndeNumero &o, const QString &numero)
{
    const schema::Coluna *c = schema::TabelaDoCatalogo(QLatin1String(o.tabela))->coluna(QLatin1String(o.coluna));
    return numero.trimmed().rightJustified(c->tamanho, QLatin1Char('0'));
}

// A piece of a select and its parameters (the '?' marks in order).
struct Trecho {
    QString sql;
    QVariantList params;
};

// The columns that give the highest number in use of each table: the first entry of its
// descending index whose number is all digits.  The index is walked from its top down to
// above the empty text ("> ''": the same rows as "is not null", a number is never empty),
// which bounds the walk: with "is not null" a table holding no numbered row (receivables but
// no duplicatas, say) had its every unnumbered entry read each time.
Trecho maioresPorTabela()
{
    Trecho t;
    QStringList colunas;
    for (const OndeNumero &o : Onde) {
        const QString expr = schema::ExpressaoNumero(QLatin1String(o.tabela));
        colunas << QStringLiteral("(select first 1 trim(%1) from %2 where %3 > '' %4 "
                                  "and trim(%1) similar to '[0-9]+' order by %3 desc)")
                       .arg(QLatin1String(o.coluna), QLatin1String(o.tabela), expr, QLatin1String(o.filtro));
        if (o.comNFe)
            t.params << nfe();
    }
    t.sql = colunas.join(QStringLiteral(", "));
    return t;
}

qint64 maiorDe(const QVariantList &colunas)
{
    qint64 maior = 0;
    for (const QVariant &v : colunas) {
        bool ok = false;
        const qint64 n = v.toString().toLongLong(&ok);
        if (ok && n > maior)
            maior = n;
    }
    return maior;
}

// The condition that holds when a number is in use; deOutros: only rows that another set
// of writes wrote count (the engine's record version names the transaction that wrote it).
Trecho condicaoUsado(const QString &numero, bool deOutros)
{
    Trecho t;
    QStringList existe;
    for (const OndeNumero &o : Onde) {
        const QString expr = schema::ExpressaoNumero(QLatin1String(o.tabela));
        existe << QStringLiteral("exists (select 1 from %1 where %2 = cast(? as varchar(10)) %3%4)")
                      .arg(QLatin1String(o.tabela), expr, QLatin1String(o.filtro),
                           deOutros ? QStringLiteral(" and rdb$record_version <> current_transaction") : QString());
        t.params << comoNoIndice(o, numero.trimmed());
        if (o.comNFe)
            t.params << nfe();
    }
    t.sql = existe.join(QStringLiteral(" or "));
    return t;
}

// The highest number in use, read in one statement.
qint64 maiorUsado(const LeLinha &le)
{
    const Trecho m = maioresPorTabela();
    return maiorDe(le(QStringLiteral("select ") + m.sql + QStringLiteral(" from rdb$database"), m.params));
}

// Whether a number is in use, in one statement.
bool usado(const QString &numero, const LeLinha &le)
{
    if (numero.trimmed().isEmpty())
        return false;
    const Trecho u = condicaoUsado(numero, false);
    return !le(QStringLiteral("select 1 from rdb$database where ") + u.sql, u.params).isEmpty();
}

bool noAIDF(const QString &numero, const LeLinha &le)
{
    return !le(QStringLiteral("select first 1 1 from AIDF where Flag <> 3 and CodDF = cast(? as varchar(10))"),
               {numero.trimmed()})
                .isEmpty();
}

int g_esperaNumeracao = 60;

} // namespace

const char *const MsgNumeracaoOcupada =
    "A numeração dos documentos fiscais está ocupada por outra estação há mais tempo que o esperado.\r\r"
    "Nada foi gravado.  Tente novamente!";

QString ProximoNumero(db::Conexao *conexao)
{
    return ZeroEsquerda(QString::number(maiorUsado(naConexao(conexao)) + 1), DigitosNumero());
}

QString ProximoNumero(GravacaoConjunta &g)
{
    return ZeroEsquerda(QString::number(maiorUsado(naGravacao(g)) + 1), DigitosNumero());
}

bool NumeroUsado(const QString &numero, db::Conexao *conexao)
{
    return usado(numero, naConexao(conexao));
}

bool NumeroUsado(const QString &numero, GravacaoConjunta &g)
{
    return usado(numero, naGravacao(g));
}

std::optional<QString> ProximoSeUsadoPorOutros(const QString &numero, GravacaoConjunta &g)
{
    if (numero.trimmed().isEmpty())
        return std::nullopt;
    const Trecho u = condicaoUsado(numero, true);
    const Trecho m = maioresPorTabela();
    const QVariantList linha = naGravacao(g)(
        QStringLiteral("select iif(") + u.sql + QStringLiteral(", 1, 0), ") + m.sql + QStringLiteral(" from rdb$database"),
        u.params + m.params);
    if (linha.value(0).toInt() == 0)
        return std::nullopt;
    return ZeroEsquerda(QString::number(maiorDe(linha.mid(1)) + 1), DigitosNumero());
}

bool NumeroNoAIDF(const QString &numero, db::Conexao *conexao)
{
    return noAIDF(numero, naConexao(conexao));
}

bool NumeroNoAIDF(const QString &numero, GravacaoConjunta &g)
{
    return noAIDF(numero, naGravacao(g));
}

int EsperaNumeracao()
{
    return g_esperaNumeracao;
}

void SetEsperaNumeracao(int segundos)
{
    g_esperaNumeracao = std::max(1, segundos);
}

namespace {

// The stations that ask for the numbering at once take it in the order they asked.  Each
// draws its place and writes and erases a row of that place in the set's transaction (held
// until the set ends, nothing left of it after), then waits for the row of the place before
// it.  Without it every waiter is woken at each commit and all but one wait again, a
// luckless station for ever longer.  The lock taken after is what keeps two stations off
// one number; the queue only orders who asks for it, so a wait that runs out, or a place
// whose row is not written yet, just asks for the lock at once.
void esperaVezNaNumeracao(GravacaoConjunta &g)
{
    // Once per set: a set that asks again already has its place (and would wait for itself).
    const std::vector<QVariantList> vez = g.linhas(QStringLiteral(
        "execute block returns (VEZ bigint) as declare x integer; begin "
        "if (rdb$get_context('USER_TRANSACTION', 'VX_FILA_NUMERACAO') is null) then begin "
        "VEZ = gen_id(Gen_FilaNumeracao, 1); "
        "insert into DFNumeracaoFila (ID) values (:VEZ); "
        "delete from DFNumeracaoFila where ID = :VEZ; "
        "x = rdb$set_context('USER_TRANSACTION', 'VX_FILA_NUMERACAO', :VEZ); "
        "suspend; end end"));
    if (vez.empty())
        return;
    g.conexao()->esperaGravacoes(QStringLiteral("select ID from DFNumeracaoFila where ID = ?"),
                                 {vez.front().value(0).toLongLong() - 1});
}

} // namespace

namespace {

EncerraDonoNumeracao g_encerraDono;

} // namespace

void DefineEncerramentoNaNumeracao(EncerraDonoNumeracao f) { g_encerraDono = std::move(f); }

bool EncerraDonoDaNumeracao(db::Conexao *conexao, const DonoVez &dono)
{
    return g_encerraDono && g_encerraDono(conexao ? conexao : FModule->conexao(), dono);
}

QString MsgNumeracaoOcupadaPor(const std::optional<DonoVez> &dono)
{
    if (!dono || !dono->outraEstacao())
        return QString::fromUtf8(MsgNumeracaoOcupada);
    return QStringLiteral("A numeração dos documentos fiscais está ocupada pela ") + DescreveDono(*dono) +
           QStringLiteral(", há mais tempo que o esperado.\r\r") + ComoSeLibera() +
           QStringLiteral("\r\rNada foi gravado.  Tente novamente!");
}

ResultadoRegraCom<std::optional<DonoVez>> BloqueiaNumeracao(GravacaoConjunta &g)
{
    QElapsedTimer relogio;
    relogio.start();
    esperaVezNaNumeracao(g);
    // The lock and the record of its holder in one statement.
    const QString toma = SqlTomaERegistra(VezNumeracao, QStringLiteral("select ID from DFNumeracao"));
    // Each try waits for the holder up to the engine's lock wait.  When the holder commits
    // meanwhile the engine refuses the lock as an update conflict: the row is locked again
    // as it now stands, which a set that reads what is committed can do.
    int encerrados = 0;
    for (;;) {
        try {
            if (!g.linhas(toma, EstacaoEUsuario()).empty()) {
                // Renewed while the set holds it.
                g.guardaAteOFim(std::make_shared<PosseVez>(g.conexao(), VezNumeracao));
                return ResultadoRegraCom<std::optional<DonoVez>>();
            }
            // A database whose numbering row went missing gets it back (committed at once,
            // so that every station locks the same row).
            db::DataSet *ds = g.consulta({});
            db::Conexao *c = ds->transacao()->conexao();
            g.solta(ds);
            c->executa(QStringLiteral("insert into DFNumeracao (ID) select 1 from rdb$database "
                                      "where not exists (select 1 from DFNumeracao)"));
        } catch (const RegistroAlterado &) {
            // A holder whose lease ran out (its program frozen or hung) is ended, and the
            // lock tried again; a few times at most, should the end not free it.
            if (encerrados < 3 && EncerraDonoVencido(g.conexao(), VezNumeracao)) {
                ++encerrados;
                continue;
            }
            if (relogio.elapsed() < qint64(g_esperaNumeracao) * 1000)
                continue;
            // Held past the wait: by whom (the caller ends its set before anyone is asked
            // whether to end that station).
            std::optional<DonoVez> dono = LeDonoVez(g.conexao(), VezNumeracao);
            const QString msg = MsgNumeracaoOcupadaPor(dono);
            if (dono && !dono->outraEstacao())
                dono.reset();
            return ResultadoRegraCom<std::optional<DonoVez>>(ResultadoRegra::recusa(msg), dono);
        }
    }
}

// --- AIDF -----------------------------------------------------------------------------------

ResultadoRegra GeraAIDF(const FaixaAIDF &f, db::Conexao *conexao, const std::function<void(qint64 escritos)> &avanca)
{
    const std::pair<QString, QString> obrigatorios[] = {
        {f.aidfNum, QStringLiteral("número do AIDF")},
        {f.aidfAno, QStringLiteral("ano do AIDF")},
        {f.inicial, QStringLiteral("número inicial do documento fiscal")},
        {f.final_, QStringLiteral("número final do documento fiscal")},
        {f.serie, QStringLiteral("série do selo fiscal")},
        {f.serieNum, QStringLiteral("número do selo fiscal")},
        {f.formulario, QStringLiteral("número do formulário")},
    };
    for (const auto &[valor, nome] : obrigatorios)
        if (valor.trimmed().isEmpty())
            return ResultadoRegra::recusa(QStringLiteral("Tem que ser informado ") + nome, TipoMsg::Erro, nome);
    if (f.aidfAno.trimmed().size() != 4)
        return ResultadoRegra::recusa(QStringLiteral("Ano do AIDF tem que ter quatro digitos."), TipoMsg::Erro,
                                      QStringLiteral("ano do AIDF"));
    const qint64 inicial = f.inicial.trimmed().toLongLong();
    const qint64 final_ = f.final_.trimmed().toLongLong();
    if (inicial >= final_)
        return ResultadoRegra::recusa(QStringLiteral("Número Inicial do Documento Fiscal tem que ser menor que o número Final"),
                                      TipoMsg::Erro, QStringLiteral("número inicial do documento fiscal"));
    const int dig = DigitosNumero();
    qint64 selo = f.serieNum.trimmed().toLongLong();
    qint64 form = f.formulario.trimmed().toLongLong();
    std::unique_ptr<GravacaoConjunta> g = novaGravacao(conexao);
    try {
        db::DataSet *ds = g->conjunto(FModuleSif->IBDSAIDF);
        ds->setSql(QStringList{QStringLiteral("select * from AIDF"), QStringLiteral("where Flag <> 3"),
                               QStringLiteral("and CodDF = cast(:CODDF as varchar(10))")});
        for (qint64 doc = inicial; doc <= final_; ++doc, ++selo, ++form) {
            const QString numero = ZeroEsquerda(QString::number(doc), dig);
            ds->close();
            ds->setParametro(QStringLiteral("CODDF"), numero);
            ds->open();
            if (ds->isEmpty())
                ds->append();
            else
                ds->edit();
            auto c = [ds](const char *n) -> db::Campo & { return ds->campo(QLatin1String(n)); };
            c("AIDFNUM").setAsLargeInt(f.aidfNum.trimmed().toLongLong());
            c("AIDFANO").setAsInteger(f.aidfAno.trimmed().toInt());
            c("AIDFSERIE").setAsString(f.aidfSerie.trimmed().toUpper());
            c("AIDFSUBSE").setAsString(f.aidfSubse.trimmed().toUpper());
            c("CODDF").setAsString(numero);
            c("SERIE").setAsString(f.serie.trimmed().toUpper());
            c("SUBSERIE").setAsString(f.subSerie.trimmed().toUpper());
            c("SERIENUM").setAsString(QString::number(selo));
            c("FORMULARIO").setAsString(ZeroEsquerda(QString::number(form), dig));
            g->grava(ds);
            if (avanca)
                avanca(doc - inicial + 1);
        }
        g->confirma();
        return ResultadoRegra();
    } catch (const RegistroAlterado &) {
        g->desfaz();
        return ResultadoRegra::conflito();
    }
}

// --- Instalments ----------------------------------------------------------------------------

const char *const MsgParcelasInvalidas = "Quantidade de parcelas tem que ser maior que zero.  Geração de parcelas negada!";

std::optional<Fixo> JuroDiaNaColuna(const Exato &valor, Fixo jrMes, int casas)
{
    try {
        const Fixo j = valores::JuroDiario(valor, jrMes, casas);
        if (FaixaColuna::DaColuna(QStringLiteral("REC.VRJURO")).contem(j))
            return j;
    } catch (const ErroEstouro &) {
    }
    return std::nullopt;
}

QString MsgJuroDiaForaDaFaixa(const QString &campo)
{
    return QStringLiteral("Juro ao dia calculado com \"%1\" sobre o valor excede o limite permitido.").arg(campo);
}

std::optional<std::vector<Parcela>> CalculaParcelas(const QString &numero, Fixo total, int n, const QDate &emissao,
                                                    int prazo1, int prazoRest, Fixo jrMes)
{
    if (n < 1)
        return std::nullopt;
    const Exato v = total / n;
    const Fixo parte = v.arredonda(2);
    const Fixo juro = valores::JuroDiario(v, jrMes);
    std::vector<Parcela> r;
    QDate data = emissao;
    Fixo soma;
    for (int i = 1; i <= n; ++i) {
        data = data.addDays(i == 1 ? prazo1 : prazoRest);
        r.push_back({numero.trimmed() + QLatin1Char('/') + QString::number(i), data, parte, parte, juro});
        soma += parte;
    }
    // Only the first one's VALOR carries the rest; its VRLIQ keeps the rounded share.
    r.front().valor += total.arredonda(2) - soma;
    return r;
}

namespace {

// The document's live duplicatas locked in g; the reason they are blocked ("" when none).
QString bloqueiaParcelas(GravacaoConjunta &g, const QString &numero, const QString &acao)
{
    g.bloqueia({QStringLiteral("select Codigo from Rec where Flag <> 3"),
                QStringLiteral("and CodVinc = cast(:N as varchar(10))"), QStringLiteral("with lock")},
               {{QStringLiteral("N"), numero.trimmed()}});
    db::DataSet *q = g.consulta(
        {QStringLiteral("select r.Codigo, r.Tipo, r.Baixa, r.VrConta,"),
         QStringLiteral("(select count(*) from RecPC p where p.Flag <> 3 and p.CodDoc = r.Codigo) as QtPC"),
         QStringLiteral("from Rec r where r.Flag <> 3 and r.CodVinc = cast(:N as varchar(10))"),
         QStringLiteral("order by r.DtVenc, r.Codigo")});
    q->setParametro(QStringLiteral("N"), numero.trimmed());
    q->open();
    for (q->first(); !q->eof(); q->next()) {
        QString motivo = financeiro::MotivoRecBloqueado(q->campo(QStringLiteral("BAIXA")).asString(),
                                                        q->campo(QStringLiteral("VRCONTA")).asFixo());
        if (motivo.isEmpty() && q->campo(QStringLiteral("QTPC")).asInteger() > 0)
            motivo = QStringLiteral("Documento já recebeu valor por conta.");
        if (!motivo.isEmpty())
            return QStringLiteral("Nº do Documento : ") + q->campo(QStringLiteral("CODIGO")).asString()
                   + QStringLiteral("\rTipo : ") + q->campo(QStringLiteral("TIPO")).asString() + QStringLiteral("\r\r")
                   + motivo + QStringLiteral("\r") + acao;
    }
    return QString();
}

// Marks deleted every live duplicata of the document and its partial payments.
void excluiParcelas(GravacaoConjunta &g, const QString &numero)
{
    db::DataSet *rec = g.conjunto(FModuleDoc->IBDSRec);
    rec->setSql(QStringList{QStringLiteral("select * from Rec"), QStringLiteral("where Flag <> 3"),
                            QStringLiteral("and CodVinc = cast(:N as varchar(10))")});
    rec->setParametro(QStringLiteral("N"), numero.trimmed());
    db::DataSet *pc = g.conjunto(FModuleDoc->IBDSRecPC);
    pc->setSql(QStringList{QStringLiteral("select * from RecPC"), QStringLiteral("where Flag <> 3"),
                           QStringLiteral("and CodDoc = cast(:C as varchar(20))")});
    for (;;) {
        rec->close();
        rec->open();
        if (rec->isEmpty())
            break;
        rec->first();
        for (;;) {
            pc->close();
            pc->setParametro(QStringLiteral("C"), rec->campo(QStringLiteral("CODIGO")).asString());
            pc->open();
            if (pc->isEmpty())
                break;
            pc->first();
            g.marcaExcluido(pc);
        }
        g.marcaExcluido(rec);
    }
}

ResultadoRegra recusa(GravacaoConjunta &g, const QString &msg)
{
    g.desfaz();
    return ResultadoRegra::recusa(msg);
}

ResultadoRegra conflito(GravacaoConjunta &g)
{
    g.desfaz();
    return ResultadoRegra::conflito();
}

} // namespace

void EscreveParcelas(GravacaoConjunta &g, const DadosParcelas &d, const std::vector<Parcela> &ps, const QDate &dtCad)
{
    db::DataSet *rec = g.conjunto(FModuleDoc->IBDSRec);
    rec->setSql(QStringList{QStringLiteral("select * from Rec"), QStringLiteral("where Flag <> 3"),
                            QStringLiteral("and CodVinc = cast(:N as varchar(10))")});
    rec->setParametro(QStringLiteral("N"), d.numero.trimmed());
    rec->close();
    rec->open();
    for (const Parcela &p : ps) {
        rec->append();
        auto c = [rec](const char *n) -> db::Campo & { return rec->campo(QLatin1String(n)); };
        c("CODIGO").setAsString(p.codigo);
        c("CODVINC").setAsString(d.numero.trimmed());
        c("TIPO").setAsString(QStringLiteral("Duplicata"));
        c("DTDOC").setValor(d.emissao);
        c("PJ").setAsString(d.pj ? QStringLiteral("Sim") : QStringLiteral("Não"));
        c("CODCLIENTE").setValor(d.codCliente);
        c("CLIENTE").setAsString(d.cliente);
        c("VALOR").setAsFixo(p.valor);
        c("JRMES").setAsFixo(d.jrMes.arredonda(2));
        c("VRJURO").setAsFixo(p.vrJuro);
        c("MULTA").setAsFixo(Fixo());
        c("VRMULTA").setAsFixo(Fixo());
        c("DESCONT").setAsFixo(Fixo());
        c("VRDESC").setAsFixo(Fixo());
        c("VRCONTA").setAsFixo(Fixo());
        c("VRLIQ").setAsFixo(p.vrLiq);
        c("BAIXA").setAsString(QStringLiteral("Não"));
        c("DTVENC").setValor(p.vencimento);
        if (dtCad.isValid())
            c("DTCAD").setValor(dtCad);
        g.grava(rec);
    }
}

QString MotivoParcelasBloqueadas(const QString &numero, const QString &acao, db::Conexao *conexao)
{
    std::unique_ptr<GravacaoConjunta> g = novaGravacao(conexao);
    try {
        const QString m = bloqueiaParcelas(*g, numero, acao);
        g->desfaz();
        return m;
    } catch (const RegistroAlterado &) {
        g->desfaz();
        return MsgRegistroAlteradoPorOutro();
    }
}

ResultadoRegra GeraParcelas(const DadosParcelas &d, db::Conexao *conexao)
{
    if (d.qtParc >= 1 && !JuroDiaNaColuna(d.total / d.qtParc, d.jrMes))
        return ResultadoRegra::recusa(MsgJuroDiaForaDaFaixa(QStringLiteral("Juro Mês (%)")), TipoMsg::Erro,
                                      QStringLiteral("REdJrMes"));
    const auto ps = CalculaParcelas(d.numero, d.total, d.qtParc, d.emissao, d.prazo1, d.prazoRest, d.jrMes);
    if (!ps)
        return ResultadoRegra::recusa(QString::fromUtf8(MsgParcelasInvalidas));
    std::unique_ptr<GravacaoConjunta> g = novaGravacao(conexao);
    try {
        const QString motivo = bloqueiaParcelas(*g, d.numero, QStringLiteral("Geração de parcelas negada!"));
        if (!motivo.isEmpty())
            return recusa(*g, motivo);
        excluiParcelas(*g, d.numero);
        EscreveParcelas(*g, d, *ps, QDate());
        g->confirma();
        return ResultadoRegra();
    } catch (const RegistroAlterado &) {
        return conflito(*g);
    }
}

ResultadoRegra ExcluiDF(const QString &numero, db::Conexao *conexao)
{
    std::unique_ptr<GravacaoConjunta> g = novaGravacao(conexao);
    try {
        const int cab = g->bloqueia({QStringLiteral("select Codigo from PADF where Flag <> 3"),
                                     QStringLiteral("and Codigo = cast(:N as varchar(10))"), QStringLiteral("with lock")},
                                    {{QStringLiteral("N"), numero.trimmed()}});
        const QString motivo = bloqueiaParcelas(*g, numero, QStringLiteral("Exclusão do documento fiscal negada!"));
        if (!motivo.isEmpty())
            return recusa(*g, motivo);
        excluiParcelas(*g, numero);
        db::DataSet *itens = g->conjunto(FModuleSif->IBDSPADFItem);
        itens->setSql(QStringList{QStringLiteral("select * from PADFItem"), QStringLiteral("where Flag <> 3"),
                                  QStringLiteral("and CodDF = cast(:N as varchar(10))")});
        itens->setParametro(QStringLiteral("N"), numero.trimmed());
        for (;;) {
            itens->close();
            itens->open();
            if (itens->isEmpty())
                break;
            itens->first();
            g->marcaExcluido(itens);
        }
        if (cab > 0) {
            db::DataSet *padf = g->conjunto(FModuleSif->IBDSPADF);
            padf->setSql(QStringList{QStringLiteral("select * from PADF"), QStringLiteral("where Flag <> 3"),
                                     QStringLiteral("and Codigo = cast(:N as varchar(10))")});
            padf->setParametro(QStringLiteral("N"), numero.trimmed());
            padf->open();
            if (!padf->isEmpty()) {
                padf->first();
                g->marcaExcluido(padf);
            }
        }
        g->confirma();
        return ResultadoRegra();
    } catch (const RegistroAlterado &) {
        return conflito(*g);
    }
}

void EscreveTransporte(db::DataSet *h, const Transporte &t, Fixo pesoBrutoSeZero, Fixo pesoLiqSeZero)
{
    auto c = [h](const char *n) -> db::Campo & { return h->campo(QLatin1String(n)); };
    const bool placaComDigito = std::any_of(t.trPlaca.cbegin(), t.trPlaca.cend(), [](QChar ch) { return ch.isDigit(); });
    c("FRETE").setAsInteger(t.frete);
    c("TRTIPO").setAsInteger(t.trTipo);
    c("TRIDENT").setAsString(t.trIdent);
    c("TRPLACA").setAsString(placaComDigito ? t.trPlaca.trimmed() : QString());
    c("TRUFVEIC").setAsString(t.trUfVeic);
    c("TRANSP").setAsString(t.transp);
    c("TRENDER").setAsString(t.trEnder);
    c("TRCIDADE").setAsString(t.trCidade);
    c("TRUF").setAsString(t.trUf);
    c("QTVOL").setAsInteger(t.qtVol);
    c("ESPECIE").setAsString(t.especie);
    c("MARCA").setAsString(t.marca);
    c("NUMERO").setAsString(t.numeroVol);
    c("PESOBRUTO").setAsFixo((t.pesoBruto.ehZero() ? pesoBrutoSeZero : t.pesoBruto).arredonda(3));
    c("PESOLIQ").setAsFixo((t.pesoLiq.ehZero() ? pesoLiqSeZero : t.pesoLiq).arredonda(3));
}

QString DoisPrimeiros(const QString &entrada)
{
    return entrada.trimmed().left(2);
}

} // namespace vx::df
