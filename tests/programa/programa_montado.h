#pragma once
// The whole program made as it starts on a fresh database: the data modules connected, a
// user logged in, the clock at 17/05/2024 10:30:15, the main window with every subsystem's
// forms and lists registered.

#include "app/main_programa.h"
#include "core/modulos/modulos.h"
#include "core/principal/programa.h"
#include "core/principal/tfprincipal.h"
#include "core/relogio.h"
#include "core/usecundaria_dados.h"
#include "parties/historico_modulorel.h"
#include "support/banco_teste.h"

#include <gtest/gtest.h>

namespace vx::teste {

class ProgramaMontado : public ::testing::Test {
protected:
    void SetUp() override
    {
        CriaModulos();
        FModule->Conecta(banco_.caminho(), QStringLiteral("masterkey"));
        UsuarioAtual = QStringLiteral("TESTE");
        InstalaRelogio([] { return QDateTime(QDate(2024, 5, 17), QTime(10, 30, 15)); });
        principal_ = CriaFormulariosNucleo();
        CriaFormulariosSubsistemas(principal_);
    }
    void TearDown() override
    {
        DestroiFormulariosSubsistemas();
        DestroiModuloRel();
        DestroiFormulariosNucleo();
        DestroiModulos();
        InstalaRelogio({});
        UsuarioAtual.clear();
    }

    BancoTeste banco_;
    QWidget *principal_ = nullptr;
};

} // namespace vx::teste
