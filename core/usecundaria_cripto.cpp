// The program's reversible text cipher.  User names, passwords, access rights, audit
// stamps, the backup path and the error log are stored only enciphered, and a typed value
// is checked by enciphering it under the same key and comparing, so mode "C" must give the
// same text for the same input forever: the header, the running value and the key walk
// below are part of every stored row.

#include "usecundaria.h"

#include "texto1252.h"

namespace vx {

namespace {

// Code of a character in Windows-1252; a character the code page lacks counts as '?',
// as it would when written out as bytes.
int codigo(QChar c)
{
    const unsigned char b = ByteCp1252(c);
    return (b == 0 && c.unicode() != 0) ? '?' : b;
}

int valorHex(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

QString hex(int v, int digitos)
{
    return QStringLiteral("%1").arg(v, digitos, 16, QLatin1Char('0')).toUpper();
}

QString cifra(const QString &texto, const QString &chave)
{
    QString r = hex(ValorInicialCripto, 2);
    r.reserve(3 + 2 * texto.size());
    int v = ValorInicialCripto;
    for (int i = 0; i < texto.size(); ++i) {
        const int k = codigo(chave[i % chave.size()]);
        v = ((v + codigo(texto[i])) % 255) ^ k;
        r += hex(v, 2);
    }
    return r;
}

QString decifra(const QString &texto, const QString &chave)
{
    if (texto.size() < 3 || (texto.size() - 3) % 2 != 0)
        return QString();
    QString r;
    r.reserve((texto.size() - 3) / 2);
    int v = ValorInicialCripto % 255;
    for (int p = 3, i = 0; p < texto.size(); p += 2, ++i) {
        const int alto = valorHex(texto[p]), baixo = valorHex(texto[p + 1]);
        if (alto < 0 || baixo < 0)
            return QString();
        const int b = alto * 16 + baixo;
        const int d = b ^ codigo(chave[i % chave.size()]);
        r += CharCp1252(static_cast<unsigned char>(v < d ? d - v : d - v + 255));
        // Enciphering adds the running value modulo 255, so a pair "FF" stands for a
        // running value of 0: taking 255 here would turn a following code 255 into 0.
        v = b % 255;
    }
    return r;
}

} // namespace

QString Cripto(const QString &Modo, const QString &Texto, const QString &Chave)
{
    if (Chave.isEmpty())
        return QString();
    if (Modo == QLatin1String("C"))
        return cifra(Texto, Chave);
    if (Modo == QLatin1String("D"))
        return decifra(Texto, Chave);
    return QString();
}

} // namespace vx
