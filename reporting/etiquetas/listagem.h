#pragma once
// Listing layouts and label sheets.
//
// A listing layout (table LISTAGEM) says, for each item printed on a label, where it goes
// in printer units, how it is aligned at that point and where its text comes from.  Rows
// are chosen by layout name, company key and printer model, because the positions are in
// the printer's own units; company "All" serves every company without rows of its own.
// CarregaListagem loads a layout into the shared list ItensListagem; the sheet walk
// (FolhaEtiquetas) places one label after the other on a grid of equal cells and starts a
// new page when a sheet is full.

#include "core/db/conjunto.h"

#include <QString>

#include <functional>
#include <vector>

class QPainter;
class QPrinter;

namespace vx::db {
class DataSet;
}

namespace vx {

struct ItemListagem
{
    int X = 0;
    int Y = 0;
    int L = 0;   // 1 text starts at X, 2 centred on X, 3 ends at X; other values: not drawn
    QString Campo;
    QString Tabela;
    QString Tipo;
    QString Precisao;
};

// The last layout loaded (process-wide), in the order of the query (by Y, then X), and
// the number of its items.  The label forms overwrite the Campo of "Tabela" items with the
// values of the record they label.
extern std::vector<ItemListagem> ItensListagem;
extern int QtItensListagem;

// What CarregaListagem uses of the program: the listing dataset, the settings row and the
// company row (open datasets or in-memory tables), and the application title shown in the
// message.
struct AmbienteListagem
{
    db::DataSet *listagem = nullptr;   // FModule->IBDSListagem
    db::Conjunto *controle = nullptr;  // FModule->IBDSControle
    db::Conjunto *empresa = nullptr;   // FModule->IBDSEmpresa
    QString tituloAplicacao;
};
AmbienteListagem AmbienteListagemPrograma();
void InstalaAmbienteListagem(std::function<AmbienteListagem()> fornecedor);

// Loads layout Impressao of the current company (or "All") and printer model into
// ItensListagem; "Controle" and "Empresa" items get the text of the column they name.
// False, with a message, when there is no such layout.
bool CarregaListagem(const QString &Impressao);

// Where the labels are drawn (the printer canvas, in its device units).
class TelaEtiquetas
{
public:
    virtual ~TelaEtiquetas() = default;
    virtual int larguraTexto(const QString &texto) = 0;
    // The width of the part of the page the canvas prints on, from its left edge; 0 when
    // it has no such limit.
    virtual int larguraUtil() { return 0; }
    // Text with its top-left corner at (x, y).
    virtual void desenhaTexto(int x, int y, const QString &texto) = 0;
    virtual void novaPagina() = 0;
};

// A canvas over a QPainter (the Qt printer, or a picture); new pages through the printer
// when there is one.
class TelaPainter : public TelaEtiquetas
{
public:
    TelaPainter(QPainter &painter, QPrinter *impressora = nullptr) : m_painter(painter), m_impressora(impressora) {}
    int larguraTexto(const QString &texto) override;
    int larguraUtil() override;
    void desenhaTexto(int x, int y, const QString &texto) override;
    void novaPagina() override;
    int paginas() const { return m_paginas; }

private:
    QPainter &m_painter;
    QPrinter *m_impressora;
    int m_paginas = 1;
};

// A sheet's grid from the settings row: prefixo "PAEtiq" (product labels) or "MDir"
// (mailing labels) + QtCol (labels per row), QtLin (rows per sheet), X2Col and Y2Lin (the
// steps from one label to the next, in printer units).
struct AjustesFolha
{
    int qtCol = 1;
    int qtLin = 1;
    int x2Col = 0;
    int y2Lin = 0;
};
AjustesFolha LeAjustesFolha(const QString &prefixo);

// The sheet walk: the current cell (column and row from 1) of a sheet of qtCol labels per
// row and qtLin rows, the cells x2Col and y2Lin units apart.
class FolhaEtiquetas
{
public:
    // The start cell as entered on the form: a row above the rows per sheet becomes the
    // last row, 0 or less the first; the same for the column.
    FolhaEtiquetas(TelaEtiquetas &tela, int qtCol, int qtLin, int x2Col, int y2Lin, int linhaInicial,
                   int colunaInicial);
    FolhaEtiquetas(TelaEtiquetas &tela, const AjustesFolha &folha, int linhaInicial, int colunaInicial)
        : FolhaEtiquetas(tela, folha.qtCol, folha.qtLin, folha.x2Col, folha.y2Lin, linhaInicial, colunaInicial)
    {
    }

    int coluna() const { return m_coluna; }
    int linha() const { return m_linha; }

    // One item in the current cell.  A text wider than the room it has ends at a whole
    // character inside it: the room is the cell (when the sheet has more than one column)
    // and the printable width of the canvas.
    void desenhaItem(const ItemListagem &item);
    // Every item of the list in the current cell, then on to the next cell.  Items on one
    // line of the label also keep off each other: a text ends a blank before the next
    // item of its line begins, and a text aligned on its end or centre begins a blank after
    // the previous one ends.
    void imprimeEtiqueta(const std::vector<ItemListagem> &itens);
    // The next cell; after the last cell of a sheet, the first cell of the next page.  The
    // page itself is started only when a label is drawn on it, so a run that fills its last
    // sheet exactly does not feed an empty one.
    void avanca();

private:
    // The item drawn within [esquerda, direita) of the canvas; returns where its text ends.
    int desenha(const ItemListagem &item, int esquerda, int direita);
    // Where the item's whole text would begin, on the canvas.
    int inicio(const ItemListagem &item);
    int celulaEsquerda() const;
    int celulaDireita();
    void iniciaPaginaPendente();

    TelaEtiquetas &m_tela;
    int m_qtCol, m_qtLin, m_x2Col, m_y2Lin;
    int m_coluna = 1;
    int m_linha = 1;
    bool m_paginaPendente = false;
};

} // namespace vx
