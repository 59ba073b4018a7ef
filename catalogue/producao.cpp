/*
 * Runs the form that enters production by composition. Leaving the product code opens its
 * composition headings and fills in name, colour and type; leaving a quantity refreshes the sum.
 * Saving packs the edits into a Lancamento and hands it to producao::LancaProducao, which does the
 * stock work and reports progress back. Its answer decides whether the form is cleared or kept for
 * correction. ComGrade has to be set before the form is shown, because both the visible panel and
 * the packing of quantities depend on it.
 */
#include "catalogue/producao.h"

#include "ui_TFPAComposEntInc.h"

#include "catalogue/catalogo_apoio.h"
#include "catalogue/compos_dados.h"
#include "catalogue/compos_loc.h"
#include "catalogue/confere_cor_tipo.h"
#include "catalogue/corloc.h"
#include "catalogue/producao_regras.h"
#include "core/mensagens.h"
#include "core/modulos/modulos.h"
#include "core/ui/campos.h"
#include "core/usecundaria.h"

#include <QApplication>
#include <QRegularExpressionValidator>

namespace vx {

TFPAComposEntInc::TFPAComposEntInc(QWidget *pai) : FormBase(pai), ui(new Ui::TFPAComposEntInc)
{
    ui->setupUi(this);
    configuraCampos();
    defineBotaoAbandonar(ui->BtnAband);
    for (QLineEdit *ed : {ui->EdCodProd, ui->EdCodCor, ui->EdCodTipo})
        catalogo::CaixaAlta(ed);
    // Slot n sits at index n - 1; the label lookups and the packing of quantities rely on this
    // order.
    for (int n = 1; n <= 15; ++n)
        slots_ << findChild<QLineEdit *>(QStringLiteral("EdQt%1").arg(n));
    // The slot edits take a number as the quantity edits do ("," or "." for the decimals);
    // left empty they stay empty.
    for (QLineEdit *ed : slots_)
        ed->setValidator(new ValidadorNumerico(ed));

    acaoSaida(ui->EdCodProd, [this] { return EdCodProdExit(); });
    regraSaida(ui->EdCodCor, [this] { return CodCorSimplesValido(ui->EdCodCor); });
    acaoSaida(ui->EdCodCor, [this] { return EdCodCorExit(); });
    regraSaida(ui->EdCodTipo, [this] { return CodTipoValido(ui->EdCodTipo); });
    acaoSaida(ui->EdCodTipo, [this] { return EdCodTipoExit(); });
    // A quantity is checked; leaving it sums the quantities produced.
    for (QLineEdit *ed : edicoesQuantidade()) {
        // A blank quantity passes, so the user can skip slots that were not produced.
        regraSaida(ed, [ed] { return ed->text().trimmed().isEmpty() || ValidaReal(ed->text().trimmed(), true); });
        acaoSaida(ed, [this, ed] { return EdQt1Exit(ed); });
    }

    // Text set by code fires this signal too, which is why LimpaCampos disables the button after
    // clearing the edits, not before.
    for (QLineEdit *ed : {ui->EdCodProd, ui->EdCodCor})
        connect(ed, &QLineEdit::textChanged, this, [this] { ui->BtnGravar->setEnabled(true); });
    connect(ui->BtnGravar, &QPushButton::clicked, this, [this] { semSaidas([this] { BtnGravarClick(); }); });
    connect(ui->BtnAband, &QPushButton::clicked, this, [this] { reject(); });
    ui->BtnGravar->setEnabled(false);
}

TFPAComposEntInc::~TFPAComposEntInc()
{
    delete ui;
}

// Gives the edits of both modes, whichever panel is visible.
QList<QLineEdit *> TFPAComposEntInc::edicoesQuantidade() const
{
    QList<QLineEdit *> r = slots_;
    r << ui->IEdQt;
    return r;
}

void TFPAComposEntInc::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    FormShow();
}

void TFPAComposEntInc::FormShow()
{
    if (FCorLoc)
        FCorLoc->ComGrade = false;
    ui->PnlQt->setVisible(!ComGrade);
    ui->PnlGrade->setVisible(ComGrade);
    if (ComGrade) {
        const catalogo::NomesTamanho nomes = catalogo::LeNomesDosTamanhos();
        int visiveis = 0;
        // Widget names count from 1, the lists from 0: slot 3 uses usado(2), slots_[2] and
        // LblITam3.
        for (int n = 1; n <= 15; ++n) {
            const bool usado = nomes.usado(n - 1);
            slots_[n - 1]->setVisible(usado);
            findChild<QLabel *>(QStringLiteral("LblITam%1").arg(n))->setText(nomes.serie1.value(n - 1));
            findChild<QLabel *>(QStringLiteral("LblATam%1").arg(n))->setText(nomes.serie2.value(n - 1));
            findChild<QLabel *>(QStringLiteral("LblITam%1").arg(n))->setVisible(usado);
            findChild<QLabel *>(QStringLiteral("LblATam%1").arg(n))->setVisible(usado);
            visiveis += usado ? 1 : 0;
        }
        // The panel narrows to the slots in use but stays at least as wide as its layout needs.
        ui->PnlGrade->setFixedWidth(qMax(catalogo::LarguraPainelSlots(visiveis), ui->PnlGrade->minimumSizeHint().width()));
    }
    ui->EdCodProd->setFocus();
}

void TFPAComposEntInc::LimpaCampos()
{
    FModulePA2->IBDSPACompos->close();
    FModulePA2->IBDSPAComposItem->close();
    limpaEdicoes();
    produzido_ = Fixo();
    ui->PBarCompos->setValue(0);
    ui->BtnGravar->setEnabled(false);
    ui->EdCodProd->setFocus();
}

// ---------------------------------------------------------------------------------------
// The product

bool TFPAComposEntInc::EdCodProdExit()
{
    db::DataSet *cab = FModulePA2->IBDSPACompos;
    const auto abre = [cab](const QString &codigo) { composicao::AbreCabecalhosProduto(cab, codigo); };
    // Opening the headings and making the lookup list are passed as functions, so AchaProduto runs
    // them when it needs them.
    if (!catalogo::AchaProduto(ui->EdCodProd, cab, abre, [this] { return GaranteFPAComposLoc(this); }))
        return false;
    auto texto = [cab](const char *c) { return cab->campo(QLatin1String(c)).asString(); };
    ui->EdCodProd->setText(texto("CODPROD"));
    ui->EdProd->setText(texto("PROD"));
    // With several variants the heading row read is just one of them, so the user has to give
    // colour and type; a single variant fills both.
    if (catalogo::HaOutraVariante(cab)) {
        ui->EdCodCor->clear();
        ui->EdCodTipo->clear();
    } else {
        ui->EdCodCor->setText(texto("CODCOR"));
        ui->EdCodTipo->setText(texto("CODTIPO"));
    }
    // Comes after the codes are set, so that the names shown belong to them.
    catalogo::MostraNome(ui->EdCodCor, ui->EdTipoCor, composicao::LeNomeCor);
    catalogo::MostraNome(ui->EdCodTipo, ui->EdTipCalc, composicao::LeNomeTipo);
    return true;
}

bool TFPAComposEntInc::EdCodCorExit()
{
    return ConfereCodCorSimples(ui->EdCodCor, ui->EdTipoCor);
}

bool TFPAComposEntInc::EdCodTipoExit()
{
    return ConfereCodTipo(ui->EdCodTipo, ui->EdTipCalc);
}

// ---------------------------------------------------------------------------------------
// Quantities

bool TFPAComposEntInc::EdQt1Exit(QLineEdit *)
{
    somaProduzido();
    return true;
}

// Starts again from zero each time, so leaving the same edit twice counts it once: 2, blank and
// 3.5 give 5.5.
void TFPAComposEntInc::somaProduzido()
{
    Fixo total;
    for (QLineEdit *ed : edicoesQuantidade())
        if (!ed->text().trimmed().isEmpty())
            total += ValorDoCampo(ed);
    produzido_ = total;
}

// ---------------------------------------------------------------------------------------
// The entry

void TFPAComposEntInc::BtnGravarClick()
{
    if (!ui->BtnGravar->isEnabled())
        return;
    const struct {
        QLineEdit *campo;
        const char *nome;
    } campos[] = {{ui->EdCodProd, "produto"}, {ui->EdCodCor, "cor"}, {ui->EdCodTipo, "tipo"}};
    // The first blank field in the order product, colour, type is the one reported.
    for (const auto &c : campos)
        if (c.campo->text().trimmed().isEmpty()) {
            MsgErro(QStringLiteral("Tem que ser informado ") + QLatin1String(c.nome));
            c.campo->setFocus();
            return;
        }
    // The quantity as typed, also when its edit was not left before saving.
    somaProduzido();

    producao::Lancamento l;
    l.produto = {ui->EdCodProd->text().trimmed(), ui->EdCodCor->text().trimmed(), ui->EdCodTipo->text().trimmed()};
    l.descricao = ui->EdProd->text();
    l.quantidades.comGrade = ComGrade;
    // A blank slot stays unset, while a typed 0 is stored as zero: "5", "0" and blank give 5, 0
    // and no value.
    if (ComGrade) {
        for (int n = 0; n < 15; ++n) {
            if (!slots_[n]->text().trimmed().isEmpty())
                l.quantidades.porTamanho[size_t(n)] = ValorDoCampo(slots_[n]);
        }
    } else {
        l.quantidades.unica = ValorDoCampo(ui->IEdQt);
    }
    // No second entry while this one runs (it lets the window repaint between items).
    ui->BtnGravar->setEnabled(false);
    const ResultadoRegraCom<QList<ResultadoRegra>> r = producao::LancaProducao(l, [this](int maximo, int posicao) {
        // The maximum is kept at 1 or more because QProgressBar shows a busy indicator when both
        // ends are 0, as with a composition that has no items.
        ui->PBarCompos->setMaximum(qMax(1, maximo));
        ui->PBarCompos->setValue(posicao);
    });
    // On success r.valor carries the stock notices, which are shown before the form is cleared for
    // the next entry.
    if (vx::MostraResultado(r)) {
        for (const ResultadoRegra &m : r.valor)
            vx::MostraResultado(m);
        LimpaCampos();
        return;
    }
    if (r.campo.isEmpty()) {
        LimpaCampos();
        return;
    }
    // The refusal names a field, so what was typed is kept and can be corrected and saved again.
    ui->BtnGravar->setEnabled(true);
    ui->PBarCompos->setValue(0);
    // In grid mode a quantity refusal is pointed at the first slot edit instead of the single
    // quantity edit.
    nomeiaCampo(QLatin1String(producao::CampoQuantidade),
                {ComGrade ? static_cast<QWidget *>(slots_.first()) : static_cast<QWidget *>(ui->IEdQt)});
    if (!Foca(r))
        ui->EdCodProd->setFocus();
}

} // namespace vx
