#pragma once
// The error log ErroSystem.GES as a reader sees it: the messages of its error records
// ("10"), each the last field of its record, deciphered.

#include "core/acesso/errolog.h"
#include "core/usecundaria.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

namespace vx::teste {

inline QStringList ErrosNoLog(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList r;
    for (QByteArray linha : f.readAll().split('\n')) {
        if (linha.endsWith('\r'))
            linha.chop(1);
        if (!linha.startsWith("10"))
            continue;
        const QString l = QString::fromLatin1(linha);
        QString ultimo;
        for (int p = 2; p < l.size();) {
            bool ok = false;
            const int n = l.mid(p, 3).toInt(&ok, 16);
            if (!ok || p + 3 + n > l.size()) {
                ADD_FAILURE() << "bad field in " << l.toStdString();
                break;
            }
            ultimo = Cripto(QStringLiteral("D"), l.mid(p + 3, n), ChaveLogErro);
            p += 3 + n;
        }
        r << ultimo;
    }
    return r;
}

} // namespace vx::teste
