#pragma once
// The one seam through which every modal form, dialog and file or folder chooser of the
// system is shown.
//
// Forms never call QDialog::exec() or QFileDialog themselves: they call ExecutaModal,
// EscolheArquivo, EscolheArquivoGravar or EscolhePasta.  The program shows the real
// thing; a test installs a ManipuladorModal (tests/support/dialogos_teste.h) that gets
// the dialog when it would be shown, drives it and gives its result, and answers the
// choosers with a path (and, where the caller asks for it, the filter entry chosen).

#include <QString>

class QDialog;
class QWidget;

namespace vx {

enum class TipoEscolha {
    AbrirArquivo,   // an existing file
    GravarArquivo,  // a file name to write (may not exist yet)
    Pasta           // an existing folder
};

struct PedidoEscolha {
    TipoEscolha tipo;
    QString titulo;
    QString inicial;  // folder, or file name, offered first
    QString filtro;   // Qt name filter: "Arquivos FireBird (*.fdb);;Todos os Arquivos (*)"
    QString filtroInicial = QString();  // the entry of filtro selected at first (empty: the first)
};

// What a file chooser gave: the path (empty when the user gave up) and the entry of the
// filter selected when the user confirmed.
struct Escolha {
    QString caminho;
    QString filtro;
};

// The entry a request starts with: filtroInicial, or else the first entry of filtro.
QString FiltroInicialDe(const PedidoEscolha &pedido);

class ManipuladorModal {
public:
    virtual ~ManipuladorModal() = default;
    // Called with the dialog already shown (application-modal, as exec() would show it);
    // returns the dialog's result.  A dialog the handler leaves open is closed afterwards
    // with that result.
    virtual int executa(QDialog &dialogo) = 0;
    // The chosen path, or an empty text when the choice is abandoned.
    virtual QString escolhe(const PedidoEscolha &pedido) = 0;
    // The chosen path and filter entry.  By default escolhe() with the entry the chooser
    // started with (the user did not change it).
    virtual Escolha escolheComFiltro(const PedidoEscolha &pedido);
};

// Installs a handler (not owned) and returns the previous one; nullptr restores the
// real dialogs.
ManipuladorModal *InstalaManipuladorModal(ManipuladorModal *manipulador);

// Shows the dialog modally and returns its result (QDialog::Accepted, Rejected or the
// value given to done()).
int ExecutaModal(QDialog &dialogo);

// The choosers return the chosen path, or an empty text when the user gives up.
QString EscolheArquivo(QWidget *pai, const QString &titulo, const QString &pasta = QString(),
                       const QString &filtro = QString());
QString EscolheArquivoGravar(QWidget *pai, const QString &titulo, const QString &arquivo = QString(),
                             const QString &filtro = QString());
QString EscolhePasta(QWidget *pai, const QString &titulo, const QString &pasta = QString());
// A file name to write, with the filter entry filtroInicial selected at first; gives the
// entry the user left selected too, so that the caller can act on the kind chosen (an
// export format) and add its extension when the name has none.
Escolha EscolheArquivoGravarComFiltro(QWidget *pai, const QString &titulo, const QString &arquivo,
                                      const QString &filtro, const QString &filtroInicial);

} // namespace vx
