// Qt's own dialogs speak Portuguese once the program loaded Qt's translations.

#include "core/principal/traducoes.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>

#include <gtest/gtest.h>

using namespace vx;

TEST(TraducoesQt, DialogosDoQtEmPortugues)
{
    if (!QDir(PastaTraducoesQt()).exists(QStringLiteral("qtbase_pt_BR.qm")))
        GTEST_SKIP() << "Qt's Portuguese translations are not installed (Debian package qt6-translations-l10n)";
    ASSERT_TRUE(CarregaTraducoesQt());
    EXPECT_TRUE(CarregaTraducoesQt());   // once is enough; a second call changes nothing

    // The file chooser (Qt's own widgets, as the program shows it where no desktop one is).
    QFileDialog arquivo;
    arquivo.setOption(QFileDialog::DontUseNativeDialog);
    auto *procurar = arquivo.findChild<QLabel *>(QStringLiteral("lookInLabel"));
    ASSERT_NE(procurar, nullptr);
    EXPECT_NE(procurar->text(), QStringLiteral("Look in:"));
    auto *nome = arquivo.findChild<QLabel *>(QStringLiteral("fileNameLabel"));
    ASSERT_NE(nome, nullptr);
    EXPECT_NE(nome->text(), QStringLiteral("File &name:"));

    // The print dialog: the PDF entry of the printer list.
    QPrinter impressora;
    QPrintDialog imprimir(&impressora);
    imprimir.show();   // the printer list is filled when the dialog shows
    QStringList entradas;
    for (QComboBox *c : imprimir.findChildren<QComboBox *>())
        for (int i = 0; i < c->count(); ++i)
            entradas << c->itemText(i);
    EXPECT_FALSE(entradas.contains(QStringLiteral("Print to File (PDF)"))) << entradas.join(QLatin1Char('|')).toStdString();
    const QString pdf = QCoreApplication::translate("QPrintDialog", "Print to File (PDF)");
    EXPECT_NE(pdf, QStringLiteral("Print to File (PDF)"));
    EXPECT_TRUE(entradas.contains(pdf)) << entradas.join(QLatin1Char('|')).toStdString();
    imprimir.hide();
}
