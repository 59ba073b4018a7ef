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
//
// The page's items end at fim, not at the list's end: a new page starts in the list of a
// page before (see ItensDevolvidos), whose items past fim are slots for the new page's
// items, set in place (a font's copy counts its users with a locked write, and QFont has
// no move of its own).  From velhos on lie the items of the page before not yet passed,
// in their order; between fim and velhos, items passed over, free for any element.  The
// engine drops what is left past fim when the page is done.
struct Disposicao {
    Disposicao(QList<ItemPagina> &destino, qsizetype &fimItens, qsizetype &velhosItens)
        : itens(destino), fim(fimItens), velhos(velhosItens)
    {
    }
    QList<ItemPagina> &itens;
    qsizetype &fim;
    qsizetype &velhos;
    double alturaNecessaria = 0;      // the bottom of stretched elements

    // The slot of the next item when the list has one: an item of a page before, most
    // often the element named origem's own, to be set whole and then taken (ocupa);
    // nullptr when there is none (the item is appended, see acrescenta).
    ItemPagina *itemLivre(const QString &origem);
    void ocupa()
    {
        if (velhos == fim)
            ++velhos;
        ++fim;
    }
    // The next item, in the next slot or appended.
    void acrescenta(ItemPagina &&i) { AcrescentaItem(itens, fim, velhos, std::move(i)); }

    static void AcrescentaItem(QList<ItemPagina> &itens, qsizetype &fim, qsizetype &velhos, ItemPagina &&i)
    {
        if (fim < itens.size())
            itens[fim] = std::move(i);
        else
            itens.emplaceBack(std::move(i));
        if (velhos == fim)
            ++velhos;
        ++fim;
    }
};

// The items of the page whose memory the page list gave to a new page (ListaPaginas::append),
// in their order: the engine takes the list whole for the new page, its items being the
// slots of the new page's items (an element's item of the page before already holds its
// font and name).
struct ItensDevolvidos {
    // The page's own list, taken whole (no item moved).
    QList<ItemPagina> itens;
};
ItensDevolvidos &ItensDevolvidosDaThread();

inline ItemPagina *Disposicao::itemLivre(const QString &origem)
{
    if (fim >= itens.size())
        return nullptr;
    ItemPagina *todos = itens.data();
    // The element's own item, among the next items of the page before (the page before may
    // have had a band more or less here): the items passed over are free from then on.
    const qsizetype ate = std::min(itens.size(), velhos + 32);
    for (qsizetype k = velhos; k < ate; ++k)
        if (todos[k].origem.constData() == origem.constData()) {
            if (k != fim) {
                // Its font, name and text's memory change places with those of the slot's
                // item, which is free or one of those passed over: the slot is set whole
                // by the element, so only what it keeps moves (a page whose bands differ
                // from the page before's by a row puts every item after it off by one).
                ItemPagina &slot = todos[fim], &proprio = todos[k];
                slot.fonte.swap(proprio.fonte);
                slot.origem.swap(proprio.origem);
                slot.texto.swap(proprio.texto);
            }
            velhos = k + 1;
            return todos + fim;
        }
    return todos + fim;
}

} // namespace vx::rel
