// The control with the focus is always marked on the screen, however the focus came to it
// (Enter, the program, a click), in the program's style: a control draws otherwise with the
// focus than without it.  A combo's list shows the line Enter will take.  No button looks
// like the one Enter would press from elsewhere.  Enter and Tab pass over a control left
// without room.

#include "core/ui/estilo.h"
#include "core/ui/formbase.h"
#include "support/dialogos_teste.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

using namespace vx;
using vx::teste::AtivaJanela;

namespace {

// One control of each kind the forms have, each after a plain edit the focus comes from.
class FormControles : public FormBase {
public:
    FormControles()
    {
        auto *layout = new QVBoxLayout(this);
        QWidgetList ordem;
        auto par = [&](const QString &nome, QWidget *controle) {
            auto *antes = new QLineEdit(this);
            antes->setObjectName(QStringLiteral("Antes") + nome);
            controle->setObjectName(nome);
            controle->setProperty("antes", QVariant::fromValue<QObject *>(antes));
            layout->addWidget(antes);
            layout->addWidget(controle);
            ordem << antes << controle;
        };
        auto *combo = new QComboBox(this);
        combo->addItems({QStringLiteral("À VISTA"), QStringLiteral("30 DIAS")});
        combo->setCurrentIndex(-1);
        par(QStringLiteral("CBox"), combo);
        par(QStringLiteral("ChBox"), new QCheckBox(QStringLiteral("Pessoa Jurídica"), this));
        par(QStringLiteral("ChBoxSemTexto"), new QCheckBox(this));
        auto *radio = new QRadioButton(QStringLiteral("Pessoa &Física"), this);
        radio->setChecked(true);
        par(QStringLiteral("RBtn"), radio);
        auto *vazia = new QTableWidget(0, 3, this);
        vazia->setEditTriggers(QAbstractItemView::NoEditTriggers);
        par(QStringLiteral("GrdVazia"), vazia);
        auto *itens = new QTableWidget(2, 3, this);
        itens->setEditTriggers(QAbstractItemView::NoEditTriggers);
        itens->setSelectionBehavior(QAbstractItemView::SelectRows);
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c)
                itens->setItem(r, c, new QTableWidgetItem(QStringLiteral("P%1").arg(r)));
        par(QStringLiteral("GrdItens"), itens);
        par(QStringLiteral("SEdQt"), new QSpinBox(this));
        par(QStringLiteral("MmObs"), new QPlainTextEdit(this));
        par(QStringLiteral("EdObs"), new QLineEdit(this));
        auto *botoes = new QHBoxLayout;
        layout->addLayout(botoes);
        for (const QString &texto : {QStringLiteral("A&crescentar"), QStringLiteral("&Novo")}) {
            auto *antes = new QLineEdit(this);
            auto *b = new QPushButton(texto, this);   // Qt's default: autoDefault
            b->setObjectName(QStringLiteral("Btn") + QString(texto).remove(QLatin1Char('&')));
            antes->setObjectName(QStringLiteral("Antes") + b->objectName());
            b->setProperty("antes", QVariant::fromValue<QObject *>(antes));
            layout->addWidget(antes);
            botoes->addWidget(b);
            ordem << antes << b;
        }
        // Every control after the edit before it.
        for (int i = 1; i < ordem.size(); ++i)
            setTabOrder(ordem[i - 1], ordem[i]);
        resize(360, 900);
    }
};

QImage imagem(QWidget *w)
{
    return w->grab().toImage();
}

enum class Chegada { Enter, Programa, Clique };

struct CasoChegada {
    const char *nome;
    Chegada chegada;
};

class FocoVisivel : public ::testing::TestWithParam<CasoChegada> {};

// For each kind of control: its picture once the focus has come to it is not the one it had
// while the focus stood on the edit before it.
TEST_P(FocoVisivel, CadaControleMostraQueTemOFoco)
{
    // The program's look is what draws the marks (the test programs set it as the program does).
    ASSERT_TRUE(qobject_cast<EstiloPrograma *>(QApplication::style()));
    FormControles form;
    form.show();
    ASSERT_TRUE(AtivaJanela(&form));
    const QStringList nomes{"CBox", "ChBox", "ChBoxSemTexto", "RBtn", "GrdVazia", "GrdItens", "SEdQt",
                            "MmObs", "EdObs", "BtnAcrescentar", "BtnNovo"};
    for (const QString &nome : nomes) {
        SCOPED_TRACE(nome.toStdString());
        QWidget *controle = form.findChild<QWidget *>(nome);
        ASSERT_TRUE(controle);
        // The edit before the control.
        auto *antes = qobject_cast<QWidget *>(controle->property("antes").value<QObject *>());
        ASSERT_TRUE(antes);
        ASSERT_TRUE(AtivaJanela(&form));
        antes->setFocus(Qt::OtherFocusReason);
        QTest::qWait(1);
        ASSERT_FALSE(controle->hasFocus());
        const QImage semFoco = imagem(controle);
        switch (GetParam().chegada) {
        case Chegada::Enter:
            QTest::keyClick(antes, Qt::Key_Return);
            break;
        case Chegada::Programa:
            controle->setFocus(Qt::OtherFocusReason);
            break;
        case Chegada::Clique: {
            QWidget *alvo = controle;
            if (auto *v = qobject_cast<QAbstractItemView *>(controle))
                alvo = v->viewport();
            else if (auto *m = qobject_cast<QPlainTextEdit *>(controle))
                alvo = m->viewport();
            // A click on a button presses it; the mark it leaves is what is looked at.  A
            // click opens a combo's list, which Esc closes.
            QTest::mouseClick(alvo, Qt::LeftButton, {}, QPoint(3, alvo->height() - 3));
            if (auto *cb = qobject_cast<QComboBox *>(controle); cb && cb->view()->isVisible()) {
                QTest::keyClick(cb->view(), Qt::Key_Escape);
                EXPECT_TRUE(QTest::qWaitFor([cb] { return !cb->view()->isVisible(); }, 5000));
            }
            break;
        }
        }
        ASSERT_TRUE(controle->hasFocus() || controle->isAncestorOf(QApplication::focusWidget()))
            << "the focus is on " << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
        EXPECT_NE(imagem(controle), semFoco) << "nothing on the screen tells that it has the focus";
    }
}

INSTANTIATE_TEST_SUITE_P(Chegadas, FocoVisivel,
                         ::testing::Values(CasoChegada{"Enter", Chegada::Enter}, CasoChegada{"Programa", Chegada::Programa},
                                           CasoChegada{"Clique", Chegada::Clique}),
                         [](const ::testing::TestParamInfo<CasoChegada> &i) { return std::string(i.param.nome); });

// No button is drawn as the dialog's default: Enter presses only the one with the focus.
TEST(FocoVisivelBotoes, NenhumBotaoPareceOQueOEnterAperta)
{
    FormControles form;
    form.show();
    ASSERT_TRUE(AtivaJanela(&form));
    auto *acresc = form.findChild<QPushButton *>(QStringLiteral("BtnAcrescentar"));
    auto *novo = form.findChild<QPushButton *>(QStringLiteral("BtnNovo"));
    form.findChild<QWidget *>(QStringLiteral("EdObs"))->setFocus(Qt::TabFocusReason);
    QTest::qWait(1);
    EXPECT_FALSE(acresc->isDefault());
    // Two buttons of the same width, neither with the focus, look alike but for their text.
    acresc->setText(novo->text());
    novo->setFixedSize(acresc->size());
    EXPECT_EQ(imagem(acresc), imagem(novo));
}

// A combo's list opens with the line Enter takes marked, and Enter takes that line: the
// first when nothing is chosen yet, the chosen one otherwise.
TEST(FocoVisivelCombo, ListaAbertaMarcaALinhaQueOEnterToma)
{
    FormControles form;
    form.show();
    ASSERT_TRUE(AtivaJanela(&form));
    auto *combo = form.findChild<QComboBox *>(QStringLiteral("CBox"));
    combo->setFocus(Qt::TabFocusReason);
    for (int escolhida : {-1, 1}) {
        SCOPED_TRACE(escolhida);
        combo->setCurrentIndex(escolhida);
        combo->showPopup();
        QAbstractItemView *lista = combo->view();
        ASSERT_TRUE(QTest::qWaitFor([lista] { return lista->isVisible(); }, 5000));
        const int esperada = escolhida < 0 ? 0 : escolhida;
        const QModelIndexList marcadas = lista->selectionModel()->selectedIndexes();
        ASSERT_EQ(marcadas.size(), 1) << "the list marks no line";
        EXPECT_EQ(marcadas.first().row(), esperada);
        QTest::keyClick(lista, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([lista] { return !lista->isVisible(); }, 5000));
        EXPECT_EQ(combo->currentIndex(), esperada) << "Enter took another line than the one marked";
    }
}

// Enter and Tab pass over a control its layout left without room; the form does not open on it.
TEST(FocoVisivelSemEspaco, EnterETabPassamPeloControleSemEspaco)
{
    for (Qt::Key tecla : {Qt::Key_Return, Qt::Key_Tab}) {
        SCOPED_TRACE(tecla == Qt::Key_Tab ? "Tab" : "Enter");
        FormBase form;
        auto *layout = new QVBoxLayout(&form);
        auto *sumido = new QLineEdit(&form);
        sumido->setObjectName(QStringLiteral("EdSumido"));
        sumido->setFixedSize(0, 0);
        auto *codigo = new QLineEdit(&form);
        auto *meio = new QLineEdit(&form);
        meio->setObjectName(QStringLiteral("EdMeio"));
        meio->setFixedHeight(0);   // a row its layout keeps closed
        auto *nome = new QLineEdit(&form);
        layout->addWidget(sumido);
        layout->addWidget(codigo);
        layout->addWidget(meio);
        layout->addWidget(nome);
        form.show();
        ASSERT_TRUE(AtivaJanela(&form));
        EXPECT_EQ(QApplication::focusWidget(), codigo)
            << "the form opened on " << QApplication::focusWidget()->objectName().toStdString();
        codigo->setFocus(Qt::TabFocusReason);
        QTest::keyClick(codigo, tecla);
        EXPECT_EQ(QApplication::focusWidget(), nome) << "on " << QApplication::focusWidget()->objectName().toStdString();
    }
}

} // namespace
