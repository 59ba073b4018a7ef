/*
 * Sorts a failed database call into the few kinds the program reacts to, and words each of them in
 * Portuguese. An ErroBanco carries the engine codes, the system error and the text arguments of
 * the status, and its questions only look those up, so they can be asked long after the failed
 * call. causaConexao() tries the causes of a failed opening in a fixed order, TextoCausa() turns
 * the result into a sentence, and MensagemFalhaAbertura() joins that sentence to the path and the
 * engine's own words.
 */
#include "core/db/erro_banco.h"

#include "core/db/conexao.h"

#include <QFileInfo>

#include <firebird/Interface.h>

#include <cerrno>

namespace vx::db {

// With no codes given, every question about the kind of failure answers no, causaConexao() gives
// Outra, and textoMotor() falls back to this message.
ErroBanco::ErroBanco(const QString &msg)
    : std::runtime_error(msg.toStdString()), m_mensagem(msg)
{
}

// The code must also go into m_codigos, because temCodigo() searches only that list. A code of 0
// means unknown and leaves the list empty.
ErroBanco::ErroBanco(const QString &msg, int codigoSql, long codigoGds)
    : std::runtime_error(msg.toStdString()), m_mensagem(msg), m_codigoSql(codigoSql), m_codigoGds(codigoGds)
{
    if (codigoGds)
        m_codigos << codigoGds;
}

// The first code of the status becomes codigoGds(). With an empty list, value(0) gives 0, the same
// as an unknown code.
ErroBanco::ErroBanco(const QString &msg, int codigoSql, const QVector<long> &codigos, int erroSistema,
                     const QString &textoSistema, const QStringList &argumentos, const QString &textoMotor)
    : std::runtime_error(msg.toStdString()), m_mensagem(msg), m_codigoSql(codigoSql),
      m_codigoGds(codigos.value(0)), m_codigos(codigos), m_erroSistema(erroSistema), m_textoSistema(textoSistema),
      m_argumentos(argumentos), m_textoMotor(textoMotor)
{
}

// Looks at the leading engine code and not at the whole list; the SQL code -803 also catches an
// error whose leading code is another one.
bool ErroBanco::chaveDuplicada() const
{
    return m_codigoGds == isc_unique_key_violation || m_codigoGds == isc_no_dup || m_codigoSql == -803;
}

bool ErroBanco::chaveEstrangeira() const
{
    return m_codigoGds == isc_foreign_key || m_codigoSql == -530;
}

// The lock and update conflict codes count wherever they stand in the status, while a deadlock
// counts only as its leading code.
bool ErroBanco::registroEmUso() const
{
    return temCodigo(isc_lock_timeout) || temCodigo(isc_lock_conflict) || temCodigo(isc_update_conflict)
        || (temCodigo(isc_deadlock) && m_codigoGds == isc_deadlock);
}

// The general code isc_network_error is reported both for a server that cannot be reached and for
// a connection that breaks, so the connect and lookup codes must be ruled out before it is tested.
bool ErroBanco::conexaoPerdida() const
{
    // A failure to reach the server at all is not a lost connection: there was none.
    if (temCodigo(isc_net_connect_err) || temCodigo(isc_net_connect_listen_err) || temCodigo(isc_net_lookup_err))
        return false;
    return temCodigo(isc_net_read_err) || temCodigo(isc_net_write_err) || temCodigo(isc_network_error)
        || temCodigo(isc_att_shutdown) || temCodigo(isc_lost_db_connection) || temCodigo(isc_conn_lost);
}

// The first match wins, so the order matters: precise codes come before general ones, and
// isc_io_error, which covers many file problems, is split further by the system error and the
// arguments.
ErroBanco::CausaConexao ErroBanco::causaConexao() const
{
    // An engine running in this process gives the system's error number, a remote server only its
    // text, so either one is accepted. For example, ENOENT or a text with "no such file" in it
    // both match a missing file.
    auto sistema = [this](int numero, const char *texto) {
        return m_erroSistema == numero || m_textoSistema.contains(QLatin1String(texto), Qt::CaseInsensitive);
    };
    if (temCodigo(isc_login))
        return CausaConexao::LoginRecusado;
    if (temCodigo(isc_net_lookup_err))
        return CausaConexao::ServidorDesconhecido;
    if (temCodigo(isc_net_connect_err) || temCodigo(isc_net_connect_listen_err))
        return CausaConexao::ServidorInacessivel;
    if (temCodigo(isc_lock_dir_access) || temCodigo(isc_no_lock_mgr))
        return CausaConexao::TravasInacessiveis;
    if (temCodigo(isc_already_opened))
        return CausaConexao::ArquivoEmUso;
    if (temCodigo(isc_no_priv) || temCodigo(isc_read_only_database))
        return CausaConexao::SemPermissao;
    if (temCodigo(isc_bad_db_format) || temCodigo(isc_wrong_ods))
        return CausaConexao::NaoEBanco;
    // When none of the tests inside matches, control goes on to the checks below and may end in
    // Outra.
    if (temCodigo(isc_io_error)) {
        if (sistema(EISDIR, "Is a directory"))
            return CausaConexao::CaminhoEPasta;
        if (sistema(ENOENT, "No such file") || sistema(ENOTDIR, "Not a directory"))
            return CausaConexao::ArquivoInexistente;
        if (sistema(EACCES, "Permission denied") || sistema(EPERM, "Operation not permitted")
            || sistema(EROFS, "Read-only file system"))
            return CausaConexao::SemPermissao;
        // The arguments include the name of the file operation that failed; "lock" there means
        // that the file could be opened but not locked.
        if (m_argumentos.contains(QStringLiteral("lock")) || sistema(EWOULDBLOCK, "temporarily unavailable"))
            return CausaConexao::ArquivoEmUso;
        // Too short to hold a header: not a database.
        if (m_argumentos.contains(QStringLiteral("read")) && m_erroSistema == 0 && m_textoSistema.isEmpty())
            return CausaConexao::NaoEBanco;
    }
    // A network error without a read or write error means the server was not reached. So
    // isc_network_error alone gives ServidorInacessivel, and together with isc_net_read_err it
    // gives ConexaoPerdida.
    if (conexaoPerdida())
        return temCodigo(isc_network_error) && !temCodigo(isc_net_read_err) && !temCodigo(isc_net_write_err)
                   ? CausaConexao::ServidorInacessivel
                   : CausaConexao::ConexaoPerdida;
    if (temCodigo(isc_shutdown) || temCodigo(isc_shutinprog))
        return CausaConexao::BancoFechado;
    // isc_except is the code of any exception raised in the database, so the exception's name
    // among the arguments is what singles out the upgrade's refusal.
    if (temCodigo(isc_except) && m_argumentos.contains(QLatin1String(NomeRecusaAtualizacao)))
        return CausaConexao::BancoFechado;
    return CausaConexao::Outra;
}

// Outra gives an empty text, which the caller must replace with a sentence of its own, as
// MensagemFalhaAbertura() does. The switch has no default, so that a compiler can point out a
// cause added without a sentence.
QString TextoCausa(ErroBanco::CausaConexao causa)
{
    using C = ErroBanco::CausaConexao;
    switch (causa) {
    case C::ArquivoInexistente:
        return QStringLiteral("Arquivo e/ou Path inválido(s).  Configuração do \"DatabaseName.INI\" incorreta.");
    case C::SemPermissao:
        return QStringLiteral("Sem permissão para abrir o arquivo do banco de dados para leitura e gravação.  "
                              "Peça ao responsável pelo computador acesso de gravação ao arquivo e à sua pasta "
                              "(o arquivo não pode estar marcado como somente leitura).");
    case C::ArquivoEmUso:
        return QStringLiteral("O arquivo do banco de dados já está aberto por outro programa ou por um servidor "
                              "de banco de dados.  Feche o outro programa, ou configure no \"DatabaseName.INI\" o "
                              "acesso pelo servidor (servidor:caminho).");
    case C::NaoEBanco:
        return QStringLiteral("O arquivo indicado não é um banco de dados válido para esta versão do sistema.  "
                              "Confira o endereço configurado no \"DatabaseName.INI\".");
    case C::ServidorInacessivel:
        return QStringLiteral("O servidor de banco de dados não respondeu.  Verifique se o servidor está ligado, "
                              "se o serviço do banco de dados está em execução e se a rede está funcionando.");
    case C::ServidorDesconhecido:
        return QStringLiteral("O servidor de banco de dados não foi encontrado na rede.  Confira o nome do "
                              "servidor configurado no \"DatabaseName.INI\".");
    case C::LoginRecusado:
        return QStringLiteral("O banco de dados recusou o usuário ou a senha.  Confira os itens User e Password "
                              "do \"DatabaseName.INI\".");
    case C::TravasInacessiveis:
        return QStringLiteral("O gerenciador do banco de dados não consegue gravar os seus arquivos de controle "
                              "(pasta de travas).  Verifique as permissões da pasta temporária.");
    case C::CaminhoEPasta:
        return QStringLiteral("O endereço configurado é o de uma pasta, não o do arquivo do banco de dados.  "
                              "Confira no \"DatabaseName.INI\" o endereço, que termina no nome do arquivo "
                              "(por exemplo VORELIX.FDB).");
    case C::BancoFechado:
        return QStringLiteral("O banco de dados está fechado às estações para manutenção (por exemplo, enquanto é "
                              "atualizado por \"vorelix-newdb --atualiza\").  Aguarde o fim da manutenção e abra o "
                              "sistema de novo; se nenhuma estiver em andamento, uma atualização interrompida o deixou "
                              "fechado: execute \"vorelix-newdb --atualiza\" de novo.");
    case C::ConexaoPerdida:
        return MsgConexaoPerdida();
    case C::Outra:
        break;
    }
    return QString();
}

// The message is the path, a blank line, the cause, a blank line, then the engine's text under its
// own heading; each "\r" is a line break.
QString MensagemFalhaAbertura(const QString &caminho, const ErroBanco &erro)
{
    QString causa = TextoCausa(erro.causaConexao());
    // A folder found on disk overrides the cause taken from the status. The test is limited to
    // local paths because QFileInfo looks at this computer, where a path on a server means
    // nothing.
    if (Conexao::caminhoLocal(caminho) && QFileInfo(caminho).isDir())
        causa = TextoCausa(ErroBanco::CausaConexao::CaminhoEPasta);
    if (causa.isEmpty())
        causa = QStringLiteral("Não foi possível abrir o banco de dados.");
    return caminho + QStringLiteral("\r\r") + causa + QStringLiteral("\r\r")
         + QStringLiteral("Mensagem do banco de dados :\r") + erro.textoMotor();
}

// ErroDe() puts this sentence on the first line and keeps the engine's text below it.
QString MsgRegistroEmUsoNoBanco()
{
    return QStringLiteral("Registro em uso por outro usuário.  Nada foi gravado; tente novamente em instantes.");
}

// Used alone as the message of a lost connection, and also as the sentence for the cause
// ConexaoPerdida, so both read the same.
QString MsgConexaoPerdida()
{
    return QStringLiteral("A conexão com o servidor de banco de dados foi perdida (servidor ou rede fora do ar).  "
                          "É preciso reconectar.");
}

} // namespace vx::db
