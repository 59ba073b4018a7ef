/*
 * Builds the month's exit book and prints it. The dialog checks the month typed,
 * ConstroiLivroSaida sets the period and books the issued documents of operation "03" one by one
 * through LancaDocumento, and the gathered lines go into CDSLvEntSaida. The report then prints
 * that table row by row while TotaisLivro adds up the amounts for the summary. The table is shared
 * state: it is emptied before a build and when the dialog closes, so the preview has to run
 * between the two. The helpers for period, page header, progress bar and dialog set-up receive the
 * widgets they work on as parameters.
 */
#include "fiscal_files/livro_saida.h"

#include "reporting/campos_banda.h"
#include "ui_TFRelLvSaida.h"

#include "core/db/campo.h"
#include "core/db/dataset.h"
#include "core/db/fontedados.h"
#include "core/db/tabela_memoria.h"
#include "core/mensagens.h"
#include "core/modulos/tfmodule.h"
#include "core/relogio.h"
#include "core/ui/respiro.h"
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

// Kept as UTF-8 bytes with accents, so it goes through fromUtf8 before it is shown.
const char *const MsgCompetenciaInvalida = "Competência atual inválida";

// Expects month and year as MM/yyyy, seven characters once trimmed. The month is judged by its
// first day: "03/2025" is tested as "01/03/2025".
bool CompetenciaValida(const QString &competencia)
{
    const QString c = competencia.trimmed();
    if (c.size() != 7)
        return false;
    return !DataFutura(QStringLiteral("01/") + c, false);
}

// Sets the shared limits of the period as texts: "03/2025" gives "01/03/2025" and "31/03/2025". On
// failure both keep their former values.
bool DefinePeriodo(const QString &competencia)
{
    const QString c = competencia.trimmed();
    // Day 25 exists in every month, so it serves to ask for the month's last day.
    const QString ultimo = UltimoDiaMes(QStringLiteral("25/") + c);
    if (ultimo.isEmpty())
        return false;
    LvDtIni = QStringLiteral("01/") + c;
    LvDtFim = ultimo + QLatin1Char('/') + c;
    return true;
}

QString TextoCompetencia(const QString &competencia)
{
    const QString c = competencia.trimmed();
    // The year is the four characters after the slash: "12/2025" becomes "Dezembro de 2025".
    return NomeMes(LeData(QStringLiteral("01/") + c)) + QStringLiteral(" de ") + c.mid(3, 4);
}

// The offset is the number of folios before this printing: page 1 with offset 14 prints as "0015".
QString TextoFolha(int pagina, int offset)
{
    return ZeroEsquerda(QString::number(pagina + offset), 4);
}

QString TextoValor(Fixo v)
{
    // As v.formata("###,###,##0.00") writes it (a book prints it for every amount of every
    // line): the hundredths rounded half away from zero, thousands separated by dots, a minus
    // only before an amount that does not round to zero.
    const qint64 b = v.bruto();
    const bool negativo = b < 0;
    // Adding 1 before negating keeps the lowest qint64 from overflowing, since its magnitude does
    // not fit in the signed type.
    const quint64 a = negativo ? quint64(-(b + 1)) + 1 : quint64(b);
    // Two of the four decimals are dropped: 12345650 gives 123456 with 50 left over, which rounds
    // up to 123457, printed as "1.234,57".
    const quint64 centavos = a / 100 + (a % 100 >= 50 ? 1 : 0);
    char dig[24];
    int n = 0;
    quint64 inteiro = centavos / 100;
    // Runs at least once, so an amount below one still gets its zero before the comma. The digits
    // come out last first.
    do {
        dig[n++] = char('0' + inteiro % 10);
        inteiro /= 10;
    } while (inteiro != 0);
    // A raw value of -49 rounds to zero hundredths and prints "0,00" without a minus.
    const bool sinal = negativo && centavos != 0;
    // The length must match exactly what is written below, because the text starts uninitialised.
    // For 1234,57 it is 4 digits, 1 dot and 3 for the comma and decimals, 8 in all.
    QString r(qsizetype(sinal ? 1 : 0) + n + (n - 1) / 3 + 3, Qt::Uninitialized);
    QChar *o = r.data();
    if (sinal)
        *o++ = QLatin1Char('-');
    // Walks the stored digits backwards and puts a dot after a digit that has a multiple of three
    // digits still to come.
    for (int k = n - 1; k >= 0; --k) {
        *o++ = QLatin1Char(dig[k]);
        if (k > 0 && k % 3 == 0)
            *o++ = QLatin1Char('.');
    }
    *o++ = QLatin1Char(',');
    *o++ = QLatin1Char(char('0' + centavos % 100 / 10));
    *o = QLatin1Char(char('0' + centavos % 10));
    return r;
}

// Must run before a new printing: it clears the sums and also the memory of the last document, so
// that the first line counts as a new one.
void TotaisLivro::zera()
{
    for (int i = 0; i < 4; ++i)
        icms[i] = ipi[i] = SomaLv();
    m_ultDoc.clear();
    m_ultCNPJ.clear();
    m_ultEspecie.clear();
    m_primeira = true;
    // Forgetting the table makes soma look its fields up again.
    m_tabela = nullptr;
}

// Codes "01", "02" and "03" have their own slots; an empty or different code falls into slot 0.
int TotaisLivro::Slot(const QString &codigo)
{
    const QString c = codigo.trimmed();
    if (c == QLatin1String("01"))
        return 1;
    if (c == QLatin1String("02"))
        return 2;
    if (c == QLatin1String("03"))
        return 3;
    return 0;
}

bool TotaisLivro::soma(db::Conjunto &linha)
{
    // The field pointers are kept between rows and looked up again only when another table is
    // passed.
    if (m_tabela != &linha) {
        // The order matters: the indexes 0 to 9 used below refer to positions in this list.
        const char *const nomes[] = {"CodDF", "CNPJ", "Especie", "CodICMS_IPI", "ICMS_IPI", "VrContabil",
                                     "VrBaseICMS_IPI", "VrImpostICMS_IPI", "VrIsentasICMS_IPI", "VrOutrosICMS_IPI"};
        for (int k = 0; k < 10; ++k)
            m_campos[k] = &linha.campo(QLatin1String(nomes[k]));
        m_tabela = &linha;
    }
    db::Campo *const *c = m_campos;
    const SomaLv v{c[5]->asFixo(), c[6]->asFixo(), c[7]->asFixo(), c[8]->asFixo(), c[9]->asFixo()};
    // The tax code is read only when totals are split by code; otherwise an empty text stands in
    // for it.
    return soma(c[0]->asString(), c[1]->asString(), c[2]->asString(), m_porCodigo ? c[3]->asString() : QString(),
                c[4]->asString() == QLatin1String("ICMS"), v);
}

// Adds one line to the sums of its tax and tells whether the line starts a new document, which the
// report uses to print the identifying cells once.
bool TotaisLivro::soma(const QString &doc, const QString &cnpj, const QString &especie, const QString &codigo,
                       bool comICMS, const SomaLv &valores)
{
    // Compared only with the line just before, so the lines of a document must be adjacent.
    // m_primeira covers the very first line, whose key might equal the cleared memory.
    const bool novo = m_primeira || doc != m_ultDoc || cnpj != m_ultCNPJ || especie != m_ultEspecie;
    // Without the split by code everything goes to slot 1, the one the summary band reads.
    const int slot = m_porCodigo ? Slot(codigo) : 1;
    SomaLv &s = comICMS ? icms[slot] : ipi[slot];
    // Every line adds its own book value: an IPI line stands for other items than the
    // document's IPI line before it, so none of them is left out.
    s.contabil += valores.contabil;
    s.base += valores.base;
    s.imposto += valores.imposto;
    s.isentas += valores.isentas;
    s.outros += valores.outros;
    m_ultDoc = doc;
    m_ultCNPJ = cnpj;
    m_ultEspecie = especie;
    m_primeira = false;
    return novo;
}

namespace {

// The steps a bar has advanced (its shown value follows at the pace of Respiro).
const char *const PassosBarraLv = "vxPassosLv";

// A single pacer shared by the bars, created on first use.
Respiro &respiroLv()
{
    static Respiro r;
    return r;
}

} // namespace

void ZeraBarraLv(QProgressBar *barra, int maximo)
{
    if (!barra)
        return;
    barra->setMaximum(maximo);
    barra->setValue(0);
    // The true count lives in this property because the value shown on the bar may lag behind it.
    barra->setProperty(PassosBarraLv, 0);
}

void AvancaBarraLv(QProgressBar *barra)
{
    // A bar set and the events processed at every document repainted the form thousands of
    // times a book: both a few times a second now, and the bar always at its end.
    if (!barra) {
        // Without a bar the pacer is still called, so the form gets its turn during a long build.
        respiroLv()();
        return;
    }
    // Counts from the property and not from value(), which may be several steps behind.
    const int passo = barra->property(PassosBarraLv).toInt() + 1;
    barra->setProperty(PassosBarraLv, passo);
    respiroLv()(barra, passo);
}

// For callers that count the steps themselves. It does not update the property AvancaBarraLv
// counts from, so the two should not be mixed on one bar.
void PassoBarraLv(QProgressBar *barra, int passo)
{
    if (barra)
        respiroLv()(barra, passo);
    else
        respiroLv()();
}

// Returns false when the period cannot be set or a document is refused. In the first case it
// leaves before touching the table.
bool ConstroiLivroSaida(const QString &competencia, QProgressBar *progresso)
{
    if (!DefinePeriodo(competencia))
        return false;
    // The table outlives a single build, so an earlier month's lines have to go first.
    TabelasFiscaisDaExecucao().CDSLvEntSaida->esvazia();
    ZeraBarraLv(progresso);
    // Each document is booked as it is read, never the month's documents held together.
    const QDate ini = LeData(LvDtIni), fim = LeData(LvDtFim);
    const QString operacao = QStringLiteral("03");
    const QString regime = df::Regime();
    // The lines gathered in the program and put into the book table once, in its order.
    LinhasDoLivro linhas;
    // The bar's end is the number of documents, known once their headers are read; its
    // steps counted here (as AvancaBarraLv counts them on the bar).
    int passos = 0;
    const bool lancados = PercorreEmitidosLivro(
        ini, fim, operacao,
        [&](const DocLv &d) {
            // One document without a CFOP ends the whole build. LancaDocumento has already shown
            // the message naming it.
            if (!LancaDocumento(d, regime))
                return false;
            PassoBarraLv(progresso, ++passos);
            return true;
        },
        [progresso](int documentos) { ZeraBarraLv(progresso, documentos); });
    // After a refusal the lines gathered so far are dropped by not calling grava, and the table is
    // left empty, so a partial month cannot be printed.
    if (!lancados) {
        linhas.gravaPartes();
        TabelasFiscaisDaExecucao().CDSLvEntSaida->esvazia();
        return false;
    }
    // Nothing is in the table until this call, because the builders book into linhas while it
    // lives.
    linhas.grava();
    return true;
}

// Without the module, the dataset or a row it returns blank fields, and the header prints with
// empty company data.
EmpresaLv LeEmpresa()
{
    EmpresaLv e;
    db::DataSet *emp = FModule ? FModule->IBDSEmpresa : nullptr;
    if (!emp)
        return e;
    if (!emp->active())
        emp->open();
    if (emp->isEmpty())
        return e;
    // The dataset is shared and may have been left past its end by another reader; otherwise its
    // current row is used.
    if (emp->eof())
        emp->first();
    e.razaoSoc = emp->campo(QStringLiteral("RAZAOSOC")).asString();
    e.cnpj = emp->campo(QStringLiteral("CNPJ")).asString();
    e.cgf = emp->campo(QStringLiteral("CGF")).asString();
    return e;
}

// Draws the fixed captions and hands back the five labels whose text comes later: company data and
// month from PoeEmpresaLv, the folio from the report at each page.
void CabecalhoLivro(rel::Banda *b, const QString &titulo, double largura, QPointer<rel::Rotulo> &rs,
                    QPointer<rel::Rotulo> &cgf, QPointer<rel::Rotulo> &cnpj, QPointer<rel::Rotulo> &pag,
                    QPointer<rel::Rotulo> &compet)
{
    rel::RotuloBanda(b, EstiloLivro(12), QStringLiteral("QRLblTitulo"), 0, 0, largura, titulo,
                     rel::Alinhamento::Centro);
    rel::RotuloBanda(b, EstiloLivro(8), QStringLiteral("QRLabelFirma"), 0, 28, 70, QStringLiteral("Firma :"));
    rs = rel::RotuloBanda(b, EstiloLivro(8), QStringLiteral("QRLblEmpRS"), 72, 28, 500, QString(),
                          rel::Alinhamento::Esquerda, false);
    rel::RotuloBanda(b, EstiloLivro(8), QStringLiteral("QRLabelCGF"), 0, 44, 70, QStringLiteral("Insc. Est. :"));
    cgf = rel::RotuloBanda(b, EstiloLivro(8), QStringLiteral("QRLblEmpCGF"), 72, 44, 200, QString(),
                           rel::Alinhamento::Esquerda, false);
    rel::RotuloBanda(b, EstiloLivro(8), QStringLiteral("QRLabelCNPJ"), 280, 44, 70, QStringLiteral("CNPJ (MF) :"));
    cnpj = rel::RotuloBanda(b, EstiloLivro(8), QStringLiteral("QRLblEmpCNPJ"), 352, 44, 200, QString(),
                            rel::Alinhamento::Esquerda, false);
    // The competence as wide as its longest ("Dezembro de 2025").
    rel::RotuloBanda(b, EstiloLivro(8), QStringLiteral("QRLabelFolha"), largura - 160, 28, 60,
                     QStringLiteral("Folha :"));
    // Placed from the right edge: the caption starts 160 units before it and is 60 wide, which
    // leaves a gap of 2 before this 98-wide label.
    pag = rel::RotuloBanda(b, EstiloLivro(8), QStringLiteral("QRLblPag"), largura - 98, 28, 98, QString(),
                           rel::Alinhamento::Esquerda, false);
    rel::RotuloBanda(b, EstiloLivro(8), QStringLiteral("QRLabelMesAno"), largura - 160, 44, 60,
                     QStringLiteral("Mês/Ano :"));
    compet = rel::RotuloBanda(b, EstiloLivro(8), QStringLiteral("QRLblCompet"), largura - 98, 44, 98, QString(),
                              rel::Alinhamento::Esquerda, false);
}

// Shows the message itself, so callers only decide where the focus goes.
bool AceitaCompetencia(const QString &competencia)
{
    if (CompetenciaValida(competencia))
        return true;
    MsgErro(QString::fromUtf8(MsgCompetenciaInvalida));
    return false;
}

void LigaDialogoLivro(FormBase &form, QLineEdit *compet, QPushButton *pesquisar, QPushButton *aband,
                      std::function<void()> pesquisa)
{
    form.defineBotaoAbandonar(aband);
    // Checks the month when the user leaves the field.
    form.regraSaida(compet, [compet] { return AceitaCompetencia(compet->text()); });
    // With the form as context, the connection ends when the form is destroyed, so the handler
    // cannot run on a form that is gone.
    QObject::connect(pesquisar, &QPushButton::clicked, &form, std::move(pesquisa));
    QObject::connect(aband, &QPushButton::clicked, &form, [&form] { form.done(QDialog::Rejected); });
}

void IniciaDialogoLivro(QLineEdit *compet, QSpinBox *pag, std::initializer_list<QProgressBar *> barras)
{
    for (QProgressBar *b : barras)
        ZeraBarraLv(b);
    // Suggests the current month in the same MM/yyyy form that CompetenciaValida expects.
    compet->setText(HojeLocal().toString(QStringLiteral("MM/yyyy")));
    pag->setValue(1);
    compet->setFocus();
}

// Call it after the report has built its header, since the labels are used directly, and before
// the preview.
void PoeEmpresaLv(rel::Rotulo *rs, rel::Rotulo *cnpj, rel::Rotulo *cgf, rel::Rotulo *compet,
                  const QString &competencia)
{
    const EmpresaLv e = LeEmpresa();
    rs->defineCaption(e.razaoSoc);
    cnpj->defineCaption(e.cnpj);
    cgf->defineCaption(e.cgf);
    compet->defineCaption(TextoCompetencia(competencia));
}

} // namespace livro

// --- the book ------------------------------------------------------------------------------

namespace {

// The columns of the exit book: left edge and width (report units, A4 landscape).
struct ColunaSaida {
    double x, w;
};
// Each column starts 2 units after the one before ends: 0 + 55 + 2 = 57, 57 + 48 + 2 = 107.
// Headings, cells and totals take their places from here, so a wider column means moving those to
// its right.
const ColunaSaida SaiEspecie{0, 55}, SaiSerie{57, 48}, SaiNumero{107, 60}, SaiDia{169, 25}, SaiUF{196, 40},
    SaiContabil{238, 85}, SaiCodContabil{325, 55}, SaiCFOP{382, 40}, SaiImposto{424, 32}, SaiBase{458, 85},
    SaiAliq{545, 40}, SaiImp{587, 80}, SaiIsentas{669, 80}, SaiOutros{751, 85}, SaiObs{838, 207};

} // namespace

TFRLvSaida::TFRLvSaida(QObject *dono) : rel::Relatorio(dono, QStringLiteral("RLvSaida"))
{
    using livro::EstiloLivro;
    using A = rel::Alinhamento;
    defineTitulo(QStringLiteral("Registro de Saídas"));
    definePapel(rel::Papel::A4);
    defineOrientacao(rel::Orientacao::Paisagem);
    defineMargens({10, 10, 10, 10});
    // A month without any documents still prints its book, with header and zero totals.
    defineImprimeVazio(true);
    db::TabelaMemoria *livroT = TabelasFiscaisDaExecucao().CDSLvEntSaida;
    // The report walks the shared book table, so the table must be filled before the preview
    // starts.
    defineFonteDados(livroT);
    const double largura = larguraUtil();

    rel::Banda *cab = criaBanda(rel::TipoBanda::CabecalhoPagina, QStringLiteral("PageHeaderBand1"), 62);
    livro::CabecalhoLivro(cab, QStringLiteral("REGISTRO DE SAÍDAS"), largura, QRLblEmpRS, QRLblEmpCGF, QRLblEmpCNPJ,
                          QRLblPag, QRLblCompet);
    // The folio changes with the page, so its label is filled just before each header prints.
    cab->defineAntesImprimir([this](rel::Banda &, bool &) { PageHeaderBand1BeforePrint(); });
    cab->criaFilha(QStringLiteral("ChildBand1"), 4);
    cab->criaFilha(QStringLiteral("ChildBand2"), 4);

    rel::Banda *col = criaBanda(rel::TipoBanda::CabecalhoColuna, QStringLiteral("ColumnHeaderBand1"), 44);
    col->moldura().base = true;
    col->moldura().topo = true;
    // The group heading runs from the left edge to the end of the UF column, 196 + 40 = 236 units.
    // The width needs no subtraction because the first column starts at 0.
    rel::RotuloBanda(col, EstiloLivro(), QStringLiteral("QRLabel1"), SaiEspecie.x, 0, SaiUF.x + SaiUF.w,
                     QStringLiteral("Documentos Fiscais"), A::Centro);
    rel::RotuloBanda(col, EstiloLivro(), QStringLiteral("QRLabel2"), SaiEspecie.x, 28, SaiEspecie.w,
                     QStringLiteral("Espécie"));
    rel::RotuloBanda(col, EstiloLivro(), QStringLiteral("QRLabel3"), SaiSerie.x, 18, SaiSerie.w,
                     QStringLiteral("Série"));
    rel::RotuloBanda(col, EstiloLivro(), QStringLiteral("QRLabel4"), SaiSerie.x, 30, SaiSerie.w,
                     QStringLiteral("SubSérie"));
    rel::RotuloBanda(col, EstiloLivro(), QStringLiteral("QRLabel5"), SaiNumero.x, 28, SaiNumero.w,
                     QStringLiteral("Número"));
    rel::RotuloBanda(col, EstiloLivro(), QStringLiteral("QRLabel6"), SaiDia.x, 28, SaiDia.w, QStringLiteral("Dia"));
    rel::RotuloBanda(col, EstiloLivro(), QStringLiteral("QRLabel7"), SaiUF.x, 18, SaiUF.w, QStringLiteral("UF"));
    rel::RotuloBanda(col, EstiloLivro(), QStringLiteral("QRLabel8"), SaiUF.x, 30, SaiUF.w, QStringLiteral("Destino"));
    rel::RotuloBanda(col, EstiloLivro(), QStringLiteral("QRLabel9"), SaiContabil.x, 18, SaiContabil.w,
                     QStringLiteral("Valor"), A::Direita);
    rel::RotuloBanda(col, EstiloLivro(), QStringLiteral("QRLabel10"), SaiContabil.x, 30, SaiContabil.w,
                     QStringLiteral("Contábil"), A::Direita);
    // Spans two columns: from 325 to 382 + 40 makes 97 units.
    rel::RotuloBanda(col, EstiloLivro(), QStringLiteral("QRLabel11"), SaiCodContabil.x, 0, SaiCFOP.x + SaiCFOP.w - SaiCodContabil.x,
             QStringLiteral("Codificação"), A::Centro);
    rel::RotuloBanda(col, EstiloLivro(), QStringLiteral("QRLabel12"), SaiCodContabil.x, 28, SaiCodContabil.w,
                     QStringLiteral("Contábil"));
    rel::RotuloBanda(col, EstiloLivro(), QStringLiteral("QRLabel13"), SaiCFOP.x, 28, SaiCFOP.w,
                     QStringLiteral("Fiscal"));
    rel::RotuloBanda(col, EstiloLivro(), QStringLiteral("QRLabel14"), SaiImposto.x, 18, SaiImposto.w,
                     QStringLiteral("ICMS"));
    rel::RotuloBanda(col, EstiloLivro(), QStringLiteral("QRLabel15"), SaiImposto.x, 30, SaiImposto.w,
                     QStringLiteral("IPI"));
    // Covers the five amount columns, 751 + 85 - 458 = 378 units; the two headings below split
    // that span into taxed operations and the rest.
    rel::RotuloBanda(col, EstiloLivro(), QStringLiteral("QRLabel16"), SaiBase.x, 0, SaiOutros.x + SaiOutros.w - SaiBase.x,
             QStringLiteral("Valores Fiscais"), A::Centro);
    rel::RotuloBanda(col, EstiloLivro(), QStringLiteral("QRLabel17"), SaiBase.x, 12, SaiImp.x + SaiImp.w - SaiBase.x,
             QStringLiteral("Operações com Débito de Imposto"), A::Centro);
    rel::RotuloBanda(col, EstiloLivro(), QStringLiteral("QRLabel18"), SaiIsentas.x, 12, SaiOutros.x + SaiOutros.w - SaiIsentas.x,
             QStringLiteral("Operações sem Débito de Imposto"), A::Centro);
    rel::RotuloBanda(col, EstiloLivro(), QStringLiteral("QRLabel19"), SaiBase.x, 28, SaiBase.w,
                     QStringLiteral("Base Cálculo"), A::Direita);
    rel::RotuloBanda(col, EstiloLivro(), QStringLiteral("QRLabel20"), SaiAliq.x, 28, SaiAliq.w,
                     QStringLiteral("Alíq."), A::Direita);
    rel::RotuloBanda(col, EstiloLivro(), QStringLiteral("QRLabel21"), SaiImp.x, 28, SaiImp.w,
                     QStringLiteral("Imp. Debitado"), A::Direita);
    rel::RotuloBanda(col, EstiloLivro(), QStringLiteral("QRLabel22"), SaiIsentas.x, 28, SaiIsentas.w,
                     QStringLiteral("Isento/ñ Trib."), A::Direita);
    rel::RotuloBanda(col, EstiloLivro(), QStringLiteral("QRLabel23"), SaiOutros.x, 28, SaiOutros.w,
                     QStringLiteral("Outras"), A::Direita);
    // Moved 4 units in, so the text does not touch the right-aligned amounts beside it. The detail
    // cell uses the same shift.
    rel::RotuloBanda(col, EstiloLivro(), QStringLiteral("QRLabel24"), SaiObs.x + 4, 28, SaiObs.w - 4,
                     QStringLiteral("Observação"));

    rel::Banda *det = criaBanda(rel::TipoBanda::Detalhe, QStringLiteral("DetailBand1"), 14);
    // Makes an empty cell in its column; DetailBand1BeforePrint gives it text for each row.
    auto l = [&](const char *nome, ColunaSaida c, A al = A::Esquerda) {
        return rel::RotuloBanda(det, EstiloLivro(), QLatin1String(nome), c.x, 0, c.w, QString(), al, false);
    };
    QRLblEspecie = l("QRLblEspecie", SaiEspecie);
    QRLblSerie_Sub = l("QRLblSerie_Sub", SaiSerie);
    QRLblCodDF = l("QRLblCodDF", SaiNumero);
    QRLblDiaC = l("QRLblDiaC", SaiDia);
    QRLblUF = l("QRLblUF", SaiUF);
    QRLblVrContabil = l("QRLblVrContabil", SaiContabil, A::Direita);
    QRLblContabil = l("QRLblContabil", SaiCodContabil);
    QRLblCFOP = l("QRDBTxtCFOP", SaiCFOP);
    QRLblICMS_IPI = l("QRDBTxtICMS_IPI", SaiImposto);
    QRLblVrBase = l("QRDBTxtVrBaseICMS_IPI", SaiBase, A::Direita);
    QRLblAliq = l("QRDBTxtAliqICMS_IPI", SaiAliq, A::Direita);
    QRLblVrImpost = l("QRDBTxtVrImpostICMS_IPI", SaiImp, A::Direita);
    QRLblVrIsentas = l("QRDBTxtVrIsentasICMS_IPI", SaiIsentas, A::Direita);
    QRLblVrOutros = l("QRDBTxtVrOutrosICMS_IPI", SaiOutros, A::Direita);
    QRLblObs = rel::RotuloBanda(det, EstiloLivro(), QStringLiteral("QRLblObs"), SaiObs.x + 4, 0, SaiObs.w - 4,
                                QString(), rel::Alinhamento::Esquerda, false);
    QRLblObs->defineCortaNoCaractere(true);
    det->defineAntesImprimir([this](rel::Banda &, bool &) { DetailBand1BeforePrint(); });

    // The summary band is only a thin carrier: its first child adds space and the second,
    // ChildBand3, holds the totals.
    rel::Banda *sum = criaBanda(rel::TipoBanda::Sumario, QStringLiteral("SummaryBand1"), 4);
    sum->criaFilha(QStringLiteral("ChildBand4"), 6);
    rel::Banda *tot = sum->criaFilha(QStringLiteral("ChildBand3"), 34);
    tot->moldura().topo = true;
    rel::RotuloBanda(tot, EstiloLivro(), QStringLiteral("QRLabelTotICMS"), SaiImposto.x - 40, 2, 70,
                     QStringLiteral("ICMS"));
    rel::RotuloBanda(tot, EstiloLivro(), QStringLiteral("QRLabelTotIPI"), SaiImposto.x - 40, 18, 70,
                     QStringLiteral("IPI"));
    // The "0,00" is a starting caption that ChildBand3BeforePrint replaces with the sums.
    auto t = [&](const char *nome, ColunaSaida c, double y) {
        return rel::RotuloBanda(tot, EstiloLivro(), QLatin1String(nome), c.x, y, c.w, QStringLiteral("0,00"),
                                A::Direita);
    };
    // The ICMS totals sit on the row at 2 and the IPI totals on the row at 18, level with their
    // captions.
    QRLblVrContabilICMS = t("QRLblVrContabilICMS", SaiContabil, 2);
    QRLblVrBaseICMS = t("QRLblVrBaseICMS", SaiBase, 2);
    QRLblVrImpostICMS = t("QRLblVrImpostICMS", SaiImp, 2);
    QRLblVrIsentasICMS = t("QRLblVrIsentasICMS", SaiIsentas, 2);
    QRLblVrOutrosICMS = t("QRLblVrOutrosICMS", SaiOutros, 2);
    QRLblVrContabilIPI = t("QRLblVrContabilIPI", SaiContabil, 18);
    QRLblVrBaseIPI = t("QRLblVrBaseIPI", SaiBase, 18);
    QRLblVrImpostIPI = t("QRLblVrImpostIPI", SaiImp, 18);
    QRLblVrIsentasIPI = t("QRLblVrIsentasIPI", SaiIsentas, 18);
    QRLblVrOutrosIPI = t("QRLblVrOutrosIPI", SaiOutros, 18);
    tot->defineAntesImprimir([this](rel::Banda &, bool &) { ChildBand3BeforePrint(); });
}

// Starts the sums afresh whenever the report begins; carried over from an earlier run, they would
// be counted twice.
void TFRLvSaida::antesImprimir(bool &imprime)
{
    rel::Relatorio::antesImprimir(imprime);
    RelBeforePrint();
}

void TFRLvSaida::RelBeforePrint()
{
    Totais.zera();
    // A negative first position marks the whole list of field positions as not yet looked up.
    m_posicoes[0] = -1;
}

void TFRLvSaida::PageHeaderBand1BeforePrint()
{
    // PagAnterior is the number of the last folio before this printing, so page 1 continues from
    // it.
    QRLblPag->defineCaption(livro::TextoFolha(paginaAtual(), PagAnterior));
}

// Fills the cells from the table's current row and feeds the same values to the totals, so the
// summary agrees with the lines printed.
void TFRLvSaida::DetailBand1BeforePrint()
{
    db::TabelaMemoria *t = TabelasFiscaisDaExecucao().CDSLvEntSaida;
    // These names index both the list of field names below and the kept texts, so a new entry goes
    // in the same place in both lists, before NCampos.
    enum {
        Especie, SerieSub, CodDF, DiaC, UF, Contabil, Obs, CFOP, ICMS_IPI, VrContabil, VrBase, Aliq, VrImpost,
        VrIsentas, VrOutros, CNPJ, NCampos
    };
    // Stops the build if the member array is too short for the list.
    static_assert(NCampos <= int(sizeof m_posicoes / sizeof m_posicoes[0]));
    int *const p = m_posicoes;
    // The positions are looked up on the first row of a run and reused for the rest.
    if (p[0] < 0) {
        const char *const nomes[NCampos] = {"Especie", "Serie_Sub", "CodDF", "DiaC", "UF", "Contabil", "Obs",
                                            "CFOP", "ICMS_IPI", "VrContabil", "VrBaseICMS_IPI", "AliqICMS_IPI",
                                            "VrImpostICMS_IPI", "VrIsentasICMS_IPI", "VrOutrosICMS_IPI", "CNPJ"};
        for (int k = 0; k < NCampos; ++k) {
            p[k] = t->indiceCampo(QLatin1String(nomes[k]));
            if (p[k] < 0)
                t->campo(QLatin1String(nomes[k]));   // names the missing field
        }
    }
    // Each field read once, straight from the table's row: the totals and the cells share them.
    // The lines of a document repeat its code, party, species, tax and CFOP: a text is kept
    // from the row before while it is the same.
    auto tx = [this, t, p](int c) -> const QString & {
        // The returned reference points to the kept text and changes at the next row, so nothing
        // should hold it beyond this call.
        t->textoNaPosicaoEm(p[c], m_textos[c]);
        return m_textos[c];
    };
    const QString doc = tx(CodDF), especie = tx(Especie), imposto = tx(ICMS_IPI);
    // The order must follow the members of SomaLv: book value, base, tax, exempt, others.
    const livro::SomaLv v{t->fixoAtual(p[VrContabil]), t->fixoAtual(p[VrBase]), t->fixoAtual(p[VrImpost]),
                          t->fixoAtual(p[VrIsentas]), t->fixoAtual(p[VrOutros])};
    // This call has to come before the cells are filled, since its answer decides which of them
    // stay blank. It also remembers this row as the last document, so it may run only once per
    // row.
    const bool novo = Totais.soma(doc, tx(CNPJ), especie, QString(), imposto == QLatin1String("ICMS"), v);
    QRLblVrContabil->defineCaption(livro::TextoValor(v.contabil));
    // Species, series, number, day and UF appear on the document's first line only. A document
    // with ICMS and IPI lines shows them once, with blanks beneath.
    QRLblEspecie->defineCaption(novo ? especie : QString());
    QRLblSerie_Sub->defineCaption(novo ? tx(SerieSub) : QString());
    QRLblCodDF->defineCaption(novo ? doc : QString());
    QRLblDiaC->defineCaption(novo ? tx(DiaC) : QString());
    QRLblUF->defineCaption(novo ? tx(UF) : QString());
    QRLblContabil->defineCaption(novo ? tx(Contabil) : QString());
    QRLblObs->defineCaption(novo ? tx(Obs) : QString());
    // CFOP, tax, rate and amounts can differ between lines of one document, so they print on every
    // line.
    QRLblCFOP->defineCaption(tx(CFOP));
    QRLblICMS_IPI->defineCaption(imposto);
    QRLblVrBase->defineCaption(livro::TextoValor(v.base));
    // The rate has one decimal where the amounts have two: 18 prints as "18,0".
    QRLblAliq->defineCaption(t->fixoAtual(p[Aliq]).formata(QStringLiteral("###,##0.0")));
    QRLblVrImpost->defineCaption(livro::TextoValor(v.imposto));
    QRLblVrIsentas->defineCaption(livro::TextoValor(v.isentas));
    QRLblVrOutros->defineCaption(livro::TextoValor(v.outros));
}

// Prints the sums gathered by the detail rows, so it depends on the summary coming after the last
// of them.
void TFRLvSaida::ChildBand3BeforePrint()
{
    using livro::TextoValor;
    // Slot 1 holds the whole sum of each tax, because this report does not split its totals by
    // code.
    const livro::SomaLv &i = Totais.icms[1];
    const livro::SomaLv &p = Totais.ipi[1];
    QRLblVrContabilICMS->defineCaption(TextoValor(i.contabil));
    QRLblVrBaseICMS->defineCaption(TextoValor(i.base));
    QRLblVrImpostICMS->defineCaption(TextoValor(i.imposto));
    QRLblVrIsentasICMS->defineCaption(TextoValor(i.isentas));
    QRLblVrOutrosICMS->defineCaption(TextoValor(i.outros));
    QRLblVrContabilIPI->defineCaption(TextoValor(p.contabil));
    QRLblVrBaseIPI->defineCaption(TextoValor(p.base));
    QRLblVrImpostIPI->defineCaption(TextoValor(p.imposto));
    QRLblVrIsentasIPI->defineCaption(TextoValor(p.isentas));
    QRLblVrOutrosIPI->defineCaption(TextoValor(p.outros));
}

// --- the dialog ----------------------------------------------------------------------------

TFRelLvSaida::TFRelLvSaida(QWidget *pai) : FormBase(pai), ui(new Ui::TFRelLvSaida)
{
    ui->setupUi(this);
    // The pointers are copied after setupUi has created the widgets and before LigaDialogoLivro
    // connects them.
    MEdCompet = ui->MEdCompet;
    SEdPag = ui->SEdPag;
    BtnPesquisar = ui->BtnPesquisar;
    BtnAband = ui->BtnAband;
    PBarTable = ui->PBarTable;
    livro::LigaDialogoLivro(*this, MEdCompet, BtnPesquisar, BtnAband, [this] { BtnPesquisarClick(); });
}

TFRelLvSaida::~TFRelLvSaida()
{
    // Frees only the structure of pointers; the widgets themselves are children of the form and go
    // with it.
    delete ui;
}

void TFRelLvSaida::showEvent(QShowEvent *evento)
{
    FormBase::showEvent(evento);
    // Runs at each showing, so a reopened dialog starts again with the current month, page 1 and
    // an empty bar.
    FormShow();
}

void TFRelLvSaida::closeEvent(QCloseEvent *evento)
{
    // Closing the window empties the shared table, as done does for the buttons, so no lines stay
    // behind for another user of it.
    TabelasFiscaisDaExecucao().CDSLvEntSaida->esvazia();
    FormBase::closeEvent(evento);
}

void TFRelLvSaida::done(int r)
{
    // The table is emptied before the base class ends the dialog.
    TabelasFiscaisDaExecucao().CDSLvEntSaida->esvazia();
    FormBase::done(r);
}

void TFRelLvSaida::FormShow()
{
    livro::IniciaDialogoLivro(MEdCompet, SEdPag, {PBarTable});
}

// Runs the whole cycle: check the month, build the table, fill the header, preview, then reset the
// dialog.
void TFRelLvSaida::BtnPesquisarClick()
{
    const QString comp = MEdCompet->text();
    // Checked here as well as on leaving the field, because the build works with the text as it
    // stands now.
    if (!livro::AceitaCompetencia(comp)) {
        MEdCompet->setFocus();
        return;
    }
    // After a refused document the dialog stays open with the focus on the month, so the user can
    // correct the document and search again.
    if (!livro::ConstroiLivroSaida(comp, PBarTable)) {
        MEdCompet->setFocus();
        return;
    }
    {
        // The block destroys the report before the dialog is reset below.
        TFRLvSaida relatorio(this);
        livro::PoeEmpresaLv(relatorio.QRLblEmpRS, relatorio.QRLblEmpCNPJ, relatorio.QRLblEmpCGF,
                            relatorio.QRLblCompet, comp);
        // The field holds the first folio wanted and the report adds the page number: 1 gives an
        // offset of 0 and page 1 prints "0001".
        relatorio.PagAnterior = SEdPag->value() - 1;
        // The rows are read from the shared table while the report is prepared, so it must stay
        // filled until this returns.
        relatorio.preview(this);
    }
    FormShow();
}

} // namespace vx
