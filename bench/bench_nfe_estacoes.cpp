// The NF-e exchange shared by N station processes on one server, against a stand-in
// transmitter answering in a time drawn between two bounds (1 to 10 s, as the real one), run
// for a number of rounds while the exchange is disturbed, one disturbance a round:
//
//   morte      a station killed (SIGKILL) at a random moment of the round, or, every other
//              round, killing itself at a random moment a step can be cut ("preparada",
//              "registrada", "entregue", "lida", "gravada"); it comes back for the next round
//   para       a user who stops waiting: a station answers "Não" to its first "Permanece
//              aguardando?" of the round
//   servidor   the server killed at a random moment of the round and started again (the
//              stations reconnect before their next action)
//   congela    a station stopped (SIGSTOP: its program frozen, its machine still answering)
//              at a moment a step can be cut, the moments in turn round after round, and
//              woken 150 s later (it finds its connection ended and reconnects); printed: the
//              longest action of the others in such a round (their wait for it included)
//   descarte-autoriza, descarte-rejeita, descarte-sem
//              a request the transmitter holds given up: one station's NF-e of the round, or in
//              every third round a voiding of its own (the victim, never station 1's) goes
//              first and the transmitter holds it; the others
//              then ask, and station 1, a full-access user, answers "Não" to its first "Outra
//              solicitação ... Permanece aguardando?" and gives the request up; the
//              transmitter then authorises it late, rejects it late (naming no document), or
//              never answers it
//
// In each round every station issues the NF-e of a document of its own (TQUELTANFe::EmiteNFe,
// the document form's call after "Emitir NF-e ?"); every fourth round it also cancels its
// document of the round before (nfe::CancelaDocumento, the listing's call), and in the round
// after that voids a range of two numbers no document uses (nfe::InutilizaFaixa, the voiding
// form's call, "Confirma inutilização?" answered yes).  The transmitter
// authorises two documents in three and rejects the others, a rejection naming no document.
// After the rounds one station issues one more NF-e, waiting as long as it takes: every
// request left out is answered and recorded first; what the transmitter answers after it (a
// request given up that it still held) is read by further looks until it holds nothing.
// Then the checks, against every answer the transmitter gave:
//   - mismatches: a document whose record (PRINT "Sim", OPERACAO "08") is not what the
//     transmitter answered for its own issue or cancellation, a range recorded voided
//     (NFE_INUTILIZAR) that the transmitter did not accept or the reverse, or a station told
//     the answer of another document;
//   - double: an operation on a document the transmitter was asked for twice (an issue
//     authorised twice among them);
//   - lost: an answer not kept with its request (NFE_SOLICITACAO, the answer's bytes, its
//     document and operation), or a request still out or a file left in the transmitter's
//     folders at the end;
//   - unattributed (not a failure): an answer naming no document kept as a row of its own
//     because more than one request could still be answered by it; unsettled (not a
//     failure): requests given up whose answer was never read at the end; held (not a
//     failure): answers the transmitter kept until the one before was read, as it never
//     writes over an answer nobody has read.
// A run with any of them makes the program end with 1.  Times: each NF-e action's wall time
// (min / median / p95) with the stations' processor time per action and the server's.
//
//     bench_nfe_estacoes [--estacoes 2,5] [--cenarios morte,para,servidor,congela] [--rodadas 200]
//                        [--atraso 1000-10000] [--olhar MS] [--semente N] [--minutos M]
//                        [--servidor HOST:/PASTA --senha SENHA]
//
// --servidor runs the stations on a Firebird server already running on this machine (the
// LAN script's: localhost:/var/lib/firebird/3.0/data), each case in a database of its own
// named bancada-nfe-*.fdb, removed at the end; without it, on the test programs' private
// server.
//
// --minutos bounds each case's time: no round starts after M minutes of the case (the last
// NF-e and the checks still run, on the rounds done, and the table says how many).
//
// --olhar is the interval between looks (default 1000 ms; the program's is 7 s, which no
// transmitter of 1 to 10 s would show the "keep waiting?" question to); with --atraso scaled
// down, scale it down too.

#include "core/db/conexao.h"
#include "core/mensagens.h"
#include "core/modulos/modulos.h"
#include "core/modulos/tfmodule.h"
#include "core/relogio.h"
#include "core/usecundaria_dados.h"
#include "fiscal_issued/nfe_troca.h"
#include "fiscal_issued/transmissor_em_thread.h"
#include "support/banco_teste.h"
#include "support/servidor_teste.h"

#include "estacoes_comum.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <unistd.h>
#include <vector>

using namespace vx;

namespace {

const char *const Justificativa = "Cancelamento pedido pelo cliente na bancada";
const char *const JustificativaInutil = "Numeracao pulada por falha de impressao na bancada";
const char *const Momentos[] = {"preparada", "registrada", "entregue", "lida", "gravada"};

using bancada::CpuMs;
using bancada::CpuMsDe;
using bancada::Mediana;
using bancada::Percentil;

// ---------------------------------------------------------------------------------------
// A station

// The station's user: "keep waiting?" answered yes, but no the first time when told to stop
// (para); every other message kept, the last one told with the action's outcome.
class Usuario : public CanalMensagens
{
public:
    BotaoMsg mostra(TipoMsg, const QString &texto, const QList<BotaoMsg> &botoes) override
    {
        if (texto.startsWith(QStringLiteral("Descartar a solicitação")))
            return descartar ? BotaoMsg::Sim : BotaoMsg::Nao;
        if (descartar && texto.startsWith(QStringLiteral("Outra solicitação")) &&
            texto.endsWith(QLatin1String("Permanece aguardando?")))
            return BotaoMsg::Nao;
        if (texto.endsWith(QStringLiteral("Confirma inutilização?")))
            return BotaoMsg::Sim;
        if (texto.endsWith(QLatin1String("Permanece aguardando?"))) {
            ++perguntas;
            if (parar) {
                parar = false;
                parou = true;
                return BotaoMsg::Nao;
            }
            return BotaoMsg::Sim;
        }
        ultima = texto;
        return botoes.contains(BotaoMsg::Nao) ? BotaoMsg::Nao : botoes.value(0, BotaoMsg::Ok);
    }
    QString ultima;
    bool parar = false, parou = false;
    bool descartar = false;   // a full-access user who gives up another station's request
    int perguntas = 0;
};

void conectada()
{
    db::Conexao *c = FModule->conexao();
    c->confere();
    while (!c->conectado()) {
        try {
            c->reconecta();
        } catch (const std::exception &) {
            QThread::msleep(200);
        }
    }
}

// --estacao ENDERECO SENHA INDICE PASTA_IN PASTA_OUT OLHAR_MS: reads "emite N [para]
// [morre=MOMENTO]", "cancela N [...]" and "inutiliza N M [...]" from its input, one action each, and prints
// "feito ACAO N RESULTADO MS CPU PAROU MENSAGEM" for each.
int estacao(int argc, char **argv)
{
    if (argc != 8)
        return 2;
    QCoreApplication app(argc, argv);
    const QString endereco = QString::fromLocal8Bit(argv[2]);
    const int indice = std::atoi(argv[4]);
    Usuario usuario;
    InstalaCanalMensagens(&usuario);
    CriaModulos();
    FModule->Conecta(endereco, QStringLiteral("SYSDBA"), QString::fromLocal8Bit(argv[3]));
    UsuarioAtual = QStringLiteral("EST%1").arg(indice + 1, 2, 10, QLatin1Char('0'));
    nfe::TQUELTANFe t(nfe::CNPJEmpresa());
    t.pastaEntrada = QString::fromLocal8Bit(argv[5]);
    t.pastaSaida = QString::fromLocal8Bit(argv[6]);
    // The program's folder of each station: beside the transmitter's, in the run's folder
    // (a killed station leaves nothing behind elsewhere).
    t.pastaLocal = QFileInfo(t.pastaEntrada).absolutePath() + QStringLiteral("/estacao-%1").arg(indice + 1);
    QDir().mkpath(t.pastaLocal);
    t.estacao = QStringLiteral("ESTACAO-%1").arg(indice + 1);
    t.intervaloMs = std::atoi(argv[7]);
    t.assentaMs = std::min(300, std::max(5, t.intervaloMs / 3));
    t.espera = [](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); };
    t.antesDeOlhar = [] {};
    QByteArray morrerEm, congelarEm;
    t.aoPasso = [&morrerEm, &congelarEm](const char *m) {
        if (!morrerEm.isEmpty() && morrerEm == m) {
            std::fflush(stdout);
            ::kill(::getpid(), SIGKILL);
        }
        if (!congelarEm.isEmpty() && congelarEm == m) {
            congelarEm.clear();
            bancada::Congela(150);
        }
    };
    std::printf("pronto\n");
    std::fflush(stdout);
    char linha[256];
    while (std::fgets(linha, sizeof linha, stdin)) {
        const QList<QByteArray> c = QByteArray(linha).trimmed().split(' ');
        const QByteArray acao = c.value(0);
        if (acao == "fim")
            break;
        const QString numero = QString::fromLatin1(c.value(1));
        usuario.parar = c.contains("para");
        usuario.descartar = c.contains("descarta");
        Administrador = usuario.descartar;
        usuario.parou = false;
        usuario.ultima.clear();
        morrerEm.clear();
        congelarEm.clear();
        for (const QByteArray &p : c) {
            if (p.startsWith("morre="))
                morrerEm = p.mid(6);
            if (p.startsWith("congela="))
                congelarEm = p.mid(8);
        }
        QElapsedTimer relogio;
        relogio.start();
        const double cpu0 = CpuMs();
        bool r = false;
        try {
            conectada();
            r = acao == "cancela"     ? nfe::CancelaDocumento(t, numero, QString::fromLatin1(Justificativa))
                : acao == "inutiliza" ? nfe::InutilizaFaixa(t, numero, QString::fromLatin1(c.value(2)),
                                                            QString::fromLatin1(JustificativaInutil))
                : acao == "danfe" ? t.ImprimeDANFE(numero)
                                  : t.EmiteNFe(numero);
        } catch (const std::exception &e) {
            // What the program's error handler would show (a connection lost mid-action).
            usuario.ultima = QString::fromUtf8(e.what());
        }
        QString m = usuario.ultima.left(300);
        m.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        std::printf("feito %s %s %d %.1f %.1f %d %s\n", acao.constData(), qPrintable(numero), r ? 1 : 0,
                    double(relogio.nsecsElapsed()) / 1e6, CpuMs() - cpu0, usuario.parou ? 1 : 0, qPrintable(m));
        std::fflush(stdout);
    }
    DestroiModulos();
    return 0;
}

// ---------------------------------------------------------------------------------------
// The parent

struct Feito {
    int estacao = -1;
    QString acao, numero, mensagem;
    bool resultado = false, parou = false;
    double ms = 0, cpu = 0;
};

class Estacoes
{
public:
    Estacoes(const char *programa, int n, const QStringList &args) : programa_(programa), args_(args)
    {
        for (int i = 0; i < n; ++i)
            ps_.push_back(inicia(i));
        ocupadas_.assign(size_t(n), 0);
    }
    ~Estacoes()
    {
        for (auto &p : ps_) {
            p->write("fim\n");
            p->waitForBytesWritten();
        }
        for (auto &p : ps_)
            if (!p->waitForFinished(30000))
                p->kill();
    }
    int quantas() const { return int(ps_.size()); }
    void manda(int i, const QByteArray &comando)
    {
        ps_[size_t(i)]->write(comando + '\n');
        ps_[size_t(i)]->waitForBytesWritten();
        ++ocupadas_[size_t(i)];
    }
    bool ocupada(int i) const { return ocupadas_[size_t(i)] > 0; }
    int pendentes() const
    {
        int n = 0;
        for (int o : ocupadas_)
            n += o;
        return n;
    }
    // Kills a station at once; it comes back for the next commands (the ones it had are lost).
    void mata(int i)
    {
        ps_[size_t(i)]->kill();
        ps_[size_t(i)]->waitForFinished(10000);
        recolhe(i);
        reinicia(i);
        ++mortas;
    }
    // What the stations finished since the last call; a station found dead (it killed itself)
    // comes back.
    std::vector<Feito> colhe()
    {
        std::vector<Feito> r;
        for (int i = 0; i < quantas(); ++i) {
            QProcess &p = *ps_[size_t(i)];
            p.waitForReadyRead(5);
            while (p.canReadLine())
                trata(i, p.readLine(), r);
            if (p.state() == QProcess::NotRunning) {
                recolhe(i, &r);
                reinicia(i);
                ++mortas;
            }
        }
        return r;
    }
    int mortas = 0;

private:
    std::unique_ptr<QProcess> inicia(int i)
    {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList a{QStringLiteral("--estacao")};
        a << args_.value(0) << args_.value(1) << QString::number(i) << args_.mid(2);
        p->start(QString::fromLocal8Bit(programa_), a);
        while (!p->canReadLine())
            if (!p->waitForReadyRead(120000))
                throw std::runtime_error("estação não ficou pronta");
        p->readLine();
        return p;
    }
    void reinicia(int i)
    {
        ps_[size_t(i)] = inicia(i);
        ocupadas_[size_t(i)] = 0;
    }
    void recolhe(int i, std::vector<Feito> *r = nullptr)
    {
        QProcess &p = *ps_[size_t(i)];
        std::vector<Feito> v;
        for (const QByteArray &l : p.readAllStandardOutput().split('\n'))
            trata(i, l, r ? *r : v);
    }
    void trata(int i, const QByteArray &l, std::vector<Feito> &r)
    {
        const QList<QByteArray> c = l.trimmed().split(' ');
        if (c.value(0) != "feito")
            return;
        Feito f;
        f.estacao = i;
        f.acao = QString::fromLatin1(c.value(1));
        f.numero = QString::fromLatin1(c.value(2));
        f.resultado = c.value(3) == "1";
        f.ms = c.value(4).toDouble();
        f.cpu = c.value(5).toDouble();
        f.parou = c.value(6) == "1";
        f.mensagem = QString::fromUtf8(l.trimmed()).section(QLatin1Char(' '), 7);
        --ocupadas_[size_t(i)];
        r.push_back(f);
    }

    const char *programa_;
    QStringList args_;
    std::vector<std::unique_ptr<QProcess>> ps_;
    std::vector<int> ocupadas_;
};

QString numeroDoc(int n) { return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')); }

// The documents of the run: a header and an item each.
void criaDocumentos(db::Conexao &c, int ultimo)
{
    c.executa(QStringLiteral(
                  "execute block as declare i integer = 1; declare n varchar(10); begin while (i <= %1) do begin "
                  "n = lpad(i, 6, '0'); "
                  "insert into PADF (CODIGO, OPERACAO, CFOP1, CFOPDESCR, DTEMISSAO, DTSAIDA, HSSAIDA, FATURA, CODCLIENTE, "
                  "CLIENTE, ENDER, BAIRRO, CEP, CIDADE, UF, PJ, CNPJ_CPF, VALOR, PRINT, FLAG) values (:n, '03', '5.101', "
                  "'VENDA', '2024-05-17', '2024-05-17', '10:30', 1, 1, 'CALCADOS DO CLIENTE LTDA', 'RUA A, 10', 'CENTRO', "
                  "'60.000-000', 'FORTALEZA', 'CE', 'Sim', '12.345.678/0001-95', 100, '', 1); "
                  "insert into PADFITEM (CODDF, CODPROD, PROD, UNID, QUANT, VRBRUTO, VRLIQ, NCM, CST, FLAG) values "
                  "(:n, 'P1', 'SAPATO P1', 'PR', 2, 50, 50, '6403', '000', 1); i = i + 1; end end")
                  .arg(ultimo));
}

struct Resultado {
    int rodadas = 0, pedidos = 0, divergencias = 0, duplas = 0, perdidas = 0, perguntas = 0;
    int paradas = 0, mortas = 0, reinicios = 0, semDono = 0, pendentes = 0, retidas = 0;
    double segundos = 0, cpuServidor = 0;
    std::vector<double> ms, cpu;
    QStringList exemplos;
    // congela: each round's longest action of the stations not stopped, and what the stopped
    // station was told when it woke
    std::vector<double> msOutras;
    QStringList acordadas;
};

void falha(Resultado &r, int *contador, const QString &t)
{
    ++*contador;
    if (r.exemplos.size() < 12)
        r.exemplos << t;
}

// The checks after a run (see the top of the file).
void confere(db::Conexao &c, const teste::TransmissorEmThread &tx, const std::vector<Feito> &feitos, int ultimo,
             const QString &pastaIn, const QString &pastaOut, Resultado &r)
{
    std::map<std::pair<int, QString>, std::vector<teste::TransmissorEmThread::Resposta>> porPedido;
    for (const auto &a : tx.respostas())
        porPedido[{a.operacao, a.numero}].push_back(a);
    for (const auto &[chave, v] : porPedido)
        if (v.size() > 1)
            falha(r, &r.duplas, QStringLiteral("operação %1 do documento %2 pedida %3 vezes").arg(chave.first).arg(chave.second).arg(v.size()));
    // Each document's record against the transmitter's answers for it.
    for (int n = 1; n <= ultimo; ++n) {
        const QString d = numeroDoc(n);
        const auto l = c.linhas(QStringLiteral("select Print, Operacao from PADF where Flag <> 3 and Codigo = ?"), {d});
        if (l.size() != 1) {
            falha(r, &r.divergencias, QStringLiteral("documento %1: %2 linhas").arg(d).arg(l.size()));
            continue;
        }
        auto aceita = [&](int op) {
            const auto it = porPedido.find({op, d});
            return it != porPedido.end() && std::any_of(it->second.begin(), it->second.end(), [](const auto &a) { return a.aceito; });
        };
        if ((l[0][0].toString().trimmed() == QLatin1String("Sim")) != aceita(1))
            falha(r, &r.divergencias, QStringLiteral("documento %1: PRINT '%2', a emissão %3").arg(d, l[0][0].toString(),
                                                                                                aceita(1) ? "autorizada" : "não autorizada"));
        if ((l[0][1].toString().trimmed() == QLatin1String("08")) != aceita(2))
            falha(r, &r.divergencias, QStringLiteral("documento %1: OPERACAO '%2', o cancelamento %3").arg(d, l[0][1].toString(),
                                                                                                       aceita(2) ? "aceito" : "não aceito"));
    }
    // Each range's record (its NFE_INUTILIZAR row) against the transmitter's answers for it.
    std::set<QString> inutilizadas;
    for (const QVariantList &l : c.linhas(QStringLiteral("select ID_NFe_Ini from NFe_Inutilizar where Flag <> 3")))
        inutilizadas.insert(numeroDoc(l[0].toInt()));
    std::set<QString> aceitas;
    for (const auto &a : tx.respostas())
        if (a.operacao == 3 && a.aceito)
            aceitas.insert(a.numero);
    for (const QString &i : aceitas)
        if (!inutilizadas.count(i))
            falha(r, &r.divergencias, QStringLiteral("inutilização de %1 aceita e não registrada").arg(i));
    for (const QString &i : inutilizadas)
        if (!aceitas.count(i))
            falha(r, &r.divergencias, QStringLiteral("inutilização de %1 registrada sem ter sido aceita").arg(i));
    // Every answer kept with its own request.
    std::multiset<QString> guardadas, semDono;
    for (const QVariantList &l : c.linhas(QStringLiteral("select Operacao, Documento, Resposta from NFE_SOLICITACAO where Situacao = 'R'"))) {
        if (l[1].toString().trimmed().isEmpty())
            semDono.insert(l[2].toString());   // an answer no request could be told for
        else
            guardadas.insert(l[0].toString() + QLatin1Char('|') + l[1].toString().trimmed() + QLatin1Char('|') + l[2].toString());
    }
    for (const auto &a : tx.respostas()) {
        const auto it = guardadas.find(QString::number(a.operacao) + QLatin1Char('|') + a.numero + QLatin1Char('|') +
                                       QString::fromLatin1(a.bytes));
        const auto sem = semDono.find(QString::fromLatin1(a.bytes));
        if (it != guardadas.end()) {
            guardadas.erase(it);
        } else if (sem != semDono.end()) {
            semDono.erase(sem);
            ++r.semDono;
        } else {
            falha(r, &r.perdidas, QStringLiteral("resposta da operação %1 do documento %2 não guardada com a sua solicitação")
                                      .arg(a.operacao).arg(a.numero));
        }
    }
    for (const QString &g : semDono)
        falha(r, &r.divergencias, QStringLiteral("resposta sem documento que o transmissor não deu: %1").arg(g.left(60)));
    for (const QString &g : guardadas)
        falha(r, &r.divergencias, QStringLiteral("solicitação com resposta que o transmissor não deu: %1").arg(g.left(60)));
    r.retidas = tx.retidas;
    const int abertas = c.valor(QStringLiteral("select count(*) from NFE_SOLICITACAO where Situacao = 'A'")).toInt();
    r.pendentes = c.valor(QStringLiteral("select count(*) from NFE_SOLICITACAO where Situacao = 'D'")).toInt();
    if (abertas > 0)
        falha(r, &r.perdidas, QStringLiteral("%1 solicitações sem resposta registrada no fim").arg(abertas));
    const QStringList sobras = QDir(pastaIn).entryList(QDir::Files) + QDir(pastaOut).entryList(QDir::Files);
    if (!sobras.isEmpty())
        falha(r, &r.perdidas, QStringLiteral("arquivos nas pastas no fim: %1").arg(sobras.join(QLatin1Char(' '))));
    // What each station was told: the answer of its own document.
    for (const Feito &f : feitos) {
        if (!f.mensagem.startsWith(QLatin1String("Status da NF-e:")))
            continue;
        const int op = f.acao == QLatin1String("cancela")     ? 2
                       : f.acao == QLatin1String("inutiliza") ? 3
                       : f.acao == QLatin1String("danfe")     ? 4
                                                              : 1;
        const auto it = porPedido.find({op, f.numero});
        const bool aceito = it != porPedido.end() && !it->second.empty() && it->second.back().aceito;
        const bool nomeiaOutro = f.mensagem.contains(QLatin1String("Nota fiscal processada: ")) &&
                                 !f.mensagem.contains(QLatin1String("Nota fiscal processada: ") + f.numero);
        if (it == porPedido.end() || f.resultado != aceito || nomeiaOutro)
            falha(r, &r.divergencias, QStringLiteral("%1 %2: a estação ouviu '%3'").arg(f.acao, f.numero, f.mensagem.left(80)));
    }
}

// Where a run's database lives: the private server of the test programs, or (--servidor) a
// Firebird server already running on this machine, such as the one the LAN script installs,
// in a database of the bench's own name that it removes at the end.  That server is shared:
// it is never stopped (no "servidor" case there), and its processor time is not measured.
struct Servidor {
    QString externo;   // "host:/pasta" of the other server; empty for the private one
    QString senha;     // its SYSDBA password

    bool proprio() const { return externo.isEmpty(); }
    QString pasta() const { return externo.section(QLatin1Char(':'), 1); }
    // The run's database, a copy of the template (empty when it could not be made).
    QString copia(const QString &nome) const
    {
        if (proprio())
            return teste::ServidorTeste::instancia().copiaBancoModelo(nome);
        const QString destino = QDir(pasta()).filePath(QStringLiteral("bancada-") + nome);
        QFile::remove(destino);
        if (!QFile::copy(teste::BancoModelo(), destino))
            return QString();
        QFile::setPermissions(destino, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const QFileInfo dono(pasta());
        if (::chown(QFile::encodeName(destino).constData(), dono.ownerId(), dono.groupId()) != 0)
            return QString();
        return destino;
    }
    QString endereco(const QString &banco) const
    {
        return proprio() ? teste::ServidorTeste::instancia().endereco(banco) : externo.section(QLatin1Char(':'), 0, 0) + QLatin1Char(':') + banco;
    }
    QString usuario() const { return QStringLiteral("SYSDBA"); }
    QString senhaDoBanco() const { return proprio() ? teste::ServidorTeste::instancia().senha() : senha; }
    qint64 pid() const { return proprio() ? teste::ServidorTeste::instancia().pid() : 0; }
};

Resultado roda(const char *programa, const Servidor &s, int n, const QString &cenario, int rodadas, int atrasoMin,
               int atrasoMax, int olhar, unsigned semente, double minutos)
{
    Resultado r;
    const QString banco = s.copia(QStringLiteral("nfe-%1-%2.fdb").arg(cenario).arg(n));
    if (banco.isEmpty())
        throw std::runtime_error("banco da bancada não copiado");
    const QString endereco = s.endereco(banco);
    const int porRodada = n;
    const int ultimo = rodadas * porRodada + 1;   // the last one: the drain's
    {
        db::Conexao c;
        c.conecta(endereco, s.usuario(), s.senhaDoBanco());
        criaDocumentos(c, ultimo);
        c.desconecta();
    }
    QTemporaryDir pastas;
    const QString in = pastas.filePath(QStringLiteral("In")), out = pastas.filePath(QStringLiteral("Out"));
    QDir().mkpath(in);
    QDir().mkpath(out);
    teste::TransmissorEmThread tx(in, out, atrasoMin, atrasoMax, semente, true);
    // The victim of a discard round: held by the transmitter well past the full-access user's
    // question (seven looks), then answered as the case says, or never.
    const bool descarte = cenario.startsWith(QLatin1String("descarte-"));
    std::mutex mVitima;
    QString vitima;
    int opVitima = 1;
    std::atomic<bool> vitimaTomada{false};
    if (descarte) {
        tx.retem = [&, olhar](const nfe::PedidoNFe &p, bool *aceito, bool *responde) {
            std::lock_guard<std::mutex> g(mVitima);
            if (p.operacao != opVitima || (p.operacao == 3 ? p.inicial : p.numero) != vitima)
                return -1;
            vitimaTomada = true;
            *aceito = cenario == QLatin1String("descarte-autoriza");
            *responde = cenario != QLatin1String("descarte-sem");
            return 7 * olhar * 2 + 3000;
        };
    }
    Estacoes est(programa, n, {endereco, s.senhaDoBanco(), in, out, QString::number(olhar)});
    std::mt19937 sorte(semente * 31u + unsigned(n));
    auto entre = [&sorte](int a, int b) { return std::uniform_int_distribution<int>(a, b)(sorte); };
    std::vector<Feito> feitos;
    // The server's processor time over the run, across its restarts.
    double cpuServidor = 0, baseServidor = CpuMsDe(s.pid());
    QElapsedTimer relogio;
    relogio.start();
    const double mediaMs = (atrasoMin + atrasoMax) / 2.0;
    for (int rodada = 0; rodada < rodadas; ++rodada) {
        if (minutos > 0 && relogio.elapsed() >= minutos * 60000)
            break;
        // The round's actions, one line per station.
        const bool cancela = rodada % 4 == 3;
        // Every fourth round (one after the cancellations) every station also voids a range of
        // two numbers of its own, which no document uses; in every third discard round the
        // request given up is a station's voiding.
        const bool inutiliza = rodada % 4 == 1;
        const bool vitimaInutiliza = descarte && rodada % 3 == 2;
        auto faixa = [&](int estacao, int qual) {
            const int primeiro = 500000 + 4 * (rodada * porRodada + estacao) + 2 * qual;
            return numeroDoc(primeiro).toLatin1() + ' ' + numeroDoc(primeiro + 1).toLatin1();
        };
        const int pedidos = n * (1 + (cancela ? 1 : 0) + (inutiliza ? 1 : 0)) + (vitimaInutiliza && n > 1 ? 1 : 0);
        // The disturbance: when, and who.
        const int quando = entre(0, int(pedidos * mediaMs));
        const int quem = entre(0, n - 1);
        const bool porMomento = cenario == QLatin1String("morte") && rodada % 2 == 1;
        const bool congela = cenario == QLatin1String("congela");
        const size_t feitosAntes = feitos.size();
        const int alvo = n > 1 ? (quem == 1 ? 0 : quem) : -1;   // the victim: never the full-access station
        if (descarte && alvo >= 0) {
            const QByteArray pedido = vitimaInutiliza ? faixa(alvo, 1) : numeroDoc(rodada * porRodada + alvo + 1).toLatin1();
            {
                std::lock_guard<std::mutex> g(mVitima);
                vitima = QString::fromLatin1(pedido.left(6));
                opVitima = vitimaInutiliza ? 3 : 1;
                vitimaTomada = false;
            }
            est.manda(alvo, (vitimaInutiliza ? "inutiliza " : "emite ") + pedido);
            QElapsedTimer espera;
            espera.start();
            while (!vitimaTomada && espera.elapsed() < 60000)
                for (Feito &f : est.colhe())
                    feitos.push_back(f);
            if (!vitimaTomada)
                throw std::runtime_error("o pedido da vítima não chegou ao transmissor");
        }
        for (int i = 0; i < n; ++i) {
            QByteArray extra;
            if (cenario == QLatin1String("para") && i == quem)
                extra = " para";
            if (porMomento && i == quem)
                extra = QByteArray(" morre=") + Momentos[entre(0, 4)];
            if (congela && i == quem)
                extra = QByteArray(" congela=") + Momentos[rodada % 5];
            if (descarte && i == 1)
                extra = " descarta";
            if (!(descarte && i == alvo && !vitimaInutiliza))
                est.manda(i, "emite " + numeroDoc(rodada * porRodada + i + 1).toLatin1() + extra);
            if (cancela)
                est.manda(i, "cancela " + numeroDoc((rodada - 1) * porRodada + i + 1).toLatin1());
            if (inutiliza)
                est.manda(i, "inutiliza " + faixa(i, 0));
        }
        r.pedidos += pedidos;
        QElapsedTimer t;
        t.start();
        bool perturbado = porMomento || congela || cenario == QLatin1String("para") || descarte;
        while (est.pendentes() > 0) {
            for (Feito &f : est.colhe())
                feitos.push_back(f);
            if (!perturbado && t.elapsed() >= quando) {
                perturbado = true;
                if (cenario == QLatin1String("servidor")) {
                    teste::ServidorTeste &p = teste::ServidorTeste::instancia();
                    cpuServidor += CpuMsDe(s.pid()) - baseServidor;
                    baseServidor = 0;
                    p.derruba();
                    if (!p.reinicia())
                        throw std::runtime_error("servidor não voltou");
                    ++r.reinicios;
                } else if (est.ocupada(quem)) {
                    est.mata(quem);
                }
            }
            if (t.elapsed() > 40 * (pedidos * mediaMs + 10000))
                throw std::runtime_error("rodada sem fim");
        }
        ++r.rodadas;
        if (congela) {
            double outras = 0;
            for (size_t k = feitosAntes; k < feitos.size(); ++k) {
                if (feitos[k].estacao != quem)
                    outras = std::max(outras, feitos[k].ms);
                else if (feitos[k].acao == QLatin1String("emite"))
                    r.acordadas << QStringLiteral("%1: %2").arg(QString::fromLatin1(Momentos[rodada % 5]), feitos[k].mensagem.left(70));
            }
            r.msOutras.push_back(outras);
        }
        if (rodada % 10 == 9) {
            std::fprintf(stderr, "  %s, %d estações: %d rodadas, %.0f s\n", qPrintable(cenario), n, rodada + 1,
                         relogio.elapsed() / 1000.0);
        }
    }
    // One more NF-e, waited for as long as it takes: everything out answered first.  A request
    // given up may still be answered after it (the transmitter held it, or it went after the
    // drain's own NF-e was given up): once the transmitter holds nothing, what it left in Out
    // is read by a DANFE request of a number no round uses (one it authorises, so that its own
    // answer names it), again until the transmitter holds nothing and its folders are empty.
    // The documents of the rounds not run stay as they are (never requested).
    auto faz = [&](const QByteArray &comando) {
        est.manda(0, comando);
        while (est.pendentes() > 0)
            for (Feito &f : est.colhe())
                feitos.push_back(f);
    };
    faz("emite " + numeroDoc(ultimo).toLatin1());
    const QDir dirIn(in), dirOut(out);
    for (int danfe = ultimo + 1;; ++danfe) {
        while (!tx.ocioso())
            QThread::msleep(20);
        if (dirIn.isEmpty() && dirOut.isEmpty())
            break;
        while (!teste::TransmissorEmThread::Autoriza(qulonglong(danfe)))
            ++danfe;
        faz("danfe " + numeroDoc(danfe).toLatin1());
    }
    r.segundos = relogio.elapsed() / 1000.0;
    r.cpuServidor = cpuServidor + CpuMsDe(s.pid()) - baseServidor;
    r.mortas = est.mortas;
    for (const Feito &f : feitos) {
        r.ms.push_back(f.ms);
        r.cpu.push_back(f.cpu);
        r.paradas += f.parou;
    }
    db::Conexao c;
    c.conecta(endereco, s.usuario(), s.senhaDoBanco());
    confere(c, tx, feitos, ultimo, in, out, r);
    c.desconecta();
    QFile::remove(banco);
    return r;
}

// The machine's load average over the last minute, as uptime gives it.
QString Carga()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 0) : QStringLiteral("?");
}

int pai(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QList<int> estacoes{2, 5};
    QStringList cenarios{QStringLiteral("morte"), QStringLiteral("para"), QStringLiteral("servidor")};
    int rodadas = 200, atrasoMin = 1000, atrasoMax = 10000, olhar = 1000;
    unsigned semente = 20261215u;
    double minutos = 0;
    Servidor servidor;
    for (int i = 1; i < argc; ++i) {
        const bool temValor = i + 1 < argc;
        if (!std::strcmp(argv[i], "--estacoes") && temValor)
            estacoes = bancada::ListaNumeros(argv[++i]);
        else if (!std::strcmp(argv[i], "--cenarios") && temValor)
            cenarios = QString::fromLatin1(argv[++i]).split(QLatin1Char(','), Qt::SkipEmptyParts);
        else if (!std::strcmp(argv[i], "--rodadas") && temValor)
            rodadas = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--atraso") && temValor) {
            const QStringList a = QString::fromLatin1(argv[++i]).split(QLatin1Char('-'));
            atrasoMin = a.value(0).toInt();
            atrasoMax = a.value(1, a.value(0)).toInt();
        } else if (!std::strcmp(argv[i], "--olhar") && temValor)
            olhar = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--semente") && temValor)
            semente = unsigned(std::atoll(argv[++i]));
        else if (!std::strcmp(argv[i], "--minutos") && temValor)
            minutos = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--servidor") && temValor)
            servidor.externo = QString::fromLocal8Bit(argv[++i]);
        else if (!std::strcmp(argv[i], "--senha") && temValor)
            servidor.senha = QString::fromLocal8Bit(argv[++i]);
        else {
            std::fprintf(stderr, "uso: bench_nfe_estacoes [--estacoes 2,5] [--cenarios morte,para,servidor,descarte-autoriza,"
                                 "descarte-rejeita,descarte-sem,congela] [--rodadas N] "
                                 "[--atraso MIN-MAX] [--olhar MS] [--semente N] [--minutos M] "
                                 "[--servidor HOST:/PASTA --senha SENHA]\n");
            return 2;
        }
    }
    // The template every run copies, made (when missing or older than this program) before
    // the server starts.
    teste::BancoModelo();
    if (!servidor.proprio() && cenarios.contains(QStringLiteral("servidor"))) {
        std::fprintf(stderr, "o caso \"servidor\" derruba o servidor: só no servidor próprio da bancada\n");
        return 2;
    }
    if (servidor.proprio() && !teste::ServidorTeste::instancia().disponivel()) {
        std::fprintf(stderr, "servidor de teste indisponível: %s\n", qPrintable(teste::ServidorTeste::instancia().motivo()));
        return 1;
    }
    std::printf("NF-e stations: %d rounds, transmitter %d-%d ms, a look every %d ms, seed %u\n\n", rodadas, atrasoMin,
                atrasoMax, olhar, semente);
    std::printf("| scenario | stations | rounds | requests | mismatches | double | lost | unattributed | unsettled | held answers | "
                "stopped | killed | server restarts | NF-e action min / median / p95 | station CPU per action median | server CPU | "
                "wall | load (start / end) |\n"
                "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    std::fflush(stdout);
    bool certo = true;
    for (const QString &cenario : cenarios) {
        for (int n : estacoes) {
            const QString cargaAntes = Carga();
            const Resultado r = roda(argv[0], servidor, n, cenario, rodadas, atrasoMin, atrasoMax, olhar, semente, minutos);
            std::printf("| %s | %d | %d | %d | %d | %d | %d | %d | %d | %d | %d | %d | %d | %.0f / %.0f / %.0f ms | %.1f ms | %s | %.0f s "
                        "| %s / %s |\n",
                        qPrintable(cenario), n, r.rodadas, r.pedidos, r.divergencias, r.duplas, r.perdidas, r.semDono,
                        r.pendentes, r.retidas, r.paradas, r.mortas,
                        r.reinicios, r.ms.empty() ? 0.0 : *std::min_element(r.ms.begin(), r.ms.end()), Mediana(r.ms),
                        Percentil(r.ms, 0.95), Mediana(r.cpu),
                        servidor.proprio() ? qPrintable(QString::number(r.cpuServidor / 1000.0, 'f', 1) + QStringLiteral(" s")) : "-",
                        r.segundos, qPrintable(cargaAntes), qPrintable(Carga()));
            if (!r.msOutras.empty())
                std::printf("  others' longest action in a round with a station stopped: max %.1f s, median %.1f s\n",
                            *std::max_element(r.msOutras.begin(), r.msOutras.end()) / 1000.0, Mediana(r.msOutras) / 1000.0);
            for (const QString &a : r.acordadas)
                std::printf("  stopped at %s\n", qPrintable(a));
            for (const QString &e : r.exemplos)
                std::printf("  FALHA: %s\n", qPrintable(e));
            std::fflush(stdout);
            certo = certo && r.divergencias == 0 && r.duplas == 0 && r.perdidas == 0;
        }
    }
    if (servidor.proprio())
        teste::ServidorTeste::instancia().para();
    return certo ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && !std::strcmp(argv[1], "--estacao"))
        return estacao(argc, argv);
    return pai(argc, argv);
}
