#pragma once
// The printed confirmation of an order, in the six layouts the settings choose between
// (CONTROLE.TipoPAPedC), one family on the report base:
//
//   TFRPAConfP      two lines per confirmed item (the default)
//   TFRPAConfP002   one line per item, without sizes and gross value
//   TFRPAConfP003   a line pair per product code, its items summed
//   TFRPAConfP004   a line pair per product and size series, from the size pivot
//   TFRPAConfP005   one line per product code, values only
//   TFRPAConfP006   as 004, with a short client block
//
// and a seventh, TFRPAPedC (one line per item in a table of ten columns ending with the
// gross and net totals of the line), registered for the layout designer like the others
// but chosen by no setting.
//
// The layouts read the data modules' datasets as ListaConf leaves them: the confirmation
// (FModulePA->IBDSPAPedC), its items (IBDSPAPedItemC), the order, its client, the size
// names, the company, and the receivables and cheques that pay it (FModuleDoc); "004" and
// "006" read the size pivot CDSPAConfItem.  The per-product layouts sum a product's items
// wherever they stand among the confirmation's items.

#include "reporting/base/TFRPadraoRel.h"

#include <QPointer>
#include <QString>

#include <functional>

namespace vx::db {
class DataSet;
class TabelaMemoria;
}

namespace vx {

enum class LayoutConf { Padrao, P002, P003, P004, P005, P006, PedC };
LayoutConf LayoutConfDe(const QString &tipoPAPedC);

// The size pivot: one row per product code and size series, its items merged (quantities
// and values summed, the lowest and highest slot with a quantity, the colour, type, grid
// and unit of the last item merged); rows read first series first, then by product name.
db::TabelaMemoria &CDSPAConfItem();
void PreencheConfItem(db::TabelaMemoria &t, db::DataSet &itens);

// The size range of slots minimo..maximo: the name of the lowest, " à " and the name of
// the highest when they differ; "" when there is no slot (minimo > maximo).  Names from
// FModulePA->IBDSTamanho, first or second series.
QString FaixaTamanhos(int minimo, int maximo, bool primeiraSerie);

class RelConf : public rel::TFRPadraoRel {
    Q_OBJECT
public:
    LayoutConf layout() const { return layout_; }
    // The lines printed for the items (filled when printing starts).
    db::TabelaMemoria *Linhas() const { return linhas_; }

protected:
    RelConf(QObject *dono, LayoutConf layout, const QString &nome);
    void antesImprimir(bool &imprime) override;

private:
    void criaCabecalho();
    void criaCliente();
    void criaItens();
    void criaTotais();
    void criaDocumentos();
    void preencheLinhas(bool grade);

    LayoutConf layout_;
    db::TabelaMemoria *linhas_ = nullptr;
    QString totalQt_;
};

class TFRPAConfP : public RelConf {
public:
    explicit TFRPAConfP(QObject *dono = nullptr) : RelConf(dono, LayoutConf::Padrao, QStringLiteral("FRPAConfP")) {}
};
class TFRPAConfP002 : public RelConf {
public:
    explicit TFRPAConfP002(QObject *dono = nullptr) : RelConf(dono, LayoutConf::P002, QStringLiteral("FRPAConfP002")) {}
};
class TFRPAConfP003 : public RelConf {
public:
    explicit TFRPAConfP003(QObject *dono = nullptr) : RelConf(dono, LayoutConf::P003, QStringLiteral("FRPAConfP003")) {}
};
class TFRPAConfP004 : public RelConf {
public:
    explicit TFRPAConfP004(QObject *dono = nullptr) : RelConf(dono, LayoutConf::P004, QStringLiteral("FRPAConfP004")) {}
};
class TFRPAConfP005 : public RelConf {
public:
    explicit TFRPAConfP005(QObject *dono = nullptr) : RelConf(dono, LayoutConf::P005, QStringLiteral("FRPAConfP005")) {}
};
class TFRPAConfP006 : public RelConf {
public:
    explicit TFRPAConfP006(QObject *dono = nullptr) : RelConf(dono, LayoutConf::P006, QStringLiteral("FRPAConfP006")) {}
};

class TFRPAPedC : public RelConf {
public:
    explicit TFRPAPedC(QObject *dono = nullptr) : RelConf(dono, LayoutConf::PedC, QStringLiteral("FRPAPedC")) {}
};

RelConf *CriaLayoutConf(LayoutConf layout, QObject *dono = nullptr);

// Reads the confirmation codConf of order codPed with its order, client, items, size names
// and payments, prints it in the configured layout and offers further copies.
void ListaConf(const QString &codPed, const QString &codConf);

// Where a print goes; tests install their own, an empty function puts the printer back.
void InstalaSaidaConf(std::function<void(rel::Relatorio &)> imprime);

void RegistraRelatoriosConf();

} // namespace vx
