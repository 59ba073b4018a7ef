/*
 * Runs four dialogs that keep sales targets (a goal and its discount or commission rate), one per
 * table, from a single form class. Tabela selects the dataset, the columns and the key fields.
 * Control goes from the key (client or seller, for Vend2 also the month) to PnlMetaEnter, which
 * loads that key's rows into the grid, then to typing, saving through metas::GravaMeta and loading
 * again. The datasets belong to FModulePA2, not to the form, so closing or locating here moves a
 * shared cursor. Each subclass has to build its widgets before it calls inicia.
 */
#include "confirmation/metas.h"

#include "core/db/dataset.h"
#include "core/loc/grade_conjunto.h"
#include "core/mensagens.h"
#include "core/modulos/tfmodulepa.h"
#include "core/modulos/tfmodulepa2.h"
#include "core/relogio.h"
#include "core/ui/campos.h"
#include "core/usecundaria.h"
#include "parties/cliente_campos.h"
#include "parties/funcloc.h"
#include "ui_TFMetaCliente.h"
#include "ui_TFMetaComiss.h"
#include "ui_TFMetaVend.h"
#include "ui_TFMetaVend2.h"

#include <QKeyEvent>

namespace vx {

using metas::Tabela;

FormMeta::FormMeta(QWidget *pai, Tabela tabela) : FormBase(pai), tabela_(tabela) {}

FormMeta::~FormMeta() = default;

// The value is null only for a table outside the four cases. Callers use the pointer without
// testing it, so a new Tabela value needs a case here first.
db::DataSet *FormMeta::dataset() const
{
    switch (tabela_) {
    case Tabela::Cliente: return FModulePA2->IBDSMetaCliente;
    case Tabela::Comiss: return FModulePA2->IBDSMetaComiss;
    case Tabela::Vend: return FModulePA2->IBDSMetaVend;
    case Tabela::Vend2: return FModulePA2->IBDSMetaVend2;
    }
    return nullptr;
}

// Fields are found by object name, so renaming a widget in the .ui file silently yields null here.
// Null is also how the later code tells the dialogs apart: EdCodigo, ChBoxPJ and MEdCompet are
// tested before use where a dialog may lack them.
void FormMeta::inicia()
{
    auto acha = [this](const char *nome) { return findChild<QLineEdit *>(QLatin1String(nome)); };
    EdCodigo = tabela_ == Tabela::Cliente ? acha("EdCodCliente") : acha("EdCodVend");
    EdNome = tabela_ == Tabela::Cliente ? acha("EdCliente") : acha("EdVend");
    MEdCompet = acha("MEdCompet");
    EdMeta = acha("EdMeta");
    EdTaxa = tabela_ == Tabela::Cliente ? acha("EdDescont") : acha("EdComiss");
    ChBoxPJ = findChild<QCheckBox *>(QStringLiteral("ChBoxPJ"));
    BtnGravar = findChild<QPushButton *>(QStringLiteral("BtnGravar"));
    BtnAband = findChild<QPushButton *>(QStringLiteral("BtnAband"));
    DBGrid1 = findChild<QTableView *>(QStringLiteral("DBGrid1"));

    QList<ColunaGrade> colunas;
    if (tabela_ == Tabela::Cliente)
        colunas << ColunaGrade(QStringLiteral("SCompet"), QStringLiteral("Mês/Ano")) << ColunaGrade(QStringLiteral("META"), QStringLiteral("Meta"))
                << ColunaGrade(QStringLiteral("DESCONT"), QStringLiteral("Desconto"));
    else
        colunas << ColunaGrade(QStringLiteral("META"), QStringLiteral("Meta"))
                << ColunaGrade(QStringLiteral("COMISS"), QStringLiteral("Comissão"));
    grade_ = GradeConjunto::liga(DBGrid1, dataset(), colunas);
    DBGrid1->installEventFilter(this);
    isentaSaida(DBGrid1);

    defineBotaoAbandonar(BtnAband);
    connect(BtnAband, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    defineBotaoGravar(BtnGravar);
    connect(BtnGravar, &QPushButton::clicked, this, [this] { BtnGravarClick(); });
    if (EdCodigo) {
        ignoraMudanca(EdCodigo);
        regraSaida(EdCodigo, [this] { return InteiroOuVazio(EdCodigo); });
        acaoSaida(EdCodigo, [this] { return exitCodigo(); });
    }
    if (ChBoxPJ) {
        ignoraMudanca(ChBoxPJ);
        isentaSaida(ChBoxPJ);
        connect(ChBoxPJ, &QCheckBox::clicked, this, [this] { PnlChaveEnter(); });
    }
    if (MEdCompet) {
        // For Vend2 the month belongs to the key, like the code above; for the client it is
        // entered together with the target.
        if (tabela_ == Tabela::Vend2)
            ignoraMudanca(MEdCompet);
        // The month is checked; leaving it shows that month's stored target, which a save
        // must not put back over what the user typed.
        regraSaida(MEdCompet, [this] { return vx::MostraResultado(metas::ValidaMesAno(MEdCompet->text())); });
        acaoSaida(MEdCompet, [this] { return exitCompet(); });
    }
    defineFaixa(EdMeta);
    defineFaixa(EdTaxa);
    // The fields the target's refusals name.
    nomeiaCampo(QStringLiteral("codigo"), {ChBoxPJ ? static_cast<QWidget *>(ChBoxPJ) : EdCodigo});
    if (MEdCompet)
        nomeiaCampo(QStringLiteral("mesAno"), {MEdCompet});
    switch (tabela_) {
    case Tabela::Cliente: defineTabelas({QStringLiteral("METACLIENTE")}); break;
    case Tabela::Comiss: defineTabelas({QStringLiteral("METACOMISS")}); break;
    case Tabela::Vend: defineTabelas({QStringLiteral("METAVEND")}); break;
    case Tabela::Vend2: defineTabelas({QStringLiteral("METAVEND2")}); break;
    }
    // A valid value is shown with two decimals.
    for (QLineEdit *e : {EdMeta, EdTaxa})
        regraSaida(e, [e] { return RegravaValor(e); });
}

void FormMeta::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    // Qt sends a show event each time the window reappears; without this guard, a later show would
    // wipe what the user had typed.
    if (mostrado_)
        return;
    mostrado_ = true;
    // This table has no client or seller to choose, so its rows are loaded at once and typing
    // starts at the target.
    if (tabela_ == Tabela::Comiss) {
        PnlMetaEnter();
        reiniciaMeta();
        EdMeta->setFocus();
    } else {
        PnlChaveEnter();
    }
}

// Clears only what is typed for one target. The client's month goes back to the current one, but
// the Vend2 month stays, so several targets can be entered in a row for the same seller and month.
void FormMeta::reiniciaMeta()
{
    EdMeta->setText(QStringLiteral("0,00"));
    EdTaxa->setText(QStringLiteral("0,00"));
    if (MEdCompet && tabela_ == Tabela::Cliente)
        MEdCompet->setText(HojeLocal().toString(QStringLiteral("MM/yyyy")));
    reiniciaEdicao();
}

void FormMeta::PnlChaveEnter()
{
    // With the dataset closed, exitCompet shows 0,00 and a save takes no row snapshot until a new
    // key loads rows.
    dataset()->close();
    grade_->atualiza();
    if (EdCodigo) {
        EdCodigo->clear();
        EdNome->clear();
    }
    if (MEdCompet && tabela_ == Tabela::Vend2)
        MEdCompet->setText(HojeLocal().toString(QStringLiteral("MM/yyyy")));
    reiniciaMeta();
    if (EdCodigo)
        EdCodigo->setFocus();
}

// Loads the rows of the typed key, or warns, focuses the missing field and returns false. It
// leaves the target and rate fields alone, so it can run after a refused save without losing the
// typed values.
bool FormMeta::PnlMetaEnter()
{
    if (EdCodigo && EdCodigo->text().trimmed().isEmpty()) {
        MsgCuidado(tabela_ == Tabela::Cliente ? QStringLiteral("Tem que ser informado o cliente")
                                              : QStringLiteral("Tem que ser informado o(a) vendedor(a)"));
        (ChBoxPJ ? static_cast<QWidget *>(ChBoxPJ) : EdCodigo)->setFocus();
        return false;
    }
    if (tabela_ == Tabela::Vend2 && metas::CompetDeMesAno(MEdCompet->text()).isEmpty()) {
        MsgCuidado(QStringLiteral("Tem que ser informado o mês/ano"));
        MEdCompet->setFocus();
        return false;
    }
    metas::SelecionaMetas(meta());
    grade_->atualiza();
    return true;
}

metas::Meta FormMeta::meta() const
{
    metas::Meta m;
    m.tabela = tabela_;
    m.codigo = EdCodigo ? EdCodigo->text().trimmed() : QString();
    m.mesAno = MEdCompet ? MEdCompet->text() : QString();
    m.meta = ValorDoCampo(EdMeta);
    m.taxa = ValorDoCampo(EdTaxa);
    return m;
}

// Returns false when no client or seller was settled on. For a seller, the code and name are
// rewritten from the row the search leaves current in IBDSFuncion.
bool FormMeta::exitCodigo()
{
    bool ok;
    if (tabela_ == Tabela::Cliente) {
        ok = cliente::InformaCliente(ChBoxPJ->isChecked(), EdCodigo, EdNome, this);
    } else {
        ok = BuscaVendedor(EdCodigo->text().trimmed(), this);
        if (ok) {
            EdCodigo->setText(FModulePA->IBDSFuncion->campo(QStringLiteral("CODIGO")).asString());
            EdNome->setText(FModulePA->IBDSFuncion->campo(QStringLiteral("NOME")).asString());
        }
    }
    if (!ok)
        return false;
    // Vend2 still needs its month, so its rows are loaded when that field is left, in exitCompet.
    if (tabela_ != Tabela::Vend2)
        PnlMetaEnter();
    return true;
}

bool FormMeta::exitCompet()
{
    if (tabela_ == Tabela::Vend2) {
        if (!EdCodigo->text().trimmed().isEmpty())
            PnlMetaEnter();
        return true;
    }
    // The client's target of that month, when there is one.
    db::DataSet *ds = dataset();
    // The test for an open dataset comes first so that locate is not called on a closed one. A
    // stored target of 1500 is shown as 1500,00; a month without a row gives 0,00 in both fields.
    const bool achou = ds->active()
                       && ds->locate(QStringLiteral("COMPET"), {metas::CompetDeMesAno(MEdCompet->text())});
    EdMeta->setText(achou ? ds->campo(QStringLiteral("META")).asFixo().paraTexto(2) : QStringLiteral("0,00"));
    EdTaxa->setText(achou ? ds->campo(QStringLiteral("DESCONT")).asFixo().paraTexto(2) : QStringLiteral("0,00"));
    return true;
}

void FormMeta::BtnGravarClick()
{
    if (!confereRegras())
        return;
    const metas::Meta m = meta();
    const QList<ResultadoRegra> recusas = metas::ConfereMeta(m);
    if (!recusas.isEmpty()) {
        // Every refusal is shown, but the focus goes to the field of the last one, or to the rate
        // when that names no field.
        for (const ResultadoRegra &r : recusas)
            vx::MostraResultado(r);
        if (!Foca(recusas.last()))
            EdTaxa->setFocus();
        return;
    }
    // The row of the same key as the grid showed it (or that it showed none).
    db::DataSet *ds = dataset();
    LinhaCarregada vista;
    // The snapshot must be taken before the save and the reload, while the dataset still holds the
    // rows the user saw. Clients match by month, the others by target value: with only a 1000 row
    // loaded, typing 1200 matches nothing and gives nenhuma().
    if (ds->active()) {
        const bool achou = tabela_ == Tabela::Cliente
                               ? ds->locate(QStringLiteral("COMPET"), {metas::CompetDeMesAno(m.mesAno)})
                               : ds->locate(QStringLiteral("META"), {QVariant::fromValue(m.meta)});
        vista = achou ? LinhaCarregada::de(*ds) : LinhaCarregada::nenhuma();
    }
    const ResultadoRegra r = metas::GravaMeta(m, vista);
    // Reloading comes before the result is examined, so the grid shows the stored rows even when
    // the save was refused.
    PnlMetaEnter();
    if (!vx::MostraResultado(r))
        return;
    if (tabela_ == Tabela::Comiss) {
        reiniciaMeta();
        EdMeta->setFocus();
        return;
    }
    // Yes keeps the client or seller and clears the target; no starts again from an empty key.
    if (MsgSimNao(tabela_ == Tabela::Cliente ? QStringLiteral("Deseja continuar no mesmo cliente?")
                                             : QStringLiteral("Deseja continuar no(a) mesmo(a) vendedor(a)?"))) {
        reiniciaMeta();
        (tabela_ == Tabela::Cliente ? MEdCompet : EdMeta)->setFocus();
    } else {
        PnlChaveEnter();
    }
}

// Deletes the dataset's current row after confirmation; a closed or empty dataset is ignored
// without a message. The question, the code and the snapshot all come from that row, so nothing
// may move the cursor between them.
void FormMeta::ExcluiAtual()
{
    db::DataSet *ds = dataset();
    if (!ds->active() || ds->isEmpty())
        return;
    if (!MsgSimNao(metas::PerguntaExclusao(tabela_, *ds)))
        return;
    vx::MostraResultado(metas::ExcluiMeta(tabela_, ds->campo(QStringLiteral("CODIGO")).asInteger(), LinhaCarregada::de(*ds)));
    PnlMetaEnter();
}

bool FormMeta::eventFilter(QObject *o, QEvent *e)
{
    if (o == DBGrid1 && e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Delete) {
        ExcluiAtual();
        // Returning true consumes the key, so the table view does not handle Delete as well.
        return true;
    }
    return FormBase::eventFilter(o, e);
}

TFMetaCliente::TFMetaCliente(QWidget *pai) : FormMeta(pai, Tabela::Cliente), ui(new Ui::TFMetaCliente)
{
    // setupUi creates the widgets that inicia searches for, which is why the base constructor
    // cannot call inicia itself.
    ui->setupUi(this);
    inicia();
}
// Frees only the Ui structure; the widgets are children of the form and Qt destroys them with it.
TFMetaCliente::~TFMetaCliente() { delete ui; }

TFMetaComiss::TFMetaComiss(QWidget *pai) : FormMeta(pai, Tabela::Comiss), ui(new Ui::TFMetaComiss)
{
    ui->setupUi(this);
    inicia();
}
TFMetaComiss::~TFMetaComiss() { delete ui; }

TFMetaVend::TFMetaVend(QWidget *pai) : FormMeta(pai, Tabela::Vend), ui(new Ui::TFMetaVend)
{
    ui->setupUi(this);
    inicia();
}
TFMetaVend::~TFMetaVend() { delete ui; }

TFMetaVend2::TFMetaVend2(QWidget *pai) : FormMeta(pai, Tabela::Vend2), ui(new Ui::TFMetaVend2)
{
    ui->setupUi(this);
    inicia();
}
TFMetaVend2::~TFMetaVend2() { delete ui; }

} // namespace vx
