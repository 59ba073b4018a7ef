// Several stations sending NF-e requests at once (to authorise, to cancel, to void), each on
// its own database connection and thread, against a stand-in transmitter that takes each
// request and answers it whole after a pause, some answers written in two pieces: every
// station must get the answer for its own document, an authorised one told authorised and
// a rejected one told rejected, never the other station's.
//
// The number of rounds is VX_NFE_RODADAS (default 25); each run prints its wall and processor
// time.

#include "support/banco_teste.h"

#include "core/db/conexao.h"
#include "core/mensagens.h"
#include "fiscal_issued/nfe_troca.h"
#include "fiscal_issued/transmissor_em_thread.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <iostream>
#include <memory>
#include <random>
#include <thread>
#include <vector>

using namespace vx;

namespace {

constexpr int AtrasoMs = 20;   // the transmitter's time to answer a request
const char *const Justificativa = "Justificativa de teste das estacoes";

// Each station thread keeps its own messages.
thread_local QStringList *tl_mensagens = nullptr;

// Answers every question Sim (keep waiting) and keeps each message with its station.
class CanalEstacoes : public CanalMensagens {
public:
    CanalEstacoes() : anterior_(InstalaCanalMensagens(this)) {}
    ~CanalEstacoes() override { InstalaCanalMensagens(anterior_); }
    BotaoMsg mostra(TipoMsg tipo, const QString &texto, const QList<BotaoMsg> &botoes) override
    {
        if (tl_mensagens)
            tl_mensagens->append(texto);
        if (tipo == TipoMsg::Confirmacao)
            ++perguntas;
        return botoes.contains(BotaoMsg::Sim) ? BotaoMsg::Sim : botoes.value(0, BotaoMsg::Ok);
    }
    std::atomic<int> perguntas{0};

private:
    CanalMensagens *anterior_;
};

using teste::TransmissorEmThread;
bool Autoriza(qulonglong numero) { return TransmissorEmThread::Autoriza(numero); }
int StatusDe(int operacao, bool aceito) { return TransmissorEmThread::StatusDe(operacao, aceito); }

struct Estacao {
    db::Conexao conexao;
    QTemporaryDir local;
    std::unique_ptr<nfe::TQUELTANFe> troca;
    QStringList mensagens;
    bool resultado = false;
};

int Rodadas()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("VX_NFE_RODADAS", &ok);
    return ok && n > 0 ? n : 25;
}

class NFeEstacoes : public ::testing::TestWithParam<int> {};

TEST_P(NFeEstacoes, CadaEstacaoRecebeARespostaDoSeuDocumento)
{
    const int nEstacoes = GetParam();
    const int rodadas = Rodadas();
    teste::BancoTeste banco;
    banco.conexao();   // the template copied and reachable
    QTemporaryDir pastas;
    ASSERT_TRUE(pastas.isValid());
    QDir(pastas.path()).mkdir("In");
    QDir(pastas.path()).mkdir("Out");
    CanalEstacoes canal;

    std::vector<std::unique_ptr<Estacao>> estacoes;
    for (int i = 0; i < nEstacoes; ++i) {
        auto e = std::make_unique<Estacao>();
        e->conexao.conecta(banco.caminho(), "SYSDBA", "masterkey");
        e->troca = std::make_unique<nfe::TQUELTANFe>("11.222.333/0001-44");
        nfe::TQUELTANFe &t = *e->troca;
        t.conexaoVez = &e->conexao;
        t.usuario = "USUARIO" + QString::number(i + 1);
        t.estacao = "ESTACAO-" + QString::number(i + 1);
        t.pastaEntrada = pastas.path() + "/In/";
        t.pastaSaida = pastas.path() + "/Out/";
        t.pastaLocal = e->local.path();
        t.intervaloMs = 5;
        t.assentaMs = 2;
        t.espera = [](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); };
        t.antesDeOlhar = [] {};
        estacoes.push_back(std::move(e));
    }

    TransmissorEmThread transmissor(pastas.path() + "/In", pastas.path() + "/Out", AtrasoMs);
    std::mt19937 sorteio(20261213u + unsigned(nEstacoes));
    std::uniform_int_distribution<int> inicio(0, AtrasoMs * 3 / 2);   // 0 to 1.5 answers later
    int falhas = 0, pedidos = 0, autorizados = 0;
    QElapsedTimer relogio;
    relogio.start();
    const std::clock_t cpu0 = std::clock();

    for (int rodada = 0; rodada < rodadas; ++rodada) {
        std::vector<std::thread> threads;
        std::vector<QString> numeros;
        std::vector<int> operacoes;
        for (int i = 0; i < nEstacoes; ++i) {
            numeros.push_back(QStringLiteral("%1").arg(rodada * 10 + i + 1, 6, 10, QLatin1Char('0')));
            operacoes.push_back(1 + (rodada + i) % 3);   // issue, cancellation, voiding
        }
        for (int i = 0; i < nEstacoes; ++i) {
            const int atraso = i == 0 ? 0 : inicio(sorteio);
            threads.emplace_back([&, i, atraso] {
                Estacao &e = *estacoes[size_t(i)];
                tl_mensagens = &e.mensagens;
                e.mensagens.clear();
                QThread::msleep(static_cast<unsigned long>(atraso));
                nfe::TQUELTANFe &t = *e.troca;
                const QString &n = numeros[size_t(i)];
                switch (operacoes[size_t(i)]) {
                case 1: {
                    // The issue, handed over from a request file of its own.
                    const QString arquivo = e.local.path() + "/EMISSAO.TXT";
                    QFile f(arquivo);
                    f.open(QIODevice::WriteOnly);
                    f.write(nfe::BytesSolicitacao(t.Moldura(nfe::Operacao::Emissao, {"0500" + n, "1000" "03"})));
                    f.close();
                    e.resultado = t.EnviaSolic(arquivo);
                    break;
                }
                case 2:
                    e.resultado = t.CancelaNFe(n, Justificativa);
                    break;
                default:
                    e.resultado = t.InutilizaNFe(n, n, Justificativa);
                    break;
                }
                tl_mensagens = nullptr;
            });
        }
        for (std::thread &th : threads)
            th.join();
        for (int i = 0; i < nEstacoes; ++i) {
            const Estacao &e = *estacoes[size_t(i)];
            const QString &n = numeros[size_t(i)];
            const bool aceito = Autoriza(n.toULongLong());
            const int status = StatusDe(operacoes[size_t(i)], aceito);
            const QString ultima = e.mensagens.value(e.mensagens.size() - 1);
            const QString esperada =
                aceito ? QStringLiteral("Status da NF-e: %1 - %2\rNota fiscal processada: %3\rNF-e disponíveis: 0")
                             .arg(status)
                             .arg(nfe::StatusDescr(status), n)
                       : QStringLiteral("Status da NF-e: %1 - %2\r\rTotal de erros: 1\r\rMessagens de erros: \r\r\"rejeitada\"")
                             .arg(status)
                             .arg(nfe::StatusDescr(status));
            ++pedidos;
            autorizados += aceito ? 1 : 0;
            if (e.resultado != aceito || ultima != esperada) {
                ++falhas;
                ADD_FAILURE() << "rodada " << rodada << ", estação " << i + 1 << ", documento " << n.toStdString()
                              << ": resultado " << e.resultado << ", mensagem \"" << ultima.toStdString() << "\"";
            }
        }
        if (falhas > 5)
            break;
    }
    const double cpu = double(std::clock() - cpu0) / CLOCKS_PER_SEC;
    std::cout << "[ estações ] " << nEstacoes << " estações, " << rodadas << " rodadas, " << pedidos << " pedidos ("
              << autorizados << " autorizados), " << falhas << " falhas, " << canal.perguntas.load()
              << " perguntas; " << relogio.elapsed() << " ms de relógio, " << int(cpu * 1000) << " ms de processador\n";
    EXPECT_EQ(falhas, 0);
    EXPECT_EQ(transmissor.respondidas.load(), pedidos);
    // Every turn released: another connection takes it at once.
    nfe::VezTroca vez(&banco.conexao());
    QString texto;
    EXPECT_EQ(vez.tenta("TESTE", "FIM", &texto), nfe::VezTroca::Tentativa::Tomada) << texto.toStdString();
}

INSTANTIATE_TEST_SUITE_P(DuasECinco, NFeEstacoes, ::testing::Values(2, 5));

} // namespace
