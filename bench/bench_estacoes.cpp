// A whole day's mix by N stations on one server: each station a process of its own (the
// data modules connected to the server, no window), running in a loop, for a fixed time
// or a fixed number of rounds, what the shop's stations do all day:
//
//   pedido     a 20-item order, item by item as order entry adds them (each add read back)
//   conf       its total confirmation, with the payment guard the form runs after it
//   df         its fiscal document: the next number proposed, then the save
//   baixa      a receivable settled in full (loaded as the settlement form loads it)
//   conta      another paid on account in cash for its whole net value, settling it
//   busca      the order list searched by a client's first name (the list form's search)
//   antigo     the total confirmation of an old order left open
//
// The stations call the rules the forms call, with what the forms hand them.  Each action
// ends done, refused with the conflict message (a row another station changed), refused by
// a lock wait that ran out, refused because the fiscal number proposed was taken meanwhile
// (the user then saves again under the next one), or refused otherwise; the refusals are
// counted by cause.
//
// The database is the scale generator's K=1 (a year of a busy factory), prepared once for
// the mix (the settings of a fiscal document save, the printed forms' authorisations of the
// next numbers, the order numbers' generator past the generated orders) and handed to the
// test programs' private server on a loopback port as a fresh copy for every run.  Each
// run is made with every station its own program user, then with one user shared by all
// (as an office's common login): the row stamps of two stations are then alike.
//
// After each run, the checks: the fiscal numbers given are consecutive, each once, and
// each the number of one document the stations saved; the stock of every product went
// down by what the run confirmed of it; no receivable was settled by two stations, each
// settled one holds the amount its station settled, and each payment on account is one
// row.  A run that fails a check makes the program end with 1.
//
// Times are wall times; the processor time of the stations and of the server is given
// beside them.
//
//     bench_estacoes [--estacoes 1,5,10,20] [--usuarios proprio,compartilhado]
//                    [--segundos S | --voltas M] [-n RODADAS] [--pausa MS] [--nfe [--nfe-atraso MS]]
//                    [--monitora] [--tempos ARQUIVO] BANCO_K1.fdb
//
// --tempos appends to ARQUIVO every action's start (the machine's monotonic clock, ms), time
// and outcome, by station, under a line naming the run: the timeline of the tails.
//
// BANCO_K1.fdb is made with `bench_gera_escala 1 BANCO_K1.fdb` when it does not exist.

#include "confirmation/conf_total_regras.h"
#include "confirmation/confirmacao_regras.h"
#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/db/erro_banco.h"
#include "core/mensagens.h"
#include "core/modulos/modulo_dados.h"
#include "core/modulos/modulos.h"
#include "core/modulos/tfmodule.h"
#include "core/modulos/tfmoduledoc.h"
#include "core/relogio.h"
#include "core/resultado_regra.h"
#include "core/usecundaria_dados.h"
#include "finance/rec_regras.h"
#include "fiscal_issued/df_conf.h"
#include "fiscal_issued/df_regras.h"
#include "sales/entrada_pedido_regras.h"
#include "sales/pedido_loc.h"
#include "fiscal_issued/impressao_df.h"
#include "fiscal_issued/nfe_troca.h"
#include "fiscal_issued/transmissor_em_thread.h"
#include "fiscal_issued/dados_form_df.h"
#include "support/servidor_teste.h"

#include "estacoes_comum.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <tuple>
#include <random>

#include <fcntl.h>
#include <unistd.h>
#include <set>
#include <thread>

using namespace vx;

namespace {

const QString Senha = QStringLiteral("masterkey");
// What the scale generator makes at K=1 (bench/gera_escala.cpp).
constexpr int Clientes = 10000;
constexpr int Produtos = 2000;
constexpr int PrimeiroAntigo = 50001;   // the orders from here to 100000 are left open
constexpr int UltimoAntigo = 100000;
constexpr int DocumentosGerados = 60000;
const QDate Dia(2024, 5, 17);           // the working day, after the generated year

const char *const Acoes[] = {"pedido", "conf", "df", "nfe", "canc", "baixa", "conta", "busca", "antigo"};

using bancada::CpuMs;
using bancada::CpuMsDe;
using bancada::Mediana;
using bancada::Percentil;

// The messages a station's rules show: recorded, every question answered "no" (the user
// who does not want the listing, nor to change a settled document), but "keep waiting?"
// (for the NF-e transmitter's answer or turn) answered "yes".
class Respostas : public CanalMensagens
{
public:
    BotaoMsg mostra(TipoMsg, const QString &texto, const QList<BotaoMsg> &botoes) override
    {
        if (texto.contains(QLatin1String("Permanece aguardando")) && botoes.contains(BotaoMsg::Sim))
            return BotaoMsg::Sim;
        ultima = texto;
        if (botoes.contains(BotaoMsg::Nao))
            return BotaoMsg::Nao;
        return botoes.isEmpty() ? BotaoMsg::Ok : botoes.first();
    }
    QString ultima;
};

// ---------------------------------------------------------------------------------------
// A station

// The cause of a refusal, by its message: the conflict message, the lock wait that ran
// out, the fiscal number proposed taken meanwhile by another station (the form then shows
// the next one, and the user saves again), or another.
const char *causa(const QString &mensagem)
{
    if (mensagem.startsWith(MsgRegistroAlteradoPorOutro()))
        return "conflito";
    if (mensagem.startsWith(db::MsgRegistroEmUsoNoBanco()) || mensagem.startsWith(MsgRegistroEmUso()))
        return "espera";
    if (mensagem.startsWith(QString::fromUtf8(df::MsgNumeroUtilizado)))
        return "numero";
    return "outra";
}

const char *causa(const ResultadoRegra &r)
{
    if (r.feito())
        return "ok";
    // A row held past the wait says so in a conflict's outcome too.
    const char *c = causa(r.mensagem);
    if (r.tipo == ResultadoRegra::Conflito && std::strcmp(c, "espera"))
        return "conflito";
    return c;
}

// What a station does besides the mix: the NF-e of each document it saves (the transmitter's
// folders, empty when off) and the user's pause after each action (0: none, tight loop).
struct Opcoes {
    QString nfeIn, nfeOut;
    int pausaMs = 0;
};

// --detalha: what the server did for each action of a station, read from the monitoring
// tables through an attachment of its own before and after the action (outside its time):
// the station's attachment's page fetches, reads, marks and writes (a commit's synchronous
// writes among them), the rows it read through an index and in table order, and the
// transactions started meanwhile in the whole server (the action's own at one station:
// the probe's own transaction is taken off).
class Sonda
{
public:
    enum { Transacoes, Buscas, Lidas, Marcadas, Escritas, PorIndice, EmOrdem, CpuServidorUs, Campos };
    using Valores = std::array<qint64, Campos>;

    Sonda(const QString &endereco, const QString &senha)
    {
        m_c.conecta(endereco, QStringLiteral("SYSDBA"), senha);
        m_anexo = FModule->conexao()->valor(QStringLiteral("select current_connection from rdb$database")).toLongLong();
        m_servidor = qEnvironmentVariableIntValue("VX_BANCADA_DETALHA");
    }
    ~Sonda() { m_c.desconecta(); }

    // The counters before an action (antes) or after it: the server's processor time is
    // read so that the probe's own statement is left out.
    Valores le(bool antes)
    {
        const double cpu = antes ? 0 : CpuMsDe(m_servidor);
        const auto l = m_c.linhas(
            QStringLiteral("select d.MON$NEXT_TRANSACTION, io.MON$PAGE_FETCHES, io.MON$PAGE_READS, io.MON$PAGE_MARKS, "
                           "io.MON$PAGE_WRITES, r.MON$RECORD_IDX_READS, r.MON$RECORD_SEQ_READS "
                           "from MON$DATABASE d cross join MON$ATTACHMENTS a "
                           "join MON$IO_STATS io on io.MON$STAT_ID = a.MON$STAT_ID "
                           "join MON$RECORD_STATS r on r.MON$STAT_ID = a.MON$STAT_ID where a.MON$ATTACHMENT_ID = ?"),
            {m_anexo});
        Valores v{};
        for (int i = 0; i < CpuServidorUs && !l.empty(); ++i)
            v[size_t(i)] = l[0].value(i).toLongLong();
        v[CpuServidorUs] = qint64((antes ? CpuMsDe(m_servidor) : cpu) * 1000);
        return v;
    }

    // "detalhe NOME transactions fetches reads marks writes by-index in-order"
    static void imprime(const char *nome, const Valores &antes, const Valores &depois)
    {
        std::printf("detalhe %s", nome);
        for (int i = 0; i < Campos; ++i)
            std::printf(" %lld", static_cast<long long>(depois[size_t(i)] - antes[size_t(i)] - (i == Transacoes ? 1 : 0)));
        std::printf("\n");
    }

private:
    db::Conexao m_c;
    qint64 m_anexo = 0;
    qint64 m_servidor = 0;   // the server's process (its processor time: exact at one station)
};

class Estacao
{
public:
    Estacao(int indice, int estacoes, unsigned semente, Respostas &respostas, const Opcoes &opcoes, Sonda *sonda = nullptr)
        : m_indice(indice), m_estacoes(estacoes), m_sorte(semente), m_respostas(respostas), m_opcoes(opcoes), m_sonda(sonda)
    {
        if (!opcoes.nfeIn.isEmpty()) {
            m_troca = std::make_unique<nfe::TQUELTANFe>(nfe::CNPJEmpresa());
            nfe::TQUELTANFe &t = *m_troca;
            t.pastaEntrada = opcoes.nfeIn;
            t.pastaSaida = opcoes.nfeOut;
            t.pastaLocal = m_local.path();
            t.usuario = UsuarioAtual;
            t.estacao = QStringLiteral("ESTACAO-%1").arg(indice + 1);
            // Looks every 5 ms (the program's 7 s between looks is for a transmitter that
            // takes seconds); a found answer settles 2 ms.
            t.intervaloMs = 5;
            t.assentaMs = 2;
            t.espera = [](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); };
            t.antesDeOlhar = [] {};
        }
    }

    void prepara()
    {
        db::Conexao &c = *FModule->conexao();
        // The open receivables (unsettled, nothing paid on account): what the stations settle.
        for (const QVariantList &l : c.linhas(QStringLiteral("select Codigo, DtDoc from Rec where Flag <> 3 and Baixa = 'Não' "
                                                             "and coalesce(VrConta, 0) = 0 and Tipo = 'BOLETO'")))
            m_abertos.push_back({l.value(0).toString(), l.value(1).toDate()});
        for (const QVariantList &l : c.linhas(QStringLiteral("select Codigo, Nome from Cliente where Codigo <= ?"), {Clientes}))
            m_clientes[l.value(0).toInt()] = l.value(1).toString();
        m_antigo = PrimeiroAntigo + m_indice;
        m_lista = std::make_unique<TFPAPedLoc>();
        m_lista->resize(760, 420);
        (void)df::Decimais();
    }

    // The list form goes before the data modules do.
    void fecha() { m_lista.reset(); }

    void volta()
    {
        const QString ped = pedido();
        if (!ped.isEmpty() && confirma(ped, "conf")) {
            const QString numero = documento(ped);
            if (m_troca && !numero.isEmpty())
                notaEletronica(numero);
        }
        baixa();
        conta();
        busca();
        if (m_antigo <= UltimoAntigo) {
            confirma(QString::number(m_antigo), "antigo");
            m_antigo += m_estacoes;
        }
    }

private:
    // Times one action and prints its line: "acao NOME MS CAUSA [DETALHE]".
    template <class F>
    const char *mede(const char *nome, F &&f)
    {
        QElapsedTimer t;
        t.start();
        QString detalhe;
        const char *r = "outra";
        m_respostas.ultima.clear();
        Sonda::Valores antes{};
        if (m_sonda) {
            antes = m_sonda->le(true);
            t.start();
        }
        const qint64 inicio = t.msecsSinceReference();
        try {
            r = f(detalhe);
        } catch (const db::ErroBanco &e) {
            r = causa(e.mensagem());
            if (!std::strcmp(r, "outra"))
                r = e.registroEmUso() ? "espera" : "outra";
            detalhe = e.mensagem();
        }
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (m_sonda)
            Sonda::imprime(nome, antes, m_sonda->le(false));
        // When it started, on the machine's monotonic clock (--tempos: the runs' timelines).
        std::printf("tempo %s %lld %.2f %s\n", nome, static_cast<long long>(inicio), ms, r);
        std::printf("acao %s %.2f %s %s\n", nome, ms, r, qPrintable(detalhe.left(200).replace(QLatin1Char('\n'), QLatin1Char(' '))
                                                                      .replace(QLatin1Char('\r'), QLatin1Char(' '))));
        ++m_acoes;
        // The user reads the outcome and starts the next action: a pause of about the mean
        // given, never the same twice, so the stations do not keep in step.
        if (m_opcoes.pausaMs > 0)
            QThread::msleep(static_cast<unsigned long>(pausa()));
        return r;
    }

    int entre(int a, int b) { return std::uniform_int_distribution<int>(a, b)(m_sorte); }

public:
    // The actions timed so far.
    int acoes() const { return m_acoes; }

    // A user's pause: between half and one and a half of the mean.
    int pausa() { return entre(m_opcoes.pausaMs / 2, m_opcoes.pausaMs * 3 / 2); }

private:

    // Twenty distinct products, added one by one; the order's number drawn with the first.
    QString pedido()
    {
        QString codPed;
        const char *r = mede("pedido", [&](QString &detalhe) -> const char * {
            const int cli = entre(1, Clientes);
            vendas::CabecalhoPedido cab;
            cab.dtPedido = HojeLocal();
            cab.codVend = cli % 20 + 1;
            cab.vend = QStringLiteral("VENDEDOR");
            cab.codCliente = cli;
            cab.cliente = m_clientes.value(cli);
            cab.pj = true;
            std::set<int> escolhidos;
            while (escolhidos.size() < 20)
                escolhidos.insert(entre(0, Produtos - 1));
            for (const int p : escolhidos) {
                vendas::ItemPedido it;
                it.codProd = QStringLiteral("P%1").arg(p / 5 + 1, 5, 10, QLatin1Char('0'));
                it.prod = QStringLiteral("CALCADO MODELO %1").arg(p / 5 + 1);
                it.codCor = QStringLiteral("%1").arg(p % 5 + 1, 3, 10, QLatin1Char('0'));
                it.codTipo = QStringLiteral("%1").arg(p % 3 + 1, 3, 10, QLatin1Char('0'));
                it.unid = QStringLiteral("PR");
                it.vrBruto = Fixo::deTexto(QStringLiteral("45,00"));
                it.vrLiq = it.vrBruto;
                it.comiss = Fixo(3);
                it.quant = Fixo(entre(1, 12));
                vendas::ContextoAcrescimo ctx;
                ctx.hoje = HojeLocal();
                ctx.agora = AgoraLocal().time();
                ctx.unidEstoque = QStringLiteral("PR");
                const ResultadoRegra estoque = vendas::EstoqueCobreItem(it, ctx);
                if (!estoque.feito()) {
                    detalhe = estoque.mensagem;
                    return causa(estoque);
                }
                const ResultadoRegraCom<QString> a = vendas::AcrescentaItem(cab, it, ctx);
                if (!a.feito()) {
                    detalhe = a.mensagem;
                    return causa(a);
                }
                cab.codigo = a.valor;
                // The form shows the order's items again after each add.
                (void)FModule->conexao()->linhas(QStringLiteral("select * from PAPedItem where Flag <> 3 and CodPed = cast(? as varchar(7))"),
                                                 {cab.codigo});
            }
            detalhe = cab.codigo;
            codPed = cab.codigo;
            return "ok";
        });
        return std::strcmp(r, "ok") ? QString() : codPed;
    }

    bool confirma(const QString &ped, const char *nome)
    {
        const char *r = mede(nome, [&](QString &detalhe) -> const char * {
            const int itens = FModule->conexao()
                                  ->valor(QStringLiteral("select count(*) from PAPedItem where Flag <> 3 and CodPed = cast(? as varchar(7))"),
                                          {ped})
                                  .toInt();
            (void)itens;   // the form's progress bars
            const QVariant cli =
                FModule->conexao()->valor(QStringLiteral("select CodCliente from PAPed where Flag <> 3 and Codigo = cast(? as varchar(7))"), {ped});
            confirmacao::DadosConfTotal d;
            d.codPed = ped;
            d.codCliente = cli.toString();
            d.volumes.qtVol = 1;
            d.dia = HojeLocal();
            const auto t = confirmacao::ConfirmaTotal(d);
            if (!t.feito()) {
                detalhe = t.mensagem;
                return causa(t);
            }
            // After the confirmation the form runs the payment guard (a warning is no failure
            // of the confirmation).
            (void)confirmacao::VerificaPgtoVinc(QStringLiteral("CT"), ped, false);
            detalhe = ped;
            return "ok";
        });
        return !std::strcmp(r, "ok");
    }

    // The document form opened on the confirmation (the next number proposed), then
    // "Gravar"; when the number was taken meanwhile the form shows the next one and the user
    // presses "Gravar" again (each press an action of its own).
    // The number saved ("" when none was).
    QString documento(const QString &ped)
    {
        df::DadosDFConf d = teste::DadosFormDF(df::ProximoNumero(), HojeLocal());
        for (int vez = 0; vez < 5; ++vez) {
            // Where a save's time goes: reading and computing, writing the rows under the
            // number proposed, the numbering (its lock, waited for, and the check), and the
            // commit, which holds the numbering until the engine has written every page.
            QElapsedTimer relogio;
            qint64 marcas[3] = {0, 0, 0};
            df::GanchosDFConf ganchos;
            ganchos.aposLeitura = [&] { marcas[0] = relogio.nsecsElapsed(); };
            ganchos.aposEscrita = [&] { marcas[1] = relogio.nsecsElapsed(); };
            ganchos.aposReserva = [&] { marcas[2] = relogio.nsecsElapsed(); };
            const char *r = mede("df", [&](QString &detalhe) -> const char * {
                relogio.start();
                const ResultadoRegra r = df::GravaDFConf(d, ped, QStringLiteral("CT"), {}, nullptr, ganchos);
                if (MostraResultado(r)) {
                    const qint64 fim = relogio.nsecsElapsed();
                    std::printf("fase df %.2f %.2f %.2f %.2f\n", double(marcas[0]) / 1e6, double(marcas[1] - marcas[0]) / 1e6,
                                double(marcas[2] - marcas[1]) / 1e6, double(fim - marcas[2]) / 1e6);
                    detalhe = d.numero.trimmed();
                    return "ok";
                }
                detalhe = m_respostas.ultima;
                return r == ResultadoRegra::Conflito ? "conflito" : causa(m_respostas.ultima);
            });
            if (!std::strcmp(r, "ok"))
                return d.numero.trimmed();
            if (std::strcmp(r, "numero"))
                return QString();
        }
        return QString();
    }

    // The new document's NF-e requested as the document form does after the save ("Emitir
    // NF-e ?" answered yes: printed when the transmitter authorises it); every second
    // authorised one then cancelled from the listing.  Each line's detail is the number and
    // what the station recorded: "NUMERO|1" authorised (cancelled), "NUMERO|0" rejected.
    void notaEletronica(const QString &numero)
    {
        bool autorizada = false;
        mede("nfe", [&](QString &detalhe) -> const char * {
            autorizada = m_troca->EmiteNFe(numero);
            if (autorizada)
                df::MarcaImpresso(numero);
            return resultadoNFe(numero, autorizada, detalhe);
        });
        if (!autorizada || ++m_autorizadas % 2)
            return;
        mede("canc", [&](QString &detalhe) -> const char * {
            const bool cancelada =
                nfe::CancelaDocumento(*m_troca, numero, QStringLiteral("Cancelamento pedido pelo cliente na bancada"));
            return resultadoNFe(numero, cancelada, detalhe);
        });
    }

    // A request answered (accepted or rejected: both are what the transmitter decided) or
    // failed otherwise (the message kept).
    const char *resultadoNFe(const QString &numero, bool aceita, QString &detalhe)
    {
        if (aceita || m_respostas.ultima.startsWith(QLatin1String("Status da NF-e:"))) {
            detalhe = numero + (aceita ? QStringLiteral("|1") : QStringLiteral("|0"));
            return "ok";
        }
        detalhe = numero + QLatin1Char('|') + m_respostas.ultima;
        return causa(m_respostas.ultima);
    }

    // A receivable as the settlement form loads it: chosen at random among the open ones
    // (one found settled meanwhile is left, as the user answers "no" to changing it).
    std::optional<recebimento::RecCarregado> carregaAberto(recebimento::ValoresRec &v)
    {
        db::DataSet *ds = FModuleDoc->IBDSRec;
        for (int tentativa = 0; tentativa < 20 && !m_abertos.empty(); ++tentativa) {
            const size_t i = size_t(entre(0, int(m_abertos.size()) - 1));
            const auto escolhido = m_abertos[i];
            m_abertos[i] = m_abertos.back();
            m_abertos.pop_back();
            ds->close();
            ds->limpaParametros();
            ds->setSql(QStringList{QStringLiteral("select * from Rec"), QStringLiteral("where Flag <> 3"),
                                   QStringLiteral("and Codigo = :CODIGO")});
            ds->setParametro(QStringLiteral("CODIGO"), escolhido.first);
            ds->open();
            if (ds->isEmpty() || ds->campo(QStringLiteral("BAIXA")).asString().trimmed() == QLatin1String("Sim"))
                continue;
            v = {ds->campo(QStringLiteral("DTVENC")).asDate(), ds->campo(QStringLiteral("VALOR")).asFixo(),
                 ds->campo(QStringLiteral("VRJURO")).asFixo(), ds->campo(QStringLiteral("VRMULTA")).asFixo(),
                 ds->campo(QStringLiteral("VRLIQ")).asFixo()};
            recebimento::RecCarregado r{ds->campo(QStringLiteral("CODIGO")).asString(), ds->campo(QStringLiteral("DTDOC")).asDate(),
                                        ds->campo(QStringLiteral("UDHUM")).asString(), VersaoDaLinha(*ds)};
            (void)recebimento::PagamentosConta(r.codigo);
            return r;
        }
        return std::nullopt;
    }

    void baixa()
    {
        mede("baixa", [&](QString &detalhe) -> const char * {
            recebimento::ValoresRec v;
            const auto r = carregaAberto(v);
            if (!r) {
                detalhe = QStringLiteral("nenhum documento aberto");
                return "outra";
            }
            const Fixo totalConta = recebimento::TotalConta(r->codigo);
            const recebimento::CalculoBaixa c = recebimento::CalculaBaixa(v, HojeLocal(), totalConta);
            const ResultadoRegra g = recebimento::BaixaRec(*r, HojeLocal(), c.juro, c.vrPgto);
            detalhe = g.feito() ? QStringLiteral("%1|%2|%3").arg(r->codigo.trimmed(), r->dtDoc.toString(Qt::ISODate),
                                                                  c.vrPgto.paraTexto(2))
                                : r->codigo.trimmed() + QLatin1Char('|') + g.mensagem;
            return causa(g);
        });
    }

    void conta()
    {
        mede("conta", [&](QString &detalhe) -> const char * {
            recebimento::ValoresRec v;
            const auto r = carregaAberto(v);
            if (!r) {
                detalhe = QStringLiteral("nenhum documento aberto");
                return "outra";
            }
            const Fixo antes = recebimento::TotalConta(r->codigo);
            recebimento::PagamentoConta p;
            p.data = HojeLocal();
            p.valor = v.vrLiq - antes;
            p.formaPgto = QStringLiteral("Dinheiro");
            const bool baixar = recebimento::AtingeLiquido(v.vrLiq, antes + p.valor);
            const ResultadoRegra g = recebimento::AcrescentaPC(*r, p, antes, baixar);
            detalhe = g.feito() ? QStringLiteral("%1|%2|%3").arg(r->codigo.trimmed(), r->dtDoc.toString(Qt::ISODate),
                                                                  p.valor.paraTexto(2))
                                : r->codigo.trimmed() + QLatin1Char('|') + g.mensagem;
            return causa(g);
        });
    }

    void busca()
    {
        static const char *const Nomes[] = {"ANA", "BRUNO", "CARLA", "DIEGO", "ELISA", "FABIO", "GRACA", "HUGO", "IRENE",
                                            "JOAO", "KATIA", "LUCAS", "MARIA", "NUNO", "OLGA", "PAULO"};
        mede("busca", [&](QString &detalhe) -> const char * {
            m_lista->EdLoc->setText(QString::fromLatin1(Nomes[entre(0, 15)]));
            m_lista->BtnBuscaClick();
            detalhe = QString::number(m_lista->dataSet()->linhasLidas());
            m_lista->dataSet()->close();
            return "ok";
        });
    }

    int m_indice, m_estacoes;
    std::mt19937 m_sorte;
    Respostas &m_respostas;
    std::vector<std::pair<QString, QDate>> m_abertos;
    QMap<int, QString> m_clientes;
    int m_antigo = PrimeiroAntigo;
    std::unique_ptr<TFPAPedLoc> m_lista;
    Opcoes m_opcoes;
    int m_acoes = 0;
    Sonda *m_sonda;
    QTemporaryDir m_local;   // the NF-e request written here first, and the pending note
    std::unique_ptr<nfe::TQUELTANFe> m_troca;
    int m_autorizadas = 0;
};

int estacao(int argc, char **argv)
{
    // --estacao ENDERECO SENHA USUARIO INDICE ESTACOES SEGUNDOS VOLTAS PAUSA_MS [NFE_IN NFE_OUT]
    if (argc != 10 && argc != 12)
        return 2;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString endereco = QString::fromLocal8Bit(argv[2]);
    const QString senha = QString::fromLocal8Bit(argv[3]);
    const QString usuario = QString::fromLocal8Bit(argv[4]);
    const int indice = std::atoi(argv[5]);
    const int estacoes = std::atoi(argv[6]);
    const double segundos = std::atof(argv[7]);
    const int voltas = std::atoi(argv[8]);
    Opcoes opcoes;
    opcoes.pausaMs = std::atoi(argv[9]);
    if (argc == 12) {
        opcoes.nfeIn = QString::fromLocal8Bit(argv[10]);
        opcoes.nfeOut = QString::fromLocal8Bit(argv[11]);
    }
    Respostas respostas;
    InstalaCanalMensagens(&respostas);
    CriaModulos();
    FModule->Conecta(endereco, QStringLiteral("SYSDBA"), senha);
    UsuarioAtual = usuario;
    // The working day, at the machine's time of day (the stamps' minutes move on).
    InstalaRelogio([] { return QDateTime(Dia, QTime::currentTime()); });
    std::unique_ptr<Sonda> sonda;
    if (qEnvironmentVariableIsSet("VX_BANCADA_DETALHA"))
        sonda = std::make_unique<Sonda>(endereco, senha);
    Estacao e(indice, estacoes, 7919u * unsigned(indice + 1), respostas, opcoes, sonda.get());
    e.prepara();
    if (!bancada::EsperaLargada())
        return 1;
    // At a user's pace the stations come in one by one, as people sit down at their desks:
    // each after a random wait within its first round (seven actions), not all at one moment.
    if (opcoes.pausaMs > 0) {
        std::mt19937 chegada(104729u * unsigned(indice + 1));
        QThread::msleep(static_cast<unsigned long>(std::uniform_int_distribution<int>(0, 7 * opcoes.pausaMs)(chegada)));
    }
    const double cpu0 = CpuMs();
    QElapsedTimer t;
    t.start();
    int feitas = 0;
    while ((voltas > 0 && feitas < voltas) || (voltas <= 0 && double(t.elapsed()) < segundos * 1000.0)) {
        e.volta();
        ++feitas;
        // The first round prepares the statements of the mix on this attachment and reads
        // cold pages: its end (processor time, actions, the monotonic clock) lets the parent
        // give the processor per action of the rounds after it.
        if (feitas == 1)
            std::printf("aquecida %.1f %d %lld\n", CpuMs() - cpu0, e.acoes(), static_cast<long long>(bancada::AgoraMs()));
        std::fflush(stdout);
    }
    std::printf("cpu %.1f\n", CpuMs() - cpu0);
    std::fflush(stdout);
    e.fecha();
    sonda.reset();
    DestroiModulos();
    return 0;
}

// ---------------------------------------------------------------------------------------
// The parent

// A file's contents on the disk now (the system writes a new file's pages back some
// seconds later, at a moment of its own).
void paraODisco(const QString &arquivo)
{
    const int fd = ::open(QFile::encodeName(arquivo).constData(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The generated database made ready for the mix, once: a local copy, changed with the
// embedded engine.
bool preparaBase(const QString &gerado, const QString &base)
{
    QFile::remove(base);
    if (!QFile::copy(gerado, base))
        return false;
    QFile::setPermissions(base, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    db::Conexao c;
    c.conecta(base, QStringLiteral("SYSDBA"), Senha);
    // The fiscal document save's settings; numbers unpadded, as the generator wrote them;
    // stock debited by the confirmations; no lots.
    c.executa(QStringLiteral("update CONTROLE set DFECODIGO = 0, DFEDEC = 2, DFEQTDUP = 6, DFEQTITEM = 30, NFE_USE = 'Não', "
                             "DIEFREGIME = '01', CFOPDESCR = 'Não', QTPARC = 3, PARCP = 30, PARCR = 30, TXPERM = 3, "
                             "LOTE = 'Não', PACONFBAIXA = 'Sim', PAPEDBAIXAEST = 'Não'"));
    c.executa(QStringLiteral("update EMPRESA set UF = 'CE'"));
    c.executa(QStringLiteral("update CFOP set Util = 'Sim', AliqPJ = 17, AliqPF = 12 where Codigo = '5.101'"));
    c.executa(QStringLiteral("update PAESTOQUE set CF = '6403', PESOBRUTO = 0.5, PESOLIQ = 0.5, DESCR1 = 'COURO'"));
    // The printed forms' authorisations of the next numbers.
    c.executa(QStringLiteral("execute block as declare i integer; begin i = %1; while (i <= %2) do begin "
                             "insert into AIDF (CODDF, SERIE, SERIENUM, FLAG) values (:i, '1', :i, 1); i = i + 1; end end")
                  .arg(DocumentosGerados + 1)
                  .arg(DocumentosGerados + 100000));
    c.executa(QStringLiteral("set generator Gen_PAPed to 200000"));
    c.desconecta();
    return true;
}

struct Antes {
    std::map<QString, Fixo> estoque;   // CODPROD|CODCOR|CODTIPO -> the sum of its slots
    qint64 maiorConf = 0;
    qint64 maiorPC = 0;
};

QString somaSlots(const char *prefixo = "")
{
    QStringList s;
    for (int n = 1; n <= 15; ++n)
        s << QStringLiteral("coalesce(%1QT%2, 0)").arg(QLatin1String(prefixo)).arg(n);
    return s.join(QLatin1String(" + "));
}

std::map<QString, Fixo> estoque(db::Conexao &c)
{
    std::map<QString, Fixo> r;
    for (const QVariantList &l :
         c.linhas(QStringLiteral("select CodProd, CodCor, CodTipo, sum(%1) from PAEstoque where Flag <> 3 group by 1, 2, 3")
                      .arg(somaSlots())))
        r[l[0].toString().trimmed() + QLatin1Char('|') + l[1].toString().trimmed() + QLatin1Char('|') + l[2].toString().trimmed()] +=
            FixoDe(l[3]);
    return r;
}

Antes fotografa(db::Conexao &c)
{
    Antes a;
    a.estoque = estoque(c);
    a.maiorConf = c.valor(QStringLiteral("select coalesce(max(ID), 0) from PAPedC")).toLongLong();
    a.maiorPC = c.valor(QStringLiteral("select count(*) from RecPC")).toLongLong();
    return a;
}

struct Rodada {
    double segundos = 0, cpuEstacoes = 0, cpuServidor = 0;
    std::map<std::string, std::vector<double>> ms;           // action -> times of the done ones
    std::map<std::string, std::vector<double>> msDepois;     // the same without each station's first
    std::map<std::string, std::map<std::string, int>> fins;  // action -> cause -> count
    QStringList numeros;                                     // fiscal numbers saved
    QStringList baixas, contas;                              // code|date|amount settled
    QStringList emitidas, canceladas;                        // number|1 accepted, number|0 rejected
    QStringList outras;                                      // the texts of other refusals
    QStringList tempos;                                      // "station action start_ms ms outcome"
    std::vector<double> fasesDF[4];                          // the saved documents' phases (ms)
    std::map<std::string, std::pair<int, Sonda::Valores>> detalhes;
    std::array<qint64, 5> banco{};   // the whole database's counters over the run (ContadoresBanco)   // --detalha: action -> count, sums
    int acoes = 0;
    // After each station's first round (its statements prepared, its pages read once): the
    // stations' processor time and actions; and the server's processor time from the moment
    // the last station ended its first round, with the actions started after it.
    double cpuEstacoesAquecidas = 0, cpuServidorAquecido = 0;
    int acoesAquecidas = 0, acoesAposAquecer = 0;
};

// Where the server's time goes while the stations run (--monitora): every 200 ms the
// statements the server is running (MON$STATEMENTS, state active or stalled), counted by
// their text; at the end the most seen, each with its share of the samples.
class Monitor
{
public:
    // Starts sampling (when the stations are ready).
    void inicia(const QString &endereco)
    {
        m_thread = std::thread([this, endereco] {
            try {
                db::Conexao c;
                teste::ServidorTeste &s = teste::ServidorTeste::instancia();
                c.conecta(endereco, s.usuario(), s.senha());
                while (!m_parar) {
                    // Each sample a snapshot of its own.
                    const auto linhas = c.linhas(QStringLiteral("select s.MON$STATE, s.MON$SQL_TEXT from MON$STATEMENTS s "
                                                                "where s.MON$STATE > 0 and s.MON$ATTACHMENT_ID <> current_connection"));
                    ++m_amostras;
                    for (const QVariantList &l : linhas) {
                        QString t = l.value(1).toString().simplified().left(110);
                        ++m_vistos[(l.value(0).toInt() == 2 ? QStringLiteral("[parado] ") : QString()) + t];
                        ++m_ativos;
                    }
                    QThread::msleep(200);
                }
                c.desconecta();
            } catch (const std::exception &e) {
                m_erro = QString::fromUtf8(e.what());
            }
        });
    }
    void imprime()
    {
        m_parar = true;
        if (m_thread.joinable())
            m_thread.join();
        std::printf("server statements running (%d samples, %.1f running per sample on average)%s:\n", m_amostras,
                    m_amostras ? double(m_ativos) / m_amostras : 0.0,
                    m_erro.isEmpty() ? "" : qPrintable(QStringLiteral(" [%1]").arg(m_erro)));
        std::vector<std::pair<int, QString>> v;
        for (auto it = m_vistos.cbegin(); it != m_vistos.cend(); ++it)
            v.push_back({it.value(), it.key()});
        std::sort(v.begin(), v.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
        for (size_t i = 0; i < v.size() && i < 12; ++i)
            std::printf("  %5.1f per sample  %s\n", m_amostras ? double(v[i].first) / m_amostras : 0.0, qPrintable(v[i].second));
        std::printf("\n");
    }

private:
    std::thread m_thread;
    std::atomic<bool> m_parar{false};
    int m_amostras = 0, m_ativos = 0;
    QMap<QString, int> m_vistos;
    QString m_erro;
};

// The server's counters for the whole database (every attachment, the garbage collector's
// among them): transactions started, page fetches, reads, marks and writes.
struct ContadoresBanco {
    enum { Transacoes, Buscas, Lidas, Marcadas, Escritas, Campos };
    std::array<qint64, Campos> v{};

    static ContadoresBanco le(db::Conexao &c)
    {
        ContadoresBanco r;
        const auto l = c.linhas(QStringLiteral("select d.MON$NEXT_TRANSACTION, io.MON$PAGE_FETCHES, io.MON$PAGE_READS, "
                                               "io.MON$PAGE_MARKS, io.MON$PAGE_WRITES from MON$DATABASE d "
                                               "join MON$IO_STATS io on io.MON$STAT_ID = d.MON$STAT_ID"));
        for (int i = 0; i < Campos && !l.empty(); ++i)
            r.v[size_t(i)] = l[0].value(i).toLongLong();
        return r;
    }
};

Rodada roda(const char *programa, const QString &endereco, int n, bool compartilhado, double segundos, int voltas,
            const Opcoes &opcoes, Monitor *monitor)
{
    teste::ServidorTeste &s = teste::ServidorTeste::instancia();
    // Read before the start and after the end on an attachment of its own (kept meanwhile,
    // so that the database, and its counters, stay open when the stations leave).
    db::Conexao contador;
    contador.conecta(endereco, s.usuario(), s.senha());
    ContadoresBanco antes;
    const bancada::Largada l = bancada::LargaEstacoes(
        programa, n,
        [&](int i) {
            QStringList args{QStringLiteral("--estacao"), endereco, s.senha(),
                             compartilhado ? QStringLiteral("CAIXA") : QStringLiteral("EST%1").arg(i + 1, 2, 10, QLatin1Char('0')),
                             QString::number(i), QString::number(n), QString::number(segundos), QString::number(voltas),
                             QString::number(opcoes.pausaMs)};
            if (!opcoes.nfeIn.isEmpty())
                args << opcoes.nfeIn << opcoes.nfeOut;
            return args;
        },
        s.pid(), 300000, [&] {
            if (monitor)
                monitor->inicia(endereco);
            antes = ContadoresBanco::le(contador);
        });
    Rodada r;
    const ContadoresBanco depois = ContadoresBanco::le(contador);
    contador.desconecta();
    for (int i = 0; i < ContadoresBanco::Campos; ++i)
        r.banco[size_t(i)] = depois.v[size_t(i)] - antes.v[size_t(i)] - (i == ContadoresBanco::Transacoes ? 1 : 0);
    r.segundos = l.segundos;
    r.cpuServidor = l.cpuServidor;
    qint64 aquecidas = 0;   // when the last station ended its first round
    std::vector<qint64> inicios;
    for (size_t e = 0; e < l.linhas.size(); ++e) {
        double cpuFim = -1, cpuAquecida = -1;
        int acoesAquecida = 0, acoesEstacao = 0;
        for (const QByteArray &linha : l.linhas[e]) {
            const QList<QByteArray> c = linha.trimmed().split(' ');
            if (c.value(0) == "aquecida") {
                cpuAquecida = c.value(1).toDouble();
                acoesAquecida = c.value(2).toInt();
                aquecidas = std::max(aquecidas, c.value(3).toLongLong());
            } else if (c.value(0) == "cpu") {
                cpuFim = c.value(1).toDouble();
            } else if (c.value(0) == "acao") {
                ++acoesEstacao;
            } else if (c.value(0) == "tempo") {
                inicios.push_back(c.value(2).toLongLong());
            }
        }
        if (cpuAquecida >= 0 && cpuFim >= 0) {
            r.cpuEstacoesAquecidas += cpuFim - cpuAquecida;
            r.acoesAquecidas += acoesEstacao - acoesAquecida;
        }
    }
    if (aquecidas > 0) {
        r.cpuServidorAquecido = r.cpuServidor - l.cpuServidorEm(aquecidas);
        r.acoesAposAquecer = int(std::count_if(inicios.begin(), inicios.end(), [&](qint64 t) { return t >= aquecidas; }));
    }
    for (size_t e = 0; e < l.linhas.size(); ++e) {
        std::set<std::string> vistas;   // the actions this station did once already
        for (const QByteArray &linha : l.linhas[e]) {
            const QList<QByteArray> c = linha.trimmed().split(' ');
            if (c.value(0) == "acao") {
                const std::string acao = c.value(1).toStdString(), fim = c.value(3).toStdString();
                const QString detalhe = QString::fromUtf8(linha.trimmed()).section(QLatin1Char(' '), 4);
                ++r.acoes;
                ++r.fins[acao][fim];
                if (fim == "ok") {
                    r.ms[acao].push_back(c.value(2).toDouble());
                    if (!vistas.insert(acao).second)
                        r.msDepois[acao].push_back(c.value(2).toDouble());
                    if (acao == "df")
                        r.numeros << detalhe;
                    else if (acao == "baixa")
                        r.baixas << detalhe;
                    else if (acao == "conta")
                        r.contas << detalhe;
                    else if (acao == "nfe")
                        r.emitidas << detalhe;
                    else if (acao == "canc")
                        r.canceladas << detalhe;
                } else if (fim != "numero" && r.outras.size() < 10) {
                    r.outras << QString::fromLatin1(acao.c_str()) + QStringLiteral(" (") + QString::fromLatin1(fim.c_str())
                                    + QStringLiteral("): ") + detalhe;
                }
            } else if (c.value(0) == "tempo") {
                r.tempos << QStringLiteral("%1 %2").arg(e).arg(QString::fromUtf8(linha.trimmed().mid(6)));
            } else if (c.value(0) == "fase" && c.value(1) == "df") {
                for (int i = 0; i < 4; ++i)
                    r.fasesDF[i].push_back(c.value(2 + i).toDouble());
            } else if (c.value(0) == "detalhe" && c.size() == 2 + Sonda::Campos) {
                auto &d = r.detalhes[c.value(1).toStdString()];
                ++d.first;
                for (int i = 0; i < Sonda::Campos; ++i)
                    d.second[size_t(i)] += c.value(2 + i).toLongLong();
            } else if (c.value(0) == "cpu") {
                r.cpuEstacoes += c.value(1).toDouble();
            }
        }
        if (l.saidas[e] != 0)
            r.outras << QStringLiteral("estação terminou com %1").arg(l.saidas[e]);
    }
    return r;
}

// The checks after a run; prints each failure, true when all hold.  *confirmados: the
// pairs the run confirmed (the stock check's amount).
// NF-e: the transmitter answered each request once, about a document the stations saved;
// each station was told the answer for its own document; and each document's record is the
// answer for it (PRINT "Sim" exactly when its issue was authorised, OPERACAO "08" exactly
// when its cancellation was accepted).
template <class Falha>
void confereNFe(db::Conexao &c, const Rodada &r, const teste::TransmissorEmThread &transmissor, Falha &falha)
{
    std::map<QString, bool> emissao, cancelamento;   // number -> accepted, as answered
    int repetidas = 0;
    for (const teste::TransmissorEmThread::Resposta &a : transmissor.respostas()) {
        auto &m = a.operacao == 2 ? cancelamento : emissao;
        const QString n = a.numero.trimmed();
        if (m.count(n) && ++repetidas <= 3)
            falha(QStringLiteral("o transmissor respondeu duas vezes à operação %1 do documento %2").arg(a.operacao).arg(n));
        m[n] = a.aceito;
    }
    const QSet<QString> salvos(r.numeros.begin(), r.numeros.end());
    int erradas = 0;
    auto errada = [&](const QString &t) {
        if (++erradas <= 5)
            falha(t);
    };
    auto confereDito = [&](const QStringList &ditos, const std::map<QString, bool> &respostas, const char *oque) {
        for (const QString &d : ditos) {
            const QString n = d.section(QLatin1Char('|'), 0, 0);
            const auto a = respostas.find(n);
            if (a == respostas.end())
                errada(QStringLiteral("%1 %2: a estação registrou uma resposta que o transmissor não deu").arg(QLatin1String(oque), n));
            else if (a->second != (d.section(QLatin1Char('|'), 1) == QLatin1String("1")))
                errada(QStringLiteral("%1 %2: o transmissor %3, a estação registrou o contrário")
                           .arg(QLatin1String(oque), n, a->second ? QStringLiteral("autorizou") : QStringLiteral("rejeitou")));
        }
    };
    confereDito(r.emitidas, emissao, "emissão");
    confereDito(r.canceladas, cancelamento, "cancelamento");
    for (const auto &[n, aceito] : emissao)
        if (!salvos.contains(n))
            errada(QStringLiteral("NF-e %1 pedida de um documento que as estações não gravaram").arg(n));
    for (const QString &n : r.numeros) {
        const auto l = c.linhas(QStringLiteral("select Print, Operacao from PADF where Flag <> 3 and Codigo = cast(? as varchar(10))"), {n});
        if (l.size() != 1) {
            errada(QStringLiteral("documento %1: %2 linhas em PADF").arg(n).arg(l.size()));
            continue;
        }
        const bool impresso = l[0][0].toString().trimmed() == QLatin1String("Sim");
        const bool cancelado = l[0][1].toString().trimmed() == QLatin1String("08");
        const auto e = emissao.find(n);
        const auto k = cancelamento.find(n);
        const bool autorizado = e != emissao.end() && e->second;
        const bool cancelou = k != cancelamento.end() && k->second;
        if (impresso != autorizado)
            errada(QStringLiteral("documento %1: impresso '%2', mas a emissão foi %3").arg(n, l[0][0].toString().trimmed(),
                                                                                         e == emissao.end() ? QStringLiteral("não respondida")
                                                                                         : e->second ? QStringLiteral("autorizada")
                                                                                                     : QStringLiteral("rejeitada")));
        if (cancelado != cancelou)
            errada(QStringLiteral("documento %1: operação '%2', mas o cancelamento %3").arg(n, l[0][1].toString().trimmed(),
                                                                                           k == cancelamento.end() ? QStringLiteral("não foi pedido")
                                                                                           : k->second ? QStringLiteral("foi aceito")
                                                                                                       : QStringLiteral("foi rejeitado")));
    }
}

bool confere(db::Conexao &c, const Antes &antes, const Rodada &r, Fixo *confirmados,
             const teste::TransmissorEmThread *transmissor)
{
    bool ok = true;
    auto falha = [&ok](const QString &t) {
        std::printf("  FALHA: %s\n", qPrintable(t));
        ok = false;
    };
    // Fiscal numbers: each once, consecutive from the first after the generated ones, and
    // the documents in the database are those.
    QList<qint64> dados;
    for (const QString &t : r.numeros)
        dados << t.toLongLong();
    std::sort(dados.begin(), dados.end());
    for (int i = 0; i < dados.size(); ++i)
        if (dados[i] != DocumentosGerados + 1 + i) {
            falha(QStringLiteral("número fiscal repetido ou pulado perto de %1").arg(dados[i]));
            break;
        }
    QList<qint64> noBanco;
    for (const QVariantList &l : c.linhas(QStringLiteral("select Codigo from PADF where Flag <> 3 and char_length(trim(Codigo)) >= 5 "
                                                         "and cast(trim(Codigo) as bigint) > ?"),
                                          {DocumentosGerados}))
        noBanco << l[0].toString().trimmed().toLongLong();
    std::sort(noBanco.begin(), noBanco.end());
    if (noBanco != dados)
        falha(QStringLiteral("documentos no banco (%1) diferentes dos gravados pelas estações (%2)")
                  .arg(noBanco.size())
                  .arg(dados.size()));
    // Stock: down by what the run confirmed, product by product.
    std::map<QString, Fixo> confirmado;
    for (const QVariantList &l :
         c.linhas(QStringLiteral("select i.CodProd, i.CodCor, i.CodTipo, sum(%1) from PAPedItemC i join PAPedC h on h.ID = i.ID_Conf "
                                 "where i.Flag <> 3 and h.Flag <> 3 and h.ID > ? group by 1, 2, 3")
                      .arg(somaSlots("i.")),
                  {antes.maiorConf}))
        confirmado[l[0].toString().trimmed() + QLatin1Char('|') + l[1].toString().trimmed() + QLatin1Char('|') + l[2].toString().trimmed()] +=
            FixoDe(l[3]);
    for (const auto &cf : confirmado)
        *confirmados += cf.second;
    const std::map<QString, Fixo> depois = estoque(c);
    int errados = 0;
    for (const auto &[chave, qt] : antes.estoque) {
        const auto d = depois.find(chave);
        const Fixo agora = d == depois.end() ? Fixo() : d->second;
        const auto cf = confirmado.find(chave);
        const Fixo saiu = cf == confirmado.end() ? Fixo() : cf->second;
        if (qt - agora != saiu && ++errados <= 3)
            falha(QStringLiteral("estoque de %1: era %2, está %3, confirmado %4")
                      .arg(chave, qt.paraTexto(), agora.paraTexto(), saiu.paraTexto()));
    }
    // Settlements: no receivable by two stations, each as its station settled it.
    std::map<QString, QString> porCodigo;
    for (const QString &b : r.baixas + r.contas) {
        const QString cod = b.section(QLatin1Char('|'), 0, 0);
        if (porCodigo.count(cod))
            falha(QStringLiteral("documento %1 baixado duas vezes").arg(cod));
        porCodigo[cod] = b;
    }
    for (const QString &b : r.baixas) {
        const QStringList p = b.split(QLatin1Char('|'));
        const auto l = c.linhas(QStringLiteral("select Baixa, VrPgto from Rec where Flag <> 3 and Codigo = cast(? as varchar(20)) and DtDoc = ?"),
                                {p.value(0), QDate::fromString(p.value(1), Qt::ISODate)});
        if (l.size() != 1 || l[0][0].toString().trimmed() != QLatin1String("Sim")
            || FixoDe(l[0][1]).paraTexto(2) != p.value(2))
            falha(QStringLiteral("baixa de %1 não está como a estação gravou").arg(b));
    }
    for (const QString &b : r.contas) {
        const QStringList p = b.split(QLatin1Char('|'));
        const auto l = c.linhas(QStringLiteral("select r.Baixa, (select count(*) from RecPC pc where pc.Flag <> 3 and pc.CodDoc = r.Codigo), "
                                               "(select sum(pc.Valor) from RecPC pc where pc.Flag <> 3 and pc.CodDoc = r.Codigo) "
                                               "from Rec r where r.Flag <> 3 and r.Codigo = cast(? as varchar(20)) and r.DtDoc = ?"),
                                {p.value(0), QDate::fromString(p.value(1), Qt::ISODate)});
        if (l.size() != 1 || l[0][0].toString().trimmed() != QLatin1String("Sim") || l[0][1].toInt() != 1
            || FixoDe(l[0][2]).paraTexto(2) != p.value(2))
            falha(QStringLiteral("pagamento por conta de %1 não está como a estação gravou").arg(b));
    }
    const qint64 pcs = c.valor(QStringLiteral("select count(*) from RecPC")).toLongLong() - antes.maiorPC;
    if (pcs != r.contas.size())
        falha(QStringLiteral("%1 pagamentos por conta no banco, %2 gravados pelas estações").arg(pcs).arg(r.contas.size()));
    if (transmissor)
        confereNFe(c, r, *transmissor, falha);
    return ok;
}

// What the targets judge, of one run of every station count.
struct Ponto {
    double porSegundo = 0, dfMediana = 0, dfP95 = 0;
};

// The ratios the targets name, for each run (the station counts of run k, all made by this
// bench one after the other) and their min / median over the runs: throughput at 10 stations
// over one, 20 over 10 and 10 over 5, and the fiscal save's p95 at the most stations over its
// median at one station.
void resume(const std::map<std::tuple<QString, int, int>, Ponto> &pontos, const QStringList &usuarios,
            const QList<int> &estacoes, int rodadas)
{
    const int maior = estacoes.isEmpty() ? 0 : *std::max_element(estacoes.begin(), estacoes.end());
    for (const QString &u : usuarios) {
        auto de = [&](int n, int k) -> const Ponto * {
            const auto it = pontos.find({u, n, k});
            return it == pontos.end() ? nullptr : &it->second;
        };
        struct Razao {
            const char *nome;
            int a, b;   // throughput at a over throughput at b; a = 0: the fiscal save's p95 at the most over its median at one
        } const razoes[] = {{"10/1", 10, 1}, {"20/10", 20, 10}, {"10/5", 10, 5}, {"df p95 at the most / median at 1", 0, 1}};
        std::printf("SUMMARY %s users:", qPrintable(u));
        for (const Razao &z : razoes) {
            std::vector<double> v;
            for (int k = 0; k < rodadas; ++k) {
                const Ponto *a = z.a ? de(z.a, k) : de(maior, k), *b = de(z.b, k);
                if (!a || !b)
                    continue;
                const double x = z.a ? (b->porSegundo > 0 ? a->porSegundo / b->porSegundo : 0)
                                     : (b->dfMediana > 0 ? a->dfP95 / b->dfMediana : 0);
                v.push_back(x);
            }
            if (v.empty())
                continue;
            std::printf(" %s", z.nome);
            for (const double x : v)
                std::printf(" %.2f", x);
            std::printf(" (min %.2f, median %.2f);", *std::min_element(v.begin(), v.end()), Mediana(v));
        }
        std::printf("  actions/s:");
        for (const int n : estacoes)
            for (int k = 0; k < rodadas; ++k)
                if (const Ponto *p = de(n, k))
                    std::printf(" %d:%.2f", n, p->porSegundo);
        std::printf("\n");
    }
}

int pai(int argc, char **argv)
{
    int rodadas = 1, voltas = 0;
    double segundos = 60;
    bool comNFe = false, monitora = false, detalha = false;
    QString arquivoTempos;
    int atrasoNFe = 50;
    Opcoes opcoes;
    QList<int> estacoes{1, 5, 10, 20};
    QStringList usuarios{QStringLiteral("proprio"), QStringLiteral("compartilhado")};
    QString gerado;
    for (int i = 1; i < argc; ++i) {
        const bool temValor = i + 1 < argc;
        if (!std::strcmp(argv[i], "-n") && temValor)
            rodadas = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--estacoes") && temValor)
            estacoes = bancada::ListaNumeros(argv[++i]);
        else if (!std::strcmp(argv[i], "--usuarios") && temValor)
            usuarios = QString::fromLatin1(argv[++i]).split(QLatin1Char(','), Qt::SkipEmptyParts);
        else if (!std::strcmp(argv[i], "--segundos") && temValor)
            segundos = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--voltas") && temValor)
            voltas = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--nfe"))
            comNFe = true;
        else if (!std::strcmp(argv[i], "--monitora"))
            monitora = true;
        else if (!std::strcmp(argv[i], "--detalha"))
            detalha = true;
        else if (!std::strcmp(argv[i], "--tempos") && temValor)
            arquivoTempos = QString::fromLocal8Bit(argv[++i]);
        else if (!std::strcmp(argv[i], "--nfe-atraso") && temValor)
            atrasoNFe = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--pausa") && temValor)
            opcoes.pausaMs = std::atoi(argv[++i]);
        else if (argv[i][0] != '-')
            gerado = QFileInfo(QString::fromLocal8Bit(argv[i])).absoluteFilePath();
    }
    if (gerado.isEmpty()) {
        std::fprintf(stderr, "uso: bench_estacoes [--estacoes 1,5,10,20] [--usuarios proprio,compartilhado] "
                             "[--segundos S | --voltas M] [-n RODADAS] [--pausa MS] [--nfe [--nfe-atraso MS]] [--monitora] "
                             "[--tempos ARQUIVO] BANCO_K1.fdb\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Respostas respostas;
    InstalaCanalMensagens(&respostas);
    if (!QFile::exists(gerado)) {
        std::fprintf(stderr, "gerando %s (K=1)\n", qPrintable(gerado));
        QDir().mkpath(QFileInfo(gerado).absolutePath());
        const int rc = QProcess::execute(QCoreApplication::applicationDirPath() + QStringLiteral("/bench_gera_escala"),
                                         {QStringLiteral("1"), gerado});
        if (rc != 0)
            return 1;
    }
    teste::ServidorTeste &s = teste::ServidorTeste::instancia();
    if (!s.disponivel()) {
        std::fprintf(stderr, "servidor indisponível: %s\n", qPrintable(s.motivo()));
        return 1;
    }
    // The stations' probe (--detalha) reads the server's processor time too.
    if (detalha)
        qputenv("VX_BANCADA_DETALHA", QByteArray::number(s.pid()));
    QTemporaryDir pasta;
    const QString base = QDir(pasta.path()).filePath(QStringLiteral("estacoes-base.fdb"));
    if (!preparaBase(gerado, base)) {
        std::fprintf(stderr, "não foi possível copiar %s\n", qPrintable(gerado));
        return 1;
    }
    CriaModulos();
    std::printf("Mix per station and round: %s%s; %s; %s.\n\n",
                "20-item order, its total confirmation, its fiscal document, a settlement, a payment on account "
                "settling, an order-list search, an old order's total confirmation",
                comNFe ? qPrintable(QStringLiteral("; the document's NF-e (every second authorised one cancelled), the "
                                                   "stand-in transmitter answering after %1 ms").arg(atrasoNFe))
                       : "",
                opcoes.pausaMs > 0 ? qPrintable(QStringLiteral("PACED: a user's pause of %1 ms on average after each action, stations arriving one by one").arg(opcoes.pausaMs))
                                   : "TIGHT loops (no pause between actions)",
                voltas > 0 ? qPrintable(QStringLiteral("%1 rounds per station").arg(voltas))
                           : qPrintable(QStringLiteral("%1 s per run").arg(segundos)));
    bool tudoCerto = true;
    std::map<std::tuple<QString, int, int>, Ponto> pontos;   // (users, stations, run) -> figures
    for (const QString &u : usuarios) {
        const bool compartilhado = u.startsWith(QLatin1String("comp"));
        for (const int n : estacoes) {
            for (int rodada = 0; rodada < rodadas; ++rodada) {
                const QString copia = QDir(pasta.path()).filePath(QStringLiteral("copia.fdb"));
                QFile::remove(copia);
                QFile::copy(base, copia);
                // On the disk before the run: the copy's pages written back by the system
                // in the middle of a run would hold the server's synchronous writes, which a
                // database in daily use does not meet.
                paraODisco(copia);
                const QString noServidor = s.entregaBanco(copia, QStringLiteral("estacoes.fdb"));
                if (noServidor.isEmpty()) {
                    std::fprintf(stderr, "não foi possível entregar o banco ao servidor\n");
                    return 1;
                }
                const QString endereco = s.endereco(noServidor);
                db::Conexao c;
                c.conecta(endereco, s.usuario(), s.senha());
                const Antes antes = fotografa(c);
                c.desconecta();
                // The transmitter's folders (NF-e mode): fresh for every run.
                std::unique_ptr<teste::TransmissorEmThread> transmissor;
                if (comNFe) {
                    const QString pastas = QDir(pasta.path()).filePath(QStringLiteral("nfe-%1-%2").arg(n).arg(rodada));
                    opcoes.nfeIn = pastas + QStringLiteral("/In");
                    opcoes.nfeOut = pastas + QStringLiteral("/Out");
                    QDir().mkpath(opcoes.nfeIn);
                    QDir().mkpath(opcoes.nfeOut);
                    transmissor = std::make_unique<teste::TransmissorEmThread>(opcoes.nfeIn, opcoes.nfeOut, atrasoNFe);
                }
                std::unique_ptr<Monitor> monitor;
                if (monitora)
                    monitor = std::make_unique<Monitor>();
                const Rodada r = roda(argv[0], endereco, n, compartilhado, segundos, voltas, opcoes, monitor.get());
                if (!arquivoTempos.isEmpty()) {
                    // Every action's start (the machine's monotonic clock, ms) and time, by run.
                    QFile f(arquivoTempos);
                    if (f.open(QIODevice::Append | QIODevice::Text)) {
                        f.write(QStringLiteral("# %1 %2 %3\n").arg(n).arg(u).arg(rodada + 1).toUtf8());
                        for (const QString &t : r.tempos)
                            f.write((t + QLatin1Char('\n')).toUtf8());
                    }
                }
                std::printf("### %d station%s, %s user%s: %d actions in %.1f s = %.2f actions/s; CPU: stations %.1f s, "
                            "server %.1f s\n\n",
                            n, n > 1 ? "s" : "", compartilhado ? "one shared" : "its own",
                            rodadas > 1 ? qPrintable(QStringLiteral(" (run %1)").arg(rodada + 1)) : "", r.acoes, r.segundos,
                            r.acoes / r.segundos, r.cpuEstacoes / 1000.0, r.cpuServidor / 1000.0);
                {
                    const double a = std::max(1, r.acoes);
                    std::printf("per action: CPU server %.1f ms, stations %.1f ms; whole database: %.1f transactions, %.1f page "
                                "writes, %.1f page reads, %.0f page fetches, %.1f page marks\n\n",
                                r.cpuServidor / a, r.cpuEstacoes / a, r.banco[0] / a, r.banco[4] / a, r.banco[2] / a,
                                r.banco[1] / a, r.banco[3] / a);
                    if (r.acoesAquecidas > 0 && r.acoesAposAquecer > 0)
                        std::printf("per action after each station's first round: CPU stations %.1f ms (%d actions); server "
                                    "%.1f ms (%d actions started after the last first round ended); sum %.1f ms\n\n",
                                    r.cpuEstacoesAquecidas / r.acoesAquecidas, r.acoesAquecidas,
                                    r.cpuServidorAquecido / r.acoesAposAquecer, r.acoesAposAquecer,
                                    r.cpuEstacoesAquecidas / r.acoesAquecidas + r.cpuServidorAquecido / r.acoesAposAquecer);
                }
                std::printf("| action | done | median | p95 | max | conflict | lock wait | number taken | other |\n"
                            "|---|---|---|---|---|---|---|---|---|\n");
                for (const char *a : Acoes) {
                    const auto ms = r.ms.count(a) ? r.ms.at(a) : std::vector<double>{};
                    const auto fins = r.fins.count(a) ? r.fins.at(a) : std::map<std::string, int>{};
                    auto conta = [&fins](const char *f) { return fins.count(f) ? fins.at(f) : 0; };
                    std::printf("| %s | %d | %.0f ms | %.0f ms | %.0f ms | %d | %d | %d | %d |\n", a, conta("ok"), Mediana(ms),
                                Percentil(ms, 0.95), ms.empty() ? 0.0 : *std::max_element(ms.begin(), ms.end()),
                                conta("conflito"), conta("espera"), conta("numero"), conta("outra"));
                }
                // The stations start together, each on a new attachment (statements prepared on
                // first use): their first action of each kind runs at the same moment as the
                // others' and cold.  The p95 without it, beside the table's.
                std::printf("\np95 without each station's first of the action:");
                for (const char *a : Acoes)
                    if (r.msDepois.count(a))
                        std::printf(" %s %.0f ms;", a, Percentil(r.msDepois.at(a), 0.95));
                std::printf("\n");
                if (!r.fasesDF[0].empty()) {
                    std::printf("df phases, median / p95:");
                    const char *fases[] = {"read and computed", "rows written", "numbering (lock and check)", "commit"};
                    for (int i = 0; i < 4; ++i)
                        std::printf(" %s %.1f / %.1f ms;", fases[i], Mediana(r.fasesDF[i]), Percentil(r.fasesDF[i], 0.95));
                    std::printf("\n");
                }
                if (!r.detalhes.empty()) {
                    std::printf("server work per action (mean; transactions exact at one station): "
                                "| action | transactions | page fetches | page reads | page marks | page writes | rows by index | rows in order | server CPU us |\n");
                    for (const char *a : Acoes) {
                        if (!r.detalhes.count(a))
                            continue;
                        const auto &[n, soma] = r.detalhes.at(a);
                        std::printf("  | %s |", a);
                        for (int i = 0; i < Sonda::Campos; ++i)
                            std::printf(" %.1f |", double(soma[size_t(i)]) / n);
                        std::printf("\n");
                    }
                }
                for (const QString &o : r.outras)
                    std::printf("  recusa: %s\n", qPrintable(o));
                if (monitor) {
                    std::printf("\n");
                    monitor->imprime();
                }
                c.conecta(endereco, s.usuario(), s.senha());
                Fixo pares;
                const bool certo = confere(c, antes, r, &pares, transmissor.get());
                transmissor.reset();
                c.desconecta();
                std::printf("\nchecks: %s (%lld fiscal numbers, %s pairs confirmed, %lld settlements, %lld payments on "
                            "account%s)\n\n",
                            certo ? "all held" : "FAILED", qint64(r.numeros.size()), qPrintable(pares.paraTexto()),
                            qint64(r.baixas.size()), qint64(r.contas.size()),
                            comNFe ? qPrintable(QStringLiteral(", %1 NF-e answered (%2 issues, %3 cancellations)")
                                                    .arg(r.emitidas.size() + r.canceladas.size())
                                                    .arg(r.emitidas.size())
                                                    .arg(r.canceladas.size()))
                                   : "");
                std::fflush(stdout);
                tudoCerto = tudoCerto && certo;
                QFile::remove(noServidor);
                Ponto &pt = pontos[{u, n, rodada}];
                pt.porSegundo = r.acoes / r.segundos;
                pt.dfMediana = r.ms.count("df") ? Mediana(r.ms.at("df")) : 0;
                pt.dfP95 = r.ms.count("df") ? Percentil(r.ms.at("df"), 0.95) : 0;
            }
        }
    }
    resume(pontos, usuarios, estacoes, rodadas);
    DestroiModulos();
    return tudoCerto ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && !std::strcmp(argv[1], "--estacao"))
        return estacao(argc, argv);
    return pai(argc, argv);
}
