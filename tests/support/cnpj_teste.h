#pragma once
// The tests' own CNPJ calculator, written from the published rule and kept apart from the
// program's routine, so a fault there cannot make its own expectations: twelve characters
// (digits or capital letters), each valued as its code minus 48 (digits their value, A 17
// ... Z 42), two check digits by modulus 11, the first over the twelve with the weights
// 5 4 3 2 9 8 7 6 5 4 3 2, the second over the thirteen with 6 5 4 3 2 9 8 7 6 5 4 3 2; a
// remainder below 2 gives 0, any other r gives 11 - r.

#include <QString>

namespace vx::teste {

inline int DigitoCnpjTeste(const QString &base)
{
    static const int pesos[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    const int inicio = 13 - static_cast<int>(base.size());   // 12 characters: from the 5
    int soma = 0;
    for (int i = 0; i < base.size(); ++i)
        soma += (base.at(i).toLatin1() - 48) * pesos[inicio + i];
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

// The 14 characters of the CNPJ whose first twelve are base.
inline QString CnpjTeste(const QString &base)
{
    const int d1 = DigitoCnpjTeste(base);
    const int d2 = DigitoCnpjTeste(base + QString::number(d1));
    return base + QString::number(d1) + QString::number(d2);
}

// The same, punctuated as the edits keep it: AA.AAA.AAA/AAAA-99.
inline QString CnpjTesteMascarado(const QString &base)
{
    const QString n = CnpjTeste(base);
    return n.left(2) + QLatin1Char('.') + n.mid(2, 3) + QLatin1Char('.') + n.mid(5, 3) + QLatin1Char('/') +
           n.mid(8, 4) + QLatin1Char('-') + n.mid(12, 2);
}

// A CNPJ of base whose second check digit is wrong (the first one right).
inline QString CnpjTesteErrado(const QString &base)
{
    const QString n = CnpjTeste(base);
    return n.left(13) + QString::number((n.at(13).digitValue() + 1) % 10);
}

} // namespace vx::teste
