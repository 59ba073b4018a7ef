// Who holds the company's short locks: the record written with the lock, read back by the
// stations that wait, and the end of a holder that stopped answering (core/dono_vez.h).
#include "core/dono_vez.h"

#include "core/db/conexao.h"
#include "core/db/erro_banco.h"
#include "core/mensagens.h"
#include "core/usecundaria_dados.h"

#include <QElapsedTimer>
#include <QSysInfo>
#include <QThread>

namespace vx {

const char *const VezTrocaNFe = "NFE_TROCA";
const char *const VezNumeracao = "NUMERACAO";

namespace {

QString &nomeDefinido()
{
    static QString nome;
    return nome;
}

} // namespace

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
                          "update or insert into VEZ_DONO (VEZ, CONEXAO, ESTACAO, USUARIO, DESDE) "
                          "values ('%2', current_connection, :VX_ESTACAO, :VX_USUARIO, current_timestamp) "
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
                           "iif(d.CONEXAO = current_connection, 1, 0) "
                           "from VEZ_DONO d where d.VEZ = ?"),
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
    return QStringLiteral("Se essa estação travou ou saiu da rede, o servidor encerra a conexão dela em até 2 minutos "
                          "e o que ela fazia é desfeito; um usuário com acesso total pode encerrá-la antes.");
}

ResultadoRegra EncerraConexaoDono(db::Conexao *conexao, const DonoVez &d)
{
    const QString quem = DescreveDono(d);
    if (d.propria)
        return ResultadoRegra::recusa(QStringLiteral("A conexão a encerrar é a desta própria estação (") + quem + ").");
    try {
        const int n = conexao->executa(QStringLiteral("delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID = ?"), {d.conexao});
        // The engine rolls the attachment's work back as it goes: waited for, so that the
        // caller finds what it held free.
        QElapsedTimer t;
        t.start();
        while (conexao->valor(QStringLiteral("select count(*) from MON$ATTACHMENTS where MON$ATTACHMENT_ID = ?"),
                              {d.conexao})
                       .toInt()
                   > 0
               && t.elapsed() < 10000)
            QThread::msleep(50);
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
