#pragma once
// The money movement of a date range: sales (orders or confirmations, as the settings
// say), receivables settled, partial payments received, received cheques cleared,
// payables settled, partial payments made and issued cheques cleared.
//
// The same selections feed the four reports: the detailed listing with its totals, the
// lines by kind of movement and form of payment, the same lines per salesperson, and the
// detailed listing per salesperson (inflow only).  A receivable or payable with partial
// payments is represented by them, never by its settlement; a received cheque counts only
// when it cleared and was not returned.  Values go to the database as parameters.

#include "core/db/fixo.h"
#include "core/resultado_regra.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>
#include <vector>

namespace vx::db {
class LinhaLida;
}

namespace vx::moviment {

struct Filtro {
    QDate inicial, final_;
    std::optional<int> codTipo;    // order type ("Tipo Venda"): limits the sales only
    bool vendasSaoPedidos = false; // the settings' PAPedGerarDoc: sales are orders
};

// One selection: its SQL and parameters.  codVend: the grouped detail's salesperson.  The
// partial payments are read through the datasets of finance/dados_parciais.h; the rows of
// the receivables and payables end with a column that is 1 when the document has a live
// partial payment, 0 when it has none.
struct Selecao {
    QStringList sql;
    QVariantList params;
};
Selecao SelecaoVendas(const Filtro &f, std::optional<int> codVend = std::nullopt);
Selecao SelecaoRec(const Filtro &f, std::optional<int> codVend = std::nullopt);
Selecao SelecaoRCh(const Filtro &f, std::optional<int> codVend = std::nullopt);
Selecao SelecaoPag(const Filtro &f);
Selecao SelecaoECh(const Filtro &f);
// The partial payments of the range as the partial-payment datasets read them.
Selecao SelecaoRecPC(const Filtro &f);
Selecao SelecaoPagPC(const Filtro &f);

// A line of the report by form of payment.
struct LinhaClassif {
    QString classif, tipo;
    Fixo ent, saida;
    int quant = 0;
};
// A line of the report by salesperson and form of payment.
struct LinhaVend {
    int codVend = 0;
    QString vend, classif, tipo;
    Fixo valor;
    int quant = 0;
};

// The lines by kind and form of payment, in order of kind and form.
std::vector<LinhaClassif> PorFormaPgto(const Filtro &f);
// The inflow lines per salesperson, in order of name, kind and form.
std::vector<LinhaVend> PorVendedor(const Filtro &f);
// Adds a movement to the lines (found without regard to case, else appended).
void IncMovClassif(std::vector<LinhaClassif> &linhas, const QString &classif, const QString &tipo, Fixo ent, Fixo saida);
void IncMovVend(std::vector<LinhaVend> &linhas, int codVend, const QString &vend, const QString &classif,
                const QString &tipo, Fixo valor);

// The totals of the detailed listing.
struct Totais {
    int qtVendas = 0, qtRec = 0, qtRecPC = 0, qtRCh = 0, qtPag = 0, qtPagPC = 0, qtECh = 0;
    Fixo vendasBruto, vendasLiq, recLiq, recPgto, recPC, rch, pagLiq, pagPgto, pagPC, ech;
    Fixo entradas() const { return vendasLiq + recPgto + recPC + rch; }
    Fixo saidas() const { return pagPgto + pagPC + ech; }
    Fixo saldo() const { return entradas() - saidas(); }
};
// codVend: the inflow of one salesperson only (the per-salesperson listing).
Totais Analitico(const Filtro &f, std::optional<int> codVend = std::nullopt);

// The salespeople (employees whose post is "Vendedor(a)"), by name.
struct Vendedor {
    int codigo = 0;
    QString nome;
};
std::vector<Vendedor> Vendedores();

// True when the range has anything to report in the mode.
bool TemMovimento(const Filtro &f, bool agrupaVendedor, bool analitico);

// The rows of a selection.
std::vector<QVariantList> Linhas(const Selecao &s);
// Each row of a selection as it is read, without keeping them.
void PercorreLinhas(const Selecao &s, const std::function<void(const QVariantList &linha)> &comLinha);
// Each row of a selection read in place as it is fetched (a listing of the year's movement
// reads every column of every row once).
void PercorreLidas(const Selecao &s, const std::function<void(const db::LinhaLida &linha)> &comLinha);
// True when a receivable (payable) row of the selections counts by itself: it has no
// partial payment.
bool ContaRec(const QVariantList &linhaRec);
bool ContaPag(const QVariantList &linhaPag);
bool ContaRec(const db::LinhaLida &linhaRec);
bool ContaPag(const db::LinhaLida &linhaPag);

// The form of payment a sale is booked under (TextoDocVinc's kind).
QString TipoVenda(const Filtro &f, const QVariantList &linhaVenda);

extern const char *const VendedorNaoLocalizado;

// The report a build makes, by "Tipo de Relatório" and "Agrupar Vendedor(a)".
enum class Modo { Analitico, FormaPgto, AnaliticoVendedor, FormaPgtoVendedor };
Modo ModoDe(bool analitico, bool agrupaVendedor);

// The dialog's checks before a build, in its order: salespeople for the grouped detail,
// then the initial and the final date (typed "dd/mm/yy"), then something to report.  A
// refusal gives nullopt, its message in resultado for the dialog to show, and names the
// field to focus (an invalid date's message is the date check's own, already shown).
enum class Foco { Nenhum, TipoVenda, DtInicial, DtFinal };
std::optional<Filtro> ConfereEntrada(const QString &dtInicial, const QString &dtFinal, Modo modo,
                                     std::optional<int> codTipo, bool vendasSaoPedidos, ResultadoRegra &resultado,
                                     Foco *foco = nullptr);

} // namespace vx::moviment
