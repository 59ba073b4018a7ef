/*
 * Common part of the entry forms that move stock, for the three families PA, MP and MD. achaCampos
 * must run first, because the exit rules and every later method use the pointers it sets. Each
 * showing prepares the product list, the fiscal lists and the quantity panel, then clears the
 * fields. From there abreProduto opens the rows of a product code, mostraProduto fills the item's
 * fields from them, and abreItemDigitado narrows the dataset to the exact item typed. The family
 * decides what identifies an item: colour and type for PA and MP, the supplier for MD.
 */
#include "stock/form_movimento.h"

#include "catalogue/catalogo_apoio.h"
#include "catalogue/compos_dados.h"
#include "catalogue/confere_cor_tipo.h"
#include "catalogue/corloc.h"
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
#include <QLineEdit>
#include <QPushButton>

namespace vx {

using estoque::Familia;
using estoque::TextoDaColuna;
using estoque::MaterialDe;

MovimentoEstoque::MovimentoEstoque(Familia f, QWidget *pai) : FormBase(pai), familia_(f) {}

// For colour, type and supplier the regraSaida function checks just the form of the code, while
// the acaoSaida one looks it up and may open a list. Needs the pointers from achaCampos.
void MovimentoEstoque::regrasDoItem()
{
    const bool md = familia_ == estoque::Familia::MD;
    regraSaida(MEdDtLanc, [this] { return MEdDtLancExit(); });
    if (!md) {
        regraSaida(EdCodCor, [this] { return codigoCorValido(); });
        acaoSaida(EdCodCor, [this] { return EdCodCorExit(); });
        regraSaida(EdCodTipo, [this] { return codigoTipoValido(); });
        acaoSaida(EdCodTipo, [this] { return EdCodTipoExit(); });
    }
    if (EdCodFornec) {
        // Makes the same exception as EdCodFornecExit, so an unfinished code does not hold the
        // user back from ChBoxPJ.
        regraSaida(EdCodFornec, [this] { return QApplication::focusWidget() == ChBoxPJ || InteiroOuVazio(EdCodFornec); });
        acaoSaida(EdCodFornec, [this] { return EdCodFornecExit(); });
    }
}

// Some names differ by family: the type name is EdTipCalc for PA and EdTipo otherwise, and the
// quantity is IEdQuant for MD and IEdQt otherwise.
void MovimentoEstoque::achaCampos()
{
    const bool md = familia_ == Familia::MD;
    MEdDtLanc = w("MEdDtLanc");
    EdCodProd = w("EdCodProd");
    EdProd = w("EdProd");
    EdCodCor = w("EdCodCor");
    EdNomeCor = w("EdTipoCor");
    EdCodTipo = w("EdCodTipo");
    EdNomeTipo = familia_ == Familia::PA ? w("EdTipCalc") : w("EdTipo");
    EdCodFornec = w("EdCodFornec");
    EdFornec = w("EdFornec");
    ChBoxPJ = w<QCheckBox>("ChBoxPJ");
    IEdQt = md ? w("IEdQuant") : w("IEdQt");
    BtnGravar = w<QPushButton>("BtnGravar");
    if (!md) {
        slots_ = estoque::EdicoesSlots(this);
        // Shown on showing for an entry by grid only: a form opened without grid is laid
        // out at the height its opener gives without room for it.
        w<QWidget>("PnlQuant")->hide();
    }
}

// FormShow runs at each show event and ends by clearing the form, so typed values do not outlast
// hiding and showing it again.
void MovimentoEstoque::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    FormShow();
}

// The dataset belongs to the family's module, not to the form, so other users of that module can
// move or reopen it; noItem therefore checks the row before relying on it.
db::DataSet *MovimentoEstoque::estoque() const
{
    switch (familia_) {
    case Familia::PA: return FModulePA->IBDSPAEstoque;
    case Familia::MP: return FModuleMP->IBDSMPEstoque;
    case Familia::MD: return FModuleMD->IBDSMDEstoque;
    }
    return nullptr;
}

void MovimentoEstoque::FormShow()
{
    switch (familia_) {
    case Familia::PA: {
        // The colour list is adjusted only if it already exists; it is not created here.
        if (FCorLoc)
            FCorLoc->ComGrade = false;
        TFPAProdLoc *l = GaranteFPAProdLoc(this);
        // The list follows this form's grid mode at each showing, as ComGrade may have changed
        // since the last one.
        l->ComGrade = ComGrade;
        l->FiltraGrade = true;
        l->PermiteIncluir = false;
        break;
    }
    case Familia::MP: {
        TFMPProdLoc *l = GaranteFMPProdLoc(this);
        l->ComGrade = ComGrade;
        l->TodasGrades = false;
        l->PermiteIncluir = false;
        break;
    }
    case Familia::MD:
        GaranteFMDProdLoc(this)->PermiteIncluir = false;
        break;
    }
    estoque::PreencheListas(this);
    if (familia_ != Familia::MD) {
        // Exactly one of the two panels is visible: the single quantity without grid, the size
        // slots with it.
        w<QWidget>("PnlQtSemGrade")->setVisible(!ComGrade);
        w<QWidget>("PnlQuant")->setVisible(ComGrade);
        if (ComGrade)
            nomesSlots_ = estoque::MontaSlots(this, w<QWidget>("PnlQuant"));
    }
    // Clearing comes last because it puts the focus on the date, after the panels have been shown
    // or hidden.
    LimpaCampos();
}

void MovimentoEstoque::LimpaCampos()
{
    estoque::LimpaCamposEstoque(this, BtnGravar);
    BtnGravar->setEnabled(false);
}

// ---------------------------------------------------------------------------------------
// Fields

bool MovimentoEstoque::MEdDtLancExit()
{
    return !DataFutura(MEdDtLanc->text(), true);
}

// The product list leaves its choice in the dataset estoque() returns, so true also requires an
// open, non-empty dataset there.
bool MovimentoEstoque::escolheNaLista()
{
    FormLoc *lista = nullptr;
    switch (familia_) {
    case Familia::PA: lista = GaranteFPAProdLoc(this); break;
    case Familia::MP: lista = GaranteFMPProdLoc(this); break;
    case Familia::MD: lista = GaranteFMDProdLoc(this); break;
    }
    db::DataSet *ds = estoque();
    return ExecutaModal(*lista) == FormLoc::Escolhido && ds->active() && !ds->isEmpty();
}

void MovimentoEstoque::mostraNomes()
{
    if (familia_ == Familia::MD)
        return;
    const bool pa = familia_ == Familia::PA;
    catalogo::MostraNome(EdCodCor, EdNomeCor, pa ? composicao::LeNomeCor : composicao::LeNomeCorMP);
    // Stopping here leaves the type name as it was, but mostraProduto still returns false, since
    // the colour name is empty.
    if (!EdCodCor->text().trimmed().isEmpty() && EdNomeCor->text().isEmpty())
        return;   // the colour names nothing: the focus is on it
    catalogo::MostraNome(EdCodTipo, EdNomeTipo, pa ? composicao::LeNomeTipo : composicao::LeNomeTipoMP);
}

bool MovimentoEstoque::codigoCorValido()
{
    return familia_ == Familia::PA ? CodCorValido(EdCodCor) : InteiroOuVazio(EdCodCor);
}

// For MP an empty code passes here, and ConfereCodigoMP then answers it with the list.
bool MovimentoEstoque::codigoTipoValido()
{
    return familia_ == Familia::PA ? CodTipoValido(EdCodTipo) : InteiroOuVazio(EdCodTipo);
}

bool MovimentoEstoque::EdCodCorExit()
{
    if (familia_ == Familia::PA)
        return ConfereCodCor(EdCodCor, EdNomeCor, ComGrade);
    return estoque::ConfereCodigoMP(EdCodCor, EdNomeCor, true);
}

bool MovimentoEstoque::EdCodTipoExit()
{
    if (familia_ == Familia::PA)
        return ConfereCodTipo(EdCodTipo, EdNomeTipo);
    return estoque::ConfereCodigoMP(EdCodTipo, EdNomeTipo, false);
}

bool MovimentoEstoque::EdCodFornecExit()
{
    // Going to the person-kind box first is no exit: the kind may still change.
    if (QApplication::focusWidget() == ChBoxPJ)
        return true;
    return estoque::ConfereFornecedor(EdCodFornec, EdFornec, ChBoxPJ->isChecked());
}

// ---------------------------------------------------------------------------------------
// The stock row

void MovimentoEstoque::abreProduto(db::DataSet *ds, const QString &codProd)
{
    if (familia_ == Familia::MD) {
        ds->close();
        ds->limpaParametros();
        ds->setSql(QStringList{QStringLiteral("select * from MDEstoque"), QStringLiteral("where Flag <> 3"),
                               QStringLiteral("and CodProd = cast(:CODPROD as varchar(60))")});
        ds->setParametro(QStringLiteral("CODPROD"), codProd);
        ds->open();
    } else {
        estoque::AbreProduto(ds, estoque::TabelaEstoque(familia_), MaterialDe(familia_), codProd);
    }
}

// Returns true only when colour and type are both filled and named, so that the item is complete.
// MD returns false in every case, because the supplier is still to be confirmed, starting from
// ChBoxPJ.
bool MovimentoEstoque::mostraProduto(db::DataSet *ds, bool escolhido)
{
    EdCodProd->setText(TextoDaColuna(ds, "CODPROD"));
    EdProd->setText(TextoDaColuna(ds, "PROD"));
    const bool umaLinha = ds->recordCount() == 1;
    if (familia_ == Familia::MD) {
        // With several rows the supplier stays open even after a choice from the list: escolhido
        // is not looked at for MD.
        if (umaLinha) {
            ChBoxPJ->setChecked(TextoDaColuna(ds, "PJ") == QLatin1String("Sim"));
            EdCodFornec->setText(TextoDaColuna(ds, "CODFORNEC"));
            EdFornec->setText(TextoDaColuna(ds, "FORNEC"));
        } else {
            ChBoxPJ->setChecked(true);
            EdCodFornec->clear();
            EdFornec->clear();
        }
        ChBoxPJ->setFocus();
        return false;
    }
    // A code typed by hand that has three rows does not say which colour and type are meant, so
    // both are cleared; a row chosen in the list does, even among several.
    if (escolhido || umaLinha) {
        EdCodCor->setText(TextoDaColuna(ds, "CODCOR"));
        EdCodTipo->setText(TextoDaColuna(ds, "CODTIPO"));
    } else {
        EdCodCor->clear();
        EdCodTipo->clear();
    }
    mostraNomes();
    return !EdCodCor->text().trimmed().isEmpty() && !EdCodTipo->text().trimmed().isEmpty()
           && !EdNomeCor->text().isEmpty() && !EdNomeTipo->text().isEmpty();
}

// Fields the form does not have leave their part of the item at its default.
estoque::ItemEstoque MovimentoEstoque::itemDigitado() const
{
    estoque::ItemEstoque it;
    it.codProd = EdCodProd->text().trimmed();
    if (EdCodCor)
        it.codCor = EdCodCor->text().trimmed();
    if (EdCodTipo)
        it.codTipo = EdCodTipo->text().trimmed();
    if (EdCodFornec)
        it.codFornec = EdCodFornec->text().trimmed();
    return it;
}

// Compares the codes as trimmed text. A typed supplier "007" against a stored "7" counts as
// another item, which only costs a new query in abreItemDigitado.
bool MovimentoEstoque::noItem(db::DataSet *ds) const
{
    const estoque::ItemEstoque it = itemDigitado();
    if (familia_ != Familia::MD)
        return estoque::EstaNoItem(ds, MaterialDe(familia_), {it.codProd, it.codCor, it.codTipo});
    return ds->active() && !ds->isEmpty() && TextoDaColuna(ds, "CODPROD").trimmed() == it.codProd
           && TextoDaColuna(ds, "CODFORNEC").trimmed() == it.codFornec;
}

void MovimentoEstoque::abreItemDigitado(db::DataSet *ds)
{
    // Already on the item: the dataset keeps its current row and no query runs.
    if (noItem(ds))
        return;
    const estoque::ItemEstoque it = itemDigitado();
    if (familia_ == Familia::MD) {
        ds->close();
        ds->limpaParametros();
        ds->setSql(QStringList{QStringLiteral("select * from MDEstoque"), QStringLiteral("where Flag <> 3"),
                               QStringLiteral("and CodProd = cast(:CODPROD as varchar(60))"),
                               QStringLiteral("and CodFornec = :CODFORNEC")});
        ds->setParametro(QStringLiteral("CODPROD"), it.codProd);
        // toLongLong gives 0 for an empty or non-numeric code, so the query then looks for
        // supplier 0.
        ds->setParametro(QStringLiteral("CODFORNEC"), it.codFornec.toLongLong());
        ds->open();
    } else {
        estoque::AbreItem(ds, estoque::TabelaEstoque(familia_), MaterialDe(familia_),
                          {it.codProd, it.codCor, it.codTipo});
    }
}

// A product is stocked either by size or as one quantity, and the row's GRADE must agree with the
// form. With ComGrade false and GRADE "Sim" the user is warned and the form cleared, so the caller
// must stop on false and not read the fields again.
bool MovimentoEstoque::confereGrade(db::DataSet *ds)
{
    if (familia_ == Familia::MD)
        return true;
    const bool comGradeLinha = TextoDaColuna(ds, "GRADE") == QLatin1String("Sim");
    if (comGradeLinha == ComGrade)
        return true;
    MsgCuidado(ComGrade ? QStringLiteral("Produto já lançado sem grade.")
                        : QStringLiteral("Produto já lançado com grade."));
    LimpaCampos();
    return false;
}

estoque::QuantMovimento MovimentoEstoque::quantDigitada() const
{
    estoque::QuantMovimento q;
    // MD has no size slots, so ComGrade is ignored for it.
    q.comGrade = familia_ != Familia::MD && ComGrade;
    if (q.comGrade) {
        // slots_[n] is the edit EdQt n + 1. A blank slot keeps its default value and an empty
        // text, which tells it from a typed "0", whose text is kept.
        for (int n = 0; n < estoque::QtSlots; ++n)
            if (!slots_[n]->text().trimmed().isEmpty()) {
                q.porTamanho[size_t(n)] = ValorDigitado(slots_[n]->text());
                q.textoPorTamanho[size_t(n)] = slots_[n]->text().trimmed();
            }
    } else {
        q.unica = ValorDoCampo(IEdQt);
        q.textoUnica = IEdQt->text().trimmed();
    }
    return q;
}

} // namespace vx
