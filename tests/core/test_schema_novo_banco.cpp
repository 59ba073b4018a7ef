// The new-database tool and the routine behind it.

#include "core/db/conexao.h"
#include "core/schema/banco_novo.h"
#include "support/banco_teste.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Checks how a new database is made, both through the vorelix-newdb program in a process of its
// own and by calling CriaBancoNovo directly. A run of the tool is reduced to its exit code and its
// error text, and the tests then look at the result from outside: they open the database, read the
// file back, or check that no file exists. Each of these tests works in its own temporary folder.
// The last test concerns the model copies other tests rely on.
struct Resultado {
    // Stays -1 when the tool did not finish or did not exit normally, so such a run can't pass for
    // the codes 0 and 1 expected below.
    int codigo = -1;
    QString erro;
};

Resultado rodaFerramenta(const QStringList &args)
{
    QProcess p;
    // The tools are built beside the test programs.
    p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/vorelix-newdb"), args);
    Resultado r;
    // False covers a tool that could not be started as well as one still running after two
    // minutes; the error text is then empty.
    if (!p.waitForFinished(120000))
        return r;
    r.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.erro = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace

TEST(NovoBanco, FerramentaCriaBancoQueAbreComAsLinhasIniciais)
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath("novo.fdb");
    const Resultado r = rodaFerramenta({caminho, "--senha", "outra"});
    ASSERT_EQ(r.codigo, 0) << r.erro.toStdString();
    vx::db::Conexao con;
    con.conecta(caminho, "SYSDBA", "outra");
    EXPECT_EQ(con.valor("select count(*) from MUNIC").toInt(), 5564);
    EXPECT_EQ(con.valor("select count(*) from CONTROLE").toInt(), 1);
}

TEST(NovoBanco, FerramentaNaoSobrescreveArquivoExistente)
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath("existe.fdb");
    {
        // The inner scope closes the file, so its bytes are on disk before the tool runs.
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("dados preciosos");
    }
    const Resultado r = rodaFerramenta({caminho});
    EXPECT_EQ(r.codigo, 1);
    EXPECT_FALSE(r.erro.trimmed().isEmpty());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("dados preciosos"));
    // The routine refuses the same way, without touching the file.
    EXPECT_THROW(vx::schema::CriaBancoNovo(caminho, "masterkey"), vx::db::ErroBanco);
}

TEST(NovoBanco, FerramentaSemArquivoMostraUsoEFalha)
{
    const Resultado r = rodaFerramenta({});
    EXPECT_NE(r.codigo, 0);
    EXPECT_TRUE(r.erro.contains("vorelix-newdb")) << r.erro.toStdString();
}

TEST(NovoBanco, FalhaNaCriacaoNaoDeixaArquivo)
{
    QTemporaryDir dir;
    // A folder that does not exist: the database cannot be created at all.
    const QString semPasta = dir.filePath("nao/existe/banco.fdb");
    const Resultado r = rodaFerramenta({semPasta});
    EXPECT_NE(r.codigo, 0);
    EXPECT_FALSE(QFile::exists(semPasta));

    // A failure after the file was made: the half-made database goes.
    const QString caminho = dir.filePath("meio.fdb");
    // Proves that the exception came from the callback and not from an earlier step of the
    // creation.
    bool chamado = false;
    EXPECT_THROW(vx::schema::CriaBancoNovo(caminho, "masterkey",
                                           [&](vx::db::Conexao &con) {
                                               chamado = true;
                                               // The seed rows are already there when the callback
                                               // runs, so the failure hits a filled database, not
                                               // an empty file.
                                               EXPECT_EQ(con.valor("select count(*) from CFOP").toInt() > 0, true);
                                               throw std::runtime_error("falha simulada");
                                           }),
                 std::runtime_error);
    EXPECT_TRUE(chamado);
    EXPECT_FALSE(QFile::exists(caminho));
}

TEST(NovoBanco, CopiasDoModeloSaoIndependentes)
{
    const QString a = vx::teste::CopiaBancoModelo();
    const QString b = vx::teste::CopiaBancoModelo();
    ASSERT_NE(a, b);
    {
        // This connection ends with its scope, before the other copy is opened.
        vx::db::Conexao con;
        con.conecta(a, "SYSDBA", "masterkey");
        con.executa("delete from MUNIC");
    }
    vx::db::Conexao con;
    con.conecta(b, "SYSDBA", "masterkey");
    EXPECT_EQ(con.valor("select count(*) from MUNIC").toInt(), 5564);
    EXPECT_EQ(QFileInfo(a).absolutePath(), QFileInfo(b).absolutePath());
}
