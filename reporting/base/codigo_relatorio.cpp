#include "reporting/base/codigo_relatorio.h"

#include "core/usecundaria.h"

namespace vx::rel {

namespace {

int digitoHexa(QChar c)
{
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return c.unicode() - '0';
    if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
        return c.unicode() - 'A' + 10;
    return -1;
}

} // namespace

QString CodigoIdentificacao(const QString &nomeForm)
{
    if (nomeForm.size() <= 2)
        return QString();
    QString digitos;
    for (const QChar c : nomeForm.mid(2))
        digitos += QStringLiteral("%1").arg(uint(uchar(c.toLatin1())), 2, 16, QLatin1Char('0')).toUpper();
    // Each digit goes in front of what is built so far, with a point before every group of
    // three: the digits come out reversed and grouped from the right-hand end.
    QString codigo;
    for (int i = 0; i < digitos.size(); ++i) {
        if (i > 0 && i % 3 == 0)
            codigo.prepend(QLatin1Char('.'));
        codigo.prepend(digitos[i]);
    }
    return codigo;
}

QString ChaveLayout(const QString &nomeForm)
{
    return nomeForm.mid(2).trimmed().toUpper();
}

CodigoLido LeCodigoIdentificacao(const QString &texto)
{
    CodigoLido r;
    const QString maiusculo = texto.toUpper();
    QString t = maiusculo;
    t.remove(QLatin1Char('.'));
    t.remove(QLatin1Char('-'));
    const int m = t.indexOf(QLatin1Char('M'));
    if (m >= 0) {
        r.layout = t.mid(m + 1).trimmed();
        t = t.left(m).trimmed();
    }

    r.textoArrumado = maiusculo;
    const int mCaixa = r.textoArrumado.indexOf(QLatin1Char('M'));
    if (mCaixa >= 0)
        r.textoArrumado.truncate(mCaixa);
    const int traco = r.textoArrumado.indexOf(QLatin1Char('-'));
    if (traco >= 0 && traco == r.textoArrumado.size() - 1)
        r.textoArrumado.remove(QLatin1Char('-'));

    if (!r.layout.isEmpty() && !ValidaInteiro(r.layout, false)) {
        r.situacao = CodigoLido::LayoutInvalido;
        return r;
    }
    if (t.size() % 2 != 0) {
        r.situacao = CodigoLido::DigitosImpares;
        return r;
    }
    r.nomeForm = QStringLiteral("FR");
    for (int k = t.size() / 2; k >= 1; --k) {
        // The pair is read with its digits swapped back: the code holds them reversed.
        const int alto = digitoHexa(t[2 * k - 1]);
        const int baixo = digitoHexa(t[2 * k - 2]);
        if (alto < 0 || baixo < 0) {
            r.situacao = CodigoLido::DigitoInvalido;
            r.nomeForm.clear();
            return r;
        }
        r.nomeForm += QChar::fromLatin1(char(alto * 16 + baixo));
    }
    return r;
}

} // namespace vx::rel
