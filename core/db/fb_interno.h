#pragma once
// Plumbing shared by the data-access classes over the Firebird client library.  Not for use
// outside core/db: the rest of the program speaks Conexao / Transacao / DataSet.

#include "core/db/conjunto_linha.h"
#include "core/db/erro_banco.h"

#include <firebird/Interface.h>

#include <QDate>
#include <QVariant>
#include <memory>
#include <vector>

namespace vx {
class Fixo;
}

namespace vx::db::interno {

Firebird::IMaster *Mestre();
Firebird::IUtil *Util();
// A status wrapper that throws Firebird::FbException; one per thread, reused.
Firebird::ThrowStatusWrapper &StatusDaThread();

// Turns a failed status into ErroBanco (message text, SQL code and GDS code).
ErroBanco ErroDe(const Firebird::IStatus *st, const QString &prefixo = QString());
[[noreturn]] void Lanca(const Firebird::FbException &e, const QString &prefixo = QString());

// Releases an interface reference (null safe).
template <class T> void SoltaInterface(T *&p)
{
    if (p) {
        p->release();
        p = nullptr;
    }
}

// Description of one column of a message buffer.
struct Coluna
{
    QByteArray nome;        // alias (as the select names it), upper case as Firebird gives it
    QByteArray campo;       // the column's own name in its table (empty for expressions)
    QByteArray relacao;     // its table
    unsigned tipo = 0;      // SQL_* without the nullable bit
    int subtipo = 0;
    int escala = 0;
    unsigned tamanho = 0;   // bytes in the buffer
    unsigned charset = 0;
    unsigned deslocamento = 0;
    unsigned deslocamentoNulo = 0;
    bool anulavel = true;
    // Length in characters of a text column (bytes / bytes per character).
    int tamanhoTexto() const;
};

// The QVariant type a column reads into.
QMetaType TipoDe(const Coluna &c);

// A message buffer with its metadata: binds QVariants in and reads QVariants out in the
// column types the statement described, with no per-value lookups of the metadata.
class Mensagem
{
public:
    Mensagem() = default;
    ~Mensagem();
    Mensagem(const Mensagem &) = delete;
    Mensagem &operator=(const Mensagem &) = delete;

    // Takes over the reference to the statement's metadata (as getInputMetadata /
    // getOutputMetadata return it).  For input messages, text parameters are switched to
    // VARCHAR of the same length, so values need no padding.
    void prepara(Firebird::IMessageMetadata *meta, bool entrada);
    void limpa();

    Firebird::IMessageMetadata *metadados() const { return m_meta; }
    unsigned char *buffer() { return reinterpret_cast<unsigned char *>(m_buf.data()); }
    const unsigned char *buffer() const { return reinterpret_cast<const unsigned char *>(m_buf.data()); }
    int contagem() const { return int(m_colunas.size()); }
    const Coluna &coluna(int i) const { return m_colunas[size_t(i)]; }
    // The buffer's room, and its exchange with another of the same room (rows fetched ahead
    // into buffers of their own, each read in turn through this message).
    size_t tamanhoBuffer() const { return m_buf.size(); }
    void trocaBuffer(std::vector<qint64> &outro) { m_buf.swap(outro); }

    bool nulo(int i) const;
    // Blobs need the attachment and transaction to be read or written.
    void define(int i, const QVariant &v, Firebird::IAttachment *anexo, Firebird::ITransaction *tr);
    QVariant le(int i, Firebird::IAttachment *anexo, Firebird::ITransaction *tr) const;
    // Column i read as le(i) and then converted as the callers convert it (texto: toString,
    // fixo: FixoDe, data: toDate, bytes: toByteArray, inteiro: toLongLong), straight from the
    // buffer for the common kinds and through le() for the others: the same value either way.
    QString texto(int i, Firebird::IAttachment *anexo, Firebird::ITransaction *tr) const;
    Fixo fixo(int i, Firebird::IAttachment *anexo, Firebird::ITransaction *tr) const;
    QDate data(int i, Firebird::IAttachment *anexo, Firebird::ITransaction *tr) const;
    QByteArray bytes(int i, Firebird::IAttachment *anexo, Firebird::ITransaction *tr) const;
    qint64 inteiro(int i, Firebird::IAttachment *anexo, Firebird::ITransaction *tr) const;
    // The bytes of text column i as le() takes them (a CHAR of the connection's character set
    // without its padding, octets whole), in the buffer; empty when null or not a text.
    QByteArrayView cru(int i) const;
    // Adds column i to a packed row as a field of type t (the type the column reads as):
    // straight from the buffer for the common kinds (text of plain letters, integers,
    // fixed point, dates, reals, logicals), through le() for the others; the same packed
    // value either way.
    void empacota(int i, TipoCampo t, MontaLinha &m, Firebird::IAttachment *anexo, Firebird::ITransaction *tr) const;

private:
    Firebird::IMessageMetadata *m_meta = nullptr;
    std::vector<qint64> m_buf;   // 8-byte aligned, as the engine requires
    std::vector<Coluna> m_colunas;
};

// Prepares `sql` (dialect 3) in `tr`.  Throws ErroBanco with the statement in the message.
Firebird::IStatement *Prepara(Firebird::IAttachment *anexo, Firebird::ITransaction *tr, const QString &sql);

// A statement prepared once with its kind and its input and output messages: what a
// connection keeps between uses (Conexao::tomaPreparado / devolvePreparado) and a dataset's
// statement holds while it lives.  A prepared statement belongs to the attachment, not to
// the transaction it was prepared in: it runs in any transaction of the attachment.
struct Preparado
{
    QString sql;
    Firebird::IStatement *stmt = nullptr;
    unsigned tipo = 0;   // isc_info_sql_stmt_*
    Mensagem entrada, saida;

    Preparado() = default;
    ~Preparado();
    Preparado(const Preparado &) = delete;
    Preparado &operator=(const Preparado &) = delete;
    bool consulta() const;   // a select (with or without "for update" / "with lock")
    // A select that only reads and may share a read-only transaction with others: not one
    // that locks ("with lock", "for update"), not a block that returns rows (it may write),
    // nor one on the monitoring tables (whose contents stay as they were at a
    // transaction's first look at them).
    bool soLeitura = false;
    // Tells the installed plan observer (InstalaObservadorPlanos) that the statement runs
    // now, with its plan (read from the engine once).  Nothing when none is installed.
    void avisaExecucao();
    QString plano;
    bool planoLido = false;
};
// Prepares and describes `sql`; the input message takes text parameters as VARCHAR.
// Throws ErroBanco with the statement in the message.
std::unique_ptr<Preparado> PreparaDescrito(Firebird::IAttachment *anexo, Firebird::ITransaction *tr, const QString &sql);

} // namespace vx::db::interno
