#include "core/acesso/acesso.h"

#include "core/usecundaria.h"

#include <QLineEdit>

namespace vx {

namespace {

// Both markers grow from the same base: the full-access one doubles it, the ordinary one
// doubles it and adds one.
qint64 baseMarca(qint64 codigo)
{
    return codigo * 4973 + 1961;
}

void mantemCaixa(QLineEdit *campo, bool alta)
{
    QObject::connect(campo, &QLineEdit::textChanged, campo, [campo, alta](const QString &texto) {
        const QString certo = alta ? texto.toUpper() : texto.toLower();
        if (certo == texto)
            return;
        const int pos = campo->cursorPosition();
        campo->setText(certo);
        campo->setCursorPosition(qMin(pos, certo.size()));
    });
}

} // namespace

QString MarcaAcessoTotal(qint64 codigo)
{
    return QString::number(baseMarca(codigo) * 2);
}

QString MarcaAcessoComum(qint64 codigo)
{
    return QString::number(baseMarca(codigo) * 2 + 1);
}

QString CodigoManutencao(const QDate &dia)
{
    // The cipher's running value carries every character into the next pairs, so the
    // last five pairs depend on the whole date.
    const QString cifrado = Cripto(QStringLiteral("C"), dia.toString(QStringLiteral("yyyyMMdd")), NomeInternoApp);
    return cifrado.right(10);
}

QString CifraNomeUsuario(const QString &nome)
{
    return Cripto(QStringLiteral("C"), nome.trimmed().toUpper(), ChaveUsuario);
}

QString CifraSenhaUsuario(const QString &senha)
{
    return Cripto(QStringLiteral("C"), senha, ChaveUsuario);
}

QString CifraNomeLiberacao(const QString &nome)
{
    return Cripto(QStringLiteral("C"), nome.trimmed().toUpper(), ChaveUsuario);
}

QString CifraSenhaLiberacao(const QString &senha, const QString &nome)
{
    return Cripto(QStringLiteral("C"), senha, nome.trimmed().toUpper());
}

void CaixaAlta(QLineEdit *campo)
{
    mantemCaixa(campo, true);
}

void CaixaBaixa(QLineEdit *campo)
{
    mantemCaixa(campo, false);
}

} // namespace vx
