/*
 * Undoes confirmed quantities, either part of one item (Devolve) or a whole confirmation
 * (CancelaConfirmacao). Both lock the order, read the confirmation header, check what could refuse
 * the operation, and then change the item and stock rows through one GravacaoConjunta, confirmed
 * at the end. They share estorna, which moves quantities back to stock using the factor their
 * checks worked out. A refusal rolls back and returns its message, while a RegistroAlterado thrown
 * on the way rolls back and returns a conflict.
 */
#include "confirmation/devolucao_regras.h"

#include "core/db/campo.h"
#include "core/db/dataset.h"
#include "core/modulos/modulo_dados.h"
#include "core/modulos/modulos.h"
#include "finance/financeiro_regras.h"
#include "core/db/gravacao_conjunta.h"
#include "catalogue/regras_estoque.h"
#include "confirmation/regras_apoio_conf.h"

#include <memory>

namespace vx::confirmacao {

namespace {

using apoio_conf::NovaGravacao;
using apoio_conf::AbreConsulta;
using apoio_conf::Txt;

// Gives f x q back to the stock row and takes it off the exit row of the day, when it exists.
void estorna(db::GravacaoConjunta &g, db::DataSet *est, const QVariantMap &k, const QDate &dia, bool comGrade,
             const Exato &f, const Quantidades &qt)
{
    // The caller must already have est open on the item's locked row. The exit row is searched
    // with the same item keys plus the day, and with or without grid according to comGrade.
    db::DataSet *saida = g.conjunto(FModulePA->IBDSPASaida);
    QVariantMap p = k;
    p.insert(QStringLiteral("DTLANC"), dia);
    AbreConsulta(saida,
         estoque::SelectComNomes(QStringLiteral("PASaida"), estoque::Material::ProdutoAcabado)
             + estoque::CondicoesItemPA()
             + QStringList{comGrade ? QStringLiteral("and a.Grade = 'Sim'") : QStringLiteral("and a.Grade <> 'Sim'"),
                           QStringLiteral("and a.DtLanc = :DTLANC"), QStringLiteral("order by a.Codigo")},
         p);
    if (!saida->isEmpty())
        saida->edit();
    est->edit();
    for (int n = 1; n <= QtSlots; ++n) {
        // Rounded once to four decimals and then used for both rows, so stock gains exactly what
        // the exit row loses. With f = 0.5 and 3 returned, stock gets 1.5 and the exit row -1.5;
        // with f = 1 the quantity goes over as it is.
        const Fixo q = (f * qt[size_t(n - 1)]).arredonda(4);
        if (q.ehZero())
            continue;
        estoque::SomaSlot(est, n, q);
        if (!saida->isEmpty())
            estoque::SomaSlot(saida, n, -q);
    }
    if (!saida->isEmpty())
        g.grava(saida);
    g.grava(est);
}

} // namespace

// Checks everything that can refuse the return first, then writes the item, the returned row, the
// stock and the header totals in that order. Without grid the slots above the first must come as
// zero: only slot 1 is compared with the item, but estorna goes through all of them.
ResultadoRegra Devolve(const Devolucao &d, db::Conexao *conexao)
{
    const bool baixa = ConfirmacaoBaixaEstoque();
    std::unique_ptr<db::GravacaoConjunta> g = NovaGravacao(conexao);
    QString recusa;
    // Rolls back before the refusal is returned, so no lock is held while the user reads the
    // message. An earlier result, such as the one from FatorUnidade, is chained to the refusal.
    auto recusaCom = [&](const QString &m, const ResultadoRegra &antes = ResultadoRegra()) {
        g->desfaz();
        return ResultadoRegra::recusa(m).depoisDe(antes);
    };
    try {
        BloqueiaPedidoEm(*g, d.codPed);
        // A negative return would pass the "more than confirmed" test below and then raise the
        // confirmed quantity instead of lowering it.
        for (const Fixo &q : d.qt)
            if (q < Fixo())
                return recusaCom(QStringLiteral("Quantidade informada não pode ser negativa.  Devolução cancelada."));
        const QVariantMap k = estoque::ParametrosItemPA(d.codProd, d.codCor, d.codTipo);
        db::DataSet *est = g->conjunto(FModulePA->IBDSPAEstoque);
        // The stock row is needed even when confirmations don't debit stock, because the returned
        // row takes its codes and product name from it.
        if (!estoque::BloqueiaEstoquePA(*g, est, k))
            return recusaCom(QStringLiteral("Produto não localizado no estoque.  Devolução cancelada."));
        db::DataSet *cab = g->conjunto(FModulePA->IBDSPAPedC);
        AbreConsulta(cab, {QStringLiteral("select * from PAPedC where Flag <> 3"), QStringLiteral("and Codigo = cast(:C as varchar(2))"),
                   QStringLiteral("and CodPed = cast(:P as varchar(7))")},
             {{QStringLiteral("C"), d.codConf.trimmed()}, {QStringLiteral("P"), d.codPed.trimmed()}});
        // The screen tested this when the confirmation was chosen, but another station may have
        // deleted it or issued its fiscal document since, so it is tested again under the lock and
        // treated as a conflict.
        if (cab->isEmpty() || !Txt(cab, "CODDF").trimmed().isEmpty())
            throw db::RegistroAlterado();
        // The exit row to correct is the one of the confirmation's date, not today's.
        const QDate dtConf = cab->campo(QStringLiteral("DTCONF")).asDate();
        db::DataSet *item = g->conjunto(FModulePA->IBDSPAPedItemC);
        QVariantMap pi = k;
        pi.insert(QStringLiteral("C"), d.codConf.trimmed());
        pi.insert(QStringLiteral("P"), d.codPed.trimmed());
        // Codes are compared in upper case, so the case typed doesn't matter. The grade is part of
        // the key only with grid.
        QStringList sqlItem{QStringLiteral("select * from PAPedItemC a where a.Flag <> 3"),
                            QStringLiteral("and a.CodConf = cast(:C as varchar(2))"),
                            QStringLiteral("and a.CodPed = cast(:P as varchar(7))"),
                            QStringLiteral("and upper(a.CodProd) = upper(cast(:CODPROD as varchar(15)))"),
                            QStringLiteral("and upper(a.CodCor) = upper(cast(:CODCOR as varchar(3)))"),
                            QStringLiteral("and upper(a.CodTipo) = upper(cast(:CODTIPO as varchar(3)))")};
        if (d.comGrade) {
            sqlItem << QStringLiteral("and upper(a.Grade) = upper(cast(:G as varchar(6)))");
            pi.insert(QStringLiteral("G"), d.grade.trimmed());
        }
        AbreConsulta(item, sqlItem, pi);
        if (item->isEmpty())
            return recusaCom(QStringLiteral("Item não localizado na confirmação do pedido.  Devolução cancelada."));
        const int nSlots = d.comGrade ? QtSlots : 1;
        // Stays true only if each slot returns exactly what is confirmed. Confirmed 10 and 5 with
        // 10 and 5 returned deletes the item; with 10 and 3 returned the row stays with 0 and 2.
        bool tudo = true;
        for (int n = 1; n <= nSlots; ++n) {
            const Fixo conf = estoque::ValorSlot(item, n), q = d.qt[size_t(n - 1)];
            if (q != conf)
                tudo = false;
            // Stops at the first slot asking for more than was confirmed, before any row has been
            // changed.
            if (q > conf) {
                QString m;
                if (d.comGrade)
                    m = QStringLiteral("Tamanho : ") + d.nomesTamanho.value(n - 1) + QStringLiteral("\r");
                return recusaCom(m + QStringLiteral("Qt. Confirmado : ") + conf.paraTexto()
                                 + QStringLiteral("\rQt. Informada : ") + q.paraTexto()
                                 + QStringLiteral("\r\rQuantidade informada é superior a quantidade confirmada no "
                                                  "pedido.  Devolução cancelada."));
            }
        }
        // Sizes are returned one to one. Without grid the item may be in another unit than the
        // stock, and the factor converts it, which matters only if stock was debited.
        Exato f = Exato(1);
        if (baixa && !d.comGrade) {
            const ResultadoRegraCom<Exato> fator = FatorUnidade(false, d.codCliente, Txt(est, "CODPROD"),
                                                                Txt(est, "CODTIPO"), Txt(est, "UNID"), Txt(item, "UNID"));
            // A zero factor is refused like a failed one, since the item would leave the
            // confirmation and nothing would go back to stock.
            if (!fator || fator.valor.ehZero())
                return recusaCom(QStringLiteral("Exclusão cancelada"), fator);
            f = fator.valor;
        }
        if (tudo) {
            g->marcaExcluido(item);
        } else {
            item->edit();
            for (int n = 1; n <= nSlots; ++n)
                if (!d.qt[size_t(n - 1)].ehZero())
                    estoque::SomaSlot(item, n, -d.qt[size_t(n - 1)]);
            g->grava(item);
        }
        // The returned row of the item: later returns add to it.
        db::DataSet *dev = g->conjunto(FModulePA2->IBDSPAPedItemD);
        // Same conditions and parameters as the item's query with only the table changed, so both
        // rows are found by the same key.
        QStringList sqlDev = sqlItem;
        sqlDev[0] = QStringLiteral("select * from PAPedItemD a where a.Flag <> 3");
        AbreConsulta(dev, sqlDev, pi);
        // The first return of an item creates its row, with the codes as the stock row spells them
        // rather than as typed.
        if (dev->isEmpty()) {
            dev->append();
            dev->campo(QStringLiteral("CODCONF")).setAsString(d.codConf.trimmed());
            dev->campo(QStringLiteral("CODPED")).setAsString(d.codPed.trimmed());
            dev->campo(QStringLiteral("CODPROD")).setAsString(Txt(est, "CODPROD"));
            dev->campo(QStringLiteral("PROD")).setAsString(Txt(est, "PROD"));
            dev->campo(QStringLiteral("CODCOR")).setAsString(Txt(est, "CODCOR"));
            dev->campo(QStringLiteral("CODTIPO")).setAsString(Txt(est, "CODTIPO"));
            dev->campo(QStringLiteral("GRADE")).setAsString(d.comGrade ? d.grade.trimmed() : QString());
        } else {
            dev->edit();
        }
        // Adds to what the row already has: 2 returned earlier and 3 now make 5.
        for (int n = 1; n <= nSlots; ++n)
            if (!d.qt[size_t(n - 1)].ehZero())
                estoque::SomaSlot(dev, n, d.qt[size_t(n - 1)]);
        g->grava(dev);
        if (baixa)
            estorna(*g, est, k, dtConf, d.comGrade, f, d.qt);
        // Totals are taken through the same transaction and after the item was written, so they
        // already leave out what was returned.
        const Totais t = TotaisConfirmacaoEm(*g, d.codConf, d.codPed);
        GravaCabecalhoEm(*g, d.codConf, d.codPed, t, std::nullopt, QDate());
        g->confirma();
        return ResultadoRegra();
    } catch (const db::RegistroAlterado &) {
        g->desfaz();
        return ResultadoRegra::conflito();
    }
}

// Works in two passes over the items: the first locks stock rows and works out factors, and may
// still refuse; the second gives the quantities back. The items are deleted after that and the
// header last.
ResultadoRegra CancelaConfirmacao(const Cancelamento &c, db::Conexao *conexao)
{
    const bool baixa = ConfirmacaoBaixaEstoque();
    std::unique_ptr<db::GravacaoConjunta> g = NovaGravacao(conexao);
    auto recusaCom = [&](const QString &m, bool cuidado, const ResultadoRegra &antes = ResultadoRegra()) {
        g->desfaz();
        return ResultadoRegra::recusa(m, cuidado ? TipoMsg::Cuidado : TipoMsg::Erro).depoisDe(antes);
    };
    try {
        BloqueiaPedidoEm(*g, c.codPed);
        db::DataSet *cab = g->conjunto(FModulePA->IBDSPAPedC);
        AbreConsulta(cab, {QStringLiteral("select * from PAPedC where Flag <> 3"), QStringLiteral("and Codigo = cast(:C as varchar(2))"),
                   QStringLiteral("and CodPed = cast(:P as varchar(7))")},
             {{QStringLiteral("C"), c.codConf.trimmed()}, {QStringLiteral("P"), c.codPed.trimmed()}});
        if (cab->isEmpty() || !Txt(cab, "CODDF").trimmed().isEmpty())
            throw db::RegistroAlterado();
        const QDate dtConf = cab->campo(QStringLiteral("DTCONF")).asDate();
        // Receivables and cheques alike: all deleted, or none when one moved on.
        const QString recusa = ExcluiVinculadosEm(*g, financeiro::CodVinc(c.codPed, c.codConf));
        if (!recusa.isEmpty())
            return recusaCom(recusa, true);
        db::DataSet *itens = g->conjunto(FModulePA->IBDSPAPedItemC);
        AbreConsulta(itens, {QStringLiteral("select a.*, b.Tipo as CorTipo, d.Tipo as CorGrade, c.Tipo as Tipo from PAPedItemC a"),
                     QStringLiteral("left outer join Cor b on (b.Codigo = a.CodCor and b.Flag <> 3)"),
                     QStringLiteral("left outer join TipCalc c on (c.Codigo = a.CodTipo and c.Flag <> 3)"),
                     QStringLiteral("left outer join CorGrade d on (d.Codigo = a.CodCor and d.Grade = a.Grade and d.Flag <> 3)"),
                     QStringLiteral("where a.Flag <> 3"), QStringLiteral("and a.CodConf = cast(:C as varchar(2))"),
                     QStringLiteral("and a.CodPed = cast(:P as varchar(7))"), QStringLiteral("order by a.Codigo")},
             {{QStringLiteral("C"), c.codConf.trimmed()}, {QStringLiteral("P"), c.codPed.trimmed()}});
        // Every item's stock row and unit factor before anything of the stock changes.
        std::vector<Exato> fatores;
        db::DataSet *est = g->conjunto(FModulePA->IBDSPAEstoque);
        int i = 0;
        // fatores gets one entry per item in the order of the list, and the second pass reads it
        // by the same position. Both passes must therefore walk the items alike, and an item that
        // needs no conversion still adds its factor of 1.
        for (itens->first(); !itens->eof(); itens->next(), ++i) {
            Exato f = Exato(1);
            if (baixa) {
                const QVariantMap k =
                    estoque::ParametrosItemPA(Txt(itens, "CODPROD"), Txt(itens, "CODCOR"), Txt(itens, "CODTIPO"));
                // The message describes the item from its own row, because no stock row was found
                // to take the names from.
                if (!estoque::BloqueiaEstoquePA(*g, est, k))
                    return recusaCom(BlocoItem(Txt(itens, "CODPROD"), Txt(itens, "PROD"), Txt(itens, "CODCOR"),
                                               Txt(itens, "Cor"), Txt(itens, "CODTIPO"), Txt(itens, "TIPO"), nullptr)
                                         + QStringLiteral("Produto não localizado no estoque.  Rotina cancelada."),
                                     false);
                if (!c.comGrade) {
                    const ResultadoRegraCom<Exato> fator = FatorUnidade(false, c.codCliente, Txt(est, "CODPROD"),
                                                                        Txt(est, "CODTIPO"), Txt(est, "UNID"), Txt(itens, "UNID"));
                    if (!fator || fator.valor.ehZero())
                        return recusaCom(BlocoItem(Txt(est, "CODPROD"), Txt(est, "PROD"), Txt(est, "CODCOR"),
                                                   Txt(est, "COR"), Txt(est, "CODTIPO"), Txt(est, "TIPO"), nullptr)
                                             + QStringLiteral("Rotina cancelada"),
                                         false, fator);
                    f = fator.valor;
                }
            }
            fatores.push_back(f);
            // The callbacks are optional and get the number of items done so far, starting at 1.
            if (c.verificado)
                c.verificado(i + 1);
        }
        std::vector<int> codigos;
        i = 0;
        for (itens->first(); !itens->eof(); itens->next(), ++i) {
            if (baixa) {
                const QVariantMap k =
                    estoque::ParametrosItemPA(Txt(itens, "CODPROD"), Txt(itens, "CODCOR"), Txt(itens, "CODTIPO"));
                Quantidades qt{};
                for (int n = 1; n <= QtSlots; ++n)
                    qt[size_t(n - 1)] = estoque::ValorSlot(itens, n);
                // est is shared by all items and was left on the last one by the first pass, so it
                // is opened again for this item before estorna writes to it.
                if (estoque::BloqueiaEstoquePA(*g, est, k))
                    estorna(*g, est, k, dtConf, c.comGrade, fatores[size_t(i)], qt);
            }
            // The codes are set aside because the deletion below opens the same item table again,
            // one row at a time, and can't depend on the list still being there.
            codigos.push_back(itens->campo(QStringLiteral("CODIGO")).asInteger());
        }
        db::DataSet *um = g->conjunto(FModulePA->IBDSPAPedItemC);
        i = 0;
        for (int codigo : codigos) {
            AbreConsulta(um, {QStringLiteral("select * from PAPedItemC where Flag <> 3 and Codigo = :CODIGO")},
                 {{QStringLiteral("CODIGO"), codigo}});
            // An item gone since the list was read means another station changed the confirmation;
            // the conflict undoes the stock and the receivables as well.
            if (um->isEmpty())
                throw db::RegistroAlterado();
            g->marcaExcluido(um);
            if (c.cancelado)
                c.cancelado(++i);
        }
        g->marcaExcluido(cab);
        g->confirma();
        return ResultadoRegra();
    } catch (const db::RegistroAlterado &) {
        g->desfaz();
        return ResultadoRegra::conflito();
    }
}

} // namespace vx::confirmacao
