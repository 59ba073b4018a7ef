/*
 * Mounts a small tmpfs for tests and unmounts it again, as root or not. PreparaDiscoCheio must run
 * first and leaves its outcome in two process-wide statics: a reason text, empty when mounting may
 * be tried, and a flag telling that the private namespace was entered. Each DiscoCheio reads both:
 * a non-empty reason is copied and no mount is tried, while the flag decides whether the mounting
 * capability is raised around mount and unmount.
 */
#include "support/disco_cheio.h"

#include <QDir>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace vx::teste {

namespace {

// Why the namespace could not be entered (empty: entered, or root).
QString &motivoNamespace()
{
    // Starts non-empty, so a DiscoCheio built before PreparaDiscoCheio reports this text instead
    // of trying to mount.
    static QString m = QStringLiteral("o programa de testes não preparou o espaço de montagem (PreparaDiscoCheio)");
    return m;
}
bool &emNamespace()
{
    static bool e = false;
    return e;
}

bool escreve(const char *arquivo, const std::string &texto)
{
    const int fd = ::open(arquivo, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // The kernel takes an id map in a single write, so a short write counts as failure and is not
    // continued.
    const bool ok = ::write(fd, texto.data(), texto.size()) == ssize_t(texto.size());
    ::close(fd);
    return ok;
}

// The calling thread's capabilities: only the right to mount, effective or not.
bool defineCapacidades(bool efetiva)
{
    __user_cap_header_struct cabecalho{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct dados[2]{};
    // Permitted keeps the bit even when effective is 0, so a later call can raise it again;
    // capabilities left out here cannot be regained that way.
    dados[0].permitted = 1u << CAP_SYS_ADMIN;
    dados[0].effective = efetiva ? 1u << CAP_SYS_ADMIN : 0;
    return ::syscall(SYS_capset, &cabecalho, dados) == 0;
}

QString erroDoSistema(const char *chamada, int e)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(chamada), QString::fromLocal8Bit(std::strerror(e)));
}

} // namespace

void PreparaDiscoCheio()
{
    if (::geteuid() == 0) {
        motivoNamespace().clear();
        return;
    }
    // Read before unshare: until the maps are written, the ids inside the new namespace read as
    // the overflow ids.
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
        motivoNamespace() = QStringLiteral("sem root e sem espaço de usuário próprio para montar um disco pequeno (%1)")
                                .arg(erroDoSistema("unshare", errno));
        return;
    }
    // The same user and group inside; every right but mounting given up, and that one held
    // back until a mount.
    if (!escreve("/proc/self/setgroups", "deny") || !escreve("/proc/self/uid_map", std::to_string(uid) + ' ' + std::to_string(uid) + " 1")
        || !escreve("/proc/self/gid_map", std::to_string(gid) + ' ' + std::to_string(gid) + " 1")) {
        motivoNamespace() = erroDoSistema("uid_map", errno);
        return;
    }
    // What is mounted here stays here.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        motivoNamespace() = erroDoSistema("mount --make-rprivate /", errno);
        return;
    }
    if (!defineCapacidades(false)) {
        motivoNamespace() = erroDoSistema("capset", errno);
        return;
    }
    motivoNamespace().clear();
    emNamespace() = true;
}

DiscoCheio::DiscoCheio(const QString &pasta, int kb) : pasta_(pasta)
{
    QDir().mkpath(pasta);
    if (!motivoNamespace().isEmpty()) {
        motivo_ = motivoNamespace();
        return;
    }
    const QByteArray opcoes = "size=" + QByteArray::number(kb) + "k,mode=0777";
    if (emNamespace() && !defineCapacidades(true)) {
        motivo_ = erroDoSistema("capset", errno);
        return;
    }
    montado_ = ::mount("tmpfs", QFile::encodeName(pasta).constData(), "tmpfs", 0, opcoes.constData()) == 0;
    // Saved before the capability is lowered, since that capset call could overwrite errno.
    const int e = errno;
    if (emNamespace())
        defineCapacidades(false);
    if (!montado_)
        motivo_ = erroDoSistema("mount tmpfs", e);
}

DiscoCheio::~DiscoCheio()
{
    if (!montado_)
        return;
    // Unmounting needs the capability too; MNT_DETACH lets it succeed while files in the folder
    // are still open.
    if (emNamespace())
        defineCapacidades(true);
    ::umount2(QFile::encodeName(pasta_).constData(), MNT_DETACH);
    if (emNamespace())
        defineCapacidades(false);
}

} // namespace vx::teste
