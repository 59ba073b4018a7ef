/*
 * Loads the Qt translation once per process: the static pointer is set only after a successful
 * load, so a later call returns true at once and a failed one can be tried again.
 */
#include "core/principal/traducoes.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace vx {

QString PastaTraducoesQt()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool CarregaTraducoesQt()
{
    static QTranslator *tradutor = nullptr;
    if (tradutor)
        return true;
    if (!QCoreApplication::instance())
        return false;
    auto *t = new QTranslator(QCoreApplication::instance());
    // "qtbase_pt_BR.qm", falling back to "qtbase_pt.qm" where only that one is shipped.
    if (!t->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                 PastaTraducoesQt())) {
        delete t;
        return false;
    }
    // The application keeps only the pointer, so the translator must outlive this call.
    QCoreApplication::installTranslator(t);
    tradutor = t;
    return true;
}

} // namespace vx
