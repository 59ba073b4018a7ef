#pragma once
// The one writer of the files the program makes or replaces: the INI files, the company's
// settings file, report exports and saved reports, PDF files, the state returns and item
// files, the NF-e request, the backup's files and the logs.  Nothing else opens a file for
// writing (the printer ports, which are devices, and the scratch files of the program's own
// spools are not files the user keeps).
//
// What the caller gets:
//  - The new file is written under a temporary name of its own in the destination's folder
//    ("~NOME.xxxxxx.gerando", locked while the writer lives, so that the next run of the same
//    file removes only temporaries nobody holds).  Every write is checked; what the writer
//    buffers is written when the buffer fills and when the file ends, and checked there too.
//  - conclui() writes what is left, syncs the file to the disk and closes it (each checked),
//    and only then renames it over the destination in one step, and syncs the folder.  The
//    old file is linked under "~NOME.xxxxxx.anterior" meanwhile, so a folder that cannot be
//    synced gets it back; the link goes once the new file is in place.
//  - Any failure (creating, writing, flushing, syncing, closing, renaming, syncing the
//    folder) leaves the old file as it was and no temporary, and erro() (or the outcome of
//    GravaArquivo) is a Portuguese sentence naming the file and the cause
//    (core/falha_arquivo.h: "o disco está cheio", a missing folder, no permission...).
//  - A killed writer leaves the destination either old or new, never cut short.
//  - A destination that is a symbolic link writes the file it points to; one that is a folder
//    or a device is refused.  A new file gets the folder's usual permissions (owner-only with
//    soDono); a replaced one keeps its own.
//  - Where the file system has no hard links (some network shares), the old file is not
//    kept aside: a folder that cannot be synced after the rename is still told, with the new
//    file in place.
//
//     GravadorArquivo g(caminho);
//     if (!g.abre() || !g.escreve(bytes) || !g.conclui())
//         return ResultadoRegra::recusa(g.erro());
//
// Sets of files that change together with the database are built on this writer
// (core/troca_arquivos.h).

#include "core/resultado_regra.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class QIODevice;

namespace vx {

struct OpcoesGravacao {
    // A new file readable and writable by its owner only (it holds a password or every row
    // of the database); set before its first byte.
    bool soDono = false;
};

// The system calls of a write where a fault (or a kill) may strike, in their order; the last
// three are the steps of a set of files with its database change (core/troca_arquivos.h).
enum class PassoGravacao {
    Criacao,          // the temporary made
    Escrita,          // a write while the file is written (the buffer full)
    Descarga,         // the write of what the buffer holds when the file ends (the flush)
    Sincronia,        // the file synced to the disk
    Fechamento,       // the file closed
    Reserva,          // the old file linked under its hidden name
    Renomeacao,       // the new file renamed onto its name
    SincroniaPasta,   // the folder synced
    Registro,         // a set's step recorded in the database
    Confirmacao,      // the database change that goes with a set committed
    Limpeza,          // the old files' hidden names removed
};

// A name for messages and tests ("escrita", "renomeação", ...).
QString NomePasso(PassoGravacao passo);

// Test seam: called before each of those calls with the file it is for; an error number
// other than 0 makes the call fail as the system would have failed it (ENOSPC: a full disk).
// It may also end the process there (a kill at that instant).  Empty: no fault.
using FalhaGravacao = std::function<int(PassoGravacao passo, const QString &arquivo)>;
void InstalaFalhaGravacao(FalhaGravacao falha);
// The fault installed for that call (0: none).  For the set of files' own steps.
int FalhaInjetada(PassoGravacao passo, const QString &arquivo);

class GravadorArquivo {
public:
    explicit GravadorArquivo(const QString &destino, const OpcoesGravacao &opcoes = {});
    // Unless concluded: the temporary removed, the destination untouched.
    ~GravadorArquivo();
    GravadorArquivo(const GravadorArquivo &) = delete;
    GravadorArquivo &operator=(const GravadorArquivo &) = delete;

    // Creates the temporary beside the destination.  False, with erro(), when the folder is
    // missing, the destination is a folder or a device, or the file cannot be created.
    bool abre();
    // Appends; false, with erro(), once any write failed (every later call is refused too).
    bool escreve(const char *dados, qint64 tamanho);
    bool escreve(const QByteArray &dados) { return escreve(dados.constData(), dados.size()); }
    // A library that writes a file by name (the PDF writer, the database engine's backup)
    // writes temporario() after abre(); conclui() then syncs and places what it wrote.
    // The file as a device, for writers that take one (QDataStream, QuaZip, XML writers):
    // writes and seeks go through this writer's checks; a failed write answers -1 and is
    // kept in erro().  Closing the device does not end the file: conclui() does.  Valid
    // after abre() while the writer lives.
    QIODevice *dispositivo();

    // What was written so far on the disk; the file stays open for more.
    bool sincroniza();
    // The file whole on the disk and closed, under its temporary name (a set of files puts it
    // in place itself).
    bool fecha();
    // fecha(), then the file put in place of the destination and the folder synced.
    bool conclui();
    // The temporary removed; the destination untouched.
    void descarta();
    // A set of files put the closed temporary in place itself: nothing is removed after.
    void marcaPosto();

    // The file the caller asked for (a symbolic link resolved) and the temporary.
    QString destino() const;
    QString temporario() const;
    // Device, inode, size and modification time of the file closed (empty before fecha()):
    // tells this file from any other that may take its name later.
    QString identidade() const;
    // Why the last step failed (empty while nothing failed).
    QString erro() const;
    bool falhou() const;

private:
    struct Dados;
    std::unique_ptr<Dados> d;
};

// The whole file at once.  Refused, with the message naming the file and the cause, when
// any step failed; the old file is then as it was.
ResultadoRegra GravaArquivo(const QString &destino, const QByteArray &conteudo, const OpcoesGravacao &opcoes = {});

// A record appended to a log (the file made when missing): the whole record or nothing (a
// write that fails is cut back off).  Refused as GravaArquivo.
ResultadoRegra AcrescentaAoArquivo(const QString &arquivo, const QByteArray &registro, const OpcoesGravacao &opcoes = {});

// Device, inode, size and modification time of the file at `caminho` now (empty when there
// is none), in the form GravadorArquivo::identidade() gives.
QString IdentidadeArquivo(const QString &caminho);

// The folder's fault, as the end of "Pasta de destino inválida: ..." ("a pasta \"X\" não
// existe", "a pasta não foi informada", "\"X\" não é uma pasta"); empty when it is a folder.
QString MotivoPastaInvalida(const QString &pasta);

} // namespace vx
