/*
 * Two dialogs turn production-line items into a previewed report. A click on the report button
 * disables it, gathers the items and hands them to ExecutaLinhaProducao, which sets up the
 * computation from the stored settings, shows its notices and previews the layout. The lot dialog
 * loads its items into a vector, while the range dialog passes a function that reads them as the
 * computation runs. A run with nothing to print or a refused computation keeps what was typed and
 * enables the button again; a finished one goes through FormShow, which resets the form for the
 * next run.
 */
#include "sales/rel_lp_dialogos.h"

#include "catalogue/tipcalcloc.h"
#include "core/controle.h"
#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/loc/formloc.h"
#include "core/menus/registro_formularios.h"
#include "core/mensagens.h"
#include "core/modulos/tfmodulepa.h"
#include "core/relogio.h"
#include "core/ui/campos.h"
#include "core/ui/modal.h"
#include "core/ui/respiro.h"
#include "core/usecundaria.h"
#include "sales/linha_producao_regras.h"
#include "sales/rel_campos_dialogo.h"
#include "sales/rel_lp_relatorios.h"
#include "ui_TFRelPALP.h"
#include "ui_TFRelPALP2.h"

#include <QApplication>

#include <memory>

namespace vx {

namespace {

const char *const LpdNada = "Não foi encontrado registro com os dados solicitado.  Tente novamente.";

// A progress bar that advances once per call, its maximum raised as it goes.
std::function<void()> lpdAvanca(QProgressBar *b)
{
    // Without a bar the result is an empty std::function, so a caller that may pass null has to
    // test it before calling.
    if (!b)
        return {};
    auto respira = std::make_shared<Respiro>(QEventLoop::ExcludeUserInputEvents);
    // Counting starts at the bar's present value, so the bar must be set to 0 before this function
    // is called. The counter is shared because a std::function can be copied, and the copies must
    // go on counting together.
    auto valor = std::make_shared<int>(b->value());
    return [b, respira, valor] {
        // A bar with maximum 20 that already stands at 20 becomes 30 before it moves to 21, so an
        // underestimated count does not stop the progress.
        if (*valor >= b->maximum())
            b->setMaximum(b->maximum() + 10);
        (*respira)(b, ++*valor);
    };
}

} // namespace

bool ExecutaLinhaProducao(QWidget *pai, const std::vector<vendas::ItemLP> &itens, bool comGrade, const QString &lote,
                          QProgressBar *p1, QProgressBar *p2, QProgressBar *p3)
{
    // The wrapper refers to the caller's vector without copying it, so the vector must outlive
    // this call.
    return ExecutaLinhaProducao(
        pai,
        [&itens](const std::function<void(const vendas::ItemLP &)> &comItem) {
            for (const vendas::ItemLP &i : itens)
                comItem(i);
        },
        int(itens.size()), comGrade, lote, p1, p2, p3);
}

bool ExecutaLinhaProducao(QWidget *pai, const vendas::ItensLP &itens, int quantos, bool comGrade, const QString &lote,
                          QProgressBar *p1, QProgressBar *p2, QProgressBar *p3)
{
    // A null bar is left out here and gets an empty advance function below. The range dialog uses
    // this for its first bar, which it resets and moves itself.
    for (QProgressBar *b : {p1, p2, p3})
        if (b) {
            b->setMaximum(quantos);
            b->setValue(0);
        }
    vendas::ConfigLP cfg;
    cfg.agrupaTipo = Controle::SimDoControle(QStringLiteral("PALPGroupTipo"));
    cfg.estoque = Controle::SimDoControle(QStringLiteral("RelPALPEst"));
    cfg.estoqueMin = Controle::SimDoControle(QStringLiteral("RelPALPEstMin"));
    vendas::OpcoesLP op;
    op.comGrade = comGrade;
    op.leConfirmacoes = true;
    op.avancaItem = lpdAvanca(p1);
    op.avancaProduto = lpdAvanca(p2);
    op.avancaMP = lpdAvanca(p3);
    vendas::FonteLPBanco fonte;
    // The confirmations are read for a block of orders at a time.
    const ResultadoRegraCom<vendas::LinhasLP> gerado =
        vendas::GeraLinhaProducaoDe(fonte.emBlocos(itens, op.condicao), fonte, cfg, op);
    // The notices come before the result and are shown even when the computation goes on to
    // refuse.
    for (const ResultadoRegra &a : gerado.valor.avisos)
        vx::MostraResultado(a);
    if (!vx::MostraResultado(gerado))
        return false;
    const vendas::LinhasLP &res = gerado.valor;
    std::unique_ptr<vendas::RelLinhaProducao> rel;
    // The setting that groups the computation by type also picks the layout, so the rows and the
    // bands that print them agree.
    if (cfg.agrupaTipo)
        rel.reset(new vendas::TFRPALPGroupTipo2());
    else
        rel.reset(new vendas::TFRPALP());
    // The constructor cannot know the grid choice. It must be set before Preview, because the
    // layout reads it when printing starts.
    rel->ComGrade = comGrade;
    rel->QRLblLote->defineCaption(lote.isEmpty() ? QString() : QStringLiteral("Nº Lote : ") + lote);
    rel->defineResultado(res);
    // The report is destroyed when this function returns, so Preview has to be done with it by
    // then.
    rel->Preview(pai);
    return true;
}

// ---------------------------------------------------------------------------------------
// By lot

TFRelPALP::TFRelPALP(QWidget *pai) : FormBase(pai), ui(new Ui::TFRelPALP)
{
    ui->setupUi(this);
    vendas::RelCampoMaiusculas(ui->EdCodTipo);
    defineBotaoAbandonar(ui->BtnAband);
    connect(ui->BtnAband, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(ui->BtnRel, &QPushButton::clicked, this, [this] { BtnRelClick(); });
    defineColuna(ui->IEdLote, QStringLiteral("PAPED.LOTE"));
    regraSaida(ui->IEdLote, [this] { return ValidaInteiro(ui->IEdLote->text().trimmed(), true); });
    // The rule checks the format of the code, while the action below looks it up, fills the
    // description or opens the search.
    regraSaida(ui->EdCodTipo, [this] { return vendas::RelConfereTipCalc(ui->EdCodTipo); });
    acaoSaida(ui->EdCodTipo, [this] { return exitTipo(); });
}

TFRelPALP::~TFRelPALP()
{
    delete ui;
}

void TFRelPALP::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    FormShow();
}

void TFRelPALP::FormShow()
{
    ui->BtnRel->setEnabled(true);
    for (QProgressBar *b : {ui->PrgBarLP1, ui->PrgBarLP2, ui->PrgBarLP3})
        b->setValue(0);
    ui->IEdLote->clear();
    ui->EdCodTipo->clear();
    ui->EdTipCalc->clear();
    ui->IEdLote->setFocus();
}

bool TFRelPALP::exitTipo()
{
    return vendas::RelSaidaTipCalc(this, ui->EdCodTipo, ui->EdTipCalc);
}

// Runs the lot report. The type filter is applied here in memory, after the whole lot has been
// read.
void TFRelPALP::BtnRelClick()
{
    if (!ui->BtnRel->isEnabled() || !confereRegras())
        return;
    // Disabled for the length of the run, which the test above relies on to ignore a second call.
    // Both early exits enable it again, and the successful one does so through FormShow.
    ui->BtnRel->setEnabled(false);
    const QString lote = ui->IEdLote->text().trimmed();
    const QString tipo = ui->EdCodTipo->text().trimmed();
    std::vector<vendas::ItemLP> itens;
    // The four empty arguments are the order-number and date limits, which a lot does not use. An
    // empty type keeps the whole lot; otherwise the codes must match apart from case.
    for (const vendas::ItemLP &i : vendas::LeItensLP(vendas::OrigemLP::Lote, lote, {}, {}, {}, {}, ComGrade))
        if (tipo.isEmpty() || i.codTipo.compare(tipo, Qt::CaseInsensitive) == 0)
            itens.push_back(i);
    if (itens.empty()) {
        MsgInformacao(QString::fromUtf8(LpdNada));
        ui->IEdLote->setFocus();
        ui->BtnRel->setEnabled(true);
        return;
    }
    if (!ExecutaLinhaProducao(this, itens, ComGrade, lote, ui->PrgBarLP1, ui->PrgBarLP2, ui->PrgBarLP3)) {
        ui->IEdLote->setFocus();
        ui->BtnRel->setEnabled(true);
        return;
    }
    FormShow();
}

// ---------------------------------------------------------------------------------------
// By order range

TFRelPALP2::TFRelPALP2(QWidget *pai) : FormBase(pai), ui(new Ui::TFRelPALP2)
{
    ui->setupUi(this);
    for (QLineEdit *e : {ui->EdInicial, ui->EdFinal})
        vendas::RelCampoMaiusculas(e);
    defineBotaoAbandonar(ui->BtnAband);
    connect(ui->BtnAband, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(ui->BtnRel, &QPushButton::clicked, this, [this] { BtnRelClick(); });
    // A field that holds just its mask is accepted and later becomes a null date.
    for (QLineEdit *e : {ui->MEdInicial, ui->MEdFinal})
        regraSaida(e, [e] { return SoMascara(e) || ValidaData(e->text().trimmed(), true); });
    for (QLineEdit *e : {ui->EdInicial, ui->EdFinal})
        regraSaida(e, [e] { return e->text().trimmed().isEmpty() || ValidaInteiro(e->text().trimmed(), true); });
}

TFRelPALP2::~TFRelPALP2()
{
    delete ui;
}

void TFRelPALP2::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    FormShow();
}

void TFRelPALP2::FormShow()
{
    ui->BtnRel->setEnabled(true);
    for (QProgressBar *b : {ui->PrgBarLP1, ui->PrgBarLP2, ui->PrgBarLP3})
        b->setValue(0);
    // Both ends start at today, so an untouched form covers one day.
    const QString hoje = HojeLocal().toString(QStringLiteral("dd/MM/yy"));
    ui->MEdInicial->setText(hoje);
    ui->MEdFinal->setText(hoje);
    ui->EdInicial->clear();
    ui->EdFinal->clear();
    ui->MEdInicial->setFocus();
}

void TFRelPALP2::BtnRelClick()
{
    if (!ui->BtnRel->isEnabled() || !confereRegras())
        return;
    ui->BtnRel->setEnabled(false);
    const auto origem = Controle::SimDoControle(QStringLiteral("PAPedPCP")) ? vendas::OrigemLP::PedidosPCP : vendas::OrigemLP::Pedidos;
    const QString ini = ui->EdInicial->text(), fim = ui->EdFinal->text();
    const QDate dtIni = vendas::RelDataDoCampo(ui->MEdInicial), dtFim = vendas::RelDataDoCampo(ui->MEdFinal);
    // The items of a range are read as the computation goes, never kept.  The first bar
    // follows the orders as they are read.
    if (!vendas::HaItensLP(origem, QString(), ini, fim, dtIni, dtFim, ComGrade)) {
        MsgInformacao(QString::fromUtf8(LpdNada));
        ui->MEdInicial->setFocus();
        ui->BtnRel->setEnabled(true);
        return;
    }
    // The bars take the number of orders as the reading starts: the statement counts them
    // (before the first item, nothing drawn in between).
    ui->PrgBarLP1->setValue(0);
    // Built after the reset above, since it takes its starting count from the bar.
    const std::function<void()> avancaPedido = lpdAvanca(ui->PrgBarLP1);
    const auto poeMaximo = [this](int quantos) {
        for (QProgressBar *b : {ui->PrgBarLP1, ui->PrgBarLP2, ui->PrgBarLP3})
            b->setMaximum(quantos);
    };
    // The function captures locals by reference, which holds because they live until
    // ExecutaLinhaProducao has returned.
    const vendas::ItensLP itens = [&](const std::function<void(const vendas::ItemLP &)> &comItem) {
        QString pedido;
        vendas::PercorreItensLP(
            origem, QString(), ini, fim, dtIni, dtFim, ComGrade,
            [&](const vendas::ItemLP &i) {
                // The bar moves when the order code changes: items of orders 10, 10, 11 move it
                // twice. This needs the items of an order to arrive together.
                if (i.codPed != pedido) {
                    pedido = i.codPed;
                    avancaPedido();
                }
                comItem(i);
            },
            poeMaximo);
    };
    // The null first bar stops the computation from resetting it and advancing it per item as
    // well. The 0 is replaced when poeMaximo receives the count.
    if (!ExecutaLinhaProducao(this, itens, 0, ComGrade, QString(), nullptr, ui->PrgBarLP2, ui->PrgBarLP3)) {
        ui->MEdInicial->setFocus();
        ui->BtnRel->setEnabled(true);
        return;
    }
    FormShow();
}

void RegistraDialogosLP()
{
    // The grid choice of the opening settings is copied into the form, and from there reaches both
    // the reading of the items and the report.
    RegistraFormComo<TFRelPALP>("TFRelPALP", AceitaGrade, [](TFRelPALP &f, const AjustesAbertura &a) { f.ComGrade = a.Grade; });
    RegistraFormComo<TFRelPALP2>("TFRelPALP2", AceitaGrade, [](TFRelPALP2 &f, const AjustesAbertura &a) { f.ComGrade = a.Grade; });
    vendas::RegistraRelatoriosLP();
}

} // namespace vx
