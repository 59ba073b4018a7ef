#pragma once
// Fonts of the reports.  The report forms ask for the families they were designed with
// (Arial, Times New Roman, Courier New); on this system those map to the metric-compatible
// Liberation fonts, so every width and position holds.  Fontconfig normally does the
// mapping itself; instalaSubstituicoesFontes() also tells Qt, so it holds where the
// aliases are missing.

#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <QStringList>

namespace vx::rel {

// Idempotent; the engine calls it before its first layout.
void instalaSubstituicoesFontes();

// The family that a report family is drawn with ("Liberation Sans" for "Arial").
QString familiaSubstituta(const QString &familia);

// Measures text of one font in report units (1/96 inch), with the metrics of a
// high-resolution device so that sizes do not carry the rounding of screen hinting.
class MedidaFonte
{
public:
    explicit MedidaFonte(const QFont &fonte);
    double largura(const QString &linha) const;   // advance of one line
    double altura() const { return altura_; }      // ascent + descent
    double ascendente() const { return ascendente_; }
    double entrelinha() const { return entrelinha_; }  // baseline to baseline
    // Breaks texto into lines no wider than largura (at blanks; a word wider than the
    // line is cut between characters).  Line breaks of the text are kept.
    QStringList quebra(const QString &texto, double largura) const;

private:
    QFontMetricsF metricas_;
    double altura_;
    double ascendente_;
    double entrelinha_;
};

// A font as the report asks for it: family, size in points, styles.
QFont fonteRelatorio(const QString &familia, double pontos, bool negrito = false,
                     bool italico = false);

} // namespace vx::rel
