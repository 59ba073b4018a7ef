#pragma once
// The rows of a dataset or in-memory table, kept in blocks of a fixed number of rows: a row
// is appended into the last block, a full block is followed by a new one, and no row is ever
// moved to make room.  A select read to its end (hundreds of thousands of rows) thus costs
// its rows: no array copied each time it doubles, nor the old one given back to the system
// (the pages of a large array are mapped and unmapped whole, which every processor the
// process ran on must be told of), nor the two arrays held at once.  The first block grows
// as a vector does, so a set of a few rows takes the room of those rows.
//
// Indexing is two steps (the block, the row in it); inserting or removing a row in the
// middle moves the rows after it, one place each, as a vector does.

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace vx::db {

template <class T>
class LinhasEmBlocos
{
public:
    static constexpr int Bits = 10;
    static constexpr size_t PorBloco = size_t(1) << Bits;

    size_t size() const { return m_n; }
    bool empty() const { return m_n == 0; }
    T &operator[](size_t i) { return m_blocos[i >> Bits][i & (PorBloco - 1)]; }
    const T &operator[](size_t i) const { return m_blocos[i >> Bits][i & (PorBloco - 1)]; }
    T &back() { return (*this)[m_n - 1]; }

    void push_back(T &&v)
    {
        if (m_blocos.empty() || m_blocos.back().size() == PorBloco) {
            m_blocos.emplace_back();
            if (m_blocos.size() > 1)
                m_blocos.back().reserve(PorBloco);
        }
        m_blocos.back().push_back(std::move(v));
        ++m_n;
    }
    // Puts v at position pos (0 .. size()), the rows from there one place further.
    void insere(size_t pos, T &&v)
    {
        push_back(T());
        for (size_t i = m_n - 1; i > pos; --i)
            (*this)[i] = std::move((*this)[i - 1]);
        (*this)[pos] = std::move(v);
    }
    // Takes the row at pos away, the rows after it one place back.
    void apaga(size_t pos)
    {
        for (size_t i = pos; i + 1 < m_n; ++i)
            (*this)[i] = std::move((*this)[i + 1]);
        m_blocos.back().pop_back();
        if (m_blocos.back().empty())
            m_blocos.pop_back();
        --m_n;
    }
    void clear()
    {
        m_blocos.clear();
        m_n = 0;
    }
    // Gives back the room of the rows taken away.
    void shrink_to_fit()
    {
        m_blocos.shrink_to_fit();
        if (!m_blocos.empty())
            m_blocos.back().shrink_to_fit();
    }
    // Room for n rows in all, made now (the blocks' list; the first block's own room).
    void reserve(size_t n)
    {
        m_blocos.reserve((n + PorBloco - 1) / PorBloco);
        if (n > 0 && m_blocos.size() <= 1) {
            if (m_blocos.empty())
                m_blocos.emplace_back();
            m_blocos.front().reserve(std::min(n, PorBloco));
        }
    }
    void swap(LinhasEmBlocos &o) noexcept
    {
        m_blocos.swap(o.m_blocos);
        std::swap(m_n, o.m_n);
    }

    template <class C, class R>
    class Iterador
    {
    public:
        Iterador(C *c, size_t i) : m_c(c), m_i(i) {}
        R &operator*() const { return (*m_c)[m_i]; }
        R *operator->() const { return &(*m_c)[m_i]; }
        Iterador &operator++()
        {
            ++m_i;
            return *this;
        }
        bool operator==(const Iterador &o) const { return m_i == o.m_i; }
        bool operator!=(const Iterador &o) const { return m_i != o.m_i; }

    private:
        C *m_c;
        size_t m_i;
    };
    using iterator = Iterador<LinhasEmBlocos, T>;
    using const_iterator = Iterador<const LinhasEmBlocos, const T>;
    iterator begin() { return {this, 0}; }
    iterator end() { return {this, m_n}; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, m_n}; }

private:
    std::vector<std::vector<T>> m_blocos;
    size_t m_n = 0;
};

} // namespace vx::db
