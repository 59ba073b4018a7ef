#include "catalogue/producao_regras.h"

#include "catalogue/catalogo_apoio.h"
#include "catalogue/compos_dados.h"
#include "core/mensagens.h"
#include "core/modulos/modulos.h"
#include "core/relogio.h"
#include "core/db/gravacao_conjunta.h"

#include <QCoreApplication>

namespace vx::producao {

using estoque::Material;

namespace {

enum class Arredondamento { AfastaDoZero, Par };

// a x b / c in ticks of 1/10000 (the three given in ticks), rounded.
Fixo proporcao(Fixo a, Fixo b, Fixo c, Arredondamento modo)
{
    __int128 n = __int128(a.bruto()) * b.bruto();
    __int128 d = c.bruto();
    if (d < 0) {
        n = -n;
        d = -d;
    }
    const bool negativo = n < 0;
    if (negativo)
        n = -n;
    __int128 q = n / d;
    const __int128 r = n % d;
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
    return texto(ds, "GRADE") == QLatin1String("Sim");
}

const QString Cancelada = QStringLiteral("Rotina cancelada.");

// The day row of the item and date: found, edited; else a new one.
void editaOuInclui(db::DataSet *ds)
{
    if (ds->isEmpty())
        ds->append();
    else
        ds->edit();
}

} // namespace

Fixo Quantidades::total() const
{
    Fixo t = unica;
    for (const std::optional<Fixo> &s : porTamanho)
        if (s)
            t += *s;
    return t;
}

std::array<Fixo, 15> consumoPorSlot(const Quantidades &q, Fixo quantItem, Fixo quantComposicao, bool soDigitados)
{
    std::array<Fixo, 15> c{};
    for (int n = 0; n < 15; ++n) {
        if (!q.porTamanho[size_t(n)] || (soDigitados && q.porTamanho[size_t(n)]->ehZero()))
            continue;
        c[size_t(n)] = proporcao(*q.porTamanho[size_t(n)], quantItem, quantComposicao, Arredondamento::AfastaDoZero);
    }
    return c;
}

Fixo consumoUnico(Fixo quantItem, Fixo totalProduzido, Fixo quantComposicao)
{
    return proporcao(quantItem, totalProduzido, quantComposicao, Arredondamento::Par);
}

QString nomeTamanho(const QString &serie1, const QString &serie2)
{
    const QString a = serie1.trimmed(), b = serie2.trimmed();
    if (!a.isEmpty() && !b.isEmpty())
        return a + QLatin1Char('/') + b;
    return a.isEmpty() ? b : a;
}

namespace {

struct Consumo {
    bool porSlot = false;
    std::array<Fixo, 15> porTamanho{};   // per slot
    Fixo unico;                      // one quantity, from slot 1
};

Consumo consumoDoItem(const Quantidades &q, bool mpComGrade, Fixo quantItem, Fixo quantComposicao, bool soDigitados)
{
    Consumo c;
    c.porSlot = q.comGrade && mpComGrade;
    if (c.porSlot)
        c.porTamanho = consumoPorSlot(q, quantItem, quantComposicao, soDigitados);
    else
        c.unico = consumoUnico(quantItem, q.total(), quantComposicao);
    return c;
}

// The shortage of an item, or an empty text when the stock covers it.
QString falta(const Consumo &c, const Quantidades &q, db::DataSet *mp, const QString &cabecalho)
{
    const QString fim = QStringLiteral("\r\rQuantidade informada é maior que estoque atual de matéria prima.  "
                                       "Rotina cancelada.");
    if (!c.porSlot) {
        const Fixo estoque = estoque::valorSlot(mp, 1);
        if (c.unico <= estoque)
            return QString();
        return cabecalho + QStringLiteral("Estoque atual : ") + estoque::numeroMsg(estoque)
               + QStringLiteral("\rQuantidade informada : ") + estoque::numeroMsg(c.unico) + fim;
    }
    const catalogo::NomesTamanho nomes = catalogo::leNomesTamanho();
    for (int n = 1; n <= 15; ++n) {
        if (!q.porTamanho[size_t(n - 1)])
            continue;
        const Fixo estoque = estoque::valorSlot(mp, n);
        const Fixo consumo = c.porTamanho[size_t(n - 1)];
        if (consumo <= estoque)
            continue;
        return cabecalho + QStringLiteral("Estoque atual no tamanho ")
               + nomeTamanho(nomes.serie1.value(n - 1), nomes.serie2.value(n - 1)) + QStringLiteral(" : ")
               + estoque::numeroMsg(estoque) + QStringLiteral("\rQuantidade informada : ")
               + estoque::numeroMsg(consumo) + fim;
    }
    return QString();
}

ChaveItem chaveDoItem(db::DataSet *itens)
{
    return ChaveItem{texto(itens, "CODPROD"), texto(itens, "CODCOR"), texto(itens, "CODTIPO")};
}

} // namespace

Resposta lancaProducao(const Lancamento &l, const std::function<void(int, int)> &progresso)
{
    const QDate hoje = hojeLocal();
    db::GravacaoConjunta g;
    db::DataSet *cab = g.conjunto(FModulePA2->IBDSPACompos);
    db::DataSet *itens = g.conjunto(FModulePA2->IBDSPAComposItem);
    db::DataSet *mpEst = g.conjunto(FModuleMP->IBDSMPEstoque);
    db::DataSet *mpSai = g.conjunto(FModuleMP->IBDSMPSaida);
    db::DataSet *producao = g.conjunto(FModulePA2->IBDSPAComposEnt);
    db::DataSet *paEnt = g.conjunto(FModulePA->IBDSPAEnt);
    db::DataSet *paEst = g.conjunto(FModulePA->IBDSPAEstoque);

    composicao::abreCabecalho(cab, l.produto);
    if (cab->isEmpty()) {
        MsgErro(QStringLiteral("Falha na localização da composição do produto"));
        return {Resultado::RecusadoMantem, Campo::Produto};
    }
    estoque::abreItem(paEst, QStringLiteral("PAEstoque"), Material::ProdutoAcabado, l.produto);
    if (paEst->isEmpty()) {
        MsgErro(QStringLiteral("Produto não localizado no estoque de produto acabado.  Rotina cancelada."));
        return {Resultado::RecusadoMantem, Campo::Produto};
    }
    const bool estoqueComGrade = comGradeNoEstoque(paEst);
    if (!l.quantidades.comGrade && estoqueComGrade) {
        MsgCuidado(QStringLiteral("Produto lançado com grade."));
        return {Resultado::RecusadoLimpa, Campo::Nenhum};
    }
    if (l.quantidades.comGrade && !estoqueComGrade) {
        MsgCuidado(QStringLiteral("Produto lançado sem grade."));
        return {Resultado::RecusadoLimpa, Campo::Nenhum};
    }
    // Nothing made, nothing to enter (the day rows would only be touched).
    const Fixo produzido = l.quantidades.total();
    if (produzido.ehZero()) {
        MsgErro(QStringLiteral("Tem que ser informado quantidade"));
        return {Resultado::RecusadoMantem, Campo::Quantidade};
    }

    const int codCompos = cab->campo(QStringLiteral("CODIGO")).asInteger();
    const Fixo quantCompos = valor(cab, "QUANT");
    composicao::abreItens(itens, codCompos);
    const int nItens = itens->recordCount();
    // A composition that states no quantity gives no proportion to consume by.
    if (nItens > 0 && quantCompos.ehZero()) {
        MsgErro(QStringLiteral("Composição do produto sem quantidade informada.\r\rRotina cancelada."));
        return {Resultado::RecusadoMantem, Campo::Produto};
    }
    int passo = 0;
    auto avanca = [&] {
        ++passo;
        if (progresso)
            progresso(2 * nItens, passo);
        QCoreApplication::processEvents();
    };
    if (progresso)
        progresso(2 * nItens, 0);

    // First pass: every raw material in stock and enough of it.
    for (int i = 1; i <= nItens; ++i) {
        itens->setRecNo(i);
        const QString cabecalho = composicao::cabecalhoItem(itens);
        estoque::abreItem(mpEst, QStringLiteral("MPEstoque"), Material::MateriaPrima, chaveDoItem(itens));
        if (mpEst->isEmpty()) {
            MsgErro(cabecalho + QStringLiteral("Produto não localizado no estoque de matéria prima.\r\r") + Cancelada);
            return {Resultado::RecusadoLimpa, Campo::Nenhum};
        }
        const Consumo c = consumoDoItem(l.quantidades, comGradeNoEstoque(mpEst), valor(itens, "QUANT"), quantCompos,
                                        false);
        const QString f = falta(c, l.quantidades, mpEst, cabecalho);
        if (!f.isEmpty()) {
            MsgErro(f);
            return {Resultado::RecusadoLimpa, Campo::Nenhum};
        }
        avanca();
    }

    // Second pass: the raw materials out, with their day rows.
    QStringList avisos;
    Fixo totalPA, minimoPA, maximoPA;
    try {
        for (int i = 1; i <= nItens; ++i) {
            itens->setRecNo(i);
            const ChaveItem mp = chaveDoItem(itens);
            estoque::abreItem(mpEst, QStringLiteral("MPEstoque"), Material::MateriaPrima, mp);
            if (mpEst->isEmpty()) {
                // Gone since the first pass: nothing of this entry stays written.
                g.desfaz();
                MsgErro(composicao::cabecalhoItem(itens)
                        + QStringLiteral("Produto não localizado no estoque de matéria prima.\r\r") + Cancelada);
                return {Resultado::RecusadoLimpa, Campo::Nenhum};
            }
            const Consumo c = consumoDoItem(l.quantidades, comGradeNoEstoque(mpEst), valor(itens, "QUANT"),
                                            quantCompos, true);
            estoque::abreItem(mpSai, QStringLiteral("MPSaida"), Material::MateriaPrima, mp, hoje);
            editaOuInclui(mpSai);
            mpSai->campo(QStringLiteral("DTLANC")).setAsDate(hoje);
            mpSai->campo(QStringLiteral("CODPROD")).setAsString(mp.codProd);
            mpSai->campo(QStringLiteral("PROD")).setAsString(texto(itens, "PROD"));
            mpSai->campo(QStringLiteral("CODCOR")).setAsString(mp.codCor);
            mpSai->campo(QStringLiteral("CODTIPO")).setAsString(mp.codTipo);
            mpSai->campo(QStringLiteral("GRADE")).setAsString(texto(mpEst, "GRADE"));
            mpEst->edit();
            if (c.porSlot) {
                for (int n = 1; n <= 15; ++n) {
                    if (!l.quantidades.porTamanho[size_t(n - 1)] || l.quantidades.porTamanho[size_t(n - 1)]->ehZero())
                        continue;
                    estoque::somaSlot(mpSai, n, c.porTamanho[size_t(n - 1)]);
                    estoque::somaSlot(mpEst, n, -c.porTamanho[size_t(n - 1)]);
                }
            } else {
                estoque::somaSlot(mpSai, 1, c.unico);
                estoque::somaSlot(mpEst, 1, -c.unico);
            }
            g.grava(mpSai);
            estoque::atualizaUltimoDia(mpEst, "DtSaida", "QtSaida", hoje, estoque::totalSlots(mpSai));
            g.grava(mpEst);
            const QString aviso = estoque::textoMinimoSaida(estoque::totalSlots(mpEst), valor(mpEst, "ESTMIN"));
            if (!aviso.isEmpty())
                avisos << aviso;
            avanca();
        }

        // The day's production of the composition.
        producao->close();
        producao->limpaParametros();
        producao->setSql(QStringList{QStringLiteral("select * from PAComposEnt"), QStringLiteral("where Flag <> 3"),
                                     QStringLiteral("and CodPACompos = :CODPACOMPOS"),
                                     QStringLiteral("and DtLanc = :DTLANC")});
        producao->setParametro(QStringLiteral("CODPACOMPOS"), codCompos);
        producao->setParametro(QStringLiteral("DTLANC"), hoje);
        producao->open();
        if (producao->isEmpty()) {
            producao->append();
            producao->campo(QStringLiteral("DTLANC")).setAsDate(hoje);
        } else {
            producao->edit();
        }
        producao->campo(QStringLiteral("CODPACOMPOS")).setAsInteger(codCompos);
        for (const char *c : {"CODPROD", "PROD", "CODCOR", "CODTIPO"})
            producao->campo(QLatin1String(c)).setAsString(texto(cab, c));
        producao->campo(QStringLiteral("QUANT")).setAsFixo(valor(producao, "QUANT") + produzido);
        g.grava(producao);

        // The finished product in, with its day row.
        estoque::abreItem(paEnt, QStringLiteral("PAEnt"), Material::ProdutoAcabado, l.produto, hoje);
        editaOuInclui(paEnt);
        paEnt->campo(QStringLiteral("CODPROD")).setAsString(l.produto.codProd);
        paEnt->campo(QStringLiteral("PROD")).setAsString(l.descricao);
        paEnt->campo(QStringLiteral("DTLANC")).setAsDate(hoje);
        paEnt->campo(QStringLiteral("CODCOR")).setAsString(l.produto.codCor);
        paEnt->campo(QStringLiteral("CODTIPO")).setAsString(l.produto.codTipo);
        estoque::abreItem(paEst, QStringLiteral("PAEstoque"), Material::ProdutoAcabado, l.produto);
        if (paEst->isEmpty())
            throw db::RegistroAlterado();
        paEst->edit();
        if (l.quantidades.comGrade) {
            for (int n = 1; n <= 15; ++n) {
                const std::optional<Fixo> &q = l.quantidades.porTamanho[size_t(n - 1)];
                if (!q || q->ehZero())
                    continue;
                estoque::somaSlot(paEnt, n, *q);
                estoque::somaSlot(paEst, n, *q);
            }
        } else {
            estoque::somaSlot(paEnt, 1, l.quantidades.unica);
            estoque::somaSlot(paEst, 1, l.quantidades.unica);
        }
        g.grava(paEnt);
        estoque::atualizaUltimoDia(paEst, "DtEnt", "QtEnt", hoje, estoque::totalSlots(paEnt));
        g.grava(paEst);
        totalPA = estoque::totalSlots(paEst);
        minimoPA = valor(paEst, "ESTMIN");
        maximoPA = valor(paEst, "ESTMAX");
        g.confirma();
    } catch (const db::RegistroAlterado &) {
        g.desfaz();
        MsgErro(QStringLiteral("Registro alterado ou excluído por outro usuário.\r\r"
                               "A entrada de produção não foi gravada."));
        return {Resultado::RecusadoLimpa, Campo::Nenhum};
    }

    for (const QString &a : avisos)
        MsgCuidado(a);
    estoque::MensagemEstoqueEntrada(totalPA, minimoPA, maximoPA);
    return {Resultado::Gravado, Campo::Nenhum};
}

} // namespace vx::producao
