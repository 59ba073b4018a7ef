/*
 * Two forms drive production lots and leave the rules to the vx::vendas functions. The first takes
 * a target quantity and an optional sale type, runs GeraLote and keeps the returned memo in memo_,
 * which feeds both the notice box and the F5 printout. The second takes a lot number, asks two
 * questions and a reason where the lot is still open, and runs CancelaLote. Both runs report
 * progress through a lambda and keep the abandon button disabled meanwhile. FormShow resets a form
 * whenever it is shown, and the generate button relies on that to work again.
 */
#include "sales/lote_forms.h"

#include "ui_TFPALotCanc.h"
#include "ui_TFPALotGerar.h"

#include "core/mensagens.h"
#include "core/modulos/tfmodule.h"
#include "core/ui/modal.h"
#include "core/ui/respiro.h"
#include "core/usecundaria.h"
#include "reporting/texto/imprimeprnlpt.h"
#include "reporting/texto/tplpt.h"
#include "sales/lote_regras.h"
#include "sales/memo_linhas.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace vx {

// ---------------------------------------------------------------------------------------
// Lot generation

TFPALotGerar::TFPALotGerar(QWidget *pai) : FormBase(pai), ui(new Ui::TFPALotGerar)
{
    ui->setupUi(this);
    IEdLote = ui->IEdLote;
    DBLkupCBoxPAPedTipo = ui->DBLkupCBoxPAPedTipo;
    BtnGerar = ui->BtnGerar;
    BtnAband = ui->BtnAband;
    PrgBarLote1 = ui->PrgBarLote1;
    PrgBarLote2 = ui->PrgBarLote2;
    PrgBarLote3 = ui->PrgBarLote3;
    MmAviso = ui->MmAviso;
    configuraCampos();
    defineBotaoAbandonar(BtnAband);
    defineColuna(IEdLote, QStringLiteral("PAPED.LOTE"));
    regraSaida(IEdLote, [this] { return IEdLoteExit(); });
    connect(BtnGerar, &QPushButton::clicked, this, [this] { BtnGerarClick(); });
    defineTecla(Qt::Key_F5, [this] { ImprimeMemo(); });
    connect(BtnAband, &QPushButton::clicked, this, [this] { reject(); });
    FormCreate();
}

TFPALotGerar::~TFPALotGerar()
{
    delete ui;
}

void TFPALotGerar::FormCreate()
{
    DBLkupCBoxPAPedTipo->clear();
    const auto tipos = FModule->conexao()->linhas(
        QStringLiteral("select Codigo, Descr from PAPedTipo where Flag <> 3 order by Descr"));
    // The description is what the user sees and the code travels as the item's data, which
    // BtnGerarClick passes on as the sale type.
    for (const QVariantList &t : tipos)
        DBLkupCBoxPAPedTipo->addItem(t[1].toString(), t[0]);
}

void TFPALotGerar::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    FormShow();
}

void TFPALotGerar::FormShow()
{
    // This is the one place that enables the button again after a run, so a second run needs the
    // form to be shown anew.
    BtnGerar->setEnabled(true);
    memo_ = vendas::MemoLote();
    MmAviso->clear();
    for (QProgressBar *b : {PrgBarLote1, PrgBarLote2, PrgBarLote3})
        b->setValue(0);
    IEdLote->setText(QStringLiteral("0"));
    // With no item selected BtnGerarClick leaves the sale type unset and the run takes orders of
    // every type. Without this line the first type would stay selected, since a combo box selects
    // the first item added to it.
    DBLkupCBoxPAPedTipo->setCurrentIndex(-1);
    IEdLote->setFocus();
}

bool TFPALotGerar::IEdLoteExit()
{
    // A lot by grid takes its target as a whole number, any other lot accepts a real one.
    return ComGrade ? ValidaInteiro(IEdLote->text(), true) : ValidaReal(IEdLote->text(), true);
}

void TFPALotGerar::BtnGerarClick()
{
    // One run per opening of the form.
    if (!BtnGerar->isEnabled())
        return;
    // The exit rule is applied again here, so that GeraLote does not start on a target the rule
    // refuses, whichever way the click came.
    if (!IEdLoteExit()) {
        IEdLote->setFocus();
        return;
    }
    BtnGerar->setEnabled(false);
    memo_ = vendas::MemoLote();
    MmAviso->clear();
    vendas::ParametrosLote p;
    p.alvo = IEdLote->text().trimmed();
    p.comGrade = ComGrade;
    if (DBLkupCBoxPAPedTipo->currentIndex() >= 0)
        p.tipoVenda = DBLkupCBoxPAPedTipo->currentData();
    int passos = 0;
    Respiro respira;
    // The run cannot be stopped half-way: the form stays open until it ends.
    BtnAband->setEnabled(false);
    // The number of steps is not known beforehand, so the bar goes round: step 100 shows 100, step
    // 101 shows 0 and step 102 shows 1.
    const ResultadoRegraCom<vendas::LoteGerado> r = vendas::GeraLote(p, [&] {
        respira(PrgBarLote2, ++passos % 101);
    });
    BtnAband->setEnabled(true);
    // A run that went through shows its bars full, and its memo, behind its closing message.
    if (r.valor.estado == vendas::LoteGerado::Estado::Concluido)
        for (QProgressBar *b : {PrgBarLote1, PrgBarLote2, PrgBarLote3})
            b->setValue(b->maximum());
    // The memo goes into memo_ before the box is filled, because the lambda below reads its lines
    // from this member by index and not from r.
    memo_ = r.valor.memo;
    MmAviso->mostra(memo_.size(), [this](int i) { return memo_.value(i); });
    vx::MostraResultado(r);
    if (r.valor.estado == vendas::LoteGerado::Estado::SemPedido)
        IEdLote->setFocus();
}

QStringList TFPALotGerar::linhasMemo() const
{
    return memo_.linhas();
}

void TFPALotGerar::ImprimeMemo()
{
    // The environment's own printer is used when there is one, otherwise PRNLPT(). With an empty
    // memo nothing is printed, as ImprimeMemoLote returns at once.
    const AmbienteLPT amb = AmbienteLPTAtual();
    vendas::ImprimeMemoLote(linhasMemo(), amb.impressora ? *amb.impressora : PRNLPT(), amb.arquivoIni, amb.portaPadrao);
}

// ---------------------------------------------------------------------------------------
// Lot cancellation

TFPALotCanc::TFPALotCanc(QWidget *pai) : FormBase(pai), ui(new Ui::TFPALotCanc)
{
    ui->setupUi(this);
    IEdLote = ui->IEdLote;
    BtnCanc = ui->BtnCanc;
    BtnAband = ui->BtnAband;
    PrgBarItem = ui->PrgBarItem;
    PrgBarPed = ui->PrgBarPed;
    defineBotaoAbandonar(BtnAband);
    defineColuna(IEdLote, QStringLiteral("PAPED.LOTE"));
    regraSaida(IEdLote, [this] { return IEdLoteExit(); });
    connect(BtnCanc, &QPushButton::clicked, this, [this] { BtnCancClick(); });
    connect(BtnAband, &QPushButton::clicked, this, [this] { reject(); });
}

TFPALotCanc::~TFPALotCanc()
{
    delete ui;
}

void TFPALotCanc::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    FormShow();
}

void TFPALotCanc::FormShow()
{
    PrgBarItem->setValue(0);
    PrgBarPed->setValue(0);
    IEdLote->clear();
    IEdLote->setFocus();
}

bool TFPALotCanc::IEdLoteExit()
{
    return ValidaInteiro(IEdLote->text(), true);
}

bool TFPALotCanc::pedeMotivo(QString &motivo)
{
    for (;;) {
        QInputDialog caixa(this);
        caixa.setWindowTitle(QStringLiteral("Cancelar Lote"));
        caixa.setLabelText(QStringLiteral("Motivo do cancelamento"));
        caixa.setInputMode(QInputDialog::TextInput);
        caixa.setOkButtonText(QStringLiteral("OK"));
        caixa.setCancelButtonText(QStringLiteral("Cancelar"));
        if (ExecutaModal(caixa) != QDialog::Accepted)
            return false;
        // The loop ends in two ways: the box is cancelled, or the text has at least one character.
        // An empty text opens a new box.
        motivo = caixa.textValue();
        if (!motivo.isEmpty())
            return true;
    }
}

void TFPALotCanc::BtnCancClick()
{
    if (!ValidaInteiro(IEdLote->text(), true)) {
        IEdLote->setFocus();
        return;
    }
    const int numero = IEdLote->text().trimmed().toInt();
    const vendas::LoteLido l = vendas::LeLote(numero);
    QString motivo;
    // A lot that is missing or already cancelled does not end the routine, since orders may still
    // carry its number. The reason stays empty in both cases, and CancelaLote stores one only on a
    // lot not yet cancelled.
    if (!l.existe) {
        MsgInformacao(QStringLiteral("Lote não localizado, mas a rotina irá procurar por pedidos com o mesmo número de lote!"));
    } else if (l.cancelado) {
        MsgCuidado(QStringLiteral("Lote já foi cancelado, mas a rotina irá procurar por pedidos com o mesmo número de lote!"));
    } else {
        // Both questions ask whether to stop, so a yes abandons the cancellation. The run goes on
        // only after no, no and a reason; the tests run left to right, so the reason is not asked
        // after a yes.
        if (MsgSimNao(vendas::PerguntaLote(l)) || MsgSimNao(vendas::PerguntaLoteDefinitivo()) || !pedeMotivo(motivo)) {
            FormShow();
            return;
        }
    }
    int passos = 0;
    Respiro respira;
    BtnAband->setEnabled(false);
    const ResultadoRegra r = vendas::CancelaLote(numero, motivo, [&] { respira(PrgBarItem, ++passos % 101); });
    MostraResultado(r);
    BtnAband->setEnabled(true);
    // The form is cleared whatever the result was, so another cancellation starts from a newly
    // typed number.
    FormShow();
}

} // namespace vx
