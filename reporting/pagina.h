#pragma once
// The page model: what a prepared report is.  The engine (relatorio.h) lays a report out
// into a Documento; the painter (pintor.h), the preview, every exporter (exportacao.h) and
// the tests read it, and nothing of the report itself.
//
// Unit.  Every position and size in the page model, and in the engine, is a report unit:
// 1/96 inch, the pixel of a 96 dpi screen, in which the report forms and the stored
// layouts give their geometry.  1 mm = 96 / 25.4 units; an A4 page is 793.7 x 1122.5.
// Positions are measured from the top-left corner of the paper.  Font sizes are points.
//
// Saved reports (".qrp"): Documento::grava writes the model with QDataStream (Qt 6.4
// encoding, big-endian):
//     quint32 0x56585251 ("VXRQ"), quint32 version (1), QString title,
//     qint32 page count, then per page:
//         QSizeF size,
//         qint32 band count, per band: QString name, qint32 band kind, QRectF rect,
//                                      qint32 first item, qint32 item count,
//         qint32 item count, per item: qint32 kind, QRectF rect, QString text,
//             QString font family, double point size, quint8 style bits (1 bold,
//             2 italic, 4 underline, 8 strike-out), QColor colour, QColor fill,
//             double pen width, qint32 alignment (Qt::Alignment), QString origin,
//             QByteArray image (PNG; empty when none).
// Documento::carrega reads it back.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <iterator>
#include <memory>
#include <vector>

class QIODevice;

namespace vx::rel {

// Units per millimetre and per point.
constexpr double UNIDADES_POR_MM = 96.0 / 25.4;
constexpr double UNIDADES_POR_PONTO = 96.0 / 72.0;
inline double MmParaUnidades(double mm) { return mm * UNIDADES_POR_MM; }
inline double UnidadesParaMm(double u) { return u / UNIDADES_POR_MM; }

enum class TipoBanda {
    Titulo,
    CabecalhoPagina,
    CabecalhoColuna,
    Detalhe,
    SubDetalhe,
    CabecalhoGrupo,   // also the header of a sub-detail
    RodapeGrupo,      // also the footer of a sub-detail
    Filha,
    Sumario,
    RodapePagina
};

enum class TipoItem {
    Texto,
    Linha,      // from ret.topLeft() to ret.bottomRight()
    Retangulo,
    Elipse,
    Imagem
};

// A font made once: a default-constructed QFont asks the application for its font every
// time, which showed in the layout of long reports.
const QFont &FonteItemPadrao();

struct ItemPagina {
    TipoItem tipo = TipoItem::Texto;
    QRectF ret;
    // Texto: the lines as laid out, joined by '\n' (wrapping is already done).
    QString texto;
    // The family the report asks for ("Arial"); the font system substitutes it.
    QFont fonte = FonteItemPadrao();
    QColor cor = QColor(0, 0, 0); // text or pen colour (black, made without a call)
    QColor preenchimento;        // fill (text background, shape brush); invalid = none
    double espessura = 1.0;      // pen width of lines and shapes, in units (0 = no pen)
    Qt::Alignment alinhamento = Qt::AlignLeft;
    QImage imagem;
    QString origem;              // object name of the element that made it
};

// One printed occurrence of a band: its rectangle and the items it made.
struct BandaImpressa {
    QString nome;
    TipoBanda tipo = TipoBanda::Detalhe;
    QRectF ret;
    int primeiroItem = 0;
    int quantidadeItens = 0;
};

struct Pagina {
    QSizeF tamanho;              // the paper, in units
    QList<ItemPagina> itens;
    QList<BandaImpressa> bandas;

    // The items of a band occurrence.
    QList<ItemPagina> itensDe(const BandaImpressa &b) const { return itens.mid(b.primeiroItem, b.quantidadeItens); }
    // Texts of the page in the order they were laid out (for tests and searches).
    QStringList textos() const;
    // The text items made by the element named origem ("QRLblTotal"), in order.
    QList<ItemPagina> itensDe(const QString &origem) const;
};

// The pages of a document.  The last page (the one being made) is kept as it is; when the
// next one starts it is sealed into a compact byte form: texts as bytes, fonts, colours,
// names and pictures in tables shared by the whole document.  Sealed pages stay in memory
// up to a few megabytes, then go to a temporary file; a page is read back when asked for,
// the few most recently read being kept ready.  A reference to a page stays good until
// sixteen other pages were read from the same list, or the list changes.
// Copies share the sealed pages.
class ListaPaginas
{
public:
    ListaPaginas();
    ListaPaginas(const ListaPaginas &outra);
    ListaPaginas(ListaPaginas &&outra) noexcept;
    ListaPaginas &operator=(const ListaPaginas &outra);
    ListaPaginas &operator=(ListaPaginas &&outra) noexcept;
    ~ListaPaginas();

    int size() const { return selados_ + (aberta_ ? 1 : 0); }
    bool isEmpty() const { return size() == 0; }
    const Pagina &at(int i) const;
    const Pagina &operator[](int i) const { return at(i); }
    const Pagina &first() const { return at(0); }
    const Pagina &last() const { return at(size() - 1); }
    // The last page, to be changed while it is being made.
    Pagina &last();
    void append(Pagina pagina);
    ListaPaginas &operator<<(Pagina pagina)
    {
        append(std::move(pagina));
        return *this;
    }
    void clear();

    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Pagina;
        using difference_type = std::ptrdiff_t;
        using pointer = const Pagina *;
        using reference = const Pagina &;
        const_iterator(const ListaPaginas *l, int i) : l_(l), i_(i) {}
        const Pagina &operator*() const { return l_->at(i_); }
        const Pagina *operator->() const { return &l_->at(i_); }
        const_iterator &operator++() { ++i_; return *this; }
        const_iterator operator++(int) { const_iterator c = *this; ++i_; return c; }
        bool operator==(const const_iterator &o) const { return i_ == o.i_ && l_ == o.l_; }
        bool operator!=(const const_iterator &o) const { return !(*this == o); }

    private:
        const ListaPaginas *l_;
        int i_;
    };
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }

    // The items of page i one after the other, without making the page whole: for writers
    // that go once through thousands of pages.  The item given is valid only during the
    // call.
    void percorreItens(int i, QSizeF &tamanho, const std::function<void(const ItemPagina &)> &item) const;

    // Bytes the sealed pages take in memory, and in the temporary file.
    qint64 bytesEmMemoria() const;
    qint64 bytesEmArquivo() const;
    // Sealed pages go to a temporary file once they pass this many bytes in memory
    // (default 4 MB); tests lower it.
    static void defineLimiteMemoria(qint64 bytes);

    struct Armazem;

private:
    void sela(const Pagina &p);
    void separa();

    std::shared_ptr<Armazem> armazem_;
    int selados_ = 0;                    // sealed pages of this list
    std::unique_ptr<Pagina> aberta_;     // the last page, not sealed
    struct Lida {
        int indice = -1;
        quint64 uso = 0;
        std::shared_ptr<Pagina> pagina;
    };
    mutable std::vector<Lida> lidas_;
    mutable quint64 relogio_ = 0;
    quint64 usoSelada_ = 0;              // when the page sealed last was kept ready (0: none)
};

struct Documento {
    QString titulo;
    ListaPaginas paginas;

    int quantidadePaginas() const { return int(paginas.size()); }
    bool vazio() const { return paginas.isEmpty(); }
    void limpa() { paginas.clear(); }

    bool grava(QIODevice &destino) const;
    bool grava(const QString &arquivo, QString *erro = nullptr) const;
    // False (and the document left empty) for a file that is not a saved report.
    bool carrega(QIODevice &origem);
    bool carrega(const QString &arquivo, QString *erro = nullptr);
};

} // namespace vx::rel

Q_DECLARE_TYPEINFO(vx::rel::ItemPagina, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(vx::rel::BandaImpressa, Q_RELOCATABLE_TYPE);
