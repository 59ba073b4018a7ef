#include "fiscal_files/troca_arquivos.h"

#include "core/falha_arquivo.h"
#include "core/temporarios.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

namespace vx::arquivos {

namespace {

TrocaArquivos::Renomeia &renomeiaInstalado()
{
    static TrocaArquivos::Renomeia r;
    return r;
}

bool renomeiaSistema(const QString &de, const QString &para)
{
    // Replaces `para` in one step when it exists (a plain file).
    return std::rename(QFile::encodeName(de).constData(), QFile::encodeName(para).constData()) == 0;
}

// A free name beside `caminho` for the old file while the new one takes its place.
QString nomeAoLado(const QString &caminho)
{
    const QFileInfo fi(caminho);
    QTemporaryFile t(fi.dir().filePath(QLatin1Char('~') + fi.fileName() + QStringLiteral(".XXXXXX.anterior")));
    t.setAutoRemove(true);
    if (!t.open())
        return QString();
    return t.fileName();   // removed when t goes: the name is free for the rename
}

} // namespace

ErroGravacao::ErroGravacao(const QString &mensagem) : std::runtime_error(mensagem.toStdString()), mensagem_(mensagem) {}

struct TrocaArquivos::Arquivo {
    QString destino;
    std::unique_ptr<QTemporaryFile> temporario;
    QString nomeTemporario;
    QString anterior;        // where the old file waits while the new one is in place
    bool posto = false;      // the new file has its name
    int trava = -1;          // held while the temporary lives (see removeDeixadosPorOutraExecucao)
    ~Arquivo() { SoltaTrava(trava); }
};

TrocaArquivos::TrocaArquivos(const QString &pasta) : pasta_(pasta) {}

TrocaArquivos::~TrocaArquivos()
{
    if (noLugar_)
        desfaz();
    removeTemporarios();
}

void TrocaArquivos::instalaRenomeia(Renomeia r)
{
    renomeiaInstalado() = std::move(r);
}

bool TrocaArquivos::renomeia(const QString &de, const QString &para) const
{
    const Renomeia &r = renomeiaInstalado();
    return r ? r(de, para) : renomeiaSistema(de, para);
}

void TrocaArquivos::removeDeixadosPorOutraExecucao(const QString &nome) const
{
    // "~NOME.xxxxxx.gerando" of a run that stopped before it ended: nobody holds its lock.
    const QString prefixo = QLatin1Char('~') + nome + QLatin1Char('.');
    RemoveTemporariosAbandonados(pasta_, {prefixo + QStringLiteral("*.gerando")},
                                 [&](const QString &n) { return n.size() == prefixo.size() + 6 + 8; });
}

bool TrocaArquivos::novo(const QString &nome)
{
    const QDir dir(pasta_);
    auto a = std::make_unique<Arquivo>();
    a->destino = dir.filePath(nome);
    if (pasta_.trimmed().isEmpty()) {
        erro_ = QStringLiteral("Não foi possível criar o arquivo \"%1\": a pasta de destino não foi informada.").arg(nome);
        return false;
    }
    if (QFileInfo(a->destino).isDir()) {
        erro_ = MensagemFalhaCriacao(a->destino, EISDIR);
        return false;
    }
    if (dir.exists())
        removeDeixadosPorOutraExecucao(nome);
    a->temporario =
        std::make_unique<QTemporaryFile>(dir.filePath(QLatin1Char('~') + nome + QStringLiteral(".XXXXXX.gerando")));
    errno = 0;
    if (!dir.exists() || !a->temporario->open()) {
        erro_ = MensagemFalhaCriacao(a->destino, dir.exists() ? errno : ENOENT);
        return false;
    }
    a->nomeTemporario = a->temporario->fileName();
    a->temporario->setAutoRemove(false);   // removed here, unless it took its name
    a->trava = TravaArquivo(a->nomeTemporario);
    arquivos_.push_back(std::move(a));
    return true;
}

void TrocaArquivos::escreve(const QByteArray &bytes)
{
    Arquivo &a = *arquivos_.back();
    QTemporaryFile &f = *a.temporario;
    errno = 0;
    if (f.write(bytes) != bytes.size()) {
        const int e = errno;
        throw ErroGravacao(MensagemFalhaGravacao(a.destino, e));
    }
}

bool TrocaArquivos::sincroniza()
{
    Arquivo &a = *arquivos_.back();
    QTemporaryFile &f = *a.temporario;
    errno = 0;
    bool ok = f.flush() && f.error() == QFileDevice::NoError;
    int e = errno;
    if (ok && ::fsync(f.handle()) != 0) {
        ok = false;
        e = errno;
    }
    if (!ok)
        erro_ = MensagemFalhaGravacao(a.destino, e);
    return ok;
}

bool TrocaArquivos::fecha()
{
    Arquivo &a = *arquivos_.back();
    QTemporaryFile &f = *a.temporario;
    // On the disk before it takes its name: a full disk shows here, not after the rename.
    const bool sincronizado = sincroniza();
    errno = 0;
    f.close();
    if (!sincronizado)
        return false;
    if (f.error() != QFileDevice::NoError) {
        erro_ = MensagemFalhaGravacao(a.destino, errno);
        return false;
    }
    // The file gets the folder's usual permissions, not the private ones of a temporary file.
    const mode_t mascara = ::umask(0);
    ::umask(mascara);
    ::chmod(QFile::encodeName(a.nomeTemporario).constData(), 0666 & ~mascara);
    return true;
}

bool TrocaArquivos::poeNoLugar()
{
    for (auto &a : arquivos_) {
        const QFileInfo fi(a->destino);
        bool ok = true;
        if (fi.exists() || fi.isSymLink()) {
            // Only a plain file is ever moved aside and replaced.
            a->anterior = fi.isFile() && !fi.isSymLink() ? nomeAoLado(a->destino) : QString();
            ok = !a->anterior.isEmpty() && renomeia(a->destino, a->anterior);
            if (!ok)
                a->anterior.clear();
        }
        errno = 0;
        if (ok)
            ok = renomeia(a->nomeTemporario, a->destino);
        if (!ok) {
            const int e = errno;
            erro_ = QStringLiteral("Não foi possível substituir o arquivo \"%1\": %2.")
                        .arg(QDir::toNativeSeparators(a->destino), MotivoFalhaGravacao(a->destino, e));
            noLugar_ = true;
            desfaz();
            return false;
        }
        a->posto = true;
    }
    noLugar_ = true;
    return true;
}

void TrocaArquivos::desfaz()
{
    // Backwards, so each name gets back exactly what it held.
    for (auto it = arquivos_.rbegin(); it != arquivos_.rend(); ++it) {
        Arquivo &a = **it;
        if (a.posto) {
            QFile::remove(a.destino);
            a.posto = false;
        }
        if (!a.anterior.isEmpty()) {
            if (!renomeia(a.anterior, a.destino))
                renomeiaSistema(a.anterior, a.destino);   // the old file is never left aside
            a.anterior.clear();
        }
    }
    noLugar_ = false;
}

void TrocaArquivos::confirma()
{
    for (auto &a : arquivos_) {
        if (!a->anterior.isEmpty())
            QFile::remove(a->anterior);
        a->anterior.clear();
    }
    noLugar_ = false;
}

void TrocaArquivos::removeTemporarios()
{
    for (auto &a : arquivos_) {
        a->temporario->close();
        if (!a->posto)
            QFile::remove(a->nomeTemporario);
    }
    arquivos_.clear();
}

QStringList TrocaArquivos::caminhos() const
{
    QStringList l;
    for (const auto &a : arquivos_)
        l << a->destino;
    return l;
}

} // namespace vx::arquivos
