/*
 * Prints the fiscal documents issued between two dates, one line each, on a landscape page. The
 * dialog checks the dates, opens the query on the shared IBDSPADF dataset and only then builds and
 * previews the report, which draws its rows from that same dataset. Before each detail line
 * prints, the row's codes become texts with a colour and a second query on IBDSAIDF fills the
 * remaining cells. Both datasets belong to FModuleSif, so whatever query they held before is
 * replaced.
 */
#include "fiscal_files/gidec.h"

#include "reporting/campos_banda.h"
#include "ui_TFRelPADFGIDEC.h"

#include "core/db/campo.h"
#include "core/db/dataset.h"
#include "core/mensagens.h"
#include "core/modulos/tfmodulesif.h"
#include "core/relogio.h"
#include "core/usecundaria.h"
#include "reporting/base/registro_relatorios.h"
#include "reporting/fontes.h"

#include <QLineEdit>
#include <QPushButton>

namespace vx {

namespace gidec {

namespace {
const QColor Vermelho(Qt::red);
const QColor Azul(Qt::blue);
}

// The code is compared without its outer blanks, so "01 " still matches. An unknown or empty code
// comes back as stored, in red, so that it stands out on the page; an invalid QColor means the
// normal colour.
TextoMarcado TextoOperacao(const QString &operacao)
{
    const QString op = operacao.trimmed();
    if (op == QLatin1String("01"))
        return {QStringLiteral("01 - Ent. mercadoria"), Azul};
    if (op == QLatin1String("03"))
        return {QStringLiteral("03 - Saída de mercadoria"), QColor()};
    if (op == QLatin1String("08"))
        return {QStringLiteral("08 - DF cancelados"), Vermelho};
    if (op == QLatin1String("09"))
        return {QStringLiteral("09 - DF devolvidos"), Vermelho};
    if (op == QLatin1String("10"))
        return {QStringLiteral("10 - DF extraviados"), Vermelho};
    return {operacao, Vermelho};
}

// Only model "01" depends on the issue date: 30/04/2005 gives "01 - NF 1 ou 1A", while 01/05/2005
// or a missing date gives "01 - NF 1". An unknown model is shown as stored and, unlike an unknown
// operation or situation, without a warning colour.
TextoMarcado TextoModelo(const QString &modelo, const QDate &emissao)
{
    const QString m = modelo.trimmed();
    // A null QDate compares as earlier than a real one, so without isValid a row with no date
    // would take the older text.
    if (m == QLatin1String("01"))
        return {emissao.isValid() && emissao < QDate(2005, 5, 1) ? QStringLiteral("01 - NF 1 ou 1A")
                                                                  : QStringLiteral("01 - NF 1"),
                QColor()};
    if (m.compare(QLatin1String("1A"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("1A - NF 1A"), QColor()};
    if (m == QLatin1String("36"))
        return {QStringLiteral("36 - NF Avulsa"), QColor()};
    return {modelo, QColor()};
}

// Follows the same rule as TextoOperacao: a code outside the list is shown as stored, in red.
TextoMarcado TextoSituacao(const QString &situacao)
{
    const QString s = situacao.trimmed();
    if (s == QLatin1String("01"))
        return {QStringLiteral("01 - Emitido"), QColor()};
    if (s == QLatin1String("02"))
        return {QStringLiteral("02 - Cancelado"), Vermelho};
    return {situacao, Vermelho};
}

} // namespace gidec

namespace {

const rel::EstiloBanda EstiloGidec{8, 13};

// The same label object serves row after row, so the colour is set on each call: were an invalid
// colour skipped instead of turned into black, the red of one row would stay on the next.
void marcaGidec(rel::Rotulo *r, const gidec::TextoMarcado &t)
{
    r->defineCaption(t.texto);
    r->defineCorFonte(t.cor.isValid() ? t.cor : QColor(Qt::black));
}

// The columns: left edge and width.
struct ColunaGidec {
    double x, w;
};
// Each column starts 6 units after the end of the one before: 0 + 60 + 6 = 66, then 66 + 90 + 6 =
// 162. Widening one means moving those to its right; the last ends at 923.
const ColunaGidec ColNumero{0, 60}, ColAIDF{66, 90}, ColTipo{162, 150}, ColModelo{318, 110}, ColSerie{434, 45},
    ColSubSerie{485, 65}, ColSituacao{556, 100}, ColSerieNum{662, 105}, ColOperacao{773, 150};

} // namespace

TFRPADFGIDEC::TFRPADFGIDEC(QObject *dono) : TFRPadraoRel(dono, QStringLiteral("FRPADFGIDEC"))
{
    defineTitulo(QStringLiteral("GIDEC"));
    definePapel(rel::Papel::Carta);
    defineOrientacao(rel::Orientacao::Paisagem);
    TitleBandPadrao->defineHabilitada(false);
    // This pointer feeds both the report's rows and the CODIGO field below; with no FModuleSif it
    // is null instead of being read through.
    db::DataSet *padf = FModuleSif ? FModuleSif->IBDSPADF : nullptr;
    defineFonteDados(padf);

    rel::Banda *filha = PageHeaderBandPadrao->criaFilha(QStringLiteral("ChildBand1"), 16);
    // Left empty here; the dialog writes the period into it after construction and before the
    // preview.
    QRLblPeriodo = rel::RotuloBanda(filha, EstiloGidec, QStringLiteral("QRLblPeriodo"), 0, 1, 400, QString());

    rel::Banda *cab = criaBanda(rel::TipoBanda::CabecalhoColuna, QStringLiteral("ColumnHeaderBand1"), 16);
    cab->moldura().base = true;
    // Headings and detail cells take their position from the same Col constants, which keeps them
    // aligned. The order of this list also numbers the labels, from QRLabel1 to QRLabel9.
    const std::pair<const char *, ColunaGidec> titulos[] = {
        {"Número", ColNumero},   {"AIDF", ColAIDF},         {"Tipo", ColTipo},
        {"Modelo", ColModelo},   {"Série", ColSerie},       {"Sub-Série", ColSubSerie},
        {"Situação", ColSituacao}, {"Núm. Segurança", ColSerieNum}, {"Operação", ColOperacao}};
    int i = 1;
    for (const auto &[titulo, col] : titulos)
        rel::RotuloBanda(cab, EstiloGidec, QStringLiteral("QRLabel%1").arg(i++), col.x, 1, col.w,
                         QString::fromUtf8(titulo));

    // Only CODIGO is bound to the dataset. The type is a fixed text, and the other cells are
    // labels that DetailBand1BeforePrint fills for each row.
    rel::Banda *det = criaBanda(rel::TipoBanda::Detalhe, QStringLiteral("DetailBand1"), 15);
    rel::CampoBD *codigo = det->criaCampo(QStringLiteral("QRDBTxtCodigo"), QRectF(ColNumero.x, 1, ColNumero.w, 13), padf,
                                     QStringLiteral("CODIGO"));
    codigo->defineFonte(EstiloGidec.fonte());
    QRLblAIDF = rel::RotuloBanda(det, EstiloGidec, QStringLiteral("QRLblAIDF"), ColAIDF.x, 1, ColAIDF.w, QString(),
                                 rel::Alinhamento::Esquerda, false);
    rel::RotuloBanda(det, EstiloGidec, QStringLiteral("QRLblTipo"), ColTipo.x, 1, ColTipo.w,
                     QStringLiteral("02 - Formulário Contínuo"), rel::Alinhamento::Esquerda, false);
    QRLblModelo = rel::RotuloBanda(det, EstiloGidec, QStringLiteral("QRLblModelo"), ColModelo.x, 1, ColModelo.w,
                                   QString(), rel::Alinhamento::Esquerda, false);
    QRLblSerie = rel::RotuloBanda(det, EstiloGidec, QStringLiteral("QRLblSerie"), ColSerie.x, 1, ColSerie.w, QString(),
                                  rel::Alinhamento::Esquerda, false);
    QRLblSubSerie = rel::RotuloBanda(det, EstiloGidec, QStringLiteral("QRLblSubSerie"), ColSubSerie.x, 1,
                                     ColSubSerie.w, QString(), rel::Alinhamento::Esquerda, false);
    QRLblSituacao = rel::RotuloBanda(det, EstiloGidec, QStringLiteral("QRLblSituacao"), ColSituacao.x, 1,
                                     ColSituacao.w, QString(), rel::Alinhamento::Esquerda, false);
    QRLblSerieNum = rel::RotuloBanda(det, EstiloGidec, QStringLiteral("QRLblSerieNum"), ColSerieNum.x, 1,
                                     ColSerieNum.w, QString(), rel::Alinhamento::Esquerda, false);
    QRLblOperacao = rel::RotuloBanda(det, EstiloGidec, QStringLiteral("QRLblOperacao"), ColOperacao.x, 1,
                                     ColOperacao.w, QString(), rel::Alinhamento::Esquerda, false);
    det->defineAntesImprimir([this](rel::Banda &, bool &imprime) { DetailBand1BeforePrint(imprime); });
}

// Works on the row IBDSPADF stands on when the band is about to print. It leaves imprime as it
// came, so no row is suppressed here.
void TFRPADFGIDEC::DetailBand1BeforePrint(bool &imprime)
{
    Q_UNUSED(imprime);
    db::DataSet *padf = FModuleSif->IBDSPADF;
    const QString codigo = padf->campo(QStringLiteral("CODIGO")).asString();
    marcaGidec(QRLblOperacao, gidec::TextoOperacao(padf->campo(QStringLiteral("OPERACAO")).asString()));
    marcaGidec(QRLblModelo, gidec::TextoModelo(padf->campo(QStringLiteral("MODELO")).asString(),
                                          padf->campo(QStringLiteral("DTEMISSAO")).asDate()));
    marcaGidec(QRLblSituacao, gidec::TextoSituacao(padf->campo(QStringLiteral("SITUACAO")).asString()));

    db::DataSet *aidf = FModuleSif->IBDSAIDF;
    // The query runs once per printed row, so the dataset is closed before it gets its text and
    // the new code. Rows with Flag 3 are left out, as in the dialog's query.
    aidf->close();
    aidf->setSql(QStringList{QStringLiteral("select * from AIDF"), QStringLiteral("where Flag <> 3"),
                             QStringLiteral("and CodDF = :CodDF")});
    aidf->setParametro(QStringLiteral("CodDF"), codigo);
    aidf->open();
    if (!aidf->isEmpty()) {
        // Number and year are joined by a hyphen: 123 and 2004 print as "123-2004". Only the first
        // row found is used.
        marcaGidec(QRLblAIDF, {aidf->campo(QStringLiteral("AIDFNUM")).asString() + QLatin1Char('-') +
                              aidf->campo(QStringLiteral("AIDFANO")).asString(),
                          QColor()});
        QRLblSerie->defineCaption(aidf->campo(QStringLiteral("SERIE")).asString());
        QRLblSubSerie->defineCaption(aidf->campo(QStringLiteral("SUBSERIE")).asString());
        QRLblSerieNum->defineCaption(aidf->campo(QStringLiteral("SERIENUM")).asString());
    } else {
        marcaGidec(QRLblAIDF, {QStringLiteral("Não Localizada"), QColor(Qt::red)});
        // These labels still hold the previous row's values, so they must be emptied when no AIDF
        // row is found.
        for (rel::Rotulo *r : {QRLblSerie.data(), QRLblSubSerie.data(), QRLblSerieNum.data()})
            r->defineCaption(QString());
    }
}

// ---------------------------------------------------------------------------------------

TFRelPADFGIDEC::TFRelPADFGIDEC(QWidget *pai) : FormBase(pai), ui(new Ui::TFRelPADFGIDEC)
{
    ui->setupUi(this);
    MEdDtInicial = ui->MEdDtInicial;
    MEdDtFinal = ui->MEdDtFinal;
    BtnRelatorio = ui->BtnRelatorio;
    BtnAband = ui->BtnAband;
    defineBotaoAbandonar(BtnAband);
    // The lambda copies the pointer e, since the loop variable is gone by the time a field is
    // left.
    for (QLineEdit *e : {MEdDtInicial, MEdDtFinal})
        regraSaida(e, [e] { return !DataFutura(e->text(), true); });
    connect(BtnRelatorio, &QPushButton::clicked, this, [this] { BtnRelatorioClick(); });
    connect(BtnAband, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

TFRelPADFGIDEC::~TFRelPADFGIDEC()
{
    // The Ui object only holds pointers; the widgets themselves are children of the form and go
    // with it.
    delete ui;
}

void TFRelPADFGIDEC::showEvent(QShowEvent *evento)
{
    FormBase::showEvent(evento);
    FormShow();
}

// Runs each time the dialog is shown, so dates typed earlier give way to today's.
void TFRelPADFGIDEC::FormShow()
{
    MEdDtInicial->setText(HojeLocal().toString(QStringLiteral("dd/MM/yy")));
    MEdDtFinal->setText(HojeLocal().toString(QStringLiteral("dd/MM/yy")));
    MEdDtInicial->setFocus();
}

void TFRelPADFGIDEC::BtnRelatorioClick()
{
    // Two-digit years as the report filters read them (1930..2029).
    const QDate inicio = LeData(FormataData(MEdDtInicial->text(), 1, 0));
    const QDate fim = LeData(FormataData(MEdDtFinal->text(), 1, 0));
    // The initial date is tested first, so when both are invalid the focus goes there. The order
    // of the two is not compared: an initial date after the final one makes "between" match
    // nothing and ends in the message below.
    for (auto [data, edit] : {std::pair{inicio, MEdDtInicial}, std::pair{fim, MEdDtFinal}})
        if (!data.isValid()) {
            MsgErro(QStringLiteral("Data inválida."));
            edit->setFocus();
            return;
        }
    db::DataSet *padf = FModuleSif->IBDSPADF;
    padf->close();
    // Only the live AIDF row joins: a deleted row beside it would list the document twice.
    padf->setSql(QStringList{QStringLiteral("select a.*, b.Serie, b.SerieNum from PADF a"),
                             QStringLiteral("left join AIDF b on ( b.CodDF = a.Codigo and b.Flag <> 3 )"),
                             QStringLiteral("where a.Flag <> 3"),
                             QStringLiteral("and a.DtEmissao between :DtInicial and :DtFinal"),
                             QStringLiteral("order by a.Codigo")});
    padf->setParametro(QStringLiteral("DtInicial"), inicio);
    padf->setParametro(QStringLiteral("DtFinal"), fim);
    padf->open();
    // An empty result stops here, before a report is built, and the dialog stays open for other
    // dates.
    if (padf->isEmpty()) {
        MsgInformacao(QStringLiteral("Não foi encontrado registro com os dados solicitado.  Tente novamente."));
        MEdDtInicial->setFocus();
        return;
    }
    {
        // The report lives only in this block and the dataset must stay open while it does. The
        // period shows the dates as typed, not the converted ones the query used.
        TFRPADFGIDEC relatorio(this);
        relatorio.QRLblPeriodo->defineCaption(QStringLiteral("Período : ") + MEdDtInicial->text() + QStringLiteral(" à ") +
                                              MEdDtFinal->text());
        relatorio.Preview(this);
    }
    MEdDtInicial->setFocus();
}

// The name registered is that of the class, with its leading T, and differs from the "FRPADFGIDEC"
// the constructor hands to its base.
void RegistraRelatoriosGIDEC()
{
    rel::RegistraRelatorio<TFRPADFGIDEC>(QStringLiteral("TFRPADFGIDEC"));
}

} // namespace vx
