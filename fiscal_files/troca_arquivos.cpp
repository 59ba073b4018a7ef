#include "fiscal_files/troca_arquivos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>
#include <stdexcept>

#include <sys/stat.h>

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

struct TrocaArquivos::Arquivo {
    QString destino;
    std::unique_ptr<QTemporaryFile> temporario;
    QString nomeTemporario;
    QString anterior;        // where the old file waits while the new one is in place
    bool posto = false;      // the new file has its name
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

bool TrocaArquivos::novo(const QString &nome)
{
    const QDir dir(pasta_);
    auto a = std::make_unique<Arquivo>();
    a->destino = dir.filePath(nome);
    a->temporario =
        std::make_unique<QTemporaryFile>(dir.filePath(QLatin1Char('~') + nome + QStringLiteral(".XXXXXX.gerando")));
    if (pasta_.trimmed().isEmpty() || !dir.exists() || !a->temporario->open()) {
        erro_ = QStringLiteral("Não foi possível criar o arquivo \"%1\": %2")
                    .arg(a->destino, a->temporario->errorString());
        return false;
    }
    a->nomeTemporario = a->temporario->fileName();
    a->temporario->setAutoRemove(false);   // removed here, unless it took its name
    arquivos_.push_back(std::move(a));
    return true;
}

void TrocaArquivos::escreve(const QByteArray &bytes)
{
    QTemporaryFile &f = *arquivos_.back()->temporario;
    if (f.write(bytes) != bytes.size())
        throw std::runtime_error(f.errorString().toStdString());
}

bool TrocaArquivos::fecha()
{
    Arquivo &a = *arquivos_.back();
    QTemporaryFile &f = *a.temporario;
    const bool ok = f.flush() && f.error() == QFileDevice::NoError;
    const QString motivo = f.errorString();
    f.close();
    if (!ok || f.error() != QFileDevice::NoError) {
        erro_ = QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(a.destino, motivo);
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
        if (ok)
            ok = renomeia(a->nomeTemporario, a->destino);
        if (!ok) {
            erro_ = QStringLiteral("Não foi possível substituir o arquivo \"%1\".").arg(a->destino);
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
