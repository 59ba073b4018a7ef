/*
 * Turns a file name into the text by which a share's server would open that file.
 * CompartilhamentoDe unifies the slashes and tries three recognisers in turn, each giving server,
 * share and a backslashed rest; CaminhoBanco then dresses those parts as a mapped drive and lets
 * CaminhoDaUnidade derive the final text. The functions share no state: the mounts come in as a
 * list, so matching a name never touches the system. A recogniser writes its output only once it
 * has succeeded, so the next one starts from an untouched structure.
 */
#include "core/configbd/caminho_banco.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace vx::configbd {

// For "f: \\SRV1\D" and "F:\BASE\X.FDB" the server starts at index 5 and the single backslash is
// at 9, so "SRV1", "D" and "\BASE\X.FDB" are joined into SRV1:D:\BASE\X.FDB.
QString CaminhoDaUnidade(const QString &unidade, const QString &arquivo)
{
    const QString par = QStringLiteral("\\\\");
    const int p = unidade.lastIndexOf(par);
    if (p < 0)
        return arquivo;

    const int inicioServidor = p + 2;
    int barra = -1;
    for (int i = int(unidade.size()) - 1; i >= 0; --i) {
        if (unidade.at(i) != QLatin1Char('\\'))
            continue;
        // Only a backslash with no backslash beside it separates server and share; "\\SRV1" alone
        // has none, so barra stays -1 and the result is empty.
        const bool antes = i > 0 && unidade.at(i - 1) == QLatin1Char('\\');
        const bool depois = i + 1 < unidade.size() && unidade.at(i + 1) == QLatin1Char('\\');
        if (!antes && !depois) {
            barra = i;
            break;
        }
    }
    if (barra <= inicioServidor || barra + 1 >= unidade.size())
        return QString();

    const int k = arquivo.indexOf(QLatin1Char('\\'));
    if (k < 0)
        return QString();
    const QString servidor = unidade.mid(inicioServidor, barra - inicioServidor);
    return servidor + QLatin1Char(':') + unidade.at(barra + 1) + QLatin1Char(':') + arquivo.mid(k);
}

namespace {

// "\040" and the like of the mount table back into characters.
QString desfazEscapes(const QString &s)
{
    QString r;
    r.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        if (s.at(i) == QLatin1Char('\\') && i + 3 < s.size()) {
            bool ok = false;
            const int c = s.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                r += QChar(c);
                i += 3;
                continue;
            }
        }
        r += s.at(i);
    }
    return r;
}

// "/a/b/c" -> "\a\b\c"; empty stays empty.
QString comBarrasInvertidas(const QString &resto)
{
    QString r = resto;
    r.replace(QLatin1Char('/'), QLatin1Char('\\'));
    // One pass only halves a long run (four become two), hence the loop.
    while (r.contains(QStringLiteral("\\\\")))
        r.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    // The root of a share counts as no path at all, which later makes CaminhoDaUnidade return
    // empty for want of a backslash.
    if (r == QStringLiteral("\\"))
        return QString();
    return r;
}

// "//SRV1/D/BASE/X.FDB" (slashes) into server, share and the rest.
bool divideUnc(const QString &caminho, Compartilhamento &c)
{
    if (!caminho.startsWith(QStringLiteral("//")))
        return false;
    const QString semInicio = caminho.mid(2);
    const QStringList partes = semInicio.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (partes.size() < 2)
        return false;
    c.servidor = partes.at(0);
    c.nome = partes.at(1);
    c.resto = comBarrasInvertidas(QStringLiteral("/") + partes.mid(2).join(QLatin1Char('/')));
    return true;
}

bool pelaPastaDoAmbiente(const QString &caminho, Compartilhamento &c)
{
    const QString marcaGvfs = QStringLiteral("/gvfs/smb-share:");
    const int p = caminho.indexOf(marcaGvfs);
    if (p < 0)
        return false;
    const int inicio = p + int(marcaGvfs.size());
    const int fim = caminho.indexOf(QLatin1Char('/'), inicio);
    const QString descricao = caminho.mid(inicio, fim < 0 ? -1 : fim - inicio);
    QString servidor, nome;
    for (const QString &par : descricao.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const int igual = par.indexOf(QLatin1Char('='));
        if (igual < 0)
            continue;
        const QString chave = par.left(igual);
        // Decoded only after the splits at "," and "=", so an encoded comma inside a name cannot
        // cut it in two.
        const QString valor = QUrl::fromPercentEncoding(par.mid(igual + 1).toUtf8());
        if (chave == QLatin1String("server"))
            servidor = valor;
        else if (chave == QLatin1String("share"))
            nome = valor;
    }
    if (servidor.isEmpty() || nome.isEmpty())
        return false;
    c.servidor = servidor;
    c.nome = nome;
    c.resto = fim < 0 ? QString() : comBarrasInvertidas(caminho.mid(fim));
    return true;
}

bool tipoDeCompartilhamento(const QString &tipo)
{
    return tipo == QLatin1String("cifs") || tipo == QLatin1String("smb3") || tipo == QLatin1String("smbfs");
}

bool pelaMontagem(const QString &caminho, const QList<Montagem> &montagens, Compartilhamento &c)
{
    const Montagem *melhor = nullptr;
    for (const Montagem &m : montagens) {
        if (!tipoDeCompartilhamento(m.tipo))
            continue;
        const QString ponto = QDir::cleanPath(m.ponto);
        // The slash added to the mount point keeps "/mnt/srv10/X.FDB" from matching "/mnt/srv1";
        // the root already ends in one.
        const bool dentro = caminho == ponto || caminho.startsWith(ponto == QLatin1String("/") ? ponto : ponto + QLatin1Char('/'));
        // With nested mount points the longest one holds the file.
        if (dentro && (!melhor || ponto.size() > QDir::cleanPath(melhor->ponto).size()))
            melhor = &m;
    }
    if (!melhor)
        return false;
    Compartilhamento origem;
    QString o = melhor->origem;
    o.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!divideUnc(o, origem))
        return false;
    const QString ponto = QDir::cleanPath(melhor->ponto);
    const QString dentroDoPonto = caminho.mid(ponto == QLatin1String("/") ? 0 : ponto.size());
    c.servidor = origem.servidor;
    c.nome = origem.nome;
    // The mount may start below the share's root, so its own rest goes first: "//SRV1/D/BASE" on
    // "/mnt/b" turns "/mnt/b/X.FDB" into "\BASE\X.FDB". Doubled slashes at the joint are
    // collapsed.
    c.resto = comBarrasInvertidas(origem.resto + QLatin1Char('/') + dentroDoPonto);
    return true;
}

} // namespace

QList<Montagem> LeMontagens()
{
    QList<Montagem> lista;
    QFile f(QStringLiteral("/proc/mounts"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return lista;
    while (!f.atEnd()) {
        const QStringList campos = QString::fromUtf8(f.readLine()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (campos.size() < 3)
            continue;
        // The escapes are undone after the split, since a space inside a name is written "\040"
        // and would otherwise break the field.
        lista.append({desfazEscapes(campos.at(0)), desfazEscapes(campos.at(1)), campos.at(2)});
    }
    return lista;
}

bool CompartilhamentoDe(const QString &arquivo, const QList<Montagem> &montagens, Compartilhamento &c)
{
    QString s = arquivo.trimmed();
    if (s.startsWith(QStringLiteral("smb://"), Qt::CaseInsensitive))
        s = s.mid(4);  // keeps the "//"
    s.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (divideUnc(s, c))
        return true;
    if (pelaPastaDoAmbiente(s, c))
        return true;
    // Relative names, "C:/..." and "host:path" stop here; only a path from the root can lie under
    // a mount point.
    if (!QDir::isAbsolutePath(s) || !s.startsWith(QLatin1Char('/')))
        return false;
    return pelaMontagem(QDir::cleanPath(s), montagens, c);
}

QString CaminhoBanco(const QString &arquivo, const QList<Montagem> &montagens)
{
    Compartilhamento c;
    if (!CompartilhamentoDe(arquivo, montagens, c))
        return arquivo.trimmed();
    // The share as a mapped drive shows it, and the file on that drive.
    const QString unidade = QStringLiteral("x: \\\\") + c.servidor + QLatin1Char('\\') + c.nome;
    // The drive letter X is a placeholder: the file name is cut at its first backslash, and the
    // letter in the result is the first character of the share's name.
    return CaminhoDaUnidade(unidade, QStringLiteral("X:") + c.resto);
}

bool ProtegeArquivoIni(const QString &caminho)
{
    // A missing file is made owner-only by its first write (ArquivoIni with soDono); an
    // empty one is never made here.
    if (!QFileInfo::exists(caminho))
        return true;
    // Replaces the whole mode, so group and others lose any access they had.
    return QFile::setPermissions(caminho, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace vx::configbd
