#include "core/modulos/modulo_dados.h"

#include "core/mensagens.h"
#include "core/schema/catalogo.h"
#include "core/usecundaria_dados.h"

#include <algorithm>
#include <stdexcept>

namespace vx {

namespace {

std::vector<ModuloDados *> &registro()
{
    static std::vector<ModuloDados *> r;
    return r;
}

// The row is named by its stamp compared null-safely, so that a row whose stamp is empty
// (written outside the program) can still be altered and marked deleted.
// The row version is compared the same way: a row written before the database had the
// column holds none until its first change.
QString guardaNula(QString sql)
{
    sql.replace(QStringLiteral("UDHUM = :OLD_UDHUM"), QStringLiteral("UDHUM is not distinct from :OLD_UDHUM"));
    const QString v = schema::ColunaVersaoLinha();
    if (!v.isEmpty())
        sql.replace(QStringLiteral("%1 = :OLD_%1").arg(v), QStringLiteral("%1 is not distinct from :OLD_%1").arg(v));
    return sql;
}

// The modify gives back the row's new version, so that the next edit of the row names it
// as it stands now.
QString comVersaoDevolvida(const schema::Tabela &t, QString sql)
{
    if (sql.isEmpty())
        return sql;
    if (const schema::Coluna *v = schema::ColunaVersaoDaLinha(t))
        sql += QStringLiteral("\nreturning ") + v->nome;
    return sql;
}

// The codes the database assigns, and the row's version, come back with the insert, so that
// the dataset holds the row as stored and can alter or delete it at once.
QString comCodigoDoBanco(const schema::Tabela &t, QString sql)
{
    if (sql.isEmpty())
        return sql;
    QStringList devolvidas;
    for (const schema::Coluna &c : t.colunas)
        if ((c.atribuidaPeloBanco || c.versaoDaLinha) && !c.foraDosComandos)
            devolvidas << c.nome;
    if (!devolvidas.isEmpty())
        sql += QStringLiteral("\nreturning ") + devolvidas.join(QStringLiteral(", "));
    return sql;
}

void aplicaRotuloEFormato(db::DataSet &ds, const schema::Coluna &c)
{
    if (!c.rotulo.isEmpty())
        ds.setRotulo(c.nome, c.rotulo);
    if (!c.exibicao.isEmpty())
        ds.setDisplayFormat(c.nome, c.exibicao);
}

// Clears a pointer member when the scope ends, also on an exception.
struct Marca
{
    const db::DataSet *&alvo;
    Marca(const db::DataSet *&a, const db::DataSet *v) : alvo(a) { alvo = v; }
    ~Marca() { alvo = nullptr; }
};

} // namespace

db::TipoCampo TipoCampoDe(const schema::Coluna &c)
{
    using schema::TipoColuna;
    switch (c.tipo) {
    case TipoColuna::VarChar:
    case TipoColuna::Char:
        return db::TipoCampo::Texto;
    case TipoColuna::Integer:
    case TipoColuna::SmallInt:
        return db::TipoCampo::Inteiro;
    case TipoColuna::BigInt:
        return db::TipoCampo::Grande;
    case TipoColuna::Numeric:
        return db::TipoCampo::Fixo;
    case TipoColuna::Double:
        return db::TipoCampo::Real;
    case TipoColuna::Date:
        return db::TipoCampo::Data;
    case TipoColuna::Time:
        return db::TipoCampo::Hora;
    case TipoColuna::Timestamp:
        return db::TipoCampo::DataHora;
    case TipoColuna::Blob:
        return db::TipoCampo::Memo;
    }
    return db::TipoCampo::Texto;
}

QString MsgRegistroAlteradoPorOutro()
{
    return QStringLiteral("Registro alterado ou excluído por outro usuário.\r\rA alteração não foi gravada.");
}

QString MsgExclusaoNaoFeita()
{
    return QStringLiteral("Registro alterado ou excluído por outro usuário.\r\rA exclusão não foi feita.");
}

QString MsgRegistroEmUso()
{
    return QStringLiteral("Registro em uso por outro usuário.\r\rA alteração não foi gravada.");
}

QString MsgRegistroEmUsoExclusao()
{
    return QStringLiteral("Registro em uso por outro usuário.\r\rA exclusão não foi feita.");
}

ModuloDados::ModuloDados(const QString &instancia, db::Conexao *conexao, QObject *parent)
    : QObject(parent), m_instancia(instancia), m_conexao(conexao)
{
    setObjectName(instancia);
    for (const schema::Tabela &t : schema::TabelasDoCatalogo()) {
        if (t.modulo != instancia || t.dataset.isEmpty())
            continue;
        db::Transacao *trans = transacao(t.transacao);
        if (!trans)
            trans = adicionaTransacao(t.transacao);
        db::DataSet *d = adicionaDataSet(t.dataset, trans);
        m_tabelas.insert(d, &t);
        if (!t.selectPadrao.isEmpty())
            d->setSql(t.selectPadrao);
        d->setInsertSql(comCodigoDoBanco(t, schema::SqlInsert(t)));
        d->setModifySql(comVersaoDevolvida(t, guardaNula(schema::SqlModify(t))));
        if (const schema::Coluna *v = schema::ColunaVersaoDaLinha(t))
            d->setColunaVersao(v->nome);
        d->setDeleteSql(guardaNula(schema::SqlDelete(t)));
        d->setRefreshSql(schema::SqlRefresh(t));
        for (const schema::Coluna &c : t.colunas)
            aplicaRotuloEFormato(*d, c);
        for (const schema::Coluna &c : t.juntadas)
            aplicaRotuloEFormato(*d, c);
        for (const schema::Coluna &c : t.calculadas) {
            d->adicionaCalculado(c.nome, TipoCampoDe(c), c.tamanho);
            aplicaRotuloEFormato(*d, c);
        }
    }
    registro().push_back(this);
}

std::unique_ptr<db::DataSet> ModuloDados::copiaParaLeitura(const db::DataSet *modelo, db::Transacao *tr)
{
    auto ds = std::make_unique<db::DataSet>(tr->conexao(), tr, modelo->nome());
    ds->setSql(modelo->sql());
    if (const schema::Tabela *t = tabelaDe(modelo)) {
        for (const schema::Coluna &c : t->colunas)
            aplicaRotuloEFormato(*ds, c);
        for (const schema::Coluna &c : t->juntadas)
            aplicaRotuloEFormato(*ds, c);
        for (const schema::Coluna &c : t->calculadas) {
            ds->adicionaCalculado(c.nome, TipoCampoDe(c), c.tamanho);
            aplicaRotuloEFormato(*ds, c);
        }
    }
    ds->onCalcFields = modelo->onCalcFields;
    return ds;
}

ModuloDados::~ModuloDados()
{
    liberaConjuntos();
}

void ModuloDados::liberaConjuntos()
{
    auto &r = registro();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
    // Datasets first: they unlink themselves from their transactions and the connection.
    for (db::DataSet *d : m_dataSets)
        delete d;
    m_dataSets.clear();
    m_tabelas.clear();
    m_recusados.clear();
    m_transacoesOrdem.clear();
    m_transacoes.clear();
}

db::DataSet *ModuloDados::dataSet(const QString &nome) const
{
    for (db::DataSet *d : m_dataSets)
        if (d->nome().compare(nome, Qt::CaseInsensitive) == 0)
            return d;
    return nullptr;
}

db::Transacao *ModuloDados::transacao(const QString &nome) const
{
    for (db::Transacao *t : m_transacoesOrdem)
        if (t->nome().compare(nome, Qt::CaseInsensitive) == 0)
            return t;
    return nullptr;
}

db::DataSet *ModuloDados::dsCatalogo(const char *nome) const
{
    db::DataSet *d = dataSet(QString::fromLatin1(nome));
    if (!d)
        throw std::logic_error(std::string("conjunto de dados ausente do catálogo: ") + nome);
    return d;
}

db::Transacao *ModuloDados::trCatalogo(const char *nome) const
{
    db::Transacao *t = transacao(QString::fromLatin1(nome));
    if (!t)
        throw std::logic_error(std::string("transação ausente do catálogo: ") + nome);
    return t;
}

db::Transacao *ModuloDados::adicionaTransacao(const QString &nome)
{
    m_transacoes.push_back(std::make_unique<db::Transacao>(m_conexao, nome));
    m_transacoes.back()->setIsolamento(db::Transacao::Isolamento::LeituraLeve);
    m_transacoesOrdem.push_back(m_transacoes.back().get());
    return m_transacoesOrdem.back();
}

db::DataSet *ModuloDados::adicionaDataSet(const QString &nome, db::Transacao *t)
{
    auto *d = new db::DataSet(m_conexao, t, nome, this);
    m_dataSets.push_back(d);
    return d;
}

const schema::Tabela *ModuloDados::tabelaDe(const db::DataSet *ds)
{
    ModuloDados *m = doDataSet(ds);
    return m ? m->m_tabelas.value(ds, nullptr) : nullptr;
}

ModuloDados *ModuloDados::doDataSet(const db::DataSet *ds)
{
    return ds ? qobject_cast<ModuloDados *>(ds->parent()) : nullptr;
}

std::vector<ModuloDados *> ModuloDados::modulos()
{
    return registro();
}

void ModuloDados::ligaEventos(const Manipuladores &m, const std::vector<db::DataSet *> &comitaAoExcluir)
{
    for (db::DataSet *d : m_dataSets) {
        d->beforeOpen = m.antesAbrir;
        d->afterClose = m.depoisFechar;
        const schema::Tabela *t = m_tabelas.value(d, nullptr);
        if (!t)
            continue;   // scratch dataset: open and close only
        d->afterPost = m.depoisGravar;
        if (t->carimbada) {
            d->afterInsert = m.depoisIncluir;
            d->afterEdit = m.depoisEditar;
            d->beforeDelete = m.antesExcluir;
        }
        if (std::find(comitaAoExcluir.begin(), comitaAoExcluir.end(), d) != comitaAoExcluir.end()) {
            Manipulador gravar = m.depoisGravar;
            d->afterDelete = [this, gravar](db::DataSet &ds) {
                Marca marca(m_depoisExcluir, &ds);
                gravar(ds);
            };
        }
    }
}

void ModuloDados::antesDeAbrir(db::DataSet &ds)
{
    if (!ds.transacao()->ativa())
        ds.transacao()->inicia();
}

void ModuloDados::depoisDeFechar(db::DataSet &ds)
{
    if (ds.transacao() && ds.transacao()->ativa())
        ds.transacao()->rollback();
}

void ModuloDados::depoisDeGravar(db::DataSet &ds)
{
    ds.transacao()->commitRetaining();
    // A delete that finds its row gone has done what was asked; an alteration that finds
    // no row has saved nothing.
    if (m_depoisExcluir != &ds && ds.linhasAfetadas() == 0)
        registroPerdido(ds);
    else
        m_recusados.remove(&ds);
}

void ModuloDados::depoisDeIncluir(db::DataSet &ds)
{
    m_recusados.remove(&ds);
    UDHUM(&ds, 1);
}

void ModuloDados::depoisDeEditar(db::DataSet &ds)
{
    m_recusados.remove(&ds);
    UDHUM(&ds, 2);
}

void ModuloDados::antesDeExcluir(db::DataSet &ds)
{
    Marca marca(m_excluindo, &ds);
    UDHUM(&ds, 3);
    if (m_recusados.contains(&ds))
        ds.abortaExclusao();
}

void ModuloDados::registroPerdido(db::DataSet &ds)
{
    m_recusados.insert(&ds);
    const bool excluindo = m_excluindo == &ds;
    // A conflict whose row still carries the stamp and version this station read was never
    // changed: another station holds it locked with a write it has not committed.
    const bool conflito = ds.conflito();
    const db::Campo *carimbo = ds.procuraCampo(QStringLiteral("UDHUM"));
    const QVariant carimboLido = carimbo ? carimbo->valorAntigo() : QVariant();
    const db::Campo *versao = ds.colunaVersao().isEmpty() ? nullptr : ds.procuraCampo(ds.colunaVersao());
    const QVariant versaoLida = versao ? versao->valorAntigo() : QVariant();
    const bool achou = releDoBanco(ds);
    const db::Campo *carimboAgora = ds.procuraCampo(QStringLiteral("UDHUM"));
    const db::Campo *versaoAgora = ds.colunaVersao().isEmpty() ? nullptr : ds.procuraCampo(ds.colunaVersao());
    const bool emUso = conflito && achou && (!carimboAgora || carimboAgora->valor() == carimboLido)
                       && (!versaoAgora || MesmaVersao(versaoAgora->valor(), versaoLida));
    if (emUso)
        MsgErro(excluindo ? MsgRegistroEmUsoExclusao() : MsgRegistroEmUso());
    else
        MsgErro(excluindo ? MsgExclusaoNaoFeita() : MsgRegistroAlteradoPorOutro());
}

// Shows what the database holds now: a fresh transaction (the old one may still see the
// row as it was when it began), the dataset reopened and put back on its row by the key it
// had when the edit began.  The datasets sharing the transaction are reopened on their rows.
bool ModuloDados::releDoBanco(db::DataSet &ds)
{
    const schema::Tabela *t = m_tabelas.value(&ds, nullptr);
    QStringList chave;
    QVariantList valores;
    if (t) {
        for (const QString &k : t->chave) {
            db::Campo *c = ds.procuraCampo(k);
            if (!c) {
                chave.clear();
                break;
            }
            chave << k;
            valores << c->valorAntigo();
        }
    }
    const int linha = ds.recNo();
    std::vector<std::pair<db::DataSet *, int>> vizinhos;
    for (db::DataSet *d : m_dataSets)
        if (d != &ds && d->transacao() == ds.transacao() && d->active())
            vizinhos.emplace_back(d, d->recNo());

    if (ds.transacao()->ativa())
        ds.transacao()->rollback();
    else
        ds.close();
    ds.open();
    for (auto &[d, n] : vizinhos) {
        d->open();
        d->setRecNo(n);
    }
    if (!chave.isEmpty())
        return ds.locate(chave, valores);
    if (!t || t->chave.isEmpty())
        ds.setRecNo(linha);
    return false;
}

} // namespace vx
