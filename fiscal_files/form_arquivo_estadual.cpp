#include "fiscal_files/form_arquivo_estadual.h"

#include "core/controle.h"
#include "core/mensagens.h"
#include "core/relogio.h"
#include "core/ui/modal.h"
#include "core/usecundaria.h"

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

FormArquivoEstadual::FormArquivoEstadual(QWidget *pai) : FormBase(pai) {}

void FormArquivoEstadual::ligaCampos()
{
    auto *grupo = new QButtonGroup(this);
    for (QRadioButton *b : {RBtnQuinzena1, RBtnQuinzena2, RBtnMes})
        grupo->addButton(b);
    defineBotaoAbandonar(BtnAband);
    regraSaida(MEdMesAno, [this] { return MEdMesAnoExit(); });
    LigaEscolhaPasta(this, BtnDest, DirListBoxDest);
    connect(BtnGerar, &QPushButton::clicked, this, [this] { BtnGerarClick(); });
    connect(BtnAband, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

void FormArquivoEstadual::showEvent(QShowEvent *evento)
{
    FormBase::showEvent(evento);
    FormShow();
}

void FormArquivoEstadual::rearma()
{
    BtnGerar->setEnabled(true);
    PrgBarTable->setValue(0);
    PrgBarReg->setValue(0);
}

void FormArquivoEstadual::FormShow()
{
    rearma();
    DirListBoxDest->setText(Controle::TextoDoControle(colunaPasta()));
    CBoxFinalidade->setCurrentIndex(0);
    mostraProprios();
    RBtnMes->setChecked(true);
    ChBoxItens->setChecked(false);
    MEdMesAno->setText(HojeLocal().toString(QStringLiteral("MM/yyyy")));
    DirListBoxDest->setFocus();
}

bool FormArquivoEstadual::MEdMesAnoExit()
{
    return MesAnoSaida(MEdMesAno);
}

void FormArquivoEstadual::BtnGerarClick()
{
    if (!BtnGerar->isEnabled())
        return;
    if (CBoxFinalidade->currentText().trimmed().isEmpty()) {
        MsgErro(QStringLiteral("Tem que ser indicado a finalidade das informações fiscais"));
        CBoxFinalidade->setFocus();
        return;
    }
    if (!confereProprios())
        return;
    Escolha escolha;
    if (!LeRemessaEMes(RBtnQuinzena1, RBtnQuinzena2, RBtnMes, RGrpPFiscal, MEdMesAno, &escolha.remessa, &escolha.mes))
        return;
    escolha.finalidade = CBoxFinalidade->currentText().left(2);
    escolha.itens = ChBoxItens->isChecked();
    escolha.pasta = DirListBoxDest->text().trimmed();

    BtnGerar->setEnabled(false);
    PrgBarReg->setMaximum(passos(escolha));
    PrgBarReg->setValue(0);
    std::function<void()> mostraUltimo;
    const fixo::Progresso progresso = ProgressoNasBarras(PrgBarReg, PrgBarTable, &mostraUltimo);
    ResultadoRegraCom<Escrito> r;
    try {
        r = gera(escolha, progresso);
    } catch (...) {
        // Told by the application's handler; the month, folder and options stay as chosen.
        rearma();
        throw;
    }
    if (!MostraResultado(r)) {
        // What the user chose stays for another try (the folder, where a failure usually
        // lies, to be typed over): reset, the next "Gerar" would write the current month.
        rearma();
        DirListBoxDest->setFocus(Qt::TabFocusReason);
        return;
    }
    mostraUltimo();
    PrgBarReg->setValue(PrgBarReg->maximum());
    guardaPasta(escolha.pasta);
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
                   QLineEdit *mesAno, fixo::Remessa *remessa, QDate *mesEscolhido)
{
    if (quinzena1->isChecked())
        *remessa = fixo::Remessa::PrimeiraQuinzena;
    else if (quinzena2->isChecked())
        *remessa = fixo::Remessa::SegundaQuinzena;
    else if (mes->isChecked())
        *remessa = fixo::Remessa::Mes;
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

fixo::Progresso ProgressoNasBarras(QProgressBar *passos, QProgressBar *tabela)
{
    return ProgressoNasBarras(passos, tabela, nullptr);
}

fixo::Progresso ProgressoNasBarras(QProgressBar *passos, QProgressBar *tabela, std::function<void()> *mostraUltimo)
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
