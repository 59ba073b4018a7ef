#pragma once
// The order reports: the list of orders with their totals (TFRPAPeds2), the orders with
// their items, each item's confirmed quantities and what is left to confirm (TFRPAPeds),
// and the ordered items grouped by product variant across the orders (TFRPAPedsItem).
// Each reads its rows from a selection (rel_pedidos_periodo_regras.h) and prints them: the
// orders as they are read (PedidosRel: one order held at a time, the report's totals summed
// as it prints; a year holds a hundred thousand of them), an order's items in in-memory
// tables.  An order with a lot prints its lotted items in TFRPAPeds; the grouped layout
// always prints the items as ordered.

#include "core/db/fixo.h"
#include "core/db/fontedados.h"
#include "reporting/base/TFRPadraoRel.h"
#include "sales/rel_pedidos_periodo_regras.h"

#include <QDate>
#include <QObject>
#include <QVariant>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace vx::db {
class CursorLido;
class TabelaMemoria;
class Transacao;
}

namespace vx::vendas {

// One order as the order reports print it, compact (a year holds a hundred thousand): its
// texts one after another in one string.
struct PedidoRel {
    enum Texto { Codigo, Pgto, Tipo, Cliente, Vend, Desc1, Desc2, Textos };
    enum Numero { CodCliente, CodVend, Lote, Numeros };
    // A text (at most 60 characters).
    QString texto(Texto t) const
    {
        const int de = t == Codigo ? 0 : fim_[t - 1];
        return textos_.mid(de, fim_[t] - de);
    }
    // Every text at once, in the order of Texto.
    void defineTextos(const std::array<QString, Textos> &v);
    // A whole number: null (invalid QVariant of int) when empty.
    QVariant numero(Numero n) const;
    void defineNumero(Numero n, const QVariant &v);
    int numeroOuZero(Numero n) const { return numeros_[n]; }

    QDate dtPedido;                                            // invalid when the order has none
    Fixo vrBruto, vrLiq;
    Fixo qtExp, vrExpTtl, vrFinal;                             // display stands (0 without them)

private:
    QString textos_;
    std::array<quint16, Textos> fim_{};
    std::array<qint32, Numeros> numeros_{};
    quint8 nulos_ = 0;                                         // a bit per Numero
};

// The orders a report prints, in the selection's order: the report's data source.  The
// orders are read as the report walks them, one held at a time: each walk from the first
// order reads the selection again, in a snapshot of its own that ends with the walk.  The
// fields are read by the names the layouts give them (Codigo, DtPedido, Pgto, Tipo,
// CodCliente, Cliente, CodVend, Vend, VrBruto, Desc1, Desc2, VrLiq, Lote, QtExp, VrExpTtl,
// VrFinal; any letter case) and shown as an in-memory table shows such fields: dates
// "dd/mm/yy", nulls as "".
class PedidosRel : public QObject, public db::FonteDados {
public:
    explicit PedidosRel(QObject *dono = nullptr);
    ~PedidosRel() override;

    // Reads the first order of the selection (CarregaPedidosRel).
    void abre(const SelecaoRelPed &s);
    bool isEmpty() const { return vazio_; }
    void first() { primeiro(); }
    // The current order (the last one past the last, an empty one without orders).
    const PedidoRel &atual() const { return atual_; }

    QString nomeFonte() const override { return QStringLiteral("CDSPed"); }
    bool ativa() const override { return true; }
    void primeiro() override;
    void proximo() override;
    bool fimDados() const override { return fim_; }
    // The orders read so far in this walk: the count is known only at its end.
    int quantidade() const override { return lidos_; }
    int numeroRegistro() const override { return lidos_; }
    QStringList nomesCampos() const override;
    bool temCampo(const QString &nome) const override;
    QVariant valorCampo(const QString &nome) const override;
    QString textoCampo(const QString &nome) const override;
    // By position (the layouts' fields read once by name): the fields never change.
    quint64 geracaoCampos() const override { return geracao_; }
    int posicaoCampo(const QString &nome) const override;
    QVariant valorNaPosicao(int posicao) const override;
    QString textoNaPosicao(int posicao) const override;
    int fixoNaPosicao(int posicao, qint64 &bruto) const override;

private:
    void inicia();
    void fecha();
    bool leProximo();

    SelecaoRelPed selecao_;
    bool comExp_ = false;
    std::unique_ptr<db::Transacao> leitura_;
    std::unique_ptr<db::CursorLido> cursor_;
    PedidoRel atual_;
    QByteArray codigo_;   // the current order's code as read, to tell its rows from the next's
    bool pendente_ = false;   // the cursor is on the first row of the next order
    bool avancou_ = false;   // proximo was called since the selection was last read
    bool fim_ = true, vazio_ = true;
    int lidos_ = 0;
    const quint64 geracao_ = db::NovaGeracaoCampos();
};

// The orders of the selection, with their display stands summed over their live
// confirmations unless the settings say the payment is on the order (PAPedGerarDoc).
void CarregaPedidosRel(PedidosRel &t, const SelecaoRelPed &s);
// The live items of an order: the lotted items when it has a lot.
void CarregaItensPedidoRel(db::TabelaMemoria &t, const QString &codPed, bool temLote);
// The live confirmed items of an order item (product, colour, type and grid).
void CarregaItensConfRel(db::TabelaMemoria &t, const QString &codPed, const QString &codProd, const QString &codCor,
                         const QString &codTipo, const QString &grade);
// Every live ordered item of the selected orders, by product name, product, colour name,
// colour, type name, type and grid.
void CarregaItensAgrupadosRel(db::TabelaMemoria &t, const SelecaoRelPed &s);

class TFRPAPeds2 : public rel::TFRPadraoRel {
    Q_OBJECT
public:
    explicit TFRPAPeds2(QObject *dono = nullptr);
    PedidosRel *CDSPed = nullptr;

protected:
    void antesImprimir(bool &imprime) override;

private:
    int qt_ = 0;
    Fixo soma_[5];   // VrBruto, VrLiq, QtExp, VrExpTtl, VrFinal
    bool semExp_ = false;
};

class TFRPAPeds : public rel::TFRPadraoRel {
    Q_OBJECT
public:
    explicit TFRPAPeds(QObject *dono = nullptr);
    bool ComGrade = true;
    bool NovaPagina = false;
    PedidosRel *CDSPed = nullptr;
    db::TabelaMemoria *CDSItem = nullptr;
    db::TabelaMemoria *CDSItemC = nullptr;

protected:
    void antesImprimir(bool &imprime) override;

private:
    RestanteRelPed restante_;
    bool semExp_ = false;
};

class TFRPAPedsItem : public rel::TFRPadraoRel {
    Q_OBJECT
public:
    explicit TFRPAPedsItem(QObject *dono = nullptr);
    bool ComGrade = true;
    db::TabelaMemoria *CDSItem = nullptr;

protected:
    void antesImprimir(bool &imprime) override;

private:
    Fixo slots_[15];
};

void RegistraRelatoriosPedidos();

} // namespace vx::vendas
