// Production (PCP) orders: numbers, grid quantities, adding and removing items.

#include "reporting/saida_impressao.h"
#include "core/controle.h"
#include "core/db/dataset.h"
#include "core/modulos/modulo_dados.h"
#include "core/modulos/tfmodulepa2.h"
#include "reporting/pagina.h"
#include "reporting/relatorio.h"
#include "sales/pcp_forms.h"
#include "sales/pcp_regras.h"
#include "sales/pcp_relatorio.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include "support/confere_pagina.h"
#include "support/valores_longos.h"
#include "test_vendas_comum.h"

#include <gtest/gtest.h>

using namespace vx;
using namespace vx::vendas;

namespace {

// Fixture for the order rules and the entry form. It prepares one closed and one open grid, and
// its helpers build a header and an item for the rule and read the stored rows back as short text.
// A header with an empty code makes AcrescentaItemPCP draw a new number; a test that adds to the
// same order passes the code it got.
class Pcp : public teste::Vendas {
protected:
    void SetUp() override
    {
        teste::Vendas::SetUp();
        grade("G12", "Sim", {"4", "4", "4"});                 // closed, 12 per grid
        grade("GA", "Sim", {"1", "1", "1"});                  // open
        // Aberta is what separates the two grids: with 'Sim', GA takes free amounts size by size,
        // while G12 is ordered only in multiples of 12.
        executa("update Grade set Aberta = 'Sim' where Codigo = 'GA'");
    }
    // Date and order number are fixed, so two calls with the same grid kind and remark give the
    // same header content. CabecalhoReescritoSoQuandoMuda depends on that to tell a changed header
    // from an unchanged one.
    static CabecalhoPCP cab(const QString &codigo, bool comGrade, const QString &obs = "OBS")
    {
        return CabecalhoPCP{codigo, QDate(2024, 5, 17), "ORD1", obs, comGrade};
    }
    // Amounts are given as text with a decimal comma. An empty text in qts means that the size was
    // not given, which is not the same as zero; quant is the whole quantity, and the slots may
    // disagree with it.
    static ItemPCP item(const QString &grade, const QString &quant, const QStringList &qts = {})
    {
        ItemPCP i{"P1", "PRODUTO 1", "001", "001", grade, "PR", Fixo::deTexto(quant), {}};
        // An item has 15 slots, so texts beyond the fifteenth are ignored rather than written past
        // the end of qts.
        for (int n = 0; n < qts.size() && n < 15; ++n)
            i.qts[size_t(n)] = Fixo::deTexto(qts[n]);
        return i;
    }
    // There is no filter on Flag, so removed items (Flag 3) come back too; the removal test reads
    // that flag in column 5. Only the first four slots are selected.
    std::vector<QVariantList> itens(const QString &cod)
    {
        return outra().linhas("select QtGrade, Qt1, Qt2, Qt3, Qt4, Flag from PAPedItemPCP where CodPed = ? order by Codigo",
                              {cod});
    }
    // An empty column shows as "-", so a slot never given can be told from one that holds 0.
    static QString t(const QVariant &v) { return v.isNull() ? QStringLiteral("-") : v.value<Fixo>().paraTexto(); }
    // Total first, then slots 1 to 4: a total of 5 with 2 and 3 in the first two slots reads "5 2
    // 3 - -".
    static QString linha(const QVariantList &r)
    {
        return QStringList{t(r[0]), t(r[1]), t(r[2]), t(r[3]), t(r[4])}.join(' ');
    }
};

TEST_F(Pcp, NumeroSemZerosAEsquerda)
{
    // Only zeros on the left are dropped: the one ending "10" stays, the surrounding blanks go,
    // and an empty text stays empty instead of turning into 0.
    EXPECT_EQ(NumeroPCP("007"), "7");
    EXPECT_EQ(NumeroPCP(" 10 "), "10");
    EXPECT_EQ(NumeroPCP(""), "");
}

TEST_F(Pcp, NovoNumeroPulaPedidoVivo)
{
    // The row is inserted without drawing from the generator, so the generator's first number, 1,
    // belongs to a live order and the next one has to be taken.
    insere("PAPEDPCP", {"CODIGO", "GRADE", "FLAG"}, {"1", "Sim", 1});
    const ResultadoRegraCom<QString> n = NovoNumeroPCP();
    ASSERT_TRUE(n.feito());
    EXPECT_EQ(n.valor, "2");
}

// The generator's and the server's failures come back in the outcome, shown by the form:
// the rule itself shows nothing, and a new order whose number could not be drawn writes
// nothing.
TEST_F(Pcp, FalhasDoNumeroVoltamNoResultado)
{
    // The server refuses the highest number's select (a column it names is gone).
    outra().executa("insert into PAPEDPCP (CODIGO, GRADE, FLAG) values ('5', 'Sim', 1)");
    outra().executa("drop index IX_PAPEDPCP_NUMERO");
    outra().executa("alter table PAPEDPCP drop FLAG");
    // Messages left by the preparation are dropped, so the emptiness checks below speak only of
    // the rules.
    msgs.limpa();
    const ResultadoRegraCom<QString> ultimo = UltimoPedidoPCP();
    EXPECT_EQ(ultimo, ResultadoRegra::Recusado);
    EXPECT_EQ(ultimo.mensagem, "Falha na localização do valor máximo.");
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('|').toStdString();

    // The FLAG column is still gone here, yet the expected message is the generator's: the draw
    // comes before any look at the existing orders.
    outra().executa("drop sequence Gen_PAPedPCP");
    const ResultadoRegraCom<QString> novo = NovoNumeroPCP();
    EXPECT_EQ(novo, ResultadoRegra::Recusado);
    EXPECT_EQ(novo.mensagem, "Falha na atualização do gerador de ID.");
    // The item itself is valid (an open grid, 2 + 3 a whole number), so the number is the only
    // thing that can make this call fail.
    const ResultadoRegraCom<QString> a = AcrescentaItemPCP(cab("", true), item("GA", "3", {"2", "3", "", ""}));
    EXPECT_EQ(a, ResultadoRegra::Recusado);
    EXPECT_EQ(a.mensagem, "Falha na atualização do gerador de ID.");
    EXPECT_EQ(a.tipoMsg, TipoMsg::Erro);
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('|').toStdString();
    EXPECT_EQ(outra().valor("select count(*) from PAPedItemPCP").toInt(), 0);
    // The one header left is order 5, inserted at the start; the refused call added none.
    EXPECT_EQ(outra().valor("select count(*) from PAPedPCP").toInt(), 1);
}

// What a second add of the same product, colour, type and grid does: it updates the existing row
// instead of creating another, and a slot left empty in the call does not erase what the row
// already has.
TEST_F(Pcp, ReAcrescentarMantemSlotsVaziosEOsNaoDados)
{
    // The quantity says 3 but the slots add up to 5, and 5 is stored: on an open grid the total
    // comes from the slots given.
    const auto num = AcrescentaItemPCP(cab("", true), item("GA", "3", {"2", "3", "", ""}));
    ASSERT_TRUE(num.feito());
    EXPECT_EQ(num.valor, "1");
    ASSERT_EQ(itens("1").size(), 1u);
    EXPECT_EQ(linha(itens("1")[0]), "5 2 3 - -");   // slot 3 never given stays empty
    // Again with 5 in slot 3 and slot 1 empty: slot 3 becomes 5, slots 1 and 2 keep theirs.
    ASSERT_TRUE(AcrescentaItemPCP(cab("1", true), item("GA", "5", {"", "", "5"})).feito());
    ASSERT_EQ(itens("1").size(), 1u);
    // The total is that of the slots given in this call, 0 + 0 + 5 = 5, while the row's slots now
    // hold 2, 3 and 5.
    EXPECT_EQ(linha(itens("1")[0]), "5 2 3 5 -");
    EXPECT_TRUE(msgs.vazio());
}

// Single slots may hold fractions; the rule looks at their sum. 1,5 + 2,5 = 4 passes, while 1,5
// alone is refused and leaves the stored row as it was.
TEST_F(Pcp, SomaDosSlotsTemQueSerInteira)
{
    EXPECT_TRUE(AcrescentaItemPCP(cab("", true), item("GA", "0", {"1,5", "2,5"})).feito());
    EXPECT_EQ(linha(itens("1")[0]), "4 1,5 2,5 - -");
    const ResultadoRegraCom<QString> r = AcrescentaItemPCP(cab("1", true), item("GA", "0", {"1,5"}));
    EXPECT_EQ(r, ResultadoRegra::Recusado);
    EXPECT_EQ(r.mensagem, "Alguma quantidade informada não é um inteiro válido.");
    EXPECT_EQ(linha(itens("1")[0]), "4 1,5 2,5 - -");
}

// A closed grid takes its slots from the quantity divided by the grid's standard total, 4 + 4 + 4
// = 12. 24 / 12 = 2 with nothing over, so each slot gets 2 x 4 = 8; 18 leaves a remainder of 6 and
// is refused before the row is touched.
TEST_F(Pcp, GradeFechadaEmGradesInteiras)
{
    // 24 on a closed grid of 12 is two grids: each slot twice its standard.
    ASSERT_TRUE(AcrescentaItemPCP(cab("", true), item("G12", "24", {"4", "4", "4"})).feito());
    EXPECT_EQ(linha(itens("1")[0]), "24 8 8 8 -");
    // 18 is one grid and 6 units: refused, nothing changes.
    const ResultadoRegraCom<QString> r = AcrescentaItemPCP(cab("1", true), item("G12", "18", {"4", "4", "4"}));
    EXPECT_EQ(r, ResultadoRegra::Recusado);
    EXPECT_EQ(r.mensagem, "Grade Padrão : 12\rQuant. Informada : 18\r\rA quantidade informada equivale a 1 grade(s) e 6 "
                            "unidade(s).\r\rFavor informe um múltiplo da grade padrão!");
    EXPECT_EQ(linha(itens("1")[0]), "24 8 8 8 -");
}

TEST_F(Pcp, SemGradeQuantidadeZeroGravada)
{
    ASSERT_TRUE(AcrescentaItemPCP(cab("", false), item("", "0")).feito());
    // Without a grid the quantity goes both to the total and to slot 1. Zero is accepted here and
    // stored as 0, not as an empty column.
    EXPECT_EQ(linha(itens("1")[0]), "0 0 - - -");
    // The header keeps the grid kind of the whole order as "Não", while the item's own grid is an
    // empty text.
    EXPECT_EQ(valorNoBanco("select Grade from PAPedPCP where Codigo = '1'").toString(), "Não");
    EXPECT_EQ(valorNoBanco("select Grade from PAPedItemPCP where CodPed = '1'").toString(), "");
}

TEST_F(Pcp, CamposObrigatoriosNaOrdem)
{
    // One case for each required field: the item, the grid kind it is added with, and the word
    // that closes the message.
    struct Caso {
        ItemPCP it;
        bool comGrade;
        const char *msg;
    };
    // Each item lacks one field the rule asks for. The unit is tested without a grid, where an
    // empty grid is allowed; with a grid, the same empty grid is itself the error.
    ItemPCP semProd = item("GA", "1"), semCor = item("GA", "1"), semTipo = item("GA", "1"), semGrade = item("", "1"),
            semUnid = item("", "1");
    semProd.codProd.clear();
    semCor.codCor.clear();
    semTipo.codTipo.clear();
    semUnid.unid.clear();
    for (const Caso &c : {Caso{semProd, true, "produto"}, Caso{semCor, true, "cor"}, Caso{semTipo, true, "tipo"},
                          Caso{semGrade, true, "grade"}, Caso{semUnid, false, "unidade"}}) {
        const ResultadoRegraCom<QString> r = AcrescentaItemPCP(cab("", c.comGrade), c.it);
        EXPECT_EQ(r, ResultadoRegra::Recusado);
        EXPECT_EQ(r.mensagem, QStringLiteral("Tem que ser informado ") + c.msg);
    }
    // The header is checked as well: with a complete item, an invalid date still refuses the call.
    CabecalhoPCP semData = cab("", true);
    semData.dtPedido = QDate();
    const ResultadoRegraCom<QString> r = AcrescentaItemPCP(semData, item("GA", "1"));
    EXPECT_EQ(r, ResultadoRegra::Recusado);
    EXPECT_EQ(r.mensagem, "Tem que ser informado data do pedido");
    EXPECT_TRUE(msgs.vazio());
    // None of the refusals may leave a header behind, although every call asked for a new order.
    EXPECT_EQ(valorNoBanco("select count(*) from PAPedPCP").toInt(), 0);
}

// Flag tells how the header was last written: 1 when inserted, 2 once it has been changed. Adding
// an item with the same header content must leave it at 1, so a header is not marked as changed
// just because its items were.
TEST_F(Pcp, CabecalhoReescritoSoQuandoMuda)
{
    ASSERT_TRUE(AcrescentaItemPCP(cab("", true), item("GA", "1", {"1"})).feito());
    EXPECT_EQ(valorNoBanco("select Flag from PAPedPCP where Codigo = '1'").toInt(), 1);
    ASSERT_TRUE(AcrescentaItemPCP(cab("1", true), item("GA", "1", {"1"})).feito());
    EXPECT_EQ(valorNoBanco("select Flag from PAPedPCP where Codigo = '1'").toInt(), 1);
    // A remark of 120 characters is a change, so Flag becomes 2, and what is stored is cut to the
    // column's 100 characters instead of failing.
    ASSERT_TRUE(AcrescentaItemPCP(cab("1", true, QString(120, 'X')), item("GA", "1", {"1"})).feito());
    EXPECT_EQ(valorNoBanco("select Flag from PAPedPCP where Codigo = '1'").toInt(), 2);
    EXPECT_EQ(valorNoBanco("select Obs from PAPedPCP where Codigo = '1'").toString(), QString(100, 'X'));
}

// Removing marks the item's row with Flag 3 and keeps it in the table. The header is not removed
// with its last item, so the order can receive items again under the same number.
TEST_F(Pcp, CabecalhoFicaSemItens)
{
    ASSERT_TRUE(AcrescentaItemPCP(cab("", true), item("GA", "1", {"1"})).feito());
    EXPECT_TRUE(EliminaItemPCP("1", "P1", "001", "001", "GA", true).feito());
    EXPECT_EQ(itens("1")[0][5].toInt(), 3);
    EXPECT_EQ(valorNoBanco("select count(*) from PAPedPCP where Flag <> 3 and Codigo = '1'").toInt(), 1);
    // A second removal finds nothing: told, nothing done.
    const ResultadoRegra r = EliminaItemPCP("1", "P1", "001", "001", "GA", true);
    // A row that is no longer live gives Conflito, not Recusado: the input was valid, but there
    // was nothing left to remove.
    EXPECT_EQ(r, ResultadoRegra::Conflito);
    EXPECT_EQ(r.mensagem, MsgExclusaoNaoFeita());
}

// ---------------------------------------------------------------------------------------
// Lookup list, entry form and print

TEST_F(Pcp, ListaAchaONumeroEmQualquerPosicaoSoDoTipoDeGrade)
{
    for (const char *c : {"1", "10", "21", "5"})
        insere("PAPEDPCP", {"CODIGO", "DTPEDIDO", "GRADE", "FLAG"}, {c, QDate(2024, 5, 17), "Sim", 1});
    // Both 31 and 41 contain the digit searched for. 31 must stay out because its order has no
    // grid, and 41 because Flag 3 marks it as removed; 5 in the list above fails on the digit
    // alone.
    insere("PAPEDPCP", {"CODIGO", "DTPEDIDO", "GRADE", "FLAG"}, {"31", QDate(2024, 5, 17), "Não", 1});
    insere("PAPEDPCP", {"CODIGO", "DTPEDIDO", "GRADE", "FLAG"}, {"41", QDate(2024, 5, 17), "Sim", 3});
    TFPAPedPCPLoc l;
    l.ComGrade = true;
    l.EdLoc->setText("1");
    l.BtnBuscaClick();
    QStringList achados;
    // The form fills this shared dataset, so the same pointer shows the result of each search; the
    // second search replaces the rows of the first.
    db::DataSet *ds = FModulePA2->IBDSPAPedPCP;
    for (ds->first(); !ds->eof(); ds->next())
        achados << ds->campo("CODIGO").asString();
    EXPECT_EQ(achados, (QStringList{"1", "10", "21"}));
    EXPECT_TRUE(l.BtnExportar->isEnabled());
    l.ComGrade = false;
    l.BtnBuscaClick();
    achados.clear();
    for (ds->first(); !ds->eof(); ds->next())
        achados << ds->campo("CODIGO").asString();
    EXPECT_EQ(achados, QStringList{"31"});
}

TEST_F(Pcp, FormularioCarregaNumeroSemZerosEConfereTipoDeGrade)
{
    ASSERT_TRUE(AcrescentaItemPCP(cab("", true), item("GA", "1", {"1"})).feito());
    // The order is renumbered in both tables, since CodPed is what ties the items to the header;
    // otherwise the form would find order 7 with no items.
    executa("update PAPedPCP set Codigo = '7' where Codigo = '1'");
    executa("update PAPedItemPCP set CodPed = '7' where CodPed = '1'");
    {
        // The block closes the first form before one of the other grid kind is opened on the same
        // order.
        TFPAPedPCPInc f;
        f.ComGrade = true;
        f.show();
        f.EdCodPedido->setText("007");
        EXPECT_TRUE(f.EdCodPedidoExit());
        EXPECT_EQ(f.EdCodPedido->text(), "7");
        EXPECT_EQ(f.numeroAtual(), "7");
        EXPECT_EQ(f.PnlItens->text(), "Itens : 001");
        EXPECT_EQ(f.EdNumOrdem->text(), "ORD1");
        EXPECT_TRUE(f.BtnListar->isEnabled());
        EXPECT_TRUE(msgs.vazio());
    }
    TFPAPedPCPInc f;
    f.ComGrade = false;
    f.show();
    f.EdCodPedido->setText("7");
    f.EdCodPedidoExit();
    // The order is the same one, but this form works without grid. It refuses the number and
    // empties the field, so that no item of one kind can be added to an order of the other.
    EXPECT_EQ(msgs.unica(), "Pedido já lançado com grade.");
    EXPECT_EQ(f.EdCodPedido->text(), "");
    EXPECT_TRUE(f.numeroAtual().isEmpty());
}

// Fixture for the printed order. The output is replaced by one that prepares the report and keeps
// its pages in doc, so the tests read texts and positions without a printer. A test adds its
// items, calls abre to load the order and only then prints.
class PcpImpressao : public Pcp {
protected:
    void SetUp() override
    {
        Pcp::SetUp();
        InstalaSaidaPedidoPCP({[](rel::Relatorio &) { return true; },
                               [this](rel::Relatorio &r) {
                                   // If the preparation fails, the ASSERT leaves only this
                                   // function and doc stays empty; that is why the tests check
                                   // that there are pages before reading them.
                                   ASSERT_TRUE(r.prepara());
                                   doc = r.documento();
                               }});
        insere("COR", {"CODIGO", "TIPO", "FLAG"}, {"001", "PRETO", 1});
        // The size names: the new database's row, or one of the test's own.
        if (valorNoBanco("select count(*) from Tamanho").toInt() == 0)
            insere("TAMANHO", {"ITAM1", "FLAG"}, {"33", 1});
        executa("update Tamanho set ITam1 = '33', ITam2 = '34', ATam1 = 'P'");
    }
    void TearDown() override
    {
        // The installed function holds a pointer to this fixture, so it is taken out before the
        // fixture goes away.
        InstalaSaidaPedidoPCP({});
        Pcp::TearDown();
    }
    // ImprimePedidoPCP takes no order number: it prints what these two shared datasets hold. They
    // are closed and their old parameters cleared before the new select is set, since other code
    // uses them too.
    void abre(const QString &cod)
    {
        db::DataSet *c = FModulePA2->IBDSPAPedPCP;
        c->close();
        c->limpaParametros();
        c->setSql(QStringList{"select * from PAPedPCP where Flag <> 3 and Codigo = :C"});
        c->setParametro("C", cod);
        c->open();
        db::DataSet *i = FModulePA2->IBDSPAPedItemPCP;
        i->close();
        i->limpaParametros();
        // The Flag tests of the colour and type tables stand in the joins, not in the where: a
        // removed colour leaves its name empty instead of taking the item off the print. The order
        // by fixes the sequence of the lines.
        i->setSql(QStringList{"select a.*, b.Tipo as CorTipo, d.Tipo as CorGrade, c.Tipo as Tipo", "from PAPedItemPCP a",
                              "left outer join Cor b on (b.Codigo = a.CodCor and b.Flag <> 3)",
                              "left outer join TipCalc c on (c.Codigo = a.CodTipo and c.Flag <> 3)",
                              "left outer join CorGrade d on (d.Codigo = a.CodCor and d.Grade = a.Grade and d.Flag <> 3)",
                              "where a.Flag <> 3", "and a.CodPed = :C", "order by a.Prod, a.CodProd, a.CodCor, a.CodTipo, a.Grade"});
        i->setParametro("C", cod);
        i->open();
    }
    // Texts of every page element that comes from the named report control, in page order. A
    // control repeated per item gives one text per item; one that was not printed gives an empty
    // list.
    QStringList textosDe(const QString &origem) const
    {
        QStringList r;
        for (const rel::Pagina &p : doc.paginas)
            for (const rel::ItemPagina &i : p.itensDe(origem))
                r << i.texto;
        return r;
    }
    rel::Documento doc;
};

TEST_F(PcpImpressao, ComGradeSlotsETotais)
{
    ASSERT_TRUE(AcrescentaItemPCP(cab("", true), item("GA", "0", {"2", "3"})).feito());
    // Slot 2 is empty in this item. The size totals are 2 + 1 = 3, 3 + nothing = 3 and 4, which
    // add up to the 10 checked at the end.
    ItemPCP outro = item("GA", "0", {"1", "", "4"});
    outro.codProd = "P2";
    ASSERT_TRUE(AcrescentaItemPCP(cab("1", true), outro).feito());
    abre("1");
    ImprimePedidoPCP();
    ASSERT_FALSE(doc.paginas.isEmpty());
    EXPECT_EQ(textosDe("QRLblGrade"), QStringList{"Grade"});
    EXPECT_EQ(textosDe("QRDBTxtGrade"), (QStringList{"GA", "GA"}));
    EXPECT_EQ(textosDe("QRDBTxtPedCodigo"), QStringList{"1"});
    EXPECT_EQ(textosDe("QRLblITam1"), QStringList{"33"});
    EXPECT_EQ(textosDe("QRLblATam1"), QStringList{"P"});
    EXPECT_EQ(textosDe("QRDBTxtQtTotal"), (QStringList{"5", "5"}));
    EXPECT_EQ(textosDe("QRLblQt1"), QStringList{"3"});
    EXPECT_EQ(textosDe("QRLblQt2"), QStringList{"3"});
    EXPECT_EQ(textosDe("QRLblQt3"), QStringList{"4"});
    EXPECT_EQ(textosDe("QRLblTtlQt"), QStringList{"10"});
}

// A production order printed on a computer without a printer: the reason is told.
TEST_F(PcpImpressao, SemImpressoraDizOMotivo)
{
    ASSERT_TRUE(AcrescentaItemPCP(cab("", true), item("GA", "0", {"2", "3"})).feito());
    abre("1");
    rel::InstalaImpressorasInstaladas([] { return QStringList(); });
    // Puts the real printer list back even when an ASSERT leaves the test early; otherwise the
    // following tests would also see no printers.
    struct Restaura {
        ~Restaura() { rel::InstalaImpressorasInstaladas({}); }
    } restaura;
    // The second function is left empty, so nothing catches the report and printing goes on until
    // it looks for a printer.
    InstalaSaidaPedidoPCP({[](rel::Relatorio &) { return true; }, {}});
    ImprimePedidoPCP();
    EXPECT_EQ(msgs.textos(), QStringList{"Falha na impressão do relatório.\r\rNenhuma impressora está instalada neste computador."});
}

// With grid and without, on an order whose every field is as long as its column (a
// 60-character company, a 15-character reference, a 100-character remark, 15-character
// product codes, 40-character products, six-character grids and units, 99.998 pairs in a
// size, seven-digit quantities): nothing is cut, runs over another text or leaves the page.
TEST_F(PcpImpressao, ValoresLongosCabemNaPagina)
{
    namespace longo = ::vx::teste::longo;
    executa(QStringLiteral("update EMPRESA set RAZAOSOC = ?"), {longo::EmpresaLonga()});
    grade("GRADEA", "Sim", {"1", "1", "1"});
    executa("update Grade set Aberta = 'Sim' where Codigo = 'GRADEA'");
    longo::Insere(outra(), QStringLiteral("COR"), {{"CODIGO", "999"}});
    longo::Insere(outra(), QStringLiteral("TIPCALC"), {{"CODIGO", "999"}}, 1);
    for (bool comGrade : {true, false}) {
        SCOPED_TRACE(comGrade);
        const CabecalhoPCP c{QString(), longo::DataDoTeste(), QStringLiteral("123456789012345"), longo::TextoLongo(100, 3), comGrade};
        QString numero;
        // Texts that must be found whole on the page: the order number here and each product code
        // as it is added.
        QStringList inteiros{QStringLiteral("123456789012345")};
        for (int k = 0; k < 2; ++k) {
            ItemPCP i{QStringLiteral("SND-123456%1-PRT").arg(k), longo::TextoLongo(40, k), QStringLiteral("999"),
                      QStringLiteral("999"), comGrade ? QStringLiteral("GRADEA") : QString(),
                      comGrade ? QStringLiteral("PAR") : QStringLiteral("METROS"),
                      comGrade ? Fixo() : Fixo::deTexto(QStringLiteral("4999999,5")), {}};
            // 49999 in three slots gives 149997 per item, and two items give the 99998 per size.
            // Without a grid the two quantities of 4999999,5 add up to 9999999, the seven digits.
            for (int n = 0; n < 3 && comGrade; ++n)
                i.qts[size_t(n)] = Fixo::deTexto(QStringLiteral("49999"));
            CabecalhoPCP cabecalho = c;
            // Empty for the first item, which creates the order; the number returned then sends
            // the second item to the same one.
            cabecalho.codigo = numero;
            const ResultadoRegraCom<QString> r = AcrescentaItemPCP(cabecalho, i);
            ASSERT_TRUE(r.feito()) << msgs.textos().join('|').toStdString();
            numero = r.valor;
            inteiros << i.codProd;
        }
        abre(numero);
        ImprimePedidoPCP();
        ASSERT_FALSE(doc.paginas.isEmpty());
        // The report object is created only to give the checker the page margins.
        TFRPAPedPCP margens;
        const QStringList p = teste::ConferePagina(margens).problemas(doc) + longo::Cortados(doc, inteiros);
        EXPECT_TRUE(p.isEmpty()) << p.join('\n').toStdString();
    }
}

// Every size of a grid order at its widest: two items of 499.999 pairs in each of the 15
// sizes, so that each size's total has six digits (999998) and the overall one eight.
// Nothing runs over its neighbour, is cut or leaves the page.
TEST_F(PcpImpressao, TotaisDeSeisDigitosPorTamanhoNaoSeSobrepoem)
{
    grade("GRADEA", "Sim", {"1", "1", "1"});
    executa("update Grade set Aberta = 'Sim' where Codigo = 'GRADEA'");
    QString numero;
    QStringList inteiros;
    for (int k = 0; k < 2; ++k) {
        ItemPCP i{QStringLiteral("P%1").arg(k), QStringLiteral("PRODUTO %1").arg(k), QStringLiteral("001"),
                  QStringLiteral("001"), QStringLiteral("GRADEA"), QStringLiteral("PAR"), Fixo(), {}};
        // All 15 slots are filled although GRADEA names three sizes; being open, it accepts the
        // others. One item adds up to 15 x 499999 = 7499985, and two to 14999970.
        i.qts.fill(Fixo::deTexto(QStringLiteral("499999")));
        const ResultadoRegraCom<QString> r = AcrescentaItemPCP(cab(numero, true), i);
        ASSERT_TRUE(r.feito()) << msgs.textos().join('|').toStdString();
        numero = r.valor;
    }
    abre(numero);
    ImprimePedidoPCP();
    ASSERT_FALSE(doc.paginas.isEmpty());
    EXPECT_EQ(textosDe("QRLblQt15"), QStringList{"999998"});
    EXPECT_EQ(textosDe("QRLblTtlQt"), QStringList{"14999970"});
    TFRPAPedPCP margens;
    const QStringList p = teste::ConferePagina(margens).problemas(doc)
                          + ::vx::teste::longo::Cortados(doc, {QStringLiteral("999998"), QStringLiteral("499999"),
                                                              QStringLiteral("14999970")});
    EXPECT_TRUE(p.isEmpty()) << p.join('\n').toStdString();
}

TEST_F(PcpImpressao, SemGradeUnidadeETotalSemLinhaDeSlots)
{
    ASSERT_TRUE(AcrescentaItemPCP(cab("", false), item("", "2,5")).feito());
    ItemPCP outro = item("", "4");
    outro.codProd = "P2";
    outro.unid = "UN";
    ASSERT_TRUE(AcrescentaItemPCP(cab("1", false), outro).feito());
    abre("1");
    ImprimePedidoPCP();
    ASSERT_FALSE(doc.paginas.isEmpty());
    EXPECT_EQ(textosDe("QRLblGrade"), QStringList{"Unid."});
    // Without a grid, the column that would show it carries the unit, and its heading changes to
    // match.
    EXPECT_EQ(textosDe("QRDBTxtGrade"), (QStringList{"PR", "UN"}));
    EXPECT_TRUE(textosDe("QRDBTxtQt1").isEmpty());   // no slot row
    // Quantities without a grid may be fractions, and so may their total: 2,5 + 4 = 6,5.
    EXPECT_EQ(textosDe("QRLblTtlQt"), QStringList{"6,5"});
    EXPECT_TRUE(textosDe("QRLblQt1").isEmpty() || textosDe("QRLblQt1") == QStringList{""});
}

TEST_F(Pcp, FormularioGradeFechadaEmGradesInteiras)
{
    insere("PAESTOQUE", {"CODPROD", "PROD", "CODCOR", "CODTIPO", "GRADE", "UNID", "FLAG"},
           {"P1", "PRODUTO 1", "001", "001", "Sim", "PR", 1});
    Controle::GravaNoControle("PAPEDSHOWEST", "Não");   // no stock information in the way
    TFPAPedPCPInc f;
    f.ComGrade = true;
    f.show();
    // A new order: the number comes with the first item.
    msgs.responde(BotaoMsg::Sim);
    ASSERT_TRUE(teste::SaiDoCampo(f.EdCodPedido, f.EdCodProd));
    f.EdCodProd->setText("P1");
    f.EdProd->setText("PRODUTO 1");
    f.EdCodCor->setText("001");
    f.EdCodTipo->setText("001");
    f.CBoxGrade->setCurrentIndex(f.CBoxGrade->findText("G12"));
    ASSERT_TRUE(f.PnlQtVrEnter());
    // Entering the quantity panel proposes one whole grid, 4 + 4 + 4 = 12.
    EXPECT_EQ(f.IEdQt->text(), "12");
    EXPECT_FALSE(f.PnlQuant->isEnabled());   // a closed grid
    // 18 is one grid and 6 units: refused.
    teste::DigitaNoCampo(f.IEdQt, "18");
    EXPECT_FALSE(teste::SaiDoCampo(f.IEdQt));
    // The two messages are the new-order question answered above and this refusal; the focus does
    // not leave the field.
    EXPECT_EQ(msgs.mensagens().size(), 2) << msgs.textos().join("|").toStdString();
    // 24 is two grids: leaving the quantity spreads them over the slots.
    teste::DigitaNoCampo(f.IEdQt, "24");
    EXPECT_TRUE(teste::SaiDoCampo(f.IEdQt));
    EXPECT_EQ(f.EdQt[0]->text(), "8");
    // The grid has three sizes, so the fourth slot stays blank instead of showing 0.
    EXPECT_EQ(f.EdQt[3]->text(), "");
    f.BtnAcrescClick();
    EXPECT_EQ(f.numeroAtual(), "1");
    EXPECT_EQ(f.PnlItens->text(), "Itens : 001");
    EXPECT_EQ(linha(itens("1")[0]), "24 8 8 8 -");
    EXPECT_TRUE(f.EdCodProd->text().isEmpty());
    // Removing the only item keeps the header.
    msgs.responde(BotaoMsg::Sim);
    f.BtnEliminarClick();
    EXPECT_TRUE(msgs.mensagens().last().texto.endsWith("Grade : G12\r\rConfirma Exclusão ?"));
    EXPECT_EQ(f.PnlItens->text(), "Itens : 000");
    EXPECT_FALSE(f.BtnEliminar->isEnabled());
    EXPECT_EQ(valorNoBanco("select count(*) from PAPedPCP where Flag <> 3").toInt(), 1);
}

TEST_F(Pcp, FormularioMostraEstoqueENomesDosTamanhos)
{
    if (valorNoBanco("select count(*) from Tamanho").toInt() == 0)
        insere("TAMANHO", {"ITAM1", "FLAG"}, {"33", 1});
    // Set before the form opens, which joins the two names into one column heading, "33/P".
    executa("update Tamanho set ITam1 = '33', ATam1 = 'P'");
    Controle::GravaNoControle("PACONFBAIXA", "Sim");
    Controle::GravaNoControle("PAPEDSHOWEST", "Sim");
    insere("PAESTOQUE", {"CODPROD", "PROD", "CODCOR", "CODTIPO", "GRADE", "UNID", "QT1", "QT3", "FLAG"},
           {"P1", "PRODUTO 1", "001", "001", "Sim", "PR", "3", "4", 1});
    TFPAPedPCPInc f;
    f.ComGrade = true;
    f.show();
    EXPECT_EQ(f.DBGrdItem->model()->headerData(8, Qt::Horizontal).toString(), "33/P");
    f.EdCodProd->setText("P1");
    f.EdCodCor->setText("001");
    f.EdCodTipo->setText("001");
    f.CBoxGrade->setCurrentIndex(f.CBoxGrade->findText("GA"));
    ASSERT_TRUE(f.PnlQtVrEnter());
    // The stock shown is the sum over the sizes, 3 + 4 = 7. The 3 proposed as quantity is
    // something else: the standard of GA, 1 + 1 + 1.
    EXPECT_EQ(msgs.unica(), "Estoque atual : 7");
    EXPECT_TRUE(f.PnlQuant->isEnabled());   // an open grid
    EXPECT_EQ(f.IEdQt->text(), "3");
}

} // namespace
