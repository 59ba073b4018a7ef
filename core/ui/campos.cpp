#include "campos.h"

#include "core/usecundaria.h"

#include <QLineEdit>
#include <QRegularExpression>

namespace vx {

TipoCampo tipoCampo(const QWidget *campo)
{
    if (!campo || !qobject_cast<const QLineEdit *>(campo))
        return TipoCampo::Comum;
    const QString nome = campo->objectName();
    if (nome.startsWith(QLatin1String("IEd")))
        return TipoCampo::Quantidade;
    if (nome.startsWith(QLatin1String("REd")))
        return TipoCampo::Valor;
    if (nome.startsWith(QLatin1String("MEd")))
        return TipoCampo::Mascara;
    return TipoCampo::Comum;
}

ValidadorNumerico::ValidadorNumerico(QObject *pai, bool negativo)
    : QValidator(pai), negativo_(negativo)
{
}

QValidator::State ValidadorNumerico::validate(QString &texto, int &) const
{
    texto.replace(QLatin1Char('.'), QLatin1Char(','));
    static const QRegularExpression comSinal(QStringLiteral("^-?[0-9]*(,[0-9]*)?$"));
    static const QRegularExpression semSinal(QStringLiteral("^[0-9]*(,[0-9]*)?$"));
    return (negativo_ ? comSinal : semSinal).match(texto).hasMatch() ? Acceptable : Invalid;
}

QString formataDuasCasas(const QString &texto, bool *ok)
{
    static const QRegularExpression forma(QStringLiteral("^[+-]?([0-9]+(,[0-9]*)?|,[0-9]+)$"));
    QString t = texto.trimmed();
    if (!t.contains(QLatin1Char(',')))
        t.replace(QLatin1Char('.'), QLatin1Char(','));
    bool lido = forma.match(t).hasMatch();
    const double v = lido ? LeReal(t, &lido) : 0.0;
    if (ok)
        *ok = lido;
    return lido ? FormataValor(2, v) : texto;
}

void ajustaCampoNumerico(QLineEdit *campo)
{
    switch (tipoCampo(campo)) {
    case TipoCampo::Quantidade:
        if (campo->text().trimmed().isEmpty())
            campo->setText(QStringLiteral("0"));
        break;
    case TipoCampo::Valor:
        if (campo->text().trimmed().isEmpty()) {
            campo->setText(QStringLiteral("0,00"));
        } else {
            bool ok = false;
            const QString formatado = formataDuasCasas(campo->text(), &ok);
            if (ok && formatado != campo->text())
                campo->setText(formatado);
        }
        break;
    case TipoCampo::Comum:
    case TipoCampo::Mascara:
        break;
    }
}

bool soMascara(const QLineEdit *campo)
{
    if (campo->inputMask().isEmpty())
        return campo->text().trimmed().isEmpty();
    return VazioSeMascara(campo->text()).isEmpty();
}

bool inteiroOuVazio(const QLineEdit *campo)
{
    const QString t = campo->text().trimmed();
    return t.isEmpty() || ValidaInteiro(t, true);
}

} // namespace vx
