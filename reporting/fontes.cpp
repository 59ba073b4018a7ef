#include "reporting/fontes.h"

#include <QHash>
#include <QList>
#include <QPointF>
#include <QImage>

#include <algorithm>
#include <mutex>
#include <vector>

namespace vx::rel {

namespace {

// Measuring at ten times the report resolution; results are divided back.
constexpr double FATOR_MEDIDA = 10.0;
// Report units (1/96 inch) per point.
constexpr double UNIDADES_POR_PONTO_FONTE = 96.0 / 72.0;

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

void InstalaSubstituicoesFontes()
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

QString FamiliaSubstituta(const QString &familia)
{
    return substitutas().value(familia.trimmed().toLower(), familia);
}

namespace {

// The font as it is measured and drawn: glyph after glyph, without kerning or shaping.
QFont semKerning(QFont f)
{
    f.setKerning(false);
    f.setStyleStrategy(QFont::StyleStrategy(f.styleStrategy() | QFont::PreferNoShaping));
    return f;
}

double pontosDe(const QFont &f)
{
    return f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize() > 0 ? f.pixelSize() * 72.0 / 96.0 : 10.0;
}

} // namespace

MedidaFonte::MedidaFonte(const QFont &fonte)
    : bruta_(QRawFont::fromFont(semKerning(fonte)))
    , metricas_(semKerning(fonte), &dispositivoMedida())
    , altura_(metricas_.height() / FATOR_MEDIDA)
    , ascendente_(metricas_.ascent() / FATOR_MEDIDA)
    , entrelinha_(metricas_.lineSpacing() / FATOR_MEDIDA)
{
    // Advances are read at one pixel per font unit, where they are the font's own whole
    // numbers (at small sizes the font system gives the hinted widths of its tables), and
    // scaled to the size.
    if (bruta_.isValid()) {
        const double porUnidade = bruta_.unitsPerEm() > 0 ? bruta_.unitsPerEm() : 2048.0;
        bruta_.setPixelSize(porUnidade);
        escala_ = pontosDe(fonte) * UNIDADES_POR_PONTO_FONTE / porUnidade;
    }
    QString todos(256, Qt::Uninitialized);
    for (int c = 0; c < 256; ++c)
        todos[c] = QChar(c);
    QList<quint32> glifos;
    QList<QPointF> avancos;
    if (bruta_.isValid()) {
        glifos = bruta_.glyphIndexesForString(todos);
        if (glifos.size() == 256)
            avancos = bruta_.advancesForGlyphIndexes(glifos, QRawFont::UseDesignMetrics);
    }
    for (int c = 0; c < 256; ++c)
        latin_[size_t(c)] = avancos.size() == 256 && glifos[c] != 0 ? avancos[c].x() * escala_ : avancoFora(QChar(c));
    for (const double a : latin_)
        maximoLatin_ = std::max(maximoLatin_, a);
}

double MedidaFonte::avancoFora(QChar c) const
{
    if (bruta_.isValid() && !c.isSurrogate()) {
        quint32 glifo = 0;
        int n = 1;
        const QChar cs[1] = {c};
        if (bruta_.glyphIndexesForChars(cs, 1, &glifo, &n) && n == 1 && glifo != 0) {
            QPointF a;
            if (bruta_.advancesForGlyphIndexes(&glifo, &a, 1, QRawFont::UseDesignMetrics))
                return a.x() * escala_;
        }
    }
    // A character the font lacks is drawn by another font: as the font system measures it.
    return metricas_.horizontalAdvance(c) / FATOR_MEDIDA;
}

double MedidaFonte::largura(QStringView linha) const
{
    double w = 0;
    for (qsizetype i = 0; i < linha.size(); ++i) {
        const QChar c = linha[i];
        if (c.unicode() < 256) {
            w += latin_[c.unicode()];
        } else if (c.isHighSurrogate() && i + 1 < linha.size()) {
            w += metricas_.horizontalAdvance(linha.mid(i, 2).toString()) / FATOR_MEDIDA;
            ++i;
        } else {
            w += avancoFora(c);
        }
    }
    return w;
}

QString MedidaFonte::corta(const QString &linha, double largura) const
{
    double w = 0;
    qsizetype n = 0;
    while (n < linha.size()) {
        const qsizetype passo = linha[n].isHighSurrogate() && n + 1 < linha.size() ? 2 : 1;
        const double proxima = w + (passo == 1 ? avanco(linha[n]) : this->largura(QStringView(linha).mid(n, 2)));
        if (proxima > largura)
            break;
        w = proxima;
        n += passo;
    }
    return linha.left(n);
}

QStringList MedidaFonte::quebra(const QString &texto, double largura) const
{
    // A line's width is the sum of its characters' advances, added up from its start in the
    // order largura() adds them, so that a line is kept exactly when largura() says it fits.
    QStringList linhas;
    const double espaco = avanco(QLatin1Char(' '));
    const auto soma = [this](double w, QStringView t) {
        for (const QChar c : t)
            w += avanco(c);
        return w;
    };
    const QString normal = QString(texto).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    const QList<QStringView> paragrafos = QStringView(normal).split(QLatin1Char('\n'));
    for (const QStringView par : paragrafos) {
        if (largura <= 0 || this->largura(par) <= largura) {
            linhas << par.toString();
            continue;
        }
        QString atual;
        double larguraAtual = 0;
        for (const QStringView palavra : par.split(QLatin1Char(' '))) {
            const double tentativa = atual.isEmpty() ? soma(0, palavra) : soma(larguraAtual + espaco, palavra);
            if (tentativa <= largura) {
                if (!atual.isEmpty())
                    atual += QLatin1Char(' ');
                atual += palavra;
                larguraAtual = tentativa;
                continue;
            }
            if (!atual.isEmpty())
                linhas << atual;
            // A word wider than the line is cut between characters.
            QStringView resto = palavra;
            double larguraResto = soma(0, resto);
            while (!resto.isEmpty() && larguraResto > largura) {
                qsizetype n = 1;
                double w = avanco(resto[0]);
                while (n < resto.size() && w + avanco(resto[n]) <= largura)
                    w += avanco(resto[n++]);
                linhas << resto.left(n).toString();
                resto = resto.mid(n);
                larguraResto = soma(0, resto);
            }
            atual = resto.toString();
            larguraAtual = larguraResto;
        }
        linhas << atual;
    }
    return linhas;
}

std::shared_ptr<const MedidaFonte> MedidaDaFonte(const QFont &f)
{
    static std::mutex mutex;
    // Never destroyed: fonts must not outlive the application's font system at exit.
    static auto *feitas = new std::vector<std::pair<QFont, std::shared_ptr<const MedidaFonte>>>;
    std::lock_guard<std::mutex> trava(mutex);
    for (const auto &[fonte, medida] : *feitas)
        if (fonte == f)
            return medida;
    // A program that makes fonts without end (sizes typed by users) does not keep them all.
    if (feitas->size() >= 64)
        feitas->clear();
    feitas->emplace_back(f, std::make_shared<const MedidaFonte>(f));
    return feitas->back().second;
}

QFont FonteRelatorio(const QString &familia, double pontos, bool negrito, bool italico)
{
    QFont f(familia);
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    f.setItalic(italico);
    return f;
}

} // namespace vx::rel
