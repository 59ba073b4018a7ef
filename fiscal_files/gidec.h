#pragma once
// The GIDEC listing: the issued fiscal documents of a date range with the data of their
// printed forms (AIDF, model, series, situation, security stamp, operation).  It only
// reads the issued documents and their AIDF rows.

#include "core/ui/formbase.h"
#include "reporting/base/TFRPadraoRel.h"

#include <QColor>
#include <QDate>
#include <QString>

namespace Ui {
class TFRelPADFGIDEC;
}

class QLineEdit;
class QPushButton;

namespace vx {

namespace gidec {

// A text of the listing and whether it is printed in red or in blue (otherwise the normal
// text colour).
struct TextoMarcado {
    QString texto;
    QColor cor;   // invalid: the normal text colour
};

TextoMarcado TextoOperacao(const QString &operacao);
// Model "01" reads "NF 1 ou 1A" before 01/05/2005 and "NF 1" from that day on.
TextoMarcado TextoModelo(const QString &modelo, const QDate &emissao);
TextoMarcado TextoSituacao(const QString &situacao);

} // namespace gidec

class TFRPADFGIDEC : public rel::TFRPadraoRel
{
    Q_OBJECT
public:
    explicit TFRPADFGIDEC(QObject *dono = nullptr);

    QPointer<rel::Rotulo> QRLblPeriodo;
    QPointer<rel::Rotulo> QRLblAIDF;
    QPointer<rel::Rotulo> QRLblModelo;
    QPointer<rel::Rotulo> QRLblSituacao;
    QPointer<rel::Rotulo> QRLblOperacao;
    QPointer<rel::Rotulo> QRLblSerie;
    QPointer<rel::Rotulo> QRLblSubSerie;
    QPointer<rel::Rotulo> QRLblSerieNum;

    // Fills the document's labels from the current row of the issued documents.
    void DetailBand1BeforePrint(bool &imprime);
};

class TFRelPADFGIDEC : public FormBase
{
    Q_OBJECT
public:
    explicit TFRelPADFGIDEC(QWidget *pai = nullptr);
    ~TFRelPADFGIDEC() override;

    void FormShow();
    void BtnRelatorioClick();

    QLineEdit *MEdDtInicial, *MEdDtFinal;
    QPushButton *BtnRelatorio, *BtnAband;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    Ui::TFRelPADFGIDEC *ui;
};

void RegistraRelatoriosGIDEC();

} // namespace vx
