#pragma once
// What the sales report dialog tests share: typing into a field key by key, finding a child
// widget by name and checking every captured page's layout.

#include "reporting/base/TFRPadraoRel.h"
#include "support/captura_previa.h"
#include "support/confere_pagina.h"

#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace vx::teste {

struct RelDialogoTeste {
    static void digita(QLineEdit *campo, const QString &texto)
    {
        campo->setFocus(Qt::MouseFocusReason);
        campo->selectAll();
        campo->del();
        for (const QChar ch : texto)
            QTest::sendKeyEvent(QTest::Click, campo, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    template <class T> static T *w(QWidget &f, const char *nome) { return f.findChild<T *>(QLatin1String(nome)); }
    // Every text of every captured page inside its box and the margins, none over another.
    static void conferePaginas(const CapturaPrevia &c)
    {
        rel::TFRPadraoRel base;
        ConferePagina confere(base);
        for (const rel::Documento &d : c.documentos) {
            const QStringList p = confere.problemas(d);
            EXPECT_TRUE(p.isEmpty()) << p.join('\n').toStdString();
        }
    }
};

} // namespace vx::teste
