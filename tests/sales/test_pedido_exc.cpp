// The order deletion form: the confirmation, the refusals of confirmed orders, the two
// questions per kind of linked document, the stock given back per size, the refusal of a
// settled document with nothing removed, and the searches.

#include "sales/entrada_pedido_regras.h"
#include "sales/pedido_exc.h"
#include "test_pedido_entrada_comum.h"
#include "support/linhas_lista.h"

#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>

#include <algorithm>

using namespace vx;

namespace {

class FormExclusao : public vx::teste::PedidoEntrada {
protected:
    // An order of the grid kind with one item, added as order entry adds it (stock debited).
    QString pedidoCom(bool grade, const QStringList &qts)
    {
        vendas::CabecalhoPedido c;
        c.dtPedido = QDate(2024, 5, 17);
        c.codVend = vend;
        c.vend = "VERA VENDEDORA";
        c.codCliente = cliente;
        c.cliente = "LOJA CENTRAL";
        c.codPgto = pgtoVista;
        c.codTipo = tipoVenda;
        vendas::ItemPedido i;
        i.codProd = grade ? "PG" : "P1";
        i.codCor = "007";
        i.codTipo = tipo;
        i.grade = grade ? "G12" : "";
        i.unid = "PR";
        i.vrBruto = i.vrLiq = F("10");
        for (int n = 0; n < qts.size(); ++n) {
            i.qt[size_t(n)] = F(qts[n].toUtf8().constData());
            i.quant += i.qt[size_t(n)];
        }
        vendas::ContextoAcrescimo x;
        x.comGrade = grade;
        x.hoje = QDate(2024, 5, 17);
        x.unidEstoque = "PR";
        const ResultadoRegraCom<QString> a = vendas::AcrescentaItem(c, i, x);
        EXPECT_EQ(a, ResultadoRegra::Feito);
        return a.valor;
    }
    static QString pergunta(const QString &oque)
    {
        return "Atenção!!!\r\rExiste(m) " + oque + " vinculado(s) ao pedido!\rCaso continue o(s) " + oque
               + " vinculado(s) será(ão) excluído(s).\r\rDeseja continuar ?";
    }
    static QString cuidado(const QString &oque)
    {
        return "Cuidado!!!\r\rO(s) " + oque + " vinculado(s) será(ão) apagado(s)!\r\rDeseja continuar a exclusão ?";
    }
};



// The item grid of the deletion form ends with the line's value, "Vr. Total": quantity x net
// price, as order entry shows it.
TEST_F(FormExclusao, GradeDeItensMostraOValorTotal)
{
    const QString ped = pedidoCom(false, {"3"});
    executa("update PAPEDITEM set VRLIQ = 12.3456 where CODPED = ?", {ped});
    TFPAPedExc f;
    f.ComGrade = false;
    abre(f, [&] {
        ASSERT_TRUE(f.posiciona(ped));
        auto *g = campo<QTableWidget>(&f, "DBGrdItem");
        const int ultima = g->columnCount() - 1;
        EXPECT_EQ(g->horizontalHeaderItem(ultima)->text(), "Vr. Total");
        EXPECT_FALSE(g->isColumnHidden(ultima));
        ASSERT_EQ(g->rowCount(), 1);
        EXPECT_EQ(g->item(0, ultima)->text(), "37,0368");
    });
}


TEST_F(FormExclusao, GradeDoisZeroCincoDevolveDoisECincoEApagaODocumentoAberto)
{
    const QString ped = pedidoCom(true, {"2", "", "5"});
    EXPECT_EQ(qtEstoque("PG", 1), "4");
    EXPECT_EQ(qtEstoque("PG", 3), "1");
    receber(ped, "R1");
    cheque(ped, "77");
    TFPAPedExc f;
    f.ComGrade = true;
    msgs.responde({BotaoMsg::Sim, BotaoMsg::Sim, BotaoMsg::Sim, BotaoMsg::Sim, BotaoMsg::Sim});
    abre(f, [&] {
        ASSERT_TRUE(f.posiciona(ped));
        campo<QPushButton>(&f, "BtnExcluir")->click();
    });
    const QStringList t = msgs.textos();
    ASSERT_EQ(t.size(), 5);
    EXPECT_EQ(t[0], "Nº Pedido : " + ped + "\rCliente : " + QString::number(cliente) + " - LOJA CENTRAL\rVendedor : "
                        + QString::number(vend) + " - VERA VENDEDORA\rDt. Pedido : 17/05/24\r\rConfirma Exclusão ?");
    EXPECT_EQ(t[1], pergunta("documento(s)"));
    EXPECT_EQ(t[2], cuidado("documento(s)"));
    EXPECT_EQ(t[3], pergunta("cheque(s)"));
    EXPECT_EQ(t[4], cuidado("cheque(s)"));
    EXPECT_EQ(qtEstoque("PG", 1), "6");
    EXPECT_EQ(qtEstoque("PG", 2), "6");
    EXPECT_EQ(qtEstoque("PG", 3), "6");
    EXPECT_EQ(qtSaida("PG", 1), "0");
    EXPECT_EQ(qtSaida("PG", 3), "0");
    EXPECT_EQ(conta("select count(*) from PAPED where FLAG <> 3 and CODIGO = ?", {ped}), 0);
    EXPECT_EQ(conta("select count(*) from REC where FLAG <> 3 and CODVINC = ?", {ped + "-PD"}), 0);
    EXPECT_EQ(conta("select count(*) from RCH where FLAG <> 3 and CODVINC = ?", {ped + "-PD"}), 0);
}

TEST_F(FormExclusao, RecusasENaoParamSemMudarNada)
{
    const QString conf = pedidoCom(false, {"1"});
    insere("PAPEDC", {"ID", "CODIGO", "CODPED", "FLAG"}, {1, "01", conf, 1});
    const QString quitado = pedidoCom(false, {"1"});
    receber(quitado, "Q1", "Sim");
    const QString aberto = pedidoCom(false, {"1"});
    receber(aberto, "A1");
    struct {
        QString ped;
        QList<BotaoMsg> respostas;
        QString ultima;
    } const casos[] = {
        {conf, {BotaoMsg::Sim}, "Pedido já tem confirmação.  Exclusão cancelada."},
        {quitado, {BotaoMsg::Sim, BotaoMsg::Sim, BotaoMsg::Sim},
         "Nº do Documento : Q1\rCliente : LOJA CENTRAL\rValor : 50,00     Dt. Venc. : 17/06/2024\r\r"
         "Documento já foi dado baixa.\r\rExclusão cancelada."},
        {aberto, {BotaoMsg::Sim, BotaoMsg::Sim, BotaoMsg::Nao}, cuidado("documento(s)")},
        {aberto, {BotaoMsg::Nao}, QString()},
    };
    for (const auto &c : casos) {
        const QString estoque = qtEstoque("P1", 1);
        TFPAPedExc f;
        f.ComGrade = false;
        msgs.limpa();
        for (BotaoMsg r : c.respostas)
            msgs.responde(r);
        abre(f, [&] {
            ASSERT_TRUE(f.posiciona(c.ped));
            campo<QPushButton>(&f, "BtnExcluir")->click();
        });
        if (!c.ultima.isEmpty()) {
            EXPECT_EQ(ultima(), c.ultima);
        }
        EXPECT_EQ(conta("select count(*) from PAPED where FLAG <> 3 and CODIGO = ?", {c.ped}), 1) << c.ped.toStdString();
        EXPECT_EQ(conta("select count(*) from PAPEDITEM where FLAG <> 3 and CODPED = ?", {c.ped}), 1);
        EXPECT_EQ(conta("select count(*) from REC where FLAG <> 3 and CODVINC = ?", {c.ped + "-PD"}), c.ped == conf ? 0 : 1);
        EXPECT_EQ(qtEstoque("P1", 1), estoque);
    }
}

TEST_F(FormExclusao, SemBaixaNoPedidoOEstoqueNaoMuda)
{
    const QString ped = pedidoCom(false, {"2"});
    Controle::GravaNoControle("PAPedBaixaEst", "Não");
    TFPAPedExc f;
    f.ComGrade = false;
    msgs.responde(BotaoMsg::Sim);
    abre(f, [&] {
        ASSERT_TRUE(f.posiciona(ped));
        campo<QPushButton>(&f, "BtnExcluir")->click();
    });
    EXPECT_EQ(conta("select count(*) from PAPED where FLAG <> 3 and CODIGO = ?", {ped}), 0);
    EXPECT_EQ(qtEstoque("P1", 1), "3");
    EXPECT_EQ(qtSaida("P1", 1), "2");
}

TEST_F(FormExclusao, BuscasPorCodigoClienteEData)
{
    pedido("31", false, 1, QString(), cliente);
    pedido("32", true, 1, QString(), cliente);   // the other grid kind: not listed
    executa("insert into PAPED (CODIGO, DTPEDIDO, GRADE, CLIENTE, FLAG) values ('45', '2024-05-10', 'Não', 'ZECA', 1)");
    TFPAPedExc f;
    f.ComGrade = false;
    abre(f, [&] {
        auto *ped = campo<QTableWidget>(&f, "DBGrdPed");
        EXPECT_EQ(ped->rowCount(), 2);
        f.RGrpPedidoClick(TFPAPedExc::Busca::Codigo);
        digita(campo(&f, "EdExc"), "4");
        EXPECT_EQ(f.pedidoAtual(), "45");
        f.RGrpPedidoClick(TFPAPedExc::Busca::Cliente);
        digita(campo(&f, "EdExc"), "z");
        EXPECT_EQ(f.pedidoAtual(), "45");
        f.RGrpPedidoClick(TFPAPedExc::Busca::Data);
        campo(&f, "MEdDtPedido")->setText("17/05/24");
        EXPECT_TRUE(f.MEdDtPedidoExit());
        EXPECT_EQ(f.pedidoAtual(), "31");
    });
}

} // namespace

namespace {

struct LinhaPedido {
    QString codigo, cliente;
    QDate data;
};

class ListaLonga : public FormExclusao {
protected:
    // 250 orders of the form's kind (numbers 1..250, clients and days spread out) and some
    // that are not listed: the other grid kind and deleted ones.
    void SetUp() override
    {
        FormExclusao::SetUp();
        executa("execute block as declare i integer = 1; begin while (i <= 260) do begin "
                "insert into PAPED (CODIGO, DTPEDIDO, GRADE, CLIENTE, FLAG) values (:i, dateadd(day, mod(:i * 7, 30), date '2024-01-01'), "
                "iif(:i > 255, 'Sim', 'Não'), 'CLIENTE ' || lpad(mod(:i * 37, 101), 3, '0'), iif(:i between 251 and 255, 3, 1)); "
                "i = i + 1; end end");
        for (int i = 1; i <= 250; ++i)
            pedidos.push_back({QString::number(i), QStringLiteral("CLIENTE %1").arg((i * 37) % 101, 3, 10, QLatin1Char('0')),
                               QDate(2024, 1, 1).addDays((i * 7) % 30)});
    }
    QStringList ordem(const std::function<bool(const LinhaPedido &, const LinhaPedido &)> &antes) const
    {
        std::vector<LinhaPedido> v = pedidos;
        std::stable_sort(v.begin(), v.end(), antes);
        QStringList r;
        for (const LinhaPedido &p : v)
            r << p.codigo;
        return r;
    }
    std::vector<LinhaPedido> pedidos;
};

// The list shows its first page and reads on as the user goes down it; whole, it holds the
// orders of the kind in the order of each search kind: by client then number (as text), by
// number (as a number), by the newest day then number.
TEST_F(ListaLonga, LeAosPoucosNaOrdemDeCadaBusca)
{
    const QStringList porCliente = ordem([](const LinhaPedido &a, const LinhaPedido &b) {
        return a.cliente != b.cliente ? a.cliente < b.cliente : a.codigo < b.codigo;
    });
    const QStringList porCodigo = ordem([](const LinhaPedido &a, const LinhaPedido &b) { return a.codigo.toInt() < b.codigo.toInt(); });
    const QStringList porData = ordem([](const LinhaPedido &a, const LinhaPedido &b) {
        return a.data != b.data ? a.data > b.data : a.codigo < b.codigo;
    });
    TFPAPedExc f;
    f.ComGrade = false;
    abre(f, [&] {
        auto *g = campo<QTableWidget>(&f, "DBGrdPed");
        EXPECT_EQ(g->rowCount(), 100);
        EXPECT_EQ(f.pedidoAtual(), porCliente.first());
        EXPECT_EQ(vx::teste::TodasAsLinhas(g), porCliente);
        const struct {
            const char *botao;
            QStringList esperada;
        } casos[] = {{"RBtnCodigo", porCodigo}, {"RBtnData", porData}, {"RBtnCliente", porCliente}};
        for (const auto &c : casos) {
            SCOPED_TRACE(c.botao);
            QTest::mouseClick(campo<QRadioButton>(&f, c.botao), Qt::LeftButton);
            EXPECT_EQ(g->rowCount(), 100);
            EXPECT_EQ(f.pedidoAtual(), c.esperada.first());
            EXPECT_EQ(vx::teste::TodasAsLinhas(g), c.esperada);
        }
    });
}

// A search finds an order beyond the lines read so far; scrolling to the end of the grid
// reads the next page.
TEST_F(ListaLonga, BuscaEBarraLeemAlemDaPrimeiraPagina)
{
    TFPAPedExc f;
    f.ComGrade = false;
    abre(f, [&] {
        auto *g = campo<QTableWidget>(&f, "DBGrdPed");
        // "CLIENTE 100" has the orders 30, 131 and 232, the last client of the list: the
        // first of them by number as text.
        digita(campo(&f, "EdExc"), "cliente 100");
        EXPECT_EQ(f.pedidoAtual(), "131");
        QTest::mouseClick(campo<QRadioButton>(&f, "RBtnCodigo"), Qt::LeftButton);
        digita(campo(&f, "EdExc"), "249");
        EXPECT_EQ(f.pedidoAtual(), "249");
        EXPECT_TRUE(f.posiciona("250"));
        EXPECT_FALSE(f.posiciona("252"));   // deleted
        QTest::mouseClick(campo<QRadioButton>(&f, "RBtnCodigo"), Qt::LeftButton);
        ASSERT_EQ(g->rowCount(), 100);
        QApplication::processEvents();
        g->verticalScrollBar()->setValue(g->verticalScrollBar()->maximum());
        EXPECT_EQ(g->rowCount(), 200);
    });
}

// Going down the list by the Down key: past the last order read, the next page comes in and
// the key moves on to it, the order stood on being the one of that line; whether the grid
// shows a few lines (scrolled as the key goes) or every line read at once (nothing scrolls).
TEST_F(ListaLonga, SetaParaBaixoPassaDaUltimaLinhaLida)
{
    const QStringList porCliente = ordem([](const LinhaPedido &a, const LinhaPedido &b) {
        return a.cliente != b.cliente ? a.cliente < b.cliente : a.codigo < b.codigo;
    });
    for (const bool todasAVista : {false, true}) {
        SCOPED_TRACE(todasAVista ? "every line read in view" : "a few lines in view");
        TFPAPedExc f;
        f.ComGrade = false;
        abre(f, [&] {
            auto *g = campo<QTableWidget>(&f, "DBGrdPed");
            ASSERT_EQ(g->rowCount(), 100);
            if (todasAVista) {
                g->verticalHeader()->setMinimumSectionSize(1);
                g->verticalHeader()->setDefaultSectionSize(std::max(1, (g->viewport()->height() - 4) / 100));
                QApplication::processEvents();
                ASSERT_EQ(g->verticalScrollBar()->maximum(), 0) << "the grid shows only part of the lines read";
            } else {
                ASSERT_GT(g->verticalScrollBar()->maximum(), 0);
            }
            g->setFocus();
            QTest::keyClick(g, Qt::Key_Home, Qt::ControlModifier);
            ASSERT_EQ(g->currentRow(), 0);
            for (int i = 0; i < 100; ++i)
                QTest::keyClick(g, Qt::Key_Down);
            EXPECT_EQ(g->currentRow(), 100);
            EXPECT_EQ(g->rowCount(), 200);
            EXPECT_EQ(f.pedidoAtual(), porCliente.value(100));
        });
    }
}

} // namespace
