#pragma once
// Field helpers shared by the sales report dialogs: reading a masked date field, typing in
// capitals and the check and lookup of a shoe-type code.

#include "catalogue/tipcalcloc.h"
#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/loc/formloc.h"
#include "core/modulos/tfmodulepa.h"
#include "core/ui/campos.h"
#include "core/ui/modal.h"
#include "core/usecundaria.h"

#include <QDate>
#include <QLineEdit>
#include <QObject>

namespace vx::vendas {

// The date typed in a masked field; a null date when the field is empty or not a date.
inline QDate RelDataDoCampo(QLineEdit *e)
{
    if (SoMascara(e) || !ValidaData(e->text().trimmed(), false))
        return QDate();
    return QDate::fromString(FormataData(e->text().trimmed(), 1, 0), QStringLiteral("dd/MM/yyyy"));
}

// Turns what is typed in the field into capitals, keeping the cursor where it was.
inline void RelCampoMaiusculas(QLineEdit *e)
{
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
        if (t != t.toUpper()) {
            const int pos = e->cursorPosition();
            e->setText(t.toUpper());
            e->setCursorPosition(pos);
        }
    });
}

// The check of a type code field: empty, or an integer.
inline bool RelConfereTipCalc(QLineEdit *codigo)
{
    return InteiroOuVazio(codigo);
}

// The action on leaving a type code field: empty clears the description; a known code
// fills it; otherwise the type search opens and the chosen row fills both. False keeps
// the focus.
inline bool RelSaidaTipCalc(QWidget *pai, QLineEdit *codigo, QLineEdit *descricao)
{
    const QString t = codigo->text().trimmed();
    if (t.isEmpty()) {
        descricao->clear();
        return true;
    }
    if (!ValidaInteiro(t, true))
        return false;
    const auto l = FModulePA->conexao()->linhas(QStringLiteral("select Codigo, Tipo from TipCalc where Flag <> 3 and Codigo = ?"),
                                                {t});
    if (!l.empty()) {
        codigo->setText(l.front().value(0).toString().trimmed());
        descricao->setText(l.front().value(1).toString());
        return true;
    }
    if (!FTipCalcLoc)
        FTipCalcLoc = new TFTipCalcLoc(pai);
    db::DataSet *ds = FModulePA->IBDSTipCalc;
    if (ExecutaModal(*FTipCalcLoc) != FormLoc::Escolhido || !ds->active() || ds->isEmpty())
        return false;
    codigo->setText(ds->campo(QStringLiteral("CODIGO")).asString().trimmed());
    descricao->setText(ds->campo(QStringLiteral("TIPO")).asString());
    return true;
}

} // namespace vx::vendas
