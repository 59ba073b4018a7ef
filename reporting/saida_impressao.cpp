/*
 * Decides whether a print can start and reports one that failed. The checks read the printer
 * settings and the list of printers, which comes from an installed function or else from Qt, and
 * answer with a reason in the user's language, empty when there is none. Printing itself is judged
 * afterwards, by the error text left in the report.
 */
#include "reporting/saida_impressao.h"

#include "core/mensagens.h"
#include "reporting/relatorio.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>

namespace vx::rel {

namespace {

std::function<QStringList()> &listaInstalada()
{
    // Built on first use, so a list can be installed even during static initialisation.
    static std::function<QStringList()> f;
    return f;
}

} // namespace

QStringList ImpressorasInstaladas()
{
    return listaInstalada() ? listaInstalada()() : QPrinterInfo::availablePrinterNames();
}

void InstalaImpressorasInstaladas(std::function<QStringList()> lista)
{
    listaInstalada() = std::move(lista);
}

namespace {

// Without any printer the system's printer is a PDF writer without a file (or, after the
// print dialog, with a folder for one): that is no printer, not a file the user forgot.
bool semArquivoPdf(const QPrinter &p)
{
    const QString arquivo = p.outputFileName();
    return arquivo.isEmpty() || arquivo.endsWith(QLatin1Char('/')) || QFileInfo(arquivo).isDir();
}

} // namespace

bool SemImpressoraParaImprimir(const QPrinter &p)
{
    // With no printers, PDF output to "/tmp/a.pdf" gives false, but to "/tmp/" gives true.
    return ImpressorasInstaladas().isEmpty() && (p.outputFormat() != QPrinter::PdfFormat || semArquivoPdf(p));
}

QString MotivoContraImpressora(const QPrinter &p)
{
    if (p.outputFormat() == QPrinter::PdfFormat) {
        const QString arquivo = p.outputFileName();
        // Must precede the folder tests: an existing writable folder given as "/tmp/" would pass
        // them all.
        if (semArquivoPdf(p))
            return ImpressorasInstaladas().isEmpty() ? QStringLiteral("Nenhuma impressora está instalada neste computador.")
                                                     : QStringLiteral("Não foi informado o arquivo para imprimir.");
        const QFileInfo info(arquivo);
        const QFileInfo pasta(info.absolutePath());
        if (!pasta.isDir())
            return QStringLiteral("A pasta \"%1\" não existe.").arg(QDir::toNativeSeparators(pasta.filePath()));
        // An existing file is overwritten, so its own permission counts; a new one needs a
        // writable folder.
        if (info.exists() ? !info.isWritable() : !pasta.isWritable())
            return QStringLiteral("Sem permissão para gravar o arquivo \"%1\".").arg(QDir::toNativeSeparators(arquivo));
        return QString();
    }
    const QStringList impressoras = ImpressorasInstaladas();
    if (impressoras.isEmpty())
        return QStringLiteral("Nenhuma impressora está instalada neste computador.");
    // Settings that name no printer pass here.
    if (!p.printerName().isEmpty() && !impressoras.contains(p.printerName()))
        return QStringLiteral("A impressora \"%1\" não está disponível.").arg(p.printerName());
    return QString();
}

void AvisaFalhaImpressao(const QString &motivo)
{
    MsgErro(QStringLiteral("Falha na impressão do relatório.\r\r") + motivo);
}

bool ImprimeAvisando(Relatorio &r, const std::function<void(Relatorio &)> &saida)
{
    if (saida)
        saida(r);
    else
        r.imprime();
    // Read after either path, so a replacement output must leave its error in the report to be
    // noticed.
    if (r.erroImpressao().isEmpty())
        return true;
    AvisaFalhaImpressao(r.erroImpressao());
    return false;
}

} // namespace vx::rel
