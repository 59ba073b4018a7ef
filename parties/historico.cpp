/*
 * Runs the two dialogs that gather the documents of one client, or of a salesperson's clients, for
 * a period and preview them as a report. The base class finds the shared widgets, checks the dates
 * and opens the receivables and cheques; each derived form links the datasets in its constructor
 * and supplies the client condition. Both use the datasets of the shared report module, so the
 * links are released when a dialog ends. A report click checks the input, opens the datasets,
 * previews, then resets the form through FormShow().
 */
#include "parties/historico.h"

#include "parties/mensagens_partes.h"

#include "ui_TFRelClHist.h"
#include "ui_TFRelFuncHist.h"

#include "core/db/campo.h"
#include "core/db/dataset.h"
#include "core/mensagens.h"
#include "core/modulos/modulos.h"
#include "core/relogio.h"
#include "core/ui/campos.h"
#include "core/ui/filho.h"
#include "core/ui/modal.h"
#include "core/usecundaria.h"
#include "parties/cliente_campos.h"
#include "parties/funcloc.h"
#include "parties/historico_modulorel.h"
#include "parties/historico_relatorios.h"
#include "parties/loc/tfclloc.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <memory>
#include <stdexcept>

namespace vx {

namespace {

const char *const FormaHistorico = "history dialog";

// "Sim" marks a settled document; a document whose mark is empty is not settled.
const QString RecEmAberto = QStringLiteral("and coalesce(Baixa, '') <> 'Sim'");
// A cheque counts as open only while none of the three marks is 'Sim'. The coalesce matters for
// null marks: null <> 'Sim' is not true in SQL, so without it an unmarked cheque would be left
// out.
const QString ChequeEmAberto = QStringLiteral(
    "and coalesce(Baixa, '') <> 'Sim' and coalesce(Devol, '') <> 'Sim' and coalesce(Rep, '') <> 'Sim'");

} // namespace

HistoricoDialogo::HistoricoDialogo(QWidget *pai) : FormBase(pai)
{
}

HistoricoDialogo::~HistoricoDialogo()
{
    FormClose();
}

// Must run after setupUi(), since the widgets are looked up by name among the form's children. The
// integer rule lets an empty code pass because TFRelFuncHist answers it with the employee list.
void HistoricoDialogo::ligaHistorico()
{
    EdCodigo = Filho<QLineEdit>(this, "EdCodigo", FormaHistorico);
    EdNome = Filho<QLineEdit>(this, "EdNome", FormaHistorico);
    MEdDtInicial = Filho<QLineEdit>(this, "MEdDtInicial", FormaHistorico);
    MEdDtFinal = Filho<QLineEdit>(this, "MEdDtFinal", FormaHistorico);
    ChBoxRec = Filho<QCheckBox>(this, "ChBoxRec", FormaHistorico);
    ChBoxRecBaixa = Filho<QCheckBox>(this, "ChBoxRecBaixa", FormaHistorico);
    ChBoxRCh = Filho<QCheckBox>(this, "ChBoxRCh", FormaHistorico);
    ChBoxRChBaixa = Filho<QCheckBox>(this, "ChBoxRChBaixa", FormaHistorico);
    BtnRelatorio = Filho<QPushButton>(this, "BtnRelatorio", FormaHistorico);
    BtnAbandonar = Filho<QPushButton>(this, "BtnAbandonar", FormaHistorico);

    defineBotaoAbandonar(BtnAbandonar);
    regraSaida(EdCodigo, [this] { return InteiroOuVazio(EdCodigo); });
    acaoSaida(EdCodigo, [this] { return EdCodigoExit(); });
    for (QLineEdit *d : {MEdDtInicial, MEdDtFinal})
        regraSaida(d, [this, d] { return MEdDtInicialExit(d); });
    connect(ChBoxRec, &QCheckBox::toggled, this, [this] { ChBoxRecClick(); });
    connect(ChBoxRCh, &QCheckBox::toggled, this, [this] { ChBoxRChClick(); });
    connect(BtnRelatorio, &QPushButton::clicked, this, [this] { BtnRelatorioClick(); });
    connect(BtnAbandonar, &QPushButton::clicked, this, &QDialog::reject);
}

void HistoricoDialogo::showEvent(QShowEvent *evento)
{
    FormBase::showEvent(evento);
    FormShow();
}

void HistoricoDialogo::FormShow()
{
    EdCodigo->clear();
    EdNome->clear();
    // Both ends start as today, so an untouched period is one day; 5 March 2024 shows as 05/03/24.
    const QString hoje = HojeLocal().toString(QStringLiteral("dd/MM/yy"));
    MEdDtInicial->setText(hoje);
    MEdDtFinal->setText(hoje);
}

void HistoricoDialogo::FormClose()
{
    if (FModuleRel)
        FModuleRel->soltaDetalhes();
}

// QDialog sends accept() and reject() through done(), so either way of ending gives up the dataset
// links.
void HistoricoDialogo::done(int resultado)
{
    FormClose();
    FormBase::done(resultado);
}

// A date left as its bare mask stands for an open end of the period and passes; a filled one
// passes only if DataFutura() is false.
bool HistoricoDialogo::MEdDtInicialExit(QLineEdit *campo)
{
    if (SoMascara(campo))
        return true;
    return !DataFutura(campo->text(), true);
}

// Runs the fields' leaving rules again for the report button; when the first date fails, the
// second is not checked.
bool HistoricoDialogo::conferePeriodo()
{
    return confereRegra(MEdDtInicial) && confereRegra(MEdDtFinal);
}

// The settled box depends on the receivables box: unticking clears and disables it, and ticking
// again enables it without bringing its tick back.
void HistoricoDialogo::ChBoxRecClick()
{
    ChBoxRecBaixa->setEnabled(ChBoxRec->isChecked());
    if (!ChBoxRec->isChecked())
        ChBoxRecBaixa->setChecked(false);
}

void HistoricoDialogo::ChBoxRChClick()
{
    ChBoxRChBaixa->setEnabled(ChBoxRCh->isChecked());
    if (!ChBoxRCh->isChecked())
        ChBoxRChBaixa->setChecked(false);
}

// An open end is printed as a word: with no start and 31/12/24 as the end, the line reads "Período
// : Inicial à 31/12/24".
QString HistoricoDialogo::linhaPeriodo() const
{
    const QString inicio = SoMascara(MEdDtInicial) ? QStringLiteral("Inicial") : MEdDtInicial->text();
    const QString fim = SoMascara(MEdDtFinal) ? QStringLiteral("Final") : MEdDtFinal->text();
    return QStringLiteral("Período : ") + inicio + QStringLiteral(" à ") + fim;
}

// Gives the range test with a leading "and ", ready to follow the where line, or an empty string,
// which the callers leave out of the query.
QString HistoricoDialogo::condicaoPeriodo(const QString &coluna) const
{
    const QString c = FaixaSQL(coluna, MEdDtInicial->text(), MEdDtFinal->text(), false, 0).trimmed();
    return c.isEmpty() ? QString() : QStringLiteral("and ") + c;
}

// clienteSql names the client either by :CODCLIENTE, set beforehand by the client form, or by
// :Codigo, taken from the master client row in the salesperson form.
void HistoricoDialogo::selecionaRecebiveis(const QString &clienteSql)
{
    TFModuleRel &mr = CriaModuloRel();
    db::DataSet *rec = mr.IBDSRec;
    db::DataSet *pc = mr.IBDSRecPC;
    // The detail closes before its master, and both before the box is tested, so an unticked box
    // leaves them closed instead of holding the rows of an earlier report.
    pc->close();
    rec->close();
    if (!ChBoxRec->isChecked())
        return;
    QStringList sql{QStringLiteral("select * from Rec"), QStringLiteral("where Flag <> 3"), clienteSql};
    const QString periodo = condicaoPeriodo(QStringLiteral("DtCad"));
    if (!periodo.isEmpty())
        sql << periodo;
    if (!ChBoxRecBaixa->isChecked())
        sql << RecEmAberto;
    sql << QStringLiteral("order by DtCad desc");
    rec->setSql(sql);
    rec->open();
    pc->setSql(QStringList{QStringLiteral("select * from RecPC"), QStringLiteral("where Flag <> 3"),
                           QStringLiteral("and CodDoc = :Codigo"), QStringLiteral("order by Data")});
    pc->open();
}

// Works like selecionaRecebiveis() with a single dataset, but leaving out settled cheques also
// drops those marked in Devol or Rep.
void HistoricoDialogo::selecionaCheques(const QString &clienteSql)
{
    db::DataSet *ch = CriaModuloRel().IBDSRCh;
    ch->close();
    if (!ChBoxRCh->isChecked())
        return;
    QStringList sql{QStringLiteral("select * from RCh"), QStringLiteral("where Flag <> 3"), clienteSql};
    const QString periodo = condicaoPeriodo(QStringLiteral("DtCad"));
    if (!periodo.isEmpty())
        sql << periodo;
    if (!ChBoxRChBaixa->isChecked())
        sql << ChequeEmAberto;
    sql << QStringLiteral("order by DtCad desc");
    ch->setSql(sql);
    ch->open();
}

// ---------------------------------------------------------------------------------------
// Client history

TFRelClHist::TFRelClHist(QWidget *pai) : HistoricoDialogo(pai), ui(new Ui::TFRelClHist)
{
    ui->setupUi(this);
    ligaHistorico();
    ChBoxPJ = ui->ChBoxPJ;
    ChBoxCompras = ui->ChBoxCompras;
    RBtnAnalitico = ui->RGrpTipo0;
    RBtnSintetico = ui->RGrpTipo1;
    // Ticking the kind is no reason to look the code up.
    isentaSaida(ChBoxPJ);
    connect(ChBoxPJ, &QCheckBox::toggled, this, [this] { ChBoxPJClick(); });
    FormCreate();
}

TFRelClHist::~TFRelClHist()
{
    delete ui;
}

// soltaDetalhes() comes first because the module is shared and could still carry the links of the
// salesperson form, where Rec follows the client dataset.
void TFRelClHist::FormCreate()
{
    TFModuleRel &mr = CriaModuloRel();
    mr.soltaDetalhes();
    mr.IBDSPAPedItem->setMaster(mr.IBDSPAPed);
    mr.IBDSRecPC->setMaster(mr.IBDSRec);
}

void TFRelClHist::FormShow()
{
    HistoricoDialogo::FormShow();
    ChBoxPJ->setChecked(true);
    // setChecked() emits toggled only on a change, so the handler is called directly; otherwise an
    // already ticked box would leave the client list with its old kind.
    ChBoxPJClick();
    for (QCheckBox *c : {ChBoxCompras, ChBoxRec, ChBoxRecBaixa, ChBoxRCh, ChBoxRChBaixa}) {
        c->setEnabled(true);
        c->setChecked(true);
    }
    RBtnAnalitico->setChecked(true);
    EdCodigo->setFocus();
}

void TFRelClHist::ChBoxPJClick()
{
    cliente::ListaClientesDoPrograma(this).PessoaJuridica = ChBoxPJ->isChecked();
}

bool TFRelClHist::EdCodigoExit()
{
    const bool pj = ChBoxPJ->isChecked();
    return cliente::InformaCliente(pj, EdCodigo, EdNome, this);
}

void TFRelClHist::BtnRelatorioClick()
{
    if (!conferePeriodo())
        return;
    const QString codigo = EdCodigo->text().trimmed();
    // The code is looked up again with Tipo::Ambos, so the ticked kind does not limit the report.
    // On failure the report datasets are not touched and the focus returns to the code.
    if (!ValidaInteiro(codigo, false) || !cliente::AbreCliente(codigo, cliente::Tipo::Ambos)) {
        MsgInformacao(partes::MsgNadaEncontrado);
        EdCodigo->setFocus();
        return;
    }
    const int codCliente = FModulePA->IBDSCliente->campo(QStringLiteral("CODIGO")).asInteger();

    TFModuleRel &mr = CriaModuloRel();
    db::DataSet *ped = mr.IBDSPAPed;
    db::DataSet *item = mr.IBDSPAPedItem;
    // Closed even when purchases are unticked, so the orders of the previous client cannot stay in
    // the report.
    item->close();
    ped->close();
    if (ChBoxCompras->isChecked()) {
        QStringList sql{QStringLiteral("select * from PAPed"), QStringLiteral("where Flag <> 3"),
                        QStringLiteral("and CodCliente = :CODCLIENTE")};
        const QString periodo = condicaoPeriodo(QStringLiteral("DtPedido"));
        if (!periodo.isEmpty())
            sql << periodo;
        sql << QStringLiteral("order by DtPedido desc");
        ped->setSql(sql);
        ped->setParametro(QStringLiteral("CODCLIENTE"), codCliente);
        ped->open();
        item->setSql(QStringList{QStringLiteral("select * from PAPedItem"), QStringLiteral("where Flag <> 3"),
                                 QStringLiteral("and CodPed = :Codigo"), QStringLiteral("order by Prod, CodCor, CodTipo")});
        item->open();
    }
    mr.IBDSRec->setParametro(QStringLiteral("CODCLIENTE"), codCliente);
    selecionaRecebiveis(QStringLiteral("and CodCliente = :CODCLIENTE"));
    mr.IBDSRCh->setParametro(QStringLiteral("CODCLIENTE"), codCliente);
    selecionaCheques(QStringLiteral("and CodCliente = :CODCLIENTE"));

    std::unique_ptr<TFRClHist> relatorio(new TFRClHist(this));
    relatorio->Sintetico = RBtnSintetico->isChecked();
    relatorio->definePeriodo(linhaPeriodo());
    relatorio->Preview(this);
    relatorio.reset();
    FormShow();
}

// ---------------------------------------------------------------------------------------
// Salesperson history

TFRelFuncHist::TFRelFuncHist(QWidget *pai) : HistoricoDialogo(pai), ui(new Ui::TFRelFuncHist)
{
    ui->setupUi(this);
    ligaHistorico();
    FormCreate();
}

TFRelFuncHist::~TFRelFuncHist()
{
    delete ui;
}

// Builds a chain of three levels: client, then Rec and RCh, then RecPC under Rec. Moving to
// another client changes the documents, and moving to another Rec row changes its RecPC rows.
void TFRelFuncHist::FormCreate()
{
    TFModuleRel &mr = CriaModuloRel();
    mr.soltaDetalhes();
    // The documents follow the client being printed.
    mr.IBDSRec->setMaster(FModulePA->IBDSCliente);
    mr.IBDSRCh->setMaster(FModulePA->IBDSCliente);
    mr.IBDSRecPC->setMaster(mr.IBDSRec);
}

void TFRelFuncHist::FormShow()
{
    HistoricoDialogo::FormShow();
    for (QCheckBox *c : {ChBoxRec, ChBoxRCh}) {
        c->setEnabled(true);
        c->setChecked(true);
    }
    for (QCheckBox *c : {ChBoxRecBaixa, ChBoxRChBaixa}) {
        c->setEnabled(true);
        c->setChecked(false);
    }
    EdCodigo->setFocus();
}

// Both branches leave the employee as the current row of IBDSFuncion, from which code and name are
// copied; a cancelled list or failed lookup returns false with the fields unchanged.
bool TFRelFuncHist::EdCodigoExit()
{
    const QString codigo = EdCodigo->text().trimmed();
    if (codigo.isEmpty()) {
        if (ExecutaModal(FuncLoc(this)) != FormLoc::Escolhido)
            return false;
    } else {
        if (!ValidaInteiro(codigo, true))
            return false;
        if (!cliente::ProcuraVendedor(codigo, false, this))
            return false;
    }
    db::DataSet *ds = FModulePA->IBDSFuncion;
    EdCodigo->setText(ds->campo(QStringLiteral("CODIGO")).asString());
    EdNome->setText(ds->campo(QStringLiteral("NOME")).asString());
    return true;
}

void TFRelFuncHist::BtnRelatorioClick()
{
    if (!conferePeriodo())
        return;
    const QString codigo = EdCodigo->text().trimmed();
    db::DataSet *cli = FModulePA->IBDSCliente;
    bool achou = false;
    if (ValidaInteiro(codigo, false)) {
        cli->close();
        // These clients drive the report. For salesperson 7 with clients 12 and 30, CODVEND is 7
        // here, and :Codigo in the document queries becomes 12, then 30, as the client row moves.
        cli->setSql(QStringList{QStringLiteral("select * from Cliente"), QStringLiteral("where Flag <> 3"),
                                QStringLiteral("and CodVend = :CODVEND"), QStringLiteral("order by Nome")});
        cli->setParametro(QStringLiteral("CODVEND"), LeInteiro(codigo));
        cli->open();
        achou = !cli->isEmpty();
    }
    // A salesperson without clients ends here just like a code that is not an integer, and no
    // report is made.
    if (!achou) {
        MsgInformacao(partes::MsgNadaEncontrado);
        EdCodigo->setFocus();
        return;
    }
    TFModuleRel &mr = CriaModuloRel();
    // The client's code comes from the client being printed.
    mr.IBDSRec->limpaParametros();
    mr.IBDSRCh->limpaParametros();
    selecionaRecebiveis(QStringLiteral("and CodCliente = :Codigo"));
    selecionaCheques(QStringLiteral("and CodCliente = :Codigo"));

    std::unique_ptr<TFRFuncHist> relatorio(new TFRFuncHist(this));
    relatorio->definePeriodo(linhaPeriodo());
    relatorio->Preview(this);
    relatorio.reset();
    FormShow();
}

} // namespace vx
