/*
 * Takes a stock exit from the typed item to the written record, in one base shared by three forms
 * that differ by family. Each form's constructor builds its widgets and then calls inicia, which
 * finds the fields, attaches the exit rules and wires the signals. Leaving the product code looks
 * the product up or opens the list; entering a quantity panel reads the stock row from the typed
 * codes and shows it; the save button gathers the typed values into one record for GravaSaida.
 * These steps share the dataset returned by estoque(), which is closed after each save.
 */
#include "stock/saida_estoque.h"

#include "ui_TFMDSaidaInc.h"
#include "ui_TFMPSaidaInc.h"
#include "ui_TFPASaidaInc.h"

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
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <stdexcept>

namespace vx {

using estoque::Familia;
using estoque::TextoDaColuna;

SaidaEstoque::SaidaEstoque(Familia f, QWidget *pai) : MovimentoEstoque(f, pai) {}

// Needs the widgets that setupUi creates, so the derived constructors call it and the base
// constructor cannot. A form lacking one of the required fields stops here with an exception
// instead of failing later on a null pointer.
void SaidaEstoque::inicia()
{
    const bool md = familia_ == Familia::MD;
    achaCampos();
    auto *abandonar = familia_ == Familia::PA ? w<QPushButton>("BtnAbandonar") : w<QPushButton>("BtnAband");
    if (!MEdDtLanc || !EdCodProd || !IEdQt || !BtnGravar || !abandonar)
        throw std::logic_error("stock exit form without its fields");
    // The item's data are shown, not typed.
    w<QWidget>("PnlDados")->setEnabled(false);
    EdProd->setReadOnly(true);

    configuraCampos();
    defineBotaoAbandonar(abandonar);
    // The colour field may be null, hence the test; the product code was checked above.
    for (QLineEdit *ed : {EdCodProd, EdCodCor})
        if (ed)
            catalogo::CaixaAlta(ed);
    for (QLineEdit *ed : slots_)
        defineFaixa(ed);
    defineTabelas({estoque::TabelaEstoque(familia_), estoque::TabelaSaida(familia_)});

    regrasDoItem();
    acaoSaida(EdCodProd, [this] { return EdCodProdExit(); });
    regraSaida(IEdQt, [this] { return IEdQtExit(); });
    // An emptied quantity is refused by its rule, not taken as 0.
    RecusaVazio(IEdQt);
    for (QLineEdit *ed : slots_)
        regraSaida(ed, [this, ed] { return EdQt1Exit(ed); });

    QList<QLineEdit *> quantidades = slots_;
    quantidades << IEdQt;
    if (familia_ == Familia::MP)
        quantidades << w<QWidget>("PnlDados")->findChildren<QLineEdit *>();
    // textChanged also fires when the program fills a field, so showing a stock row can enable the
    // save button as typing does. The test on the product code keeps the button off while the form
    // is being used without an item.
    for (QLineEdit *ed : quantidades)
        connect(ed, &QLineEdit::textChanged, this, [this] {
            if (!EdCodProd->text().trimmed().isEmpty())
                BtnGravar->setEnabled(true);
        });
    QList<QWidget *> paineis{w<QWidget>("PnlQuant")};
    if (!md)
        paineis << w<QWidget>("PnlQtSemGrade");
    estoque::AoEntrarPaineis(this, paineis, [this] { PnlQuantEnter(); });
    connect(BtnGravar, &QPushButton::clicked, this, [this] { BtnGravarClick(); });
    connect(abandonar, &QPushButton::clicked, this, [this] { reject(); });
    // Comes last, so that nothing done during the set-up leaves the button enabled.
    BtnGravar->setEnabled(false);
}

// With a size grid the focus goes to the first slot not hidden, otherwise to the single quantity.
// isHidden looks at the slot's own state, while isVisible would also depend on its parents being
// shown.
QLineEdit *SaidaEstoque::primeiraQuantidade() const
{
    if (familia_ != Familia::MD && ComGrade)
        for (QLineEdit *ed : slots_)
            if (!ed->isHidden())
                return ed;
    return IEdQt;
}

// ---------------------------------------------------------------------------------------
// Fields

bool SaidaEstoque::EdCodProdExit()
{
    db::DataSet *ds = estoque();
    const QString t = EdCodProd->text().trimmed();
    bool escolhido = false;
    if (!t.isEmpty())
        abreProduto(ds, t);
    // An empty code never reaches the dataset: the list opens directly, as it does for a code that
    // finds no row. Leaving the list without a choice returns false, so the exit from the field is
    // refused.
    if (t.isEmpty() || ds->isEmpty()) {
        if (!escolheNaLista())
            return false;
        escolhido = true;
    }
    if (mostraProduto(ds, escolhido))
        primeiraQuantidade()->setFocus();
    return true;
}

// A slot left empty counts nothing; a number that is no quantity (a letter, a minus) the
// field's check refused before (FormBase).
bool SaidaEstoque::EdQt1Exit(QLineEdit *)
{
    return true;
}

bool SaidaEstoque::IEdQtExit()
{
    return ValidaReal(IEdQt->text().trimmed(), true);
}

// ---------------------------------------------------------------------------------------
// The stock row

bool SaidaEstoque::exigeItem() const
{
    if (familia_ == Familia::MD)
        return estoque::ExigeCampos({{EdCodFornec, "Cód.Fornecedor"}, {EdCodProd, "produto"}});
    // Raw material has its own colour and type registers, so the family decides which ones go with
    // the fields.
    const bool mp = familia_ == Familia::MP;
    return estoque::ExigeCampos({{EdCodProd, "produto"},
                                 {EdCodCor, "cor", mp ? Cadastro::CorMP : Cadastro::Cor},
                                 {EdCodTipo, "tipo", mp ? Cadastro::TipoMP : Cadastro::Tipo}});
}

void SaidaEstoque::PnlQuantEnter()
{
    const bool md = familia_ == Familia::MD;
    const bool ok = exigeItem();
    if (!ok)
        return;
    db::DataSet *ds = estoque();
    // Reads the row by the codes as typed now, which may have changed since the product field was
    // left.
    abreItemDigitado(ds);
    if (ds->isEmpty()) {
        MsgInformacao(QStringLiteral("Não localizado produto no estoque."));
        LimpaCampos();
        return;
    }
    if (!confereGrade(ds))
        return;
    // The codes are rewritten from the row found, so the form shows them as stored and not as
    // typed.
    if (!md) {
        EdCodCor->setText(TextoDaColuna(ds, "CODCOR"));
        EdCodTipo->setText(TextoDaColuna(ds, "CODTIPO"));
    } else {
        ChBoxPJ->setChecked(TextoDaColuna(ds, "PJ") == QLatin1String("Sim"));
        EdCodFornec->setText(TextoDaColuna(ds, "CODFORNEC"));
        EdFornec->setText(TextoDaColuna(ds, "FORNEC"));
    }
    EdCodProd->setText(TextoDaColuna(ds, "CODPROD"));
    EdProd->setText(TextoDaColuna(ds, "PROD"));
    estoque::MostraEstoque(this, familia_, ds);
    mostraNomes();
}

// ---------------------------------------------------------------------------------------
// Saving

void SaidaEstoque::BtnGravarClick()
{
    // The handler is public and can be called without a click, so the button's state is tested
    // here too.
    if (!BtnGravar->isEnabled())
        return;
    const bool md = familia_ == Familia::MD;
    const bool ok = exigeItem();
    if (!ok)
        return;
    if (DataFutura(MEdDtLanc->text(), true)) {
        MEdDtLanc->setFocus();
        return;
    }
    // Quantities as typed, also when their edit was not left before saving.
    const QList<QLineEdit *> quantidades = md || !ComGrade ? QList<QLineEdit *>{IEdQt} : slots_;
    // Blank slots are skipped, but the single quantity is checked even when blank, because an exit
    // without it means nothing.
    for (QLineEdit *ed : quantidades)
        if ((!ed->text().trimmed().isEmpty() || ed == IEdQt) && !confereRegra(ed))
            return;
    estoque::Saida s;
    s.item = itemDigitado();
    s.dia = estoque::DataDigitadaEm(MEdDtLanc);
    s.prod = EdProd->text().trimmed();
    s.quant = quantDigitada();
    if (s.quant.comGrade)
        s.nomesSlots = nomesSlots_;
    // Only this family's day row carries these two extra columns.
    if (md)
        s.linhaDia = {{QStringLiteral("PJ"), ChBoxPJ->isChecked() ? QStringLiteral("Sim") : QStringLiteral("Não")},
                      {QStringLiteral("FORNEC"), EdFornec->text()}};
    MostraResultado(estoque::GravaSaida(familia_, s));
    // Written or refused, the next exit starts afresh on the stock as it stands now.
    estoque()->close();
    LimpaCampos();
}

// ---------------------------------------------------------------------------------------

TFPASaidaInc::TFPASaidaInc(QWidget *pai) : SaidaEstoque(Familia::PA, pai), ui(new Ui::TFPASaidaInc)
{
    ui->setupUi(this);
    inicia();
}

TFPASaidaInc::~TFPASaidaInc()
{
    delete ui;
}

TFMPSaidaInc::TFMPSaidaInc(QWidget *pai) : SaidaEstoque(Familia::MP, pai), ui(new Ui::TFMPSaidaInc)
{
    ui->setupUi(this);
    inicia();
}

TFMPSaidaInc::~TFMPSaidaInc()
{
    delete ui;
}

TFMDSaidaInc::TFMDSaidaInc(QWidget *pai) : SaidaEstoque(Familia::MD, pai), ui(new Ui::TFMDSaidaInc)
{
    ui->setupUi(this);
    inicia();
}

TFMDSaidaInc::~TFMDSaidaInc()
{
    delete ui;
}

} // namespace vx
