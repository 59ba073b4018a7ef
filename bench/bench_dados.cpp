// The data-access layer against the bare client library: posts through a dataset beside the
// same inserts through one prepared statement, and the opening of a 10,000-row select; and
// posts through a data module's dataset (stamp events, commit at every post) beside the same
// rows through one prepared statement on the system's own table.
//
// The database is created with synchronous writes off, so that the time measured is the
// layer's own and not the disk's (with them on, both sides wait for the disk at every
// commit and the ratio only gets closer to 1).

#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/db/fb_interno.h"
#include "core/db/fixo.h"
#include "core/db/transacao.h"
#include "core/modulos/modulos.h"
#include "core/schema/catalogo.h"
#include "core/usecundaria_dados.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>

using namespace vx;
using namespace vx::db;
using namespace Firebird;

namespace {

// Both sides of a comparison loop over this same count, so their total times divide directly. It
// also sizes the tables the select benchmarks read; the closing messages in main spell the number
// out as text and do not follow a change here.
constexpr int LINHAS = 10000;

// One temporary database shared by the benchmarks that need no system schema. Member order
// matters: con is declared after dir, so it is destroyed first and the file is no longer in use
// when the folder is removed.
struct Banco
{
    QTemporaryDir dir;
    Conexao con;
    int proximaTabela = 0;

    Banco()
    {
        const QString caminho = dir.filePath(QStringLiteral("bench.fdb"));
        Conexao::criaBanco(caminho, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"), false);
        con.conecta(caminho, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    }
    // A fresh table shaped like the system's tables.
    QString novaTabela()
    {
        // The counter rises before use, giving T1, T2 and so on. Each call yields an empty table,
        // so a benchmark can insert keys 1 to LINHAS again on its next iteration without breaking
        // the primary key.
        const QString nome = QStringLiteral("T%1").arg(++proximaTabela);
        con.executa(QStringLiteral("create table %1 (CODIGO integer not null primary key, NOME varchar(60), "
                                   "VALOR numeric(18,2), QUANT numeric(15,4), DT date, UDHUM varchar(75), FLAG integer)")
                        .arg(nome));
        return nome;
    }
};

// Built on the first call and kept until the process exits, so a run whose filter picks none of
// its benchmarks creates no database here.
Banco &banco()
{
    static Banco b;
    return b;
}

// Filled by the benchmarks and read by main after they have run, under keys that must match in
// both places. A benchmark that runs again overwrites its entry, so the last run counts.
std::map<std::string, double> g_segundos;   // mean seconds per iteration

// Both sides write this same text to UDHUM, so neither moves more bytes than the other for that
// column.
const QString CARIMBO = QStringLiteral("a1b2c3d4e5f6a7b8c9d0e1f2a3b4c5d6e7f8a9b0c1d2e3f4a5b6c");

// Times LINHAS append-and-post rounds on a fresh table. Creating the table, opening the dataset
// and closing it stay outside both clocks: the library's, through PauseTiming and ResumeTiming,
// and the function's own, whose mean goes to g_segundos.
void BM_PostsPeloDataSet(benchmark::State &state)
{
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString tabela = banco().novaTabela();
        Transacao tr(&banco().con, QStringLiteral("IBTrBench"));
        DataSet ds(&banco().con, &tr, QStringLiteral("IBDSBench"));
        ds.setSql(QStringLiteral("select * from %1 where FLAG <> 3").arg(tabela));
        ds.setInsertSql(QStringLiteral("insert into %1 (CODIGO, NOME, VALOR, QUANT, DT, UDHUM, FLAG) "
                                       "values (:CODIGO, :NOME, :VALOR, :QUANT, :DT, :UDHUM, :FLAG)").arg(tabela));
        ds.setModifySql(QStringLiteral("update %1 set NOME = :NOME where CODIGO = :OLD_CODIGO and UDHUM = :OLD_UDHUM "
                                       "and FLAG = :OLD_FLAG").arg(tabela));
        // As the data modules do: stamp on insert, commit at every post.
        ds.afterInsert = [](DataSet &d) {
            d.campo("UDHUM").setAsString(CARIMBO);
            d.campo("FLAG").setAsInteger(1);
        };
        // Retaining keeps the same transaction usable after the commit, so the dataset stays open
        // on it from one post to the next. The raw benchmark also commits this way, which keeps
        // the commit cost equal on both sides.
        ds.afterPost = [](DataSet &d) { d.transacao()->commitRetaining(); };
        ds.open();
        const QDate hoje(2024, 5, 17);
        state.ResumeTiming();
        // A second clock of its own, because main needs plain seconds to work out the ratios after
        // the library has printed its report.
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 1; i <= LINHAS; ++i) {
            ds.append();
            ds.campo("CODIGO").setAsInteger(i);
            ds.campo("NOME").setAsString(QStringLiteral("Cliente número %1").arg(i));
            // The raw value carries four decimals: for i = 1 it is 1234, that is 0.1234, going
            // into a column with two decimals. BM_InsertsCrus does that reduction itself by
            // dividing by 100.
            ds.campo("VALOR").setAsFixo(Fixo::deBruto(qint64(i) * 1234));
            ds.campo("QUANT").setAsFixo(Fixo(i % 50));
            ds.campo("DT").setAsDate(hoje);
            ds.post();
        }
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        ds.close();
        if (tr.ativa())
            tr.commit();
        state.ResumeTiming();
    }
    g_segundos["posts"] = total / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * LINHAS);
}

// The same rows through one prepared statement, values written straight into the message
// buffer, a commit retaining after each.
void BM_InsertsCrus(benchmark::State &state)
{
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString tabela = banco().novaTabela();
        // This wrapper turns an error status into an exception, which is why none of the client
        // calls below is followed by a check.
        ThrowStatusWrapper &st = interno::StatusDaThread();
        IAttachment *anexo = banco().con.anexo();
        // No parameter block is given, so the engine's default applies: a read-write snapshot that
        // waits on locks.
        ITransaction *tr = anexo->startTransaction(&st, 0, nullptr);
        const QByteArray sql = QStringLiteral("insert into %1 (CODIGO, NOME, VALOR, QUANT, DT, UDHUM, FLAG) "
                                              "values (?, ?, ?, ?, ?, ?, ?)").arg(tabela).toUtf8();
        // Length 0 tells the client that the text ends at its null byte, and 3 is the SQL dialect.
        IStatement *stmt = anexo->prepare(&st, tr, 0, sql.constData(), 3, 0);
        IMessageMetadata *meta = stmt->getInputMetadata(&st);
        // Text parameters as VARCHAR.
        IMetadataBuilder *b = meta->getBuilder(&st);
        // Parameters count from 0 in the order of the column list, so 1 is NOME and 5 is UDHUM. As
        // VARCHAR each takes a two-byte length followed by its bytes, which is the layout the loop
        // writes. A column added before them shifts these numbers.
        b->setType(&st, 1, SQL_VARYING);
        b->setType(&st, 5, SQL_VARYING);
        // The message is laid out anew after the type changes, so lengths and offsets must be read
        // from m and not from meta. The same m must also go to execute, since it describes how buf
        // is arranged.
        IMessageMetadata *m = b->getMetadata(&st);
        b->release();
        meta->release();
        // Words of eight bytes keep the buffer aligned for the 64-bit values, and the spare words
        // cover the remainder of the division: a message of 100 bytes gets 12 + 2 words, 112
        // bytes.
        std::vector<qint64> armazem(m->getMessageLength(&st) / 8 + 2, 0);
        unsigned char *buf = reinterpret_cast<unsigned char *>(armazem.data());
        unsigned off[7], nul[7];
        // Offsets are looked up once, before the clock starts. A null indicator of 0 means the
        // value is present; no row changes it, so setting it here serves the whole loop.
        for (unsigned i = 0; i < 7; ++i) {
            off[i] = m->getOffset(&st, i);
            nul[i] = m->getNullOffset(&st, i);
            *reinterpret_cast<short *>(buf + nul[i]) = 0;
        }
        const QDate hoje(2024, 5, 17);
        // The engine counts days from 17 November 1858, whose Julian day is 2400001. For 17 May
        // 2024 the Julian day is 2460448, which gives 60447.
        const ISC_DATE data = ISC_DATE(hoje.toJulianDay() - 2400001);
        const QByteArray udhum = CARIMBO.toUtf8();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 1; i <= LINHAS; ++i) {
            const qint32 codigo = i;
            std::memcpy(buf + off[0], &codigo, 4);
            const QByteArray nome = QStringLiteral("Cliente número %1").arg(i).toUtf8();
            // The prefix counts bytes, not characters: "Cliente número 1" has 16 characters but 17
            // bytes, as the ú takes two in UTF-8. Counting characters would cut off the end of the
            // name.
            const quint16 n = quint16(nome.size());
            std::memcpy(buf + off[1], &n, 2);
            std::memcpy(buf + off[1] + 2, nome.constData(), n);
            // An integer column with a scale travels as a scaled integer, here in hundredths. For
            // i = 1, 1234 / 100 gives 12, stored as 0.12; the division drops what is left over.
            const qint64 valor = qint64(i) * 1234 / 100;   // NUMERIC(18,2)
            std::memcpy(buf + off[2], &valor, 8);
            // Four decimals, so a whole quantity is multiplied by 10000: i = 51 gives 1, sent as
            // 10000.
            const qint64 quant = qint64(i % 50) * 10000;    // NUMERIC(15,4)
            std::memcpy(buf + off[3], &quant, 8);
            std::memcpy(buf + off[4], &data, 4);
            const quint16 u = quint16(udhum.size());
            std::memcpy(buf + off[5], &u, 2);
            std::memcpy(buf + off[5] + 2, udhum.constData(), u);
            const qint32 flag = 1;
            std::memcpy(buf + off[6], &flag, 4);
            stmt->execute(&st, tr, m, buf, nullptr, nullptr);
            // The handle stays valid after a retaining commit, so the next row can run the same
            // prepared statement with the same tr.
            tr->commitRetaining(&st);
        }
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        m->release();
        stmt->free(&st);
        tr->commit(&st);
        state.ResumeTiming();
    }
    g_segundos["crus"] = total / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * LINHAS);
}

// Measures opening and closing the dataset over a table filled beforehand. FLAG is 1 in every row,
// so the condition FLAG <> 3 lets all LINHAS rows through.
void BM_AbreSelectDezMilLinhas(benchmark::State &state)
{
    // The library may call this function several times while it settles on an iteration count;
    // being static, the table is filled on the first call and reused.
    static QString tabela;
    if (tabela.isEmpty()) {
        tabela = banco().novaTabela();
        // The insert names no columns, so its values must follow the column order of novaTabela.
        // The first arg call replaces %1 with the row count, and the second replaces %2 and %3
        // together.
        banco().con.executa(QStringLiteral("execute block as declare i integer = 1; begin while (i <= %1) do begin "
                                           "insert into %2 values (:i, 'Cliente número ' || :i, :i * 12.34, "
                                           "mod(:i, 50), current_date, '%3', 1); i = i + 1; end end")
                                .arg(LINHAS)
                                .arg(tabela, CARIMBO));
    }
    Transacao tr(&banco().con);
    DataSet ds(&banco().con, &tr, QStringLiteral("IBDSBench"));
    ds.setSql(QStringLiteral("select * from %1 where FLAG <> 3").arg(tabela));
    for (auto _ : state) {
        ds.open();
        benchmark::DoNotOptimize(ds.recordCount());
        ds.close();
    }
    tr.commit();
    state.SetItemsProcessed(state.iterations() * LINHAS);
}

// --- the data modules: FModulePA->IBDSGrade on a database of the system's schema ---

struct BancoSistema
{
    // The folder is a member, so it is removed after the destructor body has destroyed the modules
    // that work on the database inside it.
    QTemporaryDir dir;
    QString caminho;

    BancoSistema()
    {
        caminho = dir.filePath(QStringLiteral("sistema.fdb"));
        Conexao::criaBanco(caminho, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"), false);
        // The schema is built over a connection of its own, closed before the modules connect. The
        // modules must exist before FModule is used, hence CriaModulos ahead of Conecta.
        Conexao con;
        con.conecta(caminho, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        for (const QString &comando : vx::schema::Ddl())
            con.executa(comando);
        con.desconecta();
        CriaModulos();
        FModule->Conecta(caminho, QStringLiteral("masterkey"));
        UsuarioAtual = QStringLiteral("BENCH");
    }
    ~BancoSistema() { DestroiModulos(); }
};

// Callers use it for its effect and ignore the result: after the first call FModule and FModulePA
// are ready on the system database, and later calls cost nothing.
BancoSistema &bancoSistema()
{
    static BancoSistema b;
    return b;
}

// The order here is shared by both sides: BM_PostsPeloModulo fetches its fields in this order, and
// insertsCrusGrade builds its column list from it, which puts QT1 at parameter 1 and QT15 at
// parameter 15.
const char *const COLUNAS_GRADE[] = {"QT1", "QT2", "QT3", "QT4", "QT5", "QT6", "QT7", "QT8",
                                     "QT9", "QT10", "QT11", "QT12", "QT13", "QT14", "QT15"};

// Times append-and-post rounds through the module's own dataset, with whatever events it carries.
// The same codes are inserted again on each iteration into the same table, so this relies on GRADE
// accepting repeated codes.
void BM_PostsPeloModulo(benchmark::State &state)
{
    bancoSistema();
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DataSet *ds = FModulePA->IBDSGrade;
        // No row inserted here has the code 'nenhum', as the codes are numbers, so the dataset
        // opens without loading the rows of earlier iterations.
        ds->setSql(QStringLiteral("select * from Grade where Flag <> 3 and Codigo = 'nenhum'"));
        ds->open();
        // The fifteen quantity fields are looked up once, after the opening and outside the clock.
        // The pointers are used until the dataset is closed, then gathered again on the next
        // iteration.
        std::vector<Campo *> qt;
        for (const char *c : COLUNAS_GRADE)
            qt.push_back(&ds->campo(QLatin1String(c)));
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 1; i <= LINHAS; ++i) {
            ds->append();   // stamps UDHUM and FLAG
            ds->campo(QStringLiteral("CODIGO")).setAsString(QString::number(i % 1000000));
            for (size_t k = 0; k < qt.size(); ++k)
                qt[k]->setAsFixo(Fixo::deBruto(qint64(i + int(k)) * 2500));
            ds->campo(QStringLiteral("ABERTA")).setAsString(QStringLiteral("Não"));
            ds->campo(QStringLiteral("INF")).setAsString(QStringLiteral("Sim"));
            ds->post();     // insert, refresh, commit
        }
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        ds->close();
        state.ResumeTiming();
    }
    g_segundos["modulo"] = total / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * LINHAS);
}

// The same rows into the same table through one prepared statement: values written straight
// into the message buffer, a fixed stamp, a commit retaining after each (or, with
// porLinha, each row in a transaction of its own: the rows it wrote asked, a commit and a
// new transaction started as a module starts one to write, after each, as a data module
// ends its transaction at every post so that no reader is held back: the engine's floor
// for a post).
void insertsCrusGrade(benchmark::State &state, bool porLinha, const char *chave)
{
    bancoSistema();
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ThrowStatusWrapper &st = interno::StatusDaThread();
        IAttachment *anexo = FModule->IBDbMaster->anexo();
        // With porLinha the first row runs in this default transaction; the following rows run in
        // the ones started inside the loop.
        ITransaction *tr = anexo->startTransaction(&st, 0, nullptr);
        QString cols = QStringLiteral("CODIGO");
        for (const char *c : COLUNAS_GRADE)
            cols += QStringLiteral(", ") + QLatin1String(c);
        cols += QStringLiteral(", ABERTA, INF, UDHUM, FLAG");
        // Twenty markers for twenty columns: CODIGO, fifteen quantities, ABERTA, INF, UDHUM and
        // FLAG. A column added to the list needs the count here, the array sizes and the parameter
        // numbers below changed together.
        const QByteArray sql = QStringLiteral("insert into GRADE (%1) values (%2)")
                                   .arg(cols, QStringList(20, QStringLiteral("?")).join(QStringLiteral(", ")))
                                   .toUtf8();
        IStatement *stmt = anexo->prepare(&st, tr, 0, sql.constData(), 3, 0);
        IMessageMetadata *meta = stmt->getInputMetadata(&st);
        IMetadataBuilder *b = meta->getBuilder(&st);
        // The text columns: 0 is CODIGO, 16 ABERTA, 17 INF and 18 UDHUM. Those from 1 to 15 are
        // the quantities and 19 is FLAG.
        for (unsigned i : {0u, 16u, 17u, 18u})
            b->setType(&st, i, SQL_VARYING);
        IMessageMetadata *m = b->getMetadata(&st);
        b->release();
        meta->release();
        std::vector<qint64> armazem(m->getMessageLength(&st) / 8 + 2, 0);
        unsigned char *buf = reinterpret_cast<unsigned char *>(armazem.data());
        unsigned off[20], nul[20];
        for (unsigned i = 0; i < 20; ++i) {
            off[i] = m->getOffset(&st, i);
            nul[i] = m->getNullOffset(&st, i);
            *reinterpret_cast<short *>(buf + nul[i]) = 0;
        }
        const QByteArray udhum = CARIMBO.toUtf8();
        // A row's transaction as a module starts it for writing: snapshot, write, waiting
        // for a locked row at most the configured seconds.
        const unsigned char espera = static_cast<unsigned char>(Transacao::esperaTrava());
        // The timeout is announced as four bytes and written with the lowest first, so a wait of
        // 10 becomes 10, 0, 0, 0. Just that low byte is filled from espera, so the setting has to
        // fit in 255 seconds.
        const unsigned char tpbModulo[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_concurrency, isc_tpb_wait,
                                           isc_tpb_lock_timeout, 4, espera, 0, 0, 0};
        // Writes a text as the VARCHAR layout expects: its length in bytes, then the bytes
        // themselves, without a terminator.
        auto texto = [&](unsigned i, const QByteArray &v) {
            const quint16 n = quint16(v.size());
            std::memcpy(buf + off[i], &n, 2);
            std::memcpy(buf + off[i] + 2, v.constData(), n);
        };
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 1; i <= LINHAS; ++i) {
            texto(0, QByteArray::number(i % 1000000));
            for (unsigned k = 0; k < 15; ++k) {
                // Four decimals, the same raw values the module's benchmark posts: for i = 1, QT1
                // gets 2500, stored as 0.25, and QT15 gets 15 * 2500 = 37500, stored as 3.75.
                const qint64 v = qint64(i + int(k)) * 2500;   // NUMERIC(18,4)
                std::memcpy(buf + off[1 + k], &v, 8);
            }
            texto(16, QStringLiteral("Não").toUtf8());
            texto(17, QByteArrayLiteral("Sim"));
            texto(18, udhum);
            const qint32 flag = 1;
            std::memcpy(buf + off[19], &flag, 4);
            stmt->execute(&st, tr, m, buf, nullptr, nullptr);
            if (porLinha) {
                benchmark::DoNotOptimize(stmt->getAffectedRecords(&st));
                // A plain commit ends the transaction and its handle, so tr must be replaced
                // before the next row. The prepared statement belongs to the attachment and goes
                // on being used in the new transaction.
                tr->commit(&st);
                tr = anexo->startTransaction(&st, unsigned(sizeof tpbModulo), tpbModulo);
            } else {
                tr->commitRetaining(&st);
            }
        }
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        m->release();
        stmt->free(&st);
        // With porLinha this ends the transaction started after the last row, which wrote nothing;
        // otherwise it closes the one that was retained throughout.
        tr->commit(&st);
        state.ResumeTiming();
    }
    g_segundos[chave] = total / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * LINHAS);
}

void BM_InsertsCrusGrade(benchmark::State &state)
{
    insertsCrusGrade(state, false, "crusGrade");
}

// The library calls a benchmark with its state alone, so this wrapper fixes the mode and the key
// under which main finds the result.
void BM_InsertsCrusGradeTransacaoPorLinha(benchmark::State &state)
{
    insertsCrusGrade(state, true, "crusGradePorLinha");
}

// A table of LINHAS rows for the one-key selects.
const QString &tabelaChaves()
{
    // Filled once and shared by both one-key benchmarks, so they read the same rows through the
    // same primary key. The columns left out of the insert stay null.
    static QString t;
    if (t.isEmpty()) {
        t = banco().novaTabela();
        banco().con.executa(QStringLiteral("execute block as declare i integer = 1; begin while (i <= %1) do begin "
                                           "insert into %2 (CODIGO, NOME, VALOR, FLAG) values (:i, 'Nome ' || :i, :i, 1); "
                                           "i = i + 1; end end")
                                .arg(LINHAS)
                                .arg(t));
    }
    return t;
}

// 5,000 one-key selects through the data layer (Conexao::valor, as the rules call it in a
// loop over rows) beside the same selects through one prepared statement in one
// transaction.
constexpr int SELECTS = 5000;

void BM_ValorUmaChave(benchmark::State &state)
{
    const QString sql = QStringLiteral("select NOME from %1 where CODIGO = ?").arg(tabelaChaves());
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        // 7919 has no factor in common with 10000, so the 5000 keys are all different and jump
        // about the table instead of following its order: 1, 7920, 5839 and so on. The raw
        // benchmark uses the same sequence.
        for (int i = 0; i < SELECTS; ++i)
            benchmark::DoNotOptimize(banco().con.valor(sql, {1 + (i * 7919) % LINHAS}));
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    g_segundos["valor"] = total / double(state.iterations());
}

// The raw counterpart of BM_ValorUmaChave. Starting the transaction, preparing the statement and
// committing are inside the clock, but they happen once per iteration and are spread over its
// SELECTS reads.
void BM_SelectCruUmaChave(benchmark::State &state)
{
    const QString sql = QStringLiteral("select NOME from %1 where CODIGO = ?").arg(tabelaChaves());
    ThrowStatusWrapper &st = interno::StatusDaThread();
    IAttachment *anexo = banco().con.anexo();
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        ITransaction *tr = anexo->startTransaction(&st, 0, nullptr);
        IStatement *stmt = interno::Prepara(anexo, tr, sql);
        IMessageMetadata *entrada = stmt->getInputMetadata(&st);
        IMessageMetadata *saida = stmt->getOutputMetadata(&st);
        std::vector<qint64> in(entrada->getMessageLength(&st) / 8 + 2, 0), out(saida->getMessageLength(&st) / 8 + 2, 0);
        unsigned char *bi = reinterpret_cast<unsigned char *>(in.data());
        const unsigned off = entrada->getOffset(&st, 0), nul = entrada->getNullOffset(&st, 0);
        *reinterpret_cast<short *>(bi + nul) = 0;
        for (int i = 0; i < SELECTS; ++i) {
            const qint32 codigo = 1 + (i * 7919) % LINHAS;
            std::memcpy(bi + off, &codigo, 4);
            // The cursor is closed at the end of each turn because a statement holds one open
            // cursor at a time. A single fetch is enough, as CODIGO is the primary key and the key
            // asked for exists.
            IResultSet *rs = stmt->openCursor(&st, tr, entrada, bi, saida, 0);
            benchmark::DoNotOptimize(rs->fetchNext(&st, reinterpret_cast<unsigned char *>(out.data())));
            rs->close(&st);
        }
        entrada->release();
        saida->release();
        stmt->free(&st);
        tr->commit(&st);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    g_segundos["selectCru"] = total / double(state.iterations());
}

} // namespace

BENCHMARK(BM_ValorUmaChave)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectCruUmaChave)->Iterations(5)->Unit(benchmark::kMillisecond);
// A fixed iteration count stops the library from repeating these long runs to find one of its own.
// BM_AbreSelectDezMilLinhas has none, so there the library chooses.
BENCHMARK(BM_PostsPeloDataSet)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertsCrus)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AbreSelectDezMilLinhas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PostsPeloModulo)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertsCrusGrade)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertsCrusGradeTransacaoPorLinha)->Iterations(3)->Unit(benchmark::kMillisecond);

// Written out instead of using the library's ready-made main, so that the ratios can be printed
// after the benchmarks have run.
int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A filter on the command line can leave either side unmeasured. Checking count first avoids
    // operator[] inserting a zero entry, and the test above zero guards the division. With 0.9 s
    // against 0.3 s the line shows 900.0 ms, 300.0 ms and 3.00x.
    if (g_segundos.count("posts") && g_segundos.count("crus") && g_segundos["crus"] > 0)
        std::printf("\n10000 posts pelo DataSet: %.1f ms; 10000 inserts crus: %.1f ms; razão %.2fx\n",
                    g_segundos["posts"] * 1000, g_segundos["crus"] * 1000, g_segundos["posts"] / g_segundos["crus"]);
    if (g_segundos.count("modulo") && g_segundos.count("crusGrade") && g_segundos["crusGrade"] > 0)
        std::printf("10000 posts por FModulePA->IBDSGrade: %.1f ms; 10000 inserts crus em GRADE: %.1f ms; razão %.2fx\n",
                    g_segundos["modulo"] * 1000, g_segundos["crusGrade"] * 1000, g_segundos["modulo"] / g_segundos["crusGrade"]);
    // The module's time is compared a second time, now with one transaction per row, which
    // separates the cost of real commits from the cost of the layer itself.
    if (g_segundos.count("modulo") && g_segundos.count("crusGradePorLinha") && g_segundos["crusGradePorLinha"] > 0)
        std::printf("10000 inserts crus em GRADE, uma transação cada: %.1f ms; posts pelo módulo / estes: %.2fx\n",
                    g_segundos["crusGradePorLinha"] * 1000, g_segundos["modulo"] / g_segundos["crusGradePorLinha"]);
    if (g_segundos.count("valor") && g_segundos.count("selectCru") && g_segundos["selectCru"] > 0)
        std::printf("5000 selects de uma chave por Conexao::valor: %.1f ms; pelo comando preparado cru: %.1f ms; razão %.2fx\n",
                    g_segundos["valor"] * 1000, g_segundos["selectCru"] * 1000, g_segundos["valor"] / g_segundos["selectCru"]);
    return 0;
}
