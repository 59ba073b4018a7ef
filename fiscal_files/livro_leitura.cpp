#include "fiscal_files/livro_leitura.h"

#include "core/chaves_hash.h"
#include "core/db/campo.h"
#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/db/erro_banco.h"
#include "core/modulos/tfmodulesif.h"
#include "fiscal_files/leitura_periodo.h"
#include "fiscal_issued/df_regras.h"
#include "fiscal_issued/impressao_df.h"
#include "purchasing/contas_consumo_regras.h"
#include "purchasing/df_recebido_regras.h"

#include <QHash>
#include <QVariant>

#include <cstring>
#include <memory>
#include <vector>

namespace vx::livro {

namespace {

Fixo fixoDoCampoLv(db::DataSet &ds, const char *campo)
{
    return ds.campo(QLatin1String(campo)).asFixo();
}

QString textoDoCampoLv(db::DataSet &ds, const char *campo)
{
    return ds.campo(QLatin1String(campo)).asString();
}

void abrePeriodoLv(db::DataSet *ds, const QString &sql, const QDate &inicio, const QDate &fim)
{
    ds->close();
    ds->setSql(sql);
    ds->setParametro(QStringLiteral("I"), inicio);
    ds->setParametro(QStringLiteral("F"), fim);
    ds->open();
}

} // namespace

namespace {

// The columns the book reads of an issued item, in the select's order, then SEQ and CODDF.
const char *const ColunasItemEmitidoLv =
    "CFOP, CODICMS, CODIPI, ATIPOICMS, NICMS, NIPI, NBASEICMS, ABASEICMS, IBASEICMS, BASEIPI, "
    "QUANT, VRBRUTO, VRLIQ, AICMSAGRE, AICMS, IICMS, IIPI, OIPI, SEQ, CODDF";

// The codes and bases an item row of either kind starts with (columns 0 to 9 of
// ColunasItemEmitidoLv and ColunasItemRecebidoLv); the codes repeat from item to item.
ItemLv codigosEBasesLv(const db::LinhaLida &r, fixo::TextosRepetidos &textos)
{
    auto tx = [&](int i) { return textos.toma(r, i); };
    auto fx = [&r](int i) { return r.fixo(i); };
    ItemLv i;
    i.cfop = tx(0);
    i.codICMS = tx(1);
    i.codIPI = tx(2);
    i.aTipoICMS = tx(3);
    i.nICMS = fx(4);
    i.nIPI = fx(5);
    i.nBaseICMS = fx(6);
    i.aBaseICMS = fx(7);
    i.iBaseICMS = fx(8);
    i.baseIPI = fx(9);
    return i;
}

// The values the line calculation gave (an issued or a received item's).
template <class Valores>
void poeValoresLv(ItemLv &i, const Valores &v)
{
    i.totalLiq = v.totalLiq;
    i.nVrICMS = v.nVrIcms;
    i.aVrICMS = v.aVrIcms;
    i.iVrIPI = v.iVrIpi;
    i.oVrIPI = v.oVrIpi;
    i.nVrIPI = v.nVrIpi;
}

// An issued item from its row (ColunasItemEmitidoLv), its values calculated as the item
// dataset calculates them.
ItemLv itemEmitidoLv(const db::LinhaLida &r, int dec, fixo::TextosRepetidos &textos)
{
    auto fx = [&r](int i) { return r.fixo(i); };
    ItemLv i = codigosEBasesLv(r, textos);
    df::Linha l;
    l.quant = fx(10);
    l.vrBruto = fx(11);
    l.vrLiq = fx(12);
    l.nBase = i.nBaseICMS;
    l.nAliq = i.nICMS;
    l.aAgre = fx(13);
    l.aBase = i.aBaseICMS;
    l.aAliq = fx(14);
    l.iBase = i.iBaseICMS;
    l.iAliq = fx(15);
    l.baseIpi = i.baseIPI;
    l.iIpi = fx(16);
    l.oIpi = fx(17);
    l.nIpi = i.nIPI;
    poeValoresLv(i, df::CalculaLinha(l, dec));
    return i;
}

} // namespace

namespace {

// The columns the book reads of an issued document and its AIDF row, in the select's order:
// the document's own, those its net value is worked out from (as the document dataset's
// calculated VrLiqDF), then the AIDF row's series.
const char *const ColunasEmitidoLv =
    "a.CODIGO, a.CNPJ_CPF, a.CGF, a.UF, a.MODELO, a.OPERACAO, a.DTEMISSAO, a.VRFRETE, a.VRSEGURO, a.VROUTRAS, "
    "a.DESCONT, a.CFOP1, a.CLIENTE, a.VALOR, a.VRDESCONT, a.NBASEICMS, a.NVRICMS, a.ABASEICMS, a.AVRICMS, "
    "a.IBASEICMS, a.IVRICMS, a.BASEIPI, a.IVRIPI, a.OVRIPI, a.NVRIPI, a.SIMPLESCREDICMS, a.SIMPLESVRCREDICMS, "
    "a.SUFRAMA, b.SERIE, b.SUBSERIE, b.SERIENUM";

// An issued document from its row (ColunasEmitidoLv), without its items.  Its codes repeat
// from document to document (the state, the model, the operation, the CFOP, the series, not
// its number in the series): the month's headers are held until their items come, each code
// once.
DocLv emitidoLv(const db::LinhaLida &r, int dec, const QString &regime, fixo::TextosRepetidos &textos)
{
    auto tx = [&](int i) { return textos.toma(r, i); };
    auto fx = [&r](int i) { return r.fixo(i); };
    DocLv d;
    d.origem = OrigemLv::Emitido;
    d.codigo = r.texto(0);
    d.cnpj = r.texto(1);
    d.cgf = r.texto(2);
    d.uf = tx(3);
    d.modelo = tx(4);
    d.operacao = tx(5);
    d.dtEmissao = r.data(6);
    d.vrFrete = fx(7);
    d.vrSeguro = fx(8);
    d.vrOutras = fx(9);
    d.descont = fx(10);
    d.cfop = tx(11);
    d.nome = r.texto(12);
    df::Cabecalho c;
    c.valor = fx(13);
    c.vrDescont = fx(14);
    c.nBase = fx(15);
    c.nVrIcms = fx(16);
    c.aBase = fx(17);
    c.aVrIcms = fx(18);
    c.iBase = fx(19);
    c.iVrIcms = fx(20);
    c.baseIpi = fx(21);
    c.iVrIpi = fx(22);
    c.oVrIpi = fx(23);
    c.nVrIpi = fx(24);
    c.vrFrete = d.vrFrete;
    c.vrSeguro = d.vrSeguro;
    c.vrOutras = d.vrOutras;
    c.simplesCred = fx(25);
    c.simplesVrCred = fx(26);
    c.suframa = tx(27);
    d.vrLiqDF = df::CalculaCabecalho(c, dec, regime).vrLiqDF;
    d.serie = tx(28);
    d.subSerie = tx(29);
    d.serieNum = r.texto(30);
    return d;
}

// The month's issued headers until their items come, each with its row's key (a document's
// RDB$DB_KEY): in blocks of a fixed size, never moved as they grow (one array grown by
// doubling moved every header each time), each block freed as soon as its documents are
// handed over, so that the book's own lines take its place.
class CabecalhosLv
{
public:
    void poe(DocLv d, QByteArrayView chave)
    {
        if (chave.size() != TamChave)
            throw db::ErroBanco(QStringLiteral("A chave de um documento emitido não tem %1 bytes.").arg(TamChave));
        if ((m_n >> Bits) == m_blocos.size())
            m_blocos.emplace_back(new Cab[Tam]);
        Cab &c = lugar(m_n++);
        c.doc = std::move(d);
        std::memcpy(c.chave, chave.data(), TamChave);
    }
    size_t size() const { return m_n; }
    DocLv &operator[](size_t i) { return lugar(i).doc; }
    // Whether the row i is of the document of this key.
    bool daChave(size_t i, QByteArrayView chave) const
    {
        return chave.size() == TamChave && std::memcmp(lugar(i).chave, chave.data(), TamChave) == 0;
    }
    // The row i handed over: its block freed with its last.
    void entregue(size_t i)
    {
        if ((i & (Tam - 1)) == Tam - 1 || i + 1 == m_n)
            m_blocos[i >> Bits].reset();
    }

private:
    static constexpr int TamChave = 8;
    struct Cab {
        DocLv doc;
        char chave[TamChave];
    };
    static constexpr size_t Bits = 6, Tam = size_t(1) << Bits;
    Cab &lugar(size_t i) { return m_blocos[i >> Bits][i & (Tam - 1)]; }
    const Cab &lugar(size_t i) const { return m_blocos[i >> Bits][i & (Tam - 1)]; }
    std::vector<std::unique_ptr<Cab[]>> m_blocos;
    size_t m_n = 0;
};

} // namespace

bool PercorreEmitidosLivro(const QDate &inicio, const QDate &fim, const QString &operacao,
                           const std::function<bool(const DocLv &)> &comDoc)
{
    return PercorreEmitidosLivro(inicio, fim, operacao, comDoc, {});
}

bool PercorreEmitidosLivro(const QDate &inicio, const QDate &fim, const QString &operacao,
                           const std::function<bool(const DocLv &)> &comDoc, const std::function<void(int)> &contados)
{
    // The documents and their items read by column position, all from one snapshot (a
    // document and its items as they stood together): the month's documents first (in the
    // book's order, then by the row itself; their keys sorted, each row read after by its
    // key), then their items by one join of the same documents in the same order, so that a
    // document's items come together and each document is handed over as soon as they have
    // come (one select per block of documents cost the engine more than the rows).
    fixo::Leitura leitura(FModuleSif->conexao());
    const QString ordem = QStringLiteral(" order by DtEmissao, Codigo, RDB$DB_KEY");
    const QVariantList params{inicio, fim, operacao};
    const QString mes = QStringLiteral("from PADF where Flag <> 3 and DtEmissao between ? and ? and Operacao = ?");
    const QString sqlDocs = QStringLiteral("select ") + QLatin1String(ColunasEmitidoLv) + QStringLiteral(", o.K ")
                            + fixo::PorOrdem(mes, ordem, QStringLiteral("PADF"))
                            + QStringLiteral(" left join AIDF b on (b.CodDF = a.Codigo and b.Flag <> 3)");
    QStringList colItens = QString::fromLatin1(ColunasItemEmitidoLv).split(QStringLiteral(", "));
    colItens.removeLast();   // CODDF: the item's document comes as its row
    for (QString &c : colItens)
        c.prepend(QStringLiteral("i."));
    const QString sqlItens = QStringLiteral("select ") + colItens.join(QStringLiteral(", "))
                             + QStringLiteral(", d.K from (select Codigo, RDB$DB_KEY ") + mes + ordem
                             + QStringLiteral(") d (Codigo, K) join PADFItem i on i.CodDF = d.Codigo where i.Flag <> 3");
    const int nItem = int(colItens.size());   // SEQ is the last of them
    const int dec = df::Decimais();
    const QString regime = df::Regime();

    // The month's headers, each with its row's key (one per live AIDF row of a document).
    CabecalhosLv docs;
    const int nDoc = int(QString::fromLatin1(ColunasEmitidoLv).count(QLatin1Char(',')) + 1);
    fixo::TextosRepetidos textos;
    leitura.percorreLidas(sqlDocs, params, [&](const db::LinhaLida &r) {
        docs.poe(emitidoLv(r, dec, regime, textos), r.cru(nDoc));
    });
    if (contados)
        contados(int(docs.size()));

    bool inteiro = true;
    size_t entregues = 0;
    auto entregaAte = [&](size_t ate) {
        for (; inteiro && entregues < ate; ++entregues) {
            if (!comDoc(docs[entregues]))
                inteiro = false;
            docs.entregue(entregues);   // booked: nothing of it kept
        }
        return inteiro;
    };
    // The items of the document being read, with their SEQ; its rows [atual, fimAtual).
    std::vector<std::pair<QVariant, ItemLv>> lidos;
    size_t atual = size_t(-1), fimAtual = 0;
    auto fechaItens = [&] {
        if (atual == size_t(-1))
            return;
        std::vector<ItemLv> itens;
        fixo::OrdenaItensDeEntrada(lidos, itens);
        lidos.clear();
        // Every row of the document (one per live AIDF row) takes its items.
        for (size_t k = atual + 1; k < fimAtual; ++k)
            docs[k].itens = itens;
        docs[atual].itens = std::move(itens);
    };
    leitura.percorreLidasAte(sqlItens, params, [&](const db::LinhaLida &r) {
        const QByteArrayView chave = r.cru(nItem);
        if (atual == size_t(-1) || !docs.daChave(atual, chave)) {
            fechaItens();
            // The documents come in the headers' order: this one after the last, those
            // between without items.
            size_t k = fimAtual;
            while (k < docs.size() && !docs.daChave(k, chave))
                ++k;
            if (k == docs.size())
                throw db::ErroBanco(QStringLiteral("Os itens dos documentos emitidos não vieram na ordem dos documentos."));
            atual = k;
            for (fimAtual = k + 1; fimAtual < docs.size() && docs.daChave(fimAtual, chave); ++fimAtual) {
            }
            if (!entregaAte(atual))   // the documents before it have all their items
                return false;
        }
        lidos.emplace_back(r.valor(nItem - 1), itemEmitidoLv(r, dec, textos));
        return true;
    });
    if (inteiro) {
        fechaItens();
        entregaAte(docs.size());
    }
    return inteiro;
}

namespace {

// The columns the book reads of a received raw-material document, in the select's order:
// its own, those its other value is worked out from (as the header dataset's calculated
// VrLiqDF and VrOutros), and what names its items.
const char *const ColunasRecebidoLv =
    "CODIGO, CNPJ_CPF, CGF, UF, MODELO, OPERACAO, SERIE, SERIENUM, DTEMISSAO, VRFRETE, VRSEGURO, VROUTRAS, "
    "DESCONT, SUBSERIE, CFOP, FORNEC, DTENT, ITEM, CODICMS, CODIPI, ATIPOICMS, NBASEICMS, NVRICMS, AVRICMS, "
    "BASEIPI, NVRIPI, IVRIPI, OVRIPI, VALOR, VRDESCONT, ABASEICMS, IBASEICMS, QTDEC, CODFORNEC";

// The columns of a received item, then SEQ, CODDF, CODFORNEC and MODELO.
const char *const ColunasItemRecebidoLv =
    "CFOP, CODICMS, CODIPI, ATIPOICMS, NICMS, NIPI, NBASEICMS, ABASEICMS, IBASEICMS, BASEIPI, "
    "QUANT, VRBRUTO, VRLIQ, AICMS, IICMS, IIPI, OIPI, SEQ, CODDF, CODFORNEC, MODELO";

// A received document from its row (ColunasRecebidoLv), without its items; *qtDec its QTDEC.
// Its codes repeat from document to document.
DocLv recebidoLv(const db::LinhaLida &r, const QString &regime, int *qtDec, fixo::TextosRepetidos &textos)
{
    auto tx = [&](int i) { return textos.toma(r, i); };
    auto fx = [&r](int i) { return r.fixo(i); };
    DocLv d;
    d.origem = OrigemLv::Recebido;
    d.codigo = r.texto(0);
    d.cnpj = r.texto(1);
    d.cgf = r.texto(2);
    d.uf = tx(3);
    d.modelo = tx(4);
    d.operacao = tx(5);
    d.serie = tx(6);
    d.serieNum = r.texto(7);
    d.dtEmissao = r.data(8);
    d.vrFrete = fx(9);
    d.vrSeguro = fx(10);
    d.vrOutras = fx(11);
    d.descont = fx(12);
    d.subSerie = tx(13);
    d.cfop = tx(14);
    d.nome = r.texto(15);
    d.dtEnt = r.data(16);
    d.comItens = tx(17).trimmed() == QLatin1String("Sim");
    d.codICMS = tx(18);
    d.codIPI = tx(19);
    d.aTipoICMS = tx(20);
    d.nBaseICMS = fx(21);
    d.nVrICMS = fx(22);
    d.aVrICMS = fx(23);
    d.baseIPI = fx(24);
    d.nVrIPI = fx(25);
    d.iVrIPI = fx(26);
    d.oVrIPI = fx(27);
    d.nICMS = AliquotaEfetiva(d.nVrICMS, d.nBaseICMS);
    *qtDec = r.nulo(32) ? 0 : int(r.inteiro(32));
    // As the header dataset works out its values (the same fields of the header).
    recebido::Totais t;
    t.valor = fx(28);
    t.vrDescont = fx(29);
    t.nBase = d.nBaseICMS;
    t.aBase = fx(30);
    t.aVrIcms = d.aVrICMS;
    t.iBase = fx(31);
    t.iVrIpi = d.iVrIPI;
    t.oVrIpi = d.oVrIPI;
    t.nVrIpi = d.nVrIPI;
    t.vrFrete = d.vrFrete;
    t.vrSeguro = d.vrSeguro;
    t.vrOutras = d.vrOutras;
    const recebido::Calculados c = recebido::TotalizaDF(t, df::Regime(), *qtDec > 0 ? *qtDec : df::Decimais());
    d.vrLiqDF = c.vrLiqDF;
    d.vrOutros = c.vrOutros;
    return d;
}

// A received item from its row (ColunasItemRecebidoLv), valued as the item dataset values it
// (dec: its header's).
ItemLv itemRecebidoLv(const db::LinhaLida &r, int dec, fixo::TextosRepetidos &textos)
{
    auto fx = [&r](int i) { return r.fixo(i); };
    ItemLv i = codigosEBasesLv(r, textos);
    recebido::Item it;
    it.quant = fx(10);
    it.vrBruto = fx(11);
    it.vrLiq = fx(12);
    it.nBase = i.nBaseICMS;
    it.nAliq = i.nICMS;
    it.aBase = i.aBaseICMS;
    it.aAliq = fx(13);
    it.iBase = i.iBaseICMS;
    it.iAliq = fx(14);
    it.baseIpi = i.baseIPI;
    it.iIpi = fx(15);
    it.oIpi = fx(16);
    it.nIpi = i.nIPI;
    poeValoresLv(i, recebido::CalculaItem(it, dec));
    return i;
}

// A received document's items as "CodDF = ? and CodFornec = ? and Modelo = ?" finds them: the
// code and model without trailing blanks, the supplier as a number (a header without one
// asks for 0); an item without a supplier or model matches none.
QString chaveItemRecebidoLv(const QString &codigo, qint64 fornec, const QString &modelo)
{
    return fixo::SemBrancosFinais(codigo) + QChar(0x1f) + QString::number(fornec) + QChar(0x1f)
           + fixo::SemBrancosFinais(modelo);
}

struct RecebidoLidoLv {
    DocLv doc;
    qint64 fornec = 0;
    int dec = 0;   // its items' decimals
};

} // namespace

void PercorreRecebidosLivro(const QDate &inicio, const QDate &fim, const std::function<void(DocLv &&)> &comDoc)
{
    // The documents by column position, then the items of all of them by one join of the
    // month's codes, all from one snapshot (a select of the items per block of documents cost
    // the engine more than the rows).  An item goes to every document of its code, supplier
    // and model; the items of other documents of the same code are left.
    fixo::Leitura leitura(FModuleSif->conexao());
    const QString regime = df::Regime();
    std::vector<RecebidoLidoLv> docs;
    fixo::TextosRepetidos textos;
    leitura.percorreLidas(QStringLiteral("select ") + QLatin1String(ColunasRecebidoLv)
                               + QStringLiteral(" from MPDF where Flag <> 3 and DtEnt between ? and ? "
                                                "and Operacao = '02' order by DtEnt, Codigo"),
                           {inicio, fim}, [&](const db::LinhaLida &r) {
                               RecebidoLidoLv b;
                               int qtDec = 0;
                               b.doc = recebidoLv(r, regime, &qtDec, textos);
                               b.fornec = r.nulo(33) ? 0 : r.inteiro(33);
                               b.dec = qtDec > 0 ? qtDec : recebido::DecimaisItemSemQtDec();
                               docs.push_back(std::move(b));
                           });
    QHash<ChaveTexto, std::vector<size_t>> porChave;
    for (size_t i = 0; i < docs.size(); ++i)
        if (docs[i].doc.comItens)
            porChave[chaveItemRecebidoLv(docs[i].doc.codigo, docs[i].fornec, docs[i].doc.modelo)].push_back(i);
    if (!porChave.isEmpty()) {
        QStringList colItens = QString::fromLatin1(ColunasItemRecebidoLv).split(QStringLiteral(", "));
        for (QString &c : colItens)
            c.prepend(QStringLiteral("i."));
        const QString sqlItens = QStringLiteral("select ") + colItens.join(QStringLiteral(", "))
                                 + QStringLiteral(" from (select distinct a.Codigo from MPDF a where a.Flag <> 3 and "
                                                  "a.DtEnt between ? and ? and a.Operacao = '02') d (Codigo) "
                                                  "join MPDFItem i on i.CodDF = d.Codigo where i.Flag <> 3");
        std::vector<std::vector<std::pair<QVariant, ItemLv>>> lidos(docs.size());
        leitura.percorreLidas(sqlItens, {inicio, fim}, [&](const db::LinhaLida &r) {
            if (r.nulo(19) || r.nulo(20))
                return;
            const auto alvo = porChave.constFind(chaveItemRecebidoLv(r.texto(18), r.inteiro(19), r.texto(20)));
            if (alvo == porChave.constEnd())
                return;
            for (size_t i : *alvo)
                lidos[i].emplace_back(r.valor(17), itemRecebidoLv(r, docs[i].dec, textos));
        });
        struct Itens {
            std::vector<ItemLv> itens;
        };
        std::vector<Itens> refs(docs.size());
        fixo::PoeItensEmOrdemDeEntrada(lidos, refs);
        for (size_t i = 0; i < docs.size(); ++i)
            docs[i].doc.itens = std::move(refs[i].itens);
    }
    for (RecebidoLidoLv &b : docs)
        comDoc(std::move(b.doc));
}

DocumentosLivro LeDocumentosLivro(const QDate &inicio, const QDate &fim, const QString &operacaoEmitidos,
                                  bool entradas, db::Conexao *conexao)
{
    Q_UNUSED(conexao);
    DocumentosLivro r;
    df::InstalaCalculados();
    recebido::InstalaCalculados();
    contas::InstalaCalculados();

    // Issued documents with their printed-form series.
    PercorreEmitidosLivro(inicio, fim, operacaoEmitidos, [&r](const DocLv &d) {
        r.emitidos.push_back(d);
        return true;
    });
    if (!entradas)
        return r;

    // Received raw-material documents: the items are valued against their header.
    PercorreRecebidosLivro(inicio, fim, [&r](DocLv &&d) { r.recebidos.push_back(std::move(d)); });

    // Transport (by entry date), telecom and energy (by accounting date).
    const struct {
        TipoConta tipo;
        db::DataSet *ds;
        const char *sql;
    } fontes[] = {
        {TipoConta::Transp, FModuleSif->IBDSTransp,
         "select * from Transp where Flag <> 3 and DtEnt between :I and :F order by DtEnt, Codigo"},
        {TipoConta::Telec, FModuleSif->IBDSTelec,
         "select * from Telec where Flag <> 3 and DtCont between :I and :F order by DtCont, Codigo"},
        {TipoConta::Elet, FModuleSif->IBDSElet,
         "select * from Elet where Flag <> 3 and DtCont between :I and :F order by DtCont, Codigo"},
    };
    for (const auto &f : fontes) {
        abrePeriodoLv(f.ds, QLatin1String(f.sql), inicio, fim);
        for (f.ds->first(); !f.ds->eof(); f.ds->next()) {
            db::DataSet &ds = *f.ds;
            ContaLv c;
            c.tipo = f.tipo;
            c.codigo = textoDoCampoLv(ds, "CODIGO");
            c.cnpj = textoDoCampoLv(ds, "CNPJ_CPF");
            c.cgf = textoDoCampoLv(ds, "CGF");
            c.nome = textoDoCampoLv(ds, "FORNEC");
            c.uf = textoDoCampoLv(ds, "UF");
            c.cfop = textoDoCampoLv(ds, "CFOP");
            c.dtEmissao = ds.campo(QStringLiteral("DTEMISSAO")).asDate();
            c.valor = fixoDoCampoLv(ds, "VALOR");
            c.baseICMS = fixoDoCampoLv(ds, "BASEICMS");
            c.vrICMS = fixoDoCampoLv(ds, "VRICMS");
            c.vrOutros = fixoDoCampoLv(ds, "VrOutros");
            if (f.tipo == TipoConta::Transp) {
                c.modelo = textoDoCampoLv(ds, "MODELO");
                c.serie = textoDoCampoLv(ds, "SERIE");
                c.subSerie = textoDoCampoLv(ds, "SUBSERIE");
                c.serieNum = textoDoCampoLv(ds, "SERIENUM");
                c.dtLivro = ds.campo(QStringLiteral("DTENT")).asDate();
                c.vrDescont = fixoDoCampoLv(ds, "VrDescont");
            } else {
                c.dtLivro = ds.campo(QStringLiteral("DTCONT")).asDate();
            }
            r.contas.push_back(c);
        }
        f.ds->close();
    }
    return r;
}

} // namespace vx::livro
