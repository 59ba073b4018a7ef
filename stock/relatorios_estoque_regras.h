#pragma once
// What the stock reports, the inventory snapshots and the inventory books compute, kept
// apart from their dialogs so that it can be checked without widgets: the product and date
// ranges of the report dialogs (typed bounds always go into the select as parameters), the
// snapshot period, the creation of a month's snapshot and the lines, total and closing
// texts of an inventory book.

#include "core/db/fixo.h"
#include "core/resultado_regra.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

namespace vx::db {
class DataSet;
}

namespace vx::estoque {

// The three kinds of stock.
enum class Tipo { PA, MP, MD };

// Conditions of a report select and the values of their parameters.
struct Selecao {
    QStringList condicoes;   // each line starts with "and "
    QVariantMap parametros;

    // The range of a text field from two typed bounds (trimmed; blanks or only the mask
    // count as empty): both given, the field from the initial text up to every text that
    // begins with the final one; one given, the field from (to) it; none, no condition.
    void faixaTexto(const QString &campo, const QString &inicial, const QString &final, const QString &nome);
    // The range of a date field; an invalid date is no bound.
    void faixaData(const QString &campo, const QDate &inicial, const QDate &final, const QString &nome);
    // The field equal to a value.
    void igual(const QString &campo, const QVariant &valor, const QString &nome);
};

// Opens ds on the select lines, the selection's conditions and the order line.
void AbreSelecao(db::DataSet *ds, QStringList sql, const Selecao &s, const QString &ordem);

// The period text of the movement reports: "Período : " + initial (or "Inicial") + " à " +
// final (or "Final"), the dates as typed (only a mask counts as blank).
QString TextoPeriodo(const QString &inicial, const QString &final);

// ---------------------------------------------------------------------------------------
// Snapshot periods ("MM/YYYY" typed, "YYYYMM" stored)

// The month before the one of hoje, as "MM/YYYY" (in January, December of the year before).
QString PeriodoPadrao(const QDate &hoje);
// The typed period as "YYYYMM": four year digits (else "Tem que ser informado quatro
// dígitos para o ano da competência"), then two month digits (else "Tem que ser informado
// dois dígitos para o mês da competência"), then a month from 01 to 12 (else "Mês da
// competência inválido."); refused with that error.
ResultadoRegraCom<QString> ConfirmaPeriodo(const QString &digitado);

// ---------------------------------------------------------------------------------------
// Snapshot creation

const char *TabelaInventario(Tipo t);   // "PAInvent", "MPInvent", "MDInvent"
const char *TabelaEstoque(Tipo t);      // "PAEstoque", "MPEstoque", "MDEstoque"
db::DataSet *DataSetInventario(Tipo t); // the data module's snapshot dataset
db::DataSet *DataSetEstoque(Tipo t);    // the data module's stock dataset

// Live rows of the period (YYYYMM).
int LinhasInventario(Tipo t, const QString &periodo);

// What a snapshot took: rows read and written.
struct Criacao {
    int lidos = 0;      // stock rows read (those passed over included)
    int criados = 0;    // snapshot rows written
};

// Replaces the period's snapshot by a copy of the stock, in one transaction: the live rows
// of the period are marked deleted, then every stock row (with apenasPositivo only those
// whose total is above zero) is copied with its total quantity and its unit value (cost
// price for finished product, purchase price otherwise).  A failure anywhere rolls the
// whole replacement back, the old snapshot stays as it was.  With no stock row the old rows
// are still deleted (the user confirmed that) and lidos is 0.  progresso(feitos, total)
// runs after each row, to move a progress bar.  A row changed by another station gives a
// conflict, a database refusal a refusal with its text (nothing written either way).
ResultadoRegraCom<Criacao> CriaInventario(Tipo t, const QString &periodo, bool apenasPositivo,
                                          const std::function<void(int, int)> &progresso = {});

// ---------------------------------------------------------------------------------------
// Inventory books

// The combined book's select over the ticked kinds (PA, MP, MD order), every live line of
// the period with quantity and value above zero, one line per snapshot row; parameter
// :PERIODO.  Empty when no kind is ticked.
QStringList SqlInventarioGeral(bool pa, bool mp, bool md);

// The texts a book prints around its lines.
struct TextosLivro {
    QString cabecalho;       // heading + ", em dd de Mês de yyyy."
    QString cnpjCgf;         // "CNPJ : " ... 20 blanks ... "C.G.F. : " ...
    QString totalGeral;      // "Total Geral : 1.234,56"
    QString descrTotal;      // 20 blanks + "Importa o presente ..."
    QString cidade;          // "CIDADE - UF, dd de Mês de yyyy."
    QString linhaAssinatura; // "_" x (name length + 20)
    QString responsavel;     // trimmed name
};
// dataDigitada: the inventory date as typed ("dd/mm/yy").  Done; with an error notice for
// the user (the words reading "Zero") when the total is too large to write in words.
ResultadoRegraCom<TextosLivro> MontaTextosLivro(const QString &cabecalho, const QString &dataDigitada, Fixo total,
                                           const QString &cnpj, const QString &cgf, const QString &cidade,
                                           const QString &uf, const QString &responsavel);

// The sum of the lines' values, each QUANT x VALOR rounded to two decimals.
Fixo TotalLivro(db::DataSet *ds);

// Money with thousands separator and two decimals ("1.234,56").
QString TextoDinheiro(Fixo v);

} // namespace vx::estoque
