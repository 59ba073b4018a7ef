/*
 * Lists finished-product stock rows and lets the user include a product from the list. sqlPesquisa
 * builds the search from FiltraGrade and ComGrade, and inclui may change ComGrade before it opens
 * the entry form. Both switches live in the shared form FPAProdLoc and last until someone sets
 * them again.
 */
#include "catalogue/tfpaprodloc.h"

#include "ui_TFPAProdLoc.h"

#include "core/controle.h"
#include "core/menus/registro_formularios.h"
#include "core/mensagens.h"
#include "core/modulos/tfmodulepa.h"
#include "catalogue/regras_estoque.h"

#include <QTableView>

#include <stdexcept>

namespace vx {

TFPAProdLoc *FPAProdLoc = nullptr;

TFPAProdLoc::TFPAProdLoc(QWidget *pai) : ListaProdutos(QStringLiteral("TFPAEntInc"), pai), ui(new Ui::TFPAProdLoc)
{
    ui->setupUi(this);
    if (!FModulePA)
        throw std::logic_error("TFPAProdLoc made before the data modules");
    configuraLista(FModulePA->IBDSPAEstoque, {QStringLiteral("PAEstoque"), QStringLiteral("Prod"), QString(), {}},
                   {{QStringLiteral("QtTotal"), QStringLiteral("Qt. Estoque")},
                    {QStringLiteral("CODPROD"), QStringLiteral("Código")},
                    {QStringLiteral("PROD"), QStringLiteral("Produto")},
                    {QStringLiteral("CODCOR"), QStringLiteral("Cód. Cor")},
                    {QStringLiteral("COR"), QStringLiteral("Cor")},
                    {QStringLiteral("CODTIPO"), QStringLiteral("Cód.Tipo")},
                    {QStringLiteral("TIPO"), QStringLiteral("Tipo")}});
    configuraEstoque();
}

TFPAProdLoc::~TFPAProdLoc()
{
    if (FPAProdLoc == this)
        FPAProdLoc = nullptr;
    delete ui;
}

QStringList TFPAProdLoc::sqlPesquisa() const
{
    return pesquisaComNomes(QStringLiteral("PAEstoque"), estoque::Material::ProdutoAcabado, FiltraGrade, ComGrade);
}

// Column 0 is QtTotal because it comes first in the constructor's column list; reordering that
// list would hide another column. The setting is asked for again at each show.
void TFPAProdLoc::showEvent(QShowEvent *e)
{
    // The stock total only where the confirmations debit the stock.
    DBGrid1->setColumnHidden(0, !Controle::SimDoControle(QStringLiteral("PAConfBaixa")));
    ListaEstoque::showEvent(e);
}

QStringList TFPAProdLoc::inclui()
{
    // Here the question belongs to the restricted list, the reverse of the raw-material one, which
    // asks when TodasGrades is set.
    if (FiltraGrade)
        ComGrade = MsgSimNao(QStringLiteral("Produto com grade"));
    const QStringList gravado = AbreEntradaEstoque(this, formInclusao(), ComGrade, ComGrade ? 505 : 425);
    PermiteIncluir = true;
    // From here on the search keeps ComGrade's kind, so the list shows products of the kind just
    // included.
    FiltraGrade = true;
    return gravado;
}

TFPAProdLoc *GaranteFPAProdLoc(QWidget *pai)
{
    return GaranteLista(FPAProdLoc, pai);
}

} // namespace vx
