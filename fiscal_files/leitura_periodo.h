#pragma once
// The documents of a period as the state returns read them (SISIF.TXT, DIEF.TXT): the
// registers a header record names, and the received and issued documents with their items,
// handed over one at a time from one snapshot (the items of the pass's documents read beside
// their headers, by one join), so that every pass over the period sees the same rows.
//
//  - documents go by number, then the other party's CNPJ/CPF, then model; items in the order
//    they were entered (SEQ); an issued document joins only its live AIDF row, so it is
//    handed over once;
//  - an item's tax values are completed as the document forms compute them.

#include "core/chaves_hash.h"
#include "core/db/fixo.h"
#include "fiscal_files/registro_fixo.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace vx::db {
class Conexao;
class CursorLido;
class LinhaLida;
class Transacao;
}

namespace vx::fixo {

enum class Tipo { Recebido, Emitido };

// The item's calculated values (NVRICMS, AVRICMS, IVRICMS, IVRIPI, OVRIPI, NVRIPI) from its
// bases and rates, as the document forms compute them (dec: the documents' decimals).
void CompletaItem(Tipo t, Reg &item, int dec);

// --- Reading -------------------------------------------------------------------------------------

// Rows of "select <colunas> <resto>", by column name ("a.X" is named X).
std::vector<Reg> LeRegs(db::Conexao *cx, const QStringList &colunas, const QString &resto, const QVariantList &params);
Reg Primeiro(const std::vector<Reg> &v);   // empty without rows
// The city code of the row's CIDADE and UF in MUNIC; "XXXXX" when it is not there.
QString CodMunic(db::Conexao *cx, const Reg &r);
extern const QStringList ColunasTransmissor, ColunasContabilista, ColunasEmpresa, ColunasSocd;

// A received or issued document with its live items (values completed) and, when issued,
// its live AIDF row.
struct Documento {
    Reg cab, aidf;
    std::vector<Reg> itens;
};

// The reading of a generation: every document and item it reads comes from one snapshot
// transaction, so that its passes over the period (the products, then the documents) see the
// same rows.  Rolled back when it goes.
class Leitura {
public:
    explicit Leitura(db::Conexao *cx);
    ~Leitura();
    Leitura(const Leitura &) = delete;
    Leitura &operator=(const Leitura &) = delete;
    // As LeRegs, inside the snapshot.
    std::vector<Reg> regs(const QStringList &colunas, const QString &resto, const QVariantList &params);
    // Each row as it is read, nothing kept.
    void percorre(const QStringList &colunas, const QString &resto, const QVariantList &params,
                  const std::function<void(const Reg &)> &comRegistro);
    int conta(const QString &resto, const QVariantList &params);
    // Each row of a select as it is read, in place (its values not made into a list).
    void percorreLidas(const QString &sql, const QVariantList &params,
                       const std::function<void(const db::LinhaLida &)> &comLinha);
    // The same until comLinha returns false.
    void percorreLidasAte(const QString &sql, const QVariantList &params,
                          const std::function<bool(const db::LinhaLida &)> &comLinha);
    // A cursor on a select, read as the caller pulls its rows (closed before the snapshot ends).
    std::unique_ptr<db::CursorLido> cursor(const QString &sql, const QVariantList &params);

private:
    db::Conexao *m_cx;
    std::unique_ptr<db::Transacao> m_tr;
};

// Texts that repeat from row to row (codes, names, units, states): each row's text is the
// first copy of the same text, so that the copies a row brings go with the row, and the
// same bytes are decoded only the first time they come.  Held rows keep one copy each.
class TextosRepetidos
{
public:
    // Column i of the row as LinhaLida::texto reads it (a null an empty text).
    QString toma(const db::LinhaLida &l, int i);

private:
    QSet<ChaveTexto> m_textos;
    QHash<ChaveBytes, QString> m_porBytes;
};

// What a pass over the documents reads of each one: the header alone, the header with the
// product columns of its items (CODPROD, PROD, UNID, CODICMS), or the whole document.
enum class Partes { Cabecalho, Produtos, Completo };

// Live received raw-material documents entered in the period, in the file's order (number,
// CNPJ/CPF, model), one at a time and nothing kept: items (in entry order) only when ITEM
// is "Sim".  Returns the documents handed over.  aoContar, when given, is told how many
// documents will be handed over before the first of them is (counted first).
int PercorreRecebidos(Leitura &l, const QDate &ini, const QDate &fim, int dec, Partes partes,
                      const std::function<void(const Documento &)> &faz,
                      const std::function<void(int)> &aoContar = {});
// Live issued documents of the period likewise, with their live AIDF row (not with
// Partes::Produtos); operacao: an extra condition ("and ...") or empty.  escolhe, when given,
// picks the headers that are read further and handed over (aoContar counts only those).
int PercorreEmitidos(Leitura &l, const QDate &ini, const QDate &fim, int dec, const QString &operacao, Partes partes,
                     const std::function<void(const Documento &)> &faz,
                     const std::function<bool(const Reg &cab)> &escolhe = {},
                     const std::function<void(int)> &aoContar = {});
// "from <the period's rows in the order> join <tabela> a on a.RDB$DB_KEY = o.K": the
// period's rows ("from <tabela> where ...") sorted by their keys alone, then each read by
// its key (o.K).  A sort of the rows themselves carries every column.
QString PorOrdem(const QString &periodo, const QString &ordem, const QString &tabela);
// How many documents a pass hands over (without escolhe).
int ContaRecebidos(Leitura &l, const QDate &ini, const QDate &fim);
int ContaEmitidos(Leitura &l, const QDate &ini, const QDate &fim, const QString &operacao);
// The calculated value of other operations of a document header (and its net value).
Fixo VrOutros(Tipo t, const Reg &doc, const QString &regime, int dec, Fixo *vrLiqDF = nullptr);

// "O produto ... não tem fator de conversão da unidade. O arquivo não foi gerado."
QString MensagemSemFator(Tipo t, const Reg &doc, const Reg &item);

// --- Items read a block of documents at a time ---------------------------------------------------

// The text without its trailing blanks: a code as the engine compares it.
QString SemBrancosFinais(QString t);

// Puts the items read for one document (each with its SEQ beside it) into its list, in SEQ
// order: nulls first, as the engine orders them; items of the same SEQ as they were read.
template <class Item>
void OrdenaItensDeEntrada(std::vector<std::pair<QVariant, Item>> &v, std::vector<Item> &itens)
{
    std::stable_sort(v.begin(), v.end(), [](const auto &a, const auto &b) {
        if (a.first.isNull() || b.first.isNull())
            return a.first.isNull() && !b.first.isNull();
        return a.first.toLongLong() < b.first.toLongLong();
    });
    itens.reserve(itens.size() + v.size());
    for (auto &par : v)
        itens.push_back(std::move(par.second));
}

// An item's SEQ as the engine orders it: a null (false) before every number.
using SeqItem = std::pair<bool, qint64>;
inline SeqItem SeqDe(const QVariant &seq)
{
    return seq.isNull() ? SeqItem(false, 0) : SeqItem(true, seq.toLongLong());
}

// The items of one document, put into it as they were read with their SEQs beside them, in
// SEQ order: nulls first, items of the same SEQ as they were read (as OrdenaItensDeEntrada).
// Items that came in order (nearly always) do not move.  seqs[k] is the SEQ of itens[de + k]
// (the items before de were put in order before).
template <class Item>
void OrdenaPorSeq(const std::vector<SeqItem> &seqs, std::vector<Item> &itens, size_t de = 0)
{
    if (std::is_sorted(seqs.begin(), seqs.end()))
        return;
    std::vector<size_t> ordem(seqs.size());
    for (size_t k = 0; k < ordem.size(); ++k)
        ordem[k] = k;
    std::stable_sort(ordem.begin(), ordem.end(), [&](size_t a, size_t b) { return seqs[a] < seqs[b]; });
    std::vector<Item> ordenados;
    ordenados.reserve(ordem.size());
    for (const size_t k : ordem)
        ordenados.push_back(std::move(itens[de + k]));
    std::move(ordenados.begin(), ordenados.end(), itens.begin() + std::ptrdiff_t(de));
}

// Puts the items read for each document of a block (each with its SEQ beside it) into the
// document, in SEQ order: nulls first, as the engine orders them; items of the same SEQ as
// they were read.  lidos[i] belongs to docs[de + i].
template <class Doc, class Item>
void PoeItensEmOrdemDeEntrada(std::vector<std::vector<std::pair<QVariant, Item>>> &lidos, std::vector<Doc> &docs,
                              size_t de = 0)
{
    for (size_t i = 0; i < lidos.size(); ++i)
        OrdenaItensDeEntrada(lidos[i], docs[de + i].itens);
}

} // namespace vx::fixo
