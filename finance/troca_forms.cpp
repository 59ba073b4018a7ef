/*
 * Runs the exchange of receivables and cheques: items a client hands in are taken into an
 * exchange, and new receivables or cheques are made against it. FormTroca holds the logic shared
 * by three thin forms, whose variant decides whether the page for new receivables, the page for
 * new cheques or both exist. The number in EdCodTroca is the state that everything hangs on: the
 * lists, the totals and the buttons are derived from it. Changes to the database go through the
 * troca functions, and Atualiza then reads the lists back instead of patching the grids. The two
 * pickers hand over a key once a search has confirmed it.
 */
#include "finance/troca_forms.h"

#include "ui_TFRChTroca.h"
#include "ui_TFRecRChTroca.h"
#include "ui_TFRecTroca.h"
#include "ui_TFTrocaRCh.h"
#include "ui_TFTrocaRec.h"

#include "core/acesso/acesso.h"
#include "core/controle.h"
#include "core/db/conexao.h"
#include "core/menus/registro_formularios.h"
#include "core/mensagens.h"
#include "core/resultado_regra.h"
#include "core/modulos/modulos.h"
#include "core/relogio.h"
#include "core/ui/campos.h"
#include "core/ui/modal.h"
#include "core/usecundaria.h"
#include "core/valores.h"
#include "finance/financeiro_regras.h"
#include "finance/rec_campos.h"
#include "finance/rel_troca.h"
#include "parties/cliente_campos.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>

namespace vx {

using namespace reccampos;

namespace {

// FModule must already hold a connection when a form here runs a query, as the pointer is
// dereferenced directly.
db::Conexao &conTroca()
{
    return *FModule->conexao();
}

// Grouped form of an amount for grids and messages; the edit fields get their amounts through
// PoeValorNoCampo instead.
QString valorTroca(const QVariant &v)
{
    return FixoDe(v).formata(QStringLiteral("###,###,##0.00"));
}

// A null date gives an empty text, so a message built with it merely shows a gap.
QString dataTroca(const QVariant &v)
{
    return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
}

// One row of a query as a column map (empty when there is none).
QVariantMap linhaTroca(const QString &sql, const QStringList &cols, const QVariantList &p)
{
    // Names and values are paired by position, so cols must follow the order of the select list.
    // Most callers build the select from cols itself; where the two are written out apart, a
    // change to one needs the same change in the other. Rows after the first are ignored.
    const auto l = conTroca().linhas(sql, p);
    QVariantMap m;
    if (!l.empty())
        for (int i = 0; i < cols.size(); ++i)
            m.insert(cols[i], l[0].value(i));
    return m;
}

// Fills a list grid: headers, then one row per result row; the first cells keep the key.
void encheGradeTroca(QTableWidget *g, const QStringList &cab, const std::vector<QVariantList> &linhas,
                     const QList<int> &valores = {})
{
    // clear() drops the headers together with the cells, so the headers have to be set again after
    // it and after the column count.
    g->clear();
    g->setColumnCount(cab.size());
    g->setHorizontalHeaderLabels(cab);
    g->setRowCount(int(linhas.size()));
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int r = 0; r < int(linhas.size()); ++r)
        for (int c = 0; c < cab.size(); ++c) {
            // A row with fewer values than headers gives a null variant here, shown as an empty
            // cell.
            const QVariant v = linhas[r].value(c);
            QString t;
            if (valores.contains(c))
                t = valorTroca(v);
            else if (v.typeId() == QMetaType::QDate)
                t = v.toDate().toString(QStringLiteral("dd/MM/yy"));
            else
                t = v.toString();
            auto *it = new QTableWidgetItem(t);
            // The raw value travels with the cell because the shown text loses information: a date
            // appears with a two-digit year and an amount with grouping marks. celulaTroca reads
            // this role, so keys and dates go back into queries unchanged.
            it->setData(Qt::UserRole, v);
            g->setItem(r, c, it);
        }
    // With the first row current, restoring or removing has a target without a click. In an empty
    // grid no row is current and celulaTroca returns null.
    if (!linhas.empty())
        g->setCurrentCell(0, 0);
}

// A cheque is named by bank, number and account: the first one left empty gives its
// message and takes the focus; false then.
bool chaveChequeCompleta(QLineEdit *banco, QLineEdit *cheque, QLineEdit *conta)
{
    // The cheque number field has an input mask, and its text can keep the mask's separators with
    // nothing typed, so a plain isEmpty would miss it. The order here is also the order in which
    // missing fields are reported, and nomes below must stay parallel to it.
    const std::pair<QLineEdit *, QString> faltas[] = {{banco, banco->text().trimmed()},
                                                      {cheque, VazioSeMascara(cheque->text())},
                                                      {conta, conta->text().trimmed()}};
    const char *const nomes[] = {"banco", "número do cheque", "número da conta"};
    for (int i = 0; i < 3; ++i)
        if (faltas[i].second.isEmpty()) {
            MsgErro(QStringLiteral("Tem que ser informado o ") + QString::fromUtf8(nomes[i]));
            faltas[i].first->setFocus();
            return false;
        }
    return true;
}

// Reads the raw value stored by encheGradeTroca in column c of the current row. Without a current
// row or cell the variant is null; its text is then empty, which the callers take as nothing
// selected.
QVariant celulaTroca(QTableWidget *g, int c)
{
    const int r = g->currentRow();
    if (r < 0 || !g->item(r, c))
        return QVariant();
    return g->item(r, c)->data(Qt::UserRole);
}

} // namespace

// --- picker of a receivable ----------------------------------------------------------------

TFTrocaRec::TFTrocaRec(QWidget *pai) : FormBase(pai), ui(new Ui::TFTrocaRec)
{
    // The type box is disabled because it just displays what the search found. Leaving the code
    // field runs the search, and the export button then checks that its result still stands.
    ui->setupUi(this);
    EdCodigo = ui->EdCodigo; EdCodCliente = ui->EdCodCliente; EdCliente = ui->EdCliente; EdCodVend = ui->EdCodVend;
    EdVend = ui->EdVend; REdValor = ui->REdValor; REdVrLiq = ui->REdVrLiq; MEdDtVenc = ui->MEdDtVenc;
    BtnExportar = ui->BtnExportar; BtnAband = ui->BtnAband;
    CaixaAlta(EdCodigo);
    ui->CBoxTipo->setEnabled(false);
    defineBotaoAbandonar(BtnAband);
    connect(BtnAband, &QPushButton::clicked, this, &QDialog::reject);
    acaoSaida(EdCodigo, [this] { return EdCodigoExit(); });
    connect(BtnExportar, &QPushButton::clicked, this, [this] { BtnExportarClick(); });
}

TFTrocaRec::~TFTrocaRec()
{
    delete ui;
}

void TFTrocaRec::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    // The types are loaded before Limpa: a QComboBox selects the first item added to an empty box,
    // and Limpa sets the selection back to none.
    CarregaTipos(ui->CBoxTipo);
    Limpa();
}

// Besides the fields this forgets the document found, so after a failed search the export button
// refuses until another search succeeds.
void TFTrocaRec::Limpa()
{
    limpaEdicoes();
    localizado_.clear();
    ui->CBoxTipo->setCurrentIndex(-1);
    PoeDataNoCampo(ui->MEdDtDoc, HojeLocal());
    PoeDataNoCampo(MEdDtVenc, HojeLocal());
    EdCodigo->setFocus();
}

// Looks up the typed code, refuses an unknown or unacceptable document, and otherwise fills the
// form. localizado_ is emptied at the start and set near the end, after the refusals, so it holds
// a code only when the last search went through.
bool TFTrocaRec::EdCodigoExit()
{
    const QString codigo = EdCodigo->text().trimmed();
    localizado_.clear();
    if (codigo.isEmpty()) {
        MsgCuidado(QStringLiteral("Tem que ser informado o documento que será trocado"));
        return false;
    }
    const QStringList cols{"CODIGO", "TIPO", "DTDOC", "DTVENC", "PJ", "CODCLIENTE", "CLIENTE", "CODVEND", "VEND",
                           "VALOR", "JRMES", "VRJURO", "MULTA", "VRMULTA", "DESCONT", "VRDESC", "VRLIQ", "BAIXA"};
    // Both sides are put in upper case, so a code matches whatever its case in the table; the cast
    // gives the parameter a type inside upper. Rows with Flag 3 are left out, as in the other
    // queries of the exchange forms.
    const QVariantMap r = linhaTroca(QStringLiteral("select %1 from Rec where Flag <> 3 "
                                                    "and upper(Codigo) = upper(cast(? as varchar(20)))")
                                         .arg(cols.join(QStringLiteral(", "))),
                                     cols, {codigo});
    if (r.isEmpty()) {
        MsgErro(QStringLiteral("Documento não Localizado.\r\rTente novamente."));
        Limpa();
        return false;
    }
    // An empty reason means the document is accepted; otherwise the text is the message for the
    // user.
    const QString motivo = troca::MotivoRecebimentoRecusado(r.value("BAIXA").toString());
    if (!motivo.isEmpty()) {
        MsgCuidado(motivo);
        Limpa();
        return false;
    }
    // The field takes the code as stored, which may differ in case from what was typed.
    EdCodigo->setText(r.value("CODIGO").toString());
    // findText gives -1 for a type that is not in the list, which leaves the box blank instead of
    // showing a wrong type.
    ui->CBoxTipo->setCurrentIndex(ui->CBoxTipo->findText(r.value("TIPO").toString()));
    PoeDataNoCampo(ui->MEdDtDoc, r.value("DTDOC").toDate());
    PoeDataNoCampo(MEdDtVenc, r.value("DTVENC").toDate());
    (r.value("PJ").toString() == QLatin1String("Sim") ? ui->RBtnJuridica : ui->RBtnFisica)->setChecked(true);
    EdCodCliente->setText(r.value("CODCLIENTE").toString());
    EdCliente->setText(r.value("CLIENTE").toString());
    EdCodVend->setText(r.value("CODVEND").toString());
    EdVend->setText(r.value("VEND").toString());
    const std::pair<QLineEdit *, const char *> valores[] = {
        {REdValor, "VALOR"},       {ui->REdJrMes, "JRMES"},     {ui->REdVrJuro, "VRJURO"}, {ui->REdMulta, "MULTA"},
        {ui->REdVrMulta, "VRMULTA"}, {ui->REdDescont, "DESCONT"}, {ui->REdVrDesc, "VRDESC"}, {REdVrLiq, "VRLIQ"}};
    for (const auto &[ed, col] : valores)
        PoeValorNoCampo(ed, FixoDe(r.value(QLatin1String(col))));
    // From here on the document counts as found. The two comparisons below warn about another
    // client or salesperson but do not undo this, so the user may still export it.
    localizado_ = r.value("CODIGO").toString();
    if (r.value("CODCLIENTE").toString() != codCliente.toString())
        MsgCuidado(QStringLiteral("Atenção !!!\r\rCliente da Troca : ") + codCliente.toString() + QStringLiteral(" - ")
                   + cliente + QStringLiteral("\rCliente do Documento : ") + r.value("CODCLIENTE").toString()
                   + QStringLiteral(" - ") + r.value("CLIENTE").toString()
                   + QStringLiteral("\r\rCliente informado na troca difere do cliente do documento."));
    if (r.value("CODVEND").toString() != codVend.toString())
        MsgCuidado(QStringLiteral("Atenção !!!\r\rVendedor(a) da Troca : ") + codVend.toString() + QStringLiteral(" - ")
                   + vend + QStringLiteral("\rVendedor(a) do documento : ") + r.value("CODVEND").toString()
                   + QStringLiteral(" - ") + r.value("VEND").toString()
                   + QStringLiteral("\r\rVendedor(a) informado(a) na troca difere do(a) Vendedor(a) do documento."));
    return true;
}

void TFTrocaRec::BtnExportarClick()
{
    // The code can be retyped after a successful search. Comparing the field with localizado_
    // makes sure the document handed over is the one whose data is on screen; case is ignored, as
    // in the search. For example, after finding A10, a field changed to A11 is refused.
    if (!localizado_.isEmpty() && localizado_.compare(EdCodigo->text().trimmed(), Qt::CaseInsensitive) == 0) {
        accept();
        return;
    }
    MsgErro(QStringLiteral("Falha na localização do documento.\r\rTente novamente."));
    EdCodigo->setFocus();
}

// --- picker of a cheque --------------------------------------------------------------------

TFTrocaRCh::TFTrocaRCh(QWidget *pai) : FormBase(pai), ui(new Ui::TFTrocaRCh)
{
    // A cheque needs bank, number and account together, so the search hangs on leaving the
    // account, the last of the three. The number is reformatted when leaving its field, provided
    // the bank and the number are both filled.
    ui->setupUi(this);
    EdCodBanco = ui->EdCodBanco; EdBanco = ui->EdBanco; MEdCheque = ui->MEdCheque; EdConta = ui->EdConta;
    EdValor = ui->EdValor; EdTitular = ui->EdTitular; EdCodCliente = ui->EdCodCliente; EdCliente = ui->EdCliente;
    BtnExportar = ui->BtnExportar; BtnAband = ui->BtnAband;
    CaixaAlta(EdConta);
    MascaraCheque(MEdCheque);
    ui->ChBoxTPJ->setEnabled(false);
    defineBotaoAbandonar(BtnAband);
    connect(BtnAband, &QPushButton::clicked, this, &QDialog::reject);
    regraSaida(EdCodBanco, [this] { return ConfereCodigoBanco(EdCodBanco); });
    acaoSaida(EdCodBanco, [this] { return InformaBanco(EdCodBanco, EdBanco, this, true); });
    regraSaida(MEdCheque, [this] {
        if (!EdCodBanco->text().trimmed().isEmpty() && !VazioSeMascara(MEdCheque->text()).isEmpty())
            MEdCheque->setText(financeiro::FormataCheque(MEdCheque->text()));
        return true;
    });
    acaoSaida(EdConta, [this] { return PnlChequeExit(); });
    connect(BtnExportar, &QPushButton::clicked, this, [this] { BtnExportarClick(); });
}

TFTrocaRCh::~TFTrocaRCh()
{
    delete ui;
}

void TFTrocaRCh::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    Limpa();
}

// Resetting achado_ makes the key in localizado_ void without having to empty it, since
// BtnExportarClick tests the flag first.
void TFTrocaRCh::Limpa()
{
    limpaEdicoes();
    achado_ = false;
    EdValor->setText(QStringLiteral("0,00"));
    ui->RBtnFisica->setChecked(true);
    ui->ChBoxTPJ->setChecked(false);
    PoeDataNoCampo(ui->MEdData, HojeLocal());
    EdCodBanco->setFocus();
}

// Finds the cheque by its three-part key and fills the form. achado_ drops to false before
// anything can fail and rises again after the last refusal, so an incomplete key, an unknown
// cheque or a refused one leaves nothing to export.
bool TFTrocaRCh::PnlChequeExit()
{
    achado_ = false;
    // The number goes through FormataCheque so that it is compared in the same form that the
    // field's leave rule produces. The key is used after the completeness check below.
    const troca::ChaveCheque k{EdCodBanco->text().trimmed(), financeiro::FormataCheque(MEdCheque->text()),
                               EdConta->text().trimmed()};
    if (!chaveChequeCompleta(EdCodBanco, MEdCheque, EdConta))
        return false;
    const QStringList cols{"CODBANCO", "CHEQUE", "CONTA", "AGENCIA", "DATA", "VALOR", "TITULAR", "TPJ", "CNPJ_CPF",
                           "PJ", "CODCLIENTE", "CLIENTE", "OBS", "DEVOL", "BAIXA", "REP"};
    const QVariantMap r = linhaTroca(QStringLiteral("select %1 from RCh where Flag <> 3 and CodBanco = cast(? as varchar(3)) "
                                                    "and Cheque = cast(? as varchar(7)) "
                                                    "and upper(Conta) = upper(cast(? as varchar(15)))")
                                         .arg(cols.join(QStringLiteral(", "))),
                                     cols, {k.codBanco, k.cheque, k.conta});
    if (r.isEmpty()) {
        MsgErro(QStringLiteral("Cheque não Localizado.\r\rTente novamente."));
        Limpa();
        return false;
    }
    // This message alone does not stop the pick. The decision is taken next, from the returned,
    // settled and passed-on flags together.
    if (r.value("DEVOL").toString() == QLatin1String("Sim"))
        MsgErro(QStringLiteral("Cheque devolvido e não acertado com o cliente."));
    const QString motivo = troca::MotivoChequeRecusado(r.value("DEVOL").toString(), r.value("BAIXA").toString(),
                                                       r.value("REP").toString());
    if (!motivo.isEmpty()) {
        MsgErro(motivo);
        Limpa();
        return false;
    }
    // The stored number replaces the typed one, so the later comparison with localizado_ in
    // BtnExportarClick is made against the same text.
    MEdCheque->setText(r.value("CHEQUE").toString());
    ui->EdAgencia->setText(r.value("AGENCIA").toString());
    PoeDataNoCampo(ui->MEdData, r.value("DATA").toDate());
    PoeValorNoCampo(EdValor, FixoDe(r.value("VALOR")));
    EdTitular->setText(r.value("TITULAR").toString());
    ui->ChBoxTPJ->setChecked(r.value("TPJ").toString() == QLatin1String("Sim"));
    ui->LblCPF_CNPJ->setText(ui->ChBoxTPJ->isChecked() ? QStringLiteral("CNPJ do Títular") : QStringLiteral("CPF do Títular"));
    ui->MEdCNPJ_CPF->setText(r.value("CNPJ_CPF").toString());
    (r.value("PJ").toString() == QLatin1String("Sim") ? ui->RBtnJuridica : ui->RBtnFisica)->setChecked(true);
    EdCodCliente->setText(r.value("CODCLIENTE").toString());
    EdCliente->setText(r.value("CLIENTE").toString());
    ui->EdObs->setText(r.value("OBS").toString());
    // The key comes from the row and not from the fields, so it carries the account in the case
    // the table has, which matters to exact comparisons made later with it.
    localizado_ = {r.value("CODBANCO").toString(), r.value("CHEQUE").toString(), r.value("CONTA").toString()};
    achado_ = true;
    // A cheque of another client is a warning here and not a refusal; achado_ stays true.
    if (r.value("CODCLIENTE").toString() != codCliente.toString())
        MsgCuidado(QStringLiteral("Atenção !!!\r\rCliente da Troca : ") + codCliente.toString() + QStringLiteral(" - ")
                   + cliente + QStringLiteral("\rCliente do Cheque : ") + r.value("CODCLIENTE").toString()
                   + QStringLiteral(" - ") + r.value("CLIENTE").toString()
                   + QStringLiteral("\r\rCliente informado na troca difere do cliente do cheque."));
    return true;
}

void TFTrocaRCh::BtnExportarClick()
{
    // Each part of the key must still match what the search found, because the fields stay open to
    // editing afterwards. The account is compared without regard to case, as in the query, while
    // bank and number must be equal.
    const bool mesmo = achado_ && localizado_.codBanco == EdCodBanco->text().trimmed()
                       && localizado_.cheque == MEdCheque->text().trimmed()
                       && localizado_.conta.compare(EdConta->text().trimmed(), Qt::CaseInsensitive) == 0;
    if (mesmo) {
        accept();
        return;
    }
    MsgErro(QStringLiteral("Falha na localização do cheque.\r\rTente novamente."));
    EdCodBanco->setFocus();
}

// --- the shared exchange form --------------------------------------------------------------

FormTroca::FormTroca(QWidget *pai, const troca::Variante &variante) : FormBase(pai), variante_(variante) {}

// An empty or non-numeric field gives 0, and the callers treat anything up to 0 as no recorded
// exchange.
int FormTroca::codTroca() const
{
    return EdCodTroca->text().trimmed().toInt();
}

// Finds the widgets by object name, because the three forms have separate ui classes that share
// these names. It must therefore run after setupUi: before that findChild returns null and the
// calls below would dereference it. Renaming a widget in one of the ui files breaks that form at
// run time, not at compile time.
void FormTroca::iniciaTroca()
{
    auto le = [this](const char *n) { return findChild<QLineEdit *>(QLatin1String(n)); };
    EdCodTroca = le("EdCodTroca"); REdVrLanc = le("REdVrLanc"); REdVrTroca = le("REdVrTroca");
    EdCodClienteTr = le("EdCodClienteTr"); EdClienteTr = le("EdClienteTr"); EdCodVendTr = le("EdCodVendTr");
    EdVendTr = le("EdVendTr"); MEdDtTroca = le("MEdDtTroca"); REdVrPCTr = le("REdVrPCTr"); REdVrDescTr = le("REdVrDescTr");
    EdObsTr = le("EdObsTr");
    ChBoxPJ = findChild<QCheckBox *>(QStringLiteral("ChBoxPJ"));
    PgCtrl = findChild<QTabWidget *>(QStringLiteral("PgCtrl"));
    DBGrid1 = findChild<QTableWidget *>(QStringLiteral("DBGrid1"));
    DBGrid2 = findChild<QTableWidget *>(QStringLiteral("DBGrid2"));
    LblQtDoc = findChild<QLabel *>(QStringLiteral("LblQtDoc")); LblVrDoc = findChild<QLabel *>(QStringLiteral("LblVrDoc"));
    LblQtRCh = findChild<QLabel *>(QStringLiteral("LblQtRCh")); LblVrRCh = findChild<QLabel *>(QStringLiteral("LblVrRCh"));
    auto bt = [this](const char *n) { return findChild<QPushButton *>(QLatin1String(n)); };
    BtnRec = bt("BtnRec"); BtnRCh = bt("BtnRCh"); BtnListar = bt("BtnListar"); BtnNovo = bt("BtnNovo"); BtnAband = bt("BtnAband");

    CaixaAlta(EdObsTr);
    MascaraData(MEdDtTroca);
    defineBotaoAbandonar(BtnAband);
    connect(BtnAband, &QPushButton::clicked, this, &QDialog::reject);
    isentaSaida(BtnNovo);
    regraSaida(EdCodTroca, [this] { return InteiroOuVazio(EdCodTroca); });
    acaoSaida(EdCodTroca, [this] { return EdCodTrocaExit(); });
    regraSaida(EdCodClienteTr, [this] { return InteiroOuVazio(EdCodClienteTr); });
    // The tick is read when the field is left, not when the rule is set up, so the lookup follows
    // the kind of client chosen at that moment.
    acaoSaida(EdCodClienteTr, [this] {
        return cliente::InformaCliente(ChBoxPJ->isChecked(), EdCodClienteTr, EdClienteTr, this);
    });
    regraSaida(EdCodVendTr, [this] { return InteiroOuVazio(EdCodVendTr); });
    acaoSaida(EdCodVendTr, [this] { return InformaVendedor(EdCodVendTr, EdVendTr, this); });
    regraSaida(MEdDtTroca, [this] { return !DataFutura(MEdDtTroca->text(), true); });
    regraSaida(REdVrPCTr, [this] { return SaidaValor(REdVrPCTr); });
    regraSaida(REdVrDescTr, [this] { return SaidaValor(REdVrDescTr); });
    connect(BtnNovo, &QPushButton::clicked, this, [this] { LimpaTroca(); });
    connect(BtnRec, &QPushButton::clicked, this, [this] { BtnRecClick(); });
    connect(BtnRCh, &QPushButton::clicked, this, [this] { BtnRChClick(); });
    connect(BtnListar, &QPushButton::clicked, this, [this] { BtnListarClick(); });
    // These three filters feed eventFilter: the grids for the Delete key, the number field for the
    // way in which it gets the focus.
    DBGrid1->installEventFilter(this);
    DBGrid2->installEventFilter(this);
    EdCodTroca->installEventFilter(this);
    // The pages exist according to the variant, so doc and ch may be null and the code that uses
    // them tests first. As QObject children of the form they are destroyed with it.
    if (variante_.novosRecebimentos)
        doc = new PaginaDocTroca(this);
    if (variante_.novosCheques)
        ch = new PaginaChTroca(this);
    // The signal covers the whole application, hence the filtering below. Passing this as context
    // ends the connection when the form is destroyed.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *antes, QWidget *agora) {
        // Entering the pages or the button panel from the header needs a client and a
        // salesperson; focus coming back from another window is no entry.
        auto naArea = [this](QWidget *w) {
            if (!w)
                return false;
            if (PgCtrl->isAncestorOf(w))
                return true;
            for (QPushButton *b : {BtnRec, BtnRCh, BtnListar})
                if (w == b)
                    return true;
            return false;
        };
        if (!isVisible() || !antes || !agora || antes->window() != this || agora->window() != this)
            return;
        // Moves inside the area do not ask again, nor does coming from the new or abandon button.
        // Tabbing from the date to BtnRec with no client typed, for example, shows the message and
        // sends the focus to the client code. That second move ends outside the area, so the
        // handler does not loop.
        if (naArea(agora) && !naArea(antes) && antes != BtnNovo && antes != BtnAband)
            PagCtrlEnter();
    });
}

// The form starts with an empty exchange whenever it is shown, even when the same object is shown
// again.
void FormTroca::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    LimpaTroca();
}

bool FormTroca::eventFilter(QObject *o, QEvent *e)
{
    if (o == EdCodTroca && e->type() == QEvent::FocusIn) {
        // Entering the exchange number by the user starts a new exchange; what was added
        // or picked is recorded and comes back by typing the number.
        const Qt::FocusReason r = static_cast<QFocusEvent *>(e)->reason();
        // Tab, mouse and shortcut are the user's own moves. A setFocus from code carries another
        // reason, and so does the window becoming active again, so neither wipes the exchange on
        // screen. The cleaning must not set the focus, as the field is just receiving it.
        if (r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::MouseFocusReason || r == Qt::ShortcutFocusReason)
            LimpaTroca(false);
    }
    // Delete on a list of handed-in items gives the selected one back after a confirmation.
    // Returning true keeps the key from reaching the grid.
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Delete) {
        if (o == DBGrid1) {
            RestauraDoc();
            return true;
        }
        if (o == DBGrid2) {
            RestauraCh();
            return true;
        }
    }
    return FormBase::eventFilter(o, e);
}

// Takes a snapshot of the header fields for the troca functions. An empty code means an exchange
// without a number yet.
troca::CabecalhoTroca FormTroca::cabecalho() const
{
    troca::CabecalhoTroca c;
    c.codigo = EdCodTroca->text().trimmed();
    c.tipo = variante_.tipo;
    c.pj = ChBoxPJ->isChecked();
    // An empty code goes out as null and not as 0, which toInt would give, so a missing client is
    // not mistaken for client number 0. The salesperson below follows the same rule.
    c.codCliente = EdCodClienteTr->text().trimmed().isEmpty() ? QVariant() : QVariant(EdCodClienteTr->text().trimmed().toInt());
    c.cliente = EdClienteTr->text();
    c.codVend = EdCodVendTr->text().trimmed().isEmpty() ? QVariant() : QVariant(EdCodVendTr->text().trimmed().toInt());
    c.vend = EdVendTr->text();
    c.dtTroca = DataDoCampo(MEdDtTroca);
    c.vrPC = ValorDoCampo(REdVrPCTr);
    c.vrDesc = ValorDoCampo(REdVrDescTr);
    c.obs = EdObsTr->text();
    return c;
}

// Brings the form back to an exchange without number. The recorded exchange is not touched. foco
// is false where the caller is already handling a focus change of its own.
void FormTroca::LimpaTroca(bool foco)
{
    setWindowTitle(variante_.titulo);
    for (QLineEdit *ed : {EdCodTroca, EdCodClienteTr, EdClienteTr, EdCodVendTr, EdVendTr, EdObsTr})
        ed->clear();
    for (QLineEdit *ed : {REdVrLanc, REdVrTroca, REdVrPCTr, REdVrDescTr})
        ed->setText(QStringLiteral("0,00"));
    PoeDataNoCampo(MEdDtTroca, HojeLocal());
    ChBoxPJ->setChecked(true);
    PgCtrl->setCurrentIndex(0);
    // Must come before TitularPJ below: clearing the cheque page sets the holder back to an
    // individual and would undo it.
    limpaNovos();
    // Every added cheque clears it again.
    if (ch && variante_.titularPJNaNova)
        ch->TitularPJ(true);
    // Comes after the number and the amounts are emptied, because it reads them from the fields:
    // the number now counts as 0, so the exchange's buttons are disabled and the totals are worked
    // out afresh.
    Atualiza();
    if (foco)
        EdCodTroca->setFocus();
}

// Loads a recorded exchange when its number is left. An empty number is allowed and means a new
// exchange; an unknown one, or one of another kind, is refused and the form emptied.
bool FormTroca::EdCodTrocaExit()
{
    const QString t = EdCodTroca->text().trimmed();
    if (t.isEmpty()) {
        LimpaTroca(false);
        return true;
    }
    if (!ValidaInteiro(t, true))
        return false;
    const QStringList cols{"CODIGO", "TIPO", "PJ", "CODCLIENTE", "CLIENTE", "CODVEND", "VEND", "DTTROCA", "VRPC", "VRDESC", "OBS"};
    const QVariantMap r = linhaTroca(QStringLiteral("select %1 from Troca where Flag <> 3 and Codigo = ?")
                                         .arg(cols.join(QStringLiteral(", "))),
                                     cols, {t.toInt()});
    QString motivo;
    // The kind must match this form's variant. An exchange recorded in the cheque form, for
    // instance, is not opened in the receivable form, whose pages could not show its items.
    if (r.isEmpty())
        motivo = QStringLiteral("Troca não localizada.  Tente novamente");
    else
        motivo = troca::MotivoTipoTroca(r.value("TIPO").toString(), variante_.tipo);
    if (!motivo.isEmpty()) {
        MsgErro(motivo);
        LimpaTroca();
        return false;
    }
    ChBoxPJ->setChecked(r.value("PJ").toString() == QLatin1String("Sim"));
    EdCodClienteTr->setText(r.value("CODCLIENTE").toString());
    EdClienteTr->setText(r.value("CLIENTE").toString());
    EdCodVendTr->setText(r.value("CODVEND").toString());
    EdVendTr->setText(r.value("VEND").toString());
    PoeDataNoCampo(MEdDtTroca, r.value("DTTROCA").toDate());
    PoeValorNoCampo(REdVrPCTr, FixoDe(r.value("VRPC")));
    PoeValorNoCampo(REdVrDescTr, FixoDe(r.value("VRDESC")));
    EdObsTr->setText(r.value("OBS").toString());
    // Last on purpose: it refreshes the totals, and these take the two amounts of the header from
    // the fields filled just above.
    mudouNumero(t);
    return true;
}

// The number goes into the field first, since Atualiza reads the exchange from there and not from
// a parameter.
void FormTroca::mudouNumero(const QString &codigo)
{
    EdCodTroca->setText(codigo);
    setWindowTitle(variante_.titulo + QStringLiteral(" - ") + codigo);
    Atualiza();
}

// Empties the entry pages that this variant has; the header and the lists stay.
void FormTroca::limpaNovos()
{
    if (doc)
        doc->Limpa();
    if (ch)
        ch->Limpa();
}

// After an add the form adopts the number of the exchange that received the item. This is how a
// form that started without a number moves on to the recorded exchange, and its buttons become
// usable.
void FormTroca::acrescentou(const QString &codigo)
{
    mudouNumero(codigo);
}

// Reads the whole screen again from the database for the number in the field: the two handed-in
// lists, the page lists and the totals. It is called after a change whether or not that change
// succeeded, so the grids show what is recorded. Header fields other than the two totals are left
// as typed.
void FormTroca::Atualiza()
{
    const int t = codTroca();
    const bool corrente = t > 0;
    // Taking items and printing need an exchange that has a number; the adding buttons on the
    // pages do not depend on this.
    for (QPushButton *b : {BtnRec, BtnRCh, BtnListar})
        b->setEnabled(corrente);
    // The column order is relied on elsewhere: RestauraDoc takes the code from column 0 and the
    // document date from column 8. The remaining value is the value less what was paid on account,
    // and coalesce keeps it from becoming null when nothing was paid: 500 with 120 paid gives 380,
    // and 500 with a null payment gives 500.
    encheGradeTroca(DBGrid1,
                    {"Código", "Dt.Venc.", "Vr. Restante", "Valor", "Vr.Conta", "Cliente", "Cód.Vinc.", "Tipo", "Dt.Doc."},
                    conTroca().linhas(QStringLiteral("select Codigo, DtVenc, Valor - coalesce(VrConta, 0), Valor, VrConta, "
                                                     "Cliente, CodVinc, Tipo, DtDoc from RecTroca "
                                                     "where Flag <> 3 and CodTroca = ? order by Codigo"),
                                      {t}),
                    {2, 3, 4});
    // RestauraCh builds its key from columns 4, 0 and 3 (bank, number, account), so reordering
    // this select means changing it there too.
    encheGradeTroca(DBGrid2, {"Cheque", "Data", "Valor", "Conta", "Cód.Banco", "Banco", "Agência", "Títular", "Cliente"},
                    conTroca().linhas(QStringLiteral("select Cheque, Data, Valor, Conta, CodBanco, Banco, Agencia, Titular, "
                                                     "Cliente from RChTroca where Flag <> 3 and CodTroca = ? "
                                                     "order by Cheque, CodBanco, Conta"),
                                      {t}),
                    {2});
    if (doc)
        doc->Atualiza(t);
    if (ch)
        ch->Atualiza(t);
    // The totals combine what is recorded under the number with the two header amounts as they
    // stand in the fields at this moment, saved or not.
    totais_ = troca::TotalizaTroca(t, ValorDoCampo(REdVrPCTr), ValorDoCampo(REdVrDescTr));
    LblQtDoc->setText(QStringLiteral("Qt. Documentos : %1").arg(totais_.nRec));
    LblVrDoc->setText(QStringLiteral("Vr. Documentos : ") + totais_.vrRec.formata(QStringLiteral("###,###,##0.00")));
    LblQtRCh->setText(QStringLiteral("Qt. Cheques : %1").arg(totais_.nRCh));
    LblVrRCh->setText(QStringLiteral("Vr. Cheques : ") + totais_.vrRCh.formata(QStringLiteral("###,###,##0.00")));
    // The fields get the amount without grouping marks, unlike the labels above.
    REdVrLanc->setText(totais_.lancado.formata(QStringLiteral("0.00")));
    REdVrTroca->setText(totais_.trocado.formata(QStringLiteral("0.00")));
}

bool FormTroca::confirmaDataPassada(QLineEdit *ed)
{
    if (ComparaDataSistema(ed->text(), 0, true, true))
        return true;
    // The date may sit on a page that is not in front; its page is raised so that the user sees
    // the field that was refused.
    mostraPaginaDe(ed);
    return false;
}

// isAncestorOf also finds fields nested in panels. A widget outside the pages matches none of them
// and leaves the current page as it is.
void FormTroca::mostraPaginaDe(QWidget *w)
{
    for (int i = 0; i < PgCtrl->count(); ++i)
        if (PgCtrl->widget(i)->isAncestorOf(w))
            PgCtrl->setCurrentIndex(i);
}

// Checks the two codes when the user goes from the header to the pages or buttons;
// clienteEVendedor checks the names instead, before an item is taken. The client is asked for
// first when both are missing.
bool FormTroca::PagCtrlEnter()
{
    const bool semCliente = EdCodClienteTr->text().trimmed().isEmpty();
    if (!semCliente && !EdCodVendTr->text().trimmed().isEmpty())
        return true;
    MsgErro(QStringLiteral("Tem que ser informado ") + (semCliente ? QStringLiteral("cliente") : QStringLiteral("vendedor(a)")));
    (semCliente ? EdCodClienteTr : EdCodVendTr)->setFocus();
    return false;
}

// Lets the cheque page's leave rules stand aside when the focus has gone to one of the exchange's
// buttons. A null focus widget, as when another application is active, counts as no.
bool FormTroca::paraBotoesTroca() const
{
    const QWidget *w = QApplication::focusWidget();
    return w && (w == BtnRec || w == BtnRCh || w == BtnListar);
}

// Tests the names and not the codes: a typed code whose lookup brought no name is not enough to
// take an item.
bool FormTroca::clienteEVendedor()
{
    if (EdClienteTr->text().trimmed().isEmpty()) {
        MsgCuidado(QStringLiteral("Tem que ser informado cliente"));
        EdCodClienteTr->setFocus();
        return false;
    }
    if (EdVendTr->text().trimmed().isEmpty()) {
        MsgCuidado(QStringLiteral("Tem que ser informado vendedor(a)"));
        EdCodVendTr->setFocus();
        return false;
    }
    return true;
}

void FormTroca::BtnRecClick()
{
    // The exchange must have a number, because the item taken is recorded under it.
    if (codTroca() <= 0 || !clienteEVendedor())
        return;
    TFTrocaRec p(this);
    // The picker gets client and salesperson for its warnings about a document that belongs to
    // someone else; it does not search by them.
    p.codCliente = EdCodClienteTr->text().trimmed();
    p.cliente = EdClienteTr->text();
    p.codVend = EdCodVendTr->text().trimmed();
    p.vend = EdVendTr->text();
    if (ExecutaModal(p) == QDialog::Accepted)
        MostraResultado(troca::TomaRecebimento(codTroca(), p.codigo()));
    // Runs after a cancelled picker or a refused taking as well, which merely reads the lists
    // again.
    Atualiza();
}

void FormTroca::BtnRChClick()
{
    if (codTroca() <= 0 || !clienteEVendedor())
        return;
    // No salesperson is passed here, as the cheque picker compares the client alone.
    TFTrocaRCh p(this);
    p.codCliente = EdCodClienteTr->text().trimmed();
    p.cliente = EdClienteTr->text();
    if (ExecutaModal(p) == QDialog::Accepted)
        MostraResultado(troca::TomaCheque(codTroca(), p.chave()));
    Atualiza();
}

void FormTroca::BtnListarClick()
{
    const QString t = EdCodTroca->text().trimmed();
    if (t.isEmpty()) {
        MsgCuidado(QStringLiteral("Tem que ser informado código da troca"));
        EdCodTroca->setFocus();
        return;
    }
    // A text that is no number, or one too large for an int, leaves the map empty. Its type is
    // then empty too and falls under the same refusal as an exchange of another kind.
    bool ok = false;
    const int n = t.toInt(&ok);
    const QVariantMap r = ok ? linhaTroca(QStringLiteral("select Tipo from Troca where Flag <> 3 and Codigo = ?"), {"TIPO"}, {n})
                             : QVariantMap();
    if (r.value("TIPO").toString() != variante_.tipo) {
        MsgErro(QStringLiteral("A troca ") + t + QStringLiteral(" não foi realizada com ") + variante_.itens);
        LimpaTroca();
        return;
    }
    // At least one live item made by the exchange is required. Handed-in items without anything
    // made against them are not enough to print.
    if (conTroca().linhas(QStringLiteral("select first 1 1 from TrocaDoc where Flag <> 3 and CodTroca = ?"), {n}).empty()) {
        MsgErro(QStringLiteral("Falha na listagem do documento trocado"));
        LimpaTroca();
        return;
    }
    reltroca::ImprimeTroca(variante_.tipo, n, this);
    limpaNovos();
    Atualiza();
}

// Gives a handed-in receivable back. The row is read again before the question, so the message
// shows current data, and a row that has gone in the meantime ends the action silently.
void FormTroca::RestauraDoc()
{
    const QString codigo = celulaTroca(DBGrid1, 0).toString();
    if (codigo.isEmpty())
        return;
    // The document date is part of the key along with exchange and code. It comes from the cell's
    // raw value, since the two-digit year on screen could not be relied on to match.
    const QVariantMap r = linhaTroca(QStringLiteral("select CodCliente, Cliente, Valor, DtVenc, DtDoc from RecTroca "
                                                    "where Flag <> 3 and CodTroca = ? and Codigo = ? and DtDoc = ?"),
                                     {"CODCLIENTE", "CLIENTE", "VALOR", "DTVENC", "DTDOC"},
                                     {codTroca(), codigo, celulaTroca(DBGrid1, 8)});
    if (r.isEmpty())
        return;
    if (!MsgSimNao(QStringLiteral("Nº do Documento : ") + codigo + QStringLiteral("\rCliente : ")
                   + r.value("CODCLIENTE").toString() + QStringLiteral(" - ") + r.value("CLIENTE").toString()
                   + QStringLiteral("\rValor : ") + valorTroca(r.value("VALOR")) + QStringLiteral("     Dt. Venc. : ")
                   + dataTroca(r.value("DTVENC")) + QStringLiteral("\r\rConfirma Exclusão ?")))
        return;
    // The date passed is the one just read from the row, and the outcome is shown by
    // MostraResultado before the lists are refreshed.
    MostraResultado(troca::RestauraRecebimento(codTroca(), codigo, r.value("DTDOC").toDate()));
    Atualiza();
}

// The cheque counterpart of RestauraDoc, with the three-part key in place of code and date. The
// members are filled in the order bank, number, account, which is not the order of the columns.
void FormTroca::RestauraCh()
{
    const troca::ChaveCheque k{celulaTroca(DBGrid2, 4).toString(), celulaTroca(DBGrid2, 0).toString(),
                               celulaTroca(DBGrid2, 3).toString()};
    // An empty number is enough to tell that no row is selected, as the three cells are read from
    // the same row.
    if (k.cheque.isEmpty())
        return;
    const QVariantMap r = linhaTroca(QStringLiteral("select Titular, CodCliente, Cliente, Valor, Data from RChTroca "
                                                    "where Flag <> 3 and CodTroca = ? and CodBanco = ? and Cheque = ? "
                                                    "and Conta = ?"),
                                     {"TITULAR", "CODCLIENTE", "CLIENTE", "VALOR", "DATA"},
                                     {codTroca(), k.codBanco, k.cheque, k.conta});
    if (r.isEmpty())
        return;
    if (!MsgSimNao(QStringLiteral("Nº do Cheque : ") + k.cheque + QStringLiteral("\rTítular : ") + r.value("TITULAR").toString()
                   + QStringLiteral("\rCliente : ") + r.value("CODCLIENTE").toString() + QStringLiteral(" - ")
                   + r.value("CLIENTE").toString() + QStringLiteral("\rValor : ") + valorTroca(r.value("VALOR"))
                   + QStringLiteral("     Data : ") + dataTroca(r.value("DATA")) + QStringLiteral("\r\rConfirma Exclusão ?")))
        return;
    MostraResultado(troca::RestauraCheque(codTroca(), k));
    Atualiza();
}

// --- page of a new receivable --------------------------------------------------------------

PaginaDocTroca::PaginaDocTroca(FormTroca *f) : QObject(f), f_(f)
{
    // The page is not a widget: it finds its fields by name inside the form, so it can be built
    // only after the form's setupUi. Its leave rules are registered with the form, which also runs
    // them on demand through confereRegra.
    auto le = [f](const char *n) { return f->findChild<QLineEdit *>(QLatin1String(n)); };
    EdCodDoc = le("EdCodDoc"); MEdDtDoc = le("MEdDtDoc"); MEdDtVenc = le("MEdDtVenc"); REdValor = le("REdValor");
    REdVrLiq = le("REdVrLiq"); REdJrMes = le("REdJrMes"); REdVrJuro = le("REdVrJuro"); REdMulta = le("REdMulta");
    REdVrMulta = le("REdVrMulta"); REdDescont = le("REdDescont"); REdVrDesc = le("REdVrDesc");
    CBoxTipo = f->findChild<QComboBox *>(QStringLiteral("CBoxTipo"));
    BtnAcresc = f->findChild<QPushButton *>(QStringLiteral("BtnAcresc"));
    BtnEliminar = f->findChild<QPushButton *>(QStringLiteral("BtnEliminar"));
    DBGrdTrocaRec = f->findChild<QTableWidget *>(QStringLiteral("DBGrdTrocaRec"));
    CaixaAlta(EdCodDoc);
    MascaraData(MEdDtDoc);
    MascaraData(MEdDtVenc);
    CarregaTipos(CBoxTipo);
    // An amount is checked (a value that is no number reads as 0,00); leaving it
    // recomputes the document's values.
    for (QLineEdit *ed : {REdValor, REdJrMes, REdMulta, REdDescont}) {
        f->regraSaida(ed, [this, ed] {
            if (ed == REdValor && !ValidaReal(ed->text(), false))
                ed->setText(QStringLiteral("0,00"));
            return SaidaValor(ed);
        });
        f->acaoSaida(ed, [this] {
            Calcula();
            return true;
        });
    }
    f->regraSaida(MEdDtDoc, [this] { return !DataFutura(MEdDtDoc->text(), true); });
    // A due date before today is taken after the user confirms it.
    f->regraSaida(MEdDtVenc, [this] { return f_->confirmaDataPassada(MEdDtVenc); });
    f->acaoSaida(EdCodDoc, [this] { return EdCodDocExit(); });
    // textEdited fires for the user's typing and not for setText, so loading or clearing the page
    // does not enable the button. The same holds for activated on the type box below.
    for (QLineEdit *ed : {EdCodDoc, MEdDtDoc, MEdDtVenc, REdValor, REdJrMes, REdMulta, REdDescont})
        connect(ed, &QLineEdit::textEdited, this, [this] { BtnAcresc->setEnabled(true); });
    connect(CBoxTipo, &QComboBox::activated, this, [this] {
        Calcula();
        BtnAcresc->setEnabled(true);
    });
    f->isentaSaida(DBGrdTrocaRec);
    connect(BtnAcresc, &QPushButton::clicked, this, [this] { BtnAcrescClick(); });
    connect(BtnEliminar, &QPushButton::clicked, this, [this] { BtnEliminarClick(); });
}

// Derives the daily interest, fine, discount and net value from the value and the three rates.
// Interest and fine are shown but do not enter the net value.
void PaginaDocTroca::Calcula()
{
    const Fixo v = ValorDoCampo(REdValor);
    PoeValorNoCampo(REdVrJuro, valores::JuroDiario(v, ValorDoCampo(REdJrMes)));
    PoeValorNoCampo(REdVrMulta, valores::ValorPercentual(ValorDoCampo(REdMulta), v).arredonda(2));
    PoeValorNoCampo(REdVrDesc, valores::ValorPercentual(ValorDoCampo(REdDescont), v).arredonda(2));
    // The discount is read back from its field, so the net value agrees with the rounded amount on
    // screen: a value of 200,00 with a discount amount of 10,00 gives 190,00.
    PoeValorNoCampo(REdVrLiq, ValorDoCampo(REdValor) - ValorDoCampo(REdVrDesc));
}

// Decides whether the number typed is free for a new receivable or names one that may be altered.
// Empty or not found lets the user go on; a receivable found must pass the checks below, otherwise
// the page is emptied and the exit refused.
bool PaginaDocTroca::EdCodDocExit()
{
    const QString numero = EdCodDoc->text().trimmed();
    if (numero.isEmpty())
        return true;
    const QStringList cols{"CODIGO", "CODCLIENTE", "CLIENTE", "VALOR", "DTVENC", "CODVINC", "BAIXA", "VRCONTA", "TIPO",
                           "DTDOC", "JRMES", "MULTA", "DESCONT"};
    // Receivables made by an exchange are stored with the prefix TR/, while the field holds the
    // bare number: typing 15 searches for TR/15.
    const QVariantMap r = linhaTroca(QStringLiteral("select %1 from Rec where Flag <> 3 "
                                                    "and upper(Codigo) = upper(cast(? as varchar(20)))")
                                         .arg(cols.join(QStringLiteral(", "))),
                                     cols, {QStringLiteral("TR/") + numero});
    if (r.isEmpty())
        return true;
    const QString descricao = QStringLiteral("Cliente : ") + r.value("CODCLIENTE").toString() + QStringLiteral(" - ")
                              + r.value("CLIENTE").toString() + QStringLiteral("\rValor : ") + valorTroca(r.value("VALOR"))
                              + QStringLiteral("     Dt. Venc. : ") + dataTroca(r.value("DTVENC")) + QStringLiteral("\r\r");
    // The first check that fails gives the message: another client, another exchange, already
    // settled, then already partly paid. Without a current exchange number, a receivable that
    // exists is refused, since it cannot be linked to an exchange that has no number yet.
    QString aviso;
    if (r.value("CODCLIENTE").toString() != f_->EdCodClienteTr->text().trimmed())
        aviso = descricao + QStringLiteral("Esse documento já foi gerado para outro cliente!");
    else if (f_->codTroca() <= 0
             || r.value("CODVINC").toString().trimmed() != troca::VinculoTroca(QString::number(f_->codTroca())))
        aviso = descricao + QStringLiteral("Esse documento já foi lançado mas não está vinculado a essa troca");
    else if (r.value("BAIXA").toString().trimmed() == QLatin1String("Sim"))
        aviso = QStringLiteral("Documento já foi dado baixa.  Alteração negada.");
    else if (!FixoDe(r.value("VRCONTA")).ehZero())
        aviso = QStringLiteral("Documento já recebeu valor por conta.  Alteração negada.");
    if (!aviso.isEmpty()) {
        MsgCuidado(aviso);
        Limpa();
        return false;
    }
    // One of this exchange's: loaded for alteration.
    CBoxTipo->setCurrentIndex(CBoxTipo->findText(r.value("TIPO").toString()));
    PoeDataNoCampo(MEdDtDoc, r.value("DTDOC").toDate());
    PoeDataNoCampo(MEdDtVenc, r.value("DTVENC").toDate());
    PoeValorNoCampo(REdValor, FixoDe(r.value("VALOR")));
    PoeValorNoCampo(REdJrMes, FixoDe(r.value("JRMES")));
    PoeValorNoCampo(REdMulta, FixoDe(r.value("MULTA")));
    PoeValorNoCampo(REdDescont, FixoDe(r.value("DESCONT")));
    // The daily interest, fine, discount and net amounts are worked out again from the loaded
    // value and rates, not copied from the row.
    Calcula();
    return true;
}

// Sets the page up for a fresh receivable: both dates today and amounts at zero.
void PaginaDocTroca::Limpa()
{
    EdCodDoc->clear();
    CBoxTipo->setCurrentIndex(-1);
    PoeDataNoCampo(MEdDtDoc, HojeLocal());
    PoeDataNoCampo(MEdDtVenc, HojeLocal());
    for (QLineEdit *ed : {REdValor, REdVrLiq, REdVrJuro, REdMulta, REdVrMulta, REdDescont, REdVrDesc})
        ed->setText(QStringLiteral("0,00"));
    // The monthly rate starts from the control setting TXPERM and not from zero, so it is left out
    // of the loop above.
    PoeValorNoCampo(REdJrMes, Controle::DecimalDoControle(QStringLiteral("TXPERM")));
    // Comes back when the user edits a field or picks a type.
    BtnAcresc->setEnabled(false);
}

// Lists the receivables made by this exchange. The link is the TrocaDoc row, so a receivable shows
// up when both it and its link are live. BtnEliminarClick relies on columns 0 to 2 for code, due
// date and value.
void PaginaDocTroca::Atualiza(int codTroca)
{
    encheGradeTroca(DBGrdTrocaRec,
                    {"Código", "Dt.Venc.", "Valor", "Vr.Conta", "Cód.Cliente", "Cliente", "Cód.Vinc.", "Tipo", "Dt.Doc.",
                     "Vr.líq."},
                    conTroca().linhas(QStringLiteral("select a.Codigo, a.DtVenc, a.Valor, a.VrConta, a.CodCliente, a.Cliente, "
                                                     "a.CodVinc, a.Tipo, a.DtDoc, a.VrLiq from Rec a "
                                                     "join TrocaDoc b on ( a.Codigo = b.CodRec ) "
                                                     "where a.Flag <> 3 and b.Flag <> 3 and b.CodTroca = ? order by a.Codigo"),
                                      {codTroca}),
                    {2, 3, 9});
    BtnEliminar->setEnabled(DBGrdTrocaRec->rowCount() > 0);
}

// Checks the page, then hands header and receivable over together, so that an add can also be the
// first thing done in an exchange without number.
void PaginaDocTroca::BtnAcrescClick()
{
    // The leave rules are applied again at the moment of saving, and the first that fails stops
    // the add. The due date is not in the list, so its question about a past date is not put a
    // second time here.
    for (QWidget *w : std::initializer_list<QWidget *>{MEdDtDoc, REdValor, REdJrMes, REdMulta, REdDescont})
        if (!f_->confereRegra(w))
            return;
    troca::CabecalhoTroca cab = f_->cabecalho();
    if (cab.cliente.trimmed().isEmpty() || cab.vend.trimmed().isEmpty()) {
        MsgErro(cab.cliente.trimmed().isEmpty() ? QStringLiteral("Tem que ser informado cliente")
                                                : QStringLiteral("Tem que ser informado vendedor(a)"));
        return;
    }
    troca::NovoRecebimento r;
    // The bare number goes out, without the TR/ prefix that EdCodDocExit searches by.
    r.numero = EdCodDoc->text().trimmed();
    r.tipo = CBoxTipo->currentText();
    r.dtDoc = DataDoCampo(MEdDtDoc);
    r.dtVenc = DataDoCampo(MEdDtVenc);
    r.valor = ValorDoCampo(REdValor);
    r.jrMes = ValorDoCampo(REdJrMes);
    r.vrJuro = ValorDoCampo(REdVrJuro);
    r.multa = ValorDoCampo(REdMulta);
    r.vrMulta = ValorDoCampo(REdVrMulta);
    r.descont = ValorDoCampo(REdDescont);
    r.vrDesc = ValorDoCampo(REdVrDesc);
    r.vrLiq = ValorDoCampo(REdVrLiq);
    // On refusal the fields keep their contents, so the user can correct them and try again.
    if (!MostraResultado(troca::AcrescentaRecebimento(cab, r))) {
        EdCodDoc->setFocus();
        return;
    }
    Limpa();
    // The number comes from cab and not from the field, which may still be empty when this was the
    // first item.
    f_->acrescentou(cab.codigo);
    EdCodDoc->setFocus();
}

// Removes the selected receivable made by this exchange, after a confirmation built from the
// grid's raw cells. The page is emptied afterwards, as it may hold the data of the very receivable
// removed.
void PaginaDocTroca::BtnEliminarClick()
{
    const QString codigo = celulaTroca(DBGrdTrocaRec, 0).toString();
    if (codigo.isEmpty())
        return;
    if (!MsgSimNao(QStringLiteral("Nº do Documento : ") + codigo + QStringLiteral("\rValor : ")
                   + valorTroca(celulaTroca(DBGrdTrocaRec, 2)) + QStringLiteral("     Dt. Venc. : ")
                   + dataTroca(celulaTroca(DBGrdTrocaRec, 1)) + QStringLiteral("\r\rConfirma Exclusão ?")))
        return;
    MostraResultado(troca::EliminaRecebimento(f_->codTroca(), codigo));
    Limpa();
    f_->Atualiza();
}

// --- page of a new cheque ------------------------------------------------------------------

PaginaChTroca::PaginaChTroca(FormTroca *f) : QObject(f), f_(f)
{
    // Set up like the page of receivables, by widget name and with rules registered in the form.
    // The search runs on leaving the account, when the key is complete.
    auto le = [f](const char *n) { return f->findChild<QLineEdit *>(QLatin1String(n)); };
    EdCodBanco = le("EdCodBanco"); EdBanco = le("EdBanco"); MEdCheque = le("MEdCheque"); EdConta = le("EdConta");
    EdAgencia = le("EdAgencia"); MEdData = le("MEdData"); REdValorCh = le("REdValorCh"); EdTitular = le("EdTitular");
    MEdCNPJ_CPF = le("MEdCNPJ_CPF"); EdObs = le("EdObs");
    ChBoxTPJ = f->findChild<QCheckBox *>(QStringLiteral("ChBoxTPJ"));
    BtnAcrescCh = f->findChild<QPushButton *>(QStringLiteral("BtnAcrescCh"));
    BtnEliminarCh = f->findChild<QPushButton *>(QStringLiteral("BtnEliminarCh"));
    DBGrdTrocaRCh = f->findChild<QTableWidget *>(QStringLiteral("DBGrdTrocaRCh"));
    for (QLineEdit *ed : {EdConta, EdAgencia, EdTitular, EdObs})
        CaixaAlta(ed);
    MascaraCheque(MEdCheque);
    MascaraData(MEdData);
    // Bank code and the panel of bank, number and account are not checked when the user
    // leaves them for the exchange's buttons (an empty bank code after an add would open
    // the bank list on the way to "&Cheque").
    f->regraSaida(EdCodBanco, [this] { return f_->paraBotoesTroca() || ConfereCodigoBanco(EdCodBanco); });
    f->acaoSaida(EdCodBanco, [this] { return f_->paraBotoesTroca() || InformaBanco(EdCodBanco, EdBanco, f_, true); });
    // The number is reformatted once bank and number are both present. The rule does not refuse
    // anything; missing parts are reported by PnlChDadosExit.
    f->regraSaida(MEdCheque, [this] {
        if (!EdCodBanco->text().trimmed().isEmpty() && !VazioSeMascara(MEdCheque->text()).isEmpty())
            MEdCheque->setText(financeiro::FormataCheque(MEdCheque->text()));
        return true;
    });
    f->regraSaida(REdValorCh, [this] { return SaidaValor(REdValorCh); });
    f->regraSaida(MEdData, [this] { return f_->confirmaDataPassada(MEdData); });
    // Leaving the bank, cheque and account (the account is the panel's last field).
    f->acaoSaida(EdConta, [this] { return f_->paraBotoesTroca() || PnlChDadosExit(); });
    f->regraSaida(MEdCNPJ_CPF, [this] {
        // The tick decides which check applies to the holder's number. An untouched mask is turned
        // into an empty text before the check.
        const QString n = VazioSeMascara(MEdCNPJ_CPF->text());
        return ChBoxTPJ->isChecked() ? ValidaCNPJ(n, true) : ValidaCPF(n, true);
    });
    // Bank, number and account are not among these fields: typing the key alone leaves the add
    // button disabled until some other detail is edited.
    for (QLineEdit *ed : {MEdData, EdAgencia, REdValorCh, EdTitular, MEdCNPJ_CPF, EdObs})
        connect(ed, &QLineEdit::textEdited, this, [this] { BtnAcrescCh->setEnabled(true); });
    // clicked comes from the user and not from setChecked, so the setChecked inside TitularPJ does
    // not call back into this handler.
    connect(ChBoxTPJ, &QCheckBox::clicked, this, [this](bool pj) {
        TitularPJ(pj);
        BtnAcrescCh->setEnabled(true);
    });
    // The Delete key in the list of new cheques does nothing.
    f->isentaSaida(DBGrdTrocaRCh);
    connect(BtnAcrescCh, &QPushButton::clicked, this, [this] { BtnAcrescClick(); });
    connect(BtnEliminarCh, &QPushButton::clicked, this, [this] { BtnEliminarClick(); });
}

// The cheque version of EdCodDocExit: a key not found is a new cheque, and one found must belong
// to this client and exchange and be neither returned, settled nor passed on before it is loaded
// for alteration.
bool PaginaChTroca::PnlChDadosExit()
{
    if (!chaveChequeCompleta(EdCodBanco, MEdCheque, EdConta))
        return false;
    const QStringList cols{"CODCLIENTE", "CLIENTE", "VALOR", "DATA", "CODVINC", "DEVOL", "BAIXA", "REP", "AGENCIA",
                           "TITULAR", "TPJ", "CNPJ_CPF", "OBS"};
    // The account matches regardless of case, the bank and number exactly, with the number in the
    // format FormataCheque gives.
    const QVariantMap r = linhaTroca(QStringLiteral("select %1 from RCh where Flag <> 3 and CodBanco = cast(? as varchar(3)) "
                                                    "and Cheque = cast(? as varchar(7)) "
                                                    "and upper(Conta) = upper(cast(? as varchar(15)))")
                                         .arg(cols.join(QStringLiteral(", "))),
                                     cols,
                                     {EdCodBanco->text().trimmed(), financeiro::FormataCheque(MEdCheque->text()),
                                      EdConta->text().trimmed()});
    if (r.isEmpty())
        return true;
    const QString linhas = QStringLiteral("Cliente : ") + r.value("CODCLIENTE").toString() + QStringLiteral(" - ")
                           + r.value("CLIENTE").toString() + QStringLiteral("\rValor : ") + valorTroca(r.value("VALOR"));
    const QString data = dataTroca(r.value("DATA")) + QStringLiteral("\r\r");
    // Common end of the refusals: shows the message as an error or a warning, empties the page,
    // goes back to the bank and yields the false that the caller returns.
    auto recusa = [this](bool erro, const QString &m) {
        erro ? MsgErro(m) : MsgCuidado(m);
        Limpa();
        EdCodBanco->setFocus();
        return false;
    };
    if (r.value("CODCLIENTE").toString() != f_->EdCodClienteTr->text().trimmed())
        return recusa(false, linhas + QStringLiteral("     Data : ") + data + QStringLiteral("Esse cheque já foi gerado para outro cliente!"));
    // Without a current exchange number a cheque already on record is refused, because no link
    // could match.
    if (f_->codTroca() <= 0 || r.value("CODVINC").toString().trimmed() != troca::VinculoTroca(QString::number(f_->codTroca())))
        return recusa(false, linhas + QStringLiteral("     Dt. Venc. : ") + data
                                 + QStringLiteral("Esse cheque já foi lançado mas não está vinculado a essa troca"));
    if (r.value("DEVOL").toString().trimmed() == QLatin1String("Sim"))
        return recusa(true, QStringLiteral("Cheque devolvido e não acertado com o cliente.  Alteração negada."));
    if (r.value("BAIXA").toString().trimmed() == QLatin1String("Sim"))
        return recusa(true, QStringLiteral("Cheque foi dado baixa.  Alteração negada."));
    if (r.value("REP").toString().trimmed() == QLatin1String("Sim"))
        return recusa(true, QStringLiteral("Cheque foi repassado.  Alteração negada."));
    // One of this exchange's: loaded for alteration.
    EdAgencia->setText(r.value("AGENCIA").toString());
    PoeDataNoCampo(MEdData, r.value("DATA").toDate());
    PoeValorNoCampo(REdValorCh, FixoDe(r.value("VALOR")));
    EdTitular->setText(r.value("TITULAR").toString());
    // Must come before the holder's number is filled in: TitularPJ empties that field and sets the
    // mask that the number has to fit.
    TitularPJ(r.value("TPJ").toString().trimmed() == QLatin1String("Sim"));
    MEdCNPJ_CPF->setText(r.value("CNPJ_CPF").toString());
    EdObs->setText(r.value("OBS").toString());
    f_->Atualiza();
    return true;
}

// Keeps tick, label and mask of the holder's number in step. The number is emptied on every call,
// since one typed for the other kind would not fit the new mask; callers that load a number set it
// afterwards.
void PaginaChTroca::TitularPJ(bool pj)
{
    ChBoxTPJ->setChecked(pj);
    MEdCNPJ_CPF->clear();
    if (auto *l = f_->findChild<QLabel *>(QStringLiteral("LblCPF_CNPJ")))
        l->setText(pj ? QStringLiteral("CNPJ do Títular") : QStringLiteral("CPF do Títular"));
    // In a Qt mask 9 stands for a required digit, and the part after the semicolon sets the
    // character shown for blanks.
    MEdCNPJ_CPF->setInputMask(pj ? MascaraCNPJ() : QStringLiteral("999.999.999-99;_"));
    AjustaLarguraCampo(MEdCNPJ_CPF);
}

void PaginaChTroca::Limpa()
{
    for (QLineEdit *ed : {EdCodBanco, EdBanco, MEdCheque, EdConta, EdAgencia, EdTitular, EdObs})
        ed->clear();
    PoeDataNoCampo(MEdData, HojeLocal());
    REdValorCh->setText(QStringLiteral("0,00"));
    // This also empties the holder's number, which is why that field is missing from the loop
    // above.
    TitularPJ(false);
    BtnAcrescCh->setEnabled(false);
}

// Lists the cheques made by this exchange. A cheque has no single code, so the link to TrocaDoc
// goes over bank, account and number together; matching by number alone could bring in cheques of
// another bank or account. BtnEliminarClick depends on this column order.
void PaginaChTroca::Atualiza(int codTroca)
{
    encheGradeTroca(DBGrdTrocaRCh, {"Cheque", "Data", "Valor", "Conta", "Cód.Banco", "Banco", "Agência", "Títular", "Cliente"},
                    conTroca().linhas(QStringLiteral("select a.Cheque, a.Data, a.Valor, a.Conta, a.CodBanco, a.Banco, "
                                                     "a.Agencia, a.Titular, a.Cliente from RCh a "
                                                     "join TrocaDoc b on ( a.CodBanco = b.CodBanco "
                                                     "and a.Conta = b.Conta and a.Cheque = b.Cheque ) "
                                                     "where a.Flag <> 3 and b.Flag <> 3 and b.CodTroca = ? "
                                                     "order by a.Cheque"),
                                      {codTroca}),
                    {2});
    BtnEliminarCh->setEnabled(DBGrdTrocaRCh->rowCount() > 0);
}

// Checks key, amount and holder's number before saving. The cheque's date is not checked again, so
// its question about a past date is not repeated here.
void PaginaChTroca::BtnAcrescClick()
{
    if (!chaveChequeCompleta(EdCodBanco, MEdCheque, EdConta))
        return;
    for (QWidget *w : std::initializer_list<QWidget *>{REdValorCh, MEdCNPJ_CPF})
        if (!f_->confereRegra(w))
            return;
    troca::CabecalhoTroca cab = f_->cabecalho();
    if (cab.cliente.trimmed().isEmpty() || cab.vend.trimmed().isEmpty()) {
        MsgErro(cab.cliente.trimmed().isEmpty() ? QStringLiteral("Tem que ser informado cliente")
                                                : QStringLiteral("Tem que ser informado vendedor(a)"));
        return;
    }
    troca::DadosCheque d;
    d.codBanco = EdCodBanco->text().trimmed();
    d.banco = EdBanco->text();
    d.cheque = financeiro::FormataCheque(MEdCheque->text());
    d.conta = EdConta->text().trimmed();
    d.agencia = EdAgencia->text();
    d.data = DataDoCampo(MEdData);
    d.valor = ValorDoCampo(REdValorCh);
    d.titular = EdTitular->text();
    d.tpj = ChBoxTPJ->isChecked();
    // With nothing typed the field can still return the mask's separators; an empty text is sent
    // instead, so punctuation does not pass for a number.
    d.cnpjCpf = VazioSeMascara(MEdCNPJ_CPF->text()).isEmpty() ? QString() : MEdCNPJ_CPF->text();
    d.obs = EdObs->text();
    // A refusal leaves the page filled for correction. After a success the page is emptied, the
    // form takes over the exchange number from cab, and the focus is ready for the next cheque.
    if (!MostraResultado(troca::AcrescentaCheque(cab, d))) {
        EdCodBanco->setFocus();
        return;
    }
    Limpa();
    f_->acrescentou(cab.codigo);
    EdCodBanco->setFocus();
}

void PaginaChTroca::BtnEliminarClick()
{
    // Bank, number and account come from columns 4, 0 and 3 of the grid filled by Atualiza; an
    // empty number means that no row is selected.
    const troca::ChaveCheque k{celulaTroca(DBGrdTrocaRCh, 4).toString(), celulaTroca(DBGrdTrocaRCh, 0).toString(),
                               celulaTroca(DBGrdTrocaRCh, 3).toString()};
    if (k.cheque.isEmpty())
        return;
    if (!MsgSimNao(QStringLiteral("Nº do Cheque : ") + k.cheque + QStringLiteral("\rTítular : ")
                   + celulaTroca(DBGrdTrocaRCh, 7).toString() + QStringLiteral("\rValor : ")
                   + valorTroca(celulaTroca(DBGrdTrocaRCh, 2)) + QStringLiteral("     Data : ")
                   + dataTroca(celulaTroca(DBGrdTrocaRCh, 1)) + QStringLiteral("\r\rConfirma Exclusão ?")))
        return;
    MostraResultado(troca::EliminaCheque(f_->codTroca(), k));
    // The page is emptied even when the removal was refused, and the lists are then read again
    // from the database.
    Limpa();
    f_->Atualiza();
}

// --- the three forms ------------------------------------------------------------------------

TFRecTroca::TFRecTroca(QWidget *pai) : FormTroca(pai, troca::VarianteDocumento), ui(new Ui::TFRecTroca)
{
    ui->setupUi(this);
    // Cannot move into the FormTroca constructor: that runs before setupUi has created the widgets
    // it looks for.
    iniciaTroca();
}

TFRecTroca::~TFRecTroca()
{
    delete ui;
}

TFRChTroca::TFRChTroca(QWidget *pai) : FormTroca(pai, troca::VarianteCheque), ui(new Ui::TFRChTroca)
{
    ui->setupUi(this);
    iniciaTroca();
}

TFRChTroca::~TFRChTroca()
{
    delete ui;
}

TFRecRChTroca::TFRecRChTroca(QWidget *pai) : FormTroca(pai, troca::VarianteDocCheque), ui(new Ui::TFRecRChTroca)
{
    ui->setupUi(this);
    iniciaTroca();
}

TFRecRChTroca::~TFRecRChTroca()
{
    delete ui;
}

// Ties the form classes to the names by which they are registered: the three exchange forms and
// the three TFRel forms. The reports are registered by their own function, called from here, so
// one call covers the whole group. A name must stay in step with whatever opens the form by it.
void RegistraFormulariosTroca()
{
    RegistraFormComo<TFRecTroca>("TFRecTroca");
    RegistraFormComo<TFRChTroca>("TFRChTroca");
    RegistraFormComo<TFRecRChTroca>("TFRecRChTroca");
    RegistraFormComo<TFRelRecTroca>("TFRelRecTroca");
    RegistraFormComo<TFRelRChTroca>("TFRelRChTroca");
    RegistraFormComo<TFRelRecRChTroca>("TFRelRecRChTroca");
    RegistraRelatoriosTroca();
}

} // namespace vx
