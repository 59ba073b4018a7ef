// The form base driven like a user would: keys, focus moves, real windows (offscreen).

#include "core/mensagens.h"
#include "core/ui/campos.h"
#include "core/ui/formbase.h"
#include "core/ui/modal.h"
#include "support/dialogos_teste.h"
#include "support/gravador_mensagens.h"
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
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace vx;
using vx::teste::ativaJanela;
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
        ASSERT_TRUE(ativaJanela(&form));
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

} // namespace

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
        {"memo keeps Enter", form.MmObs, form.MmObs, Qt::Key_Return},
        {"grid keeps Enter", form.Grade, form.Grade, Qt::Key_Return},
    };
    form.BtnGravar->setEnabled(true);
    form.BtnGravar->setDefault(true);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.descricao);
        foca(c.de);
        QTest::keyClick(c.de, c.tecla, c.tecla == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_EQ(QApplication::focusWidget(), c.para);
    }
    EXPECT_EQ(form.MmObs->toPlainText(), QStringLiteral("\n"));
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
    ASSERT_TRUE(ativaJanela(&form));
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
    ASSERT_TRUE(ativaJanela(&outra));
    ed->setFocus();
    ASSERT_TRUE(ativaJanela(&form));
    EXPECT_EQ(QApplication::focusWidget(), form.CBoxTipo);
    EXPECT_EQ(vezes, 0);
    EXPECT_TRUE(g.vazio());
    // Leaving it for another control of the form still is an exit.
    QTest::keyClick(form.CBoxTipo, Qt::Key_Tab);
    EXPECT_EQ(vezes, 1);
    EXPECT_EQ(QApplication::focusWidget(), form.CBoxTipo);
}

namespace {

// A message sink that, like a real message box, takes the focus away from the form
// while the message is up and gives it back when it goes.
class CaixaQueRoubaOFoco : public CanalMensagens {
public:
    CaixaQueRoubaOFoco(QWidget *form, bool esperaVoltar) : form_(form), esperaVoltar_(esperaVoltar)
    {
        anterior_ = instalaCanalMensagens(this);
    }
    ~CaixaQueRoubaOFoco() override { instalaCanalMensagens(anterior_); }

    BotaoMsg mostra(TipoMsg, const QString &texto, const QList<BotaoMsg> &) override
    {
        textos << texto;
        QDialog caixa;
        auto *ok = new QPushButton(QStringLiteral("OK"), &caixa);
        caixa.show();
        ok->setFocus();
        roubou = ativaJanela(&caixa) && QApplication::focusWidget() == ok;
        caixa.hide();
        form_->activateWindow();
        if (esperaVoltar_)
            voltou = ativaJanela(form_);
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

} // namespace

TEST_F(UiForm, CaixaDeMensagemQueRoubaOFocoNaoDisparaOutraRegra)
{
    for (bool esperaVoltar : {true, false}) {
        SCOPED_TRACE(esperaVoltar ? "form active again before the rule ends" : "form active again later");
        ASSERT_TRUE(ativaJanela(&form));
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
        ASSERT_TRUE(ativaJanela(&form));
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
    ASSERT_TRUE(ativaJanela(&form));
    EXPECT_EQ(QApplication::focusWidget(), form.EdCodVend);
    EXPECT_EQ(vezes, 1);

    // Chosen this time: the focus goes on to where the user was going.
    dialogos.fecha(1);
    QTest::keyClick(form.EdCodVend, Qt::Key_Tab);
    ASSERT_TRUE(ativaJanela(&form));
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
    ObservadorRegras *anterior = instalaObservadorRegras(&obs);
    form.regraSaida(form.EdCodVend, [] { return true; });
    form.acaoSaida(form.EdCodVend, [] { return true; });
    foca(form.EdCodVend);
    QTest::keyClick(form.EdCodVend, Qt::Key_Tab);
    form.confereRegras();
    instalaObservadorRegras(anterior);
    EXPECT_EQ(obs.vistas, (QStringList{QStringLiteral("EdCodVend conferencia"), QStringLiteral("EdCodVend acao"),
                                       QStringLiteral("EdCodVend conferencia")}));
}

TEST_F(UiForm, CamposNumericosAoSair)
{
    struct Caso {
        QLineEdit *campo;
        const char *digitado;
        const char *fica;
    } casos[] = {
        {form.IEdQuant, "", "0"},
        {form.IEdQuant, "12.5", "12,5"},
        {form.REdValor, "", "0,00"},
        {form.REdValor, "1234.5", "1234,50"},
        {form.REdValor, "1234,5", "1234,50"},
        {form.REdValor, ",5", "0,50"},
        {form.REdValor, "-3", "3,00"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.campo->objectName().toStdString() + " '" + c.digitado + "'");
        foca(c.campo);
        c.campo->clear();
        QTest::keyClicks(c.campo, QString::fromUtf8(c.digitado));
        QTest::keyClick(c.campo, Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), c.campo);
        EXPECT_EQ(c.campo->text(), QString::fromUtf8(c.fica));
    }
    // Where the form allows it, a leading minus.
    form.permiteNegativo(form.REdValor);
    foca(form.REdValor);
    form.REdValor->clear();
    QTest::keyClicks(form.REdValor, QStringLiteral("-3"));
    QTest::keyClick(form.REdValor, Qt::Key_Tab);
    EXPECT_EQ(form.REdValor->text(), QStringLiteral("-3,00"));
}

TEST_F(UiForm, ConfiguraCamposSozinhoAoMostrar)
{
    FormBase outro;
    auto *ed = new QLineEdit(&outro);
    ed->setObjectName(QStringLiteral("REdTotal"));
    new QLineEdit(&outro);
    outro.show();
    ASSERT_TRUE(ativaJanela(&outro));
    ed->setFocus();
    QTest::keyClicks(ed, QStringLiteral("7.5x"));
    QTest::keyClick(ed, Qt::Key_Tab);
    EXPECT_EQ(ed->text(), QStringLiteral("7,50"));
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
    EXPECT_TRUE(soMascara(form.MEdCNPJ));
    EXPECT_EQ(form.MEdCNPJ->inputMask(), QStringLiteral("99.999.999/9999-99"));
    EXPECT_EQ(form.EdNome->text(), QString());
    EXPECT_EQ(form.IEdQuant->text(), QStringLiteral("0"));
    EXPECT_EQ(form.REdValor->text(), QStringLiteral("0,00"));
    EXPECT_EQ(form.SEdDias->value(), 4);  // not a single-line edit of the form
}
