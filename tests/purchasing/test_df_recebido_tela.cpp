// The received-document windows on a 1366x768 screen: the window as it opens, with a window
// manager's frame around it, stands wholly on the screen below a top panel, on every page of
// its page control, with every control inside it and none over another.

#include "purchasing/df_recebido_regras.h"
#include "purchasing/tfdfrecebido.h"
#include "sales/test_vendas_comum.h"
#include "support/confere_tela.h"

#include <QTabWidget>

#include <memory>

using namespace vx;

namespace df_recebido_tela {
namespace {

// What a window manager adds above and below a window (title bar, borders), and the top
// panel a desktop may keep above the windows: the window was seen opening at y=40.
constexpr int Moldura = 45;
constexpr int PainelSuperior = 40;
constexpr int AlturaTela = 768;

class DFRecTela : public teste::Vendas {
protected:
    void SetUp() override
    {
        Vendas::SetUp();
        recebido::InstalaCalculados();
    }
};

TEST_F(DFRecTela, JanelaCabeNaTelaComMolduraEmCadaPagina)
{
    for (const char *classe : {"TFMPDFInc", "TFMDDFInc"}) {
        SCOPED_TRACE(classe);
        std::unique_ptr<QDialog> f;
        if (QByteArray(classe) == "TFMPDFInc")
            f = std::make_unique<TFMPDFInc>();
        else
            f = std::make_unique<TFMDDFInc>();
        f->show();
        QTabWidget *paginas = f->findChild<QTabWidget *>(QStringLiteral("PagCtrl"));
        ASSERT_NE(paginas, nullptr);
        for (int i = 0; i < paginas->count(); ++i) {
            paginas->setCurrentIndex(i);
            SCOPED_TRACE(paginas->tabText(i).toStdString());
            for (int k = 0; k < 4; ++k)
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            const int altura = std::max(f->height(), f->minimumSizeHint().height());
            EXPECT_LE(PainelSuperior + altura + Moldura, AlturaTela) << "altura " << altura;
        }
        EXPECT_EQ(teste::ProblemasTelaEmCadaPagina(*f), QStringList());
    }
}

} // namespace
} // namespace df_recebido_tela
