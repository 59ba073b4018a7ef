#pragma once
// Checks a shown form as a user of a 1366x768 screen reads it:
//   - the form fits the screen below a window's title bar (1366 x 740);
//   - every caption of a label, button, check box, radio and group box is shown whole;
//   - every edit is wide enough for the longest value of its kind: a masked edit for its
//     whole mask, an amount for "9.999.999,99" (a rate for "100,00"), a quantity, a code or
//     a number for seven digits (fewer when the edit takes fewer), a date, a CNPJ, CPF
//     or state for its whole shape, a name or remark its first eight characters;
//   - every item of a combo box is shown whole, every column heading of a grid, every tab
//     of a page control without scrolling;
//   - no two controls of a panel lie over each other, and none lies outside its window.
// Texts are measured with the fonts the widgets use, as Qt lays them out.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextEdit>
#include <QFontMetrics>
#include <QPair>
#include <QWidget>

#include <algorithm>

namespace vx::teste {

// What a form may take of a 1366x768 screen: the whole width, the height less the title
// bar of its window.
constexpr int LarguraMaximaForm = 1366;
constexpr int AlturaMaximaForm = 740;
// What a window manager's title bar takes besides the title: its buttons and margins.
constexpr int BarraTitulo = 90;

// The longest value of its kind an edit must show whole.  Names, remarks and addresses
// scroll in their edit: of them the first eight characters are asked.
inline QString ValorLongo(const QLineEdit *e)
{
    // Data-aware edits ("DBEdValor") and the forms' own prefixes ("FEdCodFornec") are told
    // by the rest of the name.
    QString nome = e->objectName();
    if (nome.startsWith(QLatin1String("DBEd")))
        nome.remove(0, 2);
    else if (nome.startsWith(QLatin1String("FEd")))
        nome.remove(0, 1);
    const int maximo = e->maxLength() > 0 && e->maxLength() < 32767 ? e->maxLength() : 0;
    auto ate = [maximo](const QString &v) {
        if (maximo <= 0 || v.size() <= maximo)
            return v;
        QString r = v.right(maximo);
        while (!r.isEmpty() && !r.at(0).isDigit())
            r.remove(0, 1);
        return r;
    };
    if (!e->inputMask().isEmpty()) {
        // The mask as shown full: digits and letters at their widest.
        const QString mascara = e->inputMask().section(QLatin1Char(';'), 0, 0);
        QString r;
        for (qsizetype i = 0; i < mascara.size(); ++i) {
            const QChar c = mascara.at(i);
            if (c == QLatin1Char('\\') && i + 1 < mascara.size()) {
                r += mascara.at(++i);
            } else if (QStringLiteral("90#DdHhBb").contains(c)) {
                r += QLatin1Char('8');
            } else if (QStringLiteral("AaNnXx").contains(c)) {
                r += QLatin1Char('M');
            } else if (!QStringLiteral("<>!{}[]").contains(c)) {
                r += c;
            }
        }
        return r;
    }
    // Amounts, and rates (a percentage: "100,00") told by their names.
    static const QRegularExpression taxa(QStringLiteral(
        "Aliq|JrMes|Perc|Comiss|Desc[12]$|Descont$|Multa$|Agre$|^REd[AINO](ICMS|IPI)$|^REdCredICMS$"));
    static const QRegularExpression quantia(QStringLiteral("^Ed(Vr|Valor|Total|JrPgto)"));
    if (nome.startsWith(QLatin1String("REd")) || quantia.match(nome).hasMatch()
        || (nome.startsWith(QLatin1String("Ed")) && taxa.match(nome).hasMatch()))
        return ate(taxa.match(nome).hasMatch() ? QStringLiteral("100,00") : QStringLiteral("9.999.999,99"));
    if (nome.startsWith(QLatin1String("IEd")))
        return ate(nome.contains(QLatin1String("Est")) ? QStringLiteral("9.999.999,999") : QStringLiteral("9.999.999"));
    // The quantity of a size in a grid of sizes, a size's name.
    static const QRegularExpression tamanho(QStringLiteral("^Ed(Qt\\d+$|[AI]Tam\\d+$)"));
    if (tamanho.match(nome).hasMatch())
        return nome.startsWith(QLatin1String("EdQt")) ? QStringLiteral("9999") : ate(QStringLiteral("88/88"));
    if (nome == QLatin1String("EdAtraso"))   // days
        return QStringLiteral("9999");
    static const QRegularExpression numero(QStringLiteral("^Ed(Quant|Qt|Peso)"));
    if (numero.match(nome).hasMatch())
        return ate(nome.startsWith(QLatin1String("EdPeso")) ? QStringLiteral("9.999.999,999") : QStringLiteral("9.999.999"));
    if (nome.endsWith(QLatin1String("UF")))
        return QStringLiteral("MM");
    if (nome.contains(QLatin1String("Dt")) || nome.contains(QLatin1String("Data")))
        return ate(QStringLiteral("28/12/2025"));
    if (nome.contains(QLatin1String("CNPJ"), Qt::CaseInsensitive))
        return ate(QStringLiteral("88.888.888/8888-88"));
    if (nome.contains(QLatin1String("CPF"), Qt::CaseInsensitive))
        return ate(QStringLiteral("888.888.888-88"));
    if (nome.startsWith(QLatin1String("EdCod")) || nome.startsWith(QLatin1String("EdNum"))
        || nome.startsWith(QLatin1String("EdNr")))
        return maximo > 0 && maximo <= 20 ? QString(std::min(maximo, 7), QLatin1Char('8')) : QString();
    // Any other text (a name, a description) shows its first eight characters at least.
    return QStringLiteral("CALÇADOS").left(maximo > 0 ? std::min(maximo, 8) : 8);
}

// The width an edit gives its text, as QLineEdit lays it out.
inline int LarguraTextoEdit(const QLineEdit *e)
{
    QStyleOptionFrame opt;
    opt.initFrom(e);
    opt.rect = e->rect();
    opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e);
    r = r.marginsRemoved(e->textMargins());
    return r.width() - 2 * 2;   // the edit's own horizontal margin on each side
}

inline QString NomeDe(const QWidget *w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// The problems of what the form shows now, one line each.
inline QStringList ProblemasTela(QWidget &form)
{
    QStringList r;
    // Texts set while showing are laid out when the layouts next run, inner ones first.
    for (int i = 0; i < 4; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

    // The window's title, beside the buttons of its title bar.
    if (form.isWindow() && !form.windowTitle().isEmpty()) {
        QFont negrito = form.font();
        negrito.setBold(true);
        const int precisa = QFontMetrics(negrito).horizontalAdvance(form.windowTitle()) + BarraTitulo;
        if (precisa > form.width())
            r << QStringLiteral("título \"%1\" %2>%3").arg(form.windowTitle()).arg(precisa).arg(form.width());
    }
    const QSize minimo = form.minimumSizeHint().expandedTo(form.minimumSize());
    if (form.width() > LarguraMaximaForm || form.height() > AlturaMaximaForm)
        r << QStringLiteral("o formulário mede %1x%2").arg(form.width()).arg(form.height());
    else if (form.layout() && (minimo.width() > LarguraMaximaForm || minimo.height() > AlturaMaximaForm))
        r << QStringLiteral("o formulário pede no mínimo %1x%2").arg(minimo.width()).arg(minimo.height());

    auto visivel = [&form](const QWidget *w) { return w->isVisibleTo(&form) && w->width() > 0 && w->height() > 0; };

    for (QLabel *l : form.findChildren<QLabel *>()) {
        if (!visivel(l) || l->wordWrap() || l->text().isEmpty() || l->textFormat() == Qt::RichText)
            continue;
        int precisa = 0;
        for (const QString &linha : l->text().remove(QLatin1Char('&')).split(QLatin1Char('\n')))
            precisa = std::max(precisa, l->fontMetrics().horizontalAdvance(linha));
        if (precisa > l->contentsRect().width() + 1)
            r << QStringLiteral("%1 \"%2\" %3>%4").arg(NomeDe(l), l->text()).arg(precisa).arg(l->contentsRect().width());
    }
    for (QAbstractButton *b : form.findChildren<QAbstractButton *>()) {
        if (!visivel(b) || b->text().isEmpty())
            continue;
        if (b->sizeHint().width() > b->width() + 1)
            r << QStringLiteral("%1 \"%2\" %3>%4").arg(NomeDe(b), b->text()).arg(b->sizeHint().width()).arg(b->width());
    }
    for (QGroupBox *g : form.findChildren<QGroupBox *>()) {
        if (!visivel(g) || g->title().isEmpty())
            continue;
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title();
        opt.lineWidth = 1;
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (g->isCheckable())
            opt.subControls |= QStyle::SC_GroupBoxCheckBox;
        const QRect rotulo = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        if (rotulo.right() > g->width())
            r << QStringLiteral("%1 \"%2\" %3>%4").arg(NomeDe(g), g->title()).arg(rotulo.right()).arg(g->width());
    }
    for (QLineEdit *e : form.findChildren<QLineEdit *>()) {
        if (!visivel(e) || qobject_cast<QComboBox *>(e->parentWidget()) || qobject_cast<QAbstractSpinBox *>(e->parentWidget()))
            continue;
        const QString valor = ValorLongo(e);
        if (valor.isEmpty())
            continue;
        const int precisa = e->fontMetrics().horizontalAdvance(valor) + 1;   // and the cursor
        if (precisa > LarguraTextoEdit(e))
            r << QStringLiteral("%1 \"%2\" %3>%4").arg(NomeDe(e), valor).arg(precisa).arg(LarguraTextoEdit(e));
    }
    for (QComboBox *c : form.findChildren<QComboBox *>()) {
        if (!visivel(c))
            continue;
        int texto = 0;
        QString maior;
        for (int i = 0; i < c->count(); ++i) {
            const int w = c->fontMetrics().horizontalAdvance(c->itemText(i));
            if (w > texto) {
                texto = w;
                maior = c->itemText(i);
            }
        }
        if (maior.isEmpty())
            continue;
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = c->isEditable();
        opt.frame = c->hasFrame();
        const int precisa = c->style()->sizeFromContents(QStyle::CT_ComboBox, &opt,
                                                         QSize(texto, c->fontMetrics().height()), c).width();
        if (precisa > c->width() + 1)
            r << QStringLiteral("%1 \"%2\" %3>%4").arg(NomeDe(c), maior).arg(precisa).arg(c->width());
    }
    for (QHeaderView *h : form.findChildren<QHeaderView *>()) {
        if (!visivel(h) || h->orientation() != Qt::Horizontal || !h->model())
            continue;
        const int margem = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        QFont negrito = h->font();
        for (int s = 0; s < h->count(); ++s) {
            if (h->isSectionHidden(s) || h->sectionSize(s) <= 0)
                continue;
            const QString texto = h->model()->headerData(s, Qt::Horizontal).toString();
            int precisa = 0;
            for (const QString &linha : texto.split(QLatin1Char('\n')))
                precisa = std::max(precisa, h->fontMetrics().horizontalAdvance(linha));
            precisa += margem;
            if (precisa > h->sectionSize(s) + 1)
                r << QStringLiteral("%1 coluna \"%2\" %3>%4").arg(NomeDe(h->parentWidget()), texto).arg(precisa).arg(h->sectionSize(s));
        }
    }

    // Tabs past the end of their bar (shown only by scrolling) or cut short.
    for (QTabBar *t : form.findChildren<QTabBar *>()) {
        if (!visivel(t))
            continue;
        for (int i = 0; i < t->count(); ++i) {
            if (!t->isTabVisible(i))
                continue;
            const QRect rt = t->tabRect(i);
            const int precisa = t->fontMetrics().horizontalAdvance(QString(t->tabText(i)).remove(QLatin1Char('&')));
            if (rt.right() >= t->width() || rt.width() < precisa)
                r << QStringLiteral("aba \"%1\" %2>%3").arg(t->tabText(i)).arg(rt.right() + 1).arg(t->width());
        }
    }

    // Controls over each other, or outside the form.
    auto controle = [](const QWidget *w) {
        return qobject_cast<const QLabel *>(w) || qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w)
               || qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
               || qobject_cast<const QAbstractScrollArea *>(w) || qobject_cast<const QGroupBox *>(w)
               || qobject_cast<const QProgressBar *>(w);
    };
    auto dentroDeLista = [&form](const QWidget *w) {
        for (const QWidget *p = w->parentWidget(); p && p != &form; p = p->parentWidget())
            if (qobject_cast<const QAbstractScrollArea *>(p) || qobject_cast<const QComboBox *>(p)
                || qobject_cast<const QAbstractSpinBox *>(p))
                return true;
        return false;
    };
    QList<QWidget *> controles;
    for (QWidget *w : form.findChildren<QWidget *>())
        if (visivel(w) && controle(w) && !dentroDeLista(w) && !w->isWindow())
            controles << w;
    for (QWidget *w : std::as_const(controles)) {
        const QRect g(w->mapTo(&form, QPoint(0, 0)), w->size());
        if (!form.rect().contains(g))
            r << QStringLiteral("%1 sai do formulário (%2,%3 %4x%5)").arg(NomeDe(w)).arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height());
    }
    for (int a = 0; a < controles.size(); ++a)
        for (int b = a + 1; b < controles.size(); ++b) {
            QWidget *x = controles[a], *y = controles[b];
            if (x->parentWidget() != y->parentWidget())
                continue;
            const QRect i = x->geometry().intersected(y->geometry());
            if (i.width() > 1 && i.height() > 1)
                r << QStringLiteral("%1 sobre %2").arg(NomeDe(x), NomeDe(y));
        }
    return r;
}

// The same on every page of the form's page controls and paged panels.
inline QStringList ProblemasTelaEmCadaPagina(QWidget &form)
{
    QStringList r = ProblemasTela(form);
    // Pages of page controls and of forms that page with "&Próximo".
    for (QStackedWidget *t : form.findChildren<QStackedWidget *>()) {
        if (!t->isVisibleTo(&form))
            continue;
        const int atual = t->currentIndex();
        for (int i = 0; i < t->count(); ++i) {
            if (i == atual)
                continue;
            t->setCurrentIndex(i);
            r << ProblemasTela(form);
        }
        t->setCurrentIndex(atual);
    }
    r.removeDuplicates();
    return r;
}

// The same in each state a click on the form shows: every page as above, then each radio
// button chosen in turn and each check box changed and changed back (panels they show are
// checked with them).  What the clicks start (questions, lookups) is the caller's to answer.
inline QStringList ProblemasTelaEmCadaEstado(QWidget &form)
{
    QStringList r = ProblemasTelaEmCadaPagina(form);
    const QList<QAbstractButton *> botoes = form.findChildren<QAbstractButton *>();
    for (QAbstractButton *b : botoes) {
        const bool escolha = qobject_cast<QRadioButton *>(b) != nullptr;
        if (!(escolha || qobject_cast<QCheckBox *>(b)) || !b->isVisibleTo(&form) || !b->isEnabled()
            || (escolha && b->isChecked()))
            continue;
        QPointer<QAbstractButton> botao(b);
        b->click();
        if (!botao || !form.isVisible())
            break;
        r << ProblemasTelaEmCadaPagina(form);
        if (!escolha && botao && botao->isEnabled())
            botao->click();
    }
    r.removeDuplicates();
    return r;
}

// Of the named edits of the form, those that do not show the text they should whole: one
// that shows another text, or is narrower than its text in its own font.  One line each.
inline QStringList TextosCortados(QWidget &form, const QList<QPair<QString, QString>> &campos)
{
    QStringList r;
    for (const auto &[nome, valor] : campos) {
        QLineEdit *e = form.findChild<QLineEdit *>(nome);
        if (!e) {
            r << nome + QStringLiteral(" não existe");
            continue;
        }
        if (e->text() != valor) {
            r << QStringLiteral("%1 mostra \"%2\"").arg(nome, e->text());
            continue;
        }
        const int precisa = QFontMetrics(e->font()).horizontalAdvance(valor) + 1;   // and the cursor
        if (precisa > LarguraTextoEdit(e))
            r << QStringLiteral("%1 %2>%3").arg(nome).arg(precisa).arg(LarguraTextoEdit(e));
    }
    return r;
}

// What the form asks of the screen for what it shows now (after its layouts ran): empty when
// it fits below a title bar of a 1366x768 screen, else the size.
inline QString TamanhoExcessivo(QWidget &form)
{
    for (int i = 0; i < 4; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QSize s = form.minimumSizeHint().expandedTo(form.minimumSize());
    if (s.width() > LarguraMaximaForm || s.height() > AlturaMaximaForm)
        return QStringLiteral("o formulário pede %1x%2").arg(s.width()).arg(s.height());
    return QString();
}

} // namespace vx::teste
