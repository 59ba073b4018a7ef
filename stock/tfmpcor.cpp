/*
 * Keeps a register of names in one table, with the work in a base class and two forms that supply
 * the dataset, table name and captions. The form's constructor runs setupUi and then configura,
 * which finds the widgets by name and connects them. Each showing calls FormShow to query the rows
 * again and blank the field; saving appends a row and ends in FormShow too, ready for the next
 * name. The Delete key reaches the grid through an event filter that asks before marking the row.
 */
#include "stock/tfmpcor.h"

#include "ui_TFMPCor.h"
#include "ui_TFMPTipo.h"

#include "core/loc/grade_conjunto.h"
#include "core/mensagens.h"
#include "core/modulos/tfmodulemp.h"
#include "core/usecundaria_dados.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace vx {

namespace {

// The Delete key on the list.
class TeclaApagar : public QObject {
public:
    TeclaApagar(QObject *pai, std::function<void()> acao) : QObject(pai), acao_(std::move(acao)) {}
    bool eventFilter(QObject *, QEvent *e) override
    {
        // Returning true consumes the key, so the grid does not handle Delete as well.
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Delete) {
            acao_();
            return true;
        }
        return false;
    }

private:
    std::function<void()> acao_;
};

} // namespace

CadastroMP::CadastroMP(QWidget *pai, db::DataSet *ds, const QString &tabela, const QString &coluna,
                       const QString &prefixo)
    : FormBase(pai), ds_(ds), tabela_(tabela), coluna_(coluna), prefixo_(prefixo)
{
}

void CadastroMP::configura()
{
    EdTipo = findChild<QLineEdit *>(QStringLiteral("EdTipo"));
    DBGrid1 = findChild<QTableView *>(QStringLiteral("DBGrid1"));
    BtnGravar = findChild<QPushButton *>(QStringLiteral("BtnGravar"));
    BtnAbandonar = findChild<QPushButton *>(QStringLiteral("BtnAbandonar"));
    defineBotaoAbandonar(BtnAbandonar);
    // Names are kept in upper case.
    connect(EdTipo, &QLineEdit::textEdited, this, [this](const QString &t) {
        const QString maiusculo = t.toUpper();
        // setText does not emit textEdited, so the handler cannot call itself. It does move the
        // cursor to the end, hence the position saved and restored for edits made in the middle of
        // a name.
        if (maiusculo == t)
            return;
        const int pos = EdTipo->cursorPosition();
        EdTipo->setText(maiusculo);
        EdTipo->setCursorPosition(pos);
    });
    connect(EdTipo, &QLineEdit::textChanged, this, [this] { EdTipoChange(); });
    GradeConjunto::liga(DBGrid1, ds_, {{QStringLiteral("TIPO"), coluna_}});
    // The grid owns the filter, so both go away together.
    DBGrid1->installEventFilter(new TeclaApagar(DBGrid1, [this] { DBGrid1KeyDown(); }));
    connect(BtnGravar, &QPushButton::clicked, this, [this] { BtnGravarClick(); });
    connect(BtnAbandonar, &QPushButton::clicked, this, [this] { reject(); });
}

void CadastroMP::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    FormShow();
}

// Rows with Flag 3 are the deleted ones and stay out of the list. The button is disabled after the
// field is cleared, so each round starts with nothing to save.
void CadastroMP::FormShow()
{
    ds_->close();
    ds_->limpaParametros();
    ds_->setSql(QStringList{QStringLiteral("select * from ") + tabela_, QStringLiteral("where Flag <> 3"),
                            QStringLiteral("order by Tipo")});
    ds_->open();
    EdTipo->clear();
    EdTipo->setFocus();
    BtnGravar->setEnabled(false);
}

// Only ever enables: a name typed and erased leaves the button on, which is why saving tests for a
// blank name again.
void CadastroMP::EdTipoChange()
{
    if (!BtnGravar->isEnabled() && !EdTipo->text().isEmpty())
        BtnGravar->setEnabled(true);
}

void CadastroMP::BtnGravarClick()
{
    // A row without a name would show as a blank line in every list.
    if (EdTipo->text().trimmed().isEmpty()) {
        EdTipo->setFocus();
        return;
    }
    ds_->close();
    ds_->open();
    ds_->append();
    ds_->campo(QStringLiteral("TIPO")).setAsString(EdTipo->text());
    ds_->post();
    ds_->close();
    ds_->open();
    // The user is told what was stored before the form goes blank for the next one.
    MsgInformacao(prefixo_ + EdTipo->text() + QStringLiteral("\r\rRegistro gravado."));
    FormShow();
}

void CadastroMP::DBGrid1KeyDown()
{
    if (!ds_->active() || ds_->isEmpty())
        return;
    // The name is read before the question, while the chosen row is still current.
    const QString nome = ds_->campo(QStringLiteral("TIPO")).asString();
    if (!MsgSimNao(prefixo_ + nome + QStringLiteral("\r\rConfirma Exclusão ?")))
        return;
    InsModDel(ds_, QStringLiteral("Codigo"), ds_->campo(QStringLiteral("CODIGO")).asString(), QStringLiteral("D"));
}

TFMPCor::TFMPCor(QWidget *pai)
    : CadastroMP(pai, FModuleMP->IBDSMPCor, QStringLiteral("MPCor"), QStringLiteral("Descrição"), QStringLiteral("Cor : ")),
      ui(new Ui::TFMPCor)
{
    ui->setupUi(this);
    configura();
}

TFMPCor::~TFMPCor()
{
    delete ui;
}

TFMPTipo::TFMPTipo(QWidget *pai)
    : CadastroMP(pai, FModuleMP->IBDSMPTipo, QStringLiteral("MPTipo"), QStringLiteral("Tipo"),
                 QStringLiteral("Tipo de Calçado : ")),
      ui(new Ui::TFMPTipo)
{
    ui->setupUi(this);
    configura();
}

TFMPTipo::~TFMPTipo()
{
    delete ui;
}

} // namespace vx
