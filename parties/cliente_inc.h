#pragma once
// Insertion of clients: TFCLPJInc (legal persons) and TFClPFInc (natural persons), each
// made for one modal use (from the menu, or from the client list's "&Incluir").
//
// The form stays open for client after client: "Gravar" refuses a CNPJ/CPF that a client
// not deleted of the same kind already has (as leaving the field does), inserts the row
// (the database assigns the code), shows the new client as the database holds it and
// empties the form for the next one.

#include "parties/cliente_form.h"

namespace Ui {
class TFCLPJInc;
class TFClPFInc;
} // namespace Ui

namespace vx {

class ClienteInc : public ClienteForm
{
    Q_OBJECT
public:
    void BtnGravarClick() override;

    // The duplicate check: true when a client not deleted of this kind has the number in
    // the field; the user is then told who it is and the form is emptied.
    bool Duplicado();

protected:
    ClienteInc(QWidget *pai, bool pj);
    bool documentoValido() override;
};

class TFCLPJInc : public ClienteInc
{
    Q_OBJECT
public:
    explicit TFCLPJInc(QWidget *pai = nullptr);
    ~TFCLPJInc() override;

    bool CNPJDuplicado() { return Duplicado(); }

private:
    Ui::TFCLPJInc *ui;
};

class TFClPFInc : public ClienteInc
{
    Q_OBJECT
public:
    explicit TFClPFInc(QWidget *pai = nullptr);
    ~TFClPFInc() override;

    bool CPFDuplicado() { return Duplicado(); }

private:
    Ui::TFClPFInc *ui;
};

} // namespace vx
