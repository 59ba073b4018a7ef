#pragma once
// The dialog that writes a state fiscal file of a fortnight or a month into a folder the user
// picks (SISIF.TXT, DIEF.TXT): the folder, the purpose, the remittance and month, whether the
// items go, the progress bars and the buttons.  A subclass names the file's folder setting,
// adds its own fields and runs its generation; the checks, the progress and what stays on a
// failure are here, once.  Also the pieces every state file's dialog uses (TFSEFAZ_CE too).

#include "core/resultado_regra.h"
#include "core/ui/formbase.h"
#include "fiscal_files/registro_fixo.h"

#include <QDate>
#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace vx {

class FormArquivoEstadual : public FormBase
{
public:
    void FormShow();
    void BtnGerarClick();
    bool MEdMesAnoExit();

    QLineEdit *DirListBoxDest = nullptr;   // the destination folder
    QPushButton *BtnDest = nullptr;        // picks the folder
    QComboBox *CBoxFinalidade = nullptr;
    QGroupBox *RGrpPFiscal = nullptr;
    QRadioButton *RBtnQuinzena1 = nullptr, *RBtnQuinzena2 = nullptr, *RBtnMes = nullptr;
    QLineEdit *MEdMesAno = nullptr;
    QCheckBox *ChBoxItens = nullptr;
    QPushButton *BtnGerar = nullptr, *BtnAband = nullptr;
    QProgressBar *PrgBarTable = nullptr, *PrgBarReg = nullptr;

protected:
    // What the dialog asks, whatever the file.
    struct Escolha {
        QString pasta;
        QString finalidade;   // the purpose's two-digit code
        fixo::Remessa remessa = fixo::Remessa::Mes;
        QDate mes;            // the first day of the month
        bool itens = false;
    };
    // What a generation wrote.
    struct Escrito {
        QString arquivo;   // full path of the file written
    };

    explicit FormArquivoEstadual(QWidget *pai);
    // Takes the shared widgets from the subclass's generated Ui (after its setupUi; the same
    // names in every such form) and wires them.
    template <class U>
    void ligaCampos(U *ui)
    {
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
        ligaCampos();
    }
    void ligaCampos();
    void showEvent(QShowEvent *evento) override;

    // The CONTROLE column of the file's last folder ("SISIFDest").
    virtual QString colunaPasta() const = 0;
    // Keeps the folder a file was written to for the next time.
    virtual void guardaPasta(const QString &pasta) = 0;
    // The subclass's own fields back to their first values.
    virtual void mostraProprios() {}
    // The subclass's own fields checked before the remittance (message shown and the field
    // focused on a refusal).
    virtual bool confereProprios() { return true; }
    // The maximum of the steps bar.
    virtual int passos(const Escolha &e) const = 0;
    virtual ResultadoRegraCom<Escrito> gera(const Escolha &e, const fixo::Progresso &progresso) = 0;

private:
    // Both bars back to zero and the button enabled, for another try.
    void rearma();
};

// The folder button puts the folder the user picks into the destination field.
void LigaEscolhaPasta(QWidget *form, QPushButton *botao, QLineEdit *destino);
// The exit rule of the month field ("MM/yyyy"): false, with the message, for a month to come.
bool MesAnoSaida(QLineEdit *mesAno);
// The remittance checked and the month typed; false (message shown, focus on the field) when
// either is missing.
bool LeRemessaEMes(QRadioButton *quinzena1, QRadioButton *quinzena2, QRadioButton *mes, QGroupBox *grupo,
                   QLineEdit *mesAno, fixo::Remessa *remessa, QDate *mesEscolhido);
// A generation's progress: steps on one bar, the current table's rows on the other.
fixo::Progresso ProgressoNasBarras(QProgressBar *passos, QProgressBar *tabela);
// The same, the bars set at most every 50 ms; *mostraUltimo gets what puts the last values
// reported on the bars (a generation's end, before its message).
fixo::Progresso ProgressoNasBarras(QProgressBar *passos, QProgressBar *tabela, std::function<void()> *mostraUltimo);

} // namespace vx
