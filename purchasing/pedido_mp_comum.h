#pragma once
// What the purchase-order forms share: the order lookup list FMPPedLoc, the order-item
// lookup list FMPPedItemLoc, the supplier field, reading an order by supplier and number,
// the items of an order or of a confirmation, the size names and the item grid.

#include "core/db/fixo.h"
#include "core/loc/formloc.h"
#include "purchasing/pedido_mp_regras.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

class QCheckBox;
class QLineEdit;
class QTableWidget;

namespace Ui {
class TFMPPedLoc;
class TFMPPedItemLoc;
}

namespace vx {

// The order list, on FModuleMP->IBDSMPPed: live orders of the grid kind ComGrade selects,
// searched by supplier name, newest first within a supplier.
class TFMPPedLoc : public FormLoc {
    Q_OBJECT
public:
    explicit TFMPPedLoc(QWidget *pai = nullptr);
    ~TFMPPedLoc() override;

    bool ComGrade = false;

protected:
    QStringList condicoesExtras() const override;

private:
    Ui::TFMPPedLoc *ui;
};

extern TFMPPedLoc *FMPPedLoc;
TFMPPedLoc *GaranteFMPPedLoc(QWidget *pai);

namespace pedidomp {

// An item of an order or of a confirmation as the forms show it.
struct LinhaItem {
    QString codProd, prod;
    int codCor = 0, codTipo = 0;
    QString cor, tipo;
    std::array<Fixo, QtSlots> qt{};
    std::array<bool, QtSlots> temQt{};
    Fixo vrBruto, vrLiq;
    Fixo qtTotal() const;
    Fixo vrTotal() const;   // qtTotal x net price, four decimals
};

// The live items of the order (tabela "MPPedItem") or of one confirmation ("MPPedItemC",
// codConf given), by product, colour name and type name.
std::vector<LinhaItem> LeItens(const QString &tabela, const QString &codPed, int codFornec,
                               const QString &codConf = QString());

struct PedidoLido {
    QString codigo;
    int codFornec = 0;
    QString fornec;
    bool pj = true;
    QDate data;
    Fixo desc1, desc2;
    bool grade = false;
    Fixo vrBruto, vrLiq;
};

// The order on the current row of a dataset of MPPed rows.
PedidoLido PedidoDe(db::DataSet *ds);
// The live order of that supplier and number (nullopt: none).
std::optional<PedidoLido> LePedido(const QString &codPed, int codFornec);
// The order on which FModuleMP->IBDSMPPed stands (the list's choice).
PedidoLido PedidoAtual();
// Shows the order list for the grid kind; the chosen order, or nullopt when abandoned.
std::optional<PedidoLido> EscolhePedidoMP(bool comGrade, QWidget *pai);

// The supplier field: a typed code must be an integer; the supplier of that code and kind
// (legal person when the box is ticked) is read, else the supplier list is shown.  False
// (refocus) when nothing was chosen.  Fills code and name.
bool SaidaFornecedor(QCheckBox *pj, QLineEdit *codigo, QLineEdit *nome, QWidget *pai);

// Whether the widget is pai or lies inside it (a focus move into a group box).
bool DentroDe(QWidget *w, QWidget *pai);

// A raw-material colour or type field: a typed integer code that names a live row fills
// the name, else the list (lista on ds) is shown.  Colours are written with two digits.
// False (refocus) when the code is not an integer or nothing was chosen.
bool CodigoMP(QLineEdit *codigo, QLineEdit *nome, bool cor, FormLoc *lista, db::DataSet *ds);

// The order shown in the order number field: a typed number must be an integer and is read
// for the supplier in codFornec; when it names no live order the list of the grid kind is
// shown.  nullopt (refocus) when the number is not an integer or nothing was chosen.
std::optional<PedidoLido> PedidoDoCampo(QLineEdit *codPedido, QLineEdit *codFornec, bool comGrade, QWidget *pai);

// The quantity slot i (0-based) of an item form: its field "EdQt<i+1>".
QLineEdit *SlotQt(const QWidget *form, int i);

// The unit price just left: rewritten with two decimals, and the net price after the two
// discounts shown in vrLiq.
void MostraPrecoLiquido(QLineEdit *vrUnit, QLineEdit *vrLiq, const QLineEdit *desc1, const QLineEdit *desc2);

// The item totals of an order or confirmation form.  Without the grid: qtTotal shows the
// quantity times the unit price and tLiqGr the quantity times the net price.  With the
// grid: qtTotal shows the sum of the form's slots and tLiqGr that sum times the net
// price.  Products at four decimals, shown with two.
void TotalizaItemMP(bool comGrade, const QWidget *form, const QLineEdit *qt, const QLineEdit *vrUnit,
                    const QLineEdit *vrLiq, QLineEdit *qtTotal, QLineEdit *tLiqGr);

// The size names of the slots: first series, second series.
struct NomesTamanho {
    QStringList serie1, serie2;
    bool usado(int slot) const;   // 0-based
    QString titulo(int slot) const;
};
NomesTamanho LeTamanhos();

// Fills the read-only item grid: product code, colour code and name, type code and name,
// description, the slots (shown only with the grid, for the named slots), total quantity,
// gross, net and total value.
void PreencheGrade(QTableWidget *grade, const std::vector<LinhaItem> &itens, bool comGrade, const NomesTamanho &nomes);

// Two decimals with a decimal comma ("85,50").
QString Duas(Fixo v);
// A typed number (ValorDigitado; empty or invalid: nullopt).
std::optional<Fixo> Numero(const QString &texto);

} // namespace pedidomp

// The order-item list of the partial confirmation: the items of the loaded order, the
// description search positions on the first item beginning with the text.
class TFMPPedItemLoc : public FormBase {
    Q_OBJECT
public:
    explicit TFMPPedItemLoc(QWidget *pai = nullptr);
    ~TFMPPedItemLoc() override;

    void defineItens(const std::vector<pedidomp::LinhaItem> &itens);
    // The item under the cursor (-1: none).
    int escolhido() const;
    void EdLocChange();

protected:
    void showEvent(QShowEvent *e) override;

private:
    Ui::TFMPPedItemLoc *ui;
    std::vector<pedidomp::LinhaItem> itens_;
};

} // namespace vx
