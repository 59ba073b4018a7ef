// The company data form and the about box, driven offscreen.

#include "core/acesso/tfempresa.h"
#include "core/acesso/tfsobre.h"
#include "core/modulos/tfmodule.h"
#include "core/ui/modal.h"
#include "core/usecundaria.h"
#include "support/dialogos_teste.h"
#include "test_modulos_comum.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace vx;
using vx::teste::DialogosTeste;

namespace {

// Fixture that gives each test one form over the test database and keeps the last title the form
// sent. The same form object can be shown several times in a test, so state left by one showing
// would be seen in the next.
class Empresa : public vx::teste::ModulosBanco
{
protected:
    void SetUp() override
    {
        ModulosBanco::SetUp();
        PrefixoTitulo = QStringLiteral("Vorelix 4.0 Summit - ");
        form = std::make_unique<TFEmpresa>();
        // The lambda holds this fixture's pointer; TearDown destroys the form first, so the
        // callback cannot outlive titulo.
        form->DefineTitulo = [this](const QString &t) { titulo = t; };
    }
    void TearDown() override
    {
        // The form goes before the base fixture takes down what SetUp built beneath it. The two
        // globals are put back because they outlive the test.
        form.reset();
        Administrador = false;
        PrefixoTitulo.clear();
        ModulosBanco::TearDown();
    }
    // Shows the form as its menu item does; passo drives it.
    void mostra(std::function<void(TFEmpresa &)> passo)
    {
        DialogosTeste d;
        // The step is registered before ExecutaModal opens the form, and each step passed in ends
        // by closing it, with the Abandonar button or Esc.
        d.espera<TFEmpresa>(passo);
        ExecutaModal(*form);
    }
    // Reads the column with a query of its own, so a test compares what was stored and not what
    // the form shows. The name is pasted into the SQL and there is no where clause: it takes fixed
    // column names and a table with one row.
    QString noBanco(const char *coluna)
    {
        return valorNoBanco(QStringLiteral("select %1 from EMPRESA").arg(QString::fromLatin1(coluna))).toString();
    }

    std::unique_ptr<TFEmpresa> form;
    QString titulo;
};

// Each name serves both as a column and as the key of campo(). UF is left out because it is a
// combo box, reached through DBCBoxUF().
const char *const Colunas[] = {"RAZAOSOC", "NOMEFANT", "SLONGA", "ENDER", "COMP", "BAIRRO", "CIDADE",
                               "CEP",      "HP",       "CNPJ",   "CGF",   "FONE", "FAX",    "EMAIL"};


TEST_F(Empresa, UsuarioComumSoVe)
{
    Administrador = false;
    mostra([](TFEmpresa &f) {
        EXPECT_EQ(f.campo(QStringLiteral("RAZAOSOC"))->text(), QStringLiteral("RAZÃO SOCIAL DA EMPRESA"));
        EXPECT_EQ(f.DBCBoxUF()->currentText(), QStringLiteral("CE"));
        for (const char *c : Colunas)
            EXPECT_FALSE(f.campo(QString::fromLatin1(c))->isEnabled()) << c;
        EXPECT_FALSE(f.DBCBoxUF()->isEnabled());
        EXPECT_FALSE(f.BotaoGravar()->isEnabled());
        EXPECT_TRUE(f.BotaoAbandonar()->isEnabled());
        f.BotaoAbandonar()->click();
    });
}

TEST_F(Empresa, GravarMudaOBancoEOTituloAbandonarDescarta)
{
    // SetUp has already built the form, so the fields can only follow this flag if it is read when
    // the form is shown.
    Administrador = true;
    mostra([](TFEmpresa &f) {
        for (const char *c : Colunas)
            EXPECT_TRUE(f.campo(QString::fromLatin1(c))->isEnabled()) << c;
        EXPECT_FALSE(f.BotaoGravar()->isEnabled());
        // Typed in upper case, but the site and the e-mail in lower case.
        QLineEdit *fant = f.campo(QStringLiteral("NOMEFANT"));
        fant->setFocus();
        // Selecting everything makes the typed text replace the stored name instead of adding to
        // it.
        fant->selectAll();
        QTest::keyClicks(fant, QStringLiteral("aguia"));
        EXPECT_EQ(fant->text(), QStringLiteral("AGUIA"));
        fant->setText(QStringLiteral("calçados águia"));  // pasted
        EXPECT_EQ(fant->text(), QStringLiteral("CALÇADOS ÁGUIA"));
        QLineEdit *email = f.campo(QStringLiteral("EMAIL"));
        QTest::keyClicks(email, QStringLiteral("Vendas@Aguia.COM"));
        EXPECT_EQ(email->text(), QStringLiteral("vendas@aguia.com"));
        // findText gives -1 when the state is not listed; the check of UF in the database would
        // then fail.
        f.DBCBoxUF()->setCurrentIndex(f.DBCBoxUF()->findText(QStringLiteral("SP")));
        EXPECT_TRUE(f.BotaoGravar()->isEnabled());
        f.BotaoGravar()->click();
        // Saving turns the button off again but leaves the form open, hence the click on
        // Abandonar.
        EXPECT_FALSE(f.BotaoGravar()->isEnabled());
        f.BotaoAbandonar()->click();
    });
    EXPECT_EQ(noBanco("NOMEFANT"), QStringLiteral("CALÇADOS ÁGUIA"));
    EXPECT_EQ(noBanco("EMAIL"), QStringLiteral("vendas@aguia.com"));
    EXPECT_EQ(noBanco("UF"), QStringLiteral("SP"));
    // A column nobody edited must come through the save unchanged.
    EXPECT_EQ(noBanco("RAZAOSOC"), QStringLiteral("RAZÃO SOCIAL DA EMPRESA"));
    EXPECT_EQ(titulo, QStringLiteral("Vorelix 4.0 Summit - CALÇADOS ÁGUIA"));

    // A change closed with "&Abandonar" is lost, in the database and in the form.
    titulo.clear();
    mostra([](TFEmpresa &f) {
        f.campo(QStringLiteral("CIDADE"))->setText(QStringLiteral("SOBRAL"));
        EXPECT_TRUE(f.BotaoGravar()->isEnabled());
        f.BotaoAbandonar()->click();
    });
    EXPECT_EQ(noBanco("CIDADE"), QStringLiteral("FORTALEZA"));
    // The dataset is shared with later showings, so an abandoned edit must not stay pending in it.
    EXPECT_FALSE(FModule->IBDSEmpresa->emEdicao());
    mostra([](TFEmpresa &f) {
        EXPECT_EQ(f.campo(QStringLiteral("CIDADE"))->text(), QStringLiteral("FORTALEZA"));
        EXPECT_EQ(f.campo(QStringLiteral("NOMEFANT"))->text(), QStringLiteral("CALÇADOS ÁGUIA"));
        EXPECT_FALSE(f.BotaoGravar()->isEnabled());
        QTest::keyClick(&f, Qt::Key_Escape);
        EXPECT_FALSE(f.isVisible());
    });
    // Cleared after the save, the title stays empty because neither of the last two showings
    // saves.
    EXPECT_TRUE(titulo.isEmpty());
    EXPECT_TRUE(msgs.vazio());
}

TEST(Sobre, MostraAVersaoEFechaComCliqueOuEsc)
{
    TFSobre sobre;
    EXPECT_TRUE(sobre.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(sobre.windowTitle(), QStringLiteral("Informações Gerais"));
    const QString versao = QStringLiteral("Versão ") + VersaoArquivo();
    // Pairs a way of closing the box with the label that SCOPED_TRACE prints when that case fails.
    struct Caso {
        const char *como;
        std::function<void(TFSobre &)> fecha;
    } casos[] = {
        {"clique no rótulo", [](TFSobre &f) { QTest::mouseClick(f.Version(1), Qt::LeftButton); }},
        {"clique no nome", [](TFSobre &f) { QTest::mouseClick(f.findChild<QLabel *>(QStringLiteral("ProductName1")), Qt::LeftButton); }},
        {"clique na figura", [](TFSobre &f) { QTest::mouseClick(f.findChild<QLabel *>(QStringLiteral("ProgramIcon")), Qt::LeftButton); }},
        {"Esc", [](TFSobre &f) { QTest::keyClick(&f, Qt::Key_Escape); }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.como);
        DialogosTeste d;
        d.espera<TFSobre>([&](TFSobre &f) {
            for (int i = 1; i <= 5; ++i)
                EXPECT_EQ(f.Version(i)->text(), versao) << i;
            // A label without an image returns a null pixmap, so this shows that the picture was
            // really loaded.
            EXPECT_FALSE(f.findChild<QLabel *>(QStringLiteral("ProgramIcon"))->pixmap().isNull());
            EXPECT_EQ(f.findChild<QLabel *>(QStringLiteral("ProductName1"))->text(), QStringLiteral("Vorelix Summit"));
            c.fecha(f);
            // Checked inside the step: the click or key must have closed the box by the time the
            // event call returns.
            EXPECT_FALSE(f.isVisible());
        });
        ExecutaModal(sobre);
    }
}

} // namespace
