#pragma once
// The values a numeric column holds, for the fields that feed it, read from the catalogue
// (core/schema/catalogo.txt): a field refuses what its column could not store.

#include "core/db/fixo.h"

#include <QString>

namespace vx {

class FaixaColuna {
public:
    // NUMERIC(18,4), the column of a quantity or amount that names no other.
    FaixaColuna() = default;
    // NUMERIC(p,s): up to p - s integer digits, and never beyond what a Fixo holds
    // (922.337.203.685.477,5807): NUMERIC(9,2) up to 9.999.999,99.
    static FaixaColuna Numeric(int precisao, int escala);
    // A whole-number column up to maximo (INTEGER: 2.147.483.647).
    static FaixaColuna Inteira(qint64 maximo);
    // Whatever a Fixo holds (a value whose column was checked before).
    static FaixaColuna QualquerFixo();
    // The column "TABELA.COLUNA" of the catalogue, by its declared type (NUMERIC, INTEGER,
    // SMALLINT, BIGINT; DOUBLE as far as a Fixo reads it).  A column the catalogue does not
    // have, or that is not a number, is a mistake of the caller: std::invalid_argument.
    static FaixaColuna DaColuna(const QString &tabelaColuna);

    // The largest value (its negative is the smallest).
    Fixo maximo() const { return maximo_; }
    // The decimals the column keeps (0 for a whole-number column).
    int casas() const { return casas_; }
    // How many integer digits the largest value has.
    int digitosInteiros() const;
    bool contem(Fixo v) const { return v.abs() <= maximo_; }

private:
    Fixo maximo_ = Fixo::deBruto(999999999999999999LL);   // 99.999.999.999.999,9999
    int casas_ = 4;
};

} // namespace vx
