#include "sales/linha_producao_regras.h"

#include "core/chaves_hash.h"
#include "core/controle.h"
#include "core/db/conexao.h"
#include "core/modulos/tfmodule.h"
#include "core/modulos/tfmodulesif.h"
#include "sales/pedido_regras.h"

#include <QHash>
#include <QVarLengthArray>

#include <algorithm>
#include <array>

namespace vx::vendas {

namespace {

// a × b / c in full precision, rounded once to four decimals (an exact half to the even
// neighbour), as the production line stores every computed quantity.
Fixo lpMulDiv(Fixo a, Fixo b, Fixo c)
{
    __int128 num = __int128(a.bruto()) * __int128(b.bruto());
    __int128 den = c.bruto();
    if (den < 0) {
        num = -num;
        den = -den;
    }
    __int128 q = num / den;
    __int128 r = num % den;
    if (r < 0) {
        r = -r;
    }
    if (r * 2 > den || (r * 2 == den && (q % 2 != 0)))
        q += (num < 0) ? -1 : 1;
    return Fixo::deBruto(qint64(q));
}

bool lpIgual(const QString &a, const QString &b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// Descending text order of the production line's indexes.
int lpCmp(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive);
}

// The row of lp2 a line goes to is found by a key: series, colour and type without regard
// to case and surrounding blanks, and the product unless rows are grouped by type.
void acumulaLP(LinhasLP &res, QHash<ChaveTexto, size_t> &linhas, const ConfigLP &cfg, const LinhaLP1 &orig,
               const QString &codCor, const QString &cor, Fixo q1, Fixo q2)
{
    const bool usaPartilha = !q1.ehZero() && !q2.ehZero();
    const QString chave = QString::number(orig.tam) + QChar(0x1f) + codCor.trimmed().toCaseFolded() + QChar(0x1f)
                          + orig.codTipo.trimmed().toCaseFolded() + QChar(0x1f)
                          + (cfg.agrupaTipo ? QString() : orig.codProd.trimmed().toCaseFolded());
    auto achada = linhas.constFind(chave);
    if (achada == linhas.constEnd()) {
        res.lp2.push_back(LinhaLP2{});
        achada = linhas.insert(chave, res.lp2.size() - 1);
    }
    LinhaLP2 &l = res.lp2[achada.value()];
    l.codProd = orig.codProd;
    l.prod = orig.prod;
    l.codTipo = orig.codTipo;
    l.tipo = orig.tipo;
    l.unid = orig.unid.left(4);
    l.codCor = codCor;
    l.cor = cor;
    l.tam = orig.tam;
    l.status = LPOk;
    for (int n = 0; n < SlotsCor; ++n) {
        l.pqt[n] += usaPartilha ? lpMulDiv(orig.pqt[n], q2, q1) : orig.pqt[n];
        l.cqt[n] += usaPartilha ? lpMulDiv(orig.cqt[n], q2, q1) : orig.cqt[n];
        l.eqt[n] = Fixo();
    }
}

// The line of lp1 an item goes to, as a key: series, and product, colour, type and grid
// without regard to case and surrounding blanks.
QString chaveLP1(int tam, const QString &codProd, const QString &codCor, const QString &codTipo, const QString &grade)
{
    return QString::number(tam) + QChar(0x1f) + codProd.trimmed().toCaseFolded() + QChar(0x1f)
           + codCor.trimmed().toCaseFolded() + QChar(0x1f) + codTipo.trimmed().toCaseFolded() + QChar(0x1f)
           + grade.trimmed().toCaseFolded();
}

// An item's codes exactly as they came (product, colour, type, grid): items with the same
// codes go to the same line of lp1 and have the same series and finished stock.  The codes
// are kept one after the other inside the key, with their lengths and hash: a table of
// many codes finds a key by comparing it where it lies, not four texts elsewhere in memory.
struct CodigosItemLP {
    CodigosItemLP(const QString &p, const QString &c, const QString &t, const QString &g)
    {
        for (const QString *x : {&p, &c, &t, &g})
            texto.append(reinterpret_cast<const char16_t *>(x->constData()), x->size());
        tamanhos = {int(p.size()), int(c.size()), int(t.size()), int(g.size())};
        hash = HashBytes(texto.constData(), size_t(texto.size()) * sizeof(char16_t), 0);
    }
    // The hash and the lengths first, with the start of the codes: a look-up that finds
    // another key reads only the first of its bytes.
    size_t hash = 0;
    std::array<int, 4> tamanhos{};
    QVarLengthArray<char16_t, 40> texto;
    bool operator==(const CodigosItemLP &o) const
    {
        return hash == o.hash && tamanhos == o.tamanhos && texto.size() == o.texto.size()
            && std::equal(texto.cbegin(), texto.cend(), o.texto.cbegin());
    }
    friend size_t qHash(const CodigosItemLP &c, size_t seed = 0) { return ::qHash(quint64(c.hash), seed); }
};

// What an item's codes decide, found with the first item of those codes.
struct DoItemLP {
    int tam = 1;
    size_t lp1 = 0;
    QString unidEstoque;
};

bool itensLP(const ItensLP &itens, FonteLP &fonte, const ConfigLP &cfg, const OpcoesLP &op, LinhasLP &res)
{
    res.lp1.clear();
    res.lp2.clear();
    QHash<ChaveTexto, size_t> linhaLP1;
    QHash<CodigosItemLP, DoItemLP> porCodigos;
    itens([&](const ItemLP &item) {
        const CodigosItemLP codigos(item.codProd, item.codCor, item.codTipo, item.grade);
        auto memo = porCodigos.find(codigos);
        const bool codigosNovos = memo == porCodigos.end();
        if (codigosNovos) {
            DoItemLP d;
            d.tam = fonte.serie1(item.grade) ? 1 : 2;
            if (!op.comGrade) {
                const auto est = fonte.estoquePA(item.codProd, item.codCor, item.codTipo);
                if (est)
                    d.unidEstoque = est->unid;
            }
            memo = porCodigos.insert(codigos, d);
        }
        DoItemLP &d = memo.value();
        const int tam = d.tam;
        Exato fator(1);
        // The unit of a new line: the stock's (none without a stock row) when a factor
        // converts the item to it.  The stock's unit is handed on where it lies, not copied
        // for every item (an item's codes seen before need no unit).
        bool unidDoEstoque = false;
        if (!op.comGrade) {
            // A PCP order has no client: the sales order of the same number is not its order.
            const QString cliente = item.pcp ? QString() : item.codCliente ? *item.codCliente : fonte.clientePedido(item.codPed);
            const ResultadoRegraCom<Exato> f = fonte.fatorKg(cliente, item.codProd, item.codTipo, item.unid, d.unidEstoque);
            if (!f) {
                // The item stays in its own unit; the user reads why after the computation.
                res.avisos << ResultadoRegra(f);
            } else if (!f.valor.ehZero()) {
                fator = f.valor;
                unidDoEstoque = true;
            }
        }
        QtSlots conf{};
        if (op.leConfirmacoes && !item.pcp)
            conf = item.confirmado && op.condicao.trimmed().isEmpty() ? *item.confirmado : fonte.confirmado(item, op.condicao);

        if (codigosNovos) {
            // Codes equal but for case and surrounding blanks share a line.
            const QString chave = chaveLP1(tam, item.codProd, item.codCor, item.codTipo, item.grade);
            auto achada = linhaLP1.constFind(chave);
            if (achada == linhaLP1.constEnd()) {
                LinhaLP1 l;
                l.codProd = item.codProd;
                l.prod = item.prod;
                l.codCor = item.codCor;
                l.cor = item.cor;
                l.codTipo = item.codTipo;
                l.tipo = item.tipo;
                l.grade = item.grade;
                l.tam = tam;
                l.unid = unidDoEstoque ? d.unidEstoque : item.unid;
                res.lp1.push_back(std::move(l));
                achada = linhaLP1.insert(chave, res.lp1.size() - 1);
            }
            d.lp1 = achada.value();
        }
        LinhaLP1 &linha = res.lp1[d.lp1];
        // A factor of 1 leaves every quantity as it is (they have four decimals already).  A
        // slot of nothing adds nothing: the line's slots are touched only for the item's own
        // quantities (an item without grid has one; a range's lines are too many to stay in
        // the processor's cache).
        const bool unitario = fator == Exato(1);
        for (int n = 0; n < SlotsCor; ++n) {
            if (!item.qt[n].ehZero())
                linha.pqt[n] += unitario ? item.qt[n] : (item.qt[n] * fator).arredonda(4, Arredondamento::Par);
            if (!conf[n].ehZero())
                linha.cqt[n] += unitario ? conf[n] : (conf[n] * fator).arredonda(4, Arredondamento::Par);
        }
        if (op.avancaItem)
            op.avancaItem();
    });

    // Series 2 before series 1, names in descending order.
    std::stable_sort(res.lp1.begin(), res.lp1.end(), [](const LinhaLP1 &a, const LinhaLP1 &b) {
        if (a.tam != b.tam)
            return a.tam > b.tam;
        if (int c = lpCmp(a.prod, b.prod))
            return c > 0;
        if (int c = lpCmp(a.cor, b.cor))
            return c > 0;
        return lpCmp(a.tipo, b.tipo) > 0;
    });

    QHash<ChaveTexto, size_t> linhasLP2;
    for (const LinhaLP1 &l : res.lp1) {
        if (!l.codCor.trimmed().startsWith(QLatin1Char('E'), Qt::CaseInsensitive)) {
            acumulaLP(res, linhasLP2, cfg, l, l.codCor, l.cor, Fixo(), Fixo());
        } else {
            const auto cc = fonte.corComposta(l.codCor.trimmed(), l.grade.trimmed());
            if (!cc) {
                const QString m = QStringLiteral("Não localizada a cor composta ") + l.codCor.trimmed();
                res.avisos << ResultadoRegra::recusa(m);
                return false;
            }
            for (const ComponenteCor &c : cc->componentes)
                acumulaLP(res, linhasLP2, cfg, l, c.codCor, c.cor, cc->quant, c.percentual);
        }
        if (op.avancaProduto)
            op.avancaProduto();
    }
    return true;
}

// The stock of finished product set against a row.  The minimum stock is a total: it is
// held back once, from the stock slots in order; what the stock does not cover is added
// once to the first slot with something ordered (slot 1 when nothing is).
void estoqueLP(LinhaLP2 &p, FonteLP &fonte, const ConfigLP &cfg, bool comGrade)
{
    if (!cfg.estoque && !cfg.estoqueMin)
        return;
    const auto est = fonte.estoquePA(p.codProd, p.codCor, p.codTipo);
    if (!est)
        return;
    for (int n = 0; n < SlotsCor; ++n)
        p.eqt[n] = cfg.estoque ? est->qt[n] : Fixo();
    Fixo resto = cfg.estoqueMin ? est->estMin : Fixo();
    if (resto <= Fixo())
        return;
    for (int n = 0; n < SlotsCor && resto > Fixo(); ++n) {
        if (p.eqt[n] > Fixo()) {
            const Fixo tira = std::min(p.eqt[n], resto);
            p.eqt[n] -= tira;
            resto -= tira;
        }
    }
    if (resto > Fixo()) {
        int alvo = 0;
        const int limite = comGrade ? SlotsCor : 1;
        for (int n = 0; n < limite; ++n)
            if (p.pqt[n] - p.cqt[n] > Fixo()) {
                alvo = n;
                break;
            }
        p.eqt[alvo] -= resto;
    }
}

bool pendenteLP(const LinhaLP2 &p, bool comGrade)
{
    const int limite = comGrade ? SlotsCor : 1;
    for (int n = 0; n < limite; ++n)
        if (p.pendente(n) > Fixo())
            return true;
    return false;
}

void materiaPrimaLP(LinhaLP2 &p, FonteLP &fonte, LinhasLP &res)
{
    const auto comp = fonte.composicao(p.codProd, p.codCor, p.codTipo);
    if (!comp) {
        p.status = LPSemComposicao;
        return;
    }
    if (comp->itens.empty()) {
        p.status = LPComposicaoSemItem;
        return;
    }
    if (comp->quant.ehZero()) {
        // No need can be worked out from a composition written for no units.
        p.status = LPComposicaoQtZero;
        const QString m = QStringLiteral("A composição do produto ") + p.codProd.trimmed() + QStringLiteral(" cor ")
            + p.codCor.trimmed() + QStringLiteral(" tipo ") + p.codTipo.trimmed()
            + QStringLiteral(" está com quantidade 0.\rA necessidade de matéria prima desse produto não foi calculada.");
        res.avisos << ResultadoRegra::feitoComAviso(m, TipoMsg::Cuidado);
        return;
    }

    QtSlots unidades{}, necessidade{};
    for (int n = 0; n < SlotsCor; ++n) {
        const Fixo u = p.pendente(n);
        unidades[n] = u > Fixo() ? u : Fixo();
    }

    for (const ItemComposicaoLP &i : comp->itens) {
        for (int n = 0; n < SlotsCor; ++n)
            necessidade[n] = unidades[n].ehZero() ? Fixo() : lpMulDiv(i.quant, unidades[n], comp->quant);

        const auto s = fonte.estoqueMP(i.codProd, i.codCor, i.codTipo);
        const QString codProd = s ? s->codProd.trimmed() : i.codProd.trimmed();
        const QString codCor = s ? s->codCor.trimmed() : i.codCor.trimmed();
        const QString codTipo = s ? s->codTipo.trimmed() : i.codTipo.trimmed();
        auto it = std::find_if(res.lp3.begin(), res.lp3.end(), [&](const LinhaLP3 &l) {
            return l.tam == p.tam && lpIgual(l.codProd, codProd) && lpIgual(l.codCor, codCor)
                && lpIgual(l.codTipo, codTipo);
        });
        const bool nova = it == res.lp3.end();
        if (nova) {
            res.lp3.push_back(LinhaLP3{});
            it = res.lp3.end() - 1;
        }
        LinhaLP3 &m = *it;
        m.codProd = codProd;
        m.codCor = codCor;
        m.codTipo = codTipo;
        m.tam = p.tam;
        if (s) {
            if (nova) {
                const auto f = fonte.fornecParceiro(s->codProd, s->codCor, s->codTipo);
                m.codFornec = f ? f->codigo : QStringLiteral("0");
                m.fornec = f ? f->nome : QStringLiteral("000-ALMOXARIFADO-000");
            }
            m.prod = s->prod;
            m.cor = s->cor;
            m.tipo = s->tipo;
            m.grade = s->grade;
            m.lpIndiv = s->lpIndiv;
            m.lpPA = s->lpPA;
            m.unid = s->unid.left(4);
            int falta = LPOk;
            Fixo totalNec;
            for (int n = 0; n < SlotsCor; ++n) {
                m.pqt[n] += necessidade[n];
                m.eqt[n] = s->qt[n];
                m.uqt[n] += unidades[n];
                totalNec += m.pqt[n];
                if (s->grade && m.eqt[n] < m.pqt[n])
                    falta = LPMPInsuficiente;
            }
            // Stocked without slots: its one quantity against the whole need.
            if (!s->grade && s->qt[0] < totalNec)
                falta = LPMPInsuficiente;
            m.status = falta;
        } else {
            p.status = LPMPSemEstoque;
            m.fornec = QStringLiteral("0000-Produto não localizado no estoque-0000");
            m.codFornec = QStringLiteral("-1");
            m.prod = i.prod;
            m.cor = i.cor;
            m.tipo = i.tipo;
            m.grade = true;
            m.lpIndiv = false;
            m.lpPA = false;
            for (int n = 0; n < SlotsCor; ++n) {
                m.pqt[n] += necessidade[n];
                m.uqt[n] += unidades[n];
            }
            m.status = LPMPSemEstoque;
        }
    }
}

} // namespace

QString StatusLP(int status)
{
    switch (status) {
    case LPOk:
        return QStringLiteral("Ok");
    case LPSemComposicao:
        return QStringLiteral("Composição do produto não localizada");
    case LPComposicaoSemItem:
        return QStringLiteral("Composição sem item informado");
    case LPMPSemEstoque:
        return QStringLiteral("Matéria prima da composição não localizada no estoque");
    case LPMPInsuficiente:
        return QStringLiteral("Estoque de matéria prima insuficiente para atender o pedido");
    case LPComposicaoQtZero:
        return QStringLiteral("Composição com quantidade zero");
    default:
        return QStringLiteral("Status desconhecido");
    }
}

Fixo SaldoImpressoLP(Fixo pendente)
{
    return pendente > Fixo() ? pendente : Fixo();
}

Fixo TotalLinhaLP(const LinhaLP2 &l, bool comGrade)
{
    Fixo t;
    for (int n = 0; n < (comGrade ? SlotsCor : 1); ++n)
        t += SaldoImpressoLP(l.pendente(n));
    return t;
}

std::array<Fixo, 30> AcumuladoresTicketLP(const std::vector<LinhaLP2> &grupo)
{
    std::array<Fixo, 30> acc{};
    for (const LinhaLP2 &l : grupo)
        for (int n = 0; n < SlotsCor; ++n)
            acc[size_t(n + (l.tam == 2 ? SlotsCor : 0))] += SaldoImpressoLP(l.pendente(n));
    return acc;
}

Fixo TotalTicketLP(const std::array<Fixo, 30> &acc, bool comGrade)
{
    if (!comGrade)
        return acc[0] + acc[SlotsCor];
    Fixo t;
    for (const Fixo &v : acc)
        t += v;
    return t;
}

namespace {

// The computation; false with the refusal as the last of res.avisos.
bool geraLinhas(const ItensLP &itens, FonteLP &fonte, const ConfigLP &cfg, const OpcoesLP &op, LinhasLP &res)
{
    fonte.iniciaExecucao();
    res.avisos.clear();
    res.lp3.clear();
    if (!itensLP(itens, fonte, cfg, op, res)) {
        res.lp2.clear();
        res.avisos << ResultadoRegra::recusa(QStringLiteral("Relatório cancelado"));
        return false;
    }
    std::vector<LinhaLP2> pendentes;
    for (LinhaLP2 &p : res.lp2) {
        estoqueLP(p, fonte, cfg, op.comGrade);
        if (pendenteLP(p, op.comGrade)) {
            materiaPrimaLP(p, fonte, res);
            pendentes.push_back(std::move(p));
        }
        if (op.avancaMP)
            op.avancaMP();
    }
    res.lp2 = std::move(pendentes);

    if (cfg.agrupaTipo) {
        std::stable_sort(res.lp2.begin(), res.lp2.end(), [](const LinhaLP2 &a, const LinhaLP2 &b) {
            if (int c = lpCmp(a.tipo, b.tipo)) return c < 0;
            if (int c = lpCmp(a.codTipo, b.codTipo)) return c < 0;
            if (int c = lpCmp(a.cor, b.cor)) return c < 0;
            if (int c = lpCmp(a.codCor, b.codCor)) return c < 0;
            if (a.tam != b.tam) return a.tam < b.tam;
            if (int c = lpCmp(a.prod, b.prod)) return c < 0;
            return lpCmp(a.codProd, b.codProd) < 0;
        });
    } else {
        std::stable_sort(res.lp2.begin(), res.lp2.end(), [](const LinhaLP2 &a, const LinhaLP2 &b) {
            if (a.tam != b.tam) return a.tam > b.tam;
            if (int c = lpCmp(a.prod, b.prod)) return c > 0;
            if (int c = lpCmp(a.codProd, b.codProd)) return c > 0;
            if (int c = lpCmp(a.cor, b.cor)) return c > 0;
            if (int c = lpCmp(a.codCor, b.codCor)) return c > 0;
            if (int c = lpCmp(a.tipo, b.tipo)) return c > 0;
            return lpCmp(a.codTipo, b.codTipo) > 0;
        });
    }
    std::stable_sort(res.lp3.begin(), res.lp3.end(), [](const LinhaLP3 &a, const LinhaLP3 &b) {
        if (int c = lpCmp(a.fornec, b.fornec)) return c < 0;
        if (int c = lpCmp(a.prod, b.prod)) return c < 0;
        if (int c = lpCmp(a.codProd, b.codProd)) return c < 0;
        if (int c = lpCmp(a.cor, b.cor)) return c < 0;
        if (int c = lpCmp(a.codCor, b.codCor)) return c < 0;
        if (int c = lpCmp(a.tipo, b.tipo)) return c < 0;
        if (int c = lpCmp(a.codTipo, b.codTipo)) return c < 0;
        if (a.grade != b.grade) return !a.grade;
        return a.tam < b.tam;
    });

    if (res.lp2.empty()) {
        const QString m = QStringLiteral("Não existe pedido pendente com os dados solicitado.  Tente novamente.");
        res.avisos << ResultadoRegra::recusa(m, TipoMsg::Informacao);
        return false;
    }
    return true;
}

} // namespace

ResultadoRegraCom<LinhasLP> GeraLinhaProducao(const std::vector<ItemLP> &itens, FonteLP &fonte, const ConfigLP &cfg,
                                              const OpcoesLP &op)
{
    return GeraLinhaProducaoDe(
        [&itens](const std::function<void(const ItemLP &)> &comItem) {
            for (const ItemLP &i : itens)
                comItem(i);
        },
        fonte, cfg, op);
}

ResultadoRegraCom<LinhasLP> GeraLinhaProducaoDe(const ItensLP &itens, FonteLP &fonte, const ConfigLP &cfg,
                                                const OpcoesLP &op)
{
    LinhasLP res;
    if (geraLinhas(itens, fonte, cfg, op, res))
        return ResultadoRegraCom<LinhasLP>::feitoCom(std::move(res));
    const ResultadoRegra recusa = res.avisos.takeLast();
    return ResultadoRegraCom<LinhasLP>(recusa, std::move(res));
}

} // namespace vx::vendas
