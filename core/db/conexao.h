#pragma once
// The program's one attachment to its database (the data modules' IBDbMaster).
//
// A local file path opens the database with the embedded engine, in this process; a
// "host:path" reaches a server.  The attachment speaks UTF8, so every text is a QString.

#include "core/db/erro_banco.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <vector>

namespace Firebird {
class IAttachment;
}

namespace vx::db {

class Transacao;
class DataSet;

class Conexao
{
public:
    Conexao();
    ~Conexao();   // disconnects (open transactions are rolled back)
    Conexao(const Conexao &) = delete;
    Conexao &operator=(const Conexao &) = delete;

    // Creates a new database file (dialect 3, page size 8192, default charset UTF8).
    // Fails (ErroBanco) when the file exists already.  escritaForcada false turns off
    // synchronous writes (scratch and benchmark databases only: a crash may lose commits).
    static void criaBanco(const QString &caminho, const QString &usuario, const QString &senha,
                          bool escritaForcada = true);

    // Opens the attachment.  Already connected: nothing happens (a logoff keeps it).
    // Throws ErroBanco (wrong path, missing file, server down, refused login).
    void conecta(const QString &caminho, const QString &usuario, const QString &senha);
    // Closes every dataset, rolls back every open transaction of this connection, detaches.
    void desconecta();
    bool conectado() const { return m_anexo != nullptr; }
    // The database location given to the last conecta.
    QString caminho() const { return m_caminho; }

    // Runs one statement (DDL or DML) in a transaction of its own, committed; params are
    // bound to the '?' marks in order.  Returns the rows the statement affected (DML).
    // Throws ErroBanco.
    int executa(const QString &sql, const QVariantList &params = {});
    // Runs a select in a transaction of its own and returns the first column of its first
    // row (an invalid QVariant when there is no row; a null column gives a null QVariant of
    // the column's type).
    QVariant valor(const QString &sql, const QVariantList &params = {});
    // All rows of a select, each as the list of its columns.
    std::vector<QVariantList> linhas(const QString &sql, const QVariantList &params = {});

    // True when `caminho` names a local file (opened by the embedded engine) rather than a
    // "host:path" on a server.
    static bool caminhoLocal(const QString &caminho);

    // For the data-access layer.
    Firebird::IAttachment *anexo() const { return m_anexo; }
    void registra(Transacao *t);
    void desregistra(Transacao *t);
    void registra(DataSet *ds);
    void desregistra(DataSet *ds);

private:
    Firebird::IAttachment *m_anexo = nullptr;
    QString m_caminho;
    std::vector<Transacao *> m_transacoes;
    std::vector<DataSet *> m_dataSets;
};

// Makes sure the embedded engine can keep its lock files (called before the first attach,
// also by criaBanco; harmless to call again).  Returns the lock folder in use.
QString preparaPastaTravas();

} // namespace vx::db
