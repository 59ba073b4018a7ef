// The sales follow-up dialog and its two layouts on the page model: the ranking by
// quantity with the shares and running share, the synthetic counts of distinct orders,
// the analytic groups and their summary, and the forms the menu items open.

#include "core/menus/menus_principais.h"
#include "core/menus/registro_formularios.h"
#include "core/ui/modal.h"
#include "reporting/base/TFRPadraoRel.h"
#include "reporting/base/registro_relatorios.h"
#include "sales/registro_vendas.h"
#include "sales/rel_acomp_dialogo.h"
#include "sales/rel_lp_dialogos.h"
#include "sales/rel_pedidos_dialogo.h"
#include "support/captura_previa.h"
#include "support/confere_pagina.h"
#include "test_rel_comum.h"
#include "test_vendas_comum.h"
#include "support/valores_longos.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace vx;
using vx::teste::CapturaPrevia;
using vx::teste::DialogosTeste;

namespace {

// Sales base plus a small order book that drives the real form. The totals are chosen so rankings
// differ by criterion: client 20 has two orders (15 units, 150,00), while clients 21 and 22 tie at
// 5 units but net 50,00 and 100,00. Tests that add rows must recount the expected totals against
// these.
class RelAcompDialogo : public teste::Vendas, protected teste::RelDialogoTeste {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the inserts below need the database it prepares.
        Vendas::SetUp();
        const struct {
            const char *ped;
            int cliente;
            const char *nome;
        } peds[] = {{"1", 20, "ANA LTDA"}, {"2", 21, "BETA"}, {"3", 22, "CASA"}, {"4", 20, "ANA LTDA"}, {"9", 23, "DELTA"}};
        // Order 9 gets FLAG 3 and the others FLAG 1; its 50 units would dominate every ranking if
        // the filter let it through.
        for (const auto &p : peds)
            insere(QStringLiteral("PAPED"), {"CODIGO", "DTPEDIDO", "GRADE", "CODCLIENTE", "CLIENTE", "CODVEND", "VEND", "FLAG"},
                   {p.ped, QDate(2024, 5, 17), "Sim", p.cliente, p.nome, 1, "JOAO", QLatin1String(p.ped) == QLatin1String("9") ? 3 : 1});
        // The quantity list is spread over the sizes of one item: 4 + 6 = 10 units at 10 give
        // 100,00.
        item(QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("001"), QStringLiteral("1"), QStringLiteral("G1"), {"4", "6"},
             QStringLiteral("10"));
        item(QStringLiteral("2"), QStringLiteral("A"), QStringLiteral("001"), QStringLiteral("1"), QStringLiteral("G1"), {"5"},
             QStringLiteral("10"));
        // Same 5 units as order 2 but twice the price, so a tie in quantity is settled by net
        // value.
        item(QStringLiteral("3"), QStringLiteral("B"), QStringLiteral("001"), QStringLiteral("1"), QStringLiteral("G1"), {"5"},
             QStringLiteral("20"));
        // Same variant as order 1 but in grid G2: the grid is not part of a line's key, so client
        // 20 still has a single line for product A.
        item(QStringLiteral("4"), QStringLiteral("A"), QStringLiteral("001"), QStringLiteral("1"), QStringLiteral("G2"), {"5"},
             QStringLiteral("10"));
        item(QStringLiteral("9"), QStringLiteral("A"), QStringLiteral("001"), QStringLiteral("1"), QStringLiteral("G1"), {"50"},
             QStringLiteral("10"));   // a deleted order counts nowhere
    }
    // Runs one report from an open dialog. Subjects are 0 client, 1 salesperson, 2 product; kinds
    // are 0 analytic, 1 synthetic, 2 turnover by quantity, 3 billing by net value. The name range
    // is left untouched, so a caller may fill it beforehand.
    static void roda(TFRelPAAcomp &f, int assunto, int tipo, bool corTipo = false)
    {
        // The subject goes before the kind: the form returns to "Produto" after a preview, and
        // under that subject a click on analytic would be turned back to synthetic.
        f.RGrpTipo[assunto]->click();
        f.RGrpTipoRel[tipo]->click();
        w<QRadioButton>(f, corTipo ? "RBtnCorTipoSim" : "RBtnCorTipoNao")->setChecked(true);
        // Empty dates leave the period open at both ends, which the report prints as "Inicial à
        // Final".
        w<QLineEdit>(f, "MEdDtInicial")->clear();
        w<QLineEdit>(f, "MEdDtFinal")->clear();
        w<QPushButton>(f, "BtnRelatorio")->click();
    }
};

// Runs three kinds over the same orders through one dialog, then compares the captured pages. The
// document index follows the order of the runs: 0 turnover, 1 synthetic, 2 analytic.
TEST_F(RelAcompDialogo, GiroSinteticoEAnaliticoPorCliente)
{
    TFRelPAAcomp form;
    CapturaPrevia captura;
    DialogosTeste d;
    // The handler has to be queued before ExecutaModal, which does not return until the form
    // closes; the click on BtnAband at its end is what closes it.
    d.espera<TFRelPAAcomp>([&](TFRelPAAcomp &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Acompanhamento de Vendas"));
        EXPECT_TRUE(f.RGrpTipo[2]->isChecked());
        EXPECT_TRUE(f.RGrpTipoRel[1]->isChecked());
        // "Produto" cannot be analytic.
        f.RGrpTipoRel[0]->click();
        EXPECT_TRUE(f.RGrpTipoRel[1]->isChecked());
        roda(f, 0, 2);
        EXPECT_TRUE(f.RGrpTipo[2]->isChecked());   // reset after the preview
        roda(f, 0, 1);
        roda(f, 0, 0);
        w<QPushButton>(f, "BtnAband")->click();
    });
    ExecutaModal(form);
    conferePaginas(captura);
    // One document per run; it is an ASSERT because the checks below index into the list.
    ASSERT_EQ(captura.documentos.size(), 3);
    // Quantity ranking: ANA 15 (two orders), CASA 5 (net 100) before BETA 5 (net 50).
    EXPECT_EQ(captura.textos("QRExprNome", 0), (QStringList{"ANA LTDA", "CASA", "BETA"}));
    EXPECT_EQ(captura.textos("QRExprQuant", 0), (QStringList{"15", "5", "5"}));
    // Shares are of the 25 units: 15/25 = 60,00 and 5/25 = 20,00 twice, so the running share goes
    // 60, 80, 100.
    EXPECT_EQ(captura.textos("QRExprPerc", 0), (QStringList{"60,00", "20,00", "20,00"}));
    EXPECT_EQ(captura.textos("QRExprPercAcum", 0), (QStringList{"60,00", "80,00", "100,00"}));
    EXPECT_EQ(captura.textos("QRExprTotalGeral", 0), QStringList{"Total Geral em 3 Clientes"});
    EXPECT_EQ(captura.textos("QRExprTtlQuant", 0), QStringList{"25"});
    // The turnover layout leaves out the order count, just as the synthetic one leaves out the
    // shares.
    EXPECT_TRUE(captura.textos("QRExprQtPed", 0).isEmpty());
    EXPECT_EQ(captura.textos("QRLblPeriodo", 0), QStringList{"Período : Inicial à Final"});
    // Synthetic: by net value, distinct orders per line, no shares.
    EXPECT_EQ(captura.textos("QRExprNome", 1), (QStringList{"ANA LTDA", "CASA", "BETA"}));
    EXPECT_EQ(captura.textos("QRExprQtPed", 1), (QStringList{"2", "1", "1"}));
    EXPECT_EQ(captura.textos("QRExprVrLiq", 1), (QStringList{"150,00", "100,00", "50,00"}));
    // 2 + 1 + 1 orders; a 5 here would mean that order 9 had been counted.
    EXPECT_EQ(captura.textos("QRExprTtlQtPed", 1), QStringList{"4"});
    EXPECT_TRUE(captura.textos("QRExprPerc", 1).isEmpty());
    // Analytic: per client the product variants.
    EXPECT_EQ(captura.textos("QRExprGNome", 2), (QStringList{"ANA LTDA", "BETA", "CASA"}));
    EXPECT_EQ(captura.textos("QRExprCodProd", 2), (QStringList{"A", "A", "B"}));
    // Client 20 bought product A in orders 1 and 4, yet the subtotal says one product because both
    // items fall on one variant line.
    EXPECT_EQ(captura.textos("QRExprSubTotal", 2), (QStringList{"Sub-Total em 1 Produto", "Sub-Total em 1 Produto",
                                                                "Sub-Total em 1 Produto"}));
    EXPECT_EQ(captura.textos("QRExprTotalGeral", 2), QStringList{"Total Geral em 3 Cliente e 3 Produtos"});
    EXPECT_EQ(captura.textos("QRExprTtlVrLiq", 2), QStringList{"300,00"});
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('\n').toStdString();
}

// One product variant in two grids of one order's client: one line, one order.
// The items are read as the database finds the orders, not by order number: a client renamed
// between two orders shows the name of the higher number even when that order was stored
// (and is found) first.
TEST_F(RelAcompDialogo, NomeDoUltimoPedidoPorNumeroQualquerQueSejaALeitura)
{
    // Order 15 is stored first and also has the earlier date (10 January against 10 March), so
    // both the table and the date index find it before order 8. Taking the name of the last order
    // read would print "NOME ANTIGO". Comparing the codes as text would fail too, since "15" sorts
    // before "8".
    for (const char *p : {"15", "8"})
        insere(QStringLiteral("PAPED"), {"CODIGO", "DTPEDIDO", "GRADE", "CODCLIENTE", "CLIENTE", "CODVEND", "VEND", "FLAG"},
               {p, QDate(2024, QLatin1String(p) == QLatin1String("15") ? 1 : 3, 10), "Sim", 30,
                QLatin1String(p) == QLatin1String("15") ? "NOVO NOME" : "NOME ANTIGO", 1, "JOAO", 1});
    for (const char *p : {"15", "8"})
        item(QString::fromLatin1(p), QStringLiteral("A"), QStringLiteral("001"), QStringLiteral("1"), QStringLiteral("G1"), {"1"},
             QStringLiteral("10"));
    TFRelPAAcomp form;
    CapturaPrevia captura;
    DialogosTeste d;
    d.espera<TFRelPAAcomp>([&](TFRelPAAcomp &f) {
        roda(f, 0, 1);
        // The choices are made by hand here since the preview has reset them and roda would clear
        // the dates.
        f.RGrpTipo[0]->click();
        f.RGrpTipoRel[1]->click();
        // 1 January to 15 March takes in orders 15 and 8 and leaves out those of SetUp, dated 17
        // May.
        digita(w<QLineEdit>(f, "MEdDtInicial"), "010124");   // through the date's index
        digita(w<QLineEdit>(f, "MEdDtFinal"), "150324");
        w<QPushButton>(f, "BtnRelatorio")->click();
        w<QPushButton>(f, "BtnAband")->click();
    });
    ExecutaModal(form);
    ASSERT_EQ(captura.documentos.size(), 2) << msgs.textos().join('\n').toStdString();
    // Every order (the table as stored), then January to March (the date's index).
    EXPECT_EQ(captura.textos("QRExprNome", 0), (QStringList{"ANA LTDA", "CASA", "BETA", "NOVO NOME"}));
    // Client 30 has two orders of one unit at 10, hence 2 and 20,00, at the bottom of the value
    // ranking.
    EXPECT_EQ(captura.textos("QRExprQtPed", 0), (QStringList{"2", "1", "1", "2"}));
    EXPECT_EQ(captura.textos("QRExprVrLiq", 0), (QStringList{"150,00", "100,00", "50,00", "20,00"}));
    EXPECT_EQ(captura.textos("QRExprNome", 1), QStringList{"NOVO NOME"});
    EXPECT_EQ(captura.textos("QRExprQtPed", 1), QStringList{"2"});
    EXPECT_EQ(captura.textos("QRExprVrLiq", 1), QStringList{"20,00"});
}

TEST_F(RelAcompDialogo, SinteticoPorProdutoContaPedidosDistintos)
{
    // A second item of A in order 1: units rise from 20 to 22 and the value from 200 to 220, while
    // the order count must stay at 3 (orders 1, 2 and 4).
    item(QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("001"), QStringLiteral("1"), QStringLiteral("G2"), {"2"},
         QStringLiteral("10"));
    TFRelPAAcomp form;
    CapturaPrevia captura;
    DialogosTeste d;
    d.espera<TFRelPAAcomp>([&](TFRelPAAcomp &f) {
        roda(f, 2, 1);
        roda(f, 2, 3, true);
        // No product name falls in a range starting at "X", so the next run must give the message
        // instead of a preview.
        w<QLineEdit>(f, "EdInicial")->setText(QStringLiteral("X"));
        roda(f, 2, 1);
        EXPECT_EQ(msgs.unica(), QStringLiteral("Não foi encontrado registro com os dados solicitado.  Tente novamente."));
        w<QPushButton>(f, "BtnAband")->click();
    });
    ExecutaModal(form);
    conferePaginas(captura);
    // Two documents for three runs: the empty result adds none.
    ASSERT_EQ(captura.documentos.size(), 2);
    EXPECT_EQ(captura.textos("QRExprCodigo"), (QStringList{"A", "B"}));
    EXPECT_TRUE(captura.textos("QRExprTipo").isEmpty());
    // Billing with colour and type: A 220 and B 100 of 320.
    EXPECT_EQ(captura.textos("QRExprCodigo", 1), (QStringList{"A", "B"}));
    // 220/320 = 68,75 and 100/320 = 31,25.
    EXPECT_EQ(captura.textos("QRExprPerc", 1), (QStringList{"68,75", "31,25"}));
    EXPECT_EQ(captura.textos("QRExprPercAcum", 1), (QStringList{"68,75", "100,00"}));
    EXPECT_EQ(captura.textos("QRExprTtlVrLiq", 1), QStringList{"320,00"});
    EXPECT_TRUE(captura.textos("QRExprTtlQuant", 1).isEmpty());
    EXPECT_EQ(captura.textos("QRExprTipo", 1).size(), 2);
    EXPECT_EQ(captura.textos("QRExprQtPed"), (QStringList{"3", "1"}));
    EXPECT_EQ(captura.textos("QRExprQuant"), (QStringList{"22", "5"}));
    EXPECT_EQ(captura.textos("QRExprTotalGeral"), QStringList{"Total Geral em 2 Produtos"});
}

// The items are read by order code as a number, then by item code, whatever order they
// were written in: a client's products in the analytic report come in that order (9 before
// 10, item 3 before item 5).  The range of the subject filters by client, salesperson or
// product name.
TEST_F(RelAcompDialogo, ItensPorPedidoEItemEFaixaDoAssunto)
{
    insere(QStringLiteral("PAPED"), {"CODIGO", "DTPEDIDO", "GRADE", "CODCLIENTE", "CLIENTE", "CODVEND", "VEND", "FLAG"},
           {"10", QDate(2024, 5, 17), "Sim", 30, "ZETA", 2, "MARIA", 1});
    insere(QStringLiteral("PAPED"), {"CODIGO", "DTPEDIDO", "GRADE", "CODCLIENTE", "CLIENTE", "CODVEND", "VEND", "FLAG"},
           {"11", QDate(2024, 5, 17), "Sim", 30, "ZETA", 2, "MARIA", 1});
    // Writes PAPEDITEM directly so that the test picks the item code, on which the reading order
    // depends. Each item is one unit at 1.
    auto itemCod = [this](int codigo, const char *ped, const char *prod) {
        insere(QStringLiteral("PAPEDITEM"), {"CODIGO", "CODPED", "CODPROD", "PROD", "CODCOR", "CODTIPO", "GRADE", "VRLIQ",
                                             "VRBRUTO", "UNID", "QTGRADE", "QT1", "FLAG"},
               {codigo, ped, prod, QStringLiteral("PRODUTO ") + QLatin1String(prod), "001", "1", "G1", "1", "1", "PR", 1, "1", 1});
    };
    // Neither the writing order (P1, P2, P3) nor the item code alone (P2, P1, P3) gives the
    // expected P3, P2, P1; that takes order 10 before 11, then item 903 before 905.
    itemCod(905, "11", "P1");
    itemCod(903, "11", "P2");
    itemCod(907, "10", "P3");
    // The upper limit takes in names that begin with it: "C" finds CASA and "Z" finds ZETA. In the
    // product case P1 and P2 tie at 1,00 and come by name, although P2's item is read first.
    const struct Caso {
        const char *nome;
        int assunto, tipo;
        const char *inicial, *final_;
        const char *elemento;
        QStringList esperado;
    } casos[] = {
        {"analítico de ZETA: pedido 10, depois itens 903 e 905 do 11", 0, 0, "Z", "Z", "QRExprCodProd", {"P3", "P2", "P1"}},
        {"clientes de B a C", 0, 1, "B", "C", "QRExprNome", {"CASA", "BETA"}},
        {"vendedora MARIA", 1, 1, "MARIA", "MARIA", "QRExprNome", {"MARIA"}},
        {"produtos de PRODUTO B a PRODUTO P2", 2, 1, "PRODUTO B", "PRODUTO P2", "QRExprCodigo", {"B", "P1", "P2"}},
    };
    TFRelPAAcomp form;
    CapturaPrevia captura;
    DialogosTeste d;
    d.espera<TFRelPAAcomp>([&](TFRelPAAcomp &f) {
        for (const Caso &c : casos) {
            // Choosing the subject before typing the range means that roda's click on it no longer
            // changes the subject.
            f.RGrpTipo[c.assunto]->click();
            w<QLineEdit>(f, "EdInicial")->setText(QString::fromUtf8(c.inicial));
            w<QLineEdit>(f, "EdFinal")->setText(QString::fromUtf8(c.final_));
            roda(f, c.assunto, c.tipo);
        }
        w<QPushButton>(f, "BtnAband")->click();
    });
    ExecutaModal(form);
    ASSERT_EQ(captura.documentos.size(), int(std::size(casos))) << msgs.textos().join('\n').toStdString();
    for (int i = 0; i < int(std::size(casos)); ++i)
        EXPECT_EQ(captura.textos(QLatin1String(casos[i].elemento), i), casos[i].esperado) << casos[i].nome;
}

// The menu items open the real forms with their grid flag.
TEST_F(RelAcompDialogo, ItensDoMenuAbremOsFormularios)
{
    // Must precede the lookups by name and the menu choices below.
    RegistraFormulariosVendas();
    for (const char *c : {"TFRelPALP", "TFRelPALP2", "TFRelPAPed", "TFRelPAAcomp"})
        EXPECT_TRUE(FormRegistrado(QLatin1String(c))) << c;
    // Equality, not a bit test: these forms accept the grid setting and no other.
    for (const char *c : {"TFRelPALP", "TFRelPALP2", "TFRelPAPed"})
        EXPECT_EQ(AjustesAceitos(QLatin1String(c)), unsigned(AceitaGrade)) << c;
    for (const char *r : {"TFRPALP", "TFRPALPGroupTipo", "TFRPALPGroupTipo2", "TFRPAPeds2", "TFRPAPeds", "TFRPAPedsItem",
                          "TFRPAAcomp1", "TFRPAAcomp2"})
        EXPECT_TRUE(rel::RelatoriosRegistrados().contains(QLatin1String(r))) << r;

    for (const char *r : {"TFRPALP", "TFRPALPGroupTipo", "TFRPALPGroupTipo2", "TFRPAPeds2", "TFRPAPeds", "TFRPAPedsItem",
                          "TFRPAAcomp1", "TFRPAAcomp2"}) {
        std::unique_ptr<rel::TFRPadraoRel> rr(rel::CriaRelatorio(QLatin1String(r)));
        ASSERT_NE(rr, nullptr) << r;
        // Each report is prepared on its own, with no dialog behind it, and must still yield a
        // document that fits its page.
        rr->prepara();
        EXPECT_FALSE(rr->documento().vazio()) << r;
        teste::ConferePagina confere(*rr);
        const QStringList p = confere.problemas(rr->documento());
        EXPECT_TRUE(p.isEmpty()) << r << ": " << p.join('\n').toStdString();
    }

    QWidget principal;
    GanchosMenu g;
    g.janela = [&principal] { return &principal; };
    g.fechaTransacoes = [] {};
    g.administrador = [] { return true; };
    g.prefixoTitulo = [] { return QString(); };
    g.nomeFantasia = [] { return QString(); };
    g.defineTitulo = [](const QString &) {};
    g.efetuaLogoff = [] {};
    g.sair = [] {};
    ConfigMenu cfg;
    cfg.Grade = QStringLiteral("Two");
    cfg.Lote = QStringLiteral("Não");
    // cfg is captured by reference, so the later change of Lote reaches the menus through this
    // hook too.
    g.controle = [&cfg] { return cfg; };
    MenusPrincipais menus(g);
    menus.ConfiguraMenu(cfg, AcessoMenu::total());
    for (const char *i : {"MenuPARelPedCGP", "MenuPARelPedSGLP", "MenuPARelPAAcomp"})
        EXPECT_TRUE(menus.item(QLatin1String(i))->isEnabled()) << i;

    DialogosTeste d;
    // Shared by the handlers below. The expected value alternates (true, false, true), so a
    // handler that failed to set it would be noticed.
    bool grade = false;
    d.espera<TFRelPAPed>([&](TFRelPAPed &f) {
        grade = f.ComGrade;
        f.reject();
    });
    menus.escolhe(QStringLiteral("MenuPARelPedCGP"));
    EXPECT_TRUE(grade);
    d.espera<TFRelPALP2>([&](TFRelPALP2 &f) {
        grade = f.ComGrade;
        f.reject();
    });
    menus.escolhe(QStringLiteral("MenuPARelPedSGLP"));
    EXPECT_FALSE(grade);
    d.espera<TFRelPAAcomp>([&](TFRelPAAcomp &f) { f.reject(); });
    menus.escolhe(QStringLiteral("MenuPARelPAAcomp"));
    // With lots the production-line item opens the lot dialog.
    cfg.Lote = QStringLiteral("Sim");
    // The menu is configured again so that it follows the new Lote value.
    menus.ConfiguraMenu(cfg, AcessoMenu::total());
    d.espera<TFRelPALP>([&](TFRelPALP &f) {
        grade = f.ComGrade;
        f.reject();
    });
    menus.escolhe(QStringLiteral("MenuPARelPedCGLP"));
    EXPECT_TRUE(grade);
}

// Every subject and kind of follow-up, with and without colour and type, on orders whose
// every field is as long as its column (50-character clients, 40-character salespeople and
// products, 15-character product codes, colours and types, seven-digit quantities and
// codes, amounts adding up to 9.999.999,99): nothing is cut, runs over another text or
// leaves the page.
TEST_F(RelAcompDialogo, ValoresLongosCabemNaPagina)
{
    namespace longo = vx::teste::longo;
    executa(QStringLiteral("update EMPRESA set RAZAOSOC = ?"), {longo::EmpresaLonga()});
    longo::Insere(outra(), QStringLiteral("COR"), {{"CODIGO", "999"}});
    longo::Insere(outra(), QStringLiteral("TIPCALC"), {{"CODIGO", "999"}}, 1);
    const char *const valores[] = {"9000000", "999999.99"};
    // Codes handed to Cortados with each document: the client and salesperson codes here, the
    // order and product codes added as the rows are built.
    QStringList inteiros{QStringLiteral("9999998"), QStringLiteral("9999999")};
    // Two rows of each kind, with k keeping the keys apart: orders 9999990 and 9999991, clients
    // 9999998 and 9999999.
    for (int k = 0; k < 2; ++k) {
        const QString pedido = QStringLiteral("999999%1").arg(k);
        longo::Insere(outra(), QStringLiteral("FUNCION"), {{"CODIGO", 9999998 + k}, {"CARGO", "Vendedor(a)"}}, k);
        longo::Insere(outra(), QStringLiteral("PAPED"),
                      {{"CODIGO", pedido}, {"CODCLIENTE", 9999998 + k}, {"CODVEND", 9999998 + k}, {"GRADE", "Sim"},
                       {"VRBRUTO", valores[k]}, {"VRLIQ", valores[k]}, {"PJ", "Sim"}},
                      k);
        // Unit prices that bring each item to its order's value: 9.999.990 x 0,90 and 9 x 111.111,11.
        const char *const unitario = k ? "111111.11" : "0.9";
        QVariantMap item{{"CODPED", pedido}, {"CODPROD", QStringLiteral("SND-123456%1-PRT").arg(k)}, {"GRADE", "G1"},
                         {"CODCOR", "999"}, {"CODTIPO", "999"}, {"UNID", "PAR"}, {"VRBRUTO", unitario},
                         {"VRLIQ", unitario}, {"QTGRADE", 1}, {"COMISS", "0"}};
        // The first item fills all fifteen sizes, 15 x 666.666 = 9.999.990 units; the second has 9
        // units in the first size alone.
        for (int i = 1; i <= 15; ++i)
            item[QStringLiteral("QT%1").arg(i)] = k ? (i == 1 ? 9 : 0) : 666666;
        longo::Insere(outra(), QStringLiteral("PAPEDITEM"), item, k);
        inteiros << pedido << item.value(QStringLiteral("CODPROD")).toString();
    }
    TFRelPAAcomp form;
    CapturaPrevia captura;
    DialogosTeste d;
    d.espera<TFRelPAAcomp>([&](TFRelPAAcomp &f) {
        for (int assunto = 0; assunto < f.RGrpTipo.size(); ++assunto)
            for (int tipo = 0; tipo < f.RGrpTipoRel.size(); ++tipo)
                for (bool corTipo : {false, true})
                    roda(f, assunto, tipo, corTipo);
        w<QPushButton>(f, "BtnAband")->click();
    });
    ExecutaModal(form);
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('\n').toStdString();
    // 3 subjects x 4 kinds x 2 colour and type settings. Product with analytic counts as well,
    // since it falls back to synthetic and still prints.
    EXPECT_EQ(captura.documentos.size(), 24);
    conferePaginas(captura);
    for (const rel::Documento &doc : captura.documentos)
        EXPECT_EQ(longo::Cortados(doc, inteiros), QStringList());
}

} // namespace
