#pragma once
// The application object of the program, and what happens to an exception that no
// handler of the program caught.
//
// Such an exception reaches the error handler installed here (the main form installs the
// error log routine): the action that raised it stops, the program goes on.  The event
// handlers of the whole program run inside AplicacaoVorelix::notify, which catches what
// escapes them.

#include <QApplication>
#include <QString>

#include <exception>
#include <functional>

namespace vx {

// mensagem: what the user is shown; detalhe: what only the error log keeps besides (may be
// empty; see DetalheDe).
using TratadorExcecao = std::function<void(const QString &mensagem, const QString &detalhe)>;

// Installs the handler and returns the previous one; an empty function restores the
// default, which shows the message in a plain message box.
TratadorExcecao InstalaTratadorExcecao(TratadorExcecao tratador);
// Hands the message to the installed handler.  A failure of the handler itself is shown
// in a plain message box.
void TrataExcecao(const QString &mensagem, const QString &detalhe = QString());

// The text of an exception (the data layer's, the news reader's, any std::exception).
QString MensagemDe(const std::exception &e);
// What the error log keeps of it besides the message (the data layer's detalhe()).
QString DetalheDe(const std::exception &e);

// Runs corpo; an exception escaping it goes to the handler and false is returned.  An
// overflow (ErroEstouro) is shown to the user as an error message instead.
bool ExecutaProtegido(const std::function<bool()> &corpo);

// SIGINT and SIGTERM (Ctrl+C, the session closing) end the program as "Sai&r" does: the
// event loops finish and the database is closed on the way out.  The database client
// library installs handlers of its own at the first attachment (they would shut its
// engine down under the running program), so the program takes the signals back after
// connecting.  Does nothing unless the application is an AplicacaoVorelix (tests).
void AssumeSinaisDeEncerramento();

class AplicacaoVorelix : public QApplication {
    Q_OBJECT
public:
    AplicacaoVorelix(int &argc, char **argv);
    bool notify(QObject *receptor, QEvent *evento) override;
};

} // namespace vx
