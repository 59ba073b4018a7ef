#pragma once
// The stock lookup lists that live for the whole run: finished product (FPAProdLoc), raw
// material (FMPProdLoc), miscellaneous material (FMDProdLoc), raw-material colours
// (FMPCorLoc) and types (FMPTipoLoc).
//
// The stock lists search their stock dataset with the colour and type names joined in,
// restricted by the switches the opening form sets, and their "&Incluir" opens the stock
// entry form of their kind and leaves the list open afterwards, on the row the entry saved
// last ("&Exportar" focused, Enter handing it back).

#include "core/loc/formloc.h"

#include <QStringList>

#include <functional>

class QWidget;

namespace vx::estoque {
enum class Material;
}

namespace vx {

class ListaEstoque : public FormLoc {
    Q_OBJECT
public:
    // The select of a search (the parameter BUSCA holds the pattern of the search text).
    virtual QStringList sqlPesquisa() const = 0;

    // Handlers ("&Fazer Busca", "&Incluir").
    void BtnBuscaClick();
    void BtnIncluirClick();

protected:
    explicit ListaEstoque(QWidget *pai = nullptr);

    // After configuraLista: the list's own search and inclusion.
    void configuraEstoque();
    // The list searched by the name of the stock row an entry saved (AbreEntradaEstoque) and
    // standing on that row, "&Exportar" focused; false when it is not found.
    bool mostraGravado(const QStringList &gravado);
    // What "&Incluir" does (the list stays open): the stock row the entry saved last, as
    // AbreEntradaEstoque gives it (none: empty).
    virtual QStringList inclui() { return {}; }
    // Whether "&Incluir" can be used now.
    virtual bool inclusaoPermitida() const { return false; }

    void showEvent(QShowEvent *e) override;

    // The condition of the search text on a name column ("a.Prod").
    static QString condicaoBusca(const QString &coluna);
};

// A product lookup list over one stock table (FPAProdLoc, FMPProdLoc, FMDProdLoc): its
// "&Incluir" opens the stock entry form registered as entrada, usable when PermiteIncluir is
// set and that form is registered.  Each list gives its search and what "&Incluir" does.
class ListaProdutos : public ListaEstoque {
    Q_OBJECT
public:
    bool PermiteIncluir = false;

protected:
    ListaProdutos(const QString &entrada, QWidget *pai);

    bool inclusaoPermitida() const override;
    QString formInclusao() const override;

    // The search of a stock table with the colour and type names joined in, by product
    // name, in name, colour name and type name order; with soDaGrade, only the rows of
    // comGrade's grid kind.
    QStringList pesquisaComNomes(const QString &tabela, estoque::Material material, bool soDaGrade, bool comGrade) const;

private:
    QString entrada_;
};

// The stock row a stock entry form saved last, kept on the form as a QStringList property:
// the product's name, code, colour and type (empty where the stock has none).
inline constexpr const char *ProdutoGravadoNaEntrada = "vx_produtoGravado";

// Opens the stock entry form registered as classe with the grid flag, at the height its
// menu opening gives it (0: as designed); does nothing when the form is not registered.  ajusta, when
// given, runs on the form before it is shown.  Gives the stock row the form saved last
// (ProdutoGravadoNaEntrada), empty when it saved none.
QStringList AbreEntradaEstoque(QWidget *pai, const QString &classe, bool grade, int altura,
                        const std::function<void(QWidget &)> &ajusta = {});

// Makes the lists (children of pai) after the data modules; a list that exists is kept.
// A form that needs a list that was not made makes it on first use (garante...).
void CriaListasEstoque(QWidget *pai);
// Destroys them (before the data modules go).
void DestroiListasEstoque();

// One list of the run, held in its global (FMPCorLoc, FCorLoc, ...): made as a child of pai
// unless it exists, and destroyed (its destructor clears the global).
template <class L>
void CriaLista(L *&lista, QWidget *pai)
{
    if (!lista)
        lista = new L(pai);
}

// The list held in its global, made (child of pai) when it does not exist yet.
template <class L>
L *GaranteLista(L *&lista, QWidget *pai)
{
    CriaLista(lista, pai);
    return lista;
}

template <class L>
void DestroiLista(L *&lista)
{
    delete lista;
    lista = nullptr;
}

} // namespace vx
