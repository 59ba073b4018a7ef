/*
 * Gives the purchasing report dialogs their shared field behaviour: period dates that may stay
 * blank, a CFOP looked up in the fiscal module's table, and typing in capitals. The CFOP check and
 * the list it opens share one dataset, and what is found or chosen there is written back to the
 * field.
 */
#include "purchasing/rel_compras_comum.h"

#include "core/db/campo.h"
#include "core/db/dataset.h"
#include "core/loc/formloc.h"
#include "core/modulos/modulos.h"
#include "core/modulos/tfmodulesif.h"
#include "core/relogio.h"
#include "core/ui/modal.h"
#include "core/usecundaria.h"
#include "fiscal_issued/tfcfop.h"
#include "reporting/fontes.h"
#include "reporting/relatorio.h"

#include <QLineEdit>
#include <QStringList>

namespace vx::relcompras {

using namespace rel;

QString MascaraMoeda()
{
    return QStringLiteral("###,###,##0.00");
}

void DatasDeHoje(QLineEdit *inicial, QLineEdit *final_)
{
    const QString hoje = HojeLocal().toString(QStringLiteral("dd/MM/yy"));
    inicial->setText(hoje);
    final_->setText(hoje);
}

bool DataOpcionalOk(QLineEdit *campo)
{
    if (VazioSeMascara(campo->text()).isEmpty())
        return true;
    return !DataFutura(campo->text(), true);
}

// The null date is what a selection tests with isValid, so a blank field leaves that side of the
// period open.
QDate DataOpcional(QLineEdit *campo)
{
    return VazioSeMascara(campo->text()).isEmpty() ? QDate() : LeData(campo->text());
}

bool ConfereCfop(QWidget *pai, QLineEdit *campo)
{
    if (!TemDigito(campo->text()))
        return true;   // every CFOP
    db::DataSet *ds = FModuleSif->IBDSCFOP;
    ds->close();
    ds->limpaParametros();
    ds->setSql(QStringList{QStringLiteral("select * from CFOP"), QStringLiteral("where Flag <> 3"),
                           QStringLiteral("and Util = 'Sim'"), QStringLiteral("and Codigo = cast(:C as char(5))")});
    ds->setParametro(QStringLiteral("C"), campo->text().trimmed());
    ds->open();
    if (ds->isEmpty()) {
        // The choice is read back from ds, which is tested again because it may be closed or empty
        // once the list ends.
        TFCFOPLoc lista(pai);
        if (ExecutaModal(lista) != FormLoc::Escolhido || !ds->active() || ds->isEmpty()) {
            campo->setFocus();
            return false;
        }
    }
    campo->setText(ds->campo(QStringLiteral("CODIGO")).asString().trimmed());
    return true;
}

void MaiusculasAoDigitar(QLineEdit *campo)
{
    // setText does not emit textEdited, so this slot does not call itself. It does move the cursor
    // to the end: b typed inside AC gives AbC with the cursor at 2, then ABC with the cursor put
    // back to 2.
    QObject::connect(campo, &QLineEdit::textEdited, campo, [campo](const QString &t) {
        const int pos = campo->cursorPosition();
        campo->setText(t.toUpper());
        campo->setCursorPosition(pos);
    });
}

} // namespace vx::relcompras
