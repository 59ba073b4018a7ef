/*
 * Keeps one table of factories for the whole program and makes report forms from it by class name.
 * The key is the name trimmed and upper-cased, so storing, removing and looking up must all build
 * it the same way.
 */
#include "reporting/base/registro_relatorios.h"

#include "reporting/base/TFRPadraoRel.h"

#include <QHash>

#include <exception>

namespace vx::rel {

namespace {

struct Registro {
    QString classe;
    FabricaRelatorio fabrica;
};

QHash<QString, Registro> &registros()
{
    // Built at the first call, so it is ready however early a registration comes.
    static QHash<QString, Registro> r;
    return r;
}

} // namespace

void RegistraRelatorio(const QString &classe, FabricaRelatorio fabrica)
{
    if (classe.trimmed().isEmpty() || !fabrica)
        return;
    registros().insert(classe.trimmed().toUpper(), Registro{classe.trimmed(), std::move(fabrica)});
}

void RemoveRegistroRelatorio(const QString &classe)
{
    registros().remove(classe.trimmed().toUpper());
}

bool RelatorioRegistrado(const QString &classe)
{
    return registros().contains(classe.trimmed().toUpper());
}

QStringList RelatoriosRegistrados()
{
    QStringList r;
    for (const Registro &reg : std::as_const(registros()))
        r << reg.classe;
    r.sort(Qt::CaseInsensitive);
    return r;
}

TFRPadraoRel *CriaRelatorio(const QString &classe, QObject *dono)
{
    const auto it = registros().constFind(classe.trimmed().toUpper());
    if (it == registros().constEnd())
        return nullptr;
    TFRPadraoRel *r = nullptr;
    // A standard exception from the form's constructor becomes a null result; one of another type
    // passes through to the caller.
    try {
        r = it->fabrica(dono);
    } catch (const std::exception &) {
        return nullptr;
    }
    // A form still bearing the base form's name counts as unnamed; a name its constructor chose is
    // kept.
    if (r && (r->objectName().isEmpty() || r->objectName() == QLatin1String("FRPadraoRel")))
        r->setObjectName(it->classe.startsWith(QLatin1Char('T'), Qt::CaseInsensitive) ? it->classe.mid(1) : it->classe);
    return r;
}

} // namespace vx::rel
