#pragma once
// Reading a month's documents for the fiscal books and the ICMS assessment: the issued
// documents of an operation, the received raw-material documents and the bills, as plain
// copies (livro_valores.h) with the values their entry forms calculate.  Issued and received
// documents are read by column position in one snapshot: the documents first, then their items
// by one join of the same documents in the same order.

#include "fiscal_files/livro_valores.h"

#include <QDate>
#include <QString>

#include <functional>
#include <vector>

namespace vx::db {
class Conexao;
}

namespace vx::livro {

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
// handed over as soon as its items are read and nothing of it kept after (the month's headers
// are read first, then the items); comDoc returns false to stop.  False when it was stopped.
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
