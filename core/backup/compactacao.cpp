#include "core/backup/compactacao.h"

#include "core/falha_arquivo.h"
#include "core/gravacao_arquivo.h"
#include "core/temporarios.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>
#include <quazip/quazipnewinfo.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QRegularExpression>

#include <cerrno>
#include <zlib.h>


namespace vx::backup {

namespace {

constexpr qint64 TamanhoBloco = 1 << 20;
// Above this an entry or the archive needs the 64-bit zip extensions.
constexpr qint64 LimiteZip32 = 0xFFFF0000LL;

// The temporaries of archives of the folder whose writer was killed (the file writer's
// "~NOME.zip.xxxxxx.gerando", and ".NOME.zip.xxxxxxxxxxxx.tmp" of earlier versions, that no
// running backup holds): a backup's name changes every time, so any archive's.
void removeTemporariosAbandonadosZip(const QString &pasta)
{
    static const QRegularExpression nome(QStringLiteral("^(~.+\\.zip\\.[A-Za-z0-9]{6}\\.gerando|\\..+\\.zip\\.[0-9a-f]{12}\\.tmp)$"),
                                         QRegularExpression::CaseInsensitiveOption);
    RemoveTemporariosAbandonados(pasta, {QStringLiteral("~*.gerando"), QStringLiteral(".*.tmp")},
                                 [](const QString &n) { return nome.match(n).hasMatch(); });
}

// Copies the entries of the old archive that the new files do not replace, compressed
// data as it is, into the new one that will take the name `zip`.  erro names what failed:
// the old archive that could not be read, or the new one that could not be written and why.
bool copiaEntradas(QuaZip &antigo, QuaZip &novo, const QString &zip, const QSet<QString> &substituidas, QString &erro)
{
    const QString ilegivel = QStringLiteral("Não foi possível ler o arquivo Zip existente \"%1\".")
                                 .arg(QDir::toNativeSeparators(zip));
    for (bool mais = antigo.goToFirstFile(); mais; mais = antigo.goToNextFile()) {
        QuaZipFileInfo64 info;
        if (!antigo.getCurrentFileInfo(&info)) {
            erro = ilegivel;
            return false;
        }
        if (substituidas.contains(info.name))
            continue;
        QuaZipFile origem(&antigo);
        int metodo = 0;
        int nivel = 0;
        if (!origem.open(QIODevice::ReadOnly, &metodo, &nivel, true)) {
            erro = QStringLiteral("Não foi possível ler %1 do arquivo Zip existente \"%2\".")
                       .arg(info.name, QDir::toNativeSeparators(zip));
            return false;
        }
        QuaZipFile destino(&novo);
        QuaZipNewInfo nova(info);
        errno = 0;
        if (!destino.open(QIODevice::WriteOnly, nova, nullptr, info.crc, metodo, nivel, true)) {
            erro = MensagemFalhaGravacao(zip, errno);
            return false;
        }
        while (!origem.atEnd()) {
            const QByteArray bloco = origem.read(TamanhoBloco);
            if (bloco.isEmpty() && origem.getZipError() != UNZ_OK)
                break;
            errno = 0;
            if (destino.write(bloco) != bloco.size()) {
                erro = MensagemFalhaGravacao(zip, errno);
                return false;
            }
            if (bloco.isEmpty())
                break;
        }
        errno = 0;
        destino.close();
        const int e = errno;
        origem.close();
        if (destino.getZipError() != ZIP_OK) {
            erro = MensagemFalhaGravacao(zip, e);
            return false;
        }
        if (origem.getZipError() != UNZ_OK) {
            erro = QStringLiteral("Não foi possível ler %1 do arquivo Zip existente \"%2\".")
                       .arg(info.name, QDir::toNativeSeparators(zip));
            return false;
        }
    }
    if (antigo.getZipError() != UNZ_OK) {
        erro = ilegivel;
        return false;
    }
    return true;
}

} // namespace

QString NomeNoZip(const QString &arquivo)
{
    QString nome = QDir::fromNativeSeparators(QFileInfo(arquivo).absoluteFilePath());
    if (nome.size() >= 2 && nome.at(1) == QLatin1Char(':'))   // a drive letter
        nome.remove(0, 2);
    while (nome.startsWith(QLatin1Char('/')))
        nome.remove(0, 1);
    return nome;
}

ResultadoZip AdicionaAoZip(const QString &zip, const QStringList &arquivos, const EventosZip &eventos,
                           int nivel, QString *erro)
{
    auto falha = [&](const QString &texto) {
        if (erro)
            *erro = texto;
        return ResultadoZip::Erro;
    };

    // The files that exist, once each.
    QStringList lista;
    QSet<QString> nomes;
    qint64 total = 0;
    bool grande = false;
    for (const QString &a : arquivos) {
        const QFileInfo fi(a);
        if (!fi.isFile())
            continue;
        const QString nome = NomeNoZip(a);
        if (nomes.contains(nome))
            continue;
        nomes.insert(nome);
        lista << fi.absoluteFilePath();
        total += fi.size();
        grande = grande || fi.size() >= LimiteZip32;
    }
    if (lista.isEmpty())
        return ResultadoZip::NadaAdicionado;

    const QFileInfo destino(zip);
    if (destino.exists() && !destino.isFile())
        return falha(MensagemFalhaCriacao(zip, EISDIR));
    if (destino.absoluteDir().exists())
        removeTemporariosAbandonadosZip(destino.absolutePath());
    // The backup holds every row of the database: its owner alone reads it (from the
    // temporary's first byte).
    OpcoesGravacao opcoes;
    opcoes.soDono = true;
    GravadorArquivo gravador(zip, opcoes);
    if (!gravador.abre())
        return falha(gravador.erro());
    QuaZip novo(gravador.dispositivo());
    novo.setAutoClose(false);
    novo.setUtf8Enabled(true);
    novo.setZip64Enabled(grande || total >= LimiteZip32);
    if (!novo.open(QuaZip::mdCreate))
        return falha(gravador.erro().isEmpty() ? MensagemFalhaCriacao(zip) : gravador.erro());
    // The writer's own message when it was the file that refused (a full disk).
    auto motivo = [&](int e) { return gravador.erro().isEmpty() ? MensagemFalhaGravacao(zip, e) : gravador.erro(); };

    auto abandona = [&](ResultadoZip r, const QString &texto) {
        novo.close();
        gravador.descarta();
        if (r == ResultadoZip::Erro)
            return falha(texto);
        return r;
    };

    if (destino.exists()) {
        QuaZip antigo(destino.absoluteFilePath());
        if (!antigo.open(QuaZip::mdUnzip))
            return abandona(ResultadoZip::Erro, QStringLiteral("%1 não é um arquivo Zip válido.").arg(zip));
        QString erroCopia;
        if (!copiaEntradas(antigo, novo, zip, nomes, erroCopia))
            return abandona(ResultadoZip::Erro, gravador.erro().isEmpty() ? erroCopia : gravador.erro());
        antigo.close();
    }

    if (eventos.tamanhoTotal)
        eventos.tamanhoTotal(total);
    if (eventos.totalArquivos)
        eventos.totalArquivos(lista.size());

    for (const QString &arquivo : lista) {
        QFile entrada(arquivo);
        if (!entrada.open(QIODevice::ReadOnly))
            return abandona(ResultadoZip::Erro, QStringLiteral("Não foi possível ler %1.").arg(arquivo));
        if (eventos.novoArquivo)
            eventos.novoArquivo(arquivo, entrada.size());
        QuaZipFile saida(&novo);
        const QuaZipNewInfo info(NomeNoZip(arquivo), arquivo);
        errno = 0;
        if (!saida.open(QIODevice::WriteOnly, info, nullptr, 0, Z_DEFLATED, nivel))
            return abandona(ResultadoZip::Erro, motivo(errno));
        for (;;) {
            const QByteArray bloco = entrada.read(TamanhoBloco);
            if (bloco.isEmpty()) {
                if (entrada.error() != QFileDevice::NoError)
                    return abandona(ResultadoZip::Erro, QStringLiteral("Não foi possível ler %1.").arg(arquivo));
                break;
            }
            errno = 0;
            if (saida.write(bloco) != bloco.size())
                return abandona(ResultadoZip::Erro, motivo(errno));
            if (eventos.progresso)
                eventos.progresso(bloco.size());
            if (eventos.continua && !eventos.continua())
                return abandona(ResultadoZip::NadaAdicionado, QString());
        }
        errno = 0;
        saida.close();
        if (saida.getZipError() != ZIP_OK)
            return abandona(ResultadoZip::Erro, motivo(errno));
    }

    errno = 0;
    novo.close();
    const int e = errno;
    if (novo.getZipError() != ZIP_OK || gravador.falhou())
        return abandona(ResultadoZip::Erro, motivo(e));
    // On the disk, then in place in one step (an old archive replaced).
    if (!gravador.conclui())
        return falha(gravador.erro());
    if (eventos.fimLote)
        eventos.fimLote();
    return ResultadoZip::Ok;
}

QList<EntradaZip> EntradasZip(const QString &zip)
{
    QList<EntradaZip> lista;
    QuaZip z(zip);
    if (!z.open(QuaZip::mdUnzip))
        return lista;
    const QList<QuaZipFileInfo64> infos = z.getFileInfoList64();
    for (const QuaZipFileInfo64 &i : infos) {
        EntradaZip e;
        e.nome = i.name;
        e.compactado = qint64(i.compressedSize);
        e.tamanho = qint64(i.uncompressedSize);
        e.dataHora = i.dateTime;
        lista << e;
    }
    return lista;
}

} // namespace vx::backup
