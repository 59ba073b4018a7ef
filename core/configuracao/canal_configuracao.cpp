/*
 * Carries settings requests between the settings tool and the program that holds the database
 * open. On the tool's side, PedeMostrar and PedeAplicar build a JSON request and pedeCanal sends
 * it, blocking until one line comes back or the time runs out. On the program's side, abre listens
 * under the name both sides work out with NomeCanal, atende reads a single line from each
 * connection, and responde turns it into an answer line using the program's own connection.
 * Failures on the program's side travel back as a JSON refusal, not as a dropped connection.
 */
#include "core/configuracao/canal_configuracao.h"

#include "core/db/conexao.h"
#include "core/schema/configuracao_empresa.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>

#include <exception>

namespace vx::configuracao {

namespace {

// Compact JSON has no line breaks of its own (those inside texts are escaped), so the '\n' added
// here marks the end of the message for the reader.
QByteArray linhaJson(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
}

QByteArray recusaJson(const QString &erro)
{
    return linhaJson(QJsonObject{{QStringLiteral("ok"), false}, {QStringLiteral("erro"), erro}});
}

// The two kinds of failure must stay apart. std::nullopt means that nobody was reached, so the
// caller may open the database itself; once connected, a failure comes back as an answer with ok
// false, because a program does hold the file.
std::optional<RespostaPrograma> pedeCanal(const QString &caminhoBanco, const QJsonObject &pedido, int esperaMs)
{
    if (!db::Conexao::caminhoLocal(caminhoBanco))
        return std::nullopt;
    QLocalSocket s;
    s.connectToServer(NomeCanal(caminhoBanco));
    if (!s.waitForConnected(2000))
        return std::nullopt;
    s.write(linhaJson(pedido));
    if (!s.waitForBytesWritten(esperaMs))
        return RespostaPrograma{false, {}, {}, QStringLiteral("O programa aberto com este banco não recebeu o pedido.")};
    QByteArray recebido;
    // One deadline covers the whole answer, however many pieces it comes in. Sending has its own
    // wait of esperaMs, so with the default 30000 a call can block for about 2 + 30 + 30 seconds.
    const QDeadlineTimer prazo(esperaMs);
    while (!recebido.contains('\n')) {
        // The lower bound of 1 ms covers the deadline running out between the two calls.
        if (prazo.hasExpired() || !s.waitForReadyRead(int(std::max<qint64>(1, prazo.remainingTime())))) {
            // A failed wait is an error only when nothing is left to read: the program disconnects
            // right after answering, so the last bytes may already be in the buffer.
            if (s.bytesAvailable() == 0)
                return RespostaPrograma{false, {}, {},
                                        QStringLiteral("O programa aberto com este banco não respondeu; tente de novo com o programa "
                                                       "parado na janela principal, ou feche-o.")};
        }
        recebido += s.readAll();
    }
    // Text that is not a JSON object gives an empty object here, hence ok false and an empty erro,
    // which the check further down replaces with a message.
    const QJsonObject r = QJsonDocument::fromJson(recebido.left(recebido.indexOf('\n'))).object();
    RespostaPrograma resp;
    resp.ok = r.value(QStringLiteral("ok")).toBool();
    resp.texto = r.value(QStringLiteral("texto")).toString();
    resp.erro = r.value(QStringLiteral("erro")).toString();
    for (const QJsonValue &v : r.value(QStringLiteral("alteracoes")).toArray())
        resp.alteracoes << v.toString();
    if (!resp.ok && resp.erro.isEmpty())
        resp.erro = QStringLiteral("O programa aberto com este banco deu uma resposta que não se entende.");
    return resp;
}

} // namespace

QString NomeCanal(const QString &caminhoBanco)
{
    // The canonical path resolves links and ".." so that different spellings give one name. It is
    // empty when the file does not exist, and then the absolute path stands in.
    const QFileInfo info(caminhoBanco);
    QString caminho = info.canonicalFilePath();
    if (caminho.isEmpty())
        caminho = info.absoluteFilePath();
    // The first 20 of the 40 hexadecimal digits keep the name short and free of path separators. A
    // change here changes the name for both sides, so the program and the tool must be built with
    // the same rule.
    const QByteArray resumo = QCryptographicHash::hash(caminho.toUtf8(), QCryptographicHash::Sha1).toHex().left(20);
    return QStringLiteral("vorelix-config-") + QString::fromLatin1(resumo);
}

// The connection is only borrowed: it is never deleted here and must stay valid while the channel
// answers.
CanalConfiguracao::CanalConfiguracao(db::Conexao *conexao, QObject *pai) : QObject(pai), conexao_(conexao)
{
}

CanalConfiguracao::~CanalConfiguracao()
{
    fecha();
}

bool CanalConfiguracao::abre()
{
    // Calling abre again starts afresh, so the name follows the file the connection holds now.
    fecha();
    if (!conexao_ || !conexao_->conectado() || !db::Conexao::caminhoLocal(conexao_->caminho()))
        return false;
    servidor_ = new QLocalServer(this);
    // The access option takes effect only when set before listen.
    servidor_->setSocketOptions(QLocalServer::UserAccessOption);
    const QString nome = NomeCanal(conexao_->caminho());
    // The engine gives the file to this process alone, so a channel of that name left
    // behind can only be the remains of a program that ended without closing it.
    QLocalServer::removeServer(nome);
    if (!servidor_->listen(nome)) {
        delete servidor_;
        servidor_ = nullptr;
        return false;
    }
    connect(servidor_, &QLocalServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, so the queue is emptied. The
        // server is checked again on each turn, which ends the loop if the channel was closed
        // while a request was being served.
        while (QLocalSocket *s = servidor_ ? servidor_->nextPendingConnection() : nullptr)
            atende(s);
    });
    return true;
}

void CanalConfiguracao::fecha()
{
    if (!servidor_)
        return;
    servidor_->close();
    // The accepted sockets are children of the server and are deleted with it.
    delete servidor_;
    servidor_ = nullptr;
}

bool CanalConfiguracao::aberto() const
{
    return servidor_ && servidor_->isListening();
}

void CanalConfiguracao::atende(QLocalSocket *s)
{
    connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
    // May run several times for one connection: once directly and again at each readyRead. It does
    // nothing until a whole line is there, and the property keeps later data from being taken as a
    // second request.
    const auto trata = [this, s] {
        // One request a connection: the first whole line.
        if (s->property("vxRespondido").toBool() || !s->canReadLine())
            return;
        s->setProperty("vxRespondido", true);
        const QByteArray pedido = s->readLine();
        s->write(responde(pedido));
        s->flush();
        // Pending bytes are still written before the socket closes, so the answer is not cut
        // short.
        s->disconnectFromServer();
    };
    connect(s, &QLocalSocket::readyRead, this, trata);
    // A request may have arrived with the connection.
    trata();
}

// Runs inside a slot, so exceptions are caught here and become refusals instead of escaping into
// Qt's event loop. A line that is not a JSON object leaves pedido empty and, with the database
// connected, ends as an unknown request.
QByteArray CanalConfiguracao::responde(const QByteArray &linha)
{
    const QJsonObject p = QJsonDocument::fromJson(linha).object();
    const QString pedido = p.value(QStringLiteral("pedido")).toString();
    try {
        if (!conexao_ || !conexao_->conectado())
            return recusaJson(QStringLiteral("O programa não está conectado ao banco."));
        if (pedido == QLatin1String("mostra"))
            return linhaJson(QJsonObject{{QStringLiteral("ok"), true},
                                         {QStringLiteral("texto"), schema::TextoConfiguracao(*conexao_)}});
        if (pedido == QLatin1String("aplica")) {
            // The text is read in full before anything is applied, so an error thrown while
            // reading it leaves the database untouched.
            const schema::ConfiguracaoEmpresa cfg = schema::LeConfiguracao(p.value(QStringLiteral("texto")).toString(),
                                                                           p.value(QStringLiteral("origem")).toString());
            const QStringList feito = schema::AplicaConfiguracao(*conexao_, cfg);
            return linhaJson(QJsonObject{{QStringLiteral("ok"), true},
                                         {QStringLiteral("alteracoes"), QJsonArray::fromStringList(feito)}});
        }
        return recusaJson(QStringLiteral("Pedido desconhecido: \"%1\".").arg(pedido));
    } catch (const schema::ErroConfiguracao &e) {
        return recusaJson(e.mensagem());
    } catch (const db::ErroBanco &e) {
        return recusaJson(e.mensagem());
    } catch (const std::exception &e) {
        return recusaJson(QString::fromUtf8(e.what()));
    }
}

std::optional<RespostaPrograma> PedeMostrar(const QString &caminhoBanco, int esperaMs)
{
    return pedeCanal(caminhoBanco, QJsonObject{{QStringLiteral("pedido"), QStringLiteral("mostra")}}, esperaMs);
}

std::optional<RespostaPrograma> PedeAplicar(const QString &caminhoBanco, const QString &texto, const QString &origem,
                                            int esperaMs)
{
    return pedeCanal(caminhoBanco,
                     QJsonObject{{QStringLiteral("pedido"), QStringLiteral("aplica")},
                                 {QStringLiteral("origem"), origem},
                                 {QStringLiteral("texto"), texto}},
                     esperaMs);
}

} // namespace vx::configuracao
