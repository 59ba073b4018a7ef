#pragma once
// Client mailing labels "Cliente - Mala Direta" (TFClMDir, one modal use): address labels
// on sheets of labels, for clients picked one by one into a list or for all clients
// (companies, persons or both).
//
// What a label shows comes from the listing layout "MDir" + CONTROLE.MDirMod for the
// printer model CONTROLE.Impressora (rows of any company key); the sheet from
// CONTROLE.MDirQtCol, MDirQtLin, MDirX2Col and MDirY2Lin; the first label goes to the cell
// of "Linha"/"Coluna".  A layout item whose Tabela is "Tabela" prints the client's column
// it names; any other item prints its Campo as it stands.  A picked client deleted
// meanwhile gets no label and leaves no gap.

#include "core/ui/formbase.h"
#include "reporting/etiquetas/listagem.h"

#include <memory>
#include <vector>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPainter;
class QPrinter;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace Ui {
class TFClMDir;
}

namespace vx {

// Where a run's labels are printed.  The program prints on the system's printer; tests
// install their own canvas.
class DestinoEtiquetas
{
public:
    virtual ~DestinoEtiquetas() = default;
    // Begins the printed document with that title; the canvas to draw on (font "Courier
    // New" 8, pen width 5), or nullptr when the printer cannot be used.
    virtual TelaEtiquetas *inicia(const QString &titulo) = 0;
    virtual void termina() = 0;
    // After inicia gave nullptr: why (no printer installed, the printer refused the job).
    virtual QString motivoFalha() const { return QString(); }
};

// The system's printer, at 1/600 inch (the layouts' unit on any printer).
class DestinoImpressoraEtiquetas : public DestinoEtiquetas
{
public:
    DestinoImpressoraEtiquetas();
    ~DestinoImpressoraEtiquetas() override;
    TelaEtiquetas *inicia(const QString &titulo) override;
    void termina() override;
    QString motivoFalha() const override { return motivo_; }

protected:
    // The printer as made, before the document begins (the system's default as it stands).
    virtual void configura(QPrinter &) {}
    // The painter of the document begun.
    QPainter *pintor() const { return pintor_.get(); }

private:
    std::unique_ptr<QPrinter> impressora_;
    std::unique_ptr<QPainter> pintor_;
    std::unique_ptr<TelaPainter> tela_;
    QString motivo_;
};

// Installs a destination (not owned) for the mailing labels and returns the previous one;
// nullptr restores the system's printer.
DestinoEtiquetas *InstalaDestinoMalaDireta(DestinoEtiquetas *destino);

class TFClMDir : public FormBase
{
    Q_OBJECT
public:
    explicit TFClMDir(QWidget *pai = nullptr);
    ~TFClMDir() override;

    QLineEdit *EdCodigo = nullptr;
    QLineEdit *EdNome = nullptr;
    QCheckBox *CBoxPJ = nullptr;
    QPushButton *BtnAcr = nullptr;
    QPushButton *BtnEl = nullptr;
    QListWidget *LBoxMDir = nullptr;
    QRadioButton *RGrpAllSim = nullptr;
    QRadioButton *RGrpAllNao = nullptr;
    QSpinBox *SpEdLin = nullptr;
    QSpinBox *SpEdCol = nullptr;
    QPushButton *BtnAband = nullptr;
    QPushButton *BtnListar = nullptr;
    QProgressBar *PBarList = nullptr;

    // Handlers.
    void FormShow();
    void RGrpAllClick();
    bool EdCodigoExit();
    void BtnAcrClick();
    void BtnElClick();
    void BtnListarClick();
    // One label of the client Codigo (Carrega: read it first; otherwise it is the current
    // row of the client dataset) in the current cell, then on to the next cell.
    void ImprimeEtiqueta(const QString &Codigo, bool Carrega);

protected:
    void showEvent(QShowEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void atualizaTitulo();
    // Loads the layout rows; false (after the message) when there are none.
    bool carregaLayout();

    Ui::TFClMDir *ui;
    std::vector<ItemListagem> layout_;
    FolhaEtiquetas *folha_ = nullptr;
    // The kind box was reached going forwards (Enter or Tab), not clicked.
    bool tipoAdiante_ = false;
};

} // namespace vx
