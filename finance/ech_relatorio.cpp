/*
 * Turns the choices made in two dialogs into SQL over the issued cheques and the bank accounts,
 * then previews the result as a banded report. The dialog closes the dataset shared through
 * FModuleDoc, gives it the new SQL and opens it; the report, built afterwards, binds to that same
 * dataset, so the query must already be open when the report is previewed. For cheques, Soma walks
 * the rows first and rewinds, and its totals are written into captions the report created by name.
 * Radio button positions double as indexes into the SQL tables, so the two must keep the same
 * order.
 */
#include "finance/ech_relatorio.h"

#include "ui_TFRelCC.h"
#include "ui_TFRelECh.h"

#include "core/db/campo.h"
#include "core/db/dataset.h"
#include "core/mensagens.h"
#include "core/modulos/modulos.h"
#include "core/usecundaria.h"
#include "finance/financeiro_regras.h"
#include "finance/pag_campos.h"
#include "finance/pag_relatorio.h"
#include "reporting/base/registro_relatorios.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace vx {

using namespace rel;
using financeiro::rel::Condicao;
using financeiro::rel::Faixa;

namespace financeiro::relech {

// Builds the statement as separate lines: live rows only, then the range on the chosen field, the
// range on the cheque date, the clearing state and the order that goes with the field.
QStringList Sql(const Filtro &f)
{
    // Indexed by Filtro::tipo, which is the position of the checked button in RGrpTipo. Adding or
    // moving an entry means changing the buttons, the bound in qBound and the tests for types 0,
    // 1, 3 and 6 in the dialog.
    struct Item {
        const char *campo;
        Faixa tipo;
        const char *ordem;
    } static const itens[] = {
        {"CodBanco", Faixa::Texto, "order by Data, CodBanco, Cheque"},
        {"Cheque", Faixa::Texto, "order by Data, Cheque, CodBanco"},
        {"Conta", Faixa::Texto, "order by Data, Conta, Cheque, CodBanco"},
        {"CodFornec", Faixa::Numero, "order by Data, CodFornec, Cheque, CodBanco"},
        {"Fornec", Faixa::Texto, "order by Data, Fornec, Cheque, CodBanco"},
        {"Titular", Faixa::Texto, "order by Data, Titular, Cheque, CodBanco"},
        {"DtCad", Faixa::Data, "order by Data, DtCad, Cheque, CodBanco"},
    };
    // An index outside the table is brought to its nearest end: 9 becomes 6 (DtCad), -1 becomes 0
    // (CodBanco).
    const Item &it = itens[qBound(0, f.tipo, 6)];
    QStringList conds;
    conds << Condicao(QString::fromLatin1(it.campo), f.inicial, f.final_, it.tipo);
    conds << Condicao(QStringLiteral("Data"), f.dtInicial, f.dtFinal, Faixa::Data);
    // Position 0 adds no condition, so open and cleared cheques both come out.
    if (f.posicao == 1)
        conds << QStringLiteral("Baixa <> 'Sim'");
    else if (f.posicao == 2)
        conds << QStringLiteral("Baixa = 'Sim'");
    // A condition that came back empty has to go before the join, otherwise the text would hold
    // two "and" words with nothing between them.
    conds.removeAll(QString());
    QStringList sql{QStringLiteral("select * from ECh"), QStringLiteral("where Flag <> 3")};
    if (!conds.isEmpty())
        sql << QStringLiteral("and ") + conds.join(QStringLiteral(" and "));
    sql << QString::fromLatin1(it.ordem);
    return sql;
}

// Splits the amounts by the clearing mark: a row whose BAIXA is "Sim" goes to pago, whatever else
// it holds goes to aberto. Cleared 100,00 and open 50,00 give pago 100,00, aberto 50,00 and
// geral() 150,00. The dataset must be open.
Totais Soma(db::DataSet *ech)
{
    Totais t;
    for (ech->first(); !ech->eof(); ech->next()) {
        const Fixo v = ech->campo(QStringLiteral("VALOR")).asFixo();
        if (ech->campo(QStringLiteral("BAIXA")).asString().trimmed() == QLatin1String("Sim"))
            t.pago += v;
        else
            t.aberto += v;
    }
    // The loop leaves the dataset past its last row; the report reads the same dataset, so it is
    // put back on the first.
    ech->first();
    return t;
}

// The index is the position of the checked button in TFRelCC, held within 0 to 3; 3, by holder, is
// also what that dialog starts with.
QStringList SqlCC(int tipo)
{
    static const char *const ordens[] = {"order by Conta, Banco, Titular, Conta", "order by CodBanco, Titular, Conta",
                                         "order by Banco, Titular, Conta", "order by Titular, Banco, Conta"};
    return {QStringLiteral("select * from CC"), QStringLiteral("where Flag <> 3"),
            QString::fromLatin1(ordens[qBound(0, tipo, 3)])};
}

} // namespace financeiro::relech

// One constructor lays out both variants, and the flag picks the report name, the title and the
// fields. The analytic one spreads each cheque over three lines; the synthetic one leaves out
// bank, branch and holder and needs two.
TFRECh::TFRECh(QObject *dono, bool sintetico)
    : TFRPadraoRel(dono, sintetico ? QStringLiteral("FRECh2") : QStringLiteral("FRECh"))
{
    defineTitulo(sintetico ? QStringLiteral("Cheque Emitido - Sintético") : QStringLiteral("Cheque Emitido - Analítico"));
    // Without the data module the report is still built, only with no dataset behind it.
    db::DataSet *ds = FModuleDoc ? FModuleDoc->IBDSECh : nullptr;
    defineFonteDados(ds);
    Banda *det = criaBanda(TipoBanda::Detalhe, QStringLiteral("DetailBand1"), 60);
    financeiro::rel::LinhasBanda b(det, ds);
    b.par(QStringLiteral("Cheque"), QStringLiteral("Cheque"), QStringLiteral("CHEQUE"), 50);
    if (!sintetico) {
        b.par(QStringLiteral("CodBanco"), QStringLiteral("Banco"), QStringLiteral("CODBANCO"), 25);
        b.par(QStringLiteral("Banco"), QStringLiteral("-"), QStringLiteral("BANCO"), 220);
        b.par(QStringLiteral("Agencia"), QStringLiteral("Agência"), QStringLiteral("AGENCIA"), 60);
        b.linha();
    }
    b.par(QStringLiteral("Conta"), QStringLiteral("Nº Conta"), QStringLiteral("CONTA"), 90);
    b.par(QStringLiteral("Data"), QStringLiteral("Dt. Cheque"), QStringLiteral("DATA"), 55);
    b.par(QStringLiteral("Valor"), QStringLiteral("Vr. Cheque"), QStringLiteral("VALOR"), 70);
    b.par(QStringLiteral("DtComp"), QStringLiteral("Dt. Comp."), QStringLiteral("DTCOMP"), 55);
    b.par(QStringLiteral("Baixa"), QStringLiteral("Baixa"), QStringLiteral("BAIXA"), 30);
    b.linha();
    if (!sintetico) {
        b.par(QStringLiteral("Titular"), QStringLiteral("Títular"), QStringLiteral("TITULAR"), 260);
        b.par(QStringLiteral("Obs"), QStringLiteral("Obs."), QStringLiteral("OBS"), 260);
        b.linha();
    }
    b.par(QStringLiteral("CodFornec"), QStringLiteral("Repassado para"), QStringLiteral("CODFORNEC"), 45);
    b.par(QStringLiteral("Fornec"), QStringLiteral("-"), QStringLiteral("FORNEC"), 260);
    // The synthetic layout has no holder line to carry the remark, so the remark closes the payee
    // line, in a narrower column.
    if (sintetico)
        b.par(QStringLiteral("Obs"), QStringLiteral("Obs."), QStringLiteral("OBS"), 200);
    b.fecha();
    // TFRelECh::BtnPesquisarClick looks these three labels up by name to write the totals; a name
    // changed here must change there too, or its caption is silently left unset.
    financeiro::rel::SumarioTotais(*this, {QStringLiteral("QRLblTtlAberto"), QStringLiteral("QRLblTtlPgto"),
                                           QStringLiteral("QRLblTtlGeral")});
}

TFRCC::TFRCC(QObject *dono) : TFRPadraoRel(dono, QStringLiteral("FRCC"))
{
    defineTitulo(QStringLiteral("Relatório Conta Corrente"));
    db::DataSet *ds = FModuleDoc ? FModuleDoc->IBDSCC : nullptr;
    defineFonteDados(ds);
    Banda *det = criaBanda(TipoBanda::Detalhe, QStringLiteral("DetailBand1"), 40);
    financeiro::rel::LinhasBanda b(det, ds);
    b.par(QStringLiteral("Conta"), QStringLiteral("Nº Conta"), QStringLiteral("CONTA"), 100);
    b.par(QStringLiteral("CodBanco"), QStringLiteral("Banco"), QStringLiteral("CODBANCO"), 25);
    b.par(QStringLiteral("Banco"), QStringLiteral("-"), QStringLiteral("BANCO"), 260);
    b.linha();
    b.par(QStringLiteral("Agencia"), QStringLiteral("Agência"), QStringLiteral("AGENCIA"), 70);
    b.par(QStringLiteral("Titular"), QStringLiteral("Títular"), QStringLiteral("TITULAR"), 300);
    b.fecha();
}

// ---------------------------------------------------------------------------------------
// Dialogs

TFRelECh::TFRelECh(QWidget *pai) : FormBase(pai), ui(new Ui::TFRelECh)
{
    ui->setupUi(this);
    MEdInicial = ui->MEdInicial;
    MEdFinal = ui->MEdFinal;
    EdInicial = ui->EdInicial;
    EdFinal = ui->EdFinal;
    MEdChInicial = ui->MEdChInicial;
    MEdChFinal = ui->MEdChFinal;
    GrpBoxCh = ui->GrpBoxCh;
    PrgBarRun = ui->PrgBarRun;
    BtnPesquisar = ui->BtnPesquisar;
    BtnAbandonar = ui->BtnAbandonar;
    // The position in each list is the value used later: Filtro::posicao here, the index into the
    // field table of Sql for RGrpTipo, and 1 for the synthetic layout in RGrpDescr.
    RGrpPosition = {ui->RGrpPosition0, ui->RGrpPosition1, ui->RGrpPosition2};
    RGrpTipo = {ui->RGrpTipo0, ui->RGrpTipo1, ui->RGrpTipo2, ui->RGrpTipo3, ui->RGrpTipo4, ui->RGrpTipo5, ui->RGrpTipo6};
    RGrpDescr = {ui->RGrpDescr0, ui->RGrpDescr1};
    defineBotaoAbandonar(BtnAbandonar);
    for (QLineEdit *e : {MEdInicial, MEdFinal})
        regraSaida(e, [e] { return RemoveMascara(e->text()).isEmpty() || ValidaData(e->text(), true); });
    // The rule reads the type when the field is left, not when it is connected, because the user
    // can switch type at any moment. Only the bank code (0) and the supplier code (3) must be
    // whole numbers; names and accounts pass as typed.
    for (QLineEdit *e : {EdInicial, EdFinal})
        regraSaida(e, [this, e] {
            const int t = tipo();
            if (e->text().trimmed().isEmpty() || (t != 0 && t != 3))
                return true;
            if (!ValidaInteiro(e->text(), true))
                return false;
            // The bank code is compared as text, so it is brought to three places before it
            // reaches the query.
            if (t == 0)
                e->setText(ZeroEsquerda(e->text(), 3));
            return true;
        });
    // These two fields serve both masked types: a date for type 6, which may be refused, and
    // otherwise a cheque number, which is normalized in place and accepted.
    for (QLineEdit *e : {MEdChInicial, MEdChFinal})
        regraSaida(e, [this, e] {
            if (tipo() == 6)
                return RemoveMascara(e->text()).isEmpty() || ValidaData(e->text(), true);
            financeiro::campos::NormalizaCheque(e, false);
            return true;
        });
    for (QRadioButton *r : RGrpTipo)
        connect(r, &QRadioButton::clicked, this, [this] { RGrpTipoClick(); });
    connect(BtnPesquisar, &QPushButton::clicked, this, [this] { BtnPesquisarClick(); });
    connect(BtnAbandonar, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

TFRelECh::~TFRelECh()
{
    // Frees only the holder of the widget pointers; the widgets themselves are children of the
    // form and go with it.
    delete ui;
}

void TFRelECh::showEvent(QShowEvent *evento)
{
    FormBase::showEvent(evento);
    FormShow();
}

// Position of the checked type button, or 1 (cheque number) when none is checked, the same default
// as Filtro.
int TFRelECh::tipo() const
{
    for (int i = 0; i < RGrpTipo.size(); ++i)
        if (RGrpTipo[i]->isChecked())
            return i;
    return 1;
}

// Puts the dialog back to its starting choices: open cheques, by cheque number, synthetic. It runs
// on each show and again after a preview, so the next search starts clean.
void TFRelECh::FormShow()
{
    PrgBarRun->setValue(0);
    MEdInicial->clear();
    MEdFinal->clear();
    RGrpPosition[1]->setChecked(true);
    RGrpTipo[1]->setChecked(true);
    RGrpDescr[1]->setChecked(true);
    // setChecked does not emit clicked, so the fields are matched to the type by calling the
    // handler directly.
    RGrpTipoClick();
    MEdInicial->setFocus();
}

// Fits the range fields to the chosen type: the masked pair for cheque number and registration
// date, the plain pair for the rest. Ranges typed for the former type are dropped, since they
// would mean nothing for the new field.
void TFRelECh::RGrpTipoClick()
{
    const int t = tipo();
    GrpBoxCh->setTitle(RGrpTipo[t]->text());
    for (QLineEdit *e : {EdInicial, EdFinal, MEdChInicial, MEdChFinal})
        e->clear();
    const bool mascara = t == 1 || t == 6;
    for (QLineEdit *e : {MEdChInicial, MEdChFinal})
        e->setInputMask(t == 6 ? QStringLiteral("99/99/99;_") : QStringLiteral("999.999;_"));
    for (QLineEdit *e : {EdInicial, EdFinal})
        e->setVisible(!mascara);
    for (QLineEdit *e : {MEdChInicial, MEdChFinal})
        e->setVisible(mascara);
    // The labels are found by name, and one that the form does not have is passed over.
    for (const char *n : {"LblEdInicial", "LblEdFinal"})
        if (QWidget *l = findChild<QWidget *>(QString::fromLatin1(n)))
            l->setVisible(!mascara);
    for (const char *n : {"LblMEdChInicial", "LblMEdChFinal"})
        if (QWidget *l = findChild<QWidget *>(QString::fromLatin1(n)))
            l->setVisible(mascara);
}

// Reads the filter, runs the query, totals it and previews the report. With no rows it tells the
// user and returns with the choices kept, so they can be corrected.
void TFRelECh::BtnPesquisarClick()
{
    if (!confereRegras())
        return;
    financeiro::relech::Filtro f;
    f.dtInicial = MEdInicial->text();
    f.dtFinal = MEdFinal->text();
    for (int i = 0; i < RGrpPosition.size(); ++i)
        if (RGrpPosition[i]->isChecked())
            f.posicao = i;
    f.tipo = tipo();
    const bool mascara = f.tipo == 1 || f.tipo == 6;
    f.inicial = mascara ? MEdChInicial->text() : EdInicial->text();
    f.final_ = mascara ? MEdChFinal->text() : EdFinal->text();
    // A masked field left blank still returns its literal point, which would look like a typed
    // limit; it is cleared so that Sql gets a truly empty value.
    if (f.tipo == 1) {
        if (RemoveMascara(f.inicial).isEmpty())
            f.inicial.clear();
        if (RemoveMascara(f.final_).isEmpty())
            f.final_.clear();
    }
    db::DataSet *ds = FModuleDoc->IBDSECh;
    ds->close();
    ds->limpaParametros();
    ds->setSql(financeiro::relech::Sql(f));
    ds->open();
    if (ds->isEmpty()) {
        MsgInformacao(QStringLiteral("Não foi encontrado registro com os dados solicitado.  Tente novamente."));
        MEdInicial->setFocus();
        return;
    }
    PrgBarRun->setMaximum(ds->recordCount());
    const financeiro::relech::Totais t = financeiro::relech::Soma(ds);
    PrgBarRun->setValue(ds->recordCount());
    // Built only now, because it takes its rows from the dataset just opened. The captions below
    // must be written before Preview.
    TFRECh r(nullptr, RGrpDescr[1]->isChecked());
    auto poe = [&r](const char *nome, const QString &texto) {
        if (auto *l = r.componente<Rotulo>(QString::fromLatin1(nome)))
            l->defineCaption(texto);
    };
    poe("QRLblTtlAberto", QStringLiteral("Total em Aberto : ") + financeiro::TextoValorMilhar(t.aberto));
    poe("QRLblTtlPgto", QStringLiteral("Total Pgto. : ") + financeiro::TextoValorMilhar(t.pago));
    poe("QRLblTtlGeral", QStringLiteral("Total Geral : ") + financeiro::TextoValorMilhar(t.geral()));
    r.Preview(this);
    FormShow();
}

TFRelCC::TFRelCC(QWidget *pai) : FormBase(pai), ui(new Ui::TFRelCC)
{
    ui->setupUi(this);
    RGrpTipo = {ui->RGrpTipo0, ui->RGrpTipo1, ui->RGrpTipo2, ui->RGrpTipo3};
    BtnPesquisar = ui->BtnPesquisar;
    BtnAbandonar = ui->BtnAbandonar;
    defineBotaoAbandonar(BtnAbandonar);
    connect(BtnPesquisar, &QPushButton::clicked, this, [this] { BtnPesquisarClick(); });
    connect(BtnAbandonar, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

TFRelCC::~TFRelCC()
{
    delete ui;
}

// Each show starts on the order by holder, the last button.
void TFRelCC::showEvent(QShowEvent *evento)
{
    FormBase::showEvent(evento);
    RGrpTipo[3]->setChecked(true);
}

// Same path as the cheque search, without filter or totals: the button only decides the order of
// the live accounts. The choice goes back to the order by holder afterwards, whether or not rows
// were found.
void TFRelCC::BtnPesquisarClick()
{
    int tipo = 3;
    for (int i = 0; i < RGrpTipo.size(); ++i)
        if (RGrpTipo[i]->isChecked())
            tipo = i;
    db::DataSet *ds = FModuleDoc->IBDSCC;
    ds->close();
    ds->limpaParametros();
    ds->setSql(financeiro::relech::SqlCC(tipo));
    ds->open();
    if (ds->isEmpty()) {
        MsgInformacao(QStringLiteral("Não foi encontrado registro com os dados solicitado.  Tente novamente."));
    } else {
        TFRCC r;
        r.Preview(this);
    }
    RGrpTipo[3]->setChecked(true);
}

// Makes the three reports known under their class names. TFRECh2 is a class of its own that only
// passes the synthetic flag, so that layout can be registered by type as well.
void RegistraRelatoriosECh()
{
    RegistraRelatorio<TFRECh>(QStringLiteral("TFRECh"));
    RegistraRelatorio<TFRECh2>(QStringLiteral("TFRECh2"));
    RegistraRelatorio<TFRCC>(QStringLiteral("TFRCC"));
}

} // namespace vx
