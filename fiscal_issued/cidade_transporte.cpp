/*
 * Fills a city field and its state field together from one Munic row: a key press clears or keeps
 * the pair, an exact lookup follows, and the list opens only when that finds nothing.
 */
#include "fiscal_issued/cidade_transporte.h"

#include "core/db/campo.h"
#include "core/db/dataset.h"
#include "core/modulos/modulos.h"
#include "core/ui/modal.h"
#include "parties/loc/tfcidadeloc.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace vx {

bool BuscaCidadeTransporte(QWidget *pai, QLineEdit *cidade, QLineEdit *uf, const QString *inicioBusca)
{
    db::DataSet *m = FModuleSif->IBDSMunic;
    m->close();
    m->limpaParametros();
    m->setSql(QStringList{QStringLiteral("select * from Munic"), QStringLiteral("where Cidade = cast(:C as varchar(60))"),
                          QStringLiteral("and UF = cast(:U as varchar(2))")});
    m->setParametro(QStringLiteral("C"), cidade->text().trimmed());
    m->setParametro(QStringLiteral("U"), uf->text().trimmed());
    m->open();
    if (m->isEmpty()) {
        TFCidadeLoc lista(pai);
        if (inicioBusca)
            lista.iniciaBusca(*inicioBusca);
        // The fields are filled below from this same dataset, so a choice counts only if a row is
        // there; otherwise both keep their present text.
        if (ExecutaModal(lista) != FormLoc::Escolhido || m->isEmpty())
            return false;
    }
    cidade->setText(m->campo(QStringLiteral("CIDADE")).asString());
    uf->setText(m->campo(QStringLiteral("UF")).asString());
    return true;
}

bool TeclaNaCidadeTransporte(QWidget *pai, const QKeyEvent *k, QLineEdit *cidade, QLineEdit *uf)
{
    const bool apaga = k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Space;
    const bool navega = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Tab
                        || k->key() == Qt::Key_Backtab || k->key() == Qt::Key_Escape;
    // Return, Tab and Escape carry a control character as text, so testing for empty text alone
    // would take them for typing.
    if (navega || (!apaga && k->text().isEmpty()))
        return false;
    if (apaga) {
        cidade->clear();
        uf->clear();
    }
    // The list searches with the character that opened it (an erasing key: nothing).
    const QString inicio = !apaga && k->text().at(0).isPrint() ? k->text() : QString();
    // The result is not used: the key counts as handled even if the list is cancelled, and after
    // an erasing key both fields then stay blank.
    BuscaCidadeTransporte(pai, cidade, uf, &inicio);
    return true;
}

} // namespace vx
