#include "core/chaves_hash.h"

#include <cstdint>
#include <cstring>

namespace vx {

namespace {

// The two halves of a 64 x 64-bit product folded together.
inline uint64_t mistura(uint64_t a, uint64_t b) noexcept
{
    const unsigned __int128 r = static_cast<unsigned __int128>(a) * b;
    return static_cast<uint64_t>(r) ^ static_cast<uint64_t>(r >> 64);
}

constexpr uint64_t K0 = 0xa0761d6478bd642full;
constexpr uint64_t K1 = 0xe7037ed1a0b428dbull;
constexpr uint64_t K2 = 0x8ebc6af09c88c6e3ull;

} // namespace

size_t HashBytes(const void *dados, size_t tamanho, size_t semente) noexcept
{
    const unsigned char *p = static_cast<const unsigned char *>(dados);
    uint64_t h = mistura(uint64_t(semente) ^ K0, uint64_t(tamanho) ^ K1);
    size_t n = tamanho;
    for (; n >= 8; n -= 8, p += 8) {
        uint64_t v;
        std::memcpy(&v, p, 8);
        h = mistura(v ^ K1, h ^ K2);
    }
    // The last 1 to 7 bytes by two reads that may overlap (the length is in the hash already).
    if (n >= 4) {
        uint32_t a, b;
        std::memcpy(&a, p, 4);
        std::memcpy(&b, p + n - 4, 4);
        h = mistura((uint64_t(a) << 32 | b) ^ K2, h ^ K0);
    } else if (n > 0) {
        const uint64_t v = uint64_t(p[0]) << 16 | uint64_t(p[n >> 1]) << 8 | p[n - 1];
        h = mistura(v ^ K2, h ^ K0);
    }
    return size_t(mistura(h, K1));
}

} // namespace vx
