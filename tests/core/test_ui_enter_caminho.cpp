// Enter walks a form to its main button as a typist walks it: through a memo (left by Enter on
// its empty last line), over the pages of a page control (never back a page), and a combo's
// list opened by Down on the line it holds.

#include "core/db/fixo.h"
#include "core/ui/formbase.h"
#include "support/gravador_mensagens.h"
#include "support/dialogos_teste.h"
#include "support/pressao_botao.h"
#include "support/qt_impressao.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace vx;
using vx::teste::AtivaJanela;

namespace {

// A form with a memo between two fields and the save button, as the client forms have it.
class FormMemo : public FormBase {
public:
    explicit FormMemo(bool textoRico)
    {
        auto *layout = new QVBoxLayout(this);
        EdNome = new QLineEdit(this);
        layout->addWidget(EdNome);
        if (textoRico)
            memo = new QTextEdit(this);
        else
            memo = new QPlainTextEdit(this);
        layout->addWidget(memo);
        BtnGravar = new QPushButton(QStringLiteral("Gravar"), this);
        layout->addWidget(BtnGravar);
        connect(BtnGravar, &QPushButton::clicked, this, [this] { ++gravacoes; });
        configuraCampos();
        regraSaida(memo, [this] {
            ++saidasDoMemo;
            return true;
        });
    }
    QString texto() const
    {
        if (auto *pt = qobject_cast<QPlainTextEdit *>(memo))
            return pt->toPlainText();
        return static_cast<QTextEdit *>(memo)->toPlainText();
    }
    QLineEdit *EdNome;
    QWidget *memo;
    QPushButton *BtnGravar;
    int gravacoes = 0;
    int saidasDoMemo = 0;
};

// What the typist strikes in the memo: text, Enter, Ctrl+Enter or Shift+Enter.
void tecla(QWidget *w, const QString &passo)
{
    if (passo == QLatin1String("{Enter}"))
        QTest::keyClick(w, Qt::Key_Return);
    else if (passo == QLatin1String("{Ctrl+Enter}"))
        QTest::keyClick(w, Qt::Key_Return, Qt::ControlModifier);
    else if (passo == QLatin1String("{Shift+Enter}"))
        QTest::keyClick(w, Qt::Key_Return, Qt::ShiftModifier);
    else if (passo == QLatin1String("{Inicio}"))
        QTest::keyClick(w, Qt::Key_Home, Qt::ControlModifier);
    else if (passo == QLatin1String("{Baixo}"))
        QTest::keyClick(w, Qt::Key_Down);
    else
        QTest::keyClicks(w, passo);
}

TEST(UiEnterMemo, EnterNaLinhaVaziaDoFimSaiDoMemoEOutrasTeclasFazemLinha)
{
    struct Caso {
        const char *descricao;
        QStringList teclas;     // struck in the memo
        bool saiu;              // the focus went on to "Gravar"
        const char *texto;      // what the memo holds then
    } casos[] = {
        {"an empty memo is passed by one Enter", {"{Enter}"}, true, ""},
        {"Enter after the text makes a line, Enter on it leaves and drops it", {"cliente novo", "{Enter}", "{Enter}"},
         true, "cliente novo"},
        {"two lines typed, then left", {"cliente novo", "{Enter}", "paga em dia", "{Enter}", "{Enter}"}, true,
         "cliente novo\npaga em dia"},
        {"Ctrl+Enter makes the empty line between two", {"a", "{Enter}", "{Ctrl+Enter}", "b", "{Enter}", "{Enter}"}, true,
         "a\n\nb"},
        {"Shift+Enter on the empty last line stays", {"a", "{Enter}", "{Shift+Enter}"}, false, "a\n\n"},
        {"Ctrl+Enter in an empty memo stays", {"{Ctrl+Enter}"}, false, "\n"},
        {"Enter on an empty line that is not the last makes a line",
         {"a", "{Enter}", "{Ctrl+Enter}", "b", "{Inicio}", "{Baixo}", "{Enter}"}, false, "a\n\n\nb"},
    };
    for (const bool rico : {false, true}) {
        for (const Caso &c : casos) {
            SCOPED_TRACE(std::string(rico ? "QTextEdit: " : "QPlainTextEdit: ") + c.descricao);
            FormMemo f(rico);
            f.show();
            ASSERT_TRUE(AtivaJanela(&f));
            f.memo->setFocus(Qt::TabFocusReason);
            for (const QString &t : c.teclas)
                tecla(f.memo, t);
            EXPECT_EQ(QApplication::focusWidget(), c.saiu ? static_cast<QWidget *>(f.BtnGravar) : f.memo);
            EXPECT_EQ(f.texto(), QString::fromUtf8(c.texto));
            // Leaving the memo is an exit as any other: its check ran once.
            EXPECT_EQ(f.saidasDoMemo, c.saiu ? 1 : 0);
            EXPECT_EQ(f.gravacoes, 0);
            // The typist is told how the memo is left.
            EXPECT_TRUE(f.memo->toolTip().contains(QStringLiteral("Enter")));
        }
    }
}

TEST(UiEnterMemo, EnterSoChegaAoBotaoGravarEOPressiona)
{
    FormMemo f(false);
    f.show();
    ASSERT_TRUE(AtivaJanela(&f));
    f.EdNome->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(f.EdNome, QStringLiteral("maria"));
    for (const QString &t : {QStringLiteral("{Enter}"), QStringLiteral("mora no centro"), QStringLiteral("{Enter}"),
                             QStringLiteral("{Enter}"), QStringLiteral("{Enter}")})
        tecla(QApplication::focusWidget(), t);
    EXPECT_EQ(f.gravacoes, 1);
    EXPECT_EQ(f.texto(), QStringLiteral("mora no centro"));
}

// A form of pages with "Anteri&or", "&Próximo" and "Gravar" below them, in that order, as the
// issued document has them.
class FormPaginas : public FormBase {
public:
    FormPaginas()
    {
        auto *layout = new QVBoxLayout(this);
        paginas = new QTabWidget(this);
        layout->addWidget(paginas);
        for (int i = 0; i < 3; ++i) {
            auto *p = new QWidget;
            auto *l = new QVBoxLayout(p);
            for (int j = 0; j < 2; ++j) {
                auto *ed = new QLineEdit(p);
                ed->setObjectName(QStringLiteral("Ed%1%2").arg(i).arg(j));
                l->addWidget(ed);
            }
            paginas->addTab(p, QStringLiteral("Página %1").arg(i + 1));
        }
        BtnAnt = new QPushButton(QStringLiteral("Anteri&or"), this);
        BtnProx = new QPushButton(QStringLiteral("&Próximo"), this);
        BtnGravar = new QPushButton(QStringLiteral("Gravar"), this);
        for (QPushButton *b : {BtnAnt, BtnProx, BtnGravar})
            layout->addWidget(b);
        connect(BtnAnt, &QPushButton::clicked, this, [this] { paginas->setCurrentIndex(paginas->currentIndex() - 1); });
        connect(BtnProx, &QPushButton::clicked, this, [this] { paginas->setCurrentIndex(paginas->currentIndex() + 1); });
        connect(BtnGravar, &QPushButton::clicked, this, [this] { ++gravacoes; });
        connect(paginas, &QTabWidget::currentChanged, this, [this](int i) {
            BtnAnt->setEnabled(i > 0);
            BtnProx->setEnabled(i < paginas->count() - 1);
        });
        BtnAnt->setEnabled(false);
        configuraCampos();
    }
    QTabWidget *paginas;
    QPushButton *BtnAnt, *BtnProx, *BtnGravar;
    int gravacoes = 0;
};

TEST(UiEnterPaginas, EnterVaiAoProximoEAoGravarNuncaAPaginaAnterior)
{
    FormPaginas f;
    f.show();
    ASSERT_TRUE(AtivaJanela(&f));
    f.findChild<QLineEdit *>(QStringLiteral("Ed00"))->setFocus(Qt::TabFocusReason);
    // Enter alone, from the first field: every field of every page in turn, "&Próximo" after
    // each page but the last, then "Gravar".
    QStringList paradas;
    for (int i = 0; i < 12 && f.gravacoes == 0; ++i) {
        QWidget *w = QApplication::focusWidget();
        paradas << (w ? (w->objectName().isEmpty() ? w->property("text").toString() : w->objectName()) : QString());
        QTest::keyClick(w, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(paradas, (QStringList{"Ed00", "Ed01", "&Próximo", "Ed10", "Ed11", "&Próximo", "Ed20", "Ed21", "Gravar"}));
    EXPECT_EQ(f.gravacoes, 1);
    EXPECT_EQ(f.paginas->currentIndex(), 2);
    // Tab forward passes over it too; Shift+Tab and its accelerator reach it.
    f.findChild<QLineEdit *>(QStringLiteral("Ed21"))->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f.BtnGravar);
    QTest::keyClick(f.BtnGravar, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), f.BtnAnt);
    f.findChild<QLineEdit *>(QStringLiteral("Ed21"))->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
    vx::teste::EsperaCliquesAnimados();
    EXPECT_EQ(f.paginas->currentIndex(), 1);
}

TEST(UiEnterCombo, BaixoAbreAListaNoValorAtual)
{
    FormBase f;
    auto *layout = new QVBoxLayout(&f);
    auto *unidade = new QComboBox(&f);
    unidade->addItems({QStringLiteral("UN"), QStringLiteral("KG"), QStringLiteral("PR")});
    unidade->setCurrentIndex(1);
    // As the tax codes: an empty first line and nothing chosen.
    auto *cst = new QComboBox(&f);
    cst->addItems({QString(), QStringLiteral("0 - Nacional"), QStringLiteral("1 - Estrangeira")});
    cst->setCurrentIndex(-1);
    auto *depois = new QLineEdit(&f);
    for (QWidget *w : {static_cast<QWidget *>(unidade), static_cast<QWidget *>(cst), static_cast<QWidget *>(depois)})
        layout->addWidget(w);
    QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false);
    f.configuraCampos();
    f.show();
    ASSERT_TRUE(AtivaJanela(&f));
    struct Caso {
        QComboBox *combo;
        int baixosNaLista;   // Down struck in the open list before Enter
        int marcada;         // the line marked when the list opened
        QString escolhido;
    } casos[] = {
        {unidade, 0, 1, QStringLiteral("KG")},
        {unidade, 1, 1, QStringLiteral("PR")},
        {cst, 1, 0, QStringLiteral("0 - Nacional")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.escolhido.toStdString());
        c.combo->setFocus(Qt::TabFocusReason);
        const QString antes = c.combo->currentText();
        QTest::keyClick(c.combo, Qt::Key_Down);
        QAbstractItemView *lista = c.combo->view();
        ASSERT_TRUE(lista->isVisible()) << "Down did not open the list";
        // Nothing changed in place: the list shows the line the combo holds.
        EXPECT_EQ(c.combo->currentText(), antes);
        EXPECT_EQ(lista->currentIndex().row(), c.marcada);
        for (int i = 0; i < c.baixosNaLista; ++i)
            QTest::keyClick(lista, Qt::Key_Down);
        QTest::keyClick(lista, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_FALSE(lista->isVisible());
        EXPECT_EQ(c.combo->currentText(), c.escolhido);
        EXPECT_EQ(f.focusWidget(), c.combo);
    }
}

// A rule that runs out of a number's room (a quantity times a price) refuses naming the field
// the user left, unless it says itself what overflowed.
TEST(UiEnterEstouro, EstouroNaRegraNomeiaOCampo)
{
    struct Caso {
        const char *estouro;    // the overflow's own message (nullptr: the plain one)
        const char *mensagem;
    } casos[] = {
        {nullptr, "Valor informado em \"Quantidade\" excede o limite permitido."},
        {"Total do item excede o limite permitido.", "Total do item excede o limite permitido."},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensagem);
        vx::teste::GravadorMensagens msgs;
        FormBase f;
        auto *layout = new QVBoxLayout(&f);
        auto *rotulo = new QLabel(QStringLiteral("Quantidade"), &f);
        auto *quant = new QLineEdit(&f);
        quant->setObjectName(QStringLiteral("IEdQuant"));
        rotulo->setBuddy(quant);
        auto *depois = new QLineEdit(&f);
        for (QWidget *w : {static_cast<QWidget *>(rotulo), static_cast<QWidget *>(quant), static_cast<QWidget *>(depois)})
            layout->addWidget(w);
        f.acaoSaida(quant, [&c]() -> bool {
            if (c.estouro)
                throw ErroEstouro(QString::fromUtf8(c.estouro));
            throw ErroEstouro();
        });
        f.show();
        ASSERT_TRUE(AtivaJanela(&f));
        quant->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(quant, QStringLiteral("99999999999999"));
        QTest::keyClick(quant, Qt::Key_Return);
        EXPECT_EQ(msgs.textos(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(QApplication::focusWidget(), quant);
    }
}

} // namespace
