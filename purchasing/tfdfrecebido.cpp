/*
 * Runs the entry form of a received fiscal document, for raw material or for other goods, the kind
 * being fixed by the constructor. Focus drives it: leaving the key panel identifies the document,
 * leaving the decimals panel loads it, and entering the quantity panel fills in the item's known
 * values. Items and instalments are read into itens_ and duplicatas_ and shown in the grids, and
 * the items are summed into the total fields, from which the document's value is worked out. The
 * key must be settled before anything is loaded, and the items loaded before they are summed.
 */
#include "purchasing/tfdfrecebido.h"
#include "purchasing/tfdfrecebido_interno.h"

#include "ui_TFMDDFInc.h"
#include "ui_TFMPDFInc.h"

#include "core/db/campo.h"
#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/mensagens.h"
#include "core/modulos/modulo_dados.h"
#include "core/modulos/modulos.h"
#include "core/modulos/tfmodulemd.h"
#include "core/modulos/tfmodulemp.h"
#include "core/modulos/tfmodulepa.h"
#include "core/modulos/tfmodulesif.h"
#include "core/relogio.h"
#include "core/ui/campos.h"
#include "core/usecundaria.h"
#include "fiscal_issued/df_regras.h"
#include "parties/fornecloc.h"
#include "core/db/gravacao_conjunta.h"
#include "catalogue/compos_dados.h"
#include "core/loc/formloc.h"
#include "core/ui/modal.h"
#include "fiscal_issued/tfcfop.h"
#include "parties/fornecfunc_campos.h"
#include "stock/form_estoque.h"
#include "catalogue/regras_estoque.h"
#include "catalogue/tfmdprodloc.h"
#include "catalogue/tfmpcorloc.h"
#include "catalogue/tfmpprodloc.h"
#include "catalogue/tfmptipoloc.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QPointer>
#include <QTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>

namespace vx {

namespace recebido::tela {

// Takes the code that opens a list entry: "55 - text" gives "55". An entry that opens with two
// blanks gives an empty string, which is how "no code" reaches the item and the key.
QString DoisDF(const QComboBox *c)
{
    return c->currentText().left(2).trimmed();
}
// Selects the first entry whose first two characters equal those of inicio; nothing is trimmed, so
// blanks count. With no match, entry 0 is selected.
void EscolhePorInicioDF(QComboBox *c, const QString &inicio)
{
    for (int k = 0; k < c->count(); ++k)
        if (c->itemText(k).left(2) == inicio.left(2)) {
            c->setCurrentIndex(k);
            return;
        }
    c->setCurrentIndex(0);
}
// Tells a filled masked field from an empty one, whose text can still hold the mask's separators:
// "5.102" has digits, "." has none.
bool TemDigitosDF(const QString &t)
{
    for (QChar ch : t)
        if (ch.isDigit())
            return true;
    return false;
}
// 5 March 2024 gives "05/03/24". An invalid date gives an empty text, so a null date column shows
// as blank.
QString DataCurtaDF(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yy")) : QString();
}

// Finds a field's caption by position: the label in column 0 of the field's row in its parent's
// grid layout. It gives null when the parent has no grid, the field is not directly in it, or
// column 0 holds no label, so callers must test the result.
QLabel *RotuloDF(QWidget *campo)
{
    auto *grade = campo && campo->parentWidget() ? qobject_cast<QGridLayout *>(campo->parentWidget()->layout()) : nullptr;
    if (!grade)
        return nullptr;
    const int i = grade->indexOf(campo);
    if (i < 0)
        return nullptr;
    int linha = 0, coluna = 0, l2 = 0, c2 = 0;
    grade->getItemPosition(i, &linha, &coluna, &l2, &c2);
    QLayoutItem *it = grade->itemAtPosition(linha, 0);
    return it ? qobject_cast<QLabel *>(it->widget()) : nullptr;
}

} // namespace recebido::tela

using namespace recebido::tela;

// Records the kind and nothing else. The widgets do not exist yet, so the wiring waits for
// inicia(), which the subclass calls after setupUi.
TFDFRecebido::TFDFRecebido(recebido::Tipo tipo, QWidget *pai) : FormBase(pai), tipo_(tipo) {}

TFDFRecebido::~TFDFRecebido() = default;

// achaComponentes must come first, since the three steps after it use the pointers it sets.
void TFDFRecebido::inicia()
{
    achaComponentes();
    montaGrades();
    defineRegrasDeSaida();
    ligaBotoes();
    // F5 sums the items again, but only while the page with index 6 is showing.
    defineTecla(Qt::Key_F5, [this] { SomaItens(); }, [this] { return PagCtrl->currentIndex() == 6; });
}

// The form's components, by their names in the form of the document's kind: the header's,
// the supplier's and the items', then the rest.
void TFDFRecebido::achaComponentes()
{
    // findChild gives null when the form has no widget of that name, and nothing reports it here.
    // Fields that a form may lack (colour, type, fax, Suframa, the quantity panel) are tested
    // before use; others, such as MEdCFOPDF, are not, so renaming one in a .ui file breaks the
    // form at run time.
    auto le = [this](const char *n) { return findChild<QLineEdit *>(QString::fromLatin1(n)); };
    auto cb = [this](const char *n) { return findChild<QComboBox *>(QString::fromLatin1(n)); };
    EdCodigo = le("EdCodigo");
    MEdCNPJ_CPF = le("MEdCNPJ_CPF");
    CBoxModelo = cb("CBoxModelo");
    ChBoxPJ = findChild<QCheckBox *>(QStringLiteral("ChBoxPJ"));
    PnlDF = findChild<QFrame *>(QStringLiteral("PnlDF"));
    PnQtDec = findChild<QFrame *>(QStringLiteral("PnQtDec"));
    SpEdQtDec = findChild<QSpinBox *>(QStringLiteral("SpEdQtDec"));
    PagCtrl = findChild<QTabWidget *>(QStringLiteral("PagCtrl"));
    CBoxCondFornec = cb("CBoxCondFornec");
    CBoxFatura = cb("CBoxFatura");
    CBoxUnid = cb("CBoxUnid");
    CBoxCodICMS = cb("CBoxCodICMS");
    CBoxATipoICMS = cb("CBoxATipoICMS");
    CBoxITipoICMS = cb("CBoxITipoICMS");
    CBoxCodIPI = cb("CBoxCodIPI");
    CBoxTrUFVeic = cb("CBoxTrUFVeic");
    CBoxRefMotivo = cb("CBoxRefMotivo");
    FEdCodFornec = le("FEdCodFornec");
    FEdNome = le("FEdNome");
    FEdEnder = le("FEdEnder");
    FEdBairro = le("FEdBairro");
    FEdCidade = le("FEdCidade");
    FEdUF = le("FEdUF");
    FEdCEP = le("FEdCEP");
    FEdCGF = le("FEdCGF");
    FEdFone = le("FEdFone");
    FEdSuframa = le("FEdSuframa");
    FEdFax = le("FEdFax");
    MEdCFOPDF = le("MEdCFOPDF");
    EdCGFSubst = le("EdCGFSubst");
    MEdDtEmissao = le("MEdDtEmissao");
    MEdDtEnt = le("MEdDtEnt");
    MEdHsEnt = le("MEdHsEnt");
    EdCodProd = le("EdCodProd");
    EdProd = le("EdProd");
    EdCodCor = le("EdCodCor");
    EdCodTipo = le("EdCodTipo");
    REdQuant = le("REdQuant");
    REdVrBruto = le("REdVrBruto");
    REdVrLiq = le("REdVrLiq");
    REdTotalBruto = le("REdTotalBruto");
    REdTotalLiq = le("REdTotalLiq");
    MEdCFOP = le("MEdCFOP");
    EdCF = le("EdCF");
    REdPesoBrutoUn = le("REdPesoBrutoUn");
    REdPesoLiqUn = le("REdPesoLiqUn");
    REdNBaseICMS = le("REdNBaseICMS");
    REdNICMS = le("REdNICMS");
    REdNVrICMS = le("REdNVrICMS");
    REdABaseICMS = le("REdABaseICMS");
    REdAICMS = le("REdAICMS");
    REdAVrICMS = le("REdAVrICMS");
    REdIBaseICMS = le("REdIBaseICMS");
    REdIICMS = le("REdIICMS");
    REdIVrICMS = le("REdIVrICMS");
    REdBaseIPI = le("REdBaseIPI");
    REdIIPI = le("REdIIPI");
    REdOIPI = le("REdOIPI");
    REdNIPI = le("REdNIPI");
    REdIVrIPI = le("REdIVrIPI");
    REdOVrIPI = le("REdOVrIPI");
    REdNVrIPI = le("REdNVrIPI");
    achaTotaisERodape();
}

// The totals', transport's, duplicates' and buttons' components.
void TFDFRecebido::achaTotaisERodape()
{
    auto le = [this](const char *n) { return findChild<QLineEdit *>(QString::fromLatin1(n)); };
    auto rb = [this](const char *n) { return findChild<QRadioButton *>(QString::fromLatin1(n)); };
    auto bt = [this](const char *n) { return findChild<QPushButton *>(QString::fromLatin1(n)); };
    RTNBaseICMS = le("RTNBaseICMS");
    RTNVrICMS = le("RTNVrICMS");
    RTABaseICMS = le("RTABaseICMS");
    RTAVrICMS = le("RTAVrICMS");
    RTIBaseICMS = le("RTIBaseICMS");
    RTIVrICMS = le("RTIVrICMS");
    RTBaseIPI = le("RTBaseIPI");
    RTIVrIPI = le("RTIVrIPI");
    RTOVrIPI = le("RTOVrIPI");
    RTNVrIPI = le("RTNVrIPI");
    RTVrOutros = le("RTVrOutros");
    RTValor = le("RTValor");
    REdDescont = le("REdDescont");
    REdVrDescont = le("REdVrDescont");
    RTVrLiqDF = le("RTVrLiqDF");
    REdVrFrete = le("REdVrFrete");
    REdVrSeguro = le("REdVrSeguro");
    REdVrOutras = le("REdVrOutras");
    RTVrDF = le("RTVrDF");
    RGrpDescAliq0 = rb("RGrpDescAliq0");
    RGrpDescAliq1 = rb("RGrpDescAliq1");
    RGrpDescPorc0 = rb("RGrpDescPorc0");
    RGrpDescPorc1 = rb("RGrpDescPorc1");
    RGrpFrete0 = rb("RGrpFrete0");
    RGrpFrete1 = rb("RGrpFrete1");
    RGrpTrTipo0 = rb("RGrpTrTipo0");
    RGrpTrTipo1 = rb("RGrpTrTipo1");
    RGrpTrTipo2 = rb("RGrpTrTipo2");
    EdCodigoPag = le("EdCodigoPag");
    MEdDtVenc = le("MEdDtVenc");
    REdValorPag = le("REdValorPag");
    REdJrMes = le("REdJrMes");
    REdVrJuro = le("REdVrJuro");
    EdTransp = le("EdTransp");
    EdTrEnder = le("EdTrEnder");
    EdTrCidade = le("EdTrCidade");
    EdTrUF = le("EdTrUF");
    MEdTrIdent = le("MEdTrIdent");
    MEdTrPlaca = le("MEdTrPlaca");
    IEdQtVol = le("IEdQtVol");
    EdEspecie = le("EdEspecie");
    EdMarca = le("EdMarca");
    EdNumero = le("EdNumero");
    REdPesoBruto = le("REdPesoBruto");
    REdPesoLiq = le("REdPesoLiq");
    EdSerie = le("EdSerie");
    EdSubSerie = le("EdSubSerie");
    IEdSerieNum = le("IEdSerieNum");
    EdRefObs = le("EdRefObs");
    EdRefDocIni = le("EdRefDocIni");
    EdRefDocFim = le("EdRefDocFim");
    MmObs = findChild<QPlainTextEdit *>(QStringLiteral("MmObs"));
    LblTotItens = findChild<QLabel *>(QStringLiteral("LblTotItens"));
    GrdItens = findChild<QTableWidget *>(QStringLiteral("GrdItens"));
    GrdPag = findChild<QTableWidget *>(QStringLiteral("GrdPag"));
    BtnPAcresc = bt("BtnPAcresc");
    BtnPElim = bt("BtnPElim");
    BtnDAcresc = bt("BtnDAcresc");
    BtnDElim = bt("BtnDElim");
    BtnAnt = bt("BtnAnt");
    BtnProx = bt("BtnProx");
    BtnGravar = bt("BtnGravar");
    BtnNovo = bt("BtnNovo");
    BtnExcluir = bt("BtnExcluir");
    BtnAbandonar = bt("BtnAbandonar");
    EdCor = le("EdCor");
    EdTipo = le("EdTipo");
    PnlProdQt = findChild<QFrame *>(QStringLiteral("PnlProdQt"));
}

// How the base form treats the components, and the grids' columns.
void TFDFRecebido::montaGrades()
{
    configuraCampos();
    // The document's fields and its item's, as their columns hold them.
    const QString item = tipo_ == recebido::Tipo::MateriaPrima ? QStringLiteral("MPDFITEM") : QStringLiteral("MDDFITEM");
    if (tipo_ == recebido::Tipo::MateriaPrima)
        defineTabelas({QStringLiteral("MPDF"), item});
    else
        defineTabelas({QStringLiteral("MDDF"), item});
    // The item's weights a unit are its PESOBRUTO and PESOLIQ; weights are written with three
    // decimals.
    defineColuna(REdPesoBrutoUn, item + QStringLiteral(".PESOBRUTO"));
    defineColuna(REdPesoLiqUn, item + QStringLiteral(".PESOLIQ"));
    for (QLineEdit *e : {REdPesoBrutoUn, REdPesoLiqUn, REdPesoBruto, REdPesoLiq})
        DefineCasas(e, 3);
    defineBotaoAbandonar(BtnAbandonar);
    isentaSaida(BtnNovo);
    isentaSaida(ChBoxPJ);   // the person kind is chosen before the CNPJ/CPF is checked
    // Any change of the document enables "&Gravar"; typing its key (number, supplier, model,
    // decimals) does not.
    defineBotaoGravar(BtnGravar);
    ignoraMudanca(PnlDF);
    ignoraMudanca(PnQtDec);
    for (QWidget *w : {static_cast<QWidget *>(GrdItens), static_cast<QWidget *>(GrdPag)})
        isentaSaida(w);
    {
        // The headings must follow the order in which carregaItens writes its cells: 32 columns,
        // or 34 for raw material, where colour and type stand after the product name. A column
        // added here needs its cell there, at the same place.
        QStringList cab{QStringLiteral("Código"), QStringLiteral("Produto")};
        if (tipo_ == recebido::Tipo::MateriaPrima)
            cab << QStringLiteral("Cor") << QStringLiteral("Tipo");
        cab << QStringLiteral("Unid") << QStringLiteral("Quant.") << QStringLiteral("Vr. Bruto")
            << QStringLiteral("Vr. Liquído") << QStringLiteral("Total Bruto") << QStringLiteral("Total Liquído")
            << QStringLiteral("CFOP") << QStringLiteral("Classif. Fiscal") << QStringLiteral("Cód. ICMS")
            << QStringLiteral("Base ICMS") << QStringLiteral("ICMS (%)") << QStringLiteral("Vr. ICMS")
            << QStringLiteral("Base Agreg.") << QStringLiteral("Agreg. (%)") << QStringLiteral("Vr. Agreg.")
            << QStringLiteral("Tipo Agreg.") << QStringLiteral("Base Import.") << QStringLiteral("Import. (%)")
            << QStringLiteral("Vr. Import.") << QStringLiteral("Tipo Import.") << QStringLiteral("Cód. IPI")
            << QStringLiteral("Base IPI") << QStringLiteral("Isento (%)") << QStringLiteral("Vr. IPI Isento")
            << QStringLiteral("Outros (%)") << QStringLiteral("Vr. IPI Outros") << QStringLiteral("Normal (%)")
            << QStringLiteral("Vr. IPI Normal") << QStringLiteral("Peso Bruto Un.") << QStringLiteral("Peso Líq. Un.");
        GrdItens->setColumnCount(int(cab.size()));
        GrdItens->setHorizontalHeaderLabels(cab);
    }
    // Five columns, in the order of the cells written by carregaDuplicatas.
    GrdPag->setColumnCount(5);
    GrdPag->setHorizontalHeaderLabels({QStringLiteral("Nº Documento"), QStringLiteral("Dt. Venc."),
                                       QStringLiteral("Valor"), QStringLiteral("Juro (%)"), QStringLiteral("Juro Dia")});
}

// The field-exit rules (checks) and actions (lookups, recomputations).
void TFDFRecebido::defineRegrasDeSaida()
{
    regraSaida(EdCodigo, [this] { return EdCodigoExit(); });
    // The supplier's CNPJ/CPF is checked; leaving it looks the supplier up.
    regraSaida(MEdCNPJ_CPF, [this] {
        // A mask without digits passes this check, because MEdCNPJ_CPFExit answers it with the
        // supplier list.
        const QString t = MEdCNPJ_CPF->text();
        return VazioSeMascara(t).isEmpty() || (ChBoxPJ->isChecked() ? ValidaCNPJ(t, true) : ValidaCPF(t, true));
    });
    acaoSaida(MEdCNPJ_CPF, [this] { return MEdCNPJ_CPFExit(); });
    // The widget that has the focus by now tells EdCodProdExit where the user is going, and that
    // decides whether the product is looked up.
    acaoSaida(EdCodProd, [this] { return EdCodProdExit(QApplication::focusWidget()); });
    // EdCodCor stands for the pair: a form must have both the colour and the type field, or
    // neither.
    if (EdCodCor) {
        regraSaida(EdCodCor, [this] { return InteiroOuVazio(EdCodCor); });
        acaoSaida(EdCodCor, [this] { return EdCodCorExit(); });
        regraSaida(EdCodTipo, [this] { return InteiroOuVazio(EdCodTipo); });
        acaoSaida(EdCodTipo, [this] { return EdCodTipoExit(); });
    }
    acaoSaida(MEdCFOPDF, [this] { return MEdCFOPDFExit(MEdCFOPDF); });
    acaoSaida(MEdCFOP, [this] { return MEdCFOPDFExit(MEdCFOP); });
    regraSaida(MEdDtEmissao, [this] { return MEdDtEmissaoExit(MEdDtEmissao); });
    regraSaida(MEdDtEnt, [this] { return MEdDtEmissaoExit(MEdDtEnt); });
    regraSaida(MEdHsEnt, [this] { return MEdHsEntExit(); });
    regraSaida(MEdTrIdent, [this] { return MEdTrIdentExit(); });
    regraSaida(IEdQtVol, [this] { return IEdQtVolExit(IEdQtVol); });
    regraSaida(IEdSerieNum, [this] { return IEdQtVolExit(IEdSerieNum); });
    regraSaida(MEdDtVenc, [this] {
        return VazioSeMascara(MEdDtVenc->text()).isEmpty() || ValidaData(MEdDtVenc->text(), true);
    });
    // Leaving "Doc. Final" goes on to "&Gravar" when there is something to save.
    acaoSaida(EdRefDocFim, [this] {
        // The focus is moved from a zero timer, once the focus change under way is over. The
        // QPointer covers a button destroyed before the timer fires.
        if (BtnGravar->isEnabled())
            QTimer::singleShot(0, BtnGravar, [b = QPointer<QPushButton>(BtnGravar)] {
                if (b)
                    b->setFocus();
            });
        return true;
    });
    // The carrier's city is chosen from the municipalities only (the supplier forms' rule).
    new fornecfunc::RegraCidade(this, EdTrCidade, EdTrUF);
    // All these fields share two handlers, and REdQuantExit tells them apart by pointer. A field
    // added to this list needs its own branch there, or it falls into the last one, which
    // recomputes the discount and the document's total.
    for (QLineEdit *e : {REdQuant, REdVrBruto, REdVrLiq, REdNBaseICMS, REdNICMS, REdABaseICMS, REdAICMS, REdIBaseICMS,
                         REdIICMS, REdBaseIPI, REdIIPI, REdOIPI, REdNIPI, REdDescont, REdVrDescont, REdVrFrete,
                         REdVrSeguro, REdVrOutras, REdValorPag, REdJrMes}) {
        // An amount is checked; leaving it recomputes what follows from it.
        regraSaida(e, [this, e] { return confereValorDF(e); });
        acaoSaida(e, [this, e] { return REdQuantExit(e); });
    }
}

// The radio groups, the buttons and the pages.
void TFDFRecebido::ligaBotoes()
{
    for (QRadioButton *r : {RGrpTrTipo0, RGrpTrTipo1, RGrpTrTipo2})
        connect(r, &QRadioButton::clicked, this, [this] { RGrpTrTipoClick(); });
    connect(ChBoxPJ, &QCheckBox::clicked, this, [this] { ChBoxPJClick(); });
    connect(BtnPAcresc, &QPushButton::clicked, this, [this] { BtnPAcrescClick(); });
    connect(BtnPElim, &QPushButton::clicked, this, [this] { BtnPElimClick(); });
    connect(BtnDAcresc, &QPushButton::clicked, this, [this] { BtnDAcrescClick(); });
    connect(BtnDElim, &QPushButton::clicked, this, [this] { BtnDElimClick(); });
    connect(BtnGravar, &QPushButton::clicked, this, [this] { BtnGravarClick(); });
    connect(BtnNovo, &QPushButton::clicked, this, [this] { BtnNovoClick(); });
    connect(BtnExcluir, &QPushButton::clicked, this, [this] { BtnExcluirClick(); });
    // Closing asks first when a new document left stored items or instalments (done()).
    connect(BtnAbandonar, &QPushButton::clicked, this, &QDialog::reject);
    // "&Próximo" comes first after a page's fields: Enter going on through the form reaches
    // the next page, not the one before.
    QWidget::setTabOrder(BtnProx, BtnAnt);
    // The index needs no range check, because the currentChanged handler below disables the button
    // that would lead past either end.
    connect(BtnAnt, &QPushButton::clicked, this, [this] { PagCtrl->setCurrentIndex(PagCtrl->currentIndex() - 1); });
    connect(BtnProx, &QPushButton::clicked, this, [this] { PagCtrl->setCurrentIndex(PagCtrl->currentIndex() + 1); });
    connect(PagCtrl, &QTabWidget::currentChanged, this, [this](int i) {
        BtnAnt->setEnabled(i > 0);
        BtnProx->setEnabled(i < PagCtrl->count() - 1);
    });
    // Only one of the discount's percentage and value can be typed at a time; REdQuantExit derives
    // the other from it.
    connect(RGrpDescPorc0, &QRadioButton::toggled, this, [this](bool sim) {
        REdDescont->setEnabled(sim);
        REdVrDescont->setEnabled(!sim);
    });
    // The signal is the application's, so focoSaiu also hears of focus moves in other windows and
    // has to filter them. With the form as context, the connection ends when the form is
    // destroyed.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *a, QWidget *n) { focoSaiu(a, n); });
}

// Serves as the enter and exit events of the panels, by comparing the panel of the old focus
// widget with that of the new one. At most one of the three steps runs for a focus move: identify
// the document, load it, or prepare the quantity panel.
void TFDFRecebido::focoSaiu(QWidget *antigo, QWidget *novo)
{
    // Focus that goes nowhere, to another window such as a list or a message, or to the abandon
    // and new buttons does not count as leaving a panel. Without this test a message shown by a
    // check could itself start the next step.
    if (!isVisible() || !antigo || !novo || novo->window() != this || novo == BtnAbandonar || novo == BtnNovo)
        return;
    // identificado_, tested below, is set by PnlDFExit when it succeeds and cleared by
    // reset(true), so an identified document is not identified again whenever the focus passes
    // through the key panel.
    const bool deDF = PnlDF->isAncestorOf(antigo), paraDF = PnlDF->isAncestorOf(novo);
    if (deDF && !paraDF && !PnQtDec->isAncestorOf(novo) && !identificado_) {
        // The supplier of the number typed, when leaving the number did not look it up (the
        // focus went on to the person-kind check box, as it does by keyboard where the model
        // is not in the panel): the document is identified with its supplier or not at all.
        if (!VazioSeMascara(MEdCNPJ_CPF->text()).isEmpty() && MEdCNPJ_CPF->text() != cnpjDoFornecedor_
            && !MEdCNPJ_CPFExit()) {
            if (isVisible() && MEdCNPJ_CPF->isEnabled())
                MEdCNPJ_CPF->setFocus(Qt::TabFocusReason);
            return;
        }
        PnlDFExit();
    }
    else if (PnQtDec->isAncestorOf(antigo) && !PnQtDec->isAncestorOf(novo) && PnQtDec->isVisible())
        PnQtDecExit();
    else if (PnlProdQt && PnlProdQt->isAncestorOf(novo) && !PnlProdQt->isAncestorOf(antigo) && !emEntradaQt_) {
        // Deferred: the exit rule of the field left runs first (it may refuse the exit).
        QTimer::singleShot(0, this, [this, alvo = QPointer<QWidget>(novo)] {
            // By the time the timer fires, an exit check may have sent the focus back or the form
            // may have been hidden; the quantity panel is then not prepared.
            if (!alvo || !alvo->hasFocus() || !isVisible())
                return;
            // The values it shows fill the field after the field selected its old text on
            // the focus: selected again, what the user types next replaces them.
            if (PnlProdQtEnter() && alvo && alvo->hasFocus())
                if (auto *e = qobject_cast<QLineEdit *>(alvo.data()))
                    e->selectAll();
        });
    }
}

// Looks the supplier up by CNPJ or CPF, as the check box says, and falls back on the supplier list
// when the field is empty or no supplier has the number. The row found fills the supplier's fields
// and codFornec_, which chave() uses. False means that no supplier was settled.
bool TFDFRecebido::MEdCNPJ_CPFExit()
{
    const bool pj = ChBoxPJ->isChecked();
    const QString t = MEdCNPJ_CPF->text();
    const bool soMascara = VazioSeMascara(t).isEmpty();
    if (!soMascara && !(pj ? ValidaCNPJ(t, true) : ValidaCPF(t, true)))
        return false;
    TFFornecLoc &lista = FornecLoc(this);
    lista.PessoaJuridica = pj;
    db::DataSet *ds = FModulePA->IBDSFornec;
    if (!soMascara) {
        ds->close();
        ds->limpaParametros();
        // The number is compared as the field gives it, separators included, and the person kind
        // must match as well. If several suppliers share a number, the one with the lowest Codigo
        // is taken, being the first row.
        ds->setSql(QStringList{QStringLiteral("select * from Fornec"), QStringLiteral("where Flag <> 3"),
                               (pj ? QStringLiteral("and CNPJ = :DOC") : QStringLiteral("and CPF = :DOC")),
                               QStringLiteral("and PJ = :PJ"), QStringLiteral("order by Codigo")});
        ds->setParametro(QStringLiteral("DOC"), t);
        ds->setParametro(QStringLiteral("PJ"), pj ? QStringLiteral("Sim") : QStringLiteral("Não"));
        ds->open();
    }
    if (soMascara || ds->isEmpty()) {
        // The choice made in the list is read from this same dataset. It is tested again, since
        // with an empty field no query was opened here.
        if (ExecutaModal(lista) != FormLoc::Escolhido || !ds->active() || ds->isEmpty()) {
            MEdCNPJ_CPF->setFocus();
            return false;
        }
    }
    auto col = [ds](const char *n) { return ds->campo(QString::fromLatin1(n)).asString(); };
    MEdCNPJ_CPF->setText(col(pj ? "CNPJ" : "CPF"));
    codFornec_ = ds->campo(QStringLiteral("CODIGO")).asInteger();
    // Kept as the field returns it, after its mask, and not as the column holds it: focoSaiu
    // compares it with the field's text to see whether this number has already been looked up.
    cnpjDoFornecedor_ = MEdCNPJ_CPF->text();
    FEdCodFornec->setText(QString::number(codFornec_));
    FEdNome->setText(col("NOME"));
    FEdEnder->setText(col("ENDER"));
    FEdBairro->setText(col("BAIRRO"));
    FEdCidade->setText(col("CIDADE"));
    FEdUF->setText(col("UF"));
    FEdCEP->setText(col("CEP"));
    FEdFone->setText(col("FONE"));
    FEdCGF->setText(col("CGF"));
    // A form may lack the fax and Suframa fields, hence the tests.
    if (FEdFax)
        FEdFax->setText(col("FAX"));
    if (FEdSuframa)
        FEdSuframa->setText(pj ? col("SUFRAMA") : QString());
    return true;
}

// Shows the name that belongs to a colour or type code. An empty code counts as valid and clears
// the name, so a product whose colour is still to be chosen is not refused. A code that is not a
// number, or that has no name, also clears it but gives false.
bool TFDFRecebido::nomeCorTipo(QLineEdit *codigo, QLineEdit *nome, bool cor)
{
    const QString t = codigo->text().trimmed();
    if (t.isEmpty()) {
        nome->clear();
        return true;
    }
    QString achado;
    bool ok = false;
    t.toInt(&ok);
    if (ok && (cor ? composicao::LeNomeCorMP(t, achado) : composicao::LeNomeTipoMP(t, achado))) {
        nome->setText(achado);
        return true;
    }
    nome->clear();
    return false;
}

// Looks the product up and fills in its name and, for raw material, its colour and type. destino
// is the widget the focus went to. False means no product was settled and the focus is back on the
// code; true also covers the cases in which nothing was looked up.
bool TFDFRecebido::EdCodProdExit(QWidget *destino)
{
    const bool mpDoc = tipo_ == recebido::Tipo::MateriaPrima;
    // The raw material is looked up on the way into the item's fields: the colour next in
    // line, or a click into any field of the item's page (a page button looks nothing up).
    const QWidget *pagina = PagCtrl->currentWidget();
    if (mpDoc && destino != EdCodCor && !(destino && pagina && pagina->isAncestorOf(destino)))
        return true;
    // The reverse of the raw material's rule: here going anywhere triggers the lookup, except to
    // these buttons, which let the user move on or leave with the code unresolved.
    if (!mpDoc && (destino == BtnAnt || destino == BtnProx || destino == BtnGravar || destino == BtnNovo
                   || destino == BtnAbandonar))
        return true;
    const QString codigo = EdCodProd->text().trimmed();
    db::DataSet *ds = mpDoc ? FModuleMP->IBDSMPEstoque : FModuleMD->IBDSMDEstoque;
    if (!codigo.isEmpty()) {
        if (mpDoc) {
            estoque::AbreProduto(ds, QStringLiteral("MPEstoque"), estoque::Material::MateriaPrima, codigo);
        } else {
            ds->close();
            ds->limpaParametros();
            // If the code occurs under several suppliers, the first row serves, because only the
            // code and the name are taken from it for this kind of document.
            ds->setSql(QStringList{QStringLiteral("select * from MDEstoque"), QStringLiteral("where Flag <> 3"),
                                   QStringLiteral("and CodProd = cast(:CODPROD as varchar(60))"),
                                   QStringLiteral("order by CodFornec")});
            ds->setParametro(QStringLiteral("CODPROD"), codigo);
            ds->open();
        }
    }
    bool escolhido = false;
    if (codigo.isEmpty() || ds->isEmpty()) {
        // An empty code, or one not found, opens the product list of the document's kind; the
        // choice is then read from the same dataset as a typed code.
        FormLoc *lista = mpDoc ? static_cast<FormLoc *>(GaranteFMPProdLoc(this)) : static_cast<FormLoc *>(GaranteFMDProdLoc(this));
        if (ExecutaModal(*lista) != FormLoc::Escolhido || !ds->active() || ds->isEmpty()) {
            EdCodProd->setFocus();
            return false;
        }
        escolhido = true;
    }
    EdCodProd->setText(ds->campo(QStringLiteral("CODPROD")).asString().trimmed());
    EdProd->setText(ds->campo(QStringLiteral("PROD")).asString());
    if (!mpDoc)
        return true;
    // A row picked in the list settles colour and type, and so does the only row found for a typed
    // code. A typed code with three rows leaves both fields empty for the user to fill, rather
    // than taking the first row's.
    if (escolhido || ds->recordCount() == 1) {
        EdCodCor->setText(ZeroEsquerda(ds->campo(QStringLiteral("CODCOR")).asString().trimmed(), 2));
        EdCodTipo->setText(ds->campo(QStringLiteral("CODTIPO")).asString().trimmed());
    } else {
        EdCodCor->clear();
        EdCodTipo->clear();
    }
    // An unknown colour sends the focus to its field, but the result is still true, since the
    // product itself was found.
    if (!nomeCorTipo(EdCodCor, EdCor, true)) {
        EdCodCor->setFocus();
        return true;
    }
    nomeCorTipo(EdCodTipo, EdTipo, false);
    // Colour and type known: on to the quantity at once, so that its panel's values are in
    // before the user types there (not while the quantity panel's refusal names a field).
    if (!emEntradaQt_ && !EdCodCor->text().trimmed().isEmpty() && !EdCodTipo->text().trimmed().isEmpty())
        REdQuant->setFocus(Qt::TabFocusReason);
    return true;
}

bool TFDFRecebido::EdCodCorExit()
{
    return estoque::ConfereCodigoMP(EdCodCor, EdCor, true);
}

bool TFDFRecebido::EdCodTipoExit()
{
    return estoque::ConfereCodigoMP(EdCodTipo, EdTipo, false);
}

// Checks the CFOP of the document or of the item, according to the field passed. A code that is
// unknown or not in use opens the CFOP list, and so does an empty document CFOP. False means the
// list was left without a choice.
bool TFDFRecebido::MEdCFOPDFExit(QLineEdit *campo)
{
    const bool informado = TemDigitosDF(campo->text());
    if (!informado && campo == MEdCFOP)
        return true;   // the item takes the document's CFOP
    db::DataSet *ds = FModuleSif->IBDSCFOP;
    if (informado) {
        ds->close();
        ds->limpaParametros();
        ds->setSql(QStringList{QStringLiteral("select * from CFOP"), QStringLiteral("where Flag <> 3"),
                               QStringLiteral("and Util = 'Sim'"), QStringLiteral("and Codigo = cast(:C as char(5))")});
        ds->setParametro(QStringLiteral("C"), campo->text().trimmed());
        ds->open();
    }
    if (!informado || ds->isEmpty()) {
        TFCFOPLoc lista(this);
        if (ExecutaModal(lista) != FormLoc::Escolhido || !ds->active() || ds->isEmpty()) {
            campo->setFocus();
            return false;
        }
    }
    campo->setText(ds->campo(QStringLiteral("CODIGO")).asString().trimmed());
    return true;
}

// Serves the issue date and the entry date alike; neither may lie in the future.
bool TFDFRecebido::MEdDtEmissaoExit(QLineEdit *campo)
{
    return !DataFutura(campo->text(), true);
}

bool TFDFRecebido::MEdHsEntExit()
{
    return ValidaHora(MEdHsEnt->text(), true);
}

// Changes what the carrier's identification holds: a CGF without a mask, or a CNPJ or CPF with its
// own. The field is emptied before the mask changes, because QLineEdit would fit the old digits
// into the new mask. The width and the caption follow the kind.
void TFDFRecebido::RGrpTrTipoClick()
{
    MEdTrIdent->clear();
    QString mascara;
    QString legenda = QStringLiteral("CGF");
    if (RGrpTrTipo1->isChecked()) {
        mascara = MascaraCNPJ();
        legenda = QStringLiteral("CNPJ");
    } else if (RGrpTrTipo2->isChecked()) {
        mascara = QStringLiteral("999.999.999-99;_");
        legenda = QStringLiteral("CPF");
    }
    MEdTrIdent->setInputMask(mascara);
    AjustaLarguraCampo(MEdTrIdent);
    MEdTrIdent->clear();
    if (QLabel *l = RotuloDF(MEdTrIdent))
        l->setText(legenda);
    marcaMudanca();
}

// A CGF is not checked, and an empty identification is allowed; only a filled CNPJ or CPF is
// validated.
bool TFDFRecebido::MEdTrIdentExit()
{
    const QString t = MEdTrIdent->text();
    if (RGrpTrTipo0->isChecked() || VazioSeMascara(t).isEmpty())
        return true;
    return RGrpTrTipo1->isChecked() ? ValidaCNPJ(t, true) : ValidaCPF(t, true);
}

bool TFDFRecebido::IEdQtVolExit(QLineEdit *campo)
{
    return SoDigitos(campo->text(), true);
}

// Fills the fields that a stock default and a stored item have in common. The quantity, the tax
// bases and rates and the totals are left alone; PnlProdQtEnter writes those itself for an item
// the document already has.
void TFDFRecebido::mostraItem(const recebido::Item &i)
{
    EdCodProd->setText(i.codProd);
    EdProd->setText(i.prod);
    REdVrBruto->setText(fmt(i.vrBruto));
    REdVrLiq->setText(fmt(i.vrLiq));
    EscolhePorInicioDF(CBoxUnid, i.unid);
    MEdCFOP->setText(i.cfop);
    EdCF->setText(i.cf);
    REdPesoBrutoUn->setText(i.pesoBruto.paraTexto(3));
    REdPesoLiqUn->setText(i.pesoLiq.paraTexto(3));
    EscolhePorInicioDF(CBoxCodICMS, i.codIcms);
    EscolhePorInicioDF(CBoxATipoICMS, i.aTipoIcms);
    // An empty code becomes two blanks, so that it matches an entry beginning with two blanks;
    // DoisDF turns such an entry back into an empty code.
    EscolhePorInicioDF(CBoxCodIPI, i.codIpi.isEmpty() ? QStringLiteral("  ") : i.codIpi);
}

// Prepares the quantity panel for the product, colour and type typed: first the stock defaults,
// then over them the stored item, if the document already has one of this product. False means
// that a part of the item's key is missing; the message names it and the focus goes to its field.
bool TFDFRecebido::PnlProdQtEnter()
{
    // The message and the setFocus below cause focus changes of their own. While this flag is set,
    // focoSaiu does not start this method again and EdCodProdExit does not jump to the quantity.
    // The local struct clears it on every way out, early returns included.
    emEntradaQt_ = true;
    struct Volta {
        bool &b;
        ~Volta() { b = false; }
    } volta{emEntradaQt_};
    const bool mpDoc = tipo_ == recebido::Tipo::MateriaPrima;
    // A null pointer stands for a part that this kind of document does not have, and the loop
    // skips it.
    const std::pair<QLineEdit *, const char *> exigidos[] = {
        {EdCodProd, "produto"}, {mpDoc ? EdCodCor : nullptr, "cor"}, {mpDoc ? EdCodTipo : nullptr, "tipo"}};
    for (const auto &[campo, nome] : exigidos)
        if (campo && campo->text().trimmed().isEmpty()) {
            MsgErro(QString::fromUtf8(recebido::MsgTemQue) + QString::fromUtf8(nome));
            campo->setFocus();
            return false;
        }
    const QString codProd = EdCodProd->text().trimmed();
    // A document without colour and type uses 0 for both, here and in the comparison with the
    // stored items.
    const int cor = mpDoc ? EdCodCor->text().trimmed().toInt() : 0;
    const int tip = mpDoc ? EdCodTipo->text().trimmed().toInt() : 0;
    recebido::Item padrao;
    if (recebido::PadraoEstoque(chave(), codProd, cor, tip, &padrao))
        mostraItem(padrao);
    // The document's stored item of this product replaces the defaults.
    carregaItens();
    // The loop stops at the first match. The product code is compared without regard to case, so
    // "ab1" finds a stored "AB1".
    for (const recebido::Item &i : itens_) {
        if (i.codProd.compare(codProd, Qt::CaseInsensitive) != 0 || i.codCor != cor || i.codTipo != tip)
            continue;
        mostraItem(i);
        REdQuant->setText(fmt(i.quant));
        const recebido::ValoresItem v = recebido::CalculaItem(i, decimais());
        REdTotalBruto->setText(fmt(v.totalBruto));
        REdTotalLiq->setText(fmt(v.totalLiq));
        EscolhePorInicioDF(CBoxITipoICMS, i.iTipoIcms);
        const std::pair<QLineEdit *, Fixo> valores[] = {
            {REdNBaseICMS, i.nBase}, {REdNICMS, i.nAliq}, {REdNVrICMS, v.nVrIcms}, {REdABaseICMS, i.aBase},
            {REdAICMS, i.aAliq},     {REdAVrICMS, v.aVrIcms}, {REdIBaseICMS, i.iBase}, {REdIICMS, i.iAliq},
            {REdIVrICMS, v.iVrIcms}, {REdBaseIPI, i.baseIpi}, {REdIIPI, i.iIpi},   {REdOIPI, i.oIpi},
            {REdNIPI, i.nIpi},       {REdIVrIPI, v.iVrIpi},  {REdOVrIPI, v.oVrIpi}, {REdNVrIPI, v.nVrIpi}};
        for (const auto &[e, x] : valores)
            e->setText(fmt(x));
        // The kind of an added or import ICMS can be chosen only with a base: a zero base disables
        // its list. REdQuantExit applies the same rule while the user types.
        CBoxATipoICMS->setEnabled(!i.aBase.ehZero());
        CBoxITipoICMS->setEnabled(!i.iBase.ehZero());
        break;
    }
    return true;
}

// Offers seven fixed units and those of the Unid table that are not among them, in character
// order: the seven alone give KG, LT, M2, M3, MT, PR, UN. Entry 0, which reset() selects,
// therefore depends on the table.
void TFDFRecebido::preencheUnidades()
{
    QStringList unidades{QStringLiteral("UN"), QStringLiteral("KG"), QStringLiteral("LT"), QStringLiteral("MT"),
                         QStringLiteral("M2"), QStringLiteral("M3"), QStringLiteral("PR")};
    for (const QVariantList &r :
         FModule->conexao()->linhas(QStringLiteral("select Unid from Unid where Flag <> 3 order by Unid"), {})) {
        const QString u = r.at(0).toString().trimmed();
        if (!u.isEmpty() && !unidades.contains(u))
            unidades << u;
    }
    unidades.sort();
    CBoxUnid->clear();
    CBoxUnid->addItems(unidades);
}

// A show starts a new document through FormShow, so values put into the entry fields beforehand do
// not survive it.
void TFDFRecebido::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    FormShow();
}

int TFDFRecebido::decimais() const
{
    return SpEdQtDec->value();
}

// Rounds to the document's decimals but writes at most four: with 2 chosen an amount has two
// decimals, with 6 it is rounded to six and written with four. Code that reads the field back gets
// the written figure.
QString TFDFRecebido::fmt(Fixo v) const
{
    return recebido::Arred(v, decimais()).paraTexto(qMin(decimais(), 4));
}

// Builds the key from the screen on each call, so it follows the number, CNPJ/CPF and model as
// they stand at that moment. codFornec_ comes from the last supplier lookup and is 0 after a total
// reset.
recebido::ChaveDoc TFDFRecebido::chave() const
{
    recebido::ChaveDoc c;
    c.tipo = tipo_;
    c.codigo = EdCodigo->text().trimmed();
    c.cnpjCpf = MEdCNPJ_CPF->text();
    c.modelo = DoisDF(CBoxModelo);
    c.codFornec = codFornec_;
    return c;
}

void TFDFRecebido::FormShow()
{
    reset(true);
}

// With total, starts a new document. Without it, empties the body of the form but keeps the key,
// the supplier's fields, the decimals and the state flags, which is what an identified document
// with no stored header needs.
void TFDFRecebido::reset(bool total)
{
    const QString numero = EdCodigo->text(), cnpj = MEdCNPJ_CPF->text(), cep = FEdCEP->text();
    QList<QLineEdit *> fornec;
    if (total) {
        SpEdQtDec->setValue(2);
        identificado_ = false;
        cabecalhoGravado_ = completo_ = false;
        codFornec_ = 0;
        cnpjDoFornecedor_.clear();
        itens_.clear();
        duplicatas_.clear();
    }
    PnQtDec->hide();
    // The product lists: every grid kind and "&Incluir" offered.
    if (tipo_ == recebido::Tipo::MateriaPrima) {
        TFMPProdLoc *l = GaranteFMPProdLoc(this);
        l->TodasGrades = true;
        l->PermiteIncluir = true;
    } else {
        GaranteFMDProdLoc(this)->PermiteIncluir = true;
    }
    preencheUnidades();
    for (QLineEdit *e : findChildren<QLineEdit *>()) {
        // The object name's prefix decides the starting value: REd and RT are amounts, IEd whole
        // numbers, and F marks the supplier's fields, kept in a partial reset. A new amount field
        // with another prefix would start empty and not at zero.
        const QString n = e->objectName();
        if (!total && (e == EdCodigo || e == MEdCNPJ_CPF || e == FEdCEP || n.startsWith(QLatin1Char('F'))))
            continue;
        if (n.startsWith(QLatin1String("REd")) || n.startsWith(QLatin1String("RT")))
            e->setText(fmt(Fixo()));
        else if (n.startsWith(QLatin1String("IEd")))
            e->setText(QStringLiteral("0"));
        else
            e->clear();
    }
    // For raw material the model is part of the key, so its choice stays even in a total reset; in
    // the other kind it is ordinary data and goes back to entry 0.
    for (QComboBox *c : findChildren<QComboBox *>())
        if (c != CBoxModelo || tipo_ == recebido::Tipo::MaterialDiverso)
            c->setCurrentIndex(0);
    for (QRadioButton *r : {RGrpDescAliq0, RGrpDescPorc0, RGrpFrete0, RGrpTrTipo0})
        r->setChecked(true);
    if (!total) {
        EdCodigo->setText(numero);
        MEdCNPJ_CPF->setText(cnpj);
        FEdCEP->setText(cep);
    }
    const QDate hoje = HojeLocal();
    MEdDtEmissao->setText(DataCurtaDF(hoje));
    MEdDtEnt->setText(DataCurtaDF(hoje));
    MEdHsEnt->setText(AgoraLocal().time().toString(QStringLiteral("HH:mm")));
    // Weights have three decimals whatever the document's, so the zero written by the loop above
    // is replaced here.
    for (QLineEdit *e : {REdPesoBrutoUn, REdPesoLiqUn, REdPesoBruto, REdPesoLiq})
        e->setText(QStringLiteral("0,000"));
    MmObs->clear();
    GrdItens->setRowCount(0);
    GrdPag->setRowCount(0);
    LblTotItens->setText(QStringLiteral("Total de Itens : 0000"));
    // Set by hand, because currentChanged is not emitted when the form is already on page 0.
    BtnAnt->setEnabled(false);
    BtnProx->setEnabled(true);
    BtnGravar->setEnabled(false);
    BtnExcluir->setEnabled(false);
    BtnPElim->setEnabled(false);
    BtnDElim->setEnabled(false);
    PagCtrl->setCurrentIndex(0);
    reiniciaEdicao();
    // A new document begins with its number, "Doc. Fiscal", the first field of the form.
    if (total)
        EdCodigo->setFocus();
    else
        CBoxCondFornec->setFocus();
}

// An empty number passes, so the user can move about; PnlDFExit reports it when the document has
// to be identified. A valid one is rewritten by PreencheCodigo, and chave() then reads the
// rewritten text.
bool TFDFRecebido::EdCodigoExit()
{
    const QString t = EdCodigo->text().trimmed();
    if (t.isEmpty())
        return true;
    if (!ValidaInteiro(t, true))
        return false;
    EdCodigo->setText(recebido::PreencheCodigo(t));
    return true;
}

// Drops the number typed, since the digits of one kind would otherwise be fitted into the mask of
// the other.
void TFDFRecebido::ChBoxPJClick()
{
    MEdCNPJ_CPF->clear();
    MEdCNPJ_CPF->setInputMask(ChBoxPJ->isChecked() ? MascaraCNPJ()
                                                   : QStringLiteral("999.999.999-99;_"));
    AjustaLarguraCampo(MEdCNPJ_CPF);
}

// Identifies the document when the key panel is left: checks that the key is complete, looks for
// what is stored under it and opens the decimals panel. On false identificado_ stays unset, so the
// next exit from the panel tries again.
bool TFDFRecebido::PnlDFExit()
{
    EdCodigoExit();
    const QString falta = recebido::FaltaIdentificacao(tipo_, EdCodigo->text(), !VazioSeMascara(MEdCNPJ_CPF->text()).isEmpty(),
                                             tipo_ == recebido::Tipo::MateriaPrima ? CBoxModelo->currentText() : QString());
    if (!falta.isEmpty()) {
        MsgErro(QString::fromUtf8(recebido::MsgTemQue) + falta);
        if (falta == QStringLiteral("número do documento fiscal"))
            EdCodigo->setFocus();
        return false;
    }
    const recebido::ChaveDoc c = chave();
    int qtDec = 0;
    const recebido::Cabeca cab = recebido::LeCabecalho(c, &qtDec);
    // A stored document reported as having no item cannot be continued here: after the warning the
    // form starts over with an empty key.
    if (cab == recebido::Cabeca::SemItem) {
        MsgCuidado(QString::fromUtf8(recebido::MsgSemItem));
        reset(true);
        return false;
    }
    cabecalhoGravado_ = cab == recebido::Cabeca::Completo;
    // Stored decimals count only from 2 up; a lower figure leaves the box as it is. They are set
    // before the items are loaded, because CalculaItem and fmt round by them.
    if (cabecalhoGravado_ && qtDec >= 2)
        SpEdQtDec->setValue(qtDec);
    // What a document never saved left behind (the program stopped) is offered for removal.
    if (!cabecalhoGravado_) {
        const recebido::Sobras s = recebido::SobrasSemCabecalho(c);
        if (!s.vazio()
            && MsgSimNao(QStringLiteral("Existem itens ou duplicatas de um lançamento não concluído deste documento "
                                        "(%1 item(ns), %2 duplicata(s)).\r\rDeseja excluí-los ?")
                             .arg(s.itens)
                             .arg(s.duplicatas))) {
            // Runs only on a yes. On a no the leftovers stay stored, and PnQtDecExit then loads
            // them as this document's items and instalments.
            vx::MostraResultado(recebido::ExcluiDocumento(c));
        }
    }
    identificado_ = true;
    // Proposes the start of the instalment's number: document 123 gives "123/", and the user types
    // the rest.
    EdCodigoPag->setText(c.codigo + QStringLiteral("/"));
    MEdDtVenc->setText(DataCurtaDF(HojeLocal()));
    PnQtDec->show();
    // With the focus in the decimals panel, leaving it makes focoSaiu call PnQtDecExit, which
    // loads the document.
    SpEdQtDec->setFocus();
    return true;
}

// Rereads the items and rebuilds the grid. Grid row r is itens_[r], and BtnPElimClick relies on
// it, so the grid must not be sorted on its own. The totals and tax amounts come from CalculaItem,
// with the decimals now chosen.
void TFDFRecebido::carregaItens()
{
    itens_ = recebido::Itens(chave());
    GrdItens->setRowCount(int(itens_.size()));
    for (int r = 0; r < int(itens_.size()); ++r) {
        const recebido::Item &i = itens_[size_t(r)];
        const recebido::ValoresItem v = recebido::CalculaItem(i, decimais());
        QStringList t{i.codProd, i.prod};
        if (tipo_ == recebido::Tipo::MateriaPrima)
            t << ZeroEsquerda(QString::number(i.codCor), 2) << QString::number(i.codTipo);
        // Amounts follow the document's decimals, while rates always have two and weights three.
        // The order of the cells is that of the headings in montaGrades.
        t << i.unid << fmt(i.quant) << fmt(i.vrBruto) << fmt(i.vrLiq) << fmt(v.totalBruto) << fmt(v.totalLiq) << i.cfop
          << i.cf << i.codIcms << fmt(i.nBase) << i.nAliq.paraTexto(2) << fmt(v.nVrIcms) << fmt(i.aBase)
          << i.aAliq.paraTexto(2) << fmt(v.aVrIcms) << i.aTipoIcms << fmt(i.iBase) << i.iAliq.paraTexto(2)
          << fmt(v.iVrIcms) << i.iTipoIcms << i.codIpi << fmt(i.baseIpi) << i.iIpi.paraTexto(2) << fmt(v.iVrIpi)
          << i.oIpi.paraTexto(2) << fmt(v.oVrIpi) << i.nIpi.paraTexto(2) << fmt(v.nVrIpi) << i.pesoBruto.paraTexto(3)
          << i.pesoLiq.paraTexto(3);
        for (int k = 0; k < t.size(); ++k)
            GrdItens->setItem(r, k, new QTableWidgetItem(t[k]));
    }
    BtnPElim->setEnabled(!itens_.empty());
    // The count is padded to four digits: three items give "Total de Itens : 0003".
    LblTotItens->setText(QStringLiteral("Total de Itens : ") + QString::number(itens_.size()).rightJustified(4, QLatin1Char('0')));
}

// Rereads the instalments; as with the items, row r of the grid is duplicatas_[r]. Deleting is
// enabled only when there is at least one.
void TFDFRecebido::carregaDuplicatas()
{
    duplicatas_ = recebido::Duplicatas(chave());
    GrdPag->setRowCount(int(duplicatas_.size()));
    for (int r = 0; r < int(duplicatas_.size()); ++r) {
        const recebido::Duplicata &d = duplicatas_[size_t(r)];
        const QStringList t{d.codigo, DataCurtaDF(d.dtVenc), fmt(d.valor), d.jrMes.paraTexto(2), fmt(d.vrJuro)};
        for (int k = 0; k < t.size(); ++k)
            GrdPag->setItem(r, k, new QTableWidgetItem(t[k]));
    }
    BtnDElim->setEnabled(!duplicatas_.empty());
}

// Loads the document once its decimals are settled, since its amounts are rounded and written by
// them. A stored header is shown with its items; without one, the body of the form is emptied and
// the key kept.
void TFDFRecebido::PnQtDecExit()
{
    // Hidden first: focoSaiu calls this method only while the panel is visible, so the focus
    // changes made below cannot run it a second time.
    PnQtDec->hide();
    recebido::DefineDecimaisNovo(decimais());
    carregaItens();
    carregaDuplicatas();
    if (!cabecalhoGravado_) {
        // This empties both grids and disables both delete buttons, so the lists are loaded again
        // after it and before the sum. It also clears the proposed instalment number and due date,
        // which are written again below.
        reset(false);
        carregaItens();
        carregaDuplicatas();
        SomaItens();
        EdCodigoPag->setText(EdCodigo->text().trimmed() + QStringLiteral("/"));
        MEdDtVenc->setText(DataCurtaDF(HojeLocal()));
        reiniciaEdicao();
        return;
    }
    // The items must already be in itens_ at this point, because mostraCabecalho ends by summing
    // them.
    mostraCabecalho();
    BtnExcluir->setEnabled(true);
    PagCtrl->setCurrentIndex(0);
    CBoxCondFornec->setFocus();
    reiniciaEdicao();
}

// Reads the header by its key and fills the fields from it; the totals are not read but summed
// anew from the items. If no row is found, the screen and completo_ stay as they were.
void TFDFRecebido::mostraCabecalho()
{
    const recebido::ChaveDoc c = chave();
    db::DataSet *ds = tipo_ == recebido::Tipo::MateriaPrima ? FModuleSif->IBDSMPDF : FModuleSif->IBDSMDDF;
    ds->close();
    ds->limpaParametros();
    QStringList sql{QStringLiteral("select * from ") + (tipo_ == recebido::Tipo::MateriaPrima ? QStringLiteral("MPDF") : QStringLiteral("MDDF")),
                    QStringLiteral("where Flag <> 3"), QStringLiteral("and Codigo = :C"), QStringLiteral("and CNPJ_CPF = :J")};
    // The model is part of the key for raw material alone. In the other kind it is a plain column,
    // put back into its list further down.
    if (tipo_ == recebido::Tipo::MateriaPrima)
        sql << QStringLiteral("and Modelo = :M");
    ds->setSql(sql);
    ds->setParametro(QStringLiteral("C"), c.codigo);
    ds->setParametro(QStringLiteral("J"), c.cnpjCpf);
    if (tipo_ == recebido::Tipo::MateriaPrima)
        ds->setParametro(QStringLiteral("M"), c.modelo);
    ds->open();
    if (ds->isEmpty())
        return;
    auto s = [ds](const char *n) { return ds->campo(QString::fromLatin1(n)).asString(); };
    auto f = [ds](const char *n) { return ds->campo(QString::fromLatin1(n)).asFixo(); };
    MEdCFOPDF->setText(s("CFOP"));
    EdCGFSubst->setText(s("CGFSUBST"));
    MEdDtEmissao->setText(DataCurtaDF(ds->campo(QStringLiteral("DTEMISSAO")).valor().toDate()));
    MEdDtEnt->setText(DataCurtaDF(ds->campo(QStringLiteral("DTENT")).valor().toDate()));
    MEdHsEnt->setText(s("HSENT"));
    // FATURA holds the position in the list and not a code, so reordering the entries would change
    // the meaning of stored documents.
    CBoxFatura->setCurrentIndex(ds->campo(QStringLiteral("FATURA")).asInteger());
    if (tipo_ == recebido::Tipo::MaterialDiverso)
        EscolhePorInicioDF(CBoxModelo, s("MODELO"));
    EscolhePorInicioDF(CBoxCondFornec, s("CONDFORNEC"));
    (ds->campo(QStringLiteral("DESCALIQ")).asInteger() == 0 ? RGrpDescAliq0 : RGrpDescAliq1)->setChecked(true);
    (ds->campo(QStringLiteral("DESCPORC")).asInteger() == 0 ? RGrpDescPorc0 : RGrpDescPorc1)->setChecked(true);
    REdDescont->setText(f("DESCONT").paraTexto(2));
    REdVrDescont->setText(fmt(f("VRDESCONT")));
    REdVrFrete->setText(fmt(f("VRFRETE")));
    REdVrSeguro->setText(fmt(f("VRSEGURO")));
    REdVrOutras->setText(fmt(f("VROUTRAS")));
    (ds->campo(QStringLiteral("FRETE")).asInteger() == 0 ? RGrpFrete0 : RGrpFrete1)->setChecked(true);
    EdTransp->setText(s("TRANSP"));
    EdTrEnder->setText(s("TRENDER"));
    EdTrCidade->setText(s("TRCIDADE"));
    EdTrUF->setText(s("TRUF"));
    MEdTrIdent->setText(s("TRIDENT"));
    MEdTrPlaca->setText(s("TRPLACA"));
    EscolhePorInicioDF(CBoxTrUFVeic, s("TRUFVEIC"));
    IEdQtVol->setText(QString::number(ds->campo(QStringLiteral("QTVOL")).asInteger()));
    EdEspecie->setText(s("ESPECIE"));
    EdMarca->setText(s("MARCA"));
    EdNumero->setText(s("NUMERO"));
    REdPesoBruto->setText(f("PESOBRUTO").paraTexto(3));
    REdPesoLiq->setText(f("PESOLIQ").paraTexto(3));
    EdSerie->setText(s("SERIE"));
    EdSubSerie->setText(s("SUBSERIE"));
    IEdSerieNum->setText(s("SERIENUM"));
    // The notes are stored in two columns and joined with nothing between them.
    MmObs->setPlainText(s("OBS1") + s("OBS2"));
    EscolhePorInicioDF(CBoxRefMotivo, s("REFMOTIVO"));
    EdRefObs->setText(s("REFOBS"));
    EdRefDocIni->setText(s("REFDOCINI"));
    EdRefDocFim->setText(s("REFDOCFIM"));
    completo_ = s("UTIL").trimmed() == QStringLiteral("Sim");
    // Comes last, because the totals use the discount, freight, insurance and other charges set
    // above. If the items' weights add up to anything but zero, they also replace the header's
    // weights.
    SomaItens();
}

// Refuses text that is not a number. A valid amount is rewritten by fmt, so that the computations
// that follow use the figure the user sees.
bool TFDFRecebido::confereValorDF(QLineEdit *e)
{
    if (!ValidaReal(e->text(), true))
        return false;
    e->setText(fmt(ValorDoCampo(e)));
    return true;
}

// Recomputes what depends on the field just left. The branches cover the item's totals, its ICMS,
// its IPI and the instalment's interest; the last one takes the document's discount and charges.
// It runs after confereValorDF has accepted the text.
bool TFDFRecebido::REdQuantExit(QLineEdit *e)
{
    const int dec = decimais();
    if (e == REdQuant || e == REdVrBruto || e == REdVrLiq) {
        const recebido::ValoresItem v = recebido::CalculaItem(itemDaTela(), dec);
        REdTotalBruto->setText(fmt(v.totalBruto));
        REdTotalLiq->setText(fmt(v.totalLiq));
        const Fixo base = ValorDoCampo(REdNBaseICMS);
        // A zero ICMS base takes the net total without asking. A filled one is replaced only on a
        // yes: with a base of 100 and a new net total of 120 the user is asked, with a base of 120
        // not. Leaving the gross value never asks.
        if (base.ehZero())
            REdNBaseICMS->setText(fmt(v.totalLiq));
        else if (e != REdVrBruto && base != v.totalLiq
                 && MsgSimNao(QStringLiteral("Base Cálc. ICMS Normal : ") + REdNBaseICMS->text() + QStringLiteral("\r")
                              + QStringLiteral("Valor Liquído : ") + REdTotalLiq->text()
                              + QStringLiteral("\r\rDeseja alterar base de cálculo ?")))
            REdNBaseICMS->setText(fmt(v.totalLiq));
    } else if (e == REdNBaseICMS || e == REdNICMS || e == REdABaseICMS || e == REdAICMS || e == REdIBaseICMS
               || e == REdIICMS) {
        // A zero rate is filled from the item's CFOP, the document's CFOP and the person kind
        // before the ICMS is computed with it. A rate other than zero is never replaced here.
        if ((e == REdNBaseICMS || e == REdNICMS) && ValorDoCampo(REdNICMS).ehZero())
            REdNICMS->setText(fmt(recebido::AliqICMSCFOP(MEdCFOP->text(), MEdCFOPDF->text(), ChBoxPJ->isChecked())));
        const recebido::ValoresItem v = recebido::CalculaItem(itemDaTela(), dec);
        REdNVrICMS->setText(fmt(v.nVrIcms));
        REdAVrICMS->setText(fmt(v.aVrIcms));
        REdIVrICMS->setText(fmt(v.iVrIcms));
        CBoxATipoICMS->setEnabled(!ValorDoCampo(REdABaseICMS).ehZero());
        CBoxITipoICMS->setEnabled(!ValorDoCampo(REdIBaseICMS).ehZero());
    } else if (e == REdBaseIPI || e == REdIIPI || e == REdOIPI || e == REdNIPI) {
        const recebido::ValoresItem v = recebido::CalculaItem(itemDaTela(), dec);
        REdIVrIPI->setText(fmt(v.iVrIpi));
        REdOVrIPI->setText(fmt(v.oVrIpi));
        REdNVrIPI->setText(fmt(v.nVrIpi));
    } else if (e == REdValorPag || e == REdJrMes) {
        // The daily interest follows both the value and the rate.
        REdVrJuro->setText(fmt(recebido::JuroDia(ValorDoCampo(REdJrMes), ValorDoCampo(REdValorPag), dec)));
    } else {
        const Fixo total = ValorDoCampo(RTValor);
        // The radio button tells which of percentage and value was typed; the other is derived
        // from it and the document's total. This also runs when only the freight, insurance or
        // other charges were left.
        if (RGrpDescPorc0->isChecked())
            REdVrDescont->setText(fmt(recebido::DescontoValor(ValorDoCampo(REdDescont), total, dec)));
        else
            REdDescont->setText(recebido::DescontoPercentual(ValorDoCampo(REdVrDescont), total, 2).paraTexto(2));
        // With RGrpDescAliq0 chosen, the discount percentage enters the item sums, so these are
        // made again, and SomaItens itself ends in TotalizaDF. Otherwise only the document's total
        // has to follow.
        if (RGrpDescAliq0->isChecked())
            SomaItens();
        else
            TotalizaDF();
    }
    return true;
}

// Collects the item as typed, without its totals and tax amounts, which CalculaItem derives. Both
// the figures shown during typing and the item that BtnPAcrescClick stores come from here.
recebido::Item TFDFRecebido::itemDaTela() const
{
    recebido::Item i;
    i.codProd = EdCodProd->text().trimmed();
    i.prod = EdProd->text();
    // A form without colour and type fields leaves the codes as Item initialises them.
    if (EdCodCor)
        i.codCor = EdCodCor->text().trimmed().toInt();
    if (EdCodTipo)
        i.codTipo = EdCodTipo->text().trimmed().toInt();
    i.unid = CBoxUnid->currentText().left(3);
    // A mask without digits becomes an empty CFOP, the sign that the item takes the document's.
    i.cfop = TemDigitosDF(MEdCFOP->text()) ? MEdCFOP->text() : QString();
    i.cf = EdCF->text();
    i.codIcms = DoisDF(CBoxCodICMS);
    i.aTipoIcms = DoisDF(CBoxATipoICMS);
    i.iTipoIcms = DoisDF(CBoxITipoICMS);
    i.codIpi = DoisDF(CBoxCodIPI);
    i.quant = ValorDoCampo(REdQuant);
    i.vrBruto = ValorDoCampo(REdVrBruto);
    i.vrLiq = ValorDoCampo(REdVrLiq);
    i.nBase = ValorDoCampo(REdNBaseICMS);
    i.nAliq = ValorDoCampo(REdNICMS);
    i.aBase = ValorDoCampo(REdABaseICMS);
    i.aAliq = ValorDoCampo(REdAICMS);
    i.iBase = ValorDoCampo(REdIBaseICMS);
    i.iAliq = ValorDoCampo(REdIICMS);
    i.baseIpi = ValorDoCampo(REdBaseIPI);
    i.iIpi = ValorDoCampo(REdIIPI);
    i.oIpi = ValorDoCampo(REdOIPI);
    i.nIpi = ValorDoCampo(REdNIPI);
    i.pesoBruto = ValorDoCampo(REdPesoBrutoUn);
    i.pesoLiq = ValorDoCampo(REdPesoLiqUn);
    return i;
}

// Only the product code is checked here; MostraResultado gets the outcome of AcrescentaItem.
// Unless that was a success, LimpaItem does not run and the fields keep what was typed, ready to
// be corrected.
void TFDFRecebido::BtnPAcrescClick()
{
    if (EdCodProd->text().trimmed().isEmpty()) {
        MsgErro(QString::fromUtf8(recebido::MsgTemQue) + QStringLiteral("produto"));
        // The item's page is brought forward before the focus is set, since a field on a hidden
        // page cannot take it at once.
        PagCtrl->setCurrentIndex(2);
        EdCodProd->setFocus();
        return;
    }
    if (vx::MostraResultado(recebido::AcrescentaItem(chave(), itemDaTela(), decimais())))
        LimpaItem();
}

void TFDFRecebido::BtnPElimClick()
{
    // currentRow gives -1 when no row is chosen. The bounds are tested because the row is used as
    // an index into itens_.
    const int r = GrdItens->currentRow();
    if (r < 0 || r >= int(itens_.size()))
        return;
    // This refers into itens_, which LimpaItem reloads through carregaItens, so it must not be
    // used after that call.
    const recebido::Item &i = itens_[size_t(r)];
    QString texto = QStringLiteral("Produto : ") + i.codProd + QStringLiteral(" - ") + i.prod;
    if (tipo_ == recebido::Tipo::MateriaPrima)
        texto += QStringLiteral("\rCor : ") + QString::number(i.codCor) + QStringLiteral("\rTipo : ")
                 + QString::number(i.codTipo);
    if (MsgSimNao(texto + QStringLiteral("\r\rConfirma Exclusão ?")))
        vx::MostraResultado(recebido::EliminaItem(chave(), i.codProd, i.codCor, i.codTipo));
    LimpaItem();
}

// Empties the entry fields after an item was added or a deletion was asked about, then brings the
// grid and the totals in line with the database. The reload must precede the sum, which works on
// itens_.
void TFDFRecebido::LimpaItem()
{
    for (QLineEdit *e : {EdCodProd, EdCodCor, EdCodTipo, MEdCFOP})
        if (e)
            e->clear();
    for (QLineEdit *e : {REdQuant, REdVrBruto, REdVrLiq, REdTotalBruto, REdTotalLiq, REdNBaseICMS, REdNICMS, REdNVrICMS,
                         REdABaseICMS, REdAICMS, REdAVrICMS, REdIBaseICMS, REdIICMS, REdIVrICMS, REdBaseIPI, REdIIPI,
                         REdOIPI, REdNIPI, REdIVrIPI, REdOVrIPI, REdNVrIPI})
        e->setText(fmt(Fixo()));
    for (QComboBox *c : {CBoxUnid, CBoxCodICMS, CBoxATipoICMS, CBoxITipoICMS, CBoxCodIPI})
        c->setCurrentIndex(0);
    REdPesoBrutoUn->setText(QStringLiteral("0,000"));
    REdPesoLiqUn->setText(QStringLiteral("0,000"));
    carregaItens();
    SomaItens();
    // A yes goes back to the item page for the next product; a no goes on to the page with the
    // discount choice.
    if (MsgSimNao(QStringLiteral("Lançar outro item ?"))) {
        PagCtrl->setCurrentIndex(2);
        EdCodProd->setFocus();
    } else {
        PagCtrl->setCurrentIndex(7);
        RGrpDescPorc0->setFocus();
    }
}

// Sums itens_ into the total fields and then totals the document. It does not read the database,
// so itens_ must be up to date.
void TFDFRecebido::SomaItens()
{
    const int dec = decimais();
    // The discount percentage reaches the item sums only with RGrpDescAliq0 chosen. Otherwise they
    // are made with zero, and the discount counts only through its value in TotalizaDF.
    const Fixo p = RGrpDescAliq0->isChecked() ? ValorDoCampo(REdDescont) : Fixo();
    const recebido::Somas s = recebido::SomaItens(itens_, p, dec);
    RTValor->setText(fmt(s.t.valor));
    const std::pair<QLineEdit *, Fixo> tot[] = {{RTNBaseICMS, s.t.nBase}, {RTNVrICMS, s.t.nVrIcms},
                                                {RTABaseICMS, s.t.aBase}, {RTAVrICMS, s.t.aVrIcms},
                                                {RTIBaseICMS, s.t.iBase}, {RTIVrICMS, s.t.iVrIcms},
                                                {RTBaseIPI, s.t.baseIpi}, {RTIVrIPI, s.t.iVrIpi},
                                                {RTOVrIPI, s.t.oVrIpi},   {RTNVrIPI, s.t.nVrIpi}};
    for (const auto &[e, v] : tot)
        e->setText(fmt(v));
    // Items without weights sum to zero, and a weight typed for the whole document then stays; any
    // other sum overwrites it.
    if (!s.pesoBruto.ehZero())
        REdPesoBruto->setText(s.pesoBruto.paraTexto(3));
    if (!s.pesoLiq.ehZero())
        REdPesoLiq->setText(s.pesoLiq.paraTexto(3));
    TotalizaDF();
}

// Works from the text of the total fields and not from the items, so SomaItens must have written
// them first. Its inputs therefore carry the rounding of the figures shown. It writes the net
// value, the document's value and the "others" total, and can run alone when only a charge
// changes.
void TFDFRecebido::TotalizaDF()
{
    recebido::Totais t;
    t.valor = ValorDoCampo(RTValor);
    t.vrDescont = ValorDoCampo(REdVrDescont);
    t.nBase = ValorDoCampo(RTNBaseICMS);
    t.aBase = ValorDoCampo(RTABaseICMS);
    t.aVrIcms = ValorDoCampo(RTAVrICMS);
    t.iBase = ValorDoCampo(RTIBaseICMS);
    t.iVrIpi = ValorDoCampo(RTIVrIPI);
    t.oVrIpi = ValorDoCampo(RTOVrIPI);
    t.nVrIpi = ValorDoCampo(RTNVrIPI);
    t.vrFrete = ValorDoCampo(REdVrFrete);
    t.vrSeguro = ValorDoCampo(REdVrSeguro);
    t.vrOutras = ValorDoCampo(REdVrOutras);
    const recebido::Calculados c = recebido::TotalizaDF(t, df::Regime(), decimais());
    RTVrLiqDF->setText(fmt(c.vrLiqDF));
    RTVrDF->setText(fmt(c.vrDF));
    RTVrOutros->setText(fmt(c.vrOutros));
}

// setupUi has to come before inicia(), which finds the widgets by name. The Ui object may go out
// of scope, because the widgets belong to the form and not to it.
TFMPDFInc::TFMPDFInc(QWidget *pai) : TFDFRecebido(recebido::Tipo::MateriaPrima, pai)
{
    Ui::TFMPDFInc ui;
    ui.setupUi(this);
    inicia();
}

// The kind passed to the base must fit the layout set up here: it chooses the tables, the grid's
// columns and whether an item needs a colour and a type.
TFMDDFInc::TFMDDFInc(QWidget *pai) : TFDFRecebido(recebido::Tipo::MaterialDiverso, pai)
{
    Ui::TFMDDFInc ui;
    ui.setupUi(this);
    inicia();
}

} // namespace vx
