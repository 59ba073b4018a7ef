/*
 * Edits the size names of one supplier at a time. Leaving the supplier code finds the supplier, by
 * the typed code or through the search list, and loads its names. From then on carregado_ holds
 * the supplier and carregada_ the row as it was read. Saving and deleting work from carregado_,
 * not from the code field, and read the row again first. FormShow empties this state and the
 * fields, both when the form is shown and after an operation.
 */
#include "catalogue/fornectam.h"

#include "ui_TFFornecTam.h"

#include "catalogue/catalogo_apoio.h"
#include "core/db/dataset.h"
#include "core/mensagens.h"
#include "core/modulos/tfmodulepa.h"
#include "core/ui/campos.h"
#include "core/ui/modal.h"
#include "core/usecundaria.h"
#include "parties/fornecloc.h"

#include <QApplication>
#include <QCheckBox>

namespace vx {

TFFornecTam::TFFornecTam(QWidget *pai) : FormBase(pai), ui(new Ui::TFFornecTam)
{
    ui->setupUi(this);
    defineTabelas({QStringLiteral("FORNECTAM")});
    ChBoxFornec = ui->ChBoxFornec;
    EdCodFornec = ui->EdCodFornec;
    EdFornec = ui->EdFornec;
    BtnGravar = ui->BtnGravar;
    BtnExcluir = ui->BtnExcluir;
    BtnAbandonar = ui->BtnAbandonar;
    // Widget names count from 1 and the lists from 0, so EdITam1 is entry 0 and belongs to column
    // ITAM1.
    for (int i = 1; i <= catalogo::SLOTS; ++i) {
        EdITam << findChild<QLineEdit *>(QStringLiteral("EdITam%1").arg(i));
        EdATam << findChild<QLineEdit *>(QStringLiteral("EdATam%1").arg(i));
    }
    for (QLineEdit *ed : EdITam + EdATam) {
        catalogo::CaixaAlta(ed);
        connect(ed, &QLineEdit::textChanged, this, [this] { EdITam1Change(); });
    }
    // Leaving a size name empties the ones after an empty name and moves on.
    for (QLineEdit *ed : EdITam)
        acaoSaida(ed, [this, ed] { return EdITam1Exit(ed); });
    for (QLineEdit *ed : EdATam)
        acaoSaida(ed, [this, ed] { return EdATam1Exit(ed); });
    // Back to the check box (to change the kind of supplier) checks nothing.
    regraSaida(EdCodFornec, [this] { return QApplication::focusWidget() == ChBoxFornec || InteiroOuVazio(EdCodFornec); });
    acaoSaida(EdCodFornec, [this] { return QApplication::focusWidget() == ChBoxFornec || EdCodFornecExit(); });
    defineBotaoAbandonar(BtnAbandonar);
    connect(BtnGravar, &QPushButton::clicked, this, [this] { BtnGravarClick(); });
    connect(BtnExcluir, &QPushButton::clicked, this, [this] { BtnExcluirClick(); });
    connect(BtnAbandonar, &QPushButton::clicked, this, [this] { done(Rejected); });
}

TFFornecTam::~TFFornecTam()
{
    delete ui;
}

void TFFornecTam::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    FormShow();
}

void TFFornecTam::FormShow()
{
    // Cleared before the fields, so that EdITam1Change ignores the text changes that emptying them
    // sets off.
    carregado_.clear();
    carregada_.limpa();
    limpaEdicoes();
    ChBoxFornec->setChecked(true);
    BtnGravar->setEnabled(false);
    BtnExcluir->setEnabled(false);
    ChBoxFornec->setFocus();
}

// The code goes into the SQL unquoted and must be the text of an integer; the callers pass one
// taken from the supplier row's CODIGO.
void TFFornecTam::abreNomes(const QString &codigo)
{
    catalogo::AbreConsulta(FModulePA->IBDSFornecTam, {QStringLiteral("select * from FornecTam"), QStringLiteral("where Flag <> 3"),
                                              QStringLiteral("and CodFornec = ") + codigo});
}

bool TFFornecTam::EdCodFornecExit()
{
    TFFornecLoc &loc = FornecLoc(this);
    // The search list gets the same kind of supplier as the query below, so both routes offer the
    // same choice.
    loc.PessoaJuridica = ChBoxFornec->isChecked();
    db::DataSet *ds = FModulePA->IBDSFornec;
    const QString texto = EdCodFornec->text().trimmed();
    bool achou = false;
    if (!texto.isEmpty()) {
        if (!ValidaInteiro(texto, true))
            return false;
        // A code that exists but belongs to the other kind of supplier is not found here, and the
        // search list opens instead.
        catalogo::AbreConsulta(ds, {QStringLiteral("select * from Fornec"), QStringLiteral("where Flag <> 3"),
                            QStringLiteral("and Codigo = ") + QString::number(LeInteiro(texto)),
                            ChBoxFornec->isChecked() ? QStringLiteral("and PJ = 'Sim'") : QStringLiteral("and PJ = 'Não'")});
        achou = !ds->isEmpty();
    }
    // An empty or unknown code leads to the list. Closing it without a choice, or without a row
    // left in the dataset, ends the exit with false and leaves the loaded supplier unchanged.
    if (!achou && (ExecutaModal(loc) != FormLoc::Escolhido || !ds->active() || ds->isEmpty()))
        return false;
    // Taken from the row, since the supplier may have been picked in the list and not typed.
    const QString codigo = QString::number(ds->campo(QStringLiteral("CODIGO")).asInteger());
    EdCodFornec->setText(codigo);
    EdFornec->setText(ds->campo(QStringLiteral("NOME")).asString());
    db::DataSet *nomes = FModulePA->IBDSFornecTam;
    abreNomes(codigo);
    const bool tem = !nomes->isEmpty();
    BtnExcluir->setEnabled(tem);
    // A supplier without a row gets blank names, which also removes those of the supplier shown
    // before.
    for (int i = 0; i < catalogo::SLOTS; ++i) {
        EdITam[i]->setText(tem ? nomes->campo(QStringLiteral("ITAM%1").arg(i + 1)).asString() : QString());
        EdATam[i]->setText(tem ? nomes->campo(QStringLiteral("ATAM%1").arg(i + 1)).asString() : QString());
    }
    carregado_ = codigo;
    carregada_ = LinhaCarregada::de(*nomes);
    // Must come after the fill: when a second supplier is loaded, carregado_ still names the first
    // while the texts change, and EdITam1Change turns the button on.
    BtnGravar->setEnabled(false);
    return true;
}

void TFFornecTam::EdITam1Change()
{
    if (!carregado_.isEmpty())
        BtnGravar->setEnabled(true);
}

bool TFFornecTam::EdITam1Exit(QLineEdit *campo)
{
    // With the names P, blank, G, only P remains. An empty name also ends the series, so focus
    // jumps to the second one.
    catalogo::LimpaAposVazio(EdITam);
    if (campo->text().trimmed().isEmpty())
        EdATam.first()->setFocus();
    return true;
}

bool TFFornecTam::EdATam1Exit(QLineEdit *campo)
{
    catalogo::LimpaAposVazio(EdATam);
    if (campo->text().trimmed().isEmpty()) {
        // The second series is the last to fill in, so an empty name leads to the first button
        // that can be used.
        if (BtnGravar->isEnabled())
            BtnGravar->setFocus();
        else if (BtnExcluir->isEnabled())
            BtnExcluir->setFocus();
        else
            BtnAbandonar->setFocus();
    }
    return true;
}

void TFFornecTam::BtnGravarClick()
{
    if (carregado_.isEmpty())
        return;
    db::DataSet *ds = FModulePA->IBDSFornecTam;
    abreNomes(carregado_);
    // Compares the row just read with the one shown. When the check fails nothing is written and
    // the form starts over, so the typed names are lost.
    if (!ConfereLinhaCarregada(ds, carregada_)) {
        FormShow();
        return;
    }
    // One row per supplier: it is created at the first save and edited afterwards.
    if (ds->isEmpty())
        ds->append();
    else
        ds->edit();
    ds->campo(QStringLiteral("CODFORNEC")).setAsInteger(carregado_.toInt());
    for (int i = 0; i < catalogo::SLOTS; ++i) {
        ds->campo(QStringLiteral("ITAM%1").arg(i + 1)).setAsString(EdITam[i]->text());
        ds->campo(QStringLiteral("ATAM%1").arg(i + 1)).setAsString(EdATam[i]->text());
    }
    ds->post();
    FormShow();
}

void TFFornecTam::BtnExcluirClick()
{
    if (carregado_.isEmpty())
        return;
    db::DataSet *ds = FModulePA->IBDSFornecTam;
    abreNomes(carregado_);
    // The row may have gone since it was loaded; then there is nothing to confirm.
    if (ds->isEmpty())
        return;
    if (MsgSimNao(QStringLiteral("Fornecedor : ") + carregado_ + QStringLiteral(" - ") + EdFornec->text()
                  + QStringLiteral("\r\r") + QStringLiteral("Confirma Exclusão ?")))
        ds->deleteRecord();
    // Runs after a refusal too, so answering no also clears the form.
    FormShow();
}

} // namespace vx
