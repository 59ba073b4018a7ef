#pragma once
// The dataset of a table (IBDSCliente, IBDSPAPedItem, ...): a select whose whole result is
// read into memory when it opens, fields by name, browse / edit / insert, and the insert,
// modify, delete and refresh statements that write a posted or deleted row back.
//
// Statements name values by parameters: ":NOME" is the field's current value, ":OLD_NOME"
// its old value (the value when the current edit began).  They are translated to positional
// parameters and prepared once; the select is prepared again only when its text changes.
//
// Old values: an edit takes the row's values as its old values; they stay after the post
// until the cursor leaves the row or a new edit begins.  A delete names the row by them, so
// that a delete right after a post through the same dataset names the row as it was before
// that edit (that is what leaves a soft-deleted row in its table: the before-delete event
// marks and posts the row, and the delete statement then finds no row).  After an insert is
// posted, its old values are the inserted values.
//
// Writes report how many rows they touched (linhasAfetadas()): a modify or delete guarded by
// the row's old stamp finds no row when another station changed it meanwhile; the dataset
// does not complain, the caller decides what to tell the user.  When the server refuses the
// write as an update conflict with a concurrent transaction (our transaction's snapshot is
// older than the other station's commit), nothing is written either: that is reported the
// same way, 0 rows, with conflito() true.

#include "core/db/conjunto.h"

#include <QVariantMap>

#include <functional>
#include <memory>

namespace vx::db {

class Conexao;
class Transacao;
struct Comando;

class DataSet : public Conjunto, public EventosDe<DataSet>
{
    Q_OBJECT
public:
    explicit DataSet(QObject *parent = nullptr);
    DataSet(Conexao *conexao, Transacao *transacao, const QString &nome, QObject *parent = nullptr);
    ~DataSet() override;

    Conexao *conexao() const;
    void setConexao(Conexao *c);
    Transacao *transacao() const;
    void setTransacao(Transacao *t);

    // --- the select ---
    QStringList sql() const;
    QString textoSql() const;
    // Changing the text of an open dataset closes it first (with its events).
    void setSql(const QStringList &linhas);
    void setSql(const QString &texto);
    void adicionaSql(const QString &linha);
    void limpaSql();

    // --- the write statements (empty: the operation is refused) ---
    QString insertSql() const;
    QString modifySql() const;
    QString deleteSql() const;
    QString refreshSql() const;
    void setInsertSql(const QString &s);
    void setModifySql(const QString &s);
    void setDeleteSql(const QString &s);
    void setRefreshSql(const QString &s);
    // The row-version column the modify and delete statements compare (":OLD_VERSAOREG"):
    // a select that does not read it leaves that term out of them, so that a form's select
    // of chosen columns still writes (guarded by the other terms).
    void setColunaVersao(const QString &coluna);
    QString colunaVersao() const;
    // Re-read a posted row through the refresh statement (off by default: the row as posted
    // is the row as stored, and codes the database assigns come back through RETURNING).
    // Turn it on for tables whose triggers change other columns.
    void setReleAposGravar(bool rele);
    bool releAposGravar() const;

    // --- parameters of the select (":CODIGO") ---
    // A value set here wins; otherwise the master's current field of the same name; else null.
    void setParametro(const QString &nome, const QVariant &v);
    QVariant parametro(const QString &nome) const;
    void limpaParametros();
    QStringList nomesParametros() const;
    // Detail of a master dataset: its select parameters come from the master's current row,
    // and it runs its select again whenever the master moves to another row.
    void setMaster(DataSet *master);
    DataSet *master() const;

    // --- open / close ---
    // Starts the transaction when it is not active (after BeforeOpen), runs the select and
    // reads every row.  Nothing happens when already open.
    void open();
    // The same, reading only the first `lote` rows: the cursor stays open and the next rows
    // are read `lote` at a time as they are needed (moving past the last row read, counting,
    // locating, buscaMais()).  A reopen by reconsulta reads the same way; closing, or the
    // end of the transaction, drops the cursor.
    void abreGradual(int lote);
    // As abreGradual, for a walk from the first row to the last that uses each row once
    // (an export): moving past the last row held lets every row held go before the next
    // `lote` are read, so that no more than `lote` rows are ever held.  A row left behind
    // cannot be gone back to; counting the rows (recordCount) reads them all and holds them.
    void abreSoAdiante(int lote);
    bool temMaisLinhas() const override;
    // Opens the dataset with no rows, to append to: its fields are those the select gives,
    // but the select is not run (one that finds nothing may still read its whole table to
    // find it, e.g. "where 1 = 0").  A reconsulta runs it.
    void abreVazio();
    // close() is Conjunto's: drops the rows with the close events.
    void setActive(bool a);
    // Runs the select again in the same transaction, without open/close events, staying on
    // the same row number when it still exists.
    void reconsulta();

    // --- reading far ---
    // A select read gradually in the order of an index costs a page for a page of rows, but
    // each of its rows is a page of the table looked up: read far that way (to the end, a far
    // row), a table that outgrows the engine's cache costs a page read per row.  The reader of
    // the rest gives, for the rows held, a select that reads exactly the rows after the last
    // one held, in the same order and with the same columns, reading the table in its stored
    // order and sorting once; when every row left is asked for, or `minimo` rows or more at
    // once, the dataset reads on through it in place of its cursor.  Its parameters are the
    // select's, with the values it gives over them.  A reader that gives no text (it cannot
    // tell where the rows held end), or a select that cannot run, leaves the cursor as it
    // is.  The reader serves while the select keeps the text it had when it was set.
    struct SelectDoResto {
        QString sql;
        QVariantMap parametros;
    };
    using LeitorDoResto = std::function<SelectDoResto(DataSet &)>;
    void setLeitorDoResto(LeitorDoResto leitor, int minimo);
    // True while the rows are read through the reader's select.
    bool lendoResto() const;

    // Rows that the last insert, modify or delete statement touched (-1 before any).
    int linhasAfetadas() const;
    // The last write found the row changed by a concurrent transaction (nothing written).
    bool conflito() const;
    // The conflict of the last write was a row another transaction still held when the
    // wait for it ended (in use, not changed).
    bool emUso() const;

    // For the data-access layer.
    void transacaoEncerrada();   // the transaction ended: close
    void conexaoEncerrada();     // the connection is going away: drop prepared statements
    void transacaoDestruida();
    void conexaoDestruida();

protected:
    void dispara(Evento e) override;
    bool buscaMaisLinhas() override;
    void buscaLinhasAte(int total) override;
    void linhasDescartadas() override;
    bool temCalculo() const override { return EventosDe<DataSet>::temCalculo(); }
    void exigeInclusao() override;
    void exigeExclusao() override;
    void gravaInsercao() override;
    void gravaAlteracao() override;
    void gravaExclusao() override;

private:
    struct Privado;
    std::unique_ptr<Privado> d;

    void alteraSelect(const QString &novo);
    void abre(int lote);
    void carrega(int lote);
    int le(int quantos);
    void ligaSelect(Comando &c, const QVariantMap &outros);
    void passaAoResto();
    void soltaCursor();
    void mestreMudou();
    int slotDeDados(const QString &n) const;
    void mapeia(Comando &c);
    void ligaParametros(Comando &c);
    void copiaSaida(Comando &c);
    void executaEscrita(Comando &c, const QString &oque);
    Comando &comandoGuardado(Comando &c, Comando &semVersao);
    bool releLinha();   // true when it ran
};

// Closes ds and opens it empty on the select given (its parameters cleared), to append
// rows to it: see DataSet::abreVazio.
void AbreVazio(DataSet *ds, const QStringList &sql);
// Opens ds on the select given with those parameters (the others cleared); when it is open
// on that select already, only runs it again with them (DataSet::reconsulta: the same
// transaction, no open or close events), so that a detail opened once per row of a report
// does not end and start its transaction at every row.
void ReabreCom(DataSet *ds, const QStringList &sql, const QVariantMap &parametros);

} // namespace vx::db
