#pragma once
// Room for the large arrays of a read to a list's end (the rows of hundreds of thousands of
// records, their sort's items): taken from the system whole, in pages of 2 MB where it gives
// them, so that filling it costs a page fault per 2 MB rather than per 4 KB.  Small requests
// go to the heap as usual.

#include <cstddef>
#include <new>

namespace vx::db {

// One large page: 2 MB.  Requests from half of it on are taken from the system, rounded up
// to whole large pages.
constexpr size_t TamanhoGrande = size_t(2) << 20;
constexpr size_t DoSistemaDesde = TamanhoGrande / 2;

// n bytes (rounded up to TamanhoGrande) from the system; throws std::bad_alloc.
void *TomaMemoriaGrande(size_t n);
// Gives back what TomaMemoriaGrande(n) took, n the same.
void LargaMemoriaGrande(void *p, size_t n) noexcept;

// An allocator for a vector that may grow large (reserve it once: each growth copies).
template <class T>
struct AlocadorGrande
{
    using value_type = T;
    AlocadorGrande() = default;
    template <class U>
    AlocadorGrande(const AlocadorGrande<U> &) noexcept
    {
    }
    T *allocate(size_t n)
    {
        const size_t bytes = n * sizeof(T);
        if (bytes >= DoSistemaDesde)
            return static_cast<T *>(TomaMemoriaGrande(bytes));
        return static_cast<T *>(::operator new(bytes));
    }
    void deallocate(T *p, size_t n) noexcept
    {
        const size_t bytes = n * sizeof(T);
        if (bytes >= DoSistemaDesde)
            LargaMemoriaGrande(p, bytes);
        else
            ::operator delete(p);
    }
    template <class U>
    bool operator==(const AlocadorGrande<U> &) const noexcept
    {
        return true;
    }
    template <class U>
    bool operator!=(const AlocadorGrande<U> &) const noexcept
    {
        return false;
    }
};

} // namespace vx::db
