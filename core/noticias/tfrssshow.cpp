/*
 * Builds the news column from one hidden template panel, cloned for each unexpired item. The
 * constructor makes the scroll area and the template; mostraItens clears the old panels, clones
 * the template, fills the labels it finds by composed names and has ligaEventos hook up button and
 * link. A button click reaches abrePopup, which clones the filled panel again into a pop-up and
 * keeps it in Popups for reuse. A click on a pop-up's link goes through eventFilter to AbreLink.
 * Lookups and event wiring depend on the template's object names, so these must change together.
 */
#include "core/noticias/tfrssshow.h"

#include "core/noticias/abre_link.h"
#include "core/relogio.h"
#include "core/usecundaria.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx::noticias {

QDate ValidadeItem(const ItemRSS &item)
{
    if (ValidaData(item.expDate, false)) {
        const QDate d = LeData(item.expDate);
        if (d.isValid())
            return d;
    }
    // A date this far back lies before today, so mostraItens drops the item by the same comparison
    // that drops an expired one.
    return QDate(1990, 1, 1);
}

} // namespace vx::noticias

namespace vx {

using namespace noticias;

namespace {

const QString SufixoLink = QStringLiteral("Lbl_link");
const QString SufixoBotao = QStringLiteral("SBtnLer");

// Sizes are in pixels so that the text keeps to the template's fixed label heights, whatever the
// screen's dots per inch.
QFont fonte(const QString &familia, int pixels, bool negrito = false)
{
    QFont f(familia);
    f.setPixelSize(pixels);
    f.setBold(negrito);
    return f;
}

QLabel *rotulo(QWidget *pai, const char *nome, Alinhamento a, int altura, const QFont &f)
{
    auto *l = new QLabel(pai);
    l->setObjectName(QString::fromLatin1(nome));
    l->setTextFormat(Qt::PlainText);   // feed texts are never markup
    l->setFont(f);
    l->resize(l->width(), altura);
    DefineAlinhamento(l, a);
    return l;
}

QString corta(const QString &texto)
{
    return texto.size() > TFRSSShow::MaxTexto ? texto.left(TFRSSShow::MaxTexto) : texto;
}

// A name that finds no label is passed over, so a wrong suffix shows up only as a text that stays
// empty.
void poeTexto(QWidget *raiz, const QString &nome, const QString &texto)
{
    if (auto *l = raiz->findChild<QLabel *>(nome))
        l->setText(corta(texto));
}

} // namespace

TFRSSShow::TFRSSShow(QWidget *pai) : QWidget(pai)
{
    setObjectName(QStringLiteral("FRSSShow"));
    setWindowTitle(QStringLiteral("Mostrar RSS"));
    if (!pai)
        setWindowFlag(Qt::FramelessWindowHint);
    setFixedWidth(Largura);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSize(8);
    setFont(f);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ScrollBox = new QScrollArea(this);
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    ScrollBox->setFrameShape(QFrame::NoFrame);
    // The content is stretched to the viewport but not below its minimum height. It has no layout
    // to report a size, so mostraItens sets that minimum and thereby makes the column scroll.
    ScrollBox->setWidgetResizable(true);
    ScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(ScrollBox);
    auto *conteudo = new PainelAlinhado;
    conteudo->setObjectName(QStringLiteral("ScrollBoxConteudo"));
    ScrollBox->setWidget(conteudo);
    Conteudo = conteudo;
    montaModelo();
}

TFRSSShow::~TFRSSShow()
{
    // The pop-ups live in the main form, not in the column.
    for (const QPointer<QWidget> &p : Popups)
        delete p.data();
}

void TFRSSShow::montaModelo()
{
    PnlItem = new PainelAlinhado(Conteudo);
    PnlItem->setObjectName(QStringLiteral("PnlItem"));
    PnlItem->setFrameShape(QFrame::Panel);
    PnlItem->setFrameShadow(QFrame::Raised);
    PnlItem->setLineWidth(1);
    PnlItem->resize(Largura, 100);
    DefineAlinhamento(PnlItem, Alinhamento::Topo);
    // While hidden, the template takes no strip when Conteudo is aligned. Each copy inherits the
    // hidden state, so mostraItens has to show it.
    PnlItem->hide();

    QLabel *titulo = rotulo(PnlItem, "Lbl_title", Alinhamento::Topo, 18, fonte(QStringLiteral("Ariel"), 15, true));
    titulo->setAutoFillBackground(true);
    QPalette pt = titulo->palette();
    pt.setColor(QPalette::Window, pt.color(QPalette::ToolTipBase));
    pt.setColor(QPalette::WindowText, pt.color(QPalette::ToolTipText));
    titulo->setPalette(pt);

    auto *extra = new PainelAlinhado(PnlItem);
    extra->setObjectName(QStringLiteral("PnlItemExtra"));
    extra->setFrameShape(QFrame::NoFrame);
    extra->resize(Largura, 17);
    DefineAlinhamento(extra, Alinhamento::Topo);
    rotulo(extra, "Lbl_type", Alinhamento::Esquerda, 17, fonte(QStringLiteral("Arial"), 12));
    QLabel *data = rotulo(extra, "Lbl_pubDate", Alinhamento::Direita, 17, fonte(QStringLiteral("Arial"), 12));
    QPalette pd = data->palette();
    pd.setColor(QPalette::WindowText, Qt::gray);
    data->setPalette(pd);

    QLabel *descricao = rotulo(PnlItem, "Lbl_description", Alinhamento::Topo, 48, fonte(QStringLiteral("Arial"), 13));
    descricao->setWordWrap(true);
    descricao->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto *ler = new QToolButton(PnlItem);
    ler->setObjectName(SufixoBotao);
    ler->setText(QStringLiteral("Ler mais..."));
    ler->setAutoRaise(true);
    ler->setFocusPolicy(Qt::NoFocus);
    // The button has no alignment and keeps this place: the labels above take 18 + 17 + 48 = 83 of
    // the panel's 100 pixels, and the button starts at 84.
    ler->setGeometry(1, 100 - 15 - 1, 50, 15);

    QLabel *link = rotulo(PnlItem, "Lbl_link", Alinhamento::Esquerda, 17, fonte(QStringLiteral("Arial"), 11));
    link->setCursor(Qt::PointingHandCursor);
    // It stays hidden in the column's panels as well; abrePopup shows it in its own copy.
    link->hide();
}

void TFRSSShow::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    FormShow();
}

void TFRSSShow::FormShow()
{
    // The cascade of pop-ups starts over at each show of the column; limpaItens does not reset it.
    PopupTop = 0;
    PopupLeft = Largura;   // the template's width: the pop-ups start beside the column
}

void TFRSSShow::limpaItens()
{
    // An entry is null when the main form has already deleted that pop-up, and deleting null does
    // nothing.
    for (const QPointer<QWidget> &p : Popups)
        delete p.data();
    Popups.clear();
    qDeleteAll(Paineis);
    Paineis.clear();
    Conteudo->setMinimumHeight(0);
}

QList<QWidget *> TFRSSShow::paineis() const
{
    return Paineis;
}

int TFRSSShow::mostraItens(const QList<ItemRSS> &itens)
{
    limpaItens();
    const QDate hoje = HojeLocal();
    int k = 0;
    int topo = 0;
    for (const ItemRSS &item : itens) {
        if (k >= MaxItens)
            break;
        // The expiry day itself still counts: an item that expires on the 10th is shown on the
        // 10th and dropped on the 11th.
        if (hoje > ValidadeItem(item))
            continue;
        // k grows only after a panel has been made, so skipped or failed items leave no gap in the
        // names.
        const QString N = QStringLiteral("PnlItem") + QString::number(k + 2);
        QWidget *painel = nullptr;
        try {
            painel = CloneControl(PnlItem, N, Conteudo);
        } catch (const std::exception &) {
            continue;   // a panel that cannot be made is left out
        }
        painel->show();
        // Three panels of 100 pixels give 303, one spare pixel each over what alinhaFilhos stacks.
        topo += painel->height() + 1;

        poeTexto(painel, N + QStringLiteral("Lbl_title"), item.title);
        poeTexto(painel, N + QStringLiteral("PnlItemExtraLbl_pubDate"), item.pubDate);
        poeTexto(painel, N + QStringLiteral("PnlItemExtraLbl_type"), item.type);
        if (auto *tipo = painel->findChild<QLabel *>(N + QStringLiteral("PnlItemExtraLbl_type"))) {
            if (item.type_id == QLatin1String("1") || item.type_id == QLatin1String("2")) {
                QFont f = tipo->font();
                f.setBold(true);
                tipo->setFont(f);
                QPalette p = tipo->palette();
                p.setColor(QPalette::WindowText, item.type_id == QLatin1String("1") ? QColor(0xFF, 0, 0) : QColor(0x80, 0, 0));
                tipo->setPalette(p);
            }
        }
        poeTexto(painel, N + QStringLiteral("Lbl_description"), item.description);
        ++k;
        if (auto *link = painel->findChild<QLabel *>(N + SufixoLink)) {
            // Lbl_linkClick takes the address from the tooltip, as the visible text carries the
            // "Fonte: " prefix.
            link->setToolTip(corta(item.link));
            link->setText(QStringLiteral("Fonte: ") + corta(item.link));
        }
        // Setting a text or font does not trigger an alignment, yet the widths of these two labels
        // depend on their text.
        if (auto *extra = qobject_cast<PainelAlinhado *>(painel->findChild<QWidget *>(N + QStringLiteral("PnlItemExtra"))))
            extra->alinhaFilhos();
        ligaEventos(painel);
        Paineis << painel;
    }
    Conteudo->setMinimumHeight(topo);
    static_cast<PainelAlinhado *>(Conteudo)->alinhaFilhos();
    return k;
}

void TFRSSShow::ligaEventos(QWidget *raiz)
{
    for (QAbstractButton *b : raiz->findChildren<QAbstractButton *>()) {
        if (b->objectName().endsWith(SufixoBotao))
            connect(b, &QAbstractButton::clicked, this, [this, b] { SBtnLerClick(b); });
    }
    for (QLabel *l : raiz->findChildren<QLabel *>()) {
        if (l->objectName().endsWith(SufixoLink))
            l->installEventFilter(this);
    }
}

bool TFRSSShow::eventFilter(QObject *o, QEvent *e)
{
    auto *l = qobject_cast<QLabel *>(o);
    if (l && l->objectName().endsWith(SufixoLink)) {
        switch (e->type()) {
        case QEvent::MouseButtonRelease:
            // A press that is released outside the label is dropped, as with a button.
            if (static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton && l->rect().contains(static_cast<QMouseEvent *>(e)->position().toPoint()))
                Lbl_linkClick(l);
            break;
        case QEvent::Enter: {
            QPalette p = l->palette();
            p.setColor(QPalette::WindowText, Qt::blue);
            l->setPalette(p);
            QFont f = l->font();
            f.setUnderline(true);
            l->setFont(f);
            break;
        }
        case QEvent::Leave: {
            QPalette p = l->palette();
            p.setColor(QPalette::WindowText, palette().color(QPalette::WindowText));
            l->setPalette(p);
            QFont f = l->font();
            f.setUnderline(false);
            f.setBold(false);
            f.setItalic(false);
            l->setFont(f);
            break;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(o, e);
}

void TFRSSShow::Lbl_linkClick(QLabel *rotulo)
{
    AbreLink(rotulo->toolTip());
}

QWidget *TFRSSShow::paiDosPopups() const
{
    // Parented to the whole window, a pop-up can extend beyond the narrow column. A column that is
    // itself a window gives null, and its pop-ups become windows of their own.
    return parentWidget() ? window() : nullptr;
}

void TFRSSShow::SBtnLerClick(QAbstractButton *botao)
{
    if (QWidget *painel = botao ? botao->parentWidget() : nullptr)
        abrePopup(painel);
}

void TFRSSShow::abrePopup(QWidget *painel)
{
    const QString N = painel->objectName();
    const QString nome = QStringLiteral("Ler") + N;
    // "Fechar" only hides a pop-up, so a second click on the same item brings back the existing
    // one instead of building another.
    for (const QPointer<QWidget> &p : Popups) {
        if (p && p->objectName() == nome) {
            p->show();
            p->raise();
            return;
        }
    }
    // The first pop-up after a show opens at left 184 + 5 = 189 and top 5, the next at 194 and 10.
    PopupTop += 5;
    PopupLeft += 5;

    QWidget *pai = paiDosPopups();
    PainelAlinhado *form = nullptr;
    try {
        form = new PainelAlinhado(pai);
        if (!pai)
            form->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        form->setObjectName(nome);
        form->setWindowTitle(nome);
        form->setGeometry(PopupLeft, PopupTop, 600, PnlItem->height());

        QWidget *copia = CloneControl(painel, nome, form);
        auto *quadro = static_cast<QFrame *>(copia);
        quadro->setFrameShape(QFrame::Panel);
        quadro->setFrameShadow(QFrame::Sunken);
        DefineAlinhamento(copia, Alinhamento::Cliente);
        copia->show();
        form->alinhaFilhos();

        // The children of painel already carry N, so cloning under nome gives, for PnlItem2, the
        // name LerPnlItem2PnlItem2Lbl_link.
        QLabel *link = copia->findChild<QLabel *>(nome + N + SufixoLink);
        QAbstractButton *fechar = copia->findChild<QAbstractButton *>(nome + N + SufixoBotao);
        if (!link || !fechar)
            throw std::runtime_error("item incompleto");
        link->show();
        link->installEventFilter(this);
        fechar->setText(QStringLiteral("Fechar"));
        // The copy fills the 600-pixel form by now, so the 50-pixel button lands at 600 - 50 - 1 =
        // 549. Without an alignment it has to be moved by hand.
        fechar->move(copia->width() - fechar->width() - 1, fechar->y());
        connect(fechar, &QAbstractButton::clicked, form, &QWidget::hide);
        if (auto *p = qobject_cast<PainelAlinhado *>(copia))
            p->alinhaFilhos();
        // The form is listed only once it is complete, so the catch below can delete it without
        // leaving an entry behind.
        Popups << form;
        form->show();
        form->raise();
    } catch (const std::exception &) {
        delete form;   // a pop-up that cannot be built is dropped without a word
    }
}

} // namespace vx
