// The upgrade of a database on a server (`vorelix-newdb --atualiza servidor:caminho`, the tool
// as a process) while the LAN's stations keep trying to open it as SYSDBA, one of them saving:
// no station gets in from the moment the upgrade shuts the database to the moment the upgraded
// copy is in place, each told in Portuguese why; every save a station was told was done is
// kept; the upgrade completes, and the database ends online, upgraded, with synchronous writes
// as before, whole to the engine's validation, the original kept beside it under one name.
// Killed at any moment, the next run completes it.

#include "core/backup/servico_manutencao.h"
#include "core/db/conexao.h"
#include "core/db/erro_banco.h"
#include "core/schema/atualizacao.h"
#include "core/schema/atualizacao_na_copia.h"
#include "core/schema/catalogo.h"
#include "core/schema/comando_newdb.h"
#include "support/banco_antigo.h"
#include "support/banco_teste.h"
#include "support/disco_cheio.h"
#include "support/ferramenta_parada.h"
#include "support/servidor_teste.h"
#include "test_schema_apoio.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <unistd.h>
#include <thread>
#include <vector>

using namespace vx;
using namespace vx::schema;

// Named: the test program is built in batches of sources, and the other upgrade tests have
// helpers of the same names.
namespace atualizacao_servidor {

using Saida = teste::SaidaNewdb;
// The command as the shell runs it.
constexpr auto &newdb = teste::RodaNewdb;
constexpr auto &esquemaNovo = teste::EsquemaDeBancoNovo;

// Stations that keep trying to open a database on a server while its upgrade runs, each every
// 100 ms as SYSDBA (as the LAN's stations log in): `batem` only open it and let it go, one
// more saves a colour each time it gets in.  A station whose attempt took longer (a loaded
// machine, where the server runs the refusal slowly) waits that long before the next: six
// knocking back to back would then hold, nearly all the time, the one attachment a database
// shut by a killed run admits, which the upgrade's next run must get, where the stations of a
// LAN, each refused in moments and opened again by its user, hold it seldom.  With `ficam`,
// each stays once it got in, as the program does, until para().  What each attempt met is
// kept with its time.
class EstacoesBatendo {
public:
    EstacoesBatendo(const QString &endereco, const QString &senha, int batem = 5, bool ficam = false)
        : m_endereco(endereco), m_senha(senha), m_ficam(ficam)
    {
        m_relogio.start();
        for (int i = 0; i < batem; ++i)
            m_linhas.emplace_back([this] { bate(false); });
        m_linhas.emplace_back([this] { bate(true); });
    }
    ~EstacoesBatendo() { para(); }
    void para()
    {
        m_fim = true;
        for (std::thread &t : m_linhas)
            if (t.joinable())
                t.join();
    }
    qint64 agora() const { return m_relogio.elapsed(); }

    struct Tentativa {
        qint64 quando;      // when it began (an attempt may take a while on a loaded machine)
        bool entrou;
        QString mensagem;   // the station's message when refused
        int versao = -1;    // the version of the database it got into
        // Into a database not yet upgraded: the original, which no station may reach during
        // the upgrade.  One that began just before the copy took the name may get into the
        // copy, upgraded and in place, which is where it should be.
        bool entrouNoOriginal() const { return entrou && versao != VersaoAtual(); }
    };
    std::vector<Tentativa> tentativas() const
    {
        std::lock_guard<std::mutex> g(m_trava);
        return m_tentativas;
    }
    // The colours the saving station saved (committed).
    QStringList salvas() const
    {
        std::lock_guard<std::mutex> g(m_trava);
        return m_salvas;
    }

private:
    void bate(bool salva)
    {
        int n = 0;
        std::unique_ptr<db::Conexao> dentro;   // the station that got in and stays
        while (!m_fim && !dentro) {
            std::unique_ptr<db::Conexao> c;
            {
                std::lock_guard<std::mutex> g(m_trava);   // the connections' registry is the program's one
                c = std::make_unique<db::Conexao>();
            }
            Tentativa t{agora(), false, QString()};
            QElapsedTimer duracao;
            duracao.start();
            QString salva1;
            try {
                c->conecta(m_endereco, QStringLiteral("SYSDBA"), m_senha);
                t.entrou = true;
                t.versao = schema::VersaoDoBanco(*c);
                if (salva) {
                    const QString codigo = QStringLiteral("Z%1").arg(n++, 2, 36, QLatin1Char('0')).toUpper();
                    c->executa(QStringLiteral("insert into COR (CODIGO, TIPO) values (?, 'SALVA')"), {codigo});
                    salva1 = codigo;
                }
                if (!m_ficam)
                    c->desconecta();
            } catch (const db::ErroBanco &e) {
                if (!t.entrou)
                    t.mensagem = db::MensagemFalhaAbertura(m_endereco, e);
            }
            {
                std::lock_guard<std::mutex> g(m_trava);
                m_tentativas.push_back(t);
                if (!salva1.isEmpty())
                    m_salvas << salva1;
                if (t.entrou && m_ficam)
                    dentro = std::move(c);
                c.reset();
            }
            if (!dentro)
                std::this_thread::sleep_for(std::chrono::milliseconds(std::max<qint64>(100, duracao.elapsed())));
        }
        while (!m_fim)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::lock_guard<std::mutex> g(m_trava);
        dentro.reset();
    }

    QString m_endereco;
    QString m_senha;
    bool m_ficam = false;
    QElapsedTimer m_relogio;
    std::atomic<bool> m_fim{false};
    mutable std::mutex m_trava;
    std::vector<Tentativa> m_tentativas;
    QStringList m_salvas;
    std::vector<std::thread> m_linhas;
};

// The tool as a process, each line of its output with the time it came (on `relogio`).
struct LinhasComHora {
    int status = -1;
    QString saida;
    QString erros;
    QMap<QString, qint64> hora;   // a line's first time
    qint64 inicio = -1;           // when it started, and ended
    qint64 fim = -1;
};

// How long a run of the tool may go on before the test takes it for hung and kills it: far
// beyond what an upgrade takes on a loaded machine (a few seconds alone, minutes on a
// starved one); the tool's own waits are bounded well within it.
constexpr int LimiteFerramenta = 15 * 60 * 1000;

LinhasComHora ferramentaComHora(const QStringList &args, const std::function<qint64()> &relogio,
                                int limiteMs = LimiteFerramenta)
{
    LinhasComHora r;
    QProcess p;
    QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
    QTemporaryDir travas;
    amb.insert(QStringLiteral("FIREBIRD_LOCK"), travas.path());
    p.setProcessEnvironment(amb);
    p.start(teste::PastaProgramas() + QStringLiteral("/vorelix-newdb"), args);
    if (!p.waitForStarted())
        return r;
    r.inicio = relogio();
    QElapsedTimer prazo;
    prazo.start();
    while (p.state() != QProcess::NotRunning && prazo.elapsed() < limiteMs) {
        p.waitForReadyRead(20);
        while (p.canReadLine()) {
            const QString linha = QString::fromUtf8(p.readLine());
            r.saida += linha;
            if (!r.hora.contains(linha.trimmed()))
                r.hora.insert(linha.trimmed(), relogio());
        }
    }
    // One still running at the limit is a failure, killed (its exit code would read 0).
    const bool terminou = p.state() == QProcess::NotRunning || p.waitForFinished(1000);
    if (!terminou) {
        p.kill();
        p.waitForFinished(10000);
    }
    r.fim = relogio();
    r.saida += QString::fromUtf8(p.readAllStandardOutput());
    r.erros = QString::fromUtf8(p.readAllStandardError());
    r.status = terminou && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
}

class AtualizaNoServidor : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(pasta.isValid()); }

    // A database of the previous version with two rows in every table, its writes synchronous
    // as a company's database is.
    void criaAntigo(int versao)
    {
        teste::CopiaBancoNaVersao(versao, caminho);
        con.conecta(caminho, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        teste::PreencheTabelas(con, versao, 2);
        dadosAntes = teste::RetratoDados(con, versao);
        esquemaAntes = teste::RetratoEsquema(con);
        versaoDados = versao;
        con.desconecta();
    }

    QTemporaryDir pasta;
    QString caminho = pasta.filePath(QStringLiteral("ANTIGO.FDB"));
    db::Conexao con;
    QStringList dadosAntes;
    QStringList esquemaAntes;
    int versaoDados = 0;
};

// On a server: the database admits no other attachment while its copy is upgraded (a station
// that tries is refused, told why in Portuguese); the upgraded copy takes its place, the
// original kept on the server under one name as a database that opens as it was, the copy
// removed; a second run finds nothing to do.
TEST_F(AtualizaNoServidor, NoServidorNenhumaEstacaoEntraEOOriginalFicaGuardado)
{
    EXIGE_SERVIDOR_TESTE();
    teste::ServidorTeste &servidor = teste::ServidorTeste::instancia();
    criaAntigo(VersaoAtual() - 1);
    const QString noServidor = servidor.entregaBanco(caminho, QStringLiteral("ATUALIZA-SERVIDOR.FDB"));
    ASSERT_FALSE(noServidor.isEmpty());
    const QString endereco = servidor.endereco(noServidor);
    const QDir dados(servidor.pastaDados());
    const auto restos = [&] {
        return dados.entryList({QStringLiteral("*ATUALIZA-SERVIDOR*")}, QDir::Files, QDir::Name);
    };
    {
        teste::FerramentaParada atualizacao({QStringLiteral("--atualiza"), endereco, QStringLiteral("--senha"), servidor.senha()},
                                            QStringLiteral("Atualizando a cópia..."));
        ASSERT_TRUE(atualizacao.parada()) << atualizacao.saida().toStdString() << atualizacao.erros().toStdString();
        db::Conexao estacao;
        try {
            estacao.conecta(endereco, servidor.usuario(), servidor.senha());
            ADD_FAILURE() << "uma estação entrou durante a atualização";
        } catch (const db::ErroBanco &e) {
            EXPECT_EQ(int(e.causaConexao()), int(db::ErroBanco::CausaConexao::BancoFechado)) << e.mensagem().toStdString();
            EXPECT_TRUE(db::MensagemFalhaAbertura(endereco, e)
                            .startsWith(endereco + QStringLiteral("\r\rO banco de dados está fechado às estações")));
        }
        ASSERT_EQ(atualizacao.termina(), 0) << atualizacao.saida().toStdString() << atualizacao.erros().toStdString();
        EXPECT_TRUE(atualizacao.saida().contains(QStringLiteral("\nBanco %1 atualizado da versão ").arg(endereco)))
            << atualizacao.saida().toStdString();
        EXPECT_TRUE(atualizacao.saida().contains(QStringLiteral("guardado no servidor em %1 ")
                                                     .arg(dados.filePath(QStringLiteral("ATUALIZA-SERVIDOR-anterior.FDB")))))
            << atualizacao.saida().toStdString();
    }
    // The original kept under its one name; nothing else.
    EXPECT_EQ(restos(), (QStringList{QStringLiteral("ATUALIZA-SERVIDOR-anterior.FDB"), QStringLiteral("ATUALIZA-SERVIDOR.FDB")}));

    con.conecta(endereco, servidor.usuario(), servidor.senha());
    EXPECT_EQ(VersaoDoBanco(con), VersaoAtual());
    EXPECT_EQ(teste::RetratoEsquema(con), esquemaNovo());
    EXPECT_EQ(teste::RetratoDados(con, versaoDados), dadosAntes);
    EXPECT_EQ(con.valor(QStringLiteral("select MON$SHUTDOWN_MODE from MON$DATABASE")).toInt(), 0);
    con.desconecta();
    // The kept copy is the original as it was.
    con.conecta(servidor.endereco(dados.filePath(QStringLiteral("ATUALIZA-SERVIDOR-anterior.FDB"))), servidor.usuario(),
                servidor.senha());
    EXPECT_EQ(teste::RetratoEsquema(con), esquemaAntes);
    EXPECT_EQ(teste::RetratoDados(con, versaoDados), dadosAntes);
    EXPECT_EQ(con.valor(QStringLiteral("select MON$SHUTDOWN_MODE from MON$DATABASE")).toInt(), 0);
    con.desconecta();

    const Saida outra = newdb({QStringLiteral("--atualiza"), endereco, QStringLiteral("--senha"), servidor.senha()});
    EXPECT_EQ(outra.out, QStringLiteral("O banco %1 já está atualizado (esquema versão %2).\n").arg(endereco).arg(VersaoAtual()));
    for (const QString &n : restos())
        QFile::remove(dados.filePath(n));
}

// On a server, a station that opened the database just before the upgrade and stays: the
// upgrade names it and changes nothing; the database stays online and admits the stations as
// before (not left refusing them on connect).
TEST_F(AtualizaNoServidor, NoServidorEstacaoQueFicaRecusaENadaMuda)
{
    EXIGE_SERVIDOR_TESTE();
    teste::ServidorTeste &servidor = teste::ServidorTeste::instancia();
    criaAntigo(VersaoAtual() - 1);
    const QString nome = QStringLiteral("FICA.FDB");
    const QString endereco = servidor.endereco(servidor.entregaBanco(caminho, nome));
    {
        db::Conexao estacao;
        estacao.conecta(endereco, servidor.usuario(), servidor.senha());
        const Saida s = newdb({QStringLiteral("--atualiza"), endereco, QStringLiteral("--senha"), servidor.senha()});
        EXPECT_EQ(s.status, 1) << s.out.toStdString();
        EXPECT_TRUE(s.err.startsWith(QStringLiteral("O banco %1 não foi atualizado: há 1 conexão(ões) de outras estações com ele:\n"
                                                     "  usuário SYSDBA, ")
                                         .arg(endereco)))
            << s.err.toStdString();
        EXPECT_EQ(VersaoDoBanco(estacao), VersaoAtual() - 1);
    }
    db::Conexao outra;
    outra.conecta(endereco, servidor.usuario(), servidor.senha());
    EXPECT_EQ(teste::RetratoEsquema(outra), esquemaAntes);
    EXPECT_EQ(outra.valor(QStringLiteral("select MON$SHUTDOWN_MODE from MON$DATABASE")).toInt(), 0);
    outra.desconecta();
    EXPECT_EQ(QDir(servidor.pastaDados()).entryList({QStringLiteral("*FICA*")}, QDir::Files), QStringList{nome});
    for (const QString &n : QDir(servidor.pastaDados()).entryList({QStringLiteral("*FICA*")}, QDir::Files))
        QFile::remove(QDir(servidor.pastaDados()).filePath(n));
}

// The failures the running test has had so far.
int falhasAteAgora()
{
    const ::testing::TestResult *r = ::testing::UnitTest::GetInstance()->current_test_info()->result();
    int n = 0;
    for (int i = 0; i < r->total_part_count(); ++i)
        n += r->GetTestPartResult(i).failed();
    return n;
}

// What a database on the server must be once its upgrade ended, however it went: online,
// upgraded, its rows (and `salvas`, the colours a station was told it saved), synchronous
// writes as before, whole to the engine's validation; beside it only the original kept.
// Gives how many of `salvas` it lacks.
int confereAtualizadoNoServidor(const QString &endereco, const QString &nome, const QStringList &esquemaNovoEsperado,
                                 const QStringList &dadosEsperados, int versaoDados, const QStringList &salvas = {})
{
    teste::ServidorTeste &servidor = teste::ServidorTeste::instancia();
    db::Conexao con;
    con.conecta(endereco, servidor.usuario(), servidor.senha());
    EXPECT_EQ(VersaoDoBanco(con), VersaoAtual());
    EXPECT_EQ(teste::RetratoEsquema(con), esquemaNovoEsperado);
    EXPECT_EQ(con.valor(QStringLiteral("select MON$SHUTDOWN_MODE from MON$DATABASE")).toInt(), 0);
    EXPECT_EQ(con.valor(QStringLiteral("select MON$FORCED_WRITES from MON$DATABASE")).toInt(), 1);
    EXPECT_EQ(con.valor(QStringLiteral("select MON$BACKUP_STATE from MON$DATABASE")).toInt(), 0);
    QStringList salvasNoBanco;
    for (const QVariantList &l : con.linhas(QStringLiteral("select CODIGO from COR where TIPO = 'SALVA' order by CODIGO")))
        salvasNoBanco << l.value(0).toString();
    QStringList esperadas = salvas;
    esperadas.sort();
    EXPECT_EQ(salvasNoBanco, esperadas);
    if (salvasNoBanco != esperadas) {
        // Where the missing ones went: the original kept beside it?
        const QString base = nome.left(nome.lastIndexOf(QLatin1Char('.')));
        db::Conexao anterior;
        anterior.conecta(servidor.endereco(QDir(servidor.pastaDados()).filePath(base + QStringLiteral("-anterior.FDB"))),
                         servidor.usuario(), servidor.senha());
        QStringList noAnterior;
        for (const QVariantList &l : anterior.linhas(QStringLiteral("select CODIGO from COR where TIPO = 'SALVA' order by CODIGO")))
            noAnterior << l.value(0).toString();
        ADD_FAILURE() << "no original guardado: " << noAnterior.join(QLatin1Char(' ')).toStdString();
    }
    int perdidas = 0;
    for (const QString &c : esperadas)
        perdidas += !salvasNoBanco.contains(c);
    if (!salvasNoBanco.isEmpty())
        con.executa(QStringLiteral("delete from COR where TIPO = 'SALVA'"));
    EXPECT_EQ(teste::RetratoDados(con, versaoDados), dadosEsperados);
    con.desconecta();
    backup::ServicoValidacao validacao;
    validacao.DatabaseName = endereco;
    validacao.usuario = servidor.usuario();
    validacao.senha = servidor.senha();
    EXPECT_EQ(backup::ErrosDeValidacao(validacao), QStringList());
    const QString base = nome.left(nome.lastIndexOf(QLatin1Char('.')));
    EXPECT_EQ(QDir(servidor.pastaDados()).entryList({base + QLatin1Char('*'), QLatin1Char('~') + base + QLatin1Char('*')},
                                                    QDir::Files, QDir::Name),
              (QStringList{base + QStringLiteral("-anterior.FDB"), nome}));
    return perdidas;
}

// The tool's lines as the database is shut for the copy, and as the copy takes its place.
constexpr auto LinhaCopiando = "Copiando o banco (cópia página a página pelo banco de dados)...";
constexpr auto LinhaNoLugar = "Pondo a cópia atualizada no lugar do banco...";

// VX_ATUALIZACOES / VX_MORTES_SERVIDOR: the rounds the server benches below run (one, or the
// fixed moments, without them), printing their figures.
int rodadasDoAmbiente(const char *nome, int padrao)
{
    const char *n = std::getenv(nome);
    return n && std::atoi(n) > 0 ? std::atoi(n) : padrao;
}

// On a server, with five stations trying to open the database every 100 ms as SYSDBA and a
// sixth saving a row each time it gets in: the upgrade completes; from the moment it has shut
// the database to the moment it puts the upgraded copy in place no station gets in, each told
// in Portuguese that the database is shut for an upgrade; every save a station was told was
// done is in the upgraded database, which ends online with synchronous writes as before.
TEST_F(AtualizaNoServidor, NoServidorComEstacoesBatendoCompletaENenhumaEntra)
{
    EXIGE_SERVIDOR_TESTE();
    teste::ServidorTeste &servidor = teste::ServidorTeste::instancia();
    criaAntigo(VersaoAtual() - 1);
    db::Conexao::ligaEscritaForcada(caminho, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    const QString antigo = pasta.filePath(QStringLiteral("BATENDO-ANTIGO.FDB"));
    ASSERT_TRUE(QFile::copy(caminho, antigo));
    const int rodadas = rodadasDoAmbiente("VX_ATUALIZACOES", 1);
    int falhas = 0, entradas = 0, recusasTotal = 0, salvasTotal = 0, estadoErrado = 0, perdidasTotal = 0;
    int rodadasFalhas = 0;
    // Every round runs, a failed one too: the figures are those of all of them.
    for (int rodada = 0; rodada < rodadas; ++rodada) {
        SCOPED_TRACE(rodada);
        const int falhasAntes = falhasAteAgora();
        const QString nome = QStringLiteral("BATENDO%1.FDB").arg(rodada);
        QFile::remove(caminho);
        ASSERT_TRUE(QFile::copy(antigo, caminho));
        const QString endereco = servidor.endereco(servidor.entregaBanco(caminho, nome));
        LinhasComHora r;
        std::vector<EstacoesBatendo::Tentativa> tentativas;
        QStringList salvas;
        {
            EstacoesBatendo estacoes(endereco, servidor.senha());
            QThread::msleep(500);   // already knocking when it starts
            r = ferramentaComHora({QStringLiteral("--atualiza"), endereco, QStringLiteral("--senha"), servidor.senha()},
                                  [&] { return estacoes.agora(); });
            QThread::msleep(300);
            estacoes.para();
            tentativas = estacoes.tentativas();
            salvas = estacoes.salvas();
        }
        EXPECT_EQ(r.status, 0) << r.saida.toStdString() << r.erros.toStdString();
        falhas += r.status != 0;
        const qint64 fechado = r.hora.value(QStringLiteral("Copiando o banco (cópia página a página pelo banco de dados)..."), -1);
        const qint64 noLugar = r.hora.value(QStringLiteral("Pondo a cópia atualizada no lugar do banco..."), -1);
        EXPECT_GE(fechado, 0) << r.saida.toStdString();
        EXPECT_GT(noLugar, fechado) << r.saida.toStdString();
        int recusadas = 0;
        for (const EstacoesBatendo::Tentativa &t : tentativas) {
            if (t.quando <= fechado || t.quando >= noLugar)
                continue;
            EXPECT_FALSE(t.entrouNoOriginal()) << "uma estação entrou " << t.quando << " ms (fechado " << fechado
                                               << ", no lugar " << noLugar << ")";
            entradas += t.entrouNoOriginal();
            // The file is replaced right after that line, which this test reads a moment
            // later: a station that tried then may find it missing for an instant.
            if (!t.entrou && t.quando < noLugar - 500) {
                ++recusadas;
                EXPECT_TRUE(t.mensagem.contains(QStringLiteral("O banco de dados está fechado às estações para manutenção "
                                                               "(por exemplo, enquanto é atualizado")))
                    << t.mensagem.toStdString();
            }
        }
        EXPECT_GT(recusadas, 0);
        EXPECT_FALSE(salvas.isEmpty());
        recusasTotal += recusadas;
        salvasTotal += salvas.size();
        const int antesDoBanco = falhasAteAgora();
        const int perdidas = confereAtualizadoNoServidor(endereco, nome, esquemaNovo(), dadosAntes, versaoDados, salvas);
        perdidasTotal += perdidas;
        estadoErrado += perdidas == 0 && falhasAteAgora() > antesDoBanco;
        const bool falhou = falhasAteAgora() > falhasAntes;
        rodadasFalhas += falhou;
        if (std::getenv("VX_ATUALIZACOES")) {
            std::printf("[rodada %d] status %d, %d recusadas, %d gravações, %d perdidas, %s\n", rodada, r.status,
                        recusadas, int(salvas.size()), perdidas, falhou ? "FALHOU" : "ok");
            std::fflush(stdout);
        }
        for (const QString &n : QDir(servidor.pastaDados()).entryList({QStringLiteral("*BATENDO*")}, QDir::Files))
            QFile::remove(QDir(servidor.pastaDados()).filePath(n));
    }
    if (std::getenv("VX_ATUALIZACOES"))
        std::printf("[atualizacoes] %d rodadas com 5 estações batendo e 1 salvando: %d rodadas falhas; %d atualizações "
                    "falhas; %d entradas de estação com o banco fechado; %d tentativas recusadas; %d gravações salvas, "
                    "%d delas fora do banco atualizado; %d bancos em outro estado (fechado, sem escrita síncrona, "
                    "inválido, com restos)\n",
                    rodadas, rodadasFalhas, falhas, entradas, recusasTotal, salvasTotal, perdidasTotal, estadoErrado);
}

// The original let go by the run (its one attachment ended, the copy in its place, stopped
// right there): a station that reaches it all the same (as one does that the server found it
// for by the database's name a moment before, or that opened its file before the rename; here
// by its second name) is refused, told in Portuguese that the database is being upgraded, and
// saves nothing in the file that stops being the database; one that opens the database's name
// meanwhile saves in the upgraded copy, and keeps it.  The original is kept as it was.
TEST_F(AtualizaNoServidor, NoServidorOOriginalSoltoRecusaQuemOAlcanca)
{
    EXIGE_SERVIDOR_TESTE();
    teste::ServidorTeste &servidor = teste::ServidorTeste::instancia();
    criaAntigo(VersaoAtual() - 1);
    db::Conexao::ligaEscritaForcada(caminho, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    const QString nome = QStringLiteral("SOLTO.FDB");
    const QString endereco = servidor.endereco(servidor.entregaBanco(caminho, nome));
    const QString segundoNome = servidor.endereco(QDir(servidor.pastaDados()).filePath(QStringLiteral("~SOLTO.FDB.anterior")));
    QStringList salvas;
    {
        teste::FerramentaParada atualizacao({QStringLiteral("--atualiza"), endereco, QStringLiteral("--senha"), servidor.senha()},
                                            QString(), QStringLiteral("vorelix-newdb"), QStringLiteral("rename:.anterior"));
        ASSERT_TRUE(atualizacao.parada()) << atualizacao.saida().toStdString() << atualizacao.erros().toStdString();
        db::Conexao noOriginal;
        try {
            noOriginal.conecta(segundoNome, servidor.usuario(), servidor.senha());
            noOriginal.executa(QStringLiteral("insert into COR (CODIGO, TIPO) values ('ZOR', 'SALVA')"));
            salvas << QStringLiteral("ZOR");
            ADD_FAILURE() << "uma estação entrou no original solto e salvou nele";
        } catch (const db::ErroBanco &e) {
            EXPECT_EQ(int(e.causaConexao()), int(db::ErroBanco::CausaConexao::BancoFechado)) << e.mensagem().toStdString();
            const QString mensagem = db::MensagemFalhaAbertura(segundoNome, e);
            EXPECT_TRUE(mensagem.startsWith(segundoNome + QStringLiteral("\r\rO banco de dados está fechado às estações")))
                << mensagem.toStdString();
            EXPECT_TRUE(e.textoMotor().contains(QStringLiteral("O banco de dados está sendo atualizado"))) << e.textoMotor().toStdString();
        }
        noOriginal.desconecta();
        db::Conexao estacao;
        estacao.conecta(endereco, servidor.usuario(), servidor.senha());
        EXPECT_EQ(VersaoDoBanco(estacao), VersaoAtual());
        estacao.executa(QStringLiteral("insert into COR (CODIGO, TIPO) values ('ZNV', 'SALVA')"));
        salvas << QStringLiteral("ZNV");
        estacao.desconecta();
        ASSERT_EQ(atualizacao.termina(), 0) << atualizacao.saida().toStdString() << atualizacao.erros().toStdString();
    }
    EXPECT_EQ(confereAtualizadoNoServidor(endereco, nome, esquemaNovo(), dadosAntes, versaoDados, salvas), 0);
    // The kept original opens as it was, without the refusal.
    db::Conexao anterior;
    anterior.conecta(servidor.endereco(QDir(servidor.pastaDados()).filePath(QStringLiteral("SOLTO-anterior.FDB"))),
                     servidor.usuario(), servidor.senha());
    EXPECT_EQ(teste::RetratoEsquema(anterior), esquemaAntes);
    EXPECT_EQ(teste::RetratoDados(anterior, versaoDados), dadosAntes);
    EXPECT_EQ(anterior.valor(QStringLiteral("select MON$SHUTDOWN_MODE from MON$DATABASE")).toInt(), 0);
    anterior.desconecta();
    for (const QString &n : QDir(servidor.pastaDados()).entryList({QStringLiteral("*SOLTO*")}, QDir::Files))
        QFile::remove(QDir(servidor.pastaDados()).filePath(n));
}

// The upgrade on a server with stations knocking killed at any moment (VX_MORTES_SERVIDOR
// random ones; a few fixed ones without it): the next run, with them still knocking, always
// completes it, leaving the database online, upgraded, whole to the engine's validation, with
// its rows and every save a station was told was done, and one copy of the original.
TEST_F(AtualizaNoServidor, NoServidorMortaAQualquerMomentoAProximaCompleta)
{
    EXIGE_SERVIDOR_TESTE();
    teste::ServidorTeste &servidor = teste::ServidorTeste::instancia();
    criaAntigo(VersaoAtual() - 1);
    db::Conexao::ligaEscritaForcada(caminho, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    const QString antigo = pasta.filePath(QStringLiteral("QUALQUER-ANTIGO.FDB"));
    ASSERT_TRUE(QFile::copy(caminho, antigo));
    QTemporaryDir travas;
    QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
    amb.insert(QStringLiteral("FIREBIRD_LOCK"), travas.path());
    int rodada = 0;
    // A fresh copy of the old database on the server.
    const auto prepara = [&](QString &endereco, QString &nome) {
        nome = QStringLiteral("QUALQUER%1.FDB").arg(rodada++);
        QFile::remove(caminho);
        EXPECT_TRUE(QFile::copy(antigo, caminho));
        endereco = servidor.endereco(servidor.entregaBanco(caminho, nome));
    };
    // One run, killed after `espera` ms (never when negative): how long it ran.
    const auto roda = [&](int espera, const QString &endereco) {
        QProcess p;
        p.setProcessEnvironment(amb);
        QElapsedTimer t;
        t.start();
        p.start(teste::PastaProgramas() + QStringLiteral("/vorelix-newdb"),
                {QStringLiteral("--atualiza"), endereco, QStringLiteral("--senha"), servidor.senha()});
        EXPECT_TRUE(p.waitForStarted());
        if (espera >= 0 && !p.waitForFinished(espera))
            p.kill();
        p.waitForFinished(LimiteFerramenta);
        return int(t.elapsed());
    };
    QString endereco, nome;
    prepara(endereco, nome);
    const int duracao = roda(-1, endereco);
    ASSERT_GT(duracao, 0);
    const int mortes = rodadasDoAmbiente("VX_MORTES_SERVIDOR", 0);
    std::vector<int> momentos{duracao / 5, 2 * duracao / 5, 3 * duracao / 5, 4 * duracao / 5};
    if (mortes > 0) {
        momentos.clear();
        std::mt19937 gerador(std::random_device{}());
        std::uniform_int_distribution<int> dist(1, duracao);
        for (int i = 0; i < mortes; ++i)
            momentos.push_back(dist(gerador));
    }
    int completadas = 0, falhas = 0, perdidasTotal = 0, entradas = 0, recusadas = 0;
    std::vector<qint64> tempos;   // the next run's, start to end
    // Every moment runs, after a failed one too.
    for (const int momento : momentos) {
        SCOPED_TRACE(momento);
        const int falhasAntes = falhasAteAgora();
        QStringList salvas;
        LinhasComHora r;
        prepara(endereco, nome);
        {
            EstacoesBatendo estacoes(endereco, servidor.senha(), 2);
            roda(momento, endereco);
            estacoes.para();
            salvas = estacoes.salvas();
        }
        int entraram = 0;
        {
            EstacoesBatendo estacoes(endereco, servidor.senha());
            r = ferramentaComHora({QStringLiteral("--atualiza"), endereco, QStringLiteral("--senha"), servidor.senha()},
                                  [&] { return estacoes.agora(); });
            estacoes.para();
            salvas += estacoes.salvas();
            // From the moment the next run has the database shut for itself to the moment the
            // upgraded copy is in place no station gets in (a run killed before it changed
            // anything left the database open as before, to the stations too).
            const qint64 copiando = r.hora.value(QString::fromUtf8(LinhaCopiando), -1);
            const qint64 noLugar = r.hora.value(QString::fromUtf8(LinhaNoLugar), -1);
            for (const EstacoesBatendo::Tentativa &t : estacoes.tentativas())
                if (copiando >= 0 && noLugar >= 0 && t.quando >= copiando && t.quando < noLugar) {
                    EXPECT_FALSE(t.entrouNoOriginal())
                        << "uma estação entrou " << t.quando << " ms (cópia no lugar " << noLugar << ")";
                    entraram += t.entrouNoOriginal();
                    recusadas += !t.entrou;
                }
        }
        entradas += entraram;
        tempos.push_back(r.fim - r.inicio);
        EXPECT_EQ(r.status, 0) << r.saida.toStdString() << r.erros.toStdString();
        const int perdidas = confereAtualizadoNoServidor(endereco, nome, esquemaNovo(), dadosAntes, versaoDados, salvas);
        perdidasTotal += perdidas;
        const bool falhou = falhasAteAgora() > falhasAntes;
        completadas += r.status == 0 && !falhou;
        falhas += r.status != 0;
        if (mortes > 0) {
            std::printf("[morte em %d ms] seguinte: status %d em %lld ms, %d gravações, %d perdidas, %d estações "
                        "entraram antes da cópia no lugar, %s\n",
                        momento, r.status, static_cast<long long>(r.fim - r.inicio), int(salvas.size()), perdidas,
                        entraram, falhou ? "FALHOU" : "ok");
            std::fflush(stdout);
        }
        for (const QString &n : QDir(servidor.pastaDados()).entryList({QStringLiteral("*QUALQUER*")}, QDir::Files))
            QFile::remove(QDir(servidor.pastaDados()).filePath(n));
    }
    if (mortes > 0) {
        std::sort(tempos.begin(), tempos.end());
        std::printf("[mortes] atualização no servidor (%d ms sem morte): %d mortes com estações batendo; %d completadas "
                    "pela execução seguinte (online, atualizado, escrita síncrona, validação sem erros, só a cópia do "
                    "original ao lado); %d execuções seguintes falhas; %d gravações fora do banco atualizado; %d "
                    "estações entraram antes da cópia no lugar (%d recusadas); execução seguinte em %lld / %lld / %lld ms "
                    "(mín / mediana / máx)\n",
                    duracao, int(momentos.size()), completadas, falhas, perdidasTotal, entradas, recusadas,
                    static_cast<long long>(tempos.front()), static_cast<long long>(tempos[tempos.size() / 2]),
                    static_cast<long long>(tempos.back()));
    }
}

// The upgrade on a server killed at a chosen moment: as a step begins (the tool stopped at the
// step's line and killed there), or just before a call that renames or links the database's
// files (the original's second name, made right after the original got its refusal on connect;
// the copy's rename over the database's name; the second name's rename to the one kept, after
// the run let the original go), or right after the copy took the name, the original still held
// (the folder's second sync).  The next run, with stations knocking, completes it or starts
// it again, and leaves the database online, upgraded, whole, with its rows and one copy of the
// original, which opens as it was.
struct Morte {
    const char *nome;
    const char *linha;     // the tool's line it is killed at, or
    const char *chamada;   // the call it is killed before (tests/ferramentas/para_na_chamada.cpp)
    bool antesDaTroca;     // killed before the copy took the database's name
};

// The attempts a station made at the database's name before `noLugar` (the run putting the
// upgraded copy there; -1: never, all of them): none admitted, each refused with the words
// the stations show while an upgrade runs.  Gives how many were refused.
int confereRecusadas(const std::vector<EstacoesBatendo::Tentativa> &tentativas, qint64 noLugar)
{
    int recusadas = 0;
    for (const EstacoesBatendo::Tentativa &t : tentativas) {
        if (noLugar >= 0 && t.quando >= noLugar)
            continue;
        EXPECT_FALSE(t.entrouNoOriginal()) << "uma estação entrou " << t.quando << " ms (cópia no lugar " << noLugar << ")";
        // The file is replaced right after that line: a station that tried then may find it
        // missing for an instant.
        if (!t.entrou && (noLugar < 0 || t.quando < noLugar - 500)) {
            ++recusadas;
            EXPECT_TRUE(t.mensagem.contains(QStringLiteral("O banco de dados está fechado às estações para manutenção "
                                                           "(por exemplo, enquanto é atualizado")))
                << t.quando << " ms: " << t.mensagem.toStdString();
        }
    }
    return recusadas;
}

class AtualizaMortaNoServidor : public AtualizaNoServidor, public ::testing::WithParamInterface<Morte> {};

TEST_P(AtualizaMortaNoServidor, AProximaCompletaSemRestos)
{
    EXIGE_SERVIDOR_TESTE();
    teste::ServidorTeste &servidor = teste::ServidorTeste::instancia();
    criaAntigo(VersaoAtual() - 1);
    db::Conexao::ligaEscritaForcada(caminho, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    const QString nome = QStringLiteral("MORTA%1.FDB").arg(QString::fromLatin1(GetParam().nome).toUpper());
    const QString endereco = servidor.endereco(servidor.entregaBanco(caminho, nome));
    const QStringList args{QStringLiteral("--atualiza"), endereco, QStringLiteral("--senha"), servidor.senha()};
    {
        teste::FerramentaParada morta(args, QString::fromUtf8(GetParam().linha), QStringLiteral("vorelix-newdb"),
                                      QString::fromUtf8(GetParam().chamada));
        ASSERT_TRUE(morta.parada()) << morta.saida().toStdString() << morta.erros().toStdString();
    }   // killed
    LinhasComHora r;
    {
        // Five stations and a sixth saving, each staying once it got in, as the program does.
        EstacoesBatendo estacoes(endereco, servidor.senha(), 5, true);
        QThread::msleep(1500);   // knocking at what the killed run left
        r = ferramentaComHora(args, [&] { return estacoes.agora(); });
        estacoes.para();
        EXPECT_EQ(r.status, 0) << r.saida.toStdString() << r.erros.toStdString();
        if (GetParam().antesDaTroca) {
            // Refused from the kill to the moment the next run puts the upgraded copy in place,
            // that run getting the database for itself (within its own bound: it completed).
            const qint64 copiando = r.hora.value(QString::fromUtf8(LinhaCopiando), -1);
            const qint64 noLugar = r.hora.value(QString::fromUtf8(LinhaNoLugar), -1);
            EXPECT_GE(copiando, 0) << r.saida.toStdString() << r.erros.toStdString();
            EXPECT_GT(confereRecusadas(estacoes.tentativas(), noLugar), 0);
        }
        confereAtualizadoNoServidor(endereco, nome, esquemaNovo(), dadosAntes, versaoDados, estacoes.salvas());
    }
    db::Conexao anterior;
    const QString base = nome.left(nome.lastIndexOf(QLatin1Char('.')));
    anterior.conecta(servidor.endereco(QDir(servidor.pastaDados()).filePath(base + QStringLiteral("-anterior.FDB"))),
                     servidor.usuario(), servidor.senha());
    EXPECT_EQ(teste::RetratoEsquema(anterior), esquemaAntes);
    EXPECT_EQ(anterior.valor(QStringLiteral("select MON$SHUTDOWN_MODE from MON$DATABASE")).toInt(), 0);
    anterior.desconecta();
    for (const QString &n : QDir(servidor.pastaDados()).entryList({QLatin1Char('*') + base + QLatin1Char('*')}, QDir::Files))
        QFile::remove(QDir(servidor.pastaDados()).filePath(n));
}

std::string nomeDaMorte(const ::testing::TestParamInfo<Morte> &i)
{
    return i.param.nome;
}

INSTANTIATE_TEST_SUITE_P(
    Momentos, AtualizaMortaNoServidor,
    ::testing::Values(Morte{"Copiando", LinhaCopiando, "", true},
                      Morte{"Atualizando", "Atualizando a cópia...", "", true},
                      Morte{"Conferindo", "Conferindo a cópia (validação do banco de dados)...", "", true},
                      Morte{"AntesDoSegundoNome", "", "link:.FDB", true},
                      Morte{"AntesDaCopiaTomarONome", "", "rename:.atualizando", true},
                      Morte{"DepoisDaTrocaAntesDeSoltar", "", "fsync:/dados#2", false},
                      Morte{"AntesDeGuardarOOriginal", "", "rename:.anterior", false}),
    nomeDaMorte);

// A server of another machine (here this one under a name the tool does not take for it): the
// upgrade cannot rename the server's files from here, so it is refused before any change,
// the message saying to run it on the server's machine; a database up to date is said so.
TEST_F(AtualizaNoServidor, ServidorDeOutraMaquinaRecusadoAntesDeMudar)
{
    EXIGE_SERVIDOR_TESTE();
    teste::ServidorTeste &servidor = teste::ServidorTeste::instancia();
    criaAntigo(VersaoAtual() - 1);
    const QString noServidor = servidor.entregaBanco(caminho, QStringLiteral("OUTRA-MAQUINA.FDB"));
    const QString endereco = QStringLiteral("127.1/%1:%2").arg(servidor.porta()).arg(noServidor);
    const Saida s = newdb({QStringLiteral("--atualiza"), endereco, QStringLiteral("--senha"), servidor.senha()});
    EXPECT_EQ(s.status, 1) << s.out.toStdString();
    EXPECT_TRUE(s.err.startsWith(QStringLiteral("O banco %1 não foi atualizado: o servidor é de outra máquina.").arg(endereco)))
        << s.err.toStdString();
    EXPECT_TRUE(s.err.contains(QStringLiteral("--atualiza localhost:%1 --senha SENHA).  Nada mudou.").arg(noServidor)))
        << s.err.toStdString();
    const QDir dados(servidor.pastaDados());
    EXPECT_EQ(dados.entryList({QStringLiteral("*OUTRA-MAQUINA*")}, QDir::Files), QStringList{QStringLiteral("OUTRA-MAQUINA.FDB")});
    con.conecta(servidor.endereco(noServidor), servidor.usuario(), servidor.senha());
    EXPECT_EQ(teste::RetratoEsquema(con), esquemaAntes);
    EXPECT_EQ(con.valor(QStringLiteral("select MON$SHUTDOWN_MODE from MON$DATABASE")).toInt(), 0);
    con.desconecta();
    // Up to date (upgraded where it is), the same name only says so.
    ASSERT_EQ(newdb({QStringLiteral("--atualiza"), servidor.endereco(noServidor), QStringLiteral("--senha"), servidor.senha()})
                  .status,
              0);
    const Saida feito = newdb({QStringLiteral("--atualiza"), endereco, QStringLiteral("--senha"), servidor.senha()});
    EXPECT_EQ(feito.out, QStringLiteral("O banco %1 já está atualizado (esquema versão %2).\n").arg(endereco).arg(VersaoAtual()));
    for (const QString &n : dados.entryList({QStringLiteral("*OUTRA-MAQUINA*")}, QDir::Files))
        QFile::remove(dados.filePath(n));
}

// On a server whose data folder cannot hold the upgraded copy: refused before any change, the
// message saying how much is needed and where; the database as it was, nothing beside it.
TEST_F(AtualizaNoServidor, DiscoDoServidorSemEspacoRecusaAntesDeMudar)
{
    EXIGE_SERVIDOR_TESTE();
    teste::ServidorTeste &servidor = teste::ServidorTeste::instancia();
    criaAntigo(VersaoAtual() - 1);
    const qint64 tamanho = QFileInfo(caminho).size();
    const QFileInfo dados(servidor.pastaDados());
    teste::DiscoCheio disco(QDir(servidor.pastaDados()).filePath(QStringLiteral("disco-cheio")),
                            int((tamanho + (qint64(8) << 20)) / 1024));
    ASSERT_TRUE(disco.montado()) << disco.motivo().toStdString();
    const QString banco = QDir(disco.pasta()).filePath(QStringLiteral("VORELIX.FDB"));
    ASSERT_TRUE(QFile::copy(caminho, banco));
    for (const QString &f : {disco.pasta(), banco})
        ASSERT_EQ(::chown(QFile::encodeName(f).constData(), dados.ownerId(), dados.groupId()), 0);
    QFile::setPermissions(banco, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                     | QFileDevice::WriteGroup);
    disco.enche(qint64(4) << 20);   // room for a few pages, not for a copy
    const QString endereco = servidor.endereco(banco);
    const Saida s = newdb({QStringLiteral("--atualiza"), endereco, QStringLiteral("--senha"), servidor.senha()});
    EXPECT_EQ(s.status, 1) << s.out.toStdString();
    const QRegularExpression recusa(
        QStringLiteral("^O banco %1 não foi atualizado: não há espaço em disco para as cópias do banco\\.  A atualização "
                       "precisa de [0-9,]+ MB livres \\(([0-9]+) bytes: uma cópia do banco, de [0-9,]+ MB, e uma margem\\) "
                       "na pasta %2/ do servidor, que tem [0-9,]+ MB \\(([0-9]+) bytes\\)\\..*nada mudou\\.")
            .arg(QRegularExpression::escape(endereco), QRegularExpression::escape(disco.pasta())),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = recusa.match(s.err);
    ASSERT_TRUE(m.hasMatch()) << s.err.toStdString();
    EXPECT_GE(m.captured(1).toLongLong(), tamanho);
    EXPECT_LT(m.captured(2).toLongLong(), m.captured(1).toLongLong());
    EXPECT_EQ(disco.arquivos(), QStringList{QStringLiteral("VORELIX.FDB")});
    con.conecta(endereco, servidor.usuario(), servidor.senha());
    EXPECT_EQ(teste::RetratoEsquema(con), esquemaAntes);
    EXPECT_EQ(teste::RetratoDados(con, versaoDados), dadosAntes);
    EXPECT_EQ(con.valor(QStringLiteral("select MON$SHUTDOWN_MODE from MON$DATABASE")).toInt(), 0);
    con.desconecta();
}

} // namespace atualizacao_servidor
