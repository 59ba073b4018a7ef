#pragma once
// The forms the main menus open, found by class name.
//
// A menu item names the class of the form it opens ("TFPAPedInc"); the form's subsystem
// registers, under that name, how to make it.  An item whose form is not registered is
// shown disabled, so each subsystem enables its own items by registering its forms.
//
// Three kinds of registration:
//   - registraForm: a form made for one showing.  The opener makes it (with the main form
//     as parent), gives it its settings, shows it modally through vx::ExecutaModal and
//     deletes it.  The common case:
//
//         vx::registraForm<TFCLPJInc>();
//         vx::registraForm<TFPAPedInc>(vx::AceitaGrade | vx::AceitaTipoComiss,
//             [](TFPAPedInc &f, const vx::AjustesAbertura &a) {
//                 f.ComGrade = a.Grade;
//                 f.TipoComiss = a.TipoComiss;
//             });
//
//   - registraFormUnico: a form that lives for the whole run (company, users, about box,
//     database location); the opener only shows the instance the function returns.
//   - registraExecucao: anything else that a menu item starts by class name (a report
//     preview shown until it is closed); the function does the whole work.
//
// Registration belongs in one function per subsystem (registraFormulariosXxx()) called by
// the program entry before the menus are configured: a registration made by a static
// object of a static library is dropped by the linker when nothing else refers to it.
// Registering a class again replaces the earlier registration.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QDialog;
class QWidget;

namespace vx {

// The public settings an opener fills before showing a form; each form reads the ones
// it accepts and ignores the rest.
struct AjustesAbertura {
    bool Grade = false;       // work with the size grid
    QString TipoComiss;       // commission type of the settings row
    int ModoImpressao = 0;    // issued-document listing: 0 list, 1 cancel NF-e, 2 resend e-mail
};

// Which settings a form accepts (documents the registration; the openers check that a
// grid-twin item's form takes the grid flag).
enum AjusteAceito : unsigned {
    AceitaGrade = 1u,
    AceitaTipoComiss = 2u,
    AceitaModoImpressao = 4u,
};

enum class TipoRegistro { Nenhum, Form, Unico, Execucao };

using FabricaForm = std::function<QDialog *(QWidget *pai, const AjustesAbertura &ajustes)>;
using InstanciaForm = std::function<QDialog *()>;
using ExecucaoForm = std::function<void(QWidget *pai, const AjustesAbertura &ajustes)>;

void RegistraForm(const QString &classe, FabricaForm fabrica, unsigned aceitos = 0);
void RegistraFormUnico(const QString &classe, InstanciaForm instancia);
void RegistraExecucao(const QString &classe, ExecucaoForm executa);

// Convenience: F made with `new F(pai)`, then aplica(form, ajustes) when given.  The
// class name is F's meta-object name without its namespace, as the menu items name it.
template <class F>
void RegistraForm(unsigned aceitos = 0,
                  std::function<void(F &, const AjustesAbertura &)> aplica = {})
{
    RegistraForm(QString::fromLatin1(F::staticMetaObject.className()).section(QStringLiteral("::"), -1),
                 [aplica](QWidget *pai, const AjustesAbertura &a) -> QDialog * {
                     auto *f = new F(pai);
                     if (aplica)
                         aplica(*f, a);
                     return f;
                 },
                 aceitos);
}

// F made with `new F(pai)`, registered under the name the menu items give: the class name
// without its namespace, which the meta-object's name carries.  aplica(form, ajustes), when
// given, hands the form the settings it accepts.
template <class F>
void RegistraFormComo(const char *classe, unsigned aceitos = 0,
                      std::function<void(F &, const AjustesAbertura &)> aplica = {})
{
    RegistraForm(
        QString::fromLatin1(classe),
        [aplica](QWidget *pai, const AjustesAbertura &a) -> QDialog * {
            auto *f = new F(pai);
            if (aplica)
                aplica(*f, a);
            return f;
        },
        aceitos);
}

void RemoveRegistroForm(const QString &classe);

TipoRegistro TipoRegistroDoForm(const QString &classe);
bool FormRegistrado(const QString &classe);
unsigned AjustesAceitos(const QString &classe);
QStringList FormsRegistrados();

// Increases with every registration or removal (menus refresh their enabled items when it
// moved).
int VersaoRegistro();

// The registered ways of opening a class (empty functions when not registered that way).
FabricaForm FabricaDoForm(const QString &classe);
InstanciaForm InstanciaDoForm(const QString &classe);
ExecucaoForm ExecucaoDoForm(const QString &classe);

// For tests: keeps the registration of a class as it was and leaves the class
// unregistered; the test registers what it needs; the destructor puts the earlier
// registration (or none) back.
class SubstituiRegistroForm {
public:
    explicit SubstituiRegistroForm(const QString &classe);
    ~SubstituiRegistroForm();
    SubstituiRegistroForm(const SubstituiRegistroForm &) = delete;
    SubstituiRegistroForm &operator=(const SubstituiRegistroForm &) = delete;

    struct Anterior;

private:
    QString classe_;
    std::unique_ptr<Anterior> anterior_;
};

} // namespace vx
