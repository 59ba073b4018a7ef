/*
 * Selects energy, telecom or transport bills by period and CFOP and prints them as a list with
 * totals or as blocks of details. One base dialog and two base layouts do the work from a Conta
 * value; the concrete classes fix the kind, the form and the names. A report click runs Seleciona,
 * then Soma, then a layout, all on the one dataset that contas::Conjunto gives for the kind. The
 * order matters: the selection must be open before it is summed, and Soma leaves it on the first
 * row for the layout.
 */
#include "purchasing/rel_contas_consumo.h"

#include "reporting/campos_banda.h"
#include "ui_TFRelElet.h"
#include "ui_TFRelTelec.h"
#include "ui_TFRelTransp.h"

#include "core/db/campo.h"
#include "core/db/dataset.h"
#include "core/loc/formloc.h"
#include "core/menus/registro_formularios.h"
#include "core/mensagens.h"
#include "core/modulos/modulos.h"
#include "core/modulos/tfmodulesif.h"
#include "core/relogio.h"
#include "core/ui/modal.h"
#include "core/usecundaria.h"
#include "fiscal_issued/tfcfop.h"
#include "purchasing/rel_compras_comum.h"
#include "reporting/base/registro_relatorios.h"
#include "reporting/fontes.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

namespace vx {

using namespace rel;
using contas::Conta;

namespace relcontas {

const char *const MsgNadaEncontrado = "Não foi encontrado registro com os dados solicitado.  Tente novamente.";

// The layouts make the same choice for the date they print, DTENT or DTCONT. Keep them in step, or
// a report shows a date other than the one it was selected by.
QString ColunaPeriodo(Conta c)
{
    return c == Conta::Transporte ? QStringLiteral("DtEnt") : QStringLiteral("DtCont");
}

bool Seleciona(const Filtro &f)
{
    db::DataSet *ds = contas::Conjunto(f.conta);
    // The dataset belongs to the fiscal data module, so it is closed and loses the parameters of
    // any earlier statement before the new text goes in.
    ds->close();
    ds->limpaParametros();
    // Both ends of between are included. Table and column names cannot be parameters, so they are
    // joined into the text; they come from the kind, not from what was typed.
    QStringList sql{QStringLiteral("select * from ") + contas::Tabela(f.conta), QStringLiteral("where Flag <> 3"),
                    QStringLiteral("and ") + ColunaPeriodo(f.conta) + QStringLiteral(" between :DTINI and :DTFIM")};
    const QString cfop = f.cfop.trimmed();
    // The same test guards the clause here and its parameter below: with a blank CFOP neither is
    // used, as a parameter needs its name in the statement.
    if (!cfop.isEmpty())
        sql << QStringLiteral("and CFOP = cast(:CFOP as varchar(40))");
    sql << QStringLiteral("order by Codigo, CNPJ_CPF");
    ds->setSql(sql);
    ds->setParametro(QStringLiteral("DTINI"), f.inicio);
    ds->setParametro(QStringLiteral("DTFIM"), f.fim);
    if (!cfop.isEmpty())
        ds->setParametro(QStringLiteral("CFOP"), cfop);
    ds->open();
    return !ds->isEmpty();
}

// Adds up the rows already selected instead of asking the database for sums, so the totals belong
// to the lines the layout prints. Two bills with VALOR 100,00 and 50,00 give qtDoc 2 and valor
// 150,00, with passo called twice; a closed dataset gives zeros and no call.
Totais Soma(Conta c, const std::function<void()> &passo)
{
    Totais t;
    db::DataSet *ds = contas::Conjunto(c);
    if (!ds->active())
        return t;
    auto fx = [ds](const char *n) { return ds->campo(QString::fromLatin1(n)).asFixo(); };
    for (ds->first(); !ds->eof(); ds->next()) {
        ++t.qtDoc;
        t.valor += fx("VALOR");
        t.base += fx("BASEICMS");
        t.vrIcms += fx("VRICMS");
        t.vrOutros += fx("VrOutros");
        if (passo)
            passo();
    }
    // The walk ends past the last row; going back gives the layout a current bill to start from.
    ds->first();
    return t;
}

} // namespace relcontas

namespace {

using relcompras::EstiloCompras;
using relcompras::MascaraMoeda;

QString tituloContas(Conta c)
{
    switch (c) {
    case Conta::Energia:
        return QStringLiteral("DF Energia Elétrica");
    case Conta::Telecom:
        return QStringLiteral("DF Telecomunicação");
    case Conta::Transporte:
        break;
    }
    return QStringLiteral("Conhecimento de Transporte");
}

} // namespace

// ---------------------------------------------------------------------------------------
// Layouts

TFRContasLista::TFRContasLista(Conta c, QObject *dono, const QString &nome) : TFRPadraoRel(dono, nome)
{
    const bool transp = c == Conta::Transporte;
    defineTitulo(tituloContas(c));
    defineOrientacao(Orientacao::Paisagem);
    definePapel(Papel::Carta);
    if (TitleBandPadrao)
        TitleBandPadrao->defineHabilitada(false);
    db::DataSet *ds = contas::Conjunto(c);
    defineFonteDados(ds);
    Banda *h = criaBanda(TipoBanda::CabecalhoColuna, QStringLiteral("ColumnHeaderBand1"), 17);
    h->moldura().base = true;
    Banda *d = criaBanda(TipoBanda::Detalhe, QStringLiteral("DetailBand1"), 15);
    Banda *s = criaBanda(TipoBanda::Sumario, QStringLiteral("SummaryBand1"), 18);
    s->moldura().topo = true;
    // One entry places a caption in the header band and, when it names a field, that field in the
    // detail band at the same x and width. VALOR, for example, runs from 276 to 368 and leaves 6
    // before CFOP at 374. A moeda column is masked and right-aligned.
    struct Col {
        const char *rotulo;
        QString campo;
        double x, w;
        bool moeda;
    } const cols[] = {{"Dt. Entrada", transp ? QStringLiteral("DTENT") : QStringLiteral("DTCONT"), 0, 62, false},
                      {"Espécie", transp ? QStringLiteral("MODELO") : QStringLiteral("OPERACAO"), 66, 40, false},
                      {"Número do DF", QStringLiteral("CODIGO"), 110, 72, false},
                      {"Dt. Emissão", QStringLiteral("DTEMISSAO"), 186, 62, false},
                      {"UF", QStringLiteral("UF"), 252, 20, false},
                      {transp ? "Vr. Conhec." : "Vr. Contábil", QStringLiteral("VALOR"), 276, 92, true},
                      {"CFOP", QStringLiteral("CFOP"), 374, 36, false},
                      {"Base Calculo ICMS", QStringLiteral("BASEICMS"), 414, 100, true},
                      {"Crédito ICMS", QStringLiteral("VRICMS"), 520, 92, true},
                      {"Insentas Ñ Trib.", QString(), 618, 92, true},
                      {"Valor de Outras", QStringLiteral("VrOutros"), 716, 92, true}};
    for (const Col &col : cols) {
        const QString id = col.campo.isEmpty() ? QStringLiteral("Isentas") : col.campo;
        RotuloBanda(h, EstiloCompras, QStringLiteral("QRLbl") + id, col.x, 2, col.w, QString::fromUtf8(col.rotulo),
                    col.moeda ? Alinhamento::Direita : Alinhamento::Esquerda);
        // The bills keep no exempt value: that column has a caption and a zero total only.
        if (!col.campo.isEmpty())
            CampoBanda(d, EstiloCompras, QStringLiteral("QRDBTxt") + col.campo, col.x, 1, col.w, ds, col.campo,
                       col.moeda ? MascaraMoeda() : QString(),
                       col.moeda ? Alinhamento::Direita : Alinhamento::Esquerda);
    }
    QRLblQtDoc = RotuloBanda(s, EstiloCompras, QStringLiteral("QRLblQtDoc"), 0, 3, 180, QStringLiteral("Qt. Doc : 0"));
    // The totals repeat the x and width of their columns in cols, so moving a column means moving
    // its total too. The captions stay at 0,00 until defineTotais is called.
    auto total = [&](const char *nome, double x, double w) {
        return RotuloBanda(s, EstiloCompras, QString::fromLatin1(nome), x, 3, w, QStringLiteral("0,00"),
                           Alinhamento::Direita);
    };
    QRLblValor = total("QRLblTotValor", 276, 92);
    QRLblBaseICMS = total("QRLblTotBaseICMS", 414, 100);
    QRLblVrICMS = total("QRLblTotVrICMS", 520, 92);
    QRLblIsentas = total("QRLblTotIsentas", 618, 92);
    QRLblVrOutros = total("QRLblTotVrOutros", 716, 92);
}

// Call it before the preview: the layout sums nothing itself and would otherwise print the zeros
// it was built with.
void TFRContasLista::defineTotais(const relcontas::Totais &t)
{
    const QString moeda = relcompras::MascaraMoeda();
    QRLblQtDoc->defineCaption(QStringLiteral("Qt. Doc : ") + QString::number(t.qtDoc));
    QRLblValor->defineCaption(t.valor.formata(moeda));
    QRLblBaseICMS->defineCaption(t.base.formata(moeda));
    QRLblVrICMS->defineCaption(t.vrIcms.formata(moeda));
    // Totais has no exempt value, so a default Fixo supplies the zero for this column.
    QRLblIsentas->defineCaption(Fixo().formata(moeda));
    QRLblVrOutros->defineCaption(t.vrOutros.formata(moeda));
}

TFRContasAnalitico::TFRContasAnalitico(Conta c, QObject *dono, const QString &nome) : TFRPadraoRel(dono, nome)
{
    const bool transp = c == Conta::Transporte;
    defineTitulo(tituloContas(c));
    defineOrientacao(Orientacao::Retrato);
    if (TitleBandPadrao)
        TitleBandPadrao->defineHabilitada(false);
    db::DataSet *ds = contas::Conjunto(c);
    defineFonteDados(ds);
    Banda *d = criaBanda(TipoBanda::Detalhe, QStringLiteral("DetailBand1"), 112);
    struct Par {
        const char *rotulo;
        QString campo;
        double x, wr, wv;
        int linha;
        bool moeda;
    };
    // A vector, because the last row depends on the kind. Here linha is the row in the band, wr
    // the caption's width and wv the value's width.
    std::vector<Par> pares{
        {"Número do DF", QStringLiteral("CODIGO"), 0, 70, 70, 0, false},
        {"CFOP", QStringLiteral("CFOP"), 150, 30, 40, 0, false},
        {"Dt. Emissão", QStringLiteral("DTEMISSAO"), 230, 60, 62, 0, false},
        {transp ? "Dt. Entr." : "Dt. Contábil", transp ? QStringLiteral("DTENT") : QStringLiteral("DTCONT"), 360, 60, 62, 0,
         false},
        {"Nome/Razão Social", QStringLiteral("FORNEC"), 0, 90, 330, 1, false},
        {"CNPJ/CPF", QStringLiteral("CNPJ_CPF"), 430, 50, 110, 1, false},
        {"Endereço", QStringLiteral("ENDER"), 0, 50, 250, 2, false},
        {"Bairro", QStringLiteral("BAIRRO"), 310, 35, 160, 2, false},
        {"CEP", QStringLiteral("CEP"), 515, 25, 60, 2, false},
        {"Município", QStringLiteral("CIDADE"), 0, 50, 170, 3, false},
        {"UF", QStringLiteral("UF"), 230, 18, 20, 3, false},
        {"Fone/Fax", QStringLiteral("FONE"), 280, 45, 90, 3, false},
        {"Inscr. Estadual", QStringLiteral("CGF"), 425, 75, 110, 3, false},
        {"Base Cálc. ICMS", QStringLiteral("BASEICMS"), 0, 75, 80, 4, true},
        {"Vr. ICMS", QStringLiteral("VRICMS"), 170, 45, 80, 4, true},
        {"Vr. Total", QStringLiteral("VALOR"), 310, 50, 80, 4, true},
    };
    // Row 5 holds the kind's own fields. CONSUMO is a quantity in KWh, not money, so it goes
    // unmasked and left-aligned like the dates.
    switch (c) {
    case Conta::Energia:
        pares.push_back({"Vr. Consumo", QStringLiteral("VRCONSUMO"), 0, 75, 80, 5, true});
        pares.push_back({"Dt. Venc.", QStringLiteral("DTVENC"), 170, 45, 80, 5, false});
        pares.push_back({"Consumo KWh", QStringLiteral("CONSUMO"), 310, 75, 70, 5, false});
        break;
    case Conta::Telecom:
        pares.push_back({"Vr. Decont.", QStringLiteral("VrDescont"), 0, 75, 80, 5, true});
        pares.push_back({"Vr. Líquido", QStringLiteral("VrLiq"), 170, 55, 70, 5, true});
        pares.push_back({"Dt. Venc.", QStringLiteral("DTVENC"), 310, 50, 80, 5, false});
        break;
    case Conta::Transporte:
        pares.push_back({"Vr. Decont.", QStringLiteral("VrDescont"), 0, 75, 80, 5, true});
        pares.push_back({"Vr. Líquido", QStringLiteral("VrLiq"), 170, 55, 70, 5, true});
        break;
    }
    for (const Par &p : pares) {
        // Rows are 15 apart, and the value rows, 4 and 5, drop 8 more to clear the line drawn at
        // 64. Row 3 starts at 51 and, being 13 high, ends at 64; row 4 starts at 74; row 5 starts
        // at 89 and ends at 102, inside the band's 112.
        const double y = 6 + p.linha * 15 + (p.linha >= 4 ? 8 : 0);
        RotuloBanda(d, EstiloCompras, QStringLiteral("QRLbl") + p.campo, p.x, y, p.wr, QString::fromUtf8(p.rotulo));
        // The value starts 4 after its caption: the caption of CODIGO takes 0 to 70 and its value
        // 74 to 144, just before CFOP at 150.
        CampoBanda(d, EstiloCompras, QStringLiteral("QRDBTxt") + p.campo, p.x + p.wr + 4, y, p.wv, ds, p.campo,
                   p.moeda ? MascaraMoeda() : QString(), p.moeda ? Alinhamento::Direita : Alinhamento::Esquerda);
    }
    d->criaForma(QStringLiteral("QRShapeTopo"), QRectF(0, 0, 700, 4), TipoForma::LinhaHorizontal);
    d->criaForma(QStringLiteral("QRShapeValores"), QRectF(0, 64, 700, 4), TipoForma::LinhaHorizontal);
}

TFRElet::TFRElet(QObject *dono) : TFRContasLista(Conta::Energia, dono, QStringLiteral("FRElet")) {}
TFRTelec::TFRTelec(QObject *dono) : TFRContasLista(Conta::Telecom, dono, QStringLiteral("FRTelec")) {}
TFRTransp::TFRTransp(QObject *dono) : TFRContasLista(Conta::Transporte, dono, QStringLiteral("FRTransp")) {}
TFRElet2::TFRElet2(QObject *dono) : TFRContasAnalitico(Conta::Energia, dono, QStringLiteral("FRElet2")) {}
TFRTelec2::TFRTelec2(QObject *dono) : TFRContasAnalitico(Conta::Telecom, dono, QStringLiteral("FRTelec2")) {}
TFRTransp2::TFRTransp2(QObject *dono) : TFRContasAnalitico(Conta::Transporte, dono, QStringLiteral("FRTransp2")) {}

// ---------------------------------------------------------------------------------------
// Dialogs

TFRelContas::TFRelContas(Conta c, QWidget *pai) : TFRelPeriodoCfop(pai), conta_(c) {}

TFRelContas::~TFRelContas() = default;

// The concrete dialogs call this after setupUi, as the widgets it works with exist only from then
// on. BtnAband is the button's name in these forms.
void TFRelContas::inicia()
{
    BtnAband = iniciaPeriodoCfop(QStringLiteral("BtnAband"));
}

void TFRelContas::BtnRelatorioClick()
{
    // The dates are checked again; the CFOP was looked up when it was left.
    if (!confereRegras())
        return;
    relcontas::Filtro f;
    f.conta = conta_;
    f.inicio = LeData(MEdInicial->text());
    f.fim = LeData(MEdFinal->text());
    // A field holding only its mask's punctuation has no digit and counts as blank, which selects
    // every CFOP; 1.253 goes through with its point.
    f.cfop = TemDigito(MEdCFOP->text()) ? MEdCFOP->text().trimmed() : QString();
    if (!relcontas::Seleciona(f)) {
        MsgInformacao(QString::fromUtf8(relcontas::MsgNadaEncontrado));
        MEdInicial->setFocus();
        return;
    }
    db::DataSet *ds = contas::Conjunto(conta_);
    // At least 1, because a QProgressBar whose minimum and maximum are both 0 shows a busy
    // indicator instead of the share done.
    Gauge1->setMaximum(qMax(1, ds->recordCount()));
    Gauge1->setValue(0);
    // Summed before the layout is chosen, so the bar advances for both reports although only the
    // list uses the totals.
    const relcontas::Totais t = relcontas::Soma(conta_, [this] { Gauge1->setValue(Gauge1->value() + 1); });
    if (RGrpTipo0->isChecked()) {
        // The layout is created without an owner object; the unique_ptr frees it at the end of the
        // block, once Preview has returned.
        std::unique_ptr<TFRContasLista> r;
        switch (conta_) {
        case Conta::Energia:
            r.reset(new TFRElet);
            break;
        case Conta::Telecom:
            r.reset(new TFRTelec);
            break;
        case Conta::Transporte:
            r.reset(new TFRTransp);
            break;
        }
        r->defineTotais(t);
        r->Preview(this);
    } else {
        std::unique_ptr<TFRContasAnalitico> r;
        switch (conta_) {
        case Conta::Energia:
            r.reset(new TFRElet2);
            break;
        case Conta::Telecom:
            r.reset(new TFRTelec2);
            break;
        case Conta::Transporte:
            r.reset(new TFRTransp2);
            break;
        }
        r->Preview(this);
    }
    Gauge1->setValue(0);
    MEdInicial->setFocus();
}

TFRelElet::TFRelElet(QWidget *pai) : TFRelContas(Conta::Energia, pai)
{
    // The Ui object only carries pointers. The widgets belong to the dialog, so they outlive this
    // local variable.
    Ui::TFRelElet ui;
    ui.setupUi(this);
    inicia();
}

TFRelTelec::TFRelTelec(QWidget *pai) : TFRelContas(Conta::Telecom, pai)
{
    Ui::TFRelTelec ui;
    ui.setupUi(this);
    inicia();
}

TFRelTransp::TFRelTransp(QWidget *pai) : TFRelContas(Conta::Transporte, pai)
{
    Ui::TFRelTransp ui;
    ui.setupUi(this);
    inicia();
}

void RegistraRelatoriosContasConsumo()
{
    // The string is the key a class is registered under; it does not follow a change of the class
    // name by itself.
    RegistraFormComo<TFRelElet>("TFRelElet");
    RegistraFormComo<TFRelTelec>("TFRelTelec");
    RegistraFormComo<TFRelTransp>("TFRelTransp");
    RegistraRelatorio<TFRElet>(QStringLiteral("TFRElet"));
    RegistraRelatorio<TFRTelec>(QStringLiteral("TFRTelec"));
    RegistraRelatorio<TFRTransp>(QStringLiteral("TFRTransp"));
    RegistraRelatorio<TFRElet2>(QStringLiteral("TFRElet2"));
    RegistraRelatorio<TFRTelec2>(QStringLiteral("TFRTelec2"));
    RegistraRelatorio<TFRTransp2>(QStringLiteral("TFRTransp2"));
}

} // namespace vx
