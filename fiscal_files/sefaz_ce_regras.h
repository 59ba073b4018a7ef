#pragma once
// The item files for the state tax office: the product table "Tabela.txt", the items of the
// entry and exit documents ("ItemEntrada.txt", "ItemSaida.txt") and, on request, the
// stock-taking inventories ("Inventario.txt"), for a range of months, in one of three
// layouts (1 fixed width, 2 and 3 separated by tabs).
//
// The generation reads everything first (through a FonteSefaz: the live tables, or a
// stand-in in tests), fills the product table of the fiscal working tables and builds the
// lines; nothing is written unless every line could be built.  The files are then written
// under temporary names of their own in the chosen folder and put in place as one set
// (core/troca_arquivos.h): a rename failing half-way brings the old set back and
// names the file, so a failure never leaves a mix of old and new files.  Bytes are
// Windows-1252, lines end in CR LF.
//
// Rules the tax office's reader relies on:
//  - the product number is the product's place in the table (description, then code) plus
//    one, five digits: the first product is 00002; a code missing from the table is "XXXXX";
//  - a quantity is brought to the standard unit by multiplying it by the unit's factor and
//    the unit value by dividing it by the factor; units without a factor stop the
//    generation with one message naming every unit and item that lacks one;
//  - a document number must fit six digits: a document whose number does not (or is not a
//    number) is left out of the item files and named to the user at the end;
//  - an item's ICMS code must be a number: an empty or non-numeric code stops the generation
//    with a message naming the document;
//  - every pass reads the documents in one order: raw material, miscellaneous material,
//    issued; each by date, then number, then supplier (numbers as numbers); items in the
//    order they were entered (SEQ); inventory rows by product number, then period, each
//    described by its own code and name.

#include "core/db/fixo.h"
#include "core/modulos/tfmodulesif.h"
#include "core/resultado_regra.h"
#include "fiscal_files/tabelas_fiscais.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace vx::sefaz {

// What an item names of its product: code, name, unit and ICMS code, as its row has them.
struct ProdutoSefaz {
    QString codProd;
    QString prod;
    QString unid;
    QString codICMS;
};

struct ItemSefaz {
    int produto = 0;   // its product in DocumentosSefaz::produtos
    Fixo quant;
    Fixo vrLiq;        // net unit value
};

enum class OrigemDoc { MateriaPrima, MaterialDiverso, Emitido };

struct DocSefaz {
    OrigemDoc origem = OrigemDoc::Emitido;
    QString codigo;
    QString codFornec;   // received documents
    QString modelo;      // received raw-material documents
    QString operacao;    // issued documents: "01" entry, "03" exit, others not in the item files
    QDate dtEmissao;
    QString uf;
    std::vector<ItemSefaz> itens;
};

// The documents read for a generation, and the products their items name: the items of one
// month name a few hundred products tens of thousands of times, each named once here.
struct DocumentosSefaz {
    std::vector<ProdutoSefaz> produtos;
    std::vector<DocSefaz> docs;
};

// One stock-taking row (already without zero quantity or value).
struct InventSefaz {
    int tabela = 0;       // 0 finished products, 1 raw material, 2 miscellaneous material
    QString periodo;      // yyyymm
    QString codProd;
    QString prod;
    QString unid;
    Fixo quant;
    Fixo valor;
};

// Where the generation reads from.
class FonteSefaz {
public:
    virtual ~FonteSefaz() = default;
    // Received raw-material documents with items (ITEM "Sim") by entry date, received
    // miscellaneous-material documents likewise, and every issued document by issue date;
    // live rows only, with their live items in stored order.
    virtual DocumentosSefaz documentos(const QDate &inicio, const QDate &fim) = 0;
    // Inventory rows of the three tables from period to period (yyyymm), quantity and
    // value above zero.
    virtual std::vector<InventSefaz> inventario(const QString &periodoIni, const QString &periodoFim) = 0;
    virtual QString unidPadrao(const QString &unid) = 0;
    // How the unit converts to its standard unit (invalid when it has no factor).
    virtual ConversaoUnid conversao(const QString &unid) = 0;
};

// The live tables (through the fiscal data module's connection and units; each unit asked
// once per source, which serves one generation).
class FonteSefazBanco : public FonteSefaz {
public:
    DocumentosSefaz documentos(const QDate &inicio, const QDate &fim) override;
    std::vector<InventSefaz> inventario(const QString &periodoIni, const QString &periodoFim) override;
    QString unidPadrao(const QString &unid) override;
    ConversaoUnid conversao(const QString &unid) override;

private:
    UnidadesDaGeracao unidades_;
};

struct PedidoSefaz {
    QString pasta;
    int layout = 1;          // 1, 2 or 3
    bool inventario = false;
    QDate inicio;            // first day of the first month
    QDate fim;               // last day of the last month
};

// What a generation wrote (a refusal's message says why nothing was written).
struct GeradosSefaz {
    QStringList arquivos;      // full paths written
    QStringList deixados;      // documents left out of the item files, as shown to the user
};

// Progress: pass (1..), rows of the pass, row done.  May be empty.
using ProgressoSefaz = std::function<void(int passo, int total, int feito)>;

// Passes a generation reports to its progress.
int PassosGeracao(bool inventario);

ResultadoRegraCom<GeradosSefaz> GeraArquivos(FonteSefaz &fonte, const PedidoSefaz &pedido, const ProgressoSefaz &progresso = {});

// The product number of a code in the product table ("00002" for the first product in
// its order); "XXXXX" when the code is not there.  Moves the table's current row.
QString BuscaNumProd(const QString &codigo);

// Field builders (exposed for tests).
// The six-digit document number; empty when the number does not fit or is no number.
QString NumeroDocumento(const QString &codigo);
// CodProd + "-" + Prod without accents, cut to 40; filled with blanks to 40 in layout 1.
QString Descricao(const QString &codProd, const QString &prod, int layout);
// A formatted quantity or value: decimals digits; layout 1 without separators, zero-filled.
QString Numero(Fixo valor, int decimais, int layout, int largura);

// The typed months ("mm/yyyy") as the first and last days of the period; refused with
// "Período inicial inválido" (field MEdInicial) or "Período final inválido" (MEdFinal).
struct PeriodoSefaz {
    QDate inicio, fim;
};
ResultadoRegraCom<PeriodoSefaz> LePeriodo(const QString &mesInicial, const QString &mesFinal);

} // namespace vx::sefaz
