#pragma once
// The one exception type of the data-access layer: every failure of the database (and every
// refusal of a dataset, such as an append on a dataset without an insert statement) reaches
// the application's error handler as an ErroBanco.
//
// The engine's own text is kept whole.  Two kinds of failure open the text with a sentence
// the user can act on, because they reach the user through every path (a form's save, a
// report, a routine): a row locked by another station (the lock wait ran out) and a
// connection to the server that was lost during the session.  A lost connection's message
// is that sentence alone, in Portuguese (what happened and what to do); what the program
// was doing and the engine's words are its detalhe(), for the error log.

#include <QString>
#include <QStringList>
#include <QVector>
#include <stdexcept>

namespace vx::db {

class ErroBanco : public std::runtime_error
{
public:
    explicit ErroBanco(const QString &msg);
    // codigoSql: the SQL code (e.g. -803 duplicate key); codigoGds: the engine's error code
    // (isc_*), 0 when not known.
    ErroBanco(const QString &msg, int codigoSql, long codigoGds);
    // codigos: every engine code of the status, in order; erroSistema: the operating
    // system's error number the status carried (0 when none); textoSistema: its text as a
    // server reports it (a remote server sends the text, not the number).
    ErroBanco(const QString &msg, int codigoSql, const QVector<long> &codigos, int erroSistema,
              const QString &textoSistema, const QStringList &argumentos, const QString &textoMotor);

    QString mensagem() const { return m_mensagem; }
    int codigoSql() const { return m_codigoSql; }
    long codigoGds() const { return m_codigoGds; }
    const QVector<long> &codigos() const { return m_codigos; }
    bool temCodigo(long gds) const { return m_codigos.contains(gds); }
    int erroSistema() const { return m_erroSistema; }
    // The engine's own text, without what the program put before it.
    QString textoMotor() const { return m_textoMotor.isEmpty() ? m_mensagem : m_textoMotor; }
    // What the message leaves out and the error log keeps (the statement or dataset and the
    // engine's words of a lost connection); empty when the message says it all.
    QString detalhe() const { return m_detalhe; }
    void defineDetalhe(const QString &detalhe) { m_detalhe = detalhe; }
    // A primary or unique key was violated (the row exists already).
    bool chaveDuplicada() const;
    // A foreign key was violated (the row is referenced, or references nothing).
    bool chaveEstrangeira() const;
    // The row is locked by another station's transaction (the lock wait ran out) or was
    // changed by one that committed meanwhile: nothing was written.
    bool registroEmUso() const;
    // The connection to the server broke (network failure, server stopped, connection shut
    // down): the attachment is unusable and must be opened again.
    bool conexaoPerdida() const;

    // Why an attach failed, as a sentence the user can act on (Portuguese).
    enum class CausaConexao {
        Outra,
        ArquivoInexistente,     // no such file (or folder) where the INI points
        SemPermissao,           // the file or its folder may not be opened for writing
        ArquivoEmUso,           // the file is opened by another engine instance
        NaoEBanco,              // the file is not a database of this engine version
        ServidorInacessivel,    // no server answers at that host / port
        ServidorDesconhecido,   // the host name is unknown
        LoginRecusado,          // user name or password refused
        TravasInacessiveis,     // the engine cannot keep its lock files
        CaminhoEPasta,          // the path names a folder, not the database file
        BancoFechado,           // the database is shut to attachments (maintenance, an upgrade)
        ConexaoPerdida,
    };
    CausaConexao causaConexao() const;

private:
    QString m_mensagem;
    int m_codigoSql = 0;
    long m_codigoGds = 0;
    QVector<long> m_codigos;
    int m_erroSistema = 0;
    QString m_textoSistema;
    QStringList m_argumentos;   // the status's text arguments (operation, file name, ...)
    QString m_textoMotor;
    QString m_detalhe;
};

// The exception, and the database's trigger on connect that raises it, by which a database an
// upgrade on a server is letting go refuses every ordinary attachment, whatever its user
// (core/schema/atualizacao_na_copia.h): to a station, the database shut for maintenance.
inline constexpr char NomeRecusaAtualizacao[] = "VX_ATUALIZACAO_EM_ANDAMENTO";

// The sentence for a cause (empty for Outra).
QString TextoCausa(ErroBanco::CausaConexao causa);

// The message shown when the database named `caminho` could not be opened: the cause in
// Portuguese, then the engine's own text.
QString MensagemFalhaAbertura(const QString &caminho, const ErroBanco &erro);

// The opening sentences of the two kinds of failure that keep their own text (see above).
QString MsgRegistroEmUsoNoBanco();
QString MsgConexaoPerdida();

} // namespace vx::db
