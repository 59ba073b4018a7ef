// The row version: every write of a guarded row gives it a new version, and a change made
// from a row read before another station's change is refused, even when both stations are
// logged in as the same user within the same minute (the same audit stamp).

#include "core/db/dataset.h"
#include "core/db/gravacao_conjunta.h"
#include "core/modulos/modulo_dados.h"
#include "core/modulos/tfmodulepa.h"
#include "core/schema/catalogo.h"
#include "test_modulos_comum.h"

#include <functional>

using namespace vx;
using namespace vx::db;
using vx::teste::ModulosBanco;

namespace {

QVariant versaoNoBanco(Conexao &c, const QString &codigo)
{
    return c.valor(QStringLiteral("select VERSAOREG from COR where CODIGO = ? and FLAG <> 3"), {codigo});
}

QString tipoNoBanco(Conexao &c, const QString &codigo)
{
    return c.valor(QStringLiteral("select TIPO from COR where CODIGO = ? and FLAG <> 3"), {codigo}).toString();
}

DataSet *corAberta(const QString &codigo)
{
    DataSet *cor = FModulePA->IBDSCor;
    cor->close();
    cor->setSql(QStringLiteral("select * from Cor where Flag <> 3 order by Codigo"));
    cor->open();
    EXPECT_TRUE(cor->locate(QStringLiteral("CODIGO"), {codigo}));
    return cor;
}

} // namespace

TEST(VersaoLinha, TodaTabelaGuardadaTemAVersaoNaGuardaENoGatilho)
{
    const QString v = schema::ColunaVersaoLinha();
    ASSERT_EQ(v, QStringLiteral("VERSAOREG"));
    const QStringList ddl = schema::Ddl();
    EXPECT_TRUE(ddl.contains(QStringLiteral("CREATE SEQUENCE ") + schema::GeradorVersaoLinha()));
    for (const schema::Tabela &t : schema::TabelasDoCatalogo()) {
        SCOPED_TRACE(t.nome.toStdString());
        const schema::Coluna *c = schema::ColunaVersaoDaLinha(t);
        EXPECT_EQ(c != nullptr, t.guarda);
        if (!c)
            continue;
        EXPECT_EQ(c->tipo, schema::TipoColuna::BigInt);
        // Kept by the database: never written by the statements, read by the refresh.
        EXPECT_FALSE(schema::SqlInsert(t).contains(v));
        EXPECT_FALSE(schema::SqlModify(t).contains(v + QStringLiteral(" = :") + v));
        if (t.comandos & schema::Modificar) {
            EXPECT_TRUE(schema::SqlModify(t).contains(v + QStringLiteral(" = :OLD_") + v));
        }
        if (t.comandos & schema::Excluir) {
            EXPECT_TRUE(schema::SqlDelete(t).contains(v + QStringLiteral(" = :OLD_") + v));
        }
        if (t.comandos & schema::Atualizar) {
            EXPECT_TRUE(schema::SqlRefresh(t).contains(v));
        }
        EXPECT_TRUE(ddl.contains(schema::DdlGatilhoVersaoLinha(t)));
    }
}

// Every write gives the row a new version, whoever writes it; the dataset holds the version
// it wrote, so that it can write the row again without reading it anew.
TEST_F(ModulosBanco, CadaGravacaoDaUmaVersaoNovaQueOConjuntoGuarda)
{
    DataSet *cor = FModulePA->IBDSCor;
    cor->setSql(QStringLiteral("select * from Cor where Flag <> 3 order by Codigo"));
    cor->open();
    cor->append();
    cor->campo(QStringLiteral("CODIGO")).setAsString(QStringLiteral("020"));
    cor->campo(QStringLiteral("TIPO")).setAsString(QStringLiteral("AZUL"));
    cor->post();
    const QVariant v1 = versaoNoBanco(outra(), QStringLiteral("020"));
    ASSERT_FALSE(v1.isNull());
    EXPECT_EQ(cor->campo(QStringLiteral("VERSAOREG")).valor().toLongLong(), v1.toLongLong());

    qlonglong anterior = v1.toLongLong();
    for (const char *tipo : {"VERDE", "ROXO", "ROSA"}) {
        SCOPED_TRACE(tipo);
        cor->edit();
        cor->campo(QStringLiteral("TIPO")).setAsString(QString::fromLatin1(tipo));
        cor->post();
        EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('|').toStdString();
        EXPECT_EQ(tipoNoBanco(outra(), QStringLiteral("020")), QString::fromLatin1(tipo));
        const qlonglong agora = versaoNoBanco(outra(), QStringLiteral("020")).toLongLong();
        EXPECT_GT(agora, anterior);
        EXPECT_EQ(cor->campo(QStringLiteral("VERSAOREG")).valor().toLongLong(), agora);
        anterior = agora;
    }
    // A statement of another writer moves it too.
    outra().executa("update COR set TIPO = 'CINZA' where CODIGO = '020'");
    EXPECT_GT(versaoNoBanco(outra(), QStringLiteral("020")).toLongLong(), anterior);

    // The delete still marks the row and keeps it.
    cor->reconsulta();
    ASSERT_TRUE(cor->locate(QStringLiteral("CODIGO"), {QStringLiteral("020")}));
    cor->deleteRecord();
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('|').toStdString();
    EXPECT_EQ(outra().valor("select FLAG from COR where CODIGO = '020'").toInt(), 3);
}

// Two stations logged in as the same user, within the same minute: the stamp is the same,
// only the version tells the changes apart.  A save from a row read before the other
// station's change is refused with the conflict message, and the other station's values
// stay; 200 rounds, each side stale in turn, not one silent overwrite.
TEST_F(ModulosBanco, MesmoUsuarioNoMesmoMinutoGravacaoDeLinhaVelhaERecusada)
{
    outra().executa("insert into COR (CODIGO, TIPO, UDHUM, FLAG) values ('020', 'ORIGINAL', 's0', 1)");

    // This station's data module is stale: the other station (a unit of work on its own
    // connection, the same user and clock) changed the row after it was read.
    auto moduloVelho = [&](int rodada) {
        DataSet *cor = corAberta(QStringLiteral("020"));
        {
            GravacaoConjunta outraEstacao(&outra());
            DataSet *dela = outraEstacao.conjunto(FModulePA->IBDSCor);
            dela->setSql(QStringLiteral("select * from Cor where Flag <> 3 and Codigo = '020'"));
            dela->open();
            dela->edit();
            dela->campo(QStringLiteral("TIPO")).setAsString(QStringLiteral("OUTRA %1").arg(rodada));
            outraEstacao.grava(dela);
            outraEstacao.confirma();
        }
        msgs.limpa();
        cor->edit();
        cor->campo(QStringLiteral("TIPO")).setAsString(QStringLiteral("VELHA %1").arg(rodada));
        cor->post();
        EXPECT_EQ(msgs.textos(), QStringList{MsgRegistroAlteradoPorOutro()});
        return tipoNoBanco(outra(), QStringLiteral("020")) == QStringLiteral("OUTRA %1").arg(rodada);
    };
    // The other station's unit of work is stale: this station's data module changed the row
    // after it was read there.
    auto conjuntaVelha = [&](int rodada) {
        GravacaoConjunta outraEstacao(&outra());
        DataSet *dela = outraEstacao.conjunto(FModulePA->IBDSCor);
        dela->setSql(QStringLiteral("select * from Cor where Flag <> 3 and Codigo = '020'"));
        dela->open();
        DataSet *cor = corAberta(QStringLiteral("020"));
        cor->edit();
        cor->campo(QStringLiteral("TIPO")).setAsString(QStringLiteral("DESTA %1").arg(rodada));
        cor->post();
        dela->edit();
        dela->campo(QStringLiteral("TIPO")).setAsString(QStringLiteral("VELHA %1").arg(rodada));
        EXPECT_THROW(outraEstacao.grava(dela), RegistroAlterado);
        outraEstacao.desfaz();
        return tipoNoBanco(outra(), QStringLiteral("020")) == QStringLiteral("DESTA %1").arg(rodada);
    };

    const QString carimbo = CarimboUDHUM(2);
    int sobrescritas = 0;
    for (int rodada = 0; rodada < 200; ++rodada) {
        SCOPED_TRACE(rodada);
        const bool guardou = rodada % 2 == 0 ? moduloVelho(rodada) : conjuntaVelha(rodada);
        if (!guardou)
            ++sobrescritas;
        // Both stations stamp the same text: the stamp alone could not tell them apart.
        EXPECT_EQ(outra().valor("select UDHUM from COR where CODIGO = '020'").toString(), carimbo);
        if (HasFailure())
            break;
    }
    EXPECT_EQ(sobrescritas, 0);
}

// A form's select of chosen columns without the version still writes, guarded by the key,
// the stamp and the state as before.
TEST_F(ModulosBanco, SelectSemAVersaoGravaComAGuardaDoCarimbo)
{
    outra().executa("insert into COR (CODIGO, TIPO, UDHUM, FLAG) values ('020', 'ORIGINAL', 's0', 1)");
    DataSet *cor = FModulePA->IBDSCor;
    cor->setSql(QStringLiteral("select CODIGO, TIPO, UDHUM, FLAG from Cor where Flag <> 3 order by Codigo"));
    cor->open();
    ASSERT_TRUE(cor->locate(QStringLiteral("CODIGO"), {QStringLiteral("020")}));
    cor->edit();
    cor->campo(QStringLiteral("TIPO")).setAsString(QStringLiteral("NOVA"));
    cor->post();
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('|').toStdString();
    EXPECT_EQ(tipoNoBanco(outra(), QStringLiteral("020")), QStringLiteral("NOVA"));

    outra().executa("update COR set TIPO = 'DA OUTRA', UDHUM = 's-outra' where CODIGO = '020'");
    cor->edit();
    cor->campo(QStringLiteral("TIPO")).setAsString(QStringLiteral("VELHA"));
    cor->post();
    EXPECT_EQ(msgs.textos(), QStringList{MsgRegistroAlteradoPorOutro()});
    EXPECT_EQ(tipoNoBanco(outra(), QStringLiteral("020")), QStringLiteral("DA OUTRA"));
}

// A row written before the database had versions (none stored) is written as any other,
// and gets one.
TEST_F(ModulosBanco, LinhaSemVersaoGravadaAntesGanhaUmaNaPrimeiraGravacao)
{
    outra().executa("insert into COR (CODIGO, TIPO, UDHUM, FLAG) values ('020', 'ORIGINAL', 's0', 1)");
    outra().executa("alter trigger TV_COR inactive");
    outra().executa("update COR set VERSAOREG = null where CODIGO = '020'");
    outra().executa("alter trigger TV_COR active");
    ASSERT_TRUE(versaoNoBanco(outra(), QStringLiteral("020")).isNull());
    DataSet *cor = corAberta(QStringLiteral("020"));
    EXPECT_TRUE(VersaoDaLinha(*cor).isNull());
    cor->edit();
    cor->campo(QStringLiteral("TIPO")).setAsString(QStringLiteral("NOVA"));
    cor->post();
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('|').toStdString();
    EXPECT_EQ(tipoNoBanco(outra(), QStringLiteral("020")), QStringLiteral("NOVA"));
    EXPECT_FALSE(versaoNoBanco(outra(), QStringLiteral("020")).isNull());
}

TEST(VersaoLinha, MesmaVersaoECarimboLido)
{
    const struct {
        QVariant a, b;
        bool mesma;
    } casos[] = {
        {QVariant(), QVariant(), true},
        {QVariant(QMetaType::fromType<qlonglong>()), QVariant(), true},
        {QVariant(qlonglong(7)), QVariant(7), true},
        {QVariant(qlonglong(7)), QVariant(qlonglong(8)), false},
        {QVariant(qlonglong(7)), QVariant(), false},
        {QVariant(), QVariant(qlonglong(7)), false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(MesmaVersao(c.a, c.b), c.mesma) << c.a.toString().toStdString() << " " << c.b.toString().toStdString();
}
