#include "core/db/gravacao_conjunta.h"

#include "core/modulos/modulo_dados.h"
#include "core/modulos/modulos.h"
#include "core/schema/catalogo.h"
#include "core/db/conexao.h"
#include "core/db/erro_banco.h"
#include "core/usecundaria_dados.h"

#include <QElapsedTimer>

#include <algorithm>

namespace vx::db {

RegistroAlterado::RegistroAlterado()
    : std::runtime_error("row changed by another station")
{
}

GravacaoConjunta::GravacaoConjunta(Leitura leitura)
    : GravacaoConjunta(FModule ? FModule->IBDbMaster : nullptr, leitura)
{
}

GravacaoConjunta::GravacaoConjunta(db::Conexao *conexao, Leitura leitura)
    : transacao_(std::make_unique<db::Transacao>(conexao, QStringLiteral("IBTrGravacaoConjunta")))
{
    if (leitura == Leitura::Confirmada)
        transacao_->setIsolamento(db::Transacao::Isolamento::LeituraConfirmada);
    leituraConfirmada_ = leitura == Leitura::Confirmada;
}

GravacaoConjunta::~GravacaoConjunta()
{
    // Often reached while a failure unwinds the action (a lost server among them): nothing
    // may leave a destructor, and the server undoes whatever the rollback could not.
    if (!confirmada_) {
        try {
            desfaz();
        } catch (...) {
        }
    }
    // The datasets go before their transaction.
    conjuntos_.clear();
}

db::DataSet *GravacaoConjunta::conjunto(db::DataSet *modelo)
{
    auto ds = std::make_unique<db::DataSet>(transacao_->conexao(), transacao_.get(), modelo->nome());
    ds->setSql(modelo->sql());
    ds->setInsertSql(modelo->insertSql());
    ds->setModifySql(modelo->modifySql());
    ds->setDeleteSql(modelo->deleteSql());
    ds->setRefreshSql(modelo->refreshSql());
    ds->setColunaVersao(modelo->colunaVersao());
    if (const vx::schema::Tabela *t = ModuloDados::tabelaDe(modelo)) {
        for (const vx::schema::Coluna &c : t->calculadas)
            ds->adicionaCalculado(c.nome, vx::TipoCampoDe(c), c.tamanho);
        if (t->carimbada) {
            ds->afterInsert = [](db::DataSet &d) { UDHUM(&d, 1); };
            ds->afterEdit = [](db::DataSet &d) { UDHUM(&d, 2); };
        }
    }
    ds->onCalcFields = modelo->onCalcFields;
    conjuntos_.push_back(std::move(ds));
    return conjuntos_.back().get();
}

db::DataSet *GravacaoConjunta::consulta(const QStringList &sql)
{
    auto ds = std::make_unique<db::DataSet>(transacao_->conexao(), transacao_.get(), QStringLiteral("IBDSConsultaConjunta"));
    ds->setSql(sql);
    conjuntos_.push_back(std::move(ds));
    return conjuntos_.back().get();
}

namespace {

// Engine codes of a row another transaction changed or holds.
constexpr long isc_deadlock_ = 335544336L;
constexpr long isc_lock_conflict_ = 335544345L;
constexpr long isc_update_conflict_ = 335544451L;
// "concurrent transaction number is N": the wait ended with the row still held by that
// transaction, which is still running.
constexpr long isc_concurrent_transaction_ = 335544878L;

bool ehConflito(const db::ErroBanco &e)
{
    const long c = e.codigoGds();
    return c == isc_deadlock_ || c == isc_lock_conflict_ || c == isc_update_conflict_
           || c == isc_concurrent_transaction_
           || e.mensagem().contains(QLatin1String("update conflicts with concurrent update"), Qt::CaseInsensitive);
}

// The row is still held by the other transaction (the wait ended, nothing was committed).
bool ehTravado(const db::ErroBanco &e)
{
    return e.temCodigo(isc_concurrent_transaction_) || e.temCodigo(isc_lock_conflict_);
}

} // namespace

int GravacaoConjunta::bloqueia(const QStringList &sql, const QVariantMap &parametros)
{
    db::DataSet *ds = consulta(sql);
    for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
        ds->setParametro(it.key(), it.value());
    try {
        ds->open();
    } catch (const db::ErroBanco &e) {
        solta(ds);
        if (ehConflito(e)) {
            emUso_ = ehTravado(e);
            throw RegistroAlterado();
        }
        throw;
    }
    // The rows stay locked by the transaction; the dataset is not needed any more.
    const int n = ds->recordCount();
    solta(ds);
    return n;
}

void GravacaoConjunta::abreBloqueando(db::DataSet *ds)
{
    try {
        ds->open();
    } catch (const db::ErroBanco &e) {
        if (ehConflito(e)) {
            emUso_ = ehTravado(e);
            throw RegistroAlterado();
        }
        throw;
    }
}

namespace {

int g_esperaFila = 60;

} // namespace

int GravacaoConjunta::esperaFila()
{
    return g_esperaFila;
}

void GravacaoConjunta::setEsperaFila(int segundos)
{
    g_esperaFila = std::max(1, segundos);
}

namespace {

// Runs tenta (a statement that takes rows other stations take in turn) until it meets no
// row held by another station: in a set that reads what is committed, a holder that
// committed meanwhile (the rows are taken again as they now stand) or one still working
// (the wait goes on) makes it run again, up to esperaFila() seconds in all.  A deadlock (no
// wait would end it), a longer queue, or (read from the start) a row changed since the set
// began throw RegistroAlterado; emUso tells whether the row was still held.
template <class Tenta>
auto emFila(bool leituraConfirmada, bool &emUso, Tenta &&tenta) -> decltype(tenta())
{
    QElapsedTimer relogio;
    relogio.start();
    for (;;) {
        try {
            return tenta();
        } catch (const db::ErroBanco &e) {
            if (!ehConflito(e))
                throw;
            const bool vez = e.temCodigo(isc_update_conflict_) && !e.temCodigo(isc_concurrent_transaction_);
            const bool ocupado = e.temCodigo(isc_concurrent_transaction_);
            if (leituraConfirmada && (vez || ocupado) && relogio.elapsed() < qint64(g_esperaFila) * 1000)
                continue;
            emUso = ehTravado(e);
            throw RegistroAlterado();
        }
    }
}

} // namespace

int GravacaoConjunta::bloqueiaEmFila(const QStringList &sql, const QVariantMap &parametros)
{
    return emFila(leituraConfirmada_, emUso_, [&] {
        db::DataSet *ds = consulta(sql);
        for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
            ds->setParametro(it.key(), it.value());
        try {
            ds->open();
        } catch (...) {
            solta(ds);
            throw;
        }
        const int n = ds->recordCount();
        solta(ds);
        return n;
    });
}

std::vector<QVariantList> GravacaoConjunta::linhasEmFila(const QString &sql, const QVariantList &parametros)
{
    if (!transacao_->ativa())
        transacao_->inicia();
    return emFila(leituraConfirmada_, emUso_,
                  [&] { return transacao_->conexao()->linhas(*transacao_, sql, parametros); });
}

namespace {

// A statement of the set run in its transaction; a row held by another station refuses as
// the set's other writes do.
template <class F>
auto noConjunto(db::Transacao &tr, bool &emUso, F &&f)
{
    if (!tr.ativa())
        tr.inicia();
    try {
        return f(*tr.conexao());
    } catch (const db::ErroBanco &e) {
        if (ehConflito(e)) {
            emUso = ehTravado(e);
            throw RegistroAlterado();
        }
        throw;
    }
}

} // namespace

int GravacaoConjunta::executa(const QString &sql, const QVariantList &parametros)
{
    return noConjunto(*transacao_, emUso_, [&](db::Conexao &c) { return c.executa(*transacao_, sql, parametros); });
}

std::vector<QVariantList> GravacaoConjunta::linhas(const QString &sql, const QVariantList &parametros)
{
    return noConjunto(*transacao_, emUso_, [&](db::Conexao &c) { return c.linhas(*transacao_, sql, parametros); });
}

void GravacaoConjunta::solta(db::DataSet *ds)
{
    for (auto it = conjuntos_.begin(); it != conjuntos_.end(); ++it) {
        if (it->get() == ds) {
            conjuntos_.erase(it);
            return;
        }
    }
}

void GravacaoConjunta::grava(db::DataSet *ds)
{
    ds->post();
    if (ds->linhasAfetadas() == 0) {
        emUso_ = ds->conflito() && ds->emUso();
        throw RegistroAlterado();
    }
}

QString GravacaoConjunta::mensagemConflito(bool exclusao) const
{
    if (emUso_)
        return exclusao ? MsgRegistroEmUsoExclusao() : MsgRegistroEmUso();
    return exclusao ? MsgExclusaoNaoFeita() : MsgRegistroAlteradoPorOutro();
}

void GravacaoConjunta::marcaExcluido(db::DataSet *ds)
{
    ds->edit();
    ds->campo(QStringLiteral("UDHUM")).setAsString(CarimboUDHUM(3));
    ds->campo(QStringLiteral("FLAG")).setAsInteger(3);
    grava(ds);
}

void GravacaoConjunta::confirma()
{
    if (transacao_->ativa())
        transacao_->commit();
    confirmada_ = true;
    guardados_.clear();
}

void GravacaoConjunta::desfaz()
{
    for (auto &ds : conjuntos_)
        if (ds->emEdicao())
            ds->cancel();
    if (transacao_->ativa())
        transacao_->rollback();
    guardados_.clear();
}

} // namespace vx::db
