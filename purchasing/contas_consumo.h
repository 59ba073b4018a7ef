#pragma once
// The entry forms of the energy bill (TFEletInc, ELET), the telecom bill (TFTelecInc, TELEC)
// and the transport document (TFTranspInc, TRANSP).  One class, TFContaConsumo, holds the
// behaviour; a control missing from a kind's form is null.  The writes are the rules of
// purchasing/contas_consumo_regras.h.
//
// States: empty (nothing typed, "Gravar" and "Excluir" disabled), new document (the typed key
// found nothing) and loaded document (the key found a bill; "Excluir" enabled).  Entering the
// detail area with a complete key looks the key up.

#include "core/ui/formbase.h"
#include "core/usecundaria_dados.h"
#include "purchasing/contas_consumo_regras.h"

class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace vx {

class TFContaConsumo : public FormBase {
    Q_OBJECT
public:
    ~TFContaConsumo() override;

    contas::Conta conta() const { return conta_; }

    QLineEdit *MEdCNPJ_CPF = nullptr, *EdCodigo = nullptr;
    QFrame *PnlDF = nullptr;
    QWidget *PnlDetalhe = nullptr;   // PnlElet, PnlTelec or PagCtrl
    QLineEdit *EdConsumo = nullptr, *EdConta = nullptr, *MEdTelNum = nullptr;
    QLineEdit *MEdCFOP = nullptr, *FEdCodFornec = nullptr, *FEdFornec = nullptr;
    QLineEdit *MEdDtEmissao = nullptr, *MEdDtCont = nullptr, *MEdDtVenc = nullptr, *MEdDtEnt = nullptr,
              *MEdHsEnt = nullptr;
    QLineEdit *REdValor = nullptr, *REdVrConsumo = nullptr, *REdDescont = nullptr, *REdVrDescont = nullptr,
              *REdVrLiq = nullptr, *REdBaseICMS = nullptr, *REdVrICMS = nullptr;
    QComboBox *CBoxModelo = nullptr;
    QRadioButton *RGrpFatura0 = nullptr, *RGrpFatura1 = nullptr, *RGrpFrete0 = nullptr, *RGrpFrete1 = nullptr;
    QLineEdit *EdSerie = nullptr, *EdSubSerie = nullptr, *EdSerieNum = nullptr;
    QTabWidget *PagCtrl = nullptr;
    QPushButton *BtnGravar = nullptr, *BtnNovo = nullptr, *BtnExcluir = nullptr, *BtnAband = nullptr,
                *BtnAnt = nullptr, *BtnProx = nullptr;

    // Handlers (public so that the program's events and the tests reach the same code).
    void FormShow();                // the empty state
    bool MEdCNPJ_CPFExit();
    bool EdCodigoExit();
    void PnlDetalheEnter();         // looks the typed key up
    bool MEdCFOPExit();
    bool REdValorExit(QLineEdit *campo);   // an amount's check
    void mostraDesconto();                 // leaving the discount: its value and the net value
    void BtnGravarClick();
    void BtnExcluirClick();

    // The hidden supplier texts kept between choosing the supplier and saving.
    QString ender, bairro, cidade, uf, cep, cgf, fone, fax;

    enum class Estado { Vazio, Novo, Carregado };
    Estado estado() const { return estado_; }

protected:
    TFContaConsumo(contas::Conta conta, QWidget *pai);
    // After the subclass's setupUi: finds the controls and wires the behaviour.
    void inicia();
    void showEvent(QShowEvent *e) override;

private:
    void limpa(bool doPainel);
    void carrega();
    contas::Colunas colunas() const;
    void focoMudou(QWidget *antigo, QWidget *novo);

    contas::Conta conta_;
    Estado estado_ = Estado::Vazio;
    contas::NaTela tela_;
};

class TFEletInc : public TFContaConsumo {
    Q_OBJECT
public:
    explicit TFEletInc(QWidget *pai = nullptr);
};

class TFTelecInc : public TFContaConsumo {
    Q_OBJECT
public:
    explicit TFTelecInc(QWidget *pai = nullptr);
};

class TFTranspInc : public TFContaConsumo {
    Q_OBJECT
public:
    explicit TFTranspInc(QWidget *pai = nullptr);
};

} // namespace vx
