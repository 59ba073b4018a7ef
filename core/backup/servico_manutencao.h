#pragma once
// The engine's maintenance services beside the backup (servico_backup.h), for the upgrade
// that works on a copy (core/schema/atualizacao_na_copia.h): a copy page by page and the
// database made from it, a restore to exactly the name given, the validation of a whole
// database, and the end of a shutdown (the shutdown itself comes with an attachment:
// db::Conexao::conectaFechando).  They run as the backup does: a local file in the engine
// inside this program, "host:path" on that server, every name as the services manager knows
// it (a path on the server's machine).
//
//     backup::ServicoValidacao v;
//     v.DatabaseName = banco; v.usuario = ...; v.senha = ...;
//     const QStringList erros = backup::ExecutaServico(v);   // throws db::ErroBanco

#include "core/backup/servico_backup.h"

#include <QString>
#include <QStringList>

namespace vx::backup {

// Runs a service whose settings are filled in to its end: attaches, starts, reads every line
// of its output and detaches.  Returns the lines; throws db::ErroBanco when it fails.
QStringList ExecutaServico(ServicoBanco &servico);

// The engine's copy of a database page by page (nbackup, level 0) into the file Arquivo, a new
// one: the same pages, records and record keys as the database, taken while it stays open.
class ServicoCopiaFisica : public ServicoBanco
{
public:
    ServicoCopiaFisica() { Verbose = false; }
    QString Arquivo;   // on the machine of the database

protected:
    void montaPedido(Firebird::IXpbBuilder *pedido, const QString &nomeNoServidor) override;
};

// A database made from such a copy under exactly the name DatabaseName, a new file.
class ServicoRestauracaoFisica : public ServicoBanco
{
public:
    ServicoRestauracaoFisica() { Verbose = false; }
    QString Arquivo;   // the copy, on the machine of the database

protected:
    void montaPedido(Firebird::IXpbBuilder *pedido, const QString &nomeNoServidor) override;
};

// A database made from a backup file under exactly the name DatabaseName (no temporary name
// of this program's): a new file, or, with Substitui, in place of the database of that name.
class ServicoRestauracaoDireta : public ServicoBanco
{
public:
    ServicoRestauracaoDireta() { Verbose = false; }
    QString BackupFile;   // on the machine of the database
    bool Substitui = false;

protected:
    void montaPedido(Firebird::IXpbBuilder *pedido, const QString &nomeNoServidor) override;
};

// The engine's validation of every page and record of a database (as "gfix -v -full"): it
// needs the database to itself.  Its output is the list of what is wrong: none when whole.
class ServicoValidacao : public ServicoBanco
{
public:
    ServicoValidacao() { Verbose = false; }

protected:
    void montaPedido(Firebird::IXpbBuilder *pedido, const QString &nomeNoServidor) override;
};

// The engine's validation of a database in use (its tables and indexes, page by page): its
// output is a listing, a line per table and index, that names each error it meets.
class ServicoValidacaoEmUso : public ServicoBanco
{
public:
    ServicoValidacaoEmUso() { Verbose = false; }

protected:
    void montaPedido(Firebird::IXpbBuilder *pedido, const QString &nomeNoServidor) override;
};

// Runs a validation and gives the errors it counted ("Number of data page errors : 1"), as
// the engine words them; none when the database is whole.  Its warnings are not errors: they
// are mended by the validation itself and harm no record (the change numbers a page-by-page
// copy cut short leaves on some pages).  Any other line it says is taken for an error.
// Throws db::ErroBanco when the validation could not run.
QStringList ErrosDeValidacao(ServicoValidacao &validacao);

// Ends a shutdown: the database back online for every attachment.
class ServicoReabertura : public ServicoBanco
{
public:
    ServicoReabertura() { Verbose = false; }

protected:
    void montaPedido(Firebird::IXpbBuilder *pedido, const QString &nomeNoServidor) override;
};

} // namespace vx::backup
