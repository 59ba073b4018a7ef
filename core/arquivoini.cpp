/*
 * Reads and changes INI settings by working on the file's raw lines. Each call loads the lines
 * afresh, analisa classifies one line at a time and percorre tracks which section it lies in, so
 * no parsed content is kept between calls. Writing edits that list of lines and hands the whole of
 * it to gravaLinhas, which is how untouched lines survive. Names and values are checked before a
 * write so that analisa will read back the same name it was given.
 */
#include "arquivoini.h"

#include "texto1252.h"

#include "core/gravacao_arquivo.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace vx {

namespace {

// Outra covers blank lines, comments, text without "=" and lines with nothing before the "="; they
// are carried along but never matched.
enum class TipoLinha { Outra, Secao, Chave };

// For a section only nome is filled; for Outra both texts stay empty.
struct Linha {
    TipoLinha tipo = TipoLinha::Outra;
    QString nome;   // section or key name, trimmed
    QString valor;  // key value, trimmed
};

Linha analisa(const QString &texto)
{
    Linha l;
    const QString t = texto.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')))
        return l;
    if (t.startsWith(QLatin1Char('['))) {
        // Text after the "]" is ignored: in "[Dados] x" the bracket is at 6, so mid(1, 5) gives
        // "Dados". Without a closing bracket the rest of the line is the name.
        const int fim = t.indexOf(QLatin1Char(']'), 1);
        l.tipo = TipoLinha::Secao;
        l.nome = (fim < 0 ? t.mid(1) : t.mid(1, fim - 1)).trimmed();
        return l;
    }
    // Only the first "=" separates: "Senha=a=b" splits at 5 into "Senha" and "a=b". Section
    // headers were handled above, so "[a=b]" is never taken for a key.
    const int igual = t.indexOf(QLatin1Char('='));
    if (igual < 0)
        return l;
    l.nome = t.left(igual).trimmed();
    if (l.nome.isEmpty())
        return l;
    l.tipo = TipoLinha::Chave;
    l.valor = t.mid(igual + 1).trimmed();
    return l;
}

bool mesmoNome(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Walks the lines, calling f(index, line, inSection) for every line, where inSection
// tells whether the line lies in (or is the header of) a section named secao.
template <class F>
void percorre(const QStringList &linhas, const QString &secao, F f)
{
    const QString alvo = secao.trimmed();
    // Lines before the first header belong to no section and are passed with false.
    bool dentro = false;
    for (int i = 0; i < linhas.size(); ++i) {
        const Linha l = analisa(linhas[i]);
        if (l.tipo == TipoLinha::Secao)
            dentro = mesmoNome(l.nome, alvo);
        // The section state is updated before this call, so a header counts as part of its own
        // section. Returning false from f ends the walk; a section name that appears again later
        // is entered again.
        if (!f(i, l, dentro))
            return;
    }
}

// Converts there and back: a character that the code page cannot hold does not return the same,
// and the text is refused instead of being stored altered.
bool representavel(const QString &texto)
{
    return DeCp1252(ParaCp1252(texto)) == texto;
}

bool temQuebra(const QString &texto)
{
    return texto.contains(QLatin1Char('\r')) || texto.contains(QLatin1Char('\n'));
}

// Returns the reason for refusal, or an empty text when the name is good. A "]" inside would cut
// the name on reading: "A]B" would come back as "A".
QString validaSecao(const QString &secao)
{
    const QString s = secao.trimmed();
    if (s.isEmpty())
        return QStringLiteral("nome de seção vazio");
    if (temQuebra(s) || s.contains(QLatin1Char(']')))
        return QStringLiteral("nome de seção inválido: %1").arg(s);
    if (!representavel(s))
        return QStringLiteral("nome de seção sem representação em Windows-1252: %1").arg(s);
    return QString();
}

// Same convention as validaSecao. An "=" would end the name early, and a leading "[" or ";" would
// turn the line into a header or a comment. The test runs on the trimmed name because that is the
// form written and searched.
QString validaChave(const QString &chave)
{
    const QString c = chave.trimmed();
    if (c.isEmpty())
        return QStringLiteral("nome de chave vazio");
    if (temQuebra(c) || c.contains(QLatin1Char('=')) || c.startsWith(QLatin1Char('['))
        || c.startsWith(QLatin1Char(';')))
        return QStringLiteral("nome de chave inválido: %1").arg(c);
    if (!representavel(c))
        return QStringLiteral("nome de chave sem representação em Windows-1252: %1").arg(c);
    return QString();
}

} // namespace

ArquivoIni::ArquivoIni(const QString &caminho, bool soDono) : caminho_(caminho), soDono_(soDono) {}

bool ArquivoIni::existe() const
{
    return QFile::exists(caminho_);
}

QStringList ArquivoIni::leLinhas() const
{
    QFile f(caminho_);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = f.readAll();
    QString texto;
    // A file saved by a modern editor may carry a UTF-8 signature; it is read as UTF-8
    // (and written back as Windows-1252) rather than glued to the first section name.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        texto = QString::fromUtf8(bytes.mid(3));
    else
        texto = DeCp1252(bytes);
    // The CR LF pair must come first in the pattern, or each such line end would count as two
    // breaks and add a blank line.
    static const QRegularExpression quebra(QStringLiteral("\r\n|\r|\n"));
    QStringList linhas = texto.split(quebra);
    // The final line end leaves one empty piece after it. Only that one is removed, so real blank
    // lines at the end survive a rewrite; an empty file gives no lines.
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    return linhas;
}

bool ArquivoIni::gravaLinhas(const QStringList &linhas)
{
    QByteArray bytes;
    // Every line receives its own line end, the last one included, which matches the single piece
    // leLinhas removes.
    for (const QString &l : linhas) {
        bytes += ParaCp1252(l);
        bytes += "\r\n";
    }
    OpcoesGravacao opcoes;
    opcoes.soDono = soDono_;
    const ResultadoRegra r = GravaArquivo(caminho_, bytes, opcoes);
    erro_ = r.mensagem;
    return r.feito();
}

QString ArquivoIni::leTexto(const QString &secao, const QString &chave, const QString &padrao) const
{
    const QString alvo = chave.trimmed();
    QString valor = padrao;
    percorre(leLinhas(), secao, [&](int, const Linha &l, bool dentro) {
        // The walk stops at the first match, but a key missing from the first section of that name
        // is still found in a later one of the same name.
        if (dentro && l.tipo == TipoLinha::Chave && mesmoNome(l.nome, alvo)) {
            valor = l.valor;
            return false;
        }
        return true;
    });
    return valor;
}

int ArquivoIni::leInteiro(const QString &secao, const QString &chave, int padrao) const
{
    static const QRegularExpression forma(QStringLiteral("^[+-]?[0-9]+$"));
    // No default is passed, so an absent key arrives as empty text, fails the pattern and gives
    // padrao.
    const QString t = leTexto(secao, chave).trimmed();
    if (!forma.match(t).hasMatch())
        return padrao;
    bool ok = false;
    const int v = t.toInt(&ok, 10);
    // The pattern does not limit the size: 2147483648 passes it but does not fit an int, so padrao
    // is returned.
    return ok ? v : padrao;
}

bool ArquivoIni::leBool(const QString &secao, const QString &chave, bool padrao) const
{
    // The default travels as 1 or 0 and comes back as itself. Values such as 2 or -1 are true,
    // while a word such as "true" gives the default.
    return leInteiro(secao, chave, padrao ? 1 : 0) != 0;
}

bool ArquivoIni::existeSecao(const QString &secao) const
{
    bool achou = false;
    percorre(leLinhas(), secao, [&](int, const Linha &l, bool dentro) {
        // Reassigned on each line, so the walk has to stop at once on a match or the next line
        // would reset it.
        achou = dentro && l.tipo == TipoLinha::Secao;
        return !achou;
    });
    return achou;
}

bool ArquivoIni::existeChave(const QString &secao, const QString &chave) const
{
    const QString alvo = chave.trimmed();
    bool achou = false;
    percorre(leLinhas(), secao, [&](int, const Linha &l, bool dentro) {
        achou = dentro && l.tipo == TipoLinha::Chave && mesmoNome(l.nome, alvo);
        return !achou;
    });
    return achou;
}

QStringList ArquivoIni::secoes() const
{
    QStringList nomes;
    for (const QString &texto : leLinhas()) {
        const Linha l = analisa(texto);
        if (l.tipo != TipoLinha::Secao)
            continue;
        if (!nomes.contains(l.nome, Qt::CaseInsensitive))
            nomes << l.nome;
    }
    return nomes;
}

QStringList ArquivoIni::chaves(const QString &secao) const
{
    QStringList nomes;
    percorre(leLinhas(), secao, [&](int, const Linha &l, bool dentro) {
        if (dentro && l.tipo == TipoLinha::Chave && !nomes.contains(l.nome, Qt::CaseInsensitive))
            nomes << l.nome;
        // Goes on to the end of the file, so the keys of repeated sections of the same name are
        // gathered into one list.
        return true;
    });
    return nomes;
}

bool ArquivoIni::gravaTexto(const QString &secao, const QString &chave, const QString &valor)
{
    erro_.clear();
    erro_ = validaSecao(secao);
    if (erro_.isEmpty())
        erro_ = validaChave(chave);
    // A line break in the value would make the rest of it a separate line on the next read.
    if (erro_.isEmpty() && (temQuebra(valor) || !representavel(valor)))
        erro_ = QStringLiteral("valor que não cabe numa linha de INI em Windows-1252");
    if (!erro_.isEmpty()) {
        // Both texts go into a single arg call, so a "%2" inside the path is not mistaken for a
        // placeholder.
        erro_ = QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2.").arg(QDir::toNativeSeparators(caminho_), erro_);
        return false;
    }

    const QStringList originais = leLinhas();
    QStringList linhas = originais;
    const QString alvo = chave.trimmed();
    int linhaChave = -1;
    int aposUltimaDaSecao = -1;  // where a new key of the first such section goes
    bool primeiraSecao = true;
    percorre(linhas, secao, [&](int i, const Linha &l, bool dentro) {
        // Any header after the first matching section closes the insertion point, yet the walk
        // continues, because the key may exist in a later section of the same name and must then
        // be replaced there.
        if (l.tipo == TipoLinha::Secao && aposUltimaDaSecao >= 0)
            primeiraSecao = false;
        if (!dentro)
            return true;
        if (l.tipo == TipoLinha::Chave && mesmoNome(l.nome, alvo)) {
            linhaChave = i;
            return false;
        }
        // Blank lines and comments do not move the insertion point. With "[A]", "x=1", a blank
        // line and "[B]", it stays at 2, so a new key lands right after "x=1" and the blank line
        // still separates the sections.
        if (primeiraSecao && l.tipo != TipoLinha::Outra)
            aposUltimaDaSecao = i + 1;
        return true;
    });

    if (linhaChave >= 0) {
        // Keeps the name as spelled in the file but drops blanks around it and the "=": "  Porta =
        // 1" becomes "Porta=2".
        linhas[linhaChave] = analisa(linhas[linhaChave]).nome + QLatin1Char('=') + valor;
    } else if (aposUltimaDaSecao >= 0) {
        linhas.insert(aposUltimaDaSecao, alvo + QLatin1Char('=') + valor);
    } else {
        // A blank line sets the new section apart, unless the file is empty or already ends in
        // one.
        if (!linhas.isEmpty() && !linhas.last().trimmed().isEmpty())
            linhas << QString();
        linhas << QLatin1Char('[') + secao.trimmed() + QLatin1Char(']');
        linhas << alvo + QLatin1Char('=') + valor;
    }
    // When the resulting lines are identical, the file on disk is not touched.
    if (linhas == originais && existe())
        return true;
    return gravaLinhas(linhas);
}

bool ArquivoIni::gravaInteiro(const QString &secao, const QString &chave, int valor)
{
    return gravaTexto(secao, chave, QString::number(valor));
}

bool ArquivoIni::gravaBool(const QString &secao, const QString &chave, bool valor)
{
    return gravaTexto(secao, chave, valor ? QStringLiteral("1") : QStringLiteral("0"));
}

bool ArquivoIni::apagaChave(const QString &secao, const QString &chave)
{
    erro_.clear();
    const QStringList originais = leLinhas();
    const QString alvo = chave.trimmed();
    QStringList linhas;
    // Copies all lines except the matches, walking to the end so that duplicates of the key, also
    // in repeated sections, go too.
    percorre(originais, secao, [&](int i, const Linha &l, bool dentro) {
        if (!(dentro && l.tipo == TipoLinha::Chave && mesmoNome(l.nome, alvo)))
            linhas << originais[i];
        return true;
    });
    // Equal counts mean nothing matched: this succeeds without writing, and a missing file is not
    // created.
    if (linhas.size() == originais.size())
        return true;
    return gravaLinhas(linhas);
}

bool ArquivoIni::apagaSecao(const QString &secao)
{
    erro_.clear();
    const QStringList originais = leLinhas();
    QStringList linhas;
    percorre(originais, secao, [&](int i, const Linha &, bool dentro) {
        // The header counts as inside, so it goes with its lines, including comments that stand
        // just above the next header. Every section of that name is removed, not only the first.
        if (!dentro)
            linhas << originais[i];
        return true;
    });
    if (linhas.size() == originais.size())
        return true;
    return gravaLinhas(linhas);
}

} // namespace vx
