/*
 * Asks for a range of NF-e numbers and a justification and passes them to nfe::InutilizaFaixa with
 * an exchange object the form owns. The fields are emptied on showing and after success only, so a
 * refused request can be corrected.
 */
#include "fiscal_issued/tfpadf_nfeinut.h"

#include "ui_TFPADF_NFeInut.h"

#include "core/mensagens.h"
#include "core/usecundaria.h"

#include <QLineEdit>
#include <QPushButton>

namespace vx {

// The exchange object is made once, with the company's CNPJ as it stands when the form is built.
TFPADF_NFeInut::TFPADF_NFeInut(QWidget *pai)
    : FormBase(pai), ui(new Ui::TFPADF_NFeInut), nfe_(std::make_unique<nfe::TQUELTANFe>(nfe::CNPJEmpresa()))
{
    ui->setupUi(this);
    EdNFe_Inicial = ui->EdNFe_Inicial;
    EdNFe_Final = ui->EdNFe_Final;
    EdInut_Just = ui->EdInut_Just;
    BtnInut = ui->BtnInut;
    BtnAband = ui->BtnAband;
    configuraCampos();
    defineBotaoAbandonar(BtnAband);
    for (QLineEdit *e : {EdNFe_Inicial, EdNFe_Final})
        regraSaida(e, [e] { return SoDigitos(e->text(), true); });
    connect(BtnInut, &QPushButton::clicked, this, [this] { BtnInutClick(); });
    connect(BtnAband, &QPushButton::clicked, this, [this] { reject(); });
}

TFPADF_NFeInut::~TFPADF_NFeInut()
{
    delete ui;
}

void TFPADF_NFeInut::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    FormShow();
}

void TFPADF_NFeInut::FormShow()
{
    EdNFe_Inicial->clear();
    EdNFe_Final->clear();
    EdInut_Just->clear();
    EdNFe_Inicial->setFocus();
}

void TFPADF_NFeInut::BtnInutClick()
{
    if (!confereRegras())
        return;
    // Trimmed in the field itself, so the text shown, checked and sent is the same.
    EdInut_Just->setText(EdInut_Just->text().trimmed());
    const QString motivo = nfe::MotivoJustificativa(EdInut_Just->text());
    // MotivoJustificativa answers with the reason for refusing; an empty text means the
    // justification passes.
    if (!motivo.isEmpty()) {
        MsgErro(motivo);
        EdInut_Just->setFocus();
        return;
    }
    // The checks and the confirmation are repeated inside; a refusal keeps what was typed.
    if (nfe::InutilizaFaixa(*nfe_, EdNFe_Inicial->text(), EdNFe_Final->text(), EdInut_Just->text()))
        FormShow();
    else
        EdNFe_Inicial->setFocus();
}

} // namespace vx
