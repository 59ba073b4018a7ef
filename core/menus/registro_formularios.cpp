#include "core/menus/registro_formularios.h"

#include <QHash>

#include <optional>

namespace vx {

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

const RegistroForm *procura(const QString &classe)
{
    auto it = registros().constFind(classe);
    return it == registros().constEnd() ? nullptr : &it.value();
}

} // namespace

void registraForm(const QString &classe, FabricaForm fabrica, unsigned aceitos)
{
    RegistroForm r;
    r.tipo = fabrica ? TipoRegistro::Form : TipoRegistro::Nenhum;
    r.fabrica = std::move(fabrica);
    r.aceitos = aceitos;
    if (r.tipo == TipoRegistro::Nenhum)
        removeRegistroForm(classe);
    else
        grava(classe, std::move(r));
}

void registraFormUnico(const QString &classe, InstanciaForm instancia)
{
    if (!instancia) {
        removeRegistroForm(classe);
        return;
    }
    RegistroForm r;
    r.tipo = TipoRegistro::Unico;
    r.instancia = std::move(instancia);
    grava(classe, std::move(r));
}

void registraExecucao(const QString &classe, ExecucaoForm executa)
{
    if (!executa) {
        removeRegistroForm(classe);
        return;
    }
    RegistroForm r;
    r.tipo = TipoRegistro::Execucao;
    r.execucao = std::move(executa);
    grava(classe, std::move(r));
}

void removeRegistroForm(const QString &classe)
{
    if (registros().remove(classe))
        ++versao();
}

TipoRegistro tipoRegistro(const QString &classe)
{
    const RegistroForm *r = procura(classe);
    return r ? r->tipo : TipoRegistro::Nenhum;
}

bool formRegistrado(const QString &classe)
{
    return tipoRegistro(classe) != TipoRegistro::Nenhum;
}

unsigned ajustesAceitos(const QString &classe)
{
    const RegistroForm *r = procura(classe);
    return r ? r->aceitos : 0u;
}

QStringList formsRegistrados()
{
    QStringList l = registros().keys();
    l.sort();
    return l;
}

int versaoRegistro()
{
    return versao();
}

FabricaForm fabricaForm(const QString &classe)
{
    const RegistroForm *r = procura(classe);
    return r ? r->fabrica : FabricaForm();
}

InstanciaForm instanciaForm(const QString &classe)
{
    const RegistroForm *r = procura(classe);
    return r ? r->instancia : InstanciaForm();
}

ExecucaoForm execucaoForm(const QString &classe)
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
    if (const RegistroForm *r = procura(classe))
        anterior_->registro = *r;
    removeRegistroForm(classe);
}

SubstituiRegistroForm::~SubstituiRegistroForm()
{
    if (anterior_->registro)
        grava(classe_, *anterior_->registro);
    else
        removeRegistroForm(classe_);
}

} // namespace vx
