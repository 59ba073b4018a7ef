/*
 * Runs a register made of one name field and a grid over one dataset. A derived class supplies the
 * table and column through Definicao, builds its widgets and then calls configura, which finds
 * them by name and connects them. Showing the form, storing a name and answering the delete
 * question all end in FormShow, which queries again and blanks the field, so the grid follows the
 * database.
 */
#include "parties/cargo_lista.h"

#include "core/db/dataset.h"
#include "core/loc/grade_conjunto.h"
#include "core/mensagens.h"
#include "core/usecundaria_dados.h"
#include "parties/fornecfunc_campos.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace vx {

CadastroNomes::CadastroNomes(QWidget *pai, db::DataSet *ds, const Definicao &def)
    : FormBase(pai), ds_(ds), def_(def)
{
}

CadastroNomes::~CadastroNomes() = default;

void CadastroNomes::configura(QLineEdit *nome)
{
    EdNome = nome;
    DBGrid1 = findChild<QTableView *>(QStringLiteral("DBGrid1"));
    BtnGravar = findChild<QPushButton *>(QStringLiteral("BtnGravar"));
    BtnAbandonar = findChild<QPushButton *>(QStringLiteral("BtnAbandonar"));
    fornecfunc::Maiusculas(EdNome);
    grade_ = GradeConjunto::liga(DBGrid1, ds_, {{def_.coluna, def_.titulo}});
    DBGrid1->installEventFilter(this);
    defineBotaoAbandonar(BtnAbandonar);
    connect(EdNome, &QLineEdit::textChanged, this, [this] { EdNomeChange(); });
    connect(BtnGravar, &QPushButton::clicked, this, [this] { BtnGravarClick(); });
    connect(BtnAbandonar, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

void CadastroNomes::showEvent(QShowEvent *evento)
{
    FormBase::showEvent(evento);
    FormShow();
}

bool CadastroNomes::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == DBGrid1 && evento->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(evento);
        // Only the bare key deletes; Shift+Delete, for one, goes on to FormBase. Returning true
        // keeps the handled key from the grid.
        if (tecla->key() == Qt::Key_Delete && tecla->modifiers() == Qt::NoModifier) {
            DBGrid1Exclui();
            return true;
        }
    }
    return FormBase::eventFilter(objeto, evento);
}

// For roles the query reads select * from Cargo where Flag <> 3 order by NOME. Table and column
// come from Definicao, not from typed text. The grid is refreshed only once configura has made it.
void CadastroNomes::abre()
{
    ds_->close();
    ds_->setSql(QStringList{QStringLiteral("select * from ") + def_.tabela, QStringLiteral("where Flag <> 3"),
                            QStringLiteral("order by ") + def_.coluna});
    ds_->open();
    if (grade_)
        grade_->atualiza();
}

void CadastroNomes::FormShow()
{
    abre();
    EdNome->clear();
    BtnGravar->setEnabled(false);
    EdNome->setFocus();
}

void CadastroNomes::EdNomeChange()
{
    // A name of blanks alone counts as empty, the same test BtnGravarClick repeats.
    BtnGravar->setEnabled(!EdNome->text().trimmed().isEmpty());
}

void CadastroNomes::BtnGravarClick()
{
    if (EdNome->text().trimmed().isEmpty())
        return;
    // Queries again before appending, so the dataset is open with this register's own SQL.
    abre();
    ds_->append();
    ds_->campo(def_.coluna).setAsString(EdNome->text());
    ds_->post();
    // The user is told what was stored before the form goes blank for the next one.
    MsgInformacao(def_.rotuloExclusao + ds_->campo(def_.coluna).asString() + QStringLiteral("\r\rRegistro gravado."));
    FormShow();
}

void CadastroNomes::DBGrid1Exclui()
{
    if (!ds_->active() || ds_->isEmpty())
        return;
    const int codigo = ds_->campo(QStringLiteral("CODIGO")).asInteger();
    const QString nome = ds_->campo(def_.coluna).asString();
    // A protected row is refused before any question, and the grid keeps its position because
    // FormShow is not called.
    if (def_.protegidos.contains(codigo)) {
        MsgCuidado(def_.rotulo + nome + QStringLiteral("\r\r") + def_.msgProtegido);
        return;
    }
    const LinhaCarregada linha = LinhaCarregada::de(*ds_);   // the row as the grid shows it
    if (MsgSimNao(def_.rotuloExclusao + nome + QStringLiteral("\r\rConfirma Exclusão ?")))
        InsModDel(ds_, QStringLiteral("Codigo"), QString::number(codigo), QStringLiteral("D"), linha);
    FormShow();
}

} // namespace vx
