#pragma once
// Test stand-in for the modal seam (core/ui/modal.h): a script of the dialogs and
// choosers a test expects, in the order they will open.  Each dialog is shown and made
// active, then handed to its step, which drives it like a user (fills fields, presses
// buttons, calls slots) and leaves it closed with the result the code should get.  A
// dialog or chooser the script does not expect fails the test and is abandoned
// (rejected / no path); steps left unused fail the test when the script goes away.
//
//     DialogosTeste dialogos;
//     dialogos.espera<TFCidadeLoc>([](TFCidadeLoc &f) { ...; f.done(1); })
//             .respondeEscolha(QStringLiteral("/tmp/base.fdb"));

#include "core/ui/modal.h"

#include <QDialog>
#include <QLineEdit>
#include <QList>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace vx::teste {

// Makes w the active window and waits until it is (focus only moves in the active
// window); false when it did not become active.
bool AtivaJanela(QWidget *w);

// Leaves the field as the user does (its window active): the focus goes into the field and
// on with Tab, or, given a destination, to it as a click into it would; the field's check
// and its action on leaving run.  True when the focus went on (no rule refused).
bool SaiDoCampo(QWidget *campo, QWidget *destino = nullptr);
// Types texto into the edit as the user does: the focus into it, its text selected and
// typed over key by key (its validator and mask apply; the form sees the edits).
void DigitaNoCampo(QLineEdit *campo, const QString &texto);

class DialogosTeste : public ManipuladorModal {
public:
    using Passo = std::function<void(QDialog &)>;

    DialogosTeste();            // installs itself
    ~DialogosTeste() override;  // restores the previous handler

    // The next dialog, whatever its class.
    DialogosTeste &espera(Passo passo);
    // The next dialog, which must be a D (else the test fails and the dialog is rejected).
    template <class D, class F>
    DialogosTeste &espera(F passo)
    {
        return espera([passo](QDialog &d) mutable {
            D *form = dynamic_cast<D *>(&d);
            if (!form) {
                ADD_FAILURE() << "expected a " << D::staticMetaObject.className()
                              << " dialog, got a " << d.metaObject()->className();
                d.reject();
                return;
            }
            passo(*form);
        });
    }
    // The next dialog is closed at once with this result.
    DialogosTeste &fecha(int resultado);
    // The next chooser returns caminho (an empty text: the user gave up).
    DialogosTeste &respondeEscolha(const QString &caminho);
    // The same, the user having selected the filter entry `filtro` (a chooser that reports
    // its entry; an empty text leaves the one it started with).
    DialogosTeste &respondeEscolha(const QString &caminho, const QString &filtro);

    int pendentes() const { return script_.size(); }
    // Class names of the dialogs shown so far, in order.
    const QStringList &vistos() const { return vistos_; }
    // The choosers asked so far, in order.
    const QList<PedidoEscolha> &pedidos() const { return pedidos_; }

    int executa(QDialog &dialogo) override;
    QString escolhe(const PedidoEscolha &pedido) override;
    Escolha escolheComFiltro(const PedidoEscolha &pedido) override;

private:
    struct Esperado {
        bool dialogo;
        Passo passo;
        QString caminho;
        QString filtro = QString();
    };
    QList<Esperado> script_;
    QStringList vistos_;
    QList<PedidoEscolha> pedidos_;
    ManipuladorModal *anterior_;
};

} // namespace vx::teste
