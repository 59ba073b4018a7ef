#pragma once
// An in-memory table (for reports, copies and fiscal books): declared fields, rows that live
// only in memory, named indexes (several fields, any of them descending) of which one is
// active at a time, so that the rows are walked in its order, and key lookup on it.
//
// Text fields keep at most their declared size: a longer text is cut.  Text in indexes and
// key lookups compares without regard to letter case, and in Portuguese collation order
// (accented letters next to their plain ones).
//
// Cost: rows posted out of the active order wait at the end until a position is asked for
// and are then put in place together (a few: one sort of them and one merge; many: one sort
// of every row by the places of its values among each field's distinct values, so that no
// key is kept per row).  A locate on plain fields (not partial, no calculated field) keeps
// the rows' keys for those fields from its first use on, updated as rows are posted and
// deleted, so that a table filled by "locate, then edit or append" finds each row without
// reading every row and without putting the waiting rows in place (a hash per row and kind
// of locate, the rows under a hash then compared field by field); which row is found, and
// the order rows are walked in, are those of the plain search.

#include "core/db/conjunto.h"

#include <QCollator>
#include <QHash>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace vx::db {

class TabelaMemoria : public Conjunto, public EventosDe<TabelaMemoria>
{
    Q_OBJECT
public:
    explicit TabelaMemoria(QObject *parent = nullptr);
    explicit TabelaMemoria(const QString &nome, QObject *parent = nullptr);
    ~TabelaMemoria() override;

    // --- structure (while closed) ---
    // `tamanho`: characters of a text field (0: unlimited).
    void adicionaCampo(const QString &nome, TipoCampo tipo, int tamanho = 0);
    // Copies the fields of a dataset or another table (names, types, sizes; calculated
    // fields become plain fields).
    void copiaEstrutura(const Conjunto &origem);
    // An index on fields separated by ";"; `decrescentes` names those of them sorted
    // descending.  May be added while open.
    void adicionaIndice(const QString &nome, const QString &campos, const QString &decrescentes = QString());
    QStringList indices() const;
    // Rows are walked in this index's order from now on; "" is the order of arrival.  The
    // cursor stays on its row.
    void setIndiceAtivo(const QString &nome);
    QString indiceAtivo() const;

    // Opens the table empty (CreateDataSet).  Nothing happens when already open.
    void cria();
    void open() { cria(); }
    // close() is Conjunto's: drops the rows with the close events.
    // Removes every row at once; stays open.
    void esvazia();

    // Exact lookup on the first fields of the active index (as many as values given),
    // text without regard to case.  Moves to the first matching row; false (and stays) when
    // none.  Throws ErroBanco without an active index.
    bool findKey(const QVariantList &valores);
    // Moves to the first row whose key is equal to or after the values (the last row when
    // all are before).
    void findNearest(const QVariantList &valores);

    // Appends a row with the current values of `origem`'s fields of the same names, posted.
    void acrescentaDe(const FonteDados &origem);

    // Rows made outside the table and put in at once by acrescentaCarga (a book's month of
    // lines: an append, a setter per field and a post per row cost more than making the
    // rows).  A row takes one value per data field, in the order of the fields (the order
    // they were declared), each in its field's type: a text is cut to its field's size as
    // a post cuts it, an invalid date is a null.
    class Carga
    {
    public:
        explicit Carga(const TabelaMemoria &tabela);
        void texto(const QString &s);
        void fixo(vx::Fixo v);
        void data(const QDate &d);
        void inteiro(qint64 v);
        void nulo();
        // Ends the row.  Throws ErroBanco when a value was of another type than its field
        // or the row has not one value per field (the row is then dropped).
        void terminaLinha();
        size_t linhas() const { return m_linhas.size(); }
        void reserva(size_t linhas) { m_linhas.reserve(linhas); }

    private:
        friend class TabelaMemoria;
        // The next field, checked to be of one of the two types; false when there is none
        // or its type is another (the row is then refused at its end).
        bool proximo(TipoCampo a, TipoCampo b);
        const TabelaMemoria *m_tabela;
        std::vector<TipoCampo> m_tipos;
        std::vector<int> m_tamanhos;
        int m_campo = 0;
        bool m_erro = false;
        MontaLinha m_monta;
        QByteArray m_utf8;
        Linhas m_linhas;   // packed, numbered when put in
    };
    // Puts the rows of `carga` in at the end of the table, as many appends and posts would,
    // without a look at each row: no insert or post events (a table that has handlers for
    // them, or calculated fields, refuses the load with ErroBanco).  `emOrdem`: the caller
    // vouches that the rows come in the active index's order, after every row already in
    // the table (ties in the order given); otherwise they wait at the end to be put in
    // place, as rows posted out of order do.  The cursor ends on the last row put in, in
    // browse state.  The load is emptied.
    void acrescentaCarga(Carga &carga, bool emOrdem);

    // The current row's value of the field at `posicao` as its Campo's asString / asFixo
    // give it, read from the packed row without a value in between where it can (a report
    // reads a dozen fields of every row).
    QString textoAtual(int posicao);
    vx::Fixo fixoAtual(int posicao);

protected:
    void dispara(Evento e) override;
    bool temCalculo() const override { return EventosDe<TabelaMemoria>::temCalculo(); }
    void depoisDeGravar() override;
    void acomodaLinhas() override;
    int localizaPorChave(const std::vector<CriterioLocate> &criterios, int opcoes) override;
    void gravaExclusao() override;
    void linhasDescartadas() override;

private:
    struct Indice
    {
        QString nome;
        std::vector<int> defs;
        std::vector<bool> desc;
    };
    int comparaLinhas(const Linha &a, const Linha &b) const;
    // Compares a row's key (first n fields of the active index) with the values.
    int comparaChave(const Linha &l, const std::vector<QVariant> &chave) const;
    int compara(const QVariant &a, const QVariant &b, TipoCampo t) const;
    std::vector<QVariant> chaveDe(const QVariantList &valores) const;
    int limiteInferior(const std::vector<QVariant> &chave) const;
    void ordena();
    std::vector<QVariant> chaveDaLinha(const Linha &l) const;
    int comparaChaves(const std::vector<QVariant> &a, quint64 seqA, const std::vector<QVariant> &b, quint64 seqB) const;
    // Puts the rows in the active order; the rows before `de` are known to be in order.
    void ordenaTrecho(size_t de);
    // Every row's place (0, 1, ...) in each field of the active index, descending fields
    // counted from the end: row i's places at i * fields of the index.
    std::vector<uint32_t> postosDasLinhas() const;
    // Puts every row in the active order.
    void ordenaPorPostos();

    // The kept keys of one kind of locate (its fields and letter case).
    struct ChavesLocate;
    // The hash of row `linha`'s key for a locate's fields; false when a value cannot be keyed.
    bool chaveLocate(const ChavesLocate &c, int linha, quint64 &hash) const;
    ChavesLocate *chavesPara(const std::vector<CriterioLocate> &criterios, bool semCaixa);
    void esqueceChaves();
    void guardaChave(int linha);
    // The row of that arrival number, or -1 when it is no longer in the table.
    int posicaoDe(quint64 seq);

    std::vector<std::unique_ptr<ChavesLocate>> m_chaves;
    // The row of each arrival number from m_basePosicao on (-1: none), as last known.
    std::vector<int> m_posicaoDoSeq;
    quint64 m_basePosicao = 0;
    mutable QByteArray m_bufferChave;

    std::vector<Indice> m_indices;
    int m_indiceAtivo = -1;
    // First of the rows at the end posted out of the active order, not yet put in place.
    static constexpr size_t SEM_DESORDEM = size_t(-1);
    size_t m_inicioDesordem = SEM_DESORDEM;
    QCollator m_colacao;
};

} // namespace vx::db
