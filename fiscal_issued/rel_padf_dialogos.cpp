/*
 * Drives the dialogs that ask for a period and other filters, select the issued documents through
 * relpadf and preview a report. Every dialog refills its fields when shown; its button handler
 * stops unless confereRegras passes, turns the fields into a filter or arguments, and goes on to a
 * report only if the selection found something. Selections travel through shared datasets of the
 * data modules, or through an in-memory table for products, so a report must be previewed before
 * its data is closed or selected again. The two history dialogs share their wiring and reset
 * through HistoricoPADF.
 */
#include "fiscal_issued/rel_padf_dialogos.h"

#include "ui_TFRelPADF.h"
#include "ui_TFRelPADFCl.h"
#include "ui_TFRelPADFHist.h"
#include "ui_TFRelPADFProd.h"

#include "confirmation/rel_conf_faixa.h"
#include "core/db/campo.h"
#include "core/db/dataset.h"
#include "core/db/tabela_memoria.h"
#include "core/loc/formloc.h"
#include "core/modulos/modulos.h"
#include "core/relogio.h"
#include "core/ui/campos.h"
#include "core/ui/modal.h"
#include "core/usecundaria.h"
#include "fiscal_issued/rel_padf.h"
#include "fiscal_issued/tfcfop.h"
#include "parties/cliente_campos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace vx {

namespace {

QString rpdHoje()
{
    return HojeLocal().toString(QStringLiteral("dd/MM/yy"));
}

// A date that may be left empty: empty, or valid and not later than today.
bool rpdDataOpcional(QLineEdit *e)
{
    // The mask test comes first, so an empty field is accepted without being judged as a date.
    return SoMascara(e) || !DataFutura(e->text(), true);
}

// An empty field becomes a null QDate, which a selection with optional dates takes as no limit on
// that side.
QDate rpdData(QLineEdit *e)
{
    return SoMascara(e) ? QDate() : relconf::DataDigitada(e->text());
}

// Listens to textEdited, which setText does not emit, so rewriting the text here cannot call the
// handler again. setText moves the cursor to the end, hence the saved position: typing "a" inside
// "SO" gives "SaO" with the cursor at 2, and it stays at 2 in "SAO".
void rpdMaiusculas(QLineEdit *e)
{
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
        if (t != t.toUpper()) {
            const int pos = e->cursorPosition();
            e->setText(t.toUpper());
            e->setCursorPosition(pos);
        }
    });
}

} // namespace

// ---------------------------------------------------------------------------------------
// DF Emitido

TFRelPADF::TFRelPADF(QWidget *pai) : FormBase(pai), ui(new Ui::TFRelPADF)
{
    ui->setupUi(this);
    rpdMaiusculas(ui->EdCidade);
    defineBotaoAbandonar(ui->BtnAband);
    connect(ui->BtnAband, &QPushButton::clicked, this, [this] { reject(); });
    connect(ui->BtnRelatorio, &QPushButton::clicked, this, [this] { BtnRelatorioClick(); });
    // Both dates are required.
    for (QLineEdit *e : {ui->MEdDtInicial, ui->MEdDtFinal})
        regraSaida(e, [e] { return !DataFutura(e->text(), true); });
    acaoSaida(ui->MEdCFOP, [this] { return MEdCFOPExit(); });
}

TFRelPADF::~TFRelPADF()
{
    delete ui;
}

// The fields are reset on showing rather than in the constructor, so a dialog that is shown again
// starts from today's dates.
void TFRelPADF::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    FormShow();
}

void TFRelPADF::FormShow()
{
    ui->MEdDtInicial->setText(rpdHoje());
    ui->MEdDtFinal->setText(rpdHoje());
    ui->CBoxOperacao->setCurrentIndex(1);
    ui->MEdCFOP->clear();
    ui->EdCidade->clear();
    ui->CBoxUF->setCurrentIndex(0);
    ui->RBtnConferencia->setChecked(true);
    ui->Gauge->setValue(0);
    ui->MEdDtInicial->setFocus();
}

// Returns true when the field may be left: an empty CFOP passes and means any. A code that is not
// found opens the search list, and the choice is read back from the same IBDSCFOP dataset, so the
// list and this method must keep sharing it.
bool TFRelPADF::MEdCFOPExit()
{
    QLineEdit *e = ui->MEdCFOP;
    if (SoMascara(e))
        return true;
    db::DataSet *ds = FModuleSif->IBDSCFOP;
    ds->close();
    ds->limpaParametros();
    // A row with a null Flag also fails "Flag <> 3" in SQL and is not found.
    ds->setSql(QStringList{QStringLiteral("select * from CFOP"), QStringLiteral("where Flag <> 3"),
                           QStringLiteral("and Util = 'Sim'"), QStringLiteral("and Codigo = cast(:C as char(5))")});
    ds->setParametro(QStringLiteral("C"), e->text().trimmed());
    ds->open();
    if (ds->isEmpty()) {
        TFCFOPLoc lista(this);
        // The second isEmpty test matters because CODIGO is read from the current row just below.
        if (ExecutaModal(lista) != FormLoc::Escolhido || ds->isEmpty())
            return false;
    }
    e->setText(ds->campo(QStringLiteral("CODIGO")).asString().trimmed());
    return true;
}

void TFRelPADF::BtnRelatorioClick()
{
    if (!confereRegras())
        return;
    relpadf::FiltroPADF f;
    f.inicio = rpdData(ui->MEdDtInicial);
    f.fim = rpdData(ui->MEdDtFinal);
    f.operacao = ui->CBoxOperacao->currentText();
    // A field holding only its mask must become an empty string, or the mask itself would be used
    // as a CFOP filter.
    f.cfop = SoMascara(ui->MEdCFOP) ? QString() : ui->MEdCFOP->text().trimmed();
    f.cidade = ui->EdCidade->text();
    f.uf = ui->CBoxUF->currentText();
    if (!relpadf::SelecionaPADF(f)) {
        ui->MEdDtInicial->setFocus();
        return;
    }
    // The bar counts documents: with 40 records it runs to 40 as SomaDocumentos reports the rows
    // walked. The minimum of 1 avoids a 0 to 0 range, which QProgressBar shows as a busy
    // indicator.
    ui->Gauge->setMaximum(qMax(1, FModuleSif->IBDSPADF->recordCount()));
    const relpadf::SomasPADF somas = relpadf::SomaDocumentos([this](int n) { ui->Gauge->setValue(n); });
    if (ui->RBtnConferencia->isChecked()) {
        TFRPADF r;
        r.Somas = somas;
        r.Preview(this);
    } else if (ui->RBtnSemItens->isChecked()) {
        TFRPADFCl r;
        r.Preview(this);
    } else {
        TFRPADFCl2 r;
        r.Preview(this);
        FModuleSif->IBDSPADFItem->close();
    }
    ui->Gauge->setValue(0);
    ui->MEdDtInicial->setFocus();
}

// ---------------------------------------------------------------------------------------
// DF Emitido para o Cliente

TFRelPADFCl::TFRelPADFCl(QWidget *pai) : FormBase(pai), ui(new Ui::TFRelPADFCl)
{
    ui->setupUi(this);
    ui->EdNome->setReadOnly(true);
    ui->EdNome->setFocusPolicy(Qt::NoFocus);
    defineBotaoAbandonar(ui->BtnAband);
    isentaSaida(ui->ChBoxPJ);
    connect(ui->BtnAband, &QPushButton::clicked, this, [this] { reject(); });
    connect(ui->BtnRelatorio, &QPushButton::clicked, this, [this] { BtnRelatorioClick(); });
    // The box is passed to InformaCliente along with the code, so a code typed under the other
    // setting no longer applies and is dropped with its name.
    connect(ui->ChBoxPJ, &QCheckBox::toggled, this, [this] {
        ui->EdCodCliente->clear();
        ui->EdNome->clear();
    });
    regraSaida(ui->EdCodCliente, [this] { return InteiroOuVazio(ui->EdCodCliente); });
    acaoSaida(ui->EdCodCliente,
              [this] { return cliente::InformaCliente(ui->ChBoxPJ->isChecked(), ui->EdCodCliente, ui->EdNome, this); });
    for (QLineEdit *e : {ui->MEdDtInicial, ui->MEdDtFinal})
        regraSaida(e, [e] { return rpdDataOpcional(e); });
}

TFRelPADFCl::~TFRelPADFCl()
{
    delete ui;
}

void TFRelPADFCl::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    FormShow();
}

void TFRelPADFCl::FormShow()
{
    // This emits toggled only if the box was off; the explicit clears below cover the case where
    // it was already on.
    ui->ChBoxPJ->setChecked(true);
    ui->EdCodCliente->clear();
    ui->EdNome->clear();
    ui->MEdDtInicial->setText(rpdHoje());
    ui->MEdDtFinal->setText(rpdHoje());
    ui->RBtnSemItens->setChecked(true);
    ui->EdCodCliente->setFocus();
}

void TFRelPADFCl::BtnRelatorioClick()
{
    if (!confereRegras())
        return;
    // An empty code becomes 0 through toInt.
    if (!relpadf::SelecionaPADFCliente(ui->EdCodCliente->text().trimmed().toInt(), rpdData(ui->MEdDtInicial),
                                       rpdData(ui->MEdDtFinal))) {
        ui->EdCodCliente->setFocus();
        return;
    }
    if (ui->RBtnComItens->isChecked()) {
        TFRPADFCl2 r;
        r.Preview(this);
        FModuleSif->IBDSPADFItem->close();
    } else {
        TFRPADFCl r;
        r.Preview(this);
    }
    // Unlike TFRelPADF, which keeps its filters after a preview, this dialog starts over for the
    // next client.
    FormShow();
}

// ---------------------------------------------------------------------------------------
// Histories

HistoricoPADF::HistoricoPADF(QWidget *pai) : FormBase(pai) {}

// The two derived forms have unrelated Ui types, so the shared widgets are found by object name.
// findChild returns null for a missing name and the pointers are used at once, so both forms must
// keep all these names.
void HistoricoPADF::liga()
{
    MEdDtInicial = findChild<QLineEdit *>(QStringLiteral("MEdDtInicial"));
    MEdDtFinal = findChild<QLineEdit *>(QStringLiteral("MEdDtFinal"));
    EdInicial = findChild<QLineEdit *>(QStringLiteral("EdInicial"));
    EdFinal = findChild<QLineEdit *>(QStringLiteral("EdFinal"));
    RBtnOpcao0 = findChild<QRadioButton *>(QStringLiteral("RBtnOpcao0"));
    RBtnOpcao1 = findChild<QRadioButton *>(QStringLiteral("RBtnOpcao1"));
    GrpBoxTipo = findChild<QGroupBox *>(QStringLiteral("GrpBoxTipo"));
    CBoxUF = findChild<QComboBox *>(QStringLiteral("CBoxUF"));
    BtnPesquisar = findChild<QPushButton *>(QStringLiteral("BtnPesquisar"));
    BtnAband = findChild<QPushButton *>(QStringLiteral("BtnAband"));
    rpdMaiusculas(EdInicial);
    rpdMaiusculas(EdFinal);
    defineBotaoAbandonar(BtnAband);
    connect(BtnAband, &QPushButton::clicked, this, [this] { reject(); });
    connect(BtnPesquisar, &QPushButton::clicked, this, [this] { BtnPesquisarClick(); });
    // clicked is not emitted by setChecked, which is why FormShow calls mudaOpcao itself.
    for (QRadioButton *r : {RBtnOpcao0, RBtnOpcao1})
        connect(r, &QRadioButton::clicked, this, [this] { mudaOpcao(); });
    for (QLineEdit *e : {MEdDtInicial, MEdDtFinal})
        regraSaida(e, [e] { return rpdDataOpcional(e); });
}

bool HistoricoPADF::porCidade() const
{
    return RBtnOpcao1->isChecked();
}

// Clears the range because a client name makes no sense as a city, and the reverse. The boxes
// shrink from 250 to 204 pixels in city mode, when the state combo is shown beside them.
void HistoricoPADF::mudaOpcao()
{
    GrpBoxTipo->setTitle(porCidade() ? RBtnOpcao1->text() : RBtnOpcao0->text());
    const int largura = porCidade() ? 204 : 250;
    EdInicial->setFixedWidth(largura);
    EdFinal->setFixedWidth(largura);
    EdInicial->clear();
    EdFinal->clear();
    CBoxUF->setCurrentIndex(0);
    CBoxUF->setVisible(porCidade());
}

void HistoricoPADF::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    FormShow();
}

void HistoricoPADF::FormShow()
{
    MEdDtInicial->setText(rpdHoje());
    MEdDtFinal->setText(rpdHoje());
    RBtnOpcao0->setChecked(true);
    mudaOpcao();
    MEdDtInicial->setFocus();
}

TFRelPADFHist::TFRelPADFHist(QWidget *pai) : HistoricoPADF(pai), ui(new Ui::TFRelPADFHist)
{
    ui->setupUi(this);
    // Must follow setupUi, which creates the widgets that liga looks up.
    liga();
}

TFRelPADFHist::~TFRelPADFHist()
{
    delete ui;
}

void TFRelPADFHist::BtnPesquisarClick()
{
    if (!confereRegras())
        return;
    relpadf::FiltroHist f;
    f.inicio = rpdData(MEdDtInicial);
    f.fim = rpdData(MEdDtFinal);
    f.porCidade = porCidade();
    f.inicial = EdInicial->text();
    f.final = EdFinal->text();
    // The combo is hidden outside city mode, so its value is sent only when the user can see it.
    f.uf = porCidade() ? CBoxUF->currentText() : QString();
    if (!relpadf::SelecionaClientesHist(f)) {
        MEdDtInicial->setFocus();
        return;
    }
    {
        // The inner block destroys the report before IBDSPADF, which holds one client's documents
        // at a time, is closed. The report gets the same period that selected the clients.
        TFRPADFHist r;
        r.Inicio = f.inicio;
        r.Fim = f.fim;
        r.Preview(this);
    }
    FModuleSif->IBDSPADF->close();
    FormShow();
}

TFRelPADFProd::TFRelPADFProd(QWidget *pai)
    : HistoricoPADF(pai), ui(new Ui::TFRelPADFProd), tabela_(relpadf::CriaTabelaProd(this))
{
    ui->setupUi(this);
    liga();
}

TFRelPADFProd::~TFRelPADFProd()
{
    delete ui;
}

// Being virtual, this also runs from the base showEvent, so the synthetic choice is restored on
// each showing as well as after a report.
void TFRelPADFProd::FormShow()
{
    HistoricoPADF::FormShow();
    ui->RBtnSintetico->setChecked(true);
}

void TFRelPADFProd::BtnPesquisarClick()
{
    if (!confereRegras())
        return;
    relpadf::FiltroProd f;
    f.inicio = rpdData(MEdDtInicial);
    f.fim = rpdData(MEdDtFinal);
    f.porCidade = porCidade();
    f.inicial = EdInicial->text();
    f.final = EdFinal->text();
    f.uf = porCidade() ? CBoxUF->currentText() : QString();
    f.analitico = ui->RBtnAnalitico->isChecked();
    // The one table serves every search and both reports.
    if (!relpadf::PreencheProd(*tabela_, f)) {
        MEdDtInicial->setFocus();
        return;
    }
    // The report is chosen from the filter that filled the table, because analytic rows are per
    // document and synthetic ones are not.
    if (f.analitico) {
        TFRPADFProd2 r(nullptr, tabela_);
        r.Preview(this);
    } else {
        TFRPADFProd r(nullptr, tabela_);
        r.Preview(this);
    }
    FormShow();
}

} // namespace vx
