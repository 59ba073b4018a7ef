/*
 * Keeps the list of client types: a name is typed and stored, or the current grid row is deleted
 * with the Delete key. The grid, the insert and the delete all work on one shared dataset, which
 * abreTipos reopens without the rows marked deleted. FormShow is the common starting point: it
 * runs when the form appears and again after each insert, reloading the list and blanking the
 * field.
 */
#include "parties/cltipo.h"

#include "ui_TFClTipo.h"

#include "core/acesso/acesso.h"
#include "core/db/campo.h"
#include "core/db/dataset.h"
#include "core/loc/grade_conjunto.h"
#include "core/mensagens.h"
#include "core/modulos/modulos.h"
#include "core/usecundaria_dados.h"

#include <QKeyEvent>

namespace vx {

namespace {

db::DataSet *tipos()
{
    return FModulePA->IBDSClTipo;
}

void abreTipos()
{
    db::DataSet *ds = tipos();
    ds->close();
    ds->setSql(QStringList{QStringLiteral("select * from ClTipo"), QStringLiteral("where Flag <> 3"),
                           QStringLiteral("order by Tipo")});
    ds->open();
}

} // namespace

TFClTipo::TFClTipo(QWidget *pai) : FormBase(pai), ui(new Ui::TFClTipo)
{
    ui->setupUi(this);
    defineTabelas({QStringLiteral("CLTIPO")});
    EdTipo = ui->EdTipo;
    DBGrid1 = ui->DBGrid1;
    BtnGravar = ui->BtnGravar;
    BtnAbandonar = ui->BtnAbandonar;
    CaixaAlta(ui->EdTipo);
    GradeConjunto::liga(ui->DBGrid1, tipos(), {{QStringLiteral("TIPO"), QStringLiteral("Descrição")}});
    // Key presses pass through eventFilter before the grid sees them, which is how Delete comes to
    // mean deleting a type.
    ui->DBGrid1->installEventFilter(this);
    defineBotaoGravar(ui->BtnGravar);
    defineBotaoAbandonar(ui->BtnAbandonar);
    connect(ui->BtnGravar, &QPushButton::clicked, this, &TFClTipo::BtnGravarClick);
    connect(ui->BtnAbandonar, &QPushButton::clicked, this, &QDialog::reject);
}

TFClTipo::~TFClTipo()
{
    delete ui;
}

void TFClTipo::showEvent(QShowEvent *evento)
{
    FormBase::showEvent(evento);
    FormShow();
}

bool TFClTipo::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == ui->DBGrid1 && evento->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(evento);
        if (tecla->key() == Qt::Key_Delete) {
            DBGrid1KeyDown(tecla->key());
            // The key stops here even when DBGrid1KeyDown refuses or the user answers no, so the
            // grid does not act on it as well.
            return true;
        }
    }
    return FormBase::eventFilter(objeto, evento);
}

void TFClTipo::FormShow()
{
    abreTipos();
    ui->EdTipo->clear();
    ui->EdTipo->setFocus();
    reiniciaEdicao();
}

void TFClTipo::BtnGravarClick()
{
    // The handler is public and can be called without a click, so the button's state is tested
    // here too.
    if (!ui->BtnGravar->isEnabled())
        return;
    abreTipos();
    db::DataSet *ds = tipos();
    ds->append();
    try {
        ds->campo(QStringLiteral("TIPO")).setAsString(ui->EdTipo->text());
        ds->post();
    } catch (...) {
        // A failed assignment or post would leave the half-made row pending in the shared dataset.
        // Cancelling drops it, and the exception still goes on to the caller.
        if (ds->emEdicao())
            ds->cancel();
        throw;
    }
    // The user is told what was stored before the form goes blank for the next one.
    MsgInformacao(QStringLiteral("Tipo de Cliente : ") + ds->campo(QStringLiteral("TIPO")).asString()
                  + QStringLiteral("\r\rRegistro gravado."));
    FormShow();
}

void TFClTipo::DBGrid1KeyDown(int tecla)
{
    db::DataSet *ds = tipos();
    if (tecla != Qt::Key_Delete || !ds->active() || ds->isEmpty())
        return;
    const QString codigo = ds->campo(QStringLiteral("CODIGO")).asString();
    const QString nome = ds->campo(QStringLiteral("TIPO")).asString();
    // Tested before the question, so the user is not asked to confirm a deletion that would be
    // refused anyway.
    if (ds->campo(QStringLiteral("CODIGO")).asInteger() == 1) {
        MsgCuidado(QStringLiteral("Tipo : ") + nome + QStringLiteral("\r\rTipo de cliente padrão.  Exclusão cancelada."));
        return;
    }
    // Taken before the question opens, so that InsModDel gets the row as the user saw it while
    // deciding.
    const LinhaCarregada linha = LinhaCarregada::de(*ds);   // the type as the grid shows it
    if (!MsgSimNao(QStringLiteral("Tipo de Cliente : ") + nome + QStringLiteral("\r\rConfirma Exclusão ?")))
        return;
    InsModDel(ds, QStringLiteral("Codigo"), codigo, QStringLiteral("D"), linha);
}

} // namespace vx
