#include "core/schema/migracoes.h"

#include "core/schema/catalogo.h"

namespace vx::schema {

namespace {

// The items' entry order (SEQ) of the rows stored before it existed was given out, by the
// upgrades of the versions from the column's own to the one before this migration, sorted on
// RDB$DB_KEY, whose bytes do not sort in record order: those items are out of the order they
// were stored and listed in.  The rows that upgrade numbered are the ones whose numbers still
// rise in key order (rows entered later break that rise at once: the bound is one below the
// smallest number that a later key's number undercuts); they get the same set of numbers
// again, given out in the order a plain scan of the table reads them, so rows entered after
// that upgrade keep theirs.
//
// What the numbers and keys cannot tell: a row entered after that upgrade is taken for one it
// numbered when the rows of the numbers up to its own, those it numbered and those entered
// before this one, all lie below it in key order: its number then rises in key order as the
// next one that upgrade would have given.  So it goes for the first row entered since (of
// those still stored; and for the next ones while each lies above the one before) when its
// key lies above the key of every numbered row still stored: when the numbered row of the
// highest key, the one numbered last, was deleted and the first row entered next took its
// place, or when it went to a place above that one in key order.  Such a row is renumbered
// with the numbered ones.  Read at the end of the table, where rows are added, it gets its own
// number back; read amid them, in a place a deleted row left, it gets the number of that place,
// and the numbered rows read after it move one number up.  A row entered since that lies below
// a row of a lower number in key order (amid the numbered rows, or below a row entered before
// it) keeps its number, and so does every row entered after it.
//
// Whether that upgrade ran is told by the column being there, not by the stored version: the
// databases of the column's first versions had no version table yet and read as version 1.  A
// database without the column gets it numbered in stored order by the upgrade's data step, and
// has nothing to mend.
QStringList renumeraNaOrdemGuardada(const Tabela &t, const Coluna &c, const BancoAntesDaMigracao &banco)
{
    if (!banco.temColuna)
        return {};
    return {QStringLiteral(
                "EXECUTE BLOCK AS\n"
                "  DECLARE n INTEGER;\n"
                "  DECLARE menor INTEGER;\n"
                "  DECLARE limite INTEGER;\n"
                "  DECLARE novo INTEGER;\n"
                "  DECLARE chave CHAR(8) CHARACTER SET OCTETS;\n"
                "  DECLARE numeros CURSOR FOR (SELECT %2 + 0 AS NUMERO FROM %1 WHERE %2 + 0 <= :limite ORDER BY 1);\n"
                "BEGIN\n"
                "  FOR SELECT %2 FROM %1 WHERE %2 + 0 IS NOT NULL ORDER BY RDB$DB_KEY DESC INTO :n DO\n"
                "  BEGIN\n"
                "    IF (menor IS NOT NULL AND n > menor AND (limite IS NULL OR n - 1 < limite)) THEN limite = n - 1;\n"
                "    IF (menor IS NULL OR n < menor) THEN menor = n;\n"
                "  END\n"
                "  IF (limite IS NULL) THEN limite = (SELECT MAX(%2) FROM %1);\n"
                "  IF (limite IS NULL) THEN EXIT;\n"
                "  OPEN numeros;\n"
                "  FOR SELECT RDB$DB_KEY, %2 FROM %1 WHERE %2 + 0 <= :limite PLAN (%1 NATURAL) INTO :chave, :n DO\n"
                "  BEGIN\n"
                "    FETCH numeros INTO :novo;\n"
                "    IF (novo <> n) THEN UPDATE %1 SET %2 = :novo WHERE RDB$DB_KEY = :chave;\n"
                "  END\n"
                "  CLOSE numeros;\n"
                "END")
                .arg(t.nome, c.nome)};
}

struct Declarada {
    const char *nome;
    MigracaoDeDados funcao;
};

const Declarada declaradas[] = {
    {"renumera-na-ordem-guardada", renumeraNaOrdemGuardada},
};

} // namespace

MigracaoDeDados MigracaoPorNome(const QString &nome)
{
    for (const Declarada &d : declaradas)
        if (nome == QLatin1String(d.nome))
            return d.funcao;
    return nullptr;
}

} // namespace vx::schema
