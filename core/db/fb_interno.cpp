/*
 * Carries values between Qt and the message buffers of the Firebird interface, and turns the
 * engine's failures into ErroBanco. PreparaDescrito() prepares a statement and has one Mensagem
 * describe its parameters and another its result columns. define() then writes parameters into the
 * buffer at the offsets the metadata gave; le(), empacota() and the typed readers take columns out
 * of it after a fetch. The typed readers and empacota() avoid a QVariant where the column's type
 * allows it and otherwise go through le(), so both ways must decode alike. Engine calls share one
 * status object per thread.
 */
#include "core/db/fb_interno.h"

#include "core/db/conexao.h"
#include "core/db/fixo.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

using namespace Firebird;


namespace vx::db::interno {

// The engine's root interface is asked for once and kept for the life of the process; the other
// interfaces are reached from it.
IMaster *Mestre()
{
    static IMaster *m = fb_get_master_interface();
    return m;
}

IUtil *Util()
{
    static IUtil *u = Mestre()->getUtilInterface();
    return u;
}

// The reference is to an object shared by all calls on the same thread, so its content lasts only
// until the next call. It must not be handed to another thread.
ThrowStatusWrapper &StatusDaThread()
{
    // Each thread keeps its own status object; the wrapper is cleared by every call.
    struct Porta
    {
        ThrowStatusWrapper st{Mestre()->getStatus()};
        // Runs when the thread ends, as the status object belongs to the thread and not to any
        // statement.
        ~Porta() { st.dispose(); }
    };
    thread_local Porta p;
    return p.st;
}

// Builds the exception without throwing it. The status vector is a flat list of tagged entries,
// which is walked here to collect the codes, the system error and the text arguments that
// causaConexao() later needs.
ErroBanco ErroDe(const IStatus *stc, const QString &prefixo)
{
    IStatus *st = const_cast<IStatus *>(stc);
    char buf[2048];
    unsigned n = Util()->formatStatus(buf, sizeof buf, st);
    // The length is held to the buffer's size less one, so at most 2047 bytes are read even if a
    // larger length is reported.
    const QString motor = QString::fromUtf8(buf, int(std::min<unsigned>(n, sizeof buf - 1))).trimmed();
    const ISC_STATUS *v = st->getErrors();
    int sqlcode = 0;
    QVector<long> codigos;
    QStringList argumentos;
    int erroSistema = 0;
    QString textoSistema;
    if (v && v[0] == isc_arg_gds) {
        sqlcode = int(isc_sqlcode(v));
        // The walk stops at the end mark, or after 200 positions if none is found.
        for (int i = 0; v[i] != isc_arg_end && i < 200;) {
            const ISC_STATUS tipo = v[i];
            if (tipo == isc_arg_gds) {
                codigos << long(v[i + 1]);
            } else if (tipo == isc_arg_unix) {
                erroSistema = int(v[i + 1]);
            } else if (tipo == isc_arg_interpreted) {
                textoSistema = QString::fromUtf8(reinterpret_cast<const char *>(v[i + 1]));
            } else if (tipo == isc_arg_string) {
                argumentos << QString::fromUtf8(reinterpret_cast<const char *>(v[i + 1]));
            }
            // An entry is a tag and its value, two positions, except a counted string, which has a
            // tag, a length and a pointer. Stepping by two there would take the pointer for the
            // next tag.
            i += tipo == isc_arg_cstring ? 3 : 2;
        }
    }
    // Serves only to classify the failure; the exception returned is built again, because the
    // message depends on the answer.
    ErroBanco base(motor, sqlcode, codigos, erroSistema, textoSistema, argumentos, motor);
    QString texto = motor;
    if (!prefixo.isEmpty())
        texto = prefixo + QLatin1Char('\n') + texto;
    // The two failures every path may meet open with what the user should know.  A lost
    // connection says only that (the engine's words name the network, nothing the user can
    // act on): they go with the statement to the error log.
    if (base.conexaoPerdida()) {
        VerificaConexoes();
        ErroBanco perdida(MsgConexaoPerdida(), sqlcode, codigos, erroSistema, textoSistema, argumentos, motor);
        // The prefix, usually the statement, and the engine's words leave the message here but are
        // kept for the log.
        perdida.defineDetalhe(texto);
        return perdida;
    }
    if (base.registroEmUso()) {
        texto = MsgRegistroEmUsoNoBanco() + QLatin1Char('\n') + texto;
    }
    return ErroBanco(texto, sqlcode, codigos, erroSistema, textoSistema, argumentos, motor);
}

// Does not return, which is why callers such as Prepara() have no return after their catch.
void Lanca(const FbException &e, const QString &prefixo)
{
    throw ErroDe(e.getStatus(), prefixo);
}

// The engine gives a column's length in bytes, counting the widest letter for each position. A
// VARCHAR(40) in UTF8 has 160 bytes, and 160 / 4 gives 40.
int Coluna::tamanhoTexto() const
{
    unsigned bytes = tamanho;
    switch (charset) {
    case 4:   // UTF8
        return int(bytes / 4);
    case 3:   // UNICODE_FSS
        return int(bytes / 3);
    default:
        return int(bytes);
    }
}

// Must agree with what le() returns for the same column, since le() uses it to type a null value.
QMetaType TipoDe(const Coluna &c)
{
    switch (c.tipo) {
    case SQL_TEXT:
    case SQL_VARYING:
        // Character set 1 is OCTETS: raw bytes, not to be decoded as text.
        return c.charset == 1 ? QMetaType::fromType<QByteArray>() : QMetaType::fromType<QString>();
    case SQL_SHORT:
    case SQL_LONG:
        // A negative scale marks a NUMERIC or DECIMAL stored as an integer; it becomes a Fixo so
        // that no digit is lost in a double.
        return c.escala < 0 ? QMetaType::fromType<vx::Fixo>() : QMetaType::fromType<int>();
    case SQL_INT64:
        return c.escala < 0 ? QMetaType::fromType<vx::Fixo>() : QMetaType::fromType<qlonglong>();
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return QMetaType::fromType<double>();
    case SQL_TYPE_DATE:
        return QMetaType::fromType<QDate>();
    case SQL_TYPE_TIME:
        return QMetaType::fromType<QTime>();
    case SQL_TIMESTAMP:
        return QMetaType::fromType<QDateTime>();
    case SQL_BOOLEAN:
        return QMetaType::fromType<bool>();
    case SQL_BLOB:
        return c.subtipo == 1 ? QMetaType::fromType<QString>() : QMetaType::fromType<QByteArray>();
    default:
        return QMetaType::fromType<QString>();
    }
}

Mensagem::~Mensagem()
{
    limpa();
}

// Run by the destructor and before each new preparation, so a Mensagem can be prepared more than
// once without keeping the earlier metadata.
void Mensagem::limpa()
{
    SoltaInterface(m_meta);
    m_buf.clear();
    m_colunas.clear();
}

// Takes over the caller's reference to meta: it is either kept as m_meta or released once a
// changed copy has been built. With entrada true, CHAR parameters are described as VARCHAR, so a
// short text is sent with its own length and not filled with blanks.
void Mensagem::prepara(IMessageMetadata *meta, bool entrada)
{
    limpa();
    m_meta = nullptr;
    ThrowStatusWrapper &st = StatusDaThread();
    try {
        unsigned n = meta->getCount(&st);
        bool trocar = false;
        if (entrada) {
            // The lowest bit of an engine type only says that the column may be null, so it is
            // masked off before types are compared.
            for (unsigned i = 0; i < n; ++i)
                if ((meta->getType(&st, i) & ~1u) == SQL_TEXT)
                    trocar = true;
        }
        if (trocar) {
            IMetadataBuilder *b = meta->getBuilder(&st);
            for (unsigned i = 0; i < n; ++i)
                if ((meta->getType(&st, i) & ~1u) == SQL_TEXT)
                    b->setType(&st, i, SQL_VARYING);
            m_meta = b->getMetadata(&st);
            b->release();
            meta->release();
        } else {
            m_meta = meta;
        }
        // The columns are read from m_meta and not from meta, because changing a type moves the
        // offsets of the values in the buffer.
        m_colunas.resize(n);
        for (unsigned i = 0; i < n; ++i) {
            Coluna &c = m_colunas[i];
            c.nome = QByteArray(m_meta->getAlias(&st, i));
            c.campo = QByteArray(m_meta->getField(&st, i));
            c.relacao = QByteArray(m_meta->getRelation(&st, i));
            c.tipo = m_meta->getType(&st, i) & ~1u;
            c.subtipo = m_meta->getSubType(&st, i);
            c.escala = m_meta->getScale(&st, i);
            c.tamanho = m_meta->getLength(&st, i);
            c.charset = m_meta->getCharSet(&st, i);
            c.deslocamento = m_meta->getOffset(&st, i);
            c.deslocamentoNulo = m_meta->getNullOffset(&st, i);
            c.anulavel = m_meta->isNullable(&st, i);
        }
        unsigned tam = m_meta->getMessageLength(&st);
        // The size is counted in units of eight bytes, rounded up, with one to spare: a message of
        // 20 bytes gives 27 / 8 = 3, plus 1, so 4 units. All start at zero.
        m_buf.assign((tam + 7) / 8 + 1, 0);
    } catch (const FbException &e) {
        Lanca(e);
    }
}

// The null indicator is a short kept apart from the value, and any value other than zero means
// null. The value's bytes mean nothing then.
bool Mensagem::nulo(int i) const
{
    const Coluna &c = m_colunas[size_t(i)];
    return *reinterpret_cast<const short *>(buffer() + c.deslocamentoNulo) != 0;
}

namespace {

// Fixo is not a built-in Qt type, so its id is only known at run time; it is looked up once and
// then compared with typeId().
const int idFixo = qMetaTypeId<vx::Fixo>();
constexpr int DIA_BASE = 2400001;   // Julian day of 1858-11-17, day 0 of the engine's dates

bool ehTexto(const QVariant &v)
{
    return v.typeId() == QMetaType::QString;
}

// A parameter for a NUMERIC column: text that is no number is refused.
Fixo paraFixo(const QVariant &v)
{
    bool ok = true;
    const Fixo f = FixoDe(v, &ok);
    // Only a text is refused. A value of another type goes on with whatever FixoDe() returned for
    // it.
    if (!ok && ehTexto(v))
        throw ErroBanco(QStringLiteral("'%1' não é um valor numérico válido.").arg(v.toString()));
    return f;
}

// A text takes the path of paraFixo(), so a number typed for a floating-point column is read and
// refused by the same rules as one for a NUMERIC column.
double paraDouble(const QVariant &v)
{
    if (v.typeId() == idFixo)
        return v.value<Fixo>().paraDouble();
    if (ehTexto(v))
        return paraFixo(v).paraDouble();
    return v.toDouble();
}

QDate paraData(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    // The Brazilian order is tried first and the ISO form second: "05/03/2024" is 5 March, and
    // "2024-03-05" is the same day. A text that fits neither, a blank one included, raises an
    // error and does not become null.
    if (ehTexto(v)) {
        const QString s = v.toString().trimmed();
        QDate d = QDate::fromString(s, QStringLiteral("dd/MM/yyyy"));
        if (!d.isValid())
            d = QDate::fromString(s, Qt::ISODate);
        if (!d.isValid())
            throw ErroBanco(QStringLiteral("'%1' não é uma data válida.").arg(s));
        return d;
    }
    return v.toDate();
}

// A text may leave out the seconds, so "14:30" is read as 14:30:00.
QTime paraHora(const QVariant &v)
{
    if (v.typeId() == QMetaType::QTime)
        return v.toTime();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().time();
    if (ehTexto(v)) {
        QTime t = QTime::fromString(v.toString().trimmed(), QStringLiteral("hh:mm:ss"));
        if (!t.isValid())
            t = QTime::fromString(v.toString().trimmed(), QStringLiteral("hh:mm"));
        if (!t.isValid())
            throw ErroBanco(QStringLiteral("'%1' não é uma hora válida.").arg(v.toString()));
        return t;
    }
    return v.toTime();
}

QDateTime paraDataHora(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    // Goes from the fullest form to the shortest, then ISO. A date alone means midnight:
    // "15/08/2024" becomes 15/08/2024 00:00:00. If the date part does not parse, the combined
    // value is invalid too, and the next form is tried.
    if (ehTexto(v)) {
        const QString s = v.toString().trimmed();
        QDateTime d = QDateTime::fromString(s, QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        if (!d.isValid())
            d = QDateTime::fromString(s, QStringLiteral("dd/MM/yyyy hh:mm"));
        if (!d.isValid())
            d = QDateTime(QDate::fromString(s, QStringLiteral("dd/MM/yyyy")), QTime(0, 0));
        if (!d.isValid())
            d = QDateTime::fromString(s, Qt::ISODate);
        if (!d.isValid())
            throw ErroBanco(QStringLiteral("'%1' não é uma data válida.").arg(s));
        return d;
    }
    return v.toDateTime();
}

// Gives the bytes for text columns and blobs. Dates are written as dd/MM/yyyy, a form that
// paraData() reads back.
QByteArray paraBytes(const QVariant &v, bool binario)
{
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray();
    if (v.typeId() == idFixo)
        return v.value<Fixo>().paraTexto().toUtf8();
    // Fifteen significant digits hide the noise of binary fractions: 0.1 + 0.2 is written as
    // "0.3".
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15).toUtf8();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy")).toUtf8();
    Q_UNUSED(binario);
    return v.toString().toUtf8();
}

// A text of ASCII letters only that fits the column, written straight into the message
// (its UTF-8 is the same bytes); false, nothing written, for any other.
bool escreveAscii(const QString &t, const Coluna &c, unsigned char *p)
{
    const qsizetype n = t.size();
    // Letters can be compared with a size in bytes because any text that passes the next test has
    // one byte per letter.
    if (n > qsizetype(c.tamanho))
        return false;
    const char16_t *u = reinterpret_cast<const char16_t *>(t.constData());
    // The whole text is checked before the first byte is written, so a refusal leaves the column
    // as it was for the slower path.
    for (qsizetype i = 0; i < n; ++i)
        if (u[i] >= 0x80)
            return false;
    // A VARCHAR value starts with its length in two bytes and the text follows; a CHAR has only
    // the text.
    unsigned char *d = c.tipo == SQL_VARYING ? p + sizeof(quint16) : p;
    for (qsizetype i = 0; i < n; ++i)
        d[i] = static_cast<unsigned char>(u[i]);
    if (c.tipo == SQL_VARYING) {
        const quint16 tam = quint16(n);
        std::memcpy(p, &tam, sizeof tam);
    } else {
        // A CHAR fills its whole width: "ABC" in a CHAR of 10 bytes is followed by 7 blanks.
        std::memset(p + n, ' ', c.tamanho - unsigned(n));
    }
    return true;
}

// The engine counts time in ten-thousandths of a second, ten to each millisecond: 12:00:00 is
// 43200000 ms, stored as 432000000.
ISC_TIME horaFb(const QTime &t)
{
    return ISC_TIME(t.msecsSinceStartOfDay()) * 10;
}

// The digit below the millisecond is dropped, as QTime cannot hold it.
QTime horaQt(ISC_TIME t)
{
    return QTime::fromMSecsSinceStartOfDay(int(t / 10));
}

// An integer column of width T: a scaled one is a fixed-point value, an unscaled one the
// plain integer as R (int for the narrow widths, qlonglong for BIGINT).
template <class T, class R>
QVariant leInteiro(const unsigned char *p, int escala)
{
    T x;
    // Copied and not read through a cast pointer, since the bytes in the buffer are not objects of
    // type T. With scale -2, a stored 12345 is the value 123.45.
    std::memcpy(&x, p, sizeof x);
    if (escala < 0)
        return QVariant::fromValue(Fixo::deEscalado(x, escala));
    return R(x);
}

// Names the column by its alias in the statement, or by its table field when there is no alias.
// The codes are those of the engine's own arithmetic error, so callers can treat both alike.
[[noreturn]] void estouro(const Coluna &c, const QVariant &v)
{
    throw ErroBanco(QStringLiteral("O valor '%1' não cabe na coluna %2.")
                        .arg(v.toString(), QString::fromUtf8(c.nome.isEmpty() ? c.campo : c.nome)),
                    -802, isc_arith_except);
}

// A text into a CHAR or VARCHAR column (CHAR padded with blanks); one longer than the
// column is refused.
void escreveTexto(const Coluna &c, const QVariant &v, unsigned char *p)
{
    // The usual case, plain ASCII text, avoids an intermediate byte array. The exact type test is
    // needed because constData() is cast to QString without conversion.
    if (v.typeId() == QMetaType::QString && escreveAscii(*static_cast<const QString *>(v.constData()), c, p))
        return;
    const QByteArray s = paraBytes(v, c.charset == 1);
    // The limit is in bytes and not letters: "ação" takes 6 bytes in UTF-8, so it fits a column of
    // 6 bytes but not one of 5.
    if (unsigned(s.size()) > c.tamanho)
        throw ErroBanco(QStringLiteral("Texto longo demais para a coluna %1 (\"%2\").")
                            .arg(QString::fromUtf8(c.nome.isEmpty() ? c.campo : c.nome), v.toString()),
                        -802, isc_arith_except);
    if (c.tipo == SQL_VARYING) {
        quint16 n = quint16(s.size());
        std::memcpy(p, &n, sizeof n);
        std::memcpy(p + sizeof n, s.constData(), size_t(s.size()));
    } else {
        std::memcpy(p, s.constData(), size_t(s.size()));
        std::memset(p + s.size(), ' ', c.tamanho - unsigned(s.size()));
    }
}

// The integer a value is in a column of this scale: a scaled column takes the fixed-point
// value, an unscaled one the integer (a real rounded), a positive scale drops its digits.
qint64 inteiroNaEscala(const Coluna &c, const QVariant &v)
{
    // The result is the raw stored number: for scale -2, the value 123.45 becomes 12345.
    if (c.escala < 0)
        return paraFixo(v).paraEscala(c.escala);
    qint64 x;
    // Integer types are taken directly, without passing through a double, which cannot hold every
    // 64-bit value. A real is rounded with halves away from zero, so 2.5 gives 3 and -2.5 gives
    // -3. All the rest, text included, goes through paraFixo() and its refusal.
    const int t = v.typeId();
    if (t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::UInt || t == QMetaType::Short
        || t == QMetaType::UShort || t == QMetaType::Bool || t == QMetaType::Long || t == QMetaType::ULong
        || t == QMetaType::ULongLong)
        x = v.toLongLong();
    else if (t == QMetaType::Double || t == QMetaType::Float)
        x = std::llround(v.toDouble());
    else
        x = paraFixo(v).paraInteiro();
    // With scale 2 the column counts hundreds: 12345 is stored as 123, the remainder being cut off
    // and not rounded.
    if (c.escala > 0)
        x = x / qint64(std::pow(10, c.escala));
    return x;
}

// An integer into a SMALLINT, INTEGER or BIGINT column; one beyond a narrow column's
// values is refused.
void escreveInteiro(const Coluna &c, const QVariant &v, unsigned char *p)
{
    const qint64 x = inteiroNaEscala(c, v);
    // The range is tested before narrowing, which would otherwise store a different number without
    // a word: 40000 is beyond the 32767 of a SMALLINT and is refused. A BIGINT needs no test, as x
    // already has its width.
    if (c.tipo == SQL_SHORT) {
        if (x < std::numeric_limits<qint16>::min() || x > std::numeric_limits<qint16>::max())
            estouro(c, v);
        qint16 y = qint16(x);
        std::memcpy(p, &y, sizeof y);
    } else if (c.tipo == SQL_LONG) {
        if (x < std::numeric_limits<qint32>::min() || x > std::numeric_limits<qint32>::max())
            estouro(c, v);
        qint32 y = qint32(x);
        std::memcpy(p, &y, sizeof y);
    } else {
        std::memcpy(p, &x, sizeof x);
    }
}

// A date, time or timestamp into its column; false, nothing written, for a value that is
// none (the column is then null).
bool escreveDataHora(const Coluna &c, const QVariant &v, unsigned char *p)
{
    // An invalid date reaches the tests below only from a value that is not text, because the
    // conversion functions raise an error for a text they cannot read.
    if (c.tipo == SQL_TYPE_DATE) {
        QDate d = paraData(v);
        if (!d.isValid())
            return false;
        // Shifts Qt's Julian day to the engine's count: 2000-01-01 is Julian day 2451545, and less
        // 2400001 it is stored as 51544.
        ISC_DATE x = ISC_DATE(d.toJulianDay() - DIA_BASE);
        std::memcpy(p, &x, sizeof x);
    } else if (c.tipo == SQL_TYPE_TIME) {
        QTime t = paraHora(v);
        if (!t.isValid())
            return false;
        ISC_TIME x = horaFb(t);
        std::memcpy(p, &x, sizeof x);
    } else {
        QDateTime d = paraDataHora(v);
        if (!d.isValid())
            return false;
        ISC_TIMESTAMP x;
        x.timestamp_date = ISC_DATE(d.date().toJulianDay() - DIA_BASE);
        x.timestamp_time = horaFb(d.time());
        std::memcpy(p, &x, sizeof x);
    }
    return true;
}

// A boolean: a text is true when "Sim", "1" or "true"; anything else by its own truth.
bool booleanoDe(const QVariant &v)
{
    // Any other text is false and raises no error, unlike a malformed number or date.
    if (ehTexto(v)) {
        const QString s = v.toString().trimmed();
        return s.compare(QStringLiteral("Sim"), Qt::CaseInsensitive) == 0 || s == QLatin1String("1")
               || s.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
    }
    return v.toBool();
}

// A new blob in the transaction holding the value's bytes, written in segments; its id goes
// into the column.
void escreveBlob(const Coluna &c, const QVariant &v, unsigned char *p, IAttachment *anexo, ITransaction *tr)
{
    // The blob must be created on the same connection and in the same transaction as the statement
    // that will store its id.
    const QByteArray s = paraBytes(v, c.subtipo != 1);
    ISC_QUAD id;
    ThrowStatusWrapper &st = StatusDaThread();
    try {
        IBlob *blob = anexo->createBlob(&st, tr, &id, 0, nullptr);
        try {
            int pos = 0;
            do {
                // One segment carries at most 32768 bytes, so 70000 bytes go as 32768, 32768 and
                // 4464. For an empty value the loop runs once and writes no segment, which leaves
                // an empty blob and not a null.
                unsigned n = unsigned(std::min(s.size() - pos, qsizetype(32768)));
                if (n > 0)
                    blob->putSegment(&st, n, s.constData() + pos);
                pos += int(n);
            } while (pos < s.size());
            blob->close(&st);
        } catch (...) {
            // A successful close() already gives the interface back, so release() belongs only on
            // the path of a failure.
            blob->release();
            throw;
        }
    } catch (const FbException &e) {
        Lanca(e);
    }
    std::memcpy(p, &id, sizeof id);
}

} // namespace

// Writes parameter i into the buffer for the next execution. The connection and the transaction
// are used only by a blob column, whose content is sent to the engine here, ahead of the statement
// itself.
void Mensagem::define(int i, const QVariant &v, IAttachment *anexo, ITransaction *tr)
{
    const Coluna &c = m_colunas[size_t(i)];
    unsigned char *b = buffer();
    short *indNulo = reinterpret_cast<short *>(b + c.deslocamentoNulo);
    if (!v.isValid() || v.isNull() || c.tipo == SQL_NULL) {
        *indNulo = -1;
        return;
    }
    *indNulo = 0;
    unsigned char *p = b + c.deslocamento;
    switch (c.tipo) {
    case SQL_VARYING:
    case SQL_TEXT:
        escreveTexto(c, v, p);
        break;
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        escreveInteiro(c, v, p);
        break;
    case SQL_FLOAT: {
        float f = float(paraDouble(v));
        std::memcpy(p, &f, sizeof f);
        break;
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        double d = paraDouble(v);
        std::memcpy(p, &d, sizeof d);
        break;
    }
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
    case SQL_TIMESTAMP:
        // The indicator was set to "not null" above and has to be turned back when the value holds
        // no date or time.
        if (!escreveDataHora(c, v, p))
            *indNulo = -1;
        break;
    case SQL_BOOLEAN:
        *p = booleanoDe(v) ? 1 : 0;
        break;
    case SQL_BLOB:
        escreveBlob(c, v, p, anexo, tr);
        break;
    default:
        throw ErroBanco(QStringLiteral("Tipo de coluna não suportado (%1).").arg(c.tipo));
    }
}

namespace {

// Whether a text's bytes are those its conversion to a string and back gives: plain letters,
// or letters of two bytes (the accented letters, U+0080 to U+07FF), each well formed.  Any
// other byte (a letter of three or four bytes, a malformed one) is left to the conversion.
bool textoDireto(const char *s, int n)
{
    const auto *u = reinterpret_cast<const unsigned char *>(s);
    for (int i = 0; i < n; ++i) {
        if (u[i] < 0x80)
            continue;
        // 0xC0 and 0xC1 never begin a well-formed letter, and 0xE0 upwards begins the longer ones.
        // The letter "ç" (C3 A7) passes; "€" (E2 82 AC) is left to the conversion, and so is a
        // letter cut off by the end of the text.
        if (u[i] < 0xC2 || u[i] > 0xDF || i + 1 >= n || (u[i + 1] & 0xC0) != 0x80)
            return false;
        // Steps over the second byte, already checked, which would otherwise be refused as a first
        // byte.
        ++i;
    }
    return true;
}

template <class T>
T inteiroDe(const unsigned char *p)
{
    T x;
    std::memcpy(&x, p, sizeof x);
    return x;
}

} // namespace

// Adds column i of the fetched row to the row that m is building. The direct cases need the
// column's type to match the field's type t; on a mismatch the break leads to the last line, where
// the value goes through le() and is converted for t. Thus a new direct case must store just what
// that path would.
void Mensagem::empacota(int i, TipoCampo t, MontaLinha &m, IAttachment *anexo, ITransaction *tr) const
{
    const Coluna &c = m_colunas[size_t(i)];
    const unsigned char *b = buffer();
    if (*reinterpret_cast<const short *>(b + c.deslocamentoNulo) != 0) {
        m.nulo();
        return;
    }
    const unsigned char *p = b + c.deslocamento;
    switch (c.tipo) {
    case SQL_TEXT:
    case SQL_VARYING: {
        if (c.charset == 1 || t != TipoCampo::Texto)
            break;
        const char *s;
        int n;
        if (c.tipo == SQL_TEXT) {
            s = reinterpret_cast<const char *>(p);
            n = int(c.tamanho);
            // Trailing blanks of a CHAR are padding and are dropped, as le() does, so that both
            // paths give the same text.
            while (n > 0 && s[n - 1] == ' ')
                --n;
        } else {
            n = inteiroDe<quint16>(p);
            s = reinterpret_cast<const char *>(p + sizeof(quint16));
        }
        // Plain and accented letters are the same bytes in the row; any other text goes
        // through its conversion, as it always did.
        if (!textoDireto(s, n))
            break;
        m.bytes(s, size_t(n));
        return;
    }
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        const qint64 x = c.tipo == SQL_SHORT ? inteiroDe<qint16>(p)
                       : c.tipo == SQL_LONG  ? inteiroDe<qint32>(p)
                                             : inteiroDe<qint64>(p);
        if (c.escala < 0) {
            if (t != TipoCampo::Fixo)
                break;
            // The row holds the raw integer of the Fixo and not the column's own, since the two
            // may differ in scale.
            m.inteiro(Fixo::deEscalado(x, c.escala).bruto());
            return;
        }
        // Only a BIGINT pairs with Grande; the two narrower widths pair with Inteiro. Any other
        // pairing is converted through le().
        if (t != (c.tipo == SQL_INT64 ? TipoCampo::Grande : TipoCampo::Inteiro))
            break;
        m.inteiro(x);
        return;
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        if (t != TipoCampo::Real)
            break;
        m.real(inteiroDe<double>(p));
        return;
    case SQL_FLOAT:
        if (t != TipoCampo::Real)
            break;
        m.real(double(inteiroDe<float>(p)));
        return;
    case SQL_TYPE_DATE:
        if (t != TipoCampo::Data)
            break;
        // A date is kept in the row as Qt's Julian day: the engine's 51544 becomes 2451545.
        m.inteiro(QDate::fromJulianDay(qint64(inteiroDe<ISC_DATE>(p)) + DIA_BASE).toJulianDay());
        return;
    case SQL_BOOLEAN:
        if (t != TipoCampo::Logico)
            break;
        m.logico(*p != 0);
        return;
    default:
        break;
    }
    // Reached by times, timestamps, blobs, octets, text with longer letters and every mismatch of
    // types.
    m.valor(le(i, anexo, tr), t);
}

// The general reader, on which the others fall back. It copies the value out of the buffer, so the
// result outlives the next fetch.
QVariant Mensagem::le(int i, IAttachment *anexo, ITransaction *tr) const
{
    const Coluna &c = m_colunas[size_t(i)];
    const unsigned char *b = buffer();
    // A null keeps the column's type, so that code asking for the variant's type gets the same
    // answer for null and filled rows.
    if (*reinterpret_cast<const short *>(b + c.deslocamentoNulo) != 0)
        return QVariant(TipoDe(c));
    const unsigned char *p = b + c.deslocamento;
    switch (c.tipo) {
    case SQL_TEXT: {
        const char *s = reinterpret_cast<const char *>(p);
        // Octets come back at full width: a trailing byte of value 32 may be data and is not cut
        // as a blank would be.
        if (c.charset == 1)
            return QByteArray(s, int(c.tamanho));
        int n = int(c.tamanho);
        while (n > 0 && s[n - 1] == ' ')
            --n;
        return QString::fromUtf8(s, n);
    }
    case SQL_VARYING: {
        quint16 n;
        std::memcpy(&n, p, sizeof n);
        const char *s = reinterpret_cast<const char *>(p + sizeof n);
        if (c.charset == 1)
            return QByteArray(s, n);
        return QString::fromUtf8(s, n);
    }
    case SQL_SHORT:
        return leInteiro<qint16, int>(p, c.escala);
    case SQL_LONG:
        return leInteiro<qint32, int>(p, c.escala);
    case SQL_INT64:
        return leInteiro<qint64, qlonglong>(p, c.escala);
    case SQL_FLOAT: {
        float f;
        std::memcpy(&f, p, sizeof f);
        return double(f);
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        double d;
        std::memcpy(&d, p, sizeof d);
        return d;
    }
    case SQL_TYPE_DATE: {
        ISC_DATE x;
        std::memcpy(&x, p, sizeof x);
        return QDate::fromJulianDay(qint64(x) + DIA_BASE);
    }
    case SQL_TYPE_TIME: {
        ISC_TIME x;
        std::memcpy(&x, p, sizeof x);
        return horaQt(x);
    }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP x;
        std::memcpy(&x, p, sizeof x);
        return QDateTime(QDate::fromJulianDay(qint64(x.timestamp_date) + DIA_BASE), horaQt(x.timestamp_time));
    }
    case SQL_BOOLEAN:
        return bool(*p != 0);
    case SQL_BLOB: {
        ISC_QUAD id;
        std::memcpy(&id, p, sizeof id);
        QByteArray dados;
        ThrowStatusWrapper &st = StatusDaThread();
        try {
            // The column holds only the blob's id; the content is fetched now, so the transaction
            // that read the row must still be open.
            IBlob *blob = anexo->openBlob(&st, tr, &id, 0, nullptr);
            try {
                char pedaco[32768];
                for (;;) {
                    unsigned lidos = 0;
                    int r = blob->getSegment(&st, sizeof pedaco, pedaco, &lidos);
                    // RESULT_SEGMENT means that the segment was larger than the buffer and its
                    // rest comes with the next call, so it is no end. Any other result, such as no
                    // more data, ends the loop.
                    if (r == IStatus::RESULT_OK || r == IStatus::RESULT_SEGMENT)
                        dados.append(pedaco, int(lidos));
                    else
                        break;
                }
                blob->close(&st);
            } catch (...) {
                blob->release();
                throw;
            }
        } catch (const FbException &e) {
            Lanca(e);
        }
        // Decoded only after all the pieces are joined, because a letter of several bytes may be
        // split between two of them.
        if (c.subtipo == 1)
            return QString::fromUtf8(dados);
        return dados;
    }
    default:
        return QVariant();
    }
}

namespace {

// A text column of the connection's character set (not octets): its bytes and length, as
// le() decodes them (a CHAR without its trailing blanks).
bool textoDaColuna(const Coluna &c, const unsigned char *p, const char **s, int *n)
{
    // On success s points into the message buffer and nothing is copied, so it is good only while
    // the buffer keeps this row. False leaves s and n unset, and the caller must not use them.
    if (c.charset == 1)
        return false;
    if (c.tipo == SQL_TEXT) {
        *s = reinterpret_cast<const char *>(p);
        int k = int(c.tamanho);
        while (k > 0 && (*s)[k - 1] == ' ')
            --k;
        *n = k;
        return true;
    }
    if (c.tipo == SQL_VARYING) {
        *n = inteiroDe<quint16>(p);
        *s = reinterpret_cast<const char *>(p + sizeof(quint16));
        return true;
    }
    return false;
}

bool ehInteiro(const Coluna &c)
{
    return c.tipo == SQL_SHORT || c.tipo == SQL_LONG || c.tipo == SQL_INT64;
}

qint64 inteiroDaColuna(const Coluna &c, const unsigned char *p)
{
    return c.tipo == SQL_SHORT ? inteiroDe<qint16>(p) : c.tipo == SQL_LONG ? inteiroDe<qint32>(p) : inteiroDe<qint64>(p);
}

} // namespace

// Same result as le() turned into a string, without the QVariant for text columns. A null gives a
// null QString.
QString Mensagem::texto(int i, IAttachment *anexo, ITransaction *tr) const
{
    const Coluna &c = m_colunas[size_t(i)];
    const unsigned char *b = buffer();
    const char *s;
    int n;
    if (textoDaColuna(c, b + c.deslocamento, &s, &n)) {
        if (*reinterpret_cast<const short *>(b + c.deslocamentoNulo) != 0)
            return QString();
        return QString::fromUtf8(s, n);
    }
    return le(i, anexo, tr).toString();
}

Fixo Mensagem::fixo(int i, IAttachment *anexo, ITransaction *tr) const
{
    const Coluna &c = m_colunas[size_t(i)];
    // Reals, texts and the like are converted by FixoDe(); only integer columns are read straight
    // from the buffer.
    if (!ehInteiro(c))
        return FixoDe(le(i, anexo, tr));
    const unsigned char *b = buffer();
    // A null gives a default Fixo, so a caller that must tell null from a value has to ask nulo()
    // first.
    if (*reinterpret_cast<const short *>(b + c.deslocamentoNulo) != 0)
        return Fixo();
    const qint64 x = inteiroDaColuna(c, b + c.deslocamento);
    if (c.escala < 0)
        return Fixo::deEscalado(x, c.escala);
    // Unscaled: an int (narrow widths) or a qlonglong (BIGINT), as FixoDe takes them.
    if (c.tipo == SQL_INT64)
        return Fixo(static_cast<long long>(x));
    return Fixo(int(x));
}

// A timestamp column is read through le() and loses its time of day here; a null date gives an
// invalid QDate.
QDate Mensagem::data(int i, IAttachment *anexo, ITransaction *tr) const
{
    const Coluna &c = m_colunas[size_t(i)];
    if (c.tipo != SQL_TYPE_DATE)
        return le(i, anexo, tr).toDate();
    const unsigned char *b = buffer();
    if (*reinterpret_cast<const short *>(b + c.deslocamentoNulo) != 0)
        return QDate();
    return QDate::fromJulianDay(qint64(inteiroDe<ISC_DATE>(b + c.deslocamento)) + DIA_BASE);
}

// Direct only for octets columns, with a CHAR at its full width. Other columns, blobs among them,
// go through le().
QByteArray Mensagem::bytes(int i, IAttachment *anexo, ITransaction *tr) const
{
    const Coluna &c = m_colunas[size_t(i)];
    if (c.charset != 1 || (c.tipo != SQL_TEXT && c.tipo != SQL_VARYING))
        return le(i, anexo, tr).toByteArray();
    const unsigned char *b = buffer();
    if (*reinterpret_cast<const short *>(b + c.deslocamentoNulo) != 0)
        return QByteArray();
    const unsigned char *p = b + c.deslocamento;
    if (c.tipo == SQL_TEXT)
        return QByteArray(reinterpret_cast<const char *>(p), int(c.tamanho));
    return QByteArray(reinterpret_cast<const char *>(p + sizeof(quint16)), inteiroDe<quint16>(p));
}

qint64 Mensagem::inteiro(int i, IAttachment *anexo, ITransaction *tr) const
{
    const Coluna &c = m_colunas[size_t(i)];
    // A scaled column cannot take the direct path, as its stored integer is not its value: 12345
    // with scale -2 stands for 123.45.
    if (!ehInteiro(c) || c.escala < 0)
        return le(i, anexo, tr).toLongLong();
    const unsigned char *b = buffer();
    // Null and a stored zero give the same answer here; nulo() tells them apart.
    if (*reinterpret_cast<const short *>(b + c.deslocamentoNulo) != 0)
        return 0;
    return inteiroDaColuna(c, b + c.deslocamento);
}

// A view of the bytes inside the message buffer, without a copy: it must be used or copied before
// the next fetch or a new preparation. Null, and any column that is not text or octets, gives a
// null view; an empty text gives a view of length zero that is not null.
QByteArrayView Mensagem::cru(int i) const
{
    const Coluna &c = m_colunas[size_t(i)];
    const unsigned char *b = buffer();
    if (*reinterpret_cast<const short *>(b + c.deslocamentoNulo) != 0)
        return QByteArrayView();
    const unsigned char *p = b + c.deslocamento;
    const char *s;
    int n;
    if (textoDaColuna(c, p, &s, &n))
        return QByteArrayView(s, n);
    // Only octets columns get this far among the text types, so the CHAR keeps its full width.
    if (c.tipo == SQL_TEXT)
        return QByteArrayView(reinterpret_cast<const char *>(p), qsizetype(c.tamanho));
    if (c.tipo == SQL_VARYING)
        return QByteArrayView(reinterpret_cast<const char *>(p + sizeof(quint16)), inteiroDe<quint16>(p));
    return QByteArrayView();
}

namespace {

// Held inside a function so that it is built on first use, whatever the order in which other
// static objects start.
ObservadorPlanos &observadorPlanos()
{
    static ObservadorPlanos o;
    return o;
}

} // namespace

// The caller owns the statement returned and must release it. The 3 is the SQL dialect, and asking
// for the metadata in advance spares further trips to the server when PreparaDescrito() reads it.
// A failure carries the statement's text in its message.
IStatement *Prepara(IAttachment *anexo, ITransaction *tr, const QString &sql)
{
    ThrowStatusWrapper &st = StatusDaThread();
    const QByteArray texto = sql.toUtf8();
    try {
        return anexo->prepare(&st, tr, unsigned(texto.size()), texto.constData(), 3,
                              IStatement::PREPARE_PREFETCH_METADATA);
    } catch (const FbException &e) {
        Lanca(e, QStringLiteral("Comando: %1").arg(sql));
    }
}

// Without an observer installed this costs one test per execution. The plan is asked for on the
// first execution observed and kept, since it belongs to the prepared statement and not to one
// run.
void Preparado::avisaExecucao()
{
    const ObservadorPlanos &o = observadorPlanos();
    if (!o || !stmt)
        return;
    if (!planoLido) {
        const char *texto = stmt->getPlan(&StatusDaThread(), true);
        plano = QString::fromUtf8(texto ? texto : "");
        planoLido = true;
    }
    o(sql, plano);
}

} // namespace vx::db::interno

namespace vx::db {

// Returns the observer that was in place, so that a caller can put it back afterwards. An empty
// one turns the reports off.
ObservadorPlanos InstalaObservadorPlanos(ObservadorPlanos observador)
{
    return std::exchange(interno::observadorPlanos(), std::move(observador));
}

} // namespace vx::db

namespace vx::db::interno {

Preparado::~Preparado()
{
    entrada.limpa();
    saida.limpa();
    // The statement is still null when Prepara() failed, as PreparaDescrito() creates the object
    // first.
    if (stmt)
        stmt->release();
}

// True for a plain select and for one with FOR UPDATE, which the engine reports as a type of its
// own.
bool Preparado::consulta() const
{
    return tipo == isc_info_sql_stmt_select || tipo == isc_info_sql_stmt_select_for_upd;
}

// The object owns the statement from the moment it is prepared, so an error while it is being
// described releases everything on the way out.
std::unique_ptr<Preparado> PreparaDescrito(IAttachment *anexo, ITransaction *tr, const QString &sql)
{
    auto p = std::make_unique<Preparado>();
    p->sql = sql;
    p->stmt = Prepara(anexo, tr, sql);
    ThrowStatusWrapper &st = StatusDaThread();
    try {
        p->tipo = p->stmt->getType(&st);
        // Finds the selects that are not counted as plain reading: those that lock rows, those
        // that name the MON$ tables, and EXECUTE BLOCK, which the engine can also report as a
        // select. The raw text is searched, so the same words inside a literal clear soLeitura
        // too.
        static const QRegularExpression trava(
            QStringLiteral("\\bwith\\s+lock\\b|\\bmon\\$|^\\s*execute\\s+block\\b"),
            QRegularExpression::CaseInsensitiveOption);
        p->soLeitura = p->tipo == isc_info_sql_stmt_select && !trava.match(sql).hasMatch();
        // Only the parameters have CHAR changed to VARCHAR; the result columns keep the engine's
        // description, and le() strips the padding.
        p->entrada.prepara(p->stmt->getInputMetadata(&st), true);
        p->saida.prepara(p->stmt->getOutputMetadata(&st), false);
    } catch (const FbException &e) {
        Lanca(e, QStringLiteral("Comando: %1").arg(sql));
    }
    return p;
}

} // namespace vx::db::interno
