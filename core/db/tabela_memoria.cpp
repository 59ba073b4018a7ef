/*
 * Keeps a table's rows in one vector, ordered by the active index and, among equal keys, by
 * arrival number (seq). A post runs depoisDeGravar, which leaves the row, moves it, or lets it
 * wait in an unsorted tail that starts at m_inicioDesordem; acomodaLinhas merges that tail before
 * a search that depends on order. Locates by value go through hash sets that hold arrival numbers,
 * not positions, so moving rows does not upset them. A map from arrival number to position is
 * checked on use and rebuilt when stale. Carga packs rows outside the table, and acrescentaCarga
 * takes them in under the same tail and hash rules.
 */
#include "core/db/tabela_memoria.h"

#include "core/chaves_hash.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <numeric>

namespace vx::db {

// The kept keys of one kind of locate: for every posted row a hash of its values in the
// locate's fields, and the rows (by arrival number) under each hash.  A hash only narrows
// the search: the rows under it are compared with the values field by field.  Nothing is
// kept per row but the hash and its entry (a row's key as bytes, kept twice, took some 250
// bytes a row).
struct TabelaMemoria::ChavesLocate
{
    // Three parallel lists: entry i of each describes criterion i, in the order the locate named
    // its fields. That order is part of the set's identity, since the values are encoded one after
    // another before they are hashed.
    std::vector<int> camposSlot;
    std::vector<TipoCampo> tipos;
    std::vector<bool> textos;
    bool semCaixa = false;
    // The map's keys are qHash results already, so they are used as they are instead of being
    // hashed again.
    struct Identidade
    {
        size_t operator()(quint64 h) const { return size_t(h); }
    };
    // A multimap because rows of equal values share a hash, and rows of different values may fall
    // on the same one.
    std::unordered_multimap<quint64, quint64, Identidade> linhas;   // hash -> arrival number
    // The hash each row was kept under, by arrival number from `base` on.
    std::vector<quint64> hashDe;
    // The arrival number that hashDe[0] stands for: with base 10, the hash of row 12 is hashDe[2].
    // Numbers in the range that have no row hold a filler 0, which does no harm because tira also
    // looks for the arrival number itself.
    quint64 base = 0;

    // Finds the entry by the hash the row was kept under, not by its present values, which may
    // have changed since. It erases just the pair with this arrival number and leaves other rows
    // of the same hash; a number outside the range, or one already taken out, changes nothing.
    void tira(quint64 seq)
    {
        if (seq < base || seq - base >= hashDe.size())
            return;
        auto [de, ate] = linhas.equal_range(hashDe[size_t(seq - base)]);
        for (auto it = de; it != ate; ++it) {
            if (it->second == seq) {
                linhas.erase(it);
                return;
            }
        }
    }
    // The old entry goes first, or a row posted again would be found under both hashes. With base
    // 10 and three hashes (10 to 12), number 8 puts two fillers in front and makes base 8; number
    // 15 then stretches the list to eight entries, 13 and 14 being fillers.
    void poe(quint64 seq, quint64 hash)
    {
        tira(seq);
        if (hashDe.empty())
            base = seq;
        // Rows are fed in table order when a set is built, and under an index that is not arrival
        // order, so a number below base can turn up later.
        if (seq < base) {
            hashDe.insert(hashDe.begin(), size_t(base - seq), 0);
            base = seq;
        }
        if (seq - base >= hashDe.size())
            hashDe.resize(size_t(seq - base) + 1);
        hashDe[size_t(seq - base)] = hash;
        linhas.emplace(hash, seq);
    }
};

namespace {

// Kinds of locate kept at most per table.
constexpr size_t MaxChavesLocate = 4;

// Appends the key of one value (as a locate compares it) to `k`; false for a type whose
// equality the key cannot follow (real numbers, date and time).
bool codificaValor(QByteArray &k, const QVariant &v, TipoCampo t, bool texto, bool semCaixa)
{
    // Each value starts with a letter for its kind. A null is 'N' and an empty text 'E', so the
    // two have different keys; localizaPorChave relies on this being known and does not look up a
    // null text by hash.
    if (!v.isValid() || v.isNull()) {
        k += 'N';
        return true;
    }
    if (texto) {
        QString s = v.toString();
        if (s.isEmpty()) {
            k += 'E';
            return true;
        }
        if (semCaixa)
            s = s.toCaseFolded();
        // The length goes before the characters so that neighbouring fields cannot run together:
        // "AB","C" is encoded as T, 2, AB, T, 1, C and "A","BC" as T, 1, A, T, 2, BC. Without it,
        // keys of several fields could be alike for different values.
        const qint32 n = qint32(s.size());
        k += 'T';
        k.append(reinterpret_cast<const char *>(&n), sizeof n);
        k.append(reinterpret_cast<const char *>(s.utf16()), qsizetype(s.size()) * 2);
        return true;
    }
    qint64 x = 0;
    switch (t) {
    case TipoCampo::Inteiro:
    case TipoCampo::Grande:
        k += 'I';
        x = v.toLongLong();
        break;
    case TipoCampo::Fixo:
        // A value not held as a Fixo has no key here. The refusal travels up: a locate answers -2,
        // a set under construction is given up, guardaChave drops the set, and postosDasLinhas
        // lets the value stand alone.
        if (v.typeId() != qMetaTypeId<Fixo>())
            return false;
        k += 'F';
        x = v.value<Fixo>().bruto();
        break;
    case TipoCampo::Data:
        k += 'D';
        x = v.toDate().toJulianDay();
        break;
    case TipoCampo::Hora:
        k += 'H';
        x = v.toTime().msecsSinceStartOfDay();
        break;
    case TipoCampo::Logico:
        k += 'L';
        x = v.toBool() ? 1 : 0;
        break;
    case TipoCampo::Binario: {
        const QByteArray b = v.toByteArray();
        const qint32 n = qint32(b.size());
        k += 'B';
        k.append(reinterpret_cast<const char *>(&n), sizeof n);
        k += b;
        return true;
    }
    default:
        return false;
    }
    k.append(reinterpret_cast<const char *>(&x), sizeof x);
    return true;
}

} // namespace

TabelaMemoria::TabelaMemoria(QObject *parent)
    : Conjunto(parent), m_colacao(QLocale(QLocale::Portuguese, QLocale::Brazil))
{
    // Case makes no difference in the index: "ana" and "ANA" compare equal, follow each other by
    // arrival number, and findKey on one finds the other.
    m_colacao.setCaseSensitivity(Qt::CaseInsensitive);
}

TabelaMemoria::TabelaMemoria(const QString &nome, QObject *parent) : TabelaMemoria(parent)
{
    setNome(nome);
}

TabelaMemoria::~TabelaMemoria() = default;

void TabelaMemoria::dispara(Evento e)
{
    despacha(*this, e);
}

void TabelaMemoria::linhasDescartadas()
{
    esqueceChaves();
}

// Used when the rows themselves go away, since both caches speak of arrival numbers. Swapping with
// an empty vector gives its memory back, which clear() would not; the empty map makes posicaoDe
// read the positions again at its next call.
void TabelaMemoria::esqueceChaves()
{
    m_chaves.clear();
    std::vector<int>().swap(m_posicaoDoSeq);
    m_basePosicao = 0;
}

// Encodes the row's fields in the order of camposSlot and hashes the bytes. localizaPorChave must
// encode its target in the same way and order, or equal values would get different hashes. The
// buffer is a shared member, emptied with its room kept, so that hashing many rows does not
// allocate for each one.
bool TabelaMemoria::chaveLocate(const ChavesLocate &c, int linha, quint64 &hash) const
{
    QByteArray &chave = m_bufferChave;
    chave.truncate(0);
    for (size_t i = 0; i < c.camposSlot.size(); ++i)
        if (!codificaValor(chave, celula(linha, c.camposSlot[i]), c.tipos[i], c.textos[i], c.semCaixa))
            return false;
    hash = quint64(qHash(chave));
    return true;
}

// Gives the kept set for the same fields in the same order and the same case rule, or builds one
// by hashing every row. It returns null, keeping nothing, when some row has a value without a key.
// The set belongs to m_chaves, so the pointer lasts only until that set is dropped.
TabelaMemoria::ChavesLocate *TabelaMemoria::chavesPara(const std::vector<CriterioLocate> &criterios, bool semCaixa)
{
    for (const auto &c : m_chaves) {
        if (c->semCaixa != semCaixa || c->camposSlot.size() != criterios.size())
            continue;
        bool igual = true;
        for (size_t i = 0; i < criterios.size() && igual; ++i)
            igual = c->camposSlot[i] == criterios[i].slot;
        if (igual)
            return c.get();
    }
    auto c = std::make_unique<ChavesLocate>();
    c->semCaixa = semCaixa;
    for (const CriterioLocate &k : criterios) {
        c->camposSlot.push_back(k.slot);
        c->tipos.push_back(k.tipo);
        c->textos.push_back(k.texto);
    }
    c->linhas.reserve(m_linhas.size());
    quint64 hash = 0;
    for (int r = 0; r < int(m_linhas.size()); ++r) {
        if (!chaveLocate(*c, r, hash))
            return nullptr;
        c->poe(m_linhas[size_t(r)].seq, hash);
    }
    // With four sets kept, the one built first makes room. Being used does not move a set back in
    // the line. The check comes after the build, so a build that fails costs no existing set.
    if (m_chaves.size() >= MaxChavesLocate)
        m_chaves.erase(m_chaves.begin());
    m_chaves.push_back(std::move(c));
    return m_chaves.back().get();
}

// Brings every kept set up to date with the row at this position; poe removes the entry of its
// former values. The index advances only when a set stays, because an erase brings the next set to
// the same i.
void TabelaMemoria::guardaChave(int linha)
{
    if (linha < 0 || m_chaves.empty())
        return;
    const quint64 seq = m_linhas[size_t(linha)].seq;
    quint64 hash = 0;
    for (size_t i = 0; i < m_chaves.size();) {
        if (chaveLocate(*m_chaves[i], linha, hash)) {
            m_chaves[i]->poe(seq, hash);
            ++i;
        } else {
            m_chaves.erase(m_chaves.begin() + std::ptrdiff_t(i));   // this row cannot be keyed: kept no more
        }
    }
    if (m_posicaoDoSeq.empty() || seq < m_basePosicao)
        return;   // read again at the next look (posicaoDe)
    // New places hold -1, meaning no row known for that arrival number.
    if (seq - m_basePosicao >= m_posicaoDoSeq.size())
        m_posicaoDoSeq.resize(size_t(seq - m_basePosicao) + 1, -1);
    m_posicaoDoSeq[size_t(seq - m_basePosicao)] = linha;
}

// Positions are not corrected when rows move. An entry counts only if the row it points to still
// carries this arrival number; otherwise all positions are read again in one pass. Rows 7, 9 and
// 12 give a base of 7 and six places, with -1 for 8, 10 and 11. A number without a row gives -1.
int TabelaMemoria::posicaoDe(quint64 seq)
{
    if (seq >= m_basePosicao && seq - m_basePosicao < m_posicaoDoSeq.size()) {
        const int r = m_posicaoDoSeq[size_t(seq - m_basePosicao)];
        if (r >= 0 && size_t(r) < m_linhas.size() && m_linhas[size_t(r)].seq == seq)
            return r;
    }
    // Rows moved since: the positions are read again, once.
    m_posicaoDoSeq.clear();
    if (m_linhas.empty())
        return -1;
    quint64 menor = m_linhas[0].seq, maior = m_linhas[0].seq;
    for (const Linha &l : m_linhas) {
        menor = std::min(menor, l.seq);
        maior = std::max(maior, l.seq);
    }
    m_basePosicao = menor;
    m_posicaoDoSeq.assign(size_t(maior - menor) + 1, -1);
    for (size_t i = 0; i < m_linhas.size(); ++i)
        m_posicaoDoSeq[size_t(m_linhas[i].seq - menor)] = int(i);
    if (seq < menor || seq > maior)
        return -1;
    return m_posicaoDoSeq[size_t(seq - menor)];
}

// Answers with the position of the first matching row, -1 when no row matches, or -2 when the
// hashes cannot tell and the rows must be searched one by one. The two negative answers must not
// be confused: -1 is final.
int TabelaMemoria::localizaPorChave(const std::vector<CriterioLocate> &criterios, int opcoes)
{
    // A partial match has no whole value to hash.
    if (opcoes & LocParcial)
        return -2;
    const bool semCaixa = opcoes & LocSemCaixa;
    QByteArray alvo;
    for (const CriterioLocate &c : criterios) {
        // A null text matches a null or an empty field: searched row by row.
        if (c.calculado || (c.texto && (!c.valor.isValid() || c.valor.isNull())))
            return -2;
        if (!codificaValor(alvo, c.valor, c.tipo, c.texto, semCaixa))
            return -2;
    }
    ChavesLocate *chaves = chavesPara(criterios, semCaixa);
    if (!chaves)
        return -2;
    // Arrival numbers are copied out, not positions, because the rows may be put in place below
    // and the positions must then be found a second time for the same candidates.
    std::vector<quint64> candidatos;
    const auto [de, ate] = chaves->linhas.equal_range(quint64(qHash(alvo)));
    for (auto it = de; it != ate; ++it)
        candidatos.push_back(it->second);
    // Equal values give equal bytes and so equal hashes: with nothing under the hash, no row can
    // match.
    if (candidatos.empty())
        return -1;
    auto posicoes = [&] {
        std::vector<int> p;
        for (quint64 seq : candidatos) {
            const int r = posicaoDe(seq);
            // The comparison field by field drops rows that merely share the hash.
            if (r >= 0 && linhaConfere(r, criterios, opcoes))
                p.push_back(r);
        }
        return p;
    };
    std::vector<int> achadas = posicoes();
    if (achadas.empty())
        return -1;
    // A single match is right wherever it lies, so the sort is put off. With matches at rows 40
    // and 105 and a tail from 100 on, the second may belong before the first, so the tail is
    // merged and the positions are taken again.
    if (achadas.size() > 1 && m_inicioDesordem != SEM_DESORDEM) {
        // Which comes first depends on the rows still waiting to be put in place.
        acomodaLinhas();
        achadas = posicoes();
    }
    return *std::min_element(achadas.begin(), achadas.end());
}

// Needs m_atual still on the row to be deleted, since its arrival number is read from there. Rows
// after it will shift down by one; their noted positions are not touched, as posicaoDe notices the
// mismatch.
void TabelaMemoria::gravaExclusao()
{
    if (m_atual < 0 || m_chaves.empty())
        return;
    const quint64 seq = m_linhas[size_t(m_atual)].seq;
    for (const auto &c : m_chaves)
        c->tira(seq);
    if (seq >= m_basePosicao && seq - m_basePosicao < m_posicaoDoSeq.size())
        m_posicaoDoSeq[size_t(seq - m_basePosicao)] = -1;
}

// Needs a closed table. The order list is cut back to the data fields, which drops calculated
// fields placed by an earlier opening, so that the new field takes the next data slot. A length is
// passed on for textual types and is 0 for the others.
void TabelaMemoria::adicionaCampo(const QString &nome, TipoCampo tipo, int tamanho)
{
    if (active())
        throw ErroBanco(QStringLiteral("%1: campos são declarados com a tabela fechada.").arg(this->nome()));
    if (defPorNome(nome) >= 0 && def(defPorNome(nome)).slot >= 0)
        throw ErroBanco(QStringLiteral("%1: campo %2 declarado duas vezes.").arg(this->nome(), nome));
    // Declared data fields keep their slots; calculated ones are placed when the table opens.
    m_ordem.resize(size_t(m_nDados));
    for (auto &d : m_defs)
        if (d.calculado)
            d.slot = -1;
    refazTipos();
    defineCampoDados(nome, tipo, EhTextual(tipo) ? tamanho : 0);
}

// Goes through adicionaCampo, so its conditions hold for each field: this table closed and no name
// repeated. Fields already declared here stay, and an error halfway leaves the earlier ones
// declared.
void TabelaMemoria::copiaEstrutura(const Conjunto &origem)
{
    for (int i = 0; i < origem.contagemCampos(); ++i)
        adicionaCampo(origem.nomeCampo(i), origem.tipoCampo(i), origem.tamanhoCampo(i));
}

// Fields come separated by ';' and descending ones are named again in decrescentes, without regard
// to case: "NOME;DATA" with "data" sorts NOME upwards and DATA downwards. An unknown or calculated
// field throws before m_indices is touched.
void TabelaMemoria::adicionaIndice(const QString &nome, const QString &campos, const QString &decrescentes)
{
    Indice ix;
    ix.nome = nome;
    const QStringList desc = decrescentes.toUpper().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &c : campos.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int d = defPorNome(c.trimmed());
        if (d < 0 || def(d).calculado)
            throw ErroBanco(QStringLiteral("%1: índice %2 com campo desconhecido '%3'.").arg(this->nome(), nome, c));
        ix.defs.push_back(d);
        ix.desc.push_back(desc.contains(c.trimmed().toUpper()));
    }
    if (ix.defs.empty())
        throw ErroBanco(QStringLiteral("%1: índice %2 sem campos.").arg(this->nome(), nome));
    // An index of the same name is replaced in its own place, so the positions in m_indices, by
    // which m_indiceAtivo points, stay as they were.
    for (auto &existente : m_indices) {
        if (existente.nome.compare(nome, Qt::CaseInsensitive) == 0) {
            existente = ix;
            return;
        }
    }
    m_indices.push_back(ix);
}

QStringList TabelaMemoria::indices() const
{
    QStringList r;
    for (const auto &ix : m_indices)
        r << ix.nome;
    return r;
}

QString TabelaMemoria::indiceAtivo() const
{
    return m_indiceAtivo < 0 ? QString() : m_indices[size_t(m_indiceAtivo)].nome;
}

// An empty name means arrival order. An unknown name throws before anything changes, and on an
// open table verificaNavegacao runs while the former index is still set. On a closed table the
// choice is just remembered, with nothing to sort.
void TabelaMemoria::setIndiceAtivo(const QString &nome)
{
    int novo = -1;
    if (!nome.isEmpty()) {
        for (size_t i = 0; i < m_indices.size(); ++i)
            if (m_indices[i].nome.compare(nome, Qt::CaseInsensitive) == 0)
                novo = int(i);
        if (novo < 0)
            throw ErroBanco(QStringLiteral("%1: índice '%2' não existe.").arg(this->nome(), nome));
    }
    if (active())
        verificaNavegacao();
    m_indiceAtivo = novo;
    if (active())
        ordena();
}

// The collation serves two texts that are both present; a null on either side, like the other
// types, goes to ComparaValores. Equality here is looser than the exact bytes of codificaValor,
// which postosDasLinhas has to allow for.
int TabelaMemoria::compara(const QVariant &a, const QVariant &b, TipoCampo t) const
{
    if (EhTextual(t) && !a.isNull() && !b.isNull())
        return m_colacao.compare(a.toString(), b.toString());
    return ComparaValores(a, b, t, true);
}

// Arrival number settles ties, so two rows with different numbers never compare equal and
// std::sort, which is not stable, still gives one definite order. A descending field flips its own
// result but not the tie, which runs upwards in both cases.
int TabelaMemoria::comparaLinhas(const Linha &a, const Linha &b) const
{
    if (m_indiceAtivo >= 0) {
        const Indice &ix = m_indices[size_t(m_indiceAtivo)];
        for (size_t k = 0; k < ix.defs.size(); ++k) {
            const DefCampo &dc = def(ix.defs[k]);
            int r = compara(celulaDe(a, dc.slot), celulaDe(b, dc.slot), dc.tipo);
            if (r != 0)
                return ix.desc[k] ? -r : r;
        }
    }
    return a.seq < b.seq ? -1 : (a.seq > b.seq ? 1 : 0);
}

std::vector<QVariant> TabelaMemoria::chaveDaLinha(const Linha &l) const
{
    std::vector<QVariant> k;
    if (m_indiceAtivo < 0)
        return k;
    const Indice &ix = m_indices[size_t(m_indiceAtivo)];
    k.reserve(ix.defs.size());
    for (int d : ix.defs)
        k.push_back(celulaDe(l, def(d).slot));
    return k;
}

// Must keep to the same order as comparaLinhas, only on values already read out. Without an active
// index the keys are empty and the arrival numbers alone decide.
int TabelaMemoria::comparaChaves(const std::vector<QVariant> &a, quint64 seqA, const std::vector<QVariant> &b,
                                 quint64 seqB) const
{
    if (m_indiceAtivo >= 0) {
        const Indice &ix = m_indices[size_t(m_indiceAtivo)];
        for (size_t k = 0; k < ix.defs.size(); ++k) {
            const int r = compara(a[k], b[k], def(ix.defs[k]).tipo);
            if (r != 0)
                return ix.desc[k] ? -r : r;
        }
    }
    return seqA < seqB ? -1 : (seqA > seqB ? 1 : 0);
}

// Gives row i's rank in index field f at i * k + f, so the costly collation runs over distinct
// values, not over rows. For the rows "b", "a", "B", "a" the distinct values are b, a, B; b and B
// compare equal, so the ranks are 1, 0, 1, 0, and going down 0, 1, 0, 1.
std::vector<uint32_t> TabelaMemoria::postosDasLinhas() const
{
    if (m_indiceAtivo < 0)
        return {};
    const Indice &ix = m_indices[size_t(m_indiceAtivo)];
    const size_t n = m_linhas.size();
    const size_t k = ix.defs.size();
    std::vector<uint32_t> postos(n * k);
    std::vector<uint32_t> idDaLinha(n);
    QByteArray exato;
    for (size_t f = 0; f < k; ++f) {
        const DefCampo &dc = def(ix.defs[f]);
        // The field's distinct values: rows with the same value share one (found by its exact
        // bytes; a value that has none, a real number or a date and time, stands alone).
        std::vector<QVariant> distintos;
        {
            QHash<ChaveBytes, uint32_t> idDe;
            for (size_t i = 0; i < n; ++i) {
                QVariant v = celulaDe(m_linhas[i], dc.slot);
                exato.truncate(0);
                // Case is kept in these bytes: values that differ only in case stay distinct here
                // and come to share a rank below, where compara finds them equal.
                const bool temBytes = codificaValor(exato, v, dc.tipo, EhTextual(dc.tipo), false);
                if (temBytes) {
                    const auto it = idDe.constFind(exato);
                    if (it != idDe.constEnd()) {
                        idDaLinha[i] = it.value();
                        continue;
                    }
                    idDe.insert(exato, uint32_t(distintos.size()));
                }
                idDaLinha[i] = uint32_t(distintos.size());
                distintos.push_back(std::move(v));
            }
        }
        // Their places in the index's order; values the order holds equal share a place.
        std::vector<uint32_t> ordem(distintos.size());
        std::iota(ordem.begin(), ordem.end(), 0u);
        std::sort(ordem.begin(), ordem.end(), [&](uint32_t a, uint32_t b) {
            return compara(distintos[a], distintos[b], dc.tipo) < 0;
        });
        std::vector<uint32_t> posto(distintos.size());
        uint32_t p = 0;
        for (size_t j = 0; j < ordem.size(); ++j) {
            if (j > 0 && compara(distintos[ordem[j - 1]], distintos[ordem[j]], dc.tipo) != 0)
                ++p;
            posto[ordem[j]] = p;
        }
        const bool desc = ix.desc[f];
        for (size_t i = 0; i < n; ++i) {
            const uint32_t r = posto[idDaLinha[i]];
            // Descending ranks are turned round against the highest one, so the sort can compare
            // every field upwards.
            postos[i * k + f] = desc ? p - r : r;
        }
    }
    return postos;
}

// Sorts row numbers first, then moves the rows. With no index k is 0, the field loop compares
// nothing and the order is by arrival. The ranks live in an inner block so that their memory is
// free before the rows are moved.
void TabelaMemoria::ordenaPorPostos()
{
    const size_t n = m_linhas.size();
    const size_t k = m_indiceAtivo < 0 ? 0 : m_indices[size_t(m_indiceAtivo)].defs.size();
    std::vector<uint32_t> ordem(n);
    {
        // Each row's place in each field of the index: the rows are then sorted comparing
        // small numbers, with no key kept per row.
        const std::vector<uint32_t> postos = postosDasLinhas();
        std::iota(ordem.begin(), ordem.end(), 0u);
        std::sort(ordem.begin(), ordem.end(), [&](uint32_t a, uint32_t b) {
            const uint32_t *pa = postos.data() + size_t(a) * k, *pb = postos.data() + size_t(b) * k;
            for (size_t f = 0; f < k; ++f)
                if (pa[f] != pb[f])
                    return pa[f] < pb[f];
            return m_linhas[a].seq < m_linhas[b].seq;
        });
    }
    // The rows are moved to their places in the same vector, one cycle of the permutation
    // at a time.
    constexpr uint32_t feito = std::numeric_limits<uint32_t>::max();
    // ordem[i] is the old position of the row that goes to place i, so the current row is followed
    // by finding its old number there, before the cycles overwrite the entries.
    int novoAtual = m_atual;
    for (size_t i = 0; i < n; ++i)
        if (m_atual >= 0 && ordem[i] == uint32_t(m_atual))
            novoAtual = int(i);
    for (size_t i = 0; i < n; ++i) {
        if (ordem[i] == feito)
            continue;
        if (ordem[i] == i) {
            ordem[i] = feito;
            continue;
        }
        // The row at i is set aside, which leaves a gap; each step fills the gap with the row that
        // belongs there and opens the next. For ordem {2, 0, 1}, row 2 goes to place 0, row 1 to
        // place 2, and the saved row 0 to place 1, closing the cycle.
        Linha guardada = std::move(m_linhas[i]);
        size_t j = i;
        for (;;) {
            const size_t de = ordem[j];
            ordem[j] = feito;
            if (de == i) {
                m_linhas[j] = std::move(guardada);
                break;
            }
            m_linhas[j] = std::move(m_linhas[de]);
            j = de;
        }
    }
    m_atual = novoAtual;
}

// Expects the rows before `de` to be in order already, unless de is 0. The current row is followed
// to its new position, but bof, eof and the signals are left to the caller.
void TabelaMemoria::ordenaTrecho(size_t de)
{
    guardaEdicao();
    const size_t n = m_linhas.size();
    if (n < 2)
        return;
    // A tail above an eighth of the table is sorted with everything else. Of 1000 rows, 100
    // waiting give 800 and are merged; 130 give 1040 and lead to the full sort.
    if (de == 0 || (n - de) * 8 > n) {
        ordenaPorPostos();
        return;
    }
    // Few rows waiting after the ordered ones: only their keys are read and sorted, and
    // each finds its place among the others by a binary search.
    struct Chave
    {
        std::vector<QVariant> k;
        quint64 seq;
        size_t linha;
    };
    auto menor = [this](const Chave &a, const Chave &b) { return comparaChaves(a.k, a.seq, b.k, b.seq) < 0; };
    int novoAtual = m_atual;
    Linhas ordenadas;
    ordenadas.reserve(n);
    {
        std::vector<Chave> cauda;
        cauda.reserve(n - de);
        for (size_t i = de; i < n; ++i)
            cauda.push_back({chaveDaLinha(m_linhas[i]), m_linhas[i].seq, i});
        std::sort(cauda.begin(), cauda.end(), menor);
        size_t inicio = 0;   // rows of the ordered part already moved
        for (const Chave &c : cauda) {
            // The search starts at inicio for two reasons: the tail is sorted, so this row cannot
            // belong before the previous one, and the rows below inicio have been moved out and
            // must not be read.
            size_t lo = inicio, hi = de;
            while (lo < hi) {
                const size_t meio = (lo + hi) / 2;
                if (comparaChaves(chaveDaLinha(m_linhas[meio]), m_linhas[meio].seq, c.k, c.seq) < 0)
                    lo = meio + 1;
                else
                    hi = meio;
            }
            for (size_t i = inicio; i < lo; ++i) {
                if (m_atual >= 0 && i == size_t(m_atual))
                    novoAtual = int(ordenadas.size());
                ordenadas.push_back(std::move(m_linhas[i]));
            }
            inicio = lo;
            if (m_atual >= 0 && c.linha == size_t(m_atual))
                novoAtual = int(ordenadas.size());
            ordenadas.push_back(std::move(m_linhas[c.linha]));
        }
        for (size_t i = inicio; i < de; ++i) {
            if (m_atual >= 0 && i == size_t(m_atual))
                novoAtual = int(ordenadas.size());
            ordenadas.push_back(std::move(m_linhas[i]));
        }
    }
    m_linhas = std::move(ordenadas);
    m_atual = novoAtual;
}

void TabelaMemoria::ordena()
{
    // A full sort takes in any waiting tail, so the mark is cleared.
    m_inicioDesordem = SEM_DESORDEM;
    ordenaTrecho(0);
    emit dadosMudaram();
}

void TabelaMemoria::acomodaLinhas()
{
    if (m_inicioDesordem == SEM_DESORDEM)
        return;
    // Rows posted at the end out of the active order since the last look: merged in now.
    const size_t de = m_inicioDesordem;
    // Cleared before the sort, so that a call coming back here meanwhile, or from a handler of
    // registroMudou, finds nothing waiting.
    m_inicioDesordem = SEM_DESORDEM;
    // The mark can lie past the end when the waiting rows have been deleted.
    if (de >= m_linhas.size())
        return;
    const int antes = m_atual;
    ordenaTrecho(de);
    m_eof = m_linhas.empty();
    m_bof = m_atual <= 0;
    if (m_atual >= 0 && size_t(m_atual) + 1 < m_linhas.size())
        m_eof = false;
    if (m_atual != antes)
        emit registroMudou();
}

void TabelaMemoria::depoisDeGravar()
{
    // Moves the posted row to its place in the active order.  A row appended at the end
    // that sorts after the one before it is in place already; one that does not waits at
    // the end with any others until a position is asked for (acomodaLinhas), so that
    // filling a table costs one sort, not a move of every row at every post.
    if (m_atual < 0)
        return;
    guardaEdicao();
    // Done before the row moves. The position noted here may go stale a few lines below, which
    // posicaoDe detects by the arrival number.
    guardaChave(m_atual);
    const int ultima = int(m_linhas.size()) - 1;
    const bool noFim = m_atual == ultima;
    if (m_inicioDesordem != SEM_DESORDEM && size_t(m_atual) >= m_inicioDesordem) {
        m_eof = false;   // among the rows waiting at the end
        return;
    }
    const Linha &l = m_linhas[size_t(m_atual)];
    // Only the two neighbours need comparing, as the rows before the mark are in order. If the
    // next row is the first of the tail, the test may fail for a row that is in place; it then
    // joins the tail, which costs time but not order.
    const bool depoisDoAnterior = m_atual == 0 || comparaLinhas(m_linhas[size_t(m_atual - 1)], l) < 0;
    const bool antesDoSeguinte = m_atual == ultima || comparaLinhas(l, m_linhas[size_t(m_atual + 1)]) < 0;
    if (depoisDoAnterior && antesDoSeguinte) {
        m_eof = false;
        m_bof = m_atual == 0;
        return;
    }
    if (noFim) {
        m_inicioDesordem = size_t(m_atual);
        m_eof = false;
        return;
    }
    if (m_inicioDesordem != SEM_DESORDEM) {
        // Rows wait at the end out of order (a locate found this one without putting them
        // in place): this one joins them, and all are put in place together.
        Linha movida = std::move(m_linhas[size_t(m_atual)]);
        m_linhas.apaga(size_t(m_atual));
        m_linhas.push_back(std::move(movida));
        // Taking out a row from before the mark shifts the tail down by one. With 12 rows, the
        // mark at 10 and the current row at 4, the mark becomes 9, rows 9 to 11 wait, and the
        // current row is 11.
        --m_inicioDesordem;
        m_atual = int(m_linhas.size()) - 1;
        m_eof = false;
        m_bof = false;
        emit registroMudou();
        return;
    }
    // A row changed in the middle: moved to its place now.
    Linha movida = std::move(m_linhas[size_t(m_atual)]);
    m_linhas.apaga(size_t(m_atual));
    // The first row that sorts after it.
    size_t lo = 0, hi = m_linhas.size();
    while (lo < hi) {
        const size_t meio = (lo + hi) / 2;
        if (comparaLinhas(movida, m_linhas[meio]) < 0)
            hi = meio;
        else
            lo = meio + 1;
    }
    const int novo = int(lo);
    m_linhas.insere(lo, std::move(movida));
    if (novo != m_atual) {
        m_atual = novo;
        emit registroMudou();
    }
    m_eof = false;
    m_bof = m_atual == 0;
}

// Does nothing on an open table. The kept hashes, positions and tail mark describe earlier rows,
// so they are reset together with the rows before abreLinhas.
void TabelaMemoria::cria()
{
    if (active())
        return;
    if (m_nDados == 0)
        throw ErroBanco(QStringLiteral("%1: a tabela não tem campos.").arg(nome()));
    dispara(Evento::BeforeOpen);
    terminaDefinicao();
    esqueceEdicao();
    esqueceChaves();
    m_inicioDesordem = SEM_DESORDEM;
    m_linhas.clear();
    abreLinhas();
    dispara(Evento::AfterOpen);
}

// The table stays open with its fields and indexes. A pending edit is cancelled first, while its
// row still exists, and the vector's memory is given back.
void TabelaMemoria::esvazia()
{
    exigeAtivo();
    cancel();
    esqueceEdicao();
    esqueceChaves();
    m_inicioDesordem = SEM_DESORDEM;
    m_linhas.clear();
    m_linhas.shrink_to_fit();
    abreLinhas();
}

// Accepts from one value up to as many as the index has fields, matched to its first fields in
// order. Each is converted to its field's type, so that compara meets values of one kind.
std::vector<QVariant> TabelaMemoria::chaveDe(const QVariantList &valores) const
{
    if (m_indiceAtivo < 0)
        throw ErroBanco(QStringLiteral("%1: não há índice ativo para a pesquisa.").arg(nome()));
    const Indice &ix = m_indices[size_t(m_indiceAtivo)];
    if (valores.isEmpty() || size_t(valores.size()) > ix.defs.size())
        throw ErroBanco(QStringLiteral("%1: a chave do índice %2 tem %3 campo(s), foram dados %4 valor(es).")
                            .arg(nome(), ix.nome)
                            .arg(ix.defs.size())
                            .arg(valores.size()));
    std::vector<QVariant> chave;
    for (int k = 0; k < valores.size(); ++k) {
        const DefCampo &dc = def(ix.defs[size_t(k)]);
        chave.push_back(Converte(valores[k], dc.tipo));
    }
    return chave;
}

// Compares just the fields the key gives: on an index of CIDADE and NOME, a key with a city alone
// returns 0 for every row of that city. It needs an active index, which chaveDe has checked.
int TabelaMemoria::comparaChave(const Linha &l, const std::vector<QVariant> &chave) const
{
    const Indice &ix = m_indices[size_t(m_indiceAtivo)];
    for (size_t k = 0; k < chave.size(); ++k) {
        const DefCampo &dc = def(ix.defs[k]);
        int r = compara(celulaDe(l, dc.slot), chave[k], dc.tipo);
        if (r != 0)
            return ix.desc[k] ? -r : r;
    }
    return 0;
}

// The first row that does not sort before the key, or the row count when all do. The tail is
// merged first because a binary search over unordered rows would miss matches; hence the
// const_cast, as this may renumber the current row.
int TabelaMemoria::limiteInferior(const std::vector<QVariant> &chave) const
{
    const_cast<TabelaMemoria *>(this)->acomodaLinhas();
    guardaEdicao();
    int lo = 0, hi = int(m_linhas.size());
    while (lo < hi) {
        const int meio = (lo + hi) / 2;
        if (comparaChave(m_linhas[size_t(meio)], chave) < 0)
            lo = meio + 1;
        else
            hi = meio;
    }
    return lo;
}

// Lands on the first of several matching rows. A missing index or a wrong number of values throws,
// while a value that cannot be converted just means not found. On false the table does not go to
// another row.
bool TabelaMemoria::findKey(const QVariantList &valores)
{
    exigeAtivo();
    verificaNavegacao();
    std::vector<QVariant> chave;
    try {
        chave = chaveDe(valores);
    } catch (const ErroBanco &) {
        if (m_indiceAtivo < 0)
            throw;
        if (valores.isEmpty() || size_t(valores.size()) > m_indices[size_t(m_indiceAtivo)].defs.size())
            throw;
        return false;   // a value that no row of the field's type can hold
    }
    const int pos = limiteInferior(chave);
    if (pos >= int(m_linhas.size()) || comparaChave(m_linhas[size_t(pos)], chave) != 0)
        return false;
    m_bof = false;
    m_eof = false;
    vaiPara(pos);
    return true;
}

// Goes to the first row at or after the key, or to the last row when all sort before it; an empty
// table is left alone. Unlike in findKey, a value that cannot be converted throws.
void TabelaMemoria::findNearest(const QVariantList &valores)
{
    exigeAtivo();
    verificaNavegacao();
    const std::vector<QVariant> chave = chaveDe(valores);
    if (m_linhas.empty())
        return;
    int pos = limiteInferior(chave);
    if (pos >= int(m_linhas.size()))
        pos = int(m_linhas.size()) - 1;
    m_bof = false;
    m_eof = false;
    vaiPara(pos);
}

// Fields are matched by name, and those the source lacks keep what append gave them. On any error
// the new row is cancelled before the exception goes on, so the table is not left in the middle of
// an insertion.
void TabelaMemoria::acrescentaDe(const FonteDados &origem)
{
    append();
    try {
        for (int s = 0; s < m_nDados; ++s) {
            const QString &n = def(m_ordem[size_t(s)]).nome;
            if (origem.temCampo(n))
                defineDef(m_ordem[size_t(s)], origem.valorCampo(n));
        }
        post();
    } catch (...) {
        cancel();
        throw;
    }
}

} // namespace vx::db

namespace vx::db {

// --- rows made outside and put in at once ---

TabelaMemoria::Carga::Carga(const TabelaMemoria &tabela) : m_tabela(&tabela)
{
    // Types and lengths are copied in slot order, which is the order each row's values must be
    // given in. The table is kept by pointer and must outlive the load.
    for (int s = 0; s < tabela.m_nDados; ++s) {
        const DefCampo &d = tabela.def(tabela.m_ordem[size_t(s)]);
        m_tipos.push_back(d.tipo);
        m_tamanhos.push_back(EhTextual(d.tipo) ? d.tamanho : 0);
    }
    m_monta.comeca();
}

// Takes the next field and checks that it is of one of two types. An error is noted rather than
// thrown, so the caller can finish giving the row, and terminaLinha refuses it as a whole.
bool TabelaMemoria::Carga::proximo(TipoCampo a, TipoCampo b)
{
    if (size_t(m_campo) >= m_tipos.size()) {
        m_erro = true;
        return false;
    }
    const TipoCampo t = m_tipos[size_t(m_campo++)];
    if (t != a && t != b) {
        m_erro = true;
        m_monta.nulo();   // keeps the count of values; the row is refused at its end
        return false;
    }
    return true;
}

void TabelaMemoria::Carga::texto(const QString &s)
{
    if (!proximo(TipoCampo::Texto, TipoCampo::Memo))
        return;
    // Cut as a post cuts it (Converte), then in UTF-8: a text of ASCII only copied straight.
    const int tamanho = m_tamanhos[size_t(m_campo - 1)];
    // The cut counts UTF-16 units, not UTF-8 bytes, and a length of 0 means no limit.
    const qsizetype n = tamanho > 0 && s.size() > tamanho ? qsizetype(tamanho) : s.size();
    const char16_t *u = reinterpret_cast<const char16_t *>(s.constData());
    bool ascii = true;
    for (qsizetype i = 0; i < n && ascii; ++i)
        ascii = u[i] < 0x80;
    if (ascii) {
        m_utf8.resize(n);
        char *o = m_utf8.data();
        for (qsizetype i = 0; i < n; ++i)
            o[i] = char(u[i]);
        m_monta.bytes(m_utf8.constData(), size_t(n));
    } else {
        const QByteArray x = QStringView(s).left(n).toUtf8();
        m_monta.bytes(x.constData(), size_t(x.size()));
    }
}

void TabelaMemoria::Carga::fixo(vx::Fixo v)
{
    if (proximo(TipoCampo::Fixo, TipoCampo::Fixo))
        m_monta.inteiro(v.bruto());
}

void TabelaMemoria::Carga::data(const QDate &d)
{
    if (!proximo(TipoCampo::Data, TipoCampo::Data))
        return;
    if (d.isValid())
        m_monta.inteiro(d.toJulianDay());
    else
        m_monta.nulo();
}

// In an Inteiro field the value is narrowed to an int: 4294967301, which is 2^32 + 5, is kept as
// 5, while a Grande field keeps it whole.
void TabelaMemoria::Carga::inteiro(qint64 v)
{
    if (!proximo(TipoCampo::Inteiro, TipoCampo::Grande))
        return;
    // An integer field keeps an int, as its value converted on a post.
    m_monta.inteiro(m_tipos[size_t(m_campo - 1)] == TipoCampo::Inteiro ? qint64(int(v)) : v);
}

// A null suits every type, so there is nothing for proximo to check except that a field is left.
void TabelaMemoria::Carga::nulo()
{
    if (size_t(m_campo) >= m_tipos.size()) {
        m_erro = true;
        return;
    }
    ++m_campo;
    m_monta.nulo();
}

// Closes the row if each field got a value of its type. The state is reset before the exception is
// thrown, so a refused row leaves no trace and the load can go on with the next. Arrival numbers
// are given later, by acrescentaCarga.
void TabelaMemoria::Carga::terminaLinha()
{
    const bool completa = !m_erro && size_t(m_campo) == m_tipos.size();
    const int valores = m_campo;
    m_campo = 0;
    m_erro = false;
    if (!completa) {
        m_monta.comeca();
        throw ErroBanco(QStringLiteral("%1: a linha %2 da carga não tem um valor do tipo de cada campo "
                                       "(%3 valores para %4 campos).")
                            .arg(m_tabela->nome())
                            .arg(m_linhas.size() + 1)
                            .arg(valores)
                            .arg(m_tipos.size()));
    }
    Linha l;
    l.dados = m_monta.termina();
    m_linhas.push_back(std::move(l));
    m_monta.comeca();
}

// With emOrdem the caller vouches that the rows follow the active index and come after those
// already here; nothing checks it, and later binary searches depend on it. The refusals come
// before the rows are taken, so a refused load still holds them.
void TabelaMemoria::acrescentaCarga(Carga &carga, bool emOrdem)
{
    exigeAtivo();
    if (carga.m_tabela != this || carga.m_tipos.size() != size_t(m_nDados))
        throw ErroBanco(QStringLiteral("%1: a carga foi feita para outra tabela ou outros campos.").arg(nome()));
    if (quantidadeSlots() != m_nDados || beforeInsert || afterInsert || beforePost || afterPost || onCalcFields)
        throw ErroBanco(QStringLiteral("%1: uma tabela com campos calculados ou eventos de inclusão não recebe "
                                       "linhas em carga.")
                            .arg(nome()));
    verificaNavegacao();
    Linhas linhas = std::move(carga.m_linhas);
    carga.m_linhas = Linhas();
    if (linhas.empty())
        return;
    guardaEdicao();
    // Where the load begins: the tail's start if none was waiting, and the first row to hash. An
    // earlier tail already reaches over the new rows, so its mark stays. With 500 rows and 200
    // loaded out of order, the mark is 500 and the current row 699.
    const size_t antes = m_linhas.size();
    for (Linha &l : linhas)
        l.seq = ++m_proximoSeq;
    if (antes == 0) {
        m_linhas.swap(linhas);   // the load's rows become the table's, not copied
    } else {
        m_linhas.reserve(antes + linhas.size());
        for (Linha &l : linhas)
            m_linhas.push_back(std::move(l));
    }
    Linhas().swap(linhas);
    // Rows not vouched for wait at the end, to be put in place together (as posted ones do).
    if (!emOrdem && m_indiceAtivo >= 0 && m_inicioDesordem == SEM_DESORDEM)
        m_inicioDesordem = antes;
    if (!m_chaves.empty())
        for (size_t i = antes; i < m_linhas.size(); ++i)
            guardaChave(int(i));
    // As after the last of as many posts: on the last row, its old values those of a new row.
    m_atual = int(m_linhas.size()) - 1;
    m_antigos = m_nulos;
    m_antigosValidos = true;
    m_modificado = false;
    m_eof = false;
    m_bof = m_atual == 0;
    emit dadosMudaram();
    emit registroMudou();
}

// A short way for grids of plain stored texts: it reads the packed row directly, without building
// a value. Calculated fields, other types, the row in m_linhaEdicao and a failed read all fall
// through to campo(), so the answer does not depend on the short way being open.
QString TabelaMemoria::textoAtual(int posicao)
{
    if (posicao >= 0 && posicao < int(m_ordem.size()) && active() && m_atual >= 0
        && size_t(m_atual) < m_linhas.size() && m_atual != m_linhaEdicao) {
        const DefCampo &d = def(m_ordem[size_t(posicao)]);
        if (!d.calculado && d.slot >= 0 && d.slot < m_nDados && d.tipo == TipoCampo::Texto
            && m_tipos[size_t(d.slot)] == d.tipo) {
            // A text field's text is its value (a null one "").
            QString t;
            if (m_linhas[size_t(m_atual)].dados.textoCom(d.slot, m_tipos.data(), int(m_tipos.size()), m_desvios, t))
                return t;
        }
    }
    return campo(posicao).asString();
}

vx::Fixo TabelaMemoria::fixoAtual(int posicao)
{
    if (posicao >= 0 && posicao < int(m_ordem.size()) && active() && m_atual >= 0
        && size_t(m_atual) < m_linhas.size() && m_atual != m_linhaEdicao) {
        const DefCampo &d = def(m_ordem[size_t(posicao)]);
        if (!d.calculado && d.slot >= 0 && d.slot < m_nDados && d.tipo == TipoCampo::Fixo
            && m_tipos[size_t(d.slot)] == d.tipo) {
            // Its raw ten-thousandths read where they lie, without a value made of them.
            int64_t bruto = 0;
            // Zero means null, given back as a zero Fixo; above zero the raw number was read,
            // 12345 standing for 1.2345; a negative result goes on to campo() below.
            const int r = m_linhas[size_t(m_atual)].dados.inteiroCom(d.slot, m_tipos.data(), int(m_tipos.size()),
                                                                     m_desvios, bruto);
            if (r == 0)
                return vx::Fixo();
            if (r > 0)
                return vx::Fixo::deBruto(bruto);
        }
    }
    return campo(posicao).asFixo();
}

} // namespace vx::db
