#pragma once
// The fiscal registers: the transmitter of the returns (TFTransmissor, TRANSMISSOR), the
// accountant (TFContabilista, CONTABILISTA), both one row in use, and the other ICMS credits
// and debits of a month (TFSOCD, SOCD).  The rules are fiscal_files/registros_fiscais_regras.h.
//
// Each save reads its row again and writes it only while it is still the row the form showed
// (the data modules' conflict message otherwise).  The SOCD form never writes the month's
// carry (VALOR, CONDICAO): only the returns' balance does.

#include "core/ui/formbase.h"
#include "core/usecundaria_dados.h"
#include "fiscal_files/registros_fiscais_regras.h"

#include <QMap>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace vx {

// The transmitter and the accountant share their behaviour.
class TFCadastroFiscal : public FormBase {
    Q_OBJECT
public:
    ~TFCadastroFiscal() override;

    QList<QRadioButton *> RGrpIdent;
    QLabel *LblIdent = nullptr;
    QLineEdit *MEdIdent = nullptr;   // MEdIdent (transmitter) or MEdCPF_CNPJ (accountant)
    QLineEdit *EdCodEmp = nullptr, *EdRazaoSoc = nullptr, *EdNomeFant = nullptr, *EdContato = nullptr,
              *EdCargo = nullptr, *EdCRC = nullptr, *MEdFone = nullptr, *MEdFax = nullptr, *EdEnder = nullptr,
              *EdNumero = nullptr, *EdComp = nullptr, *EdBairro = nullptr, *EdCidade = nullptr, *EdUF = nullptr,
              *MEdCEP = nullptr, *EdEMail = nullptr;
    QPushButton *BtnGravar = nullptr, *BtnAbandonar = nullptr;

    void FormShow();
    void RGrpIdentClick(int indice);
    bool MEdIdentExit();
    bool EdCodEmpExit();
    void BtnGravarClick();
    int tipo() const;

protected:
    TFCadastroFiscal(bool transmissor, QWidget *pai);
    void inicia();
    void showEvent(QShowEvent *e) override;

private:
    registros::Ident ident() const;
    db::DataSet *conjunto() const;
    bool transmissor_;
    LinhaCarregada carregada_;
};

class TFTransmissor : public TFCadastroFiscal {
    Q_OBJECT
public:
    explicit TFTransmissor(QWidget *pai = nullptr);
};

class TFContabilista : public TFCadastroFiscal {
    Q_OBJECT
public:
    explicit TFContabilista(QWidget *pai = nullptr);
};

class TFSOCD : public FormBase {
    Q_OBJECT
public:
    explicit TFSOCD(QWidget *pai = nullptr);
    ~TFSOCD() override;

    QLineEdit *MEdMesAno = nullptr, *EdValor = nullptr;
    QComboBox *CBoxCondicao = nullptr;
    QTabWidget *PagCtrl = nullptr;
    QMap<QString, QLineEdit *> valores;   // by column
    QPushButton *BtnGravar = nullptr, *BtnAbandonar = nullptr;

    void FormShow();
    bool MEdMesAnoExit();
    bool EdCPresumidoExit(QLineEdit *campo);
    void BtnGravarClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    QString periodoCarregado_;
    LinhaCarregada carregada_;
};

} // namespace vx
