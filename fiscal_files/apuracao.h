#pragma once
// The ICMS assessment of a month ("Registro de Apuração do ICMS"): the month's entries and
// exits totalled per CFOP (CDSLvApuraE, CDSLvApuraS), the sub-totals by origin or
// destination, and the fourteen lines of the assessment with the month's other credits and
// debits (SOCD) and the credit carried from the month before.
//
// A row whose CFOP does not begin with a digit of its side (1-3 for entries, 5-7 for exits)
// prints in red and counts in no total.  Money is fixed point; the assessment lines add the
// amounts rounded to two decimals, as they are printed.

#include "core/db/fixo.h"
#include "core/ui/formbase.h"
#include "fiscal_files/livro_linhas.h"
#include "fiscal_files/livro_saida.h"

#include <QMap>
#include <QString>

#include <vector>

namespace Ui {
class TFRelLvApura;
}

namespace vx {

namespace db {
class TabelaMemoria;
}

namespace livro {

// The adding routines (they read LvCFOP, LvVrContabil, LvVrOutros): one row per CFOP.
void IncLvApuraSaida(const DocLv &d, const ItemLv &i);
void IncLvApuraPADFEnt(const DocLv &d, const ItemLv &i);
// Item null: the document as a whole (entered without items).
void IncLvApuraMPDF(const DocLv &d, const ItemLv *i);
void IncLvApuraTransp(const ContaLv &c);
void IncLvApuraTelec(const ContaLv &c);
void IncLvApuraElet(const ContaLv &c);

// Adds a whole document or bill (values worked out as for the books); false, with a message
// naming it, when it has no CFOP.
bool ApuraDocumento(const DocLv &d, bool saida, const QString &regime);
bool ApuraConta(const ContaLv &c);

// Empties and fills both tables for the month; false when a document was refused.
bool ConstroiApuracao(const QString &competencia, QProgressBar *progresso = nullptr);

// The carry of the month before the competence (MM/YYYY): a credit positive, a debit
// negative, 0 without a row or for an invalid competence.
Fixo SaldoAnteriorSOCD(const QString &competencia);

// The group of a CFOP (its first digit), -1 when it does not begin with a digit.
int GrupoCFOP(const QString &cfop);

// One detail slot of an assessment line.
struct DetalheApura {
    QString descricao;
    Fixo valor;
};
struct LinhaDetalhada {
    Fixo soma;
    std::vector<DetalheApura> detalhes;   // as many as the line has; empty description: unused
};
struct ResultadoApura {
    Fixo l001, l004, l005, l008, l009, l010, l011, l012, l013, l014;
    LinhaDetalhada l002, l003, l006, l007, l012d;
};
// The month's SOCD amounts by column name (upper case); missing columns read 0.
using ValoresSOCD = QMap<QString, Fixo>;
ValoresSOCD LeSOCD(const QString &competencia);
// The assessment lines from the ICMS of the exits (groups 5-7), of the entries (groups 1-3),
// the month's SOCD and the carry of the month before.
ResultadoApura CalculaApuracao(Fixo debitos, Fixo creditos, const ValoresSOCD &socd, Fixo saldoAnterior);

} // namespace livro

class TFRLvApura : public rel::Relatorio
{
    Q_OBJECT
public:
    explicit TFRLvApura(QObject *dono = nullptr);

    QString Competencia;
    int PagAnterior = 0;
    livro::SomaLv Grupo[8];   // 1..7

    QPointer<rel::Rotulo> QRLblEmpRS, QRLblEmpCGF, QRLblEmpCNPJ, QRLblPag, QRLblCompet;
    // Lookup of any label by name (the summary has many).
    rel::Rotulo *rotulo(const QString &nome) const;

    void RelBeforePrint();
    void PageHeaderBand1BeforePrint();
    void QRSubDetail2BeforePrint();
    void ChildBand3BeforePrint();
    void QRSubDetail6BeforePrint();
    void QRChildBand1BeforePrint();
    void SummaryBand1BeforePrint();

protected:
    void antesImprimir(bool &imprime) override;

private:
    // The bands, in their order: a side's heading and its rows by CFOP, its sub-totals, then
    // the assessment's summary.
    void criaLinhasCFOP(bool entrada);
    void criaSubTotais(bool entrada);
    void criaResumo(double largura);
    void linhaCFOP(db::TabelaMemoria &t, bool entrada, const QString &sufixo);
    void subTotais(bool entrada);
};

class TFRelLvApura : public FormBase
{
    Q_OBJECT
public:
    explicit TFRelLvApura(QWidget *pai = nullptr);
    ~TFRelLvApura() override;

    void FormShow();
    void BtnPesquisarClick();

    QLineEdit *MEdCompet;
    QSpinBox *SEdPag;
    QPushButton *BtnPesquisar, *BtnAband;
    QProgressBar *PBarTable;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    Ui::TFRelLvApura *ui;
};

} // namespace vx
