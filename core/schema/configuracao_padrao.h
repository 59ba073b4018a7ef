#pragma once
// The settings a database still holds at the plain defaults of a database made without a
// settings file, where a new company's file gives them another value (the fiscal unit, the
// production by lots ...): what a customer who upgrades an old database is told to set.

#include <QString>
#include <QStringList>

namespace vx::db {
class Conexao;
}

namespace vx::schema {

struct ConfiguracaoNoPadrao {
    QString coluna;      // "UFIRUF"
    QString valor;       // as the settings file writes it: "0,0000"
    QString empresaNova; // the new company's value: "6,0297"
};

// The columns of CONTROLE whose value is still the plain default, in catalogue order.
QList<ConfiguracaoNoPadrao> ConfiguracoesNoPadrao(db::Conexao &con);

// The lines that say so at the end of an upgrade, each a line of its own: the settings with
// their values and the vorelix-config command (with the program's folder) that sets them;
// nothing when every such setting was changed already.
QStringList AvisoConfiguracoesNoPadrao(const QList<ConfiguracaoNoPadrao> &lista, const QString &banco);

} // namespace vx::schema
