// Every form the menus open, with a value typed into each of its fields, and each of its
// save, print and confirm buttons pressed: the button may run the fields' checks, never an
// action on leaving a field (a lookup, a recomputation, a reset); a check rewrites at most
// its own field, so no typed value changes under another field's check; and no lookup list
// opens.  Whatever the button then does with the values (refuse, store, print) is the
// form's own business and is answered "no" wherever it asks.

#include "core/loc/formloc.h"
#include "app/main_programa.h"
#include "core/mensagens.h"
#include "core/menus/registro_formularios.h"
#include "core/modulos/modulos.h"
#include "core/principal/programa.h"
#include "core/principal/tfprincipal.h"
#include "core/relogio.h"
#include "core/ui/formbase.h"
#include "core/ui/modal.h"
#include "core/usecundaria_dados.h"
#include "parties/historico_modulorel.h"
#include "programa/programa_montado.h"
#include "support/banco_teste.h"
#include "support/captura_previa.h"
#include "support/dialogos_teste.h"
#include "support/qt_impressao.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <exception>

using namespace vx;

namespace {

// Answers every message with its last button ("Não", "Cancelar", "Ok").
class RespondeUltimo : public CanalMensagens {
public:
    RespondeUltimo() : anterior_(instalaCanalMensagens(this)) {}
    ~RespondeUltimo() override { instalaCanalMensagens(anterior_); }
    BotaoMsg mostra(TipoMsg, const QString &, const QList<BotaoMsg> &botoes) override
    {
        return botoes.isEmpty() ? BotaoMsg::Ok : botoes.last();
    }

private:
    CanalMensagens *anterior_;
};

// The buttons that save, print or confirm what the form shows.
bool botaoQueGrava(const QAbstractButton *b)
{
    static const QRegularExpression nomes(
        QStringLiteral("^Btn(Gravar|NavGravar|Listar|Relatorio|Rel|Conf|Confirmar|Gerar)$"));
    return nomes.match(b->objectName()).hasMatch();
}

QHash<QLineEdit *, QString> textos(QWidget &form)
{
    QHash<QLineEdit *, QString> r;
    for (QLineEdit *e : form.findChildren<QLineEdit *>())
        r.insert(e, e->text());
    return r;
}

// Watches the rules while a button is being pressed.
class Vigia : public ObservadorRegras {
public:
    Vigia() : anterior_(instalaObservadorRegras(this)) {}
    ~Vigia() override { instalaObservadorRegras(anterior_); }

    void antes(FormBase &form, QWidget *campo, Tipo tipo) override
    {
        if (botao.isEmpty())
            return;
        if (tipo == Tipo::Acao)
            falhas << botao + QStringLiteral(" executou a ação de saída de ") + campo->objectName();
        pilha_.append(textos(form));
    }
    void depois(FormBase &form, QWidget *campo, Tipo, bool) override
    {
        if (botao.isEmpty() || pilha_.isEmpty())
            return;
        const QHash<QLineEdit *, QString> antes = pilha_.takeLast();
        for (auto it = antes.cbegin(); it != antes.cend(); ++it) {
            QLineEdit *e = it.key();
            if (e == campo || (campo && campo->isAncestorOf(e)) || !form.findChildren<QLineEdit *>().contains(e))
                continue;
            if (e->text() != it.value())
                falhas << botao + QStringLiteral(": a regra de ") + campo->objectName() + QStringLiteral(" mudou ")
                              + e->objectName() + QStringLiteral(" de \"") + it.value() + QStringLiteral("\" para \"")
                              + e->text() + QLatin1Char('"');
        }
    }

    QString botao;   // the button being pressed, empty outside a press
    QStringList falhas;

private:
    ObservadorRegras *anterior_;
    QList<QHash<QLineEdit *, QString>> pilha_;
};

// Shows the form under test, types into its fields and presses its buttons; any dialog
// opened meanwhile is closed at once, and a lookup list opened by a press is a fault.
class PressionaBotoes : public ManipuladorModal {
public:
    explicit PressionaBotoes(Vigia &vigia) : vigia_(vigia), anterior_(instalaManipuladorModal(this)) {}
    ~PressionaBotoes() override { instalaManipuladorModal(anterior_); }

    int executa(QDialog &dialogo) override
    {
        if (!primeiro_) {
            primeiro_ = &dialogo;
            exercita(dialogo);
            dialogo.hide();
            return QDialog::Rejected;
        }
        if (!vigia_.botao.isEmpty() && qobject_cast<FormLoc *>(&dialogo))
            vigia_.falhas << vigia_.botao + QStringLiteral(" abriu a lista ")
                                 + QString::fromLatin1(dialogo.metaObject()->className());
        dialogo.reject();
        return QDialog::Rejected;
    }
    QString escolhe(const PedidoEscolha &) override { return QString(); }

    int pressionados = 0;

private:
    void exercita(QDialog &form)
    {
        form.show();
        if (!teste::ativaJanela(&form))
            vigia_.falhas << QStringLiteral("a janela não ficou ativa");
        // The user types a value into every field he can type in (no field is left: typing
        // alone runs no rule).
        for (QLineEdit *e : form.findChildren<QLineEdit *>()) {
            if (!e->isVisibleTo(&form) || !e->isEnabled() || e->isReadOnly() || !e->inputMask().isEmpty())
                continue;
            e->setText(QStringLiteral("1"));
        }
        QList<QPointer<QAbstractButton>> botoes;
        for (QAbstractButton *b : form.findChildren<QAbstractButton *>())
            if (botaoQueGrava(b))
                botoes << b;
        for (const QPointer<QAbstractButton> &b : botoes) {
            if (!b || !form.isVisible() || !b->isVisibleTo(&form) || !b->isEnabled())
                continue;
            // The mouse on the button takes the focus first: leaving the field the cursor
            // was in runs that field's rules before the press, as it does for the user.
            if (QApplication::activeWindow() != &form)
                teste::ativaJanela(&form);
            b->setFocus(Qt::MouseFocusReason);
            QApplication::processEvents();
            if (!b || !form.isVisible() || !b->isEnabled())
                continue;
            vigia_.botao = b->objectName();
            b->click();
            vigia_.botao.clear();
            ++pressionados;
        }
    }

    Vigia &vigia_;
    ManipuladorModal *anterior_;
    QDialog *primeiro_ = nullptr;
};

class BotoesPrograma : public teste::ProgramaMontado {};

TEST_F(BotoesPrograma, GravarListarEConfirmarSoConferemEDeixamOQueFoiDigitado)
{
    int pressionados = 0;
    QStringList falhas;
    for (const QString &classe : formsRegistrados()) {
        if (tipoRegistro(classe) != TipoRegistro::Form)
            continue;
        QList<AjustesAbertura> ajustes{AjustesAbertura{}};
        if (ajustesAceitos(classe) & AceitaGrade) {
            AjustesAbertura a;
            a.Grade = true;
            ajustes << a;
        }
        for (const AjustesAbertura &a : ajustes) {
            RespondeUltimo msgs;
            teste::CapturaPrevia previas;   // a report asked for is prepared and closed
            Vigia vigia;
            PressionaBotoes modal(vigia);
            try {
                QPointer<QDialog> form = fabricaForm(classe)(principal_, a);
                if (!form)
                    continue;
                ExecutaModal(*form);
                delete form.data();
            } catch (const std::exception &e) {
                falhas << classe + QStringLiteral(": ") + QString::fromUtf8(e.what());
                continue;
            }
            pressionados += modal.pressionados;
            for (const QString &f : vigia.falhas)
                falhas << classe + (a.Grade ? QStringLiteral(" (grade)") : QString()) + QStringLiteral(": ") + f;
        }
    }
    EXPECT_TRUE(falhas.isEmpty()) << falhas.size() << " falhas:\n" << falhas.join(QLatin1Char('\n')).toStdString();
    // The sweep reached the buttons of the forms, not only their openings.
    EXPECT_GT(pressionados, 80);
}

} // namespace
