#pragma once
// The rows a new database comes with: its schema version ESQUEMA, the settings row CONTROLE,
// the fiscal documents' numbering row DFNUMERACAO, the company row EMPRESA,
// the size names TAMANHO, the municipalities MUNIC, the CFOP list, and the protected
// default rows (client type 1, role 1 "Vendedor(a)", document types 1 to 3, payment form 1,
// sale types 1 and 2).

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

namespace vx::db {
class Conexao;
}

namespace vx::schema {

// Inserts every seed row into a database that has the schema and no rows (values go in as
// statement parameters, all in one transaction), with the schema version it is in
// (ESQUEMA).  `versao` is that version (0: this program's); a database of an earlier version
// gets the rows without the columns it lacks.  Throws vx::db::ErroBanco.
void Semeia(vx::db::Conexao &con, int versao = 0);

// The rows of a seed data file (a ';'-separated UTF-8 text with a header line; fields may be
// double-quoted, "" standing for a quote inside).  `arquivo` names a file of the seed data
// ("municipios.csv"); the header line is left out of the rows.
struct ArquivoSemente {
    QStringList cabecalho;
    std::vector<QStringList> linhas;
};
ArquivoSemente LeArquivoSemente(const QString &arquivo);

// The value of a field of a seed file for its column: an empty field is null; numbers and
// dates in the seed files' own notation ("12.5", "2024-01-31"); a text longer than the
// column, or a value that does not read, throws vx::db::ErroBanco naming `onde`.
struct Coluna;
QVariant ValorSemente(const Coluna &col, const QString &texto, const QString &onde);

// The audit stamp written on the seed rows of stamped tables: the installation user
// "SUPERVISOR", today's date and the time, enciphered as every stamp of the program.
QString CarimboSemente();

} // namespace vx::schema
