#pragma once
// Rows held in memory with fields, a cursor and the browse / edit / insert states: the part
// shared by DataSet (rows of a select, written back through statements) and TabelaMemoria
// (rows that live only in memory, ordered by an index).
//
// Rows are kept packed (LinhaCompacta); the one row being written (an edit, an insert, the
// calculated fields of a row) is unpacked beside them and packed again when the writing
// moves to another row.  A dataset may also hold only the rows read so far of a select
// whose cursor stays open (DataSet::abreGradual): moving past the last row read, counting
// the rows or locating one reads on.

#include "core/chaves_hash.h"
#include "core/db/campo.h"
#include "core/db/conjunto_linha.h"
#include "core/db/erro_banco.h"
#include "core/db/fontedados.h"
#include "core/db/linhas_em_blocos.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace vx::db {

enum class Estado {
    Inativo,
    Navegacao,   // browse
    Edicao,      // edit
    Insercao     // insert
};

// Options of locate.
enum OpcaoLocate {
    LocSemCaixa = 1,   // text compared without regard to letter case
    LocParcial = 2     // text fields match when they begin with the value (partial key)
};

enum class Evento {
    BeforeOpen, AfterOpen, BeforeClose, AfterClose,
    BeforeInsert, AfterInsert, BeforeEdit, AfterEdit,
    BeforePost, AfterPost, AfterCancel,
    BeforeDelete, AfterDelete, AfterScroll,
    CalcFields
};

// The event slots, typed by the class that raises them, so that a handler receives the
// dataset (or table) it works on.
template <class T>
struct EventosDe
{
    std::function<void(T &)> beforeOpen, afterOpen, beforeClose, afterClose;
    std::function<void(T &)> beforeInsert, afterInsert, beforeEdit, afterEdit;
    std::function<void(T &)> beforePost, afterPost, afterCancel;
    std::function<void(T &)> beforeDelete, afterDelete, afterScroll;
    // Computes the calculated fields of the current row; called whenever a row is read or
    // changed.  It sets them with campo(...).setValor, which is allowed in any state here.
    std::function<void(T &)> onCalcFields;

    bool temCalculo() const { return bool(onCalcFields); }
    void despacha(T &alvo, Evento e)
    {
        const std::function<void(T &)> *f = nullptr;
        switch (e) {
        case Evento::BeforeOpen: f = &beforeOpen; break;
        case Evento::AfterOpen: f = &afterOpen; break;
        case Evento::BeforeClose: f = &beforeClose; break;
        case Evento::AfterClose: f = &afterClose; break;
        case Evento::BeforeInsert: f = &beforeInsert; break;
        case Evento::AfterInsert: f = &afterInsert; break;
        case Evento::BeforeEdit: f = &beforeEdit; break;
        case Evento::AfterEdit: f = &afterEdit; break;
        case Evento::BeforePost: f = &beforePost; break;
        case Evento::AfterPost: f = &afterPost; break;
        case Evento::AfterCancel: f = &afterCancel; break;
        case Evento::BeforeDelete: f = &beforeDelete; break;
        case Evento::AfterDelete: f = &afterDelete; break;
        case Evento::AfterScroll: f = &afterScroll; break;
        case Evento::CalcFields: f = &onCalcFields; break;
        }
        if (f && *f)
            (*f)(alvo);
    }
};

class Conjunto : public QObject, public FonteDados
{
    Q_OBJECT
public:
    explicit Conjunto(QObject *parent = nullptr);
    ~Conjunto() override;

    QString nome() const { return objectName(); }
    void setNome(const QString &n) { setObjectName(n); }

    // --- state ---
    Estado estado() const { return m_estado; }
    bool active() const { return m_estado != Estado::Inativo; }
    bool emEdicao() const { return m_estado == Estado::Edicao || m_estado == Estado::Insercao; }
    // True once a field was set in the current edit or insert.
    bool modificado() const { return m_modificado; }

    // --- fields ---
    // The field of that name, in any letter case.  Throws ErroBanco when there is none in
    // the open set (or among the declared ones).
    Campo &campo(const QString &nome);
    Campo &fieldByName(const QString &nome) { return campo(nome); }
    // The field, or nullptr.
    Campo *procuraCampo(const QString &nome);
    // The i-th field of the open set (data fields in select order, then calculated ones).
    Campo &campo(int i);
    // Declares a calculated field: a value computed by onCalcFields, never written to the
    // database.  Declare before opening.
    void adicionaCalculado(const QString &nome, TipoCampo tipo, int tamanho = 0);
    // Display pattern and caption for a field by name, kept across reopenings (may be set
    // before the field exists, i.e. before the first open).
    void setDisplayFormat(const QString &campo, const QString &formato);
    void setRotulo(const QString &campo, const QString &rotulo);

    // --- navigation ---
    void first();
    void next();
    void prior();
    void last();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isEmpty() const;
    // Rows, not counting a row being inserted (reads every row still to be read).
    int recordCount() const;
    // Rows held now (read so far), a row being inserted included.
    int linhasLidas() const { return int(m_linhas.size()); }
    // True while a select has rows still to be read.
    virtual bool temMaisLinhas() const { return false; }
    // Reads the next rows still to be read; false when there were none.
    bool buscaMais() { return buscaMaisLinhas(); }
    // Reads on until `total` rows are held, or every row when total < 0 (or none are left),
    // in one step: the views are told of the rows added once (linhasAcrescidas), not a
    // page at a time.  The current row stays.
    void buscaAte(int total) { buscaLinhasAte(total); }
    // 1-based number of the current row; 0 when there is none.
    int recNo() const;
    // Moves to the row of that 1-based number.
    void setRecNo(int n);

    // Moves to the first row whose fields (names separated by ";", up to ten) equal the
    // values; options LocSemCaixa and LocParcial.  Returns false (and stays) when none.
    bool locate(const QString &campos, const QVariantList &valores, int opcoes = 0);
    bool locate(const QStringList &campos, const QVariantList &valores, int opcoes = 0);

    // Drops every row (a pending edit is cancelled), with the close events.  Nothing
    // happens when closed.
    void close();

    // --- editing ---
    // Adds a row at the end (append) or before the current row (insert) in insert state.
    void append();
    void insert();
    // The current row into edit state; its values now are its old values.  On an empty
    // set, inserts (as the platform's datasets do).
    void edit();
    // Writes the pending insert or edit.  On failure the state stays as it was.
    void post();
    void cancel();
    // Deletes the current row (a row being inserted is just cancelled).
    void deleteRecord();
    // Called by a before-delete handler to stop the delete in progress: the delete statement
    // does not run and the set keeps its rows (the handler found that the row cannot be
    // deleted, e.g. another station changed it, and has told the user so).
    void abortaExclusao() { m_exclusaoAbortada = true; }

    // A value of any row and field (0-based), e.g. for grids; calculated fields computed
    // on demand.
    QVariant valorEm(int linha, int indiceCampo);
    // A stored field of any row (0-based) read where it lies, for going over many rows
    // without making a value of each: 1 with the value set, 0 for a null, -1 when it cannot
    // be read so (no such row or field, a calculated field, the row being edited, a field
    // of another kind: valorEm reads those).  inteiroEm: integers, fixed-point numbers
    // (in ten-thousandths) and dates (Julian days).  bytesEm: texts (UTF-8) and binary
    // fields, the bytes valid while the rows stay as they are.
    int inteiroEm(int linha, int indiceCampo, qint64 &v);
    int bytesEm(int linha, int indiceCampo, const char *&p, size_t &n);

    // --- fields by position (data fields in select order, then calculated ones) ---
    int contagemCampos() const { return int(m_ordem.size()); }
    QString nomeCampo(int i) const;
    TipoCampo tipoCampo(int i) const;
    int tamanhoCampo(int i) const;
    // -1 when there is no such field (any letter case).
    int indiceCampo(const QString &nome) const;
    // Value of the current row (a null QVariant of the field's type when null or no row).
    QVariant valor(int i) const;
    // The value as shown, with the field's display pattern.
    QString texto(int i) const;

    // --- FonteDados (what reports read) ---
    QString nomeFonte() const override { return nome(); }
    bool ativa() const override { return active(); }
    void primeiro() override { first(); }
    void proximo() override { next(); }
    bool fimDados() const override { return eof(); }
    int quantidade() const override { return recordCount(); }
    int numeroRegistro() const override { return recNo(); }
    QStringList nomesCampos() const override;
    bool temCampo(const QString &nome) const override { return indiceCampo(nome) >= 0; }
    QVariant valorCampo(const QString &nome) const override;
    QString textoCampo(const QString &nome) const override;
    // Positions are the indices above (indiceCampo).
    quint64 geracaoCampos() const override { return m_geracao; }
    int posicaoCampo(const QString &nome) const override { return indiceCampo(nome); }
    QVariant valorNaPosicao(int posicao) const override { return valor(posicao); }
    QString textoNaPosicao(int posicao) const override { return texto(posicao); }
    void textoNaPosicaoEm(int posicao, QString &t) const override;
    int fixoNaPosicao(int posicao, qint64 &bruto) const override;

signals:
    void estadoMudou();
    void registroMudou();   // the cursor moved to another row
    void dadosMudaram();    // rows were added, removed or reloaded
    void campoMudou(int indiceCampo);
    // Rows primeira..ultima (0-based) were read on and added at the end.
    void linhasAcrescidas(int primeira, int ultima);

protected:
    friend class Campo;

    struct DefCampo
    {
        QString nome;
        QString chave;          // upper case
        TipoCampo tipo = TipoCampo::Texto;
        int tamanho = 0;
        bool calculado = false;
        int slot = -1;          // position in a row; -1 when absent from the open set
        QString formato;
        QString rotulo;
        std::unique_ptr<Campo> campo;
    };
    struct Linha
    {
        LinhaCompacta dados;    // packed values (stale while the row is unpacked for writing)
        // The calculated fields as last worked out, packed apart so that working them out
        // leaves the row's data as read; when present they stand for the calculated slots
        // of `dados`.
        LinhaCompacta calc;
        bool calculada = false;
        quint64 seq = 0;        // order of arrival (in-memory tables)
    };
    // The rows, in blocks: reading a select to its end never moves the rows read.
    using Linhas = LinhasEmBlocos<Linha>;

    // Raises an event (derived classes call their typed slots).
    virtual void dispara(Evento e) = 0;
    virtual bool temCalculo() const = 0;
    // Write hooks: raise ErroBanco to refuse.
    virtual void exigeInclusao() {}
    virtual void exigeExclusao() {}
    virtual void gravaInsercao() {}
    virtual void gravaAlteracao() {}
    virtual void gravaExclusao() {}
    // After a successful post, before AfterPost (TabelaMemoria moves the row into index order).
    virtual void depoisDeGravar() {}
    // Reads more rows of an open select (DataSet); false when there are none.
    virtual bool buscaMaisLinhas() { return false; }
    // Reads on as buscaAte says; by default a page after another.
    virtual void buscaLinhasAte(int total);
    // Rows are about to be dropped (DataSet closes its cursor).
    virtual void linhasDescartadas() {}
    // Puts rows posted out of order in their place (TabelaMemoria); called before anything
    // that depends on row positions.
    virtual void acomodaLinhas() {}
    // Reads every row still to be read.
    void buscaTodas();
    // One field of a locate: its slot and type and the value looked for (text as text, any
    // other type converted to the field's type).
    struct CriterioLocate
    {
        int slot;
        TipoCampo tipo;
        QVariant valor;
        bool texto;
        bool calculado;
    };
    // A locate answered from kept keys (TabelaMemoria): the row, -1 when none matches, -2
    // when this set keeps no keys for it (the rows are then searched one by one).
    virtual int localizaPorChave(const std::vector<CriterioLocate> &criterios, int opcoes)
    {
        Q_UNUSED(criterios);
        Q_UNUSED(opcoes);
        return -2;
    }
    // True when row r (0-based) meets every criterion of a locate.
    bool linhaConfere(int r, const std::vector<CriterioLocate> &criterios, int opcoes);

    // Field definition: data fields take the next slots; calculated ones go after them.
    void iniciaDefinicao();                       // all data fields absent
    int defineCampoDados(const QString &nome, TipoCampo tipo, int tamanho);
    void terminaDefinicao();
    int defPorNome(const QString &nome) const;    // -1 when unknown
    int garanteDef(const QString &nome);          // finds or creates (absent) the definition
    const DefCampo &def(int d) const { return m_defs[size_t(d)]; }
    int quantidadeSlots() const { return int(m_ordem.size()); }
    int quantidadeDados() const { return m_nDados; }
    // The null value of every slot.
    std::vector<QVariant> valoresNulos() const;
    // Adds a row of nulls at pos (-1: at the end), unpacked for writing, its values its old
    // values; returns its number.
    int acrescentaNova(int pos);

    // Opening and closing of the row storage.
    void abreLinhas();                            // state browse, cursor on the first row
    void fechaLinhas();                           // state inactive, rows dropped
    void exigeAtivo() const;
    void verificaNavegacao();                     // posts or cancels a pending edit
    void vaiPara(int linha);                      // moves the cursor, resets old values
    void calculaLinha(int linha);
    // Packs the calculated values worked out beside row `linha` into its place.
    void guardaCalculados(int linha);
    void marcaNaoCalculada(int linha);

    QVariant valorDef(int d) const;
    // The current row's value of an integer, big, fixed-point or date field as its raw
    // integer (see LinhaCompacta::inteiroCom), without a QVariant: 1 with v set, 0 for a
    // null, -1 when it must be read through valorDef (another kind, the row being written,
    // no row).  Calculated fields are worked out first, as valorDef does.
    int inteiroDef(int d, qint64 &v) const;
    // The current row's text of a stored text or memo field (asString's text), or of a
    // stored text, memo or date field shown without a display pattern (mostrado: the text
    // TextoExibido gives), straight from the packed row; false when it must be read through
    // valorDef.
    bool textoDef(int d, bool mostrado, QString &t) const;
    // Whether textoDef reads the field's text straight from the packed row.
    bool textoDireto(int d, bool mostrado) const;
    QVariant valorAntigoDef(int d) const;
    void defineDef(int d, const QVariant &v);
    // Values of the current row for writing: new and old.
    QVariant valorSlot(int slot) const;
    QVariant valorAntigoSlot(int slot) const;

    // --- packed rows ---
    // A value of a row (the unpacked copy when that row is being written).
    QVariant celula(int linha, int slot) const;
    // A value of a row packed in l (the row must not be the one unpacked for writing).
    QVariant celulaDe(const Linha &l, int slot) const
    {
        if (slot >= m_nDados && !l.calc.vazia())
            return l.calc.le(slot - m_nDados, m_tipos.data() + m_nDados);
        // The two rows read last keep their fields' places (a comparison reads two rows
        // in turn): the one read last first.
        const int n = int(m_tipos.size());
        if (!l.dados.desviosEm(m_desvios, n))
            std::swap(m_desvios, m_desvios2);
        return l.dados.leCom(slot, m_tipos.data(), n, m_desvios);
    }
    // Writes a value of a row: the row is unpacked for writing.
    void defineCelula(int linha, int slot, const QVariant &v);
    // Every value of a row / replaces them all.
    std::vector<QVariant> valoresLinha(int linha) const;
    // The same into `saida`, in the room it already has.
    void valoresLinhaEm(int linha, std::vector<QVariant> &saida) const;
    // The packed row inteiroEm and bytesEm read (null when they cannot), and whether to walk
    // to the field from the row's start (else m_desvios holds the row's field places).
    const LinhaCompacta *linhaGuardada(int linha, int indiceCampo, bool &aoComeco);
    void defineLinha(int linha, const std::vector<QVariant> &valores);
    // A row packed from values (one per slot).
    Linha linhaDe(const std::vector<QVariant> &valores) const;
    // Packs the row unpacked for writing back into its place; call before rows move.
    void guardaEdicao() const;
    // Forgets the unpacked row without packing it (its row is going away).
    void esqueceEdicao() const;
    // Slot types, rebuilt when the fields change.
    void refazTipos();
    // Puts a row's calculated values packed apart (Linha::calc) into its unpacked values.
    void sobrepoeCalculados(const Linha &l, std::vector<QVariant> &valores) const;

    std::vector<DefCampo> m_defs;
    QHash<ChaveTexto, int> m_porNome;   // upper-case name -> def
    std::vector<int> m_ordem;        // slot -> def
    int m_nDados = 0;

    Linhas m_linhas;
    std::vector<TipoCampo> m_tipos;              // slot -> type
    std::vector<QVariant> m_nulos;               // slot -> a null of its type (with m_tipos)
    mutable std::vector<QVariant> m_edicao;      // the row unpacked for writing
    mutable int m_linhaEdicao = -1;              // its number; -1 when none
    // The calculated values of the row being worked out (calculaLinha), when it is not the
    // row unpacked for writing; -1 when none.
    std::vector<QVariant> m_calc;
    int m_linhaCalc = -1;
    quint64 m_geracao = 0;                       // see FonteDados::geracaoCampos
    // Where the fields of the row read last start (a report reads several of each row).
    mutable LinhaCompacta::Desvios m_desvios;
    mutable LinhaCompacta::Desvios m_desvios2;
    int m_atual = -1;
    bool m_eof = true;
    bool m_bof = true;
    Estado m_estado = Estado::Inativo;
    bool m_modificado = false;
    bool m_calculando = false;
    bool m_exclusaoAbortada = false;
    // Old values of the current row: the values it had when its last edit began.  They stay
    // after the post until the cursor leaves the row, so that a delete right after a post
    // names the row as it was before that edit.
    std::vector<QVariant> m_antigos;
    bool m_antigosValidos = false;
    quint64 m_proximoSeq = 0;

private:
    void defineEstado(Estado e);
    int localiza(const QStringList &campos, const QVariantList &valores, int opcoes);
};

} // namespace vx::db
