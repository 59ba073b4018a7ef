/*
 * Builds Firebird databases with the schema of an earlier version and turns databases into sorted
 * text lists that tests can compare. A fixture starts as a new file, takes the catalogue's DDL for
 * its version and then the seed rows; a template kept per version saves repeating that work. A
 * test can then fill the tables with computed values, run an upgrade, and compare snapshots taken
 * before and after. Filling and data snapshots pick tables and columns by the same version test,
 * so both must be given the same version to cover the same data.
 */
#include "support/banco_antigo.h"

#include "core/db/conexao.h"
#include "core/db/fixo.h"
#include "core/schema/catalogo.h"
#include "core/schema/semente.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <stdexcept>

namespace vx::teste {

using namespace vx::schema;

// The DDL runs in the order the catalogue gives it, and the seed follows because its rows need the
// tables. The connection is closed at the end, so the finished file can be moved or copied.
void CriaBancoNaVersao(const QString &caminho, int versao)
{
    // Without forced writes: a fixture needs no flush to the disk at every commit.
    db::Conexao::criaBanco(caminho, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"), false);
    db::Conexao con;
    con.conecta(caminho, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    for (const QString &comando : Ddl(versao))
        con.executa(comando);
    Semeia(con, versao);
    con.desconecta();
}

// Copies the version's template, building it first when it is missing or older than the running
// test program. The target must not exist yet: QFile::copy does not overwrite, and the failure is
// thrown as std::runtime_error.
void CopiaBancoNaVersao(int versao, const QString &caminho)
{
    const QString modelo = QStringLiteral(VX_TEST_DATA_DIR "/modelo-v%1.fdb").arg(versao);
    const QFileInfo info(modelo);
    const QFileInfo programa(QCoreApplication::applicationFilePath());
    // When the program file cannot be found, an existing template counts as current and is kept.
    const bool velho = info.exists() && programa.exists() && info.lastModified() < programa.lastModified();
    if (!info.exists() || velho) {
        // Made under a name of its own and moved in, so that programs running side by side
        // never copy a half-made one.
        QDir().mkpath(info.absolutePath());
        // The random suffix, 32 hex digits without braces, keeps two programs from building into
        // the same file.
        const QString novo = modelo + QStringLiteral(".%1").arg(QUuid::createUuid().toString(QUuid::Id128));
        CriaBancoNaVersao(novo, versao);
        if (velho)
            QFile::remove(modelo);
        // QFile::rename does not replace an existing file, which is why a stale template is
        // removed first. If it fails because another program has already moved its template in,
        // this one is dropped and the copy below uses the other.
        if (!QFile::rename(novo, modelo))
            QFile::remove(novo);
    }
    if (!QFile::copy(modelo, caminho))
        throw std::runtime_error(("não foi possível copiar " + modelo + " para " + caminho).toStdString());
    QFile::setPermissions(caminho, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
}

namespace {

// Computes a value from the row and the column position alone, so a repeated run gives the same
// data. Row 1, position 2 gives n = 102; numbers do not collide between rows while positions stay
// below 100.
QVariant valorDeTeste(const Coluna &c, int linha, int posicao)
{
    const int n = linha * 100 + posicao;
    switch (c.tipo) {
    case TipoColuna::VarChar:
    case TipoColuna::Char:
        // Cutting from the left keeps the digits of the column: 102 in a column of length 2
        // becomes "02".
        return QStringLiteral("%1").arg(n).right(c.tamanho);
    case TipoColuna::Integer:
    case TipoColuna::BigInt:
        return c.nome == QLatin1String("FLAG") ? 1 : 700000 + n;
    case TipoColuna::SmallInt:
        // The remainder keeps the value small enough for 16 bits: 305 becomes 5.
        return n % 300;
    case TipoColuna::Numeric:
    case TipoColuna::Double: {
        // Two decimals, within the smallest column that holds amounts (NUMERIC(4,2)).
        return QVariant::fromValue(Fixo::deEscalado(100 + (n * 37) % 9000, 2));
    }
    case TipoColuna::Date:
        // Stays within 700 days from the start date; n = 102 gives 13 April 2023.
        return QDate(2023, 1, 1).addDays(n % 700);
    case TipoColuna::Time:
        // QTime wraps at midnight, so a large n still gives a valid time. For n = 102, 6222
        // seconds after eight is 09:43:42.
        return QTime(8, 0).addSecs(n * 61);
    case TipoColuna::Timestamp:
        return QDateTime(QDate(2023, 3, 1).addDays(n % 300), QTime(9, 30).addSecs(n));
    case TipoColuna::Blob:
        // The accented letters make a character set error on the way in or out show up in a
        // comparison.
        return QStringLiteral("Observação %1 com acentos: ação, é, ç.").arg(n);
    }
    return {};
}

bool numerica(const Coluna &c)
{
    return c.tipo == TipoColuna::Numeric || c.tipo == TipoColuna::Double;
}

} // namespace

// Adds rows through one parameterised insert per table, on top of what the seed put there. ESQUEMA
// is skipped, as in RetratoDados, so neither touches its rows.
void PreencheTabelas(db::Conexao &con, int versao, int linhas)
{
    for (const Tabela &t : TabelasDoCatalogo()) {
        if (t.versao > versao || t.nome == QLatin1String("ESQUEMA"))
            continue;
        QStringList nomes;
        QStringList marcas;
        QList<Coluna> cols;
        for (const Coluna &c : t.colunas)
            if (c.versao <= versao) {
                nomes << c.nome;
                marcas << QStringLiteral("?");
                // The column is taken as it was in that version, so the value suits the old type
                // where a later version changed it. The three lists grow together, which keeps
                // names, markers and values aligned.
                cols << ColunaNaVersao(c, versao);
            }
        const QString sql = QStringLiteral("insert into %1 (%2) values (%3)")
                                .arg(t.nome, nomes.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
        for (int l = 1; l <= linhas; ++l) {
            QVariantList valores;
            for (int i = 0; i < cols.size(); ++i)
                valores << valorDeTeste(cols[i], l, i);
            con.executa(sql, valores);
        }
    }
}

// The version chooses which tables and columns are read, not what the database must be: an
// upgraded database read with its old version gives a list comparable with the one taken before.
QStringList RetratoDados(db::Conexao &con, int versao)
{
    QStringList r;
    for (const Tabela &t : TabelasDoCatalogo()) {
        if (t.versao > versao || t.nome == QLatin1String("ESQUEMA"))
            continue;
        QStringList exprs;
        for (const Coluna &c : t.colunas) {
            if (c.versao > versao)
                continue;
            const Coluna naVersao = ColunaNaVersao(c, versao);
            // Either type being an amount is enough, so a column that changed between DOUBLE and
            // NUMERIC is read the same way on both sides. The inner cast fixes four decimals and
            // the outer one makes the text in the database: 38.74 reads as 38.7400.
            if (numerica(c) || numerica(naVersao))
                exprs << QStringLiteral("cast(cast(%1 as numeric(18,4)) as varchar(30))").arg(c.nome);
            else
                exprs << c.nome;
        }
        for (const QVariantList &l : con.linhas(QStringLiteral("select %1 from %2").arg(exprs.join(QStringLiteral(", ")), t.nome))) {
            QStringList campos;
            for (const QVariant &v : l)
                campos << (v.isNull() ? QStringLiteral("<nulo>") : v.toString());
            r << t.nome + QStringLiteral(": ") + campos.join(QStringLiteral(" | "));
        }
    }
    // The selects have no order by, so sorting is what makes two snapshots comparable.
    r.sort();
    return r;
}

// Reads the system tables, leaving out system objects, and starts each line with its kind so that
// sorting keeps the kinds together.
QStringList RetratoEsquema(db::Conexao &con)
{
    QStringList r;
    // Types are read from the field definition behind each column. Its name is left out of the
    // result, since Firebird generates such names and they can differ between databases with equal
    // columns.
    for (const QVariantList &l : con.linhas(QStringLiteral(
             "select trim(rf.rdb$relation_name), rf.rdb$field_position, trim(rf.rdb$field_name), f.rdb$field_type, "
             "coalesce(f.rdb$field_sub_type, 0), f.rdb$field_precision, f.rdb$field_scale, f.rdb$character_length, "
             "f.rdb$character_set_id, rf.rdb$null_flag "
             "from rdb$relation_fields rf join rdb$relations t on t.rdb$relation_name = rf.rdb$relation_name "
             "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
             "where coalesce(t.rdb$system_flag, 0) = 0"))) {
        QStringList campos;
        for (const QVariant &v : l)
            campos << (v.isNull() ? QStringLiteral("-") : v.toString());
        // Padding to three digits makes the text sort follow the column order: 002 comes before
        // 010, while a plain 10 would come before 2.
        campos[1] = QStringLiteral("%1").arg(campos[1], 3, QLatin1Char('0'));
        r << QStringLiteral("coluna ") + campos.join(QLatin1Char(' '));
    }
    // The inner select orders the segments by position before they are joined, because the same
    // columns in another order make another index. An index on an expression has no segments and
    // shows its source instead.
    for (const QVariantList &l : con.linhas(QStringLiteral(
             "select trim(i.rdb$index_name), trim(i.rdb$relation_name), coalesce(i.rdb$unique_flag, 0), "
             "coalesce(i.rdb$index_type, 0), coalesce(i.rdb$index_inactive, 0), i.rdb$expression_source, "
             "(select list(trim(s.rdb$field_name), ',') from (select s2.rdb$field_name from rdb$index_segments s2 "
             "  where s2.rdb$index_name = i.rdb$index_name order by s2.rdb$field_position) s) "
             "from rdb$indices i where coalesce(i.rdb$system_flag, 0) = 0"))) {
        QStringList campos;
        for (const QVariant &v : l)
            campos << (v.isNull() ? QStringLiteral("-") : v.toString().trimmed());
        r << QStringLiteral("indice ") + campos.join(QLatin1Char(' '));
    }
    // Only the names are compared; the current values of the generators are not part of the
    // schema.
    for (const QVariantList &l : con.linhas(QStringLiteral(
             "select trim(rdb$generator_name) from rdb$generators where coalesce(rdb$system_flag, 0) = 0")))
        r << QStringLiteral("gerador ") + l[0].toString();
    for (const QVariantList &l : con.linhas(QStringLiteral(
             "select trim(rdb$trigger_name), trim(rdb$relation_name), rdb$trigger_type, rdb$trigger_sequence, "
             "rdb$trigger_inactive, rdb$trigger_source from rdb$triggers where coalesce(rdb$system_flag, 0) = 0"))) {
        QStringList campos;
        for (const QVariant &v : l)
            campos << (v.isNull() ? QStringLiteral("-") : v.toString().trimmed());
        r << QStringLiteral("gatilho ") + campos.join(QLatin1Char(' '));
    }
    for (const QVariantList &l : con.linhas(QStringLiteral(
             "select trim(rdb$exception_name), rdb$message from rdb$exceptions where coalesce(rdb$system_flag, 0) = 0")))
        r << QStringLiteral("excecao ") + l.value(0).toString() + QLatin1Char(' ') + l.value(1).toString();
    r.sort();
    return r;
}

} // namespace vx::teste
