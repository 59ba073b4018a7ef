/*
 * Takes a stock entry for an item of family PA, MP or MD, shows what the stock row already holds
 * and hands the values to estoque::GravaEntrada. One base class serves the three forms: it finds
 * the widgets by object name and branches on familia_ where the families differ. Leaving the
 * product code looks the product up, entering the data panel loads the full item, and the save
 * button checks everything again before writing. Those steps work on the same data set, given by
 * estoque(), and novoProduto_ carries the user's "new product" answer from the first step to the
 * second.
 */
#include "stock/entrada_estoque.h"

#include "ui_TFMDEntInc.h"
#include "ui_TFMPEntInc.h"
#include "ui_TFPAEntInc.h"

#include "catalogue/catalogo_apoio.h"
#include "catalogue/compos_dados.h"
#include "catalogue/confere_cor_tipo.h"
#include "catalogue/corloc.h"
#include "catalogue/listas_estoque.h"
#include "core/db/dataset.h"
#include "core/loc/formloc.h"
#include "core/mensagens.h"
#include "core/modulos/modulos.h"
#include "core/ui/campos.h"
#include "core/ui/modal.h"
#include "core/usecundaria.h"
#include "stock/form_estoque.h"
#include "stock/movimento_regras.h"
#include "catalogue/tfmdprodloc.h"
#include "catalogue/tfmpprodloc.h"
#include "catalogue/tfpaprodloc.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <stdexcept>

namespace vx {

using estoque::Familia;
using estoque::TextoDaColuna;

namespace {

// Numbers shown with two decimals; the others (weights, stock limits) with three.
bool duasCasas(const QString &nome)
{
    // REdVrCusto gives true, so two decimals; IEdEstMin and EdPesoBruto give false, so three.
    return nome.startsWith(QLatin1String("REd"));
}

} // namespace

// The widgets do not exist yet at this point, so the wiring waits for inicia, which each derived
// constructor calls after its setupUi.
EntradaEstoque::EntradaEstoque(Familia f, QWidget *pai) : MovimentoEstoque(f, pai) {}

void EntradaEstoque::inicia()
{
    const bool md = familia_ == Familia::MD;
    achaCampos();
    PnlDados = w<QWidget>("PnlDados");
    auto *abandonar = md ? w<QPushButton>("BtnAband") : w<QPushButton>("BtnAbandonar");
    // The rest of the class uses these pointers without testing them, so a form lacking one stops
    // here, at construction. Fields that only some families have are tested where they are used.
    if (!MEdDtLanc || !EdCodProd || !PnlDados || !BtnGravar || !abandonar)
        throw std::logic_error("stock entry form without its fields");

    configuraCampos();
    defineBotaoAbandonar(abandonar);
    // One list of names serves the three families: a name the form does not have gives null and is
    // passed over.
    for (const char *n : {"EdCodProd", "EdProd", "EdCodCor", "EdDescr", "EdNCM", "EdObs", "EdCodCont", "EdCF"})
        if (QLineEdit *ed = w(n))
            catalogo::CaixaAlta(ed);
    // Weights and slots are numbers as the numeric edits are; every field takes what its
    // column of the stock row (or of the day's entry row) holds.
    for (const char *n : {"EdPesoBruto", "EdPesoLiq"})
        if (QLineEdit *ed = w(n))
            defineFaixa(ed);
    for (QLineEdit *ed : slots_)
        defineFaixa(ed);
    defineTabelas({estoque::TabelaEstoque(familia_), estoque::TabelaEntrada(familia_)});

    regrasDoItem();
    acaoSaida(EdCodProd, [this] { return EdCodProdExit(); });
    for (const char *n : {"REdVrCusto", "REdVrVenda", "REdComiss", "REdAICMSAgre", "REdAICMSAliq", "REdVrCompra",
                          "IEdEstMin", "IEdEstMax", "EdPesoBruto", "EdPesoLiq", "IEdQt", "IEdQuant"})
        if (QLineEdit *ed = w(n))
            regraSaida(ed, [this, ed] { return REdVrCustoExit(ed); });
    // A minimum typed while the maximum is zero becomes the maximum too.
    if (QLineEdit *minimo = w("IEdEstMin"))
        acaoSaida(minimo, [this, minimo] {
            QLineEdit *maximo = w("IEdEstMax");
            // A minimum of 10 typed over a maximum of 0 leaves both at 10; a maximum that is not
            // zero is kept as it is.
            if (maximo && ValorDoCampo(maximo).ehZero())
                maximo->setText(minimo->text());
            return true;
        });
    // A quantity emptied by the user is refused by its rule, not taken as 0.
    for (const char *n : {"IEdEstMin", "IEdEstMax", "IEdQt", "IEdQuant"})
        if (QLineEdit *ed = w(n))
            RecusaVazio(ed);
    for (QLineEdit *ed : slots_)
        regraSaida(ed, [this, ed] { return EdQt1Exit(ed); });
    // The quantity a refusal names: the single one, or the first size shown.
    QList<QWidget *> quantidades;
    if (IEdQt)
        quantidades << IEdQt;
    for (QLineEdit *ed : slots_)
        quantidades << ed;
    nomeiaCampo(QStringLiteral("quantidade"), quantidades);

    // Any change on the data panel (loading included) makes the entry ready to save; the
    // miscellaneous-material form only once a product is named.
    QList<QWidget *> paineis{PnlDados};
    // The MD form has a second panel, PnlQuant, whose edits must count as changes too.
    if (md)
        paineis << w<QWidget>("PnlQuant");
    // This only ever enables the button. It is disabled again in LimpaCampos, so a value typed and
    // then put back still leaves the entry ready to save.
    auto habilita = [this, md] {
        if (!md || !EdCodProd->text().trimmed().isEmpty())
            BtnGravar->setEnabled(true);
    };
    for (QWidget *p : paineis) {
        for (QLineEdit *ed : p->findChildren<QLineEdit *>())
            connect(ed, &QLineEdit::textChanged, this, habilita);
        for (QComboBox *cb : p->findChildren<QComboBox *>())
            connect(cb, &QComboBox::currentIndexChanged, this, habilita);
        for (QCheckBox *ch : p->findChildren<QCheckBox *>())
            connect(ch, &QCheckBox::toggled, this, habilita);
    }
    estoque::AoEntrarPaineis(this, paineis, [this] { PnlDadosEnter(); });
    if (auto *lp = w<QCheckBox>("ChBoxLPIndiv"))
        connect(lp, &QCheckBox::toggled, this, [this] { ChBoxLPIndivClick(); });
    connect(BtnGravar, &QPushButton::clicked, this, [this] { BtnGravarClick(); });
    connect(abandonar, &QPushButton::clicked, this, [this] { reject(); });
    BtnGravar->setEnabled(false);
}

// The order matters: clearing the fields fires the change signals wired in inicia, which can
// enable the save button, so the button is disabled last. Forgetting novoProduto_ makes the next
// entry ask about an unknown product again.
void EntradaEstoque::LimpaCampos()
{
    MovimentoEstoque::LimpaCampos();
    novoProduto_.clear();
    // The handler is called by hand because toggled is not sent when the box was already
    // unchecked, and ChBoxLPPA has to be reset in that case as well.
    if (auto *lp = w<QCheckBox>("ChBoxLPIndiv")) {
        lp->setChecked(false);
        ChBoxLPIndivClick();
    }
    BtnGravar->setEnabled(false);
}

// Keeps ChBoxLPPA subordinate to ChBoxLPIndiv: while the latter is off, the former is unchecked
// and cannot be ticked. Forms without both boxes are left alone.
void EntradaEstoque::ChBoxLPIndivClick()
{
    auto *indiv = w<QCheckBox>("ChBoxLPIndiv");
    auto *pa = w<QCheckBox>("ChBoxLPPA");
    if (!indiv || !pa)
        return;
    if (!indiv->isChecked())
        pa->setChecked(false);
    pa->setEnabled(indiv->isChecked());
}

// ---------------------------------------------------------------------------------------
// Fields

bool EntradaEstoque::EdCodProdExit()
{
    // An empty code goes straight to the list. An unknown code first asks whether it is a new
    // product: "yes" keeps the text as typed, "no" opens the list. Giving up the list returns
    // false, and every other way out returns true.
    db::DataSet *ds = estoque();
    const QString t = EdCodProd->text().trimmed();
    // In MP the supplier is filled in after the product, so one left over from an earlier code is
    // dropped here, whatever the lookup below finds.
    if (familia_ == Familia::MP) {
        ChBoxPJ->setChecked(true);
        EdCodFornec->clear();
        EdFornec->clear();
    }
    // Tells mostraProduto whether the row was picked in the list or found by the typed code.
    bool escolhido = false;
    if (t.isEmpty()) {
        if (!escolheNaLista())
            return false;
        escolhido = true;
    } else {
        abreProduto(ds, t);
        if (ds->isEmpty()) {
            if (MsgSimNao(QStringLiteral("Deseja incluir novo Produto?"))) {
                novoProduto_ = t;
                return true;   // a new product: the code stays as typed
            }
            if (!escolheNaLista())
                return false;
            escolhido = true;
        }
    }
    // The focus moves only when the product was really shown. MP goes on to the supplier emptied
    // above; the other families go to the description or to the single quantity, as ComGrade says.
    if (mostraProduto(ds, escolhido)) {
        if (familia_ == Familia::MP)
            EdCodFornec->setFocus();
        else
            (ComGrade ? w("EdDescr") : IEdQt)->setFocus();
    }
    return true;
}

bool EntradaEstoque::REdVrCustoExit(QLineEdit *campo)
{
    // One exit rule serves all the numeric fields named in inicia and tells them apart by object
    // name. False means the value was refused.
    const QString nome = campo->objectName();
    // Quantities are only validated; their text is not rewritten with fixed decimals as the other
    // fields are below.
    if (nome == QLatin1String("IEdQt") || nome == QLatin1String("IEdQuant"))
        return ValidaReal(campo->text().trimmed(), true);
    if (!RegravaValor(campo, duasCasas(nome) ? 2 : 3))
        return false;
    QLineEdit *minimo = w("IEdEstMin");
    QLineEdit *maximo = w("IEdEstMax");
    // The limits are compared only on leaving the maximum, so the user can raise the minimum first
    // and the maximum after it. A minimum of 10 with a maximum of 5 is refused; 10 with 10 passes.
    if (campo == maximo && minimo && ValorDoCampo(minimo) > ValorDoCampo(maximo)) {
        MsgErro(QStringLiteral("Estoque Máximo não pode ser inferior ao Estoque Mínimo."));
        return false;
    }
    return true;
}

// A slot left empty counts nothing; a text that is no number the field's check refused
// before (FormBase).
bool EntradaEstoque::EdQt1Exit(QLineEdit *)
{
    return true;
}

// ---------------------------------------------------------------------------------------
// The data panel

void EntradaEstoque::PnlDadosEnter()
{
    // Loads the stock row of the typed codes once the user reaches the data panel. Each early
    // return leaves the panel's contents untouched, so a refusal or a new item does not lose what
    // was already typed.
    const bool md = familia_ == Familia::MD;
    bool ok = true;
    if (md)
        ok = estoque::ExigeCampos({{EdCodFornec, "Cód.Fornecedor"}, {EdCodProd, "produto"}});
    else if (familia_ == Familia::MP)
        ok = estoque::ExigeCampos({{EdCodFornec, "Cód.Fornecedor"},
                                   {EdCodProd, "produto"},
                                   {EdCodCor, "cor", Cadastro::CorMP},
                                   {EdCodTipo, "tipo", Cadastro::TipoMP}});
    else
        ok = estoque::ExigeCampos(
                   {{EdCodProd, "produto"}, {EdCodCor, "cor", Cadastro::Cor}, {EdCodTipo, "tipo", Cadastro::Tipo}});
    if (!ok)
        return;

    db::DataSet *ds = estoque();
    abreItemDigitado(ds);
    // The kept code is compared with the field because EdCodProdExit does not reset it when a
    // known product follows. If AB1 was answered as new and then replaced by AB2, novoProduto_ may
    // still hold AB1; it no longer matches, so a missing AB2 item is asked about.
    if (ds->isEmpty()) {
        // A product answered as new when its code was left is not asked about again.
        if (!novoProduto_.isEmpty() && novoProduto_.compare(EdCodProd->text().trimmed(), Qt::CaseInsensitive) == 0)
            return;
        if (MsgSimNao(QStringLiteral("Deseja incluir novo Produto?")))
            return;   // a new item: the panel keeps what it shows
        if (!escolheNaLista()) {
            EdCodProd->setFocus();
            return;
        }
    }
    // Checked before any field is written, so a row refused here does not half replace what the
    // form shows.
    if (!confereGrade(ds))
        return;
    // The codes are written back from the row because it may be one picked in the list, with codes
    // other than those typed.
    EdCodProd->setText(TextoDaColuna(ds, "CODPROD"));
    estoque::ConfereDescricao(EdProd, TextoDaColuna(ds, "PROD"));
    if (md) {
        ChBoxPJ->setChecked(TextoDaColuna(ds, "PJ") == QLatin1String("Sim"));
        EdCodFornec->setText(TextoDaColuna(ds, "CODFORNEC"));
        EdFornec->setText(TextoDaColuna(ds, "FORNEC"));
    } else {
        EdCodCor->setText(TextoDaColuna(ds, "CODCOR"));
        EdCodTipo->setText(TextoDaColuna(ds, "CODTIPO"));
    }
    carregaDados(ds);
    mostraNomes();
}

void EntradaEstoque::carregaDados(db::DataSet *ds)
{
    estoque::MostraEstoque(this, familia_, ds);
    if (familia_ == Familia::MP) {
        // The order matters: ChBoxLPIndivClick unchecks ChBoxLPPA when the first box is off, so
        // the stored LPPA value is set only after it. The direct call covers the case where
        // setChecked changes nothing and sends no signal.
        w<QCheckBox>("ChBoxLPIndiv")->setChecked(TextoDaColuna(ds, "LPINDIV") == QLatin1String("Sim"));
        ChBoxLPIndivClick();
        w<QCheckBox>("ChBoxLPPA")->setChecked(TextoDaColuna(ds, "LPPA") == QLatin1String("Sim"));
    }
}

// ---------------------------------------------------------------------------------------
// Saving

estoque::Entrada EntradaEstoque::entrada() const
{
    // Gathers the form into three parts: the item with its date, name and quantities, the columns
    // for the stock row (estoque) and those for the day's entry row (linhaDia). Common columns
    // come first, then those of the family. The fields are read without a null test, so a name
    // used here must exist in that family's ui.
    estoque::Entrada e;
    e.item = itemDigitado();
    e.dia = estoque::DataDigitadaEm(MEdDtLanc);
    e.prod = EdProd->text().trimmed();
    e.quant = quantDigitada();
    auto num = [this](const char *campo) { return QVariant::fromValue(ValorDoCampo(w(campo))); };
    auto txt = [this](const char *campo) { return QVariant(w(campo)->text().trimmed()); };
    auto lista = [this](const char *campo) { return QVariant(estoque::CodigoInicio(w<QComboBox>(campo), 2)); };
    // An index of -1 means no unit is selected, and the column then gets an empty text.
    const QString unid = w<QComboBox>("CBoxUnid")->currentIndex() >= 0 ? w<QComboBox>("CBoxUnid")->currentText()
                                                                       : QString();
    e.estoque = {{QStringLiteral("UNID"), unid},
                 {QStringLiteral("CFOP"), VazioSeMascara(w("MEdCFOP")->text())},
                 {QStringLiteral("ESTMIN"), num("IEdEstMin")},
                 {QStringLiteral("ESTMAX"), num("IEdEstMax")},
                 {QStringLiteral("CF"), txt("EdCF")},
                 {QStringLiteral("NCM"), txt("EdNCM")},
                 {QStringLiteral("PESOBRUTO"), num("EdPesoBruto")},
                 {QStringLiteral("PESOLIQ"), num("EdPesoLiq")},
                 {QStringLiteral("ATIPOICMS"), lista("CBoxATipoICMS")},
                 {QStringLiteral("CODICMS"), lista("CBoxCodICMS")},
                 {QStringLiteral("CODIPI"), lista("CBoxCodIPI")}};
    if (familia_ == Familia::PA) {
        // The description is cut into DESCR1 to DESCR5, 50 characters each. A text of 120
        // characters fills the first two, puts its last 20 in DESCR3 and leaves the other two
        // empty; nothing past character 250 is taken. Each piece is trimmed on its own.
        const QString descr = w("EdDescr")->text();
        for (int i = 0; i < 5; ++i)
            e.estoque.push_back({QStringLiteral("DESCR%1").arg(i + 1), descr.mid(i * 50, 50).trimmed()});
        e.estoque.push_back({QStringLiteral("VRCUSTO"), num("REdVrCusto")});
        e.estoque.push_back({QStringLiteral("VRVENDA"), num("REdVrVenda")});
        e.estoque.push_back({QStringLiteral("COMISS"), num("REdComiss")});
        e.estoque.push_back({QStringLiteral("AICMSAGRE"), num("REdAICMSAgre")});
        e.estoque.push_back({QStringLiteral("AICMSALIQ"), num("REdAICMSAliq")});
        e.estoque.push_back({QStringLiteral("CST"), estoque::CodigoCST(w<QComboBox>("CBoxCST1"), w<QComboBox>("CBoxCST2"))});
        e.estoque.push_back({QStringLiteral("SCT_ECF"), estoque::CodigoSCT(w<QComboBox>("CBoxSCT_ECF"))});
    } else {
        e.estoque.push_back({QStringLiteral("VRCOMPRA"), num("REdVrCompra")});
        e.estoque.push_back({QStringLiteral("CODCONT"), txt("EdCodCont")});
        // The supplier belongs to the day's entry, not to the item, so PJ and FORNEC go to
        // linhaDia. PA has no supplier part.
        const QString pj = ChBoxPJ->isChecked() ? QStringLiteral("Sim") : QStringLiteral("Não");
        e.linhaDia = {{QStringLiteral("PJ"), pj}, {QStringLiteral("FORNEC"), EdFornec->text()}};
    }
    if (familia_ == Familia::MP) {
        // Written as the same "Sim" that carregaDados looks for when it ticks the boxes again.
        auto sn = [this](const char *campo) {
            return QVariant(w<QCheckBox>(campo)->isChecked() ? QStringLiteral("Sim") : QStringLiteral("Não"));
        };
        e.estoque.push_back({QStringLiteral("LPINDIV"), sn("ChBoxLPIndiv")});
        e.estoque.push_back({QStringLiteral("LPPA"), sn("ChBoxLPPA")});
        e.linhaDia.push_back({QStringLiteral("OBS"), w("EdObs")->text().trimmed()});
    }
    return e;
}

void EntradaEstoque::BtnGravarClick()
{
    // A disabled button sends no click, so this stops a direct call made while there is nothing to
    // save.
    if (!BtnGravar->isEnabled())
        return;
    // The codes are checked again because they can be changed after the data panel was entered.
    bool ok = true;
    if (familia_ == Familia::MD)
        ok = estoque::ExigeCampos({{EdCodFornec, "Cód.Fornecedor"}, {EdCodProd, "produto"}});
    else if (familia_ == Familia::MP)
        ok = estoque::ExigeCampos({{EdCodFornec, "Cód. Fornecedor"},
                                   {EdCodProd, "produto"},
                                   {EdCodCor, "cor", Cadastro::CorMP},
                                   {EdCodTipo, "tipo", Cadastro::TipoMP}});
    else
        ok = estoque::ExigeCampos(
                   {{EdCodProd, "produto"}, {EdCodCor, "cor", Cadastro::Cor}, {EdCodTipo, "tipo", Cadastro::Tipo}});
    if (!ok)
        return;
    if (DataFutura(MEdDtLanc->text(), true)) {
        MEdDtLanc->setFocus();
        return;
    }
    // An exit rule runs only for a field the user leaves, so emptied quantities are looked for
    // once more before saving. Hidden fields are passed over, since the user could not fill them
    // in.
    for (QLineEdit *ed : findChildren<QLineEdit *>())
        if (VazioRecusado(ed) && ed->isVisible() && ed->text().trimmed().isEmpty()) {
            ValidaReal(QString(), true);
            ed->setFocus();
            return;
        }
    // The values are gathered only now, after every check has passed. The result is shown to the
    // user first, and then decides whether the form is cleared or kept for another try.
    const ResultadoRegra r = estoque::GravaEntrada(familia_, entrada());
    MostraResultado(r);
    if (r == ResultadoRegra::Conflito)
        return;   // the fields stay: the user may save again
    if (Foca(r))
        return;   // the quantity to correct: the fields stay, the focus on it
    // The row saved, for a list that opened this form to stand on it.
    auto texto = [](const QLineEdit *ed) { return ed ? ed->text().trimmed() : QString(); };
    // Must be set before LimpaCampos empties the fields. The list has four places in a fixed
    // order: name, product, colour, type. A field the form does not have gives an empty text, so
    // the places do not shift.
    setProperty(ProdutoGravadoNaEntrada, QStringList{texto(EdProd), texto(EdCodProd), texto(EdCodCor), texto(EdCodTipo)});
    // The stock row as it stands now is read again by the next entry.
    estoque()->close();
    LimpaCampos();
}

// ---------------------------------------------------------------------------------------

TFPAEntInc::TFPAEntInc(QWidget *pai) : EntradaEstoque(Familia::PA, pai), ui(new Ui::TFPAEntInc)
{
    ui->setupUi(this);
    // For PA, entrada reads EdDescr and the price and tax fields by name, so renaming one in the
    // ui needs the same change there.
    inicia();
}

TFPAEntInc::~TFPAEntInc()
{
    // Frees only the structure of pointers; the widgets themselves are children of the form and go
    // with it.
    delete ui;
}

TFMPEntInc::TFMPEntInc(QWidget *pai) : EntradaEstoque(Familia::MP, pai), ui(new Ui::TFMPEntInc)
{
    ui->setupUi(this);
    // For MP, carregaDados and entrada use ChBoxLPIndiv, ChBoxLPPA and EdObs without testing for
    // null, so this ui must keep them.
    inicia();
}

TFMPEntInc::~TFMPEntInc()
{
    delete ui;
}

TFMDEntInc::TFMDEntInc(QWidget *pai) : EntradaEstoque(Familia::MD, pai), ui(new Ui::TFMDEntInc)
{
    ui->setupUi(this);
    // For MD, inicia looks for BtnAband instead of BtnAbandonar and also watches PnlQuant, so this
    // ui must have both names.
    inicia();
}

TFMDEntInc::~TFMDEntInc()
{
    delete ui;
}

} // namespace vx
