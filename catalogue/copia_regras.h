#pragma once
// Copy of a finished product (in one colour and type, the origin) to a destination product
// code in every combination of a list of colours and a list of types: the stock row with
// the origin's master data (quantities, dates and commission of an existing row are kept),
// the bill of raw materials (a new header replacing the destination's, with the origin's
// items), or both.
//
// Each destination is written as a whole or not at all; destinations done before a
// failure stay copied.

#include "catalogue/regras_estoque.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace vx::copia {

using estoque::ChaveItem;

// A destination list entry: the code filled with blanks to 3 characters, " - ", the name
// filled with blanks to 15.
QString EntradaLista(const QString &codigo, const QString &nome);
// The code of an entry: its first three characters, trimmed.
QString CodigoDaEntrada(const QString &entrada);

struct Pedido {
    ChaveItem origem;
    QString codDestino;
    QString descDestino;
    QStringList cores;   // list entries, in list order
    QStringList tipos;
    bool produto = true;
    bool composicao = false;
    bool comGrade = false;   // the form's grid mode
};

// Copies; progresso(maximo, posicao) follows the destinations.  Refused (with its message)
// when cancelled before writing anything; done otherwise, the value holding, in order, a
// notice for each destination skipped or not written.
ResultadoRegraCom<QList<ResultadoRegra>> CopiaProduto(const Pedido &p,
                                                      const std::function<void(int, int)> &progresso = {});

} // namespace vx::copia
