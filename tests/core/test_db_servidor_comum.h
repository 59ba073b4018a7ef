#pragma once
// The data modules on a copy of the template database kept by the test program's own
// server, reached through the network protocol as a station on the shop's network would;
// a second connection through the same server stands for another station.  Skipped (with
// the reason) when the server cannot run on this machine.

#include "core/arquivoini.h"
#include "core/db/conexao.h"
#include "core/db/transacao.h"
#include "core/modulos/modulos.h"
#include "core/modulos/tfmodule.h"
#include "core/relogio.h"
#include "core/usecundaria_dados.h"
#include "support/gravador_mensagens.h"
#include "support/servidor_teste.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace vx::teste {

class ModulosServidor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EXIGE_SERVIDOR_TESTE();
        ServidorTeste &s = ServidorTeste::instancia();
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        arquivo = s.copiaBancoModelo(QStringLiteral("%1-%2.fdb").arg(QLatin1String(info->test_suite_name()),
                                                                       QLatin1String(info->name())));
        ASSERT_FALSE(arquivo.isEmpty());
        endereco = s.endereco(arquivo);
        db::Transacao::setEsperaTrava(1);   // a locked row is given up after one second
        CriaModulos();
        modulos = true;
        FModule->Conecta(endereco, s.usuario(), s.senha());
        outraEstacao.conecta(endereco, s.usuario(), s.senha());
        UsuarioAtual = QStringLiteral("TESTE");
        InstalaRelogio([] { return QDateTime(QDate(2024, 5, 17), QTime(10, 30, 15)); });
    }
    void TearDown() override
    {
        if (modulos)
            DestroiModulos();
        try {
            outraEstacao.desconecta();
        } catch (...) {
        }
        InstalaRelogio({});
        UsuarioAtual.clear();
        db::Transacao::setEsperaTrava(5);
        if (!arquivo.isEmpty())
            QFile::remove(arquivo);
    }

    db::Conexao &outra() { return outraEstacao; }
    // The folder of a station's program under raiz: its DatabaseName.INI names this test's
    // database on the server, and its backup settings are serverName and databaseName.
    QString programaDaEstacao(const QString &raiz, const QString &serverName, const QString &databaseName)
    {
        const QString programa = QDir(raiz).filePath(QStringLiteral("programa"));
        ArquivoIni ini(QDir(programa).filePath(QStringLiteral("DatabaseName.INI")));
        const bool gravado = QDir().mkpath(programa)
                             && ini.gravaTexto(QStringLiteral("DatabaseName"), QStringLiteral("Path"), endereco)
                             && ini.gravaTexto(QStringLiteral("DatabaseName"), QStringLiteral("User"), servidor().usuario())
                             && ini.gravaTexto(QStringLiteral("DatabaseName"), QStringLiteral("Password"), servidor().senha())
                             && ini.gravaTexto(QStringLiteral("Backup"), QStringLiteral("ServerName"), serverName)
                             && ini.gravaTexto(QStringLiteral("Backup"), QStringLiteral("DatabaseName"), databaseName);
        EXPECT_TRUE(gravado) << ini.erro().toStdString();
        return programa;
    }
    ServidorTeste &servidor() { return ServidorTeste::instancia(); }

    QString arquivo;    // the database file (as the server names it)
    QString endereco;   // "localhost/PORT:file"
    db::Conexao outraEstacao;
    bool modulos = false;
    GravadorMensagens msgs;
};

} // namespace vx::teste
