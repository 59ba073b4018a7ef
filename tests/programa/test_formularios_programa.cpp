// Every form the menus open, made as the program makes it (each subsystem's lookup lists and
// registrations) on a fresh database, shown and closed again: none may fail while it is
// built, shown or closed, and on none of its pages may a caption, heading or value be cut by
// its control or lie over another (support/confere_tela.h).
// A question a form asks on showing is answered with its last button (as closing the box
// does); a dialog it opens in turn is closed at once.

#include "app/main_programa.h"
#include "core/mensagens.h"
#include "support/responde_tudo.h"
#include "core/principal/tfprincipal.h"
#include "core/menus/itens_menu.h"
#include "core/menus/menus_principais.h"
#include "core/menus/registro_formularios.h"
#include "core/modulos/modulos.h"
#include "core/principal/programa.h"
#include "core/relogio.h"
#include "core/ui/modal.h"
#include "core/usecundaria_dados.h"
#include "parties/historico_modulorel.h"
#include "programa/programa_montado.h"
#include "support/banco_teste.h"
#include "support/confere_tela.h"
#include "support/qt_impressao.h"

#include <QDialog>
#include <QProgressBar>
#include <QPointer>

#include <gtest/gtest.h>

#include <exception>

using namespace vx;

namespace {

using teste::RespondeTudo;

// The vertical progress bars of a shown form that do not draw as a bar: one that is not
// narrow and clearly taller than wide, or that shows a percentage no one can read upright.
QStringList barrasVerticaisEstranhas(QWidget &form)
{
    QStringList r;
    for (QProgressBar *b : form.findChildren<QProgressBar *>()) {
        if (b->orientation() != Qt::Vertical || !b->isVisibleTo(&form))
            continue;
        if (b->isTextVisible() || b->width() > 24 || b->height() < 3 * b->width())
            r << QStringLiteral("%1 %2x%3%4").arg(b->objectName()).arg(b->width()).arg(b->height())
                     .arg(b->isTextVisible() ? QStringLiteral(" com texto") : QString());
    }
    return r;
}

// The form under test is closed as soon as it is up; any dialog it opens in turn is closed
// at once, and a chooser is abandoned.
class FechaTudo : public ManipuladorModal {
public:
    FechaTudo() : anterior_(InstalaManipuladorModal(this)) {}
    ~FechaTudo() override { InstalaManipuladorModal(anterior_); }
    int executa(QDialog &dialogo) override
    {
        if (vistos.isEmpty()) {
            cortados = teste::ProblemasTelaEmCadaEstado(dialogo);
            barras = barrasVerticaisEstranhas(dialogo);
        }
        vistos << &dialogo;
        nomes << QString::fromLatin1(dialogo.metaObject()->className());
        dialogo.reject();
        return QDialog::Rejected;
    }
    QString escolhe(const PedidoEscolha &) override { return QString(); }
    QList<QDialog *> vistos;
    QStringList nomes;
    QStringList cortados;
    QStringList barras;

private:
    ManipuladorModal *anterior_;
};

class FormulariosPrograma : public teste::ProgramaMontado {};

// The ways a menu item may open a class: plain, with the grid, in each print mode.
QList<AjustesAbertura> ajustesDe(const QString &classe)
{
    QList<AjustesAbertura> lista{AjustesAbertura{}};
    const unsigned aceitos = AjustesAceitos(classe);
    if (aceitos & AceitaGrade) {
        AjustesAbertura a;
        a.Grade = true;
        lista << a;
    }
    if (aceitos & AceitaModoImpressao)
        for (int modo = 1; modo <= 2; ++modo) {
            AjustesAbertura a;
            a.ModoImpressao = modo;
            lista << a;
        }
    return lista;
}


TEST_F(FormulariosPrograma, CadaFormularioAbreEFechaSemFalha)
{
    int abertos = 0;
    for (const QString &classe : FormsRegistrados()) {
        if (TipoRegistroDoForm(classe) != TipoRegistro::Form)
            continue;
        for (const AjustesAbertura &ajustes : ajustesDe(classe)) {
            SCOPED_TRACE(classe.toStdString() + (ajustes.Grade ? " (grade)" : "")
                         + (ajustes.ModoImpressao ? " modo " + std::to_string(ajustes.ModoImpressao) : ""));
            RespondeTudo msgs;
            FechaTudo modal;
            QDialog *mostrado = nullptr;
            try {
                QPointer<QDialog> form = FabricaDoForm(classe)(principal_, ajustes);
                ASSERT_TRUE(form);
                mostrado = form.data();
                ExecutaModal(*form);
                delete form.data();

                ++abertos;
            } catch (const std::exception &e) {
                ADD_FAILURE() << "falhou: " << e.what() << "; mensagens: " << msgs.textos.join(" | ").toStdString();
                continue;
            }
            // The form itself was shown first (a form that gave up before showing says why).
            EXPECT_TRUE(!modal.vistos.isEmpty() && modal.vistos.first() == mostrado)
                << "vistos: " << modal.nomes.join(", ").toStdString()
                << "; mensagens: " << msgs.textos.join(" | ").toStdString();
            // The form fits a 1366x768 screen and shows every caption, heading and value of
            // its kind whole, in the fonts the program installs.
            EXPECT_TRUE(modal.cortados.isEmpty()) << modal.cortados.join("; ").toStdString();
            // An empty vertical progress bar still draws as a bar.
            EXPECT_TRUE(modal.barras.isEmpty()) << modal.barras.join("; ").toStdString();
        }
    }
    EXPECT_GT(abertos, 100);
}

// Every menu item that opens a form finds it registered, with the settings the item gives
// it, so none is left disabled for want of its form (help topics are the exception: there
// is no help file).
TEST_F(FormulariosPrograma, CadaItemDeMenuTemSeuFormulario)
{
    QStringList semForm;
    for (int m = 0; m < QuantidadeMenus; ++m) {
        const DefinicaoMenu &d = DefinicoesMenus()[m];
        for (int i = 0; i < d.quantidade; ++i) {
            const ItemMenu &it = d.itens[i];
            for (const char *c : {it.classe, it.classeLote}) {
                const QString classe = QString::fromLatin1(c);
                if (!classe.isEmpty() && !FormRegistrado(classe))
                    semForm << QString::fromLatin1(it.nome) + QStringLiteral(": ") + classe;
            }
        }
    }
    semForm.removeDuplicates();
    EXPECT_TRUE(semForm.isEmpty()) << semForm.size() << " itens sem formulário: " << semForm.join(", ").toStdString();
    EXPECT_TRUE(RegistrosIncompletos().isEmpty()) << RegistrosIncompletos().join(", ").toStdString();
}

} // namespace
