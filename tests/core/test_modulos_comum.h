#pragma once
// The seven data modules on a fresh copy of the template database, with the station's clock
// fixed and every message recorded.  The BancoTeste's own connection stands for another
// station.

#include "core/modulos/modulos.h"
#include "core/relogio.h"
#include "core/usecundaria_dados.h"
#include "support/banco_teste.h"
#include "support/gravador_mensagens.h"

#include <gtest/gtest.h>

namespace vx::teste {

class ModulosBanco : public ::testing::Test
{
protected:
    static QDateTime agoraFixo() { return QDateTime(QDate(2024, 5, 17), QTime(10, 30, 15)); }

    void SetUp() override
    {
        CriaModulos();
        conectaModulos();
        UsuarioAtual = QStringLiteral("TESTE");
        InstalaRelogio([] { return agoraFixo(); });
    }
    void TearDown() override
    {
        DestroiModulos();
        InstalaRelogio({});
        InstalaDataHoraServidor({});
        UsuarioAtual.clear();
    }

    // Where the data modules connect: the copy of the template (a test on the test server
    // connects them there, and names its other station in m_outraEstacao).
    virtual void conectaModulos() { FModule->Conecta(banco.caminho(), QStringLiteral("masterkey")); }
    // Another station on the same database.
    db::Conexao &outra() { return m_outraEstacao ? *m_outraEstacao : banco.conexao(); }
    db::Conexao *m_outraEstacao = nullptr;
    QVariant valorNoBanco(const QString &sql, const QVariantList &params = {}) { return outra().valor(sql, params); }

    BancoTeste banco;
    GravadorMensagens msgs;
};

} // namespace vx::teste
