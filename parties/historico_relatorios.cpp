#include "parties/historico_relatorios.h"

#include "core/db/campo.h"
#include "core/db/dataset.h"
#include "core/modulos/modulos.h"
#include "core/relogio.h"
#include "parties/historico_modulorel.h"
#include "reporting/fontes.h"

namespace vx {

using namespace rel;

namespace {

constexpr double Linha = 15;
const QString Moeda = QStringLiteral("###,###,##0.00");

QFont fonte(bool negrito = false, bool italico = false)
{
    return fonteRelatorio(QStringLiteral("Arial"), 8, negrito, italico);
}

Rotulo *rotulo(Banda *b, const QString &nome, double x, double y, double largura, const QString &texto,
               Alinhamento a = Alinhamento::Esquerda)
{
    Rotulo *r = b->criaRotulo(nome, QRectF(x, y, largura, Linha), texto);
    r->defineFonte(fonte(true));
    r->defineAlinhamento(a);
    return r;
}

CampoBD *campo(Banda *b, const QString &nome, double x, double y, double largura, db::FonteDados *f,
               const QString &coluna, const QString &formato = QString(), Alinhamento a = Alinhamento::Esquerda)
{
    CampoBD *c = b->criaCampo(nome, QRectF(x, y, largura, Linha), f, coluna, formato);
    c->defineFonte(fonte());
    c->defineAlinhamento(a);
    return c;
}

Expressao *expressao(Banda *b, const QString &nome, double x, double y, double largura, std::function<QString()> f,
                     Alinhamento a = Alinhamento::Esquerda, bool negrito = false)
{
    Expressao *e = b->criaExpressao(nome, QRectF(x, y, largura, Linha), std::move(f));
    e->defineFonte(fonte(negrito));
    e->defineAlinhamento(a);
    return e;
}

Fixo fixo(db::DataSet *ds, const char *coluna)
{
    const db::Campo &c = ds->campo(QString::fromLatin1(coluna));
    return c.isNull() ? Fixo() : c.asFixo();
}

QString texto(db::DataSet *ds, const char *coluna)
{
    return ds->campo(QString::fromLatin1(coluna)).asString();
}

bool baixado(db::DataSet *ds)
{
    return texto(ds, "BAIXA") == QLatin1String("Sim");
}

// The remainder of the receivable current in ds.
Fixo restante(db::DataSet *ds)
{
    return baixado(ds) ? Fixo() : fixo(ds, "VALOR") - fixo(ds, "VRCONTA");
}

bool temLinhas(db::DataSet *ds)
{
    return ds->active() && !ds->isEmpty();
}

} // namespace

HistoricoRelatorio::HistoricoRelatorio(QObject *dono, const QString &nome, const QString &titulo)
    : TFRPadraoRel(dono, nome)
{
    criaModuloRel();
    defineTitulo(titulo);
    defineFonteDados(FModulePA ? FModulePA->IBDSCliente : nullptr);
}

void HistoricoRelatorio::definePeriodo(const QString &periodo)
{
    periodo_ = periodo;
}

QString HistoricoRelatorio::atraso(const QDate &hoje, bool baixado, const QDate &vencimento, const QDate &pagamento)
{
    const QDate ate = baixado ? pagamento : hoje;
    if (!vencimento.isValid() || !ate.isValid())
        return QString();
    return QString::number(vencimento.daysTo(ate));
}

void HistoricoRelatorio::zeraTotaisDocumentos()
{
    rec_ = TotaisRec();
    ch_ = TotaisCh();
}

void HistoricoRelatorio::criaBlocoCliente(bool comVendedor)
{
    db::DataSet *cli = FModulePA->IBDSCliente;
    QRBndCliente = criaBanda(TipoBanda::Detalhe, QStringLiteral("QRBndCliente"), 10);
    Banda *b = QRBndCliente;
    Moldura &m = b->moldura();
    m.topo = m.base = m.esquerda = m.direita = true;

    const int antes = b->elementos().size();
    rotulo(b, QStringLiteral("QRLblCliente"), 4, 2, 60, QStringLiteral("Cliente"));
    campo(b, QStringLiteral("QRDBTxtCodigo"), 64, 2, 60, cli, QStringLiteral("CODIGO"));
    campo(b, QStringLiteral("QRDBTxtNome"), 124, 2, 400, cli, QStringLiteral("NOME"));
    const int fixos = b->elementos().size() - antes;

    double y = 2 + Linha;
    rotulo(b, QStringLiteral("QRLblTipo"), 4, y, 60, QStringLiteral("Tipo"));
    campo(b, QStringLiteral("QRDBTxtTipo"), 64, y, 120, cli, QStringLiteral("TIPO"));
    if (comVendedor) {
        rotulo(b, QStringLiteral("QRLblCodVend"), 192, y, 76, QStringLiteral("Cód. Vendedor"));
        campo(b, QStringLiteral("QRDBTxtCodVend"), 272, y, 50, cli, QStringLiteral("CODVEND"));
        rotulo(b, QStringLiteral("QRLblVend"), 330, y, 50, QStringLiteral("Vendedor"));
        campo(b, QStringLiteral("QRDBTxtVend"), 380, y, 300, cli, QStringLiteral("VEND"));
    }
    y += Linha;
    rotulo(b, QStringLiteral("QRLblEnder"), 4, y, 60, QStringLiteral("Endereço"));
    campo(b, QStringLiteral("QRDBTxtEnder"), 64, y, 300, cli, QStringLiteral("ENDER"));
    rotulo(b, QStringLiteral("QRLblComp"), 380, y, 40, QStringLiteral("Compl."));
    campo(b, QStringLiteral("QRDBTxtComp"), 420, y, 290, cli, QStringLiteral("COMP"));
    y += Linha;
    rotulo(b, QStringLiteral("QRLblCidade"), 4, y, 60, QStringLiteral("Cidade"));
    campo(b, QStringLiteral("QRDBTxtCidade"), 64, y, 250, cli, QStringLiteral("CIDADE"));
    campo(b, QStringLiteral("QRDBTxtUF"), 320, y, 30, cli, QStringLiteral("UF"));
    rotulo(b, QStringLiteral("QRLblCEP"), 380, y, 40, QStringLiteral("CEP"));
    campo(b, QStringLiteral("QRDBTxtCEP"), 420, y, 100, cli, QStringLiteral("CEP"));
    y += Linha;
    rotulo(b, QStringLiteral("QRLblFone"), 4, y, 60, QStringLiteral("Fone"));
    campo(b, QStringLiteral("QRDBTxtFone"), 64, y, 120, cli, QStringLiteral("FONE"));
    rotulo(b, QStringLiteral("QRLblFax"), 200, y, 30, QStringLiteral("Fax"));
    campo(b, QStringLiteral("QRDBTxtFax"), 230, y, 120, cli, QStringLiteral("FAX"));
    rotulo(b, QStringLiteral("QRLblCel"), 380, y, 40, QStringLiteral("Cell"));
    campo(b, QStringLiteral("QRDBTxtCel"), 420, y, 120, cli, QStringLiteral("CEL"));
    y += Linha;
    rotulo(b, QStringLiteral("QRLblLimite"), 4, y, 90, QStringLiteral("Limite de Crédito"));
    campo(b, QStringLiteral("QRDBTxtLimite"), 94, y, 120, cli, QStringLiteral("LIMITE"), Moeda);
    y += Linha;
    rotulo(b, QStringLiteral("QRLblObs"), 4, y, 64, QStringLiteral("Observação"));
    CampoBD *obs = campo(b, QStringLiteral("QRDBTxtObs"), 72, y, 642, cli, QStringLiteral("OBS"));
    obs->defineQuebraLinha(true);
    obs->defineEstica(true);
    y += Linha;
    alturaCliente_ = y + 3;
    b->defineAltura(alturaCliente_);

    const QList<Elemento *> todos = b->elementos();
    for (int i = antes + fixos; i < todos.size(); ++i)
        extrasCliente_ << todos.at(i);
}

void HistoricoRelatorio::criaSecoesDocumentos(bool chequeCompleto)
{
    TFModuleRel &mr = criaModuloRel();
    db::DataSet *rec = mr.IBDSRec;
    db::DataSet *pc = mr.IBDSRecPC;
    db::DataSet *ch = mr.IBDSRCh;
    const auto dir = Alinhamento::Direita;

    // Receivables.
    QRSubDetRec = criaSubDetalhe(QStringLiteral("QRSubDetRec"), Linha, rec);
    Banda *cab = QRSubDetRec->criaCabecalho(QStringLiteral("QRBndCabRec"), Linha + 10);
    cab->moldura().base = true;
    const double yc = 8;
    // Columns: document number, type, three dates, net value, settled, paid, days late,
    // paid on account, remainder; each header as wide as its caption.
    rotulo(cab, QStringLiteral("QRLblRecCodigo"), 0, yc, 120, QStringLiteral("Nº do Documento"));
    rotulo(cab, QStringLiteral("QRLblRecTipo"), 122, yc, 48, QStringLiteral("Tipo"));
    rotulo(cab, QStringLiteral("QRLblRecDtCad"), 172, yc, 66, QStringLiteral("Dt. Cadastro"));
    rotulo(cab, QStringLiteral("QRLblRecDtPgto"), 240, yc, 54, QStringLiteral("Dt. Pgto."));
    rotulo(cab, QStringLiteral("QRLblRecDtVenc"), 296, yc, 54, QStringLiteral("Dt. Venc."));
    rotulo(cab, QStringLiteral("QRLblRecVrLiq"), 352, yc, 64, QStringLiteral("Valor Liq."), dir);
    rotulo(cab, QStringLiteral("QRLblRecBaixa"), 420, yc, 32, QStringLiteral("Baixa"));
    rotulo(cab, QStringLiteral("QRLblRecVrPgto"), 454, yc, 64, QStringLiteral("Vr. Pago"), dir);
    rotulo(cab, QStringLiteral("QRLblRecAtraso"), 520, yc, 38, QStringLiteral("Atraso"), dir);
    rotulo(cab, QStringLiteral("QRLblRecVrConta"), 560, yc, 73, QStringLiteral("Total p/Conta"), dir);
    rotulo(cab, QStringLiteral("QRLblRecRestante"), 635, yc, 83, QStringLiteral("Vr. Restante"), dir);

    // A document number of twenty digits shows whole.
    Banda *d = QRSubDetRec;
    campo(d, QStringLiteral("QRDBTxtRecCodigo"), 0, 0, 120, rec, QStringLiteral("CODIGO"));
    campo(d, QStringLiteral("QRDBTxtRecTipo"), 122, 0, 48, rec, QStringLiteral("TIPO"));
    campo(d, QStringLiteral("QRDBTxtRecDtCad"), 172, 0, 66, rec, QStringLiteral("DTCAD"));
    campo(d, QStringLiteral("QRDBTxtRecDtPgto"), 240, 0, 54, rec, QStringLiteral("DTPGTO"));
    campo(d, QStringLiteral("QRDBTxtRecDtVenc"), 296, 0, 54, rec, QStringLiteral("DTVENC"));
    campo(d, QStringLiteral("QRDBTxtRecVrLiq"), 352, 0, 64, rec, QStringLiteral("VRLIQ"), Moeda, dir);
    campo(d, QStringLiteral("QRDBTxtRecBaixa"), 420, 0, 32, rec, QStringLiteral("BAIXA"));
    campo(d, QStringLiteral("QRDBTxtRecVrPgto"), 454, 0, 64, rec, QStringLiteral("VRPGTO"), Moeda, dir);
    expressao(d, QStringLiteral("QRExprRecAtraso"), 520, 0, 38, [rec] {
        return atraso(hojeLocal(), baixado(rec), rec->campo(QStringLiteral("DTVENC")).asDate(),
                      rec->campo(QStringLiteral("DTPGTO")).asDate());
    }, dir);
    campo(d, QStringLiteral("QRDBTxtRecVrConta"), 560, 0, 73, rec, QStringLiteral("VRCONTA"), Moeda, dir);
    expressao(d, QStringLiteral("QRExprRecRestante"), 635, 0, 83, [rec] { return restante(rec).formata(Moeda); }, dir);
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
    rotulo(QRSubDetRecPC, QStringLiteral("QRLblRecPCData"), 82, 0, 30, QStringLiteral("Data"));
    campo(QRSubDetRecPC, QStringLiteral("QRDBTxtRecPCData"), 112, 0, 60, pc, QStringLiteral("DATA"));
    rotulo(QRSubDetRecPC, QStringLiteral("QRLblRecPCValor"), 180, 0, 110, QStringLiteral("Valor dado por conta"));
    campo(QRSubDetRecPC, QStringLiteral("QRDBTxtRecPCValor"), 290, 0, 80, pc, QStringLiteral("VALOR"), Moeda, dir);

    Banda *tot = QRSubDetRec->criaRodape(QStringLiteral("QRBndTotalRec"), Linha + 6);
    tot->moldura().topo = true;
    expressao(tot, QStringLiteral("QRExprRecQt"), 0, 3, 110,
              [this] { return QStringLiteral("Total Doc. : ") + QString::number(rec_.quantidade); }, Alinhamento::Esquerda, true);
    expressao(tot, QStringLiteral("QRExprRecLiq"), 110, 3, 150,
              [this] { return QStringLiteral("Total Liq. : ") + rec_.liquido.formata(Moeda); }, Alinhamento::Esquerda, true);
    expressao(tot, QStringLiteral("QRExprRecPgto"), 260, 3, 150,
              [this] { return QStringLiteral("Total Pgto. : ") + rec_.pago.formata(Moeda); }, Alinhamento::Esquerda, true);
    expressao(tot, QStringLiteral("QRExprRecConta"), 410, 3, 150,
              [this] { return QStringLiteral("Total p/Conta : ") + rec_.conta.formata(Moeda); }, Alinhamento::Esquerda, true);
    expressao(tot, QStringLiteral("QRExprRecAberto"), 560, 3, 158,
              [this] { return QStringLiteral("Total Aberto : ") + rec_.restante.formata(Moeda); }, Alinhamento::Esquerda, true);

    // Cheques.
    QRSubDetRCh = criaSubDetalhe(QStringLiteral("QRSubDetRCh"), Linha, ch);
    cab = QRSubDetRCh->criaCabecalho(QStringLiteral("QRBndCabRCh"), Linha + 10);
    cab->moldura().base = true;
    rotulo(cab, QStringLiteral("QRLblRChCheque"), 0, yc, 60, QStringLiteral("Nº Cheque"));
    rotulo(cab, QStringLiteral("QRLblRChBaixa"), 62, yc, 40, QStringLiteral("Baixa"));
    rotulo(cab, QStringLiteral("QRLblRChBanco"), 102, yc, 40, QStringLiteral("Banco"));
    rotulo(cab, QStringLiteral("QRLblRChConta"), 142, yc, 80, QStringLiteral("Nº Conta"));
    rotulo(cab, QStringLiteral("QRLblRChDtCad"), 222, yc, 70, QStringLiteral("Dt. Cadastro"));
    rotulo(cab, QStringLiteral("QRLblRChData"), 292, yc, 70, QStringLiteral("Dt. Cheque"));
    rotulo(cab, QStringLiteral("QRLblRChValor"), 362, yc, 80, QStringLiteral("Vr. Cheque"), dir);
    rotulo(cab, QStringLiteral("QRLblRChDevol"), 452, yc, 60, QStringLiteral("Devolvido"));
    rotulo(cab, QStringLiteral("QRLblRChRep"), 512, yc, 60, QStringLiteral("Repassado"));
    d = QRSubDetRCh;
    campo(d, QStringLiteral("QRDBTxtRChCheque"), 0, 0, 60, ch, QStringLiteral("CHEQUE"));
    campo(d, QStringLiteral("QRDBTxtRChBaixa"), 62, 0, 40, ch, QStringLiteral("BAIXA"));
    campo(d, QStringLiteral("QRDBTxtRChBanco"), 102, 0, 40, ch, QStringLiteral("CODBANCO"));
    campo(d, QStringLiteral("QRDBTxtRChConta"), 142, 0, 80, ch, QStringLiteral("CONTA"));
    campo(d, QStringLiteral("QRDBTxtRChDtCad"), 222, 0, 70, ch, QStringLiteral("DTCAD"));
    campo(d, QStringLiteral("QRDBTxtRChData"), 292, 0, 70, ch, QStringLiteral("DATA"));
    campo(d, QStringLiteral("QRDBTxtRChValor"), 362, 0, 80, ch, QStringLiteral("VALOR"), Moeda, dir);
    campo(d, QStringLiteral("QRDBTxtRChDevol"), 452, 0, 60, ch, QStringLiteral("DEVOL"));
    campo(d, QStringLiteral("QRDBTxtRChRep"), 512, 0, 60, ch, QStringLiteral("REP"));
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

    tot = QRSubDetRCh->criaRodape(QStringLiteral("QRBndTotalRCh"), Linha + 6);
    tot->moldura().topo = true;
    expressao(tot, QStringLiteral("QRExprRChQt"), 0, 3, 120,
              [this] { return QStringLiteral("Total Cheque : ") + QString::number(ch_.quantidade); }, Alinhamento::Esquerda,
              true);
    if (chequeCompleto) {
        expressao(tot, QStringLiteral("QRExprRChTotal"), 120, 3, 160,
                  [this] { return QStringLiteral("Total Ger. : ") + ch_.total.formata(Moeda); }, Alinhamento::Esquerda, true);
        expressao(tot, QStringLiteral("QRExprRChPgto"), 290, 3, 160,
                  [this] { return QStringLiteral("Total Pgto. : ") + ch_.pago.formata(Moeda); }, Alinhamento::Esquerda, true);
        expressao(tot, QStringLiteral("QRExprRChAberto"), 460, 3, 170,
                  [this] { return QStringLiteral("Total Aberto : ") + ch_.aberto.formata(Moeda); }, Alinhamento::Esquerda,
                  true);
    } else {
        expressao(tot, QStringLiteral("QRExprRChTotal"), 362, 3, 80, [this] { return ch_.total.formata(Moeda); }, dir,
                  true);
    }
}

// ---------------------------------------------------------------------------------------

TFRClHist::TFRClHist(QObject *dono)
    : HistoricoRelatorio(dono, QStringLiteral("FRClHist"), QStringLiteral("Histórico do Cliente"))
{
    TFModuleRel &mr = criaModuloRel();
    db::DataSet *ped = mr.IBDSPAPed;
    db::DataSet *item = mr.IBDSPAPedItem;
    const auto dir = Alinhamento::Direita;

    Banda *periodo = TitleBandPadrao->criaFilha(QStringLiteral("QRChildBandPeriodo"), Linha + 4);
    expressao(periodo, QStringLiteral("QRLblPeriodo"), 0, 2, 400, [this] { return periodo_; }, Alinhamento::Esquerda,
              true);

    criaBlocoCliente(true);
    QRBndCliente->defineAntesImprimir([this](Banda &b, bool &) {
        for (QObject *o : std::as_const(extrasCliente_))
            if (auto *e = qobject_cast<Elemento *>(o))
                e->defineHabilitado(!Sintetico);
        b.defineAltura(Sintetico ? Linha + 4 : alturaCliente_);
    });

    // Orders, each with its items, and their totals.
    QRSubDetPedido = criaSubDetalhe(QStringLiteral("QRSubDetPedido"), 2 * Linha + 10, ped);
    Banda *p = QRSubDetPedido;
    p->moldura().topo = true;
    rotulo(p, QStringLiteral("QRLblPedCodigo"), 0, 6, 70, QStringLiteral("Pedido"));
    rotulo(p, QStringLiteral("QRLblPedDtPedido"), 80, 6, 70, QStringLiteral("Dt. Pedido"));
    rotulo(p, QStringLiteral("QRLblPedVrBruto"), 160, 6, 90, QStringLiteral("Vr. Bruto"), dir);
    rotulo(p, QStringLiteral("QRLblPedVrLiq"), 260, 6, 90, QStringLiteral("Vr. Líq."), dir);
    rotulo(p, QStringLiteral("QRLblPedPgto"), 370, 6, 200, QStringLiteral("Forma de Pagamento"));
    const double yv = 6 + Linha;
    campo(p, QStringLiteral("QRDBTxtPedCodigo"), 0, yv, 70, ped, QStringLiteral("CODIGO"));
    campo(p, QStringLiteral("QRDBTxtPedDtPedido"), 80, yv, 70, ped, QStringLiteral("DTPEDIDO"));
    campo(p, QStringLiteral("QRDBTxtPedVrBruto"), 160, yv, 90, ped, QStringLiteral("VRBRUTO"), Moeda, dir);
    campo(p, QStringLiteral("QRDBTxtPedVrLiq"), 260, yv, 90, ped, QStringLiteral("VRLIQ"), Moeda, dir);
    campo(p, QStringLiteral("QRDBTxtPedPgto"), 370, yv, 200, ped, QStringLiteral("PGTO"));
    p->defineDepoisImprimir([this, ped](Banda &, bool impressa) {
        if (!impressa)
            return;
        ++ped_.quantidade;
        ped_.bruto += fixo(ped, "VRBRUTO");
        ped_.liquido += fixo(ped, "VRLIQ");
    });

    QRSubDetItem = criaSubDetalhe(QStringLiteral("QRSubDetItem"), Linha, item, QRSubDetPedido);
    Banda *cab = QRSubDetItem->criaCabecalho(QStringLiteral("QRBndCabItem"), Linha + 2);
    rotulo(cab, QStringLiteral("QRLblItemProd"), 20, 1, 280, QStringLiteral("Produto"));
    rotulo(cab, QStringLiteral("QRLblItemCor"), 300, 1, 40, QStringLiteral("Cor"));
    rotulo(cab, QStringLiteral("QRLblItemTipo"), 340, 1, 40, QStringLiteral("Tipo"));
    rotulo(cab, QStringLiteral("QRLblItemQuant"), 380, 1, 70, QStringLiteral("Quant."), dir);
    rotulo(cab, QStringLiteral("QRLblItemVrLiq"), 450, 1, 90, QStringLiteral("Vr. Líq."), dir);
    rotulo(cab, QStringLiteral("QRLblItemVrTotal"), 540, 1, 100, QStringLiteral("Vr. Total"), dir);
    auto quantidade = [item] {
        Fixo q;
        for (int i = 1; i <= 15; ++i)
            q += fixo(item, QStringLiteral("QT%1").arg(i).toLatin1().constData());
        return q;
    };
    Banda *it = QRSubDetItem;
    // The code whole, the name after it as far as the room allows.
    expressao(it, QStringLiteral("QRExprItemProd"), 20, 0, 280,
              [item] { return texto(item, "CODPROD") + QStringLiteral("-") + texto(item, "PROD"); })
        ->defineCortaNoCaractere(true);
    campo(it, QStringLiteral("QRDBTxtItemCor"), 300, 0, 40, item, QStringLiteral("CODCOR"));
    campo(it, QStringLiteral("QRDBTxtItemTipo"), 340, 0, 40, item, QStringLiteral("CODTIPO"));
    expressao(it, QStringLiteral("QRExprItemQuant"), 380, 0, 70, [quantidade] { return quantidade().paraTexto(); }, dir);
    campo(it, QStringLiteral("QRDBTxtItemVrLiq"), 450, 0, 90, item, QStringLiteral("VRLIQ"), Moeda, dir);
    expressao(it, QStringLiteral("QRExprItemVrTotal"), 540, 0, 100,
              [quantidade, item] { return (quantidade() * fixo(item, "VRLIQ")).arredonda(2).paraTexto(2); }, dir);

    Banda *tot = QRSubDetPedido->criaRodape(QStringLiteral("QRBndTotalPedido"), Linha + 6);
    tot->moldura().topo = true;
    expressao(tot, QStringLiteral("QRExprPedQt"), 0, 3, 150,
              [this] { return QStringLiteral("Total Pedido : ") + QString::number(ped_.quantidade); },
              Alinhamento::Esquerda, true);
    expressao(tot, QStringLiteral("QRExprPedBruto"), 160, 3, 90, [this] { return ped_.bruto.formata(Moeda); }, dir, true);
    expressao(tot, QStringLiteral("QRExprPedLiq"), 260, 3, 90, [this] { return ped_.liquido.formata(Moeda); }, dir, true);

    criaSecoesDocumentos(false);
}

void TFRClHist::antesImprimir(bool &imprime)
{
    HistoricoRelatorio::antesImprimir(imprime);
    ped_ = TotaisPed();
    zeraTotaisDocumentos();
}

// ---------------------------------------------------------------------------------------

TFRFuncHist::TFRFuncHist(QObject *dono)
    : HistoricoRelatorio(dono, QStringLiteral("FRFuncHist"), QStringLiteral("Histórico do Vendedor"))
{
    db::DataSet *cli = FModulePA->IBDSCliente;
    TitleBandPadrao->defineHabilitada(false);

    Banda *cab = PageHeaderBandPadrao->criaFilha(QStringLiteral("QRChildBandCabecalho"), Linha + 6);
    expressao(cab, QStringLiteral("QRLblPeriodo"), 0, 3, 250, [this] { return periodo_; }, Alinhamento::Esquerda, true);
    rotulo(cab, QStringLiteral("QRLblCodVend"), 256, 3, 76, QStringLiteral("Cód. Vendedor"));
    campo(cab, QStringLiteral("QRDBTxtCodVend"), 336, 3, 50, cli, QStringLiteral("CODVEND"));
    rotulo(cab, QStringLiteral("QRLblVend"), 390, 3, 50, QStringLiteral("Vendedor"));
    campo(cab, QStringLiteral("QRDBTxtVend"), 440, 3, 278, cli, QStringLiteral("VEND"));

    criaBlocoCliente(false);
    // A client with no document in the selection takes no space; one with documents
    // begins on a page of its own.
    QRBndCliente->defineAntesImprimir([this](Banda &b, bool &imprime) {
        clienteAtual_ = clienteComDocumentos();
        zeraTotaisDocumentos();
        imprime = clienteAtual_;
        if (clienteAtual_) {
            b.defineForcaNovaPagina(true);
            ++QtClienteImpresso;
        }
    });
    Banda *espaco = QRBndCliente->criaFilha(QStringLiteral("QRChildBandEspaco"), 8);
    espaco->defineAntesImprimir([this](Banda &, bool &imprime) { imprime = clienteAtual_; });

    criaSecoesDocumentos(true);

    // The client's totals, after its receivables and cheques.
    QRSubDetTotalCliente = criaSubDetalhe(QStringLiteral("QRSubDetTotalCliente"), Linha + 8, nullptr);
    Banda *t = QRSubDetTotalCliente;
    t->moldura().topo = true;
    t->moldura().base = true;
    expressao(t, QStringLiteral("QRExprCliQt"), 0, 4, 160, [this] {
        return QStringLiteral("Total Doc. e Cheque : ") + QString::number(rec_.quantidade + ch_.quantidade);
    }, Alinhamento::Esquerda, true);
    expressao(t, QStringLiteral("QRExprCliTotal"), 160, 4, 180, [this] {
        return QStringLiteral("Total Ger. : ") + (rec_.liquido + ch_.total).formata(QStringLiteral("###,###,##0.00"));
    }, Alinhamento::Esquerda, true);
    expressao(t, QStringLiteral("QRExprCliPgto"), 340, 4, 180, [this] {
        return QStringLiteral("Total Pgto. : ") + (rec_.pago + ch_.pago).formata(QStringLiteral("###,###,##0.00"));
    }, Alinhamento::Esquerda, true);
    expressao(t, QStringLiteral("QRExprCliAberto"), 520, 4, 198, [this] {
        return QStringLiteral("Total Aberto : ") + (rec_.restante + ch_.aberto).formata(QStringLiteral("###,###,##0.00"));
    }, Alinhamento::Esquerda, true);
    t->defineAntesImprimir([this](Banda &, bool &imprime) { imprime = clienteAtual_; });

    Banda *sumario = criaBanda(TipoBanda::Sumario, QStringLiteral("QRBndSumario"), Linha + 10);
    Rotulo *nenhum = sumario->criaRotulo(QStringLiteral("QRLblNenhumCliente"), QRectF(0, 5, 500, Linha),
                                         QStringLiteral("Não existe cliente com os dados informados na cosulta"));
    nenhum->defineFonte(fonteRelatorio(QStringLiteral("Arial"), 10, true, true));
    sumario->defineAntesImprimir([this](Banda &, bool &imprime) { imprime = QtClienteImpresso == 0; });
}

bool TFRFuncHist::clienteComDocumentos() const
{
    const TFModuleRel &mr = criaModuloRel();
    return temLinhas(mr.IBDSRec) || temLinhas(mr.IBDSRCh);
}

void TFRFuncHist::antesImprimir(bool &imprime)
{
    HistoricoRelatorio::antesImprimir(imprime);
    QtClienteImpresso = 0;
    clienteAtual_ = false;
    zeraTotaisDocumentos();
    if (TitleBandPadrao)
        TitleBandPadrao->defineHabilitada(false);
}

} // namespace vx
