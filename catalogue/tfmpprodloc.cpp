/*
 * Lists raw-material stock rows and lets the user include a product without leaving the list. The
 * public switches steer both halves: sqlPesquisa turns them into the search, and inclui reads
 * them, opens the entry form and then resets them for the next search. One shared form, held in
 * FMPProdLoc, carries the switches from one use to the next.
 */
#include "catalogue/tfmpprodloc.h"

#include "ui_TFMPProdLoc.h"

#include "core/menus/registro_formularios.h"
#include "core/mensagens.h"
#include "core/modulos/tfmodulemp.h"
#include "core/usecundaria_dados.h"
#include "catalogue/regras_estoque.h"

#include <QWidget>

#include <stdexcept>

namespace vx {

TFMPProdLoc *FMPProdLoc = nullptr;

TFMPProdLoc::TFMPProdLoc(QWidget *pai) : ListaProdutos(QStringLiteral("TFMPEntInc"), pai), ui(new Ui::TFMPProdLoc)
{
    ui->setupUi(this);
    if (!FModuleMP)
        throw std::logic_error("TFMPProdLoc made before the data modules");
    configuraLista(FModuleMP->IBDSMPEstoque, {QStringLiteral("MPEstoque"), QStringLiteral("Prod"), QString(), {}},
                   {{QStringLiteral("CODPROD"), QStringLiteral("Código")},
                    {QStringLiteral("PROD"), QStringLiteral("Produto")},
                    {QStringLiteral("CODCOR"), QStringLiteral("Cód. Cor")},
                    {QStringLiteral("COR"), QStringLiteral("Cor")},
                    {QStringLiteral("CODTIPO"), QStringLiteral("Cód. Tipo")},
                    {QStringLiteral("TIPO"), QStringLiteral("Tipo")}});
    configuraEstoque();
}

TFMPProdLoc::~TFMPProdLoc()
{
    if (FMPProdLoc == this)
        FMPProdLoc = nullptr;
    delete ui;
}

QStringList TFMPProdLoc::sqlPesquisa() const
{
    // TodasGrades goes in negated: false restricts the search to ComGrade's kind.
    return pesquisaComNomes(QStringLiteral("MPEstoque"), estoque::Material::MateriaPrima, !TodasGrades, ComGrade);
}

QStringList TFMPProdLoc::inclui()
{
    // A restricted list has already fixed ComGrade, so the question comes only when both kinds are
    // listed.
    if (TodasGrades)
        ComGrade = MsgSimNao(QStringLiteral("Produto com grade"));
    // Laid out as its menu opening lays it out: the production-line box only without the
    // grid, and then only where the grid is in use at all.
    const bool caixaLP = !ComGrade && (ModoGrade == QLatin1String("Two") || ModoGrade == QLatin1String("Sim"));
    // With a grid the height is 442; without one, ModoGrade "Two" gives 402 and a mode outside the
    // two tested gives 362.
    const int altura = ComGrade ? 442 : (caixaLP ? 402 : 362);
    const QStringList gravado = AbreEntradaEstoque(this, formInclusao(), ComGrade, altura, [caixaLP](QWidget &f) {
        if (QWidget *caixa = f.findChild<QWidget *>(QStringLiteral("GBoxRelLP")))
            caixa->setVisible(caixaLP);
    });
    // Set whatever gravado holds, so the next search lists both grid kinds.
    PermiteIncluir = true;
    TodasGrades = true;
    return gravado;
}

TFMPProdLoc *GaranteFMPProdLoc(QWidget *pai)
{
    return GaranteLista(FMPProdLoc, pai);
}

} // namespace vx
