#pragma once
// What the fiscal books are made from: plain copies of the documents (DocLv, ItemLv, ContaLv,
// read by livro_leitura.h, built by hand in the tests) and the values their lines take, with
// the descriptive texts of a line (species, series, day).
//
// Money is exact until it is rounded once to cents, per printed line: a document's items are
// valued exactly (an item's share of the freight, insurance and other expenses is its exact
// part of them), the items of one printed line (tax, rate, tax code and CFOP, as the book
// merges them) are added, and each line's sum is rounded so that the document's lines add up
// to the document's own sum rounded to cents, each line within one cent of its exact sum (the
// largest remainder: the cents still missing go to the lines with the largest fractions; of
// equal fractions, to the line printed first: lowest rate, then tax code, then CFOP).  Each
// item then carries its part of its line in cents (the same rule within the line, the first
// item of equal fractions first), so that whatever adds items up (a book line, the
// assessment's row by CFOP) adds up to the printed lines.

#include "core/db/fixo.h"

#include <QDate>
#include <QString>

#include <vector>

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

// The sizes of the book table's key fields: a longer text is kept cut to its size, and the
// table's look-up (which compares the whole text) never finds the line it made.
constexpr int TamCodDF = 10, TamCNPJ = 18, TamCodImposto = 2, TamCFOP = 5;

// The values one item or document books, in cents: the book value and the other value of
// its ICMS line, and the book value of its IPI line (an item adds its book value to both).
struct ValoresLv {
    Fixo contabil;
    Fixo outros;
    Fixo contabilIPI;
};
// The book value and other value of one item before the rounding to cents.
struct ValoresExatosLv {
    Exato contabil;
    Exato outros;
};

// The item's share of its document's freight, insurance and other expenses, exact: in
// proportion to its net value, TotalLiq x (VrFrete + VrSeguro + VrOutras) / VrLiqDF; when
// VrLiqDF or the net values of the document's items add up to zero (samples sent free, items
// that cancel out) there is no proportion, and every item of the document takes the same
// part, so the expenses stay in the book.  0 without expenses.
Exato ParteDespesas(const DocLv &d, const ItemLv &i);
// The exact values of one item.  `regime` as stored (padded to two digits here).  The
// discount, when there is one, reduces the other value exactly; it is rounded with its printed
// line, like every other column, never per item.
ValoresExatosLv ValoresItem(const DocLv &d, const ItemLv &i, const QString &regime);
// The values of a received document entered without items, in cents.
ValoresLv ValoresDocumento(const DocLv &d, const QString &regime);
// The values of every item of a document in cents, shared per printed line as the header
// says: the items of each ICMS line (and of each IPI line) add up to that line's cents, the
// lines of a tax add up to their exact sum rounded to cents, each within one cent of its
// exact value.
std::vector<ValoresLv> ValoresDosItens(const DocLv &d, const QString &regime);
// Rounds each value to cents so that they add up to their exact sum rounded to cents, each
// within one cent of its exact value (valores::RateiaCentavos: largest remainder).
void RateiaCentavos(std::vector<Fixo> &valores);

// The CFOP an item is booked under: its own, or its document's when empty.  Empty when both
// are empty or only the mask.
QString CFOPItem(const DocLv &d, const ItemLv &i);
// A tax situation code as the book writes it (two digits, leading zeros).
QString CodigoImposto(const QString &codigo);
// Whether an item books an IPI line (any of its IPI base and amounts not zero).
bool TemIPI(const ItemLv &i);
// Whether a document is booked item by item: issued ones, and received ones entered with items.
bool PorItem(const DocLv &d);

// The species of an issued or received document in the book whose month ends on fimMes.
QString EspecieDF(const QString &modelo, const QDate &fimMes, OrigemLv origem);
// The species of a transport document, a telecom or an energy bill.
QString EspecieConta(const ContaLv &c);
// "serie" or "serie-subserie".
QString SerieSub(const QString &serie, const QString &subSerie);
// The ICMS rate a total implies, to one decimal (0 when either is 0).
Fixo AliquotaEfetiva(Fixo imposto, Fixo base);
// The book's last day (LvDtFim as a date).
QDate FimDoLivro();
// The day column of a line (DiaData of the date's text; "00" for no date).
QString DiaLivro(const QDate &d);

} // namespace vx::livro
