#pragma once
// `vorelix-newdb --atualiza BANCO`: the schema upgrade (atualizacao.h) made on a copy of the
// database, the original untouched until the copy, upgraded and checked, takes its place.
//
//  1. The database is read: its version, and the other attachments (refused, named, while
//     there is one).  One with nothing to upgrade is left as it is; one left shut by an
//     upgrade that was stopped is put back online and taken from the start.
//  2. It is shut to other attachments with the engine's shutdown mode, in the same step as
//     the check that no other is open, for the rest of the run: a station that tries to
//     attach meanwhile is refused by the engine.
//       - A local file: "multi" mode, by the attachment this run keeps to the end.  The
//         embedded engine holds the file for this process alone while it is open, so no
//         other program opens it at all.
//       - On a server: "single" mode, one attachment at a time, which this run holds from
//         the end of the page-by-page copy below (the copy itself is that attachment).
//  3. The engine copies it page by page (nbackup) and makes a new database of that copy under
//     a provisional name ("~NOME.atualizando"): the same records under the same record keys,
//     so the upgrade finds them in the order it would find them in the original.
//  4. The copy is upgraded (without synchronous writes, which it gets back after), then
//     checked by the engine's validation of every page and record (as "gfix -v -full"): a
//     copy with any error never takes the original's place.
//  5. The copy takes the original's place, the original kept under a dated name beside it:
//       - a local file: the original gets the dated name "NOME-anterior-AAAAMMDD-HHMMSS.EXT"
//         as a second name (a hard link; a database made from the page-by-page copy where the
//         disk has no second names), then the copy is renamed over the original's name, one
//         step; the copy and the folder are synced to the disk around it.  The page-by-page
//         copy ("~NOME.atualizacao.nbk") is removed.
//       - on a server, whose files the engine's interface can neither rename nor remove: the
//         page-by-page copy is the original kept ("NOME-anterior-AAAAMMDD-HHMMSS.nbk"); the
//         upgraded copy is backed up ("~NOME.atualizacao.fbk", replaced by the next run) and
//         restored in place of the original (the server finishes that restore even when this
//         program is killed meanwhile), and removed.
// A run killed before step 5 leaves the original's data as it was: shut (local: to everyone
// but the administrator; on a server: to more than one attachment at a time) until the next
// run, which starts again from it and removes or replaces what the killed run left.  A
// failure puts it back online.  Every refusal and failure is told in Portuguese, naming the
// database and the cause.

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
};

// Upgrades `banco` (a local file or "host:path") as above, with SYSDBA and `senha`; `etapa`
// hears a line as each step begins.  Throws vx::db::ErroBanco with the message.
AtualizacaoNaCopia AtualizaNaCopia(const QString &banco, const QString &senha,
                                   const std::function<void(const QString &)> &etapa = {});

// The other attachments to the connection's database, as the engine's monitoring tables list
// them (its own service attachments left out): one line each, user, address, program and
// since when.  Throws vx::db::ErroBanco.
QStringList OutrasEstacoes(vx::db::Conexao &con);

} // namespace vx::schema
