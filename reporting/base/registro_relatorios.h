#pragma once
// The report classes by name, so that a report can be made from the name its footer code
// gives (the layout designer does).
//
// Every report form derived from TFRPadraoRel registers itself under its class name
// ("TFRBanco") in its subsystem's registration function, which the program entry calls at
// start-up (a registration made by a static object of a static library would be dropped by
// the linker when nothing else refers to it):
//
//     void registraRelatoriosCadastros()
//     {
//         vx::rel::registraRelatorio<TFRBanco>(QStringLiteral("TFRBanco"));
//     }
//
// Names are matched without regard to letter case; registering a name again replaces the
// earlier registration.

#include <QString>
#include <QStringList>

#include <functional>

class QObject;

namespace vx::rel {

class TFRPadraoRel;

// Makes the report form with its owner (which deletes it when it goes).
using FabricaRelatorio = std::function<TFRPadraoRel *(QObject *dono)>;

void RegistraRelatorio(const QString &classe, FabricaRelatorio fabrica);
template <class R>
void RegistraRelatorio(const QString &classe)
{
    RegistraRelatorio(classe, [](QObject *dono) -> TFRPadraoRel * { return new R(dono); });
}
void RemoveRegistroRelatorio(const QString &classe);
bool RelatorioRegistrado(const QString &classe);
QStringList RelatoriosRegistrados();

// A new report form of the class; nullptr when the class is not registered or making it
// failed.  A form made without a name gets the class name less its leading "T"
// ("TFRBanco" -> "FRBanco"), the name its footer code and stored layouts are keyed on.
TFRPadraoRel *CriaRelatorio(const QString &classe, QObject *dono = nullptr);

} // namespace vx::rel
