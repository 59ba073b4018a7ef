// The one file writer: a fault at any system call of a write (made to fail through its seam,
// as the system would fail it) leaves the old file as it was and no temporary, with a
// Portuguese message naming the file and the cause; a full disk at any size never leaves a
// file reported as written that is not whole.

#include "core/gravacao_arquivo.h"
#include "support/disco_cheio.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace vx::teste {
namespace {

QByteArray leArquivo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

void gravaDireto(const QString &caminho, const QByteArray &bytes)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray conteudo(qint64 tamanho)
{
    QByteArray b(tamanho, 'x');
    for (qint64 i = 0; i < tamanho; ++i)
        b[i] = char('a' + i % 26);
    return b;
}

class Gravacao : public ::testing::Test {
protected:
    void TearDown() override { InstalaFalhaGravacao({}); }
    QString arquivo(const QString &nome = QStringLiteral("SAIDA.TXT")) const { return QDir(pasta.path()).filePath(nome); }
    QStringList naPasta() const { return QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    // The call `passo` fails with `erro` (its first time only).
    void falhaEm(PassoGravacao passo, int erro)
    {
        auto feito = std::make_shared<bool>(false);
        InstalaFalhaGravacao([=](PassoGravacao p, const QString &) {
            if (p != passo || *feito)
                return 0;
            *feito = true;
            return erro;
        });
    }
    QTemporaryDir pasta;
};

// Each call of a write failing, with an old file and without: the old file (or none) stays,
// nothing else is left, and the message names the file and the cause.
TEST_F(Gravacao, FalhaEmCadaChamadaDeixaOArquivoAnterior)
{
    const QString destino = arquivo();
    const QString nativo = QDir::toNativeSeparators(destino);
    const struct {
        PassoGravacao passo;
        const char *mensagem;   // %1 the file
    } casos[] = {
        {PassoGravacao::Criacao, "Não foi possível criar o arquivo \"%1\": o disco está cheio."},
        {PassoGravacao::Escrita, "Não foi possível gravar o arquivo \"%1\": o disco está cheio."},
        {PassoGravacao::Descarga, "Não foi possível gravar o arquivo \"%1\": o disco está cheio."},
        {PassoGravacao::Sincronia, "Não foi possível gravar o arquivo \"%1\": o disco está cheio."},
        {PassoGravacao::Fechamento, "Não foi possível gravar o arquivo \"%1\": o disco está cheio."},
        {PassoGravacao::Reserva, "Não foi possível substituir o arquivo \"%1\": o disco está cheio."},
        {PassoGravacao::Renomeacao, "Não foi possível substituir o arquivo \"%1\": o disco está cheio."},
        {PassoGravacao::SincroniaPasta, "Não foi possível gravar o arquivo \"%1\": o disco está cheio."},
    };
    // Larger than what the writer gathers, so that it writes while the file is written too.
    const QByteArray novo = conteudo(200 * 1024);
    for (const bool haviaAnterior : {true, false}) {
        for (const auto &c : casos) {
            SCOPED_TRACE(NomePasso(c.passo).toStdString() + (haviaAnterior ? " (com anterior)" : " (sem anterior)"));
            if (c.passo == PassoGravacao::Reserva && !haviaAnterior)
                continue;   // no old file to keep aside
            QFile::remove(destino);
            if (haviaAnterior)
                gravaDireto(destino, "ANTIGO\r\n");
            falhaEm(c.passo, ENOSPC);
            const ResultadoRegra r = GravaArquivo(destino, novo);
            InstalaFalhaGravacao({});
            EXPECT_FALSE(r.feito());
            EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem).arg(nativo));
            EXPECT_EQ(leArquivo(destino), haviaAnterior ? QByteArray("ANTIGO\r\n") : QByteArray("<ausente>"));
            EXPECT_EQ(naPasta(), haviaAnterior ? QStringList{QStringLiteral("SAIDA.TXT")} : QStringList{});
        }
    }
    // Without a fault: the new file, alone, with the old file's permissions.
    gravaDireto(destino, "ANTIGO\r\n");
    ::chmod(QFile::encodeName(destino).constData(), 0640);
    ASSERT_TRUE(GravaArquivo(destino, novo).feito());
    EXPECT_EQ(leArquivo(destino), novo);
    EXPECT_EQ(naPasta(), QStringList{QStringLiteral("SAIDA.TXT")});
    struct stat s {};
    ASSERT_EQ(::stat(QFile::encodeName(destino).constData(), &s), 0);
    EXPECT_EQ(s.st_mode & 0777, 0640u);
}

// The old file's hidden copy that a killed write left (it dies between the rename and the
// removal of that copy) goes with the next write of that file; a temporary of a write still
// running (held) stays.
TEST_F(Gravacao, RestosDeUmaEscritaMortaSaemNaProxima)
{
    const QString destino = arquivo();
    gravaDireto(destino, "ANTIGO\r\n");
    falhaEm(PassoGravacao::Limpeza, EIO);
    ASSERT_TRUE(GravaArquivo(destino, "NOVO\r\n").feito());
    InstalaFalhaGravacao({});
    EXPECT_EQ(leArquivo(destino), "NOVO\r\n");
    EXPECT_EQ(naPasta().size(), 2) << naPasta().join(' ').toStdString();

    GravadorArquivo correndo(destino);
    ASSERT_TRUE(correndo.abre());
    ASSERT_TRUE(GravaArquivo(destino, "OUTRO\r\n").feito());
    EXPECT_EQ(naPasta(), (QStringList{QStringLiteral("SAIDA.TXT"), QFileInfo(correndo.temporario()).fileName()}));
    correndo.descarta();
    EXPECT_EQ(naPasta(), QStringList{QStringLiteral("SAIDA.TXT")});
}

// Writers that take a device (a saved report's stream, a zip that writes its sizes back into
// headers it wrote before) seek and write through the same checks.
TEST_F(Gravacao, DispositivoVoltaEEscreveComAsMesmasVerificacoes)
{
    const QString destino = arquivo(QStringLiteral("DADOS.BIN"));
    {
        GravadorArquivo g(destino);
        ASSERT_TRUE(g.abre());
        QIODevice *d = g.dispositivo();
        const QByteArray grande = conteudo(100 * 1024);
        ASSERT_EQ(d->write("cabecalho:????\n"), 15);
        ASSERT_EQ(d->write(grande), grande.size());
        ASSERT_TRUE(d->seek(10));
        ASSERT_EQ(d->write("1234"), 4);
        ASSERT_TRUE(d->seek(d->size()));
        ASSERT_EQ(d->write("fim"), 3);
        ASSERT_TRUE(g.conclui()) << g.erro().toStdString();
        EXPECT_EQ(leArquivo(destino), QByteArray("cabecalho:1234\n") + grande + "fim");
    }
    // A write the disk refuses: -1 to the stream, the file never takes the name.
    gravaDireto(destino, "ANTIGO");
    GravadorArquivo g(destino);
    ASSERT_TRUE(g.abre());
    QDataStream s(g.dispositivo());
    falhaEm(PassoGravacao::Descarga, ENOSPC);
    s << conteudo(1000);
    EXPECT_FALSE(g.conclui());
    EXPECT_EQ(g.erro(), QStringLiteral("Não foi possível gravar o arquivo \"%1\": o disco está cheio.")
                            .arg(QDir::toNativeSeparators(destino)));
    EXPECT_EQ(leArquivo(destino), "ANTIGO");
}

TEST_F(Gravacao, LigacaoPastaEDispositivo)
{
    // A symbolic link: the file it points to is replaced, the link stays.
    const QString alvo = arquivo(QStringLiteral("ALVO.INI"));
    gravaDireto(alvo, "velho");
    ASSERT_TRUE(QFile::link(alvo, arquivo(QStringLiteral("LIGACAO.INI"))));
    ASSERT_TRUE(GravaArquivo(arquivo(QStringLiteral("LIGACAO.INI")), "novo").feito());
    EXPECT_TRUE(QFileInfo(arquivo(QStringLiteral("LIGACAO.INI"))).isSymLink());
    EXPECT_EQ(leArquivo(alvo), "novo");

    // A folder or a device in the file's place is refused and left alone.
    ASSERT_TRUE(QDir(pasta.path()).mkdir(QStringLiteral("PASTA.TXT")));
    const ResultadoRegra pasta1 = GravaArquivo(arquivo(QStringLiteral("PASTA.TXT")), "x");
    EXPECT_EQ(pasta1.mensagem, QStringLiteral("Não foi possível criar o arquivo \"%1\": já existe uma pasta com esse nome.")
                                   .arg(arquivo(QStringLiteral("PASTA.TXT"))));
    EXPECT_TRUE(QFileInfo(arquivo(QStringLiteral("PASTA.TXT"))).isDir());
    const ResultadoRegra dispositivo = GravaArquivo(QStringLiteral("/dev/null"), "x");
    EXPECT_FALSE(dispositivo.feito());
    EXPECT_TRUE(dispositivo.mensagem.contains(QStringLiteral("dispositivo"))) << dispositivo.mensagem.toStdString();
    EXPECT_TRUE(QFileInfo(QStringLiteral("/dev/null")).exists());

    // A folder that is not there is named.
    const QString semPasta = arquivo(QStringLiteral("nao-existe/X.TXT"));
    EXPECT_EQ(GravaArquivo(semPasta, "x").mensagem,
              QStringLiteral("Não foi possível criar o arquivo \"%1\": a pasta \"%2\" não existe.")
                  .arg(semPasta, arquivo(QStringLiteral("nao-existe"))));
}

// A record appended to a log: whole, or cut back off when a call fails.
TEST_F(Gravacao, AcrescimoInteiroOuNada)
{
    const QString log = arquivo(QStringLiteral("ERROS.GES"));
    ASSERT_TRUE(AcrescentaAoArquivo(log, "00 cabecalho\r\n").feito());
    for (const PassoGravacao passo : {PassoGravacao::Escrita, PassoGravacao::Sincronia, PassoGravacao::Fechamento}) {
        SCOPED_TRACE(NomePasso(passo).toStdString());
        falhaEm(passo, ENOSPC);
        const ResultadoRegra r = AcrescentaAoArquivo(log, "10 um erro\r\n");
        EXPECT_EQ(r.mensagem, QStringLiteral("Não foi possível gravar o arquivo \"%1\": o disco está cheio.").arg(log));
        EXPECT_EQ(leArquivo(log), "00 cabecalho\r\n");
    }
    InstalaFalhaGravacao({});
    ASSERT_TRUE(AcrescentaAoArquivo(log, "10 um erro\r\n").feito());
    EXPECT_EQ(leArquivo(log), "00 cabecalho\r\n10 um erro\r\n");
    // A log that could not be made at all is not left empty.
    const QString novo = arquivo(QStringLiteral("NOVO.GES"));
    falhaEm(PassoGravacao::Escrita, ENOSPC);
    EXPECT_FALSE(AcrescentaAoArquivo(novo, "00\r\n").feito());
    EXPECT_FALSE(QFileInfo::exists(novo));
}

// A disk with a few kilobytes left, and a full one: every size from nothing to beyond what
// the writer gathers is either written whole or refused with the old file kept (the whole
// range, byte by byte, is swept by bench_gravacao_falhas).
TEST_F(Gravacao, DiscoQuaseCheioNuncaDeixaArquivoPelaMetade)
{
    const QString montagem = QDir(pasta.path()).filePath(QStringLiteral("disco"));
    DiscoCheio disco(montagem, 512);
    ASSERT_TRUE(disco.montado()) << disco.motivo().toStdString();
    const QString destino = QDir(montagem).filePath(QStringLiteral("SAIDA.TXT"));
    const QList<qint64> tamanhos{0, 1, 4095, 4096, 4097, 8191, 8192, 12289, 16383, 16384, 16385, 40000, 65536};
    for (const qint64 livre : {qint64(0), qint64(8192)}) {
        disco.esvazia();
        gravaDireto(destino, "ANTIGO\r\n");
        disco.enche(livre);
        int escritos = 0, recusados = 0;
        for (const qint64 t : tamanhos) {
            SCOPED_TRACE(QStringLiteral("%1 livres, %2 bytes").arg(livre).arg(t).toStdString());
            const QByteArray antes = leArquivo(destino);
            const QByteArray novo = conteudo(t);
            const ResultadoRegra r = GravaArquivo(destino, novo);
            if (r.feito()) {
                ++escritos;
                EXPECT_EQ(leArquivo(destino), novo);
            } else {
                ++recusados;
                EXPECT_TRUE(r.mensagem.endsWith(QStringLiteral(": o disco está cheio."))) << r.mensagem.toStdString();
                EXPECT_EQ(leArquivo(destino), antes);
            }
            EXPECT_EQ(disco.arquivos(), QStringList{QStringLiteral("SAIDA.TXT")});
        }
        EXPECT_GT(recusados, 0);
        if (livre > 0) {
            EXPECT_GT(escritos, 1);
        }
    }
}

} // namespace
} // namespace vx::teste
