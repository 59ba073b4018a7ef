// The order deletion form: the confirmation, the refusals of confirmed orders, the two
// questions per kind of linked document, the stock given back per size, the refusal of a
// settled document with nothing removed, and the searches.

#include "sales/entrada_pedido_regras.h"
#include "sales/pedido_exc.h"
#include "test_pedido_entrada_comum.h"

#include <QPushButton>
#include <QTableWidget>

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
