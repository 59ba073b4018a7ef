#pragma once
// A small filesystem of its own (tmpfs) mounted on a folder of the test, filled to the last
// block: every write there fails as on a full disk, through the program's own writer.
//
// Root mounts it in the machine's namespace.  Any other user cannot mount there: the test
// program then runs in a user and mount namespace of its own (PreparaDiscoCheio, called by
// the test entry before anything else starts a thread), as the same user, holding only the
// right to mount, and that only while DiscoCheio mounts or unmounts (files and folders keep
// their permissions as for the user).  When neither works (a kernel without user
// namespaces), montado() is false and motivo() says why: the test fails with it.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

namespace vx::teste {

// Enters the namespace where a user other than root may mount; call before any thread
// starts.  Nothing for root.
void PreparaDiscoCheio();

class DiscoCheio {
public:
    // Mounts a filesystem of `kb` kilobytes on `pasta` (made when missing).
    DiscoCheio(const QString &pasta, int kb = 256);
    ~DiscoCheio();
    DiscoCheio(const DiscoCheio &) = delete;
    DiscoCheio &operator=(const DiscoCheio &) = delete;

    bool montado() const { return montado_; }
    // Why it could not be mounted (empty when mounted).
    QString motivo() const { return motivo_; }
    QString pasta() const { return pasta_; }

    // Takes every free block, in a file of its own, but `livre` bytes (whole blocks).
    void enche(qint64 livre = 0)
    {
        const QString reserva = QDir(pasta_).filePath(QStringLiteral(".reserva"));
        if (livre > 0) {
            QFile r(reserva);
            if (!r.open(QIODevice::WriteOnly) || r.write(QByteArray(livre, 'r')) != livre)
                return;
        }
        QFile f(QDir(pasta_).filePath(QStringLiteral(".enchimento")));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return;
        const QByteArray bloco(4096, 'x');
        while (f.write(bloco) == bloco.size()) {
        }
        f.write(QByteArray(1, 'x'));   // the last bytes of a block
        QFile::remove(reserva);
    }
    // Gives the space back.
    void esvazia() { QFile::remove(QDir(pasta_).filePath(QStringLiteral(".enchimento"))); }

    // The files of the folder besides the filler.
    QStringList arquivos() const
    {
        QStringList r = QDir(pasta_).entryList(QDir::Files | QDir::Hidden | QDir::System);
        r.removeAll(QStringLiteral(".enchimento"));
        return r;
    }

private:
    QString pasta_;
    QString motivo_;
    bool montado_ = false;
};

} // namespace vx::teste
