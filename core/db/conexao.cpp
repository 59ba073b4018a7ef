#include "core/db/conexao.h"

#include "core/db/dataset.h"
#include "core/db/fb_interno.h"
#include "core/db/transacao.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <mutex>
#include <unistd.h>

using namespace Firebird;

namespace vx::db {

using namespace interno;

namespace {

bool gravavel(const QString &pasta)
{
    QFileInfo fi(pasta);
    if (fi.exists())
        return fi.isDir() && ::access(QFile::encodeName(pasta).constData(), W_OK | X_OK) == 0;
    // Missing: the engine creates it when it can write to the parent.
    const QString pai = fi.absolutePath();
    return ::access(QFile::encodeName(pai).constData(), W_OK | X_OK) == 0;
}

// Connection parameters common to attach and create.
IXpbBuilder *parametros(const QString &caminho, const QString &usuario, const QString &senha)
{
    ThrowStatusWrapper &st = status();
    IXpbBuilder *dpb = util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&st, isc_dpb_user_name, usuario.toUtf8().constData());
    dpb->insertString(&st, isc_dpb_password, senha.toUtf8().constData());
    dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
    dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
    dpb->insertTag(&st, isc_dpb_utf8_filename);
    // A local file is opened in this process by the embedded engine, even when a server runs
    // on this machine: the program needs no server for a local database.
    if (Conexao::caminhoLocal(caminho))
        dpb->insertString(&st, isc_dpb_config, "Providers=Engine12");
    return dpb;
}

} // namespace

QString preparaPastaTravas()
{
    // The embedded engine keeps its lock table and shared memory in a lock folder, by default
    // "firebird" under FIREBIRD_TMP, TMP or /tmp.  When that folder was made by another user
    // (the server, or root at installation) it is not writable and every attach fails with a
    // cryptic "can't access lock files" error.  The engine reads FIREBIRD_LOCK once, when it
    // first needs the folder, so a writable one of our own is chosen before the first attach.
    // This is safe because the engine runs in SuperServer mode and opens a database file
    // exclusively: no second process can reach the same file through another lock folder.
    static std::once_flag feito;
    static QString pasta;
    std::call_once(feito, [] {
        pasta = qEnvironmentVariable("FIREBIRD_LOCK");
        if (!pasta.isEmpty())
            return;
        QString tmp = qEnvironmentVariable("FIREBIRD_TMP");
        if (tmp.isEmpty())
            tmp = qEnvironmentVariable("TMP");
        if (tmp.isEmpty())
            tmp = QStringLiteral("/tmp");
        pasta = QDir(tmp).filePath(QStringLiteral("firebird"));
        if (gravavel(pasta))
            return;
        QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (base.isEmpty() || !gravavel(base))
            base = QDir::tempPath();
        pasta = QDir(base).filePath(QStringLiteral("vorelix-firebird-%1").arg(::getuid()));
        QDir().mkpath(pasta);
        QFile::setPermissions(pasta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("FIREBIRD_LOCK", QFile::encodeName(pasta));
    });
    return pasta;
}

namespace {

std::vector<Conexao *> &vivas()
{
    static std::vector<Conexao *> v;
    return v;
}

} // namespace

void verificaConexoes()
{
    for (Conexao *c : std::vector<Conexao *>(vivas()))
        if (c->conectado())
            c->confere();
}

Conexao::Conexao()
{
    vivas().push_back(this);
}

Conexao::~Conexao()
{
    vivas().erase(std::remove(vivas().begin(), vivas().end(), this), vivas().end());
    try {
        desconecta();
    } catch (...) {
    }
    for (Transacao *t : std::vector<Transacao *>(m_transacoes))
        t->conexaoEncerrada();
    for (DataSet *ds : std::vector<DataSet *>(m_dataSets))
        ds->conexaoDestruida();
}

bool Conexao::caminhoLocal(const QString &caminho)
{
    const QString c = caminho.trimmed();
    if (c.startsWith(QLatin1Char('/')) || c.startsWith(QLatin1Char('.')))
        return true;
    if (c.contains(QLatin1String("://")))   // inet://, xnet://, wnet://
        return false;
    const int doisPontos = c.indexOf(QLatin1Char(':'));
    if (doisPontos < 0)
        return true;
    // "C:\..." is a drive letter, not a host.
    if (doisPontos == 1 && c.size() > 2 && (c[2] == QLatin1Char('\\') || c[2] == QLatin1Char('/')))
        return true;
    // "host/port:path" (or "host/service:path") names a server; "folder/file:x" is a path.
    static const QRegularExpression hostPorta(QStringLiteral("^[A-Za-z0-9._\\-]+/[0-9]+$"));
    if (hostPorta.match(c.left(doisPontos)).hasMatch())
        return false;
    const int barra = c.indexOf(QRegularExpression(QStringLiteral("[/\\\\]")));
    return barra >= 0 && barra < doisPontos;
}

namespace {

// Create and attach both go through the dispatcher with the common parameter block, both
// released whatever happens; `usa` makes the one call that differs.  A Firebird failure is
// thrown with `falha` before it.
template <class Usa>
void peloDispatcher(const QString &caminho, const QString &usuario, const QString &senha, const QString &falha,
                    Usa &&usa)
{
    if (Conexao::caminhoLocal(caminho))
        preparaPastaTravas();
    ThrowStatusWrapper &st = status();
    IXpbBuilder *dpb = nullptr;
    IProvider *prov = nullptr;
    try {
        dpb = parametros(caminho, usuario, senha);
        prov = mestre()->getDispatcher();
        usa(st, dpb, prov, caminho.toUtf8());
    } catch (const FbException &e) {
        solta(prov);
        if (dpb)
            dpb->dispose();
        lanca(e, falha);
    }
    solta(prov);
    dpb->dispose();
}

} // namespace

void Conexao::criaBanco(const QString &caminho, const QString &usuario, const QString &senha, bool escritaForcada)
{
    peloDispatcher(caminho, usuario, senha, QStringLiteral("Não foi possível criar o banco de dados %1.").arg(caminho),
                   [&](ThrowStatusWrapper &st, IXpbBuilder *dpb, IProvider *prov, const QByteArray &nome) {
                       dpb->insertInt(&st, isc_dpb_page_size, 8192);
                       dpb->insertString(&st, isc_dpb_set_db_charset, "UTF8");
                       if (!escritaForcada)
                           dpb->insertInt(&st, isc_dpb_force_write, 0);
                       IAttachment *a = prov->createDatabase(&st, nome.constData(), dpb->getBufferLength(&st),
                                                             dpb->getBuffer(&st));
                       a->detach(&st);
                   });
}

void Conexao::conecta(const QString &caminho, const QString &usuario, const QString &senha)
{
    if (conectado())
        return;
    if (m_anexo)
        desconecta();   // lost: let it go first
    peloDispatcher(caminho, usuario, senha, QStringLiteral("Não foi possível abrir o banco de dados %1.").arg(caminho),
                   [&](ThrowStatusWrapper &st, IXpbBuilder *dpb, IProvider *prov, const QByteArray &nome) {
                       m_anexo = prov->attachDatabase(&st, nome.constData(), dpb->getBufferLength(&st),
                                                      dpb->getBuffer(&st));
                   });
    m_perdida = false;
    m_caminho = caminho;
    m_usuario = usuario;
    m_senha = senha;
}

void Conexao::reconecta()
{
    try {
        desconecta();
    } catch (const ErroBanco &) {
        // The old attachment is gone either way.
    }
    conecta(m_caminho, m_usuario, m_senha);
}

void Conexao::desconecta()
{
    if (!m_anexo)
        return;
    const bool perdida = m_perdida;
    for (Transacao *t : std::vector<Transacao *>(m_transacoes)) {
        try {
            if (t->ativa())
                t->rollback();
        } catch (...) {
        }
    }
    // Prepared statements belong to the attachment: drop them before it goes.
    for (DataSet *ds : std::vector<DataSet *>(m_dataSets))
        ds->conexaoEncerrada();
    ThrowStatusWrapper &st = status();
    m_perdida = false;
    try {
        m_anexo->detach(&st);   // releases the interface on success
        m_anexo = nullptr;
    } catch (const FbException &e) {
        m_anexo->release();
        m_anexo = nullptr;
        if (!perdida)
            lanca(e);
    }
}

void Conexao::exigeConectada() const
{
    if (m_perdida)
        throw ErroBanco(msgConexaoPerdida(), 0, isc_att_shutdown);
    if (!m_anexo)
        throw ErroBanco(QStringLiteral("Não há conexão aberta com o banco de dados."));
}

bool Conexao::confere()
{
    if (!conectado())
        return false;
    try {
        m_anexo->ping(&status());
        return true;
    } catch (const FbException &) {
        marcaPerdida();
        return false;
    }
}

void Conexao::marcaPerdida()
{
    if (m_perdida)
        return;
    m_perdida = true;
    if (aoPerder)
        aoPerder();
}

void Conexao::registra(Transacao *t)
{
    if (std::find(m_transacoes.begin(), m_transacoes.end(), t) == m_transacoes.end())
        m_transacoes.push_back(t);
}

void Conexao::desregistra(Transacao *t)
{
    m_transacoes.erase(std::remove(m_transacoes.begin(), m_transacoes.end(), t), m_transacoes.end());
}

void Conexao::registra(DataSet *ds)
{
    if (std::find(m_dataSets.begin(), m_dataSets.end(), ds) == m_dataSets.end())
        m_dataSets.push_back(ds);
}

void Conexao::desregistra(DataSet *ds)
{
    m_dataSets.erase(std::remove(m_dataSets.begin(), m_dataSets.end(), ds), m_dataSets.end());
}

namespace {

void exigeConexao(const Conexao &c)
{
    c.exigeConectada();
}

// The transaction of one statement: snapshot, read-write, waiting a little for a locked row.
ITransaction *transacaoAvulsa(IAttachment *anexo)
{
    const unsigned espera = unsigned(Transacao::esperaTrava());
    const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_concurrency, isc_tpb_wait,
                                 isc_tpb_lock_timeout, 4, static_cast<unsigned char>(espera & 0xFF),
                                 static_cast<unsigned char>((espera >> 8) & 0xFF), 0, 0};
    return anexo->startTransaction(&status(), sizeof tpb, tpb);
}

void desfaz(ITransaction *tr, IStatement *stmt, IResultSet *rs)
{
    ThrowStatusWrapper &st = status();
    if (rs)
        rs->release();
    if (stmt)
        stmt->release();
    if (tr) {
        try {
            tr->rollback(&st);
        } catch (const FbException &) {
            tr->release();
        }
    }
}

// A statement in a transaction of its own: prepared, parameters bound, run, committed.
// `comLinhas` receives each row of a select (may stop by returning false).
// `externa`, when given, is the caller's transaction: the statement runs in it and nothing
// is committed or rolled back here.
template <class F>
int rodaAvulso(IAttachment *anexo, const QString &sql, const QVariantList &params, F &&comLinha,
               ITransaction *externa = nullptr)
{
    ThrowStatusWrapper &st = status();
    ITransaction *tr = nullptr;
    IStatement *stmt = nullptr;
    IResultSet *rs = nullptr;
    int afetadas = 0;
    try {
        tr = externa ? externa : transacaoAvulsa(anexo);
        stmt = prepara(anexo, tr, sql);
        Mensagem entrada;
        entrada.prepara(stmt->getInputMetadata(&st), true);
        if (entrada.contagem() != params.size())
            throw ErroBanco(QStringLiteral("O comando pede %1 parâmetro(s) e recebeu %2: %3")
                                .arg(entrada.contagem()).arg(params.size()).arg(sql));
        for (int i = 0; i < entrada.contagem(); ++i)
            entrada.define(i, params[i], anexo, tr);
        const unsigned tipo = stmt->getType(&st);
        if (tipo == isc_info_sql_stmt_select || tipo == isc_info_sql_stmt_select_for_upd) {
            Mensagem saida;
            saida.prepara(stmt->getOutputMetadata(&st), false);
            rs = stmt->openCursor(&st, tr, entrada.metadados(), entrada.buffer(), saida.metadados(), 0);
            while (rs->fetchNext(&st, saida.buffer()) == IStatus::RESULT_OK) {
                QVariantList linha;
                linha.reserve(saida.contagem());
                for (int i = 0; i < saida.contagem(); ++i)
                    linha << saida.le(i, anexo, tr);
                ++afetadas;
                if (!comLinha(std::move(linha)))
                    break;
            }
            rs->close(&st);
            rs = nullptr;
        } else {
            Mensagem saida;
            saida.prepara(stmt->getOutputMetadata(&st), false);
            stmt->execute(&st, tr, entrada.metadados(), entrada.buffer(),
                          saida.contagem() ? saida.metadados() : nullptr,
                          saida.contagem() ? saida.buffer() : nullptr);
            afetadas = int(stmt->getAffectedRecords(&st));
        }
        stmt->free(&st);
        stmt = nullptr;
        if (!externa)
            tr->commit(&st);
        tr = nullptr;
        return afetadas;
    } catch (const FbException &e) {
        desfaz(externa ? nullptr : tr, stmt, rs);
        lanca(e, QStringLiteral("Comando: %1").arg(sql));
    } catch (...) {
        desfaz(externa ? nullptr : tr, stmt, rs);
        throw;
    }
}

ITransaction *transacaoDe(const Conexao &con, Transacao &tr)
{
    if (tr.conexao() != &con || !tr.ativa())
        throw ErroBanco(QStringLiteral("A transação do comando não está ativa nesta conexão."));
    tr.preparaEscrita();
    return tr.handle();
}

} // namespace

int Conexao::executa(const QString &sql, const QVariantList &params)
{
    exigeConexao(*this);
    return rodaAvulso(m_anexo, sql, params, [](QVariantList &&) { return true; });
}

QVariant Conexao::valor(const QString &sql, const QVariantList &params)
{
    exigeConexao(*this);
    QVariant r;
    rodaAvulso(m_anexo, sql, params, [&r](QVariantList &&linha) {
        if (!linha.isEmpty())
            r = linha.first();
        return false;
    });
    return r;
}

std::vector<QVariantList> Conexao::linhas(const QString &sql, const QVariantList &params)
{
    exigeConexao(*this);
    std::vector<QVariantList> r;
    rodaAvulso(m_anexo, sql, params, [&r](QVariantList &&linha) {
        r.push_back(std::move(linha));
        return true;
    });
    return r;
}

int Conexao::executa(Transacao &tr, const QString &sql, const QVariantList &params)
{
    exigeConexao(*this);
    return rodaAvulso(m_anexo, sql, params, [](QVariantList &&) { return true; }, transacaoDe(*this, tr));
}

std::vector<QVariantList> Conexao::linhas(Transacao &tr, const QString &sql, const QVariantList &params)
{
    exigeConexao(*this);
    std::vector<QVariantList> r;
    rodaAvulso(
        m_anexo, sql, params,
        [&r](QVariantList &&linha) {
            r.push_back(std::move(linha));
            return true;
        },
        transacaoDe(*this, tr));
    return r;
}

} // namespace vx::db
