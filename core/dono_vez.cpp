// Who holds the company's short locks: the record written with the lock, read back by the
// stations that wait, and the end of a holder that stopped answering (core/dono_vez.h).
#include "core/dono_vez.h"

#include "core/db/conexao.h"
#include "core/db/erro_banco.h"
#include "core/mensagens.h"
#include "core/usecundaria_dados.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QSysInfo>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace vx {

const char *const VezTrocaNFe = "NFE_TROCA";
const char *const VezNumeracao = "NUMERACAO";

namespace {

QString &nomeDefinido()
{
    static QString nome;
    return nome;
}

int g_validadeMs = 90000;
int g_renovacaoMs = 15000;

// The holds of the main thread renewed by its timer (touched by that thread alone).
struct Renovacao {
    std::vector<PosseVez *> posses;
    QPointer<QTimer> relogio;
};

Renovacao &renovacao()
{
    static Renovacao r;
    return r;
}

void renovaTodas()
{
    const std::vector<PosseVez *> posses = renovacao().posses;
    for (PosseVez *p : posses)
        RenovaPosse(p->conexao(), p->vez());
}

// The milliseconds since the record's last renewal, by the server's clock.
const char *const SqlSemRenovar = "cast(datediff(millisecond from coalesce(d.RENOVADO, d.DESDE) to current_timestamp) as bigint)";

// Waits, a few seconds at most, until the engine no longer lists the attachment `id` (it
// rolls the attachment's work back as it goes); true when it is gone.
bool esperaSair(db::Conexao *conexao, qint64 id)
{
    QElapsedTimer t;
    t.start();
    for (;;) {
        if (conexao->valor(QStringLiteral("select count(*) from MON$ATTACHMENTS where MON$ATTACHMENT_ID = ?"), {id}).toInt() == 0)
            return true;
        if (t.elapsed() >= 10000)
            return false;
        QThread::msleep(50);
    }
}

} // namespace

int ValidadeVezMs() { return g_validadeMs; }
int RenovacaoVezMs() { return g_renovacaoMs; }

void DefinePrazosVez(int validadeMs, int renovacaoMs)
{
    g_validadeMs = validadeMs > 0 ? validadeMs : 90000;
    g_renovacaoMs = renovacaoMs > 0 ? renovacaoMs : 15000;
    if (QTimer *t = renovacao().relogio)
        t->setInterval(g_renovacaoMs);
}

PosseVez::PosseVez(db::Conexao *conexao, const char *vez) : conexao_(conexao), vez_(vez)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return;
    Renovacao &r = renovacao();
    r.posses.push_back(this);
    registrada_ = true;
    if (!r.relogio) {
        r.relogio = new QTimer(app);
        QObject::connect(r.relogio, &QTimer::timeout, app, &renovaTodas);
    }
    if (!r.relogio->isActive())
        r.relogio->start(g_renovacaoMs);
}

PosseVez::~PosseVez()
{
    if (!registrada_)
        return;
    Renovacao &r = renovacao();
    r.posses.erase(std::remove(r.posses.begin(), r.posses.end(), this), r.posses.end());
    if (r.posses.empty() && r.relogio)
        r.relogio->stop();
}

void RenovaPosse(db::Conexao *conexao, const char *vez)
{
    if (!conexao || !conexao->conectado())
        return;
    try {
        conexao->executa(QStringLiteral("update VEZ_DONO set RENOVADO = current_timestamp "
                                        "where VEZ = ? and CONEXAO = current_connection"),
                         {QString::fromLatin1(vez)});
    } catch (const std::exception &) {
        // The next renewal tries again; a lost connection has let the lock go already.
    }
}

bool DonoVez::vencido() const { return semRenovarMs >= g_validadeMs; }
bool DonoVez::parado() const { return semRenovarMs > 2 * qint64(g_renovacaoMs); }

QString NomeEstacao()
{
    const QString &n = nomeDefinido();
    return (n.isEmpty() ? QSysInfo::machineHostName() : n).left(100);
}

void DefineNomeEstacao(const QString &nome) { nomeDefinido() = nome; }

QString SqlTomaERegistra(const char *vez, const QString &selecao)
{
    // The record is written by an autonomous transaction, committed when its statement ends,
    // whatever the locking transaction does after; the server runs the whole block at once,
    // so no client stops between the lock and its record.
    return QStringLiteral("execute block (VX_ESTACAO varchar(100) = ?, VX_USUARIO varchar(31) = ?) "
                          "returns (ID bigint) as begin "
                          "for %1 with lock into :ID do begin "
                          "in autonomous transaction do "
                          "update or insert into VEZ_DONO (VEZ, CONEXAO, ESTACAO, USUARIO, DESDE, RENOVADO) "
                          "values ('%2', current_connection, :VX_ESTACAO, :VX_USUARIO, current_timestamp, current_timestamp) "
                          "matching (VEZ); "
                          "suspend; end end")
        .arg(selecao, QLatin1String(vez));
}

QVariantList EstacaoEUsuario(const QString &estacao, const QString &usuario)
{
    return {(estacao.isEmpty() ? NomeEstacao() : estacao).left(100), (usuario.isEmpty() ? UsuarioAtual : usuario).left(31)};
}

std::optional<DonoVez> LeDonoVez(db::Conexao *conexao, const char *vez)
{
    if (!conexao || !conexao->conectado())
        return std::nullopt;
    try {
        // A select on the monitoring tables reads in a transaction of its own: the engine's
        // list of attachments as it is now.
        const std::vector<QVariantList> l = conexao->linhas(
            QStringLiteral("select d.CONEXAO, d.ESTACAO, d.USUARIO, d.DESDE, "
                           "(select count(*) from MON$ATTACHMENTS a where a.MON$ATTACHMENT_ID = d.CONEXAO), "
                           "iif(d.CONEXAO = current_connection, 1, 0), ") +
                QLatin1String(SqlSemRenovar) + QStringLiteral(" from VEZ_DONO d where d.VEZ = ?"),
            {QString::fromLatin1(vez)});
        if (l.empty())
            return std::nullopt;
        DonoVez d;
        d.conexao = l[0].value(0).toLongLong();
        d.estacao = l[0].value(1).toString().trimmed();
        d.usuario = l[0].value(2).toString().trimmed();
        d.desde = l[0].value(3).toDateTime();
        d.conectado = l[0].value(4).toInt() > 0;
        d.propria = l[0].value(5).toInt() == 1;
        d.semRenovarMs = l[0].value(6).toLongLong();
        return d;
    } catch (const std::exception &) {
        // Who holds it is only said to the waiting user; the wait itself goes on without it.
        return std::nullopt;
    }
}

QString DescreveDono(const DonoVez &d)
{
    return QStringLiteral("estação ") + (d.estacao.isEmpty() ? QStringLiteral("(sem nome)") : d.estacao) +
           QStringLiteral(" (usuário ") + (d.usuario.isEmpty() ? QStringLiteral("não informado") : d.usuario) +
           QStringLiteral("), desde ") + d.desde.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

QString ComoSeLibera()
{
    return QStringLiteral("Se essa estação travou ou saiu da rede, a conexão dela é encerrada em até 2 minutos "
                          "e o que ela fazia é desfeito; um usuário com acesso total pode encerrá-la antes.");
}

ResultadoRegra EncerraConexaoDono(db::Conexao *conexao, const DonoVez &d)
{
    const QString quem = DescreveDono(d);
    if (d.propria)
        return ResultadoRegra::recusa(QStringLiteral("A conexão a encerrar é a desta própria estação (") + quem + ").");
    try {
        const int n = conexao->executa(QStringLiteral("delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID = ?"), {d.conexao});
        // Waited for, so that the caller finds what it held free.
        esperaSair(conexao, d.conexao);
        if (n == 0)
            return ResultadoRegra::feitoComAviso(QStringLiteral("A conexão da ") + quem +
                                                 QStringLiteral(" já tinha sido encerrada."));
        return ResultadoRegra();
    } catch (const db::ErroBanco &e) {
        return ResultadoRegra::recusa(QStringLiteral("Não foi possível encerrar a conexão da ") + quem +
                                      QStringLiteral(":\r\r") + e.mensagem() +
                                      QStringLiteral("\r\rSó o usuário SYSDBA ou o dono do banco de dados pode encerrar a "
                                                     "conexão de outra estação."));
    }
}

bool EncerraDonoVencido(db::Conexao *conexao, const char *vez)
{
    if (!conexao || !conexao->conectado())
        return false;
    const QString v = QString::fromLatin1(vez);
    try {
        const std::vector<QVariantList> l =
            conexao->linhas(QStringLiteral("select d.CONEXAO, ") + QLatin1String(SqlSemRenovar) +
                                QStringLiteral(" from VEZ_DONO d where d.VEZ = ? and d.CONEXAO <> current_connection"),
                            {v});
        if (l.empty() || l[0].value(1).toLongLong() < g_validadeMs)
            return false;
        const qint64 id = l[0].value(0).toLongLong();
        // The record read again by the statement that ends the attachment.
        const int n = conexao->executa(
            QStringLiteral("delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID = ? and exists ("
                           "select 1 from VEZ_DONO d where d.VEZ = ? and d.CONEXAO = ? and ") +
                QLatin1String(SqlSemRenovar) + QStringLiteral(" >= ?)"),
            {id, v, id, g_validadeMs});
        if (n == 0)   // renewed or taken meanwhile, or ended by another waiting station
            return conexao->valor(QStringLiteral("select count(*) from MON$ATTACHMENTS where MON$ATTACHMENT_ID = ?"), {id})
                       .toInt() == 0;
        return esperaSair(conexao, id);
    } catch (const std::exception &) {
        return false;
    }
}

bool OfereceEncerrarDono(db::Conexao *conexao, const DonoVez &d, const QString &oQue)
{
    if (!Administrador || !d.outraEstacao())
        return false;
    if (!MsgSimNao(QStringLiteral("A estação ") + d.estacao + QStringLiteral(" (usuário ") + d.usuario +
                   QStringLiteral(") ocupa ") + oQue + QStringLiteral(" desde ") +
                   d.desde.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) +
                   QStringLiteral(".\r\rEncerrar a conexão dessa estação com o banco de dados?\r\r"
                                  "O que ela estava fazendo será desfeito por inteiro, como se tivesse sido desligada; "
                                  "o usuário dela terá de entrar no programa de novo.")))
        return false;
    return MostraResultado(EncerraConexaoDono(conexao, d));
}

} // namespace vx
