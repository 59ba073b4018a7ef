#pragma once
// What the report form tests use to reach a form's widgets.

#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

namespace vx::teste {

// A widget of a form by its name; a missing one fails the test where it is asked for.
template <class W>
W *WidgetDe(QWidget &form, const char *nome)
{
    W *r = form.findChild<W *>(QString::fromLatin1(nome));
    EXPECT_NE(r, nullptr) << nome;
    return r;
}

} // namespace vx::teste
