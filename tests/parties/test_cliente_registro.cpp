// The parties' forms on the menus: every class a menu item of the clients names is
// registered and makes its form, with its caption.

#include "core/menus/registro_formularios.h"
#include "parties/registro_parties.h"
#include "reporting/base/registro_relatorios.h"
#include "test_cliente_apoio.h"

#include <QDialog>

#include <memory>

using namespace vx;

namespace {

// Walks a table of class names and captions through the form registry: each name must be
// registered as a form, its factory must build a dialog, and the dialog must have the expected
// class and caption. Registration runs first because the lookups depend on it. The dialogs are
// built and inspected without being shown. A second, shorter list checks report names against the
// report registry.
class RegistroClientes : public vx::teste::ClientesBanco {};


TEST_F(RegistroClientes, ItensDeMenuDosClientesAbremSeusFormularios)
{
    RegistraFormulariosParties();
    const struct {
        const char *classe;
        const char *titulo;
    } casos[] = {
        {"TFCLPJInc", "Cliente - Pessoa Jurídica"},
        {"TFCLPJAlt", "Cliente - Pessoa Jurídica"},
        {"TFClPFInc", "Cliente - Pessoa Física"},
        {"TFClPFAlt", "Cliente - Pessoa Física"},
        {"TFClTipo", "Tipo de Cliente"},
        {"TFRelCJ", "Cliente - Pessoa Jurídica"},
        {"TFRelCF", "Cliente - Pessoa Física"},
        {"TFRelCliente", "Cliente - Pessoa Física e Pessoa Jurídica"},
        {"TFRelClHist", "Histórico do Cliente"},
        {"TFRelFuncHist", "Histórico do(a) Vendedor(a)"},
        {"TFClMDir", "Cliente - Mala Direta"},
    };
    for (const auto &c : casos) {
        const QString classe = QString::fromLatin1(c.classe);
        ASSERT_EQ(TipoRegistroDoForm(classe), TipoRegistro::Form) << c.classe;
        std::unique_ptr<QDialog> f(FabricaDoForm(classe)(nullptr, AjustesAbertura{}));
        ASSERT_NE(f, nullptr) << c.classe;
        // className() includes the namespace, so TFClTipo must answer vx::TFClTipo; a form class
        // without its own Q_OBJECT would give its base class's name and fail here.
        EXPECT_EQ(QString::fromLatin1(f->metaObject()->className()), QStringLiteral("vx::") + classe);
        EXPECT_EQ(f->windowTitle(), QString::fromUtf8(c.titulo)) << c.classe;
    }
    for (const char *r : {"TFRCJ", "TFRCF", "TFRCliente", "TFRClHist", "TFRFuncHist"})
        EXPECT_TRUE(rel::RelatorioRegistrado(QString::fromLatin1(r))) << r;
}

} // namespace
