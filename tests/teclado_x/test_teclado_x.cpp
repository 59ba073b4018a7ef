// The keyboard as a typist uses it, under a real X server (tests/scripts/teclado_x.sh starts
// Xvfb and a window manager): the whole program made as it starts, its forms opened by their
// menu items, and every key typed through the X server (xdotool, XTest) at a typist's pace,
// so that the window system decides, as on a desktop, which window a key is addressed to
// while the program opens and closes lists, questions and choosers.
//
// Nothing is waited on by the clock: each step waits until the program shows what the
// step needs (the form with the keyboard, the list closed, the question up) and fails only
// after a long bound, so that a loaded machine only makes the test slower.

#include "teclado_x/teclado_x_comum.h"

#include "core/configbd/tfconfigbd.h"
#include "core/db/conexao.h"
#include "core/menus/menus_modulos.h"
#include "core/loc/formloc.h"
#include "core/menus/menus_principais.h"
#include "core/modulos/tfmodule.h"
#include "core/ui/modal.h"
#include "core/ui/teclado_adiante.h"
#include "catalogue/compos_loc.h"
#include "catalogue/corloc.h"
#include "catalogue/tipcalcloc.h"
#include "catalogue/tfmdprodloc.h"
#include "catalogue/tfmpcorloc.h"
#include "catalogue/tfmpprodloc.h"
#include "catalogue/tfmptipoloc.h"
#include "catalogue/tfpaprodloc.h"
#include "purchasing/pedido_mp_comum.h"
#include "sales/pedido_inc.h"
#include "core/principal/tfprincipal.h"
#include "programa/programa_montado.h"
#include "support/cadastros_teste.h"
#include "support/nome_tecla.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <signal.h>

#include <atomic>
#include <chrono>
#include <algorithm>
#include <array>
#include <functional>
#include <iostream>
#include <memory>
#include <thread>

namespace vx::teste {
namespace {

// A key struck once is read once, however long the typist's keys wait between its press and
// its release on a loaded machine: the X server the tests run under repeats no key (with its
// repeat on, a "b" held 1.5 s became "BBBBBBBBBBBBBBB...", as a walk under load stored a form of
// payment "bbbbbbbboleto 30").
TEST_F(TecladoX, TeclaSeguradaPelaCargaEntraUmaVez)
{
    abre(QStringLiteral("MenuOutrosTC"), [&](QDialog &form, Datilografa &d, RegistroTeclas &) {
        QLineEdit *tipo = form.findChild<QLineEdit *>(QStringLiteral("EdTipo"));
        ASSERT_TRUE(tipo);
        ASSERT_TRUE(d.espera([&] { return FocoEm(tipo); })) << NaGui(OndeEstaOTeclado);
        ASSERT_TRUE(d.segura(QStringLiteral("b"), 1500));
        ASSERT_TRUE(d.digita(QStringLiteral("ota"), Ritmo(30)));
        ASSERT_TRUE(d.espera([&] { return tipo->text().size() >= 4; })) << NaGui([&] { return tipo->text().toStdString(); });
        // Any key still coming read too.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_EQ(NaGui([&] { return tipo->text().toUpper().toStdString(); }), "BOTA");
    });
}

// The city typed ahead of its list on the client form: its first letter opens the city list,
// the rest of the name is the list's search, Enter searches, takes the city and leaves the
// field, and the CEP follows at once.  The same in the first, the second and the third entry
// of the form in one run of the program (each entry saved, its message answered), at the
// pace of a fast, a usual and a slow typist.
TEST_F(TecladoX, CidadeDigitadaAdianteEmCadaEntradaDoCliente)
{
    struct Entrada {
        const char *nome, *cidade, *cep;
        int intervalo;
    };
    const Entrada entradas[] = {{"CLIENTE UM", "FORTALEZA", "60010000", 120},
                                {"CLIENTE DOIS", "SOBRAL", "62010000", 80},
                                {"CLIENTE TRES", "CRATO", "63100000", 30}};
    abre(QStringLiteral("MenuPAClientePFInc"), [&](QDialog &form, Datilografa &d, RegistroTeclas &registro) {
        auto campo = [&form](const char *nome) { return form.findChild<QLineEdit *>(QString::fromLatin1(nome)); };
        QLineEdit *cpf = campo("MEdCPF");
        QLineEdit *cidade = campo("EdCidade");
        QLineEdit *uf = campo("EdUF");
        QLineEdit *cep = campo("MEdCEP");
        auto *gravar = form.findChild<QAbstractButton *>(QStringLiteral("BtnGravar"));
        ASSERT_TRUE(cpf && cidade && uf && cep && gravar) << "not the client form: " << form.metaObject()->className();
        for (int i = 0; i < 3; ++i) {
            const Entrada &e = entradas[i];
            SCOPED_TRACE(QStringLiteral("entry %1 of the form, %2 ms a key").arg(i + 1).arg(e.intervalo).toStdString());
            ASSERT_TRUE(d.espera([&] { return FocoEm(cpf); })) << "the form did not get the keyboard: " << NaGui(OndeEstaOTeclado);
            // From the CPF to the city by Enter, the name typed on the way.
            ASSERT_TRUE(d.digita(QStringLiteral("\n\n\n") + QLatin1String(e.nome) + QStringLiteral("\n\n\n\n\n\n"), 30));
            ASSERT_TRUE(d.espera([&] { return FocoEm(cidade); })) << "Enter did not reach the city: " << NaGui(OndeEstaOTeclado);
            NaGui([&] { registro.limpa(); return true; });
            ASSERT_TRUE(d.digita(QLatin1String(e.cidade) + QStringLiteral("\n\n\n\n") + QLatin1String(e.cep), e.intervalo));
            // Every key read: the list closed, the CEP typed.
            const bool chegou = d.espera([&] {
                return QApplication::activeModalWidget() == &form && SoDigitos(cep->text()) == QLatin1String(e.cep);
            });
            const QString lido = NaGui([&] {
                return QStringLiteral("city \"%1\"/%2, CEP \"%3\"; the keys went: %4")
                    .arg(cidade->text(), uf->text(), cep->text(), registro.texto());
            });
            EXPECT_TRUE(chegou && NaGui([&] { return cidade->text().toUpper() == QLatin1String(e.cidade) && uf->text() == QLatin1String("CE"); }))
                << lido.toStdString();
            if (!chegou)
                return;
            // Saved by the keyboard: Tab on to "Gravar" (Enter stays in the memo before it),
            // Enter on it; the message that says so answered with Enter once it is up.
            for (int tabs = 0; tabs < 20 && !NaGui([&] { return FocoEm(gravar); }); ++tabs) {
                QWidget *antes = NaGui([] { return QApplication::focusWidget(); });
                ASSERT_TRUE(d.digita(QStringLiteral("\t"), 30));
                ASSERT_TRUE(d.espera([&] { return QApplication::focusWidget() != antes; }))
                    << "Tab did not move on: " << NaGui(OndeEstaOTeclado);
            }
            ASSERT_TRUE(NaGui([&] { return FocoEm(gravar); })) << "Tab did not reach Gravar: " << NaGui(OndeEstaOTeclado);
            ASSERT_TRUE(d.digita(QStringLiteral("\n"), 30));
            ASSERT_TRUE(d.espera([&] { return TemTeclado(qobject_cast<QMessageBox *>(QApplication::activeModalWidget())); }))
                << "no message after the save: " << NaGui(OndeEstaOTeclado);
            ASSERT_TRUE(d.digita(QStringLiteral("\n"), 30));
            ASSERT_TRUE(d.espera([&] { return !qobject_cast<QMessageBox *>(QApplication::activeModalWidget()); }));
        }
    });
    const auto linhas = banco_.conexao().linhas(
        QStringLiteral("select NOME, upper(CIDADE), UF, CEP from CLIENTE where NOME like 'CLIENTE %' order by CODIGO"));
    QStringList gravados;
    for (const QVariantList &l : linhas)
        gravados << l.value(0).toString() + QLatin1Char('|') + l.value(1).toString() + QLatin1Char('|') + l.value(2).toString()
                        + QLatin1Char('|') + SoDigitos(l.value(3).toString());
    EXPECT_EQ(gravados.join(QLatin1Char(' ')).toStdString(),
              "CLIENTE UM|FORTALEZA|CE|60010000 CLIENTE DOIS|SOBRAL|CE|62010000 CLIENTE TRES|CRATO|CE|63100000");
}

// The order form's registers: a salesperson, a payment, a client, a colour and a type, and the
// products itens (code, name, sale price); no grid.
void CadastraParaOPedido(db::Conexao &c, const std::vector<std::array<const char *, 3>> &itens)
{
    for (const char *sql : {"update CONTROLE set GRADE = 'Não'",
                            "insert into FUNCION (CODIGO, NOME, CARGO, FLAG) values (1, 'VENDEDOR UM', 'Vendedor(a)', 1)",
                            "insert into FPGTO (CODIGO, DESCR, TXFINANC, FLAG) values (9, 'A VISTA', 0, 1)",
                            "insert into CLIENTE (CODIGO, NOME, PJ, FLAG) values (1, 'CALCADOS PJ LTDA', 'Sim', 1)",
                            "insert into COR (CODIGO, TIPO, FLAG) values ('001', 'PRETO', 1)",
                            "insert into TIPCALC (CODIGO, TIPO, FLAG) values ('1', 'SAPATO', 1)"})
        c.executa(QString::fromUtf8(sql));
    for (const auto &i : itens)
        c.executa(QStringLiteral("insert into PAESTOQUE (CODPROD, PROD, CODCOR, CODTIPO, QT1, UNID, VRCUSTO, VRVENDA, "
                                 "COMISS, ESTMIN, ESTMAX, GRADE, FLAG) values (?, ?, '001', '1', 100, 'PR', 0, ?, 0, 0, 0, "
                                 "'Não', 1)"),
                  {QLatin1String(i[0]), QLatin1String(i[1]), QString::fromLatin1(i[2]).toInt()});
}

// The order's header as the user leaves it (salesperson, payment, sale type, client), the item
// cleared; on the program's thread.
void PreencheCabecalho(TFPAPedInc &pedido)
{
    auto campo = [&pedido](const char *nome) { return pedido.findChild<QLineEdit *>(QString::fromLatin1(nome)); };
    pedido.semSaidas([&] {
        campo("EdCodVend")->setText(QStringLiteral("1"));
        campo("EdVend")->setText(QStringLiteral("VENDEDOR UM"));
        auto *pgto = pedido.findChild<QComboBox *>(QStringLiteral("DBLkupCBoxFPgto"));
        pgto->setCurrentIndex(pgto->findData(9));
        auto *tipo = pedido.findChild<QComboBox *>(QStringLiteral("DBLkupCBoxPAPedTipo"));
        tipo->setCurrentIndex(std::max(0, tipo->count() - 1));
        campo("EdCodCliente")->setText(QStringLiteral("1"));
        campo("EdCliente")->setText(QStringLiteral("CALCADOS PJ LTDA"));
        pedido.LimpaItem();
    });
}

// The item on the form added by the keyboard: one pair, Enter on to "A&crescentar" and on it;
// the new order's question answered with Enter once it is up.
void AcrescentaPeloTeclado(QDialog &form, Datilografa &d)
{
    auto *produto = form.findChild<QLineEdit *>(QStringLiteral("EdCodProd"));
    auto *acrescentar = form.findChild<QAbstractButton *>(QStringLiteral("BtnAcresc"));
    ASSERT_TRUE(d.digita(QStringLiteral("1"), 30));
    for (int n = 0; n < 10 && !NaGui([&] { return FocoEm(acrescentar); }); ++n) {
        QWidget *antes = NaGui([] { return QApplication::focusWidget(); });
        ASSERT_TRUE(d.digita(QStringLiteral("\n"), 30));
        ASSERT_TRUE(d.espera([&] { return QApplication::focusWidget() != antes; }))
            << "Enter did not move on: " << NaGui(OndeEstaOTeclado);
    }
    ASSERT_TRUE(NaGui([&] { return FocoEm(acrescentar); })) << "Enter did not reach A&crescentar: " << NaGui(OndeEstaOTeclado);
    ASSERT_TRUE(d.digita(QStringLiteral("\n"), 30));
    ASSERT_TRUE(d.espera([&] {
        return TemTeclado(qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) || FocoEm(produto);
    })) << "the item was not added: " << NaGui(OndeEstaOTeclado);
    if (NaGui([] { return qobject_cast<QMessageBox *>(QApplication::activeModalWidget()) != nullptr; })) {
        ASSERT_TRUE(d.digita(QStringLiteral("\n"), 30));
    }
}

// The focus moves and the unit price's writes, noted among the keys (a failure's trace).
void NotaFocoEPreco(QDialog &form, RegistroTeclas &registro)
{
    auto *preco = form.findChild<QLineEdit *>(QStringLiteral("REdVrUnit"));
    QObject::connect(qApp, &QApplication::focusChanged, &registro, [&registro](QWidget *, QWidget *novo) {
        registro.nota(QStringLiteral("foco>") + (novo ? novo->objectName() : QStringLiteral("-")));
    });
    QObject::connect(form.windowHandle(), &QWindow::focusObjectChanged, &registro, [&registro, &form](QObject *o) {
        if (QApplication::activeWindow() != &form)
            registro.nota(QStringLiteral("foco-sem-teclado>") + (o ? o->objectName() : QStringLiteral("-")));
    });
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, &registro, [&registro](QWindow *j) {
        registro.nota(QStringLiteral("teclado>") + (j ? j->title() : QStringLiteral("-")));
    });
    QObject::connect(preco, &QLineEdit::textChanged, &registro, [&registro](const QString &t) {
        registro.nota(QStringLiteral("REdVrUnit=") + t);
    });
}

} // namespace

void TecladoX::itensPeloTeclado(const std::vector<ItemDigitado> &itens, const DigitaItem &digita)
{
    std::vector<std::array<const char *, 3>> produtos;
    QStringList guardados;
    for (const ItemDigitado &i : itens) {
        produtos.push_back({i.codigo, i.nome, i.venda});
        guardados << QStringLiteral("%1|%2").arg(QLatin1String(i.codigo)).arg(QString::fromLatin1(i.digitado).toInt() * 100);
    }
    CadastraParaOPedido(banco_.conexao(), produtos);
    FModule->IBDSControle->close();
    ConfiguraMenu(*static_cast<TFPrincipal *>(principal_)->Menus);
    abre(QStringLiteral("MenuPAPedidoInc"), [&](QDialog &form, Datilografa &d, RegistroTeclas &registro) {
        auto *pedido = qobject_cast<TFPAPedInc *>(&form);
        ASSERT_TRUE(pedido) << "not the order form: " << form.metaObject()->className();
        auto campo = [&form](const char *nome) { return form.findChild<QLineEdit *>(QString::fromLatin1(nome)); };
        QLineEdit *produto = campo("EdCodProd");
        QLineEdit *preco = campo("REdVrUnit");
        QLineEdit *quantidade = campo("IEdQt");
        ASSERT_TRUE(produto && preco && quantidade);
        ASSERT_TRUE(d.espera([&] { return TemTeclado(&form); })) << "the form did not get the keyboard: " << NaGui(OndeEstaOTeclado);
        NaGui([&] {
            PreencheCabecalho(*pedido);
            NotaFocoEPreco(form, registro);
            return true;
        });
        for (const ItemDigitado &i : itens) {
            SCOPED_TRACE(QStringLiteral("item %1, 30 ms a key").arg(QLatin1String(i.codigo)).toStdString());
            ASSERT_TRUE(d.espera([&] { return FocoEm(produto) && produto->text().isEmpty(); }))
                << "the product code did not get the keyboard: " << NaGui(OndeEstaOTeclado);
            NaGui([&] { registro.limpa(); return true; });
            digita(i, d);
            if (::testing::Test::HasFatalFailure())
                return;
            const bool chegou = d.espera([&] { return QApplication::activeModalWidget() == &form && FocoEm(quantidade); });
            const QString lido = NaGui([&] {
                return QStringLiteral("product \"%1\", price \"%2\"; the keys went: %3").arg(produto->text(), preco->text(), registro.texto());
            });
            EXPECT_TRUE(chegou && NaGui([&] { return produto->text() + QLatin1Char('|') + preco->text(); })
                                      == QLatin1String(i.codigo) + QLatin1Char('|') + QLatin1String(i.digitado) + QStringLiteral(",00"))
                << lido.toStdString();
            if (!chegou)
                return;
            AcrescentaPeloTeclado(form, d);
            if (::testing::Test::HasFatalFailure())
                return;
        }
        ASSERT_TRUE(d.espera([&] { return FocoEm(produto) && produto->text().isEmpty(); }))
            << "the last item was not added: " << NaGui(OndeEstaOTeclado);
    });
    EXPECT_EQ(LinhasDe(banco_.conexao(), QStringLiteral("select CODPROD, cast(VRBRUTO * 100 as integer) from PAPEDITEM order by CODPROD"))
                  .join(QLatin1Char(' '))
                  .toStdString(),
              guardados.join(QLatin1Char(' ')).toStdString());
}

namespace {

// The unit price typed ahead on the order form, right after the product's lookup list: Enter
// in the empty product code opens the list, its name is the search, Enter searches, goes to
// "Exportar" and takes the row, the next Enter leaves the unit for the price and the price
// follows at once, before the program has shown the form again.  What the price field held
// (the product's own price, or "0,00") is typed over, never joined: in the first and the
// second item of one order in one run of the program, each added by Enter on "A&crescentar",
// on a busy server (the keys wait for the program); the stored items hold the prices typed.
TEST_F(TecladoX, PrecoDigitadoAdianteDepoisDaListaDeProdutos)
{
    // A busy server: every statement waits a while first, so that the keys struck while the
    // list takes its row and the form loads it wait for the program.
    struct Lento {
        Lento() { antes = db::InstalaAntesDoComando([] { std::this_thread::sleep_for(std::chrono::milliseconds(40)); }); }
        ~Lento() { db::InstalaAntesDoComando(antes); }
        db::GanchoComando antes;
    } lento;
    // A product without a price ("0,00" shown) and one with one.
    itensPeloTeclado({{"P1", "SANDALIA", "0", "11"}, {"P2", "BOTA", "50", "73"}}, [](const ItemDigitado &i, Datilografa &d) {
        ASSERT_TRUE(d.digita(QStringLiteral("\n") + QLatin1String(i.nome) + QStringLiteral("\n\n\n\n") + QLatin1String(i.digitado)
                                 + QStringLiteral("\t"),
                             30));
    });
}

// The window manager held back (stopped) while it has a window to show: a window the program
// shows is mapped, and given the keyboard, only once it goes on, as when a busy machine keeps
// it waiting.  Let go when the object goes (a failed step included).
class GerenciadorParado {
public:
    GerenciadorParado() : pid_(qEnvironmentVariableIntValue("VX_GERENCIADOR_JANELAS"))
    {
        parado_ = pid_ > 0 && ::kill(pid_t(pid_), SIGSTOP) == 0;
    }
    ~GerenciadorParado() { solta(); }
    GerenciadorParado(const GerenciadorParado &) = delete;
    GerenciadorParado &operator=(const GerenciadorParado &) = delete;
    bool parado() const { return parado_; }
    void solta()
    {
        if (parado_)
            ::kill(pid_t(pid_), SIGCONT);
        parado_ = false;
    }

private:
    int pid_;
    bool parado_ = false;
};

// The product's name typed while the product list waits for the window manager to give it the
// keyboard (the list shown by the program, the keyboard still with the order form beneath it):
// every key reaches the list's search, the row taken is the one typed, and the price typed
// after it is the item's.  For the first, second and third item of one order (the same list
// shown again), each typed well after the program showed the list.
TEST_F(TecladoX, NomeDigitadoAntesDeAListaTerOTecladoChegaABusca)
{
    itensPeloTeclado({{"P1", "SANDALIA", "0", "11"}, {"P2", "BOTA", "50", "73"}, {"P3", "CHINELO", "20", "25"}},
                      [](const ItemDigitado &i, Datilografa &d) {
                          GerenciadorParado parado;
                          ASSERT_TRUE(parado.parado()) << "the window manager could not be held back (VX_GERENCIADOR_JANELAS: "
                                                          "run it through tests/scripts/teclado_x.sh)";
                          ASSERT_TRUE(d.digita(QStringLiteral("\n"), 30));
                          ASSERT_TRUE(d.espera([&] {
                              auto *lista = qobject_cast<FormLoc *>(QApplication::activeModalWidget());
                              return lista && lista->isVisible();
                          })) << "Enter did not open the product list: " << NaGui(OndeEstaOTeclado);
                          // Well after the program showed it, the list still without the keyboard.
                          std::this_thread::sleep_for(std::chrono::milliseconds(600));
                          ASSERT_TRUE(d.digita(QLatin1String(i.nome), 30));
                          parado.solta();
                          ASSERT_TRUE(d.digita(QStringLiteral("\n\n\n\n") + QLatin1String(i.digitado) + QStringLiteral("\t"), 30));
                      });
}

// Keys held while a window over the order form had the keyboard (as a lookup list holds the
// keys typed as it closes), handed back to the form while the X server still gives the
// keyboard to that window: from the unit, Tab to the unit price, "73", Tab.  The Tab enters
// the price panel then, in the order of the keys: its step writes the product's price (50,00)
// once, and "73" is typed over it; when the form gets the keyboard afterwards the step does
// not run again.  The price shown, and the item added by the keyboard, hold 73,00.
TEST_F(TecladoX, TeclasDevolvidasAoPedidoSemTecladoEntramNoPainelDoPrecoUmaVez)
{
    CadastraParaOPedido(banco_.conexao(), {{"P2", "BOTA", "50"}});
    FModule->IBDSControle->close();
    ConfiguraMenu(*static_cast<TFPrincipal *>(principal_)->Menus);
    abre(QStringLiteral("MenuPAPedidoInc"), [&](QDialog &form, Datilografa &d, RegistroTeclas &registro) {
        auto *pedido = qobject_cast<TFPAPedInc *>(&form);
        ASSERT_TRUE(pedido) << "not the order form: " << form.metaObject()->className();
        auto campo = [&form](const char *nome) { return form.findChild<QLineEdit *>(QString::fromLatin1(nome)); };
        QLineEdit *preco = campo("REdVrUnit");
        QLineEdit *quantidade = campo("IEdQt");
        auto *unidade = form.findChild<QComboBox *>(QStringLiteral("CBoxUnid"));
        ASSERT_TRUE(preco && quantidade && unidade);
        ASSERT_TRUE(d.espera([&] { return TemTeclado(&form); })) << "the form did not get the keyboard: " << NaGui(OndeEstaOTeclado);
        int precosDoProduto = 0;
        QPointer<QWidget> outra;
        NaGui([&] {
            PreencheCabecalho(*pedido);
            NotaFocoEPreco(form, registro);
            QObject::connect(preco, &QLineEdit::textChanged, &registro, [&precosDoProduto](const QString &t) {
                precosDoProduto += t == QLatin1String("50,00");
            });
            pedido->semSaidas([&] {
                campo("EdCodProd")->setText(QStringLiteral("P2"));
                campo("EdCodCor")->setText(QStringLiteral("001"));
                campo("EdCodTipo")->setText(QStringLiteral("1"));
                unidade->setFocus(Qt::OtherFocusReason);
            });
            // Another window of the program over the form takes the keyboard.
            outra = new QLineEdit(&form);
            outra->setWindowFlag(Qt::Window);
            outra->setWindowTitle(QStringLiteral("outra"));
            outra->setAttribute(Qt::WA_DeleteOnClose);
            outra->show();
            outra->activateWindow();
            return true;
        });
        ASSERT_TRUE(d.espera([&] { return TemTeclado(outra) && form.focusWidget() == unidade; }))
            << "the other window did not get the keyboard: " << NaGui(OndeEstaOTeclado);
        NaGui([&] {
            registro.limpa();
            TeclasAdiante guarda(outra, unidade, TeclasAdiante::Modo::Devolve);
            for (const auto &[tecla, texto] : std::vector<std::pair<int, QString>>{
                     {Qt::Key_Tab, QString()}, {Qt::Key_7, QStringLiteral("7")}, {Qt::Key_3, QStringLiteral("3")}, {Qt::Key_Tab, QString()}})
                for (QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease})
                    guarda.guarda(QKeyEvent(t, tecla, Qt::NoModifier, texto));
            return true;
        });
        // Every key handed on (the focus in the quantity), then the keyboard back to the form.
        ASSERT_TRUE(d.espera([&] { return form.focusWidget() == quantidade; }))
            << "the keys did not reach the form: " << NaGui([&] { return registro.texto(); }).toStdString();
        NaGui([&] {
            // Handed on while the other window had the keyboard: the X server gave it to the
            // form only after the first key was read, if at all.
            const QString traco = registro.texto();
            const qsizetype teclado = traco.indexOf(QLatin1String("teclado>"));
            EXPECT_TRUE(teclado < 0 || teclado > traco.indexOf(QLatin1String("CBoxUnid:")))
                << "the form had the keyboard before the keys were handed on: " << traco.toStdString();
            outra->close();
            form.activateWindow();
            return true;
        });
        ASSERT_TRUE(d.espera([&] { return FocoEm(quantidade); })) << "the form did not get the keyboard back: " << NaGui(OndeEstaOTeclado);
        const QString lido = NaGui([&] { return QStringLiteral("price \"%1\"; the keys went: %2").arg(preco->text(), registro.texto()); });
        EXPECT_EQ(NaGui([&] { return preco->text(); }).toStdString(), "73,00") << lido.toStdString();
        EXPECT_EQ(NaGui([&] { return precosDoProduto; }), 1) << "the price step ran " << NaGui([&] { return precosDoProduto; })
                                                               << " times; " << lido.toStdString();
        // The keyboard taken away and given back: to another window of the program and back
        // (its close), then, as the window system does when it is slow to hand the keyboard
        // on, to no window for a moment.  The form is where it was: no panel is entered again.
        NaGui([&] {
            outra = new QLineEdit(&form);
            outra->setWindowFlag(Qt::Window);
            outra->setAttribute(Qt::WA_DeleteOnClose);
            outra->show();
            outra->activateWindow();
            return true;
        });
        ASSERT_TRUE(d.espera([&] { return TemTeclado(outra); })) << "the other window did not get the keyboard: " << NaGui(OndeEstaOTeclado);
        NaGui([&] {
            outra->close();
            form.activateWindow();
            return true;
        });
        ASSERT_TRUE(d.espera([&] { return FocoEm(quantidade); })) << "the form did not get the keyboard back: " << NaGui(OndeEstaOTeclado);
        NaGui([&] {
            QApplication::setActiveWindow(nullptr);
            QApplication::setActiveWindow(&form);
            return true;
        });
        EXPECT_EQ(NaGui([&] { return preco->text(); }).toStdString(), "73,00")
            << "after the keyboard came back: " << NaGui([&] { return registro.texto(); }).toStdString();
        AcrescentaPeloTeclado(form, d);
    });
    EXPECT_EQ(LinhasDe(banco_.conexao(), QStringLiteral("select CODPROD, cast(VRBRUTO * 100 as integer) from PAPEDITEM order by CODPROD"))
                  .join(QLatin1Char(' '))
                  .toStdString(),
              "P2|7300");
}

// A path typed into the database location's file chooser: the chooser's completion list
// opens on the first letters of a name and the rest is typed while it is up.  Every key is
// the chooser's: the name typed and Enter choose the file, Esc closes the list and then the
// chooser; the location form beneath gets none of them (its "Procurar..." pressed again,
// its "Gravar", its abandon on Esc).  Then a whole name typed on at once after Alt+P.
TEST_F(TecladoX, CaminhoDigitadoNoEscolhedorDeArquivo)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QDir dir(pasta.path());
    for (const char *nome : {"arquivo1.fdb", "arquivo2.fdb", "arquivo3.fdb"}) {
        QFile f(dir.filePath(QString::fromLatin1(nome)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(dir.mkdir(QStringLiteral("arquivos")));
    auto *config = static_cast<TFPrincipal *>(principal_)->configBD();
    config->PastaPrograma = pasta.path();

    struct Caso {
        const char *nome, *resto, *escolhido;
    };
    // Typed after "arq", once the completion list is up.
    const Caso casos[] = {{"the rest of the name and Enter", "uivo2.fdb\n", "arquivo2.fdb"},
                          {"Esc twice", "u\x1b\x1b", ""}};
    abre(QStringLiteral("MenuOutrosConfigBD"), [&](QDialog &form, Datilografa &d, RegistroTeclas &registro) {
        ASSERT_EQ(&form, config) << "not the location form: " << form.metaObject()->className();
        auto *arquivo = form.findChild<QLineEdit *>(QStringLiteral("EdArquivo"));
        ASSERT_TRUE(arquivo);
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.nome);
            ASSERT_TRUE(d.espera([&] { return TemTeclado(&form); })) << "the form did not get the keyboard: " << NaGui(OndeEstaOTeclado);
            NaGui([&] { arquivo->clear(); return true; });
            ASSERT_TRUE(d.digita(QStringLiteral("{alt+p}"), 30));
            QPointer<QFileDialog> escolhedor;
            ASSERT_TRUE(d.espera([&] {
                escolhedor = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
                return TemTeclado(escolhedor) && QApplication::focusWidget()
                       && QApplication::focusWidget()->objectName() == QLatin1String("fileNameEdit");
            })) << "the chooser did not open with the keyboard in its name: " << NaGui(OndeEstaOTeclado);
            NaGui([&] { registro.limpa(); return true; });
            ASSERT_TRUE(d.digita(QStringLiteral("arq"), 80));
            ASSERT_TRUE(d.espera([] {
                auto *p = qobject_cast<QAbstractItemView *>(QApplication::activePopupWidget());
                return p && p->isVisible();
            })) << "the completion list did not open";
            ASSERT_TRUE(d.digita(QLatin1String(c.resto), 80));
            ASSERT_TRUE(d.espera([&] { return !escolhedor || !escolhedor->isVisible(); }))
                << "the chooser stayed open; the keys went: " << NaGui([&] { return registro.texto(); }).toStdString();
            const QStringList naBase = NaGui([&] { return registro.em(&form); });
            EXPECT_TRUE(naBase.isEmpty()) << "keys for the chooser reached the form beneath: " << naBase.join(QLatin1Char(' ')).toStdString()
                                          << "; all keys: " << NaGui([&] { return registro.texto(); }).toStdString();
            ASSERT_TRUE(NaGui([&] { return form.isVisible(); })) << "the form beneath was closed";
            const QString esperado = *c.escolhido ? QDir::cleanPath(dir.filePath(QLatin1String(c.escolhido))) : QString();
            EXPECT_EQ(NaGui([&] { return arquivo->text(); }).toStdString(), esperado.toStdString());
        }
        // The whole name typed on at once after Alt+P, ahead of the chooser: its first
        // letters, struck while the button is pressed, are the chooser's too.
        ASSERT_TRUE(d.espera([&] { return TemTeclado(&form); })) << "the form did not get the keyboard: " << NaGui(OndeEstaOTeclado);
        NaGui([&] { arquivo->clear(); return true; });
        ASSERT_TRUE(d.digita(QStringLiteral("{alt+p}arquivo3.fdb\n"), 30));
        EXPECT_TRUE(d.espera([&] { return TemTeclado(&form) && !arquivo->text().isEmpty(); }))
            << "the name typed ahead of the chooser did not choose the file: " << NaGui(OndeEstaOTeclado)
            << "; the keys went: " << NaGui([&] { return registro.texto(); }).toStdString();
        EXPECT_EQ(NaGui([&] { return arquivo->text(); }).toStdString(),
                  QDir::cleanPath(dir.filePath(QStringLiteral("arquivo3.fdb"))).toStdString());
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("DatabaseName.INI")))) << "the form's Gravar was pressed";
    });
}

TEST_P(TecladoXEnter, TresEntradasPorEnterAteOBotaoPrincipal)
{
    const FormPorEnter &f = GetParam();
    entraPorEnter(f.item, f.botao, f.preparo, f.entradas);
    EXPECT_EQ(LinhasDe(banco_.conexao(), f.consulta).join(QLatin1Char('\n')).toStdString(),
              f.gravado.join(QLatin1Char('\n')).toStdString())
        << f.consulta.toStdString();
}

// The finished product's stock entry: a new product, typed whole (its data panel, the NCM
// among them, and a quantity in the first size), then the same product again, then another.
// The unit is chosen in the combo's list by the keyboard (Down opens it, Enter takes a line,
// Esc closes it), and the typist's next Enter leaves the combo for the NCM.
const QStringList coresETipos{QStringLiteral("insert into COR (CODIGO, TIPO, FLAG) values ('001', 'PRETO', 1)"),
                              QStringLiteral("insert into TIPCALC (CODIGO, TIPO, FLAG) values ('1', 'SANDALIA', 1)")};

QList<QPair<QString, QString>> EntradaPA(const char *codigo, const char *nome, const char *unidade, const char *ncm,
                                         const char *quant)
{
    return {{QStringLiteral("EdCodProd"), QLatin1String(codigo)},
            {QStringLiteral("EdProd"), QLatin1String(nome)},
            {QStringLiteral("EdCodCor"), QStringLiteral("001")},
            {QStringLiteral("EdCodTipo"), QStringLiteral("1")},
            {QStringLiteral("EdDescr"), QStringLiteral("COURO")},
            {QStringLiteral("REdVrCusto"), QStringLiteral("30")},
            {QStringLiteral("REdVrVenda"), QStringLiteral("50")},
            {QStringLiteral("CBoxUnid"), QLatin1String(unidade)},
            {QStringLiteral("EdNCM"), QLatin1String(ncm)},
            {QStringLiteral("EdQt1"), QLatin1String(quant)}};
}

// The same product entered without sizes (its quantity in one field), its unit the first.
QList<QPair<QString, QString>> EntradaPASemGrade(const char *codigo, const char *nome, const char *ncm, const char *quant)
{
    QList<QPair<QString, QString>> r = EntradaPA(codigo, nome, "", ncm, quant);
    r.removeIf([](const auto &v) { return v.first == QLatin1String("CBoxUnid"); });
    for (auto &v : r)
        if (v.first == QLatin1String("EdQt1"))
            v.first = QStringLiteral("IEdQt");
    return r;
}

QList<QPair<QString, QString>> EntradaMP(const char *unidade, const char *ncm, const char *quant)
{
    return {{QStringLiteral("EdCodProd"), QStringLiteral("m1")},     {QStringLiteral("EdCodFornec"), QStringLiteral("1")},
            {QStringLiteral("CBoxUnid"), QLatin1String(unidade)}, {QStringLiteral("EdNCM"), QLatin1String(ncm)},
            {QStringLiteral("IEdQt"), QLatin1String(quant)}};
}

QList<QPair<QString, QString>> ContaCorrente(const char *conta, const char *agencia, const char *titular)
{
    return {{QStringLiteral("EdConta"), QLatin1String(conta)},
            {QStringLiteral("EdCodBanco"), QStringLiteral("1")},
            {QStringLiteral("EdAgencia"), QLatin1String(agencia)},
            {QStringLiteral("EdTitular"), QLatin1String(titular)}};
}

QList<QPair<QString, QString>> FormaPgto(const char *descr, const char *taxa, const char *comiss, const char *parcelas,
                                         const char *primeira, const char *resto)
{
    return {{QStringLiteral("EdDescr"), QLatin1String(descr)},         {QStringLiteral("EdTxFinanc"), QLatin1String(taxa)},
            {QStringLiteral("EdComiss"), QLatin1String(comiss)},       {QStringLiteral("EdQtParc"), QLatin1String(parcelas)},
            {QStringLiteral("EdParcP"), QLatin1String(primeira)},      {QStringLiteral("EdParcR"), QLatin1String(resto)}};
}

// One field typed in each entry, the same field.
QList<QList<QPair<QString, QString>>> UmCampo(const char *campo, std::initializer_list<const char *> textos)
{
    QList<QList<QPair<QString, QString>>> r;
    for (const char *t : textos)
        r.append({{QLatin1String(campo), QLatin1String(t)}});
    return r;
}

INSTANTIATE_TEST_SUITE_P(
    Formularios, TecladoXEnter,
    ::testing::Values(
        FormPorEnter{"MenuPAEstEntInc",
                     "BtnGravar",
                     coresETipos,
                     {EntradaPA("P9", "SAPATO NOVO", "{Down}{Down}\n", "64039990", "5"),
                      EntradaPA("P9", "SAPATO NOVO", "{Down}{Escape}", "64039990", "3"),
                      EntradaPA("P8", "SANDALIA NOVA", "{Down}\n", "64022000", "7")},
                     QStringLiteral("select CODPROD, PROD, UNID, NCM, cast(VRVENDA as integer), cast(QT1 as integer) "
                                    "from PAESTOQUE order by CODPROD"),
                     {QStringLiteral("P8|SANDALIA NOVA|KG|64022000|50|7"), QStringLiteral("P9|SAPATO NOVO|LT|64039990|50|8")}},
        FormPorEnter{"MenuOutrosCor",
                     "BtnGravar",
                     {},
                     {{{QStringLiteral("EdCodigo"), QStringLiteral("7")}, {QStringLiteral("EdTipo"), QStringLiteral("azul")}},
                      {{QStringLiteral("EdCodigo"), QStringLiteral("8")}, {QStringLiteral("EdTipo"), QStringLiteral("verde")}},
                      {{QStringLiteral("EdCodigo"), QStringLiteral("9")}, {QStringLiteral("EdTipo"), QStringLiteral("cinza")}}},
                     QStringLiteral("select CODIGO, TIPO from COR order by CODIGO"),
                     {QStringLiteral("007|AZUL"), QStringLiteral("008|VERDE"), QStringLiteral("009|CINZA")}},
        FormPorEnter{"MenuOutrosTC", "BtnGravar", {}, UmCampo("EdTipo", {"bota", "tenis", "chinelo"}),
                     QStringLiteral("select TIPO from TIPCALC order by TIPO"),
                     {QStringLiteral("BOTA"), QStringLiteral("CHINELO"), QStringLiteral("TENIS")}},
        FormPorEnter{"MenuMPOutrosCor", "BtnGravar", {}, UmCampo("EdTipo", {"marrom", "preto", "caramelo"}),
                     QStringLiteral("select TIPO from MPCOR order by TIPO"),
                     {QStringLiteral("CARAMELO"), QStringLiteral("MARROM"), QStringLiteral("PRETO")}},
        FormPorEnter{"MenuMPOutrosTipo", "BtnGravar", {}, UmCampo("EdTipo", {"couro", "lona", "borracha"}),
                     QStringLiteral("select TIPO from MPTIPO order by TIPO"),
                     {QStringLiteral("BORRACHA"), QStringLiteral("COURO"), QStringLiteral("LONA")}},
        FormPorEnter{"MenuPADocBanco",
                     "BtnGravar",
                     {},
                     {{{QStringLiteral("EdCodigo"), QStringLiteral("237")}, {QStringLiteral("EdBanco"), QStringLiteral("bradesco")}},
                      {{QStringLiteral("EdCodigo"), QStringLiteral("341")}, {QStringLiteral("EdBanco"), QStringLiteral("itau")}},
                      {{QStringLiteral("EdCodigo"), QStringLiteral("104")}, {QStringLiteral("EdBanco"), QStringLiteral("caixa")}}},
                     QStringLiteral("select CODIGO, BANCO from BANCO order by CODIGO"),
                     {QStringLiteral("104|CAIXA"), QStringLiteral("237|BRADESCO"), QStringLiteral("341|ITAU")}},
        FormPorEnter{"MenuPAClienteTCl", "BtnGravar", {}, UmCampo("EdTipo", {"atacado", "varejo", "loja"}),
                     QStringLiteral("select TIPO from CLTIPO order by TIPO"),
                     {QStringLiteral("ATACADO"), QStringLiteral("LOJA"), QStringLiteral("PADRÃO"), QStringLiteral("VAREJO")}},
        FormPorEnter{"MenuPAFuncionCarg", "BtnGravar", {}, UmCampo("EdNome", {"gerente", "cortador", "costureira"}),
                     QStringLiteral("select NOME from CARGO order by NOME"),
                     {QStringLiteral("CORTADOR"), QStringLiteral("COSTUREIRA"), QStringLiteral("GERENTE"),
                      QStringLiteral("Vendedor(a)")}},
        FormPorEnter{"MenuOutrosConfigTipDoc", "BtnGravar", {}, UmCampo("EdTipo", {"cheque pre", "carne", "vale"}),
                     QStringLiteral("select TIPO from TIPDOC order by TIPO"),
                     {QStringLiteral("Boleto"), QStringLiteral("CARNE"), QStringLiteral("CHEQUE PRE"), QStringLiteral("Duplicata"),
                      QStringLiteral("Promissória"), QStringLiteral("VALE")}},
        FormPorEnter{"MenuPAOutrosPAPedTipo", "BtnGravar", {}, UmCampo("EdDescr", {"troca", "amostra", "consignado"}),
                     QStringLiteral("select DESCR from PAPEDTIPO order by DESCR"),
                     {QStringLiteral("BONIFICAÇÃO"), QStringLiteral("VENDA"), QStringLiteral("amostra"), QStringLiteral("consignado"),
                      QStringLiteral("troca")}},
        // A new account asked for ("Deseja incluir nova Conta Corrente?"), its bank looked up.
        FormPorEnter{"MenuMPDocCC",
                     "BtnGravar",
                     {QStringLiteral("insert into BANCO (CODIGO, BANCO, FLAG) values ('001', 'BANCO DO BRASIL', 1)")},
                     {ContaCorrente("4455", "0102", "calcados um"), ContaCorrente("5566", "0103", "calcados dois"),
                      ContaCorrente("6677", "0104", "calcados tres")},
                     QStringLiteral("select CONTA, CODBANCO, BANCO, AGENCIA, TITULAR from CC order by CONTA"),
                     {QStringLiteral("4455|001|BANCO DO BRASIL|0102|CALCADOS UM"),
                      QStringLiteral("5566|001|BANCO DO BRASIL|0103|CALCADOS DOIS"),
                      QStringLiteral("6677|001|BANCO DO BRASIL|0104|CALCADOS TRES")}},
        // The exit of one product in three entries: the product code brings its colour and
        // type, and the focus goes to the sizes.
        FormPorEnter{"MenuPAEstSaidaInc",
                     "BtnGravar",
                     coresETipos
                         + QStringList{QStringLiteral(
                             "insert into PAESTOQUE (CODPROD, PROD, CODCOR, CODTIPO, QT1, QT2, UNID, VRCUSTO, VRVENDA, COMISS, "
                             "ESTMIN, ESTMAX, GRADE, FLAG) values ('P1', 'SAPATO SOCIAL', '001', '1', 10, 10, 'PR', 30, 50, 0, 0, "
                             "1000, 'Sim', 1)")},
                     {{{QStringLiteral("EdCodProd"), QStringLiteral("p1")}, {QStringLiteral("EdQt1"), QStringLiteral("1")}},
                      {{QStringLiteral("EdCodProd"), QStringLiteral("p1")}, {QStringLiteral("EdQt2"), QStringLiteral("2")}},
                      {{QStringLiteral("EdCodProd"), QStringLiteral("p1")}, {QStringLiteral("EdQt1"), QStringLiteral("3")}}},
                     QStringLiteral("select cast(QT1 as integer), cast(QT2 as integer) from PAESTOQUE"),
                     {QStringLiteral("6|8")}},
        // The raw material's entry without sizes: its supplier, the unit chosen in the list
        // (Down, Esc, Up), the NCM and the quantity in each entry.
        FormPorEnter{"MenuMPEstEntInc",
                     "BtnGravar",
                     {QStringLiteral("update CONTROLE set GRADE = 'Não'"),
                      QStringLiteral("insert into MPCOR (CODIGO, TIPO, FLAG) values (1, 'MARROM', 1)"),
                      QStringLiteral("insert into MPTIPO (CODIGO, TIPO, FLAG) values (1, 'VAQUETA', 1)"),
                      QStringLiteral("insert into FORNEC (CODIGO, NOME, FANT, PJ, CNPJ, CIDADE, UF, FLAG) values (1, "
                                     "'COUROS PJ LTDA', 'COUROS', 'Sim', '11.444.777/0001-61', 'FORTALEZA', 'CE', 1)"),
                      QStringLiteral("insert into MPESTOQUE (CODPROD, PROD, CODCOR, CODTIPO, QT1, UNID, VRCOMPRA, ESTMIN, ESTMAX, "
                                     "GRADE, FLAG) values ('M1', 'COURO', 1, 1, 100, 'M2', 12, 10, 1000, 'Não', 1)")},
                     {EntradaMP("{Down}{Down}\n", "41071200", "2"), EntradaMP("{Down}{Escape}", "41071200", "3"),
                      EntradaMP("{Down}{Up}\n", "41071900", "4")},
                     QStringLiteral("select UNID, NCM, cast(QT1 as integer) from MPESTOQUE"),
                     {QStringLiteral("M2|41071900|109")}},
        // A form of payment: its description, rates and instalments, three of them.
        FormPorEnter{"MenuOutrosConfigFPgto",
                     "BtnGravar",
                     {},
                     {FormaPgto("boleto 30", "1,5", "2", "3", "30", "30"), FormaPgto("cartao", "2", "0", "1", "30", "0"),
                      FormaPgto("cheque", "0", "1,25", "2", "15", "30")},
                     QStringLiteral("select DESCR, cast(TXFINANC as varchar(20)), cast(COMISS as varchar(20)), QTPARC, PARCP, "
                                    "PARCR from FPGTO where CODIGO > 1 order by CODIGO"),
                     {QStringLiteral("boleto 30|1.50|2.00|3|30|30"), QStringLiteral("cartao|2.00|0.00|1|30|0"),
                      QStringLiteral("cheque|0.00|1.25|2|15|30")}},
        // A unit converted to another: the standard unit chosen in its combo's list (empty
        // on every entry: Down opens the list on its first line).
        FormPorEnter{"MenuOutrosUnid",
                     "BtnGravar",
                     {},
                     {{{QStringLiteral("EdUnid"), QStringLiteral("cx")}, {QStringLiteral("CBoxUnid"), QStringLiteral("{Down}\n")},
                       {QStringLiteral("EdValor"), QStringLiteral("12")}},
                      {{QStringLiteral("EdUnid"), QStringLiteral("fd")}, {QStringLiteral("CBoxUnid"), QStringLiteral("{Down}{Down}\n")},
                       {QStringLiteral("EdValor"), QStringLiteral("2,5")}},
                      {{QStringLiteral("EdUnid"), QStringLiteral("dz")}, {QStringLiteral("CBoxUnid"), QStringLiteral("{Down}\n")},
                       {QStringLiteral("EdValor"), QStringLiteral("6")}}},
                     QStringLiteral("select UNID, PADRAO, SUBMULT, cast(VALOR as varchar(20)) from UNID order by UNID"),
                     {QStringLiteral("CX|KG|Sim|12.0000"), QStringLiteral("DZ|KG|Sim|6.0000"), QStringLiteral("FD|LT|Sim|2.5000")}}),
    [](const ::testing::TestParamInfo<FormPorEnter> &i) { return std::string(i.param.item).substr(4); });

// The client, the supplier and the issued document, each entered three times by Enter alone:
// the city from the list its first letter opens (the rest of the name its search, Enter to
// search, Enter on "&Exportar"), the client's remark in its memo (Enter makes a line where
// the line is not empty, Ctrl+Enter anywhere, and Enter on the empty last line leaves it),
// the document's pages one after the other by Enter on "&Próximo", its item added, its
// instalments generated in their own form, its remark in a memo.  The first entry of each
// is the one the whole-program paths enter by mouse (tests/programa: ClientePF, FornecedorPJ,
// DocFiscalEmitidoGravado), and stores the same row.
QList<QPair<QString, QString>> ClientePF(const char *cpf, const char *ident, const char *nome, const char *ender,
                                         const char *cidade, const char *nascimento, const char *obs)
{
    return {{QStringLiteral("MEdCPF"), QLatin1String(cpf)},
            {QStringLiteral("EdIdent"), QLatin1String(ident)},
            {QStringLiteral("EdNome"), QLatin1String(nome)},
            {QStringLiteral("EdEnder"), QLatin1String(ender)},
            {QStringLiteral("EdCidade"), QLatin1String(cidade) + QStringLiteral("\n\n\n")},
            {QStringLiteral("MEdDtNasc"), QLatin1String(nascimento)},
            {QStringLiteral("EdCodVend"), QStringLiteral("1")},
            {QStringLiteral("MmObs"), QString::fromUtf8(obs)}};
}

QList<QPair<QString, QString>> FornecedorPJ(const char *cnpj, const char *cgf, const char *nome, const char *fant,
                                            const char *ender, const char *cidade, const char *obs)
{
    return {{QStringLiteral("MEdCNPJ"), QLatin1String(cnpj)},
            {QStringLiteral("EdCGF"), QLatin1String(cgf)},
            {QStringLiteral("EdNome"), QLatin1String(nome)},
            {QStringLiteral("EdFant"), QLatin1String(fant)},
            {QStringLiteral("EdEnder"), QLatin1String(ender)},
            {QStringLiteral("EdCidade"), QLatin1String(cidade) + QStringLiteral("\n\n\n")},
            {QStringLiteral("EdObs"), QLatin1String(obs)}};
}

// Product P1 without sizes and client 1 with the address a document requires.
const QStringList documentoEmitido{
    QStringLiteral("update CFOP set UTIL = 'Sim', ALIQPJ = 17, ALIQPF = 17 where CODIGO = '5.101'"),
    QStringLiteral("insert into PAESTOQUE (CODPROD, PROD, CODCOR, CODTIPO, QT1, UNID, VRCUSTO, VRVENDA, COMISS, ESTMIN, "
                   "ESTMAX, GRADE, FLAG) values ('P1', 'SAPATO SOCIAL', '001', '1', 100, 'PR', 30, 50, 0, 0, 0, 'Não', 1)"),
    QStringLiteral("update CLIENTE set ENDER = 'RUA DAS FLORES, 10', BAIRRO = 'CENTRO', CEP = '60000-000' where CODIGO = 1")};

// The item is added ("Lançar outro item ?" answered No), the instalments generated, the
// questions about the volumes' kind and weight answered Yes (Enter), the NF-e not sent now.
QList<QPair<QString, QString>> DocumentoEmitido(const char *quant, const char *transp, const char *obs)
{
    return {{QStringLiteral("MEdCFOP1"), QStringLiteral("5101")},
            {QStringLiteral("BtnProx"), QString()},
            {QStringLiteral("EdCodCliente"), QStringLiteral("1")},
            {QStringLiteral("EdCodProd"), QStringLiteral("P1")},
            {QStringLiteral("REdQuant"), QLatin1String(quant)},
            {QStringLiteral("REdVrBruto"), QStringLiteral("50")},
            {QStringLiteral("REdVrLiq"), QStringLiteral("50")},
            {QStringLiteral("BtnAcresItem"), QString()},
            {QStringLiteral("(Lançar outro item"), QStringLiteral("{alt+n}")},
            {QStringLiteral("BtnGerar"), QString()},
            {QStringLiteral("TFPADFParc/BtnGerar"), QString()},
            {QStringLiteral("EdTransp"), QLatin1String(transp)},
            {QStringLiteral("MemoObs"), QLatin1String(obs)},
            {QStringLiteral("(Emitir NF-e"), QStringLiteral("{alt+n}")}};
}

INSTANTIATE_TEST_SUITE_P(
    Cadastros, TecladoXEnter,
    ::testing::Values(
        FormPorEnter{"MenuPAClientePFInc",
                     "BtnGravar",
                     CadastrosComuns(),
                     {ClientePF("12345678909", "2002", "maria da silva", "rua b 20", "sobral", "010190",
                                "mora no centro\n{ctrl+Return}fiador: joao\n"),
                      ClientePF("98765432100", "3003", "joao pereira", "rua c 30", "crato", "020285", "paga em dia\n"),
                      ClientePF("24681357928", "4004", "ana souza", "rua d 40", "fortaleza", "030380", "")},
                     QStringLiteral("select CODIGO, NOME, CPF, IDENT, ENDER, CIDADE, UF, DTNASC, CODVEND, PJ, OBS from CLIENTE "
                                    "where CODIGO > 2 order by CODIGO"),
                     {QStringLiteral("3|MARIA DA SILVA|123.456.789-09|2002|RUA B 20|SOBRAL|CE|1990-01-01|1|Não|mora no centro\n\nfiador: joao"),
                      QStringLiteral("4|JOAO PEREIRA|987.654.321-00|3003|RUA C 30|CRATO|CE|1985-02-02|1|Não|paga em dia"),
                      QStringLiteral("5|ANA SOUZA|246.813.579-28|4004|RUA D 40|FORTALEZA|CE|1980-03-03|1|Não|")}},
        FormPorEnter{"MenuMPFornecInc",
                     "BtnGravar",
                     CadastrosComuns(),
                     {FornecedorPJ("33445566000186", "0607", "solados ltda", "solados", "av c 5", "sobral", "sola"),
                      FornecedorPJ("22334455000186", "0608", "fivelas sa", "fivelas", "av d 6", "crato", "metal"),
                      FornecedorPJ("55667788000186", "0609", "linhas ltda", "linhas", "av e 7", "fortaleza", "fio")},
                     QStringLiteral("select NOME, FANT, CNPJ, CGF, ENDER, CIDADE, UF, OBS, PJ from FORNEC where CODIGO > 2 "
                                    "order by CODIGO"),
                     {QStringLiteral("SOLADOS LTDA|SOLADOS|33.445.566/0001-86|0607|AV C 5|SOBRAL|CE|SOLA|Sim"),
                      QStringLiteral("FIVELAS SA|FIVELAS|22.334.455/0001-86|0608|AV D 6|CRATO|CE|METAL|Sim"),
                      QStringLiteral("LINHAS LTDA|LINHAS|55.667.788/0001-86|0609|AV E 7|FORTALEZA|CE|FIO|Sim")}},
        FormPorEnter{"MenuPAPedidoDFRInc",
                     "BtnGravar",
                     CadastrosComuns() + documentoEmitido,
                     {DocumentoEmitido("2", "PROPRIO", "ENTREGA RAPIDA\n"), DocumentoEmitido("3", "TRANSPORTES SOL", ""),
                      DocumentoEmitido("1", "PROPRIO", "SEGUNDA VIA{shift+Return}CONFERIDA\n")},
                     QStringLiteral("select d.CODIGO, d.CFOP1, d.CODCLIENTE, d.CLIENTE, cast(d.VALOR as integer), d.TRANSP, "
                                    "d.SITUACAO, d.OBS1, i.CODPROD, cast(i.QUANT as integer), cast(i.VRBRUTO as integer), "
                                    "cast(i.VRLIQ as integer) from PADF d join PADFITEM i on i.CODDF = d.CODIGO order by d.CODIGO"),
                     {QStringLiteral("000001|5.101|1|CALCADOS PJ LTDA|100|PROPRIO|01|ENTREGA RAPIDA|P1|2|50|50"),
                      QStringLiteral("000002|5.101|1|CALCADOS PJ LTDA|150|TRANSPORTES SOL|01||P1|3|50|50"),
                      QStringLiteral("000003|5.101|1|CALCADOS PJ LTDA|50|PROPRIO|01|SEGUNDA VIA\nCONFERIDA|P1|1|50|50")}}),
    [](const ::testing::TestParamInfo<FormPorEnter> &i) { return std::string(i.param.item).substr(4); });

// Stock exits and the miscellaneous material's entry, clients of the company kind and
// suppliers who are persons, the kilogram conversions of a client's product, receivables,
// payables and the cheques received, each entered three times by Enter alone.  The values
// are those the whole-program paths enter by mouse (tests/programa: SaidaMP, EntradaMD,
// SaidaMD, ClientePJ, FornecedorPF, ConversaoM2Kg, ConversaoUnKg, Recebimento, Pagamento,
// ChequeRecebido), which store the same rows.
const QStringList materiaPrima{
    QStringLiteral("update CONTROLE set GRADE = 'Não'"),
    QStringLiteral("insert into MPCOR (CODIGO, TIPO, FLAG) values (1, 'MARROM', 1)"),
    QStringLiteral("insert into MPTIPO (CODIGO, TIPO, FLAG) values (1, 'VAQUETA', 1)"),
    QStringLiteral("insert into MPESTOQUE (CODPROD, PROD, CODCOR, CODTIPO, QT1, UNID, VRCOMPRA, ESTMIN, ESTMAX, GRADE, FLAG) "
                   "values ('M1', 'COURO', 1, 1, 100, 'M2', 12, 10, 1000, 'Não', 1)")};

const QStringList materialDiverso = CadastrosComuns() + QStringList{QStringLiteral(
    "insert into MDESTOQUE (CODPROD, PROD, PJ, CODFORNEC, FORNEC, QUANT, UNID, VRCOMPRA, ESTMIN, ESTMAX, FLAG) values ('D1', "
    "'COLA', 'Sim', 1, 'COUROS PJ LTDA', 40, 'LT', 8, 5, 1000, 1)")};

const QStringList conversaoDoCliente = CadastrosComuns() + QStringList{
    QStringLiteral("update CONTROLE set GRADE = 'Não'"),
    QStringLiteral("insert into PAESTOQUE (CODPROD, PROD, CODCOR, CODTIPO, QT1, UNID, VRCUSTO, VRVENDA, COMISS, ESTMIN, "
                   "ESTMAX, GRADE, FLAG) values ('P1', 'SAPATO SOCIAL', '001', '1', 10, 'PR', 30, 50, 0, 0, 0, 'Sim', 1)")};

QList<QPair<QString, QString>> ClientePJ(const char *cnpj, const char *cgf, const char *nome, const char *fant,
                                         const char *ender, const char *cidade, const char *cep, const char *obs)
{
    return {{QStringLiteral("MEdCNPJ"), QLatin1String(cnpj)},
            {QStringLiteral("EdCGF"), QLatin1String(cgf)},
            {QStringLiteral("EdNome"), QLatin1String(nome)},
            {QStringLiteral("EdFant"), QLatin1String(fant)},
            {QStringLiteral("EdEnder"), QLatin1String(ender)},
            {QStringLiteral("EdBairro"), QStringLiteral("centro")},
            {QStringLiteral("EdCidade"), QLatin1String(cidade) + QStringLiteral("\n\n\n")},
            {QStringLiteral("MEdCEP"), QLatin1String(cep)},
            {QStringLiteral("EdCodVend"), QStringLiteral("1")},
            {QStringLiteral("MmObs"), QLatin1String(obs)}};
}

QList<QPair<QString, QString>> FornecedorPF(const char *cpf, const char *ident, const char *nome, const char *cidade)
{
    return {{QStringLiteral("MEdCPF"), QLatin1String(cpf)},
            {QStringLiteral("EdIdent"), QLatin1String(ident)},
            {QStringLiteral("EdNome"), QLatin1String(nome)},
            {QStringLiteral("EdCidade"), QLatin1String(cidade) + QStringLiteral("\n\n\n")}};
}

// A new receivable, its number not yet used ("Deseja incluir novo Recebimento?" answered Yes).
QList<QPair<QString, QString>> Recebimento(const char *codigo, const char *vencimento, const char *valor, const char *multa)
{
    return {{QStringLiteral("EdCodigo"), QLatin1String(codigo)},   {QStringLiteral("CBoxTipo"), QStringLiteral("Duplicata")},
            {QStringLiteral("EdCodCliente"), QStringLiteral("1")}, {QStringLiteral("MEdDtVenc"), QLatin1String(vencimento)},
            {QStringLiteral("EdValor"), QLatin1String(valor)},     {QStringLiteral("EdCodVend"), QStringLiteral("1")},
            {QStringLiteral("EdMulta"), QLatin1String(multa)}};
}

QList<QPair<QString, QString>> Pagamento(const char *codigo, const char *vencimento, const char *valor, const char *obs)
{
    return {{QStringLiteral("EdCodigo"), QLatin1String(codigo)},    {QStringLiteral("EdCodFornec"), QStringLiteral("1")},
            {QStringLiteral("CBoxTipo"), QStringLiteral("Duplicata")}, {QStringLiteral("MEdDtVenc"), QLatin1String(vencimento)},
            {QStringLiteral("EdValor"), QLatin1String(valor)},      {QStringLiteral("EdObs"), QLatin1String(obs)}};
}

QList<QPair<QString, QString>> ChequeRecebido(const char *cheque, const char *conta, const char *valor, const char *titular)
{
    return {{QStringLiteral("EdCodBanco"), QStringLiteral("1")},       {QStringLiteral("MEdCheque"), QLatin1String(cheque)},
            {QStringLiteral("EdConta"), QLatin1String(conta)},        {QStringLiteral("MEdCNPJ_CPF"), QStringLiteral("11144477735")},
            {QStringLiteral("MEdData"), QStringLiteral("150524")},     {QStringLiteral("EdValor"), QLatin1String(valor)},
            {QStringLiteral("EdAgencia"), QStringLiteral("0001")},     {QStringLiteral("EdTitular"), QLatin1String(titular)},
            {QStringLiteral("EdCodCliente"), QStringLiteral("1")},     {QStringLiteral("EdCodVend"), QStringLiteral("1")},
            {QStringLiteral("EdObs"), QStringLiteral("troco")}};
}

INSTANTIATE_TEST_SUITE_P(
    Movimentos, TecladoXEnter,
    ::testing::Values(
        FormPorEnter{"MenuMPEstSaidaInc", "BtnGravar", materiaPrima,
                     {{{QStringLiteral("EdCodProd"), QStringLiteral("m1")}, {QStringLiteral("IEdQt"), QStringLiteral("30")}},
                      {{QStringLiteral("EdCodProd"), QStringLiteral("m1")}, {QStringLiteral("IEdQt"), QStringLiteral("20")}},
                      {{QStringLiteral("EdCodProd"), QStringLiteral("m1")}, {QStringLiteral("IEdQt"), QStringLiteral("5")}}},
                     QStringLiteral("select cast(QT1 as integer) from MPESTOQUE"),
                     {QStringLiteral("45")}},
        FormPorEnter{"MenuMDEstEntInc", "BtnGravar", materialDiverso,
                     {{{QStringLiteral("EdCodProd"), QStringLiteral("d1")}, {QStringLiteral("IEdQuant"), QStringLiteral("10")}},
                      {{QStringLiteral("EdCodProd"), QStringLiteral("d1")}, {QStringLiteral("IEdQuant"), QStringLiteral("5")}},
                      {{QStringLiteral("EdCodProd"), QStringLiteral("d1")}, {QStringLiteral("IEdQuant"), QStringLiteral("1")}}},
                     QStringLiteral("select cast(QUANT as integer), cast(VRCOMPRA as integer) from MDESTOQUE"),
                     {QStringLiteral("56|8")}},
        FormPorEnter{"MenuMDEstSaidaInc", "BtnGravar", materialDiverso,
                     {{{QStringLiteral("EdCodProd"), QStringLiteral("d1")}, {QStringLiteral("IEdQuant"), QStringLiteral("15")}},
                      {{QStringLiteral("EdCodProd"), QStringLiteral("d1")}, {QStringLiteral("IEdQuant"), QStringLiteral("5")}},
                      {{QStringLiteral("EdCodProd"), QStringLiteral("d1")}, {QStringLiteral("IEdQuant"), QStringLiteral("2")}}},
                     QStringLiteral("select cast(QUANT as integer) from MDESTOQUE"),
                     {QStringLiteral("18")}},
        FormPorEnter{"MenuPAClientePJInc", "BtnGravar", CadastrosComuns(),
                     {ClientePJ("45723174000110", "061234567", "sapataria sol ltda", "sol", "rua a 10", "sobral", "62010000",
                                "cliente novo\n{ctrl+Return}paga em dia\n"),
                      ClientePJ("33445566000186", "061234568", "botas sul sa", "sul", "rua b 11", "crato", "63100000", ""),
                      ClientePJ("22334455000186", "061234569", "tenis norte ltda", "norte", "rua c 12", "fortaleza", "60000000",
                                "atacado\n")},
                     QStringLiteral("select CODIGO, NOME, FANT, CNPJ, CGF, ENDER, BAIRRO, CIDADE, UF, CEP, CODVEND, VEND, OBS, PJ "
                                    "from CLIENTE where CODIGO > 2 order by CODIGO"),
                     {QStringLiteral("3|SAPATARIA SOL LTDA|SOL|45.723.174/0001-10|061234567|RUA A 10|CENTRO|SOBRAL|CE|62.010-000|1|"
                                     "VENDEDOR UM|cliente novo\n\npaga em dia|Sim"),
                      QStringLiteral("4|BOTAS SUL SA|SUL|33.445.566/0001-86|061234568|RUA B 11|CENTRO|CRATO|CE|63.100-000|1|"
                                     "VENDEDOR UM||Sim"),
                      QStringLiteral("5|TENIS NORTE LTDA|NORTE|22.334.455/0001-86|061234569|RUA C 12|CENTRO|FORTALEZA|CE|"
                                     "60.000-000|1|VENDEDOR UM|atacado|Sim")}},
        FormPorEnter{"MenuMPFornecFInc", "BtnGravar", CadastrosComuns(),
                     {FornecedorPF("98765432100", "3003", "jose sapateiro", "sobral"),
                      FornecedorPF("12345678909", "3004", "maria costureira", "crato"),
                      FornecedorPF("24681357928", "3005", "ana cortadora", "fortaleza")},
                     QStringLiteral("select NOME, CPF, IDENT, CIDADE, UF, PJ from FORNEC where CODIGO > 2 order by CODIGO"),
                     {QStringLiteral("JOSE SAPATEIRO|987.654.321-00|3003|SOBRAL|CE|Não"),
                      QStringLiteral("MARIA COSTUREIRA|123.456.789-09|3004|CRATO|CE|Não"),
                      QStringLiteral("ANA CORTADORA|246.813.579-28|3005|FORTALEZA|CE|Não")}},
        // The same client's product three times: saved new, then changed twice.
        FormPorEnter{"MenuPAClienteConvM2toKg", "BtnGravar", conversaoDoCliente,
                     {{{QStringLiteral("EdCodCliente"), QStringLiteral("1")}, {QStringLiteral("EdCodProd"), QStringLiteral("p1")},
                       {QStringLiteral("NEdArea"), QStringLiteral("1.5")}, {QStringLiteral("NEdPeso"), QStringLiteral("0,25")}},
                      {{QStringLiteral("EdCodCliente"), QStringLiteral("1")}, {QStringLiteral("EdCodProd"), QStringLiteral("p1")},
                       {QStringLiteral("NEdArea"), QStringLiteral("2")}, {QStringLiteral("NEdPeso"), QStringLiteral("0.5")}},
                      {{QStringLiteral("EdCodCliente"), QStringLiteral("1")}, {QStringLiteral("EdCodProd"), QStringLiteral("p1")},
                       {QStringLiteral("NEdArea"), QStringLiteral("3")}, {QStringLiteral("NEdPeso"), QStringLiteral("0,75")}}},
                     QStringLiteral("select CODCLIENTE, CLIENTE, CODPROD, CODTIPO, cast(AREA as varchar(20)), cast(PESO as "
                                    "varchar(20)) from CLM2TOKG where FLAG <> 3"),
                     {QStringLiteral("1|CALCADOS PJ LTDA|P1|1|3.0000|0.7500")}},
        FormPorEnter{"MenuPAClienteConvUntoKg", "BtnGravar", conversaoDoCliente,
                     {{{QStringLiteral("EdCodCliente"), QStringLiteral("1")}, {QStringLiteral("EdCodProd"), QStringLiteral("p1")},
                       {QStringLiteral("NEdPeso"), QStringLiteral("0.4")}},
                      {{QStringLiteral("EdCodCliente"), QStringLiteral("1")}, {QStringLiteral("EdCodProd"), QStringLiteral("p1")},
                       {QStringLiteral("NEdPeso"), QStringLiteral("0,5")}},
                      {{QStringLiteral("EdCodCliente"), QStringLiteral("1")}, {QStringLiteral("EdCodProd"), QStringLiteral("p1")},
                       {QStringLiteral("NEdPeso"), QStringLiteral("1")}}},
                     QStringLiteral("select CODCLIENTE, CLIENTE, CODPROD, CODTIPO, cast(PESO as varchar(20)) from CLUNTOKG "
                                    "where FLAG <> 3"),
                     {QStringLiteral("1|CALCADOS PJ LTDA|P1|1|1.0000")}},
        FormPorEnter{"MenuPADocRec", "BtnGravar", CadastrosComuns(),
                     {Recebimento("d100", "170624", "100", "2"), Recebimento("d101", "170724", "250,5", "0"),
                      Recebimento("d102", "170824", "80", "1")},
                     QStringLiteral("select CODIGO, TIPO, DTDOC, CODCLIENTE, CLIENTE, PJ, DTVENC, cast(VALOR as varchar(20)), "
                                    "cast(MULTA as varchar(20)), CODVEND, BAIXA from REC order by CODIGO"),
                     {QStringLiteral("D100|Duplicata|2024-05-17|1|CALCADOS PJ LTDA|Sim|2024-06-17|100.00|2.00|1|Não"),
                      QStringLiteral("D101|Duplicata|2024-05-17|1|CALCADOS PJ LTDA|Sim|2024-07-17|250.50|0.00|1|Não"),
                      QStringLiteral("D102|Duplicata|2024-05-17|1|CALCADOS PJ LTDA|Sim|2024-08-17|80.00|1.00|1|Não")}},
        FormPorEnter{"MenuMPDocPag", "BtnGravar", CadastrosComuns(),
                     {Pagamento("p1", "170624", "300", "couro"), Pagamento("p2", "170724", "45,9", ""),
                      Pagamento("p3", "170824", "1200", "linha")},
                     QStringLiteral("select CODIGO, TIPO, DTDOC, PJ, CODFORNEC, FORNEC, DTVENC, cast(VALOR as varchar(20)), OBS, "
                                    "BAIXA from PAG order by CODIGO"),
                     {QStringLiteral("P1|Duplicata|2024-05-17|Sim|1|COUROS PJ LTDA|2024-06-17|300.0000|COURO|Não"),
                      QStringLiteral("P2|Duplicata|2024-05-17|Sim|1|COUROS PJ LTDA|2024-07-17|45.9000||Não"),
                      QStringLiteral("P3|Duplicata|2024-05-17|Sim|1|COUROS PJ LTDA|2024-08-17|1200.0000|LINHA|Não")}},
        FormPorEnter{"MenuPADocChRec", "BtnGravar", CadastrosComuns(),
                     {ChequeRecebido("123", "c9", "80.5", "fulano"), ChequeRecebido("124", "c9", "120", "fulano"),
                      ChequeRecebido("7", "d4", "15,75", "beltrano")},
                     QStringLiteral("select CODBANCO, BANCO, CHEQUE, CONTA, AGENCIA, DATA, cast(VALOR as varchar(20)), TITULAR, "
                                    "CNPJ_CPF, CODCLIENTE, CLIENTE, CODVEND, OBS from RCH order by CHEQUE"),
                     {QStringLiteral("001|BANCO DO BRASIL|000.007|D4|0001|2024-05-15|15.75|BELTRANO|111.444.777-35|1|"
                                     "CALCADOS PJ LTDA|1|TROCO"),
                      QStringLiteral("001|BANCO DO BRASIL|000.123|C9|0001|2024-05-15|80.50|FULANO|111.444.777-35|1|"
                                     "CALCADOS PJ LTDA|1|TROCO"),
                      QStringLiteral("001|BANCO DO BRASIL|000.124|C9|0001|2024-05-15|120.00|FULANO|111.444.777-35|1|"
                                     "CALCADOS PJ LTDA|1|TROCO")}}),
    [](const ::testing::TestParamInfo<FormPorEnter> &i) { return std::string(i.param.item).substr(4); });

// Size grids, and the telecommunication and electricity bills of supplier 1, three each
// (the values of the whole-program paths Grade, Telecomunicacao and EnergiaEletrica).
const QStringList contasDeConsumo = CadastrosComuns() + QStringList{QStringLiteral(
    "update CFOP set UTIL = 'Sim', ALIQPJ = 17, ALIQPF = 17 where CODIGO in ('1.253', '1.303', '1.353')")};

QList<QPair<QString, QString>> Grade(const char *codigo, const char *qt1, const char *qt2, const char *qt3)
{
    return {{QStringLiteral("EdCodigo"), QLatin1String(codigo)},
            {QStringLiteral("EdQt1"), QLatin1String(qt1)},
            {QStringLiteral("EdQt2"), QLatin1String(qt2)},
            {QStringLiteral("EdQt3"), QLatin1String(qt3)}};
}

QList<QPair<QString, QString>> Telecomunicacao(const char *codigo, const char *valor, const char *icms)
{
    return {{QStringLiteral("MEdCNPJ_CPF"), QStringLiteral("11444777000161")},
            {QStringLiteral("EdCodigo"), QLatin1String(codigo)},
            {QStringLiteral("MEdCFOP"), QStringLiteral("1303")},
            {QStringLiteral("MEdTelNum"), QStringLiteral("085332221111")},
            {QStringLiteral("MEdDtVenc"), QStringLiteral("100624")},
            {QStringLiteral("REdValor"), QLatin1String(valor)},
            {QStringLiteral("REdBaseICMS"), QLatin1String(valor)},
            {QStringLiteral("REdVrICMS"), QLatin1String(icms)}};
}

QList<QPair<QString, QString>> EnergiaEletrica(const char *codigo, const char *consumo, const char *valor, const char *icms)
{
    return {{QStringLiteral("MEdCNPJ_CPF"), QStringLiteral("11444777000161")},
            {QStringLiteral("EdCodigo"), QLatin1String(codigo)},
            {QStringLiteral("MEdCFOP"), QStringLiteral("1253")},
            {QStringLiteral("EdConsumo"), QLatin1String(consumo)},
            {QStringLiteral("EdConta"), QStringLiteral("998877")},
            {QStringLiteral("MEdDtVenc"), QStringLiteral("100624")},
            {QStringLiteral("REdValor"), QLatin1String(valor)},
            {QStringLiteral("REdBaseICMS"), QLatin1String(valor)},
            {QStringLiteral("REdVrICMS"), QLatin1String(icms)}};
}

// An employee: the personal page, then the job's page reached by Enter from the last field
// of the first (the value of the path FuncionarioInclusao, the pay basis left as it starts).
QList<QPair<QString, QString>> Funcionario(const char *nome, const char *cpf, const char *reduz, const char *salario)
{
    return {{QStringLiteral("EdNome"), QLatin1String(nome)},       {QStringLiteral("EdEnder"), QStringLiteral("rua a 1")},
            {QStringLiteral("MEdDtNasc"), QStringLiteral("010190")}, {QStringLiteral("MEdCPF"), QLatin1String(cpf)},
            {QStringLiteral("EdReduz"), QLatin1String(reduz)},     {QStringLiteral("CBoxCargo"), QStringLiteral("Vend")},
            {QStringLiteral("EdSalario"), QLatin1String(salario)}, {QStringLiteral("MEdDtAdm"), QStringLiteral("020124")},
            {QStringLiteral("EdObs"), QStringLiteral("nova")}};
}

INSTANTIATE_TEST_SUITE_P(
    GradesEContas, TecladoXEnter,
    ::testing::Values(
        FormPorEnter{"MenuPAFuncionInc", "BtnGravar", CadastrosComuns(),
                     {Funcionario("maria silva", "52998224725", "maria", "1500"),
                      Funcionario("jose lima", "12345678909", "jose", "1320,5"),
                      Funcionario("ana paz", "98765432100", "ana", "2000")},
                     QStringLiteral("select NOME, ENDER, DTNASC, CPF, REDUZ, CARGO, cast(SALARIO * 100 as integer), DTADM, OBS "
                                    "from FUNCION where CODIGO <> 1 order by CODIGO"),
                     {QStringLiteral("MARIA SILVA|RUA A 1|1990-01-01|529.982.247-25|MARIA|Vendedor(a)|150000|2024-01-02|NOVA"),
                      QStringLiteral("JOSE LIMA|RUA A 1|1990-01-01|123.456.789-09|JOSE|Vendedor(a)|132050|2024-01-02|NOVA"),
                      QStringLiteral("ANA PAZ|RUA A 1|1990-01-01|987.654.321-00|ANA|Vendedor(a)|200000|2024-01-02|NOVA")}},
        FormPorEnter{"MenuOutrosGrade", "BtnGravar", {},
                     {Grade("g1", "1", "2", "2"), Grade("g2", "3", "3", "0"), Grade("g3", "1", "1", "1")},
                     QStringLiteral("select CODIGO, ABERTA, INF, cast(QT1 as integer), cast(QT2 as integer), "
                                    "cast(QT3 as integer) from GRADE order by CODIGO"),
                     {QStringLiteral("G1|Não|Não|1|2|2"), QStringLiteral("G2|Não|Não|3|3|0"),
                      QStringLiteral("G3|Não|Não|1|1|1")}},
        FormPorEnter{"MenuOutrosTelec", "BtnGravar", contasDeConsumo,
                     {Telecomunicacao("77", "150", "22.95"), Telecomunicacao("78", "99,9", "0"),
                      Telecomunicacao("79", "10", "1,7")},
                     QStringLiteral("select CODIGO, TELNUM, CFOP, CODFORNEC, FORNEC, DTVENC, cast(VALOR * 100 as integer), "
                                    "cast(BASEICMS * 100 as integer), cast(VRICMS * 100 as integer) from TELEC order by CODIGO"),
                     {QStringLiteral("0000000077|(0853) 3222-1111|1.303|1|COUROS PJ LTDA|2024-06-10|15000|15000|2295"),
                      QStringLiteral("0000000078|(0853) 3222-1111|1.303|1|COUROS PJ LTDA|2024-06-10|9990|9990|0"),
                      QStringLiteral("0000000079|(0853) 3222-1111|1.303|1|COUROS PJ LTDA|2024-06-10|1000|1000|170")}},
        FormPorEnter{"MenuOutrosElet", "BtnGravar", contasDeConsumo,
                     {EnergiaEletrica("88", "350", "200", "34"), EnergiaEletrica("89", "120", "75,5", "0"),
                      EnergiaEletrica("90", "1", "3.2", "0,5")},
                     QStringLiteral("select CODIGO, CONSUMO, CONTA, CFOP, CODFORNEC, DTVENC, cast(VALOR * 100 as integer), "
                                    "cast(BASEICMS * 100 as integer), cast(VRICMS * 100 as integer) from ELET order by CODIGO"),
                     {QStringLiteral("0000000088|350|998877|1.253|1|2024-06-10|20000|20000|3400"),
                      QStringLiteral("0000000089|120|998877|1.253|1|2024-06-10|7550|7550|0"),
                      QStringLiteral("0000000090|1|998877|1.253|1|2024-06-10|320|320|50")}}),
    [](const ::testing::TestParamInfo<FormPorEnter> &i) { return std::string(i.param.item).substr(4); });

// Settlements of receivables and payables, issued cheques and their clearing, received
// cheques cleared or passed on: three open documents of each kind settled one after the
// other (the values of the whole-program paths RecebimentoBaixa, PagamentoBaixa,
// ChequeEmitido, ChequeEmitidoBaixa, ChequeRecebidoBaixa and ChequeRepassado).
template <class F>
QStringList TresVezes(F linha)
{
    return CadastrosComuns() + QStringList{linha(0), linha(1), linha(2)};
}

QString RecebimentoAberto(int i)
{
    return QStringLiteral("insert into REC (CODIGO, TIPO, DTDOC, CODVEND, VEND, PJ, CODCLIENTE, CLIENTE, DTVENC, VALOR, MULTA, "
                          "VRMULTA, JRMES, VRJURO, VRCONTA, BAIXA, DESCONT, VRDESC, VRLIQ, DTCAD, FLAG) values ('D20%1', "
                          "'Duplicata', '2024-04-10', 1, 'VENDEDOR UM', 'Sim', 1, 'CALCADOS PJ LTDA', '2024-05-10', 100, 2, "
                          "2, 3, 0.1, 0, 'Não', 0, 0, 100, '2024-04-10', 1)")
        .arg(i);
}

QString PagamentoAberto(int i)
{
    return QStringLiteral("insert into PAG (CODIGO, TIPO, DTDOC, PJ, CODFORNEC, FORNEC, DTVENC, VALOR, MULTA, VRMULTA, JRMES, "
                          "VRJURO, VRCONTA, BAIXA, DESCONT, VRDESC, VRLIQ, DTCAD, FLAG) values ('P30%1', 'Duplicata', "
                          "'2024-04-10', 'Sim', 1, 'COUROS PJ LTDA', '2024-05-10', 300, 0, 0, 5, 0.5, 0, 'Não', 0, 0, 300, "
                          "'2024-04-10', 1)")
        .arg(i);
}

QString ChequeRecebidoAberto(int i)
{
    return QStringLiteral("insert into RCH (CODBANCO, BANCO, AGENCIA, CONTA, CHEQUE, DATA, VALOR, TITULAR, TPJ, CODCLIENTE, "
                          "CLIENTE, PJ, DEVOL, BAIXA, REP, DTCAD, FLAG) values ('001', 'BANCO DO BRASIL', '1234', 'C55', "
                          "'000.32%1', '2024-05-02', 250, 'CALCADOS PJ LTDA', 'Sim', 1, 'CALCADOS PJ LTDA', 'Sim', 'Não', "
                          "'Não', 'Não', '2024-05-02', 1)")
        .arg(i + 1);
}

const QString contaDaEmpresa = QStringLiteral(
    "insert into CC (CONTA, CODBANCO, BANCO, AGENCIA, TITULAR, FLAG) values ('7788', '001', 'BANCO DO BRASIL', '0102', "
    "'CALCADOS VORELIX', 1)");

QString ChequeEmitidoAberto(int i)
{
    return QStringLiteral("insert into ECH (CONTA, CODBANCO, BANCO, AGENCIA, TITULAR, CHEQUE, DATA, VALOR, REPFORNEC, CODFORNEC, "
                          "FORNEC, FORNECPJ, BAIXA, DTCAD, FLAG) values ('7788', '001', 'BANCO DO BRASIL', '0102', "
                          "'CALCADOS VORELIX', '000.05%1', '2024-05-10', 150, 'Sim', 1, 'COUROS PJ LTDA', 'Sim', 'Não', "
                          "'2024-05-10', 1)")
        .arg(i + 5);
}

QList<QPair<QString, QString>> ChequeEmitido(const char *cheque, const char *valor, const char *obs)
{
    return {{QStringLiteral("EdConta"), QStringLiteral("7788")},   {QStringLiteral("MEdCheque"), QLatin1String(cheque)},
            {QStringLiteral("MEdData"), QStringLiteral("200524")}, {QStringLiteral("EdValor"), QLatin1String(valor)},
            {QStringLiteral("EdCodFornec"), QStringLiteral("1")},  {QStringLiteral("EdObs"), QLatin1String(obs)}};
}

QList<QPair<QString, QString>> ChequeRecebidoBaixa(const char *cheque, const char *obs)
{
    return {{QStringLiteral("EdCodBanco"), QStringLiteral("1")},       {QStringLiteral("MEdCheque"), QLatin1String(cheque)},
            {QStringLiteral("EdConta"), QStringLiteral("c55")},        {QStringLiteral("MEdDtComp1"), QStringLiteral("170524")},
            {QStringLiteral("EdObs"), QLatin1String(obs)}};
}

QList<QPair<QString, QString>> ChequeRepassado(const char *cheque, const char *obs)
{
    return {{QStringLiteral("EdCodBanco"), QStringLiteral("1")},  {QStringLiteral("MEdCheque"), QLatin1String(cheque)},
            {QStringLiteral("EdConta"), QStringLiteral("c55")},   {QStringLiteral("MEdDtRep"), QStringLiteral("170524")},
            {QStringLiteral("EdCodFornec"), QStringLiteral("1")}, {QStringLiteral("EdObs"), QLatin1String(obs)}};
}

// The settlement of three payables by Enter, the same from the menu of either kind of material.
FormPorEnter BaixaDePagamentos(const char *item)
{
    return FormPorEnter{item, "BtnGravar", TresVezes(PagamentoAberto),
                        {{{QStringLiteral("EdCodigo"), QStringLiteral("p300")}, {QStringLiteral("EdCodFornec"), QStringLiteral("1")},
                          {QStringLiteral("MEdDtPgto"), QStringLiteral("170524")}},
                         {{QStringLiteral("EdCodigo"), QStringLiteral("p301")}, {QStringLiteral("EdCodFornec"), QStringLiteral("1")},
                          {QStringLiteral("MEdDtPgto"), QStringLiteral("170524")}},
                         {{QStringLiteral("EdCodigo"), QStringLiteral("p302")}, {QStringLiteral("EdCodFornec"), QStringLiteral("1")},
                          {QStringLiteral("MEdDtPgto"), QStringLiteral("170524")}}},
                        QStringLiteral("select CODIGO, DTPGTO, cast(VRJRPGTO * 100 as integer), cast(VRPGTO * 100 as integer), BAIXA "
                                       "from PAG order by CODIGO"),
                        {QStringLiteral("P300|2024-05-17|350|30350|Sim"), QStringLiteral("P301|2024-05-17|350|30350|Sim"),
                         QStringLiteral("P302|2024-05-17|350|30350|Sim")}};
}

INSTANTIATE_TEST_SUITE_P(
    Baixas, TecladoXEnter,
    ::testing::Values(
        FormPorEnter{"MenuOutrosDocRec", "BtnGravar", TresVezes(RecebimentoAberto),
                     {{{QStringLiteral("EdCodigo"), QStringLiteral("d200")}, {QStringLiteral("MEdDtPgto"), QStringLiteral("170524")}},
                      {{QStringLiteral("EdCodigo"), QStringLiteral("d201")}, {QStringLiteral("MEdDtPgto"), QStringLiteral("170524")}},
                      {{QStringLiteral("EdCodigo"), QStringLiteral("d202")}, {QStringLiteral("MEdDtPgto"), QStringLiteral("170524")}}},
                     QStringLiteral("select CODIGO, DTPGTO, cast(VRJRPGTO * 100 as integer), cast(VRPGTO * 100 as integer), BAIXA "
                                    "from REC order by CODIGO"),
                     {QStringLiteral("D200|2024-05-17|70|10270|Sim"), QStringLiteral("D201|2024-05-17|70|10270|Sim"),
                      QStringLiteral("D202|2024-05-17|70|10270|Sim")}},
        BaixaDePagamentos("MenuMPOutrosBDocEm"),
        FormPorEnter{"MenuMPDocEmCh", "BtnGravar", CadastrosComuns() + QStringList{contaDaEmpresa},
                     {ChequeEmitido("55", "150", "couro"), ChequeEmitido("56", "20,5", "linha"), ChequeEmitido("57", "3.5", "")},
                     QStringLiteral("select CONTA, CODBANCO, BANCO, TITULAR, CHEQUE, DATA, cast(VALOR * 100 as integer), REPFORNEC, "
                                    "CODFORNEC, FORNEC, OBS, BAIXA from ECH order by CHEQUE"),
                     {QStringLiteral("7788|001|BANCO DO BRASIL|CALCADOS VORELIX|000.055|2024-05-20|15000|Sim|1|COUROS PJ LTDA|COURO|Não"),
                      QStringLiteral("7788|001|BANCO DO BRASIL|CALCADOS VORELIX|000.056|2024-05-20|2050|Sim|1|COUROS PJ LTDA|LINHA|Não"),
                      QStringLiteral("7788|001|BANCO DO BRASIL|CALCADOS VORELIX|000.057|2024-05-20|350|Sim|1|COUROS PJ LTDA||Não")}},
        FormPorEnter{"MenuMPOutrosBDocChEm", "BtnGravar", TresVezes(ChequeEmitidoAberto) + QStringList{contaDaEmpresa},
                     {{{QStringLiteral("EdConta"), QStringLiteral("7788")}, {QStringLiteral("MEdCheque"), QStringLiteral("55")},
                       {QStringLiteral("MEdDtComp"), QStringLiteral("170524")}, {QStringLiteral("EdObs"), QStringLiteral("pago")}},
                      {{QStringLiteral("EdConta"), QStringLiteral("7788")}, {QStringLiteral("MEdCheque"), QStringLiteral("56")},
                       {QStringLiteral("MEdDtComp"), QStringLiteral("170524")}, {QStringLiteral("EdObs"), QStringLiteral("")}},
                      {{QStringLiteral("EdConta"), QStringLiteral("7788")}, {QStringLiteral("MEdCheque"), QStringLiteral("57")},
                       {QStringLiteral("MEdDtComp"), QStringLiteral("170524")}, {QStringLiteral("EdObs"), QStringLiteral("ok")}}},
                     QStringLiteral("select CHEQUE, BAIXA, DTCOMP, OBS from ECH order by CHEQUE"),
                     {QStringLiteral("000.055|Sim|2024-05-17|PAGO"), QStringLiteral("000.056|Sim|2024-05-17|"),
                      QStringLiteral("000.057|Sim|2024-05-17|OK")}},
        FormPorEnter{"MenuOutrosDocRCh", "BtnGravar", TresVezes(ChequeRecebidoAberto),
                     {ChequeRecebidoBaixa("321", "compensado"), ChequeRecebidoBaixa("322", ""),
                      ChequeRecebidoBaixa("323", "ok")},
                     QStringLiteral("select CHEQUE, DTCOMP1, OBS, BAIXA, DEVOL from RCH order by CHEQUE"),
                     {QStringLiteral("000.321|2024-05-17|COMPENSADO|Sim|Não"), QStringLiteral("000.322|2024-05-17||Sim|Não"),
                      QStringLiteral("000.323|2024-05-17|OK|Sim|Não")}},
        FormPorEnter{"MenuPADocChRecChRep", "BtnGravar", TresVezes(ChequeRecebidoAberto),
                     {ChequeRepassado("321", "repasse"), ChequeRepassado("322", ""), ChequeRepassado("323", "troco")},
                     QStringLiteral("select CHEQUE, REP, DTREP, REPFORNEC, CODFORNEC, FORNEC, FPJ, OBS from RCH order by CHEQUE"),
                     {QStringLiteral("000.321|Sim|2024-05-17|Sim|1|COUROS PJ LTDA|Sim|REPASSE"),
                      QStringLiteral("000.322|Sim|2024-05-17|Sim|1|COUROS PJ LTDA|Sim|"),
                      QStringLiteral("000.323|Sim|2024-05-17|Sim|1|COUROS PJ LTDA|Sim|TROCO")}}),
    [](const ::testing::TestParamInfo<FormPorEnter> &i) { return std::string(i.param.item).substr(4); });

// The alteration forms of clients and suppliers, each of the three entries on another
// register loaded by its code (the values of the whole-program paths ClientePJAlteracao,
// ClientePFAlteracao, FornecedorPJAlteracao and FornecedorPFAlteracao for the first).
const QStringList maisCadastros = CadastrosComuns() + QStringList{
    QStringLiteral("insert into CLIENTE (CODIGO, NOME, FANT, PJ, CNPJ, CGF, CIDADE, UF, CODVEND, VEND, FLAG) values (3, "
                   "'SAPATARIA SOL LTDA', 'SOL', 'Sim', '45.723.174/0001-10', '456', 'SOBRAL', 'CE', 1, 'VENDEDOR UM', 1)"),
    QStringLiteral("insert into CLIENTE (CODIGO, NOME, FANT, PJ, CNPJ, CGF, CIDADE, UF, CODVEND, VEND, FLAG) values (4, "
                   "'BOTAS SUL SA', 'SUL', 'Sim', '33.445.566/0001-86', '789', 'CRATO', 'CE', 1, 'VENDEDOR UM', 1)"),
    QStringLiteral("insert into CLIENTE (CODIGO, NOME, PJ, CPF, CIDADE, UF, FLAG) values (5, 'MARIA DA SILVA', 'Não', "
                   "'123.456.789-09', 'SOBRAL', 'CE', 1)"),
    QStringLiteral("insert into CLIENTE (CODIGO, NOME, PJ, CPF, CIDADE, UF, FLAG) values (6, 'JOAO PEREIRA', 'Não', "
                   "'987.654.321-00', 'CRATO', 'CE', 1)"),
    QStringLiteral("insert into FORNEC (CODIGO, NOME, FANT, PJ, CNPJ, CIDADE, UF, FLAG) values (3, 'SOLADOS LTDA', 'SOLADOS', "
                   "'Sim', '45.723.174/0001-10', 'SOBRAL', 'CE', 1)"),
    QStringLiteral("insert into FORNEC (CODIGO, NOME, FANT, PJ, CNPJ, CIDADE, UF, FLAG) values (4, 'FIVELAS SA', 'FIVELAS', "
                   "'Sim', '33.445.566/0001-86', 'CRATO', 'CE', 1)"),
    QStringLiteral("insert into FORNEC (CODIGO, NOME, PJ, CPF, CIDADE, UF, FLAG) values (5, 'JOSE SAPATEIRO', 'Não', "
                   "'123.456.789-09', 'SOBRAL', 'CE', 1)"),
    QStringLiteral("insert into FORNEC (CODIGO, NOME, PJ, CPF, CIDADE, UF, FLAG) values (6, 'ANA CORTADORA', 'Não', "
                   "'987.654.321-00', 'CRATO', 'CE', 1)")};

QList<QPair<QString, QString>> Alteracao(std::initializer_list<std::pair<const char *, const char *>> campos)
{
    QList<QPair<QString, QString>> r;
    for (const auto &[campo, texto] : campos)
        r.append({QLatin1String(campo), QString::fromUtf8(texto)});
    return r;
}

// The alteration of three company suppliers and of three person suppliers, the same from the
// menu of either kind of material.
FormPorEnter AlteraFornecedorPJ(const char *item)
{
    return FormPorEnter{item, "BtnGravar", maisCadastros,
                        {Alteracao({{"EdCodigo", "1"}, {"EdFant", "couros sa"}, {"EdObs", "pontual"}}),
                         Alteracao({{"EdCodigo", "3"}, {"EdFant", "solas"}, {"EdObs", "sola"}}),
                         Alteracao({{"EdCodigo", "4"}, {"EdFant", "fivelas"}, {"EdObs", "metal"}})},
                        QStringLiteral("select CODIGO, NOME, FANT, CNPJ, CIDADE, OBS, PJ from FORNEC where PJ = 'Sim' order by CODIGO"),
                        {QStringLiteral("1|COUROS PJ LTDA|COUROS SA|11.444.777/0001-61|FORTALEZA|PONTUAL|Sim"),
                         QStringLiteral("3|SOLADOS LTDA|SOLAS|45.723.174/0001-10|SOBRAL|SOLA|Sim"),
                         QStringLiteral("4|FIVELAS SA|FIVELAS|33.445.566/0001-86|CRATO|METAL|Sim")}};
}

FormPorEnter AlteraFornecedorPF(const char *item)
{
    return FormPorEnter{item, "BtnGravar", maisCadastros,
                        {Alteracao({{"EdCodigo", "2"}, {"EdIdent", "8008"}, {"EdFone", "85 3222 1111"}}),
                         Alteracao({{"EdCodigo", "5"}, {"EdIdent", "3003"}, {"EdFone", "88 3611 2222"}}),
                         Alteracao({{"EdCodigo", "6"}, {"EdIdent", "3005"}, {"EdFone", "88 3521 3333"}})},
                        QStringLiteral("select CODIGO, NOME, CPF, IDENT, FONE, PJ from FORNEC where PJ = 'Não' order by CODIGO"),
                        {QStringLiteral("2|BELTRANO FORNECEDOR|529.982.247-25|8008|85 3222 1111|Não"),
                         QStringLiteral("5|JOSE SAPATEIRO|123.456.789-09|3003|88 3611 2222|Não"),
                         QStringLiteral("6|ANA CORTADORA|987.654.321-00|3005|88 3521 3333|Não")}};
}

INSTANTIATE_TEST_SUITE_P(
    Alteracoes, TecladoXEnter,
    ::testing::Values(
        FormPorEnter{"MenuPAClientePJAlt", "BtnGravar", maisCadastros,
                     {Alteracao({{"EdCodigo", "1"}, {"EdFant", "pj nova"}, {"EdEnder", "rua nova 5"}, {"MmObs", "cliente antigo\n"}}),
                      Alteracao({{"EdCodigo", "3"}, {"EdFant", "sol nascente"}, {"EdEnder", "rua a 10"}}),
                      Alteracao({{"EdCodigo", "4"}, {"EdFant", "sul"}, {"EdEnder", "rua b 11"}, {"MmObs", "atacado\n"}})},
                     QStringLiteral("select CODIGO, NOME, FANT, CNPJ, ENDER, CIDADE, UF, CODVEND, VEND, OBS, PJ from CLIENTE "
                                    "where PJ = 'Sim' order by CODIGO"),
                     {QStringLiteral("1|CALCADOS PJ LTDA|PJ NOVA|11.222.333/0001-81|RUA NOVA 5|FORTALEZA|CE|1|VENDEDOR UM|"
                                     "cliente antigo|Sim"),
                      QStringLiteral("3|SAPATARIA SOL LTDA|SOL NASCENTE|45.723.174/0001-10|RUA A 10|SOBRAL|CE|1|VENDEDOR UM||Sim"),
                      QStringLiteral("4|BOTAS SUL SA|SUL|33.445.566/0001-86|RUA B 11|CRATO|CE|1|VENDEDOR UM|atacado|Sim")}},
        FormPorEnter{"MenuPAClientePFAlt", "BtnGravar", maisCadastros,
                     {Alteracao({{"EdCodigo", "2"}, {"EdIdent", "7007"}, {"EdEnder", "rua c 3"}, {"MEdDtNasc", "020385"}}),
                      Alteracao({{"EdCodigo", "5"}, {"EdIdent", "2002"}, {"EdEnder", "rua b 20"}, {"MEdDtNasc", "010190"}}),
                      Alteracao({{"EdCodigo", "6"}, {"EdIdent", "3003"}, {"EdEnder", "rua c 30"}, {"MEdDtNasc", "020285"}})},
                     QStringLiteral("select CODIGO, NOME, CPF, IDENT, ENDER, CIDADE, DTNASC, PJ from CLIENTE where PJ = 'Não' "
                                    "order by CODIGO"),
                     {QStringLiteral("2|FULANO DE TAL|111.444.777-35|7007|RUA C 3|FORTALEZA|1985-03-02|Não"),
                      QStringLiteral("5|MARIA DA SILVA|123.456.789-09|2002|RUA B 20|SOBRAL|1990-01-01|Não"),
                      QStringLiteral("6|JOAO PEREIRA|987.654.321-00|3003|RUA C 30|CRATO|1985-02-02|Não")}},
        AlteraFornecedorPJ("MenuMPFornecAlt"),
        AlteraFornecedorPF("MenuMPFornecJAlt")),
    [](const ::testing::TestParamInfo<FormPorEnter> &i) { return std::string(i.param.item).substr(4); });

// The commission table and the targets of salespeople and clients, three each ("Deseja
// continuar ...?" answered No: the next entry is another salesperson or client); the
// values of the whole-program paths MetaComissao, MetaVendedor, MetaVendedorMes and
// MetaCliente for the first.
const QStringList vendedores = maisCadastros + QStringList{
    QStringLiteral("insert into FUNCION (CODIGO, NOME, CARGO, COMISS1, FLAG) values (2, 'VENDEDORA DOIS', 'Vendedor(a)', 5, 1)"),
    QStringLiteral("insert into FUNCION (CODIGO, NOME, CARGO, COMISS1, FLAG) values (3, 'VENDEDOR TRES', 'Vendedor(a)', 5, 1)")};

INSTANTIATE_TEST_SUITE_P(
    Metas, TecladoXEnter,
    ::testing::Values(
        FormPorEnter{"MenuOutrosConfigComissMet", "BtnGravar", {},
                     {Alteracao({{"EdMeta", "10000"}, {"EdComiss", "2"}}), Alteracao({{"EdMeta", "20000"}, {"EdComiss", "3,5"}}),
                      Alteracao({{"EdMeta", "30000.5"}, {"EdComiss", "4"}})},
                     QStringLiteral("select cast(META * 100 as integer), cast(COMISS * 100 as integer) from METACOMISS order by META"),
                     {QStringLiteral("1000000|200"), QStringLiteral("2000000|350"), QStringLiteral("3000050|400")}},
        FormPorEnter{"MenuOutrosConfigComissVen", "BtnGravar", vendedores,
                     {Alteracao({{"EdCodVend", "1"}, {"EdMeta", "5000"}, {"EdComiss", "3"}, {"(Deseja continuar", "{alt+n}"}}),
                      Alteracao({{"EdCodVend", "2"}, {"EdMeta", "6000"}, {"EdComiss", "2,5"}, {"(Deseja continuar", "{alt+n}"}}),
                      Alteracao({{"EdCodVend", "3"}, {"EdMeta", "7000"}, {"EdComiss", "1"}, {"(Deseja continuar", "{alt+n}"}})},
                     QStringLiteral("select CODVEND, cast(META as integer), cast(COMISS * 100 as integer) from METAVEND "
                                    "order by CODVEND"),
                     {QStringLiteral("1|5000|300"), QStringLiteral("2|6000|250"), QStringLiteral("3|7000|100")}},
        FormPorEnter{"MenuOutrosConfigComissVen2", "BtnGravar", vendedores,
                     {Alteracao({{"EdCodVend", "1"}, {"MEdCompet", "052024"}, {"EdMeta", "7000"}, {"EdComiss", "4"},
                                 {"(Deseja continuar", "{alt+n}"}}),
                      Alteracao({{"EdCodVend", "2"}, {"MEdCompet", "052024"}, {"EdMeta", "8000"}, {"EdComiss", "3"},
                                 {"(Deseja continuar", "{alt+n}"}}),
                      Alteracao({{"EdCodVend", "3"}, {"MEdCompet", "042024"}, {"EdMeta", "9000"}, {"EdComiss", "2"},
                                 {"(Deseja continuar", "{alt+n}"}})},
                     QStringLiteral("select CODVEND, COMPET, cast(META as integer), cast(COMISS * 100 as integer) from METAVEND2 "
                                    "order by CODVEND"),
                     {QStringLiteral("1|202405|7000|400"), QStringLiteral("2|202405|8000|300"), QStringLiteral("3|202404|9000|200")}},
        FormPorEnter{"MenuOutrosConfigComissCli", "BtnGravar", maisCadastros,
                     {Alteracao({{"EdCodCliente", "1"}, {"MEdCompet", "052024"}, {"EdMeta", "3000"}, {"EdDescont", "5"},
                                 {"(Deseja continuar", "{alt+n}"}}),
                      Alteracao({{"EdCodCliente", "3"}, {"MEdCompet", "052024"}, {"EdMeta", "4000"}, {"EdDescont", "2,5"},
                                 {"(Deseja continuar", "{alt+n}"}}),
                      Alteracao({{"EdCodCliente", "4"}, {"MEdCompet", "042024"}, {"EdMeta", "500"}, {"EdDescont", "1"},
                                 {"(Deseja continuar", "{alt+n}"}})},
                     QStringLiteral("select CODCLIENTE, COMPET, cast(META as integer), cast(DESCONT * 100 as integer) from "
                                    "METACLIENTE order by CODCLIENTE"),
                     {QStringLiteral("1|202405|3000|500"), QStringLiteral("3|202405|4000|250"), QStringLiteral("4|202404|500|100")}}),
    [](const ::testing::TestParamInfo<FormPorEnter> &i) { return std::string(i.param.item).substr(4); });

// A transport bill over two pages ("&Próximo" pressed by Enter on the way), the sizes of
// the second series, the sizes of a supplier, three each (the values of the whole-program
// paths Transporte, Tamanho and FornecedorTamanho for the first).
QList<QPair<QString, QString>> Transporte(const char *codigo, const char *valor, const char *icms, const char *serieNum)
{
    return {{QStringLiteral("MEdCNPJ_CPF"), QStringLiteral("11444777000161")},
            {QStringLiteral("EdCodigo"), QLatin1String(codigo)},
            {QStringLiteral("MEdCFOP"), QStringLiteral("1353")},
            {QStringLiteral("BtnProx"), QString()},
            {QStringLiteral("REdValor"), QLatin1String(valor)},
            {QStringLiteral("REdBaseICMS"), QLatin1String(valor)},
            {QStringLiteral("REdVrICMS"), QLatin1String(icms)},
            {QStringLiteral("EdSerie"), QStringLiteral("b")},
            {QStringLiteral("EdSerieNum"), QLatin1String(serieNum)}};
}

QList<QPair<QString, QString>> TamanhosDoFornecedor(const char *codigo, const char *i1, const char *i2, const char *a1)
{
    return {{QStringLiteral("EdCodFornec"), QLatin1String(codigo)},
            {QStringLiteral("EdITam1"), QLatin1String(i1)},
            {QStringLiteral("EdITam2"), QLatin1String(i2)},
            {QStringLiteral("EdATam1"), QLatin1String(a1)}};
}

INSTANTIATE_TEST_SUITE_P(
    PaginasETamanhos, TecladoXEnter,
    ::testing::Values(
        FormPorEnter{"MenuOutrosTransp", "BtnGravar", contasDeConsumo,
                     {Transporte("99", "80", "9.6", "4455"), Transporte("98", "120,5", "0", "4456"),
                      Transporte("97", "15", "1,8", "4457")},
                     QStringLiteral("select CODIGO, MODELO, CFOP, CODFORNEC, DTEMISSAO, cast(VALOR * 100 as integer), "
                                    "cast(BASEICMS * 100 as integer), cast(VRICMS * 100 as integer), SERIE, SERIENUM from TRANSP "
                                    "order by CODIGO"),
                     {QStringLiteral("0000000097|08|1.353|1|2024-05-17|1500|1500|180|B|4457"),
                      QStringLiteral("0000000098|08|1.353|1|2024-05-17|12050|12050|0|B|4456"),
                      QStringLiteral("0000000099|08|1.353|1|2024-05-17|8000|8000|960|B|4455")}},
        FormPorEnter{"MenuOutrosTam", "BtnGravar", {}, UmCampo("EdATam15", {"47a", "48", "49b"}),
                     QStringLiteral("select ITAM1, ITAM15, ATAM14, ATAM15 from TAMANHO"), {QStringLiteral("17|31|45|49B")}},
        FormPorEnter{"MenuMPOutrosTam", "BtnGravar", maisCadastros,
                     {TamanhosDoFornecedor("1", "33", "34a", "p"), TamanhosDoFornecedor("3", "35", "36", "m"),
                      TamanhosDoFornecedor("4", "37b", "", "g")},
                     QStringLiteral("select CODFORNEC, ITAM1, ITAM2, ITAM3, ATAM1, ATAM2 from FORNECTAM where FLAG <> 3 "
                                    "order by CODFORNEC"),
                     {QStringLiteral("1|33|34A||P|"), QStringLiteral("3|35|36||M|"), QStringLiteral("4|37B|||G|")}}),
    [](const ::testing::TestParamInfo<FormPorEnter> &i) { return std::string(i.param.item).substr(4); });

// The same forms opened from the menus of the other materials (banks, payables and their
// settlement, issued cheques and their clearing, suppliers), entered as from their first
// menu: the same rows.
INSTANTIATE_TEST_SUITE_P(
    OutrosMenus, TecladoXEnter,
    ::testing::Values(
        FormPorEnter{"MenuMDDocBanco", "BtnGravar", {},
                     {Alteracao({{"EdCodigo", "237"}, {"EdBanco", "bradesco"}}), Alteracao({{"EdCodigo", "341"}, {"EdBanco", "itau"}}),
                      Alteracao({{"EdCodigo", "104"}, {"EdBanco", "caixa"}})},
                     QStringLiteral("select CODIGO, BANCO from BANCO order by CODIGO"),
                     {QStringLiteral("104|CAIXA"), QStringLiteral("237|BRADESCO"), QStringLiteral("341|ITAU")}},
        FormPorEnter{"MenuMPDocBanco", "BtnGravar", {},
                     {Alteracao({{"EdCodigo", "237"}, {"EdBanco", "bradesco"}}), Alteracao({{"EdCodigo", "341"}, {"EdBanco", "itau"}}),
                      Alteracao({{"EdCodigo", "104"}, {"EdBanco", "caixa"}})},
                     QStringLiteral("select CODIGO, BANCO from BANCO order by CODIGO"),
                     {QStringLiteral("104|CAIXA"), QStringLiteral("237|BRADESCO"), QStringLiteral("341|ITAU")}},
        FormPorEnter{"MenuMDDocPag", "BtnGravar", CadastrosComuns(),
                     {Pagamento("p1", "170624", "300", "couro"), Pagamento("p2", "170724", "45,9", ""),
                      Pagamento("p3", "170824", "1200", "linha")},
                     QStringLiteral("select CODIGO, TIPO, DTDOC, PJ, CODFORNEC, FORNEC, DTVENC, cast(VALOR as varchar(20)), OBS, "
                                    "BAIXA from PAG order by CODIGO"),
                     {QStringLiteral("P1|Duplicata|2024-05-17|Sim|1|COUROS PJ LTDA|2024-06-17|300.0000|COURO|Não"),
                      QStringLiteral("P2|Duplicata|2024-05-17|Sim|1|COUROS PJ LTDA|2024-07-17|45.9000||Não"),
                      QStringLiteral("P3|Duplicata|2024-05-17|Sim|1|COUROS PJ LTDA|2024-08-17|1200.0000|LINHA|Não")}},
        BaixaDePagamentos("MenuOutrosMDDocPag"),
        FormPorEnter{"MenuMDDocECh", "BtnGravar", CadastrosComuns() + QStringList{contaDaEmpresa},
                     {ChequeEmitido("55", "150", "couro"), ChequeEmitido("56", "20,5", "linha"), ChequeEmitido("57", "3.5", "")},
                     QStringLiteral("select CONTA, CHEQUE, DATA, cast(VALOR * 100 as integer), CODFORNEC, FORNEC, OBS, BAIXA "
                                    "from ECH order by CHEQUE"),
                     {QStringLiteral("7788|000.055|2024-05-20|15000|1|COUROS PJ LTDA|COURO|Não"),
                      QStringLiteral("7788|000.056|2024-05-20|2050|1|COUROS PJ LTDA|LINHA|Não"),
                      QStringLiteral("7788|000.057|2024-05-20|350|1|COUROS PJ LTDA||Não")}},
        FormPorEnter{"MenuOutrosMDDocECh", "BtnGravar", TresVezes(ChequeEmitidoAberto) + QStringList{contaDaEmpresa},
                     {Alteracao({{"EdConta", "7788"}, {"MEdCheque", "55"}, {"MEdDtComp", "170524"}, {"EdObs", "pago"}}),
                      Alteracao({{"EdConta", "7788"}, {"MEdCheque", "56"}, {"MEdDtComp", "170524"}}),
                      Alteracao({{"EdConta", "7788"}, {"MEdCheque", "57"}, {"MEdDtComp", "170524"}, {"EdObs", "ok"}})},
                     QStringLiteral("select CHEQUE, BAIXA, DTCOMP, OBS from ECH order by CHEQUE"),
                     {QStringLiteral("000.055|Sim|2024-05-17|PAGO"), QStringLiteral("000.056|Sim|2024-05-17|"),
                      QStringLiteral("000.057|Sim|2024-05-17|OK")}},
        FormPorEnter{"MenuMDFornecPFInc", "BtnGravar", CadastrosComuns(),
                     {FornecedorPF("98765432100", "3003", "jose sapateiro", "sobral"),
                      FornecedorPF("12345678909", "3004", "maria costureira", "crato"),
                      FornecedorPF("24681357928", "3005", "ana cortadora", "fortaleza")},
                     QStringLiteral("select NOME, CPF, IDENT, CIDADE, UF, PJ from FORNEC where CODIGO > 2 order by CODIGO"),
                     {QStringLiteral("JOSE SAPATEIRO|987.654.321-00|3003|SOBRAL|CE|Não"),
                      QStringLiteral("MARIA COSTUREIRA|123.456.789-09|3004|CRATO|CE|Não"),
                      QStringLiteral("ANA CORTADORA|246.813.579-28|3005|FORTALEZA|CE|Não")}},
        AlteraFornecedorPJ("MenuMDFornecPJAlt"),
        AlteraFornecedorPF("MenuMDFornecPFAlt")),
    [](const ::testing::TestParamInfo<FormPorEnter> &i) { return std::string(i.param.item).substr(4); });

// ---------------------------------------------------------------------------------------
// Every lookup list of the program answers the keyboard: its search text typed, Enter to
// "&Fazer Busca", Enter to search, and Enter on "&Exportar" (which the search focused) hands
// back the list's current row, after a search by the beginning of a name and after an empty
// search (every row).  Each list is shown as a form shows it, on its register's rows.

// The register rows the lists search: one or more of each (the common ones and those of
// the lists of stock, grids, trims, price tables and raw-material orders).
const QStringList linhasDasListas = CadastrosComuns() + QStringList{
    QStringLiteral("insert into MPCOR (CODIGO, TIPO, FLAG) values (1, 'MARROM', 1)"),
    QStringLiteral("insert into MPTIPO (CODIGO, TIPO, FLAG) values (1, 'VAQUETA', 1)"),
    QStringLiteral("insert into PAESTOQUE (CODPROD, PROD, CODCOR, CODTIPO, QT1, UNID, VRCUSTO, VRVENDA, COMISS, ESTMIN, "
                   "ESTMAX, GRADE, FLAG) values ('P1', 'SAPATO SOCIAL', '001', '1', 10, 'PR', 30, 50, 0, 0, 0, 'Sim', 1)"),
    QStringLiteral("insert into MPESTOQUE (CODPROD, PROD, CODCOR, CODTIPO, QT1, UNID, VRCOMPRA, ESTMIN, ESTMAX, GRADE, FLAG) "
                   "values ('M1', 'COURO', 1, 1, 100, 'M2', 12, 10, 1000, 'Não', 1)"),
    QStringLiteral("insert into MDESTOQUE (CODPROD, PROD, PJ, CODFORNEC, FORNEC, QUANT, UNID, VRCOMPRA, ESTMIN, ESTMAX, FLAG) "
                   "values ('D1', 'COLA', 'Sim', 1, 'COUROS PJ LTDA', 40, 'LT', 8, 5, 1000, 1)"),
    QStringLiteral("insert into GRADE (CODIGO, ABERTA, INF, QT1, FLAG) values ('G1', 'Não', 'Sim', 1, 1)"),
    QStringLiteral("insert into CORGRADE (CODIGO, GRADE, TIPO, FLAG) values ('002', 'G1', 'AZUL/BRANCO', 1)"),
    QStringLiteral("insert into ENFCOR (CODIGO, TIPO, FLAG) values ('001', 'DOURADO', 1)"),
    QStringLiteral("insert into ENFTIPO (TIPO, FLAG) values ('LACO', 1)"),
    QStringLiteral("insert into PATABELA (DESCR, FLAG) values ('ATACADO', 1)"),
    QStringLiteral("insert into PACOMPOS (CODPROD, PROD, CODCOR, CODTIPO, QUANT, VRUNIT, FLAG) "
                   "values ('P1', 'SAPATO SOCIAL', '001', '1', 1, 2, 1)"),
    QStringLiteral("insert into MPPED (CODIGO, CODFORNEC, FORNEC, PJ, DTPEDIDO, GRADE, VRBRUTO, VRLIQ, FLAG) "
                   "values (1, 1, 'COUROS PJ LTDA', 'Sim', '2024-05-10', 'Não', 10, 10, 1)"),
};

// The column a list searches, as its search reads it.
QString ColunaDaBusca(const FormLoc &lista)
{
    const QRegularExpression re(QStringLiteral("upper\\(([A-Za-z_0-9]+)\\) like"));
    const QRegularExpressionMatch m = re.match(lista.sqlBusca().join(QLatin1Char(' ')));
    return m.hasMatch() ? m.captured(1) : QString();
}

TEST_F(TecladoX, ExportarDevolveALinhaDeCadaListaPeloTeclado)
{
    for (const QString &sql : linhasDasListas)
        banco_.conexao().executa(sql);
    // The lists made on first use, made now.
    GaranteFPAProdLoc(principal_);
    GaranteFMPProdLoc(principal_);
    GaranteFMDProdLoc(principal_);
    GaranteFMPCorLoc(principal_);
    GaranteFMPTipoLoc(principal_);
    GaranteFPAComposLoc(principal_);
    GaranteFMPPedLoc(principal_);
    QList<FormLoc *> listas;
    for (QWidget *w : QApplication::allWidgets())
        if (auto *l = qobject_cast<FormLoc *>(w))
            listas << l;
    std::sort(listas.begin(), listas.end(),
              [](const FormLoc *a, const FormLoc *b) { return qstrcmp(a->metaObject()->className(), b->metaObject()->className()) < 0; });
    ASSERT_GE(listas.size(), 15) << "the program's lookup lists were not found";
    int tentadas = 0;
    QStringList falhas, semLinhas;
    for (FormLoc *lista : listas) {
        const QString nome = QString::fromLatin1(lista->metaObject()->className());
        const QString coluna = ColunaDaBusca(*lista);
        // Empty search first: every row, the first one handed back; then the beginning of
        // that row's name; then an empty search again: the list's 1st, 2nd and 3rd entry.
        QString comeco;
        for (const bool vazia : {true, false, true}) {
            if (!vazia && comeco.isEmpty())
                continue;
            const QString texto = vazia ? QString() : comeco;
            QString levada;      // the row current when Enter struck "Exportar"
            bool exportou = false, semLinha = false;
            std::atomic<bool> terminou{false};
            auto roteiro = [&] {
                // A list left open by a step that took too long is closed by the typist.
                Datilografa d(nullptr);
                if (!d.espera([&] { return FocoEm(lista->EdLoc); })) {
                    falhas << nome + QStringLiteral(": the list did not get the keyboard in its search text");
                    return;
                }
                d.digita(QStringLiteral("{ctrl+a}{BackSpace}") + texto + QStringLiteral("\n\n"), Ritmo(30));
                // The search done: "Exportar" focused, or no row to take.
                const bool buscou = d.espera([&] {
                    return FocoEm(lista->BtnExportar) || (lista->dataSet()->active() && lista->dataSet()->isEmpty());
                });
                if (!buscou) {
                    falhas << nome + QStringLiteral(" \"%1\": the search did not focus Exportar (%2)")
                                         .arg(texto, QString::fromStdString(NaGui(OndeEstaOTeclado)));
                    return;
                }
                if (NaGui([&] { return lista->dataSet()->isEmpty(); })) {
                    semLinha = true;
                    d.digita(QStringLiteral("\x1b"), Ritmo(30));
                    d.espera([&] { return !lista->isVisible(); });
                    return;
                }
                levada = NaGui([&] { return coluna.isEmpty() ? QStringLiteral("?") : lista->dataSet()->campo(coluna).asString(); });
                exportou = d.digita(QStringLiteral("\n"), Ritmo(30));
                if (!d.espera([&] { return !lista->isVisible(); }))
                    falhas << nome + QStringLiteral(" \"%1\": Enter on Exportar left the list open (%2)")
                                         .arg(texto, QString::fromStdString(NaGui(OndeEstaOTeclado)));
            };
            std::thread datilografa([&] {
                roteiro();
                terminou = true;
            });
            const int r = ExecutaModal(*lista);
            // The typist may still be asking the program.
            while (!terminou)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            datilografa.join();
            if (semLinha) {
                semLinhas << nome;
                break;
            }
            ++tentadas;
            if (!exportou)
                continue;   // counted in falhas already
            const QString devolvida = coluna.isEmpty() ? QStringLiteral("?") : lista->dataSet()->campo(coluna).asString();
            if (r != FormLoc::Escolhido || devolvida != levada || (!vazia && !devolvida.startsWith(texto)))
                falhas << nome + QStringLiteral(" \"%1\": handed back %2 \"%3\" (the current row was \"%4\")")
                                     .arg(texto, r == FormLoc::Escolhido ? QStringLiteral("row") : QStringLiteral("nothing"), devolvida, levada);
            if (vazia && comeco.isEmpty()) {
                for (const QChar c : levada.left(3))
                    if (c.unicode() < 128 && c.isLetterOrNumber())
                        comeco += c;
                    else
                        break;
            }
        }
    }
    std::cout << "[ listas ] " << listas.size() << " lists, " << tentadas << " searches ended by Enter on Exportar, "
              << semLinhas.size() << " lists without rows (" << semLinhas.join(QStringLiteral(", ")).toStdString() << "), "
              << falhas.size() << " failures" << std::endl;
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(QLatin1Char('\n')).toStdString();
}

// "&Incluir" on a lookup list, as a typist uses it: Alt+I opens the register's entry form
// over the list, the new row is entered there by Enter alone up to "Gravar" (its message
// answered), Esc closes the register, and the list has "&Exportar" focused on the row the
// register left current: Enter hands it back.  Colours, product types and finished products
// (the lists whose "&Incluir" keeps them open; the client list closes on it, with nothing
// chosen, and the salesperson list has none).
TEST_F(TecladoX, IncluirNaListaEEnterEmExportarDevolveALinhaIncluida)
{
    for (const QString &sql : coresETipos)
        banco_.conexao().executa(sql);
    if (!FCorLoc)
        FCorLoc = new TFCorLoc(principal_);
    if (!FTipCalcLoc)
        FTipCalcLoc = new TFTipCalcLoc(principal_);
    TFPAProdLoc *produtos = GaranteFPAProdLoc(principal_);
    produtos->PermiteIncluir = true;
    produtos->FiltraGrade = false;
    produtos->ComGrade = false;
    struct Caso {
        FormLoc *lista;
        QString coluna;   // the name the row handed back must hold
        QList<QPair<QString, QString>> entrada;
        QString incluido;
    };
    const Caso casos[] = {
        {FCorLoc, QStringLiteral("TIPO"),
         {{QStringLiteral("EdCodigo"), QStringLiteral("7")}, {QStringLiteral("EdTipo"), QStringLiteral("azul")}},
         QStringLiteral("AZUL")},
        {FTipCalcLoc, QStringLiteral("TIPO"), {{QStringLiteral("EdTipo"), QStringLiteral("bota")}}, QStringLiteral("BOTA")},
        {produtos, QStringLiteral("PROD"), EntradaPASemGrade("P7", "TENIS NOVO", "64039990", "4"),
         QStringLiteral("TENIS NOVO")},
    };
    QStringList falhas;
    RegistroTeclas registro;
    for (const Caso &c : casos) {
        const QString nome = QString::fromLatin1(c.lista->metaObject()->className());
        SCOPED_TRACE(nome.toStdString());
        QString levada;
        std::atomic<bool> terminou{false};
        auto roteiro = [&] {
            Datilografa d(nullptr);
            if (!d.espera([&] { return FocoEm(c.lista->EdLoc); })) {
                falhas << nome + QStringLiteral(": the list did not get the keyboard in its search text");
                return;
            }
            d.digita(QStringLiteral("{alt+i}"), Ritmo(30));
            QPointer<QDialog> cadastro;
            if (!d.espera([&] {
                    cadastro = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                    return cadastro && cadastro != c.lista && !qobject_cast<QMessageBox *>(cadastro.data())
                           && TemTeclado(cadastro);
                })) {
                falhas << nome + QStringLiteral(": Alt+I opened no register (%1)").arg(QString::fromStdString(NaGui(OndeEstaOTeclado)));
                return;
            }
            const Passeio p = EntraPorEnter(*cadastro, d, QStringLiteral("BtnGravar"), c.entrada, Ritmo(30));
            NaGui([&] { registro.limpa(); return true; });
            std::cout << "[ incluir ] " << nome.toStdString() << ": " << p.paradas.join(QStringLiteral(" > ")).toStdString()
                      << std::endl;
            if (!p.pressionado) {
                falhas << nome + QStringLiteral(": Enter did not press Gravar on the register");
                d.fechaJanelasAbertas();
                return;
            }
            d.digita(QStringLiteral("\x1b"), Ritmo(30));
            if (!d.espera([&] { return FocoEm(c.lista->BtnExportar); })) {
                falhas << nome + QStringLiteral(": back from the register, Exportar has not the focus (%1); the keys went: %2")
                                     .arg(QString::fromStdString(NaGui(OndeEstaOTeclado)), NaGui([&] { return registro.texto(); }));
                return;
            }
            levada = NaGui([&] { return c.lista->dataSet()->campo(c.coluna).asString(); });
            d.digita(QStringLiteral("\n"), Ritmo(30));
            if (!d.espera([&] { return !c.lista->isVisible(); }))
                falhas << nome + QStringLiteral(": Enter on Exportar left the list open (%1)")
                                     .arg(QString::fromStdString(NaGui(OndeEstaOTeclado)));
        };
        std::thread datilografa([&] {
            roteiro();
            terminou = true;
        });
        const int r = ExecutaModal(*c.lista);
        while (!terminou)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        datilografa.join();
        const QString devolvida = c.lista->dataSet()->active() ? c.lista->dataSet()->campo(c.coluna).asString() : QString();
        if (r != FormLoc::Escolhido || devolvida != c.incluido)
            falhas << nome + QStringLiteral(": handed back %1 \"%2\" (the row current on Exportar was \"%3\")")
                                 .arg(r == FormLoc::Escolhido ? QStringLiteral("row") : QStringLiteral("nothing"), devolvida, levada);
    }
    std::cout << "[ incluir ] " << std::size(casos) << " lists, " << falhas.size() << " failures" << std::endl;
    EXPECT_TRUE(falhas.isEmpty()) << falhas.join(QLatin1Char('\n')).toStdString();
}

// The NF-e step's chooser of the transmitter, over the issued document just saved by Enter
// ("Emitir NF-e ?" answered Yes, no transmitter's folders set yet): a path typed into it, its
// completion list opening on the first letters of the program's name and the rest typed
// while it is up at a typist's 30 ms a key, then Enter; the question that confirms the
// folder answered No, the chooser up again, a name begun and Esc twice; every further
// chooser closed by Esc and the refusal answered.  The keys after the list opened are
// struck while the program is busy, so that every one of them is addressed while the list
// is up and read after it, at once, whatever the machine's load: the Enter and the second
// Esc then reach a list that has just closed, every time (read one by one as they come, they
// met the list up or gone by chance, and a key lost to the form beneath was seen one run in
// three).  Every key is the chooser's or the question's: the document form beneath
// gets none (its "Gravar" is not pressed again, "Nº do Doc. Fiscal" keeps the next number,
// Esc does not close it) and its one document stands.
TEST_F(TecladoX, CaminhoDigitadoNoEscolhedorDoTransmissorDaNFe)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QDir dir(pasta.path());
    for (const char *nome : {"TarvionMD.exe", "TarvionMD-antigo.exe", "Leiame.txt"}) {
        QFile f(dir.filePath(QString::fromLatin1(nome)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    for (const QString &sql : CadastrosComuns() + documentoEmitido)
        banco_.conexao().executa(sql);
    banco_.conexao().executa(QStringLiteral("update CONTROLE set NFE_USE = 'Sim', NFE_IN = null, NFE_OUT = null"));
    FModule->IBDSControle->close();
    QList<QPair<QString, QString>> entrada = DocumentoEmitido("2", "PROPRIO", "");
    for (auto &v : entrada)
        if (v.first == QLatin1String("(Emitir NF-e"))
            v.second.clear();
    const QString inicio = dir.filePath(QStringLiteral("Tar"));
    QStringList caixas;   // the messages met after "Emitir NF-e ?"
    abre(QStringLiteral("MenuPAPedidoDFRInc"), [&](QDialog &form, Datilografa &d, RegistroTeclas &registro) {
        auto *codigo = form.findChild<QLineEdit *>(QStringLiteral("EdCodigo"));
        ASSERT_TRUE(codigo) << "not the issued document: " << form.metaObject()->className();
        const Passeio p = EntraPorEnter(form, d, QStringLiteral("BtnGravar"), entrada, 30);
        std::cout << "[ nfe ] " << p.paradas.join(QStringLiteral(" > ")).toStdString() << std::endl;
        ASSERT_TRUE(p.pressionado && p.paradas.last().startsWith(QLatin1String("(Emitir NF-e")))
            << "the walk did not reach the NF-e question";
        NaGui([&] { registro.limpa(); return true; });
        ASSERT_TRUE(d.digita(QStringLiteral("\n"), 30));
        QPointer<QFileDialog> escolhedor;
        auto esperaEscolhedor = [&] {
            return d.espera([&] {
                escolhedor = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
                return TemTeclado(escolhedor) && QApplication::focusWidget()
                       && QApplication::focusWidget()->objectName() == QLatin1String("fileNameEdit");
            });
        };
        auto esperaLista = [&] {
            return d.espera([] {
                auto *l = qobject_cast<QAbstractItemView *>(QApplication::activePopupWidget());
                return l && l->isVisible();
            });
        };
        // The program's name chosen: the rest typed over the completion list, Enter.
        ASSERT_TRUE(esperaEscolhedor()) << "the chooser did not open with the keyboard in its name: " << NaGui(OndeEstaOTeclado);
        ASSERT_TRUE(d.digita(inicio, 80));
        ASSERT_TRUE(esperaLista()) << "the completion list did not open";
        ASSERT_TRUE(d.digitaComProgramaOcupado(QStringLiteral("vionMD.exe\n"), 30));
        QString pergunta;
        ASSERT_TRUE(d.espera([&] {
            auto *caixa = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            pergunta = TemTeclado(caixa) ? caixa->text() : QString();
            return !pergunta.isEmpty();
        })) << "no question after the chooser; the keys went: " << NaGui([&] { return registro.texto(); }).toStdString();
        caixas << pergunta;
        EXPECT_TRUE(pergunta.contains(QDir::cleanPath(dir.path())) && pergunta.contains(QStringLiteral("Confirma endereço")))
            << pergunta.toStdString();
        // Not that one: the chooser again, a name begun and given up with Esc (the list, then
        // the chooser).
        ASSERT_TRUE(d.digita(QStringLiteral("{alt+n}"), 30));
        ASSERT_TRUE(esperaEscolhedor()) << "the chooser did not open again: " << NaGui(OndeEstaOTeclado);
        ASSERT_TRUE(d.digita(inicio, 80));
        ASSERT_TRUE(esperaLista()) << "the completion list did not open";
        ASSERT_TRUE(d.digitaComProgramaOcupado(QStringLiteral("v\x1b\x1b"), 30));
        // What follows the chooser given up (another chooser, the refusal), until the form
        // has the keyboard again.
        for (int i = 0; i < 6; ++i) {
            QString texto;
            bool outro = false;
            ASSERT_TRUE(d.espera([&] {
                QWidget *m = QApplication::activeModalWidget();
                auto *caixa = qobject_cast<QMessageBox *>(m);
                texto = TemTeclado(caixa) ? caixa->text() : QString();
                outro = m != escolhedor && TemTeclado(qobject_cast<QFileDialog *>(m));
                return !texto.isEmpty() || outro || (FocoEm(QApplication::focusWidget()) && m == &form);
            })) << "the keyboard went nowhere: " << NaGui(OndeEstaOTeclado)
                << "; the keys went: " << NaGui([&] { return registro.texto(); }).toStdString();
            if (!texto.isEmpty()) {
                caixas << texto;
                ASSERT_TRUE(d.digita(QStringLiteral("\n"), 30));
            } else if (outro) {
                escolhedor = qobject_cast<QFileDialog *>(NaGui([] { return QApplication::activeModalWidget(); }));
                ASSERT_TRUE(d.digita(QStringLiteral("\x1b"), 30));
            } else {
                break;
            }
            d.espera([&] { return QApplication::activeModalWidget() != nullptr; });
        }
        ASSERT_TRUE(d.espera([&] { return FocoEm(QApplication::focusWidget()) && QApplication::activeModalWidget() == &form; }))
            << "the document form is not back with the keyboard: " << NaGui(OndeEstaOTeclado);
        std::cout << "[ nfe ] keys: " << NaGui([&] { return registro.texto(); }).toStdString() << std::endl;
        const QStringList naBase = NaGui([&] { return registro.em(&form); });
        EXPECT_TRUE(naBase.isEmpty()) << "keys for the chooser reached the document form: " << naBase.join(QLatin1Char(' ')).toStdString()
                                      << "; all keys: " << NaGui([&] { return registro.texto(); }).toStdString();
        EXPECT_EQ(NaGui([&] { return codigo->text(); }).toStdString(), "000002");
    });
    std::cout << "[ nfe ] messages after Emitir NF-e: " << caixas.join(QStringLiteral(" | ")).replace(QLatin1Char('\n'), QLatin1Char(' ')).toStdString()
              << std::endl;
    for (const QString &c : caixas)
        EXPECT_FALSE(c.contains(QStringLiteral("já utilizado"))) << "Gravar was pressed again: " << c.toStdString();
    EXPECT_EQ(LinhasDe(banco_.conexao(), QStringLiteral("select CODIGO from PADF order by CODIGO")).join(QLatin1Char(' ')).toStdString(),
              "000001");
}

// Alt+S struck as a question comes up: its Alt before the window manager gave the question the
// keyboard (held back meanwhile), its S after.  The question is answered Yes by the chord and no
// key of it reaches the form beneath (the Alt, addressed to the form, was given back to it as a
// key typed ahead of the question: a key typed for the question, on the form).  The bank
// register's question for a code not registered, on three entries of the form in one run.
TEST_F(TecladoX, AltDaRespostaAntesDeAPerguntaTerOTecladoFicaComAPergunta)
{
    abre(QStringLiteral("MenuPADocBanco"), [&](QDialog &form, Datilografa &d, RegistroTeclas &registro) {
        auto *codigo = form.findChild<QLineEdit *>(QStringLiteral("EdCodigo"));
        auto *nome = form.findChild<QLineEdit *>(QStringLiteral("EdBanco"));
        ASSERT_TRUE(codigo && nome) << "not the bank register: " << form.metaObject()->className();
        for (const QString &novo : {QStringLiteral("901"), QStringLiteral("902"), QStringLiteral("903")}) {
            SCOPED_TRACE(novo.toStdString());
            ASSERT_TRUE(d.espera([&] { return FocoEm(codigo); })) << NaGui(OndeEstaOTeclado);
            ASSERT_TRUE(d.digita(novo, Ritmo(30)));
            GerenciadorParado parado;
            ASSERT_TRUE(parado.parado()) << "the window manager could not be held back (VX_GERENCIADOR_JANELAS: "
                                            "run it through tests/scripts/teclado_x.sh)";
            ASSERT_TRUE(d.digita(QStringLiteral("\n"), 30));
            QPointer<QMessageBox> pergunta;
            ASSERT_TRUE(d.espera([&] {
                pergunta = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                return pergunta && pergunta->isVisible();
            })) << "no question for a code not registered: " << NaGui(OndeEstaOTeclado);
            NaGui([&] { registro.limpa(); return true; });
            ASSERT_TRUE(d.desce(QStringLiteral("alt")));
            parado.solta();
            const bool comTeclado = d.espera([&] { return TemTeclado(pergunta); });
            // The S with the Alt still down, then the Alt let up.
            ASSERT_TRUE(d.digita(QStringLiteral("s"), 30));
            ASSERT_TRUE(d.sobe(QStringLiteral("alt")));
            ASSERT_TRUE(comTeclado) << "the question never got the keyboard: " << NaGui(OndeEstaOTeclado);
            ASSERT_TRUE(d.espera([&] { return !pergunta && FocoEm(nome); }))
                << "Alt+S did not answer Yes (the keyboard is not in the bank's name): " << NaGui(OndeEstaOTeclado)
                << "; the keys went: " << NaGui([&] { return registro.texto(); }).toStdString();
            EXPECT_TRUE(NaGui([&] { return registro.em(&form); }).isEmpty())
                << "a key of Alt+S reached the form beneath the question; the keys went: "
                << NaGui([&] { return registro.texto(); }).toStdString();
            const Passeio p = EntraPorEnter(form, d, QStringLiteral("BtnGravar"),
                                            {{QStringLiteral("EdBanco"), QStringLiteral("banco ") + novo}}, Ritmo(30));
            ASSERT_TRUE(p.pressionado) << "Enter did not save the bank: " << p.paradas.join(QStringLiteral(" > ")).toStdString();
        }
    });
    EXPECT_EQ(LinhasDe(banco_.conexao(), QStringLiteral("select CODIGO, BANCO from BANCO where CODIGO starting with '9' "
                                                         "order by CODIGO"))
                  .join(QLatin1Char(' '))
                  .toStdString(),
              "901|BANCO 901 902|BANCO 902 903|BANCO 903");
}

// The next entry typed on at once, as a typist who knows the form does: Enter on "Gravar",
// Enter for the message that says the client was saved (the supplier form says nothing) and
// the whole next entry, its city typed ahead of the city list, in one run of keys, without
// waiting for the program.  Each of the three entries of the client and of the supplier form
// in one run of the program, at 120, 80 and 30 ms a key: the rows stored hold every city.
TEST_F(TecladoX, EntradaSeguinteDigitadaSemEsperarOPrograma)
{
    struct Form {
        const char *item, *primeiro, *tabela;
        // The Enters from the first field to the name and from the name to the city; the key
        // that answers the save's message (none: the form says nothing).
        QString ateNome, ateCidade, resposta;
    };
    const Form forms[] = {{"MenuPAClientePFInc", "MEdCPF", "CLIENTE", QStringLiteral("\n\n\n"), QStringLiteral("\n\n\n\n\n\n"),
                           QStringLiteral("\n")},
                          {"MenuMPFornecInc", "MEdCNPJ", "FORNEC", QStringLiteral("\n\n"), QStringLiteral("\n\n\n\n\n"), QString()}};
    struct Entrada {
        const char *nome, *cidade, *cep;
        int intervalo;
    };
    const Entrada entradas[] = {{"ENTRADA UM", "FORTALEZA", "60010000", 120},
                                {"ENTRADA DOIS", "SOBRAL", "62010000", 80},
                                {"ENTRADA TRES", "CRATO", "63100000", 30}};
    for (const Form &f : forms) {
        SCOPED_TRACE(f.item);
        abre(QLatin1String(f.item), [&](QDialog &form, Datilografa &d, RegistroTeclas &registro) {
            auto campo = [&form](const char *nome) { return form.findChild<QLineEdit *>(QString::fromLatin1(nome)); };
            QLineEdit *primeiro = campo(f.primeiro);
            QLineEdit *nome = campo("EdNome");
            QLineEdit *cidade = campo("EdCidade");
            QLineEdit *uf = campo("EdUF");
            QLineEdit *cep = campo("MEdCEP");
            auto *gravar = form.findChild<QAbstractButton *>(QStringLiteral("BtnGravar"));
            ASSERT_TRUE(primeiro && nome && cidade && uf && cep && gravar) << "not the form expected: " << form.metaObject()->className();
            ASSERT_TRUE(d.espera([&] { return FocoEm(primeiro); })) << "the form did not get the keyboard: " << NaGui(OndeEstaOTeclado);
            QString antes;   // the keys that end the entry before: Enter on "Gravar" and on its message
            for (const Entrada &e : entradas) {
                SCOPED_TRACE(QStringLiteral("%1, %2 ms a key").arg(QLatin1String(e.nome)).arg(e.intervalo).toStdString());
                NaGui([&] { registro.limpa(); return true; });
                ASSERT_TRUE(d.digita(antes + f.ateNome + QLatin1String(e.nome) + f.ateCidade + QLatin1String(e.cidade)
                                         + QStringLiteral("\n\n\n\n") + QLatin1String(e.cep),
                                     e.intervalo));
                const bool chegou = d.espera([&] {
                    return QApplication::activeModalWidget() == &form && SoDigitos(cep->text()) == QLatin1String(e.cep);
                });
                EXPECT_TRUE(chegou && NaGui([&] {
                                return nome->text() == QLatin1String(e.nome) && cidade->text().toUpper() == QLatin1String(e.cidade)
                                       && uf->text() == QLatin1String("CE");
                            }))
                    << NaGui([&] {
                           return QStringLiteral("name \"%1\", city \"%2\"/%3, CEP \"%4\"; the keys went: %5")
                               .arg(nome->text(), cidade->text(), uf->text(), cep->text(), registro.texto());
                       }).toStdString();
                if (!chegou)
                    return;
                for (int tabs = 0; tabs < 20 && !NaGui([&] { return FocoEm(gravar); }); ++tabs) {
                    QWidget *foco = NaGui([] { return QApplication::focusWidget(); });
                    ASSERT_TRUE(d.digita(QStringLiteral("\t"), 30));
                    ASSERT_TRUE(d.espera([&] { return QApplication::focusWidget() != foco; }))
                        << "Tab did not move on: " << NaGui(OndeEstaOTeclado);
                }
                ASSERT_TRUE(NaGui([&] { return FocoEm(gravar); })) << "Tab did not reach Gravar: " << NaGui(OndeEstaOTeclado);
                antes = QStringLiteral("\n") + f.resposta;
            }
            // The last entry saved, its message answered once it is up (an Enter struck before
            // it appeared is no answer: it goes back to the form).
            ASSERT_TRUE(d.digita(QStringLiteral("\n"), 30));
            if (!f.resposta.isEmpty()) {
                ASSERT_TRUE(d.espera([&] { return TemTeclado(qobject_cast<QMessageBox *>(QApplication::activeModalWidget())); }))
                    << "no message after the save: " << NaGui(OndeEstaOTeclado);
                ASSERT_TRUE(d.digita(f.resposta, 30));
            }
            ASSERT_TRUE(d.espera([&] { return FocoEm(primeiro) && cidade->text().isEmpty(); }))
                << "the last entry was not saved: " << NaGui(OndeEstaOTeclado);
        });
        const auto linhas = banco_.conexao().linhas(
            QStringLiteral("select NOME, upper(CIDADE), UF, CEP from %1 where NOME like 'ENTRADA %' order by NOME").arg(QLatin1String(f.tabela)));
        QStringList gravados;
        for (const QVariantList &l : linhas)
            gravados << l.value(0).toString() + QLatin1Char('|') + l.value(1).toString() + QLatin1Char('|') + l.value(2).toString()
                            + QLatin1Char('|') + SoDigitos(l.value(3).toString());
        EXPECT_EQ(gravados.join(QLatin1Char(' ')).toStdString(),
                  "ENTRADA DOIS|SOBRAL|CE|62010000 ENTRADA TRES|CRATO|CE|63100000 ENTRADA UM|FORTALEZA|CE|60010000");
    }
}


// ---------------------------------------------------------------------------------------
// The stock entries and exits from the twin items "Com Grade" and "Sem Grade", which the
// menus offer only when the company keeps both kinds of product (finished products: grid
// "Two"; raw materials: grid "Sim" as well), each form entered three times by Enter alone
// from its own item; and the current account and the company supplier from the
// miscellaneous material's menu.
const QString duasGrades = QStringLiteral("update CONTROLE set GRADE = 'Two'");

// Product P1 with the grid and P2 without it, 10 pairs in each of the first two sizes.
const QStringList produtosNasDuasGrades = coresETipos + QStringList{
    duasGrades,
    QStringLiteral("insert into PAESTOQUE (CODPROD, PROD, CODCOR, CODTIPO, QT1, QT2, UNID, VRCUSTO, VRVENDA, COMISS, ESTMIN, "
                   "ESTMAX, GRADE, FLAG) values ('P1', 'SAPATO SOCIAL', '001', '1', 10, 10, 'PR', 30, 50, 0, 0, 1000, 'Sim', 1)"),
    QStringLiteral("insert into PAESTOQUE (CODPROD, PROD, CODCOR, CODTIPO, QT1, UNID, VRCUSTO, VRVENDA, COMISS, ESTMIN, ESTMAX, "
                   "GRADE, FLAG) values ('P2', 'CHINELO', '001', '1', 20, 'PR', 10, 15, 0, 0, 1000, 'Não', 1)")};

// Leather M1 without the grid and sole M2 with it, of supplier 1.
const QStringList materiaisNasDuasGrades = CadastrosComuns() + QStringList{
    QStringLiteral("update CONTROLE set GRADE = 'Sim'"),
    QStringLiteral("insert into MPCOR (CODIGO, TIPO, FLAG) values (1, 'MARROM', 1)"),
    QStringLiteral("insert into MPTIPO (CODIGO, TIPO, FLAG) values (1, 'VAQUETA', 1)"),
    QStringLiteral("insert into MPESTOQUE (CODPROD, PROD, CODCOR, CODTIPO, QT1, UNID, VRCOMPRA, ESTMIN, ESTMAX, GRADE, FLAG) "
                   "values ('M1', 'COURO', 1, 1, 100, 'M2', 12, 10, 1000, 'Não', 1)"),
    QStringLiteral("insert into MPESTOQUE (CODPROD, PROD, CODCOR, CODTIPO, QT1, QT2, UNID, VRCOMPRA, ESTMIN, ESTMAX, GRADE, "
                   "FLAG) values ('M2', 'SOLA', 1, 1, 50, 50, 'PR', 5, 0, 1000, 'Sim', 1)")};

// A raw material's entry: the product, its supplier, the NCM and the quantity in the field
// named (the single quantity, or a size of the grid).
QList<QPair<QString, QString>> EntradaMPDe(const char *codigo, const char *ncm, const char *campoQt, const char *quant)
{
    return {{QStringLiteral("EdCodProd"), QLatin1String(codigo)},
            {QStringLiteral("EdCodFornec"), QStringLiteral("1")},
            {QStringLiteral("EdNCM"), QLatin1String(ncm)},
            {QLatin1String(campoQt), QLatin1String(quant)}};
}

// An exit of one product: its code and the quantity in the field named.
QList<QPair<QString, QString>> Saida(const char *codigo, const char *campoQt, const char *quant)
{
    return {{QStringLiteral("EdCodProd"), QLatin1String(codigo)}, {QLatin1String(campoQt), QLatin1String(quant)}};
}

INSTANTIATE_TEST_SUITE_P(
    ItensDasDuasGrades, TecladoXEnter,
    ::testing::Values(
        FormPorEnter{"MenuPAEstEntCGI", "BtnGravar", coresETipos + QStringList{duasGrades},
                     {EntradaPA("P9", "SAPATO NOVO", "{Down}{Down}\n", "64039990", "5"),
                      EntradaPA("P9", "SAPATO NOVO", "{Down}{Escape}", "64039990", "3"),
                      EntradaPA("P8", "SANDALIA NOVA", "{Down}\n", "64022000", "7")},
                     QStringLiteral("select CODPROD, PROD, UNID, NCM, cast(VRVENDA as integer), cast(QT1 as integer), GRADE "
                                    "from PAESTOQUE order by CODPROD"),
                     {QStringLiteral("P8|SANDALIA NOVA|KG|64022000|50|7|Sim"),
                      QStringLiteral("P9|SAPATO NOVO|LT|64039990|50|8|Sim")}},
        FormPorEnter{"MenuPAEstEntSGI", "BtnGravar", coresETipos + QStringList{duasGrades},
                     {EntradaPASemGrade("P9", "SAPATO NOVO", "64039990", "5"),
                      EntradaPASemGrade("P9", "SAPATO NOVO", "64039990", "3"),
                      EntradaPASemGrade("P8", "SANDALIA NOVA", "64022000", "7")},
                     QStringLiteral("select CODPROD, PROD, NCM, cast(VRVENDA as integer), cast(QT1 as integer), GRADE "
                                    "from PAESTOQUE order by CODPROD"),
                     {QStringLiteral("P8|SANDALIA NOVA|64022000|50|7|Não"), QStringLiteral("P9|SAPATO NOVO|64039990|50|8|Não")}},
        FormPorEnter{"MenuPAEstSaidaCGI", "BtnGravar", produtosNasDuasGrades,
                     {Saida("p1", "EdQt1", "1"), Saida("p1", "EdQt2", "2"), Saida("p1", "EdQt1", "3")},
                     QStringLiteral("select CODPROD, cast(QT1 as integer), cast(QT2 as integer) from PAESTOQUE order by CODPROD"),
                     {QStringLiteral("P1|6|8"), QStringLiteral("P2|20|<null>")}},
        FormPorEnter{"MenuPAEstSaidaSGI", "BtnGravar", produtosNasDuasGrades,
                     {Saida("p2", "IEdQt", "4"), Saida("p2", "IEdQt", "5"), Saida("p2", "IEdQt", "1")},
                     QStringLiteral("select CODPROD, cast(QT1 as integer), cast(QT2 as integer) from PAESTOQUE order by CODPROD"),
                     {QStringLiteral("P1|10|10"), QStringLiteral("P2|10|<null>")}},
        FormPorEnter{"MenuMPEstEntCGI", "BtnGravar", materiaisNasDuasGrades,
                     {EntradaMPDe("m2", "64062000", "EdQt1", "2"), EntradaMPDe("m2", "64062000", "EdQt2", "3"),
                      EntradaMPDe("m2", "64062000", "EdQt1", "4")},
                     QStringLiteral("select CODPROD, NCM, cast(QT1 as integer), cast(QT2 as integer) from MPESTOQUE order by CODPROD"),
                     {QStringLiteral("M1|<null>|100|<null>"), QStringLiteral("M2|64062000|56|53")}},
        FormPorEnter{"MenuMPEstEntSGI", "BtnGravar", materiaisNasDuasGrades,
                     {EntradaMPDe("m1", "41071200", "IEdQt", "2"), EntradaMPDe("m1", "41071200", "IEdQt", "3"),
                      EntradaMPDe("m1", "41071900", "IEdQt", "4")},
                     QStringLiteral("select CODPROD, NCM, cast(QT1 as integer), cast(QT2 as integer) from MPESTOQUE order by CODPROD"),
                     {QStringLiteral("M1|41071900|109|<null>"), QStringLiteral("M2|<null>|50|50")}},
        FormPorEnter{"MenuMPEstSaidaCGI", "BtnGravar", materiaisNasDuasGrades,
                     {Saida("m2", "EdQt1", "5"), Saida("m2", "EdQt2", "10"), Saida("m2", "EdQt1", "1")},
                     QStringLiteral("select CODPROD, cast(QT1 as integer), cast(QT2 as integer) from MPESTOQUE order by CODPROD"),
                     {QStringLiteral("M1|100|<null>"), QStringLiteral("M2|44|40")}},
        FormPorEnter{"MenuMPEstSaidaSGI", "BtnGravar", materiaisNasDuasGrades,
                     {Saida("m1", "IEdQt", "30"), Saida("m1", "IEdQt", "20"), Saida("m1", "IEdQt", "5")},
                     QStringLiteral("select CODPROD, cast(QT1 as integer), cast(QT2 as integer) from MPESTOQUE order by CODPROD"),
                     {QStringLiteral("M1|45|<null>"), QStringLiteral("M2|50|50")}},
        FormPorEnter{"MenuMDDocCC", "BtnGravar",
                     {QStringLiteral("insert into BANCO (CODIGO, BANCO, FLAG) values ('001', 'BANCO DO BRASIL', 1)")},
                     {ContaCorrente("4455", "0102", "calcados um"), ContaCorrente("5566", "0103", "calcados dois"),
                      ContaCorrente("6677", "0104", "calcados tres")},
                     QStringLiteral("select CONTA, CODBANCO, BANCO, AGENCIA, TITULAR from CC order by CONTA"),
                     {QStringLiteral("4455|001|BANCO DO BRASIL|0102|CALCADOS UM"),
                      QStringLiteral("5566|001|BANCO DO BRASIL|0103|CALCADOS DOIS"),
                      QStringLiteral("6677|001|BANCO DO BRASIL|0104|CALCADOS TRES")}},
        FormPorEnter{"MenuMDFornecPJInc", "BtnGravar", CadastrosComuns(),
                     {FornecedorPJ("33445566000186", "0607", "solados ltda", "solados", "av c 5", "sobral", "sola"),
                      FornecedorPJ("22334455000186", "0608", "fivelas sa", "fivelas", "av d 6", "crato", "metal"),
                      FornecedorPJ("55667788000186", "0609", "linhas ltda", "linhas", "av e 7", "fortaleza", "fio")},
                     QStringLiteral("select NOME, FANT, CNPJ, CGF, ENDER, CIDADE, UF, OBS, PJ from FORNEC where CODIGO > 2 "
                                    "order by CODIGO"),
                     {QStringLiteral("SOLADOS LTDA|SOLADOS|33.445.566/0001-86|0607|AV C 5|SOBRAL|CE|SOLA|Sim"),
                      QStringLiteral("FIVELAS SA|FIVELAS|22.334.455/0001-86|0608|AV D 6|CRATO|CE|METAL|Sim"),
                      QStringLiteral("LINHAS LTDA|LINHAS|55.667.788/0001-86|0609|AV E 7|FORTALEZA|CE|FIO|Sim")}}),
    [](const ::testing::TestParamInfo<FormPorEnter> &i) { return std::string(i.param.item).substr(4); });

// ---------------------------------------------------------------------------------------
// The forms whose main button generates or copies: Enter alone from the first field reaches
// and presses "Gerar" or "Copiar" on every entry, and what it made is what the same entry by
// mouse makes (the whole-program paths AIDF, CopiaPedido and CopiaPA for the first entry).
QList<QPair<QString, QString>> FaixaAIDF(const char *num, const char *ano, const char *serie, const char *selo,
                                         const char *serieSelo, const char *inicial, const char *final_)
{
    return {{QStringLiteral("EdAIDFNum"), QLatin1String(num)},      {QStringLiteral("EdAIDFAno"), QLatin1String(ano)},
            {QStringLiteral("EdAIDFSerie"), QLatin1String(serie)},  {QStringLiteral("EdSerieNum"), QLatin1String(selo)},
            {QStringLiteral("EdSerie"), QLatin1String(serieSelo)},  {QStringLiteral("EdInicial"), QLatin1String(inicial)},
            {QStringLiteral("EdFinal"), QLatin1String(final_)}};
}

FormPorEnter NumerosDaAIDF(const char *item)
{
    return FormPorEnter{item, "BtnGerar", {QStringLiteral("update CONTROLE set NFE_USE = 'Não'")},
                        {FaixaAIDF("55", "2024", "u", "1000", "a", "1", "3"), FaixaAIDF("56", "2024", "", "0500", "b", "4", "5"),
                         FaixaAIDF("57", "2025", "v", "7", "c", "6", "7")},
                        QStringLiteral("select AIDFNUM, AIDFANO, AIDFSERIE, CODDF, SERIE, SERIENUM, FORMULARIO from AIDF "
                                       "order by CODDF"),
                        {QStringLiteral("55|2024|U|000001|A|1000|000001"), QStringLiteral("55|2024|U|000002|A|1001|000002"),
                         QStringLiteral("55|2024|U|000003|A|1002|000003"), QStringLiteral("56|2024||000004|B|500|000004"),
                         QStringLiteral("56|2024||000005|B|501|000005"), QStringLiteral("57|2025|V|000006|C|7|000006"),
                         QStringLiteral("57|2025|V|000007|C|8|000007")}};
}

// The AIDF's numbers from either menu.  The generation lets the window system's events through
// while it writes (its bar moves), with "Gerar" disabled and the focus passed on for that time,
// so each entry waits until the form is back on its first field before the next is typed.
TEST_F(TecladoX, NumerosDaAIDFGeradosPorEnter)
{
    const int intervalos[] = {120, 80, 30};
    for (const char *item : {"MenuOutrosAIDF", "MenuPAOutrosAIDF"}) {
        SCOPED_TRACE(item);
        const FormPorEnter f = NumerosDaAIDF(item);
        banco_.conexao().executa(QStringLiteral("delete from AIDF"));
        for (const QString &sql : f.preparo)
            banco_.conexao().executa(sql);
        FModule->IBDSControle->close();
        ConfiguraMenu(*static_cast<TFPrincipal *>(principal_)->Menus);
        abre(QLatin1String(item), [&](QDialog &form, Datilografa &d, RegistroTeclas &) {
            auto *primeiro = form.findChild<QLineEdit *>(QStringLiteral("EdAIDFNum"));
            auto *gerar = form.findChild<QPushButton *>(QStringLiteral("BtnGerar"));
            ASSERT_TRUE(primeiro && gerar) << "not the form expected: " << form.metaObject()->className();
            for (int i = 0; i < f.entradas.size(); ++i) {
                const int intervalo = Ritmo(intervalos[i % 3]);
                SCOPED_TRACE(QStringLiteral("entry %1 of the form, %2 ms a key").arg(i + 1).arg(intervalo).toStdString());
                ASSERT_TRUE(d.espera([&] { return FocoEm(primeiro) && gerar->isEnabled(); }))
                    << "the form is not back on its first field: " << NaGui(OndeEstaOTeclado);
                const Passeio p = EntraPorEnter(form, d, QStringLiteral("BtnGerar"), f.entradas.at(i), intervalo);
                std::cout << "[ enter ] " << item << " entry " << (i + 1) << ", " << intervalo << " ms: "
                          << (p.pressionado ? "pressed" : "NOT PRESSED") << ", " << p.paradas.size()
                          << " stops: " << p.paradas.join(QStringLiteral(" > ")).toStdString() << std::endl;
                ASSERT_TRUE(p.pressionado) << "Enter did not press Gerar";
            }
            ASSERT_TRUE(d.espera([&] { return FocoEm(primeiro) && gerar->isEnabled(); }))
                << "the last range was not generated: " << NaGui(OndeEstaOTeclado);
        });
        EXPECT_EQ(LinhasDe(banco_.conexao(), f.consulta).join(QLatin1Char('\n')).toStdString(),
                  f.gravado.join(QLatin1Char('\n')).toStdString());
    }
}

// Orders 1 and 2 of the sales paths, without the grid.
const QStringList pedidosParaCopiar = CadastrosComuns() + QStringList{
    QStringLiteral("update CONTROLE set GRADE = 'Não'"),
    QStringLiteral("insert into PAESTOQUE (CODPROD, PROD, CODCOR, CODTIPO, QT1, UNID, VRCUSTO, VRVENDA, COMISS, ESTMIN, "
                   "ESTMAX, GRADE, FLAG) values ('P1', 'SAPATO SOCIAL', '001', '1', 100, 'PR', 30, 50, 0, 0, 0, 'Não', 1)"),
    QStringLiteral("insert into PAPED (CODIGO, DTPEDIDO, GRADE, CODVEND, VEND, COMISS, PJ, CODCLIENTE, CLIENTE, OBS, NUMORDEM, "
                   "VRBRUTO, VRLIQ, PGTO, TIPO, FLAG) values ('1', '2024-05-10', 'Não', 1, 'VENDEDOR UM', 5, 'Sim', 1, "
                   "'CALCADOS PJ LTDA', 'ENTREGA RAPIDA', 'OC-55', 500, 500, 'À VISTA', 'VENDA', 1)"),
    QStringLiteral("insert into PAPEDITEM (CODPED, CODPROD, PROD, CODCOR, CODTIPO, GRADE, VRLIQ, VRBRUTO, UNID, QTGRADE, QT1, "
                   "FLAG) values ('1', 'P1', 'SAPATO SOCIAL', '001', '1', '', 50, 50, 'PR', 1, 10, 1)"),
    QStringLiteral("insert into PAPED (CODIGO, DTPEDIDO, GRADE, CODVEND, VEND, PJ, CODCLIENTE, CLIENTE, VRBRUTO, VRLIQ, PGTO, "
                   "FLAG) values ('2', '2024-05-11', 'Não', 1, 'VENDEDOR UM', 'Não', 2, 'FULANO DE TAL', 150, 150, "
                   "'À VISTA', 1)"),
    QStringLiteral("insert into PAPEDITEM (CODPED, CODPROD, PROD, CODCOR, CODTIPO, GRADE, VRLIQ, VRBRUTO, UNID, QTGRADE, QT1, "
                   "FLAG) values ('2', 'P1', 'SAPATO SOCIAL', '001', '1', '', 50, 50, 'PR', 1, 3, 1)")};

// The copies: today's date, the origin's client, remark, purchase order and total, its item.
const QString copiasDosPedidos = QStringLiteral(
    "select p.CODIGO, p.DTPEDIDO, p.CODCLIENTE, p.CLIENTE, p.OBS, p.NUMORDEM, cast(p.VRLIQ as integer), i.CODPROD, "
    "cast(i.QT1 as integer) from PAPED p join PAPEDITEM i on i.CODPED = p.CODIGO where p.CODIGO > '2' order by p.CODIGO");
const QStringList pedidosCopiados{
    QStringLiteral("3|2024-05-17|1|CALCADOS PJ LTDA|ENTREGA RAPIDA|OC-55|500|P1|10"),
    QStringLiteral("4|2024-05-17|2|FULANO DE TAL|<null>|<null>|150|P1|3"),
    QStringLiteral("5|2024-05-17|1|CALCADOS PJ LTDA|ENTREGA RAPIDA|OC-55|500|P1|10")};

// The order typed, copied, its listing declined.
QList<QPair<QString, QString>> CopiaDoPedido(const char *pedido)
{
    return {{QStringLiteral("EdCodPedido"), QLatin1String(pedido)}, {QStringLiteral("(Deseja listar pedido"), QStringLiteral("{alt+n}")}};
}

// Products with and without the grid, as the stock copy's paths have them.
const QStringList produtosParaCopiar = CadastrosComuns() + QStringList{
    QStringLiteral("update CONTROLE set GRADE = 'Sim'"),
    QStringLiteral("insert into PAESTOQUE (CODPROD, PROD, CODCOR, CODTIPO, QT1, QT2, QT3, UNID, VRCUSTO, VRVENDA, COMISS, "
                   "ESTMIN, ESTMAX, GRADE, FLAG) values ('P1', 'SAPATO SOCIAL', '001', '1', 10, 10, 10, 'PR', 30, 50, 0, 0, 0, "
                   "'Sim', 1)"),
    QStringLiteral("insert into PAESTOQUE (CODPROD, PROD, CODCOR, CODTIPO, QT1, UNID, VRCUSTO, VRVENDA, COMISS, ESTMIN, ESTMAX, "
                   "GRADE, FLAG) values ('P2', 'CHINELO', '002', '1', 20, 'PR', 10, 15, 0, 0, 0, 'Não', 1)"),
    QStringLiteral("insert into PAESTOQUE (CODPROD, PROD, CODCOR, CODTIPO, QT1, UNID, VRCUSTO, VRVENDA, COMISS, ESTMIN, ESTMAX, "
                   "GRADE, FLAG) values ('P3', 'TENIS', '001', '1', 5, 'PR', 40, 60, 0, 0, 0, 'Sim', 1)")};
const QString produtosCopiados = QStringLiteral(
    "select CODPROD, PROD, CODCOR, CODTIPO, cast(VRCUSTO as integer), GRADE from PAESTOQUE where FLAG <> 3 order by CODPROD");

// The origin typed (its colour and type come with it), the destination's code and name typed
// over the origin's, one colour and one type added by Enter on their buttons; Enter on the
// emptied colour and type goes on.
QList<QPair<QString, QString>> CopiaDoProduto(const char *origem, const char *destino, const char *nome, const char *cor)
{
    return {{QStringLiteral("EdCodProd"), QLatin1String(origem)},  {QStringLiteral("EdCodProdDest"), QLatin1String(destino)},
            {QStringLiteral("EdProdDest"), QLatin1String(nome)},   {QStringLiteral("EdCodCorDest"), QLatin1String(cor)},
            {QStringLiteral("BtnCorAcresc"), QString()},           {QStringLiteral("EdCodTipoDest"), QStringLiteral("1")},
            {QStringLiteral("BtnTipoAcresc"), QString()}};
}

INSTANTIATE_TEST_SUITE_P(
    GerarECopiar, TecladoXEnter,
    ::testing::Values(
        FormPorEnter{"MenuPAOutrosPAPedCopia1", "BtnCopiar", pedidosParaCopiar,
                     {CopiaDoPedido("1"), CopiaDoPedido("2"), CopiaDoPedido("1")},
                     copiasDosPedidos, pedidosCopiados},
        FormPorEnter{"MenuPAOutrosPAEstCopia1", "BtnCopiar", produtosParaCopiar,
                     {CopiaDoProduto("p1", "p4", "sapato casual", "002"), CopiaDoProduto("p3", "p6", "tenis casual", "002"),
                      CopiaDoProduto("p1", "p7", "sapato preto", "001")},
                     produtosCopiados,
                     {QStringLiteral("P1|SAPATO SOCIAL|001|1|30|Sim"), QStringLiteral("P2|CHINELO|002|1|10|Não"),
                      QStringLiteral("P3|TENIS|001|1|40|Sim"), QStringLiteral("P4|SAPATO CASUAL|002|1|30|Sim"),
                      QStringLiteral("P6|TENIS CASUAL|002|1|40|Sim"), QStringLiteral("P7|SAPATO PRETO|001|1|30|Sim")}},
        // From the twin items of a company with both kinds of product.
        FormPorEnter{"MenuPAOutrosPAPedCopiaSG", "BtnCopiar", pedidosParaCopiar + QStringList{duasGrades},
                     {CopiaDoPedido("1"), CopiaDoPedido("2"), CopiaDoPedido("1")}, copiasDosPedidos, pedidosCopiados},
        FormPorEnter{"MenuPAOutrosPAEstCopiaCG", "BtnCopiar", produtosParaCopiar + QStringList{duasGrades},
                     {CopiaDoProduto("p3", "p6", "tenis casual", "002"), CopiaDoProduto("p1", "p4", "sapato casual", "002"),
                      CopiaDoProduto("p3", "p7", "tenis preto", "002")},
                     produtosCopiados,
                     {QStringLiteral("P1|SAPATO SOCIAL|001|1|30|Sim"), QStringLiteral("P2|CHINELO|002|1|10|Não"),
                      QStringLiteral("P3|TENIS|001|1|40|Sim"), QStringLiteral("P4|SAPATO CASUAL|002|1|30|Sim"),
                      QStringLiteral("P6|TENIS CASUAL|002|1|40|Sim"), QStringLiteral("P7|TENIS PRETO|002|1|40|Sim")}},
        FormPorEnter{"MenuPAOutrosPAEstCopiaSG", "BtnCopiar", produtosParaCopiar + QStringList{duasGrades},
                     {CopiaDoProduto("p2", "p5", "chinelo liso", "001"), CopiaDoProduto("p2", "p8", "chinelo branco", "002"),
                      CopiaDoProduto("p2", "p9", "chinelo novo", "001")},
                     produtosCopiados,
                     {QStringLiteral("P1|SAPATO SOCIAL|001|1|30|Sim"), QStringLiteral("P2|CHINELO|002|1|10|Não"),
                      QStringLiteral("P3|TENIS|001|1|40|Sim"), QStringLiteral("P5|CHINELO LISO|001|1|10|Não"),
                      QStringLiteral("P8|CHINELO BRANCO|002|1|10|Não"), QStringLiteral("P9|CHINELO NOVO|001|1|10|Não")}}),
    [](const ::testing::TestParamInfo<FormPorEnter> &i) { return std::string(i.param.item).substr(4); });

// The state fiscal files by Enter alone: the folder typed over the one used last time, the
// month typed, Enter on "Gerar" and on the message that names the file, three times in one run
// of the program, each time into another folder.  The three files are alike, and the rows the
// whole-program paths Sisif, Dief and SefazCe read back after the same choices by mouse stand.
TEST_F(TecladoX, ArquivosFiscaisGeradosPorEnterTresVezes)
{
    const QStringList documentos{
        QStringLiteral("update CONTROLE set UFIRUF = 100, DFEDEC = 2"),
        QStringLiteral("insert into MPDF (CODIGO, OPERACAO, MODELO, CFOP, DTEMISSAO, DTENT, FATURA, CODFORNEC, FORNEC, UF, "
                       "CONDFORNEC, CNPJ_CPF, CGF, CODICMS, NBASEICMS, NVRICMS, VALOR, VRDESCONT, VROUTRAS, VRFRETE, VRSEGURO, "
                       "FRETE, SITUACAO, ITEM, FLAG) values ('0000000101', '01', '01', '1.101', '2024-04-04', '2024-04-05', 1, 1, "
                       "'COUROS PJ LTDA', 'CE', '1', '11.444.777/0001-61', '06.000.001-1', '01', 600, 102, 1000, 0, 0, 0, 0, 1, "
                       "'01', 'Sim', 1)"),
        QStringLiteral("insert into MPDFITEM (CODDF, CODFORNEC, MODELO, CODPROD, PROD, UNID, QUANT, VRBRUTO, VRLIQ, CFOP, CODICMS, "
                       "NBASEICMS, NICMS, FLAG) values ('0000000101', 1, '01', 'M1', 'COURO', 'UN', 10, 60, 60, '1.101', '01', "
                       "600, 17, 1)"),
        QStringLiteral("insert into PADF (CODIGO, OPERACAO, MODELO, CFOP1, DTEMISSAO, DTSAIDA, FATURA, CODCLIENTE, CLIENTE, UF, "
                       "CONDCLIENTE, CNPJ_CPF, CGF, NBASEICMS, NVRICMS, VALOR, VRDESCONT, FRETE, SITUACAO, FLAG) values "
                       "('000010', '03', '01', '5.101', '2024-04-20', '2024-04-20', 0, 1, 'CALCADOS PJ LTDA', 'CE', '1', "
                       "'11.222.333/0001-81', '123', 500, 85, 500, 0, 0, '01', 1)"),
        QStringLiteral("insert into PADFITEM (CODDF, CODPROD, PROD, UNID, QUANT, VRBRUTO, VRLIQ, CFOP, CST, CODICMS, NBASEICMS, "
                       "NICMS, FLAG) values ('000010', 'P1', 'SAPATO SOCIAL', 'PR', 10, 50, 50, '5.101', '010', '01', 500, 17, 1)"),
        QStringLiteral("insert into AIDF (CODDF, AIDFNUM, AIDFANO, SERIE, FORMULARIO, FLAG) values ('000010', 55, 2024, '1', "
                       "'000010', 1)"),
        QStringLiteral("update CONTROLE set SISIFDEST = '/pasta/de/antes', DIEFDEST = '/pasta/de/antes', "
                       "SEFAZ_CEDEST = '/pasta/de/antes'")};
    for (const QString &sql : CadastrosComuns() + documentos)
        banco_.conexao().executa(sql);
    // The settings as the rows left them, as a login reads them.
    FModule->IBDSControle->close();
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    struct Arquivo {
        const char *item, *coluna;
        QStringList arquivos;                       // what one generation writes
        QList<QPair<QString, QString>> escolhas;   // the month (and the answers) typed
    };
    const Arquivo arquivos[] = {
        {"MenuOutrosEscritFiscalSISIF", "SISIFDEST", {QStringLiteral("SISIF.TXT")},
         {{QStringLiteral("MEdMesAno"), QStringLiteral("042024")}}},
        {"MenuOutrosEscritFiscalDIEF", "DIEFDEST", {QStringLiteral("DIEF.TXT")},
         {{QStringLiteral("MEdMesAno"), QStringLiteral("042024")}}},
        {"MenuOutrosEscritFiscalSEFAZ_CE", "SEFAZ_CEDEST",
         {QStringLiteral("Tabela.txt"), QStringLiteral("ItemEntrada.txt"), QStringLiteral("ItemSaida.txt")},
         {{QStringLiteral("MEdInicial"), QStringLiteral("042024")},
          {QStringLiteral("MEdFinal"), QStringLiteral("042024")},
          {QStringLiteral("(Deseja incluir o inventário"), QStringLiteral("{alt+n}")}}}};
    const int intervalos[] = {120, 80, 30};
    for (const Arquivo &a : arquivos) {
        SCOPED_TRACE(a.item);
        QStringList pastas;
        abre(QLatin1String(a.item), [&](QDialog &form, Datilografa &d, RegistroTeclas &) {
            for (int i = 0; i < 3; ++i) {
                const int intervalo = Ritmo(intervalos[i]);
                SCOPED_TRACE(QStringLiteral("entry %1 of the form, %2 ms a key").arg(i + 1).arg(intervalo).toStdString());
                const QString destino = QDir(pasta.path()).filePath(QStringLiteral("%1-%2").arg(QLatin1String(a.coluna)).arg(i + 1));
                ASSERT_TRUE(QDir().mkpath(destino));
                pastas << destino;
                const Passeio p = EntraPorEnter(form, d, QStringLiteral("BtnGerar"),
                                                QList<QPair<QString, QString>>{{QStringLiteral("DirListBoxDest"), destino}} + a.escolhas,
                                                intervalo);
                std::cout << "[ enter ] " << a.item << " entry " << (i + 1) << ", " << intervalo << " ms: "
                          << (p.pressionado ? "pressed" : "NOT PRESSED") << ", " << p.paradas.size()
                          << " stops: " << p.paradas.join(QStringLiteral(" > ")).toStdString() << std::endl;
                ASSERT_TRUE(p.pressionado) << "Enter did not press Gerar";
                // The file may still be being written (after the inventory's question): its
                // message answered once it is up, until the form is back on the folder.
                QStringList mensagens = p.paradas;
                for (int m = 0; m < 5; ++m) {
                    QString caixa;
                    ASSERT_TRUE(d.espera([&] {
                        const OndeEsta agora = OndeEstaAgora(&form);
                        caixa = agora.caixa;
                        return !caixa.isEmpty()
                               || (agora.widget && agora.widget->objectName() == QLatin1String("DirListBoxDest")
                                   && form.findChild<QPushButton *>(QStringLiteral("BtnGerar"))->isEnabled());
                    })) << "the form did not come back to the folder: " << NaGui(OndeEstaOTeclado);
                    if (caixa.isEmpty())
                        break;
                    mensagens << caixa;
                    ASSERT_TRUE(d.digita(QStringLiteral("\n"), intervalo));
                    ASSERT_TRUE(d.espera([&] { return OndeEstaAgora(&form).caixa != caixa; }));
                }
                EXPECT_TRUE(mensagens.join(QLatin1Char(' ')).contains(QDir(destino).filePath(a.arquivos.constFirst())))
                    << "no message names the file written: " << mensagens.join(QStringLiteral(" > ")).toStdString();
            }
        });
        ASSERT_EQ(pastas.size(), 3);
        for (const QString &nome : a.arquivos) {
            QStringList conteudos;
            for (const QString &p : pastas) {
                QFile f(QDir(p).filePath(nome));
                EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString() << " was not written";
                conteudos << QString::fromLatin1(f.readAll());
            }
            EXPECT_FALSE(conteudos.constFirst().isEmpty()) << nome.toStdString();
            EXPECT_EQ(conteudos.value(1).toStdString(), conteudos.constFirst().toStdString()) << nome.toStdString();
            EXPECT_EQ(conteudos.value(2).toStdString(), conteudos.constFirst().toStdString()) << nome.toStdString();
        }
        EXPECT_EQ(LinhasDe(banco_.conexao(), QStringLiteral("select %1 from CONTROLE").arg(QLatin1String(a.coluna)))
                      .join(QLatin1Char('\n')).toStdString(),
                  pastas.constLast().toStdString());
    }
    EXPECT_EQ(LinhasDe(banco_.conexao(), QStringLiteral("select PERIODO, CONDICAO, cast(VALOR * 100 as integer) from SOCD "
                                                      "where FLAG <> 3"))
                  .join(QLatin1Char('\n')).toStdString(),
              "202404|C|1700");
}

// Lots generated by Enter alone, once per opening of the item (a run is not repeated in the
// same opening): the warning about orders being typed answered "Não" by its accelerator, the
// target typed, Enter up to "Gerar" and on its closing message, three openings in one run of
// the program.  The first stores what the whole-program path GeracaoDeLote stores by mouse.
class TecladoXLote : public TecladoX {
protected:
    // The three lots from item, the company's grid setting as grade says.
    void geraTresLotes(const char *item, const char *grade);
};

TEST_F(TecladoXLote, LotesGeradosPorEnterEmTresAberturas)
{
    geraTresLotes("MenuPAPedidoLote", "Não");
}

// The same from the twin item "Sem Grade" of a company with both kinds of product.
TEST_F(TecladoXLote, LotesSemGradeGeradosPorEnterEmTresAberturas)
{
    geraTresLotes("MenuPAPedidoSGLote", "Two");
}

void TecladoXLote::geraTresLotes(const char *item, const char *grade)
{
    const QStringList pedidos{
        QStringLiteral("update CONTROLE set GRADE = '%1', LOTE = 'Sim'").arg(QString::fromUtf8(grade)),
        QStringLiteral("insert into PAESTOQUE (CODPROD, PROD, CODCOR, CODTIPO, QT1, UNID, VRCUSTO, VRVENDA, COMISS, ESTMIN, "
                       "ESTMAX, GRADE, FLAG) values ('P1', 'SAPATO SOCIAL', '001', '1', 100, 'PR', 30, 50, 0, 0, 0, 'Não', 1)")};
    for (const QString &sql : CadastrosComuns() + pedidos)
        banco_.conexao().executa(sql);
    // Orders 1, 2 and 3 of client 1: 6, 5 and 7 pairs of P1 (each lot takes the orders that
    // fit its target: 1 for 10 pairs, 2 for 5, 3 for 7).
    const int pares[] = {6, 5, 7};
    for (int i = 0; i < 3; ++i) {
        banco_.conexao().executa(
            QStringLiteral("insert into PAPED (CODIGO, DTPEDIDO, GRADE, PJ, CODCLIENTE, CLIENTE, VRBRUTO, VRLIQ, PGTO, FLAG) "
                           "values ('%1', '2024-05-1%1', 'Não', 'Sim', 1, 'CALCADOS PJ LTDA', %2, %2, 'À VISTA', 1)")
                .arg(i + 1)
                .arg(pares[i] * 50));
        banco_.conexao().executa(
            QStringLiteral("insert into PAPEDITEM (CODPED, CODPROD, PROD, CODCOR, CODTIPO, GRADE, VRLIQ, VRBRUTO, UNID, "
                           "QTGRADE, QT1, FLAG) values ('%1', 'P1', 'SAPATO SOCIAL', '001', '1', '', 50, 50, 'PR', 1, %2, 1)")
                .arg(i + 1)
                .arg(pares[i]));
    }
    FModule->IBDSControle->close();
    ConfiguraMenu(*static_cast<TFPrincipal *>(principal_)->Menus);
    const char *alvos[] = {"10", "5", "7"};
    const int intervalos[] = {120, 80, 30};
    for (int i = 0; i < 3; ++i) {
        const int intervalo = Ritmo(intervalos[i]);
        SCOPED_TRACE(QStringLiteral("opening %1, %2 ms a key").arg(i + 1).arg(intervalo).toStdString());
        abre(QLatin1String(item), [&](QDialog &pergunta, Datilografa &d, RegistroTeclas &) {
            ASSERT_TRUE(d.espera([&] {
                auto *c = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                return TemTeclado(c) && c->text().contains(QStringLiteral("Existe algum usuário lançando pedido"));
            })) << "no warning before the lot: " << NaGui(OndeEstaOTeclado);
            ASSERT_TRUE(d.digita(QStringLiteral("{alt+n}"), intervalo));
            QDialog *lote = nullptr;
            ASSERT_TRUE(d.espera([&] {
                lote = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                return lote && lote != &pergunta && QApplication::focusWidget()
                       && QApplication::focusWidget()->objectName() == QLatin1String("IEdLote") && TemTeclado(lote);
            })) << "the lot's form did not get the keyboard on its target: " << NaGui(OndeEstaOTeclado);
            const Passeio p = EntraPorEnter(*lote, d, QStringLiteral("BtnGerar"), {{QStringLiteral("IEdLote"), QLatin1String(alvos[i])}},
                                            intervalo);
            std::cout << "[ enter ] " << item << " opening " << (i + 1) << ", " << intervalo << " ms: "
                      << (p.pressionado ? "pressed" : "NOT PRESSED") << ", " << p.paradas.size()
                      << " stops: " << p.paradas.join(QStringLiteral(" > ")).toStdString() << std::endl;
            ASSERT_TRUE(p.pressionado) << "Enter did not press Gerar";
            // The run's closing message, answered once it is up (the walk may have left before it).
            if (!p.paradas.join(QLatin1Char(' ')).contains(QStringLiteral("Rotina concluída"))) {
                QString caixa;
                ASSERT_TRUE(d.espera([&] {
                    caixa = OndeEstaAgora(lote).caixa;
                    return caixa.contains(QStringLiteral("Rotina concluída"));
                })) << "no closing message: " << NaGui(OndeEstaOTeclado);
                ASSERT_TRUE(d.digita(QStringLiteral("\n"), intervalo));
                ASSERT_TRUE(d.espera([&] { return OndeEstaAgora(lote).caixa.isEmpty() && OndeEstaAgora(lote).widget; }));
            }
        });
    }
    EXPECT_EQ(LinhasDe(banco_.conexao(), QStringLiteral("select ID, USUARIO, cast(QTSOLIC as integer), cast(QTGERAD as "
                                                        "integer), CANCELADO, GRADE from PALOTE order by ID"))
                  .join(QLatin1Char('\n')).toStdString(),
              "1|TESTE|10|6|Não|Não\n2|TESTE|5|5|Não|Não\n3|TESTE|7|7|Não|Não");
    EXPECT_EQ(LinhasDe(banco_.conexao(), QStringLiteral("select p.CODIGO, p.LOTE, l.ID_LOTE, l.STATUS from PAPED p left join "
                                                        "PALOTEPED l on l.CODPED = p.CODIGO order by p.CODIGO, l.ID_LOTE"))
                  .join(QLatin1Char('\n')).toStdString(),
              "1|1|1|Gerado\n2|2|1|Não Gerado\n2|2|2|Gerado\n3|3|1|Não Gerado\n3|3|2|Não Gerado\n3|3|3|Gerado");
}

} // namespace
} // namespace vx::teste
