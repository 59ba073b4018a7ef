#pragma once
// A small filesystem of its own (tmpfs) mounted on a folder of the test, filled to the last
// block: every write there fails as on a full disk.  Needs root (as the tests run in CI);
// elsewhere montado() is false and the test skips.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>

#include <sys/mount.h>
#include <unistd.h>

namespace vx::teste {

class DiscoCheio {
public:
    // Mounts a filesystem of `kb` kilobytes on `pasta` (made when missing).
    DiscoCheio(const QString &pasta, int kb = 256) : pasta_(pasta)
    {
        QDir().mkpath(pasta);
        const QByteArray opcoes = "size=" + QByteArray::number(kb) + "k,mode=0777";
        montado_ = ::geteuid() == 0
                   && ::mount("tmpfs", QFile::encodeName(pasta).constData(), "tmpfs", 0, opcoes.constData()) == 0;
    }
    ~DiscoCheio()
    {
        if (montado_)
            ::umount2(QFile::encodeName(pasta_).constData(), MNT_DETACH);
    }
    DiscoCheio(const DiscoCheio &) = delete;
    DiscoCheio &operator=(const DiscoCheio &) = delete;

    bool montado() const { return montado_; }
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
    bool montado_ = false;
};

} // namespace vx::teste
