#pragma once
// The news column of the main form: one small panel per current item of the feed (title,
// date, type, a few lines of description and "Ler mais..."), top to bottom in feed order,
// scrolling when they do not fit.  "Ler mais..." opens a wider copy of the item beside the
// column, with its source link, which opens in the browser.
//
// Names, as the item panels are found by them: the k-th shown item (k = 0, 1, ...) is the
// panel "PnlItem" + (k + 2) with its controls "PnlItem2Lbl_title", "PnlItem2PnlItemExtra",
// "PnlItem2PnlItemExtraLbl_type", "PnlItem2PnlItemExtraLbl_pubDate", "PnlItem2Lbl_description",
// "PnlItem2SBtnLer", "PnlItem2Lbl_link"; the pop-up of panel N is the window "Ler" + N
// holding the panel "Ler" + N, whose link label is "Ler" + N + N + "Lbl_link".
//
// Every text is shown as plain text (never as markup) and cut to a length a panel can show.

#include "core/noticias/clonagem.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QAbstractButton;
class QLabel;
class QScrollArea;

namespace vx::noticias {

// One item of the feed as read (carriage returns and line feeds already removed).
struct ItemRSS
{
    QString expDate;
    QString type_id;
    QString title;
    QString pubDate;
    QString type;
    QString description;
    QString link;
};

// The last day an item is shown: its "expDate" when that is a valid date, else 1 January
// 1990 (an item without a valid expiry date is never shown).
QDate ValidadeItem(const ItemRSS &item);

} // namespace vx::noticias

namespace vx {

class TFRSSShow : public QWidget
{
    Q_OBJECT
public:
    explicit TFRSSShow(QWidget *pai = nullptr);
    ~TFRSSShow() override;

    static constexpr int Largura = 184;
    // Longest text put into a panel; what does not fit is cut off by the panel anyway.
    static constexpr int MaxTexto = 2000;
    // The column shows at most this many current items, the first of the feed: each panel
    // re-aligns the column, and nobody reads thousands of news items at start-up.
    static constexpr int MaxItens = 50;

    QScrollArea *ScrollBox = nullptr;
    noticias::PainelAlinhado *PnlItem = nullptr;   // the hidden template

    // Replaces the items shown by the current ones of the list (at most MaxItens, in feed
    // order); returns how many are shown.
    int mostraItens(const QList<noticias::ItemRSS> &itens);
    // Removes the item panels and their pop-ups.
    void limpaItens();
    // The item panels shown, in order.
    QList<QWidget *> paineis() const;

    int popupTop() const { return PopupTop; }
    int popupLeft() const { return PopupLeft; }

public slots:
    void FormShow();
    // "Ler mais..." of an item panel (or "Fechar" of a pop-up, which hides it).
    void SBtnLerClick(QAbstractButton *botao);
    void Lbl_linkClick(QLabel *rotulo);

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void montaModelo();
    // Connects the copies of the template's button and link label found under raiz.
    void ligaEventos(QWidget *raiz);
    QWidget *paiDosPopups() const;
    void abrePopup(QWidget *painel);

    QWidget *Conteudo = nullptr;   // inside the scroll box
    QList<QWidget *> Paineis;
    QList<QPointer<QWidget>> Popups;   // children of the main form
    int PopupTop = 0;
    int PopupLeft = Largura;
};

} // namespace vx
