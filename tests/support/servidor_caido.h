#pragma once
// A server that dies at a chosen moment of an action: the test server is killed by the data
// layer's hook before the n-th statement, cursor or commit sent after MataNoComando is
// made (never after a pause).  NoServidor<Fixture> puts a data-modules fixture (ModulosBanco
// and those built on it) on a copy of the template kept by the test server, its other
// station a second connection through the server, with the program's default error handler
// (the message in a box, recorded).
//
// The moments: a test names a few; VX_MORTES=N in the environment makes it take N random
// moments instead (the kill bench: `VX_MORTES=50 test_confirmation --gtest_filter=...`),
// and print how many ended alive with the message and all or nothing.

#include "core/db/conexao.h"
#include "core/db/erro_banco.h"
#include "core/modulos/tfmodule.h"
#include "core/principal/aplicacao.h"
#include "support/servidor_teste.h"

#include <QFile>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace vx::teste {

class MataNoComando
{
public:
    explicit MataNoComando(int n) : m_n(n)
    {
        m_anterior = db::InstalaAntesDoComando([this] {
            if (++m_contados == m_n)
                ServidorTeste::instancia().derruba();
        });
    }
    ~MataNoComando() { db::InstalaAntesDoComando(std::move(m_anterior)); }
    MataNoComando(const MataNoComando &) = delete;
    MataNoComando &operator=(const MataNoComando &) = delete;
    int contados() const { return m_contados; }
    bool matou() const { return m_n > 0 && m_contados >= m_n; }

private:
    int m_n;
    int m_contados = 0;
    db::GanchoComando m_anterior;
};

// The moments to kill at: `fixos` as given, or VX_MORTES random ones in [1, total].
inline std::vector<int> MomentosDeMorte(const std::vector<int> &fixos, int total)
{
    const char *n = std::getenv("VX_MORTES");
    if (!n || std::atoi(n) <= 0)
        return fixos;
    std::mt19937 gerador(20240517u);
    std::uniform_int_distribution<int> dist(1, std::max(1, total));
    std::vector<int> r;
    for (int i = std::atoi(n); i > 0; --i)
        r.push_back(dist(gerador));
    return r;
}

// What the kill bench prints at the end of a test.
struct ContaMortes {
    const char *acao;
    int mortes = 0, vivo = 0, comMensagem = 0, tudoOuNada = 0;
    // One kill: whether the program lived on, and whether the messages shown say the
    // connection was lost (a failed expectation when they do not).
    void conta(bool vivoDepois, const QStringList &mensagens)
    {
        ++mortes;
        vivo += vivoDepois;
        bool disse = false;
        for (const QString &t : mensagens)
            disse = disse || t.startsWith(db::MsgConexaoPerdida());
        EXPECT_TRUE(disse) << mensagens.join('|').toStdString();
        comMensagem += disse;
    }
    ~ContaMortes()
    {
        if (std::getenv("VX_MORTES"))
            std::printf("[mortes] %s: %d mortes do servidor, programa vivo %d, com a mensagem %d, banco tudo ou nada %d\n",
                        acao, mortes, vivo, comMensagem, tudoOuNada);
    }
};

template <class Base>
class NoServidor : public Base
{
protected:
    void SetUp() override
    {
        EXIGE_SERVIDOR_TESTE();
        ServidorTeste &s = ServidorTeste::instancia();
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_arquivo = s.copiaBancoModelo(QStringLiteral("%1-%2.fdb").arg(QLatin1String(info->test_suite_name()),
                                                                         QLatin1String(info->name())));
        ASSERT_FALSE(m_arquivo.isEmpty());
        m_endereco = s.endereco(m_arquivo);
        m_estacao.conecta(m_endereco, s.usuario(), s.senha());
        this->m_outraEstacao = &m_estacao;
        m_preparado = true;
        Base::SetUp();
        m_tratador = InstalaTratadorExcecao({});
    }
    void conectaModulos() override
    {
        ServidorTeste &s = ServidorTeste::instancia();
        FModule->Conecta(m_endereco, s.usuario(), s.senha());
    }
    void TearDown() override
    {
        if (!m_preparado)
            return;
        InstalaTratadorExcecao(m_tratador);
        if (!ServidorTeste::instancia().rodando())
            ServidorTeste::instancia().reinicia();
        Base::TearDown();
        try {
            m_estacao.desconecta();
        } catch (...) {
        }
        QFile::remove(m_arquivo);
    }
    // After a kill: the server back, both stations connected again.
    void reergue()
    {
        ASSERT_TRUE(ServidorTeste::instancia().reinicia()) << ServidorTeste::instancia().motivo().toStdString();
        FModule->IBDbMaster->reconecta();
        m_estacao.reconecta();
    }

    bool m_preparado = false;
    QString m_arquivo, m_endereco;
    db::Conexao m_estacao;
    TratadorExcecao m_tratador;
};

} // namespace vx::teste
