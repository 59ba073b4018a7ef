#pragma once
// The about box "Informações Gerais" (instance FSobre, kept for the whole run and shown
// from every "&Sobre..." item): the product picture, name and the running program's
// version, drawn in white with a black outline.  Any click on it, or Escape, closes it.
//
// TFImagem (instance FImagem) is never shown: it only holds the picture of the login
// dialog.

#include "core/ui/formbase.h"

class QLabel;

namespace Ui {
class TFSobre;
class TFImagem;
}

namespace vx {

class TFSobre : public FormBase
{
    Q_OBJECT
public:
    explicit TFSobre(QWidget *pai = nullptr);
    ~TFSobre() override;

    QLabel *Version(int i) const;  // 1..5

public slots:
    void FormShow();
    void FormClick();

protected:
    void showEvent(QShowEvent *evento) override;
    bool eventFilter(QObject *alvo, QEvent *evento) override;
    void mouseReleaseEvent(QMouseEvent *evento) override;

private:
    Ui::TFSobre *ui;
};

class TFImagem : public QDialog
{
    Q_OBJECT
public:
    explicit TFImagem(QWidget *pai = nullptr);
    ~TFImagem() override;

    QLabel *Imagem() const;

private:
    Ui::TFImagem *ui;
};

extern TFSobre *FSobre;
extern TFImagem *FImagem;

} // namespace vx
