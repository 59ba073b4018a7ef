/*
 * Reads one sales order into the datasets the data modules share and sends it to the printer, as
 * plain text or as a report. The steps pass almost nothing to each other directly: the order, its
 * items and its linked documents travel through those shared datasets, so they must be opened
 * before a layout uses them. Some report layouts also need the items regrouped in memory or
 * re-read in another order before the report is created. Report output passes through one
 * process-wide pair of replaceable functions, which the text route bypasses.
 */
#include "sales/lista_pedido.h"

#include "core/controle.h"
#include "core/db/dataset.h"
#include "core/mensagens.h"
#include "core/modulos/tfmodule.h"
#include "core/modulos/tfmoduledoc.h"
#include "core/modulos/tfmodulepa.h"
#include "reporting/saida_impressao.h"
#include "reporting/texto/imprimeprnlpt.h"
#include "sales/pedido_regras.h"
#include "sales/rel_pedido.h"

#include <memory>

namespace vx {

namespace {

// The static is built on first use and returned by reference, so what InstalaSaidaPedido assigns
// is what configura and imprime find later.
SaidaPedido &saida()
{
    static SaidaPedido s;
    return s;
}

bool configura(rel::Relatorio &r)
{
    return saida().configura ? saida().configura(r) : r.configuraImpressora();
}

// A failed print is told with its reason.
void imprime(rel::Relatorio &r)
{
    rel::ImprimeAvisando(r, saida().imprime);
}

// The order's own documents: those linked by the order number and "-PD".
void abreDocumentos(db::DataSet *ds, const char *tabela, const char *ordem, const QString &codVinc)
{
    // The dataset is shared and may still hold an earlier select, so it is closed and its
    // parameters cleared before the new text goes in. Table and order names cannot be bound as
    // parameters and are joined into the SQL: pass only fixed names here.
    ds->close();
    ds->limpaParametros();
    ds->setSql(QStringList{QStringLiteral("select * from ") + QLatin1String(tabela), QStringLiteral("where Flag <> 3"),
                           QStringLiteral("and CodVinc = :CODVINC"), QStringLiteral("order by ") + QLatin1String(ordem)});
    ds->setParametro(QStringLiteral("CODVINC"), codVinc);
    ds->open();
}

void imprimeTexto()
{
    db::DataSet *emp = FModule->IBDSEmpresa;
    if (!emp->active())
        emp->open();
    db::DataSet *ped = FModulePA->IBDSPAPed;
    db::DataSet *itens = FModulePA->IBDSPAPedItem;
    const QString layout = QStringLiteral("PAPed");
    // The first copy prints without a question. The counter rises before the prompt, so the first
    // question offers copy 2, and answering no there leaves one printed copy.
    int copia = 1;
    do {
        // Each copy restarts at the first item, wherever the previous pass left the cursor.
        itens->first();
        ImprimePRNLPT(*emp, QStringLiteral("Empresa"), layout, true, true, QString(), QString(), QString(), false, false, false);
        ImprimePRNLPT(*ped, QStringLiteral("PAPed1"), layout, false, true, QString(), QString(), QString(), false, false, false);
        ImprimePRNLPT(*itens, QStringLiteral("PAPedItem1"), layout, false, true, QString(), QString(), QString(), false, false,
                      false);
        ImprimePRNLPT(*itens, QStringLiteral("PAPedItem2"), layout, false, true, QString(), QString(), QString(), false, false,
                      true);
        ImprimePRNLPT(*ped, QStringLiteral("PAPed2"), layout, false, true, QString(), QString(), QString(), false, true, false);
        ++copia;
    } while (MsgSimNao(QStringLiteral("Deseja listar uma ") + QString::number(copia) + QStringLiteral("ª cópia ?")));
}

// The order's items with the names the layouts print, in the order given.
void abreItens(const QString &CodPed, const QString &ordem)
{
    db::DataSet *itens = FModulePA->IBDSPAPedItem;
    itens->close();
    itens->limpaParametros();
    // The Flag tests of the joined tables sit in the join conditions: an item whose colour or type
    // is gone still prints, with a null name, whereas the same tests in the where clause would
    // drop it. CorGrade is matched by code and grid together, since a code alone could match
    // several grids and repeat the item.
    itens->setSql(QStringList{
        QStringLiteral("select a.*, b.Tipo as CorTipo, d.Tipo as CorGrade, c.Tipo as Tipo"), QStringLiteral("from PAPedItem a"),
        QStringLiteral("left outer join Cor b on (b.Codigo = a.CodCor and b.Flag <> 3)"),
        QStringLiteral("left outer join TipCalc c on (c.Codigo = a.CodTipo and c.Flag <> 3)"),
        QStringLiteral("left outer join CorGrade d on (d.Codigo = a.CodCor and d.Grade = a.Grade and d.Flag <> 3)"),
        QStringLiteral("where a.Flag <> 3"), QStringLiteral("and a.CodPed = cast(:CODPED as varchar(7))"),
        QStringLiteral("order by ") + ordem});
    itens->setParametro(QStringLiteral("CODPED"), CodPed);
    itens->open();
}

// The order to print, read by its number with its items in the order form's order; false
// when there is no live order of that number.
bool abrePedido(const QString &CodPed)
{
    // On false the items dataset has not been touched and may still hold another order's rows, so
    // the caller must stop there.
    db::DataSet *ped = FModulePA->IBDSPAPed;
    ped->close();
    ped->limpaParametros();
    ped->setSql(QStringList{QStringLiteral("select * from PAPed"), QStringLiteral("where Flag <> 3"),
                            QStringLiteral("and Codigo = cast(:CODPED as varchar(7))")});
    ped->setParametro(QStringLiteral("CODPED"), CodPed.trimmed());
    ped->open();
    if (ped->isEmpty())
        return false;
    abreItens(CodPed.trimmed(), QStringLiteral("a.Prod, a.CodProd, b.Tipo, a.CodCor, c.Tipo, a.CodTipo, a.Grade"));
    return true;
}

// The items re-read in type order for the type-ordered layout.
void itensPorTipo(const QString &CodPed)
{
    abreItens(CodPed, QStringLiteral("c.Tipo, a.CodTipo, a.Prod, a.CodProd, b.Tipo, a.CodCor, a.Grade"));
}

} // namespace

void InstalaSaidaPedido(SaidaPedido s)
{
    // Both functions are replaced together: installing just one leaves the other empty.
    saida() = std::move(s);
}

void ListaPedido(bool Grade, const QString &CodPed)
{
    if (!abrePedido(CodPed))
        return;
    const QString codigo = Controle::TextoDoControle(Grade ? QStringLiteral("TipoPAPedCG") : QStringLiteral("TipoPAPedSG"));
    // The number is trimmed before the suffix, so "123 " looks for "123-PD".
    const QString codVinc = CodPed.trimmed() + QStringLiteral("-PD");
    abreDocumentos(FModuleDoc->IBDSRec, "Rec", "Codigo", codVinc);
    abreDocumentos(FModuleDoc->IBDSRCh, "RCh", "Data", codVinc);

    if (Controle::TextoDoControle(QStringLiteral("PAPedBob")) == QLatin1String("Sim")) {
        imprimeTexto();
        return;
    }

    const bool mostraValores = MsgSimNao(QStringLiteral("Deseja mostrar o valores de venda?"));
    const vendas::LayoutPedido layout = vendas::EscolheLayoutPedido(
        codigo, Controle::TextoDoControle(QStringLiteral("PAPedGroupTipo")), Controle::TextoDoControle(QStringLiteral("TipoPAPedGroupTipo")));
    // Layouts not named here print the items as abrePedido opened them.
    switch (layout) {
    case vendas::LayoutPedido::Ped5:
        vendas::PreencheItensPedido(vendas::CDSPAPedItem(), *FModulePA->IBDSPAPedItem, vendas::Agrupamento::PorProduto);
        break;
    case vendas::LayoutPedido::GroupTipo:
    case vendas::LayoutPedido::GroupTipo2:
        vendas::PreencheItensPedido(vendas::CDSPAPedItem(), *FModulePA->IBDSPAPedItem, vendas::Agrupamento::PorCorTipo);
        break;
    case vendas::LayoutPedido::Ped3:
        itensPorTipo(CodPed.trimmed());
        break;
    default:
        break;
    }

    std::unique_ptr<RelPedido> rel(CriaLayoutPedido(layout));
    // A print setup the user gave up prints nothing.
    if (!configura(*rel))
        return;
    for (rel::Elemento *e : rel->ControlesValores())
        e->defineHabilitado(mostraValores);
    // Hiding the values also collapses their bands, 25 to 0 and headers 15 to 0, so no blank space
    // remains. Ped3 keeps its own heights and only has its value controls switched.
    if (layout != vendas::LayoutPedido::Ped3) {
        const double altura = mostraValores ? 25 : 0;
        rel->SummaryBand1->defineAltura(altura);
        for (rel::SubDetalhe *s : {rel->QRSubDetail2.data(), rel->QRSubDetail3.data()}) {
            s->defineAltura(altura);
            if (s->cabecalho())
                s->cabecalho()->defineAltura(mostraValores ? 15 : 0);
        }
    }
    imprime(*rel);
}

} // namespace vx
