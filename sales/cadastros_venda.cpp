/*
 * Two maintenance windows, one for payment forms and one for sale types, each an entry area above
 * a shared data set that also feeds its grid. Showing a window reopens the list through reabre and
 * blanks the fields; saving or deleting goes through the data set and ends in the same reset. In
 * the payment form the description works as the key: moving on to the data panel loads the record
 * of that name, and saving overwrites it or adds a new one. Sale types hold a description alone
 * and are only added or deleted. Records with certain fixed codes cannot be deleted in either
 * window.
 */
#include "sales/cadastros_venda.h"

#include "ui_TFFPgto.h"
#include "ui_TFPAPedTipo.h"

#include "core/controle.h"
#include "core/ui/campos.h"
#include "core/db/fixo.h"
#include "core/loc/grade_conjunto.h"
#include "core/mensagens.h"
#include "core/modulos/tfmoduledoc.h"
#include "core/modulos/tfmodulepa.h"
#include "core/usecundaria.h"
#include "core/usecundaria_dados.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace vx {

namespace {

// The Delete key on a list.
class TeclaApagar : public QObject {
public:
    // The filter is a child of the grid it watches, so Qt destroys it with the grid and no one
    // else has to delete it.
    TeclaApagar(QObject *pai, std::function<void()> acao) : QObject(pai), acao_(std::move(acao)) {}
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Delete) {
            acao_();
            // True swallows the key, so the table view does not handle it as well.
            return true;
        }
        return false;
    }

private:
    std::function<void()> acao_;
};

// Closes the set and drops old parameters first, because it belongs to a data module and may still
// carry an earlier query. Rows with Flag 3 are left out and, by the rules of SQL comparison, so
// are rows whose Flag is null. The table name is joined into the statement as text, so pass only
// fixed names.
void reabre(db::DataSet *ds, const char *tabela)
{
    ds->close();
    ds->limpaParametros();
    ds->setSql(QStringList{QStringLiteral("select * from ") + QLatin1String(tabela), QStringLiteral("where Flag <> 3"),
                           QStringLiteral("order by Descr")});
    ds->open();
}

const QString MsgSemDescricao = QStringLiteral("Tem que ser informado a descrição da forma de pagamento");

} // namespace

// ---------------------------------------------------------------------------------------
// Payment forms

TFFPgto::TFFPgto(QWidget *pai) : FormBase(pai), ui(new Ui::TFFPgto)
{
    ui->setupUi(this);
    EdDescr = ui->EdDescr;
    PnlDados = ui->PnlDados;
    EdTxFinanc = ui->EdTxFinanc;
    EdComiss = ui->EdComiss;
    EdQtParc = ui->EdQtParc;
    EdParcP = ui->EdParcP;
    EdParcR = ui->EdParcR;
    DBGrid1 = ui->DBGrid1;
    BtnGravar = ui->BtnGravar;
    BtnAbandonar = ui->BtnAbandonar;
    defineBotaoAbandonar(BtnAbandonar);

    db::DataSet *ds = FModuleDoc->IBDSFPgto;
    GradeConjunto::liga(DBGrid1, ds,
                        {{QStringLiteral("DESCR"), QStringLiteral("Descrição")},
                         {QStringLiteral("TXFINANC"), QStringLiteral("Tx. Financ. (%)")},
                         {QStringLiteral("COMISS"), QStringLiteral("Comissão (%)")},
                         {QStringLiteral("QTPARC"), QStringLiteral("Qt. Parc.")},
                         {QStringLiteral("PARCP"), QStringLiteral("1ª Parc.")},
                         {QStringLiteral("PARCR"), QStringLiteral("Parc. Rest.")}});
    DBGrid1->installEventFilter(new TeclaApagar(DBGrid1, [this] { DBGrid1KeyDown(); }));
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { DBGrid1DblClick(); });

    // Filling these fields from code fires textChanged too, so a reset must disable the button
    // after setting the texts, as NovaFPgto does.
    for (QLineEdit *e : {EdTxFinanc, EdComiss, EdQtParc, EdParcP, EdParcR})
        connect(e, &QLineEdit::textChanged, this, [this] { BtnGravar->setEnabled(true); });
    for (QLineEdit *e : {EdQtParc, EdParcP, EdParcR})
        regraSaida(e, [e] { return ValidaInteiro(e->text(), true); });
    for (QLineEdit *e : {EdTxFinanc, EdComiss}) {
        // The column name is cut from the widget's name: EdTxFinanc gives FPGTO.TXFINANC. Renaming
        // the widget in the form file would break the link.
        defineColuna(e, QStringLiteral("FPGTO.") + e->objectName().mid(2).toUpper());
        regraSaida(e, [e] { return RegravaValor(e); });
    }
    // Entering the data panel from outside it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *antigo, QWidget *novo) {
        // The keyboard given back to the field it left from is no entry.
        if (novo && PnlDados->isAncestorOf(novo) && !(antigo && PnlDados->isAncestorOf(antigo))
            && !voltaAoCampo(antigo, novo))
            PnlDadosEnter();
    });
    connect(BtnGravar, &QPushButton::clicked, this, [this] { BtnGravarClick(); });
    connect(BtnAbandonar, &QPushButton::clicked, this, [this] { reject(); });
}

TFFPgto::~TFFPgto()
{
    delete ui;
}

// Runs at each showing, so a window opened again starts from a fresh list and blank fields.
void TFFPgto::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    FormShow();
}

void TFFPgto::abreLista()
{
    reabre(FModuleDoc->IBDSFPgto, "FPgto");
}

void TFFPgto::FormShow()
{
    abreLista();
    NovaFPgto();
}

// Proposes the defaults of the control data for a new record. The button is disabled last, since
// the setText calls above it may just have enabled it.
void TFFPgto::NovaFPgto()
{
    EdDescr->clear();
    EdComiss->setText(QStringLiteral("0,00"));
    EdTxFinanc->setText(Controle::DecimalDoControle(QStringLiteral("TxPerm")).paraTexto(2));
    EdQtParc->setText(QString::number(Controle::InteiroDoControle(QStringLiteral("QtParc"))));
    EdParcP->setText(QString::number(Controle::InteiroDoControle(QStringLiteral("ParcP"))));
    EdParcR->setText(QString::number(Controle::InteiroDoControle(QStringLiteral("ParcR"))));
    BtnGravar->setEnabled(false);
    EdDescr->setFocus();
}

// Runs when the focus enters the data panel and needs a description first; without one the focus
// goes back to EdDescr. A description already in the list brings its stored values into the
// fields, while an unknown one leaves them as they are, ready for a new record.
bool TFFPgto::PnlDadosEnter()
{
    const QString descr = EdDescr->text().trimmed();
    if (descr.isEmpty()) {
        MsgErro(MsgSemDescricao);
        EdDescr->setFocus();
        return false;
    }
    db::DataSet *ds = FModuleDoc->IBDSFPgto;
    if (ds->active() && ds->locate(QStringLiteral("DESCR"), {descr}, db::LocSemCaixa)) {
        EdTxFinanc->setText(ds->campo(QStringLiteral("TXFINANC")).asFixo().paraTexto(2));
        EdComiss->setText(ds->campo(QStringLiteral("COMISS")).asFixo().paraTexto(2));
        EdQtParc->setText(QString::number(ds->campo(QStringLiteral("QTPARC")).asInteger()));
        EdParcP->setText(QString::number(ds->campo(QStringLiteral("PARCP")).asInteger()));
        EdParcR->setText(QString::number(ds->campo(QStringLiteral("PARCR")).asInteger()));
    }
    return true;
}

// The description and the exit rules are checked before the data set is touched, so a refused save
// leaves neither an open edit nor a half-filled record.
void TFFPgto::BtnGravarClick()
{
    const QString descr = EdDescr->text().trimmed();
    if (descr.isEmpty()) {
        MsgErro(MsgSemDescricao);
        EdDescr->setFocus();
        return;
    }
    // The values as they stand: an edit still holding bad text is refused here too.
    if (!confereRegras())
        return;
    db::DataSet *ds = FModuleDoc->IBDSFPgto;
    // Located by description on a fresh read (not through the ";"-separated lists of
    // InsModDel, which a description holding ";" would break).
    abreLista();
    // The same search as in PnlDadosEnter, so the record whose values were loaded is the one
    // overwritten. DESCR is written in both cases, so a change in the spelling that still matches
    // is stored too.
    if (ds->locate(QStringLiteral("DESCR"), {descr}, db::LocSemCaixa))
        ds->edit();
    else
        ds->append();
    ds->campo(QStringLiteral("DESCR")).setAsString(descr);
    ds->campo(QStringLiteral("TXFINANC")).setAsFixo(ValorDoCampo(EdTxFinanc));
    ds->campo(QStringLiteral("COMISS")).setAsFixo(ValorDoCampo(EdComiss));
    ds->campo(QStringLiteral("QTPARC")).setAsInteger(LeInteiro(EdQtParc->text()));
    ds->campo(QStringLiteral("PARCP")).setAsInteger(LeInteiro(EdParcP->text()));
    ds->campo(QStringLiteral("PARCR")).setAsInteger(LeInteiro(EdParcR->text()));
    ds->post();
    // The user is told what was stored before the form goes blank for the next one.
    MsgInformacao(QStringLiteral("Forma de Pagamento : ") + ds->campo(QStringLiteral("DESCR")).asString()
                  + QStringLiteral("\r\rRegistro gravado."));
    // Reopening puts the saved record in its place in the Descr order; it must follow the message,
    // which still reads the posted row.
    abreLista();
    NovaFPgto();
}

// Copies only the description. The other values arrive through PnlDadosEnter once the user moves
// on to the data panel.
void TFFPgto::DBGrid1DblClick()
{
    db::DataSet *ds = FModuleDoc->IBDSFPgto;
    if (!ds->active() || ds->isEmpty())
        return;
    EdDescr->setText(ds->campo(QStringLiteral("DESCR")).asString());
    EdDescr->setFocus();
}

void TFFPgto::DBGrid1KeyDown()
{
    db::DataSet *ds = FModuleDoc->IBDSFPgto;
    if (!ds->active() || ds->isEmpty())
        return;
    // Both values are read before InsModDel and the reopening can move the data set off the chosen
    // row.
    const QString descr = ds->campo(QStringLiteral("DESCR")).asString();
    const QString codigo = ds->campo(QStringLiteral("CODIGO")).asString();
    // The record with code 1 is the standard form and is refused without a question. The list and
    // the fields are reset below whatever the answer was.
    if (codigo == QLatin1String("1"))
        MsgCuidado(QStringLiteral("Descrição : ") + descr + QStringLiteral("\r\rForma de pagamento padrão.  Exclusão cancelada."));
    else if (MsgSimNao(QStringLiteral("Descrição : ") + descr + QStringLiteral("\r\rConfirma Exclusão ?")))
        InsModDel(ds, QStringLiteral("Codigo"), codigo, QStringLiteral("D"));
    abreLista();
    NovaFPgto();
}

// ---------------------------------------------------------------------------------------
// Sale types

TFPAPedTipo::TFPAPedTipo(QWidget *pai) : FormBase(pai), ui(new Ui::TFPAPedTipo)
{
    ui->setupUi(this);
    EdDescr = ui->EdDescr;
    DBGrid1 = ui->DBGrid1;
    BtnGravar = ui->BtnGravar;
    BtnAbandonar = ui->BtnAbandonar;
    defineBotaoAbandonar(BtnAbandonar);
    GradeConjunto::liga(DBGrid1, FModulePA->IBDSPAPedTipo, {{QStringLiteral("DESCR"), QStringLiteral("Descrição")}});
    DBGrid1->installEventFilter(new TeclaApagar(DBGrid1, [this] { DBGrid1KeyDown(); }));
    connect(EdDescr, &QLineEdit::textChanged, this, [this] { EdDescrChange(); });
    connect(BtnGravar, &QPushButton::clicked, this, [this] { BtnGravarClick(); });
    connect(BtnAbandonar, &QPushButton::clicked, this, [this] { reject(); });
}

TFPAPedTipo::~TFPAPedTipo()
{
    delete ui;
}

void TFPAPedTipo::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    FormShow();
}

// Also the closing step of a save and of a deletion, so both leave a fresh list, an empty field
// and a disabled button.
void TFPAPedTipo::FormShow()
{
    reabre(FModulePA->IBDSPAPedTipo, "PAPedTipo");
    EdDescr->clear();
    EdDescr->setFocus();
    BtnGravar->setEnabled(false);
}

void TFPAPedTipo::EdDescrChange()
{
    // Reacts only to text, so the clear() in FormShow does not enable the button. Emptying the
    // field by hand does not disable it again, which is why BtnGravarClick checks the text itself.
    if (!EdDescr->text().isEmpty())
        BtnGravar->setEnabled(true);
}

void TFPAPedTipo::BtnGravarClick()
{
    // A nameless type would show as a blank line in every list.
    if (EdDescr->text().trimmed().isEmpty()) {
        EdDescr->setFocus();
        return;
    }
    db::DataSet *ds = FModulePA->IBDSPAPedTipo;
    reabre(ds, "PAPedTipo");
    // Every save adds a record; unlike the payment forms, no existing description is looked up or
    // changed.
    ds->append();
    ds->campo(QStringLiteral("DESCR")).setAsString(EdDescr->text());
    ds->post();
    // The user is told what was stored before the form goes blank for the next one.
    MsgInformacao(QStringLiteral("Tipo de pedido : ") + ds->campo(QStringLiteral("DESCR")).asString()
                  + QStringLiteral("\r\rRegistro gravado."));
    FormShow();
}

void TFPAPedTipo::DBGrid1KeyDown()
{
    db::DataSet *ds = FModulePA->IBDSPAPedTipo;
    if (!ds->active() || ds->isEmpty())
        return;
    const QString descr = ds->campo(QStringLiteral("DESCR")).asString();
    const QString codigo = ds->campo(QStringLiteral("CODIGO")).asString();
    // Codes 1 and 2 are the standard types and stay; any other is deleted by its code after a yes.
    if (codigo == QLatin1String("1") || codigo == QLatin1String("2"))
        MsgCuidado(QStringLiteral("Tipo : ") + descr + QStringLiteral("\r\rTipo de pedido padrão.  Exclusão cancelada."));
    else if (MsgSimNao(QStringLiteral("Tipo de pedido : ") + descr + QStringLiteral("\r\rConfirma Exclusão ?")))
        InsModDel(ds, QStringLiteral("Codigo"), codigo, QStringLiteral("D"));
    FormShow();
}

} // namespace vx
