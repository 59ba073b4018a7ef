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

#include <string>
#include <tuple>
#include <vector>

namespace vx {
class TFPrincipal;
}

namespace vx::teste::caminho {

class CaminhoPrograma : public ::testing::TestWithParam<std::tuple<const Caminho *, Modo>> {
protected:
    void SetUp() override;
    void TearDown() override;

    // Prepares the database, opens the form by its menu item, walks the path, reads back.
    void percorre(const Caminho &c, Modo modo);
    // The rows of a select, columns joined by "|".
    QStringList linhas(const QString &sql);

    BancoTeste banco_;
    TFPrincipal *principal_ = nullptr;

private:
    int intervaloDuploClique_ = 400;
    bool animaCombo_ = false;
};

inline std::vector<Modo> Modos() { return {Modo::Enter, Modo::Tab, Modo::Mouse}; }
std::vector<const Caminho *> Ponteiros(const std::vector<Caminho> &tabela);
std::string NomeDoCaso(const ::testing::TestParamInfo<CaminhoPrograma::ParamType> &info);

} // namespace vx::teste::caminho
