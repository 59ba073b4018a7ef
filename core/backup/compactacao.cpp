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

namespace {

// The files to add that exist, once each (by their name in the archive), and their size.
struct ArquivosDoZip
{
    QStringList lista;
    QSet<QString> nomes;
    qint64 total = 0;
    bool grande = false;   // one of them needs the 64-bit extensions
};

ArquivosDoZip arquivosExistentes(const QStringList &arquivos)
{
    ArquivosDoZip a;
    for (const QString &arquivo : arquivos) {
        const QFileInfo fi(arquivo);
        if (!fi.isFile())
            continue;
        const QString nome = NomeNoZip(arquivo);
        if (a.nomes.contains(nome))
            continue;
        a.nomes.insert(nome);
        a.lista << fi.absoluteFilePath();
        a.total += fi.size();
        a.grande = a.grande || fi.size() >= LimiteZip32;
    }
    return a;
}

// The new archive while it is written under its temporary name: the old one's entries, then
// each file.  Every step false with erro() on a failure (or a cancel, with erro() empty); the
// archive is then left unfinished for abandona().
class EscritaZip
{
public:
    EscritaZip(const QString &zip, const EventosZip &eventos, int nivel)
        : m_zip(zip), m_eventos(eventos), m_nivel(nivel), m_gravador(zip, soDono())
    {
    }

    // The temporary made and the archive started on it.
    bool abre(bool zip64)
    {
        if (!m_gravador.abre())
            return falha(m_gravador.erro());
        m_novo.setIoDevice(m_gravador.dispositivo());
        m_novo.setAutoClose(false);
        m_novo.setUtf8Enabled(true);
        m_novo.setZip64Enabled(zip64);
        if (!m_novo.open(QuaZip::mdCreate))
            return falha(m_gravador.erro().isEmpty() ? MensagemFalhaCriacao(m_zip) : m_gravador.erro());
        return true;
    }

    // The entries of the archive already at the name but those the new files replace.
    bool copiaAntigo(const QString &antigoCaminho, const QSet<QString> &substituidas)
    {
        QuaZip antigo(antigoCaminho);
        if (!antigo.open(QuaZip::mdUnzip))
            return falha(QStringLiteral("%1 não é um arquivo Zip válido.").arg(m_zip));
        QString erroCopia;
        if (!copiaEntradas(antigo, m_novo, m_zip, substituidas, erroCopia))
            return falha(m_gravador.erro().isEmpty() ? erroCopia : m_gravador.erro());
        antigo.close();
        return true;
    }

    // One file, block by block, with its events.
    bool acrescenta(const QString &arquivo)
    {
        QFile entrada(arquivo);
        if (!entrada.open(QIODevice::ReadOnly))
            return falha(QStringLiteral("Não foi possível ler %1.").arg(arquivo));
        if (m_eventos.novoArquivo)
            m_eventos.novoArquivo(arquivo, entrada.size());
        QuaZipFile saida(&m_novo);
        const QuaZipNewInfo info(NomeNoZip(arquivo), arquivo);
        errno = 0;
        if (!saida.open(QIODevice::WriteOnly, info, nullptr, 0, Z_DEFLATED, m_nivel))
            return falha(motivo(errno));
        for (;;) {
            const QByteArray bloco = entrada.read(TamanhoBloco);
            if (bloco.isEmpty()) {
                if (entrada.error() != QFileDevice::NoError)
                    return falha(QStringLiteral("Não foi possível ler %1.").arg(arquivo));
                break;
            }
            errno = 0;
            if (saida.write(bloco) != bloco.size())
                return falha(motivo(errno));
            if (m_eventos.progresso)
                m_eventos.progresso(bloco.size());
            if (m_eventos.continua && !m_eventos.continua())
                return falha(QString());   // cancelled
        }
        errno = 0;
        saida.close();
        if (saida.getZipError() != ZIP_OK)
            return falha(motivo(errno));
        return true;
    }

    // The archive ended, on the disk, then in place in one step (an old archive replaced).
    // False when it failed (the writer has then removed its temporary).
    bool conclui()
    {
        errno = 0;
        m_novo.close();
        const int e = errno;
        if (m_novo.getZipError() != ZIP_OK || m_gravador.falhou())
            return abandona(motivo(e));
        if (!m_gravador.conclui())
            return falha(m_gravador.erro());
        return true;
    }

    // The archive given up: nothing of it is left.
    bool abandona(const QString &texto)
    {
        m_novo.close();
        m_gravador.descarta();
        return falha(texto);
    }
    bool abandona() { return abandona(m_erro); }

    QString erro() const { return m_erro; }

private:
    // The backup holds every row of the database: its owner alone reads it (from the
    // temporary's first byte).
    static OpcoesGravacao soDono()
    {
        OpcoesGravacao opcoes;
        opcoes.soDono = true;
        return opcoes;
    }
    bool falha(const QString &texto)
    {
        m_erro = texto;
        return false;
    }
    // The writer's own message when it was the file that refused (a full disk).
    QString motivo(int e) const { return m_gravador.erro().isEmpty() ? MensagemFalhaGravacao(m_zip, e) : m_gravador.erro(); }

    const QString m_zip;
    const EventosZip &m_eventos;
    const int m_nivel;
    GravadorArquivo m_gravador;
    QuaZip m_novo;
    QString m_erro;
};

} // namespace

ResultadoZip AdicionaAoZip(const QString &zip, const QStringList &arquivos, const EventosZip &eventos,
                           int nivel, QString *erro)
{
    auto falha = [&](const QString &texto) {
        if (erro)
            *erro = texto;
        return ResultadoZip::Erro;
    };
    const ArquivosDoZip a = arquivosExistentes(arquivos);
    if (a.lista.isEmpty())
        return ResultadoZip::NadaAdicionado;

    const QFileInfo destino(zip);
    if (destino.exists() && !destino.isFile())
        return falha(MensagemFalhaCriacao(zip, EISDIR));
    if (destino.absoluteDir().exists())
        removeTemporariosAbandonadosZip(destino.absolutePath());
    EscritaZip escrita(zip, eventos, nivel);
    if (!escrita.abre(a.grande || a.total >= LimiteZip32))
        return falha(escrita.erro());
    if (destino.exists() && !escrita.copiaAntigo(destino.absoluteFilePath(), a.nomes)) {
        escrita.abandona();
        return falha(escrita.erro());
    }

    if (eventos.tamanhoTotal)
        eventos.tamanhoTotal(a.total);
    if (eventos.totalArquivos)
        eventos.totalArquivos(a.lista.size());
    for (const QString &arquivo : a.lista) {
        if (escrita.acrescenta(arquivo))
            continue;
        escrita.abandona();
        // A cancel leaves no error: nothing was added.
        return escrita.erro().isEmpty() ? ResultadoZip::NadaAdicionado : falha(escrita.erro());
    }
    if (!escrita.conclui())
        return falha(escrita.erro());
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
