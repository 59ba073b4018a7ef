#include "reporting/pagina.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QSaveFile>

namespace vx::rel {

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

} // namespace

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
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly) || !grava(f) || !f.commit()) {
        if (erro)
            *erro = f.errorString();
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
