// Elements and bands of the report engine.

#include "core/db/fixo.h"
#include "core/texto_no_lugar.h"
#include "reporting/dados_relatorio.h"
#include "reporting/formato.h"
#include "reporting/relatorio.h"
#include "reporting/relatorio_p.h"

#include <QByteArray>
#include <QChildEvent>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace vx::rel {

std::shared_ptr<const MedidaFonte> MedidaGuardada::medidaFonte(const QFont &f)
{
    return rel::MedidaDaFonte(f);
}

// ----------------------------------------------------------------------------------------
// Elemento

Elemento::Elemento(Banda *banda, const QString &nome, const QRectF &geometria)
    : QObject(banda), nome_(nome), geometria_(geometria)
{
    setObjectName(nome);
    connect(this, &QObject::objectNameChanged, this, [this](const QString &n) { nome_ = n; });
}

Banda *Elemento::banda() const
{
    return static_cast<Banda *>(parent());
}

Relatorio *Elemento::relatorio() const
{
    return banda() ? banda()->relatorio() : nullptr;
}

void Elemento::dispoeMoldura(const QRectF &r, Disposicao &d) const
{
    if (!moldura_.alguma() || moldura_.largura <= 0)
        return;
    auto linha = [&](QPointF a, QPointF b) {
        ItemPagina i;
        i.tipo = TipoItem::Linha;
        i.ret = QRectF(a, b);
        i.cor = moldura_.cor;
        i.espessura = moldura_.largura;
        i.origem = nome_;
        d.acrescenta(std::move(i));
    };
    if (moldura_.topo)
        linha(r.topLeft(), r.topRight());
    if (moldura_.base)
        linha(r.bottomLeft(), r.bottomRight());
    if (moldura_.esquerda)
        linha(r.topLeft(), r.bottomLeft());
    if (moldura_.direita)
        linha(r.topRight(), r.bottomRight());
}

// ----------------------------------------------------------------------------------------
// Text elements

ElementoTexto::ElementoTexto(Banda *banda, const QString &nome, const QRectF &geometria)
    : Elemento(banda, nome, geometria)
{
}

QFont ElementoTexto::fonte() const
{
    if (fontePropria_)
        return fonte_;
    const Relatorio *r = relatorio();
    return r ? r->fonte() : fonte_;
}

namespace {

// The elements' fonts, one copy of each: elements given equal fonts (every column of a
// report makes its own) share the copy, so that the layout and the page store tell the
// font by its bytes instead of comparing its values.  Fonts that differ in what they set
// (their resolve mask) are kept apart: they draw differently.
QFont fonteComum(const QFont &f)
{
    static std::mutex trava;
    static std::vector<QFont> fontes;
    std::lock_guard<std::mutex> t(trava);
    for (const QFont &x : fontes)
        if (x.resolveMask() == f.resolveMask() && x == f)
            return x;
    if (fontes.size() < 256)
        fontes.push_back(f);
    return f;
}

} // namespace

void ElementoTexto::defineFonte(const QFont &f)
{
    fonte_ = fonteComum(f);
    fontePropria_ = true;
}

namespace {

// t without the characters at its end that make it wider than largura: the longest start
// of t no wider than largura, as largura() measures it.  Its width goes to medida; whether
// what is kept holds a "\r" or a "\n" to retorno and quebra.
void cortaAteLargura(const MedidaFonte &m, QString &t, double largura, double &medida, bool &retorno, bool &quebra)
{
    // Each character's advance added in turn, as largura() adds them: the sums of the
    // starts of t, of which the longest that fits is kept; the line breaks noted on the way
    // (one pass over the text).
    // Read without a write access: t often shares its data (a field's text kept from the
    // row before), which a write access would copy.
    const char16_t *c = reinterpret_cast<const char16_t *>(t.constData());
    const qsizetype tamanho = t.size();
    double w = 0;
    qsizetype n = 0;
    bool simples = true;
    char16_t controles = 0;   // bit 1: a "\r" kept, bit 2: a "\n"
    for (; n < tamanho; ++n) {
        const char16_t u = c[n];
        double a;
        if (u < 256) {
            a = m.avanco(QChar(u));
            if (u < 14)
                controles |= u == u'\r' ? 1 : u == u'\n' ? 2 : 0;
        } else if (QChar::isSurrogate(u)) {
            simples = false;
            break;
        } else {
            a = m.avanco(QChar(u));
        }
        const double proxima = w + a;
        if (proxima > largura)
            break;
        w = proxima;
    }
    // A character outside the basic plane anywhere in the text (past the cut too) takes
    // the long way.
    for (qsizetype k = n; simples && k < tamanho; ++k)
        simples = !QChar::isSurrogate(c[k]);
    if (!simples) {
        // A character outside the basic plane is measured as a pair: the text is measured
        // whole after each character taken away.
        while (!t.isEmpty() && m.largura(t) > largura)
            t.chop(1);
        medida = m.largura(t);
        retorno = t.contains(QLatin1Char('\r'));
        quebra = t.contains(QLatin1Char('\n'));
        return;
    }
    if (n < tamanho)
        t.truncate(n);
    medida = w;
    retorno = controles & 1;
    quebra = controles & 2;
}

// The lines of t with letters that are wider than largura, cut at their last whole
// character that fits.  medida: t's width when it is known (negative when not);
// variasLinhas: whether t holds a line break.
QString cortaNaCaixa(const MedidaFonte &m, const QString &t, double largura, double medida, bool variasLinhas)
{
    const auto corta = [&](QStringView linha) -> QString {
        if (m.largura(linha) <= largura + FOLGA_TEXTO
            || std::none_of(linha.begin(), linha.end(), [](QChar ch) { return ch.isLetter(); }))
            return linha.toString();
        return m.corta(linha.toString(), largura + FOLGA_TEXTO);
    };
    if (!variasLinhas)
        return (medida >= 0 ? medida : m.largura(t)) <= largura + FOLGA_TEXTO ? t : corta(t);
    QStringList linhas;
    for (const QStringView l : QStringView(t).split(QLatin1Char('\n')))
        linhas << corta(l);
    return linhas.join(QLatin1Char('\n'));
}

} // namespace

// One printing of a text element: the text after the print handler, the font it prints in
// (the element's own as it is; a copy only when it has none, the report's, or when its size
// is reduced to fit) and what was measured of them.
class ElementoTexto::TextoDisposto
{
public:
    // inicial: the memory the text is written in (see textoEm).
    TextoDisposto(ElementoTexto &e, ContextoDisposicao &c, QString &&inicial) : e_(e), c_(c), t(std::move(inicial))
    {
        e.textoEm(t);
        if (e.aoImprimir_)
            e.aoImprimir_(e, t);
        if (!e.fontePropria_)
            copia = e.fonte();
        fp = copia ? &*copia : &e.fonte_;
    }

    // The font's measures, looked up once (again only when the font changes).
    MedidaGuardada &medidas()
    {
        if (!medidaF_)
            medidaF_ = &c_.medida(*fp);
        return *medidaF_;
    }

    // The text cut to the element's cortaAte (the last cut's answer taken again for the
    // same text, limit and font), its line breaks found (one look for either kind), and a
    // "\r" or "\r\n" made a "\n".
    void cortaEAchaQuebras()
    {
        if (e_.cortaAte_ >= 0 && !t.isEmpty())
            cortaAteOLimite();
        else
            procuraQuebras();
        if (retorno) {
            t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
            quebra = true;
            medida = -1;
        }
    }

    // A one-line text wider than the box in a font half a point smaller at a time, down to
    // the element's reduzAte.
    void reduzParaCaber(double largura)
    {
        if (e_.reduzAte_ <= 0 || t.isEmpty() || quebra || fp->pointSizeF() <= e_.reduzAte_)
            return;
        while (medidas().largura(t) > largura + FOLGA_TEXTO && fp->pointSizeF() - 0.5 >= e_.reduzAte_) {
            if (!copia) {
                copia = *fp;
                fp = &*copia;
            }
            copia->setPointSizeF(copia->pointSizeF() - 0.5);
            medidaF_ = nullptr;
            medida = -1;
        }
    }

    // The box g sized to the lines (autoTamanho), placed in the band by the alignment
    // (alinhaNaBanda) and grown to hold every line (estica, the band's need noted in d).
    void ajustaCaixa(QRectF &g, const QStringList &linhas, MedidaGuardada *m, bool autoTamanho, Disposicao &d) const
    {
        if (autoTamanho) {
            double w = 0;
            for (const QString &l : linhas)
                w = std::max(w, m->largura(l));
            switch (e_.alinhamento_) {
            case Alinhamento::Esquerda:
                g.setWidth(w);
                break;
            case Alinhamento::Direita:
                g.setLeft(g.right() - w);
                break;
            case Alinhamento::Centro: {
                const double centro = g.center().x();
                g.setLeft(centro - w / 2);
                g.setWidth(w);
                break;
            }
            }
        }
        if (e_.alinhaNaBanda_) {
            switch (e_.alinhamento_) {
            case Alinhamento::Esquerda:
                g.moveLeft(0);
                break;
            case Alinhamento::Direita:
                g.moveLeft(c_.larguraBanda - g.width());
                break;
            case Alinhamento::Centro:
                g.moveLeft((c_.larguraBanda - g.width()) / 2);
                break;
            }
        }
        if (e_.estica_) {
            const double necessaria = linhas.size() * m->entrelinha();
            if (necessaria > g.height())
                g.setHeight(necessaria);
            d.alturaNecessaria = std::max(d.alturaNecessaria, g.bottom());
        }
    }

    // The item goes into the page's list with its font and text.  A font's copies count
    // their users, every count a locked write, and QFont has no move of its own: the
    // element's own item of the page before, when there is one, already holds its font
    // and name and is set again in place of a new one.
    // livre: the slot found before the text was made (Disposicao::itemLivre), its text taken.
    void poeNaPagina(Disposicao &d, ItemPagina *livre, const QRectF &g, QString texto)
    {
        const Qt::Alignment alinhamento = e_.alinhamento_ == Alinhamento::Direita ? Qt::AlignRight
                                          : e_.alinhamento_ == Alinhamento::Centro ? Qt::AlignHCenter
                                                                                   : Qt::AlignLeft;
        if (livre) {
            // An item of the page before, most often this element's own: its font and name are
            // already these, and stay (no count moves); every field is set.
            livre->tipo = TipoItem::Texto;
            livre->ret = g;
            livre->texto = std::move(texto);
            if (!ContextoDisposicao::mesmosBytes(livre->fonte, *fp))
                livre->fonte = *fp;
            livre->cor = e_.corFonte_;
            livre->preenchimento = e_.corFundo_;
            livre->espessura = 1.0;
            livre->alinhamento = alinhamento;
            if (!livre->imagem.isNull())
                livre->imagem = QImage();
            const QString &nome = e_.nomeElemento();
            if (livre->origem.constData() != nome.constData() || livre->origem.size() != nome.size())
                livre->origem = nome;
            d.ocupa();
        } else {
            d.acrescenta(ItemPagina{TipoItem::Texto, g, std::move(texto), copia ? std::move(*copia) : *fp, e_.corFonte_,
                                    e_.corFundo_, 1.0, alinhamento, QImage(), e_.nomeElemento()});
        }
    }

    // A line in its own box, its font the element's own, into a slot (see poeNaPagina): the
    // text is cut at the box when it must be and moved into the slot.
    void poeNoLugar(Disposicao &d, ItemPagina &livre, const QRectF &g)
    {
        if (e_.cortaNoCaractere_ && !t.isEmpty() && (quebra || medida < 0 || medida > g.width() + FOLGA_TEXTO))
            t = cortaNaCaixa(medidas().medida(), t, g.width(), medida, quebra);
        livre.tipo = TipoItem::Texto;
        livre.ret = g;
        livre.texto.swap(t);
        if (!ContextoDisposicao::mesmosBytes(livre.fonte, *fp))
            livre.fonte = *fp;
        livre.cor = e_.corFonte_;
        livre.preenchimento = e_.corFundo_;
        livre.espessura = 1.0;
        livre.alinhamento = e_.alinhamento_ == Alinhamento::Direita  ? Qt::AlignRight
                            : e_.alinhamento_ == Alinhamento::Centro ? Qt::AlignHCenter
                                                                     : Qt::AlignLeft;
        if (!livre.imagem.isNull())
            livre.imagem = QImage();
        const QString &nome = e_.nomeElemento();
        if (livre.origem.constData() != nome.constData() || livre.origem.size() != nome.size())
            livre.origem = nome;
        d.ocupa();
    }

private:
    void procuraQuebras()
    {
        for (const QChar ch : std::as_const(t)) {
            if (ch.unicode() == u'\r')
                retorno = true;
            else if (ch.unicode() == u'\n')
                quebra = true;
        }
    }

    // The cut to cortaAte, or the last one's answer when the text, limit and font are the
    // same.
    void cortaAteOLimite()
    {
        const qsizetype n = t.size();
        if (cabeSemMedir(n))
            return;
        CorteGuardado &g = e_.corte_;
        const bool mesmoTexto = qsizetype(g.entrada.size()) == n
                                && std::memcmp(g.entrada.data(), t.constData(), size_t(n) * sizeof(char16_t)) == 0;
        if (g.valido && mesmoTexto && g.ate == e_.cortaAte_ && ContextoDisposicao::mesmosBytes(g.fonte, *fp)) {
            if (g.fica < n)
                t.truncate(g.fica);
            medida = g.medida;
            retorno = g.retorno;
            quebra = g.quebra;
            return;
        }
        g.entrada.assign(reinterpret_cast<const char16_t *>(t.constData()), size_t(n));
        cortaAteLargura(medidas().medida(), t, e_.cortaAte_, medida, retorno, quebra);
        g.fica = t.size();
        if (!ContextoDisposicao::mesmosBytes(g.fonte, *fp))
            g.fonte = *fp;
        g.ate = e_.cortaAte_;
        g.medida = medida;
        g.retorno = retorno;
        g.quebra = quebra;
        g.valido = true;
    }

    // A text of n characters of U+0000..U+00FF that could not pass the limit even if each
    // were the font's widest (most cells of a listing: a date, an amount, a short code) is
    // not measured: medida is then that bound, no less than its width, which every reader
    // of medida takes for "fits" only within the box (see cortaNaCaixa).  Its line
    // breaks are still looked for.
    bool cabeSemMedir(qsizetype n)
    {
        // The most characters that fit so, found once for the element's font and limit.
        CorteGuardado &g = e_.corte_;
        if (!(g.limiteFeito && g.ateLimite == e_.cortaAte_ && ContextoDisposicao::mesmosBytes(g.fonteLimite, *fp))) {
            const double maximo = medidas().medida().avancoMaximoLatin();
            // A margin for the rounding of the sum that measuring adds up.
            g.caracteres = maximo > 0 ? qsizetype(std::max(0.0, std::min((e_.cortaAte_ - 1e-6) / maximo, 1e9))) : 0;
            while (g.caracteres > 0 && double(g.caracteres) * maximo + 1e-6 > e_.cortaAte_)
                --g.caracteres;
            g.maximo = maximo;
            g.ateLimite = e_.cortaAte_;
            if (!ContextoDisposicao::mesmosBytes(g.fonteLimite, *fp))
                g.fonteLimite = *fp;
            g.limiteFeito = true;
        }
        if (n > g.caracteres)
            return false;
        const char16_t *c = reinterpret_cast<const char16_t *>(t.constData());
        qsizetype i = 0;
        bool largo = false, controle = false;
#if defined(__SSE2__)
        // Eight characters at a time: any above U+00FF, any below U+000E (a character from
        // U+8000 on counts as both, being negative to the signed compare).
        if (n >= 8) {
            __m128i ou = _mm_setzero_si128(), baixo = _mm_setzero_si128();
            const __m128i quatorze = _mm_set1_epi16(14);
            for (; i + 8 <= n; i += 8) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(c + i));
                ou = _mm_or_si128(ou, v);
                baixo = _mm_or_si128(baixo, _mm_cmplt_epi16(v, quatorze));
            }
            largo = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(ou, _mm_set1_epi16(short(0xFF00))), _mm_setzero_si128()))
                    != 0xFFFF;
            controle = _mm_movemask_epi8(baixo) != 0;
        }
#endif
        char16_t ou = 0;
        for (; i < n; ++i) {
            ou |= c[i];
            controle |= c[i] < 14;
        }
        if (largo || ou > 0xFF)
            return false;
        if (controle)
            procuraQuebras();
        medida = double(n) * g.maximo;
        return true;
    }

    ElementoTexto &e_;
    ContextoDisposicao &c_;
    MedidaGuardada *medidaF_ = nullptr;

public:
    QString t;
    std::optional<QFont> copia;
    const QFont *fp = nullptr;
    double medida = -1;   // t's width in the font, once measured
    bool retorno = false, quebra = false;
};

void ElementoTexto::dispoe(ContextoDisposicao &c, Disposicao &d)
{
    // The slot of the item, found first: the text is written in its text's memory.
    ItemPagina *livre = d.itemLivre(nomeElemento());
    QString memoria;
    if (livre)
        memoria.swap(livre->texto);
    TextoDisposto x(*this, c, std::move(memoria));
    x.cortaEAchaQuebras();

    // A listing's cell: one line in its box as drawn, in the element's own font, into a slot
    // of the page before (nothing measured, moved or framed).
    if (livre && fontePropria_ && !autoTamanho_ && !quebraLinha_ && !estica_ && !alinhaNaBanda_ && reduzAte_ <= 0
        && !moldura().alguma())
        return x.poeNoLugar(d, *livre, geometria());

    QRectF g = geometria();
    // A text that wraps keeps the width of its box: wrapping wins over sizing to the text.
    const bool autoTamanho = autoTamanho_ && !quebraLinha_;
    // Text that wraps keeps inside the band (the margins): a box drawn past the right
    // edge wraps at the edge.
    if (quebraLinha_ && c.larguraBanda > 0 && g.right() > c.larguraBanda && g.left() < c.larguraBanda)
        g.setRight(c.larguraBanda);
    const bool medir = autoTamanho || quebraLinha_ || estica_;
    MedidaGuardada *m = medir ? &x.medidas() : nullptr;
    QStringList linhas;
    if (!medir) {
        x.reduzParaCaber(g.width());
        // A single line already measured within the box stays as it is.
        if (cortaNoCaractere_ && !x.t.isEmpty() && (x.quebra || x.medida < 0 || x.medida > g.width() + FOLGA_TEXTO))
            x.t = cortaNaCaixa(x.medidas().medida(), x.t, g.width(), x.medida, x.quebra);
    } else if (quebraLinha_) {
        linhas = m->quebra(x.t, g.width());
    } else {
        linhas = x.t.split(QLatin1Char('\n'));
    }
    x.ajustaCaixa(g, linhas, m, autoTamanho, d);
    x.poeNaPagina(d, livre, g, medir ? linhas.join(QLatin1Char('\n')) : std::move(x.t));
    if (moldura().alguma())
        dispoeMoldura(g, d);
}

Rotulo::Rotulo(Banda *banda, const QString &nome, const QRectF &geometria, const QString &caption)
    : ElementoTexto(banda, nome, geometria), caption_(caption)
{
    // A label is as wide as its caption unless told otherwise, so it is never cut short
    // and its box never reaches over the value beside it.
    defineAutoTamanho(true);
}

CampoBD::CampoBD(Banda *banda, const QString &nome, const QRectF &geometria, db::FonteDados *fonte,
                 const QString &campo, const QString &formato)
    : ElementoTexto(banda, nome, geometria), fonteDados_(fonte), campo_(campo), formato_(formato)
{
    defineCortaNoCaractere(true);
}

int CampoBD::posicao() const
{
    const quint64 g = fonteDados_->geracaoCampos();
    if (g == 0)
        return -1;
    if (g != geracao_) {
        posicao_ = fonteDados_->posicaoCampo(campo_);
        geracao_ = g;
    }
    return posicao_;
}

QString CampoBD::texto() const
{
    // By the position found once; by name when the source has none (a missing field is
    // then reported by the source, naming it).
    if (FonteAtiva(fonteDados_) && !NoFim(fonteDados_)) {
        const int p = posicao();
        if (p >= 0) {
            if (formato_.isEmpty()) {
                fonteDados_->textoNaPosicaoEm(p, ultimoTexto_);
                return ultimoTexto_;
            }
            // A fixed-point value (the money columns) formatted from its count, without a
            // QVariant between; AplicaFormato gives the same text.
            qint64 bruto = 0;
            const int fixo = fonteDados_->fixoNaPosicao(p, bruto);
            if (fixo == 0)
                return QString();
            if (fixo > 0)
                return textoFixo(bruto);
            return AplicaFormato(fonteDados_->valorNaPosicao(p), formato_);
        }
    }
    if (formato_.isEmpty())
        return TextoDoCampoDe(fonteDados_, campo_);
    return AplicaFormato(ValorDoCampoDe(fonteDados_, campo_), formato_);
}

const QString &CampoBD::textoFixo(qint64 bruto) const
{
    if (!ultimoFixo_.valido || ultimoFixo_.bruto != bruto) {
        ultimoFixo_.texto = Fixo::deBruto(bruto).formata(formato_);
        ultimoFixo_.bruto = bruto;
        ultimoFixo_.valido = true;
    }
    return ultimoFixo_.texto;
}

void CampoBD::textoEm(QString &t) const
{
    // As texto(), the text written into t's memory.
    if (FonteAtiva(fonteDados_) && !NoFim(fonteDados_)) {
        const int p = posicao();
        if (p >= 0) {
            if (formato_.isEmpty()) {
                fonteDados_->textoNaPosicaoEm(p, t);
                return;
            }
            qint64 bruto = 0;
            const int fixo = fonteDados_->fixoNaPosicao(p, bruto);
            if (fixo > 0) {
                // The value of the row above: its text again; another: formatted into t,
                // and kept.
                if (ultimoFixo_.valido && ultimoFixo_.bruto == bruto) {
                    CopiaNoLugar(t, ultimoFixo_.texto);
                } else {
                    Fixo::deBruto(bruto).formataEm(formato_, t);
                    CopiaNoLugar(ultimoFixo_.texto, t);
                    ultimoFixo_.bruto = bruto;
                    ultimoFixo_.valido = true;
                }
            } else if (fixo < 0)
                t = AplicaFormato(fonteDados_->valorNaPosicao(p), formato_);
            else if (t.isDetached())
                t.truncate(0);   // no value: no text (its memory kept)
            else
                t = QString();
            return;
        }
    }
    t = texto();
}

Expressao::Expressao(Banda *banda, const QString &nome, const QRectF &geometria,
                     std::function<QString()> calcula)
    : ElementoTexto(banda, nome, geometria), calcula_(std::move(calcula))
{
}

DadoSistema::DadoSistema(Banda *banda, const QString &nome, const QRectF &geometria,
                         TipoDadoSistema tipo, const QString &textoFixo)
    : ElementoTexto(banda, nome, geometria), tipo_(tipo), textoFixo_(textoFixo)
{
}

namespace {

// The moment of a preparation in a pattern: the page header shows the same date and time on
// every page, and formatting them cost more than the rest of the header.  The texts made
// last are kept (a header has a date and a time, or a few patterns of them), by what the
// pattern reads of the moment: its date and its time of day.
QString momentoFormatado(const QDateTime &momento, const QString &padrao)
{
    struct Feito {
        QDate dia;
        QTime hora;
        QString padrao;
        QString texto;
    };
    constexpr int FEITOS = 4;
    thread_local Feito feitos[FEITOS];
    thread_local int proximo = 0;
    const QDate dia = momento.date();
    const QTime hora = momento.time();
    for (const Feito &f : feitos)
        if (!f.padrao.isNull() && f.dia == dia && f.hora == hora && f.padrao == padrao)
            return f.texto;
    Feito &f = feitos[proximo];
    proximo = (proximo + 1) % FEITOS;
    f.dia = dia;
    f.hora = hora;
    f.padrao = padrao;
    f.texto = FormataDataHora(momento, padrao);
    return f.texto;
}

} // namespace

QString DadoSistema::texto() const
{
    const Relatorio *r = relatorio();
    if (!r)
        return textoFixo_;
    auto padrao = [this](const char *p) { return formato_.isEmpty() ? QString::fromLatin1(p) : formato_; };
    switch (tipo_) {
    case TipoDadoSistema::Data:
        return textoFixo_ + momentoFormatado(r->momento(), padrao("dd/mm/yy"));
    case TipoDadoSistema::Hora:
        return textoFixo_ + momentoFormatado(r->momento(), padrao("hh:nn:ss"));
    case TipoDadoSistema::DataHora:
        return textoFixo_ + momentoFormatado(r->momento(), padrao("dd/mm/yy hh:nn:ss"));
    case TipoDadoSistema::Pagina:
        return textoFixo_ + QString::number(r->paginaAtual());
    case TipoDadoSistema::NumeroDetalhe:
        return textoFixo_ + QString::number(r->numeroDetalhe());
    case TipoDadoSistema::Titulo:
        return textoFixo_ + r->titulo();
    }
    return textoFixo_;
}

// ----------------------------------------------------------------------------------------
// Shapes and pictures

Forma::Forma(Banda *banda, const QString &nome, const QRectF &geometria, TipoForma tipo)
    : Elemento(banda, nome, geometria), tipo_(tipo)
{
}

void Forma::dispoe(ContextoDisposicao &, Disposicao &d)
{
    const QRectF g = geometria();
    ItemPagina base;
    base.cor = corCaneta_;
    base.espessura = espessura_;
    base.origem = nomeElemento();
    auto linha = [&](QPointF a, QPointF b) {
        ItemPagina i = base;
        i.tipo = TipoItem::Linha;
        i.ret = QRectF(a, b);
        d.acrescenta(std::move(i));
    };
    switch (tipo_) {
    case TipoForma::Retangulo:
    case TipoForma::Elipse: {
        ItemPagina i = base;
        i.tipo = tipo_ == TipoForma::Retangulo ? TipoItem::Retangulo : TipoItem::Elipse;
        i.ret = g;
        i.preenchimento = preenchimento_;
        d.acrescenta(std::move(i));
        break;
    }
    case TipoForma::LinhaHorizontal:
        linha(QPointF(g.left(), g.center().y()), QPointF(g.right(), g.center().y()));
        break;
    case TipoForma::LinhaVertical:
        linha(QPointF(g.center().x(), g.top()), QPointF(g.center().x(), g.bottom()));
        break;
    case TipoForma::TopoEBase:
        linha(g.topLeft(), g.topRight());
        linha(g.bottomLeft(), g.bottomRight());
        break;
    case TipoForma::Laterais:
        linha(g.topLeft(), g.bottomLeft());
        linha(g.topRight(), g.bottomRight());
        break;
    }
    dispoeMoldura(g, d);
}

Imagem::Imagem(Banda *banda, const QString &nome, const QRectF &geometria, const QImage &imagem)
    : Elemento(banda, nome, geometria), imagem_(imagem)
{
}

void Imagem::defineCampo(db::FonteDados *fonte, const QString &campo)
{
    fonteDados_ = fonte;
    campo_ = campo;
}

void Imagem::dispoe(ContextoDisposicao &, Disposicao &d)
{
    QImage img = imagem_;
    if (fonteDados_) {
        const QVariant v = ValorDoCampoDe(fonteDados_, campo_);
        img = v.typeId() == QMetaType::QImage ? v.value<QImage>() : QImage::fromData(v.toByteArray());
    }
    const QRectF g = geometria();
    if (!img.isNull() && g.width() > 0 && g.height() > 0) {
        QRectF r;
        if (estica_ && !proporcional_) {
            r = g;
        } else {
            QSizeF tamanho(img.width(), img.height());
            if (estica_ || tamanho.width() > g.width() || tamanho.height() > g.height())
                tamanho.scale(g.size(), Qt::KeepAspectRatio);
            r = QRectF(g.topLeft(), tamanho);
            if (centraliza_ || estica_)
                r.moveCenter(g.center());
        }
        ItemPagina i;
        i.tipo = TipoItem::Imagem;
        i.ret = r;
        i.imagem = img;
        i.origem = nomeElemento();
        d.acrescenta(std::move(i));
    }
    dispoeMoldura(g, d);
}

// ----------------------------------------------------------------------------------------
// Bands

Banda::Banda(Relatorio *relatorio, TipoBanda tipo, const QString &nome, double altura)
    : QObject(relatorio), relatorio_(relatorio), tipo_(tipo), altura_(altura)
{
    setObjectName(nome);
    relatorio_->registraBanda(this);
}

Banda::~Banda()
{
    if (relatorio_)
        relatorio_->removeBanda(this);
    if (pai_ && pai_->filha_ == this)
        pai_->filha_ = nullptr;
    if (filha_ && filha_->pai_ == this)
        filha_->pai_ = nullptr;
}

Banda *Banda::criaFilha(const QString &nome, double altura)
{
    Banda *f = new Banda(relatorio_, TipoBanda::Filha, nome, altura);
    if (filha_)
        filha_->pai_ = nullptr;
    filha_ = f;
    f->pai_ = this;
    return f;
}

QList<Elemento *> Banda::elementos() const
{
    QList<Elemento *> r;
    for (QObject *o : children())
        if (auto *e = qobject_cast<Elemento *>(o))
            r << e;
    return r;
}

const std::vector<Elemento *> &Banda::elementosGuardados() const
{
    if (!elementosValidos_) {
        elementosGuardados_.clear();
        for (QObject *o : children())
            if (auto *e = qobject_cast<Elemento *>(o))
                elementosGuardados_.push_back(e);
        elementosValidos_ = true;
    }
    return elementosGuardados_;
}

void Banda::childEvent(QChildEvent *e)
{
    if (e->added() || e->removed())
        elementosValidos_ = false;
    QObject::childEvent(e);
}

Elemento *Banda::elemento(const QString &nome) const
{
    for (QObject *o : children())
        if (auto *e = qobject_cast<Elemento *>(o); e && e->objectName().compare(nome, Qt::CaseInsensitive) == 0)
            return e;
    return nullptr;
}

Rotulo *Banda::criaRotulo(const QString &nome, const QRectF &g, const QString &caption)
{
    return new Rotulo(this, nome, g, caption);
}

CampoBD *Banda::criaCampo(const QString &nome, const QRectF &g, db::FonteDados *fonte,
                          const QString &campo, const QString &formato)
{
    return new CampoBD(this, nome, g, fonte, campo, formato);
}

Expressao *Banda::criaExpressao(const QString &nome, const QRectF &g, std::function<QString()> calcula)
{
    return new Expressao(this, nome, g, std::move(calcula));
}

DadoSistema *Banda::criaDadoSistema(const QString &nome, const QRectF &g, TipoDadoSistema tipo,
                                    const QString &textoFixo)
{
    return new DadoSistema(this, nome, g, tipo, textoFixo);
}

Forma *Banda::criaForma(const QString &nome, const QRectF &g, TipoForma tipo)
{
    return new Forma(this, nome, g, tipo);
}

Imagem *Banda::criaImagem(const QString &nome, const QRectF &g, const QImage &imagem)
{
    return new Imagem(this, nome, g, imagem);
}

void Banda::executaAntesImprimir(bool &imprime)
{
    if (antesImprimir_)
        antesImprimir_(*this, imprime);
}

void Banda::executaDepoisImprimir(bool impressa)
{
    if (depoisImprimir_)
        depoisImprimir_(*this, impressa);
}

BandaGrupo::BandaGrupo(Relatorio *relatorio, const QString &nome, double altura, SubDetalhe *mestre)
    : Banda(relatorio, TipoBanda::CabecalhoGrupo, nome, altura), mestre_(mestre)
{
}

void BandaGrupo::defineCampo(db::FonteDados *fonte, const QString &campo)
{
    expressao_ = [fonte, campo] { return ValorDoCampoDe(fonte, campo); };
}

Banda *BandaGrupo::criaRodape(const QString &nome, double altura)
{
    rodape_ = new Banda(relatorio(), TipoBanda::RodapeGrupo, nome, altura);
    return rodape_;
}

SubDetalhe::SubDetalhe(Relatorio *relatorio, const QString &nome, double altura, db::FonteDados *fonte,
                       SubDetalhe *mestre)
    : Banda(relatorio, TipoBanda::SubDetalhe, nome, altura), fonteDados_(fonte), mestre_(mestre)
{
}

Banda *SubDetalhe::criaCabecalho(const QString &nome, double altura)
{
    cabecalho_ = new Banda(relatorio(), TipoBanda::CabecalhoGrupo, nome, altura);
    return cabecalho_;
}

Banda *SubDetalhe::criaRodape(const QString &nome, double altura)
{
    rodape_ = new Banda(relatorio(), TipoBanda::RodapeGrupo, nome, altura);
    return rodape_;
}

} // namespace vx::rel
