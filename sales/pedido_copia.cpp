/*
 * Shows one existing order with its items in a read-only grid and copies it into a new order. A
 * typed number or a choice in the order list leads through EdCodPedidoExit to mostra, which fills
 * the fields, records the order in origem_ and has AbreItens load the item rows. origem_ ties
 * display and copy together: while it is empty BtnCopiarClick does nothing. After a copy AbreItens
 * shows the new order while payment and printing are handled, then FormShow blanks the form for
 * the next one. ComGrade is first read when the form is shown, so the caller sets it before that.
 */
#include "sales/pedido_copia.h"

#include "ui_TFPAPedCopia.h"

#include "core/controle.h"
#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/mensagens.h"
#include "core/modulos/calculos.h"
#include "core/modulos/modulos.h"
#include "sales/servicos_vendas.h"
#include "core/relogio.h"
#include "core/ui/campos.h"
#include "core/usecundaria.h"
#include "core/usecundaria_dados.h"
#include "sales/entrada_pedido_regras.h"
#include "sales/lista_pedido.h"
#include "sales/pedido_loc.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace vx {

namespace {

} // namespace

TFPAPedCopia::TFPAPedCopia(QWidget *pai)
    : FormBase(pai), ui(new Ui::TFPAPedCopia)
{
    ui->setupUi(this);
    EdCodPedido = findChild<QLineEdit *>(QStringLiteral("EdCodPedido"));
    BtnCopiar = findChild<QPushButton *>(QStringLiteral("BtnCopiar"));
    DBGrdItem = findChild<QTableWidget *>(QStringLiteral("DBGrdItem"));
    DBGrdItem->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QStringList t{QStringLiteral("Cód. Prod."), QStringLiteral("Cód. Cor"), QStringLiteral("Cor"), QStringLiteral("Cód. Tipo"),
                  QStringLiteral("Tipo"), QStringLiteral("Grade"), QStringLiteral("Qt. Grade"), QStringLiteral("Produto")};
    // The grid has 27 columns: 0 to 7 describe the item, 8 to 22 are the 15 size slots and 23 to
    // 26 the totals and prices. FormShow and AbreItens address them by these positions, so a
    // column added here shifts their indexes too.
    for (int n = 1; n <= 15; ++n)
        t << QStringLiteral("Qt%1").arg(n);
    t << QStringLiteral("Qt. Total") << QStringLiteral("Vr. Bruto") << QStringLiteral("Vr. Líq.") << QStringLiteral("Vr. Total");
    DBGrdItem->setColumnCount(int(t.size()));
    DBGrdItem->setHorizontalHeaderLabels(t);
    configuraCampos();
    QPushButton *abandonar = findChild<QPushButton *>(QStringLiteral("BtnAbandonar"));
    defineBotaoAbandonar(abandonar);
    connect(abandonar, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnCopiar, &QPushButton::clicked, this, &TFPAPedCopia::BtnCopiarClick);
    // An empty number has to pass this check, because EdCodPedidoExit answers it by opening the
    // order list.
    regraSaida(EdCodPedido, [this] { return InteiroOuVazio(EdCodPedido); });
    acaoSaida(EdCodPedido, [this] { return EdCodPedidoExit(); });
    // This signal reports focus changes in the whole application, so focoMudou has to filter out
    // those of other windows.
    connect(qApp, &QApplication::focusChanged, this, &TFPAPedCopia::focoMudou);
}

TFPAPedCopia::~TFPAPedCopia()
{
    delete ui;
}

void TFPAPedCopia::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    FormShow();
}

// Going back to the number field from another field of this window starts over once an order is
// shown. Focus that arrives from another window or from none leaves the order in place. FormShow
// itself moves the focus here, but it has emptied origem_ by then, so the reset does not repeat
// itself.
void TFPAPedCopia::focoMudou(QWidget *antigo, QWidget *novo)
{
    if (isVisible() && novo == EdCodPedido && antigo && antigo != EdCodPedido && antigo->window() == this
        && QApplication::focusWidget() == novo && !origem_.isEmpty())
        FormShow();
}

void TFPAPedCopia::FormShow()
{
    findChild<QLabel *>(QStringLiteral("PnlUltCod"))
        ->setText(QStringLiteral("Último Pedido : ") + BuscaMaiorValor(QStringLiteral("Codigo"), QStringLiteral("PAPed"), QStringLiteral("Flag <> 3"), false, false));
    // The sweep covers the date field as well, so today's date can only be written after it.
    for (QLineEdit *e : findChildren<QLineEdit *>())
        e->setText(e->objectName().startsWith(QLatin1String("REd")) ? QStringLiteral("0,00") : QString());
    findChild<QLineEdit *>(QStringLiteral("MEdDtPedido"))->setText(HojeLocal().toString(QStringLiteral("dd/MM/yy")));
    findChild<QRadioButton *>(QStringLiteral("RBtnPJ"))->setChecked(true);
    BtnCopiar->setEnabled(false);
    origem_.clear();
    DBGrdItem->setRowCount(0);
    const QStringList nomes = vendas::NomesTamanhoEstoque();
    // A list shorter than 15 gives empty names here, and a slot without a name is hidden. With the
    // grid on and 12 names, columns 8 to 19 can show and 20 to 22 are hidden.
    for (int n = 0; n < 15; ++n) {
        DBGrdItem->horizontalHeaderItem(8 + n)->setText(nomes.value(n));
        DBGrdItem->setColumnHidden(8 + n, !ComGrade || nomes.value(n).isEmpty());
    }
    DBGrdItem->setColumnHidden(5, !ComGrade);
    DBGrdItem->setColumnHidden(6, !ComGrade);
    EdCodPedido->setFocus();
}

// Returns false when the number is invalid, nothing is chosen in the list or the order cannot be
// read. A valid number that matches no order opens the list, just as an empty field does.
bool TFPAPedCopia::EdCodPedidoExit()
{
    QString t = EdCodPedido->text().trimmed();
    bool achou = false;
    if (!t.isEmpty()) {
        if (!ValidaInteiro(t, true))
            return false;
        // Codigo is compared as text, so leading zeros must go: 000123 becomes 123.
        t = QString::number(t.toLongLong());
        achou = !FModule->conexao()->valor(QStringLiteral("select Codigo from PAPed where Flag <> 3 and Codigo = cast(? as varchar(7))"), {t}).isNull();
    }
    if (!achou) {
        if (!EscolhePedido(ComGrade, this))
            return false;
        // The choice comes back through the shared dataset, which stands on the chosen order.
        t = FModulePA->IBDSPAPed->campo(QStringLiteral("CODIGO")).asString().trimmed();
    }
    return mostra(t);
}

// An order of the other grid kind gives a warning and a reset but still returns true, since the
// entry has been dealt with; false means that no such order was read.
bool TFPAPedCopia::mostra(const QString &codPed)
{
    const auto r = FModule->conexao()->linhas(
        QStringLiteral("select Codigo, CodTabela, NumOrdem, Pgto, Tipo, CodVend, Vend, CodCliente, Cliente, Obs, PJ, Comiss,"
                       " VrLiq, VrBruto, Grade from PAPed where Flag <> 3 and Codigo = cast(? as varchar(7))"),
        {codPed});
    if (r.empty())
        return false;
    // The indexes below follow the select list, from p[0] for Codigo to p[14] for Grade, so both
    // must change together.
    const QVariantList &p = r[0];
    const bool grade = p[14].toString().trimmed() == QLatin1String("Sim");
    if (grade != ComGrade) {
        MsgCuidado(grade ? QStringLiteral("Pedido já lançado com grade.") : QStringLiteral("Pedido já lançado sem grade."));
        FormShow();
        return true;
    }
    auto poe = [this](const char *nome, const QString &v) { findChild<QLineEdit *>(QLatin1String(nome))->setText(v); };
    poe("EdCodPedido", p[0].toString().trimmed());
    poe("EdCodTabela", p[1].isNull() ? QString() : p[1].toString());
    poe("EdTabela", FModulePA2->DescrTabela(p[1].isNull() ? QString() : p[1].toString()));
    poe("EdNumOrdem", p[2].toString());
    poe("EdPgto", p[3].toString());
    poe("EdTipo", p[4].toString());
    poe("EdCodVend", p[5].isNull() ? QString() : p[5].toString());
    poe("EdVend", p[6].toString());
    poe("EdCodCliente", p[7].isNull() ? QString() : p[7].toString());
    poe("EdCliente", p[8].toString());
    poe("EdObs", p[9].toString());
    findChild<QRadioButton *>(p[10].toString() == QLatin1String("Sim") ? QStringLiteral("RBtnPJ") : QStringLiteral("RBtnPF"))->setChecked(true);
    poe("REdComiss", FixoDe(p[11]).paraTexto(2));
    // Set only after the grid check, so an order of the wrong kind never becomes the source of a
    // copy.
    origem_ = p[0].toString().trimmed();
    AbreItens(origem_);
    BtnCopiar->setEnabled(true);
    return true;
}

void TFPAPedCopia::AbreItens(const QString &codPed)
{
    // The left joins keep items whose colour or type record is absent or has Flag 3; only the
    // description is then blank. Result columns 0 to 22 match the table, but the computed total
    // takes table column 23, so r[23] and r[24] land in columns 24 and 25.
    const auto rows = FModule->conexao()->linhas(
        QStringLiteral("select a.CodProd, a.CodCor, b.Tipo, a.CodTipo, c.Tipo, a.Grade, a.QtGrade, a.Prod, ")
            + calculos::ColunasQtSql(QStringLiteral("a."))
            + QStringLiteral(", a.VrBruto, a.VrLiq from PAPedItem a"
                             " left outer join Cor b on (b.Codigo = a.CodCor and b.Flag <> 3)"
                             " left outer join TipCalc c on (c.Codigo = a.CodTipo and c.Flag <> 3)"
                             " where a.Flag <> 3 and a.CodPed = cast(? as varchar(7))"
                             " order by a.Prod, a.CodProd, b.Tipo, a.CodCor, c.Tipo, a.CodTipo, a.Grade"),
        {codPed});
    DBGrdItem->setRowCount(int(rows.size()));
    Fixo bruto, liq;
    int i = 0;
    for (const QVariantList &r : rows) {
        Fixo total;
        for (int c = 0; c < 8; ++c)
            DBGrdItem->setItem(i, c, new QTableWidgetItem(c == 6 ? FixoDe(r[c]).paraTexto() : r[c].toString()));
        for (int n = 0; n < 15; ++n) {
            const Fixo q = FixoDe(r[8 + n]);
            total += q;
            DBGrdItem->setItem(i, 8 + n, new QTableWidgetItem(q.ehZero() ? QString() : q.paraTexto()));
        }
        // Quantities 10 and 5 at a net price of 2.5 give a total of 15 and a line value of 37.5.
        // The footer adds the line values as computed and formats only the sum to two places.
        const Fixo vt = calculos::MultiplicaPar(total, FixoDe(r[24]));
        bruto += calculos::MultiplicaPar(total, FixoDe(r[23]));
        liq += vt;
        DBGrdItem->setItem(i, 23, new QTableWidgetItem(total.paraTexto()));
        DBGrdItem->setItem(i, 24, new QTableWidgetItem(FixoDe(r[23]).paraTexto(2)));
        DBGrdItem->setItem(i, 25, new QTableWidgetItem(FixoDe(r[24]).paraTexto(4)));
        DBGrdItem->setItem(i, 26, new QTableWidgetItem(vt.paraTexto(4)));
        ++i;
    }
    findChild<QLineEdit *>(QStringLiteral("REdTBrPed"))->setText(bruto.paraTexto(2));
    findChild<QLineEdit *>(QStringLiteral("REdTLiqPed"))->setText(liq.paraTexto(2));
}

void TFPAPedCopia::BtnCopiarClick()
{
    if (!BtnCopiar->isEnabled() || origem_.isEmpty())
        return;
    // Disabled before the work starts so that a second click cannot create a second copy. A
    // failure enables it again for another try; after a success it stays off until mostra shows an
    // order.
    BtnCopiar->setEnabled(false);
    // The unit factor of each item without grid, for the stock debit.
    QMap<int, Exato> fatores;
    // Factors are keyed by the item's Codigo and gathered only when the order has no grid and
    // orders debit stock. An item whose stock unit is null, as when no stock row matches, gets no
    // entry.
    if (!ComGrade && vendas::PedidoBaixaEstoque()) {
        const QString cliente = findChild<QLineEdit *>(QStringLiteral("EdCodCliente"))->text();
        for (const QVariantList &r : FModule->conexao()->linhas(
                 QStringLiteral("select a.Codigo, a.CodProd, a.CodTipo, a.Unid, e.Unid from PAPedItem a left outer join PAEstoque e on"
                                " (e.CodProd = a.CodProd and e.CodCor = a.CodCor and e.CodTipo = a.CodTipo and e.Flag <> 3)"
                                " where a.Flag <> 3 and a.CodPed = cast(? as varchar(7))"),
                 {origem_}))
            if (!r[4].isNull())
                fatores.insert(r[0].toInt(), FModuleSif->FatorKg(cliente, r[1].toString(), r[2].toString(),
                                                                 r[3].toString().trimmed(), r[4].toString().trimmed()));
    }
    const ResultadoRegraCom<QString> c = vendas::CopiaPedido(origem_, ComGrade, HojeLocal(), fatores,
                                                             vendas::NomesTamanhoEstoque());
    if (!vx::MostraResultado(c)) {
        BtnCopiar->setEnabled(true);
        return;
    }
    MsgInformacao(QStringLiteral("Rotina concluída!\r\rNúmero do Pedido criado : ") + c.valor);
    AbreItens(c.valor);
    // A new order without items is offered neither payment nor printing.
    if (DBGrdItem->rowCount() > 0) {
        if (servicos::VerificaPgtoVinc(QStringLiteral("PD"), c.valor, true))
            servicos::GeraRecVinc(QStringLiteral("PD"), c.valor, true);
        if (MsgSimNao(QStringLiteral("Deseja listar pedido ?")))
            ListaPedido(ComGrade, c.valor);
    }
    FormShow();
}

} // namespace vx
