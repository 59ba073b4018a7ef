#pragma once
// The book of exits ("Registro de Saídas") of one month: the dialog that asks for the month
// and the first page number, fills the book table from the month's issued exit documents and
// previews the book; and the book itself, one line per document, tax, rate, code and CFOP,
// with ICMS and IPI totals.
//
// Also the pieces the other books share: the competence check, the month's bounds and its
// name, and the running totals of the printed lines.

#include "core/db/fixo.h"
#include "core/ui/formbase.h"
#include "reporting/campos_banda.h"
#include "reporting/relatorio.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <initializer_list>

namespace Ui {
class TFRelLvSaida;
}

class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace vx {

namespace db {
class Campo;
class Conjunto;
}

namespace livro {

extern const char *const MsgCompetenciaInvalida;   // "Competência atual inválida"

// True when the competence (MM/YYYY) is a real month that does not begin after today.
bool CompetenciaValida(const QString &competencia);
// Sets LvDtIni and LvDtFim for the competence; false when the month has no last day.
bool DefinePeriodo(const QString &competencia);
// "Maio de 2005".
QString TextoCompetencia(const QString &competencia);
// The page number as printed: four digits with leading zeros ("0037").
QString TextoFolha(int pagina, int offset);
// Money as the book totals print it ("1.234,50").
QString TextoValor(Fixo v);

// The five amounts of a total line.
struct SomaLv {
    Fixo contabil, base, imposto, isentas, outros;
};

// The running totals of the printed lines of a book, and whether a line shows its document's
// descriptive columns.  A line belongs to the same document as the one before when number,
// party and species are the same (two parties' documents with the same number are two
// documents).  Every line's amounts enter the totals of its tax; the entry book keeps them by
// code (slot 1..3 for "01".."03", 0 for any other code), the exit book in one slot.
class TotaisLivro
{
public:
    explicit TotaisLivro(bool porCodigo) : m_porCodigo(porCodigo) {}
    void zera();
    // Adds the current line of the book table; true when it starts a document.
    bool soma(db::Conjunto &linha);
    // The same for a line's fields at hand (codigo: its tax code, read only by the book that
    // keeps its totals by code; icms: its tax is "ICMS").
    bool soma(const QString &doc, const QString &cnpj, const QString &especie, const QString &codigo, bool icms,
              const SomaLv &valores);
    static int Slot(const QString &codigo);

    SomaLv icms[4];
    SomaLv ipi[4];

private:
    bool m_porCodigo;
    QString m_ultDoc, m_ultCNPJ, m_ultEspecie;
    bool m_primeira = true;
    // The fields soma reads, found by name once for the table they belong to.
    const db::Conjunto *m_tabela = nullptr;
    db::Campo *m_campos[10] = {};
};

// Fills the book table with the issued documents of the month of the operation given
// ("03" exits, "01" entries); false when a document was refused (its message shown) or the
// month is invalid.  progresso (may be null) is set to the document count and stepped.
bool ConstroiLivroSaida(const QString &competencia, QProgressBar *progresso);

// The company's name, CNPJ and CGF for the page headers.
struct EmpresaLv {
    QString razaoSoc, cnpj, cgf;
};
EmpresaLv LeEmpresa();

// The progress bars of the book builders; both take a null bar.
void ZeraBarraLv(QProgressBar *barra, int maximo = 0);
// One step further, letting the screen repaint.
void AvancaBarraLv(QProgressBar *barra);
// The same for a bar whose steps the caller counts: `passo` is the step reached.
void PassoBarraLv(QProgressBar *barra, int passo);

// --- the month dialog every book shares ---

// True when the competence is valid; otherwise its message is shown.
bool AceitaCompetencia(const QString &competencia);
// Wires the dialog: the competence checked when leaving its field, Abandonar (and Esc)
// rejecting the dialog, Pesquisar running pesquisa.
void LigaDialogoLivro(FormBase &form, QLineEdit *compet, QPushButton *pesquisar, QPushButton *aband,
                      std::function<void()> pesquisa);
// The dialog's starting state: bars cleared, the current month, page 1, focus on the month.
void IniciaDialogoLivro(QLineEdit *compet, QSpinBox *pag, std::initializer_list<QProgressBar *> barras);
// The company and the month in a book's page header.
void PoeEmpresaLv(rel::Rotulo *rs, rel::Rotulo *cnpj, rel::Rotulo *cgf, rel::Rotulo *compet,
                  const QString &competencia);

} // namespace livro

// The printed book of exits.
class TFRLvSaida : public rel::Relatorio
{
    Q_OBJECT
public:
    explicit TFRLvSaida(QObject *dono = nullptr);

    int PagAnterior = 0;
    livro::TotaisLivro Totais{false};

    QPointer<rel::Rotulo> QRLblEmpRS, QRLblEmpCGF, QRLblEmpCNPJ, QRLblPag, QRLblCompet;
    QPointer<rel::Rotulo> QRLblEspecie, QRLblSerie_Sub, QRLblCodDF, QRLblDiaC, QRLblUF, QRLblVrContabil,
        QRLblContabil, QRLblObs, QRLblCFOP, QRLblICMS_IPI, QRLblVrBase, QRLblAliq, QRLblVrImpost,
        QRLblVrIsentas, QRLblVrOutros;
    QPointer<rel::Rotulo> QRLblVrContabilICMS, QRLblVrBaseICMS, QRLblVrImpostICMS, QRLblVrIsentasICMS,
        QRLblVrOutrosICMS, QRLblVrContabilIPI, QRLblVrBaseIPI, QRLblVrImpostIPI, QRLblVrIsentasIPI, QRLblVrOutrosIPI;

    void RelBeforePrint();
    void PageHeaderBand1BeforePrint();
    void DetailBand1BeforePrint();
    void ChildBand3BeforePrint();

protected:
    void antesImprimir(bool &imprime) override;

private:
    // The places of the book table's fields the detail band prints, found by name once per
    // printing (-1: not yet).
    int m_posicoes[16] = {-1};
    // Each field's text of the row before, read again only where it changed.
    QString m_textos[16];
};

class TFRelLvSaida : public FormBase
{
    Q_OBJECT
public:
    explicit TFRelLvSaida(QWidget *pai = nullptr);
    ~TFRelLvSaida() override;

    void FormShow();
    void BtnPesquisarClick();

    QLineEdit *MEdCompet;
    QSpinBox *SEdPag;
    QPushButton *BtnPesquisar, *BtnAband;
    QProgressBar *PBarTable;

protected:
    void showEvent(QShowEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;
    void done(int r) override;

private:
    Ui::TFRelLvSaida *ui;
};

namespace livro {
// Widgets and helpers the book reports share.
// The books' captions: Arial of `pontos` in a box 1.9 times as high, bold where told,
// as wide as given.
inline rel::EstiloBanda EstiloLivro(double pontos = 7)
{
    return rel::EstiloBanda{pontos, pontos * 1.9, false};
}
// The company block of a book's page header (title centred, firm, CGF, CNPJ, page, month).
void CabecalhoLivro(rel::Banda *b, const QString &titulo, double largura, QPointer<rel::Rotulo> &rs,
                    QPointer<rel::Rotulo> &cgf, QPointer<rel::Rotulo> &cnpj, QPointer<rel::Rotulo> &pag,
                    QPointer<rel::Rotulo> &compet);
} // namespace livro

} // namespace vx
