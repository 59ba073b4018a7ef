// Every form the menus open, with a value put into each of its fields of every kind (plain
// and masked edits, combos, check boxes, dates, memos, the editable cells of its grids), and
// each of its save, print and confirm buttons pressed: by a click after leaving the field, and
// by its accelerator straight after typing in a field (the field never left first).  The
// button may run the fields' checks, never an action on leaving a field other than the one it
// completes (a lookup, a recomputation, a reset); a check rewrites at most its own field, so
// no typed value changes under another field's check; and no lookup list opens.  Whatever
// the button then does with the values (refuse, store, print) is the form's own business and
// is answered "no" wherever it asks.  (The rows a save stores are read back by the
// whole-program paths, caminho.h, pressed the same ways.)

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
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QHash>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <exception>

using namespace vx;

namespace {

// Answers every message with its last button ("Não", "Cancelar", "Ok").
class RespondeUltimo : public CanalMensagens {
public:
    RespondeUltimo() : anterior_(InstalaCanalMensagens(this)) {}
    ~RespondeUltimo() override { InstalaCanalMensagens(anterior_); }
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
    Vigia() : anterior_(InstalaObservadorRegras(this)) {}
    ~Vigia() override { InstalaObservadorRegras(anterior_); }

    void antes(FormBase &form, QWidget *campo, Tipo tipo) override
    {
        if (botao.isEmpty())
            return;
        if (completado(campo) && tipo == Tipo::Acao)
            ++emAcaoCompletada_;
        if (tipo == Tipo::Acao && !completado(campo))
            falhas << botao + QStringLiteral(" executou a ação de saída de ") + campo->objectName();
        pilha_.append(textos(form));
    }
    void depois(FormBase &form, QWidget *campo, Tipo tipo, bool) override
    {
        if (botao.isEmpty() || pilha_.isEmpty())
            return;
        const QHash<QLineEdit *, QString> antes = pilha_.takeLast();
        // The field the press completes does what leaving it does (fills, recomputes, opens
        // the lookup list of a code it does not find).
        if (completado(campo)) {
            if (tipo == Tipo::Acao && emAcaoCompletada_ > 0)
                --emAcaoCompletada_;
            return;
        }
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
    QPointer<QWidget> concluindo;   // the field the press completes (pressed from it)
    QStringList falhas;
    // The rule running is that of the field the press completes (its own, or its panel's).
    bool completado(const QWidget *campo) const
    {
        return concluindo && campo && (campo == concluindo.data() || campo->isAncestorOf(concluindo));
    }
    bool emAcaoCompletada() const { return emAcaoCompletada_ > 0; }

private:
    ObservadorRegras *anterior_;
    QList<QHash<QLineEdit *, QString>> pilha_;
    int emAcaoCompletada_ = 0;
};

// Shows the form under test, types into its fields and presses its buttons; any dialog
// opened meanwhile is closed at once, and a lookup list opened by a press is a fault.
enum class Pressao { CliqueAposSair, AceleradorAposDigitar };

// The letter after the "&" of a button's or label's text.
Qt::Key teclaDoAcelerador(const QWidget *w)
{
    QString texto;
    if (auto *b = qobject_cast<const QAbstractButton *>(w))
        texto = b->text();
    else if (auto *l = qobject_cast<const QLabel *>(w))
        texto = l->text();
    const QKeySequence s = QKeySequence::mnemonic(texto);
    return s.isEmpty() ? Qt::Key_unknown : Qt::Key(s[0].key());
}

// The button's accelerator, when no other control the user sees on its window has it.
Qt::Key aceleradorUnico(QWidget &form, QAbstractButton *botao)
{
    const Qt::Key k = teclaDoAcelerador(botao);
    if (k == Qt::Key_unknown)
        return k;
    for (QWidget *w : form.findChildren<QWidget *>()) {
        if (w == botao || w->window() != &form || !w->isVisible())
            continue;
        if ((qobject_cast<QAbstractButton *>(w) || qobject_cast<QLabel *>(w)) && teclaDoAcelerador(w) == k)
            return Qt::Key_unknown;
    }
    return k;
}

// A field of the form itself (not the line edit of a combo or spin box).
bool campoDoForm(QWidget *w, QWidget *form)
{
    for (QWidget *p = w->parentWidget(); p && p != form; p = p->parentWidget())
        if (qobject_cast<QComboBox *>(p) || qobject_cast<QAbstractSpinBox *>(p) || qobject_cast<QAbstractItemView *>(p))
            return false;
    return true;
}

// A value in every field the user can change, of every kind (no field is left: putting a
// value runs no exit rule).
void preencheCampos(QDialog &form)
{
    auto aberto = [&form](QWidget *w) { return w->isVisibleTo(&form) && w->isEnabled() && campoDoForm(w, &form); };
    for (QLineEdit *e : form.findChildren<QLineEdit *>()) {
        if (!aberto(e) || e->isReadOnly())
            continue;
        if (e->inputMask().isEmpty()) {
            e->setText(QStringLiteral("1"));
        } else {
            // Every blank of the mask filled with "1" (a date 11/11/11, a code 1.111).
            e->setText(QString(e->inputMask().size(), QLatin1Char('1')));
        }
    }
    for (QComboBox *cb : form.findChildren<QComboBox *>())
        if (aberto(cb) && cb->count() > 1)
            cb->setCurrentIndex(cb->count() - 1);
    for (QCheckBox *ch : form.findChildren<QCheckBox *>())
        if (aberto(ch))
            ch->setChecked(!ch->isChecked());
    for (QDateEdit *de : form.findChildren<QDateEdit *>())
        if (aberto(de) && !de->isReadOnly())
            de->setDate(de->date().addDays(1));
    for (QPlainTextEdit *pt : form.findChildren<QPlainTextEdit *>())
        if (aberto(pt) && !pt->isReadOnly())
            pt->setPlainText(QStringLiteral("1"));
    for (QTextEdit *te : form.findChildren<QTextEdit *>())
        if (aberto(te) && !te->isReadOnly())
            te->setPlainText(QStringLiteral("1"));
    for (QTableWidget *g : form.findChildren<QTableWidget *>()) {
        if (!aberto(g) || g->editTriggers() == QAbstractItemView::NoEditTriggers)
            continue;
        for (int c = 0; g->rowCount() > 0 && c < g->columnCount(); ++c)
            if (QTableWidgetItem *i = g->item(0, c); i && (i->flags() & Qt::ItemIsEditable))
                i->setText(QStringLiteral("1"));
    }
}

// The field the user types in before pressing from it: the form's first plain edit open to
// him in its tab order.
QLineEdit *campoDeDigitar(QDialog &form)
{
    for (QWidget *w = form.nextInFocusChain(); w && w != &form; w = w->nextInFocusChain()) {
        auto *e = qobject_cast<QLineEdit *>(w);
        if (e && e->window() == &form && e->isVisible() && e->isEnabled() && !e->isReadOnly()
            && e->inputMask().isEmpty() && (e->focusPolicy() & Qt::TabFocus) && campoDoForm(e, &form))
            return e;
    }
    return nullptr;
}

class PressionaBotoes : public ManipuladorModal {
public:
    PressionaBotoes(Vigia &vigia, Pressao pressao)
        : vigia_(vigia), pressao_(pressao), anterior_(InstalaManipuladorModal(this))
    {
    }
    ~PressionaBotoes() override { InstalaManipuladorModal(anterior_); }

    int executa(QDialog &dialogo) override
    {
        if (!primeiro_) {
            primeiro_ = &dialogo;
            exercita(dialogo);
            dialogo.hide();
            return QDialog::Rejected;
        }
        if (!vigia_.botao.isEmpty() && !vigia_.emAcaoCompletada() && qobject_cast<FormLoc *>(&dialogo))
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
        if (!teste::AtivaJanela(&form))
            vigia_.falhas << QStringLiteral("a janela não ficou ativa");
        preencheCampos(form);
        QList<QPointer<QAbstractButton>> botoes;
        for (QAbstractButton *b : form.findChildren<QAbstractButton *>())
            if (botaoQueGrava(b))
                botoes << b;
        for (const QPointer<QAbstractButton> &b : botoes) {
            if (!b || !form.isVisible() || !b->isVisibleTo(&form) || !b->isEnabled())
                continue;
            if (QApplication::activeWindow() != &form)
                teste::AtivaJanela(&form);
            if (pressao_ == Pressao::AceleradorAposDigitar) {
                pressionaDoCampo(form, b);
                continue;
            }
            // The mouse on the button takes the focus first: leaving the field the cursor
            // was in runs that field's rules before the press, as it does for the user.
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

    // A key typed in the form's first plain edit, then the button's accelerator from there:
    // the press completes that field (its check, then its action) and nothing else.
    void pressionaDoCampo(QDialog &form, const QPointer<QAbstractButton> &b)
    {
        const Qt::Key tecla = aceleradorUnico(form, b);
        QLineEdit *campo = tecla == Qt::Key_unknown ? nullptr : campoDeDigitar(form);
        if (!campo)
            return;
        campo->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        if (!b || !form.isVisible() || QApplication::focusWidget() != campo || !b->isEnabled())
            return;
        campo->end(false);
        QTest::keyClick(campo, Qt::Key_1);
        if (!b || !form.isVisible() || QApplication::focusWidget() != campo || !b->isEnabled())
            return;
        vigia_.botao = b->objectName();
        vigia_.concluindo = campo;
        QTest::keyClick(campo, tecla, Qt::AltModifier);
        // The accelerator shows the press a moment before the click.
        if (!QTest::qWaitFor([&b] { return !b || !b->isDown(); }, 2000))
            vigia_.falhas << b->objectName() + QStringLiteral(" ficou pressionado");
        vigia_.botao.clear();
        vigia_.concluindo = nullptr;
        ++pressionados;
    }

    Vigia &vigia_;
    Pressao pressao_;
    ManipuladorModal *anterior_;
    QDialog *primeiro_ = nullptr;
};

class BotoesPrograma : public teste::ProgramaMontado {
protected:
    // Every registered form opened and its buttons pressed the given way; the failures seen
    // and the number of presses made.
    QStringList varre(Pressao pressao, int &pressionados);
};

QStringList BotoesPrograma::varre(Pressao pressao, int &pressionados)
{
    QStringList falhas;
    for (const QString &classe : FormsRegistrados()) {
        if (TipoRegistroDoForm(classe) != TipoRegistro::Form)
            continue;
        QList<AjustesAbertura> ajustes{AjustesAbertura{}};
        if (AjustesAceitos(classe) & AceitaGrade) {
            AjustesAbertura a;
            a.Grade = true;
            ajustes << a;
        }
        for (const AjustesAbertura &a : ajustes) {
            RespondeUltimo msgs;
            teste::CapturaPrevia previas;   // a report asked for is prepared and closed
            Vigia vigia;
            PressionaBotoes modal(vigia, pressao);
            try {
                QPointer<QDialog> form = FabricaDoForm(classe)(principal_, a);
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
    return falhas;
}

TEST_F(BotoesPrograma, GravarListarEConfirmarSoConferemEDeixamOQueFoiDigitado)
{
    int pressionados = 0;
    const QStringList falhas = varre(Pressao::CliqueAposSair, pressionados);
    EXPECT_TRUE(falhas.isEmpty()) << falhas.size() << " falhas:\n" << falhas.join(QLatin1Char('\n')).toStdString();
    // The sweep reached the buttons of the forms, not only their openings.
    EXPECT_GT(pressionados, 80);
}

// The same buttons pressed by their accelerators straight after typing in a field: the press
// completes that field and no other rule acts.
TEST_F(BotoesPrograma, AceleradorAposDigitarSoConcluiOCampoDigitado)
{
    int pressionados = 0;
    const QStringList falhas = varre(Pressao::AceleradorAposDigitar, pressionados);
    EXPECT_TRUE(falhas.isEmpty()) << falhas.size() << " falhas:\n" << falhas.join(QLatin1Char('\n')).toStdString();
    // The save, print and confirm buttons with an accelerator of their own.
    EXPECT_GE(pressionados, 8);
}

} // namespace
