// Every numeric field of every form the menus open, made as the program makes it on a fresh
// database: typed one more integer digit than its column holds, "1e15", a letter, "-1" and
// "0", key by key, and checked as a save checks it (the field's check, confereRegra).  What
// the field accepts is what was typed (its text reads as that number); what cannot be the
// number typed (too many digits, an exponent, a letter, a minus the field takes not) is
// refused with a message naming the field, never taken as another number.  And every text
// field stored in a column of the catalogue takes no more characters than the column keeps.
// The failures are reported per form.

#include "core/mensagens.h"
#include "support/responde_tudo.h"
#include "core/menus/registro_formularios.h"
#include "core/ui/campos.h"
#include "core/ui/formbase.h"
#include "core/schema/catalogo.h"
#include "core/ui/modal.h"
#include "programa/programa_montado.h"

#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <exception>
#include <map>

using namespace vx;

namespace campos_numericos_programa {
namespace {

using Mensagens = teste::RespondeTudo;

struct Entrada {
    QString texto;
    bool impossivel;   // no number a column holds: must be refused
};

// What is wrong with one field given one entry; empty when it behaved.
QString confere(FormBase &form, QLineEdit *campo, const Entrada &e, Mensagens &msgs, int *refusas)
{
    msgs.textos.clear();
    form.semSaidas([&] { campo->setFocus(Qt::TabFocusReason); });
    campo->selectAll();
    campo->del();
    QTest::keyClicks(campo, e.texto);
    const QString digitado = campo->text();
    // A field that takes no more characters (its maximum length) refused the keys past it
    // as they were typed: what it took is what was typed.
    Entrada tomada = e;
    if (digitado.size() < e.texto.size() && digitado.size() == campo->maxLength()) {
        tomada.texto = digitado;
        const std::optional<Fixo> v = ValorDigitado(digitado);
        tomada.impossivel = !v || !form.faixaDe(campo).contem(*v);
    }
    const bool aceito = form.confereRegra(campo);
    const QString nome = NomeCampo(campo);
    QString erro;
    if (aceito) {
        if (tomada.impossivel) {
            erro = QStringLiteral("\"%1\" accepted as \"%2\"").arg(e.texto, campo->text());
        } else {
            // What the field holds now reads as what was typed.
            const std::optional<Fixo> tinha = ValorDigitado(tomada.texto);
            const std::optional<Fixo> ficou = ValorDigitado(campo->text());
            if (!ficou || !tinha || *ficou != *tinha)
                erro = QStringLiteral("\"%1\" typed, \"%2\" kept").arg(e.texto, campo->text());
        }
    } else {
        ++*refusas;
        bool nomeia = false;
        for (const QString &m : std::as_const(msgs.textos))
            nomeia = nomeia || m.contains(QLatin1Char('"') + nome + QLatin1Char('"'));
        // A field's own refusal of a value its column holds ("0" where the form asks for
        // one) is the form's rule; what cannot be a number must be refused naming it.
        if (tomada.impossivel && !nomeia)
            erro = QStringLiteral("\"%1\" (typed \"%2\") refused without naming \"%3\": %4")
                       .arg(e.texto, digitado, nome, msgs.textos.join(QStringLiteral(" | ")));
    }
    return erro;
}

class CamposNumericos : public ManipuladorModal {
public:
    CamposNumericos() : anterior_(InstalaManipuladorModal(this)) {}
    ~CamposNumericos() override { InstalaManipuladorModal(anterior_); }

    int executa(QDialog &dialogo) override
    {
        if (emForm_) {
            // A lookup list or dialog a field's check opened: closed at once.
            dialogo.reject();
            return QDialog::Rejected;
        }
        emForm_ = true;
        auto *form = qobject_cast<FormBase *>(&dialogo);
        if (form && AtivaJanela(&dialogo))
            varre(*form);
        dialogo.reject();
        emForm_ = false;
        return QDialog::Rejected;
    }
    QString escolhe(const PedidoEscolha &) override { return QString(); }

    QStringList falhas;
    int campos = 0;
    int textos = 0;
    int entradas = 0;
    int refusas = 0;

private:
    static bool AtivaJanela(QDialog *d)
    {
        d->activateWindow();
        return QTest::qWaitForWindowActive(d, 5000);
    }

    void varre(FormBase &form)
    {
        Mensagens msgs;
        for (QLineEdit *campo : form.camposNumericos()) {
            if (!campo || campo->window() != &form)
                continue;
            mostraPagina(form, campo);
            if (!campo->isVisibleTo(&form) || !campo->isEnabled() || campo->isReadOnly())
                continue;
            ++campos;
            const QString antes = campo->text();
            const int digitos = form.faixaDe(campo).digitosInteiros();
            const Entrada entradas[] = {
                {QString(digitos + 1, QLatin1Char('9')), true},
                {QStringLiteral("1e15"), true},
                {QStringLiteral("a"), true},
                {QStringLiteral("-1"), !negativoPermitido(campo)},
                {QStringLiteral("0"), false},
            };
            for (const Entrada &e : entradas) {
                if (!form.isVisible() || !campo->isVisible())
                    break;
                ++this->entradas;
                const QString erro = confere(form, campo, e, msgs, &refusas);
                if (!erro.isEmpty())
                    falhas << campo->objectName() + QStringLiteral(": ") + erro;
            }
            form.semSaidas([&] { campo->setText(antes); });
        }
        for (QLineEdit *campo : form.findChildren<QLineEdit *>())
            confereTexto(form, campo);
    }

    // A text field with its column: one character more than the column keeps, typed, is
    // not taken.
    void confereTexto(FormBase &form, QLineEdit *campo)
    {
        const QString coluna = form.colunaDe(campo);
        const schema::Tabela *t = schema::TabelaDoCatalogo(coluna.section(QLatin1Char('.'), 0, 0));
        const schema::Coluna *c = t ? t->coluna(coluna.section(QLatin1Char('.'), 1)) : nullptr;
        if (!c || c->tamanho <= 0 || form.camposNumericos().contains(campo) || !campo->inputMask().isEmpty())
            return;
        mostraPagina(form, campo);
        if (campo->window() != &form || !campo->isVisibleTo(&form) || !campo->isEnabled() || campo->isReadOnly())
            return;
        ++textos;
        const QString antes = campo->text();
        form.semSaidas([&] {
            campo->setFocus(Qt::TabFocusReason);
            campo->selectAll();
            campo->del();
        });
        QTest::keyClicks(campo, QString(c->tamanho + 1, QLatin1Char('A')));
        if (campo->text().size() > c->tamanho)
            falhas << QStringLiteral("%1: %2 characters kept, %3 holds %4")
                          .arg(campo->objectName())
                          .arg(campo->text().size())
                          .arg(coluna)
                          .arg(c->tamanho);
        form.semSaidas([&] { campo->setText(antes); });
    }

    // The page of a page control that holds the field, brought up (when it can be).
    static void mostraPagina(FormBase &form, QWidget *campo)
    {
        for (QWidget *p = campo; p && p != &form; p = p->parentWidget()) {
            QWidget *pilha = p->parentWidget();
            if (auto *paginas = qobject_cast<QTabWidget *>(pilha ? pilha->parentWidget() : nullptr)) {
                const int i = paginas->indexOf(p);
                if (i >= 0 && paginas->isTabEnabled(i))
                    form.semSaidas([&] { paginas->setCurrentIndex(i); });
            }
        }
    }

    static bool negativoPermitido(const QLineEdit *campo)
    {
        const auto *v = qobject_cast<const ValidadorNumerico *>(campo->validator());
        return v && v->negativoPermitido();
    }

    bool emForm_ = false;
    ManipuladorModal *anterior_;
};

class CamposNumericosPrograma : public teste::ProgramaMontado {};

TEST_F(CamposNumericosPrograma, CadaCampoNumericoRecusaOQueNaoPodeSerODigitadoNomeandoOCampo)
{
    std::map<QString, QStringList> porForm;
    int forms = 0, campos = 0, entradas = 0, refusas = 0, textos = 0;
    for (const QString &classe : FormsRegistrados()) {
        if (TipoRegistroDoForm(classe) != TipoRegistro::Form)
            continue;
        for (const bool grade : {false, true}) {
            if (grade && !(AjustesAceitos(classe) & AceitaGrade))
                continue;
            AjustesAbertura ajustes;
            ajustes.Grade = grade;
            CamposNumericos varredura;
            Mensagens msgs;   // what opening the form says
            try {
                QPointer<QDialog> form = FabricaDoForm(classe)(principal_, ajustes);
                ASSERT_TRUE(form);
                ExecutaModal(*form);
                delete form.data();
            } catch (const std::exception &e) {
                ADD_FAILURE() << classe.toStdString() << ": " << e.what();
                continue;
            }
            ++forms;
            campos += varredura.campos;
            textos += varredura.textos;
            entradas += varredura.entradas;
            refusas += varredura.refusas;
            if (!varredura.falhas.isEmpty())
                porForm[classe + (grade ? QStringLiteral(" (grade)") : QString())] << varredura.falhas;
        }
    }
    for (const auto &[form, falhas] : porForm)
        ADD_FAILURE() << form.toStdString() << ":\n  " << falhas.join(QStringLiteral("\n  ")).toStdString();
    RecordProperty("forms", forms);
    RecordProperty("campos", campos);
    RecordProperty("entradas", entradas);
    RecordProperty("recusas", refusas);
    RecordProperty("textos", textos);
    std::printf("%d forms, %d numeric fields, %d entries, %d refused; %d text fields\n", forms, campos, entradas, refusas,
                textos);
    EXPECT_GT(forms, 100);
    EXPECT_GT(campos, 100);
}

} // namespace
} // namespace campos_numericos_programa
