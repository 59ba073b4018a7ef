#pragma once
// The lines of a fiscal book gathered in the program while the month's documents are booked
// (the builders of livro_linhas.h book into it), then put into the book table CDSLvEntSaida
// once, already in the table's order, with the book's parties (CDSLvPart).

#include "core/chaves_hash.h"
#include "core/db/fixo.h"
#include "core/db/tabela_memoria.h"
#include "fiscal_files/livro_valores.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace vx::livro {

// A document's part of a book line's key: its code and party as the book table keeps them
// (cut to their fields) and compares them (any letter case).
struct ChaveDocLinha {
    QString codigo, cnpj;
    bool operator==(const ChaveDocLinha &o) const { return codigo == o.codigo && cnpj == o.cnpj; }
};
inline size_t qHash(const ChaveDocLinha &k, size_t semente = 0) noexcept
{
    return HashTexto(k.cnpj, HashTexto(k.codigo, semente));
}

// The book's lines gathered in plain structures while the month's documents are booked, then
// put into CDSLvEntSaida at once, already in the table's order (a locate, an edit or append
// and a post per item line cost more than reading the rows).  While one lives, the item line
// builders (IncLvPADF, IncLvMPDF in item mode) book into it instead of the table: the same
// lines, found by the same key (document, party, rate, tax, tax code and CFOP, in any letter
// case; among several, the first in the table's order), with the same values; the lines the
// table always appends (IncLvMPDF in document mode, the bills' builders) are appended here
// too; grava puts them into the table.
class LinhasDoLivro
{
public:
    LinhasDoLivro();
    ~LinhasDoLivro();
    LinhasDoLivro(const LinhasDoLivro &) = delete;
    LinhasDoLivro &operator=(const LinhasDoLivro &) = delete;

    // The one the item line builders book into now (the latest that lives), or null.
    static LinhasDoLivro *ativa();

    // Appends the lines to CDSLvEntSaida in the order of its index (the order the table would
    // give them) and forgets them.
    void grava();
    int quantidade() const;

    // As grava, the parties put in first and numbered 1, 2, ... in the parties' table's order
    // (CodCNPJ), and every line given the number of its party (the party whose CNPJ is the
    // line's in any letter case; none, the number left empty), as numbering the posted
    // parties and then locating each line's party in the table gives them.
    void gravaNumerada();

    // The item line builders' part: adds the item into its line (a new one when none has its key).
    void somaItem(const DocLv &d, const ItemLv &i, bool icms, const QString &codigo, Fixo aliquota);
    // The line of a received document entered without items (IncLvMPDF in document mode),
    // always a new one.
    void somaDocumento(const DocLv &d, bool icms, const QString &codigo, Fixo aliquota);
    // The line of a bill (IncLvTransp, IncLvTelec, IncLvElet), always a new one.
    void somaConta(const ContaLv &c, Fixo contabil);

    // The document's party into the parties' table (CDSLvPart) as IncLvPart puts it (the
    // first of a CNPJ in any letter case kept; a CNPJ that does not fit refused with its
    // message each time): each CNPJ looked up once, the new ones put in together by grava
    // (or gravaPartes, when the book stops), so that the table ends as IncLvPart leaves it.
    void tomaParte(const QString &cnpj, const QString &cgf, const QString &nome, const QString &uf);
    void gravaPartes();

private:
    // A document's descriptive fields, made once per document: its lines name it by number.
    struct DocLinha {
        QString codDF, cnpj, especie, serieSub, serieNum, uf, diaC;
        QDate dataD;   // invalid: the field left empty
        uint32_t chave = 0;   // its part of the lines' key (code and party, as the table compares them)
        bool cabe = true;     // false when its code or party does not fit its field
    };
    // What the last document was made from: the next item of the same document takes its number.
    struct Origem {
        QString codigo, cnpj, modelo, serieNum, uf, serieSub;
        QDate dtEmissao, dtEnt, fimLivro;
        OrigemLv origem = OrigemLv::Emitido;
    };
    struct ParteNova {
        QString cnpj, cgf, nome, uf;
    };
    static constexpr uint32_t SemDoc = 0xffffffffu;
    struct Linha {
        uint32_t doc;                 // the latest document: its fields are the line's
        uint32_t docEspecie;          // the latest with a species (SemDoc: none had one)
        uint32_t cfop, codImposto;    // in m_textos (the latest item's)
        uint32_t chaveCfop, chaveCodigo;   // the key's texts, by number
        uint32_t proxima;             // the next line of the same document key (SemDoc: none)
        bool icms;
        Fixo aliquota, contabil, base, valorImposto, isentas, outros;
    };
    // A text of an item's key (CFOP or tax code) seen before: where it is kept, the number of
    // its key (cut to its field, any letter case) and whether it fits its field.
    struct TextoChave {
        uint32_t texto;
        uint32_t chave;
        bool cabe;
    };
    // Kept in blocks of a fixed size, never moved: a month's lines grown in one array were
    // copied into fresh memory at every doubling.
    template <class T>
    class Blocos
    {
    public:
        size_t size() const { return m_n; }
        T &operator[](size_t i) { return m_blocos[i >> Bits][i & (Tam - 1)]; }
        const T &operator[](size_t i) const { return m_blocos[i >> Bits][i & (Tam - 1)]; }
        void push_back(T v)
        {
            if ((m_n >> Bits) == m_blocos.size())
                m_blocos.emplace_back(new T[Tam]);
            (*this)[m_n++] = std::move(v);
        }
        void clear()
        {
            m_blocos.clear();
            m_n = 0;
        }
        // The block of element i, how many blocks there are and how many elements block b holds.
        static size_t bloco(size_t i) { return i >> Bits; }
        size_t blocos() const { return m_blocos.size(); }
        size_t tamanhoDoBloco(size_t b) const { return b + 1 < m_blocos.size() ? Tam : m_n - (b << Bits); }
        // Frees block b: nothing of it is read again (clear comes next).
        void libera(size_t b) { m_blocos[b].reset(); }

    private:
        static constexpr size_t Bits = 8, Tam = size_t(1) << Bits;
        std::vector<std::unique_ptr<T[]>> m_blocos;
        size_t m_n = 0;
    };
    uint32_t documento(const DocLv &d);
    // Keeps a document's fields, its part of the key made from its code and party.
    uint32_t novoDocumento(DocLinha dl);
    TextoChave textoChave(QHash<ChaveTexto, TextoChave> &vistos, const QString &s, int tamanho);
    // A new line of the document's key, after the others of it.
    uint32_t novaLinha(const DocLinha &dl, const TextoChave &cfop, const TextoChave &cod, bool icms);
    // Whether line a comes before line b in the table's order (their document key, tax and
    // rate the same).
    bool antesNaTabela(uint32_t a, uint32_t b) const;
    // The new parties put in, every party of the table numbered in its order; the numbers by
    // CNPJ as compared (any letter case).
    QHash<ChaveTexto, int> numeraPartes();
    void gravaLinhas(const QHash<ChaveTexto, int> *numeros);
    // The lines' numbers in the order of the table's index.
    std::vector<uint32_t> ordemNaTabela() const;
    // The rows of the lines, in that order, packed for the table (each party's number by its
    // CNPJ); the lines and documents freed as they are packed (they are done with).
    void empacota(const std::vector<uint32_t> &ordem, const QHash<ChaveTexto, int> *numeros, db::TabelaMemoria &t,
                  db::TabelaMemoria::Carga &carga);
    void cargaPartes(const std::deque<ParteNova> &partes, const std::vector<size_t> &ordem, bool numeradas);

    Blocos<DocLinha> m_docs;
    Origem m_ultimo;
    bool m_temUltimo = false;
    Blocos<Linha> m_linhas;
    // The first and last line of each document key: a line is looked for among its
    // document's lines (a few), the first made with its key found.
    std::vector<uint32_t> m_primeiraDaChave, m_ultimaDaChave;
    QHash<ChaveDocLinha, uint32_t> m_chavesDoc;   // a document's key -> its number
    QHash<ChaveTexto, uint32_t> m_chavesTexto;   // an item text's key -> its number
    QHash<ChaveTexto, TextoChave> m_cfops, m_codigos;
    std::vector<QString> m_textos;
    QSet<ChaveTexto> m_partes;          // CNPJs taken, as given
    QSet<ChaveTexto> m_partesVistas;    // and as compared (any letter case)
    std::deque<ParteNova> m_partesNovas;   // in blocks: never moved as it grows
    LinhasDoLivro *m_anterior = nullptr;
    static LinhasDoLivro *s_ativa;
};

} // namespace vx::livro
