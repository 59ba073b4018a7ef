#include "core/db/transacao.h"

#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/db/fb_interno.h"

#include <algorithm>
#include <vector>

using namespace Firebird;

namespace vx::db {

using namespace interno;

Transacao::Transacao(Conexao *conexao, const QString &nome)
    : m_nome(nome)
{
    setConexao(conexao);
}

Transacao::~Transacao()
{
    try {
        if (ativa())
            rollback();
    } catch (...) {
    }
    for (DataSet *ds : std::vector<DataSet *>(m_dataSets))
        ds->transacaoDestruida();
    if (m_conexao)
        m_conexao->desregistra(this);
}

void Transacao::setConexao(Conexao *c)
{
    if (c == m_conexao)
        return;
    if (ativa())
        throw ErroBanco(QStringLiteral("A transação %1 está ativa; não pode trocar de conexão.").arg(m_nome));
    if (m_conexao)
        m_conexao->desregistra(this);
    m_conexao = c;
    if (m_conexao)
        m_conexao->registra(this);
}

namespace {

int g_esperaTrava = 5;

} // namespace

int Transacao::esperaTrava()
{
    return g_esperaTrava;
}

void Transacao::setEsperaTrava(int segundos)
{
    g_esperaTrava = std::max(1, segundos);
}

void Transacao::acrescentaEspera(std::vector<unsigned char> &tpb)
{
    const unsigned espera = unsigned(g_esperaTrava);
    tpb.insert(tpb.end(), {isc_tpb_wait, isc_tpb_lock_timeout, 4, static_cast<unsigned char>(espera & 0xFF),
                           static_cast<unsigned char>((espera >> 8) & 0xFF), 0, 0});
}

void Transacao::inicia()
{
    if (ativa())
        throw ErroBanco(QStringLiteral("A transação %1 já está ativa.").arg(m_nome));
    if (!m_conexao)
        throw ErroBanco(QStringLiteral("A transação %1 não tem conexão aberta com o banco de dados.").arg(m_nome));
    m_conexao->exigeConectada();
    comeca(m_isolamento == Isolamento::LeituraLeve);
}

void Transacao::comeca(bool leitura) const
{
    if (leitura) {
        // Read-only read committed (pre-committed by the engine, it holds nothing back): the
        // connection's reading transaction, lent, instead of one started (and numbered by
        // the server, a synchronous write) for each read.
        m_tr = m_conexao->emprestaLeitura();
        m_leitura = true;
        m_emprestada = true;
        return;
    }
    std::vector<unsigned char> tpb{isc_tpb_version3, isc_tpb_write};
    if (m_isolamento == Isolamento::LeituraConfirmada)
        tpb.insert(tpb.end(), {isc_tpb_read_committed, isc_tpb_rec_version});
    else
        tpb.push_back(isc_tpb_concurrency);
    // A row locked by another station: wait a little, never for ever (or not at all).
    if (m_semEspera)
        tpb.push_back(isc_tpb_nowait);
    else
        acrescentaEspera(tpb);
    ThrowStatusWrapper &st = StatusDaThread();
    try {
        m_tr = m_conexao->anexo()->startTransaction(&st, unsigned(tpb.size()), tpb.data());
        m_leitura = false;
    } catch (const FbException &e) {
        Lanca(e);
    }
}

void Transacao::preparaEscrita()
{
    exigeAtiva("Gravação");
    if (m_leituraAdiada) {
        // Nothing read since the last retaining end: straight to writing.
        m_leituraAdiada = false;
        try {
            comeca(false);
        } catch (...) {
            fechaDataSets();
            throw;
        }
        return;
    }
    if (!m_leitura)
        return;
    // Nothing was written in the read-only part: ending it loses nothing.
    devolveLeitura();
    try {
        comeca(false);
    } catch (...) {
        fechaDataSets();
        throw;
    }
}

void Transacao::exigeAtiva(const char *operacao) const
{
    if (!ativa())
        throw ErroBanco(QStringLiteral("%1: a transação %2 não está ativa.").arg(QLatin1String(operacao), m_nome));
}

bool Transacao::devolveLeitura() const
{
    if (!m_emprestada)
        return false;
    ITransaction *tr = m_tr;
    m_tr = nullptr;
    m_emprestada = false;
    if (m_conexao)
        m_conexao->devolveLeitura(tr);
    return true;
}

void Transacao::commit()
{
    exigeAtiva("Commit");
    if (m_leituraAdiada || devolveLeitura()) {
        m_leituraAdiada = false;
        fechaDataSets();
        return;
    }
    AntesDoComando();
    ThrowStatusWrapper &st = StatusDaThread();
    try {
        m_tr->commit(&st);   // releases the interface on success
        m_tr = nullptr;
    } catch (const FbException &e) {
        Lanca(e);   // still active: the datasets keep their rows
    }
    fechaDataSets();
}

void Transacao::commitRetaining()
{
    exigeAtiva("CommitRetaining");
    AntesDoComando();
    ThrowStatusWrapper &st = StatusDaThread();
    if (m_isolamento == Isolamento::LeituraLeve) {
        if (m_leituraAdiada || m_leitura)
            return;   // nothing written
        // A hard commit, then reading again: the datasets keep their rows.
        try {
            m_tr->commit(&st);
            m_tr = nullptr;
        } catch (const FbException &e) {
            Lanca(e);   // still active: the caller may roll back
        }
        voltaALer();
        return;
    }
    try {
        m_tr->commitRetaining(&st);
    } catch (const FbException &e) {
        Lanca(e);
    }
}

void Transacao::rollback()
{
    exigeAtiva("Rollback");
    if (m_leituraAdiada || devolveLeitura()) {
        m_leituraAdiada = false;
        fechaDataSets();
        return;
    }
    ThrowStatusWrapper &st = StatusDaThread();
    try {
        m_tr->rollback(&st);
        m_tr = nullptr;
    } catch (const FbException &e) {
        // The transaction is gone either way.  On a lost connection that is what was asked:
        // the server undoes the work of an attachment that dies, so nothing of it stands
        // and there is nothing to report (a rollback is what every destructor, close and
        // failed action does on its way out; it must not turn one failure into two).
        const ErroBanco erro = ErroDe(e.getStatus());
        m_tr->release();
        m_tr = nullptr;
        fechaDataSets();
        if (erro.conexaoPerdida() || (m_conexao && m_conexao->perdida()))
            return;
        throw erro;
    }
    fechaDataSets();
}

void Transacao::rollbackRetaining()
{
    exigeAtiva("RollbackRetaining");
    ThrowStatusWrapper &st = StatusDaThread();
    if (m_isolamento == Isolamento::LeituraLeve) {
        if (m_leituraAdiada || m_leitura)
            return;
        try {
            m_tr->rollback(&st);
            m_tr = nullptr;
        } catch (const FbException &e) {
            m_tr->release();
            m_tr = nullptr;
            fechaDataSets();
            Lanca(e);
        }
        voltaALer();
        return;
    }
    try {
        m_tr->rollbackRetaining(&st);
    } catch (const FbException &e) {
        Lanca(e);
    }
}

void Transacao::voltaALer()
{
    // Started by the first read (handle()); a write that comes first starts its read-write
    // transaction instead, sparing a start and an end per post of a form that saves row
    // after row.
    m_leitura = true;
    m_leituraAdiada = true;
}

ITransaction *Transacao::handle() const
{
    if (m_leituraAdiada) {
        m_leituraAdiada = false;
        try {
            comeca(true);
        } catch (...) {
            const_cast<Transacao *>(this)->fechaDataSets();   // no transaction under them any more
            throw;
        }
    }
    return m_tr;
}

void Transacao::vincula(DataSet *ds)
{
    if (std::find(m_dataSets.begin(), m_dataSets.end(), ds) == m_dataSets.end())
        m_dataSets.push_back(ds);
}

void Transacao::desvincula(DataSet *ds)
{
    m_dataSets.erase(std::remove(m_dataSets.begin(), m_dataSets.end(), ds), m_dataSets.end());
}

void Transacao::fechaDataSets()
{
    // The transaction has ended: its datasets close (with their events; an after-close
    // handler that ends the transaction finds it inactive already).
    for (DataSet *ds : std::vector<DataSet *>(m_dataSets)) {
        if (ds->active())
            ds->transacaoEncerrada();
    }
}

void Transacao::conexaoEncerrada()
{
    try {
        if (ativa())
            rollback();
    } catch (...) {
    }
    m_conexao = nullptr;
}

} // namespace vx::db
