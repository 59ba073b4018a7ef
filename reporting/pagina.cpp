#include "reporting/pagina.h"
#include "reporting/pagina_bytes_p.h"
#include "reporting/relatorio_p.h"

#include "core/falha_arquivo.h"
#include "core/gravacao_arquivo.h"

#include <QFileInfo>
#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryFile>

#include <cerrno>

#include <sys/mman.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

namespace vx::rel {

using selo::Escrita;
using selo::Leitura;
using selo::MesmoBits;
using selo::MesmosBytes;

namespace {

constexpr quint32 MAGICO = 0x56585251;  // "VXRQ"
constexpr quint32 VERSAO = 1;
// Limits that no real report reaches; a damaged file must not make us allocate wildly.
constexpr qint32 MAX_PAGINAS = 1000000;
constexpr qint32 MAX_ITENS = 10000000;

quint8 estiloDe(const QFont &f)
{
    return quint8((f.bold() ? 1 : 0) | (f.italic() ? 2 : 0) | (f.underline() ? 4 : 0)
                  | (f.strikeOut() ? 8 : 0));
}

void gravaItem(QDataStream &s, const ItemPagina &i)
{
    s << qint32(i.tipo) << i.ret << i.texto << i.fonte.family() << double(i.fonte.pointSizeF())
      << estiloDe(i.fonte) << i.cor << i.preenchimento << double(i.espessura)
      << qint32(int(i.alinhamento)) << i.origem;
    QByteArray png;
    if (!i.imagem.isNull()) {
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        i.imagem.save(&b, "PNG");
    }
    s << png;
}

bool leItem(QDataStream &s, ItemPagina &i)
{
    qint32 tipo = 0, alinhamento = 0;
    QString familia;
    double tamanho = 0, espessura = 0;
    quint8 estilo = 0;
    QByteArray png;
    s >> tipo >> i.ret >> i.texto >> familia >> tamanho >> estilo >> i.cor >> i.preenchimento
        >> espessura >> alinhamento >> i.origem >> png;
    if (s.status() != QDataStream::Ok || tipo < 0 || tipo > int(TipoItem::Imagem))
        return false;
    i.tipo = TipoItem(tipo);
    i.fonte = QFont(familia);
    if (tamanho > 0)
        i.fonte.setPointSizeF(tamanho);
    i.fonte.setBold(estilo & 1);
    i.fonte.setItalic(estilo & 2);
    i.fonte.setUnderline(estilo & 4);
    i.fonte.setStrikeOut(estilo & 8);
    i.espessura = espessura;
    i.alinhamento = Qt::Alignment(alinhamento);
    i.imagem = png.isEmpty() ? QImage() : QImage::fromData(png, "PNG");
    return true;
}

// ----------------------------------------------------------------------------------------
// Sealed pages.
//
// A sealed page, in bytes (varint: 7 bits a byte, low first; double: 8 bytes as in memory):
//     double width, double height,
//     varint band count, per band: varint name, byte kind, rectangle,
//                                  varint first item, varint item count,
//     varint item count, per item: byte kind, varint style, rectangle, text, varint picture;
//     or, for an item of a band printed right after the same band (a listing's rows) that
//     has the style, left, width and height of the same item of that band: byte (kind |
//     0x80), varint how many items back that one is, its top (a coordinate), text
// where a rectangle is x, y, width, height, each against the same coordinate of the band or
// item before (0 for the first): varint (zigzag difference in sixteenths << 1) when that
// gives the value back bit for bit, else byte 1 and the double; a text is
// varint (length << 1 | wide) then the characters, one byte each (Latin-1)
// or two (UTF-16); a picture is 0 for none, else 1 + its index.  Names, fonts, styles and
// pictures are indexes into the tables of the store.

qint64 limiteMemoriaPaginas = 4 * 1024 * 1024;

// In an item's kind byte: the item is written against the same item of the band above.
constexpr quint8 ACIMA = 0x80;


} // namespace

// A text style of the page store (outside the anonymous namespace: the store's type holds it).
struct EstiloPagina {
    int fonte = 0;
    QColor cor;
    QColor preenchimento;
    double espessura = 1.0;
    int alinhamento = 0;
    int origem = 0;

    bool operator==(const EstiloPagina &o) const
    {
        return fonte == o.fonte && origem == o.origem && alinhamento == o.alinhamento && espessura == o.espessura
               && cor == o.cor && preenchimento == o.preenchimento;
    }
};

size_t qHash(const EstiloPagina &e, size_t semente = 0)
{
    return qHashMulti(semente, e.fonte, e.origem, e.alinhamento, e.espessura, e.cor.rgba(), e.preenchimento.rgba(),
                      int(e.cor.spec()), int(e.preenchimento.spec()));
}

namespace {

// Sealed pages kept in memory go into blocks of this size.  A store done with its blocks
// (a report prepared again, a preview closed) leaves them to the next one, up to the
// memory limit: a report prepared again (the preview prepares again for every print)
// writes into memory the process already has, instead of fresh memory that the system
// must map page by page, which cost as much as the layout itself.
constexpr size_t BLOCO = 256 * 1024;

} // namespace

// The bytes of a block: BLOCO bytes mapped with their pages, or a larger page's own.
struct LiberaBloco {
    bool mapeado = false;
    void operator()(char *p) const
    {
        if (mapeado)
            munmap(p, BLOCO);
        else
            delete[] p;
    }
};
using MemoriaBloco = std::unique_ptr<char[], LiberaBloco>;

namespace {

class BlocosLivres
{
public:
    MemoriaBloco toma()
    {
        {
            std::lock_guard<std::mutex> trava(mutex_);
            if (!livres_.empty()) {
                MemoriaBloco b = std::move(livres_.back());
                livres_.pop_back();
                return b;
            }
        }
        // A fresh block is mapped with its pages at once: pages are written into a block
        // from its start until it is full, so every page of it is touched, and a fault for
        // each as the bytes reach it cost several times the mapping.  Without a mapping (no
        // memory for it), allocated as any other memory.
        void *m = mmap(nullptr, BLOCO, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (m == MAP_FAILED)
            return MemoriaBloco(new char[BLOCO]);
        return MemoriaBloco(static_cast<char *>(m), LiberaBloco{true});
    }
    void devolve(MemoriaBloco b)
    {
        std::lock_guard<std::mutex> trava(mutex_);
        if (qint64(livres_.size() * BLOCO) < limiteMemoriaPaginas)
            livres_.push_back(std::move(b));
    }

private:
    std::mutex mutex_;
    std::vector<MemoriaBloco> livres_;
};

BlocosLivres &blocosLivres()
{
    static BlocosLivres *b = new BlocosLivres;   // also serves stores destroyed at exit
    return *b;
}

} // namespace

struct ListaPaginas::Armazem {
    // Tables shared by the pages; they only grow, so that copies sharing the store keep
    // their indexes.
    QList<QString> nomes;
    QHash<ChaveTexto, int> indiceNome;
    QList<QFont> fontes;
    QList<EstiloPagina> estilos;
    QHash<EstiloPagina, int> indiceEstilo;
    // An item of each style with the style's fields set: read items start as its copy,
    // which shares the font instead of making a default one.
    QList<ItemPagina> prototipos;
    QList<QImage> imagens;
    QHash<qint64, int> indiceImagem;

    struct Local {
        qint64 posicao = 0;       // in the file, or in the block
        qint64 tamanho = 0;
        bool emArquivo = false;
        int bloco = 0;
    };
    std::vector<Local> locais;
    // Pages in memory: whole pages in blocks; a page larger than a block has one of its
    // own size (not kept for reuse).
    struct Bloco {
        MemoriaBloco dados;
        size_t capacidade = 0;
        size_t usado = 0;
    };
    std::vector<Bloco> blocos;
    qint64 bytesMemoria = 0;
    // The pages' temporary file, written without a buffer of its own: a page is written
    // whole, in one call, so that a buffer would only copy it once more (and a failed write
    // is known at once).
    class ArquivoPaginas : public QTemporaryFile
    {
    public:
        using QTemporaryFile::QTemporaryFile;
        bool abre() { return open(QIODevice::ReadWrite | QIODevice::Unbuffered); }
    };
    std::unique_ptr<ArquivoPaginas> arquivo;
    bool arquivoFalhou = false;
    qint64 tamanhoArquivo = 0;
    std::string rascunho;
    // Per item of the page being sealed: the distance back to the same item of the band
    // printed just before (0: none), and the style and picture it was written with.
    std::vector<quint32> acima;
    std::vector<int> estilosItens;
    std::vector<int> imagensItens;

    // A printed band right after another printing of the same band with as many items:
    // each of its items most often differs from the same item of the band above only by its
    // top and its text (a listing's rows).
    void marcaAcima(const Pagina &p)
    {
        const size_t n = size_t(p.itens.size());
        acima.assign(n, 0);
        if (estilosItens.size() < n) {
            estilosItens.resize(n);
            imagensItens.resize(n);
        }
        const BandaImpressa *antes = nullptr;
        for (const BandaImpressa &b : p.bandas) {
            if (antes && b.quantidadeItens > 0 && b.quantidadeItens == antes->quantidadeItens && antes->primeiroItem >= 0
                && b.primeiroItem >= antes->primeiroItem + antes->quantidadeItens
                && qsizetype(b.primeiroItem) + b.quantidadeItens <= p.itens.size() && b.tipo == antes->tipo
                && (b.nome.constData() == antes->nome.constData() || b.nome == antes->nome)) {
                const quint32 d = quint32(b.primeiroItem - antes->primeiroItem);
                std::fill_n(acima.begin() + b.primeiroItem, b.quantidadeItens, d);
            }
            antes = &b;
        }
    }
    // The item written as the one above it would read back the same (the same style, left,
    // width and height, bit for bit).
    static bool comoAcima(const ItemPagina &i, const ItemPagina &a)
    {
        return i.tipo == a.tipo && i.origem.constData() == a.origem.constData() && i.origem.size() == a.origem.size()
               && i.alinhamento == a.alinhamento && MesmoBits(i.espessura, a.espessura)
               && MesmoBits(i.ret.x(), a.ret.x()) && MesmoBits(i.ret.width(), a.ret.width())
               && MesmoBits(i.ret.height(), a.ret.height()) && Recente::mesmaCor(i.cor, a.cor)
               && Recente::mesmaCor(i.preenchimento, a.preenchimento) && Recente::mesmaFonte(i.fonte, a.fonte);
    }

    int nome(const QString &n)
    {
        auto it = indiceNome.constFind(n);
        if (it != indiceNome.constEnd())
            return it.value();
        nomes << n;
        indiceNome.insert(n, int(nomes.size() - 1));
        return int(nomes.size() - 1);
    }
    int fonte(const QFont &f)
    {
        // Few fonts per report: a scan is cheaper than the font's key.
        for (int i = int(fontes.size()) - 1; i >= 0; --i)
            if (fontes.at(i) == f)
                return i;
        fontes << f;
        return int(fontes.size() - 1);
    }
    // The style found last for each element, in a table indexed by the address of the
    // element's name: the items of one element share its name's text, so an item finds its
    // element's place at once and, when its style is the one found last (the font shares
    // its data, the colours and pen are the same), the style's index without a search.  A
    // place holds two elements (the one found last first), so that two elements of one row
    // that fall on one place do not push each other out.
    struct Recente {
        QFont fonte;
        QString origem;
        QColor cor;
        QColor preenchimento;
        double espessura = 0;
        int alinhamento = 0;
        int indice = -1;

        // The same bytes are the same colour or font (a font's bytes are its shared data
        // and what it sets): a copy of the element's own, as nearly every item has, is
        // told at once; any other takes the long way, which compares them as values.
        static bool mesmaCor(const QColor &a, const QColor &b)
        {
            static_assert(sizeof(QColor) >= sizeof(int) + 5 * sizeof(ushort), "QColor: its colour model and five components");
            return MesmosBytes<sizeof(int) + 5 * sizeof(ushort)>(&a, &b);
        }
        static bool mesmaFonte(const QFont &a, const QFont &b)
        {
            static_assert(sizeof(QFont) >= sizeof(void *) + sizeof(uint), "QFont: shared data and resolve mask");
            return MesmosBytes<sizeof(void *) + sizeof(uint)>(&a, &b);
        }
        bool serve(const ItemPagina &i) const
        {
            return indice >= 0 && origem.constData() == i.origem.constData() && origem.size() == i.origem.size()
                   && alinhamento == int(i.alinhamento) && espessura == i.espessura && mesmaCor(cor, i.cor)
                   && mesmaCor(preenchimento, i.preenchimento) && mesmaFonte(fonte, i.fonte);
        }
    };
    static constexpr size_t LUGARES = 256;
    std::vector<Recente> recentes = std::vector<Recente>(2 * LUGARES);

    int estilo(const ItemPagina &i)
    {
        const auto endereco = reinterpret_cast<quintptr>(i.origem.constData());
        Recente *lugar = &recentes[2 * (size_t((endereco >> 4) ^ (endereco >> 12)) % LUGARES)];
        if (lugar[0].serve(i))
            return lugar[0].indice;
        if (lugar[1].serve(i))
            return lugar[1].indice;
        const int n = procuraEstilo(i);
        lugar[1] = std::move(lugar[0]);
        lugar[0] = {i.fonte, i.origem, i.cor, i.preenchimento, i.espessura, int(i.alinhamento), n};
        return n;
    }
    int procuraEstilo(const ItemPagina &i)
    {
        EstiloPagina e;
        e.fonte = fonte(i.fonte);
        e.cor = i.cor;
        e.preenchimento = i.preenchimento;
        e.espessura = i.espessura;
        e.alinhamento = int(i.alinhamento);
        e.origem = nome(i.origem);
        auto it = indiceEstilo.constFind(e);
        if (it != indiceEstilo.constEnd())
            return it.value();
        estilos << e;
        indiceEstilo.insert(e, int(estilos.size() - 1));
        ItemPagina prototipo;
        prototipo.fonte = i.fonte;
        prototipo.cor = i.cor;
        prototipo.preenchimento = i.preenchimento;
        prototipo.espessura = i.espessura;
        prototipo.alinhamento = i.alinhamento;
        prototipo.origem = nomes.at(e.origem);
        prototipos << prototipo;
        return int(estilos.size() - 1);
    }
    int imagem(const QImage &img)
    {
        if (img.isNull())
            return 0;
        auto it = indiceImagem.constFind(img.cacheKey());
        if (it != indiceImagem.constEnd())
            return it.value() + 1;
        imagens << img;
        indiceImagem.insert(img.cacheKey(), int(imagens.size() - 1));
        return int(imagens.size());
    }

    void grava(const Pagina &p)
    {
        // A page that stays in memory is written straight into the free end of the last
        // block (a fresh block when that one is nearly full); one that does not fit there,
        // or goes to the file, is written into the draft.
        constexpr size_t POUCO = 4096;
        const bool vaiParaArquivo = arquivo || (!arquivoFalhou && bytesMemoria >= limiteMemoriaPaginas);
        Bloco *bloco = nullptr;
        if (!vaiParaArquivo) {
            if (blocos.empty() || blocos.back().capacidade - blocos.back().usado < POUCO)
                novoBloco(BLOCO);
            bloco = &blocos.back();
        }
        std::optional<Escrita> escrita;
        if (bloco)
            escrita.emplace(rascunho, bloco->dados.get() + bloco->usado, bloco->dados.get() + bloco->capacidade);
        else
            escrita.emplace(rascunho);
        Escrita &e = *escrita;
        e.real(p.tamanho.width());
        e.real(p.tamanho.height());
        e.varint(quint32(p.bandas.size()));
        double anteriores[4] = {0, 0, 0, 0};
        for (const BandaImpressa &bi : p.bandas) {
            e.varint(quint32(nome(bi.nome)));
            e.byte(quint8(bi.tipo));
            e.ret(bi.ret, anteriores);
            e.varint(quint32(std::max(0, bi.primeiroItem)));
            e.varint(quint32(std::max(0, bi.quantidadeItens)));
        }
        e.varint(quint32(p.itens.size()));
        marcaAcima(p);
        const ItemPagina *const itens = p.itens.constData();
        for (qsizetype n = 0; n < p.itens.size(); ++n) {
            const ItemPagina &i = itens[n];
            const int img = imagem(i.imagem);
            const quint32 d = acima[size_t(n)];
            if (d && img == 0 && imagensItens[size_t(n - d)] == 0 && comoAcima(i, itens[n - d])) {
                // The same item of the band above: its style, left, width and height.
                estilosItens[size_t(n)] = estilosItens[size_t(n - d)];
                imagensItens[size_t(n)] = 0;
                e.reserva(1 + 5 + Escrita::CoordenadaMax);
                e.byteSemConferir(quint8(i.tipo) | ACIMA);
                e.varintSemConferir(d);
                e.coordenadaSemConferir(i.ret.y(), anteriores[1]);
                anteriores[0] = i.ret.x();
                anteriores[2] = i.ret.width();
                anteriores[3] = i.ret.height();
                e.texto(i.texto);
                continue;
            }
            const int est = estilo(i);
            estilosItens[size_t(n)] = est;
            imagensItens[size_t(n)] = img;
            e.reserva(1 + 5 + Escrita::RetanguloMax);
            e.byteSemConferir(quint8(i.tipo));
            e.varintSemConferir(quint32(est));
            e.coordenadaSemConferir(i.ret.x(), anteriores[0]);
            e.coordenadaSemConferir(i.ret.y(), anteriores[1]);
            e.coordenadaSemConferir(i.ret.width(), anteriores[2]);
            e.coordenadaSemConferir(i.ret.height(), anteriores[3]);
            e.texto(i.texto);
            e.varint(quint32(img));
        }
        e.fecha();
        const char *const dados = e.dados();
        const size_t tamanho = e.tamanho();

        Local l;
        l.tamanho = qint64(tamanho);
        if (!arquivo && !arquivoFalhou && bytesMemoria + qint64(tamanho) > limiteMemoriaPaginas) {
            arquivo = std::make_unique<ArquivoPaginas>(QDir::temp().filePath(QStringLiteral("vorelix-paginas-XXXXXX")));
            if (!arquivo->abre()) {
                arquivo.reset();
                arquivoFalhou = true;
            }
        }
        if (arquivo) {
            if (arquivo->pos() != tamanhoArquivo)
                arquivo->seek(tamanhoArquivo);
            if (arquivo->write(dados, qint64(tamanho)) == qint64(tamanho)) {
                l.posicao = tamanhoArquivo;
                l.emArquivo = true;
                tamanhoArquivo += qint64(tamanho);
                locais.push_back(l);
                return;
            }
            // A full disk: the rest stays in memory.
            arquivo->seek(tamanhoArquivo);
            arquivoFalhou = true;
        }
        if (!bloco || e.noRascunho()) {
            // Written in the draft: copied into a block with room for it.
            if (blocos.empty() || blocos.back().capacidade - blocos.back().usado < tamanho)
                novoBloco(tamanho);
            Bloco &destino = blocos.back();
            std::memcpy(destino.dados.get() + destino.usado, dados, tamanho);
            bloco = &destino;
        }
        l.bloco = int(blocos.size() - 1);
        l.posicao = qint64(bloco->usado);
        bloco->usado += tamanho;
        bytesMemoria += qint64(tamanho);
        locais.push_back(l);
    }

    // A block for at least n bytes at the end of the blocks.
    void novoBloco(size_t n)
    {
        Bloco novo;
        if (n <= BLOCO) {
            novo.dados = blocosLivres().toma();
            novo.capacidade = BLOCO;
        } else {
            novo.dados.reset(new char[n]);
            novo.capacidade = n;
        }
        blocos.push_back(std::move(novo));
    }

    ~Armazem()
    {
        for (Bloco &b : blocos)
            if (b.capacidade == BLOCO)
                blocosLivres().devolve(std::move(b.dados));
    }

    // The bytes of a sealed page (read from the file into lidos when it is there).
    const char *bytesDe(int n, QByteArray &lidos)
    {
        const Local &l = locais.at(size_t(n));
        if (!l.emArquivo)
            return blocos[size_t(l.bloco)].dados.get() + l.posicao;
        arquivo->seek(l.posicao);
        lidos = arquivo->read(l.tamanho);
        arquivo->seek(tamanhoArquivo);
        return lidos.size() == l.tamanho ? lidos.constData() : nullptr;
    }

    // Reads page n: its size, each band (when bandas is given) and each item, given to
    // item() in one object that is filled again for every item.
    template <class FuncaoItem>
    void percorre(int n, QSizeF &tamanho, QList<BandaImpressa> *bandas, FuncaoItem &&item)
    {
        QByteArray lidos;
        const char *dados = bytesDe(n, lidos);
        if (!dados)
            return;
        Leitura r(dados, locais.at(size_t(n)).tamanho);
        const double w = r.real();
        const double h = r.real();
        tamanho = QSizeF(w, h);
        const quint32 nBandas = r.varint();
        if (bandas)
            bandas->reserve(qsizetype(std::min<quint32>(nBandas, 100000)));
        double anteriores[4] = {0, 0, 0, 0};
        for (quint32 k = 0; k < nBandas && r.ok(); ++k) {
            BandaImpressa bi;
            const int nome = int(r.varint());
            bi.tipo = TipoBanda(r.byte());
            bi.ret = r.ret(anteriores);
            bi.primeiroItem = int(r.varint());
            bi.quantidadeItens = int(r.varint());
            if (bandas) {
                bi.nome = nomes.value(nome);
                bandas->append(std::move(bi));
            }
        }
        const quint32 nItens = r.varint();
        ItemPagina atual;
        int estiloAtual = -1;
        // What each item read was written with, for the items written against it.
        struct Lido {
            int estilo;
            double x, largura, altura;
        };
        std::vector<Lido> vistos;
        vistos.reserve(std::min<quint32>(nItens, 100000));
        for (quint32 k = 0; k < nItens && r.ok(); ++k) {
            const quint8 tipoLido = r.byte();
            const TipoItem tipo = TipoItem(tipoLido & quint8(~ACIMA));
            if (tipoLido & ACIMA) {
                const quint32 d = r.varint();
                if (d == 0 || d > k || !r.ok())
                    break;
                const Lido a = vistos[k - d];
                if (a.estilo < 0)
                    break;
                if (a.estilo != estiloAtual)
                    defineEstilo(atual, a.estilo, estiloAtual);
                atual.tipo = tipo;
                anteriores[0] = a.x;
                anteriores[2] = a.largura;
                anteriores[3] = a.altura;
                atual.ret = QRectF(a.x, r.coordenada(anteriores[1]), a.largura, a.altura);
                r.textoEm(atual.texto);
                if (!atual.imagem.isNull())
                    atual.imagem = QImage();
                vistos.push_back(a);
                item(atual);
                continue;
            }
            const int estilo = int(r.varint());
            if (estilo < 0 || estilo >= prototipos.size())
                break;
            if (estilo != estiloAtual)
                defineEstilo(atual, estilo, estiloAtual);
            atual.tipo = tipo;
            atual.ret = r.ret(anteriores);
            r.textoEm(atual.texto);
            const int img = int(r.varint());
            if (img > 0)
                atual.imagem = imagens.value(img - 1);
            else if (!atual.imagem.isNull())
                atual.imagem = QImage();
            vistos.push_back({img > 0 ? -1 : estilo, atual.ret.x(), atual.ret.width(), atual.ret.height()});
            item(atual);
        }
    }
    void defineEstilo(ItemPagina &atual, int estilo, int &estiloAtual) const
    {
        const ItemPagina &p = prototipos.at(estilo);
        atual.fonte = p.fonte;
        atual.cor = p.cor;
        atual.preenchimento = p.preenchimento;
        atual.espessura = p.espessura;
        atual.alinhamento = p.alinhamento;
        atual.origem = p.origem;
        estiloAtual = estilo;
    }

    Pagina le(int n)
    {
        Pagina p;
        percorre(n, p.tamanho, &p.bandas, [&p](const ItemPagina &i) { p.itens.append(i); });
        return p;
    }
};

namespace {
} // namespace

ItensDevolvidos &ItensDevolvidosDaThread()
{
    // Made once per thread and never destroyed: the fonts it may hold must not outlive
    // the application at exit.
    thread_local ItensDevolvidos *d = new ItensDevolvidos;
    return *d;
}

const QFont &FonteItemPadrao()
{
    static const QFont fonte;
    return fonte;
}

QStringList Pagina::textos() const
{
    QStringList r;
    for (const ItemPagina &i : itens)
        if (i.tipo == TipoItem::Texto)
            r << i.texto;
    return r;
}

QList<ItemPagina> Pagina::itensDe(const QString &origem) const
{
    QList<ItemPagina> r;
    for (const ItemPagina &i : itens)
        if (i.tipo == TipoItem::Texto && i.origem.compare(origem, Qt::CaseInsensitive) == 0)
            r << i;
    return r;
}

// ----------------------------------------------------------------------------------------
// ListaPaginas

namespace {
constexpr size_t PAGINAS_LIDAS = 16;
}

ListaPaginas::ListaPaginas() : armazem_(std::make_shared<Armazem>()) {}

ListaPaginas::ListaPaginas(const ListaPaginas &o)
    : armazem_(o.armazem_), selados_(o.selados_), aberta_(o.aberta_ ? std::make_unique<Pagina>(*o.aberta_) : nullptr)
    , lidas_(o.lidas_)
{
}

ListaPaginas::ListaPaginas(ListaPaginas &&o) noexcept
    : armazem_(std::move(o.armazem_)), selados_(o.selados_), aberta_(std::move(o.aberta_)), lidas_(std::move(o.lidas_))
    , relogio_(o.relogio_), usoSelada_(o.usoSelada_)
{
    o.armazem_ = std::make_shared<Armazem>();
    o.selados_ = 0;
    o.lidas_.clear();
    o.usoSelada_ = 0;
}

ListaPaginas &ListaPaginas::operator=(const ListaPaginas &o)
{
    if (this != &o) {
        ListaPaginas c(o);
        *this = std::move(c);
    }
    return *this;
}

ListaPaginas &ListaPaginas::operator=(ListaPaginas &&o) noexcept
{
    if (this != &o) {
        armazem_ = std::move(o.armazem_);
        selados_ = o.selados_;
        aberta_ = std::move(o.aberta_);
        lidas_ = std::move(o.lidas_);
        relogio_ = o.relogio_;
        usoSelada_ = o.usoSelada_;
        o.armazem_ = std::make_shared<Armazem>();
        o.selados_ = 0;
        o.lidas_.clear();
        o.usoSelada_ = 0;
    }
    return *this;
}

ListaPaginas::~ListaPaginas() = default;

const Pagina &ListaPaginas::at(int i) const
{
    if (aberta_ && i == selados_)
        return *aberta_;
    if (i < 0 || i >= selados_) {
        Q_ASSERT_X(false, "ListaPaginas::at", "index out of range");
        static const Pagina vazia;
        return vazia;
    }
    ++relogio_;
    for (Lida &l : lidas_)
        if (l.indice == i) {
            l.uso = relogio_;
            return *l.pagina;
        }
    auto p = std::make_shared<Pagina>(armazem_->le(i));
    if (lidas_.size() < PAGINAS_LIDAS) {
        lidas_.push_back({i, relogio_, std::move(p)});
        return *lidas_.back().pagina;
    }
    auto antiga = std::min_element(lidas_.begin(), lidas_.end(), [](const Lida &a, const Lida &b) { return a.uso < b.uso; });
    *antiga = {i, relogio_, std::move(p)};
    return *antiga->pagina;
}

void ListaPaginas::percorreItens(int i, QSizeF &tamanho, const std::function<void(const ItemPagina &)> &item) const
{
    if (aberta_ && i == selados_) {
        tamanho = aberta_->tamanho;
        for (const ItemPagina &x : aberta_->itens)
            item(x);
        return;
    }
    for (const Lida &l : lidas_)
        if (l.indice == i) {
            tamanho = l.pagina->tamanho;
            for (const ItemPagina &x : l.pagina->itens)
                item(x);
            return;
        }
    if (i >= 0 && i < selados_)
        armazem_->percorre(i, tamanho, nullptr, item);
}

Pagina &ListaPaginas::last()
{
    Q_ASSERT(aberta_);
    return *aberta_;
}

void ListaPaginas::separa()
{
    // Another copy added pages to the shared store: this list takes a store of its own.
    std::shared_ptr<Armazem> velho = armazem_;
    const int n = selados_;
    armazem_ = std::make_shared<Armazem>();
    for (int i = 0; i < n; ++i)
        armazem_->grava(velho->le(i));
}

void ListaPaginas::sela(const Pagina &p)
{
    if (armazem_->locais.size() != size_t(selados_))
        separa();
    armazem_->grava(p);
    ++selados_;
}

void ListaPaginas::append(Pagina pagina)
{
    // The page that leaves the pages kept ready, when nothing else holds it: its lists
    // (their memory) serve the new page, so that a long report does not give back and ask
    // for a page's worth of memory for every page.
    std::shared_ptr<Pagina> livre;
    qsizetype itensAntes = 0, bandasAntes = 0;
    if (aberta_) {
        itensAntes = aberta_->itens.size();
        bandasAntes = aberta_->bandas.size();
        sela(*aberta_);
        // The page just sealed is also the one most likely to be read next: it stays
        // ready, at the same address.
        std::shared_ptr<Pagina> pronta(aberta_.release());
        ++relogio_;
        // The page sealed before this one, when it is still kept only because it was
        // sealed (nothing read it since), gives its place and its memory: the memory a
        // page was made in a page ago is still in the processor's caches, that of a page
        // made sixteen pages ago no longer is.
        auto anterior = std::find_if(lidas_.begin(), lidas_.end(), [this](const Lida &l) {
            return l.indice == selados_ - 2 && l.uso == usoSelada_;
        });
        if (usoSelada_ != 0 && anterior != lidas_.end()) {
            livre = std::move(anterior->pagina);
            *anterior = {selados_ - 1, relogio_, std::move(pronta)};
        } else if (lidas_.size() < PAGINAS_LIDAS) {
            lidas_.push_back({selados_ - 1, relogio_, std::move(pronta)});
        } else {
            auto antiga = std::min_element(lidas_.begin(), lidas_.end(),
                                           [](const Lida &a, const Lida &b) { return a.uso < b.uso; });
            livre = std::move(antiga->pagina);
            *antiga = {selados_ - 1, relogio_, std::move(pronta)};
        }
        usoSelada_ = relogio_;
    }
    if (pagina.itens.isEmpty() && pagina.bandas.isEmpty()) {
        if (livre && livre.use_count() == 1 && livre->itens.capacity() > pagina.itens.capacity()) {
            // Its list, items and all, is given to the engine, whose elements set its items
            // in place as the new page's; the list given out before (the engine's, left
            // empty when it took this one) serves the page meanwhile.
            ItensDevolvidos &devolvidos = ItensDevolvidosDaThread();
            devolvidos.itens.clear();
            pagina.itens.swap(devolvidos.itens);
            devolvidos.itens.swap(livre->itens);
            if (pagina.itens.capacity() < itensAntes)
                pagina.itens.reserve(itensAntes);
            livre->bandas.clear();
            pagina.bandas.swap(livre->bandas);
        } else {
            // Room for as many items as the page before had, made at once.
            pagina.itens.reserve(itensAntes);
            pagina.bandas.reserve(bandasAntes);
        }
    }
    livre.reset();
    aberta_ = std::make_unique<Pagina>(std::move(pagina));
}

void ListaPaginas::clear()
{
    armazem_ = std::make_shared<Armazem>();
    selados_ = 0;
    aberta_.reset();
    lidas_.clear();
    usoSelada_ = 0;
}

qint64 ListaPaginas::bytesEmMemoria() const
{
    return armazem_->bytesMemoria;
}

qint64 ListaPaginas::bytesEmArquivo() const
{
    return armazem_->tamanhoArquivo;
}

void ListaPaginas::defineLimiteMemoria(qint64 bytes)
{
    limiteMemoriaPaginas = std::max<qint64>(0, bytes);
}

bool Documento::grava(QIODevice &destino) const
{
    QDataStream s(&destino);
    s.setVersion(QDataStream::Qt_6_4);
    s << MAGICO << VERSAO << titulo << qint32(paginas.size());
    for (const Pagina &p : paginas) {
        s << p.tamanho << qint32(p.bandas.size());
        for (const BandaImpressa &b : p.bandas)
            s << b.nome << qint32(b.tipo) << b.ret << qint32(b.primeiroItem) << qint32(b.quantidadeItens);
        s << qint32(p.itens.size());
        for (const ItemPagina &i : p.itens)
            gravaItem(s, i);
    }
    return s.status() == QDataStream::Ok;
}

bool Documento::grava(const QString &arquivo, QString *erro) const
{
    GravadorArquivo g(arquivo);
    if (!g.abre() || !grava(*g.dispositivo()) || g.falhou() || !g.conclui()) {
        if (erro)
            *erro = g.erro().isEmpty() ? MensagemFalhaGravacao(arquivo) : g.erro();
        return false;
    }
    return true;
}

bool Documento::carrega(QIODevice &origem)
{
    Documento lido;
    QDataStream s(&origem);
    s.setVersion(QDataStream::Qt_6_4);
    quint32 magico = 0, versao = 0;
    qint32 nPaginas = 0;
    s >> magico >> versao;
    if (s.status() != QDataStream::Ok || magico != MAGICO || versao != VERSAO) {
        limpa();
        return false;
    }
    s >> lido.titulo >> nPaginas;
    bool ok = s.status() == QDataStream::Ok && nPaginas >= 0 && nPaginas <= MAX_PAGINAS;
    for (qint32 n = 0; ok && n < nPaginas; ++n) {
        Pagina p;
        qint32 nBandas = 0, nItens = 0;
        s >> p.tamanho >> nBandas;
        ok = s.status() == QDataStream::Ok && nBandas >= 0 && nBandas <= MAX_ITENS;
        for (qint32 b = 0; ok && b < nBandas; ++b) {
            BandaImpressa bi;
            qint32 tipo = 0, primeiro = 0, quantidade = 0;
            s >> bi.nome >> tipo >> bi.ret >> primeiro >> quantidade;
            ok = s.status() == QDataStream::Ok && tipo >= 0 && tipo <= int(TipoBanda::RodapePagina);
            bi.tipo = TipoBanda(tipo);
            bi.primeiroItem = primeiro;
            bi.quantidadeItens = quantidade;
            p.bandas << bi;
        }
        if (ok) {
            s >> nItens;
            ok = s.status() == QDataStream::Ok && nItens >= 0 && nItens <= MAX_ITENS;
        }
        for (qint32 i = 0; ok && i < nItens; ++i) {
            ItemPagina item;
            ok = leItem(s, item);
            p.itens << item;
        }
        // In 64 bits: a damaged first item near the int limit must not wrap into range.
        for (const BandaImpressa &bi : p.bandas)
            ok = ok && bi.primeiroItem >= 0 && bi.quantidadeItens >= 0
                 && qint64(bi.primeiroItem) + qint64(bi.quantidadeItens) <= qint64(p.itens.size());
        lido.paginas << p;
    }
    if (!ok) {
        limpa();
        titulo.clear();
        return false;
    }
    *this = lido;
    return true;
}

bool Documento::carrega(const QString &arquivo, QString *erro)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        if (erro)
            *erro = f.errorString();
        return false;
    }
    if (!carrega(f)) {
        if (erro)
            *erro = QStringLiteral("O arquivo não é um relatório gravado.");
        return false;
    }
    return true;
}

} // namespace vx::rel
