// Production lots: the generation run, its memo and printout, and the cancellation.

#include "core/ui/modal.h"
#include "reporting/texto/imprimeprnlpt.h"
#include "reporting/texto/tplpt.h"
#include "sales/lote_forms.h"
#include "sales/lote_regras.h"
#include "test_vendas_comum.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QFile>
#include <QKeyEvent>
#include <QInputDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vx;
using namespace vx::vendas;

namespace {

// Exercises lot generation and lot cancellation, both through the rule functions and through their
// forms, and checks the outcome in the database, the returned result, the memo and the printout. A
// test writes orders and items, runs GeraLote or a form's button handler, then reads back the
// orders' lot numbers, the lot row, its order list and the lotted items. Cancellation tests first
// generate a lot this way and then undo it. Throughout, a row with Flag 3 counts as deleted, so
// the queries filter on it.
class Lote : public teste::Vendas {
protected:
    // An order of grid kind `grade` whose one item holds `qt` pieces in slot 1.
    void pedidoCom(const QString &cod, const QString &qt, bool grade = true, const QString &cor = "001")
    {
        // The last argument is the client code, which the memo prints before the name; that is why
        // the expected lines read "5 - CLIENTE".
        pedido(cod, grade, 1, QString(), 5);
        item(cod, "P1", cor, "001", grade ? "G1" : "", {qt}, "10");
    }
    // A null result becomes 0 here, so this suits counts; tests that must tell null from zero read
    // the QVariant instead, as loteDe lets them.
    int conta(const QString &sql, const QVariantList &p = {}) { return valorNoBanco(sql, p).toInt(); }
    QVariant loteDe(const QString &cod)
    {
        return valorNoBanco("select Lote from PAPed where Codigo = ?", {cod});
    }
    // An increment of 0 reads the generator without advancing it. Firebird generators stand
    // outside transactions, so comparing this value before and after a run shows whether a number
    // was drawn even when the run wrote nothing.
    int geradorLote() { return valorNoBanco("select gen_id(Gen_PALoteGerar, 0) from rdb$database").toInt(); }
    // Defines colour E01 of grid G1 as half 001 and half 002. Other composite codes, such as E09,
    // stay undefined, which the refusal tests depend on.
    void corComposta()
    {
        insere("CORGRADE", {"ID", "CODIGO", "TIPO", "GRADE", "FLAG"}, {1, "E01", "MESCLA", "G1", 1});
        insere("CORGRADECOR", {"CODGRADE", "CODCOR", "COR", "QUANT", "FLAG"}, {1, "001", "AZUL", "50", 1});
        insere("CORGRADECOR", {"CODGRADE", "CODCOR", "COR", "QUANT", "FLAG"}, {1, "002", "BRANCO", "50", 1});
    }
    static ParametrosLote alvo(const QString &a, bool grade = true) { return ParametrosLote{a, grade, QVariant()}; }
};

// Orders are tried in code order against a target of 10. Order 1 brings the total to 6, order 2
// would make it 11 and is passed over, and order 3 brings it to exactly 10. So an order that does
// not fit does not end the run, and reaching the target exactly is allowed.
TEST_F(Lote, AdmiteAteOAlvoPulandoOQueNaoCabe)
{
    pedidoCom("1", "6");
    pedidoCom("2", "5");
    pedidoCom("3", "4");
    pedidoCom("4", "1", false);   // other grid kind: not a candidate
    const ResultadoRegraCom<LoteGerado> r = GeraLote(alvo("10"));
    ASSERT_EQ(r.valor.estado, LoteGerado::Estado::Concluido);
    ASSERT_GT(r.valor.lote, 0);
    EXPECT_EQ(r.valor.total, Fixo(10));
    ASSERT_EQ(r.valor.pedidos.size(), 3u);
    // The result lists the orders taken first and the ones left out after them, so order 3 comes
    // before order 2 although it was examined later.
    EXPECT_EQ(r.valor.pedidos[0].codPed, "1");
    EXPECT_EQ(r.valor.pedidos[1].codPed, "3");
    EXPECT_EQ(r.valor.pedidos[2].codPed, "2");
    EXPECT_TRUE(r.valor.pedidos[1].gerar);
    EXPECT_FALSE(r.valor.pedidos[2].gerar);

    EXPECT_EQ(loteDe("1").toInt(), r.valor.lote);
    EXPECT_TRUE(loteDe("2").isNull());
    EXPECT_EQ(loteDe("3").toInt(), r.valor.lote);
    EXPECT_TRUE(loteDe("4").isNull());
    // An order that was analysed but did not fit is also recorded in the lot's list, with its own
    // status, while its lot number in PAPed stays null.
    EXPECT_EQ(conta("select count(*) from PALotePed where ID_Lote = ? and Status = 'Gerado'", {r.valor.lote}), 2);
    EXPECT_EQ(valorNoBanco("select Status from PALotePed where ID_Lote = ? and CodPed = '2'", {r.valor.lote}).toString(),
              "Não Gerado");
    const auto lote = outra().linhas("select QtSolic, QtGerad, Cancelado, Grade, Usuario from PALote where ID = ?", {r.valor.lote});
    ASSERT_EQ(lote.size(), 1u);
    EXPECT_EQ(lote[0][0].value<Fixo>(), Fixo(10));
    EXPECT_EQ(lote[0][1].value<Fixo>(), Fixo(10));
    EXPECT_EQ(lote[0][2].toString(), "Não");
    EXPECT_EQ(lote[0][3].toString(), "Sim");
    EXPECT_EQ(lote[0][4].toString(), "TESTE");
    // Lotted items: the total, and empty slots left empty.
    const auto itl = outra().linhas("select CodPed, QtGrade, Qt1, Qt2 from PAPedItemL where Flag <> 3 order by CodPed");
    ASSERT_EQ(itl.size(), 2u);
    EXPECT_EQ(itl[0][1].value<Fixo>(), Fixo(6));
    // Column 3 is Qt2, a slot the order never filled: it must stay null and not turn into a zero.
    EXPECT_TRUE(itl[0][3].isNull());

    // The memo: taken orders first, then the ones left out, with their columns.
    EXPECT_TRUE(r.valor.memo.contains("      1  Gerado      5 - CLIENTE"));
    // The neighbouring lines are read relative to this index. QStringList::value gives an empty
    // string outside the list, so a missing line makes the checks below fail instead of reading
    // out of bounds.
    const int i1 = r.valor.memo.indexOf("      1  Gerado      5 - CLIENTE");
    EXPECT_EQ(r.valor.memo.value(i1 + 1), "      3  Gerado      5 - CLIENTE");
    EXPECT_EQ(r.valor.memo.value(i1 + 2), "      2  Não Gerado  5 - CLIENTE");
    EXPECT_EQ(r.valor.memo.value(i1 - 1), QString(80, '-'));
    EXPECT_EQ(r.valor.memo.value(i1 - 2), "Pedidos  Status      Clientes");
    // On a string list, contains compares whole lines, so the label, its padding and the number
    // must all match exactly.
    EXPECT_TRUE(r.valor.memo.contains("Número Gerado para o Lote   : " + QString::number(r.valor.lote)));
    EXPECT_TRUE(r.valor.memo.contains("Total de Pedidos Analisados : 3"));
    EXPECT_TRUE(r.valor.memo.contains("Quant. Gerada no Lote       : 10"));
    EXPECT_EQ(r.valor.memo.value(0), "Inicializado : 17/05/2024 10:30:15");
    EXPECT_EQ(r.valor.memo.value(3), QString(80, '='));
    EXPECT_TRUE(r.feito());
    EXPECT_EQ(r.mensagem, "Rotina concluída\r\rNúmero Gerado para o Lote : " + QString::number(r.valor.lote));
    EXPECT_EQ(r.tipoMsg, TipoMsg::Informacao);
    EXPECT_TRUE(msgs.vazio());
}

// With a target of 0 an order of 6 pieces cannot fit. The run still completes and writes its memo,
// but no lot number may be drawn from the generator and no row written, not even in the list of
// analysed orders.
TEST_F(Lote, AlvoZeroNaoTiraNumero)
{
    pedidoCom("1", "6");
    const int antes = geradorLote();
    const ResultadoRegraCom<LoteGerado> r = GeraLote(alvo("0"));
    EXPECT_EQ(r.valor.lote, 0);
    EXPECT_EQ(geradorLote(), antes);
    EXPECT_EQ(conta("select count(*) from PALote"), 0);
    EXPECT_EQ(conta("select count(*) from PALotePed"), 0);
    EXPECT_TRUE(loteDe("1").isNull());
    // The whole line is compared, so this also proves that nothing is printed after the colon when
    // no lot was made.
    EXPECT_TRUE(r.valor.memo.contains("Número Gerado para o Lote   : "));
    EXPECT_TRUE(r.valor.memo.contains("      1  Não Gerado  5 - CLIENTE"));
    EXPECT_TRUE(r.valor.memo.contains("Quant. Gerada no Lote       : 0"));
    EXPECT_EQ(r.mensagem, "Rotina concluída\r\rNenhum pedido coube na quantidade do lote: nenhum lote gerado.");
}

// The only order is of the other grid kind, so there is nothing to analyse. This is a refusal,
// unlike the case where candidates exist but none fits, which ends as a completed run with lot 0.
TEST_F(Lote, SemPedidoCandidatoAvisaENaoGrava)
{
    pedidoCom("1", "6", false);
    const ResultadoRegraCom<LoteGerado> r = GeraLote(alvo("10"));
    EXPECT_EQ(r.valor.estado, LoteGerado::Estado::SemPedido);
    EXPECT_EQ(r, ResultadoRegra::Recusado);
    EXPECT_EQ(r.mensagem, "Não existe pedido sem lote informado.  Geração Cancelada!");
    EXPECT_EQ(r.tipoMsg, TipoMsg::Informacao);
    EXPECT_EQ(r.valor.memo.mid(r.valor.memo.size() - 2), (QStringList{"Não existe pedido sem lote informado.", "Geração Cancelada!"}));
    EXPECT_EQ(conta("select count(*) from PALote"), 0);
}

// A quantity of 0 fits a target of 0, so a lot is created here, whereas six pieces against the
// same target give none. The order gets the lot number, but its empty item produces no lotted row.
TEST_F(Lote, PedidoDeQuantidadeZeroRecebeLoteSemItens)
{
    pedidoCom("1", "0");
    const ResultadoRegraCom<LoteGerado> r = GeraLote(alvo("0"));
    ASSERT_GT(r.valor.lote, 0);
    EXPECT_EQ(loteDe("1").toInt(), r.valor.lote);
    EXPECT_EQ(conta("select count(*) from PAPedItemL"), 0);
    EXPECT_EQ(valorNoBanco("select QtGerad from PALote where ID = ?", {r.valor.lote}).value<Fixo>(), Fixo());
}

// Codes are compared as text: "100" comes before "99" because '1' sorts before '9'. The target of
// 1 has room for just one of the two single-piece orders, so the sort decides which one gets the
// lot.
TEST_F(Lote, CodigosEmOrdemDeTexto)
{
    pedidoCom("99", "1");
    pedidoCom("100", "1");
    const ResultadoRegraCom<LoteGerado> r = GeraLote(alvo("1"));
    ASSERT_EQ(r.valor.pedidos.size(), 2u);
    EXPECT_EQ(r.valor.pedidos[0].codPed, "100");
    EXPECT_TRUE(r.valor.pedidos[0].gerar);
    EXPECT_FALSE(r.valor.pedidos[1].gerar);
}

// Each order is analysed with the sum of its live items, and its memo line names its own
// client: the same name under two codes, one code under two names and an order without a
// client code are three different clients; an order whose items are all deleted is not
// analysed.  The form's box shows the memo's lines, one per line, and copies the selected.
TEST_F(Lote, MemoDeCadaPedidoComSeuClienteESuaSoma)
{
    // Against the target of 10, order 1 adds 3, order 2 adds 2 + 1 + 3 = 6 for a total of 9, order
    // 3 would make 11 and is left out, and order 4 adds 1 to reach 10.
    pedidoCom("1", "3");
    pedido("2", true, 1, QString(), 7);
    item("2", "P1", "001", "001", "G1", {"2"}, "10");
    item("2", "P2", "001", "001", "G1", {"1", "", "3"}, "10");
    // A deleted item of 100 pieces: if it were counted, order 2 would exceed the target and drop
    // out of the lot.
    insere("PAPEDITEM", {"CODPED", "CODPROD", "CODCOR", "CODTIPO", "GRADE", "QT1", "FLAG"}, {"2", "P3", "001", "001", "G1", "100", 3});
    // Client code 0 stands for an order without a client; the memo leaves the code blank but keeps
    // the separator and the name.
    pedido("3", true, 1, QString(), 0);
    item("3", "P1", "001", "001", "G1", {"2"}, "10");
    pedidoCom("4", "1");
    executa("update PAPed set Cliente = 'OUTRO' where Codigo = '4'");
    pedido("5", true, 1, QString(), 5);
    insere("PAPEDITEM", {"CODPED", "CODPROD", "CODCOR", "CODTIPO", "GRADE", "QT1", "FLAG"}, {"5", "P1", "001", "001", "G1", "1", 3});

    const QStringList esperadas{
        "      1  Gerado      5 - CLIENTE",
        "      2  Gerado      7 - CLIENTE",
        "      4  Gerado      5 - OUTRO",
        "      3  Não Gerado   - CLIENTE",
    };
    const struct {
        const char *cod;
        const char *quant;
        bool gerar;
    } pedidos[] = {{"1", "3", true}, {"2", "6", true}, {"4", "1", true}, {"3", "2", false}};

    TFPALotGerar f;
    f.ComGrade = true;
    f.show();
    f.IEdLote->setText("10");
    f.BtnGerarClick();
    ASSERT_EQ(msgs.mensagens().size(), 1);
    EXPECT_EQ(msgs.mensagens()[0].texto, "Rotina concluída\r\rNúmero Gerado para o Lote : " + loteDe("1").toString());
    const QStringList memo = f.linhasMemo();
    const int i1 = int(memo.indexOf(esperadas[0]));
    ASSERT_GE(i1, 0) << memo.join('\n').toStdString();
    // Comparing a slice, not each line alone, proves that the four lines are adjacent and in this
    // order.
    EXPECT_EQ(memo.mid(i1, esperadas.size()), esperadas);
    EXPECT_TRUE(memo.contains("Total de Pedidos Analisados : 4"));
    EXPECT_TRUE(memo.contains("Quant. Gerada no Lote       : 10"));
    ASSERT_EQ(f.MmAviso->quantasLinhas(), memo.size());
    for (int i = 0; i < memo.size(); ++i)
        EXPECT_EQ(f.MmAviso->linha(i), memo[i]) << i;
    EXPECT_EQ(f.MmAviso->toPlainText(), memo.join('\n'));
    EXPECT_TRUE(loteDe("5").isNull());
    const int lote = loteDe("1").toInt();
    for (const auto &p : pedidos) {
        EXPECT_EQ(conta("select count(*) from PALotePed where ID_Lote = ? and CodPed = ? and Status = ?",
                        {lote, p.cod, p.gerar ? "Gerado" : "Não Gerado"}),
                  1)
            << p.cod;
        // Only the orders taken have lotted items, so the quantity is compared just for them.
        if (p.gerar) {
            EXPECT_EQ(FixoDe(valorNoBanco("select sum(QtGrade) from PAPedItemL where Flag <> 3 and CodPed = ?", {p.cod})),
                      Fixo::deTexto(p.quant))
                << p.cod;
        }
    }
    // Four rows, not five: order 5 has nothing but a deleted item and must not reach the lot's
    // list, even as one left out.
    EXPECT_EQ(conta("select count(*) from PALotePed where ID_Lote = ?", {lote}), 4);

    // Two lines selected and copied come out as they are shown.
    f.MmAviso->selectionModel()->select(f.MmAviso->model()->index(i1 + 1, 0), QItemSelectionModel::Select);
    // The row between the two selected ones is left out, so the copied text must hold orders 2 and
    // 3 without order 4, which stands between them in the memo.
    f.MmAviso->selectionModel()->select(f.MmAviso->model()->index(i1 + 3, 0), QItemSelectionModel::Select);
    QKeyEvent copia(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    QCoreApplication::sendEvent(f.MmAviso, &copia);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), esperadas[1] + "\n" + esperadas[3]);
}

// Splitting E01 in halves turns slot 1's 5 pieces into 3 and 2, and slot 3's 4 pieces into 2 and
// 2. The odd piece goes to one component and is not lost: with the plain piece of 001, the lotted
// rows add up to 4 + 2 + 2 + 2 = 10, the same as the order's items.
TEST_F(Lote, CorCompostaDivididaNosItensDoLote)
{
    corComposta();
    pedido("1", true, 1, QString(), 5);
    item("1", "P1", "E01", "001", "G1", {"5", "", "4"}, "10");
    item("1", "P1", "001", "001", "G1", {"1"}, "12");   // merged with the AZUL component
    const ResultadoRegraCom<LoteGerado> r = GeraLote(alvo("100"));
    ASSERT_EQ(r.valor.estado, LoteGerado::Estado::Concluido);
    const auto itl = outra().linhas("select CodCor, Qt1, Qt3, QtGrade, VrLiq from PAPedItemL where Flag <> 3 order by CodCor");
    ASSERT_EQ(itl.size(), 2u);
    EXPECT_EQ(itl[0][0].toString(), "001");
    EXPECT_EQ(itl[0][1].value<Fixo>(), Fixo(4));   // 3 of the split + 1 plain
    EXPECT_EQ(itl[0][2].value<Fixo>(), Fixo(2));
    EXPECT_EQ(itl[0][4].value<Fixo>(), Fixo(12));  // the highest price
    EXPECT_EQ(itl[1][0].toString(), "002");
    EXPECT_EQ(itl[1][1].value<Fixo>(), Fixo(2));
    EXPECT_EQ(itl[1][2].value<Fixo>(), Fixo(2));
    EXPECT_EQ(r.valor.total, Fixo(10));
}

TEST_F(Lote, CorCompostaSemDefinicaoNaoGravaNada)
{
    // The first order is fine, the second names a composite colour the grid lacks: the
    // run stops before writing anything, so no order carries a lot number without a lot.
    pedidoCom("1", "2");
    pedido("2", true, 1, QString(), 5);
    item("2", "P1", "E09", "001", "G1", {"2"}, "10");
    // Lotted items of an earlier lot stay as they were.
    insere("PAPEDITEML", {"CODPED", "CODPROD", "CODCOR", "CODTIPO", "QT1", "FLAG"}, {"1", "P1", "001", "001", "7", 1});
    const int antes = geradorLote();
    const ResultadoRegraCom<LoteGerado> r = GeraLote(alvo("100"));
    EXPECT_EQ(r.valor.estado, LoteGerado::Estado::Interrompido);
    EXPECT_EQ(r, ResultadoRegra::Recusado);
    EXPECT_EQ(r.mensagem, "Não localizada a cor composta E09 com a grade G1\r\rGeração do lote cancelada");
    EXPECT_EQ(r.tipoMsg, TipoMsg::Erro);
    EXPECT_TRUE(loteDe("1").isNull());
    EXPECT_TRUE(loteDe("2").isNull());
    EXPECT_EQ(conta("select count(*) from PALote"), 0);
    EXPECT_EQ(conta("select count(*) from PALotePed"), 0);
    EXPECT_EQ(conta("select count(*) from PAPedItemL where Flag <> 3 and Qt1 = 7"), 1);
    EXPECT_EQ(geradorLote(), antes);
}

TEST_F(Lote, PedidoTomadoPorOutraEstacaoDesfazTudo)
{
    pedidoCom("1", "2");
    pedidoCom("2", "2");
    // Another station lots order "2" while this run examines it.
    int n = 0;
    // GeraLote calls this function back while it runs. The counter makes the competing update
    // happen on the first call only, after the run has started and before it writes its own lot
    // numbers.
    const ResultadoRegraCom<LoteGerado> r = GeraLote(alvo("100"), [&] {
        if (++n == 1)
            executa("update PAPed set Lote = 999 where Codigo = '2'");
    });
    EXPECT_EQ(r.valor.estado, LoteGerado::Estado::Interrompido);
    // Order 1 was free, yet it must not keep a lot number: losing one order to another station
    // undoes the whole lot, and the result is a conflict, not a refusal.
    EXPECT_TRUE(loteDe("1").isNull());
    EXPECT_EQ(conta("select count(*) from PAPedItemL"), 0);
    EXPECT_EQ(conta("select count(*) from PALote"), 0);
    EXPECT_EQ(r, ResultadoRegra::Conflito);
    EXPECT_EQ(r.mensagem, MsgRegistroAlteradoPorOutro());
}

TEST_F(Lote, ImpressaoDoMemoNaImpressoraDeTexto)
{
    QTemporaryDir pasta;
    const QString saida = pasta.filePath("lote.prn");
    const QString ini = pasta.filePath("DatabaseName.INI");
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The blanks around the port value are deliberate: the output must still land in the file of
    // that exact name. BOLD_ON differs from the printer's default so that the expected bytes show
    // which of the two was used.
    f.write(("[BEFORE_PALOTGERAR]\r\nPORT= " + saida + " \r\nBOLD_ON=#27#71\r\n").toLatin1());
    f.close();
    TPLPT prn;
    // With no memo lines there is nothing to print, and the function reports it by returning
    // false.
    EXPECT_FALSE(ImprimeMemoLote({}, prn, ini, "LPT1"));
    ASSERT_TRUE(ImprimeMemoLote({"Usuário      : JOÃO", QString(3, '=')}, prn, ini, "LPT1"));
    QFile r(saida);
    ASSERT_TRUE(r.open(QIODevice::ReadOnly));
    // The escapes before "F" and "2" are separate literals because a hex escape takes in every hex
    // digit that follows, so "\x1bF" would be read as one number. G is not a hex digit and needs
    // no split. The ESC G comes from the INI's BOLD_ON, and the accents of the memo text are
    // dropped on paper.
    const QByteArray esperado = QByteArray("\x1bx0") + "\x1bW0" + "\x12" + "\x1bG"
                                + "Gerar Lote - Avisos e Inconsistencias\r\n \r\n" + "\x1b" "F" + "\x0f"
                                + "Usuario      : JOAO\r\n===\r\n" + "\x0c" + "\x1b" "2";
    EXPECT_EQ(r.readAll(), esperado);
    // The section's strings were for this printout only.
    EXPECT_EQ(prn.BoldOn, "#27#69");
}

// ---------------------------------------------------------------------------------------
// Cancellation

class CancelaLoteTeste : public Lote {
protected:
    // Makes a lot of two orders, 2 and 3 pieces, both well within the target of 100. The messages
    // are cleared so that a test counts only those of the cancellation. Callers rely on orders "1"
    // and "2" both carrying the returned number.
    int geraLote()
    {
        pedidoCom("1", "2");
        pedidoCom("2", "3");
        const ResultadoRegraCom<LoteGerado> r = GeraLote(alvo("100"));
        msgs.limpa();
        return r.valor.lote;
    }
};

TEST_F(CancelaLoteTeste, LiberaPedidosECarimbaOLoteSemTocarNaListaDoLote)
{
    const int lote = geraLote();
    ASSERT_GT(lote, 0);
    // The reason is longer than what is kept: of its 300 characters, 250 are stored, and the
    // cancellation must succeed instead of failing on the length.
    ASSERT_TRUE(CancelaLote(lote, QString(300, 'x')).feito());
    EXPECT_TRUE(loteDe("1").isNull());
    EXPECT_TRUE(loteDe("2").isNull());
    EXPECT_EQ(conta("select count(*) from PAPedItemL where Flag <> 3"), 0);
    // Only the lotted copies go away; the orders' own items must survive, or the next generation
    // below would find nothing to lot.
    EXPECT_EQ(conta("select count(*) from PAPedItem where Flag <> 3"), 2);
    const auto l = outra().linhas("select Cancelado, Canc_Usuario, char_length(Canc_Motivo), Canc_Hora from PALote where ID = ?", {lote});
    EXPECT_EQ(l[0][0].toString(), "Sim");
    EXPECT_EQ(l[0][1].toString(), "TESTE");
    EXPECT_EQ(l[0][2].toInt(), 250);
    EXPECT_EQ(l[0][3].toString(), "10:30:15");
    EXPECT_EQ(conta("select count(*) from PALotePed where ID_Lote = ? and Flag <> 3 and Status = 'Gerado'", {lote}), 2);
    // The next generation takes them again with a new number.
    const ResultadoRegraCom<LoteGerado> r = GeraLote(alvo("100"));
    EXPECT_GT(r.valor.lote, lote);
}

// One confirmed order blocks the cancellation of the whole lot: order 1 is not confirmed but keeps
// its number too, and both lotted rows stay. The rule returns its message in the result and shows
// nothing itself, hence the empty message list.
TEST_F(CancelaLoteTeste, PedidoConfirmadoImpedeECitaOPedido)
{
    const int lote = geraLote();
    insere("PAPEDC", {"ID", "CODIGO", "CODPED", "FLAG"}, {1, "01", "2", 1});
    const ResultadoRegra r = CancelaLote(lote, "motivo");
    EXPECT_EQ(r, ResultadoRegra::Recusado);
    EXPECT_TRUE(r.mensagem.contains("lote : 2\r")) << r.mensagem.toStdString();
    EXPECT_TRUE(msgs.vazio());
    EXPECT_EQ(loteDe("1").toInt(), lote);
    EXPECT_EQ(conta("select count(*) from PAPedItemL where Flag <> 3"), 2);
    EXPECT_EQ(valorNoBanco("select Cancelado from PALote where ID = ?", {lote}).toString(), "Não");
}

class CancelaLoteForm : public CancelaLoteTeste {
protected:
    // Calls the button's handler directly, so the messages and dialogs it raises must have their
    // answers queued before this is called.
    void cancela(TFPALotCanc &f, const QString &numero)
    {
        f.IEdLote->setText(numero);
        f.BtnCancClick();
    }
};

TEST_F(CancelaLoteForm, LoteInexistenteLimpaPedidosComONumero)
{
    // A lot whose row was never written: the orders carrying the number are still freed.
    pedidoCom("7", "1");
    executa("update PAPed set Lote = 55 where Codigo = '7'");
    TFPALotCanc f;
    f.show();
    cancela(f, "55");
    EXPECT_EQ(msgs.unica(), "Lote não localizado, mas a rotina irá procurar por pedidos com o mesmo número de lote!");
    EXPECT_TRUE(loteDe("7").isNull());
    // The fallback frees the orders but must not create a lot row to carry a cancellation stamp.
    EXPECT_EQ(conta("select count(*) from PALote"), 0);
    EXPECT_TRUE(f.IEdLote->text().isEmpty());
}

TEST_F(CancelaLoteForm, DuasPerguntasEMotivoRepetidoEnquantoVazio)
{
    const int lote = geraLote();
    TFPALotCanc f;
    f.show();
    // "Deseja parar" answered Yes on the first question: nothing changes.
    msgs.responde(BotaoMsg::Sim);
    cancela(f, QString::number(lote));
    ASSERT_EQ(msgs.mensagens().size(), 1);
    EXPECT_EQ(msgs.mensagens()[0].texto,
              QString("Lote : %1\rInicializado : 17/05/2024 10:30:15\rUsuário : TESTE\rFinalizado : 17/05/2024 10:30:15"
                      "\r\rDeseja parar cancelamento do lote ?")
                  .arg(lote));
    EXPECT_EQ(loteDe("1").toInt(), lote);

    // Then No, No, an empty reason, and a reason of blanks (accepted).
    msgs.limpa();
    msgs.responde({BotaoMsg::Nao, BotaoMsg::Nao});
    teste::DialogosTeste dialogos;
    // Two dialogs are expected because an empty reason makes the form ask again. The second answer
    // is three blanks: only a truly empty text is refused, and the blanks are stored untrimmed.
    dialogos
        .espera([](QDialog &d) {
            auto &c = dynamic_cast<QInputDialog &>(d);
            EXPECT_EQ(c.windowTitle(), "Cancelar Lote");
            EXPECT_EQ(c.labelText(), "Motivo do cancelamento");
            c.setTextValue(QString());
            c.accept();
        })
        .espera([](QDialog &d) {
            auto &c = dynamic_cast<QInputDialog &>(d);
            c.setTextValue("   ");
            c.accept();
        });
    cancela(f, QString::number(lote));
    EXPECT_EQ(msgs.mensagens().size(), 2);
    EXPECT_EQ(msgs.mensagens()[1].texto,
              "Atenção !!!\r\rApós o cancelamento do lote, o mesmo não poderá ser reutilizado na linha de produção."
              "\r\rDeseja parar cancelamento do lote ?");
    EXPECT_TRUE(loteDe("1").isNull());
    EXPECT_EQ(valorNoBanco("select Canc_Motivo from PALote where ID = ?", {lote}).toString(), "   ");
    EXPECT_EQ(conta("select count(*) from PALotePed where ID_Lote = ? and Flag <> 3", {lote}), 2);

    // Again: the warning, the first stamp kept.
    msgs.limpa();
    // No answers or dialogs are queued this time: a lot already cancelled gives one warning, and
    // neither the two questions nor the reason prompt may appear.
    cancela(f, QString::number(lote));
    EXPECT_EQ(msgs.unica(), "Lote já foi cancelado, mas a rotina irá procurar por pedidos com o mesmo número de lote!");
    EXPECT_EQ(valorNoBanco("select Canc_Motivo from PALote where ID = ?", {lote}).toString(), "   ");
}

// Both questions are answered No, so the run gets as far as the reason prompt. Dismissing that
// prompt must abandon the cancellation, not repeat the question as an empty reason does.
TEST_F(CancelaLoteForm, MotivoCanceladoNaoMudaNada)
{
    const int lote = geraLote();
    TFPALotCanc f;
    f.show();
    msgs.responde({BotaoMsg::Nao, BotaoMsg::Nao});
    teste::DialogosTeste dialogos;
    dialogos.fecha(QDialog::Rejected);
    cancela(f, QString::number(lote));
    EXPECT_EQ(loteDe("1").toInt(), lote);
    EXPECT_EQ(valorNoBanco("select Cancelado from PALote where ID = ?", {lote}).toString(), "Não");
}

// What the user sees behind the closing message: the three bars full and the memo written.
class VeFormNaMensagem : public CanalMensagens {
public:
    explicit VeFormNaMensagem(TFPALotGerar &f) : f_(f), anterior_(InstalaCanalMensagens(this)) {}
    ~VeFormNaMensagem() override { InstalaCanalMensagens(anterior_); }
    // Reads the form at the moment the message is raised, while the button handler is still
    // running, which a check made after the handler returns could not do. It answers with the
    // first button offered, or Ok when there is none, so the handler can go on.
    BotaoMsg mostra(TipoMsg, const QString &texto, const QList<BotaoMsg> &botoes) override
    {
        textos << texto;
        for (QProgressBar *b : {f_.PrgBarLote1, f_.PrgBarLote2, f_.PrgBarLote3})
            barras << QStringLiteral("%1/%2").arg(b->value()).arg(b->maximum());
        memo = f_.MmAviso->toPlainText();
        return botoes.value(0, BotaoMsg::Ok);
    }
    QStringList textos, barras;
    QString memo;

private:
    TFPALotGerar &f_;
    CanalMensagens *anterior_;
};

TEST_F(Lote, FormularioGeraUmaVezPorAbertura)
{
    pedidoCom("1", "2");
    TFPALotGerar f;
    f.ComGrade = true;
    f.show();
    EXPECT_EQ(f.IEdLote->text(), "0");
    f.IEdLote->setText("10");
    {
        VeFormNaMensagem tela(f);
        f.BtnGerarClick();
        EXPECT_EQ(tela.textos, QStringList{"Rotina concluída\r\rNúmero Gerado para o Lote : " + loteDe("1").toString()});
        EXPECT_EQ(tela.barras, (QStringList{"100/100", "100/100", "100/100"}));
        EXPECT_TRUE(tela.memo.contains("Número Gerado para o Lote   : " + loteDe("1").toString()));
    }
    EXPECT_FALSE(f.BtnGerar->isEnabled());
    EXPECT_TRUE(f.MmAviso->toPlainText().contains("      1  Gerado      5 - CLIENTE"));
    const int lotes = conta("select count(*) from PALote");
    // A fresh candidate that would fit, so a second run would have something to lot. Calling the
    // handler directly bypasses the disabled button, which means the handler itself has to refuse
    // another run.
    pedidoCom("2", "2");
    f.BtnGerarClick();
    EXPECT_EQ(conta("select count(*) from PALote"), lotes);
    EXPECT_TRUE(loteDe("2").isNull());
}

TEST_F(Lote, FormularioMostraARecusaSemGravar)
{
    // One case for each kind of refusal: no candidate at all, shown as information, and an
    // undefined composite colour, shown as an error. Either way the form shows the rule's message
    // once, with its type, and no lot is left behind.
    const struct {
        bool corComposta;
        QString mensagem;
        TipoMsg tipo;
    } casos[] = {
        {false, "Não existe pedido sem lote informado.  Geração Cancelada!", TipoMsg::Informacao},
        {true, "Não localizada a cor composta E09 com a grade G1\r\rGeração do lote cancelada", TipoMsg::Erro},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        // Each case starts from its own order alone; the order left by the previous case would
        // otherwise still be there as a possible candidate.
        executa("delete from PAPedItem");
        executa("delete from PAPed");
        msgs.limpa();
        if (c.corComposta) {
            pedido("2", true, 1, QString(), 5);
            item("2", "P1", "E09", "001", "G1", {"2"}, "10");
        } else {
            pedidoCom("1", "6", false);
        }
        TFPALotGerar f;
        f.ComGrade = true;
        f.show();
        f.IEdLote->setText("10");
        f.BtnGerarClick();
        ASSERT_EQ(msgs.mensagens().size(), 1);
        EXPECT_EQ(msgs.mensagens()[0].texto, c.mensagem);
        EXPECT_EQ(msgs.mensagens()[0].tipo, c.tipo);
        EXPECT_EQ(conta("select count(*) from PALote"), 0);
        EXPECT_EQ(conta("select count(*) from PAPed where Lote is not null"), 0);
    }
}

TEST_F(Lote, F5ImprimeOMemoSoDepoisDeUmaExecucao)
{
    QTemporaryDir pasta;
    const QString saida = pasta.filePath("memo.prn");
    TPLPT prn;
    // The function captures the printer, the path and the folder by reference, so it must be
    // uninstalled before they are destroyed.
    InstalaAmbienteLPT([&] {
        AmbienteLPT a;
        a.impressora = &prn;
        a.portaPadrao = saida;   // no INI section: the settings' port
        a.arquivoIni = pasta.filePath("DatabaseName.INI");
        return a;
    });
    // Removes the installed environment even when an ASSERT leaves the test early. Being declared
    // after the printer and the folder, it is destroyed before them, so the function never
    // outlives what it refers to.
    struct Restaura {
        ~Restaura() { InstalaAmbienteLPT({}); }
    } restaura;
    pedidoCom("1", "2");
    TFPALotGerar f;
    f.ComGrade = true;
    f.show();
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QCoreApplication::sendEvent(&f, &f5);
    // Before any run there is no memo to print, and F5 must not even create the output file.
    EXPECT_FALSE(QFile::exists(saida));
    f.IEdLote->setText("10");
    f.BtnGerarClick();
    QCoreApplication::sendEvent(&f, &f5);
    QFile r(saida);
    ASSERT_TRUE(r.open(QIODevice::ReadOnly));
    const QByteArray bytes = r.readAll();
    EXPECT_TRUE(bytes.contains("      1  Gerado      5 - CLIENTE\r\n"));
    // The memo's "Usuário" reaches the printer without its accent, and each line ends in a
    // carriage return and line feed.
    EXPECT_TRUE(bytes.contains("Usuario      : TESTE\r\n"));
}

} // namespace
