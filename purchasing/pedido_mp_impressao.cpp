/*
 * Lays out the raw-material purchase order and its confirmation on one shared page design, and
 * prints it with the offer of further copies. The constructor builds the bands and binds their
 * fields to the datasets of FModuleMP, so the caller opens the right rows before printing. During
 * a run, antesImprimir zeroes two sums, the detail band adds each row to them, and the summary
 * band writes them out. ImprimeComCopias drives the runs on one report object and sends them to
 * the output function kept in saidaPedidoMP.
 */
#include "purchasing/pedido_mp_impressao.h"

#include "core/db/campo.h"
#include "core/db/dataset.h"
#include "core/mensagens.h"
#include "core/modulos/modulos.h"
#include "reporting/base/registro_relatorios.h"
#include "reporting/fontes.h"
#include "reporting/saida_impressao.h"

namespace vx {

using namespace rel;

namespace {

// Holds the output function in a static local, created on first use, so it can be installed at any
// moment of start-up. It returns a reference because InstalaSaidaPedidoMP assigns through it and
// ImprimeComCopias reads through it.
std::function<void(Relatorio &)> &saidaPedidoMP()
{
    static std::function<void(Relatorio &)> s;
    return s;
}

const QString FormatoTotal = QStringLiteral("###,###,##0.00");

} // namespace

// confirmacao_ is set in the initialiser list because itens(), called further down in this body,
// already chooses the rows by it.
RelPedidoMP::RelPedidoMP(QObject *dono, bool confirmacao, const QString &nome)
    : TFRPadraoRel(dono, nome), confirmacao_(confirmacao)
{
    defineTitulo(confirmacao ? QStringLiteral("Pedido - Confirmação") : QStringLiteral("Pedido"));
    definePapel(Papel::A4);
    // The base's title and page header give way to the layout's own header block.
    if (TitleBandPadrao)
        TitleBandPadrao->defineHabilitada(false);
    if (PageHeaderBandPadrao)
        PageHeaderBandPadrao->defineHabilitada(false);

    // The order dataset is needed in both layouts, since a confirmation also takes its supplier
    // name from the order. The header dataset cab changes with the kind of document. Without the
    // module these pointers are simply null.
    db::DataSet *ped = FModuleMP ? FModuleMP->IBDSMPPed : nullptr;
    db::DataSet *cab = FModuleMP ? (confirmacao ? FModuleMP->IBDSMPPedC : FModuleMP->IBDSMPPed) : nullptr;
    db::DataSet *det = itens();
    db::DataSet *emp = FModule ? FModule->IBDSEmpresa : nullptr;
    defineFonteDados(det);

    CabecalhoPedido = criaBanda(TipoBanda::CabecalhoColuna, QStringLiteral("CabecalhoPedido"), 112);
    Banda *c = CabecalhoPedido;
    // A long name takes the room up to the invoice box, in a smaller size if need be.
    rel::CampoBD *empresa = c->criaCampo(QStringLiteral("QRDBTxtEmpresa"), QRectF(0, 0, 555, 20), emp, QStringLiteral("RAZAOSOC"));
    empresa->defineFonte(FonteRelatorio(QStringLiteral("Arial"), 12, true));
    empresa->defineReduzAte(7);
    // Created without text; antesImprimir fills it from the base's phone label at the start of
    // each run.
    QRLblFone = c->criaRotulo(QStringLiteral("QRLblFone"), QRectF(0, 22, 300, 16));
    c->criaRotulo(QStringLiteral("QRLblTituloPed"), QRectF(0, 40, 300, 16), titulo())
        ->defineFonte(FonteRelatorio(QStringLiteral("Arial"), 11, true));
    c->criaRotulo(QStringLiteral("QRLblFornec"), QRectF(0, 60, 80, 16), QStringLiteral("Fornecedor"));
    c->criaCampo(QStringLiteral("QRDBTxtFornec"), QRectF(82, 60, 330, 16), ped, QStringLiteral("FORNEC"));
    if (confirmacao) {
        c->criaRotulo(QStringLiteral("QRLblDtConf"), QRectF(0, 78, 100, 16), QStringLiteral("Dt. Confirmação"));
        c->criaCampo(QStringLiteral("QRDBTxtDtConf"), QRectF(102, 78, 80, 16), cab, QStringLiteral("DTCONF"));
        c->criaRotulo(QStringLiteral("QRLblNConf"), QRectF(190, 78, 100, 16), QStringLiteral("Nº Confirmação"));
        c->criaCampo(QStringLiteral("QRDBTxtNConf"), QRectF(292, 78, 40, 16), cab, QStringLiteral("CODIGO"));
    } else {
        c->criaRotulo(QStringLiteral("QRLblDtPedido"), QRectF(0, 78, 100, 16), QStringLiteral("Data"));
        c->criaCampo(QStringLiteral("QRDBTxtDtPedido"), QRectF(102, 78, 80, 16), ped, QStringLiteral("DTPEDIDO"));
    }
    c->criaForma(QStringLiteral("QRShpFatura"), QRectF(560, 0, 150, 56));
    c->criaRotulo(QStringLiteral("QRLblFatura"), QRectF(566, 4, 138, 16), QStringLiteral("Nº da Fatura"));
    // The box shows the order number in both layouts. In a confirmation row CODIGO is the
    // confirmation's own number, printed above as "Nº Confirmação", so the order number comes from
    // CODPED there.
    c->criaCampo(QStringLiteral("QRDBTxtFatura"), QRectF(566, 24, 138, 20), cab,
                 confirmacao ? QStringLiteral("CODPED") : QStringLiteral("CODIGO"))
        ->defineFonte(FonteRelatorio(QStringLiteral("Arial"), 12, true));
    c->criaDadoSistema(QStringLiteral("QRSysDataPagina"), QRectF(566, 60, 138, 16), TipoDadoSistema::Pagina,
                       QStringLiteral("Página : "));
    // Positions and widths match those of the values table below, so each heading ends where its
    // column ends: "Quant." runs from 380 to 450, as QRDBTxtQtTotal does. Change both tables
    // together.
    struct Titulo {
        const char *nome, *texto;
        double x, w;
        bool direita;
    } const titulos[] = {{"QRLblProduto", "Produto", 0, 300, false},
                         {"QRLblQuant", "Quant.", 380, 70, true},
                         {"QRLblVrBruto", "Vr. Bruto", 455, 80, true},
                         {"QRLblVrLiq", "Vr. Liquido", 540, 80, true},
                         {"QRLblVrTotal", "Vr. Total Liq.", 625, 90, true}};
    for (const Titulo &t : titulos) {
        Rotulo *r = c->criaRotulo(QLatin1String(t.nome), QRectF(t.x, 94, t.w, 16), QString::fromUtf8(t.texto));
        if (t.direita)
            r->defineAlinhamento(Alinhamento::Direita);
    }

    DetailBand1 = criaBanda(TipoBanda::Detalhe, QStringLiteral("DetailBand1"), 18);
    Banda *d = DetailBand1;
    // Codes print whole: room for a product code of 15 characters and a colour code of seven
    // digits; the name takes what is left up to the quantity and ends at a whole character.
    d->criaCampo(QStringLiteral("QRDBTxtCodProd"), QRectF(0, 1, 120, 16), det, QStringLiteral("CODPROD"));
    d->criaCampo(QStringLiteral("QRDBTxtCodCor"), QRectF(122, 1, 56, 16), det, QStringLiteral("CODCOR"));
    d->criaRotulo(QStringLiteral("QRLblTraco"), QRectF(180, 1, 8, 16), QStringLiteral("-"));
    d->criaCampo(QStringLiteral("QRDBTxtProd"), QRectF(190, 1, 186, 16), det, QStringLiteral("PROD"));
    // Money columns use FormatoTotal; the quantity gets no pattern and keeps the field's own text.
    struct Valor {
        const char *nome, *campo;
        double x, w;
        bool dinheiro;
    } const valores[] = {{"QRDBTxtQtTotal", "QtTotal", 380, 70, false},
                         {"QRDBTxtVrBruto", "VRBRUTO", 455, 80, true},
                         {"QRDBTxtVrLiq", "VRLIQ", 540, 80, true},
                         {"QRDBTxtVrTotal", "VrTotal", 625, 90, true}};
    for (const Valor &v : valores)
        d->criaCampo(QLatin1String(v.nome), QRectF(v.x, 1, v.w, 16), det, QLatin1String(v.campo),
                     v.dinheiro ? FormatoTotal : QString())
            ->defineAlinhamento(Alinhamento::Direita);
    // Adds the current row to the sums just before the band prints. The second argument is left
    // untouched, so this handler suppresses no row.
    d->defineAntesImprimir([this](Banda &, bool &) {
        db::DataSet *ds = itens();
        somaQt_ += ds->campo(QStringLiteral("QtTotal")).asFixo();
        somaVr_ += ds->campo(QStringLiteral("VrTotal")).asFixo();
    });

    SummaryBand1 = criaBanda(TipoBanda::Sumario, QStringLiteral("SummaryBand1"), 22);
    QRLblQtTotal = SummaryBand1->criaRotulo(QStringLiteral("QRLblQtTotal"), QRectF(380, 3, 70, 16));
    QRLblQtTotal->defineAlinhamento(Alinhamento::Direita);
    // Wider than the total column but with the same right edge: 615 + 100 and 625 + 90 both give
    // 715, so the sum lines up under the row totals and has more room to the left.
    QRLblVrTotal = SummaryBand1->criaRotulo(QStringLiteral("QRLblVrTotal"), QRectF(615, 3, 100, 16));
    QRLblVrTotal->defineAlinhamento(Alinhamento::Direita);
    // The captions are written when the summary is about to print, because the sums are complete
    // only after the last detail row.
    SummaryBand1->defineAntesImprimir([this](Banda &, bool &) {
        QRLblQtTotal->defineCaption(somaQt_.paraTexto());
        QRLblVrTotal->defineCaption(somaVr_.formata(FormatoTotal));
    });
}

// The one place that chooses the rows, used by the constructor, the detail handler and
// ImprimeComCopias. Without the module it returns null, which ImprimeComCopias treats as nothing
// to print.
db::DataSet *RelPedidoMP::itens() const
{
    if (!FModuleMP)
        return nullptr;
    return confirmacao_ ? FModuleMP->IBDSMPPedItemC : FModuleMP->IBDSMPPedItem;
}

// The base runs first and may veto the printout; the sums are then left alone because no row will
// be added.
void RelPedidoMP::antesImprimir(bool &imprime)
{
    TFRPadraoRel::antesImprimir(imprime);
    if (!imprime)
        return;
    if (QRLblFone && QRLblFoneFax)
        QRLblFone->defineCaption(QRLblFoneFax->caption());
    // The same report object prints every copy, so the sums must restart here. Otherwise an order
    // of 10 units would show 20 on the second copy.
    somaQt_ = Fixo();
    somaVr_ = Fixo();
}

void RegistraRelatoriosPedidoMP()
{
    rel::RegistraRelatorio<TFRMPPed>(QStringLiteral("TFRMPPed"));
    rel::RegistraRelatorio<TFRMPPedC>(QStringLiteral("TFRMPPedC"));
}

void InstalaSaidaPedidoMP(std::function<void(Relatorio &)> imprime)
{
    saidaPedidoMP() = std::move(imprime);
}

// Prints first and asks afterwards, until the answer is no. The number counts the copy being
// offered, so the first question says 2ª and the next one 3ª.
void ImprimeComCopias(RelPedidoMP &r)
{
    int copia = 2;
    do {
        // The tests run from left to right: a null, closed or empty dataset stops before
        // ImprimeAvisando is called, and control goes on to the question.
        db::DataSet *ds = r.itens();
        // Without rows there is nothing to print (no empty page).
        // A print that failed was told with its reason; no further copy is offered.
        if (ds && ds->active() && !ds->isEmpty() && !rel::ImprimeAvisando(r, saidaPedidoMP()))
            return;
        const bool outra = MsgSimNao(QStringLiteral("Deseja listar uma ") + QString::number(copia) + QStringLiteral("ª cópia ?"));
        if (!outra)
            break;
        ++copia;
    } while (true);
}

} // namespace vx
