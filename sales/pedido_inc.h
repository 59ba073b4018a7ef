#pragma once
// The order entry form TFPAPedInc: the header (client, salesperson, payment form, sale
// type, price table), loading an order with its guards, the item panel (product, colour,
// type, price, quantities by grid or in one quantity), adding and removing items with the
// stock debit, the totals, the financing rate, re-pricing, and closing an order with its
// payment and print.  The writes go through sales/entrada_pedido_regras.h, one
// transaction per user action.

#include "core/db/fixo.h"
#include "core/ui/formbase.h"
#include "sales/entrada_pedido_regras.h"

#include <QList>
#include <QStringList>

#include <array>
#include <initializer_list>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace Ui {
class TFPAPedInc;
}

namespace vx {

class TFPAPedInc : public FormBase {
    Q_OBJECT
public:
    explicit TFPAPedInc(QWidget *pai = nullptr);
    ~TFPAPedInc() override;

    // Set by the opener.
    bool ComGrade = false;
    QString TipoComiss;

    // Handlers (public so the opener's tests can drive them like a user).
    void FormShow();
    void LimpaPedido(bool comFoco = true);
    bool EdCodPedidoExit();
    bool MEdDtPedidoExit();
    bool EdCodVendExit();
    bool EdCodClienteExit();
    bool REdComissExit();
    bool EdCodTabelaExit();
    bool DBLkupCBoxFPgtoExit();
    bool GrpBoxProdutoEnter();
    bool EdCodProdExit();
    bool EdCodCorExit();
    bool EdCodTipoExit();
    bool CBoxGradeExit();
    // The price step of the item panel; recalculo: the re-price of RecalculaItens.
    bool PnlQtVrEnter(bool recalculo = false);
    bool REdVrUnitExit();
    bool IEdQtExit(bool reencheSlots = true);
    void PnlQuantEnter();
    // The quantity and totals of the item from its slots, as they stand.
    void MostraSomaDosSlots();
    bool PnlQuantExit();
    void BtnAcrescClick();
    void BtnEliminarClick();
    void BtnNovoClick(bool listar = false);
    void AtualizaTotais();
    void AplicaTxFinanc();
    void RecalculaItens();
    bool VerificaDocVinc();
    void LimpaItem();
    // F10: the payment of the order now, then a new order.
    void FechaComPagamento();

    // The items shown in the grid (one per live item of the order).
    struct LinhaItem {
        int codigo = 0;
        QString codProd, prod, codCor, cor, codTipo, tipo, grade, unid, obs;
        Fixo vrBruto, vrLiq, qtGrade, comiss;
        std::array<Fixo, 15> qt{};
        Fixo qtTotal() const;
    };
    const std::vector<LinhaItem> &itens() const { return itens_; }
    QString numeroPedido() const;

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;
    // The arrow keys open the payment-form and sale-type lists instead of changing the
    // choice unseen.
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    // The constructor's steps.
    void achaComponentes();
    void montaGradeItens();
    void defineRegrasDeSaida();
    void ligaBotoes();
    template <class W = QLineEdit>
    W *w(const char *nome) const
    {
        return findChild<W *>(QLatin1String(nome));
    }
    void focoMudou(QWidget *antigo, QWidget *novo);
    void AbreItens(const QString &codPed);
    bool carregaPedido(const QString &codPed);
    vendas::CabecalhoPedido cabecalho() const;
    void preencheCombos();
    int codPgto() const;
    int codTipo() const;
    Fixo taxaFinanc() const;
    bool temItens() const { return !itens_.empty(); }
    void TotalizaItem();
    void CarregaUnidades(const QString &unidEstoque);
    Fixo somaQt() const;
    int itemIgual() const;
    bool semItem() const;
    // Product, colour, type and grid of the item on the panel, as one text.
    QString chaveItem() const;
    bool pagamento();
    void falta(QWidget *campo, const QString &nome);
    // A field that must be filled in: the widget, whether it is empty, its name in the message.
    struct Exigido {
        QWidget *campo;
        bool vazio;
        const char *nome;
    };
    // The first of campos left empty gets falta(); false when there was one.
    bool exigidos(std::initializer_list<Exigido> campos);
    bool dataPedidoVazia() const;
    Exato fatorDe(const QString &codProd, const QString &codCor, const QString &codTipo, const QString &unid);

    Ui::TFPAPedInc *ui;
    QLineEdit *EdCodPedido, *EdCodTabela, *EdTabela, *MEdDtPedido, *EdNumOrdem, *EdCodVend, *EdVend, *EdCodCliente,
        *EdCliente, *REdComiss, *EdObs, *REdTBrPed, *REdTLiqPed, *EdCodProd, *EdProd, *EdCodCor, *EdTipoCor, *EdCodTipo,
        *EdTipo, *REdVrUnit, *IEdQt, *REdVrLiq, *REdComissItem, *EdObsItem, *IEdQtTotal, *REdTLiqGr;
    QComboBox *DBLkupCBoxFPgto, *DBLkupCBoxPAPedTipo, *CBoxGrade, *CBoxUnid;
    QRadioButton *RBtnPJ, *RBtnPF;
    QLabel *PnlUltCod, *PnlItens;
    QPushButton *BtnAcresc, *BtnEliminar, *BtnListar, *BtnNovo, *BtnAbandonar;
    QTableWidget *DBGrdItem;
    QWidget *PnlQtVr, *PnlQt, *PnlQuant, *GrpBoxProduto;
    QList<QLineEdit *> EdQt;

    std::vector<LinhaItem> itens_;
    QString precoRegistrado_;
    // The item (chaveItem) for which the price step last ran; empty after the item is cleared.
    QString precoDoItem_;
    QString tabelaAnterior_;
    std::array<Fixo, 15> qtPadrao_{};
    QString unidEstoque_;
    QString lote_;
    QStringList nomesTamanho_;
    // The header as stored (for the payment-form question).
    int codPgtoGravado_ = -1;
    QString pgtoGravado_;
    bool gradeAberta_ = false;
    bool docsCarregados_ = false;
    bool fechando_ = false;
    bool semSaida_ = false;
    // The focus goes back to a size after the sizes were refused: no entering of the panel.
    bool voltaAoTamanho_ = false;
};

} // namespace vx
