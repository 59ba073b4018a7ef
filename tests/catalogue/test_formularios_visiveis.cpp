// Every form the menus open, shown offscreen at its own size, shows all of itself: no
// widget lies outside what its parent shows, every label's text fits the label, and a
// field meant for a name, address, e-mail or site is wide enough to read one (the grid
// form's 15th quantity box was cut off, the natural-person client's spouse, e-mail and
// site fields squeezed to a few letters).  The lookup lists are checked the same way.

#include "catalogue/registro_catalogo.h"
#include "core/acesso/formularios_acesso.h"
#include "core/backup/tfbackup.h"
#include "reporting/designer/registro_designer.h"
#include "reporting/texto/registro_impressao.h"
#include "core/loc/formloc.h"
#include "core/menus/registro_formularios.h"
#include "core/test_modulos_comum.h"
#include "parties/bancoloc.h"
#include "parties/cargoloc.h"
#include "parties/fornecloc.h"
#include "parties/funcloc.h"
#include "parties/loc/listas_loc.h"
#include "parties/loc/tfcidadeloc.h"
#include "parties/loc/tfclloc.h"
#include "parties/registro_fornecfunc.h"
#include "parties/historico_modulorel.h"
#include "parties/registro_parties.h"
#include "catalogue/listas_estoque.h"
#include "stock/registro_estoque.h"
#include "core/ui/modal.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace vx;

namespace {

// Inside a scroll area's viewport a widget may lie beyond what shows: it scrolls there.
bool dentroDeRolagem(const QWidget *w)
{
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea *>(p))
            return true;
    return false;
}

QString nomeDe(const QWidget *w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// What a user cannot see of the form as it shows now.
QStringList cortados(QWidget &form)
{
    QStringList r;
    for (QWidget *w : form.findChildren<QWidget *>()) {
        if (!w->isVisible() || w->isWindow() || dentroDeRolagem(w))
            continue;
        QWidget *pai = w->parentWidget();
        // Pages of a stacked or tab widget are sized by it.
        if (qobject_cast<QStackedWidget *>(pai))
            continue;
        const QRect area = pai->contentsRect().isValid() ? pai->rect() : pai->rect();
        if (!area.contains(w->geometry()) && w->width() > 0 && w->height() > 0)
            r << QStringLiteral("%1 fora de %2 (%3,%4 %5x%6 em %7x%8)")
                     .arg(nomeDe(w), nomeDe(pai))
                     .arg(w->x()).arg(w->y()).arg(w->width()).arg(w->height())
                     .arg(pai->width()).arg(pai->height());
        if (auto *l = qobject_cast<QLabel *>(w); l && !l->text().isEmpty() && l->pixmap().isNull()) {
            const QSize precisa = l->wordWrap() ? QSize(l->width(), l->heightForWidth(l->width())) : l->sizeHint();
            if (precisa.width() > l->width() + 1 || precisa.height() > l->height() + 1)
                r << QStringLiteral("%1 \"%2\" não cabe (%3x%4 em %5x%6)")
                         .arg(nomeDe(l), l->text())
                         .arg(precisa.width()).arg(precisa.height()).arg(l->width()).arg(l->height());
        }
        // A field for a name, an address, an e-mail or a site shows at least 20 characters.
        if (auto *e = qobject_cast<QLineEdit *>(w); e && e->maxLength() >= 30 && e->maxLength() < 1000) {
            const int precisa = e->fontMetrics().averageCharWidth() * 20 + 10;
            if (e->width() < precisa)
                r << QStringLiteral("%1 estreito demais (%2 para %3 caracteres; precisa %4)")
                         .arg(nomeDe(e)).arg(e->width()).arg(e->maxLength()).arg(precisa);
        }
        if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w)) {
            auto *b = static_cast<QAbstractButton *>(w);
            if (!b->text().isEmpty() && b->sizeHint().width() > b->width() + 1)
                r << QStringLiteral("%1 \"%2\" não cabe (%3 em %4)").arg(nomeDe(b), b->text()).arg(b->sizeHint().width()).arg(b->width());
        }
    }
    return r;
}

// Every page of every tab widget, in turn.
QStringList cortadosEmTodasAsAbas(QWidget &form)
{
    QStringList r = cortados(form);
    for (QTabWidget *t : form.findChildren<QTabWidget *>()) {
        const int atual = t->currentIndex();
        for (int i = 0; i < t->count(); ++i) {
            if (i == atual)
                continue;
            t->setCurrentIndex(i);
            r << cortados(form);
        }
        t->setCurrentIndex(atual);
    }
    r.removeDuplicates();
    return r;
}

// Refuses every dialog and choice a form asks for when it shows.
class Recusa : public ManipuladorModal {
public:
    Recusa() { anterior_ = InstalaManipuladorModal(this); }
    ~Recusa() override { InstalaManipuladorModal(anterior_); }
    int executa(QDialog &) override { return QDialog::Rejected; }
    QString escolhe(const PedidoEscolha &) override { return QString(); }

private:
    ManipuladorModal *anterior_ = nullptr;
};

class FormulariosVisiveis : public vx::teste::ModulosBanco {
protected:
    void SetUp() override
    {
        ModulosBanco::SetUp();
        CriaListasLoc(nullptr);
        CriaListasFornecFunc(nullptr);
        CriaListasCatalogo(nullptr);
        CriaListasEstoque(nullptr);
        RegistraFormulariosAcesso();
        RegistraFormularioBackup();
        RegistraFormulariosImpressao();
        rel::RegistraFormulariosLayout();
        RegistraFormulariosParties();
        RegistraFormulariosCatalogo();
        RegistraFormulariosEstoque();
    }
    void TearDown() override
    {
        DestroiListasEstoque();
        DestroiListasCatalogo();
        delete FClLoc;
        delete FCidadeLoc;
        delete FFornecLoc;
        delete FFuncLoc;
        delete FCargoLoc;
        delete FBancoLoc;
        DestroiModuloRel();
        ModulosBanco::TearDown();
    }
};


TEST_F(FormulariosVisiveis, TodoFormularioRegistradoMostraTudoNoSeuTamanho)
{
    QStringList vistos;
    for (const QString &classe : FormsRegistrados()) {
        if (TipoRegistroDoForm(classe) != TipoRegistro::Form)
            continue;
        SCOPED_TRACE(classe.toStdString());
        // Whatever a form asks when it shows (a question, a lookup) is answered by refusing.
        Recusa recusa;
        std::unique_ptr<QDialog> f;
        QStringList problemas;
        try {
            f.reset(FabricaDoForm(classe)(nullptr, AjustesAbertura{}));
            if (!f)
                continue;
            f->show();
            // Sizes set while showing (edits and lists made as wide as their values) are
            // laid out as the event loop goes on, inner layouts first.
            for (int i = 0; i < 4; ++i)
                QApplication::processEvents();
            problemas = cortadosEmTodasAsAbas(*f);
            f->close();
        } catch (const std::exception &e) {
            ADD_FAILURE() << "the form failed to open: " << e.what();
            continue;
        }
        EXPECT_TRUE(problemas.isEmpty()) << problemas.join(QLatin1Char('\n')).toStdString();
        vistos << classe;
        msgs.limpa();
    }
    EXPECT_GE(vistos.size(), 30) << vistos.join(QLatin1Char(' ')).toStdString();
}

TEST_F(FormulariosVisiveis, ListasDeLocalizacaoMostramTudo)
{
    for (FormLoc *lista : QList<FormLoc *>{FClLoc, FCidadeLoc, FFornecLoc, FFuncLoc, FCargoLoc, FBancoLoc}) {
        ASSERT_NE(lista, nullptr);
        SCOPED_TRACE(lista->objectName().toStdString());
        lista->show();
        QApplication::processEvents();
        const QStringList problemas = cortados(*lista);
        EXPECT_TRUE(problemas.isEmpty()) << problemas.join(QLatin1Char('\n')).toStdString();
        lista->hide();
    }
}

} // namespace
