#pragma once
// A tool of the program (vorelix-newdb ...) run as a process and stopped (SIGSTOP) as soon as
// it prints a given line, so that a test can act while the tool is halfway through its work
// (a station that tries to open the database meanwhile), then let it go on.  The tool gets a
// lock folder of the embedded engine of its own: stopped, it may hold the engine's shared
// lock table, which would stop this test program's engine too.
//
//     FerramentaParada f({"--atualiza", banco}, QStringLiteral("Atualizando a cópia..."));
//     ASSERT_TRUE(f.parada()) << f.saida().toStdString();
//     ... a station tries the database ...
//     EXPECT_EQ(f.termina(), 0);
//
// Or stopped just before a rename or link of a file (tests/ferramentas/para_na_chamada.cpp,
// preloaded): no line, and the call in `chamada`, "rename:.atualizando".

#include "support/banco_teste.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <signal.h>

#include <memory>

namespace vx::teste {

class FerramentaParada
{
public:
    FerramentaParada(const QStringList &argumentos, const QString &linha,
                     const QString &ferramenta = QStringLiteral("vorelix-newdb"), const QString &chamada = QString())
    {
        QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
        amb.insert(QStringLiteral("FIREBIRD_LOCK"), m_travas.path());
        if (!chamada.isEmpty()) {
            amb.insert(QStringLiteral("LD_PRELOAD"), PastaProgramas() + QStringLiteral("/libvorelix-para-na-chamada.so"));
            amb.insert(QStringLiteral("VX_PARA_NA_CHAMADA"), chamada);
        }
        m_processo.setProcessEnvironment(amb);
        m_processo.start(PastaProgramas() + QLatin1Char('/') + ferramenta, argumentos);
        if (!m_processo.waitForStarted())
            return;
        // The line may come late on a machine loaded with other work (a copy of the database
        // by the server that took over two minutes was seen): the test's own time limit is
        // what ends a tool that never prints it.
        const QDeadlineTimer prazo(900000);
        while (!prazo.hasExpired() && m_processo.state() == QProcess::Running) {
            if (!chamada.isEmpty() && paradaSozinha()) {
                m_parada = true;
                return;
            }
            if (!m_processo.canReadLine() && !m_processo.waitForReadyRead(100))
                continue;
            while (m_processo.canReadLine()) {
                const QString lida = QString::fromUtf8(m_processo.readLine());
                m_saida += lida;
                if (chamada.isEmpty() && lida.trimmed() == linha) {
                    ::kill(pid_t(m_processo.processId()), SIGSTOP);
                    m_parada = true;
                    return;
                }
            }
        }
    }
    ~FerramentaParada()
    {
        if (m_processo.state() != QProcess::NotRunning) {
            m_processo.kill();
            if (m_parada)
                ::kill(pid_t(m_processo.processId()), SIGCONT);
            m_processo.waitForFinished(10000);
        }
    }
    FerramentaParada(const FerramentaParada &) = delete;
    FerramentaParada &operator=(const FerramentaParada &) = delete;

    // Stopped at the line (false: it ended, or never printed it).
    bool parada() const { return m_parada; }
    // Lets it go on and waits for its end: its exit status (-1 when it did not end normally).
    int termina()
    {
        if (m_parada)
            ::kill(pid_t(m_processo.processId()), SIGCONT);
        m_parada = false;
        m_processo.waitForFinished(300000);
        m_saida += QString::fromUtf8(m_processo.readAllStandardOutput());
        return m_processo.exitStatus() == QProcess::NormalExit ? m_processo.exitCode() : -1;
    }
    // What it printed so far (its standard output).
    QString saida() const { return m_saida; }
    QString erros() { return QString::fromUtf8(m_processo.readAllStandardError()); }

private:
    // Stopped by itself (the preloaded library): its state in /proc.
    bool paradaSozinha() const
    {
        QFile estado(QStringLiteral("/proc/%1/stat").arg(m_processo.processId()));
        if (!estado.open(QIODevice::ReadOnly))
            return false;
        const QByteArray s = estado.readAll();
        const int fim = s.lastIndexOf(')');
        return fim > 0 && s.size() > fim + 2 && (s.at(fim + 2) == 'T' || s.at(fim + 2) == 't');
    }

    QTemporaryDir m_travas;
    QProcess m_processo;
    QString m_saida;
    bool m_parada = false;
};

} // namespace vx::teste
