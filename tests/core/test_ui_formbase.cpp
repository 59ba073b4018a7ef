// The form base driven like a user would: keys, focus moves, real windows (offscreen).

#include "core/mensagens.h"
#include "core/ui/campos.h"
#include "core/ui/formbase.h"
#include "core/ui/modal.h"
#include "support/dialogos_teste.h"
#include "support/gravador_mensagens.h"
#include "support/pressao_botao.h"
#include "support/qt_impressao.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QGroupBox>
#include <QTabWidget>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace vx;
using vx::teste::AtivaJanela;
using vx::teste::GravadorMensagens;

namespace {

// A register form as Designer would lay it out: the widgets in tab order.
class FormTeste : public FormBase {
public:
    FormTeste()
    {
        auto *layout = new QVBoxLayout(this);
        MEdCNPJ = novo<QLineEdit>("MEdCNPJ");
        MEdCNPJ->setInputMask(QStringLiteral("99.999.999/9999-99"));
        EdNome = novo<QLineEdit>("EdNome");
        ChBoxSimples = novo<QCheckBox>("ChBoxSimples");
        CBoxTipo = novo<QComboBox>("CBoxTipo");
        CBoxTipo->addItems({QStringLiteral("ATACADO"), QStringLiteral("VAREJO")});
        IEdQuant = novo<QLineEdit>("IEdQuant");
        REdValor = novo<QLineEdit>("REdValor");
        SEdDias = novo<QSpinBox>("SEdDias");
        EdCodVend = novo<QLineEdit>("EdCodVend");
        MmObs = novo<QPlainTextEdit>("MmObs");
        Grade = novo<QTableWidget>("Grade");
        Grade->setRowCount(2);
        Grade->setColumnCount(2);
        BtnItem = novo<QPushButton>("BtnItem");
        BtnGravar = novo<QPushButton>("BtnGravar");
        BtnAbandonar = novo<QPushButton>("BtnAbandonar");
        for (QWidget *w : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            layout->addWidget(w);
        connect(BtnAbandonar, &QPushButton::clicked, this, &QDialog::reject);
        connect(BtnItem, &QPushButton::clicked, this, [this] { ++cliquesItem; });
        connect(BtnGravar, &QPushButton::clicked, this, [this] { ++cliquesGravar; });
        configuraCampos();
        defineBotaoGravar(BtnGravar);
        defineBotaoAbandonar(BtnAbandonar);
        isentaSaida(Grade);
        isentaSaida(BtnItem);
    }

    template <class W>
    W *novo(const char *nome)
    {
        auto *w = new W(this);
        w->setObjectName(QString::fromLatin1(nome));
        return w;
    }

    QLineEdit *MEdCNPJ, *EdNome, *IEdQuant, *REdValor, *EdCodVend;
    QCheckBox *ChBoxSimples;
    QComboBox *CBoxTipo;
    QSpinBox *SEdDias;
    QPlainTextEdit *MmObs;
    QTableWidget *Grade;
    QPushButton *BtnItem, *BtnGravar, *BtnAbandonar;
    int cliquesItem = 0;
    int cliquesGravar = 0;
};

class UiForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.show();
        ASSERT_TRUE(AtivaJanela(&form));
    }

    // Puts the focus on w (the window being active, this is a focus change the form sees).
    void foca(QWidget *w)
    {
        w->setFocus(Qt::MouseFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), w);
    }

    // A rule that counts its runs, records the field's text and refuses while recusa is set.
    std::function<bool()> regraContada(QLineEdit *campo, int &vezes, bool &recusa, QString *visto = nullptr)
    {
        return [=, &vezes, &recusa] {
            ++vezes;
            if (visto)
                *visto = campo->text();
            if (recusa)
                MsgErro(QStringLiteral("Valor inválido."));
            return !recusa;
        };
    }

    FormTeste form;
};


TEST_F(UiForm, EnterAvancaComoTabForaDeBotoesMemosEGrades)
{
    struct Caso {
        const char *descricao;
        QWidget *de;
        QWidget *para;
        Qt::Key tecla;
    } casos[] = {
        {"masked edit", form.MEdCNPJ, form.EdNome, Qt::Key_Return},
        {"edit, keypad Enter", form.EdNome, form.ChBoxSimples, Qt::Key_Enter},
        {"check box", form.ChBoxSimples, form.CBoxTipo, Qt::Key_Return},
        {"combo box", form.CBoxTipo, form.IEdQuant, Qt::Key_Return},
        {"spin box", form.SEdDias, form.EdCodVend, Qt::Key_Return},
        {"an empty memo is left by Enter", form.MmObs, form.Grade, Qt::Key_Return},
        {"Tab leaves the memo", form.MmObs, form.Grade, Qt::Key_Tab},
        {"the item grid moves on", form.Grade, form.BtnItem, Qt::Key_Return},
    };
    form.BtnGravar->setEnabled(true);
    form.BtnGravar->setDefault(true);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.descricao);
        foca(c.de);
        QTest::keyClick(c.de, c.tecla, c.tecla == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_EQ(QApplication::focusWidget(), c.para);
    }
    EXPECT_EQ(form.MmObs->toPlainText(), QString());
    // Enter in the editor of a cell ends the cell and stays in the grid.
    form.Grade->setItem(0, 0, new QTableWidgetItem(QStringLiteral("1")));
    foca(form.Grade);
    form.Grade->setCurrentCell(0, 0);
    form.Grade->editItem(form.Grade->item(0, 0));
    QWidget *editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && form.Grade->isAncestorOf(editor));
    QTest::keyClicks(editor, QStringLiteral("7"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the grid takes the cell's value when its turn comes
    EXPECT_EQ(form.Grade->item(0, 0)->text(), QStringLiteral("7"));
    EXPECT_EQ(QApplication::focusWidget(), form.Grade);
    // Enter in a field never presses the default button; on a button it presses that one.
    EXPECT_EQ(form.cliquesGravar, 0);
    foca(form.BtnItem);
    QTest::keyClick(form.BtnItem, Qt::Key_Return);
    EXPECT_EQ(form.cliquesItem, 1);
    EXPECT_EQ(form.cliquesGravar, 0);
    EXPECT_TRUE(form.isVisible());
}

TEST_F(UiForm, EscAcionaOBotaoAbandonarSemCorrerRegra)
{
    int vezes = 0;
    bool recusa = true;
    GravadorMensagens g;
    form.regraSaida(form.EdNome, regraContada(form.EdNome, vezes, recusa));
    foca(form.EdNome);
    QTest::keyClick(form.EdNome, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(vezes, 0);
    EXPECT_TRUE(g.vazio());
}

TEST(UiFormEsc, SemBotaoEscNadaFazSalvoSeOFormPedir)
{
    FormBase form;
    auto *ed = new QLineEdit(&form);
    auto *btn = new QPushButton(&form);
    form.defineBotaoAbandonar(btn, false);
    form.show();
    ASSERT_TRUE(AtivaJanela(&form));
    ed->setFocus();
    QTest::keyClick(ed, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
    form.fechaComEsc();
    QTest::keyClick(ed, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

TEST_F(UiForm, RegraDeSaidaRecusaUmaVezEDevolveOFoco)
{
    GravadorMensagens g;
    int vezes = 0;
    bool recusa = true;
    QString visto;
    form.regraSaida(form.EdCodVend, regraContada(form.EdCodVend, vezes, recusa, &visto));
    foca(form.EdCodVend);
    QTest::keyClicks(form.EdCodVend, QStringLiteral("X1"));
    QTest::keyClick(form.EdCodVend, Qt::Key_Tab);
    EXPECT_EQ(vezes, 1);
    EXPECT_EQ(visto, QStringLiteral("X1"));
    EXPECT_EQ(g.unica(), QStringLiteral("Valor inválido."));
    EXPECT_EQ(QApplication::focusWidget(), form.EdCodVend);
    // Back in the field with its text selected, so the user types over it.
    EXPECT_EQ(form.EdCodVend->selectedText(), QStringLiteral("X1"));

    // Enter leaves the field as Tab does; an accepted value lets the focus go on.
    recusa = false;
    QTest::keyClick(form.EdCodVend, Qt::Key_Return);
    EXPECT_EQ(vezes, 2);
    EXPECT_EQ(QApplication::focusWidget(), form.MmObs);
    EXPECT_EQ(g.mensagens().size(), 1);

    // Moving inside the field or coming back to it is no exit.
    foca(form.EdCodVend);
    EXPECT_EQ(vezes, 2);
}

TEST_F(UiForm, RegraNaoCorreIndoParaAbandonarOuParaOsItens)
{
    GravadorMensagens g;
    int vezes = 0;
    bool recusa = true;
    form.regraSaida(form.EdCodVend, regraContada(form.EdCodVend, vezes, recusa));
    struct Caso {
        const char *descricao;
        QWidget *destino;
    } casos[] = {
        {"item grid", form.Grade},
        {"cell of the item grid", form.Grade->viewport()},
        {"item button", form.BtnItem},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.descricao);
        foca(form.EdCodVend);
        c.destino->setFocus(Qt::MouseFocusReason);
        EXPECT_EQ(vezes, 0);
    }
    // A click on "Abandonar" takes the focus there and closes the form: no rule, no message.
    foca(form.EdCodVend);
    QTest::mouseClick(form.BtnAbandonar, Qt::LeftButton);
    EXPECT_EQ(vezes, 0);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(g.vazio());
}

// A field left for the item grid (exempt) is still left: its check and action run once,
// before the work of a button or key pressed from the grid, or when the focus goes on to
// another control, and see what was typed; going back into the field, or an exempt button
// (one that discards what is typed), leaves nothing to run.
TEST_F(UiForm, CampoDeixadoPelaGradeConcluidoDepoisUmaVez)
{
    GravadorMensagens g;
    int conferencias = 0, acoes = 0, teclas = 0;
    bool recusa = false;
    QString visto, destino;
    form.BtnGravar->setText(QStringLiteral("&Gravar"));
    form.regraSaida(form.REdValor, [&] {
        ++conferencias;
        if (recusa)
            MsgErro(QStringLiteral("Valor inválido."));
        return !recusa;
    });
    form.acaoSaida(form.REdValor, [&] {
        ++acoes;
        visto = form.REdValor->text();
        destino = form.destinoSaida() ? form.destinoSaida()->objectName() : QString();
        return true;
    });
    form.defineTecla(Qt::Key_F5, [&] { ++teclas; });
    auto clicaGrade = [&] {
        QTest::mouseClick(form.Grade->viewport(), Qt::LeftButton, {}, form.Grade->visualItemRect(form.Grade->item(1, 1)).center());
    };
    form.Grade->setItem(1, 1, new QTableWidgetItem(QStringLiteral("x")));
    struct Caso {
        const char *descricao;
        std::function<void()> segue;
        int conferencias, gravar, teclas;
        const char *destino;
    } casos[] = {
        {"a click on Gravar", [&] { QTest::mouseClick(form.BtnGravar, Qt::LeftButton); }, 1, 1, 0, "BtnGravar"},
        {"Gravar's accelerator",
         [&] {
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::AltModifier);
             vx::teste::EsperaCliquesAnimados();   // the button shows its press first
         },
         1, 1, 0, "BtnGravar"},
        {"a key of the form", [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5); }, 1, 0, 1, ""},
        {"a click into another field", [&] { QTest::mouseClick(form.EdNome, Qt::LeftButton); }, 1, 0, 0, "EdNome"},
        {"a click on the check box", [&] { QTest::mouseClick(form.ChBoxSimples, Qt::LeftButton, {}, QPoint(8, 8)); }, 1, 0, 0,
         "ChBoxSimples"},
        {"back into the field", [&] { QTest::mouseClick(form.REdValor, Qt::LeftButton); }, 0, 0, 0, ""},
        {"the exempt item button", [&] { QTest::mouseClick(form.BtnItem, Qt::LeftButton); }, 0, 0, 0, ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.descricao);
        foca(form.REdValor);
        form.REdValor->clear();
        QTest::keyClicks(form.REdValor, QStringLiteral("12.5"));
        conferencias = acoes = teclas = form.cliquesGravar = 0;
        visto.clear();
        destino.clear();
        clicaGrade();
        ASSERT_EQ(QApplication::focusWidget(), form.Grade->viewport()->parentWidget());
        EXPECT_EQ(conferencias, 0);
        c.segue();
        EXPECT_EQ(conferencias, c.conferencias);
        EXPECT_EQ(acoes, c.conferencias);
        EXPECT_EQ(form.cliquesGravar, c.gravar);
        EXPECT_EQ(teclas, c.teclas);
        if (c.conferencias) {
            EXPECT_EQ(visto, QStringLiteral("12,50"));
            EXPECT_EQ(destino, QString::fromUtf8(c.destino));
        }
        // Nothing more runs afterwards: the field was completed once (the field the user
        // went back into is left as any field is).
        const int deNovo = QApplication::focusWidget() == form.REdValor ? 1 : 0;
        QTest::mouseClick(form.EdCodVend, Qt::LeftButton);
        EXPECT_EQ(conferencias, c.conferencias + deNovo);
    }
    // A check that refuses stops the button, and the focus goes back to the field.
    foca(form.REdValor);
    QTest::keyClicks(form.REdValor, QStringLiteral("3"));
    clicaGrade();
    recusa = true;
    form.cliquesGravar = 0;
    g.limpa();
    QTest::mouseClick(form.BtnGravar, Qt::LeftButton);
    EXPECT_EQ(form.cliquesGravar, 0);
    EXPECT_EQ(g.textos(), QStringList{QStringLiteral("Valor inválido.")});
    EXPECT_EQ(QApplication::focusWidget(), form.REdValor);
    recusa = false;
}

TEST_F(UiForm, RegraNaoCorreQuandoOFormFecha)
{
    GravadorMensagens g;
    int vezes = 0;
    bool recusa = true;
    form.regraSaida(form.EdCodVend, regraContada(form.EdCodVend, vezes, recusa));
    foca(form.EdCodVend);
    // Closing from code (a save that ends the form) with the focus still in the field.
    form.accept();
    EXPECT_FALSE(form.isVisible());
    // Hiding the field's panel on a hidden form moves the focus: still nothing.
    form.EdCodVend->hide();
    EXPECT_EQ(vezes, 0);
    EXPECT_TRUE(g.vazio());
}

TEST_F(UiForm, FocoQueVaiParaOutraJanelaNaoESaida)
{
    GravadorMensagens g;
    int vezes = 0;
    form.regraSaida(form.CBoxTipo, [&] {
        ++vezes;
        MsgErro(QStringLiteral("Tipo inválido."));
        return false;
    });
    foca(form.CBoxTipo);
    // The combo's own list takes the focus while it is open.
    form.CBoxTipo->showPopup();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() != form.CBoxTipo; }, 2000));
    form.CBoxTipo->hidePopup();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == form.CBoxTipo; }, 2000));
    // The user switches to another window and back.
    QWidget outra;
    auto *ed = new QLineEdit(&outra);
    outra.show();
    ASSERT_TRUE(AtivaJanela(&outra));
    ed->setFocus();
    ASSERT_TRUE(AtivaJanela(&form));
    EXPECT_EQ(QApplication::focusWidget(), form.CBoxTipo);
    EXPECT_EQ(vezes, 0);
    EXPECT_TRUE(g.vazio());
    // Leaving it for another control of the form still is an exit.
    QTest::keyClick(form.CBoxTipo, Qt::Key_Tab);
    EXPECT_EQ(vezes, 1);
    EXPECT_EQ(QApplication::focusWidget(), form.CBoxTipo);
}


// A message sink that, like a real message box, takes the focus away from the form
// while the message is up and gives it back when it goes.
class CaixaQueRoubaOFoco : public CanalMensagens {
public:
    CaixaQueRoubaOFoco(QWidget *form, bool esperaVoltar) : form_(form), esperaVoltar_(esperaVoltar)
    {
        anterior_ = InstalaCanalMensagens(this);
    }
    ~CaixaQueRoubaOFoco() override { InstalaCanalMensagens(anterior_); }

    BotaoMsg mostra(TipoMsg, const QString &texto, const QList<BotaoMsg> &) override
    {
        textos << texto;
        QDialog caixa;
        auto *ok = new QPushButton(QStringLiteral("OK"), &caixa);
        caixa.show();
        ok->setFocus();
        roubou = AtivaJanela(&caixa) && QApplication::focusWidget() == ok;
        caixa.hide();
        form_->activateWindow();
        if (esperaVoltar_)
            voltou = AtivaJanela(form_);
        return BotaoMsg::Ok;
    }

    QStringList textos;
    bool roubou = false;
    bool voltou = false;

private:
    QWidget *form_;
    bool esperaVoltar_;
    CanalMensagens *anterior_;
};


TEST_F(UiForm, CaixaDeMensagemQueRoubaOFocoNaoDisparaOutraRegra)
{
    for (bool esperaVoltar : {true, false}) {
        SCOPED_TRACE(esperaVoltar ? "form active again before the rule ends" : "form active again later");
        ASSERT_TRUE(AtivaJanela(&form));
        CaixaQueRoubaOFoco caixa(&form, esperaVoltar);
        int vezesCodVend = 0, vezesObs = 0;
        bool recusaCodVend = true, recusaObs = true;
        form.regraSaida(form.EdCodVend, regraContada(form.EdCodVend, vezesCodVend, recusaCodVend));
        // The next field refuses too: if its exit were seen while the focus goes back, the
        // two rules would send the focus to each other for ever.
        form.regraSaida(form.MmObs, [&] {
            ++vezesObs;
            MsgErro(QStringLiteral("Observação inválida."));
            return !recusaObs;
        });
        foca(form.EdCodVend);
        QTest::keyClick(form.EdCodVend, Qt::Key_Tab);
        ASSERT_TRUE(AtivaJanela(&form));
        // Whatever the activation left queued runs before the counts are read.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        EXPECT_TRUE(caixa.roubou);
        EXPECT_EQ(vezesCodVend, 1);
        EXPECT_EQ(vezesObs, 0);
        EXPECT_EQ(caixa.textos, QStringList{QStringLiteral("Valor inválido.")});
        EXPECT_EQ(QApplication::focusWidget(), form.EdCodVend);
    }
}

TEST_F(UiForm, RegraQueAbreListaDeConsultaSemEscolhaDevolveOFoco)
{
    // The code rule of the register forms: a code not found opens the lookup list; leaving
    // it without a choice keeps the user in the code field.
    teste::DialogosTeste dialogos;
    int vezes = 0;
    int outras = 0;
    form.regraSaida(form.EdCodVend, [&] {
        ++vezes;
        QDialog lista(&form);
        auto *busca = new QLineEdit(&lista);
        busca->setObjectName(QStringLiteral("EdLoc"));
        return ExecutaModal(lista) == 1;
    });
    form.regraSaida(form.MmObs, [&] { ++outras; return true; });
    dialogos.espera([&](QDialog &lista) {
        // The list is up and has the focus; focus moves in it are not exits of the form.
        EXPECT_EQ(QApplication::activeWindow(), &lista);
        lista.findChild<QLineEdit *>(QStringLiteral("EdLoc"))->setFocus();
        lista.done(3);
    });
    foca(form.EdCodVend);
    QTest::keyClick(form.EdCodVend, Qt::Key_Tab);
    EXPECT_EQ(vezes, 1);
    EXPECT_EQ(outras, 0);
    EXPECT_EQ(form.focusWidget(), form.EdCodVend);
    ASSERT_TRUE(AtivaJanela(&form));
    EXPECT_EQ(QApplication::focusWidget(), form.EdCodVend);
    EXPECT_EQ(vezes, 1);

    // Chosen this time: the focus goes on to where the user was going.
    dialogos.fecha(1);
    QTest::keyClick(form.EdCodVend, Qt::Key_Tab);
    ASSERT_TRUE(AtivaJanela(&form));
    EXPECT_EQ(vezes, 2);
    EXPECT_EQ(QApplication::focusWidget(), form.MmObs);
    EXPECT_EQ(outras, 0);
}

TEST_F(UiForm, RegraPedidaPeloFormComoNoBotaoGravar)
{
    GravadorMensagens g;
    int vezes = 0;
    bool recusa = true;
    QString visto;
    form.regraSaida(form.REdValor, regraContada(form.REdValor, vezes, recusa, &visto));
    foca(form.EdNome);
    form.REdValor->setText(QStringLiteral("12,5"));
    EXPECT_FALSE(form.confereRegra(form.REdValor));
    EXPECT_EQ(vezes, 1);
    EXPECT_EQ(visto, QStringLiteral("12,50"));  // the edit is normalised first
    EXPECT_EQ(QApplication::focusWidget(), form.REdValor);
    EXPECT_EQ(g.mensagens().size(), 1);
    EXPECT_TRUE(form.confereRegra(form.EdNome));  // no rule: nothing to refuse
    recusa = false;
    EXPECT_TRUE(form.confereRegras());
    EXPECT_EQ(vezes, 2);
}

// Leaving a field runs its check and then, when the check accepted, its action; the
// action may refuse as a check does.
TEST_F(UiForm, SaidaConfereEDepoisAge)
{
    GravadorMensagens g;
    QStringList ordem;
    bool recusaConferencia = true;
    bool recusaAcao = false;
    form.regraSaida(form.EdCodVend, [&] {
        ordem << QStringLiteral("confere");
        if (recusaConferencia)
            MsgErro(QStringLiteral("Código inválido."));
        return !recusaConferencia;
    });
    form.acaoSaida(form.EdCodVend, [&] {
        ordem << QStringLiteral("age");
        form.EdNome->setText(QStringLiteral("VENDEDOR 7"));
        return !recusaAcao;
    });
    struct Caso {
        const char *descricao;
        bool recusaConferencia, recusaAcao;
        QStringList ordem;
        bool focoVolta;
    } casos[] = {
        {"check refuses: no action", true, false, {"confere"}, true},
        {"both accept", false, false, {"confere", "age"}, false},
        {"action refuses", false, true, {"confere", "age"}, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.descricao);
        recusaConferencia = c.recusaConferencia;
        recusaAcao = c.recusaAcao;
        ordem.clear();
        foca(form.EdCodVend);
        QTest::keyClick(form.EdCodVend, Qt::Key_Tab);
        EXPECT_EQ(ordem, c.ordem);
        EXPECT_EQ(QApplication::focusWidget() == form.EdCodVend, c.focoVolta);
    }
}

// The field the keyboard reaches is typed over even when the field left has just written it
// (a record loaded on leaving a code): with the same text as before or another.
TEST_F(UiForm, CampoQueASaidaPreencheEDigitadoPorCima)
{
    QString carregado;
    form.acaoSaida(form.IEdQuant, [&] {
        form.REdValor->setText(carregado);
        return true;
    });
    struct Caso {
        const char *descricao;
        QString antes, carregado;
        Qt::Key tecla;
    } casos[] = {
        {"Enter, a new value loaded", QStringLiteral("0,00"), QStringLiteral("12,50"), Qt::Key_Return},
        {"Tab, the same value loaded", QStringLiteral("0,00"), QStringLiteral("0,00"), Qt::Key_Tab},
        {"Enter into an empty field", QString(), QStringLiteral("3,00"), Qt::Key_Return},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.descricao);
        form.REdValor->setText(c.antes);
        carregado = c.carregado;
        foca(form.IEdQuant);
        QTest::keyClick(form.IEdQuant, c.tecla);
        ASSERT_EQ(QApplication::focusWidget(), form.REdValor);
        EXPECT_EQ(form.REdValor->text(), c.carregado);
        QTest::keyClicks(form.REdValor, QStringLiteral("7"));
        EXPECT_EQ(form.REdValor->text(), QStringLiteral("7"));
    }
    form.acaoSaida(form.IEdQuant, {});
}

// What a save button runs: the checks of the fields the user can see and change, in their
// order, never an action; a hidden or disabled field's check is not run either.
TEST_F(UiForm, GravarConfereSoOsCamposVisiveisENenhumaAcao)
{
    GravadorMensagens g;
    QStringList conferidos;
    int acoes = 0;
    QLineEdit *campos[] = {form.EdNome, form.IEdQuant, form.REdValor, form.EdCodVend};
    for (QLineEdit *c : campos) {
        form.regraSaida(c, [&conferidos, c] {
            conferidos << c->objectName();
            return true;
        });
        form.acaoSaida(c, [&acoes, c] {
            ++acoes;
            c->setText(QStringLiteral("trocado"));
            return true;
        });
    }
    form.IEdQuant->hide();
    form.REdValor->setEnabled(false);
    form.EdNome->setText(QStringLiteral("JOSE"));
    form.EdCodVend->setText(QStringLiteral("7"));
    EXPECT_TRUE(form.confereRegras());
    EXPECT_EQ(conferidos, (QStringList{QStringLiteral("EdNome"), QStringLiteral("EdCodVend")}));
    EXPECT_EQ(acoes, 0);
    EXPECT_EQ(form.EdNome->text(), QStringLiteral("JOSE"));
    EXPECT_EQ(form.EdCodVend->text(), QStringLiteral("7"));

    // The first refusal stops the checks, with the focus on its field.
    form.regraSaida(form.EdNome, [] {
        MsgErro(QStringLiteral("Tem que ser informado nome"));
        return false;
    });
    conferidos.clear();
    foca(form.EdCodVend);
    EXPECT_FALSE(form.confereRegras());
    EXPECT_TRUE(conferidos.isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), form.EdNome);
    EXPECT_EQ(acoes, 0);
    // One field's check on demand is its check alone.
    EXPECT_TRUE(form.confereRegra(form.EdCodVend));
    EXPECT_EQ(conferidos, QStringList{QStringLiteral("EdCodVend")});
    EXPECT_EQ(acoes, 0);
}

// A test sees every rule that runs, with its kind.
TEST_F(UiForm, ObservadorVeCadaRegraComSeuTipo)
{
    struct Observador : ObservadorRegras {
        QStringList vistas;
        void antes(FormBase &, QWidget *campo, Tipo tipo) override
        {
            vistas << campo->objectName() + (tipo == Tipo::Acao ? QStringLiteral(" acao") : QStringLiteral(" conferencia"));
        }
        void depois(FormBase &, QWidget *, Tipo, bool) override {}
    } obs;
    ObservadorRegras *anterior = InstalaObservadorRegras(&obs);
    form.regraSaida(form.EdCodVend, [] { return true; });
    form.acaoSaida(form.EdCodVend, [] { return true; });
    foca(form.EdCodVend);
    QTest::keyClick(form.EdCodVend, Qt::Key_Tab);
    form.confereRegras();
    InstalaObservadorRegras(anterior);
    EXPECT_EQ(obs.vistas, (QStringList{QStringLiteral("EdCodVend conferencia"), QStringLiteral("EdCodVend acao"),
                                       QStringLiteral("EdCodVend conferencia")}));
}

TEST_F(UiForm, CamposNumericosAoSair)
{
    GravadorMensagens g;
    // What the user typed stays as typed: a number is written in the field's form when the
    // field is left (a number written with its thousands grouped, without the grouping);
    // anything that cannot be the number typed (a minus the field takes not, an exponent, a
    // letter, a point typed as the decimal key before a comma, too many digits for its
    // column) is refused, naming the field, and never read as another number.
    struct Caso {
        QLineEdit *campo;
        const char *digitado;
        const char *fica;
        const char *mensagem;
    } casos[] = {
        {form.IEdQuant, "", "0", nullptr},
        {form.IEdQuant, "12.5", "12,5", nullptr},
        {form.REdValor, "", "0,00", nullptr},
        {form.REdValor, "1234.5", "1234,50", nullptr},
        {form.REdValor, "1234,5", "1234,50", nullptr},
        {form.REdValor, ",5", "0,50", nullptr},
        {form.REdValor, "0", "0,00", nullptr},
        {form.REdValor, "99999999999999", "99999999999999,00", nullptr},
        {form.REdValor, "-3", "-3,00", "Valor informado em \"Valor\" não pode ser negativo."},
        {form.REdValor, "1e15", "1e15", "Valor informado em \"Valor\" não é um número válido."},
        {form.IEdQuant, "7a", "7a", "Valor informado em \"Quant\" não é um número válido."},
        {form.REdValor, "1.234,56", "1234,56", nullptr},
        {form.IEdQuant, "9.999.999", "9999999", nullptr},
        {form.REdValor, "1.2,5", "1,2,5", "Valor informado em \"Valor\" não é um número válido."},
        {form.IEdQuant, "123456789012345", "123456789012345", "Valor informado em \"Quant\" excede o limite permitido."},
        {form.IEdQuant, "1,23456", "1,23456", "Valor informado em \"Quant\" tem mais de 4 casas decimais."},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.campo->objectName().toStdString() + " '" + c.digitado + "'");
        foca(c.campo);
        c.campo->clear();
        g.limpa();
        QTest::keyClicks(c.campo, QString::fromUtf8(c.digitado));
        QTest::keyClick(c.campo, Qt::Key_Tab);
        EXPECT_EQ(c.campo->text(), QString::fromUtf8(c.fica));
        if (c.mensagem) {
            EXPECT_EQ(g.textos(), QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_EQ(QApplication::focusWidget(), c.campo);
            c.campo->clear();   // the user corrects it before going on
        } else {
            EXPECT_TRUE(g.vazio()) << g.textos().join(QStringLiteral(" | ")).toStdString();
            EXPECT_NE(QApplication::focusWidget(), c.campo);
        }
    }
    // Where the form allows it, a leading minus.
    form.permiteNegativo(form.REdValor);
    foca(form.REdValor);
    form.REdValor->clear();
    g.limpa();
    QTest::keyClicks(form.REdValor, QStringLiteral("-3"));
    QTest::keyClick(form.REdValor, Qt::Key_Tab);
    EXPECT_EQ(form.REdValor->text(), QStringLiteral("-3,00"));
    EXPECT_TRUE(g.vazio());
}

TEST_F(UiForm, ConfiguraCamposSozinhoAoMostrar)
{
    GravadorMensagens g;
    FormBase outro;
    auto *ed = new QLineEdit(&outro);
    ed->setObjectName(QStringLiteral("REdTotal"));
    new QLineEdit(&outro);
    outro.show();
    ASSERT_TRUE(AtivaJanela(&outro));
    ed->setFocus();
    QTest::keyClicks(ed, QStringLiteral("7.5"));
    QTest::keyClick(ed, Qt::Key_Tab);
    EXPECT_EQ(ed->text(), QStringLiteral("7,50"));
    EXPECT_TRUE(g.vazio());
}

TEST_F(UiForm, GravarHabilitadoPelaPrimeiraMudanca)
{
    struct Caso {
        const char *descricao;
        std::function<void()> muda;
        bool habilita;
    } casos[] = {
        {"typing in an edit", [&] { QTest::keyClicks(form.EdNome, QStringLiteral("A")); }, true},
        {"masked edit", [&] { form.MEdCNPJ->setText(QStringLiteral("11")); }, true},
        {"check box", [&] { form.ChBoxSimples->click(); }, true},
        {"combo box", [&] { form.CBoxTipo->setCurrentIndex(1); }, true},
        {"spin box", [&] { form.SEdDias->setValue(5); }, true},
        {"memo", [&] { form.MmObs->setPlainText(QStringLiteral("x")); }, true},
        {"amount rewritten when left", [&] {
             form.REdValor->setText(QStringLiteral("5"));
             form.reiniciaEdicao();
             foca(form.REdValor);
             QTest::keyClick(form.REdValor, Qt::Key_Tab);
         }, true},
        {"moving around changes nothing", [&] {
             foca(form.EdNome);
             QTest::keyClick(form.EdNome, Qt::Key_Tab);
         }, false},
        {"grid cell", [&] { form.Grade->setItem(0, 0, new QTableWidgetItem(QStringLiteral("1"))); }, false},
    };
    EXPECT_FALSE(form.BtnGravar->isEnabled());
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.descricao);
        form.reiniciaEdicao();
        EXPECT_FALSE(form.BtnGravar->isEnabled());
        c.muda();
        EXPECT_EQ(form.BtnGravar->isEnabled(), c.habilita);
        EXPECT_EQ(form.alterado(), c.habilita);
    }
    // Fields a form leaves out of the change tracking.
    form.ignoraMudanca(form.MmObs);
    form.ignoraMudanca(form.ChBoxSimples);
    form.reiniciaEdicao();
    form.MmObs->setPlainText(QStringLiteral("outra"));
    form.ChBoxSimples->click();
    EXPECT_FALSE(form.BtnGravar->isEnabled());
    QTest::keyClicks(form.EdNome, QStringLiteral("B"));
    EXPECT_TRUE(form.BtnGravar->isEnabled());
}

TEST_F(UiForm, LimpaEdicoesComOsPadroesNumericos)
{
    form.MEdCNPJ->setText(QStringLiteral("11222333000181"));
    form.EdNome->setText(QStringLiteral("FULANO"));
    form.IEdQuant->setText(QStringLiteral("3"));
    form.REdValor->setText(QStringLiteral("3,50"));
    form.SEdDias->setValue(4);
    form.limpaEdicoes();
    EXPECT_TRUE(SoMascara(form.MEdCNPJ));
    EXPECT_EQ(form.MEdCNPJ->inputMask(), QStringLiteral("99.999.999/9999-99"));
    EXPECT_EQ(form.EdNome->text(), QString());
    EXPECT_EQ(form.IEdQuant->text(), QStringLiteral("0"));
    EXPECT_EQ(form.REdValor->text(), QStringLiteral("0,00"));
    EXPECT_EQ(form.SEdDias->value(), 4);  // not a single-line edit of the form
}

TEST(UiFormGrade, TabSaiDaGradeSomenteDeLeitura)
{
    FormBase form;
    auto *layout = new QVBoxLayout(&form);
    auto *ed = new QLineEdit(&form);
    auto *grade = new QTableWidget(3, 3, &form);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *btn = new QPushButton(QStringLiteral("Gravar"), &form);
    for (QWidget *w : {static_cast<QWidget *>(ed), static_cast<QWidget *>(grade), static_cast<QWidget *>(btn)})
        layout->addWidget(w);
    form.show();
    ASSERT_TRUE(AtivaJanela(&form));
    grade->setFocus(Qt::TabFocusReason);
    grade->setCurrentCell(0, 0);
    QTest::keyClick(grade, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), btn);
}

TEST_F(UiForm, CliqueNumCampoComMascaraVazioComecaNoPrimeiroBranco)
{
    QLineEdit *data = form.EdNome;
    data->setInputMask(QStringLiteral("99/99/99;_"));
    struct Caso {
        const char *descricao;
        QLineEdit *campo;
        const char *antes;     // text set first
        int x;                 // where the click lands (-1: the middle)
        const char *digitado;
        const char *fica;
    } casos[] = {
        {"empty CNPJ, click in the middle", form.MEdCNPJ, "", -1, "11222333000181", "11.222.333/0001-81"},
        {"empty date, click near the end", data, "", 1000, "170524", "17/05/24"},
        {"half-typed date, click past it", data, "17", 1000, "0524", "17/05/24"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.descricao);
        foca(form.SEdDias);
        c.campo->setText(QString::fromLatin1(c.antes));
        const int x = c.x < 0 ? c.campo->width() / 2 : std::min(c.x, c.campo->width() - 3);
        QTest::mouseClick(c.campo, Qt::LeftButton, {}, QPoint(x, c.campo->height() / 2));
        EXPECT_EQ(QApplication::focusWidget(), c.campo);
        QTest::keyClicks(c.campo, QString::fromLatin1(c.digitado));
        EXPECT_EQ(c.campo->text(), QString::fromLatin1(c.fica));
    }
    // A click among typed characters keeps its place: the user corrects the month.
    foca(form.SEdDias);
    data->setText(QStringLiteral("1705"));
    const int noMes = data->fontMetrics().horizontalAdvance(QStringLiteral("17/0")) + 2;
    QTest::mouseClick(data, Qt::LeftButton, {}, QPoint(noMes, data->height() / 2));
    EXPECT_GE(data->cursorPosition(), 3);
    EXPECT_LE(data->cursorPosition(), 5);
}

TEST_F(UiForm, CampoComMascaraQueOProgramaEsvaziaComOFocoAceitaADigitacao)
{
    // The field takes the focus (by Tab, or from a rule), then the program empties it.
    QLineEdit *data = form.EdNome;
    data->setInputMask(QStringLiteral("99/99/99;_"));
    for (Qt::FocusReason razao : {Qt::TabFocusReason, Qt::OtherFocusReason}) {
        SCOPED_TRACE(int(razao));
        foca(form.MEdCNPJ);
        data->setText(QStringLiteral("010101"));
        data->setFocus(razao);
        data->setText(QString());
        QTest::keyClicks(data, QStringLiteral("170524"));
        EXPECT_EQ(data->text(), QStringLiteral("17/05/24"));
        // The same empty text set again (the field was empty already): still at its start.
        foca(form.MEdCNPJ);
        data->setText(QString());
        data->setFocus(razao);
        data->setText(QString());
        QTest::keyClicks(data, QStringLiteral("170524"));
        EXPECT_EQ(data->text(), QStringLiteral("17/05/24"));
    }
}

TEST_F(UiForm, RecusaQueApontaOutroCampoDeixaOFocoNele)
{
    GravadorMensagens g;
    int vezes = 0;
    // The rule of the account refuses for want of the number, which it names.
    form.regraSaida(form.EdCodVend, [&] {
        ++vezes;
        if (form.EdNome->text().isEmpty()) {
            MsgErro(QStringLiteral("Tem que ser informado o nome."));
            form.EdNome->setFocus();
            return false;
        }
        return true;
    });
    foca(form.EdCodVend);
    QTest::keyClick(form.EdCodVend, Qt::Key_Return);
    EXPECT_EQ(vezes, 1);
    EXPECT_EQ(QApplication::focusWidget(), form.EdNome);
    // A mouse user typing the name there and clicking on: no rule loops back.
    QTest::keyClicks(form.EdNome, QStringLiteral("X"));
    QTest::mouseClick(form.MmObs, Qt::LeftButton);
    EXPECT_EQ(vezes, 1);
    EXPECT_EQ(QApplication::focusWidget(), form.MmObs);
    EXPECT_EQ(g.textos(), QStringList{QStringLiteral("Tem que ser informado o nome.")});
}


// A key field and a panel of data fields, as the cheque forms have them.
class FormPainel : public FormBase {
public:
    FormPainel()
    {
        auto *layout = new QVBoxLayout(this);
        EdCodigo = new QLineEdit(this);
        EdConta = new QLineEdit(this);
        Painel = new QGroupBox(this);
        auto *lp = new QHBoxLayout(Painel);
        EdValor = new QLineEdit(Painel);
        EdObs = new QLineEdit(Painel);
        lp->addWidget(EdValor);
        lp->addWidget(EdObs);
        BtnAbandonar = new QPushButton(this);
        for (QWidget *w : {static_cast<QWidget *>(EdCodigo), static_cast<QWidget *>(EdConta),
                           static_cast<QWidget *>(Painel), static_cast<QWidget *>(BtnAbandonar)})
            layout->addWidget(w);
        defineBotaoAbandonar(BtnAbandonar);
        connect(BtnAbandonar, &QPushButton::clicked, this, &QDialog::reject);
    }
    QLineEdit *EdCodigo, *EdConta, *EdValor, *EdObs;
    QGroupBox *Painel;
    QPushButton *BtnAbandonar;
};


TEST(UiFormPainel, EntrarNoPainelPorQualquerCampoCorreOPasso)
{
    GravadorMensagens g;
    FormPainel form;
    int entradas = 0;
    QStringList ordem;
    bool acaoAceita = true;
    form.regraSaida(form.EdConta, [&] { ordem << QStringLiteral("saída"); return true; });
    form.acaoSaida(form.EdConta, [&] { ordem << QStringLiteral("ação"); return acaoAceita; });
    form.regraEntrada(form.Painel, [&] {
        ++entradas;
        ordem << QStringLiteral("entrada");
        if (form.EdCodigo->text().isEmpty()) {
            MsgErro(QStringLiteral("Tem que ser informado o código."));
            form.EdCodigo->setFocus();
            return false;
        }
        return true;
    });
    form.show();
    ASSERT_TRUE(AtivaJanela(&form));

    // A click from the account straight into the second field of the panel: the account's
    // check and action first, then the panel's step, which sends the user to the missing code.
    form.EdConta->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(form.EdObs, Qt::LeftButton);
    EXPECT_EQ(ordem, (QStringList{QStringLiteral("saída"), QStringLiteral("ação"), QStringLiteral("entrada")}));
    EXPECT_EQ(QApplication::focusWidget(), form.EdCodigo);
    EXPECT_EQ(g.textos(), QStringList{QStringLiteral("Tem que ser informado o código.")});

    // With the code the step lets the user in; moving inside the panel is no entering.
    QTest::keyClicks(form.EdCodigo, QStringLiteral("1"));
    QTest::keyClick(form.EdCodigo, Qt::Key_Return);
    QTest::keyClick(form.EdConta, Qt::Key_Return);
    EXPECT_EQ(entradas, 2);
    EXPECT_EQ(QApplication::focusWidget(), form.EdValor);
    QTest::keyClick(form.EdValor, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form.EdObs);
    EXPECT_EQ(entradas, 2);

    // A refusing step that names no field: the focus goes back where it came from.
    form.regraEntrada(form.Painel, [&] { ++entradas; return false; });
    form.EdCodigo->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(form.EdValor, Qt::LeftButton);
    EXPECT_EQ(entradas, 3);
    EXPECT_EQ(QApplication::focusWidget(), form.EdCodigo);

    // A save runs the checks only: neither the account's action nor the panel's step.
    ordem.clear();
    EXPECT_TRUE(form.confereRegras());
    EXPECT_EQ(ordem, QStringList{QStringLiteral("saída")});
    EXPECT_EQ(entradas, 3);

    // An action that refuses keeps the user out of the panel, on the field he left.
    acaoAceita = false;
    ordem.clear();
    form.EdConta->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(form.EdValor, Qt::LeftButton);
    EXPECT_EQ(ordem, (QStringList{QStringLiteral("saída"), QStringLiteral("ação")}));
    EXPECT_EQ(entradas, 3);
    EXPECT_EQ(QApplication::focusWidget(), form.EdConta);
}

TEST(UiFormSomenteLeitura, CampoSomenteLeituraNaoParaOTab)
{
    // A code, the name it loads (read only), the next field: Enter goes from the code to the
    // next field; the name takes the focus again once it is editable.
    FormBase form;
    auto *layout = new QVBoxLayout(&form);
    auto *codigo = new QLineEdit(&form);
    auto *nome = new QLineEdit(&form);
    nome->setReadOnly(true);
    auto *proximo = new QLineEdit(&form);
    for (QWidget *w : {static_cast<QWidget *>(codigo), static_cast<QWidget *>(nome), static_cast<QWidget *>(proximo)})
        layout->addWidget(w);
    form.show();
    ASSERT_TRUE(AtivaJanela(&form));
    codigo->setFocus(Qt::TabFocusReason);
    QTest::keyClick(codigo, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), proximo);
    // A click still reaches it (to select and copy the name).
    QTest::mouseClick(nome, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), nome);
    nome->setReadOnly(false);
    codigo->setFocus(Qt::TabFocusReason);
    QTest::keyClick(codigo, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), nome);
}

// A number whose action loads the record and enables the button after it: Enter and Tab go
// from the number to that button (not past it to the list), which Enter then presses; a
// number the action refuses keeps the focus; Shift+Tab back from the list stops on the button;
// the program putting the focus past the button, once there, is obeyed.
TEST(UiFormBotaoHabilitadoNaSaida, EnterETabChegamAoBotaoQueASaidaHabilita)
{
    for (Qt::Key tecla : {Qt::Key_Return, Qt::Key_Tab}) {
        SCOPED_TRACE(tecla == Qt::Key_Tab ? "Tab" : "Enter");
        FormBase form;
        auto *layout = new QVBoxLayout(&form);
        auto *numero = new QLineEdit(&form);
        auto *copiar = new QPushButton(QStringLiteral("&Copiar"), &form);
        auto *itens = new QTableWidget(1, 1, &form);
        itens->setEditTriggers(QAbstractItemView::NoEditTriggers);
        auto *sair = new QPushButton(QStringLiteral("&Abandonar"), &form);
        for (QWidget *w : {static_cast<QWidget *>(numero), static_cast<QWidget *>(copiar), static_cast<QWidget *>(itens),
                           static_cast<QWidget *>(sair)})
            layout->addWidget(w);
        form.defineBotaoAbandonar(sair);
        copiar->setEnabled(false);
        int copias = 0;
        QObject::connect(copiar, &QPushButton::clicked, &form, [&] { ++copias; });
        form.acaoSaida(numero, [&] {
            if (numero->text() != QLatin1String("1"))
                return false;   // no such record: the focus stays
            copiar->setEnabled(true);
            return true;
        });
        GravadorMensagens msgs;
        form.show();
        ASSERT_TRUE(AtivaJanela(&form));
        numero->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(numero, QStringLiteral("9"));
        QTest::keyClick(numero, tecla);
        EXPECT_EQ(QApplication::focusWidget(), numero);
        EXPECT_FALSE(copiar->isEnabled());
        numero->selectAll();
        QTest::keyClicks(numero, QStringLiteral("1"));
        QTest::keyClick(numero, tecla);
        ASSERT_EQ(QApplication::focusWidget(), copiar);
        QTest::keyClick(copiar, Qt::Key_Return);
        EXPECT_EQ(copias, 1);
        itens->setFocus(Qt::TabFocusReason);
        QTest::keyClick(itens, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), copiar);
        // The program sending the focus past a control already there is obeyed.
        numero->setFocus(Qt::TabFocusReason);
        itens->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(QApplication::focusWidget(), itens);
    }
}

TEST(UiFormPaginas, PaginaTrazidaPeloBotaoTomaOFoco)
{
    FormBase form;
    auto *layout = new QVBoxLayout(&form);
    auto *paginas = new QTabWidget(&form);
    auto *p0 = new QWidget;
    auto *p1 = new QWidget;
    auto *a = new QLineEdit(p0);
    auto *l1 = new QVBoxLayout(p1);
    auto *b = new QLineEdit(p1);
    auto *c = new QLineEdit(p1);
    l1->addWidget(b);
    l1->addWidget(c);
    (void)a;
    paginas->addTab(p0, QStringLiteral("Um"));
    paginas->addTab(p1, QStringLiteral("Dois"));
    auto *proximo = new QPushButton(QStringLiteral("&Próximo"), &form);
    layout->addWidget(paginas);
    layout->addWidget(proximo);
    QObject::connect(proximo, &QPushButton::clicked, &form, [paginas] { paginas->setCurrentIndex(1); });
    form.show();
    ASSERT_TRUE(AtivaJanela(&form));
    proximo->setFocus(Qt::TabFocusReason);
    QTest::keyClick(proximo, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), b);
    // A form that shows a page and puts the focus elsewhere keeps its choice.
    QObject::connect(proximo, &QPushButton::clicked, &form, [paginas, c] {
        paginas->setCurrentIndex(0);
        paginas->setCurrentIndex(1);
        c->setFocus();
    });
    proximo->setFocus(Qt::TabFocusReason);
    QTest::keyClick(proximo, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), c);
    // The tab bar is no stop: Tab from a field goes to the next field.
    b->setFocus(Qt::TabFocusReason);
    QTest::keyClick(b, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), c);
}

} // namespace
