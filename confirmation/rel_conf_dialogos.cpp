/*
 * Runs the dialogs that collect the filters for the confirmation, returned order, commission and
 * client target reports, and registers them with their layouts. The dialogs share one path:
 * showing one resets its fields, the report button checks the field rules, fills the data from the
 * filter, previews a layout and resets the fields for the next run. When the data step finds
 * nothing, focus goes back to a filter field and the dialog stays open. The in-memory tables
 * belong to the dialogs and the layouts only borrow a pointer, so a layout must not outlive its
 * dialog. The returned orders dialog passes no table: its selection is made before the layout is
 * built and closed when the dialog ends.
 */
#include "confirmation/rel_conf_dialogos.h"

#include "catalogue/confere_cor_tipo.h"
#include "catalogue/corloc.h"
#include "catalogue/tipcalcloc.h"
#include "confirmation/comissao.h"
#include "confirmation/comissao_rel.h"
#include "confirmation/metas.h"
#include "confirmation/metas_regras.h"
#include "confirmation/metas_rel.h"
#include "confirmation/rel_conf.h"
#include "confirmation/rel_conf_faixa.h"
#include "confirmation/rel_devolvidos.h"
#include "core/controle.h"
#include "core/db/dataset.h"
#include "core/db/tabela_memoria.h"
#include "core/loc/formloc.h"
#include "core/menus/registro_formularios.h"
#include "core/mensagens.h"
#include "core/modulos/tfmodulepa.h"
#include "core/relogio.h"
#include "core/ui/campos.h"
#include "core/ui/modal.h"
#include "core/usecundaria.h"
#include "reporting/base/registro_relatorios.h"
#include "ui_TFRelFuncComiss.h"
#include "ui_TFRelMetaCliente.h"
#include "ui_TFRelPAPedConf.h"
#include "ui_TFRelPAPedDev.h"

namespace vx {

namespace {

QString hoje()
{
    // Two-digit year, so 5 March 2024 is written as 05/03/24; the month-only fields use MM/yyyy
    // instead.
    return HojeLocal().toString(QStringLiteral("dd/MM/yy"));
}

// A date field: empty (only its mask) or a valid date not later than today.
bool dataOk(QLineEdit *e)
{
    return SoMascara(e) || !DataFutura(e->text(), true);
}

// A field holding only its mask gives a null QDate, which is how the filters receive a blank date.
QDate dataDe(QLineEdit *e)
{
    return SoMascara(e) ? QDate() : relconf::DataDigitada(e->text());
}

// Blank passes, so either end of a numeric range can be left open; other text is trimmed before
// the integer check.
bool inteiroOk(QLineEdit *e)
{
    return e->text().trimmed().isEmpty() || ValidaInteiro(e->text().trimmed(), true);
}

void maiusculas(QLineEdit *e)
{
    // textEdited fires for the user's typing but not for setText, so the correction below does not
    // call this handler again.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
        if (t != t.toUpper()) {
            // setText moves the cursor to the end, so the position is kept and put back. Typing b
            // inside AC gives AbC with the cursor at 2; the text becomes ABC and the cursor stays
            // at 2.
            const int pos = e->cursorPosition();
            e->setText(t.toUpper());
            e->setCursorPosition(pos);
        }
    });
}

} // namespace

// ---------------------------------------------------------------------------------------
// Confirmations

TFRelPAPedConf::TFRelPAPedConf(QWidget *pai)
    : FormBase(pai), ui(new Ui::TFRelPAPedConf), pedConf_(CriaTabelaPedConf(nullptr)), prodConf_(CriaTabelaProdConf(nullptr))
{
    ui->setupUi(this);
    // The order of these lists is part of the logic. A button's position is the number tipo()
    // returns and FiltroConf::tipo carries, and in RGrpTipo4 it is cast straight to AgrupaConf, so
    // both lists must keep the order of those definitions.
    RGrpTipo = {ui->RBtnTipo0, ui->RBtnTipo1, ui->RBtnTipo2, ui->RBtnTipo3, ui->RBtnTipo4, ui->RBtnTipo5};
    RGrpTipo4 = {ui->RBtnAgr0, ui->RBtnAgr1, ui->RBtnAgr2, ui->RBtnAgr3, ui->RBtnAgr4};
    // The blank first entry lets the user leave the state unchosen; the filter then gets an empty
    // uf.
    ui->CBoxUF->addItem(QString());
    for (const char *uf : {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA", "PB", "PE", "PI",
                           "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"})
        ui->CBoxUF->addItem(QLatin1String(uf));
    for (QLineEdit *e : {ui->EdInicial, ui->EdFinal, ui->EdCodInicial, ui->EdCodFinal, ui->EdCodCor})
        maiusculas(e);
    defineBotaoAbandonar(ui->BtnAband);
    connect(ui->BtnAband, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(ui->BtnRel, &QPushButton::clicked, this, [this] { BtnRelClick(); });
    for (QRadioButton *r : RGrpTipo)
        connect(r, &QRadioButton::clicked, this, [this] {
            // Indexed by tipo(), so there must be one title per button, in the order of RGrpTipo.
            static const char *const titulos[] = {"Nº do Pedido", "Cód. do Vendedor", "Nome do Vendedor", "Cód. do Cliente",
                                                  "Nome do Cliente", "Cidade - UF"};
            ui->GrpBoxTipo->setTitle(QString::fromUtf8(titulos[tipo()]));
            // The range is emptied at every choice, so a name typed for one type is not left
            // behind as, say, an order number.
            ui->EdInicial->clear();
            ui->EdFinal->clear();
            ui->CBoxUF->setVisible(tipo() == 5);
        });
    // Shared by four buttons: changing between orders and products also clears the product range,
    // not just changing between code and description. The exact search box is shown for codes
    // only, since it governs how a code range is compared.
    auto produto = [this] {
        const bool codigo = ui->RBtnTipo2Codigo->isChecked();
        ui->GrpBoxTipo2->setTitle((codigo ? QStringLiteral("Código") : QStringLiteral("Descrição")) + QStringLiteral(" do Produto"));
        ui->ChBoxTipoFiltro->setVisible(codigo);
        ui->EdCodInicial->clear();
        ui->EdCodFinal->clear();
    };
    for (QRadioButton *r : {ui->RBtnTipo2Codigo, ui->RBtnTipo2Descricao, ui->RBtnPedidos, ui->RBtnProdutos})
        connect(r, &QRadioButton::clicked, this, produto);
    for (QRadioButton *r : {ui->RBtnPedidos, ui->RBtnProdutos})
        connect(r, &QRadioButton::clicked, this, [this] { ui->RGrpTipo4->setEnabled(ui->RBtnProdutos->isChecked()); });
    // Types 0, 1 and 3 are numbers and must be integers; names and cities are free text. The type
    // is read when the rule runs, not when it is registered, so one rule serves all six choices.
    for (QLineEdit *e : {ui->EdInicial, ui->EdFinal})
        regraSaida(e, [this, e] { return !(tipo() == 0 || tipo() == 1 || tipo() == 3) || inteiroOk(e); });
    for (QLineEdit *e : {ui->MEdIPed, ui->MEdFPed, ui->MEdIConf, ui->MEdFConf})
        regraSaida(e, [e] { return dataOk(e); });
    // The colour and type fields each have a rule for the form of the text and an action that
    // looks the code up and fills in the description beside it.
    regraSaida(ui->EdCodCor, [this] { return CodCorFiltroValido(ui->EdCodCor); });
    acaoSaida(ui->EdCodCor, [this] { return exitCor(); });
    regraSaida(ui->EdCodTipo, [this] { return InteiroOuVazio(ui->EdCodTipo); });
    acaoSaida(ui->EdCodTipo, [this] { return exitTipo(); });
}

TFRelPAPedConf::~TFRelPAPedConf()
{
    delete ui;
}

void TFRelPAPedConf::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    FormShow();
}

// Falls back to 4, the client name, when no button is checked; FiltroConf has the same default and
// FormShow selects the same button.
int TFRelPAPedConf::tipo() const
{
    for (int i = 0; i < RGrpTipo.size(); ++i)
        if (RGrpTipo[i]->isChecked())
            return i;
    return 4;
}

void TFRelPAPedConf::FormShow()
{
    // click() is used rather than setChecked() because the titles, cleared ranges and visible
    // fields depend on the clicked handlers, which run even if the button is already checked.
    ui->RBtnTipo4->click();
    for (QLineEdit *e : {ui->MEdIPed, ui->MEdFPed, ui->MEdIConf, ui->MEdFConf})
        e->setText(hoje());
    ui->RBtnTipo2Descricao->click();
    for (QLineEdit *e : {ui->EdCodCor, ui->EdTipoCor, ui->EdCodTipo, ui->EdTipCalc})
        e->clear();
    // This click also enables the grouping choices again after an orders report had disabled them.
    ui->RBtnProdutos->click();
    ui->RBtnAgr0->setChecked(true);
    ui->PBarPAPed->setValue(0);
    RGrpTipo[4]->setFocus();
}

// Brings the typed colour code to its stored form, looks it up and, when it is not found, opens
// the colour search. Returns false when the code is malformed or the search ends without a choice;
// blank is accepted and clears the description.
bool TFRelPAPedConf::exitCor()
{
    QString t = ui->EdCodCor->text().trimmed();
    if (t.isEmpty()) {
        ui->EdTipoCor->clear();
        return true;
    }
    // Special colours are E and a number of up to two digits: E5 becomes E05. E alone fails the
    // conversion, and E123 is refused by its length, because mid() would otherwise read it as 12.
    if (t.startsWith(QLatin1Char('E'))) {
        bool ok = false;
        const int n = t.mid(1, 2).toInt(&ok);
        if (!ok || t.size() > 3) {
            MsgErro(QStringLiteral("Cor especial informada não é válida."));
            return false;
        }
        t = QStringLiteral("E") + QString::number(n).rightJustified(2, QLatin1Char('0'));
    } else {
        if (!ValidaInteiro(t, true))
            return false;
        // Padded to three digits after conversion, so 7 becomes 007 and 0012 becomes 012. Padding
        // does not cut, so 1234 stays as it is.
        t = QString::number(t.toInt()).rightJustified(3, QLatin1Char('0'));
    }
    QString sql = QStringLiteral("select Codigo, Tipo from Cor where Flag <> 3 and Codigo = ?");
    QVariantList v{t};
    if (ComGrade && Controle::SimDoControle(QStringLiteral("Lote"))) {
        // With size grids and the Lote setting on, a code may also come from CorGrade. The second
        // select has its own placeholder, so the code is bound twice.
        sql += QStringLiteral(" union select Codigo, Tipo from CorGrade where Flag <> 3 and Codigo = ?");
        v << t;
    }
    const auto l = FModulePA->conexao()->linhas(sql, v);
    if (!l.empty()) {
        ui->EdCodCor->setText(t);
        ui->EdTipoCor->setText(l.front().value(1).toString());
        return true;
    }
    // The search form is created at first need and reused after that, which is why ComGrade is set
    // again before each opening.
    if (!FCorLoc)
        FCorLoc = new TFCorLoc(this);
    FCorLoc->ComGrade = ComGrade;
    db::DataSet *ds = FModulePA->IBDSCor;
    // Leaving the search without a choice, or with no row to read, keeps the fields as they are
    // and returns false.
    if (ExecutaModal(*FCorLoc) != FormLoc::Escolhido || !ds->active() || ds->isEmpty())
        return false;
    ui->EdCodCor->setText(ds->campo(QStringLiteral("CODIGO")).asString());
    ui->EdTipoCor->setText(ds->campo(QStringLiteral("TIPO")).asString());
    return true;
}

// Works like exitCor for the product type, but without padding: the code as stored in TipCalc
// replaces what was typed.
bool TFRelPAPedConf::exitTipo()
{
    const QString t = ui->EdCodTipo->text().trimmed();
    if (t.isEmpty()) {
        ui->EdTipCalc->clear();
        return true;
    }
    if (!ValidaInteiro(t, true))
        return false;
    const auto l = FModulePA->conexao()->linhas(QStringLiteral("select Codigo, Tipo from TipCalc where Flag <> 3 and Codigo = ?"), {t});
    if (!l.empty()) {
        ui->EdCodTipo->setText(l.front().value(0).toString());
        ui->EdTipCalc->setText(l.front().value(1).toString());
        return true;
    }
    if (!FTipCalcLoc)
        FTipCalcLoc = new TFTipCalcLoc(this);
    db::DataSet *ds = FModulePA->IBDSTipCalc;
    if (ExecutaModal(*FTipCalcLoc) != FormLoc::Escolhido || !ds->active() || ds->isEmpty())
        return false;
    ui->EdCodTipo->setText(ds->campo(QStringLiteral("CODIGO")).asString());
    ui->EdTipCalc->setText(ds->campo(QStringLiteral("TIPO")).asString());
    return true;
}

// Fills the table for the chosen report first and builds the layout only if rows were found. On
// failure the fields keep their contents, so the user can adjust the filter and try again.
void TFRelPAPedConf::BtnRelClick()
{
    if (!confereRegras())
        return;
    FiltroConf f;
    f.grade = ComGrade;
    f.tipo = tipo();
    f.inicial = ui->EdInicial->text();
    f.final = ui->EdFinal->text();
    f.uf = ui->CBoxUF->currentText();
    f.pedInicio = dataDe(ui->MEdIPed);
    f.pedFim = dataDe(ui->MEdFPed);
    f.confInicio = dataDe(ui->MEdIConf);
    f.confFim = dataDe(ui->MEdFConf);
    f.porCodigo = ui->RBtnTipo2Codigo->isChecked();
    f.prodInicial = ui->EdCodInicial->text();
    f.prodFinal = ui->EdCodFinal->text();
    f.buscaExata = ui->ChBoxTipoFiltro->isChecked();
    f.codCor = ui->EdCodCor->text();
    f.codTipo = ui->EdCodTipo->text();
    std::unique_ptr<RelPedConf> rel;
    if (ui->RBtnPedidos->isChecked()) {
        if (!PreenchePedConf(*pedConf_, f)) {
            RGrpTipo[tipo()]->setFocus();
            return;
        }
        rel.reset(new TFRPAPedConfA(nullptr, pedConf_.get()));
    } else {
        // The checked position becomes the enum value: position 2 gives AgrupaConf::Tipo. With
        // nothing checked it stays 0, no grouping.
        int agr = 0;
        for (int i = 0; i < RGrpTipo4.size(); ++i)
            if (RGrpTipo4[i]->isChecked())
                agr = i;
        const auto agrupa = AgrupaConf(agr);
        // Set by PreencheProdConf and passed on to the single grouping layout only; the other
        // layouts do not take it.
        bool unificado = false;
        if (!PreencheProdConf(*prodConf_, f, agrupa, &unificado)) {
            RGrpTipo[tipo()]->setFocus();
            return;
        }
        if (agrupa == AgrupaConf::Nenhum) {
            auto *r = new TFRPAPedConf(nullptr, prodConf_.get());
            r->ComGrade = ComGrade;
            // The layout starts with 15 slots; this lowers the number to the highest slot that has
            // a name.
            r->Slots = SlotsContados();
            rel.reset(r);
        } else if (agrupa == AgrupaConf::Cor || agrupa == AgrupaConf::Tipo) {
            auto *r = new TFRPAPedConfAgr(nullptr, prodConf_.get());
            r->Agrupa = agrupa;
            r->Unificado = unificado;
            rel.reset(r);
        } else {
            auto *r = new TFRPAPedConfAgr1(nullptr, prodConf_.get());
            // The constructor sets CorTipo, so without this line a TipoCor choice would be laid
            // out as CorTipo.
            r->Agrupa = agrupa;
            rel.reset(r);
        }
    }
    ui->PBarPAPed->setValue(100);
    rel->defineTitulos(LinhaPeriodo(f), LinhaProduto(f));
    rel->Preview(this);
    // The report is destroyed as soon as Preview returns, so nothing may use it after that; the
    // table stays with the dialog for the next run.
    rel.reset();
    FormShow();
}

// ---------------------------------------------------------------------------------------
// Returned orders

TFRelPAPedDev::TFRelPAPedDev(QWidget *pai) : FormBase(pai), ui(new Ui::TFRelPAPedDev)
{
    ui->setupUi(this);
    // Positions mean the same as in the confirmations dialog except for 5, which is the batch
    // number here and not the city.
    RGrpTipo = {ui->RBtnTipo0, ui->RBtnTipo1, ui->RBtnTipo2, ui->RBtnTipo3, ui->RBtnTipo4, ui->RBtnTipo5};
    maiusculas(ui->EdInicial);
    maiusculas(ui->EdFinal);
    defineBotaoAbandonar(ui->BtnAband);
    connect(ui->BtnAband, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(ui->BtnRelatorio, &QPushButton::clicked, this, [this] { BtnRelatorioClick(); });
    // A new page per order applies only to the layout with items, so the option follows that box.
    connect(ui->ChBoxComItens, &QCheckBox::toggled, ui->ChBoxNewPage, &QWidget::setEnabled);
    for (QRadioButton *r : RGrpTipo)
        connect(r, &QRadioButton::clicked, this, [this] {
            static const char *const titulos[] = {"Nº do Pedido", "Cód. do Vendedor", "Nome do Vendedor", "Cód. do Cliente",
                                                  "Nome do Cliente", "Nº Lote"};
            ui->GrpBoxTipo->setTitle(QString::fromUtf8(titulos[tipo()]));
            ui->EdInicial->clear();
            ui->EdFinal->clear();
        });
    for (QLineEdit *e : {ui->MEdInicial, ui->MEdFinal})
        regraSaida(e, [e] { return dataOk(e); });
    // Only the two name types, 2 and 4, take free text; the batch number must be an integer like
    // the other codes.
    for (QLineEdit *e : {ui->EdInicial, ui->EdFinal})
        regraSaida(e, [this, e] { return tipo() == 2 || tipo() == 4 || inteiroOk(e); });
}

TFRelPAPedDev::~TFRelPAPedDev()
{
    delete ui;
}

void TFRelPAPedDev::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    FormShow();
}

// The selection is closed before the base class ends the dialog, whatever the result code. The
// reports read that selection, so it has to stay open until here.
void TFRelPAPedDev::done(int r)
{
    FechaDevolvidos();
    FormBase::done(r);
}

int TFRelPAPedDev::tipo() const
{
    for (int i = 0; i < RGrpTipo.size(); ++i)
        if (RGrpTipo[i]->isChecked())
            return i;
    // The fallback is the order number, the type FormShow selects, and not 4 as in the
    // confirmations dialog.
    return 0;
}

void TFRelPAPedDev::FormShow()
{
    // The dates start blank here, unlike the other dialogs, so an untouched form sends null dates
    // in the filter.
    ui->MEdInicial->clear();
    ui->MEdFinal->clear();
    ui->RBtnTipo0->click();
    ui->ChBoxComItens->setChecked(false);
    ui->ChBoxNewPage->setChecked(false);
    // toggled is emitted only when the state changes, so if the items box was already unchecked
    // nothing would disable this one.
    ui->ChBoxNewPage->setEnabled(false);
    ui->MEdInicial->setFocus();
}

void TFRelPAPedDev::BtnRelatorioClick()
{
    if (!confereRegras())
        return;
    FiltroDevolvidos f;
    f.grade = ComGrade;
    f.inicio = dataDe(ui->MEdInicial);
    f.fim = dataDe(ui->MEdFinal);
    f.tipo = tipo();
    f.inicial = ui->EdInicial->text();
    f.final = ui->EdFinal->text();
    // Must succeed before a layout is created: the layouts below receive neither filter nor table
    // from this method.
    if (!SelecionaDevolvidos(f)) {
        ui->MEdInicial->setFocus();
        return;
    }
    if (ui->ChBoxComItens->isChecked()) {
        TFRPAPedD r;
        r.ComGrade = ComGrade;
        r.NovaPagina = ui->ChBoxNewPage->isChecked();
        r.Preview(this);
    } else {
        TFRPAPedD2 r;
        r.Preview(this);
    }
    FormShow();
}

// ---------------------------------------------------------------------------------------
// Commissions

DialogoComissao::DialogoComissao(QWidget *pai, bool venda)
    : FormBase(pai), ui(new Ui::TFRelFuncComiss), venda_(venda),
      tabela_(venda ? comissao::CriaTabelaVenda(nullptr) : comissao::CriaTabelaRecebimento(nullptr))
{
    ui->setupUi(this);
    // One form serves both commissions. The venda flag picks the table, the titles and later the
    // calculation and layouts, so it is fixed for the life of the dialog.
    setWindowTitle(venda ? QStringLiteral("Comissão sobre Venda") : QStringLiteral("Comissão sobre Recebimento"));
    ui->GrpBoxData->setTitle(venda ? QStringLiteral(" Data da Venda ") : QStringLiteral(" Data de Pgto. "));
    maiusculas(ui->EdInicial);
    maiusculas(ui->EdFinal);
    defineBotaoAbandonar(ui->BtnAband);
    connect(ui->BtnAband, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(ui->BtnRelatorio, &QPushButton::clicked, this, [this] { BtnRelatorioClick(); });
    for (QRadioButton *r : {ui->RBtnCodigo, ui->RBtnNome})
        connect(r, &QRadioButton::clicked, this, [this] {
            const bool codigo = ui->RBtnCodigo->isChecked();
            ui->GrpBoxTipo->setTitle(codigo ? QStringLiteral(" Código ") : QStringLiteral(" Nome "));
            ui->EdInicial->clear();
            ui->EdFinal->clear();
        });
    for (QLineEdit *e : {ui->MEdDtInicial, ui->MEdDtFinal})
        regraSaida(e, [e] { return dataOk(e); });
    // Unlike the date fields, the month has no exemption for blank. FormShow fills it with the
    // current month even when its panel is hidden.
    regraSaida(ui->MEdCompet, [this] { return vx::MostraResultado(metas::ValidaMesAno(ui->MEdCompet->text())); });
    // The integer check applies only while searching by code; in name mode the text is free.
    for (QLineEdit *e : {ui->EdInicial, ui->EdFinal})
        regraSaida(e, [this, e] { return !ui->RBtnCodigo->isChecked() || inteiroOk(e); });
}

DialogoComissao::~DialogoComissao()
{
    delete ui;
}

void DialogoComissao::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    FormShow();
}

void DialogoComissao::FormShow()
{
    // Type 402 works by month and the others by a date range, so one of the two panels is shown.
    // TipoComiss must therefore be set before the dialog is shown.
    const bool mes = TipoComiss == QLatin1String("402");
    ui->GrpBoxData->setVisible(!mes);
    ui->PnlCompet->setVisible(mes);
    ui->MEdDtInicial->setText(hoje());
    ui->MEdDtFinal->setText(hoje());
    ui->MEdCompet->setText(HojeLocal().toString(QStringLiteral("MM/yyyy")));
    ui->RBtnNome->click();
    // Only the sales dialog goes back to the summary; the receipts dialog keeps the user's last
    // choice between reports.
    if (venda_)
        ui->RBtnSintetico->setChecked(true);
    ui->PrgBarPgto->setValue(0);
    ui->PrgBarFuncion->setValue(0);
    (mes ? ui->MEdCompet : ui->MEdDtInicial)->setFocus();
}

void DialogoComissao::BtnRelatorioClick()
{
    if (!confereRegras())
        return;
    comissao::Filtro f;
    f.tipoComiss = TipoComiss;
    f.mesAno = ui->MEdCompet->text();
    f.inicio = dataDe(ui->MEdDtInicial);
    f.fim = dataDe(ui->MEdDtFinal);
    // Called after both dates are copied, so whatever it sets in the period is not overwritten by
    // the fields.
    comissao::PeriodoDoMes(f);
    f.porCodigo = ui->RBtnCodigo->isChecked();
    f.inicial = ui->EdInicial->text();
    f.final = ui->EdFinal->text();
    const bool analitico = ui->RBtnAnalitico->isChecked();
    // Kept outside the branches because the row lists have different types and end with their
    // blocks, while the test for an empty result is common.
    bool vazio;
    if (venda_) {
        // Sales rows depend on the detail choice. Receipt rows do not: there the choice only
        // selects the layout further down.
        const auto linhas = comissao::ComissaoVenda(f, analitico);
        vazio = linhas.empty();
        comissao::PreencheTabela(*tabela_, linhas);
    } else {
        const auto linhas = comissao::ComissaoRecebimento(f);
        vazio = linhas.empty();
        comissao::PreencheTabela(*tabela_, linhas);
    }
    ui->PrgBarFuncion->setValue(100);
    if (vazio) {
        (TipoComiss == QLatin1String("402") ? ui->MEdCompet : ui->MEdDtInicial)->setFocus();
        return;
    }
    std::unique_ptr<RelComissao> r;
    if (venda_)
        r.reset(analitico ? static_cast<RelComissao *>(new TFRFuncComiss2_2(nullptr, tabela_.get()))
                          : new TFRFuncComiss2(nullptr, tabela_.get()));
    else
        r.reset(analitico ? static_cast<RelComissao *>(new TFRFuncComiss(nullptr, tabela_.get()))
                          : new TFRFuncComiss_2(nullptr, tabela_.get()));
    r->Preview(this);
    r.reset();
    FormShow();
}

// ---------------------------------------------------------------------------------------
// Client targets

TFRelMetaCliente::TFRelMetaCliente(QWidget *pai)
    : FormBase(pai), ui(new Ui::TFRelMetaCliente), tabela_(CriaTabelaMetaCliente(nullptr))
{
    ui->setupUi(this);
    defineBotaoAbandonar(ui->BtnAband);
    connect(ui->BtnAband, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(ui->BtnRelatorio, &QPushButton::clicked, this, [this] { BtnRelatorioClick(); });
    // Blank is allowed at either end of the month range; anything typed must be a valid month and
    // year.
    for (QLineEdit *e : {ui->MEdDtInicial, ui->MEdDtFinal})
        regraSaida(e, [e] { return SoMascara(e) || vx::MostraResultado(metas::ValidaMesAno(e->text())); });
}

TFRelMetaCliente::~TFRelMetaCliente()
{
    delete ui;
}

void TFRelMetaCliente::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    FormShow();
}

void TFRelMetaCliente::FormShow()
{
    // Both ends start at the current month, so an untouched form covers just that month.
    const QString mes = HojeLocal().toString(QStringLiteral("MM/yyyy"));
    ui->MEdDtInicial->setText(mes);
    ui->MEdDtFinal->setText(mes);
    ui->PBarMetaCliente->setValue(0);
    ui->PBarCompras->setValue(0);
    ui->MEdDtInicial->setFocus();
}

void TFRelMetaCliente::BtnRelatorioClick()
{
    if (!confereRegras())
        return;
    // A masked field still returns its separator when nothing was typed, so a blank end is turned
    // into an empty string before it is passed on.
    if (!PreencheMetaCliente(*tabela_, SoMascara(ui->MEdDtInicial) ? QString() : ui->MEdDtInicial->text(),
                             SoMascara(ui->MEdDtFinal) ? QString() : ui->MEdDtFinal->text())) {
        ui->MEdDtInicial->setFocus();
        return;
    }
    ui->PBarMetaCliente->setValue(100);
    {
        // The inner block destroys the report before the form is reset.
        TFRMetaCliente r(nullptr, tabela_.get());
        r.Preview(this);
    }
    FormShow();
}

// ---------------------------------------------------------------------------------------

void RegistraDialogosConf()
{
    // Each dialog is registered under its class name, with the opening settings it accepts and a
    // function that copies them into the new form. ComGrade and TipoComiss get their values this
    // way.
    RegistraFormComo<TFRelPAPedConf>("TFRelPAPedConf", AceitaGrade,
                                     [](TFRelPAPedConf &f, const AjustesAbertura &a) { f.ComGrade = a.Grade; });
    RegistraFormComo<TFRelPAPedDev>("TFRelPAPedDev", AceitaGrade,
                                    [](TFRelPAPedDev &f, const AjustesAbertura &a) { f.ComGrade = a.Grade; });
    RegistraFormComo<TFRelFuncComiss>("TFRelFuncComiss", AceitaTipoComiss,
                                      [](TFRelFuncComiss &f, const AjustesAbertura &a) { f.TipoComiss = a.TipoComiss; });
    RegistraFormComo<TFRelFuncComiss2>("TFRelFuncComiss2", AceitaTipoComiss,
                                       [](TFRelFuncComiss2 &f, const AjustesAbertura &a) { f.TipoComiss = a.TipoComiss; });
    // These dialogs take no opening settings, so there is nothing to copy.
    RegistraFormComo<TFRelMetaCliente>("TFRelMetaCliente");
    RegistraFormComo<TFMetaCliente>("TFMetaCliente");
    RegistraFormComo<TFMetaComiss>("TFMetaComiss");
    RegistraFormComo<TFMetaVend>("TFMetaVend");
    RegistraFormComo<TFMetaVend2>("TFMetaVend2");
    // The layouts are registered here too, so one call to this function makes both the dialogs and
    // their reports known.
    RegistraRelatoriosPedConf();
    RegistraRelatoriosDevolvidos();
    RegistraRelatoriosComissao();
    rel::RegistraRelatorio<TFRMetaCliente>(QStringLiteral("TFRMetaCliente"));
}

} // namespace vx
