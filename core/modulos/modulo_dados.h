#pragma once
// The base of the seven data modules (TFModule, TFModulePA, ...): every table dataset of the
// module built from the schema catalogue, on its own transaction of the one connection, with
// its statements, default select, captions, display patterns and calculated fields, and the
// events that every dataset of the system shares:
//
//   before open    start the dataset's transaction when it is not active
//   after close    roll the transaction back when it is active (closing every dataset on it)
//   after post     commit retaining: the dataset stays open on the posted row
//   after insert   UDHUM(ds, 1)      (stamped tables only)
//   after edit     UDHUM(ds, 2)      (stamped tables only)
//   before delete  UDHUM(ds, 3): the row is marked FLAG 3 and posted; the delete statement
//                  that follows finds no row, so the row stays in its table
//
// A guarded alteration that finds no row (another station changed or deleted the row since
// this one read it) is not passed off as saved: the user is told, the dataset is read again
// from the database and put back on the row, and a delete in progress stops there.  A row
// that another station holds locked (its write not yet committed) is waited for a few
// seconds, then refused the same way with its own message.
//
// The transactions only read until a dataset writes (read-only read committed, so a form
// left open all day does not hold back garbage collection); see Transacao::LeituraLeve.

#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/db/transacao.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace vx::schema {
struct Coluna;
struct Tabela;
}

namespace vx {

// Texts shown when a write found its row changed or deleted at another station.
QString MsgRegistroAlteradoPorOutro();   // alteration not saved
QString MsgExclusaoNaoFeita();           // delete not done
// Texts shown when the row is locked by another station's unfinished write (the wait for
// it ran out): nothing was written.
QString MsgRegistroEmUso();              // alteration not saved
QString MsgRegistroEmUsoExclusao();      // delete not done

// The field type a column of the schema catalogue gets in a dataset (calculated fields
// included): the same for the modules' datasets and for the copies made from them.
db::TipoCampo TipoCampoDe(const schema::Coluna &c);

class ModuloDados : public QObject
{
    Q_OBJECT
public:
    ~ModuloDados() override;
    ModuloDados(const ModuloDados &) = delete;
    ModuloDados &operator=(const ModuloDados &) = delete;

    // The process-wide instance name ("FModulePA").
    QString instancia() const { return m_instancia; }
    db::Conexao *conexao() const { return m_conexao; }

    // Datasets and transactions in the order of the catalogue (extra ones last).
    const std::vector<db::DataSet *> &dataSets() const { return m_dataSets; }
    const std::vector<db::Transacao *> &transacoes() const { return m_transacoesOrdem; }
    // By name, in any letter case; nullptr when the module has none.
    db::DataSet *dataSet(const QString &nome) const;
    db::Transacao *transacao(const QString &nome) const;

    // The catalogue table of a data-module dataset (nullptr for a scratch dataset or a
    // dataset of no module).
    static const schema::Tabela *tabelaDe(const db::DataSet *ds);
    // The module that holds the dataset (nullptr when none).
    static ModuloDados *doDataSet(const db::DataSet *ds);
    // A dataset for reading shaped like a module's (its name, select, captions, display
    // patterns, calculated fields and their computation) on another transaction, with none
    // of the module's events: a report that reads in a snapshot of its own.
    static std::unique_ptr<db::DataSet> copiaParaLeitura(const db::DataSet *modelo, db::Transacao *tr);
    // The modules alive, in creation order.
    static std::vector<ModuloDados *> modulos();

    // True when the last write through the dataset was refused because its row had been
    // changed or deleted at another station (the user was told).
    bool gravacaoRecusada(const db::DataSet *ds) const { return m_recusados.contains(ds); }

    // The six common handlers (public so that each module's named handlers and the
    // routines can call them).
    void antesDeAbrir(db::DataSet &ds);
    void depoisDeFechar(db::DataSet &ds);
    void depoisDeGravar(db::DataSet &ds);
    void depoisDeIncluir(db::DataSet &ds);
    void depoisDeEditar(db::DataSet &ds);
    void antesDeExcluir(db::DataSet &ds);

protected:
    ModuloDados(const QString &instancia, db::Conexao *conexao, QObject *parent = nullptr);

    // Members of the derived class take their pointers from these (std::logic_error when
    // the catalogue has no such dataset or transaction for this module).
    db::DataSet *dsCatalogo(const char *nome) const;
    db::Transacao *trCatalogo(const char *nome) const;
    // A transaction or dataset that no catalogue table names (IBTrCliente, IBDSMaiorValor).
    db::Transacao *adicionaTransacao(const QString &nome);
    db::DataSet *adicionaDataSet(const QString &nome, db::Transacao *t);
    // Destroys the datasets, then the transactions (a module that owns the connection
    // calls it before the connection goes; the destructor calls it too).
    void liberaConjuntos();

    // The module's named handlers, bound by ligaEventos by the rules above: every table
    // dataset gets open, close and after post; stamped tables also the three stamp events;
    // datasets without a table (scratch) only open and close; the datasets listed in
    // comitaAoExcluir also get the after-post handler as their after-delete handler.
    using Manipulador = std::function<void(db::DataSet &)>;
    struct Manipuladores
    {
        Manipulador antesAbrir, depoisFechar, depoisGravar, depoisIncluir, depoisEditar, antesExcluir;
    };
    void ligaEventos(const Manipuladores &m, const std::vector<db::DataSet *> &comitaAoExcluir);

private:
    void registroPerdido(db::DataSet &ds);
    bool releDoBanco(db::DataSet &ds);

    QString m_instancia;
    db::Conexao *m_conexao;
    std::vector<std::unique_ptr<db::Transacao>> m_transacoes;
    std::vector<db::Transacao *> m_transacoesOrdem;
    std::vector<db::DataSet *> m_dataSets;   // children of the module; deleted before the transactions
    QHash<const db::DataSet *, const schema::Tabela *> m_tabelas;
    QSet<const db::DataSet *> m_recusados;
    const db::DataSet *m_excluindo = nullptr;   // dataset whose delete is marking its row
    const db::DataSet *m_depoisExcluir = nullptr;
};

} // namespace vx
