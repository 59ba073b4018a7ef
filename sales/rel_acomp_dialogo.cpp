/*
 * Collects the filters of the sales follow-up report, has the items summed and previews the
 * result. Showing the form runs FormShow, which resets every field, and a click on a subject or
 * kind runs RGrpTipoClick, which keeps the choices consistent. BtnRelatorioClick checks the field
 * rules, streams the items into an accumulator, hands its result to one of two report classes and
 * resets the form after the preview. The positions of the radio buttons in their lists double as
 * the numbers of the subject and the kind.
 */
#include "sales/rel_acomp_dialogo.h"

#include "catalogue/confere_cor_tipo.h"
#include "catalogue/corloc.h"
#include "catalogue/tipcalcloc.h"
#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/loc/formloc.h"
#include "core/menus/registro_formularios.h"
#include "core/mensagens.h"
#include "core/modulos/tfmodulepa.h"
#include "core/relogio.h"
#include "core/ui/campos.h"
#include "core/ui/modal.h"
#include "core/usecundaria.h"
#include "sales/rel_acomp_relatorios.h"
#include "sales/rel_campos_dialogo.h"
#include "ui_TFRelPAAcomp.h"

#include <QApplication>

#include <memory>

namespace vx {

TFRelPAAcomp::TFRelPAAcomp(QWidget *pai) : FormBase(pai), ui(new Ui::TFRelPAAcomp)
{
    ui->setupUi(this);
    // The order in these two lists matters: assunto() and tipoRel() return the position of the
    // checked button, and that number is later converted to the enumeration.
    RGrpTipo = {ui->RBtnCliente, ui->RBtnFuncionario, ui->RBtnProduto};
    RGrpTipoRel = {ui->RBtnTipoRel0, ui->RBtnTipoRel1, ui->RBtnTipoRel2, ui->RBtnTipoRel3};
    for (QLineEdit *e : {ui->EdInicial, ui->EdFinal, ui->EdCodCor, ui->EdCodTipo})
        vendas::RelCampoMaiusculas(e);
    defineBotaoAbandonar(ui->BtnAband);
    connect(ui->BtnAband, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(ui->BtnRelatorio, &QPushButton::clicked, this, [this] { BtnRelatorioClick(); });
    // clicked comes only from the user, not from setChecked(), so RGrpTipoClick can check another
    // button without calling itself again.
    for (QRadioButton *r : RGrpTipo + RGrpTipoRel)
        connect(r, &QRadioButton::clicked, this, [this] { RGrpTipoClick(); });
    // A date left blank passes, as it stands for an open end of the period; only a filled one goes
    // to DataFutura.
    for (QLineEdit *e : {ui->MEdDtInicial, ui->MEdDtFinal})
        regraSaida(e, [e] { return SoMascara(e) || !DataFutura(e->text().trimmed(), true); });
    regraSaida(ui->EdCodCor, [this] { return CodCorFiltroValido(ui->EdCodCor); });
    acaoSaida(ui->EdCodCor, [this] { return exitCor(); });
    regraSaida(ui->EdCodTipo, [this] { return vendas::RelConfereTipCalc(ui->EdCodTipo); });
    acaoSaida(ui->EdCodTipo, [this] { return exitTipo(); });
    // BtnRelatorioClick calls confereRegras() itself before it reads the fields.
    isentaSaida(ui->BtnRelatorio);
}

TFRelPAAcomp::~TFRelPAAcomp()
{
    delete ui;
}

void TFRelPAAcomp::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    FormShow();
}

int TFRelPAAcomp::assunto() const
{
    for (int i = 0; i < RGrpTipo.size(); ++i)
        if (RGrpTipo[i]->isChecked())
            return i;
    // With no button checked the subject is product, the same default FormShow sets.
    return 2;
}

int TFRelPAAcomp::tipoRel() const
{
    for (int i = 0; i < RGrpTipoRel.size(); ++i)
        if (RGrpTipoRel[i]->isChecked())
            return i;
    // The fallback matches FormShow too, where RBtnTipoRel1 is the kind checked.
    return 1;
}

void TFRelPAAcomp::RGrpTipoClick()
{
    static const char *const nomes[] = {"Cliente", "Funcionário", "Produto"};
    ui->GrpBoxTipo->setTitle(QStringLiteral(" ") + QString::fromUtf8(nomes[assunto()]) + QStringLiteral(" "));
    // Product cannot be combined with the first kind, so the choice moves on to the second.
    if (assunto() == 2 && tipoRel() == 0)
        RGrpTipoRel[1]->setChecked(true);
    const bool corTipo = assunto() == 2 || tipoRel() == 0;
    // Disabling the group is not enough: the report reads RBtnCorTipoSim whether enabled or not,
    // so "no" is checked as well.
    ui->RGrpShowCorTipo->setEnabled(corTipo);
    if (!corTipo)
        ui->RBtnCorTipoNao->setChecked(true);
}

void TFRelPAAcomp::FormShow()
{
    // Undoes the disabling done by BtnRelatorioClick, which ends by calling this method.
    ui->BtnRelatorio->setEnabled(true);
    ui->PBarProd->setMaximum(100);
    ui->PBarProd->setValue(0);
    // Clears every line edit, so it has to come before the dates are filled in.
    for (QLineEdit *e : findChildren<QLineEdit *>())
        e->clear();
    const QString hoje = HojeLocal().toString(QStringLiteral("dd/MM/yy"));
    ui->MEdDtInicial->setText(hoje);
    ui->MEdDtFinal->setText(hoje);
    ui->RBtnProduto->setChecked(true);
    ui->RBtnTipoRel1->setChecked(true);
    ui->RBtnCorTipoNao->setChecked(true);
    // The setChecked() calls above do not emit clicked, so the title and the colour and type group
    // are brought up to date here.
    RGrpTipoClick();
    ui->MEdDtInicial->setFocus();
}

// Normalises the code, looks it up and fills in the name; false means the field has no accepted
// colour. An empty code is accepted and clears the name.
bool TFRelPAAcomp::exitCor()
{
    QString t = ui->EdCodCor->text().trimmed();
    if (t.isEmpty()) {
        ui->EdCor->clear();
        return true;
    }
    if (t.startsWith(QLatin1Char('E'))) {
        bool ok = false;
        // Only two characters are read after the E, so the length test is what refuses "E123".
        // "E5" becomes "E05", and a lone "E" fails the conversion.
        const int n = t.mid(1, 2).toInt(&ok);
        if (!ok || t.size() > 3) {
            MsgErro(QStringLiteral("Cor especial informada não é válida."));
            return false;
        }
        t = QStringLiteral("E") + QString::number(n).rightJustified(2, QLatin1Char('0'));
    } else {
        if (!ValidaInteiro(t, true))
            return false;
        // Pads plain codes to three digits, so "7" is looked up as "007".
        t = QString::number(t.toInt()).rightJustified(3, QLatin1Char('0'));
    }
    ui->EdCodCor->setText(t);
    const auto l = FModulePA->conexao()->linhas(QStringLiteral("select Codigo, Tipo from Cor where Flag <> 3 and Codigo = ?"), {t});
    if (!l.empty()) {
        ui->EdCodCor->setText(l.front().value(0).toString().trimmed());
        ui->EdCor->setText(l.front().value(1).toString());
        return true;
    }
    // The lookup form is made on first need and kept in FCorLoc for later calls.
    if (!FCorLoc)
        FCorLoc = new TFCorLoc(this);
    db::DataSet *ds = FModulePA->IBDSCor;
    // A code not found is no error yet: the user may pick a colour from the list. The code is
    // refused if nothing is chosen or the dataset has no row to read.
    if (ExecutaModal(*FCorLoc) != FormLoc::Escolhido || !ds->active() || ds->isEmpty())
        return false;
    ui->EdCodCor->setText(ds->campo(QStringLiteral("CODIGO")).asString().trimmed());
    ui->EdCor->setText(ds->campo(QStringLiteral("TIPO")).asString());
    return true;
}

bool TFRelPAAcomp::exitTipo()
{
    return vendas::RelSaidaTipCalc(this, ui->EdCodTipo, ui->EdTipo);
}

void TFRelPAAcomp::BtnRelatorioClick()
{
    // The button stays disabled while a report is being made, so a second call in that time
    // returns at once.
    if (!ui->BtnRelatorio->isEnabled() || !confereRegras())
        return;
    // A maximum of 0 turns the Qt progress bar into a busy indicator, as the number of items is
    // not known yet.
    ui->PBarProd->setMaximum(0);
    ui->PBarProd->setValue(0);
    const auto assu = vendas::AssuntoAcomp(assunto());
    // The items are summed into the lines as they are read, unsorted, never kept; each comes
    // with its place in the report's order.
    vendas::AcumuladorAcomp acumulador(assu, vendas::TipoAcomp(tipoRel()), true);
    const int itens = vendas::PercorreItensAcompSemOrdem(
        assu, vendas::TipoAcomp(tipoRel()), ui->EdInicial->text(), ui->EdFinal->text(), vendas::RelDataDoCampo(ui->MEdDtInicial),
        vendas::RelDataDoCampo(ui->MEdDtFinal), ui->EdCodCor->text(), ui->EdCodTipo->text(),
        [&acumulador](const vendas::ItemAcomp &i, const vendas::PosicaoAcomp &pos) { acumulador.adiciona(i, pos); });
    // Without items the filters stay as typed, so the user can adjust them. The bar gets a normal
    // range again to stop the busy display.
    if (itens == 0) {
        ui->PBarProd->setMaximum(100);
        MsgInformacao(QStringLiteral("Não foi encontrado registro com os dados solicitado.  Tente novamente."));
        ui->MEdDtInicial->setFocus();
        return;
    }
    ui->PBarProd->setMaximum(itens);
    ui->BtnRelatorio->setEnabled(false);
    vendas::Acompanhamento res = acumulador.resultado();
    ui->PBarProd->setValue(itens);
    // Lets the window repaint before the report is built, while clicks and keys are held back.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const QString ini = SoMascara(ui->MEdDtInicial) ? QStringLiteral("Inicial") : ui->MEdDtInicial->text();
    const QString fim = SoMascara(ui->MEdDtFinal) ? QStringLiteral("Final") : ui->MEdDtFinal->text();
    std::unique_ptr<vendas::RelAcomp> rel;
    // The kind is taken from the result and not from the buttons, because the accumulator may have
    // replaced it.
    if (res.tipo == vendas::TipoAcomp::Analitico)
        rel.reset(new vendas::TFRPAAcomp2());
    else
        rel.reset(new vendas::TFRPAAcomp1());
    rel->Assunto = assu;
    rel->MostraCorTipo = ui->RBtnCorTipoSim->isChecked();
    rel->QRLblPeriodo->defineCaption(QStringLiteral("Período : ") + ini + QStringLiteral(" à ") + fim);
    // The result is moved into the report, so res must not be read after this.
    rel->defineResultado(std::move(res));
    rel->Preview(this);
    rel.reset();
    FormShow();
}

void RegistraDialogoAcomp()
{
    RegistraFormComo<TFRelPAAcomp>("TFRelPAAcomp");
    vendas::RegistraRelatoriosAcomp();
}

} // namespace vx
