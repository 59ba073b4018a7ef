/*
 * Shows the company row for editing and writes it back. The table in ligacoes pairs each edit with
 * its column, and loading, enabling and saving all walk it, so a pair added there is covered by
 * the three; the state combo is handled apart. Each showing reloads the row from the data set
 * shared through FModule, and what is typed reaches that data set only in BotaoGravarClick.
 */
#include "core/acesso/tfempresa.h"

#include "ui_TFEmpresa.h"

#include "core/acesso/acesso.h"
#include "core/db/campo.h"
#include "core/db/dataset.h"
#include "core/modulos/tfmodule.h"
#include "core/usecundaria_dados.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace vx {

TFEmpresa *FEmpresa = nullptr;

namespace {

db::DataSet *empresa()
{
    db::DataSet *ds = FModule->IBDSEmpresa;
    if (!ds->active())
        ds->open();
    return ds;
}

const QString ColunaUF = QStringLiteral("UF");

} // namespace

TFEmpresa::TFEmpresa(QWidget *pai) : FormBase(pai), ui(new Ui::TFEmpresa)
{
    ui->setupUi(this);
    // The case rules are in place before carrega sets any text, so stored values also change to
    // the case of their edit when shown, and a save writes them that way.
    for (const Ligacao &l : ligacoes()) {
        if (l.edit == ui->DBEdSite || l.edit == ui->DBEdEMail)
            CaixaBaixa(l.edit);
        else
            CaixaAlta(l.edit);
    }
    ui->DBCBoxUF->setCurrentIndex(-1);
    defineBotaoGravar(ui->BotaoGravar);
    defineBotaoAbandonar(ui->BotaoAbandonar);
    connect(ui->BotaoGravar, &QPushButton::clicked, this, &TFEmpresa::BotaoGravarClick);
    connect(ui->BotaoAbandonar, &QPushButton::clicked, this, &TFEmpresa::BotaoAbandonarClick);
}

TFEmpresa::~TFEmpresa()
{
    delete ui;
}

QList<TFEmpresa::Ligacao> TFEmpresa::ligacoes() const
{
    return {{ui->DBEdRazaoSoc, "RAZAOSOC"}, {ui->DBEdNomeFant, "NOMEFANT"}, {ui->DBEdSlonga, "SLONGA"},
            {ui->DBEdEnder, "ENDER"},       {ui->DBEdComp, "COMP"},         {ui->DBEdBairro, "BAIRRO"},
            {ui->DBEdCidade, "CIDADE"},     {ui->DBEdCEP, "CEP"},           {ui->DBEdSite, "HP"},
            {ui->DBEdCNPJ, "CNPJ"},         {ui->DBEdCGF, "CGF"},           {ui->DBEdFone, "FONE"},
            {ui->DBEdFax, "FAX"},           {ui->DBEdEMail, "EMAIL"}};
}

// Column names match in either letter case. The result is null for a column outside the table,
// "UF" included, since its control is a combo box.
QLineEdit *TFEmpresa::campo(const QString &coluna) const
{
    for (const Ligacao &l : ligacoes())
        if (coluna.compare(QLatin1String(l.coluna), Qt::CaseInsensitive) == 0)
            return l.edit;
    return nullptr;
}

QComboBox *TFEmpresa::DBCBoxUF() const { return ui->DBCBoxUF; }
QPushButton *TFEmpresa::BotaoGravar() const { return ui->BotaoGravar; }
QPushButton *TFEmpresa::BotaoAbandonar() const { return ui->BotaoAbandonar; }

void TFEmpresa::showEvent(QShowEvent *evento)
{
    FormBase::showEvent(evento);
    FormShow();
}

void TFEmpresa::carrega()
{
    db::DataSet *ds = empresa();
    for (const Ligacao &l : ligacoes()) {
        db::Campo &c = ds->campo(QString::fromLatin1(l.coluna));
        // 32767 is QLineEdit's own default limit, used when the column reports no size.
        l.edit->setMaxLength(c.tamanho() > 0 ? c.tamanho() : 32767);
        l.edit->setText(c.asString());
        l.edit->setCursorPosition(0);
    }
    // A stored state that is not among the items gives -1, which leaves the combo with no
    // selection.
    ui->DBCBoxUF->setCurrentIndex(ui->DBCBoxUF->findText(ds->campo(ColunaUF).asString()));
}

void TFEmpresa::FormShow()
{
    carrega();
    for (const Ligacao &l : ligacoes())
        l.edit->setEnabled(Administrador);
    ui->DBCBoxUF->setEnabled(Administrador);
    reiniciaEdicao();
}

void TFEmpresa::BotaoGravarClick()
{
    db::DataSet *ds = empresa();
    try {
        ds->edit();
        for (const Ligacao &l : ligacoes())
            ds->campo(QString::fromLatin1(l.coluna)).setAsString(l.edit->text());
        ds->campo(ColunaUF).setAsString(ui->DBCBoxUF->currentText());
        ds->post();
    } catch (...) {
        // The edit call itself may have failed, so the state is tested before cancelling. The
        // exception goes on to the caller, and the form stays open with the typed texts.
        if (ds->emEdicao())
            ds->cancel();
        throw;
    }
    reiniciaEdicao();
    const QString titulo = PrefixoTitulo + ds->campo(QStringLiteral("NOMEFANT")).asString();
    if (DefineTitulo)
        DefineTitulo(titulo);
    else if (parentWidget())
        parentWidget()->window()->setWindowTitle(titulo);
}

void TFEmpresa::BotaoAbandonarClick()
{
    reject();
}

void TFEmpresa::FormClose()
{
    // Taken from FModule and not through empresa(), which would open a closed data set just to
    // close the form.
    db::DataSet *ds = FModule->IBDSEmpresa;
    if (ds->emEdicao())
        ds->cancel();
}

// QDialog brings both accept and reject here, so a pending edit is cancelled whichever way the
// dialog ends.
void TFEmpresa::done(int resultado)
{
    FormClose();
    FormBase::done(resultado);
}

} // namespace vx
