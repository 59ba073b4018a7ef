#pragma once
// The one exception type of the data-access layer: every failure of the database (and every
// refusal of a dataset, such as an append on a dataset without an insert statement) reaches
// the application's error handler as an ErroBanco.

#include <QString>
#include <stdexcept>

namespace vx::db {

class ErroBanco : public std::runtime_error
{
public:
    explicit ErroBanco(const QString &msg);
    // codigoSql: the SQL code (e.g. -803 duplicate key); codigoGds: the engine's error code
    // (isc_*), 0 when not known.
    ErroBanco(const QString &msg, int codigoSql, long codigoGds);

    QString mensagem() const { return m_mensagem; }
    int codigoSql() const { return m_codigoSql; }
    long codigoGds() const { return m_codigoGds; }
    // A primary or unique key was violated (the row exists already).
    bool chaveDuplicada() const;
    // A foreign key was violated (the row is referenced, or references nothing).
    bool chaveEstrangeira() const;

private:
    QString m_mensagem;
    int m_codigoSql = 0;
    long m_codigoGds = 0;
};

} // namespace vx::db
