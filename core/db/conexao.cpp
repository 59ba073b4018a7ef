#include "core/db/conexao.h"

#include "core/db/dataset.h"
#include "core/db/fb_interno.h"
#include "core/db/fixo.h"
#include "core/db/transacao.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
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
    ThrowStatusWrapper &st = StatusDaThread();
    IXpbBuilder *dpb = Util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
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

void EncerraProcesso(int resultado)
{
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(resultado);
}

QString PreparaPastaTravas()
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

void VerificaConexoes()
{
    for (Conexao *c : std::vector<Conexao *>(vivas()))
        if (c->conectado())
            c->confere();
}

// The statements a connection keeps between uses, the most recently given back last.
struct Conexao::Preparados
{
    static constexpr size_t Limite = 64;
    std::vector<std::unique_ptr<interno::Preparado>> ociosos;
};

Conexao::Conexao() : m_preparados(std::make_unique<Preparados>())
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
        PreparaPastaTravas();
    ThrowStatusWrapper &st = StatusDaThread();
    IXpbBuilder *dpb = nullptr;
    IProvider *prov = nullptr;
    try {
        dpb = parametros(caminho, usuario, senha);
        prov = Mestre()->getDispatcher();
        usa(st, dpb, prov, caminho.toUtf8());
    } catch (const FbException &e) {
        SoltaInterface(prov);
        if (dpb)
            dpb->dispose();
        Lanca(e, falha);
    }
    SoltaInterface(prov);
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

void Conexao::ligaEscritaForcada(const QString &caminho, const QString &usuario, const QString &senha)
{
    defineEscritaForcada(caminho, usuario, senha, true);
}

void Conexao::defineEscritaForcada(const QString &caminho, const QString &usuario, const QString &senha, bool ligada)
{
    peloDispatcher(caminho, usuario, senha, QStringLiteral("Não foi possível abrir o banco de dados %1.").arg(caminho),
                   [&](ThrowStatusWrapper &st, IXpbBuilder *dpb, IProvider *prov, const QByteArray &nome) {
                       dpb->insertInt(&st, isc_dpb_force_write, ligada ? 1 : 0);
                       IAttachment *a = prov->attachDatabase(&st, nome.constData(), dpb->getBufferLength(&st),
                                                             dpb->getBuffer(&st));
                       a->detach(&st);
                   });
}

void Conexao::apagaBanco(const QString &caminho, const QString &usuario, const QString &senha)
{
    peloDispatcher(caminho, usuario, senha, QStringLiteral("Não foi possível apagar o banco de dados %1.").arg(caminho),
                   [&](ThrowStatusWrapper &st, IXpbBuilder *dpb, IProvider *prov, const QByteArray &nome) {
                       IAttachment *a = prov->attachDatabase(&st, nome.constData(), dpb->getBufferLength(&st),
                                                             dpb->getBuffer(&st));
                       try {
                           a->dropDatabase(&st);   // releases the interface on success
                       } catch (...) {
                           a->detach(&st);
                           throw;
                       }
                   });
}

void Conexao::conecta(const QString &caminho, const QString &usuario, const QString &senha)
{
    if (conectado())
        return;
    anexa(caminho, usuario, senha, 0);
}

void Conexao::conectaSemGatilhos(const QString &caminho, const QString &usuario, const QString &senha)
{
    if (conectado())
        return;
    anexa(caminho, usuario, senha, 0, true);
}

void Conexao::conectaFechando(const QString &caminho, const QString &usuario, const QString &senha, Fechamento modo)
{
    anexa(caminho, usuario, senha, modo == Fechamento::Multi ? isc_dpb_shut_multi : isc_dpb_shut_single);
}

void Conexao::anexa(const QString &caminho, const QString &usuario, const QString &senha, int fechamento,
                    bool semGatilhos)
{
    if (m_anexo)
        desconecta();   // lost: let it go first
    const QString falha = fechamento ? QStringLiteral("Não foi possível fechar o banco de dados %1.")
                                     : QStringLiteral("Não foi possível abrir o banco de dados %1.");
    peloDispatcher(caminho, usuario, senha, falha.arg(caminho),
                   [&](ThrowStatusWrapper &st, IXpbBuilder *dpb, IProvider *prov, const QByteArray &nome) {
                       if (fechamento) {
                           // Refused at once (no wait) while any other attachment is open.
                           dpb->insertInt(&st, isc_dpb_shutdown, isc_dpb_shut_attachment | fechamento);
                           dpb->insertInt(&st, isc_dpb_shutdown_delay, 0);
                       }
                       if (semGatilhos)
                           dpb->insertInt(&st, isc_dpb_no_db_triggers, 1);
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
    encerraLeitura();
    soltaPreparados();
    ThrowStatusWrapper &st = StatusDaThread();
    m_perdida = false;
    try {
        m_anexo->detach(&st);   // releases the interface on success
        m_anexo = nullptr;
    } catch (const FbException &e) {
        m_anexo->release();
        m_anexo = nullptr;
        if (!perdida)
            Lanca(e);
    }
}

void Conexao::exigeConectada() const
{
    if (m_perdida)
        throw ErroBanco(MsgConexaoPerdida(), 0, isc_att_shutdown);
    if (!m_anexo)
        throw ErroBanco(QStringLiteral("Não há conexão aberta com o banco de dados."));
}

bool Conexao::confere()
{
    if (!conectado())
        return false;
    try {
        m_anexo->ping(&StatusDaThread());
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
    std::vector<unsigned char> tpb{isc_tpb_version3, isc_tpb_write, isc_tpb_concurrency};
    Transacao::acrescentaEspera(tpb);
    return anexo->startTransaction(&StatusDaThread(), unsigned(tpb.size()), tpb.data());
}

void desfaz(ITransaction *tr, IResultSet *rs)
{
    ThrowStatusWrapper &st = StatusDaThread();
    if (rs)
        rs->release();
    if (tr) {
        try {
            tr->rollback(&st);
        } catch (const FbException &) {
            tr->release();
        }
    }
}

} // namespace

std::unique_ptr<interno::Preparado> Conexao::tomaPreparado(ITransaction *tr, const QString &sql)
{
    auto &ociosos = m_preparados->ociosos;
    for (size_t i = ociosos.size(); i-- > 0;) {
        if (ociosos[i]->sql == sql) {
            std::unique_ptr<interno::Preparado> p = std::move(ociosos[i]);
            ociosos.erase(ociosos.begin() + std::ptrdiff_t(i));
            return p;
        }
    }
    return PreparaDescrito(m_anexo, tr, sql);
}

void Conexao::devolvePreparado(std::unique_ptr<interno::Preparado> p)
{
    if (!p || !conectado())
        return;   // a closed or lost attachment's statement is let go
    auto &ociosos = m_preparados->ociosos;
    ociosos.push_back(std::move(p));
    if (ociosos.size() > Preparados::Limite)
        ociosos.erase(ociosos.begin());
}

void Conexao::soltaPreparados()
{
    m_preparados->ociosos.clear();
}

int Conexao::preparadosGuardados() const
{
    return int(m_preparados->ociosos.size());
}

ITransaction *Conexao::transacaoLeitura()
{
    if (!m_leitura) {
        const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version,
                                     isc_tpb_nowait};
        m_leitura = m_anexo->startTransaction(&StatusDaThread(), sizeof tpb, tpb);
    }
    return m_leitura;
}

namespace {

void terminaLeitura(ITransaction *tr)
{
    try {
        tr->commit(&StatusDaThread());   // releases the interface on success
    } catch (const FbException &) {
        tr->release();
    }
}

} // namespace

void Conexao::encerraLeitura()
{
    if (m_espera) {
        terminaLeitura(m_espera);
        m_espera = nullptr;
    }
    if (!m_leitura)
        return;
    ITransaction *tr = m_leitura;
    m_leitura = nullptr;
    // Still lent: its last borrower ends it.
    for (const auto &e : m_emprestadas)
        if (e.first == tr)
            return;
    terminaLeitura(tr);
}

ITransaction *Conexao::emprestaLeitura()
{
    exigeConexao(*this);
    ITransaction *tr = transacaoLeitura();
    for (auto &e : m_emprestadas) {
        if (e.first == tr) {
            ++e.second;
            return tr;
        }
    }
    m_emprestadas.push_back({tr, 1});
    return tr;
}

void Conexao::devolveLeitura(ITransaction *tr)
{
    for (auto it = m_emprestadas.begin(); it != m_emprestadas.end(); ++it) {
        if (it->first != tr)
            continue;
        if (--it->second == 0) {
            m_emprestadas.erase(it);
            if (tr != m_leitura)
                terminaLeitura(tr);
        }
        return;
    }
}

// A statement prepared (or taken prepared), parameters bound, run: a plain select in the
// reading transaction, anything else in a transaction of its own, committed; with
// `externa`, everything in the caller's transaction, nothing committed or rolled back here.
// `comLinha` receives each row of a select (may stop by returning false).
int Conexao::roda(const QString &sql, const QVariantList &params, const std::function<bool(QVariantList &&)> &comLinha,
                  ITransaction *externa)
{
    // One list for every row: a receiver that keeps the row takes it (moves it out, or shares
    // it and the next row's values make a copy of their own).
    QVariantList linha;
    return rodaLidas(
        sql, params,
        [&](const LinhaLida &l) {
            const int n = l.contagem();
            if (linha.size() != n) {
                linha.clear();
                linha.reserve(n);
                for (int i = 0; i < n; ++i)
                    linha << l.valor(i);
            } else {
                for (int i = 0; i < n; ++i)
                    linha[i] = l.valor(i);
            }
            return comLinha(std::move(linha));
        },
        externa);
}

int Conexao::rodaLidas(const QString &sql, const QVariantList &params, const std::function<bool(const LinhaLida &)> &comLinha,
                       ITransaction *externa)
{
    exigeConexao(*this);
    AntesDoComando();
    ThrowStatusWrapper &st = StatusDaThread();
    ITransaction *propria = nullptr;
    IResultSet *rs = nullptr;
    std::unique_ptr<interno::Preparado> p;
    int afetadas = 0;
    try {
        ITransaction *leitura = externa ? externa : transacaoLeitura();
        p = tomaPreparado(leitura, sql);
        Mensagem &entrada = p->entrada;
        Mensagem &saida = p->saida;
        if (entrada.contagem() != params.size())
            throw ErroBanco(QStringLiteral("O comando pede %1 parâmetro(s) e recebeu %2: %3")
                                .arg(entrada.contagem()).arg(params.size()).arg(sql));
        ITransaction *tr = leitura;
        if (!p->soLeitura) {
            if (p->tipo == isc_info_sql_stmt_ddl) {
                // The kept statements and the reading would hold the objects the DDL changes.
                soltaPreparados();
                if (!externa)
                    encerraLeitura();
            }
            if (!externa) {
                propria = transacaoAvulsa(m_anexo);
                tr = propria;
            }
        }
        for (int i = 0; i < entrada.contagem(); ++i)
            entrada.define(i, params[i], m_anexo, tr);
        if (p->consulta()) {
            p->avisaExecucao();
            rs = p->stmt->openCursor(&st, tr, entrada.metadados(), entrada.buffer(), saida.metadados(), 0);
            const LinhaLida linha(saida, m_anexo, tr);
            if (p->soLeitura) {
                // A reading fetches its rows some at a time into buffers of their own, then hands
                // them over in turn: the engine's fetching and the reader's work each run on
                // their own for a while, instead of taking turns at every row.  The first batch
                // is one row, each next one twice the last, up to LOTE: a reader that stops
                // early (the first row of a value, a page of a list) is never fetched as many
                // rows again as it took.
                constexpr int LOTE = 64;
                std::vector<std::vector<qint64>> lote;
                bool fim = false, segue = true;
                for (int tamanho = 1; !fim && segue; tamanho = std::min(2 * tamanho, LOTE)) {
                    int n = 0;
                    for (; n < tamanho; ++n) {
                        if (size_t(n) == lote.size())
                            lote.emplace_back(saida.tamanhoBuffer());
                        if (rs->fetchNext(&st, reinterpret_cast<unsigned char *>(lote[size_t(n)].data()))
                            != IStatus::RESULT_OK) {
                            fim = true;
                            break;
                        }
                    }
                    for (int k = 0; k < n && segue; ++k) {
                        saida.trocaBuffer(lote[size_t(k)]);
                        ++afetadas;
                        segue = comLinha(linha);
                        saida.trocaBuffer(lote[size_t(k)]);
                    }
                }
            } else {
                while (rs->fetchNext(&st, saida.buffer()) == IStatus::RESULT_OK) {
                    ++afetadas;
                    if (!comLinha(linha))
                        break;
                }
            }
            rs->close(&st);
            rs = nullptr;
        } else {
            p->avisaExecucao();
            p->stmt->execute(&st, tr, entrada.metadados(), entrada.buffer(),
                             saida.contagem() ? saida.metadados() : nullptr, saida.contagem() ? saida.buffer() : nullptr);
            afetadas = int(p->stmt->getAffectedRecords(&st));
        }
        // Only selects are kept: a write or DDL statement of executa is run once (kept, an
        // update or insert on a table would hold it against another station's DDL).
        if (!p->consulta())
            p.reset();
        devolvePreparado(std::move(p));
        if (propria) {
            propria->commit(&st);
            propria = nullptr;
        }
        return afetadas;
    } catch (const FbException &e) {
        desfaz(propria, rs);
        if (p && p->consulta())
            devolvePreparado(std::move(p));
        Lanca(e, QStringLiteral("Comando: %1").arg(sql));
    } catch (...) {
        desfaz(propria, rs);
        if (p && p->consulta())
            devolvePreparado(std::move(p));
        throw;
    }
}

bool Conexao::esperaGravacoes(const QString &sql, const QVariantList &params)
{
    exigeConexao(*this);
    if (m_espera && m_esperaSegundos != Transacao::esperaTrava()) {
        terminaLeitura(m_espera);   // the wait is the transaction's: another one for another wait
        m_espera = nullptr;
    }
    if (!m_espera) {
        m_esperaSegundos = Transacao::esperaTrava();
        std::vector<unsigned char> tpb{isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_no_rec_version};
        Transacao::acrescentaEspera(tpb);
        try {
            m_espera = m_anexo->startTransaction(&StatusDaThread(), unsigned(tpb.size()), tpb.data());
        } catch (const FbException &e) {
            Lanca(e);
        }
    }
    try {
        rodaLidas(sql, params, [](const LinhaLida &) { return true; }, m_espera);
        return true;
    } catch (const ErroBanco &e) {
        if (e.registroEmUso())
            return false;
        throw;
    }
}

QString Conexao::plano(const QString &sql)
{
    exigeConexao(*this);
    std::unique_ptr<interno::Preparado> p;
    try {
        p = tomaPreparado(transacaoLeitura(), sql);
        const char *texto = p->stmt->getPlan(&StatusDaThread(), false);
        const QString r = QString::fromUtf8(texto ? texto : "").trimmed();
        devolvePreparado(std::move(p));
        return r;
    } catch (const FbException &e) {
        devolvePreparado(std::move(p));
        Lanca(e, QStringLiteral("Comando: %1").arg(sql));
    }
}

int Conexao::executa(const QString &sql, const QVariantList &params)
{
    return roda(sql, params, [](QVariantList &&) { return true; });
}

QVariant Conexao::valor(const QString &sql, const QVariantList &params)
{
    QVariant r;
    roda(sql, params, [&r](QVariantList &&linha) {
        if (!linha.isEmpty())
            r = linha.first();
        return false;
    });
    return r;
}

std::vector<QVariantList> Conexao::linhas(const QString &sql, const QVariantList &params)
{
    std::vector<QVariantList> r;
    roda(sql, params, [&r](QVariantList &&linha) {
        r.push_back(std::move(linha));
        return true;
    });
    return r;
}

int Conexao::percorre(const QString &sql, const QVariantList &params,
                      const std::function<bool(const QVariantList &)> &comLinha)
{
    return roda(sql, params, [&comLinha](QVariantList &&linha) { return comLinha(linha); });
}

int Conexao::percorreLidas(const QString &sql, const QVariantList &params,
                           const std::function<bool(const LinhaLida &)> &comLinha)
{
    return rodaLidas(sql, params, comLinha);
}

namespace {

ITransaction *transacaoDe(const Conexao &con, Transacao &tr)
{
    if (tr.conexao() != &con || !tr.ativa())
        throw ErroBanco(QStringLiteral("A transação do comando não está ativa nesta conexão."));
    tr.preparaEscrita();
    return tr.handle();
}

} // namespace

int Conexao::executa(Transacao &tr, const QString &sql, const QVariantList &params)
{
    exigeConexao(*this);
    return roda(sql, params, [](QVariantList &&) { return true; }, transacaoDe(*this, tr));
}

int Conexao::percorre(Transacao &tr, const QString &sql, const QVariantList &params,
                      const std::function<bool(const QVariantList &)> &comLinha)
{
    exigeConexao(*this);
    return roda(sql, params, [&comLinha](QVariantList &&linha) { return comLinha(linha); }, transacaoDe(*this, tr));
}

int Conexao::percorreLidas(Transacao &tr, const QString &sql, const QVariantList &params,
                           const std::function<bool(const LinhaLida &)> &comLinha)
{
    exigeConexao(*this);
    return rodaLidas(sql, params, comLinha, transacaoDe(*this, tr));
}

struct CursorLido::Privado {
    Conexao &con;
    QString sql;
    std::unique_ptr<interno::Preparado> p;
    IResultSet *rs = nullptr;
    std::optional<LinhaLida> linha;
};

CursorLido::CursorLido(Conexao &con, Transacao &tr, const QString &sql, const QVariantList &params)
    : d(std::make_unique<Privado>(Privado{con, sql, nullptr, nullptr, std::nullopt}))
{
    exigeConexao(con);
    ITransaction *t = transacaoDe(con, tr);
    AntesDoComando();
    ThrowStatusWrapper &st = StatusDaThread();
    try {
        d->p = con.tomaPreparado(t, sql);
        if (!d->p->consulta()) {
            d->p.reset();
            throw ErroBanco(QStringLiteral("O comando não é uma consulta: %1").arg(sql));
        }
        Mensagem &entrada = d->p->entrada;
        if (entrada.contagem() != params.size())
            throw ErroBanco(QStringLiteral("O comando pede %1 parâmetro(s) e recebeu %2: %3")
                                .arg(entrada.contagem()).arg(params.size()).arg(sql));
        for (int i = 0; i < entrada.contagem(); ++i)
            entrada.define(i, params[i], con.anexo(), t);
        d->p->avisaExecucao();
        d->rs = d->p->stmt->openCursor(&st, t, entrada.metadados(), entrada.buffer(), d->p->saida.metadados(), 0);
        d->linha.emplace(LinhaLida(d->p->saida, con.anexo(), t));
    } catch (const FbException &e) {
        fecha();
        Lanca(e, QStringLiteral("Comando: %1").arg(sql));
    } catch (...) {
        fecha();
        throw;
    }
}

CursorLido::~CursorLido()
{
    fecha();
}

bool CursorLido::proxima()
{
    if (!d->rs)
        return false;
    try {
        if (d->rs->fetchNext(&StatusDaThread(), d->p->saida.buffer()) == IStatus::RESULT_OK)
            return true;
    } catch (const FbException &e) {
        fecha();
        Lanca(e, QStringLiteral("Comando: %1").arg(d->sql));
    }
    fecha();
    return false;
}

const LinhaLida &CursorLido::linha() const
{
    return *d->linha;
}

bool CursorLido::aberto() const
{
    return d->rs != nullptr;
}

void CursorLido::fecha()
{
    if (d->rs) {
        try {
            d->rs->close(&StatusDaThread());
            d->rs = nullptr;
        } catch (const FbException &) {
            // A transaction or connection already gone took the cursor with it.
            d->rs->release();
            d->rs = nullptr;
        }
    }
    if (d->p)
        d->con.devolvePreparado(std::move(d->p));
}

QByteArrayView LinhaLida::cru(int i) const
{
    return m_msg.cru(i);
}

int LinhaLida::contagem() const
{
    return m_msg.contagem();
}

bool LinhaLida::nulo(int i) const
{
    return m_msg.nulo(i);
}

QVariant LinhaLida::valor(int i) const
{
    return m_msg.le(i, m_anexo, m_tr);
}

QString LinhaLida::texto(int i) const
{
    return m_msg.texto(i, m_anexo, m_tr);
}

Fixo LinhaLida::fixo(int i) const
{
    return m_msg.fixo(i, m_anexo, m_tr);
}

QDate LinhaLida::data(int i) const
{
    return m_msg.data(i, m_anexo, m_tr);
}

QByteArray LinhaLida::bytes(int i) const
{
    return m_msg.bytes(i, m_anexo, m_tr);
}

qint64 LinhaLida::inteiro(int i) const
{
    return m_msg.inteiro(i, m_anexo, m_tr);
}

int Conexao::executaCada(Transacao &tr, const QString &sql, const std::vector<QVariantList> &linhas)
{
    exigeConexao(*this);
    if (linhas.empty())
        return 0;
    AntesDoComando();
    ITransaction *t = transacaoDe(*this, tr);
    ThrowStatusWrapper &st = StatusDaThread();
    int afetadas = 0;
    try {
        // Prepared for this run only: a write statement kept would hold its table against
        // another station's DDL.
        const std::unique_ptr<interno::Preparado> p = PreparaDescrito(m_anexo, t, sql);
        Mensagem &entrada = p->entrada;
        Mensagem &saida = p->saida;
        if (p->consulta())
            throw ErroBanco(QStringLiteral("O comando não é de gravação: %1").arg(sql));
        for (const QVariantList &params : linhas) {
            if (entrada.contagem() != params.size())
                throw ErroBanco(QStringLiteral("O comando pede %1 parâmetro(s) e recebeu %2: %3")
                                    .arg(entrada.contagem()).arg(params.size()).arg(sql));
            for (int i = 0; i < entrada.contagem(); ++i)
                entrada.define(i, params[i], m_anexo, t);
            p->avisaExecucao();
            p->stmt->execute(&st, t, entrada.metadados(), entrada.buffer(),
                             saida.contagem() ? saida.metadados() : nullptr, saida.contagem() ? saida.buffer() : nullptr);
            afetadas += int(p->stmt->getAffectedRecords(&st));
        }
    } catch (const FbException &e) {
        Lanca(e, QStringLiteral("Comando: %1").arg(sql));
    }
    return afetadas;
}

std::vector<QVariantList> Conexao::linhas(Transacao &tr, const QString &sql, const QVariantList &params)
{
    exigeConexao(*this);
    std::vector<QVariantList> r;
    roda(
        sql, params,
        [&r](QVariantList &&linha) {
            r.push_back(std::move(linha));
            return true;
        },
        transacaoDe(*this, tr));
    return r;
}

namespace {

GanchoComando &ganchoComando()
{
    static GanchoComando g;
    return g;
}

} // namespace

GanchoComando InstalaAntesDoComando(GanchoComando gancho)
{
    GanchoComando anterior = std::move(ganchoComando());
    ganchoComando() = std::move(gancho);
    return anterior;
}

void AntesDoComando()
{
    if (ganchoComando())
        ganchoComando()();
}

} // namespace vx::db
