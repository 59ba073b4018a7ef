#include "core/db/ordem_linhas.h"

#include "core/db/memoria_grande.h"

#include <algorithm>
#include <cstring>

namespace vx::db {

namespace {

// One part of one row's place in the order: a number, or a text by its first eight bytes
// (blank-padded, most significant first, so that most comparisons end there) and where the
// whole text lies.
struct Chave
{
    uint64_t prefixo = 0;
    const unsigned char *texto = nullptr;
    uint32_t tamanho = 0;
    bool nulo = false;
};

constexpr size_t Prefixo = 8;

// The eight bytes of a text from `de` on, blank-padded, most significant first.
uint64_t prefixoDe(const unsigned char *p, size_t n, size_t de = 0)
{
    uint64_t v = 0;
    for (size_t i = de; i < de + Prefixo; ++i)
        v = (v << 8) | (i < n ? p[i] : uint64_t(' '));
    return v;
}

// A row as it is sorted: its first part's first 24 bytes (or its number) and where its whole
// text lies, its second part's first eight bytes (or its number), beside the row's number, so
// that most comparisons read neither the row's other keys nor its place (names often share
// their first sixteen bytes; rows of one name are ordered by the second part, or by their
// places).
struct Item
{
    uint64_t a = 0, b = 0, c = 0;
    uint64_t d = 0;
    const unsigned char *texto = nullptr;   // the first part, a text
    uint32_t tamanho = 0;
    uint32_t linha = 0;
    bool nulo = false;     // the first part
    bool inteiro = false;  // the first part is all in a, b, c (a number, a text of 24 bytes or less)
    bool nulo2 = false;    // the second part
    bool inteiro2 = false; // the second part is all in d (a number, a text of eight bytes or less)
};

// Two texts alike in their first `de` bytes, from there on: byte by byte, the shorter one
// taken as padded with blanks.
int comparaDesde(const unsigned char *a, size_t na, const unsigned char *b, size_t nb, size_t de)
{
    const size_t m = std::min(na, nb);
    if (m > de) {
        if (const int c = std::memcmp(a + de, b + de, m - de))
            return c;
    }
    if (na == nb)
        return 0;
    const unsigned char *longo = na > nb ? a : b;
    const int sinal = na > nb ? 1 : -1;
    for (size_t i = std::max(m, de); i < std::max(na, nb); ++i) {
        if (longo[i] != ' ')
            return longo[i] > ' ' ? sinal : -sinal;
    }
    return 0;
}

// Two texts whose first eight bytes are alike, from there on.
int comparaResto(const Chave &a, const Chave &b)
{
    return comparaDesde(a.texto, a.tamanho, b.texto, b.tamanho, Prefixo);
}

} // namespace

bool OrdenavelNoPrograma(TipoCampo t)
{
    switch (t) {
    case TipoCampo::Texto:
    case TipoCampo::Inteiro:
    case TipoCampo::Grande:
    case TipoCampo::Fixo:
    case TipoCampo::Data:
        return true;
    default:
        return false;
    }
}

std::vector<uint32_t> OrdemDasLinhas(const LinhasEmBlocos<LinhaCompacta> &linhas, const std::vector<uint64_t> &posicoes,
                                     const TipoCampo *tipos, int n, const std::vector<ParteOrdemLinha> &partes)
{
    const size_t np = partes.size();
    std::vector<char> textos(np);
    for (size_t j = 0; j < np; ++j)
        textos[j] = tipos[partes[j].slot] == TipoCampo::Texto;
    // One part of a row, read from the row itself.
    auto chave = [&](uint32_t linha, size_t j) {
        Chave k;
        if (textos[j]) {
            const char *p = nullptr;
            size_t t = 0;
            if (linhas[linha].bytes(partes[j].slot, tipos, n, p, t) <= 0) {
                k.nulo = true;
                return k;
            }
            k.texto = reinterpret_cast<const unsigned char *>(p);
            k.tamanho = uint32_t(t);
            k.prefixo = prefixoDe(k.texto, t);
        } else {
            int64_t v = 0;
            if (linhas[linha].inteiro(partes[j].slot, tipos, n, v) <= 0) {
                k.nulo = true;
                return k;
            }
            k.prefixo = uint64_t(v) ^ (uint64_t(1) << 63);   // signed order as unsigned
        }
        return k;
    };
    // Two rows by every part and their places: for the rows the items do not settle.
    auto compara = [&](uint32_t ia, uint32_t ib) {
        for (size_t j = 0; j < np; ++j) {
            const Chave a = chave(ia, j);
            const Chave b = chave(ib, j);
            const bool desc = partes[j].desc;
            if (a.nulo || b.nulo) {
                if (a.nulo == b.nulo)
                    continue;
                // Nulls first going up, last going down.
                return a.nulo != desc;
            }
            int c = a.prefixo < b.prefixo ? -1 : a.prefixo > b.prefixo ? 1 : 0;
            if (c == 0 && textos[j] && (a.tamanho > Prefixo || b.tamanho > Prefixo))
                c = comparaResto(a, b);
            if (c != 0)
                return desc ? c > 0 : c < 0;
        }
        return posicoes[ia] < posicoes[ib];
    };
    // The items in memory of their own (large pages where there are), made once.
    std::vector<Item, AlocadorGrande<Item>> itens(linhas.size());
    for (size_t i = 0; i < itens.size(); ++i) {
        const Chave k = chave(uint32_t(i), 0);
        Item &t = itens[i];
        t.linha = uint32_t(i);
        t.nulo = k.nulo;
        t.a = k.prefixo;
        t.inteiro = !textos[0] || k.tamanho <= 3 * Prefixo;
        if (textos[0] && !k.nulo) {
            t.b = prefixoDe(k.texto, k.tamanho, Prefixo);
            t.c = prefixoDe(k.texto, k.tamanho, 2 * Prefixo);
            t.texto = k.texto;
            t.tamanho = k.tamanho;
        }
        if (np > 1) {
            const Chave k2 = chave(uint32_t(i), 1);
            t.nulo2 = k2.nulo;
            t.d = k2.prefixo;
            t.inteiro2 = !textos[1] || k2.tamanho <= Prefixo;
        }
    }
    const bool desc = partes[0].desc;
    const bool desc2 = np > 1 && partes[1].desc;
    std::sort(itens.begin(), itens.end(), [&](const Item &x, const Item &y) {
        if (x.nulo != y.nulo)
            return x.nulo != desc;   // nulls first going up, last going down
        if (!x.nulo) {
            if (x.a != y.a)
                return (x.a < y.a) != desc;
            if (x.b != y.b)
                return (x.b < y.b) != desc;
            if (x.c != y.c)
                return (x.c < y.c) != desc;
            if (!x.inteiro || !y.inteiro) {
                // Texts alike in their first 24 bytes, one of them longer.
                if (const int r = comparaDesde(x.texto, x.tamanho, y.texto, y.tamanho, 3 * Prefixo))
                    return (r < 0) != desc;
            }
        }
        // The first parts are alike.
        if (np == 1)
            return posicoes[x.linha] < posicoes[y.linha];
        if (x.nulo2 != y.nulo2)
            return x.nulo2 != desc2;
        if (!x.nulo2) {
            if (x.d != y.d)
                return (x.d < y.d) != desc2;
            if (!x.inteiro2 || !y.inteiro2)
                return compara(x.linha, y.linha);
        }
        if (np == 2)
            return posicoes[x.linha] < posicoes[y.linha];
        return compara(x.linha, y.linha);
    });
    std::vector<uint32_t> ordem(itens.size());
    for (size_t i = 0; i < ordem.size(); ++i)
        ordem[i] = itens[i].linha;
    return ordem;
}

uint64_t PosicaoDoDbKey(const unsigned char *chave)
{
    // The table's number in two bytes, then the record number's upper byte beside a spare
    // one that stays zero, then its lower four bytes, least significant first.
    return uint64_t(chave[4]) | uint64_t(chave[5]) << 8 | uint64_t(chave[6]) << 16 | uint64_t(chave[7]) << 24
         | (uint64_t(chave[2]) + uint64_t(chave[3])) << 32;
}

} // namespace vx::db
