// The plans of every statement the whole-program tests make the program run (the paths
// through every list, lookup, form opening and save), when VX_PLANOS is set in the
// environment (the CTest test "planos"): at the end of the run, a statement that reads a
// table growing with the history whole, outside reports and state files, fails the run,
// listed with its plan and the functions that prepared it.  The database is the tests'
// template, made by vorelix-newdb with the paths' rows, so its index statistics are those
// a company's own database has (made on the empty tables, never recomputed).
//
// Without VX_PLANOS nothing is collected.

#include "support/planos_teste.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace vx::teste {
namespace {

// Lists that still read the whole history to show it, named here so that the run says so
// without failing: the deletion forms of orders, purchase orders and stock movements fill
// their grids with every row (in orders that join names or cast codes, which no index
// gives); reading them a page at a time needs grids that read on demand.
const char *const Pendentes[] = {"TFPAPedExc::RGrpPedidoClick", "TFMPPedExc::RGrpPedidoClick",
                                 "ExclusaoMovimento::RGrpTipoClick"};

bool pendente(const ColetorPlanos::Leitura &l)
{
    for (const char *p : Pendentes)
        if (!l.origem.isEmpty() && l.origem.first().contains(QLatin1String(p)))
            return true;
    return false;
}

class AmbientePlanos : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (std::getenv("VX_PLANOS"))
            coletor_ = std::make_unique<ColetorPlanos>();
    }

    void TearDown() override
    {
        if (!coletor_)
            return;
        const std::vector<ColetorPlanos::Leitura> lidas = coletor_->leiturasInteiras();
        std::printf("planos: %d comandos distintos, %d lendo inteira uma tabela que cresce\n",
                    coletor_->comandosVistos(), int(lidas.size()));
        for (const ColetorPlanos::Leitura &l : lidas) {
            if (pendente(l)) {
                std::printf("pendente: %s (%s)\n", qPrintable(l.sql.left(100)), qPrintable(l.origem.first()));
                continue;
            }
            ADD_FAILURE() << "lê inteira " << l.tabelas.join(QStringLiteral(", ")).toStdString() << ":\n"
                          << l.sql.toStdString() << "\n"
                          << l.plano.toStdString() << "\n"
                          << "no teste " << l.teste.toStdString() << ", preparado em:\n  "
                          << l.origem.mid(0, 6).join(QStringLiteral("\n  ")).toStdString();
        }
        coletor_.reset();
    }

private:
    std::unique_ptr<ColetorPlanos> coletor_;
};

[[maybe_unused]] ::testing::Environment *const ambiente = ::testing::AddGlobalTestEnvironment(new AmbientePlanos);

} // namespace
} // namespace vx::teste
