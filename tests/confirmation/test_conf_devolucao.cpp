// Returns and cancellation of a confirmation driven through their forms offscreen: the
// returned quantities against the confirmed ones, the returned row, the stock and the
// confirmation day's exit row; the cancellation with and without linked documents, a
// settled receivable refusing it with nothing deleted, linked cheques deleted with the
// receivables, and a missing stock row refusing before anything is deleted.

#include "confirmation/cancelamento_conf.h"
#include "confirmation/devolucao.h"
#include "confirmation/test_conf_comum.h"

#include <QComboBox>
#include <QTest>

using namespace vx;

namespace {

// Used both as the confirmation's date and as the exit row's day, which is how a return finds the
// row to reduce.
const QDate DiaConf(2024, 5, 10);

// Starts each test with order 1520 already confirmed and debited. The abre overloads bring a form
// up to the chosen confirmation, and the read helpers look only at confirmation "02".
class ConfDevolucao : public teste::ConfComum {
protected:
    void SetUp() override
    {
        ConfComum::SetUp();
        // Leaves a single size row, so slot 3 has one possible label: 35 and 3 give the "35/3"
        // expected in the refusal text.
        executa("delete from Tamanho");
        insere("TAMANHO", {"ITAM3", "ATAM3", "ITAM4", "FLAG"}, {"35", "3", "36", 1});
        grade("G1", "Sim", {"1", "1", "1", "1"});
        monta();
    }
    // Order ped_, confirmation "02" of day DiaConf with its item prod_ (slots 3 and 4
    // confirmed 6 and 6, debited from the stock's 16 and 16).
    void monta()
    {
        pedido(ped_, true);
        item(ped_, prod_, "001", "001", "G1", {"", "", "6", "6"}, "10");
        conf(ped_, "02", 9, QString(), DiaConf);
        itemConf(ped_, "02", 9, prod_, "G1", {"", "", "6", "6"});
        // Stock and exit row add up to 16 per slot. A return moves units between them without
        // changing that sum: 2 returned gives 12 and 4.
        estoque(prod_, {"0", "0", "10", "10"});
        saida(prod_, DiaConf, true, {"0", "0", "6", "6"});
    }
    // Members rather than constants, because the table-driven test renames both before calling
    // monta again.
    QString ped_ = QStringLiteral("1520"), prod_ = QStringLiteral("A");
    void abre(TFPAPedDev &f)
    {
        // The grid choice is set before configura and LimpaTela prepare the screen. The exit
        // handlers are then called directly, order before confirmation, since the order's handler
        // is what proposes the confirmation code.
        f.ComGrade = true;
        f.configura();
        f.LimpaTela();
        teste::WidgetDe(f, "EdCodPedido")->setText(ped_);
        ASSERT_TRUE(f.EdCodPedidoExit());
        EXPECT_EQ(teste::WidgetDe(f, "EdCodConf")->text(), QStringLiteral("02"));   // the highest code proposed
        ASSERT_TRUE(f.EdCodConfExit());
    }
    // An empty text returns nothing for that slot. The product's exit handler and the panel's
    // enter handler run before the quantities are typed, in the order a user would trigger them.
    void devolve(TFPAPedDev &f, const QString &q3, const QString &q4)
    {
        teste::WidgetDe(f, "EdCodProd")->setText(prod_);
        ASSERT_TRUE(f.EdCodProdExit());
        f.PnlQtEnter();
        teste::WidgetDe(f, "EdQt3")->setText(q3);
        teste::WidgetDe(f, "EdQt4")->setText(q4);
        f.BtnDevolverClick();
    }
    Fixo devolvido(int n)
    {
        // Reads a single row without summing, which suits the rule that repeated returns of an
        // item accumulate in one row.
        return noBanco(QStringLiteral("select Qt%1 from PAPedItemD where Flag <> 3 and CodConf = '02' and CodPed = ?").arg(n), {ped_});
    }
    Fixo confirmado(int n)
    {
        return noBanco(QStringLiteral("select Qt%1 from PAPedItemC where Flag <> 3 and CodConf = '02' and CodPed = ?").arg(n), {ped_});
    }
    // Always opens order 1520, whatever ped_ holds, so a test on another order must go through
    // these steps itself.
    void abre(TFPAPedCanc &f, const QString &cod = QStringLiteral("02"))
    {
        f.ComGrade = true;
        f.Reinicia();
        teste::WidgetDe(f, "EdCodPedido")->setText("1520");
        ASSERT_TRUE(f.EdCodPedidoExit());
        teste::WidgetDe(f, "EdCodConf")->setText(cod);
        ASSERT_TRUE(f.EdCodConfExit());
    }
    int vivos(const char *tabela, const QString &cond)
    {
        // Table and condition are pasted into the SQL as they are, so the condition must carry its
        // own quotes around texts.
        return conta(QStringLiteral("select count(*) from %1 where Flag <> 3 and %2").arg(QLatin1String(tabela), cond));
    }
};


TEST_F(ConfDevolucao, DevolucoesPorTamanho)
{
    struct Caso {
        const char *nome;
        QStringList devolucoes;    // "q3/q4" returned one after the other
        QString recusa;
        QString conf3, conf4;      // confirmed left ("" = item deleted)
        QString dev3, dev4;        // returned row
        QString est3, said3;       // stock and exit day row of slot 3
    };
    // Each row follows slot 3 from 6 confirmed, 10 in stock and 6 on the exit day. Returning 2 and
    // then 1 leaves 3 confirmed, 3 returned, 13 in stock and 3 on the exit row. Asking for 7
    // exceeds the 6 confirmed, so the starting figures must remain.
    const std::vector<Caso> casos{
        {"tudo", {"6/6"}, "", "", "", "6", "6", "16", "0"},
        {"parte", {"2/"}, "", "4", "6", "2", "", "12", "4"},
        {"acima do confirmado", {"7/"},
         "Tamanho : 35/3\rQt. Confirmado : 6\rQt. Informada : 7\r\r"
         "Quantidade informada é superior a quantidade confirmada no pedido.  Devolução cancelada.",
         "6", "6", "", "", "10", "6"},
        {"segunda devolução soma na mesma linha", {"2/", "1/"}, "", "3", "6", "3", "", "13", "3"},
    };
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // A new order and product per case (1600 with P0, 1601 with P1) keep rows of earlier
        // cases, and those made by SetUp, out of the sums and counts. Both names must change
        // before monta uses them.
        ped_ = QString::number(1600 + n);
        prod_ = QStringLiteral("P%1").arg(n++);
        monta();
        msgs.limpa();
        TFPAPedDev f;
        abre(f);
        // A fresh pass through devolve for each entry, on the same open form, so the second return
        // starts from what the first one left.
        for (const QString &d : c.devolucoes)
            devolve(f, d.section('/', 0, 0), d.section('/', 1, 1));
        if (c.recusa.isEmpty())
            EXPECT_TRUE(msgs.vazio());
        else
            EXPECT_EQ(msgs.unica(), c.recusa);
        // Once nothing is left in any slot the item itself is deleted, so there is no row whose
        // quantities could be compared.
        if (c.conf3.isEmpty()) {
            EXPECT_EQ(vivos("PAPedItemC", "CodPed = '" + ped_ + "'"), 0);
        } else {
            EXPECT_EQ(confirmado(3), F(c.conf3.toLatin1()));
            EXPECT_EQ(confirmado(4), F(c.conf4.toLatin1()));
        }
        // Two returns must still give one row; a refused return must give none.
        EXPECT_EQ(vivos("PAPedItemD", "CodPed = '" + ped_ + "'"), c.dev3.isEmpty() ? 0 : 1);
        EXPECT_EQ(devolvido(3), F(c.dev3.isEmpty() ? "0" : c.dev3.toLatin1().constData()));
        EXPECT_EQ(devolvido(4), F(c.dev4.isEmpty() ? "0" : c.dev4.toLatin1().constData()));
        EXPECT_EQ(estoqueSlot(prod_, 3), F(c.est3.toLatin1()));
        EXPECT_EQ(saidaSlot(prod_, DiaConf, 3), F(c.said3.toLatin1()));
    }
}

TEST_F(ConfDevolucao, TotaisRefeitosEPagamentoNovamente)
{
    // Queued now because reject asks its question synchronously, and the answer has to be waiting
    // by then.
    msgs.responde(BotaoMsg::Sim);   // the close question
    TFPAPedDev f;
    abre(f);
    devolve(f, "2", "");
    // Slot 3 keeps 4 and slot 4 keeps 6, so 10 units at 10 make 100. The fixture stored 0 in the
    // header, so this also proves the total was written back.
    EXPECT_EQ(noBanco("select VrLiq from PAPedC where Flag <> 3 and Codigo = '02' and CodPed = '1520'"), F("100"));
    EXPECT_EQ(teste::WidgetDe(f, "REdTLiqPed")->text(), QStringLiteral("100,00"));
    f.reject();
    EXPECT_EQ(msgs.unica(), QStringLiteral("Ainda não foi efetuado o pagamento da confirmação.\r\r"
                                           "Deseja efetuar o pagamento agora?"));
    // Answering yes opens the payment for the confirmation first and the order second, the
    // argument order of the service.
    EXPECT_EQ(chamadas, (QStringList{"AbrePAPgto 02 1520"}));
}

TEST_F(ConfDevolucao, RecebimentoBaixadoImpedeAEscolha)
{
    // One open and one settled receivable on the same confirmation: the settled one alone must
    // block both from being deleted.
    rec("R1", "1520-02");
    rec("R2", "1520-02", "Sim");
    msgs.responde(BotaoMsg::Sim);
    TFPAPedDev f;
    f.ComGrade = true;
    f.configura();
    f.LimpaTela();
    teste::WidgetDe(f, "EdCodPedido")->setText("1520");
    ASSERT_TRUE(f.EdCodPedidoExit());
    // The handler returns true even though the choice is refused, so the refusal has to be checked
    // through the message.
    EXPECT_TRUE(f.EdCodConfExit());
    // An error, with the due date as the screens show dates.
    EXPECT_EQ(msgs.textos().last(), QStringLiteral("Nº do Documento : R2\rCliente : FULANO\rValor : 1.234,50     "
                                                   "Dt. Venc. : 10/06/24\r\rDocumento já foi dado baixa.  Alteração negada."));
    EXPECT_EQ(msgs.mensagens().last().tipo, TipoMsg::Erro);
    EXPECT_EQ(vivos("Rec", "CodVinc = '1520-02'"), 2);
}


// A linked cheque that moved on refuses the return as a warning (a settled receivable is an
// error), and nothing is deleted.
TEST_F(ConfDevolucao, ChequeBloqueadoEhAviso)
{
    // Returned, but with BAIXA and REP still "Não", which is the state reported as not settled
    // with the client.
    cheque("000.001", "1520-02", "Sim");
    msgs.responde(BotaoMsg::Sim);
    TFPAPedDev f;
    f.ComGrade = true;
    f.configura();
    f.LimpaTela();
    teste::WidgetDe(f, "EdCodPedido")->setText("1520");
    ASSERT_TRUE(f.EdCodPedidoExit());
    EXPECT_TRUE(f.EdCodConfExit());
    EXPECT_EQ(msgs.textos().last(), QStringLiteral("Banco : 001 - BANCO\rNº Cheque : 000.001\rNº Conta : 123\r\r"
                                                   "Cheque devolvido e não acertado com o cliente.\rAlteração negada!"));
    EXPECT_EQ(msgs.mensagens().last().tipo, TipoMsg::Cuidado);
    EXPECT_EQ(vivos("RCh", "CodVinc = '1520-02'"), 1);
}


TEST_F(ConfDevolucao, CancelamentoSemVinculosDevolveOEstoque)
{
    TFPAPedCanc f;
    abre(f);
    teste::BotaoDe(f, "BtnCanc")->click();
    // With no receivable or cheque linked there is nothing to ask about, so the cancellation runs
    // without any message.
    EXPECT_TRUE(msgs.vazio());
    EXPECT_EQ(vivos("PAPedC", "CodPed = '1520'"), 0);
    EXPECT_EQ(vivos("PAPedItemC", "CodPed = '1520'"), 0);
    // The 6 confirmed go back on top of the 10 in stock, and the exit row of the confirmation day
    // falls from 6 to 0.
    EXPECT_EQ(estoqueSlot("A", 3), F("16"));
    EXPECT_EQ(estoqueSlot("A", 4), F("16"));
    EXPECT_EQ(saidaSlot("A", DiaConf, 4), F("0"));
}

// Three attempts on one open form: declined, refused, then carried out. Each depends on the
// previous one having left the confirmation and its documents in place.
TEST_F(ConfDevolucao, CancelamentoComDocumentosVinculados)
{
    const QString pergunta = QStringLiteral("Atenção !!!\r\rPara permitir o cancelamento da confirmação os documentos "
                                            "vinculados a mesma serão excluídos.\r\rConfirma Exclusão ?");
    // "Não": nothing deleted.
    rec("R1", "1520-02");
    cheque("000.001", "1520-02");
    msgs.responde(BotaoMsg::Nao);
    TFPAPedCanc f;
    abre(f);
    teste::BotaoDe(f, "BtnCanc")->click();
    EXPECT_EQ(msgs.textos(), (QStringList{pergunta, "Documentos vinculados a confirmação do pedido não foram excluídos.  "
                                                    "Rotina cancelada."}));
    EXPECT_EQ(vivos("PAPedC", "CodPed = '1520'"), 1);
    // The button must stay usable after a declined cancellation, because the next attempts click
    // it again without reopening the form.
    EXPECT_TRUE(teste::BotaoDe(f, "BtnCanc")->isEnabled());

    // A settled receivable: refused, nothing deleted, not even the open ones.
    rec("R2", "1520-02", "Sim");
    // Clears the texts of the previous attempt so that the checks below see only this one, then
    // queues a new answer.
    msgs.limpa();
    msgs.responde(BotaoMsg::Sim);
    teste::BotaoDe(f, "BtnCanc")->click();
    EXPECT_EQ(msgs.textos().last(), QStringLiteral("Nº do Documento : R2\rTipo : BOLETO\r\rDocumento já foi dado baixa.\r"
                                                   "Alteração no pagamento negada!"));
    // R1 is open and could have been deleted, so finding both rows shows that no partial deletion
    // happened before R2 was refused.
    EXPECT_EQ(vivos("Rec", "CodVinc = '1520-02'"), 2);
    EXPECT_EQ(vivos("PAPedItemC", "CodPed = '1520'"), 1);

    // All open: the receivables and the cheques go with the confirmation.
    executa("update Rec set Baixa = 'Não'");
    msgs.limpa();
    msgs.responde(BotaoMsg::Sim);
    teste::BotaoDe(f, "BtnCanc")->click();
    // A single message means the question was asked and nothing was refused afterwards.
    EXPECT_EQ(msgs.unica(), pergunta);
    EXPECT_EQ(vivos("Rec", "CodVinc = '1520-02'"), 0);
    EXPECT_EQ(vivos("RCh", "CodVinc = '1520-02'"), 0);
    EXPECT_EQ(vivos("PAPedC", "CodPed = '1520'"), 0);
    EXPECT_EQ(estoqueSlot("A", 3), F("16"));
}

TEST_F(ConfDevolucao, CancelamentoSemEstoqueNaoExcluiNada)
{
    // Marks the stock rows as deleted instead of removing them, which is enough for the product to
    // count as not found.
    executa("update PAEstoque set Flag = 3");
    rec("R1", "1520-02");
    msgs.responde(BotaoMsg::Sim);
    TFPAPedCanc f;
    abre(f);
    teste::BotaoDe(f, "BtnCanc")->click();
    EXPECT_EQ(msgs.textos().last(), QStringLiteral("Produto : A - PRODUTO A\rCor : 001 - AZUL\rTipo : 001 - PAR\r\r"
                                                   "Produto não localizado no estoque.  Rotina cancelada."));
    // The user had agreed to delete the linked documents, yet R1 survives: the missing stock row
    // outweighs that consent.
    EXPECT_EQ(vivos("Rec", "CodVinc = '1520-02'"), 1);
    EXPECT_EQ(vivos("PAPedItemC", "CodPed = '1520'"), 1);
    EXPECT_EQ(vivos("PAPedC", "CodPed = '1520'"), 1);
}

// Without the grid, a stock unit without a conversion: the form shows the unit's reason,
// then the cancellation's refusal, and nothing is deleted or given back to the stock.
TEST_F(ConfDevolucao, CancelamentoComUnidadeSemConversaoNaoExcluiNada)
{
    // Without the grid the item has an empty grade and its whole quantity, 5, sits in slot 1. No
    // size row takes part.
    pedido("1530", false);
    item("1530", "C", "001", "001", "", {"5"}, "10");
    conf("1530", "02", 11, QString(), DiaConf);
    itemConf("1530", "02", 11, "C", "", {"5"});
    // The item is confirmed in PR while the stock is kept in QQ, a unit not registered, so the 5
    // cannot be converted to the stock's unit.
    estoque("C", {"15"}, QStringLiteral("QQ"));
    TFPAPedCanc f;
    f.ComGrade = false;
    f.Reinicia();
    teste::WidgetDe(f, "EdCodPedido")->setText("1530");
    ASSERT_TRUE(f.EdCodPedidoExit()) << msgs.textos().join('|').toStdString();
    teste::WidgetDe(f, "EdCodConf")->setText("02");
    ASSERT_TRUE(f.EdCodConfExit()) << msgs.textos().join('|').toStdString();
    msgs.limpa();
    teste::BotaoDe(f, "BtnCanc")->click();
    // Stops here on a wrong count, since the next lines index both messages.
    ASSERT_EQ(msgs.textos().size(), 2) << msgs.textos().join('|').toStdString();
    EXPECT_EQ(msgs.textos()[0], QStringLiteral("Unidade : QQ\r\rUnidade informada no estoque não localizada"));
    EXPECT_EQ(msgs.textos()[1], QStringLiteral("Produto : C - PRODUTO C\rCor : 001 - AZUL\rTipo : 001 - PAR\r\rRotina cancelada"));
    EXPECT_EQ(vivos("PAPedItemC", "CodPed = '1530'"), 1);
    EXPECT_EQ(vivos("PAPedC", "CodPed = '1530'"), 1);
    // Still 15: giving back the 5 would have made it 20.
    EXPECT_EQ(estoqueSlot("C", 1), F("15"));
}

TEST_F(ConfDevolucao, ConfirmacaoComDocumentoFiscalNaoSeCancela)
{
    // The fixture leaves CodDF null, so this is the only change that turns a cancellable
    // confirmation into a blocked one.
    executa("update PAPedC set CodDF = '77' where CodPed = '1520'");
    TFPAPedCanc f;
    abre(f);
    // The refusal comes while the confirmation is being chosen, before the cancel button is
    // touched, and the form is emptied afterwards.
    EXPECT_EQ(msgs.unica(), QStringLiteral("Número do Pedido : 1520\rNúmero da Confirmação : 02\rNúmero do Documento Fiscal : 77"
                                           "\r\rConfirmação já possui documento fiscal emitido vinculado.\rCancelamento negado!"));
    EXPECT_TRUE(teste::WidgetDe(f, "EdCodPedido")->text().isEmpty());
}

TEST_F(ConfDevolucao, EliminarDevolveOItemTodoSemMexerNoEstoqueBaixadoNoPedido)
{
    // Stock debited at order entry: the return records the item but leaves the stock alone.
    controle("PAPedBaixaEst", "Sim");
    // The form is created after the setting changes; controle closed the cached CONTROLE data, so
    // the new value is the one read.
    TFPAPedDev f;
    abre(f);
    // The delete button works on the selected item, and no quantity is typed: all 6 and 6 are
    // returned.
    f.selecionaItem(0);
    teste::BotaoDe(f, "BtnEliminar")->click();
    EXPECT_TRUE(msgs.vazio());
    EXPECT_EQ(vivos("PAPedItemC", "CodPed = '1520'"), 0);
    EXPECT_EQ(devolvido(3), F("6"));
    EXPECT_EQ(devolvido(4), F("6"));
    // Stock and exit row keep their starting 10 and 6. The same full return with the setting at
    // "Não" gives 16 and 0, as the first case of DevolucoesPorTamanho shows.
    EXPECT_EQ(estoqueSlot("A", 3), F("10"));
    EXPECT_EQ(saidaSlot("A", DiaConf, 3), F("6"));
    EXPECT_EQ(noBanco("select VrLiq from PAPedC where Flag <> 3 and Codigo = '02' and CodPed = '1520'"), F("0"));
    EXPECT_EQ(vivos("PAPedC", "CodPed = '1520'"), 1);   // the header stays with zero totals
}

} // namespace
