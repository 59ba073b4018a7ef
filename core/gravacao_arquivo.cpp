/*
 * Replaces a file by a single rename, so a reader finds the old content or the new one.
 * GravadorArquivo writes to a temporary beside the destination; the order is abre, then escreve or
 * the device, then conclui, which itself runs fecha and sincroniza before renaming. The first
 * failure stays in the shared Dados and stops later writes, and an object destroyed before the
 * rename or marcaPosto removes its temporary. AcrescentaAoArquivo works in place instead,
 * appending under a lock and cutting the file back on failure. Steps ask FalhaInjetada first, so
 * an installed function can make them fail.
 */
#include "core/gravacao_arquivo.h"

#include "core/falha_arquivo.h"
#include "core/temporarios.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vx {

namespace {

// What the writer gathers before it writes: large enough that a file is a few system calls,
// small enough to cost nothing.
constexpr qint64 TamanhoBuffer = 64 * 1024;

// A static inside a function is built at its first use, so a call made while other globals are
// still being built finds it ready.
FalhaGravacao &falhaInstalada()
{
    static FalhaGravacao f;
    return f;
}

QByteArray nomeGravacao(const QString &caminho)
{
    return QFile::encodeName(caminho);
}

QString nativoGravacao(const QString &caminho)
{
    return QDir::toNativeSeparators(caminho);
}

// A free name "~NOME.xxxxxx.SUFIXO" beside `destino` (not created).
QString nomeAoLado(const QString &destino, const char *sufixo)
{
    static const char letras[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const QFileInfo fi(destino);
    // The six letters are a fixed length that the clean-ups in abre and conclui count on. For
    // "nota.xml" the name is like "~nota.xml.Ab3xYz.gerando", in the same folder because a rename
    // cannot cross file systems.
    QString meio(6, QLatin1Char('x'));
    // The size less one leaves out the closing zero: bounded(62) gives 0 to 61, the indexes of the
    // 62 letters and digits.
    for (QChar &c : meio)
        c = QLatin1Char(letras[QRandomGenerator::global()->bounded(int(sizeof letras - 1))]);
    return fi.absoluteDir().filePath(QLatin1Char('~') + fi.fileName() + QLatin1Char('.') + meio + QLatin1Char('.')
                                     + QLatin1String(sufixo));
}

// Writes everything; 0, or the error number of the call that failed.
int escreveTudo(int fd, const char *p, qint64 n, PassoGravacao passo, const QString &arquivo)
{
    // Asked once per call, before the first byte and even when n is 0, so a simulated failure
    // leaves the file as it was.
    if (const int e = FalhaInjetada(passo, arquivo))
        return e;
    while (n > 0) {
        // A write may take fewer bytes than asked; the loop goes on from where it stopped. One
        // request is held to 1 GiB, below what Linux accepts in a single call.
        const ssize_t w = ::write(fd, p, size_t(std::min<qint64>(n, qint64(1) << 30)));
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // No progress and no error would repeat forever, so it is reported as a full disk.
        if (w == 0)
            return ENOSPC;
        p += w;
        n -= w;
    }
    return 0;
}

// fsync, where the file system offers it (some do not: that is no failure).  The seam is
// asked only for a named file (a second sync of the same step is not a call of its own).
int sincronizaDescritor(int fd, PassoGravacao passo, const QString &arquivo)
{
    if (!arquivo.isEmpty())
        if (const int e = FalhaInjetada(passo, arquivo))
            return e;
    while (::fsync(fd) != 0) {
        if (errno == EINTR)
            continue;
        return errno == EINVAL || errno == ENOTSUP || errno == EROFS ? 0 : errno;
    }
    return 0;
}

// A new or changed name lives in the folder, not in the file: without this sync, a power cut after
// the rename could bring back the old name although the new content is on the disk.
int sincronizaPasta(const QString &pasta, const QString &arquivo)
{
    if (const int e = FalhaInjetada(PassoGravacao::SincroniaPasta, arquivo))
        return e;
    const int fd = ::open(nomeGravacao(pasta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return 0;   // a folder that cannot be opened to read cannot be synced either
    const int e = sincronizaDescritor(fd, PassoGravacao::SincroniaPasta, QString());
    ::close(fd);
    return e;
}

// Device, inode, size and time of the last change of content, to the nanosecond. A rename or a
// change of permissions alters none of them, so what fecha takes from the temporary still matches
// what IdentidadeArquivo reads at the destination after conclui.
QString identidadeDe(const struct stat &s)
{
    return QStringLiteral("%1:%2:%3:%4.%5")
        .arg(qulonglong(s.st_dev))
        .arg(qulonglong(s.st_ino))
        .arg(qlonglong(s.st_size))
        .arg(qlonglong(s.st_mtim.tv_sec))
        .arg(qlonglong(s.st_mtim.tv_nsec));
}

} // namespace

QString NomePasso(PassoGravacao passo)
{
    // Without a default, a compiler with the usual warnings points out a step added to the enum
    // and forgotten here.
    switch (passo) {
    case PassoGravacao::Criacao: return QStringLiteral("criação");
    case PassoGravacao::Escrita: return QStringLiteral("escrita");
    case PassoGravacao::Descarga: return QStringLiteral("descarga");
    case PassoGravacao::Sincronia: return QStringLiteral("sincronia");
    case PassoGravacao::Fechamento: return QStringLiteral("fechamento");
    case PassoGravacao::Reserva: return QStringLiteral("reserva do anterior");
    case PassoGravacao::Renomeacao: return QStringLiteral("renomeação");
    case PassoGravacao::SincroniaPasta: return QStringLiteral("sincronia da pasta");
    case PassoGravacao::Registro: return QStringLiteral("registro no banco");
    case PassoGravacao::Confirmacao: return QStringLiteral("confirmação no banco");
    case PassoGravacao::Limpeza: return QStringLiteral("limpeza");
    }
    return QString();
}

void InstalaFalhaGravacao(FalhaGravacao falha)
{
    falhaInstalada() = std::move(falha);
}

// The number given back is treated as an errno by the callers: it goes through the same messages
// as a real failure. 0, also the answer when no function is installed, lets the step run.
int FalhaInjetada(PassoGravacao passo, const QString &arquivo)
{
    const FalhaGravacao &f = falhaInstalada();
    return f ? f(passo, arquivo) : 0;
}

// --- The device ---------------------------------------------------------------------------

namespace gravacao_interno {

// Lets code that writes to a QIODevice feed the writer. It is write-only but can seek; its bytes
// go to escreve, while position, size and flush reach Dados through the functions abre passes in.
// It holds a reference to the writer, so it must not outlive it.
class DispositivoGravador : public QIODevice {
public:
    explicit DispositivoGravador(GravadorArquivo &g, std::function<bool(qint64)> posiciona,
                                 std::function<qint64()> tamanho, std::function<bool()> descarrega)
        : g_(g), posiciona_(std::move(posiciona)), tamanho_(std::move(tamanho)), descarrega_(std::move(descarrega))
    {
    }
    bool isSequential() const override { return false; }
    qint64 size() const override { return tamanho_(); }
    bool seek(qint64 pos) override
    {
        // Data written so far go out before the position moves (a zip writes its sizes back
        // into headers it wrote before).
        return QIODevice::seek(pos) && posiciona_(pos);
    }
    void close() override
    {
        // close() returns nothing, so a failed flush is seen later, through falhou, when the
        // writer's fecha or conclui runs.
        descarrega_();
        QIODevice::close();
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *dados, qint64 tamanho) override
    {
        return g_.escreve(dados, tamanho) ? tamanho : -1;
    }

private:
    GravadorArquivo &g_;
    std::function<bool(qint64)> posiciona_;
    std::function<qint64()> tamanho_;
    std::function<bool()> descarrega_;
};

} // namespace gravacao_interno

using gravacao_interno::DispositivoGravador;

// --- The writer ---------------------------------------------------------------------------

struct GravadorArquivo::Dados {
    QString pedido;        // as the caller named it: the messages name it so
    QString destino;       // the file written (a link resolved)
    QString temporario;
    QString erro;
    QString identidade;
    OpcoesGravacao opcoes;
    int fd = -1;
    int trava = -1;
    QByteArray buffer;
    // Always the descriptor's own offset while no write has failed: after 100 bytes written and 20
    // waiting, it is 100 and fim is 120. Whatever writes or moves the descriptor must keep it so.
    qint64 inicioBuffer = 0;   // where in the file the buffer's first byte goes
    qint64 fim = 0;            // the file's size as written
    bool falhou = false;
    bool concluido = false;
    std::unique_ptr<DispositivoGravador> dispositivo;

    // The first message is kept, since later failures are often only its consequence. Returns
    // false so that a caller can return the call itself.
    bool falha(const QString &mensagem)
    {
        falhou = true;
        if (erro.isEmpty())
            erro = mensagem;
        return false;
    }
    bool falhaGravacao(int e) { return falha(MensagemFalhaGravacao(pedido, e)); }

    bool descarrega(PassoGravacao passo)
    {
        // After a failure part of the buffer may be in the file and the offset is no longer known,
        // so nothing more is written.
        if (falhou)
            return false;
        const qint64 n = buffer.size();
        // An empty buffer ends here for Escrita; for Descarga it still reaches escreveTudo, so
        // that the final flush can be made to fail even with nothing waiting.
        if (n == 0 && passo == PassoGravacao::Escrita)
            return true;
        if (const int e = escreveTudo(fd, buffer.constData(), n, passo, pedido))
            return falhaGravacao(e);
        inicioBuffer += n;
        buffer.clear();
        return true;
    }
};

GravadorArquivo::GravadorArquivo(const QString &destino, const OpcoesGravacao &opcoes) : d(std::make_unique<Dados>())
{
    d->pedido = destino;
    d->opcoes = opcoes;
    const QFileInfo fi(destino);
    // A link: the file it points to is the one replaced (the link stays).
    d->destino = fi.isSymLink() ? QFileInfo(fi.symLinkTarget()).absoluteFilePath() : fi.absoluteFilePath();
}

GravadorArquivo::~GravadorArquivo()
{
    // Covers the callers that leave early: a temporary not yet put in place is removed with the
    // object.
    if (!d->concluido)
        descarta();
    SoltaTrava(d->trava);
}

QString GravadorArquivo::destino() const
{
    return d->destino;
}

QString GravadorArquivo::temporario() const
{
    return d->temporario;
}

QString GravadorArquivo::identidade() const
{
    return d->identidade;
}

QString GravadorArquivo::erro() const
{
    return d->erro;
}

bool GravadorArquivo::falhou() const
{
    return d->falhou;
}

bool GravadorArquivo::abre()
{
    const QFileInfo fi(d->destino);
    const QString pasta = fi.absolutePath();
    if (d->pedido.trimmed().isEmpty())
        return d->falha(QStringLiteral("Não foi possível criar o arquivo: o nome do arquivo não foi informado."));
    if (fi.isDir())
        return d->falha(MensagemFalhaCriacao(d->pedido, EISDIR));
    if (fi.exists() && !fi.isFile())
        return d->falha(QStringLiteral("Não foi possível criar o arquivo \"%1\": esse nome é de um dispositivo, "
                                       "não de um arquivo.")
                            .arg(nativoGravacao(d->pedido)));
    if (!QFileInfo(pasta).isDir())
        return d->falha(MensagemFalhaCriacao(d->pedido, ENOENT));

    // What a killed run of this file left: the temporaries nobody holds.
    const QString prefixo = QLatin1Char('~') + fi.fileName() + QLatin1Char('.');
    // The length check spares other files' temporaries. For "nota" the pattern "~nota.*.gerando"
    // also finds "~nota.xml.Ab3xYz.gerando", which belongs to "nota.xml": it has 24 characters,
    // while one of "nota" has 6 + 6 + 8 = 20.
    RemoveTemporariosAbandonados(pasta, {prefixo + QStringLiteral("*.gerando")},
                                 [&](const QString &n) { return n.size() == prefixo.size() + 6 + 8; });

    if (const int e = FalhaInjetada(PassoGravacao::Criacao, d->pedido))
        return d->falha(MensagemFalhaCriacao(d->pedido, e));
    // O_EXCL makes the creation fail when the name exists, so another writer's temporary is not
    // opened; that case alone draws a new name, up to 100 times.
    for (int tentativa = 0; d->fd < 0 && tentativa < 100; ++tentativa) {
        d->temporario = nomeAoLado(d->destino, "gerando");
        d->fd = ::open(nomeGravacao(d->temporario).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                       d->opcoes.soDono ? 0600 : 0666);
        if (d->fd < 0 && errno != EEXIST)
            break;
    }
    if (d->fd < 0) {
        // Saved before the clean-up and the message, whose calls may change errno.
        const int e = errno;
        d->temporario.clear();
        return d->falha(MensagemFalhaCriacao(d->pedido, e));
    }
    // Held while the writing lasts, so that another run's clean-up of abandoned temporaries can
    // tell this one is in use.
    d->trava = TravaArquivo(d->temporario);
    d->dispositivo = std::make_unique<DispositivoGravador>(
        *this,
        [this](qint64 pos) {
            if (!d->descarrega(PassoGravacao::Escrita))
                return false;
            if (::lseek(d->fd, off_t(pos), SEEK_SET) < 0)
                return d->falhaGravacao(errno);
            d->inicioBuffer = pos;
            return true;
        },
        [this] { return std::max(d->fim, d->inicioBuffer + d->buffer.size()); },
        [this] { return d->descarrega(PassoGravacao::Escrita); });
    // Unbuffered because the writer gathers the bytes itself.
    d->dispositivo->open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    return true;
}

QIODevice *GravadorArquivo::dispositivo()
{
    return d->dispositivo.get();
}

bool GravadorArquivo::escreve(const char *dados, qint64 tamanho)
{
    // The EBADF text shows only when no earlier failure left its own message, as when abre was not
    // called or the file is already closed.
    if (d->falhou || d->fd < 0)
        return d->falha(MensagemFalhaGravacao(d->pedido, EBADF));
    if (tamanho <= 0)
        return true;
    // With 60000 bytes waiting, 10000 more would make 70000, over 65536: the 60000 go out first
    // and the 10000 start a new buffer. A block of 65536 or more skips the buffer, which is empty
    // by then, as a single waiting byte would have taken the sum over the limit; so the order of
    // the bytes holds.
    if (d->buffer.size() + tamanho > TamanhoBuffer && !d->descarrega(PassoGravacao::Escrita))
        return false;
    if (tamanho >= TamanhoBuffer) {
        if (const int e = escreveTudo(d->fd, dados, tamanho, PassoGravacao::Escrita, d->pedido))
            return d->falhaGravacao(e);
        d->inicioBuffer += tamanho;
    } else {
        if (d->buffer.capacity() < TamanhoBuffer)
            d->buffer.reserve(TamanhoBuffer);
        d->buffer.append(dados, tamanho);
    }
    // A maximum, because a seek may have gone back: rewriting 4 bytes at position 10 of a
    // 5000-byte file ends at 14, and the size stays 5000.
    d->fim = std::max(d->fim, d->inicioBuffer + d->buffer.size());
    return true;
}

bool GravadorArquivo::sincroniza()
{
    if (d->fd < 0)
        return !d->falhou;
    if (!d->descarrega(PassoGravacao::Descarga))
        return false;
    if (const int e = sincronizaDescritor(d->fd, PassoGravacao::Sincronia, d->pedido))
        return d->falhaGravacao(e);
    return true;
}

bool GravadorArquivo::fecha()
{
    // A second call does nothing but repeat the outcome, so a caller may close first, for instance
    // to read identidade, and run conclui later.
    if (d->fd < 0)
        return !d->falhou;
    if (!sincroniza())
        return false;
    // A library that wrote the temporary by name may have made a new file of it: that one is
    // synced too.
    struct stat aberto {}, nomeado {};
    if (::fstat(d->fd, &aberto) == 0 && ::stat(nomeGravacao(d->temporario).constData(), &nomeado) == 0
        && (aberto.st_ino != nomeado.st_ino || aberto.st_dev != nomeado.st_dev)) {
        const int outro = ::open(nomeGravacao(d->temporario).constData(), O_RDONLY | O_CLOEXEC);
        const int e = outro < 0 ? errno : sincronizaDescritor(outro, PassoGravacao::Sincronia, QString());
        if (outro >= 0)
            ::close(outro);
        if (e != 0)
            return d->falhaGravacao(e);
    }
    // The permissions the file will keep: owner-only, the old file's own, or the usual ones
    // the folder gives (already so from the creation).
    struct stat antigo {};
    const bool existia = ::stat(nomeGravacao(d->destino).constData(), &antigo) == 0 && S_ISREG(antigo.st_mode);
    const int escrito = ::open(nomeGravacao(d->temporario).constData(), O_RDONLY | O_CLOEXEC);
    if (escrito >= 0) {
        // soDono wins even over an old file that others could read; otherwise the replacement
        // would change who can open the file, since the temporary was created with the default
        // permissions.
        if (d->opcoes.soDono)
            ::fchmod(escrito, 0600);
        else if (existia)
            ::fchmod(escrito, antigo.st_mode & 07777);
        // Only root may give a file away; run as root, the replacement would otherwise take the
        // file from its former owner.
        if (existia && ::geteuid() == 0 && ::fchown(escrito, antigo.st_uid, antigo.st_gid) != 0) {
            // Left to the writer's account: the file is still whole and readable by it.
        }
        struct stat s {};
        if (::fstat(escrito, &s) == 0)
            d->identidade = identidadeDe(s);
        ::close(escrito);
    }
    // Given up before the close: descarta would otherwise close the same number again, which by
    // then may be another file's.
    const int fd = d->fd;
    d->fd = -1;
    if (const int e = FalhaInjetada(PassoGravacao::Fechamento, d->pedido)) {
        ::close(fd);
        return d->falhaGravacao(e);
    }
    // On Linux the descriptor is gone even when close is interrupted, so EINTR is neither retried
    // nor a failure.
    if (::close(fd) != 0 && errno != EINTR)
        return d->falhaGravacao(errno);
    return true;
}

bool GravadorArquivo::conclui()
{
    // The content must be synced before the rename; in the other order a power cut could leave the
    // final name on an empty or partial file.
    if (!fecha()) {
        descarta();
        return false;
    }
    const QByteArray destino = nomeGravacao(d->destino);
    const QString pasta = QFileInfo(d->destino).absolutePath();
    // What killed writes of this file left of its old versions (nobody holds them).
    const QString prefixo = QLatin1Char('~') + QFileInfo(d->destino).fileName() + QLatin1Char('.');
    RemoveTemporariosAbandonados(pasta, {prefixo + QStringLiteral("*.anterior")},
                                 [&](const QString &n) { return n.size() == prefixo.size() + 6 + 9; });
    struct stat antigo {};
    const bool existia = ::stat(destino.constData(), &antigo) == 0;

    // The old file kept under a hidden name (a second link to it) while the new one takes
    // the name: a folder that cannot be synced gets it back.
    QString anterior;
    int travaAnterior = -1;
    if (existia) {
        int e = FalhaInjetada(PassoGravacao::Reserva, d->pedido);
        // The link adds a name and leaves the destination where it is, so no moment passes without
        // a file there. A taken name draws another; any other error ends the loop.
        for (int tentativa = 0; e == 0 && anterior.isEmpty() && tentativa < 100; ++tentativa) {
            const QString nome = nomeAoLado(d->destino, "anterior");
            if (::link(destino.constData(), nomeGravacao(nome).constData()) == 0)
                anterior = nome;
            else if (errno != EEXIST)
                e = errno;
        }
        // No hard links on this file system: the rename alone replaces the old file.
        if (e == EPERM || e == EXDEV || e == ENOTSUP || e == EMLINK || e == ENOSYS)
            e = 0;
        // What is left is a real failure, such as a full disk: it stops here, with the old file
        // untouched and the temporary removed.
        if (e != 0) {
            descarta();
            return d->falha(QStringLiteral("Não foi possível substituir o arquivo \"%1\": %2.")
                                .arg(nativoGravacao(d->pedido), MotivoFalhaGravacao(d->pedido, e)));
        }
        travaAnterior = TravaArquivo(anterior);
    }
    auto soltaAnterior = [&] {
        if (!anterior.isEmpty()) {
            SoltaTrava(travaAnterior);
            ::unlink(nomeGravacao(anterior).constData());
            anterior.clear();
        }
    };

    // rename swaps the name in one step, over the old file too. If it fails, the second link and
    // the temporary go, and the destination is still the old file.
    int e = FalhaInjetada(PassoGravacao::Renomeacao, d->pedido);
    if (e == 0 && std::rename(nomeGravacao(d->temporario).constData(), destino.constData()) != 0)
        e = errno;
    if (e != 0) {
        soltaAnterior();
        descarta();
        return d->falha(QStringLiteral("Não foi possível substituir o arquivo \"%1\": %2.")
                            .arg(nativoGravacao(d->pedido), MotivoFalhaGravacao(d->pedido, e)));
    }
    // The temporary's name no longer exists from here on, so descarta and the destructor have
    // nothing to remove.
    d->concluido = true;
    SoltaTrava(d->trava);

    if (const int ep = sincronizaPasta(pasta, d->pedido)) {
        // The name is not known to hold on the disk: the old file back (or none, as before).
        if (!anterior.isEmpty()) {
            SoltaTrava(travaAnterior);
            std::rename(nomeGravacao(anterior).constData(), destino.constData());
            anterior.clear();
        } else if (!existia) {
            ::unlink(destino.constData());
        }
        return d->falhaGravacao(ep);
    }
    // A simulated failure of the clean-up leaves the ".anterior" file behind, as a killed program
    // would, and the call still succeeds; a later conclui of the same destination looks for such
    // leftovers.
    if (!anterior.isEmpty() && FalhaInjetada(PassoGravacao::Limpeza, d->pedido) == 0)
        soltaAnterior();
    SoltaTrava(travaAnterior);
    return true;
}

void GravadorArquivo::descarta()
{
    // The base class's close is named on purpose: the device's own would first write the waiting
    // buffer to a file about to be deleted.
    if (d->dispositivo && d->dispositivo->isOpen())
        d->dispositivo->QIODevice::close();
    if (d->fd >= 0) {
        ::close(d->fd);
        d->fd = -1;
    }
    if (!d->concluido && !d->temporario.isEmpty())
        ::unlink(nomeGravacao(d->temporario).constData());
    SoltaTrava(d->trava);
}

// Marks the temporary as no longer this object's to remove, without a rename here: neither
// descarta nor the destructor deletes it afterwards.
void GravadorArquivo::marcaPosto()
{
    d->concluido = true;
    SoltaTrava(d->trava);
}

// The first step that fails ends the chain, and g's destructor removes what was written, so a
// refusal before the rename leaves the destination as it was.
ResultadoRegra GravaArquivo(const QString &destino, const QByteArray &conteudo, const OpcoesGravacao &opcoes)
{
    GravadorArquivo g(destino, opcoes);
    if (!g.abre() || !g.escreve(conteudo) || !g.conclui())
        return ResultadoRegra::recusa(g.erro());
    return ResultadoRegra();
}

ResultadoRegra AcrescentaAoArquivo(const QString &arquivo, const QByteArray &registro, const OpcoesGravacao &opcoes)
{
    const QFileInfo fi(arquivo);
    if (fi.isDir())
        return ResultadoRegra::recusa(MensagemFalhaGravacao(arquivo, EISDIR));
    if (!QFileInfo(fi.absolutePath()).isDir())
        return ResultadoRegra::recusa(MensagemFalhaGravacao(arquivo, ENOENT));
    const QByteArray nome = nomeGravacao(fi.absoluteFilePath());
    struct stat antes {};
    // Asked before the open, whose O_CREAT would make the answer always yes; a failed append
    // deletes the file only when this was false.
    const bool existia = ::stat(nome.constData(), &antes) == 0;
    if (const int e = FalhaInjetada(PassoGravacao::Criacao, arquivo))
        return ResultadoRegra::recusa(MensagemFalhaGravacao(arquivo, e));
    const int fd = ::open(nome.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, opcoes.soDono ? 0600 : 0666);
    if (fd < 0)
        return ResultadoRegra::recusa(MensagemFalhaGravacao(arquivo, errno));
    // One station's program at a time appends (the cut below must never take another's).
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    struct stat s {};
    // Measured once the lock is held, so that records appended while waiting are counted. If the
    // file has 1000 bytes and the disk fills after 80 of a 200-byte record, corta brings it back
    // to 1000.
    const off_t inicio = ::fstat(fd, &s) == 0 ? s.st_size : 0;
    // Nothing of the record stays: the file as it was (or none, as before).
    auto corta = [&](int descritor, int e) {
        // After the close there is no descriptor to cut with, and -1 makes it open the file again
        // by name.
        const int f = descritor >= 0 ? descritor : ::open(nome.constData(), O_WRONLY | O_CLOEXEC);
        if (f >= 0) {
            if (::ftruncate(f, inicio) == 0)
                ::fsync(f);
            ::close(f);
        }
        if (!existia)
            ::unlink(nome.constData());
        return ResultadoRegra::recusa(MensagemFalhaGravacao(arquivo, e));
    };
    int e = escreveTudo(fd, registro.constData(), registro.size(), PassoGravacao::Escrita, arquivo);
    if (e == 0)
        e = sincronizaDescritor(fd, PassoGravacao::Sincronia, arquivo);
    if (e != 0)
        return corta(fd, e);
    e = FalhaInjetada(PassoGravacao::Fechamento, arquivo);
    // An error already in e is kept; the close runs either way, and also gives up the lock.
    if (::close(fd) != 0 && e == 0 && errno != EINTR)
        e = errno;
    // Only a file just created has a new name to make lasting; an append to an existing one
    // changes nothing in the folder.
    if (e == 0 && !existia)
        e = sincronizaPasta(fi.absolutePath(), arquivo);
    if (e != 0)
        return corta(-1, e);
    return ResultadoRegra();
}

// Empty when the file cannot be examined, so a missing file differs from any that exists.
QString IdentidadeArquivo(const QString &caminho)
{
    struct stat s {};
    return ::stat(nomeGravacao(caminho).constData(), &s) == 0 ? identidadeDe(s) : QString();
}

// The answer is worded as the end of a sentence, empty when the folder is there. Permission and
// free space are not looked at: ProblemaDeGravacao does that.
QString MotivoPastaInvalida(const QString &pasta)
{
    if (pasta.trimmed().isEmpty())
        return QStringLiteral("a pasta não foi informada");
    const QFileInfo fi(pasta);
    if (!fi.exists())
        return QStringLiteral("a pasta \"%1\" não existe").arg(nativoGravacao(pasta));
    if (!fi.isDir())
        return QStringLiteral("\"%1\" não é uma pasta").arg(nativoGravacao(pasta));
    return QString();
}

} // namespace vx
