// The issued-document hand entry's duplicatas and saving (the controls, the number, the
// client and the items are in padf_inc_form.cpp).
#include "fiscal_issued/padf_inc_form.h"
#include "fiscal_issued/padf_inc_form_interno.h"

#include "ui_TFPADFInc.h"

#include "core/db/dataset.h"
#include "core/mensagens.h"
#include "core/relogio.h"
#include "core/ui/campos.h"
#include "core/ui/modal.h"
#include "core/usecundaria.h"
#include "fiscal_issued/df_regras.h"
#include "fiscal_issued/impressao_df.h"
#include "fiscal_issued/nfe_troca.h"
#include "fiscal_issued/tfpadfparc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
namespace vx {

using df::PaginaInc;
using namespace padf_inc;

// --- Duplicatas -----------------------------------------------------------------------------

void TFPADFInc::atualizaDuplicatas()
{
    // Decimal places come from the document settings, so VALOR and VRJURO follow them, while the
    // monthly rate has two places whatever the setting.
    const int dec = df::Decimais();
    QTableWidget *g = ui->DBGrdDup;
    g->setRowCount(0);
    for (const df::DuplicataGrade &d : df::GradeDuplicatas(numeroDoc_)) {
        const int r = g->rowCount();
        g->insertRow(r);
        g->setItem(r, 0, CelulaInc(d.codigo));
        g->setItem(r, 1, CelulaInc(DataCurtaInc(d.vencimento)));
        g->setItem(r, 2, CelulaInc(d.valor.paraTexto(dec)));
        g->setItem(r, 3, CelulaInc(d.jrMes.paraTexto(2)));
        g->setItem(r, 4, CelulaInc(d.vrJuro.paraTexto(dec)));
        // The client has no column in the grid, so its name rides on the code cell for the
        // question BtnElimDupClick asks.
        g->item(r, 0)->setData(Qt::UserRole, d.cliente);
        // The value is kept with four decimals beside the shown text, so the deletion question
        // formats it from a plain number and not from the rounded text of the cell.
        g->item(r, 2)->setData(Qt::UserRole, d.valor.paraTexto(4));
    }
    // Filling the grid leaves no row chosen. The first one is selected so that BtnElimDupClick,
    // which acts on the current row, has something to work on.
    if (g->rowCount() > 0)
        g->setCurrentCell(0, 0);
    BtnElimDup->setEnabled(g->rowCount() > 0);
}

// Puts the entry fields back to a blank duplicata: due today, with value, rate and interest at
// zero. That zero value is what BtnAcresDupClick refuses until one is typed.
void TFPADFInc::limpaDuplicata()
{
    const int dec = df::Decimais();
    ui->EdDupCodigo->clear();
    ui->MEdDupDtVenc->setText(DataCurtaInc(HojeLocal()));
    for (QLineEdit *e : {ui->REdDupValor, ui->REdDupJrMes, ui->REdDupVrJuro})
        e->setText(Fixo().paraTexto(dec));
}

void TFPADFInc::mostraJuroDaDuplicata()
{
    const int dec = df::Decimais();
    // The same function and decimals decide in juroDaDuplicataCabe and again in GravaDuplicata, so
    // the field goes empty in just the cases the save would refuse.
    const std::optional<Fixo> j = df::JuroDiaNaColuna(ValorDoCampo(ui->REdDupValor), ValorDoCampo(ui->REdDupJrMes), dec);
    if (j)
        MostraInc(ui->REdDupVrJuro, *j, dec);
    else
        ui->REdDupVrJuro->clear();
}

bool TFPADFInc::juroDaDuplicataCabe()
{
    // Works from value and rate again instead of reading the interest field, which is empty when
    // the result does not fit.
    if (df::JuroDiaNaColuna(ValorDoCampo(ui->REdDupValor), ValorDoCampo(ui->REdDupJrMes), df::Decimais()))
        return true;
    MsgErro(df::MsgJuroDiaForaDaFaixa(NomeCampo(ui->REdDupJrMes)));
    return false;
}

// Common end of adding and deleting. The fields are cleared and the grid is read again from the
// database, so it shows what is stored and not what was typed. A yes goes back to the code field
// for the next duplicata, a no moves on to the transport page.
void TFPADFInc::fechamentoDuplicata()
{
    limpaDuplicata();
    atualizaDuplicatas();
    BtnAcresDup->setEnabled(false);
    if (MsgSimNao(QStringLiteral("Lançar outra duplicata ?")))
        vaiPara(df::PgDuplicatas, ui->EdDupCodigo);
    else
        vaiPara(df::PgTransp, ui->RGrpFrete0);
}

// Writes the duplicata at once, without waiting for the header to be saved. It is linked to the
// document through numeroDoc_, and the fields stay as typed when something is refused, so the user
// can correct them.
void TFPADFInc::BtnAcresDupClick()
{
    // When both are missing the message names the number first. In either case the focus goes to
    // the code field.
    if (ui->EdDupCodigo->text().trimmed().isEmpty() || ValorDoCampo(ui->REdDupValor).ehZero()) {
        MsgErro(QStringLiteral("Tem que ser informado ")
                + (ui->EdDupCodigo->text().trimmed().isEmpty() ? QStringLiteral("número da duplicata")
                                                               : QStringLiteral("valor da duplicata")));
        vaiPara(df::PgDuplicatas, ui->EdDupCodigo);
        return;
    }
    // Checked before anything is read into the record, so LeData below gets a due date that
    // passed.
    if (!ValidaData(ui->MEdDupDtVenc->text(), true)) {
        vaiPara(df::PgDuplicatas, ui->MEdDupDtVenc);
        return;
    }
    df::DuplicataDF d;
    // Stored in capitals. GravaDuplicata folds case when it looks for the code, so older records
    // in small letters are found too.
    d.codigo = ui->EdDupCodigo->text().trimmed().toUpper();
    d.emissao = LeData(ui->MEdDtEmissao->text());
    d.vencimento = LeData(ui->MEdDupDtVenc->text());
    d.pj = ui->RGrpPJ0->isChecked();
    d.codCliente = ui->EdCodCliente->text().trimmed().toInt();
    d.cliente = ui->EdCliente->text().trimmed();
    d.valor = ValorDoCampo(ui->REdDupValor);
    d.jrMes = ValorDoCampo(ui->REdDupJrMes);
    // Without a stored header the document counts as new, and the number is then checked against
    // those already taken before the duplicata is linked to it.
    const ResultadoRegra r = df::GravaDuplicata(numeroDoc_, d, !carregado_);
    if (!MostraResultado(r)) {
        // A refusal may carry the name of a field, as the one for the interest does with
        // REdDupJrMes, and the focus goes there.
        Foca(r);
        return;
    }
    fechamentoDuplicata();
}

void TFPADFInc::BtnElimDupClick()
{
    const int row = ui->DBGrdDup->currentRow();
    if (row < 0)
        return;
    QTableWidget *g = ui->DBGrdDup;
    const QString codigo = g->item(row, 0)->text();
    // The deletion runs only after a yes. A no skips it and goes on to the same close as a
    // deletion that worked; a failed deletion returns here and leaves the page as it is.
    if (MsgSimNao(QStringLiteral("Nº do Documento : ") + codigo + QStringLiteral("\r") + QStringLiteral("Cliente : ")
                  + g->item(row, 0)->data(Qt::UserRole).toString() + QStringLiteral("\r") + QStringLiteral("Valor : ")
                  + MilharInc(Fixo::deTexto(g->item(row, 2)->data(Qt::UserRole).toString()))
                  + QStringLiteral("     ") + QStringLiteral("Dt. Venc. : ") + g->item(row, 1)->text()
                  + QStringLiteral("\r\r") + QStringLiteral("Confirma Exclusão ?"))
        && !MostraResultado(df::ExcluiDuplicata(numeroDoc_, codigo)))
        return;
    fechamentoDuplicata();
}

void TFPADFInc::BtnGerarClick()
{
    // Hands the document over to the instalment dialog. Its fields must be filled before
    // ExecutaModal, since the dialog runs inside that call.
    TFPADFParc parc(this);
    // the total as the save will compare it, shown again first
    parc.Total = mostraTotais().calc.vrDF;
    parc.DtEmissao = LeData(ui->MEdDtEmissao->text());
    parc.CodDF = numeroDoc_;
    parc.PJ = ui->RGrpPJ0->isChecked();
    parc.CodCliente = ui->EdCodCliente->text().trimmed().toInt();
    parc.Cliente = ui->EdCliente->text().trimmed();
    ExecutaModal(parc);
    // The outcome of the dialog is not looked at: the grid is read again in either case, so it
    // matches the database even if the dialog was left halfway.
    limpaDuplicata();
    atualizaDuplicatas();
    vaiPara(df::PgTransp, ui->RGrpFrete0);
}

// --- Saving ---------------------------------------------------------------------------------

df::DadosPADFInc TFPADFInc::dados() const
{
    // Only collects, without checking or changing the form, so it may be called at any moment; the
    // rules are applied by GravaPADFInc.
    df::DadosPADFInc d;
    // The accepted number, so that the header lands on the same document as the lines and
    // duplicatas already written under it.
    d.numero = numeroDoc_;
    d.operacao = ui->CBoxOperacao->currentText();
    d.modelo = ui->CBoxModelo->currentText();
    d.cgfSubst = ui->EdCGFSubst->text().trimmed();
    d.cfop1 = TextoSemMascara(ui->MEdCFOP1);
    d.cfop2 = TextoSemMascara(ui->MEdCFOP2);
    d.cfop3 = TextoSemMascara(ui->MEdCFOP3);
    d.cfop4 = TextoSemMascara(ui->MEdCFOP4);
    d.cfopDescr = ui->EdCFOPDescr->text().trimmed();
    d.dtEmissao = LeData(ui->MEdDtEmissao->text());
    // A blank mask means no exit date and gives a null QDate, so it never reaches LeData as text.
    d.dtSaida = SoMascara(ui->MEdDtSaida) ? QDate() : LeData(ui->MEdDtSaida->text());
    // an empty time is kept as the blank mask
    d.hsSaida = SoMascara(ui->MEdHsSaida) ? QStringLiteral("  :  ") : ui->MEdHsSaida->text();
    d.fatura = indiceRadio(ui->RGrpFatura);
    d.pj = ui->RGrpPJ0->isChecked();
    // An empty or non-numeric code becomes 0, as toInt gives.
    d.codCliente = ui->EdCodCliente->text().trimmed().toInt();
    d.cliente = ui->EdCliente->text().trimmed();
    d.ender = ui->EdEnder->text().trimmed();
    d.bairro = ui->EdBairro->text().trimmed();
    d.cidade = ui->EdCidade->text().trimmed();
    d.uf = ui->EdUF->text().trimmed();
    d.cep = TextoSemMascara(ui->MEdCEP);
    // Taken with the punctuation of its mask, as trIdent is below, while the CEP, the CFOPs and
    // the plate are stripped of theirs.
    d.cnpjCpf = ui->MEdCNPJ_CPF->text();
    d.cgf = ui->EdCGF->text().trimmed();
    d.suframa = ui->EdSuframa->text().trimmed();
    d.fone = ui->EdFone->text().trimmed();
    d.fax = ui->EdFax->text().trimmed();
    d.clSimples = ui->CBxCLSimples->isChecked();
    d.condCliente = ui->CBoxCondCliente->currentText();
    d.vrFrete = ValorDoCampo(ui->REdVrFrete);
    d.vrSeguro = ValorDoCampo(ui->REdVrSeguro);
    d.vrOutras = ValorDoCampo(ui->REdVrOutras);
    d.descPorc = indiceRadio(ui->RGrpDescPorc);
    d.descAliq = indiceRadio(ui->RGrpDescAliq);
    d.descont = ValorDoCampo(ui->REdDescont);
    d.vrDescont = ValorDoCampo(ui->REdVrDescont);
    d.qtVol = ui->IEdQtVol->text().trimmed().toInt();
    d.especie = ui->EdEspecie->text().trimmed();
    d.marca = ui->EdMarca->text().trimmed();
    d.numeroVol = ui->EdNumero->text().trimmed();
    d.pesoBruto = ValorDoCampo(ui->REdPesoBruto);
    d.pesoLiq = ValorDoCampo(ui->REdPesoLiq);
    d.frete = indiceRadio(ui->RGrpFrete);
    d.trTipo = indiceRadio(ui->RGrpTrTipo);
    d.trIdent = ui->MEdTrIdent->text();
    d.transp = ui->EdTransp->text().trimmed();
    d.trEnder = ui->EdTrEnder->text().trimmed();
    d.trPlaca = TextoSemMascara(ui->MEdTrPlaca);
    d.trUfVeic = ui->CBoxTrUFVeic->currentText();
    d.trCidade = ui->EdTrCidade->text().trimmed();
    d.trUf = ui->EdTrUF->text().trimmed();
    d.situacao = ui->CBoxSituacao->currentText();
    d.obs = ui->MemoObs->toPlainText();
    d.refMotivo = ui->CBoxRefMotivo->currentText();
    d.refObs = ui->EdRefObs->text().trimmed();
    d.refDocIni = ui->EdRefDocIni->text().trimmed();
    d.refDocFim = ui->EdRefDocFim->text().trimmed();
    return d;
}

void TFPADFInc::BtnGravarClick()
{
    // No number was accepted, so there is no document to save.
    if (!numeroAtivo_)
        return;
    const df::DadosPADFInc d = dados();
    // The rules ask their questions through the function passed in, which keeps them free of the
    // form and lets pedeSimples be replaced. carregado_ tells them whether a stored header is
    // being altered.
    const ResultadoRegraCom<df::PaginaPADF> r =
        df::GravaPADFInc(d, carregado_, [](const QString &pergunta) { return MsgSimNao(pergunta); }, pedeSimples);
    if (!MostraResultado(r)) {
        // The field named by the refusal comes first; the page in r.valor is used only when Foca
        // finds no field to go to. Other failures leave the user where they were.
        if (r == ResultadoRegra::Recusado && !Foca(r))
            PagCtrl->setCurrentIndex(r.valor);
        return;
    }
    const QString n = d.numero;
    const bool impresso = df::DocumentoImpresso(n);
    // The header is stored from here on, whatever is answered to the questions below.
    carregado_ = true;
    if (!impresso) {
        // Outside NF-e mode only operations whose text starts with 01 or 03 are offered for
        // listing; the others are saved without a question.
        if (!df::ModoNFe()) {
            const QString op = d.operacao.trimmed().left(2);
            if ((op == QLatin1String("01") || op == QLatin1String("03")) && MsgSimNao(QStringLiteral("Lista Documento Fiscal ?")))
                df::ListaDocumento(n);
        } else if (MsgSimNao(QStringLiteral("Emitir NF-e ?")) && nfe_) {
            nfe_->EmiteNFe(n);   // the authorisation recorded on the document by the exchange
        }
    }
    // The form is cleared even if the listing or the sending was declined or failed, because the
    // save itself is already done.
    reinicia(true);
}

} // namespace vx
