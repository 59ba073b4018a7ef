/*
 * Lets the user pick one entry from a small fixed-size list, centred on its screen. preenche loads
 * the list and selects the first row before the dialog is run, and indiceEscolhido or escolha is
 * read afterwards.
 */
#include "reporting/base/TFLocPadraoNewLayout.h"

#include "ui_TFLocPadraoNewLayout.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QShowEvent>
#include <QToolButton>

namespace vx::rel {

TFLocPadraoNewLayout::TFLocPadraoNewLayout(QWidget *pai)
    : FormBase(pai, Qt::Dialog | Qt::FramelessWindowHint), ui(new Ui::TFLocPadraoNewLayout)
{
    ui->setupUi(this);
    setFixedSize(272, 141);
    defineBotaoAbandonar(ui->BtnFechar);
    connect(ui->BtnFechar, &QToolButton::clicked, this, &QDialog::accept);
    connect(ui->LBoxLayout, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

TFLocPadraoNewLayout::~TFLocPadraoNewLayout()
{
    delete ui;
}

QListWidget *TFLocPadraoNewLayout::LBoxLayout() const
{
    return ui->LBoxLayout;
}

void TFLocPadraoNewLayout::preenche(const QStringList &entradas)
{
    ui->LBoxLayout->clear();
    ui->LBoxLayout->addItems(entradas);
    if (ui->LBoxLayout->count() > 0)
        ui->LBoxLayout->setCurrentRow(0);
}

// Falls back to row 0 when nothing is selected; only an empty list gives -1, which escolha turns
// into an empty string.
int TFLocPadraoNewLayout::indiceEscolhido() const
{
    const QList<QListWidgetItem *> selecionados = ui->LBoxLayout->selectedItems();
    if (!selecionados.isEmpty())
        return ui->LBoxLayout->row(selecionados.first());
    return ui->LBoxLayout->count() > 0 ? 0 : -1;
}

QString TFLocPadraoNewLayout::escolha() const
{
    const int i = indiceEscolhido();
    return i >= 0 ? ui->LBoxLayout->item(i)->text() : QString();
}

void TFLocPadraoNewLayout::showEvent(QShowEvent *evento)
{
    FormBase::showEvent(evento);
    if (evento->spontaneous())
        return;
    // On a free area of 1920 by 1080 starting at (0, 0) the two centres are (959, 539) and (135,
    // 70), so the dialog moves to (824, 469).
    if (QScreen *tela = screen() ? screen() : QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
    ui->LBoxLayout->setFocus();
}

} // namespace vx::rel
