/*
 * Stacks a report's bands in design order and keeps margins, places and sizes within the page.
 * BandasEmOrdem builds the order by walking the detail levels recursively. GeometriaDesenho adds
 * up heights along that order, and LarguraBanda chooses the width from the band at the top of a
 * chain. The limit functions rest on that width and on AlturaUtil. No result is kept between
 * calls, so a change to a band or margin shows at the next call.
 */
#include "reporting/base/desenho.h"

#include <QPageSize>

#include <algorithm>
#include <cmath>

namespace vx::rel {

namespace {

// The band a chain of child bands hangs from.
const Banda *raiz(const Banda *b)
{
    while (b && b->pai())
        b = b->pai();
    return b;
}

// The contains test leaves a band that is reached by two routes at its first position.
void adicionaCadeia(QList<Banda *> &lista, Banda *b)
{
    for (; b; b = b->filha())
        if (!lista.contains(b))
            lista << b;
}

// Lists one level: its header, group headers, its own band, nested sub-details, then the footers.
// A null level stands for the main detail, to which groups and sub-details without a master
// belong.
void adicionaNivel(const Relatorio &r, QList<Banda *> &lista, SubDetalhe *nivel)
{
    QList<BandaGrupo *> grupos;
    for (BandaGrupo *g : r.grupos())
        if (g->mestre() == nivel)
            grupos << g;
    if (nivel)
        adicionaCadeia(lista, nivel->cabecalho());
    for (BandaGrupo *g : std::as_const(grupos))
        adicionaCadeia(lista, g);
    adicionaCadeia(lista, nivel ? nivel : r.bandaDetalhe());
    for (SubDetalhe *s : r.subDetalhes())
        if (s->mestre() == nivel)
            adicionaNivel(r, lista, s);
    // Footers close in the reverse order of the headers: groups A, B give headers A, B and footers
    // B, A.
    for (int i = int(grupos.size()) - 1; i >= 0; --i)
        adicionaCadeia(lista, grupos[i]->rodape());
    if (nivel)
        adicionaCadeia(lista, nivel->rodape());
}

} // namespace

ClasseComponente ClasseDoComponente(const QObject *o)
{
    if (!o)
        return ClasseComponente::Nenhuma;
    if (qobject_cast<const Banda *>(o))
        return ClasseComponente::Banda;
    if (qobject_cast<const Rotulo *>(o))
        return ClasseComponente::Rotulo;
    if (qobject_cast<const CampoBD *>(o))
        return ClasseComponente::CampoBD;
    if (qobject_cast<const Expressao *>(o))
        return ClasseComponente::Expressao;
    if (qobject_cast<const DadoSistema *>(o))
        return ClasseComponente::DadoSistema;
    if (qobject_cast<const Imagem *>(o))
        return ClasseComponente::Imagem;
    if (qobject_cast<const Forma *>(o))
        return ClasseComponente::Forma;
    return ClasseComponente::Nenhuma;
}

bool EhTexto(ClasseComponente c)
{
    return c == ClasseComponente::Rotulo || c == ClasseComponente::CampoBD || c == ClasseComponente::Expressao
           || c == ClasseComponente::DadoSistema;
}

QList<Banda *> BandasEmOrdem(const Relatorio &r)
{
    QList<Banda *> lista;
    adicionaCadeia(lista, r.bandaCabecalhoPagina());
    adicionaCadeia(lista, r.bandaTitulo());
    adicionaCadeia(lista, r.bandaCabecalhoColuna());
    adicionaNivel(r, lista, nullptr);
    adicionaCadeia(lista, r.bandaSumario());
    adicionaCadeia(lista, r.bandaRodapePagina());
    // Bands that hang from nothing the report prints (a group whose level is gone) still
    // belong to the design.
    for (QObject *o : r.componentes())
        if (auto *b = qobject_cast<Banda *>(o); b && !lista.contains(b))
            lista << b;
    return lista;
}

double LarguraBanda(const Banda *b)
{
    const Relatorio *r = b ? b->relatorio() : nullptr;
    if (!r)
        return 0;
    // A child band takes its width from the top of its chain, whatever its own type: a child of
    // the title prints at the useful width.
    switch (raiz(b)->tipo()) {
    case TipoBanda::Titulo:
    case TipoBanda::CabecalhoPagina:
    case TipoBanda::Sumario:
    case TipoBanda::RodapePagina:
        return r->larguraUtil();
    default:
        return r->larguraColuna();
    }
}

double AlturaUtil(const Relatorio &r)
{
    const Margens m = r.margens();
    return r.tamanhoPagina().height() - MmParaUnidades(m.superior + m.inferior);
}

QRectF GeometriaDesenho(const Banda *b)
{
    const Relatorio *r = b ? b->relatorio() : nullptr;
    if (!r)
        return QRectF();
    double topo = 0;
    for (Banda *x : BandasEmOrdem(*r)) {
        if (x == b)
            break;
        topo += std::max(0.0, x->altura());
    }
    return QRectF(0, topo, LarguraBanda(b), b->altura());
}

int MargemMaxima(const Relatorio &r, bool horizontal)
{
    const QSizeF pagina = r.tamanhoPagina();
    const double mm = UnidadesParaMm(horizontal ? pagina.width() : pagina.height());
    // A page 210 mm wide gives floor((210 - 50) / 2) = 80; one narrower than 50 mm gives 0.
    return std::max(0, int(std::floor((mm - 50) / 2)));
}

Margens LimitaMargens(const Relatorio &r, const Margens &m)
{
    const double h = MargemMaxima(r, true);
    const double v = MargemMaxima(r, false);
    // The maximum is a whole number, so the result is too: with a limit of 80, 12.6 becomes 13 and
    // 95 becomes 80.
    auto limita = [](double valor, double maximo) { return std::clamp(std::round(valor), 0.0, maximo); };
    Margens l;
    l.superior = limita(m.superior, v);
    l.inferior = limita(m.inferior, v);
    l.esquerda = limita(m.esquerda, h);
    l.direita = limita(m.direita, h);
    return l;
}

QRectF LimitaGeometria(const Elemento *e, const QRectF &g)
{
    const Banda *b = e ? e->banda() : nullptr;
    const Relatorio *r = b ? b->relatorio() : nullptr;
    if (!r)
        return g;
    // std::clamp needs a low bound that does not exceed the high one, so both limits are kept at 1
    // or more.
    const double largura = std::max(1.0, std::floor(LarguraBanda(b)));
    const double altura = std::max(1.0, std::floor(AlturaUtil(*r)));
    QRectF l;
    l.setWidth(std::clamp(g.width(), 1.0, largura));
    l.setHeight(std::clamp(g.height(), 1.0, altura));
    // Size is limited before position, so the room left cannot be negative: in a width of 500, an
    // element 200 wide asked for at 400 moves to 300.
    l.moveLeft(std::clamp(g.left(), 0.0, largura - l.width()));
    l.moveTop(std::clamp(g.top(), 0.0, altura - l.height()));
    return l;
}

double LimitaAlturaBanda(const Banda *b, double altura)
{
    const Relatorio *r = b ? b->relatorio() : nullptr;
    if (!r)
        return std::max(0.0, altura);
    // The inner max keeps the upper bound at 0 when the margins take up the whole page.
    return std::clamp(altura, 0.0, std::max(0.0, std::floor(AlturaUtil(*r))));
}

int LimitaTamanhoFonte(int pontos)
{
    return std::clamp(pontos, TAMANHO_FONTE_MINIMO, TAMANHO_FONTE_MAXIMO);
}

} // namespace vx::rel
