// The order entry's item panel ends its entry by every key and click a user has: a price typed
// and then "A&crescentar" by its accelerator, by Enter on the button or by a click stores what
// the screen shows; an open grid whose sizes are no multiple stores nothing; a size the
// program filled is typed over; a whole order entered by Enter alone.

#include "confirmation/registro_confirmacao.h"
#include "core/registro_servicos.h"
#include "sales/pedido_inc.h"
#include "sales/servicos_vendas.h"
#include "support/dialogos_teste.h"
#include "support/pressao_botao.h"
#include "support/teclas_adiante.h"
#include "test_pedido_entrada_comum.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <functional>
#include <thread>

using namespace vx;

namespace {

// How "A&crescentar" is pressed straight after typing the price.
enum class Pressao { AltC, EnterNoBotao, Clique };

struct ModoPressao {
    const char *nome;
    Pressao modo;
};

const ModoPressao pressoes[] = {
    {"Alt+C", Pressao::AltC},
    {"Enter on the button", Pressao::EnterNoBotao},
    {"click", Pressao::Clique},
};

class PedidoTeclas : public vx::teste::FormPedidoNaTela {
protected:
    // "A&crescentar" pressed the way given, the focus where the user typed last.
    static void pressiona(TFPAPedInc &f, Pressao p)
    {
        QPushButton *b = botao(&f, "BtnAcresc");
        switch (p) {
        case Pressao::AltC:
            tecla(Qt::Key_C, Qt::AltModifier);
            vx::teste::EsperaCliquesAnimados();   // the button's pressed look, then its click
            break;
        case Pressao::EnterNoBotao:
            b->setFocus(Qt::TabFocusReason);
            if (foco() == b)
                QTest::keyClick(b, Qt::Key_Return);
            break;
        case Pressao::Clique:
            QTest::mouseClick(b, Qt::LeftButton);
            break;
        }
    }
    // The open grid GA: three of each size a grid.
    void gradeAberta()
    {
        executa("insert into GRADE (CODIGO, INF, ABERTA, QT1, QT2, QT3, QT4, FLAG) values ('GA', 'Sim', 'Sim', 3, 3, 3, 3, 1)");
    }
    // A new order of the grid kind on screen, its header filled in and paid at sight, every
    // question answered "Sim"; passo goes on from there.
    void pedidoComGrade(const std::function<void(TFPAPedInc &)> &passo)
    {
        TFPAPedInc f;
        f.ComGrade = true;
        msgs.limpa();
        msgs.responde(BotaoMsg::Sim);
        abre(f, [&] {
            cabecalho(f, pgtoVista);
            passo(f);
        });
    }
    QString item(const QString &ped, const char *coluna)
    {
        return texto(valorNoBanco(QStringLiteral("select %1 from PAPEDITEM where FLAG <> 3 and CODPED = ?").arg(QLatin1String(coluna)),
                                  {ped}));
    }
};

TEST_F(PedidoTeclas, PrecoDigitadoEAcrescentarDeQualquerModoGravaOQueATelaMostra)
{
    gradeAberta();
    struct Painel {
        const char *nome;
        bool comGrade;
        const char *prod, *grade;
        const char *qt;           // typed into the quantity (without grid) or kept (grid)
        const char *preco;        // typed over the price step's
        const char *liq;          // the net price at 10 % of financing
        const char *vrBrutoPed, *vrLiqPed;
    } const paineis[] = {
        {"without grid", false, "P1", "", "2", "12", "13,2", "24", "26,4"},
        {"grid", true, "PG", "G12", "12", "25", "27,5", "300", "330"},
        {"open grid", true, "PG", "GA", "12", "25", "27,5", "300", "330"},
    };
    for (const Painel &p : paineis) {
        for (const ModoPressao &m : pressoes) {
            SCOPED_TRACE(std::string(p.nome) + ", " + m.nome);
            executa("update PAESTOQUE set QT1 = 6, QT2 = 6, QT3 = 6, QT4 = 6 where CODPROD = 'PG'");
            executa("update PAESTOQUE set QT1 = 5 where CODPROD = 'P1'");
            TFPAPedInc f;
            f.ComGrade = p.comGrade;
            msgs.limpa();
            msgs.responde(BotaoMsg::Sim);   // "Deseja incluir novo pedido ?"
            QString ped;
            abre(f, [&] {
                cabecalho(f, pgtoPrazo);
                produto(f, p.prod, p.grade);
                if (!p.comGrade) {
                    digita(campo(&f, "IEdQt"), p.qt);
                    vai(campo(&f, "EdObsItem"));
                }
                digita(campo(&f, "REdVrUnit"), p.preco);
                pressiona(f, m.modo);
                ped = campo(&f, "EdCodPedido")->text();
            });
            ASSERT_FALSE(ped.isEmpty()) << msgs.textos().join('|').toStdString();
            EXPECT_EQ(item(ped, "VRBRUTO"), p.preco);
            EXPECT_EQ(item(ped, "VRLIQ"), p.liq);
            EXPECT_EQ(texto(valorNoBanco("select VRBRUTO from PAPED where CODIGO = ?", {ped})), p.vrBrutoPed);
            EXPECT_EQ(texto(valorNoBanco("select VRLIQ from PAPED where CODIGO = ?", {ped})), p.vrLiqPed);
            EXPECT_EQ(texto(valorNoBanco("select sum(coalesce(QT1, 0) + coalesce(QT2, 0) + coalesce(QT3, 0) + coalesce(QT4, 0)) "
                                         "from PAPEDITEM where FLAG <> 3 and CODPED = ?",
                                         {ped})),
                      p.qt);
            // Only the question and the stock notices: no refusal, no error.
            for (const QString &t : msgs.textos())
                EXPECT_TRUE(t == QStringLiteral("Deseja incluir novo pedido ?") || t.startsWith(QStringLiteral("Estoque atual : ")))
                    << t.toStdString();
        }
    }
}

// F10 (close the order with its payment) first completes the field the focus is in, as
// leaving it would: a commission beyond its column stops it with the field's message and the
// order stays; the empty product field after an item (which leaving the item box accepts)
// lets it through, with no product list.
TEST_F(PedidoTeclas, F10CompletaOCampoAntesDeFechar)
{
    Controle::GravaNoControle("PAPedGerarDoc", "Sim");
    TFPAPedInc f;
    f.ComGrade = false;
    f.TipoComiss = "105";
    msgs.responde(BotaoMsg::Sim);
    QString ped;
    abre(f, [&] {
        cabecalho(f, pgtoVista);
        produto(f, "P1");
        quantidade(f, "2");
        botao(&f, "BtnAcresc")->click();
        ped = campo(&f, "EdCodPedido")->text();
        ASSERT_FALSE(ped.isEmpty()) << ultima().toStdString();
        // The commission typed beyond its column, F10 straight away.
        QLineEdit *comiss = campo(&f, "REdComiss");
        digita(comiss, "9999999999");
        msgs.limpa();
        tecla(Qt::Key_F10);
        EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("Valor informado em \"Comissão (%)\" excede o limite permitido.")});
        EXPECT_TRUE(pagamentos.isEmpty());
        EXPECT_EQ(campo(&f, "EdCodPedido")->text(), ped);
        EXPECT_EQ(foco(), comiss);
        digita(comiss, "5");
        // Back in the empty product field: F10 closes the order with its payment.
        vai(campo(&f, "EdCodProd"));
        msgs.limpa();
        tecla(Qt::Key_F10);
        EXPECT_EQ(pagamentos, QStringList{ped});
        EXPECT_EQ(campo(&f, "EdCodPedido")->text(), QString());
    });
}

// Sizes of an open grid that are no whole number of grids: refused however the button is
// pressed, and nothing is stored or debited.
TEST_F(PedidoTeclas, GradeAbertaForaDoMultiploNaoGravaNada)
{
    gradeAberta();
    for (const ModoPressao &m : pressoes) {
        SCOPED_TRACE(m.nome);
        pedidoComGrade([&](TFPAPedInc &f) {
            produto(f, "PG", "GA");
            QTest::mouseClick(campo(&f, "EdQt1"), Qt::LeftButton);
            const char *qts[] = {"2", "1", "1", "1"};
            for (int n = 0; n < 4; ++n)
                digita(campo(&f, QStringLiteral("EdQt%1").arg(n + 1).toLatin1().constData()), qts[n]);
            pressiona(f, m.modo);
            EXPECT_TRUE(msgs.textos().join('|').contains(QStringLiteral("Favor informe um múltiplo da grade padrão!")))
                << msgs.textos().join('|').toStdString();
            EXPECT_FALSE(msgs.textos().contains(QStringLiteral("Tem que ser informado quantidade")));
        });
        EXPECT_EQ(conta("select count(*) from PAPEDITEM"), 0);
        for (int n = 1; n <= 4; ++n)
            EXPECT_EQ(qtEstoque("PG", n), "6");
    }
}

// The sizes of an open grid left at no whole number of grids, however the user leaves them
// (Enter out of the last size, a click elsewhere in the item, "A&crescentar" by its accelerator
// or a click): refused, the sizes as typed, the focus on the size the user was typing in.
// Corrected there, the item is stored with those sizes.
TEST_F(PedidoTeclas, GradeForaDoMultiploGuardaOsTamanhosEVoltaAoTamanho)
{
    gradeAberta();
    struct Saida {
        const char *nome;
        std::function<void(TFPAPedInc &)> sai;
    } saidas[] = {
        {"Enter", [](TFPAPedInc &) { tecla(Qt::Key_Return); }},
        {"a click on the observation", [](TFPAPedInc &f) { QTest::mouseClick(campo(&f, "EdObsItem"), Qt::LeftButton); }},
        {"Alt+C", [](TFPAPedInc &f) { pressiona(f, Pressao::AltC); }},
        {"a click on the button", [](TFPAPedInc &f) { pressiona(f, Pressao::Clique); }},
    };
    for (const Saida &s : saidas) {
        SCOPED_TRACE(s.nome);
        QString ped;
        pedidoComGrade([&](TFPAPedInc &f) {
            produto(f, "PG", "GA");
            QTest::mouseClick(campo(&f, "EdQt1"), Qt::LeftButton);
            const char *qts[] = {"4", "2", "3", "2"};
            for (int n = 0; n < 4; ++n)
                digita(campo(&f, QStringLiteral("EdQt%1").arg(n + 1).toLatin1().constData()), qts[n]);
            s.sai(f);
            EXPECT_EQ(msgs.textos().last(), QStringLiteral("Grade Padrão : 12\rQuant. Informada : 11\r\rA quantidade informada "
                                                           "equivale a 0 grade(s) e 11 unidade(s).\r\rFavor informe um "
                                                           "múltiplo da grade padrão!"));
            for (int n = 0; n < 4; ++n)
                EXPECT_EQ(campo(&f, QStringLiteral("EdQt%1").arg(n + 1).toLatin1().constData())->text(), QString::fromLatin1(qts[n]))
                    << n + 1;
            EXPECT_EQ(foco(), campo(&f, "EdQt4"));
            // Corrected where the focus is.
            QLineEdit *qt4 = campo(&f, "EdQt4");
            qt4->selectAll();
            QTest::keyClicks(qt4, "3");
            msgs.limpa();
            pressiona(f, Pressao::Clique);
            EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('|').toStdString();
            ped = campo(&f, "EdCodPedido")->text();
        });
        EXPECT_EQ(conta("select count(*) from PAPEDITEM where FLAG <> 3 and CODPED = ?", {ped}), 1);
        QStringList tamanhos;
        for (int n = 1; n <= 4; ++n)
            tamanhos << item(ped, QStringLiteral("cast(QT%1 as integer)").arg(n).toLatin1().constData());
        EXPECT_EQ(tamanhos, (QStringList{"4", "2", "3", "3"}));
        executa("delete from PAPEDITEM");
        executa("delete from PAPED");
        executa("delete from PASAIDA");
        executa("update PAESTOQUE set QT1 = 6, QT2 = 6, QT3 = 6, QT4 = 6 where CODPROD = 'PG'");
    }
}

// A size the program filled when the panel was entered by a click is selected once the click
// is over: what the user types replaces it.
TEST_F(PedidoTeclas, TamanhoPreenchidoPeloProgramaEDigitadoPorCima)
{
    gradeAberta();
    pedidoComGrade([&](TFPAPedInc &f) {
        produto(f, "PG", "GA");
        QLineEdit *qt2 = campo(&f, "EdQt2");
        QTest::mouseClick(qt2, Qt::LeftButton);
        ASSERT_EQ(foco(), qt2);
        EXPECT_EQ(qt2->text(), "3");
        QTest::keyClicks(qt2, "4");
        EXPECT_EQ(qt2->text(), "4");
    });
}

// The net total of the line: 0,005 x 0,01 shows 0,0001 (four decimals, an exact half away
// from zero).
TEST_F(PedidoTeclas, TotalLiquidoDaLinhaComMeioNaQuartaCasa)
{
    TFPAPedInc f;
    f.ComGrade = false;
    msgs.responde(BotaoMsg::Sim);
    abre(f, [&] {
        cabecalho(f, pgtoVista);
        produto(f, "PK");
        digita(campo(&f, "REdVrUnit"), "0,01");
        vai(campo(&f, "IEdQt"));
        digita(campo(&f, "IEdQt"), "0,005");
        vai(campo(&f, "EdObsItem"));
        EXPECT_EQ(campo(&f, "REdTLiqGr")->text(), "0,0001");
    });
}

// Fifteen items of distinct products typed with Enter alone, the prices proposed kept or
// typed over: every key is Enter or a character, and every item reaches the database as
// shown.
TEST_F(PedidoTeclas, QuinzeItensSoComEnter)
{
    const auto precoDigitado = [](int n) { return QString::number(n * 10 + 1); };
    for (int n = 1; n <= 15; ++n)
        estoque(QStringLiteral("Q%1").arg(n), QStringLiteral("PRODUTO %1").arg(n), "Não", "PR", QString::number(n), {"50"});
    TFPAPedInc f;
    f.ComGrade = false;
    msgs.responde(BotaoMsg::Sim);
    QString ped;
    abre(f, [&] {
        cabecalho(f, pgtoVista);
        vai(campo(&f, "EdCodProd"));
        for (int n = 1; n <= 15; ++n) {
            SCOPED_TRACE(n);
            ASSERT_EQ(foco(), campo(&f, "EdCodProd")) << (foco() ? foco()->objectName().toStdString() : "");
            QTest::keyClicks(foco(), QStringLiteral("Q%1").arg(n));
            tecla(Qt::Key_Return);
            // A product with one variant brings its colour and type and goes on to the unit;
            // the colour and type are typed where the focus asks for them.
            if (foco() == campo(&f, "EdCodCor")) {
                QTest::keyClicks(foco(), "7");
                tecla(Qt::Key_Return);
            }
            if (foco() == campo(&f, "EdCodTipo")) {
                QTest::keyClicks(foco(), tipo);
                tecla(Qt::Key_Return);
            }
            EXPECT_EQ(campo(&f, "EdCodCor")->text(), "007");
            for (int k = 0; k < 4 && foco() != campo(&f, "REdVrUnit"); ++k)
                tecla(Qt::Key_Return);   // through the unit to the price, the price step shown
            ASSERT_EQ(foco(), campo(&f, "REdVrUnit")) << foco()->objectName().toStdString();
            // Every third price typed over the proposal (the field selected by Enter).
            if (n % 3 == 0) {
                QTest::keyClicks(foco(), precoDigitado(n));
                EXPECT_EQ(campo(&f, "REdVrUnit")->text(), precoDigitado(n));
            }
            tecla(Qt::Key_Return);   // to the quantity
            ASSERT_EQ(foco(), campo(&f, "IEdQt"));
            EXPECT_EQ(campo(&f, "REdVrUnit")->text(), (n % 3 == 0 ? precoDigitado(n) : QString::number(n)) + ",00");
            QTest::keyClicks(foco(), QString::number(n % 4 + 1));
            // Enter until "A&crescentar", then Enter on it.
            for (int k = 0; k < 10 && foco() != botao(&f, "BtnAcresc"); ++k)
                tecla(Qt::Key_Return);
            ASSERT_EQ(foco(), botao(&f, "BtnAcresc"));
            EXPECT_EQ(campo(&f, "REdVrUnit")->text(), (n % 3 == 0 ? precoDigitado(n) : QString::number(n)) + ",00");
            tecla(Qt::Key_Return);
        }
        ped = campo(&f, "EdCodPedido")->text();
    });
    ASSERT_FALSE(ped.isEmpty()) << msgs.textos().join('|').toStdString();
    EXPECT_EQ(conta("select count(*) from PAPEDITEM where FLAG <> 3 and CODPED = ?", {ped}), 15);
    for (int n = 1; n <= 15; ++n) {
        SCOPED_TRACE(n);
        const QVariantList l = {ped, QStringLiteral("Q%1").arg(n)};
        const QString preco = n % 3 == 0 ? precoDigitado(n) : QString::number(n);
        EXPECT_EQ(texto(valorNoBanco("select VRBRUTO from PAPEDITEM where FLAG <> 3 and CODPED = ? and CODPROD = ?", l)), preco);
        EXPECT_EQ(texto(valorNoBanco("select VRLIQ from PAPEDITEM where FLAG <> 3 and CODPED = ? and CODPROD = ?", l)), preco);
        EXPECT_EQ(texto(valorNoBanco("select QT1 from PAPEDITEM where FLAG <> 3 and CODPED = ? and CODPROD = ?", l)),
                  QString::number(n % 4 + 1));
    }
}

// "GA" typed on the grid combo, at 80 ms a key as the typist struck them, while the program
// is busy for a moment between reading the "G" (which chose G12) and the "A": the grid taken
// is GA, the one that begins with what was typed, whether the combo is closed or its list is
// open (Enter then takes the line).  Read at once, the same.
TEST_F(PedidoTeclas, GradeDigitadaNoComboSegueOTempoDasTeclas)
{
    gradeAberta();
    struct Caso {
        const char *nome;
        bool lista;
        int ocupado;   // ms the program spends between reading the two keys
    } const casos[] = {
        {"closed, read at once", false, 0},
        {"closed, the program busy between the keys", false, 600},
        {"its list open, the program busy between the keys", true, 600},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        pedidoComGrade([&](TFPAPedInc &f) {
            QComboBox *g = ateAGrade(f, "PG");
            ASSERT_EQ(foco(), g);
            ASSERT_GE(g->findText("G12"), 0);
            ASSERT_GE(g->findText("GA"), 0);
            g->setCurrentIndex(-1);
            if (c.lista)
                g->showPopup();
            QWidget *alvo = c.lista ? static_cast<QWidget *>(g->view()) : g;
            // A key as the window system hands it: with the time it was struck.
            const ulong inicio = 5000000;
            auto bate = [alvo](int tecla, const QString &texto, ulong tempo) {
                QKeyEvent press(QEvent::KeyPress, tecla, Qt::NoModifier, texto);
                press.setTimestamp(tempo);
                QApplication::sendEvent(alvo, &press);
                QKeyEvent solta(QEvent::KeyRelease, tecla, Qt::NoModifier, texto);
                solta.setTimestamp(tempo + 20);
                QApplication::sendEvent(alvo, &solta);
            };
            bate(Qt::Key_G, "G", inicio);
            std::this_thread::sleep_for(std::chrono::milliseconds(c.ocupado));
            bate(Qt::Key_A, "A", inicio + 80);
            if (c.lista)
                bate(Qt::Key_Return, "\r", inicio + 160);
            EXPECT_FALSE(g->view()->isVisible());
            EXPECT_EQ(g->currentText(), QStringLiteral("GA"));
        });
    }
}

} // namespace

namespace {

// The commissions are NUMERIC(9,2): a number beyond it (9.999.999,99, not the 32 bits the
// engine keeps it in) is refused when the field is left, by the label's name, and nothing
// reaches the generic error of the database.
TEST_F(PedidoTeclas, ComissaoAlemDaColunaRecusadaPeloNomeDoCampo)
{
    TFPAPedInc f;
    f.ComGrade = false;
    f.TipoComiss = "105";
    msgs.responde(BotaoMsg::Sim);
    abre(f, [&] {
        cabecalho(f, pgtoVista);
        struct {
            const char *nome, *depois;
        } const campos[] = {{"REdComiss", "EdObs"}, {"REdComissItem", "EdObsItem"}};
        for (const auto &k : campos) {
            SCOPED_TRACE(k.nome);
            QLineEdit *c = campo(&f, k.nome);
            ASSERT_TRUE(c->isVisible());
            vai(c);
            for (const char *alem : {"9999999999", "10000000"}) {
                msgs.limpa();
                digita(c, alem);
                vai(campo(&f, k.depois));
                EXPECT_EQ(msgs.textos(),
                          QStringList{QStringLiteral("Valor informado em \"Comissão (%)\" excede o limite permitido.")})
                    << alem;
                EXPECT_EQ(foco(), c);
            }
            msgs.limpa();
            digita(c, "9999999,99");
            vai(campo(&f, k.depois));
            EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('|').toStdString();
            vai(c);
            digita(c, "5");
        }
    });
}

} // namespace

namespace {

// Enter in the empty client code opens the client list; the user types a name, Enter three
// times (the search, "&Exportar", the row) and at once the order's observation.  The key
// struck as the list closed reaches the program while the list's window is already hidden
// and the client's code is still being filled in: it belongs to the observation, where the
// focus stands, and is not selected away by the keys that follow.  The order stored keeps
// the client and the observation as typed.
TEST_F(PedidoTeclas, TeclaDigitadaAoFecharAListaDeClientesFicaNaObservacao)
{
    const std::unique_ptr<TFClLoc> dona = listaDeClientes();
    TFPAPedInc f;
    f.ComGrade = false;
    msgs.responde(BotaoMsg::Sim);   // "Deseja incluir novo pedido ?"
    QString ped, busca;
    abre(f, [&] {
        digita(campo(&f, "EdCodVend"), QString::number(vend));
        vai(campo(&f, "EdCodCliente"));
        campo(&f, "EdCodCliente")->clear();
        vx::teste::DialogosTeste lista;
        lista.espera<TFClLoc>([&](TFClLoc &l) {
            // The name, the three Enters and the observation's first key, all read by the
            // list's window: the last one once the list has closed.
            teste::TeclasNaFila(&l, QStringLiteral("LOJA\r\r\rO"));
            EXPECT_TRUE(QTest::qWaitFor([&] { return !l.isVisible(); }, 5000));
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
            busca = l.EdLoc->text();
            // The rest, struck while the client's code is filled in.
            teste::TeclasNaFila(&f, QStringLiteral("BS14"));
        });
        tecla(Qt::Key_Return);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(busca, QStringLiteral("LOJA"));
        EXPECT_EQ(campo(&f, "EdCliente")->text(), QStringLiteral("LOJA CENTRAL"));
        EXPECT_EQ(foco(), campo(&f, "EdObs"));
        EXPECT_EQ(campo(&f, "EdObs")->text(), QStringLiteral("OBS14"));
        QComboBox *p = combo(&f, "DBLkupCBoxFPgto");
        p->setCurrentIndex(p->findData(pgtoVista));
        QComboBox *t = combo(&f, "DBLkupCBoxPAPedTipo");
        t->setCurrentIndex(t->findData(tipoVenda));
        produto(f, "P1");
        digita(campo(&f, "REdVrUnit"), "12");
        quantidade(f, "2");
        QTest::mouseClick(botao(&f, "BtnAcresc"), Qt::LeftButton);
        ped = campo(&f, "EdCodPedido")->text();
    });
    ASSERT_FALSE(ped.isEmpty()) << msgs.textos().join('|').toStdString();
    EXPECT_EQ(valorNoBanco("select OBS from PAPED where CODIGO = ?", {ped}).toString(), QStringLiteral("OBS14"));
    EXPECT_EQ(valorNoBanco("select CODCLIENTE from PAPED where CODIGO = ?", {ped}).toInt(), cliente);
}

} // namespace
