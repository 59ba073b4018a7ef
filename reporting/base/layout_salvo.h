#pragma once
// Stored layouts of the reports (tables NEWLAYOUT and NEWLAYOUTOBJECT): reading them,
// putting one onto a live report, taking a report's state for saving, and saving and
// deleting them.
//
// A layout belongs to one report, named by its key (the form name from the third
// character on, upper case: "BANCO"), and holds the report's font and page margins (mm)
// and, per band and element (matched by component name without regard to case), font,
// styles, size, alignment, placing by the band, position and size (report units, the
// pixels of a 96 dpi screen), auto-size, enabled state and, for labels, the caption.
// Rows marked deleted (FLAG 3) are never read.

#include "reporting/relatorio.h"

#include <QHash>
#include <QList>
#include <QString>

namespace vx::rel {

// The caption the editor shows for an item whose caption cannot be edited.
inline const QString TEXTO_SEM_CAPTION = QStringLiteral("Desabilitado...");
// The entry of the chooser that prints the report as designed.
inline const QString LAYOUT_PADRAO = QStringLiteral("Layout Padrão");

struct ObjetoLayout {
    QString nome;
    QString caption;
    bool habilitado = true;
    QString fonte;
    bool negrito = false;
    bool italico = false;
    bool sublinhado = false;
    bool tachado = false;
    int tamanhoFonte = 0;
    QString alinhamento;       // "Esquerda", "Centralizada", "Direita"
    bool alinhaNaBanda = false;
    int esquerda = 0;
    int topo = 0;
    int altura = 0;
    int largura = 0;
    bool autoTamanho = false;
};

struct LayoutRelatorio {
    int codigo = 0;            // NEWLAYOUT.CODIGO; 0 before it is stored
    QString padrao;            // the report key
    QString nome;
    bool layoutDefault = false;
    QString fonte;
    int margemSuperior = 0;
    int margemInferior = 0;
    int margemEsquerda = 0;
    int margemDireita = 0;
    QList<ObjetoLayout> objetos;
};

// "Sim" for true, "Não" for false.
QString SimNao(bool s);

// Labels whose caption the report base writes at every printing: a stored layout and the
// designer leave their captions alone.
bool CaptionEditavel(const QObject *componente);

// --- Reading (through the main data module's layout datasets, closed afterwards)
// The layouts of a report, without their objects, in name order.
QList<LayoutRelatorio> LeLayouts(const QString &padrao);
// One layout of the report by code or by name, with its objects; false when there is none.
bool LeLayoutPorCodigo(const QString &padrao, int codigo, LayoutRelatorio *layout);
bool LeLayoutPorNome(const QString &padrao, const QString &nome, LayoutRelatorio *layout);
// The object rows of the layout.
void LeObjetos(LayoutRelatorio &layout);

// --- Onto a live report
// What the program cannot tell from a stored layout: the captions, enabled states and
// band heights a report has as it is made, before anything sets them.
struct EstadoDesenho {
    struct Item {
        bool habilitado = true;
        double altura = 0;     // bands
        QString caption;       // labels
    };
    QHash<QString, Item> itens;  // upper-case component name

    static EstadoDesenho de(const Relatorio &r);
};

// Puts the layout onto the report: font and margins of the report, then each band and
// element that has an object row.  With desenho, what the program set on the report
// before preparing it stays: a caption, an enabled state or a band height is taken from
// the layout only where the report still has its value as designed.  Without it (the
// designer, working on a fresh report) everything is taken.
void AplicaLayoutRelatorio(Relatorio &r, const LayoutRelatorio &layout, const EstadoDesenho *desenho);
// One object row onto one band or element (same rule).
void AplicaObjetoLayout(QObject *componente, const ObjetoLayout &o, const EstadoDesenho *desenho);

// The row that stores the component as it stands now.
ObjetoLayout CapturaObjeto(const QObject *componente);

// --- Writing (one transaction: all or nothing)
// Saves the layout under its report key and name: replaces the layout of that name (its
// values, and its object rows, the old ones marked deleted) or adds a new one; when it is
// the default, the other layouts of the report lose the mark.  Sets layout.codigo.  False
// with the reason in erro when the database refused it; nothing is then changed.
bool GravaLayout(LayoutRelatorio &layout, QString *erro = nullptr);

enum class ResultadoExclusao { Excluido, NaoEncontrado, Falhou };
// Marks deleted the layouts of the report with that name and their object rows.
ResultadoExclusao ExcluiLayout(const QString &padrao, const QString &nome, QString *erro = nullptr);

} // namespace vx::rel
