/*
 * Loads a printed-label layout from the database into a process-wide list and walks a sheet of
 * equal cells, drawing that list once per label. Loading gathers its datasets from an installed
 * supplier or from the program's module, runs one query and then swaps the column names of
 * settings and company items for their texts. The walk keeps a current cell and works out, for
 * each item, the room its text has before drawing it through an abstract canvas. Loading comes
 * first, because a label is drawn from the item texts as they stand at that moment.
 */
#include "reporting/etiquetas/listagem.h"

#include "core/controle.h"
#include "core/db/dataset.h"
#include "core/mensagens.h"
#include "core/modulos/tfmodule.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace vx {

// Emptied at the start of each load, so after a failed load the previous layout is gone too.
std::vector<ItemListagem> ItensListagem;
// Set from the list's size after the rows are read; code that adds or removes items has to keep
// the two in step.
int QtItensListagem = 0;

namespace {

// The supplier lives in a function-local static, so it exists from its first use, whatever the
// order in which other globals are initialised.
std::function<AmbienteListagem()> &fornecedorListagem()
{
    static std::function<AmbienteListagem()> f;
    return f;
}

// Opens the dataset only when it is closed and its connection is up; otherwise it comes back as it
// is, null included.
db::Conjunto *abreSePreciso(db::DataSet *ds)
{
    if (ds && !ds->active() && ds->conexao() && ds->conexao()->conectado())
        ds->open();
    return ds;
}

// Without a row source the text is empty, so a missing settings row gives empty query keys here.
QString textoDe(db::Conjunto *c, const char *campo)
{
    return c ? c->campo(QString::fromLatin1(campo)).asString() : QString();
}

} // namespace

// The listing dataset is handed over unopened, because CarregaListagem sets its SQL and opens it
// itself; the two single-row sources must be open to be read.
AmbienteListagem AmbienteListagemPrograma()
{
    AmbienteListagem a;
    if (FModule) {
        a.listagem = FModule->IBDSListagem;
        a.controle = abreSePreciso(FModule->IBDSControle);
        a.empresa = abreSePreciso(FModule->IBDSEmpresa);
    }
    a.tituloAplicacao = QCoreApplication::applicationName();
    return a;
}

// An empty function brings back the program's own environment, since CarregaListagem tests the
// supplier before calling it.
void InstalaAmbienteListagem(std::function<AmbienteListagem()> fornecedor)
{
    fornecedorListagem() = std::move(fornecedor);
}

namespace {

// The item of the current row of a LISTAGEM query (a blank position reads as 0).
ItemListagem itemListagem(db::Conjunto &ds)
{
    // A null L also becomes 0, which is none of the three alignments, so such an item is loaded
    // but not drawn.
    auto inteiro = [&ds](const char *c) {
        const db::Campo &f = ds.campo(QString::fromLatin1(c));
        return f.isNull() ? 0 : int(f.asFixo().paraInteiro());
    };
    ItemListagem i;
    i.X = inteiro("X");
    i.Y = inteiro("Y");
    i.L = inteiro("L");
    // At this point Campo may still be a column name; CarregaListagem resolves it once all rows
    // are read.
    i.Campo = ds.campo(QStringLiteral("CAMPO")).asString();
    i.Tabela = ds.campo(QStringLiteral("TABELA")).asString();
    i.Tipo = ds.campo(QStringLiteral("TIPO")).asString();
    i.Precisao = ds.campo(QStringLiteral("PRECISAO")).asString();
    return i;
}

} // namespace

// Tries the company's own rows first and the "All" rows only when there are none; the two sets are
// not mixed. The rows are copied into the list before any name is resolved, so the query can be
// closed early.
bool CarregaListagem(const QString &Impressao)
{
    const AmbienteListagem amb = fornecedorListagem() ? fornecedorListagem()() : AmbienteListagemPrograma();
    ItensListagem.clear();
    QtItensListagem = 0;
    db::DataSet *ds = amb.listagem;
    if (!ds)
        throw db::ErroBanco(QStringLiteral("Tabela de listagens indisponível"));

    const QString empresa = textoDe(amb.controle, "EMPRESA");
    const QString impressora = textoDe(amb.controle, "IMPRESSORA");
    auto consulta = [&](const QString &emp) {
        // The same dataset serves both attempts, so it is closed before its SQL and parameters are
        // set again.
        ds->close();
        ds->setSql(QStringList{QStringLiteral("select * from Listagem"), QStringLiteral("where Impressao = :IMPRESSAO"),
                               QStringLiteral("and Empresa = :EMPRESA"), QStringLiteral("and Impressora = :IMPRESSORA"),
                               QStringLiteral("order by Y, X")});
        ds->limpaParametros();
        ds->setParametro(QStringLiteral("IMPRESSAO"), Impressao);
        ds->setParametro(QStringLiteral("EMPRESA"), emp);
        ds->setParametro(QStringLiteral("IMPRESSORA"), impressora);
        ds->open();
        return !ds->isEmpty();
    };
    // The short circuit matters: a second call would replace the rows that the first one found.
    if (!consulta(empresa) && !consulta(QStringLiteral("All"))) {
        ds->close();
        MsgErro(QStringLiteral("Impressão : ") + Impressao + QStringLiteral("\r") + QStringLiteral("Impressora Padrão do ")
                + QLatin1Char('"') + amb.tituloAplicacao + QLatin1Char('"') + QStringLiteral(" : ") + impressora
                + QStringLiteral("\r") + QStringLiteral("Não localizado informações para essa listagem.")
                + QStringLiteral("\r\r") + QStringLiteral("Para maiores informações entre em contato com seu distribuidor."));
        return false;
    }

    // Every row is kept: a layout is not cut at a fixed number of items.
    ItensListagem.reserve(size_t(ds->recordCount()));
    for (ds->first(); !ds->eof(); ds->next())
        ItensListagem.push_back(itemListagem(*ds));
    ds->close();
    QtItensListagem = int(ItensListagem.size());

    // For these two tables Campo goes in as a column name and comes out as that column's text.
    // Items of other tables keep their Campo, for the label forms to fill.
    for (ItemListagem &i : ItensListagem) {
        if (i.Tabela == QLatin1String("Controle"))
            i.Campo = amb.controle->campo(i.Campo).asString();
        else if (i.Tabela == QLatin1String("Empresa"))
            i.Campo = amb.empresa->campo(i.Campo).asString();
    }
    return true;
}

// ---------------------------------------------------------------------------------------

AjustesFolha LeAjustesFolha(const QString &prefixo)
{
    AjustesFolha a;
    a.qtCol = Controle::InteiroDoControle(prefixo + QStringLiteral("QtCol"));
    a.qtLin = Controle::InteiroDoControle(prefixo + QStringLiteral("QtLin"));
    a.x2Col = Controle::InteiroDoControle(prefixo + QStringLiteral("X2Col"));
    a.y2Lin = Controle::InteiroDoControle(prefixo + QStringLiteral("Y2Lin"));
    return a;
}

// Measured with the painter's current font, so the font has to be set before a label is laid out,
// not between measuring and drawing.
int TelaPainter::larguraTexto(const QString &texto)
{
    return m_painter.fontMetrics().horizontalAdvance(texto);
}

int TelaPainter::larguraUtil()
{
    return m_painter.device() ? m_painter.device()->width() : 0;
}

void TelaPainter::desenhaTexto(int x, int y, const QString &texto)
{
    // QPainter places text by its baseline while the canvas interface gives the top edge, hence
    // the ascent: with an ascent of 12, y 100 draws on baseline 112.
    m_painter.drawText(QPoint(x, y + m_painter.fontMetrics().ascent()), texto);
}

// The page count goes up even without a printer, so a run over a picture can still tell how many
// pages it filled.
void TelaPainter::novaPagina()
{
    if (m_impressora)
        m_impressora->newPage();
    ++m_paginas;
}

FolhaEtiquetas::FolhaEtiquetas(TelaEtiquetas &tela, int qtCol, int qtLin, int x2Col, int y2Lin, int linhaInicial,
                               int colunaInicial)
    : m_tela(tela), m_qtCol(qtCol), m_qtLin(qtLin), m_x2Col(x2Col), m_y2Lin(y2Lin)
{
    // The upper limit is applied first and the lower one last, so the result is at least 1 even
    // with an empty grid: a start of 3 with a maximum of 0 becomes 0 and then 1.
    auto ajusta = [](int v, int maximo) {
        if (v > 0 && v > maximo)
            v = maximo;
        return v <= 0 ? 1 : v;
    };
    m_linha = ajusta(linhaInicial, qtLin);
    m_coluna = ajusta(colunaInicial, qtCol);
}

// The flag is cleared before the page is started, so one full sheet leads to one new page however
// many items follow.
void FolhaEtiquetas::iniciaPaginaPendente()
{
    if (m_paginaPendente) {
        m_paginaPendente = false;
        m_tela.novaPagina();
    }
}

// With a single column there is no left limit. Half the integer range stands for "none", so that
// differences with an anchor do not overflow.
int FolhaEtiquetas::celulaEsquerda() const
{
    return m_qtCol > 1 && m_x2Col > 0 ? m_x2Col * (m_coluna - 1) : std::numeric_limits<int>::min() / 2;
}

int FolhaEtiquetas::celulaDireita()
{
    // Paired with the left limit of celulaEsquerda: the two are 2147483647 apart, so twice the
    // smaller distance from an anchor between them, as desenha computes it for centred text, still
    // fits an int.
    int direita = std::numeric_limits<int>::max() / 2;
    if (m_qtCol > 1 && m_x2Col > 0)
        direita = m_x2Col * m_coluna;
    const int util = m_tela.larguraUtil();
    if (util > 0)
        direita = std::min(direita, util);
    return direita;
}

// Uses the uncut text, because the previous item is drawn before this one has been shortened.
int FolhaEtiquetas::inicio(const ItemListagem &item)
{
    const int x = item.X + m_x2Col * (m_coluna - 1);
    if (item.L == 2)
        return x - m_tela.larguraTexto(item.Campo) / 2;
    if (item.L == 3)
        return x - m_tela.larguraTexto(item.Campo);
    return x;
}

// Cuts the text to its room first and aligns what is left on the anchor, so a shortened text still
// ends at, or is centred on, its point.
int FolhaEtiquetas::desenha(const ItemListagem &item, int esquerda, int direita)
{
    const int ancora = item.X + m_x2Col * (m_coluna - 1);
    const int y = item.Y + m_y2Lin * (m_linha - 1);
    // The room the text has from its anchor, by its alignment.
    int espaco = 0;
    if (item.L == 1)
        espaco = direita - ancora;
    else if (item.L == 3)
        espaco = ancora - esquerda;
    else
        espaco = 2 * std::min(ancora - esquerda, direita - ancora);
    QString texto = item.Campo;
    int largura = m_tela.larguraTexto(texto);
    if (largura > espaco) {
        // The longest start of the text that fits, in whole characters.
        int n = int(texto.size());
        // When there is no room, or a negative amount, the loop runs down to an empty text;
        // nothing is drawn and the end returned is the anchor.
        while (n > 0 && m_tela.larguraTexto(texto.left(n)) > espaco)
            --n;
        // A cut between the two halves of a surrogate pair would leave half a character, so the
        // first half goes as well.
        if (n > 0 && texto.at(n - 1).isHighSurrogate())
            --n;
        texto = texto.left(n);
        largura = m_tela.larguraTexto(texto);
    }
    int x = ancora;
    if (item.L == 2)
        x -= largura / 2;
    else if (item.L == 3)
        x -= largura;
    if (!texto.isEmpty())
        m_tela.desenhaTexto(x, y, texto);
    return x + largura;
}

void FolhaEtiquetas::desenhaItem(const ItemListagem &item)
{
    // Tested before the pending page is started, so an item that is not drawn does not feed a
    // sheet.
    if (item.L < 1 || item.L > 3)
        return;
    iniciaPaginaPendente();
    desenha(item, celulaEsquerda(), celulaDireita());
}

void FolhaEtiquetas::imprimeEtiqueta(const std::vector<ItemListagem> &itens)
{
    iniciaPaginaPendente();
    // The items drawn; items whose Y are closer than a blank's width share a line (the
    // layouts place a line's items on one Y).
    std::vector<const ItemListagem *> desenhados;
    for (const ItemListagem &i : itens)
        if (i.L >= 1 && i.L <= 3)
            desenhados.push_back(&i);
    // At least 1, so that two items with equal Y (difference 0) count as one line even if the
    // blank measures 0.
    const int branco = std::max(1, m_tela.larguraTexto(QStringLiteral(" ")));
    const int esquerdaCelula = celulaEsquerda();
    const int direitaCelula = celulaDireita();
    // Left to right along each line: an item's room ends a blank before the next item of
    // its line begins (by its whole text) and begins a blank after the previous one, as
    // drawn, ended.
    std::vector<const ItemListagem *> ordem = desenhados;
    std::stable_sort(ordem.begin(), ordem.end(), [&](const ItemListagem *a, const ItemListagem *b) {
        if (a->Y != b->Y)
            return a->Y < b->Y;
        return inicio(*a) < inicio(*b);
    });
    // Holds the end of the text as drawn, after any cut, so a shortened text gives its spare room
    // to the next one.
    int fimAnterior = esquerdaCelula;
    for (size_t k = 0; k < ordem.size(); ++k) {
        const bool mesmaLinhaAnterior = k > 0 && std::abs(ordem[k - 1]->Y - ordem[k]->Y) < branco;
        const bool mesmaLinhaProximo = k + 1 < ordem.size() && std::abs(ordem[k + 1]->Y - ordem[k]->Y) < branco;
        const int esquerda = mesmaLinhaAnterior ? std::max(esquerdaCelula, fimAnterior + branco) : esquerdaCelula;
        // The right limit comes from the next item's whole text: if that begins at 300 and a blank
        // is 10 wide, this text must end by 290.
        const int direita = mesmaLinhaProximo ? std::min(direitaCelula, inicio(*ordem[k + 1]) - branco) : direitaCelula;
        fimAnterior = desenha(*ordem[k], esquerda, direita);
    }
    avanca();
}

// Goes along the row, then down. On a sheet of 2 by 2 the cells (column, row) run (1,1), (2,1),
// (1,2), (2,2), and then (1,1) again with a page pending.
void FolhaEtiquetas::avanca()
{
    ++m_coluna;
    if (m_coluna > m_qtCol) {
        m_coluna = 1;
        ++m_linha;
        if (m_linha > m_qtLin) {
            m_linha = 1;
            m_paginaPendente = true;
        }
    }
}

} // namespace vx
