#pragma once
// The stock report layouts on the report base: stock position and price lists of the
// three kinds of stock, the minimum-stock lists, the entry and exit lists of a period with
// their valuation at the current purchase price, and the inventory books.  Each prints the
// rows of the data-module dataset its dialog (or menu item) selected.

#include "core/db/fixo.h"
#include "reporting/base/TFRPadraoRel.h"

#include <QPointer>

namespace vx::db {
class DataSet;
}

namespace vx::estoque {

// One stock position or price-list layout (TFRPAEst .. TFRMDTPreco), one block or line per
// stock row, no totals.
class LayoutEstoque : public rel::TFRPadraoRel {
    Q_OBJECT
public:
    LayoutEstoque(QObject *dono, const QString &classe);
};

// The minimum-stock list of a kind (TFRPAEstMin, TFRMPEstMin, TFRMDEstMin): finished
// product and raw material print only the rows at or below their minimum and count them in
// the closing line; miscellaneous material prints what its select found.
class LayoutEstoqueMinimo : public rel::TFRPadraoRel {
    Q_OBJECT
public:
    LayoutEstoqueMinimo(QObject *dono, const QString &classe);
    int contagem() const { return contagem_; }
    QPointer<rel::Rotulo> QRLblTotal;

protected:
    void antesImprimir(bool &imprime) override;

private:
    int contagem_ = 0;
    bool conta_ = false;
};

// The entry and exit lists (TFRPAEnt .. TFRMDSaida).  The dialog sets the period text and,
// on raw and miscellaneous material, whether each line is valued at its item's current
// purchase price.
class LayoutMovimento : public rel::TFRPadraoRel {
    Q_OBJECT
public:
    LayoutMovimento(QObject *dono, const QString &classe);
    bool MostraValores = false;
    QPointer<rel::Rotulo> QRLblPeriodo;

protected:
    void antesImprimir(bool &imprime) override;

private:
    void valoriza();
    void dispoeValores();

    QString classe_;
    bool valorizavel_ = false;
    bool entradaMP_ = false;
    QString vrUnit_;
    Fixo vrTotal_;
    bool temEstoque_ = false;
};

// An inventory book (TFRPAInvent, TFRMPInvent, TFRMDInvent, TFRInvent): quantity, unit,
// description, unit value and line value of every line, then the total in figures and in
// words, the place and date, and the signature line.  The dialog fills the labels.
class LayoutInventario : public rel::TFRPadraoRel {
    Q_OBJECT
public:
    LayoutInventario(QObject *dono, const QString &classe, db::DataSet *linhas = nullptr);
    QPointer<rel::Rotulo> QRLblCabec, QRLblRazaoSoc, QRLblCNPJ_CGF, QRLblTtlGeral, QRLblDescrTtlGeral, QRLblCidade,
        QRLbl_Resp, QRLblResp;
};

// The layout of a class name (any of the above); nullptr for another name.  linhas: the
// combined inventory book's lines.
rel::TFRPadraoRel *CriaLayout(const QString &classe, QObject *dono = nullptr, db::DataSet *linhas = nullptr);
// Every layout class name.
QStringList ClassesLayout();
// Registers every layout class in the report registry.
void RegistraRelatoriosEstoque();

// The minimum-stock list of an area ('A', 'M', 'D') shown in the preview; the data
// module's stock dataset already holds the candidate rows (the menu selected them).
void MostraEstoqueMinimo(const QString &classe, QWidget *pai);

} // namespace vx::estoque
