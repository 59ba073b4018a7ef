#pragma once
// The base of every report form: the page, the title band with the company's name and
// telephone, the page header with the report's title, date and page number, and the page
// footer with the report's identification code and the moment of printing.  Before the
// first preparation it applies the report's stored layout (chosen by the user when there
// are several and none is the default).
//
// A report form derives from it, names itself "FR" + the report's name, adds its bands
// and elements in its constructor and registers its class (registro_relatorios.h):
//
//     class TFRBanco : public vx::rel::TFRPadraoRel {
//     public:
//         explicit TFRBanco(QObject *dono = nullptr) : TFRPadraoRel(dono, QStringLiteral("FRBanco")) {
//             defineTitulo(QStringLiteral("Bancos"));
//             ...criaBanda(TipoBanda::Detalhe, ...)...
//         }
//     protected:
//         void antesImprimir(bool &imprime) override {
//             TFRPadraoRel::antesImprimir(imprime);   // the base first
//             ...its own labels...
//         }
//     };
//
// A report dialog sets the report's data and labels, then calls Preview() and deletes the
// report afterwards.  What the dialog set stays: a stored layout changes positions, sizes
// and fonts, and a caption, enabled state or band height only where the report still has
// it as designed.

#include "reporting/relatorio.h"

#include <QPointer>
#include <QString>

class QWidget;

namespace vx::rel {

class TFRPadraoRel : public Relatorio
{
    Q_OBJECT
public:
    explicit TFRPadraoRel(QObject *dono = nullptr, const QString &nome = QStringLiteral("FRPadraoRel"));
    ~TFRPadraoRel() override;

    // The base design.
    QPointer<Banda> TitleBandPadrao;
    QPointer<CampoBD> QRDBTxtRazaoSoc;
    QPointer<Rotulo> QRLblFoneFax;
    QPointer<Banda> PageHeaderBandPadrao;
    QPointer<Rotulo> QRLblTitulo;
    QPointer<DadoSistema> QRSysDataData;
    QPointer<DadoSistema> QRSysDataPag;
    QPointer<Banda> PageFooterBandPadrao;
    QPointer<Rotulo> QRLblRelName;
    QPointer<Rotulo> QRLblRelDateTime;

    // True once the stored layout was looked up for this report (it is not looked up
    // again: printing from the preview keeps the first choice).
    bool LayoutAplicado() const { return layoutAplicado_; }
    // "-M" and the code of the stored layout applied; empty when the report prints as
    // designed.
    QString SufixoLayout() const { return sufixoLayout_; }
    // The identification code with the layout suffix, as the footer prints it.
    QString CodigoRelatorio() const;

    // Looks up, chooses and applies the stored layout, once per report.
    void AplicaLayout();
    // The base's part of every preparation: the layout (first time), then the footer, the
    // company's telephone and the title.  False cancels the preparation (the user was told
    // why).
    void RelBeforePrint(bool &imprime);
    // The preview; returns when the user closes it.
    void Preview(QWidget *pai = nullptr) { preview(pai); }

protected:
    // RelBeforePrint, then the handler given to defineAntesImprimir.  A derived report that
    // overrides it calls this first.
    void antesImprimir(bool &imprime) override;

private:
    void preencheEmpresa();

    bool layoutAplicado_ = false;
    QString sufixoLayout_;
};

} // namespace vx::rel
