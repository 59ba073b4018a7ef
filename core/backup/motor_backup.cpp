/*
 * Works out the names and the database address a backup uses, and records a finished backup in the
 * database. The naming and address functions work on their arguments alone and need no connection.
 * RegistraMovBck and GravaDtBackup write through datasets of the global FModule, so both call
 * exigeConexao before they touch it.
 */
#include "core/backup/motor_backup.h"

#include "core/backup/servico_backup.h"
#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/modulos/tfmodule.h"
#include "core/relogio.h"
#include "core/usecundaria.h"
#include "core/usecundaria_dados.h"

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

#include <algorithm>

namespace vx::backup {

// For 14:07:09 on 5 March 2024 and ".zip" the name is "Backup_20240305_140709.zip". Two calls
// within the same second give the same name.
QString NomeBackup(const QDateTime &momento, const QString &extensao)
{
    const QString data = FormataData(momento.date().toString(QStringLiteral("dd/MM/yyyy")), 1, 2);
    const QString hora = RemoveMascara(momento.time().toString(QStringLiteral("hh:mm:ss")));
    return QLatin1String("Backup_") + data + QLatin1Char('_') + hora + extensao;
}

QString PastaDeArquivo(const QString &arquivo)
{
    // lastIndexOf gives -1 for a missing separator, so the larger value is the last separator of
    // either kind, and is negative only when there is none. "C:\a/b.zip" gives 4, hence "C:\a/".
    const int barra = std::max(arquivo.lastIndexOf(QLatin1Char('\\')), arquivo.lastIndexOf(QLatin1Char('/')));
    if (barra < 0)
        return arquivo;
    return arquivo.left(barra + 1);
}

namespace {

// This machine by name (the server's own name for itself, or the loopback).
bool estaMaquina(const QString &servidor)
{
    const QString s = servidor.trimmed();
    return s.isEmpty() || s.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
           || s == QLatin1String("127.0.0.1") || s == QLatin1String("::1")
           || s.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) == 0;
}

} // namespace

QString BancoDoBackup(const QString &serverName, const QString &databaseName, const QString &conexao)
{
    // An address that already names its server is returned before ServerName is looked at, so a
    // host is never put in front twice.
    if (!db::Conexao::caminhoLocal(databaseName))
        return databaseName;
    if (!db::Conexao::caminhoLocal(conexao)) {
        QString servico, noServidor;
        ServicoBanco::localizacao(conexao, servico, noServidor);
        // With the connection "srv:/dados/a.fdb" and DatabaseName "/dados/a.fdb" the paths are
        // equal and the connection's address is used. The comparison is exact: another letter case
        // or spelling of the path falls through to the ServerName test.
        if (noServidor == databaseName)
            return conexao;
    }
    if (!estaMaquina(serverName))
        return serverName.trimmed() + QLatin1Char(':') + databaseName;
    return databaseName;
}

QStringList ArquivosIni(const QString &pasta)
{
    // "DatabaseName.INI", "PRNLPT.INI", or an ".ini" written by hand: every letter case.
    QStringList lista;
    const QFileInfoList todos = QDir(pasta).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo &fi : todos)
        if (fi.suffix().compare(QLatin1String("ini"), Qt::CaseInsensitive) == 0)
            lista << fi.absoluteFilePath();
    return lista;
}

QString EnderecoCifrado(const QString &zip)
{
    return Cripto(QStringLiteral("C"), zip, NomeInternoApp);
}

QString CarimboBackup()
{
    // The key alone: the data modules' stamps put a type digit before it, this one does not.
    return Cripto(QStringLiteral("C"), TextoPlanoUDHUM(), NomeInternoApp);
}

namespace {

void exigeConexao()
{
    // The pointers are tested before conectado() is called, so a missing module ends in the same
    // ErroBanco as a closed connection.
    if (!FModule || !FModule->IBDbMaster || !FModule->IBDbMaster->conectado())
        throw db::ErroBanco(QStringLiteral("Não há conexão com o banco de dados."));
}

} // namespace

void RegistraMovBck(const QString &zip)
{
    exigeConexao();

    db::DataSet *log = FModule->IBDSMovBck;
    // The dataset is closed before its SQL is replaced, and opened again so that append has the
    // table's columns to fill.
    log->close();
    log->setSql(QStringLiteral("select * from MovBck"));
    log->open();
    log->append();
    log->campo(QStringLiteral("ENDERARQ")).setAsString(EnderecoCifrado(zip));
    log->campo(QStringLiteral("UDHUM")).setAsString(CarimboBackup());
    log->post();
}

void GravaDtBackup()
{
    exigeConexao();
    db::DataSet *controle = FModule->IBDSControle;
    // This dataset keeps the SQL it already has; closing and opening it reads CONTROLE afresh
    // before the edit.
    controle->close();
    controle->open();
    controle->edit();
    controle->campo(QStringLiteral("DtBackup")).setAsDate(HojeLocal());
    controle->post();
}

} // namespace vx::backup
