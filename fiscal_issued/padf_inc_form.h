#pragma once
// TFPADFInc ("Doc. Fiscal Emitido"): enters an issued fiscal document by hand, looks one up
// by its number, alters it, deletes it; after a save lists it on the text printer or sends
// it as NF-e.  The lines and duplicatas are written as they are added (padf_linhas.h); the
// header when "Gravar" is pressed (padf_inc.h).

#include "core/db/fixo.h"
#include "core/ui/formbase.h"
#include "fiscal_issued/padf_inc.h"
#include "fiscal_issued/padf_linhas.h"

#include <functional>
#include <memory>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace Ui {
class TFPADFInc;
}

namespace vx::nfe {
class TQUELTANFe;
}

namespace vx {

class TFPADFInc : public FormBase {
    Q_OBJECT
public:
    explicit TFPADFInc(QWidget *pai = nullptr);
    ~TFPADFInc() override;

    Ui::TFPADFInc *ui;
    QLineEdit *EdCodigo;
    QTabWidget *PagCtrl;
    QPushButton *BtnAnt, *BtnProx, *BtnGravar, *BtnAbandonar, *BtnNovo, *BtnExcluir, *BtnCorrecao;
    QPushButton *BtnAcresItem, *BtnElimItem, *BtnAcresDup, *BtnElimDup, *BtnGerar;

    // Replaceable (tests): the Simples credit dialog, the DANFE reprint, the correction
    // letter form.
    df::PedeSimples pedeSimples;
    std::function<bool(const QString &)> imprimeDANFE;
    std::function<void(const QString &)> abreCarta;

    // The form's fields as the save reads them.
    df::DadosPADFInc dados() const;
    df::ItemDF item() const;
    bool documentoCarregado() const { return carregado_; }
    QString numeroDocumento() const { return numeroDoc_; }

    // Handlers.
    void reinicia(bool completo);
    bool saiNumero();
    // The discard check (see the .cpp); excluir: the document is to be deleted.
    bool descarta(bool excluir);
    void BtnGravarClick();
    void BtnNovoClick();
    void BtnExcluirClick();
    void BtnCorrecaoClick();
    void BtnAcresItemClick();
    void BtnElimItemClick();
    void BtnAcresDupClick();
    void BtnElimDupClick();
    void BtnGerarClick();
    bool entraPainelItem();
    bool saiProduto();
    bool saiCliente();
    bool buscaCidade();
    bool regraCFOP(QLineEdit *e, bool vazioPermitido);
    void somaItens();
    void recalculaItem();
    // Recomputations on leaving a value (actions, never run at a save): the item's page
    // (the normal base from the net total), its ICMS page (a zero rate from the CFOP), the
    // totals page (discount, totals; the header sums when the discount reduces the bases).
    bool saiValorProduto(QLineEdit *campo);
    bool saiValorICMS();
    void saiValorTotais();
    // The default normal ICMS rate of the item being entered.
    Fixo aliqICMSCFOP() const;
    void mudaPagina(int delta);
    void done(int resultado) override;

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    // The constructor's steps.
    void montaComponentes();
    void defineAcoesDoDocumento();
    void defineRegrasDeSaida();
    void ligaCalculos();
    void ligaGruposDeOpcoes();
    void ligaBotoes();
    void carrega();
    // Shows the header's sums and totals as the save computes them; the ones shown are returned.
    df::TotaisPADF mostraTotais();
    void atualizaItens();
    void atualizaDuplicatas();
    void limpaItem();
    void limpaDuplicata();
    // The duplicata's daily interest on its value and rate as they stand (empty while no
    // column holds it); false, with the refusal naming the rate, when it is beyond that.
    void mostraJuroDaDuplicata();
    bool juroDaDuplicataCabe();
    void fechamentoItem();
    void fechamentoDuplicata();
    void defineMascaraPJ(bool pj);
    void preencheDoEstoque();
    void preencheDaLinha();
    void preencheComum(const df::ItemLido &lido);
    void vaiPara(int pagina, QWidget *campo);
    static int indiceRadio(const QGroupBox *g);
    static void marcaRadio(QGroupBox *g, int i);
    static void escolhePorCodigo(QComboBox *c, const QString &codigo, int letras = 2);
    void escolheCST(const QString &cst);
    void escolheUnidade(const QString &unid);
    bool carregado_ = false;       // a stored header is on the form
    QString numeroDoc_;            // the number of the document on the form (the field may be retyped)
    bool numeroAtivo_ = false;     // the number was accepted (the document is open)
    bool mostrado_ = false;
    std::unique_ptr<nfe::TQUELTANFe> nfe_;
};

} // namespace vx
