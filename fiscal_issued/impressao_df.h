#pragma once
// Printing an issued document on the text printer through the layout "PADF" (blocks
// "PADF1" header, "Rec" duplicatas, "PADFItem" lines, "PADF2" footer), with the question
// of a preview first; and the per-document configuration of that print (table PRNPADF):
// which layout fields print, a field replaced by another or by a typed text, frozen by the
// first print of the document.
//
// No select is built from text: the blocks print from the fiscal data module's datasets
// selected whole (their calculated fields computed by the data module), and a typed text
// only ever reaches the printer as a literal layout row.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace vx::db {
class Conjunto;
class DataSet;
}

namespace vx::df {

// The fiscal data module computes the calculated fields of the header and the lines.
void InstalaCalculados();
void CalculaCabecalhoDS(db::DataSet &ds);
void CalculaLinhaDS(db::DataSet &ds);

// Selects the document's header (with its AIDF seal), lines and duplicatas on the data
// modules' datasets; false when there is no header.
bool AbreDocumento(const QString &numero);

// The four blocks, in print order, and the dataset each prints from.
const QStringList &Blocos();
db::DataSet *ConjuntoDoBloco(const QString &bloco);

// True when the document has per-document layout rows (its print was configured).
bool DocumentoReconfigurado(const QString &numero);
extern const char *const MsgReconfigurada;

// The preview-then-print loop: asks "Visualiza Documento Fiscal?"; "Sim" prints into the
// preview and then once for real without asking again; "Não" prints once.
void ImprimeComPrevia(const std::function<void()> &imprimeBlocos);

// Prints the document on which the data modules' datasets stand through the general layout.
void ListaPADF();
// Refuses a reconfigured document (with the warning); else selects and lists it and marks it
// printed.  False when refused or when there is no such document.
bool ListaDocumento(const QString &numero);
// PRINT := "Sim" on the document's header.
void MarcaImpresso(const QString &numero);

// --- Entries of the configuration lists ---------------------------------------------------

// "0A2D - description": line and column in two upper-case hexadecimal digits each.
QString TextoEntrada(int lin, int col, const QString &descricao);
// The description of a layout row: "[text]" for a literal, the display label of the data
// set field of that name, or "{name}" when the data set has none.
QString DescricaoCampo(const QString &campo, const QString &tipo, db::Conjunto *fonte);

struct Entrada {
    int lin = -1, col = -1;
    QString campo;        // the field's name, or the typed text
    bool texto = false;   // a typed text (between double quotes)
};
// Reads one side of an entry back (an empty text gives lin = col = -1).
Entrada LeEntrada(const QString &texto, db::Conjunto *fonte);
// Splits "A --> B" into A ("" without replacement) and B.
std::pair<QString, QString> PartesEntrada(const QString &entrada);

// A layout row (general or per-document).
struct LinhaLayout {
    QString empresa, impressao, tabela, campo, tipo, condic, clcr, lcr, cnbe, newln, oldCampo, print;
    int tam = 0, prec = 0, lin = 0, col = 0, nlcol = 0, nlqreg = 0;
};
// The block's general layout rows (the company's, else "ALL"), by line and column.
std::vector<LinhaLayout> LayoutGeral(const QString &bloco);
// The document's own rows of the block, by line and column.
std::vector<LinhaLayout> LayoutDocumento(const QString &numero, const QString &bloco);

// The entries of a block's lists as loaded: from the document's rows ("N" left, others
// right, a replacing row shown with its replaced field) or from the general layout (all
// to one side, left unless todosDireita).
struct ListasBloco {
    QStringList esquerda, direita;
    bool doDocumento = false;
    bool vazio = true;   // no layout row at all
};
ListasBloco CarregaBloco(const QString &numero, const QString &bloco, bool todosDireita = false);

// Freezes the block's choice into per-document rows (nothing when the block has rows
// already); one transaction.  Entries whose layout row is not found are skipped.
void CongelaBloco(const QString &numero, const QString &bloco, const QStringList &esquerda, const QStringList &direita);
// Prints one block with the document's own rows (the job ends with the footer block).
void ImprimeBlocoConfigurado(const QString &numero, const QString &bloco);
// Deletes the document's rows of one block (empty: every block); one transaction.
void ExcluiConfiguracao(const QString &numero, const QString &bloco = QString());

} // namespace vx::df
