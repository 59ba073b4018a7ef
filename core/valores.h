#pragma once
// The money rules that several subsystems apply, one routine each, so that a receivable, a
// payable, a duplicata, a document line and an exchange compute the same value from the
// same figures.  Each works exactly (core/db/fixo.h) and rounds once, where the rule says;
// the routines that return an Exato leave the rounding to the caller's rule.

#include "core/db/fixo.h"

#include <vector>

namespace vx::valores {

// The decimals FormataValor writes for `decimais`: one for 0 or 1, else decimais (at most
// the four a Fixo keeps).
int CasasFormataValor(int decimais);
// v as FormataValor writes it with `decimais` and reads it back: rounded once to
// CasasFormataValor(decimais), an exact half away from zero.
Fixo ComoFormataValor(const Exato &v, int decimais);

// perc percent of valor: 0 when either is zero, valor itself when perc is exactly 100,
// else valor x perc / 100, exact.
Exato ValorPercentual(Fixo perc, Fixo valor);

// parte as a percentage of todo: parte x 100 / todo, exact; 0 when either is zero.
Exato Percentual(Fixo parte, Fixo todo);

// valor raised by perc percent, valor x (100 + perc) / 100, exact; valor when either is 0.
Exato Acrescido(Fixo valor, Fixo perc);
// valor lowered by perc percent, valor x (100 - perc) / 100, exact; valor when either is 0.
Exato Reduzido(Fixo valor, Fixo perc);

// The daily interest of a value at a monthly rate: the monthly percentage of the value
// divided by 30, valor x jrMes / 100 / 30, rounded once to `casas` decimals (two, "%f",
// unless the document's own decimals say otherwise), an exact half away from zero.
Fixo JuroDiario(const Exato &valor, Fixo jrMes, int casas = 2);

// The client's target discount applied to a value: valor less desc percent, rounded once
// to cents, an exact half away from zero; valor itself (not rounded) when either is zero.
Fixo DescontoMeta(Fixo valor, Fixo desc);

// The values rounded to `casas` decimals (two: cents) so that they add up to their exact sum
// rounded once (half away from zero), each within one cent of its exact value: every value is
// taken down to the cent below, and the cents still missing go one each to the values with
// the largest fractions (the first of equals first).  The lines of a document printed this
// way add up to the document's own total.
std::vector<Fixo> RateiaCentavos(const std::vector<Exato> &valores, int casas = 2);
// The same, the values made to add up to `total` (a value in `casas` decimals within one unit
// of their exact sum, such as a rounding of it): the units `total` asks for beyond the values
// taken down go to the largest fractions (the first of equals first), those it asks back come
// off the smallest (the last of equals first).  Each value stays within one unit of its exact
// value.
std::vector<Fixo> RateiaCentavos(const std::vector<Exato> &valores, Fixo total, int casas = 2);

} // namespace vx::valores
