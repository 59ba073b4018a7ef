/*
 * Prints a run of column rulers on the form's own text printer. The selected print mode decides
 * both the mode codes and the length of the ruler, and the memo's control strings go out between
 * the two. An error on the way drops the print job and is logged instead of reaching the caller.
 */
#include "reporting/texto/tfprnlpt.h"

#include "ui_TFPRNLPT.h"

#include "core/acesso/errolog.h"
#include "core/mensagens.h"
#include "core/texto1252.h"

#include <QShowEvent>

namespace vx {

TFPRNLPT::TFPRNLPT(QWidget *pai)
    : FormBase(pai), ui(new Ui::TFPRNLPT), PRNLPT(this)
{
    ui->setupUi(this);
    PRNLPT.setObjectName(QStringLiteral("PRNLPT"));
    fechaComEsc();
    connect(ui->BtnListar, &QPushButton::clicked, this, &TFPRNLPT::BtnListarClick);
}

TFPRNLPT::~TFPRNLPT()
{
    delete ui;
}

QString TFPRNLPT::StrZero(const QString &Texto, int N)
{
    return Texto.trimmed().rightJustified(N, QLatin1Char('0'));
}

QString TFPRNLPT::Regua(int Tipo, bool Numerada)
{
    // The rulers leave out the first two columns, which the line number fills. After "00" the "1"
    // of "10" falls on column 10, and the whole line comes to 136, 80 and 40 columns for modes 0,
    // 1 and 2.
    switch (Tipo) {
    case 0:
        return Numerada ? QStringLiteral(" .|....10...|....20...|....30...|....40...|....50...|....60...|....70...|"
                                         "....80...|....90...|....100..|....110..|....120..|....130..|.")
                        : QStringLiteral(" .|....-....|....-....|....-....|....-....|....-....|....-....|....-....|"
                                         "....-....|....-....|....-....|....-....|....-....|....-....|.");
    case 2:
        return Numerada ? QStringLiteral(" .|....10...|....20...|....30...|....4")
                        : QStringLiteral(" .|....-....|....-....|....-....|....-");
    default:
        return Numerada ? QStringLiteral(" .|....10...|....20...|....30...|....40...|....50...|....60...|....70...|....8")
                        : QStringLiteral(" .|....-....|....-....|....-....|....-....|....-....|....-....|....-....|....-");
    }
}

void TFPRNLPT::showEvent(QShowEvent *evento)
{
    FormBase::showEvent(evento);
    // A window coming back from the task bar keeps what the user did.
    if (!evento->spontaneous())
        FormShow();
}

void TFPRNLPT::FormShow()
{
    ui->RBtnNormal->setChecked(true);
    ui->MmConfigIni->clear();
    ui->SEdFim->setValue(1);
    ui->ChBoxEjectPage->setChecked(false);
}

int TFPRNLPT::tipo() const
{
    if (ui->RBtnComprimido->isChecked())
        return 0;
    if (ui->RBtnExpandido->isChecked())
        return 2;
    return 1;
}

void TFPRNLPT::BtnListarClick()
{
    try {
        const int t = tipo();
        int largura = 79;
        // This first send opens the job, which puts PrintBegin ahead of the mode codes. The other
        // modes are switched off below so that one left on in the printer does not mix with the
        // chosen one.
        PRNLPT.SendBoldOff();
        if (t == 0) {
            PRNLPT.SendDoubleStrikeOff();
            PRNLPT.SendCondensedOn();
            largura = 136;
        } else if (t == 2) {
            PRNLPT.SendCondensedOff();
            PRNLPT.SendDoubleStrikeOn();
            largura = 39;
        } else {
            PRNLPT.SendDoubleStrikeOff();
            PRNLPT.SendCondensedOff();
        }
        // Raw control strings, one per memo line, before the rulers.
        const QStringList linhas = ui->MmConfigIni->toPlainText().split(QLatin1Char('\n'));
        // The decoded bytes travel as text and are turned back into bytes on writing. Mode 0 adds
        // no padding to them; a malformed code throws and ends in the catch below.
        if (!ui->MmConfigIni->toPlainText().isEmpty())
            for (const QString &l : linhas)
                PRNLPT.WriteText(1, DeCp1252(TPLPT::CodeToStr(l)), 0);
        // Labels count from 00, so 3 lines give 00, 01 and 02, with numbers on the first and last
        // rulers. The width does not cut: an 80-character line goes out whole with a width of 79.
        const int fim = ui->SEdFim->value();
        for (int n = 0; n < fim; ++n)
            PRNLPT.WriteLine(largura, StrZero(QString::number(n), 2) + Regua(t, n == 0 || n == fim - 1), 0);
        PRNLPT.EndPrint(ui->ChBoxEjectPage->isChecked());
    } catch (const std::exception &e) {
        // The job is dropped, so that the next "Listar" starts a job of its own.
        PRNLPT.Cancela();
        GravaErro(QString::fromUtf8(e.what()));
        return;
    }
    ShowMessage(QStringLiteral("Rotina Concluída"));
    if (ui->RBtnNormal->isChecked())
        ui->RBtnNormal->setFocus();
    else if (ui->RBtnComprimido->isChecked())
        ui->RBtnComprimido->setFocus();
    else
        ui->RBtnExpandido->setFocus();
}

} // namespace vx
