/*
 * Takes an order from a typed or listed code to its header, checks its grid kind, and handles the
 * receipts, cheques and documents tied to its confirmations. SaidaPedido tries LePedido on the
 * field's text and falls back to the lookup list; the two Confere functions then compare what was
 * read with the form's grid mode. FinalizaConfirmacao and LiberaVinculadosConf chain steps that
 * each can stop the rest, so their order matters. The lookup callback is the one piece of state
 * kept here, and the row reads go through FModule's connection.
 */
#include "confirmation/conf_item.h"

#include "core/controle.h"
#include "core/db/conexao.h"
#include "core/mensagens.h"
#include "core/modulos/modulo_dados.h"
#include "core/modulos/modulos.h"
#include "confirmation/servicos_confirmacao.h"
#include "core/usecundaria.h"
#include "finance/financeiro_regras.h"

namespace vx::confirmacao {

namespace {
// Being a function-local static, the callback is built on first use, so it can be set at program
// start whatever order the source files are initialised in.
EscolhaPedido &escolha()
{
    static EscolhaPedido e;
    return e;
}
} // namespace

// Replaces any earlier callback. Passing an empty one takes the list away, and SaidaPedido goes
// back to its message.
void DefineEscolhaPedido(EscolhaPedido e)
{
    escolha() = std::move(e);
}

// An unset callback and an abandoned list both give an empty string, so SaidaPedido tests
// escolha() itself to tell them apart. The test here is needed because calling an empty
// std::function throws.
QString EscolhePedidoNaLista(bool comGrade)
{
    return escolha() ? escolha()(comGrade).trimmed() : QString();
}

// An order whose Flag is 3 counts as not found.
std::optional<PedidoLido> LePedido(const QString &codigo)
{
    const auto linhas = FModule->conexao()->linhas(
        QStringLiteral("select Codigo, DtPedido, CodVend, Vend, PJ, CodCliente, Cliente, Pgto, VrBruto, VrLiq, Grade, "
                       "coalesce(Lote, 0), CodPgto from PAPed where Flag <> 3 and Codigo = cast(? as varchar(7))"),
        {codigo.trimmed()});
    if (linhas.empty())
        return std::nullopt;
    // Columns are taken by position, so a change to the select list must be matched in these
    // indexes.
    const QVariantList &r = linhas[0];
    PedidoLido p;
    p.codigo = r[0].toString().trimmed();
    p.data = r[1].toDate();
    p.codVend = r[2].toString();
    p.vend = r[3].toString();
    p.pj = r[4].toString().trimmed() == QLatin1String("Sim");
    p.codCliente = r[5].toString();
    p.cliente = r[6].toString();
    p.pgto = r[7].toString();
    p.vrBruto = FixoDe(r[8]);
    p.vrLiq = FixoDe(r[9]);
    p.grade = r[10].toString().trimmed() == QLatin1String("Sim");
    // No lot number (null or 0): the order has no production lot.
    p.lote = r[11].toInt() == 0 ? QString() : r[11].toString().trimmed();
    p.codPgto = r[12].toString().trimmed();
    return p;
}

// A typed " 0042 " is looked up and shown as "42". The list opens for an empty or unknown code,
// but not for text that fails the integer check.
std::optional<PedidoLido> SaidaPedido(QLineEdit *ed, bool comGrade)
{
    QString cod = ed->text().trimmed();
    if (!cod.isEmpty()) {
        if (!ValidaInteiro(cod, true))
            return std::nullopt;
        cod = QString::number(cod.toLongLong());
        ed->setText(cod);
    }
    std::optional<PedidoLido> p = cod.isEmpty() ? std::nullopt : LePedido(cod);
    if (!p) {
        // Without the lookup list an order can only be typed: say why the focus stays.
        if (!escolha()) {
            MsgErro(cod.isEmpty() ? QStringLiteral("Tem que ser informado o pedido")
                                  : QStringLiteral("Número do Pedido : ") + cod + QStringLiteral("\rPedido não localizado."));
            return std::nullopt;
        }
        const QString escolhido = EscolhePedidoNaLista(comGrade);
        if (escolhido.isEmpty())
            return std::nullopt;
        // The chosen code goes through the same read as a typed one, so the caller gets a full
        // header in both cases.
        p = LePedido(escolhido);
        if (!p)
            return std::nullopt;
    }
    ed->setText(p->codigo);
    return p;
}

// Judges by the flag in the order's header, with no query; ConferePrimeiroItem makes the similar
// check on the item rows.
bool ConfereTipoGrade(const PedidoLido &p, bool comGrade, const QString &acao)
{
    if (!comGrade && p.grade) {
        MsgCuidado(QStringLiteral("Pedido lançado com grade.\r\r") + acao);
        return false;
    }
    if (comGrade && !p.grade) {
        MsgCuidado(QStringLiteral("Pedido lançado sem grade.\r\r") + acao);
        return false;
    }
    return true;
}

// The Lote control setting decides which item table is read. An order with no items passes, and a
// blank or null Grade in the first row counts as no grid. The outer joins serve the ordering and
// keep items that have no colour or type row.
bool ConferePrimeiroItem(const QString &codPed, bool comGrade)
{
    const QString tabela = Controle::SimDoControle(QStringLiteral("Lote")) ? QStringLiteral("PAPedItemL") : QStringLiteral("PAPedItem");
    const auto linhas = FModule->conexao()->linhas(
        QStringLiteral("select first 1 a.Grade from ") + tabela
            + QStringLiteral(" a left outer join Cor b on (b.Codigo = a.CodCor and b.Flag <> 3) "
                             "left outer join TipCalc c on (c.Codigo = a.CodTipo and c.Flag <> 3) "
                             "where a.Flag <> 3 and a.CodPed = cast(? as varchar(7)) "
                             "order by a.Prod, b.Tipo, c.Tipo, a.Grade"),
        {codPed.trimmed()});
    if (linhas.empty())
        return true;
    const bool temGrade = !linhas[0][0].toString().trimmed().isEmpty();
    if (!comGrade && temGrade) {
        MsgErro(QStringLiteral("Pedido retirado com opção de grade"));
        return false;
    }
    if (comGrade && !temGrade) {
        MsgErro(QStringLiteral("Pedido retirado sem opção de grade"));
        return false;
    }
    return true;
}

// When there is no header row, v keeps the caller's values, so pass it freshly built, as
// MostraVolumes does, to get zeros and blanks. Null decimals are read as zero.
void LeVolumes(const QString &codConf, const QString &codPed, Volumes &v, bool &existe)
{
    const auto linhas = FModule->conexao()->linhas(
        QStringLiteral("select QtVol, PesoVol, UnidVol, QtExp, VrExp from PAPedC where Flag <> 3 "
                       "and Codigo = cast(? as varchar(2)) and CodPed = cast(? as varchar(7))"),
        {codConf.trimmed(), codPed.trimmed()});
    existe = !linhas.empty();
    if (!existe)
        return;
    v.qtVol = linhas[0][0].toInt();
    v.pesoVol = linhas[0][1].isNull() ? Fixo() : linhas[0][1].value<Fixo>();
    v.unidVol = linhas[0][2].toString();
    v.qtExp = linhas[0][3].toInt();
    v.vrExp = linhas[0][4].isNull() ? Fixo() : linhas[0][4].value<Fixo>();
}

// Fifteen significant digits hide binary rounding noise and drop trailing zeros: 12.50 gives
// "12,5" and 3.0 gives "3".
QString TextoVolume(double v)
{
    return QString::number(v, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

void FinalizaConfirmacao(const QString &codConf, const QString &codPed)
{
    // A confirmation whose fiscal document was issued is settled: neither the document nor a
    // payment is offered again (both would only be refused).
    if (const std::optional<Cabecalho> cab = LeCabecalho(codConf, codPed); cab && !cab->codDF.isEmpty())
        return;
    // The payment check comes before the document offer, so a refusal here stops both the document
    // and the payment form.
    if (!MostraResultado(VerificaPgtoVinc(codConf, codPed, false)))
        return;
    const bool emitido = servicos::OfereceDFConf(codConf, codPed);
    if (!emitido)
        MostraResultado(GeraRecVinc(codConf, codPed, false));
}

void ListaConfirmacao(const QString &codPed, const QString &codConf)
{
    servicos::ListaConf(codPed, codConf);
}

// Parameter order varies among these helpers: order first here and in CodVinc, confirmation first
// in ExcluiVinculados and GeraRecVinc. All are QString, so the compiler won't notice a swap.
bool LiberaVinculadosConf(const QString &codPed, const QString &codConf, const TextosVinculadosConf &t)
{
    if (Controle::SimDoControle(QStringLiteral("PAPedGerarDoc")))
        return true;
    // Both questions first, then every linked row examined: deleted only when all allow.
    const QString codVinc = financeiro::CodVinc(codPed, codConf);
    const Vinculados v = ContaVinculados(codVinc);
    const QString cabMsg = QStringLiteral("Número do Pedido : ") + codPed + QStringLiteral("\rNúmero da Confirmação : ")
                           + codConf + QStringLiteral("\r\r");
    // A question is asked just for a kind that exists: with 2 receipts and 0 cheques, the cheque
    // one is skipped. Declining either returns before anything is deleted.
    if (v.recebimentos > 0 && !MsgSimNao(cabMsg + t.perguntaRecebimento))
        return false;
    if (v.cheques > 0 && !MsgSimNao(cabMsg + t.perguntaCheque))
        return false;
    if (v.recebimentos + v.cheques > 0) {
        // An empty texto means that no linked row refused. Otherwise recusa.cheque tells which
        // kind did, and so which flag of t picks error or warning.
        const RecusaVinculo recusa = RecusaVinculados(codVinc, t.finalRecebimento, t.finalCheque);
        if (!recusa.texto.isEmpty()) {
            if (recusa.cheque ? t.chequeComoErro : t.recusaComoErro)
                MsgErro(recusa.texto);
            else
                MsgCuidado(recusa.texto);
            return false;
        }
        if (!MostraResultado(ExcluiVinculados(codConf, codPed)))
            return false;
    }
    return true;
}

} // namespace vx::confirmacao
