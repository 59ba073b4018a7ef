#include "test_modulos_comum.h"

#include "core/db/conexao.h"

#include <QMap>

using namespace vx;
using namespace vx::db;
using vx::teste::ModulosBanco;

// ---------------------------------------------------------------------------------------
// Next code, row count, generators

TEST_F(ModulosBanco, BuscaMaiorValor)
{
    struct Caso
    {
        const char *nome;
        const char *campo, *tabela, *condicao;
        bool bruto, incrementa;
        int digitos;
        const char *esperado;
        bool abertoDepois;   // the scratch dataset stays open (raw value only)
    };
    const Caso vazia[] = {
        {"próximo código de tabela vazia", "Codigo", "SENHA", "", false, true, 0, "1", false},
        {"sem incremento", "Codigo", "SENHA", "", false, false, 0, "0", false},
        {"com zeros", "Codigo", "SENHA", "", false, true, 3, "001", false},
        {"bruto de tabela vazia", "Codigo", "SENHA", "", true, true, 3, "", true},
    };
    const Caso cheia[] = {
        {"sete e doze, três dígitos", "Codigo", "SENHA", "", false, false, 3, "012", false},
        {"próximo", "Codigo", "SENHA", "", false, true, 0, "13", false},
        {"bruto", "Codigo", "SENHA", "", true, false, 0, "12", true},
        {"com condição", "Codigo", "SENHA", "Codigo < 10", false, true, 0, "8", false},
        {"nunca corta", "Codigo", "SENHA", "", false, true, 1, "13", false},
        {"texto comparado como inteiro", "Codigo", "COR", "Flag <> 3", false, true, 0, "11", false},
        {"texto bruto", "Codigo", "COR", "Flag <> 3", true, true, 0, "9", true},
    };
    auto roda = [&](const Caso &c) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(BuscaMaiorValor(c.campo, c.tabela, c.condicao, c.bruto, c.incrementa, c.digitos), QString::fromLatin1(c.esperado));
        EXPECT_EQ(FModule->IBDSMaiorValor->active(), c.abertoDepois);
        EXPECT_EQ(FModule->IBTrMaiorValor->ativa(), c.abertoDepois);
    };
    for (const Caso &c : vazia)
        roda(c);
    outra().executa("insert into SENHA (CODIGO, USUARIO) values (7, 'A')");
    outra().executa("insert into SENHA (CODIGO, USUARIO) values (12, 'B')");
    outra().executa("insert into COR (CODIGO, TIPO, FLAG) values ('9', 'NOVE', 1)");
    outra().executa("insert into COR (CODIGO, TIPO, FLAG) values ('10', 'DEZ', 1)");
    outra().executa("insert into COR (CODIGO, TIPO, FLAG) values ('77', 'EXCLUÍDA', 3)");
    for (const Caso &c : cheia)
        roda(c);
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('|').toStdString();

    // A code that is not a number under the cast: a message and an empty result.
    outra().executa("insert into COR (CODIGO, TIPO, FLAG) values ('AB', 'LETRAS', 1)");
    EXPECT_EQ(BuscaMaiorValor("Codigo", "COR", "", false, true, 0), QString());
    EXPECT_EQ(msgs.unica(), "Falha na localização do valor máximo.");
    EXPECT_EQ(msgs.mensagens().value(0).tipo, TipoMsg::Erro);
    // The next use of the scratch dataset starts afresh.
    msgs.limpa();
    EXPECT_EQ(BuscaMaiorValor("Codigo", "SENHA"), "13");
    EXPECT_TRUE(msgs.vazio());

    // For the rules: the failure comes back in the outcome and nothing is shown.
    const ResultadoRegraCom<QString> falha = MaiorValor("Codigo", "COR", "", false, true, 0);
    EXPECT_EQ(falha, ResultadoRegra::Recusado);
    EXPECT_EQ(falha.mensagem, "Falha na localização do valor máximo.");
    EXPECT_EQ(falha.tipoMsg, TipoMsg::Erro);
    const ResultadoRegraCom<QString> certo = MaiorValor("Codigo", "SENHA", "", false, true, 4);
    EXPECT_TRUE(certo.feito());
    EXPECT_EQ(certo.valor, "0013");
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('|').toStdString();
}

// The highest code of a table numbered by its number index (orders, production orders,
// issued documents): read from the top of the index, the rows of the condition only, a
// code padded with zeros read as its number, a code that is not a number passed by, and
// the table never read whole.
TEST_F(ModulosBanco, MaiorValorPeloIndiceDoNumero)
{
    // Each statement's plan, when it is first prepared.
    QMap<QString, QString> planos;
    const db::ObservadorPlanos antes = db::InstalaObservadorPlanos([&](const QString &sql, const QString &plano) {
        if (sql.contains(QStringLiteral("VrMax")))
            planos.insert(sql, plano);
    });
    struct Caso {
        const char *tabela;
        QStringList linhas;   // CODIGO|FLAG(|PRINT)
        const char *esperado;
    } casos[] = {
        {"PAPED", {}, "0"},
        {"PAPED", {"0600|1", "75|2", "901|3", "X1|1", " 88 |1"}, "600"},
        {"PAPEDPCP", {"12|1", "130|3", "9|1"}, "12"},
        // A deleted printed document counts for the number index, not for "Flag <> 3".
        {"PADF", {"000041|1|Não", "000042|3|Sim"}, "41"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tabela);
        outra().executa(QStringLiteral("delete from %1").arg(QLatin1String(c.tabela)));
        for (const QString &l : c.linhas) {
            const QStringList v = l.split(QLatin1Char('|'));
            if (v.size() == 3)
                outra().executa(QStringLiteral("insert into %1 (CODIGO, FLAG, PRINT) values (?, ?, ?)").arg(QLatin1String(c.tabela)),
                                {v[0], v[1].toInt(), v[2]});
            else
                outra().executa(QStringLiteral("insert into %1 (CODIGO, FLAG) values (?, ?)").arg(QLatin1String(c.tabela)),
                                {v[0], v[1].toInt()});
        }
        EXPECT_EQ(BuscaMaiorValor(QStringLiteral("Codigo"), QString::fromLatin1(c.tabela), QStringLiteral("Flag <> 3"), false, false),
                  QString::fromLatin1(c.esperado));
    }
    ASSERT_EQ(planos.size(), 3);
    for (const QString &plano : planos)
        EXPECT_FALSE(plano.contains(QStringLiteral("Full Scan"))) << plano.toStdString();
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('|').toStdString();
    db::InstalaObservadorPlanos(antes);
}

TEST_F(ModulosBanco, ContaRegistros)
{
    outra().executa("insert into COR (CODIGO, TIPO, FLAG) values ('1', 'A', 1)");
    outra().executa("insert into COR (CODIGO, TIPO, FLAG) values ('2', 'B', 2)");
    outra().executa("insert into COR (CODIGO, TIPO, FLAG) values ('3', 'C', 3)");
    EXPECT_EQ(ContaRegistros("COR"), 3);
    EXPECT_TRUE(FModule->IBDSMaiorValor->active());   // left open with its one row
    EXPECT_EQ(ContaRegistros("COR", "Flag <> 3"), 2);
    EXPECT_EQ(ContaRegistros("COR", "Tipo = " + AspasSql("B")), 1);
    EXPECT_EQ(ContaRegistros("SENHA", ""), 0);
    EXPECT_TRUE(msgs.vazio());
    EXPECT_EQ(ContaRegistros("NAO_EXISTE"), 0);
    EXPECT_EQ(msgs.unica(), "Falha na obtenção da quantidade de registros.");
}

TEST_F(ModulosBanco, IncGerador)
{
    EXPECT_EQ(IncGerador("Gen_PAPed", 1), "1");
    EXPECT_EQ(IncGerador("Gen_PAPed"), "2");
    EXPECT_EQ(IncGerador("Gen_PAPed", 5), "7");
    EXPECT_TRUE(FModule->IBDSMaiorValor->active());
    // Drawn outside every transaction: a rollback does not give the value back.
    FModule->IBTrMaiorValor->rollback();
    EXPECT_EQ(IncGerador("Gen_PAPed", 1), "8");
    EXPECT_EQ(valorNoBanco("select gen_id(Gen_PAPed, 0) from RDB$DATABASE").toString(), "8");
    // Each generator on its own.
    EXPECT_EQ(IncGerador("Gen_RecTroca", 1), "1");
    EXPECT_TRUE(msgs.vazio());

    EXPECT_EQ(IncGerador("Gen_NaoExiste", 1), "0");
    EXPECT_EQ(msgs.unica(), "Falha na atualização do gerador de ID.");
    EXPECT_EQ(msgs.mensagens().value(0).tipo, TipoMsg::Erro);

    // For the rules: the failure comes back in the outcome and nothing is shown.
    msgs.limpa();
    const ResultadoRegraCom<QString> falha = AvancaGerador("Gen_NaoExiste", 1);
    EXPECT_EQ(falha, ResultadoRegra::Recusado);
    EXPECT_EQ(falha.mensagem, "Falha na atualização do gerador de ID.");
    EXPECT_EQ(falha.tipoMsg, TipoMsg::Erro);
    const ResultadoRegraCom<QString> certo = AvancaGerador("Gen_RecTroca", 2);
    EXPECT_TRUE(certo.feito());
    EXPECT_EQ(certo.valor, "3");
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('|').toStdString();
}

// ---------------------------------------------------------------------------------------
// The server's clock

TEST_F(ModulosBanco, DataHoraServidorDoBanco)
{
    InstalaRelogio({});
    // The server's clock is this machine's: its day is the one of before or of after the
    // calls (the two differ when midnight passes meanwhile).
    const QDate antes = QDate::currentDate();
    const QString data = DataHoraServidor(1);
    const QString hora = DataHoraServidor(2);
    const QString ambas = DataHoraServidor(0);
    const QDate depois = QDate::currentDate();
    EXPECT_TRUE(data == antes.toString("dd/MM/yy") || data == depois.toString("dd/MM/yy")) << data.toStdString();
    EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$").match(hora).hasMatch()) << hora.toStdString();
    // Seconds apart, across midnight too.
    int diferenca = QTime::fromString(hora, "hh:mm:ss").secsTo(QTime::currentTime());
    if (diferenca > 12 * 3600)
        diferenca -= 24 * 3600;
    else if (diferenca < -12 * 3600)
        diferenca += 24 * 3600;
    EXPECT_LE(std::abs(diferenca), 5);
    EXPECT_TRUE(ambas.startsWith(data + ' ')) << ambas.toStdString();
    EXPECT_EQ(ambas.size(), 17);
    EXPECT_TRUE(FModule->IBDSMaiorValor->active());
    // Embedded: the server is this machine, so the check passes.
    EXPECT_TRUE(ConfereDataHoraServidor());
    EXPECT_TRUE(msgs.vazio());
}

TEST_F(ModulosBanco, ConfereDataHoraServidor)
{
    InstalaDataHoraServidor([] { return QDateTime(QDate(2024, 5, 17), QTime(12, 0, 0)); });
    struct Caso
    {
        const char *nome;
        QDateTime local;
        bool ok;
        const char *mensagem;
    };
    const QDate dia(2024, 5, 17);
    const Caso casos[] = {
        {"servidor 9 min 59 s adiantado", QDateTime(dia, QTime(11, 50, 1)), true, nullptr},
        {"servidor 9 min 59 s atrasado", QDateTime(dia, QTime(12, 9, 59)), true, nullptr},
        {"dez minutos exatos", QDateTime(dia, QTime(12, 10, 0)), true, nullptr},
        {"dez minutos e uma fração", QDateTime(dia, QTime(12, 10, 0, 999)), true, nullptr},
        {"servidor 10 min 1 s atrasado", QDateTime(dia, QTime(12, 10, 1)), false,
         "Hora do servidor : 12:00:00\rHora local : 12:10:01\r\rHora do servidor difere da hora local em mais de dez "
         "minutos.\r\rFavor corrija a hora!"},
        {"servidor 10 min 1 s adiantado", QDateTime(dia, QTime(11, 49, 59)), false,
         "Hora do servidor : 12:00:00\rHora local : 11:49:59\r\rHora do servidor difere da hora local em mais de dez "
         "minutos.\r\rFavor corrija a hora!"},
        {"outro dia", QDateTime(dia.addDays(1), QTime(12, 0, 0)), false,
         "Data do servidor : 17/05/24\rData local : 18/05/24\r\rData do servidor difere da data local.\r\rFavor corrija a data!"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        msgs.limpa();
        const QDateTime local = c.local;
        InstalaRelogio([local] { return local; });
        EXPECT_EQ(ConfereDataHoraServidor(), c.ok);
        if (c.mensagem) {
            EXPECT_EQ(msgs.unica(), QString::fromUtf8(c.mensagem));
            EXPECT_EQ(msgs.mensagens().value(0).tipo, TipoMsg::Erro);
        } else {
            EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('|').toStdString();
        }
    }
    EXPECT_EQ(DataHoraServidor(0), "17/05/24 12:00:00");
}
