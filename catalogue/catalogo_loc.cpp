#include "catalogue/catalogo_loc.h"

#include "core/db/dataset.h"

#include <QLineEdit>
#include <QPushButton>

namespace vx {

ListaCatalogo::ListaCatalogo(QWidget *pai) : FormLoc(pai) {}

void ListaCatalogo::configuraCatalogo(std::function<void()> abreCadastro, const QString &formCadastro)
{
    formCadastro_ = formCadastro;
    disconnect(BtnBusca, &QPushButton::clicked, this, nullptr);
    connect(BtnBusca, &QPushButton::clicked, this, [this] { pesquisa(); });
    if (BtnIncluir) {
        disconnect(BtnIncluir, &QPushButton::clicked, this, nullptr);
        connect(BtnIncluir, &QPushButton::clicked, this, [this, abreCadastro] {
            if (!abreCadastro || !confereInclusao())
                return;
            alargaBusca();
            abreCadastro();
            // The rows the register left in the dataset are the list's now: "&Exportar"
            // hands back their current row.
            tomaLinhasDoCadastro();
        });
    }
}

void ListaCatalogo::pesquisa()
{
    executaBusca(sqlPesquisa());
}

} // namespace vx
