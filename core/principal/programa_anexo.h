#pragma once
// The database opened ahead of the windows.
//
// The first attachment of a run is slow: the embedded engine loads and sets itself up, and
// the file is opened.  A second attachment to a file the process already holds open takes
// a few milliseconds.  So the program entry, once the application object exists, starts
// an attachment of its own on a worker thread (iniciaAnexoAntecipado) and builds the data
// modules and the windows meanwhile; the start-up sequence waits for that thread before it
// connects (aguardaAnexoAntecipado), makes the program's own attachment as always, and
// then drops the early one (liberaAnexoAntecipado).
//
// The worker thread touches no Qt object and no part of the program: it gets the location,
// user and password as plain bytes and speaks only to the Firebird client library, which
// is thread-safe; its attachment is never used for any work, it only keeps the engine and
// the file open until the program's own attachment exists.  A failure there is dropped:
// the program's own attach meets the same problem and reports it as always.
//
// Only a local file (the embedded engine) is opened early; a server's attachment gains
// nothing from a second one, and a wrong password would be tried twice.  No INI, nothing
// started: the start-up sequence asks for the location first.

#include <QString>

namespace vx {

// Starts the early attachment to the database named by DatabaseName.INI in the folder,
// when the INI exists and names a local file.  Nothing happens when one was started.
void iniciaAnexoAntecipado(const QString &pastaPrograma);
// Waits until the worker thread has finished (at once when none was started).
void aguardaAnexoAntecipado();
// Waits for the worker thread and detaches its attachment, if it made one.
void liberaAnexoAntecipado();
// True while the early attachment is held (for the tests).
bool anexoAntecipadoAberto();

} // namespace vx
