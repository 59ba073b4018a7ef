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

} // namespace

ResultadoRegraCom<TotalConfirmado> ConfirmaTotal(const DadosConfTotal &d, db::Conexao *conexao)
{
    TotalConfirmado feito;
    auto res = [&](const ResultadoRegra &r) { return ResultadoRegraCom<TotalConfirmado>(r, feito); };
    const bool baixa = ConfirmacaoBaixaEstoque();
    const bool lote = Controle::SimDoControle(QStringLiteral("Lote"));
    const QString codPed = d.codPed.trimmed();
    std::unique_ptr<db::GravacaoConjunta> g = apoio_conf::NovaGravacao(conexao);
    QString recusa;
    ResultadoRegra antesDaRecusa;   // the unit factor's reason, told before the refusal
    try {
        if (!BloqueiaPedidoEm(*g, codPed)) {
            g->desfaz();
            return res(ResultadoRegra::recusa(QString::fromUtf8(MsgSemItem)));
        }
        db::DataSet *itens = g->consulta(
            {QStringLiteral("select a.*, b.Tipo as CorTipo, d.Tipo as CorGrade, c.Tipo as Tipo"),
             lote ? QStringLiteral("from PAPedItemL a") : QStringLiteral("from PAPedItem a"),
             QStringLiteral("left outer join Cor b on (b.Codigo = a.CodCor and b.Flag <> 3)"),
             QStringLiteral("left outer join TipCalc c on (c.Codigo = a.CodTipo and c.Flag <> 3)"),
             QStringLiteral("left outer join CorGrade d on (d.Codigo = a.CodCor and d.Grade = a.Grade and d.Flag <> 3)"),
             QStringLiteral("where a.Flag <> 3"), QStringLiteral("and a.CodPed = cast(:CODPED as varchar(7))"),
             QStringLiteral("order by a.Codigo")});
        itens->setParametro(QStringLiteral("CODPED"), codPed);
        itens->open();
        int n = 0;
        for (itens->first(); !itens->eof(); itens->next())
            ++n;
        feito.itens = n;
        if (n == 0) {
            g->desfaz();
            return res(ResultadoRegra::recusa(QString::fromUtf8(MsgSemItem)));
        }
        db::DataSet *jaConf = g->consulta({QStringLiteral("select count(*) as N from PAPedItemC where Flag <> 3"),
                                           QStringLiteral("and CodPed = cast(:CODPED as varchar(7))")});
        jaConf->setParametro(QStringLiteral("CODPED"), codPed);
        jaConf->open();
        db::DataSet *jaCab = g->consulta({QStringLiteral("select count(*) as N from PAPedC where Flag <> 3"),
                                          QStringLiteral("and CodPed = cast(:CODPED as varchar(7))")});
        jaCab->setParametro(QStringLiteral("CODPED"), codPed);
        jaCab->open();
        if (jaConf->campo(QStringLiteral("N")).asInteger() > 0 || jaCab->campo(QStringLiteral("N")).asInteger() > 0) {
            g->desfaz();
            return res(ResultadoRegra::recusa(QString::fromUtf8(MsgJaTemItemConfirmado)));
        }
        // Every slot of every item tested before anything is written (a refusal costs
        // nothing); the stock rows are then taken last, for the debit and the commit only
        // (GravaItensConfirmadosEm), and a product they no longer cover refuses with what
        // this test says of the rows as they stand then.
        std::vector<Exato> fatores;
        // The stock rows of the order's items, read in one statement (from the items to their
        // rows; an item's row found again by its codes).
        QStringList selEstoque = estoque::SelectComNomes(QStringLiteral("PAEstoque"), estoque::Material::ProdutoAcabado);
        selEstoque[0].replace(QStringLiteral(" from PAEstoque a"),
                              (lote ? QStringLiteral(" from PAPedItemL i") : QStringLiteral(" from PAPedItem i"))
                                  + QStringLiteral(" join PAEstoque a on (a.CodProd = i.CodProd and a.CodCor = i.CodCor "
                                                   "and a.CodTipo = i.CodTipo)"));
        selEstoque << QStringLiteral("and i.Flag <> 3") << QStringLiteral("and i.CodPed = cast(:CODPED as varchar(7))");
        db::DataSet *est = g->consulta(selEstoque);
        est->setParametro(QStringLiteral("CODPED"), codPed);
        // A code as the database compares it (trailing blanks do not count).
        const auto codigo = [](db::DataSet *ds, const char *campo) {
            QString c = Txt(ds, campo);
            while (c.endsWith(QLatin1Char(' ')))
                c.chop(1);
            return c;
        };
        const QStringList chaveEstoque{QStringLiteral("CODPROD"), QStringLiteral("CODCOR"), QStringLiteral("CODTIPO")};
        // The refusal of the first item the stock does not cover ("" when it covers all).
        auto testaEstoque = [&](bool informa) -> QString {
            fatores.clear();
            antesDaRecusa = ResultadoRegra();
            std::map<std::array<QString, 3>, QVariantList> linhas;   // codes -> the row's own codes
            if (baixa) {
                est->close();
                est->open();
                for (est->first(); !est->eof(); est->next())
                    linhas.emplace(std::array<QString, 3>{codigo(est, "CODPROD"), codigo(est, "CODCOR"), codigo(est, "CODTIPO")},
                                   QVariantList{est->campo(chaveEstoque[0]).valor(), est->campo(chaveEstoque[1]).valor(),
                                                est->campo(chaveEstoque[2]).valor()});
            }
            int i = 0;
            for (itens->first(); !itens->eof(); itens->next(), ++i) {
                const QString grade = Txt(itens, "GRADE");
                Exato fator = Exato(1);
                if (baixa) {
                    const auto linha =
                        linhas.find({codigo(itens, "CODPROD"), codigo(itens, "CODCOR"), codigo(itens, "CODTIPO")});
                    if (linha == linhas.end() || !est->locate(chaveEstoque, linha->second))
                        return bloco(itens, "CORTIPO", d.comGrade, grade)
                               + QStringLiteral("Produto não localizado no estoque.  Confirmação cancelada.");
                    const ResultadoRegraCom<Exato> f = FatorUnidade(d.comGrade, d.codCliente, Txt(est, "CODPROD"),
                                                                    Txt(est, "CODTIPO"), Txt(est, "UNID"), Txt(itens, "UNID"));
                    antesDaRecusa = f;
                    fator = f.valor;
                    if (!f || fator.ehZero())
                        return bloco(est, "COR", d.comGrade, grade) + QStringLiteral("Confirmação do produto cancelada");
                    for (int s = 1; s <= QtSlots; ++s) {
                        const Fixo q = (fator * estoque::ValorSlot(itens, s)).arredonda(4);
                        if (q > estoque::ValorSlot(est, s))
                            return bloco(est, "COR", d.comGrade, grade)
                                   + QStringLiteral("Produto não tem estoque suficiente.  Confirmação cancelada.");
                    }
                }
                fatores.push_back(fator);
                if (informa && d.verificado)
                    d.verificado(i + 1);
            }
            return QString();
        };
        recusa = testaEstoque(true);
        if (!recusa.isEmpty()) {
            g->desfaz();
            return res(ResultadoRegra::recusa(recusa).depoisDe(antesDaRecusa));
        }
        db::DataSet *gen = g->consulta({QStringLiteral("select gen_id(Gen_PAPedC, 1) as ID from rdb$database")});
        gen->open();
        const int id = gen->campo(QStringLiteral("ID")).asInteger();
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
        bool doEstoque = false;
        const ResultadoRegra gravados = GravaItensConfirmadosEm(*g, confirmados, d.comGrade, d.dia, &doEstoque);
        if (!gravados.feito()) {
            // The first item the stock rows no longer cover, as the test above words it
            // (the rows read again as they stand now), else as the item's own check does.
            if (doEstoque) {
                itens->open();
                recusa = testaEstoque(false);
            }
            g->desfaz();
            if (!recusa.isEmpty())
                return res(ResultadoRegra::recusa(recusa).depoisDe(antesDaRecusa));
            return res(gravados);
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
