#pragma once
// The fixture of the whole-program paths (caminho.h): the program's data modules, forms,
// lookup lists and menus on a fresh copy of the template database, a user with every
// right and a fixed clock (17/05/2024 10:30:15).  One test per path and mode:
//
//     INSTANTIATE_TEST_SUITE_P(Cadastros, CaminhoPrograma,
//         ::testing::Combine(::testing::ValuesIn(Ponteiros(caminhos())), ::testing::ValuesIn(Modos())),
//         nomeDoCaso);

#include "caminho.h"
#include "support/banco_teste.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace vx {
class TFPrincipal;
}

namespace vx::teste::caminho {

// What a path needs besides its table: set up before the form opens, checked after (given
// the test's own fixture F).
template <class F>
struct ExtrasDoCaminho {
    std::function<void(F &)> antes;
    std::function<void(F &)> depois;
};

class CaminhoPrograma : public ::testing::TestWithParam<std::tuple<const Caminho *, Modo>> {
protected:
    void SetUp() override;
    void TearDown() override;

    // Prepares the database, opens the form by its menu item, walks the path, reads back.
    void percorre(const Caminho &c, Modo modo);
    // The rows every path counts on and the path's own, and the menus as a login sets them.
    void prepara(const Caminho &c);
    // The rows of a select, columns joined by "|".
    QStringList linhas(const QString &sql);
    // Walks the test's path in its mode with the extras named after it, when it has any (F:
    // the test's fixture, derived from this one).
    template <class F>
    void percorreComExtras(const std::map<QString, ExtrasDoCaminho<F>> &extras)
    {
        F &f = static_cast<F &>(*this);
        const Caminho &c = *std::get<0>(GetParam());
        const auto e = extras.find(c.nome);
        if (e != extras.end() && e->second.antes)
            e->second.antes(f);
        percorre(c, std::get<1>(GetParam()));
        if (e != extras.end() && e->second.depois)
            e->second.depois(f);
    }

    BancoTeste banco_;
    TFPrincipal *principal_ = nullptr;

private:
    int intervaloDuploClique_ = 400;
    bool animaCombo_ = false;
};

inline std::vector<Modo> Modos() { return {Modo::Enter, Modo::Tab, Modo::Mouse}; }
// The paths of a table, for an instantiation with Modos(): each is noted as its form's walk
// by Enter (CaminhosPorEnter).
std::vector<const Caminho *> Ponteiros(const std::vector<Caminho> &tabela);
// The same for a table walked by mouse only: not noted.
std::vector<const Caminho *> PonteirosSoMouse(const std::vector<Caminho> &tabela);
// Every path some instantiation walks by Enter (filled while the tests are registered).
const std::vector<const Caminho *> &CaminhosPorEnter();
// Writes the stops of a walk by Enter to test-data/caminhos-enter/<name>.txt in the build
// folder, one numbered line each.
void RelataCaminhoEnter(const Caminho &c, const QStringList &paradas);
std::string NomeDoCaso(const ::testing::TestParamInfo<CaminhoPrograma::ParamType> &info);

} // namespace vx::teste::caminho
