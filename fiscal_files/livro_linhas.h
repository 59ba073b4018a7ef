#pragma once
// The lines of the fiscal books: how one document (issued, received raw-material, transport,
// telecom or energy) becomes lines of CDSLvEntSaida, one per document, party, tax, rate, tax
// code and CFOP.  Items of one document with the same key add into one line.
//
// The builders work on plain copies of the document and its items (DocLv, ItemLv, ContaLv),
// so that they can be tested without a database; LeDocumentosLivro reads them from the
// database.  Money is fixed point with four decimals throughout.
//
// A line cannot be booked without a CFOP: an item whose CFOP and its document's are both
// empty (or only the mask) is refused with a message naming the document, and the document
// books nothing (no half-booked document in the book).

#include "core/chaves_hash.h"
#include "core/db/fixo.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace vx::db {
class Conexao;
}

namespace vx::livro {

// One item of an issued or received document, with its calculated values.
struct ItemLv {
    QString cfop;
    QString codICMS, codIPI, aTipoICMS;
    Fixo nICMS, nIPI;                       // rates
    Fixo nBaseICMS, aBaseICMS, iBaseICMS, baseIPI;
    Fixo totalLiq, nVrICMS, aVrICMS, iVrIPI, oVrIPI, nVrIPI;
};

enum class OrigemLv { Emitido, Recebido };

// An issued document (PADF with its AIDF row) or a received raw-material document (MPDF).
struct DocLv {
    OrigemLv origem = OrigemLv::Emitido;
    QString codigo, cnpj, cgf, nome, uf, modelo, operacao;
    QString cfop;                 // CFOP1 of an issued document, CFOP of a received one
    QString serie, subSerie, serieNum;
    QDate dtEmissao, dtEnt;       // dtEnt: received documents only
    Fixo vrLiqDF, vrFrete, vrSeguro, vrOutras, descont;
    bool comItens = true;         // received: ITEM = "Sim"; issued documents always have items
    // Document-level taxes of a received document entered without items.
    QString codICMS, codIPI, aTipoICMS;
    Fixo nICMS, nBaseICMS, nVrICMS, aVrICMS, baseIPI, nVrIPI, iVrIPI, oVrIPI;
    Fixo vrOutros;                // its calculated other value
    std::vector<ItemLv> itens;
};

enum class TipoConta { Transp, Telec, Elet };

// A transport document, a telecom bill or an energy bill.
struct ContaLv {
    TipoConta tipo = TipoConta::Transp;
    QString codigo, cnpj, cgf, nome, uf, cfop;
    QString modelo, serie, subSerie, serieNum;   // transport only
    QDate dtEmissao;
    QDate dtLivro;                 // entry date (transport) or accounting date (bills)
    Fixo valor, baseICMS, vrICMS;
    Fixo vrDescont;                // transport: the discount in money
    Fixo vrOutros;                 // the calculated other value
};

// The book value and other value of one item or document.
struct ValoresLv {
    Fixo contabil;
    Fixo outros;
};
// The same before the rounding to cents.
struct ValoresExatosLv {
    Exato contabil;
    Exato outros;
};

// The item's share of its document's freight, insurance and other expenses, in proportion to
// its net value: TotalLiq x (VrFrete + VrSeguro + VrOutras) / VrLiqDF, exact (0 when the
// expenses or VrLiqDF are 0).  The shares of all items of a document add up to its expenses.
Exato ParteDespesas(const DocLv &d, const ItemLv &i);
// The exact values of one item.  `regime` as stored (padded to two digits here).  The
// discount, when there is one, reduces the other value, rounded to cents there.
ValoresExatosLv ValoresItem(const DocLv &d, const ItemLv &i, const QString &regime);
// The values of a received document entered without items, in cents.
ValoresLv ValoresDocumento(const DocLv &d, const QString &regime);
// The values of every item of a document, each rounded once to cents so that the items add
// up to the document's own sum rounded to cents, each within one cent of its exact value (the
// cents of the rounding go to the items with the largest fractions).  Every printed line and
// total of the books is a sum of these.
std::vector<ValoresLv> ValoresDosItens(const DocLv &d, const QString &regime);
// Rounds each value to cents so that they add up to their exact sum rounded to cents, each
// within one cent of its exact value (valores::RateiaCentavos: largest remainder).
void RateiaCentavos(std::vector<Fixo> &valores);
// The CFOP an item is booked under: its own, or its document's when empty.  Empty when both
// are empty or only the mask.
QString CFOPItem(const DocLv &d, const ItemLv &i);

// The species of an issued or received document in the book whose month ends on fimMes.
QString EspecieDF(const QString &modelo, const QDate &fimMes, OrigemLv origem);
// The species of a transport document, a telecom or an energy bill.
QString EspecieConta(const ContaLv &c);
// "serie" or "serie-subserie".
QString SerieSub(const QString &serie, const QString &subSerie);
// The ICMS rate a total implies, to one decimal (0 when either is 0).
Fixo AliquotaEfetiva(Fixo imposto, Fixo base);

// --- the row builders (they read LvDtFim, LvCFOP, LvSerieSub, LvVrContabil, LvVrOutros) ---

// Books an item into the line of its key (ICMS when icms, else IPI).
void IncLvPADF(const DocLv &d, const ItemLv &i, bool icms, const QString &codigo, Fixo aliquota);
// Item mode: as IncLvPADF for a received document.  Document mode (item null): appends the
// document's own line.
void IncLvMPDF(bool modoItem, const DocLv &d, const ItemLv *i, bool icms, const QString &codigo, Fixo aliquota);
void IncLvTransp(const ContaLv &c);
void IncLvTelec(const ContaLv &c);
void IncLvElet(const ContaLv &c);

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
    void cargaPartes(const std::deque<ParteNova> &partes, const std::vector<size_t> &ordem, bool numeradas);

    Blocos<DocLinha> m_docs;
    Origem m_ultimo;
    bool m_temUltimo = false;
    Blocos<Linha> m_linhas;
    // The first and last line of each document key: a line is looked for among its
    // document's lines (a few), the first made with its key found.
    std::vector<uint32_t> m_primeiraDaChave, m_ultimaDaChave;
    QHash<ChaveTexto, uint32_t> m_chavesDoc;     // a document's key text -> its number
    QHash<ChaveTexto, uint32_t> m_chavesTexto;   // an item text's key -> its number
    QHash<ChaveTexto, TextoChave> m_cfops, m_codigos;
    std::vector<QString> m_textos;
    QSet<ChaveTexto> m_partes;          // CNPJs taken, as given
    QSet<ChaveTexto> m_partesVistas;    // and as compared (any letter case)
    std::deque<ParteNova> m_partesNovas;   // in blocks: never moved as it grows
    LinhasDoLivro *m_anterior = nullptr;
};

// --- booking a whole document (sets the Lv* values and adds its party) ---

// False, with a message naming the document, when an item has no CFOP; nothing is booked then.
bool LancaDocumento(const DocLv &d, const QString &regime);
// The same for a bill without a CFOP.
bool LancaConta(const ContaLv &c);

// The message for a document without a CFOP.
QString MsgSemCFOP(const DocLv &d);
QString MsgSemCFOP(const ContaLv &c);

// Whether a document is booked item by item: issued ones, and received ones entered with items.
bool PorItem(const DocLv &d);
// True when every line the document or bill would book has a CFOP; otherwise the message
// naming it is shown.  Checked before anything is booked.
bool ConfereCFOP(const DocLv &d);
bool ConfereCFOP(const ContaLv &c);

// --- reading the month's documents ---

struct DocumentosLivro {
    std::vector<DocLv> emitidos;      // issued documents of the operation asked for
    std::vector<DocLv> recebidos;     // received raw-material documents, operation "02"
    std::vector<ContaLv> contas;      // transport, telecom, energy (in that order)
};
// The documents of the month [inicio, fim]: issued ones of operacaoEmitidos, and (when
// entradas) the received ones and the bills.  Calculated values as the entry forms compute them.
DocumentosLivro LeDocumentosLivro(const QDate &inicio, const QDate &fim, const QString &operacaoEmitidos,
                                  bool entradas, db::Conexao *conexao = nullptr);
// The issued documents of operacao in [inicio, fim] as LeDocumentosLivro reads them, each
// handed over as it is read (with its items) and nothing kept; comDoc returns false to stop.
// False when it was stopped.
bool PercorreEmitidosLivro(const QDate &inicio, const QDate &fim, const QString &operacao,
                           const std::function<bool(const DocLv &)> &comDoc);
// The same, telling how many documents will be handed over (the month's headers, once read)
// before the first is.
bool PercorreEmitidosLivro(const QDate &inicio, const QDate &fim, const QString &operacao,
                           const std::function<bool(const DocLv &)> &comDoc,
                           const std::function<void(int)> &contados);
// The received raw-material documents (operation "02") entered in [inicio, fim] as
// LeDocumentosLivro reads them, by entry date and code, each with its items, handed over in
// that order once all are read.
void PercorreRecebidosLivro(const QDate &inicio, const QDate &fim, const std::function<void(DocLv &&)> &comDoc);

} // namespace vx::livro
