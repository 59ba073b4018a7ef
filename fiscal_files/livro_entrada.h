#pragma once
// The book of entries ("Registro de Entradas") of one month: the issued entry documents, the
// received raw-material documents, transport documents and the telecom and energy bills, one
// line per document, tax, rate, code and CFOP, with totals by tax and code, followed on a new
// page by the numbered list of the parties.
//
// Lines whose code is none of 01, 02, 03 are not left out of the totals: they are summed on
// a line of their own, "Outros códigos", under the three codes.

#include "core/ui/formbase.h"
#include "fiscal_files/livro_saida.h"

namespace Ui {
class TFRelLvEnt;
}

namespace vx {

namespace livro {
// Fills the book table and the parties for the month (parties numbered by name, every line
// given its party's number); false when a document was refused or the month is invalid.
bool ConstroiLivroEntrada(const QString &competencia, QProgressBar *docs = nullptr, QProgressBar *partes = nullptr,
                          QProgressBar *linhas = nullptr);
} // namespace livro

class TFRLvEnt : public rel::Relatorio
{
    Q_OBJECT
public:
    explicit TFRLvEnt(QObject *dono = nullptr);

    int PagAnterior = 0;
    bool Participantes = true;   // true while the book lines print
    livro::TotaisLivro Totais{true};

    QPointer<rel::Rotulo> QRLblEmpRS, QRLblEmpCGF, QRLblEmpCNPJ, QRLblPag, QRLblCompet;
    QPointer<rel::Rotulo> QRLblDiaC, QRLblEspecie, QRLblSerie_Sub, QRLblCodDF, QRLblDataD, QRLblCodCNPJ, QRLblUF,
        QRLblVrContabil, QRLblContabil, QRLblObs, QRLblCFOP, QRLblICMS_IPI, QRLblCodICMS_IPI, QRLblVrBase, QRLblAliq,
        QRLblVrImpost, QRLblVrIsentas, QRLblVrOutros;
    QPointer<rel::Rotulo> QRLblPartCodCNPJ, QRLblPartNome, QRLblPartUF, QRLblPartCNPJ, QRLblPartCGF;
    // Totals: [tax 0 ICMS, 1 IPI][slot 0..3][amount 0..4: book value, base, tax, exempt, other].
    QPointer<rel::Rotulo> QRLblTotal[2][4][5];
    rel::Banda *ChildBandLivro = nullptr;
    rel::Banda *ChildBandPart = nullptr;

    void RelBeforePrint();
    void PageHeaderBand1BeforePrint();
    void QRSubDetail1BeforePrint();
    void ChildBand3BeforePrint();
    void QRSubDetail5BeforePrint();
    void QRSubDetailPartBeforePrint();

protected:
    void antesImprimir(bool &imprime) override;

private:
    // The bands, in their order: the page header (returns its last child band), the column
    // titles of the book and of the parties, the book lines, the totals, the parties.
    rel::Banda *criaCabecalho(double largura);
    void criaTitulos(rel::Banda *acima);
    void criaLinhas();
    void criaTotais();
    void criaPartes();
    // The places of the book table's fields the line band prints, found by name once per
    // printing (-1: not yet).
    int m_posicoes[20] = {-1};
};

class TFRelLvEnt : public FormBase
{
    Q_OBJECT
public:
    explicit TFRelLvEnt(QWidget *pai = nullptr);
    ~TFRelLvEnt() override;

    void FormShow();
    void BtnPesquisarClick();

    QLineEdit *MEdCompet;
    QSpinBox *SEdPag;
    QPushButton *BtnPesquisar, *BtnAband;
    QProgressBar *PBarTable, *PBarPart, *PBarDFPart;

protected:
    void showEvent(QShowEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;
    void done(int r) override;

private:
    Ui::TFRelLvEnt *ui;
};

} // namespace vx
