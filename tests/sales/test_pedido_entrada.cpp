// The order entry form driven offscreen through whole orders: the header checks, items
// priced from the product, the price table and the client's table with the client's target
// discount and the financing rate, quantities by grid and in a converted unit, an equal item
// replaced, removal, totals, closing with the payment question, and the loading guards.

#include "confirmation/registro_confirmacao.h"
#include "core/acesso/acesso.h"
#include "core/menus/registro_formularios.h"
#include "sales/pedido_inc.h"
#include "sales/registro_vendas.h"
#include "sales/pedido_loc.h"
#include "test_pedido_entrada_comum.h"
#include "parties/loc/tfclloc.h"
#include "sales/servicos_vendas.h"
#include "support/escolha_lista.h"
#include "support/pressao_botao.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

#include <memory>
#include <vector>

using namespace vx;

namespace {

using FormPedido = vx::teste::FormPedidoNaTela;


TEST_F(FormPedido, PedidoInteiroSemGradeComPrecosDescontoTaxaUnidadeTotaisERemocao)
{
    // Target discount of 10 % for the client in May 2024 (scheme "002").
    insere("METACLIENTE", {"CODCLIENTE", "COMPET", "META", "DESCONT", "FLAG"}, {cliente, "202405", "1000", "10", 1});
    insere("CLUNTOKG", {"CODCLIENTE", "CLIENTE", "CODPROD", "CODTIPO", "PESO", "FLAG"}, {cliente, "LOJA CENTRAL", "PK", tipo, "2", 1});
    TFPAPedInc f;
    f.ComGrade = false;
    f.TipoComiss = "002";
    msgs.responde({BotaoMsg::Sim});   // "Deseja incluir novo pedido ?"
    abre(f, [&] {
        EXPECT_EQ(campo(&f, "MEdDtPedido")->text(), "17/05/24");
        EXPECT_EQ(campo<QLabel>(&f, "PnlItens")->text(), "Itens : 000");
        EXPECT_EQ(campo<QLabel>(&f, "PnlUltCod")->text(), "Último Pedido : 0");
        // Leaving the empty number asks for a new order; the product box wants the header.
        vai(campo(&f, "EdCodTabela"));
        vai(campo(&f, "EdCodProd"));
        EXPECT_EQ(ultima(), "Tem que ser informado vendedo(a)");
        EXPECT_EQ(foco(), campo(&f, "EdCodVend"));
        cabecalho(f, pgtoPrazo);
        EXPECT_EQ(campo(&f, "EdVend")->text(), "VERA VENDEDORA");
        EXPECT_EQ(campo(&f, "REdComiss")->text(), "3,50");
        EXPECT_EQ(campo(&f, "EdCliente")->text(), "LOJA CENTRAL");

        // From the product: 10,00 less the target's 10 %, net with the rate of 10 %.
        produto(f, "P1");
        EXPECT_EQ(campo(&f, "REdVrUnit")->text(), "9,00");
        EXPECT_EQ(campo(&f, "REdVrLiq")->text(), "9,9000");
        EXPECT_EQ(combo(&f, "CBoxUnid")->currentText(), "PR");
        quantidade(f, "2");
        EXPECT_EQ(campo(&f, "IEdQtTotal")->text(), "18,00");
        EXPECT_EQ(campo(&f, "REdTLiqGr")->text(), "19,8000");
        botao(&f, "BtnAcresc")->click();
        const QString ped = campo(&f, "EdCodPedido")->text();
        ASSERT_FALSE(ped.isEmpty()) << ultima().toStdString();
        EXPECT_EQ(qtEstoque("P1", 1), "3");
        EXPECT_EQ(campo<QLabel>(&f, "PnlItens")->text(), "Itens : 001");
        EXPECT_EQ(campo(&f, "REdTBrPed")->text(), "18,00");
        EXPECT_EQ(campo(&f, "REdTLiqPed")->text(), "19,80");

        // "UpK" with the client's factor 2: 3 units test and debit 6 kilograms.
        produto(f, "PK");
        QComboBox *u = combo(&f, "CBoxUnid");
        EXPECT_EQ(u->findText("UpK") >= 0, true);
        u->setCurrentIndex(u->findText("UpK"));
        quantidade(f, "3");
        botao(&f, "BtnAcresc")->click();
        EXPECT_EQ(qtEstoque("PK", 1), "94");
        EXPECT_EQ(qtSaida("PK", 1), "6");
        EXPECT_EQ(texto(valorNoBanco("select QT1 from PAPEDITEM where FLAG <> 3 and CODPED = ? and CODPROD = 'PK'", {ped})), "3");
        EXPECT_EQ(campo<QLabel>(&f, "PnlItens")->text(), "Itens : 002");

        // The first item (by product name: "SAPATO SOCIAL" before "SOLADO") removed: stock back.
        auto *grade = campo<QTableWidget>(&f, "DBGrdItem");
        ASSERT_EQ(grade->rowCount(), 2);
        grade->setCurrentCell(0, 0);
        msgs.responde(BotaoMsg::Sim);
        botao(&f, "BtnEliminar")->click();
        EXPECT_TRUE(msgs.textos().last().endsWith("\r\rConfirma Exclusão ?")) << ultima().toStdString();
        EXPECT_EQ(qtEstoque("P1", 1), "5");
        EXPECT_EQ(campo<QLabel>(&f, "PnlItens")->text(), "Itens : 001");
        EXPECT_EQ(texto(valorNoBanco("select VRBRUTO from PAPED where CODIGO = ?", {ped})), "8,1");
    });
}

TEST_F(FormPedido, PrecoDaTabelaEDaTabelaDoCliente)
{
    insere("PATABELA", {"DESCR", "FLAG"}, {"ATACADO", 1});
    const QString tab = valorNoBanco("select max(CODIGO) from PATABELA").toString();
    insere("PATABELAITEM", {"CODTABELA", "CODPROD", "CODCOR", "CODTIPO", "VRVENDA", "FLAG"}, {tab, "P1", "007", tipo, "7.25", 1});
    insere("PATABELA", {"DESCR", "FLAG"}, {"CLIENTE", 1});
    const QString tabCl = valorNoBanco("select max(CODIGO) from PATABELA").toString();
    insere("PATABELAITEM", {"CODTABELA", "CODPROD", "CODCOR", "CODTIPO", "VRVENDA", "FLAG"}, {tabCl, "P1", "007", tipo, "6.10", 1});
    executa("update CLIENTE set CODTABELA = ? where CODIGO = ?", {tabCl, cliente});
    struct {
        const char *tabelaCl;
        bool usaTabela;
        const char *preco, *liq;
    } const casos[] = {{"Não", true, "7,25", "7,2500"}, {"Sim", false, "6,10", "6,1000"}, {"Não", false, "10,00", "10,0000"}};
    for (const auto &c : casos) {
        Controle::GravaNoControle("PATabelaCl", QString::fromUtf8(c.tabelaCl));
        TFPAPedInc f;
        f.ComGrade = false;
        msgs.limpa();
        msgs.responde(BotaoMsg::Sim);   // a new order
        abre(f, [&] {
            if (c.usaTabela) {
                digita(campo(&f, "EdCodTabela"), tab);
                vai(campo(&f, "MEdDtPedido"));
                EXPECT_EQ(campo(&f, "EdTabela")->text(), "ATACADO");
            }
            cabecalho(f, pgtoVista);
            produto(f, "P1");
            EXPECT_EQ(campo(&f, "REdVrUnit")->text(), c.preco) << c.tabelaCl << c.usaTabela;
            EXPECT_EQ(campo(&f, "REdVrLiq")->text(), c.liq);
        });
    }
}

TEST_F(FormPedido, GradeDeDozeComVinteEQuatroDaDuasGradesEItemIgualSubstituido)
{
    TFPAPedInc f;
    f.ComGrade = true;
    msgs.responde(BotaoMsg::Sim);
    abre(f, [&] {
        cabecalho(f, pgtoVista);
        produto(f, "PG", "G12");
        EXPECT_EQ(campo(&f, "IEdQt")->text(), "12");
        EXPECT_EQ(campo(&f, "EdQt1")->text(), "3");
        quantidade(f, "24");
        EXPECT_EQ(campo(&f, "IEdQtTotal")->text(), "2");
        EXPECT_EQ(campo(&f, "EdQt1")->text(), "6");
        EXPECT_EQ(campo(&f, "EdQt4")->text(), "6");
        // 30 is not a whole number of grids.
        quantidade(f, "30");
        EXPECT_EQ(foco(), campo(&f, "IEdQt"));
        quantidade(f, "24");
        botao(&f, "BtnAcresc")->click();
        const QString ped = campo(&f, "EdCodPedido")->text();
        ASSERT_FALSE(ped.isEmpty()) << ultima().toStdString();
        for (int n = 1; n <= 4; ++n)
            EXPECT_EQ(qtEstoque("PG", n), "0") << n;
        EXPECT_EQ(campo(&f, "REdTBrPed")->text(), "480,00");

        // The same product, colour, type and grid again shows the item; one grid now: the
        // whole 3 per size is tested against the 0 left, so it is refused with the size name.
        produto(f, "PG", "G12");
        EXPECT_EQ(campo(&f, "IEdQt")->text(), "24");
        quantidade(f, "12");
        botao(&f, "BtnAcresc")->click();
        EXPECT_EQ(ultima(), "Estoque atual no tamanho 33 : 0\rQuantidade informada : 3\r\r"
                            "Quantidade informada é maior que estoque atual.  Confirmação cancelada.");
        executa("update PAESTOQUE set QT1 = 3, QT2 = 3, QT3 = 3, QT4 = 3 where CODPROD = 'PG'");
        produto(f, "PG", "G12");
        quantidade(f, "12");
        botao(&f, "BtnAcresc")->click();
        // The item replaced, the stock moved only by the difference (+3 per size).
        EXPECT_EQ(conta("select count(*) from PAPEDITEM where FLAG <> 3 and CODPED = ?", {ped}), 1);
        EXPECT_EQ(texto(valorNoBanco("select QT1 from PAPEDITEM where FLAG <> 3 and CODPED = ?", {ped})), "3");
        EXPECT_EQ(qtEstoque("PG", 1), "6");
        EXPECT_EQ(qtSaida("PG", 1), "3");
    });
}

TEST_F(FormPedido, FecharPedePagamentoENaoMantemOFormularioAberto)
{
    Controle::GravaNoControle("PAPedGerarDoc", "Sim");
    TFPAPedInc f;
    f.ComGrade = false;
    msgs.responde(BotaoMsg::Sim);
    abre(f, [&] {
        cabecalho(f, pgtoVista);
        produto(f, "P1");
        quantidade(f, "1");
        botao(&f, "BtnAcresc")->click();
        const QString ped = campo(&f, "EdCodPedido")->text();
        ASSERT_FALSE(ped.isEmpty());
        msgs.responde(BotaoMsg::Nao);
        f.reject();
        EXPECT_EQ(ultima(), "Ainda não foi efetuado o pagamento da confirmação.\r\rDeseja efetuar o pagamento agora?");
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(campo(&f, "EdCodPedido")->text(), ped);
        EXPECT_TRUE(pagamentos.isEmpty());
        msgs.responde(BotaoMsg::Sim);
        f.reject();
        EXPECT_EQ(pagamentos, QStringList{ped});
        EXPECT_TRUE(campo(&f, "EdCodPedido")->text().isEmpty());
        f.reject();
        EXPECT_FALSE(f.isVisible());
    });
}

TEST_F(FormPedido, GuardasAoCarregar)
{
    Controle::GravaNoControle("PAPedGerarDoc", "Sim");
    pedido("801", false, 1, QString(), cliente);
    item("801", "P1", "007", tipo, "", {"1"}, "10");
    insere("PAPEDC", {"ID", "CODIGO", "CODPED", "FLAG"}, {1, "CT", "801", 1});
    pedido("802", false, 1, QString(), cliente);
    item("802", "P1", "007", tipo, "", {"1"}, "10");
    executa("update PAPED set LOTE = 44 where CODIGO = '802'");
    pedido("803", false, 1, QString(), cliente);
    item("803", "P1", "007", tipo, "", {"1"}, "10");
    receber("803", "D1", "Não", "5");
    pedido("804", false, 1, QString(), cliente);
    item("804", "P1", "007", tipo, "", {"1"}, "10");
    receber("804", "D2", "Sim");
    pedido("805", false, 1, QString(), cliente);
    item("805", "P1", "007", tipo, "", {"1"}, "10");
    receber("805", "D3");

    struct {
        const char *digitado;
        QString mensagem;   // the start of the message, "" when none
        bool carregado;     // the order stays on the form
        bool quantidades;   // the quantity panel enabled
        bool pergunta;      // the message is a question (answered No: nothing printed)
    } const casos[] = {
        {"801", "Pedido teve confirmação total.\r\rAlteração negada!\r\rDeseja lista pedido ?", false, true, true},
        {"0802", "Lote : 44\rPedido já tem lote registrado.\r\rAlterações de quantidades", true, false, false},
        {"803", "Nº do Documento : D1\rCliente : LOJA CENTRAL\rValor : 50,00     Dt. Venc. : 17/06/2024\r\r"
                "Documento já recebeu valor por conta.\r\rAlteração negada!",
         false, true, true},
        {"804", "Nº do Documento : D2", false, true, true},
        {"805", "", true, true, false},
    };
    for (const auto &c : casos) {
        TFPAPedInc f;
        f.ComGrade = false;
        msgs.limpa();
        if (c.pergunta)
            msgs.responde(BotaoMsg::Nao);
        abre(f, [&] {
            digita(campo(&f, "EdCodPedido"), c.digitado);
            vai(campo(&f, "EdCodTabela"));
            if (c.mensagem.isEmpty())
                EXPECT_TRUE(msgs.textos().isEmpty()) << c.digitado << ultima().toStdString();
            else
                EXPECT_TRUE(!msgs.textos().isEmpty() && msgs.textos().first().startsWith(c.mensagem)) << c.digitado << ultima().toStdString();
            EXPECT_EQ(campo(&f, "EdCodPedido")->text(), c.carregado ? QString::number(QString(c.digitado).toInt()) : QString())
                << c.digitado;
            EXPECT_EQ(f.findChild<QWidget *>("PnlQt")->isEnabled(), c.quantidades) << c.digitado;
            f.LimpaPedido(false);
        });
    }
}

TEST_F(FormPedido, NumeroVazioENaoAbreAListaDoTipoDeGradeECarregaOEscolhido)
{
    pedido("811", false, 1, QString(), cliente);
    executa("update PAPED set CLIENTE = 'LOJA CENTRAL', CODVEND = ?, CODPGTO = ?, CODTIPO = ? where CODIGO = '811'",
            {vend, pgtoVista, tipoVenda});
    item("811", "P1", "007", tipo, "", {"4"}, "10");
    pedido("812", true, 1, QString(), cliente);
    TFPAPedInc f;
    f.ComGrade = false;
    msgs.responde(BotaoMsg::Nao);   // "Deseja incluir novo pedido ?"
    abre(f, [&] {
        int linhas = -1;
        vx::teste::DialogosTeste lista;
        lista.espera<TFPAPedLoc>([&](TFPAPedLoc &l) {
            l.BtnBuscaClick();
            linhas = l.DBGrid1->model()->rowCount();
            vx::teste::EscolheLinha(l, 0);
        });
        vai(campo(&f, "EdCodTabela"));
        EXPECT_EQ(linhas, 1);   // only the order without grid
        EXPECT_EQ(campo(&f, "EdCodPedido")->text(), "811");
        EXPECT_EQ(combo(&f, "DBLkupCBoxFPgto")->currentData().toInt(), pgtoVista);
        EXPECT_EQ(campo<QLabel>(&f, "PnlItens")->text(), "Itens : 001");
        EXPECT_EQ(campo(&f, "REdTBrPed")->text(), "40,00");
        EXPECT_TRUE(campo<QPushButton>(&f, "BtnEliminar")->isEnabled());
        f.LimpaPedido(false);
    });
}

// An empty client code left shows the clients of the kind a page at a time: the list holds
// the first 100 of 251 and its grid reads on when scrolled; the one chosen comes back.
TEST_F(FormPedido, CodigoDeClienteVazioMostraAListaSemLerTodosOsClientes)
{
    executa("execute block as declare i integer = 1; begin while (i <= 250) do begin "
            "insert into CLIENTE (NOME, PJ, FLAG) values ('CLIENTE ' || lpad(:i, 3, '0'), 'Sim', 1); i = i + 1; end end");
    const std::unique_ptr<TFClLoc> dona = listaDeClientes();
    TFPAPedInc f;
    f.ComGrade = false;
    msgs.responde(BotaoMsg::Sim);   // "Deseja incluir novo pedido ?"
    abre(f, [&] {
        vai(campo(&f, "EdCodTabela"));
        int lidas = -1, naGrade = -1, aoRolar = -1;
        vx::teste::DialogosTeste lista;
        lista.espera<TFClLoc>([&](TFClLoc &l) {
            lidas = l.dataSet()->linhasLidas();
            naGrade = l.DBGrid1->model()->rowCount();
            l.DBGrid1->scrollToBottom();
            QCoreApplication::processEvents();
            aoRolar = l.dataSet()->linhasLidas();
            l.dataSet()->first();
            l.BtnExportarClick();
        });
        campo(&f, "EdCodCliente")->clear();
        vai(campo(&f, "EdCodCliente"));
        vai(combo(&f, "DBLkupCBoxFPgto"));
        EXPECT_EQ(lidas, 100);
        EXPECT_EQ(naGrade, 100);
        EXPECT_GT(aoRolar, 100);
        EXPECT_EQ(campo(&f, "EdCliente")->text(), "CLIENTE 001");
        EXPECT_EQ(campo(&f, "EdCodCliente")->text(),
                  valorNoBanco("select CODIGO from CLIENTE where NOME = 'CLIENTE 001'").toString());
    });
}

// The item's total is quantity x price rounded once to the cents shown: 9,899 x 0,05 =
// 0,49495 shows 0,49 (kept to four decimals first it showed 0,50).
TEST_F(FormPedido, TotalDoItemArredondadoUmaVez)
{
    TFPAPedInc f;
    f.ComGrade = false;
    msgs.responde(BotaoMsg::Sim);
    abre(f, [&] {
        cabecalho(f, pgtoVista);
        produto(f, "P1");
        digita(campo(&f, "REdVrUnit"), "0,05");
        quantidade(f, "9,899");
        EXPECT_EQ(campo(&f, "IEdQtTotal")->text(), "0,49");
        EXPECT_EQ(campo(&f, "REdTLiqGr")->text(), "0,4950");   // "%0.4f": four decimals, the tie to even
        f.LimpaPedido(false);
    });
}

// The unit price typed key by key, grouped as the user writes it, then Tab and
// "A&crescentar": the largest price its column holds is taken whole and stored as typed; a
// digit more is refused naming the field, and no item is written.
TEST_F(FormPedido, PrecoUnitarioTemOTamanhoDaColunaOndeEGuardado)
{
    Controle::GravaNoControle("PAPedAltVrUnit", "Sim");
    struct Caso {
        const char *digitado;
        const char *guardado;   // empty: refused
    } const casos[] = {
        {"99.999.999.999.999,99", "99999999999999.99"},
        {"1.234.567.890,12", "1234567890.12"},
        {"999.999.999.999.999", ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.digitado);
        executa("delete from PAPEDITEM");
        msgs.limpa();
        msgs.responde(BotaoMsg::Sim);
        TFPAPedInc f;
        f.ComGrade = false;
        abre(f, [&] {
            cabecalho(f, pgtoVista);
            produto(f, "P1");
            digita(campo(&f, "REdVrUnit"), QString::fromLatin1(c.digitado));
            EXPECT_EQ(campo(&f, "REdVrUnit")->text(), QString::fromLatin1(c.digitado)) << "every key taken";
            tecla(Qt::Key_Tab);
            if (*c.guardado) {
                quantidade(f, "1");
                QTest::mouseClick(botao(&f, "BtnAcresc"), Qt::LeftButton);
            }
            f.LimpaPedido(false);
        });
        if (*c.guardado) {
            EXPECT_EQ(texto(valorNoBanco("select VRBRUTO from PAPEDITEM where FLAG <> 3")), QString::fromLatin1(c.guardado).replace('.', ','));
        } else {
            EXPECT_EQ(conta("select count(*) from PAPEDITEM"), 0);
            EXPECT_EQ(msgs.textos().filter("\"valor\"", Qt::CaseInsensitive).size(), 1) << msgs.textos().join(" | ").toStdString();
        }
    }
}

TEST_F(FormPedido, PrecoDiferenteLiberadoPeloAdministradorGravaALiberacao)
{
    Controle::GravaNoControle("PAPedAltVrUnit", "Não");
    Administrador = true;
    TFPAPedInc f;
    f.ComGrade = false;
    msgs.responde(BotaoMsg::Sim);
    abre(f, [&] {
        cabecalho(f, pgtoVista);
        produto(f, "P1");
        digita(campo(&f, "REdVrUnit"), "8");
        quantidade(f, "1");
        campo<QPushButton>(&f, "BtnAcresc")->click();
    });
    Administrador = false;
    EXPECT_TRUE(msgs.textos().contains("Valor de venda informado está diferente do valor cadastrado\r\rVenda necessita de liberação !!!"));
    const auto rows = outra().linhas("select TIPO, USUARIO1, USUARIO2 from VLIBERAR where FLAG <> 3");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].toString(), "501");
    EXPECT_EQ(rows[0][1].toString(), "TESTE");
    EXPECT_EQ(rows[0][2].toString(), "TESTE");
    EXPECT_EQ(texto(valorNoBanco("select VRBRUTO from PAPEDITEM where FLAG <> 3")), "8");
}

TEST_F(FormPedido, TrocaDeTabelaEDeFormaDePagamentoRecalculamTodosOsItensOuNenhum)
{
    insere("PATABELA", {"DESCR", "FLAG"}, {"ATACADO", 1});
    const QString tab = valorNoBanco("select max(CODIGO) from PATABELA").toString();
    insere("PATABELAITEM", {"CODTABELA", "CODPROD", "CODCOR", "CODTIPO", "VRVENDA", "FLAG"}, {tab, "P1", "007", tipo, "7.25", 1});
    insere("PATABELAITEM", {"CODTABELA", "CODPROD", "CODCOR", "CODTIPO", "VRVENDA", "FLAG"}, {tab, "PK", "007", tipo, "2.5", 1});
    TFPAPedInc f;
    f.ComGrade = false;
    msgs.responde(BotaoMsg::Sim);
    abre(f, [&] {
        cabecalho(f, pgtoVista);
        for (const char *p : {"P1", "PK"}) {
            produto(f, p);
            quantidade(f, "1");
            campo<QPushButton>(&f, "BtnAcresc")->click();
        }
        const QString ped = campo(&f, "EdCodPedido")->text();
        ASSERT_FALSE(ped.isEmpty());
        auto preco = [&](const char *prod, const char *col) {
            return texto(valorNoBanco(QStringLiteral("select %1 from PAPEDITEM where FLAG <> 3 and CODPED = ? and CODPROD = ?").arg(col),
                                      {ped, prod}));
        };
        // A new table, confirmed: both items re-priced from it.
        msgs.responde(BotaoMsg::Sim);
        digita(campo(&f, "EdCodTabela"), tab);
        vai(campo(&f, "MEdDtPedido"));
        EXPECT_EQ(preco("P1", "VRBRUTO"), "7,25");
        EXPECT_EQ(preco("PK", "VRBRUTO"), "2,5");
        EXPECT_EQ(valorNoBanco("select CODTABELA from PAPED where CODIGO = ?", {ped}).toString(), tab);
        // The payment form with a rate of 10: every net price follows.
        msgs.responde(BotaoMsg::Sim);
        QComboBox *p = combo(&f, "DBLkupCBoxFPgto");
        vai(p);
        p->setCurrentIndex(p->findData(pgtoPrazo));
        vai(campo(&f, "MEdDtPedido"));
        EXPECT_TRUE(msgs.textos().contains("Pedido já contém itens lançados.\r\rDeseja recalcular valor liquido ?"));
        EXPECT_EQ(preco("P1", "VRLIQ"), "7,975");
        EXPECT_EQ(preco("PK", "VRLIQ"), "2,75");
        EXPECT_EQ(campo(&f, "REdTLiqPed")->text(), "10,73");
        // Back to no table while the second item can no longer be priced: nothing changes.
        executa("update PAESTOQUE set GRADE = 'Sim' where CODPROD = 'PK'");
        msgs.responde(BotaoMsg::Sim);
        digita(campo(&f, "EdCodTabela"), "");
        vai(campo(&f, "MEdDtPedido"));
        EXPECT_TRUE(ultima().startsWith("Os preços do pedido não foram recalculados")) << ultima().toStdString();
        EXPECT_EQ(preco("P1", "VRBRUTO"), "7,25");
        EXPECT_EQ(preco("PK", "VRBRUTO"), "2,5");
        EXPECT_EQ(valorNoBanco("select CODTABELA from PAPED where CODIGO = ?", {ped}).toString(), tab);
        f.LimpaPedido(false);
    });
}

TEST(RegistroPedido, MenusDoPedidoAbremOsFormulariosComAGrade)
{
    std::vector<std::unique_ptr<SubstituiRegistroForm>> guardas;
    for (const char *c : {"TFPAPedInc", "TFPAPedExc", "TFPAPedCopia", "TFFPgto", "TFPAPedTipo"})
        guardas.push_back(std::make_unique<SubstituiRegistroForm>(QString::fromLatin1(c)));
    RegistraFormulariosVendas();
    for (const char *c : {"TFPAPedInc", "TFPAPedExc", "TFPAPedCopia"}) {
        EXPECT_TRUE(FormRegistrado(QString::fromLatin1(c))) << c;
        EXPECT_TRUE(AjustesAceitos(QString::fromLatin1(c)) & AceitaGrade) << c;
    }
    EXPECT_TRUE(AjustesAceitos("TFPAPedInc") & AceitaTipoComiss);
}

TEST_F(FormPedido, CabecalhoIncompletoNomeiaOPrimeiroCampoQueFalta)
{
    TFPAPedInc f;
    f.ComGrade = false;
    msgs.responde(BotaoMsg::Sim);
    abre(f, [&] {
        vai(campo(&f, "EdCodTabela"));
        campo(&f, "MEdDtPedido")->clear();
        struct {
            std::function<void()> preenche;   // what the user fills before trying again
            const char *falta, *foco;
        } const passos[] = {
            {[] {}, "data do pedido", "MEdDtPedido"},
            {[&] { campo(&f, "MEdDtPedido")->setText("17/05/24"); }, "vendedo(a)", "EdCodVend"},
            {[&] { campo(&f, "EdCodVend")->setText(QString::number(vend)); }, "cliente", "EdCodCliente"},
            {[&] { campo(&f, "EdCodCliente")->setText(QString::number(cliente)); }, "forma de pagamento", "DBLkupCBoxFPgto"},
            {[&] { combo(&f, "DBLkupCBoxFPgto")->setCurrentIndex(0); }, "tipo de venda", "DBLkupCBoxPAPedTipo"},
        };
        for (const auto &p : passos) {
            p.preenche();
            msgs.limpa();
            EXPECT_FALSE(f.GrpBoxProdutoEnter()) << p.falta;
            EXPECT_EQ(ultima(), QStringLiteral("Tem que ser informado ") + QString::fromUtf8(p.falta));
            EXPECT_EQ(foco()->objectName(), QString::fromLatin1(p.foco));
        }
        combo(&f, "DBLkupCBoxPAPedTipo")->setCurrentIndex(0);
        EXPECT_TRUE(f.GrpBoxProdutoEnter());
    });
}


// A new company's first order: a field left empty whose register has no row yet (no grid, no
// salesperson, no colour) is refused naming where such rows are made; with rows there the
// refusal is the plain one (the user only has to choose).
TEST_F(FormPedido, CampoSemCadastroDizOndeCadastrar)
{
    struct Caso {
        const char *nome;
        const char *apaga;   // the register emptied first ("": kept)
        bool ateOPreco;      // the header and the product filled, then into the price
        const char *mensagem;
    } const casos[] = {
        // In this order: a register emptied stays empty for the cases after it.
        {"a grid not chosen", "", true, "Tem que ser informado grade"},
        {"no grid", "delete from GRADE", true,
         "Tem que ser informado grade\r\rNenhuma grade está cadastrada.  As grades são cadastradas em "
         "Outros > Configuração > Grade..."},
        {"a salesperson not chosen", "", false, "Tem que ser informado vendedo(a)"},
        {"no salesperson", "delete from FUNCION", false,
         "Tem que ser informado vendedo(a)\r\rNenhum(a) vendedor(a) está cadastrado(a).  Os vendedores são os "
         "funcionários do cargo \"Vendedor(a)\", cadastrados em Funcionário > Incluir..."},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        if (*c.apaga)
            executa(c.apaga);
        TFPAPedInc f;
        f.ComGrade = true;
        msgs.limpa();
        msgs.responde(BotaoMsg::Sim);   // "Deseja incluir novo pedido ?"
        abre(f, [&] {
            vai(campo(&f, "EdCodTabela"));   // a new order
            if (c.ateOPreco) {
                cabecalho(f, pgtoVista);
                digita(campo(&f, "EdCodProd"), "PG");
                vai(campo(&f, "EdCodCor"));
                ASSERT_EQ(campo(&f, "EdCodTipo")->text(), tipo);   // the product's only variant
            }
            msgs.limpa();
            vai(campo(&f, c.ateOPreco ? "REdVrUnit" : "EdCodProd"));
            EXPECT_EQ(msgs.textos(), QStringList{QString::fromUtf8(c.mensagem)});
        });
    }
}

// Which exits skip their check: the header's only toward "Listar" and "Novo" (and
// "Abandonar"), the price table's only toward "Abandonar"; the item fields' also toward the
// item grid and the order number; "Eliminar" never exempts.
TEST_F(FormPedido, CadaSaidaSoDispensaSuaVerificacaoParaOsDestinosDaSuaParte)
{
    TFPAPedInc f;
    f.ComGrade = false;
    msgs.responde(BotaoMsg::Sim);   // "Deseja incluir novo pedido ?"
    const QString inteiro = QStringLiteral("O número informado não é um inteiro válido.");
    abre(f, [&] {
        // An order with an item: "Listar" and "Eliminar" are enabled.
        cabecalho(f, pgtoVista);
        produto(f, "P1");
        quantidade(f, "1");
        botao(&f, "BtnAcresc")->click();
        ASSERT_FALSE(campo(&f, "EdCodPedido")->text().isEmpty()) << ultima().toStdString();
        struct Caso {
            const char *campo;
            const char *destino;
            bool verifica;
        } const casos[] = {
            {"EdCodVend", "BtnNovo", false},       {"EdCodVend", "BtnListar", false},
            {"EdCodVend", "DBGrdItem", true},      {"EdCodVend", "BtnEliminar", true},
            {"EdCodVend", "EdCodPedido", true},    {"EdCodTabela", "BtnListar", true},
            {"EdCodTabela", "BtnNovo", true},      {"EdCodTabela", "DBGrdItem", true},
            {"EdCodCor", "DBGrdItem", false},      {"EdCodCor", "BtnNovo", false},
            {"EdCodCor", "BtnEliminar", true},
            // Last: the order number entered closes the order.
            {"EdCodCor", "EdCodPedido", false},
        };
        for (const Caso &c : casos) {
            SCOPED_TRACE(std::string(c.campo) + " -> " + c.destino);
            const bool item = QString::fromLatin1(c.campo) == QLatin1String("EdCodCor");
            if (item) {
                // An item being prepared: its product typed first.
                digita(campo(&f, "EdCodProd"), "P1");
                vai(campo(&f, "EdObsItem"));
            }
            const QString antes = campo(&f, c.campo)->text();
            digita(campo(&f, c.campo), "abc");
            msgs.limpa();
            // A new table for an order with items is asked about first.
            const bool tabela = QString::fromLatin1(c.campo) == QLatin1String("EdCodTabela");
            if (tabela)
                msgs.responde(BotaoMsg::Sim);
            QWidget *destino = f.findChild<QWidget *>(QString::fromLatin1(c.destino));
            ASSERT_TRUE(destino && destino->isEnabled());
            vai(destino);
            if (c.verifica) {
                EXPECT_EQ(msgs.textos().value(tabela ? 1 : 0), inteiro);
                EXPECT_EQ(msgs.textos().size(), tabela ? 2 : 1);
                EXPECT_EQ(foco(), campo(&f, c.campo));
            } else {
                EXPECT_TRUE(msgs.vazio()) << ultima().toStdString();
                EXPECT_EQ(foco(), destino);
            }
            campo(&f, c.campo)->setText(antes);
            if (!item)
                vai(campo(&f, "EdObs"));
            else if (c.verifica || QString::fromLatin1(c.destino) == QLatin1String("DBGrdItem"))
                vai(campo(&f, "EdObsItem"));
        }
    });
}

// Product, colour and type filled by the product: the focus goes on to the grid chooser,
// or the unit chooser; a product of several variants stays for its colour.
TEST_F(FormPedido, ProdutoCompletoLevaAGradeOuAUnidade)
{
    estoque("P2", "BOTA", "Não", "PR", "10", {"5"});
    executa("update PAESTOQUE set CODCOR = '008' where CODPROD = 'P2'");
    estoque("P2", "BOTA", "Não", "PR", "10", {"5"});
    for (const bool grade : {false, true}) {
        SCOPED_TRACE(grade);
        TFPAPedInc f;
        f.ComGrade = grade;
        msgs.limpa();
        msgs.responde(BotaoMsg::Sim);
        abre(f, [&] {
            cabecalho(f, pgtoVista);
            digita(campo(&f, "EdCodProd"), grade ? "PG" : "P1");
            vai(campo(&f, "EdCodCor"));
            EXPECT_EQ(campo(&f, "EdTipo")->text(), "SAPATO");
            EXPECT_EQ(foco(), grade ? static_cast<QWidget *>(combo(&f, "CBoxGrade")) : combo(&f, "CBoxUnid"));
            if (!grade) {
                digita(campo(&f, "EdCodProd"), "P2");
                vai(campo(&f, "EdCodCor"));
                EXPECT_TRUE(campo(&f, "EdCodCor")->text().isEmpty());
                EXPECT_EQ(foco(), campo(&f, "EdCodCor"));
            }
        });
    }
}

// The arrow keys open the payment-form and sale-type lists; the choice does not move.
TEST_F(FormPedido, SetasAbremAsListasDePagamentoETipoDeVenda)
{
    TFPAPedInc f;
    f.ComGrade = false;
    msgs.responde(BotaoMsg::Sim);
    abre(f, [&] {
        cabecalho(f, pgtoVista);
        for (const char *nome : {"DBLkupCBoxFPgto", "DBLkupCBoxPAPedTipo"}) {
            for (const Qt::Key tecla : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Left, Qt::Key_Right}) {
                SCOPED_TRACE(std::string(nome) + " " + std::to_string(int(tecla)));
                QComboBox *cb = combo(&f, nome);
                vai(cb);
                const int antes = cb->currentIndex();
                QTest::keyClick(cb, tecla);
                EXPECT_TRUE(cb->view()->isVisible());
                EXPECT_EQ(cb->currentIndex(), antes);
                cb->hidePopup();
            }
        }
    });
}

// F10 closes the order with its payment only where payments belong to orders; elsewhere it
// leaves the order on the form.  Either way the header's totals are brought up to date first.
TEST_F(FormPedido, F10SegueAConfiguracaoEAtualizaOsTotais)
{
    for (const bool gerarDoc : {false, true}) {
        SCOPED_TRACE(gerarDoc);
        Controle::GravaNoControle("PAPedGerarDoc", gerarDoc ? "Sim" : "Não");
        pagamentos.clear();
        TFPAPedInc f;
        f.ComGrade = false;
        msgs.limpa();
        msgs.responde(BotaoMsg::Sim);
        abre(f, [&] {
            cabecalho(f, pgtoVista);
            produto(f, "P1");
            quantidade(f, "2");
            botao(&f, "BtnAcresc")->click();
            const QString ped = campo(&f, "EdCodPedido")->text();
            ASSERT_FALSE(ped.isEmpty()) << ultima().toStdString();
            // Another station left the header's totals behind.
            executa("update PAPED set VRBRUTO = 0, VRLIQ = 0 where CODIGO = ?", {ped});
            QTest::keyClick(campo(&f, "EdObs"), Qt::Key_F10);
            EXPECT_EQ(texto(valorNoBanco("select VRBRUTO from PAPED where CODIGO = ?", {ped})), "20");
            EXPECT_EQ(pagamentos, gerarDoc ? QStringList{ped} : QStringList{});
            EXPECT_EQ(campo(&f, "EdCodPedido")->text(), gerarDoc ? QString() : ped);
        });
    }
}

// With grid the size's name comes from the row of sizes read when the form opens: its
// label, the grid's column and the stock refusal all give it the same way.
TEST_F(FormPedido, NomeDoTamanhoDaLinhaDeTamanhosNaGradeENaRecusa)
{
    insere("GRADE", {"CODIGO", "INF", "ABERTA", "QT1", "QT2", "QT3", "QT4", "FLAG"}, {"GA", "Sim", "Sim", "3", "3", "3", "3", 1});
    struct Caso {
        QVariant iTam, aTam;
        const char *nome;
    };
    const Caso casos[] = {
        {"33", QVariant(), "33"},
        {QVariant(), "P", "P"},
        {"33", "P", "33/P"},
        {" 33 ", " P ", "33/P"},
    };
    for (const Caso &c : casos) {
        executa("update TAMANHO set ITAM1 = ?, ATAM1 = ?", {c.iTam, c.aTam});
        TFPAPedInc f;
        f.ComGrade = true;
        msgs.responde(BotaoMsg::Sim);
        abre(f, [&] {
            auto *grade = f.findChild<QTableWidget *>("DBGrdItem");
            ASSERT_TRUE(grade);
            EXPECT_EQ(grade->horizontalHeaderItem(8)->text(), c.nome);
            EXPECT_FALSE(grade->isColumnHidden(8)) << c.nome;
            seteNoPrimeiroTamanho(f, pgtoVista);
            vx::teste::Pressiona(botao(&f, "BtnAcresc"), vx::teste::Pressao::Clique);
            EXPECT_EQ(msgs.textos().value(0), QString("Estoque atual no tamanho ") + c.nome
                                                  + " : 6\rQuantidade informada : 7\r\r"
                                                    "Quantidade informada é maior que estoque atual.  Confirmação cancelada.");
        });
    }
    EXPECT_EQ(conta("select count(*) from PAPEDITEM"), 0);
}

// A size beyond its stock in sizes that make whole grids: "A&crescentar", however pressed,
// is refused for the stock of that size; the panel is cleared, nothing is stored or
// debited.  (Sizes that make no whole grid are refused earlier, as the sizes are left.)
TEST_F(FormPedido, EstoqueDoTamanhoConferidoNumaGradeInteiraDeQualquerModo)
{
    insere("GRADE", {"CODIGO", "INF", "ABERTA", "QT1", "QT2", "QT3", "QT4", "FLAG"}, {"GA", "Sim", "Sim", "3", "3", "3", "3", 1});
    for (const vx::teste::ModoPressao &m : vx::teste::ModosPressao) {
        SCOPED_TRACE(m.nome);
        TFPAPedInc f;
        f.ComGrade = true;
        msgs.limpa();
        msgs.responde(BotaoMsg::Sim);
        abre(f, [&] {
            seteNoPrimeiroTamanho(f, pgtoVista);
            ASSERT_TRUE(botao(&f, "BtnAcresc")->isEnabled());
            vx::teste::Pressiona(botao(&f, "BtnAcresc"), m.modo);
            EXPECT_EQ(msgs.textos(), QStringList{"Estoque atual no tamanho 33 : 6\rQuantidade informada : 7\r\r"
                                                 "Quantidade informada é maior que estoque atual.  Confirmação cancelada."});
            EXPECT_EQ(campo(&f, "EdCodProd")->text(), QString());
            EXPECT_EQ(campo(&f, "EdQt1")->text(), QString());
            EXPECT_EQ(campo(&f, "EdCodPedido")->text(), QString());
            EXPECT_EQ(foco(), campo(&f, "EdCodProd"));
        });
        for (int n = 1; n <= 4; ++n)
            EXPECT_EQ(qtEstoque("PG", n), "6") << n;
        EXPECT_EQ(conta("select count(*) from PAPEDITEM"), 0);
        EXPECT_EQ(conta("select count(*) from PASAIDA"), 0);
    }
}


// The price step runs on every way into the item's quantities: Tab into the price, a click
// into the quantity, a click straight into a size of an open grid.  The item is stored at
// the product's price (20,00) and "A&crescentar" is reachable without retyping anything:
// the panel's own fills count as a change.
TEST_F(FormPedido, PassoDoPrecoEmTodoCaminhoParaAsQuantidades)
{
    executa("update GRADE set ABERTA = 'Sim' where CODIGO = 'G12'");
    struct Caso {
        const char *caminho;   // the field the user goes into after choosing the grid
        bool clique;
        QString qt2, qt4;      // typed into sizes 2 and 4 afterwards (empty: the grid kept)
    } const casos[] = {
        {"REdVrUnit", false, "", ""},
        {"IEdQt", true, "", ""},
        {"EdQt2", true, "6", "0"},
        {"EdQt4", true, "", ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.caminho);
        executa("update PAESTOQUE set QT1 = 6, QT2 = 6, QT3 = 6, QT4 = 6 where CODPROD = 'PG'");
        TFPAPedInc f;
        f.ComGrade = true;
        msgs.limpa();
        msgs.responde(BotaoMsg::Sim);   // "Deseja incluir novo pedido ?"
        abre(f, [&] {
            cabecalho(f, pgtoVista);
            QComboBox *g = ateAGrade(f, "PG");
            g->setCurrentIndex(g->findText("G12"));
            QLineEdit *destino = campo(&f, c.caminho);
            if (c.clique)
                QTest::mouseClick(destino, Qt::LeftButton);
            else
                vai(destino);
            ASSERT_EQ(foco(), destino);
            EXPECT_EQ(campo(&f, "REdVrUnit")->text(), "20,00");
            if (!c.qt2.isEmpty()) {
                digita(campo(&f, "EdQt2"), c.qt2);
                vai(campo(&f, "EdQt4"));
                digita(campo(&f, "EdQt4"), c.qt4);
                vai(campo(&f, "EdObsItem"));
            }
            const QString qt2 = c.qt2.isEmpty() ? QStringLiteral("3") : c.qt2;
            const QString qt4 = c.qt4.isEmpty() ? QStringLiteral("3") : c.qt4;
            QPushButton *acresc = botao(&f, "BtnAcresc");
            ASSERT_TRUE(acresc->isEnabled());
            QTest::mouseClick(acresc, Qt::LeftButton);
            const QString ped = campo(&f, "EdCodPedido")->text();
            ASSERT_FALSE(ped.isEmpty()) << ultima().toStdString();
            EXPECT_EQ(texto(valorNoBanco("select VRBRUTO from PAPEDITEM where FLAG <> 3 and CODPED = ?", {ped})), "20");
            EXPECT_EQ(texto(valorNoBanco("select VRLIQ from PAPEDITEM where FLAG <> 3 and CODPED = ?", {ped})), "20");
            EXPECT_EQ(texto(valorNoBanco("select coalesce(QT2, 0) from PAPEDITEM where FLAG <> 3 and CODPED = ?", {ped})), qt2);
            EXPECT_EQ(texto(valorNoBanco("select coalesce(QT4, 0) from PAPEDITEM where FLAG <> 3 and CODPED = ?", {ped})), qt4);
            // Twelve pairs at 20,00 in every case.
            EXPECT_EQ(campo(&f, "REdTBrPed")->text(), "240,00");
            EXPECT_EQ(texto(valorNoBanco("select VRBRUTO from PAPED where CODIGO = ?", {ped})), "240");
            EXPECT_EQ(qtEstoque("PG", 2), qt2 == "6" ? "0" : "3");
        });
    }
}

// The price shown belongs to the item it was found for: a product changed after the price
// step and added at once is refused with a message, and nothing is stored or debited.
TEST_F(FormPedido, ProdutoTrocadoDepoisDoPrecoNaoGravaOPrecoDeOutro)
{
    TFPAPedInc f;
    f.ComGrade = false;
    msgs.responde(BotaoMsg::Sim);
    abre(f, [&] {
        cabecalho(f, pgtoVista);
        produto(f, "P1");
        EXPECT_EQ(campo(&f, "REdVrUnit")->text(), "10,00");
        quantidade(f, "2");
        // Back to the product: "PK" (3,00 the kilogram), then straight to the button.
        digita(campo(&f, "EdCodProd"), "PK");
        QPushButton *acresc = botao(&f, "BtnAcresc");
        ASSERT_TRUE(acresc->isEnabled());
        msgs.limpa();
        QTest::mouseClick(acresc, Qt::LeftButton);
        EXPECT_EQ(msgs.textos().value(0), "Tem que ser informado valor");
        EXPECT_EQ(conta("select count(*) from PAPEDITEM"), 0);
        EXPECT_EQ(qtEstoque("PK", 1), "100");
        // The focus went to the price: the step ran for "PK", which is now added at 3,00.
        EXPECT_EQ(campo(&f, "REdVrUnit")->text(), "3,00");
        quantidade(f, "2");
        QTest::mouseClick(acresc, Qt::LeftButton);
        const QString ped = campo(&f, "EdCodPedido")->text();
        ASSERT_FALSE(ped.isEmpty()) << ultima().toStdString();
        EXPECT_EQ(texto(valorNoBanco("select VRBRUTO from PAPEDITEM where FLAG <> 3 and CODPED = ?", {ped})), "3");
        EXPECT_EQ(qtEstoque("PK", 1), "98");
    });
}

} // namespace
