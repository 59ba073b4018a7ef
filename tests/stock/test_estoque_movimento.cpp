// Stock moved by hand, below the forms: entries and exits into their day rows and the
// stock row, the refusals that write nothing, the deletions that take stock back or give
// it back exactly once, two stations after the last unit, and a failure half-way.

#include "catalogue/test_compos_comum.h"
#include "stock/movimento_regras.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QThread>

#include <atomic>
#include <stdexcept>
#include <thread>

using namespace vx;
using namespace vx::estoque;
using vx::teste::Fx;

namespace {

using vx::teste::Mostrado;

QVariant fv(const char *t)
{
    return QVariant::fromValue(Fx(t));
}

class Movimento : public vx::teste::Composicao {
protected:
    void SetUp() override
    {
        Composicao::SetUp();
        corPA(QStringLiteral("007"), QStringLiteral("AZUL"));
        tipo = tipoPA(QStringLiteral("SAPATO"));
        cor = corMP(QStringLiteral("MARROM"));
        tp = tipoMP(QStringLiteral("LISO"));
    }

    ItemEstoque itemPA(const QString &prod = QStringLiteral("P1")) { return {prod, QStringLiteral("007"), tipo, {}}; }

    Entrada entradaPA(const char *quant, QDate dia = QDate(2024, 5, 17))
    {
        Entrada e;
        e.item = itemPA();
        e.dia = dia;
        e.prod = QStringLiteral("SAPATO SOCIAL");
        e.quant.unica = Fx(quant);
        e.estoque = {{QStringLiteral("UNID"), QStringLiteral("PR")}, {QStringLiteral("ESTMIN"), fv("2")},
                     {QStringLiteral("ESTMAX"), fv("100")}};
        return e;
    }

    Saida saidaGrade(int slot, const char *quant)
    {
        Saida s;
        s.item = itemPA();
        s.dia = QDate(2024, 5, 17);
        s.prod = QStringLiteral("SAPATO SOCIAL");
        s.quant.comGrade = true;
        s.quant.porTamanho[size_t(slot - 1)] = Fx(quant);
        for (int n = 1; n <= 15; ++n)
            s.nomesSlots << NomeTamanhoSlot(QString::number(16 + n), QString::number(31 + n));
        return s;
    }

    QStringList tudo()
    {
        QStringList r;
        for (const char *t : {"PAESTOQUE", "PAENT", "PASAIDA", "MPESTOQUE", "MPENT", "MPSAIDA", "MDESTOQUE", "MDENT",
                              "MDSAIDA"})
            r << linhas(QStringLiteral("select * from %1 order by 1, 2").arg(QLatin1String(t)));
        return r;
    }

    QString tipo;
    int cor = 0, tp = 0;
};


TEST_F(Movimento, DuasEntradasNoDiaSomamNumaLinhaEDataAnteriorNaoMexeNaUltimaEntrada)
{
    EXPECT_EQ(Mostrado(GravaEntrada(Familia::PA, entradaPA("5"))), ResultadoRegra::Feito);
    EXPECT_EQ(Mostrado(GravaEntrada(Familia::PA, entradaPA("3"))), ResultadoRegra::Feito);
    EXPECT_EQ(linhas(QStringLiteral("select CODPROD, PROD, CODCOR, CODTIPO, QT1, QT2, DTLANC, GRADE, FLAG from PAENT")),
              QStringList{QStringLiteral("P1|SAPATO SOCIAL|007|%1|8|<null>|2024-05-17|Não|2").arg(tipo)});
    EXPECT_EQ(linhas(QStringLiteral("select QT1, UNID, ESTMIN, ESTMAX, DTENT, QTENT, GRADE from PAESTOQUE")),
              QStringList{"8|PR|2|100|2024-05-17|8|Não"});
    EXPECT_EQ(msgs.textos(), (QStringList{QStringLiteral("Estoque Atual : 5"), QStringLiteral("Estoque Atual : 8")}));

    // Dated before the latest entry day: its own day row, the latest day untouched.
    msgs.limpa();
    EXPECT_EQ(Mostrado(GravaEntrada(Familia::PA, entradaPA("1,5", QDate(2024, 5, 10)))), ResultadoRegra::Feito);
    EXPECT_EQ(linhas(QStringLiteral("select QT1, DTENT, QTENT from PAESTOQUE")), QStringList{"9.5|2024-05-17|8"});
    EXPECT_EQ(coluna(QStringLiteral("select QT1 from PAENT order by DTLANC")), (QStringList{"1.5", "8"}));

    // The stock level messages: at the minimum a warning, at the maximum an information.
    executa(QStringLiteral("update PAESTOQUE set QT1 = 0"));
    msgs.limpa();
    Mostrado(GravaEntrada(Familia::PA, entradaPA("2")));
    EXPECT_EQ(msgs.mensagens().value(0).tipo, TipoMsg::Cuidado);
    EXPECT_EQ(msgs.textos(),
              QStringList{QStringLiteral("Estoque no mínimo.\r\rEstoque geral atual : 2\rEstoque mínimo : 2")});
    msgs.limpa();
    Mostrado(GravaEntrada(Familia::PA, entradaPA("98")));
    EXPECT_EQ(msgs.textos(),
              QStringList{QStringLiteral("Estoque atingiu o máximo.\r\rEstoque geral atual : 100\rEstoque máximo : 100")});
}

// The quantity fields take no minus sign: a negative entry, in the one quantity or in any
// slot, is refused and writes nothing (it would take from the stock).  An entry of nothing
// registers the product's master data, as the form saves it.
TEST_F(Movimento, EntradaNegativaRecusadaEEntradaZeroCadastra)
{
    const QString msg = QStringLiteral("Quantidade informada não pode ser negativa.  Entrada cancelada.");
    Entrada grade = entradaPA("0");
    grade.quant.comGrade = true;
    grade.quant.porTamanho[0] = Fx("3");
    grade.quant.porTamanho[4] = Fx("-1");
    struct Caso {
        const char *nome;
        Entrada e;
    } const casos[] = {{"one quantity", entradaPA("-1")}, {"a slot", grade}};
    const QStringList antes = tudo();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        msgs.limpa();
        const ResultadoRegra r = Mostrado(GravaEntrada(Familia::PA, c.e));
        EXPECT_EQ(r, ResultadoRegra::Recusado);
        EXPECT_EQ(r.campo, QStringLiteral("quantidade"));
        EXPECT_EQ(msgs.textos(), QStringList{msg});
        EXPECT_EQ(tudo(), antes);
    }
    msgs.limpa();
    EXPECT_EQ(Mostrado(GravaEntrada(Familia::PA, entradaPA("0"))), ResultadoRegra::Feito);
    EXPECT_EQ(linhas(QStringLiteral("select QT1, UNID, ESTMIN, ESTMAX from PAESTOQUE")), QStringList{"0|PR|2|100"});
}

// A number beyond the column that keeps it (commission and ICMS rates NUMERIC(9,2), the
// quantities NUMERIC(18,4)) is refused by the rule itself, whoever calls it, and nothing is
// written: never the database's own error.
TEST_F(Movimento, EntradaAlemDaColunaRecusadaSemGravar)
{
    Entrada grade = entradaPA("0");
    grade.quant.comGrade = true;
    grade.quant.porTamanho[2] = Fx("100000000000000");
    struct Caso {
        const char *nome;
        Entrada e;
    } casos[] = {{"commission", entradaPA("1")}, {"ICMS rate", entradaPA("1")}, {"one quantity", entradaPA("100000000000000")},
                 {"a slot", grade}};
    casos[0].e.estoque.push_back({QStringLiteral("COMISS"), fv("10000000")});
    casos[1].e.estoque.push_back({QStringLiteral("AICMSALIQ"), fv("99999999,99")});
    const QStringList antes = tudo();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        msgs.limpa();
        EXPECT_EQ(Mostrado(GravaEntrada(Familia::PA, c.e)), ResultadoRegra::Recusado);
        EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("Valor informado maior que o campo permite.  Gravação negada.")});
        EXPECT_EQ(tudo(), antes);
    }
    // The column's largest value is taken.
    Entrada cheia = entradaPA("1");
    cheia.estoque.push_back({QStringLiteral("COMISS"), fv("9999999,99")});
    msgs.limpa();
    EXPECT_EQ(Mostrado(GravaEntrada(Familia::PA, cheia)), ResultadoRegra::Feito);
    EXPECT_EQ(linhas(QStringLiteral("select QT1, COMISS from PAESTOQUE")), QStringList{"1|9999999.99"});
}

TEST_F(Movimento, MateriaPrimaDeDoisFornecedoresDuasLinhasDeEntradaUmEstoque)
{
    auto entrada = [&](const char *fornec, const char *quant, const char *obs) {
        Entrada e;
        e.item = {QStringLiteral("M1"), QString::number(cor), QString::number(tp), QString::fromLatin1(fornec)};
        e.dia = QDate(2024, 5, 17);
        e.prod = QStringLiteral("COURO");
        e.quant.unica = Fx(quant);
        e.linhaDia = {{QStringLiteral("PJ"), QStringLiteral("Sim")},
                      {QStringLiteral("FORNEC"), QStringLiteral("FORN ") + QLatin1String(fornec)},
                      {QStringLiteral("OBS"), QString::fromLatin1(obs)}};
        e.estoque = {{QStringLiteral("LPINDIV"), QStringLiteral("Não")}, {QStringLiteral("LPPA"), QStringLiteral("Não")}};
        return Mostrado(GravaEntrada(Familia::MP, e));
    };
    EXPECT_EQ(entrada("1", "2", "PRIMEIRA"), ResultadoRegra::Feito);
    EXPECT_EQ(entrada("2", "3", "OUTRO"), ResultadoRegra::Feito);
    EXPECT_EQ(entrada("1", "4", "SEGUNDA"), ResultadoRegra::Feito);
    EXPECT_EQ(linhas(QStringLiteral("select CODFORNEC, FORNEC, QT1, OBS from MPENT order by CODFORNEC")),
              (QStringList{"1|FORN 1|6|SEGUNDA", "2|FORN 2|3|OUTRO"}));
    EXPECT_EQ(linhas(QStringLiteral("select CODPROD, QT1, QTENT, LPINDIV from MPESTOQUE")), QStringList{"M1|9|6|Não"});
}

TEST_F(Movimento, SaidaIgualAoEstoqueZeraEUmaAMaisRecusaNomeandoOTamanho)
{
    estoquePA(QStringLiteral("P1"), QStringLiteral("SAPATO SOCIAL"), QStringLiteral("007"), tipo, QStringLiteral("Sim"),
              {2, 0, 4}, 0, 0);
    EXPECT_EQ(Mostrado(GravaSaida(Familia::PA, saidaGrade(3, "4"))), ResultadoRegra::Feito);
    EXPECT_EQ(linhas(QStringLiteral("select QT1, QT3, QTSAIDA, DTSAIDA from PAESTOQUE")),
              QStringList{"2|0|4|2024-05-17"});
    // 2 left, above the minimum (0): no warning.
    EXPECT_EQ(msgs.textos(), QStringList{});

    msgs.limpa();
    const QStringList antes = tudo();
    EXPECT_EQ(Mostrado(GravaSaida(Familia::PA, saidaGrade(3, "1"))), ResultadoRegra::Recusado);
    EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("Estoque atual no tamanho 19/34 : 0\rQuantidade informada : 1\r\r"
                                                        "Quantidade informada é maior que estoque atual.  Saida cancelada.")});
    EXPECT_EQ(tudo(), antes);

    // Refusals that write nothing.
    struct Caso {
        Saida s;
        QString mensagem;
    } casos[] = {
        {saidaGrade(1, "-1"), QStringLiteral("Quantidade informada não pode ser negativa.  Saida cancelada.")},
        {saidaGrade(1, "2,0001"), QStringLiteral("Estoque atual no tamanho 17/32 : 2\rQuantidade informada : 2,0001\r\r"
                                                 "Quantidade informada é maior que estoque atual.  Saida cancelada.")},
        {saidaGrade(2, "1"), QStringLiteral("Estoque atual no tamanho 18/33 : 0\rQuantidade informada : 1\r\r"
                                            "Quantidade informada é maior que estoque atual.  Saida cancelada.")},
        {saidaGrade(1, "1"), QStringLiteral("Produto não localizado no estoque.  Saída cancelada.")},
    };
    casos[3].s.item.codProd = QStringLiteral("P1' or ''='");   // a quote typed in the code is only a character
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        msgs.limpa();
        EXPECT_EQ(Mostrado(GravaSaida(Familia::PA, c.s)), ResultadoRegra::Recusado);
        EXPECT_EQ(msgs.textos(), QStringList{c.mensagem});
    }
    Saida semGrade = saidaGrade(1, "1");
    semGrade.quant.comGrade = false;
    semGrade.quant.unica = Fx("1");
    msgs.limpa();
    EXPECT_EQ(Mostrado(GravaSaida(Familia::PA, semGrade)), ResultadoRegra::Recusado);
    EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("Produto já lançado com grade.")});
    EXPECT_EQ(tudo(), antes);
}

TEST_F(Movimento, MinimoAvisadoNaIgualdadeEZeroGravadoComoQualquerOutro)
{
    estoquePA(QStringLiteral("P1"), QStringLiteral("SAPATO SOCIAL"), QStringLiteral("007"), tipo, QStringLiteral("Não"),
              {10}, 5, 0);
    Saida s = saidaGrade(1, "0");
    s.quant.comGrade = false;
    s.quant.unica = Fx("4");
    EXPECT_EQ(Mostrado(GravaSaida(Familia::PA, s)), ResultadoRegra::Feito);
    EXPECT_EQ(msgs.textos(), QStringList{});   // 6 is above 5
    s.quant.unica = Fx("1");
    EXPECT_EQ(Mostrado(GravaSaida(Familia::PA, s)), ResultadoRegra::Feito);
    EXPECT_EQ(msgs.textos(),
              QStringList{QStringLiteral("Estoque atingiu o mínimo.\r\rEstoque geral atual : 5\rEstoque mínimo : 5")});
    msgs.limpa();
    s.quant.unica = Fixo();
    s.dia = QDate(2024, 5, 18);
    EXPECT_EQ(Mostrado(GravaSaida(Familia::PA, s)), ResultadoRegra::Feito);
    EXPECT_EQ(linhas(QStringLiteral("select DTLANC, QT1 from PASAIDA order by DTLANC")),
              (QStringList{"2024-05-17|5", "2024-05-18|0"}));
    EXPECT_EQ(linhas(QStringLiteral("select QT1, DTSAIDA, QTSAIDA from PAESTOQUE")), QStringList{"5|2024-05-18|0"});
}

// Without grid the whole stock goes out as it does slot by slot: an exit equal to the stock
// leaves 0, a cent more is refused and writes nothing.
TEST_F(Movimento, SaidaSemGradeDeTodoOEstoqueZeraEUmPoucoMaisRecusa)
{
    estoquePA(QStringLiteral("P1"), QStringLiteral("SAPATO SOCIAL"), QStringLiteral("007"), tipo, QStringLiteral("Não"),
              {7.5}, 0, 0);
    Saida s = saidaGrade(1, "0");
    s.quant.comGrade = false;
    s.quant.unica = Fx("7,5");
    EXPECT_EQ(Mostrado(GravaSaida(Familia::PA, s)), ResultadoRegra::Feito) << msgs.textos().join('|').toStdString();
    EXPECT_EQ(linhas(QStringLiteral("select QT1, QTSAIDA from PAESTOQUE")), QStringList{"0|7.5"});
    EXPECT_EQ(linhas(QStringLiteral("select QT1 from PASAIDA")), QStringList{"7.5"});

    const QStringList antes = tudo();
    s.quant.unica = Fx("0,01");
    s.dia = QDate(2024, 5, 18);
    msgs.limpa();
    EXPECT_EQ(Mostrado(GravaSaida(Familia::PA, s)), ResultadoRegra::Recusado);
    EXPECT_EQ(msgs.mensagens().size(), 1);
    EXPECT_EQ(tudo(), antes);
}

// Two stations issue the last unit of slot 3: each has read the stock showing 1 before the
// other writes.  The second checks again under the stock row's lock and finds 0: exactly one
// exit is written and the stock ends at 0.
TEST_F(Movimento, DuasEstacoesNaUltimaUnidadeSoUmaLeva)
{
    for (const bool primeiroOutra : {true, false}) {
        SCOPED_TRACE(primeiroOutra);
        executa(QStringLiteral("delete from PAESTOQUE"));
        executa(QStringLiteral("delete from PASAIDA"));
        estoquePA(QStringLiteral("P1"), QStringLiteral("SAPATO SOCIAL"), QStringLiteral("007"), tipo,
                  QStringLiteral("Sim"), {0, 0, 1}, 0, 0);
        msgs.limpa();
        db::Conexao *estaEstacao = nullptr;        // the data modules' connection
        db::Conexao *outraEstacao = &outra();
        db::Conexao *primeira = primeiroOutra ? outraEstacao : estaEstacao;
        db::Conexao *segunda = primeiroOutra ? estaEstacao : outraEstacao;
        ResultadoRegra r1 = ResultadoRegra::recusa(QString());
        Ganchos g;
        g.aposLeitura = [&] { r1 = Mostrado(GravaSaida(Familia::PA, saidaGrade(3, "1"), primeira)); };
        const ResultadoRegra r2 = Mostrado(GravaSaida(Familia::PA, saidaGrade(3, "1"), segunda, g));
        EXPECT_EQ(r1, ResultadoRegra::Feito);
        EXPECT_EQ(r2, ResultadoRegra::Recusado);
        EXPECT_EQ(coluna(QStringLiteral("select QT3 from PAESTOQUE")), QStringList{"0"});
        EXPECT_EQ(coluna(QStringLiteral("select QT3 from PASAIDA")), QStringList{"1"});
        EXPECT_EQ(msgs.textos().value(1), QStringLiteral("Estoque atual no tamanho 19/34 : 0\rQuantidade informada : 1\r\r"
                                                         "Quantidade informada é maior que estoque atual.  Saida cancelada."));
    }
}


// Two stations issue from the same stock row at the same moment and the stock covers both:
// the second waits for the first to end (it holds the row), reads the stock again under the
// lock and writes too.  No conflict message; the day row and the stock hold both exits.
TEST_F(Movimento, DuasSaidasAoMesmoTempoQueOEstoqueCobreAmbasGravam)
{
    estoquePA(QStringLiteral("P1"), QStringLiteral("SAPATO SOCIAL"), QStringLiteral("007"), tipo, QStringLiteral("Sim"),
              {0, 0, 5}, 0, 0);
    // The other station waits for the row as long as this test needs on a loaded machine:
    // its wait running out would be a refusal, not the queue this test is about.
    const int esperaAntes = db::Transacao::esperaTrava();
    db::Transacao::setEsperaTrava(120);
    const auto restaura = qScopeGuard([esperaAntes] { db::Transacao::setEsperaTrava(esperaAntes); });
    // The other station works on a thread of its own, as another program would.
    ResultadoRegra rOutra = ResultadoRegra::recusa(QString());
    std::atomic<bool> outraTerminou{false};
    std::atomic<bool> outraLeu{false};
    // What the other station's exit row holds once it has committed: 4 (2 + 2) only when it
    // waited for this station's commit; 2 had it written over this station's exit.
    QString outraViuNoFim;
    std::thread estacao;
    // Watches the other station's attachment from a third one.
    const QVariant anexoOutra = outra().valor(QStringLiteral("select current_connection from rdb$database"));
    db::Conexao monitor;
    monitor.conecta(banco.caminho(), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    Ganchos gOutra;
    gOutra.aposLeitura = [&] { outraLeu = true; };
    Ganchos g;
    g.entreGravacoes = [&] {
        // This station holds the stock row now; the other one starts its exit and waits.
        estacao = std::thread([&] {
            rOutra = Mostrado(GravaSaida(Familia::PA, saidaGrade(3, "2"), &outra(), gOutra));
            outraViuNoFim = outra().valor(QStringLiteral("select cast(QT3 as integer) from PASAIDA")).toString();
            outraTerminou = true;
        });
        // It has read the stock and its next statement takes the row: that statement is
        // seen running (waiting for this station) however slow the machine is.  The other
        // waits at most esperaTrava() seconds once it waits, and it is seen within a few milliseconds.
        QElapsedTimer relogio;
        relogio.start();
        bool esperando = false;
        while (!esperando && !outraTerminou && relogio.elapsed() < 30000) {
            esperando = outraLeu
                        && monitor.valor(QStringLiteral("select count(*) from MON$STATEMENTS "
                                                        "where MON$ATTACHMENT_ID = ? and MON$STATE = 1"),
                                         {anexoOutra})
                                   .toInt() > 0;
            if (!esperando)
                QThread::msleep(5);
        }
        EXPECT_TRUE(esperando) << "the other station never reached the locked row";
        EXPECT_FALSE(outraTerminou);
    };
    const ResultadoRegra rEsta = Mostrado(GravaSaida(Familia::PA, saidaGrade(3, "2"), nullptr, g));
    estacao.join();
    EXPECT_EQ(rEsta, ResultadoRegra::Feito);
    EXPECT_EQ(rOutra, ResultadoRegra::Feito);
    EXPECT_EQ(outraViuNoFim, QStringLiteral("4"));
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(" | ").toStdString();
    EXPECT_EQ(coluna(QStringLiteral("select QT3 from PAESTOQUE")), QStringList{"1"});
    EXPECT_EQ(linhas(QStringLiteral("select QT3, FLAG from PASAIDA")), QStringList{"4|2"});
}


// A failure between the two writes of an action leaves both tables as they were.
TEST_F(Movimento, FalhaEntreAsDuasGravacoesNaoDeixaNadaEscrito)
{
    estoquePA(QStringLiteral("P1"), QStringLiteral("SAPATO SOCIAL"), QStringLiteral("007"), tipo, QStringLiteral("Não"),
              {10}, 0, 0);
    Mostrado(GravaEntrada(Familia::PA, entradaPA("3")));
    Saida s = saidaGrade(1, "0");
    s.quant.comGrade = false;
    s.quant.unica = Fx("2");
    Mostrado(GravaSaida(Familia::PA, s));
    const int entrada = valor(QStringLiteral("select CODIGO from PAENT")).toInt();
    const int saida = valor(QStringLiteral("select CODIGO from PASAIDA")).toInt();
    const QStringList antes = tudo();
    Ganchos falha;
    falha.entreGravacoes = [] { throw std::runtime_error("connection lost"); };
    EXPECT_THROW(Mostrado(GravaEntrada(Familia::PA, entradaPA("3"), nullptr, falha)), std::runtime_error);
    EXPECT_THROW(Mostrado(GravaEntrada(Familia::PA, entradaPA("3", QDate(2024, 5, 16)), nullptr, falha)), std::runtime_error);
    EXPECT_THROW(Mostrado(GravaSaida(Familia::PA, s, nullptr, falha)), std::runtime_error);
    EXPECT_THROW(Mostrado(ExcluiEntrada(Familia::PA, entrada, false, {}, nullptr, falha)), std::runtime_error);
    EXPECT_THROW(Mostrado(ExcluiSaida(Familia::PA, saida, nullptr, falha)), std::runtime_error);
    EXPECT_EQ(tudo(), antes);
    // And the connection goes on working.
    EXPECT_EQ(Mostrado(GravaEntrada(Familia::PA, entradaPA("1"))), ResultadoRegra::Feito);
}

TEST_F(Movimento, ExclusaoDeEntradaTiraOEstoqueUmaVezOuRecusaNomeandoOTamanho)
{
    Entrada e = entradaPA("0");
    e.quant.comGrade = true;
    e.quant.porTamanho[1] = Fx("4");
    e.quant.porTamanho[2] = Fx("10");
    Mostrado(GravaEntrada(Familia::PA, e));
    const int codigo = valor(QStringLiteral("select CODIGO from PAENT")).toInt();
    QStringList titulos;
    for (int n = 1; n <= 15; ++n)
        titulos << QStringLiteral("T%1").arg(n);

    // Slots 2 and 3 both short: only slot 2 is named.
    executa(QStringLiteral("update PAESTOQUE set QT2 = 3, QT3 = 6"));
    const QStringList antes = tudo();
    msgs.limpa();
    EXPECT_EQ(Mostrado(ExcluiEntrada(Familia::PA, codigo, true, titulos)), ResultadoRegra::Recusado);
    EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral(
                                 "Estoque atual no tamanho T2 : 3\rQuantidade informada : 4\r\r"
                                 "Quantidade atual do estoque é menor que a quantidade da entrada que será excluida.  "
                                 "Estorno no estoque cancelado.")});
    EXPECT_EQ(tudo(), antes);

    executa(QStringLiteral("update PAESTOQUE set QT2 = 4, QT3 = 11"));
    msgs.limpa();
    EXPECT_EQ(Mostrado(ExcluiEntrada(Familia::PA, codigo, true, titulos)), ResultadoRegra::Feito);
    EXPECT_EQ(linhas(QStringLiteral("select QT2, QT3, DTENT, QTENT from PAESTOQUE")), QStringList{"0|1|2024-05-17|14"});
    EXPECT_EQ(coluna(QStringLiteral("select FLAG from PAENT")), QStringList{"3"});
    // 1 left, at or below the minimum (2).
    EXPECT_EQ(msgs.textos(),
              QStringList{QStringLiteral("Estoque atingiu o mínimo.\r\rEstoque atual : 1\rEstoque mínimo : 2")});
    // A second try (a list not refreshed) finds no row and takes nothing twice.
    msgs.limpa();
    EXPECT_EQ(Mostrado(ExcluiEntrada(Familia::PA, codigo, true, titulos)), ResultadoRegra::Recusado);
    EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("Falha na tentativa de exclusão")});
    EXPECT_EQ(linhas(QStringLiteral("select QT2, QT3 from PAESTOQUE")), QStringList{"0|1"});

    // A new entry of that day starts a new day row.
    Mostrado(GravaEntrada(Familia::PA, e));
    EXPECT_EQ(linhas(QStringLiteral("select FLAG, QT2 from PAENT order by CODIGO")), (QStringList{"3|4", "1|4"}));
}

TEST_F(Movimento, ExclusaoSemLinhaDeEstoqueAvisaEExcluiOMovimento)
{
    Mostrado(GravaEntrada(Familia::PA, entradaPA("3")));
    Saida s = saidaGrade(1, "0");
    s.quant.comGrade = false;
    s.quant.unica = Fx("1");
    Mostrado(GravaSaida(Familia::PA, s));
    EXPECT_EQ(Mostrado(ExcluiEstoque(Familia::PA, itemPA())), ResultadoRegra::Feito);
    EXPECT_EQ(coluna(QStringLiteral("select FLAG from PAESTOQUE")), QStringList{"3"});
    msgs.limpa();
    EXPECT_EQ(Mostrado(ExcluiEntrada(Familia::PA, valor(QStringLiteral("select CODIGO from PAENT")).toInt(), false, {})),
              ResultadoRegra::Feito);
    EXPECT_EQ(Mostrado(ExcluiSaida(Familia::PA, valor(QStringLiteral("select CODIGO from PASAIDA")).toInt())), ResultadoRegra::Feito);
    const QString aviso = QStringLiteral("Não localizado produto no estoque.  Estorno cancelado.");
    EXPECT_EQ(msgs.textos(), (QStringList{aviso, aviso}));
    EXPECT_EQ(coluna(QStringLiteral("select FLAG from PAENT union all select FLAG from PASAIDA")),
              (QStringList{"3", "3"}));
    EXPECT_EQ(coluna(QStringLiteral("select QT1 from PAESTOQUE")), QStringList{"2"});
}

TEST_F(Movimento, ExclusaoDeSaidaDevolveUmaVezSo)
{
    estoquePA(QStringLiteral("P1"), QStringLiteral("SAPATO SOCIAL"), QStringLiteral("007"), tipo, QStringLiteral("Sim"),
              {5, 5, 5}, 0, 0);
    Saida s = saidaGrade(1, "2");
    s.quant.porTamanho[2] = Fx("0");
    Mostrado(GravaSaida(Familia::PA, s));
    Mostrado(GravaSaida(Familia::PA, saidaGrade(2, "1")));   // same day row
    const int codigo = valor(QStringLiteral("select CODIGO from PASAIDA")).toInt();
    EXPECT_EQ(linhas(QStringLiteral("select QT1, QT2, QT3 from PASAIDA")), QStringList{"2|1|<null>"});

    // Another station deletes the row while this one is on its way: nothing given back here.
    Ganchos g;
    g.aposLeitura = [&] { EXPECT_EQ(Mostrado(ExcluiSaida(Familia::PA, codigo, &outra())), ResultadoRegra::Feito); };
    msgs.limpa();
    EXPECT_EQ(Mostrado(ExcluiSaida(Familia::PA, codigo, nullptr, g)), ResultadoRegra::Conflito);
    EXPECT_EQ(msgs.textos(), QStringList{MsgExclusaoNaoFeita()});
    EXPECT_EQ(linhas(QStringLiteral("select QT1, QT2, QT3, QTSAIDA from PAESTOQUE")), QStringList{"5|5|5|3"});
    EXPECT_EQ(coluna(QStringLiteral("select FLAG from PASAIDA")), QStringList{"3"});
    msgs.limpa();
    EXPECT_EQ(Mostrado(ExcluiSaida(Familia::PA, codigo)), ResultadoRegra::Recusado);
    EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("Falha na tentativa de exclusão")});
    EXPECT_EQ(linhas(QStringLiteral("select QT1, QT2, QT3 from PAESTOQUE")), QStringList{"5|5|5"});
}

TEST_F(Movimento, MaterialDiversoPorProdutoEFornecedor)
{
    auto entrada = [&](const char *fornec, const char *quant) {
        Entrada e;
        e.item = {QStringLiteral("D1"), {}, {}, QString::fromLatin1(fornec)};
        e.dia = QDate(2024, 5, 17);
        e.prod = QStringLiteral("FITA");
        e.quant.unica = Fx(quant);
        e.linhaDia = {{QStringLiteral("PJ"), QStringLiteral("Sim")},
                      {QStringLiteral("FORNEC"), QStringLiteral("FORN ") + QLatin1String(fornec)}};
        e.estoque = {{QStringLiteral("ESTMIN"), fv("1")}};
        return Mostrado(GravaEntrada(Familia::MD, e));
    };
    EXPECT_EQ(entrada("1", "2,5"), ResultadoRegra::Feito);
    EXPECT_EQ(entrada("1", "0"), ResultadoRegra::Feito);
    EXPECT_EQ(entrada("2", "4"), ResultadoRegra::Feito);
    EXPECT_EQ(linhas(QStringLiteral("select CODFORNEC, FORNEC, PJ, QUANT, QTENT from MDESTOQUE order by CODFORNEC")),
              (QStringList{"1|FORN 1|Sim|2.5|2.5", "2|FORN 2|Sim|4|4"}));
    EXPECT_EQ(linhas(QStringLiteral("select CODFORNEC, QUANT from MDENT order by CODFORNEC")),
              (QStringList{"1|2.5", "2|4"}));

    Saida s;
    s.item = {QStringLiteral("D1"), {}, {}, QStringLiteral("1")};
    s.dia = QDate(2024, 5, 17);
    s.prod = QStringLiteral("FITA");
    s.quant.unica = Fx("3");
    msgs.limpa();
    EXPECT_EQ(Mostrado(GravaSaida(Familia::MD, s)), ResultadoRegra::Recusado);
    EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("Estoque atual : 2,5\rQuantidade informada : 3\r\r"
                                                        "Quantidade informada é maior que estoque atual.  Saida cancelada.")});
    s.quant.unica = Fx("1,5");
    msgs.limpa();
    EXPECT_EQ(Mostrado(GravaSaida(Familia::MD, s)), ResultadoRegra::Feito);
    EXPECT_EQ(msgs.textos(),
              QStringList{QStringLiteral("Estoque atingiu o mínimo.\r\rEstoque geral atual : 1\rEstoque mínimo : 1")});
    EXPECT_EQ(linhas(QStringLiteral("select QUANT, QTSAIDA from MDESTOQUE where CODFORNEC = 1")), QStringList{"1|1.5"});

    // The entry of 2,5 cannot be taken back from a stock of 1.
    msgs.limpa();
    EXPECT_EQ(Mostrado(ExcluiEntrada(Familia::MD, valor(QStringLiteral("select CODIGO from MDENT where CODFORNEC = 1")).toInt(),
                            false, {})),
              ResultadoRegra::Recusado);
    EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral(
                                 "Estoque atual : 1\rQuantidade informada : 2,5\r\r"
                                 "Quantidade atual do estoque é menor que a quantidade da entrada que será excluida.  "
                                 "Estorno no estoque cancelado.")});
    EXPECT_EQ(Mostrado(ExcluiSaida(Familia::MD, valor(QStringLiteral("select CODIGO from MDSAIDA")).toInt())), ResultadoRegra::Feito);
    EXPECT_EQ(coluna(QStringLiteral("select QUANT from MDESTOQUE where CODFORNEC = 1")), QStringList{"2.5"});
}

} // namespace
