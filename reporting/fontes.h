#pragma once
// Fonts of the reports.  The report forms ask for the families they were designed with
// (Arial, Times New Roman, Courier New); on this system those map to the metric-compatible
// Liberation fonts, so every width and position holds.  Fontconfig normally does the
// mapping itself; InstalaSubstituicoesFontes() also tells Qt, so it holds where the
// aliases are missing.

#include <QFont>
#include <QRawFont>
#include <QFontMetricsF>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <memory>

namespace vx::rel {

// How far (in report units) a line may pass its box and still count as fitting: what the
// sums of advances may differ by between the layout, the painter and the PDF file.  A
// text past it is cut at its box when drawn.
constexpr double FOLGA_TEXTO = 0.5;

// Idempotent; the engine calls it before its first layout.
void InstalaSubstituicoesFontes();

// The family that a report family is drawn with ("Liberation Sans" for "Arial").
QString FamiliaSubstituta(const QString &familia);

// Measures text of one font in report units (1/96 inch).  A line is as wide as the sum of
// its characters' advances at the exact size of the font (design metrics, no kerning, no
// ligatures, no rounding of the size to whole pixels): what the PDF writer, which places
// the font's glyphs one after the other, and the painter, which draws each glyph where
// these advances put it, both print.  Vertical metrics come from the font system at a high
// resolution.  Immutable once made.
class MedidaFonte
{
public:
    explicit MedidaFonte(const QFont &fonte);
    double largura(QStringView linha) const;      // advance of one line
    double largura(const QString &linha) const { return largura(QStringView(linha)); }
    double avanco(QChar c) const                  // advance of one character
    {
        return c.unicode() < 256 ? latin_[c.unicode()] : avancoFora(c);
    }
    // The widest advance of U+0000..U+00FF: a text of n such characters is no wider than n
    // times it.
    double avancoMaximoLatin() const { return maximoLatin_; }
    double altura() const { return altura_; }      // ascent + descent
    double ascendente() const { return ascendente_; }
    double entrelinha() const { return entrelinha_; }  // baseline to baseline
    // Breaks texto into lines no wider than largura (at blanks; a word wider than the
    // line is cut between characters).  Line breaks of the text are kept.
    QStringList quebra(const QString &texto, double largura) const;
    // The longest start of linha, in whole characters, no wider than largura.
    QString corta(const QString &linha, double largura) const;

private:
    double avancoFora(QChar c) const;

    QRawFont bruta_;                 // the font's glyphs, a pixel per font unit
    double escala_ = 1;              // report units per pixel of bruta_
    QFontMetricsF metricas_;         // vertical metrics; characters the font lacks
    std::array<double, 256> latin_;  // advances of U+0000..U+00FF
    double maximoLatin_ = 0;
    double altura_;
    double ascendente_;
    double entrelinha_;
};

// The measures of a font, made once for the process and shared (thread-safe).
std::shared_ptr<const MedidaFonte> MedidaDaFonte(const QFont &fonte);

// A font as the report asks for it: family, size in points, styles.
QFont FonteRelatorio(const QString &familia, double pontos, bool negrito = false,
                     bool italico = false);

} // namespace vx::rel
