#pragma once
// The list reports of the party registers: employees (TFRFunc), roles (TFRCargo), banks
// (TFRBanco), legal-person and natural-person suppliers (TFRFornecPJ, TFRFornecPF) and the
// commercial-reference sheet (TFRFornecRef).  Each prints the rows of its register's
// dataset as its dialog selected them (the sheet: the suppliers collected in CDSFornec), on
// the report base: company title, page header with title, date and page, footer.

#include "reporting/base/TFRPadraoRel.h"

namespace vx::db {
class FonteDados;
}

namespace vx {

// Employees, one block per employee (FModulePA->IBDSFuncion).
class TFRFunc : public rel::TFRPadraoRel {
    Q_OBJECT
public:
    explicit TFRFunc(QObject *dono = nullptr);
};

// Roles in two columns (FModulePA->IBDSCargo).
class TFRCargo : public rel::TFRPadraoRel {
    Q_OBJECT
public:
    explicit TFRCargo(QObject *dono = nullptr);
};

// Banks in two columns (FModuleDoc->IBDSBanco).
class TFRBanco : public rel::TFRPadraoRel {
    Q_OBJECT
public:
    explicit TFRBanco(QObject *dono = nullptr);
};

// Legal-person suppliers, one block each (FModulePA->IBDSFornec).
class TFRFornecPJ : public rel::TFRPadraoRel {
    Q_OBJECT
public:
    explicit TFRFornecPJ(QObject *dono = nullptr);
};

// Natural-person suppliers, one block each (FModulePA->IBDSFornec).
class TFRFornecPF : public rel::TFRPadraoRel {
    Q_OBJECT
public:
    explicit TFRFornecPF(QObject *dono = nullptr);
};

// The commercial-reference sheet: the suppliers of CDSFornec in name order.
class TFRFornecRef : public rel::TFRPadraoRel {
    Q_OBJECT
public:
    explicit TFRFornecRef(QObject *dono = nullptr);
};

// Registers the six report classes by name (for the layout designer).
void RegistraRelatoriosPartes();

} // namespace vx
