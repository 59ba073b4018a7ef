/*
 * Measures text in a widget's own font and turns the result into minimum and maximum widths for
 * edits and combos, or into column widths for grids. The edit path goes from a sample text through
 * the pixel calculation to the two limits; the grid path repeats the one-column step over the
 * model's columns. Widths are only raised here, so a wider setting already in place stays.
 */
#include "core/ui/larguras.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableView>

#include <algorithm>

namespace vx {

QString NomeComprido(int caracteres)
{
    // Wide capitals (M, W, Ã, Ç) more often than a name has them, so that a real name of
    // that length fits with room to spare.
    static const QString palavras = QStringLiteral(
        "MAGALHÃES COMÉRCIO DE CALÇADOS WANDERLEY MOCASSIM MARIA MORAES BOM PASSO CONFORTO ");
    QString r;
    while (r.size() < caracteres)
        r += palavras;
    // A count of zero or less leaves r empty, so the last-character replacement below is skipped.
    r.truncate(std::max(caracteres, 0));
    // A cut just after a word would end in a narrow space: 10 gives "MAGALHÃES ", which becomes
    // "MAGALHÃESM".
    if (r.endsWith(QLatin1Char(' ')))
        r[r.size() - 1] = QLatin1Char('M');
    return r;
}

int LarguraParaTexto(const QLineEdit *campo, const QString &texto)
{
    // As QLineEdit sizes itself: the text, the cursor, its margins, then the frame.
    QStyleOptionFrame opt;
    opt.initFrom(campo);
    opt.lineWidth = campo->hasFrame() ? campo->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, campo) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    const QMargins m = campo->textMargins();
    const QFontMetrics fm = campo->fontMetrics();
    // One pixel for the cursor and two on each side of the text: 100 pixels of text without text
    // margins ask for 105 before the frame.
    const int conteudo = fm.horizontalAdvance(texto) + 1 + 2 * 2 + m.left() + m.right();
    return campo->style()->sizeFromContents(QStyle::CT_LineEdit, &opt, QSize(conteudo, fm.height()), campo).width();
}

void AjustaLarguraCampo(QLineEdit *campo, const QString &texto)
{
    if (!campo || texto.isEmpty())
        return;
    const int largura = LarguraParaTexto(campo, texto);
    if (campo->maximumWidth() < largura)
        campo->setMaximumWidth(largura);
    if (campo->minimumWidth() < largura)
        campo->setMinimumWidth(largura);
}

void AjustaComboAoConteudo(QComboBox *combo)
{
    if (!combo)
        return;
    // Set before sizeHint() is read, so that the hint follows the current items.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    const int largura = combo->sizeHint().width();
    if (combo->maximumWidth() < largura)
        combo->setMaximumWidth(largura);
    if (combo->minimumWidth() < largura)
        combo->setMinimumWidth(largura);
}

void AjustaColunaAoCabecalho(QTableView *grade, int coluna)
{
    QHeaderView *cab = grade ? grade->horizontalHeader() : nullptr;
    if (!cab || !grade->model())
        return;
    const QString texto = grade->model()->headerData(coluna, Qt::Horizontal).toString();
    int precisa = 0;
    for (const QString &linha : texto.split(QLatin1Char('\n')))
        precisa = std::max(precisa, cab->fontMetrics().horizontalAdvance(linha));
    // Heading lines of 40 and 62 pixels with a margin of 4 need 62 + 8 + 2 = 72.
    precisa += 2 * cab->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, cab) + 2;
    if (grade->columnWidth(coluna) < precisa)
        grade->setColumnWidth(coluna, precisa);
}

void AjustaColunasAoCabecalho(QTableView *grade)
{
    if (!grade || !grade->model())
        return;
    for (int c = 0; c < grade->model()->columnCount(); ++c)
        AjustaColunaAoCabecalho(grade, c);
}

} // namespace vx
