#pragma once
// Inside the engine: what an element needs to lay itself out, and what it gives back.

#include "core/chaves_hash.h"
#include "reporting/fontes.h"
#include "reporting/pagina.h"

#include <QHash>
#include <QList>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace vx::rel {

class Elemento;
class Relatorio;

// Measures of one font for a whole preparation, with the widths of the lines measured
// so far: labels measure the same caption on every page, and measuring is text shaping.
class MedidaGuardada
{
public:
    explicit MedidaGuardada(const QFont &f) : fonte_(f), medida_(medidaFonte(f)) {}
    const QFont &fonte() const { return fonte_; }
    double entrelinha() const { return medida_->entrelinha(); }
    const MedidaFonte &medida() const { return *medida_; }
    QStringList quebra(const QString &texto, double largura) const { return medida_->quebra(texto, largura); }
    double largura(const QString &linha)
    {
        auto it = larguras_.constFind(linha);
        if (it != larguras_.constEnd())
            return it.value();
        const double w = medida_->largura(linha);
        // Sized fields of a long report would each add their value: the list is bounded.
        if (larguras_.size() >= 4096)
            larguras_.clear();
        larguras_.insert(linha, w);
        return w;
    }

    // The measures of a font, made once for the process: making them asks the font system
    // for the font at the measuring resolution, which cost more than a page's layout.
    static std::shared_ptr<const MedidaFonte> medidaFonte(const QFont &f);

private:
    QFont fonte_;
    std::shared_ptr<const MedidaFonte> medida_;
    QHash<ChaveTexto, double> larguras_;
};

struct ContextoDisposicao {
    Relatorio *relatorio = nullptr;
    double larguraBanda = 0;

    // Measures of a font, kept for the whole preparation.  A report has a few fonts, and
    // its elements share them, so a scan comparing them beats building the font's key.
    MedidaGuardada &medida(const QFont &f)
    {
        // A copy of the font measured last (the elements' fonts are copies of a few) has
        // its bytes: told without comparing the fonts' values.
        if (ultima && (mesmosBytes(ultima->fonte(), f) || ultima->fonte() == f))
            return *ultima;
        for (const auto &m : medidas)
            if (m->fonte() == f) {
                ultima = m.get();
                return *ultima;
            }
        medidas.push_back(std::make_unique<MedidaGuardada>(f));
        ultima = medidas.back().get();
        return *ultima;
    }

    // The same shared data and the same fields set: the same font.
    static bool mesmosBytes(const QFont &a, const QFont &b)
    {
        static_assert(sizeof(QFont) >= sizeof(void *) + sizeof(uint), "QFont: shared data and resolve mask");
        return std::memcmp(static_cast<const void *>(&a), static_cast<const void *>(&b), sizeof(void *) + sizeof(uint)) == 0;
    }

    std::vector<std::unique_ptr<MedidaGuardada>> medidas;
    MedidaGuardada *ultima = nullptr;
};

// What a band's elements lay out.  Their items go straight to the end of the page being
// made (in band coordinates; the engine places them when the band prints, and takes them
// back when the band goes to the next page), so an item is built once, in its place.
struct Disposicao {
    explicit Disposicao(QList<ItemPagina> &destino) : itens(destino) {}
    QList<ItemPagina> &itens;
    double alturaNecessaria = 0;      // the bottom of stretched elements

    // An item of the element named origem given back by a page whose memory a new page
    // took (see ItensDevolvidos), to be set whole and moved into the page: the next one, or
    // one a little further on (the page before may have had a band more or less there);
    // nullptr when there is none.
    ItemPagina *itemLivre(const QString &origem);
};

// The items of the page whose memory the page list gave to a new page (ListaPaginas::append),
// in their order, for the elements to make their items of: an element's item of the page
// before already holds its font and name.  Each is taken once (proximo), moved out.
struct ItensDevolvidos {
    // The page's own list, taken whole (no item moved: a font has no move of its own, and
    // its copy counts its users with a locked write).
    QList<ItemPagina> itens;
    qsizetype proximo = 0;
};
ItensDevolvidos &ItensDevolvidosDaThread();

inline ItemPagina *Disposicao::itemLivre(const QString &origem)
{
    ItensDevolvidos &d = ItensDevolvidosDaThread();
    const qsizetype fim = std::min(d.itens.size(), d.proximo + 32);
    ItemPagina *itens = d.itens.data();
    for (qsizetype k = d.proximo; k < fim; ++k)
        if (itens[k].origem.constData() == origem.constData()) {
            d.proximo = k + 1;
            return itens + k;
        }
    return nullptr;
}

} // namespace vx::rel
