#pragma once
// Fields of a dataset or in-memory table: typed access to the current row's values.

#include "core/db/fixo.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

namespace vx::db {

class Conjunto;

enum class TipoCampo {
    Texto,      // VARCHAR / CHAR
    Inteiro,    // SMALLINT / INTEGER
    Grande,     // BIGINT
    Fixo,       // NUMERIC / DECIMAL (vx::Fixo)
    Real,       // FLOAT / DOUBLE PRECISION
    Data,
    Hora,
    DataHora,
    Logico,
    Memo,       // text blob
    Binario     // other blobs, OCTETS text
};

// The QVariant type that holds values of a field type.
QMetaType TipoQt(TipoCampo t);
// A null value of the field type (QVariant::isNull() true, typeId() of the type).
QVariant NuloDe(TipoCampo t);
bool EhNumerico(TipoCampo t);
bool EhTextual(TipoCampo t);

// Converts a value to a field type.  Text goes through the Brazilian formats ("1.234,56",
// "31/12/2024"); an empty text gives null for every type but Texto/Memo; text longer than
// `tamanho` (> 0) is cut.  Throws ErroBanco for text that is not a value of the type.
QVariant Converte(const QVariant &v, TipoCampo t, int tamanho = 0);

// The text of a value as the field's AsString gives it: "1234,5", "31/12/2024",
// "31/12/2024 10:20:30", "" for null.
QString ValorComoTexto(const QVariant &v, TipoCampo t);
// "dd/MM/yyyy" (anoLongo) or "dd/MM/yy" of a date, as QDate::toString writes them, digit by
// digit (the locale's machinery cost more than the rest of a report's cell).
QString TextoData(const QDate &d, bool anoLongo);
// TextoData's characters into b (room for 10), without a string: their count, or 0 when
// TextoData does not make them this way (an invalid date, a year outside 1000-9999).
int TextoDataEm(const QDate &d, bool anoLongo, char16_t *b);
// The same for the day of that Julian day number.
int TextoDiaJulianoEm(qint64 diaJuliano, bool anoLongo, char16_t *b);
// The text shown for a value: with the display pattern when there is one (numbers:
// "###,###,##0.00"; dates and times: "dd/mm/yyyy", "hh:nn"), else textoDe.
QString TextoExibido(const QVariant &v, TipoCampo t, const QString &formato);
// Formats a date and time with a display pattern of the form "dd/mm/yyyy hh:nn:ss"
// (d, dd, m, mm, mmm, mmmm, yy, yyyy, h, hh, n, nn, s, ss, z, zzz; "m" right after an hour
// means minutes; text in quotes copied).
QString FormataDataHora(const QDateTime &dh, const QString &formato);

// Compares two values of a field type: < 0, 0, > 0; null sorts first.  Text compares
// case-insensitively when semCaixa.
int ComparaValores(const QVariant &a, const QVariant &b, TipoCampo t, bool semCaixa);

// A field handle.  It stays valid as long as its dataset or table lives (also across
// close/reopen); its values are those of the current row.
class Campo
{
public:
    Campo(Conjunto *dono, int def) : m_dono(dono), m_def(def) {}
    Campo(const Campo &) = delete;
    Campo &operator=(const Campo &) = delete;

    QString nome() const;
    TipoCampo tipo() const;
    // Characters of a text field (0 when not text or unlimited).
    int tamanho() const;
    bool calculado() const;
    // Position among the fields of the open dataset (-1 when absent from it).
    int indice() const;

    QString displayFormat() const;
    void setDisplayFormat(const QString &f);
    QString rotulo() const;              // caption in grids; the name when not set
    void setRotulo(const QString &r);

    QVariant valor() const;
    QVariant valorAntigo() const;        // the value when the current edit began
    void setValor(const QVariant &v);
    bool isNull() const;
    void clear();

    QString asString() const;
    void setAsString(const QString &s);
    int asInteger() const;
    void setAsInteger(int v);
    qint64 asLargeInt() const;
    void setAsLargeInt(qint64 v);
    double asFloat() const;
    void setAsFloat(double v);
    vx::Fixo asFixo() const;
    void setAsFixo(vx::Fixo v);
    QDate asDate() const;
    void setAsDate(const QDate &d);
    QDateTime asDateTime() const;
    void setAsDateTime(const QDateTime &d);
    QTime asTime() const;
    bool asBoolean() const;
    void setAsBoolean(bool b);
    // The value as shown (display pattern applied).
    QString displayText() const;

    Campo &operator=(const QVariant &v)
    {
        setValor(v);
        return *this;
    }

private:
    Conjunto *m_dono;
    int m_def;
};

} // namespace vx::db
