// The report and its layout into pages.

#include "reporting/relatorio.h"

#include "core/relogio.h"
#include "core/ui/modal.h"
#include "reporting/dados_relatorio.h"
#include "reporting/fontes.h"
#include "reporting/pintor.h"
#include "reporting/relatorio_p.h"
#include "reporting/saida_impressao.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <deque>
#include <vector>

namespace vx::rel {

namespace {

constexpr double FOLGA = 0.01;  // units; rounding of the sums of band heights

QPageSize::PageSizeId idPapel(Papel p)
{
    switch (p) {
    case Papel::A4: return QPageSize::A4;
    case Papel::Carta: return QPageSize::Letter;
    case Papel::Oficio: return QPageSize::Legal;
    }
    return QPageSize::A4;
}

bool temFundo(const QColor &c)
{
    // White made once: every band printed asks.
    static const QColor branco(Qt::white);
    return c.isValid() && c.alpha() > 0 && c != branco;
}

} // namespace

// ----------------------------------------------------------------------------------------
// The layout of one preparation.

class Motor
{
public:
    explicit Motor(Relatorio &r) : r_(r), doc_(r.documento_) {}
    bool executa();

private:
    enum class Fluxo {
        Fixo,     // page header, title, column header, page footer: never break
        Coluna,   // the detail level, in the current column
        Largo     // the summary: the whole width, below the longest column
    };

    Pagina &pagina() { return doc_.paginas.last(); }
    // The page's items end at fim_ (see Disposicao); what lies past it, of a page before,
    // is dropped when the page is done.
    void soltaSobras();
    void novaPagina();
    void fechaPagina(bool ultima);
    void proximaColuna();
    void imprimeCadeia(Banda *b, Fluxo fluxo, bool conteudo = true);
    bool imprimeBanda(Banda *b, Fluxo fluxo, bool conteudo);
    double dispoe(Banda *b, double largura, bool soDaPagina, std::vector<Elemento *> &autores);
    void emite(Banda *b, qsizetype inicio, double x, double y, double largura, double altura);
    void imprimeNivel(SubDetalhe *s);
    double xColuna() const;
    double alturaCadeia(Banda *b) const;

    bool parar() const { return r_.cancelado_; }

    Relatorio &r_;
    Documento &doc_;
    ContextoDisposicao contexto_;

    QSizeF tamanho_;
    double margemSup_ = 0, margemInf_ = 0, margemEsq_ = 0;
    double larguraUtil_ = 0, larguraColuna_ = 0, espaco_ = 0;
    double limite_ = 0;         // the top of the page footer
    int colunas_ = 1;

    double y_ = 0;
    double topoColunas_ = 0;
    double fundoColunas_ = 0;   // the lowest point reached by any column on this page
    int coluna_ = 0;
    bool conteudoPagina_ = false;   // something of the detail level is on this page
    bool conteudoColuna_ = false;   // ... in the current column
    QElapsedTimer eventos_;         // since the application last processed its events
    QList<BandaGrupo *> grupos_;
    QList<SubDetalhe *> subs_;
    // The element that made each item of a band being printed, one list per depth (a band
    // that goes to a new page prints the page's header bands before it), kept from band to
    // band (a deque: a list stays where it is while deeper ones are added).
    std::deque<std::vector<Elemento *>> autores_;
    size_t profundidade_ = 0;
    qsizetype fim_ = 0;             // the end of the page's items in its list
    qsizetype velhos_ = 0;          // the items of a page before not yet passed
    bool aberta_ = false;           // a page of this run is being made
};

void Motor::soltaSobras()
{
    if (!aberta_)
        return;
    aberta_ = false;
    QList<ItemPagina> &itens = pagina().itens;
    if (itens.size() > fim_)
        itens.resize(fim_);
    velhos_ = fim_;
}

double Motor::alturaCadeia(Banda *b) const
{
    double h = 0;
    for (; b; b = b->filha())
        if (b->habilitada() && b->altura() > 0)
            h += b->altura();
    return h;
}

double Motor::xColuna() const
{
    return margemEsq_ + coluna_ * (larguraColuna_ + espaco_);
}

bool Motor::executa()
{
    InstalaSubstituicoesFontes();
    doc_.limpa();
    r_.paginaAtual_ = 0;
    r_.numeroDetalhe_ = 0;
    r_.momento_ = AgoraLocal();
    // Every row of the run reckons with the day of that one reading of the clock (days
    // late, due today), whichever day it ends in.
    const DiaFixo dia(r_.momento_.date());

    bool imprime = true;
    r_.antesImprimir(imprime);
    doc_.titulo = r_.titulo();
    if (!imprime || parar())
        return false;

    tamanho_ = r_.tamanhoPagina();
    const Margens m = r_.margens();
    margemSup_ = MmParaUnidades(m.superior);
    margemInf_ = MmParaUnidades(m.inferior);
    margemEsq_ = MmParaUnidades(m.esquerda);
    larguraUtil_ = r_.larguraUtil();
    larguraColuna_ = r_.larguraColuna();
    espaco_ = MmParaUnidades(r_.espacoColunas());
    colunas_ = r_.colunas();
    limite_ = tamanho_.height() - margemInf_ - alturaCadeia(r_.bandaRodapePagina());
    contexto_.relatorio = &r_;
    grupos_ = r_.grupos();
    subs_ = r_.subDetalhes();

    db::FonteDados *fonte = r_.fonteDados();
    if (fonte && !r_.imprimeVazio()) {
        bool vazio = !FonteAtiva(fonte);
        if (!vazio) {
            VaiPrimeiro(fonte);
            vazio = NoFim(fonte);
        }
        if (vazio) {
            r_.depoisImprimir();
            return true;
        }
    }

    // However the run ends, no page keeps the slots past its items.
    struct Sobras {
        Motor &m;
        ~Sobras() { m.soltaSobras(); }
    } sobras{*this};
    novaPagina();
    imprimeNivel(nullptr);
    if (!parar()) {
        imprimeCadeia(r_.bandaSumario(), Fluxo::Largo);
        fechaPagina(true);
    }
    if (parar())
        return false;
    r_.depoisImprimir();
    return true;
}

void Motor::novaPagina()
{
    if (!doc_.paginas.isEmpty())
        fechaPagina(false);
    if (parar())
        return;
    // An empty page: the page list gives it the room the page before took.
    Pagina p;
    p.tamanho = tamanho_;
    doc_.paginas.append(std::move(p));
    // The list of the page the page list gave back: its items are the slots of this page's.
    Pagina &nova = pagina();
    ItensDevolvidos &devolvidos = ItensDevolvidosDaThread();
    if (nova.itens.isEmpty() && !devolvidos.itens.isEmpty())
        nova.itens.swap(devolvidos.itens);
    fim_ = 0;
    velhos_ = 0;
    aberta_ = true;
    r_.paginaAtual_ = int(doc_.paginas.size());
    y_ = margemSup_;
    if (r_.paginaAtual_ > 1 || r_.cabecalhoPrimeiraPagina())
        imprimeCadeia(r_.bandaCabecalhoPagina(), Fluxo::Fixo);
    if (r_.paginaAtual_ == 1)
        imprimeCadeia(r_.bandaTitulo(), Fluxo::Fixo);
    topoColunas_ = y_;
    fundoColunas_ = y_;
    coluna_ = 0;
    conteudoPagina_ = false;
    conteudoColuna_ = false;
    imprimeCadeia(r_.bandaCabecalhoColuna(), Fluxo::Coluna, false);
}

void Motor::fechaPagina(bool ultima)
{
    if (!ultima || r_.rodapeUltimaPagina()) {
        y_ = limite_;
        imprimeCadeia(r_.bandaRodapePagina(), Fluxo::Fixo);
    }
    soltaSobras();
    emit r_.paginaPronta(r_.paginaAtual_);
    // The application answers the user (closing the preview, scrolling) while the pages are
    // made: after the first page, then some twenty times a second; painting the window after
    // every page would cost more than making the page.
    if (r_.processaEventos_ && (!eventos_.isValid() || eventos_.elapsed() >= 50)) {
        QCoreApplication::processEvents();
        eventos_.start();
    }
}

void Motor::proximaColuna()
{
    if (coluna_ + 1 < colunas_) {
        ++coluna_;
        y_ = topoColunas_;
        conteudoColuna_ = false;
        imprimeCadeia(r_.bandaCabecalhoColuna(), Fluxo::Coluna, false);
    } else {
        novaPagina();
    }
}

void Motor::imprimeCadeia(Banda *b, Fluxo fluxo, bool conteudo)
{
    for (; b && !parar(); b = b->filha())
        imprimeBanda(b, fluxo, conteudo);
}

// Lays out the band's elements (only those that show the page number when soDaPagina) at
// the end of the page's items; autores gets the element of each item.  The height the
// stretched elements need.
double Motor::dispoe(Banda *b, double largura, bool soDaPagina, std::vector<Elemento *> &autores)
{
    Disposicao d(pagina().itens, fim_, velhos_);
    contexto_.larguraBanda = largura;
    const qsizetype inicio = fim_;
    const size_t antes = autores.size();
    for (Elemento *e : b->elementosGuardados()) {
        if (e->habilitado() && (!soDaPagina || e->dependeDaPagina())) {
            e->dispoe(contexto_, d);
            for (size_t k = antes + size_t(fim_ - inicio); autores.size() < k;)
                autores.push_back(e);
        }
    }
    return d.alturaNecessaria;
}

bool Motor::imprimeBanda(Banda *b, Fluxo fluxo, bool conteudo)
{
    if (!b->habilitada())
        return false;
    bool imprime = true;
    b->executaAntesImprimir(imprime);
    if (!imprime || !b->habilitada() || b->altura() <= 0 || parar()) {
        b->executaDepoisImprimir(false);
        return false;
    }

    if (autores_.size() <= profundidade_)
        autores_.resize(profundidade_ + 1);
    std::vector<Elemento *> &autores = autores_[profundidade_];
    autores.clear();
    struct Nivel {
        size_t &p;
        explicit Nivel(size_t &n) : p(n) { ++p; }
        ~Nivel() { --p; }
    } nivel(profundidade_);

    const double largura = fluxo == Fluxo::Coluna ? larguraColuna_ : larguraUtil_;
    qsizetype inicio = fim_;
    const double altura = std::max(b->altura(), dispoe(b, largura, false, autores));
    const int paginaAntes = r_.paginaAtual_;

    enum class Quebra { Nenhuma, Pagina, Coluna } quebra = Quebra::Nenhuma;
    if (fluxo == Fluxo::Coluna) {
        if (conteudo && b->forcaNovaPagina() && conteudoPagina_)
            quebra = Quebra::Pagina;
        else if (conteudo && y_ + altura > limite_ + FOLGA && conteudoColuna_)
            quebra = Quebra::Coluna;
    } else if (fluxo == Fluxo::Largo) {
        y_ = std::max(y_, fundoColunas_);
        if ((b->forcaNovaPagina() && conteudoPagina_) || (y_ + altura > limite_ + FOLGA && y_ > topoColunas_ + FOLGA))
            quebra = Quebra::Pagina;
    }
    if (quebra != Quebra::Nenhuma) {
        // The band's items leave the page they were laid out on while the page (or column)
        // is closed and the next one opened, and come back after that one's headers.
        QList<ItemPagina> &velhos = pagina().itens;
        QList<ItemPagina> pendentes = velhos.mid(inicio, fim_ - inicio);
        fim_ = inicio;
        if (quebra == Quebra::Pagina) {
            novaPagina();
            if (fluxo == Fluxo::Largo)
                y_ = std::max(y_, fundoColunas_);
        } else {
            proximaColuna();
        }
        if (parar())
            return false;
        QList<ItemPagina> &itens = pagina().itens;
        inicio = fim_;
        if (r_.paginaAtual_ != paginaAntes) {
            // Texts that show the page number are made again for the page the band went to.
            std::vector<Elemento *> ficam;
            for (qsizetype k = 0; k < pendentes.size(); ++k)
                if (!autores[size_t(k)]->dependeDaPagina()) {
                    Disposicao::AcrescentaItem(itens, fim_, velhos_, std::move(pendentes[k]));
                    ficam.push_back(autores[size_t(k)]);
                }
            autores = std::move(ficam);
            dispoe(b, largura, true, autores);
        } else {
            for (ItemPagina &i : pendentes)
                Disposicao::AcrescentaItem(itens, fim_, velhos_, std::move(i));
        }
    }
    if (parar()) {
        fim_ = inicio;
        velhos_ = inicio;
        pagina().itens.resize(inicio);
        return false;
    }

    const double x = fluxo == Fluxo::Coluna ? xColuna() : margemEsq_;
    emite(b, inicio, x, y_, largura, altura);
    y_ += altura;
    if (fluxo == Fluxo::Coluna) {
        fundoColunas_ = std::max(fundoColunas_, y_);
        if (conteudo) {
            conteudoPagina_ = true;
            conteudoColuna_ = true;
        }
    } else if (fluxo == Fluxo::Largo) {
        fundoColunas_ = std::max(fundoColunas_, y_);
        conteudoPagina_ = true;
    }
    b->executaDepoisImprimir(true);
    return true;
}

// Places the band's items (from inicio on, in band coordinates) at x, y on the page, with
// the band's background and frame.
void Motor::emite(Banda *b, qsizetype inicio, double x, double y, double largura, double altura)
{
    Pagina &p = pagina();
    BandaImpressa bi;
    bi.nome = b->objectName();
    bi.tipo = b->tipo();
    bi.ret = QRectF(x, y, largura, altura);
    bi.primeiroItem = int(inicio);
    qsizetype de = inicio;
    if (temFundo(b->cor())) {
        ItemPagina f;
        f.tipo = TipoItem::Retangulo;
        f.ret = bi.ret;
        f.espessura = 0;
        f.preenchimento = b->cor();
        f.origem = bi.nome;
        p.itens.insert(inicio, std::move(f));
        ++fim_;
        ++velhos_;
        ++de;
    }
    // What lies below the band's bottom does not print.
    ItemPagina *itens = p.itens.data();
    const qsizetype fim = fim_;
    qsizetype ate = de;
    for (qsizetype k = de; k < fim; ++k) {
        ItemPagina &i = itens[k];
        if (i.ret.top() >= altura - FOLGA && !(i.tipo == TipoItem::Linha && i.ret.top() <= altura + FOLGA))
            continue;
        i.ret.translate(x, y);
        if (ate != k)
            itens[ate] = std::move(i);
        ++ate;
    }
    // The items left out stay past the end, as slots.
    fim_ = ate;
    const Moldura &m = b->moldura();
    if (m.alguma() && m.largura > 0) {
        auto linha = [&](QPointF a, QPointF z) {
            ItemPagina i;
            i.tipo = TipoItem::Linha;
            i.ret = QRectF(a, z);
            i.cor = m.cor;
            i.espessura = m.largura;
            i.origem = bi.nome;
            Disposicao::AcrescentaItem(p.itens, fim_, velhos_, std::move(i));
        };
        const QRectF &r = bi.ret;
        if (m.topo)
            linha(r.topLeft(), r.topRight());
        if (m.base)
            linha(r.bottomLeft(), r.bottomRight());
        if (m.esquerda)
            linha(r.topLeft(), r.bottomLeft());
        if (m.direita)
            linha(r.topRight(), r.bottomRight());
    }
    bi.quantidadeItens = int(fim_) - bi.primeiroItem;
    p.bandas << bi;
}

void Motor::imprimeNivel(SubDetalhe *s)
{
    db::FonteDados *fonte = nullptr;
    Banda *detalhe = nullptr;
    if (s) {
        s->executaAoIniciar();
        fonte = s->fonteDados();
        detalhe = s;
    } else {
        fonte = r_.fonteDados();
        detalhe = r_.bandaDetalhe();
    }

    QList<BandaGrupo *> grupos;
    for (BandaGrupo *g : std::as_const(grupos_))
        if (g->mestre() == s)
            grupos << g;
    QList<SubDetalhe *> filhos;
    for (SubDetalhe *sd : std::as_const(subs_))
        if (sd->mestre() == s)
            filhos << sd;

    bool temLinhas = true;
    if (fonte) {
        temLinhas = FonteAtiva(fonte);
        if (temLinhas) {
            VaiPrimeiro(fonte);
            temLinhas = !NoFim(fonte);
        }
    }
    if (s && !temLinhas && (!s->imprimeSeVazio() || !FonteAtiva(fonte)))
        return;
    if (s)
        imprimeCadeia(s->cabecalho(), Fluxo::Coluna);

    if (temLinhas) {
        // The group values of every row, read ahead so that a group's footer prints while
        // the source is still on the group's last row.
        std::vector<std::vector<QVariant>> chaves(grupos.size());
        if (!grupos.isEmpty()) {
            if (fonte) {
                for (; !NoFim(fonte); VaiProximo(fonte))
                    for (int g = 0; g < grupos.size(); ++g)
                        chaves[g].push_back(grupos[g]->valorExpressao());
                VaiPrimeiro(fonte);
            } else {
                for (int g = 0; g < grupos.size(); ++g)
                    chaves[g].push_back(grupos[g]->valorExpressao());
            }
        }
        const size_t linhas = grupos.isEmpty() ? 0 : chaves[0].size();
        // First group (outermost first) whose value differs between rows a and b.
        auto quebra = [&](size_t a, size_t b) {
            int g = 0;
            while (g < grupos.size() && chaves[g][a] == chaves[g][b])
                ++g;
            return g;
        };

        for (size_t pos = 0; !parar(); ++pos) {
            if (fonte && NoFim(fonte))
                break;
            const bool temChave = pos < linhas;
            const int inicio = pos == 0 || !temChave ? 0 : quebra(pos - 1, pos);
            if (pos == 0 || temChave)
                for (int g = inicio; g < grupos.size() && !parar(); ++g)
                    imprimeCadeia(grupos[g], Fluxo::Coluna);

            ++r_.numeroDetalhe_;
            imprimeCadeia(detalhe, Fluxo::Coluna);
            for (SubDetalhe *sd : std::as_const(filhos)) {
                if (parar())
                    break;
                imprimeNivel(sd);
            }

            const bool ultima = !fonte || pos + 1 >= linhas;
            const int fim = ultima ? 0 : quebra(pos, pos + 1);
            if (ultima || temChave)
                for (int g = int(grupos.size()) - 1; g >= fim && !parar(); --g)
                    imprimeCadeia(grupos[g]->rodape(), Fluxo::Coluna);
            if (!fonte)
                break;
            VaiProximo(fonte);
        }
    }
    if (s && !parar())
        imprimeCadeia(s->rodape(), Fluxo::Coluna);
}

// ----------------------------------------------------------------------------------------
// Relatorio

Relatorio::Relatorio(QObject *pai, const QString &nome)
    : QObject(pai), fonte_(FonteRelatorio(QStringLiteral("Arial"), 10))
{
    setObjectName(nome);
}

Relatorio::~Relatorio()
{
    // The bands are deleted with the report's children, after this; they must not call
    // back into it.
    for (Banda *b : std::as_const(bandas_))
        b->relatorio_ = nullptr;
    bandas_.clear();
}

QSizeF Relatorio::tamanhoPagina() const
{
    QSizeF mm = QPageSize(idPapel(papel_)).size(QPageSize::Millimeter);
    if (orientacao_ == Orientacao::Paisagem)
        mm.transpose();
    return QSizeF(MmParaUnidades(mm.width()), MmParaUnidades(mm.height()));
}

double Relatorio::larguraUtil() const
{
    return tamanhoPagina().width() - MmParaUnidades(margens_.esquerda + margens_.direita);
}

double Relatorio::larguraColuna() const
{
    return (larguraUtil() - (colunas_ - 1) * MmParaUnidades(espacoColunas_)) / colunas_;
}

void Relatorio::registraBanda(Banda *b)
{
    bandas_ << b;
}

void Relatorio::removeBanda(Banda *b)
{
    bandas_.removeAll(b);
    for (Banda **slot : {&bandaTitulo_, &cabecalhoPagina_, &cabecalhoColuna_, &detalhe_, &sumario_, &rodapePagina_})
        if (*slot == b)
            *slot = nullptr;
}

Banda *Relatorio::criaBanda(TipoBanda tipo, const QString &nome, double altura)
{
    Banda **slot = nullptr;
    switch (tipo) {
    case TipoBanda::Titulo: slot = &bandaTitulo_; break;
    case TipoBanda::CabecalhoPagina: slot = &cabecalhoPagina_; break;
    case TipoBanda::CabecalhoColuna: slot = &cabecalhoColuna_; break;
    case TipoBanda::Detalhe: slot = &detalhe_; break;
    case TipoBanda::Sumario: slot = &sumario_; break;
    case TipoBanda::RodapePagina: slot = &rodapePagina_; break;
    default:
        qWarning("Relatorio::criaBanda: use criaGrupo, criaSubDetalhe or criaFilha for this kind");
        return nullptr;
    }
    Banda *b = new Banda(this, tipo, nome, altura);
    if (*slot)
        delete *slot;
    *slot = b;
    return b;
}

BandaGrupo *Relatorio::criaGrupo(const QString &nome, double altura, SubDetalhe *mestre)
{
    return new BandaGrupo(this, nome, altura, mestre);
}

SubDetalhe *Relatorio::criaSubDetalhe(const QString &nome, double altura, db::FonteDados *fonte,
                                      SubDetalhe *mestre)
{
    return new SubDetalhe(this, nome, altura, fonte, mestre);
}

QList<BandaGrupo *> Relatorio::grupos() const
{
    QList<BandaGrupo *> r;
    for (Banda *b : bandas_)
        if (auto *g = qobject_cast<BandaGrupo *>(b))
            r << g;
    return r;
}

QList<SubDetalhe *> Relatorio::subDetalhes() const
{
    QList<SubDetalhe *> r;
    for (Banda *b : bandas_)
        if (auto *s = qobject_cast<SubDetalhe *>(b))
            r << s;
    return r;
}

QList<QObject *> Relatorio::componentes() const
{
    QList<QObject *> r;
    for (Banda *b : bandas_) {
        r << b;
        for (Elemento *e : b->elementos())
            r << e;
    }
    return r;
}

QObject *Relatorio::componente(const QString &nome) const
{
    const QList<QObject *> todos = componentes();
    for (QObject *o : todos)
        if (o->objectName().compare(nome, Qt::CaseInsensitive) == 0)
            return o;
    return nullptr;
}

void Relatorio::antesImprimir(bool &imprime)
{
    if (antesImprimir_)
        antesImprimir_(*this, imprime);
}

void Relatorio::depoisImprimir()
{
    if (depoisImprimir_)
        depoisImprimir_(*this);
}

bool Relatorio::prepara()
{
    if (preparando_)
        return false;
    preparando_ = true;
    cancelado_ = false;
    // A run that stops on an error (a data source's, thrown through) leaves the report free
    // for the next one.
    struct Fim {
        bool &preparando;
        ~Fim() { preparando = false; }
    } fim{preparando_};
    return Motor(*this).executa();
}

QPrinter &Relatorio::impressora()
{
    if (!impressora_) {
        impressora_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        impressora_->setPageSize(QPageSize(idPapel(papel_)));
        impressora_->setPageOrientation(orientacao_ == Orientacao::Paisagem ? QPageLayout::Landscape
                                                                            : QPageLayout::Portrait);
        impressora_->setDocName(titulo_);
    }
    return *impressora_;
}

bool Relatorio::configuraImpressora(QWidget *pai)
{
    QPrinter &p = impressora();
    QPrintDialog dialogo(&p, pai);
    dialogo.setMinMax(1, std::max(1, documento_.quantidadePaginas()));
    if (ExecutaModal(dialogo) != QDialog::Accepted)
        return false;
    // The orientation and paper chosen serve the next preparation.
    orientacao_ = p.pageLayout().orientation() == QPageLayout::Landscape ? Orientacao::Paisagem
                                                                         : Orientacao::Retrato;
    switch (p.pageLayout().pageSize().id()) {
    case QPageSize::A4: papel_ = Papel::A4; break;
    case QPageSize::Letter: papel_ = Papel::Carta; break;
    case QPageSize::Legal: papel_ = Papel::Oficio; break;
    default: break;
    }
    return true;
}

namespace {

// Why a print to these settings cannot start; empty when nothing is known against it.
QString motivoAntesDeImprimir(const QPrinter &p, const Documento &d)
{
    if (d.vazio())
        return QStringLiteral("O relatório não tem páginas para imprimir.");
    if (p.printRange() == QPrinter::PageRange && p.fromPage() > d.quantidadePaginas())
        return QStringLiteral("As páginas escolhidas (%1 a %2) não existem no relatório, que tem %3 página(s).")
            .arg(p.fromPage())
            .arg(p.toPage())
            .arg(d.quantidadePaginas());
    return MotivoContraImpressora(p);
}

} // namespace

bool Relatorio::imprime()
{
    erroImpressao_.clear();
    if (!prepara()) {
        erroImpressao_ = QStringLiteral("A preparação do relatório foi interrompida.");
        return false;
    }
    QPrinter &p = impressora();
    p.setDocName(titulo_);
    erroImpressao_ = motivoAntesDeImprimir(p, documento_);
    if (erroImpressao_.isEmpty() && ImprimeDocumento(documento_, p, &erroImpressao_))
        return true;
    if (erroImpressao_.isEmpty()) {
        erroImpressao_ = p.outputFormat() == QPrinter::PdfFormat
                             ? QStringLiteral("Não foi possível gravar o arquivo \"%1\".")
                                   .arg(QDir::toNativeSeparators(p.outputFileName()))
                             : QStringLiteral("A impressora \"%1\" não aceitou o trabalho de impressão.")
                                   .arg(p.printerName());
    }
    // A printer left active or in error refuses every later change ("Cannot be changed
    // while printer is active"): the next print gets a fresh one.
    reiniciaImpressora();
    return false;
}

void Relatorio::reiniciaImpressora()
{
    if (!impressora_)
        return;
    const QPrinter &velha = *impressora_;
    auto nova = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (velha.outputFormat() == QPrinter::NativeFormat && !velha.printerName().isEmpty())
        nova->setPrinterName(velha.printerName());
    nova->setOutputFormat(velha.outputFormat());
    if (velha.outputFormat() == QPrinter::PdfFormat)
        nova->setOutputFileName(velha.outputFileName());
    nova->setPageLayout(velha.pageLayout());
    nova->setCopyCount(velha.copyCount());
    nova->setCollateCopies(velha.collateCopies());
    nova->setDuplex(velha.duplex());
    nova->setColorMode(velha.colorMode());
    nova->setPrintRange(velha.printRange());
    if (velha.printRange() == QPrinter::PageRange)
        nova->setFromTo(velha.fromPage(), velha.toPage());
    nova->setDocName(velha.docName());
    impressora_ = std::move(nova);
}

bool Relatorio::gravaPdf(const QString &arquivo, QString *erro)
{
    if (!prepara()) {
        if (erro)
            *erro = QStringLiteral("A preparação do relatório foi interrompida.");
        return false;
    }
    return vx::rel::GravaPdf(documento_, arquivo, erro);
}

} // namespace vx::rel
