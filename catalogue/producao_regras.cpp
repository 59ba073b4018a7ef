/*
 * Turns one production entry into stock movements: raw materials out, finished product in, and a
 * day row for each movement and for the composition. The work has three steps: read the
 * composition, check every raw material, then write. The first refusal ends the entry, and the
 * first two steps write nothing. Later steps use the composition code, quantity and item count
 * found by the first, so the order is fixed. All the datasets come from one GravacaoConjunta, so
 * the writes are confirmed or undone together.
 */
#include "catalogue/producao_regras.h"

#include "catalogue/catalogo_apoio.h"
#include "catalogue/compos_dados.h"
#include "core/mensagens.h"
#include "core/modulos/modulos.h"
#include "core/relogio.h"
#include "core/db/gravacao_conjunta.h"

#include <QCoreApplication>

#include <optional>

namespace vx::producao {

// These match the names of the entry form's edits, which lets the form focus the field that a
// refusal names.
const char *const CampoProduto = "EdCodProd";
const char *const CampoQuantidade = "IEdQt";

using estoque::Material;

namespace {

// The modes differ only on an exact half: 2.5 ticks becomes 3 with AfastaDoZero and 2 with Par.
enum class Arredondamento { AfastaDoZero, Par };

// a x b / c in ticks of 1/10000 (the three given in ticks), rounded.
Fixo proporcao(Fixo a, Fixo b, Fixo c, Arredondamento modo)
{
    // The product of two 64-bit tick values can exceed 64 bits, so it is held in 128. The scale
    // cancels out: 3 x 2 / 4 is 30000 x 20000 / 40000 = 15000 ticks, or 1.5. The divisor must not
    // be zero; leComposicao refuses a composition with items and no quantity before this is
    // reached.
    __int128 n = __int128(a.bruto()) * b.bruto();
    __int128 d = c.bruto();
    // The sign is moved to the numerator and put back at the end, so the rounding below works on
    // magnitudes: -2.5 ticks gives -3 with AfastaDoZero.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    const bool negativo = n < 0;
    if (negativo)
        n = -n;
    __int128 q = n / d;
    const __int128 r = n % d;
    // Comparing twice the remainder with the divisor tests for a half without fractions. For 7 /
    // 2, q is 3 and r is 1, a tie; 3 is odd, so both modes give 4. For 5 / 2, Par stays at 2.
    if (2 * r > d || (2 * r == d && (modo == Arredondamento::AfastaDoZero || q % 2 != 0)))
        ++q;
    return Fixo::deBruto(qint64(negativo ? -q : q));
}

QString texto(db::DataSet *ds, const char *campo)
{
    return ds->campo(QLatin1String(campo)).asString();
}

Fixo valor(db::DataSet *ds, const char *campo)
{
    return ds->campo(QLatin1String(campo)).asFixo();
}

bool comGradeNoEstoque(db::DataSet *ds)
{
    // Any other text, an empty one included, counts as no grid.
    return texto(ds, "GRADE") == QLatin1String("Sim");
}

const QString Cancelada = QStringLiteral("Rotina cancelada.");

// A refusal with its message and the field to focus (none: the form is reset).
ResultadoRegraCom<QList<ResultadoRegra>> recusaLancamento(const char *campo, const QString &mensagem,
                                                          TipoMsg tipo = TipoMsg::Erro)
{
    return ResultadoRegra::recusa(mensagem, tipo, campo ? QString::fromLatin1(campo) : QString());
}

// The day row of the item and date: found, edited; else a new one.
void editaOuInclui(db::DataSet *ds)
{
    // The callers open the dataset on the item and date just before, so empty means the day has no
    // row yet.
    if (ds->isEmpty())
        ds->append();
    else
        ds->edit();
}

} // namespace

Fixo Quantidades::total() const
{
    // The form fills either the single quantity or the slots, so one sum serves both modes.
    Fixo t = unica;
    for (const std::optional<Fixo> &s : porTamanho)
        if (s)
            t += *s;
    return t;
}

// Slots without a quantity consume zero. With 5 made in a slot, an item quantity of 2 and a
// composition for 10, the slot uses 5 x 2 / 10 = 1. Each slot is rounded by itself, so three slots
// of 1 with an item of 1 for 3 use 0.3333 each, 0.9999 together, where ConsumoUnico gives 1.
std::array<Fixo, 15> ConsumoPorSlot(const Quantidades &q, Fixo quantItem, Fixo quantComposicao, bool soDigitados)
{
    std::array<Fixo, 15> c{};
    for (int n = 0; n < 15; ++n) {
        if (!q.porTamanho[size_t(n)] || (soDigitados && q.porTamanho[size_t(n)]->ehZero()))
            continue;
        c[size_t(n)] = proporcao(*q.porTamanho[size_t(n)], quantItem, quantComposicao, Arredondamento::AfastaDoZero);
    }
    return c;
}

// Rounded once, on the whole total, with a half going to the even tick: an item of 0.0005, 1 made
// and a composition for 2 is 2.5 ticks, which gives 0.0002.
Fixo ConsumoUnico(Fixo quantItem, Fixo totalProduzido, Fixo quantComposicao)
{
    return proporcao(quantItem, totalProduzido, quantComposicao, Arredondamento::Par);
}

// "P" and "38" give "P/38"; when one name is blank the other stands alone, without the slash.
QString NomeTamanho(const QString &serie1, const QString &serie2)
{
    const QString a = serie1.trimmed(), b = serie2.trimmed();
    if (!a.isEmpty() && !b.isEmpty())
        return a + QLatin1Char('/') + b;
    return a.isEmpty() ? b : a;
}

namespace {

struct Consumo {
    // Says which of the two results below applies; the other stays at zero.
    bool porSlot = false;
    std::array<Fixo, 15> porTamanho{};   // per slot
    Fixo unico;                      // one quantity, from slot 1
};

Consumo consumoDoItem(const Quantidades &q, bool mpComGrade, Fixo quantItem, Fixo quantComposicao, bool soDigitados)
{
    Consumo c;
    // Slots are matched only when both the entry and the raw material have a grid. Otherwise the
    // whole production is drawn from slot 1: 2 and 3 made in two slots, with an item of 4 for 10,
    // take 5 x 4 / 10 = 2.
    c.porSlot = q.comGrade && mpComGrade;
    if (c.porSlot)
        c.porTamanho = ConsumoPorSlot(q, quantItem, quantComposicao, soDigitados);
    else
        c.unico = ConsumoUnico(quantItem, q.total(), quantComposicao);
    return c;
}

// The shortage of an item, or an empty text when the stock covers it.
QString falta(const Consumo &c, const Quantidades &q, db::DataSet *mp, const QString &cabecalho)
{
    const QString fim = QStringLiteral("\r\rQuantidade informada é maior que estoque atual de matéria prima.  "
                                       "Rotina cancelada.");
    if (!c.porSlot) {
        const Fixo estoque = estoque::ValorSlot(mp, 1);
        // Using up the stock exactly is allowed.
        if (c.unico <= estoque)
            return QString();
        return cabecalho + QStringLiteral("Estoque atual : ") + estoque::NumeroMsg(estoque)
               + QStringLiteral("\rQuantidade informada : ") + estoque::NumeroMsg(c.unico) + fim;
    }
    const catalogo::NomesTamanho nomes = catalogo::LeNomesDosTamanhos();
    // Stops at the first size that is short, so the message names one size even when several lack
    // stock.
    for (int n = 1; n <= 15; ++n) {
        if (!q.porTamanho[size_t(n - 1)])
            continue;
        const Fixo estoque = estoque::ValorSlot(mp, n);
        const Fixo consumo = c.porTamanho[size_t(n - 1)];
        if (consumo <= estoque)
            continue;
        return cabecalho + QStringLiteral("Estoque atual no tamanho ")
               + NomeTamanho(nomes.serie1.value(n - 1), nomes.serie2.value(n - 1)) + QStringLiteral(" : ")
               + estoque::NumeroMsg(estoque) + QStringLiteral("\rQuantidade informada : ")
               + estoque::NumeroMsg(consumo) + fim;
    }
    return QString();
}

ChaveItem chaveDoItem(db::DataSet *itens)
{
    return ChaveItem{texto(itens, "CODPROD"), texto(itens, "CODCOR"), texto(itens, "CODTIPO")};
}

} // namespace

namespace {

// One entry of production: its set of writes and datasets, the composition read and the
// progress shown.  Read and check run before anything is written; the writes are one
// transaction, given up whole when a row changed meanwhile.
class LancamentoProducao
{
public:
    LancamentoProducao(const Lancamento &l, const std::function<void(int, int)> &progresso)
        : l_(l), progresso_(progresso), hoje_(HojeLocal()), cab_(g_.conjunto(FModulePA2->IBDSPACompos)),
          itens_(g_.conjunto(FModulePA2->IBDSPAComposItem)), mpEst_(g_.conjunto(FModuleMP->IBDSMPEstoque)),
          mpSai_(g_.conjunto(FModuleMP->IBDSMPSaida)), producao_(g_.conjunto(FModulePA2->IBDSPAComposEnt)),
          paEnt_(g_.conjunto(FModulePA->IBDSPAEnt)), paEst_(g_.conjunto(FModulePA->IBDSPAEstoque))
    {
    }

    // Read and check the composition and the finished product's stock; a refusal when
    // they do not allow the entry.
    std::optional<ResultadoRegraCom<QList<ResultadoRegra>>> leComposicao();
    // Check: every raw material in stock and enough of it.
    std::optional<ResultadoRegraCom<QList<ResultadoRegra>>> confereMateriasPrimas();
    // Write everything in one transaction; the answer the user gets.
    ResultadoRegraCom<QList<ResultadoRegra>> grava();

private:
    // The counter runs on through the check and the write, hence the maximum of twice the items:
    // with 3 items the check reports 1 to 3 and the write 4 to 6.
    void avanca()
    {
        ++passo_;
        if (progresso_)
            progresso_(2 * nItens_, passo_);
        QCoreApplication::processEvents();
    }
    // The raw materials out, with their day rows; the message naming one gone since the
    // check (empty when all were there).
    QString baixaMateriasPrimas();
    // The day's production of the composition.
    void gravaProducaoDoDia();
    // The finished product in, with its day row.
    void entraProdutoAcabado();

    // Both references point at the caller's objects, which must outlive this one; LancaProducao
    // keeps it as a local, within the life of its arguments.
    const Lancamento &l_;
    const std::function<void(int, int)> &progresso_;
    // Read once, so an entry that runs past midnight still puts all its day rows on one date.
    const QDate hoje_;
    // Must stay declared above the dataset pointers: members are initialised in declaration order,
    // and those pointers are obtained from it.
    db::GravacaoConjunta g_;
    db::DataSet *cab_, *itens_, *mpEst_, *mpSai_, *producao_, *paEnt_, *paEst_;
    Fixo produzido_;
    int codCompos_ = 0;
    Fixo quantCompos_;
    int nItens_ = 0;
    int passo_ = 0;
    // Gathered during the write but returned only after the commit, so an entry that is undone
    // shows no stock warnings.
    QStringList avisos_;
    Fixo totalPA_, minimoPA_, maximoPA_;
};

std::optional<ResultadoRegraCom<QList<ResultadoRegra>>> LancamentoProducao::leComposicao()
{
    composicao::AbreCabecalho(cab_, l_.produto);
    if (cab_->isEmpty()) {
        return recusaLancamento(CampoProduto, QStringLiteral("Falha na localização da composição do produto"));
    }
    estoque::AbreItem(paEst_, QStringLiteral("PAEstoque"), Material::ProdutoAcabado, l_.produto);
    if (paEst_->isEmpty()) {
        return recusaLancamento(CampoProduto,
                      QStringLiteral("Produto não localizado no estoque de produto acabado.  Rotina cancelada."));
    }
    // The entry and the stock row must agree on the grid, or slot quantities would go into a row
    // kept as one quantity, or the reverse. Neither refusal names a field, since the mode is set
    // by the opener and cannot be corrected in an edit.
    const bool estoqueComGrade = comGradeNoEstoque(paEst_);
    if (!l_.quantidades.comGrade && estoqueComGrade) {
        return recusaLancamento(nullptr, QStringLiteral("Produto lançado com grade."), TipoMsg::Cuidado);
    }
    if (l_.quantidades.comGrade && !estoqueComGrade) {
        return recusaLancamento(nullptr, QStringLiteral("Produto lançado sem grade."), TipoMsg::Cuidado);
    }
    // Nothing made, nothing to enter (the day rows would only be touched).
    produzido_ = l_.quantidades.total();
    if (produzido_.ehZero()) {
        return recusaLancamento(CampoQuantidade, QStringLiteral("Tem que ser informado quantidade"));
    }

    codCompos_ = cab_->campo(QStringLiteral("CODIGO")).asInteger();
    // The amount of product that the item quantities are stated for; it is the divisor of every
    // consumption.
    quantCompos_ = valor(cab_, "QUANT");
    composicao::AbreItensComposicao(itens_, codCompos_);
    nItens_ = itens_->recordCount();
    // A composition that states no quantity gives no proportion to consume by.
    if (nItens_ > 0 && quantCompos_.ehZero()) {
        return recusaLancamento(CampoProduto,
                      QStringLiteral("Composição do produto sem quantidade informada.\r\rRotina cancelada."));
    }
    return std::nullopt;
}

// Goes through all the items before anything is written, so a shortage in the last one is found
// while there is still nothing to undo.
std::optional<ResultadoRegraCom<QList<ResultadoRegra>>> LancamentoProducao::confereMateriasPrimas()
{
    if (progresso_)
        progresso_(2 * nItens_, 0);
    for (int i = 1; i <= nItens_; ++i) {
        // Record numbers start at 1, so the loop includes nItens_.
        itens_->setRecNo(i);
        const QString cabecalho = composicao::CabecalhoItem(itens_);
        estoque::AbreItem(mpEst_, QStringLiteral("MPEstoque"), Material::MateriaPrima, chaveDoItem(itens_));
        if (mpEst_->isEmpty()) {
            return recusaLancamento(nullptr,
                          cabecalho + QStringLiteral("Produto não localizado no estoque de matéria prima.\r\r") + Cancelada);
        }
        const Consumo c = consumoDoItem(l_.quantidades, comGradeNoEstoque(mpEst_), valor(itens_, "QUANT"), quantCompos_, false);
        const QString f = falta(c, l_.quantidades, mpEst_, cabecalho);
        if (!f.isEmpty())
            return recusaLancamento(nullptr, f);
        avanca();
    }
    return std::nullopt;
}

// Opens each stock row again, because the check left the dataset on its last item and the row may
// have gone since. A non-empty answer tells grava to undo what earlier items already wrote.
QString LancamentoProducao::baixaMateriasPrimas()
{
    for (int i = 1; i <= nItens_; ++i) {
        itens_->setRecNo(i);
        const ChaveItem mp = chaveDoItem(itens_);
        estoque::AbreItem(mpEst_, QStringLiteral("MPEstoque"), Material::MateriaPrima, mp);
        if (mpEst_->isEmpty())
            return composicao::CabecalhoItem(itens_) + QStringLiteral("Produto não localizado no estoque de matéria prima.\r\r")
                   + Cancelada;
        const Consumo c = consumoDoItem(l_.quantidades, comGradeNoEstoque(mpEst_), valor(itens_, "QUANT"), quantCompos_, true);
        estoque::AbreItem(mpSai_, QStringLiteral("MPSaida"), Material::MateriaPrima, mp, hoje_);
        editaOuInclui(mpSai_);
        mpSai_->campo(QStringLiteral("DTLANC")).setAsDate(hoje_);
        mpSai_->campo(QStringLiteral("CODPROD")).setAsString(mp.codProd);
        mpSai_->campo(QStringLiteral("PROD")).setAsString(texto(itens_, "PROD"));
        mpSai_->campo(QStringLiteral("CODCOR")).setAsString(mp.codCor);
        mpSai_->campo(QStringLiteral("CODTIPO")).setAsString(mp.codTipo);
        // The day row takes the grid kind of the raw material's stock row, not that of the entry.
        mpSai_->campo(QStringLiteral("GRADE")).setAsString(texto(mpEst_, "GRADE"));
        mpEst_->edit();
        if (c.porSlot) {
            for (int n = 1; n <= 15; ++n) {
                // Blank and zero slots are passed over, so their fields are not touched in either
                // row.
                if (!l_.quantidades.porTamanho[size_t(n - 1)] || l_.quantidades.porTamanho[size_t(n - 1)]->ehZero())
                    continue;
                estoque::SomaSlot(mpSai_, n, c.porTamanho[size_t(n - 1)]);
                // The same amount goes into the day row and out of the stock, which keeps the two
                // in step.
                estoque::SomaSlot(mpEst_, n, -c.porTamanho[size_t(n - 1)]);
            }
        } else {
            estoque::SomaSlot(mpSai_, 1, c.unico);
            estoque::SomaSlot(mpEst_, 1, -c.unico);
        }
        g_.grava(mpSai_);
        // Uses the day row after this entry was added, so it records the day's total: 4 taken out
        // earlier today and 3 now give 7.
        estoque::AtualizaUltimoDia(mpEst_, "DtSaida", "QtSaida", hoje_, estoque::TotalSlots(mpSai_));
        g_.grava(mpEst_);
        // Compares the stock left after the withdrawal with its minimum.
        const QString aviso = estoque::TextoMinimoSaida(estoque::TotalSlots(mpEst_), valor(mpEst_, "ESTMIN"));
        if (!aviso.isEmpty())
            avisos_ << aviso;
        avanca();
    }
    return QString();
}

void LancamentoProducao::gravaProducaoDoDia()
{
    producao_->close();
    producao_->limpaParametros();
    // Looks for the composition's row of the day; one marked with Flag 3 is not reused, and a new
    // row is added instead.
    producao_->setSql(QStringList{QStringLiteral("select * from PAComposEnt"), QStringLiteral("where Flag <> 3"),
                                  QStringLiteral("and CodPACompos = :CODPACOMPOS"), QStringLiteral("and DtLanc = :DTLANC")});
    producao_->setParametro(QStringLiteral("CODPACOMPOS"), codCompos_);
    producao_->setParametro(QStringLiteral("DTLANC"), hoje_);
    producao_->open();
    if (producao_->isEmpty()) {
        producao_->append();
        producao_->campo(QStringLiteral("DTLANC")).setAsDate(hoje_);
    } else {
        producao_->edit();
    }
    producao_->campo(QStringLiteral("CODPACOMPOS")).setAsInteger(codCompos_);
    // The product's identity is copied from the composition heading, not from the typed entry.
    for (const char *c : {"CODPROD", "PROD", "CODCOR", "CODTIPO"})
        producao_->campo(QLatin1String(c)).setAsString(texto(cab_, c));
    // Adds to what the day already has: 10 produced earlier and 5 now leave 15 in the one row.
    producao_->campo(QStringLiteral("QUANT")).setAsFixo(valor(producao_, "QUANT") + produzido_);
    g_.grava(producao_);
}

void LancamentoProducao::entraProdutoAcabado()
{
    estoque::AbreItem(paEnt_, QStringLiteral("PAEnt"), Material::ProdutoAcabado, l_.produto, hoje_);
    editaOuInclui(paEnt_);
    paEnt_->campo(QStringLiteral("CODPROD")).setAsString(l_.produto.codProd);
    paEnt_->campo(QStringLiteral("PROD")).setAsString(l_.descricao);
    paEnt_->campo(QStringLiteral("DTLANC")).setAsDate(hoje_);
    paEnt_->campo(QStringLiteral("CODCOR")).setAsString(l_.produto.codCor);
    paEnt_->campo(QStringLiteral("CODTIPO")).setAsString(l_.produto.codTipo);
    // Opened again here so that the sums start from the row as it is now, not as leComposicao read
    // it before the check.
    estoque::AbreItem(paEst_, QStringLiteral("PAEstoque"), Material::ProdutoAcabado, l_.produto);
    // The raw materials are already written at this point; the exception takes grava to its undo
    // and the conflict answer.
    if (paEst_->isEmpty())
        throw db::RegistroAlterado();
    paEst_->edit();
    if (l_.quantidades.comGrade) {
        for (int n = 1; n <= 15; ++n) {
            const std::optional<Fixo> &q = l_.quantidades.porTamanho[size_t(n - 1)];
            if (!q || q->ehZero())
                continue;
            estoque::SomaSlot(paEnt_, n, *q);
            estoque::SomaSlot(paEst_, n, *q);
        }
    } else {
        estoque::SomaSlot(paEnt_, 1, l_.quantidades.unica);
        estoque::SomaSlot(paEst_, 1, l_.quantidades.unica);
    }
    g_.grava(paEnt_);
    estoque::AtualizaUltimoDia(paEst_, "DtEnt", "QtEnt", hoje_, estoque::TotalSlots(paEnt_));
    g_.grava(paEst_);
    // Taken after this entry was added, so the closing notice judges the new stock level.
    totalPA_ = estoque::TotalSlots(paEst_);
    minimoPA_ = valor(paEst_, "ESTMIN");
    maximoPA_ = valor(paEst_, "ESTMAX");
}

ResultadoRegraCom<QList<ResultadoRegra>> LancamentoProducao::grava()
{
    try {
        // Raw materials go first because a missing one can still refuse the entry with its own
        // message; the other two steps fail only by exception.
        const QString perdido = baixaMateriasPrimas();
        if (!perdido.isEmpty()) {
            // Gone since the check: nothing of this entry stays written.
            g_.desfaz();
            return recusaLancamento(nullptr, perdido);
        }
        gravaProducaoDoDia();
        entraProdutoAcabado();
        // Nothing is reported as done before this commit succeeds.
        g_.confirma();
    } catch (const db::RegistroAlterado &) {
        g_.desfaz();
        return ResultadoRegra::conflito(QStringLiteral("Registro alterado ou excluído por outro usuário.\r\r"
                                                               "A entrada de produção não foi gravada."));
    }
    QList<ResultadoRegra> avisos;
    for (const QString &a : avisos_)
        avisos << ResultadoRegra::feitoComAviso(a, TipoMsg::Cuidado);
    // The finished product's notice comes last, after the raw materials' warnings in item order.
    avisos << estoque::AvisoEstoqueEntrada(totalPA_, minimoPA_, maximoPA_);
    return ResultadoRegraCom<QList<ResultadoRegra>>::feitoCom(avisos);
}

} // namespace

ResultadoRegraCom<QList<ResultadoRegra>> LancaProducao(const Lancamento &l,
                                                       const std::function<void(int, int)> &progresso)
{
    LancamentoProducao lanc(l, progresso);
    // Each step gives no value when the entry may go on; a refusal is returned to the form
    // unchanged.
    if (std::optional<ResultadoRegraCom<QList<ResultadoRegra>>> recusa = lanc.leComposicao())
        return *recusa;
    if (std::optional<ResultadoRegraCom<QList<ResultadoRegra>>> recusa = lanc.confereMateriasPrimas())
        return *recusa;
    return lanc.grava();
}

} // namespace vx::producao
