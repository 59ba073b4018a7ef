// The rest of a list read through its reader unsorted, each row with its DB_KEY: the dataset
// sorts it as the server sorts the list's own select (nulls first going up and last going
// down, negative numbers before positive ones, texts by their bytes as if padded with blanks,
// a character below the blank after the shorter text), rows alike in every column of the
// order by their place in the table.  Read to the end, the list shows the server's order.

#include "test_db_comum.h"

#include "core/db/dataset.h"
#include "core/db/transacao.h"

using namespace vx;
using namespace vx::db;

namespace {

class DbOrdemDoResto : public vx::teste::BancoTemporario
{
protected:
    void SetUp() override
    {
        BancoTemporario::SetUp();
        if (HasFatalFailure())
            return;
        con.executa(QStringLiteral("create table T (ID integer not null primary key, N integer, NOME varchar(40))"));
        // Inserted by ID, so that the rows' places in the table follow their IDs.  The texts
        // share their first 24 bytes or their first 8; a tab (below the blank) ends some.
        const QString p = QStringLiteral("FABRICA DE CALCADOS DO NORTE");
        const QString tab = QStringLiteral("\t");
        const QList<QVariantList> linhas{
            {1, 5, p + QStringLiteral(" A")},   {2, -3, p + QStringLiteral(" ")}, {3, QVariant(), QStringLiteral("Z")},
            {4, 7, QStringLiteral("ABCDEFGH")}, {5, 7, QStringLiteral("ABCDEFGH") + tab}, {6, 7, QVariant()},
            {7, 0, QStringLiteral("Z") + tab},  {8, -3, p + tab},                    {9, 5, p},
            {10, 7, QStringLiteral("ABCDEFGH")}, {11, 12, QStringLiteral("AB")},     {12, -40, QStringLiteral("AB ")},
        };
        for (const QVariantList &l : linhas)
            con.executa(QStringLiteral("insert into T (ID, N, NOME) values (?, ?, ?)"), l);
    }

    // The IDs as the server orders the rows (ties by their place: their ID).
    QStringList doServidor(const QString &ordem)
    {
        QStringList r;
        for (const QVariantList &l : con.linhas(QStringLiteral("select ID from T order by %1, ID").arg(ordem)))
            r << l.at(0).toString();
        return r;
    }

    // The IDs as the list shows them read to the end: its first row read by the server, the
    // rest through a reader of the table in its stored order, sorted by the dataset.
    QStringList daLista(const QString &ordem, const QList<DataSet::ParteOrdem> &partes)
    {
        Transacao tr(&con, QStringLiteral("IBTrOrdem"));
        DataSet ds(&con, &tr, QStringLiteral("IBDSOrdem"));
        ds.setSql(QStringLiteral("select ID, N, NOME from T order by %1").arg(ordem));
        int lidos = 0;
        ds.setLeitorDoResto(
            [&](DataSet &d) {
                ++lidos;
                DataSet::SelectDoResto r;
                r.sql = QStringLiteral("select ID, N, NOME, rdb$db_key from T where ID <> :PRIMEIRA");
                r.parametros.insert(QStringLiteral("PRIMEIRA"), d.valorEm(0, d.indiceCampo(QStringLiteral("ID"))));
                r.ordem = partes;
                return r;
            },
            1);
        ds.abreGradual(1);
        ds.last();
        EXPECT_EQ(lidos, 1) << "the rest was not read through its reader";
        QStringList r;
        const int id = ds.indiceCampo(QStringLiteral("ID"));
        for (int i = 0; i < ds.linhasLidas(); ++i)
            r << ds.valorEm(i, id).toString();
        return r;
    }
};

TEST_F(DbOrdemDoResto, RestoOrdenadoPeloProgramaComoOServidorOrdena)
{
    struct Caso {
        const char *ordem;
        QList<DataSet::ParteOrdem> partes;
    };
    const Caso casos[] = {
        {"N", {{QStringLiteral("N"), false}}},
        {"N desc", {{QStringLiteral("N"), true}}},
        {"N, NOME", {{QStringLiteral("N"), false}, {QStringLiteral("NOME"), false}}},
        {"N desc, NOME desc", {{QStringLiteral("N"), true}, {QStringLiteral("NOME"), true}}},
        {"NOME", {{QStringLiteral("NOME"), false}}},
        {"NOME desc", {{QStringLiteral("NOME"), true}}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.ordem);
        const QString ordem = QString::fromLatin1(c.ordem);
        const QStringList servidor = doServidor(ordem);
        ASSERT_EQ(servidor.size(), 12);
        EXPECT_EQ(daLista(ordem, c.partes), servidor);
    }
}

} // namespace
