// The received fiscal document's form: the instalments, saving the header, cancelling or
// deleting the document and closing the form (the rest of the form is in tfdfrecebido.cpp).
#include "purchasing/tfdfrecebido.h"
#include "purchasing/tfdfrecebido_interno.h"

#include "core/db/campo.h"
#include "core/db/dataset.h"
#include "core/db/gravacao_conjunta.h"
#include "core/mensagens.h"
#include "core/modulos/modulo_dados.h"
#include "core/modulos/modulos.h"
#include "core/modulos/tfmodulesif.h"
#include "core/relogio.h"
#include "core/ui/campos.h"
#include "core/usecundaria.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
namespace vx {

using namespace recebido::tela;

// Adds the typed instalment straight to storage through the purchasing rules, under the document's
// key, without waiting for the header to be saved. Only a successful result calls LimpaDuplicata;
// after a refusal the typed values stay on screen to be corrected.
void TFDFRecebido::BtnDAcrescClick()
{
    if (EdCodigoPag->text().trimmed().isEmpty()) {
        MsgErro(QString::fromUtf8(recebido::MsgTemQue) + QStringLiteral("número da duplicata"));
        EdCodigoPag->setFocus();
        return;
    }
    if (ValorDoCampo(REdValorPag).ehZero()) {
        MsgErro(QString::fromUtf8(recebido::MsgTemQue) + QStringLiteral("valor da duplicata"));
        REdValorPag->setFocus();
        return;
    }
    // The supplier name, person type and issue date come from the header controls, so the
    // instalment carries the values those show at this moment.
    recebido::DadosDuplicata d;
    d.codigo = EdCodigoPag->text().trimmed();
    d.fornec = FEdNome->text();
    d.pj = ChBoxPJ->isChecked();
    d.dtDoc = LeData(MEdDtEmissao->text());
    d.dtVenc = LeData(MEdDtVenc->text());
    d.valor = ValorDoCampo(REdValorPag);
    d.jrMes = ValorDoCampo(REdJrMes);
    if (vx::MostraResultado(recebido::AcrescentaDuplicata(chave(), d, decimais())))
        LimpaDuplicata();
}

// Deletes the instalment selected in the grid, after a confirmation that shows its data. The grid
// row number is used directly as the index into duplicatas_, so the two must keep the same order
// and length.
void TFDFRecebido::BtnDElimClick()
{
    // With no row selected currentRow gives -1, and the handler leaves before anything is indexed.
    const int r = GrdPag->currentRow();
    if (r < 0 || r >= int(duplicatas_.size()))
        return;
    // This reference points into duplicatas_, which LimpaDuplicata reloads, so d must not be used
    // after that call.
    const recebido::Duplicata &d = duplicatas_[size_t(r)];
    const QString texto = QStringLiteral("Nº do Documento : ") + d.codigo + QStringLiteral("\rFornecedor : ")
                          + FEdNome->text() + QStringLiteral("\rValor : ") + d.valor.formata(QStringLiteral("###,###,##0.00"))
                          + QStringLiteral("     Dt. Venc. : ") + DataCurtaDF(d.dtVenc)
                          + QStringLiteral("\r\rConfirma Exclusão ?");
    if (MsgSimNao(texto))
        vx::MostraResultado(recebido::EliminaDuplicata(chave(), d.codigo));
    // Runs whether the deletion was confirmed, declined or refused, so the entry fields are reset
    // and the grid is reloaded in each case.
    LimpaDuplicata();
}

// Prepares the entry fields for the next instalment, reloads the stored ones and lets the user
// choose between entering another and moving on to the freight choice.
void TFDFRecebido::LimpaDuplicata()
{
    // The document number and a slash start the instalment number: document 4512 gives "4512/", to
    // which the user adds the suffix.
    EdCodigoPag->setText(EdCodigo->text().trimmed() + QStringLiteral("/"));
    MEdDtVenc->setText(DataCurtaDF(HojeLocal()));
    for (QLineEdit *e : {REdValorPag, REdJrMes, REdVrJuro})
        e->setText(fmt(Fixo()));
    carregaDuplicatas();
    if (MsgSimNao(QStringLiteral("Lançar outra duplicata ?"))) {
        EdCodigoPag->setFocus();
    } else {
        PagCtrl->setCurrentIndex(9);
        RGrpFrete0->setFocus();
    }
}

// Saves the header in a single transaction, once both checks have passed. Items and instalments
// are not written here, as they were stored when they were added.
void TFDFRecebido::BtnGravarClick()
{
    // Every question to the user is asked before the transaction starts, so the header row is not
    // kept locked while a message waits for an answer.
    if (!confereCabecalhoParaGravar() || !confereItensEDuplicatas())
        return;
    // The key is taken once, so the row searched for and the row written cannot end up with
    // different keys.
    const recebido::ChaveDoc c = chave();
    db::GravacaoConjunta g;
    try {
        db::DataSet *ds = abreCabecalhoParaGravar(g, c);
        preencheCabecalho(ds, c);
        g.grava(ds);
        g.confirma();
    } catch (const db::RegistroAlterado &) {
        // Undone before the message appears, so that the lock is released while the user reads it.
        // The screen is not reset, and the typed header remains.
        g.desfaz();
        MsgErro(MsgRegistroAlteradoPorOutro());
        return;
    }
    reset(true);
}

// Saving's first step: the header's required fields and the supplier's CGF.
bool TFDFRecebido::confereCabecalhoParaGravar()
{
    recebido::Cabecalho h;
    // An input mask leaves its punctuation in the text, so a plain empty test would take an
    // untouched CNPJ/CPF as filled in.
    h.cnpjInformado = !VazioSeMascara(MEdCNPJ_CPF->text()).isEmpty();
    h.pj = ChBoxPJ->isChecked();
    h.codigo = EdCodigo->text();
    h.condicao = CBoxCondFornec->currentText();
    h.nome = FEdNome->text();
    h.ender = FEdEnder->text();
    h.cidade = FEdCidade->text();
    h.uf = FEdUF->text();
    h.modelo = CBoxModelo->currentText();
    h.cfopInformado = TemDigitosDF(MEdCFOPDF->text());
    h.emissaoInformada = TemDigitosDF(MEdDtEmissao->text());
    // The result is the name of what is missing, ready to be appended to the message, or an empty
    // string when the header can be saved.
    const QString falta = recebido::FaltaGravacao(h);
    if (!falta.isEmpty()) {
        MsgErro(QString::fromUtf8(recebido::MsgTemQue) + falta);
        return false;
    }
    // The supplier's CGF is optional: a blank one only needs confirmation. The question uses the
    // field's own label when there is one, and "CGF" otherwise.
    if (FEdCGF->text().trimmed().isEmpty()
        && !MsgSimNao(QStringLiteral("Não foi informado ")
                      + (RotuloDF(FEdCGF) ? RotuloDF(FEdCGF)->text() : QStringLiteral("CGF"))
                      + QStringLiteral(" do fornecedor\r\rDeseja continuar a gravação ?"))) {
        MEdCNPJ_CPF->setFocus();
        return false;
    }
    return true;
}

// Saving's second step: the items and instalments read again, their absence or a total that
// differs from the document's confirmed.
bool TFDFRecebido::confereItensEDuplicatas()
{
    carregaItens();
    carregaDuplicatas();
    SomaItens();
    if (itens_.empty()
        && !MsgSimNao(QStringLiteral("Não foi informado \"Item\" no Documento Fiscal.\r\rDeseja continuar gravação ?"))) {
        PagCtrl->setCurrentIndex(2);
        EdCodProd->setFocus();
        return false;
    }
    if (duplicatas_.empty()) {
        if (!MsgSimNao(QStringLiteral("Não foi informado \"Duplicata\" no Documento Fiscal.\r\rDeseja continuar gravação ?"))) {
            PagCtrl->setCurrentIndex(8);
            EdCodigoPag->setFocus();
            return false;
        }
    } else {
        // The instalments are added up and compared with the document total at the document's
        // number of decimals. For example, 500.00 + 450.00 gives 950.00, which against a total of
        // 1000.00 brings up the question; equal totals pass silently.
        Fixo soma;
        for (const recebido::Duplicata &d : duplicatas_)
            soma += d.valor;
        const Fixo total = ValorDoCampo(RTVrDF);
        if (recebido::DuplicatasDiferem(soma, total, decimais())
            && !MsgSimNao(QStringLiteral("Valor total da(s) duplicata(s) : ") + soma.paraTexto(2) + QStringLiteral("\r")
                          + QStringLiteral("Valor total documento fiscal : ") + RTVrDF->text()
                          + QStringLiteral("\r\rValor total da(s) duplicata(s) está diferente do Valor total documento "
                                           "fiscal.\r\rDeseja continuar gravação ?"))) {
            PagCtrl->setCurrentIndex(8);
            return false;
        }
    }
    return true;
}

// The document's header row, locked, within g: the stored one, or a new one with its key.
db::DataSet *TFDFRecebido::abreCabecalhoParaGravar(db::GravacaoConjunta &g, const recebido::ChaveDoc &c)
{
    // The model belongs to the key only for raw material, so both the condition and its parameter
    // are added only in that case.
    const bool mpDoc = tipo_ == recebido::Tipo::MateriaPrima;
    db::DataSet *ds = g.conjunto(mpDoc ? FModuleSif->IBDSMPDF : FModuleSif->IBDSMDDF);
    QStringList sql{QStringLiteral("select * from ") + (mpDoc ? QStringLiteral("MPDF") : QStringLiteral("MDDF")),
                    QStringLiteral("where Flag <> 3"), QStringLiteral("and Codigo = :C"),
                    QStringLiteral("and CNPJ_CPF = :J")};
    if (mpDoc)
        sql << QStringLiteral("and Modelo = :M");
    // The dataset may still hold an earlier query, so it is closed and its parameters cleared
    // before the new SQL and values go in.
    ds->close();
    ds->limpaParametros();
    // The lock holds the found row until g is confirmed or undone. When no row matches there is
    // nothing to lock, and a new one is appended below.
    ds->setSql(sql << QStringLiteral("with lock"));
    ds->setParametro(QStringLiteral("C"), c.codigo);
    ds->setParametro(QStringLiteral("J"), c.cnpjCpf);
    if (mpDoc)
        ds->setParametro(QStringLiteral("M"), c.modelo);
    ds->open();
    if (ds->isEmpty()) {
        ds->append();
        // Only a new row needs these key columns, since a stored one was found by them. MODELO is
        // written by preencheCabecalho in both cases.
        ds->campo(QStringLiteral("CODIGO")).setAsString(c.codigo);
        ds->campo(QStringLiteral("CNPJ_CPF")).setAsString(c.cnpjCpf);
    } else {
        ds->edit();
    }
    return ds;
}

// The screen's header fields into the row being saved.
void TFDFRecebido::preencheCabecalho(db::DataSet *ds, const recebido::ChaveDoc &c)
{
    // Short helpers for text, fixed-point and integer columns. The row must already be in insert
    // or edit state, as abreCabecalhoParaGravar leaves it.
    auto s = [ds](const char *n, const QString &v) { ds->campo(QString::fromLatin1(n)).setAsString(v); };
    auto f = [ds](const char *n, Fixo v) { ds->campo(QString::fromLatin1(n)).setAsFixo(v); };
    auto i = [ds](const char *n, int v) { ds->campo(QString::fromLatin1(n)).setAsInteger(v); };
    s("OPERACAO", QStringLiteral("02"));
    s("MODELO", c.modelo);
    s("CFOP", MEdCFOPDF->text());
    s("CGFSUBST", EdCGFSubst->text());
    ds->campo(QStringLiteral("DTEMISSAO")).setValor(LeData(MEdDtEmissao->text()));
    ds->campo(QStringLiteral("DTENT")).setValor(LeData(MEdDtEnt->text()));
    s("HSENT", MEdHsEnt->text());
    // The list position is what gets stored, so reordering the entries of CBoxFatura would change
    // the meaning of rows already saved.
    i("FATURA", CBoxFatura->currentIndex());
    i("CODFORNEC", codFornec_);
    s("FORNEC", FEdNome->text());
    s("ENDER", FEdEnder->text());
    s("BAIRRO", FEdBairro->text());
    s("CEP", FEdCEP->text());
    s("CIDADE", FEdCidade->text());
    s("UF", FEdUF->text());
    s("FONE", FEdFone->text());
    // The fax and Suframa controls may be null; their columns are then left untouched.
    if (FEdFax)
        s("FAX", FEdFax->text());
    if (FEdSuframa)
        s("SUFRAMA", FEdSuframa->text());
    s("CONDFORNEC", DoisDF(CBoxCondFornec));
    s("PJ", ChBoxPJ->isChecked() ? QStringLiteral("Sim") : QStringLiteral("Não"));
    s("CGF", FEdCGF->text());
    f("NBASEICMS", ValorDoCampo(RTNBaseICMS));
    f("NVRICMS", ValorDoCampo(RTNVrICMS));
    f("ABASEICMS", ValorDoCampo(RTABaseICMS));
    f("AVRICMS", ValorDoCampo(RTAVrICMS));
    f("IBASEICMS", ValorDoCampo(RTIBaseICMS));
    f("IVRICMS", ValorDoCampo(RTIVrICMS));
    f("BASEIPI", ValorDoCampo(RTBaseIPI));
    f("IVRIPI", ValorDoCampo(RTIVrIPI));
    f("OVRIPI", ValorDoCampo(RTOVrIPI));
    f("NVRIPI", ValorDoCampo(RTNVrIPI));
    f("VALOR", ValorDoCampo(RTValor));
    f("DESCONT", ValorDoCampo(REdDescont));
    f("VRDESCONT", ValorDoCampo(REdVrDescont));
    // For these button pairs 0 means the first is checked; anything else, including neither
    // checked, is stored as 1.
    i("DESCALIQ", RGrpDescAliq0->isChecked() ? 0 : 1);
    i("DESCPORC", RGrpDescPorc0->isChecked() ? 0 : 1);
    f("VROUTRAS", ValorDoCampo(REdVrOutras));
    f("VRFRETE", ValorDoCampo(REdVrFrete));
    f("VRSEGURO", ValorDoCampo(REdVrSeguro));
    i("FRETE", RGrpFrete0->isChecked() ? 0 : 1);
    s("TRPLACA", VazioSeMascara(MEdTrPlaca->text()));
    s("TRUFVEIC", CBoxTrUFVeic->currentText());
    s("TRIDENT", MEdTrIdent->text());
    // Stored as 0, 1 or 2 by button; 2 is also the result when none is checked.
    i("TRTIPO", RGrpTrTipo0->isChecked() ? 0 : RGrpTrTipo1->isChecked() ? 1 : 2);
    s("TRENDER", EdTrEnder->text());
    s("TRCIDADE", EdTrCidade->text());
    s("TRUF", EdTrUF->text());
    s("TRANSP", EdTransp->text());
    // Empty text converts to 0.
    i("QTVOL", IEdQtVol->text().toInt());
    s("ESPECIE", EdEspecie->text());
    s("MARCA", EdMarca->text());
    s("NUMERO", EdNumero->text());
    f("PESOBRUTO", ValorDoCampo(REdPesoBruto));
    f("PESOLIQ", ValorDoCampo(REdPesoLiq));
    s("SITUACAO", QStringLiteral("01"));
    s("SERIE", EdSerie->text());
    s("SUBSERIE", EdSubSerie->text());
    s("SERIENUM", IEdSerieNum->text());
    // The notes are split over two columns of 250 characters: a text of 300 puts 250 in OBS1 and
    // 50 in OBS2. A short text leaves OBS2 empty, which also clears what an earlier save put
    // there. Characters beyond 500 are not stored.
    const QString obs = MmObs->toPlainText();
    s("OBS1", obs.left(250));
    s("OBS2", obs.mid(250, 250));
    s("REFMOTIVO", DoisDF(CBoxRefMotivo));
    s("REFOBS", EdRefObs->text());
    i("QTDEC", decimais());
    s("REFDOCINI", EdRefDocIni->text());
    s("REFDOCFIM", EdRefDocFim->text());
    s("ITEM", QStringLiteral("Sim"));
    s("UTIL", QStringLiteral("Sim"));
}

// Tells the caller whether it may clear or close the form. True means there was nothing to remove,
// the saved document may stay, or the deletion succeeded; false means the user declined or the
// deletion failed, and the screen must stay as it is.
bool TFDFRecebido::CancelaDocumento(bool excluir)
{
    if (!identificado_)
        return true;
    carregaItens();
    carregaDuplicatas();
    // Items and instalments are stored before the header, so a missing header alone does not prove
    // that there is nothing to delete.
    if (!cabecalhoGravado_ && itens_.empty() && duplicatas_.empty())
        return true;
    // A complete saved document is left in storage when the user merely moves on; only an explicit
    // deletion goes past this point.
    if (!excluir && cabecalhoGravado_ && completo_)
        return true;
    if (!MsgSimNao(excluir ? QStringLiteral("Deseja excluir documento atual ?")
                           : QStringLiteral("Deseja cancelar documento atual e excluir dados já armazenados ?"))) {
        PagCtrl->setCurrentIndex(0);
        CBoxCondFornec->setFocus();
        return false;
    }
    return vx::MostraResultado(recebido::ExcluiDocumento(chave()));
}

// A saved, complete document is kept and just the screen is cleared; an unfinished one is deleted
// first, if the user agrees.
void TFDFRecebido::BtnNovoClick()
{
    if (CancelaDocumento(false))
        reset(true);
}

// Passing true makes a saved, complete document subject to deletion too, after confirmation.
void TFDFRecebido::BtnExcluirClick()
{
    if (CancelaDocumento(true))
        reset(true);
}

// Returning without reaching FormBase::done keeps the form open.
void TFDFRecebido::done(int resultado)
{
    // Closing a new document with stored items or instalments asks before deleting them.
    if (!CancelaDocumento(false))
        return;
    // With the flag cleared, another pass through CancelaDocumento returns at once instead of
    // asking again.
    identificado_ = false;
    FormBase::done(resultado);
}

} // namespace vx
