#pragma once
// The one seam through which every modal form, dialog and file or folder chooser of the
// system is shown.
//
// Forms never call QDialog::exec() or QFileDialog themselves: they call ExecutaModal,
// EscolheArquivo, EscolheArquivoGravar or EscolhePasta.  The program shows the real
// thing; a test installs a ManipuladorModal (tests/support/dialogos_teste.h) that gets
// the dialog when it would be shown, drives it and gives its result, and answers the
// choosers with a path.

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
};

class ManipuladorModal {
public:
    virtual ~ManipuladorModal() = default;
    // Called with the dialog already shown (application-modal, as exec() would show it);
    // returns the dialog's result.  A dialog the handler leaves open is closed afterwards
    // with that result.
    virtual int executa(QDialog &dialogo) = 0;
    // The chosen path, or an empty text when the choice is abandoned.
    virtual QString escolhe(const PedidoEscolha &pedido) = 0;
};

// Installs a handler (not owned) and returns the previous one; nullptr restores the
// real dialogs.
ManipuladorModal *instalaManipuladorModal(ManipuladorModal *manipulador);

// Shows the dialog modally and returns its result (QDialog::Accepted, Rejected or the
// value given to done()).
int ExecutaModal(QDialog &dialogo);

// The choosers return the chosen path, or an empty text when the user gives up.
QString EscolheArquivo(QWidget *pai, const QString &titulo, const QString &pasta = QString(),
                       const QString &filtro = QString());
QString EscolheArquivoGravar(QWidget *pai, const QString &titulo, const QString &arquivo = QString(),
                             const QString &filtro = QString());
QString EscolhePasta(QWidget *pai, const QString &titulo, const QString &pasta = QString());

} // namespace vx
