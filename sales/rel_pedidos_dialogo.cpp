/*
 * Takes the user's choices for the order reports, turns them into one selection, and previews one
 * of three layouts. The radio lists are read by position, so a button's index becomes the range or
 * status value passed to SelecaoRelPedidos. BtnRelClick checks the exit rules, builds the
 * selection, loads the chosen report, and previews it if orders were found. FormShow puts the
 * fields back to their starting state, both when the dialog is shown and after a preview.
 */
#include "sales/rel_pedidos_dialogo.h"

#include "core/db/tabela_memoria.h"
#include "core/menus/registro_formularios.h"
#include "core/mensagens.h"
#include "core/ui/campos.h"
#include "core/usecundaria.h"
#include "sales/rel_campos_dialogo.h"
#include "sales/rel_pedidos_relatorios.h"
#include "ui_TFRelPAPed.h"

namespace vx {

TFRelPAPed::TFRelPAPed(QWidget *pai) : FormBase(pai), ui(new Ui::TFRelPAPed)
{
    ui->setupUi(this);
    // The position in this list is cast to FaixaRelPed, and in the next one to StatusRelPed, so
    // the buttons must stay in the order of those enums.
    RGrpTipo = {ui->RBtnTipo0, ui->RBtnTipo1, ui->RBtnTipo2, ui->RBtnTipo3, ui->RBtnTipo4, ui->RBtnTipo5};
    RGrpTipo2 = {ui->RBtnStatus0, ui->RBtnStatus1, ui->RBtnStatus2};
    vendas::RelCampoMaiusculas(ui->EdInicial);
    vendas::RelCampoMaiusculas(ui->EdFinal);
    defineBotaoAbandonar(ui->BtnAband);
    connect(ui->BtnAband, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(ui->BtnRel, &QPushButton::clicked, this, [this] { BtnRelClick(); });
    for (QRadioButton *r : RGrpTipo)
        connect(r, &QRadioButton::clicked, this, [this] { RGrpTipoClick(); });
    connect(ui->ChBoxGroupItem, &QCheckBox::toggled, this, [this] { ChBoxGroupItemClick(); });
    connect(ui->ChBoxComItens, &QCheckBox::toggled, this, [this] { ChBoxGroupItemClick(); });
    for (QLineEdit *e : {ui->MEdInicial, ui->MEdFinal})
        regraSaida(e, [e] { return SoMascara(e) || !DataFutura(e->text().trimmed(), true); });
    // The rule reads tipo() when it runs, not when it is set, so it follows the current choice: 2
    // and 4 are the name ranges and take free text, the others need an integer or nothing.
    for (QLineEdit *e : {ui->EdInicial, ui->EdFinal})
        regraSaida(e, [this, e] {
            return tipo() == 2 || tipo() == 4 || e->text().trimmed().isEmpty() || ValidaInteiro(e->text().trimmed(), true);
        });
}

TFRelPAPed::~TFRelPAPed()
{
    delete ui;
}

void TFRelPAPed::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    FormShow();
}

int TFRelPAPed::tipo() const
{
    for (int i = 0; i < RGrpTipo.size(); ++i)
        if (RGrpTipo[i]->isChecked())
            return i;
    return 0;
}

void TFRelPAPed::RGrpTipoClick()
{
    static const char *const titulos[] = {"Nº do Pedido", "Cód. do Vendedor", "Nome do Vendedor", "Cód. do Cliente",
                                          "Nome do Cliente", "Nº Lote"};
    ui->GrpBoxTipo->setTitle(QString::fromUtf8(titulos[tipo()]));
    ui->EdInicial->clear();
    ui->EdFinal->clear();
    // Names take a wide range box.
    const bool nome = tipo() == 2 || tipo() == 4;
    for (QLineEdit *e : {ui->EdInicial, ui->EdFinal})
        e->setMaximumWidth(nome ? 220 : 80);
}

void TFRelPAPed::ChBoxGroupItemClick()
{
    // A disabled box keeps its check mark. BtnRelClick therefore tests ChBoxGroupItem first, and a
    // mark left in ChBoxComItens has no effect while grouping is on.
    ui->ChBoxComItens->setEnabled(!ui->ChBoxGroupItem->isChecked());
    ui->ChBoxNewPage->setEnabled(ui->ChBoxComItens->isEnabled() && ui->ChBoxComItens->isChecked());
}

void TFRelPAPed::FormShow()
{
    ui->MEdInicial->clear();
    ui->MEdFinal->clear();
    ui->RBtnTipo0->setChecked(true);
    ui->RBtnStatus1->setChecked(true);
    for (QCheckBox *c : {ui->ChBoxGroupItem, ui->ChBoxComItens, ui->ChBoxNewPage})
        c->setChecked(false);
    // setChecked does not emit clicked, and emits toggled only on a change, so both handlers are
    // called here to bring title, widths and enabled states in line.
    RGrpTipoClick();
    ChBoxGroupItemClick();
    ui->MEdInicial->setFocus();
}

void TFRelPAPed::BtnRelClick()
{
    if (!confereRegras())
        return;
    int status = 1;
    for (int i = 0; i < RGrpTipo2.size(); ++i)
        if (RGrpTipo2[i]->isChecked())
            status = i;
    const vendas::SelecaoRelPed s =
        vendas::SelecaoRelPedidos(vendas::FaixaRelPed(tipo()), ui->EdInicial->text(), ui->EdFinal->text(), vendas::RelDataDoCampo(ui->MEdInicial),
                                  vendas::RelDataDoCampo(ui->MEdFinal), vendas::StatusRelPed(status), ComGrade);
    // Leaves before the FormShow at the end, so the typed ranges stay for another try.
    auto nada = [this] {
        MsgInformacao(QStringLiteral("Não foi encontrado registro com os dados solicitado.  Tente novamente."));
        ui->MEdInicial->setFocus();
    };
    if (ui->ChBoxGroupItem->isChecked()) {
        // The report and its tables live on the stack and are gone once Preview returns.
        vendas::TFRPAPedsItem r;
        r.ComGrade = ComGrade;
        vendas::CarregaItensAgrupadosRel(*r.CDSItem, s);
        if (r.CDSItem->isEmpty())
            return nada();
        r.Preview(this);
    } else if (ui->ChBoxComItens->isChecked()) {
        vendas::TFRPAPeds r;
        r.ComGrade = ComGrade;
        r.NovaPagina = ui->ChBoxNewPage->isChecked();
        vendas::CarregaPedidosRel(*r.CDSPed, s);
        if (r.CDSPed->isEmpty())
            return nada();
        r.Preview(this);
    } else {
        vendas::TFRPAPeds2 r;
        vendas::CarregaPedidosRel(*r.CDSPed, s);
        if (r.CDSPed->isEmpty())
            return nada();
        r.Preview(this);
    }
    FormShow();
}

void RegistraDialogoPedidos()
{
    RegistraFormComo<TFRelPAPed>("TFRelPAPed", AceitaGrade, [](TFRelPAPed &f, const AjustesAbertura &a) { f.ComGrade = a.Grade; });
    vendas::RegistraRelatoriosPedidos();
}

} // namespace vx
