#include "core/schema/atualizacao.h"

#include "core/db/conexao.h"
#include "core/db/erro_banco.h"
#include "core/db/transacao.h"
#include "core/schema/catalogo.h"
#include "core/schema/migracoes.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QSet>

#include <firebird/Interface.h>

#include <algorithm>

namespace vx::schema {

namespace {

// A column's type as the catalogue writes it ("VARCHAR(50)", "NUMERIC(18,4)", "DOUBLE"): its
// DDL type without the character set and the long names of doubles and text blobs.
QString assinatura(const Coluna &c)
{
    if (c.tipo == TipoColuna::Double)
        return QStringLiteral("DOUBLE");
    if (c.tipo == TipoColuna::Blob)
        return QStringLiteral("BLOB");
    return TipoSql(c).remove(QStringLiteral(" CHARACTER SET UTF8"));
}

// The same for a column of the database, from RDB$FIELDS.
QString assinaturaNoBanco(int tipo, int subtipo, int precisao, int escala, int caracteres)
{
    if ((tipo == 7 || tipo == 8 || tipo == 16) && (subtipo == 1 || subtipo == 2 || escala < 0))
        return QStringLiteral("%1(%2,%3)")
            .arg(subtipo == 2 ? QStringLiteral("DECIMAL") : QStringLiteral("NUMERIC"))
            .arg(precisao)
            .arg(-escala);
    switch (tipo) {
    case 7:
        return QStringLiteral("SMALLINT");
    case 8:
        return QStringLiteral("INTEGER");
    case 16:
        return QStringLiteral("BIGINT");
    case 10:
        return QStringLiteral("FLOAT");
    case 27:
        return QStringLiteral("DOUBLE");
    case 12:
        return QStringLiteral("DATE");
    case 13:
        return QStringLiteral("TIME");
    case 35:
        return QStringLiteral("TIMESTAMP");
    case 37:
        return QStringLiteral("VARCHAR(%1)").arg(caracteres);
    case 14:
        return QStringLiteral("CHAR(%1)").arg(caracteres);
    case 261:
        return QStringLiteral("BLOB");
    }
    return QStringLiteral("TIPO %1").arg(tipo);
}

// What the database has, read from its system tables.
struct Metadados {
    QSet<QString> tabelas;
    QHash<QString, QStringList> ordemColunas;           // table -> its columns by position
    QHash<QString, QHash<QString, QString>> colunas;    // table -> column -> assinatura
    struct Indice {
        QString tabela;
        QStringList colunas;
        QString expressao;
        bool descendente = false;
    };
    QHash<QString, Indice> indices;
    QSet<QString> geradores;
    QSet<QString> gatilhos;
};

QString texto(const QVariant &v)
{
    return v.toString().trimmed();
}

Metadados leMetadados(db::Conexao &con)
{
    Metadados m;
    for (const QVariantList &l : con.linhas(QStringLiteral(
             "select rdb$relation_name from rdb$relations "
             "where coalesce(rdb$system_flag, 0) = 0 and rdb$view_blr is null")))
        m.tabelas.insert(texto(l[0]));
    for (const QVariantList &l : con.linhas(QStringLiteral(
             "select rf.rdb$relation_name, rf.rdb$field_name, f.rdb$field_type, coalesce(f.rdb$field_sub_type, 0), "
             "coalesce(f.rdb$field_precision, 0), coalesce(f.rdb$field_scale, 0), coalesce(f.rdb$character_length, 0) "
             "from rdb$relation_fields rf "
             "join rdb$relations r on r.rdb$relation_name = rf.rdb$relation_name "
             "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
             "where coalesce(r.rdb$system_flag, 0) = 0 and r.rdb$view_blr is null "
             "order by rf.rdb$relation_name, rf.rdb$field_position"))) {
        const QString tabela = texto(l[0]);
        const QString coluna = texto(l[1]);
        m.ordemColunas[tabela] << coluna;
        m.colunas[tabela].insert(coluna, assinaturaNoBanco(l[2].toInt(), l[3].toInt(), l[4].toInt(), l[5].toInt(),
                                                           l[6].toInt()));
    }
    for (const QVariantList &l : con.linhas(QStringLiteral(
             "select i.rdb$index_name, i.rdb$relation_name, i.rdb$expression_source, s.rdb$field_name, "
             "coalesce(i.rdb$index_type, 0) "
             "from rdb$indices i left join rdb$index_segments s on s.rdb$index_name = i.rdb$index_name "
             "where coalesce(i.rdb$system_flag, 0) = 0 "
             "order by i.rdb$index_name, s.rdb$field_position"))) {
        Metadados::Indice &ind = m.indices[texto(l[0])];
        ind.tabela = texto(l[1]);
        QString expr = texto(l[2]);
        if (expr.startsWith(QLatin1Char('(')) && expr.endsWith(QLatin1Char(')')))
            expr = expr.mid(1, expr.size() - 2).trimmed();
        ind.expressao = expr;
        ind.descendente = l[4].toInt() == 1;
        if (!l[3].isNull())
            ind.colunas << texto(l[3]);
    }
    for (const QVariantList &l : con.linhas(QStringLiteral(
             "select rdb$generator_name from rdb$generators where coalesce(rdb$system_flag, 0) = 0")))
        m.geradores.insert(texto(l[0]));
    for (const QVariantList &l : con.linhas(QStringLiteral(
             "select rdb$trigger_name from rdb$triggers where coalesce(rdb$system_flag, 0) = 0")))
        m.gatilhos.insert(texto(l[0]));
    return m;
}

// Where a changed column's new form waits for its values (a name no catalogue column has).
QString nomeProvisorio(const Coluna &c)
{
    return (QStringLiteral("VX_NOVA_") + c.nome).left(31);
}

struct Conversao {
    const Tabela *tabela;
    const Coluna *coluna;
};

// One transaction of the upgrade: its statements land together or not at all.
void executaJuntos(db::Conexao &con, const QStringList &comandos, const QVariantList &paramsUltimo,
                   QStringList &feitos)
{
    if (comandos.isEmpty())
        return;
    db::Transacao tr(&con, QStringLiteral("atualizacao"));
    tr.inicia();
    for (int i = 0; i < comandos.size(); ++i)
        con.executa(tr, comandos[i], i == comandos.size() - 1 ? paramsUltimo : QVariantList());
    tr.commit();
    feitos << comandos;
}

// The rows without a number get the next ones in the order a plain scan of the table reads
// them (never sorted on RDB$DB_KEY: its bytes do not follow the record numbers).
QString sqlNumeraNaOrdemGuardada(const Tabela &t, const Coluna &c)
{
    return QStringLiteral("UPDATE %1 SET %2 = NEXT VALUE FOR %3 WHERE %2 + 0 IS NULL PLAN (%1 NATURAL)")
        .arg(t.nome, c.nome, GeradorDaColuna(t, c));
}

bool mesmoIndice(const Metadados::Indice &noBanco, const IndiceEsquema &i)
{
    return noBanco.tabela == i.tabela && noBanco.colunas == i.colunas && noBanco.descendente == i.descendente
           && (i.colunas.isEmpty() ? noBanco.expressao == i.expressao : noBanco.expressao.isEmpty());
}


void recusaVersaoPosterior(const ResultadoAtualizacao &r)
{
    if (r.versaoAntes > r.versaoDepois)
        throw db::ErroBanco(QStringLiteral("O banco de dados está na versão %1 do esquema, mais nova que a deste "
                                           "programa (%2): atualize o programa.")
                                .arg(r.versaoAntes)
                                .arg(r.versaoDepois));
}

// What the upgrade does to the tables, read from the database's metadata and the catalogue.
struct Plano {
    QStringList estrutura;          // the first transaction: generators, tables, columns
    QList<Conversao> conversoes;    // columns whose type changed
    QList<Conversao> preenchidas;   // filled by the database, absent from the stored version
    QSet<QString> tabelasMexidas;   // tables that got columns
    // Row-version triggers dropped by the first transaction, so that the marks the data step
    // sets leave every row's version as it was; the last transaction makes them again.
    QSet<QString> gatilhosIdos;
};

// A mark is set on every row when its triggers are not both there (they come in the last
// step, with the version): a new mark, or an upgrade that stopped before its end.
bool marcaPorPreencher(const Metadados &m, const Tabela &t, const Tabela::Marca &mc)
{
    return !m.gatilhos.contains(GatilhoDaMarca(t, mc)) || !m.gatilhos.contains(GatilhoDaMarcaNaOrigem(t, mc));
}

// The columns of a table the database has: the missing ones added, the changed ones given
// their new form beside them.
void planejaColunas(const Metadados &m, const Tabela &t, int versaoAntes, Plano &p)
{
    const QHash<QString, QString> &tem = m.colunas.value(t.nome);
    for (const Coluna &c : t.colunas) {
        const auto it = tem.find(c.nome);
        if (it == tem.end()) {
            p.estrutura << QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(t.nome, c.nome, TipoSql(c));
            p.tabelasMexidas.insert(t.nome);
        } else if (it.value() != assinatura(c)) {
            if (!tem.contains(nomeProvisorio(c)))
                p.estrutura << QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(t.nome, nomeProvisorio(c), TipoSql(c));
            p.conversoes.append({&t, &c});
            p.tabelasMexidas.insert(t.nome);
        }
        if (c.atribuidaPeloBanco && c.versao > versaoAntes)
            p.preenchidas.append({&t, &c});
    }
}

Plano planejaEstrutura(const Metadados &m, int versaoAntes)
{
    Plano p;
    for (const QString &g : Geradores())
        if (!m.geradores.contains(g))
            p.estrutura << QStringLiteral("CREATE SEQUENCE ") + g;
    for (const Tabela &t : TabelasDoCatalogo()) {
        if (m.tabelas.contains(t.nome)) {
            planejaColunas(m, t, versaoAntes, p);
            continue;
        }
        QStringList defs;
        for (const Coluna &c : t.colunas)
            defs << QStringLiteral("  ") + c.nome + QLatin1Char(' ') + TipoSql(c);
        p.estrutura << QStringLiteral("CREATE TABLE %1 (\n%2\n)").arg(t.nome, defs.join(QStringLiteral(",\n")));
    }
    for (const Tabela &t : TabelasDoCatalogo()) {
        bool marcando = false;
        for (const Tabela::Marca &mc : t.marcas)
            marcando = marcando || marcaPorPreencher(m, t, mc);
        if (marcando && ColunaVersaoDaLinha(t) && m.gatilhos.contains(GatilhoVersaoLinha(t))) {
            p.estrutura << QStringLiteral("DROP TRIGGER ") + GatilhoVersaoLinha(t);
            p.gatilhosIdos.insert(GatilhoVersaoLinha(t));
        }
    }
    return p;
}

QStringList planejaDados(db::Conexao &con, const Metadados &m, const Plano &p, int versaoAntes)
{
    QStringList dados;
    for (const Conversao &cv : p.conversoes)
        dados << QStringLiteral("UPDATE %1 SET %2 = %3").arg(cv.tabela->nome, nomeProvisorio(*cv.coluna), cv.coluna->nome);
    for (const Conversao &cv : p.preenchidas)
        dados << sqlNumeraNaOrdemGuardada(*cv.tabela, *cv.coluna);
    // A one-row table that came after the database's version gets its row, also when an
    // upgrade that stopped halfway left it empty (the version row has its own).
    for (const Tabela &t : TabelasDoCatalogo()) {
        if (!t.umaLinha || t.versao <= versaoAntes || t.nome == QLatin1String("ESQUEMA"))
            continue;
        if (!m.tabelas.contains(t.nome) || con.valor(QStringLiteral("select count(*) from %1").arg(t.nome)).toInt() == 0)
            dados << QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(t.nome);
    }
    // A table of names made now gets the names its table already has.
    for (const Tabela &t : TabelasDoCatalogo())
        if (!t.nomesDeTabela.isEmpty() && !m.tabelas.contains(t.nome))
            dados << SqlPreencheNomes(t);
    // And a table of trigrams those of the names (filled just above, when new as well).
    for (const Tabela &t : TabelasDoCatalogo())
        if (!t.trigramasDe.isEmpty() && !m.tabelas.contains(t.nome))
            dados << SqlPreencheTrigramas(t);
    // A mark whose triggers are not there yet is set on every row from the rows there are
    // (the row-version trigger of its table dropped by the first step).
    for (const Tabela &t : TabelasDoCatalogo())
        for (const Tabela::Marca &mc : t.marcas)
            if (marcaPorPreencher(m, t, mc))
                dados << SqlPreencheMarca(t, mc);
    return dados;
}

// The changed columns' new forms in their places (the indexes on them dropped first, made
// again below); the names of the indexes dropped.
QStringList planejaTrocaDeFormas(const Metadados &m, const Plano &p, QSet<QString> &indicesIdos)
{
    QStringList r;
    for (const Conversao &cv : p.conversoes) {
        for (auto it = m.indices.begin(); it != m.indices.end(); ++it)
            if (it->tabela == cv.tabela->nome && it->colunas.contains(cv.coluna->nome) && !indicesIdos.contains(it.key())) {
                r << QStringLiteral("DROP INDEX ") + it.key();
                indicesIdos.insert(it.key());
            }
        r << QStringLiteral("ALTER TABLE %1 DROP %2").arg(cv.tabela->nome, cv.coluna->nome);
        r << QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TO %3")
                 .arg(cv.tabela->nome, nomeProvisorio(*cv.coluna), cv.coluna->nome);
    }
    return r;
}

// A table already in order keeps its positions; one that got columns, or whose columns a
// hand put out of order, gets the catalogue's order.
QStringList planejaPosicoes(const Metadados &m, const Plano &p)
{
    QStringList r;
    for (const Tabela &t : TabelasDoCatalogo()) {
        if (!m.tabelas.contains(t.nome))
            continue;
        QStringList naOrdem;
        for (const QString &c : m.ordemColunas.value(t.nome))
            if (t.coluna(c))
                naOrdem << c;
        QStringList esperada;
        for (const Coluna &c : t.colunas)
            esperada << c.nome;
        if (!p.tabelasMexidas.contains(t.nome) && naOrdem == esperada)
            continue;
        for (int i = 0; i < t.colunas.size(); ++i)
            r << QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 POSITION %3").arg(t.nome, t.colunas[i].nome).arg(i + 1);
    }
    return r;
}

QStringList planejaGatilhosEIndices(const Metadados &m, const QSet<QString> &indicesIdos, const QSet<QString> &gatilhosIdos)
{
    QStringList r;
    for (const Tabela &t : TabelasDoCatalogo()) {
        for (const Coluna &c : t.colunas)
            if (c.atribuidaPeloBanco && !m.gatilhos.contains(GatilhoDaColuna(t, c)))
                r << DdlGatilho(t, c);
        if (ColunaVersaoDaLinha(t)
            && (!m.gatilhos.contains(GatilhoVersaoLinha(t)) || gatilhosIdos.contains(GatilhoVersaoLinha(t))))
            r << DdlGatilhoVersaoLinha(t);
        if (!t.nomesDeTabela.isEmpty() && !m.gatilhos.contains(GatilhoDeNomes(t)))
            r << DdlGatilhoNomes(t);
        if (!t.trigramasDe.isEmpty() && !m.gatilhos.contains(GatilhoDeTrigramas(t)))
            r << DdlGatilhoTrigramas(t);
        for (const Tabela::Marca &mc : t.marcas) {
            if (!m.gatilhos.contains(GatilhoDaMarca(t, mc)))
                r << DdlGatilhoDaMarca(t, mc);
            if (!m.gatilhos.contains(GatilhoDaMarcaNaOrigem(t, mc)))
                r << DdlGatilhoDaMarcaNaOrigem(t, mc);
        }
    }
    for (const IndiceEsquema &i : IndicesDoEsquema()) {
        const auto it = m.indices.find(i.nome);
        if (it != m.indices.end() && !indicesIdos.contains(i.nome)) {
            if (mesmoIndice(*it, i))
                continue;
            r << QStringLiteral("DROP INDEX ") + i.nome;
        }
        r << i.sql();
    }
    return r;
}

// The data migrations of the versions after the database's (core/schema/migracoes.h), in the
// catalogue's order.
QStringList planejaMigracoes(const Metadados &m, int versaoAntes)
{
    QStringList r;
    for (const Tabela &t : TabelasDoCatalogo())
        for (const Tabela::Migracao &mig : t.migracoes) {
            if (mig.versao <= versaoAntes)
                continue;
            BancoAntesDaMigracao banco;
            banco.versao = versaoAntes;
            banco.temColuna = m.colunas.value(t.nome).contains(mig.coluna);
            r << MigracaoPorNome(mig.funcao)(t, *t.coluna(mig.coluna), banco);
        }
    return r;
}

// The last transaction: the data migrations first (on the columns as they are), then the new
// forms in their places, the columns in order, triggers and indexes, and the version stamp,
// also when only the stored version is wrong.
QStringList planejaConclusao(db::Conexao &con, const Metadados &m, const Plano &p, int versaoAntes, int versaoDepois)
{
    QSet<QString> indicesIdos;
    QStringList r = planejaMigracoes(m, versaoAntes);
    r << planejaTrocaDeFormas(m, p, indicesIdos);
    r << planejaPosicoes(m, p);
    r << planejaGatilhosEIndices(m, indicesIdos, p.gatilhosIdos);
    const QVariant guardada = m.tabelas.contains(QStringLiteral("ESQUEMA"))
                                  ? con.valor(QStringLiteral("select count(*) from ESQUEMA"))
                                  : QVariant(0);
    if (!r.isEmpty() || versaoAntes != versaoDepois || guardada.toInt() != 1) {
        r << QStringLiteral("DELETE FROM ESQUEMA");
        r << QStringLiteral("INSERT INTO ESQUEMA (VERSAO) VALUES (?)");
    }
    return r;
}

} // namespace

int VersaoDoBanco(db::Conexao &con)
{
    // One statement at every start: a database made before the version table existed is
    // told by the engine's "table unknown".
    QVariant v;
    try {
        v = con.valor(QStringLiteral("select max(VERSAO) from ESQUEMA"));
    } catch (const db::ErroBanco &e) {
        if (!e.temCodigo(isc_dsql_relation_err))
            throw;
        return 1;
    }
    return v.isNull() ? 1 : std::max(1, v.toInt());
}

ResultadoAtualizacao AtualizaEsquemaDoBanco(db::Conexao &con)
{
    ResultadoAtualizacao r;
    r.versaoAntes = VersaoDoBanco(con);
    r.versaoDepois = VersaoAtual();
    recusaVersaoPosterior(r);
    const Metadados m = leMetadados(con);

    // 1. What is missing: generators, tables, columns, and the new forms of changed columns.
    const Plano plano = planejaEstrutura(m, r.versaoAntes);
    executaJuntos(con, plano.estrutura, {}, r.comandos);
    // The data step runs on tables whose format the structure step just changed: on a fresh
    // attachment, so that nothing the engine kept of their old forms (compiled requests,
    // formats; the upgrade's attachment is the database's only one) outlives the change.
    if (!plano.estrutura.isEmpty())
        con.reconecta();

    // 2. The data: converted values, and the database's own numbering of the rows there.
    executaJuntos(con, planejaDados(con, m, plano, r.versaoAntes), {}, r.comandos);

    // 3. The new forms in their places, the columns in order, triggers, indexes, the data
    // migrations, the version.
    executaJuntos(con, planejaConclusao(con, m, plano, r.versaoAntes, r.versaoDepois), {r.versaoDepois}, r.comandos);
    return r;
}

bool HaOQueAtualizar(db::Conexao &con)
{
    ResultadoAtualizacao r;
    r.versaoAntes = VersaoDoBanco(con);
    r.versaoDepois = VersaoAtual();
    recusaVersaoPosterior(r);
    if (r.versaoAntes != r.versaoDepois)
        return true;
    const Metadados m = leMetadados(con);
    const Plano plano = planejaEstrutura(m, r.versaoAntes);
    return !plano.estrutura.isEmpty() || !plano.conversoes.isEmpty()
        || !planejaConclusao(con, m, plano, r.versaoAntes, r.versaoDepois).isEmpty();
}

QString MensagemBancoAntigo(const QString &caminho)
{
    return QStringLiteral("O banco de dados %1 foi criado por uma versão anterior do sistema e precisa ser "
                          "atualizado antes de ser usado.\r\r"
                          "Feche o sistema, faça uma cópia de segurança do banco e execute o comando\r\r"
                          "    %2 --atualiza %1\r\r"
                          "O sistema será encerrado.")
        .arg(caminho, QDir::toNativeSeparators(QDir(QCoreApplication::applicationDirPath())
                                                   .filePath(QStringLiteral("vorelix-newdb"))));
}

} // namespace vx::schema
