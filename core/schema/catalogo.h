#pragma once
// The declarative catalogue of the database's tables: columns with their types, labels and
// display patterns, the row key and its guard, which statements each dataset has, its
// default select, its data module, dataset and transaction names.  The DDL of a new
// database and the statements of every data-module dataset are generated from it.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace vx::schema {

enum class TipoColuna { VarChar, Char, Integer, SmallInt, BigInt, Numeric, Double, Date, Time, Timestamp, Blob };

struct Coluna {
    QString nome;          // upper case, as in the database
    TipoColuna tipo = TipoColuna::VarChar;
    int tamanho = 0;       // VARCHAR/CHAR length in characters
    int precisao = 0;      // NUMERIC(p,s)
    int escala = 0;
    bool atribuidaPeloBanco = false;  // code filled by generator + before-insert trigger when null
    QString rotulo;        // grid caption ("Código"), may be empty
    QString exibicao;      // display pattern ("###,###,##0.00"), may be empty
    bool foraDosComandos = false;  // in the table, but never written or read by the statements
    QString gerador;       // the generator the program draws this column's value from (IncGerador)
    // The row's version, kept by a trigger of the database: every insert and every update of
    // the row gives it a new value, so two changes of a row are told apart whoever made them
    // and whenever (the stamp UDHUM only tells users and minutes apart).  Never written by
    // the statements; the guard compares it and the insert and modify give it back.
    bool versaoDaLinha = false;
    QString origem;        // joined columns: "TABELA.COLUNA" the default select takes it from
    int versao = 1;        // schema version the column appeared in
    QString tipoAntes;     // its type before version tipoMudouEm ("DOUBLE"); empty: never changed
    int tipoMudouEm = 0;
};

enum Comando { Inserir = 1, Modificar = 2, Excluir = 4, Atualizar = 8 };  // insert, modify, delete, refresh

struct Tabela {
    QString nome;            // "CLIENTE"
    QString modulo;          // data module instance: "FModule", "FModulePA", ... ; empty when no dataset
    QString dataset;         // "IBDSCliente"; empty when the table has no data-module dataset
    QString transacao;       // "IBTrFuncion"
    QString selectPadrao;    // default select text, lines joined by '\n' (may be empty)
    QStringList chave;       // row key named by modify/delete/refresh ("CODIGO"); empty: no key
    bool guarda = false;     // key followed by "UDHUM = :OLD_UDHUM and FLAG = :OLD_FLAG"
    bool carimbada = false;  // has FLAG and UDHUM and the stamp events
    bool umaLinha = false;   // one-row table: modify without condition
    int comandos = 0;        // Comando flags the dataset has
    QList<Coluna> colunas;   // in insert-statement order
    QStringList indices;     // extra index definitions, each "COL1,COL2" (no unique constraints)
    // Orders with columns in both directions ("CLIENTE,DTPEDIDO DESC"), which a plain index
    // cannot give: each has an index on one expression whose order is that order.
    QStringList ordens;
    // A column holding a document number (digits, zero-padded or not) and the condition a
    // row's number counts under ("FLAG <> 3"): a descending index on the number as a text
    // of the column's length padded with zeros on the left, so that the highest number in
    // use is the first entry of the index (expressaoNumero).  Empty: none.
    QString colunaNumero, condicaoNumero;
    int versaoNumero = 1;
    bool indiceChave = true; // the row key gets an index
    QList<Coluna> calculadas; // calculated fields of the dataset (never stored)
    QList<Coluna> juntadas;   // columns the default select brings from joined tables
    int versao = 1;           // schema version the table appeared in
    // Per entry of indices and ordens: the version it appeared in and, for an index whose
    // columns changed, its columns before (antes, "COL,COL") and the version of the change.
    struct Historia {
        int versao = 1;
        QString antes;
        int mudouEm = 0;
    };
    QList<Historia> historiaIndices;
    QList<Historia> historiaOrdens;
    // Indexes on an expression (expressao [desc] EXPR): for the conditions, orders and
    // aggregates a statement writes with that very expression ("upper(CODIGO) = ...",
    // "max(cast(CODIGO as integer))"), which no index on the plain column serves.
    struct IndiceExpressao {
        QString expressao;
        bool descendente = false;
        int versao = 1;
    };
    QList<IndiceExpressao> expressoes;
    // A table of names (nomes TABELA.COLUNA [CLASSE]): the table and the text column whose
    // distinct values it holds in its column NOME; empty for every other table.  With a
    // class column (the kind of row a list is held to, CLIENTE.PJ), each name once per class
    // its rows have, the class beside it in CLASSE.
    QString nomesDeTabela;
    QString nomesDeColuna;
    QString nomesDeClasse;
    // A table of the trigrams of a table of names (trigramas NM_X): its rows (TRIGRAMA, NOME)
    // are each name with every three-character piece of it in upper case, once per name
    // (and class, with the names' CLASSE between: TRIGRAMA, CLASSE, NOME), kept by a trigger
    // on the table of names; empty for every other table.
    QString trigramasDe;
    // Data migrations (dados lines): what a later version does to the rows already stored in
    // one column, a function of core/schema/migracoes.h run by the upgrade of a database
    // older than that version, in the transaction that stamps it.
    struct Migracao {
        QString coluna;
        QString funcao;
        int versao = 1;
    };
    QList<Migracao> migracoes;
    // Marks (marca COLUNA TABELA.COLUNA COLUNA): a column of this table, out of the
    // statements, that tells whether rows of another table may point at the row.  It is 0
    // only where no row of that table has its column equal to this row's column; kept by
    // triggers on both tables, it stays 1 when such rows go, and setting it leaves the row's
    // version as it was.  A reading that joins the other table to each row skips the
    // index of the rows whose mark is 0.
    struct Marca {
        QString coluna;       // "TEMPC"
        QString deTabela;     // "RECPC"
        QString deColuna;     // "CODDOC"
        QString colunaDaqui;  // "CODIGO"
        int versao = 1;
    };
    QList<Marca> marcas;

    const Coluna *coluna(const QString &nome) const;  // case-insensitive; nullptr when absent
};

// Every table of the schema, in catalogue order.
const QList<Tabela> &TabelasDoCatalogo();
// A table by name (case-insensitive); nullptr when absent.
const Tabela *TabelaDoCatalogo(const QString &nome);
// A table by its dataset name (case-insensitive, "IBDSCliente"); nullptr when absent.
const Tabela *TabelaDoDataset(const QString &dataset);
// The database generators used through IncGerador ("GEN_PAPED", ...), plus the ones behind
// codes assigned by the database.
QStringList Geradores();

// Statements of a table's dataset, with :COLUMN and :OLD_COLUMN parameters; empty when the
// dataset has no such statement.
QString SqlInsert(const Tabela &t);
QString SqlModify(const Tabela &t);
QString SqlDelete(const Tabela &t);
QString SqlRefresh(const Tabela &t);

// DDL for a new database: tables, generators, triggers, indexes, in executable order.
QStringList Ddl();
// The DDL of the schema as it stood in an earlier version (tables, columns and indexes of
// later versions left out, changed columns and indexes as they were): what a database made
// by that version of the program has.
QStringList Ddl(int versao);

// The row-version column every guarded table has ("VERSAOREG"; empty when the catalogue
// names none), the generator its trigger draws from and that trigger, by table.
QString ColunaVersaoLinha();
QString GeradorVersaoLinha();
QString GatilhoVersaoLinha(const Tabela &t);
QString DdlGatilhoVersaoLinha(const Tabela &t);

// A mark's two triggers (on its table and on the table it looks at), by name and as DDL, and
// the statement that sets the marks of the rows already stored.
QString GatilhoDaMarca(const Tabela &t, const Tabela::Marca &m);
QString GatilhoDaMarcaNaOrigem(const Tabela &t, const Tabela::Marca &m);
QString DdlGatilhoDaMarca(const Tabela &t, const Tabela::Marca &m);
QString DdlGatilhoDaMarcaNaOrigem(const Tabela &t, const Tabela::Marca &m);
QString SqlPreencheMarca(const Tabela &t, const Tabela::Marca &m);
// The table's row-version column (nullptr when it has none).
const Coluna *ColunaVersaoDaLinha(const Tabela &t);

// The schema version of this program: the highest version the catalogue names.  A database
// stores the version it is in (table ESQUEMA, core/schema/atualizacao.h).
int VersaoAtual();
// A column as it stood in `versao` (its earlier type before it changed).
Coluna ColunaNaVersao(const Coluna &c, int versao);

// An index of the schema: the row key's (IX_T_CHAVE), the extra ones (IX_T_n, n its place
// among the table's indice lines), the orders' (IX_T_ORDEMn, on an expression) and the
// other expressions' (IX_T_EXPRn, n its place among the table's expressao lines).
struct IndiceEsquema {
    QString nome;
    QString tabela;
    QStringList colunas;   // empty for an index on an expression
    QString expressao;
    bool descendente = false;
    QString sql() const;   // its CREATE INDEX
};
// Every index of the schema in `versao` (0: this program's), in DDL order.
QList<IndiceEsquema> IndicesDoEsquema(int versao = 0);

// An "order by" list for a select on one table ("Cliente, DtPedido desc"): when the table
// declares that order (ordem), the expression its index is built on, which sorts the rows
// the same way (nulls first going up, last going down) and lets the engine read them in
// that order without sorting; otherwise the list as given.
QString OrdemIndexada(const QString &tabela, const QString &ordem);
// An order list in one spelling: upper case, parts joined by ",", each "COL" or "COL DESC".
QString OrdemNormalizada(const QString &ordem);
// The expression of a declared order (as Tabela::ordens holds it).
QString ExpressaoOrdem(const Tabela &t, const QString &ordem);
// A row's place in its table, as a number, for a select on one table: the record number the
// engine keeps in the row's DB_KEY.  Rows with the same key of an index come through that
// index in this order, and a table read whole comes in it too: the columns of a declared
// order (nulls first going up, last going down) followed by this one sort the rows as the
// order's index gives them, ties and all.
QString ExpressaoPosicaoDaLinha();

// The expression of a table's number index (numero): the number padded with zeros to the
// column's length where the row counts, null where it does not.  A select that orders by it
// descending reads the highest number first from the index (IX_T_NUMERO); one that compares
// it with a padded number finds that number's rows through the index.  Empty when the table
// declares none.
QString ExpressaoNumero(const QString &tabela);
// The table of names kept for a table's text column (see nomes in the catalogue); nullptr
// when the column has none.  With a class column, the table that keeps the names by that
// column's values (nullptr when there is none); without, the one that keeps them whatever
// the class.
const Tabela *TabelaDeNomes(const QString &tabela, const QString &coluna, const QString &classe = QString());
// The trigger that keeps a table of names as its table's rows are inserted and changed
// ("TG_NM_PAPED"), its CREATE TRIGGER, and the insert that fills the table of names from the
// rows already there (a database brought up to the version that made it).
QString GatilhoDeNomes(const Tabela &nomes);
QString DdlGatilhoNomes(const Tabela &nomes);
QString SqlPreencheNomes(const Tabela &nomes);
// The table of a table of names' trigrams (nullptr when it has none), the trigger that keeps
// it as names are added ("TG_TRI_PAPED"), its CREATE TRIGGER, and the statement that fills it
// from the names already there (a database brought up to the version that made it).
const Tabela *TabelaDeTrigramas(const Tabela &nomes);
QString GatilhoDeTrigramas(const Tabela &trigramas);
QString DdlGatilhoTrigramas(const Tabela &trigramas);
QString SqlPreencheTrigramas(const Tabela &trigramas);

// A lookup list's search of `coluna` of `tabela` by part of the name (upper(coluna) like the
// parameter :BUSCA), in the order `ordem` (as the list writes it), with those conditions,
// selecting `colunas` ("*" or a list of the table's columns): when the column has a table of
// names and the order begins with it, a selectable block that walks the names meeting the
// search in their order and, for each, reads that name's rows through the order's index, in
// that order.  With listas > 0 the names walked are those holding every one of the trigrams
// :TRIGRAMA_LOC_1 .. :TRIGRAMA_LOC_<listas> of the search text, the trigrams' lists walked
// together through their index, each stepping past the names another lacks (what one page
// reads follows the names found, not how many names hold any one trigram); with 0, the table
// of names through its own index.  With a class column (`classe`, "PJ") that a table of names
// by class is kept for, the rows are held to the value of the parameter :CLASSE_LOC in that
// column and only the names of that class are walked (a list of persons steps over the
// companies' names in the same walk).  The same rows in the same order as the plain
// search; the reading stops where the reader stops fetching, so the first rows cost what they
// are, not the history behind them.  Empty otherwise.
QString BlocoBuscaPorNomes(const QString &tabela, const QString &coluna, const QString &ordem, const QString &colunas,
                           const QStringList &condicoes, int listas, const QString &classe = QString());

// A select of a table (alias a) with names from joined tables, in an order that begins with
// columns of the table an index walks and goes on with the joined names, which no index gives
// ("a.Prod, b.Tipo, c.Tipo"): as a selectable block that walks the table through that index
// one group of equal leading values at a time and reads each group's rows sorted by the whole
// order.  The same rows in the same order; the sort is a group's, not the table's, and the
// reading stops where the reader stops fetching.
struct SelecaoAgrupada {
    QString tabela;           // its columns, then its joined ones (juntada), are the block's output
    QString colunas;          // selecting them in that order: "a.*, b.Tipo as Cor, c.Tipo as Tipo"
    QString juncoes;          // "left outer join Cor b on (...) left outer join TipCalc c on (...)"
    QStringList condicoes;    // on the table's own columns: "a.Flag <> 3"
    QStringList grupo;        // the order's leading columns, of the table: "a.Prod"
    QString ordemGrupo;       // their order as an index walks it: "a.Prod", or an ordem's expression
    QString ordem;            // the whole order: "a.Prod, b.Tipo, c.Tipo"
    // The block's parameters (name, type): the statement's :NAME, :VX_NAME in the conditions.
    QList<QPair<QString, QString>> parametros;
};
QString BlocoOrdemAgrupada(const SelecaoAgrupada &s);

// The SQL type of a column as the DDL writes it ("VARCHAR(50) CHARACTER SET UTF8",
// "NUMERIC(18,2)", "DOUBLE PRECISION", ...).
QString TipoSql(const Coluna &c);
// Generator and trigger behind a column assigned by the database ("GEN_CLIENTE_CODIGO",
// "TG_CLIENTE_CODIGO").
QString GeradorDaColuna(const Tabela &t, const Coluna &c);
QString GatilhoDaColuna(const Tabela &t, const Coluna &c);
// The CREATE TRIGGER of a column assigned by the database.
QString DdlGatilho(const Tabela &t, const Coluna &c);

} // namespace vx::schema
