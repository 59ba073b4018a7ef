/*
 * Works out the largest value and the decimals of a numeric column, so that a value can be checked
 * before it is stored. The catalogue lookup sends each numeric type to one of the factories, which
 * build the limit as a raw Fixo count in ten-thousandths. Each stops short of 64-bit overflow by
 * capping at what a Fixo can hold.
 */
#include "core/schema/faixa_coluna.h"

#include "core/schema/catalogo.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace vx {

namespace {

// The largest raw count of a Fixo that a column of that many integer digits and decimals
// holds: 10^(inteiros + casas) - 1 units of its last decimal.
qint64 maximoBruto(int inteiros, int casas)
{
    // Decimals beyond those of a Fixo are dropped here, as it can't carry them.
    const int casasFixo = std::min(casas, Fixo::CASAS);
    qint64 unidades = 1;   // 10^(inteiros + casasFixo), capped
    for (int i = 0; i < inteiros + casasFixo; ++i) {
        if (unidades > std::numeric_limits<qint64>::max() / 10)
            return std::numeric_limits<qint64>::max();
        unidades *= 10;
    }
    qint64 passo = 1;   // one unit of the column's last decimal, in ten-thousandths
    for (int i = casasFixo; i < Fixo::CASAS; ++i)
        passo *= 10;
    // NUMERIC(9,2) has 7 integer digits: 10^9 - 1 = 999999999 hundredths, times a passo of 100, is
    // 99999999900 raw, or 9.999.999,99. When the product would overflow, the cap is rounded down
    // to a whole passo, so NUMERIC(18,2) ends at 922.337.203.685.477,58.
    const qint64 maximo = unidades - 1;
    if (maximo > std::numeric_limits<qint64>::max() / passo)
        return std::numeric_limits<qint64>::max() / passo * passo;
    return maximo * passo;
}

} // namespace

FaixaColuna FaixaColuna::Numeric(int precisao, int escala)
{
    FaixaColuna f;
    f.casas_ = std::max(0, escala);
    f.maximo_ = Fixo::deBruto(maximoBruto(std::max(0, precisao - f.casas_), f.casas_));
    return f;
}

FaixaColuna FaixaColuna::Inteira(qint64 maximo)
{
    FaixaColuna f;
    f.casas_ = 0;
    // Clamped before the multiplication, which the BIGINT maximum would otherwise overflow.
    const qint64 limite = std::numeric_limits<qint64>::max() / Fixo::ESCALA;
    f.maximo_ = Fixo::deBruto(std::min(maximo, limite) * Fixo::ESCALA);
    return f;
}

FaixaColuna FaixaColuna::QualquerFixo()
{
    FaixaColuna f;
    f.maximo_ = Fixo::deBruto(std::numeric_limits<qint64>::max());
    return f;
}

FaixaColuna FaixaColuna::DaColuna(const QString &tabelaColuna)
{
    const QString tabela = tabelaColuna.section(QLatin1Char('.'), 0, 0);
    const QString nome = tabelaColuna.section(QLatin1Char('.'), 1);
    const schema::Tabela *t = schema::TabelaDoCatalogo(tabela);
    const schema::Coluna *c = t ? t->coluna(nome) : nullptr;
    if (!c)
        throw std::invalid_argument("coluna fora do catálogo: " + tabelaColuna.toStdString());
    // The limit is symmetric, so a SMALLINT goes from -32767 to 32767 and -32768 falls outside.
    switch (c->tipo) {
    case schema::TipoColuna::Numeric: return Numeric(c->precisao, c->escala);
    case schema::TipoColuna::Integer: return Inteira(std::numeric_limits<qint32>::max());
    case schema::TipoColuna::SmallInt: return Inteira(std::numeric_limits<qint16>::max());
    case schema::TipoColuna::BigInt: return Inteira(std::numeric_limits<qint64>::max());
    case schema::TipoColuna::Double: return QualquerFixo();
    default: break;
    }
    throw std::invalid_argument("coluna não numérica: " + tabelaColuna.toStdString());
}

int FaixaColuna::digitosInteiros() const
{
    return int(QString::number(maximo_.parteInteira()).size());
}

} // namespace vx
