// A database made by an earlier version of the program, with rows in every table, brought up
// to date by `vorelix-newdb --atualiza` (run through the command's own entry function, or the
// tool itself where a process matters): its metadata ends equal to a new database's, its
// rows unchanged, the original kept under a dated name, a second run changes nothing, and
// every statement of the catalogue runs on it.  Databases upgraded by hand or halfway come up
// to date too; one of a later version is refused untouched; the upgrade killed at any moment
// leaves the original whole and the next run completes it.  On a server:
// test_schema_atualizacao_servidor.cpp.

#include "core/backup/servico_manutencao.h"
#include "core/db/conexao.h"
#include "core/db/erro_banco.h"
#include "core/db/transacao.h"
#include "core/schema/atualizacao.h"
#include "core/schema/atualizacao_na_copia.h"
#include "core/schema/catalogo.h"
#include "core/schema/comando_newdb.h"
#include "support/banco_antigo.h"
#include "support/banco_teste.h"
#include "support/disco_cheio.h"
#include "support/servidor_caido.h"
#include "test_schema_apoio.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

using namespace vx;
using namespace vx::schema;

namespace {

using Saida = teste::SaidaNewdb;
// The command as the shell runs it.
constexpr auto &newdb = teste::RodaNewdb;

// Waits until this process no longer has the file open: the embedded engine writes a
// database's pages from its cache and closes the file a moment after the last detach, and
// anything written to the file before that may be written over.
bool esperaArquivoFechado(const QString &caminho)
{
    const QString alvo = QFileInfo(caminho).canonicalFilePath();
    QElapsedTimer relogio;
    relogio.start();
    while (relogio.elapsed() < 30000) {
        bool aberto = false;
        const QDir fds(QStringLiteral("/proc/self/fd"));
        for (const QString &fd : fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
            aberto = aberto || QFileInfo(fds.filePath(fd)).symLinkTarget() == alvo;
        if (!aberto)
            return true;
        QThread::msleep(10);
    }
    return false;
}

// The tool itself, as a process.
Saida ferramenta(const QStringList &args, const QProcessEnvironment &ambiente = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(ambiente);
    p.start(teste::PastaProgramas() + QStringLiteral("/vorelix-newdb"), args);
    Saida s;
    if (!p.waitForStarted() || !p.waitForFinished(300000))
        return s;
    s.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    s.out = QString::fromUtf8(p.readAllStandardOutput());
    s.err = QString::fromUtf8(p.readAllStandardError());
    return s;
}

QStringList esquemaDe(const QString &caminho)
{
    db::Conexao con;
    con.conecta(caminho, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    return teste::RetratoEsquema(con);
}

constexpr auto &esquemaNovo = teste::EsquemaDeBancoNovo;

class AtualizaBanco : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(pasta.isValid()); }

    // A database of `versao` with two rows in every table, then `mexe` run on it (a hand's
    // work, a stopped upgrade).
    void criaAntigo(int versao, const std::function<void(db::Conexao &)> &mexe = {})
    {
        teste::CopiaBancoNaVersao(versao, caminho);
        con.conecta(caminho, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        teste::PreencheTabelas(con, versao, 2);
        if (mexe)
            mexe(con);
        dadosAntes = teste::RetratoDados(con, versao);
        esquemaAntes = teste::RetratoEsquema(con);
        versaoDados = versao;
        con.desconecta();
    }

    // Upgrades, then checks what every upgrade must give.
    void atualizaEConfere()
    {
        const Saida s = newdb({QStringLiteral("--atualiza"), caminho});
        ASSERT_EQ(s.status, 0) << s.err.toStdString();
        EXPECT_TRUE(s.out.contains(QStringLiteral("\nBanco %1 atualizado da versão ").arg(caminho))) << s.out.toStdString();
        confereGuardado(s.out);

        con.conecta(caminho, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        EXPECT_EQ(VersaoDoBanco(con), VersaoAtual());
        EXPECT_EQ(con.valor(QStringLiteral("select count(*) from ESQUEMA")).toInt(), 1);
        EXPECT_EQ(teste::RetratoEsquema(con), esquemaNovo());
        EXPECT_EQ(teste::RetratoDados(con, versaoDados), dadosAntes);
        // A one-row table that came after the database's version has its row, as in a new
        // database.
        for (const Tabela &t : TabelasDoCatalogo()) {
            if (t.umaLinha && t.versao > versaoDados && t.nome != QLatin1String("ESQUEMA")) {
                EXPECT_EQ(con.valor(QStringLiteral("select count(*) from %1").arg(t.nome)).toInt(), 1) << t.nome.toStdString();
            }
        }
        // Every mark says what the rows there are say (set without changing a row's version:
        // the rows above kept theirs).
        for (const Tabela &t : TabelasDoCatalogo())
            for (const Tabela::Marca &mc : t.marcas)
                EXPECT_EQ(con.valor(QStringLiteral("select count(*) from %1 a where %2 is distinct from "
                                                   "iif(exists(select 1 from %3 b where b.%4 = a.%5), 1, 0)")
                                        .arg(t.nome, mc.coluna, mc.deTabela, mc.deColuna, mc.colunaDaqui))
                              .toInt(),
                          0)
                    << t.nome.toStdString() << "." << mc.coluna.toStdString();
        con.desconecta();
        // Again: nothing to do, nothing changed.
        const Saida outra = newdb({QStringLiteral("--atualiza"), caminho});
        ASSERT_EQ(outra.status, 0) << outra.err.toStdString();
        EXPECT_EQ(outra.out, QStringLiteral("O banco %1 já está atualizado (esquema versão %2).\n").arg(caminho).arg(VersaoAtual()));
        EXPECT_EQ(esquemaDe(caminho), esquemaNovo());
    }

    // The original, kept under the dated name the upgrade told, still opens with the rows and
    // the version it had; nothing else of the upgrade's is left beside it.
    void confereGuardado(const QString &saida)
    {
        static const QRegularExpression guardado(QStringLiteral("guardado em (.*)\\.\n"));
        const QRegularExpressionMatch m = guardado.match(saida);
        ASSERT_TRUE(m.hasMatch()) << saida.toStdString();
        const QString anterior = m.captured(1);
        EXPECT_TRUE(QFileInfo(anterior).fileName().startsWith(QStringLiteral("ANTIGO-anterior-"))) << anterior.toStdString();
        db::Conexao c;
        c.conecta(anterior, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        EXPECT_EQ(teste::RetratoEsquema(c), esquemaAntes);
        EXPECT_EQ(teste::RetratoDados(c, versaoDados), dadosAntes);
        EXPECT_EQ(c.valor(QStringLiteral("select MON$SHUTDOWN_MODE from MON$DATABASE")).toInt(), 0);
        c.desconecta();
        EXPECT_EQ(QDir(pasta.path()).entryList({QStringLiteral("~*"), QStringLiteral("ANTIGO-*")}, QDir::Files),
                  QStringList{QFileInfo(anterior).fileName()});
        QFile::remove(anterior);
    }

    QTemporaryDir pasta;
    QString caminho = pasta.filePath(QStringLiteral("ANTIGO.FDB"));
    db::Conexao con;
    QStringList dadosAntes;
    QStringList esquemaAntes;
    int versaoDados = 0;
};

class AtualizaDaVersao : public AtualizaBanco, public ::testing::WithParamInterface<int> {};

// The first schema, one in the middle (only indexes and the version table missing), and the
// previous one (a database the last landed program made: only the version table missing).
TEST_P(AtualizaDaVersao, FicaIgualAUmBancoNovoComOsMesmosDados)
{
    const int versao = GetParam() > 0 ? GetParam() : VersaoAtual() + GetParam();
    ASSERT_LT(versao, VersaoAtual());
    criaAntigo(versao);
    EXPECT_NE(esquemaDe(caminho), esquemaNovo());
    atualizaEConfere();
}

INSTANTIATE_TEST_SUITE_P(Versoes, AtualizaDaVersao, ::testing::Values(1, 5, -1));

// Another station attached to the database: the upgrade names it and changes nothing; once
// it has gone, the upgrade runs.
TEST_F(AtualizaBanco, RecusaEnquantoOutraEstacaoEstaLigadaENomeiaAEstacao)
{
    criaAntigo(VersaoAtual() - 1);
    const QStringList antes = esquemaDe(caminho);
    {
        db::Conexao estacao;
        estacao.conecta(caminho, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        EXPECT_EQ(OutrasEstacoes(estacao), QStringList());   // itself is not another station
        db::Conexao segunda;
        segunda.conecta(caminho, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        ASSERT_EQ(OutrasEstacoes(estacao).size(), 1);
        EXPECT_TRUE(OutrasEstacoes(estacao).front().startsWith(QStringLiteral("usuário SYSDBA, ")))
            << OutrasEstacoes(estacao).front().toStdString();
        segunda.desconecta();

        const Saida s = newdb({QStringLiteral("--atualiza"), caminho});
        EXPECT_EQ(s.status, 1);
        EXPECT_TRUE(s.out.isEmpty()) << s.out.toStdString();
        EXPECT_TRUE(s.err.startsWith(QStringLiteral("O banco %1 não foi atualizado: há 1 conexão(ões) de outras estações com ele:\n"
                                                     "  usuário SYSDBA, ")
                                         .arg(caminho)))
            << s.err.toStdString();
        EXPECT_TRUE(s.err.contains(QStringLiteral("Feche o sistema em todas as estações"))) << s.err.toStdString();
        EXPECT_EQ(VersaoDoBanco(estacao), VersaoAtual() - 1);
    }
    EXPECT_EQ(esquemaDe(caminho), antes);
    atualizaEConfere();
}

// A disk that cannot hold the upgrade's copies: refused before anything changes, the message
// saying how much is needed and where; the database as it was, nothing beside it.
TEST_F(AtualizaBanco, DiscoSemEspacoParaAsCopiasRecusaAntesDeMudar)
{
    criaAntigo(VersaoAtual() - 1);
    const qint64 tamanho = QFileInfo(caminho).size();
    teste::DiscoCheio disco(pasta.filePath(QStringLiteral("disco")), int((tamanho + (qint64(8) << 20)) / 1024));
    ASSERT_TRUE(disco.montado()) << disco.motivo().toStdString();
    const QString banco = QDir(disco.pasta()).filePath(QStringLiteral("VORELIX.FDB"));
    ASSERT_TRUE(QFile::copy(caminho, banco));
    disco.enche(qint64(4) << 20);   // room for a few pages, not for a copy
    const Saida s = ferramenta({QStringLiteral("--atualiza"), banco});
    EXPECT_EQ(s.status, 1) << s.out.toStdString();
    const QRegularExpression recusa(
        QStringLiteral("^O banco %1 não foi atualizado: não há espaço em disco para as cópias do banco\\.  A atualização "
                       "precisa de [0-9,]+ MB livres \\(([0-9]+) bytes: duas cópias do banco, de [0-9,]+ MB, e uma margem\\) "
                       "na pasta %2/, que tem [0-9,]+ MB \\(([0-9]+) bytes\\)\\.")
            .arg(QRegularExpression::escape(banco), QRegularExpression::escape(disco.pasta())));
    const QRegularExpressionMatch m = recusa.match(s.err);
    ASSERT_TRUE(m.hasMatch()) << s.err.toStdString();
    EXPECT_GE(m.captured(1).toLongLong(), 2 * tamanho);
    EXPECT_LT(m.captured(2).toLongLong(), m.captured(1).toLongLong());
    EXPECT_TRUE(s.err.contains(QStringLiteral("nada mudou"))) << s.err.toStdString();
    EXPECT_EQ(disco.arquivos(), QStringList{QStringLiteral("VORELIX.FDB")});
    EXPECT_EQ(esquemaDe(banco), esquemaAntes);
    db::Conexao c;
    c.conecta(banco, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    EXPECT_EQ(teste::RetratoDados(c, versaoDados), dadosAntes);
    EXPECT_EQ(c.valor(QStringLiteral("select MON$SHUTDOWN_MODE from MON$DATABASE")).toInt(), 0);
    c.desconecta();
}

// A copy in which the engine's validation finds errors never takes the database's place: the
// tool refuses, naming them, and the database stays as it was, open to the stations.
TEST_F(AtualizaBanco, CopiaComErrosNaoTomaOLugarDoBanco)
{
    criaAntigo(VersaoAtual() - 1);
    // The first data page of a table the upgrade does not read, found through its pointer
    // page: the index of its records made garbage.
    con.conecta(caminho, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    const qint64 ponteiros = con.valor(QStringLiteral("select p.RDB$PAGE_NUMBER from RDB$PAGES p join RDB$RELATIONS r "
                                                      "on r.RDB$RELATION_ID = p.RDB$RELATION_ID "
                                                      "where p.RDB$PAGE_TYPE = 4 and r.RDB$RELATION_NAME = 'MUNIC'"))
                                 .toLongLong();
    con.desconecta();
    ASSERT_TRUE(esperaArquivoFechado(caminho));
    {
        constexpr qint64 pagina = 8192;
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(ponteiros * pagina + 32));   // the pointer page's first data page
        quint32 dados = 0;
        ASSERT_EQ(f.read(reinterpret_cast<char *>(&dados), 4), 4);
        ASSERT_TRUE(f.seek(qint64(dados) * pagina + 24));   // the data page's index of records
        ASSERT_EQ(f.write(QByteArray(8, '\xff')), 8);
    }
    const Saida s = ferramenta({QStringLiteral("--atualiza"), caminho});
    EXPECT_EQ(s.status, 1);
    // The damaged page named, by the count of the whole validation or, when the engine lost
    // that count, by the line of the validation of the tables.
    EXPECT_TRUE(s.err.startsWith(QStringLiteral("O banco %1 não foi atualizado: falhou a verificação da cópia.  O banco ficou "
                                                 "como estava.\nMensagem do banco de dados: a validação do banco de dados "
                                                 "encontrou erros na cópia atualizada:\n  ")
                                     .arg(caminho)))
        << s.err.toStdString();
    EXPECT_TRUE(s.err.contains(QLatin1String("Number of data page errors")) || s.err.contains(QLatin1String("Error: Data page")))
        << s.err.toStdString();
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{QStringLiteral("ANTIGO.FDB")});
    con.conecta(caminho, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    EXPECT_EQ(teste::RetratoEsquema(con), esquemaAntes);
    EXPECT_EQ(con.valor(QStringLiteral("select MON$SHUTDOWN_MODE from MON$DATABASE")).toInt(), 0);
}

TEST_F(AtualizaBanco, ValoresConvertidosEOrdemDosItensExistentes)
{
    // Amounts once stored as DOUBLE, one not exact in binary; items stored in an order of
    // their own before the entry order existed.
    criaAntigo(1, [](db::Conexao &c) {
        c.executa(QStringLiteral("update PAPEDC set VREXP = 0.1e0 + 0.2e0, PESOVOL = 1234.56785e0"));
        for (const char *cod : {"9", "3", "7"})
            c.executa(QStringLiteral("insert into PADFITEM (CODDF, CODPROD, QUANT, FLAG) values ('77', ?, 2.5e0, 1)"),
                      {QString::fromLatin1(cod)});
    });
    ASSERT_EQ(newdb({QStringLiteral("--atualiza"), caminho}).status, 0);
    con.conecta(caminho, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    const auto conf = con.linhas(QStringLiteral("select distinct cast(VREXP as varchar(20)), cast(PESOVOL as varchar(20)) from PAPEDC"));
    ASSERT_EQ(conf.size(), 1u);
    EXPECT_EQ(conf[0][0].toString(), QStringLiteral("0.3000"));
    EXPECT_EQ(conf[0][1].toString(), QStringLiteral("1234.5679"));  // rounded once, half away from zero

    // Every row got its number, the items in the order they were stored; the next one goes after.
    EXPECT_EQ(con.valor(QStringLiteral("select count(*) from PADFITEM where SEQ is null")).toInt(), 0);
    QStringList ordem;
    for (const QVariantList &l : con.linhas(QStringLiteral("select CODPROD from PADFITEM where CODDF = '77' order by SEQ")))
        ordem << l[0].toString();
    EXPECT_EQ(ordem, (QStringList{"9", "3", "7"}));
    con.executa(QStringLiteral("insert into PADFITEM (CODDF, CODPROD, FLAG) values ('77', '1', 1)"));
    EXPECT_EQ(con.valor(QStringLiteral("select CODPROD from PADFITEM where SEQ = (select max(SEQ) from PADFITEM)")).toString(),
              QStringLiteral("1"));
}

// The entry order of the items stored before it existed.  A plain scan of a table reads the
// rows in their stored order, which is the order the program listed them in; the records of
// hundreds of items cross the boundaries where the record key's bytes stop sorting as the
// record numbers do, and items deleted and entered again may take freed places.
struct TabelaDeItens {
    const char *tabela;
    const char *insere;   // CODDF, PROD
};

const TabelaDeItens tabelasDeItens[] = {
    {"PADFITEM", "insert into PADFITEM (CODDF, CODPROD, PROD, QUANT, FLAG) values (?, '1', ?, 1, 1)"},
    {"MPDFITEM", "insert into MPDFITEM (CODDF, CODFORNEC, MODELO, CODPROD, PROD, QUANT, FLAG) values (?, 5, '01', '1', ?, 1, 1)"},
    {"MDDFITEM", "insert into MDDFITEM (CODDF, CODFORNEC, CODPROD, PROD, QUANT, FLAG) values (?, 5, '1', ?, 1, 1)"},
};

using OrdemPorDocumento = QMap<QString, QStringList>;

OrdemPorDocumento ordemDosItens(db::Conexao &con, const QString &tabela, const QString &ordem)
{
    OrdemPorDocumento r;
    for (const QVariantList &l : con.linhas(QStringLiteral("select CODDF, PROD from %1 %2").arg(tabela, ordem)))
        r[l[0].toString().trimmed()] << l[1].toString();
    return r;
}

// A document of 417 items and one of 12 in every item table, some of the first deleted and
// entered again after the second was stored.
void poeDocumentos(db::Conexao &con)
{
    for (const TabelaDeItens &t : tabelasDeItens) {
        const QString ins = QString::fromLatin1(t.insere);
        for (int i = 1; i <= 417; ++i)
            con.executa(ins, {QStringLiteral("A"), QStringLiteral("ITEM-%1").arg(i)});
        for (int i = 1; i <= 12; ++i)
            con.executa(ins, {QStringLiteral("B"), QStringLiteral("ITEM-%1").arg(i)});
        con.executa(QStringLiteral("delete from %1 where CODDF = 'A' and PROD in ('ITEM-3', 'ITEM-200', 'ITEM-301')")
                        .arg(QString::fromLatin1(t.tabela)));
        // Read once more: the deleted records are cleared and their places free.
        con.valor(QStringLiteral("select count(*) from %1").arg(QString::fromLatin1(t.tabela)));
        for (const char *p : {"ITEM-3", "ITEM-200", "ITEM-301"})
            con.executa(ins, {QStringLiteral("A"), QString::fromLatin1(p)});
    }
}

TEST_F(AtualizaBanco, ItensGuardadosAntesDaOrdemGanhamAOrdemEmQueForamGuardados)
{
    teste::CopiaBancoNaVersao(4, caminho);
    con.conecta(caminho, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    poeDocumentos(con);
    QMap<QString, OrdemPorDocumento> guardada;
    for (const TabelaDeItens &t : tabelasDeItens)
        guardada[t.tabela] = ordemDosItens(con, t.tabela, QString());
    con.desconecta();

    const Saida s = newdb({QStringLiteral("--atualiza"), caminho});
    ASSERT_EQ(s.status, 0) << s.err.toStdString();
    con.conecta(caminho, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    for (const TabelaDeItens &t : tabelasDeItens) {
        SCOPED_TRACE(t.tabela);
        EXPECT_EQ(ordemDosItens(con, t.tabela, QStringLiteral("order by SEQ")), guardada[t.tabela]);
        EXPECT_EQ(guardada[t.tabela]["A"].size(), 417);
    }
}

// What versions 5 to 9 ran on the stored items: numbers given out sorted on the record key.
void numeraComoAsVersoesAnteriores(db::Conexao &con, const QString &tabela)
{
    con.executa(QStringLiteral("update %1 set SEQ = null").arg(tabela));
    con.executa(QStringLiteral("alter sequence GEN_%1_SEQ restart with 0").arg(tabela));
    con.executa(QStringLiteral("update %1 set SEQ = next value for GEN_%1_SEQ order by RDB$DB_KEY").arg(tabela));
}

// The versions whose upgrade numbered the stored items on the record key: from the one that
// brought the entry order to the one before the migration that mends it.
int versaoDaOrdemDosItens()
{
    return TabelaDoCatalogo(QStringLiteral("PADFITEM"))->coluna(QStringLiteral("SEQ"))->versao;
}
int versaoQueRenumera()
{
    return TabelaDoCatalogo(QStringLiteral("PADFITEM"))->migracoes.value(0).versao;
}

class NumeradosPelaChave : public AtualizaBanco, public ::testing::WithParamInterface<int> {};

TEST_P(NumeradosPelaChave, VoltamAOrdemGuardadaPelaFerramenta)
{
    // A database of a version that numbered the old items on the record key: its items out of
    // order, and rows entered after that upgrade (numbered as they were entered).
    const int versao = GetParam() > 0 ? versaoDaOrdemDosItens() : versaoQueRenumera() - 1;
    ASSERT_LT(versaoDaOrdemDosItens(), versaoQueRenumera());
    teste::CopiaBancoNaVersao(versao, caminho);
    con.conecta(caminho, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    poeDocumentos(con);
    QMap<QString, OrdemPorDocumento> esperada;
    QMap<QString, std::vector<QVariantList>> depois;
    for (const TabelaDeItens &t : tabelasDeItens) {
        numeraComoAsVersoesAnteriores(con, t.tabela);
        esperada[t.tabela] = ordemDosItens(con, t.tabela, QString());
        ASSERT_NE(ordemDosItens(con, t.tabela, QStringLiteral("order by SEQ")), esperada[t.tabela]) << t.tabela;
        // An item deleted after that upgrade: the first row entered next takes its place, amid
        // the rows that upgrade numbered, and keeps the number it was given.
        const QString tabela = QString::fromLatin1(t.tabela);
        con.executa(QStringLiteral("delete from %1 where CODDF = 'A' and PROD = 'ITEM-100'").arg(tabela));
        esperada[t.tabela]["A"].removeAll(QStringLiteral("ITEM-100"));
        con.valor(QStringLiteral("select count(*) from %1").arg(tabela));
        const QString ins = QString::fromLatin1(t.insere);
        for (const char *doc : {"B", "C", "B", "C", "A"}) {
            const QString prod = QStringLiteral("NOVO-%1").arg(esperada[t.tabela][doc].size());
            con.executa(ins, {QString::fromLatin1(doc), prod});
            esperada[t.tabela][doc] << prod;
        }
        depois[t.tabela] = con.linhas(QStringLiteral("select PROD, SEQ from %1 where PROD starting with 'NOVO-' order by SEQ")
                                          .arg(QString::fromLatin1(t.tabela)));
        ASSERT_GT(con.valor(QStringLiteral("select count(*) from %1 n where n.PROD starting with 'NOVO-' and exists "
                                           "(select 1 from %1 v where v.PROD starting with 'ITEM-' "
                                           "and v.RDB$DB_KEY > n.RDB$DB_KEY)")
                                .arg(tabela))
                      .toInt(),
                  0)
            << t.tabela << ": no later row amid the numbered ones";
    }
    con.desconecta();

    const Saida s = ferramenta({QStringLiteral("--atualiza"), caminho});
    ASSERT_EQ(s.status, 0) << s.err.toStdString();
    con.conecta(caminho, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    EXPECT_EQ(VersaoDoBanco(con), VersaoAtual());
    for (const TabelaDeItens &t : tabelasDeItens) {
        SCOPED_TRACE(t.tabela);
        EXPECT_EQ(ordemDosItens(con, t.tabela, QStringLiteral("order by SEQ")), esperada[t.tabela]);
        EXPECT_EQ(con.linhas(QStringLiteral("select PROD, SEQ from %1 where PROD starting with 'NOVO-' order by SEQ")
                                 .arg(QString::fromLatin1(t.tabela))),
                  depois[t.tabela]);
    }
    con.desconecta();

    // Run again: nothing moves.
    ASSERT_EQ(ferramenta({QStringLiteral("--atualiza"), caminho}).status, 0);
    con.conecta(caminho, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    for (const TabelaDeItens &t : tabelasDeItens)
        EXPECT_EQ(ordemDosItens(con, t.tabela, QStringLiteral("order by SEQ")), esperada[t.tabela]) << t.tabela;
}

// The first and the last of those versions.
INSTANTIATE_TEST_SUITE_P(Versoes, NumeradosPelaChave, ::testing::Values(1, -1),
                         [](const ::testing::TestParamInfo<int> &i) {
                             return std::string(i.param > 0 ? "DaOrdemDosItens" : "AnteriorARenumeracao");
                         });

// Items entered after that upgrade into the places of numbered items deleted meanwhile: a
// record deleted and cleared leaves its place, and its record key, to a record stored later
// on its page.  Which numbered items are deleted, by their place in key order.  (An item
// entered there that lies above every numbered item in key order and is the first entered
// since cannot be told from a numbered one: core/schema/migracoes.cpp.)
struct VagaTomada {
    const char *nome;
    bool apagaMaiorChave;   // besides the numbered item of the lowest record key, the one of the highest
};

const VagaTomada vagasTomadas[] = {
    // Amid the numbered ones, with items entered after it above it in key order.
    {"AbaixoDosNumerados", false},
    // Above them all, taken after an item entered amid them.
    {"NoTopoDepoisDeOutro", true},
};

using NumeroPorItem = QMap<QString, int>;   // "CODDF/PROD": SEQ

// The numbers the upgrade gives: the items `renumerados` get their own numbers again, in the
// order a plain scan reads them (`lidos`: CODDF, PROD, SEQ); every other item keeps its own.
NumeroPorItem renumeradosNaOrdemLida(const std::vector<QVariantList> &lidos, const std::function<bool(const QVariantList &)> &renumerado)
{
    QList<int> numeros;
    for (const QVariantList &l : lidos)
        if (renumerado(l))
            numeros << l[2].toInt();
    std::sort(numeros.begin(), numeros.end());
    NumeroPorItem r;
    int proximo = 0;
    for (const QVariantList &l : lidos)
        r[l[0].toString().trimmed() + QLatin1Char('/') + l[1].toString()] = renumerado(l) ? numeros[proximo++] : l[2].toInt();
    return r;
}

class VagasDosNumeradosPelaChave : public AtualizaBanco, public ::testing::WithParamInterface<VagaTomada> {};

TEST_P(VagasDosNumeradosPelaChave, NovosGuardamSeuNumeroENumeradosVaoAOrdemGuardada)
{
    const VagaTomada &caso = GetParam();
    teste::CopiaBancoNaVersao(versaoQueRenumera() - 1, caminho);
    con.conecta(caminho, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    poeDocumentos(con);
    const QStringList docsNovos = {QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("A"), QStringLiteral("B")};
    QMap<QString, NumeroPorItem> esperados;
    for (const TabelaDeItens &t : tabelasDeItens) {
        SCOPED_TRACE(t.tabela);
        const QString tabela = QString::fromLatin1(t.tabela);
        numeraComoAsVersoesAnteriores(con, tabela);
        const int numerados = con.valor(QStringLiteral("select max(SEQ) from %1").arg(tabela)).toInt();
        QList<QByteArray> vagas;
        vagas << con.valor(QStringLiteral("select first 1 RDB$DB_KEY from %1 order by RDB$DB_KEY").arg(tabela)).toByteArray();
        if (caso.apagaMaiorChave)
            vagas << con.valor(QStringLiteral("select first 1 RDB$DB_KEY from %1 order by RDB$DB_KEY desc").arg(tabela)).toByteArray();
        // Each with the items stored after it on its page (the record numbers that follow it
        // one by one), as a document deleted leaves them: a page gets new records only with
        // room for them and their next versions, and the first goes to its first free line.
        const std::vector<QVariantList> chaves = con.linhas(QStringLiteral("select RDB$DB_KEY from %1").arg(tabela));
        int apagados = 0;
        for (const QByteArray &vaga : vagas) {
            std::size_t i = 0;
            while (i < chaves.size() && chaves[i][0].toByteArray() != vaga)
                ++i;
            ASSERT_LT(i, chaves.size());
            for (std::size_t j = i; j < chaves.size(); ++j) {
                const QByteArray k = chaves[j][0].toByteArray();
                if (j > i && qFromLittleEndian<quint32>(k.constData() + 4)
                                 != qFromLittleEndian<quint32>(chaves[j - 1][0].toByteArray().constData() + 4) + 1)
                    break;
                apagados += con.executa(QStringLiteral("delete from %1 where RDB$DB_KEY = ?").arg(tabela), {k});
            }
        }
        // The items are entered in a session of their own, as another day's work: within one
        // the engine goes on storing on the page it stored on last, while it has room.  Read
        // once more first, by a transaction that began after the deletion: the deleted records
        // are cleared and their places free.
        con.desconecta();
        ASSERT_TRUE(esperaArquivoFechado(caminho));
        con.conecta(caminho, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        {
            db::Transacao leitura(&con);
            leitura.inicia();
            ASSERT_EQ(con.linhas(leitura, QStringLiteral("select count(*) from %1 where RDB$DB_KEY = ?").arg(tabela), {vagas[0]})
                          .at(0)
                          .at(0)
                          .toInt(),
                      0);
            con.linhas(leitura, QStringLiteral("select count(*) from %1").arg(tabela));
            leitura.commit();
        }
        QList<QByteArray> novas;
        for (int i = 0; i < apagados + 2; ++i) {
            const QString prod = QStringLiteral("NOVO-%1").arg(i);
            con.executa(QString::fromLatin1(t.insere), {docsNovos[i % docsNovos.size()], prod});
            novas << con.valor(QStringLiteral("select RDB$DB_KEY from %1 where PROD = ?").arg(tabela), {prod}).toByteArray();
        }
        // The first one entered took the first place left; the place at the top of the key
        // order went to one entered later, or to the first.
        ASSERT_EQ(novas[0].toHex(), vagas[0].toHex()) << "NOVO-0 did not take the place left";
        if (vagas.size() > 1) {
            ASSERT_TRUE(novas.contains(vagas[1])) << "no item took the place at the top";
        }
        // Later items above the first one in key order: the bound the migration finds must
        // come from the first one, not from them.
        ASSERT_GT(con.valor(QStringLiteral("select count(*) from %1 n join %1 d on d.PROD starting with 'NOVO-' "
                                           "and d.SEQ > n.SEQ and d.RDB$DB_KEY > n.RDB$DB_KEY where n.PROD = 'NOVO-0'")
                                .arg(tabela))
                      .toInt(),
                  0)
            << "no item entered later above NOVO-0";

        const std::vector<QVariantList> lidos = con.linhas(QStringLiteral("select CODDF, PROD, SEQ from %1").arg(tabela));
        esperados[tabela] = renumeradosNaOrdemLida(lidos, [&](const QVariantList &l) { return l[2].toInt() <= numerados; });
    }
    con.desconecta();

    const Saida s = ferramenta({QStringLiteral("--atualiza"), caminho});
    ASSERT_EQ(s.status, 0) << s.err.toStdString();
    con.conecta(caminho, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    EXPECT_EQ(VersaoDoBanco(con), VersaoAtual());
    for (const TabelaDeItens &t : tabelasDeItens) {
        const QString tabela = QString::fromLatin1(t.tabela);
        const NumeroPorItem depois = renumeradosNaOrdemLida(
            con.linhas(QStringLiteral("select CODDF, PROD, SEQ from %1").arg(tabela)), [](const QVariantList &) { return false; });
        EXPECT_EQ(depois, esperados[tabela]) << t.tabela << ": " << [&] {
            QStringList fora;
            for (auto it = depois.begin(); it != depois.end(); ++it)
                if (esperados[tabela].value(it.key()) != it.value())
                    fora << QStringLiteral("%1 %2 (%3)").arg(it.key()).arg(it.value()).arg(esperados[tabela].value(it.key()));
            return fora.join(QStringLiteral(", ")).toStdString();
        }();
    }
}

INSTANTIATE_TEST_SUITE_P(Vagas, VagasDosNumeradosPelaChave, ::testing::ValuesIn(vagasTomadas),
                         [](const ::testing::TestParamInfo<VagaTomada> &i) { return std::string(i.param.nome); });

// A database the renumbering already mended: the order its items carry is the users' own from
// then on (numbers that no longer follow the stored order, as moved items leave them), and a
// later upgrade leaves it as it is.
TEST_F(AtualizaBanco, OrdemDeUmBancoJaRenumeradoFicaComoEsta)
{
    teste::CopiaBancoNaVersao(versaoQueRenumera(), caminho);
    con.conecta(caminho, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    poeDocumentos(con);
    QMap<QString, std::vector<QVariantList>> antes;
    for (const TabelaDeItens &t : tabelasDeItens) {
        numeraComoAsVersoesAnteriores(con, t.tabela);
        ASSERT_NE(ordemDosItens(con, t.tabela, QStringLiteral("order by SEQ")), ordemDosItens(con, t.tabela, QString()))
            << t.tabela;
        antes[t.tabela] = con.linhas(QStringLiteral("select CODDF, PROD, SEQ from %1 order by CODDF, PROD")
                                         .arg(QString::fromLatin1(t.tabela)));
    }
    con.desconecta();

    const Saida s = ferramenta({QStringLiteral("--atualiza"), caminho});
    ASSERT_EQ(s.status, 0) << s.err.toStdString();
    con.conecta(caminho, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    EXPECT_EQ(VersaoDoBanco(con), VersaoAtual());
    for (const TabelaDeItens &t : tabelasDeItens)
        EXPECT_EQ(con.linhas(QStringLiteral("select CODDF, PROD, SEQ from %1 order by CODDF, PROD")
                                 .arg(QString::fromLatin1(t.tabela))),
                  antes[t.tabela])
            << t.tabela;
}

// What a hand may have done after the old README, or an upgrade that stopped midway: each
// still ends as a new database, with the rows as they were.
struct Mexida {
    const char *nome;
    int versao;
    std::function<void(db::Conexao &)> mexe;
};

class AtualizaMexido : public AtualizaBanco, public ::testing::WithParamInterface<Mexida> {};

TEST_P(AtualizaMexido, FicaIgualAUmBancoNovoComOsMesmosDados)
{
    criaAntigo(GetParam().versao, GetParam().mexe);
    atualizaEConfere();
}

INSTANTIATE_TEST_SUITE_P(
    Casos, AtualizaMexido,
    ::testing::Values(
        // Columns and an index created by hand, another index by hand on other columns.
        Mexida{"ColunasEIndicesFeitosAMao", 1,
               [](db::Conexao &c) {
                   c.executa(QStringLiteral("ALTER TABLE CONTROLE ADD MANUTENCAO VARCHAR(3) CHARACTER SET UTF8"));
                   c.executa(QStringLiteral("ALTER TABLE PAG ADD ORIGVINC VARCHAR(8) CHARACTER SET UTF8"));
                   c.executa(QStringLiteral("CREATE INDEX IX_CLIENTE_1 ON CLIENTE (NOME)"));
                   c.executa(QStringLiteral("CREATE INDEX IX_FORNEC_1 ON FORNEC (CODIGO, NOME)"));
               }},
        // Stopped after its first step: the new form of a converted amount is there, empty;
        // the entry order is there, without numbers, its generator and trigger missing.
        Mexida{"ParadaDepoisDoPrimeiroPasso", 3,
               [](db::Conexao &c) {
                   c.executa(QStringLiteral("ALTER TABLE PAPEDC ADD VX_NOVA_VREXP NUMERIC(18,4)"));
                   c.executa(QStringLiteral("ALTER TABLE PADFITEM ADD SEQ INTEGER"));
               }},
        // Indexes of the previous version made by hand with their old columns.
        Mexida{"IndicesComAsColunasAntigas", 5,
               [](db::Conexao &c) {
                   c.executa(QStringLiteral("CREATE INDEX IX_PAPED_1 ON PAPED (LOTE)"));
                   c.executa(QStringLiteral("CREATE INDEX IX_REC_3 ON REC (DTVENC, CODIGO)"));
               }},
        // Stopped after its first step on a database of the version before the receivables'
        // mark: the mark's column is there, empty, and the receivables' row-version trigger
        // is gone.
        Mexida{"ParadaSemAMarcaPreenchida", TabelaDoCatalogo(QStringLiteral("REC"))->marcas.value(0).versao - 1,
               [](db::Conexao &c) {
                   c.executa(QStringLiteral("ALTER TABLE REC ADD TEMPC SMALLINT"));
                   c.executa(QStringLiteral("DROP TRIGGER TV_REC"));
               }},
        // The same, stopped further on: the receivables' trigger of the mark is there, the
        // payments' one missing.
        Mexida{"ParadaComUmSoGatilhoDaMarca", TabelaDoCatalogo(QStringLiteral("REC"))->marcas.value(0).versao - 1,
               [](db::Conexao &c) {
                   const Tabela &rec = *TabelaDoCatalogo(QStringLiteral("REC"));
                   c.executa(QStringLiteral("ALTER TABLE REC ADD TEMPC SMALLINT"));
                   c.executa(DdlGatilhoDaMarca(rec, rec.marcas.value(0)));
               }},
        // Up to date but for the stored number: upgraded by hand all the way, the version
        // table made by hand with an old number (on a database of the version before it).
        Mexida{"AtualizadoAMaoComVersaoAntiga", TabelaDoCatalogo(QStringLiteral("ESQUEMA"))->versao - 1,
               [](db::Conexao &c) {
                   c.executa(QStringLiteral("CREATE TABLE ESQUEMA (VERSAO INTEGER)"));
                   c.executa(QStringLiteral("INSERT INTO ESQUEMA (VERSAO) VALUES (1)"));
               }}),
    [](const ::testing::TestParamInfo<Mexida> &i) { return std::string(i.param.nome); });

// Receivables with and without payments on account (a removed one counts) get their marks
// from the upgrade, each row keeping its version; a payment stored afterwards marks its
// receivable, which still keeps its version.
TEST_F(AtualizaBanco, MarcaDosPagamentosPostaSemMudarAVersaoDasLinhas)
{
    criaAntigo(VersaoAtual() - 1, [](db::Conexao &c) {
        c.executa(QStringLiteral("insert into REC (CODIGO, DTDOC, FLAG) values ('M1', '2024-01-01', 1)"));
        c.executa(QStringLiteral("insert into REC (CODIGO, DTDOC, FLAG) values ('M2', '2024-01-01', 1)"));
        c.executa(QStringLiteral("insert into RECPC (CODDOC, DATA, VALOR, FLAG) values ('M1', '2024-01-02', 5, 3)"));
    });
    atualizaEConfere();
    con.conecta(caminho, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    const auto marca = [this](const char *codigo) {
        return con.valor(QStringLiteral("select TEMPC from REC where CODIGO = ?"), {QString::fromLatin1(codigo)});
    };
    EXPECT_EQ(marca("M1").toInt(), 1);
    EXPECT_EQ(marca("M2").toInt(), 0);
    EXPECT_FALSE(marca("M2").isNull());
    const QVariant versao = con.valor(QStringLiteral("select VERSAOREG from REC where CODIGO = 'M2'"));
    con.executa(QStringLiteral("insert into RECPC (CODDOC, DATA, VALOR, FLAG) values ('M2', '2024-01-03', 7, 1)"));
    EXPECT_EQ(marca("M2").toInt(), 1);
    EXPECT_EQ(con.valor(QStringLiteral("select VERSAOREG from REC where CODIGO = 'M2'")), versao);
    con.desconecta();
}

TEST_F(AtualizaBanco, CadaComandoDoCatalogoRodaNoBancoAtualizado)
{
    criaAntigo(1);
    ASSERT_EQ(newdb({QStringLiteral("--atualiza"), caminho}).status, 0);
    con.conecta(caminho, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    for (const Tabela &t : TabelasDoCatalogo()) {
        SCOPED_TRACE(t.nome.toStdString());
        for (const QString &sql : {SqlInsert(t), SqlModify(t), SqlRefresh(t), SqlDelete(t)}) {
            if (sql.isEmpty())
                continue;
            if (sql.startsWith(QLatin1String("select")))
                EXPECT_NO_THROW(teste::LinhasNomeadas(con, sql)) << sql.toStdString();
            else
                EXPECT_NO_THROW(teste::ExecutaNomeado(con, sql)) << sql.toStdString();
        }
        const QString select = QString(t.selectPadrao).replace(QLatin1Char('\n'), QLatin1Char(' '));
        EXPECT_NO_THROW(con.linhas(select.isEmpty() ? QStringLiteral("select * from ") + t.nome : select)) << select.toStdString();
    }
}

TEST_F(AtualizaBanco, BancoDeVersaoPosteriorERecusadoSemMudanca)
{
    teste::CopiaBancoNaVersao(VersaoAtual(), caminho);
    con.conecta(caminho, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    con.executa(QStringLiteral("update ESQUEMA set VERSAO = ?"), {VersaoAtual() + 1});
    con.executa(QStringLiteral("drop index IX_CLIENTE_1"));
    const QStringList antes = teste::RetratoEsquema(con);
    con.desconecta();

    const Saida s = newdb({QStringLiteral("--atualiza"), caminho});
    EXPECT_EQ(s.status, 1);
    EXPECT_EQ(s.err, QStringLiteral("O banco de dados está na versão %1 do esquema, mais nova que a deste programa (%2): "
                                    "atualize o programa.\n")
                         .arg(VersaoAtual() + 1)
                         .arg(VersaoAtual()));
    EXPECT_EQ(esquemaDe(caminho), antes);
}

TEST(ComandoNewdb, UsoErrado)
{
    for (const QStringList &args : {QStringList{}, QStringList{"--atualiza"}, QStringList{"--atualiza", "A.FDB", "B.FDB"},
                                    QStringList{"--atualiza", "A.FDB", "--configuracao", "X.INI"}}) {
        Saida s;
        QTextStream out(&s.out);
        QTextStream err(&s.err);
        EXPECT_EQ(ExecutaNewdb(args, out, err), 2) << args.join(' ').toStdString();
        EXPECT_TRUE(s.err.startsWith(QStringLiteral("uso: vorelix-newdb"))) << s.err.toStdString();
    }
}

// A path that names no database of this program: refused by the tool, in Portuguese, naming
// the path and the cause.
TEST(ComandoNewdb, CaminhoSemBancoERecusadoComACausa)
{
    QTemporaryDir d;
    const QString pasta = d.filePath(QStringLiteral("Dados"));
    ASSERT_TRUE(QDir().mkpath(pasta));
    const QString texto = d.filePath(QStringLiteral("TEXTO.FDB"));
    {
        QFile f(texto);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(20000, 'x'));
    }
    const struct {
        QString caminho;
        QString causa;
    } casos[] = {
        {pasta, QStringLiteral("o caminho é o de uma pasta, não o do arquivo do banco de dados (que termina no nome do "
                               "arquivo, por exemplo VORELIX.FDB).\n")},
        {d.filePath(QStringLiteral("NAO-EXISTE.FDB")), QStringLiteral("o arquivo não existe.\n")},
        {texto, QStringLiteral("o arquivo não é um banco de dados desta versão do Firebird.\nMensagem do banco de dados: ")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caminho.toStdString());
        const Saida s = ferramenta({QStringLiteral("--atualiza"), c.caminho});
        EXPECT_EQ(s.status, 1);
        EXPECT_TRUE(s.out.isEmpty()) << s.out.toStdString();
        EXPECT_TRUE(s.err.startsWith(QStringLiteral("O banco %1 não foi atualizado: ").arg(c.caminho) + c.causa))
            << s.err.toStdString();
    }
    EXPECT_EQ(QDir(d.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("Dados"), QStringLiteral("TEXTO.FDB")}));
}

TEST(CatalogoVersoes, CadaVersaoTemODdlDoQueJaExistia)
{
    // The first schema lacks what came later, has the amounts as they were, and the
    // changed indexes with their old columns; this version's DDL is the new database's.
    const QStringList v1 = Ddl(1);
    EXPECT_EQ(Ddl(VersaoAtual()), Ddl());
    EXPECT_FALSE(v1.join('\n').contains(QStringLiteral("MANUTENCAO")));
    EXPECT_FALSE(v1.join('\n').contains(QStringLiteral("ESQUEMA")));
    EXPECT_TRUE(v1.contains(QStringLiteral("CREATE INDEX IX_PAPEDITEM_1 ON PAPEDITEM (CODPED)")));
    EXPECT_TRUE(Ddl().contains(QStringLiteral("CREATE INDEX IX_PAPEDITEM_1 ON PAPEDITEM (CODPED, CODIGO)")));
    const auto papedc = std::find_if(v1.begin(), v1.end(),
                                     [](const QString &c) { return c.startsWith(QLatin1String("CREATE TABLE PAPEDC ")); });
    ASSERT_NE(papedc, v1.end());
    EXPECT_TRUE(papedc->contains(QStringLiteral("VREXP DOUBLE PRECISION"))) << papedc->toStdString();
    // An index of a later version comes after the table's others, which keep their names.
    EXPECT_TRUE(Ddl(5).contains(QStringLiteral("CREATE INDEX IX_PAPEDC_2 ON PAPEDC (CODPED)")));
    EXPECT_FALSE(Ddl(5).join('\n').contains(QStringLiteral("IX_PAPEDC_3")));
    EXPECT_TRUE(Ddl().contains(QStringLiteral("CREATE INDEX IX_PAPEDC_3 ON PAPEDC (DTCONF)")));
}

// The upgrade of a database of the previous version killed at any moment: unless the kill came
// after the upgraded copy took its place, the original keeps its version and rows, opens as a
// station opens it and passes the engine's validation; the next run completes it, leaving
// nothing of the killed one behind.  VX_MORTES=N kills at N random moments instead of the few
// fixed ones and prints the figures (the kill bench).
TEST_F(AtualizaBanco, MortaAQualquerMomentoAProximaCompleta)
{
    criaAntigo(VersaoAtual() - 1);
    // As a company's database is: every write on the disk before the next.
    db::Conexao::ligaEscritaForcada(caminho, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    const QString antigo = pasta.filePath(QStringLiteral("ORIGINAL.FDB"));
    ASSERT_TRUE(QFile::copy(caminho, antigo));
    // The tool is killed, perhaps holding a lock of the embedded engine's shared memory: its
    // lock folder is its own.
    QTemporaryDir travas;
    QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
    amb.insert(QStringLiteral("FIREBIRD_LOCK"), travas.path());
    // Runs the tool on a fresh copy of the old database, killed after `espera` ms (never when
    // negative); how long it ran.
    const auto roda = [&](int espera) {
        for (const QString &n : QDir(pasta.path()).entryList({QStringLiteral("ANTIGO*"), QStringLiteral("~*")}))
            QFile::remove(pasta.filePath(n));
        EXPECT_TRUE(QFile::copy(antigo, caminho));
        QFile(caminho).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QProcess p;
        p.setProcessEnvironment(amb);
        QElapsedTimer t;
        t.start();
        p.start(teste::PastaProgramas() + QStringLiteral("/vorelix-newdb"), {QStringLiteral("--atualiza"), caminho});
        EXPECT_TRUE(p.waitForStarted());
        if (espera >= 0 && !p.waitForFinished(espera))
            p.kill();
        p.waitForFinished(120000);
        return int(t.elapsed());
    };
    const int duracao = roda(-1);
    ASSERT_GT(duracao, 0);
    int mortes = 0, depoisDaTroca = 0, originalInteiro = 0, completadas = 0, comRestos = 0;
    for (const int momento : teste::MomentosDeMorte({duracao / 6, duracao / 3, duracao / 2, 2 * duracao / 3, 5 * duracao / 6},
                                                   duracao)) {
        SCOPED_TRACE(momento);
        roda(momento);
        ++mortes;
        bool completa = false;
        {
            db::Conexao estacao;
            estacao.conecta(caminho, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
            completa = VersaoDoBanco(estacao) == VersaoAtual();
            EXPECT_EQ(teste::RetratoDados(estacao, versaoDados), dadosAntes);
            EXPECT_EQ(teste::RetratoEsquema(estacao), completa ? esquemaNovo() : esquemaAntes);
            estacao.desconecta();
        }
        if (completa) {
            ++depoisDaTroca;
            continue;
        }
        // What the killed run left beside it (its copies, the engine's file of changes kept
        // apart during a page-by-page copy), for the next run to remove.
        comRestos += QDir(pasta.path()).entryList(QDir::Files).size() > 2;
        backup::ServicoValidacao validacao;
        validacao.DatabaseName = caminho;
        validacao.usuario = QStringLiteral("SYSDBA");
        validacao.senha = QStringLiteral("masterkey");
        const QStringList erros = backup::ErrosDeValidacao(validacao);
        EXPECT_EQ(erros, QStringList());
        originalInteiro += erros.isEmpty() && !HasFailure();
        atualizaEConfere();
        completadas += !HasFailure();
        if (HasFailure())
            break;
    }
    if (std::getenv("VX_MORTES"))
        std::printf("[mortes] atualização: %d mortes; %d depois da troca (atualizado); %d com o original inteiro, "
                    "aberto como estava e válido (%d com restos da execução morta ao lado); %d completadas pela "
                    "execução seguinte\n",
                    mortes, depoisDaTroca, originalInteiro, comRestos, completadas);
}

} // namespace
