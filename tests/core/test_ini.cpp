/*
 * Checks how ArquivoIni reads and rewrites Windows-style INI files, both through the values it
 * returns and through the bytes it leaves on disk. A test puts raw bytes in a temporary folder
 * with escreve, works on the same path through ArquivoIni, and reads the file back with conteudo,
 * so line ends and Windows-1252 letters are compared as stored. Reading, number parsing and
 * refused writes are driven by tables; the editing tests compare the whole file, which also shows
 * that nothing else in it changed. The file is the only state that two ArquivoIni objects on one
 * path are expected to share.
 */
#include "core/arquivoini.h"
#include "support/qt_impressao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using vx::ArquivoIni;

namespace {

// googletest builds a new fixture for each test, so the folder starts empty and a test that has
// not called escreve works on a missing file.
class IniArquivo : public ::testing::Test {
protected:
    QString caminho() const { return dir_.filePath(QStringLiteral("DatabaseName.INI")); }

    // Replaces the whole file. The QFile closes on return, so the bytes are on disk before an
    // ArquivoIni reads them. A failed ASSERT here leaves only this helper, not the test that
    // called it.
    void escreve(const QByteArray &bytes)
    {
        QFile f(caminho());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    // Gives an empty array for a missing file as well as for an empty one; a test that must tell
    // them apart asks existe().
    QByteArray conteudo() const
    {
        QFile f(caminho());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir_;
};

struct CasoLeitura {
    const char *descricao;
    // Bytes exactly as on disk, in whatever encoding the row is about. A null array, unlike an
    // empty one, means that there is no file.
    QByteArray arquivo;
    // Section and key are UTF-8 from this source and are converted before the call, so an accented
    // name is matched against a file that stores it in Windows-1252.
    const char *secao;
    const char *chave;
    QString esperado;  // the default is "<padrao>"
};


TEST_F(IniArquivo, LeTextoComASemanticaDoWindows)
{
    const QString padrao = QStringLiteral("<padrao>");
    // Without a signature the byte E3 reads as "ã"; after the UTF-8 signature the pair C3 A3 does.
    // The literal "C\xD3" "DIGO" is split because a hex escape takes in every hex digit after it,
    // and D is one.
    const CasoLeitura casos[] = {
        {"section and key in any case", "[DatabaseName]\r\nPath=C:\\DADOS\\BASE.FDB\r\n",
         "databasename", "PATH", QStringLiteral("C:\\DADOS\\BASE.FDB")},
        {"server path with colons", "[DatabaseName]\r\nPath=SRV1:D:\\DADOS\\BASE.FDB\r\n",
         "DatabaseName", "Path", QStringLiteral("SRV1:D:\\DADOS\\BASE.FDB")},
        {"; , \\ quotes and = are plain characters",
         "[BEFORE_PADF]\r\nPRINT_BEGIN=#27;#64,\"x\" 'y' a=b \\n\r\n", "before_padf", "print_begin",
         QStringLiteral("#27;#64,\"x\" 'y' a=b \\n")},
        {"blanks around names and value", "  [ Backup ]  \r\n  Dias   =  15  \r\n", "Backup", "Dias",
         QStringLiteral("15")},
        {"key present with empty value is empty, not the default", "[Backup]\r\nPathBck=\r\n",
         "Backup", "PathBck", QString()},
        {"missing key gives the default", "[Backup]\r\nDias=7\r\n", "Backup", "Ativo", padrao},
        {"missing section gives the default", "[Backup]\r\nDias=7\r\n", "DatabaseName", "Path", padrao},
        {"key of another section is not seen", "[Backup]\r\nPath=X\r\n[DatabaseName]\r\n",
         "DatabaseName", "Path", padrao},
        {"a key before any section belongs to none", "Path=X\r\n[DatabaseName]\r\n", "DatabaseName",
         "Path", padrao},
        {"comment line is not a key", "[DatabaseName]\r\n;Path=X\r\n  ; Path=Y\r\n", "DatabaseName",
         "Path", padrao},
        {"first of two equal keys wins", "[A]\r\nK=1\r\nk=2\r\n", "A", "K", QStringLiteral("1")},
        {"key of a repeated section is found", "[A]\r\nX=1\r\n[B]\r\n[a]\r\nK=3\r\n", "A", "K",
         QStringLiteral("3")},
        {"LF line ends", "[A]\nK=lf\n", "A", "K", QStringLiteral("lf")},
        {"CR line ends", "[A]\rK=cr\r", "A", "K", QStringLiteral("cr")},
        {"Windows-1252 accents", "[Empresa]\r\nCidade=S\xE3o Jo\xE3o \x80\r\n", "EMPRESA", "cidade",
         QStringLiteral("São João €")},
        {"accented names match without regard to case", "[A\xE7\xE3o]\r\nC\xD3" "DIGO=1\r\n", "AÇÃO", "código",
         QStringLiteral("1")},
        {"text after ] of a header is ignored", "[A] ; comentario\r\nK=v\r\n", "a", "k",
         QStringLiteral("v")},
        {"line without = is ignored", "[A]\r\nlixo\r\nK=v\r\n", "A", "lixo", padrao},
        {"UTF-8 signature does not hide the first section", "\xEF\xBB\xBF[A]\r\nK=S\xC3\xA3o\r\n", "A",
         "K", QStringLiteral("São")},
        {"missing file", QByteArray(), "A", "K", padrao},
    };
    for (const CasoLeitura &c : casos) {
        SCOPED_TRACE(c.descricao);
        // The file of the row before is still there, so the missing-file row has to delete it or
        // it would read that one.
        if (c.arquivo.isNull())
            QFile::remove(caminho());
        else
            escreve(c.arquivo);
        ArquivoIni ini(caminho());
        EXPECT_EQ(ini.leTexto(QString::fromUtf8(c.secao), QString::fromUtf8(c.chave), padrao), c.esperado);
    }
}

// The whole value, blanks trimmed, must be a decimal number with an optional sign that fits in 32
// bits: 2147483647 is read, 2147483648 gives the default, and so does "7 dias", with no partial 7.
TEST_F(IniArquivo, InteirosEBooleanosQueNaoSaoNumeroDaoOPadrao)
{
    struct Caso {
        const char *valor;
        // No row holds -1 as a valid number, so a -1 here can only be the default.
        int inteiro;  // read with default -1
        // Non-zero is true, -3 included. As the default is true as well, the "0" row is the one
        // that shows the value being used.
        bool booleano;  // read with default true
    } casos[] = {
        {"7", 7, true},      {" -3 ", -3, true},  {"+5", 5, true},       {"0", 0, false},
        {"2147483647", 2147483647, true},         {"2147483648", -1, true},
        {"7 dias", -1, true}, {"", -1, true},     {"abc", -1, true},     {"1,5", -1, true},
        {"0x10", -1, true},  {"- 3", -1, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.valor);
        escreve(QByteArray("[Backup]\r\nDias=") + c.valor + "\r\n");
        ArquivoIni ini(caminho());
        EXPECT_EQ(ini.leInteiro(QStringLiteral("Backup"), QStringLiteral("Dias"), -1), c.inteiro);
        EXPECT_EQ(ini.leBool(QStringLiteral("Backup"), QStringLiteral("Dias"), true), c.booleano);
    }
    // The file still holds the last row's Backup section, which has Dias but no Ativo, so these
    // reads take the missing-key path.
    ArquivoIni ini(caminho());
    EXPECT_EQ(ini.leInteiro(QStringLiteral("Backup"), QStringLiteral("Ativo"), 1), 1);
    EXPECT_FALSE(ini.leBool(QStringLiteral("Backup"), QStringLiteral("Ativo"), false));
}

TEST_F(IniArquivo, RegravarUmaChaveMantemAsOutrasLinhas)
{
    // The input has bare LF ends, an indented key and blanks around "=", to show what a rewrite
    // normalizes and what it keeps.
    escreve("; configuracao da estacao\n"
            "[DATABASENAME]\n"
            "  path = C:\\VELHO.FDB\n"
            "\n"
            "[Backup]\n"
            "; dias entre lembretes\n"
            "Dias=15\n"
            "ServerName=SRV1\n");
    ArquivoIni ini(caminho());
    ASSERT_TRUE(ini.gravaTexto(QStringLiteral("DatabaseName"), QStringLiteral("Path"),
                               QStringLiteral("SRV1:D:\\DADOS\\BASE.FDB")));
    // Every line now ends in CRLF and the changed line lost its indent and blanks, but the section
    // and key keep the spelling of the file (DATABASENAME, path), not that of the call. Comments,
    // the blank line and the other section stay in place.
    EXPECT_EQ(conteudo(), QByteArray("; configuracao da estacao\r\n"
                                     "[DATABASENAME]\r\n"
                                     "path=SRV1:D:\\DADOS\\BASE.FDB\r\n"
                                     "\r\n"
                                     "[Backup]\r\n"
                                     "; dias entre lembretes\r\n"
                                     "Dias=15\r\n"
                                     "ServerName=SRV1\r\n"));
    EXPECT_EQ(ini.erro(), QString());
}

TEST_F(IniArquivo, ChaveNovaEntraNoFimDaSecaoESecaoNovaNoFimDoArquivo)
{
    escreve("[DatabaseName]\r\nPath=C:\\A.FDB\r\n\r\n; impressao\r\n[BEFORE_PADF]\r\nPORT=LPT1\r\n");
    ArquivoIni ini(caminho());
    // Goes right after Path, ahead of the blank line and the comment that stand above the next
    // header.
    ASSERT_TRUE(ini.gravaTexto(QStringLiteral("databasename"), QStringLiteral("Usuario"), QStringLiteral("X")));
    // No Backup section exists yet, so this write adds a blank line, the header and the key at the
    // end of the file; the next write finds that section and adds its key below Dias.
    ASSERT_TRUE(ini.gravaInteiro(QStringLiteral("Backup"), QStringLiteral("Dias"), 30));
    ASSERT_TRUE(ini.gravaTexto(QStringLiteral("Backup"), QStringLiteral("PathBck"),
                               QStringLiteral("D:\\CÓPIAS\\")));
    // "Ó" is stored as the single byte D3, and the backslash that ends the value stays a plain
    // character instead of joining the next line.
    EXPECT_EQ(conteudo(), QByteArray("[DatabaseName]\r\nPath=C:\\A.FDB\r\nUsuario=X\r\n\r\n"
                                     "; impressao\r\n[BEFORE_PADF]\r\nPORT=LPT1\r\n"
                                     "\r\n[Backup]\r\nDias=30\r\nPathBck=D:\\C\xD3PIAS\\\r\n"));
    EXPECT_EQ(ini.leInteiro(QStringLiteral("BACKUP"), QStringLiteral("dias"), 7), 30);
    EXPECT_EQ(ini.leTexto(QStringLiteral("Backup"), QStringLiteral("PathBck")), QStringLiteral("D:\\CÓPIAS\\"));
}

TEST_F(IniArquivo, PrimeiraGravacaoCriaOArquivo)
{
    ArquivoIni ini(caminho());
    // Building the object does not create the file; the first successful write does.
    EXPECT_FALSE(ini.existe());
    ASSERT_TRUE(ini.gravaTexto(QStringLiteral("DatabaseName"), QStringLiteral("Path"),
                               QStringLiteral("/dados/base.fdb")));
    EXPECT_TRUE(ini.existe());
    // In a new file the section starts at the first byte, without the blank line put before a
    // section added to existing text.
    EXPECT_EQ(conteudo(), QByteArray("[DatabaseName]\r\nPath=/dados/base.fdb\r\n"));
    ASSERT_TRUE(ini.gravaBool(QStringLiteral("Backup"), QStringLiteral("Ativo"), false));
    EXPECT_FALSE(ini.leBool(QStringLiteral("Backup"), QStringLiteral("Ativo"), true));
    // A boolean is stored as a digit, so false reads back as the text "0".
    EXPECT_EQ(ini.leTexto(QStringLiteral("Backup"), QStringLiteral("Ativo")), QStringLiteral("0"));
}

TEST_F(IniArquivo, ListaSecoesEChavesNaOrdemDoArquivo)
{
    // PORT appears twice in different case, and the first section comes back at the end under
    // another spelling.
    escreve("[BEFORE_PADF]\r\nPORT=LPT1\r\nBOLD_ON=#27\r\nport=LPT2\r\n[Backup]\r\nDias=7\r\n"
            "[before_padf]\r\nEJECT_PAGE=#12\r\n");
    ArquivoIni ini(caminho());
    // A repeated section is listed once, at its first place and in its first spelling.
    EXPECT_EQ(ini.secoes(), (QStringList{QStringLiteral("BEFORE_PADF"), QStringLiteral("Backup")}));
    // The keys of both BEFORE_PADF blocks are joined: the second "port" is dropped as a duplicate,
    // and EJECT_PAGE comes from the later block.
    EXPECT_EQ(ini.chaves(QStringLiteral("Before_Padf")),
              (QStringList{QStringLiteral("PORT"), QStringLiteral("BOLD_ON"), QStringLiteral("EJECT_PAGE")}));
    EXPECT_TRUE(ini.existeSecao(QStringLiteral("backup")));
    EXPECT_FALSE(ini.existeSecao(QStringLiteral("DatabaseName")));
    EXPECT_TRUE(ini.existeChave(QStringLiteral("BACKUP"), QStringLiteral("dias")));
    EXPECT_FALSE(ini.existeChave(QStringLiteral("Backup"), QStringLiteral("PORT")));
    EXPECT_TRUE(ini.chaves(QStringLiteral("Nenhuma")).isEmpty());
}

TEST_F(IniArquivo, ApagaChaveESecao)
{
    escreve("[A]\r\nK=1\r\nL=2\r\n[B]\r\nK=3\r\n; fim de B\r\n[C]\r\nM=4\r\n");
    ArquivoIni ini(caminho());
    ASSERT_TRUE(ini.apagaChave(QStringLiteral("a"), QStringLiteral("k")));
    EXPECT_EQ(conteudo(), QByteArray("[A]\r\nL=2\r\n[B]\r\nK=3\r\n; fim de B\r\n[C]\r\nM=4\r\n"));
    // The section goes from its header up to the next one, so the comment "; fim de B" is removed
    // with it.
    ASSERT_TRUE(ini.apagaSecao(QStringLiteral("b")));
    EXPECT_EQ(conteudo(), QByteArray("[A]\r\nL=2\r\n[C]\r\nM=4\r\n"));
    // Nothing to remove: the file is not touched, and a missing file is not created.
    EXPECT_TRUE(ini.apagaChave(QStringLiteral("X"), QStringLiteral("Y")));
    QFile::remove(caminho());
    // Deleting from a missing file counts as success, since the section is already absent.
    EXPECT_TRUE(ini.apagaSecao(QStringLiteral("A")));
    EXPECT_FALSE(ini.existe());
}

TEST_F(IniArquivo, GravacaoQueNaoCabeNumaLinhaERecusadaSemMexerNoArquivo)
{
    const QByteArray original("[DatabaseName]\r\nPath=C:\\A.FDB\r\n");
    escreve(original);
    ArquivoIni ini(caminho());
    struct Caso {
        const char *descricao;
        // Each row would change meaning once written: a key "Pa=th" would read back as "Pa" with
        // the value "th=X", as the first "=" splits the line, and a header "[Data]base]" would end
        // at its first "]". The key of two blanks is empty once trimmed.
        QString secao, chave, valor;
    } casos[] = {
        {"line break in the value would inject keys", QStringLiteral("DatabaseName"), QStringLiteral("Path"),
         QStringLiteral("X\r\n[Backup]\r\nAtivo=0")},
        {"= in a key", QStringLiteral("DatabaseName"), QStringLiteral("Pa=th"), QStringLiteral("X")},
        {"] in a section", QStringLiteral("Data]base"), QStringLiteral("Path"), QStringLiteral("X")},
        {"empty key", QStringLiteral("DatabaseName"), QStringLiteral("  "), QStringLiteral("X")},
        {"empty section", QString(), QStringLiteral("Path"), QStringLiteral("X")},
        {"character without Windows-1252 byte", QStringLiteral("DatabaseName"), QStringLiteral("Path"),
         QStringLiteral("C:\\\u4E2D.FDB")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.descricao);
        EXPECT_FALSE(ini.gravaTexto(c.secao, c.chave, c.valor));
        EXPECT_FALSE(ini.erro().isEmpty());
        // A refusal must leave the file byte for byte as it was, not merely return false.
        EXPECT_EQ(conteudo(), original);
    }
    // Missing parent folders are not created: the write fails and leaves a message.
    ArquivoIni semPasta(dir_.filePath(QStringLiteral("nao/existe/DatabaseName.INI")));
    EXPECT_FALSE(semPasta.gravaTexto(QStringLiteral("DatabaseName"), QStringLiteral("Path"), QStringLiteral("X")));
    EXPECT_FALSE(semPasta.erro().isEmpty());
}

// Two objects on one path stand for two writers. A copy kept in memory by either would show up
// here as an old value read or written back.
TEST_F(IniArquivo, CadaLeituraVeOArquivoComoEstaNoDisco)
{
    escreve("[Backup]\r\nDias=7\r\n");
    ArquivoIni ini(caminho());
    ArquivoIni outro(caminho());
    EXPECT_EQ(ini.leInteiro(QStringLiteral("Backup"), QStringLiteral("Dias"), 0), 7);
    ASSERT_TRUE(outro.gravaInteiro(QStringLiteral("Backup"), QStringLiteral("Dias"), 10));
    // The 10 written through the other object is seen at once, although this one had already read
    // 7.
    EXPECT_EQ(ini.leInteiro(QStringLiteral("Backup"), QStringLiteral("Dias"), 0), 10);
    // A write starts from the file on disk, so it does not undo the other writer.
    ASSERT_TRUE(ini.gravaInteiro(QStringLiteral("Backup"), QStringLiteral("Ativo"), 0));
    // Dias is still 10, so adding Ativo did not bring back the 7 that this object read first.
    EXPECT_EQ(conteudo(), QByteArray("[Backup]\r\nDias=10\r\nAtivo=0\r\n"));
    // No temporary files left behind in the folder.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("DatabaseName.INI")});
}

} // namespace
