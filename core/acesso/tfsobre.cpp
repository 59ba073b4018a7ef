/*
 * Shows the about box with the running program's version and holds the login picture in a second
 * dialog. Each showing refreshes the version labels and centres the window before the base handles
 * the event. Clicks on the child widgets arrive through the event filter and clicks on the bare
 * window through mouseReleaseEvent; both end in FormClick, which rejects the dialog.
 */
#include "core/acesso/tfsobre.h"

#include "ui_TFImagem.h"
#include "ui_TFSobre.h"

#include "core/acesso/figuras.h"
#include "core/usecundaria.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>

namespace vx {

TFSobre *FSobre = nullptr;
TFImagem *FImagem = nullptr;

TFSobre::TFSobre(QWidget *pai)
    : FormBase(pai, Qt::Dialog | Qt::FramelessWindowHint), ui(new Ui::TFSobre)
{
    ui->setupUi(this);
    setFixedSize(size());
    ui->ProgramIcon->setPixmap(FiguraProduto());
    fechaComEsc();
    // A click anywhere closes: on the window, the panel, the picture and the labels.
    for (QWidget *w : {static_cast<QWidget *>(ui->Panel1), static_cast<QWidget *>(ui->ProgramIcon),
                       static_cast<QWidget *>(ui->ProductName1), static_cast<QWidget *>(ui->Version1),
                       static_cast<QWidget *>(ui->Version2), static_cast<QWidget *>(ui->Version3),
                       static_cast<QWidget *>(ui->Version4), static_cast<QWidget *>(ui->Version5)})
        w->installEventFilter(this);
}

TFSobre::~TFSobre()
{
    delete ui;
}

// Gives nullptr outside 1..5. FormShow uses the result unchecked, so its loop must stay within
// that range.
QLabel *TFSobre::Version(int i) const
{
    switch (i) {
    case 1: return ui->Version1;
    case 2: return ui->Version2;
    case 3: return ui->Version3;
    case 4: return ui->Version4;
    case 5: return ui->Version5;
    default: return nullptr;
    }
}

void TFSobre::FormShow()
{
    const QString texto = QStringLiteral("Versão ") + VersaoArquivo();
    for (int i = 1; i <= 5; ++i)
        Version(i)->setText(texto);
}

void TFSobre::FormClick()
{
    reject();
}

void TFSobre::showEvent(QShowEvent *evento)
{
    FormShow();
    if (QScreen *tela = screen())
        move(tela->availableGeometry().center() - rect().center());
    FormBase::showEvent(evento);
}

bool TFSobre::eventFilter(QObject *alvo, QEvent *evento)
{
    // The release closes the box and is consumed, so it does not travel on to the window's own
    // mouseReleaseEvent and close it a second time. A box already hidden ignores it.
    if (evento->type() == QEvent::MouseButtonRelease && isVisible()) {
        FormClick();
        return true;
    }
    return FormBase::eventFilter(alvo, evento);
}

void TFSobre::mouseReleaseEvent(QMouseEvent *evento)
{
    evento->accept();
    FormClick();
}

TFImagem::TFImagem(QWidget *pai) : QDialog(pai), ui(new Ui::TFImagem)
{
    ui->setupUi(this);
    ui->Imagem->setPixmap(FiguraLogin());
}

TFImagem::~TFImagem()
{
    delete ui;
}

QLabel *TFImagem::Imagem() const
{
    return ui->Imagem;
}

} // namespace vx
