/*
 * Builds the SQL pieces that choose the orders of a report, and computes what is still unconfirmed
 * of an item. SelecaoRelPedidos appends " and ..." fragments and their values side by side, so the
 * question marks and the parameters must keep the same order. The fragments name the order table
 * by the alias a, which a statement using them has to provide. PedidosSelecionados shows the
 * intended use, and RestantePedido is plain arithmetic without the database.
 */
#include "sales/rel_pedidos_periodo_regras.h"

#include "core/db/conexao.h"
#include "core/modulos/tfmodule.h"
#include "sales/linha_producao_regras.h"

namespace vx::vendas {

namespace {

void rpFaixaNumero(const QString &coluna, const QString &a, const QString &b, SelecaoRelPed &s)
{
    // Text that does not parse as a number counts as an absent limit. With "12" and an empty end
    // the condition is ">= 12"; with neither limit valid nothing is added.
    bool okA = false, okB = false;
    const qint64 va = a.trimmed().toLongLong(&okA), vb = b.trimmed().toLongLong(&okB);
    if (okA && okB) {
        s.condicao += QStringLiteral(" and ") + coluna + QStringLiteral(" between ? and ?");
        s.params << va << vb;
    } else if (okA) {
        s.condicao += QStringLiteral(" and ") + coluna + QStringLiteral(" >= ?");
        s.params << va;
    } else if (okB) {
        s.condicao += QStringLiteral(" and ") + coluna + QStringLiteral(" <= ?");
        s.params << vb;
    }
}

void rpFaixaNome(const QString &coluna, const QString &a, const QString &b, SelecaoRelPed &s)
{
    if (!a.trimmed().isEmpty()) {
        s.condicao += QStringLiteral(" and ") + coluna + QStringLiteral(" >= ?");
        s.params << a.trimmed();
    }
    if (!b.trimmed().isEmpty()) {
        s.condicao += QStringLiteral(" and ") + coluna + QStringLiteral(" <= ?");
        // The suffix lets the final name take in longer names that begin with it: a limit of ANA
        // becomes ANAzzz, which also reaches ANABELA.
        s.params << b.trimmed() + QStringLiteral("zzz");
    }
}

} // namespace

SelecaoRelPed SelecaoRelPedidos(FaixaRelPed faixa, const QString &inicial, const QString &final_,
                                const QDate &dtInicial, const QDate &dtFinal, StatusRelPed status, bool comGrade)
{
    SelecaoRelPed s;
    s.condicao = comGrade ? QStringLiteral(" and a.Grade = 'Sim'") : QStringLiteral(" and a.Grade <> 'Sim'");
    if (status == StatusRelPed::NaoConfirmados)
        s.condicao += QStringLiteral(" and not exists ( select b.CodPed from PAPedC b where b.CodPed = a.Codigo and b.Flag <> 3 )");
    else if (status == StatusRelPed::Confirmados)
        s.condicao += QStringLiteral(" and exists ( select b.CodPed from PAPedC b where b.CodPed = a.Codigo and b.Flag <> 3 )");
    switch (faixa) {
    case FaixaRelPed::Numero:
        s.condicao += CondicaoNumeroPedido(QStringLiteral("a.Codigo"), inicial, final_, s.params);
        // The code is padded so that text sorts as numbers: 9 and 10 become 0000000009 and
        // 0000000010, where the bare text would put 10 first.
        s.ordem = QStringLiteral("order by lpad(trim(a.Codigo), 10, '0')");
        break;
    case FaixaRelPed::CodVend:
        rpFaixaNumero(QStringLiteral("a.CodVend"), inicial, final_, s);
        s.ordem = QStringLiteral("order by a.CodVend, a.Codigo");
        break;
    case FaixaRelPed::Vend:
        rpFaixaNome(QStringLiteral("a.Vend"), inicial, final_, s);
        s.ordem = QStringLiteral("order by a.Vend, a.Codigo");
        break;
    case FaixaRelPed::CodCliente:
        rpFaixaNumero(QStringLiteral("a.CodCliente"), inicial, final_, s);
        s.ordem = QStringLiteral("order by a.CodCliente, a.Codigo");
        break;
    case FaixaRelPed::Cliente:
        rpFaixaNome(QStringLiteral("a.Cliente"), inicial, final_, s);
        s.ordem = QStringLiteral("order by a.Cliente, a.Codigo");
        break;
    case FaixaRelPed::Lote:
        rpFaixaNumero(QStringLiteral("a.Lote"), inicial, final_, s);
        s.ordem = QStringLiteral("order by a.Lote, a.Codigo");
        break;
    }
    // An invalid date means no limit on that side; both limits are inclusive.
    if (dtInicial.isValid()) {
        s.condicao += QStringLiteral(" and a.DtPedido >= ?");
        s.params << dtInicial;
    }
    if (dtFinal.isValid()) {
        s.condicao += QStringLiteral(" and a.DtPedido <= ?");
        s.params << dtFinal;
    }
    return s;
}

QStringList PedidosSelecionados(const SelecaoRelPed &s)
{
    QStringList r;
    for (const QVariantList &x : FModule->conexao()->linhas(
             QStringLiteral("select a.Codigo from PAPed a where a.Flag <> 3") + s.condicao + QLatin1Char(' ') + s.ordem,
             s.params))
        r << x.at(0).toString().trimmed();
    return r;
}

QString TabelaItensRelPed(bool temLote)
{
    return temLote ? QStringLiteral("PAPedItemL") : QStringLiteral("PAPedItem");
}

RestanteRelPed RestantePedido(const QtSlots &pedido, const std::vector<QtSlots> &confirmados)
{
    RestanteRelPed r;
    // Starts from the ordered slots and takes off the confirmations one by one. The total is
    // summed afterwards, so a negative slot lowers it: slots 3 and -1 give 2.
    r.qt = pedido;
    for (const QtSlots &c : confirmados)
        for (int n = 0; n < SlotsCor; ++n)
            r.qt[n] -= c[n];
    for (const Fixo &v : r.qt)
        r.total += v;
    return r;
}

} // namespace vx::vendas
