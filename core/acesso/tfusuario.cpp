/*
 * Maintains the users, their access level and their menu rights. Leaving the name edit looks the
 * user up, and CarregaAcessos turns the stored rows into check marks; "Gravar" goes the other way,
 * writing the user's row first and then bringing the rights into line with the marks.
 * CheckListBox1 shows the menu lines and CheckListBox2 holds the item names at the same index, so
 * both must be filled together. User and item names are enciphered before they are searched for or
 * stored.
 */
#include "core/acesso/tfusuario.h"

#include "ui_TFUsuario.h"

#include "core/acesso/acesso.h"
#include "core/acesso/campos_senha.h"
#include "core/acesso/tfsenhaacesso.h"
#include "core/db/campo.h"
#include "core/db/dataset.h"
#include "core/mensagens.h"
#include "core/menus/menus_principais.h"
#include "core/modulos/tfmodule.h"
#include "core/usecundaria_dados.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace vx {

TFUsuario *FUsuario = nullptr;

namespace {

db::DataSet *senhasUsuario()
{
    return FModule->IBDSSenha;
}

db::DataSet *acessosUsuario()
{
    return FModule->IBDSAcesso;
}

// Expects the name already enciphered. On success the cursor stays on the user's row, which the
// callers then read, edit or delete.
bool localizaUsuario(const QString &usuario)
{
    db::DataSet *ds = senhasUsuario();
    if (!ds->active())
        ds->open();
    return ds->locate(QStringLiteral("USUARIO"), {usuario}, db::LocSemCaixa);
}

// Searches only the rows now open, so abreAcessos must have run for the right user. A row found
// stays current and can be deleted directly.
bool localizaItem(const QString &menu)
{
    return acessosUsuario()->locate(QStringLiteral("MENU"), {menu}, db::LocSemCaixa);
}

// Deletes whatever the dataset's SQL selected, so the rights must have been opened for one user
// first. Going back to the first row each time makes the loop independent of where a delete leaves
// the cursor.
void apagaTudo(db::DataSet *ds)
{
    while (!ds->isEmpty()) {
        ds->first();
        ds->deleteRecord();
    }
}

} // namespace

TFUsuario::TFUsuario(QWidget *pai) : FormBase(pai), ui(new Ui::TFUsuario)
{
    ui->setupUi(this);
    CaixaAlta(ui->Edit1);
    defineBotaoAbandonar(ui->BotaoAbandonar);
    connect(ui->BotaoAbandonar, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->BotaoGravar, &QPushButton::clicked, this, &TFUsuario::BotaoGravarClick);
    connect(ui->BotaoExcluir, &QPushButton::clicked, this, &TFUsuario::BotaoExcluirClick);
    connect(ui->Edit1, &QLineEdit::textChanged, this, &TFUsuario::Edit1Change);
    connect(ui->CheckBox1, &QCheckBox::clicked, this, &TFUsuario::CheckBox1Click);
    connect(ui->ChBoxManutencao, &QCheckBox::clicked, this, &TFUsuario::ChBoxManutencaoClick);
    connect(ui->CheckListBox1, &QListWidget::itemClicked, this, &TFUsuario::CheckListBox1Click);
    // itemChanged also fires when the code sets a mark; Marcando tells those changes from the
    // user's, which alone may untick full access.
    connect(ui->CheckListBox1, &QListWidget::itemChanged, this, [this] {
        if (!Marcando)
            CheckListBox1Click();
    });
    connect(qApp, &QApplication::focusChanged, this, &TFUsuario::focoMudou);
    acaoSaida(ui->Edit1, [this] { return Edit1Exit(); });
}

TFUsuario::~TFUsuario()
{
    // The application object outlives the form. Focus changes raised while the widgets are
    // destroyed would otherwise still reach focoMudou, which uses ui.
    disconnect(qApp, nullptr, this, nullptr);
    delete ui;
}

QLineEdit *TFUsuario::Edit1() const { return ui->Edit1; }
QLineEdit *TFUsuario::MaskEdit1() const { return ui->MaskEdit1; }
QLineEdit *TFUsuario::MaskEdit2() const { return ui->MaskEdit2; }
QCheckBox *TFUsuario::CheckBox1() const { return ui->CheckBox1; }
QCheckBox *TFUsuario::ChBoxManutencao() const { return ui->ChBoxManutencao; }
QListWidget *TFUsuario::CheckListBox1() const { return ui->CheckListBox1; }
QListWidget *TFUsuario::CheckListBox2() const { return ui->CheckListBox2; }
QPushButton *TFUsuario::BotaoGravar() const { return ui->BotaoGravar; }
QPushButton *TFUsuario::BotaoAbandonar() const { return ui->BotaoAbandonar; }
QPushButton *TFUsuario::BotaoExcluir() const { return ui->BotaoExcluir; }

// Gives the row of an item name, without regard to letter case, or -1. The row is valid in both
// lists.
int TFUsuario::linhaDoItem(const QString &nomeItem) const
{
    for (int i = 0; i < ui->CheckListBox2->count(); ++i)
        if (ui->CheckListBox2->item(i)->text().compare(nomeItem, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool TFUsuario::marcado(int linha) const
{
    // A row out of range gives a null item and so counts as not marked.
    QListWidgetItem *it = ui->CheckListBox1->item(linha);
    return it && it->checkState() == Qt::Checked;
}

void TFUsuario::marca(int linha, bool sim)
{
    if (QListWidgetItem *it = ui->CheckListBox1->item(linha)) {
        // The former value is put back instead of false, so a call made while Marcando is already
        // on does not switch it off early.
        const bool antes = Marcando;
        Marcando = true;
        it->setCheckState(sim ? Qt::Checked : Qt::Unchecked);
        Marcando = antes;
    }
}

void TFUsuario::marcaTodos(bool sim)
{
    for (int i = 0; i < ui->CheckListBox1->count(); ++i)
        marca(i, sim);
}

void TFUsuario::showEvent(QShowEvent *evento)
{
    FormBase::showEvent(evento);
    FormShow();
}

void TFUsuario::FormShow()
{
    const bool antes = Marcando;
    // Setting the marks of the new items would otherwise be taken for clicks by the user.
    Marcando = true;
    ui->CheckListBox1->clear();
    ui->CheckListBox2->clear();
    const ListaItensMenu lista = LeListaItensMenu();
    for (int i = 0; i < lista.linhas.size(); ++i) {
        // Passing the list to the constructor adds the item to it; the list owns it, and clear()
        // deletes it at the next showing.
        auto *it = new QListWidgetItem(lista.linhas[i], ui->CheckListBox1);
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
        ui->CheckListBox2->addItem(lista.nomes[i]);
    }
    Marcando = antes;
    // setChecked does not emit clicked, so showing the stored state does not write it back.
    ui->ChBoxManutencao->setChecked(AcessoManutencaoLigado());
    ui->ChBoxManutencao->setEnabled(Administrador);
    LimpaCampos();
}

void TFUsuario::LimpaCampos()
{
    ui->Edit1->clear();
    ui->MaskEdit1->clear();
    ui->MaskEdit2->clear();
    ui->CheckBox1->setChecked(false);
    marcaTodos(false);
    ui->Edit1->setFocus();
}

void TFUsuario::Edit1Change()
{
    const QString t = ui->Edit1->text();
    // setText raises textChanged again, but the second pass finds nothing to trim and stops: " ANA
    // " becomes "ANA", which equals its own trimmed text.
    if (t.trimmed() != t)
        ui->Edit1->setText(t.trimmed());
}

// An empty name closes the form. The question about a new user is asked only when the name is not
// found; answering no refuses the exit and leaves the marks as they were.
bool TFUsuario::Edit1Exit()
{
    if (ui->Edit1->text().trimmed().isEmpty()) {
        reject();
        return true;
    }
    ui->Edit1->setText(ui->Edit1->text().trimmed());
    if (localizaUsuario(CifraNomeUsuario(ui->Edit1->text()))
        || MsgSimNao(QStringLiteral("O Usuário ainda não foi cadastrado.  Incluir novo Usuário ?"))) {
        CarregaAcessos();
        return true;
    }
    return false;
}

void TFUsuario::abreAcessos(const QString &usuario)
{
    db::DataSet *ds = acessosUsuario();
    ds->close();
    ds->setSql(QStringList{QStringLiteral("select * from Acesso"), QStringLiteral("where Usuario = :USUARIO")});
    ds->setParametro(QStringLiteral("USUARIO"), usuario);
    ds->open();
}

void TFUsuario::CarregaAcessos()
{
    const QString usuario = CifraNomeUsuario(ui->Edit1->text());
    // Only the typed user's own row tells his access; a new name has none yet.
    const bool existe = localizaUsuario(usuario);
    db::DataSet *s = senhasUsuario();
    // existe is tested first: when the name was not found, the cursor does not stand on this
    // user's row and its marker would say nothing about him.
    const bool geral = existe
                       && s->campo(QStringLiteral("ACESSO")).asString()
                              == MarcaAcessoTotal(s->campo(QStringLiteral("CODIGO")).asLargeInt());
    ui->CheckBox1->setChecked(geral);
    // Marks everything for full access and clears everything otherwise, so no mark of the previous
    // user remains before the rights are read.
    marcaTodos(geral);

    abreAcessos(usuario);
    // For an ordinary user a mark means that a rights row exists for the item. Full access is not
    // looked up item by item, as its marker alone decides.
    if (existe && !geral)
        for (int i = 0; i < ui->CheckListBox2->count(); ++i)
            marca(i, localizaItem(AcessoMenu::cifraItem(ui->CheckListBox2->item(i)->text())));
}

void TFUsuario::focoMudou(QWidget *antigo, QWidget *novo)
{
    acesso::FocoMudou(this, {ui->Edit1, ui->MaskEdit1, ui->MaskEdit2, ui->BotaoAbandonar}, antigo, novo);
}

void TFUsuario::CheckBox1Click()
{
    if (ui->CheckListBox1->hasFocus())
        return;
    marcaTodos(ui->CheckBox1->isChecked());
}

void TFUsuario::ChBoxManutencaoClick()
{
    const bool pedido = ui->ChBoxManutencao->isChecked();
    // After a refusal the box is set from the database and not merely inverted, so it shows what
    // is really stored.
    if (!DefineAcessoManutencao(pedido))
        ui->ChBoxManutencao->setChecked(AcessoManutencaoLigado());
}

void TFUsuario::CheckListBox1Click()
{
    // Any single choice ends full access; marking every item by hand does not bring it back, since
    // only CheckBox1 grants it.
    ui->CheckBox1->setChecked(false);
}

void TFUsuario::BotaoGravarClick()
{
    const QString nome = ui->Edit1->text().trimmed();
    if (nome.isEmpty()) {
        MsgErro(QStringLiteral("Usuário não informado."));
        ui->Edit1->setFocus();
        return;
    }
    // The stored password is never loaded into the form, so it must be typed at each save, even
    // when only the rights change.
    if (ui->MaskEdit1->text().isEmpty()) {
        MsgErro(QStringLiteral("Senha não informado."));
        ui->MaskEdit1->setFocus();
        return;
    }
    if (ui->MaskEdit1->text() != ui->MaskEdit2->text()) {
        MsgErro(QStringLiteral("Confirmação da senha incorreta."));
        ui->MaskEdit1->setFocus();
        return;
    }

    const QString usuario = CifraNomeUsuario(nome);
    const bool geral = ui->CheckBox1->isChecked();
    db::DataSet *s = senhasUsuario();
    try {
        if (localizaUsuario(usuario)) {
            s->edit();
        } else {
            const QString codigo = BuscaMaiorValor(QStringLiteral("Codigo"), QStringLiteral("Senha"));
            if (codigo.isEmpty())
                return;  // the server's failure was shown
            s->append();
            s->campo(QStringLiteral("CODIGO")).setAsString(codigo);
            s->campo(QStringLiteral("USUARIO")).setAsString(usuario);
        }
        s->campo(QStringLiteral("SENHA")).setAsString(CifraSenhaUsuario(ui->MaskEdit1->text()));
        // Read back from the row, so the marker is right both for a new user and for an edited one
        // that keeps his code.
        const qint64 codigo = s->campo(QStringLiteral("CODIGO")).asLargeInt();
        s->campo(QStringLiteral("ACESSO")).setAsString(geral ? MarcaAcessoTotal(codigo) : MarcaAcessoComum(codigo));
        s->post();
    } catch (...) {
        // Takes the shared dataset out of edit state before the exception goes on, so the login
        // and the next save do not meet a pending row.
        if (s->emEdicao())
            s->cancel();
        throw;
    }

    // The rights of this user, whatever rows the dataset held before.
    abreAcessos(usuario);
    db::DataSet *a = acessosUsuario();
    auto inclui = [a, &usuario](const QString &menu) {
        a->append();
        a->campo(QStringLiteral("USUARIO")).setAsString(usuario);
        a->campo(QStringLiteral("MENU")).setAsString(menu);
        a->post();
    };
    if (geral) {
        // Full access rests on the marker in the users row, so the single rights rows are removed.
        apagaTudo(a);
    } else {
        const QStringList sempre = ItensSempreLiberados();
        for (int i = 0; i < ui->CheckListBox2->count(); ++i) {
            const QString item = ui->CheckListBox2->item(i)->text();
            const QString menu = AcessoMenu::cifraItem(item);
            // Only differences are written: marked without a row adds one, unmarked with a row
            // deletes it, and the other cases leave the table alone. The search also puts the
            // cursor on the row to be deleted.
            const bool existe = localizaItem(menu);
            if (marcado(i) && !existe)
                inclui(menu);
            else if (!marcado(i) && existe && !sempre.contains(item, Qt::CaseInsensitive))
                a->deleteRecord();
        }
        // Adds the items that are free for everyone, whether marked or not and even if the list
        // does not show them. Those written by the loop above are found and not added twice.
        for (const QString &item : sempre) {
            const QString menu = AcessoMenu::cifraItem(item);
            if (!localizaItem(menu))
                inclui(menu);
        }
    }
    LimpaCampos();
}

void TFUsuario::BotaoExcluirClick()
{
    const QString nome = ui->Edit1->text().trimmed();
    if (nome.isEmpty()) {
        MsgErro(QStringLiteral("Usuário não informado."));
        ui->Edit1->setFocus();
        return;
    }
    const QString usuario = CifraNomeUsuario(nome);
    if (!localizaUsuario(usuario)) {
        MsgErro(QStringLiteral("Usuário não cadastrado.  Exclusão cancelada."));
        ui->Edit1->setFocus();
        return;
    }
    if (MsgSimNao(QStringLiteral("Confirma Exclusão do usuário \"") + nome + QStringLiteral("\" ?"))) {
        // The rights go before the user: if deleting them fails, the user's row is still there and
        // the exclusion can be repeated.
        abreAcessos(usuario);
        apagaTudo(acessosUsuario());
        // Reading the rights may not move the users dataset, but be sure of the row.
        if (localizaUsuario(usuario))
            senhasUsuario()->deleteRecord();
    }
    // The fields are cleared after a "no" as well, so the form is ready for another name.
    LimpaCampos();
}

} // namespace vx
