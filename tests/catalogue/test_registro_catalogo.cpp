// The catalogue on the menus: every form its menu items name is registered, and the
// report forms are in the report registry.

#include "catalogue/registro_catalogo.h"
#include "core/menus/registro_formularios.h"
#include "reporting/base/registro_relatorios.h"

#include <gtest/gtest.h>

using namespace vx;

TEST(RegistroCatalogo, FormulariosERelatorios)
{
    RegistraFormulariosCatalogo();
    for (const char *classe : {"TFCor", "TFTipCalc", "TFTamanho", "TFGrade", "TFCorGrade", "TFUnid", "TFClM2toKg",
                               "TFClUntoKg", "TFPATabela", "TFFornecTam", "TFRelPACor", "TFRelPATipo", "TFEnfCorInc",
                               "TFEnfTipo"})
        EXPECT_EQ(TipoRegistroDoForm(QString::fromLatin1(classe)), TipoRegistro::Form) << classe;
    for (const char *classe : {"TFRPACor", "TFRPATipo", "TFRPATabela"})
        EXPECT_TRUE(rel::RelatorioRegistrado(QString::fromLatin1(classe))) << classe;
}
