#pragma once
// The fixed-width layer of the state returns (SISIF.TXT, DIEF.TXT and any later one): the
// field forms a record is built from, the one reading of a row's values, the remittance and
// its period, and the file a return is written to and put in place together with the
// month's carry.
//
// Rules every field keeps:
//  - a field has exactly its width: a shorter value is padded (blanks or zeros as its form
//    says) and a longer one is cut;
//  - money is written in hundredths rounded half away from zero, a negative amount keeping its
//    minus after the leading zeros ("000000000-150"); an amount that rounds to zero has no
//    minus; an empty date is eight zeros;
//  - a row's value is read once, by ValorDe (a stored amount as it is, a DOUBLE rounded to
//    four decimals, text as the forms read it, null as zero).
//
// The file is written under a temporary name of its own in the destination folder (Windows-
// 1252, CR LF) and takes its name only through Conclui, together with the month's carry.

#include "core/chaves_hash.h"
#include "core/db/fixo.h"
#include "core/resultado_regra.h"
#include "fiscal_files/saldo_icms.h"
#include "core/troca_arquivos.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class QTemporaryFile;

namespace vx::db {
class Conexao;
}

namespace vx::fixo {

// One value of a row, kept as the kind it was read as: a stored amount, a text, a date, a
// null (of its column's kind), no value at all, or anything else as the QVariant it is.  It
// stands for that QVariant (variante gives it back, the same) and reads as the functions
// below read it, without making one for the common kinds: the values of every item of a
// return, and the amounts worked out for each, pass here.
class Valor {
public:
    Valor() : m_bruto(0) {}   // no value: an invalid QVariant
    Valor(const QVariant &v);
    Valor(Fixo f) : m_tipo(Tipo::Fixo), m_bruto(f.bruto()) {}
    Valor(QString t) : m_tipo(Tipo::Texto), m_texto(std::move(t)) {}
    Valor(const QDate &d) : m_tipo(Tipo::Data), m_dia(d.toJulianDay()) {}
    // The null of a column of this kind (as the engine hands it over).
    static Valor Nulo(QMetaType tipo)
    {
        Valor v;
        v.m_tipo = Tipo::Nulo;
        v.m_meta = tipo.iface();
        return v;
    }
    Valor(const Valor &o) : m_tipo(o.m_tipo) { copia(o); }
    Valor(Valor &&o) noexcept : m_tipo(o.m_tipo) { move(std::move(o)); }
    Valor &operator=(const Valor &o)
    {
        if (this != &o) {
            solta();
            m_tipo = o.m_tipo;
            copia(o);
        }
        return *this;
    }
    Valor &operator=(Valor &&o) noexcept
    {
        if (this != &o) {
            solta();
            m_tipo = o.m_tipo;
            move(std::move(o));
        }
        return *this;
    }
    ~Valor() { solta(); }

    // As QVariant::isNull.
    bool isNull() const { return m_tipo == Tipo::Invalido || m_tipo == Tipo::Nulo || (m_tipo == Tipo::Outro && m_outro.isNull()); }
    // The QVariant it stands for.
    QVariant variante() const;
    // Empty (null) when null; otherwise as QVariant::toString.
    QString texto() const
    {
        if (m_tipo == Tipo::Texto)
            return m_texto;
        return isNull() ? QString() : variante().toString();
    }
    // The same text without a copy when the value is a text (`guarda` holds it otherwise):
    // for a field written at once.
    const QString &textoEm(QString &guarda) const
    {
        if (m_tipo == Tipo::Texto)
            return m_texto;
        guarda = texto();
        return guarda;
    }
    // A stored amount as it is (a null one zero); anything else as FixoDe.
    vx::Fixo fixo() const
    {
        if (m_tipo == Tipo::Fixo)
            return vx::Fixo::deBruto(m_bruto);
        return fixoOutro();
    }
    // Invalid when null; otherwise as QVariant::toDate.
    QDate data() const
    {
        if (m_tipo == Tipo::Data)
            return QDate::fromJulianDay(m_dia);
        return isNull() ? QDate() : variante().toDate();
    }

private:
    enum class Tipo : quint8 { Invalido, Nulo, Fixo, Texto, Data, Outro };
    vx::Fixo fixoOutro() const;
    void solta()
    {
        if (m_tipo == Tipo::Texto)
            m_texto.~QString();
        else if (m_tipo == Tipo::Outro)
            m_outro.~QVariant();
        m_tipo = Tipo::Invalido;
    }
    // The value of o (of this one's kind, set before) put into this one, empty.
    void copia(const Valor &o)
    {
        switch (m_tipo) {
        case Tipo::Texto: new (&m_texto) QString(o.m_texto); break;
        case Tipo::Outro: new (&m_outro) QVariant(o.m_outro); break;
        case Tipo::Nulo: m_meta = o.m_meta; break;
        case Tipo::Data: m_dia = o.m_dia; break;
        default: m_bruto = o.m_bruto; break;
        }
    }
    void move(Valor &&o)
    {
        switch (m_tipo) {
        case Tipo::Texto: new (&m_texto) QString(std::move(o.m_texto)); break;
        case Tipo::Outro: new (&m_outro) QVariant(std::move(o.m_outro)); break;
        case Tipo::Nulo: m_meta = o.m_meta; break;
        case Tipo::Data: m_dia = o.m_dia; break;
        default: m_bruto = o.m_bruto; break;
        }
    }
    Tipo m_tipo = Tipo::Invalido;
    union {
        qint64 m_bruto;                                // Fixo (and no value)
        qint64 m_dia;                                  // Data (its Julian day)
        const QtPrivate::QMetaTypeInterface *m_meta;   // Nulo (its column's kind)
        QString m_texto;                               // Texto
        QVariant m_outro;                              // Outro
    };
};

// One row read from a table, by upper-case column name.  The rows of one select share their
// column names (built once per select) and keep their values by position, as they were read:
// a row costs no table of its own.  A name set later that the select did not have is kept
// beside them.  A value removed, or a name never set, reads as null.
class Reg {
public:
    // The column names of a select, shared by its rows (the last of a repeated name wins).
    struct Nomes {
        QStringList lista;
        QHash<ChaveTexto, int> posicao;
        quint64 serie = 0;   // tells these names from any made before at the same address
    };
    static std::shared_ptr<const Nomes> FazNomes(const QStringList &nomes);

    Reg() = default;
    Reg(std::initializer_list<std::pair<QString, QVariant>> valores);
    // A row read by position: valores[k] is named nomes->lista[k] (values beyond the names are
    // not read).
    Reg(std::shared_ptr<const Nomes> nomes, const QVariantList &valores);
    // The same with the values as they were read.
    static Reg Lida(std::shared_ptr<const Nomes> nomes, std::vector<Valor> valores)
    {
        Reg r;
        r.m_nomes = std::move(nomes);
        r.m_valores = std::move(valores);
        return r;
    }

    bool isEmpty() const { return m_valores.empty() && m_extras.empty(); }
    // The value under the name: null when there is none, as QHash::value.
    QVariant value(const QString &nome) const;
    // The value under the name; nullptr when the row has none.
    const Valor *busca(const QString &nome) const;
    // The same by the column's literal (the records read every field of every row by one):
    // its place among the select's names is remembered.
    const Valor *busca(const char *coluna) const;
    void insert(const QString &nome, const QVariant &valor) { poe(nome, Valor(valor)); }
    void poe(const QString &nome, Valor valor);
    // The same by the column's literal, its place remembered as busca does (an item's
    // calculated values are set per item).
    void insert(const char *coluna, const QVariant &valor) { poe(coluna, Valor(valor)); }
    void poe(const char *coluna, Valor valor);
    void remove(const QString &nome);

    // What Colunas reads a row by: the select's names (0 when the row has none), the place of
    // a name among them (-1 when it is not one), the value at a place (nullptr beyond the
    // row's values).
    quint64 serie() const { return m_nomes ? m_nomes->serie : 0; }
    int posicaoDoNome(const QString &nome) const;
    const Valor *naPosicao(int p) const { return size_t(p) < m_valores.size() ? &m_valores[size_t(p)] : nullptr; }
    // Sets the value at a place among the select's names (as insert under its name).
    void poeNaPosicao(int p, Valor valor)
    {
        if (size_t(p) >= m_valores.size())
            m_valores.resize(size_t(p) + 1);
        m_valores[size_t(p)] = std::move(valor);
    }

private:
    // The place of the literal among the select's names; -1 when it is not one of them.
    int posicao(const char *coluna) const;
    std::shared_ptr<const Nomes> m_nomes;
    std::vector<Valor> m_valores;                       // by position (an invalid one, removed)
    std::vector<std::pair<QString, Valor>> m_extras;   // names the select did not have
};

// --- Reading a row -------------------------------------------------------------------------

// A fixed list of columns read from many rows, by their number in the list: their places
// among a select's names are found once for the select (again only when a row of other names
// comes), so the records written per item read each field without a look-up by name.  A
// value reads as the functions below read it by name.  One per thread.
class Colunas {
public:
    Colunas(std::initializer_list<const char *> nomes);
    const Valor &valor(const Reg &r, int k) const
    {
        // Nearly always a row of the select the places were found for, with the column among
        // its names.
        if (r.serie() == m_serie) {
            const int p = m_posicoes[size_t(k)];
            if (p >= 0) {
                const Valor *v = r.naPosicao(p);
                return v ? *v : Nenhum;
            }
        }
        return valorDeOutra(r, k);
    }
    QString texto(const Reg &r, int k) const { return valor(r, k).texto(); }   // TextoDe
    // The same without a copy of a text the row holds (Valor::textoEm).
    const QString &textoEm(const Reg &r, int k, QString &guarda) const { return valor(r, k).textoEm(guarda); }
    Fixo fixo(const Reg &r, int k) const { return valor(r, k).fixo(); }        // ValorDe
    QDate data(const Reg &r, int k) const { return valor(r, k).data(); }       // DataDe
    int inteiro(const Reg &r, int k) const;                                     // InteiroDe
    // Sets the column's value as Reg::insert under its name does (an item's calculated
    // values, set per item).
    void poe(Reg &r, int k, Valor v) const
    {
        if (r.serie() == m_serie) {
            const int p = m_posicoes[size_t(k)];
            if (p >= 0) {
                r.poeNaPosicao(p, std::move(v));
                return;
            }
        }
        poeEmOutra(r, k, std::move(v));
    }

private:
    static inline const Valor Nenhum{};
    const Valor &valorDeOutra(const Reg &r, int k) const;
    void poeEmOutra(Reg &r, int k, Valor v) const;
    int posicao(const Reg &r, int k) const;
    std::vector<QString> m_nomes;
    mutable quint64 m_serie = 0;
    mutable std::vector<int> m_posicoes;
};


QString TextoDe(const Reg &r, const char *coluna);   // empty when null
Fixo ValorDe(const Reg &r, const char *coluna);      // FixoDe of the value: null, missing or bad text is 0
int InteiroDe(const Reg &r, const char *coluna);     // the text trimmed, as a number (0 when none)
QDate DataDe(const Reg &r, const char *coluna);      // invalid when null

// --- Field forms ------------------------------------------------------------------------

QString Texto(const QString &v, int largura);           // blanks after, cut
QString TextoAntes(const QString &v, int largura);      // blanks before, cut
QString Digitos(const QString &v, int largura);         // trimmed, zeros before, cut
QString Zeros(int largura);
QString Brancos(int largura);
QString Dinheiro(Fixo v, int largura = 13);             // hundredths, zeros before
QString Decimal(Fixo v, int casas, int largura);        // casas decimals (4, 6, 8), zeros before
QString Data(const QDate &d);                           // yyyymmdd; zeros when empty
// The line of a 300-character record: body cut or padded to 292, then the line number in 8
// digits.
QString Fecha(const QString &corpo, int numero);

// A record's line written field by field straight into one buffer, each field as the form of
// the same name above writes it (texto as Texto, digitos as Digitos, ...): no text is made
// per field.  The records of every item of a file are written through it.
class Linha {
public:
    explicit Linha(int reserva = 300);
    Linha &literal(QLatin1String s);
    Linha &texto(QStringView v, int largura);            // Texto
    Linha &textoAntes(QStringView v, int largura);       // TextoAntes
    Linha &textoSemAcento(const QString &v, int largura);   // Texto(RemoveAcento(v))
    Linha &textoSemMascara(QStringView v, int largura);     // Texto(RemoveMascara(v))
    Linha &digitos(QStringView v, int largura);          // Digitos
    Linha &numero(qint64 n, int largura);                // Digitos(QString::number(n))
    Linha &zeros(int largura);
    Linha &brancos(int largura);
    Linha &dinheiro(Fixo v, int largura = 13);           // Dinheiro
    Linha &decimal(Fixo v, int casas, int largura);      // Decimal
    Linha &data(const QDate &d);                         // Data
    // The body so far.
    QString corpo() const;
    // The line as written, handed over (nothing is written after it).
    QString fim();
    // As Fecha(corpo(), numero), handed over likewise.
    QString fecha(int numero);

private:
    char16_t *espaco(qsizetype n);
    QString m_texto;            // room for the line; its first m_n characters written
    char16_t *m_inicio;
    qsizetype m_n = 0;
};

// --- Remittance ---------------------------------------------------------------------------

enum class Remessa { PrimeiraQuinzena, SegundaQuinzena, Mes };

// First and last day of the remittance.
void Periodo(Remessa r, const QDate &mes, QDate *ini, QDate *fim);

// Progress: step done so far, rows of the current table, row done.  It may throw: the
// generation then stops as on any failure (the temporary file goes, nothing is stored).
using Progresso = std::function<void(int passo, int total, int feito)>;

// --- The file ------------------------------------------------------------------------------

// The file of a return, written line by line (Windows-1252, CR LF) under a temporary name of
// its own in the destination folder; it takes its name only through Conclui.  Removed when
// it goes away before that.
class ArquivoTemporario {
public:
    ArquivoTemporario(const QString &pasta, const QString &nome);
    ~ArquivoTemporario();
    ArquivoTemporario(const ArquivoTemporario &) = delete;
    ArquivoTemporario &operator=(const ArquivoTemporario &) = delete;
    bool abre();
    void escreve(const QString &linha);   // throws arquivos::ErroGravacao when the write fails
    bool fecha();
    // What was written so far on the disk, the file still open (see TrocaArquivos).
    bool sincroniza();
    int linhas() const { return m_linhas; }
    int proxima() const { return m_linhas + 1; }
    QString erro() const;
    QString destino() const { return m_destino; }
    arquivos::TrocaArquivos &troca() { return *m_troca; }

    // Lines whose place in the file comes after lines not known yet (the documents, after
    // the products their own reading finds): the lines written from iniciaReserva to
    // fechaReserva are kept aside, numbered (proxima) as if they followed at once;
    // juntaReserva appends them after whatever was written in between, and when `numeradas`
    // each one's last eight characters (its line number) move on by the lines written in
    // between.  They are kept in memory up to a bound (defineLimiteReservaEmMemoria); a
    // reserve that grows beyond it goes on in a scratch file of its own, a block at a time
    // through the same buffer, and goes away with the file.  escreve throws arquivos::ErroGravacao when the file or the scratch file
    // refuses a write.
    void iniciaReserva();
    void fechaReserva();
    void juntaReserva(bool numeradas);

    // The bytes of a reserve kept in memory (256 KB); gives the one it replaces.  Test seam.
    static qsizetype defineLimiteReservaEmMemoria(qsizetype bytes);

private:
    void escreveNaReserva();
    void descarregaReserva();
    void soltaBlocosReserva();
    void renumera(char *linhas, size_t de, size_t ate, int desloc) const;
    std::unique_ptr<arquivos::TrocaArquivos> m_troca;
    QString m_nome, m_destino;
    int m_linhas = 0;
    // The reserve while it fits the bound; beyond it, the lines not yet in the scratch file,
    // and then the block read back from it.
    QByteArray m_blocoReserva;
    std::unique_ptr<QTemporaryFile> m_reserva;   // the reserve once it went beyond it
    std::vector<int> m_tamanhosReserva;   // each reserved line's bytes, in order
    bool m_reservando = false;
    QByteArray m_bytes;   // the line being written, encoded
    int m_linhasAntesReserva = 0;
};

// What a generation checks before it writes a line (the fiscal unit when the remittance closes
// the month, a destination folder that exists), then the file `nome` opened in that folder
// under a temporary name; *destino gets the final path. Null with *erro set when something is
// missing: nothing is written then.
std::unique_ptr<ArquivoTemporario> AbreArquivo(Remessa r, const QString &pasta, const QString &nome, QString *destino,
                                               QString *erro);

// What a failed generation adds to its message: nothing it had stored changed.
inline QString ArquivoESaldoMantidos()
{
    return QStringLiteral("\r\rO arquivo anterior e o saldo do ICMS do mês foram mantidos.");
}

// The end of a generation whose file is complete and closed: for a remittance that closes the
// month the month's carry is computed and written, the file put in its place under the same
// locks, and only then the carry committed; a first fortnight only puts the file in place.
// The file and the carry are one outcome, shown to no one: done when both are; refused when
// the file cannot take its name (the message names the file; the old file and the stored
// carry stay as they were); the carry's own refusal or conflict (saldo::ApuraEGrava) leaves
// the old file.
//
// With ultimasLinhas (a remittance that closes the month) the file comes still open: its last
// records are written from the inputs and the balance the carry is stored from, read once
// under the locks, and the file closed there (a file that cannot be closed is refused as one
// that cannot take its name).  Without it the file comes closed.
using UltimasLinhas = std::function<void(const saldo::Entradas &, const saldo::Apuracao &)>;
ResultadoRegra Conclui(ArquivoTemporario &arq, saldo::Gerador g, Remessa r, const QDate &mes, db::Conexao *cx,
                       const UltimasLinhas &ultimasLinhas = {});

} // namespace vx::fixo
