#include "core/schema/atualizacao_na_copia.h"

#include "core/backup/servico_manutencao.h"
#include "core/db/conexao.h"
#include "core/db/erro_banco.h"
#include "core/falha_arquivo.h"
#include "core/relogio.h"
#include "core/schema/catalogo.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <firebird/Interface.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exception>

namespace vx::schema {

namespace {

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
    // The backup of the upgraded copy restored in the original's place (on a server).
    QString backup() const { return pasta + QLatin1Char('~') + nome + QStringLiteral(".atualizacao.fbk"); }
    // The name the original keeps: "NOME-anterior-AAAAMMDD-HHMMSS.EXT" (local), or that of its
    // page-by-page copy, "NOME-anterior-AAAAMMDD-HHMMSS.nbk" (on a server).
    QString anterior(const QDateTime &quando) const
    {
        const int ponto = nome.lastIndexOf(QLatin1Char('.'));
        const QString base = ponto > 0 ? nome.left(ponto) : nome;
        const QString extensao = !local ? QStringLiteral(".nbk") : ponto > 0 ? nome.mid(ponto) : QString();
        return pasta + base + QStringLiteral("-anterior-") + quando.toString(QStringLiteral("yyyyMMdd-HHmmss")) + extensao;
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

void abre(db::Conexao &con, const Lugar &l, const QString &senha)
{
    // Right after a run was killed, the engine takes a moment to let its locks go (it says
    // the shutdown is in progress meanwhile).
    for (int tentativa = 1;; ++tentativa) {
        try {
            con.conecta(l.banco, usuario(), senha);
            return;
        } catch (const db::ErroBanco &e) {
            if (!e.temCodigo(isc_shutinprog) || tentativa == 10)
                throw recusa(l, motivoAbertura(e), e.textoMotor());
        }
        QThread::msleep(300);
    }
}

void prepara(backup::ServicoBanco &s, const QString &endereco, const QString &senha)
{
    s.DatabaseName = endereco;
    s.usuario = usuario();
    s.senha = senha;
}

void reabre(const QString &endereco, const QString &senha)
{
    backup::ServicoReabertura s;
    prepara(s, endereco, senha);
    backup::ExecutaServico(s);
}

// What undoes a failed run must not hide the failure.
template <class F> void semFalha(F &&f) noexcept
{
    try {
        f();
    } catch (...) {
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

void fazBackup(const QString &endereco, const QString &arquivo, const QString &senha)
{
    backup::ServicoBackup s;
    prepara(s, endereco, senha);
    s.BackupFile = {arquivo};
    s.Verbose = false;
    backup::ExecutaServico(s);
}

void restaura(const QString &arquivo, const QString &endereco, bool substitui, const QString &senha)
{
    backup::ServicoRestauracaoDireta s;
    prepara(s, endereco, senha);
    s.BackupFile = arquivo;
    s.Substitui = substitui;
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
    o.estacoes = OutrasEstacoes(con);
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

AtualizacaoNaCopia atualizaNoServidor(const Lugar &l, const QString &senha, const Original &o,
                                      const std::function<void(const QString &)> &etapa)
{
    {
        db::Conexao fechamento;
        fecha(fechamento, l, senha, db::Conexao::Fechamento::Unica);
        fechamento.desconecta();
    }
    db::Conexao guarda;
    AtualizacaoNaCopia r;
    try {
        naEtapa(l, QStringLiteral("a cópia do banco"), [&] {
            etapa(QStringLiteral("Copiando o banco (cópia página a página pelo banco de dados)..."));
            // The original's page-by-page copy, under the dated name it is kept by.
            r.anterior = l.anterior(AgoraLocal());
            copiaFisica(l.banco, r.anterior, senha);
        });
        // From here to the last step the one attachment the database admits is this run's.
        try {
            guarda.conecta(l.banco, usuario(), senha);
        } catch (const db::ErroBanco &e) {
            throw recusa(l, QStringLiteral("uma estação abriu o banco enquanto ele era copiado; nada mudou.  Feche o "
                                           "sistema em todas as estações e execute o comando de novo."),
                         e.textoMotor());
        }
        naEtapa(l, QStringLiteral("a cópia do banco"), [&] {
            semFalha([&] { db::Conexao::apagaBanco(l.endereco(l.copia()), usuario(), senha); });
            restauraFisica(r.anterior, l.endereco(l.copia()), senha);
        });
        copiaAtualizaEConfere(l, senha, o, etapa, r);
        naEtapa(l, QStringLiteral("a cópia de segurança da cópia atualizada"), [&] {
            etapa(QStringLiteral("Pondo a cópia atualizada no lugar do banco..."));
            fazBackup(l.endereco(l.copia()), l.backup(), senha);
        });
    } catch (...) {
        semFalha([&] { guarda.desconecta(); });
        semFalha([&] { db::Conexao::apagaBanco(l.endereco(l.copia()), usuario(), senha); });
        semFalha([&] { reabre(l.banco, senha); });
        throw;
    }
    guarda.desconecta();
    try {
        restaura(l.backup(), l.banco, true, senha);
    } catch (const db::ErroBanco &e) {
        // Refused at its start (a station took the database's one attachment in the moment
        // between): the database is as it was.
        if (e.causaConexao() == db::ErroBanco::CausaConexao::BancoFechado) {
            semFalha([&] { db::Conexao::apagaBanco(l.endereco(l.copia()), usuario(), senha); });
            throw recusa(l, QStringLiteral("uma estação abriu o banco no último passo; nada mudou.  Feche o sistema em "
                                           "todas as estações e execute o comando de novo."),
                         e.textoMotor());
        }
        throw recusa(l,
                     QStringLiteral("a cópia atualizada não pôde ser restaurada no lugar do banco.  No servidor, o banco "
                                    "como estava foi guardado em %1 (cópia do nbackup), e a cópia atualizada está em %2 "
                                    "e na cópia de segurança %3.")
                         .arg(r.anterior, l.copia(), l.backup()),
                     e.textoMotor());
    }
    semFalha([&] { db::Conexao::apagaBanco(l.endereco(l.copia()), usuario(), senha); });
    return r;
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
    const Original o = leOriginal(l, senha);
    if (!o.haOQueAtualizar) {
        AtualizacaoNaCopia r;
        r.atualizacao.versaoAntes = r.atualizacao.versaoDepois = VersaoAtual();
        // A copy a killed run left on the server, once its upgrade was in place.
        if (!l.local)
            semFalha([&] { db::Conexao::apagaBanco(l.endereco(l.copia()), usuario(), senha); });
        return r;
    }
    if (!o.estacoes.isEmpty())
        throw recusaEstacoes(l, o.estacoes);
    if (o.fechado)
        naEtapa(l, QStringLiteral("a reabertura do banco deixado fechado por uma atualização interrompida"),
                [&] { reabre(l.banco, senha); });
    return l.local ? atualizaArquivo(l, senha, o, diz) : atualizaNoServidor(l, senha, o, diz);
}

QStringList OutrasEstacoes(db::Conexao &con)
{
    QStringList r;
    const auto linhas = con.linhas(QStringLiteral(
        "select trim(MON$USER), trim(coalesce(MON$REMOTE_ADDRESS, '')), trim(coalesce(MON$REMOTE_PROCESS, '')), "
        "MON$TIMESTAMP from MON$ATTACHMENTS "
        "where MON$ATTACHMENT_ID <> current_connection and coalesce(MON$SYSTEM_FLAG, 0) = 0 "
        "order by MON$TIMESTAMP"));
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
