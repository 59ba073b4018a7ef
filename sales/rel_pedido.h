#pragma once
// The seven print layouts of a sales order, one family on the report base: a shared header
// (company, telephone, order number), a shared title (order data and the client), a body
// that differs by layout, and a shared end (receivables, cheques, totals, size totals,
// observation).  ListaPedido chooses, prepares and prints them.
//
//   TFRPAPed            standard: items grouped by product, with a grid line per item
//   TFRPAPed2           values on the product line, the item observation on its own band
//   TFRPAPed3           items in type order, a page per type, no totals
//   TFRPAPed4           as TFRPAPed2 without the gross price, with the type
//   TFRPAPed5           one line pair per product, colour and type of the in-memory table
//   TFRPAPedGroupTipo   one line per colour and type of the in-memory table, by type
//   TFRPAPedGroupTipo2  as the last, the type on the colour line
//
// The item layouts read FModulePA->IBDSPAPedItem, the in-memory ones vendas::CDSPAPedItem();
// both as the caller left them.

#include "reporting/base/TFRPadraoRel.h"
#include "sales/pedido_regras.h"

#include <QList>
#include <QPointer>

namespace vx {

class RelPedido : public rel::TFRPadraoRel {
    Q_OBJECT
public:
    vendas::LayoutPedido layout() const { return layout_; }
    bool memoria() const;   // reads the in-memory table

    // The price and money controls, which ListaPedido switches off when values are not shown.
    QList<rel::Elemento *> ControlesValores() const { return valores_; }

    QPointer<rel::Banda> ColumnHeaderBand1;
    QPointer<rel::SubDetalhe> QRSubDetail1;   // size line (the items)
    QPointer<rel::SubDetalhe> QRSubDetail2;   // receivables
    QPointer<rel::SubDetalhe> QRSubDetail3;   // cheques
    QPointer<rel::Banda> SummaryBand1;
    QPointer<rel::Banda> ChildBand1;          // size totals
    QPointer<rel::BandaGrupo> QRGroup1, QRGroup2, QRGroup3, QRGroup4;

protected:
    RelPedido(QObject *dono, vendas::LayoutPedido layout, const QString &nome);
    void antesImprimir(bool &imprime) override;

private:
    void criaCabecalho();
    void criaTitulo();
    void criaCorpoItens();
    void criaCorpoMemoria();
    void criaFim();
    rel::Elemento *valor(rel::Elemento *e);
    void QRSubDetail1BeforePrint();
    void ChildBand1BeforePrint();
    void ObsBeforePrint(rel::Banda &b);
    // The phases of antesImprimir.
    void escondeGruposDoLayout();
    void mostraTamanhos();
    void alturasDaGrade();
    void colunasDaGrade();
    void mostraCliente(const QVariant &codCliente);
    void mostraTabela(const QVariant &codTabela);
    int quantidadeSlots() const { return memoria() ? 30 : 15; }

    vendas::LayoutPedido layout_;
    QList<rel::Elemento *> valores_;
    Fixo acum_[30];
    bool grade_ = false;
};

class TFRPAPed : public RelPedido {
public:
    explicit TFRPAPed(QObject *dono = nullptr) : RelPedido(dono, vendas::LayoutPedido::Padrao, QStringLiteral("FRPAPed")) {}
};
class TFRPAPed2 : public RelPedido {
public:
    explicit TFRPAPed2(QObject *dono = nullptr) : RelPedido(dono, vendas::LayoutPedido::Ped2, QStringLiteral("FRPAPed2")) {}
};
class TFRPAPed3 : public RelPedido {
public:
    explicit TFRPAPed3(QObject *dono = nullptr) : RelPedido(dono, vendas::LayoutPedido::Ped3, QStringLiteral("FRPAPed3")) {}
};
class TFRPAPed4 : public RelPedido {
public:
    explicit TFRPAPed4(QObject *dono = nullptr) : RelPedido(dono, vendas::LayoutPedido::Ped4, QStringLiteral("FRPAPed4")) {}
};
class TFRPAPed5 : public RelPedido {
public:
    explicit TFRPAPed5(QObject *dono = nullptr) : RelPedido(dono, vendas::LayoutPedido::Ped5, QStringLiteral("FRPAPed5")) {}
};
class TFRPAPedGroupTipo : public RelPedido {
public:
    explicit TFRPAPedGroupTipo(QObject *dono = nullptr) : RelPedido(dono, vendas::LayoutPedido::GroupTipo, QStringLiteral("FRPAPedGroupTipo")) {}
};
class TFRPAPedGroupTipo2 : public RelPedido {
public:
    explicit TFRPAPedGroupTipo2(QObject *dono = nullptr) : RelPedido(dono, vendas::LayoutPedido::GroupTipo2, QStringLiteral("FRPAPedGroupTipo2")) {}
};

// A new report form of that layout.
RelPedido *CriaLayoutPedido(vendas::LayoutPedido layout, QObject *dono = nullptr);
// Registers the seven classes by name (the layout designer finds them from the footer code).
void RegistraRelatoriosPedido();

} // namespace vx
