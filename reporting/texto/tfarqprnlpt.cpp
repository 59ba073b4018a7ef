/*
 * Drives a dialog that copies one company's print layout between an INI file and a database file
 * picked from two folder lists. Changing a folder or a filter rereads the matching list, and the
 * copy takes its files from the lists' current items. The copy click checks the input, opens the
 * form's own connection and hands the work to the import or export routine with two callbacks that
 * move the progress bar. A finished copy resets the form, while a failed one leaves the typed
 * values for another try.
 */
#include "reporting/texto/tfarqprnlpt.h"

#include "ui_TFArqPRNLPT.h"

#include "core/acesso/errolog.h"
#include "core/db/conexao.h"
#include "core/mensagens.h"
#include "core/modulos/tfmodule.h"
#include "core/ui/modal.h"
#include "reporting/texto/tplpt.h"
#include "reporting/texto/transferencia.h"

#include <QCoreApplication>
#include <QDir>

#include <QShowEvent>

namespace vx {

namespace {

void maiusculas(QLineEdit *ed)
{
    // textEdited fires for typing but not for setText, so the handler does not call itself.
    // setText sends the cursor to the end, hence the position saved before and put back after;
    // without that, typing in the middle of a word would jump.
    QObject::connect(ed, &QLineEdit::textEdited, ed, [ed](const QString &t) {
        const int pos = ed->cursorPosition();
        ed->setText(t.toUpper());
        ed->setCursorPosition(pos);
    });
}

} // namespace

TFArqPRNLPT::TFArqPRNLPT(QWidget *pai)
    : FormBase(pai), ui(new Ui::TFArqPRNLPT), IBDbArqPRNLPT(std::make_unique<db::Conexao>())
{
    ui->setupUi(this);
    fechaComEsc();
    ui->FltCBoxINI->addItem(QStringLiteral("Arquivos INI (*.ini)"), QStringLiteral("*.ini"));
    // The mask is "*" and not the "*.*" of the label, because Qt takes the dot literally and would
    // leave out names without one.
    ui->FltCBoxINI->addItem(QStringLiteral("Todos os Arquivos (*.*)"), QStringLiteral("*"));
    ui->FltCBoxGDB->addItem(QStringLiteral("Arquivos FireBird(*.fdb)"), QStringLiteral("*.fdb"));
    ui->FltCBoxGDB->addItem(QStringLiteral("Arquivos Interbase(*.gdb)"), QStringLiteral("*.gdb"));
    ui->FltCBoxGDB->addItem(QStringLiteral("Todos os Arquivos (*.*)"), QStringLiteral("*"));
    maiusculas(ui->EdEmpresa);
    maiusculas(ui->EdImpressao);

    // Connected after the filters are filled: the first addItem makes an entry current and would
    // otherwise reread a list before its folder is set.
    connect(ui->FltCBoxINI, &QComboBox::currentIndexChanged, this, [this] { atualizaLista(true); });
    connect(ui->FltCBoxGDB, &QComboBox::currentIndexChanged, this, [this] { atualizaLista(false); });
    connect(ui->DirLBoxINI, &QLineEdit::editingFinished, this, [this] { atualizaLista(true); });
    connect(ui->DirLBoxGDB, &QLineEdit::editingFinished, this, [this] { atualizaLista(false); });
    connect(ui->SBtnDirINI, &QToolButton::clicked, this, [this] {
        const QString p = EscolhePasta(this, QStringLiteral("Arquivo INI"), pastaINI());
        if (!p.isEmpty())
            definePastaINI(p);
    });
    connect(ui->SBtnDirGDB, &QToolButton::clicked, this, [this] {
        const QString p = EscolhePasta(this, QStringLiteral("Arquivo GDB"), pastaGDB());
        if (!p.isEmpty())
            definePastaGDB(p);
    });
    connect(ui->BtnCopiar, &QPushButton::clicked, this, &TFArqPRNLPT::BtnCopiarClick);

    // Both lists open in the program folder (where PRNLPT.INI and DatabaseName.INI live),
    // not in whatever folder the program was started from.
    definePastaINI(QCoreApplication::applicationDirPath());
    definePastaGDB(QCoreApplication::applicationDirPath());
}

TFArqPRNLPT::~TFArqPRNLPT()
{
    IBDbArqPRNLPT.reset();
    delete ui;
}

void TFArqPRNLPT::definePastaINI(const QString &pasta)
{
    // setText does not emit editingFinished, so the list has to be reread by hand.
    ui->DirLBoxINI->setText(QDir::cleanPath(pasta));
    atualizaLista(true);
}

void TFArqPRNLPT::definePastaGDB(const QString &pasta)
{
    ui->DirLBoxGDB->setText(QDir::cleanPath(pasta));
    atualizaLista(false);
}

QString TFArqPRNLPT::pastaINI() const
{
    return ui->DirLBoxINI->text().trimmed();
}

QString TFArqPRNLPT::pastaGDB() const
{
    return ui->DirLBoxGDB->text().trimmed();
}

void TFArqPRNLPT::atualizaLista(bool ini)
{
    QListWidget *lista = ini ? ui->FileLBoxINI : ui->FileLBoxGDB;
    QComboBox *filtro = ini ? ui->FltCBoxINI : ui->FltCBoxGDB;
    // An emptied folder field gives QDir an empty path, which Qt takes as the current directory of
    // the process.
    const QDir pasta(ini ? pastaINI() : pastaGDB());
    lista->clear();
    // Masks match without regard to case, as on the system the files come from.
    lista->addItems(pasta.entryList({filtro->currentData().toString()}, QDir::Files, QDir::Name | QDir::IgnoreCase));
}

static bool escolhe(QListWidget *lista, const QString &nome)
{
    // MatchFixedString compares the whole name without regard to case; if two names differ just by
    // case, the first in the list is taken.
    const QList<QListWidgetItem *> itens = lista->findItems(nome, Qt::MatchFixedString);
    if (itens.isEmpty())
        return false;
    lista->setCurrentItem(itens.first());
    return true;
}

bool TFArqPRNLPT::escolheArquivoINI(const QString &nome)
{
    return escolhe(ui->FileLBoxINI, nome);
}

bool TFArqPRNLPT::escolheArquivoGDB(const QString &nome)
{
    return escolhe(ui->FileLBoxGDB, nome);
}

void TFArqPRNLPT::showEvent(QShowEvent *evento)
{
    FormBase::showEvent(evento);
    // A window coming back from the task bar keeps what the user did.
    if (!evento->spontaneous())
        FormShow();
}

void TFArqPRNLPT::FormShow()
{
    // Also run after a finished copy. Folders and filters are left alone, so another layout can be
    // copied between the same places.
    ui->ProgBarCopy->setValue(0);
    ui->RBtnIniGdb->setChecked(true);
    ui->EdEmpresa->clear();
    ui->EdImpressao->clear();
}

void TFArqPRNLPT::focaTransf()
{
    if (ui->RBtnGdbIni->isChecked())
        ui->RBtnGdbIni->setFocus();
    else
        ui->RBtnIniGdb->setFocus();
}

void TFArqPRNLPT::BtnCopiarClick()
{
    ui->ProgBarCopy->setValue(0);
    // A connection left from an earlier click may point to another database file.
    IBDbArqPRNLPT->desconecta();

    const bool paraBanco = ui->RBtnIniGdb->isChecked();
    QListWidgetItem *ini = ui->FileLBoxINI->currentItem();
    QListWidgetItem *gdb = ui->FileLBoxGDB->currentItem();
    const QString empresa = ui->EdEmpresa->text().trimmed();
    const QString impressao = ui->EdImpressao->text().trimmed();
    const QString falta = QStringLiteral("Tem que ser informado o ");
    // An INI choice is needed just for the copy into the database; the export writes to the fixed
    // name PRNLPT.INI in the INI folder. This check is also what makes ini->text() valid further
    // down.
    if (paraBanco && !ini) {
        MsgErro(falta + QStringLiteral("arquivo INI"));
        focaTransf();
        return;
    }
    if (!gdb) {
        MsgErro(falta + QStringLiteral("arquivo GDB"));
        focaTransf();
        return;
    }
    if (empresa.isEmpty()) {
        MsgErro(falta + QStringLiteral("nome da Empresa"));
        ui->EdEmpresa->setFocus();
        return;
    }
    if (impressao.isEmpty()) {
        MsgErro(falta + QStringLiteral("nome da Impressão"));
        ui->EdImpressao->setFocus();
        return;
    }

    const QString banco = QDir(pastaGDB()).filePath(gdb->text());
    try {
        IBDbArqPRNLPT->conecta(banco, QStringLiteral("SYSDBA"), TFModule::SenhaBanco(ArquivoIniPrograma()));
    } catch (const std::exception &) {
        MsgErro(banco + QStringLiteral("\r\r") + QStringLiteral("Arquivo e/ou Path inválido(s)"));
        return;
    }

    ProgressoCopia progresso;
    progresso.maximo = [this](int m) {
        ui->ProgBarCopy->setMaximum(m);
        ui->ProgBarCopy->setValue(0);
    };
    progresso.passo = [this] {
        // processEvents lets the bar repaint while the copy keeps this thread busy.
        ui->ProgBarCopy->setValue(ui->ProgBarCopy->value() + 1);
        QCoreApplication::processEvents();
    };

    try {
        if (!paraBanco) {
            const QString arquivo = QDir(pastaINI()).filePath(QStringLiteral("PRNLPT.INI"));
            if (ExportaPRNLPT(*IBDbArqPRNLPT, arquivo, empresa, impressao, progresso) == 0) {
                MsgErro(QStringLiteral("Não localizado dados com empresa e/ou impressão informadas"));
                ui->EdEmpresa->setFocus();
                return;
            }
            // The export may have created PRNLPT.INI, so the list is reread to show it.
            atualizaLista(true);
        } else {
            const QString arquivo = QDir(pastaINI()).filePath(ini->text());
            const ResultadoImportacao r = ImportaPRNLPT(*IBDbArqPRNLPT, arquivo, empresa, impressao, progresso);
            if (r == ResultadoImportacao::SemDados)
                ui->EdEmpresa->setFocus();
            // An outcome other than Concluida ends here, without the completion message and
            // without clearing the fields.
            if (r != ResultadoImportacao::Concluida)
                return;
        }
    } catch (const std::exception &e) {
        GravaErro(QString::fromUtf8(e.what()));
        return;
    }
    MsgInformacao(QStringLiteral("Rotina Concluída"));
    FormShow();
}

} // namespace vx
