#pragma once
// The band report engine.
//
// A report (Relatorio) is a tree of named objects: the report owns its bands, each band
// owns its elements.  Object names are the component names the report forms give them
// ("QRBndDetalhe", "QRLblTitulo"); Relatorio::componente(nome) finds one without regard
// to letter case, so a stored layout can change geometry and fonts by name.
//
// Geometry is in report units (1/96 inch, see pagina.h); margins and column spacing are
// in millimetres; font sizes in points.
//
// Preparing a report (prepara) lays it out into a Documento, the page model that the
// preview, the painter and the exporters read.  Order of a preparation:
//   1. the report's before-print handler (it may cancel; it may change anything);
//   2. page 1: page header (unless cabecalhoPrimeiraPagina is off), title band, column
//      header;
//   3. the detail level: for each row of the report's data source (once without one):
//      the headers of the groups that start at this row, the detail band, the
//      sub-details of the detail (each: its header, a walk of its own rows with its own
//      groups and sub-details, its footer), the footers of the groups that end at this
//      row;
//   4. the summary band; the page footer of the last page (unless rodapeUltimaPagina is
//      off).
// Each band is followed by its chain of child bands.  Before a band prints, its
// before-print handler runs (every occurrence, every preparation): it may change
// captions, fonts, the band's height (0 hides the band), enabled states, and move other
// data sources.  A disabled band prints nothing and its handler does not run; its child
// band is still considered on its own.  A band that does not fit above the page footer
// goes to the next column or page, where the page header, title (page 1 only) and column
// header print first.
//
// Two columns: column header, detail, sub-details, group headers and footers (with their
// children) flow down the first column, then the second, then the next page.  Page
// header, title, summary and page footer take the whole width; the summary goes below
// the longest column.
//
// Groups: a group header (BandaGrupo) has an expression evaluated on every row of its
// level; a header prints where the value (or that of an outer group) changes, and its
// footer prints after the last row of the group, while the data source is still on that
// row.  To know where a group ends, the level's rows are read once ahead with only the
// group expressions evaluated, so an expression must only read the current row.  Handlers
// must not move the data source that is being walked.

#include "reporting/pagina.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QPrinter;
class QWidget;

namespace vx::db {
class FonteDados;
}

namespace vx::rel {

class Banda;
class BandaGrupo;
class Relatorio;
class SubDetalhe;
struct ContextoDisposicao;
struct Disposicao;

enum class Alinhamento { Esquerda, Centro, Direita };

// Lines around a band or an element.
struct Moldura {
    bool topo = false;
    bool base = false;
    bool esquerda = false;
    bool direita = false;
    QColor cor = Qt::black;
    double largura = 1.0;  // units

    bool alguma() const { return topo || base || esquerda || direita; }
};

// ----------------------------------------------------------------------------------------
// Elements

class Elemento : public QObject
{
    Q_OBJECT
public:
    Banda *banda() const;
    Relatorio *relatorio() const;

    QRectF geometria() const { return geometria_; }
    void defineGeometria(const QRectF &g) { geometria_ = g; }
    double esquerda() const { return geometria_.left(); }
    double topo() const { return geometria_.top(); }
    double largura() const { return geometria_.width(); }
    double altura() const { return geometria_.height(); }
    void defineEsquerda(double v) { geometria_.moveLeft(v); }
    void defineTopo(double v) { geometria_.moveTop(v); }
    void defineLargura(double v) { geometria_.setWidth(v); }
    void defineAltura(double v) { geometria_.setHeight(v); }

    bool habilitado() const { return habilitado_; }
    void defineHabilitado(bool h) { habilitado_ = h; }

    Moldura &moldura() { return moldura_; }
    const Moldura &moldura() const { return moldura_; }

    // Lays the element out for one printing of its band: items in band coordinates.
    virtual void dispoe(ContextoDisposicao &contexto, Disposicao &disposicao) = 0;
    // True when what it prints depends on the page number.
    virtual bool dependeDaPagina() const { return false; }

protected:
    Elemento(Banda *banda, const QString &nome, const QRectF &geometria);
    void dispoeMoldura(const QRectF &ret, Disposicao &d) const;
    // The object name, kept as it changes: every item laid out carries it, and asking the
    // object for it each time showed in long listings.
    const QString &nomeElemento() const { return nome_; }

private:
    QString nome_;
    QRectF geometria_;
    bool habilitado_ = true;
    Moldura moldura_;
};

// Text elements: the text in a font, colour and alignment.
class ElementoTexto : public Elemento
{
    Q_OBJECT
public:
    // The element's own font, or the report's when it has none.
    QFont fonte() const;
    void defineFonte(const QFont &f);
    bool fontePropria() const { return fontePropria_; }
    void usaFonteRelatorio() { fontePropria_ = false; }

    QColor corFonte() const { return corFonte_; }
    void defineCorFonte(const QColor &c) { corFonte_ = c; }
    QColor corFundo() const { return corFundo_; }  // invalid: transparent
    void defineCorFundo(const QColor &c) { corFundo_ = c; }
    Alinhamento alinhamento() const { return alinhamento_; }
    void defineAlinhamento(Alinhamento a) { alinhamento_ = a; }
    // Placed in the band by its alignment instead of by its left position.
    bool alinhaNaBanda() const { return alinhaNaBanda_; }
    void defineAlinhaNaBanda(bool s) { alinhaNaBanda_ = s; }
    // Width follows the text (the right edge stays for right alignment, the centre for
    // centred text).
    bool autoTamanho() const { return autoTamanho_; }
    void defineAutoTamanho(bool s) { autoTamanho_ = s; }
    // Long text breaks into lines at the element's width (and then keeps that width, even
    // with autoTamanho on).
    bool quebraLinha() const { return quebraLinha_; }
    void defineQuebraLinha(bool s) { quebraLinha_ = s; }
    // The element (and its band) grows downwards to hold every line.
    bool estica() const { return estica_; }
    void defineEstica(bool s) { estica_ = s; }
    // A line with letters (a name, a remark) wider than the box ends at the last whole
    // character that fits, instead of running over what is beside it.  Numbers, amounts,
    // dates and codes are never cut: a box too narrow for them is a fault of the layout.
    // On by default for data fields; fixed texts and expressions keep their whole text.
    bool cortaNoCaractere() const { return cortaNoCaractere_; }
    void defineCortaNoCaractere(bool s) { cortaNoCaractere_ = s; }
    // A one-line text wider than the box prints in a smaller size of its font, half a
    // point at a time, down to this size (0: never), before it is cut.  For a title that
    // must show whole in the room it has (a company's name in a page header).
    double reduzAte() const { return reduzAte_; }
    void defineReduzAte(double pontos) { reduzAte_ = pontos; }
    // Any text, numbers too, loses characters at its end until it is no wider than this
    // (negative: never), after the print handler: the columns of a listing, which must never run
    // into the next one.  The text is measured once for this and for the cut at the box.
    double cortaAte() const { return cortaAte_; }
    void defineCortaAte(double largura) { cortaAte_ = largura; }

    // Runs with the text about to be printed, which it may change.
    using ManipuladorTexto = std::function<void(ElementoTexto &, QString &texto)>;
    void defineAoImprimir(ManipuladorTexto m) { aoImprimir_ = std::move(m); }

    // The text as it prints now, before the print handler.
    virtual QString texto() const = 0;
    // The same into t, whose memory serves again when t holds it alone: the layout passes
    // the text of the slot the item goes into (an item of a page before), so that a cell
    // whose text changes from row to row is written over instead of made anew.
    virtual void textoEm(QString &t) const { t = texto(); }

    void dispoe(ContextoDisposicao &contexto, Disposicao &disposicao) override;

protected:
    ElementoTexto(Banda *banda, const QString &nome, const QRectF &geometria);

private:
    QFont fonte_;
    bool fontePropria_ = false;
    QColor corFonte_ = Qt::black;
    QColor corFundo_;
    Alinhamento alinhamento_ = Alinhamento::Esquerda;
    bool alinhaNaBanda_ = false;
    bool autoTamanho_ = false;
    bool quebraLinha_ = false;
    bool estica_ = false;
    bool cortaNoCaractere_ = false;
    double reduzAte_ = 0;
    double cortaAte_ = -1;
    ManipuladorTexto aoImprimir_;
    // The text cut to cortaAte_ last, and what the cut gave: a column's cells repeat from
    // row to row (a due date, a zero), and the cut adds up the width of every character.
    // The text's characters are kept as a copy of their own (no share of the text's data:
    // a share costs a locked count at every row).
    struct CorteGuardado {
        std::u16string entrada;
        qsizetype fica = 0;       // the characters the cut kept
        QFont fonte;
        double ate = -1;
        double medida = -1;
        bool retorno = false, quebra = false;
        bool valido = false;
        // How many characters of U+0000..U+00FF fit within the limit whatever they are
        // (each the font's widest, maximo), for the font and limit they were found for.
        QFont fonteLimite;
        double ateLimite = -1;
        double maximo = 0;
        qsizetype caracteres = 0;
        bool limiteFeito = false;
    };
    CorteGuardado corte_;
    // One printing's text, font and measures, as dispoe works on them.
    class TextoDisposto;
};

// A fixed text (several lines when it holds line breaks).  Sized to its text by default
// (autoTamanho on), as report labels are.
class Rotulo : public ElementoTexto
{
    Q_OBJECT
public:
    Rotulo(Banda *banda, const QString &nome, const QRectF &geometria, const QString &caption = QString());
    QString caption() const { return caption_; }
    void defineCaption(const QString &c) { caption_ = c; }
    QString texto() const override { return caption_; }

private:
    QString caption_;
};

// A field of a data source, as shown (the source's display text), or written with the
// element's own display format when it has one ("###,###,##0.00", "dd/mm/yy").
class CampoBD : public ElementoTexto
{
    Q_OBJECT
public:
    CampoBD(Banda *banda, const QString &nome, const QRectF &geometria, db::FonteDados *fonte,
            const QString &campo, const QString &formato = QString());
    db::FonteDados *fonteDados() const { return fonteDados_; }
    void defineFonteDados(db::FonteDados *f)
    {
        fonteDados_ = f;
        geracao_ = 0;
    }
    QString campo() const { return campo_; }
    void defineCampo(const QString &c)
    {
        campo_ = c;
        geracao_ = 0;
    }
    QString formato() const { return formato_; }
    void defineFormato(const QString &f)
    {
        formato_ = f;
        ultimoFixo_.valido = false;
    }
    QString texto() const override;
    void textoEm(QString &t) const override;

private:
    // A fixed-point value's text in the element's format, the last one kept.
    const QString &textoFixo(qint64 bruto) const;
    // The field's position in its source, found once per layout of the source's fields
    // (see FonteDados::geracaoCampos); -1 when the source has no such field.
    int posicao() const;

    db::FonteDados *fonteDados_;
    QString campo_;
    QString formato_;
    mutable quint64 geracao_ = 0;
    mutable int posicao_ = -1;
    // The fixed-point value formatted last and its text: a money column repeats its value
    // from row to row (zeros above all), and the text is the same data again.
    struct FixoFormatado {
        qint64 bruto = 0;
        QString texto;
        bool valido = false;
    };
    mutable FixoFormatado ultimoFixo_;
    // The text read last by position (kept when the next row gives the same).
    mutable QString ultimoTexto_;
};

// A text computed by the report at print time.
class Expressao : public ElementoTexto
{
    Q_OBJECT
public:
    Expressao(Banda *banda, const QString &nome, const QRectF &geometria, std::function<QString()> calcula);
    void defineCalculo(std::function<QString()> c) { calcula_ = std::move(c); }
    QString texto() const override { return calcula_ ? calcula_() : QString(); }

private:
    std::function<QString()> calcula_;
};

enum class TipoDadoSistema {
    Data,            // the moment the preparation began, "dd/mm/yy"
    Hora,            // "hh:nn:ss"
    DataHora,        // "dd/mm/yy hh:nn:ss"
    Pagina,          // the page number
    NumeroDetalhe,   // rows of the detail printed so far, this one included
    Titulo           // the report's title
};

// System data after a fixed text ("Página : " followed by the page number).
class DadoSistema : public ElementoTexto
{
    Q_OBJECT
public:
    DadoSistema(Banda *banda, const QString &nome, const QRectF &geometria, TipoDadoSistema tipo,
                const QString &textoFixo = QString());
    TipoDadoSistema tipo() const { return tipo_; }
    void defineTipo(TipoDadoSistema t) { tipo_ = t; }
    QString textoFixo() const { return textoFixo_; }
    void defineTextoFixo(const QString &t) { textoFixo_ = t; }
    // Date and time pattern; empty: the kind's default.
    QString formato() const { return formato_; }
    void defineFormato(const QString &f) { formato_ = f; }
    QString texto() const override;
    bool dependeDaPagina() const override { return tipo_ == TipoDadoSistema::Pagina; }

private:
    TipoDadoSistema tipo_;
    QString textoFixo_;
    QString formato_;
};

enum class TipoForma {
    Retangulo,
    Elipse,
    LinhaHorizontal,  // across the middle of the element
    LinhaVertical,    // down the middle of the element
    TopoEBase,        // lines at the top and at the bottom
    Laterais          // lines at the left and at the right
};

class Forma : public Elemento
{
    Q_OBJECT
public:
    Forma(Banda *banda, const QString &nome, const QRectF &geometria, TipoForma tipo = TipoForma::Retangulo);
    TipoForma tipo() const { return tipo_; }
    void defineTipo(TipoForma t) { tipo_ = t; }
    QColor corCaneta() const { return corCaneta_; }
    void defineCorCaneta(const QColor &c) { corCaneta_ = c; }
    double espessura() const { return espessura_; }
    void defineEspessura(double e) { espessura_ = e; }
    QColor preenchimento() const { return preenchimento_; }  // invalid: none
    void definePreenchimento(const QColor &c) { preenchimento_ = c; }

    void dispoe(ContextoDisposicao &contexto, Disposicao &disposicao) override;

private:
    TipoForma tipo_;
    QColor corCaneta_ = Qt::black;
    double espessura_ = 1.0;
    QColor preenchimento_;
};

// A picture: a fixed one, or the picture held by a field (bytes of a PNG, JPEG, BMP...).
class Imagem : public Elemento
{
    Q_OBJECT
public:
    Imagem(Banda *banda, const QString &nome, const QRectF &geometria, const QImage &imagem = QImage());
    QImage imagem() const { return imagem_; }
    void defineImagem(const QImage &i) { imagem_ = i; }
    void defineCampo(db::FonteDados *fonte, const QString &campo);
    // Stretched to the element; proportional keeps the picture's shape; centred in the
    // element when not stretched (or when proportional).
    bool estica() const { return estica_; }
    void defineEstica(bool s) { estica_ = s; }
    bool proporcional() const { return proporcional_; }
    void defineProporcional(bool s) { proporcional_ = s; }
    bool centraliza() const { return centraliza_; }
    void defineCentraliza(bool s) { centraliza_ = s; }

    void dispoe(ContextoDisposicao &contexto, Disposicao &disposicao) override;

private:
    QImage imagem_;
    db::FonteDados *fonteDados_ = nullptr;
    QString campo_;
    bool estica_ = false;
    bool proporcional_ = false;
    bool centraliza_ = false;
};

// ----------------------------------------------------------------------------------------
// Bands

class Banda : public QObject
{
    Q_OBJECT
public:
    ~Banda() override;

    TipoBanda tipo() const { return tipo_; }
    Relatorio *relatorio() const { return relatorio_; }

    double altura() const { return altura_; }
    void defineAltura(double a) { altura_ = a; }
    bool habilitada() const { return habilitada_; }
    void defineHabilitada(bool h) { habilitada_ = h; }
    QColor cor() const { return cor_; }  // background; white or invalid: none drawn
    void defineCor(const QColor &c) { cor_ = c; }
    Moldura &moldura() { return moldura_; }
    const Moldura &moldura() const { return moldura_; }
    // Starts a new page, unless nothing of the detail level is on the current page yet.
    bool forcaNovaPagina() const { return forcaNovaPagina_; }
    void defineForcaNovaPagina(bool s) { forcaNovaPagina_ = s; }

    // The child band printed after this one (even when this one is disabled or hidden).
    Banda *filha() const { return filha_; }
    Banda *criaFilha(const QString &nome, double altura);
    // The band this one is the child of.
    Banda *pai() const { return pai_; }

    QList<Elemento *> elementos() const;
    // The same, kept while the band's children do not change (a long report lays its bands
    // out over and over; telling its children's kinds every time cost more than a cell).
    const std::vector<Elemento *> &elementosGuardados() const;
    // By object name, any letter case; nullptr when absent.
    Elemento *elemento(const QString &nome) const;

    Rotulo *criaRotulo(const QString &nome, const QRectF &geometria, const QString &caption = QString());
    CampoBD *criaCampo(const QString &nome, const QRectF &geometria, db::FonteDados *fonte,
                       const QString &campo, const QString &formato = QString());
    Expressao *criaExpressao(const QString &nome, const QRectF &geometria, std::function<QString()> calcula);
    DadoSistema *criaDadoSistema(const QString &nome, const QRectF &geometria, TipoDadoSistema tipo,
                                 const QString &textoFixo = QString());
    Forma *criaForma(const QString &nome, const QRectF &geometria, TipoForma tipo = TipoForma::Retangulo);
    Imagem *criaImagem(const QString &nome, const QRectF &geometria, const QImage &imagem = QImage());

    // Before each printing of the band; imprime = false leaves this occurrence out.
    using Manipulador = std::function<void(Banda &, bool &imprime)>;
    void defineAntesImprimir(Manipulador m) { antesImprimir_ = std::move(m); }
    // After each occurrence, with whether it printed.
    using ManipuladorDepois = std::function<void(Banda &, bool impressa)>;
    void defineDepoisImprimir(ManipuladorDepois m) { depoisImprimir_ = std::move(m); }

    void executaAntesImprimir(bool &imprime);
    void executaDepoisImprimir(bool impressa);

protected:
    Banda(Relatorio *relatorio, TipoBanda tipo, const QString &nome, double altura);
    // A child added or taken away: the elements kept are found again when next asked for.
    void childEvent(QChildEvent *e) override;
    friend class Relatorio;
    friend class BandaGrupo;
    friend class SubDetalhe;

private:
    Relatorio *relatorio_;
    TipoBanda tipo_;
    double altura_;
    bool habilitada_ = true;
    QColor cor_ = Qt::white;
    Moldura moldura_;
    bool forcaNovaPagina_ = false;
    Banda *filha_ = nullptr;
    Banda *pai_ = nullptr;
    Manipulador antesImprimir_;
    ManipuladorDepois depoisImprimir_;
    mutable std::vector<Elemento *> elementosGuardados_;
    mutable bool elementosValidos_ = false;
};

// Group header: prints where the value of its expression changes; its footer prints
// after the last row of the group.
class BandaGrupo : public Banda
{
    Q_OBJECT
public:
    void defineExpressao(std::function<QVariant()> e) { expressao_ = std::move(e); }
    // The group follows a field of a data source.
    void defineCampo(db::FonteDados *fonte, const QString &campo);
    QVariant valorExpressao() const { return expressao_ ? expressao_() : QVariant(); }

    Banda *rodape() const { return rodape_; }
    Banda *criaRodape(const QString &nome, double altura);
    // The level the group belongs to: nullptr for the report's detail.
    SubDetalhe *mestre() const { return mestre_; }

private:
    BandaGrupo(Relatorio *relatorio, const QString &nome, double altura, SubDetalhe *mestre);
    friend class Relatorio;

    std::function<QVariant()> expressao_;
    Banda *rodape_ = nullptr;
    SubDetalhe *mestre_;
};

// A detail of the detail: prints once per row of its own data source (once without one)
// for every row of its master (the report's detail, or another sub-detail).
class SubDetalhe : public Banda
{
    Q_OBJECT
public:
    db::FonteDados *fonteDados() const { return fonteDados_; }
    void defineFonteDados(db::FonteDados *f) { fonteDados_ = f; }
    SubDetalhe *mestre() const { return mestre_; }

    Banda *cabecalho() const { return cabecalho_; }
    Banda *criaCabecalho(const QString &nome, double altura);
    Banda *rodape() const { return rodape_; }
    Banda *criaRodape(const QString &nome, double altura);

    // With no rows (or a closed data source): when off (the default) the header and footer
    // are left out too; when on, header and footer print around no rows (a closed source
    // never prints).
    bool imprimeSeVazio() const { return imprimeSeVazio_; }
    void defineImprimeSeVazio(bool s) { imprimeSeVazio_ = s; }

    // Runs before each walk of the rows (once per master row): the place to reopen the
    // source for the current master row.
    void defineAoIniciar(std::function<void(SubDetalhe &)> m) { aoIniciar_ = std::move(m); }
    void executaAoIniciar() { if (aoIniciar_) aoIniciar_(*this); }

private:
    SubDetalhe(Relatorio *relatorio, const QString &nome, double altura, db::FonteDados *fonte,
               SubDetalhe *mestre);
    friend class Relatorio;

    db::FonteDados *fonteDados_;
    SubDetalhe *mestre_;
    Banda *cabecalho_ = nullptr;
    Banda *rodape_ = nullptr;
    bool imprimeSeVazio_ = false;
    std::function<void(SubDetalhe &)> aoIniciar_;
};

// ----------------------------------------------------------------------------------------
// The report

enum class Papel { A4, Carta, Oficio };
enum class Orientacao { Retrato, Paisagem };

struct Margens {  // millimetres
    double superior = 10;
    double inferior = 20;
    double esquerda = 10;
    double direita = 10;
};

class Relatorio : public QObject
{
    Q_OBJECT
public:
    explicit Relatorio(QObject *pai = nullptr, const QString &nome = QString());
    ~Relatorio() override;

    // --- Settings
    Papel papel() const { return papel_; }
    void definePapel(Papel p) { papel_ = p; }
    Orientacao orientacao() const { return orientacao_; }
    void defineOrientacao(Orientacao o) { orientacao_ = o; }
    Margens margens() const { return margens_; }
    void defineMargens(const Margens &m) { margens_ = m; }
    QString titulo() const { return titulo_; }
    void defineTitulo(const QString &t) { titulo_ = t; }
    // The report font, used by every text element without a font of its own.
    QFont fonte() const { return fonte_; }
    void defineFonte(const QFont &f) { fonte_ = f; }
    bool cabecalhoPrimeiraPagina() const { return cabecalhoPrimeiraPagina_; }
    void defineCabecalhoPrimeiraPagina(bool s) { cabecalhoPrimeiraPagina_ = s; }
    bool rodapeUltimaPagina() const { return rodapeUltimaPagina_; }
    void defineRodapeUltimaPagina(bool s) { rodapeUltimaPagina_ = s; }
    // With a data source that has no rows: print title, headers and summary anyway
    // (on), or make no page at all (off).
    bool imprimeVazio() const { return imprimeVazio_; }
    void defineImprimeVazio(bool s) { imprimeVazio_ = s; }
    int colunas() const { return colunas_; }
    void defineColunas(int n) { colunas_ = qMax(1, n); }
    double espacoColunas() const { return espacoColunas_; }  // millimetres
    void defineEspacoColunas(double mm) { espacoColunas_ = qMax(0.0, mm); }
    // The rows of the detail; nullptr: the detail prints once.
    db::FonteDados *fonteDados() const { return fonteDados_; }
    void defineFonteDados(db::FonteDados *f) { fonteDados_ = f; }

    // Geometry that follows from the settings, in units.
    QSizeF tamanhoPagina() const;
    double larguraUtil() const;
    double larguraColuna() const;

    // --- Bands
    // Creates the band of a kind that the report has one of (title, page header, column
    // header, detail, summary, page footer), replacing an earlier one of that kind.  For
    // groups, sub-details and child bands use the functions below.
    Banda *criaBanda(TipoBanda tipo, const QString &nome, double altura);
    BandaGrupo *criaGrupo(const QString &nome, double altura, SubDetalhe *mestre = nullptr);
    SubDetalhe *criaSubDetalhe(const QString &nome, double altura, db::FonteDados *fonte,
                               SubDetalhe *mestre = nullptr);

    Banda *bandaTitulo() const { return bandaTitulo_; }
    Banda *bandaCabecalhoPagina() const { return cabecalhoPagina_; }
    Banda *bandaCabecalhoColuna() const { return cabecalhoColuna_; }
    Banda *bandaDetalhe() const { return detalhe_; }
    Banda *bandaSumario() const { return sumario_; }
    Banda *bandaRodapePagina() const { return rodapePagina_; }
    // Groups and sub-details in creation order (outer groups first).
    QList<BandaGrupo *> grupos() const;
    QList<SubDetalhe *> subDetalhes() const;

    // Every band and element, bands in creation order each followed by its elements.
    QList<QObject *> componentes() const;
    // A band or element by object name, any letter case; nullptr when absent.
    QObject *componente(const QString &nome) const;
    template <class T> T *componente(const QString &nome) const { return qobject_cast<T *>(componente(nome)); }

    // --- Handlers
    // Before every preparation (preview, each print): may change anything; imprime = false
    // cancels the preparation.
    using Manipulador = std::function<void(Relatorio &, bool &imprime)>;
    void defineAntesImprimir(Manipulador m) { antesImprimir_ = std::move(m); }
    // After every preparation.
    void defineDepoisImprimir(std::function<void(Relatorio &)> m) { depoisImprimir_ = std::move(m); }

    // --- Preparation
    // Lays the report out into documento(); false when the before-print handler or
    // cancela() stopped it (the pages made so far stay).
    bool prepara();
    const Documento &documento() const { return documento_; }
    bool preparando() const { return preparando_; }
    // Stops the preparation under way at the next band.
    void cancela() { cancelado_ = true; }
    // While preparing: the page being made, and the detail rows printed so far.
    int paginaAtual() const { return paginaAtual_; }
    int numeroDetalhe() const { return numeroDetalhe_; }
    // The moment the current (or last) preparation began.
    QDateTime momento() const { return momento_; }
    // Lets the application process its events after each page (the preview does, so that
    // pages show as they are made).
    void defineProcessaEventos(bool s) { processaEventos_ = s; }

    // --- Output
    // The printer settings of this report (made on first use): the print setup choices
    // stay here for the next print.
    QPrinter &impressora();
    // The print setup dialog (printer, copies, orientation, pages); false when abandoned.
    bool configuraImpressora(QWidget *pai = nullptr);
    // Prepares the report again and prints it with the printer settings.  After a failure
    // erroImpressao() tells why, and the printer is made afresh with the same settings,
    // so the next print (to another printer or to a file) starts clean.
    bool imprime();
    QString erroImpressao() const { return erroImpressao_; }
    // Prepares the report and writes it as a PDF file.
    bool gravaPdf(const QString &arquivo, QString *erro = nullptr);
    // Shows the preview; the report is prepared while the preview shows its pages, and
    // the call returns when the user closes the preview.  The preview belongs to pai (the
    // calling window; the active window when none is given), so it stays above it.
    void preview(QWidget *pai = nullptr);
    // The preview showing this report now (nullptr when none): the parent of the dialogs
    // the preparation opens (the layout chooser), so they open over it.
    QWidget *janelaPrevia() const;

signals:
    void paginaPronta(int numero);

protected:
    // Default: the handler given to defineAntesImprimir.  A derived report that overrides
    // it calls the base first.
    virtual void antesImprimir(bool &imprime);
    virtual void depoisImprimir();

private:
    friend class Banda;
    friend class Motor;
    void registraBanda(Banda *b);
    void removeBanda(Banda *b);

    Papel papel_ = Papel::A4;
    Orientacao orientacao_ = Orientacao::Retrato;
    Margens margens_;
    QString titulo_;
    QFont fonte_;
    bool cabecalhoPrimeiraPagina_ = true;
    bool rodapeUltimaPagina_ = true;
    bool imprimeVazio_ = true;
    int colunas_ = 1;
    double espacoColunas_ = 0;
    db::FonteDados *fonteDados_ = nullptr;

    QList<Banda *> bandas_;
    Banda *bandaTitulo_ = nullptr;
    Banda *cabecalhoPagina_ = nullptr;
    Banda *cabecalhoColuna_ = nullptr;
    Banda *detalhe_ = nullptr;
    Banda *sumario_ = nullptr;
    Banda *rodapePagina_ = nullptr;

    Manipulador antesImprimir_;
    std::function<void(Relatorio &)> depoisImprimir_;

    Documento documento_;
    bool preparando_ = false;
    bool cancelado_ = false;
    bool processaEventos_ = false;
    int paginaAtual_ = 0;
    int numeroDetalhe_ = 0;
    QDateTime momento_;
    std::unique_ptr<QPrinter> impressora_;
    QString erroImpressao_;
    QPointer<QObject> janelaPrevia_;

    void reiniciaImpressora();
};

} // namespace vx::rel
