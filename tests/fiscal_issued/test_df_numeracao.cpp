// The numbers of the issued documents: the next free number read from the number indexes
// (the same whatever the history behind it), what counts as a number in use, and stations
// saving at the same moment: each waits for the numbering only while another writes, none
// is refused, and the numbers come out consecutive and never twice.

#include "test_df_comum.h"

#include "core/db/gravacao_conjunta.h"
#include "core/dono_vez.h"
#include "fiscal_issued/padf_inc.h"
#include "fiscal_issued/padf_linhas.h"
#include "support/gravador_mensagens.h"
#include "core/db/transacao.h"
#include "core/usecundaria_dados.h"

#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

using namespace vx;
using namespace vx::teste;

namespace {

class DFNumeracao : public DocFiscal {
public:
    using DocFiscal::executa;
    using DocFiscal::insere;

    void cabecalho(const QString &codigo, int flag = 1, const QString &print = QString())
    {
        insere("PADF", {"CODIGO", "CLIENTE", "UTIL", "PRINT", "FLAG"}, {codigo, "OUTRO", "Sim", print, flag});
    }
    void linha(const QString &codDF, int flag = 1)
    {
        insere("PADFITEM", {"CODDF", "CODPROD", "CODCOR", "CODTIPO", "FLAG"}, {codDF, "X", "001", "001", flag});
    }
    void receber(const QString &codVinc, const QString &tipo, int flag = 1)
    {
        insere("REC", {"CODIGO", "CODVINC", "TIPO", "DTDOC", "VALOR", "FLAG"},
               {codVinc + "/1", codVinc, tipo, QDate(2024, 3, 1), "10", flag});
    }
    void modoNFe(bool nfe)
    {
        executa("update CONTROLE set NFE_USE = ?", {nfe ? "Sim" : "Não"});
        relerControle();
    }
    // Another confirmation of order 1520 with one item of P2.
    void confirmacao(const QString &codigo, int id)
    {
        insere("PAPEDC", {"ID", "CODIGO", "CODPED", "DTCONF", "VRBRUTO", "VRLIQ", "FLAG"},
               {id, codigo, "1520", QDate(2024, 5, 17), "40", "40", 1});
        itemConf("P2", "002", "G1", "1", "40", codigo.toLatin1().constData());
    }
    // What a station on a thread of its own needs read before it starts: the settings and
    // the audit stamps, which the stations then only read.
    void preparaEstacoes()
    {
        (void)df::Decimais();
        (void)df::ModoNFe();
        (void)df::Regime();
        for (int tipo = 1; tipo <= 3; ++tipo)
            (void)CarimboUDHUM(tipo);
    }
    // Whether another connection is running a statement on the numbering row (waiting for
    // its lock), asked through c.
    bool esperandoNumeracao(db::Conexao *c = nullptr)
    {
        return (c ? *c : outra())
                   .valor("select count(*) from MON$STATEMENTS where MON$STATE = 1 "
                          "and MON$ATTACHMENT_ID <> current_connection and MON$SQL_TEXT containing 'DFNumeracao'")
                   .toInt()
               > 0;
    }
    std::unique_ptr<db::Conexao> estacao()
    {
        auto c = std::make_unique<db::Conexao>();
        c->conecta(banco.caminho(), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        return c;
    }
};

// The next number and the numbers in use, over headers, lines and duplicatas as a busy
// history leaves them.
TEST_F(DFNumeracao, ProximoNumeroENumerosUsados)
{
    struct Caso {
        const char *nome;
        std::function<void(DFNumeracao &)> prepara;
        bool nfe;
        const char *proximo;
        QStringList usados, livres;
    };
    const Caso casos[] = {
        {"nenhum documento", [](DFNumeracao &) {}, false, "000001", {}, {"000001", "1"}},
        {"o maior cabeçalho vivo",
         [](DFNumeracao &t) {
             t.cabecalho("000003");
             t.cabecalho("000005");
         },
         false, "000006", {"000003", "5", "000005"}, {"000004", "000006"}},
        {"um cabeçalho excluído, o mais alto, volta a ser dado",
         [](DFNumeracao &t) {
             t.cabecalho("000005");
             t.cabecalho("000007", 3, "Sim");
         },
         false, "000006", {"000005"}, {"000007", "000006"}},
        {"uma NF-e enviada guarda o número mesmo excluída",
         [](DFNumeracao &t) {
             t.cabecalho("000005");
             t.cabecalho("000007", 3, "Sim");
             t.cabecalho("000009", 3);
         },
         true, "000008", {"000005", "000007"}, {"000006", "000009"}},
        {"linhas de um documento em digitação, sem cabeçalho",
         [](DFNumeracao &t) {
             t.cabecalho("000002");
             t.linha("000009");
             t.linha("000009");
             t.linha("000020", 3);
         },
         false, "000010", {"000002", "000009"}, {"000020", "000010"}},
        {"duplicatas; outros recebíveis não contam",
         [](DFNumeracao &t) {
             t.cabecalho("000002");
             t.receber("000012", "Duplicata");
             t.receber("000030", "Duplicata", 3);
             t.receber("9999999", "Boleto");
         },
         false, "000013", {"000012"}, {"000030", "9999999", "000013"}},
        {"números de larguras diferentes contam pelo valor",
         [](DFNumeracao &t) {
             t.cabecalho("999");
             t.cabecalho("0001000");
             t.linha("98");
         },
         false, "001001", {"999", "000999", "1000", "0001000", "98"}, {"001001", "9999"}},
        {"código que não é número não conta",
         [](DFNumeracao &t) {
             t.cabecalho("000004");
             t.cabecalho("ABC");
             t.linha("Z1");
         },
         false, "000005", {"000004"}, {"000005"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        for (const char *tabela : {"PADF", "PADFITEM", "REC"})
            executa(QStringLiteral("delete from %1").arg(QLatin1String(tabela)));
        modoNFe(c.nfe);
        c.prepara(*this);
        EXPECT_EQ(df::ProximoNumero(), QLatin1String(c.proximo));
        EXPECT_EQ(df::ProximoNumero(&outra()), QLatin1String(c.proximo));
        for (const QString &n : c.usados)
            EXPECT_TRUE(df::NumeroUsado(n)) << n.toStdString();
        for (const QString &n : c.livres)
            EXPECT_FALSE(df::NumeroUsado(n)) << n.toStdString();
        db::GravacaoConjunta g(&outra(), db::GravacaoConjunta::Leitura::Confirmada);
        EXPECT_EQ(df::ProximoNumero(g), QLatin1String(c.proximo));
    }
}

// The next number reads the first entries of the number indexes, not every number used: a
// history of thousands of documents costs it a handful of rows read.
TEST_F(DFNumeracao, ProximoNumeroNaoLeOsNumerosJaUsados)
{
    executa("execute block as declare i integer = 1; begin "
            "while (i <= 20000) do begin "
            "  insert into PADF (CODIGO, UTIL, FLAG) values (lpad(:i, 6, '0'), 'Sim', iif(mod(:i, 10) = 0, 3, 1)); "
            "  insert into PADFITEM (CODDF, CODPROD, CODCOR, CODTIPO, FLAG) values (lpad(:i, 6, '0'), 'A', '001', '001', 1); "
            "  insert into PADFITEM (CODDF, CODPROD, CODCOR, CODTIPO, FLAG) values (lpad(:i, 6, '0'), 'B', '001', '001', 1); "
            "  insert into REC (CODIGO, CODVINC, TIPO, DTDOC, FLAG) values (lpad(:i, 6, '0') || '/1', lpad(:i, 6, '0'), "
            "    'Duplicata', date '2024-01-01', 1); "
            "  insert into REC (CODIGO, CODVINC, TIPO, DTDOC, FLAG) values ('B' || :i, 900000 + :i, 'Boleto', "
            "    date '2024-01-01', 1); "
            "  i = i + 1; end end");
    // The last ten headers deleted, their lines and duplicatas too: the number before them
    // is the highest in use.
    executa("update PADF set Flag = 3 where Codigo > '019990'");
    executa("update PADFITEM set Flag = 3 where CodDF > '019990'");
    executa("update REC set Flag = 3 where Tipo = 'Duplicata' and CodVinc > '019990'");
    db::Conexao &c = *FModule->conexao();
    const QString lidas = "select r.MON$RECORD_SEQ_READS + r.MON$RECORD_IDX_READS from MON$RECORD_STATS r "
                          "join MON$ATTACHMENTS a on a.MON$STAT_ID = r.MON$STAT_ID "
                          "where a.MON$ATTACHMENT_ID = current_connection";
    (void)df::ProximoNumero();   // statements prepared
    const qint64 antes = c.valor(lidas).toLongLong();
    EXPECT_EQ(df::ProximoNumero(), "019991");
    const qint64 depois = c.valor(lidas).toLongLong();
    EXPECT_LT(depois - antes, 200) << "linhas lidas: " << (depois - antes);
}

// A table that holds rows but no number in use (receivables but not one duplicata, lines
// and headers all deleted): the next number still reads a handful of rows, not every row of
// it, each time the document form opens and again under the numbering lock.
TEST_F(DFNumeracao, ProximoNumeroNaoLeTabelaSemNumeroEmUso)
{
    executa("execute block as declare i integer = 1; begin "
            "while (i <= 20000) do begin "
            "  insert into PADF (CODIGO, UTIL, FLAG) values (lpad(100000 + :i, 6, '0'), 'Sim', 3); "
            "  insert into PADFITEM (CODDF, CODPROD, CODCOR, CODTIPO, FLAG) values (lpad(100000 + :i, 6, '0'), 'A', '001', '001', 3); "
            "  insert into REC (CODIGO, CODVINC, TIPO, DTDOC, FLAG) values ('B' || :i, :i || '-CT', 'BOLETO', "
            "    date '2024-01-01', 1); "
            "  i = i + 1; end end");
    db::Conexao &c = *FModule->conexao();
    const QString lidas = "select r.MON$RECORD_SEQ_READS + r.MON$RECORD_IDX_READS from MON$RECORD_STATS r "
                          "join MON$ATTACHMENTS a on a.MON$STAT_ID = r.MON$STAT_ID "
                          "where a.MON$ATTACHMENT_ID = current_connection";
    (void)df::ProximoNumero();   // statements prepared
    const qint64 antes = c.valor(lidas).toLongLong();
    EXPECT_EQ(df::ProximoNumero(), "000001");
    const qint64 depois = c.valor(lidas).toLongLong();
    EXPECT_LT(depois - antes, 200) << "linhas lidas: " << (depois - antes);

    // Under the numbering lock the save asks the same of its own transaction.
    cabecalho("000001");
    db::GravacaoConjunta g(FModule->conexao(), db::GravacaoConjunta::Leitura::Confirmada);
    ASSERT_TRUE(df::BloqueiaNumeracao(g));
    const qint64 antesTrava = c.valor(lidas).toLongLong();
    EXPECT_EQ(df::ProximoSeUsadoPorOutros("000001", g), std::optional<QString>("000002"));
    const qint64 depoisTrava = c.valor(lidas).toLongLong();
    EXPECT_LT(depoisTrava - antesTrava, 200) << "linhas lidas sob a trava: " << (depoisTrava - antesTrava);
    g.desfaz();
}

// Two stations save the documents of two confirmations at the same moment with the number
// both were proposed: the one that takes the numbering first writes it, the other waits for
// it, finds the number taken and saves under the next one.  Neither is refused.
TEST_F(DFNumeracao, SegundaEstacaoEsperaENaoERecusada)
{
    confirmacao("03", 2);
    preparaEstacoes();
    std::unique_ptr<db::Conexao> c2 = estacao();
    df::DadosDFConf d1 = dadosForm(), d2 = dadosForm();
    std::atomic<bool> segundaTerminou{false};
    Desfecho r2 = Desfecho::Fechar;
    std::thread outraEstacao;
    bool esperou = false, terminouAntes = true;
    df::GanchosDFConf g;
    g.aposReserva = [&] {
        // This station holds the numbering; the other one starts its save and waits for it.
        outraEstacao = std::thread([&] {
            r2 = DesfechoDe(df::GravaDFConf(d2, "1520", "03", {}, c2.get()));
            segundaTerminou = true;
        });
        QElapsedTimer t;
        t.start();
        while (!esperou && !segundaTerminou && t.elapsed() < 30000)
            esperou = esperandoNumeracao();
        terminouAntes = segundaTerminou;
    };
    const Desfecho r1 = grava(d1, nullptr, g);
    outraEstacao.join();
    EXPECT_TRUE(esperou);
    EXPECT_FALSE(terminouAntes);
    EXPECT_EQ(r1, Desfecho::Gravado);
    EXPECT_EQ(r2, Desfecho::Gravado);
    EXPECT_EQ(d1.numero, "000001");
    EXPECT_EQ(d2.numero, "000002");
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(" | ").toStdString();
    EXPECT_EQ(coluna("select Codigo, Valor from PADF order by Codigo"), (QStringList{"000001|100,00", "000002|40,00"}));
    EXPECT_EQ(coluna("select Codigo, CodDF from PAPedC order by Codigo"), (QStringList{"02|000001", "03|000002"}));
    EXPECT_EQ(coluna("select CodDF, count(*) from PADFItem group by CodDF order by CodDF"),
              (QStringList{"000001|2", "000002|1"}));
    EXPECT_EQ(coluna("select Codigo from Rec order by Codigo"),
              (QStringList{"000001/1", "000001/2", "000001/3", "000002/1", "000002/2", "000002/3"}));
}

// Stations that ask for the numbering while another holds it take it in the order they
// asked, whether the holder commits (the waiters are refused by the engine and ask again)
// or gives up: the later one waits for the earlier one to end, not for a race.
TEST_F(DFNumeracao, EstacoesTomamANumeracaoNaOrdemEmQuePediram)
{
    preparaEstacoes();
    std::unique_ptr<db::Conexao> vigia = estacao();
    std::vector<std::unique_ptr<db::Conexao>> conexoes;
    std::vector<qint64> anexos;   // each station's attachment, as the engine lists it
    for (int i = 0; i < 3; ++i) {
        conexoes.push_back(estacao());
        anexos.push_back(conexoes.back()->valor("select current_connection from rdb$database").toLongLong());
    }
    // Whether that station is waiting in the server for its turn or for the lock.  Each station
    // is seen waiting on its own: a waiting station leaves its statement for a moment at each
    // lock wait that runs out (to ask who holds the numbering), so on a loaded machine two may
    // seldom be seen inside theirs at one instant.
    auto esperando = [&](int conexao) {
        return vigia
                   ->valor("select count(*) from MON$STATEMENTS where MON$STATE = 1 and MON$ATTACHMENT_ID = ? "
                           "and MON$SQL_TEXT containing 'DFNumeracao'",
                           {anexos[size_t(conexao)]})
                   .toInt()
               > 0;
    };
    auto ate = [](const std::function<bool()> &condicao) {
        QElapsedTimer t;
        t.start();
        while (!condicao() && t.elapsed() < 30000)
            QThread::msleep(10);
        return condicao();
    };
    {
        // A set that asks again keeps its place: it does not wait for itself.
        db::GravacaoConjunta g(conexoes[0].get(), db::GravacaoConjunta::Leitura::Confirmada);
        ASSERT_TRUE(df::BloqueiaNumeracao(g));
        QElapsedTimer t;
        t.start();
        ASSERT_TRUE(df::BloqueiaNumeracao(g));
        EXPECT_LT(t.elapsed(), 1000);
        g.desfaz();
    }
    for (int rodada = 0; rodada < 6; ++rodada) {
        SCOPED_TRACE(rodada);
        const bool confirmaPresa = rodada % 2 == 0;
        auto presa = std::make_unique<db::GravacaoConjunta>(&outra(), db::GravacaoConjunta::Leitura::Confirmada);
        ASSERT_TRUE(df::BloqueiaNumeracao(*presa));
        // Two stations ask in turn (which connection asks first changes every round); each,
        // with the numbering, waits for its release and then ends its set.
        std::mutex m;
        std::vector<int> tomaram;
        std::atomic<int> soltas{0};
        std::vector<std::thread> estacoes;
        const int ordem[2] = {rodada % 3, (rodada + 1) % 3};
        for (int k = 0; k < 2; ++k) {
            estacoes.emplace_back([&, k] {
                db::GravacaoConjunta g(conexoes[size_t(ordem[k])].get(), db::GravacaoConjunta::Leitura::Confirmada);
                const bool tomou = df::BloqueiaNumeracao(g).feito();
                {
                    std::lock_guard<std::mutex> l(m);
                    tomaram.push_back(tomou ? k : -1);
                }
                while (soltas <= k)
                    QThread::msleep(2);
                g.desfaz();
            });
            EXPECT_TRUE(ate([&] { return esperando(ordem[k]); })) << "a estação " << k << " não chegou a esperar";
        }
        if (confirmaPresa)
            presa->confirma();
        else
            presa->desfaz();
        presa.reset();
        auto quantas = [&] {
            std::lock_guard<std::mutex> l(m);
            return tomaram.size();
        };
        EXPECT_TRUE(ate([&] { return quantas() >= 1; }));
        QThread::msleep(200);
        {
            std::lock_guard<std::mutex> l(m);
            EXPECT_EQ(tomaram, std::vector<int>{0}) << "a segunda a pedir tomou a numeração antes da primeira";
        }
        soltas = 1;
        EXPECT_TRUE(ate([&] { return quantas() >= 2; }));
        soltas = 2;
        for (std::thread &t : estacoes)
            t.join();
        EXPECT_EQ(tomaram, (std::vector<int>{0, 1}));
    }
}

// Several stations at once, all proposed the same number: every save lands, each under its
// own number, consecutive from the one proposed; each confirmation gets one document.
TEST_F(DFNumeracao, VariasEstacoesAoMesmoTempoNumerosSeguidos)
{
    const int n = 5;
    for (int i = 0; i < n; ++i)
        confirmacao(QStringLiteral("%1").arg(i + 3, 2, 10, QLatin1Char('0')), i + 2);
    preparaEstacoes();
    std::vector<std::unique_ptr<db::Conexao>> conexoes;
    std::vector<df::DadosDFConf> dados;
    for (int i = 0; i < n; ++i) {
        conexoes.push_back(estacao());
        dados.push_back(dadosForm());
    }
    std::vector<Desfecho> r(n, Desfecho::Fechar);
    std::atomic<int> prontas{0};
    std::vector<std::thread> estacoes;
    for (int i = 0; i < n; ++i)
        estacoes.emplace_back([&, i] {
            df::GanchosDFConf g;
            // All read and computed, they take the numbering together.
            g.aposLeitura = [&] {
                ++prontas;
                while (prontas < n)
                    std::this_thread::yield();
            };
            r[i] = DesfechoDe(df::GravaDFConf(dados[i], "1520", QStringLiteral("%1").arg(i + 3, 2, 10, QLatin1Char('0')), {},
                                              conexoes[i].get(), g));
        });
    for (std::thread &t : estacoes)
        t.join();
    QStringList numeros;
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(r[i], Desfecho::Gravado) << i;
        numeros << dados[i].numero;
    }
    numeros.sort();
    EXPECT_EQ(numeros, (QStringList{"000001", "000002", "000003", "000004", "000005"}));
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(" | ").toStdString();
    EXPECT_EQ(coluna("select Codigo from PADF order by Codigo"), numeros);
    EXPECT_EQ(coluna("select count(distinct CodDF), count(*) from PAPedC where CodDF is not null"), QStringList{"5|5"});
    EXPECT_EQ(coluna("select count(*) from PAPedC a join PADF b on b.Codigo = a.CodDF and b.Valor = 40"), QStringList{"5"});
    EXPECT_EQ(coluna("select count(*) from Rec"), QStringList{"15"});
}

// Each write of the hand entry that takes a number, made while another station holds the
// numbering: it waits until the other one ends and then writes; nothing is refused.
TEST_F(DFNumeracao, EntradaManualEsperaPelaNumeracaoEGrava)
{
    struct Caso {
        const char *nome;
        std::function<bool()> grava;
        const char *tabela;
    };
    const Caso casos[] = {
        {"primeira linha",
         [] {
             df::ItemDF i;
             i.codProd = QStringLiteral("P1");
             i.prod = QStringLiteral("SAPATO P1");
             i.codCor = QStringLiteral("001");
             i.codTipo = QStringLiteral("001");
             i.unid = QStringLiteral("PR");
             i.origem = QStringLiteral("0 - Nacional");
             i.tribIcms = QStringLiteral("00 - Tributada integralmente");
             i.codIcms = QStringLiteral("01 - Operações com crédito do imposto");
             i.v.quant = Fixo(2);
             i.v.vrBruto = Fixo(50);
             i.v.vrLiq = Fixo(50);
             return Mostrado(df::GravaItem("000001", i, {false, false, 20}, true)) == ResultadoRegra::Feito;
         },
         "PADFItem"},
        {"primeira duplicata",
         [] {
             df::DuplicataDF d;
             d.codigo = QStringLiteral("A1");
             d.emissao = QDate(2024, 3, 1);
             d.vencimento = QDate(2024, 4, 1);
             d.valor = Fixo(60);
             return Mostrado(df::GravaDuplicata("000001", d, true)) == ResultadoRegra::Feito;
         },
         "Rec"},
        {"cabeçalho novo",
         [] {
             df::DadosPADFInc d;
             d.numero = QStringLiteral("000001");
             d.operacao = QStringLiteral("08 - DF cancelados");
             d.dtEmissao = QDate(2024, 3, 1);
             return df::GravaPADFInc(d, false, {}, {}).feito();
         },
         "PADF"},
    };
    preparaEstacoes();
    std::unique_ptr<db::Conexao> vigia = estacao();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        for (const char *tabela : {"PADF", "PADFITEM", "REC"})
            executa(QStringLiteral("delete from %1").arg(QLatin1String(tabela)));
        auto presa = std::make_unique<db::GravacaoConjunta>(&outra(), db::GravacaoConjunta::Leitura::Confirmada);
        ASSERT_TRUE(df::BloqueiaNumeracao(*presa));
        // The other station lets the numbering go once this one waits for it.
        bool esperou = false;
        std::thread outraEstacao([&] {
            QElapsedTimer t;
            t.start();
            while (!esperou && t.elapsed() < 30000)
                esperou = esperandoNumeracao(vigia.get());
            presa->desfaz();
        });
        const bool gravou = c.grava();
        outraEstacao.join();
        presa.reset();
        EXPECT_TRUE(esperou);
        EXPECT_TRUE(gravou);
        EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(" | ").toStdString();
        EXPECT_EQ(conta(QLatin1String(c.tabela)), 1);
        msgs.limpa();
    }
}

// A save that fails after taking its number leaves nothing: the number stays free and the
// next save gets it (no gap).
TEST_F(DFNumeracao, FalhaDepoisDeTomarONumeroNaoOGasta)
{
    df::DadosDFConf d = dadosForm();
    df::GanchosDFConf g;
    g.aposReserva = [] { throw std::runtime_error("conexão perdida"); };
    EXPECT_THROW(grava(d, nullptr, g), std::runtime_error);
    EXPECT_EQ(conta("PADF"), 0);
    EXPECT_EQ(conta("PADFItem"), 0);
    EXPECT_EQ(conta("Rec"), 0);
    EXPECT_EQ(df::ProximoNumero(), "000001");
    // The numbering is free again: another station takes it at once.
    db::GravacaoConjunta outraEstacao(&outra(), db::GravacaoConjunta::Leitura::Confirmada);
    EXPECT_TRUE(df::BloqueiaNumeracao(outraEstacao));
    outraEstacao.desfaz();
    df::DadosDFConf de = dadosForm();
    EXPECT_EQ(grava(de), Desfecho::Gravado);
    EXPECT_EQ(de.numero, "000001");
}

// A station that keeps the numbering longer than the wait: the save gives up with the reason
// and writes nothing; the number stays free.
TEST_F(DFNumeracao, NumeracaoPresaAlemDaEsperaRecusaSemGravar)
{
    db::Transacao::setEsperaTrava(1);
    df::SetEsperaNumeracao(2);
    db::GravacaoConjunta presa(&outra(), db::GravacaoConjunta::Leitura::Confirmada);
    ASSERT_TRUE(df::BloqueiaNumeracao(presa));
    df::DadosDFConf d = dadosForm();
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(grava(d), Desfecho::Parar);
    EXPECT_GE(t.elapsed(), 2000);
    // The refusal names the station holding the numbering.
    EXPECT_TRUE(msgs.unica().startsWith(QStringLiteral("A numeração dos documentos fiscais está ocupada pela estação ") +
                                        NomeEstacao() + QStringLiteral(" (usuário ") + UsuarioAtual + QStringLiteral("), desde ")))
        << msgs.unica().toStdString();
    EXPECT_EQ(conta("PADF"), 0);
    EXPECT_EQ(conta("PADFItem"), 0);
    EXPECT_EQ(conta("Rec"), 0);
    presa.desfaz();
    db::Transacao::setEsperaTrava(5);
    df::SetEsperaNumeracao(60);
    msgs.limpa();
    EXPECT_EQ(grava(d), Desfecho::Gravado);
    EXPECT_EQ(d.numero, "000001");
}

} // namespace

namespace {

// A station that has written its whole document but not yet taken the numbering holds
// nothing another station needs: the other one saves the same number meanwhile without
// waiting, and the first, finding it taken, moves its header, lines, duplicatas (with their
// codes) and link to the next number.
TEST_F(DFNumeracao, DocumentoEscritoAntesDaNumeracaoNaoPrendeAOutraEMudaDeNumero)
{
    confirmacao("03", 2);
    preparaEstacoes();
    std::unique_ptr<db::Conexao> c2 = estacao();
    df::DadosDFConf d1 = dadosForm(), d2 = dadosForm();
    Desfecho r2 = Desfecho::Fechar;
    QElapsedTimer tempoDaOutra;
    df::GanchosDFConf g;
    g.aposEscrita = [&] {
        // This station's document is written under 000001, uncommitted.
        tempoDaOutra.start();
        r2 = DesfechoDe(df::GravaDFConf(d2, "1520", "03", {}, c2.get()));
        tempoDaOutra.invalidate();
    };
    const Desfecho r1 = grava(d1, nullptr, g);
    EXPECT_EQ(r2, Desfecho::Gravado);
    EXPECT_EQ(d2.numero, "000001");
    EXPECT_EQ(r1, Desfecho::Gravado);
    EXPECT_EQ(d1.numero, "000002");
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(" | ").toStdString();
    EXPECT_EQ(coluna("select Codigo, Valor from PADF where Flag <> 3 order by Codigo"),
              (QStringList{"000001|40,00", "000002|100,00"}));
    EXPECT_EQ(coluna("select Codigo, CodDF from PAPedC order by Codigo"), (QStringList{"02|000002", "03|000001"}));
    EXPECT_EQ(coluna("select CodDF, CodProd, Quant from PADFItem where Flag <> 3 order by CodDF, CodProd"),
              (QStringList{"000001|P2|1,00", "000002|P1|3,00", "000002|P2|1,00"}));
    EXPECT_EQ(coluna("select Codigo, CodVinc, Valor from Rec where Flag <> 3 order by Codigo"),
              (QStringList{"000001/1|000001|13,34", "000001/2|000001|13,33", "000001/3|000001|13,33",
                           "000002/1|000002|33,34", "000002/2|000002|33,33", "000002/3|000002|33,33"}));
    EXPECT_EQ(df::ProximoNumero(), "000003");
}

// A deleted AIDF row authorises nothing: the number typed, and the next one a save moves to
// when another station took its number, are refused unless a live row has them.
TEST_F(DFNumeracao, LinhaDeAIDFExcluidaNaoAutorizaONumero)
{
    struct Caso {
        const char *nome;
        const char *excluir;            // the AIDF row deleted
        bool reposto;                   // a live row of the same number entered again
        bool outraTomaONumero;          // another station saves 000001 meanwhile
        const char *numero;             // typed
        Desfecho desfecho;
        const char *gravado;            // the number saved, or the one left in the form
        const char *mensagem;
    };
    const Caso casos[] = {
        {"número digitado com a linha excluída", "000005", false, false, "000005", Desfecho::Parar, "000005",
         "Documento fiscal não informado no AIDF"},
        {"linha excluída e outra viva do mesmo número", "000005", true, false, "000005", Desfecho::Gravado, "000005",
         ""},
        {"o número seguinte com a linha excluída", "000002", false, true, "000001", Desfecho::Parar, "000002",
         "Documento fiscal já utilizado.  Sistema vai gerar novo número!\r\rNúmero 000002 : Documento fiscal não "
         "informado no AIDF"},
        {"o número seguinte excluído e reposto", "000002", true, true, "000001", Desfecho::Gravado, "000002", ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        for (const char *tabela : {"PADF", "PADFITEM", "REC", "AIDF"})
            executa(QStringLiteral("delete from %1").arg(QLatin1String(tabela)));
        executa("delete from PAPEDITEMC where CodConf = '03'");
        executa("delete from PAPEDC where Codigo = '03'");
        executa("update PAPEDC set CodDF = null");
        for (int i = 1; i <= 9; ++i)
            insere("AIDF", {"CODDF", "AIDFNUM", "AIDFANO", "SERIE", "SERIENUM", "FORMULARIO", "FLAG"},
                   {QStringLiteral("00000%1").arg(i), 1, 2024, "A", QString::number(499 + i), QStringLiteral("00000%1").arg(i),
                    QLatin1String(c.excluir) == QStringLiteral("00000%1").arg(i) ? 3 : 1});
        if (c.reposto)
            insere("AIDF", {"CODDF", "AIDFNUM", "AIDFANO", "SERIE", "SERIENUM", "FORMULARIO", "FLAG"},
                   {c.excluir, 2, 2024, "B", "900", c.excluir, 1});
        EXPECT_EQ(df::NumeroNoAIDF(c.excluir), c.reposto);
        confirmacao("03", 2);
        preparaEstacoes();
        std::unique_ptr<db::Conexao> c2 = estacao();
        df::GanchosDFConf g;
        if (c.outraTomaONumero)
            g.aposLeitura = [&] {
                df::DadosDFConf d2 = dadosForm();
                EXPECT_EQ(DesfechoDe(df::GravaDFConf(d2, "1520", "03", {}, c2.get())), Desfecho::Gravado);
            };
        msgs.limpa();
        df::DadosDFConf d = dadosForm(QLatin1String(c.numero));
        EXPECT_EQ(grava(d, nullptr, g), c.desfecho);
        EXPECT_EQ(d.numero, QLatin1String(c.gravado));
        EXPECT_EQ(msgs.textos().join(QLatin1Char('|')), QString::fromUtf8(c.mensagem));
        // Nothing of a refused save is left.
        const int deOutra = c.outraTomaONumero ? 1 : 0;
        const int meu = c.desfecho == Desfecho::Gravado ? 1 : 0;
        EXPECT_EQ(conta("PADF"), deOutra + meu);
        EXPECT_EQ(conta("Rec"), 3 * (deOutra + meu));
        EXPECT_EQ(coluna("select count(*) from PADF where Codigo = ? and Flag <> 3", {QLatin1String(c.gravado)}),
                  QStringList{QString::number(meu)});
    }
}

// Only duplicatas hold a number among the receivables: another receivable linked by a code
// that looks like a document number, or a deleted duplicata, leaves the number free for the
// save, for the check under the numbering and for the next number.
TEST_F(DFNumeracao, SoDuplicatasVivasSeguramONumeroEntreOsRecebiveis)
{
    struct Caso {
        const char *nome;
        const char *tipo;
        int flag;
        bool comOutra;            // written by another station while this one saves
        Desfecho desfecho;
        const char *numero;       // saved, or proposed instead
        const char *proximo;      // the next number before the save
    };
    const Caso casos[] = {
        {"boleto com o número", "Boleto", 1, false, Desfecho::Gravado, "000001", "000001"},
        {"cheque com o número, de outra estação durante a gravação", "Cheque", 1, true, Desfecho::Gravado, "000001",
         "000001"},
        {"duplicata excluída", "Duplicata", 3, false, Desfecho::Gravado, "000001", "000001"},
        {"duplicata viva", "Duplicata", 1, false, Desfecho::Parar, "000002", "000002"},
        {"duplicata viva de outra estação durante a gravação", "Duplicata", 1, true, Desfecho::Gravado, "000002",
         "000001"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        for (const char *tabela : {"PADF", "PADFITEM", "REC"})
            executa(QStringLiteral("delete from %1").arg(QLatin1String(tabela)));
        executa("update PAPEDC set CodDF = null");
        df::GanchosDFConf g;
        if (c.comOutra)
            g.aposLeitura = [&] {
                db::Conexao &o = outra();
                o.executa("insert into REC (CODIGO, CODVINC, TIPO, DTDOC, VALOR, FLAG) values (?, ?, ?, ?, ?, ?)",
                          {"000001/1", "000001", c.tipo, QDate(2024, 3, 1), "10", c.flag});
            };
        else
            receber("000001", QLatin1String(c.tipo), c.flag);
        EXPECT_EQ(df::ProximoNumero(), QLatin1String(c.proximo));
        msgs.limpa();
        df::DadosDFConf d = dadosForm();
        EXPECT_EQ(grava(d, nullptr, g), c.desfecho);
        EXPECT_EQ(d.numero, QLatin1String(c.numero));
        if (c.desfecho == Desfecho::Gravado) {
            EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(" | ").toStdString();
            EXPECT_EQ(coluna("select Codigo from PADF where Flag <> 3"), QStringList{QLatin1String(c.numero)});
            EXPECT_EQ(coluna("select count(*) from Rec where Flag <> 3 and Tipo = 'Duplicata' and CodVinc = ?",
                             {QLatin1String(c.numero)}),
                      QStringList{"3"});
        } else {
            EXPECT_EQ(msgs.unica(), QString::fromUtf8(df::MsgNumeroUtilizado));
            EXPECT_EQ(conta("PADF"), 0);
        }
    }
}

} // namespace
