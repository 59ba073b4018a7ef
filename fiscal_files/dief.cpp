#include "fiscal_files/dief.h"

#include "ui_TFDIEF.h"

#include "core/controle.h"
#include "core/mensagens.h"
#include "core/relogio.h"
#include "core/ui/modal.h"
#include "core/usecundaria.h"
#include "fiscal_files/dief_regras.h"
#include "fiscal_files/sisif.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace vx {

TFDIEF::TFDIEF(QWidget *pai) : FormBase(pai), ui(new Ui::TFDIEF)
{
    ui->setupUi(this);
    DirListBoxDest = ui->DirListBoxDest;
    BtnDest = ui->BtnDest;
    CBoxFinalidade = ui->CBoxFinalidade;
    CBoxMotivo = ui->CBoxMotivo;
    RGrpPFiscal = ui->RGrpPFiscal;
    RBtnQuinzena1 = ui->RBtnQuinzena1;
    RBtnQuinzena2 = ui->RBtnQuinzena2;
    RBtnMes = ui->RBtnMes;
    MEdMesAno = ui->MEdMesAno;
    ChBoxItens = ui->ChBoxItens;
    BtnGerar = ui->BtnGerar;
    BtnAband = ui->BtnAband;
    PrgBarTable = ui->PrgBarTable;
    PrgBarReg = ui->PrgBarReg;
    auto *grupo = new QButtonGroup(this);
    for (QRadioButton *b : {RBtnQuinzena1, RBtnQuinzena2, RBtnMes})
        grupo->addButton(b);
    defineBotaoAbandonar(BtnAband);
    regraSaida(MEdMesAno, [this] { return MEdMesAnoExit(); });
    LigaEscolhaPasta(this, BtnDest, DirListBoxDest);
    connect(BtnGerar, &QPushButton::clicked, this, [this] { BtnGerarClick(); });
    connect(BtnAband, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

TFDIEF::~TFDIEF()
{
    delete ui;
}

void TFDIEF::showEvent(QShowEvent *evento)
{
    FormBase::showEvent(evento);
    FormShow();
}

void TFDIEF::FormShow()
{
    BtnGerar->setEnabled(true);
    PrgBarTable->setValue(0);
    PrgBarReg->setValue(0);
    DirListBoxDest->setText(Controle::TextoDoControle(QStringLiteral("DIEFDest")));
    CBoxFinalidade->setCurrentIndex(0);
    CBoxMotivo->setCurrentIndex(0);
    RBtnMes->setChecked(true);
    ChBoxItens->setChecked(false);
    MEdMesAno->setText(HojeLocal().toString(QStringLiteral("MM/yyyy")));
    DirListBoxDest->setFocus();
}

bool TFDIEF::MEdMesAnoExit()
{
    return MesAnoSaida(MEdMesAno);
}

void TFDIEF::BtnGerarClick()
{
    if (!BtnGerar->isEnabled())
        return;
    if (CBoxFinalidade->currentText().trimmed().isEmpty()) {
        MsgErro(QStringLiteral("Tem que ser indicado a finalidade das informações fiscais"));
        CBoxFinalidade->setFocus();
        return;
    }
    if (CBoxMotivo->currentText().trimmed().isEmpty()) {
        MsgErro(QStringLiteral("Tem que ser indicado o motivo da declaração das informações fiscais"));
        CBoxMotivo->setFocus();
        return;
    }
    dief::Pedido pedido;
    if (!LeRemessaEMes(RBtnQuinzena1, RBtnQuinzena2, RBtnMes, RGrpPFiscal, MEdMesAno, &pedido.remessa, &pedido.mes))
        return;
    pedido.finalidade = CBoxFinalidade->currentText().left(2);
    pedido.motivo = CBoxMotivo->currentText().left(2);
    pedido.itens = ChBoxItens->isChecked();
    pedido.pasta = DirListBoxDest->text().trimmed();

    BtnGerar->setEnabled(false);
    PrgBarReg->setMaximum(dief::Passos(pedido.remessa, pedido.itens));
    PrgBarReg->setValue(0);
    std::function<void()> mostraUltimo;
    const fixo::Progresso progresso = ProgressoNasBarras(PrgBarReg, PrgBarTable, &mostraUltimo);
    ResultadoRegraCom<dief::Gerado> r;
    try {
        r = dief::Gera(pedido, progresso);
    } catch (...) {
        // Told by the application's handler; the month, folder and options stay as chosen.
        BtnGerar->setEnabled(true);
        PrgBarTable->setValue(0);
        PrgBarReg->setValue(0);
        throw;
    }
    if (!MostraResultado(r)) {
        // What the user chose stays for another try (the folder, where a failure usually
        // lies, to be typed over): reset, the next "Gerar" would write the current month.
        BtnGerar->setEnabled(true);
        PrgBarTable->setValue(0);
        PrgBarReg->setValue(0);
        DirListBoxDest->setFocus(Qt::TabFocusReason);
        return;
    }
    mostraUltimo();
    PrgBarReg->setValue(PrgBarReg->maximum());
    Controle::GravaDiefDest(pedido.pasta);
    MsgInformacao(QLatin1Char('"') + QDir::toNativeSeparators(r.valor.arquivo) + QStringLiteral("\"\n\nArquivo pronto para teste no validador"));
    FormShow();
}

} // namespace vx
