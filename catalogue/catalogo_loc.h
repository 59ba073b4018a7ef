#pragma once
// The catalogue's lookup lists: the common lookup list, with "&Incluir" opening the
// register and leaving the list open afterwards (its grid then shows what the register
// left in the shared dataset; "&Exportar" keeps its state until the next search), and
// with searches a list may build itself.

#include "core/loc/formloc.h"

#include <QStringList>

#include <functional>

namespace vx {

class ListaCatalogo : public FormLoc {
    Q_OBJECT
public:
    // The select and parameters of a search for texto (the parameter BUSCA holds the
    // pattern).  By default the common search.
    virtual QStringList sqlPesquisa() const { return sqlBusca(); }

protected:
    explicit ListaCatalogo(QWidget *pai = nullptr);

    // After configuraLista: the list's own search; "&Incluir" (when the list has it) runs
    // abreCadastro, for a user with the rights to the register form `formCadastro`, and
    // the list stays open.
    void configuraCatalogo(std::function<void()> abreCadastro = {}, const QString &formCadastro = QString());
    QString formInclusao() const override { return formCadastro_; }

private:
    void pesquisa();
    QString formCadastro_;
};

} // namespace vx
