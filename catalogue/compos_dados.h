#pragma once
// Reading the bills of raw materials and the colour and type names, as the composition,
// production entry and product copy forms need them.
//
// A composition header (PACOMPOS) belongs to one finished product, colour and type; its
// items (PACOMPOSITEM) name raw materials by product code and the raw-material colour and
// type codes, read with the raw-material colour and type names joined in.

#include "catalogue/regras_estoque.h"

#include <QString>

namespace vx::db {
class DataSet;
}

namespace vx::composicao {

using estoque::ChaveItem;

// Closes ds (IBDSPACompos or a copy) and opens it on the live headers of the product,
// colour and type.
void AbreCabecalho(db::DataSet *ds, const ChaveItem &produto);
// Closes ds and opens it on the live headers of the product code (any colour and type).
void AbreCabecalhosProduto(db::DataSet *ds, const QString &codProd);
// Closes ds (IBDSPAComposItem or a copy) and opens it on the live items of the header, in
// raw-material name, colour name and type name order.
void AbreItensComposicao(db::DataSet *ds, int codCompos);
// True when ds is open on a row of that product, colour and type.
bool EstaNoCabecalho(db::DataSet *ds, const ChaveItem &produto);

// The name of a colour or type, read into the register's dataset (left on the row found).
// False when no live row has the code.
bool LeNomeCor(const QString &codigo, QString &nome);       // COR, text code
bool LeNomeTipo(const QString &codigo, QString &nome);      // TIPCALC, compared as a number
bool LeNomeCorMP(const QString &codigo, QString &nome);     // MPCOR, integer code
bool LeNomeTipoMP(const QString &codigo, QString &nome);    // MPTIPO, integer code

// The item head of the production messages: "Produto : cod - nome\rCor : cod - nome\r
// Tipo : cod - nome\r\r" from the current item row.
QString CabecalhoItem(db::DataSet *itens);

} // namespace vx::composicao
