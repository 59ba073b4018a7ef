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
