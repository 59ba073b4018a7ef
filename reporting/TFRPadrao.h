#pragma once
// The report preview: shows the pages of a report as they are made, pages through them,
// zooms, sets up the printer and prints, saves the prepared report and exports it.  Every
// report reaches a PDF from here, with or without a printer: "Salvar" and "Exportar" offer
// it, "Imprimir" on a computer without printers offers it, and a print to a PDF file writes
// the same file (pdf.h).
//
// A report hands itself over with mostraRelatorio (Relatorio::preview does it and then
// waits until the preview is closed).  The zoom last chosen holds for the next preview
// within the run; the zoom box shows the zoom in force.

#include "reporting/relatorio.h"

#include <QDialog>
#include <QPointer>

namespace Ui {
class TFRPadrao;
}

namespace vx::rel {

class PrevisaoPaginas;
class Relatorio;

class TFRPadrao : public QDialog
{
    Q_OBJECT
public:
    explicit TFRPadrao(QWidget *pai = nullptr);
    ~TFRPadrao() override;

    // Shows the preview of the report (not modal) and prepares the report, the pages
    // showing as they arrive; returns when the report is prepared, or when the preview was
    // closed meanwhile (the preparation is then stopped).
    void mostraRelatorio(Relatorio &relatorio);
    Relatorio *relatorio() const { return relatorio_; }
    PrevisaoPaginas *previsao() const;
    bool preparando() const { return preparando_; }

    // Offered by save and export: the program's folder, the report title, the date as
    // yyyymmdd and the time as hhmmss, joined by "_" (no extension).
    QString nomeArquivoPadrao() const;

    // The zoom shared by every preview of the run.
    static int zoomEmVigor();

public slots:
    // Page controls in step with the page view: DoSpin true takes the page from the page
    // box, false puts the view's page into the box.
    void AtualizaPagina(bool DoSpin);
    void CBoxPercChange();
    void SBtnFirstClick();
    void SBtnPriorClick();
    void SBtnNextClick();
    void SBtnLastClick();
    void SEdPagChange();
    void SBtPrintSetupClick();
    void SBtnPrintClick();
    void SBtnSalvarClick();
    void SBtnExportClick();
    void SBtnCloseClick();

    void done(int resultado) override;

protected:
    void showEvent(QShowEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;

private:
    void FormShow();
    void FormClose();
    void habilitaSaidas();
    // Asks for a PDF file's name and writes the report shown there.
    void gravaPdfEscolhido(const QString &titulo);

    Ui::TFRPadrao *ui;
    QPointer<Relatorio> relatorio_;
    bool preparando_ = false;
    QMetaObject::Connection ligacaoPaginas_;
};

} // namespace vx::rel
