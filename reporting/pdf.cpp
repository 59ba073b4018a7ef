/*
 * Turns a laid-out document into a PDF through libharu. EscrevePdf opens a temporary through the
 * file writer, has one EscritorPdf draw each stored page item by item, saves, checks the end of
 * the result and only then lets the temporary become the final file. Drawing shares remembered
 * state: the open text object, the current colours, pen and font, so that operators are written
 * only on a change; it must be forgotten whenever the PDF state is restored. Fonts and pictures
 * are loaded once per document and used again by later pages. A libharu error is recorded rather
 * than thrown, and is tested after each page.
 */
#include "reporting/pdf.h"

#include "core/falha_arquivo.h"
#include "core/gravacao_arquivo.h"
#include "core/texto1252.h"
#include "reporting/fontes.h"

#include <hpdf.h>
#include <hpdf_pages.h>
#include <hpdf_streams.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <iterator>
#include <cstdio>
#include <deque>
#include <string>
#include <memory>
#include <vector>


namespace vx::rel {

namespace {

// Page units are 1/96 inch and PDF points 1/72, so 96 units become 72 points. Sizes that come from
// fonts are already points and must not pass through this factor.
constexpr double PONTOS_POR_UNIDADE = 72.0 / 96.0;
// Must stay the encoding that cp1252() produces: the bytes shown are indexes into it, and so are
// the widths asked of the font.
constexpr char CODIFICACAO[] = "WinAnsiEncoding";

// The TrueType files installed, by lower-case base name ("liberationsans-bold").
const QHash<QString, QString> &arquivosTtf()
{
    // Built at the first call and kept for the life of the process, so a font installed later is
    // not seen until the program restarts.
    static const QHash<QString, QString> indice = [] {
        QStringList pastas = QStandardPaths::standardLocations(QStandardPaths::FontsLocation);
        pastas << QStringLiteral("/usr/share/fonts") << QStringLiteral("/usr/local/share/fonts")
               << QDir::home().filePath(QStringLiteral(".fonts"));
        pastas.removeDuplicates();
        QHash<QString, QString> r;
        for (const QString &pasta : std::as_const(pastas)) {
            QDirIterator it(pasta, {QStringLiteral("*.ttf"), QStringLiteral("*.TTF")}, QDir::Files,
                            QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
            while (it.hasNext()) {
                const QString caminho = it.next();
                const QString nome = QFileInfo(caminho).completeBaseName().toLower();
                // The first file found under a name wins, so the order of the folders above
                // decides between two copies of a font.
                if (!r.contains(nome))
                    r.insert(nome, caminho);
            }
        }
        return r;
    }();
    return indice;
}

// Gives the file for exactly the style asked, or an empty string: a family with only a regular
// file yields nothing for bold. "Liberation Sans" in bold becomes "liberationsans" and is looked
// up as "liberationsans-bold"; the regular style is also tried under the bare family name.
QString procuraTtf(const QString &familia, bool negrito, bool italico)
{
    const QString base = QString(familia).remove(QLatin1Char(' ')).toLower();
    QStringList sufixos;
    if (negrito && italico)
        sufixos = {QStringLiteral("-bolditalic"), QStringLiteral("-boldoblique")};
    else if (negrito)
        sufixos = {QStringLiteral("-bold")};
    else if (italico)
        sufixos = {QStringLiteral("-italic"), QStringLiteral("-oblique")};
    else
        sufixos = {QStringLiteral("-regular"), QString()};
    const QHash<QString, QString> &ttf = arquivosTtf();
    for (const QString &s : std::as_const(sufixos)) {
        auto it = ttf.constFind(base + s);
        if (it != ttf.constEnd())
            return it.value();
    }
    return QString();
}

// The built-in font of the same look, for a system without the TrueType files.
const char *fonteEmbutida(const QString &familia, bool negrito, bool italico)
{
    static const char *nomes[3][4] = {
        {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique"},
        {"Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic"},
        {"Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique"},
    };
    const QString f = familia.toLower();
    // The order of the tests matters. A name with "mono" is fixed-width even if it also has
    // "sans"; "serif" counts only without "sans", so "MS Sans Serif" falls to Helvetica; "Times
    // New Roman", which has no "serif", is caught by the last test.
    const int tipo = f.contains(QLatin1String("mono")) || f.contains(QLatin1String("courier")) ? 2
                     : f.contains(QLatin1String("serif")) && !f.contains(QLatin1String("sans")) ? 1
                     : f.contains(QLatin1String("times"))                                       ? 1
                                                                                                : 0;
    // Bold adds 1 and italic adds 2, which is the column order of the table: bold italic is column
    // 3.
    return nomes[tipo][(negrito ? 1 : 0) + (italico ? 2 : 0)];
}

void trataErro(HPDF_STATUS erro, HPDF_STATUS detalhe, void *dados);

// A line of text in Windows-1252 into a buffer used again for every line (characters
// without a byte there become '?').
void cp1252(QStringView texto, QByteArray &destino)
{
    // One byte for each UTF-16 unit, so the size is known beforehand and the loop fills it
    // exactly.
    destino.resize(texto.size());
    char *d = destino.data();
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        if (u >= 0x20 && u < 0x80) {
            *d++ = char(u);
        } else {
            const unsigned char b = ByteCp1252(c);
            *d++ = char(b == 0 ? '?' : b);
        }
    }
}

// Holds one libharu document and what was last written to its current page. The page, font and
// image handles belong to pdf_ and live until the destructor frees it, so they are never freed one
// by one. The order of use is titulo(), then the pages in sequence, then grava(), with valido()
// asked in between.
class EscritorPdf
{
public:
    // Passes itself as the user data of the error handler, which is how trataErro finds its way
    // back to this object; the object must therefore stay at one address while pdf_ lives.
    EscritorPdf() : pdf_(HPDF_New(&trataErro, this))
    {
        if (pdf_) {
            HPDF_SetCompressionMode(pdf_, HPDF_COMP_ALL);
            HPDF_SetCurrentEncoder(pdf_, CODIFICACAO);
        }
    }
    ~EscritorPdf()
    {
        if (pdf_)
            HPDF_Free(pdf_);
    }

    bool valido() const { return pdf_ && erro_ == HPDF_OK; }
    QString erro() const
    {
        return QStringLiteral("erro %1 (detalhe %2) do gerador de PDF").arg(erro_, 0, 16).arg(detalhe_);
    }
    // Keeps the first error only: those that follow are often its consequences and would hide the
    // cause in the message.
    void registraErro(HPDF_STATUS erro, HPDF_STATUS detalhe)
    {
        if (erro_ == HPDF_OK) {
            erro_ = erro;
            detalhe_ = detalhe;
        }
    }

    void titulo(const QString &t)
    {
        if (!t.isEmpty())
            HPDF_SetInfoAttr(pdf_, HPDF_INFO_TITLE, ParaCp1252(t).constData());
        HPDF_SetInfoAttr(pdf_, HPDF_INFO_CREATOR, "Vorelix");
    }

    void pagina(const ListaPaginas &paginas, int n);
    void paginaEmBranco(const QSizeF &tamanho);
    // Asks valido() as well, because an error recorded while drawing must fail the save even if
    // libharu reports success.
    bool grava(const QString &arquivo) { return HPDF_SaveToFile(pdf_, QFile::encodeName(arquivo).constData()) == HPDF_OK && valido(); }

private:
    // A report font ready for writing. Several of these may share one libharu font, since size,
    // underline and strike-out are kept here and not in the font file.
    struct FontePdf {
        QFont original;
        HPDF_Font fonte = nullptr;
        float tamanho = 10;          // points
        double ascendente = 0;       // units
        double descendente = 0;
        double entrelinha = 0;
        bool sublinhado = false;
        bool riscado = false;
        // Of each byte, in thousandths of the size; -1 until first needed (asking marks
        // the character as used, and only used characters are embedded).
        float larguras[256];

        float largura(uchar b)
        {
            if (larguras[b] < 0)
                larguras[b] = HPDF_Font_TextWidth(fonte, &b, 1).width;
            return larguras[b];
        }
    };

    FontePdf &fonte(const QFont &f);
    FontePdf &fonteIgual(const QFont &f);
    HPDF_Font carregaFonte(const QString &familia, bool negrito, bool italico);
    HPDF_Image imagem(const QImage &img);

    void inicia(const QSizeF &tamanho);
    void abreTexto()
    {
        // Beginning a text object puts the text position back at the origin, so the remembered
        // line start must return to 0 with it; otherwise the next relative move in mostra() would
        // land in the wrong place.
        if (!emTexto_) {
            HPDF_Page_BeginText(pagina_);
            emTexto_ = true;
            linhaX_ = linhaY_ = 0;
        }
    }
    // To be called before any path, clip, picture or save of the graphics state, none of which PDF
    // allows inside a text object. Calling it with no text open does nothing.
    void fechaTexto()
    {
        if (emTexto_) {
            HPDF_Page_EndText(pagina_);
            emTexto_ = false;
        }
    }
    void corPreenchimento(const QColor &c)
    {
        // rgb() drops the alpha, so any colour is painted opaque. A fully transparent fill has to
        // be skipped by the caller, as texto() and forma() do.
        const QRgb rgb = c.rgb();
        if (!temPreenchimento_ || rgb != preenchimento_) {
            HPDF_Page_SetRGBFill(pagina_, qRed(rgb) / 255.0f, qGreen(rgb) / 255.0f, qBlue(rgb) / 255.0f);
            preenchimento_ = rgb;
            temPreenchimento_ = true;
        }
    }
    void caneta(const QColor &c, double espessura)
    {
        const QRgb rgb = c.rgb();
        if (!temCaneta_ || rgb != caneta_) {
            HPDF_Page_SetRGBStroke(pagina_, qRed(rgb) / 255.0f, qGreen(rgb) / 255.0f, qBlue(rgb) / 255.0f);
            caneta_ = rgb;
            temCaneta_ = true;
        }
        // The width comes in units and is kept at 0.05 point or more, because PDF takes a width of
        // 0 as the thinnest line the device can draw. Callers that want no line must not get here
        // with 0.
        const float w = float(std::max(0.05, espessura * PONTOS_POR_UNIDADE));
        if (w != largura_) {
            HPDF_Page_SetLineWidth(pagina_, w);
            largura_ = w;
        }
    }
    // After a restore of the graphics state nothing set since the save holds.
    void esqueceEstado()
    {
        // Forces the next colour, pen and font to be written again. Without this the cache would
        // claim values that the restore has undone, and the following items would come out in
        // older colours or fonts.
        temPreenchimento_ = temCaneta_ = false;
        largura_ = -1;
        fonteAtual_ = nullptr;
    }

    float x(double u) const { return float(u * PONTOS_POR_UNIDADE); }
    // PDF measures up from the bottom of the paper, the page model down from the top. On a page
    // 841.9 points high, 96 units from the top is 841.9 - 72 = 769.9 points.
    float y(double u) const { return float(alturaPt_ - u * PONTOS_POR_UNIDADE); }
    void retangulo(const QRectF &r)
    {
        const QRectF n = r.normalized();
        // PDF wants the lower left corner: that is bottom() here, the larger y of the page model.
        HPDF_Page_Rectangle(pagina_, x(n.left()), y(n.bottom()), float(n.width() * PONTOS_POR_UNIDADE),
                            float(n.height() * PONTOS_POR_UNIDADE));
    }

    void texto(const ItemPagina &item);
    void mostra(double xPt, double yPt, const QByteArray &bytes);
    void linha(const ItemPagina &item);
    void forma(const ItemPagina &item);
    void desenhaImagem(const ItemPagina &item);

    HPDF_Doc pdf_;
    HPDF_STATUS erro_ = HPDF_OK;
    HPDF_STATUS detalhe_ = 0;
    HPDF_Page pagina_ = nullptr;
    double alturaPt_ = 0;
    bool emTexto_ = false;
    // The start of the current text line, in hundredths of a point (text operators).
    qint64 linhaX_ = 0;
    qint64 linhaY_ = 0;
    std::string operadores_;

    // Held by pointer so that a FontePdf keeps its address when the vector grows; copias_ stores
    // such pointers. Entries are never removed while the writer lives.
    std::vector<std::unique_ptr<FontePdf>> fontes_;
    // Each font copy met, with the font it writes in (a deque: the addresses stay).
    struct CopiaFonte {
        QFont copia;
        FontePdf *fonte;
    };
    std::deque<CopiaFonte> copias_;
    CopiaFonte *ultimaCopia_ = nullptr;
    // By file path, or by built-in name when no file was found.
    QHash<QString, HPDF_Font> carregadas_;
    // By QImage::cacheKey(), which copies of the same picture share: a logo repeated on every page
    // is stored in the PDF once.
    QHash<qint64, HPDF_Image> imagens_;

    HPDF_Font fonteAtual_ = nullptr;
    float tamanhoAtual_ = 0;
    bool temPreenchimento_ = false;
    QRgb preenchimento_ = 0;
    bool temCaneta_ = false;
    QRgb caneta_ = 0;
    float largura_ = -1;
    // Buffers kept from one text item to the next. linhas_ never shrinks and may hold lines of an
    // earlier, longer item, so the count of the current item must be used and not its size.
    std::vector<QByteArray> linhas_;
    std::vector<double> larguras_;
};

void trataErro(HPDF_STATUS erro, HPDF_STATUS detalhe, void *dados)
{
    static_cast<EscritorPdf *>(dados)->registraErro(erro, detalhe);
}

HPDF_Font EscritorPdf::carregaFonte(const QString &familia, bool negrito, bool italico)
{
    const QString substituta = FamiliaSubstituta(familia);
    // Falls back in steps: the file of the substitute family, then Liberation Sans in the same
    // style, then a built-in font.
    QString arquivo = procuraTtf(substituta, negrito, italico);
    if (arquivo.isEmpty())
        arquivo = procuraTtf(QStringLiteral("Liberation Sans"), negrito, italico);
    const QString chave = arquivo.isEmpty() ? QString::fromLatin1(fonteEmbutida(substituta, negrito, italico)) : arquivo;
    auto it = carregadas_.constFind(chave);
    if (it != carregadas_.constEnd())
        return it.value();
    const char *nome = nullptr;
    if (!arquivo.isEmpty())
        nome = HPDF_LoadTTFontFromFile(pdf_, QFile::encodeName(arquivo).constData(), HPDF_TRUE);
    if (!nome) {
        // The TrueType file could not be read: the built-in font of the same kind.
        if (!arquivo.isEmpty() && erro_ != HPDF_OK) {
            // Both must be cleared: libharu's own error state, and the copy kept here, which would
            // make valido() false and end the export over a font that has a replacement.
            HPDF_ResetError(pdf_);
            erro_ = HPDF_OK;
        }
        nome = fonteEmbutida(substituta, negrito, italico);
    }
    HPDF_Font f = HPDF_GetFont(pdf_, nome, CODIFICACAO);
    // After a failed load the built-in font is stored under the path of the file, so the bad file
    // is not tried again for each size.
    carregadas_.insert(chave, f);
    return f;
}

EscritorPdf::FontePdf &EscritorPdf::fonte(const QFont &f)
{
    // The pages give the fonts of their items as copies of a few fonts: a copy is known by
    // its shared data at once, where comparing two fonts compares every attribute.
    if (ultimaCopia_ && ultimaCopia_->copia.isCopyOf(f))
        return *ultimaCopia_->fonte;
    for (CopiaFonte &c : copias_)
        if (c.copia.isCopyOf(f)) {
            // The copy held in the list keeps the shared font data alive, so isCopyOf() cannot
            // match a different font that later took the same address.
            ultimaCopia_ = &c;
            return *c.fonte;
        }
    // A page whose items each carry a font of their own (sizes reduced to fit) would make
    // the list long: it starts again past a few dozen.
    if (copias_.size() >= 64)
        copias_.clear();
    // Right after a clear, ultimaCopia_ still points to an entry that is gone; it must not be read
    // before the next line sets it. The FontePdf objects are not affected, as fontes_ owns them.
    copias_.push_back({f, &fonteIgual(f)});
    ultimaCopia_ = &copias_.back();
    return *ultimaCopia_->fonte;
}

EscritorPdf::FontePdf &EscritorPdf::fonteIgual(const QFont &f)
{
    for (auto &fp : fontes_)
        if (fp->original == f)
            return *fp;
    auto fp = std::make_unique<FontePdf>();
    fp->original = f;
    QFont medida = f;
    // A font sized in pixels gives a pointSizeF() of -1; it is measured and written at 10 points.
    const double pontos = f.pointSizeF() > 0 ? f.pointSizeF() : 10.0;
    medida.setPointSizeF(pontos);
    const MedidaFonte m(medida);
    // libharu refuses a font size of zero or above its maximum, and that error would stop the
    // whole export.
    fp->tamanho = float(std::clamp(pontos, 0.5, 600.0));
    fp->ascendente = m.ascendente();
    fp->descendente = m.altura() - m.ascendente();
    fp->entrelinha = m.entrelinha();
    fp->sublinhado = f.underline();
    fp->riscado = f.strikeOut();
    fp->fonte = carregaFonte(f.family(), f.bold(), f.italic());
    std::fill(std::begin(fp->larguras), std::end(fp->larguras), -1.0f);
    fontes_.push_back(std::move(fp));
    return *fontes_.back();
}

HPDF_Image EscritorPdf::imagem(const QImage &img)
{
    auto it = imagens_.constFind(img.cacheKey());
    if (it != imagens_.constEnd())
        return it.value();
    const bool alfa = img.hasAlphaChannel();
    // RGBA8888 is not premultiplied, so colours and alpha can be taken apart as they are: the
    // colours go to the picture, the alpha to a grey soft mask.
    const QImage rgb = img.convertToFormat(alfa ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    const int w = rgb.width(), h = rgb.height();
    QByteArray cores(qsizetype(w) * h * 3, Qt::Uninitialized);
    QByteArray mascara;
    if (alfa)
        mascara.resize(qsizetype(w) * h);
    // Row by row, because QImage pads its rows to 4 bytes and libharu expects them packed: an RGB
    // row 5 pixels wide holds 15 bytes of colour in 16.
    for (int l = 0; l < h; ++l) {
        const uchar *o = rgb.constScanLine(l);
        char *d = cores.data() + qsizetype(l) * w * 3;
        if (!alfa) {
            std::copy(o, o + w * 3, d);
            continue;
        }
        char *m = mascara.data() + qsizetype(l) * w;
        for (int c = 0; c < w; ++c) {
            d[c * 3] = char(o[c * 4]);
            d[c * 3 + 1] = char(o[c * 4 + 1]);
            d[c * 3 + 2] = char(o[c * 4 + 2]);
            m[c] = char(o[c * 4 + 3]);
        }
    }
    HPDF_Image i = HPDF_LoadRawImageFromMem(pdf_, reinterpret_cast<const HPDF_BYTE *>(cores.constData()), HPDF_UINT(w),
                                            HPDF_UINT(h), HPDF_CS_DEVICE_RGB, 8);
    if (i && alfa) {
        HPDF_Image m = HPDF_LoadRawImageFromMem(pdf_, reinterpret_cast<const HPDF_BYTE *>(mascara.constData()),
                                                HPDF_UINT(w), HPDF_UINT(h), HPDF_CS_DEVICE_GRAY, 8);
        if (m)
            HPDF_Image_AddSMask(i, m);
    }
    // A null result is stored too, so a picture that failed is not converted again;
    // desenhaImagem() skips it.
    imagens_.insert(img.cacheKey(), i);
    return i;
}

void EscritorPdf::inicia(const QSizeF &tamanho)
{
    fechaTexto();
    pagina_ = HPDF_AddPage(pdf_);
    // Must be set before anything is drawn, as y() turns every coordinate over with it.
    alturaPt_ = tamanho.height() * PONTOS_POR_UNIDADE;
    HPDF_Page_SetWidth(pagina_, float(tamanho.width() * PONTOS_POR_UNIDADE));
    HPDF_Page_SetHeight(pagina_, float(alturaPt_));
    HPDF_Page_SetLineCap(pagina_, HPDF_BUTT_END);
    esqueceEstado();
    // A new page starts with black fill and stroke, line width 1.
    temPreenchimento_ = temCaneta_ = true;
    preenchimento_ = caneta_ = qRgb(0, 0, 0);
    largura_ = 1;
}

void EscritorPdf::paginaEmBranco(const QSizeF &tamanho)
{
    inicia(tamanho);
}

void EscritorPdf::pagina(const ListaPaginas &paginas, int n)
{
    // Straight from the stored page, item by item.
    QSizeF tamanho;
    // The size of the page is known only once the walk over the items begins, so the page is
    // started at the first item; a page without items is started after the walk.
    bool iniciada = false;
    paginas.percorreItens(n, tamanho, [&](const ItemPagina &item) {
        if (!iniciada) {
            inicia(tamanho);
            iniciada = true;
        }
        switch (item.tipo) {
        case TipoItem::Texto:
            texto(item);
            break;
        case TipoItem::Linha:
            linha(item);
            break;
        case TipoItem::Retangulo:
        case TipoItem::Elipse:
            forma(item);
            break;
        case TipoItem::Imagem:
            desenhaImagem(item);
            break;
        }
    });
    if (!iniciada)
        inicia(tamanho);
    fechaTexto();
}

void EscritorPdf::texto(const ItemPagina &item)
{
    const QRectF &r = item.ret;
    if (item.preenchimento.isValid() && item.preenchimento.alpha() > 0) {
        fechaTexto();
        corPreenchimento(item.preenchimento);
        retangulo(r);
        HPDF_Page_Fill(pagina_);
    }
    if (item.texto.isEmpty())
        return;
    FontePdf &f = fonte(item.fonte);

    // The lines in Windows-1252 and their widths in units.
    larguras_.clear();
    // Text may pass the rectangle by this slack before it is clipped, so small differences between
    // the measures of the layout and these widths do not cut letters.
    const double limite = r.width() + FOLGA_TEXTO;
    bool recorta = false;
    qsizetype inicio = 0;
    size_t n = 0;
    // Goes round once per line, with n left at the index of the last: "a\nb" ends with n = 1 and
    // two lines. An empty line is kept, since it still takes up height.
    for (;; ++n) {
        const qsizetype fim = item.texto.indexOf(QLatin1Char('\n'), inicio);
        if (linhas_.size() <= n)
            linhas_.resize(n + 1);
        QByteArray &bytes = linhas_[n];
        cp1252(QStringView(item.texto).mid(inicio, fim < 0 ? -1 : fim - inicio), bytes);
        float milesimos = 0;
        for (const char c : std::as_const(bytes))
            milesimos += f.largura(uchar(c));
        // Thousandths of the font size to points, then to units: 2000 at 12 points is 24 points,
        // or 32 units.
        const double largura = double(milesimos) * f.tamanho / 1000.0 / PONTOS_POR_UNIDADE;
        recorta = recorta || largura > limite;
        larguras_.push_back(largura);
        if (fim < 0)
            break;
        inicio = fim + 1;
    }
    const size_t quantas = n + 1;
    // The height is tested only for several lines: three need two line spacings plus one ascent
    // and one descent. A single line is clipped for its width alone.
    if (quantas > 1)
        recorta = recorta || (double(quantas) - 1) * f.entrelinha + f.ascendente + f.descendente > r.height() + FOLGA_TEXTO;

    if (recorta) {
        fechaTexto();
        // Clipping in PDF can only be undone by restoring a saved state, hence the save first. The
        // path is then ended without painting, which makes the clip take effect. Most of this is
        // spared when the text fits.
        HPDF_Page_GSave(pagina_);
        retangulo(r);
        HPDF_Page_Clip(pagina_);
        HPDF_Page_EndPath(pagina_);
    }
    abreTexto();
    if (fonteAtual_ != f.fonte || tamanhoAtual_ != f.tamanho) {
        HPDF_Page_SetFontAndSize(pagina_, f.fonte, f.tamanho);
        fonteAtual_ = f.fonte;
        tamanhoAtual_ = f.tamanho;
    }
    // Text is painted with the fill colour, the same one the background used above, so it is set
    // after that.
    corPreenchimento(item.cor);
    for (size_t i = 0; i < quantas; ++i) {
        if (linhas_[i].isEmpty())
            continue;
        double x0 = r.left();
        // Right is tested first and anything that is neither right nor centred starts at the left.
        // In a rectangle 100 wide, a line of 40 starts at 60 when right-aligned and at 30 when
        // centred.
        if (item.alinhamento & Qt::AlignRight)
            x0 = r.right() - larguras_[i];
        else if (item.alinhamento & Qt::AlignHCenter)
            x0 = r.left() + (r.width() - larguras_[i]) / 2;
        // The baseline and not the top of the line, since PDF places text by its baseline.
        const double base = r.top() + f.ascendente + double(i) * f.entrelinha;
        mostra(x(x0), y(base), linhas_[i]);
        if (f.sublinhado || f.riscado) {
            // Strokes are paths and cannot be drawn inside the text object, so it is closed here
            // and opened again for the next line.
            fechaTexto();
            // A fourteenth of the font size, at least half a point, turned into units because
            // caneta() takes units: 14 points give a line of 1 point.
            caneta(item.cor, std::max(0.5, f.tamanho / 14.0) / PONTOS_POR_UNIDADE);
            // Positive goes down the page: the underline lies below the baseline, the strike-out
            // above it.
            const double deslocamentos[2] = {f.descendente * 0.4, -f.ascendente * 0.3};
            for (int k = 0; k < 2; ++k) {
                if ((k == 0 && !f.sublinhado) || (k == 1 && !f.riscado))
                    continue;
                HPDF_Page_MoveTo(pagina_, x(x0), y(base + deslocamentos[k]));
                HPDF_Page_LineTo(pagina_, x(x0 + larguras_[i]), y(base + deslocamentos[k]));
                HPDF_Page_Stroke(pagina_);
            }
            abreTexto();
        }
    }
    if (recorta) {
        fechaTexto();
        HPDF_Page_GRestore(pagina_);
        esqueceEstado();
    }
}

namespace {

// A number of hundredths as PDF writes it: "-12.5", "3", "0.07".
void centesimos(std::string &d, qint64 v)
{
    // The sign is written first and apart, since -50 / 100 is 0 and would lose it: -50 must give
    // "-0.5".
    if (v < 0) {
        d += '-';
        v = -v;
    }
    char buf[24];
    char *fim = buf + sizeof buf;
    char *p = fim;
    qint64 inteiro = v / 100;
    // A do loop, so that a whole part of 0 still writes its digit: 7 gives "0", then ".07".
    do {
        *--p = char('0' + inteiro % 10);
        inteiro /= 10;
    } while (inteiro);
    d.append(p, size_t(fim - p));
    const int fracao = int(v % 100);
    if (fracao) {
        d += '.';
        d += char('0' + fracao / 10);
        if (fracao % 10)
            d += char('0' + fracao % 10);
    }
}

} // namespace

// One line of text at a point of the page, inside the open text object.  The operators go
// straight into the page's content stream: the line was measured already (for its
// alignment), and the library's own text call would measure it again and format its
// numbers through a scratch buffer that it clears byte by byte, which cost more than the
// rest of the writing.  The position goes as a move from the start of the line before, in
// hundredths of a point taken from the absolute position, so that no rounding adds up.
void EscritorPdf::mostra(double xPt, double yPt, const QByteArray &bytes)
{
    const qint64 px = std::llround(xPt * 100.0);
    const qint64 py = std::llround(yPt * 100.0);
    std::string &d = operadores_;
    d.clear();
    // Td moves from the start of the previous line, not from the end of its text. With that start
    // at 7000 and this one at 7250, "2.5" is written; the absolute values are then kept for the
    // next move.
    centesimos(d, px - linhaX_);
    d += ' ';
    centesimos(d, py - linhaY_);
    d += " Td\n(";
    linhaX_ = px;
    linhaY_ = py;
    for (const char c : bytes) {
        const uchar b = uchar(c);
        // Parentheses delimit a PDF string and the backslash escapes, so all three need a
        // backslash in front.
        if (b == '(' || b == ')' || b == '\\') {
            d += '\\';
            d += c;
        } else if (b < 0x20) {
            // Control characters (a line break would be changed by readers) as octal.
            d += '\\';
            // Always three digits, so that a digit following in the text is not read as part of
            // the code: a tab becomes \011.
            d += char('0' + (b >> 6));
            d += char('0' + ((b >> 3) & 7));
            d += char('0' + (b & 7));
        } else {
            d += c;
        }
    }
    d += ") Tj\n";
    // Writes behind the library's back, so its own idea of the text position is not updated;
    // nothing in this class asks for it. The text object must be open and the font set before.
    HPDF_Stream s = static_cast<HPDF_PageAttr>(pagina_->attr)->stream;
    const HPDF_STATUS r = HPDF_Stream_Write(s, reinterpret_cast<const HPDF_BYTE *>(d.data()), HPDF_UINT(d.size()));
    if (r != HPDF_OK)
        registraErro(r, 0);
}

void EscritorPdf::linha(const ItemPagina &item)
{
    // Tested here because caneta() would raise a width of 0 to a visible hairline.
    if (item.espessura <= 0)
        return;
    fechaTexto();
    caneta(item.cor, item.espessura);
    // The rectangle is not normalized: its corners give the direction of the slope, and a negative
    // height makes a line that rises to the right.
    HPDF_Page_MoveTo(pagina_, x(item.ret.left()), y(item.ret.top()));
    HPDF_Page_LineTo(pagina_, x(item.ret.right()), y(item.ret.bottom()));
    HPDF_Page_Stroke(pagina_);
}

void EscritorPdf::forma(const ItemPagina &item)
{
    const bool traco = item.espessura > 0;
    const bool fundo = item.preenchimento.isValid() && item.preenchimento.alpha() > 0;
    if (!traco && !fundo)
        return;
    fechaTexto();
    if (traco)
        caneta(item.cor, item.espessura);
    if (fundo)
        corPreenchimento(item.preenchimento);
    const QRectF r = item.ret.normalized();
    if (item.tipo == TipoItem::Retangulo)
        retangulo(r);
    else
        HPDF_Page_Ellipse(pagina_, x(r.center().x()), y(r.center().y()), float(r.width() / 2 * PONTOS_POR_UNIDADE),
                          float(r.height() / 2 * PONTOS_POR_UNIDADE));
    // One operator paints fill and outline of the same path, as painting consumes it. The last
    // case is outline alone, since having neither returned above.
    if (traco && fundo)
        HPDF_Page_FillStroke(pagina_);
    else if (fundo)
        HPDF_Page_Fill(pagina_);
    else
        HPDF_Page_Stroke(pagina_);
}

void EscritorPdf::desenhaImagem(const ItemPagina &item)
{
    if (item.imagem.isNull())
        return;
    fechaTexto();
    HPDF_Image i = imagem(item.imagem);
    if (!i)
        return;
    const QRectF r = item.ret.normalized();
    HPDF_Page_DrawImage(pagina_, i, x(r.left()), y(r.bottom()), float(r.width() * PONTOS_POR_UNIDADE),
                        float(r.height() * PONTOS_POR_UNIDADE));
}

} // namespace

QString ArquivoFonteTtf(const QString &familia, bool negrito, bool italico)
{
    // Unlike carregaFonte(), does not fall back to Liberation Sans: an empty result means the
    // substitute family has no file in this style.
    return procuraTtf(FamiliaSubstituta(familia), negrito, italico);
}

bool EscrevePdf(const Documento &documento, const QString &arquivo, QString *erro)
{
    // Comes before any page is drawn, and so before fonteIgual() measures a font.
    InstalaSubstituicoesFontes();
    auto falha = [&](const QString &motivo) {
        if (erro)
            *erro = motivo;
        return false;
    };
    // libharu writes the file writer's temporary by name; the writer syncs it and puts it in
    // place.
    GravadorArquivo gravador(arquivo);
    if (!gravador.abre())
        return falha(gravador.erro());

    EscritorPdf w;
    if (!w.valido())
        return falha(QStringLiteral("Não foi possível criar o arquivo \"%1\": o gerador de PDF não iniciou (%2).")
                         .arg(QDir::toNativeSeparators(arquivo), w.erro()));
    w.titulo(documento.titulo);
    // An empty document still gives a PDF with one blank A4 page.
    if (documento.vazio())
        w.paginaEmBranco(QSizeF(MmParaUnidades(210), MmParaUnidades(297)));
    for (int n = 0; n < documento.quantidadePaginas(); ++n) {
        w.pagina(documento.paginas, n);
        // Tested after each page so that a failure stops the work at once, instead of showing only
        // at the save.
        if (!w.valido())
            return falha(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2.")
                             .arg(QDir::toNativeSeparators(arquivo), w.erro()));
    }
    errno = 0;
    bool gravou = w.grava(gravador.temporario());
    // Read immediately, before the Qt calls below can change it; cleared before the save so that
    // an older error is not reported.
    const int e = errno;
    // libharu does not check the close that writes its last buffer: a PDF is whole only with
    // its trailer at the end.
    if (gravou) {
        QFile f(gravador.temporario());
        // Six bytes hold the marker "%%EOF" and one line end after it. A file shorter than that,
        // or one that cannot be read back, counts as not written.
        gravou = f.open(QIODevice::ReadOnly) && f.size() >= 6 && f.seek(f.size() - 6) && f.read(6).contains("%%EOF");
    }
    if (!gravou) {
        const QString motivo = MensagemFalhaGravacao(arquivo, e);
        gravador.descarta();
        return falha(motivo);
    }
    // Only here does the temporary take the place of the final file, after the PDF was seen to be
    // complete.
    if (!gravador.conclui())
        return falha(gravador.erro());
    return true;
}

} // namespace vx::rel
