#include "core/db/memoria_grande.h"

#include <cstdint>

#include <sys/mman.h>

namespace vx::db {

namespace {

size_t arredonda(size_t n)
{
    return (n + TamanhoGrande - 1) / TamanhoGrande * TamanhoGrande;
}

} // namespace

void *TomaMemoriaGrande(size_t n)
{
    const size_t tamanho = arredonda(n);
    // A large page must start at a multiple of its size: a little more is asked for and the
    // ends outside the aligned part are given back at once.
    const size_t pedido = tamanho + TamanhoGrande;
    void *m = ::mmap(nullptr, pedido, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED)
        throw std::bad_alloc();
    const auto inicio = reinterpret_cast<uintptr_t>(m);
    const uintptr_t alinhado = (inicio + TamanhoGrande - 1) / TamanhoGrande * TamanhoGrande;
    if (alinhado > inicio)
        ::munmap(m, alinhado - inicio);
    if (const size_t depois = inicio + pedido - (alinhado + tamanho))
        ::munmap(reinterpret_cast<void *>(alinhado + tamanho), depois);
    void *p = reinterpret_cast<void *>(alinhado);
#ifdef MADV_HUGEPAGE
    // Advice only: where the system keeps large pages for those who ask, this asks.  (Filling
    // the pages at once instead, MADV_POPULATE_WRITE, cost more processor in the measures.)
    ::madvise(p, tamanho, MADV_HUGEPAGE);
#endif
    return p;
}

void LargaMemoriaGrande(void *p, size_t n) noexcept
{
    if (p)
        ::munmap(p, arredonda(n));
}

} // namespace vx::db
