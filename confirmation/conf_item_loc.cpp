/*
 * Shows the items of an order in a read-only grid and lets the user pick one by typing the start
 * of its product name, by button or by double click. The constructor fills one row per entry of
 * linhas_, showEvent sets the starting selection, and EdLocChange moves it as the text changes.
 * The caller runs the dialog and, if it was accepted, reads the row through escolhido.
 */
#include "confirmation/conf_item_loc.h"

#include "ui_TFPAPedItemLoc.h"

#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>

namespace vx {

TFPAPedItemLoc::TFPAPedItemLoc(const std::vector<LinhaItemLoc> &linhas, QWidget *pai)
    : FormBase(pai), ui(new Ui::TFPAPedItemLoc), linhas_(linhas)
{
    ui->setupUi(this);
    defineBotaoAbandonar(ui->BtnAbandonar);
    connect(ui->BtnAbandonar, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->BtnExportar, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->EdLoc, &QLineEdit::textChanged, this, [this](const QString &t) { EdLocChange(t); });
    // textEdited fires for typing but not for setText, so this handler doesn't call itself. The
    // cursor is saved because setText moves it to the end, which would disturb typing in mid-word.
    connect(ui->EdLoc, &QLineEdit::textEdited, this, [this] {
        const int p = ui->EdLoc->cursorPosition();
        ui->EdLoc->setText(ui->EdLoc->text().toUpper());
        ui->EdLoc->setCursorPosition(p);
    });
    QTableWidget *g = ui->DBGrid1;
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setColumnCount(10);
    g->setHorizontalHeaderLabels({QStringLiteral("Cód. Prod."), QStringLiteral("Cor"), QStringLiteral("Tipo"),
                                  QStringLiteral("Grade"), QStringLiteral("Qt. Grade"), QStringLiteral("Produto"),
                                  QStringLiteral("Qt. Total"), QStringLiteral("Vr. Bruto"), QStringLiteral("Vr. Liq."),
                                  QStringLiteral("Vr. Total")});
    g->setRowCount(int(linhas_.size()));
    // Row i shows linhas_[i]. The search and escolhido rely on this match, so sorting the grid
    // would break both.
    for (int i = 0; i < int(linhas_.size()); ++i) {
        const LinhaItemLoc &l = linhas_[size_t(i)];
        const QStringList c{l.codProd, l.codCor, l.codTipo, l.grade, l.qtGrade.paraTexto(), l.prod,
                            l.qtTotal.paraTexto(), l.vrBruto.paraTexto(2), l.vrLiq.paraTexto(4), l.vrTotal.paraTexto(2)};
        for (int j = 0; j < c.size(); ++j)
            g->setItem(i, j, new QTableWidgetItem(c[j]));
    }
    // Every column whole, and the grid as wide as its columns (within the screen): the form,
    // laid out around it, shows the item's code, colour, type, grid, name and values at once.
    g->resizeColumnsToContents();
    int largura = g->horizontalHeader()->length() + 2 * g->frameWidth() + g->verticalScrollBar()->sizeHint().width();
    // isHidden is asked because the form isn't on screen yet, when isVisible would be false even
    // for a header that will show.
    if (!g->verticalHeader()->isHidden())
        largura += g->verticalHeader()->sizeHint().width();
    // On a screen 1920 wide the grid asks for at most 1728.
    if (const QScreen *tela = screen())
        largura = std::min(largura, tela->availableGeometry().width() * 9 / 10);
    g->setMinimumWidth(largura);
    connect(g, &QTableWidget::cellDoubleClicked, this, [this] {
        if (ui->BtnExportar->isEnabled())
            accept();
    });
}

TFPAPedItemLoc::~TFPAPedItemLoc()
{
    delete ui;
}

void TFPAPedItemLoc::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    ui->BtnExportar->setEnabled(!linhas_.empty());
    // A row that is already current is kept when the dialog is shown again.
    if (!linhas_.empty() && ui->DBGrid1->currentRow() < 0)
        ui->DBGrid1->selectRow(0);
    ui->EdLoc->setFocus();
}

// Selects the first product starting with the text, ignoring case; no match or an empty text goes
// back to row 0. With BLUSA, CALCA and CAMISA, "ca" selects row 1 and "cam" row 2.
void TFPAPedItemLoc::EdLocChange(const QString &texto)
{
    if (linhas_.empty())
        return;
    int linha = 0;
    if (!texto.isEmpty())
        for (int i = 0; i < int(linhas_.size()); ++i)
            if (linhas_[size_t(i)].prod.startsWith(texto, Qt::CaseInsensitive)) {
                linha = i;
                break;
            }
    ui->DBGrid1->selectRow(linha);
}

// Gives the index into linhas_, or -1 when no row is current. It still gives a row after the
// dialog is abandoned, so check the dialog's result first.
int TFPAPedItemLoc::escolhido() const
{
    return ui->DBGrid1->currentRow();
}

} // namespace vx
