/*
 * Builds the in-memory tables the fiscal books work on and gathers the products named by document
 * items into CDSDFItem. The tables live in one shared object, reached through
 * TabelasFiscaisDaExecucao. Products take one of two roads: IncProdDFItem writes a row at once,
 * with ProdutosDosItens in front of it to skip repeats, while ProdutosDaGeracao keeps products in
 * memory under the same merging rules and replaces the table's contents in one sorted load. That
 * load empties the table first, so rows written by the other road do not survive it.
 * UnidadesDaGeracao remembers unit look-ups so that items sharing a unit ask FModuleSif once.
 */
#include "fiscal_files/tabelas_fiscais.h"

#include "core/db/campo.h"
#include "core/db/fontedados.h"
#include "core/mensagens.h"
#include "core/modulos/tfmodulesif.h"
#include "core/usecundaria.h"

#include <QCollator>

#include <algorithm>
#include <cstring>
#include <numeric>

namespace vx {

QString LvDtIni;
QString LvDtFim;
QString LvCFOP;
QString LvSerieSub;
Fixo LvVrContabil;
Fixo LvVrOutros;

namespace {

// These widths serve both the field definitions and the length checks, so a key that passes its
// check also fits its field.
constexpr int TAM_CNPJ_PART = 18;
constexpr int TAM_CODPROD_DFITEM = 30;

std::unique_ptr<db::TabelaMemoria> novaTabelaFiscal(const QString &nome)
{
    return std::make_unique<db::TabelaMemoria>(nome);
}

// CDSLvApuraE and CDSLvApuraS share this layout, so a column added here appears in both.
void camposApuracaoFiscal(db::TabelaMemoria &t)
{
    t.adicionaCampo(QStringLiteral("CodDF"), db::TipoCampo::Texto, 10);
    t.adicionaCampo(QStringLiteral("VrContabil"), db::TipoCampo::Fixo);
    t.adicionaCampo(QStringLiteral("Contabil"), db::TipoCampo::Texto, 15);
    t.adicionaCampo(QStringLiteral("CFOP"), db::TipoCampo::Texto, 5);
    t.adicionaCampo(QStringLiteral("ICMS_IPI"), db::TipoCampo::Texto, 4);
    t.adicionaCampo(QStringLiteral("VrBase"), db::TipoCampo::Fixo);
    t.adicionaCampo(QStringLiteral("VrImpost"), db::TipoCampo::Fixo);
    t.adicionaCampo(QStringLiteral("VrIsentas"), db::TipoCampo::Fixo);
    t.adicionaCampo(QStringLiteral("VrOutros"), db::TipoCampo::Fixo);
    t.adicionaIndice(QStringLiteral("CFOP"), QStringLiteral("CFOP;ICMS_IPI"));
    t.cria();
    for (const char *c : {"VrContabil", "VrBase", "VrImpost", "VrIsentas", "VrOutros"})
        t.setDisplayFormat(QLatin1String(c), QStringLiteral("###,###,##0.00"));
    // "CFOP" names the index here, not the field of the same name: rows go by CFOP and then by
    // ICMS_IPI.
    t.setIndiceAtivo(QStringLiteral("CFOP"));
}

// A key text that does not fit its field is refused (a cut key would merge two rows).
ResultadoRegra chaveFiscalCabe(const QString &valor, int tamanho, const QString &oque)
{
    // A text of exactly the field's width passes: a masked CNPJ such as "12.345.678/0001-90" has
    // 18 characters and just fits TAM_CNPJ_PART.
    if (valor.size() <= tamanho)
        return ResultadoRegra();
    return ResultadoRegra::recusa(QStringLiteral("%1 \"%2\" tem mais de %3 caracteres e não pode ser incluído.")
                                      .arg(oque, valor)
                                      .arg(tamanho));
}

} // namespace

// Creates the five tables with their fields and active indexes, then publishes plain pointers to
// them. The m_ members own the tables, so the CDS pointers are good only while this object lives.
TabelasFiscais::TabelasFiscais()
{
    m_entSaida = novaTabelaFiscal(QStringLiteral("CDSLvEntSaida"));
    {
        db::TabelaMemoria &t = *m_entSaida;
        t.adicionaCampo(QStringLiteral("CodDF"), db::TipoCampo::Texto, 10);
        t.adicionaCampo(QStringLiteral("CodCNPJ"), db::TipoCampo::Inteiro);
        t.adicionaCampo(QStringLiteral("CNPJ"), db::TipoCampo::Texto, 18);
        t.adicionaCampo(QStringLiteral("Especie"), db::TipoCampo::Texto, 10);
        t.adicionaCampo(QStringLiteral("Serie_Sub"), db::TipoCampo::Texto, 7);
        t.adicionaCampo(QStringLiteral("SerieNum"), db::TipoCampo::Texto, 10);
        t.adicionaCampo(QStringLiteral("UF"), db::TipoCampo::Texto, 2);
        t.adicionaCampo(QStringLiteral("VrContabil"), db::TipoCampo::Fixo);
        t.adicionaCampo(QStringLiteral("DataC"), db::TipoCampo::Data);
        t.adicionaCampo(QStringLiteral("DiaC"), db::TipoCampo::Texto, 2);
        t.adicionaCampo(QStringLiteral("MesC"), db::TipoCampo::Texto, 2);
        t.adicionaCampo(QStringLiteral("AnoC"), db::TipoCampo::Texto, 4);
        t.adicionaCampo(QStringLiteral("DataD"), db::TipoCampo::Data);
        t.adicionaCampo(QStringLiteral("DiaD"), db::TipoCampo::Texto, 2);
        t.adicionaCampo(QStringLiteral("MesD"), db::TipoCampo::Texto, 2);
        t.adicionaCampo(QStringLiteral("AnoD"), db::TipoCampo::Texto, 4);
        t.adicionaCampo(QStringLiteral("Contabil"), db::TipoCampo::Texto, 15);
        t.adicionaCampo(QStringLiteral("CFOP"), db::TipoCampo::Texto, 5);
        t.adicionaCampo(QStringLiteral("ICMS_IPI"), db::TipoCampo::Texto, 4);
        t.adicionaCampo(QStringLiteral("CodICMS_IPI"), db::TipoCampo::Texto, 2);
        t.adicionaCampo(QStringLiteral("VrBaseICMS_IPI"), db::TipoCampo::Fixo);
        t.adicionaCampo(QStringLiteral("AliqICMS_IPI"), db::TipoCampo::Fixo);
        t.adicionaCampo(QStringLiteral("VrImpostICMS_IPI"), db::TipoCampo::Fixo);
        t.adicionaCampo(QStringLiteral("VrIsentasICMS_IPI"), db::TipoCampo::Fixo);
        t.adicionaCampo(QStringLiteral("VrOutrosICMS_IPI"), db::TipoCampo::Fixo);
        t.adicionaCampo(QStringLiteral("Obs"), db::TipoCampo::Texto, 50);
        // DiaC is text, so days sort rightly only when written with two digits, the form DiaData
        // gives: "09" comes before "10", but "9" would come after it.
        t.adicionaIndice(QStringLiteral("idxDiaC"),
                         QStringLiteral("DiaC;CodDF;ICMS_IPI;AliqICMS_IPI;CodICMS_IPI;CFOP"));
        t.cria();
        for (const char *c : {"VrContabil", "VrBaseICMS_IPI", "VrImpostICMS_IPI", "VrIsentasICMS_IPI",
                              "VrOutrosICMS_IPI"})
            t.setDisplayFormat(QLatin1String(c), QStringLiteral("###,###,##0.00"));
        t.setDisplayFormat(QStringLiteral("AliqICMS_IPI"), QStringLiteral("###,##0.0"));
        t.setIndiceAtivo(QStringLiteral("idxDiaC"));
    }

    m_part = novaTabelaFiscal(QStringLiteral("CDSLvPart"));
    {
        db::TabelaMemoria &t = *m_part;
        t.adicionaCampo(QStringLiteral("CodDF"), db::TipoCampo::Texto, 10);
        t.adicionaCampo(QStringLiteral("CodCNPJ"), db::TipoCampo::Inteiro);
        t.adicionaCampo(QStringLiteral("CNPJ"), db::TipoCampo::Texto, TAM_CNPJ_PART);
        t.adicionaCampo(QStringLiteral("CGF"), db::TipoCampo::Texto, 20);
        t.adicionaCampo(QStringLiteral("Nome"), db::TipoCampo::Texto, 50);
        t.adicionaCampo(QStringLiteral("UF"), db::TipoCampo::Texto, 2);
        t.adicionaIndice(QStringLiteral("idxNome"), QStringLiteral("Nome;CNPJ"));
        t.cria();
        t.setIndiceAtivo(QStringLiteral("idxNome"));
    }

    m_apuraE = novaTabelaFiscal(QStringLiteral("CDSLvApuraE"));
    camposApuracaoFiscal(*m_apuraE);
    m_apuraS = novaTabelaFiscal(QStringLiteral("CDSLvApuraS"));
    camposApuracaoFiscal(*m_apuraS);

    m_dfItem = novaTabelaFiscal(QStringLiteral("CDSDFItem"));
    {
        db::TabelaMemoria &t = *m_dfItem;
        t.adicionaCampo(QStringLiteral("CodProd"), db::TipoCampo::Texto, TAM_CODPROD_DFITEM);
        t.adicionaCampo(QStringLiteral("Prod"), db::TipoCampo::Texto, 60);
        t.adicionaCampo(QStringLiteral("Unid"), db::TipoCampo::Texto, 2);
        t.adicionaCampo(QStringLiteral("Tipo"), db::TipoCampo::Inteiro);
        t.adicionaCampo(QStringLiteral("NCM"), db::TipoCampo::Texto, 20);
        t.adicionaCampo(QStringLiteral("CodICMS"), db::TipoCampo::Texto, 2);
        // ProdutosDaGeracao::poeNaTabela sorts its rows into this same order before loading them,
        // so a change to this index needs the same change there.
        t.adicionaIndice(QStringLiteral("idxProd"), QStringLiteral("Prod;CodProd"));
        t.cria();
        t.setIndiceAtivo(QStringLiteral("idxProd"));
    }

    CDSLvEntSaida = m_entSaida.get();
    CDSLvPart = m_part.get();
    CDSLvApuraE = m_apuraE.get();
    CDSLvApuraS = m_apuraS.get();
    CDSDFItem = m_dfItem.get();
}

TabelasFiscais::~TabelasFiscais() = default;

// Only the contents go: the table objects are kept, so pointers taken to them earlier stay good.
void TabelasFiscais::esvaziaTodas()
{
    for (db::TabelaMemoria *t : {CDSLvEntSaida, CDSLvPart, CDSLvApuraE, CDSLvApuraS, CDSDFItem})
        t->esvazia();
}

TabelasFiscais &TabelasFiscaisDaExecucao()
{
    // Built at the first call and kept until the program ends; the functions below that use the
    // tables all reach this same object.
    static TabelasFiscais tabelas;
    return tabelas;
}

// Gives the day of a date text in two digits, so the 5th of a month becomes "05". A text that
// ValidaData rejects gives "00", which sorts before every real day.
QString DiaData(const QString &data)
{
    if (!ValidaData(data, false))
        return QStringLiteral("00");
    return ZeroEsquerda(QString::number(LeData(data).day()), 2);
}

// Adds a participant unless its CNPJ is already there. False comes back only for a CNPJ wider than
// its field, once the refusal has gone through MostraResultado; true does not tell a new row from
// one that was found.
bool IncLvPart(const QString &CNPJ, const QString &CGF, const QString &Nome, const QString &UF)
{
    if (!MostraResultado(chaveFiscalCabe(CNPJ, TAM_CNPJ_PART, QStringLiteral("O CNPJ/CPF"))))
        return false;
    db::TabelaMemoria &t = *TabelasFiscaisDaExecucao().CDSLvPart;
    // The first entry wins: a second call with the same CNPJ and another name, CGF or UF leaves
    // the row as it was.
    if (t.locate(QStringLiteral("CNPJ"), {CNPJ}, db::LocSemCaixa))
        return true;
    t.append();
    t.campo(QStringLiteral("CNPJ")).setAsString(CNPJ);
    t.campo(QStringLiteral("CGF")).setAsString(CGF);
    t.campo(QStringLiteral("Nome")).setAsString(Nome);
    t.campo(QStringLiteral("UF")).setAsString(UF);
    t.post();
    return true;
}

// Inserts a product or updates the row with the same code, letter case ignored. The last item with
// a description wins for code spelling, description and unit, while CodICMS follows its own rule
// below.
ResultadoRegra IncProdDFItem(const QString &codProd, const QString &prod, const QString &unidPadrao,
                             const QString &codICMS)
{
    if (ResultadoRegra cabe = chaveFiscalCabe(codProd, TAM_CODPROD_DFITEM, QStringLiteral("O código do produto")); !cabe)
        return cabe;
    db::TabelaMemoria &t = *TabelasFiscaisDaExecucao().CDSDFItem;
    if (t.locate(QStringLiteral("CodProd"), {codProd}, db::LocSemCaixa)) {
        // A blank description stops only an update. A code not yet in the table gets its row even
        // without a description.
        if (prod.trimmed().isEmpty())
            return ResultadoRegra();
        t.edit();
    } else {
        t.append();
    }
    t.campo(QStringLiteral("CodProd")).setAsString(codProd);
    t.campo(QStringLiteral("Prod")).setAsString(prod);
    t.campo(QStringLiteral("Unid")).setAsString(unidPadrao);
    t.campo(QStringLiteral("Tipo")).setAsInteger(1);
    t.campo(QStringLiteral("NCM")).setAsString(QString());
    // The stored code is looked at before it is replaced, because "01" is final: items with "00",
    // "01" and "02" in turn leave "00", then "01", and then "01" still.
    db::Campo &icms = t.campo(QStringLiteral("CodICMS"));
    if (icms.asString() != QLatin1String("01"))
        icms.setAsString(codICMS);
    t.post();
    return ResultadoRegra();
}

// Skips the table when an item repeats the values last accepted for its code. It compares with its
// own memory and not with the row, so it holds good only while nothing else changes or empties the
// table between calls.
ResultadoRegra ProdutosDosItens::inclui(const QString &codProd, const QString &prod, const QString &unidPadrao,
                                        const QString &codICMS)
{
    // Texts equal and both null or both not: a null and an empty text may be stored apart.
    auto igual = [](const QString &a, const QString &b) { return a == b && a.isNull() == b.isNull(); };
    // The key ignores case but the comparison does not: "ab1" after "AB1" finds the same entry,
    // differs from it, and so goes on to rewrite the row's code.
    const QString chave = codProd.toCaseFolded();
    const auto it = m_ultimos.constFind(chave);
    if (it != m_ultimos.constEnd() && igual(it->codProd, codProd) && igual(it->prod, prod) && igual(it->unid, unidPadrao)
        && igual(it->codICMS, codICMS))
        return ResultadoRegra();
    ResultadoRegra r = IncProdDFItem(codProd, prod, unidPadrao, codICMS);
    // Values are remembered only after they were accepted. A refused code is forgotten, so
    // repeating it reaches IncProdDFItem again and is refused again instead of passing as already
    // done.
    if (r)
        m_ultimos.insert(chave, Valores{codProd, prod, unidPadrao, codICMS});
    else
        m_ultimos.remove(chave);
    return r;
}

namespace {

// The value a text field of CDSDFItem keeps for a text (cut to its size).
QVariant guardadoNoProduto(const QString &texto, int tamanho)
{
    return db::Converte(QVariant(texto), db::TipoCampo::Texto, tamanho);
}

// Tells whether a code, once cut to the field's two characters, is the final "01". IncProdDFItem
// tests the stored field, so the cut must come first here too: "012" is kept as "01" and counts.
bool icmsFica(const QString &codICMS)
{
    return db::ValorComoTexto(guardadoNoProduto(codICMS, 2), db::TipoCampo::Texto) == QLatin1String("01");
}

} // namespace

// Writes one byte per character: 1 for a space, 2 to 11 for digits, 12 to 37 for letters. "Ab 1"
// becomes 12, 13, 1, 3. At the first other character it returns false and leaves the key half
// written, so the key may be used only after true. An empty text gives an empty key and true.
bool OrdemSimplesDaColacao(const QString &texto, QByteArray &chave)
{
    // The collation's primary order of these characters: spaces, then digits, then letters
    // (a letter's two cases the same; nothing told apart beyond that at this strength).
    chave.resize(texto.size());
    char *o = chave.data();
    for (const QChar q : texto) {
        const char16_t c = q.unicode();
        if (c == u' ')
            *o++ = 1;
        else if (c >= u'0' && c <= u'9')
            *o++ = char(2 + (c - u'0'));
        else if (c >= u'a' && c <= u'z')
            *o++ = char(12 + (c - u'a'));
        else if (c >= u'A' && c <= u'Z')
            *o++ = char(12 + (c - u'A'));
        else
            return false;
    }
    return true;
}

// Loads the table if products changed since the last load, so that what was gathered reaches
// CDSDFItem even when the generation ended before percorreNaTabela.
ProdutosDaGeracao::~ProdutosDaGeracao()
{
    if (m_naTabela)
        return;
    // An exception leaving a destructor would end the program, so whatever the load throws stops
    // here.
    try {
        poeNaTabela();
    } catch (...) {
        // Nothing to tell from here: the generation already stopped or wrote its files.
    }
}

// Merges an item into the gathered products by the rules of IncProdDFItem, without touching the
// table. m_posicao maps the case-folded code to a place in m_produtos, and m_porCodigo maps each
// exact spelling already met to the same place. Products are only appended, so a place once handed
// out stays right.
ResultadoRegra ProdutosDaGeracao::inclui(const QString &codProd, const QString &prod, const QString &unidPadrao,
                                         const QString &codICMS)
{
    if (ResultadoRegra cabe = chaveFiscalCabe(codProd, TAM_CODPROD_DFITEM, QStringLiteral("O código do produto")); !cabe)
        return cabe;
    // A null code and an empty one are the same product to the table's look-up, as they are
    // to the hash.
    // The codes of a generation's items repeat: a code seen before as it is finds its
    // product without folding it again.
    int posicao;
    if (const auto visto = m_porCodigo.constFind(codProd); visto != m_porCodigo.constEnd()) {
        posicao = *visto;
    } else {
        const QString chave = codProd.toCaseFolded();
        auto it = m_posicao.find(chave);
        if (it == m_posicao.end()) {
            it = m_posicao.insert(chave, int(m_produtos.size()));
            m_porCodigo.insert(codProd, *it);
            m_produtos.push_back(Produto{codProd, prod, unidPadrao, codICMS, icmsFica(codICMS)});
            // The table no longer matches what was gathered; the flag makes the destructor load it
            // unless poeNaTabela runs first.
            m_naTabela = false;
            return ResultadoRegra();
        }
        posicao = *it;
        // Another spelling of a known product, such as "ab1" after "AB1", is noted too, so its
        // next item skips the folding.
        m_porCodigo.insert(codProd, posicao);
    }
    // An item with the product's own values leaves it as it is (texts equal and both null
    // or both not: a null and an empty text may be kept apart).
    auto igual = [](const QString &a, const QString &b) { return a == b && a.isNull() == b.isNull(); };
    Produto &p = m_produtos[size_t(posicao)];
    // Once the product's code is the final "01", a different CodICMS is not a change: an item that
    // differs only by "00" returns here and does not mark the table as outdated.
    if (igual(p.codProd, codProd) && igual(p.prod, prod) && igual(p.unid, unidPadrao) && (p.icmsFixo || igual(p.codICMS, codICMS)))
        return ResultadoRegra();
    // all_of is true for a text without characters, so null, empty and all-space descriptions end
    // here alike. A new product never gets this far and is kept even with a blank description.
    if (std::all_of(prod.cbegin(), prod.cend(), [](QChar c) { return c.isSpace(); }))
        return ResultadoRegra();   // a blank description keeps the product as it is
    p.codProd = codProd;
    p.prod = prod;
    p.unid = unidPadrao;
    // The code follows the latest item until one brings "01"; from then on icmsFixo holds it.
    if (!p.icmsFixo && !igual(p.codICMS, codICMS)) {
        p.codICMS = codICMS;
        p.icmsFixo = icmsFica(codICMS);
    }
    m_naTabela = false;
    return ResultadoRegra();
}

// Replaces the contents of CDSDFItem with the gathered products in the order of idxProd: first
// sorted by description, then each run of equal descriptions by code, then loaded in one go. Rows
// that were in the table before are lost.
void ProdutosDaGeracao::poeNaTabela()
{
    db::TabelaMemoria &t = *TabelasFiscaisDaExecucao().CDSDFItem;
    t.esvazia();
    // Set before the work is done, so if the load throws, the destructor does not try it a second
    // time.
    m_naTabela = true;
    // The index's order as the table compares: a null text first, the others by the
    // collation's sort keys (the table's collation: Portuguese, any letter case); the codes'
    // keys made only for descriptions that tie.
    QCollator colacao{QLocale(QLocale::Portuguese, QLocale::Brazil)};
    colacao.setCaseSensitivity(Qt::CaseInsensitive);
    // tem is false for a null text, which has no place in the collation and is ordered by this
    // flag alone.
    struct Chave {
        bool tem;
        QCollatorSortKey chave;
    };
    auto chaveDe = [&](const QString &texto, int tamanho) {
        const QVariant v = guardadoNoProduto(texto, tamanho);
        return Chave{!v.isNull(), colacao.sortKey(v.isNull() ? QString() : v.toString())};
    };
    auto compara = [](const Chave &x, const Chave &y) {
        // A null goes before any text, and two nulls tie, which leaves their order to the product
        // code.
        if (x.tem != y.tem)
            return x.tem ? 1 : -1;
        return x.tem ? x.chave.compare(y.chave) : 0;
    };
    // Descriptions made only of ASCII letters, digits and spaces (a generation's usual ones)
    // are ordered by those characters' places in the collation, without a sort key asked of
    // it for each (a key costs thousands of instructions; a month of K=10 names thousands of
    // products).  Any other description, or a null one, and every product is ordered by the
    // collation's keys.
    std::vector<QByteArray> simples;
    simples.reserve(m_produtos.size());
    for (const Produto &p : m_produtos) {
        const QVariant v = guardadoNoProduto(p.prod, 60);
        QByteArray k;
        if (v.isNull() || !OrdemSimplesDaColacao(v.toString(), k)) {
            // A single description outside the simple set drops all the simple keys, because byte
            // keys and collation keys cannot be compared with each other.
            simples.clear();
            break;
        }
        simples.push_back(std::move(k));
    }
    // A cleared list has size 0 and so differs from the number of products. With no products at
    // all both sizes are 0, the flag is true and there is nothing to sort.
    const bool todasSimples = simples.size() == m_produtos.size();
    std::vector<Chave> chaves;
    if (!todasSimples) {
        chaves.reserve(m_produtos.size());
        for (const Produto &p : m_produtos)
            chaves.push_back(chaveDe(p.prod, 60));
    }
    auto comparaDescricoes = [&](int a, int b) {
        if (!todasSimples)
            return compara(chaves[size_t(a)], chaves[size_t(b)]);
        const QByteArray &x = simples[size_t(a)], &y = simples[size_t(b)];
        // Compares the common length first: "CABO 10" goes before "CABO 2", since "1" is byte 3
        // and "2" is byte 4. When one text begins the other, the shorter goes first, so "CABO"
        // precedes "CABO 2".
        const int c = std::memcmp(x.constData(), y.constData(), size_t(std::min(x.size(), y.size())));
        if (c != 0)
            return c;
        return x.size() < y.size() ? -1 : (x.size() > y.size() ? 1 : 0);
    };
    // Sorts places and not the products themselves, because m_posicao and m_porCodigo point into
    // m_produtos by place and moving its elements would break them.
    std::vector<int> ordem(m_produtos.size());
    std::iota(ordem.begin(), ordem.end(), 0);
    std::stable_sort(ordem.begin(), ordem.end(), [&](int a, int b) { return comparaDescricoes(a, b) < 0; });
    // Walks the runs of equal descriptions, each from de up to but not including ate. For
    // descriptions A, B, B, C the run of B is places 1 and 2, and only that run has code keys made
    // and is sorted again.
    for (size_t de = 0; de < ordem.size();) {
        size_t ate = de + 1;
        while (ate < ordem.size() && comparaDescricoes(ordem[de], ordem[ate]) == 0)
            ++ate;
        if (ate - de > 1) {
            std::vector<std::pair<int, Chave>> empate;
            for (size_t k = de; k < ate; ++k)
                empate.emplace_back(ordem[k], chaveDe(m_produtos[size_t(ordem[k])].codProd, TAM_CODPROD_DFITEM));
            // Being stable, the sort leaves products that tie on the code as well in the order
            // they were first met.
            std::stable_sort(empate.begin(), empate.end(),
                             [&](const auto &a, const auto &b) { return compara(a.second, b.second) < 0; });
            for (size_t k = de; k < ate; ++k)
                ordem[k] = empate[k - de].first;
        }
        de = ate;
    }
    // One load of every row, already in the index's order (the table empty before it): no
    // append, setter per field and post per product.  The values as the setters left them:
    // texts cut to their sizes (a null text, as a setter keeps it, an empty one), type 1,
    // an empty NCM.
    db::TabelaMemoria::Carga carga(t);
    carga.reserva(ordem.size());
    for (const int i : ordem) {
        const Produto &p = m_produtos[size_t(i)];
        // Values are given without field names, so they must follow the order in which the
        // constructor declares the fields: CodProd, Prod, Unid, Tipo, NCM, CodICMS. A field added
        // there needs its value here.
        carga.texto(p.codProd);
        carga.texto(p.prod);
        carga.texto(p.unid);
        carga.inteiro(1);
        carga.texto(QString());
        carga.texto(p.codICMS);
        carga.terminaLinha();
    }
    t.acrescentaCarga(carga, true);
}

// Loads the table afresh, even if it was up to date, and hands each product to linha in
// description and code order. It walks the table's own cursor, so the callbacks must not move it
// or empty the table. With no products neither callback is called.
void ProdutosDaGeracao::percorreNaTabela(const std::function<void(const QString &, const QString &, const QString &)> &linha,
                                         const std::function<void(int, int)> &feitos)
{
    poeNaTabela();
    db::TabelaMemoria &produtos = *TabelasFiscaisDaExecucao().CDSDFItem;
    // The fields found by name once, at the first product (the table's fields stay while it
    // is open).
    db::Campo *codProd = nullptr, *prod = nullptr, *unid = nullptr;
    int feito = 0;
    for (produtos.first(); !produtos.eof(); produtos.next()) {
        if (!codProd) {
            codProd = &produtos.campo(QStringLiteral("CodProd"));
            prod = &produtos.campo(QStringLiteral("Prod"));
            unid = &produtos.campo(QStringLiteral("Unid"));
        }
        linha(codProd->asString(), prod->asString(), unid->asString());
        // The total comes first and the count done second, raised before the call: three products
        // report (3, 1), (3, 2) and (3, 3).
        feitos(produtos.recordCount(), ++feito);
    }
}

// Remembers the standard unit for each unit text exactly as given, so "kg" and "KG" are looked up
// apart. FModuleSif must be set when a text is first asked for. An answer is kept for the life of
// this object, so a unit changed meanwhile is not noticed.
QString UnidadesDaGeracao::padrao(const QString &unid)
{
    const auto it = m_padroes.constFind(unid);
    if (it != m_padroes.constEnd())
        return *it;
    const QString p = FModuleSif->UnidPadrao(unid);
    m_padroes.insert(unid, p);
    return p;
}

// Works like padrao with a memory of its own. Whatever ConversaoUnidade answers is kept, so a unit
// is asked for once even when its conversion is not valid.
ConversaoUnid UnidadesDaGeracao::conversao(const QString &unid)
{
    const auto it = m_conversoes.constFind(unid);
    if (it != m_conversoes.constEnd())
        return *it;
    const ConversaoUnid c = FModuleSif->ConversaoUnidade(unid);
    m_conversoes.insert(unid, c);
    return c;
}

// Takes the values from the current item of a data source as they are read, without trimming. When
// FModuleSif is not set, the item's own unit stands in for the standard one.
ResultadoRegra IncProdDFItem(const db::FonteDados &item)
{
    const QString unid = item.valorCampo(QStringLiteral("Unid")).toString();
    return IncProdDFItem(item.valorCampo(QStringLiteral("CodProd")).toString(),
                         item.valorCampo(QStringLiteral("Prod")).toString(),
                         FModuleSif ? FModuleSif->UnidPadrao(unid) : unid,
                         item.valorCampo(QStringLiteral("CodICMS")).toString());
}

namespace {

// The columns of an item its product is gathered by (read for every item).
namespace cp {
// These numbers are positions in the name list of colunasProduto, so both must be changed together
// and in the same order.
enum : int { CODPROD, PROD, UNID, CODICMS };
}

const fixo::Colunas &colunasProduto()
{
    // Each thread builds its own list at its first use and then keeps it, so reading an item does
    // not build it again.
    thread_local const fixo::Colunas c{"CODPROD", "PROD", "UNID", "CODICMS"};
    return c;
}

} // namespace

// Gathers the product of each item, with its unit turned into the standard one. It stops at the
// first refusal and returns it; products of the items before that one stay gathered.
ResultadoRegra IncluiProdutosDosItens(ProdutosDaGeracao &produtos, UnidadesDaGeracao &unidades,
                                      const std::vector<fixo::Reg> &itens)
{
    const fixo::Colunas &p = colunasProduto();
    for (const fixo::Reg &it : itens)
        if (const ResultadoRegra r = produtos.inclui(p.texto(it, cp::CODPROD), p.texto(it, cp::PROD),
                                                     unidades.padrao(p.texto(it, cp::UNID).trimmed()),
                                                     p.texto(it, cp::CODICMS).trimmed());
            !r)
            return r;
    return ResultadoRegra();
}

// Trims the unit just as IncluiProdutosDosItens does, so the conversion and the standard unit of
// an item are looked up by the same text.
ConversaoUnid ConversaoDoItem(UnidadesDaGeracao &unidades, const fixo::Reg &item)
{
    return unidades.conversao(colunasProduto().texto(item, cp::UNID).trimmed());
}

} // namespace vx
