#pragma once
// The lines of the fiscal books: how one document (issued, received raw-material, transport,
// telecom or energy) becomes lines of CDSLvEntSaida, one per document, party, tax, rate, tax
// code and CFOP.  Items of one document with the same key add into one line; each item adds
// its part of the line's cents (livro_valores.h), so a line is its items' exact sum rounded
// once.  While a LinhasDoLivro lives (linhas_do_livro.h) the builders book into it instead
// of the table.
//
// The builders work on plain copies of the document and its items (DocLv, ItemLv, ContaLv),
// so that they can be tested without a database; livro_leitura.h reads them from the
// database.
//
// A line cannot be booked without a CFOP: an item whose CFOP and its document's are both
// empty (or only the mask) is refused with a message naming the document, and the document
// books nothing (no half-booked document in the book).

#include "core/db/fixo.h"
#include "fiscal_files/linhas_do_livro.h"
#include "fiscal_files/livro_valores.h"

#include <QString>

namespace vx::livro {

// --- the row builders (they read LvDtFim, LvCFOP, LvSerieSub, LvVrContabil, LvVrOutros) ---

// Books an item into the line of its key (ICMS when icms, else IPI).
void IncLvPADF(const DocLv &d, const ItemLv &i, bool icms, const QString &codigo, Fixo aliquota);
// Item mode: as IncLvPADF for a received document.  Document mode (item null): appends the
// document's own line.
void IncLvMPDF(bool modoItem, const DocLv &d, const ItemLv *i, bool icms, const QString &codigo, Fixo aliquota);
void IncLvTransp(const ContaLv &c);
void IncLvTelec(const ContaLv &c);
void IncLvElet(const ContaLv &c);

// --- booking a whole document (sets the Lv* values and adds its party) ---

// False, with a message naming the document, when an item has no CFOP; nothing is booked then.
bool LancaDocumento(const DocLv &d, const QString &regime);
// The same for a bill without a CFOP.
bool LancaConta(const ContaLv &c);

// The message for a document without a CFOP.
QString MsgSemCFOP(const DocLv &d);
QString MsgSemCFOP(const ContaLv &c);

// True when every line the document or bill would book has a CFOP; otherwise the message
// naming it is shown.  Checked before anything is booked.
bool ConfereCFOP(const DocLv &d);
bool ConfereCFOP(const ContaLv &c);

} // namespace vx::livro
