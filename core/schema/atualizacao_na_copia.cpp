#include "core/schema/atualizacao_na_copia.h"

#include "core/backup/servico_manutencao.h"
#include "core/db/conexao.h"
#include "core/db/erro_banco.h"
#include "core/db/fb_interno.h"
#include "core/falha_arquivo.h"
#include "core/relogio.h"
#include "core/schema/catalogo.h"

#include <QDateTime>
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
#include <exception>
#include <optional>

namespace vx::schema {

namespace {

// How long the shutdown of a database on a server waits for the stations still attached to
// it (a station that only tried to open it is gone in a moment), in seconds.
constexpr int EsperaEstacoes = 5;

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
    QString arquivo() const { return pasta + nome; }
    QString copia() const { return pasta + QLatin1Char('~') + nome + QStringLiteral(".atualizando"); }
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
    // On a server, whose files only the engine removes (a database by its name): one name,
    // "NOME-anterior.EXT", the copy of the last upgrade's original, replaced by the next.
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

void reabre(const QString &endereco, const QString &senha)
{
    // Shut to all but one attachment, the database refuses this too while a station that
    // tries to open it holds that one for a moment: tried again.
    for (int tentativa = 1;; ++tentativa) {
        try {
            backup::ServicoReabertura s;
            prepara(s, endereco, senha);
            backup::ExecutaServico(s);
            return;
        } catch (const db::ErroBanco &e) {
            if (!e.temCodigo(isc_shutdown) || tentativa == 50)
                throw;
        }
        QThread::msleep(100);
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
    for (int tentativa = 1;; ++tentativa) {
        try {
            con.conecta(l.banco, usuario(), senha);
            return;
        } catch (const db::ErroBanco &e) {
            // On a server, shut by a run that was killed (to all but one attachment, which a
            // station that tries may be holding for a moment): put back online, as it was
            // before that run.
            const bool fechado = e.temCodigo(isc_shutdown) && !l.local;
            if (fechado && tentativa < 50)
                semFalha([&] { reabre(l.banco, senha); });
            else if (!e.temCodigo(isc_shutinprog) || tentativa >= 30)
                throw recusa(l, motivoAbertura(e), e.textoMotor());
        }
        QThread::msleep(100);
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
    o.fechado = con.valor(QStringLiteral("select MON$SHUTDOWN_MODE from MON$DATABASE")).toInt() != 0;
    o.escritaForcada = con.valor(QStringLiteral("select MON$FORCED_WRITES from MON$DATABASE")).toInt() != 0;
    // Locked for a page-by-page copy by a run that was killed: merged back (its file of
    // changes removed) before anything else.
    if (con.valor(QStringLiteral("select MON$BACKUP_STATE from MON$DATABASE")).toInt() != 0)
        semFalha([&] { con.executa(QStringLiteral("ALTER DATABASE END BACKUP")); });
    // On a server only the stations still attached after a while count (one that only
    // knocks is gone at once): the shutdown below waits for them.
    o.estacoes = OutrasEstacoes(con, l.local ? 0 : EsperaEstacoes);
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

// --- A database on a server -----------------------------------------------------------------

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
    // `espera` seconds (the engine refuses new ones meanwhile); or so on a database shut to
    // every attachment (`noFechado`: refused when it is not).  Throws db::ErroBanco.
    void anexa(const QString &banco, const QString &senha, bool noFechado, int espera)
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
            if (noFechado) {
                dpb->insertInt(&st, isc_dpb_online, isc_dpb_shut_single);
            } else {
                dpb->insertInt(&st, isc_dpb_shutdown, isc_dpb_shut_attachment | isc_dpb_shut_single);
                dpb->insertInt(&st, isc_dpb_shutdown_delay, espera);
            }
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

    // Makes an empty database under the name, in place of whatever file is there.  Throws
    // db::ErroBanco.
    void cria(const QString &banco, const QString &senha)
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
            dpb->insertInt(&st, isc_dpb_overwrite, 1);
            prov = db::interno::Mestre()->getDispatcher();
            m_anexo = prov->createDatabase(&st, banco.toUtf8().constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
        } catch (const FbException &e) {
            db::interno::SoltaInterface(prov);
            if (dpb)
                dpb->dispose();
            db::interno::Lanca(e, QStringLiteral("Não foi possível fechar o banco de dados %1.").arg(banco));
        }
        db::interno::SoltaInterface(prov);
        dpb->dispose();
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

    // Removes the database (its file); the attachment ends with it.  Throws db::ErroBanco.
    void apagaOBanco()
    {
        try {
            m_anexo->dropDatabase(&db::interno::StatusDaThread());   // releases the interface
            m_anexo = nullptr;
        } catch (const Firebird::FbException &e) {
            db::interno::Lanca(e, QStringLiteral("Não foi possível apagar o banco de dados."));
        }
    }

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

// Removes a database of the upgrade's on the server (a copy, the original kept before), when
// there is one: shut or not.
void apagaSeHouver(const Lugar &l, const QString &arquivo, const QString &senha)
{
    semFalha([&] { reabre(l.endereco(arquivo), senha); });
    semFalha([&] { db::Conexao::apagaBanco(l.endereco(arquivo), usuario(), senha); });
}

void fechaTotal(const QString &endereco, const QString &senha)
{
    backup::ServicoFechamentoTotal s;
    prepara(s, endereco, senha);
    backup::ExecutaServico(s);
}

// Shuts the original to every attachment but `guarda`, which this run keeps to its end (a
// station that tries later is refused, whatever its user): the engine refuses new attachments
// at once and gives the open ones a moment to end (a station that only tried to open it); one
// that stays is named and nothing changes.
void fechaAEstacoes(Guarda &guarda, const Lugar &l, const QString &senha)
{
    for (int tentativa = 1;; ++tentativa) {
        try {
            guarda.anexa(l.banco, senha, false, EsperaEstacoes);
            return;
        } catch (const db::ErroBanco &e) {
            if (!e.temCodigo(isc_shutfail) && e.causaConexao() != db::ErroBanco::CausaConexao::ArquivoEmUso)
                throw recusa(l, motivoAbertura(e), e.textoMotor());
            QStringList estacoes;
            semFalha([&] {
                db::Conexao con;
                con.conecta(l.banco, usuario(), senha);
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

// The copy, upgraded and checked and shut to everyone, put in the original's place: the
// original removed by the one attachment it admits (`guarda`; none when it is gone already),
// the copy's file copied under its name, put back online, the copy removed.  Until it is
// online a station that tries is refused (the file shut, or missing for a moment).
void apagaPelaGuarda(Guarda &guarda, const Lugar &l)
{
    for (int tentativa = 1;; ++tentativa) {
        try {
            guarda.apagaOBanco();
            return;
        } catch (const db::ErroBanco &e) {
            // A station that tries to open it holds it for a moment, shut as it is.
            if (tentativa == 100)
                throw recusa(l, QStringLiteral("o banco não pôde ser substituído pela cópia atualizada"), e.textoMotor());
        }
        QThread::msleep(100);
    }
}

void poeNoLugar(const Lugar &l, const QString &senha, Guarda *guarda)
{
    if (guarda)
        apagaPelaGuarda(*guarda, l);
    try {
        copiaArquivo(l, l.copia(), l.arquivo(), senha);
        reabre(l.banco, senha);
    } catch (const db::ErroBanco &e) {
        throw recusa(l,
                     QStringLiteral("a cópia atualizada e conferida não foi posta no lugar do banco.  Ela está no servidor "
                                    "em %1; execute o comando de novo para completar a atualização.")
                         .arg(l.copia()),
                     e.textoMotor());
    }
    apagaSeHouver(l, l.copia(), senha);
}

AtualizacaoNaCopia atualizaNoServidor(const Lugar &l, const QString &senha, const Original &o,
                                      const std::function<void(const QString &)> &etapa)
{
    Guarda guarda;
    fechaAEstacoes(guarda, l, senha);
    AtualizacaoNaCopia r;
    r.anterior = l.anteriorNoServidor();
    try {
        naEtapa(l, QStringLiteral("a cópia do banco"), [&] {
            etapa(QStringLiteral("Copiando o banco (cópia página a página pelo banco de dados)..."));
            apagaSeHouver(l, l.copia(), senha);
            apagaSeHouver(l, r.anterior, senha);
            // Locked for the copy: the server copies its file as it is now.
            guarda.executa(QStringLiteral("ALTER DATABASE BEGIN BACKUP"));
            copiaArquivo(l, l.arquivo(), r.anterior, senha);
            copiaArquivo(l, l.arquivo(), l.copia(), senha);
            guarda.executa(QStringLiteral("ALTER DATABASE END BACKUP"));
            // The copies have the original's shutdown: the one kept is opened as the original
            // was, the other for the upgrade (no station knows its name).
            reabre(l.endereco(r.anterior), senha);
            reabre(l.endereco(l.copia()), senha);
        });
        copiaAtualizaEConfere(l, senha, o, etapa, r);
        // Shut once checked: that is how a later run knows it can complete this one from it.
        // Marked first as the engine marks a database it copies page by page, which the
        // server's copy of its file asks for.
        naEtapa(l, QStringLiteral("o fechamento da cópia atualizada"), [&] {
            db::Conexao copia;
            copia.conecta(l.endereco(l.copia()), usuario(), senha);
            copia.executa(QStringLiteral("ALTER DATABASE BEGIN BACKUP"));
            copia.executa(QStringLiteral("ALTER DATABASE END BACKUP"));
            copia.desconecta();
            fechaTotal(l.endereco(l.copia()), senha);
        });
    } catch (...) {
        semFalha([&] { guarda.executa(QStringLiteral("ALTER DATABASE END BACKUP")); });
        guarda.solta();
        apagaSeHouver(l, l.copia(), senha);
        apagaSeHouver(l, r.anterior, senha);
        semFalha([&] { reabre(l.banco, senha); });
        throw;
    }
    etapa(QStringLiteral("Pondo a cópia atualizada no lugar do banco..."));
    poeNoLugar(l, senha, &guarda);
    return r;
}

// A copy a killed run upgraded, checked and shut to everyone, while the original is gone or
// shut to everyone too (the copy's file copied in its place, perhaps not whole: the run was
// killed while putting the copy in its place): the upgrade is completed from it.  A copy open,
// or of an earlier version (shut as it was copied), is not ready; an original shut to all but
// one attachment is intact: the upgrade starts again from it.
bool copiaPronta(const Lugar &l, const QString &senha)
{
    db::Conexao con;
    try {
        con.conecta(l.endereco(l.copia()), usuario(), senha);
        return false;
    } catch (const db::ErroBanco &e) {
        if (!e.temCodigo(isc_shutdown))
            return false;
    }
    bool pronta = false;
    semFalha([&] {
        reabre(l.endereco(l.copia()), senha);
        con.conecta(l.endereco(l.copia()), usuario(), senha);
        pronta = !HaOQueAtualizar(con);
        con.desconecta();
        fechaTotal(l.endereco(l.copia()), senha);
    });
    return pronta;
}

std::optional<AtualizacaoNaCopia> completaNoServidor(const Lugar &l, const QString &senha,
                                                     const std::function<void(const QString &)> &etapa)
{
    Guarda guarda;
    bool ausente = false;
    try {
        db::Conexao con;
        con.conecta(l.banco, usuario(), senha);
        return std::nullopt;   // open: an upgrade done, or never begun
    } catch (const db::ErroBanco &e) {
        // Gone, or an empty file a station left in its place while it was being removed.
        ausente = e.causaConexao() == db::ErroBanco::CausaConexao::ArquivoInexistente
            || e.causaConexao() == db::ErroBanco::CausaConexao::NaoEBanco;
        if (!e.temCodigo(isc_shutdown) && !ausente)
            return std::nullopt;
    }
    if (!copiaPronta(l, senha))
        return std::nullopt;
    if (!ausente) {
        try {
            guarda.anexa(l.banco, senha, true, 0);
        } catch (const db::ErroBanco &e) {
            // Not shut to everyone: it is the original, left shut to all but one attachment by
            // a run killed before it began putting the copy in place (that one attachment perhaps
            // a station's that tries to open it); the upgrade starts again from it.
            if (e.temCodigo(isc_bad_shutdown_mode) || e.temCodigo(isc_shutdown))
                return std::nullopt;
            throw recusa(l,
                         QStringLiteral("a atualização interrompida não pôde ser completada: o banco não abriu para ser "
                                        "substituído pela cópia atualizada, que está no servidor em %1.")
                             .arg(l.copia()),
                         e.textoMotor());
        }
    }
    etapa(QStringLiteral("Completando a atualização interrompida: pondo a cópia atualizada no lugar do banco..."));
    poeNoLugar(l, senha, ausente ? nullptr : &guarda);
    AtualizacaoNaCopia r;
    r.completada = true;
    r.atualizacao.versaoAntes = r.atualizacao.versaoDepois = VersaoAtual();
    r.anterior = l.anteriorNoServidor();
    return r;
}

// --- The space the copies need ----------------------------------------------------------------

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

QString tamanhoLegivel(qint64 bytes)
{
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    if (bytes >= (qint64(1) << 30))
        return br.toString(double(bytes) / (qint64(1) << 30), 'f', 1) + QStringLiteral(" GB");
    return br.toString(double(bytes) / (1 << 20), 'f', 1) + QStringLiteral(" MB");
}

// Refuses, with nothing changed, when the database's folder cannot hold the upgrade's two
// copies of the database (the one kept and the one upgraded, which grows a little), what a
// killed run left there counted as free.  Only where the folder is seen from here: a local
// file, a server on this machine.
void confereEspaco(const Lugar &l)
{
    if ((!l.local && !servidorNestaMaquina(l)) || !QFileInfo(l.arquivo()).isFile())
        return;
    const qint64 tamanho = QFileInfo(l.arquivo()).size();
    const QStorageInfo disco(l.pasta);
    if (!disco.isValid())
        return;
    qint64 livre = disco.bytesAvailable();
    for (const QString &resto : {l.copia(), l.copiaFisica(), l.anteriorNoServidor()})
        if (QFileInfo(resto).isFile())
            livre += QFileInfo(resto).size();
    const qint64 precisa = 2 * tamanho + tamanho / 10 + (qint64(16) << 20);
    if (livre >= precisa)
        return;
    throw recusa(l, QStringLiteral("não há espaço em disco para as cópias do banco.  A atualização precisa de %1 livres "
                                   "(%2 bytes: duas cópias do banco, de %3, e uma margem) na pasta %4%5, que tem %6 "
                                   "(%7 bytes).  Libere espaço nessa pasta e execute o comando de novo; nada mudou.")
                        .arg(tamanhoLegivel(precisa))
                        .arg(precisa)
                        .arg(tamanhoLegivel(tamanho), l.pasta,
                             l.local ? QString() : QStringLiteral(" do servidor"), tamanhoLegivel(livre))
                        .arg(livre));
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
    if (!l.local)
        if (std::optional<AtualizacaoNaCopia> r = completaNoServidor(l, senha, diz))
            return *r;
    const Original o = leOriginal(l, senha);
    if (!o.haOQueAtualizar) {
        AtualizacaoNaCopia r;
        r.atualizacao.versaoAntes = r.atualizacao.versaoDepois = VersaoAtual();
        // A copy a killed run left on the server, once its upgrade was in place.
        if (!l.local)
            apagaSeHouver(l, l.copia(), senha);
        return r;
    }
    if (!o.estacoes.isEmpty())
        throw recusaEstacoes(l, o.estacoes);
    if (o.fechado)
        naEtapa(l, QStringLiteral("a reabertura do banco deixado fechado por uma atualização interrompida"),
                [&] { reabre(l.banco, senha); });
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
