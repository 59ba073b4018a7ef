#pragma once
// Files that take the place of their old versions together, or not at all.
//
// Each new file is written whole under a temporary name of its own in the destination folder
// ("~NOME.xxxxxx.gerando": two runs into one folder never share one) and only then put in
// place: every old file of the set is moved aside, every new one renamed to its name.  When a
// step fails the new files go, the old ones come back, and erro() names the file that failed.
// Once the set is in place the caller may still undo it (something stored with the files
// could not be committed) until it confirms, which removes the old copies.  Whatever is left
// unconfirmed when the object goes is undone, and no temporary file stays behind.  A run
// that was killed leaves its temporary: the next one of the same file in that folder removes
// it (only temporaries of that name that no running writer holds: each holds a lock on its
// own while it lives).  Every message is in Portuguese and names the file and the cause.
//
//     TrocaArquivos t(pasta);
//     t.novo("SISIF.TXT"); t.escreve(...); t.fecha();
//     if (!t.poeNoLugar()) { tell t.erro(); return; }
//     ... commit what goes with the files; on failure t.desfaz() ...
//     t.confirma();

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class QFile;

namespace vx::arquivos {

// A write that failed: its message names the file and the cause, in Portuguese.
class ErroGravacao : public std::runtime_error {
public:
    explicit ErroGravacao(const QString &mensagem);
    QString mensagem() const { return mensagem_; }

private:
    QString mensagem_;
};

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

    // Every new file in its place, the old ones kept aside.  False, with erro() naming the file
    // that failed, when a step failed: then nothing of the folder has changed.
    bool poeNoLugar();
    // After poeNoLugar: the old files back, the new ones gone.
    void desfaz();
    // After poeNoLugar: the old copies removed; the new files stay.
    void confirma();

    // Full final paths of the files, in the order started.
    QStringList caminhos() const;
    QString erro() const { return erro_; }

    // Test seam: the rename that puts a file in place or moves one aside (empty: the
    // system's).  It answers whether the rename was done.
    using Renomeia = std::function<bool(const QString &de, const QString &para)>;
    static void instalaRenomeia(Renomeia r);

private:
    struct Arquivo;
    void removeTemporarios();
    void removeDeixadosPorOutraExecucao(const QString &nome) const;
    bool renomeia(const QString &de, const QString &para) const;

    QString pasta_;
    std::vector<std::unique_ptr<Arquivo>> arquivos_;
    QString erro_;
    bool noLugar_ = false;
};

} // namespace vx::arquivos
