#pragma once
// The day the tests' fixed clocks stand on (the program's clock and the server's).

#include <QDate>

namespace vx::teste {

inline const QDate Hoje(2024, 5, 17);

} // namespace vx::teste
