// The printer-layout transfer: its file lists open in the program folder, wherever the
// program was started from, and follow the folder the user gives.

#include "reporting/texto/tfarqprnlpt.h"

#include "support/dialogos_teste.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace vx;

// Checks which folder the transfer form's INI and database lists show, first on opening and then
// after the user changes it. The first test moves the process to another working directory before
// building the form, so a start folder taken from there would be noticed. The second fills two
// folders with files and reads the list widgets after using the chooser and after typing a path.
TEST(TransferenciaPasta, ListasAbremNaPastaDoPrograma)
{
    QTemporaryDir outra;
    ASSERT_TRUE(outra.isValid());
    const QString antes = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(outra.path()));
    {
        TFArqPRNLPT form;
        const QString programa = QDir::cleanPath(QCoreApplication::applicationDirPath());
        for (const char *lista : {"DirLBoxINI", "DirLBoxGDB"}) {
            auto *ed = form.findChild<QLineEdit *>(QString::fromLatin1(lista));
            ASSERT_NE(ed, nullptr) << lista;
            EXPECT_EQ(ed->text(), programa) << lista;
        }
    }
    // The working directory belongs to the whole process, so it is restored for later tests and
    // before the temporary folder is removed.
    QDir::setCurrent(antes);
}

// Each list shows the files of its folder, whether the folder is chosen with the chooser
// button or typed and the field left.
TEST(TransferenciaPasta, ListasSeguemAPastaEscolhidaOuDigitada)
{
    QTemporaryDir escolhida, digitada;
    ASSERT_TRUE(escolhida.isValid() && digitada.isValid());
    // Mixed on purpose: the INI list must match upper and lower case extensions and sort without
    // regard to case, while the database list takes .fdb and leaves out .gdb.
    for (const char *nome : {"PRNLPT.INI", "outro.ini", "base.fdb", "velha.gdb", "leia.txt"}) {
        QFile f(escolhida.filePath(QString::fromLatin1(nome)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << nome;
    }
    for (const char *nome : {"copia.ini", "nova.fdb"}) {
        QFile f(digitada.filePath(QString::fromLatin1(nome)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << nome;
    }
    TFArqPRNLPT form;
    form.show();
    // The typed folder takes effect when the field loses focus, which needs an active window.
    ASSERT_TRUE(teste::AtivaJanela(&form));
    auto nomes = [&](const char *lista) {
        QStringList r;
        QListWidget *l = form.findChild<QListWidget *>(QString::fromLatin1(lista));
        for (int i = 0; l && i < l->count(); ++i)
            r << l->item(i)->text();
        return r;
    };
    struct Caso {
        const char *botao, *pasta, *lista;
        QStringList daEscolhida, daDigitada;
    } const casos[] = {
        {"SBtnDirINI", "DirLBoxINI", "FileLBoxINI", {"outro.ini", "PRNLPT.INI"}, {"copia.ini"}},
        {"SBtnDirGDB", "DirLBoxGDB", "FileLBoxGDB", {"base.fdb"}, {"nova.fdb"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.lista);
        {
            teste::DialogosTeste dialogos;
            // The answer is set before the click, because the click itself opens the chooser.
            dialogos.respondeEscolha(escolhida.path());
            QTest::mouseClick(form.findChild<QToolButton *>(QString::fromLatin1(c.botao)), Qt::LeftButton);
        }
        EXPECT_EQ(nomes(c.lista), c.daEscolhida);
        auto *pasta = form.findChild<QLineEdit *>(QString::fromLatin1(c.pasta));
        teste::DigitaNoCampo(pasta, digitada.path());
        ASSERT_TRUE(teste::SaiDoCampo(pasta));
        // The typed folder's files must replace the earlier ones, not be added to them.
        EXPECT_EQ(nomes(c.lista), c.daDigitada);
    }
}
