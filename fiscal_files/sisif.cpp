#include "fiscal_files/sisif.h"

#include "ui_TFSISIF.h"

#include "core/controle.h"
#include "core/mensagens.h"
#include "core/relogio.h"
#include "core/ui/modal.h"
#include "core/usecundaria.h"
#include "fiscal_files/sisif_regras.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

namespace vx {

TFSISIF::TFSISIF(QWidget *pai) : FormBase(pai), ui(new Ui::TFSISIF)
{
    ui->setupUi(this);
    DirListBoxDest = ui->DirListBoxDest;
    BtnDest = ui->BtnDest;
    CBoxFinalidade = ui->CBoxFinalidade;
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

TFSISIF::~TFSISIF()
{
    delete ui;
}

void TFSISIF::showEvent(QShowEvent *evento)
{
    FormBase::showEvent(evento);
    FormShow();
}

void TFSISIF::FormShow()
{
    BtnGerar->setEnabled(true);
    PrgBarTable->setValue(0);
    PrgBarReg->setValue(0);
    DirListBoxDest->setText(Controle::TextoDoControle(QStringLiteral("SISIFDest")));
    CBoxFinalidade->setCurrentIndex(0);
    RBtnMes->setChecked(true);
    ChBoxItens->setChecked(false);
    MEdMesAno->setText(HojeLocal().toString(QStringLiteral("MM/yyyy")));
    DirListBoxDest->setFocus();
}

bool TFSISIF::MEdMesAnoExit()
{
    return MesAnoSaida(MEdMesAno);
}

void TFSISIF::BtnGerarClick()
{
    if (!BtnGerar->isEnabled())
        return;
    if (CBoxFinalidade->currentText().trimmed().isEmpty()) {
        MsgErro(QStringLiteral("Tem que ser indicado a finalidade das informações fiscais"));
        CBoxFinalidade->setFocus();
        return;
    }
    sisif::Pedido pedido;
    if (!LeRemessaEMes(RBtnQuinzena1, RBtnQuinzena2, RBtnMes, RGrpPFiscal, MEdMesAno, &pedido.remessa, &pedido.mes))
        return;
    pedido.finalidade = CBoxFinalidade->currentText().left(2);
    pedido.itens = ChBoxItens->isChecked();
    pedido.pasta = DirListBoxDest->text().trimmed();

    BtnGerar->setEnabled(false);
    PrgBarReg->setMaximum(sisif::Passos(pedido.remessa, pedido.itens));
    PrgBarReg->setValue(0);
    std::function<void()> mostraUltimo;
    const sisif::Progresso progresso = ProgressoNasBarras(PrgBarReg, PrgBarTable, &mostraUltimo);
    ResultadoRegraCom<sisif::Gerado> r;
    try {
        r = sisif::Gera(pedido, progresso);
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
    Controle::GravaSisifDest(pedido.pasta);
    MsgInformacao(QLatin1Char('"') + QDir::toNativeSeparators(r.valor.arquivo) + QStringLiteral("\"\n\nArquivo pronto para teste no validador"));
    FormShow();
}

void LigaEscolhaPasta(QWidget *form, QPushButton *botao, QLineEdit *destino)
{
    QObject::connect(botao, &QPushButton::clicked, form, [form, destino] {
        const QString pasta = EscolhePasta(form, QStringLiteral("Informe destino do(s) arquivo(s)"), destino->text());
        if (!pasta.isEmpty())
            destino->setText(QDir::toNativeSeparators(pasta));
    });
}

bool MesAnoSaida(QLineEdit *mesAno)
{
    return !DataFutura(QStringLiteral("01/") + mesAno->text(), true);
}

bool LeRemessaEMes(QRadioButton *quinzena1, QRadioButton *quinzena2, QRadioButton *mes, QGroupBox *grupo,
                   QLineEdit *mesAno, sisif::Remessa *remessa, QDate *mesEscolhido)
{
    if (quinzena1->isChecked())
        *remessa = sisif::Remessa::PrimeiraQuinzena;
    else if (quinzena2->isChecked())
        *remessa = sisif::Remessa::SegundaQuinzena;
    else if (mes->isChecked())
        *remessa = sisif::Remessa::Mes;
    else {
        MsgErro(QStringLiteral("Tem que ser informado se é o fim do período fiscal."));
        grupo->setFocus();
        return false;
    }
    // The month is checked when the field is left; a generation started without leaving it
    // still needs a real month.
    *mesEscolhido = QDate::fromString(QStringLiteral("01/") + mesAno->text(), QStringLiteral("dd/MM/yyyy"));
    if (!mesEscolhido->isValid() || !MesAnoSaida(mesAno)) {
        if (!mesEscolhido->isValid())
            MsgErro(QStringLiteral("Data inválida."));
        mesAno->setFocus();
        return false;
    }
    return true;
}

sisif::Progresso ProgressoNasBarras(QProgressBar *passos, QProgressBar *tabela)
{
    return ProgressoNasBarras(passos, tabela, nullptr);
}

sisif::Progresso ProgressoNasBarras(QProgressBar *passos, QProgressBar *tabela, std::function<void()> *mostraUltimo)
{
    // The bars are set a few times a second: a bar repaints itself at once when its value
    // changes, which at every document cost more than the document, and at every step and
    // table's end (tens of them in a second) several hundredths of the whole file.  What
    // came in between waits for the next showing, or for mostraUltimo.
    struct Estado {
        QElapsedTimer relogio;
        bool mostrado = false, pendente = false;
        int passo = 0, total = 0, feito = 0;
    };
    auto e = std::make_shared<Estado>();
    e->relogio.start();
    auto mostra = [passos, tabela, e] {
        e->pendente = false;
        e->mostrado = true;
        e->relogio.restart();
        passos->setValue(std::min(e->passo, passos->maximum()));
        tabela->setMaximum(std::max(e->total, 1));
        tabela->setValue(std::min(e->feito, std::max(e->total, 1)));
        QCoreApplication::processEvents();
    };
    if (mostraUltimo)
        *mostraUltimo = [e, mostra] {
            if (e->pendente)
                mostra();
        };
    return [e, mostra](int passo, int total, int feito) {
        e->passo = passo;
        e->total = total;
        e->feito = feito;
        if (e->mostrado && e->relogio.elapsed() < 50) {
            e->pendente = true;
            return;
        }
        mostra();
    };
}

} // namespace vx
