#pragma once
// Inside the engine: what an element needs to lay itself out, and what it gives back.

#include "reporting/fontes.h"
#include "reporting/pagina.h"

#include <QHash>
#include <QList>

#include <memory>

namespace vx::rel {

class Elemento;
class Relatorio;

struct ContextoDisposicao {
    Relatorio *relatorio = nullptr;
    double larguraBanda = 0;

    // Measures of a font, kept for the whole preparation.
    const MedidaFonte &medida(const QFont &f)
    {
        const QString chave = f.key();
        auto it = medidas.find(chave);
        if (it == medidas.end())
            it = medidas.insert(chave, std::make_shared<MedidaFonte>(f));
        return *it.value();
    }

    QHash<QString, std::shared_ptr<MedidaFonte>> medidas;
};

struct Disposicao {
    QList<ItemPagina> itens;          // band coordinates
    QList<Elemento *> autores;        // the element that made each item
    double alturaNecessaria = 0;      // the bottom of stretched elements
};

} // namespace vx::rel
