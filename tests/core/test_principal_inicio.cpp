// The start-up sequence of the main form on a fresh database: the location dialog when
// there is no DatabaseName.INI, the connection, the login, the status bar and caption, the
// menus, the backup reminder, logoff and exit.

#include "core/acesso/acesso.h"
#include "core/acesso/formularios_acesso.h"
#include "core/acesso/tfsenhaacesso.h"
#include "core/arquivoini.h"
#include "core/configbd/tfconfigbd.h"
#include "core/db/campo.h"
#include "core/db/dataset.h"
#include "core/db/erro_banco.h"
#include "core/mensagens.h"
#include "core/menus/menus_principais.h"
#include "core/modulos/modulos.h"
#include "core/noticias/trssreader.h"
#include "core/principal/aplicacao.h"
#include "core/principal/faixa.h"
#include "core/principal/lembrete_backup.h"
#include "core/principal/programa.h"
#include "core/menus/registro_formularios.h"
#include "core/principal/tfprincipal.h"
#include "core/relogio.h"
#include "core/schema/atualizacao.h"
#include "core/schema/catalogo.h"
#include "core/schema/comando_newdb.h"
#include "core/ui/modal.h"
#include "core/usecundaria.h"
#include "core/usecundaria_dados.h"
#include "support/relogio_teste.h"
#include "support/banco_antigo.h"
#include "support/banco_teste.h"
#include "support/dialogos_teste.h"
#include "support/ferramenta_parada.h"
#include "support/gravador_mensagens.h"
#include "test_acesso_comum.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace vx;
using vx::teste::DialogosTeste;
using vx::teste::GravadorMensagens;

namespace {

using vx::teste::Hoje;
const QString SemBackup = QStringLiteral("Atenção!!!\r\rNão existe registro de backup no sistema.\r\rAvise ao responsável!");

QString passaram(int dias)
{
    return QStringLiteral("Atenção!!!\r\rJá se passaram %1 dias desde o último backup.\r\rAvise ao responsável!").arg(dias);
}

// The data modules (not connected), a program folder of the test's own, the main form
// with its outside things replaced: the login signs in JOSE with full access unless told
// otherwise, and ending the program is counted.
class Inicio : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        InstalaRelogio([] { return QDateTime(Hoje, QTime(10, 30, 15)); });
        InstalaDataHoraServidor([] { return QDateTime(Hoje, QTime(10, 30, 15)); });
        tratadorAnterior = InstalaTratadorExcecao({});
        CriaModulos();
        novaPrincipal();
        // A backup made yesterday: no reminder unless a test wants one.
        banco.conexao().executa(QStringLiteral("update CONTROLE set DTBACKUP = ?, ATIVOBACKUP = 1, GRADE = 'Two'"),
                                {Hoje.addDays(-1)});
        banco.conexao().executa(QStringLiteral("update EMPRESA set NOMEFANT = ?"), {QStringLiteral("CALÇADOS ÁGUIA")});
    }
    void TearDown() override
    {
        DestroiFormulariosAcesso();
        p.reset();
        delete FConfigBD;
        DestroiModulos();
        InstalaTratadorExcecao(tratadorAnterior);
        InstalaRelogio({});
        InstalaDataHoraServidor({});
        UsuarioAtual.clear();
        Administrador = false;
        PrefixoTitulo.clear();
        ModoGrade.clear();
    }

    void novaPrincipal()
    {
        p = std::make_unique<TFPrincipal>();
        InstalaTratadorExcecao({});
        p->PastaPrograma = pasta.path();
        p->EnderecoNoticias.clear();
        p->encerra = [this] { ++encerrou; };
        p->executaLogin = [this] {
            ++logins;
            if (!entrar) {
                p->EncerraPrograma();
                return;
            }
            UsuarioAtual = usuario;
            Administrador = true;
        };
    }

    QString ini() const { return QDir(pasta.path()).filePath(QStringLiteral("DatabaseName.INI")); }
    // The location dialog, when it comes, gets the test's database chosen and saved.
    void escolheOBancoDoTeste(DialogosTeste &d)
    {
        d.espera<TFConfigBD>([](TFConfigBD &f) {
             f.findChild<QPushButton *>(QStringLiteral("BtnProcurar"))->click();
             f.findChild<QPushButton *>(QStringLiteral("BotaoGravar"))->click();
         })
            .respondeEscolha(banco.caminho());
    }
    // A database the previous version made, in the program folder, its backup made yesterday.
    QString bancoAntigo() const
    {
        const QString antigo = QDir(pasta.path()).filePath(QStringLiteral("ANTIGO.FDB"));
        teste::CopiaBancoNaVersao(schema::VersaoAtual() - 1, antigo);
        db::Conexao c;
        c.conecta(antigo, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        c.executa(QStringLiteral("update CONTROLE set DTBACKUP = ?, ATIVOBACKUP = 1"), {Hoje.addDays(-1)});
        return antigo;
    }
    void gravaIni(const QString &caminho)
    {
        ASSERT_TRUE(ArquivoIni(ini()).gravaTexto(QStringLiteral("DatabaseName"), QStringLiteral("Path"), caminho));
    }

    QTemporaryDir pasta;
    teste::BancoTeste banco;
    GravadorMensagens msgs;
    TratadorExcecao tratadorAnterior;
    std::unique_ptr<TFPrincipal> p;
    int encerrou = 0;
    int logins = 0;
    bool entrar = true;
    QString usuario = QStringLiteral("JOSE");
};


TEST_F(Inicio, SemIniAbandonarALocalizacaoEncerraEmSilencio)
{
    DialogosTeste d;
    d.espera<TFConfigBD>([](TFConfigBD &f) {
        EXPECT_EQ(f.PastaPrograma, f.pastaAtual());
        f.findChild<QPushButton *>(QStringLiteral("BotaoAbandonar"))->click();
    });
    p->FormShow();
    EXPECT_EQ(encerrou, 1);
    EXPECT_TRUE(p->encerrado());
    EXPECT_EQ(logins, 0);
    EXPECT_FALSE(FModule->IBDbMaster->conectado());
    EXPECT_FALSE(QFileInfo::exists(ini()));
    EXPECT_FALSE(p->Timer1->isActive());
    EXPECT_TRUE(msgs.vazio());
}

TEST_F(Inicio, SemIniOArquivoEscolhidoEGravadoEUsado)
{
    DialogosTeste d;
    escolheOBancoDoTeste(d);
    p->FormShow();
    EXPECT_EQ(ArquivoIni(ini()).leTexto(QStringLiteral("DatabaseName"), QStringLiteral("Path")), banco.caminho());
    EXPECT_TRUE(FModule->IBDbMaster->conectado());
    EXPECT_EQ(FModule->IBDbMaster->caminho(), banco.caminho());
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(encerrou, 0);
    EXPECT_TRUE(msgs.vazio());
}

// A settings file that names no database (emptied, or without the key): said, then the
// database asked for as when the file is missing; abandoning it ends the program.
TEST_F(Inicio, IniSemBancoAvisaEPedeOBanco)
{
    const struct {
        const char *nome;
        QByteArray conteudo;
    } casos[] = {
        {"vazio", QByteArray()},
        {"sem Path", QByteArray("[Backup]\r\nDias=15\r\n")},
        {"Path vazio", QByteArray("[DatabaseName]\r\nPath=\r\n[Backup]\r\nDias=15\r\n")},
    };
    const QString aviso = QStringLiteral("O arquivo \"%1\" não informa o banco de dados (Path da seção [DatabaseName])."
                                         "\r\rInforme o banco de dados na tela a seguir.")
                              .arg(ini());
    // A new start of the program with this settings file.
    auto recomeca = [&](const QByteArray &conteudo) {
        FModule->IBDbMaster->desconecta();
        novaPrincipal();
        encerrou = logins = 0;
        msgs.limpa();
        QFile f(ini());
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(conteudo);
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        recomeca(c.conteudo);
        DialogosTeste d;
        escolheOBancoDoTeste(d);
        p->FormShow();
        ASSERT_EQ(msgs.mensagens().size(), 1);
        EXPECT_EQ(msgs.mensagens()[0].tipo, TipoMsg::Erro);
        EXPECT_EQ(msgs.unica(), aviso);
        EXPECT_EQ(d.vistos(), QStringList{QStringLiteral("vx::TFConfigBD")});
        EXPECT_EQ(ArquivoIni(ini()).leTexto(QStringLiteral("DatabaseName"), QStringLiteral("Path")), banco.caminho());
        if (!c.conteudo.isEmpty()) {
            EXPECT_EQ(ArquivoIni(ini()).leTexto(QStringLiteral("Backup"), QStringLiteral("Dias")), QStringLiteral("15"));
        }
        EXPECT_TRUE(FModule->IBDbMaster->conectado());
        EXPECT_EQ(logins, 1);
        EXPECT_EQ(encerrou, 0);
    }

    // Abandoning the dialog ends the program, the file as it was.
    recomeca(QByteArray());
    DialogosTeste d;
    d.espera<TFConfigBD>([](TFConfigBD &f) { f.findChild<QPushButton *>(QStringLiteral("BotaoAbandonar"))->click(); });
    p->FormShow();
    EXPECT_EQ(msgs.unica(), aviso);
    EXPECT_EQ(encerrou, 1);
    EXPECT_EQ(logins, 0);
    EXPECT_EQ(QFileInfo(ini()).size(), 0);
}

TEST_F(Inicio, CaminhoInvalidoDaAMensagemDeConexaoEEncerra)
{
    const QString ruim = QDir(pasta.path()).filePath(QStringLiteral("nao-existe/BASE.FDB"));
    gravaIni(ruim);
    p->FormShow();
    ASSERT_EQ(msgs.mensagens().size(), 1);
    EXPECT_EQ(msgs.mensagens().at(0).tipo, TipoMsg::Erro);
    // The cause in words, then the engine's own text, then where to get help.
    const QString texto = msgs.unica();
    EXPECT_TRUE(texto.startsWith(ruim + QStringLiteral("\r\rArquivo e/ou Path inválido(s).  Configuração do \"DatabaseName.INI\" incorreta."
                                                       "\r\rMensagem do banco de dados :\r")))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("No such file or directory"))) << texto.toStdString();
    EXPECT_TRUE(texto.endsWith(QStringLiteral("\r\rMaiores informações entre em contato com nosso suporte :\re-mail : suporte@vorelix.com.br")))
        << texto.toStdString();
    EXPECT_EQ(encerrou, 1);
    EXPECT_EQ(logins, 0);
    // The location stays as it was: the dialog is for a missing file only.
    EXPECT_EQ(ArquivoIni(ini()).leTexto(QStringLiteral("DatabaseName"), QStringLiteral("Path")), ruim);
}

TEST_F(Inicio, BancoDeVersaoAnteriorDizOComandoQueOAtualizaEEncerra)
{
    // A database the previous version made: refused before the login, with the command.
    const QString antigo = bancoAntigo();
    gravaIni(antigo);
    p->FormShow();
    ASSERT_EQ(msgs.mensagens().size(), 1);
    EXPECT_EQ(msgs.mensagens().at(0).tipo, TipoMsg::Erro);
    EXPECT_EQ(msgs.unica(), schema::MensagemBancoAntigo(antigo));
    // The whole command with the program's folder, on a line of its own that the box shows
    // unbroken.
    const QString comando = QStringLiteral("    ")
                            + QDir::toNativeSeparators(QDir(QCoreApplication::applicationDirPath())
                                                           .filePath(QStringLiteral("vorelix-newdb --atualiza ")))
                            + antigo;
    EXPECT_TRUE(msgs.unica().split(QLatin1Char('\r')).contains(comando)) << msgs.unica().toStdString();
    const CorpoMensagem corpo = MontaCorpoMensagem(msgs.unica());
    EXPECT_TRUE(corpo.ricoTexto);
    // Laid out as the box lays out its text, narrower than the command: the command stays
    // whole on one line, the lines around it as the message has them.
    QTextDocument doc;
    doc.setDefaultFont(QApplication::font());
    doc.setHtml(corpo.texto);
    doc.setTextWidth(QFontMetrics(QApplication::font()).horizontalAdvance(comando) / 3.0);
    ASSERT_GT(doc.size().height(), 0);   // laid out
    const QTextCursor achado = doc.find(comando.trimmed());
    ASSERT_FALSE(achado.isNull()) << corpo.texto.toStdString();
    const QTextBlock bloco = doc.findBlock(achado.selectionStart());
    ASSERT_NE(bloco.layout(), nullptr);
    const QTextLine linha = bloco.layout()->lineForTextPosition(achado.selectionStart() - bloco.position());
    ASSERT_TRUE(linha.isValid());
    EXPECT_GE(linha.textStart() + linha.textLength(), achado.selectionEnd() - bloco.position())
        << "o comando foi quebrado em " << bloco.text().mid(linha.textStart(), linha.textLength()).toStdString();
    EXPECT_EQ(doc.toPlainText().replace(QChar::Nbsp, QLatin1Char(' ')).split(QLatin1Char('\n')),
              msgs.unica().split(QLatin1Char('\r')));
    EXPECT_EQ(encerrou, 1);
    EXPECT_EQ(logins, 0);
    EXPECT_FALSE(FModule->IBDbMaster->conectado());

    // Upgraded by the command, the same database opens and goes on to the login.
    QString saida;
    QTextStream out(&saida);
    QTextStream err(&saida);
    ASSERT_EQ(schema::ExecutaNewdb({QStringLiteral("--atualiza"), antigo}, out, err), 0) << saida.toStdString();
    // The upgrade names the settings still at the plain defaults and the command that sets
    // them, one line each.
    const QStringList linhas = saida.split(QLatin1Char('\n'));
    const QString config =
        QDir::toNativeSeparators(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("vorelix-config")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("    UFIRUF = 0,0000 (6,0297)"))) << saida.toStdString();
    EXPECT_TRUE(linhas.contains(QStringLiteral("    LOTE = Não (Sim)"))) << saida.toStdString();
    EXPECT_TRUE(linhas.contains(QStringLiteral("    ") + config + QLatin1Char(' ') + antigo
                                + QStringLiteral(" UFIRUF=6,0297 LOTE=Sim")))
        << saida.toStdString();
    msgs.limpa();
    novaPrincipal();
    p->FormShow();
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(encerrou, 1);
    EXPECT_EQ(logins, 1);
    EXPECT_TRUE(FModule->IBDbMaster->conectado());
}

// A station started while vorelix-newdb --atualiza works on the database (stopped halfway,
// upgrading its copy) is refused, told why in Portuguese, before the login; once the upgrade
// has ended, the same station goes in.
TEST_F(Inicio, EstacaoAbertaDuranteAAtualizacaoERecusadaComACausa)
{
    const QString antigo = bancoAntigo();
    gravaIni(antigo);
    teste::FerramentaParada atualizacao({QStringLiteral("--atualiza"), antigo}, QStringLiteral("Atualizando a cópia..."));
    ASSERT_TRUE(atualizacao.parada()) << atualizacao.saida().toStdString() << atualizacao.erros().toStdString();

    p->FormShow();
    ASSERT_EQ(msgs.mensagens().size(), 1);
    EXPECT_EQ(msgs.mensagens().at(0).tipo, TipoMsg::Erro);
    EXPECT_TRUE(msgs.unica().startsWith(antigo + QStringLiteral("\r\r")
                                        + db::TextoCausa(db::ErroBanco::CausaConexao::ArquivoEmUso)))
        << msgs.unica().toStdString();
    EXPECT_EQ(encerrou, 1);
    EXPECT_EQ(logins, 0);
    EXPECT_FALSE(FModule->IBDbMaster->conectado());

    ASSERT_EQ(atualizacao.termina(), 0) << atualizacao.saida().toStdString() << atualizacao.erros().toStdString();
    msgs.limpa();
    novaPrincipal();
    p->FormShow();
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(logins, 1);
    EXPECT_TRUE(FModule->IBDbMaster->conectado());
}

TEST_F(Inicio, SequenciaCompletaPreencheBarraTituloMenusENoticias)
{
    gravaIni(banco.caminho());
    p->FormShow();
    EXPECT_EQ(encerrou, 0);
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(PrefixoTitulo, QStringLiteral("Vorelix 4.0 Summit - "));
    EXPECT_EQ(p->textoPainel(0), faixa::TextoDaFaixa());
    EXPECT_EQ(p->textoPainel(1), QStringLiteral(" JOSE"));
    EXPECT_EQ(p->textoPainel(2), QStringLiteral("Data : 17/05/24"));
    EXPECT_EQ(p->windowTitle(), QStringLiteral("Vorelix 4.0 Summit - CALÇADOS ÁGUIA"));
    EXPECT_EQ(p->Menus->menuAtual(), p->Menus->MenuPrincipal());
    // The settings reached the menus (grid mode copied at login).
    EXPECT_EQ(ModoGrade, QStringLiteral("Two"));
    EXPECT_TRUE(p->Timer1->isActive());
    EXPECT_EQ(p->ReferenciaFaixa, QDateTime(Hoje, QTime(10, 30, 15)));
    ASSERT_NE(p->noticias(), nullptr);
    EXPECT_EQ(p->noticias()->LocalFile, QDir(pasta.path()).filePath(QStringLiteral("RSSVorelix40.xml")));
    EXPECT_TRUE(msgs.vazio());
}

TEST_F(Inicio, ConfigurarBancoPeloMenuGravaESeguimAberto)
{
    gravaIni(banco.caminho());
    p->FormShow();
    p->configBD();  // the program makes it at start
    SubstituiRegistroForm registro(QStringLiteral("TFConfigBD"));
    RegistraConfigBD();
    const QString outro = QDir(pasta.path()).filePath(QStringLiteral("OUTRO.FDB"));
    QFile(outro).open(QIODevice::WriteOnly);

    DialogosTeste d;
    d.espera<TFConfigBD>([](TFConfigBD &f) {
         f.findChild<QPushButton *>(QStringLiteral("BtnProcurar"))->click();
         f.findChild<QPushButton *>(QStringLiteral("BotaoGravar"))->click();
         EXPECT_TRUE(f.isVisible());
         f.findChild<QPushButton *>(QStringLiteral("BotaoAbandonar"))->click();
     })
        .respondeEscolha(outro);
    p->Menus->escolhe(QStringLiteral("MenuOutrosConfigBD"));
    EXPECT_EQ(d.vistos(), QStringList{QStringLiteral("vx::TFConfigBD")});
    EXPECT_EQ(ArquivoIni(ini()).leTexto(QStringLiteral("DatabaseName"), QStringLiteral("Path")), outro);
    // The connection stays where it was until the next start.
    EXPECT_EQ(FModule->IBDbMaster->caminho(), banco.caminho());
    EXPECT_TRUE(msgs.vazio());
}

TEST_F(Inicio, LoginRecusadoEncerraEONadaMaisAcontece)
{
    gravaIni(banco.caminho());
    banco.conexao().executa(QStringLiteral("update CONTROLE set DTBACKUP = null"));  // would warn
    entrar = false;
    p->FormShow();
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(encerrou, 1);
    EXPECT_EQ(p->textoPainel(1), QString());
    EXPECT_FALSE(p->Timer1->isActive());
    EXPECT_EQ(p->noticias(), nullptr);
    EXPECT_TRUE(msgs.vazio());
}

// What only a user who is in needs (the program's other data modules, forms and lists) is
// made once: after the first login accepted, before the status bar shows the user; never
// after a refused login, and not again after a logoff.
TEST_F(Inicio, OQueSoOUsuarioUsaEFeitoUmaVezDepoisDoPrimeiroLogin)
{
    gravaIni(banco.caminho());
    int feitos = 0;
    int loginsAntes = -1;
    QString painelAntes = QStringLiteral("?");
    const auto aposLogin = [&] {
        ++feitos;
        loginsAntes = logins;
        painelAntes = p->textoPainel(1);
    };

    entrar = false;
    p->aposLogin = aposLogin;
    p->FormShow();
    EXPECT_EQ(encerrou, 1);
    EXPECT_EQ(feitos, 0);

    novaPrincipal();
    entrar = true;
    p->aposLogin = aposLogin;
    p->FormShow();
    EXPECT_EQ(feitos, 1);
    EXPECT_EQ(loginsAntes, 2);
    EXPECT_EQ(painelAntes, QString());
    EXPECT_EQ(p->textoPainel(1), QStringLiteral(" JOSE"));

    msgs.responde(BotaoMsg::Sim);
    p->Menus->escolhe(QStringLiteral("MenuLogoff"));
    EXPECT_EQ(logins, 3);
    EXPECT_EQ(feitos, 1);
    EXPECT_EQ(encerrou, 1);
}

TEST_F(Inicio, LembreteDeBackup)
{
    struct Caso {
        const char *descricao;
        const char *iniAtivo, *iniDias;  // nullptr: key absent
        QVariant ativoBackup;            // CONTROLE.ATIVOBACKUP (null: empty)
        int diasAtras;                   // -1: no backup recorded
        QString aviso;                   // empty: no reminder
    } casos[] = {
        {"no INI keys, never backed up", nullptr, nullptr, 1, -1, SemBackup},
        {"no INI keys, 7 days (default period)", nullptr, nullptr, 1, 7, passaram(7)},
        {"no INI keys, 6 days", nullptr, nullptr, 1, 6, QString()},
        {"Dias 7, 6 days", "1", "7", 1, 6, QString()},
        {"Dias 7, 7 days", "1", "7", 1, 7, passaram(7)},
        {"Dias 60, 29 days", "1", "60", 1, 29, QString()},
        {"Dias 60, 30 days: 30 is the ceiling", "1", "60", 1, 30, passaram(30)},
        {"Dias 60, 45 days", "1", "60", 1, 45, passaram(45)},
        {"INI off", "0", "7", 1, -1, QString()},
        {"INI on, settings off", "1", "7", 0, -1, QString()},
        {"INI on, settings empty", "1", "7", QVariant(), -1, QString()},
        {"INI neither on nor off", "2", "7", 1, -1, QString()},
        {"a backup dated in the future", "1", "7", 1, -3, QString()},
    };
    gravaIni(banco.caminho());
    const QString pergunta = QStringLiteral("Tem certeza de que deseja efetuar\rlogoff?");
    bool primeiro = true;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.descricao);
        msgs.limpa();
        ArquivoIni arq(ini());
        arq.apagaSecao(QStringLiteral("Backup"));
        if (c.iniAtivo)
            arq.gravaTexto(QStringLiteral("Backup"), QStringLiteral("Ativo"), QString::fromLatin1(c.iniAtivo));
        if (c.iniDias)
            arq.gravaTexto(QStringLiteral("Backup"), QStringLiteral("Dias"), QString::fromLatin1(c.iniDias));
        const QVariant data = c.diasAtras == -1 ? QVariant(QMetaType(QMetaType::QDate)) : QVariant(Hoje.addDays(-c.diasAtras));
        banco.conexao().executa(QStringLiteral("update CONTROLE set DTBACKUP = ?, ATIVOBACKUP = ?"),
                                {data, c.ativoBackup.isValid() ? c.ativoBackup : QVariant(QMetaType(QMetaType::Int))});
        // The first case at start-up, every other one after a logoff: the settings row is
        // read again at each login, so each case sees the row as the test left it.
        QList<vx::teste::MensagemGravada> vistas;
        if (primeiro) {
            // Shown as the program shows it: the sequence runs once the window is up.
            p->show();
            ASSERT_TRUE(QTest::qWaitFor([&] { return logins == 1; }, 5000));
            primeiro = false;
            vistas = msgs.mensagens();
        } else {
            msgs.responde(BotaoMsg::Sim);
            p->Menus->escolhe(QStringLiteral("MenuLogoff"));
            vistas = msgs.mensagens();
            ASSERT_FALSE(vistas.isEmpty());
            EXPECT_EQ(vistas.takeFirst().texto, pergunta);
        }
        EXPECT_EQ(encerrou, 0);
        if (c.aviso.isEmpty()) {
            EXPECT_TRUE(vistas.isEmpty()) << msgs.textos().join(QStringLiteral(" | ")).toStdString();
        } else {
            ASSERT_EQ(vistas.size(), 1);
            EXPECT_EQ(vistas.at(0).tipo, TipoMsg::Cuidado);
            EXPECT_EQ(vistas.at(0).texto, c.aviso);
        }
    }
    EXPECT_EQ(logins, int(std::size(casos)));
}

TEST_F(Inicio, LogoffVoltaAoMenuGeralERefazAsequencia)
{
    gravaIni(banco.caminho());
    p->FormShow();
    TRSSReader *noticias = p->noticias();
    ASSERT_NE(noticias, nullptr);

    p->Menus->escolhe(QStringLiteral("MenuCallMP"));
    EXPECT_EQ(p->Menus->menuAtual(), p->Menus->MenuMP());
    EXPECT_EQ(p->windowTitle(), QStringLiteral("Vorelix 4.0 Summit - Matéria Prima - CALÇADOS ÁGUIA"));

    // Answered No: nothing changes.
    msgs.responde(BotaoMsg::Nao);
    p->Menus->escolhe(QStringLiteral("MenuLogoffMP"));
    EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("Tem certeza de que deseja efetuar\rlogoff?")});
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(p->Menus->menuAtual(), p->Menus->MenuMP());

    // Yes: the sequence again, with another user; the connection and the news stay.
    msgs.limpa();
    msgs.responde(BotaoMsg::Sim);
    usuario = QStringLiteral("MARIA");
    // Another station changes the settings meanwhile: the next login reads them afresh.
    EXPECT_EQ(ModoGrade, QStringLiteral("Two"));
    EXPECT_TRUE(p->Menus->item(QStringLiteral("MenuOutrosConfigComissCli"))->isVisible());
    EXPECT_FALSE(p->Menus->item(QStringLiteral("MenuPAPedidoInc"))->isVisible());
    banco.conexao().executa(QStringLiteral("update CONTROLE set DTBACKUP = null, GRADE = 'Sim', TIPOCOMISS = '402'"));
    p->setWindowState(Qt::WindowMaximized);
    bool minimizadaNoLogin = false;
    p->executaLogin = [&] {
        ++logins;
        minimizadaNoLogin = p->windowState() & Qt::WindowMinimized;
        UsuarioAtual = usuario;
    };
    p->Menus->escolhe(QStringLiteral("MenuLogoffMP"));
    EXPECT_EQ(logins, 2);
    EXPECT_TRUE(minimizadaNoLogin);
    EXPECT_EQ(p->windowState(), Qt::WindowMaximized);
    EXPECT_EQ(p->Menus->menuAtual(), p->Menus->MenuPrincipal());
    EXPECT_EQ(p->windowTitle(), QStringLiteral("Vorelix 4.0 Summit - CALÇADOS ÁGUIA"));
    EXPECT_EQ(p->textoPainel(1), QStringLiteral(" MARIA"));
    EXPECT_EQ(p->noticias(), noticias);
    // The reminder is shown again after every login, from the row as it is now; the grid
    // mode and the commission items follow it too.
    EXPECT_EQ(msgs.textos(), (QStringList{QStringLiteral("Tem certeza de que deseja efetuar\rlogoff?"), SemBackup}));
    EXPECT_EQ(ModoGrade, QStringLiteral("Sim"));
    EXPECT_FALSE(p->Menus->item(QStringLiteral("MenuOutrosConfigComissCli"))->isVisible());
    EXPECT_TRUE(p->Menus->item(QStringLiteral("MenuOutrosConfigComissVen2"))->isVisible());
    EXPECT_TRUE(p->Menus->item(QStringLiteral("MenuPAPedidoInc"))->isVisible());
    EXPECT_EQ(encerrou, 0);

    // "Sai&r" ends the program.
    p->Menus->escolhe(QStringLiteral("Sair1"));
    EXPECT_EQ(encerrou, 1);
}

TEST_F(Inicio, LoginDeVerdadeAplicaOsDireitosDoUsuarioOuEncerra)
{
    gravaIni(banco.caminho());
    // p keeps the program's own login, through FSenhaAcesso.
    p = std::make_unique<TFPrincipal>();
    InstalaTratadorExcecao({});
    p->PastaPrograma = pasta.path();
    p->EnderecoNoticias.clear();
    p->encerra = [this] { ++encerrou; };
    CriaFormulariosAcesso(p.get());

    banco.conexao().executa(QStringLiteral("insert into SENHA (CODIGO, USUARIO, SENHA, ACESSO) values (?, ?, ?, ?)"),
                            {1, CifraNomeUsuario(QStringLiteral("MARIA")), CifraSenhaUsuario(QStringLiteral("abc")),
                             MarcaAcessoComum(1)});
    for (const char *item : {"MenuArquivo", "MenuCallMP", "MenuLogoff", "Sair1"})
        banco.conexao().executa(QStringLiteral("insert into ACESSO (USUARIO, MENU) values (?, ?)"),
                                {CifraNomeUsuario(QStringLiteral("MARIA")), AcessoMenu::cifraItem(QString::fromLatin1(item))});

    {
        DialogosTeste d;
        d.espera<TFSenhaAcesso>([](TFSenhaAcesso &f) {
            teste::Digita(f.Edit1(), QStringLiteral("maria"));
            teste::TeclaEnter();
            teste::Digita(f.MaskEdit1(), QStringLiteral("abc"));
            teste::TeclaEnter();
            ASSERT_TRUE(f.BotaoOk()->isEnabled());
            f.BotaoOk()->click();
        });
        p->FormShow();
    }
    EXPECT_EQ(encerrou, 0);
    EXPECT_EQ(p->textoPainel(1), QStringLiteral(" MARIA"));
    EXPECT_FALSE(Administrador);
    EXPECT_TRUE(p->Menus->alcancavel(QStringLiteral("MenuCallMP")));
    EXPECT_FALSE(p->Menus->alcancavel(QStringLiteral("MenuCallPA")));
    EXPECT_FALSE(p->Menus->alcancavel(QStringLiteral("MenuOutros")));

    // A logoff whose login is abandoned ends the program and stops the sequence.
    msgs.responde(BotaoMsg::Sim);
    {
        DialogosTeste d;
        d.espera<TFSenhaAcesso>([](TFSenhaAcesso &f) { f.BotaoAbandonar()->click(); });
        p->Menus->escolhe(QStringLiteral("MenuLogoff"));
    }
    EXPECT_EQ(encerrou, 1);
    EXPECT_TRUE(p->encerrado());
}

TEST_F(Inicio, PrimeiraExecucaoPedeOPrimeiroUsuarioEEntra)
{
    // DatabaseName.INI as ./run.sh writes it beside the program on a first run.
    {
        QFile f(ini());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[DatabaseName]\r\nPath=" + banco.caminho().toUtf8() + "\r\n");
    }
    p = std::make_unique<TFPrincipal>();
    InstalaTratadorExcecao({});
    p->PastaPrograma = pasta.path();
    p->EnderecoNoticias.clear();
    p->encerra = [this] { ++encerrou; };
    CriaFormulariosAcesso(p.get());
    ASSERT_EQ(banco.conexao().valor(QStringLiteral("select count(*) from SENHA")).toInt(), 0);

    DialogosTeste d;
    d.espera<TFFirstLogin>([](TFFirstLogin &f) {
         teste::Digita(f.Edit1(), QStringLiteral("ana"));
         teste::Digita(f.MaskEdit1(), QStringLiteral("s3nha"));
         teste::Digita(f.MaskEdit2(), QStringLiteral("s3nha"));
         f.BtnGravar()->click();
     })
        .espera<TFSenhaAcesso>([](TFSenhaAcesso &f) {
            teste::Digita(f.Edit1(), QStringLiteral("ana"));
            teste::TeclaEnter();
            teste::Digita(f.MaskEdit1(), QStringLiteral("s3nha"));
            teste::TeclaEnter();
            f.BotaoOk()->click();
        });
    p->FormShow();
    EXPECT_EQ(encerrou, 0);
    EXPECT_TRUE(Administrador);
    EXPECT_EQ(p->textoPainel(1), QStringLiteral(" ANA"));
    EXPECT_TRUE(p->Menus->alcancavel(QStringLiteral("MenuOutrosUsuario")));
    EXPECT_TRUE(p->Timer1->isActive());
}

} // namespace
