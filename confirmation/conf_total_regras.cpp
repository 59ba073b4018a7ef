#include "confirmation/conf_total_regras.h"

#include "core/controle.h"
#include "core/db/campo.h"
#include "core/db/dataset.h"
#include "core/modulos/modulo_dados.h"
#include "core/modulos/modulos.h"
#include "core/db/gravacao_conjunta.h"
#include "catalogue/regras_estoque.h"
#include "confirmation/regras_apoio_conf.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace vx::confirmacao {

const char *const MsgSemItem = "Pedido não possui item a ser confirmado";
const char *const MsgJaTemItemConfirmado =
    "Pedido já tem item confirmado\r\rConfirmação total não pode ser efetuada no mesmo";

namespace {

using apoio_conf::Txt;

// The block naming an item of a dataset with the joined names (Cor/CorTipo, Tipo).
QString bloco(db::DataSet *ds, const char *cor, bool comGrade, const QString &grade)
{
    return BlocoItem(Txt(ds, "CODPROD"), Txt(ds, "PROD"), Txt(ds, "CODCOR"), Txt(ds, cor), Txt(ds, "CODTIPO"),
                     Txt(ds, "TIPO"), comGrade ? &grade : nullptr);
}

// The order's live items with the joined names (Cor as CorTipo, CorGrade, Tipo), opened.
db::DataSet *abreItensDoPedido(db::GravacaoConjunta &g, const QString &codPed, bool lote)
{
    db::DataSet *itens = g.consulta(
        {QStringLiteral("select a.*, b.Tipo as CorTipo, d.Tipo as CorGrade, c.Tipo as Tipo"),
         lote ? QStringLiteral("from PAPedItemL a") : QStringLiteral("from PAPedItem a"),
         QStringLiteral("left outer join Cor b on (b.Codigo = a.CodCor and b.Flag <> 3)"),
         QStringLiteral("left outer join TipCalc c on (c.Codigo = a.CodTipo and c.Flag <> 3)"),
         QStringLiteral("left outer join CorGrade d on (d.Codigo = a.CodCor and d.Grade = a.Grade and d.Flag <> 3)"),
         QStringLiteral("where a.Flag <> 3"), QStringLiteral("and a.CodPed = cast(:CODPED as varchar(7))"),
         QStringLiteral("order by a.Codigo")});
    itens->setParametro(QStringLiteral("CODPED"), codPed);
    itens->open();
    return itens;
}

int contaLinhas(db::DataSet *ds)
{
    int n = 0;
    for (ds->first(); !ds->eof(); ds->next())
        ++n;
    return n;
}

// Whether the order already has a confirmed item or a confirmation header.
bool jaTemConfirmacao(db::GravacaoConjunta &g, const QString &codPed)
{
    db::DataSet *jaConf = g.consulta({QStringLiteral("select count(*) as N from PAPedItemC where Flag <> 3"),
                                      QStringLiteral("and CodPed = cast(:CODPED as varchar(7))")});
    jaConf->setParametro(QStringLiteral("CODPED"), codPed);
    jaConf->open();
    db::DataSet *jaCab = g.consulta({QStringLiteral("select count(*) as N from PAPedC where Flag <> 3"),
                                     QStringLiteral("and CodPed = cast(:CODPED as varchar(7))")});
    jaCab->setParametro(QStringLiteral("CODPED"), codPed);
    jaCab->open();
    return jaConf->campo(QStringLiteral("N")).asInteger() > 0 || jaCab->campo(QStringLiteral("N")).asInteger() > 0;
}

// The stock rows of the order's items, in one statement (from the items to their rows; an
// item's row found again by its codes).  Opened by the test, each time it runs.
db::DataSet *estoqueDosItens(db::GravacaoConjunta &g, const QString &codPed, bool lote)
{
    QStringList selEstoque = estoque::SelectComNomes(QStringLiteral("PAEstoque"), estoque::Material::ProdutoAcabado);
    selEstoque[0].replace(QStringLiteral(" from PAEstoque a"),
                          (lote ? QStringLiteral(" from PAPedItemL i") : QStringLiteral(" from PAPedItem i"))
                              + QStringLiteral(" join PAEstoque a on (a.CodProd = i.CodProd and a.CodCor = i.CodCor "
                                               "and a.CodTipo = i.CodTipo)"));
    selEstoque << QStringLiteral("and i.Flag <> 3") << QStringLiteral("and i.CodPed = cast(:CODPED as varchar(7))");
    db::DataSet *est = g.consulta(selEstoque);
    est->setParametro(QStringLiteral("CODPED"), codPed);
    return est;
}

// A code as the database compares it (trailing blanks do not count).
QString codigoComparado(db::DataSet *ds, const char *campo)
{
    QString c = Txt(ds, campo);
    while (c.endsWith(QLatin1Char(' ')))
        c.chop(1);
    return c;
}

// Every slot of every item tested against the stock rows: each item's unit factor, for the
// write, or the refusal of the first item the stock does not cover (told after the unit
// factor's reason).
class TesteEstoque
{
public:
    TesteEstoque(const DadosConfTotal &d, bool baixa, db::DataSet *itens, db::DataSet *est)
        : d_(d), baixa_(baixa), itens_(itens), est_(est)
    {
    }

    // informa tells the caller of each item tested.
    ResultadoRegraCom<std::vector<Exato>> testa(bool informa)
    {
        std::vector<Exato> fatores;
        ResultadoRegra antesDaRecusa;   // the unit factor's reason, told before the refusal
        const Linhas linhas = baixa_ ? leLinhas() : Linhas();
        int i = 0;
        for (itens_->first(); !itens_->eof(); itens_->next(), ++i) {
            Exato fator = Exato(1);
            if (baixa_)
                if (QString recusa = testaItem(linhas, fator, antesDaRecusa); !recusa.isEmpty())
                    return ResultadoRegra::recusa(recusa).depoisDe(antesDaRecusa);
            fatores.push_back(fator);
            if (informa && d_.verificado)
                d_.verificado(i + 1);
        }
        return ResultadoRegraCom<std::vector<Exato>>::feitoCom(std::move(fatores));
    }

private:
    using Linhas = std::map<std::array<QString, 3>, QVariantList>;   // codes -> the row's own codes

    static const QStringList &chave()
    {
        static const QStringList c{QStringLiteral("CODPROD"), QStringLiteral("CODCOR"), QStringLiteral("CODTIPO")};
        return c;
    }

    static std::array<QString, 3> codigos(db::DataSet *ds)
    {
        return {codigoComparado(ds, "CODPROD"), codigoComparado(ds, "CODCOR"), codigoComparado(ds, "CODTIPO")};
    }

    // The stock rows as they stand now.
    Linhas leLinhas()
    {
        Linhas linhas;
        est_->close();
        est_->open();
        for (est_->first(); !est_->eof(); est_->next())
            linhas.emplace(codigos(est_), QVariantList{est_->campo(chave()[0]).valor(), est_->campo(chave()[1]).valor(),
                                                       est_->campo(chave()[2]).valor()});
        return linhas;
    }

    // The current item against its stock row: its refusal, or "" with its unit factor.
    QString testaItem(const Linhas &linhas, Exato &fator, ResultadoRegra &antesDaRecusa)
    {
        const QString grade = Txt(itens_, "GRADE");
        const auto linha = linhas.find(codigos(itens_));
        if (linha == linhas.end() || !est_->locate(chave(), linha->second))
            return bloco(itens_, "CORTIPO", d_.comGrade, grade)
                   + QStringLiteral("Produto não localizado no estoque.  Confirmação cancelada.");
        const ResultadoRegraCom<Exato> f = FatorUnidade(d_.comGrade, d_.codCliente, Txt(est_, "CODPROD"),
                                                        Txt(est_, "CODTIPO"), Txt(est_, "UNID"), Txt(itens_, "UNID"));
        antesDaRecusa = f;
        fator = f.valor;
        if (!f || fator.ehZero())
            return bloco(est_, "COR", d_.comGrade, grade) + QStringLiteral("Confirmação do produto cancelada");
        for (int s = 1; s <= QtSlots; ++s) {
            const Fixo q = (fator * estoque::ValorSlot(itens_, s)).arredonda(4);
            if (q > estoque::ValorSlot(est_, s))
                return bloco(est_, "COR", d_.comGrade, grade)
                       + QStringLiteral("Produto não tem estoque suficiente.  Confirmação cancelada.");
        }
        return QString();
    }

    const DadosConfTotal &d_;
    const bool baixa_;
    db::DataSet *itens_;
    db::DataSet *est_;
};

// The items to write, each with its quantities and its unit factor, under the header's id.
std::vector<ItemConfirmado> itensAConfirmar(db::DataSet *itens, const QString &codPed, int id,
                                            const std::vector<Exato> &fatores)
{
    std::vector<ItemConfirmado> confirmados;
    for (itens->first(); !itens->eof(); itens->next()) {
        ItemConfirmado ic;
        ic.codConf = QString::fromLatin1(CodigoTotal);
        ic.idConf = id;
        ic.item = {codPed, Txt(itens, "CODPROD"), Txt(itens, "CODCOR"), Txt(itens, "CODTIPO"), Txt(itens, "GRADE")};
        ic.prod = Txt(itens, "PROD");
        ic.unid = Txt(itens, "UNID");
        ic.vrBruto = itens->campo(QStringLiteral("VRBRUTO")).asFixo();
        ic.vrLiq = itens->campo(QStringLiteral("VRLIQ")).asFixo();
        ic.qtGrade = itens->campo(QStringLiteral("QTGRADE")).asFixo();
        for (int s = 1; s <= QtSlots; ++s)
            ic.qt[size_t(s - 1)] = estoque::ValorSlot(itens, s);
        ic.fator = fatores[confirmados.size()];
        confirmados.push_back(ic);
    }
    return confirmados;
}

} // namespace

ResultadoRegraCom<TotalConfirmado> ConfirmaTotal(const DadosConfTotal &d, db::Conexao *conexao)
{
    TotalConfirmado feito;
    auto res = [&](const ResultadoRegra &r) { return ResultadoRegraCom<TotalConfirmado>(r, feito); };
    const bool baixa = ConfirmacaoBaixaEstoque();
    const bool lote = Controle::SimDoControle(QStringLiteral("Lote"));
    const QString codPed = d.codPed.trimmed();
    std::unique_ptr<db::GravacaoConjunta> g = apoio_conf::NovaGravacao(conexao);
    try {
        if (!BloqueiaPedidoEm(*g, codPed)) {
            g->desfaz();
            return res(ResultadoRegra::recusa(QString::fromUtf8(MsgSemItem)));
        }
        db::DataSet *itens = abreItensDoPedido(*g, codPed, lote);
        feito.itens = contaLinhas(itens);
        if (feito.itens == 0) {
            g->desfaz();
            return res(ResultadoRegra::recusa(QString::fromUtf8(MsgSemItem)));
        }
        if (jaTemConfirmacao(*g, codPed)) {
            g->desfaz();
            return res(ResultadoRegra::recusa(QString::fromUtf8(MsgJaTemItemConfirmado)));
        }
        // Every slot of every item tested before anything is written (a refusal costs
        // nothing); the stock rows are then taken last, for the debit and the commit only
        // (GravaItensConfirmadosEm), and a product they no longer cover refuses with what
        // this test says of the rows as they stand then.
        TesteEstoque teste(d, baixa, itens, estoqueDosItens(*g, codPed, lote));
        const ResultadoRegraCom<std::vector<Exato>> coberto = teste.testa(true);
        if (!coberto) {
            g->desfaz();
            return res(coberto);
        }
        db::DataSet *gen = g->consulta({QStringLiteral("select gen_id(Gen_PAPedC, 1) as ID from rdb$database")});
        gen->open();
        const int id = gen->campo(QStringLiteral("ID")).asInteger();
        const std::vector<ItemConfirmado> confirmados = itensAConfirmar(itens, codPed, id, coberto.valor);
        const ResultadoRegra negativa = ConfereQuantidadesNegativas(confirmados, d.comGrade);
        const ResultadoRegra gravados = negativa ? GravaItensConfirmadosEm(*g, confirmados, d.comGrade, d.dia) : negativa;
        // Past the negative quantities, a refusal is the stock's.
        const bool doEstoque = negativa && gravados == ResultadoRegra::Recusado;
        if (!gravados.feito()) {
            // The first item the stock rows no longer cover, as the test above words it
            // (the rows read again as they stand now), else as the item's own check does.
            ResultadoRegra recusa = gravados;
            if (doEstoque) {
                itens->open();
                if (const ResultadoRegra r = teste.testa(false); !r)
                    recusa = r;
            }
            g->desfaz();
            return res(recusa);
        }
        if (d.gravado)
            for (size_t n = 0; n < confirmados.size(); ++n)
                d.gravado(int(n) + 1);
        feito.totais = TotaisConfirmacaoEm(*g, QString::fromLatin1(CodigoTotal), codPed);
        GravaCabecalhoEm(*g, QString::fromLatin1(CodigoTotal), codPed, feito.totais, d.volumes, d.dia, id);
        g->confirma();
        return res(ResultadoRegra());
    } catch (const db::RegistroAlterado &) {
        // A row still held by another station when the wait ran out says so, rather than
        // that it was changed.
        const QString msg = g->mensagemConflito();
        g->desfaz();
        return res(ResultadoRegra::conflito(msg));
    }
}

} // namespace vx::confirmacao
