#include "reporting/fontes.h"

#include <QHash>
#include <QImage>

#include <mutex>

namespace vx::rel {

namespace {

// Measuring at ten times the report resolution; results are divided back.
constexpr double FATOR_MEDIDA = 10.0;

const QHash<QString, QString> &substitutas()
{
    static const QHash<QString, QString> tabela = {
        {QStringLiteral("arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("helvetica"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("ms sans serif"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("times new roman"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("times"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("courier new"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("courier"), QStringLiteral("Liberation Mono")},
    };
    return tabela;
}

const QImage &dispositivoMedida()
{
    static const QImage img = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        const int dpm = qRound(96.0 * FATOR_MEDIDA / 0.0254);
        i.setDotsPerMeterX(dpm);
        i.setDotsPerMeterY(dpm);
        return i;
    }();
    return img;
}

} // namespace

void instalaSubstituicoesFontes()
{
    static std::once_flag feito;
    std::call_once(feito, [] {
        static const char *nomes[][2] = {
            {"Arial", "Liberation Sans"},
            {"Times New Roman", "Liberation Serif"},
            {"Courier New", "Liberation Mono"},
        };
        for (const auto &n : nomes)
            QFont::insertSubstitution(QString::fromLatin1(n[0]), QString::fromLatin1(n[1]));
    });
}

QString familiaSubstituta(const QString &familia)
{
    return substitutas().value(familia.trimmed().toLower(), familia);
}

MedidaFonte::MedidaFonte(const QFont &fonte)
    : metricas_(fonte, &dispositivoMedida())
    , altura_(metricas_.height() / FATOR_MEDIDA)
    , ascendente_(metricas_.ascent() / FATOR_MEDIDA)
    , entrelinha_(metricas_.lineSpacing() / FATOR_MEDIDA)
{
}

double MedidaFonte::largura(const QString &linha) const
{
    return metricas_.horizontalAdvance(linha) / FATOR_MEDIDA;
}

QStringList MedidaFonte::quebra(const QString &texto, double largura) const
{
    QStringList linhas;
    const double limite = largura * FATOR_MEDIDA;
    const QStringList paragrafos = QString(texto).replace(QLatin1String("\r\n"), QLatin1String("\n"))
                                       .split(QLatin1Char('\n'));
    for (const QString &par : paragrafos) {
        if (limite <= 0 || metricas_.horizontalAdvance(par) <= limite) {
            linhas << par;
            continue;
        }
        QString atual;
        const QStringList palavras = par.split(QLatin1Char(' '));
        for (const QString &palavra : palavras) {
            const QString tentativa = atual.isEmpty() ? palavra : atual + QLatin1Char(' ') + palavra;
            if (metricas_.horizontalAdvance(tentativa) <= limite) {
                atual = tentativa;
                continue;
            }
            if (!atual.isEmpty())
                linhas << atual;
            // A word wider than the line is cut between characters.
            QString resto = palavra;
            while (!resto.isEmpty() && metricas_.horizontalAdvance(resto) > limite) {
                int n = 1;
                while (n < resto.size() && metricas_.horizontalAdvance(resto.left(n + 1)) <= limite)
                    ++n;
                linhas << resto.left(n);
                resto = resto.mid(n);
            }
            atual = resto;
        }
        linhas << atual;
    }
    return linhas;
}

QFont fonteRelatorio(const QString &familia, double pontos, bool negrito, bool italico)
{
    QFont f(familia);
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    f.setItalic(italico);
    return f;
}

} // namespace vx::rel
