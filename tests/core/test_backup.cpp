// The backup: the engine's backup service, the zip, the names, the log row and the date,
// and the form driven offscreen on a copy of the test database.

#include "core/arquivoini.h"
#include "core/backup/log_backup.h"
#include "core/backup/compactacao.h"
#include "core/backup/motor_backup.h"
#include "core/backup/servico_backup.h"
#include "core/backup/tfbackup.h"
#include "core/db/conexao.h"
#include "core/menus/registro_formularios.h"
#include "core/usecundaria.h"
#include "support/dialogos_teste.h"
#include "support/disco_cheio.h"
#include "support/processo_filho.h"
#include "test_modulos_comum.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QSysInfo>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <random>

#include <gtest/gtest.h>

using namespace vx;
using vx::teste::GravadorMensagens;

namespace {

// One password serves the backup and restore services, the direct connections to restored
// databases and the Password key that the fixture writes into the INI, so a change here reaches
// every login of these tests.
const QString Senha = QStringLiteral("masterkey");

// Has to return void, since ASSERT_TRUE leaves only the function it stands in: after a failed open
// the calling test is marked failed but goes on. Opening with WriteOnly cuts an existing file to
// nothing first, which the tests use to give a file new content under the same name.
void gravaArquivo(const QString &caminho, const QByteArray &conteudo)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << caminho.toStdString();
    // The bytes may still sit in the QFile's buffer here; its destructor, at the return, writes
    // them out and closes the file, so a caller can take the size or add the file to a zip at
    // once.
    f.write(conteudo);
}

// The entry name has to be the one NomeNoZip gives, not the path on disk. A missing archive, a
// missing entry and an empty entry all come back as an empty array, so a caller that compares with
// known, non-empty content catches the three alike.
QByteArray leDoZip(const QString &zip, const QString &entrada)
{
    QuaZip z(zip);
    if (!z.open(QuaZip::mdUnzip) || !z.setCurrentFile(entrada))
        return QByteArray();
    QuaZipFile f(&z);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// Keeps the order in which EntradasZip lists the entries. The tests compare whole lists, so they
// check the place of an entry in the archive as well as its presence.
QStringList nomesNoZip(const QString &zip)
{
    QStringList nomes;
    for (const backup::EntradaZip &e : backup::EntradasZip(zip))
        nomes << e.nome;
    return nomes;
}

// Every row of every user table, as text, table by table: two databases with the same
// rows give the same picture.
QStringList retrato(db::Conexao &c)
{
    // The system catalogue pads relation names with blanks, hence the trim; a null rdb$view_blr
    // leaves the views out, whose rows only repeat those of the tables. Each name then goes
    // unquoted into the select below, which suits tables with ordinary names.
    QStringList linhas;
    const auto tabelas = c.linhas(QStringLiteral(
        "select trim(rdb$relation_name) from rdb$relations "
        "where coalesce(rdb$system_flag, 0) = 0 and rdb$view_blr is null order by 1"));
    for (const QVariantList &t : tabelas) {
        const QString tabela = t.value(0).toString();
        QStringList desta;
        for (const QVariantList &l : c.linhas(QStringLiteral("select * from ") + tabela)) {
            QStringList campos;
            // A null gets a text of its own because toString() would turn it into an empty string,
            // and a copy that changed nulls into empty texts would then look the same as its
            // source.
            for (const QVariant &v : l)
                campos << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            desta << campos.join(QLatin1Char('|'));
        }
        // The select has no order, and a restored database may hand its rows back in another
        // sequence than the source did. Sorting the finished texts makes the picture depend on the
        // content alone.
        desta.sort();
        // The heading carries the row count, so an empty table still leaves a line such as
        // "NAME:0" and differs from a table that is absent. It also keeps rows from passing
        // unnoticed from one table to the next.
        linhas << tabela + QLatin1Char(':') + QString::number(desta.size());
        linhas << desta;
    }
    return linhas;
}

// Runs a backup or restore service of the engine to its end: the lines it printed.
template <class Servico>
QStringList rodaServico(const QString &banco, const QString &gbk)
{
    Servico s;
    s.DatabaseName = banco;
    s.BackupFile = {gbk};
    s.usuario = QStringLiteral("SYSDBA");
    s.senha = Senha;
    // Database, file and login are set before this call, and the service is started only once
    // attached. An error raised on the way is not caught here: it leaves the function as an
    // exception and fails the test that called it.
    s.Attach();
    s.ServiceStart();
    QStringList linhas;
    // Eof alone ends the loop. A GetNextLine that answers false adds nothing and the service is
    // asked again, so a moment without a line is not taken for the end and callers look at the
    // file or the new database only after the output has run out.
    while (!s.Eof()) {
        QString l;
        if (s.GetNextLine(l))
            linhas << l;
    }
    s.Detach();
    return linhas;
}

// A complete archive: every entry reads whole with its checksum.
bool zipInteiro(const QString &zip)
{
    QuaZip z(zip);
    if (!z.open(QuaZip::mdUnzip))
        return false;
    // Counted so that an archive which opens but holds no entry is not taken for a complete one.
    int entradas = 0;
    for (bool mais = z.goToFirstFile(); mais; mais = z.goToNextFile()) {
        QuaZipFile e(&z);
        if (!e.open(QIODevice::ReadOnly))
            return false;
        // Reads in pieces of 1 MiB and throws the bytes away; the point is to pass through the
        // whole entry, since its checksum can be judged only after the last byte. An empty read
        // alone is no failure, it needs an error code beside it.
        while (!e.atEnd())
            if (e.read(1 << 20).isEmpty() && e.getZipError() != UNZ_OK)
                return false;
        // The checksum is compared when a fully read entry is closed, so the error code must be
        // asked after close(); asked earlier it would miss an entry whose bytes unpack but are
        // wrong.
        e.close();
        if (e.getZipError() != UNZ_OK)
            return false;
        ++entradas;
    }
    // goToNextFile answers false both at the end of the list and on a damaged directory. The
    // archive's own error code tells the two apart.
    return entradas > 0 && z.getZipError() == UNZ_OK;
}

// The program folder of a test: DatabaseName.INI naming the test database, and another INI.
class BackupForm : public vx::teste::ModulosBanco
{
protected:
    // The base fixture is set up first, and the INI then names its database. Path and the Backup
    // section's DatabaseName get the same value on purpose: when they differ the form asks a
    // question before it starts, as BancoDiferenteDaConexaoPergunta shows, and every plain test
    // would have to answer it.
    void SetUp() override
    {
        ModulosBanco::SetUp();
        ASSERT_TRUE(pasta.isValid());
        programa = pasta.filePath(QStringLiteral("programa"));
        ASSERT_TRUE(QDir().mkpath(programa));
        ArquivoIni ini(arquivoIni());
        ASSERT_TRUE(ini.gravaTexto(QStringLiteral("DatabaseName"), QStringLiteral("Path"), banco.caminho()));
        ASSERT_TRUE(ini.gravaTexto(QStringLiteral("DatabaseName"), QStringLiteral("Password"), Senha));
        ASSERT_TRUE(ini.gravaTexto(QStringLiteral("Backup"), QStringLiteral("ServerName"), QStringLiteral("localhost")));
        ASSERT_TRUE(ini.gravaTexto(QStringLiteral("Backup"), QStringLiteral("DatabaseName"), banco.caminho()));
        // The second INI has its extension in lower case and must go into the zip; the text file
        // after it must stay out. BackupCompleto compares the full list of entries, so it notices
        // a mistake in either direction.
        gravaArquivo(QDir(programa).filePath(QStringLiteral("PRNLPT.ini")), "[LPT1]\r\nPorta=/dev/lp0\r\n");
        gravaArquivo(QDir(programa).filePath(QStringLiteral("leiame.txt")), "fora do zip");
    }

    // This path and the two after it are worked out from programa at each call. A test that points
    // programa at another folder moves the INI, the Backup folder and the expected file together,
    // but must do so before it writes the INI or opens the form.
    QString arquivoIni() const { return QDir(programa).filePath(QStringLiteral("DatabaseName.INI")); }
    QString pastaGbk() const { return QDir(programa).filePath(QStringLiteral("Backup")); }
    // The name carries the moment at which these tests take place, 17 May 2024 at 10:30:15, in the
    // form NomeBackup writes. The form's zip proposal has the same stem with ".zip".
    QString gbkEsperado() const { return QDir(pastaGbk()).filePath(QStringLiteral("Backup_20240517_103015.gbk")); }

    // The proposed zip name already depends on PathBck in the INI when the form appears, so a test
    // writes its settings first and calls this afterwards.
    std::unique_ptr<TFBackup> abreForm()
    {
        auto f = std::make_unique<TFBackup>(nullptr, programa);
        f->show();
        return f;
    }
    // The name must belong to a child of type W. EXPECT_NE reports a null without stopping, and
    // the callers use the pointer straight away, so a widget renamed in the form has to be renamed
    // in the tests too.
    template <class W> static W *filho(TFBackup &f, const char *nome)
    {
        W *w = f.findChild<W *>(QString::fromLatin1(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }
    static QString texto(TFBackup &f, const char *nome) { return filho<QLabel>(f, nome)->text(); }
    // The whole backup runs inside click(): when this returns, the work has ended, failed or been
    // refused, and the messages, files and labels can be checked without waiting.
    static void gera(TFBackup &f, const QString &zip)
    {
        filho<QLineEdit>(f, "EdPath")->setText(zip);
        filho<QPushButton>(f, "BtnGerar")->click();
    }

    int linhasMovBck() { return valorNoBanco(QStringLiteral("select count(*) from MovBck")).toInt(); }
    QVariant dtBackup() { return valorNoBanco(QStringLiteral("select DtBackup from Controle")); }

    // Nothing of a backup was recorded.
    void semRegistro()
    {
        // A finished backup leaves its mark in three places, the MovBck row, the date in Controle
        // and the PathBck key, and all three are looked at. This relies on the test database
        // starting with no MovBck row and a null DtBackup, and on SetUp not writing PathBck.
        EXPECT_EQ(linhasMovBck(), 0);
        EXPECT_TRUE(dtBackup().isNull());
        EXPECT_FALSE(ArquivoIni(arquivoIni()).existeChave(QStringLiteral("Backup"), QStringLiteral("PathBck")));
    }

    // Removed with everything in it when the fixture goes. Locals of a test are destroyed earlier,
    // so a small disk placed inside this folder is gone before the folder is.
    QTemporaryDir pasta;
    QString programa;
};


// ---------------------------------------------------------------------------------------
// Names and folders

TEST(BackupNomes, ArquivoComDataEHora)
{
    // Month, day, hour, minute and second are filled up to two digits: 2 January 2024 at 03:04:05
    // becomes 20240102_030405. The fixed width makes the names sort by time.
    EXPECT_EQ(backup::NomeBackup(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)), QStringLiteral(".zip")),
              QStringLiteral("Backup_20240102_030405.zip"));
    EXPECT_EQ(backup::NomeBackup(QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)), QStringLiteral(".gbk")),
              QStringLiteral("Backup_19991231_235959.gbk"));
}

// The folder is everything up to and including the last separator, be it a slash or a backslash,
// so a path that mixes both is cut at whichever comes last. A name without a separator comes back
// whole instead of empty: "X.ZIP" gives "X.ZIP", and a caller has to allow for that.
TEST(BackupNomes, PastaDoArquivo)
{
    const struct {
        const char *arquivo;
        const char *pasta;
    } casos[] = {
        {"D:\\COPIAS\\X.ZIP", "D:\\COPIAS\\"},
        {"/home/vx/copias/x.zip", "/home/vx/copias/"},
        {"/home/vx\\misto/x.zip", "/home/vx\\misto/"},
        {"X.ZIP", "X.ZIP"},
        {"/x.zip", "/"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(backup::PastaDeArquivo(QString::fromLatin1(c.arquivo)), QString::fromLatin1(c.pasta)) << c.arquivo;
}

// A colon can end a server name or a drive letter. "C:\DADOS\BASE.FDB" has only a drive, so the
// local service is meant, while "servidor:C:\DADOS\BASE.FDB" is split at its first colon and keeps
// the second. In the inet form the server and port stay with the service, and the database keeps
// the slash that opens its own path.
TEST(BackupNomes, ServicoDoBanco)
{
    const struct {
        const char *banco, *servico, *nome;
    } casos[] = {
        {"/dados/base.fdb", "service_mgr", "/dados/base.fdb"},
        {"C:\\DADOS\\BASE.FDB", "service_mgr", "C:\\DADOS\\BASE.FDB"},
        {"servidor:/dados/base.fdb", "servidor:service_mgr", "/dados/base.fdb"},
        {"servidor:C:\\DADOS\\BASE.FDB", "servidor:service_mgr", "C:\\DADOS\\BASE.FDB"},
        {"inet://servidor:3051//dados/base.fdb", "inet://servidor:3051/service_mgr", "/dados/base.fdb"},
    };
    for (const auto &c : casos) {
        QString servico, nome;
        backup::ServicoBanco::localizacao(QString::fromLatin1(c.banco), servico, nome);
        EXPECT_EQ(servico, QString::fromLatin1(c.servico)) << c.banco;
        EXPECT_EQ(nome, QString::fromLatin1(c.nome)) << c.banco;
    }
}

// Where the backup reaches the database, from its settings and the program's own location.
TEST(BackupNomes, BancoDoBackupPeloLugarDoBanco)
{
    // Taken from the machine running the test, so that the row which gives the computer's own name
    // as ServerName holds wherever the tests run.
    const QString estaMaquina = QSysInfo::machineHostName();
    // The first three columns go in and banco is expected out. A server already written in
    // databaseName outweighs serverName: "localhost" with "servidor:/dados/base.fdb" stays on
    // servidor. When the connection reaches the same file through a server, its text is taken
    // whole, port included, as in "localhost/3051:/var/dados/base.fdb"; when it names another
    // file, serverName is put in front of databaseName.
    const struct {
        QString serverName, databaseName, conexao, banco;
    } casos[] = {
        // A file of this machine: this program's engine.
        {"localhost", "/dados/base.fdb", "/dados/base.fdb", "/dados/base.fdb"},
        {"", "/dados/base.fdb", "", "/dados/base.fdb"},
        {estaMaquina, "/dados/base.fdb", "/dados/base.fdb", "/dados/base.fdb"},
        // On a server: it makes the backup.
        {"servidor", "servidor:/dados/base.fdb", "servidor:/dados/base.fdb", "servidor:/dados/base.fdb"},
        {"localhost", "servidor:/dados/base.fdb", "/outro.fdb", "servidor:/dados/base.fdb"},
        // The file as the server names it, reached by the program through that server (on
        // another machine, or on this one).
        {"servidor", "/dados/base.fdb", "servidor:/dados/base.fdb", "servidor:/dados/base.fdb"},
        {"localhost", "/var/dados/base.fdb", "localhost/3051:/var/dados/base.fdb", "localhost/3051:/var/dados/base.fdb"},
        {"SRV1", "D:\\DADOS\\BASE.FDB", "SRV1:D:\\DADOS\\BASE.FDB", "SRV1:D:\\DADOS\\BASE.FDB"},
        // The file on another machine named by ServerName.
        {"SRV1", "D:\\DADOS\\BASE.FDB", "C:\\LOCAL.FDB", "SRV1:D:\\DADOS\\BASE.FDB"},
        {"servidor", "/dados/base.fdb", "servidor:/dados/outra.fdb", "servidor:/dados/base.fdb"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(backup::BancoDoBackup(c.serverName, c.databaseName, c.conexao), c.banco)
            << c.serverName.toStdString() << " | " << c.databaseName.toStdString() << " | " << c.conexao.toStdString();
}

TEST(BackupNomes, ArquivosIniEmQualquerCaixa)
{
    QTemporaryDir d;
    // The first three differ only in the case of the extension and must be found. "ini" has no dot
    // and "x.ini.bak" ends in something else, so both are left out, as is the folder made below
    // whose name ends in ".ini".
    for (const char *n : {"DatabaseName.INI", "prnlpt.ini", "Outro.Ini", "notas.txt", "ini", "x.ini.bak"})
        gravaArquivo(d.filePath(QString::fromLatin1(n)), "x");
    QDir(d.path()).mkdir(QStringLiteral("pasta.ini"));
    QStringList nomes;
    for (const QString &a : backup::ArquivosIni(d.path()))
        nomes << QFileInfo(a).fileName();
    // The order in which ArquivosIni finds the files is not under test here, so the names are
    // sorted before the comparison.
    nomes.sort(Qt::CaseInsensitive);
    EXPECT_EQ(nomes, (QStringList{QStringLiteral("DatabaseName.INI"), QStringLiteral("Outro.Ini"), QStringLiteral("prnlpt.ini")}));
}

// ---------------------------------------------------------------------------------------
// The zip

// The backup tool's lines as the log shows them: its steps in Portuguese, a table with its
// records, the details left out, the rights summed up once, an unknown line (an error) kept.
TEST(BackupLog, LinhasDaFerramentaEmPortugues)
{
    // One object takes all the lines, in the order of the table, because it remembers what it has
    // already said: the first "writing privilege" line yields the summary and the second yields
    // nothing. Moving those two rows apart is harmless, swapping them breaks the test.
    backup::LogBackup log;
    const struct {
        const char *linha;
        const char *log;
    } casos[] = {
        {"gbak:readied database /dados/VORELIX.FDB for backup", "Banco de dados /dados/VORELIX.FDB pronto para a cópia"},
        {"creating file /x/Backup_1.gbk", "Criando o arquivo /x/Backup_1.gbk"},
        {"gbak:starting transaction", "Iniciando a transação da cópia"},
        {"gbak:database /dados/VORELIX.FDB has a page size of 8192 bytes.", "Páginas do banco de dados: 8192 bytes"},
        {"gbak:writing domains", "Gravando os domínios"},
        {"gbak:    writing domain RDB$1", ""},
        {"gbak:writing tables", "Gravando a estrutura das tabelas"},
        {"gbak:    writing table CLIENTE", ""},
        {"gbak:         writing column CODIGO", ""},
        {"gbak:    writing index RDB$PRIMARY1", ""},
        {"gbak:    writing generator GEN_PAPED value 12", ""},
        {"gbak:writing data for table CLIENTE", "Copiando os dados da tabela CLIENTE"},
        {"gbak:25 records written", "    25 registro(s) copiado(s)"},
        {"gbak:1 record written", "    1 registro(s) copiado(s)"},
        {"gbak:    writing privilege for user SYSDBA", "Gravando as permissões de acesso"},
        {"gbak:    writing privilege for user SYSDBA", ""},
        {"gbak:writing SQL roles", "Gravando os papéis de acesso"},
        {"gbak:closing file, committing, and finishing. 1048576 bytes written", "Cópia concluída: 1048576 bytes gravados"},
        {"Backup recebido : 512 Kb", "Backup recebido : 512 Kb"},
        {"gbak: ERROR:I/O error during \"open\" operation", "gbak: ERROR:I/O error during \"open\" operation"},
    };
    // Both columns are read as UTF-8 because the expected texts carry accents; fromLatin1, enough
    // for the plain names elsewhere, would split each accented letter in two.
    for (const auto &c : casos)
        EXPECT_EQ(log.traduz(QString::fromUtf8(c.linha)), QString::fromUtf8(c.log)) << c.linha;
}

TEST(BackupZip, EventosEConteudo)
{
    QTemporaryDir d;
    const QString a = d.filePath(QStringLiteral("a.gbk"));
    const QString b = d.filePath(QStringLiteral("B.INI"));
    QByteArray grande;
    // Strings the numbers together as digits: 1 gives "7919" and 13 gives 102947 % 100003, "2944".
    // The product is taken in 64 bits because it passes the 32-bit limit near the end, 299999 *
    // 7919 being about 2.38 thousand million.
    for (int i = 0; i < 300000; ++i)
        grande += QByteArray::number(qint64(i) * 7919 % 100003);   // > 1 block, compressible
    ASSERT_GT(grande.size(), 1 << 20);
    gravaArquivo(a, grande);
    gravaArquivo(b, "[x]\r\n");

    QStringList log;
    qint64 feito = 0, total = -1;
    backup::EventosZip ev;
    // The callbacks that come a fixed number of times write to the log, so their order is checked
    // too. The progress steps are only added up, since how many there are depends on the block
    // size.
    ev.tamanhoTotal = [&](qint64 n) { total = n; log << QStringLiteral("total"); };
    ev.totalArquivos = [&](int n) { log << QStringLiteral("arquivos %1").arg(n); };
    ev.novoArquivo = [&](const QString &f, qint64 n) { log << QStringLiteral("novo %1 %2").arg(QFileInfo(f).fileName()).arg(n); };
    ev.progresso = [&](qint64 n) { feito += n; };
    ev.fimLote = [&] { log << QStringLiteral("fim"); };
    const QString zip = d.filePath(QStringLiteral("saida.zip"));
    QString erro;
    // The file in the middle of the list does not exist. It is passed over without an error, and
    // the events count only what is really added: "arquivos 2" for three names given.
    ASSERT_EQ(backup::AdicionaAoZip(zip, {a, d.filePath(QStringLiteral("falta.ini")), b}, ev, 9, &erro), backup::ResultadoZip::Ok)
        << erro.toStdString();

    EXPECT_EQ(log, (QStringList{QStringLiteral("total"), QStringLiteral("arquivos 2"),
                                QStringLiteral("novo a.gbk %1").arg(grande.size()), QStringLiteral("novo B.INI 5"),
                                QStringLiteral("fim")}));
    EXPECT_EQ(total, grande.size() + 5);
    // Each progress call carries the bytes done since the last one, not a running sum, and counts
    // them before compression. Only so do the steps add up to the announced total, the size of the
    // large file plus the 5 bytes of the INI.
    EXPECT_EQ(feito, total);
    // Directory names kept, without the root.
    EXPECT_EQ(nomesNoZip(zip), (QStringList{backup::NomeNoZip(a), backup::NomeNoZip(b)}));
    EXPECT_FALSE(backup::NomeNoZip(a).startsWith(QLatin1Char('/')));
    EXPECT_TRUE(backup::NomeNoZip(a).endsWith(QLatin1String("/a.gbk")));
    EXPECT_EQ(leDoZip(zip, backup::NomeNoZip(a)), grande);
    const auto entradas = backup::EntradasZip(zip);
    ASSERT_EQ(entradas.size(), 2);
    EXPECT_LT(entradas[0].compactado, entradas[0].tamanho);   // level 9 did compress
    EXPECT_EQ(entradas[0].tamanho, grande.size());
    // The two inputs and the zip. Hidden files are listed as well, so a temporary with a leading
    // dot would be counted.
    EXPECT_EQ(QDir(d.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);   // no leftovers
}

TEST(BackupZip, ZipExistenteGuardaAsOutrasEntradas)
{
    QTemporaryDir d;
    const QString a = d.filePath(QStringLiteral("a.gbk"));
    const QString b = d.filePath(QStringLiteral("b.ini"));
    const QString zip = d.filePath(QStringLiteral("copia.zip"));
    gravaArquivo(a, "primeira");
    gravaArquivo(b, "outro");
    // The empty braces stand for events without any callback, so the zip routine must work when
    // nobody listens.
    ASSERT_EQ(backup::AdicionaAoZip(zip, {a, b}, {}), backup::ResultadoZip::Ok);
    gravaArquivo(a, "segunda versão");
    ASSERT_EQ(backup::AdicionaAoZip(zip, {a}, {}), backup::ResultadoZip::Ok);
    // The entry that was not given again is carried over first and the new one is written after
    // it, so "a" moves from first place to last and appears once, not twice.
    EXPECT_EQ(nomesNoZip(zip), (QStringList{backup::NomeNoZip(b), backup::NomeNoZip(a)}));
    EXPECT_EQ(leDoZip(zip, backup::NomeNoZip(a)), QByteArray("segunda versão"));
    EXPECT_EQ(leDoZip(zip, backup::NomeNoZip(b)), QByteArray("outro"));
}

TEST(BackupZip, FalhaNaoDeixaZipPelaMetade)
{
    QTemporaryDir d;
    const QString a = d.filePath(QStringLiteral("a.gbk"));
    gravaArquivo(a, QByteArray(3 << 20, 'x'));
    // A plain file where a folder is needed makes the path below it impossible for any user.
    // Taking away write permission would not stop a test run by an administrator.
    const QString arquivoComum = d.filePath(QStringLiteral("arquivo"));
    gravaArquivo(arquivoComum, "não é pasta");
    const QString naoZip = d.filePath(QStringLiteral("velho.zip"));
    gravaArquivo(naoZip, "isto não é um zip");
    const QString zip = d.filePath(QStringLiteral("novo.zip"));

    QString erro;
    // A folder that cannot be made or written.
    EXPECT_EQ(backup::AdicionaAoZip(arquivoComum + QStringLiteral("/sub/x.zip"), {a}, {}, 9, &erro), backup::ResultadoZip::Erro);
    EXPECT_FALSE(erro.isEmpty());
    // An archive of that name that is not an archive: left as it was.
    EXPECT_EQ(backup::AdicionaAoZip(naoZip, {a}, {}), backup::ResultadoZip::Erro);
    QFile velho(naoZip);
    ASSERT_TRUE(velho.open(QIODevice::ReadOnly));
    EXPECT_EQ(velho.readAll(), QByteArray("isto não é um zip"));
    // Nothing to add.
    EXPECT_EQ(backup::AdicionaAoZip(zip, {d.filePath(QStringLiteral("falta.gbk"))}, {}), backup::ResultadoZip::NadaAdicionado);
    // Cancelled in the middle of a file (a disk request refused).
    backup::EventosZip ev;
    // The first question is answered yes (1 < 2) and the second no (2 < 2 is false). The count
    // must then stay at 2: after a refusal nothing more is asked. The 3 MiB input is large enough
    // for the second question to come, and the refusal counts as nothing added, not as an error.
    int blocos = 0;
    ev.continua = [&] { return ++blocos < 2; };
    EXPECT_EQ(backup::AdicionaAoZip(zip, {a}, ev), backup::ResultadoZip::NadaAdicionado);
    EXPECT_EQ(blocos, 2);

    EXPECT_FALSE(QFileInfo::exists(zip));
    // The three files are those made at the start: the source, the plain file and the false
    // archive. A fourth would be an unfinished zip or its temporary.
    EXPECT_EQ(QDir(d.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).size(), 3)
        << QDir(d.path()).entryList(QDir::Files | QDir::Hidden).join(QLatin1Char(' ')).toStdString();
}

// Adding to an archive that is there already copies its other entries into the new one: a
// disk that fills during that copy names the archive and the cause, keeps the old archive
// as it was and leaves no temporary.
TEST(BackupZip, DiscoCheioAoCopiarAsEntradasExistentesDizOMotivo)
{
    QTemporaryDir d;
    // Declared after the folder that holds it, and so destroyed before it. The size is in KiB: of
    // 1024, the 600 KiB entry below leaves about 424 free, enough for the first archive but not
    // for a second copy of it.
    vx::teste::DiscoCheio disco(d.filePath(QStringLiteral("pequeno")), 1024);
    ASSERT_TRUE(disco.montado()) << disco.motivo().toStdString();
    // An entry that does not compress, more than half the disk: its copy cannot fit beside it.
    QByteArray ruido(600 * 1024, '\0');
    // A xorshift generator from a fixed start: the bytes are the same on each run and have no
    // pattern that deflate could shorten. The start must not be zero, because shifts and
    // exclusive-ors of zero give zero again and the entry would shrink to almost nothing.
    quint32 x = 2463534242u;
    for (char &c : ruido) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = char(x);
    }
    const QString velho = d.filePath(QStringLiteral("velho.gbk"));
    const QString novo = d.filePath(QStringLiteral("novo.ini"));
    gravaArquivo(velho, ruido);
    gravaArquivo(novo, "[x]\r\n");
    const QString zip = QDir(disco.pasta()).filePath(QStringLiteral("copia.zip"));
    ASSERT_EQ(backup::AdicionaAoZip(zip, {velho}, {}), backup::ResultadoZip::Ok);
    QFile f(zip);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The archive is kept byte by byte, since comparing only its entries would miss a rewrite that
    // happened to leave them readable.
    const QByteArray antes = f.readAll();
    f.close();

    QString erro;
    // Only 5 bytes are added, yet the old entry has to be copied into a new archive beside the old
    // one: twice 600 KiB does not fit in 1024 KiB.
    EXPECT_EQ(backup::AdicionaAoZip(zip, {novo}, {}, 9, &erro), backup::ResultadoZip::Erro);
    // The message gives the name the user asked for, not that of the temporary in which the
    // writing failed.
    EXPECT_EQ(erro, QStringLiteral("Não foi possível gravar o arquivo \"%1\": o disco está cheio.").arg(zip));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes);
    EXPECT_EQ(disco.arquivos(), QStringList{QStringLiteral("copia.zip")});
}

// ---------------------------------------------------------------------------------------
// The engine's services

TEST(BackupServico, BackupERestauracaoDoBancoEmUso)
{
    vx::teste::BancoTeste banco;
    db::Conexao &c = banco.conexao();   // the program's own attachment stays open meanwhile
    // Changed before the picture is taken, so the date is part of what the restored database has
    // to show.
    c.executa(QStringLiteral("update Controle set DtBackup = ?"), {QDate(2023, 2, 1)});
    const QStringList antes = retrato(c);

    QTemporaryDir d;
    const QString gbk = d.filePath(QStringLiteral("copia.gbk"));
    const QStringList linhas = rodaServico<backup::ServicoBackup>(banco.caminho(), gbk);
    EXPECT_GT(linhas.size(), 10);
    EXPECT_TRUE(linhas.first().startsWith(QLatin1String("gbak:")));
    // The lines come singly and without trailing blanks, ready to be compared or translated as
    // they are.
    for (const QString &l : linhas)
        EXPECT_FALSE(l.endsWith(QLatin1Char(' ')) || l.contains(QLatin1Char('\n')));
    ASSERT_GT(QFileInfo(gbk).size(), 0);

    const QString restaurado = d.filePath(QStringLiteral("restaurado.fdb"));
    rodaServico<backup::ServicoRestauracao>(restaurado, gbk);
    db::Conexao nova;
    nova.conecta(restaurado, QStringLiteral("SYSDBA"), Senha);
    EXPECT_EQ(retrato(nova), antes);
}

// The child process of the restore kill test: one restore of the parent's backup.
TEST(BackupServico, DISABLED_FilhoRestaura)
{
    // The two paths arrive through the environment because the test runs in a process of its own.
    // The DISABLED_ prefix keeps googletest from running it in an ordinary pass, where the
    // variables would not be set.
    rodaServico<backup::ServicoRestauracao>(qEnvironmentVariable("VX_FILHO_BANCO"), qEnvironmentVariable("VX_FILHO_GBK"));
}

// Restores killed at random moments (20): the new database's name holds a whole database
// (all 20,000 items) or nothing; the next restore to that name removes what the killed ones
// left and makes it whole.
TEST(BackupServico, RestauracaoMortaNaoDeixaBancoPelaMetade)
{
    QTemporaryDir d;
    const QString gbk = d.filePath(QStringLiteral("copia.gbk"));
    {
        // The source database lives only inside this block. After it, the restores work from the
        // backup file alone. The 20,000 rows added to it lengthen a restore, which gives the kills
        // something to interrupt.
        vx::teste::BancoTeste banco;
        banco.conexao().executa(QStringLiteral(
            "execute block as declare i integer = 0; begin while (i < 20000) do begin "
            "insert into PADFITEM (CODDF, CODPROD, PROD, QUANT, FLAG) values ('1', :i, 'ITEM ' || :i, 1, 1); "
            "i = i + 1; end end"));
        rodaServico<backup::ServicoBackup>(banco.caminho(), gbk);
    }
    const QString novo = d.filePath(QStringLiteral("NOVO.FDB"));
    QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
    amb.insert(QStringLiteral("VX_FILHO_BANCO"), novo);
    amb.insert(QStringLiteral("VX_FILHO_GBK"), gbk);
    const QString teste = QStringLiteral("BackupServico.DISABLED_FilhoRestaura");
    // Opening the database and counting is the test of wholeness: a damaged file fails to connect,
    // and one cut short gives another number. It disconnects before returning because the callers
    // then delete the file or have it restored again.
    auto itens = [&] {
        db::Conexao c;
        c.conecta(novo, QStringLiteral("SYSDBA"), Senha);
        const int n = c.valor(QStringLiteral("select count(*) from PADFITEM")).toInt();
        c.desconecta();
        return n;
    };

    // With -1 the child runs to its end, and the time it took sets the range for the random kills.
    // It also proves that an undisturbed restore gives all the rows, without which the later
    // checks would mean little.
    const qint64 duracao = vx::teste::RodaFilho(teste, amb, -1);
    ASSERT_EQ(itens(), 20000);
    QFile::remove(novo);

    // The seed is fixed but the range follows the measured duration, so the moments differ from
    // run to run. SCOPED_TRACE therefore prints the delay that belongs to a failure.
    std::mt19937 sorte(17052024);
    std::uniform_int_distribution<int> momento(0, int(duracao));
    for (int i = 0; i < 20; ++i) {
        const int espera = momento(sorte);
        SCOPED_TRACE(espera);
        vx::teste::RodaFilho(teste, amb, espera);
        // Both outcomes are allowed: no file, or a whole one. A whole one is deleted so that the
        // next child starts with the name free, while anything left under other names stays there
        // for the last run to deal with.
        if (QFileInfo::exists(novo)) {
            EXPECT_EQ(itens(), 20000);
            QFile::remove(novo);
        }
    }
    vx::teste::RodaFilho(teste, amb, -1);
    EXPECT_EQ(itens(), 20000);
    // QDir sorts without regard to case, so "copia.gbk" comes before "NOVO.FDB". Nothing the
    // killed restores left may remain, hidden files included.
    EXPECT_EQ(QDir(d.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"copia.gbk", "NOVO.FDB"}));
}

TEST(BackupServico, FalhasDoServico)
{
    QTemporaryDir d;
    vx::teste::BancoTeste banco;
    const QString arquivoComum = d.filePath(QStringLiteral("arquivo"));
    gravaArquivo(arquivoComum, "x");
    // One failure lies on the reading side, a database that is not there, and one on the writing
    // side, a backup path that runs through a plain file.
    const struct {
        QString banco, gbk;
    } casos[] = {
        {d.filePath(QStringLiteral("nao_existe.fdb")), d.filePath(QStringLiteral("a.gbk"))},
        {banco.caminho(), arquivoComum + QStringLiteral("/b.gbk")},
    };
    for (const auto &c : casos) {
        backup::ServicoBackup s;
        s.DatabaseName = c.banco;
        s.BackupFile = {c.gbk};
        s.usuario = QStringLiteral("SYSDBA");
        s.senha = Senha;
        bool falhou = false;
        // The error may come on attaching, on starting or only while the output is read, so all
        // three lie within the try. Which step reports it is not checked, only that one does and
        // that it has a text.
        try {
            s.Attach();
            s.ServiceStart();
            while (!s.Eof()) {
                QString l;
                s.GetNextLine(l);
            }
        } catch (const db::ErroBanco &e) {
            falhou = true;
            EXPECT_FALSE(e.mensagem().isEmpty());
        }
        EXPECT_TRUE(falhou) << c.banco.toStdString();
        // Detach has to be callable after a failure at any of those steps, and to leave the
        // service inactive.
        s.Detach();
        EXPECT_FALSE(s.Active());
    }
}

// ---------------------------------------------------------------------------------------
// The form

TEST_F(BackupForm, BackupCompleto)
{
    // Taken before the form runs, because a backup adds a MovBck row and sets DtBackup after the
    // copy has been made. The restored copy shows the rows as they were before, not those of the
    // database at the end of the test.
    const QStringList antes = retrato(outra());
    auto f = abreForm();
    // With no PathBck the proposal lies in the program folder.
    EXPECT_EQ(filho<QLineEdit>(*f, "EdPath")->text(), programa + QStringLiteral("/Backup_20240517_103015.zip"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Backup"));

    const QString copias = pasta.filePath(QStringLiteral("copias"));
    ASSERT_TRUE(QDir().mkpath(copias));
    const QString zip = copias + QStringLiteral("/X.ZIP");
    gera(*f, zip);

    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(f->emExecucao());
    // The zip: the backup file and every INI of the program folder, nothing else.
    const QString gbk = gbkEsperado();
    EXPECT_TRUE(QFileInfo(gbk).isFile());   // stays after zipping
    // Both hold every row of the database: their owner alone reads them.
    const QFileDevice::Permissions modo = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                        | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // Qt also reports the rights of the current user as separate flags, which would spoil a plain
    // comparison. The mask keeps the owner, group and other bits, and of these just read and write
    // for the owner may be set.
    EXPECT_EQ(QFileInfo(gbk).permissions() & modo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(QFileInfo(zip).permissions() & modo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The order counts: the backup file goes in first and the INI files follow.
    const QStringList esperados{backup::NomeNoZip(gbk), backup::NomeNoZip(arquivoIni()),
                                backup::NomeNoZip(QDir(programa).filePath(QStringLiteral("PRNLPT.ini")))};
    EXPECT_EQ(nomesNoZip(zip), esperados);
    EXPECT_EQ(QDir(copias).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("X.ZIP")});

    // The ".gbk" of the zip restored into a new database gives the same rows.
    const QString gbkExtraido = pasta.filePath(QStringLiteral("extraido.gbk"));
    // The copy inside the zip is tested, not the one left on disk: it is unpacked and restored, so
    // an error made while compressing would show in the rows.
    gravaArquivo(gbkExtraido, leDoZip(zip, backup::NomeNoZip(gbk)));
    const QString restaurado = pasta.filePath(QStringLiteral("restaurado.fdb"));
    rodaServico<backup::ServicoRestauracao>(restaurado, gbkExtraido);
    db::Conexao nova;
    nova.conecta(restaurado, QStringLiteral("SYSDBA"), Senha);
    EXPECT_EQ(retrato(nova), antes);

    // The log row, the date, the folder kept.
    const auto log = outra().linhas(QStringLiteral("select EnderArq, UDHUM from MovBck"));
    ASSERT_EQ(log.size(), 1u);
    // The row holds both fields ciphered, and Cripto with "D" and the internal name of the program
    // gives the plain text back. Comparing the stored text directly would fail.
    EXPECT_EQ(Cripto(QStringLiteral("D"), log[0].value(0).toString(), NomeInternoApp), zip);
    // The first word is filled with blanks to 11 characters, and the date and the hour follow. The
    // time stops at the minute, so the 15 seconds in the file name do not appear here.
    EXPECT_EQ(Cripto(QStringLiteral("D"), log[0].value(1).toString(), NomeInternoApp), QStringLiteral("TESTE      20240517 10:30"));
    EXPECT_EQ(dtBackup().toDate(), QDate(2024, 5, 17));
    // The folder is kept with its final separator, although the name typed in the field was a full
    // path.
    EXPECT_EQ(ArquivoIni(arquivoIni()).leTexto(QStringLiteral("Backup"), QStringLiteral("PathBck")), copias + QLatin1Char('/'));

    // What the form shows: done, the zip's entries, and a new proposal in the new folder.
    EXPECT_EQ(texto(*f, "PnlStatus"), QStringLiteral("Compactação concluída"));
    // The count is written with at least three digits, here for the backup file and the two INI
    // files.
    EXPECT_EQ(texto(*f, "PnlQuant"), QStringLiteral("003 arquivo(s) compactado(s)"));
    EXPECT_EQ(texto(*f, "PnlArq"), QStringLiteral("Arq. Comp. : ") + zip);
    QTableWidget *grade = filho<QTableWidget>(*f, "StrGridStatus");
    ASSERT_EQ(grade->rowCount(), 3);
    EXPECT_EQ(grade->item(0, 0)->text(), backup::NomeNoZip(gbk));
    EXPECT_EQ(grade->item(0, 2)->text(), QString::number(QFileInfo(gbk).size()));
    // The tool's log in Portuguese, its steps without the details of each.
    const QString textoLog = filho<QPlainTextEdit>(*f, "MmGbk")->toPlainText();
    EXPECT_TRUE(textoLog.contains(QStringLiteral("Copiando os dados da tabela CONTROLE"))) << textoLog.toStdString();
    EXPECT_TRUE(textoLog.contains(QStringLiteral("Cópia concluída: "))) << textoLog.toStdString();
    EXPECT_FALSE(textoLog.contains(QLatin1String("gbak:")));
    EXPECT_FALSE(textoLog.contains(QLatin1String("writing")));
    // A bound, not an exact count: the tool writes a line for each domain, column and index, and
    // the log has to stay short without them.
    EXPECT_LT(textoLog.count(QLatin1Char('\n')), 400);
    EXPECT_EQ(filho<QProgressBar>(*f, "PBarArq2")->value(), 1);
    EXPECT_TRUE(f->painelSBarArq(1)->text().isEmpty());
    EXPECT_TRUE(filho<QPushButton>(*f, "BtnGerar")->isEnabled());
    // The name field names the zip made, as the panel does.
    EXPECT_EQ(filho<QLineEdit>(*f, "EdPath")->text(), zip);

    // A new form proposes the kept folder.
    auto outraVez = std::make_unique<TFBackup>(nullptr, programa);
    // Read from a form that was never shown, so the kept folder is taken from the INI already on
    // construction.
    EXPECT_EQ(outraVez->pastaZip(), copias + QLatin1Char('/'));
}

TEST_F(BackupForm, JanelaVivaENaoFechaDuranteOTrabalho)
{
    auto f = abreForm();
    // Timers run while the backup works (the window is painted between its steps); a
    // close asked meanwhile is refused.
    QStringList vistos;
    QTimer relogio;
    // An interval of zero fires each time the event loop turns. The click does not return until
    // the backup is over, so the timer can run in the meantime only because the form lets events
    // through while it works.
    relogio.setInterval(0);
    QObject::connect(&relogio, &QTimer::timeout, [&] {
        if (!f->emExecucao())
            return;
        const QString status = texto(*f, "PnlStatus");
        // Notes a status only when it changes; the timer fires so often that the list would
        // otherwise fill with repeats of the same text.
        if (vistos.isEmpty() || vistos.last() != status)
            vistos << status;
        // Asks for the close on every tick while the work goes on, and so in each stage that is
        // seen. The form must still be visible afterwards, with one backup recorded.
        f->reject();
    });
    relogio.start();
    gera(*f, programa + QStringLiteral("/X.zip"));
    relogio.stop();
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(vistos.contains(QStringLiteral("Backup do arquivo GDB"))) << vistos.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(vistos.contains(QStringLiteral("Adicionando arquivos ao Zip"))) << vistos.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(texto(*f, "PnlStatus"), QStringLiteral("Compactação concluída"));
    EXPECT_EQ(linhasMovBck(), 1);
    // Idle again: it can be left.
    f->reject();
    EXPECT_FALSE(f->isVisible());
}

TEST_F(BackupForm, NomeSemPastaVaiParaAPastaDoPrograma)
{
    auto f = abreForm();
    // The blanks around the name are dropped and the program folder is put in front. From then on
    // the field, the panel and PathBck show the full path, not what was typed.
    gera(*f, QStringLiteral("  X.ZIP  "));
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(QFileInfo(QDir(programa).filePath(QStringLiteral("X.ZIP"))).isFile());
    EXPECT_EQ(ArquivoIni(arquivoIni()).leTexto(QStringLiteral("Backup"), QStringLiteral("PathBck")), programa + QLatin1Char('/'));
    EXPECT_EQ(filho<QLineEdit>(*f, "EdPath")->text(), programa + QStringLiteral("/X.ZIP"));
    EXPECT_EQ(texto(*f, "PnlArq"), QStringLiteral("Arq. Comp. : ") + programa + QStringLiteral("/X.ZIP"));
    EXPECT_EQ(linhasMovBck(), 1);

    // "Criar Arq." again with the name left as it was: a new name in the kept folder, the
    // first zip untouched.
    const QByteArray primeiro = [&] {
        QFile z(QDir(programa).filePath(QStringLiteral("X.ZIP")));
        return z.open(QIODevice::ReadOnly) ? z.readAll() : QByteArray();
    }();
    // The field still names the archive just made. The form tells an untouched name from one typed
    // anew, and for the untouched one it takes a fresh dated name in the kept folder; otherwise
    // this click would add to the first zip.
    filho<QPushButton>(*f, "BtnGerar")->click();
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(QLatin1Char('\n')).toStdString();
    const QString novo = programa + QStringLiteral("/Backup_20240517_103015.zip");
    EXPECT_TRUE(QFileInfo(novo).isFile());
    EXPECT_EQ(filho<QLineEdit>(*f, "EdPath")->text(), novo);
    EXPECT_EQ(texto(*f, "PnlArq"), QStringLiteral("Arq. Comp. : ") + novo);
    QFile z(QDir(programa).filePath(QStringLiteral("X.ZIP")));
    ASSERT_TRUE(z.open(QIODevice::ReadOnly));
    EXPECT_EQ(z.readAll(), primeiro);
    EXPECT_EQ(linhasMovBck(), 2);
}

TEST_F(BackupForm, PathBckSemSeparadorFinal)
{
    // The folder need not exist, as the test only opens the form. The missing separator has to be
    // supplied when the proposal is put together, or the name would read
    // "/copiasBackup_20240517_103015.zip".
    ArquivoIni(arquivoIni()).gravaTexto(QStringLiteral("Backup"), QStringLiteral("PathBck"), QStringLiteral("/copias"));
    auto f = abreForm();
    EXPECT_EQ(filho<QLineEdit>(*f, "EdPath")->text(), QStringLiteral("/copias/Backup_20240517_103015.zip"));
}

TEST_F(BackupForm, RecusasAntesDoBackup)
{
    // In the zip column a null string leaves the form's own proposal in the field, while the text
    // of three blanks is typed in and must count as no name. A "-" for the server removes the key,
    // which the message shows in the same way as an empty value.
    const struct {
        const char *caso;
        QString servidor;   // "-": key removed
        QString banco;
        QString zip;
        QString mensagem;
    } casos[] = {
        {"nome vazio", QStringLiteral("localhost"), banco.caminho(), QStringLiteral("   "),
         QStringLiteral("Tem que ser informado nome e endereço do arquivo")},
        {"sem ServerName", QStringLiteral("-"), banco.caminho(), QString(),
         QStringLiteral("Seção [Backup]\r\rParâmetros :\rServerName=\rDatabaseName=") + banco.caminho()
             + QStringLiteral("\r\rConfiguração do \"DatabaseName.INI\" para backup incorreta.\r\r"
                              "Maiores informações entre em contato com nosso suporte :\re-mail : suporte@vorelix.com.br")},
        {"DatabaseName vazio", QStringLiteral("srv"), QString(), QString(),
         QStringLiteral("Seção [Backup]\r\rParâmetros :\rServerName=srv\rDatabaseName="
                        "\r\rConfiguração do \"DatabaseName.INI\" para backup incorreta.\r\r"
                        "Maiores informações entre em contato com nosso suporte :\re-mail : suporte@vorelix.com.br")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Both keys are written again for each case, so nothing that the previous one removed or
        // emptied carries over, and the form is opened only after that.
        ArquivoIni ini(arquivoIni());
        if (c.servidor == QLatin1String("-"))
            ini.apagaChave(QStringLiteral("Backup"), QStringLiteral("ServerName"));
        else
            ini.gravaTexto(QStringLiteral("Backup"), QStringLiteral("ServerName"), c.servidor);
        ini.gravaTexto(QStringLiteral("Backup"), QStringLiteral("DatabaseName"), c.banco);
        msgs.limpa();
        auto f = abreForm();
        if (!c.zip.isNull())
            filho<QLineEdit>(*f, "EdPath")->setText(c.zip);
        filho<QPushButton>(*f, "BtnGerar")->click();
        ASSERT_EQ(msgs.mensagens().size(), 1);
        EXPECT_EQ(msgs.mensagens()[0].tipo, TipoMsg::Erro);
        EXPECT_EQ(msgs.mensagens()[0].texto, c.mensagem);
        EXPECT_TRUE(filho<QPushButton>(*f, "BtnGerar")->isEnabled());
        EXPECT_TRUE(texto(*f, "PnlStatus").isEmpty());
    }
    // Holds too when the Backup folder was never made, since listing a folder that does not exist
    // gives an empty list.
    EXPECT_TRUE(QDir(pastaGbk()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(QDir(programa).entryList({QStringLiteral("*.zip")}, QDir::Files).isEmpty());
    semRegistro();
}

TEST_F(BackupForm, BancoDiferenteDaConexaoPergunta)
{
    // The same file in another letter case is another name: the question comes; No stops.
    ArquivoIni(arquivoIni()).gravaTexto(QStringLiteral("Backup"), QStringLiteral("DatabaseName"), banco.caminho().toUpper());
    auto f = abreForm();
    // The answer is set before the click, because the question appears inside it and the click
    // does not return until it is answered.
    msgs.responde(BotaoMsg::Nao);
    filho<QPushButton>(*f, "BtnGerar")->click();
    ASSERT_EQ(msgs.mensagens().size(), 1);
    EXPECT_EQ(msgs.mensagens()[0].tipo, TipoMsg::Confirmacao);
    EXPECT_EQ(msgs.mensagens()[0].texto,
              QStringLiteral("Arquivo configurado para o backup :\r") + banco.caminho().toUpper()
                  + QStringLiteral("\r\rArquivo configurado para uso do sistema :\r") + banco.caminho()
                  + QStringLiteral("\r\rEndereço do backup difere do endereço de uso do sistema.\r\r"
                                   "Continua backup com arquivo configurado para o mesmo ?"));
    // An answer of No stops before anything has been done, so the button stays usable. After a
    // failure in the middle of the work it does not, as the next test shows.
    EXPECT_TRUE(filho<QPushButton>(*f, "BtnGerar")->isEnabled());
    EXPECT_TRUE(QDir(pastaGbk()).entryList(QDir::Files).isEmpty());
    semRegistro();
}

TEST_F(BackupForm, BancoInexistenteFalhaNoServico)
{
    ArquivoIni(arquivoIni()).gravaTexto(QStringLiteral("Backup"), QStringLiteral("DatabaseName"),
                                        pasta.filePath(QStringLiteral("nao_existe.fdb")));
    auto f = abreForm();
    msgs.responde(BotaoMsg::Sim);
    const QString zip = programa + QStringLiteral("/X.zip");
    gera(*f, zip);
    // The first message is the question about the differing database, answered with Sim, and the
    // second is the failure itself. Hence the index 1 in the checks that follow.
    ASSERT_EQ(msgs.mensagens().size(), 2);
    EXPECT_EQ(msgs.mensagens()[1].tipo, TipoMsg::Simples);
    EXPECT_TRUE(msgs.mensagens()[1].texto.contains(QLatin1String("nao_existe.fdb"))) << msgs.mensagens()[1].texto.toStdString();
    EXPECT_EQ(texto(*f, "PnlStatus"), QStringLiteral("Falha na criação do arquivo GBK"));
    EXPECT_EQ(texto(*f, "PnlArq"), QStringLiteral("Backup cancelado"));
    // Once the engine's stage has begun and failed, the button stays disabled and this form makes
    // no further backup. It can still be closed, as the end of the test checks.
    EXPECT_FALSE(filho<QPushButton>(*f, "BtnGerar")->isEnabled());
    EXPECT_FALSE(f->emExecucao());
    EXPECT_FALSE(QFileInfo::exists(zip));
    EXPECT_TRUE(QDir(pastaGbk()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    semRegistro();
    // The stopped form can be left.
    f->reject();
    EXPECT_FALSE(f->isVisible());
}

TEST_F(BackupForm, PastaDoZipInacessivel)
{
    // A plain file stands where a folder of the zip's path would be, so the folder cannot exist.
    // The engine's stage comes first and succeeds, and only the zip fails: the ".gbk" is there at
    // the end, but neither the log row, the date nor PathBck is.
    const QString arquivoComum = pasta.filePath(QStringLiteral("arquivo"));
    gravaArquivo(arquivoComum, "x");
    auto f = abreForm();
    gera(*f, arquivoComum + QStringLiteral("/copias/X.zip"));
    // Told, naming the archive and why.
    EXPECT_EQ(msgs.unica(), QStringLiteral("O backup não foi feito.\r\rNão foi possível criar o arquivo \"%1\": a pasta \"%2\" "
                                           "não existe.")
                                .arg(arquivoComum + QStringLiteral("/copias/X.zip"), arquivoComum + QStringLiteral("/copias")));
    EXPECT_EQ(texto(*f, "PnlStatus"), QStringLiteral("Erro de compactação"));
    EXPECT_EQ(texto(*f, "PnlArq"), QStringLiteral("Compactação cancelada"));
    EXPECT_EQ(texto(*f, "PnlQuant"), QStringLiteral("000 arquivo(s) compactado(s)"));
    EXPECT_EQ(filho<QTableWidget>(*f, "StrGridStatus")->rowCount(), 1);
    EXPECT_FALSE(filho<QPushButton>(*f, "BtnGerar")->isEnabled());
    EXPECT_TRUE(QFileInfo(gbkEsperado()).isFile());   // the backup file stays
    semRegistro();
}

TEST_F(BackupForm, PastaBackupNaoPodeSerCriada)
{
    // The name of the folder is already taken by a file, so creating the folder fails before the
    // engine is called. The button therefore stays enabled, and the user can try again once the
    // name is free.
    gravaArquivo(pastaGbk(), "um arquivo no lugar da pasta");
    auto f = abreForm();
    gera(*f, programa + QStringLiteral("/X.zip"));
    ASSERT_EQ(msgs.mensagens().size(), 1);
    EXPECT_TRUE(msgs.mensagens()[0].texto.startsWith(QStringLiteral("Falha na criação da pasta \"") + pastaGbk()));
    EXPECT_EQ(texto(*f, "PnlStatus"), QStringLiteral("Falha na criação da pasta para a cópia de segurança"));
    EXPECT_TRUE(filho<QPushButton>(*f, "BtnGerar")->isEnabled());
    semRegistro();
}

TEST_F(BackupForm, EscolhaDoArquivo)
{
    vx::teste::DialogosTeste dialogos;
    // Two answers for two openings of the dialog: a path without an extension, which gets ".zip",
    // and a null string, which stands for a dialog closed without a choice.
    dialogos.respondeEscolha(QStringLiteral("/copias/nova")).respondeEscolha(QString());
    auto f = abreForm();
    QLineEdit *ed = filho<QLineEdit>(*f, "EdPath");
    f->SBtnPathClick();
    EXPECT_EQ(ed->text(), QStringLiteral("/copias/nova.zip"));   // default extension
    f->SBtnPathClick();                                           // abandoned: unchanged
    EXPECT_EQ(ed->text(), QStringLiteral("/copias/nova.zip"));
    ASSERT_EQ(dialogos.pedidos().size(), 2);
    EXPECT_EQ(dialogos.pedidos()[0].titulo, QStringLiteral("Criar novo arquivo Zip"));
    // The dialog starts from the name that stood in the field when it was first opened, the
    // proposal and not an empty name.
    EXPECT_EQ(dialogos.pedidos()[0].inicial, programa + QStringLiteral("/Backup_20240517_103015.zip"));
    EXPECT_EQ(dialogos.pedidos()[0].filtro, QStringLiteral("Arquivo ZIP (*.zip)"));
}

// A disk that fills while the backup writes: in the engine's stage (the ".gbk") or in the
// zip's.  Told in Portuguese with the file and the cause; nothing is left under a backup's
// name, no temporary stays, nothing is recorded.
TEST_F(BackupForm, DiscoCheioDizOMotivoENaoDeixaPedaco)
{
    const QString copias = pasta.filePath(QStringLiteral("copias"));
    const QString zip = copias + QStringLiteral("/X.ZIP");
    // cheia is the folder that becomes the full disk, and it decides the stage that fails: the
    // Backup folder stops the engine, the folder of the copies stops the zip after a good ".gbk".
    struct Caso {
        const char *nome;
        QString cheia;
        QString mensagem;
    };
    const Caso casos[] = {
        {"gbk", pastaGbk(),
         QStringLiteral("Não foi possível gravar o arquivo \"%1\": o disco está cheio.").arg(gbkEsperado())},
        {"zip", copias,
         QStringLiteral("O backup não foi feito.\r\rNão foi possível gravar o arquivo \"%1\": o disco está cheio.").arg(zip)},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Each round starts without a Backup folder, so nothing from the round before can be taken
        // for its result. The folder of the copies must exist in both, or the zip would fail for
        // want of a folder and not of space.
        QDir(pastaGbk()).removeRecursively();
        QDir().mkpath(copias);
        msgs.limpa();
        // Declared before the form, so the form is destroyed first and the disk is released after
        // it, at the end of each round.
        vx::teste::DiscoCheio disco(c.cheia, 1024);
        ASSERT_TRUE(disco.montado()) << disco.motivo().toStdString();
        disco.enche();
        auto f = abreForm();
        gera(*f, zip);
        ASSERT_FALSE(msgs.textos().isEmpty());
        // Looks for the sentence within the last message, not for an exact match, as there may be
        // more text around it.
        EXPECT_TRUE(msgs.textos().last().contains(c.mensagem)) << msgs.textos().last().toStdString();
        EXPECT_FALSE(f->emExecucao());
        EXPECT_TRUE(disco.arquivos().isEmpty()) << disco.arquivos().join(' ').toStdString();
        EXPECT_FALSE(QFileInfo::exists(zip));
        semRegistro();
    }
}

// The ".gbk" takes the last free block of the program's disk: the settings file cannot take
// the zip's folder.  It stays as it was (never emptied), the user is told why, and the backup
// made is recorded.
TEST_F(BackupForm, GbkQueEncheODiscoDoProgramaNaoEsvaziaOIni)
{
    // How much the engine's backup of this database takes.
    const QString amostra = pasta.filePath(QStringLiteral("amostra.gbk"));
    rodaServico<backup::ServicoBackup>(banco.caminho(), amostra);
    // Rounds up to whole blocks of 4096 bytes, because a file takes up full blocks on disk: 10000
    // bytes give 14095 / 4096 = 3 blocks, or 12288 bytes. Without the rounding the ".gbk" itself
    // would not fit.
    const qint64 blocosGbk = (QFileInfo(amostra).size() + 4095) / 4096;
    ASSERT_GT(blocosGbk, 0);

    // The program folder on a small disk of its own, as SetUp made it, with room for the
    // ".gbk" alone.
    programa = pasta.filePath(QStringLiteral("programa-cheio"));
    // programa has just been pointed at the new folder, so the INI written below and the form's
    // Backup folder both fall on this disk. The zip goes to another folder, where there is room.
    vx::teste::DiscoCheio disco(programa, 16 * 1024);
    ASSERT_TRUE(disco.montado()) << disco.motivo().toStdString();
    ArquivoIni ini(arquivoIni());
    ASSERT_TRUE(ini.gravaTexto(QStringLiteral("DatabaseName"), QStringLiteral("Path"), banco.caminho()));
    ASSERT_TRUE(ini.gravaTexto(QStringLiteral("DatabaseName"), QStringLiteral("Password"), Senha));
    ASSERT_TRUE(ini.gravaTexto(QStringLiteral("Backup"), QStringLiteral("ServerName"), QStringLiteral("localhost")));
    ASSERT_TRUE(ini.gravaTexto(QStringLiteral("Backup"), QStringLiteral("DatabaseName"), banco.caminho()));
    QFile lido(arquivoIni());
    ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
    // The bytes of the INI as they were before the disk was filled; at the end they have to be the
    // same, not merely hold the same keys.
    const QByteArray antes = lido.readAll();
    lido.close();
    // Made before the disk is filled, so that the folder does not take a block from the space
    // counted out for the ".gbk".
    ASSERT_TRUE(QDir().mkpath(pastaGbk()));
    // Fills the disk but for the space of the backup file. Once the engine has written it, no
    // block is free for a new version of the INI, which is the moment this test needs.
    disco.enche(blocosGbk * 4096);

    const QString zip = pasta.filePath(QStringLiteral("copias/X.ZIP"));
    ASSERT_TRUE(QDir().mkpath(pasta.filePath(QStringLiteral("copias"))));
    auto f = abreForm();
    gera(*f, zip);
    ASSERT_TRUE(QFileInfo(gbkEsperado()).isFile()) << msgs.textos().join('|').toStdString();
    ASSERT_TRUE(zipInteiro(zip));
    // The settings file as it was, and why the folder was not kept.
    ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
    EXPECT_EQ(lido.readAll(), antes);
    EXPECT_EQ(msgs.textos(),
              QStringList{QStringLiteral("O backup foi feito em \"%1\", mas a pasta dele não foi guardada para o próximo "
                                         "backup.\r\rNão foi possível gravar o arquivo \"%2\": o disco está cheio.")
                              .arg(zip, arquivoIni())});
    // Just the INI lies in the root of the small disk: the attempt to write it again left no
    // temporary beside it.
    EXPECT_EQ(disco.arquivos(), QStringList{QStringLiteral("DatabaseName.INI")});
    // The backup made is recorded.
    EXPECT_EQ(linhasMovBck(), 1);
    EXPECT_EQ(dtBackup().toDate(), QDate(2024, 5, 17));
    EXPECT_EQ(texto(*f, "PnlStatus"), QStringLiteral("Compactação concluída"));
}

// The child process of the kill tests: one backup through the form into the program folder
// and the zip the parent names (run only by them).
TEST_F(BackupForm, DISABLED_FilhoFazUmBackup)
{
    // Replaces the folder that SetUp made by the parent's, which outlives this process, so the
    // parent can look at what a killed child left. The INI has to be written there again on each
    // run, because the database is the child's own copy.
    programa = qEnvironmentVariable("VX_FILHO_PROGRAMA");
    ASSERT_FALSE(programa.isEmpty());
    ArquivoIni ini(arquivoIni());
    ASSERT_TRUE(ini.gravaTexto(QStringLiteral("DatabaseName"), QStringLiteral("Path"), banco.caminho()));
    ASSERT_TRUE(ini.gravaTexto(QStringLiteral("DatabaseName"), QStringLiteral("Password"), Senha));
    ASSERT_TRUE(ini.gravaTexto(QStringLiteral("Backup"), QStringLiteral("ServerName"), QStringLiteral("localhost")));
    ASSERT_TRUE(ini.gravaTexto(QStringLiteral("Backup"), QStringLiteral("DatabaseName"), banco.caminho()));
    // Enough rows for the engine's stage and the zip's to take a while.
    outra().executa(QStringLiteral("execute block as declare i integer = 0; begin while (i < 20000) do begin "
                                   "insert into PADFITEM (CODDF, CODPROD, PROD, QUANT, FLAG) values ('1', :i, 'ITEM ' || :i, 1, 1); "
                                   "i = i + 1; end end"));
    auto f = abreForm();
    // The zip's name comes from the parent as well and is the same for every child, so each run
    // meets what the earlier ones left in that folder.
    gera(*f, qEnvironmentVariable("VX_FILHO_ZIP"));
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('|').toStdString();
}

// Backups killed at random moments (20): never a file cut short under a backup's name (the
// ".gbk" whole or absent, the zip whole or absent); the next backup that runs to its end
// removes what the killed ones left.
TEST_F(BackupForm, MortoAQualquerMomentoNaoDeixaMeioArquivo)
{
    const QString filhoPrograma = pasta.filePath(QStringLiteral("filho"));
    const QString copias = pasta.filePath(QStringLiteral("copias-filho"));
    ASSERT_TRUE(QDir().mkpath(filhoPrograma));
    ASSERT_TRUE(QDir().mkpath(copias));
    const QString zip = copias + QStringLiteral("/X.ZIP");
    QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
    amb.insert(QStringLiteral("VX_FILHO_PROGRAMA"), filhoPrograma);
    amb.insert(QStringLiteral("VX_FILHO_ZIP"), zip);
    // The child's copy of the test database goes with this test's folder, killed or not.
    amb.insert(QStringLiteral("TMPDIR"), pasta.filePath(QStringLiteral("tmp-filho")));
    ASSERT_TRUE(QDir().mkpath(pasta.filePath(QStringLiteral("tmp-filho"))));
    const QString teste = QStringLiteral("BackupForm.DISABLED_FilhoFazUmBackup");
    // The file name can be known beforehand because the child uses the same set time as the other
    // tests of this fixture.
    const QString gbk = QDir(filhoPrograma).filePath(QStringLiteral("Backup/Backup_20240517_103015.gbk"));

    // One whole run: the complete files and how long it takes.
    const qint64 duracao = vx::teste::RodaFilho(teste, amb, -1);
    ASSERT_GT(duracao, 0);
    ASSERT_TRUE(QFileInfo(gbk).isFile());
    // Each child inserts the same rows into its own copy of the database, so the size from an
    // undisturbed run serves as the measure of a whole ".gbk": a shorter one would have been cut.
    const qint64 tamanhoGbk = QFileInfo(gbk).size();
    ASSERT_TRUE(zipInteiro(zip));
    // Both files are removed so that whatever the loop finds was put there by a run that was to be
    // killed, not by the complete one.
    QFile::remove(gbk);
    QFile::remove(zip);

    std::mt19937 sorte(20240517);
    std::uniform_int_distribution<int> momento(0, int(duracao));
    // Files are not cleared between the rounds. A run may therefore meet a whole backup from an
    // earlier one and be killed while replacing it, and even then the name must hold a complete
    // file or none.
    for (int i = 0; i < 20; ++i) {
        const int espera = momento(sorte);
        SCOPED_TRACE(espera);
        vx::teste::RodaFilho(teste, amb, espera);
        if (QFileInfo::exists(gbk)) {
            EXPECT_EQ(QFileInfo(gbk).size(), tamanhoGbk);
        }
        if (QFileInfo::exists(zip)) {
            EXPECT_TRUE(zipInteiro(zip));
        }
    }
    // Runs to its end on top of whatever twenty kills left. Afterwards each folder must hold its
    // one finished file, with hidden files listed too so that a forgotten temporary shows.
    vx::teste::RodaFilho(teste, amb, -1);
    EXPECT_EQ(QDir(QDir(filhoPrograma).filePath(QStringLiteral("Backup"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Backup_20240517_103015.gbk")});
    EXPECT_EQ(QDir(copias).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("X.ZIP")});
    EXPECT_TRUE(zipInteiro(zip));
}

TEST_F(BackupForm, RegistradoParaOMenu)
{
    SubstituiRegistroForm guarda(QStringLiteral("TFBackup"));
    RegistraFormularioBackup();
    // Asked before the factory is used, since the next line calls what FabricaDoForm returns
    // without testing it.
    ASSERT_EQ(TipoRegistroDoForm(QStringLiteral("TFBackup")), TipoRegistro::Form);
    // Created without a parent, so the unique_ptr is its sole owner. The factory hands back a
    // plain QDialog, and the cast below shows that the name in the registry leads to the backup
    // form.
    std::unique_ptr<QDialog> d(FabricaDoForm(QStringLiteral("TFBackup"))(nullptr, AjustesAbertura{}));
    EXPECT_NE(dynamic_cast<TFBackup *>(d.get()), nullptr);
}

} // namespace
