/*
 * Turns the choices of a dialog into a select on the payables, adds up the rows found and previews
 * them as a banded report. The dialog fills a filter, the filter becomes SQL on the shared dataset
 * IBDSPag, and the open dataset is read twice: by the totals and then by the report form. While
 * printing, the form reopens IBDSPagPC for the payable in hand, so that dataset depends on where
 * IBDSPag stands. The query must be open before the totals are taken, and their captions must be
 * set between building the form and its preview.
 */
#include "finance/pag_relatorio.h"

#include "ui_TFRelPag.h"

#include "core/db/campo.h"
#include "core/db/dataset.h"
#include "core/mensagens.h"
#include "core/modulos/modulos.h"
#include "core/usecundaria.h"
#include "finance/financeiro_regras.h"
#include "reporting/base/registro_relatorios.h"
#include "reporting/fontes.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace vx {

using namespace rel;

namespace financeiro::rel {

namespace {
// Lines step by 15 while the text boxes are 13 high, which leaves 2 units free between one line
// and the next.
constexpr double ALTURA_LINHA = 15;
constexpr double ALTURA_TEXTO = 13;
QFont fonteRotulo() { return FonteRelatorio(QStringLiteral("Arial"), 8, true); }
QFont fonteDado() { return FonteRelatorio(QStringLiteral("Arial"), 8); }
} // namespace

// An amount's field: "9.999.999,99" in the data font and a little room.
constexpr double LarguraQuantia = 64;

// The pointers are borrowed: the band belongs to the report, and this helper is dropped once the
// layout is done. Its cursor starts at x 0, y 2.
LinhasBanda::LinhasBanda(Banda *banda, db::FonteDados *fonte) : banda_(banda), fonte_(fonte) {}

// The box is as wide as the caption measured in the bold label font, plus 2 of slack, and the
// cursor then leaves a gap of 3. A caption measuring 40 gets a box of 42 and moves x from 0 to 45.
void LinhasBanda::rotulo(const QString &id, const QString &caption)
{
    const double largura = MedidaFonte(fonteRotulo()).largura(caption) + 2;
    Rotulo *r = banda_->criaRotulo(QStringLiteral("QRLbl") + id, QRectF(x_, y_, largura, ALTURA_TEXTO), caption);
    r->defineFonte(fonteRotulo());
    x_ += largura + 3;
}

// Lays an optional caption and then the bound field at the cursor, which ends 8 past the field.
// After a caption that took x to 45, a field of width 120 leaves x at 173. Nothing wraps: the
// caller has to keep the sum of widths inside the band and call linha itself.
void LinhasBanda::par(const QString &id, const QString &caption, const QString &campo, double largura)
{
    // An empty caption adds no label and no gap of its own, so the field follows the previous one
    // closely, as the supplier's name follows its code.
    if (!caption.isEmpty())
        rotulo(id, caption);
    CampoBD *c = banda_->criaCampo(QStringLiteral("QRDBTxt") + id, QRectF(x_, y_, largura, ALTURA_TEXTO), fonte_, campo);
    c->defineFonte(fonteDado());
    x_ += largura + 8;
}

// Same placing as par, but the text comes from a function handed over to the expression. Whatever
// that function captures must therefore outlive this helper.
void LinhasBanda::calculado(const QString &id, const QString &caption, std::function<QString()> calcula, double largura)
{
    if (!caption.isEmpty())
        rotulo(id, caption);
    Expressao *e = banda_->criaExpressao(QStringLiteral("QRExpr") + id, QRectF(x_, y_, largura, ALTURA_TEXTO),
                                         std::move(calcula));
    e->defineFonte(fonteDado());
    x_ += largura + 8;
}

// Moves to the left edge of the next line: y goes 2, 17, 32 and so on.
void LinhasBanda::linha()
{
    y_ += ALTURA_LINHA;
    x_ = 0;
}

// Here y_ is still the top of the last line, so one line height and 3 of margin are added. A
// single line gives 2 + 15 + 3 = 20. Calling linha just before would leave a blank line at the
// foot.
void LinhasBanda::fecha(bool regua)
{
    banda_->defineAltura(y_ + ALTURA_LINHA + 3);
    banda_->moldura().base = regua;
}

// Both ends of the range are optional. A blank end goes to FaixaSQL as an empty string, and the
// kind goes as its number, so the values of the Faixa enumerators matter and can't be renumbered
// here alone.
QString Condicao(const QString &campo, const QString &inicial, const QString &final_, Faixa tipo)
{
    // A date field that was not filled in still holds the separators of its mask, so trimming
    // alone would take it for a value; the mask is removed before the test.
    const auto vazio = [tipo](const QString &t) { return tipo == Faixa::Data ? RemoveMascara(t).isEmpty() : t.trimmed().isEmpty(); };
    return FaixaSQL(campo, vazio(inicial) ? QString() : inicial.trimmed(), vazio(final_) ? QString() : final_.trimmed(),
                    false, int(tipo))
        .trimmed();
}

// The names given here are the keys by which the captions are found later; until then the labels
// are blank. Four names make a band 8 + 4 x 15 = 68 high, with labels at y 4, 19, 34 and 49.
Banda *SumarioTotais(Relatorio &r, const QStringList &nomes)
{
    Banda *s = r.criaBanda(TipoBanda::Sumario, QStringLiteral("SummaryBand1"), 8 + ALTURA_LINHA * nomes.size());
    s->moldura().topo = true;
    double y = 4;
    for (const QString &n : nomes) {
        Rotulo *l = s->criaRotulo(n, QRectF(380, y, 330, ALTURA_TEXTO), QString());
        l->defineFonte(fonteRotulo());
        l->defineAlinhamento(Alinhamento::Direita);
        y += ALTURA_LINHA;
    }
    return s;
}

} // namespace financeiro::rel

namespace financeiro::relpag {

const char *const MsgDataBaixa =
    "\"Relatório por Data da Baixa\" só pode ser pedido para \"Posição do Documento Todos ou Pagos\"";

// Builds the statement as separate lines: select, fixed filter, optional conditions, order. With
// type 0, position 1 and no ranges the result is "select * from Pag", "where Flag <> 3", "and
// Baixa <> 'Sim'", "order by DtVenc, Codigo".
QStringList Sql(const Filtro &f)
{
    using financeiro::rel::Condicao;
    using financeiro::rel::Faixa;
    // The position in this table is the filter's type, which is the index of the radio button in
    // RGrpTipo. Adding or moving an entry means changing the buttons, the bound below and the type
    // tests in the dialog together.
    struct Item {
        const char *campo;
        Faixa tipo;
        const char *ordem;
    } static const itens[] = {
        {"Codigo", Faixa::Texto, "order by DtVenc, Codigo"},       {"Tipo", Faixa::Texto, "order by DtVenc, Tipo"},
        {"DtDoc", Faixa::Data, "order by DtVenc, DtDoc"},          {"CodFornec", Faixa::Numero, "order by DtVenc, CodFornec"},
        {"Fornec", Faixa::Texto, "order by DtVenc, Fornec"},       {"DtCad", Faixa::Data, "order by DtVenc, DtCad"},
        {"DtPgto", Faixa::Data, "order by DtVenc, DtPgto"},
    };
    // An index outside 0 to 6 is pulled to the nearest entry, so the table is not read past its
    // ends.
    const Item &it = itens[qBound(0, f.tipo, 6)];
    QStringList conds;
    conds << Condicao(QString::fromLatin1(it.campo), f.inicial, f.final_, it.tipo);
    conds << Condicao(QStringLiteral("DtVenc"), f.dtVencInicial, f.dtVencFinal, Faixa::Data);
    // Position 3 is a narrower case of position 1: open payables that already have something paid
    // on account. Position 0 adds no condition, and neither does a number outside the list.
    switch (f.posicao) {
    case 1:
        conds << QStringLiteral("Baixa <> 'Sim'");
        break;
    case 2:
        conds << QStringLiteral("Baixa = 'Sim'");
        break;
    case 3:
        conds << QStringLiteral("Baixa <> 'Sim' and VrConta <> 0");
        break;
    default:
        break;
    }
    // A range left blank may come back as an empty condition, which would leave a stray "and" in
    // the statement. Qt compares a null and an empty string as equal, so both kinds are removed.
    conds.removeAll(QString());
    QStringList sql{QStringLiteral("select * from Pag"), QStringLiteral("where Flag <> 3")};
    if (!conds.isEmpty())
        sql << QStringLiteral("and ") + conds.join(QStringLiteral(" and "));
    sql << QString::fromLatin1(it.ordem);
    return sql;
}

// Puts a row's amounts under its state. A settled one counts by what was paid, whatever was given
// on account before. An open one with 100 of value and 30 on account adds 30 to porConta and 70 to
// emAberto. An open one without payments adds its net value, not the gross one.
Totais Soma(db::DataSet *pag)
{
    Totais t;
    for (pag->first(); !pag->eof(); pag->next()) {
        const bool pago = pag->campo(QStringLiteral("BAIXA")).asString().trimmed() == QLatin1String("Sim");
        const Fixo valor = pag->campo(QStringLiteral("VALOR")).asFixo();
        const Fixo conta = pag->campo(QStringLiteral("VRCONTA")).asFixo();
        if (pago) {
            t.pago += pag->campo(QStringLiteral("VRPGTO")).asFixo();
        } else if (!conta.ehZero()) {
            t.porConta += conta;
            // When the payments on account reach or pass the value, nothing is left open; without
            // this test an excess would lower the total of the other payables.
            if (valor - conta > Fixo())
                t.emAberto += valor - conta;
        } else {
            t.emAberto += pag->campo(QStringLiteral("VRLIQ")).asFixo();
        }
    }
    // The loop ends past the last row, so the dataset is put back on its first one for the report
    // that reads it next.
    pag->first();
    return t;
}

} // namespace financeiro::relpag

// ---------------------------------------------------------------------------------------
// Report forms

TFRPag::TFRPag(QObject *dono, bool sintetico)
    : TFRPadraoRel(dono, sintetico ? QStringLiteral("FRPag2") : QStringLiteral("FRPag"))
{
    defineTitulo(sintetico ? QStringLiteral("Relatório Pag. Sintético") : QStringLiteral("Relatório Pag. Analítico"));
    // The form can be built without the data module; it then has null sources, and the sub-detail
    // below does nothing.
    db::DataSet *ds = FModuleDoc ? FModuleDoc->IBDSPag : nullptr;
    db::DataSet *pc = FModuleDoc ? FModuleDoc->IBDSPagPC : nullptr;
    defineFonteDados(ds);
    // The height of 100 is provisional. It is replaced by fecha once the lines are laid: 65 for
    // the synthetic form (four lines) and 95 for the analytic one (six lines).
    Banda *det = criaBanda(TipoBanda::Detalhe, QStringLiteral("DetailBand1"), 100);
    financeiro::rel::LinhasBanda b(det, ds);
    b.par(QStringLiteral("Codigo"), QStringLiteral("Nº do Doc."), QStringLiteral("CODIGO"), 120);
    b.par(QStringLiteral("Tipo"), QStringLiteral("Tipo"), QStringLiteral("TIPO"), 90);
    b.par(QStringLiteral("DtDoc"), QStringLiteral("Dt. Doc."), QStringLiteral("DTDOC"), 55);
    if (sintetico) {
        b.par(QStringLiteral("DtVenc"), QStringLiteral("Dt. Venc."), QStringLiteral("DTVENC"), 55);
        b.par(QStringLiteral("DtPgto"), QStringLiteral("Dt. Pgto."), QStringLiteral("DTPGTO"), 55);
        b.linha();
        b.par(QStringLiteral("Fornec"), QStringLiteral("Fornecedor"), QStringLiteral("CODFORNEC"), 45);
        b.par(QStringLiteral("NomeFornec"), QString(), QStringLiteral("FORNEC"), 300);
        b.par(QStringLiteral("Baixa"), QStringLiteral("Baixa"), QStringLiteral("BAIXA"), 30);
        b.linha();
        b.par(QStringLiteral("Valor"), QStringLiteral("Valor Doc."), QStringLiteral("VALOR"), 70);
        b.par(QStringLiteral("VrLiq"), QStringLiteral("Valor Liq."), QStringLiteral("VRLIQ"), 70);
        b.par(QStringLiteral("VrPgto"), QStringLiteral("Vr. Pago"), QStringLiteral("VRPGTO"), 70);
        b.par(QStringLiteral("VrConta"), QStringLiteral("Total dado p/Conta"), QStringLiteral("VRCONTA"), 70);
        b.par(QStringLiteral("VrRest"), QStringLiteral("Vr. Bruto Restante"), QStringLiteral("VrRestCalc"), 70);
    } else {
        b.linha();
        b.par(QStringLiteral("Fornec"), QStringLiteral("Fornecedor"), QStringLiteral("CODFORNEC"), 45);
        b.par(QStringLiteral("NomeFornec"), QString(), QStringLiteral("FORNEC"), 300);
        b.linha();
        // Amounts as wide as 9.999.999,99.
        b.par(QStringLiteral("Valor"), QStringLiteral("Valor Doc."), QStringLiteral("VALOR"), financeiro::rel::LarguraQuantia);
        b.par(QStringLiteral("Descont"), QStringLiteral("Desc. (%)"), QStringLiteral("DESCONT"), 35);
        b.par(QStringLiteral("VrDesc"), QStringLiteral("Vr. Desc."), QStringLiteral("VRDESC"), financeiro::rel::LarguraQuantia);
        b.par(QStringLiteral("VrLiq"), QStringLiteral("Vr. Liq."), QStringLiteral("VRLIQ"), financeiro::rel::LarguraQuantia);
        b.par(QStringLiteral("DtVenc"), QStringLiteral("Dt. Venc."), QStringLiteral("DTVENC"), 55);
        b.linha();
        b.par(QStringLiteral("JrMes"), QStringLiteral("Jr. Mês (%)"), QStringLiteral("JRMES"), 35);
        b.par(QStringLiteral("VrJuro"), QStringLiteral("Vr. Juro Dia"), QStringLiteral("VRJURO"), financeiro::rel::LarguraQuantia);
        b.par(QStringLiteral("Multa"), QStringLiteral("Multa (%)"), QStringLiteral("MULTA"), 35);
        b.par(QStringLiteral("VrMulta"), QStringLiteral("Vr. Multa"), QStringLiteral("VRMULTA"), financeiro::rel::LarguraQuantia);
        b.par(QStringLiteral("DtPgto"), QStringLiteral("Dt. Pgto."), QStringLiteral("DTPGTO"), 55);
        b.par(QStringLiteral("Atraso"), QStringLiteral("Dias Atraso"), QStringLiteral("Atraso"), 30);
        b.linha();
        b.par(QStringLiteral("VrJrPgto"), QStringLiteral("Vr. Jr. Pago"), QStringLiteral("VRJRPGTO"), financeiro::rel::LarguraQuantia);
        b.par(QStringLiteral("VrPgto"), QStringLiteral("Vr. Pago"), QStringLiteral("VRPGTO"), financeiro::rel::LarguraQuantia);
        b.par(QStringLiteral("VrConta"), QStringLiteral("Total dado p/Conta"), QStringLiteral("VRCONTA"), financeiro::rel::LarguraQuantia);
        b.par(QStringLiteral("VrRest"), QStringLiteral("Vr. Bruto Restante"), QStringLiteral("VrRestCalc"), financeiro::rel::LarguraQuantia);
        b.par(QStringLiteral("Baixa"), QStringLiteral("Baixa"), QStringLiteral("BAIXA"), 30);
    }
    // The note has a line to itself at the end of both layouts, which is why this step stands
    // after the branch.
    b.linha();
    b.par(QStringLiteral("Obs"), QStringLiteral("Observação"), QStringLiteral("OBS"), 400);
    b.fecha(false);

    // Under each payable its partial payments: those of its number and its supplier.
    SubDetalhe *sub = criaSubDetalhe(QStringLiteral("SubDetailPagPC"), 16, pc);
    // Runs as the sub-detail starts and takes the key from the row where ds stands at that moment,
    // so ds must still be on the payable being printed. Number and supplier are both needed
    // because two suppliers may use the same document number.
    sub->defineAoIniciar([ds, pc](SubDetalhe &) {
        if (!ds || !pc)
            return;
        db::ReabreCom(pc,
                      {QStringLiteral("select * from PagPC"), QStringLiteral("where Flag <> 3"),
                       QStringLiteral("and CodDoc = :CODDOC"), QStringLiteral("and CodFornec = :CODFORNEC"),
                       QStringLiteral("order by Data")},
                      {{QStringLiteral("CODDOC"), ds->campo(QStringLiteral("CODIGO")).asString()},
                       {QStringLiteral("CODFORNEC"), ds->campo(QStringLiteral("CODFORNEC")).asInteger()}});
    });
    // A second helper with its own cursor and pc as its source; its fecha replaces the initial
    // height of 16 with 20.
    financeiro::rel::LinhasBanda s(sub, pc);
    s.par(QStringLiteral("PCValor"), QStringLiteral("Valor dado por conta"), QStringLiteral("VALOR"), 70);
    s.par(QStringLiteral("PCData"), QStringLiteral("Data"), QStringLiteral("DATA"), 60);
    s.fecha(false);
    // These names must match the ones BtnPesquisarClick looks up, and their order is the order of
    // the lines on paper.
    financeiro::rel::SumarioTotais(*this, {QStringLiteral("QRLblTtlConta"), QStringLiteral("QRLblTtlAberto"),
                                           QStringLiteral("QRLblTtlPgto"), QStringLiteral("QRLblTtlGeral")});
}

// ---------------------------------------------------------------------------------------
// Dialog

TFRelPag::TFRelPag(QWidget *pai) : FormBase(pai), ui(new Ui::TFRelPag)
{
    ui->setupUi(this);
    MEdDtInicial = ui->MEdDtInicial;
    MEdDtFinal = ui->MEdDtFinal;
    EdInicial = ui->EdInicial;
    EdFinal = ui->EdFinal;
    MEdDocInicial = ui->MEdDocInicial;
    MEdDocFinal = ui->MEdDocFinal;
    CBoxInicial = ui->CBoxInicial;
    CBoxFinal = ui->CBoxFinal;
    GrpBoxDoc = ui->GrpBoxDoc;
    PrgBarRun = ui->PrgBarRun;
    BtnPesquisar = ui->BtnPesquisar;
    BtnAbandonar = ui->BtnAbandonar;
    // The order in these lists carries meaning: the index in RGrpPosition becomes the filter's
    // posicao, the one in RGrpTipo its tipo, and RGrpDescr[1] stands for the synthetic form.
    RGrpPosition = {ui->RGrpPosition0, ui->RGrpPosition1, ui->RGrpPosition2, ui->RGrpPosition3};
    RGrpTipo = {ui->RGrpTipo0, ui->RGrpTipo1, ui->RGrpTipo2, ui->RGrpTipo3, ui->RGrpTipo4, ui->RGrpTipo5, ui->RGrpTipo6};
    RGrpDescr = {ui->RGrpDescr0, ui->RGrpDescr1};
    defineBotaoAbandonar(BtnAbandonar);
    // Blank dates pass, since an open end of the range is allowed; what is typed must be a date.
    for (QLineEdit *e : {MEdDtInicial, MEdDtFinal, MEdDocInicial, MEdDocFinal})
        regraSaida(e, [e] { return RemoveMascara(e->text()).isEmpty() || ValidaData(e->text(), true); });
    // These two edits serve the number, supplier code and supplier name ranges. The type is
    // therefore read when the rule runs, and an integer is demanded just for the supplier code,
    // type 3.
    for (QLineEdit *e : {EdInicial, EdFinal})
        regraSaida(e, [this, e] { return tipo() != 3 || e->text().trimmed().isEmpty() || ValidaInteiro(e->text(), true); });
    // The clicked signal comes from the user and not from setChecked, so code that selects a
    // button must call RGrpTipoClick itself, as FormShow does.
    for (QRadioButton *r : RGrpTipo)
        connect(r, &QRadioButton::clicked, this, [this] { RGrpTipoClick(); });
    connect(BtnPesquisar, &QPushButton::clicked, this, [this] { BtnPesquisarClick(); });
    connect(BtnAbandonar, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

TFRelPag::~TFRelPag()
{
    delete ui;
}

void TFRelPag::showEvent(QShowEvent *evento)
{
    FormBase::showEvent(evento);
    CBoxInicial->clear();
    CBoxInicial->addItem(QStringLiteral("Todos"));
    for (const QVariantList &l : FModule->conexao()->linhas(QStringLiteral("select Tipo from TipDoc where Flag <> 3 order by Tipo")))
        CBoxInicial->addItem(l.value(0).toString());
    CBoxFinal->clear();
    for (int i = 0; i < CBoxInicial->count(); ++i)
        CBoxFinal->addItem(CBoxInicial->itemText(i));
    FormShow();
}

int TFRelPag::tipo() const
{
    for (int i = 0; i < RGrpTipo.size(); ++i)
        if (RGrpTipo[i]->isChecked())
            return i;
    return 0;
}

// Sets the starting choices: open payables, range by document number, synthetic form. The type
// button has to be checked before RGrpTipoClick, which reads it to decide which fields to show.
// The search calls this again after a preview.
void TFRelPag::FormShow()
{
    PrgBarRun->setValue(0);
    MEdDtInicial->clear();
    MEdDtFinal->clear();
    RGrpPosition[1]->setChecked(true);
    RGrpTipo[0]->setChecked(true);
    RGrpDescr[1]->setChecked(true);
    RGrpTipoClick();
    MEdDtInicial->setFocus();
}

// Shows the one pair of range fields that suits the type: edits for 0, 3 and 4, lists for 1,
// masked dates for 2, 5 and 6. The three pairs are emptied first, so a value typed for one type
// can't end up limiting another.
void TFRelPag::RGrpTipoClick()
{
    const int t = tipo();
    GrpBoxDoc->setTitle(RGrpTipo[t]->text());
    for (QLineEdit *e : {EdInicial, EdFinal, MEdDocInicial, MEdDocFinal})
        e->clear();
    CBoxInicial->setCurrentIndex(0);
    CBoxFinal->setCurrentIndex(0);
    const bool texto = t == 0 || t == 3 || t == 4, lista = t == 1, data = !texto && !lista;
    for (QWidget *w : {static_cast<QWidget *>(EdInicial), static_cast<QWidget *>(EdFinal)})
        w->setVisible(texto);
    for (QWidget *w : {static_cast<QWidget *>(CBoxInicial), static_cast<QWidget *>(CBoxFinal)})
        w->setVisible(lista);
    for (QWidget *w : {static_cast<QWidget *>(MEdDocInicial), static_cast<QWidget *>(MEdDocFinal)})
        w->setVisible(data);
    // The labels are looked up by object name, and one that the form lacks is skipped.
    for (const char *n : {"LblEdInicial", "LblEdFinal"})
        if (QWidget *l = findChild<QWidget *>(QString::fromLatin1(n)))
            l->setVisible(texto);
    for (const char *n : {"LblCBoxInicial", "LblCBoxFinal"})
        if (QWidget *l = findChild<QWidget *>(QString::fromLatin1(n)))
            l->setVisible(lista);
    for (const char *n : {"LblMEdDocInicial", "LblMEdDocFinal"})
        if (QWidget *l = findChild<QWidget *>(QString::fromLatin1(n)))
            l->setVisible(data);
}

void TFRelPag::BtnPesquisarClick()
{
    if (!confereRegras())
        return;
    financeiro::relpag::Filtro f;
    f.dtVencInicial = MEdDtInicial->text();
    f.dtVencFinal = MEdDtFinal->text();
    for (int i = 0; i < RGrpPosition.size(); ++i)
        if (RGrpPosition[i]->isChecked())
            f.posicao = i;
    f.tipo = tipo();
    // A range on the settlement date makes sense where settled payables can appear, so it is
    // accepted with position 0 or 2 and refused with 1 or 3 before the query is touched.
    if (f.tipo == 6 && f.posicao != 0 && f.posicao != 2) {
        MsgCuidado(QString::fromUtf8(financeiro::relpag::MsgDataBaixa));
        MEdDtInicial->setFocus();
        return;
    }
    // Reads the same pair of fields that RGrpTipoClick made visible for this type; the grouping of
    // types here must stay equal to the one there.
    if (f.tipo == 1) {
        f.inicial = CBoxInicial->currentIndex() > 0 ? CBoxInicial->currentText() : QString();
        f.final_ = CBoxFinal->currentIndex() > 0 ? CBoxFinal->currentText() : QString();
    } else if (f.tipo == 2 || f.tipo == 5 || f.tipo == 6) {
        f.inicial = MEdDocInicial->text();
        f.final_ = MEdDocFinal->text();
    } else {
        f.inicial = EdInicial->text();
        f.final_ = EdFinal->text();
    }
    // This dataset is shared and may hold an earlier search, so it is closed and its parameters
    // are dropped before the new statement goes in.
    db::DataSet *ds = FModuleDoc->IBDSPag;
    ds->close();
    ds->limpaParametros();
    ds->setSql(financeiro::relpag::Sql(f));
    ds->open();
    if (ds->isEmpty()) {
        MsgInformacao(QStringLiteral("Não foi encontrado registro com os dados solicitado.  Tente novamente."));
        MEdDtInicial->setFocus();
        return;
    }
    PrgBarRun->setMaximum(ds->recordCount());
    // The totals are taken now because the scan moves the cursor of the very dataset the report
    // will print from.
    const financeiro::relpag::Totais t = financeiro::relpag::Soma(ds);
    PrgBarRun->setValue(ds->recordCount());
    const bool sintetico = RGrpDescr[1]->isChecked();
    // The report is a local object, gone when this method returns; nothing may hold on to it after
    // the preview.
    TFRPag r(nullptr, sintetico);
    // Sets a summary caption by name. A name the report doesn't have is passed over without a
    // message, so a mistyped one would show as an empty line.
    auto poe = [&r](const char *nome, const QString &texto) {
        if (auto *l = r.componente<Rotulo>(QString::fromLatin1(nome)))
            l->defineCaption(texto);
    };
    poe("QRLblTtlConta", QStringLiteral("Total por Conta ( Doc. Aberto ) : ") + financeiro::TextoValorMilhar(t.porConta));
    poe("QRLblTtlAberto", QStringLiteral("Total em Aberto : ") + financeiro::TextoValorMilhar(t.emAberto));
    poe("QRLblTtlPgto", QStringLiteral("Total Pgto. : ") + financeiro::TextoValorMilhar(t.pago));
    poe("QRLblTtlGeral", QStringLiteral("Total Geral : ") + financeiro::TextoValorMilhar(t.geral()));
    r.Preview(this);
    // The sub-detail left this dataset open on the partial payments of the last payable it
    // handled.
    FModuleDoc->IBDSPagPC->close();
    FormShow();
}

// TFRPag2 exists as a type of its own because registration names a class and passes no flag: its
// constructor fixes the synthetic layout.
void RegistraRelatoriosPag()
{
    RegistraRelatorio<TFRPag>(QStringLiteral("TFRPag"));
    RegistraRelatorio<TFRPag2>(QStringLiteral("TFRPag2"));
}

} // namespace vx
