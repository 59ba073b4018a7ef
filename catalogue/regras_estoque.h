#pragma once
// The rules every writer of finished-product and raw-material stock follows: how a stock
// row and a day's movement row of an item are selected, how a moved quantity goes into
// the size slots, how the stock row keeps the date and total of its latest entry or exit
// day, and the stock level messages.
//
// Items: a finished product or a raw material is named by product code, colour and type.
// Finished-product colours and types are text codes ("007", "1"); raw-material ones are
// integers (a colour typed "05" names the colour 5).  Values always go into the selects as
// parameters.

#include "core/db/dataset.h"
#include "core/db/fixo.h"
#include "core/resultado_regra.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace vx::db {
class GravacaoConjunta;
}

namespace vx::estoque {

enum class Material { ProdutoAcabado, MateriaPrima };

constexpr int QtSlots = 15;

struct ChaveItem {
    QString codProd;
    QString codCor;
    QString codTipo;
};

// "select a.*, b.Tipo as Cor, c.Tipo as Tipo from <tabela> a" with the colour and type
// joins of the kind of material and "where a.Flag <> 3".
QStringList SelectComNomes(const QString &tabela, Material material);
// The same rows with more conditions on the table's own columns (alias a; the parameters a
// block takes are written :VX_NAME there, see schema::SelecaoAgrupada), in an order that
// begins with the table's columns `grupo`, walked in the index order `ordemGrupo`, and goes on
// with the names ("a.Prod, b.Tipo, c.Tipo"): a block that sorts one group at a time.
QString SelectComNomesAgrupado(const QString &tabela, Material material, const QStringList &condicoes,
                               const QStringList &grupo, const QString &ordemGrupo, const QString &ordem,
                               const QList<QPair<QString, QString>> &parametros = {});

// Closes ds and opens it on the live rows of tabela (PAEstoque, PAEnt, PASaida, MPEstoque,
// MPEnt, MPSaida) of the item: the product alone when codCor and codTipo are both empty,
// else product, colour and type; with a valid dia, only the movement rows of that day.
// In the order given (empty: none).
void AbreItem(db::DataSet *ds, const QString &tabela, Material material, const ChaveItem &item,
              const QDate &dia = QDate(), const QString &ordem = QString());

// Closes ds and opens it on the live rows of the product code (any colour and type).
void AbreProduto(db::DataSet *ds, const QString &tabela, Material material, const QString &codProd);

// A finished-product item as the named parameters CODPROD, CODCOR and CODTIPO (codes
// trimmed), and the conditions that select its rows by them (table alias a), for the
// writers that lock the rows they read.
QVariantMap ParametrosItemPA(const QString &codProd, const QString &codCor, const QString &codTipo);
const QStringList &CondicoesItemPA();
// In the joint write g: locks the live finished-product stock row of the item (parameters
// of parametrosItemPA) and opens it in est with the colour and type names; false when the
// item has no stock row.
bool BloqueiaEstoquePA(db::GravacaoConjunta &g, db::DataSet *est, const QVariantMap &item);

// The item of the current row of a stock or movement dataset.
ChaveItem ChaveAtual(db::DataSet *ds);
// True when the dataset is open and its current row is the item (codes compared as the
// kind of material compares them: raw-material colours and types as numbers).
bool EstaNoItem(db::DataSet *ds, Material material, const ChaveItem &item);
// True when two colour or type codes of the kind name the same register row.
bool MesmoCodigo(Material material, const QString &a, const QString &b);

// Name of size slot n (1..15): "Qt1".."Qt15".
QString NomeSlot(int n);
// Slot value; an empty slot counts as zero.
Fixo ValorSlot(db::DataSet *ds, int n);
// Adds q to slot n of the current row (in edit or insert).
void SomaSlot(db::DataSet *ds, int n, Fixo q);
// Sum of the fifteen slots of the current row.
Fixo TotalSlots(db::DataSet *ds);

// After a day's movement row of launch date dia was posted with total totalDia: the stock
// row (in edit) keeps the latest day of that kind of movement.  When its date column is not
// later than dia (empty counts as earlier than any date), the quantity column takes
// totalDia, and when dia is later, the date column takes dia.  colData/colQt: "DtEnt",
// "QtEnt" for entries, "DtSaida", "QtSaida" for exits.
void AtualizaUltimoDia(db::DataSet *estoque, const char *colData, const char *colQt, const QDate &dia,
                       Fixo totalDia);

// Numbers in the stock messages: shortest form, decimal comma, no thousands separator.
QString NumeroMsg(Fixo v);

// The stock level message after an entry, with the values just posted: at or below the
// minimum a warning, at or above the maximum an information, else the current stock.
// AvisoEstoqueEntrada returns it as a done outcome with that notice; MensagemEstoqueEntrada
// shows it.
ResultadoRegra AvisoEstoqueEntrada(Fixo total, Fixo minimo, Fixo maximo);
void MensagemEstoqueEntrada(Fixo total, Fixo minimo, Fixo maximo);
// After an exit took stock to or below its minimum: the warning to show (empty when the
// stock is above the minimum).
QString TextoMinimoSaida(Fixo total, Fixo minimo);

} // namespace vx::estoque
