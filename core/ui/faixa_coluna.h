#pragma once
// The range of values a numeric column holds, for the fields that feed it.

namespace vx {

// The values a numeric column holds, by its declared type: NUMERIC(18,x) as far as a Fixo
// reads it (up to 922.337.203.685.477,5807), NUMERIC(9,2) a 32-bit count of cents (up to
// 21.474.836,47).
enum class FaixaColuna { Numeric18, Numeric9_2 };

} // namespace vx
