// The total confirmation of a 300-item order on the test server, the server killed at a
// chosen statement of the confirmation: the program goes on with the lost-connection
// message (the click runs as the event loop runs it, through the program's error handler),
// the order is confirmed whole or not at all, and after a reconnection the same form
// confirms it.

#include "confirmation/conf_total.h"
#include "confirmation/test_conf_comum.h"
#include "core/db/erro_banco.h"
#include "support/servidor_caido.h"

#include <QTest>

using namespace vx;

namespace {

constexpr int Itens = 300;

class ConfTotalServidorCaido : public teste::NoServidor<teste::ConfComum> {
protected:
    void SetUp() override
    {
        NoServidor::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (int i = 0; i < Itens; ++i)
            estoque(produto(i), {"1000"});
        novoPedido(QStringLiteral("20"));
    }
    static QString produto(int i) { return QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0')); }
    void novoPedido(const QString &ped)
    {
        pedido(ped, false);
        for (int i = 0; i < Itens; ++i)
            item(ped, produto(i), "001", "001", "", {"1"}, "10");
    }

    // Chooses the order and clicks Confirmar, as the event loop delivers the click: what
    // escapes the click goes to the program's error handler.
    bool confirma(TFPAConfT &f, const QString &ped)
    {
        // "Deseja listar a confirmação?", asked when the confirmation is done.
        msgs.limpa();
        msgs.responde(BotaoMsg::Nao);
        return ExecutaProtegido([&] {
            f.Reinicia();
            QTest::keyClicks(teste::WidgetDe(f, "EdCodPedido"), ped);
            if (!f.EdCodPedidoExit())
                return false;
            teste::WidgetDe(f, "IEdQtVol")->setText("1");
            teste::BotaoDe(f, "BtnConf")->click();
            return true;
        });
    }
    int confirmados(const QString &ped)
    {
        return conta("select count(*) from PAPedItemC where Flag <> 3 and CodPed = ?", {ped});
    }
    Fixo estoqueTotal() { return noBanco("select sum(Qt1) from PAEstoque where Flag <> 3"); }
};

TEST_F(ConfTotalServidorCaido, ServidorMortoNoMeioDeTrezentosItensTudoOuNada)
{
    // How many statements a whole confirmation sends, with a healthy server.
    int total = 0;
    {
        TFPAConfT f;
        teste::MataNoComando conta(0);
        ASSERT_TRUE(confirma(f, "20"));
        total = conta.contados();
    }
    ASSERT_EQ(confirmados("20"), Itens) << msgs.textos().join('|').toStdString();
    ASSERT_GT(total, Itens);

    teste::ContaMortes figura{"confirmação total de 300 itens"};
    int rodada = 0;
    for (const int momento : teste::MomentosDeMorte({3, total / 2, total - 3}, total)) {
        SCOPED_TRACE(momento);
        const QString ped = QString::number(100 + rodada++);
        novoPedido(ped);
        const Fixo estoqueAntes = estoqueTotal();
        msgs.limpa();
        TFPAConfT f;
        bool vivo = false;
        {
            teste::MataNoComando mata(momento);
            vivo = !confirma(f, ped);   // here again, the click ended by the failure
            EXPECT_TRUE(mata.matou());
        }
        figura.conta(vivo, msgs.textos());   // and told why
        msgs.limpa();   // the question of a confirmation the kill cut short is never asked

        reergue();
        // All or nothing: the items and the stock agree.
        const int feitos = confirmados(ped);
        const bool inteiro = (feitos == 0 || feitos == Itens) && estoqueTotal() == estoqueAntes - Fixo(feitos);
        EXPECT_TRUE(inteiro) << feitos;
        figura.tudoOuNada += inteiro;
        if (feitos == 0) {
            // The same form confirms the order now.
            msgs.limpa();
            EXPECT_TRUE(confirma(f, ped));
            EXPECT_EQ(confirmados(ped), Itens) << msgs.textos().join('|').toStdString();
            EXPECT_EQ(estoqueTotal(), estoqueAntes - Fixo(Itens));
        }
        if (HasFatalFailure())
            break;
    }
}

} // namespace
