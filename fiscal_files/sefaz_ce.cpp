#include "fiscal_files/sefaz_ce.h"

#include "ui_TFSEFAZ_CE.h"

#include "core/controle.h"
#include "core/gravacao_arquivo.h"
#include "core/mensagens.h"
#include "core/relogio.h"
#include "core/ui/modal.h"
#include "fiscal_files/sefaz_ce_regras.h"
#include "fiscal_files/form_arquivo_estadual.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>

namespace vx {

TFSEFAZ_CE::TFSEFAZ_CE(QWidget *pai) : FormBase(pai), ui(new Ui::TFSEFAZ_CE)
{
    ui->setupUi(this);
    MEdInicial = ui->MEdInicial;
    MEdFinal = ui->MEdFinal;
    SEdLayout = ui->SEdLayout;
    DirListBoxDest = ui->DirListBoxDest;
    BtnDest = ui->BtnDest;
    BtnGerar = ui->BtnGerar;
    BtnAband = ui->BtnAband;
    PrgBarTable = ui->PrgBarTable;
    PrgBarReg = ui->PrgBarReg;
    defineBotaoAbandonar(BtnAband);
    LigaEscolhaPasta(this, BtnDest, DirListBoxDest);
    connect(BtnGerar, &QPushButton::clicked, this, [this] { BtnGerarClick(); });
    connect(BtnAband, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

TFSEFAZ_CE::~TFSEFAZ_CE()
{
    delete ui;
}

void TFSEFAZ_CE::showEvent(QShowEvent *evento)
{
    FormBase::showEvent(evento);
    FormShow();
}

void TFSEFAZ_CE::FormShow()
{
    BtnGerar->setEnabled(true);
    PrgBarTable->setValue(0);
    PrgBarReg->setValue(0);
    DirListBoxDest->setText(Controle::TextoDoControle(QStringLiteral("SEFAZ_CEDest")));
    const QString mes = HojeLocal().toString(QStringLiteral("MM/yyyy"));
    MEdInicial->setText(mes);
    MEdFinal->setText(mes);
    DirListBoxDest->setFocus();
}

void TFSEFAZ_CE::BtnGerarClick()
{
    if (!BtnGerar->isEnabled())
        return;
    sefaz::PedidoSefaz pedido;
    const ResultadoRegraCom<sefaz::PeriodoSefaz> periodo = sefaz::LePeriodo(MEdInicial->text(), MEdFinal->text());
    if (!MostraResultado(periodo)) {
        if (!Foca(periodo))
            MEdFinal->setFocus();
        return;
    }
    pedido.inicio = periodo.valor.inicio;
    pedido.fim = periodo.valor.fim;
    pedido.pasta = DirListBoxDest->text().trimmed();
    if (const QString motivo = MotivoPastaInvalida(pedido.pasta); !motivo.isEmpty()) {
        MsgErro(QStringLiteral("Pasta de destino inválida: %1.").arg(motivo));
        DirListBoxDest->setFocus();
        return;
    }
    pedido.inventario = MsgSimNao(QStringLiteral("Deseja incluir o inventário"));
    pedido.layout = SEdLayout->value();

    BtnGerar->setEnabled(false);
    PrgBarReg->setMaximum(sefaz::PassosGeracao(pedido.inventario));
    PrgBarReg->setValue(0);
    // The bars are set and the events processed a few times a second (a bar repaints itself
    // inside setValue: at every document and item the form was painted tens of thousands of
    // times; at every step and step's end, several hundredths of the generation).  The last
    // values reported are put on the bars at the end.
    QElapsedTimer desdeMostrado;
    desdeMostrado.start();
    bool mostrado = false, pendente = false;
    int ultPasso = 0, ultTotal = 0, ultFeito = 0;
    auto mostra = [&] {
        pendente = false;
        mostrado = true;
        PrgBarReg->setValue(ultPasso - 1);
        PrgBarTable->setMaximum(std::max(ultTotal, 1));
        PrgBarTable->setValue(ultFeito);
        QCoreApplication::processEvents();
        desdeMostrado.restart();
    };
    auto progresso = [&](int passo, int total, int feito) {
        ultPasso = passo;
        ultTotal = total;
        ultFeito = feito;
        if (mostrado && desdeMostrado.elapsed() < 50) {
            pendente = true;
            return;
        }
        mostra();
    };
    ResultadoRegraCom<sefaz::GeradosSefaz> r;
    try {
        sefaz::FonteSefazBanco fonte;
        r = sefaz::GeraArquivos(fonte, pedido, progresso);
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
    if (pendente)
        mostra();
    PrgBarReg->setValue(PrgBarReg->maximum());
    Controle::GravaSefazCeDest(pedido.pasta);
    QStringList linhas;
    for (const QString &a : r.valor.arquivos)
        linhas << QLatin1Char('"') + QDir::toNativeSeparators(a) + QLatin1Char('"');
    MsgInformacao(QStringLiteral("Arquivos gerados : \n\n") + linhas.join(QLatin1Char('\n')));
    if (!r.valor.deixados.isEmpty())
        MsgCuidado(QStringLiteral("Documentos não incluídos nos arquivos de itens (o número não cabe em seis dígitos):\n\n") +
                   r.valor.deixados.join(QLatin1Char('\n')));
    FormShow();
}

} // namespace vx
