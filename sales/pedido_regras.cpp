/*
 * Draws order numbers, reads size grids, fills the item table for printing and chooses the print
 * layout. NovoNumeroPedido and GradeInf share one scratch query, FModule->IBDSMaiorValor; each
 * closes it, sets its own SQL and closes it again, so neither may run while another routine still
 * reads from it. PreencheItensPedido is the centre of the item table: it asks GradeInf for the
 * size series of an item, merges quantities, prices and value sums into a row and posts it.
 * CalculaItemMemoria, the table's calculation hook, then derives the totals from what the filling
 * left in the row.
 */
#include "sales/pedido_regras.h"

#include "core/db/dataset.h"
#include "core/db/tabela_memoria.h"
#include "core/mensagens.h"
#include "core/modulos/calculos.h"
#include "core/modulos/tfmodule.h"
#include "core/modulos/tfmodulepa.h"
#include "core/usecundaria.h"
#include "core/usecundaria_dados.h"

namespace vx::vendas {

using calculos::MultiplicaPar;

// ---------------------------------------------------------------------------------------
// Order numbers

ResultadoRegraCom<QString> NovoNumeroPedido()
{
    // This is the scratch query GradeInf also uses; anything the caller had open on it is lost.
    db::DataSet &mv = *FModule->IBDSMaiorValor;
    // Every draw gives a new value, so the loop ends after as many live orders as sit
    // in a row just above the generator.
    for (;;) {
        // Each pass takes a value from the generator for good. If it gives 1041 and a live order
        // has that number, the next pass tries 1042.
        const ResultadoRegraCom<QString> gerado = AvancaGerador(QStringLiteral("Gen_PAPed"), 1);
        // A failed draw is handed back as it came, with its reason, so the caller must test the
        // result before using a number.
        if (!gerado)
            return gerado;
        const QString numero = gerado.valor;
        mv.close();
        mv.limpaParametros();
        mv.setSql(QStringList{QStringLiteral("select count(*) as QtPed from PAPed"), QStringLiteral("where Flag <> 3"),
                              QStringLiteral("and Codigo = :CODIGO")});
        mv.setParametro(QStringLiteral("CODIGO"), numero);
        mv.open();
        // Rows with Flag 3 are left out of the count, so a number that only such a row holds
        // counts as free.
        const int vivos = mv.campo(QStringLiteral("QtPed")).asInteger();
        mv.close();
        if (vivos == 0)
            return gerado;
    }
}

// ---------------------------------------------------------------------------------------
// Size grids

QString NomeTamanho(const QString &Campo)
{
    // The plain size name is read first and serves only when no supplier row is open.
    QString nome;
    db::DataSet *tam = FModulePA->IBDSTamanho;
    if (tam->active() && !tam->isEmpty())
        if (db::Campo *c = tam->procuraCampo(Campo))
            nome = c->asString();
    db::DataSet *forn = FModulePA->IBDSFornecTam;
    if (forn->active() && !forn->isEmpty()) {
        db::Campo *c = forn->procuraCampo(Campo);
        // A supplier row replaces the plain name completely: if the row lacks the field, the
        // result is "" and not the plain name read above.
        nome = c ? c->asString() : QString();
    }
    return nome;
}

bool GradeInf(const QString &CodGrade)
{
    // Every call runs a query and replaces whatever the scratch query held.
    db::DataSet &mv = *FModule->IBDSMaiorValor;
    mv.close();
    mv.limpaParametros();
    mv.setSql(QStringList{QStringLiteral("select Inf from Grade"), QStringLiteral("where Flag <> 3"),
                          QStringLiteral("and Codigo = :CODIGO")});
    mv.setParametro(QStringLiteral("CODIGO"), CodGrade);
    mv.open();
    // The empty test comes first so that Inf is read only from a real row. Any other text, "sim"
    // for instance, gives false, which puts the items of that grid in the second series.
    const bool inf = !mv.isEmpty() && mv.campo(QStringLiteral("Inf")).asString() == QLatin1String("Sim");
    mv.close();
    return inf;
}

Fixo QtGrade(const QString &CodGrade, const QString &Campo, bool Total)
{
    db::DataSet *g = FModulePA->IBDSGrade;
    // The pointer stays null when the dataset is closed or empty, and that forces a fresh query
    // below.
    db::Campo *codigo = g->active() && !g->isEmpty() ? g->procuraCampo(QStringLiteral("Codigo")) : nullptr;
    // When the loaded row already has this code no query runs, so asking for all the slots of one
    // grid costs a single read. A change made to that row in the database shows only after the
    // dataset is loaded again.
    const bool noGrid = codigo && codigo->asString() == CodGrade;
    if (!noGrid) {
        g->close();
        g->limpaParametros();
        g->setSql(QStringList{QStringLiteral("select * from Grade"), QStringLiteral("where Flag <> 3"),
                              QStringLiteral("and Codigo = :CODIGO")});
        g->setParametro(QStringLiteral("CODIGO"), CodGrade);
        g->open();
    }
    // A code without a live grid leaves the dataset open and empty, so asking for it again runs
    // the query again.
    if (g->isEmpty())
        return Fixo();
    // With Total set, Campo is ignored. A name the grid table does not have gives 0, the same
    // result as a missing grid.
    db::Campo *c = g->procuraCampo(Total ? QStringLiteral("QtTotal") : Campo);
    return c ? c->asFixo() : Fixo();
}

ResultadoRegra ValidaMultiploGrade(Fixo GradePadrao, Fixo Quant)
{
    // Both values are checked before parteInteira() takes the whole part; otherwise 12.5 would be
    // tested as 12 and could pass.
    if (!MotivoInteiro(GradePadrao.paraTexto()).isEmpty() || !MotivoInteiro(Quant.paraTexto()).isEmpty())
        return ResultadoRegra::recusa(QStringLiteral("Alguma quantidade informada não é um inteiro válido."));
    const qint64 g = GradePadrao.parteInteira();
    // The test below looks at g before it takes the remainder, because a remainder by zero is
    // undefined. A quantity of 0 passes for any grid, as 0 % g is 0.
    const qint64 q = Quant.parteInteira();
    // A grid without standard quantities sets no multiple.
    if (g == 0 || q % g == 0)
        return ResultadoRegra();
    // With a standard grid of 12 and a quantity of 30, the message reports 30 / 12 = 2 grids and
    // 30 % 12 = 6 units left over.
    return ResultadoRegra::recusa(QStringLiteral("Grade Padrão : ") + QString::number(g) + QStringLiteral("\rQuant. Informada : ")
            + QString::number(q) + QStringLiteral("\r\rA quantidade informada equivale a ") + QString::number(q / g)
            + QStringLiteral(" grade(s) e ") + QString::number(q % g)
            + QStringLiteral(" unidade(s).\r\rFavor informe um múltiplo da grade padrão!"));
}

// ---------------------------------------------------------------------------------------
// The in-memory order item table

namespace {

// Builds the slot name from its number: 7 gives "Qt7". In the item table 1 to 15 belong to the
// first series and 16 to 30 to the second.
QString qt(int n)
{
    return QStringLiteral("Qt") + QString::number(n);
}

// Internal fields of the filling: the summed values of the merged items per series, and
// whether the merged prices of a series differ.
const QString SomaLiq[2] = {QStringLiteral("SomaLiq1"), QStringLiteral("SomaLiq2")};
const QString SomaBruto[2] = {QStringLiteral("SomaBruto1"), QStringLiteral("SomaBruto2")};
const QString Mistura[2] = {QStringLiteral("Mistura1"), QStringLiteral("Mistura2")};
// In all these pairs index 0 is series 1 and index 1 is series 2, so one variable picks the
// matching price, sum and flag together.
const QString VrLiq[2] = {QStringLiteral("VrLiq1"), QStringLiteral("VrLiq2")};
const QString VrBruto[2] = {QStringLiteral("VrBruto1"), QStringLiteral("VrBruto2")};

// Adds the fifteen slots of one series, with serie 0 or 1. For serie 1 the offset is 15, so n = 3
// reads Qt18.
Fixo somaSerie(db::Conjunto &t, int serie)
{
    Fixo s;
    for (int n = 1; n <= 15; ++n)
        s += t.campo(qt(n + 15 * serie)).asFixo();
    return s;
}

} // namespace

// Only defines fields; CriaTabelaItensPedido calls it before cria(), between its own Codigo field
// and the quantity slots, so the place of the call sets the field order.
void AdicionaCamposDoItem(db::TabelaMemoria &t)
{
    using db::TipoCampo;
    t.adicionaCampo(QStringLiteral("CodPed"), TipoCampo::Texto, 7);
    t.adicionaCampo(QStringLiteral("CodProd"), TipoCampo::Texto, 15);
    t.adicionaCampo(QStringLiteral("Prod"), TipoCampo::Texto, 40);
    t.adicionaCampo(QStringLiteral("Grade"), TipoCampo::Texto, 6);
    t.adicionaCampo(QStringLiteral("CodCor"), TipoCampo::Texto, 3);
    t.adicionaCampo(QStringLiteral("Cor"), TipoCampo::Texto, 15);
    t.adicionaCampo(QStringLiteral("CodTipo"), TipoCampo::Texto, 3);
    t.adicionaCampo(QStringLiteral("Tipo"), TipoCampo::Texto, 15);
}

db::TabelaMemoria *CriaTabelaItensPedido(QObject *pai)
{
    using db::TipoCampo;
    auto *t = new db::TabelaMemoria(QStringLiteral("CDSPAPedItem"), pai);
    t->adicionaCampo(QStringLiteral("Codigo"), TipoCampo::Inteiro);
    AdicionaCamposDoItem(*t);
    for (int n = 1; n <= 30; ++n)
        t->adicionaCampo(qt(n), TipoCampo::Fixo);
    t->adicionaCampo(QStringLiteral("Unid"), TipoCampo::Texto, 6);
    t->adicionaCampo(QStringLiteral("QtGrade"), TipoCampo::Fixo);
    t->adicionaCampo(QStringLiteral("VrBruto1"), TipoCampo::Fixo);
    t->adicionaCampo(QStringLiteral("VrLiq1"), TipoCampo::Fixo);
    t->adicionaCampo(QStringLiteral("VrBruto2"), TipoCampo::Fixo);
    t->adicionaCampo(QStringLiteral("VrLiq2"), TipoCampo::Fixo);
    // The observations of the items merged into the row, each once.
    t->adicionaCampo(QStringLiteral("Obs"), TipoCampo::Texto);
    // These fields must start out null in a new row: CalculaItemMemoria takes a null sum to mean
    // that the filling recorded no value for the series.
    for (int s = 0; s < 2; ++s) {
        t->adicionaCampo(SomaLiq[s], TipoCampo::Fixo);
        t->adicionaCampo(SomaBruto[s], TipoCampo::Fixo);
        t->adicionaCampo(Mistura[s], TipoCampo::Logico);
    }
    t->adicionaCalculado(QStringLiteral("QtTotal"), TipoCampo::Fixo);
    t->adicionaCalculado(QStringLiteral("VrTotal1"), TipoCampo::Fixo);
    t->adicionaCalculado(QStringLiteral("VrTotal2"), TipoCampo::Fixo);
    t->adicionaCalculado(QStringLiteral("VrTotalGeral"), TipoCampo::Fixo);
    t->setDisplayFormat(QStringLiteral("VrBruto1"), QStringLiteral("###,###,##0.00"));
    t->setDisplayFormat(QStringLiteral("VrBruto2"), QStringLiteral("###,###,##0.00"));
    t->setDisplayFormat(QStringLiteral("VrLiq1"), QStringLiteral("###,###,##0.0000"));
    t->setDisplayFormat(QStringLiteral("VrLiq2"), QStringLiteral("###,###,##0.0000"));
    t->setDisplayFormat(QStringLiteral("VrTotal1"), QStringLiteral("###,###,##0.0000"));
    t->setDisplayFormat(QStringLiteral("VrTotal2"), QStringLiteral("###,###,##0.0000"));
    // Names come before their codes in this index, so rows sort by what the reader sees and the
    // code separates two products of the same name. The two GroupTipo indexes lead with the type
    // instead, which keeps the rows of one type next to each other.
    t->adicionaIndice(QStringLiteral("idxProd"), QStringLiteral("Prod;CodProd;Cor;CodCor;Tipo;CodTipo;Grade"));
    t->adicionaIndice(QStringLiteral("idxCodProd"), QStringLiteral("CodProd;CodCor;CodTipo;Grade"));
    t->adicionaIndice(QStringLiteral("idxProdGroupTipo"), QStringLiteral("Tipo;CodTipo;Cor;CodCor;Prod;CodProd;Grade"));
    t->adicionaIndice(QStringLiteral("idxCodProdGroupTipo"), QStringLiteral("CodTipo;CodCor;CodProd;Grade"));
    t->setIndiceAtivo(QStringLiteral("idxCodProd"));
    // Ties the calculated fields to CalculaItemMemoria, so code that fills the table writes
    // quantities, prices and sums and leaves the totals to the hook.
    t->onCalcFields = [](db::TabelaMemoria &m) { CalculaItemMemoria(m); };
    t->cria();
    return t;
}

// All callers get the same table, so a new filling replaces the rows for every reader. The
// reference is to a shared object that callers must not delete.
db::TabelaMemoria &CDSPAPedItem()
{
    // Lives for the whole run, like the report data module that holds it.
    static db::TabelaMemoria *tabela = CriaTabelaItensPedido();
    return *tabela;
}

// Works only from fields of the current row, so it depends on the filling having written slots,
// prices and sums before the row is calculated.
void CalculaItemMemoria(db::TabelaMemoria &t)
{
    Fixo serie[2];
    for (int s = 0; s < 2; ++s)
        serie[s] = somaSerie(t, s);
    t.campo(QStringLiteral("QtTotal")).setAsFixo(serie[0] + serie[1]);
    const QString total[2] = {QStringLiteral("VrTotal1"), QStringLiteral("VrTotal2")};
    for (int s = 0; s < 2; ++s) {
        db::Campo &soma = t.campo(SomaLiq[s]);
        // The recorded sum is preferred because an averaged price loses digits. One unit at 4.00
        // and two at 3.00 are worth 10.00; the average is 3.3333, and three times that would give
        // 9.9999. Without a recorded sum, price times quantity is used.
        t.campo(total[s]).setAsFixo(soma.isNull() ? MultiplicaPar(t.campo(VrLiq[s]).asFixo(), serie[s]) : soma.asFixo());
    }
}

// Walks the items once and finds or adds a row for each. Within a row the two size series are kept
// apart, with their own slots, prices, sums and mixed-price flag.
void PreencheItensPedido(db::TabelaMemoria &t, db::DataSet &itens, Agrupamento agrupamento)
{
    if (!t.active())
        t.cria();
    t.esvazia();
    // The grid is not part of either key, so items of one product, colour and type share a row
    // even when their grids differ.
    const QString chave = agrupamento == Agrupamento::PorProduto ? QStringLiteral("CodProd;CodCor;CodTipo")
                                                                 : QStringLiteral("CodCor;CodTipo");
    // The search values are collected from this same list, which keeps them in the order of the
    // fields in the key.
    const QStringList campos = chave.split(QLatin1Char(';'));
    // The cursor of itens is moved and left past the last row; a caller that needs its old place
    // has to restore it.
    itens.first();
    while (!itens.eof()) {
        // Costs one database query per item. A grid code that names no live grid also yields 1,
        // the second series.
        const int s = GradeInf(itens.campo(QStringLiteral("Grade")).asString()) ? 0 : 1;
        QVariantList valores;
        for (const QString &c : campos)
            valores << itens.campo(c).asString();
        const bool achou = t.locate(chave, valores, db::LocSemCaixa);
        if (achou)
            t.edit();
        else
            t.append();
        // These texts are written for every item, so a merged row shows those of its last item.
        // When grouping by colour and type, the product in the row is therefore just the last one
        // merged.
        for (const char *c : {"CodCor", "Cor", "CodTipo", "Tipo", "CodProd", "Prod", "Unid"})
            t.campo(QLatin1String(c)).setAsString(itens.campo(QLatin1String(c)).asString());

        // The series' quantity before this item, and the item's own.
        const Fixo antes = somaSerie(t, s);
        Fixo qtItem;
        // The slot number is shifted by the series: Qt3 of a second-series item is added to Qt18.
        // Zero quantities are skipped and leave their slots untouched. The quantity already in the
        // series was taken before this loop, as the loop changes the slots.
        for (int n = 1; n <= 15; ++n) {
            const Fixo q = itens.campo(qt(n)).asFixo();
            if (q.ehZero())
                continue;
            db::Campo &alvo = t.campo(qt(n + 15 * s));
            alvo.setAsFixo(alvo.asFixo() + q);
            qtItem += q;
        }
        const Fixo liq = itens.campo(QStringLiteral("VrLiq")).asFixo();
        const Fixo bruto = itens.campo(QStringLiteral("VrBruto")).asFixo();
        // A row that already holds items of this series keeps their prices unless this
        // one's differ.
        const bool jaTemSerie = !t.campo(VrLiq[s]).isNull();
        // Once set, the flag stays set while the row lives. VrLiq then holds an average, and an
        // item whose price happened to equal it would otherwise put the row back on a plain price.
        bool mistura = t.campo(Mistura[s]).asBoolean();
        if (jaTemSerie && (t.campo(VrLiq[s]).asFixo() != liq || t.campo(VrBruto[s]).asFixo() != bruto))
            mistura = true;
        // The first item of a series has nothing to differ from. A null VrLiq marks that case,
        // which works because both branches below write the price.
        if (!jaTemSerie)
            mistura = false;
        t.campo(Mistura[s]).setAsBoolean(mistura);
        // The sums grow for every item, mixed prices or not, because a later item with another
        // price needs the value of all the earlier ones for the average.
        const Fixo somaLiq = t.campo(SomaLiq[s]).asFixo() + MultiplicaPar(qtItem, liq);
        const Fixo somaBruto = t.campo(SomaBruto[s]).asFixo() + MultiplicaPar(qtItem, bruto);
        t.campo(SomaLiq[s]).setAsFixo(somaLiq);
        t.campo(SomaBruto[s]).setAsFixo(somaBruto);
        const Fixo qtSerie = antes + qtItem;
        // Ten units at 5.00 followed by five at 8.00 give 50 + 40 = 90 over 15 units, a price of
        // 6.0000. With a quantity of zero there is nothing to divide by, and the row takes the
        // price of the current item.
        if (mistura && !qtSerie.ehZero()) {
            t.campo(VrLiq[s]).setAsFixo((somaLiq / qtSerie).arredonda(4, Arredondamento::Par));
            t.campo(VrBruto[s]).setAsFixo((somaBruto / qtSerie).arredonda(4, Arredondamento::Par));
        } else {
            t.campo(VrLiq[s]).setAsFixo(liq);
            t.campo(VrBruto[s]).setAsFixo(bruto);
        }
        const QString obs = itens.campo(QStringLiteral("Obs")).asString().trimmed();
        if (!obs.isEmpty()) {
            // The comparison is by whole entries between the " / " marks, so "Azul" is still added
            // when "Azul claro" is already there.
            const QString atual = t.campo(QStringLiteral("Obs")).asString();
            if (!atual.split(QStringLiteral(" / ")).contains(obs))
                t.campo(QStringLiteral("Obs")).setAsString(atual.isEmpty() ? obs : atual + QStringLiteral(" / ") + obs);
        }
        // QtGrade is a single field for both series, so it adds up over all items merged into the
        // row.
        t.campo(QStringLiteral("QtGrade"))
            .setAsFixo(t.campo(QStringLiteral("QtGrade")).asFixo() + itens.campo(QStringLiteral("QtGrade")).asFixo());
        t.post();
        itens.next();
    }
}

// ---------------------------------------------------------------------------------------
// Order printing

LayoutPedido EscolheLayoutPedido(const QString &codigo, const QString &groupTipo, const QString &tipoGroupTipo)
{
    // Grouping is decided first: with "Sim" the layout code is not looked at, so "005" together
    // with type "002" still gives GroupTipo2.
    if (groupTipo == QLatin1String("Sim"))
        return tipoGroupTipo == QLatin1String("002") ? LayoutPedido::GroupTipo2 : LayoutPedido::GroupTipo;
    if (codigo == QLatin1String("005"))
        return LayoutPedido::Ped5;
    if (codigo == QLatin1String("004"))
        return LayoutPedido::Ped4;
    if (codigo == QLatin1String("003"))
        return LayoutPedido::Ped3;
    if (codigo == QLatin1String("002"))
        return LayoutPedido::Ped2;
    // The codes are compared as text with their leading zeros, so "5" ends here and not at Ped5.
    return LayoutPedido::Padrao;
}

QString ClasseLayoutPedido(LayoutPedido l)
{
    switch (l) {
    case LayoutPedido::Padrao: return QStringLiteral("TFRPAPed");
    case LayoutPedido::Ped2: return QStringLiteral("TFRPAPed2");
    case LayoutPedido::Ped3: return QStringLiteral("TFRPAPed3");
    case LayoutPedido::Ped4: return QStringLiteral("TFRPAPed4");
    case LayoutPedido::Ped5: return QStringLiteral("TFRPAPed5");
    case LayoutPedido::GroupTipo: return QStringLiteral("TFRPAPedGroupTipo");
    case LayoutPedido::GroupTipo2: return QStringLiteral("TFRPAPedGroupTipo2");
    }
    // Reached only by a value outside the enumeration, which is treated as the standard layout.
    return QStringLiteral("TFRPAPed");
}

// L is the number of characters in the observation. The text grows in steps of 15, and a band with
// text is 30 higher than it on a shared line and 10 higher in a band of its own.
AlturaObservacao AlturaObs(BandaObservacao onde, int L)
{
    switch (onde) {
    case BandaObservacao::LinhaGrade:
        if (L <= 0) return {25, 0};
        if (L <= 110) return {45, 15};
        if (L <= 220) return {60, 30};
        // The height stops growing here: text beyond 220 characters gets the same three steps of
        // 15.
        return {75, 45};
    case BandaObservacao::Propria:
        // A band of its own vanishes without an observation, while the shared lines keep a height
        // of 25 for their other contents.
        if (L <= 0) return {0, 0};
        if (L <= 110) return {25, 15};
        if (L <= 220) return {40, 30};
        return {55, 45};
    // A step covers 160 characters on this line and there are only two: a length of 150 needs one
    // here but two in the other bands.
    case BandaObservacao::LinhaCor:
        if (L <= 0) return {25, 0};
        if (L <= 160) return {45, 15};
        return {60, 30};
    }
    return {};
}

} // namespace vx::vendas
