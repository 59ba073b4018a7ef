#pragma once
// A set of files that takes the place of their old versions together with a database change
// (a state return with the month's ICMS carry, the SEFAZ-CE files with the folder setting), or
// not at all, whatever instant the program is killed at.
//
// Each new file is written whole by the file writer (core/gravacao_arquivo.h) under a
// temporary name of its own beside its final one.  poeNoLugar(passo) is the set's last step,
// inside the database change `passo` (its transaction open, not committed):
//   1. the settings row is locked in `passo`: one set's step at a time, at any station;
//   2. the steps any station left half done (a kill, a lost connection) are finished or
//      undone, from their records;
//   3. the step is recorded and committed (table TROCAARQ: the station, since when, the
//      folder, each file's final name, its temporary and identity, the content hash of the
//      new file and of the old one, and the hidden name "~NOME.xxxxxx.anterior" the old
//      file will have);
//   4. each old file is linked under its hidden name and each new file renamed onto its own
//      (the final name always holds the old file or the new one), and the folder synced;
//   5. the step's end (row SEQ 0) is written in `passo`.
// confirma(passo) commits `passo`, then removes the hidden old files and the record.  A kill
// before that commit leaves the record without its end: the next set's step or the next start
// of the program, at any station that sees the folder, puts every old file back and removes
// the new ones (the old set with the old database change); a kill after it leaves the end:
// the hidden files are removed (the new set with the new change).  A name is given its old
// file back only while it holds what the step wrote (its content hash): a file another
// program put there meanwhile stays.  A failure before the commit undoes the set at
// once; erro() names the file and the cause in Portuguese.  Whatever is left unconfirmed when
// the object goes is undone, and no temporary file stays behind.
//
//     TrocaArquivos t(pasta);
//     t.novo("SISIF.TXT"); t.escreve(...); t.fecha();
//     db::GravacaoConjunta passo;  ... the database change ...
//     if (!t.poeNoLugar(passo) || !t.confirma(passo)) { tell t.erro(); return; }

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>
#include <vector>

namespace vx::db {
class Conexao;
class GravacaoConjunta;
}

namespace vx::arquivos {

// A write that failed: its message names the file and the cause, in Portuguese.
class ErroGravacao : public std::runtime_error {
public:
    explicit ErroGravacao(const QString &mensagem);
    QString mensagem() const { return mensagem_; }

private:
    QString mensagem_;
};

// The message when another station holds the settings row longer than the wait.
extern const char *const MsgPassoOcupado;
// That message for a step into `pasta`: names the station whose step is under way (the one
// in that folder first) and since when; MsgPassoOcupado when no step is (the numbering or
// the carry holds the row).
QString MsgPassoOcupadoEm(const QString &pasta, db::Conexao *conexao = nullptr);

class TrocaArquivos {
public:
    explicit TrocaArquivos(const QString &pasta);
    ~TrocaArquivos();
    TrocaArquivos(const TrocaArquivos &) = delete;
    TrocaArquivos &operator=(const TrocaArquivos &) = delete;

    // Starts the new file `nome` of the folder (the one written to until the next novo);
    // false, with erro(), when it cannot be created.
    bool novo(const QString &nome);
    // Appends to the file started last; throws ErroGravacao when the write fails.
    void escreve(const QByteArray &bytes);
    // Closes the file started last; false, with erro(), when it was not written whole.
    bool fecha();
    // What was written to the file started last, on the disk now (the file stays open): the
    // close that follows then syncs only what comes after.  False, with erro(), as fecha.
    bool sincroniza();

    // The set's step inside the database change `passo` (see above).  False, with erro()
    // naming the file that failed, when a step failed: then nothing of the folder has
    // changed and `passo` is left for the caller to roll back.  Throws
    // db::RegistroAlterado when another station holds the settings row beyond the wait.
    bool poeNoLugar(db::GravacaoConjunta &passo);
    // After poeNoLugar: commits `passo`, then removes the old files' hidden copies and the
    // record.  False, with erro(), when the commit did not happen (the set undone); a commit
    // that throws leaves the step to the next run, which reads whether it happened.
    bool confirma(db::GravacaoConjunta &passo);
    // After poeNoLugar, instead of confirma: the old files back, the new ones gone, the
    // record removed.
    void desfaz();

    // Full final paths of the files, in the order started; the folder they go to.
    QStringList caminhos() const;
    QString pasta() const { return pasta_; }
    QString erro() const { return erro_; }

private:
    struct Arquivo;
    // The outcome of a step of the file started last, its message kept when it failed.
    bool doUltimo(bool feito);
    bool registra(db::Conexao *conexao);
    void removeRegistro();
    void sincronizaPastas() const;
    void removeTemporarios();

    QString pasta_;
    std::vector<std::unique_ptr<Arquivo>> arquivos_;
    QString erro_;
    qint64 id_ = 0;
    db::Conexao *conexao_ = nullptr;
    bool noLugar_ = false;
    bool deixado_ = false;   // the commit's outcome unknown: the next run settles it
};

// The steps any station left half done (killed during one, or its connection lost): each
// finished or undone as its record says, its hidden files and record removed.  Runs at the
// program's start (when a station is in a step, it holds the settings row and this leaves
// the steps for the next time) and in every set's step.  A step of another station whose
// folder this station does not see (nothing of the step there) is left to the stations
// that do.  Gives how many steps were settled.
int RetomaTrocasInterrompidas(db::Conexao *conexao = nullptr);

// The station named in a step's record is vx::NomeEstacao() (core/dono_vez.h), the name
// the lock holders' records give it too.

} // namespace vx::arquivos
