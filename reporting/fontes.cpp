#include "reporting/fontes.h"

#include <QHash>
#include <QImage>

#include <algorithm>
#include <mutex>
#include <vector>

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
    // Widths are added up a word at a time (a character at a time inside a word that must
    // be cut), each measured once; only where such a sum comes near the line's width is the
    // candidate line measured whole, so that kerning decides there as it does on the page.
    // The work grows with the text, not with the text times the words of a line.
    QStringList linhas;
    const double limite = largura * FATOR_MEDIDA;
    const double folga = limite * 0.03 + metricas_.averageCharWidth();
    const double espaco = metricas_.horizontalAdvance(QLatin1Char(' '));
    QHash<char16_t, double> avancos;
    std::vector<double> acumulado;
    auto cabe = [&](double estimativa, auto &&exata) {
        if (estimativa <= limite - folga)
            return std::make_pair(true, estimativa);
        if (estimativa > limite + folga)
            return std::make_pair(false, estimativa);
        const double w = exata();
        return std::make_pair(w <= limite, w);
    };

    const QString normal = QString(texto).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    const QList<QStringView> paragrafos = QStringView(normal).split(QLatin1Char('\n'));
    for (const QStringView par : paragrafos) {
        if (limite <= 0 || metricas_.horizontalAdvance(par.toString()) <= limite) {
            linhas << par.toString();
            continue;
        }
        QString atual;
        double larguraAtual = 0;
        const QList<QStringView> palavras = par.split(QLatin1Char(' '));
        for (const QStringView palavra : palavras) {
            const double wp = metricas_.horizontalAdvance(palavra.toString());
            const auto [entra, w] = cabe(atual.isEmpty() ? wp : larguraAtual + espaco + wp, [&] {
                return metricas_.horizontalAdvance(atual.isEmpty() ? palavra.toString()
                                                                    : atual + QLatin1Char(' ') + palavra.toString());
            });
            if (entra) {
                if (atual.isEmpty())
                    atual = palavra.toString();
                else
                {
                    atual += QLatin1Char(' ');
                    atual += palavra;
                }
                larguraAtual = w;
                continue;
            }
            if (!atual.isEmpty())
                linhas << atual;

            // A word wider than the line is cut between characters.
            acumulado.assign(size_t(palavra.size()) + 1, 0.0);
            for (qsizetype k = 0; k < palavra.size(); ++k) {
                const char16_t c = palavra[k].unicode();
                auto it = avancos.constFind(c);
                if (it == avancos.constEnd())
                    it = avancos.insert(c, metricas_.horizontalAdvance(QChar(c)));
                acumulado[size_t(k) + 1] = acumulado[size_t(k)] + it.value();
            }
            auto exata = [&](qsizetype de, qsizetype n) { return metricas_.horizontalAdvance(palavra.mid(de, n).toString()); };
            qsizetype inicio = 0;
            double larguraResto = wp;
            for (;;) {
                const qsizetype resto = palavra.size() - inicio;
                if (resto == 0)
                    break;
                const auto [restoCabe, wr] = cabe(acumulado.back() - acumulado[size_t(inicio)], [&] {
                    return exata(inicio, resto);
                });
                larguraResto = wr;
                if (restoCabe)
                    break;
                qsizetype n = std::upper_bound(acumulado.begin() + inicio + 1, acumulado.end(),
                                               acumulado[size_t(inicio)] + limite)
                              - (acumulado.begin() + inicio + 1);
                n = std::clamp<qsizetype>(n, 1, resto);
                while (n > 1 && exata(inicio, n) > limite)
                    --n;
                while (n < resto && exata(inicio, n + 1) <= limite)
                    ++n;
                linhas << palavra.mid(inicio, n).toString();
                inicio += n;
            }
            atual = palavra.mid(inicio).toString();
            larguraAtual = atual.isEmpty() ? 0 : larguraResto;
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
