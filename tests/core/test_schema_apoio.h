#pragma once
// Helpers of the schema tests: run a catalogue statement (":NAME" parameters) through the
// connection, whose statements take '?' marks.

#include "core/db/conexao.h"
#include "core/schema/comando_newdb.h"
#include "support/banco_antigo.h"
#include "support/banco_teste.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>
#include <QVariantMap>

namespace vx::teste {

struct ComandoPosicional {
    QString sql;        // with '?' marks
    QStringList nomes;  // the parameter of each mark, in order
};

inline ComandoPosicional Posicional(const QString &sqlComNomes)
{
    static const QRegularExpression re(QStringLiteral(":([A-Za-z_][A-Za-z0-9_$]*)"));
    ComandoPosicional r;
    QString sql;
    int ultimo = 0;
    auto it = re.globalMatch(sqlComNomes);
    while (it.hasNext()) {
        const auto m = it.next();
        sql += sqlComNomes.mid(ultimo, m.capturedStart() - ultimo) + QLatin1Char('?');
        r.nomes << m.captured(1).toUpper();
        ultimo = m.capturedEnd();
    }
    sql += sqlComNomes.mid(ultimo);
    r.sql = sql;
    return r;
}

// Runs a statement of the catalogue with the named values (absent names are null).
inline int ExecutaNomeado(vx::db::Conexao &con, const QString &sqlComNomes, const QVariantMap &valores = {})
{
    const ComandoPosicional c = Posicional(sqlComNomes);
    QVariantList params;
    for (const QString &n : c.nomes)
        params << valores.value(n);
    return con.executa(c.sql, params);
}

inline std::vector<QVariantList> LinhasNomeadas(vx::db::Conexao &con, const QString &sqlComNomes,
                                                const QVariantMap &valores = {})
{
    const ComandoPosicional c = Posicional(sqlComNomes);
    QVariantList params;
    for (const QString &n : c.nomes)
        params << valores.value(n);
    return con.linhas(c.sql, params);
}

// What the database tool wrote and returned, run as the shell runs it.
struct SaidaNewdb {
    int status = -1;
    QString out;
    QString err;
};

inline SaidaNewdb RodaNewdb(const QStringList &args)
{
    SaidaNewdb s;
    QTextStream out(&s.out);
    QTextStream err(&s.err);
    s.status = vx::schema::ExecutaNewdb(args, out, err);
    return s;
}

// The schema of a new database of this version, read once from a copy of the template (the
// template itself is never opened: other test programs copy it meanwhile).
inline const QStringList &EsquemaDeBancoNovo()
{
    static const QStringList r = [] {
        vx::db::Conexao con;
        con.conecta(CopiaBancoModelo(), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        return RetratoEsquema(con);
    }();
    return r;
}

} // namespace vx::teste
