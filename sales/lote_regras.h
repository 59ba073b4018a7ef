#pragma once
// Production lots, without widgets: the generation run (orders without a lot admitted up
// to a target quantity, their items merged, composite colours split, lotted items written,
// the lot and the orders it looked at recorded), the printout of the run's memo on the
// text printer, and the cancellation of a lot.
//
// The generation checks every admitted order (its composite colours above all) before it
// writes anything, and then writes the lotted items, the orders' lot number, the lot's
// order list and the lot row in one transaction, with the admitted orders locked: a
// failure leaves no order with a lot number that has no lot row.  The cancellation refuses
// to free orders that have confirmations (those read the lotted items).

#include "core/db/fixo.h"
#include "core/resultado_regra.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace vx {
class TPLPT;
}

namespace vx::vendas {

struct ParametrosLote {
    QString alvo;        // "Qt. para o Lote" as typed
    bool comGrade = false;
    QVariant tipoVenda;  // PAPEDTIPO code, or invalid for every sale type
};

struct PedidoLote {
    QString codPed;
    Fixo quant;
    bool gerar = false;
    QString codCliente;
    QString cliente;
};

// The orders a run analysed, in the order of the memo (taken orders first, each group by
// order code).  A factory that does not use lots has every order of its history here, so
// they are kept packed: the codes side by side, each client once.  Copies share the list.
class PedidosLote {
public:
    PedidosLote();
    size_t size() const;
    bool empty() const { return size() == 0; }
    PedidoLote operator[](size_t i) const;
    QString codPed(size_t i) const;
    bool gerado(size_t i) const;
    Fixo quant(size_t i) const;
    // The memo line of the i-th order (LinhaMemoPedido of it).
    QString linhaMemo(size_t i) const;

    // Building (before the list is shared).
    void acrescenta(const QString &codPed, Fixo quant, const QString &codCliente, const QString &cliente);
    void defineGerado(size_t i, bool gerar);
    // Puts the taken orders first, keeping each group's order.
    void tomadosPrimeiro();

private:
    struct Dados;
    std::shared_ptr<Dados> d;
};

// The memo of a run: the lines before the orders, a line for every order analysed (made
// when asked for, from the packed list) and the lines after.  Reads as a list of lines.
class MemoLote {
public:
    MemoLote &operator<<(const QString &linha);
    // From here on the orders' lines follow the lines given so far.
    void poePedidos(const PedidosLote &pedidos);

    int size() const;
    bool isEmpty() const { return size() == 0; }
    QString value(int i) const;   // empty outside the memo
    int indexOf(const QString &linha) const;
    bool contains(const QString &linha) const { return indexOf(linha) >= 0; }
    QStringList mid(int pos, int n = -1) const;
    // Every line (for the printer).
    QStringList linhas() const { return mid(0); }
    // The lines joined by '\n', built in one buffer.
    QString texto() const;

private:
    QStringList antes_, depois_;
    PedidosLote pedidos_;
    bool comPedidos_ = false;
};

// What a run left: its state, the lot, the orders, the memo (given back whatever the outcome:
// done with "Rotina concluída" and the lot made; the refusal, no candidate order or a
// composite colour without definition; or the conflict).
struct LoteGerado {
    enum class Estado { SemPedido, Concluido, Interrompido };
    Estado estado = Estado::SemPedido;
    int lote = 0;                      // 0: no number drawn
    Fixo total;                        // quantity written into lotted items
    PedidosLote pedidos;               // taken orders first, each group by order code
    MemoLote memo;
};

// Width of the memo's lines of "=" and "-".
constexpr int LarguraMemoLote = 80;

// The generation run.  `passo` (optional) is called after every order, line and item so
// the caller can move its progress bars and repaint.
ResultadoRegraCom<LoteGerado> GeraLote(const ParametrosLote &p, const std::function<void()> &passo = {});

// The memo line of one order: code right-aligned in 7, two blanks, status in 10, two
// blanks, client code, " - ", client name.
QString LinhaMemoPedido(const PedidoLote &p);

// Prints the memo on the text printer: port from key PORT of section "BEFORE_PALOTGERAR"
// of the program's INI (the settings row's PRNLPT when blank), control strings of that
// section replacing the printer's; a bold heading, then every line condensed and without
// accents, and a page eject.  An empty memo prints nothing (false).
bool ImprimeMemoLote(const QStringList &memo, TPLPT &impressora, const QString &arquivoIni, const QString &portaPadrao);

// ---------------------------------------------------------------------------------------
// Cancellation

struct LoteLido {
    bool existe = false;
    bool cancelado = false;
    int id = 0;
    QDate dtInicial, dtFinal;
    QString hsInicial, hsFinal, usuario;
};
LoteLido LeLote(int numero);

// Orders of the lot that have live confirmations (empty: none).
QStringList PedidosConfirmadosDoLote(int numero);

// Frees every order of the lot (its lotted items deleted, its lot number emptied) and,
// when the lot row exists and is not cancelled yet, stamps it cancelled with `motivo`
// (cut to 250 characters); one transaction.  Refuses, with a message naming them, when
// an order of the lot has confirmations.  PALOTEPED is left as it is.
ResultadoRegra CancelaLote(int numero, const QString &motivo, const std::function<void()> &passo = {});

// The question texts of the cancellation.
QString PerguntaLote(const LoteLido &l);
QString PerguntaLoteDefinitivo();

} // namespace vx::vendas
