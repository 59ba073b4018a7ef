#pragma once
// A fresh database for a test: a copy of the template database (schema and seed rows) that
// the test may change at will.
//
// The template is ${build}/test-data/modelo.fdb.  CTest makes it anew before any test runs;
// a test program run by hand makes it when it is missing or older than the program itself
// (so a changed schema never meets an old template).  The environment variable
// VX_BANCO_MODELO names another template, used as it is.
//
// Every template is made with synchronous writes off (and so is every copy of it, the
// setting lives in the file's header): a test's commits do not wait for the disk.  A test
// database is thrown away after the test, so what a crash could lose does not matter; a
// company's database is never made this way.

#include "core/db/conexao.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace vx::teste {

// Where the template lives; created when missing or stale.
// The source folder (forms, scripts) and the program folder of this build.
QString PastaFontes();
QString PastaProgramas();

QString BancoModelo();

// Turns off synchronous writes (forced writes) of the database file `caminho`, which no one
// else may have open.  For test databases only.  Throws vx::db::ErroBanco.
void DesligaEscritaForcada(const QString &caminho);

// A copy of the template in the current test's own temporary folder (one folder per test,
// removed when the next test asks for a copy, and at the end of the program).
QString CopiaBancoModelo();

// A copy of the template in a temporary folder of its own, removed with the object; the
// connection is opened on first use and closed before the folder goes.
class BancoTeste
{
public:
    BancoTeste();
    ~BancoTeste();
    BancoTeste(const BancoTeste &) = delete;
    BancoTeste &operator=(const BancoTeste &) = delete;

    QString caminho() const { return m_caminho; }
    vx::db::Conexao &conexao();

private:
    QTemporaryDir m_pasta;
    QString m_caminho;
    std::unique_ptr<vx::db::Conexao> m_conexao;
};

} // namespace vx::teste
