#pragma once
// The form that writes the state fiscal return SISIF.TXT (sisif_regras.h) of a fortnight or a
// month into a folder the user picks.

#include "core/ui/formbase.h"
#include "fiscal_files/sisif_regras.h"

namespace Ui {
class TFSISIF;
}

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace vx {

class TFSISIF : public FormBase
{
    Q_OBJECT
public:
    explicit TFSISIF(QWidget *pai = nullptr);
    ~TFSISIF() override;

    void FormShow();
    void BtnGerarClick();
    bool MEdMesAnoExit();

    QLineEdit *DirListBoxDest;   // the destination folder
    QPushButton *BtnDest;        // picks the folder
    QComboBox *CBoxFinalidade;
    QGroupBox *RGrpPFiscal;
    QRadioButton *RBtnQuinzena1, *RBtnQuinzena2, *RBtnMes;
    QLineEdit *MEdMesAno;
    QCheckBox *ChBoxItens;
    QPushButton *BtnGerar, *BtnAband;
    QProgressBar *PrgBarTable, *PrgBarReg;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    Ui::TFSISIF *ui;
};

// Pieces the forms that write the state fiscal files share (this one, TFDIEF, TFSEFAZ_CE).

// The folder button puts the folder the user picks into the destination field.
void LigaEscolhaPasta(QWidget *form, QPushButton *botao, QLineEdit *destino);
// The exit rule of the month field ("MM/yyyy"): false, with the message, for a month to come.
bool MesAnoSaida(QLineEdit *mesAno);
// The remittance checked and the month typed; false (message shown, focus on the field) when
// either is missing.
bool LeRemessaEMes(QRadioButton *quinzena1, QRadioButton *quinzena2, QRadioButton *mes, QGroupBox *grupo,
                   QLineEdit *mesAno, sisif::Remessa *remessa, QDate *mesEscolhido);
// A generation's progress: steps on one bar, the current table's rows on the other.
sisif::Progresso ProgressoNasBarras(QProgressBar *passos, QProgressBar *tabela);
// The same, the bars set at most every 50 ms; *mostraUltimo gets what puts the last values
// reported on the bars (a generation's end, before its message).
sisif::Progresso ProgressoNasBarras(QProgressBar *passos, QProgressBar *tabela, std::function<void()> *mostraUltimo);

} // namespace vx
