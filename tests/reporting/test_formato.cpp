// Display formats of report fields.

#include "core/db/fixo.h"
#include "reporting/formato.h"
#include "support/qt_impressao.h"

#include <QDate>
#include <QDateTime>

#include <gtest/gtest.h>

using namespace vx;
using namespace vx::rel;

// Runs a table of values through AplicaFormato and compares each result with the expected
// Brazilian text, with a comma for decimals and dots for thousands. The rows mix numbers, dates,
// times, plain text, which comes back as given, and nulls, which give an empty text.
TEST(FormatoRelatorio, ValoresComOFormatoDoCampo)
{
    const QString moeda = QStringLiteral("###,###,##0.00");
    const struct {
        QVariant valor;
        // The letters mm are read by their place: after hh they give minutes, after yy the month.
        // So nnhhyymmdd turns 14:05 on 9 December 2026 into 05, 14, 26, 12, 09.
        QString formato;
        QString esperado;
    } casos[] = {
        {1234.5, moeda, "1.234,50"},
        {-1234.5, moeda, "-1.234,50"},
        {0.0, moeda, "0,00"},
        {1234567.891, moeda, "1.234.567,89"},
        {QVariant::fromValue(Fixo::deTexto(QStringLiteral("9876543,215"))), moeda, "9.876.543,22"},
        {42, moeda, "42,00"},
        {qlonglong(-7), QStringLiteral("000"), "-007"},
        {2.5, QString(), "2,5"},
        {QDate(2026, 12, 9), QStringLiteral("dd/mm/yy"), "09/12/26"},
        {QDate(2026, 3, 1), QStringLiteral("d/m/yyyy"), "1/3/2026"},
        {QDateTime(QDate(2026, 12, 9), QTime(14, 5, 7)), QStringLiteral("dd/mm/yyyy hh:mm:ss"), "09/12/2026 14:05:07"},
        {QDateTime(QDate(2026, 12, 9), QTime(14, 5, 7)), QStringLiteral("nnhhyymmdd"), "0514261209"},
        {QDate(2026, 12, 9), QStringLiteral("dd 'de' mmmm"), "09 de dezembro"},
        {QDate(2026, 12, 9), QString(), "09/12/2026"},
        {QTime(8, 30), QStringLiteral("hh:nn"), "08:30"},
        {QStringLiteral("texto"), moeda, "texto"},
        {QVariant(), moeda, ""},
        {QVariant(QMetaType::fromType<double>()), moeda, ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.valor.toString().toStdString() + " / " + c.formato.toStdString());
        EXPECT_EQ(AplicaFormato(c.valor, c.formato), c.esperado);
    }
}
