/*
 * Opens one issued document by its number, shows it on read-only pages and then lists it, cancels
 * its NF-e or sends it again by e-mail, as Modo says. PnlDocFiscalExit is the way in: it checks
 * and zero-fills the number, looks it up in AIDF when NF-e is not in use, opens the document and
 * has mostraDocumento copy the header to the widgets. BtnListarClick goes through the same path
 * before it dispatches, so lista, cancela and reenvia can read the header from the shared dataset
 * FModuleSif->IBDSPADF. FormShow closes the shared datasets and returns the form to its waiting
 * state, which is why it also ends each action.
 */
#include "fiscal_issued/tfpadfprint.h"

#include "ui_TFPADFPrint.h"

#include "core/controle.h"
#include "core/db/campo.h"
#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/loc/grade_conjunto.h"
#include "core/mensagens.h"
#include "core/modulos/modulos.h"
#include "core/relogio.h"
#include "core/ui/modal.h"
#include "core/usecundaria.h"
#include "core/usecundaria_dados.h"
#include "fiscal_issued/df_regras.h"
#include "fiscal_issued/impressao_df.h"

#include <QComboBox>
#include <QFrame>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>

namespace vx {

namespace {

// The radio button of a group by its index (the buttons are named <group>_<index>).
void prtMarcaRadio(QWidget *grupo, int indice)
{
    // Index 2 of RGrpFrete looks for the button RGrpFrete_2. When there is no such button the
    // group keeps the choice it had.
    if (auto *r = grupo->findChild<QRadioButton *>(grupo->objectName() + QLatin1Char('_') + QString::number(indice)))
        r->setChecked(true);
}

// The item whose first two characters are the stored code (none when no item has it).
void prtEscolhePorCodigo(QComboBox *c, const QString &codigo)
{
    const QString cod = codigo.trimmed();
    // The code is compared as stored, with no zero added: "01" finds an item starting with "01",
    // while "1" does not. A blank code matches nothing and leaves the combo without a selection.
    for (int i = 0; i < c->count(); ++i)
        if (!cod.isEmpty() && c->itemText(i).left(2) == cod.left(2)) {
            c->setCurrentIndex(i);
            return;
        }
    c->setCurrentIndex(-1);
}

// Least width in pixels of the number field: 3 digits or fewer give 25, 6 give 45, 10 or more give
// 70. FormCreate widens it when the font needs more.
int prtLarguraNumero(int digitos)
{
    if (digitos <= 3)
        return 25;
    switch (digitos) {
    case 4: return 30;
    case 5: return 40;
    case 6: return 45;
    case 7: return 50;
    case 8: return 55;
    case 9: return 60;
    default: return 70;
    }
}

// A column the dataset does not have gives an empty text, so callers need not test for it.
QString prtTexto(db::DataSet *ds, const char *coluna)
{
    db::Campo *c = ds->procuraCampo(QLatin1String(coluna));
    return c ? c->asString() : QString();
}

// A missing or null column is shown as a default Fixo with the asked decimals, so the field is not
// left blank.
QString prtValor(db::DataSet *ds, const char *coluna, int casas)
{
    db::Campo *c = ds->procuraCampo(QLatin1String(coluna));
    return (c && !c->isNull() ? c->asFixo() : Fixo()).paraTexto(casas);
}

// A null date gives an empty text instead of the formatting of a date that is not there.
QString prtData(db::DataSet *ds, const char *coluna)
{
    db::Campo *c = ds->procuraCampo(QLatin1String(coluna));
    return c && !c->isNull() ? c->asDate().toString(QStringLiteral("dd/MM/yy")) : QString();
}

} // namespace

TFPADFPrint::TFPADFPrint(QWidget *pai) : FormBase(pai), ui(new Ui::TFPADFPrint)
{
    ui->setupUi(this);
    defineTabelas({QStringLiteral("PADF")});
    PnlDocFiscal = ui->PnlDocFiscal;
    EdCodigo = ui->EdCodigo;
    BtnListar = ui->BtnListar;
    BtnCanc = ui->BtnCanc;
    Btn_eMail = ui->Btn_eMail;
    BtnAband = ui->BtnAband;
    PageControl1 = ui->PageControl1;

    // The pages only show the document: nothing there takes the focus or a change.
    for (QLineEdit *e : PageControl1->findChildren<QLineEdit *>()) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    for (QComboBox *c : PageControl1->findChildren<QComboBox *>())
        c->setEnabled(false);
    for (QRadioButton *r : PageControl1->findChildren<QRadioButton *>())
        r->setEnabled(false);
    ui->MemoObs->setReadOnly(true);
    ui->MemoObs->setFocusPolicy(Qt::NoFocus);
    for (QTableView *g : {ui->DBGridItem, ui->DBGridRec})
        g->setFocusPolicy(Qt::NoFocus);
    // The grids are tied once to datasets shared through the modules. Whoever opens or closes
    // those datasets has to call atualiza afterwards, as FormShow and mostraDocumento do.
    gradeItens_ = GradeConjunto::liga(
        ui->DBGridItem, FModuleSif->IBDSPADFItem,
        {{QStringLiteral("CODPROD")}, {QStringLiteral("PROD")}, {QStringLiteral("CODCOR")}, {QStringLiteral("CODTIPO")},
         {QStringLiteral("UNID")}, {QStringLiteral("QUANT")}, {QStringLiteral("VRLIQ")}, {QStringLiteral("TotalLiq")}});
    gradeRec_ = GradeConjunto::liga(ui->DBGridRec, FModuleDoc->IBDSRec,
                                    {{QStringLiteral("CODIGO"), QStringLiteral("Nº Documento")},
                                     {QStringLiteral("DTVENC")},
                                     {QStringLiteral("VALOR")},
                                     {QStringLiteral("JRMES"), QStringLiteral("Juro (%)")},
                                     {QStringLiteral("VRJURO"), QStringLiteral("Juro Dia")}});

    // texto is written only after the box is accepted, so a cancelled box leaves the caller's text
    // as it was.
    pedeTexto = [this](const QString &titulo, const QString &rotulo, QString &texto) {
        QInputDialog caixa(this);
        caixa.setWindowTitle(titulo);
        caixa.setLabelText(rotulo);
        caixa.setInputMode(QInputDialog::TextInput);
        caixa.setTextValue(texto);
        caixa.setOkButtonText(QStringLiteral("OK"));
        caixa.setCancelButtonText(QStringLiteral("Cancelar"));
        if (ExecutaModal(caixa) != QDialog::Accepted)
            return false;
        texto = caixa.textValue();
        return true;
    };

    configuraCampos();
    defineBotaoAbandonar(BtnAband);
    acaoSaida(EdCodigo, [this] { return PnlDocFiscalExit(); });
    // The three buttons share one handler because Modo, and not the button, selects the action;
    // FormShow leaves visible just the one that belongs to the mode.
    for (QPushButton *b : {BtnListar, BtnCanc, Btn_eMail})
        connect(b, &QPushButton::clicked, this, [this] { BtnListarClick(); });
    connect(BtnAband, &QPushButton::clicked, this, [this] { reject(); });
    // Comes last because it measures the font of EdCodigo and resizes PnlDocFiscal, whose pointers
    // are assigned above.
    FormCreate();
}

TFPADFPrint::~TFPADFPrint()
{
    delete ui;
}

// One exchange object serves the form until it is destroyed, so whatever is set on it through this
// reference stays in force for later actions.
nfe::TQUELTANFe &TFPADFPrint::troca()
{
    if (!nfe_)
        nfe_ = std::make_unique<nfe::TQUELTANFe>(nfe::CNPJEmpresa());
    return *nfe_;
}

void TFPADFPrint::FormCreate()
{
    usaNFe_ = Controle::SimDoControle(QStringLiteral("NFe_Use"));
    if (usaNFe_)
        troca();
    dec_ = df::Decimais();
    // The widths by number of digits were set for a small font: here they are the least,
    // grown so that the digits and the panel's caption are seen whole.
    const int digitos = df::DigitosNumero();
    const QFontMetrics fm(EdCodigo->font());
    // The larger of the table's width and the measured digits wins. With 6 digits the table gives
    // 45; if a zero is 8 pixels wide, the text needs 48 + 14 = 62, and 62 is used. The inner qMax
    // measures at least one digit when the count is 0.
    const int largura = qMax(prtLarguraNumero(digitos), fm.horizontalAdvance(QString(qMax(digitos, 1), QLatin1Char('0'))) + 14);
    EdCodigo->setFixedWidth(largura);
    auto *rotulo = PnlDocFiscal->findChild<QLabel *>(QStringLiteral("LblCodigo"));
    const int margens = PnlDocFiscal->layout() ? PnlDocFiscal->layout()->contentsMargins().left() +
                                                     PnlDocFiscal->layout()->contentsMargins().right() +
                                                     PnlDocFiscal->layout()->spacing()
                                               : 0;
    // Beside the field the panel keeps 105 pixels, or more when the caption needs it: a caption of
    // 90 with margins and spacing of 30 takes 120.
    PnlDocFiscal->setFixedWidth(largura + qMax(105, (rotulo ? rotulo->sizeHint().width() : 0) + margens));
}

void TFPADFPrint::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    FormShow();
}

QString TFPADFPrint::numero() const
{
    return EdCodigo->text().trimmed();
}

void TFPADFPrint::FormShow()
{
    BtnListar->setVisible(Modo == Listar);
    BtnCanc->setVisible(Modo == CancelarNFe);
    Btn_eMail->setVisible(Modo == ReenviarEmail);
    // The datasets are closed before the grids are refreshed, so that the rows of the previous
    // document do not stay on screen.
    FModuleSif->IBDSPADF->close();
    FModuleSif->IBDSPADFItem->close();
    FModuleDoc->IBDSRec->close();
    gradeItens_->atualiza();
    gradeRec_->atualiza();

    for (QLineEdit *e : PageControl1->findChildren<QLineEdit *>()) {
        const QString nome = e->objectName();
        if (nome.startsWith(QLatin1Char('R')))
            e->setText(FormataValor(dec_, 0));
        else if (nome.startsWith(QLatin1Char('I')))
            e->setText(QStringLiteral("0"));
        else
            e->clear();
    }
    for (QComboBox *c : PageControl1->findChildren<QComboBox *>())
        c->setCurrentIndex(0);
    for (QWidget *g : {static_cast<QWidget *>(ui->RGrpFatura), static_cast<QWidget *>(ui->RGrpDescPorc),
                       static_cast<QWidget *>(ui->RGrpDescAliq), static_cast<QWidget *>(ui->RGrpFrete),
                       static_cast<QWidget *>(ui->RGrpTrTipo)})
        prtMarcaRadio(g, 0);
    const QString hoje = HojeLocal().toString(QStringLiteral("dd/MM/yy"));
    ui->MEdDtEmissao->setText(hoje);
    ui->MEdDtSaida->setText(hoje);
    ui->MEdHsSaida->setText(AgoraLocal().time().toString(QStringLiteral("hh:mm")));
    // The weights are shown with three decimals, so they replace the zero with dec_ decimals that
    // the loop above has just written.
    ui->REdPesoBruto->setText(QStringLiteral("0,000"));
    ui->REdPesoLiq->setText(QStringLiteral("0,000"));
    ui->MemoObs->clear();
    PageControl1->setCurrentIndex(0);

    // Rows with Flag 3 are left out of the proposal, as they are in the AIDF lookup. The number is
    // only proposed here: its document is opened when the field is left or the button is clicked.
    EdCodigo->setText(BuscaMaiorValor(QStringLiteral("Codigo"), QStringLiteral("PADF"), QStringLiteral("Flag <> 3"), false,
                                      false, df::DigitosNumero()));
    EdCodigo->setFocus();
    EdCodigo->selectAll();
}

// With NF-e in use the AIDF is not consulted. On a refusal FormShow has already replaced the
// number in the field by the proposed one, so the caller must stop there and not read numero()
// again for the refused document.
bool TFPADFPrint::confereAIDF(const QString &numero)
{
    if (usaNFe_)
        return true;
    // The number is compared as text, so it has to arrive already filled with zeros to the stored
    // length.
    const int n = FModule->conexao()
                      ->valor(QStringLiteral("select count(*) from AIDF where Flag <> 3 and CodDF = cast(? as varchar(10))"),
                              {numero})
                      .toInt();
    if (n > 0)
        return true;
    MsgErro(QStringLiteral("Documento fiscal não informado no AIDF"));
    FormShow();
    return false;
}

// Returns true only with the document open in the shared datasets and shown on the pages.
// BtnListarClick relies on this before it acts.
bool TFPADFPrint::PnlDocFiscalExit()
{
    const QString t = numero();
    if (!ValidaInteiro(t, true))
        return false;
    // Zero covers "0" and "000", and also a text too large for 64 bits, for which toLongLong gives
    // 0.
    if (t.toLongLong() == 0) {
        MsgErro(QStringLiteral("Tem que ser informado número do documento fiscal"));
        return false;
    }
    // With 6 digits "123" becomes "000123". The filled text goes back to the field before the
    // lookups, so that numero() later returns the same key that was searched.
    const QString n = ZeroEsquerda(t, df::DigitosNumero());
    EdCodigo->setText(n);
    if (!confereAIDF(n))
        return false;
    if (!df::AbreDocumento(n)) {
        MsgErro(QStringLiteral("Documento fiscal não localizado"));
        FormShow();
        return false;
    }
    mostraDocumento();
    return true;
}

// Expects AbreDocumento to have succeeded, since it reads the header straight from the shared
// dataset. The grids are refreshed first, then each widget is filled from its column.
void TFPADFPrint::mostraDocumento()
{
    db::DataSet *h = FModuleSif->IBDSPADF;
    gradeItens_->atualiza();
    gradeRec_->atualiza();
    prtEscolhePorCodigo(ui->CBoxOperacao, prtTexto(h, "OPERACAO"));
    prtEscolhePorCodigo(ui->CBoxModelo, prtTexto(h, "MODELO"));
    prtEscolhePorCodigo(ui->CBoxSituacao, prtTexto(h, "SITUACAO"));
    prtEscolhePorCodigo(ui->CBoxRefMotivo, prtTexto(h, "REFMOTIVO"));
    // findText gives -1 for a state that is not in the list, and qMax turns that into the first
    // item; the combos above are left without a selection instead.
    ui->CBoxTrUFVeic->setCurrentIndex(qMax(0, ui->CBoxTrUFVeic->findText(prtTexto(h, "TRUFVEIC").trimmed())));
    // An empty or non-numeric column becomes 0 through toInt, which marks the first button of the
    // group.
    prtMarcaRadio(ui->RGrpFatura, prtTexto(h, "FATURA").toInt());
    prtMarcaRadio(ui->RGrpDescPorc, prtTexto(h, "DESCPORC").toInt());
    prtMarcaRadio(ui->RGrpDescAliq, prtTexto(h, "DESCALIQ").toInt());
    prtMarcaRadio(ui->RGrpFrete, prtTexto(h, "FRETE").toInt());
    prtMarcaRadio(ui->RGrpTrTipo, prtTexto(h, "TRTIPO").toInt());

    const struct {
        QLineEdit *e;
        const char *coluna;
    } textos[] = {{ui->EdCGFSubst, "CGFSUBST"},   {ui->MEdCFOP1, "CFOP1"},       {ui->MEdCFOP2, "CFOP2"},
                  {ui->MEdCFOP3, "CFOP3"},        {ui->MEdCFOP4, "CFOP4"},       {ui->EdCFOPDescr, "CFOPDESCR"},
                  {ui->MEdHsSaida, "HSSAIDA"},    {ui->EdCodCliente, "CODCLIENTE"}, {ui->EdCliente, "CLIENTE"},
                  {ui->EdCNPJ_CPF, "CNPJ_CPF"},   {ui->EdCidade, "CIDADE"},      {ui->IEdQtVol, "QTVOL"},
                  {ui->EdEspecie, "ESPECIE"},     {ui->EdMarca, "MARCA"},        {ui->EdNumero, "NUMERO"},
                  {ui->EdTrIdent, "TRIDENT"},     {ui->EdTransp, "TRANSP"},      {ui->EdTrEnder, "TRENDER"},
                  {ui->MEdTrPlaca, "TRPLACA"},    {ui->EdTrCidade, "TRCIDADE"},  {ui->EdTrUF, "TRUF"},
                  {ui->EdRefObs, "REFOBS"},       {ui->EdRefDocIni, "REFDOCINI"}, {ui->EdRefDocFim, "REFDOCFIM"}};
    // The text is read by column name, so a new field on the page needs just one more pair in the
    // table above.
    for (const auto &t : textos)
        t.e->setText(prtTexto(h, t.coluna));
    // A null volume count arrives as an empty text, and this count is shown as 0 like the other
    // whole numbers.
    if (ui->IEdQtVol->text().isEmpty())
        ui->IEdQtVol->setText(QStringLiteral("0"));
    ui->MEdDtEmissao->setText(prtData(h, "DTEMISSAO"));
    ui->MEdDtSaida->setText(prtData(h, "DTSAIDA"));

    const struct {
        QLineEdit *e;
        const char *coluna;
        int casas;
    } valores[] = {{ui->REdDescont, "DESCONT", 2},  {ui->REdVrDescont, "VRDESCONT", 2}, {ui->REdVrFrete, "VRFRETE", 2},
                   {ui->REdVrSeguro, "VRSEGURO", 2}, {ui->REdVrOutras, "VROUTRAS", 2},  {ui->REdVrDF, "VrDF", 2},
                   {ui->REdValor, "VALOR", 2},       {ui->REdVrLiqDF, "VrLiqDF", 2},    {ui->REdPesoBruto, "PESOBRUTO", 3},
                   {ui->REdPesoLiq, "PESOLIQ", 3}};
    for (const auto &v : valores)
        v.e->setText(prtValor(h, v.coluna, v.casas));

    // The note is kept in pieces over five columns. They are joined in order with no separator, so
    // a text that runs on from one column to the next reads as one.
    QString obs;
    for (const char *c : {"OBS1", "OBS2", "OBS3", "OBS4", "OBS5"})
        obs += prtTexto(h, c);
    ui->MemoObs->clear();
    if (!obs.trimmed().isEmpty())
        ui->MemoObs->setPlainText(obs);
    PageControl1->setCurrentIndex(0);
}

// Runs the number's exit action again, so the action works on what the field holds at the click
// and not on a document opened earlier.
void TFPADFPrint::BtnListarClick()
{
    if (!PnlDocFiscalExit())
        return;
    // Copied before the action because FormShow puts another number in the field.
    const QString n = numero();
    // Only listing is refused for a reconfigured document; cancelling and sending by e-mail go on.
    if (Modo == Listar && df::DocumentoReconfigurado(n)) {
        MsgCuidado(QString::fromUtf8(df::MsgReconfigurada));
        FormShow();
        return;
    }
    if (!confereAIDF(n))
        return;
    if (!df::AbreDocumento(n)) {
        MsgErro(QStringLiteral("Documento fiscal não localizado"));
        FormShow();
        return;
    }
    switch (Modo) {
    case CancelarNFe:
        cancela(n);
        break;
    case ReenviarEmail:
        reenvia(n);
        break;
    // Modo is a plain int, so this branch takes Listar and also a value outside the enumeration.
    default:
        lista(n);
        break;
    }
    // Reached after a refusal or a cancelled box inside the action as well, so the three methods
    // below can simply return.
    FormShow();
}

void TFPADFPrint::lista(const QString &n)
{
    db::DataSet *h = FModuleSif->IBDSPADF;
    const QString op = prtTexto(h, "OPERACAO").trimmed();
    // The operation code must be exactly 01 or 03 once trimmed; an empty one is refused too.
    if (op != QLatin1String("01") && op != QLatin1String("03")) {
        MsgErro(QStringLiteral("Documento fiscal só pode ser listado quando a natureza da operação for igual a \r"
                               "   01 - Ent. mercadoria -  DF emitido pelo contribuinte;\r"
                               "   03 - Saída de mercadoria"));
        return;
    }
    // Without NF-e this is only a repeat print: PRINT must already be "Sim", or the user is sent
    // to the menu option that lists the document first.
    if (!usaNFe_) {
        if (prtTexto(h, "PRINT").trimmed() != QLatin1String("Sim")) {
            MsgErro(QStringLiteral("Documento fiscal ainda não foi listado no menu \"Pedido\", opção \"Documento Fiscal "
                                   "Emitido...\""));
            return;
        }
        df::ListaDocumento(n);
        return;
    }
    nfe::ReimprimeDANFE(troca(), n);
}

void TFPADFPrint::cancela(const QString &n)
{
    // Starts from the justification stored in the header, if there is one. texto lives outside the
    // loop, so after a refusal the box returns with what was typed and the user can correct it.
    QString texto = prtTexto(FModuleSif->IBDSPADF, "CANC_JUST");
    for (;;) {
        if (!pedeTexto(QStringLiteral("Cancelar NF-e"), QStringLiteral("Justificativa do cancelamento"), texto))
            return;
        const QString j = texto.trimmed();
        if (j.isEmpty()) {
            MsgErro(QStringLiteral("Tem que ser informado uma justificativa para o cancelamento"));
            continue;
        }
        // An empty reason from MotivoJustificativa means the justification is accepted; otherwise
        // the reason is the message shown.
        const QString motivo = nfe::MotivoJustificativa(j);
        if (!motivo.isEmpty()) {
            MsgErro(motivo);
            continue;
        }
        // Answering no returns to the input box. The way to give up is to cancel the box itself.
        if (!MsgSimNao(QStringLiteral("Justificativa informada para o cancelamento:\r\r\"") + j +
                       QStringLiteral("\"\r\rConfirma cancelamento?")))
            continue;
        nfe::CancelaDocumento(troca(), n, j);
        return;
    }
}

void TFPADFPrint::reenvia(const QString &n)
{
    QString email = FModule->EmailCliente(prtTexto(FModuleSif->IBDSPADF, "CODCLIENTE"));
    for (;;) {
        if (!pedeTexto(QStringLiteral("Endereço de e-mail"), QStringLiteral("Endereço de e-mail do cliente"), email))
            return;
        email = email.trimmed();
        // An empty address does not stop the sending: the question says that none was given, and
        // after a yes the empty text is what ReenviaEmail receives.
        if (!MsgSimNao(QStringLiteral("e-mail: ") + (email.isEmpty() ? QStringLiteral("Não informado e-mail") : email) +
                       QStringLiteral("\r\rConfirma envio da NF-e por e-mail?")))
            continue;
        nfe::ReenviaEmail(troca(), n, email);
        return;
    }
}

} // namespace vx
