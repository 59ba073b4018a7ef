#include "core/db/ordem_linhas.h"

#include "core/db/memoria_grande.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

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

// The order by comparisons of the rows' items (see Item), for any rows.
std::vector<uint32_t> ordemPorItens(const LinhasEmBlocos<LinhaCompacta> &linhas, const PosicoesDasLinhas &posicoes,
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


// --- the order by ranks ---

// Bits to write x.
int bitsPara(uint64_t x)
{
    return x ? 64 - __builtin_clzll(x) : 0;
}

// A text's bytes mixed into 64 bits, eight at a time.
uint64_t espalha(const unsigned char *p, size_t n)
{
    uint64_t h = 0x9e3779b97f4a7c15ULL ^ n;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 0xff51afd7ed558ccdULL;
        h ^= h >> 32;
    }
    if (i < n) {
        uint64_t w = 0;
        std::memcpy(&w, p + i, n - i);
        h = (h ^ w) * 0xc4ceb9fe1a85ec53ULL;
    }
    h ^= h >> 29;
    h *= 0xbf58476d1ce4e5b9ULL;
    return h ^ (h >> 32);
}

// The distinct texts of a part, numbered as they are met, each kept without its trailing
// blanks (texts that differ only there are alike to the server), copied side by side, each
// after its number and length, so that the slot of the hash table names where the text lies
// and one read of that place settles a probe.
class Distintos
{
public:
    static constexpr uint32_t Nenhum = UINT32_MAX;

    uint32_t size() const { return uint32_t(m_onde.size()); }

    // The number of every row's text at field `slot` into numeros (Nenhum for a null): false
    // when the texts' bytes do not fit the table's places (four thousand million bytes).
    // The rows are met in the table's order and their texts' slots all over the table, so
    // each row's slot is asked for some rows ahead, and where it holds a text of the same
    // hash, that text's place too, half as many rows ahead: most probes then find both in
    // the cache.
    template <class Numeros>
    bool numeraTodas(const LinhasEmBlocos<LinhaCompacta> &linhas, int slot, const TipoCampo *tipos, int n,
                     Numeros &numeros)
    {
        constexpr size_t Adiante = 16;
        struct Texto {
            const unsigned char *p = nullptr;
            size_t n = 0;
            uint64_t h = 0;
            bool nulo = true;
        };
        Texto anel[Adiante];
        const size_t total = linhas.size();
        auto prepara = [&](size_t i) {
            Texto &t = anel[i % Adiante];
            const char *p = nullptr;
            size_t tam = 0;
            t.nulo = linhas[i].bytes(slot, tipos, n, p, tam) <= 0;
            if (t.nulo)
                return;
            t.p = reinterpret_cast<const unsigned char *>(p);
            while (tam > 0 && t.p[tam - 1] == ' ')
                --tam;
            t.n = tam;
            t.h = espalha(t.p, tam);
            if (!m_vagas.empty())
                __builtin_prefetch(&m_vagas[size_t(t.h) & (m_vagas.size() - 1)]);
        };
        auto antecipa = [&](const Texto &t) {
            if (t.nulo || m_vagas.empty())
                return;
            const uint64_t s = m_vagas[size_t(t.h) & (m_vagas.size() - 1)];
            if (s != 0 && (s & ~uint64_t(UINT32_MAX)) == (t.h & ~uint64_t(UINT32_MAX)))
                __builtin_prefetch(m_bytes.data() + (uint32_t(s) - 1));
        };
        for (size_t i = 0; i < std::min(total, Adiante); ++i)
            prepara(i);
        for (size_t i = 0; i < total; ++i) {
            if (i + Adiante / 2 < total)
                antecipa(anel[(i + Adiante / 2) % Adiante]);
            const Texto t = anel[i % Adiante];
            if (i + Adiante < total)
                prepara(i + Adiante);
            if (t.nulo) {
                numeros[i] = Nenhum;
                continue;
            }
            const uint32_t k = numero(t.p, t.n, t.h);
            if (k == Nenhum)
                return false;
            numeros[i] = k;
        }
        return true;
    }

    // Each text's rank among them, by the server's comparison.
    std::vector<uint32_t> postos() const
    {
        struct P {
            uint64_t prefixo;
            uint32_t k;
        };
        std::vector<P> ps(size());
        for (uint32_t k = 0; k < size(); ++k)
            ps[k] = {prefixoDe(texto(k), tamanho(k)), k};
        std::sort(ps.begin(), ps.end(), [this](const P &a, const P &b) {
            if (a.prefixo != b.prefixo)
                return a.prefixo < b.prefixo;
            return comparaDesde(texto(a.k), tamanho(a.k), texto(b.k), tamanho(b.k), Prefixo) < 0;
        });
        std::vector<uint32_t> r(size());
        for (uint32_t i = 0; i < size(); ++i)
            r[ps[i].k] = i;
        return r;
    }

private:
    // A text's record in m_bytes: its number and length, then its bytes.
    struct Cabeca {
        uint32_t k;
        uint32_t n;
    };

    // The number of the text p[0, n) (no trailing blanks) of hash h; Nenhum when the texts
    // outgrow the places a slot can name.
    uint32_t numero(const unsigned char *p, size_t n, uint64_t h)
    {
        if (size_t(size()) * 2 >= m_vagas.size())
            cresce();
        const uint64_t marca = h & ~uint64_t(UINT32_MAX);
        const size_t m = m_vagas.size() - 1;
        for (size_t v = size_t(h) & m;; v = (v + 1) & m) {
            const uint64_t s = m_vagas[v];
            if (s == 0) {
                const size_t onde = m_bytes.size();
                if (onde + sizeof(Cabeca) + n >= UINT32_MAX)
                    return Nenhum;
                const Cabeca c{size(), uint32_t(n)};
                m_vagas[v] = marca | (uint64_t(onde) + 1);
                m_hashes.push_back(h);
                m_onde.push_back(uint32_t(onde));
                m_bytes.resize(onde + sizeof(Cabeca) + n);
                std::memcpy(m_bytes.data() + onde, &c, sizeof c);
                if (n)
                    std::memcpy(m_bytes.data() + onde + sizeof c, p, n);
                return c.k;
            }
            if ((s & ~uint64_t(UINT32_MAX)) == marca) {
                const unsigned char *r = m_bytes.data() + (uint32_t(s) - 1);
                Cabeca c;
                std::memcpy(&c, r, sizeof c);
                if (c.n == n && (n == 0 || std::memcmp(r + sizeof c, p, n) == 0))
                    return c.k;
            }
        }
    }

    const unsigned char *texto(uint32_t k) const { return m_bytes.data() + m_onde[k] + sizeof(Cabeca); }
    size_t tamanho(uint32_t k) const
    {
        Cabeca c;
        std::memcpy(&c, m_bytes.data() + m_onde[k], sizeof c);
        return c.n;
    }
    void cresce()
    {
        std::vector<uint64_t> vagas(std::max<size_t>(1024, m_vagas.size() * 2), 0);
        const size_t m = vagas.size() - 1;
        for (uint32_t k = 0; k < size(); ++k) {
            size_t v = size_t(m_hashes[k]) & m;
            while (vagas[v] != 0)
                v = (v + 1) & m;
            vagas[v] = (m_hashes[k] & ~uint64_t(UINT32_MAX)) | (uint64_t(m_onde[k]) + 1);
        }
        m_vagas.swap(vagas);
    }

    std::vector<uint64_t> m_vagas;   // the hash's upper half beside the record's place + 1; 0: free
    std::vector<uint64_t> m_hashes;
    std::vector<uint32_t> m_onde;    // each text's record in m_bytes
    std::vector<unsigned char> m_bytes;
};

// One part of the order, as the rows' ranks are found: a text's distinct values and each
// row's among them, or a number's least and greatest value (as unsigned, in order).
struct Faixa
{
    bool texto = false;
    Distintos distintos;
    std::vector<uint32_t, AlocadorGrande<uint32_t>> numeros;
    std::vector<uint32_t> postos;
    uint64_t menor = UINT64_MAX, maior = 0;
    uint64_t valores = 0;   // distinct values (their codes 0 .. valores: one more for null)
    int bits = 0;
};

constexpr uint64_t Sinal = uint64_t(1) << 63;

// The items sorted by their bits [de, ate), in passes of up to eleven bits from the lowest:
// each pass keeps the order of items alike in its bits.
void ordenaPorBits(std::vector<uint64_t, AlocadorGrande<uint64_t>> &itens, int de, int ate)
{
    constexpr int Largura = 11;
    std::vector<uint64_t, AlocadorGrande<uint64_t>> outro;
    std::vector<size_t> conta(size_t(1) << Largura);
    for (int b = de; b < ate; b += Largura) {
        const int largura = std::min(Largura, ate - b);
        const uint64_t mascara = (uint64_t(1) << largura) - 1;
        std::fill(conta.begin(), conta.end(), 0);
        for (const uint64_t x : itens)
            ++conta[(x >> b) & mascara];
        // Every item alike in these bits: nothing to move.
        if (std::find(conta.begin(), conta.end(), itens.size()) != conta.end())
            continue;
        size_t soma = 0;
        for (size_t &c : conta)
            soma += std::exchange(c, soma);
        if (outro.size() != itens.size())
            outro.resize(itens.size());
        for (const uint64_t x : itens)
            outro[conta[(x >> b) & mascara]++] = x;
        itens.swap(outro);
    }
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

bool OrdemPorPostos(const LinhasEmBlocos<LinhaCompacta> &linhas, const PosicoesDasLinhas &posicoes,
                    const TipoCampo *tipos, int n, const std::vector<ParteOrdemLinha> &partes, std::vector<uint32_t> &ordem)
{
    const size_t total = linhas.size();
    for (size_t i = 1; i < total; ++i) {
        if (posicoes[i] <= posicoes[i - 1])
            return false;
    }
    const size_t np = partes.size();
    std::vector<Faixa> faixas(np);
    for (size_t j = 0; j < np; ++j) {
        faixas[j].texto = tipos[partes[j].slot] == TipoCampo::Texto;
        if (faixas[j].texto)
            faixas[j].numeros.resize(total);
    }
    // Each text's number among the distinct ones, each number's range.
    for (size_t j = 0; j < np; ++j) {
        Faixa &f = faixas[j];
        if (f.texto) {
            if (!f.distintos.numeraTodas(linhas, partes[j].slot, tipos, n, f.numeros))
                return false;
            continue;
        }
        for (size_t i = 0; i < total; ++i) {
            int64_t v = 0;
            if (linhas[i].inteiro(partes[j].slot, tipos, n, v) > 0) {
                f.menor = std::min(f.menor, uint64_t(v) ^ Sinal);
                f.maior = std::max(f.maior, uint64_t(v) ^ Sinal);
            }
        }
    }
    // Each part's codes: 0 .. valores, nulls first going up and last going down.
    const int bitsLinha = bitsPara(total > 0 ? total - 1 : 0);
    int soma = bitsLinha;
    for (Faixa &f : faixas) {
        if (f.texto) {
            f.postos = f.distintos.postos();
            f.valores = f.distintos.size();
        } else if (f.menor <= f.maior) {
            if (f.maior - f.menor >= (uint64_t(1) << 62))
                return false;
            f.valores = f.maior - f.menor + 1;
        }
        f.bits = bitsPara(f.valores);
        soma += f.bits;
        if (soma > 64)
            return false;
    }
    std::vector<uint64_t, AlocadorGrande<uint64_t>> itens(total);
    for (size_t i = 0; i < total; ++i) {
        uint64_t k = 0;
        for (size_t j = 0; j < np; ++j) {
            Faixa &f = faixas[j];
            bool nulo;
            uint64_t c = 0;
            if (f.texto) {
                nulo = f.numeros[i] == Distintos::Nenhum;
                if (!nulo)
                    c = f.postos[f.numeros[i]];
            } else {
                int64_t v = 0;
                nulo = linhas[i].inteiro(partes[j].slot, tipos, n, v) <= 0;
                if (!nulo)
                    c = (uint64_t(v) ^ Sinal) - f.menor;
            }
            const uint64_t codigo = partes[j].desc ? (nulo ? f.valores : f.valores - 1 - c) : (nulo ? 0 : c + 1);
            k = f.bits ? (k << f.bits) | codigo : k;
        }
        itens[i] = (k << bitsLinha) | i;
    }
    // The rows' numbers, already in order, stay in order among rows alike.
    ordenaPorBits(itens, bitsLinha, soma);
    const uint64_t mascara = bitsLinha ? (uint64_t(1) << bitsLinha) - 1 : 0;
    ordem.resize(total);
    for (size_t i = 0; i < total; ++i)
        ordem[i] = uint32_t(itens[i] & mascara);
    return true;
}

std::vector<uint32_t> OrdemDasLinhas(const LinhasEmBlocos<LinhaCompacta> &linhas, const PosicoesDasLinhas &posicoes,
                                     const TipoCampo *tipos, int n, const std::vector<ParteOrdemLinha> &partes)
{
    std::vector<uint32_t> ordem;
    if (OrdemPorPostos(linhas, posicoes, tipos, n, partes, ordem))
        return ordem;
    return ordemPorItens(linhas, posicoes, tipos, n, partes);
}

uint64_t PosicaoDoDbKey(const unsigned char *chave)
{
    // The table's number in two bytes, then the record number's upper byte beside a spare
    // one that stays zero, then its lower four bytes, least significant first.
    return uint64_t(chave[4]) | uint64_t(chave[5]) << 8 | uint64_t(chave[6]) << 16 | uint64_t(chave[7]) << 24
         | (uint64_t(chave[2]) + uint64_t(chave[3])) << 32;
}

} // namespace vx::db
