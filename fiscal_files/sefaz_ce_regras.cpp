#include "fiscal_files/sefaz_ce_regras.h"

#include "core/db/campo.h"
#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/db/tabela_memoria.h"
#include "core/db/transacao.h"
#include "core/mensagens.h"
#include "core/modulos/tfmodulesif.h"
#include "core/texto1252.h"
#include "core/usecundaria.h"
#include "fiscal_files/leitura_periodo.h"
#include "fiscal_files/tabelas_fiscais.h"
#include "fiscal_files/troca_arquivos.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <algorithm>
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
// after every number).
std::vector<const DocSefaz *> ordenaDocsSefaz(const std::vector<DocSefaz> &docs)
{
    auto numero = [](const QString &t) {
        bool ok = false;
        const qlonglong n = t.trimmed().toLongLong(&ok);
        return std::make_tuple(ok ? 0 : 1, ok ? n : 0, t.trimmed());
    };
    auto chave = [&](const DocSefaz *d) {
        return std::make_tuple(int(d->origem), d->dtEmissao.isValid() ? d->dtEmissao.toJulianDay() : 0,
                               numero(d->codigo), numero(d->codFornec), d->modelo);
    };
    std::vector<const DocSefaz *> ordem;
    for (const DocSefaz &d : docs)
        ordem.push_back(&d);
    std::stable_sort(ordem.begin(), ordem.end(), [&](const DocSefaz *a, const DocSefaz *b) { return chave(a) < chave(b); });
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

struct ArquivoSefaz {
    QString nome;
    QByteArray bytes;
    void linha(const QString &l)
    {
        // Encoded straight into the file's bytes (as ParaCp1252), no copy of the line's own.
        for (const QChar c : l) {
            const unsigned char b = ByteCp1252(c);
            bytes.append(static_cast<char>(b == 0 && c.unicode() != 0 ? '?' : b));
        }
        bytes.append("\r\n", 2);
    }
};

// Writes every file under a temporary name of its own, then puts the four in place as one set:
// on any failure the old set stays (or comes back) whole and the message names the file.
QString gravaArquivosSefaz(const QString &pasta, const std::vector<ArquivoSefaz> &conteudos, QStringList &caminhos)
{
    arquivos::TrocaArquivos troca(pasta);
    for (const ArquivoSefaz &c : conteudos) {
        if (!troca.novo(c.nome))
            return troca.erro();
        try {
            troca.escreve(c.bytes);
        } catch (const arquivos::ErroGravacao &e) {
            return e.mensagem() + QStringLiteral("\r\rNenhum arquivo foi substituído: os arquivos anteriores foram mantidos.");
        }
        if (!troca.fecha())
            return troca.erro() + QStringLiteral("\r\rNenhum arquivo foi substituído: os arquivos anteriores foram mantidos.");
    }
    if (!troca.poeNoLugar())
        return troca.erro() + QStringLiteral("\r\rNenhum arquivo foi substituído: os arquivos anteriores foram mantidos.");
    caminhos = troca.caminhos();
    troca.confirma();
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
    const QString d = RemoveAcento(codProd + QLatin1Char('-') + prod).left(40);
    return layout == 1 ? CompletaTexto(false, d, QStringLiteral(" "), 40) : d;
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

ResultadoRegra LePeriodo(const QString &mesInicial, const QString &mesFinal, QDate &inicio, QDate &fim)
{
    const QString i = QStringLiteral("01/") + mesInicial;
    if (!ConfereData(i))
        return ResultadoRegra::recusa(QStringLiteral("Período inicial inválido"), TipoMsg::Erro, QStringLiteral("MEdInicial"));
    const QDate primeiroFinal = LeData(QStringLiteral("01/") + mesFinal);
    if (!primeiroFinal.isValid())
        return ResultadoRegra::recusa(QStringLiteral("Período final inválido"), TipoMsg::Erro, QStringLiteral("MEdFinal"));
    inicio = LeData(i);
    fim = QDate(primeiroFinal.year(), primeiroFinal.month(), primeiroFinal.daysInMonth());
    return ResultadoRegra();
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
    // Item lines of a group of documents; those whose number does not fit are left out.
    void itens(ArquivoSefaz &arq, const std::vector<const DocSefaz *> &grupo);

    FonteSefaz &fonte_;
    const PedidoSefaz &pedido_;
    const ProgressoSefaz &progresso_;
    Andamento &r_;
    const int layout_;
    db::TabelaMemoria &produtos_;
    int passo_ = 0;
    std::vector<DocSefaz> docs_;
    std::vector<const DocSefaz *> ordem_;
    std::vector<InventSefaz> invent_;
    QHash<QString, QString> numeros_;
};

bool GeracaoSefaz::leProdutosDosDocumentos()
{
    produtos_.esvazia();
    docs_ = fonte_.documentos(pedido_.inicio, pedido_.fim);
    ordem_ = ordenaDocsSefaz(docs_);
    ++passo_;
    int feito = 0;
    for (const DocSefaz *d : ordem_) {
        for (const ItemSefaz &it : d->itens) {
            if (!icmsSefazValido(it.codICMS)) {
                r_.erro = QStringLiteral("Código de ICMS \"%1\" inválido no produto %2 do %3.")
                              .arg(it.codICMS.trimmed(), it.codProd, nomeDocSefaz(*d));
                return false;
            }
            if (const ResultadoRegra r = IncProdDFItem(it.codProd, it.prod, fonte_.unidPadrao(it.unid), it.codICMS.trimmed());
                !r) {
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
        if (const ResultadoRegra r = IncProdDFItem(l.codProd, l.prod, fonte_.unidPadrao(l.unid), QStringLiteral("01")); !r) {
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

bool GeracaoSefaz::confereFatores()
{
    QStringList semFator;
    auto confere = [&](const QString &unid, const QString &linha) {
        if (!fonte_.conversao(unid).valida && !semFator.contains(linha))
            semFator << linha;
    };
    const std::vector<const DocSefaz *> saidas = grupo(OrigemDoc::Emitido, QStringLiteral("03"));
    for (const std::vector<const DocSefaz *> &g : {entradas(), saidas})
        for (const DocSefaz *d : g)
            if (!NumeroDocumento(d->codigo).isEmpty())
                for (const ItemSefaz &it : d->itens)
                    confere(it.unid, semFatorSefaz(it.unid, it.codProd, nomeDocSefaz(*d)));
    for (const InventSefaz &l : invent_)
        confere(l.unid, semFatorSefaz(l.unid, l.codProd,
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
    ArquivoSefaz tabela{QStringLiteral("Tabela.txt"), {}};
    int n = 1;
    int feito = 0;
    const int total = produtos_.recordCount();
    for (produtos_.first(); !produtos_.eof(); produtos_.next(), ++n) {
        const QString cod = produtos_.campo(QStringLiteral("CodProd")).asString();
        const QString prod = produtos_.campo(QStringLiteral("Prod")).asString();
        const QString num = ZeroEsquerda(QString::number(n + 1), 5);
        numeros_.insert(chaveProdSefaz(cod), num);
        const QString unid = RemoveAcento(produtos_.campo(QStringLiteral("Unid")).asString());
        const QString icms = QString::number(produtos_.campo(QStringLiteral("CodICMS")).asString().trimmed().toInt() - 1);
        if (layout_ == 1)
            tabela.linha(num + Descricao(cod, prod, 1) + CompletaTexto(false, unid, QStringLiteral(" "), 3) + icms);
        else
            tabela.linha(QStringList{num, Descricao(cod, prod, layout_), unid, icms}.join(SepSefaz));
        avanca(total, ++feito);
    }
    return tabela;
}

void GeracaoSefaz::itens(ArquivoSefaz &arq, const std::vector<const DocSefaz *> &grupo)
{
    int f = 0;
    for (const DocSefaz *d : grupo) {
        const QString num = NumeroDocumento(d->codigo);
        if (num.isEmpty()) {
            r_.deixados << nomeDocSefaz(*d);
            avanca(int(grupo.size()), ++f);
            continue;
        }
        for (const ItemSefaz &it : d->itens) {
            // Rounded once, to the decimals written.
            const ConversaoUnid conv = fonte_.conversao(it.unid);
            const Fixo quant = conv.quantidade(it.quant, layout_ == 3 ? 2 : 3);
            const Fixo valor = conv.valorUnitario(it.vrLiq, 2);
            const QString desc = Descricao(it.codProd, it.prod, layout_);
            const QString prodNum = numeroProduto(it.codProd);
            if (layout_ == 1)
                arq.linha(num + QStringLiteral("   ") + dataSefaz(d->dtEmissao, 1) + prodNum + desc + Numero(quant, 3, 1, 11) +
                          Numero(valor, 2, 1, 16) + d->uf);
            else if (layout_ == 2)
                arq.linha(QStringList{num, QStringLiteral("   "), dataSefaz(d->dtEmissao, 2), prodNum, desc,
                                      Numero(quant, 3, 2, 0), Numero(valor, 2, 2, 0), d->uf}
                              .join(SepSefaz));
            else
                arq.linha(QStringList{num, QStringLiteral("    "), dataSefaz(d->dtEmissao, 3), prodNum, desc,
                                      Numero(quant, 2, 3, 0), Numero(valor, 2, 3, 0)}
                              .join(SepSefaz));
        }
        avanca(int(grupo.size()), ++f);
    }
}

ArquivoSefaz GeracaoSefaz::itensDeEntrada()
{
    ++passo_;
    ArquivoSefaz entrada{QStringLiteral("ItemEntrada.txt"), {}};
    itens(entrada, entradas());
    return entrada;
}

ArquivoSefaz GeracaoSefaz::itensDeSaida()
{
    ++passo_;
    ArquivoSefaz saida{QStringLiteral("ItemSaida.txt"), {}};
    itens(saida, grupo(OrigemDoc::Emitido, QStringLiteral("03")));
    return saida;
}

std::optional<ArquivoSefaz> GeracaoSefaz::inventario()
{
    ++passo_;
    ArquivoSefaz inv{QStringLiteral("Inventario.txt"), {}};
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

// The items are read a block of documents at a time: one select of the block's codes
// instead of one per document (the list filled up to its size with the last code, so one
// statement serves every block).
constexpr int DocumentosPorBlocoSefaz = 50;

// A document's key as its items name it: the code, and the supplier (and model) of a
// received one; trailing blanks left out as the engine compares them.
QString chaveSefaz(OrigemDoc origem, const QString &codigo, const QString &fornec, const QString &modelo)
{
    QString k = fixo::SemBrancosFinais(codigo);
    if (origem != OrigemDoc::Emitido)
        k += QChar(0x1f) + fornec.trimmed();
    if (origem == OrigemDoc::MateriaPrima)
        k += QChar(0x1f) + fixo::SemBrancosFinais(modelo);
    return k;
}

// The items of docs[de, ate), each document's in SEQ order (nulls first, as the engine
// orders them; items of the same SEQ as they were read).  sqlItens selects CODPROD, PROD,
// UNID, CODICMS, QUANT, VRLIQ, SEQ, CODDF (CODFORNEC, MODELO) of a list of codes.
void itensDoBlocoSefaz(db::Conexao *cx, db::Transacao &tr, const QString &sqlItens, std::vector<DocSefaz> &docs,
                       size_t de, size_t ate)
{
    QHash<QString, std::vector<size_t>> porChave;
    QVariantList codigos;
    for (size_t i = de; i < ate; ++i) {
        const DocSefaz &d = docs[i];
        auto &v = porChave[chaveSefaz(d.origem, d.codigo, d.codFornec, d.modelo)];
        if (v.empty())
            codigos << d.codigo;
        v.push_back(i);
    }
    if (codigos.isEmpty())
        return;
    while (codigos.size() < DocumentosPorBlocoSefaz)
        codigos << codigos.constLast();
    const OrigemDoc origem = docs[de].origem;
    std::vector<std::vector<std::pair<QVariant, ItemSefaz>>> lidos(ate - de);
    cx->percorre(tr, sqlItens, codigos, [&](const QVariantList &r) {
        auto tx = [&r](int i) { return r.at(i).isNull() ? QString() : r.at(i).toString(); };
        const auto alvo = porChave.constFind(chaveSefaz(origem, tx(7), origem != OrigemDoc::Emitido ? tx(8) : QString(),
                                                        origem == OrigemDoc::MateriaPrima ? tx(9) : QString()));
        if (alvo == porChave.constEnd())
            return true;
        ItemSefaz it;
        it.codProd = tx(0);
        it.prod = tx(1);
        it.unid = tx(2);
        it.codICMS = tx(3);
        it.quant = FixoDe(r.at(4));
        it.vrLiq = FixoDe(r.at(5));
        for (size_t i : *alvo)
            lidos[i - de].emplace_back(r.at(6), it);
        return true;
    });
    fixo::PoeItensEmOrdemDeEntrada(lidos, docs, de);
}

} // namespace

std::vector<DocSefaz> FonteSefazBanco::documentos(const QDate &inicio, const QDate &fim)
{
    std::vector<DocSefaz> docs;
    db::Conexao *cx = FModuleSif->conexao();
    db::Transacao tr(cx, QStringLiteral("IBTrSEFAZ_CE"));
    tr.setIsolamento(db::Transacao::Isolamento::LeituraLeve);
    tr.inicia();
    db::DataSet cab(cx, &tr, QStringLiteral("IBDSSEFAZ_CEDF"));
    QString lista = QStringLiteral("?");
    for (int i = 1; i < DocumentosPorBlocoSefaz; ++i)
        lista += QStringLiteral(", ?");

    auto le = [&](OrigemDoc origem, const QString &sqlCab, const QString &sqlItens) {
        cab.setSql(sqlCab);
        cab.setParametro(QStringLiteral("I"), inicio);
        cab.setParametro(QStringLiteral("F"), fim);
        cab.open();
        const size_t primeiro = docs.size();
        for (cab.first(); !cab.eof(); cab.next()) {
            DocSefaz d;
            d.origem = origem;
            d.codigo = cab.campo(QStringLiteral("CODIGO")).asString();
            d.operacao = cab.campo(QStringLiteral("OPERACAO")).asString();
            d.dtEmissao = cab.campo(QStringLiteral("DTEMISSAO")).asDate();
            d.uf = cab.campo(QStringLiteral("UF")).asString();
            if (origem != OrigemDoc::Emitido)
                d.codFornec = cab.campo(QStringLiteral("CODFORNEC")).asString();
            if (origem == OrigemDoc::MateriaPrima)
                d.modelo = cab.campo(QStringLiteral("MODELO")).asString();
            docs.push_back(std::move(d));
        }
        cab.close();
        const QString sql = sqlItens + lista + QLatin1Char(')');
        for (size_t de = primeiro; de < docs.size(); de += DocumentosPorBlocoSefaz)
            itensDoBlocoSefaz(cx, tr, sql, docs, de, std::min(docs.size(), de + DocumentosPorBlocoSefaz));
    };
    le(OrigemDoc::MateriaPrima,
       QStringLiteral("select CODIGO, OPERACAO, MODELO, CODFORNEC, DTEMISSAO, UF from MPDF where Flag <> 3 "
                      "and DtEnt between :I and :F and ITEM = 'Sim' order by DtEmissao, Codigo"),
       QStringLiteral("select CODPROD, PROD, UNID, CODICMS, QUANT, VRLIQ, SEQ, CODDF, CODFORNEC, MODELO from MPDFITEM "
                      "where Flag <> 3 and CodDF in ("));
    le(OrigemDoc::MaterialDiverso,
       QStringLiteral("select CODIGO, OPERACAO, CODFORNEC, DTEMISSAO, UF from MDDF where Flag <> 3 "
                      "and DtEnt between :I and :F and ITEM = 'Sim' order by DtEmissao, Codigo"),
       QStringLiteral("select CODPROD, PROD, UNID, CODICMS, QUANT, VRLIQ, SEQ, CODDF, CODFORNEC from MDDFITEM "
                      "where Flag <> 3 and CodDF in ("));
    le(OrigemDoc::Emitido,
       QStringLiteral("select CODIGO, OPERACAO, DTEMISSAO, UF from PADF where Flag <> 3 "
                      "and DtEmissao between :I and :F order by DtEmissao, Codigo"),
       QStringLiteral("select CODPROD, PROD, UNID, CODICMS, QUANT, VRLIQ, SEQ, CODDF from PADFITEM "
                      "where Flag <> 3 and CodDF in ("));
    tr.rollback();
    return docs;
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
    return FModuleSif->UnidPadrao(unid);
}

ConversaoUnid FonteSefazBanco::conversao(const QString &unid)
{
    return FModuleSif->ConversaoUnidade(unid);
}

} // namespace vx::sefaz
