#include "fiscal_files/leitura_periodo.h"

#include "core/db/conexao.h"
#include "core/db/transacao.h"
#include "fiscal_issued/df_regras.h"
#include "purchasing/df_recebido_regras.h"

#include <QHash>

#include <algorithm>

namespace vx::fixo {

void CompletaItem(Tipo t, Reg &it, int dec)
{
    auto poe = [&](const char *nome, Fixo v) { it.insert(QLatin1String(nome), QVariant::fromValue(v)); };
    // Both calculations give the same tax values; the item keeps them under the same names.
    auto poeValores = [&](const auto &v) {
        poe("NVRICMS", v.nVrIcms);
        poe("AVRICMS", v.aVrIcms);
        poe("IVRICMS", v.iVrIcms);
        poe("IVRIPI", v.iVrIpi);
        poe("OVRIPI", v.oVrIpi);
        poe("NVRIPI", v.nVrIpi);
    };
    if (t == Tipo::Recebido) {
        recebido::Item i;
        i.quant = ValorDe(it, "QUANT");
        i.vrBruto = ValorDe(it, "VRBRUTO");
        i.vrLiq = ValorDe(it, "VRLIQ");
        i.nBase = ValorDe(it, "NBASEICMS");
        i.nAliq = ValorDe(it, "NICMS");
        i.aBase = ValorDe(it, "ABASEICMS");
        i.aAliq = ValorDe(it, "AICMS");
        i.iBase = ValorDe(it, "IBASEICMS");
        i.iAliq = ValorDe(it, "IICMS");
        i.baseIpi = ValorDe(it, "BASEIPI");
        i.iIpi = ValorDe(it, "IIPI");
        i.oIpi = ValorDe(it, "OIPI");
        i.nIpi = ValorDe(it, "NIPI");
        const recebido::ValoresItem v = recebido::CalculaItem(i, dec);
        poeValores(v);
    } else {
        df::Linha l;
        l.quant = ValorDe(it, "QUANT");
        l.vrBruto = ValorDe(it, "VRBRUTO");
        l.vrLiq = ValorDe(it, "VRLIQ");
        l.nBase = ValorDe(it, "NBASEICMS");
        l.nAliq = ValorDe(it, "NICMS");
        l.aAgre = ValorDe(it, "AICMSAGRE");
        l.aBase = ValorDe(it, "ABASEICMS");
        l.aAliq = ValorDe(it, "AICMS");
        l.iBase = ValorDe(it, "IBASEICMS");
        l.iAliq = ValorDe(it, "IICMS");
        l.baseIpi = ValorDe(it, "BASEIPI");
        l.iIpi = ValorDe(it, "IIPI");
        l.oIpi = ValorDe(it, "OIPI");
        l.nIpi = ValorDe(it, "NIPI");
        const df::ValoresLinha v = df::CalculaLinha(l, dec);
        poeValores(v);
    }
}

// Rows of a select with its columns named, by column name.
namespace {

// The row keys of "select <colunas>": "a.X" is named X, upper case.
QStringList nomesRegs(const QStringList &colunas)
{
    QStringList nomes;
    nomes.reserve(colunas.size());
    for (QString nome : colunas) {
        const int ponto = nome.indexOf(QLatin1Char('.'));
        if (ponto >= 0)
            nome = nome.mid(ponto + 1);
        nomes << nome.toUpper();
    }
    return nomes;
}

// The row's values from column `de` on, under their names.
Reg regDe(const QStringList &nomes, const QVariantList &l, int de = 0)
{
    Reg r;
    r.reserve(nomes.size());
    for (int k = 0; k < nomes.size() && de + k < l.size(); ++k)
        r.insert(nomes.at(k), l.at(de + k));
    return r;
}

QString selectRegs(const QStringList &colunas, const QString &resto)
{
    return QStringLiteral("select ") + colunas.join(QStringLiteral(", ")) + QLatin1Char(' ') + resto;
}

} // namespace

std::vector<Reg> LeRegs(db::Conexao *cx, const QStringList &colunas, const QString &resto, const QVariantList &params)
{
    std::vector<Reg> regs;
    const QStringList nomes = nomesRegs(colunas);
    for (const QVariantList &l : cx->linhas(selectRegs(colunas, resto), params))
        regs.push_back(regDe(nomes, l));
    return regs;
}

const QStringList ColunasTransmissor{"IDENTIFIC", "TIPO", "RAZAOSOC", "CONTATO", "CARGO", "FONE", "FAX", "ENDER",
                                     "NUMERO", "COMP", "BAIRRO", "CEP", "CIDADE", "UF", "EMAIL"};
const QStringList ColunasContabilista{"IDENTIFIC", "TIPO", "CRC", "RAZAOSOC", "FONE", "FAX", "ENDER", "NUMERO",
                                      "COMP", "BAIRRO", "CEP", "CIDADE", "UF", "EMAIL"};
const QStringList ColunasEmpresa{"RAZAOSOC", "ENDER", "COMP", "BAIRRO", "CIDADE", "UF", "CEP", "CGF", "FONE", "FAX", "EMAIL"};
const QStringList ColunasSocd{"ECMERCDET", "ECSAIDANTRIB", "ECOUTROS", "ECBENSATIVO", "EDMERCREC", "EDOUTROS",
                              "CPRESUMIDO", "CINCETFISCAL", "CICMSANT", "CDIFALIQ", "CRESTIND", "CTRANSFERIDO",
                              "CICMSIMPDIF", "COUTROS", "CRESSSUBSTRIB", "DTRANFCRED", "DDIFALIQ", "DOUTROS"};
const QStringList ColunasItem{"CODPROD", "PROD", "UNID", "QUANT", "VRBRUTO", "VRLIQ", "CFOP", "CODICMS", "NBASEICMS",
                              "NICMS", "ABASEICMS", "AICMS", "ATIPOICMS", "IBASEICMS", "IICMS", "ITIPOICMS",
                              "CODIPI", "BASEIPI", "IIPI", "OIPI", "NIPI"};
const QStringList ColunasDoc{"CODIGO", "OPERACAO", "MODELO", "DTEMISSAO", "FATURA", "UF", "CNPJ_CPF", "CGF",
                             "NBASEICMS", "NVRICMS", "ABASEICMS", "AVRICMS", "IBASEICMS", "IVRICMS", "BASEIPI", "IVRIPI",
                             "OVRIPI", "NVRIPI", "VALOR", "VRDESCONT", "VROUTRAS", "VRFRETE", "VRSEGURO", "FRETE",
                             "SITUACAO", "REFMOTIVO", "REFOBS", "REFDOCINI", "REFDOCFIM"};

QString CodMunic(db::Conexao *cx, const Reg &r)
{
    const QVariant v = cx->valor(QStringLiteral("select Codigo from Munic where Cidade = ? and UF = ?"),
                                 {TextoDe(r, "CIDADE"), TextoDe(r, "UF")});
    return v.isValid() && !v.isNull() ? v.toString() : QStringLiteral("XXXXX");
}

Reg Primeiro(const std::vector<Reg> &v)
{
    return v.empty() ? Reg() : v.front();
}

QString SemBrancosFinais(QString t)
{
    int n = int(t.size());
    while (n > 0 && t.at(n - 1) == QLatin1Char(' '))
        --n;
    t.truncate(n);
    return t;
}

QString MensagemSemFator(Tipo t, const Reg &doc, const Reg &item)
{
    return QStringLiteral("O produto %1 (unidade \"%2\") do %3 nº %4 não tem fator de conversão da unidade. "
                          "O arquivo não foi gerado.")
        .arg(TextoDe(item, "CODPROD").trimmed(), TextoDe(item, "UNID").trimmed(),
             t == Tipo::Recebido ? QStringLiteral("DF de entrada") : QStringLiteral("DF emitido"),
             TextoDe(doc, "CODIGO").trimmed());
}

Leitura::Leitura(db::Conexao *cx) : m_cx(cx), m_tr(std::make_unique<db::Transacao>(cx))
{
    m_tr->inicia();
}

Leitura::~Leitura()
{
    try {
        if (m_tr->ativa())
            m_tr->rollback();
    } catch (...) {
    }
}

std::vector<Reg> Leitura::regs(const QStringList &colunas, const QString &resto, const QVariantList &params)
{
    std::vector<Reg> regs;
    const QStringList nomes = nomesRegs(colunas);
    for (const QVariantList &l : m_cx->linhas(*m_tr, selectRegs(colunas, resto), params))
        regs.push_back(regDe(nomes, l));
    return regs;
}

void Leitura::percorre(const QStringList &colunas, const QString &resto, const QVariantList &params,
                       const std::function<void(const Reg &)> &comRegistro)
{
    const QStringList nomes = nomesRegs(colunas);
    m_cx->percorre(*m_tr, selectRegs(colunas, resto), params, [&](const QVariantList &l) {
        comRegistro(regDe(nomes, l));
        return true;
    });
}

void Leitura::percorreLinhas(const QString &sql, const QVariantList &params,
                             const std::function<void(const QVariantList &)> &comLinha)
{
    m_cx->percorre(*m_tr, sql, params, [&](const QVariantList &l) {
        comLinha(l);
        return true;
    });
}

void Leitura::percorreAte(const QString &sql, const QVariantList &params,
                          const std::function<bool(const QVariantList &)> &comLinha)
{
    m_cx->percorre(*m_tr, sql, params, [&](const QVariantList &l) { return comLinha(l); });
}

int Leitura::conta(const QString &resto, const QVariantList &params)
{
    const auto l = m_cx->linhas(*m_tr, QStringLiteral("select count(*) ") + resto, params);
    return l.empty() || l.front().isEmpty() ? 0 : l.front().front().toInt();
}

namespace {

const QStringList ColunasProduto{"CODPROD", "PROD", "UNID", "CODICMS"};

QString recebidosPeriodo()
{
    return QStringLiteral("from MPDF where Flag <> 3 and DtEnt between ? and ?");
}

QString emitidosPeriodo(const QString &operacao)
{
    return QStringLiteral("from PADF where Flag <> 3 and DtEmissao between ? and ? ") + operacao;
}

} // namespace

int ContaRecebidos(Leitura &l, const QDate &ini, const QDate &fim)
{
    return l.conta(recebidosPeriodo(), {ini, fim});
}

int ContaEmitidos(Leitura &l, const QDate &ini, const QDate &fim, const QString &operacao)
{
    return l.conta(emitidosPeriodo(operacao), {ini, fim});
}

namespace {

// The documents of a pass are read in blocks: their items come in one select per block
// instead of one per document (a cursor opened per document costs the engine more than the
// rows themselves).
constexpr int DocumentosPorBloco = 50;

// A document's key as its items name it: the code (and, received, supplier and model), trailing
// blanks left out as the engine compares them.
QString chaveItens(const QVariant &codigo, const QVariant &fornec, const QVariant &modelo)
{
    auto semBrancos = [](QString t) {
        int n = int(t.size());
        while (n > 0 && t.at(n - 1) == QLatin1Char(' '))
            --n;
        t.truncate(n);
        return t;
    };
    QString k = semBrancos(codigo.toString());
    if (fornec.isValid()) {
        k += QChar(0x1f);
        k += fornec.isNull() ? QString() : fornec.toString();
        k += QChar(0x1f);
        k += semBrancos(modelo.toString());
    }
    return k;
}

// The items of a block of documents: one select of the block's codes (the list filled up to
// its size with the last code, so one prepared statement serves every block), the rows put
// back with their documents, each document's items in SEQ order (nulls first, as the engine
// orders them; rows of the same SEQ as they were read).  Received documents match their
// items by code, supplier and model; the others by code.
void itensDoBloco(Leitura &l, std::vector<Documento> &bloco, const std::vector<char> &comItens, Tipo t,
                  const QStringList &colunas)
{
    QVariantList codigos;
    QHash<QString, std::vector<int>> porChave;
    for (int i = 0; i < int(bloco.size()); ++i) {
        if (!comItens[i])
            continue;
        const Reg &c = bloco[i].cab;
        const QVariant cod(TextoDe(c, "CODIGO"));
        const QString k = t == Tipo::Recebido
                              ? chaveItens(cod, c.value(QStringLiteral("CODFORNEC")), QVariant(TextoDe(c, "MODELO")))
                              : chaveItens(cod, QVariant(), QVariant());
        auto &docs = porChave[k];
        if (docs.empty())
            codigos << cod;
        docs.push_back(i);
    }
    if (codigos.isEmpty())
        return;
    while (codigos.size() < DocumentosPorBloco)
        codigos << codigos.constLast();
    QStringList col;
    for (const QString &c : colunas)
        col << QStringLiteral("i.") + c;
    col << QStringLiteral("i.SEQ") << QStringLiteral("i.CODDF");
    if (t == Tipo::Recebido)
        col << QStringLiteral("i.CODFORNEC") << QStringLiteral("i.MODELO");
    QString lista = QStringLiteral("?");
    for (int i = 1; i < DocumentosPorBloco; ++i)
        lista += QStringLiteral(", ?");
    const QString sql = QStringLiteral("select ") + col.join(QStringLiteral(", "))
                        + (t == Tipo::Recebido ? QStringLiteral(" from MPDFItem i") : QStringLiteral(" from PADFItem i"))
                        + QStringLiteral(" where i.Flag <> 3 and i.CodDF in (") + lista + QLatin1Char(')');
    const QStringList nomes = nomesRegs(colunas);
    const int nCol = int(colunas.size());
    // The SEQ of each item kept beside it while the block is read.
    std::vector<std::vector<std::pair<QVariant, Reg>>> lidos(bloco.size());
    l.percorreLinhas(sql, codigos, [&](const QVariantList &linha) {
        const QString k = t == Tipo::Recebido ? chaveItens(linha.at(nCol + 1), linha.at(nCol + 2), linha.at(nCol + 3))
                                              : chaveItens(linha.at(nCol + 1), QVariant(), QVariant());
        const auto it = porChave.constFind(k);
        if (it == porChave.constEnd())
            return;
        for (int i : *it)
            lidos[i].emplace_back(linha.at(nCol), regDe(nomes, linha));
    });
    PoeItensEmOrdemDeEntrada(lidos, bloco);
}

// Hands a block over: its items read (when the pass wants them) and completed.
void entregaBloco(Leitura &l, std::vector<Documento> &bloco, std::vector<char> &comItens, Tipo t, int dec,
                  Partes partes, const QStringList &colItens, const std::function<void(const Documento &)> &faz)
{
    if (partes != Partes::Cabecalho)
        itensDoBloco(l, bloco, comItens, t, colItens);
    for (Documento &d : bloco) {
        if (partes == Partes::Completo)
            for (Reg &it : d.itens)
                CompletaItem(t, it, dec);
        faz(d);
    }
    bloco.clear();
    comItens.clear();
}

} // namespace

int PercorreRecebidos(Leitura &l, const QDate &ini, const QDate &fim, int dec, Partes partes,
                      const std::function<void(const Documento &)> &faz)
{
    QStringList colRec;
    if (partes == Partes::Produtos)
        colRec << "CODIGO" << "MODELO" << "CODFORNEC" << "ITEM";
    else
        colRec << ColunasDoc << "ATIPOICMS" << "CFOP" << "DTENT" << "CODFORNEC" << "FORNEC" << "CONDFORNEC" << "CODICMS"
               << "ITEM" << "DESCONT";
    const QStringList &colItens = partes == Partes::Produtos ? ColunasProduto : ColunasItem;
    int n = 0;
    std::vector<Documento> bloco;
    std::vector<char> comItens;
    bloco.reserve(DocumentosPorBloco);
    l.percorre(colRec, recebidosPeriodo() + QStringLiteral(" order by Codigo, CNPJ_CPF, Modelo"), {ini, fim},
               [&](const Reg &r) {
                   bloco.push_back(Documento{r, {}, {}});
                   comItens.push_back(partes != Partes::Cabecalho && TextoDe(r, "ITEM").trimmed() == QLatin1String("Sim"));
                   ++n;
                   if (int(bloco.size()) == DocumentosPorBloco)
                       entregaBloco(l, bloco, comItens, Tipo::Recebido, dec, partes, colItens, faz);
               });
    entregaBloco(l, bloco, comItens, Tipo::Recebido, dec, partes, colItens, faz);
    return n;
}

int PercorreEmitidos(Leitura &l, const QDate &ini, const QDate &fim, int dec, const QString &operacao, Partes partes,
                     const std::function<void(const Documento &)> &faz, const std::function<bool(const Reg &cab)> &escolhe)
{
    QStringList colEmi;
    if (partes == Partes::Produtos)
        colEmi << "CODIGO";
    else
        colEmi << ColunasDoc << "CFOP1" << "DTSAIDA" << "CLIENTE" << "CONDCLIENTE" << "DESCONT" << "SIMPLESCREDICMS"
               << "SIMPLESVRCREDICMS" << "SUFRAMA";
    QStringList colItemEmi = ColunasItem;
    colItemEmi << "CST" << "AICMSAGRE";
    const QStringList &colItens = partes == Partes::Produtos ? ColunasProduto : colItemEmi;
    int n = 0;
    std::vector<Documento> bloco;
    std::vector<char> comItens;
    bloco.reserve(DocumentosPorBloco);
    auto comDocumento = [&](Documento &&d) {
        bloco.push_back(std::move(d));
        comItens.push_back(partes != Partes::Cabecalho);
        ++n;
        if (int(bloco.size()) == DocumentosPorBloco)
            entregaBloco(l, bloco, comItens, Tipo::Emitido, dec, partes, colItens, faz);
    };
    if (partes != Partes::Produtos) {
        // The document's live AIDF row comes joined to it, in the same select: the first
        // one when there are more (the document is handed over once: the rows that follow
        // with the same RDB$DB_KEY are passed by); none, an empty row.
        const QStringList colAidf{"FORMULARIO", "SERIE", "SUBSERIE", "AIDFANO", "AIDFNUM", "AIDFSERIE", "AIDFSUBSE"};
        QStringList col;
        for (const QString &c : colEmi)
            col << QStringLiteral("a.") + c;
        for (const QString &c : colAidf)
            col << QStringLiteral("b.") + c;
        const QStringList nomesDoc = nomesRegs(colEmi);
        const int nDoc = int(colEmi.size()), nAidf = int(colAidf.size());
        const QString sql = QStringLiteral("select ") + col.join(QStringLiteral(", "))
                            + QStringLiteral(", b.CodDF, a.K from (select PADF.*, PADF.RDB$DB_KEY as K ")
                            + emitidosPeriodo(operacao)
                            + QStringLiteral(") a left join AIDF b on b.CodDF = a.Codigo and b.Flag <> 3 "
                                             "order by a.Codigo, a.CNPJ_CPF, a.Modelo, a.K");
        QByteArray anterior;
        bool primeira = true;
        l.percorreLinhas(sql, {ini, fim}, [&](const QVariantList &linha) {
            const QByteArray chave = linha.constLast().toByteArray();
            if (!primeira && chave == anterior)
                return;
            primeira = false;
            anterior = chave;
            Documento d{regDe(nomesDoc, linha), {}, {}};
            if (escolhe && !escolhe(d.cab))
                return;
            if (!linha.at(nDoc + nAidf).isNull())
                d.aidf = regDe(colAidf, linha, nDoc);
            comDocumento(std::move(d));
        });
    } else {
        l.percorre(colEmi, emitidosPeriodo(operacao) + QStringLiteral(" order by Codigo, CNPJ_CPF, Modelo"), {ini, fim},
                   [&](const Reg &r) {
                       if (escolhe && !escolhe(r))
                           return;
                       comDocumento(Documento{r, {}, {}});
                   });
    }
    entregaBloco(l, bloco, comItens, Tipo::Emitido, dec, partes, colItens, faz);
    return n;
}

Fixo VrOutros(Tipo t, const Reg &c, const QString &regime, int dec, Fixo *vrLiqDF)
{
    if (t == Tipo::Recebido) {
        recebido::Totais tt;
        tt.valor = ValorDe(c, "VALOR");
        tt.vrDescont = ValorDe(c, "VRDESCONT");
        tt.nBase = ValorDe(c, "NBASEICMS");
        tt.nVrIcms = ValorDe(c, "NVRICMS");
        tt.aBase = ValorDe(c, "ABASEICMS");
        tt.aVrIcms = ValorDe(c, "AVRICMS");
        tt.iBase = ValorDe(c, "IBASEICMS");
        tt.iVrIcms = ValorDe(c, "IVRICMS");
        tt.baseIpi = ValorDe(c, "BASEIPI");
        tt.iVrIpi = ValorDe(c, "IVRIPI");
        tt.oVrIpi = ValorDe(c, "OVRIPI");
        tt.nVrIpi = ValorDe(c, "NVRIPI");
        tt.vrFrete = ValorDe(c, "VRFRETE");
        tt.vrSeguro = ValorDe(c, "VRSEGURO");
        tt.vrOutras = ValorDe(c, "VROUTRAS");
        const recebido::Calculados calc = recebido::TotalizaDF(tt, regime, dec);
        if (vrLiqDF)
            *vrLiqDF = calc.vrLiqDF;
        return calc.vrOutros;
    }
    df::Cabecalho cb;
    cb.valor = ValorDe(c, "VALOR");
    cb.vrDescont = ValorDe(c, "VRDESCONT");
    cb.nBase = ValorDe(c, "NBASEICMS");
    cb.nVrIcms = ValorDe(c, "NVRICMS");
    cb.aBase = ValorDe(c, "ABASEICMS");
    cb.aVrIcms = ValorDe(c, "AVRICMS");
    cb.iBase = ValorDe(c, "IBASEICMS");
    cb.iVrIcms = ValorDe(c, "IVRICMS");
    cb.baseIpi = ValorDe(c, "BASEIPI");
    cb.iVrIpi = ValorDe(c, "IVRIPI");
    cb.oVrIpi = ValorDe(c, "OVRIPI");
    cb.nVrIpi = ValorDe(c, "NVRIPI");
    cb.vrFrete = ValorDe(c, "VRFRETE");
    cb.vrSeguro = ValorDe(c, "VRSEGURO");
    cb.vrOutras = ValorDe(c, "VROUTRAS");
    cb.simplesCred = ValorDe(c, "SIMPLESCREDICMS");
    cb.simplesVrCred = ValorDe(c, "SIMPLESVRCREDICMS");
    cb.suframa = TextoDe(c, "SUFRAMA");
    const df::CalculadosCabecalho calc = df::CalculaCabecalho(cb, dec, regime);
    if (vrLiqDF)
        *vrLiqDF = calc.vrLiqDF;
    return calc.vrOutros;
}

} // namespace vx::fixo
