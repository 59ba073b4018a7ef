#pragma once
// The four commission layouts, on the working table of their dialog (comissao.h):
//   TFRFuncComiss     receipts, analytic: a line pair per salesperson and type, the three kinds
//   TFRFuncComiss_2   receipts, synthetic: totals per salesperson
//   TFRFuncComiss2_2  sales, analytic: the orders of each salesperson
//   TFRFuncComiss2    sales, synthetic: a line per salesperson and type

#include "core/db/fixo.h"
#include "reporting/base/TFRPadraoRel.h"

namespace vx::db {
class TabelaMemoria;
}

namespace vx {

class RelComissao : public rel::TFRPadraoRel {
    Q_OBJECT
protected:
    RelComissao(QObject *dono, const QString &nome, db::TabelaMemoria *t, bool venda);
    void antesImprimir(bool &imprime) override;
    db::TabelaMemoria *tabela_;
    Fixo grupo_[12], total_[12];
};

class TFRFuncComiss : public RelComissao {
    Q_OBJECT
public:
    explicit TFRFuncComiss(QObject *dono = nullptr, db::TabelaMemoria *t = nullptr);
};
class TFRFuncComiss_2 : public RelComissao {
    Q_OBJECT
public:
    explicit TFRFuncComiss_2(QObject *dono = nullptr, db::TabelaMemoria *t = nullptr);
};
class TFRFuncComiss2_2 : public RelComissao {
    Q_OBJECT
public:
    explicit TFRFuncComiss2_2(QObject *dono = nullptr, db::TabelaMemoria *t = nullptr);
};
class TFRFuncComiss2 : public RelComissao {
    Q_OBJECT
public:
    explicit TFRFuncComiss2(QObject *dono = nullptr, db::TabelaMemoria *t = nullptr);
};

void RegistraRelatoriosComissao();

} // namespace vx
