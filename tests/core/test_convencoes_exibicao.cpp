// One way of showing dates and masks across the program: dates in the short date format
// dd/mm/yy wherever no display pattern says otherwise, and every masked edit showing its
// empty places as underscores.

#include "support/banco_teste.h"
#include "core/db/campo.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace vx;

TEST(ConvencoesExibicao, DatasSemPadraoNoFormatoCurto)
{
    const QDate d(2024, 5, 17);
    struct Caso {
        const char *titulo;
        QVariant valor;
        db::TipoCampo tipo;
        QString formato;
        QString esperado;
    } casos[] = {
        {"date", d, db::TipoCampo::Data, QString(), QStringLiteral("17/05/24")},
        {"timestamp at midnight", QDateTime(d, QTime(0, 0)), db::TipoCampo::DataHora, QString(), QStringLiteral("17/05/24")},
        {"timestamp", QDateTime(d, QTime(10, 30, 15)), db::TipoCampo::DataHora, QString(),
         QStringLiteral("17/05/24 10:30:15")},
        {"a pattern wins", d, db::TipoCampo::Data, QStringLiteral("dd/mm/yyyy"), QStringLiteral("17/05/2024")},
        {"null shows nothing", QVariant(), db::TipoCampo::Data, QString(), QString()},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(db::TextoExibido(c.valor, c.tipo, c.formato), c.esperado) << c.titulo;
    // The text form, read back by the program, keeps the whole year.
    EXPECT_EQ(db::ValorComoTexto(QVariant(d), db::TipoCampo::Data), QStringLiteral("17/05/2024"));
}

TEST(ConvencoesExibicao, MascarasComSublinhado)
{
    const QRegularExpression mascara(QStringLiteral("<property name=\"inputMask\">\\s*<string>([^<]*)</string>"));
    int vistas = 0;
    QDirIterator it(vx::teste::PastaFontes() + QStringLiteral("/forms"), {QStringLiteral("*.ui")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString arquivo = it.next();
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo.toStdString();
        const QString texto = QString::fromUtf8(f.readAll());
        for (auto m = mascara.globalMatch(texto); m.hasNext();) {
            const QString valor = m.next().captured(1);
            ++vistas;
            EXPECT_TRUE(valor.endsWith(QLatin1String(";_"))) << QFileInfo(arquivo).fileName().toStdString() << ": " << valor.toStdString();
        }
    }
    EXPECT_GE(vistas, 20);
}

// Dates and times are written digit by digit; the text must be the one the date's own
// formatting gives, at the ends of the years and of the day, and for what it cannot write
// (years before 1000, invalid values).
TEST(ConvencoesExibicao, TextosDeDatasEHorasDigitoADigito)
{
    const QDate datas[] = {QDate(2024, 5, 17), QDate(2024, 2, 29), QDate(2000, 1, 1), QDate(1999, 12, 31),
                           QDate(1000, 1, 1), QDate(9999, 12, 31), QDate(1905, 10, 9), QDate(999, 12, 31),
                           QDate(1, 1, 1), QDate(-44, 3, 15), QDate()};
    for (const QDate &d : datas) {
        SCOPED_TRACE(d.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(db::TextoExibido(QVariant(d), db::TipoCampo::Data, QString()), d.toString(QStringLiteral("dd/MM/yy")));
        EXPECT_EQ(db::ValorComoTexto(QVariant(d), db::TipoCampo::Data), d.toString(QStringLiteral("dd/MM/yyyy")));
        const QDateTime dh(d, QTime(7, 8, 9));
        EXPECT_EQ(db::TextoExibido(QVariant(dh), db::TipoCampo::DataHora, QString()),
                  dh.toString(QStringLiteral("dd/MM/yy hh:mm:ss")));
        EXPECT_EQ(db::ValorComoTexto(QVariant(dh), db::TipoCampo::DataHora), dh.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
    }
    // The fixed texts of the common cases, so that both sides cannot drift together.
    EXPECT_EQ(db::TextoExibido(QVariant(QDate(2009, 1, 2)), db::TipoCampo::Data, QString()), QStringLiteral("02/01/09"));
    EXPECT_EQ(db::ValorComoTexto(QVariant(QDate(2009, 1, 2)), db::TipoCampo::Data), QStringLiteral("02/01/2009"));
    EXPECT_EQ(db::ValorComoTexto(QVariant(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 999))), db::TipoCampo::DataHora),
              QStringLiteral("31/12/2024 23:59:59"));
    EXPECT_EQ(db::ValorComoTexto(QVariant(QDateTime(QDate(2024, 5, 17), QTime(10, 30), Qt::UTC)), db::TipoCampo::DataHora),
              QStringLiteral("17/05/2024 10:30:00"));
    const QTime horas[] = {QTime(0, 0), QTime(0, 0, 0, 1), QTime(9, 5, 3), QTime(23, 59, 59, 999), QTime()};
    for (const QTime &h : horas) {
        SCOPED_TRACE(h.toString(Qt::ISODateWithMs).toStdString());
        EXPECT_EQ(db::ValorComoTexto(QVariant(h), db::TipoCampo::Hora), h.toString(QStringLiteral("hh:mm:ss")));
        EXPECT_EQ(db::TextoExibido(QVariant(h), db::TipoCampo::Hora, QString()), h.toString(QStringLiteral("hh:mm:ss")));
    }
    EXPECT_EQ(db::ValorComoTexto(QVariant(QTime(9, 5, 3)), db::TipoCampo::Hora), QStringLiteral("09:05:03"));
}
