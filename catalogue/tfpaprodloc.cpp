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

namespace {
const QString EntradaPA = QStringLiteral("TFPAEntInc");
}

TFPAProdLoc::TFPAProdLoc(QWidget *pai) : ListaEstoque(pai), ui(new Ui::TFPAProdLoc)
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
    QStringList sql = estoque::selectComNomes(QStringLiteral("PAEstoque"), estoque::Material::ProdutoAcabado);
    sql << QStringLiteral("and ") + condicaoBusca(QStringLiteral("a.Prod"));
    if (FiltraGrade)
        sql << (ComGrade ? QStringLiteral("and a.Grade = 'Sim'") : QStringLiteral("and a.Grade <> 'Sim'"));
    sql << QStringLiteral("order by a.Prod, b.Tipo, c.Tipo");
    return sql;
}

QString TFPAProdLoc::formInclusao() const
{
    return EntradaPA;
}

bool TFPAProdLoc::inclusaoPermitida() const
{
    return PermiteIncluir && formRegistrado(EntradaPA);
}

void TFPAProdLoc::showEvent(QShowEvent *e)
{
    // The stock total only where the confirmations debit the stock.
    DBGrid1->setColumnHidden(0, !Controle::sim(QStringLiteral("PAConfBaixa")));
    ListaEstoque::showEvent(e);
}

void TFPAProdLoc::inclui()
{
    if (FiltraGrade)
        ComGrade = MsgSimNao(QStringLiteral("Produto com grade"));
    abreEntradaEstoque(this, EntradaPA, ComGrade, ComGrade ? 505 : 425);
    PermiteIncluir = true;
    FiltraGrade = true;
}

TFPAProdLoc *garanteFPAProdLoc(QWidget *pai)
{
    if (!FPAProdLoc)
        FPAProdLoc = new TFPAProdLoc(pai);
    return FPAProdLoc;
}

} // namespace vx
