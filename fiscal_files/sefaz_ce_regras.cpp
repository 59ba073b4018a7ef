#include "fiscal_files/sefaz_ce_regras.h"

#include "core/chaves_hash.h"
#include "core/db/campo.h"
#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/db/tabela_memoria.h"
#include "core/db/gravacao_conjunta.h"
#include "core/db/transacao.h"
#include "core/mensagens.h"
#include "core/modulos/tfmodulesif.h"
#include "core/texto1252.h"
#include "core/usecundaria.h"
#include "fiscal_files/leitura_periodo.h"
#include "fiscal_files/tabelas_fiscais.h"
#include "core/troca_arquivos.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <tuple>

namespace vx::sefaz {

namespace {

const QString SepSefaz = QStringLiteral("\t");

QString periodoSefaz(const QDate &d)
{
    return d.toString(QStringLiteral("yyyyMM"));
}

QString chaveProdSefaz(const QString &codigo)
{
    return codigo.toCaseFolded();
}

// An ICMS code the files can write: digits only, not empty.
bool icmsSefazValido(const QString &codigo)
{
    const QString c = codigo.trimmed();
    if (c.isEmpty())
        return false;
    return std::all_of(c.begin(), c.end(), [](QChar ch) { return ch >= QLatin1Char('0') && ch <= QLatin1Char('9'); });
}

QString nomeDocSefaz(const DocSefaz &d)
{
    switch (d.origem) {
    case OrigemDoc::MateriaPrima:
        return QStringLiteral("DF de matéria-prima nº %1 (fornecedor %2, modelo %3)").arg(d.codigo, d.codFornec, d.modelo);
    case OrigemDoc::MaterialDiverso:
        return QStringLiteral("DF de material diverso nº %1 (fornecedor %2)").arg(d.codigo, d.codFornec);
    case OrigemDoc::Emitido:
        break;
    }
    return QStringLiteral("DF emitido nº %1").arg(d.codigo);
}

// The one order every pass reads the documents in: raw material, miscellaneous material, then
// issued documents; within each by date, then number, then supplier (numbers compared as
// numbers: "000099" before "0000000100", supplier 9 before 10; a text that is no number
// after every number; the same number by its text), then model.
std::vector<const DocSefaz *> ordenaDocsSefaz(const std::vector<DocSefaz> &docs)
{
    // A text without its blanks at either end, and as a number: (0, n) when it is one, (1, 0)
    // when not.
    struct Numero {
        int naoNumero;
        qlonglong n;
    };
    auto numero = [](const QString &t) {
        bool ok = false;
        const qlonglong n = QStringView(t).trimmed().toLongLong(&ok);
        return Numero{ok ? 0 : 1, ok ? n : 0};
    };
    // Each document's key made once (not at every comparison): what is a number beside it;
    // the texts are compared only where the numbers tie.
    struct Chave {
        int origem;
        qint64 dia;
        Numero codigo, fornec;
        const DocSefaz *doc;
    };
    std::vector<Chave> chaves;
    chaves.reserve(docs.size());
    for (const DocSefaz &d : docs)
        chaves.push_back(Chave{int(d.origem), d.dtEmissao.isValid() ? d.dtEmissao.toJulianDay() : 0, numero(d.codigo),
                               numero(d.codFornec), &d});
    auto texto = [](const Numero &a, const Numero &b, const QString &ta, const QString &tb) {
        if (a.naoNumero != b.naoNumero)
            return a.naoNumero < b.naoNumero ? -1 : 1;
        if (a.n != b.n)
            return a.n < b.n ? -1 : 1;
        return QStringView(ta).trimmed().compare(QStringView(tb).trimmed());
    };
    std::stable_sort(chaves.begin(), chaves.end(), [&](const Chave &a, const Chave &b) {
        if (a.origem != b.origem)
            return a.origem < b.origem;
        if (a.dia != b.dia)
            return a.dia < b.dia;
        if (const int c = texto(a.codigo, b.codigo, a.doc->codigo, b.doc->codigo))
            return c < 0;
        if (const int c = texto(a.fornec, b.fornec, a.doc->codFornec, b.doc->codFornec))
            return c < 0;
        return a.doc->modelo < b.doc->modelo;
    });
    std::vector<const DocSefaz *> ordem;
    ordem.reserve(chaves.size());
    for (const Chave &c : chaves)
        ordem.push_back(c.doc);
    return ordem;
}

// A unit, product and place that lack a factor, as one line of the stop message.
QString semFatorSefaz(const QString &unid, const QString &codProd, const QString &onde)
{
    return QStringLiteral("Unidade \"%1\" do produto %2 do %3").arg(unid, codProd, onde);
}

QString dataSefaz(const QDate &d, int layout)
{
    const QString t = d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    return layout == 1 ? ZeroEsquerda(RemoveMascara(t), 8) : t;
}

// A text in the files' bytes (as ParaCp1252), appended to bytes.
void poeCp1252(QByteArray &bytes, const QString &t)
{
    const qsizetype de = bytes.size();
    bytes.resize(de + t.size());
    char *o = bytes.data() + de;
    for (const QChar c : t) {
        const unsigned char b = c.unicode() < 0x80 ? static_cast<unsigned char>(c.unicode()) : ByteCp1252(c);
        *o++ = static_cast<char>(b == 0 && c.unicode() != 0 ? '?' : b);
    }
}

QByteArray emCp1252(const QString &t)
{
    QByteArray b;
    poeCp1252(b, t);
    return b;
}

// Bytes appended at the end of the file's bytes (room for them is reserved beforehand).
void poeBytes(QByteArray &bytes, const char *s, qsizetype n)
{
    const qsizetype de = bytes.size();
    bytes.resize(de + n);
    std::memcpy(bytes.data() + de, s, size_t(n));
}

void poeBytes(QByteArray &bytes, const QByteArray &b)
{
    poeBytes(bytes, b.constData(), b.size());
}

// A quantity or value as Numero writes it, into o (room for NumeroSefazMax bytes): the value
// rounded once to `decimais`, a comma before the decimals (none in layout 1, where the digits
// are zero-filled on the left to `largura`, at most NumeroSefazMax).  The bytes written.
constexpr int NumeroSefazMax = 48;
int escreveNumeroSefaz(char *o, Fixo valor, int decimais, int layout, int largura)
{
    decimais = std::clamp(decimais, 0, Fixo::CASAS);
    const qint64 b = valor.arredonda(decimais).bruto();
    const quint64 a = b < 0 ? quint64(-(b + 1)) + 1 : quint64(b);
    char t[NumeroSefazMax];
    int n = 0;
    if (b < 0)
        t[n++] = '-';
    char inteiro[24];
    int ni = 0;
    quint64 i = a / quint64(Fixo::ESCALA);
    do {
        inteiro[ni++] = char('0' + i % 10);
        i /= 10;
    } while (i != 0);
    while (ni > 0)
        t[n++] = inteiro[--ni];
    if (decimais > 0) {
        if (layout != 1)
            t[n++] = ',';
        quint64 f = a % quint64(Fixo::ESCALA);
        char casas[Fixo::CASAS];
        for (int k = Fixo::CASAS - 1; k >= 0; --k) {
            casas[k] = char('0' + f % 10);
            f /= 10;
        }
        for (int k = 0; k < decimais; ++k)
            t[n++] = casas[k];
    }
    int z = 0;
    if (layout == 1 && n < largura) {
        z = std::min(largura, NumeroSefazMax) - n;
        std::memset(o, '0', size_t(z));
    }
    std::memcpy(o + z, t, size_t(n));
    return z + n;
}

// The bytes of a file's lines handed on to the file as they are made: a buffer of this size,
// the same one for the whole file (the item files of a month run to megabytes, which held
// whole were that much fresh memory).
constexpr qsizetype BlocoArquivoSefaz = qsizetype(64) << 10;

struct ArquivoSefaz {
    QString nome;
    QByteArray bytes;
    // A file whose lines are made as it is written: `gera` puts them in bytes and hands them
    // to `escreve` whenever they reach a block (which empties bytes); what is left at its end
    // is written after it.
    std::function<void(ArquivoSefaz &, const std::function<void()> &escreve)> gera;
    void linha(const QString &l)
    {
        // Encoded straight into the file's bytes, no copy of the line's own.
        poeCp1252(bytes, l);
        bytes.append("\r\n", 2);
    }
};

// Writes every file under a temporary name of its own, then puts the four in place as one set:
// on any failure the old set stays (or comes back) whole and the message names the file; a
// kill leaves the old set or the new one (the step is recorded, core/troca_arquivos.h).
QString gravaArquivosSefaz(const QString &pasta, std::vector<ArquivoSefaz> &conteudos, QStringList &caminhos)
{
    const QString mantidos = QStringLiteral("\r\rNenhum arquivo foi substituído: os arquivos anteriores foram mantidos.");
    arquivos::TrocaArquivos troca(pasta);
    for (ArquivoSefaz &c : conteudos) {
        if (!troca.novo(c.nome))
            return troca.erro();
        try {
            if (c.gera)
                c.gera(c, [&] {
                    troca.escreve(c.bytes);
                    c.bytes.resize(0);
                });
            troca.escreve(c.bytes);
            c.bytes = QByteArray();
        } catch (const arquivos::ErroGravacao &e) {
            return e.mensagem() + mantidos;
        }
        if (!troca.fecha())
            return troca.erro() + mantidos;
    }
    db::GravacaoConjunta passo(db::GravacaoConjunta::Leitura::Confirmada);
    try {
        if (!troca.poeNoLugar(passo) || !troca.confirma(passo))
            return troca.erro() + mantidos;
    } catch (const db::RegistroAlterado &) {
        return arquivos::MsgPassoOcupadoEm(pasta) + mantidos;
    }
    caminhos = troca.caminhos();
    return QString();
}

} // namespace

QString NumeroDocumento(const QString &codigo)
{
    const QString c = codigo.trimmed();
    if (c.isEmpty() || !std::all_of(c.begin(), c.end(), [](QChar ch) { return ch >= QLatin1Char('0') && ch <= QLatin1Char('9'); }))
        return QString();
    bool ok = false;
    const qlonglong n = c.toLongLong(&ok);
    if (!ok || n > 999999)
        return QString();
    return ZeroEsquerda(QString::number(n), 6);
}

QString Descricao(const QString &codProd, const QString &prod, int layout)
{
    // Only the first 40 characters are kept, and taking an accent off never shortens a text:
    // the accents come off those 40 at most, and only when one of them can have any (nothing
    // below U+00AA changes).
    constexpr qsizetype largura = 40;
    QString d;
    d.reserve(largura);
    d.append(QStringView(codProd).left(largura));
    if (d.size() < largura)
        d.append(QLatin1Char('-'));
    if (d.size() < largura)
        d.append(QStringView(prod).left(largura - d.size()));
    if (!std::all_of(d.cbegin(), d.cend(), [](QChar c) { return c.unicode() < 0xAA; }))
        d = RemoveAcento(d).left(largura);
    if (layout == 1 && d.size() < largura)
        d.resize(largura, QLatin1Char(' '));
    return d;
}

QString Numero(Fixo valor, int decimais, int layout, int largura)
{
    const QString t = valor.paraTexto(decimais);
    if (layout != 1)
        return t;
    return ZeroEsquerda(RemoveCaracter(RemoveCaracter(t, QStringLiteral(".")), QStringLiteral(",")), largura);
}

QString BuscaNumProd(const QString &codigo)
{
    db::TabelaMemoria &t = *TabelasFiscaisDaExecucao().CDSDFItem;
    if (!t.locate(QStringLiteral("CodProd"), {codigo}, db::LocSemCaixa))
        return QStringLiteral("XXXXX");
    return ZeroEsquerda(QString::number(t.recNo() + 1), 5);
}

ResultadoRegraCom<PeriodoSefaz> LePeriodo(const QString &mesInicial, const QString &mesFinal)
{
    const QString i = QStringLiteral("01/") + mesInicial;
    if (!ConfereData(i))
        return ResultadoRegra::recusa(QStringLiteral("Período inicial inválido"), TipoMsg::Erro, QStringLiteral("MEdInicial"));
    const QDate primeiroFinal = LeData(QStringLiteral("01/") + mesFinal);
    if (!primeiroFinal.isValid())
        return ResultadoRegra::recusa(QStringLiteral("Período final inválido"), TipoMsg::Erro, QStringLiteral("MEdFinal"));
    return ResultadoRegraCom<PeriodoSefaz>::feitoCom(
        {LeData(i), QDate(primeiroFinal.year(), primeiroFinal.month(), primeiroFinal.daysInMonth())});
}

namespace {

// One generation of the files: what the passes read and build, and the progress shown.
// A pass that refuses leaves its message in the result (or none when the routine it
// called told the user) and gives false.
// What the generation gathers on its way: why it stopped, the documents it left out.
struct Andamento {
    QString erro;
    QStringList deixados;
};

class GeracaoSefaz
{
public:
    GeracaoSefaz(FonteSefaz &fonte, const PedidoSefaz &pedido, const ProgressoSefaz &progresso, Andamento &r)
        : fonte_(fonte), pedido_(pedido), progresso_(progresso), r_(r), layout_(std::clamp(pedido.layout, 1, 3)),
          produtos_(*TabelasFiscaisDaExecucao().CDSDFItem)
    {
    }

    // Read: the product table from every document's items, in the order of the item files.
    bool leProdutosDosDocumentos();
    // Read: the products of the inventories; rows of one table repeated whole count once.
    bool leProdutosDoInventario();
    // Check: every unit that reaches a file needs its factor; all that lack one are named at once.
    bool confereFatores();
    // Compute: the product table's file, numbering the products in its order.
    ArquivoSefaz tabela();
    // Compute: the item files of the entries and of the exits.
    ArquivoSefaz itensDeEntrada();
    ArquivoSefaz itensDeSaida();
    // Compute: the inventory's file; nothing when a row's month is invalid.
    std::optional<ArquivoSefaz> inventario();
    void proximoPasso() { ++passo_; }
    void avanca(int total, int feito)
    {
        if (progresso_)
            progresso_(passo_, total, feito);
    }

private:
    // The documents of one item file in the one order.
    std::vector<const DocSefaz *> grupo(OrigemDoc origem, const QString &operacao) const;
    std::vector<const DocSefaz *> entradas() const;
    QString numeroProduto(const QString &cod) const { return numeros_.value(chaveProdSefaz(cod), QStringLiteral("XXXXX")); }
    // Item lines of a group of documents, handed to escreve a block at a time; those whose
    // number does not fit are left out.
    void itens(ArquivoSefaz &arq, const std::vector<const DocSefaz *> &grupo, const std::function<void()> &escreve);

    // Whether the unit has its factor, asked once per unit.
    bool temFator(const QString &unid);

    FonteSefaz &fonte_;
    const PedidoSefaz &pedido_;
    const ProgressoSefaz &progresso_;
    Andamento &r_;
    const int layout_;
    db::TabelaMemoria &produtos_;
    int passo_ = 0;
    DocumentosSefaz lidos_;
    std::vector<const DocSefaz *> ordem_;
    std::vector<InventSefaz> invent_;
    QHash<ChaveTexto, QString> numeros_;
    QHash<ChaveTexto, bool> comFator_;
    // The product table gathered item by item and put in once, before the table is read.
    ProdutosDaGeracao incluidos_;
    // What the passes work out once per product the items name (lidos_.produtos): its ICMS
    // code and standard unit as the table takes them, and the number, description and
    // conversion its item lines write.
    struct PorProduto {
        bool lido = false;
        bool icmsValido = false;
        QString unidPadrao, icms;
        bool temLinha = false;
        QByteArray campos;   // the number and the description, each with its separator
        ConversaoUnid conversao;
    };
    std::vector<PorProduto> porProduto_;
    // The product table's descriptions as its file wrote them, by code and name.
    QHash<std::pair<ChaveTexto, ChaveTexto>, QByteArray> descricoes_;
};

bool GeracaoSefaz::leProdutosDosDocumentos()
{
    produtos_.esvazia();
    lidos_ = fonte_.documentos(pedido_.inicio, pedido_.fim);
    ordem_ = ordenaDocsSefaz(lidos_.docs);
    porProduto_.assign(lidos_.produtos.size(), PorProduto());
    ++passo_;
    int feito = 0;
    for (const DocSefaz *d : ordem_) {
        for (const ItemSefaz &it : d->itens) {
            const ProdutoSefaz &p = lidos_.produtos[size_t(it.produto)];
            PorProduto &pp = porProduto_[size_t(it.produto)];
            if (!pp.lido) {
                pp.lido = true;
                pp.icmsValido = icmsSefazValido(p.codICMS);
                if (pp.icmsValido) {
                    pp.unidPadrao = fonte_.unidPadrao(p.unid);
                    pp.icms = p.codICMS.trimmed();
                }
            }
            if (!pp.icmsValido) {
                r_.erro = QStringLiteral("Código de ICMS \"%1\" inválido no produto %2 do %3.")
                              .arg(p.codICMS.trimmed(), p.codProd, nomeDocSefaz(*d));
                return false;
            }
            // Every item, in the files' order: a later item may change its product's name.
            if (const ResultadoRegra r = incluidos_.inclui(p.codProd, p.prod, pp.unidPadrao, pp.icms); !r) {
                r_.erro = r.mensagem;
                return false;
            }
        }
        avanca(int(ordem_.size()), ++feito);
    }
    return true;
}

bool GeracaoSefaz::leProdutosDoInventario()
{
    ++passo_;
    std::set<std::tuple<int, QString, QString, QString, QString, qint64, qint64>> vistos;
    for (InventSefaz &l : fonte_.inventario(periodoSefaz(pedido_.inicio), periodoSefaz(pedido_.fim))) {
        if (l.quant <= Fixo(0) || l.valor <= Fixo(0))
            continue;
        if (!vistos.insert({l.tabela, l.periodo, l.codProd, l.prod, l.unid, l.quant.bruto(), l.valor.bruto()}).second)
            continue;
        invent_.push_back(std::move(l));
    }
    int feito = 0;
    for (const InventSefaz &l : invent_) {
        if (const ResultadoRegra r = incluidos_.inclui(l.codProd, l.prod, fonte_.unidPadrao(l.unid), QStringLiteral("01")); !r) {
            r_.erro = r.mensagem;
            return false;
        }
        avanca(int(invent_.size()), ++feito);
    }
    return true;
}

std::vector<const DocSefaz *> GeracaoSefaz::grupo(OrigemDoc origem, const QString &operacao) const
{
    std::vector<const DocSefaz *> g;
    for (const DocSefaz *d : ordem_)
        if (d->origem == origem && (operacao.isEmpty() || d->operacao.trimmed() == operacao))
            g.push_back(d);
    return g;
}

std::vector<const DocSefaz *> GeracaoSefaz::entradas() const
{
    std::vector<const DocSefaz *> e = grupo(OrigemDoc::MateriaPrima, QString());
    for (const DocSefaz *d : grupo(OrigemDoc::MaterialDiverso, QString()))
        e.push_back(d);
    for (const DocSefaz *d : grupo(OrigemDoc::Emitido, QStringLiteral("01")))
        e.push_back(d);
    return e;
}

bool GeracaoSefaz::temFator(const QString &unid)
{
    auto it = comFator_.constFind(unid);
    if (it == comFator_.constEnd())
        it = comFator_.insert(unid, fonte_.conversao(unid).valida);
    return *it;
}

bool GeracaoSefaz::confereFatores()
{
    QStringList semFator;
    // Each unit asked once; the line naming a unit without factor made only for those.
    auto poe = [&](const QString &linha) {
        if (!semFator.contains(linha))
            semFator << linha;
    };
    const std::vector<const DocSefaz *> saidas = grupo(OrigemDoc::Emitido, QStringLiteral("03"));
    for (const std::vector<const DocSefaz *> &g : {entradas(), saidas})
        for (const DocSefaz *d : g)
            if (!NumeroDocumento(d->codigo).isEmpty())
                for (const ItemSefaz &it : d->itens) {
                    const ProdutoSefaz &p = lidos_.produtos[size_t(it.produto)];
                    if (!temFator(p.unid))
                        poe(semFatorSefaz(p.unid, p.codProd, nomeDocSefaz(*d)));
                }
    for (const InventSefaz &l : invent_)
        if (!temFator(l.unid))
            poe(semFatorSefaz(l.unid, l.codProd,
                              QStringLiteral("inventário de %1/%2").arg(l.periodo.mid(4, 2), l.periodo.left(4))));
    if (semFator.isEmpty())
        return true;
    r_.erro = QStringLiteral("Unidades sem fator de conversão cadastrado:\r\r") + semFator.join(QLatin1Char('\r')) +
              QStringLiteral("\r\rNenhum arquivo foi gerado.");
    return false;
}

// Product numbers in the table's order (the first product is 00002).
ArquivoSefaz GeracaoSefaz::tabela()
{
    ++passo_;
    incluidos_.poeNaTabela();
    ArquivoSefaz tabela{QStringLiteral("Tabela.txt"), {}, {}};
    // The fields found once, not by name at every product; each line's pieces go straight into
    // the file's bytes; the description kept for the item lines of the same code and name.
    const db::Campo &campoCod = produtos_.campo(QStringLiteral("CodProd"));
    const db::Campo &campoProd = produtos_.campo(QStringLiteral("Prod"));
    const db::Campo &campoUnid = produtos_.campo(QStringLiteral("Unid"));
    const db::Campo &campoIcms = produtos_.campo(QStringLiteral("CodICMS"));
    const int total = produtos_.recordCount();
    tabela.bytes.reserve(qsizetype(total) * 64);
    const char sep = '\t';
    int n = 1;
    int feito = 0;
    for (produtos_.first(); !produtos_.eof(); produtos_.next(), ++n) {
        const QString cod = campoCod.asString();
        const QString prod = campoProd.asString();
        const QString num = ZeroEsquerda(QString::number(n + 1), 5);
        numeros_.insert(chaveProdSefaz(cod), num);
        const QString unid = RemoveAcento(campoUnid.asString());
        const QString icms = QString::number(campoIcms.asString().trimmed().toInt() - 1);
        const QByteArray desc = emCp1252(Descricao(cod, prod, layout_));
        descricoes_.insert(std::pair<QString, QString>(cod, prod), desc);
        poeCp1252(tabela.bytes, num);
        if (layout_ == 1) {
            poeBytes(tabela.bytes, desc);
            poeCp1252(tabela.bytes, unid);
            for (qsizetype k = unid.size(); k < 3; ++k)
                tabela.bytes.append(' ');
        } else {
            poeBytes(tabela.bytes, &sep, 1);
            poeBytes(tabela.bytes, desc);
            poeBytes(tabela.bytes, &sep, 1);
            poeCp1252(tabela.bytes, unid);
            poeBytes(tabela.bytes, &sep, 1);
        }
        poeCp1252(tabela.bytes, icms);
        poeBytes(tabela.bytes, "\r\n", 2);
        avanca(total, ++feito);
    }
    return tabela;
}

void GeracaoSefaz::itens(ArquivoSefaz &arq, const std::vector<const DocSefaz *> &grupo, const std::function<void()> &escreve)
{
    // A line's fields go straight into the file's bytes: the document's once per document, the
    // product's number and description once per product (a month names a few hundred products
    // in tens of thousands of items), the amounts digit by digit (as Numero writes them).
    const char sep = layout_ == 1 ? 0 : '\t';
    auto campo = [&](QByteArray &linha, const QByteArray &b) {
        linha += b;
        if (sep)
            linha += sep;
    };
    // A document's date as the files write it, made once per day.
    QHash<qint64, QByteArray> datas;
    // Room for a block and a document's lines (about a hundred bytes each) at once: the
    // bytes are handed on after the document that fills the block.
    qsizetype maiorDoc = 0;
    for (const DocSefaz *d : grupo)
        maiorDoc = std::max(maiorDoc, qsizetype(d->itens.size()));
    arq.bytes.reserve(BlocoArquivoSefaz + maiorDoc * 112);
    const QByteArray brancos = layout_ == 3 ? QByteArrayLiteral("    ") : QByteArrayLiteral("   ");
    QByteArray inicio, fim;
    int f = 0;
    for (const DocSefaz *d : grupo) {
        if (arq.bytes.size() >= BlocoArquivoSefaz)
            escreve();
        const QString num = NumeroDocumento(d->codigo);
        if (num.isEmpty()) {
            r_.deixados << nomeDocSefaz(*d);
            avanca(int(grupo.size()), ++f);
            continue;
        }
        const qint64 dia = d->dtEmissao.isValid() ? d->dtEmissao.toJulianDay() : std::numeric_limits<qint64>::min();
        auto data = datas.constFind(dia);
        if (data == datas.constEnd())
            data = datas.insert(dia, emCp1252(dataSefaz(d->dtEmissao, layout_)));
        // A line is the document's fields, the product's, the two amounts and the end: the
        // fields of the document and of the product made once, each with its separator.
        inicio.resize(0);
        campo(inicio, emCp1252(num));
        campo(inicio, brancos);
        campo(inicio, *data);
        fim.resize(0);
        if (layout_ != 3)
            fim += emCp1252(d->uf);
        fim += "\r\n";
        for (const ItemSefaz &it : d->itens) {
            PorProduto &prod = porProduto_[size_t(it.produto)];
            if (!prod.temLinha) {
                const ProdutoSefaz &p = lidos_.produtos[size_t(it.produto)];
                const auto desc = descricoes_.constFind(std::pair<QString, QString>(p.codProd, p.prod));
                campo(prod.campos, emCp1252(numeroProduto(p.codProd)));
                campo(prod.campos, desc != descricoes_.constEnd() ? *desc : emCp1252(Descricao(p.codProd, p.prod, layout_)));
                prod.conversao = fonte_.conversao(p.unid);
                prod.temLinha = true;
            }
            // Rounded once, to the decimals written.
            const Fixo quant = prod.conversao.quantidade(it.quant, layout_ == 3 ? 2 : 3);
            const Fixo valor = prod.conversao.valorUnitario(it.vrLiq, 2);
            char numeros[2 * NumeroSefazMax + 2];
            int n = 0;
            if (layout_ == 1) {
                n += escreveNumeroSefaz(numeros + n, quant, 3, 1, 11);
                n += escreveNumeroSefaz(numeros + n, valor, 2, 1, 16);
            } else {
                n += escreveNumeroSefaz(numeros + n, quant, layout_ == 2 ? 3 : 2, layout_, 0);
                numeros[n++] = sep;
                n += escreveNumeroSefaz(numeros + n, valor, 2, layout_, 0);
                if (layout_ == 2)
                    numeros[n++] = sep;
            }
            poeBytes(arq.bytes, inicio);
            poeBytes(arq.bytes, prod.campos);
            poeBytes(arq.bytes, numeros, n);
            poeBytes(arq.bytes, fim);
        }
        avanca(int(grupo.size()), ++f);
    }
}

ArquivoSefaz GeracaoSefaz::itensDeEntrada()
{
    ++passo_;
    ArquivoSefaz entrada{QStringLiteral("ItemEntrada.txt"), {}, {}};
    entrada.gera = [this](ArquivoSefaz &a, const std::function<void()> &escreve) { itens(a, entradas(), escreve); };
    return entrada;
}

ArquivoSefaz GeracaoSefaz::itensDeSaida()
{
    ++passo_;
    ArquivoSefaz saida{QStringLiteral("ItemSaida.txt"), {}, {}};
    saida.gera = [this](ArquivoSefaz &a, const std::function<void()> &escreve) {
        itens(a, grupo(OrigemDoc::Emitido, QStringLiteral("03")), escreve);
    };
    return saida;
}

std::optional<ArquivoSefaz> GeracaoSefaz::inventario()
{
    ++passo_;
    ArquivoSefaz inv{QStringLiteral("Inventario.txt"), {}, {}};
    std::vector<const InventSefaz *> linhasInv;
    for (const InventSefaz &l : invent_)
        linhasInv.push_back(&l);
    std::stable_sort(linhasInv.begin(), linhasInv.end(), [&](const InventSefaz *a, const InventSefaz *b) {
        return std::make_tuple(numeroProduto(a->codProd), a->periodo, a->tabela) <
               std::make_tuple(numeroProduto(b->codProd), b->periodo, b->tabela);
    });
    int feito = 0;
    for (const InventSefaz *l : linhasInv) {
        const QDate mes = QDate::fromString(l->periodo.trimmed() + QStringLiteral("01"), QStringLiteral("yyyyMMdd"));
        if (!mes.isValid()) {
            r_.erro = QStringLiteral("Período \"%1\" inválido no inventário do produto %2.").arg(l->periodo, l->codProd);
            return std::nullopt;
        }
        const QDate data(mes.year(), mes.month(), mes.daysInMonth());
        const ConversaoUnid conv = fonte_.conversao(l->unid);
        const Fixo quant = conv.quantidade(l->quant, layout_ == 3 ? 2 : 3);
        const Fixo valor = conv.valorUnitario(l->valor, 2);
        const QString num = numeroProduto(l->codProd);
        // The row's own code and description, as the stock-taking recorded them.
        const QString desc = Descricao(l->codProd, l->prod, layout_);
        if (layout_ == 1)
            inv.linha(num + dataSefaz(data, 1) + Numero(quant, 3, 1, 11) + Numero(valor, 2, 1, 16));
        else if (layout_ == 2)
            inv.linha(QStringList{num, desc, dataSefaz(data, 2), Numero(quant, 3, 2, 0), Numero(valor, 2, 2, 0)}.join(SepSefaz));
        else
            inv.linha(QStringList{num, desc, Numero(quant, 2, 3, 0), Numero(valor, 2, 3, 0)}.join(SepSefaz));
        avanca(int(linhasInv.size()), ++feito);
    }
    return inv;
}

} // namespace

ResultadoRegraCom<GeradosSefaz> GeraArquivos(FonteSefaz &fonte, const PedidoSefaz &pedido, const ProgressoSefaz &progresso)
{
    Andamento r;
    GeracaoSefaz g(fonte, pedido, progresso, r);
    if (!g.leProdutosDosDocumentos())
        return ResultadoRegra::recusa(r.erro);
    if (pedido.inventario && !g.leProdutosDoInventario())
        return ResultadoRegra::recusa(r.erro);
    if (!g.confereFatores())
        return ResultadoRegra::recusa(r.erro);

    std::vector<ArquivoSefaz> conteudos;
    conteudos.push_back(g.tabela());
    conteudos.push_back(g.itensDeEntrada());
    conteudos.push_back(g.itensDeSaida());
    if (pedido.inventario) {
        std::optional<ArquivoSefaz> inv = g.inventario();
        if (!inv)
            return ResultadoRegra::recusa(r.erro);
        conteudos.push_back(std::move(*inv));
    }

    g.proximoPasso();
    GeradosSefaz gerados;
    const QString erro = gravaArquivosSefaz(pedido.pasta, conteudos, gerados.arquivos);
    g.avanca(1, 1);
    if (!erro.isEmpty())
        return ResultadoRegra::recusa(erro);
    gerados.deixados = r.deixados;
    return ResultadoRegraCom<GeradosSefaz>::feitoCom(std::move(gerados));
}

int PassosGeracao(bool inventario)
{
    return inventario ? 7 : 5;
}

// --- the live tables ---

namespace {

// The reading of the period's documents: the transaction, the documents read so far, and the
// products and texts they share.  Each pass reads its documents' headers, then their items by
// one join of the same documents to their items (a select per block of documents cost the
// engine several times the rows).  The join pairs an item with its own document, by the whole
// key: the code, and the supplier (and model) of a received one, a null the same as a null (a
// model as an empty one); the item goes to the document of the row the join names.  Items in
// SEQ order (nulls first, as the engine orders them; items of the same SEQ as they were read).
class LeituraDocumentos {
public:
    LeituraDocumentos(db::Conexao *cx, db::Transacao &tr, const QDate &inicio, const QDate &fim)
        : cx_(cx), tr_(tr), periodo_{inicio, fim}
    {
    }

    // sqlCab selects CODIGO, OPERACAO, DTEMISSAO, UF (CODFORNEC, MODELO), RDB$DB_KEY; sqlItens
    // CODPROD, PROD, UNID, CODICMS, QUANT, VRLIQ, SEQ, the document's RDB$DB_KEY.
    void le(OrigemDoc origem, const QString &sqlCab, const QString &sqlItens)
    {
        const size_t primeiro = lidos_.docs.size();
        QHash<ChaveBytes, size_t> porLinha;
        leCabecalhos(origem, sqlCab, porLinha);
        if (lidos_.docs.size() != primeiro)
            leItens(primeiro, sqlItens, porLinha);
    }

    DocumentosSefaz toma() { return std::move(lidos_); }

private:
    // The documents' headers, each one's row (its RDB$DB_KEY) in porLinha.
    void leCabecalhos(OrigemDoc origem, const QString &sql, QHash<ChaveBytes, size_t> &porLinha)
    {
        std::vector<DocSefaz> &docs = lidos_.docs;
        const bool recebido = origem != OrigemDoc::Emitido;
        const bool materiaPrima = origem == OrigemDoc::MateriaPrima;
        cx_->percorreLidas(tr_, sql, periodo_, [&](const db::LinhaLida &r) {
            DocSefaz d;
            d.origem = origem;
            d.codigo = r.nulo(0) ? QString() : r.texto(0);
            // The operation, state, supplier and model repeat from document to document: one
            // text each, shared, not one per document.
            d.operacao = textosCab_.toma(r, 1);
            d.dtEmissao = r.data(2);
            d.uf = textosCab_.toma(r, 3);
            int c = 4;
            if (recebido)
                d.codFornec = textosCab_.toma(r, c++);
            if (materiaPrima)
                d.modelo = textosCab_.toma(r, c++);
            porLinha.insert(r.bytes(c), docs.size());
            docs.push_back(std::move(d));
            return true;
        });
    }

    // The items of the documents from `primeiro` on.  The items of one document come
    // together: they are gathered in a buffer kept from document to document and put into
    // their document at once (one allocation of the right size, where an item at a time grew
    // it several times), their SEQs beside them (null first); a document whose items did not
    // come in SEQ order is put in order afterwards.
    void leItens(size_t primeiro, const QString &sql, const QHash<ChaveBytes, size_t> &porLinha)
    {
        std::vector<DocSefaz> &docs = lidos_.docs;
        std::vector<std::vector<fixo::SeqItem>> seqs(docs.size() - primeiro);
        std::vector<ItemSefaz> lote;
        std::vector<fixo::SeqItem> loteSeqs;
        size_t doLote = 0;
        auto fechaLote = [&] {
            if (lote.empty())
                return;
            std::vector<ItemSefaz> &itens = docs[primeiro + doLote].itens;
            std::vector<fixo::SeqItem> &s = seqs[doLote];
            itens.reserve(itens.size() + lote.size());
            s.reserve(s.size() + loteSeqs.size());
            itens.insert(itens.end(), lote.begin(), lote.end());
            s.insert(s.end(), loteSeqs.begin(), loteSeqs.end());
            lote.clear();
            loteSeqs.clear();
        };
        constexpr int colLinha = 7;
        cx_->percorreLidas(tr_, sql, periodo_, [&](const db::LinhaLida &r) {
            const QByteArrayView linha = r.cru(colLinha);
            const auto alvo = porLinha.constFind(linha.isEmpty() ? r.bytes(colLinha)
                                                                 : QByteArray::fromRawData(linha.data(), linha.size()));
            if (alvo == porLinha.constEnd())
                return true;
            const size_t i = *alvo - primeiro;
            if (i != doLote) {
                fechaLote();
                doLote = i;
            }
            lote.push_back(ItemSefaz{produtoDaLinha(r), r.fixo(4), r.fixo(5)});
            loteSeqs.push_back(r.nulo(6) ? fixo::SeqItem(false, 0) : fixo::SeqItem(true, r.inteiro(6)));
            return true;
        });
        fechaLote();
        for (size_t i = 0; i < seqs.size(); ++i)
            fixo::OrdenaPorSeq(seqs[i], docs[primeiro + i].itens);
    }

    // The product of the row's first four columns (CODPROD, PROD, UNID, CODICMS), named once:
    // known by their bytes (a null apart from an empty text), their texts taken the first
    // time.  The key is written straight into a buffer kept from row to row: a mark per
    // column (null, the column's bytes, or the UTF-16 of a column that comes only as text),
    // its length and its bytes.
    int produtoDaLinha(const db::LinhaLida &r)
    {
        QByteArrayView partes[4];
        QString textos4[4];
        char marcas[4];
        size_t tamanho = 0;
        for (int c = 0; c < 4; ++c) {
            if (r.nulo(c)) {
                marcas[c] = '\0';
                tamanho += 1;
                continue;
            }
            QByteArrayView b = r.cru(c);
            marcas[c] = '\1';
            if (b.isEmpty()) {
                textos4[c] = r.texto(c);
                b = QByteArrayView(reinterpret_cast<const char *>(textos4[c].constData()),
                                   textos4[c].size() * qsizetype(sizeof(QChar)));
                marcas[c] = '\2';
            }
            partes[c] = b;
            tamanho += 1 + sizeof(qint32) + size_t(b.size());
        }
        if (chaveProduto_.size() < tamanho)
            chaveProduto_.resize(std::max(tamanho, size_t(256)));
        char *p = chaveProduto_.data();
        for (int c = 0; c < 4; ++c) {
            *p++ = marcas[c];
            if (marcas[c] == '\0')
                continue;
            const qint32 n = qint32(partes[c].size());
            std::memcpy(p, &n, sizeof n);
            p += sizeof n;
            if (n > 0)
                std::memcpy(p, partes[c].data(), size_t(n));
            p += n;
        }
        const auto visto = produtos_.constFind(QByteArray::fromRawData(chaveProduto_.data(), qsizetype(tamanho)));
        if (visto != produtos_.constEnd())
            return *visto;
        const int novo = int(lidos_.produtos.size());
        lidos_.produtos.push_back(ProdutoSefaz{textos_.toma(r, 0), textos_.toma(r, 1), textos_.toma(r, 2), textos_.toma(r, 3)});
        produtos_.insert(QByteArray(chaveProduto_.data(), qsizetype(tamanho)), novo);
        return novo;
    }

    db::Conexao *cx_;
    db::Transacao &tr_;
    const QVariantList periodo_;
    DocumentosSefaz lidos_;
    fixo::TextosRepetidos textos_, textosCab_;
    // The products by the bytes of their four columns as a row brings them.
    QHash<ChaveBytes, int> produtos_;
    std::vector<char> chaveProduto_;
};

} // namespace

DocumentosSefaz FonteSefazBanco::documentos(const QDate &inicio, const QDate &fim)
{
    db::Conexao *cx = FModuleSif->conexao();
    db::Transacao tr(cx, QStringLiteral("IBTrSEFAZ_CE"));
    tr.setIsolamento(db::Transacao::Isolamento::LeituraLeve);
    tr.inicia();
    LeituraDocumentos leitura(cx, tr, inicio, fim);
    const QString colItens = QStringLiteral("select i.CODPROD, i.PROD, i.UNID, i.CODICMS, i.QUANT, i.VRLIQ, i.SEQ, d.RDB$DB_KEY ");
    leitura.le(OrigemDoc::MateriaPrima,
               QStringLiteral("select CODIGO, OPERACAO, DTEMISSAO, UF, CODFORNEC, MODELO, RDB$DB_KEY from MPDF where Flag <> 3 "
                              "and DtEnt between ? and ? and ITEM = 'Sim' order by DtEmissao, Codigo"),
               colItens
                   + QStringLiteral("from MPDF d join MPDFITEM i on i.CodDF = d.Codigo and i.CodFornec is not distinct from d.CodFornec "
                                    "and coalesce(i.Modelo, '') = coalesce(d.Modelo, '') where d.Flag <> 3 "
                                    "and d.DtEnt between ? and ? and d.ITEM = 'Sim' and i.Flag <> 3"));
    leitura.le(OrigemDoc::MaterialDiverso,
               QStringLiteral("select CODIGO, OPERACAO, DTEMISSAO, UF, CODFORNEC, RDB$DB_KEY from MDDF where Flag <> 3 "
                              "and DtEnt between ? and ? and ITEM = 'Sim' order by DtEmissao, Codigo"),
               colItens
                   + QStringLiteral("from MDDF d join MDDFITEM i on i.CodDF = d.Codigo and i.CodFornec is not distinct from d.CodFornec "
                                    "where d.Flag <> 3 and d.DtEnt between ? and ? and d.ITEM = 'Sim' and i.Flag <> 3"));
    leitura.le(OrigemDoc::Emitido,
               QStringLiteral("select CODIGO, OPERACAO, DTEMISSAO, UF, RDB$DB_KEY from PADF where Flag <> 3 "
                              "and DtEmissao between ? and ? order by DtEmissao, Codigo"),
               colItens
                   + QStringLiteral("from PADF d join PADFITEM i on i.CodDF = d.Codigo where d.Flag <> 3 "
                                    "and d.DtEmissao between ? and ? and i.Flag <> 3"));
    tr.rollback();
    return leitura.toma();
}

std::vector<InventSefaz> FonteSefazBanco::inventario(const QString &periodoIni, const QString &periodoFim)
{
    std::vector<InventSefaz> linhas;
    db::Conexao *cx = FModuleSif->conexao();
    db::Transacao tr(cx, QStringLiteral("IBTrInvent"));
    tr.setIsolamento(db::Transacao::Isolamento::LeituraLeve);
    tr.inicia();
    db::DataSet ds(cx, &tr, QStringLiteral("IBDSInvent"));
    const char *tabelas[] = {"PAINVENT", "MPINVENT", "MDINVENT"};
    for (int t = 0; t < 3; ++t) {
        ds.setSql(QStringLiteral("select distinct Periodo, Prod, CodProd, Unid, Quant, Valor from %1 "
                                 "where Flag <> 3 and Periodo between :I and :F and Quant > 0 and Valor > 0")
                      .arg(QLatin1String(tabelas[t])));
        ds.setParametro(QStringLiteral("I"), periodoIni);
        ds.setParametro(QStringLiteral("F"), periodoFim);
        ds.open();
        for (ds.first(); !ds.eof(); ds.next()) {
            InventSefaz l;
            l.tabela = t;
            l.periodo = ds.campo(QStringLiteral("PERIODO")).asString().trimmed();
            l.codProd = ds.campo(QStringLiteral("CODPROD")).asString();
            l.prod = ds.campo(QStringLiteral("PROD")).asString();
            l.unid = ds.campo(QStringLiteral("UNID")).asString();
            l.quant = ds.campo(QStringLiteral("QUANT")).asFixo();
            l.valor = ds.campo(QStringLiteral("VALOR")).asFixo();
            linhas.push_back(l);
        }
        ds.close();
    }
    tr.rollback();
    return linhas;
}

QString FonteSefazBanco::unidPadrao(const QString &unid)
{
    return unidades_.padrao(unid);
}

ConversaoUnid FonteSefazBanco::conversao(const QString &unid)
{
    return unidades_.conversao(unid);
}

} // namespace vx::sefaz
