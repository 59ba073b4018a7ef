#pragma once
// What every print path of the program shares when it sends something to a printer: why a
// printer cannot take a job, and telling the user when a print failed, with the reason,
// after which the caller asks nothing more (no "2ª cópia" after a failure).
//
//     if (!rel::ImprimeAvisando(*relatorio, saidaInstalada))
//         return;   // the user was told why
//     ... MsgSimNao("Deseja listar a 2ª cópia ?") ...

#include <QString>
#include <QStringList>

#include <functional>

class QPrinter;

namespace vx::rel {

class Relatorio;

// The printers installed on this computer.  Tests replace the list (an empty function puts
// the system's back), so that "no printer" is the same on every machine.
QStringList ImpressorasInstaladas();
void InstalaImpressorasInstaladas(std::function<QStringList()> lista);

// Why a job sent to these printer settings cannot start: no printer installed, the chosen
// printer gone, a PDF file without a name or whose folder is missing or not writable; empty
// when nothing is known against it.
QString MotivoContraImpressora(const QPrinter &p);

// True when no printer is installed and the settings name no PDF file to print to: the
// print can go nowhere, and the caller may offer the report's PDF instead.
bool SemImpressoraParaImprimir(const QPrinter &p);

// The message of a failed print: "Falha na impressão do relatório." and the reason.
void AvisaFalhaImpressao(const QString &motivo);

// Prints the report, through `saida` when given (a replaceable output that stands for the
// print), else Relatorio::imprime().  When the print failed (Relatorio::erroImpressao() is
// not empty) the user is told why and the result is false.
bool ImprimeAvisando(Relatorio &r, const std::function<void(Relatorio &)> &saida = {});

} // namespace vx::rel
