#pragma once
// The database location dialog FConfigBD ("Configuração do Banco de Dados"): the user
// picks the database file (or types "server:path" for a database server) and "&Gravar"
// writes its location to DatabaseName.INI of the program folder, section "DatabaseName",
// key "Path"; the other keys and sections of the file stay as they are.
//
// Shown by the start-up when the INI file is missing (a save closes it with ResultadoOk,
// "&Abandonar" with ResultadoAbandono) and by the general menu at any time (then
// ResultadoGravar is cleared: a save leaves the dialog open and the user leaves it with
// "&Abandonar"; the new location is used from the next start of the program).
//
// Every showing starts afresh: the location in use shown read-only at the top, no file
// chosen, the chooser in the program folder and "&Gravar" disabled until the user changes
// something.  F5 shows the program folder.  A save into an INI without backup settings
// also writes them for the chosen database (configbd/secao_backup.h).

#include "core/configbd/caminho_banco.h"
#include "core/ui/formbase.h"

#include <QList>
#include <QString>

#include <functional>

namespace Ui {
class TFConfigBD;
}

namespace vx {

class TFConfigBD : public FormBase {
    Q_OBJECT
public:
    static constexpr int ResultadoOk = 1;
    static constexpr int ResultadoAbandono = 3;

    explicit TFConfigBD(QWidget *pai = nullptr);
    ~TFConfigBD() override;

    // The folder of DatabaseName.INI (the program's folder unless set).
    QString PastaPrograma;
    // The result a successful save closes the dialog with; 0: the dialog stays open.
    int ResultadoGravar = ResultadoOk;
    // The station's mount table (replaceable in tests).
    std::function<QList<configbd::Montagem>()> montagens;

    // The folder the chooser opens in, the file chosen and the filters of the chooser.
    QString pastaAtual() const { return PastaAtual; }
    QString arquivo() const;
    QString filtroEscolha() const;
    QString caminhoIni() const;
    // "Path" of DatabaseName.INI as it stands (shown at the top of the dialog).
    QString caminhoAtual() const;

    // Handlers.
    void FormShow();
    void DriveComboBox1Change();
    void BtnProcurarClick();
    // Saves; true when the INI got the new location.
    bool BotaoGravarClick();

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    Ui::TFConfigBD *ui;
    QString PastaAtual;
};

extern TFConfigBD *FConfigBD;

} // namespace vx
