#pragma once
// The settings tool and a running program that holds the same database.
//
// The embedded engine opens a local database file for one process only, so while the program
// has it open the settings tool (vorelix-config) cannot attach to it.  The program then
// listens on a local channel named after the database file (CanalConfiguracao), and the tool
// hands it its request (pedeAoPrograma): the program reads the settings, or writes them in one
// transaction of its own (core/schema/configuracao_empresa.h), and answers.  What is written
// reaches the program's forms as every change of the settings row does: at the next login.
//
// The channel belongs to the user who runs the program (a local socket only that user, and
// the administrator, may open).  Requests and answers are one JSON object a line:
//     {"pedido":"mostra"}                                   -> {"ok":true,"texto":"..."}
//     {"pedido":"aplica","origem":"x.ini","texto":"..."}    -> {"ok":true,"alteracoes":[...]}
//     any refusal                                           -> {"ok":false,"erro":"..."}

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class QLocalServer;
class QLocalSocket;

namespace vx::db {
class Conexao;
}

namespace vx::configuracao {

// The channel's name for a database file (the same for the program and the tool, whatever
// the path's spelling).
QString NomeCanal(const QString &caminhoBanco);

class CanalConfiguracao : public QObject
{
    Q_OBJECT
public:
    explicit CanalConfiguracao(db::Conexao *conexao, QObject *pai = nullptr);
    ~CanalConfiguracao() override;

    // Starts listening for the database the connection holds (a local file only: a database
    // on a server is reached by the tool itself).  False when it cannot listen.
    bool abre();
    void fecha();
    bool aberto() const;

private:
    void atende(QLocalSocket *s);
    QByteArray responde(const QByteArray &pedido);

    db::Conexao *conexao_;
    QLocalServer *servidor_ = nullptr;
};

// The tool's side.  What the program answered; std::nullopt when no program listens for this
// database (the tool then attaches itself).
struct RespostaPrograma {
    bool ok = false;
    QString texto;            // "mostra": the settings
    QStringList alteracoes;   // "aplica": one line per value changed
    QString erro;
};
std::optional<RespostaPrograma> PedeMostrar(const QString &caminhoBanco, int esperaMs = 30000);
std::optional<RespostaPrograma> PedeAplicar(const QString &caminhoBanco, const QString &texto, const QString &origem,
                                            int esperaMs = 30000);

} // namespace vx::configuracao
