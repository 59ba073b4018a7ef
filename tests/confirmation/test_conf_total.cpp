// The total confirmation form driven offscreen: the refusals that write nothing (a partial
// confirmation exists, one slot short of stock), a confirmation with its totals, stock
// debit and day exit row followed by the payment and the print, an order whose "CT" has a
// fiscal document, a double click and two stations confirming the same order.

#include "confirmation/conf_total.h"
#include "confirmation/conf_total_regras.h"
#include "confirmation/test_conf_comum.h"
#include "core/db/conexao.h"
#include "core/db/gravacao_conjunta.h"
#include "core/ui/modal.h"
#include "support/dialogos_teste.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QThread>

#include <atomic>
#include <thread>

using namespace vx;

namespace {

class ConfTotal : public teste::ConfComum {
protected:
    void SetUp() override
    {
        ConfComum::SetUp();
        pedido("10", false);
        item("10", "A", "001", "001", "", {"5", "3"}, "11.3333", "12.5");
        item("10", "B", "001", "001", "", {"2"}, "7.125");
        estoque("A", {"20", "20"});
        estoque("B", {"20"});
    }
    // Types the order and leaves the field, as the user does.
    void escolhe(TFPAConfT &f, const QString &ped)
    {
        f.Reinicia();
        QTest::keyClicks(teste::WidgetDe(f, "EdCodPedido"), ped);
        ASSERT_TRUE(f.EdCodPedidoExit());
    }
    int itensConfirmados() { return conta("select count(*) from PAPedItemC where Flag <> 3 and CodPed = '10'"); }
};


TEST_F(ConfTotal, ConfirmaComTotaisBaixaEPagamento)
{
    msgs.responde(BotaoMsg::Sim);   // "Deseja listar a confirmação?"
    TFPAConfT f;
    escolhe(f, "010");
    EXPECT_EQ(teste::WidgetDe(f, "EdCodPedido")->text(), QStringLiteral("10"));   // leading zero dropped
    EXPECT_EQ(teste::WidgetDe(f, "REdTBrPed")->text(), QStringLiteral("114,25"));
    teste::WidgetDe(f, "IEdQtVol")->setText("2");
    teste::BotaoDe(f, "BtnConf")->click();
    EXPECT_EQ(msgs.unica(), QStringLiteral("Deseja listar a confirmação?"));
    // Gross 8 x 12,50 + 2 x 7,125; net 8 x 11,3333 + 2 x 7,125 = 104,9164, kept as shown.
    EXPECT_EQ(noBanco("select VrBruto from PAPedC where Flag <> 3 and Codigo = 'CT' and CodPed = '10'"), F("114.25"));
    EXPECT_EQ(noBanco("select VrLiq from PAPedC where Flag <> 3 and Codigo = 'CT' and CodPed = '10'"), F("104.92"));
    EXPECT_EQ(conta("select QtVol from PAPedC where Codigo = 'CT' and CodPed = '10'"), 2);
    EXPECT_EQ(itensConfirmados(), 2);
    EXPECT_EQ(noBanco("select QtGrade from PAPedItemC where CodProd = 'A'"), F("1"));
    EXPECT_EQ(conta("select count(distinct Id_Conf) from PAPedItemC where CodPed = '10'"), 1);
    EXPECT_EQ(estoqueSlot("A", 1), F("15"));
    EXPECT_EQ(estoqueSlot("A", 2), F("17"));
    EXPECT_EQ(estoqueSlot("B", 1), F("18"));
    EXPECT_EQ(saidaSlot("A", QDate(2024, 5, 17), 2), F("3"));
    EXPECT_EQ(chamadas, (QStringList{"OfereceDFConf CT 10", "AbrePAPgto CT 10", "ListaConf 10 CT"}));
    EXPECT_FALSE(teste::BotaoDe(f, "BtnConf")->isEnabled());   // back to idle
}

TEST_F(ConfTotal, DocumentoEmitidoNaoAbrePagamento)
{
    emiteDF = true;
    msgs.responde(BotaoMsg::Nao);
    TFPAConfT f;
    escolhe(f, "10");
    teste::BotaoDe(f, "BtnConf")->click();
    EXPECT_EQ(chamadas, (QStringList{"OfereceDFConf CT 10"}));
}

TEST_F(ConfTotal, RecusasNaoGravamNada)
{
    // Each case on an order of its own, with products of its own.
    struct Caso {
        const char *nome;
        std::function<void(const QString &ped, const QString &a, const QString &b)> prepara;
        QString mensagem;
    };
    const std::vector<Caso> casos{
        {"parcial existente",
         [&](const QString &ped, const QString &a, const QString &) {
             conf(ped, "01", 5);
             itemConf(ped, "01", 5, a, "", {"1"});
         },
         QStringLiteral("Pedido já tem item confirmado\r\rConfirmação total não pode ser efetuada no mesmo")},
        {"um tamanho sem estoque",
         [&](const QString &, const QString &a, const QString &) { executa("update PAEstoque set Qt2 = 2 where CodProd = ?", {a}); },
         QStringLiteral("Produto : A2 - PRODUTO A2\rCor : 001 - AZUL\rTipo : 001 - PAR\r\r"
                        "Produto não tem estoque suficiente.  Confirmação cancelada.")},
        {"sem linha de estoque",
         [&](const QString &, const QString &, const QString &b) { executa("update PAEstoque set Flag = 3 where CodProd = ?", {b}); },
         QStringLiteral("Produto : B3 - PRODUTO B3\rCor : 001 - AZUL\rTipo : 001 - PAR\r\r"
                        "Produto não localizado no estoque.  Confirmação cancelada.")},
        {"estoque negativo num tamanho não pedido",
         [&](const QString &, const QString &, const QString &b) { executa("update PAEstoque set Qt9 = -1 where CodProd = ?", {b}); },
         QStringLiteral("Produto : B4 - PRODUTO B4\rCor : 001 - AZUL\rTipo : 001 - PAR\r\r"
                        "Produto não tem estoque suficiente.  Confirmação cancelada.")},
    };
    int n = 1;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString ped = QString::number(20 + n), a = QStringLiteral("A%1").arg(n), b = QStringLiteral("B%1").arg(n);
        ++n;
        pedido(ped, false);
        item(ped, a, "001", "001", "", {"5", "3"}, "10");
        item(ped, b, "001", "001", "", {"2"}, "10");
        estoque(a, {"20", "20"});
        estoque(b, {"20"});
        c.prepara(ped, a, b);
        msgs.limpa();
        TFPAConfT f;
        escolhe(f, ped);
        teste::BotaoDe(f, "BtnConf")->click();
        EXPECT_EQ(msgs.unica(), c.mensagem);
        EXPECT_EQ(conta("select count(*) from PAPedC where Flag <> 3 and Codigo = 'CT'"), 0);
        EXPECT_EQ(conta("select count(*) from PAPedItemC where Flag <> 3 and CodConf = 'CT'"), 0);
        EXPECT_EQ(estoqueSlot(a, 1), F("20"));
        EXPECT_EQ(conta("select count(*) from PASaida"), 0);
        EXPECT_TRUE(chamadas.isEmpty());
    }
}

// A stock unit without a conversion: the form shows the unit's reason, then the item's
// refusal, in that order, and nothing is written.
TEST_F(ConfTotal, UnidadeSemConversaoMostraOMotivoEDepoisARecusa)
{
    pedido("30", false);
    item("30", "C", "001", "001", "", {"2"}, "10");
    estoque("C", {"20"}, QStringLiteral("QQ"));
    msgs.limpa();
    TFPAConfT f;
    escolhe(f, "30");
    teste::BotaoDe(f, "BtnConf")->click();
    ASSERT_EQ(msgs.textos().size(), 2) << msgs.textos().join('|').toStdString();
    EXPECT_EQ(msgs.textos()[0], QStringLiteral("Unidade : QQ\r\rUnidade informada no estoque não localizada"));
    EXPECT_TRUE(msgs.textos()[1].startsWith(QStringLiteral("Produto : C - PRODUTO C\r"))) << msgs.textos()[1].toStdString();
    EXPECT_TRUE(msgs.textos()[1].endsWith(QStringLiteral("Confirmação do produto cancelada"))) << msgs.textos()[1].toStdString();
    EXPECT_EQ(conta("select count(*) from PAPedC where Flag <> 3 and Codigo = 'CT'"), 0);
    EXPECT_EQ(conta("select count(*) from PAPedItemC where Flag <> 3 and CodConf = 'CT'"), 0);
    EXPECT_EQ(estoqueSlot("C", 1), F("20"));
    EXPECT_TRUE(chamadas.isEmpty());
}

TEST_F(ConfTotal, ComDocumentoFiscalRecusaNovaMasOfereceListar)
{
    conf("10", "CT", 7, "123");
    msgs.responde(BotaoMsg::Sim);
    TFPAConfT f;
    f.Reinicia();
    QTest::keyClicks(teste::WidgetDe(f, "EdCodPedido"), "10");
    EXPECT_TRUE(f.EdCodPedidoExit());
    EXPECT_EQ(msgs.textos(), (QStringList{"Pedido já teve confirmação total e documento fiscal emitido.\r\r"
                                          "Nova confirmação total ou documento fiscal vinculado negada!",
                                          "Deseja listar a confirmação?"}));
    EXPECT_EQ(chamadas, (QStringList{"ListaConf 10 CT"}));
    EXPECT_TRUE(teste::WidgetDe(f, "EdCodPedido")->text().isEmpty());   // reset
}

TEST_F(ConfTotal, DoisCliquesUmaConfirmacao)
{
    msgs.responde(BotaoMsg::Nao);
    TFPAConfT f;
    escolhe(f, "10");
    teste::BotaoDe(f, "BtnConf")->click();
    teste::BotaoDe(f, "BtnConf")->click();   // the button is disabled: nothing happens
    f.BtnConfClick();
    EXPECT_EQ(conta("select count(*) from PAPedC where Flag <> 3 and CodPed = '10'"), 1);
    EXPECT_EQ(itensConfirmados(), 2);
    EXPECT_EQ(estoqueSlot("A", 1), F("15"));
}

TEST_F(ConfTotal, DuasEstacoesSoUmaConfirma)
{
    // The other station confirms first; this one then finds the order confirmed.
    confirmacao::DadosConfTotal d;
    d.codPed = "10";
    d.dia = QDate(2024, 5, 17);
    EXPECT_EQ(confirmacao::ConfirmaTotal(d, &outra()), ResultadoRegra::Feito);
    msgs.responde(BotaoMsg::Nao);
    TFPAConfT f;
    escolhe(f, "10");   // "CT" exists now: the payment steps are offered again
    msgs.limpa();
    chamadas.clear();
    const ResultadoRegraCom<confirmacao::TotalConfirmado> r = confirmacao::ConfirmaTotal(d);
    EXPECT_EQ(r, ResultadoRegra::Recusado);
    EXPECT_EQ(r.mensagem,
              QStringLiteral("Pedido já tem item confirmado\r\rConfirmação total não pode ser efetuada no mesmo"));
    EXPECT_TRUE(msgs.vazio());   // the rule shows nothing; the form shows its outcome
    EXPECT_EQ(conta("select count(*) from PAPedC where Flag <> 3 and CodPed = '10'"), 1);
    EXPECT_EQ(estoqueSlot("A", 1), F("15"));
}

// Two stations confirm, at the same moment, two orders that share their products, each
// order listing them in its own sequence.  The stations share only the stock rows and
// their day exit rows: the second waits for the first and both confirm, the stock down by
// both.  This station holds its stock rows (debited, not committed) when the other starts;
// it goes on only once the other holds its rows or is seen waiting for one.
TEST_F(ConfTotal, DuasEstacoesPedidosDiferentesDosMesmosProdutosConfirmamAmbos)
{
    confirmacao::ConfirmacaoBaixaEstoque();   // the settings read before the other station runs
    const QVariant anexoOutra = outra().valor(QStringLiteral("select current_connection from rdb$database"));
    db::Conexao monitor;
    monitor.conecta(banco.caminho(), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
    for (int rodada = 0; rodada < 3; ++rodada) {
        SCOPED_TRACE(rodada);
        const QString esta = QString::number(20 + 2 * rodada);
        const QString daOutra = QString::number(21 + 2 * rodada);
        pedido(esta, false);
        item(esta, "A", "001", "001", "", {"1", "1"}, "10");
        item(esta, "B", "001", "001", "", {"1"}, "10");
        pedido(daOutra, false);
        item(daOutra, "B", "001", "001", "", {"1"}, "10");
        item(daOutra, "A", "001", "001", "", {"1"}, "10");

        std::atomic<bool> outraVerificou{false};
        std::atomic<bool> outraTerminou{false};
        ResultadoRegraCom<confirmacao::TotalConfirmado> rOutra = ResultadoRegra::recusa(QString());
        std::thread estacao;
        bool viuOutra = false;
        confirmacao::DadosConfTotal d;
        d.codPed = esta;
        d.dia = QDate(2024, 5, 17);
        d.gravado = [&](int i) {
            if (i != 1 || estacao.joinable())
                return;
            estacao = std::thread([&] {
                confirmacao::DadosConfTotal o;
                o.codPed = daOutra;
                o.dia = QDate(2024, 5, 17);
                o.gravado = [&](int) { outraVerificou = true; };
                rOutra = confirmacao::ConfirmaTotal(o, &outra());
                outraTerminou = true;
            });
            QElapsedTimer relogio;
            relogio.start();
            while (!viuOutra && !outraTerminou && relogio.elapsed() < 30000) {
                viuOutra = outraVerificou
                           || monitor.valor(QStringLiteral("select count(*) from MON$STATEMENTS where MON$ATTACHMENT_ID = ? "
                                                           "and MON$STATE = 1 and MON$SQL_TEXT containing 'update PAEstoque'"),
                                            {anexoOutra})
                                      .toInt()
                                  > 0;
                if (!viuOutra)
                    QThread::msleep(5);
            }
        };
        const ResultadoRegraCom<confirmacao::TotalConfirmado> r = confirmacao::ConfirmaTotal(d);
        if (estacao.joinable())
            estacao.join();
        EXPECT_TRUE(viuOutra) << "the other station never reached the stock rows";
        EXPECT_EQ(r, ResultadoRegra::Feito) << r.mensagem.toStdString();
        EXPECT_EQ(rOutra, ResultadoRegra::Feito) << rOutra.mensagem.toStdString();
        EXPECT_EQ(conta("select count(*) from PAPedC where Flag <> 3 and Codigo = 'CT' and CodPed in (?, ?)",
                        {esta, daOutra}),
                  2);
        EXPECT_EQ(conta("select count(*) from PAPedItemC where Flag <> 3 and CodPed in (?, ?)", {esta, daOutra}), 4);
        // Both orders take 2 of A's slot 1, 1 of its slot 2 and 2 of B's, every round.
        const auto n = [](int v) { return Fixo::deTexto(QString::number(v)); };
        const int feitas = rodada + 1;
        EXPECT_EQ(estoqueSlot("A", 1), n(20 - 2 * feitas));
        EXPECT_EQ(estoqueSlot("A", 2), n(20 - feitas));
        EXPECT_EQ(estoqueSlot("B", 1), n(20 - 2 * feitas));
        EXPECT_EQ(saidaSlot("A", QDate(2024, 5, 17), 1), n(2 * feitas));
        EXPECT_EQ(saidaSlot("B", QDate(2024, 5, 17), 1), n(2 * feitas));
        EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(" | ").toStdString();
    }
}

// A stock row another station keeps held past the confirmation's wait: refused with the
// message of a row in use, not of a changed one, and nothing written.
TEST_F(ConfTotal, EstoquePresoPorOutraEstacaoAlemDaEsperaRecusaEmUso)
{
    struct Espera {
        int antes = db::Transacao::esperaTrava();
        int fila = db::GravacaoConjunta::esperaFila();
        Espera()
        {
            db::Transacao::setEsperaTrava(1);
            db::GravacaoConjunta::setEsperaFila(2);
        }
        ~Espera()
        {
            db::Transacao::setEsperaTrava(antes);
            db::GravacaoConjunta::setEsperaFila(fila);
        }
    } espera;
    db::Transacao tr(&outra());
    tr.inicia();
    outra().executa(tr, QStringLiteral("update PAEstoque set Qt1 = Qt1 where CodProd = 'B'"));
    confirmacao::DadosConfTotal d;
    d.codPed = "10";
    d.dia = QDate(2024, 5, 17);
    const ResultadoRegraCom<confirmacao::TotalConfirmado> r = confirmacao::ConfirmaTotal(d);
    tr.rollback();
    EXPECT_EQ(r.tipo, ResultadoRegra::Conflito);
    EXPECT_EQ(r.mensagem, MsgRegistroEmUso());
    EXPECT_EQ(conta("select count(*) from PAPedC where CodPed = '10'"), 0);
    EXPECT_EQ(itensConfirmados(), 0);
    EXPECT_EQ(estoqueSlot("A", 1), F("20"));
    EXPECT_EQ(estoqueSlot("B", 1), F("20"));
}

// Three stations on one product: one holds its stock row past several lock waits (a long
// confirmation of its own), two others confirm orders of that product meanwhile, each
// queued behind it.  Neither is refused for waiting: both confirm once the row is free,
// and the stock is down by all three.
TEST_F(ConfTotal, TresEstacoesNaFilaDoMesmoEstoqueConfirmamTodas)
{
    struct Espera {
        int antes = db::Transacao::esperaTrava();
        Espera() { db::Transacao::setEsperaTrava(1); }
        ~Espera() { db::Transacao::setEsperaTrava(antes); }
    } espera;
    confirmacao::ConfirmacaoBaixaEstoque();   // the settings read before the other stations run
    pedido("11", false);
    item("11", "B", "001", "001", "", {"1"}, "10");
    item("11", "A", "001", "001", "", {"1"}, "10");
    db::Conexao terceira;
    terceira.conecta(banco.caminho(), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));

    // The holder: takes one pair of B and keeps the row for three lock waits.
    db::Transacao tr(&outra());
    tr.inicia();
    outra().executa(tr, QStringLiteral("update PAEstoque set Qt1 = Qt1 - 1 where CodProd = 'B'"));
    std::atomic<bool> soltou{false};
    std::thread dono([&] {
        QThread::msleep(3000);
        soltou = true;
        tr.commit();
    });
    ResultadoRegraCom<confirmacao::TotalConfirmado> rTerceira = ResultadoRegra::recusa(QString());
    std::thread estacao([&] {
        confirmacao::DadosConfTotal o;
        o.codPed = QStringLiteral("11");
        o.dia = QDate(2024, 5, 17);
        rTerceira = confirmacao::ConfirmaTotal(o, &terceira);
    });
    QElapsedTimer relogio;
    relogio.start();
    confirmacao::DadosConfTotal d;
    d.codPed = "10";
    d.dia = QDate(2024, 5, 17);
    const ResultadoRegraCom<confirmacao::TotalConfirmado> r = confirmacao::ConfirmaTotal(d);
    const bool esperou = soltou;
    estacao.join();
    dono.join();
    EXPECT_TRUE(esperou) << "the confirmation ended while the row was still held";
    EXPECT_GE(relogio.elapsed(), 2500);
    EXPECT_TRUE(r.feito()) << r.mensagem.toStdString();
    EXPECT_TRUE(rTerceira.feito()) << rTerceira.mensagem.toStdString();
    EXPECT_EQ(conta("select count(*) from PAPedC where Flag <> 3 and Codigo = 'CT' and CodPed in ('10', '11')"), 2);
    EXPECT_EQ(conta("select count(*) from PAPedItemC where Flag <> 3 and CodPed in ('10', '11')"), 4);
    EXPECT_EQ(estoqueSlot("B", 1), F("16"));   // 20 - 1 (holder) - 2 (order 10) - 1 (order 11)
    EXPECT_EQ(estoqueSlot("A", 1), F("14"));   // 20 - 5 - 1
    EXPECT_EQ(saidaSlot("B", QDate(2024, 5, 17), 1), F("3"));
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(" | ").toStdString();
}

// Each stock row is debited of all its items at once: two grids of one product make one
// day exit row holding both (stamped as changed: the second item changed what the first
// made), an exit row the day has already is raised, and each stock row goes down by what
// its items take.
TEST_F(ConfTotal, ItensDoMesmoEstoqueNumaSaidaDoDia)
{
    pedido("30", true);
    item("30", "C", "001", "001", "G1", {"2", "1"}, "10");
    item("30", "D", "001", "001", "G1", {"4"}, "10");
    item("30", "C", "001", "001", "G2", {"3"}, "10");
    estoque("C", {"20", "20"});
    estoque("D", {"20"});
    saida("D", QDate(2024, 5, 17), true, {"1"});
    confirmacao::DadosConfTotal d;
    d.codPed = "30";
    d.comGrade = true;
    d.dia = QDate(2024, 5, 17);
    const ResultadoRegraCom<confirmacao::TotalConfirmado> r = confirmacao::ConfirmaTotal(d);
    ASSERT_TRUE(r.feito()) << r.mensagem.toStdString();
    EXPECT_EQ(conta("select count(*) from PAPedItemC where Flag <> 3 and CodPed = '30'"), 3);
    EXPECT_EQ(estoqueSlot("C", 1), F("15"));
    EXPECT_EQ(estoqueSlot("C", 2), F("19"));
    EXPECT_EQ(estoqueSlot("D", 1), F("16"));
    EXPECT_EQ(conta("select count(*) from PAEstoque where Flag = 2 and CodProd in ('C', 'D')"), 2);
    const auto saidas = outra().linhas(QStringLiteral("select CodProd, Prod, Grade, Qt1, Qt2, Flag from PASaida "
                                                      "where Flag <> 3 and DtLanc = ? order by CodProd"),
                                       {QDate(2024, 5, 17)});
    ASSERT_EQ(saidas.size(), 2u);
    EXPECT_EQ(saidas[0][0].toString(), QStringLiteral("C"));
    EXPECT_EQ(saidas[0][1].toString(), QStringLiteral("PRODUTO C"));
    EXPECT_EQ(saidas[0][2].toString(), QStringLiteral("Sim"));
    EXPECT_EQ(FixoDe(saidas[0][3]), F("5"));
    EXPECT_EQ(FixoDe(saidas[0][4]), F("1"));
    EXPECT_EQ(saidas[0][5].toInt(), 2);
    EXPECT_EQ(FixoDe(saidas[1][3]), F("5"));   // D: the day's row raised by 4
    EXPECT_TRUE(saidas[1][4].isNull());
    EXPECT_EQ(saidas[1][5].toInt(), 2);
}

// With lots the items confirmed are the lot's (PAPEDITEML): their stock rows are the ones
// tested and debited.
TEST_F(ConfTotal, ComLoteBaixaOsItensDoLote)
{
    controle("Lote", "Sim");
    pedido("31", false);
    for (const auto &[prod, qt] : {std::pair<const char *, const char *>{"H1", "4"}, {"H2", "6"}})
        insere("PAPEDITEML", {"CODPED", "CODPROD", "PROD", "CODCOR", "CODTIPO", "GRADE", "VRLIQ", "VRBRUTO", "UNID", "QTGRADE",
                              "QT1", "FLAG"},
               {"31", prod, QStringLiteral("PRODUTO ") + prod, "001", "001", "", "10", "10", "PR", 1, qt, 1});
    estoque("H1", {"5"});
    estoque("H2", {"5"});
    confirmacao::DadosConfTotal d;
    d.codPed = "31";
    d.dia = QDate(2024, 5, 17);
    const ResultadoRegraCom<confirmacao::TotalConfirmado> recusa = confirmacao::ConfirmaTotal(d);
    EXPECT_EQ(recusa, ResultadoRegra::Recusado);
    EXPECT_EQ(recusa.mensagem, QStringLiteral("Produto : H2 - PRODUTO H2\rCor : 001 - AZUL\rTipo : 001 - PAR\r\r"
                                              "Produto não tem estoque suficiente.  Confirmação cancelada."));
    executa("update PAEstoque set Qt1 = 6 where CodProd = 'H2'");
    const ResultadoRegraCom<confirmacao::TotalConfirmado> r = confirmacao::ConfirmaTotal(d);
    ASSERT_TRUE(r.feito()) << r.mensagem.toStdString();
    EXPECT_EQ(estoqueSlot("H1", 1), F("1"));
    EXPECT_EQ(estoqueSlot("H2", 1), F("0"));
    EXPECT_EQ(conta("select count(*) from PAPedItemC where Flag <> 3 and CodPed = '31'"), 2);
}

// A stock that no longer covers the order when the rows are taken (another station took
// from it, or deleted its row, after the test that runs before anything is written; or two
// grids of one product, each within the stock, above it together): refused as that test or
// the item's own check words it, naming the first item in the order's sequence, and nothing
// of the confirmation is written.
TEST_F(ConfTotal, EstoqueQueDeixouDeCobrirAoBaixarNadaGrava)
{
    struct Caso {
        const char *nome;
        bool comGrade;
        std::vector<std::pair<QString, QStringList>> itens;   // grade, slots (each of its own product but the grids')
        QString outraEstacao;                                  // run after the test, before the rows are taken
        QString mensagem;
        QString estoque;                                       // product:slot 1:FLAG afterwards
    };
    const std::vector<Caso> casos{
        {"outra estação levou o estoque", false, {{"", {"5"}}, {"", {"2"}}},
         "update PAEstoque set Qt1 = 4 where CodProd = 'E1'",
         "Produto : E1 - PRODUTO E1\rCor : 001 - AZUL\rTipo : 001 - PAR\r\r"
         "Produto não tem estoque suficiente.  Confirmação cancelada.",
         "E1:4.0000:1,E2:5.0000:1"},
        {"outra estação excluiu a linha de estoque", false, {{"", {"5"}}, {"", {"2"}}},
         "update PAEstoque set Flag = 3 where CodProd = 'F2'",
         "Produto : F2 - PRODUTO F2\rCor : 001 - AZUL\rTipo : 001 - PAR\r\r"
         "Produto não localizado no estoque.  Confirmação cancelada.",
         "F1:5.0000:1,F2:5.0000:3"},
        {"duas grades acima do estoque juntas", true, {{"G1", {"3"}}, {"G2", {"3"}}}, "",
         "Produto : G - PRODUTO G\rCor : 001\rTipo : 001\rGrade : G2\r\r"
         "Estoque atual : 2\rQuantidade informada : 3\r\rEstoque insuficiente.  Inclusão negada.",
         "G:5.0000:1"},
    };
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        ++n;
        const QString ped = QString::number(40 + n);
        const QString prefixo = QString(QChar(u'D' + n));   // E, F, G
        pedido(ped, c.comGrade);
        QStringList produtos;
        for (size_t i = 0; i < c.itens.size(); ++i) {
            const QString prod = c.comGrade ? prefixo : prefixo + QString::number(i + 1);
            item(ped, prod, "001", "001", c.itens[i].first, c.itens[i].second, "10");
            if (!produtos.contains(prod)) {
                produtos << prod;
                estoque(prod, {"5"});
            }
        }
        confirmacao::DadosConfTotal d;
        d.codPed = ped;
        d.comGrade = c.comGrade;
        d.dia = QDate(2024, 5, 17);
        d.verificado = [&](int i) {
            if (i == int(c.itens.size()) && !c.outraEstacao.isEmpty())
                executa(c.outraEstacao);
        };
        const ResultadoRegraCom<confirmacao::TotalConfirmado> r = confirmacao::ConfirmaTotal(d);
        EXPECT_EQ(r, ResultadoRegra::Recusado);
        EXPECT_EQ(r.mensagem, c.mensagem);
        EXPECT_EQ(conta("select count(*) from PAPedC where CodPed = ?", {ped}), 0);
        EXPECT_EQ(conta("select count(*) from PAPedItemC where CodPed = ?", {ped}), 0);
        EXPECT_EQ(conta("select count(*) from PASaida where CodProd starting with ?", {prefixo}), 0);
        // The stock as the other station left it.
        EXPECT_EQ(outra()
                      .linhas(QStringLiteral("select list(e) from (select CodProd || ':' || Qt1 || ':' || Flag as e "
                                             "from PAEstoque where CodProd starting with ? order by CodProd)"),
                              {prefixo})[0][0]
                      .toString(),
                  c.estoque);
    }
}

// An order another station deleted meanwhile is a refusal with its message, not the
// conflict of a changed row.
TEST_F(ConfTotal, PedidoInexistenteERecusaNaoConflito)
{
    confirmacao::DadosConfTotal d;
    d.codPed = "99";
    d.dia = QDate(2024, 5, 17);
    const ResultadoRegraCom<confirmacao::TotalConfirmado> r = confirmacao::ConfirmaTotal(d);
    EXPECT_EQ(r, ResultadoRegra::Recusado);
    EXPECT_EQ(r.mensagem, QString::fromUtf8(confirmacao::MsgSemItem));
    EXPECT_EQ(conta("select count(*) from PAPedC where CodPed = '99'"), 0);
}

TEST_F(ConfTotal, PedidoRecusadoAoEscolher)
{
    struct Caso {
        const char *nome;
        bool comGrade;
        const char *lote;
        QString mensagem;
    };
    for (const Caso &c : {Caso{"com grade num pedido sem grade", true, "Não", "Pedido lançado sem grade.\r\rConfirmação cancelada."},
                          Caso{"lote sem número", false, "Sim",
                               "Pedido não tem lote informado.\r\rConfirmação total negada!\r\rOs lotes são gerados em Pedido > Lote..."}}) {
        SCOPED_TRACE(c.nome);
        controle("Lote", c.lote);
        msgs.limpa();
        TFPAConfT f;
        f.ComGrade = c.comGrade;
        f.Reinicia();
        QTest::keyClicks(teste::WidgetDe(f, "EdCodPedido"), "10");
        EXPECT_TRUE(f.EdCodPedidoExit());
        EXPECT_EQ(msgs.unica(), c.mensagem);
        EXPECT_TRUE(teste::WidgetDe(f, "EdCodPedido")->text().isEmpty());   // reset
        EXPECT_FALSE(teste::BotaoDe(f, "BtnConf")->isEnabled());
    }
}

} // namespace

namespace {

// The two progress bars of the check and of the writing are no unnamed empty boxes: each has
// its caption right beside it, on the form as it is shown.
TEST_F(ConfTotal, BarrasDeAndamentoComSeusNomes)
{
    TFPAConfT f;
    QStringList nomes;
    teste::DialogosTeste d;
    d.espera([&](QDialog &) {
        for (const char *barra : {"PrgBarVerif", "PrgBarBaixa"}) {
            const QWidget *b = f.findChild<QWidget *>(QString::fromLatin1(barra));
            const QRect rb(b->mapTo(&f, QPoint()), b->size());
            QString nome;
            for (const QLabel *l : f.findChildren<QLabel *>()) {
                const QRect rl(l->mapTo(&f, QPoint()), l->size());
                if (l->isVisible() && !l->text().isEmpty() && rl.right() < rb.left() && rb.left() - rl.right() <= 12
                    && rl.top() < rb.bottom() && rb.top() < rl.bottom())
                    nome = l->text();
            }
            nomes << nome;
        }
        f.done(0);
    });
    ExecutaModal(f);
    EXPECT_EQ(nomes, (QStringList{QStringLiteral("Verificação"), QStringLiteral("Gravação")}));
}

} // namespace
