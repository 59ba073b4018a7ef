#pragma once
// What a report, an export or a copy reads of a dataset or an in-memory table: walk the
// rows and read fields by name.  DataSet and TabelaMemoria both implement it.

#include <QString>
#include <QStringList>
#include <QVariant>

namespace vx::db {

// A number of geracaoCampos no source gave before (never 0).
quint64 NovaGeracaoCampos();

class FonteDados {
public:
    virtual ~FonteDados() = default;

    virtual QString nomeFonte() const = 0;        // "IBDSCliente", "CDSRelatorio", ...
    virtual bool ativa() const = 0;               // open / has its rows
    virtual void primeiro() = 0;                  // First
    virtual void proximo() = 0;                   // Next
    virtual bool fimDados() const = 0;            // Eof: past the last row (or no rows)
    virtual int quantidade() const = 0;           // RecordCount
    virtual int numeroRegistro() const = 0;       // RecNo, 1-based; 0 when there is no row
    virtual QStringList nomesCampos() const = 0;  // data and calculated fields, in order
    virtual bool temCampo(const QString &nome) const = 0;      // any letter case
    virtual QVariant valorCampo(const QString &nome) const = 0;  // null QVariant for a null
    // The value as shown: the field's display format applied ("1.234,50"), dates
    // "dd/mm/yy", nulls as "".
    virtual QString textoCampo(const QString &nome) const = 0;

    // Fields by position, for a caller that reads the same field row after row: it asks
    // the position once (posicaoCampo) and reads by it while geracaoCampos() gives the
    // number it had then; any change of the source's fields (a new select, a field added)
    // gives a new number, never given before by any source.  0: this source has no
    // positions, read by name.
    virtual quint64 geracaoCampos() const { return 0; }
    // -1 when there is no such field.
    virtual int posicaoCampo(const QString &nome) const
    {
        Q_UNUSED(nome);
        return -1;
    }
    virtual QVariant valorNaPosicao(int posicao) const
    {
        Q_UNUSED(posicao);
        return QVariant();
    }
    virtual QString textoNaPosicao(int posicao) const
    {
        Q_UNUSED(posicao);
        return QString();
    }
    // textoNaPosicao's text into t, which is left as it is (its data shared) when it already
    // holds that text (null or not alike): a caller that reads a column row after row keeps
    // one copy of a text that repeats.
    virtual void textoNaPosicaoEm(int posicao, QString &t) const
    {
        QString novo = textoNaPosicao(posicao);
        if (novo.isNull() != t.isNull() || novo != t)
            t = std::move(novo);
    }
    // A fixed-point field's value at a position as its raw count of ten-thousandths, read
    // without a QVariant where the source can: 1 with bruto set, 0 for a null, -1 when it
    // cannot (another kind of field, no such field, or no fast way: read valorNaPosicao).
    virtual int fixoNaPosicao(int posicao, qint64 &bruto) const
    {
        Q_UNUSED(posicao);
        Q_UNUSED(bruto);
        return -1;
    }
};

} // namespace vx::db
