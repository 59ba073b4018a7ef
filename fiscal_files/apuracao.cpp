/*
 * Builds the monthly ICMS assessment and prints it. ConstroiApuracao reads the documents and bills
 * of the period and sums them by CFOP into two in-memory tables, CDSLvApuraE for entries and
 * CDSLvApuraS for exits. The functions that add to those tables take part of their input from the
 * shared variables LvCFOP, LvVrContabil and LvVrOutros, which must be set just before each call.
 * TFRLvApura prints one row per CFOP and, while printing, adds the rows into Grupo, from which the
 * sub-totals and the final fourteen-line summary are worked out. The dialog therefore has to fill
 * the tables before it creates and previews the report.
 */
#include "fiscal_files/apuracao.h"

#include "reporting/campos_banda.h"
#include "ui_TFRelLvApura.h"

#include "core/db/campo.h"
#include "core/db/conexao.h"
#include "core/db/tabela_memoria.h"
#include "core/mensagens.h"
#include "core/modulos/tfmodulesif.h"
#include "core/relogio.h"
#include "core/usecundaria.h"
#include "fiscal_files/livro_leitura.h"
#include "fiscal_files/saldo_icms.h"
#include "fiscal_files/tabelas_fiscais.h"
#include "fiscal_issued/df_regras.h"

#include <QApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>

namespace vx {

namespace livro {

namespace {

// Finds the row of the CFOP (any letter case) or appends it; the caller adds and posts.
db::TabelaMemoria &linhaApura(bool entrada, const QString &cfop)
{
    // The table comes back in edit or append state on the CFOP's row, and nothing is stored until
    // the caller's post.
    db::TabelaMemoria &t = entrada ? *TabelasFiscaisDaExecucao().CDSLvApuraE : *TabelasFiscaisDaExecucao().CDSLvApuraS;
    if (t.locate(QStringLiteral("CFOP"), {cfop}, db::LocSemCaixa))
        t.edit();
    else
        t.append();
    // These fields are rewritten on every visit, also when the row already exists. An amount put
    // in VrIsentas would thus be lost at the next item of the same CFOP, unlike the amounts added
    // through somaApura.
    t.campo(QStringLiteral("Contabil")).setAsString(QString());
    t.campo(QStringLiteral("CFOP")).setAsString(cfop);
    t.campo(QStringLiteral("VrIsentas")).setAsFixo(Fixo());
    return t;
}

// Adds v to an amount of the current row, which must already be in edit or append state.
// linhaApura does not set the summed amounts of a new row, so the first addition starts from what
// asFixo gives for an unset field.
void somaApura(db::TabelaMemoria &t, const char *campo, Fixo v)
{
    db::Campo &c = t.campo(QLatin1String(campo));
    c.setAsFixo(c.asFixo() + v);
}

// Adds one item, or a whole document, to the row of LvCFOP. The CFOP, the book value and the
// "others" value come from the shared variables, so a caller that leaves them unset posts the
// previous item's values. Base and tax come as arguments because they may be the item's or the
// document's.
void itemApura(bool entrada, const DocLv &d, Fixo base, Fixo imposto, bool marcaICMS)
{
    db::TabelaMemoria &t = linhaApura(entrada, LvCFOP);
    somaApura(t, "VrContabil", LvVrContabil);
    // A row gathers many documents but has one CodDF, so it ends with the code of the last
    // document added.
    t.campo(QStringLiteral("CodDF")).setAsString(d.codigo);
    // With marcaICMS false the field is left alone: a mark put earlier on the same CFOP row stays.
    if (marcaICMS)
        t.campo(QStringLiteral("ICMS_IPI")).setAsString(QStringLiteral("ICMS"));
    somaApura(t, "VrBase", base);
    somaApura(t, "VrImpost", imposto);
    somaApura(t, "VrOutros", LvVrOutros);
    t.post();
}

// Bills go to the entries table. The CFOP, base, tax and others come from the bill itself and not
// from the shared variables; the book value is an argument because its source differs by kind of
// bill.
void contaApura(const ContaLv &c, Fixo contabil)
{
    db::TabelaMemoria &t = linhaApura(true, c.cfop.trimmed());
    somaApura(t, "VrContabil", contabil);
    t.campo(QStringLiteral("ICMS_IPI")).setAsString(QStringLiteral("ICMS"));
    somaApura(t, "VrBase", c.baseICMS);
    somaApura(t, "VrImpost", c.vrICMS);
    somaApura(t, "VrOutros", c.vrOutros);
    t.post();
}

} // namespace

// Exit item of an issued document. LvCFOP, LvVrContabil and LvVrOutros must already hold this
// item's values.
void IncLvApuraSaida(const DocLv &d, const ItemLv &i)
{
    itemApura(false, d, i.nBaseICMS, i.nVrICMS, false);
}

// Entry item of a document of our own issue; it differs from IncLvApuraSaida just in the table it
// goes to, and needs the same shared variables.
void IncLvApuraPADFEnt(const DocLv &d, const ItemLv &i)
{
    itemApura(true, d, i.nBaseICMS, i.nVrICMS, false);
}

// A null i means the document is posted as a whole, with the base and tax of its header; otherwise
// those of the item are used. Both ways go to the entries table and mark the row "ICMS".
void IncLvApuraMPDF(const DocLv &d, const ItemLv *i)
{
    if (i)
        itemApura(true, d, i->nBaseICMS, i->nVrICMS, true);
    else
        itemApura(true, d, d.nBaseICMS, d.nVrICMS, true);
}

// Takes its book value from LvVrContabil, which ApuraConta sets to the value less discount just
// before; called alone it would post whatever value was left there.
void IncLvApuraTransp(const ContaLv &c)
{
    contaApura(c, LvVrContabil);
}

// The book value is the bill's full value, with no use of LvVrContabil.
void IncLvApuraTelec(const ContaLv &c)
{
    contaApura(c, c.valor);
}

void IncLvApuraElet(const ContaLv &c)
{
    contaApura(c, c.valor);
}

// Adds one document to the tables. False means ConfereCFOP refused it, and since that is checked
// first, nothing of the document has been posted by then. saida chooses the table for the items of
// issued documents; received ones go to the entries whatever it says.
bool ApuraDocumento(const DocLv &d, bool saida, const QString &regime)
{
    if (!ConfereCFOP(d))
        return false;
    const bool porItem = PorItem(d);
    if (!porItem) {
        // A document not split by item has one CFOP and one set of values, so it adds a single
        // time to a single row.
        const ValoresLv v = ValoresDocumento(d, regime);
        LvCFOP = d.cfop.trimmed();
        LvVrContabil = v.contabil;
        LvVrOutros = v.outros;
        IncLvApuraMPDF(d, nullptr);
        return true;
    }
    // Each item carries its part of its book line in cents: a row by CFOP adds up to the
    // ICMS lines of that CFOP the books print.
    const std::vector<ValoresLv> valores = ValoresDosItens(d, regime);
    // valores is read with the same index as d.itens, so ValoresDosItens must give one entry per
    // item, in the same order.
    for (size_t k = 0; k < d.itens.size(); ++k) {
        const ItemLv &i = d.itens[k];
        // The three shared variables are set anew for each item before the posting call below,
        // which reads them through itemApura.
        LvCFOP = CFOPItem(d, i);
        const ValoresLv &v = valores[k];
        LvVrContabil = v.contabil;
        LvVrOutros = v.outros;
        // The origin is tested before saida, so a received document never reaches the exits table.
        if (d.origem == OrigemLv::Recebido)
            IncLvApuraMPDF(d, &i);
        else if (saida)
            IncLvApuraSaida(d, i);
        else
            IncLvApuraPADFEnt(d, i);
    }
    return true;
}

// Adds one bill to the entries table. As with documents, a CFOP refusal returns false before
// anything is posted.
bool ApuraConta(const ContaLv &c)
{
    if (!ConfereCFOP(c))
        return false;
    switch (c.tipo) {
    case TipoConta::Transp:
        // Transport bills enter net of discount, rounded to cents: a value of 100,00 with a
        // discount of 2,50 posts 97,50. The other two kinds enter at full value.
        LvVrContabil = (c.valor - c.vrDescont).arredonda(2);
        IncLvApuraTransp(c);
        break;
    case TipoConta::Telec:
        IncLvApuraTelec(c);
        break;
    case TipoConta::Elet:
        IncLvApuraElet(c);
        break;
    }
    return true;
}

// Rebuilds both tables for the month. A false return after the period was accepted leaves them
// empty, so a partly summed month is never printed; true leaves them ready for TFRLvApura.
bool ConstroiApuracao(const QString &competencia, QProgressBar *progresso)
{
    // Must run before LvDtIni and LvDtFim are read below. A refused period returns before the
    // tables are emptied, so they keep their earlier contents.
    if (!DefinePeriodo(competencia))
        return false;
    db::TabelaMemoria &e = *TabelasFiscaisDaExecucao().CDSLvApuraE;
    db::TabelaMemoria &s = *TabelasFiscaisDaExecucao().CDSLvApuraS;
    e.esvazia();
    s.esvazia();
    const QDate ini = LeData(LvDtIni), fim = LeData(LvDtFim);
    const DocumentosLivro ent = LeDocumentosLivro(ini, fim, QStringLiteral("01"), true);
    const DocumentosLivro sai = LeDocumentosLivro(ini, fim, QStringLiteral("03"), false);
    // The maximum counts exactly the four lists walked below, one step per document or bill. A
    // list added to the loops has to be added here too.
    ZeraBarraLv(progresso, int(ent.emitidos.size() + ent.recebidos.size() + ent.contas.size() + sai.emitidos.size()));
    auto passo = [progresso] { AvancaBarraLv(progresso); };
    // One refused document or bill voids the whole run: rows already summed are dropped from both
    // tables.
    auto recusa = [&] {
        e.esvazia();
        s.esvazia();
        return false;
    };
    // Read once, so that all documents of the run are valued under the same regime.
    const QString regime = df::Regime();
    for (const auto *lista : {&ent.emitidos, &ent.recebidos})
        for (const DocLv &d : *lista) {
            if (!ApuraDocumento(d, false, regime))
                return recusa();
            passo();
        }
    for (const ContaLv &c : ent.contas) {
        if (!ApuraConta(c))
            return recusa();
        passo();
    }
    for (const DocLv &d : sai.emitidos) {
        if (!ApuraDocumento(d, true, regime))
            return recusa();
        passo();
    }
    return true;
}

// Balance carried into the month: positive when it is a credit, negative when it is a debit, zero
// when the month is not valid.
Fixo SaldoAnteriorSOCD(const QString &competencia)
{
    const QString primeiro = QStringLiteral("01/") + competencia.trimmed();
    if (!ValidaData(primeiro, false))
        return Fixo();
    Fixo debito, credito;
    // The day before the first falls in the previous month, across a year's end as well: "03/2024"
    // gives 01/03/2024, then 29/02/2024, and so the period of February.
    saldo::LeTransporte(saldo::Periodo(LeData(primeiro).addDays(-1)), &debito, &credito, FModuleSif->conexao());
    return credito - debito;
}

// The first digit of the CFOP, which is also its index in Grupo: "5.102" gives 5. An empty code or
// one that starts with something else gives -1, so callers must test the range before indexing.
int GrupoCFOP(const QString &cfop)
{
    const QString c = cfop.trimmed();
    if (c.isEmpty() || !c.at(0).isDigit())
        return -1;
    return c.at(0).digitValue();
}

// Reads the month's manual adjustments, keyed by column name. An invalid month or a month with no
// row gives an empty map, which CalculaApuracao reads as zeros.
ValoresSOCD LeSOCD(const QString &competencia)
{
    ValoresSOCD r;
    const QString primeiro = QStringLiteral("01/") + competencia.trimmed();
    if (!ValidaData(primeiro, false))
        return r;
    // These names serve both as the selected columns and as the keys CalculaApuracao looks up. A
    // column missing here would not fail there; it would count as zero.
    const char *colunas[] = {"DTRANFCRED", "DDIFALIQ",     "DOUTROS",      "ECMERCDET",  "ECSAIDANTRIB",
                             "ECBENSATIVO", "ECOUTROS",     "CPRESUMIDO",   "CINCETFISCAL", "CICMSANT",
                             "CDIFALIQ",   "CRESTIND",     "CTRANSFERIDO", "CICMSIMPDIF", "COUTROS",
                             "CRESSSUBSTRIB", "EDMERCREC", "EDOUTROS"};
    QStringList nomes;
    for (const char *c : colunas)
        nomes << QLatin1String(c);
    // Just the fixed names above are put into the SQL text; the period is bound as a parameter.
    const auto l = FModuleSif->conexao()->linhas(
        QStringLiteral("select %1 from SOCD where Flag <> 3 and Periodo = ?").arg(nomes.join(QStringLiteral(", "))),
        {saldo::Periodo(LeData(primeiro))});
    if (l.empty())
        return r;
    // The select lists the columns in the order of nomes, so column k belongs to name k. If
    // several rows match, the first one is used.
    for (int k = 0; k < nomes.size(); ++k)
        r.insert(nomes[k], FixoDe(l.front().value(k)));
    return r;
}

namespace {

// Amounts are rounded before they are summed, so that the totals agree with the printed lines
// added up by hand.
Fixo doisDecimais(Fixo v)
{
    return v.arredonda(2);
}

// Builds a line with its breakdown: non-zero adjustments are packed into the first free slots and
// summed. With DTRANFCRED 0, DDIFALIQ 30 and DOUTROS 50, slots 1 and 2 hold 30 and 50, slot 3
// stays blank and the sum is 80.
LinhaDetalhada detalhada(const ValoresSOCD &socd, std::initializer_list<std::pair<const char *, const char *>> cols,
                         int nSlots)
{
    LinhaDetalhada l;
    l.detalhes.resize(size_t(nSlots));
    size_t livre = 0;
    for (const auto &[col, descricao] : cols) {
        const Fixo v = doisDecimais(socd.value(QLatin1String(col)));
        // An amount without a slot is also left out of the sum, so nSlots must be at least the
        // number of columns in cols. A value that rounds to 0,00 takes no slot.
        if (v.ehZero() || livre >= l.detalhes.size())
            continue;
        l.detalhes[livre++] = {QString::fromUtf8(descricao), v};
        l.soma += v;
    }
    return l;
}

} // namespace

ResultadoApura CalculaApuracao(Fixo debitos, Fixo creditos, const ValoresSOCD &socd, Fixo saldoAnterior)
{
    ResultadoApura r;
    r.l001 = doisDecimais(debitos);
    r.l002 = detalhada(socd, {{"DTRANFCRED", "Transferência de Crédito"}, {"DDIFALIQ", "Diferencial de Alíquota"},
                              {"DOUTROS", "Outros"}},
                       3);
    r.l003 = detalhada(socd, {{"ECMERCDET", "Mercadorias Deterioradas"}, {"ECSAIDANTRIB", "Saída Não Tributadas"},
                              {"ECBENSATIVO", "Bens do Ativo"}, {"ECOUTROS", "Outros"}},
                       4);
    r.l004 = r.l001 + r.l002.soma + r.l003.soma;
    r.l005 = doisDecimais(creditos);
    r.l006 = detalhada(socd, {{"CPRESUMIDO", "Presumido"}, {"CINCETFISCAL", "Incentivo Fiscal"},
                              {"CICMSANT", "ICMS Antecipado"}, {"CDIFALIQ", "Diferencial de Alíquota"},
                              {"CRESTIND", "Restituição de Indébito"}, {"CTRANSFERIDO", "Transferido"},
                              {"CICMSIMPDIF", "Importação Diferido"}, {"COUTROS", "Outros"},
                              {"CRESSSUBSTRIB", "Ressarcimento Substituição Tributária"}},
                       9);
    r.l007 = detalhada(socd, {{"EDMERCREC", "Mercadorias Recebidas"}, {"EDOUTROS", "Outros"}}, 2);
    r.l008 = r.l005 + r.l006.soma + r.l007.soma;
    // A debit carried from the month before is not shown and does not enter the total.
    r.l009 = saldoAnterior > Fixo() ? doisDecimais(saldoAnterior) : Fixo();
    r.l010 = r.l008 + r.l009;
    const Fixo b = r.l004 - r.l010;
    r.l011 = b >= Fixo() ? b : Fixo();
    r.l012 = Fixo();
    // Two blank slots, matching the two "Ded" label pairs of the summary, so that printing clears
    // their placeholder dashes.
    r.l012d.detalhes.resize(2);
    r.l013 = r.l011;
    r.l014 = b >= Fixo() ? Fixo() : -b;
    return r;
}

} // namespace livro

// --- the book ------------------------------------------------------------------------------

namespace {

// Left edge and width of a column. The headings, the CFOP rows and the sub-totals all take their
// positions from these constants, which keeps them aligned.
struct ColunaApura {
    double x, w;
};
const ColunaApura ApContabil{0, 70}, ApCFOP{72, 50}, ApValor{124, 112}, ApBase{238, 112}, ApImp{352, 112},
    ApIsentas{466, 112}, ApOutros{580, 112};
// Parallel to ApQuantias: index q gives a column's place here and its field name there. The value
// arrays in linhaCFOP and subTotais follow the same order, so a change to one needs the others.
const ColunaApura ApColunas[] = {ApValor, ApBase, ApImp, ApIsentas, ApOutros};
// Besides being field names, these are part of the label names, as in "QRDBTxtVrBaseE", by which
// the printing code finds the labels.
const char *const ApQuantias[] = {"VrContabil", "VrBase", "VrImpost", "VrIsentas", "VrOutros"};

// Draws the column headings of one side. The suffix E or S keeps the label names of the two sides
// apart.
void cabecalhoApura(rel::Banda *b, bool entrada)
{
    using livro::EstiloLivro;
    using A = rel::Alinhamento;
    b->moldura().topo = true;
    b->moldura().base = true;
    const QString s = entrada ? QStringLiteral("E") : QStringLiteral("S");
    rel::RotuloBanda(b, EstiloLivro(9), QStringLiteral("QRLabelTit") + s, 0, 0, 300,
                     entrada ? QStringLiteral("ENTRADAS") : QStringLiteral("SAÍDAS"), A::Esquerda);
    rel::RotuloBanda(b, EstiloLivro(), QStringLiteral("QRLabelCodif") + s, ApContabil.x, 18, ApCFOP.x + ApCFOP.w,
                     QStringLiteral("Codificação"), A::Centro);
    rel::RotuloBanda(b, EstiloLivro(), QStringLiteral("QRLabelCont") + s, ApContabil.x, 32, ApContabil.w,
                     QStringLiteral("Contábil"));
    rel::RotuloBanda(b, EstiloLivro(), QStringLiteral("QRLabelFisc") + s, ApCFOP.x, 32, ApCFOP.w,
                     QStringLiteral("Fiscal"));
    rel::RotuloBanda(b, EstiloLivro(), QStringLiteral("QRLabelValor") + s, ApValor.x, 24, ApValor.w,
                     QStringLiteral("     Valor      Contábil"), A::Direita);
    // Spans the four tax columns, from the left of the base to the right edge of the others: 580 +
    // 112 - 238 = 454. The two headings below it split that width into the pairs with and without
    // tax.
    rel::RotuloBanda(b, EstiloLivro(), QStringLiteral("QRLabelVF") + s, ApBase.x, 0, ApOutros.x + ApOutros.w - ApBase.x,
             QStringLiteral("ICMS - Valores Fiscais"), A::Centro);
    rel::RotuloBanda(b, EstiloLivro(), QStringLiteral("QRLabelCom") + s, ApBase.x, 14, ApImp.x + ApImp.w - ApBase.x,
             entrada ? QStringLiteral("Operação com Crédito de Imposto") : QStringLiteral("Operação com Débito de Imposto"), A::Centro);
    rel::RotuloBanda(b, EstiloLivro(), QStringLiteral("QRLabelSem") + s, ApIsentas.x, 14, ApOutros.x + ApOutros.w - ApIsentas.x,
             entrada ? QStringLiteral("Operação sem Crédito de Imposto") : QStringLiteral("Operação sem Débito de Imposto"), A::Centro);
    rel::RotuloBanda(b, EstiloLivro(), QStringLiteral("QRLabelBase") + s, ApBase.x, 32, ApBase.w,
                     QStringLiteral("Base Cálculo"), A::Direita);
    rel::RotuloBanda(b, EstiloLivro(), QStringLiteral("QRLabelImp") + s, ApImp.x, 32, ApImp.w,
             entrada ? QStringLiteral("Imp. Creditado") : QStringLiteral("Imp. Debitado"), A::Direita);
    rel::RotuloBanda(b, EstiloLivro(), QStringLiteral("QRLabelIse") + s, ApIsentas.x, 32, ApIsentas.w,
                     QStringLiteral("Isento/ñ Trib."), A::Direita);
    rel::RotuloBanda(b, EstiloLivro(), QStringLiteral("QRLabelOut") + s, ApOutros.x, 32, ApOutros.w,
                     QStringLiteral("Outras"), A::Direita);
}

} // namespace

// Lays out the whole report. Labels are created here with their names and filled in later, by
// name, in the BeforePrint handlers.
TFRLvApura::TFRLvApura(QObject *dono) : rel::Relatorio(dono, QStringLiteral("RLvApura"))
{
    defineTitulo(QStringLiteral("Registro de Apuração do ICMS"));
    definePapel(rel::Papel::A4);
    defineOrientacao(rel::Orientacao::Retrato);
    defineMargens({10, 10, 10, 10});
    defineImprimeVazio(true);
    const double largura = larguraUtil();

    rel::Banda *cab = criaBanda(rel::TipoBanda::CabecalhoPagina, QStringLiteral("PageHeaderBand1"), 62);
    // Sets up the header labels that PageHeaderBand1BeforePrint and the dialog write to, so it
    // must come before either of them.
    livro::CabecalhoLivro(cab, QStringLiteral("REGISTRO DE APURAÇÃO DO ICMS"), largura, QRLblEmpRS, QRLblEmpCGF,
                          QRLblEmpCNPJ, QRLblPag, QRLblCompet);
    cab->defineAntesImprimir([this](rel::Banda &, bool &) { PageHeaderBand1BeforePrint(); });
    cab->criaFilha(QStringLiteral("ChildBand1"), 4)->criaFilha(QStringLiteral("ChildBand2"), 4);
    // Has no height: the content is in the sub-details created below.
    criaBanda(rel::TipoBanda::Detalhe, QStringLiteral("DetailBand1"), 0);

    for (bool entrada : {true, false}) {
        criaLinhasCFOP(entrada);
        criaSubTotais(entrada);
    }
    // The summary reads the sums that the CFOP rows leave in Grupo, so it has to print after both
    // sides.
    criaResumo(largura);
}

// Creates the heading and the CFOP rows of one side, the rows being driven by that side's table.
void TFRLvApura::criaLinhasCFOP(bool entrada)
{
    using livro::EstiloLivro;
    using A = rel::Alinhamento;
    const QString n = entrada ? QStringLiteral("1") : QStringLiteral("5");
    cabecalhoApura(criaSubDetalhe(QStringLiteral("QRSubDetail") + n, 48, nullptr), entrada);
    rel::SubDetalhe *linhas =
        criaSubDetalhe(entrada ? QStringLiteral("QRSubDetail2") : QStringLiteral("QRSubDetail6"), 14,
                       entrada ? TabelasFiscaisDaExecucao().CDSLvApuraE : TabelasFiscaisDaExecucao().CDSLvApuraS);
    // The band also prints when the table has no rows, which is why its BeforePrint handler has a
    // branch that blanks the labels.
    linhas->defineImprimeSeVazio(true);
    const QString s = entrada ? QStringLiteral("E") : QStringLiteral("S");
    rel::RotuloBanda(linhas, EstiloLivro(), QStringLiteral("QRDBTxtContabil") + s, ApContabil.x, 0, ApContabil.w,
                     QString(), rel::Alinhamento::Esquerda, false);
    rel::RotuloBanda(linhas, EstiloLivro(), entrada ? QStringLiteral("QRDBTCFOP") : QStringLiteral("QRDBText2"),
                     ApCFOP.x, 0, ApCFOP.w, QString(), rel::Alinhamento::Esquerda, false);
    // linhaCFOP and the empty-table branches build these same names again, so a change of pattern
    // must be made in all of them.
    for (int q = 0; q < 5; ++q)
        rel::RotuloBanda(linhas, EstiloLivro(), QStringLiteral("QRDBTxt%1%2").arg(QLatin1String(ApQuantias[q]), s), ApColunas[q].x, 0,
                 ApColunas[q].w, QString(), A::Direita, false);
    if (entrada)
        linhas->defineAntesImprimir([this](rel::Banda &, bool &) { QRSubDetail2BeforePrint(); });
    else
        linhas->defineAntesImprimir([this](rel::Banda &, bool &) { QRSubDetail6BeforePrint(); });
}

// Creates the sub-total block of one side: a line per CFOP group and a line with the side's total.
// The values start at 0,00 and subTotais fills them in.
void TFRLvApura::criaSubTotais(bool entrada)
{
    using livro::EstiloLivro;
    using A = rel::Alinhamento;
    const QString s = entrada ? QStringLiteral("E") : QStringLiteral("S");
    rel::SubDetalhe *sub = criaSubDetalhe(entrada ? QStringLiteral("QRSubDetail3") : QStringLiteral("QRSubDetail7"), 4, nullptr);
    rel::Banda *tot = sub->criaFilha(entrada ? QStringLiteral("ChildBand3") : QStringLiteral("QRChildBand1"), 80);
    tot->moldura().topo = true;
    rel::RotuloBanda(tot, EstiloLivro(), QStringLiteral("QRLabelSubTot") + s, 0, 2, 300,
             entrada ? QStringLiteral("Sub-Totais das Entradas") : QStringLiteral("Sub-Totais das Saídas"));
    const char *nomesE[] = {"1.XXX - Do Estado", "2.XXX - De Outros Estados", "3.XXX - Do Exterior"};
    const char *nomesS[] = {"5.XXX - Para o Estado", "6.XXX - Para Outros Estados", "7.XXX - Para o Exterior"};
    // g from 0 to 2 gives groups 1 to 3 or 5 to 7, and 3 gives the total, named "Ent" or "Saida".
    // The base thus gets the labels QRLblVrBase1 and QRLblVrBaseEnt, the names subTotais looks up.
    for (int g = 0; g < 4; ++g) {
        const double y = 16 + g * 14;
        const QString grupo = g < 3 ? QString::number((entrada ? 1 : 5) + g)
                                    : (entrada ? QStringLiteral("Ent") : QStringLiteral("Saida"));
        rel::RotuloBanda(tot, EstiloLivro(), QStringLiteral("QRLabelGrupo%1").arg(grupo), 0, y, 122,
                 g < 3 ? QString::fromUtf8(entrada ? nomesE[g] : nomesS[g])
                       : (entrada ? QStringLiteral("Totais das Entradas") : QStringLiteral("Totais das Saídas")), rel::Alinhamento::Esquerda,
                 g == 3);
        for (int q = 0; q < 5; ++q)
            rel::RotuloBanda(tot, EstiloLivro(), QStringLiteral("QRLbl%1%2").arg(QLatin1String(ApQuantias[q]), grupo), ApColunas[q].x, y,
                     ApColunas[q].w, QStringLiteral("0,00"), A::Direita, g == 3);
    }
    if (entrada)
        tot->defineAntesImprimir([this](rel::Banda &, bool &) { ChildBand3BeforePrint(); });
    else
        tot->defineAntesImprimir([this](rel::Banda &, bool &) { QRChildBand1BeforePrint(); });
    criaSubDetalhe(entrada ? QStringLiteral("QRSubDetail4") : QStringLiteral("QRSubDetail8"), 8, nullptr);
}

// Lays out the fourteen summary lines from a table, moving y down as it goes. Values and
// breakdowns begin as placeholders that SummaryBand1BeforePrint replaces.
void TFRLvApura::criaResumo(double largura)
{
    using livro::EstiloLivro;
    using A = rel::Alinhamento;
    // The assessment: fourteen lines, detail slots in the auxiliary column.
    struct LinhaResumo {
        // soma is the name of the line's total label and prefixo the stem of its breakdown labels,
        // null when the line has none.
        const char *caption, *soma, *prefixo;
        // Must match the number of slots CalculaApuracao gives the line (3, 4, 9, 2 and 2):
        // printing looks up a label pair for each slot.
        int nDetalhes;
        // When set, a new titled block with its own column headings opens above the line.
        const char *bloco;
    } linhas[] = {
        {"001 - Por Saídas / Prestações com Débito do Imposto", "QRLblVrDebImp", nullptr, 0, "DÉBITO DO IMPOSTO"},
        {"002 - Outros Débitos (Discriminar abaixo)", "QRLblVrDOutros", "DOutros", 3, nullptr},
        {"003 - Estorno de Créditos (Discriminar abaixo)", "QRLblVrCEstorno", "CEstorno", 4, nullptr},
        {"004 - Sub-Total", "QRLblVrSubDeb", nullptr, 0, nullptr},
        {"005 - Por Entradas / Aquisições com Crédito do Imposto", "QRLblVrCredImp", nullptr, 0, "CRÉDITO DO IMPOSTO"},
        {"006 - Outros Créditos (Discriminar abaixo)", "QRLblVrCOutros", "COutros", 9, nullptr},
        {"007 - Estorno de Débitos (Discriminar abaixo)", "QRLblVrDEstorno", "DEstorno", 2, nullptr},
        {"008 - Sub-Total", "QRLblVrSubCred", nullptr, 0, nullptr},
        {"009 - Saldo Credor do Período Anterior", "QRLblVrCPerAnt", nullptr, 0, nullptr},
        {"010 - Total", "QRLblVrTotal", nullptr, 0, "APURAÇÃO DO SALDO"},
        {"011 - Saldo Devedor (Débito menos Crédito)", "QRLblVrSalDev", nullptr, 0, nullptr},
        {"012 - Deduções (Discriminar abaixo)", "QRLblVrDed", "Ded", 2, nullptr},
        {"013 - Imposto a Recolher", "QRLblVrImpRec", nullptr, 0, nullptr},
        {"014 - Saldo Credor (Crédito menos Débito) a Transportar p/ Período Seguinte", "QRLblVrSaldCred", nullptr, 0, nullptr},
    };
    rel::Banda *sum = criaBanda(rel::TipoBanda::Sumario, QStringLiteral("SummaryBand1"), 10);
    double y = 0;
    int bloco = 0;
    // Both value columns are measured from the right edge, so they follow the paper's usable
    // width.
    const double xAux = largura - 230, xSoma = largura - 115;
    for (const LinhaResumo &l : linhas) {
        if (l.bloco) {
            rel::RotuloBanda(sum, EstiloLivro(8), QStringLiteral("QRLabelBloco%1").arg(++bloco), 0, y, 400,
                             QString::fromUtf8(l.bloco), A::Esquerda);
            rel::RotuloBanda(sum, EstiloLivro(), QStringLiteral("QRLabelValores%1").arg(bloco), xAux, y, 225,
                             QStringLiteral("VALORES"), A::Centro);
            y += 14;
            rel::RotuloBanda(sum, EstiloLivro(), QStringLiteral("QRLabelAux%1").arg(bloco), xAux, y, 110,
                             QStringLiteral("Coluna Auxiliar"), A::Direita);
            rel::RotuloBanda(sum, EstiloLivro(), QStringLiteral("QRLabelSomas%1").arg(bloco), xSoma, y, 110,
                             QStringLiteral("Somas"), A::Direita);
            y += 14;
        }
        // The label name takes the line number from the first three characters of the caption, so
        // "004 - Sub-Total" gives QRLabelLinha004.
        rel::RotuloBanda(sum, EstiloLivro(), QStringLiteral("QRLabelLinha") + QString::fromLatin1(l.caption).left(3), 0, y, xAux - 10,
                 QString::fromUtf8(l.caption), rel::Alinhamento::Esquerda, false);
        rel::RotuloBanda(sum, EstiloLivro(), QLatin1String(l.soma), xSoma, y, 110, QStringLiteral("0,00"), A::Direita,
                         false);
        y += 13;
        // Counts from 1, as the printing code does when it turns slot k into label k + 1.
        for (int k = 1; k <= l.nDetalhes; ++k) {
            rel::RotuloBanda(sum, EstiloLivro(), QStringLiteral("QRLbl%1%2").arg(QLatin1String(l.prefixo)).arg(k), 30, y, xAux - 40,
                     QStringLiteral("-"), rel::Alinhamento::Esquerda, false);
            rel::RotuloBanda(sum, EstiloLivro(), QStringLiteral("QRLblVr%1%2").arg(QLatin1String(l.prefixo)).arg(k), xAux, y, 110,
                     QStringLiteral("-"), A::Direita, false);
            y += 12;
        }
    }
    y += 10;
    rel::RotuloBanda(sum, EstiloLivro(8), QStringLiteral("QRLabelInfo"), 0, y, 400,
                     QStringLiteral("INFORMAÇÕES COMPLEMENTARES"), A::Esquerda);
    y += 16;
    rel::RotuloBanda(sum, EstiloLivro(), QStringLiteral("QRLabelGuiasRec"), 0, y, 300,
                     QStringLiteral("Guias de Recolhimento"));
    rel::RotuloBanda(sum, EstiloLivro(), QStringLiteral("QRLabelGuiasInf"), 380, y, 300,
                     QStringLiteral("Guias de Informação"));
    y += 14;
    // Headings with their left edges; no values are placed under them.
    const std::pair<const char *, double> info[] = {{"Número", 0}, {"Data", 80}, {"Valor", 150}, {"Orgão Arrecadador", 230},
                                                    {"Data de Entrega", 380}, {"Local de Entrega (Bc/Rep)", 480}};
    int k = 0;
    for (const auto &[t, x] : info)
        rel::RotuloBanda(sum, EstiloLivro(), QStringLiteral("QRLabelInfo%1").arg(++k), x, y, 140, QString::fromUtf8(t));
    // The height is known just now, after y has passed all lines; the 10 given at creation was
    // provisional.
    sum->defineAltura(y + 20);
    sum->defineAntesImprimir([this](rel::Banda &, bool &) { SummaryBand1BeforePrint(); });
}

// Finds a label by the name it was created with. Callers use the result without testing it, so the
// names they build must match those of the layout code exactly.
rel::Rotulo *TFRLvApura::rotulo(const QString &nome) const
{
    return componente<rel::Rotulo>(nome);
}

void TFRLvApura::antesImprimir(bool &imprime)
{
    rel::Relatorio::antesImprimir(imprime);
    RelBeforePrint();
}

// Grupo is added to while rows print, so it must start from zero at each printing; otherwise a
// second pass over the same report would double the totals.
void TFRLvApura::RelBeforePrint()
{
    for (livro::SomaLv &g : Grupo)
        g = livro::SomaLv();
}

void TFRLvApura::PageHeaderBand1BeforePrint()
{
    QRLblPag->defineCaption(livro::TextoFolha(paginaAtual(), PagAnterior));
}

// Fills the labels for the current row of t and adds its amounts to the group of its CFOP.
// Printing and summing are one step here, so a row must pass through once per printing.
void TFRLvApura::linhaCFOP(db::TabelaMemoria &t, bool entrada, const QString &sufixo)
{
    const QString cfop = t.campo(QStringLiteral("CFOP")).asString();
    const int g = livro::GrupoCFOP(cfop);
    // Entries accept groups 1 to 3 and exits 5 to 7. A code without a leading digit gives -1 and
    // fails both tests, so it never reaches the index into Grupo.
    const bool conta = entrada ? (g >= 1 && g <= 3) : (g >= 5 && g <= 7);
    rel::Rotulo *rc = rotulo(entrada ? QStringLiteral("QRDBTCFOP") : QStringLiteral("QRDBText2"));
    rc->defineCaption(cfop);
    // A CFOP of the other side (or none) stands out and counts in no total.
    rc->defineCorFonte(conta ? QColor(Qt::black) : QColor(Qt::red));
    rotulo(QStringLiteral("QRDBTxtContabil") + sufixo)->defineCaption(t.campo(QStringLiteral("Contabil")).asString());
    Fixo v[5];
    for (int q = 0; q < 5; ++q) {
        v[q] = t.campo(QLatin1String(ApQuantias[q])).asFixo();
        rotulo(QStringLiteral("QRDBTxt%1%2").arg(QLatin1String(ApQuantias[q]), sufixo))->defineCaption(livro::TextoValor(v[q]));
    }
    if (!conta)
        return;
    livro::SomaLv &s = Grupo[g];
    s.contabil += v[0];
    s.base += v[1];
    s.imposto += v[2];
    s.isentas += v[3];
    s.outros += v[4];
}

void TFRLvApura::QRSubDetail2BeforePrint()
{
    db::TabelaMemoria &t = *TabelasFiscaisDaExecucao().CDSLvApuraE;
    // With no rows the band still prints, so the captions are blanked and nothing is read from the
    // table.
    if (t.isEmpty()) {
        for (const QString &n : {QStringLiteral("QRDBTCFOP"), QStringLiteral("QRDBTxtContabilE")})
            rotulo(n)->defineCaption(QString());
        for (const char *q : ApQuantias)
            rotulo(QStringLiteral("QRDBTxt%1E").arg(QLatin1String(q)))->defineCaption(QString());
        return;
    }
    linhaCFOP(t, true, QStringLiteral("E"));
}

void TFRLvApura::QRSubDetail6BeforePrint()
{
    db::TabelaMemoria &t = *TabelasFiscaisDaExecucao().CDSLvApuraS;
    // Same treatment as on the entries side, with the label names of the exits.
    if (t.isEmpty()) {
        for (const QString &n : {QStringLiteral("QRDBText2"), QStringLiteral("QRDBTxtContabilS")})
            rotulo(n)->defineCaption(QString());
        for (const char *q : ApQuantias)
            rotulo(QStringLiteral("QRDBTxt%1S").arg(QLatin1String(q)))->defineCaption(QString());
        return;
    }
    linhaCFOP(t, false, QStringLiteral("S"));
}

// Writes the sums of the side's three groups and adds them up for the total line. It relies on
// that side's rows having gone through linhaCFOP already: groups of 150, 50 and 0 give a total of
// 200.
void TFRLvApura::subTotais(bool entrada)
{
    const int primeiro = entrada ? 1 : 5;
    livro::SomaLv total;
    for (int g = primeiro; g < primeiro + 3; ++g) {
        const livro::SomaLv &s = Grupo[g];
        const Fixo v[] = {s.contabil, s.base, s.imposto, s.isentas, s.outros};
        for (int q = 0; q < 5; ++q)
            rotulo(QStringLiteral("QRLbl%1%2").arg(QLatin1String(ApQuantias[q])).arg(g))->defineCaption(livro::TextoValor(v[q]));
        total.contabil += s.contabil;
        total.base += s.base;
        total.imposto += s.imposto;
        total.isentas += s.isentas;
        total.outros += s.outros;
    }
    const Fixo v[] = {total.contabil, total.base, total.imposto, total.isentas, total.outros};
    for (int q = 0; q < 5; ++q)
        rotulo(QStringLiteral("QRLbl%1%2").arg(QLatin1String(ApQuantias[q]),
                                               entrada ? QStringLiteral("Ent") : QStringLiteral("Saida")))
            ->defineCaption(livro::TextoValor(v[q]));
}

void TFRLvApura::ChildBand3BeforePrint()
{
    subTotais(true);
}

void TFRLvApura::QRChildBand1BeforePrint()
{
    subTotais(false);
}

// Debits are the tax of exit groups 5 to 7 and credits that of entry groups 1 to 3, as gathered in
// Grupo while the rows printed. The adjustments and the carried balance are read from the database
// for Competencia, which must be set before printing.
void TFRLvApura::SummaryBand1BeforePrint()
{
    using livro::TextoValor;
    const livro::ResultadoApura r = livro::CalculaApuracao(
        Grupo[5].imposto + Grupo[6].imposto + Grupo[7].imposto, Grupo[1].imposto + Grupo[2].imposto + Grupo[3].imposto,
        livro::LeSOCD(Competencia), livro::SaldoAnteriorSOCD(Competencia));
    auto poe = [this](const char *nome, Fixo v) { rotulo(QLatin1String(nome))->defineCaption(TextoValor(v)); };
    auto detalhes = [this](const char *prefixo, const livro::LinhaDetalhada &l) {
        for (size_t k = 0; k < l.detalhes.size(); ++k) {
            // An empty description marks an unused slot; its two labels are blanked so that the
            // "-" placeholders do not print.
            const bool usado = !l.detalhes[k].descricao.isEmpty();
            rotulo(QStringLiteral("QRLbl%1%2").arg(QLatin1String(prefixo)).arg(k + 1))
                ->defineCaption(usado ? l.detalhes[k].descricao : QString());
            rotulo(QStringLiteral("QRLblVr%1%2").arg(QLatin1String(prefixo)).arg(k + 1))
                ->defineCaption(usado ? TextoValor(l.detalhes[k].valor) : QString());
        }
    };
    poe("QRLblVrDebImp", r.l001);
    poe("QRLblVrDOutros", r.l002.soma);
    detalhes("DOutros", r.l002);
    poe("QRLblVrCEstorno", r.l003.soma);
    detalhes("CEstorno", r.l003);
    poe("QRLblVrSubDeb", r.l004);
    poe("QRLblVrCredImp", r.l005);
    poe("QRLblVrCOutros", r.l006.soma);
    detalhes("COutros", r.l006);
    poe("QRLblVrDEstorno", r.l007.soma);
    detalhes("DEstorno", r.l007);
    poe("QRLblVrSubCred", r.l008);
    poe("QRLblVrCPerAnt", r.l009);
    poe("QRLblVrTotal", r.l010);
    poe("QRLblVrSalDev", r.l011);
    poe("QRLblVrDed", r.l012);
    detalhes("Ded", r.l012d);
    poe("QRLblVrImpRec", r.l013);
    poe("QRLblVrSaldCred", r.l014);
}

// --- the dialog ----------------------------------------------------------------------------

TFRelLvApura::TFRelLvApura(QWidget *pai) : FormBase(pai), ui(new Ui::TFRelLvApura)
{
    // Creates the widgets, so it must come before the pointers below are copied from ui.
    ui->setupUi(this);
    MEdCompet = ui->MEdCompet;
    SEdPag = ui->SEdPag;
    BtnPesquisar = ui->BtnPesquisar;
    BtnAband = ui->BtnAband;
    PBarTable = ui->PBarTable;
    livro::LigaDialogoLivro(*this, MEdCompet, BtnPesquisar, BtnAband, [this] { BtnPesquisarClick(); });
}

TFRelLvApura::~TFRelLvApura()
{
    // ui was allocated in the constructor and is owned by this dialog.
    delete ui;
}

void TFRelLvApura::showEvent(QShowEvent *evento)
{
    FormBase::showEvent(evento);
    FormShow();
}

// Puts the dialog in its starting state, both when it is shown and after a preview has closed.
void TFRelLvApura::FormShow()
{
    livro::IniciaDialogoLivro(MEdCompet, SEdPag, {PBarTable});
}

// Checks the month, fills the tables and previews the report. Either refusal puts the focus back
// on the month and opens no report.
void TFRelLvApura::BtnPesquisarClick()
{
    const QString comp = MEdCompet->text();
    if (!livro::AceitaCompetencia(comp)) {
        MEdCompet->setFocus();
        return;
    }
    // Has to succeed before the report exists, since the report's row bands are bound to the
    // tables filled here.
    if (!livro::ConstroiApuracao(comp, PBarTable)) {
        MEdCompet->setFocus();
        return;
    }
    {
        // The report lives just inside this block, so it is destroyed before FormShow resets the
        // dialog, and the preview must be done with it when it returns.
        TFRLvApura relatorio(this);
        // SummaryBand1BeforePrint uses this month to read the adjustments and the carried balance,
        // so it must be the month the tables were built for.
        relatorio.Competencia = comp;
        // Number of the page before the first one: typing 1 gives 0, typing 15 gives 14.
        relatorio.PagAnterior = SEdPag->value() - 1;
        livro::PoeEmpresaLv(relatorio.QRLblEmpRS, relatorio.QRLblEmpCNPJ, relatorio.QRLblEmpCGF,
                            relatorio.QRLblCompet, comp);
        relatorio.preview(this);
    }
    FormShow();
}

} // namespace vx
