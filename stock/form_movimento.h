#pragma once
// The base of the stock entry and exit forms: the fields both have (date, item, supplier,
// quantities), the item lookup lists, reading the stock row of the item typed, and the
// reset after each movement.  Each form adds its own panel and its saving.

#include "core/ui/formbase.h"
#include "stock/movimento_regras.h"

#include <QStringList>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace vx {

class MovimentoEstoque : public FormBase {
    Q_OBJECT
public:
    bool ComGrade = false;

    // Handlers both forms share.
    void FormShow();
    bool MEdDtLancExit();
    // The checks of the colour and type codes; leaving them looks them up.
    bool codigoCorValido();
    bool codigoTipoValido();
    bool EdCodCorExit();
    bool EdCodTipoExit();
    bool EdCodFornecExit();
    virtual void LimpaCampos();

protected:
    MovimentoEstoque(estoque::Familia f, QWidget *pai);
    void showEvent(QShowEvent *e) override;

    template <class W = QLineEdit>
    W *w(const char *nome) const
    {
        return findChild<W *>(QLatin1String(nome));
    }
    // Finds the fields every movement form has (after setupUi).
    void achaCampos();
    // The rules of the fields every movement form has: the date checked, the colour, type
    // and supplier codes checked and looked up on leaving.
    void regrasDoItem();
    db::DataSet *estoque() const;
    estoque::ItemEstoque itemDigitado() const;
    bool noItem(db::DataSet *ds) const;
    bool escolheNaLista();
    void mostraNomes();
    // The stock rows of the product code typed (every colour and type, or every supplier).
    void abreProduto(db::DataSet *ds, const QString &codProd);
    // The stock row of the whole item typed, unless ds already stands on it.
    void abreItemDigitado(db::DataSet *ds);
    // The product found shown in the item fields (the colour and type or the supplier when
    // one row names them).  True when colour and type are named and known, so the focus
    // may move on; the miscellaneous-material form puts the focus on the person kind.
    bool mostraProduto(db::DataSet *ds, bool escolhido);
    // A stock row kept with or without the grid that differs from the form's: the warning
    // and the form cleared; false then.
    bool confereGrade(db::DataSet *ds);
    // The quantities typed (per slot with the grid, else the one quantity).
    estoque::QuantMovimento quantDigitada() const;

    estoque::Familia familia_;
    QStringList nomesSlots_;
    QList<QLineEdit *> slots_;
    QLineEdit *EdCodProd = nullptr, *EdProd = nullptr, *EdCodCor = nullptr, *EdNomeCor = nullptr,
              *EdCodTipo = nullptr, *EdNomeTipo = nullptr, *EdCodFornec = nullptr, *EdFornec = nullptr,
              *MEdDtLanc = nullptr, *IEdQt = nullptr;
    QCheckBox *ChBoxPJ = nullptr;
    QPushButton *BtnGravar = nullptr;
};

} // namespace vx
