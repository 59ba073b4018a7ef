#pragma once
// The reconfirmation of a day's settlements of receivables and clearings of received
// cheques by a second user: the rows of one date (none reconfirmed by another user), each
// ticked when reconfirmed, and the write of the marks.
//
// The write touches only the mark (DTRECONF, USERRECONF), on the row of the listed whole
// key and only while it still carries the stamp it had when listed and no other user's
// mark: a row settled again, reopened or deleted meanwhile is left alone and stays listed.

#include <QDate>
#include <QString>
#include <QVariantMap>

#include <vector>

namespace vx::db {
class Conexao;
}

namespace vx::reconf {

enum class Tipo { Recebimento, Cheque };

struct LinhaReconf {
    QVariantMap colunas;   // the columns as listed, by upper-case name
    bool reconf = false;   // ticked
};

// The user's name as the mark stores it (enciphered, at most ten upper-case characters).
QString UsuarioReconf(const QString &usuario);

// The columns listed for each kind (the grid's, then the key, the mark and the stamp).
const QStringList &ColunasReconf(Tipo t);

// Receivables settled on data, or cheques cleared (first or second date) on data, that no
// other user reconfirmed; ticked when the row carries a mark (the user's own).
std::vector<LinhaReconf> ListaReconf(Tipo t, const QDate &data, const QString &usuarioCifrado,
                                     db::Conexao *conexao = nullptr);

// Writes each row's mark (ticked: hoje and the user; unticked: none), each row by itself;
// the rows that could not be written are returned, in order.
std::vector<LinhaReconf> ConfirmaReconf(Tipo t, const std::vector<LinhaReconf> &linhas, const QString &usuarioCifrado,
                                        const QDate &hoje, db::Conexao *conexao = nullptr);

} // namespace vx::reconf
