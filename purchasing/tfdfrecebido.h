#pragma once
// The received fiscal document forms: TFMPDFInc ("Doc. Fiscal Recebido - Matéria Prima",
// over MPDF/MPDFITEM) and its miscellaneous-material twin TFMDDFInc (MDDF/MDDFITEM, the
// model outside the key, no colour or type).  Both share one class, TFDFRecebido; the
// writes are the rules of purchasing/df_recebido_regras.h, one transaction each.

#include "core/db/fixo.h"
#include "core/ui/formbase.h"
#include "purchasing/df_recebido_regras.h"

#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;

namespace vx::db {
class DataSet;
class GravacaoConjunta;
} // namespace vx::db

namespace vx {

class TFDFRecebido : public FormBase {
    Q_OBJECT
public:
    ~TFDFRecebido() override;

    recebido::Tipo tipo() const { return tipo_; }

    // The controls, by their names in the .ui (only those the behaviour touches).
    QLineEdit *EdCodigo, *MEdCNPJ_CPF;
    QComboBox *CBoxModelo;
    QCheckBox *ChBoxPJ;
    QFrame *PnlDF, *PnQtDec;
    QSpinBox *SpEdQtDec;
    QTabWidget *PagCtrl;
    QComboBox *CBoxCondFornec, *CBoxFatura, *CBoxUnid, *CBoxCodICMS, *CBoxATipoICMS, *CBoxITipoICMS, *CBoxCodIPI,
        *CBoxTrUFVeic, *CBoxRefMotivo;
    QLineEdit *FEdCodFornec, *FEdNome, *FEdEnder, *FEdBairro, *FEdCidade, *FEdUF, *FEdCEP, *FEdCGF, *FEdFone,
        *FEdSuframa, *FEdFax;
    QLineEdit *MEdCFOPDF, *EdCGFSubst, *MEdDtEmissao, *MEdDtEnt, *MEdHsEnt;
    QLineEdit *EdCodProd, *EdProd, *EdCodCor, *EdCodTipo, *REdQuant, *REdVrBruto, *REdVrLiq, *REdTotalBruto,
        *REdTotalLiq, *MEdCFOP, *EdCF, *REdPesoBrutoUn, *REdPesoLiqUn;
    QLineEdit *REdNBaseICMS, *REdNICMS, *REdNVrICMS, *REdABaseICMS, *REdAICMS, *REdAVrICMS, *REdIBaseICMS, *REdIICMS,
        *REdIVrICMS, *REdBaseIPI, *REdIIPI, *REdOIPI, *REdNIPI, *REdIVrIPI, *REdOVrIPI, *REdNVrIPI;
    QLineEdit *RTNBaseICMS, *RTNVrICMS, *RTABaseICMS, *RTAVrICMS, *RTIBaseICMS, *RTIVrICMS, *RTBaseIPI, *RTIVrIPI,
        *RTOVrIPI, *RTNVrIPI, *RTVrOutros;
    QLineEdit *RTValor, *REdDescont, *REdVrDescont, *RTVrLiqDF, *REdVrFrete, *REdVrSeguro, *REdVrOutras, *RTVrDF;
    QRadioButton *RGrpDescAliq0, *RGrpDescAliq1, *RGrpDescPorc0, *RGrpDescPorc1, *RGrpFrete0, *RGrpFrete1,
        *RGrpTrTipo0, *RGrpTrTipo1, *RGrpTrTipo2;
    QLineEdit *EdCodigoPag, *MEdDtVenc, *REdValorPag, *REdJrMes, *REdVrJuro;
    QLineEdit *EdTransp, *EdTrEnder, *EdTrCidade, *EdTrUF, *MEdTrIdent, *MEdTrPlaca, *IEdQtVol, *EdEspecie, *EdMarca,
        *EdNumero, *REdPesoBruto, *REdPesoLiq, *EdSerie, *EdSubSerie, *IEdSerieNum, *EdRefObs, *EdRefDocIni,
        *EdRefDocFim;
    QLineEdit *EdCor, *EdTipo;
    QFrame *PnlProdQt;
    QPlainTextEdit *MmObs;
    QLabel *LblTotItens;
    QTableWidget *GrdItens, *GrdPag;
    QPushButton *BtnPAcresc, *BtnPElim, *BtnDAcresc, *BtnDElim, *BtnAnt, *BtnProx, *BtnGravar, *BtnNovo, *BtnExcluir,
        *BtnAbandonar;

    // Handlers (public so that the program's focus events and the tests reach the same code).
    void FormShow();
    bool EdCodigoExit();
    void ChBoxPJClick();
    bool PnlDFExit();
    void PnQtDecExit();
    bool confereValorDF(QLineEdit *campo);
    bool REdQuantExit(QLineEdit *campo);
    // The supplier by its CNPJ/CPF, the supplier list when none matches (or only the mask
    // was typed); false (focus back) when the list is left without a choice.
    bool MEdCNPJ_CPFExit();
    // The product code left towards destino: raw material acts only towards the colour
    // code, miscellaneous material on every exit but towards the navigation buttons.
    bool EdCodProdExit(QWidget *destino);
    bool EdCodCorExit();
    bool EdCodTipoExit();
    // The document CFOP (required) or the item CFOP (empty accepted): the register's code,
    // or the CFOP list.
    bool MEdCFOPDFExit(QLineEdit *campo);
    bool MEdDtEmissaoExit(QLineEdit *campo);
    bool MEdHsEntExit();
    void RGrpTrTipoClick();
    bool MEdTrIdentExit();
    bool IEdQtVolExit(QLineEdit *campo);
    // Entering the quantity panel: product (colour, type) required, then the stock row's
    // defaults, then the values of the document's stored item of that product.
    bool PnlProdQtEnter();
    // The unit list: the fixed units and those of the unit register, in alphabetical order.
    void preencheUnidades();
    void BtnPAcrescClick();
    void BtnPElimClick();
    void BtnDAcrescClick();
    void BtnDElimClick();
    void BtnGravarClick();
    void BtnNovoClick();
    void BtnExcluirClick();
    bool CancelaDocumento(bool excluir);
    void TotalizaDF();
    void SomaItens();
    void LimpaItem();
    void LimpaDuplicata();

    int decimais() const;
    recebido::ChaveDoc chave() const;

public slots:
    void done(int resultado) override;

protected:
    TFDFRecebido(recebido::Tipo tipo, QWidget *pai);
    // After the subclass's setupUi: finds the controls and wires the behaviour.
    void inicia();
    void showEvent(QShowEvent *e) override;

private:
    // inicia's steps.
    void achaComponentes();
    void achaTotaisERodape();
    void montaGrades();
    void defineRegrasDeSaida();
    void ligaBotoes();
    void reset(bool total);
    // BtnGravarClick's steps.
    bool confereCabecalhoParaGravar();
    bool confereItensEDuplicatas();
    db::DataSet *abreCabecalhoParaGravar(db::GravacaoConjunta &g, const recebido::ChaveDoc &c);
    void preencheCabecalho(db::DataSet *ds, const recebido::ChaveDoc &c);
    void carregaItens();
    void carregaDuplicatas();
    void mostraCabecalho();
    QString fmt(Fixo v) const;
    recebido::Item itemDaTela() const;
    void focoSaiu(QWidget *antigo, QWidget *novo);
    void mostraItem(const recebido::Item &i);
    bool nomeCorTipo(QLineEdit *codigo, QLineEdit *nome, bool cor);

    recebido::Tipo tipo_;
    bool identificado_ = false;
    bool cabecalhoGravado_ = false;
    bool completo_ = false;
    bool emEntradaQt_ = false;
    int codFornec_ = 0;
    QString cnpjDoFornecedor_;   // the CNPJ/CPF the supplier shown was looked up by
    std::vector<recebido::Item> itens_;
    std::vector<recebido::Duplicata> duplicatas_;
};

class TFMPDFInc : public TFDFRecebido {
    Q_OBJECT
public:
    explicit TFMPDFInc(QWidget *pai = nullptr);
};

class TFMDDFInc : public TFDFRecebido {
    Q_OBJECT
public:
    explicit TFMDDFInc(QWidget *pai = nullptr);
};

} // namespace vx
