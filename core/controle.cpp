/*
 * Gives typed access to single columns of the settings row. The readers go through controle(),
 * which opens the dataset on first need, and then turn an empty column into the neutral value of
 * their type. The writers all go through GravaNoControle, which reopens the same shared dataset,
 * so a write also refreshes what later readers see.
 */
#include "core/controle.h"

#include "core/modulos/tfmodule.h"

#include <stdexcept>

namespace vx::Controle {

namespace {

db::DataSet &controle()
{
    // Reading before the data modules exist is a programming error, so it throws std::logic_error
    // instead of returning an empty value.
    if (!FModule)
        throw std::logic_error("os módulos de dados não foram criados");
    db::DataSet &ds = *FModule->IBDSControle;
    if (!ds.active())
        ds.open();
    return ds;
}

db::Campo &campo(const QString &coluna)
{
    return controle().campo(coluna);
}

} // namespace

QString TextoDoControle(const QString &coluna)
{
    return campo(coluna).asString();
}

bool SimDoControle(const QString &coluna)
{
    // The comparison is exact, including case: "sim" and "SIM" both count as no.
    return TextoDoControle(coluna) == QLatin1String("Sim");
}

int InteiroDoControle(const QString &coluna)
{
    const db::Campo &c = campo(coluna);
    return c.isNull() ? 0 : c.asInteger();
}

Fixo DecimalDoControle(const QString &coluna)
{
    const db::Campo &c = campo(coluna);
    return c.isNull() ? Fixo() : c.asFixo();
}

QDate DataDoControle(const QString &coluna)
{
    const db::Campo &c = campo(coluna);
    return c.isNull() ? QDate() : c.asDate();
}

void GravaNoControle(const QString &coluna, const QVariant &valor)
{
    // The row as the database holds it now: the modify statement writes every column, and
    // those read at login may since have been changed by another station.
    db::DataSet &ds = *FModule->IBDSControle;
    ds.close();
    ds.open();
    ds.edit();
    try {
        ds.campo(coluna).setValor(valor);
        ds.post();
    } catch (...) {
        // Leaves edit mode before passing the error on, so that the shared dataset is not left
        // with a half-made change.
        ds.cancel();
        throw;
    }
}

// Each of these is a full reread and post of its own, so saving two folders takes two separate
// writes.
void GravaDtBackup(const QDate &d) { GravaNoControle(QStringLiteral("DTBACKUP"), d); }
void GravaSisifDest(const QString &pasta) { GravaNoControle(QStringLiteral("SISIFDEST"), pasta); }
void GravaDiefDest(const QString &pasta) { GravaNoControle(QStringLiteral("DIEFDEST"), pasta); }
void GravaSefazCeDest(const QString &pasta) { GravaNoControle(QStringLiteral("SEFAZ_CEDEST"), pasta); }
void GravaNFeIn(const QString &pasta) { GravaNoControle(QStringLiteral("NFE_IN"), pasta); }
void GravaNFeOut(const QString &pasta) { GravaNoControle(QStringLiteral("NFE_OUT"), pasta); }

} // namespace vx::Controle
