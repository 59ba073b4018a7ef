#include "catalogue/catalogo_loc.h"

#include "core/db/dataset.h"

#include <QLineEdit>
#include <QPushButton>

namespace vx {

ListaCatalogo::ListaCatalogo(QWidget *pai) : FormLoc(pai) {}

void ListaCatalogo::configuraCatalogo(std::function<void()> abreCadastro)
{
    disconnect(BtnBusca, &QPushButton::clicked, this, nullptr);
    connect(BtnBusca, &QPushButton::clicked, this, [this] { pesquisa(); });
    if (BtnIncluir) {
        disconnect(BtnIncluir, &QPushButton::clicked, this, nullptr);
        connect(BtnIncluir, &QPushButton::clicked, this, [abreCadastro] {
            if (abreCadastro)
                abreCadastro();
        });
    }
}

void ListaCatalogo::pesquisa()
{
    db::DataSet *ds = dataSet();
    ds->close();
    ds->setSql(sqlPesquisa());
    ds->setParametro(QStringLiteral("BUSCA"), padraoBusca(EdLoc->text().toUpper()));
    ds->open();
    BtnExportar->setEnabled(ds->recordCount() > 0);
    if (BtnExportar->isEnabled())
        BtnExportar->setFocus();
    else
        EdLoc->setFocus();
}

} // namespace vx
