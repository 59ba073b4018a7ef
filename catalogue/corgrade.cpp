/*
 * Edits a composite colour and its percentage components on one form, with focus changes driving
 * much of the work. Leaving the code field looks the composite up or opens a pick list; entering
 * the component panel checks the upper fields and loads the components for that code and grid.
 * Adding a component saves the composite first, since the component row needs its ID, then the
 * component itself. The form, its pick list and the slot limit dialog share the current rows of
 * IBDSCorGrade and IBDSCorGradeCor, so moving or reopening either data set affects them all.
 */
#include "catalogue/corgrade.h"

#include "ui_TFCorGrade.h"

#include "catalogue/catalogo_apoio.h"
#include "catalogue/corgrade_tam.h"
#include "catalogue/corgradeloc.h"
#include "catalogue/corloc.h"
#include "core/db/dataset.h"
#include "core/loc/grade_conjunto.h"
#include "core/mensagens.h"
#include "core/modulos/tfmodulepa.h"
#include "core/modulos/tfmodulepa2.h"
#include "core/ui/campos.h"
#include "core/ui/modal.h"
#include "core/usecundaria.h"
#include "core/usecundaria_dados.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QTableView>

namespace vx {

using catalogo::Dentro;

namespace {

// Zero-based position of RESTR in the column list given to GradeConjunto::liga; the two must
// change together.
const int ColunaRestr = 3;

// The "Restr." column: a box, ticked when the component has a slot limit.
class DelegadoRestr : public QStyledItemDelegate {
public:
    DelegadoRestr(TFCorGrade *form) : QStyledItemDelegate(form), form_(form) {}
    void paint(QPainter *p, const QStyleOptionViewItem &opcao, const QModelIndex &indice) const override
    {
        // The normal cell is painted first and the box drawn over it. Taking 6 from the centre
        // puts a 13-pixel box in the middle. Restrito runs a count query for each cell painted, so
        // a repaint is enough to show a changed limit.
        QStyledItemDelegate::paint(p, opcao, indice);
        QStyleOptionButton caixa;
        caixa.rect = QRect(opcao.rect.center() - QPoint(6, 6), QSize(13, 13));
        caixa.state = QStyle::State_Enabled | (form_->Restrito(indice.row()) ? QStyle::State_On : QStyle::State_Off);
        QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &caixa, p);
    }

private:
    TFCorGrade *form_;
};

} // namespace

TFCorGrade::TFCorGrade(QWidget *pai) : FormBase(pai), ui(new Ui::TFCorGrade)
{
    ui->setupUi(this);
    defineTabelas({QStringLiteral("CORGRADE"), QStringLiteral("CORGRADECOR")});
    EdCodigo = ui->EdCodigo;
    EdTipo = ui->EdTipo;
    CBoxGrade = ui->CBoxGrade;
    PnlCorGradeCor = ui->PnlCorGradeCor;
    EdCodCor = ui->EdCodCor;
    EdCor = ui->EdCor;
    IEdQuant = ui->IEdQuant;
    BtnAcresc = ui->BtnAcresc;
    BtnElim = ui->BtnElim;
    BtnRestr = ui->BtnRestr;
    DBGrdCor = ui->DBGrdCor;
    BtnNovo = ui->BtnNovo;
    BtnAband = ui->BtnAband;

    catalogo::CaixaAlta(EdTipo);
    GradeConjunto::liga(DBGrdCor, FModulePA->IBDSCorGradeCor,
                        {{QStringLiteral("CODCOR"), QStringLiteral("Cód.")},
                         {QStringLiteral("COR")},
                         {QStringLiteral("QUANT")},
                         {QStringLiteral("RESTR"), QStringLiteral("Restr.")}});
    // The view does not own its delegate; the form does, as its parent.
    DBGrdCor->setItemDelegateForColumn(ColunaRestr, new DelegadoRestr(this));

    defineBotaoAbandonar(BtnAband);
    isentaSaida(BtnNovo);
    // A blank code passes here, since EdCodigoExit answers it with the pick list. A typed one is
    // padded to two digits, "5" becoming "05".
    regraSaida(EdCodigo, [this] {
        if (!InteiroOuVazio(EdCodigo))
            return false;
        if (!EdCodigo->text().trimmed().isEmpty())
            EdCodigo->setText(ZeroEsquerda(EdCodigo->text().trimmed(), 2));
        return true;
    });
    acaoSaida(EdCodigo, [this] { return EdCodigoExit(); });
    regraSaida(EdCodCor, [this] { return pulaSaidaComponente() || InteiroOuVazio(EdCodCor); });
    acaoSaida(EdCodCor, [this] { return pulaSaidaComponente() || EdCodCorExit(); });
    regraSaida(IEdQuant, [this] { return pulaSaidaComponente() || IEdQuantExit(); });
    // Focus is watched for the whole application because the panel itself gets no event when one
    // of its children takes the focus.
    connect(qApp, &QApplication::focusChanged, this, &TFCorGrade::trocaFoco);
    // Changes made by code fire this too, so the methods that clear these fields disable the
    // button afterwards, not before.
    for (QLineEdit *ed : {EdCodCor, EdCor, IEdQuant})
        connect(ed, &QLineEdit::textChanged, this, [this] { BtnAcresc->setEnabled(true); });
    connect(BtnAcresc, &QPushButton::clicked, this, [this] { BtnAcrescClick(); });
    connect(BtnElim, &QPushButton::clicked, this, [this] { BtnElimClick(); });
    connect(BtnRestr, &QPushButton::clicked, this, [this] { BtnRestrClick(); });
    connect(BtnNovo, &QPushButton::clicked, this, [this] { BtnNovoClick(); });
    connect(BtnAband, &QPushButton::clicked, this, [this] { done(Rejected); });
    catalogo::AoDuploClique(DBGrdCor, [this] { BtnRestrClick(); });
}

TFCorGrade::~TFCorGrade()
{
    // Deleting the widgets can move the focus, so the application's signal is cut first; otherwise
    // trocaFoco could run on a form half destroyed.
    disconnect(qApp, nullptr, this, nullptr);
    delete ui;
}

void TFCorGrade::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    FormShow();
}

// The shared colour list is made on first need and set to leave out composite colours' use through
// ComGrade. The grid codes are read again at each show, then BtnNovoClick leaves the form blank.
void TFCorGrade::FormShow()
{
    if (!FCorLoc)
        FCorLoc = new TFCorLoc(this);
    FCorLoc->ComGrade = false;
    db::DataSet *grade = FModulePA->IBDSGrade;
    catalogo::AbreConsulta(grade, {QStringLiteral("select * from Grade"), QStringLiteral("where Flag <> 3"),
                           QStringLiteral("order by Codigo")});
    CBoxGrade->clear();
    for (grade->first(); !grade->eof(); grade->next())
        CBoxGrade->addItem(grade->campo(QStringLiteral("CODIGO")).asString());
    BtnNovoClick();
}

// Closes both data sets and empties the form. The buttons are disabled last, because setting the
// texts enables BtnAcresc.
void TFCorGrade::BtnNovoClick()
{
    FModulePA->IBDSCorGrade->close();
    FModulePA->IBDSCorGradeCor->close();
    limpaEdicoes();
    IEdQuant->setText(QStringLiteral("0"));
    CBoxGrade->setCurrentIndex(-1);
    BtnAcresc->setEnabled(false);
    BtnElim->setEnabled(false);
    BtnRestr->setEnabled(false);
    EdCodigo->setFocus();
}

QString TFCorGrade::codigoComposta() const
{
    return QLatin1Char('E') + EdCodigo->text().trimmed();
}

// A null grade leaves out the grid condition, so the code alone selects. With a grade given, the
// same code under another grid is a different composite colour.
void TFCorGrade::abreComposta(const QString &codigo, const QString &grade)
{
    QStringList sql{QStringLiteral("select * from CorGrade"), QStringLiteral("where Flag <> 3"),
                    QStringLiteral("and Codigo = ") + AspasSql(codigo)};
    if (!grade.isNull())
        sql << QStringLiteral("and Grade = ") + AspasSql(grade);
    catalogo::AbreConsulta(FModulePA->IBDSCorGrade, sql);
}

void TFCorGrade::mostraComposta()
{
    db::DataSet *ds = FModulePA->IBDSCorGrade;
    // Drops the leading letter: "E05" shows as "05", which codigoComposta turns back into "E05".
    EdCodigo->setText(ds->campo(QStringLiteral("CODIGO")).asString().mid(1, 2));
    EdTipo->setText(ds->campo(QStringLiteral("TIPO")).asString());
    // A grid absent from the list gives -1 and leaves nothing selected, so entering the component
    // panel will ask for it.
    CBoxGrade->setCurrentIndex(CBoxGrade->findText(ds->campo(QStringLiteral("GRADE")).asString()));
}

// Returns false when no usable code came out of it. A blank field opens the pick list, which works
// on this same data set, so the chosen row is already current. A typed "5" becomes "05" and is
// looked up as "E05"; when it is not found the name and grid are cleared and the result is still
// true, as that is how a new composite colour starts.
bool TFCorGrade::EdCodigoExit()
{
    db::DataSet *ds = FModulePA->IBDSCorGrade;
    const QString texto = EdCodigo->text().trimmed();
    if (texto.isEmpty()) {
        if (!FCorGradeLoc)
            FCorGradeLoc = new TFCorGradeLoc(this);
        if (ExecutaModal(*FCorGradeLoc) != FormLoc::Escolhido || !ds->active() || ds->isEmpty())
            return false;
        mostraComposta();
        return true;
    }
    if (!ValidaInteiro(texto, true))
        return false;
    EdCodigo->setText(ZeroEsquerda(texto, 2));
    abreComposta(codigoComposta(), QString());
    if (ds->isEmpty()) {
        EdTipo->clear();
        CBoxGrade->setCurrentIndex(-1);
        return true;
    }
    mostraComposta();
    return true;
}

// Acts only when the focus goes from outside the panel to inside it within this window. Moves to
// or from another window, such as a pick list, are ignored, and so is a change already overtaken
// because the focus has since moved on.
void TFCorGrade::trocaFoco(QWidget *antigo, QWidget *novo)
{
    // Entering the component panel from elsewhere in the form.
    if (entrandoPainel_ || !isVisible() || !antigo || !novo || antigo->window() != this || novo->window() != this)
        return;
    if (!Dentro(PnlCorGradeCor, novo) || Dentro(PnlCorGradeCor, antigo) || QApplication::focusWidget() != novo)
        return;
    PnlCorGradeCorEnter();
}

// Checks code, name and grid in that order and sends the focus back to the first one missing. The
// flag is up during setFocus so that neither trocaFoco nor the exit checks of the component fields
// react to that move.
bool TFCorGrade::PnlCorGradeCorEnter()
{
    struct Campo {
        QWidget *w;
        bool vazio;
        const char *nome;
    } campos[] = {
        {EdCodigo, EdCodigo->text().trimmed().isEmpty(), "cor composta"},
        {EdTipo, EdTipo->text().trimmed().isEmpty(), "descritiva da cor composta"},
        {CBoxGrade, CBoxGrade->currentIndex() < 0, "grade"},
    };
    for (const Campo &c : campos)
        if (c.vazio) {
            MsgErro(QStringLiteral("Tem que ser informado ") + QString::fromUtf8(c.nome));
            entrandoPainel_ = true;
            c.w->setFocus();
            entrandoPainel_ = false;
            return false;
        }
    // Now opened by code and grid together, since EdCodigoExit searched by code alone. For a new
    // pair no row is found and the components stay closed, so none from an earlier colour remain.
    abreComposta(codigoComposta(), CBoxGrade->currentText());
    FModulePA->IBDSCorGradeCor->close();
    if (!FModulePA->IBDSCorGrade->isEmpty())
        carregaComponentes();
    return true;
}

// Needs a current row in IBDSCorGrade, whose ID selects the components. Both grid buttons follow
// whether any were found.
void TFCorGrade::carregaComponentes()
{
    db::DataSet *cg = FModulePA->IBDSCorGrade;
    db::DataSet *comp = FModulePA->IBDSCorGradeCor;
    catalogo::AbreConsulta(comp, {QStringLiteral("select * from CorGradeCor"), QStringLiteral("where Flag <> 3"),
                          QStringLiteral("and CodGrade = ") + QString::number(cg->campo(QStringLiteral("ID")).asInteger()),
                          QStringLiteral("order by Cor, CodCor")});
    BtnElim->setEnabled(!comp->isEmpty());
    BtnRestr->setEnabled(!comp->isEmpty());
}

// Adds up the loaded components, leaving out the colour given; a null exceto counts them all and a
// closed data set gives zero. With 001 at 40 and 002 at 30 the sum is 70, or 30 without 001. The
// loop moves the shared cursor, so the current row is put back for the grid and the buttons that
// use it.
Fixo TFCorGrade::somaComponentes(const QString &exceto)
{
    db::DataSet *comp = FModulePA->IBDSCorGradeCor;
    Fixo soma;
    if (!comp->active())
        return soma;
    const int atual = comp->recNo();
    for (comp->first(); !comp->eof(); comp->next())
        if (exceto.isNull() || comp->campo(QStringLiteral("CODCOR")).asString().compare(exceto, Qt::CaseInsensitive) != 0)
            soma += comp->campo(QStringLiteral("QUANT")).asFixo();
    if (atual > 0)
        comp->setRecNo(atual);
    return soma;
}

// Looks at where the focus is now, that is, where the user went. Going to the grid, the remove
// button or the limit button must not trigger the entry checks, or a blank colour field would open
// the pick list on the way to removing a component.
bool TFCorGrade::pulaSaidaComponente() const
{
    const QWidget *foco = QApplication::focusWidget();
    if (entrandoPainel_)
        return true;
    for (const QWidget *w : {static_cast<const QWidget *>(BtnElim), static_cast<const QWidget *>(BtnRestr),
                             static_cast<const QWidget *>(DBGrdCor)})
        if (Dentro(w, foco))
            return true;
    return false;
}

// Fills code and name from the colour table. A blank or unknown code falls through to the pick
// list, and giving up there returns false. A typed "7" is looked up as "007".
bool TFCorGrade::EdCodCorExit()
{
    db::DataSet *ds = FModulePA->IBDSCor;
    auto lista = [&]() {
        if (!FCorLoc)
            FCorLoc = new TFCorLoc(this);
        if (ExecutaModal(*FCorLoc) != FormLoc::Escolhido || !ds->active() || ds->isEmpty())
            return false;
        EdCodCor->setText(ds->campo(QStringLiteral("CODIGO")).asString());
        EdCor->setText(ds->campo(QStringLiteral("TIPO")).asString());
        return true;
    };
    const QString texto = EdCodCor->text().trimmed();
    if (texto.isEmpty())
        return lista();
    // Only ordinary colours make up a composite one: "E" codes are refused here.
    if (!ValidaInteiro(texto, true))
        return false;
    const QString codigo = ZeroEsquerda(texto, 3);
    catalogo::AbreConsulta(ds, {QStringLiteral("select * from Cor"), QStringLiteral("where Flag <> 3"),
                        QStringLiteral("and Codigo = ") + AspasSql(codigo)});
    if (ds->isEmpty())
        return lista();
    EdCodCor->setText(ds->campo(QStringLiteral("CODIGO")).asString());
    EdCor->setText(ds->campo(QStringLiteral("TIPO")).asString());
    return true;
}

bool TFCorGrade::IEdQuantExit()
{
    return ValidaInteiro(IEdQuant->text(), true);
}

void TFCorGrade::limpaComponente()
{
    EdCodCor->clear();
    EdCor->clear();
    IEdQuant->setText(QStringLiteral("0"));
    // Has to follow the text changes above, each of which can enable the button.
    BtnAcresc->setEnabled(false);
    EdCodCor->setFocus();
}

void TFCorGrade::BtnAcrescClick()
{
    const QString codCor = EdCodCor->text().trimmed();
    if (codCor.isEmpty()) {
        MsgErro(QStringLiteral("Tem que ser informado ") + QStringLiteral("cor"));
        EdCodCor->setFocus();
        return;
    }
    // A zero share is refused, so the value 0 put in the cleared form must be replaced before
    // adding.
    if (LeInteiro(IEdQuant->text()) == 0) {
        MsgErro(QStringLiteral("Tem que ser informado ") + QStringLiteral("quantidade"));
        IEdQuant->setFocus();
        return;
    }
    const QString codigo = codigoComposta();
    const QString grade = CBoxGrade->currentText();
    db::DataSet *cg = FModulePA->IBDSCorGrade;
    db::DataSet *comp = FModulePA->IBDSCorGradeCor;

    // The components of this composite colour, as stored now.  The limit counts every one
    // of them, the entered colour's current percentage included, so with components that
    // total 100 none can be changed before one is removed.  The stored total is the other
    // components' sum plus the new percentage, which replaces the colour's old one.
    abreComposta(codigo, grade);
    // Closed first so that a new composite colour sums to zero, not to the components of the one
    // shown before.
    comp->close();
    if (!cg->isEmpty())
        carregaComponentes();
    // With 001 at 40 and 002 at 30, entering 001 with 20 gives existente 70 and outras 30: 90
    // passes and the stored total becomes 50. Entering 001 with 35 gives 105 and is refused.
    const Fixo existente = somaComponentes();
    const Fixo outras = somaComponentes(codCor);
    const Fixo informada = ValorDoCampo(IEdQuant);
    if (existente + informada > Fixo(100)) {
        MsgErro(QStringLiteral("Porcentagem existente : ") + catalogo::TextoDecimal(existente) + QStringLiteral("\r")
                + QStringLiteral("Porcentagem informada : ") + IEdQuant->text() + QStringLiteral("\r")
                + QStringLiteral("Porcentagem Total : ") + catalogo::TextoDecimal(existente + informada)
                + QStringLiteral("\r\r") + QStringLiteral("A porcentagem informada ultrapassa 100%"));
        IEdQuant->setFocus();
        return;
    }

    // The composite colour: name and grid from the upper panel, the new total.
    if (cg->isEmpty())
        cg->append();
    else
        cg->edit();
    cg->campo(QStringLiteral("CODIGO")).setAsString(codigo);
    cg->campo(QStringLiteral("TIPO")).setAsString(EdTipo->text().trimmed());
    cg->campo(QStringLiteral("GRADE")).setAsString(grade);
    cg->campo(QStringLiteral("QUANT")).setAsFixo(outras + informada);
    cg->post();
    // Read back with the key the database gave it.
    abreComposta(codigo, grade);
    const int id = cg->campo(QStringLiteral("ID")).asInteger();
    // For a composite colour just created the components are still closed here; they must be open
    // on its ID before the search below.
    if (!comp->active() || comp->isEmpty() || comp->campo(QStringLiteral("CODGRADE")).asInteger() != id)
        carregaComponentes();

    // Ignores case just as somaComponentes does, so the row replaced is the one left out of
    // outras. A colour already present is changed, not added twice.
    if (comp->locate(QStringLiteral("CodCor"), {codCor}, db::LocSemCaixa))
        comp->edit();
    else
        comp->append();
    comp->campo(QStringLiteral("CODGRADE")).setAsInteger(id);
    comp->campo(QStringLiteral("CODCOR")).setAsString(codCor);
    comp->campo(QStringLiteral("COR")).setAsString(EdCor->text());
    comp->campo(QStringLiteral("QUANT")).setAsFixo(informada);
    comp->post();
    // Selects again so that the row takes its place in the name order and the buttons match the
    // new contents.
    carregaComponentes();
    limpaComponente();
}

void TFCorGrade::BtnElimClick()
{
    db::DataSet *comp = FModulePA->IBDSCorGradeCor;
    db::DataSet *cg = FModulePA->IBDSCorGrade;
    if (!comp->active() || comp->isEmpty())
        return;
    // Taken before the deletion, since removing the last component leaves no row to read it from.
    const int id = comp->campo(QStringLiteral("CODGRADE")).asInteger();
    if (MsgSimNao(QStringLiteral("Cor : ") + comp->campo(QStringLiteral("CODCOR")).asString() + QStringLiteral(" - ")
                  + comp->campo(QStringLiteral("COR")).asString() + QStringLiteral("\r\r")
                  + QStringLiteral("Confirma Exclusão ?")))
        comp->deleteRecord();
    // The composite colour's total follows its components, whatever the answer.
    catalogo::AbreConsulta(cg, {QStringLiteral("select * from CorGrade"), QStringLiteral("where Flag <> 3"),
                        QStringLiteral("and ID = ") + QString::number(id)});
    if (!cg->isEmpty()) {
        // Reloaded before summing so the total reflects what is stored: 40 and 30 with the 30
        // removed leaves 40. After the last removal the composite colour stays with total 0.
        carregaComponentes();
        cg->edit();
        cg->campo(QStringLiteral("QUANT")).setAsFixo(somaComponentes());
        cg->post();
    }
    limpaComponente();
}

// Reads the painted line by its index rather than from the current row. One live limit row is
// enough; BtnGravarClick of the limit dialog deletes the row when no slot is ticked, so a row's
// existence means a limit.
bool TFCorGrade::Restrito(int linha) const
{
    db::DataSet *comp = FModulePA->IBDSCorGradeCor;
    if (!comp->active() || linha < 0 || linha >= comp->recordCount())
        return false;
    const QVariant grade = comp->valorEm(linha, comp->indiceCampo(QStringLiteral("CODGRADE")));
    const QVariant cor = comp->valorEm(linha, comp->indiceCampo(QStringLiteral("CODCOR")));
    return ContaRegistros(QStringLiteral("CorGradeCorTam"),
                          QStringLiteral("Flag <> 3 and CodGrade = ") + QString::number(grade.toInt())
                              + QStringLiteral(" and CodCor = ") + AspasSql(cor.toString()))
           != 0;
}

// Also reached by a double click on the grid. The dialog reads the current component row. The
// ticks come from a query and not from this data set, so the grid has to be told to repaint.
void TFCorGrade::BtnRestrClick()
{
    db::DataSet *comp = FModulePA->IBDSCorGradeCor;
    if (!comp->active() || comp->isEmpty())
        return;
    TFCorGradeCorTam f(this);
    ExecutaModal(f);
    DBGrdCor->viewport()->update();
}

} // namespace vx
