/*
 * Books a month's incoming fiscal documents into two shared in-memory tables, prints them as a
 * landscape book, and holds the dialog that starts both. The dialog checks the month, has
 * ConstroiLivroEntrada fill CDSLvEntSaida and CDSLvPart, then previews TFRLvEnt over those same
 * tables. The report's bands and labels are made once in its constructor, and handlers run before
 * a band prints put in the values: the lines first, then the totals added up from them, then the
 * parties. The tables must therefore stay filled until the preview ends; leaving the dialog
 * empties them.
 */
#include "fiscal_files/livro_entrada.h"

#include "reporting/campos_banda.h"
#include "ui_TFRelLvEnt.h"

#include "core/db/campo.h"
#include "core/db/tabela_memoria.h"
#include "core/mensagens.h"
#include "core/relogio.h"
#include "core/usecundaria.h"
#include "fiscal_files/livro_leitura.h"
#include "fiscal_files/livro_linhas.h"
#include "fiscal_files/tabelas_fiscais.h"
#include "fiscal_issued/df_regras.h"
#include "reporting/fontes.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>

namespace vx {

namespace livro {

// Returns false when the period is refused or a document or bill cannot be booked. A refused
// period leaves both tables as they were, while a failed booking leaves them empty, so a
// half-built book is not printed. The three bars follow the documents, the parties and the lines,
// in that order.
bool ConstroiLivroEntrada(const QString &competencia, QProgressBar *docs, QProgressBar *partes, QProgressBar *linhas)
{
    // Checked before the tables are emptied, so a refused month does not lose the book already in
    // them.
    if (!DefinePeriodo(competencia))
        return false;
    db::TabelaMemoria &livroT = *TabelasFiscaisDaExecucao().CDSLvEntSaida;
    db::TabelaMemoria &part = *TabelasFiscaisDaExecucao().CDSLvPart;
    // Both tables are shared by the whole run, so rows of an earlier book would otherwise mix with
    // this month's.
    livroT.esvazia();
    part.esvazia();
    for (QProgressBar *b : {docs, partes, linhas})
        ZeraBarraLv(b);
    const DocumentosLivro d = LeDocumentosLivro(LeData(LvDtIni), LeData(LvDtFim), QStringLiteral("01"), true);
    // One step per document or bill: 10 issued, 20 received and 3 bills make a bar of 33, the
    // value passos reaches after the last of them.
    ZeraBarraLv(docs, int(d.emitidos.size() + d.recebidos.size() + d.contas.size()));
    const QString regime = df::Regime();
    // The lines and parties gathered in the program and put into their tables once, in their
    // order, numbered (an edit and a post per party and per line cost more than the rows).
    LinhasDoLivro juntas;
    // Leaves both tables empty whatever was put in them. The gathered lines are dropped with
    // juntas, because gravaNumerada is not reached. It returns false so that a caller can leave
    // with its result in one statement.
    auto recusa = [&] {
        juntas.gravaPartes();
        livroT.esvazia();
        part.esvazia();
        return false;
    };
    int passos = 0;
    // Issued documents go before received ones, and the bills come last; passos runs on through
    // the three lists.
    for (const auto *lista : {&d.emitidos, &d.recebidos})
        for (const DocLv &doc : *lista) {
            // juntas is not passed on: the line builders find it through LinhasDoLivro::ativa, so
            // it has to be alive while documents and bills are booked.
            if (!LancaDocumento(doc, regime))
                return recusa();
            PassoBarraLv(docs, ++passos);
        }
    for (const ContaLv &c : d.contas) {
        if (!LancaConta(c))
            return recusa();
        PassoBarraLv(docs, ++passos);
    }

    // The parties are numbered in name order, and every line gets its party's number.
    juntas.gravaNumerada();
    // Both tables were filled in one go by gravaNumerada, so these two bars jump from nothing to
    // full. The counts are right only after that call.
    for (auto [barra, total] : {std::pair{partes, part.recordCount()}, std::pair{linhas, livroT.recordCount()}}) {
        ZeraBarraLv(barra, total);
        // An empty table has no step to show, and its bar stays at zero.
        if (total > 0)
            PassoBarraLv(barra, total);
    }
    return true;
}

} // namespace livro

// --- the book ------------------------------------------------------------------------------

namespace {

// The left edge and width of a column, used alike by its heading, its cells and its total, so that
// they stay in line.
struct ColunaEnt {
    double x, w;
};
// A column starts a little after the end of the one before: EntDia ends at 0 + 25 = 25 and
// EntEspecie starts at 27. Widening one means moving those to its right; the last, EntObs, ends at
// 890 + 155 = 1045.
const ColunaEnt EntDia{0, 25}, EntEspecie{27, 50}, EntSerie{79, 48}, EntNumero{129, 55}, EntData{186, 56},
    EntCodEmit{244, 35}, EntUF{281, 26}, EntContabil{309, 80}, EntCodContabil{391, 45}, EntCFOP{438, 38},
    EntImposto{478, 30}, EntCod{510, 25}, EntBase{537, 78}, EntAliq{617, 35}, EntImp{654, 72}, EntIsentas{730, 78},
    EntOutros{810, 78}, EntObs{890, 155};
// The parties' list has its own columns, independent of the book's, ending at 580 + 150 = 730.
const ColunaEnt PartCod{0, 50}, PartNome{55, 330}, PartUF{390, 30}, PartCNPJ{425, 150}, PartCGF{580, 150};

} // namespace

// Lays out the whole report; no values are read from the tables here. The parties are made after
// the lines and totals because their first band switches the page headings for the pages that
// follow.
TFRLvEnt::TFRLvEnt(QObject *dono) : rel::Relatorio(dono, QStringLiteral("RLvEnt"))
{
    defineTitulo(QStringLiteral("Registro de Entradas"));
    definePapel(rel::Papel::A4);
    defineOrientacao(rel::Orientacao::Paisagem);
    defineMargens({10, 10, 10, 10});
    defineImprimeVazio(true);
    const double largura = larguraUtil();

    // What comes back is the innermost child band of the page header, and the column headings are
    // hung below it.
    rel::Banda *cabecalho = criaCabecalho(largura);
    criaTitulos(cabecalho);
    // The report runs once: its sub-details walk the tables.
    criaBanda(rel::TipoBanda::Detalhe, QStringLiteral("DetailBand1"), 0);

    criaLinhas();
    criaTotais();
    criaPartes();
}

// Makes the page header with the company, page and month labels and the legend of the tax codes.
// Returns the last of its two spacer bands, not the header itself, so that the caller's headings
// come below them.
rel::Banda *TFRLvEnt::criaCabecalho(double largura)
{
    using livro::EstiloLivro;
    // The last legend line starts at 98, which leaves it 14 of the band's 112; another line needs
    // a taller band.
    rel::Banda *cab = criaBanda(rel::TipoBanda::CabecalhoPagina, QStringLiteral("PageHeaderBand1"), 112);
    livro::CabecalhoLivro(cab, QStringLiteral("REGISTRO DE ENTRADAS"), largura, QRLblEmpRS, QRLblEmpCGF, QRLblEmpCNPJ,
                          QRLblPag, QRLblCompet);
    rel::RotuloBanda(cab, EstiloLivro(), QStringLiteral("QRLabelLegenda"), 0, 62, 400,
                     QStringLiteral("(a) - Código de Valores Fiscais"));
    rel::RotuloBanda(cab, EstiloLivro(), QStringLiteral("QRLabelLegenda1"), 0, 74, 500,
                     QStringLiteral("01 - Operações com crédito do imposto"), rel::Alinhamento::Esquerda, false);
    rel::RotuloBanda(cab, EstiloLivro(), QStringLiteral("QRLabelLegenda2"), 0, 86, 500,
             QStringLiteral("02 - Operações sem crédito do imposto - Isentas ou não tributadas"), rel::Alinhamento::Esquerda, false);
    rel::RotuloBanda(cab, EstiloLivro(), QStringLiteral("QRLabelLegenda3"), 0, 98, 500,
                     QStringLiteral("03 - Operações sem crédito do imposto - Outras"), rel::Alinhamento::Esquerda,
                     false);
    cab->defineAntesImprimir([this](rel::Banda &, bool &) { PageHeaderBand1BeforePrint(); });
    rel::Banda *c1 = cab->criaFilha(QStringLiteral("ChildBand1"), 4);
    return c1->criaFilha(QStringLiteral("ChildBand2"), 4);
}

// Makes both sets of column headings, one for the book's lines and one for the parties.
// PageHeaderBand1BeforePrint enables one of the two on a page, according to Participantes.
void TFRLvEnt::criaTitulos(rel::Banda *acima)
{
    using livro::EstiloLivro;
    using A = rel::Alinhamento;
    ChildBandLivro = acima->criaFilha(QStringLiteral("ChildBand6"), 46);
    rel::Banda *col = ChildBandLivro;
    col->moldura().base = true;
    col->moldura().topo = true;
    // Spans the document's columns, from the left edge to the end of EntUF: 281 + 26 = 307.
    rel::RotuloBanda(col, EstiloLivro(), QStringLiteral("QRLabel1"), 0, 0, EntUF.x + EntUF.w,
                     QStringLiteral("Documentos Fiscais"), A::Centro);
    // The position comes from the column paired with the text; the order here only sets the label
    // names, which run from QRLabel2 because QRLabel1 is taken by the group heading above.
    const std::pair<const char *, ColunaEnt> titulos[] = {
        {"Dia Ent.", EntDia}, {"Espécie", EntEspecie}, {"Série SubSérie", EntSerie}, {"Número", EntNumero},
        {"Data do Document.", EntData}, {"  Cód.   Emit.", EntCodEmit}, {"UF Orig.", EntUF},
        {"Valor Contábil", EntContabil}, {"Contábil", EntCodContabil}, {"Fiscal", EntCFOP},
        {"ICMS IPI", EntImposto}, {"Cód. (a)", EntCod}, {"Base Cálc.", EntBase}, {"Alíq.", EntAliq},
        {"Imp. Cred.", EntImp}, {"Ise./ñ Trib.", EntIsentas}, {"Outras", EntOutros}, {"Observação", EntObs}};
    // A heading wider than its column goes on two lines, broken at its last blank, the
    // second where the one-line headings stand.
    int i = 2;
    for (const auto &[titulo, c] : titulos) {
        // Drops the outer blanks and joins runs of them, so "  Cód.   Emit." becomes "Cód. Emit."
        // and a break at its last blank leaves no stray blanks on either line.
        const QString t = QString::fromUtf8(titulo).simplified();
        rel::Rotulo *r = rel::RotuloBanda(col, EstiloLivro(), QStringLiteral("QRLabel%1").arg(i++), c.x, 30, c.w, t);
        const rel::MedidaFonte &m = *rel::MedidaDaFonte(r->fonte());
        const qsizetype quebra = t.lastIndexOf(QLatin1Char(' '));
        // A heading without a blank gives -1 here and stays on one line even if it is too wide.
        // "Valor Contábil" has its blank at 5 and, when too wide, becomes "Valor" over "Contábil".
        if (m.largura(t) > c.w && quebra > 0) {
            r->defineCaption(t.left(quebra) + QLatin1Char('\n') + t.mid(quebra + 1));
            // Raised and made taller by the same line spacing, so the bottom edge stays where it
            // was and the second line sits level with the one-line headings.
            r->defineGeometria(QRectF(c.x, 30 - m.entrelinha(), c.w, r->altura() + m.entrelinha()));
        }
    }
    // Group headings stretch from the first column's left edge to the last one's right edge, here
    // 438 + 38 - 391 = 85, so they follow any change to the columns.
    rel::RotuloBanda(col, EstiloLivro(), QStringLiteral("QRLabelCodif"), EntCodContabil.x, 0, EntCFOP.x + EntCFOP.w - EntCodContabil.x,
             QStringLiteral("Codificação"), A::Centro);
    rel::RotuloBanda(col, EstiloLivro(), QStringLiteral("QRLabelValFisc"), EntImposto.x, 0, EntOutros.x + EntOutros.w - EntImposto.x,
             QStringLiteral("Valores Fiscais"), A::Centro);
    // The second level of grouping, at 14, between the group heading at 0 and the column headings
    // at 30.
    rel::RotuloBanda(col, EstiloLivro(), QStringLiteral("QRLabelComCred"), EntBase.x, 14, EntImp.x + EntImp.w - EntBase.x,
             QStringLiteral("Operações c/ Crédito Imposto"), A::Centro);
    rel::RotuloBanda(col, EstiloLivro(), QStringLiteral("QRLabelSemCred"), EntIsentas.x, 14, EntOutros.x + EntOutros.w - EntIsentas.x,
             QStringLiteral("Op. s/ Crédito Imposto"), A::Centro);


    // Chained below the book's headings, though the two are not enabled together.
    ChildBandPart = ChildBandLivro->criaFilha(QStringLiteral("ChildBand7"), 20);
    ChildBandPart->moldura().base = true;
    const std::pair<const char *, ColunaEnt> titulosPart[] = {{"Cód. Emit.", PartCod},
                                                              {"Emitente do Documento Fiscal", PartNome},
                                                              {"UF", PartUF},
                                                              {"Inscrição no CNPJ", PartCNPJ},
                                                              {"Inscrição Estadual", PartCGF}};
    // Numbering restarts at 1 without clashing, since these names carry another prefix.
    i = 1;
    for (const auto &[titulo, c] : titulosPart)
        rel::RotuloBanda(ChildBandPart, EstiloLivro(), QStringLiteral("QRLabelPart%1").arg(i++), c.x, 4, c.w,
                         QString::fromUtf8(titulo));
}

// Makes the band that prints once per row of CDSLvEntSaida. Its labels start empty and
// QRSubDetail1BeforePrint fills them from the current row.
void TFRLvEnt::criaLinhas()
{
    using livro::EstiloLivro;
    using A = rel::Alinhamento;
    rel::SubDetalhe *sd1 = criaSubDetalhe(QStringLiteral("QRSubDetail1"), 14, TabelasFiscaisDaExecucao().CDSLvEntSaida);
    // Makes one cell of the row at its column, left-aligned unless told otherwise; the amounts,
    // the rate and the party's number ask for the right.
    auto l = [&](const char *nome, ColunaEnt c, A al = A::Esquerda) {
        return rel::RotuloBanda(sd1, EstiloLivro(), QLatin1String(nome), c.x, 0, c.w, QString(), al, false);
    };
    QRLblDiaC = l("QRLblDiaC", EntDia);
    QRLblEspecie = l("QRLblEspecie", EntEspecie);
    QRLblSerie_Sub = l("QRLblSerie_Sub", EntSerie);
    QRLblCodDF = l("QRLblCodDF", EntNumero);
    QRLblDataD = l("QRLblDataD", EntData);
    QRLblCodCNPJ = l("QRLblCodCNPJ", EntCodEmit, A::Direita);
    QRLblUF = l("QRLblUF", EntUF);
    QRLblVrContabil = l("QRLblVrContabil", EntContabil, A::Direita);
    QRLblContabil = l("QRLblContabil", EntCodContabil);
    QRLblCFOP = l("QRDBTxtCFOP", EntCFOP);
    QRLblICMS_IPI = l("QRDBTxtICMS_IPI", EntImposto);
    QRLblCodICMS_IPI = l("QRDBTxtCodICMS_IPI", EntCod);
    QRLblVrBase = l("QRDBTxtVrBaseICMS_IPI", EntBase, A::Direita);
    QRLblAliq = l("QRDBTxtAliqICMS_IPI", EntAliq, A::Direita);
    QRLblVrImpost = l("QRDBTxtVrImpostICMS_IPI", EntImp, A::Direita);
    QRLblVrIsentas = l("QRDBTxtVrIsentasICMS_IPI", EntIsentas, A::Direita);
    QRLblVrOutros = l("QRDBTxtVrOutrosICMS_IPI", EntOutros, A::Direita);
    QRLblObs = l("QRLblObs", EntObs);
    QRLblObs->defineCortaNoCaractere(true);
    sd1->defineAntesImprimir([this](rel::Banda &, bool &) { QRSubDetail1BeforePrint(); });
}

// Makes the grid QRLblTotal[tax][code][amount]: tax 0 is ICMS and 1 is IPI, code 0 gathers the
// codes other than 01 to 03, and the amounts follow the order of quantias. ChildBand3BeforePrint
// relies on these same indexes.
void TFRLvEnt::criaTotais()
{
    using livro::EstiloLivro;
    using A = rel::Alinhamento;
    // Totals by tax and code; codes other than 01..03 on a line of their own.
    rel::SubDetalhe *sd2 = criaSubDetalhe(QStringLiteral("QRSubDetail2"), 6, nullptr);
    // Two taxes by four codes make eight rows of 14: the last starts at 4 + 7 * 14 = 102 and ends
    // at 116, inside the band's 118.
    rel::Banda *tot = sd2->criaFilha(QStringLiteral("ChildBand3"), 8 * 14 + 6);
    tot->moldura().topo = true;
    const char *impostos[] = {"ICMS", "IPI"};
    // Indexed by the code's slot, not by printing order, so the text for the other codes comes
    // first here though its row comes last.
    const char *nomesCodigo[] = {"Outros códigos", "01", "02", "03"};
    const char *quantias[] = {"VrContabil", "VrBase", "VrImpost", "VrIsentas", "VrOutros"};
    const ColunaEnt colunasTot[] = {EntContabil, EntBase, EntImp, EntIsentas, EntOutros};
    int linha = 0;
    for (int imp = 0; imp < 2; ++imp)
        for (int s : {1, 2, 3, 0}) {
            // linha runs on across both taxes: IPI's code 01 is the fifth row, linha 4, at 4 + 4 *
            // 14 = 60.
            const double y = 4 + linha++ * 14;
            rel::RotuloBanda(tot, EstiloLivro(), QStringLiteral("QRLabelTot%1%2").arg(imp).arg(s), EntContabil.x - 150, y, 40,
                     QString::fromLatin1(impostos[imp]));
            rel::RotuloBanda(tot, EstiloLivro(), QStringLiteral("QRLabelTotCod%1%2").arg(imp).arg(s), EntContabil.x - 105, y, 100,
                     QString::fromUtf8(nomesCodigo[s]));
            // The label's name joins amount, tax and code, as in QRLblVrBaseIPI2, or
            // QRLblVrBaseIPIOutros for slot 0.
            for (int q = 0; q < 5; ++q)
                QRLblTotal[imp][s][q] =
                    rel::RotuloBanda(tot, EstiloLivro(), QStringLiteral("QRLbl%1%2%3").arg(QLatin1String(quantias[q]), QLatin1String(impostos[imp])).arg(s == 0 ? QStringLiteral("Outros") : QString::number(s)),
                             colunasTot[q].x, y, colunasTot[q].w, QStringLiteral("0,00"), A::Direita);
        }
    tot->defineAntesImprimir([this](rel::Banda &, bool &) { ChildBand3BeforePrint(); });
}

// Makes the parties' part: a thin band that opens the new page and changes the headings, then a
// band that prints once per row of CDSLvPart.
void TFRLvEnt::criaPartes()
{
    using livro::EstiloLivro;
    // The parties start on a new page under their own column header.
    rel::SubDetalhe *sd5 = criaSubDetalhe(QStringLiteral("QRSubDetail5"), 1, nullptr);   // a band of no height never prints
    sd5->defineForcaNovaPagina(true);
    // Participantes has to be false by the time the new page's header is prepared, or the parties
    // would stand under the headings of the book's lines.
    sd5->defineAntesImprimir([this](rel::Banda &, bool &) { QRSubDetail5BeforePrint(); });

    rel::SubDetalhe *sd3 = criaSubDetalhe(QStringLiteral("QRSubDetail3"), 14, TabelasFiscaisDaExecucao().CDSLvPart);
    QRLblPartCodCNPJ = rel::RotuloBanda(sd3, EstiloLivro(), QStringLiteral("QRDBTxtCodCNPJ"), PartCod.x, 0, PartCod.w,
                                        QString(), rel::Alinhamento::Esquerda, false);
    QRLblPartNome = rel::RotuloBanda(sd3, EstiloLivro(), QStringLiteral("QRDBTxtNome"), PartNome.x, 0, PartNome.w,
                                     QString(), rel::Alinhamento::Esquerda, false);
    QRLblPartNome->defineCortaNoCaractere(true);
    QRLblPartUF = rel::RotuloBanda(sd3, EstiloLivro(), QStringLiteral("QRDBTxtUF"), PartUF.x, 0, PartUF.w, QString(),
                                   rel::Alinhamento::Esquerda, false);
    QRLblPartCNPJ = rel::RotuloBanda(sd3, EstiloLivro(), QStringLiteral("QRDBTxtCNPJ"), PartCNPJ.x, 0, PartCNPJ.w,
                                     QString(), rel::Alinhamento::Esquerda, false);
    QRLblPartCGF = rel::RotuloBanda(sd3, EstiloLivro(), QStringLiteral("QRDBTxtCGF"), PartCGF.x, 0, PartCGF.w,
                                    QString(), rel::Alinhamento::Esquerda, false);
    sd3->defineAntesImprimir([this](rel::Banda &, bool &) { QRSubDetailPartBeforePrint(); });
    criaSubDetalhe(QStringLiteral("QRSubDetail4"), 2, nullptr);
}

// The base class goes first, then the report's own state is reset for this run.
void TFRLvEnt::antesImprimir(bool &imprime)
{
    rel::Relatorio::antesImprimir(imprime);
    RelBeforePrint();
}

// Puts back what a run changes. Without it, a second run of the same report would add to the
// totals of the first and open with the parties' headings.
void TFRLvEnt::RelBeforePrint()
{
    Totais.zera();
    // True while the lines and totals print, false from the parties on: it selects the book's
    // headings, not the parties'.
    Participantes = true;
    // The first position stands for all of them: negative, it makes QRSubDetail1BeforePrint look
    // up every field again at the first line.
    m_posicoes[0] = -1;
}

// Runs for a page's header: writes the page number, counted on from PagAnterior, and enables
// exactly one of the two heading bands.
void TFRLvEnt::PageHeaderBand1BeforePrint()
{
    QRLblPag->defineCaption(livro::TextoFolha(paginaAtual(), PagAnterior));
    ChildBandLivro->defineHabilitada(Participantes);
    ChildBandPart->defineHabilitada(!Participantes);
}

// Fills the cells from the table's current row and adds that row to the totals. A document's own
// fields are shown on its first line and left blank on the others, while the values and tax fields
// show on them all.
void TFRLvEnt::QRSubDetail1BeforePrint()
{
    db::TabelaMemoria *t = TabelasFiscaisDaExecucao().CDSLvEntSaida;
    // These numbers index both m_posicoes and the names below, so the two lists must keep the same
    // order; NCampos, at the end, counts them.
    enum {
        DiaC, Especie, SerieSub, CodDF, DataD, CodCNPJ, UF, Contabil, Obs, CFOP, ICMS_IPI, CodICMS_IPI, VrContabil,
        VrBase, Aliq, VrImpost, VrIsentas, VrOutros, CNPJ, NCampos
    };
    // Stops the build when a field is added and m_posicoes has no room for it.
    static_assert(NCampos <= int(sizeof m_posicoes / sizeof m_posicoes[0]));
    int *const p = m_posicoes;
    // Field names are looked up once per run, at the first line; later lines read by position.
    if (p[0] < 0) {
        const char *const nomes[NCampos] = {"DiaC", "Especie", "Serie_Sub", "CodDF", "DataD", "CodCNPJ", "UF",
                                            "Contabil", "Obs", "CFOP", "ICMS_IPI", "CodICMS_IPI", "VrContabil",
                                            "VrBaseICMS_IPI", "AliqICMS_IPI", "VrImpostICMS_IPI",
                                            "VrIsentasICMS_IPI", "VrOutrosICMS_IPI", "CNPJ"};
        for (int k = 0; k < NCampos; ++k) {
            p[k] = t->indiceCampo(QLatin1String(nomes[k]));
            if (p[k] < 0)
                t->campo(QLatin1String(nomes[k]));   // names the missing field
        }
    }
    // Each field read once, straight from the table's row: the totals and the cells share them.
    auto tx = [t, p](int c) { return t->textoAtual(p[c]); };
    const QString doc = tx(CodDF), especie = tx(Especie), imposto = tx(ICMS_IPI), codigo = tx(CodICMS_IPI);
    const livro::SomaLv v{t->fixoAtual(p[VrContabil]), t->fixoAtual(p[VrBase]), t->fixoAtual(p[VrImpost]),
                          t->fixoAtual(p[VrIsentas]), t->fixoAtual(p[VrOutros])};
    QRLblVrContabil->defineCaption(livro::TextoValor(v.contabil));
    // Called exactly once per row, since it adds the row's values to the totals as well as telling
    // whether the row opens a new document.
    const bool novo = Totais.soma(doc, tx(CNPJ), especie, codigo, imposto == QLatin1String("ICMS"), v);
    const QDate dataD = t->campo(p[DataD]).asDate();
    const int codCNPJ = t->campo(p[CodCNPJ]).asInteger();
    QRLblDiaC->defineCaption(novo ? tx(DiaC) : QString());
    QRLblEspecie->defineCaption(novo ? especie : QString());
    QRLblSerie_Sub->defineCaption(novo ? tx(SerieSub) : QString());
    QRLblCodDF->defineCaption(novo ? doc : QString());
    // A line whose date was left empty shows a blank instead of an invalid date's text.
    QRLblDataD->defineCaption(novo && dataD.isValid() ? dataD.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    // A line that matched no party has no number, so the cell is left blank instead of showing 0.
    QRLblCodCNPJ->defineCaption(novo && codCNPJ > 0 ? QString::number(codCNPJ) : QString());
    QRLblUF->defineCaption(novo ? tx(UF) : QString());
    QRLblContabil->defineCaption(novo ? tx(Contabil) : QString());
    QRLblObs->defineCaption(novo ? tx(Obs) : QString());
    QRLblCFOP->defineCaption(tx(CFOP));
    QRLblICMS_IPI->defineCaption(imposto);
    QRLblCodICMS_IPI->defineCaption(codigo);
    QRLblVrBase->defineCaption(livro::TextoValor(v.base));
    QRLblAliq->defineCaption(t->fixoAtual(p[Aliq]).formata(QStringLiteral("###,##0.0")));
    QRLblVrImpost->defineCaption(livro::TextoValor(v.imposto));
    QRLblVrIsentas->defineCaption(livro::TextoValor(v.isentas));
    QRLblVrOutros->defineCaption(livro::TextoValor(v.outros));
}

// Writes the sums gathered by Totais.soma while the lines printed, so this band has to come after
// the last of them.
void TFRLvEnt::ChildBand3BeforePrint()
{
    for (int imp = 0; imp < 2; ++imp)
        for (int s = 0; s < 4; ++s) {
            const livro::SomaLv &v = imp == 0 ? Totais.icms[s] : Totais.ipi[s];
            // Same order as quantias and colunasTot in criaTotais; swapping two here would print a
            // sum under another column.
            const Fixo q[] = {v.contabil, v.base, v.imposto, v.isentas, v.outros};
            for (int k = 0; k < 5; ++k)
                QRLblTotal[imp][s][k]->defineCaption(livro::TextoValor(q[k]));
        }
}

// Run before the thin band ahead of the parties; from here on page headers carry the parties'
// headings.
void TFRLvEnt::QRSubDetail5BeforePrint()
{
    Participantes = false;
}

// Fills one party's row. CodCNPJ is the number printed beside the party's documents in the book,
// which lets a reader go from a line to its party.
void TFRLvEnt::QRSubDetailPartBeforePrint()
{
    db::TabelaMemoria *p = TabelasFiscaisDaExecucao().CDSLvPart;
    QRLblPartCodCNPJ->defineCaption(QString::number(p->campo(QStringLiteral("CodCNPJ")).asInteger()));
    QRLblPartNome->defineCaption(p->campo(QStringLiteral("Nome")).asString());
    QRLblPartUF->defineCaption(p->campo(QStringLiteral("UF")).asString());
    QRLblPartCNPJ->defineCaption(p->campo(QStringLiteral("CNPJ")).asString());
    QRLblPartCGF->defineCaption(p->campo(QStringLiteral("CGF")).asString());
}

// --- the dialog ----------------------------------------------------------------------------

TFRelLvEnt::TFRelLvEnt(QWidget *pai) : FormBase(pai), ui(new Ui::TFRelLvEnt)
{
    // Creates the widgets, so it must come before the pointers below are taken from ui.
    ui->setupUi(this);
    MEdCompet = ui->MEdCompet;
    SEdPag = ui->SEdPag;
    BtnPesquisar = ui->BtnPesquisar;
    BtnAband = ui->BtnAband;
    PBarTable = ui->PBarTable;
    PBarPart = ui->PBarPart;
    PBarDFPart = ui->PBarDFPart;
    livro::LigaDialogoLivro(*this, MEdCompet, BtnPesquisar, BtnAband, [this] { BtnPesquisarClick(); });
}

// Frees the structure of pointers; the widgets themselves are children of the dialog and go with
// it.
TFRelLvEnt::~TFRelLvEnt()
{
    delete ui;
}

// The fields and bars are set up again whenever the dialog is shown, not just when it is made.
void TFRelLvEnt::showEvent(QShowEvent *evento)
{
    FormBase::showEvent(evento);
    FormShow();
}

// Drops the book when the window is closed, as the shared tables outlive the dialog. done does the
// same for the other way out, and emptying them twice does no harm.
void TFRelLvEnt::closeEvent(QCloseEvent *evento)
{
    TabelasFiscaisDaExecucao().CDSLvEntSaida->esvazia();
    TabelasFiscaisDaExecucao().CDSLvPart->esvazia();
    FormBase::closeEvent(evento);
}

void TFRelLvEnt::done(int r)
{
    TabelasFiscaisDaExecucao().CDSLvEntSaida->esvazia();
    TabelasFiscaisDaExecucao().CDSLvPart->esvazia();
    FormBase::done(r);
}

// Also called after a preview, to make the dialog ready for another month.
void TFRelLvEnt::FormShow()
{
    livro::IniciaDialogoLivro(MEdCompet, SEdPag, {PBarTable, PBarPart, PBarDFPart});
}

// Checks the month, builds the book and previews it. When either of the first two steps fails, the
// focus goes back to the month and nothing is printed.
void TFRelLvEnt::BtnPesquisarClick()
{
    const QString comp = MEdCompet->text();
    if (!livro::AceitaCompetencia(comp)) {
        MEdCompet->setFocus();
        return;
    }
    // The order of the bars matters more than their names: PBarTable follows the documents,
    // PBarPart the parties and PBarDFPart the book's lines.
    if (!livro::ConstroiLivroEntrada(comp, PBarTable, PBarPart, PBarDFPart)) {
        MEdCompet->setFocus();
        return;
    }
    {
        // The report lives for this block only, so it is gone before FormShow resets the dialog.
        TFRLvEnt relatorio(this);
        // The header labels already exist, made by the constructor, and need their texts before
        // the preview lays out the pages.
        livro::PoeEmpresaLv(relatorio.QRLblEmpRS, relatorio.QRLblEmpCNPJ, relatorio.QRLblEmpCGF,
                            relatorio.QRLblCompet, comp);
        // The page before the book's first: with 5 chosen as the starting page, it is 4.
        relatorio.PagAnterior = SEdPag->value() - 1;
        relatorio.preview(this);
    }
    FormShow();
}

} // namespace vx
