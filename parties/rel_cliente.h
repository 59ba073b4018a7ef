#pragma once
// The dialogs of the client list reports: the user picks an order ("Relatório por..."),
// optionally a range of that order's column, and gets one entry per client not deleted
// in that order.
//
//   TFRelCJ       "Cliente - Pessoa Jurídica"                  legal persons  -> TFRCJ
//   TFRelCF       "Cliente - Pessoa Física"                    natural persons -> TFRCF
//   TFRelCliente  "Cliente - Pessoa Física e Pessoa Jurídica"  both kinds      -> TFRCliente
//
// A code range must hold integers (the salesperson code too: a text that is no number
// cannot be a code); the CPF range of TFRelCF must hold valid CPFs; a text range takes
// every name that begins with its end value.  The city order may be narrowed to one state.
// Nothing found: a message and the values stay; a printed report brings the dialog back
// to its initial state.

#include "core/ui/formbase.h"
#include "parties/cliente_campos.h"

#include <QList>
#include <QStringList>

#include <functional>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace Ui {
class TFRelCJ;
class TFRelCF;
class TFRelCliente;
} // namespace Ui

namespace vx {

namespace rel {
class TFRPadraoRel;
}

class RelClienteDialogo : public FormBase
{
    Q_OBJECT
public:
    // An entry of "Relatório por...".
    struct Ordem {
        QString texto;      // "Código"
        QString coluna;     // the range's column ("Codigo")
        bool numero;        // a range of integers (else of texts)
        QString clausula;   // "order by Codigo"
        bool cidade = false;  // with the state choice
        bool cpf = false;     // the range from the masked CPF fields
    };

    ~RelClienteDialogo() override;

    QList<QRadioButton *> RGrpTipo;     // the entries, in order
    QGroupBox *GrpBoxTipo = nullptr;
    QLineEdit *EdInicial = nullptr;
    QLineEdit *EdFinal = nullptr;
    QLineEdit *MEdInicial = nullptr;    // TFRelCF only
    QLineEdit *MEdFinal = nullptr;
    QComboBox *CBoxUF = nullptr;        // not in TFRelCliente
    QPushButton *BtnRelatorio = nullptr;  // "&Pesquisar" or "Relatório"
    QPushButton *BtnAbandonar = nullptr;

    const QList<Ordem> &ordens() const { return ordens_; }
    int ordemEscolhida() const;
    void escolheOrdem(int indice);

    // Handlers.
    void FormShow();
    void RGrpTipoClick();
    bool EdInicialExit(QLineEdit *campo);
    bool MEdInicialExit(QLineEdit *campo);
    void BtnPesquisarClick();

    // The select the last run gave the client dataset.
    QStringList sqlUltimo() const { return sql_; }

protected:
    using Fabrica = std::function<rel::TFRPadraoRel *(QObject *dono)>;
    RelClienteDialogo(QWidget *pai, cliente::Tipo tipo, QList<Ordem> ordens, int ordemInicial, Fabrica fabrica);
    // After setupUi: finds the widgets by name and binds them.
    void ligaDialogo(const char *botao);

    void showEvent(QShowEvent *evento) override;

private:
    const Ordem &ordem() const;

    cliente::Tipo tipo_;
    QList<Ordem> ordens_;
    int ordemInicial_;
    Fabrica fabrica_;
    QButtonGroup *grupo_ = nullptr;
    QStringList sql_;
};

class TFRelCJ : public RelClienteDialogo
{
    Q_OBJECT
public:
    explicit TFRelCJ(QWidget *pai = nullptr);
    ~TFRelCJ() override;

private:
    Ui::TFRelCJ *ui;
};

class TFRelCF : public RelClienteDialogo
{
    Q_OBJECT
public:
    explicit TFRelCF(QWidget *pai = nullptr);
    ~TFRelCF() override;

private:
    Ui::TFRelCF *ui;
};

class TFRelCliente : public RelClienteDialogo
{
    Q_OBJECT
public:
    explicit TFRelCliente(QWidget *pai = nullptr);
    ~TFRelCliente() override;

private:
    Ui::TFRelCliente *ui;
};

} // namespace vx
