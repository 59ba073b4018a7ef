#include "core/backup/motor_backup.h"

#include "core/db/dataset.h"
#include "core/modulos/tfmodule.h"
#include "core/relogio.h"
#include "core/usecundaria.h"
#include "core/usecundaria_dados.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace vx::backup {

QString NomeBackup(const QDateTime &momento, const QString &extensao)
{
    const QString data = FormataData(momento.date().toString(QStringLiteral("dd/MM/yyyy")), 1, 2);
    const QString hora = RemoveMascara(momento.time().toString(QStringLiteral("hh:mm:ss")));
    return QLatin1String("Backup_") + data + QLatin1Char('_') + hora + extensao;
}

QString PastaDeArquivo(const QString &arquivo)
{
    const int barra = std::max(arquivo.lastIndexOf(QLatin1Char('\\')), arquivo.lastIndexOf(QLatin1Char('/')));
    if (barra < 0)
        return arquivo;
    return arquivo.left(barra + 1);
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
    if (!FModule || !FModule->IBDbMaster || !FModule->IBDbMaster->conectado())
        throw db::ErroBanco(QStringLiteral("Não há conexão com o banco de dados."));
}

} // namespace

void RegistraMovBck(const QString &zip)
{
    exigeConexao();

    db::DataSet *log = FModule->IBDSMovBck;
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
    controle->close();
    controle->open();
    controle->edit();
    controle->campo(QStringLiteral("DtBackup")).setAsDate(HojeLocal());
    controle->post();
}

} // namespace vx::backup
