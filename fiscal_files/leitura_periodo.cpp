#include "fiscal_files/leitura_periodo.h"

#include "core/chaves_hash.h"
#include "core/db/conexao.h"
#include "core/db/erro_banco.h"
#include "core/db/transacao.h"
#include "fiscal_issued/df_regras.h"
#include "purchasing/df_recebido_regras.h"

#include <QHash>

#include <algorithm>
#include <cstring>
#include <optional>
#include <type_traits>

namespace vx::fixo {

namespace {

// The columns the calculation reads, by their number.
namespace cc {
enum : int { QUANT, VRBRUTO, VRLIQ, NBASEICMS, NICMS, AICMSAGRE, ABASEICMS, AICMS, IBASEICMS, IICMS, BASEIPI, IIPI, OIPI,
             NIPI };
}

const Colunas &colunasCalculo()
{
    thread_local const Colunas c{"QUANT", "VRBRUTO", "VRLIQ", "NBASEICMS", "NICMS", "AICMSAGRE", "ABASEICMS",
                                 "AICMS", "IBASEICMS", "IICMS", "BASEIPI", "IIPI", "OIPI", "NIPI"};
    return c;
}

// The same for the values it sets.
namespace cv {
enum : int { NVRICMS, AVRICMS, IVRICMS, IVRIPI, OVRIPI, NVRIPI };
}

const Colunas &colunasCalculadas()
{
    thread_local const Colunas c{"NVRICMS", "AVRICMS", "IVRICMS", "IVRIPI", "OVRIPI", "NVRIPI"};
    return c;
}

} // namespace

void CompletaItem(Tipo t, Reg &it, int dec)
{
    const Colunas &c = colunasCalculo();
    const Colunas &cc = colunasCalculadas();
    auto valor = [&](int k) { return c.fixo(it, k); };
    // Both calculations give the same tax values; the item keeps them under the same names
    // (set by their places among the item's names, found once per select).
    auto poeValores = [&](const auto &v) {
        cc.poe(it, cv::NVRICMS, Valor(v.nVrIcms));
        cc.poe(it, cv::AVRICMS, Valor(v.aVrIcms));
        cc.poe(it, cv::IVRICMS, Valor(v.iVrIcms));
        cc.poe(it, cv::IVRIPI, Valor(v.iVrIpi));
        cc.poe(it, cv::OVRIPI, Valor(v.oVrIpi));
        cc.poe(it, cv::NVRIPI, Valor(v.nVrIpi));
    };
    if (t == Tipo::Recebido) {
        recebido::Item i;
        i.quant = valor(cc::QUANT);
        i.vrBruto = valor(cc::VRBRUTO);
        i.vrLiq = valor(cc::VRLIQ);
        i.nBase = valor(cc::NBASEICMS);
        i.nAliq = valor(cc::NICMS);
        i.aBase = valor(cc::ABASEICMS);
        i.aAliq = valor(cc::AICMS);
        i.iBase = valor(cc::IBASEICMS);
        i.iAliq = valor(cc::IICMS);
        i.baseIpi = valor(cc::BASEIPI);
        i.iIpi = valor(cc::IIPI);
        i.oIpi = valor(cc::OIPI);
        i.nIpi = valor(cc::NIPI);
        const recebido::ValoresItem v = recebido::CalculaItem(i, dec);
        poeValores(v);
    } else {
        df::Linha l;
        l.quant = valor(cc::QUANT);
        l.vrBruto = valor(cc::VRBRUTO);
        l.vrLiq = valor(cc::VRLIQ);
        l.nBase = valor(cc::NBASEICMS);
        l.nAliq = valor(cc::NICMS);
        l.aAgre = valor(cc::AICMSAGRE);
        l.aBase = valor(cc::ABASEICMS);
        l.aAliq = valor(cc::AICMS);
        l.iBase = valor(cc::IBASEICMS);
        l.iAliq = valor(cc::IICMS);
        l.baseIpi = valor(cc::BASEIPI);
        l.iIpi = valor(cc::IIPI);
        l.oIpi = valor(cc::OIPI);
        l.nIpi = valor(cc::NIPI);
        const df::ValoresLinha v = df::CalculaLinha(l, dec);
        poeValores(v);
    }
}

// Rows of a select with its columns named, by column name.
namespace {

// The row names of "select <colunas>": "a.X" is named X, upper case.
QStringList listaNomes(const QStringList &colunas)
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

using Nomes = std::shared_ptr<const Reg::Nomes>;

Nomes nomesRegs(const QStringList &colunas)
{
    return Reg::FazNomes(listaNomes(colunas));
}

// The row's values from column `de` on, under their names.
Reg regDe(const Nomes &nomes, const QVariantList &l, int de = 0)
{
    const int n = int(nomes->lista.size());
    if (de == 0 && l.size() <= n)
        return Reg(nomes, l);
    return Reg(nomes, l.mid(de, n));
}

// The values of a select's rows read in place, each as the value the engine hands over
// (LinhaLida::valor) stands for it: a column's kind is learned from its first value that is
// not null, and from then on its values are read as that kind without a QVariant (every
// column of every row read passes here).  A text column keeps the value it made for the
// bytes it has seen (a few thousand at most): codes, names, units and CFOPs repeat from row
// to row, and a repeated text is not decoded again.  A column whose texts seldom repeat (a
// document's number, CNPJ or notes) stops keeping them once that shows: its table would only
// cost the insertions and the memory.  The same value either way: a column's value comes
// from its bytes alone.
class LeValores {
public:
    // The values of columns [de, de + n) of the row, put after those of v.
    void acrescenta(std::vector<Valor> &v, const db::LinhaLida &l, int de, int n)
    {
        if (size_t(de + n) > m_colunas.size())
            m_colunas.resize(size_t(de + n));
        for (int c = de; c < de + n; ++c) {
            Coluna &col = m_colunas[size_t(c)];
            if (col.forma == Forma::Texto) {
                // A text's bytes are there only when it is not null.
                const QByteArrayView cru = l.cru(c);
                if (!cru.isEmpty()) {
                    v.push_back(texto(col, cru, l, c));
                    continue;
                }
            }
            if (l.nulo(c)) {
                if (!col.nulo.has_value())
                    col.nulo = Valor(l.valor(c));
                v.push_back(*col.nulo);
                continue;
            }
            switch (col.forma) {
            case Forma::Fixo:
                v.emplace_back(l.fixo(c));
                continue;
            case Forma::Data:
                v.emplace_back(l.data(c));
                continue;
            case Forma::Texto:
                v.emplace_back(l.texto(c));   // empty, or not a column of the connection's character set
                continue;
            case Forma::Outra:
                v.emplace_back(l.valor(c));
                continue;
            case Forma::Desconhecida:
                break;
            }
            const QVariant q = l.valor(c);
            const QMetaType tipo = q.metaType();
            col.forma = tipo == QMetaType::fromType<Fixo>()     ? Forma::Fixo
                        : tipo == QMetaType::fromType<QString>() ? Forma::Texto
                        : tipo == QMetaType::fromType<QDate>()   ? Forma::Data
                                                                 : Forma::Outra;
            v.emplace_back(q);
        }
    }

private:
    enum class Forma : quint8 { Desconhecida, Fixo, Texto, Data, Outra };
    struct Coluna {
        Forma forma = Forma::Desconhecida;
        std::optional<Valor> nulo;            // the column's null, as the engine hands it over
        QHash<ChaveBytes, Valor> vistos;      // texts: the value of the bytes seen
        // The entry of vistos the column's last text was found in or put into (a unit, a
        // CFOP, a tax code repeat from row to row): compared before the table is searched.
        // Valid until the next insertion, which sets it again.
        const QByteArray *ultimaChave = nullptr;
        const Valor *ultimoValor = nullptr;
        // Texts looked for in vistos and found there; none kept once too few were found.
        quint32 buscas = 0, achados = 0;
        bool semTabela = false;
    };
    // The columns move when the list grows: their tables with them, the entries in place.
    static_assert(std::is_nothrow_move_constructible_v<Coluna>);

    // The text of bytes cru (not empty) at column c.
    static Valor texto(Coluna &col, QByteArrayView cru, const db::LinhaLida &l, int c)
    {
        if (col.semTabela)
            return Valor(l.texto(c));
        ++col.buscas;
        if (col.ultimaChave && col.ultimaChave->size() == cru.size()
            && std::memcmp(col.ultimaChave->constData(), cru.data(), size_t(cru.size())) == 0) {
            ++col.achados;
            return *col.ultimoValor;
        }
        const auto it = col.vistos.constFind(QByteArray::fromRawData(cru.data(), cru.size()));
        if (it != col.vistos.constEnd()) {
            ++col.achados;
            col.ultimaChave = &it.key();
            col.ultimoValor = &it.value();
            return *it;
        }
        if (col.buscas % Avaliacao == 0 && col.achados * 4 < col.buscas) {
            // Fewer than one in four found: the column's texts are decoded as they come.
            col.semTabela = true;
            col.vistos = {};
            col.ultimaChave = nullptr;
            col.ultimoValor = nullptr;
            return Valor(l.texto(c));
        }
        Valor v(l.texto(c));
        if (col.vistos.size() < Limite) {
            const auto novo = col.vistos.insert(QByteArray(cru.data(), cru.size()), v);
            col.ultimaChave = &novo.key();
            col.ultimoValor = &novo.value();
        }
        return v;
    }

    static constexpr qsizetype Limite = 4096;
    static constexpr quint32 Avaliacao = 512;   // texts looked for between two checks
    std::vector<Coluna> m_colunas;
};

// n values of the row from column `de` on, followed by no value up to `tamanho` (the places
// of the values worked out later, set without the list growing).
std::vector<Valor> valoresDe(LeValores &le, const db::LinhaLida &l, int de, int n, size_t tamanho)
{
    std::vector<Valor> v;
    v.reserve(std::max(tamanho, size_t(std::max(n, 0))));
    le.acrescenta(v, l, de, std::max(n, 0));
    if (v.size() < tamanho)
        v.resize(tamanho);
    return v;
}

// The row's values from column `de` on, under their names (as regDe of the row's list).
Reg regDe(const Nomes &nomes, LeValores &le, const db::LinhaLida &l, int de)
{
    const int n = std::min(int(nomes->lista.size()), l.contagem() - de);
    return Reg::Lida(nomes, valoresDe(le, l, de, n, size_t(std::max(n, 0))));
}

QString selectRegs(const QStringList &colunas, const QString &resto)
{
    return QStringLiteral("select ") + colunas.join(QStringLiteral(", ")) + QLatin1Char(' ') + resto;
}

} // namespace

std::vector<Reg> LeRegs(db::Conexao *cx, const QStringList &colunas, const QString &resto, const QVariantList &params)
{
    std::vector<Reg> regs;
    const Nomes nomes = nomesRegs(colunas);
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
    const Nomes nomes = nomesRegs(colunas);
    for (const QVariantList &l : m_cx->linhas(*m_tr, selectRegs(colunas, resto), params))
        regs.push_back(regDe(nomes, l));
    return regs;
}

void Leitura::percorre(const QStringList &colunas, const QString &resto, const QVariantList &params,
                       const std::function<void(const Reg &)> &comRegistro)
{
    const Nomes nomes = nomesRegs(colunas);
    m_cx->percorre(*m_tr, selectRegs(colunas, resto), params, [&](const QVariantList &l) {
        comRegistro(regDe(nomes, l));
        return true;
    });
}

void Leitura::percorreLidas(const QString &sql, const QVariantList &params,
                            const std::function<void(const db::LinhaLida &)> &comLinha)
{
    m_cx->percorreLidas(*m_tr, sql, params, [&](const db::LinhaLida &l) {
        comLinha(l);
        return true;
    });
}

void Leitura::percorreLidasAte(const QString &sql, const QVariantList &params,
                               const std::function<bool(const db::LinhaLida &)> &comLinha)
{
    m_cx->percorreLidas(*m_tr, sql, params, comLinha);
}

QString TextosRepetidos::toma(const db::LinhaLida &l, int i)
{
    if (l.nulo(i))
        return QString();
    // Known by the row's own bytes, decoded only the first time they come.
    const QByteArrayView cru = l.cru(i);
    if (!cru.isEmpty()) {
        const auto it = m_porBytes.constFind(QByteArray::fromRawData(cru.data(), cru.size()));
        if (it != m_porBytes.constEnd())
            return *it;
    }
    QString t = l.texto(i);
    if (const auto it = m_textos.constFind(t); it != m_textos.constEnd())
        t = *it;
    else
        m_textos.insert(t);
    if (!cru.isEmpty())
        m_porBytes.insert(QByteArray(cru.data(), cru.size()), t);
    return t;
}

std::unique_ptr<db::CursorLido> Leitura::cursor(const QString &sql, const QVariantList &params)
{
    return std::make_unique<db::CursorLido>(*m_cx, *m_tr, sql, params);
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

// A document's key as its items name it: the code (and, received, supplier and model), trailing
// blanks left out as the engine compares them.
QString chaveItens(const QVariant &codigo, const QVariant &fornec, const QVariant &modelo)
{
    QString k = SemBrancosFinais(codigo.toString());
    if (fornec.isValid()) {
        k += QChar(0x1f);
        k += fornec.isNull() ? QString() : fornec.toString();
        k += QChar(0x1f);
        k += SemBrancosFinais(modelo.toString());
    }
    return k;
}

// The same, from the row read in place: code, supplier and model at columns i, i+1, i+2.
QString chaveItens(const db::LinhaLida &l, int i)
{
    QString k = SemBrancosFinais(l.texto(i));
    k += QChar(0x1f);
    if (!l.nulo(i + 1))
        k += l.texto(i + 1);
    k += QChar(0x1f);
    k += SemBrancosFinais(l.texto(i + 2));
    return k;
}

// The names an item is read under, with room for the values CompletaItem works out.
Nomes nomesItens(const QStringList &colunas)
{
    QStringList nomes = listaNomes(colunas);
    for (const char *c : {"NVRICMS", "AVRICMS", "IVRICMS", "IVRIPI", "OVRIPI", "NVRIPI"})
        if (!nomes.contains(QLatin1String(c)))
            nomes << QLatin1String(c);
    return Reg::FazNomes(nomes);
}

// The documents of a pass handed over one at a time as their headers are read (in the file's
// order: number, CNPJ/CPF, model, then the row itself), each with its items.  The items are
// read by one join of the same documents, in the same order, to their items, beside the
// headers: a document's items come together, so only one document is held at a time (a
// select per document or per block of them cost the engine more than the rows; the period's
// headers or items held at once, the memory more than the reading).  A document's items are
// the live items of its code; a received document takes those of its supplier and model too,
// as chaveItens compares them.
struct Lido {
    Documento doc;
    QByteArray linha;    // the document's RDB$DB_KEY
    QString chave;       // received: its code, supplier and model
    bool comItens = false;
};

class Entrega {
public:
    Entrega(Leitura &l, Tipo t, int dec, Partes partes, const std::function<void(const Documento &)> &faz)
        : m_leitura(l), m_tipo(t), m_dec(dec), m_partes(partes), m_faz(faz)
    {
    }

    // Opens the reading of the items (nothing for the headers alone).  ordenados: "select
    // Codigo, RDB$DB_KEY from <the pass's documents> order by <the pass's order>", with its
    // parameters.
    void abreItens(const QString &ordenados, const QVariantList &params, const QStringList &colunas)
    {
        if (m_partes == Partes::Cabecalho)
            return;
        QStringList col;
        for (const QString &c : colunas)
            col << QStringLiteral("i.") + c;
        col << QStringLiteral("i.SEQ") << QStringLiteral("d.K");
        if (m_tipo == Tipo::Recebido)
            col << QStringLiteral("i.CODDF") << QStringLiteral("i.CODFORNEC") << QStringLiteral("i.MODELO");
        const QString sql = QStringLiteral("select ") + col.join(QStringLiteral(", ")) + QStringLiteral(" from (")
                            + ordenados + QStringLiteral(") d (Codigo, K) join ")
                            + (m_tipo == Tipo::Recebido ? QStringLiteral("MPDFItem") : QStringLiteral("PADFItem"))
                            + QStringLiteral(" i on i.CodDF = d.Codigo where i.Flag <> 3");
        m_nomes = nomesItens(colunas);
        m_nCol = int(colunas.size());
        m_itens = m_leitura.cursor(sql, params);
        m_pendente = m_itens->proxima();
    }

    // The pass's next document, every document of the pass in its order (those not handed
    // over too: the items of each are passed by): its items are read, then it is handed over
    // when entrega.
    void poe(Lido &&d, bool entrega)
    {
        if (m_itens) {
            const bool toma = entrega && d.comItens;
            while (m_pendente && doDocumento(d.linha)) {
                const db::LinhaLida &linha = m_itens->linha();
                if (toma && (m_tipo != Tipo::Recebido || chaveItens(linha, m_nCol + 2) == d.chave)) {
                    // Straight into the document, its SEQ beside it until the document is complete.
                    d.doc.itens.push_back(
                        Reg::Lida(m_nomes, valoresDe(m_le, linha, 0, m_nCol, size_t(m_nomes->lista.size()))));
                    m_seqs.push_back(linha.nulo(m_nCol) ? SeqItem(false, 0) : SeqItem(true, linha.inteiro(m_nCol)));
                }
                m_pendente = m_itens->proxima();
            }
            OrdenaPorSeq(m_seqs, d.doc.itens);
            m_seqs.clear();
        }
        if (!entrega)
            return;
        if (m_partes == Partes::Completo)
            for (Reg &r : d.doc.itens)
                CompletaItem(m_tipo, r, m_dec);
        m_faz(d.doc);
    }

    // After the pass's last document: items left over came out of the documents' order.
    void termina()
    {
        const bool sobrou = m_pendente;
        m_itens.reset();
        m_pendente = false;
        if (sobrou)
            throw db::ErroBanco(QStringLiteral("Os itens dos documentos do período não vieram na ordem dos documentos."));
    }

private:
    // The current item belongs to the document of that row.
    bool doDocumento(const QByteArray &linha) const
    {
        const db::LinhaLida &l = m_itens->linha();
        const QByteArrayView cru = l.cru(m_nCol + 1);
        return cru.isEmpty() ? l.bytes(m_nCol + 1) == linha : cru == QByteArrayView(linha);
    }

    Leitura &m_leitura;
    Tipo m_tipo;
    int m_dec;
    Partes m_partes;
    const std::function<void(const Documento &)> &m_faz;
    std::unique_ptr<db::CursorLido> m_itens;
    bool m_pendente = false;   // the items' cursor is on an item not taken yet
    Nomes m_nomes;
    int m_nCol = 0;
    LeValores m_le;
    std::vector<SeqItem> m_seqs;   // the SEQs of the current document's items, as they came
};

QStringList qualificadas(const char *tabela, const QStringList &colunas)
{
    QStringList r;
    r.reserve(colunas.size());
    for (const QString &c : colunas)
        r << QLatin1String(tabela) + QLatin1Char('.') + c;
    return r;
}

} // namespace

// "from <the pass's documents in their order> join <tabela> a": the documents' order is made
// by sorting their row keys alone, and each document's row read after by its key.  A sort
// carries every column its rows hand on at its declared width (a header's texts run to
// nearly two kilobytes a row, a month's sort to megabytes of fresh memory); the keys and the
// order's own columns are a few dozen bytes.  The rows come in the order of the sorted keys,
// as the items' join takes them (Entrega::abreItens, the books' issued documents).
QString PorOrdem(const QString &periodo, const QString &ordem, const QString &tabela)
{
    return QStringLiteral("from (select RDB$DB_KEY as K ") + periodo + ordem + QStringLiteral(") o join ") + tabela
           + QStringLiteral(" a on a.RDB$DB_KEY = o.K");
}

int PercorreRecebidos(Leitura &l, const QDate &ini, const QDate &fim, int dec, Partes partes,
                      const std::function<void(const Documento &)> &faz, const std::function<void(int)> &aoContar)
{
    QStringList colRec;
    if (partes == Partes::Produtos)
        colRec << "CODIGO" << "MODELO" << "CODFORNEC" << "ITEM";
    else
        colRec << ColunasDoc << "ATIPOICMS" << "CFOP" << "DTENT" << "CODFORNEC" << "FORNEC" << "CONDFORNEC" << "CODICMS"
               << "ITEM" << "DESCONT";
    const QStringList &colItens = partes == Partes::Produtos ? ColunasProduto : ColunasItem;
    const QString ordem = QStringLiteral(" order by Codigo, CNPJ_CPF, Modelo, RDB$DB_KEY");
    const Nomes nomes = nomesRegs(colRec);
    const int nDoc = int(colRec.size());
    if (aoContar)
        aoContar(ContaRecebidos(l, ini, fim));
    Entrega e(l, Tipo::Recebido, dec, partes, faz);
    e.abreItens(QStringLiteral("select Codigo, RDB$DB_KEY ") + recebidosPeriodo() + ordem, {ini, fim}, colItens);
    LeValores le;
    int n = 0;
    l.percorreLidas(QStringLiteral("select ") + qualificadas("a", colRec).join(QStringLiteral(", ")) + QStringLiteral(", o.K ")
                         + PorOrdem(recebidosPeriodo(), ordem, QStringLiteral("MPDF")),
                     {ini, fim}, [&](const db::LinhaLida &linha) {
                         Lido d{Documento{regDe(nomes, le, linha, 0), {}, {}}, linha.bytes(nDoc), QString(), false};
                         ++n;
                         d.comItens = partes != Partes::Cabecalho && TextoDe(d.doc.cab, "ITEM").trimmed() == QLatin1String("Sim");
                         if (d.comItens)
                             d.chave = chaveItens(QVariant(TextoDe(d.doc.cab, "CODIGO")), d.doc.cab.value(QStringLiteral("CODFORNEC")),
                                                  QVariant(TextoDe(d.doc.cab, "MODELO")));
                         e.poe(std::move(d), true);
                     });
    e.termina();
    return n;
}

int PercorreEmitidos(Leitura &l, const QDate &ini, const QDate &fim, int dec, const QString &operacao, Partes partes,
                     const std::function<void(const Documento &)> &faz, const std::function<bool(const Reg &cab)> &escolhe,
                     const std::function<void(int)> &aoContar)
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
    const Nomes nomesDoc = nomesRegs(colEmi);
    const int nDoc = int(colEmi.size());
    const QString ordem = QStringLiteral(" order by Codigo, CNPJ_CPF, Modelo, RDB$DB_KEY");
    if (aoContar) {
        if (escolhe) {
            // Those the choice takes, counted over the headers alone before the pass.
            int escolhidos = 0;
            LeValores le;
            l.percorreLidas(QStringLiteral("select ") + colEmi.join(QStringLiteral(", ")) + QLatin1Char(' ')
                                + emitidosPeriodo(operacao),
                            {ini, fim}, [&](const db::LinhaLida &linha) {
                                if (escolhe(regDe(nomesDoc, le, linha, 0)))
                                    ++escolhidos;
                            });
            aoContar(escolhidos);
        } else {
            aoContar(ContaEmitidos(l, ini, fim, operacao));
        }
    }
    Entrega e(l, Tipo::Emitido, dec, partes, faz);
    e.abreItens(QStringLiteral("select Codigo, RDB$DB_KEY ") + emitidosPeriodo(operacao) + ordem, {ini, fim}, colItens);
    LeValores le;
    int n = 0;
    auto comDocumento = [&](Documento &&d, const QByteArray &linha) {
        const bool entrega = !escolhe || escolhe(d.cab);
        if (entrega)
            ++n;
        e.poe(Lido{std::move(d), linha, QString(), partes != Partes::Cabecalho}, entrega);
    };
    if (partes != Partes::Produtos) {
        // The document's live AIDF row comes joined to it, in the same select: the first
        // one when there are more (the document is handed over once: the rows that follow
        // with the same RDB$DB_KEY are passed by); none, an empty row.
        const QStringList colAidf{"FORMULARIO", "SERIE", "SUBSERIE", "AIDFANO", "AIDFNUM", "AIDFSERIE", "AIDFSUBSE"};
        const Nomes nomesAidf = nomesRegs(colAidf);
        const int nAidf = int(colAidf.size());
        const QString sql = QStringLiteral("select ") + qualificadas("a", colEmi).join(QStringLiteral(", ")) + QStringLiteral(", ")
                            + qualificadas("b", colAidf).join(QStringLiteral(", "))
                            + QStringLiteral(", b.CodDF, o.K ") + PorOrdem(emitidosPeriodo(operacao), ordem, QStringLiteral("PADF"))
                            + QStringLiteral(" left join AIDF b on b.CodDF = a.Codigo and b.Flag <> 3");
        QByteArray anterior;
        bool primeira = true;
        l.percorreLidas(sql, {ini, fim}, [&](const db::LinhaLida &linha) {
            const QByteArray chave = linha.bytes(linha.contagem() - 1);
            if (!primeira && chave == anterior)
                return;
            primeira = false;
            anterior = chave;
            Documento d{regDe(nomesDoc, le, linha, 0), {}, {}};
            if (!linha.nulo(nDoc + nAidf))
                d.aidf = regDe(nomesAidf, le, linha, nDoc);
            comDocumento(std::move(d), chave);
        });
    } else {
        l.percorreLidas(QStringLiteral("select ") + colEmi.join(QStringLiteral(", ")) + QStringLiteral(", RDB$DB_KEY ")
                             + emitidosPeriodo(operacao) + ordem,
                         {ini, fim}, [&](const db::LinhaLida &linha) {
                             comDocumento(Documento{regDe(nomesDoc, le, linha, 0), {}, {}}, linha.bytes(nDoc));
                         });
    }
    e.termina();
    return n;
}

namespace {

// The columns of a document's header its totals are worked out from, by their number (read
// once per document of every pass).
namespace ct {
enum : int { VALOR, VRDESCONT, NBASEICMS, NVRICMS, ABASEICMS, AVRICMS, IBASEICMS, IVRICMS, BASEIPI, IVRIPI, OVRIPI, NVRIPI,
             VRFRETE, VRSEGURO, VROUTRAS, SIMPLESCREDICMS, SIMPLESVRCREDICMS, SUFRAMA };
}

const Colunas &colunasTotais()
{
    thread_local const Colunas c{"VALOR",    "VRDESCONT", "NBASEICMS", "NVRICMS",         "ABASEICMS",         "AVRICMS",
                                 "IBASEICMS", "IVRICMS",  "BASEIPI",   "IVRIPI",          "OVRIPI",            "NVRIPI",
                                 "VRFRETE",  "VRSEGURO",  "VROUTRAS",  "SIMPLESCREDICMS", "SIMPLESVRCREDICMS", "SUFRAMA"};
    return c;
}

} // namespace

Fixo VrOutros(Tipo t, const Reg &c, const QString &regime, int dec, Fixo *vrLiqDF)
{
    const Colunas &cabecalho = colunasTotais();
    auto v = [&](int k) { return cabecalho.fixo(c, k); };
    if (t == Tipo::Recebido) {
        recebido::Totais tt;
        tt.valor = v(ct::VALOR);
        tt.vrDescont = v(ct::VRDESCONT);
        tt.nBase = v(ct::NBASEICMS);
        tt.nVrIcms = v(ct::NVRICMS);
        tt.aBase = v(ct::ABASEICMS);
        tt.aVrIcms = v(ct::AVRICMS);
        tt.iBase = v(ct::IBASEICMS);
        tt.iVrIcms = v(ct::IVRICMS);
        tt.baseIpi = v(ct::BASEIPI);
        tt.iVrIpi = v(ct::IVRIPI);
        tt.oVrIpi = v(ct::OVRIPI);
        tt.nVrIpi = v(ct::NVRIPI);
        tt.vrFrete = v(ct::VRFRETE);
        tt.vrSeguro = v(ct::VRSEGURO);
        tt.vrOutras = v(ct::VROUTRAS);
        const recebido::Calculados calc = recebido::TotalizaDF(tt, regime, dec);
        if (vrLiqDF)
            *vrLiqDF = calc.vrLiqDF;
        return calc.vrOutros;
    }
    df::Cabecalho cb;
    cb.valor = v(ct::VALOR);
    cb.vrDescont = v(ct::VRDESCONT);
    cb.nBase = v(ct::NBASEICMS);
    cb.nVrIcms = v(ct::NVRICMS);
    cb.aBase = v(ct::ABASEICMS);
    cb.aVrIcms = v(ct::AVRICMS);
    cb.iBase = v(ct::IBASEICMS);
    cb.iVrIcms = v(ct::IVRICMS);
    cb.baseIpi = v(ct::BASEIPI);
    cb.iVrIpi = v(ct::IVRIPI);
    cb.oVrIpi = v(ct::OVRIPI);
    cb.nVrIpi = v(ct::NVRIPI);
    cb.vrFrete = v(ct::VRFRETE);
    cb.vrSeguro = v(ct::VRSEGURO);
    cb.vrOutras = v(ct::VROUTRAS);
    cb.simplesCred = v(ct::SIMPLESCREDICMS);
    cb.simplesVrCred = v(ct::SIMPLESVRCREDICMS);
    cb.suframa = cabecalho.texto(c, ct::SUFRAMA);
    const df::CalculadosCabecalho calc = df::CalculaCabecalho(cb, dec, regime);
    if (vrLiqDF)
        *vrLiqDF = calc.vrLiqDF;
    return calc.vrOutros;
}

} // namespace vx::fixo
