/*
 * Keeps one process-wide table that maps a class name to the way it is opened: a factory, a
 * function returning an instance, or a function that does the whole work. The three registering
 * functions store a record through grava, or remove the class when handed an empty function. The
 * getters look the name up through procura and return a copy of the stored function. Storing or
 * removing a record moves a counter, so a reader need only compare numbers to notice a change.
 */
#include "core/menus/registro_formularios.h"

#include <QHash>

#include <optional>

namespace vx {

// Only the function that tipo names is filled, so asking for another kind yields an empty one;
// aceitos stays 0 except for factories.
struct RegistroForm {
    TipoRegistro tipo = TipoRegistro::Nenhum;
    FabricaForm fabrica;
    InstanciaForm instancia;
    ExecucaoForm execucao;
    unsigned aceitos = 0;
};

namespace {

// Looked up only on the GUI thread (registration at start-up, opening from the menus).
QHash<QString, RegistroForm> &registros()
{
    static QHash<QString, RegistroForm> r;
    return r;
}

int &versao()
{
    static int v = 0;
    return v;
}

void grava(const QString &classe, RegistroForm r)
{
    registros().insert(classe, std::move(r));
    ++versao();
}

// The pointer leads into the table itself: use or copy it before anything is registered or
// removed.
const RegistroForm *procura(const QString &classe)
{
    auto it = registros().constFind(classe);
    return it == registros().constEnd() ? nullptr : &it.value();
}

} // namespace

void RegistraForm(const QString &classe, FabricaForm fabrica, unsigned aceitos)
{
    RegistroForm r;
    // Decided before the move below, which may leave fabrica empty.
    r.tipo = fabrica ? TipoRegistro::Form : TipoRegistro::Nenhum;
    r.fabrica = std::move(fabrica);
    r.aceitos = aceitos;
    if (r.tipo == TipoRegistro::Nenhum)
        RemoveRegistroForm(classe);
    else
        grava(classe, std::move(r));
}

void RegistraFormUnico(const QString &classe, InstanciaForm instancia)
{
    if (!instancia) {
        RemoveRegistroForm(classe);
        return;
    }
    RegistroForm r;
    r.tipo = TipoRegistro::Unico;
    r.instancia = std::move(instancia);
    grava(classe, std::move(r));
}

void RegistraExecucao(const QString &classe, ExecucaoForm executa)
{
    if (!executa) {
        RemoveRegistroForm(classe);
        return;
    }
    RegistroForm r;
    r.tipo = TipoRegistro::Execucao;
    r.execucao = std::move(executa);
    grava(classe, std::move(r));
}

void RemoveRegistroForm(const QString &classe)
{
    // Removing an unknown class leaves the counter as it is.
    if (registros().remove(classe))
        ++versao();
}

TipoRegistro TipoRegistroDoForm(const QString &classe)
{
    const RegistroForm *r = procura(classe);
    return r ? r->tipo : TipoRegistro::Nenhum;
}

bool FormRegistrado(const QString &classe)
{
    return TipoRegistroDoForm(classe) != TipoRegistro::Nenhum;
}

unsigned AjustesAceitos(const QString &classe)
{
    const RegistroForm *r = procura(classe);
    return r ? r->aceitos : 0u;
}

QStringList FormsRegistrados()
{
    QStringList l = registros().keys();
    l.sort();
    return l;
}

int VersaoRegistro()
{
    return versao();
}

FabricaForm FabricaDoForm(const QString &classe)
{
    const RegistroForm *r = procura(classe);
    return r ? r->fabrica : FabricaForm();
}

InstanciaForm InstanciaDoForm(const QString &classe)
{
    const RegistroForm *r = procura(classe);
    return r ? r->instancia : InstanciaForm();
}

ExecucaoForm ExecucaoDoForm(const QString &classe)
{
    const RegistroForm *r = procura(classe);
    return r ? r->execucao : ExecucaoForm();
}

struct SubstituiRegistroForm::Anterior {
    std::optional<RegistroForm> registro;
};

SubstituiRegistroForm::SubstituiRegistroForm(const QString &classe)
    : classe_(classe), anterior_(std::make_unique<Anterior>())
{
    // Copied first, because the removal below destroys the record r points to.
    if (const RegistroForm *r = procura(classe))
        anterior_->registro = *r;
    RemoveRegistroForm(classe);
}

SubstituiRegistroForm::~SubstituiRegistroForm()
{
    // The counter moves forward here too; it never returns to its earlier value.
    if (anterior_->registro)
        grava(classe_, *anterior_->registro);
    else
        RemoveRegistroForm(classe_);
}

} // namespace vx
