/*
 * Runs the entry screen of PCP orders and its lookup list, with or without size grids according to
 * ComGrade, which must be set before the form is shown. A code typed or picked loads the header
 * and items into datasets shared through the modules, while focus moving between groups of fields
 * triggers checks, the stock query and the spread over fifteen slots. Adding and removing items go
 * through the vendas rules and are followed by a fresh read. The current order is kept in numero_,
 * and ocupado_ mutes the focus handling while code itself moves the focus.
 */
#include "sales/pcp_forms.h"

#include "ui_TFPAPedPCPInc.h"
#include "ui_TFPAPedPCPLoc.h"

#include "catalogue/confere_cor_tipo.h"
#include "catalogue/corloc.h"
#include "core/controle.h"
#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/loc/grade_conjunto.h"
#include "core/mensagens.h"
#include "core/modulos/calculos.h"
#include "core/modulos/tfmodule.h"
#include "core/modulos/tfmodulepa.h"
#include "core/modulos/tfmodulepa2.h"
#include "core/relogio.h"
#include "core/ui/campos.h"
#include "core/ui/modal.h"
#include "core/usecundaria.h"
#include "core/usecundaria_dados.h"
#include "core/acesso/acesso.h"
#include "sales/pcp_relatorio.h"
#include "sales/pedido_regras.h"
#include "catalogue/tfpaprodloc.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <limits>

namespace vx {

namespace {

// The datasets are reused with different statements, so the old parameters are dropped before the
// new text and values go in. It returns with the dataset open; the caller tests isEmpty.
void abre(db::DataSet *ds, const QStringList &sql, const QVariantMap &params = {})
{
    ds->close();
    ds->limpaParametros();
    ds->setSql(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        ds->setParametro(it.key(), it.value());
    ds->open();
}

// Trimmed, so blank padding cannot upset comparisons such as GRADE against "Sim".
QString texto(db::DataSet *ds, const char *c)
{
    return ds->campo(QLatin1String(c)).asString().trimmed();
}

// A null widget counts as outside, which covers focus arriving from or going to no widget at all.
bool dentro(QWidget *w, QWidget *area)
{
    return w && area && (w == area || area->isAncestorOf(w));
}

// The Flag tests of the joined tables sit in the on clauses, not in the where: an item whose
// colour or type has no live row still appears, with a null description. The colour has two
// possible descriptions, CorTipo by code alone and CorGrade by code and grid.
const QStringList SqlItens{QStringLiteral("select a.*, b.Tipo as CorTipo, d.Tipo as CorGrade, c.Tipo as Tipo"),
                           QStringLiteral("from PAPedItemPCP a"),
                           QStringLiteral("left outer join Cor b on (b.Codigo = a.CodCor and b.Flag <> 3)"),
                           QStringLiteral("left outer join TipCalc c on (c.Codigo = a.CodTipo and c.Flag <> 3)"),
                           QStringLiteral("left outer join CorGrade d on (d.Codigo = a.CodCor and d.Grade = a.Grade and d.Flag <> 3)"),
                           QStringLiteral("where a.Flag <> 3"), QStringLiteral("and a.CodPed = cast(:C as varchar(7))"),
                           QStringLiteral("order by a.Prod, a.CodProd, b.Tipo, a.CodCor, c.Tipo, a.CodTipo, a.Grade")};

// The item list's columns; the slot columns titled with their size names (empty: "Qt.n").
QList<ColunaGrade> colunasItens(const QStringList &titulos)
{
    // FormShow hides columns by position, so this order is part of its logic: GRADE is 5, QTGRADE
    // 6, PROD 7, QT1 to QT15 are 8 to 22 and QtTotal is 23. A column inserted before QT15 shifts
    // those numbers.
    QList<ColunaGrade> c{{QStringLiteral("CODPROD"), QStringLiteral("Cód. Prod.")},
                         {QStringLiteral("CODCOR"), QStringLiteral("Cód. Cor")},
                         {QStringLiteral("Cor")},
                         {QStringLiteral("CODTIPO"), QStringLiteral("Cód. Tipo")},
                         {QStringLiteral("TIPO"), QStringLiteral("Tipo")},
                         {QStringLiteral("GRADE")},
                         {QStringLiteral("QTGRADE"), QStringLiteral("Qt. Grade")},
                         {QStringLiteral("PROD")}};
    // QStringList::value gives an empty string past the end, so the empty list passed by the
    // constructor is valid.
    for (int i = 1; i <= 15; ++i)
        c << ColunaGrade(QStringLiteral("QT%1").arg(i), titulos.value(i - 1));
    c << ColunaGrade(QStringLiteral("QtTotal"));
    return c;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Lookup list

TFPAPedPCPLoc::TFPAPedPCPLoc(QWidget *pai) : FormLoc(pai), ui(new Ui::TFPAPedPCPLoc)
{
    ui->setupUi(this);
    CaixaAlta(ui->EdLoc);
    // The list works on the module's header dataset, the same one EdCodPedidoExit reads after a
    // choice, so no code has to be handed back.
    configuraLista(FModulePA2->IBDSPAPedPCP,
                   {QStringLiteral("PAPedPCP"), QStringLiteral("Codigo"), QStringLiteral("Codigo, DtPedido desc"),
                    {QStringLiteral("Flag <> 3")}},
                   {{QStringLiteral("CODIGO")}, {QStringLiteral("DTPEDIDO")}, {QStringLiteral("OBS")}});
}

TFPAPedPCPLoc::~TFPAPedPCPLoc()
{
    delete ui;
}

// Keeps the list to orders of the form's own kind, since carregaPedido refuses the other kind. The
// form copies its ComGrade here before it runs the list.
QStringList TFPAPedPCPLoc::condicoesExtras() const
{
    return {ComGrade ? QStringLiteral("Grade = 'Sim'") : QStringLiteral("Grade <> 'Sim'")};
}

// ---------------------------------------------------------------------------------------
// Entry form

TFPAPedPCPInc::TFPAPedPCPInc(QWidget *pai) : FormBase(pai), ui(new Ui::TFPAPedPCPInc)
{
    ui->setupUi(this);
    EdCodPedido = ui->EdCodPedido;
    MEdDtPedido = ui->MEdDtPedido;
    EdNumOrdem = ui->EdNumOrdem;
    EdObservacao = ui->EdObservacao;
    GrpBoxProduto = ui->GrpBoxProduto;
    EdCodProd = ui->EdCodProd;
    EdProd = ui->EdProd;
    EdCodCor = ui->EdCodCor;
    EdTipoCor = ui->EdTipoCor;
    EdCodTipo = ui->EdCodTipo;
    EdTipo = ui->EdTipo;
    IEdQt = ui->IEdQt;
    CBoxGrade = ui->CBoxGrade;
    CBoxUnid = ui->CBoxUnid;
    PnlQtVr = ui->PnlQtVr;
    PnlQuant = ui->PnlQuant;
    // The slot edits are found by object name and stored from 0: EdQt[0] is EdQt1, the field of
    // column QT1. The names in the form must keep this pattern.
    for (int i = 1; i <= 15; ++i)
        EdQt << findChild<QLineEdit *>(QStringLiteral("EdQt%1").arg(i));
    DBGrdItem = ui->DBGrdItem;
    BtnAcresc = ui->BtnAcresc;
    BtnEliminar = ui->BtnEliminar;
    BtnListar = ui->BtnListar;
    BtnNovo = ui->BtnNovo;
    BtnAband = ui->BtnAband;
    PnlItens = ui->PnlItens;
    PnlUltPed = ui->PnlUltPed;
    FPAPedPCPLoc = new TFPAPedPCPLoc(this);

    for (QLineEdit *e : {EdCodPedido, EdObservacao, EdCodProd, EdCodCor})
        CaixaAlta(e);
    configuraCampos();
    defineBotaoAbandonar(BtnAband);
    for (QWidget *w : std::initializer_list<QWidget *>{BtnNovo, BtnListar, DBGrdItem, BtnEliminar})
        isentaSaida(w);
    regraSaida(EdCodPedido, [this] { return InteiroOuVazio(EdCodPedido); });
    acaoSaida(EdCodPedido, [this] { return EdCodPedidoExit(); });
    regraSaida(MEdDtPedido, [this] { return MEdDtPedidoExit(); });
    acaoSaida(EdCodProd, [this] { return EdCodProdExit(); });
    regraSaida(EdCodCor, [this] { return CodCorValido(EdCodCor); });
    acaoSaida(EdCodCor, [this] { return ConfereCodCor(EdCodCor, EdTipoCor, ComGrade); });
    regraSaida(EdCodTipo, [this] { return CodTipoValido(EdCodTipo); });
    acaoSaida(EdCodTipo, [this] { return ConfereCodTipo(EdCodTipo, EdTipo); });
    regraSaida(CBoxGrade, [this] { return CBoxGradeExit(); });
    // The quantity is checked (with the grid, whole grids); leaving it spreads the grids
    // over the slots.
    regraSaida(IEdQt, [this] { return IEdQtExit(); });
    acaoSaida(IEdQt, [this] {
        if (ComGrade)
            preencheSlots(gradesAtuais());
        return true;
    });
    for (QLineEdit *e : EdQt)
        regraSaida(e, [e] { return e->text().trimmed().isEmpty() || ValidaReal(e->text(), true); });

    // Only the user's own changes enable the add button: textEdited and activated are not emitted
    // when code calls setText or setCurrentIndex. Loading an item or clearing the fields therefore
    // leaves the button as it was.
    auto habilita = [this] { BtnAcresc->setEnabled(true); };
    connect(IEdQt, &QLineEdit::textEdited, this, habilita);
    for (QLineEdit *e : EdQt)
        connect(e, &QLineEdit::textEdited, this, habilita);
    connect(CBoxUnid, QOverload<int>::of(&QComboBox::activated), this, habilita);
    connect(BtnAcresc, &QPushButton::clicked, this, [this] { BtnAcrescClick(); });
    connect(BtnEliminar, &QPushButton::clicked, this, [this] { BtnEliminarClick(); });
    connect(BtnNovo, &QPushButton::clicked, this, [this] { BtnNovoClick(); });
    connect(BtnListar, &QPushButton::clicked, this, [this] { BtnListarClick(); });
    connect(BtnAband, &QPushButton::clicked, this, [this] { reject(); });
    // This signal reports focus changes across the whole application, dialogs included; focoMudou
    // filters out the ones that do not concern this window.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *a, QWidget *b) { focoMudou(a, b); });

    // Bound without size names for now, so modeloItens_ is valid before the first LimpaPedido.
    // FormShow replaces it when the form works with grids.
    modeloItens_ = GradeConjunto::liga(DBGrdItem, FModulePA2->IBDSPAPedItemPCP, colunasItens({}));
}

TFPAPedPCPInc::~TFPAPedPCPInc()
{
    delete ui;
}

// Every show event configures the form again and ends with an empty order, so a change of ComGrade
// takes effect the next time the form is shown.
void TFPAPedPCPInc::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    FormShow();
}

// Adapts fields, columns and lookup lists to ComGrade, then empties the order. The flag is raised
// meanwhile because hiding widgets can move the focus and would set off the checks of focoMudou.
void TFPAPedPCPInc::FormShow()
{
    ocupado_ = true;
    // With grid the quantity is a whole number of pairs (ValidaInteiro's).
    defineFaixa(IEdQt, ComGrade ? FaixaColuna::Inteira(std::numeric_limits<qint32>::max()) : FaixaColuna());
    // The colour list may not exist yet, so it is told of the grid mode only if it does.
    if (FCorLoc)
        FCorLoc->ComGrade = ComGrade;
    FPAPedPCPLoc->ComGrade = ComGrade;
    TFPAProdLoc *prod = GaranteFPAProdLoc(this);
    prod->ComGrade = ComGrade;
    prod->FiltraGrade = true;
    prod->PermiteIncluir = true;

    PnlQuant->setVisible(ComGrade);
    CBoxGrade->setVisible(ComGrade);
    ui->LblGrade->setVisible(ComGrade);
    CBoxUnid->setVisible(!ComGrade);
    ui->LblUnid->setVisible(!ComGrade);
    QHeaderView *cab = DBGrdItem->horizontalHeader();
    // Columns: 5 GRADE, 6 QTGRADE, 8..22 the slots.
    cab->setSectionHidden(5, !ComGrade);
    cab->setSectionHidden(6, !ComGrade);
    if (ComGrade) {
        CBoxGrade->clear();
        for (const QVariantList &g : FModule->conexao()->linhas(QStringLiteral("select Codigo from Grade where Flag <> 3 order by Codigo")))
            CBoxGrade->addItem(g[0].toString().trimmed());
        // The names alternate as ITam1, ATam1, ITam2, ATam2 and so on, so slot i has its pair at
        // positions 2(i - 1) and 2(i - 1) + 1: slot 3 reads columns 4 and 5. The loops below
        // depend on this order.
        QStringList cols;
        for (int i = 1; i <= 15; ++i)
            cols << QStringLiteral("ITam%1").arg(i) << QStringLiteral("ATam%1").arg(i);
        // One row of size names serves the whole form. Without a row every name is blank, and the
        // loop below hides all the slots.
        const auto tam = FModule->conexao()->linhas(QStringLiteral("select first 1 ") + cols.join(QStringLiteral(", "))
                                                    + QStringLiteral(" from Tamanho where Flag <> 3"));
        QStringList titulos;
        for (int i = 1; i <= 15; ++i) {
            const QString n1 = tam.empty() ? QString() : tam[0][2 * (i - 1)].toString().trimmed();
            const QString n2 = tam.empty() ? QString() : tam[0][2 * (i - 1) + 1].toString().trimmed();
            // Both names are joined with a slash, so 34 and P give "34/P"; a single name stands
            // alone, and two blanks leave an empty title, for which the column falls back to its
            // default.
            titulos << (n1.isEmpty() ? n2 : (n2.isEmpty() ? n1 : n1 + QLatin1Char('/') + n2));
        }
        // Titles are given when the model is bound, so the size names need a new model; the old
        // one is deleted first, as nothing else here would free it.
        delete modeloItens_;
        modeloItens_ = GradeConjunto::liga(DBGrdItem, FModulePA2->IBDSPAPedItemPCP, colunasItens(titulos));
        cab = DBGrdItem->horizontalHeader();
        // Set again because the header now belongs to a newly bound model and must not depend on
        // what was hidden for the earlier one.
        cab->setSectionHidden(5, false);
        cab->setSectionHidden(6, false);
        for (int i = 1; i <= 15; ++i) {
            const QString n1 = tam.empty() ? QString() : tam[0][2 * (i - 1)].toString().trimmed();
            const QString n2 = tam.empty() ? QString() : tam[0][2 * (i - 1) + 1].toString().trimmed();
            const bool mostra = !n1.isEmpty() || !n2.isEmpty();
            // Slot 1 is column 8 and slot 15 column 22, hence 7 + i. A slot with neither name
            // disappears both from the list and from the entry fields.
            cab->setSectionHidden(7 + i, !mostra);
            EdQt[i - 1]->setVisible(mostra);
            findChild<QLabel *>(QStringLiteral("LblITam%1").arg(i))->setText(n1);
            findChild<QLabel *>(QStringLiteral("LblATam%1").arg(i))->setText(n2);
        }
    } else {
        for (int i = 1; i <= 15; ++i)
            cab->setSectionHidden(7 + i, true);
    }
    // Released before LimpaPedido, which raises and lowers the flag by itself.
    ocupado_ = false;
    LimpaPedido();
}

// Returns the form to a new, unnumbered order. With foco false the focus is left alone, which lets
// a user who has just accepted a new order go on to the next field. ocupado_ is a plain flag and
// not a counter: it is false when this returns, whoever had raised it.
void TFPAPedPCPInc::LimpaPedido(bool foco)
{
    ocupado_ = true;
    FModulePA2->IBDSPAPedPCP->close();
    FModulePA2->IBDSPAPedItemPCP->close();
    // The model is refreshed after the dataset closes, otherwise the list would go on showing the
    // rows of the previous order.
    modeloItens_->atualiza();
    // An empty number is what BtnAcrescClick passes for an order not saved yet; the rule's result
    // then supplies the number.
    numero_.clear();
    const ResultadoRegraCom<QString> ultimo = vendas::UltimoPedidoPCP();
    // If the last number cannot be read, the message is shown and the caption stays without one;
    // the form remains usable.
    PnlUltPed->setText(QStringLiteral("Último Pedido : ") + (MostraResultado(ultimo) ? ultimo.valor : QString()));
    PnlItens->setText(QStringLiteral("Itens : 000"));
    for (QLineEdit *e : {EdCodPedido, EdNumOrdem, EdObservacao, EdCodProd, EdProd, EdCodCor, EdTipoCor, EdCodTipo, EdTipo})
        e->clear();
    for (QLineEdit *e : EdQt)
        e->clear();
    IEdQt->setText(QStringLiteral("0"));
    CBoxGrade->setCurrentIndex(-1);
    CBoxUnid->clear();
    BtnAcresc->setEnabled(false);
    BtnEliminar->setEnabled(false);
    BtnListar->setEnabled(false);
    MEdDtPedido->setText(HojeLocal().toString(QStringLiteral("dd/MM/yy")));
    grade_ = vendas::GradePCP();
    if (foco)
        EdCodPedido->setFocus();
    ocupado_ = false;
}

// Clears only the item part; the header and numero_ stay, so the next item goes into the same
// order. The focus returns to the product with ocupado_ raised, so this move does not count as the
// user entering the product group.
void TFPAPedPCPInc::LimpaItem()
{
    grade_ = vendas::GradePCP();
    for (QLineEdit *e : {EdCodProd, EdProd, EdCodCor, EdTipoCor, EdCodTipo, EdTipo})
        e->clear();
    CBoxGrade->setCurrentIndex(-1);
    CBoxUnid->clear();
    IEdQt->setText(QStringLiteral("0"));
    for (QLineEdit *e : EdQt)
        e->clear();
    BtnAcresc->setEnabled(false);
    ocupado_ = true;
    EdCodProd->setFocus();
    ocupado_ = false;
}

// Turns single focus changes into entering and leaving groups of fields: a group is entered when
// the new widget is inside it and the old one is not. Moves made by code, moves to another window
// and returns recognised by voltaAoCampo are ignored.
void TFPAPedPCPInc::focoMudou(QWidget *antigo, QWidget *novo)
{
    if (ocupado_ || !isVisible() || !novo || novo->window() != this || voltaAoCampo(antigo, novo))
        return;
    ocupado_ = true;
    // Going back to the order code from another field of this form starts over, while focus
    // returning from outside the form keeps the order. In the chain, a refused entry into the
    // product group matches the empty branch and stops there; an accepted one falls through, so
    // the panels inside the group are still tested on the same move.
    if (novo == EdCodPedido && antigo != EdCodPedido && antigo && antigo->window() == this)
        LimpaPedido();
    else if (dentro(novo, GrpBoxProduto) && !dentro(antigo, GrpBoxProduto) && !GrpBoxProdutoEnter())
        ;
    else if (dentro(novo, PnlQuant) && !dentro(antigo, PnlQuant))
        PnlQuantEnter();
    else if (dentro(novo, PnlQtVr) && !dentro(antigo, PnlQtVr))
        PnlQtVrEnter(novo == CBoxGrade);
    // Leaving the slots carries their sum to the quantity. The three buttons are exempt because
    // they abandon the item being typed, and a complaint about a zero quantity would only get in
    // the way.
    if (dentro(antigo, PnlQuant) && !dentro(novo, PnlQuant) && novo != BtnAband && novo != BtnNovo && novo != BtnListar)
        PnlQuantExit();
    ocupado_ = false;
}

// Decides which order the form works on; false keeps the user in the field. A typed code is looked
// up, a blank one asks for a new order, and a code not found or a declined question leads to the
// lookup list.
bool TFPAPedPCPInc::EdCodPedidoExit()
{
    const QString t = EdCodPedido->text().trimmed();
    db::DataSet *cab = FModulePA2->IBDSPAPedPCP;
    if (!t.isEmpty()) {
        if (!ValidaInteiro(t, true))
            return false;
        // The code is rewritten by NumeroPCP before the query, whose parameter is read back from
        // the field, so screen and search use the same form of the number.
        EdCodPedido->setText(vendas::NumeroPCP(t));
        abre(cab, {QStringLiteral("select * from PAPedPCP"), QStringLiteral("where Flag <> 3"),
                   QStringLiteral("and Codigo = cast(:C as varchar(7))")},
             {{QStringLiteral("C"), EdCodPedido->text()}});
    } else {
        if (MsgSimNao(QStringLiteral("Deseja incluir novo pedido ?"))) {
            LimpaPedido(false);
            return true;
        }
        // Closing the header makes the next test fail even if an order was still open from before,
        // which is what brings up the list.
        cab->close();
    }
    if (!cab->active() || cab->isEmpty()) {
        FPAPedPCPLoc->ComGrade = ComGrade;
        // A choice counts only if the list left the dataset open on a row; anything else keeps the
        // user in the code field.
        if (ExecutaModal(*FPAPedPCPLoc) != FormLoc::Escolhido || !cab->active() || cab->isEmpty())
            return false;
    }
    // An order of the wrong kind has already been reported, so the form is just emptied, with the
    // focus on the code again.
    if (!carregaPedido())
        LimpaPedido();
    return true;
}

// Moves the header row into the fields and reads the items. The kind is compared before numero_ is
// set, so a refused order does not become the current one; any GRADE other than "Sim" counts as
// without grid.
bool TFPAPedPCPInc::carregaPedido()
{
    db::DataSet *cab = FModulePA2->IBDSPAPedPCP;
    const bool grade = texto(cab, "GRADE") == QLatin1String("Sim");
    if (!ComGrade && grade) {
        MsgCuidado(QStringLiteral("Pedido já lançado com grade."));
        return false;
    }
    if (ComGrade && !grade) {
        MsgCuidado(QStringLiteral("Pedido já lançado sem grade."));
        return false;
    }
    numero_ = texto(cab, "CODIGO");
    EdCodPedido->setText(numero_);
    MEdDtPedido->setText(cab->campo(QStringLiteral("DTPEDIDO")).asDate().toString(QStringLiteral("dd/MM/yy")));
    EdObservacao->setText(cab->campo(QStringLiteral("OBS")).asString());
    EdNumOrdem->setText(cab->campo(QStringLiteral("NUMORDEM")).asString());
    return AbreItens();
}

// Checks the items as well as the header for the kind of order, judging by the first item alone: a
// filled GRADE means with grid. An order without items passes in both modes. On a mismatch the
// list is still filled, and EdCodPedidoExit then empties the form.
bool TFPAPedPCPInc::AbreItens()
{
    db::DataSet *it = FModulePA2->IBDSPAPedItemPCP;
    abre(it, SqlItens, {{QStringLiteral("C"), numero_}});
    const bool tem = !it->isEmpty();
    BtnEliminar->setEnabled(tem);
    BtnListar->setEnabled(tem);
    bool ok = true;
    if (tem) {
        it->first();
        const bool comGradeItem = !texto(it, "GRADE").isEmpty();
        if (!ComGrade && comGradeItem) {
            MsgErro(QStringLiteral("Pedido retirado com opção de grade"));
            ok = false;
        } else if (ComGrade && !comGradeItem) {
            MsgErro(QStringLiteral("Pedido retirado sem opção de grade"));
            ok = false;
        }
    }
    AtualizaItens();
    return ok;
}

// Runs the query again instead of patching the list, so that it shows what the database holds
// after an item is added or removed. The cursor goes back to the first row, so a caller that needs
// the current item must read it beforehand.
void TFPAPedPCPInc::AtualizaItens()
{
    db::DataSet *it = FModulePA2->IBDSPAPedItemPCP;
    abre(it, SqlItens, {{QStringLiteral("C"), numero_}});
    it->first();
    modeloItens_->atualiza();
    PnlItens->setText(QStringLiteral("Itens : ") + ZeroEsquerda(QString::number(it->recordCount()), 3));
}

bool TFPAPedPCPInc::MEdDtPedidoExit()
{
    return !DataFutura(MEdDtPedido->text(), true);
}

// The date is required on the way into the product group, not on leaving the date field, so the
// other header fields stay reachable without it.
bool TFPAPedPCPInc::GrpBoxProdutoEnter()
{
    if (VazioSeMascara(MEdDtPedido->text()).trimmed().isEmpty()) {
        MsgErro(QStringLiteral("Tem que ser informado data do pedido"));
        MEdDtPedido->setFocus();
        return false;
    }
    return true;
}

// Finds the product's stock rows, one per colour and type, or opens the product list when the code
// is blank or unknown. Both ways end in the same dataset, from which the fields are filled.
bool TFPAPedPCPInc::EdCodProdExit()
{
    const QString t = EdCodProd->text().trimmed();
    db::DataSet *est = FModulePA->IBDSPAEstoque;
    if (!t.isEmpty())
        abre(est, {QStringLiteral("select a.*, b.Tipo as Cor, c.Tipo as Tipo from PAEstoque a"),
                   QStringLiteral("left outer join Cor b on (b.Codigo = a.CodCor and b.Flag <> 3)"),
                   QStringLiteral("left outer join TipCalc c on (c.Codigo = a.CodTipo and c.Flag <> 3)"),
                   QStringLiteral("where a.Flag <> 3"), QStringLiteral("and a.CodProd = cast(:P as varchar(15))")},
             {{QStringLiteral("P"), t}});
    bool escolhido = false;
    if (t.isEmpty() || est->isEmpty()) {
        TFPAProdLoc *l = GaranteFPAProdLoc(this);
        if (ExecutaModal(*l) != FormLoc::Escolhido || !est->active() || est->isEmpty())
            return false;
        escolhido = true;
    }
    EdCodProd->setText(texto(est, "CODPROD"));
    EdProd->setText(est->campo(QStringLiteral("PROD")).asString());
    // Colour and type are filled in only when one row settles them, either picked in the list or
    // the only one found, and the focus then skips to the grid or the quantity. With three rows
    // for a typed code, both are cleared for the user to enter.
    if (escolhido || est->recordCount() == 1) {
        EdCodCor->setText(texto(est, "CODCOR"));
        EdCodTipo->setText(texto(est, "CODTIPO"));
        // Looked up by code in the table itself, so the description does not depend on which query
        // filled the stock dataset.
        EdTipoCor->setText(FModule->conexao()
                               ->valor(QStringLiteral("select Tipo from Cor where Flag <> 3 and Codigo = cast(? as varchar(3))"),
                                       {EdCodCor->text()})
                               .toString());
        EdTipo->setText(FModule->conexao()
                            ->valor(QStringLiteral("select Tipo from TipCalc where Flag <> 3 and Codigo = cast(? as varchar(3))"),
                                    {EdCodTipo->text()})
                            .toString());
        (ComGrade ? static_cast<QWidget *>(CBoxGrade) : static_cast<QWidget *>(IEdQt))->setFocus();
    } else {
        EdCodCor->clear();
        EdTipoCor->clear();
        EdCodTipo->clear();
        EdTipo->clear();
    }
    return true;
}

// A colour code starting with E is a composite one and needs a definition for the chosen grid;
// other colours, or no grid chosen, pass without a query.
bool TFPAPedPCPInc::CBoxGradeExit()
{
    const QString cor = EdCodCor->text().trimmed();
    if (!cor.startsWith(QLatin1Char('E')) || CBoxGrade->currentText().isEmpty())
        return true;
    const int n = FModule->conexao()
                      ->valor(QStringLiteral("select count(*) from CorGrade where Flag <> 3 and Codigo = cast(? as varchar(3)) "
                                             "and Grade = cast(? as varchar(6))"),
                              {cor, CBoxGrade->currentText()})
                      .toInt();
    if (n > 0)
        return true;
    MsgErro(QStringLiteral("Não localizada a cor composta com a grade informada."));
    EdCodCor->setFocus();
    // True although the check failed: the focus has already been sent to the colour, and a refusal
    // would hold the user at the grid instead.
    return true;
}

// Prepares the quantity fields once the item is identified: it requires the key fields, checks the
// stock row, loads the units and, with grids, the slots. With listaGrade, only product, colour and
// type are required and nothing is read.
bool TFPAPedPCPInc::PnlQtVrEnter(bool listaGrade)
{
    struct Campo {
        QWidget *w;
        QString valor;
        const char *nome;
    };
    QList<Campo> exigidos{{EdCodProd, EdCodProd->text(), "produto"}, {EdCodCor, EdCodCor->text(), "cor"},
                          {EdCodTipo, EdCodTipo->text(), "tipo"}};
    if (ComGrade && !listaGrade)
        exigidos.append({CBoxGrade, CBoxGrade->currentText(), "grade"});
    // Stops at the first blank field in the order product, colour, type, grid, so the user gets
    // one message and lands on that field.
    for (const Campo &c : exigidos)
        if (c.valor.trimmed().isEmpty()) {
            MsgErro(QStringLiteral("Tem que ser informado ") + QString::fromUtf8(c.nome));
            c.w->setFocus();
            return false;
        }
    if (listaGrade)
        return true;

    // Column 0 is the grid flag and column 1 the unit; the quantities follow from column 2, which
    // is why the stock total below runs from 2 to 16.
    const auto est = FModule->conexao()->linhas(
        QStringLiteral("select Grade, Unid, ") + calculos::ColunasQtSql()
            + QStringLiteral(" from PAEstoque where Flag <> 3 and CodProd = cast(? as varchar(15)) "
                             "and CodCor = cast(? as varchar(3)) and CodTipo = cast(? as varchar(3))"),
        {EdCodProd->text().trimmed(), EdCodCor->text().trimmed(), EdCodTipo->text().trimmed()});
    if (est.empty()) {
        MsgInformacao(QStringLiteral("Não localizado produto no estoque."));
        LimpaItem();
        return false;
    }
    const bool gradeEst = est[0][0].toString().trimmed() == QLatin1String("Sim");
    if (!ComGrade && gradeEst) {
        MsgCuidado(QStringLiteral("Produto lançado com grade."));
        LimpaItem();
        return false;
    }
    // A composite colour may be ordered with a grid even though its stock row has none;
    // CBoxGradeExit checks its definition for that grid instead.
    if (ComGrade && !gradeEst && !EdCodCor->text().trimmed().startsWith(QLatin1Char('E'))) {
        MsgCuidado(QStringLiteral("Produto lançado sem grade."));
        LimpaItem();
        return false;
    }
    CarregaUnidades(est[0][1].toString().trimmed());
    // The stock is shown only when both settings are on. Null quantities count as zero in the sum.
    if (Controle::SimDoControle(QStringLiteral("PACONFBAIXA")) && Controle::SimDoControle(QStringLiteral("PAPEDSHOWEST"))) {
        Fixo total;
        for (int i = 2; i < 17; ++i)
            total += est[0][i].isNull() ? Fixo() : est[0][i].value<Fixo>();
        MsgInformacao(QStringLiteral("Estoque atual : ") + total.paraTexto());
    }

    db::DataSet *it = FModulePA2->IBDSPAPedItemPCP;
    QStringList campos{QStringLiteral("CODPROD"), QStringLiteral("CODCOR"), QStringLiteral("CODTIPO")};
    QVariantList valores{EdCodProd->text().trimmed(), EdCodCor->text().trimmed(), EdCodTipo->text().trimmed()};
    if (ComGrade) {
        campos << QStringLiteral("GRADE");
        valores << CBoxGrade->currentText();
    }
    // Looks for the same item already in the order, so that its quantities and unit are offered
    // for change. With grids the grid is part of the key: one product in two grids makes two
    // items.
    const bool existe = it->active() && !it->isEmpty() && it->locate(campos, valores);
    if (ComGrade) {
        grade_ = vendas::LeGradePCP(CBoxGrade->currentText());
        if (!grade_.existe) {
            MsgErro(QStringLiteral("Falha na localização da grade."));
            CBoxGrade->setFocus();
            return false;
        }
        // The slots can be edited only in an open grid; in a closed one they just follow the
        // quantity.
        PnlQuant->setEnabled(grade_.aberta);
        IEdQt->setText(grade_.total().paraTexto());
        // The standard spread of one grid goes in first as the default, and the values of an
        // existing item then replace it, so the two steps cannot be swapped. Zero slots are shown
        // blank.
        preencheSlots(1);
        if (existe) {
            IEdQt->setText(it->campo(QStringLiteral("QTGRADE")).asFixo().paraTexto());
            for (int i = 0; i < 15; ++i) {
                const Fixo q = it->campo(QStringLiteral("QT%1").arg(i + 1)).asFixo();
                EdQt[i]->setText(q.ehZero() ? QString() : q.paraTexto());
            }
        }
    }
    // This has to come after CarregaUnidades, which rebuilds the list and selects the stock unit;
    // a unit absent from the list leaves nothing selected.
    if (existe)
        CBoxUnid->setCurrentIndex(CBoxUnid->findText(it->campo(QStringLiteral("UNID")).asString()));
    return true;
}

// Offers the stock unit, its base unit and the other units with the same base. A stock unit in
// padroes is its own base; for another, say CX with Padrao UN, the list gets CX, UN and every unit
// whose Padrao is UN. Duplicates are skipped.
void TFPAPedPCPInc::CarregaUnidades(const QString &unidEstoque)
{
    CBoxUnid->clear();
    QStringList unids;
    if (!unidEstoque.isEmpty())
        unids << unidEstoque;
    static const QStringList padroes{"UN", "KG", "LT", "MT", "M2", "M3", "PR"};
    QString padrao = unidEstoque;
    if (!padroes.contains(unidEstoque)) {
        padrao = FModule->conexao()
                     ->valor(QStringLiteral("select Padrao from Unid where Flag <> 3 and Unid = cast(? as varchar(6))"), {unidEstoque})
                     .toString()
                     .trimmed();
        if (!padrao.isEmpty() && !unids.contains(padrao))
            unids << padrao;
    }
    for (const QVariantList &u : FModule->conexao()->linhas(
             QStringLiteral("select Unid from Unid where Flag <> 3 and Padrao = cast(? as varchar(6)) order by Unid"), {padrao}))
        if (!unids.contains(u[0].toString().trimmed()))
            unids << u[0].toString().trimmed();
    // The kilogram conversions of the product and type, whatever the client (a PCP order
    // has none).
    if (padrao == QLatin1String("KG")) {
        const QVariantList chave{EdCodProd->text().trimmed(), EdCodTipo->text().trimmed()};
        // The table name goes into the statement text because SQL parameters can stand only for
        // values; the callers pass fixed names.
        const auto tem = [&](const char *tabela) {
            return FModule->conexao()
                       ->valor(QStringLiteral("select count(*) from %1 where Flag <> 3 and CodProd = cast(? as varchar(15)) "
                                              "and CodTipo = cast(? as varchar(3))")
                                   .arg(QLatin1String(tabela)),
                               chave)
                       .toInt()
                   > 0;
        };
        if (tem("ClM2ToKg"))
            unids << QStringLiteral("MpK");
        if (tem("ClUnToKg"))
            unids << QStringLiteral("UpK");
    }
    unids.sort();
    CBoxUnid->addItems(unids);
    // Selected by text, since sorting has moved the stock unit away from the first place.
    CBoxUnid->setCurrentIndex(CBoxUnid->findText(unidEstoque));
}

// The number of whole grids in the quantity, by integer division: with a grid of 12, a quantity of
// 36 gives 3 and one of 30 gives 2. A grid total of zero gives 1, which avoids dividing by zero.
qint64 TFPAPedPCPInc::gradesAtuais() const
{
    const Fixo T = grade_.total();
    const Fixo q = ValorDoCampo(IEdQt);
    if (T.parteInteira() == 0)
        return 1;
    return q.parteInteira() / T.parteInteira();
}

// Overwrites all fifteen slots with the standard spread, including amounts typed by hand.
// SlotsPadrao has to return at least fifteen texts.
void TFPAPedPCPInc::preencheSlots(qint64 grades)
{
    const QStringList s = vendas::SlotsPadrao(grade_, grades);
    for (int i = 0; i < 15; ++i)
        EdQt[i]->setText(s[i]);
}

// Without grids a number accepted by ValidaReal is enough. With them the quantity must be whole,
// not zero and a multiple of the grid's total: for a grid of 12, 24 fits and 30 does not. If the
// grid's total is zero there is nothing to be a multiple of, and that last check is skipped.
bool TFPAPedPCPInc::IEdQtExit()
{
    const QString t = IEdQt->text().trimmed();
    if (!ComGrade)
        return ValidaReal(t, true);
    if (!ValidaInteiro(t, true))
        return false;
    const Fixo q = ValorDoCampo(IEdQt);
    if (q.ehZero()) {
        MsgErro(QStringLiteral("Tem que ser informado quantidade"));
        return false;
    }
    // A typed quantity is a number of whole grids; the slots follow it.
    const Fixo T = grade_.total();
    return T.ehZero() || vx::MostraResultado(vendas::ValidaMultiploGrade(T, q));
}

// Entering the slots starts from the standard spread of the current quantity, not from what they
// held before.
void TFPAPedPCPInc::PnlQuantEnter()
{
    preencheSlots(gradesAtuais());
}

// Here the slots rule the quantity, the reverse of leaving IEdQt: 2, 3 and 1 make it 6. The sum is
// not required to be a multiple of the grid, since an open grid may be spread freely. The quantity
// is rewritten even when the check then fails.
bool TFPAPedPCPInc::PnlQuantExit()
{
    Fixo soma;
    for (QLineEdit *e : EdQt)
        soma += ValorDoCampo(e);
    IEdQt->setText(soma.paraTexto());
    if (!ValidaInteiro(IEdQt->text(), true))
        return false;
    if (soma.ehZero()) {
        MsgErro(QStringLiteral("Tem que ser informado quantidade"));
        return false;
    }
    return true;
}

// Collects header and item from the fields and leaves checking and writing to AcrescentaItemPCP.
// The code comes from numero_, not from the edit, so text typed there without loading an order has
// no effect.
void TFPAPedPCPInc::BtnAcrescClick()
{
    vendas::CabecalhoPCP cab;
    cab.codigo = numero_;
    cab.dtPedido = LeData(MEdDtPedido->text());
    cab.numOrdem = EdNumOrdem->text();
    cab.obs = EdObservacao->text();
    cab.comGrade = ComGrade;
    vendas::ItemPCP item;
    item.codProd = EdCodProd->text();
    item.prod = EdProd->text();
    item.codCor = EdCodCor->text();
    item.codTipo = EdCodTipo->text();
    // Blank without grids, whatever the hidden combo may hold.
    item.grade = ComGrade ? CBoxGrade->currentText() : QString();
    item.unid = CBoxUnid->currentText();
    item.quant = ValorDoCampo(IEdQt);
    for (int n = 0; n < 15 && n < EdQt.size(); ++n)
        item.qts[size_t(n)] = ValorDoCampo(EdQt[n]);
    const ResultadoRegraCom<QString> r = vendas::AcrescentaItemPCP(cab, item);
    if (!vx::MostraResultado(r)) {
        // After a refusal the fields keep their contents for correction. An invalid date takes the
        // focus to the date; for other reasons it goes to the colour.
        if (!cab.dtPedido.isValid())
            MEdDtPedido->setFocus();
        else
            EdCodCor->setFocus();
        return;
    }
    // For a new order this is its first number; keeping it makes the next item join the same order
    // instead of starting another.
    numero_ = r.valor;
    EdCodPedido->setText(numero_);
    // The header is read again so that the shared dataset holds the order just written, as it
    // would after loading one by code.
    abre(FModulePA2->IBDSPAPedPCP, {QStringLiteral("select * from PAPedPCP"), QStringLiteral("where Flag <> 3"),
                                    QStringLiteral("and Codigo = cast(:C as varchar(7))")},
         {{QStringLiteral("C"), numero_}});
    BtnEliminar->setEnabled(true);
    BtnListar->setEnabled(true);
    AtualizaItens();
    LimpaItem();
}

// Removes the item on the current row of the list, not the one in the entry fields. Answering no
// still reads the items again and clears the entry fields.
void TFPAPedPCPInc::BtnEliminarClick()
{
    db::DataSet *it = FModulePA2->IBDSPAPedItemPCP;
    if (!it->active() || it->isEmpty())
        return;
    QString pergunta = QStringLiteral("Produto : ") + texto(it, "CODPROD") + QStringLiteral(" - ") + texto(it, "PROD")
                       + QStringLiteral("\rCor : ") + texto(it, "CODCOR") + QStringLiteral(" - ") + texto(it, "Cor")
                       + QStringLiteral("\rTipo : ") + texto(it, "CODTIPO") + QStringLiteral(" - ") + texto(it, "TIPO")
                       + QStringLiteral("\r");
    if (ComGrade)
        pergunta += QStringLiteral("Grade : ") + texto(it, "GRADE") + QStringLiteral("\r");
    pergunta += QStringLiteral("\rConfirma Exclusão ?");
    // The item's key is taken from the dataset here, before AtualizaItens closes and reopens it.
    if (MsgSimNao(pergunta))
        vx::MostraResultado(vendas::EliminaItemPCP(numero_, texto(it, "CODPROD"), texto(it, "CODCOR"), texto(it, "CODTIPO"),
                                          texto(it, "GRADE"), ComGrade));
    AtualizaItens();
    // Judged on the fresh read, so removing the last item turns the button off.
    BtnEliminar->setEnabled(!it->isEmpty());
    LimpaItem();
}

void TFPAPedPCPInc::BtnNovoClick()
{
    LimpaPedido();
}

// Prints the order if it has items, and then empties the form in either case.
void TFPAPedPCPInc::BtnListarClick()
{
    db::DataSet *it = FModulePA2->IBDSPAPedItemPCP;
    if (it->active() && !it->isEmpty()) {
        // ImprimePedidoPCP receives no order number, so the open order must still be in place when
        // it runs, and the items start from the first row. LimpaPedido closes both datasets and
        // therefore has to come after it.
        it->first();
        ImprimePedidoPCP();
    }
    LimpaPedido();
}

} // namespace vx
