#pragma once
// Alteration and deletion of clients: TFCLPJAlt (legal persons) and TFClPFAlt (natural
// persons), each made for one modal use.
//
// The client is picked by its code (or in the client list of the form's kind) and loaded
// when the focus goes on into the data panel; going back to the code field empties the
// form, discarding what was not saved.  "Gravar" writes every field back to the row of
// that code (its code and kind never change); "Excluir" marks the row deleted after a
// confirmation.  Either way the form is emptied for the next client.

#include "core/usecundaria_dados.h"
#include "parties/cliente_form.h"

namespace Ui {
class TFCLPJAlt;
class TFClPFAlt;
} // namespace Ui

namespace vx {

class ClienteAlt : public ClienteForm
{
    Q_OBJECT
public:
    QLineEdit *EdCodigo = nullptr;
    QWidget *PnlDados = nullptr;
    QPushButton *BtnExcluir = nullptr;

    ~ClienteAlt() override;

    void FormShow() override;
    void LimpaCampos() override;
    // Loads the client of the code (or chosen in the list); false leaves the form empty
    // with the focus on the code.
    bool PnlDadosEnter();
    void BtnGravarClick() override;
    void BtnExcluirClick();

protected:
    ClienteAlt(QWidget *pai, bool pj);
    // After ligaCampos.
    void ligaAlteracao();
    QWidget *campoInicial() const override;

private:
    void focoMudou(QWidget *antigo, QWidget *novo);
    // Reopens the client dataset on the loaded client's code (a lookup since the load may
    // have ended its transaction).
    void reabreCliente();

    QString nomeCarregado_;
    LinhaCarregada carregada_;   // the client as loaded: a save or delete finds it unchanged
    bool limpando_ = false;
};

class TFCLPJAlt : public ClienteAlt
{
    Q_OBJECT
public:
    explicit TFCLPJAlt(QWidget *pai = nullptr);
    ~TFCLPJAlt() override;

private:
    Ui::TFCLPJAlt *ui;
};

class TFClPFAlt : public ClienteAlt
{
    Q_OBJECT
public:
    explicit TFClPFAlt(QWidget *pai = nullptr);
    ~TFClPFAlt() override;

private:
    Ui::TFClPFAlt *ui;
};

} // namespace vx
