#pragma once
// `vorelix-newdb --atualiza BANCO`: the schema upgrade (atualizacao.h) made on a copy of the
// database, the original untouched until the copy, upgraded and checked, takes its place.
//
//  1. The database is read: its version, and the other attachments (refused, named, while
//     there is one; on a server only one attached for a few seconds counts).  One with nothing
//     to upgrade is left as it is; one left shut by an upgrade that was stopped is put back
//     online (its lock for a page-by-page copy merged back) and taken from the start; on a
//     server it keeps refusing every station on connect meanwhile (step 2).  The
//     free space of its folder is checked: its copies must fit, or nothing changes.
//     On a server the copy takes the database's place by a rename of the server's files, so
//     the command runs on the server's machine ("localhost:/path", where the tool sees the
//     server's folder under the same names and may write in it); a server of another machine
//     is refused before any change, the message saying where to run it.
//  2. It is shut to other attachments with the engine's shutdown mode, in the same step as
//     the check that no other is open, for the rest of the run: a station that tries to
//     attach meanwhile is refused by the engine ("fechado às estações para manutenção").
//     On a server the original first gets a trigger on connect that refuses every ordinary
//     attachment with the same words, whatever its user, and keeps it to the end of the run:
//     from the run's start a station is refused whether the database is shut or not, and a
//     run killed at any moment leaves a database that refuses every station.
//       - A local file: "multi" mode, by the attachment this run keeps to the end.  The
//         embedded engine holds the file for this process alone while it is open, so no
//         other program opens it at all.
//       - On a server: "single" mode, made and held to the end by this run's one attachment,
//         so that no other attachment is admitted whatever its user (the LAN's stations log
//         in as SYSDBA); the engine refuses new attachments at once and gives the open ones a
//         few seconds to end (a station that only tried to open it).  A station that tries
//         when no run holds that one attachment (a run was killed) takes it only while the
//         server runs the refusal: the next run gets it within moments (a bound the server
//         keeps, whatever the stations knocking; the run waits up to two minutes, for another
//         program attached without the refusal), puts the database back online, still
//         refusing every station, and shuts it as from the start.
//  3. The engine copies it page by page (nbackup) into a new database under a provisional
//     name ("~NOME.atualizando"; on a server "~NOME.MARCA.atualizando", a name of the run's
//     own): the same records under the same record keys, so the upgrade finds them in the
//     order it would find them in the original.  On a server the file is copied by the server
//     while this run holds it locked for the copy.
//  4. The copy is upgraded (without synchronous writes, which it gets back after, as the
//     original has them; on a server freed first of the original's refusal, which it was
//     copied with), then checked by the engine's validation of every page and record
//     (as "gfix -v -full"): a copy with any error never takes the original's place.
//  5. The copy takes the original's place in one rename, the original first given a second
//     name, the copy and the folder synced to the disk around it:
//       - a local file: the original's second name is the dated "NOME-anterior-AAAAMMDD-
//         HHMMSS.EXT" (a hard link; a database made from the page-by-page copy where the disk
//         has no second names).  The page-by-page copy ("~NOME.atualizacao.nbk") is removed.
//       - on a server: the copy, online already under its provisional name, is renamed over
//         the database's name while this run's attachment still holds the original.  The
//         server finds a database by its name first: until that attachment ends, a station
//         that tries the name is refused as before; after, it opens the copy.  In the instant
//         the attachment ends the server may still let one more reach the original (found by
//         the name a moment before), which its refusal on connect (step 2) turns away.  The
//         original's second name "~NOME.anterior" then becomes "NOME-anterior.EXT" (replacing
//         the one the last upgrade kept), freed of that trigger once the server holds it by
//         that name (not the database's) and put back online.
//     The database's name never lacks a whole database: it is the original's until the
//     rename, the upgraded copy's after.
// A run killed before the rename leaves the original's data as it was: shut (on a server,
// refusing every station) until the next run, which puts it back online and starts again from
// it, removing what the killed run left (its copies, the original's second name).  On a
// server, a run killed after the rename leaves the original under its second name alone: the
// next run keeps it as the upgrade keeps it.  A failure puts the original back online as it was
// (its synchronous writes never change; on a server its refusal on connect dropped once it is
// online, never before) and removes the copies.  Every refusal and failure is told in
// Portuguese, naming the database and the cause.

#include "core/schema/atualizacao.h"
#include "core/schema/configuracao_padrao.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace vx::db {
class Conexao;
}

namespace vx::schema {

struct AtualizacaoNaCopia {
    ResultadoAtualizacao atualizacao;       // no commands: the database was up to date
    QString anterior;                       // where the original was kept (on its machine)
    QList<ConfiguracaoNoPadrao> noPadrao;   // read on the upgraded copy
    bool completada = false;                // an upgrade a killed run left halfway, completed
};

// Upgrades `banco` (a local file or "host:path") as above, with SYSDBA and `senha`; `etapa`
// hears a line as each step begins.  Throws vx::db::ErroBanco with the message.
AtualizacaoNaCopia AtualizaNaCopia(const QString &banco, const QString &senha,
                                   const std::function<void(const QString &)> &etapa = {});

// The other attachments to the connection's database, as the engine's monitoring tables list
// them (its own service attachments left out), attached for `haSegundos` at least: one line
// each, user, address, program and since when.  Throws vx::db::ErroBanco.
QStringList OutrasEstacoes(vx::db::Conexao &con, int haSegundos = 0);

} // namespace vx::schema
