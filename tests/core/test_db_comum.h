/*
 * Test fixture whose SetUp creates and opens the database before each test body, leaving con
 * connected.
 */
#pragma once
// A fresh embedded database per test, in a temporary folder.

#include "core/db/conexao.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vx::teste {

class BancoTemporario : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        caminho = dir.filePath(QStringLiteral("teste.fdb"));
        vx::db::Conexao::criaBanco(caminho, usuario(), senha());
        con.conecta(caminho, usuario(), senha());
    }
    // Also runs after a failed assertion in SetUp, when con was never connected.
    void TearDown() override { con.desconecta(); }

    static QString usuario() { return QStringLiteral("SYSDBA"); }
    static QString senha() { return QStringLiteral("masterkey"); }

    // Declared before con, so destroyed after it: the folder outlives the connection.
    QTemporaryDir dir;
    QString caminho;
    vx::db::Conexao con;
};

} // namespace vx::teste
