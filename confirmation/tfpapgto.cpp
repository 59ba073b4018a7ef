/*
 * Asks how a sale is paid and records the answer. When shown, it reads the sale's date and stored
 * form of payment and preselects a row; BtnConfClick then turns down a choice that clashes with
 * linked documents or cheques, opens the matching dialog for row 1 or 2, and records the chosen
 * name. Row numbers carry the meaning throughout, as positions in Itens.
 */
#include "confirmation/tfpapgto.h"

#include "ui_TFPAPgto.h"

#include "confirmation/pagamento_regras.h"
#include "confirmation/tfpaconfrch.h"
#include "confirmation/tfpaconfrec.h"
#include "core/ui/modal.h"
#include "core/db/conexao.h"
#include "core/mensagens.h"
#include "core/modulos/modulos.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

namespace vx {

namespace {

// The position and the text both matter: 1 and 2 are tested as numbers in this code, and the text
// is what is recorded and later looked up, so the list on the form must keep this order.
const QStringList Itens{QStringLiteral("À Vista"), QStringLiteral("Cheque"), QStringLiteral("Documento"),
                        QStringLiteral("Outros")};

} // namespace

// Linked rows win over the stored name, because BtnConfClick would turn down another choice. An
// unknown stored name gives row 0, and the condition counts only when no name is stored: 3
// instalments give row 2, none gives row 0.
int PreselecaoPgto(bool temRec, bool temRCh, const QString &formaGuardada, int qtParcCondicao)
{
    if (temRec)
        return 2;
    if (temRCh)
        return 1;
    if (!formaGuardada.isEmpty()) {
        const int i = Itens.indexOf(formaGuardada);
        return i < 0 ? 0 : i;
    }
    return qtParcCondicao != 0 ? 2 : 0;
}

TFPAPgto::TFPAPgto(bool doPedido, const QString &codConf, const QString &codPed, QWidget *pai)
    : FormBase(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), DoPedido(doPedido), CodConf(codConf),
      CodPed(codPed), ui(new Ui::TFPAPgto)
{
    ui->setupUi(this);
    LBoxPgto = ui->LBoxPgto;
    BtnConf = ui->BtnConf;
    connect(BtnConf, &QPushButton::clicked, this, [this] { BtnConfClick(); });
    // The dialog lives on the stack and is gone before its parent f, so it is not deleted twice.
    // DataVenda is read at the call, after FormShow has set it.
    abreDocumentos = [](TFPAPgto &f) {
        TFPAConfRec rec(f.DoPedido, f.CodConf, f.CodPed, f.DataVenda, &f);
        return ExecutaModal(rec) == QDialog::Accepted;
    };
    abreCheques = [](TFPAPgto &f) {
        TFPAConfRCh rch(f.DoPedido, f.CodConf, f.CodPed, &f);
        return ExecutaModal(rch) == QDialog::Accepted;
    };
}

TFPAPgto::~TFPAPgto()
{
    delete ui;
}

void TFPAPgto::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    FormShow();
}

void TFPAPgto::keyPressEvent(QKeyEvent *e)
{
    // No way out but "Confirmar": Esc does nothing.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    FormBase::keyPressEvent(e);
}

// Asked of the database each time, so it sees what the payment dialogs have added or deleted since
// the last call.
bool TFPAPgto::temRec() const
{
    return FModule->conexao()->valor(QStringLiteral("select count(*) from Rec where Flag <> 3 and CodVinc = cast(? as varchar(25))"),
                                     {pagamento::Venda{DoPedido, CodConf, CodPed}.codVinc()})
               .toInt()
           > 0;
}

bool TFPAPgto::temRCh() const
{
    return FModule->conexao()->valor(QStringLiteral("select count(*) from RCh where Flag <> 3 and CodVinc = cast(? as varchar(25))"),
                                     {pagamento::Venda{DoPedido, CodConf, CodPed}.codVinc()})
               .toInt()
           > 0;
}

void TFPAPgto::FormShow()
{
    db::Conexao &c = *FModule->conexao();
    QString forma;
    QDate data;
    if (DoPedido) {
        const auto l = c.linhas(QStringLiteral("select FormaPgto, DtPedido from PAPed where Flag <> 3 and Codigo = cast(? as varchar(7))"),
                                {CodPed});
        if (!l.empty()) {
            forma = l.front()[0].toString();
            data = l.front()[1].toDate();
        }
    } else {
        // A confirmation is looked up by its own code together with the order's, as its code alone
        // does not name the order.
        const auto l = c.linhas(QStringLiteral("select FormaPgto, DtConf from PAPedC where Flag <> 3 "
                                               "and Codigo = cast(? as varchar(2)) and CodPed = cast(? as varchar(7))"),
                                {CodConf, CodPed});
        if (!l.empty()) {
            forma = l.front()[0].toString();
            data = l.front()[1].toDate();
        }
    }
    // When the sale is not found, the date is invalid and the text becomes empty.
    DataVenda = data.toString(QStringLiteral("dd/MM/yy"));
    // The condition is the order's, for a confirmation too; a missing one counts as 0 instalments.
    const QVariant qtParc = c.valor(QStringLiteral("select f.QtParc from PAPed p join FPgto f on f.Codigo = p.CodPgto and f.Flag <> 3 "
                                                   "where p.Flag <> 3 and p.Codigo = cast(? as varchar(7))"),
                                    {CodPed});
    LBoxPgto->setCurrentRow(PreselecaoPgto(temRec(), temRCh(), forma.trimmed(), qtParc.isValid() ? qtParc.toInt() : 0));
    LBoxPgto->setFocus();
}

void TFPAPgto::BtnConfClick()
{
    const int escolha = LBoxPgto->currentRow();
    if (escolha != 2 && temRec()) {
        MsgCuidado(QStringLiteral("Existe(m) documento(s) vinculado(s) ao pagamento, para gerar nova forma de pagamento, "
                                  "o(s) mesmo(s) deve(m) ser excluido(s) !"));
        // Moves to the documents' row, so that confirming again opens the dialog where they can be
        // deleted.
        LBoxPgto->setCurrentRow(2);
        BtnConf->setFocus();
        return;
    }
    if (escolha != 1 && temRCh()) {
        MsgCuidado(QStringLiteral("Existe(m) cheque(s) vinculado(s) ao pagamento, para gerar nova forma de pagamento, "
                                  "o(s) mesmo(s) deve(m) ser excluido(s) !"));
        LBoxPgto->setCurrentRow(1);
        BtnConf->setFocus();
        return;
    }
    // Rows 0 and 3 need no further dialog and go straight on to recording. An unset function
    // counts as not confirmed.
    bool ok = true;
    if (escolha == 1)
        ok = abreCheques && abreCheques(*this);
    else if (escolha == 2)
        ok = abreDocumentos && abreDocumentos(*this);
    // A dialog left unconfirmed returns to the list, without recording a form of payment here.
    if (!ok) {
        LBoxPgto->setFocus();
        return;
    }
    // value() gives an empty name instead of failing when no row is selected and escolha is -1.
    MostraResultado(pagamento::FechaPagamento({DoPedido, CodConf, CodPed}, std::nullopt, Itens.value(escolha)));
    accept();
}

} // namespace vx
