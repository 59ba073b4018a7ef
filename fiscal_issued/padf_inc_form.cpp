/*
 * Drives the entry screen of an issued document. Leaving the number field starts the flow:
 * saiNumero fixes numeroDoc_, sets numeroAtivo_ and either loads the stored header, setting
 * carregado_, or prepares a blank one. Items go to the database as they are added, while the
 * header waits for BtnGravar, so descarta has to ask before an unsaved document with stored lines
 * is left. Totals run from the widgets through dados() and CalculaTotaisPADF back to the screen.
 * Fills made by the program raise some widget signals too, so the order of assignments in carrega
 * and reinicia matters.
 */
#include "fiscal_issued/padf_inc_form.h"
#include "fiscal_issued/padf_inc_form_interno.h"
#include "finance/financeiro_regras.h"

#include "ui_TFPADFInc.h"

#include "core/controle.h"
#include "fiscal_issued/cidade_transporte.h"
#include "core/db/campo.h"
#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/loc/formloc.h"
#include "core/mensagens.h"
#include "core/modulos/modulos.h"
#include "core/modulos/tfmodulepa.h"
#include "core/relogio.h"
#include "core/ui/campos.h"
#include "core/ui/larguras.h"
#include "core/ui/modal.h"
#include "core/usecundaria.h"
#include "catalogue/confere_cor_tipo.h"
#include "fiscal_issued/df_regras.h"
#include "fiscal_issued/impressao_df.h"
#include "fiscal_issued/nfe_troca.h"
#include "fiscal_issued/padf_cc_form.h"
#include "fiscal_issued/tfcfop.h"
#include "fiscal_issued/tfpadfparc.h"
#include "parties/cliente_campos.h"
#include "catalogue/tfpaprodloc.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>

#include <algorithm>

namespace vx {

using df::PaginaInc;

namespace {

// The part after the semicolon is the character shown for a blank. An empty field still reads as
// the dots and the hyphen, which is why the exit rules test SoMascara instead of an empty text.
const char *const MascaraCPF = "999.999.999-99;_";

} // namespace

namespace padf_inc {

// Raises textChanged when the text differs, so showing a value in an editable item field also
// recalculates the item.
void MostraInc(QLineEdit *e, Fixo v, int casas)
{
    e->setText(v.paraTexto(casas));
}

// An invalid date gives empty text, which leaves a masked date field blank.
QString DataCurtaInc(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yy")) : QString();
}

QString MilharInc(Fixo v)
{
    return financeiro::TextoValorMilhar(v);
}

// Without ItemIsEditable the cell can be selected but not typed over. The caller hands it to the
// table, which then owns it.
QTableWidgetItem *CelulaInc(const QString &t)
{
    auto *i = new QTableWidgetItem(t);
    i->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return i;
}

} // namespace padf_inc

using namespace padf_inc;

// montaComponentes has to run first: it creates the widgets and sets the pointers the other steps
// dereference. No document is chosen here; the first showEvent does the reset.
TFPADFInc::TFPADFInc(QWidget *pai) : FormBase(pai), ui(new Ui::TFPADFInc)
{
    montaComponentes();
    defineAcoesDoDocumento();
    defineRegrasDeSaida();
    ligaCalculos();
    ligaGruposDeOpcoes();
    ligaBotoes();
    // F5 sums the items again, but only while the taxes page is the current one.
    defineTecla(Qt::Key_F5, [this] { somaItens(); }, [this] { return PagCtrl->currentIndex() == df::PgImpostos; });
}

// The form's components and how the base form treats them.
void TFPADFInc::montaComponentes()
{
    ui->setupUi(this);
    EdCodigo = ui->EdCodigo;
    PagCtrl = ui->PagCtrl;
    BtnAnt = ui->BtnAnt;
    BtnProx = ui->BtnProx;
    BtnGravar = ui->BtnGravar;
    BtnAbandonar = ui->BtnAbandonar;
    BtnNovo = ui->BtnNovo;
    BtnExcluir = ui->BtnExcluir;
    BtnCorrecao = ui->BtnCorrecao;
    BtnAcresItem = ui->BtnAcresItem;
    BtnElimItem = ui->BtnElimItem;
    BtnAcresDup = ui->BtnAcresDup;
    BtnElimDup = ui->BtnElimDup;
    BtnGerar = ui->BtnGerar;
    configuraCampos();
    // The document's fields and its item's, as their columns hold them.
    defineTabelas({QStringLiteral("PADF"), QStringLiteral("PADFITEM")});
    // A duplicata's monthly rate is its receivable's.
    defineColuna(ui->REdDupJrMes, QStringLiteral("REC.JRMES"));
    defineBotaoAbandonar(BtnAbandonar);
    isentaSaida(BtnNovo);
    for (QWidget *w : {static_cast<QWidget *>(ui->DBGrdItens), static_cast<QWidget *>(ui->DBGrdDup)})
        isentaSaida(w);
    AjustaColunasAoCabecalho(ui->DBGrdItens);
    AjustaColunasAoCabecalho(ui->DBGrdDup);
    defineBotaoGravar(BtnGravar);
    for (QWidget *w : {ui->PnlCodigo, ui->TabProduto, ui->TabProdICMS, ui->TabProdIPI, ui->TabItens, ui->TabDuplicatas})
        ignoraMudanca(w);
    // the number field's width follows the number's digits
    EdCodigo->setMaximumWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * (df::DigitosNumero() + 3));
}

// What the document's actions call: the NF-e transmitter, the DANFE, the correction letter
// and the Simples Nacional credit.
void TFPADFInc::defineAcoesDoDocumento()
{
    // Outside NF-e mode nfe_ stays null, and imprimeDANFE then answers false instead of printing.
    if (df::ModoNFe())
        nfe_ = std::make_unique<nfe::TQUELTANFe>(nfe::CNPJEmpresa());
    imprimeDANFE = [this](const QString &n) { return nfe_ ? nfe_->ImprimeDANFE(n) : false; };
    abreCarta = [this](const QString &n) {
        TFPADFCC carta(n, this);
        carta.EdCodigo->setMaximumWidth(EdCodigo->maximumWidth());
        ExecutaModal(carta);
    };
    pedeSimples = [this] {
        // Reads numeroDoc_ when called, not when defined, so the dialog opens with the credit
        // stored for the current document. The pair goes back as value and rate, the order
        // GravaPADFInc unpacks.
        const auto [valor, aliquota] = df::CreditoSimplesGravado(numeroDoc_);
        TFPADFSimplesCredICMS d(valor, aliquota, this);
        ExecutaModal(d);
        return std::pair<Fixo, Fixo>(d.valor(), d.aliquota());
    };
}

// The field-exit rules, in the order of the pages, and what leaving a value recomputes.
void TFPADFInc::defineRegrasDeSaida()
{
    // A rule returns false to refuse the exit and true to let the user go on.
    const int dec = df::Decimais();
    regraSaida(EdCodigo, [this] { return saiNumero(); });
    // With CFOPDESCR off, the description comes from the operation: the first five characters are
    // dropped, so an entry such as "01 - Venda" gives "Venda". With it on, regraCFOP takes the
    // text from the CFOP register. Either way a description already there is kept.
    regraSaida(ui->CBoxOperacao, [this] {
        if (!Controle::SimDoControle(QStringLiteral("CFOPDESCR")) && ui->EdCFOPDescr->text().trimmed().isEmpty())
            ui->EdCFOPDescr->setText(ui->CBoxOperacao->currentText().mid(5));
        return true;
    });
    // The document's first CFOP is required; the other three and the item's own may stay blank.
    regraSaida(ui->MEdCFOP1, [this] { return regraCFOP(ui->MEdCFOP1, false); });
    for (QLineEdit *e : {ui->MEdCFOP2, ui->MEdCFOP3, ui->MEdCFOP4, ui->MEdCFOP})
        regraSaida(e, [this, e] { return regraCFOP(e, true); });
    // In NF-e mode the text is limited to 60 characters. A longer one is cut and the exit refused
    // once, so that the user sees the new text; the next exit finds 60 characters and passes.
    regraSaida(ui->EdCFOPDescr, [this] {
        const QString t = ui->EdCFOPDescr->text();
        if (!df::ModoNFe() || t.size() <= 60)
            return true;
        MsgErro(QStringLiteral("A quantidade de caracteres na descrição do CFOP está com ") + QString::number(t.size())
                + QStringLiteral(".") + QStringLiteral("\r") + QStringLiteral("O máximo de caracteres permitido é ")
                + QString::number(60) + QStringLiteral("\r\r") + QStringLiteral("Descrição do CFOP será redimencionada")
                + QStringLiteral("\r") + QStringLiteral("Por favor, verique a nova descrição"));
        ui->EdCFOPDescr->setText(t.left(60));
        return false;
    });
    regraSaida(ui->MEdDtEmissao, [this] { return ValidaData(ui->MEdDtEmissao->text(), true); });
    // Exit date and time may be left blank, with nothing but the mask in the field; the issue date
    // above has no such way out.
    regraSaida(ui->MEdDtSaida, [this] { return SoMascara(ui->MEdDtSaida) || ValidaData(ui->MEdDtSaida->text(), true); });
    regraSaida(ui->MEdHsSaida, [this] { return SoMascara(ui->MEdHsSaida) || ValidaHora(ui->MEdHsSaida->text(), true); });
    // Moving to the person-kind buttons skips the client lookup, since choosing a kind empties the
    // client fields anyway.
    regraSaida(ui->EdCodCliente, [this] {
        if (QApplication::focusWidget() == ui->RGrpPJ0 || QApplication::focusWidget() == ui->RGrpPJ1)
            return true;
        return saiCliente();
    });
    regraSaida(ui->IEdQtVol, [this] { return SoDigitos(ui->IEdQtVol->text(), true); });
    // The check follows the carrier's kind: 1 is a CNPJ, 2 a CPF, and 0 is accepted without a
    // check. A blank mask passes for both checked kinds.
    regraSaida(ui->MEdTrIdent, [this] {
        const int t = indiceRadio(ui->RGrpTrTipo);
        if (t == 1 && !SoMascara(ui->MEdTrIdent))
            return ValidaCNPJ(ui->MEdTrIdent->text(), true);
        if (t == 2 && !SoMascara(ui->MEdTrIdent))
            return ValidaCPF(ui->MEdTrIdent->text(), true);
        return true;
    });
    // City and state go together: an emptied city clears the state, and a city that is not empty
    // is looked up.
    regraSaida(ui->EdTrCidade, [this] {
        if (ui->EdTrCidade->text().trimmed().isEmpty()) {
            ui->EdTrUF->clear();
            return true;
        }
        return buscaCidade();
    });
    ui->EdTrCidade->installEventFilter(this);
    // item fields
    regraSaida(ui->EdCodProd, [this] { return saiProduto(); });
    regraSaida(ui->EdCodCor, [this] { return ConfereCodCorSimples(ui->EdCodCor, ui->EdCor); });
    regraSaida(ui->EdCodTipo, [this] { return ConfereCodTipo(ui->EdCodTipo, ui->EdTipo); });
    // decimal fields: money with the document's decimals, weights with 3
    const QList<QLineEdit *> pesos{ui->REdPesoBruto, ui->REdPesoLiq, ui->REdPesoBrutoUn, ui->REdPesoLiqUn};
    // The REd prefix marks decimal fields, and the read-only ones are skipped. Places: 3 for the
    // weights in pesos, 2 for the discount percentage and the monthly rate, the document's
    // decimals for the rest. A new editable field named this way gets its rule without further
    // code.
    for (QLineEdit *e : findChildren<QLineEdit *>()) {
        if (!e->objectName().startsWith(QLatin1String("REd")) || e->isReadOnly())
            continue;
        const int casas = pesos.contains(e) ? 3 : (e == ui->REdDescont || e == ui->REdDupJrMes ? 2 : dec);
        DefineCasas(e, casas);
        regraSaida(e, [e, casas] { return RegravaValor(e, casas, true); });
    }
    // The daily interest a duplicata's value and rate give must fit too.
    for (QLineEdit *e : {ui->REdDupValor, ui->REdDupJrMes})
        regraSaida(e, [this, e] { return RegravaValor(e, CasasDoCampo(e), true) && juroDaDuplicataCabe(); });
    // what leaving a value recomputes, by its page
    for (QLineEdit *e : {ui->REdQuant, ui->REdVrBruto, ui->REdVrLiq, ui->REdPesoBrutoUn, ui->REdPesoLiqUn})
        acaoSaida(e, [this, e] { return saiValorProduto(e); });
    for (QLineEdit *e : {ui->REdNBaseICMS, ui->REdNICMS})
        acaoSaida(e, [this] { return saiValorICMS(); });
    for (QLineEdit *e : {ui->REdVrFrete, ui->REdVrSeguro, ui->REdVrOutras, ui->REdDescont, ui->REdVrDescont})
        acaoSaida(e, [this] {
            saiValorTotais();
            return true;
        });
    // The last field hands the focus to the save button, but only if that is enabled, since a
    // disabled widget cannot take it.
    regraSaida(ui->EdRefDocFim, [this] {
        if (BtnGravar->isEnabled())
            BtnGravar->setFocus();
        return true;
    });
}

// The item's calculated values while it is typed, and the duplicate's interest.
void TFPADFInc::ligaCalculos()
{
    // Covers the three item pages. textEdited fires for typing alone, so loading a stored line
    // does not offer it for adding; textChanged also fires for setText, so values filled by the
    // program are recalculated too.
    for (QLineEdit *e : ui->TabProduto->findChildren<QLineEdit *>() + ui->TabProdICMS->findChildren<QLineEdit *>()
                            + ui->TabProdIPI->findChildren<QLineEdit *>()) {
        connect(e, &QLineEdit::textEdited, this, [this] {
            // Without an accepted number the line would have no document to belong to.
            if (numeroAtivo_)
                BtnAcresItem->setEnabled(true);
        });
        // Read-only fields are left out, so results shown in them do not start another
        // calculation.
        if (e->objectName().startsWith(QLatin1String("REd")) && !e->isReadOnly())
            connect(e, &QLineEdit::textChanged, this, [this] { recalculaItem(); });
    }
    for (QLineEdit *e : ui->TabDuplicatas->findChildren<QLineEdit *>())
        connect(e, &QLineEdit::textEdited, this, [this] {
            if (numeroAtivo_)
                BtnAcresDup->setEnabled(true);
        });
    // setText does not raise textEdited, so the change to capitals does not call this handler
    // again.
    connect(ui->EdDupCodigo, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (t != t.toUpper())
            ui->EdDupCodigo->setText(t.toUpper());
    });
    for (QLineEdit *e : {ui->REdDupValor, ui->REdDupJrMes})
        connect(e, &QLineEdit::textChanged, this, [this] { mostraJuroDaDuplicata(); });
}

// The radio groups: person kind, carrier's identification, discount by percentage or value.
void TFPADFInc::ligaGruposDeOpcoes()
{
    // Choosing the person kind empties the client and moves on to its code.
    connect(ui->RGrpPJ0, &QRadioButton::clicked, this, [this] {
        // clicked comes from the user and not from setChecked, so marking the kind while a
        // document is loaded does not empty the client through here.
        defineMascaraPJ(true);
        ui->EdCodCliente->setFocus();
    });
    connect(ui->RGrpPJ1, &QRadioButton::clicked, this, [this] {
        defineMascaraPJ(false);
        ui->EdCodCliente->setFocus();
    });
    // toggled also fires when the program marks the button, which is how a loaded document gets
    // the right mask. It fires for the button being released too, hence the early return.
    connect(ui->RGrpTrTipo0, &QRadioButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        // Kind 0 is free text: the mask goes away and the old identification with it.
        ui->MEdTrIdent->setInputMask(QString());
        ui->MEdTrIdent->clear();
        ui->LblTrIdent->setText(QStringLiteral("CGF"));
    });
    connect(ui->RGrpTrTipo1, &QRadioButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        ui->MEdTrIdent->setInputMask(MascaraCNPJ());
        AjustaLarguraCampo(ui->MEdTrIdent);
        ui->MEdTrIdent->clear();
        ui->LblTrIdent->setText(QStringLiteral("CNPJ"));
    });
    connect(ui->RGrpTrTipo2, &QRadioButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        ui->MEdTrIdent->setInputMask(QString::fromLatin1(MascaraCPF));
        ui->MEdTrIdent->clear();
        ui->LblTrIdent->setText(QStringLiteral("CPF"));
    });
    // The derived half is locked, so the user types either the percentage or the value and
    // mostraTotais fills in the other.
    connect(ui->RGrpDescPorc0, &QRadioButton::toggled, this, [this](bool porPerc) {
        ui->REdDescont->setReadOnly(!porPerc);
        ui->REdVrDescont->setReadOnly(porPerc);
    });
    ui->TabImpostos->setEnabled(false);
}

// The buttons, the pages, and what entering the number and item panels does.
void TFPADFInc::ligaBotoes()
{
    connect(BtnAnt, &QPushButton::clicked, this, [this] { mudaPagina(-1); });
    connect(BtnProx, &QPushButton::clicked, this, [this] { mudaPagina(1); });
    connect(BtnGravar, &QPushButton::clicked, this, [this] { BtnGravarClick(); });
    connect(BtnAbandonar, &QPushButton::clicked, this, [this] { done(Rejected); });
    connect(BtnNovo, &QPushButton::clicked, this, [this] { BtnNovoClick(); });
    connect(BtnExcluir, &QPushButton::clicked, this, [this] { BtnExcluirClick(); });
    connect(BtnCorrecao, &QPushButton::clicked, this, [this] { BtnCorrecaoClick(); });
    connect(BtnAcresItem, &QPushButton::clicked, this, [this] { BtnAcresItemClick(); });
    connect(BtnElimItem, &QPushButton::clicked, this, [this] { BtnElimItemClick(); });
    connect(BtnAcresDup, &QPushButton::clicked, this, [this] { BtnAcresDupClick(); });
    connect(BtnElimDup, &QPushButton::clicked, this, [this] { BtnElimDupClick(); });
    connect(BtnGerar, &QPushButton::clicked, this, [this] { BtnGerarClick(); });
    // The first page has no way back and the last none forward.
    connect(PagCtrl, &QTabWidget::currentChanged, this, [this](int i) {
        BtnAnt->setEnabled(i > 0);
        BtnProx->setEnabled(i < PagCtrl->count() - 1);
    });
    // Entering the number panel runs the discard check; entering the item panel prefills it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *antigo, QWidget *novo) {
        // The signal covers the whole application. Focus that comes from or goes to another
        // window, such as a message box, or to nothing, is ignored; otherwise closing a dialog
        // could look like entering a field.
        if (!novo || !isVisible() || novo->window() != this || !antigo || antigo->window() != this)
            return;
        // BtnAbandonar and BtnNovo are left out because their own handlers lead to descarta, and
        // the user would be asked twice. When descarta keeps the document it has already moved the
        // focus to the operation, so nothing more is done here.
        if (novo == EdCodigo && antigo != EdCodigo && numeroAtivo_ && antigo != BtnAbandonar && antigo != BtnNovo) {
            if (!descarta(false))
                return;
        }
        const QList<QWidget *> painel{ui->EdDescr, ui->REdQuant, ui->REdVrBruto, ui->REdVrLiq, ui->CBoxUnid,
                                      ui->MEdCFOP, ui->EdCF, ui->EdNCM, ui->CBoxOrigem, ui->CBoxTribICMS,
                                      ui->REdPesoBrutoUn, ui->REdPesoLiqUn};
        // Moving from one field of the panel to another does not prefill again, which would
        // overwrite what was just typed.
        if (painel.contains(novo) && !painel.contains(antigo) && antigo != ui->EdCodTipo && antigo != ui->EdCodCor
            && antigo != ui->EdCodProd)
            entraPainelItem();
    });
}

TFPADFInc::~TFPADFInc()
{
    delete ui;
}

// A window can be shown more than once, for example after being minimised. mostrado_ limits the
// reset to the first time, so an open document is not wiped.
void TFPADFInc::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    if (!mostrado_) {
        mostrado_ = true;
        reinicia(true);
    }
}

// The transporter's city is only chosen from the municipalities: a typed key is swallowed
// (Backspace and space first clear city and state) and the lookup runs.
bool TFPADFInc::eventFilter(QObject *o, QEvent *e)
{
    // Returning true stops the key before the field sees it; other events follow the normal path.
    if (o == ui->EdTrCidade && e->type() == QEvent::KeyPress
        && TeclaNaCidadeTransporte(this, static_cast<QKeyEvent *>(e), ui->EdTrCidade, ui->EdTrUF))
        return true;
    return FormBase::eventFilter(o, e);
}

bool TFPADFInc::buscaCidade()
{
    return BuscaCidadeTransporte(this, ui->EdTrCidade, ui->EdTrUF);
}

void TFPADFInc::done(int resultado)
{
    // The dialog stays open when the user keeps the document or when its removal is refused.
    if (!descarta(false))
        return;
    FormBase::done(resultado);
}

void TFPADFInc::mudaPagina(int delta)
{
    // The bounds keep the index valid: a step of -1 on page 0 stays at 0.
    PagCtrl->setCurrentIndex(qBound(0, PagCtrl->currentIndex() + delta, PagCtrl->count() - 1));
}

// The page changes first, because a field on a hidden page would not get the focus at once.
void TFPADFInc::vaiPara(int pagina, QWidget *campo)
{
    PagCtrl->setCurrentIndex(pagina);
    if (campo)
        campo->setFocus();
}

// The index is the tail of the button's object name: RGrpTrTipo2 in the group RGrpTrTipo gives 2.
// No marked button gives 0.
int TFPADFInc::indiceRadio(const QGroupBox *g)
{
    for (QRadioButton *r : g->findChildren<QRadioButton *>())
        if (r->isChecked())
            return r->objectName().mid(g->objectName().size()).toInt();
    return 0;
}

// The reverse of indiceRadio. An index without a button leaves the group as it is.
void TFPADFInc::marcaRadio(QGroupBox *g, int i)
{
    if (auto *r = g->findChild<QRadioButton *>(g->objectName() + QString::number(i)))
        r->setChecked(true);
}

// Selects the first entry whose leading letras characters equal those of codigo. An empty or
// unknown code falls to entry 0 instead of keeping the previous choice, so nothing is carried over
// from another document.
void TFPADFInc::escolhePorCodigo(QComboBox *c, const QString &codigo, int letras)
{
    const QString cod = codigo.trimmed();
    for (int i = 0; i < c->count(); ++i)
        if (c->itemText(i).left(letras) == cod.left(letras) && !cod.isEmpty()) {
            c->setCurrentIndex(i);
            return;
        }
    c->setCurrentIndex(0);
}

// --- Reset ----------------------------------------------------------------------------------

void TFPADFInc::reinicia(bool completo)
{
    // completo also forgets the document, empties the grids and proposes the next number. Without
    // it the number and the grids stay, which saiNumero needs when it starts a new header for a
    // number just typed.
    const int dec = df::Decimais();
    if (completo) {
        numeroAtivo_ = false;
        carregado_ = false;
        numeroDoc_.clear();
        ui->DBGrdItens->setRowCount(0);
        ui->DBGrdDup->setRowCount(0);
        EdCodigo->setText(df::ProximoNumero());
    }
    // the unit list: the fixed units, then the register's
    ui->CBoxUnid->clear();
    ui->CBoxUnid->addItems(df::UnidadesDoDocumento());
    const QString zero = Fixo().paraTexto(dec);
    // The name prefix tells what empty means: REd shows a decimal zero, IEd an integer zero, the
    // rest go blank. EdCodigo is skipped because it holds the proposed or typed number.
    for (QLineEdit *e : findChildren<QLineEdit *>()) {
        if (e == EdCodigo)
            continue;
        if (e->objectName().startsWith(QLatin1String("REd")))
            e->setText(zero);
        else if (e->objectName().startsWith(QLatin1String("IEd")))
            e->setText(QStringLiteral("0"));
        else
            e->clear();
    }
    for (QComboBox *c : findChildren<QComboBox *>())
        c->setCurrentIndex(0);
    // When this changes the marked button it raises toggled, so the carrier's mask and the
    // discount lock follow the reset.
    for (QGroupBox *g : findChildren<QGroupBox *>())
        marcaRadio(g, 0);
    // Called directly because setChecked does not raise clicked, the signal that ties the person
    // kind to its mask.
    defineMascaraPJ(true);
    ui->CBxCLSimples->setChecked(false);
    ui->MemoObs->clear();
    ui->LblTotalItens->setText(QStringLiteral("Total de Itens : 0000"));
    // Has to come after the loop that puts the lists at entry 0. The operation starts at entry 1,
    // as does the client's condition below.
    ui->CBoxOperacao->setCurrentIndex(1);
    const QDate hoje = HojeLocal();
    ui->MEdDtEmissao->setText(DataCurtaInc(hoje));
    ui->MEdDtSaida->setText(DataCurtaInc(hoje));
    ui->MEdHsSaida->setText(AgoraLocal().time().toString(QStringLiteral("hh:mm:ss")).left(5));
    ui->CBoxCondCliente->setCurrentIndex(1);
    ui->MEdDupDtVenc->setText(DataCurtaInc(hoje));
    // The loop above wrote zeros with the document's decimals; weights show 3 places.
    for (QLineEdit *e : {ui->REdPesoBruto, ui->REdPesoLiq, ui->REdPesoBrutoUn, ui->REdPesoLiqUn})
        e->setText(QStringLiteral("0,000"));
    for (QPushButton *b : {BtnAnt, BtnAcresItem, BtnElimItem, BtnAcresDup, BtnElimDup, BtnExcluir, BtnCorrecao})
        b->setEnabled(false);
    BtnProx->setEnabled(true);
    PagCtrl->setCurrentIndex(0);
    // The product list is created on demand by saiProduto, so it may still be null here.
    if (FPAProdLoc) {
        FPAProdLoc->FiltraGrade = false;
        FPAProdLoc->PermiteIncluir = true;
    }
    // Comes after the fills, defineMascaraPJ having marked a change, so that the blank form does
    // not count as edited.
    reiniciaEdicao();
    BtnGravar->setEnabled(false);
    if (completo)
        EdCodigo->setFocus();
    else
        ui->CBoxOperacao->setFocus();
}

// Empties the client along with the mask change, since a client code belongs to one kind of
// person. A caller that loads a client has to fill the fields after this call, or they are erased.
void TFPADFInc::defineMascaraPJ(bool pj)
{
    for (QLineEdit *e : {ui->EdCodCliente, ui->EdCliente, ui->EdEnder, ui->EdBairro, ui->EdCidade, ui->EdUF, ui->EdCGF,
                         ui->EdFone, ui->EdFax, ui->EdSuframa, ui->MEdCEP})
        e->clear();
    ui->CBxCLSimples->setChecked(false);
    // The mask goes in before the clear, so the field ends up blank under the new mask.
    ui->MEdCNPJ_CPF->setInputMask(pj ? MascaraCNPJ() : QString::fromLatin1(MascaraCPF));
    AjustaLarguraCampo(ui->MEdCNPJ_CPF);
    ui->MEdCNPJ_CPF->clear();
    ui->LblCNPJ_CPF->setText(pj ? QStringLiteral("CNPJ") : QStringLiteral("CPF"));
    marcaMudanca();
}

// --- The number -----------------------------------------------------------------------------

bool TFPADFInc::saiNumero()
{
    // Accepts a number in steps: digits, not zero, completed by PreencheNumero, found in the AIDF
    // when that applies, and then treated as new or stored. The completed form n, not the typed
    // text, is what the queries receive.
    const QString t = EdCodigo->text().trimmed();
    if (!t.isEmpty() && !SoDigitos(t, true))
        return false;
    // toLongLong gives 0 for empty text and for a number too long to convert, so one test refuses
    // both along with a typed zero.
    if (t.toLongLong() == 0) {
        MsgErro(QStringLiteral("Tem que ser informado número do documento fiscal"));
        return false;
    }
    BtnAcresItem->setEnabled(false);
    BtnAcresDup->setEnabled(false);
    const QString n = df::PreencheNumero(t);
    EdCodigo->setText(n);
    // Numbers are checked against the AIDF only outside NF-e mode. A refusal resets the whole
    // form, which proposes the next number again.
    if (!df::ModoNFe() && !df::NumeroNoAIDF(n)) {
        MsgErro(QStringLiteral("Documento fiscal não informado no AIDF"));
        reinicia(true);
        return false;
    }
    // Set before the grids are filled, because atualizaItens reads numeroDoc_. carregado_ stays
    // false until carrega has run.
    numeroAtivo_ = true;
    carregado_ = false;
    numeroDoc_ = n;
    atualizaItens();
    atualizaDuplicatas();
    // There is no header, though lines may already be stored under the number. reinicia(false)
    // blanks the fields, disables BtnElimItem and resets the item count, so the grids are
    // refreshed a second time to restore them, and the totals are computed from those lines.
    if (!df::CabecalhoGravado(n)) {
        reinicia(false);
        numeroAtivo_ = true;
        EdCodigo->setText(n);
        atualizaItens();
        atualizaDuplicatas();
        mostraTotais();
        reiniciaEdicao();
        BtnGravar->setEnabled(false);
        return true;
    }
    carrega();
    // Reads the dataset that carrega has just opened, so it cannot come earlier. A document
    // already sent may have its DANFE reprinted but not be altered: the form is reset whatever the
    // answer.
    if (df::ModoNFe() && FModuleSif->IBDSPADF->campo(QStringLiteral("PRINT")).asString().trimmed() == QLatin1String("Sim")) {
        if (MsgSimNao(QStringLiteral("NF-e já emitida! Alteração do documento fiscal negada!\r\rDeseja reimprimir DANFE ?")))
            imprimeDANFE(n);
        reinicia(true);
        return false;
    }
    return true;
}

// Copies the stored header into the widgets. Buttons and masks come before the texts that depend
// on them, because marking a button can clear a field; the totals come after the fills, being
// computed from the widgets.
void TFPADFInc::carrega()
{
    const int dec = df::Decimais();
    const QString n = numeroDoc_;
    df::AbreDocumento(n);
    db::DataSet *h = FModuleSif->IBDSPADF;
    auto s = [h](const char *c) { return h->campo(QLatin1String(c)).asString(); };
    // A missing or null column reads as zero.
    auto f = [h](const char *c) {
        db::Campo *x = h->procuraCampo(QLatin1String(c));
        return x && !x->isNull() ? x->asFixo() : Fixo();
    };
    carregado_ = true;
    escolhePorCodigo(ui->CBoxOperacao, s("OPERACAO"));
    escolhePorCodigo(ui->CBoxModelo, s("MODELO"));
    escolhePorCodigo(ui->CBoxCondCliente, s("CONDCLIENTE"));
    escolhePorCodigo(ui->CBoxSituacao, s("SITUACAO"));
    escolhePorCodigo(ui->CBoxRefMotivo, s("REFMOTIVO"));
    // findText gives -1 for a state that is not listed; qMax turns that into entry 0.
    ui->CBoxTrUFVeic->setCurrentIndex(qMax(0, ui->CBoxTrUFVeic->findText(s("TRUFVEIC").trimmed())));
    ui->EdCGFSubst->setText(s("CGFSUBST"));
    ui->MEdCFOP1->setText(s("CFOP1"));
    ui->MEdCFOP2->setText(s("CFOP2"));
    ui->MEdCFOP3->setText(s("CFOP3"));
    ui->MEdCFOP4->setText(s("CFOP4"));
    ui->EdCFOPDescr->setText(s("CFOPDESCR"));
    ui->MEdDtEmissao->setText(DataCurtaInc(h->campo(QStringLiteral("DTEMISSAO")).valor().toDate()));
    ui->MEdDtSaida->setText(DataCurtaInc(h->campo(QStringLiteral("DTSAIDA")).valor().toDate()));
    ui->MEdHsSaida->setText(s("HSSAIDA"));
    marcaRadio(ui->RGrpFatura, h->campo(QStringLiteral("FATURA")).asInteger());
    marcaRadio(ui->RGrpFrete, h->campo(QStringLiteral("FRETE")).asInteger());
    // Has to precede TRIDENT further down: changing this button sets the mask and clears the
    // identification.
    marcaRadio(ui->RGrpTrTipo, h->campo(QStringLiteral("TRTIPO")).asInteger());
    marcaRadio(ui->RGrpDescPorc, s("DESCPORC").trimmed().toInt());
    marcaRadio(ui->RGrpDescAliq, s("DESCALIQ").trimmed().toInt());
    const bool pj = s("PJ").trimmed() == QLatin1String("Sim");
    marcaRadio(ui->RGrpPJ, pj ? 0 : 1);
    // Also before the client's texts, which it empties. marcaRadio raises no clicked, so without
    // this call the mask would stay that of the previous kind.
    defineMascaraPJ(pj);
    ui->EdCodCliente->setText(s("CODCLIENTE"));
    ui->EdCliente->setText(s("CLIENTE"));
    ui->EdEnder->setText(s("ENDER"));
    ui->EdBairro->setText(s("BAIRRO"));
    ui->EdCidade->setText(s("CIDADE"));
    ui->EdUF->setText(s("UF"));
    ui->MEdCEP->setText(s("CEP"));
    ui->MEdCNPJ_CPF->setText(s("CNPJ_CPF"));
    ui->EdCGF->setText(s("CGF"));
    ui->EdSuframa->setText(s("SUFRAMA"));
    ui->EdFone->setText(s("FONE"));
    ui->EdFax->setText(s("FAX"));
    ui->CBxCLSimples->setChecked(s("CLSIMPLES").trimmed() == QLatin1String("Sim"));
    MostraInc(ui->REdVrFrete, f("VRFRETE"), dec);
    MostraInc(ui->REdVrSeguro, f("VRSEGURO"), dec);
    MostraInc(ui->REdVrOutras, f("VROUTRAS"), dec);
    MostraInc(ui->REdDescont, f("DESCONT"), 2);
    MostraInc(ui->REdVrDescont, f("VRDESCONT"), dec);
    MostraInc(ui->REdPesoBruto, f("PESOBRUTO"), 3);
    MostraInc(ui->REdPesoLiq, f("PESOLIQ"), 3);
    ui->IEdQtVol->setText(QString::number(h->campo(QStringLiteral("QTVOL")).asInteger()));
    ui->EdEspecie->setText(s("ESPECIE"));
    ui->EdMarca->setText(s("MARCA"));
    ui->EdNumero->setText(s("NUMERO"));
    ui->MEdTrIdent->setText(s("TRIDENT"));
    ui->EdTransp->setText(s("TRANSP"));
    ui->EdTrEnder->setText(s("TRENDER"));
    ui->MEdTrPlaca->setText(s("TRPLACA"));
    ui->EdTrCidade->setText(s("TRCIDADE"));
    ui->EdTrUF->setText(s("TRUF"));
    QString obs;
    // Joins the five pieces that preencheCabecalhoInc cut, without separators, as the cut ignores
    // words.
    for (int i = 1; i <= 5; ++i)
        obs += h->campo(QStringLiteral("OBS%1").arg(i)).asString();
    ui->MemoObs->setPlainText(obs);
    ui->EdRefObs->setText(s("REFOBS"));
    ui->EdRefDocIni->setText(s("REFDOCINI"));
    ui->EdRefDocFim->setText(s("REFDOCFIM"));
    // The sums are computed again from the stored lines rather than read from the header, which
    // needs the discount and the charges already on screen.
    mostraTotais();
    BtnExcluir->setEnabled(true);
    BtnCorrecao->setEnabled(true);
    reiniciaEdicao();
    // Loading is not an edit, so the save is switched off again at the end.
    BtnGravar->setEnabled(false);
    PagCtrl->setCurrentIndex(0);
    ui->CBoxOperacao->setFocus();
}

// --- Discarding -----------------------------------------------------------------------------

// Entering the number panel, "&Novo", closing and "Excluir" first ask whether the document
// on the form may go.  A new document's stored lines and duplicatas (or, deleting, the whole
// document) are removed together; a duplicata settled or partly paid refuses the removal.
bool TFPADFInc::descarta(bool excluir)
{
    // A true result means that the form may move on. Without an active number there is nothing to
    // lose.
    if (!numeroAtivo_)
        return true;
    // The accepted document, which may differ from what EdCodigo shows by now.
    const QString n = numeroDoc_;
    // A new document with neither lines nor duplicatas has nothing in the database, so it goes
    // without a question, even from BtnExcluir.
    if (!carregado_ && df::ContaItens(n) == 0 && df::ContaDuplicatas(n) == 0)
        return true;
    bool sim;
    if (excluir) {
        sim = MsgSimNao(QStringLiteral("Deseja excluir documento atual ?"));
    } else {
        if (carregado_)
            return true;   // a saved document loses nothing
        sim = MsgSimNao(QStringLiteral("Deseja cancelar documento atual e excluir dados já armazenados ?"));
    }
    // Both must hold: the user's yes and a removal that succeeded. If ExcluiDF refuses, the
    // document stays active, just as after a "Não".
    if (sim && MostraResultado(df::ExcluiDF(n))) {
        numeroAtivo_ = false;
        carregado_ = false;
        return true;
    }
    // The focus goes to the operation, so the user is back inside the document that was kept and
    // not at the number.
    vaiPara(df::PgIniciais, ui->CBoxOperacao);
    return false;
}

void TFPADFInc::BtnNovoClick()
{
    if (descarta(false))
        reinicia(true);
}

void TFPADFInc::BtnExcluirClick()
{
    if (descarta(true))
        reinicia(true);
}

void TFPADFInc::BtnCorrecaoClick()
{
    // A correction letter needs a stored header. Afterwards the form starts over with the next
    // number.
    if (!carregado_)
        return;
    abreCarta(numeroDoc_);
    reinicia(true);
}

// --- Client ---------------------------------------------------------------------------------

bool TFPADFInc::saiCliente()
{
    const bool pj = ui->RGrpPJ0->isChecked();
    const QString cod = ui->EdCodCliente->text().trimmed();
    if (!cod.isEmpty() && !ValidaInteiro(cod, true))
        return false;
    // A blank or unknown code opens the client list for the chosen kind, and leaving it without a
    // choice refuses the exit. Both ways leave the client in the shared IBDSCliente dataset, which
    // is read below.
    if (cod.isEmpty() || !cliente::AbreCliente(cod, pj ? cliente::Tipo::Juridica : cliente::Tipo::Fisica)) {
        if (!cliente::EscolheCliente(pj, this))
            return false;
    }
    db::DataSet *c = FModulePA->IBDSCliente;
    auto s = [c](const char *n) { return c->campo(QLatin1String(n)).asString(); };
    ui->EdCodCliente->setText(s("CODIGO"));
    ui->EdCliente->setText(s("NOME"));
    ui->EdEnder->setText(s("ENDER"));
    ui->EdBairro->setText(s("BAIRRO"));
    ui->EdCidade->setText(s("CIDADE"));
    ui->EdUF->setText(s("UF"));
    ui->MEdCEP->setText(s("CEP"));
    ui->EdSuframa->setText(s("SUFRAMA"));
    ui->CBxCLSimples->setChecked(s("SIMPLES").trimmed() == QLatin1String("Sim"));
    // One field serves both documents; its mask was set when the person kind was chosen.
    ui->MEdCNPJ_CPF->setText(pj ? s("CNPJ") : s("CPF"));
    ui->EdCGF->setText(s("CGF"));
    ui->EdFone->setText(s("FONE"));
    ui->EdFax->setText(s("FAX"));
    // The client's state takes part in the CFOP rule, so the rule is checked again here. Its
    // result is shown but does not block the exit.
    MostraResultado(df::ValidaCFOP(ui->CBoxOperacao->currentText(), TextoSemMascara(ui->MEdCFOP1), ui->EdUF->text().trimmed()));
    return true;
}

bool TFPADFInc::regraCFOP(QLineEdit *e, bool vazioPermitido)
{
    if (SoMascara(e) && vazioPermitido)
        return true;
    db::DataSet *ds = FModuleSif->IBDSCFOP;
    ds->close();
    ds->limpaParametros();
    ds->setSql(QStringList{QStringLiteral("select * from CFOP"), QStringLiteral("where Flag <> 3"),
                           QStringLiteral("and Util = 'Sim'"), QStringLiteral("and Codigo = cast(:C as char(5))")});
    ds->setParametro(QStringLiteral("C"), e->text().trimmed());
    ds->open();
    // A CFOP that is not registered or not in use opens the list. The row read afterwards comes
    // from this same dataset, which must not be empty after the choice.
    if (ds->isEmpty()) {
        TFCFOPLoc lista(this);
        if (ExecutaModal(lista) != FormLoc::Escolhido || ds->isEmpty())
            return false;
    }
    e->setText(ds->campo(QStringLiteral("CODIGO")).asString().trimmed());
    // Only the document's first CFOP can supply the description, and only with CFOPDESCR on; a
    // text already there is kept.
    if (e == ui->MEdCFOP1 && Controle::SimDoControle(QStringLiteral("CFOPDESCR")) && ui->EdCFOPDescr->text().trimmed().isEmpty())
        ui->EdCFOPDescr->setText(ds->campo(QStringLiteral("DESCR")).asString());
    // The outcome is shown, but the CFOP is accepted whatever it says.
    MostraResultado(df::ValidaCFOP(ui->CBoxOperacao->currentText(), e->text().trimmed(), ui->EdUF->text().trimmed()));
    return true;
}

// --- Items ----------------------------------------------------------------------------------

bool TFPADFInc::saiProduto()
{
    // Looked up on the way into the item's fields: the colour next in line, or a click into
    // any field of the item's page (a page button or "Abandonar" looks nothing up).
    QWidget *destino = QApplication::focusWidget();
    if (destino != ui->EdCodCor && !(destino && ui->TabProduto->isAncestorOf(destino)))
        return true;
    const QString cod = ui->EdCodProd->text().trimmed();
    db::DataSet *est = FModulePA->IBDSPAEstoque;
    // True when the row has to come from the list. A blank code skips the query and goes straight
    // there.
    bool escolhido = cod.isEmpty();
    if (!cod.isEmpty()) {
        // The search is by product alone, so it may return several rows that differ in colour and
        // kind.
        est->close();
        est->limpaParametros();
        est->setSql(QStringList{QStringLiteral("select a.*, b.Tipo as Cor, c.Tipo as Tipo from PAEstoque a"),
                                QStringLiteral("left outer join Cor b on (b.Codigo = a.CodCor and b.Flag <> 3)"),
                                QStringLiteral("left outer join TipCalc c on (c.Codigo = a.CodTipo and c.Flag <> 3)"),
                                QStringLiteral("where a.Flag <> 3"), QStringLiteral("and a.CodProd = cast(:P as varchar(15))")});
        est->setParametro(QStringLiteral("P"), cod);
        est->open();
        escolhido = est->isEmpty();
    }
    if (escolhido) {
        TFPAProdLoc *lista = GaranteFPAProdLoc(this);
        lista->FiltraGrade = false;
        lista->PermiteIncluir = true;
        // Leaving the list without a choice, or with nothing in the dataset, sends the user back
        // to the product code.
        if (ExecutaModal(*lista) != FormLoc::Escolhido || est->isEmpty()) {
            ui->EdCodProd->setFocus();
            return false;
        }
    }
    ui->EdCodProd->setText(est->campo(QStringLiteral("CODPROD")).asString());
    ui->EdProd->setText(est->campo(QStringLiteral("PROD")).asString());
    // A row picked in the list, or a single match, settles colour and kind. With two colours in
    // stock the count is 2, and both codes are cleared for the user to type.
    if (escolhido || est->recordCount() == 1) {
        ui->EdCodCor->setText(est->campo(QStringLiteral("CODCOR")).asString());
        ui->EdCodTipo->setText(est->campo(QStringLiteral("CODTIPO")).asString());
    } else {
        ui->EdCodCor->clear();
        ui->EdCodTipo->clear();
    }
    const QString cor = ui->EdCodCor->text().trimmed(), tipo = ui->EdCodTipo->text().trimmed();
    ui->EdCor->setText(cor.isEmpty() ? QString() : df::NomeCor(cor));
    ui->EdTipo->setText(tipo.isEmpty() ? QString() : df::NomeTipo(tipo));
    if (!cor.isEmpty() && ui->EdCor->text().isEmpty())
        return true;   // the colour field, next in line, looks it up
    // With colour and kind known there is nothing left to type before the description.
    if (!cor.isEmpty() && !tipo.isEmpty())
        ui->EdDescr->setFocus();
    return true;
}

bool TFPADFInc::entraPainelItem()
{
    // The three codes identify both the stock row and the document line, so the prefill cannot
    // start without them. The first blank one gets the focus.
    const std::pair<QLineEdit *, const char *> exigidos[] = {
        {ui->EdCodProd, "produto"}, {ui->EdCodCor, "cor"}, {ui->EdCodTipo, "tipo"}};
    for (const auto &[e, nome] : exigidos)
        if (e->text().trimmed().isEmpty()) {
            MsgErro(QStringLiteral("Tem que ser informado ") + QString::fromLatin1(nome));
            e->setFocus();
            return false;
        }
    // Stock first, stored line second: when the product is already in the document, its line
    // overwrites the stock's prices and weights with what was saved.
    preencheDoEstoque();
    preencheDaLinha();
    return true;
}

// The CST's origin and taxation code chosen in their lists.
void TFPADFInc::escolheCST(const QString &cst)
{
    // The first character is the origin and the rest the taxation: "060" selects origin 0 and, in
    // the other list, the entry with 60 before the " - ". A code of one character sets the origin
    // alone.
    escolhePorCodigo(ui->CBoxOrigem, cst.left(1), 1);
    for (int i = 0; i < ui->CBoxTribICMS->count(); ++i)
        if (ui->CBoxTribICMS->itemText(i).section(QStringLiteral(" - "), 0, 0).trimmed() == cst.mid(1) && cst.size() > 1)
            ui->CBoxTribICMS->setCurrentIndex(i);
}

// A unit that is not in the list leaves the current choice, where escolhePorCodigo would fall to
// entry 0.
void TFPADFInc::escolheUnidade(const QString &unid)
{
    const int u = ui->CBoxUnid->findText(unid);
    if (u >= 0)
        ui->CBoxUnid->setCurrentIndex(u);
}

// The fields a stock row and a stored line both fill: code, name, description, unit, CFOP,
// CF, NCM, CST and the ICMS and IPI codes.
void TFPADFInc::preencheComum(const df::ItemLido &lido)
{
    const df::ItemDF &i = lido.item;
    ui->EdCodProd->setText(i.codProd);
    ui->EdProd->setText(i.prod);
    ui->EdDescr->setText(i.descricao);
    escolheUnidade(i.unid);
    ui->MEdCFOP->setText(i.cfop);
    ui->EdCF->setText(i.cf);
    ui->EdNCM->setText(i.ncm);
    escolheCST(lido.cst);
    escolhePorCodigo(ui->CBoxCodICMS, i.codIcms);
    escolhePorCodigo(ui->CBoxATipoICMS, i.aTipo);
    escolhePorCodigo(ui->CBoxCodIPI, i.codIpi);
}

// Leaves the fields alone when the stock has no such row. The quantity is not touched, as the
// stock row does not supply one.
void TFPADFInc::preencheDoEstoque()
{
    const int dec = df::Decimais();
    const std::optional<df::ItemLido> lido =
        df::ItemDoEstoque(ui->EdCodProd->text().trimmed(), ui->EdCodCor->text().trimmed(), ui->EdCodTipo->text().trimmed());
    if (!lido)
        return;
    preencheComum(*lido);
    const df::ItemDF &i = lido->item;
    // The search ignores case, so the codes are rewritten as stored.
    ui->EdCodCor->setText(i.codCor);
    ui->EdCodTipo->setText(i.codTipo);
    MostraInc(ui->REdVrBruto, i.v.vrBruto, dec);
    MostraInc(ui->REdVrLiq, i.v.vrLiq, dec);
    MostraInc(ui->REdPesoBrutoUn, i.v.pesoBruto, 3);
    MostraInc(ui->REdPesoLiqUn, i.v.pesoLiq, 3);
    MostraInc(ui->REdAICMSAgre, i.v.aAgre, dec);
}

// Adds what only the stored line has, such as the quantity and the tax bases. Without such a line
// the values from the stock remain.
void TFPADFInc::preencheDaLinha()
{
    const int dec = df::Decimais();
    const std::optional<df::ItemLido> lido = df::ItemDoDocumento(
        numeroDoc_, ui->EdCodProd->text().trimmed(), ui->EdCodCor->text().trimmed(), ui->EdCodTipo->text().trimmed());
    if (!lido)
        return;
    preencheComum(*lido);
    const df::ItemDF &i = lido->item;
    MostraInc(ui->REdQuant, i.v.quant, dec);
    MostraInc(ui->REdVrBruto, i.v.vrBruto, dec);
    MostraInc(ui->REdVrLiq, i.v.vrLiq, dec);
    MostraInc(ui->REdPesoBrutoUn, i.v.pesoBruto, 3);
    MostraInc(ui->REdPesoLiqUn, i.v.pesoLiq, 3);
    MostraInc(ui->REdNBaseICMS, i.v.nBase, dec);
    MostraInc(ui->REdNICMS, i.v.nAliq, 2);
    MostraInc(ui->REdAICMSAgreBase, i.v.aAgreBase, dec);
    MostraInc(ui->REdAICMSAgre, i.v.aAgre, 2);
    MostraInc(ui->REdAICMS, i.v.aAliq, 2);
    MostraInc(ui->REdIBaseICMS, i.v.iBase, dec);
    MostraInc(ui->REdIICMS, i.v.iAliq, 2);
    escolhePorCodigo(ui->CBoxITipoICMS, i.iTipo);
    MostraInc(ui->REdBaseIPI, i.v.baseIpi, dec);
    MostraInc(ui->REdIIPI, i.v.iIpi, 2);
    MostraInc(ui->REdOIPI, i.v.oIpi, 2);
    MostraInc(ui->REdNIPI, i.v.nIpi, 2);
    // Called explicitly because a field whose text did not change raises no textChanged.
    recalculaItem();
}

// Collects the three item pages as they stand, for the calculation and for the write alike. The
// coded lists give the shown entry, not the bare code.
df::ItemDF TFPADFInc::item() const
{
    df::ItemDF i;
    i.codProd = ui->EdCodProd->text().trimmed();
    i.prod = ui->EdProd->text().trimmed();
    i.descricao = ui->EdDescr->text();
    i.codCor = ui->EdCodCor->text().trimmed();
    i.codTipo = ui->EdCodTipo->text().trimmed();
    i.unid = ui->CBoxUnid->currentText();
    i.cfop = TextoSemMascara(ui->MEdCFOP);
    i.cf = ui->EdCF->text().trimmed();
    i.ncm = ui->EdNCM->text().trimmed();
    i.origem = ui->CBoxOrigem->currentText();
    i.tribIcms = ui->CBoxTribICMS->currentText();
    i.codIcms = ui->CBoxCodICMS->currentText();
    i.aTipo = ui->CBoxATipoICMS->currentText();
    i.iTipo = ui->CBoxITipoICMS->currentText();
    i.codIpi = ui->CBoxCodIPI->currentText();
    const int dec = df::Decimais();
    i.v.quant = ValorDoCampo(ui->REdQuant);
    i.v.vrBruto = ValorDoCampo(ui->REdVrBruto);
    i.v.vrLiq = ValorDoCampo(ui->REdVrLiq);
    i.v.nBase = ValorDoCampo(ui->REdNBaseICMS);
    i.v.nAliq = ValorDoCampo(ui->REdNICMS);
    i.v.aAgreBase = ValorDoCampo(ui->REdAICMSAgreBase);
    i.v.aAgre = ValorDoCampo(ui->REdAICMSAgre);
    // Computed from aAgreBase and aAgre, not read back from REdABaseICMS, which displays the
    // result.
    i.v.aBase = df::BaseAgregada(i.v.aAgreBase, i.v.aAgre, dec);
    i.v.aAliq = ValorDoCampo(ui->REdAICMS);
    i.v.iBase = ValorDoCampo(ui->REdIBaseICMS);
    i.v.iAliq = ValorDoCampo(ui->REdIICMS);
    i.v.baseIpi = ValorDoCampo(ui->REdBaseIPI);
    i.v.iIpi = ValorDoCampo(ui->REdIIPI);
    i.v.oIpi = ValorDoCampo(ui->REdOIPI);
    i.v.nIpi = ValorDoCampo(ui->REdNIPI);
    i.v.pesoBruto = ValorDoCampo(ui->REdPesoBrutoUn);
    i.v.pesoLiq = ValorDoCampo(ui->REdPesoLiqUn);
    return i;
}

// Runs when an editable decimal field of the item changes, so it writes result fields and none of
// the fields that item() reads.
void TFPADFInc::recalculaItem()
{
    const int dec = df::Decimais();
    const df::ItemDF i = item();
    const df::ValoresLinha v = df::CalculaLinha(i.v, dec);
    // Holds back the signals of REdABaseICMS until the method ends, so showing the base does not
    // start another calculation.
    const QSignalBlocker b1(ui->REdABaseICMS);
    MostraInc(ui->REdTotalBruto, v.totalBruto, dec);
    MostraInc(ui->REdTotalLiq, v.totalLiq, dec);
    MostraInc(ui->REdNVrICMS, v.nVrIcms, dec);
    MostraInc(ui->REdABaseICMS, i.v.aBase, dec);
    MostraInc(ui->REdAVrICMS, v.aVrIcms, dec);
    MostraInc(ui->REdIVrICMS, v.iVrIcms, dec);
    MostraInc(ui->REdIVrIPI, v.iVrIpi, dec);
    MostraInc(ui->REdOVrIPI, v.oVrIpi, dec);
    MostraInc(ui->REdNVrIPI, v.nVrIpi, dec);
    // the aggregated and import kinds only go with their base
    ui->CBoxATipoICMS->setEnabled(!i.v.aBase.ehZero());
    ui->CBoxITipoICMS->setEnabled(!i.v.iBase.ehZero());
}

// Leaving a value of the item's page: the totals, then the normal ICMS base: an empty one
// takes the net total; another one, when the quantity or the net price changed it, only
// after the user agrees.
bool TFPADFInc::saiValorProduto(QLineEdit *campo)
{
    const int dec = df::Decimais();
    recalculaItem();
    // Taken as text, so that the comparison below is made at the document's decimals.
    const QString totalLiq = df::CalculaLinha(item().v, dec).totalLiq.paraTexto(dec);
    const Fixo base = ValorDoCampo(ui->REdNBaseICMS);
    // With a net total of 50.00, an empty base becomes 50.00. A new quantity that brings the total
    // to 60.00 then finds a base of 50.00, which the user may have typed, and asks before
    // replacing it. The gross price and the weights raise no question.
    if (base.ehZero()) {
        ui->REdNBaseICMS->setText(totalLiq);
    } else if ((campo == ui->REdQuant || campo == ui->REdVrLiq) && base.paraTexto(dec) != totalLiq
               && MsgSimNao(QStringLiteral("Base Cálc. ICMS Normal : ") + base.paraTexto(dec) + QStringLiteral("\r")
                            + QStringLiteral("Valor Liquído : ") + totalLiq + QStringLiteral("\r\r")
                            + QStringLiteral("Deseja alterar base de cálculo ?"))) {
        ui->REdNBaseICMS->setText(totalLiq);
    }
    return true;
}

// Leaving the normal base or rate: a zero rate takes the CFOP's.
bool TFPADFInc::saiValorICMS()
{
    // Zero counts as not filled, so a rate typed as 0 takes the CFOP's rate as well.
    if (ValorDoCampo(ui->REdNICMS).ehZero())
        MostraInc(ui->REdNICMS, aliqICMSCFOP(), df::Decimais());
    recalculaItem();
    return true;
}

// The item's CFOP when it has one, else the document's first; the rate for the client's kind.
Fixo TFPADFInc::aliqICMSCFOP() const
{
    QString cfop = TextoSemMascara(ui->MEdCFOP);
    // Looks for a digit rather than for empty text, so a CFOP field holding blanks also falls back
    // to the document's.
    if (!std::any_of(cfop.cbegin(), cfop.cend(), [](QChar c) { return c.isDigit(); }))
        cfop = TextoSemMascara(ui->MEdCFOP1);
    // The second argument is true for a person identified by CPF, the kind RGrpPJ1 marks.
    return df::AliqICMSCFOP(cfop, ui->RGrpPJ1->isChecked());
}

void TFPADFInc::BtnAcresItemClick()
{
    if (ui->EdCodProd->text().trimmed().isEmpty()) {
        MsgErro(QStringLiteral("Tem que ser informado produto"));
        vaiPara(df::PgProduto, ui->EdCodProd);
        return;
    }
    df::LimiteLinhas lim;
    // The client's SUFRAMA and Simples marks go along from the screen, since a new document has no
    // stored header that could supply them.
    lim.suframa = !ui->EdSuframa->text().trimmed().isEmpty();
    lim.simples = ui->CBxCLSimples->isChecked();
    lim.maximo = Controle::InteiroDoControle(QStringLiteral("DFEQTITEM"));
    // A refused line leaves the pages as typed, ready to be corrected. The last argument is true
    // while the header has not been loaded from the database.
    if (!MostraResultado(df::GravaItem(numeroDoc_, item(), lim, !carregado_)))
        return;
    const int n = df::ContaItens(numeroDoc_);
    // Counted after the write: with a limit of 10, the tenth item is stored and brings the notice.
    if (n >= lim.maximo)
        MsgCuidado(df::MsgItensCompletos(n, lim.maximo));
    fechamentoItem();
}

void TFPADFInc::BtnElimItemClick()
{
    const int row = ui->DBGrdItens->currentRow();
    if (row >= 0) {
        // Grid columns follow GradeItens: 0, 2 and 3 are product, colour and kind, the key of the
        // line, and 1 is the name.
        auto t = [this, row](int c) { return ui->DBGrdItens->item(row, c) ? ui->DBGrdItens->item(row, c)->text() : QString(); };
        if (MsgSimNao(QStringLiteral("Produto : ") + t(0) + QStringLiteral(" - ") + t(1) + QStringLiteral("\r")
                      + QStringLiteral("Cor : ") + t(2) + QStringLiteral("\r") + QStringLiteral("Tipo : ") + t(3)
                      + QStringLiteral("\r\r") + QStringLiteral("Confirma Exclusão ?")))
            MostraResultado(df::ExcluiItem(numeroDoc_, t(0), t(2), t(3)));
    }
    // Runs after a "Não" too, and when no row is selected.
    fechamentoItem();
}

void TFPADFInc::limpaItem()
{
    const int dec = df::Decimais();
    const QString zero = Fixo().paraTexto(dec);
    for (QWidget *pag : {ui->TabProduto, ui->TabProdICMS, ui->TabProdIPI}) {
        for (QLineEdit *e : pag->findChildren<QLineEdit *>())
            e->setText(e->objectName().startsWith(QLatin1String("REd")) ? zero : QString());
        for (QComboBox *c : pag->findChildren<QComboBox *>())
            c->setCurrentIndex(0);
    }
    // After the loop, which wrote the weights with the document's decimals.
    ui->REdPesoBrutoUn->setText(QStringLiteral("0,000"));
    ui->REdPesoLiqUn->setText(QStringLiteral("0,000"));
}

void TFPADFInc::fechamentoItem()
{
    // Common end of adding and removing: the database already has the new state, which the sums
    // and the grid read. The add button then stays off until something is typed again.
    limpaItem();
    somaItens();
    atualizaItens();
    BtnAcresItem->setEnabled(false);
    if (MsgSimNao(QStringLiteral("Lançar outro item ?")))
        vaiPara(df::PgProduto, ui->EdCodProd);
    else
        vaiPara(df::PgTotais, ui->RGrpDescPorc0);
}

void TFPADFInc::atualizaItens()
{
    const int dec = df::Decimais();
    QTableWidget *g = ui->DBGrdItens;
    // Dropping the rows also deletes their cells; the grid is rebuilt from the database.
    g->setRowCount(0);
    for (const QStringList &linha : df::GradeItens(numeroDoc_, dec)) {
        const int r = g->rowCount();
        g->insertRow(r);
        for (int c = 0; c < linha.size() && c < g->columnCount(); ++c)
            g->setItem(r, c, CelulaInc(linha.at(c)));
    }
    if (g->rowCount() > 0)
        g->setCurrentCell(0, 0);
    // Three rows show as 0003.
    ui->LblTotalItens->setText(QStringLiteral("Total de Itens : ") + ZeroEsquerda(QString::number(g->rowCount()), 4));
    BtnElimItem->setEnabled(g->rowCount() > 0);
}

// The header from the document's lines (after a line is added or removed, F5, a discount
// that reduces the bases): sums and totals, the volume count and the shipment's weights.
void TFPADFInc::somaItens()
{
    const df::TotaisPADF t = mostraTotais();
    // With DFEQTVOLQTITEM on, the volume count is the sum of the quantities and replaces what was
    // typed.
    if (Controle::SimDoControle(QStringLiteral("DFEQTVOLQTITEM")))
        ui->IEdQtVol->setText(QString::number(t.somas.quant.paraInteiro()));
    // a zero sum leaves the typed weight
    if (!t.somas.pesoBruto.ehZero())
        MostraInc(ui->REdPesoBruto, t.somas.pesoBruto, 3);
    if (!t.somas.pesoLiq.ehZero())
        MostraInc(ui->REdPesoLiq, t.somas.pesoLiq, 3);
}

// Leaving freight, insurance, expenses or the discount: the discount's other half and the
// totals; with the discount in the bases, the header sums again.
void TFPADFInc::saiValorTotais()
{
    // A discount that reduces the bases goes through somaItens, which also refreshes the volumes
    // and weights; otherwise the totals are enough.
    if (ui->RGrpDescAliq0->isChecked())
        somaItens();
    else
        mostraTotais();
}

df::TotaisPADF TFPADFInc::mostraTotais()
{
    const int dec = df::Decimais();
    // Takes the typed values from the widgets and the lines from the database. No Simples credit
    // is passed, as it is asked for when saving.
    const df::TotaisPADF t = df::CalculaTotaisPADF(dados());
    MostraInc(ui->REdTNBaseICMS, t.cab.nBase, dec);
    MostraInc(ui->REdTNVrICMS, t.cab.nVrIcms, dec);
    MostraInc(ui->REdTABaseICMS, t.cab.aBase, dec);
    MostraInc(ui->REdTAVrICMS, t.cab.aVrIcms, dec);
    MostraInc(ui->REdTIBaseICMS, t.cab.iBase, dec);
    MostraInc(ui->REdTIVrICMS, t.cab.iVrIcms, dec);
    MostraInc(ui->REdTBaseIPI, t.cab.baseIpi, dec);
    MostraInc(ui->REdTIVrIPI, t.cab.iVrIpi, dec);
    MostraInc(ui->REdTOVrIPI, t.cab.oVrIpi, dec);
    MostraInc(ui->REdTNVrIPI, t.cab.nVrIpi, dec);
    MostraInc(ui->REdTVrOutros, t.calc.vrOutros, dec);
    MostraInc(ui->REdValor, t.cab.valor, dec);
    MostraInc(ui->REdVrLiqDF, t.calc.vrLiqDF, dec);
    MostraInc(ui->REdVrDF, t.calc.vrDF, dec);
    // Writes only the derived half of the discount, so the field the user types in is not
    // rewritten by the calculation.
    if (ui->RGrpDescPorc0->isChecked())
        MostraInc(ui->REdVrDescont, t.cab.vrDescont, dec);
    else
        MostraInc(ui->REdDescont, t.descont, 2);
    // Returned so that somaItens can use the same sums without a second read.
    return t;
}

} // namespace vx
