/*
 * Edits the rates and the in-use mark of the CFOP codes, and lists the marked ones for choosing.
 * In TFCFOP, FormShow opens the register, MEdCodigoExit loads one row into the fields and keeps a
 * copy in carregada_, and SBtnGravarClick writes only while that copy is defined. Both forms work
 * on the shared dataset FModuleSif->IBDSCFOP, so neither may assume that its own query is still
 * the one loaded there.
 */
#include "fiscal_issued/tfcfop.h"

#include "ui_TFCFOP.h"
#include "ui_TFCFOPLoc.h"

#include "core/db/campo.h"
#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/loc/grade_conjunto.h"
#include "core/mensagens.h"
#include "core/modulos/modulos.h"
#include "core/ui/campos.h"
#include "core/usecundaria.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vx {

namespace {

// A rate rewritten with two decimals; false (with the message) when it is not a number, an
// empty rate included.
bool regraAliquota(QLineEdit *e)
{
    return RegravaValor(e);
}

} // namespace

TFCFOP::TFCFOP(QWidget *pai) : FormBase(pai), ui(new Ui::TFCFOP)
{
    ui->setupUi(this);
    MEdCodigo = ui->MEdCodigo;
    EdDescr = ui->EdDescr;
    EdAliqPJ = ui->EdAliqPJ;
    EdAliqPF = ui->EdAliqPF;
    CBoxUtil = ui->CBoxUtil;
    DBGrid1 = ui->DBGrid1;
    SBtnGravar = ui->SBtnGravar;
    SBtnAbandonar = ui->SBtnAbandonar;
    configuraCampos();
    defineBotaoAbandonar(SBtnAbandonar);
    defineBotaoGravar(SBtnGravar);
    // Typing a code only chooses the row to edit and is not a change to save.
    ignoraMudanca(MEdCodigo);
    isentaSaida(DBGrid1);
    acaoSaida(MEdCodigo, [this] { return MEdCodigoExit(); });
    for (QLineEdit *e : {EdAliqPJ, EdAliqPF})
        defineFaixa(e);
    defineTabelas({QStringLiteral("CFOP")});
    regraSaida(EdAliqPJ, [this] { return regraAliquota(EdAliqPJ); });
    regraSaida(EdAliqPF, [this] { return regraAliquota(EdAliqPF); });
    connect(SBtnGravar, &QPushButton::clicked, this, [this] { SBtnGravarClick(); });
    connect(SBtnAbandonar, &QPushButton::clicked, this, [this] { reject(); });
    GradeConjunto::liga(DBGrid1, FModuleSif->IBDSCFOP,
                        {{QStringLiteral("CODIGO")}, {QStringLiteral("UTIL")}, {QStringLiteral("ALIQPJ")},
                         {QStringLiteral("ALIQPF")}, {QStringLiteral("DESCR")}});
}

TFCFOP::~TFCFOP()
{
    delete ui;
}

void TFCFOP::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    FormShow();
}

// The shared dataset may still hold another form's query and parameters, such as the :C of
// TFPADFConf::regraCFOP, so it is closed and cleared before the new text. Codes not in use are
// listed as well, because this is where they get marked.
void TFCFOP::FormShow()
{
    db::DataSet *ds = FModuleSif->IBDSCFOP;
    ds->close();
    ds->limpaParametros();
    ds->setSql(QStringList{QStringLiteral("select * from CFOP"), QStringLiteral("where Flag <> 3"), QStringLiteral("order by Codigo")});
    ds->open();
    reinicia();
}

// Emptying carregada_ is what blocks saving until another code is loaded. reiniciaEdicao follows
// the field values, so that these defaults are the state that later changes are measured from.
void TFCFOP::reinicia()
{
    MEdCodigo->clear();
    EdDescr->clear();
    EdAliqPJ->setText(QStringLiteral("0,00"));
    EdAliqPF->setText(QStringLiteral("0,00"));
    CBoxUtil->setChecked(false);
    carregada_.limpa();
    reiniciaEdicao();
    MEdCodigo->setFocus();
}

bool TFCFOP::MEdCodigoExit()
{
    db::DataSet *ds = FModuleSif->IBDSCFOP;
    if (!ds->active())
        FormShow();
    const QString codigo = MEdCodigo->text().trimmed();
    // The search ignores case. A code not found clears the whole form, so the values of the row
    // loaded before cannot be saved under it.
    if (!ds->locate(QStringLiteral("CODIGO"), {codigo}, db::LocSemCaixa)) {
        MsgErro(QStringLiteral("CFOP informado não existe"));
        reinicia();
        return false;
    }
    EdDescr->setText(ds->campo(QStringLiteral("DESCR")).asString());
    EdAliqPJ->setText(ds->campo(QStringLiteral("ALIQPJ")).asFixo().paraTexto(2));
    EdAliqPF->setText(ds->campo(QStringLiteral("ALIQPF")).asFixo().paraTexto(2));
    // Anything but "Sim", a null included, shows as not in use; saving then writes "Sim" or "Não".
    CBoxUtil->setChecked(ds->campo(QStringLiteral("UTIL")).asString().trimmed() == QLatin1String("Sim"));
    // Keeps the row as it was read, for InsModDel to receive when saving.
    carregada_ = LinhaCarregada::de(*ds);
    reiniciaEdicao();
    return true;
}

void TFCFOP::SBtnGravarClick()
{
    // The code was checked when it was left (checking it again would reload the row over
    // what the user typed).
    if (!carregada_.definida() || !confereRegra(EdAliqPJ) || !confereRegra(EdAliqPF))
        return;
    db::DataSet *ds = FModuleSif->IBDSCFOP;
    // Comes before any field is set, because the values and the post below go to the row it has
    // made ready. On false nothing has been assigned and the typed values stay on the form.
    if (!InsModDel(ds, QStringLiteral("Codigo"), MEdCodigo->text().trimmed(), QStringLiteral("M"), carregada_))
        return;
    ds->campo(QStringLiteral("ALIQPJ")).setAsFixo(ValorDoCampo(EdAliqPJ));
    ds->campo(QStringLiteral("ALIQPF")).setAsFixo(ValorDoCampo(EdAliqPF));
    ds->campo(QStringLiteral("UTIL")).setAsString(CBoxUtil->isChecked() ? QStringLiteral("Sim") : QStringLiteral("Não"));
    ds->post();
    // Reopens the query, so the grid shows the saved row, and empties the form: the next save
    // needs a code loaded again.
    FormShow();
}

TFCFOPLoc::TFCFOPLoc(QWidget *pai) : FormLoc(pai), ui(new Ui::TFCFOPLoc)
{
    ui->setupUi(this);
    LblSemCFOP = ui->LblSemCFOP;
    // Only codes marked in TFCFOP appear. The list runs on the shared dataset, so a caller finds
    // the chosen row there once the form closes.
    configuraLista(FModuleSif->IBDSCFOP,
                   {QStringLiteral("CFOP"), QStringLiteral("Codigo"), QStringLiteral("Codigo"),
                    {QStringLiteral("Flag <> 3"), QStringLiteral("Util = 'Sim'")}},
                   {{QStringLiteral("CODIGO")}, {QStringLiteral("DESCR")}, {QStringLiteral("ALIQPJ")}, {QStringLiteral("ALIQPF")}});
}

TFCFOPLoc::~TFCFOPLoc()
{
    delete ui;
}

void TFCFOPLoc::showEvent(QShowEvent *e)
{
    FormLoc::showEvent(e);
    // An empty list after a search is common; an empty register of codes in use is the new
    // company's, and the user is told where the codes are marked.
    bool nenhum = dataSet() && dataSet()->active() && dataSet()->isEmpty();
    // The dataset may be empty just because of the user's search, so the register itself is
    // counted, without the search. The count runs only when the list is empty; with no connection
    // the list's own state decides.
    if (nenhum && FModuleSif->conexao())
        nenhum = FModuleSif->conexao()->valor(QStringLiteral("select count(*) from CFOP where Flag <> 3 and Util = 'Sim'")).toInt() == 0;
    LblSemCFOP->setVisible(nenhum);
}

} // namespace vx
