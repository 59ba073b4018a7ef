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
