#include "core/schema/atualizacao_na_copia.h"

#include "core/backup/servico_manutencao.h"
#include "core/db/conexao.h"
#include "core/db/erro_banco.h"
#include "core/db/fb_interno.h"
#include "core/falha_arquivo.h"
#include "core/relogio.h"
#include "core/schema/catalogo.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QThread>

#include <firebird/Interface.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <vector>

// Ends an attachment's database in the server at its end, whatever delay the database asks for
// after its last attachment (not in every edition of the engine's headers).
#ifndef isc_dpb_nolinger
#define isc_dpb_nolinger 88
#endif

namespace vx::schema {

namespace {

// How long the shutdown of a database on a server waits for the stations still attached to
// it (a station that only tried to open it is gone in a moment), in seconds.
constexpr int EsperaEstacoes = 5;

// How long a run waits for the one attachment a database left shut by a killed run admits, in
// seconds.  That run left the database refusing every ordinary attachment on connect (below):
// a station that tries holds that one attachment only while the server runs the refusal, and
// the killed run's own ends when the server sees its connection closed; so the run gets it
// within moments, and this bound is only met by another program attached without the refusal.
constexpr int EsperaFechado = 120;

QString sqlPoeRecusa();
QString sqlTiraRecusa();

QString usuario()
{
    return QStringLiteral("SYSDBA");
}

// Where the database and the upgrade's files are, as the engine names them: a local path, or
// the server's part ("host:") and a path on the server's machine.
struct Lugar {
    QString banco;      // as given
    QString servidor;   // "host:", "host/port:" ...; empty for a local file
    QString pasta;      // the database's folder on its machine, with its separator
    QString nome;       // the file's name
    bool local = true;

    QString endereco(const QString &noServidor) const { return servidor + noServidor; }
    QString marca;      // on a server, this run's own in the copy's name (below)

    QString arquivo() const { return pasta + nome; }
    // The copy to upgrade, "~NOME.atualizando"; on a server "~NOME.MARCA.atualizando": a name of
    // this run alone, which the server cannot take for a copy a killed run left it working on.
    QString copia() const
    {
        return pasta + QLatin1Char('~') + nome + (marca.isEmpty() ? QString() : QLatin1Char('.') + marca)
            + QStringLiteral(".atualizando");
    }
    // On a server: the original's second name while the copy takes its first.
    QString segundoNome() const { return pasta + QLatin1Char('~') + nome + QStringLiteral(".anterior"); }
    // The engine's page-by-page copy of the original the copy is made from (a local file).
    QString copiaFisica() const { return pasta + QLatin1Char('~') + nome + QStringLiteral(".atualizacao.nbk"); }
    // The name the original keeps on this machine: "NOME-anterior-AAAAMMDD-HHMMSS.EXT".
    QString anterior(const QDateTime &quando) const
    {
        const int ponto = nome.lastIndexOf(QLatin1Char('.'));
        const QString base = ponto > 0 ? nome.left(ponto) : nome;
        const QString extensao = ponto > 0 ? nome.mid(ponto) : QString();
        return pasta + base + QStringLiteral("-anterior-") + quando.toString(QStringLiteral("yyyyMMdd-HHmmss")) + extensao;
    }
    // On a server: one name, "NOME-anterior.EXT", the last upgrade's original, replaced by the
    // next.
    QString anteriorNoServidor() const
    {
        const int ponto = nome.lastIndexOf(QLatin1Char('.'));
        return pasta + (ponto > 0 ? nome.left(ponto) : nome) + QStringLiteral("-anterior")
            + (ponto > 0 ? nome.mid(ponto) : QString());
    }
};

db::ErroBanco recusa(const Lugar &l, const QString &motivo, const QString &textoMotor = QString())
{
    QString m = QStringLiteral("O banco %1 não foi atualizado: %2").arg(l.banco, motivo);
    if (!textoMotor.isEmpty())
        m += QStringLiteral("\nMensagem do banco de dados: ") + textoMotor.trimmed();
    return db::ErroBanco(m);
}

Lugar lugarDe(const QString &banco)
{
    Lugar l;
    l.banco = banco.trimmed();
    l.local = db::Conexao::caminhoLocal(l.banco);
    QString noServidor;
    if (l.local) {
        noServidor = QFileInfo(l.banco).absoluteFilePath();
    } else {
        QString servico;
        backup::ServicoBanco::localizacao(l.banco, servico, noServidor);
        l.servidor = l.banco.left(l.banco.size() - noServidor.size());
    }
    const int separador = std::max(noServidor.lastIndexOf(QLatin1Char('/')), noServidor.lastIndexOf(QLatin1Char('\\')));
    if (separador < 0 || separador == noServidor.size() - 1)
        throw recusa(l, QStringLiteral("o servidor o conhece por um apelido, sem a pasta do arquivo, e a atualização "
                                       "precisa dela para pôr a cópia ao seu lado.  Dê o caminho do arquivo no "
                                       "servidor (servidor:/pasta/ARQUIVO.FDB)."));
    l.pasta = noServidor.left(separador + 1);
    l.nome = noServidor.mid(separador + 1);
    return l;
}

// Why the database could not be opened, for the one who runs the command.
QString motivoAbertura(const db::ErroBanco &e)
{
    using C = db::ErroBanco::CausaConexao;
    switch (e.causaConexao()) {
    case C::ArquivoInexistente:
        return QStringLiteral("o arquivo não existe.");
    case C::CaminhoEPasta:
        return QStringLiteral("o caminho é o de uma pasta, não o do arquivo do banco de dados.");
    case C::SemPermissao:
        return QStringLiteral("não há permissão de leitura e gravação no arquivo do banco ou na sua pasta.");
    case C::ArquivoEmUso:
        return QStringLiteral("o arquivo está aberto por outro programa (o sistema numa estação, outra atualização "
                              "ou um servidor de banco de dados).  Feche-o e execute o comando de novo.");
    case C::BancoFechado:
        return QStringLiteral("o banco está fechado às conexões: outra atualização está em andamento, ou o banco foi "
                              "fechado para manutenção.  Espere o fim da outra atualização e execute o comando de novo.");
    case C::NaoEBanco:
        return QStringLiteral("o arquivo não é um banco de dados desta versão do Firebird.");
    case C::ServidorInacessivel:
        return QStringLiteral("o servidor de banco de dados não respondeu.");
    case C::ServidorDesconhecido:
        return QStringLiteral("o servidor não foi encontrado na rede.");
    case C::LoginRecusado:
        return QStringLiteral("o banco recusou o usuário SYSDBA ou a senha (dê a senha com --senha).");
    case C::TravasInacessiveis:
    case C::ConexaoPerdida:
        return TextoCausa(e.causaConexao());
    case C::Outra:
        break;
    }
    return QStringLiteral("não foi possível abrir o banco de dados.");
}

void prepara(backup::ServicoBanco &s, const QString &endereco, const QString &senha)
{
    s.DatabaseName = endereco;
    s.usuario = usuario();
    s.senha = senha;
}

void reabre(const QString &endereco, const QString &senha, int esperaMs = 5000)
{
    // Shut to all but one attachment, the database refuses this too while a station that
    // tries to open it holds that one for a moment: tried again, for `esperaMs`.
    const QDeadlineTimer prazo(esperaMs);
    for (;;) {
        try {
            backup::ServicoReabertura s;
            prepara(s, endereco, senha);
            backup::ExecutaServico(s);
            return;
        } catch (const db::ErroBanco &e) {
            if (!e.temCodigo(isc_shutdown) || prazo.hasExpired())
                throw;
        }
        QThread::msleep(20);
    }
}

// What undoes a failed run must not hide the failure.
template <class F> void semFalha(F &&f) noexcept
{
    try {
        f();
    } catch (...) {
    }
}

void abre(db::Conexao &con, const Lugar &l, const QString &senha)
{
    // Right after a run was killed, the engine takes a moment to let its locks go (it says
    // the shutdown is in progress meanwhile).
    const QDeadlineTimer prazo(EsperaFechado * 1000);
    for (int tentativa = 1;; ++tentativa) {
        try {
            con.conectaSemGatilhos(l.banco, usuario(), senha);
            return;
        } catch (const db::ErroBanco &e) {
            // On a server, shut by a killed run to all attachments but one, which a station
            // that tries holds while the database refuses it: tried again at once.  One shut
            // by an earlier version's run admits a station whole: after a while it is put
            // back online instead (one try each time), as it was before that run.
            const bool fechado = e.temCodigo(isc_shutdown) && !l.local;
            if (fechado && !prazo.hasExpired()) {
                if (tentativa > 250 && tentativa % 25 == 0)
                    semFalha([&] { reabre(l.banco, senha, 0); });
            } else if (fechado || !e.temCodigo(isc_shutinprog) || tentativa >= 150)
                throw recusa(l, motivoAbertura(e), e.textoMotor());
        }
        QThread::msleep(20);
    }
}

// The engine's copy page by page of `endereco` into `arquivo`, and a database made from it: the
// same records under the same record keys (what an upgrade reads in stored order finds them in
// that order), in the same shutdown mode.
void copiaFisica(const QString &endereco, const QString &arquivo, const QString &senha)
{
    backup::ServicoCopiaFisica s;
    prepara(s, endereco, senha);
    s.Arquivo = arquivo;
    backup::ExecutaServico(s);
}

void restauraFisica(const QString &arquivo, const QString &endereco, const QString &senha)
{
    backup::ServicoRestauracaoFisica s;
    prepara(s, endereco, senha);
    s.Arquivo = arquivo;
    backup::ExecutaServico(s);
}

struct Original {
    bool haOQueAtualizar = false;
    bool fechado = false;        // left shut by an upgrade that was stopped
    bool escritaForcada = true;  // its writes synchronous (a company's database always)
    QStringList estacoes;
};

Original leOriginal(const Lugar &l, const QString &senha)
{
    if (l.local && QFileInfo(l.arquivo()).isDir())
        throw recusa(l, QStringLiteral("o caminho é o de uma pasta, não o do arquivo do banco de dados (que termina no "
                                       "nome do arquivo, por exemplo VORELIX.FDB)."));
    if (l.local && !QFileInfo::exists(l.arquivo()))
        throw recusa(l, QStringLiteral("o arquivo não existe."));
    db::Conexao con;
    abre(con, l, senha);
    Original o;
    o.haOQueAtualizar = HaOQueAtualizar(con);
    const int modo = con.valor(QStringLiteral("select MON$SHUTDOWN_MODE from MON$DATABASE")).toInt();
    o.fechado = modo != 0;
    o.escritaForcada = con.valor(QStringLiteral("select MON$FORCED_WRITES from MON$DATABASE")).toInt() != 0;
    // Locked for a page-by-page copy by a run that was killed: merged back (its file of
    // changes removed) before anything else.
    if (con.valor(QStringLiteral("select MON$BACKUP_STATE from MON$DATABASE")).toInt() != 0)
        semFalha([&] { con.executa(QStringLiteral("ALTER DATABASE END BACKUP")); });
    // On a server only the stations still attached after a while count (one that only
    // knocks is gone at once): the shutdown below waits for them.
    o.estacoes = OutrasEstacoes(con, l.local ? 0 : EsperaEstacoes);
    // On a server, left shut by a killed run (of an earlier version, without the refusal on
    // connect a run now puts first): refusing every station before it is put back online.
    if (o.fechado && o.haOQueAtualizar && !l.local)
        con.executa(sqlPoeRecusa());
    con.desconecta();
    return o;
}

db::ErroBanco recusaEstacoes(const Lugar &l, const QStringList &estacoes)
{
    return db::ErroBanco(QStringLiteral("O banco %1 não foi atualizado: há %2 conexão(ões) de outras estações com ele:\n"
                                        "%3\n"
                                        "Feche o sistema em todas as estações (e qualquer outro programa ligado ao banco) "
                                        "e execute o comando de novo.")
                             .arg(l.banco)
                             .arg(estacoes.size())
                             .arg(QStringLiteral("  ") + estacoes.join(QStringLiteral("\n  "))));
}

// Shuts the database to other attachments with the check that none is open, as one step.
void fecha(db::Conexao &con, const Lugar &l, const QString &senha, db::Conexao::Fechamento modo)
{
    try {
        con.conectaFechando(l.banco, usuario(), senha, modo);
    } catch (const db::ErroBanco &e) {
        if (e.temCodigo(isc_shutfail) || e.causaConexao() == db::ErroBanco::CausaConexao::ArquivoEmUso)
            throw recusa(l, QStringLiteral("outra estação (ou outro programa) abriu o banco agora mesmo; nada mudou.  "
                                           "Feche o sistema em todas as estações e execute o comando de novo."),
                         e.textoMotor());
        throw recusa(l, motivoAbertura(e), e.textoMotor());
    }
    // A page-by-page copy cut short (its run killed) may leave the database locked for it, or
    // the file its changes were kept apart in: merged back and removed before anything else.
    // A database in its normal state refuses it, with nothing to do.
    semFalha([&] { con.executa(QStringLiteral("ALTER DATABASE END BACKUP")); });
}

// A step that fails leaves the original as it was: said so, with what failed and why.
template <class F> auto naEtapa(const Lugar &l, const QString &oQue, F &&f)
{
    try {
        return f();
    } catch (const db::ErroBanco &e) {
        QString motivo = QStringLiteral("falhou %1").arg(oQue);
        const QString disco = l.local ? ProblemaDeGravacao(l.copia()) : QString();
        if (!disco.isEmpty())
            motivo += QStringLiteral(" (%1)").arg(disco);
        throw recusa(l, motivo + QStringLiteral(".  O banco ficou como estava."), e.textoMotor());
    }
}

// The copy brought up to date; the settings still at the plain defaults read on it.
void atualizaCopia(const Lugar &l, const QString &senha, AtualizacaoNaCopia &r)
{
    db::Conexao con;
    con.conecta(l.endereco(l.copia()), usuario(), senha);
    r.atualizacao = AtualizaEsquemaDoBanco(con);
    r.noPadrao = ConfiguracoesNoPadrao(con);
    con.desconecta();
}

// The engine's validation of the whole copy: none of its pages or records may be wrong.
void confereCopia(const Lugar &l, const QString &senha)
{
    backup::ServicoValidacao v;
    prepara(v, l.endereco(l.copia()), senha);
    const QStringList erros = backup::ErrosDeValidacao(v);
    if (!erros.isEmpty())
        throw db::ErroBanco(QStringLiteral("a validação do banco de dados encontrou erros na cópia atualizada:\n  ")
                            + erros.join(QStringLiteral("\n  ")));
}

// The copy, upgraded and checked: the steps both kinds of place share.  The copy is upgraded
// without synchronous writes (a run cut short starts again from the original, never from
// it), and gets the original's setting back before it is checked.
void copiaAtualizaEConfere(const Lugar &l, const QString &senha, const Original &o,
                           const std::function<void(const QString &)> &etapa, AtualizacaoNaCopia &r)
{
    naEtapa(l, QStringLiteral("a atualização da cópia"), [&] {
        etapa(QStringLiteral("Atualizando a cópia..."));
        db::Conexao::defineEscritaForcada(l.endereco(l.copia()), usuario(), senha, false);
        atualizaCopia(l, senha, r);
        db::Conexao::defineEscritaForcada(l.endereco(l.copia()), usuario(), senha, o.escritaForcada);
    });
    naEtapa(l, QStringLiteral("a verificação da cópia"), [&] {
        etapa(QStringLiteral("Conferindo a cópia (validação do banco de dados)..."));
        confereCopia(l, senha);
    });
}

// --- A local file ---------------------------------------------------------------------------

bool mesmoArquivo(const QString &a, const QString &b)
{
    struct stat sa, sb;
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0
        && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// What a killed run left beside the database: the copy, the page-by-page copy, and the dated
// name given to the original itself (the run was killed before the copy took its place).
void removeRestos(const Lugar &l)
{
    QFile::remove(l.copia());
    QFile::remove(l.copiaFisica());
    const QDir pasta(l.pasta);
    const QString modelo = QFileInfo(l.anterior(QDateTime::currentDateTime())).fileName();
    const QString inicio = modelo.left(modelo.indexOf(QStringLiteral("-anterior-")) + 10);
    for (const QString &nome : pasta.entryList({inicio + QLatin1Char('*')}, QDir::Files))
        if (mesmoArquivo(pasta.filePath(nome), l.arquivo()))
            QFile::remove(pasta.filePath(nome));
}

// Writes a file's or a folder's data to the disk.
bool sincroniza(const QString &caminho)
{
    const int fd = ::open(QFile::encodeName(caminho).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// The copy gets the original's permissions and owner, for whoever opened the original.
void poeDonoEPermissoes(const Lugar &l)
{
    struct stat s;
    if (::stat(QFile::encodeName(l.arquivo()).constData(), &s) != 0)
        return;
    const QByteArray copia = QFile::encodeName(l.copia());
    ::chmod(copia.constData(), s.st_mode & 07777);
    if (::geteuid() == 0)
        (void)::chown(copia.constData(), s.st_uid, s.st_gid);
}

// The original under its dated name, the copy under the original's: the copy takes its place
// in one rename, the original's second name made first.  Gives the dated name.
QString trocaArquivos(const Lugar &l, const QString &senha)
{
    const QString anterior = l.anterior(AgoraLocal());
    // The copy has the shutdown the original was put in: open to all, as the original was.
    reabre(l.copia(), senha);
    poeDonoEPermissoes(l);
    if (!sincroniza(l.copia()))
        throw db::ErroBanco(MensagemFalhaGravacao(l.copia(), errno));
    if (::link(QFile::encodeName(l.arquivo()).constData(), QFile::encodeName(anterior).constData()) != 0)
        restauraFisica(l.copiaFisica(), anterior, senha);   // a disk without second names: a copy
    if (!sincroniza(anterior) || !sincroniza(l.pasta)) {
        QFile::remove(anterior);
        throw db::ErroBanco(MensagemFalhaGravacao(anterior, errno));
    }
    if (std::rename(QFile::encodeName(l.copia()).constData(), QFile::encodeName(l.arquivo()).constData()) != 0) {
        const int erro = errno;
        QFile::remove(anterior);
        throw db::ErroBanco(QStringLiteral("Não foi possível dar à cópia o nome %1: %2.")
                                .arg(l.arquivo(), MotivoFalhaGravacao(l.arquivo(), erro)));
    }
    sincroniza(l.pasta);
    return anterior;
}

AtualizacaoNaCopia atualizaArquivo(const Lugar &l, const QString &senha, const Original &o,
                                   const std::function<void(const QString &)> &etapa)
{
    db::Conexao guarda;
    fecha(guarda, l, senha, db::Conexao::Fechamento::Multi);
    // Nobody else can have the file now: what is beside it was left by a killed run.
    removeRestos(l);
    AtualizacaoNaCopia r;
    try {
        naEtapa(l, QStringLiteral("a cópia do banco"), [&] {
            etapa(QStringLiteral("Copiando o banco (cópia página a página pelo banco de dados)..."));
            copiaFisica(l.arquivo(), l.copiaFisica(), senha);
            restauraFisica(l.copiaFisica(), l.copia(), senha);
        });
        copiaAtualizaEConfere(l, senha, o, etapa, r);
        r.anterior = naEtapa(l, QStringLiteral("a troca do banco pela cópia"), [&] {
            etapa(QStringLiteral("Pondo a cópia atualizada no lugar do banco..."));
            return trocaArquivos(l, senha);
        });
    } catch (...) {
        semFalha([&] { guarda.desconecta(); });
        QFile::remove(l.copia());
        QFile::remove(l.copiaFisica());
        semFalha([&] { reabre(l.arquivo(), senha); });
        throw;
    }
    // The original, under its dated name now, back online for whoever opens it later.
    semFalha([&] { guarda.desconecta(); });
    QFile::remove(l.copiaFisica());
    semFalha([&] { reabre(r.anterior, senha); });
    return r;
}

// --- A database on a server of this machine -------------------------------------------------

// A server on this machine, whose files are seen here under the same names.
bool servidorNestaMaquina(const Lugar &l)
{
    QString host = l.servidor;
    host.remove(QRegularExpression(QStringLiteral("^[a-z]+://")));
    host = host.section(QLatin1Char(':'), 0, 0).section(QLatin1Char('/'), 0, 0).toLower();
    char nome[256] = {};
    ::gethostname(nome, sizeof nome - 1);
    return host == QLatin1String("localhost") || host == QLatin1String("127.0.0.1") || host == QLatin1String("::1")
        || host == QString::fromLocal8Bit(nome).toLower();
}

// The run's one attachment to the original on a server, made with the engine's shutdown
// parameters and held to the end of the run: while it lives the database admits no other.
class Guarda
{
public:
    Guarda() = default;
    Guarda(const Guarda &) = delete;
    Guarda &operator=(const Guarda &) = delete;
    ~Guarda() { solta(); }

    // Shuts the database to all attachments but one, this ("single": the engine admits no
    // other whatever its user while this one lives), refused when another is still open after
    // `espera` seconds (the engine refuses new ones meanwhile).  Its end closes the database in
    // the server at once, whatever delay the database asks for after its last attachment: the
    // name then leads to the file found under it.  Throws db::ErroBanco.
    void anexa(const QString &banco, const QString &senha, int espera)
    {
        using namespace Firebird;
        ThrowStatusWrapper &st = db::interno::StatusDaThread();
        IXpbBuilder *dpb = nullptr;
        IProvider *prov = nullptr;
        try {
            dpb = db::interno::Util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
            dpb->insertString(&st, isc_dpb_user_name, usuario().toUtf8().constData());
            dpb->insertString(&st, isc_dpb_password, senha.toUtf8().constData());
            dpb->insertTag(&st, isc_dpb_utf8_filename);
            dpb->insertInt(&st, isc_dpb_shutdown, isc_dpb_shut_attachment | isc_dpb_shut_single);
            dpb->insertInt(&st, isc_dpb_shutdown_delay, espera);
            dpb->insertTag(&st, isc_dpb_nolinger);
            // The refusal on connect (below) does not keep this run out; its text is written in
            // UTF-8.
            dpb->insertInt(&st, isc_dpb_no_db_triggers, 1);
            dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
            prov = db::interno::Mestre()->getDispatcher();
            m_anexo = prov->attachDatabase(&st, banco.toUtf8().constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
        } catch (const FbException &e) {
            db::interno::SoltaInterface(prov);
            if (dpb)
                dpb->dispose();
            db::interno::Lanca(e, QStringLiteral("Não foi possível fechar o banco de dados %1.").arg(banco));
        }
        db::interno::SoltaInterface(prov);
        dpb->dispose();
    }

    // The number the engine gives the next transaction: one more for each transaction that
    // starts, this reading's own included.  Throws db::ErroBanco.
    qint64 proximaTransacao()
    {
        Firebird::ThrowStatusWrapper &st = db::interno::StatusDaThread();
        Firebird::ITransaction *tr = nullptr;
        Firebird::IResultSet *rs = nullptr;
        Firebird::IMessageMetadata *meta = nullptr;
        try {
            tr = m_anexo->startTransaction(&st, 0, nullptr);
            rs = m_anexo->openCursor(&st, tr, 0, "select MON$NEXT_TRANSACTION from MON$DATABASE", 3, nullptr, nullptr,
                                     nullptr, nullptr, 0);
            meta = rs->getMetadata(&st);
            std::vector<unsigned char> linha(meta->getMessageLength(&st));
            rs->fetchNext(&st, linha.data());
            qint64 numero = 0;
            if ((meta->getType(&st, 0) & ~1u) == SQL_LONG) {
                qint32 n32 = 0;
                std::memcpy(&n32, linha.data() + meta->getOffset(&st, 0), sizeof n32);
                numero = n32;
            } else {
                std::memcpy(&numero, linha.data() + meta->getOffset(&st, 0), sizeof numero);
            }
            meta->release();
            meta = nullptr;
            rs->close(&st);   // releases the interface
            rs = nullptr;
            tr->commit(&st);
            return numero;
        } catch (const Firebird::FbException &e) {
            if (meta)
                meta->release();
            if (rs)
                rs->release();
            if (tr)
                semFalha([&] { tr->rollback(&st); });
            db::interno::Lanca(e);
        }
        return 0;
    }

    // One statement in a transaction of its own.  Throws db::ErroBanco.
    void executa(const QString &sql)
    {
        Firebird::ThrowStatusWrapper &st = db::interno::StatusDaThread();
        Firebird::ITransaction *tr = nullptr;
        try {
            tr = m_anexo->startTransaction(&st, 0, nullptr);
            m_anexo->execute(&st, tr, 0, sql.toUtf8().constData(), 3, nullptr, nullptr, nullptr, nullptr);
            tr->commit(&st);   // releases the interface
        } catch (const Firebird::FbException &e) {
            if (tr)
                semFalha([&] { tr->rollback(&st); });
            db::interno::Lanca(e);
        }
    }

    bool anexada() const { return m_anexo != nullptr; }

    void solta() noexcept
    {
        if (!m_anexo)
            return;
        try {
            m_anexo->detach(&db::interno::StatusDaThread());
        } catch (...) {
            m_anexo->release();
        }
        m_anexo = nullptr;
    }

private:
    Firebird::IAttachment *m_anexo = nullptr;
};

// Shuts the original to every attachment but `guarda`, which this run keeps to its end (a
// station that tries later is refused, whatever its user): the engine refuses new attachments
// at once and gives the open ones a moment to end (a station that only tried to open it); one
// that stays is named and nothing changes.
void fechaAEstacoes(Guarda &guarda, const Lugar &l, const QString &senha)
{
    for (int tentativa = 1;; ++tentativa) {
        try {
            guarda.anexa(l.banco, senha, EsperaEstacoes);
            return;
        } catch (const db::ErroBanco &e) {
            if (!e.temCodigo(isc_shutfail) && e.causaConexao() != db::ErroBanco::CausaConexao::ArquivoEmUso)
                throw recusa(l, motivoAbertura(e), e.textoMotor());
            QStringList estacoes;
            semFalha([&] {
                db::Conexao con;
                con.conectaSemGatilhos(l.banco, usuario(), senha);
                estacoes = OutrasEstacoes(con, EsperaEstacoes);
            });
            if (!estacoes.isEmpty())
                throw recusaEstacoes(l, estacoes);
            if (tentativa == 5)
                throw recusa(l, QStringLiteral("as estações não deixaram o banco ser fechado; nada mudou.  Feche o sistema "
                                               "em todas as estações e execute o comando de novo."),
                             e.textoMotor());
        }
    }
}

// Puts a database back online when it is shut.
void reabreSeFechado(const QString &endereco, const QString &senha)
{
    bool fechado = true;
    try {
        db::Conexao con;
        con.conectaSemGatilhos(endereco, usuario(), senha);
        fechado = con.valor(QStringLiteral("select MON$SHUTDOWN_MODE from MON$DATABASE")).toInt() != 0;
        con.desconecta();
    } catch (const db::ErroBanco &) {
    }
    if (fechado)
        reabre(endereco, senha);
}

// --- The original's refusal of every attachment, from the run's start to its end ---------------
//
// Shut to all attachments but one, the original admits whoever takes that one, whatever its
// user (the stations log in as SYSDBA): while this run's attachment holds it nobody, but not
// in the instant before the run shuts it, nor once the run lets it go (the server may still
// find it by the database's name for a moment), nor after a run killed at any moment.  So the
// run's first step gives the original a trigger on connect that refuses every ordinary
// attachment, with the words the stations show while the database is shut for an upgrade
// (db::NomeRecusaAtualizacao), before it is shut; a station that tries then holds the one
// attachment only while the server runs the refusal, and a killed run's database refuses
// every station, shut or not, until the next run completes or undoes it.  The run's own
// attachments pass over it (isc_dpb_no_db_triggers).  The copy, made from the original, loses
// it before it goes online under the database's name; the original loses it on every failure
// (back in service as it was), or once the server no longer holds it by the database's name
// (the original kept).

QString sqlPoeRecusa()
{
    const QString nome = QString::fromLatin1(db::NomeRecusaAtualizacao);
    return QStringLiteral("execute block as begin "
                          "execute statement 'create or alter exception %1 ''O banco de dados está sendo atualizado "
                          "(vorelix-newdb --atualiza) e não aceita conexões: abra o sistema de novo em instantes.''';"
                          "execute statement 'create or alter trigger %1 active on connect position 0 as begin "
                          "exception %1; end'; end")
        .arg(nome);
}

QString sqlTiraRecusa()
{
    const QString nome = QString::fromLatin1(db::NomeRecusaAtualizacao);
    return QStringLiteral("execute block as begin "
                          "if (exists(select 1 from RDB$TRIGGERS where RDB$TRIGGER_NAME = '%1')) then "
                          "execute statement 'drop trigger %1'; "
                          "if (exists(select 1 from RDB$EXCEPTIONS where RDB$EXCEPTION_NAME = '%1')) then "
                          "execute statement 'drop exception %1'; end")
        .arg(nome);
}

// The original's refusal, put by an attachment of this run's own that passes over it.
void poeRecusa(const Lugar &l, const QString &senha)
{
    db::Conexao con;
    con.conectaSemGatilhos(l.banco, usuario(), senha);
    con.executa(sqlPoeRecusa());
    con.desconecta();
}

// The original's refusal dropped, by an attachment of this run's own: once it is online (shut,
// it would admit a station whole in the instant after).
void tiraRecusa(const Lugar &l, const QString &senha)
{
    db::Conexao con;
    con.conectaSemGatilhos(l.banco, usuario(), senha);
    con.executa(sqlTiraRecusa());
    con.desconecta();
}

// The original kept (`endereco`, shut) freed of its refusal and put back online, once the
// server holds it by a name of its own: while it still holds it by the database's name (a
// station's attempt in the instant the run let it go keeps it there) the refusal stays, and is
// tried again a moment later.  One that never frees keeps the refusal until the next run, which
// tries again (false).
bool liberaAnterior(const Lugar &l, const QString &endereco, const QString &senha)
{
    for (int tentativa = 1; tentativa <= 100; ++tentativa) {
        try {
            db::Conexao con;
            con.conectaSemGatilhos(endereco, usuario(), senha);
            const QString nome = con.valor(QStringLiteral("select MON$DATABASE_NAME from MON$DATABASE")).toString().trimmed();
            if (QFileInfo(nome).fileName() != l.nome) {
                con.executa(sqlTiraRecusa());
                con.desconecta();
                reabreSeFechado(endereco, senha);
                return true;
            }
            con.desconecta();
        } catch (const db::ErroBanco &) {
            // Shut to all but one attachment, which a station's attempt holds for a moment.
        }
        QThread::msleep(100);
    }
    return false;
}

// The page-by-page copy of a database in its file, made by the server: the same pages, records
// and record keys, in the shutdown the file has.  A file the engine had not locked for the copy
// is copied whole all the same; the engine then only declines to mark the copy as unlocked,
// which it never was.
void copiaArquivo(const Lugar &l, const QString &de, const QString &para, const QString &senha)
{
    try {
        restauraFisica(de, l.endereco(para), senha);
    } catch (const db::ErroBanco &e) {
        if (!e.temCodigo(isc_nbackup_fixup_wrongstate))
            throw;
    }
}

// The copies a killed run left on the server ("~NOME.*.atualizando"): removed by the engine when
// it opens them, or as files (one cut short is no database).
void apagaCopiasNoServidor(const Lugar &l, const QString &senha)
{
    const QDir pasta(l.pasta);
    for (const QString &nome : pasta.entryList({QLatin1Char('~') + l.nome + QStringLiteral("*.atualizando")}, QDir::Files)) {
        const QString copia = pasta.filePath(nome);
        semFalha([&] { reabre(l.endereco(copia), senha); });
        semFalha([&] { db::Conexao::apagaBanco(l.endereco(copia), usuario(), senha); });
        QFile::remove(copia);
    }
}

// The original kept under "NOME-anterior.EXT" (in place of the one the last upgrade kept), back
// online: it was shut to all but the run's attachment, now gone.
void guardaOriginal(const Lugar &l, const QString &senha)
{
    if (std::rename(QFile::encodeName(l.segundoNome()).constData(),
                    QFile::encodeName(l.anteriorNoServidor()).constData())
        == 0)
        sincroniza(l.pasta);
    semFalha([&] { liberaAnterior(l, l.endereco(l.anteriorNoServidor()), senha); });
}

// The original's second name a run left: one killed after the copy took the database's name
// leaves the original under it alone, kept as the upgrade keeps it (true); one killed before
// leaves a second name of the database itself, removed while this run holds it (`soSegundo`).
bool completaSegundoNome(const Lugar &l, const QString &senha, bool soSegundo)
{
    if (!QFileInfo::exists(l.segundoNome()))
        return false;
    if (mesmoArquivo(l.segundoNome(), l.arquivo())) {
        if (soSegundo && QFile::remove(l.segundoNome()))
            sincroniza(l.pasta);
        return false;
    }
    guardaOriginal(l, senha);
    return true;
}

// The copy, upgraded and checked and open, takes the original's name in one step: the original
// gets a second name first, the copy's file and the folder synced to the disk around it.  While
// `guarda` holds the original the server keeps that name for it, shut: a station that tries is
// refused until the run lets it go, and then finds the copy.
void trocaNoServidor(const Lugar &l)
{
    poeDonoEPermissoes(l);
    if (!sincroniza(l.copia()))
        throw db::ErroBanco(MensagemFalhaGravacao(l.copia(), errno));
    QFile::remove(l.segundoNome());
    if (::link(QFile::encodeName(l.arquivo()).constData(), QFile::encodeName(l.segundoNome()).constData()) != 0
        || !sincroniza(l.pasta)) {
        const int erro = errno;
        QFile::remove(l.segundoNome());
        throw db::ErroBanco(QStringLiteral("Não foi possível dar ao banco o segundo nome %1: %2.")
                                .arg(l.segundoNome(), MotivoFalhaGravacao(l.segundoNome(), erro)));
    }
    if (std::rename(QFile::encodeName(l.copia()).constData(), QFile::encodeName(l.arquivo()).constData()) != 0) {
        const int erro = errno;
        QFile::remove(l.segundoNome());
        throw db::ErroBanco(QStringLiteral("Não foi possível dar à cópia o nome %1: %2.")
                                .arg(l.arquivo(), MotivoFalhaGravacao(l.arquivo(), erro)));
    }
    sincroniza(l.pasta);
}

AtualizacaoNaCopia atualizaNoServidor(Lugar l, const QString &senha, const Original &o,
                                      const std::function<void(const QString &)> &etapa)
{
    Guarda guarda;
    l.marca = AgoraLocal().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
    AtualizacaoNaCopia r;
    r.anterior = l.anteriorNoServidor();
    qint64 transacoes = 0;
    try {
        // From here to the end every station is refused on connect, the database shut or not;
        // a run killed at any moment leaves it so, for the next run to take.
        poeRecusa(l, senha);
        fechaAEstacoes(guarda, l, senha);
        // Held by this run now: what is beside it was left by a killed run.
        completaSegundoNome(l, senha, true);
        apagaCopiasNoServidor(l, senha);
        naEtapa(l, QStringLiteral("a cópia do banco"), [&] {
            etapa(QStringLiteral("Copiando o banco (cópia página a página pelo banco de dados)..."));
            // Locked for the copy: the server copies its file as it is now.
            transacoes = guarda.proximaTransacao();
            guarda.executa(QStringLiteral("ALTER DATABASE BEGIN BACKUP"));
            copiaArquivo(l, l.arquivo(), l.copia(), senha);
            guarda.executa(QStringLiteral("ALTER DATABASE END BACKUP"));
            if (!QFileInfo(l.copia()).isFile())
                throw db::ErroBanco(QStringLiteral("a cópia que o servidor fez, %1, não aparece nesta máquina: o servidor "
                                                   "não vê as pastas desta máquina com os mesmos nomes.")
                                        .arg(l.copia()));
            // The copy has the original's shutdown and refusal: opened for the upgrade (no
            // station knows its name) and freed of the refusal, as it takes the database's place.
            reabre(l.endereco(l.copia()), senha);
            db::Conexao copia;
            copia.conectaSemGatilhos(l.endereco(l.copia()), usuario(), senha);
            copia.executa(sqlTiraRecusa());
            copia.desconecta();
        });
        copiaAtualizaEConfere(l, senha, o, etapa, r);
        naEtapa(l, QStringLiteral("a troca do banco pela cópia"), [&] {
            etapa(QStringLiteral("Pondo a cópia atualizada no lugar do banco..."));
            // Nothing written to the original since its copy: this run's three transactions
            // (the lock for the copy, its end, this reading) and no other.
            const qint64 depois = guarda.proximaTransacao();
            if (depois != transacoes + 3)
                throw db::ErroBanco(QStringLiteral("o banco recebeu %1 transação(ões) de outra conexão depois de "
                                                   "copiado; a cópia não as tem e não tomou o seu lugar")
                                        .arg(depois - transacoes - 3));
            trocaNoServidor(l);
        });
    } catch (...) {
        // Back in service as it was: put back online while it still refuses every station (one
        // that tries holds its one attachment only for the refusal), the refusal dropped last.
        // Left shut, it keeps refusing them, as after a killed run, for the next run to take.
        if (guarda.anexada())
            semFalha([&] { guarda.executa(QStringLiteral("ALTER DATABASE END BACKUP")); });
        guarda.solta();
        apagaCopiasNoServidor(l, senha);
        semFalha([&] { reabre(l.banco, senha, EsperaFechado * 1000); });
        semFalha([&] { tiraRecusa(l, senha); });
        throw;
    }
    // The copy has the database's name: the original kept, and the name let go.
    guarda.solta();
    guardaOriginal(l, senha);
    return r;
}

// --- The space the copies need ----------------------------------------------------------------

QString tamanhoLegivel(qint64 bytes)
{
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    if (bytes >= (qint64(1) << 30))
        return br.toString(double(bytes) / (qint64(1) << 30), 'f', 1) + QStringLiteral(" GB");
    return br.toString(double(bytes) / (1 << 20), 'f', 1) + QStringLiteral(" MB");
}

// Refuses, with nothing changed, when the database's folder cannot hold the upgrade's copies of
// the database (a local file: the page-by-page copy and the one upgraded, which grows a little;
// on a server the one upgraded, the original kept under a second name), what a killed run left
// there counted as free.
void confereEspaco(const Lugar &l)
{
    if (!QFileInfo(l.arquivo()).isFile())
        return;
    const qint64 tamanho = QFileInfo(l.arquivo()).size();
    const QStorageInfo disco(l.pasta);
    if (!disco.isValid())
        return;
    qint64 livre = disco.bytesAvailable();
    QStringList restos{l.copiaFisica()};
    const QDir pasta(l.pasta);
    for (const QString &nome : pasta.entryList({QLatin1Char('~') + l.nome + QStringLiteral("*.atualizando")}, QDir::Files))
        restos << pasta.filePath(nome);
    for (const QString &resto : restos)
        if (QFileInfo(resto).isFile())
            livre += QFileInfo(resto).size();
    const int copias = l.local ? 2 : 1;
    const qint64 precisa = copias * tamanho + tamanho / 10 + (qint64(16) << 20);
    if (livre >= precisa)
        return;
    throw recusa(l, QStringLiteral("não há espaço em disco para as cópias do banco.  A atualização precisa de %1 livres "
                                   "(%2 bytes: %3 do banco, de %4, e uma margem) na pasta %5%6, que tem %7 "
                                   "(%8 bytes).  Libere espaço nessa pasta e execute o comando de novo; nada mudou.")
                        .arg(tamanhoLegivel(precisa))
                        .arg(precisa)
                        .arg(l.local ? QStringLiteral("duas cópias") : QStringLiteral("uma cópia"),
                             tamanhoLegivel(tamanho), l.pasta, l.local ? QString() : QStringLiteral(" do servidor"),
                             tamanhoLegivel(livre))
                        .arg(livre));
}

// A server of another machine: its folder cannot be reached from here to put the copy in the
// database's place.  Refused before any change, unless there is nothing to upgrade.
AtualizacaoNaCopia recusaOutraMaquina(const Lugar &l, const QString &senha)
{
    db::Conexao con;
    try {
        con.conecta(l.banco, usuario(), senha);
    } catch (const db::ErroBanco &e) {
        throw recusa(l, motivoAbertura(e), e.textoMotor());
    }
    if (!HaOQueAtualizar(con)) {
        AtualizacaoNaCopia r;
        r.atualizacao.versaoAntes = r.atualizacao.versaoDepois = VersaoAtual();
        return r;
    }
    con.desconecta();
    throw recusa(l, QStringLiteral("o servidor é de outra máquina.  A atualização põe a cópia atualizada no lugar do "
                                   "arquivo do banco, na pasta do servidor, e só a alcança na máquina do servidor: "
                                   "execute o comando lá, como root, com o banco em localhost (por exemplo, sudo "
                                   "vorelix-newdb --atualiza localhost:%1 --senha SENHA).  Nada mudou.")
                        .arg(l.arquivo()));
}

// A server of this machine: the database's file and folder as the server sees them, and the
// right to rename in it.
void confereArquivoNoServidor(const Lugar &l)
{
    if (!QFileInfo(l.arquivo()).isFile())
        throw recusa(l, QStringLiteral("o servidor é desta máquina, mas o arquivo %1 não está nela com esse nome (o "
                                       "servidor vê outras pastas?).  Nada mudou.")
                            .arg(l.arquivo()));
    if (::access(QFile::encodeName(l.pasta).constData(), W_OK | X_OK) != 0)
        throw recusa(l, QStringLiteral("não há permissão de gravação na pasta %1, onde a cópia atualizada toma o lugar "
                                       "do banco.  Execute o comando como root (sudo) ou como o usuário do servidor de "
                                       "banco de dados.  Nada mudou.")
                            .arg(l.pasta));
}

} // namespace

AtualizacaoNaCopia AtualizaNaCopia(const QString &banco, const QString &senha,
                                   const std::function<void(const QString &)> &etapa)
{
    const Lugar l = lugarDe(banco);
    const auto diz = [&](const QString &linha) {
        if (etapa)
            etapa(linha);
    };
    if (!l.local && !servidorNestaMaquina(l))
        return recusaOutraMaquina(l, senha);
    if (!l.local)
        confereArquivoNoServidor(l);
    // A run killed once the copy had the database's name left the original under its second
    // name: kept as the upgrade keeps it.
    const bool completada = !l.local && completaSegundoNome(l, senha, false);
    const Original o = leOriginal(l, senha);
    if (!o.haOQueAtualizar) {
        AtualizacaoNaCopia r;
        r.atualizacao.versaoAntes = r.atualizacao.versaoDepois = VersaoAtual();
        if (!l.local) {
            // Copies a killed run left once the upgrade was in place; the original it kept,
            // perhaps still shut.
            apagaCopiasNoServidor(l, senha);
            if (QFileInfo::exists(l.anteriorNoServidor()))
                semFalha([&] { liberaAnterior(l, l.endereco(l.anteriorNoServidor()), senha); });
            r.completada = completada;
            r.anterior = l.anteriorNoServidor();
        }
        return r;
    }
    if (!o.estacoes.isEmpty())
        throw recusaEstacoes(l, o.estacoes);
    // Left shut by a killed run: put back online, as it was before that run.  On a server it
    // keeps refusing every station on connect (the killed run put the refusal first, or
    // leOriginal did), so this run then shuts it as from the start, without waiting again for
    // the one attachment a database shut to all but one admits.
    if (o.fechado)
        naEtapa(l, QStringLiteral("a reabertura do banco deixado fechado por uma atualização interrompida"),
                [&] { reabre(l.banco, senha, l.local ? 5000 : EsperaFechado * 1000); });
    confereEspaco(l);
    return l.local ? atualizaArquivo(l, senha, o, diz) : atualizaNoServidor(l, senha, o, diz);
}
QStringList OutrasEstacoes(db::Conexao &con, int haSegundos)
{
    QStringList r;
    const auto linhas = con.linhas(
        QStringLiteral(
            "select trim(MON$USER), trim(coalesce(MON$REMOTE_ADDRESS, '')), trim(coalesce(MON$REMOTE_PROCESS, '')), "
            "MON$TIMESTAMP from MON$ATTACHMENTS "
            "where MON$ATTACHMENT_ID <> current_connection and coalesce(MON$SYSTEM_FLAG, 0) = 0 %1"
            "order by MON$TIMESTAMP")
            .arg(haSegundos > 0 ? QStringLiteral("and MON$TIMESTAMP <= dateadd(second, %1, current_timestamp) ")
                                      .arg(-haSegundos)
                                : QString()));
    for (const QVariantList &l : linhas) {
        QString linha = QStringLiteral("usuário %1").arg(l.value(0).toString());
        const QString endereco = l.value(1).toString();
        linha += endereco.isEmpty() ? QStringLiteral(", nesta máquina") : QStringLiteral(", de %1").arg(endereco);
        if (!l.value(2).toString().isEmpty())
            linha += QStringLiteral(", programa %1").arg(l.value(2).toString());
        const QDateTime desde = l.value(3).toDateTime();
        if (desde.isValid())
            linha += QStringLiteral(", desde %1").arg(desde.toString(QStringLiteral("dd/MM/yyyy hh:mm")));
        r << linha;
    }
    return r;
}

} // namespace vx::schema
