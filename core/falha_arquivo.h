#pragma once
// Why a file could not be written, in Portuguese, for the messages of every writer (state
// files, books and reports to file, exports, backups, PDF): the system's own texts are
// English and often say nothing ("Unknown error" for a disk that filled during a buffered
// write), so the cause is taken from the error number caught at the failure and, when that
// says nothing, from what the folder and the file tell now.

#include <QString>

namespace vx {

// The cause, as the end of a sentence: "o disco está cheio", "não há permissão de gravação
// na pasta \"/x\"", "a pasta \"/x\" não existe", "já existe uma pasta com esse nome"...
// `erroSistema` is the errno caught right after the failed call (0 when unknown).
QString MotivoFalhaGravacao(const QString &caminho, int erroSistema = 0);

// What the folder of `caminho` tells now that stops a write there (missing, full, read-only,
// no permission, the name taken by a folder); empty when nothing does.  For the failures
// whose own text names none of these (a database engine's).
QString ProblemaDeGravacao(const QString &caminho);

// "Não foi possível gravar o arquivo \"CAMINHO\": MOTIVO."
QString MensagemFalhaGravacao(const QString &caminho, int erroSistema = 0);
// "Não foi possível criar o arquivo \"CAMINHO\": MOTIVO."
QString MensagemFalhaCriacao(const QString &caminho, int erroSistema = 0);

} // namespace vx
