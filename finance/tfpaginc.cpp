/*
 * Takes one payable through naming, editing and writing. Entering PnlPag runs PnlPagEnter, which
 * can end in carrega, for a record current in IBDSPag, or in Limpa(true), for a new one. From then
 * on nomeado_ keeps the naming from running again, and carregada_ tells an alteration from an
 * inclusion. The derived amounts are for display: GravaPag receives the value and the rates but
 * not the results. Limpa(false) makes the form unnamed again.
 */
#include "finance/tfpaginc.h"

#include "ui_TFPagInc.h"

#include "core/controle.h"
#include "core/db/campo.h"
#include "core/db/dataset.h"
#include "core/loc/formloc.h"
#include "core/mensagens.h"
#include "core/modulos/modulos.h"
#include "core/relogio.h"
#include "core/resultado_regra.h"
#include "core/ui/campos.h"
#include "core/ui/modal.h"
#include "core/usecundaria.h"
#include "finance/financeiro_regras.h"
#include "finance/pag_campos.h"
#include "finance/pag_regras.h"
#include "finance/tfpagloc.h"
#include "parties/fornecfunc_campos.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace vx {

namespace campos = financeiro::campos;

TFPagInc::TFPagInc(QWidget *pai)
    : FormBase(pai), ui(new Ui::TFPagInc)
{
    ui->setupUi(this);
    EdCodigo = ui->EdCodigo;
    EdCodFornec = ui->EdCodFornec;
    EdFornec = ui->EdFornec;
    MEdDtDoc = ui->MEdDtDoc;
    MEdDtVenc = ui->MEdDtVenc;
    EdValor = ui->EdValor;
    EdJrMes = ui->EdJrMes;
    EdVrJuro = ui->EdVrJuro;
    EdMulta = ui->EdMulta;
    EdVrMulta = ui->EdVrMulta;
    EdDescont = ui->EdDescont;
    EdVrDesc = ui->EdVrDesc;
    EdVrLiq = ui->EdVrLiq;
    EdObs = ui->EdObs;
    ChBoxPJ = ui->ChBoxPJ;
    CBoxTipo = ui->CBoxTipo;
    PnlPag = ui->PnlPag;
    BtnGravar = ui->BtnGravar;
    BtnExcluir = ui->BtnExcluir;
    BtnNovo = ui->BtnNovo;
    BtnAbandonar = ui->BtnAbandonar;
    fornecfunc::Maiusculas(EdCodigo);
    fornecfunc::Maiusculas(EdObs);
    defineBotaoAbandonar(BtnAbandonar);
    isentaSaida(BtnNovo);
    defineBotaoGravar(BtnGravar);
    for (QWidget *w : {static_cast<QWidget *>(EdCodigo), static_cast<QWidget *>(EdObs), static_cast<QWidget *>(ChBoxPJ)})
        ignoraMudanca(w);
    // A number left empty goes to the type, into the document panel, which offers the list
    // of payables: a new payable starts at its number, an existing one is found there.
    acaoSaida(EdCodigo, [this] {
        if (EdCodigo->text().trimmed().isEmpty() && CBoxTipo->isEnabled())
            CBoxTipo->setFocus(Qt::TabFocusReason);
        return true;
    });
    regraSaida(EdCodFornec, [this] { return InteiroOuVazio(EdCodFornec); });
    acaoSaida(EdCodFornec, [this] {
        // Going to the PJ box must not trigger the supplier search, because the flag it changes is
        // part of that search.
        if (QApplication::focusWidget() == ChBoxPJ)
            return true;
        return campos::PegaFornecedor(EdCodFornec, EdFornec, ChBoxPJ->isChecked(), this);
    });
    // The document date is refused when it lies ahead; the due date only has to be a valid date.
    regraSaida(MEdDtDoc, [this] { return !DataFutura(MEdDtDoc->text(), true); });
    regraSaida(MEdDtVenc, [this] { return ValidaData(MEdDtVenc->text(), true); });
    // An amount is checked, and so is that the values following from it fit their columns
    // (a check writes nothing); leaving it recomputes those values.
    for (QLineEdit *e : {EdValor, EdJrMes, EdMulta, EdDescont}) {
        defineFaixa(e);
        regraSaida(e, [this, e] {
            if (!campos::SaiValor(e))
                return false;
            // The result is dropped on purpose: calcula makes the same call again on leaving and
            // shows it.
            pagar::CalculaValores(ValorDoCampo(EdValor), ValorDoCampo(EdJrMes), ValorDoCampo(EdMulta),
                                  ValorDoCampo(EdDescont));
            return true;
        });
        acaoSaida(e, [this] {
            calcula();
            return true;
        });
    }
    defineTabelas({QStringLiteral("PAG")});
    // Entering the document panel (by keyboard or a click into any of its fields) names the
    // payable, once.
    regraEntrada(PnlPag, [this] { return nomeado_ || PnlPagEnter(); });
    connect(BtnGravar, &QPushButton::clicked, this, [this] { BtnGravarClick(); });
    connect(BtnExcluir, &QPushButton::clicked, this, [this] { BtnExcluirClick(); });
    connect(BtnNovo, &QPushButton::clicked, this, [this] { Limpa(false); });
    connect(BtnAbandonar, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

TFPagInc::~TFPagInc()
{
    delete ui;
}

void TFPagInc::showEvent(QShowEvent *evento)
{
    FormBase::showEvent(evento);
    FormShow();
}

void TFPagInc::FormShow()
{
    // The types are read anew at each showing, and without this clear they would be listed twice
    // the second time.
    CBoxTipo->clear();
    for (const QVariantList &l : FModule->conexao()->linhas(
             QStringLiteral("select Tipo from TipDoc where Flag <> 3 order by Tipo")))
        CBoxTipo->addItem(l.value(0).toString());
    // Has to follow the fill: adding items to an empty QComboBox selects the first one, and Limpa
    // puts the index back to -1 so that no type is preset.
    Limpa(false);
}

// mantemChave does two things: it spares the number, supplier and PJ flag, and it marks the
// payable as named. It is true only when the user has agreed to include a new payable.
void TFPagInc::Limpa(bool mantemChave)
{
    if (!mantemChave) {
        EdCodigo->clear();
        EdCodFornec->clear();
        EdFornec->clear();
        ChBoxPJ->setChecked(true);
    }
    CBoxTipo->setCurrentIndex(-1);
    EdObs->clear();
    for (QLineEdit *e : {EdValor, EdVrJuro, EdMulta, EdVrMulta, EdDescont, EdVrDesc, EdVrLiq})
        e->setText(QStringLiteral("0,00"));
    // The monthly interest rate starts from the TXPERM control parameter and not from zero like
    // the other amounts.
    campos::PoeValor(EdJrMes, Controle::DecimalDoControle(QStringLiteral("TXPERM")));
    campos::PoeData(MEdDtDoc, HojeLocal());
    campos::PoeData(MEdDtVenc, HojeLocal());
    // Set before the focus goes to CBoxTipo, which lies in the document panel: its entry rule
    // would otherwise ask for the payable again.
    nomeado_ = mantemChave;
    // Without a stamp the next save counts as a new payable.
    carregada_.reset();
    reiniciaEdicao();
    BtnExcluir->setEnabled(false);
    if (mantemChave)
        CBoxTipo->setFocus();
    else
        EdCodigo->setFocus();
}

// Leaving any of the four inputs recomputes all four results from the current texts, so the order
// in which the fields are filled does not matter.
void TFPagInc::calcula()
{
    const pagar::ValoresPag v = pagar::CalculaValores(ValorDoCampo(EdValor), ValorDoCampo(EdJrMes),
                                                      ValorDoCampo(EdMulta), ValorDoCampo(EdDescont));
    campos::PoeValor(EdVrJuro, v.vrJuro);
    campos::PoeValor(EdVrMulta, v.vrMulta);
    campos::PoeValor(EdVrDesc, v.vrDesc);
    campos::PoeValor(EdVrLiq, v.vrLiq);
}

// Expects IBDSPag open on a record, which both callers check first. A blocked payable is refused
// before any edit is touched, and the form goes back to unnamed.
void TFPagInc::carrega()
{
    db::DataSet *ds = FModuleDoc->IBDSPag;
    auto c = [ds](const char *n) -> db::Campo & { return ds->campo(QString::fromLatin1(n)); };
    const QString motivo = pagar::MotivoPagBloqueado(c("BAIXA").asString(), c("VRCONTA").asFixo());
    if (!motivo.isEmpty()) {
        MsgErro(motivo);
        Limpa(false);
        return;
    }
    // Noted before the edits are filled, since filling them may itself count as a change. If the
    // user had already altered something, the mark is left as it is below.
    const bool jaAlterado = alterado();
    EdCodigo->setText(c("CODIGO").asString());
    ChBoxPJ->setChecked(fornecfunc::EhSim(c("PJ").asString()));
    EdCodFornec->setText(c("CODFORNEC").asString());
    EdFornec->setText(c("FORNEC").asString());
    // findText gives -1 when the stored type is not in the list; the box is then blank and a save
    // would send an empty type.
    CBoxTipo->setCurrentIndex(CBoxTipo->findText(c("TIPO").asString().trimmed()));
    campos::PoeData(MEdDtDoc, c("DTDOC").asDate());
    campos::PoeData(MEdDtVenc, c("DTVENC").asDate());
    campos::PoeValor(EdValor, c("VALOR").asFixo());
    campos::PoeValor(EdJrMes, c("JRMES").asFixo());
    // The derived amounts are shown as stored and are recomputed only once an input is left.
    campos::PoeValor(EdVrJuro, c("VRJURO").asFixo());
    campos::PoeValor(EdMulta, c("MULTA").asFixo());
    campos::PoeValor(EdVrMulta, c("VRMULTA").asFixo());
    campos::PoeValor(EdDescont, c("DESCONT").asFixo());
    campos::PoeValor(EdVrDesc, c("VRDESC").asFixo());
    campos::PoeValor(EdVrLiq, c("VRLIQ").asFixo());
    EdObs->setText(c("OBS").asString());
    // Taken from the same record that fills the edits, so the stamp given to the save or delete
    // rule matches what the user was shown.
    carregada_ = CarimboLido::de(*ds);
    nomeado_ = true;
    if (!jaAlterado)
        reiniciaEdicao();
    BtnExcluir->setEnabled(true);
}

// Returns false, with the focus back on the number, when nothing was chosen. It returns true even
// if carrega then refuses the record, because Limpa has already placed the focus.
bool TFPagInc::escolheNaLista()
{
    db::DataSet *ds = FModuleDoc->IBDSPag;
    if (ExecutaModal(PagLoc(this)) != FormLoc::Escolhido || !ds->active() || ds->isEmpty()) {
        EdCodigo->setFocus();
        return false;
    }
    carrega();
    return true;
}

// An empty number goes straight to the list. Otherwise the supplier must be a whole number and the
// key is searched: a match is loaded, and without one the user may include a new payable or, on
// declining, pick from the list.
bool TFPagInc::PnlPagEnter()
{
    if (EdCodigo->text().trimmed().isEmpty())
        return escolheNaLista();
    bool ok = false;
    const int fornec = EdCodFornec->text().trimmed().toInt(&ok);
    if (!ok) {
        MsgErro(QStringLiteral("Tem que ser informado um inteiro válido para o código do fornecedor"));
        EdCodFornec->setFocus();
        return false;
    }
    db::DataSet *ds = FModuleDoc->IBDSPag;
    ds->close();
    ds->limpaParametros();
    ds->setSql(QStringList{QStringLiteral("select * from Pag"), QStringLiteral("where Flag <> 3"),
                           QStringLiteral("and Codigo = :CODIGO"), QStringLiteral("and CodFornec = :CODFORNEC"),
                           QStringLiteral("and PJ = :PJ")});
    ds->setParametro(QStringLiteral("CODIGO"), EdCodigo->text().trimmed());
    ds->setParametro(QStringLiteral("CODFORNEC"), fornec);
    ds->setParametro(QStringLiteral("PJ"), fornecfunc::SimNao(ChBoxPJ->isChecked()));
    ds->open();
    if (!ds->isEmpty()) {
        carrega();
        return true;
    }
    if (MsgSimNao(QStringLiteral("Deseja incluir novo Pagamento?"))) {
        // Wipes the document's data but keeps the key just typed, which becomes the new payable's.
        Limpa(true);
        return true;
    }
    return escolheNaLista();
}

void TFPagInc::BtnGravarClick()
{
    if (!nomeado_ || !confereRegras())
        return;
    pagar::DadosPag d;
    d.codigo = EdCodigo->text();
    d.codFornec = EdCodFornec->text().trimmed().toInt();
    d.fornec = EdFornec->text();
    d.pj = ChBoxPJ->isChecked();
    // With no type selected an empty string is sent, leaving it to GravaPag to accept or refuse
    // it.
    d.tipo = CBoxTipo->currentIndex() >= 0 ? CBoxTipo->currentText() : QString();
    d.dtDoc = campos::Data(MEdDtDoc);
    d.dtVenc = campos::Data(MEdDtVenc);
    d.valor = ValorDoCampo(EdValor);
    d.jrMes = ValorDoCampo(EdJrMes);
    d.multa = ValorDoCampo(EdMulta);
    d.descont = ValorDoCampo(EdDescont);
    d.obs = EdObs->text();
    const ResultadoRegra r = pagar::GravaPag(d, carregada_);
    // When the rule refuses and Foca finds a field for the result, the typed data stays for
    // correction. A refusal without such a field clears the form, just as success does.
    if (!MostraResultado(r) && Foca(r))
        return;
    Limpa(false);
}

void TFPagInc::BtnExcluirClick()
{
    db::DataSet *ds = FModuleDoc->IBDSPag;
    // The stamp shows that a payable was loaded, but IBDSPag is shared and may have been closed or
    // emptied since, so its state is checked before its fields are read.
    if (carregada_ && ds->active() && !ds->isEmpty()) {
        auto c = [ds](const char *n) -> db::Campo & { return ds->campo(QString::fromLatin1(n)); };
        // The question and the deletion both take their data from the record, not from the edits,
        // so what the user confirms is what is deleted even if a field was changed on screen.
        const QString pergunta = QStringLiteral("Nº do Documento : ") + c("CODIGO").asString()
                                 + QStringLiteral("\rFornecedor : ") + c("FORNEC").asString()
                                 + QStringLiteral("\rValor : ") + financeiro::TextoValorMilhar(c("VALOR").asFixo())
                                 + QStringLiteral("     Dt. Venc. : ") + c("DTVENC").asDate().toString(QStringLiteral("dd/MM/yyyy"))
                                 + QStringLiteral("\r\rConfirma Exclusão ?");
        if (MsgSimNao(pergunta))
            MostraResultado(pagar::ExcluiPag(c("CODIGO").asString(), c("CODFORNEC").asInteger(), carregada_));
    }
    // Reached after a refusal or a No as well, so the form never stays on the payable.
    Limpa(false);
}

} // namespace vx
