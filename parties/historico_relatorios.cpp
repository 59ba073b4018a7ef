/*
 * Lays out and totals two printed histories that share a client block, a receivables section and a
 * cheques section. The constructors build the bands once over the client dataset of FModulePA and
 * the datasets of FModuleRel; the dialogs must have selected and bound those datasets before
 * printing. While a report runs, callbacks before a band decide whether and how it prints,
 * callbacks after a detail line add the current row to running totals, and the footers read these
 * totals when they are printed. The client history totals over the whole run, while the
 * salesperson history starts its totals again at each client.
 */
#include "parties/historico_relatorios.h"

#include "core/db/campo.h"
#include "core/db/dataset.h"
#include "core/modulos/modulos.h"
#include "core/relogio.h"
#include "parties/historico_modulorel.h"
#include "reporting/campos_banda.h"
#include "reporting/fontes.h"

namespace vx {

using namespace rel;

namespace {

// Height of one text row. Row positions and band heights are worked out from it, so a change moves
// the rows of every section together, but not the fixed offsets added to it.
constexpr double Linha = 15;
const QString Moeda = QStringLiteral("###,###,##0.00");

const EstiloBanda EstiloHistorico{8, 15, true};

// Reads the current row of ds and turns a null into zero, so that the sums and differences below
// need no test of their own.
Fixo fixo(db::DataSet *ds, const char *coluna)
{
    const db::Campo &c = ds->campo(QString::fromLatin1(coluna));
    return c.isNull() ? Fixo() : c.asFixo();
}

QString texto(db::DataSet *ds, const char *coluna)
{
    return ds->campo(QString::fromLatin1(coluna)).asString();
}

// Settled means exactly the text "Sim"; with any other text the document counts as open.
bool baixado(db::DataSet *ds)
{
    return texto(ds, "BAIXA") == QLatin1String("Sim");
}

// The remainder of the receivable current in ds.
Fixo restante(db::DataSet *ds)
{
    // An open receivable of VALOR 100.00 with 30.00 paid on account leaves 70.00, and a settled
    // one leaves zero whatever its amounts are. The result is not cut at zero: 120.00 on account
    // against 100.00 gives -20.00.
    return baixado(ds) ? Fixo() : fixo(ds, "VALOR") - fixo(ds, "VRCONTA");
}

// A dataset left closed, as when its section is unchecked in the dialog, counts as having no rows.
// The test of active() comes first, so isEmpty() is not asked of a closed dataset.
bool temLinhas(db::DataSet *ds)
{
    return ds->active() && !ds->isEmpty();
}

} // namespace

HistoricoRelatorio::HistoricoRelatorio(QObject *dono, const QString &nome, const QString &titulo)
    : TFRPadraoRel(dono, nome)
{
    // The derived constructors hang their bands on the datasets of this module, so it has to exist
    // before they run.
    CriaModuloRel();
    defineTitulo(titulo);
    // The client dataset drives the report. The null test serves this line alone: criaBlocoCliente
    // uses FModulePA directly, so the module must exist before either report is made.
    defineFonteDados(FModulePA ? FModulePA->IBDSCliente : nullptr);
}

void HistoricoRelatorio::definePeriodo(const QString &periodo)
{
    // The period label reads this text when its band is printed, so it may be set after the
    // constructor, but has to be set before the run starts.
    periodo_ = periodo;
}

// Days from the due date to the payment date of a settled document, or to today for an open one.
// Due on the 10th and still open on the 15th gives "5"; paid on the 8th gives "-2", the minus sign
// meaning paid early. The text is empty when there is no due date, or when a settled document has
// no payment date.
QString HistoricoRelatorio::atraso(const QDate &hoje, bool baixado, const QDate &vencimento, const QDate &pagamento)
{
    const QDate ate = baixado ? pagamento : hoje;
    if (!vencimento.isValid() || !ate.isValid())
        return QString();
    return QString::number(vencimento.daysTo(ate));
}

// Clears receivables and cheques together, because the salesperson history adds the two into one
// client total. The client history calls this once per run, the salesperson history before each
// client.
void HistoricoRelatorio::zeraTotaisDocumentos()
{
    rec_ = TotaisRec();
    ch_ = TotaisCh();
}

// Builds the client band in two groups: the first row, with code and name, and all the rest, which
// goes to extrasCliente_ so that a short form can switch it off. The salesperson fields are
// optional because the salesperson history shows them in its page header instead.
void HistoricoRelatorio::criaBlocoCliente(bool comVendedor)
{
    db::DataSet *cli = FModulePA->IBDSCliente;
    QRBndCliente = criaBanda(TipoBanda::Detalhe, QStringLiteral("QRBndCliente"), 10);
    Banda *b = QRBndCliente;
    Moldura &m = b->moldura();
    m.topo = m.base = m.esquerda = m.direita = true;

    // The two counts mark where the first row ends. Three elements are added between them, so
    // fixos is 3. An element that must stay in the short form has to be added before the second
    // count; one added after it is hidden with the extras.
    const int antes = b->elementos().size();
    RotuloBanda(b, EstiloHistorico, QStringLiteral("QRLblCliente"), 4, 2, 60, QStringLiteral("Cliente"));
    CampoBanda(b, EstiloHistorico, QStringLiteral("QRDBTxtCodigo"), 64, 2, 60, cli, QStringLiteral("CODIGO"));
    CampoBanda(b, EstiloHistorico, QStringLiteral("QRDBTxtNome"), 124, 2, 400, cli, QStringLiteral("NOME"));
    const int fixos = b->elementos().size() - antes;

    // The first row sits at 2, and each further row is one Linha lower: 17, 32, 47, 62, 77 and 92
    // for the observation. The last step leaves y at 107, which gives a band height of 110.
    double y = 2 + Linha;
    RotuloBanda(b, EstiloHistorico, QStringLiteral("QRLblTipo"), 4, y, 60, QStringLiteral("Tipo"));
    CampoBanda(b, EstiloHistorico, QStringLiteral("QRDBTxtTipo"), 64, y, 120, cli, QStringLiteral("TIPO"));
    if (comVendedor) {
        RotuloBanda(b, EstiloHistorico, QStringLiteral("QRLblCodVend"), 192, y, 76, QStringLiteral("Cód. Vendedor"));
        CampoBanda(b, EstiloHistorico, QStringLiteral("QRDBTxtCodVend"), 272, y, 50, cli, QStringLiteral("CODVEND"));
        RotuloBanda(b, EstiloHistorico, QStringLiteral("QRLblVend"), 330, y, 50, QStringLiteral("Vendedor"));
        CampoBanda(b, EstiloHistorico, QStringLiteral("QRDBTxtVend"), 380, y, 300, cli, QStringLiteral("VEND"));
    }
    y += Linha;
    RotuloBanda(b, EstiloHistorico, QStringLiteral("QRLblEnder"), 4, y, 60, QStringLiteral("Endereço"));
    CampoBanda(b, EstiloHistorico, QStringLiteral("QRDBTxtEnder"), 64, y, 300, cli, QStringLiteral("ENDER"));
    RotuloBanda(b, EstiloHistorico, QStringLiteral("QRLblComp"), 380, y, 40, QStringLiteral("Compl."));
    CampoBanda(b, EstiloHistorico, QStringLiteral("QRDBTxtComp"), 420, y, 290, cli, QStringLiteral("COMP"));
    y += Linha;
    RotuloBanda(b, EstiloHistorico, QStringLiteral("QRLblCidade"), 4, y, 60, QStringLiteral("Cidade"));
    CampoBanda(b, EstiloHistorico, QStringLiteral("QRDBTxtCidade"), 64, y, 250, cli, QStringLiteral("CIDADE"));
    CampoBanda(b, EstiloHistorico, QStringLiteral("QRDBTxtUF"), 320, y, 30, cli, QStringLiteral("UF"));
    RotuloBanda(b, EstiloHistorico, QStringLiteral("QRLblCEP"), 380, y, 40, QStringLiteral("CEP"));
    CampoBanda(b, EstiloHistorico, QStringLiteral("QRDBTxtCEP"), 420, y, 100, cli, QStringLiteral("CEP"));
    y += Linha;
    RotuloBanda(b, EstiloHistorico, QStringLiteral("QRLblFone"), 4, y, 60, QStringLiteral("Fone"));
    CampoBanda(b, EstiloHistorico, QStringLiteral("QRDBTxtFone"), 64, y, 120, cli, QStringLiteral("FONE"));
    RotuloBanda(b, EstiloHistorico, QStringLiteral("QRLblFax"), 200, y, 30, QStringLiteral("Fax"));
    CampoBanda(b, EstiloHistorico, QStringLiteral("QRDBTxtFax"), 230, y, 120, cli, QStringLiteral("FAX"));
    RotuloBanda(b, EstiloHistorico, QStringLiteral("QRLblCel"), 380, y, 40, QStringLiteral("Cell"));
    CampoBanda(b, EstiloHistorico, QStringLiteral("QRDBTxtCel"), 420, y, 120, cli, QStringLiteral("CEL"));
    y += Linha;
    RotuloBanda(b, EstiloHistorico, QStringLiteral("QRLblLimite"), 4, y, 90, QStringLiteral("Limite de Crédito"));
    CampoBanda(b, EstiloHistorico, QStringLiteral("QRDBTxtLimite"), 94, y, 120, cli, QStringLiteral("LIMITE"), Moeda);
    y += Linha;
    RotuloBanda(b, EstiloHistorico, QStringLiteral("QRLblObs"), 4, y, 64, QStringLiteral("Observação"));
    CampoBD *obs = CampoBanda(b, EstiloHistorico, QStringLiteral("QRDBTxtObs"), 72, y, 642, cli, QStringLiteral("OBS"));
    // The observation can be longer than one row, so it wraps and stretches instead of being cut
    // at the field width.
    obs->defineQuebraLinha(true);
    obs->defineEstica(true);
    y += Linha;
    // Kept in a member because the client history shrinks the band for the short form and needs
    // this value to restore it.
    alturaCliente_ = y + 3;
    b->defineAltura(alturaCliente_);

    // Taken after the last element is added, so that the list is complete; the loop then skips
    // whatever was there before this method and the three elements of the first row.
    const QList<Elemento *> todos = b->elementos();
    for (int i = antes + fixos; i < todos.size(); ++i)
        extrasCliente_ << todos.at(i);
}

void HistoricoRelatorio::criaSecoesDocumentos(bool chequeCompleto)
{
    TFModuleRel &mr = CriaModuloRel();
    // Receivables come before cheques in both reports, and the salesperson history adds its client
    // totals after this call for the same reason of order.
    criaSecaoRecebimentos(mr.IBDSRec, mr.IBDSRecPC);
    criaSecaoCheques(mr.IBDSRCh, chequeCompleto);
}

// The receivables: a line per document, its partial payments under it, the totals.
void HistoricoRelatorio::criaSecaoRecebimentos(db::DataSet *rec, db::DataSet *pc)
{
    const auto dir = Alinhamento::Direita;
    const double yc = 8;
    QRSubDetRec = criaSubDetalhe(QStringLiteral("QRSubDetRec"), Linha, rec);
    // The captions here and the fields of the detail band below repeat the same positions and
    // widths by hand, so a column has to be moved in both. The last column ends at 635 + 83 = 718,
    // and so does the last total of the footer, at 560 + 158.
    Banda *cab = QRSubDetRec->criaCabecalho(QStringLiteral("QRBndCabRec"), Linha + 10);
    cab->moldura().base = true;
    // Columns: document number, type, three dates, net value, settled, paid, days late,
    // paid on account, remainder; each header as wide as its caption.
    RotuloBanda(cab, EstiloHistorico, QStringLiteral("QRLblRecCodigo"), 0, yc, 120, QStringLiteral("Nº do Documento"));
    RotuloBanda(cab, EstiloHistorico, QStringLiteral("QRLblRecTipo"), 122, yc, 48, QStringLiteral("Tipo"));
    RotuloBanda(cab, EstiloHistorico, QStringLiteral("QRLblRecDtCad"), 172, yc, 66, QStringLiteral("Dt. Cadastro"));
    RotuloBanda(cab, EstiloHistorico, QStringLiteral("QRLblRecDtPgto"), 240, yc, 54, QStringLiteral("Dt. Pgto."));
    RotuloBanda(cab, EstiloHistorico, QStringLiteral("QRLblRecDtVenc"), 296, yc, 54, QStringLiteral("Dt. Venc."));
    RotuloBanda(cab, EstiloHistorico, QStringLiteral("QRLblRecVrLiq"), 352, yc, 64, QStringLiteral("Valor Liq."), dir);
    RotuloBanda(cab, EstiloHistorico, QStringLiteral("QRLblRecBaixa"), 420, yc, 32, QStringLiteral("Baixa"));
    RotuloBanda(cab, EstiloHistorico, QStringLiteral("QRLblRecVrPgto"), 454, yc, 64, QStringLiteral("Vr. Pago"), dir);
    RotuloBanda(cab, EstiloHistorico, QStringLiteral("QRLblRecAtraso"), 520, yc, 38, QStringLiteral("Atraso"), dir);
    RotuloBanda(cab, EstiloHistorico, QStringLiteral("QRLblRecVrConta"), 560, yc, 73, QStringLiteral("Total p/Conta"),
                dir);
    RotuloBanda(cab, EstiloHistorico, QStringLiteral("QRLblRecRestante"), 635, yc, 83, QStringLiteral("Vr. Restante"),
                dir);

    // A document number of twenty digits shows whole.
    Banda *d = QRSubDetRec;
    CampoBanda(d, EstiloHistorico, QStringLiteral("QRDBTxtRecCodigo"), 0, 0, 120, rec, QStringLiteral("CODIGO"));
    CampoBanda(d, EstiloHistorico, QStringLiteral("QRDBTxtRecTipo"), 122, 0, 48, rec, QStringLiteral("TIPO"));
    CampoBanda(d, EstiloHistorico, QStringLiteral("QRDBTxtRecDtCad"), 172, 0, 66, rec, QStringLiteral("DTCAD"));
    CampoBanda(d, EstiloHistorico, QStringLiteral("QRDBTxtRecDtPgto"), 240, 0, 54, rec, QStringLiteral("DTPGTO"));
    CampoBanda(d, EstiloHistorico, QStringLiteral("QRDBTxtRecDtVenc"), 296, 0, 54, rec, QStringLiteral("DTVENC"));
    CampoBanda(d, EstiloHistorico, QStringLiteral("QRDBTxtRecVrLiq"), 352, 0, 64, rec, QStringLiteral("VRLIQ"), Moeda,
               dir);
    CampoBanda(d, EstiloHistorico, QStringLiteral("QRDBTxtRecBaixa"), 420, 0, 32, rec, QStringLiteral("BAIXA"));
    CampoBanda(d, EstiloHistorico, QStringLiteral("QRDBTxtRecVrPgto"), 454, 0, 64, rec, QStringLiteral("VRPGTO"),
               Moeda, dir);
    // Evaluated for the row being printed. The dataset pointer is captured by value because the
    // local parameter is gone by the time the report runs.
    ExpressaoBanda(d, EstiloHistorico, QStringLiteral("QRExprRecAtraso"), 520, 0, 38, [rec] {
        return atraso(HojeLocal(), baixado(rec), rec->campo(QStringLiteral("DTVENC")).asDate(),
                      rec->campo(QStringLiteral("DTPGTO")).asDate());
    }, dir);
    CampoBanda(d, EstiloHistorico, QStringLiteral("QRDBTxtRecVrConta"), 560, 0, 73, rec, QStringLiteral("VRCONTA"),
               Moeda, dir);
    // Worked out by the same function that feeds the total, so the column and "Total Aberto"
    // cannot drift apart.
    ExpressaoBanda(d, EstiloHistorico, QStringLiteral("QRExprRecRestante"), 635, 0, 83,
                   [rec] { return restante(rec).formata(Moeda); }, dir);
    // Adding after the print keeps lines that were not printed out of the totals, and the dataset
    // still stands on the row just printed. An open row with VALOR 100.00, VRLIQ 95.00, no VRPGTO
    // and VRCONTA 30.00 adds 95.00 net, nothing paid, 30.00 on account and 70.00 remaining.
    d->defineDepoisImprimir([this, rec](Banda &, bool impressa) {
        if (!impressa)
            return;
        ++rec_.quantidade;
        rec_.liquido += fixo(rec, "VRLIQ");
        rec_.pago += fixo(rec, "VRPGTO");
        rec_.conta += fixo(rec, "VRCONTA");
        rec_.restante += restante(rec);
    });

    // Partial payments, under the receivable they belong to.
    QRSubDetRecPC = criaSubDetalhe(QStringLiteral("QRSubDetRecPC"), Linha, pc, QRSubDetRec);
    RotuloBanda(QRSubDetRecPC, EstiloHistorico, QStringLiteral("QRLblRecPCData"), 82, 0, 30, QStringLiteral("Data"));
    CampoBanda(QRSubDetRecPC, EstiloHistorico, QStringLiteral("QRDBTxtRecPCData"), 112, 0, 60, pc,
               QStringLiteral("DATA"));
    RotuloBanda(QRSubDetRecPC, EstiloHistorico, QStringLiteral("QRLblRecPCValor"), 180, 0, 110,
                QStringLiteral("Valor dado por conta"));
    CampoBanda(QRSubDetRecPC, EstiloHistorico, QStringLiteral("QRDBTxtRecPCValor"), 290, 0, 80, pc,
               QStringLiteral("VALOR"), Moeda, dir);

    // The expressions read rec_ through this when the footer prints, after the detail lines have
    // been added; they hold no copy from the time of construction.
    Banda *tot = QRSubDetRec->criaRodape(QStringLiteral("QRBndTotalRec"), Linha + 6);
    tot->moldura().topo = true;
    ExpressaoBanda(tot, EstiloHistorico, QStringLiteral("QRExprRecQt"), 0, 3, 110,
              [this] { return QStringLiteral("Total Doc. : ") + QString::number(rec_.quantidade); }, Alinhamento::Esquerda, true);
    ExpressaoBanda(tot, EstiloHistorico, QStringLiteral("QRExprRecLiq"), 110, 3, 150,
              [this] { return QStringLiteral("Total Liq. : ") + rec_.liquido.formata(Moeda); }, Alinhamento::Esquerda, true);
    ExpressaoBanda(tot, EstiloHistorico, QStringLiteral("QRExprRecPgto"), 260, 3, 150,
              [this] { return QStringLiteral("Total Pgto. : ") + rec_.pago.formata(Moeda); }, Alinhamento::Esquerda, true);
    ExpressaoBanda(tot, EstiloHistorico, QStringLiteral("QRExprRecConta"), 410, 3, 150,
              [this] { return QStringLiteral("Total p/Conta : ") + rec_.conta.formata(Moeda); }, Alinhamento::Esquerda, true);
    ExpressaoBanda(tot, EstiloHistorico, QStringLiteral("QRExprRecAberto"), 560, 3, 158,
              [this] { return QStringLiteral("Total Aberto : ") + rec_.restante.formata(Moeda); }, Alinhamento::Esquerda, true);
}

// The cheques: a line per cheque, the totals (the paid and open ones apart when complete).
void HistoricoRelatorio::criaSecaoCheques(db::DataSet *ch, bool chequeCompleto)
{
    const auto dir = Alinhamento::Direita;
    const double yc = 8;
    QRSubDetRCh = criaSubDetalhe(QStringLiteral("QRSubDetRCh"), Linha, ch);
    Banda *cab = QRSubDetRCh->criaCabecalho(QStringLiteral("QRBndCabRCh"), Linha + 10);
    cab->moldura().base = true;
    RotuloBanda(cab, EstiloHistorico, QStringLiteral("QRLblRChCheque"), 0, yc, 60, QStringLiteral("Nº Cheque"));
    RotuloBanda(cab, EstiloHistorico, QStringLiteral("QRLblRChBaixa"), 62, yc, 40, QStringLiteral("Baixa"));
    RotuloBanda(cab, EstiloHistorico, QStringLiteral("QRLblRChBanco"), 102, yc, 40, QStringLiteral("Banco"));
    RotuloBanda(cab, EstiloHistorico, QStringLiteral("QRLblRChConta"), 142, yc, 80, QStringLiteral("Nº Conta"));
    RotuloBanda(cab, EstiloHistorico, QStringLiteral("QRLblRChDtCad"), 222, yc, 70, QStringLiteral("Dt. Cadastro"));
    RotuloBanda(cab, EstiloHistorico, QStringLiteral("QRLblRChData"), 292, yc, 70, QStringLiteral("Dt. Cheque"));
    RotuloBanda(cab, EstiloHistorico, QStringLiteral("QRLblRChValor"), 362, yc, 80, QStringLiteral("Vr. Cheque"), dir);
    RotuloBanda(cab, EstiloHistorico, QStringLiteral("QRLblRChDevol"), 452, yc, 60, QStringLiteral("Devolvido"));
    RotuloBanda(cab, EstiloHistorico, QStringLiteral("QRLblRChRep"), 512, yc, 60, QStringLiteral("Repassado"));
    Banda *d = QRSubDetRCh;
    CampoBanda(d, EstiloHistorico, QStringLiteral("QRDBTxtRChCheque"), 0, 0, 60, ch, QStringLiteral("CHEQUE"));
    CampoBanda(d, EstiloHistorico, QStringLiteral("QRDBTxtRChBaixa"), 62, 0, 40, ch, QStringLiteral("BAIXA"));
    CampoBanda(d, EstiloHistorico, QStringLiteral("QRDBTxtRChBanco"), 102, 0, 40, ch, QStringLiteral("CODBANCO"));
    CampoBanda(d, EstiloHistorico, QStringLiteral("QRDBTxtRChConta"), 142, 0, 80, ch, QStringLiteral("CONTA"));
    CampoBanda(d, EstiloHistorico, QStringLiteral("QRDBTxtRChDtCad"), 222, 0, 70, ch, QStringLiteral("DTCAD"));
    CampoBanda(d, EstiloHistorico, QStringLiteral("QRDBTxtRChData"), 292, 0, 70, ch, QStringLiteral("DATA"));
    CampoBanda(d, EstiloHistorico, QStringLiteral("QRDBTxtRChValor"), 362, 0, 80, ch, QStringLiteral("VALOR"), Moeda,
               dir);
    CampoBanda(d, EstiloHistorico, QStringLiteral("QRDBTxtRChDevol"), 452, 0, 60, ch, QStringLiteral("DEVOL"));
    CampoBanda(d, EstiloHistorico, QStringLiteral("QRDBTxtRChRep"), 512, 0, 60, ch, QStringLiteral("REP"));
    // Each printed cheque goes into the total and into exactly one of paid or open, so paid plus
    // open equals the total. A settled cheque of 100.00 and an open one of 50.00 give 150.00,
    // 100.00 and 50.00.
    d->defineDepoisImprimir([this, ch](Banda &, bool impressa) {
        if (!impressa)
            return;
        const Fixo valor = fixo(ch, "VALOR");
        ++ch_.quantidade;
        ch_.total += valor;
        if (baixado(ch))
            ch_.pago += valor;
        else
            ch_.aberto += valor;
    });

    Banda *tot = QRSubDetRCh->criaRodape(QStringLiteral("QRBndTotalRCh"), Linha + 6);
    tot->moldura().topo = true;
    ExpressaoBanda(tot, EstiloHistorico, QStringLiteral("QRExprRChQt"), 0, 3, 120,
              [this] { return QStringLiteral("Total Cheque : ") + QString::number(ch_.quantidade); }, Alinhamento::Esquerda,
              true);
    // The complete footer has the total, the paid and the open amounts side by side. The short one
    // prints the bare total at 362 with width 80, the place of the value column, so that it stands
    // under the amounts it sums.
    if (chequeCompleto) {
        ExpressaoBanda(tot, EstiloHistorico, QStringLiteral("QRExprRChTotal"), 120, 3, 160,
                  [this] { return QStringLiteral("Total Ger. : ") + ch_.total.formata(Moeda); }, Alinhamento::Esquerda, true);
        ExpressaoBanda(tot, EstiloHistorico, QStringLiteral("QRExprRChPgto"), 290, 3, 160,
                  [this] { return QStringLiteral("Total Pgto. : ") + ch_.pago.formata(Moeda); }, Alinhamento::Esquerda, true);
        ExpressaoBanda(tot, EstiloHistorico, QStringLiteral("QRExprRChAberto"), 460, 3, 170,
                  [this] { return QStringLiteral("Total Aberto : ") + ch_.aberto.formata(Moeda); }, Alinhamento::Esquerda,
                  true);
    } else {
        ExpressaoBanda(tot, EstiloHistorico, QStringLiteral("QRExprRChTotal"), 362, 3, 80, [this] { return ch_.total.formata(Moeda); }, dir,
                  true);
    }
}

// ---------------------------------------------------------------------------------------

TFRClHist::TFRClHist(QObject *dono)
    : HistoricoRelatorio(dono, QStringLiteral("FRClHist"), QStringLiteral("Histórico do Cliente"))
{
    TFModuleRel &mr = CriaModuloRel();
    db::DataSet *ped = mr.IBDSPAPed;
    db::DataSet *item = mr.IBDSPAPedItem;
    const auto dir = Alinhamento::Direita;

    // A child of the title band, so the period goes with the report title. Its text comes from
    // definePeriodo at print time.
    Banda *periodo = TitleBandPadrao->criaFilha(QStringLiteral("QRChildBandPeriodo"), Linha + 4);
    ExpressaoBanda(periodo, EstiloHistorico, QStringLiteral("QRLblPeriodo"), 0, 2, 400, [this] { return periodo_; }, Alinhamento::Esquerda,
              true);

    criaBlocoCliente(true);
    // Sintetico is read before each client band, so the caller may set it after construction. Both
    // the elements and the height are set in either case, which lets one report object print the
    // short form and then the full one. The short band is 15 + 4 = 19 high, the full one 110;
    // hiding the elements without changing the height would leave a blank block.
    QRBndCliente->defineAntesImprimir([this](Banda &b, bool &) {
        for (QObject *o : std::as_const(extrasCliente_))
            if (auto *e = qobject_cast<Elemento *>(o))
                e->defineHabilitado(!Sintetico);
        b.defineAltura(Sintetico ? Linha + 4 : alturaCliente_);
    });

    // Orders, each with its items, and their totals.
    QRSubDetPedido = criaSubDetalhe(QStringLiteral("QRSubDetPedido"), 2 * Linha + 10, ped);
    // The captions stand on the detail band itself, not in a header, so they are repeated with
    // each order, whose items separate it from the next. Captions at 6 and values at 21 fit in the
    // band height of 2 * 15 + 10 = 40.
    Banda *p = QRSubDetPedido;
    p->moldura().topo = true;
    RotuloBanda(p, EstiloHistorico, QStringLiteral("QRLblPedCodigo"), 0, 6, 70, QStringLiteral("Pedido"));
    RotuloBanda(p, EstiloHistorico, QStringLiteral("QRLblPedDtPedido"), 80, 6, 70, QStringLiteral("Dt. Pedido"));
    RotuloBanda(p, EstiloHistorico, QStringLiteral("QRLblPedVrBruto"), 160, 6, 90, QStringLiteral("Vr. Bruto"), dir);
    RotuloBanda(p, EstiloHistorico, QStringLiteral("QRLblPedVrLiq"), 260, 6, 90, QStringLiteral("Vr. Líq."), dir);
    RotuloBanda(p, EstiloHistorico, QStringLiteral("QRLblPedPgto"), 370, 6, 200, QStringLiteral("Forma de Pagamento"));
    const double yv = 6 + Linha;
    CampoBanda(p, EstiloHistorico, QStringLiteral("QRDBTxtPedCodigo"), 0, yv, 70, ped, QStringLiteral("CODIGO"));
    CampoBanda(p, EstiloHistorico, QStringLiteral("QRDBTxtPedDtPedido"), 80, yv, 70, ped, QStringLiteral("DTPEDIDO"));
    CampoBanda(p, EstiloHistorico, QStringLiteral("QRDBTxtPedVrBruto"), 160, yv, 90, ped, QStringLiteral("VRBRUTO"),
               Moeda, dir);
    CampoBanda(p, EstiloHistorico, QStringLiteral("QRDBTxtPedVrLiq"), 260, yv, 90, ped, QStringLiteral("VRLIQ"), Moeda,
               dir);
    CampoBanda(p, EstiloHistorico, QStringLiteral("QRDBTxtPedPgto"), 370, yv, 200, ped, QStringLiteral("PGTO"));
    // Counts and sums the order values as they stand on the order row; the items printed under it
    // are not added up here.
    p->defineDepoisImprimir([this, ped](Banda &, bool impressa) {
        if (!impressa)
            return;
        ++ped_.quantidade;
        ped_.bruto += fixo(ped, "VRBRUTO");
        ped_.liquido += fixo(ped, "VRLIQ");
    });

    // Nested in the order band, so the items and their header print under the order they belong
    // to.
    QRSubDetItem = criaSubDetalhe(QStringLiteral("QRSubDetItem"), Linha, item, QRSubDetPedido);
    Banda *cab = QRSubDetItem->criaCabecalho(QStringLiteral("QRBndCabItem"), Linha + 2);
    RotuloBanda(cab, EstiloHistorico, QStringLiteral("QRLblItemProd"), 20, 1, 280, QStringLiteral("Produto"));
    RotuloBanda(cab, EstiloHistorico, QStringLiteral("QRLblItemCor"), 300, 1, 40, QStringLiteral("Cor"));
    RotuloBanda(cab, EstiloHistorico, QStringLiteral("QRLblItemTipo"), 340, 1, 40, QStringLiteral("Tipo"));
    RotuloBanda(cab, EstiloHistorico, QStringLiteral("QRLblItemQuant"), 380, 1, 70, QStringLiteral("Quant."), dir);
    RotuloBanda(cab, EstiloHistorico, QStringLiteral("QRLblItemVrLiq"), 450, 1, 90, QStringLiteral("Vr. Líq."), dir);
    RotuloBanda(cab, EstiloHistorico, QStringLiteral("QRLblItemVrTotal"), 540, 1, 100, QStringLiteral("Vr. Total"),
                dir);
    // The quantity of an item is spread over the columns QT1 to QT15, which the select text of the
    // item dataset must supply. Nulls count as zero: 2 in QT1, 1.5 in QT3 and nothing elsewhere
    // give 3.5. The temporary byte array behind constData() lives until the call to fixo returns,
    // so the pointer stays valid there.
    auto quantidade = [item] {
        Fixo q;
        for (int i = 1; i <= 15; ++i)
            q += fixo(item, QStringLiteral("QT%1").arg(i).toLatin1().constData());
        return q;
    };
    Banda *it = QRSubDetItem;
    // The code whole, the name after it as far as the room allows.
    ExpressaoBanda(it, EstiloHistorico, QStringLiteral("QRExprItemProd"), 20, 0, 280,
              [item] { return texto(item, "CODPROD") + QStringLiteral("-") + texto(item, "PROD"); })
        ->defineCortaNoCaractere(true);
    CampoBanda(it, EstiloHistorico, QStringLiteral("QRDBTxtItemCor"), 300, 0, 40, item, QStringLiteral("CODCOR"));
    CampoBanda(it, EstiloHistorico, QStringLiteral("QRDBTxtItemTipo"), 340, 0, 40, item, QStringLiteral("CODTIPO"));
    // The lambda is captured by value here and in the line total. A reference would point to a
    // local variable that is gone once the constructor returns.
    ExpressaoBanda(it, EstiloHistorico, QStringLiteral("QRExprItemQuant"), 380, 0, 70,
                   [quantidade] { return quantidade().paraTexto(); }, dir);
    CampoBanda(it, EstiloHistorico, QStringLiteral("QRDBTxtItemVrLiq"), 450, 0, 90, item, QStringLiteral("VRLIQ"),
               Moeda, dir);
    // The full quantity times the net unit value, rounded to two places after the multiplication:
    // 3.5 at 12.50 gives 43.75.
    ExpressaoBanda(it, EstiloHistorico, QStringLiteral("QRExprItemVrTotal"), 540, 0, 100,
              [quantidade, item] { return (quantidade() * fixo(item, "VRLIQ")).arredonda(2).paraTexto(2); }, dir);

    // The footer of the orders, not of the items: it closes the whole order section, and its two
    // amounts stand under the gross and net columns at 160 and 260.
    Banda *tot = QRSubDetPedido->criaRodape(QStringLiteral("QRBndTotalPedido"), Linha + 6);
    tot->moldura().topo = true;
    ExpressaoBanda(tot, EstiloHistorico, QStringLiteral("QRExprPedQt"), 0, 3, 150,
              [this] { return QStringLiteral("Total Pedido : ") + QString::number(ped_.quantidade); },
              Alinhamento::Esquerda, true);
    ExpressaoBanda(tot, EstiloHistorico, QStringLiteral("QRExprPedBruto"), 160, 3, 90,
                   [this] { return ped_.bruto.formata(Moeda); }, dir, true);
    ExpressaoBanda(tot, EstiloHistorico, QStringLiteral("QRExprPedLiq"), 260, 3, 90,
                   [this] { return ped_.liquido.formata(Moeda); }, dir, true);

    // The short cheque footer, with the count and the total but no split into paid and open.
    criaSecoesDocumentos(false);
}

void TFRClHist::antesImprimir(bool &imprime)
{
    HistoricoRelatorio::antesImprimir(imprime);
    // The totals live in the report object, so a second run of the same object would go on from
    // the first one's sums without this. Here they cover the whole run and are not cleared between
    // clients.
    ped_ = TotaisPed();
    zeraTotaisDocumentos();
}

// ---------------------------------------------------------------------------------------

TFRFuncHist::TFRFuncHist(QObject *dono)
    : HistoricoRelatorio(dono, QStringLiteral("FRFuncHist"), QStringLiteral("Histórico do Vendedor"))
{
    db::DataSet *cli = FModulePA->IBDSCliente;
    // The title band is off in this report. Period and salesperson go into a child of the page
    // header instead, so they are repeated on each page.
    TitleBandPadrao->defineHabilitada(false);

    Banda *cab = PageHeaderBandPadrao->criaFilha(QStringLiteral("QRChildBandCabecalho"), Linha + 6);
    ExpressaoBanda(cab, EstiloHistorico, QStringLiteral("QRLblPeriodo"), 0, 3, 250, [this] { return periodo_; },
                   Alinhamento::Esquerda, true);
    RotuloBanda(cab, EstiloHistorico, QStringLiteral("QRLblCodVend"), 256, 3, 76, QStringLiteral("Cód. Vendedor"));
    // Taken from the current client row. This holds for the whole report because the clients
    // selected all have the same salesperson.
    CampoBanda(cab, EstiloHistorico, QStringLiteral("QRDBTxtCodVend"), 336, 3, 50, cli, QStringLiteral("CODVEND"));
    RotuloBanda(cab, EstiloHistorico, QStringLiteral("QRLblVend"), 390, 3, 50, QStringLiteral("Vendedor"));
    CampoBanda(cab, EstiloHistorico, QStringLiteral("QRDBTxtVend"), 440, 3, 278, cli, QStringLiteral("VEND"));

    criaBlocoCliente(false);
    // A client with no document in the selection takes no space; one with documents
    // begins on a page of its own.
    QRBndCliente->defineAntesImprimir([this](Banda &b, bool &imprime) {
        // The answer is kept in a member because the spacing band and the client totals below ask
        // for it too. It depends on the receivable and cheque datasets being bound to the client,
        // so that they hold this client's rows by now.
        clienteAtual_ = clienteComDocumentos();
        // Cleared before the client's first document prints, so the section footers and the client
        // totals cover this client alone.
        zeraTotaisDocumentos();
        imprime = clienteAtual_;
        if (clienteAtual_) {
            b.defineForcaNovaPagina(true);
            // Counts the clients that were printed, not those read; the summary band tests it at
            // the end.
            ++QtClienteImpresso;
        }
    });
    Banda *espaco = QRBndCliente->criaFilha(QStringLiteral("QRChildBandEspaco"), 8);
    // Follows the client band, so a skipped client leaves no stray gap behind.
    espaco->defineAntesImprimir([this](Banda &, bool &imprime) { imprime = clienteAtual_; });

    criaSecoesDocumentos(true);

    // The client's totals, after its receivables and cheques.
    QRSubDetTotalCliente = criaSubDetalhe(QStringLiteral("QRSubDetTotalCliente"), Linha + 8, nullptr);
    Banda *t = QRSubDetTotalCliente;
    t->moldura().topo = true;
    t->moldura().base = true;
    ExpressaoBanda(t, EstiloHistorico, QStringLiteral("QRExprCliQt"), 0, 4, 160, [this] {
        return QStringLiteral("Total Doc. e Cheque : ") + QString::number(rec_.quantidade + ch_.quantidade);
    }, Alinhamento::Esquerda, true);
    // Net value of the receivables plus all cheques, settled or open: 300.00 and 150.00 give
    // 450.00.
    ExpressaoBanda(t, EstiloHistorico, QStringLiteral("QRExprCliTotal"), 160, 4, 180, [this] {
        return QStringLiteral("Total Ger. : ") + (rec_.liquido + ch_.total).formata(QStringLiteral("###,###,##0.00"));
    }, Alinhamento::Esquerda, true);
    // Counts VRPGTO and the settled cheques; amounts paid on account are not in it. A receivable
    // of 100.00 with 30.00 on account and no VRPGTO therefore shows 100.00 in total, 0.00 paid and
    // 70.00 open, so paid and open need not add up to the total.
    ExpressaoBanda(t, EstiloHistorico, QStringLiteral("QRExprCliPgto"), 340, 4, 180, [this] {
        return QStringLiteral("Total Pgto. : ") + (rec_.pago + ch_.pago).formata(QStringLiteral("###,###,##0.00"));
    }, Alinhamento::Esquerda, true);
    ExpressaoBanda(t, EstiloHistorico, QStringLiteral("QRExprCliAberto"), 520, 4, 198, [this] {
        return QStringLiteral("Total Aberto : ") + (rec_.restante + ch_.aberto).formata(QStringLiteral("###,###,##0.00"));
    }, Alinhamento::Esquerda, true);
    // Without this test a client skipped above would still print a line of zero totals.
    t->defineAntesImprimir([this](Banda &, bool &imprime) { imprime = clienteAtual_; });

    Banda *sumario = criaBanda(TipoBanda::Sumario, QStringLiteral("QRBndSumario"), Linha + 10);
    Rotulo *nenhum = sumario->criaRotulo(QStringLiteral("QRLblNenhumCliente"), QRectF(0, 5, 500, Linha),
                                         QStringLiteral("Não existe cliente com os dados informados na cosulta"));
    nenhum->defineFonte(FonteRelatorio(QStringLiteral("Arial"), 10, true, true));
    // The message appears when the run has gone through the clients and printed none, including
    // the case where the selection held no client at all.
    sumario->defineAntesImprimir([this](Banda &, bool &imprime) { imprime = QtClienteImpresso == 0; });
}

// One receivable or one cheque is enough. Partial payments are not asked about, since they print
// under a receivable. When both datasets are closed the answer is false for every client, and the
// report ends with the summary message.
bool TFRFuncHist::clienteComDocumentos() const
{
    const TFModuleRel &mr = CriaModuloRel();
    return temLinhas(mr.IBDSRec) || temLinhas(mr.IBDSRCh);
}

void TFRFuncHist::antesImprimir(bool &imprime)
{
    HistoricoRelatorio::antesImprimir(imprime);
    // Left over from an earlier run, the count would keep the summary message from printing when
    // the new run finds no client.
    QtClienteImpresso = 0;
    clienteAtual_ = false;
    zeraTotaisDocumentos();
    // Repeats the constructor's setting at the start of a run, after the base method, so the title
    // stays off even if it was enabled in between.
    if (TitleBandPadrao)
        TitleBandPadrao->defineHabilitada(false);
}

} // namespace vx
