/*
 * Runs two dialogs for an issued document: one collects an instalment count, two terms and a
 * monthly rate and hands them to df::GeraParcelas, the other offers a credit value and rate to be
 * changed and read back. Each registers exit rules for its fields in the constructor, and its
 * confirming button goes through confereRegras before accepting. The instalment dialog reads the
 * public fields filled by its opener when the rate is checked and when the instalments are
 * generated, so they must be set by then.
 */
#include "fiscal_issued/tfpadfparc.h"

#include "ui_TFPADFParc.h"
#include "ui_TFPADFSimplesCredICMS.h"

#include "core/controle.h"
#include "core/ui/campos.h"
#include "core/usecundaria.h"
#include "fiscal_issued/df_regras.h"

#include <QLineEdit>
#include <QPushButton>

namespace vx {

TFPADFParc::TFPADFParc(QWidget *pai) : FormBase(pai), ui(new Ui::TFPADFParc)
{
    ui->setupUi(this);
    IEdQtParc = ui->IEdQtParc;
    IEdParcP = ui->IEdParcP;
    IEdParcR = ui->IEdParcR;
    REdJrMes = ui->REdJrMes;
    BtnGerar = ui->BtnGerar;
    BtnAbandonar = ui->BtnAbandonar;
    configuraCampos();
    // The rate is stored in each instalment's receivable: typed up to the largest its column
    // holds, with its separators.
    defineColuna(REdJrMes, QStringLiteral("REC.JRMES"));
    defineBotaoAbandonar(BtnAbandonar);
    // An empty count or term is checked as "0", the same value toInt gives for it in
    // BtnGerarClick.
    for (QLineEdit *e : {IEdQtParc, IEdParcP, IEdParcR})
        regraSaida(e, [e] { return ValidaInteiro(e->text().trimmed().isEmpty() ? QStringLiteral("0") : e->text(), true); });
    // RegravaValor comes first, so juroDiaCabe reads the rate only once its text has been
    // accepted.
    regraSaida(REdJrMes, [this] { return RegravaValor(REdJrMes, 2, true) && juroDiaCabe(); });
    connect(BtnGerar, &QPushButton::clicked, this, [this] { BtnGerarClick(); });
    connect(BtnAbandonar, &QPushButton::clicked, this, [this] { reject(); });
}

TFPADFParc::~TFPADFParc()
{
    delete ui;
}

void TFPADFParc::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    FormShow();
}

// Reloads the proposals from Controle each time the dialog is shown, so values typed in an earlier
// showing are lost.
void TFPADFParc::FormShow()
{
    IEdQtParc->setText(QString::number(Controle::InteiroDoControle(QStringLiteral("QTPARC"))));
    IEdParcP->setText(QString::number(Controle::InteiroDoControle(QStringLiteral("PARCP"))));
    IEdParcR->setText(QString::number(Controle::InteiroDoControle(QStringLiteral("PARCR"))));
    REdJrMes->setText(Controle::DecimalDoControle(QStringLiteral("TXPERM")).paraTexto(2));
    IEdQtParc->setFocus();
}

void TFPADFParc::BtnGerarClick()
{
    if (!confereRegras())
        return;
    df::DadosParcelas d;
    d.numero = CodDF;
    d.total = Total;
    d.emissao = DtEmissao;
    d.pj = PJ;
    d.codCliente = CodCliente;
    d.cliente = Cliente;
    d.qtParc = IEdQtParc->text().trimmed().toInt();
    d.prazo1 = IEdParcP->text().trimmed().toInt();
    d.prazoRest = IEdParcR->text().trimmed().toInt();
    d.jrMes = ValorDoCampo(REdJrMes);
    const ResultadoRegra r = df::GeraParcelas(d);
    // A refusal keeps the dialog open, with the focus on the field the result names, or on the
    // count when it names none or Foca fails.
    if (!MostraResultado(r)) {
        if (r.campo.isEmpty() || !Foca(r))
            IEdQtParc->setFocus();
        return;
    }
    accept();
}

bool TFPADFParc::juroDiaCabe()
{
    // A count that is no number is its own field's refusal.
    const int n = IEdQtParc->text().trimmed().toInt();
    // The check uses one equal share: a Total of 1000,00 in 4 instalments tests the daily interest
    // on 250,00. Testing n < 1 first also keeps the division from running with 0.
    if (n < 1 || df::JuroDiaNaColuna(Total / n, ValorDoCampo(REdJrMes)))
        return true;
    MsgErro(df::MsgJuroDiaForaDaFaixa(NomeCampo(REdJrMes)));
    return false;
}

TFPADFSimplesCredICMS::TFPADFSimplesCredICMS(Fixo valor, Fixo aliquota, QWidget *pai)
    : FormBase(pai, Qt::Dialog | Qt::FramelessWindowHint), ui(new Ui::TFPADFSimplesCredICMS)
{
    ui->setupUi(this);
    REdVrCredICMS = ui->REdVrCredICMS;
    REdCredICMS = ui->REdCredICMS;
    BtnConfirmar = ui->BtnConfirmar;
    configuraCampos();
    defineColuna(REdVrCredICMS, QStringLiteral("PADF.SIMPLESVRCREDICMS"));
    defineColuna(REdCredICMS, QStringLiteral("PADF.SIMPLESCREDICMS"));
    const int dec = df::Decimais();
    DefineCasas(REdVrCredICMS, dec);
    DefineCasas(REdCredICMS, dec);
    REdVrCredICMS->setText(valor.paraTexto(dec));
    REdCredICMS->setText(aliquota.paraTexto(dec));
    // dec is captured by value because the rule runs long after the constructor has returned.
    regraSaida(REdVrCredICMS, [this, dec] { return RegravaValor(REdVrCredICMS, dec, true); });
    regraSaida(REdCredICMS, [this, dec] { return RegravaValor(REdCredICMS, dec, true); });
    connect(BtnConfirmar, &QPushButton::clicked, this, [this] {
        if (confereRegras())
            accept();
    });
}

TFPADFSimplesCredICMS::~TFPADFSimplesCredICMS()
{
    delete ui;
}

Fixo TFPADFSimplesCredICMS::valor() const
{
    return ValorDoCampo(REdVrCredICMS);
}

Fixo TFPADFSimplesCredICMS::aliquota() const
{
    return ValorDoCampo(REdCredICMS);
}

} // namespace vx
