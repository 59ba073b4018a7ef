#pragma once
// Named parameters (":CODIGO", ":OLD_CODIGO") in statement texts, turned into the positional
// '?' marks the server takes.

#include <QString>
#include <QStringList>

namespace vx::db {

struct SqlPosicional
{
    QString sql;          // the text with each :NAME replaced by ?
    QStringList nomes;    // the names in order, upper case (a name may repeat)
};

// Quoted texts ('...'), quoted names ("...") and comments (-- and /* */) are left alone.  In
// an "execute block", only its input list takes parameters ("execute block (P varchar(10) =
// :NOME) returns ... as ..."): the ":name"s after that list are the block's own variables.
SqlPosicional TraduzParametros(const QString &sql);

} // namespace vx::db
