#pragma once
// The backup form: the database engine's backup service writes a ".gbk" of the database
// into the folder "Backup" of the program folder; the ".gbk" and every INI file of the
// program folder are then zipped under the name the user chose.  A successful backup is
// logged (MOVBCK), dated (CONTROLE.DtBackup, which the start-up reminder reads) and its
// folder kept in DatabaseName.INI ([Backup] PathBck) as the next proposal.
//
// The same on a station and on the server: where the database lies decides who makes the
// ".gbk" (backup::BancoDoBackup); the user is never asked whether this is the server.
//
// Made for one modal showing (menu Outros > "&Backup...", registered as "TFBackup").  While
// the backup runs the window keeps painting and shows each step and its progress, but takes
// no input and cannot be closed.  After a failure of the service or of the zip the button
// stays disabled: the form must be opened again.  An error that stops the backup goes to
// the application's error handler (the error log).

#include "core/backup/compactacao.h"
#include "core/backup/servico_backup.h"
#include "core/gravacao_arquivo.h"
#include "core/ui/formbase.h"

#include <QElapsedTimer>
#include <QString>

#include <exception>
#include <memory>
#include <optional>

class QLabel;

namespace Ui {
class TFBackup;
}

namespace vx {

class TFBackup : public FormBase
{
    Q_OBJECT
public:
    // pastaPrograma: the folder of DatabaseName.INI and of the "Backup" folder; empty for
    // the folder of the program file.
    explicit TFBackup(QWidget *pai = nullptr, const QString &pastaPrograma = QString());
    ~TFBackup() override;

    QString pastaPrograma() const { return PastaPrograma; }
    QString pastaZip() const { return PastaZip; }
    // True while a backup runs.
    bool emExecucao() const { return Executando; }
    // Panel i (1..3) of the status bar SBarArq.
    QLabel *painelSBarArq(int i) const;

    // The backup service (its settings are made at each backup).
    backup::ServicoBackup IBGBKService;

public slots:
    void FormShow();
    void SBtnPathClick();
    // The whole backup; does nothing unless "Criar Arq." is enabled.  An error of the
    // database (the service, the log) is shown after the panels tell what stopped.
    void BtnGerarClick();
    void done(int resultado) override;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void FormCreate();
    // The directory refresh of the zip: its entries in the grid, their count and the step.
    void ZipMasterBackupDirUpdate(const QString &zip);
    // What a backup is asked for: the zip's name as typed, the folder of the ".gbk", the
    // settings file and the database it names (on its server), and the program's own.
    struct PedidoBackup
    {
        QString nomeZip;
        QString pastaGbk;
        QString ini;
        QString servidor;
        QString banco;
        QString bancoSistema;
    };
    std::optional<PedidoBackup> pedidoBackup();
    void executaBackup();
    void segundaEtapa(const PedidoBackup &p, const QString &gbk);
    backup::EventosZip eventosZip();
    void relataErro(const QString &texto, const QString &detalhe = QString());
    // The service's backup into gbk, its output shown line by line; throws on failure.
    void primeiraEtapa(const QString &gbk);
    void defineDestinoGbk(const QString &gbk);
    void repinta();
    void repintaAsVezes();
    QString nomeProposto() const;

    Ui::TFBackup *ui;
    QLabel *PainelSBar[3] = {nullptr, nullptr, nullptr};
    QString PastaPrograma;
    QString PastaZip;
    // The zip the last backup made, which the name field keeps showing (as the panel names
    // it) until another backup asks for a name of its own.
    QString ZipFeito;
    bool Executando = false;
    // The local engine writes the ".gbk" under the file writer's temporary name, locked
    // while it writes ("~NOME.gbk.xxxxxx.gerando"), synced and renamed only when the backup
    // is complete.
    std::unique_ptr<GravadorArquivo> GravadorGbk;
    QElapsedTimer UltimaPintura;
    // Progress of the zip: the current file and the whole batch.
    qint64 TamArq = 0;
    qint64 FeitoArq = 0;
    qint64 TamLote = 0;
    qint64 FeitoLote = 0;
};

// Makes the form known to the menus under its class name "TFBackup".
void RegistraFormularioBackup();

} // namespace vx
