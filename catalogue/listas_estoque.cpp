#include "catalogue/listas_estoque.h"

#include "core/db/dataset.h"
#include "core/menus/registro_formularios.h"
#include "core/ui/modal.h"
#include "catalogue/regras_estoque.h"
#include "catalogue/tfmdprodloc.h"
#include "catalogue/tfmpcorloc.h"
#include "catalogue/tfmpprodloc.h"
#include "catalogue/tfmptipoloc.h"
#include "catalogue/tfpaprodloc.h"

#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace vx {

ListaEstoque::ListaEstoque(QWidget *pai) : FormLoc(pai) {}

QString ListaEstoque::condicaoBusca(const QString &coluna)
{
    // The name as stored (the stock registers keep it in upper case): a name stored
    // otherwise is not found by its letters typed in upper case.
    return coluna + QStringLiteral(" like cast(:BUSCA as varchar(250)) escape '\\'");
}

void ListaEstoque::configuraEstoque()
{
    disconnect(BtnBusca, &QPushButton::clicked, this, nullptr);
    connect(BtnBusca, &QPushButton::clicked, this, [this] { BtnBuscaClick(); });
    if (BtnIncluir) {
        disconnect(BtnIncluir, &QPushButton::clicked, this, nullptr);
        connect(BtnIncluir, &QPushButton::clicked, this, [this] { BtnIncluirClick(); });
    }
}

void ListaEstoque::showEvent(QShowEvent *e)
{
    if (BtnIncluir)
        BtnIncluir->setEnabled(inclusaoPermitida());
    FormLoc::showEvent(e);
}

void ListaEstoque::BtnBuscaClick()
{
    dataSet()->close();
    dataSet()->limpaParametros();
    // Names are compared as stored with the search text as typed (upper case).
    executaBusca(sqlPesquisa());
}

void ListaEstoque::BtnIncluirClick()
{
    if (!BtnIncluir || !BtnIncluir->isEnabled() || !confereInclusao())
        return;
    const QStringList gravado = inclui();
    if (mostraGravado(gravado))
        return;
    // Nothing saved: the rows the entry left in the dataset are the list's, "&Exportar"
    // handing back their current row.
    tomaLinhasDoCadastro();
    if (!BtnExportar->isEnabled())
        BtnBusca->setFocus();
}

bool ListaEstoque::mostraGravado(const QStringList &gravado)
{
    if (gravado.size() < 2 || gravado.at(0).isEmpty() || gravado.at(1).isEmpty())
        return false;
    // The entry closes the stock dataset after each save: the product saved last is searched
    // by its name, and its row (by its whole key) made the current one.
    EdLoc->setText(gravado.at(0));
    BtnBuscaClick();
    db::DataSet *ds = dataSet();
    if (!ds->active() || ds->isEmpty())
        return false;
    QStringList campos{QStringLiteral("CODPROD")};
    QVariantList valores{gravado.at(1)};
    const char *outros[] = {"CODCOR", "CODTIPO"};
    for (int i = 0; i < 2; ++i)
        if (!gravado.value(i + 2).isEmpty()) {
            campos << QLatin1String(outros[i]);
            valores << gravado.value(i + 2);
        }
    // The search chose the first row of that name; the saved one is chosen in its place.
    if (!ds->locate(campos, valores) || !linhaEscolhida() || !BtnExportar->isEnabled())
        return false;
    BtnExportar->setFocus();
    return true;
}

ListaProdutos::ListaProdutos(const QString &entrada, QWidget *pai) : ListaEstoque(pai), entrada_(entrada) {}

bool ListaProdutos::inclusaoPermitida() const
{
    return PermiteIncluir && FormRegistrado(entrada_);
}

QString ListaProdutos::formInclusao() const
{
    return entrada_;
}

QStringList ListaProdutos::pesquisaComNomes(const QString &tabela, estoque::Material material, bool soDaGrade,
                                            bool comGrade) const
{
    // Walked by the names' index, each name's rows sorted by their colour and type names: no
    // sort of the whole stock (an empty search lists it all).
    QStringList condicoes{QStringLiteral("a.Prod like :VX_BUSCA escape '\\'")};
    if (soDaGrade)
        condicoes << (comGrade ? QStringLiteral("a.Grade = 'Sim'") : QStringLiteral("a.Grade <> 'Sim'"));
    return {estoque::SelectComNomesAgrupado(tabela, material, condicoes, {QStringLiteral("a.Prod")}, QStringLiteral("a.Prod"),
                                            QStringLiteral("a.Prod, b.Tipo, c.Tipo"),
                                            {{QStringLiteral("BUSCA"), QStringLiteral("varchar(250)")}})};
}

QStringList AbreEntradaEstoque(QWidget *pai, const QString &classe, bool grade, int altura,
                               const std::function<void(QWidget &)> &ajusta)
{
    if (TipoRegistroDoForm(classe) != TipoRegistro::Form)
        return {};
    AjustesAbertura a;
    a.Grade = grade;
    QPointer<QDialog> f = FabricaDoForm(classe)(pai, a);
    if (!f)
        return {};
    if (altura > 0)
        f->resize(f->width(), altura);
    if (ajusta)
        ajusta(*f);
    ExecutaModal(*f);
    const QStringList gravado = f ? f->property(ProdutoGravadoNaEntrada).toStringList() : QStringList();
    delete f.data();
    return gravado;
}

void CriaListasEstoque(QWidget *pai)
{
    CriaLista(FPAProdLoc, pai);
    CriaLista(FMPProdLoc, pai);
    CriaLista(FMDProdLoc, pai);
    CriaLista(FMPCorLoc, pai);
    CriaLista(FMPTipoLoc, pai);
}

void DestroiListasEstoque()
{
    DestroiLista(FPAProdLoc);
    DestroiLista(FMPProdLoc);
    DestroiLista(FMDProdLoc);
    DestroiLista(FMPCorLoc);
    DestroiLista(FMPTipoLoc);
}

} // namespace vx
