// The printer-layout transfer opens its file lists in the program folder, wherever the
// program was started from.

#include "reporting/texto/tfarqprnlpt.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vx;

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
    QDir::setCurrent(antes);
}
