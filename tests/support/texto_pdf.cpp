/*
 * Pulls text out of a PDF with regular expressions over its bytes. Both public functions start
 * from the table that objetos() makes, object number to dictionary and inflated stream, then go
 * over it twice: first to learn what each font resource name stands for, then to scan the streams
 * holding text blocks. TextoPdf() turns codes into characters and gives a line per block;
 * LinhasPdf() follows the position and measures each string. Font names are kept for the whole
 * document, so a name must mean one font on all pages. The table is a QHash, so the order of lines
 * from different streams is not fixed.
 */
#include "texto_pdf.h"

#include "core/texto1252.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QStringList>

namespace vx::teste {

namespace {

struct Objeto {
    QByteArray dicionario;
    QByteArray fluxo;  // inflated when it was compressed
};

// Returns an empty array when zlib refuses the data; the callers then pass over that object as one
// without a stream.
QByteArray infla(const QByteArray &bruto)
{
    // qUncompress wants the expected size in front; it grows its buffer when it is short.
    QByteArray comTamanho(4, '\0');
    // The size goes in front as four bytes, highest first: 100 compressed bytes give 100 * 8 +
    // 1024 = 1824, written 00 00 07 20.
    const quint32 estimado = quint32(bruto.size()) * 8 + 1024;
    comTamanho[0] = char((estimado >> 24) & 0xff);
    comTamanho[1] = char((estimado >> 16) & 0xff);
    comTamanho[2] = char((estimado >> 8) & 0xff);
    comTamanho[3] = char(estimado & 0xff);
    comTamanho += bruto;
    return qUncompress(comTamanho);
}

QHash<int, Objeto> objetos(const QByteArray &pdf)
{
    QHash<int, Objeto> r;
    static const QRegularExpression inicio(QStringLiteral("(\\d+) 0 obj"));
    // Latin-1 makes one character of each byte, so the match offsets can be used directly as
    // offsets into pdf. Another encoding would shift them at the first byte above 127.
    auto it = inicio.globalMatch(QString::fromLatin1(pdf));
    while (it.hasNext()) {
        const auto m = it.next();
        const int num = m.captured(1).toInt();
        const qsizetype de = m.capturedEnd();
        const qsizetype fimObj = pdf.indexOf("endobj", de);
        if (fimObj < 0)
            continue;
        Objeto o;
        const qsizetype s = pdf.indexOf("stream", de);
        // The search for "stream" runs to the end of the file, so a hit past this object's endobj
        // belongs to a later object and this one has only a dictionary.
        if (s >= 0 && s < fimObj) {
            o.dicionario = pdf.mid(de, s - de);
            // Skips the six letters of "stream" and the line end after them (CR LF or LF alone):
            // the compressed data must start on its own first byte or it will not inflate.
            qsizetype dados = s + 6;
            if (pdf.at(dados) == '\r')
                ++dados;
            if (pdf.at(dados) == '\n')
                ++dados;
            const qsizetype fim = pdf.indexOf("endstream", dados);
            QByteArray bruto = pdf.mid(dados, fim - dados);
            o.fluxo = o.dicionario.contains("/FlateDecode") ? infla(bruto) : bruto;
        } else {
            o.dicionario = pdf.mid(de, fimObj - de);
        }
        // A number met again replaces the earlier object, so the last definition in the file
        // stands.
        r.insert(num, o);
    }
    return r;
}

// Each four hex digits are one UTF-16 unit: "00660069" gives "fi". A tail of fewer than four
// digits is dropped, so "41" gives an empty text.
QString deHex(const QByteArray &hex)
{
    QString s;
    for (int i = 0; i + 4 <= hex.size(); i += 4)
        s += QChar(ushort(hex.mid(i, 4).toUInt(nullptr, 16)));
    return s;
}

// glyph code -> text, from a ToUnicode CMap.
QHash<ushort, QString> leCMap(const QByteArray &cmap)
{
    QHash<ushort, QString> mapa;
    const QString texto = QString::fromLatin1(cmap);
    // The lazy match ends each block at its own end word; a greedy one would swallow everything up
    // to the last block. The dot has to match line ends because a block spans several lines.
    static const QRegularExpression blocoChar(QStringLiteral("beginbfchar(.*?)endbfchar"),
                                              QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression par(QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>"));
    for (auto b = blocoChar.globalMatch(texto); b.hasNext();) {
        const QString corpo = b.next().captured(1);
        for (auto p = par.globalMatch(corpo); p.hasNext();) {
            const auto m = p.next();
            mapa.insert(ushort(m.captured(1).toUInt(nullptr, 16)), deHex(m.captured(2).toLatin1()));
        }
    }
    static const QRegularExpression blocoFaixa(QStringLiteral("beginbfrange(.*?)endbfrange"),
                                               QRegularExpression::DotMatchesEverythingOption);
    // The third part of a range is either one start text or a bracketed list with a text for each
    // code.
    static const QRegularExpression faixa(
        QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>\\s*(<[0-9A-Fa-f]+>|\\[[^\\]]*\\])"));
    static const QRegularExpression hex(QStringLiteral("<([0-9A-Fa-f]+)>"));
    for (auto b = blocoFaixa.globalMatch(texto); b.hasNext();) {
        const QString corpo = b.next().captured(1);
        for (auto f = faixa.globalMatch(corpo); f.hasNext();) {
            const auto m = f.next();
            const uint a = m.captured(1).toUInt(nullptr, 16);
            const uint z = m.captured(2).toUInt(nullptr, 16);
            const QString destino = m.captured(3);
            if (destino.startsWith(QLatin1Char('['))) {
                // Codes and list entries advance together and stop at whichever runs out first.
                uint c = a;
                for (auto h = hex.globalMatch(destino); h.hasNext() && c <= z; ++c)
                    mapa.insert(ushort(c), deHex(h.next().captured(1).toLatin1()));
            } else {
                const QString base = deHex(destino.mid(1, destino.size() - 2).toLatin1());
                // Counts up from the first unit of the start text: <0010> <0012> <0041> maps 0x10,
                // 0x11 and 0x12 to A, B and C. The counter is wider than a code, so a range ending
                // at FFFF still ends.
                for (uint c = a; c <= z && !base.isEmpty(); ++c)
                    mapa.insert(ushort(c), QString(QChar(ushort(base.at(0).unicode() + (c - a)))));
            }
        }
    }
    return mapa;
}

// A literal string of a font with a single-byte Windows-1252 encoding.
QString literal(const QString &s)
{
    // The characters of s are bytes of the stream, so they are gathered as bytes, escapes
    // resolved, and decoded together at the end.
    QByteArray b;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        // A backslash that is the last character has nothing to escape and is kept as it is.
        if (c != QLatin1Char('\\') || i + 1 >= s.size()) {
            b += char(c.unicode());
            continue;
        }
        const QChar n = s.at(++i);
        if (n >= QLatin1Char('0') && n <= QLatin1Char('7')) {
            int v = 0, k = 0;
            // One to three octal digits make a byte: \351 is 3 * 64 + 5 * 8 + 1 = 233, the é of
            // Windows-1252.
            for (; k < 3 && i < s.size() && s.at(i) >= QLatin1Char('0') && s.at(i) <= QLatin1Char('7'); ++k, ++i)
                v = v * 8 + (s.at(i).unicode() - '0');
            // The digit loop stops one past the last digit and the outer loop advances again;
            // without this step the character after the escape would be lost.
            --i;
            b += char(v);
        } else {
            static const QHash<QChar, char> escapes = {{u'n', '\n'}, {u'r', '\r'}, {u't', '\t'}, {u'b', '\b'}, {u'f', '\f'}};
            b += escapes.value(n, char(n.unicode()));
        }
    }
    return DeCp1252(b);
}

} // namespace

QString TextoPdf(const QByteArray &pdf)
{
    const QHash<int, Objeto> objs = objetos(pdf);

    // Font resource name -> code map.
    QHash<QString, QHash<ushort, QString>> fontes;
    static const QRegularExpression recursoFonte(QStringLiteral("/(F\\d+)\\s+(\\d+)\\s+0\\s+R"));
    static const QRegularExpression toUnicode(QStringLiteral("/ToUnicode\\s+(\\d+)\\s+0\\s+R"));
    for (const Objeto &o : objs) {
        const QString d = QString::fromLatin1(o.dicionario);
        const qsizetype f = d.indexOf(QLatin1String("/Font"));
        if (f < 0)
            continue;
        for (auto it = recursoFonte.globalMatch(d, f); it.hasNext();) {
            const auto m = it.next();
            const Objeto fonte = objs.value(m.captured(2).toInt());
            const auto tu = toUnicode.match(QString::fromLatin1(fonte.dicionario));
            // A font without a ToUnicode table gets no entry; literal strings are read without
            // one.
            if (tu.hasMatch())
                fontes.insert(m.captured(1), leCMap(objs.value(tu.captured(1).toInt()).fluxo));
        }
    }

    QStringList linhas;
    // Groups: 1 a font chosen, 2 a hex string, 3 an array of strings, 4 a literal string. BT and
    // ET fill none of them and are told apart by the whole match.
    static const QRegularExpression token(
        QStringLiteral("/(F\\d+)\\s+[-\\d.]+\\s+Tf|<([0-9A-Fa-f]*)>\\s*Tj|\\[([^\\]]*)\\]\\s*TJ|\\bBT\\b|\\bET\\b"
                       "|\\(((?:[^()\\\\]|\\\\.)*)\\)\\s*Tj"));
    static const QRegularExpression hex(QStringLiteral("<([0-9A-Fa-f]*)>"));
    for (const Objeto &o : objs) {
        if (o.fluxo.isEmpty() || !o.fluxo.contains("BT"))
            continue;
        QHash<ushort, QString> atual;
        QString linha;
        auto decodifica = [&](const QString &h) {
            for (int i = 0; i + 4 <= h.size(); i += 4) {
                const ushort c = ushort(h.mid(i, 4).toUInt(nullptr, 16));
                // A code the font's map lacks, or shown before a known font is chosen, leaves a
                // visible "?" instead of vanishing.
                linha += atual.value(c, QStringLiteral("?"));
            }
        };
        for (auto it = token.globalMatch(QString::fromLatin1(o.fluxo)); it.hasNext();) {
            const auto m = it.next();
            const QString t = m.captured(0);
            if (!m.captured(1).isEmpty()) {
                atual = fontes.value(m.captured(1));
            } else if (t.startsWith(QLatin1Char('('))) {
                // Tested before the "Tj" ending, which a literal string has too; the other way
                // round it would be read as an empty hex string.
                linha += literal(m.captured(4));
            } else if (t.endsWith(QLatin1String("Tj"))) {
                decodifica(m.captured(2));
            } else if (t.endsWith(QLatin1String("TJ"))) {
                // The numbers between the strings only adjust spacing and are dropped, so the
                // pieces of a word join up again.
                for (auto h = hex.globalMatch(m.captured(3)); h.hasNext();)
                    decodifica(h.next().captured(1));
            } else if (t == QLatin1String("ET")) {
                // All strings shown since the last ET form one line; a block that showed nothing
                // still gives an empty one.
                linhas << linha.simplified();
                linha.clear();
            }
        }
    }
    return linhas.join(QLatin1Char('\n'));
}

QList<LinhaPdf> LinhasPdf(const QByteArray &pdf)
{
    const QHash<int, Objeto> objs = objetos(pdf);

    // Font resource name -> first code and widths (thousandths of the size).
    struct Larguras {
        int primeiro = 0;
        QList<double> valores;
    };
    QHash<QString, Larguras> fontes;
    static const QRegularExpression recursoFonte(QStringLiteral("/(F\\d+)\\s+(\\d+)\\s+0\\s+R"));
    static const QRegularExpression primeiro(QStringLiteral("/FirstChar\\s+(\\d+)"));
    static const QRegularExpression larguras(QStringLiteral("/Widths\\s*\\[([^\\]]*)\\]"));
    for (const Objeto &o : objs) {
        const QString d = QString::fromLatin1(o.dicionario);
        const qsizetype f = d.indexOf(QLatin1String("/Font"));
        // A font's own dictionary also contains "/Font"; only the dictionaries that list fonts as
        // resources are wanted here.
        if (f < 0 || d.contains(QLatin1String("/Type /Font")))
            continue;
        for (auto it = recursoFonte.globalMatch(d, f); it.hasNext();) {
            const auto m = it.next();
            const QString fd = QString::fromLatin1(objs.value(m.captured(2).toInt()).dicionario);
            Larguras l;
            // Without a match the capture is empty and converts to 0, so the widths then count
            // from code 0.
            l.primeiro = primeiro.match(fd).captured(1).toInt();
            for (const QString &v : larguras.match(fd).captured(1).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                l.valores << v.toDouble();
            fontes.insert(m.captured(1), l);
        }
    }

    QList<LinhaPdf> r;
    static const QRegularExpression token(
        QStringLiteral("/(F\\d+)\\s+([-\\d.]+)\\s+Tf|([-\\d.]+)\\s+([-\\d.]+)\\s+Td|\\bBT\\b"
                       "|\\(((?:[^()\\\\]|\\\\.)*)\\)\\s*Tj"));
    for (const Objeto &o : objs) {
        if (o.fluxo.isEmpty() || !o.fluxo.contains("BT"))
            continue;
        Larguras atual;
        // Font and size last for the whole stream, across blocks; only the position starts again
        // at each BT.
        double tamanho = 0, x = 0, y = 0;
        for (auto it = token.globalMatch(QString::fromLatin1(o.fluxo)); it.hasNext();) {
            const auto m = it.next();
            if (!m.captured(1).isEmpty()) {
                atual = fontes.value(m.captured(1));
                tamanho = m.captured(2).toDouble();
            } else if (!m.captured(3).isEmpty()) {
                // Td is relative to the previous one: "72 700 Td" then "0 -12 Td" puts the second
                // line at 72, 688.
                x += m.captured(3).toDouble();
                y += m.captured(4).toDouble();
            } else if (m.captured(0) == QLatin1String("BT")) {
                x = y = 0;
            } else {
                LinhaPdf l;
                l.texto = literal(m.captured(5));
                l.x = x;
                l.y = y;
                l.tamanho = tamanho;
                for (const QChar c : l.texto) {
                    const int codigo = ByteCp1252(c);
                    // With first code 32, an "A" (65) takes entry 33; a width of 667 at size 10
                    // adds 6.67 points. A code outside the table adds 0.
                    l.largura += atual.valores.value(codigo - atual.primeiro) * tamanho / 1000.0;
                }
                r << l;
            }
        }
    }
    return r;
}

} // namespace vx::teste
