/*
 * Selects received fiscal documents, of raw material (MPDF) or other material (MDDF), and prints
 * them as a list with totals, as one block per document, or as blocks followed by their items. The
 * period dialogs filter by dates, CFOP and, where the form has them, town and state; the supplier
 * dialogs by a checked supplier and dates. Both fill a Filtro and call Seleciona, which opens the
 * dataset the layouts then print. Items are opened for one document at a time while the report
 * runs, and are closed before a selection, after a report and when a dialog ends.
 */
#include "purchasing/rel_df_recebido.h"

#include "reporting/campos_banda.h"
#include "ui_TFRelMDDF.h"
#include "ui_TFRelMDDFFornec.h"
#include "ui_TFRelMPDF.h"
#include "ui_TFRelMPDFFornec.h"

#include "core/db/campo.h"
#include "core/db/dataset.h"
#include "core/loc/formloc.h"
#include "core/menus/registro_formularios.h"
#include "core/mensagens.h"
#include "core/modulos/modulos.h"
#include "core/modulos/tfmodulepa.h"
#include "core/modulos/tfmodulesif.h"
#include "core/relogio.h"
#include "core/ui/campos.h"
#include "core/ui/modal.h"
#include "core/usecundaria.h"
#include "fiscal_issued/tfcfop.h"
#include "parties/fornecloc.h"
#include "purchasing/rel_compras_comum.h"
#include "reporting/base/registro_relatorios.h"
#include "reporting/fontes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

namespace vx {

using namespace rel;
using recebido::Tipo;

namespace relrec {

const char *const MsgNadaEncontrado = "Não foi encontrado registro com os dados solicitado.  Tente novamente.";
const char *const MsgSemFornecedor = "Tem que ser informado o código do fornecedor.";

db::DataSet *Documentos(Tipo tipo)
{
    return tipo == Tipo::MateriaPrima ? FModuleSif->IBDSMPDF : FModuleSif->IBDSMDDF;
}

db::DataSet *ItensDoc(Tipo tipo)
{
    return tipo == Tipo::MateriaPrima ? FModuleSif->IBDSMPDFItem : FModuleSif->IBDSMDDFItem;
}

// Builds the statement from the filled filters only, collecting each optional clause together with
// its parameter. A Filtro with nothing but the kind selects all live documents of that kind. The
// dataset stays open on the result even when false is returned.
bool Seleciona(const Filtro &f)
{
    const bool mp = f.tipo == Tipo::MateriaPrima;
    db::DataSet *ds = Documentos(f.tipo);
    // The items go first and lose their master too, so they are not tied to the document dataset
    // while it is closed and reopened.
    FechaItens(f.tipo);
    ds->close();
    ds->limpaParametros();
    QStringList sql{QStringLiteral("select * from ") + (mp ? QStringLiteral("MPDF") : QStringLiteral("MDDF")),
                    QStringLiteral("where Flag <> 3")};
    QList<std::pair<QString, QVariant>> params;
    // An invalid date means no limit on that side. Two dates give a range with both ends included,
    // a start alone gives that day and later, an end alone gives that day and earlier, and no date
    // leaves the clause out.
    if (f.inicio.isValid() && f.fim.isValid()) {
        sql << QStringLiteral("and DtEnt between :DTINI and :DTFIM");
        params << std::make_pair(QStringLiteral("DTINI"), QVariant(f.inicio))
               << std::make_pair(QStringLiteral("DTFIM"), QVariant(f.fim));
    } else if (f.inicio.isValid()) {
        sql << QStringLiteral("and DtEnt >= :DTINI");
        params << std::make_pair(QStringLiteral("DTINI"), QVariant(f.inicio));
    } else if (f.fim.isValid()) {
        sql << QStringLiteral("and DtEnt <= :DTFIM");
        params << std::make_pair(QStringLiteral("DTFIM"), QVariant(f.fim));
    }
    if (!f.cfop.trimmed().isEmpty()) {
        sql << QStringLiteral("and CFOP = cast(:CFOP as varchar(5))");
        params << std::make_pair(QStringLiteral("CFOP"), QVariant(f.cfop.trimmed()));
    }
    // Town and state narrow raw-material documents only; for the other kind a value in them is
    // ignored. The town is compared whole, so its first letters alone do not find it.
    if (mp && !f.cidade.trimmed().isEmpty()) {
        sql << QStringLiteral("and Cidade = cast(:CIDADE as varchar(60))");
        params << std::make_pair(QStringLiteral("CIDADE"), QVariant(f.cidade.trimmed()));
    }
    if (mp && !f.uf.trimmed().isEmpty()) {
        sql << QStringLiteral("and UF = cast(:UF as varchar(2))");
        params << std::make_pair(QStringLiteral("UF"), QVariant(f.uf.trimmed()));
    }
    // Tests whether a supplier was given, not its value: a given code of 0 would still filter.
    if (f.codFornec) {
        sql << QStringLiteral("and CodFornec = :CODFORNEC");
        params << std::make_pair(QStringLiteral("CODFORNEC"), QVariant(*f.codFornec));
    }
    // Raw-material documents are told apart by model as well, so it settles the order among those
    // of equal number and supplier.
    sql << QStringLiteral("order by Codigo, CodFornec") + (mp ? QStringLiteral(", Modelo") : QString());
    ds->setSql(sql);
    // Set after the statement is in place, and from the list, so just the names that appear in it
    // get a value.
    for (const auto &[n, v] : params)
        ds->setParametro(n, v);
    ds->open();
    return !ds->isEmpty();
}

// Runs as the item band starts for a document, so the key is read from the document row then
// current. The link is made by parameters alone; any master set earlier was removed when Seleciona
// called FechaItens.
void AbreItensDoDocumento(Tipo tipo)
{
    const bool mp = tipo == Tipo::MateriaPrima;
    db::DataSet *doc = Documentos(tipo);
    db::DataSet *it = ItensDoc(tipo);
    it->close();
    it->limpaParametros();
    QStringList sql{QStringLiteral("select * from ") + (mp ? QStringLiteral("MPDFItem") : QStringLiteral("MDDFItem")),
                    QStringLiteral("where Flag <> 3")};
    // Without a current document there is no key to filter on. The bare statement would bring the
    // items of all documents, so it is handed to AbreVazio instead of being opened here.
    if (!doc->active() || doc->isEmpty()) {
        db::AbreVazio(it, sql);
        return;
    }
    // The document's own items: its number and supplier (and model for raw material), so
    // another supplier's document of the same number never lends its items.
    sql << QStringLiteral("and CodDF = :CODDF") << QStringLiteral("and CodFornec = :CODFORNEC");
    if (mp)
        sql << QStringLiteral("and Modelo = :MODELO");
    sql << QStringLiteral("order by CodProd") + (mp ? QStringLiteral(", CodCor, CodTipo") : QString());
    it->setSql(sql);
    it->setParametro(QStringLiteral("CODDF"), doc->campo(QStringLiteral("CODIGO")).asString());
    it->setParametro(QStringLiteral("CODFORNEC"), doc->campo(QStringLiteral("CODFORNEC")).asInteger());
    if (mp)
        it->setParametro(QStringLiteral("MODELO"), doc->campo(QStringLiteral("MODELO")).asString());
    it->open();
}

// Leaves the item dataset closed and without a master. It is called again on a dataset already
// closed, as when a dialog ends after printing.
void FechaItens(Tipo tipo)
{
    db::DataSet *it = ItensDoc(tipo);
    it->close();
    it->setMaster(nullptr);
}

// Counts and sums the selected documents in one walk, then returns to the first row for the
// layout. Two documents with VrDF 200,00 and 300,00 give qtDoc 2 and vrDF 500,00, with passo
// called twice. A closed dataset gives zeros and no call.
Totais Soma(Tipo tipo, const std::function<void()> &passo)
{
    Totais t;
    db::DataSet *ds = Documentos(tipo);
    if (!ds->active())
        return t;
    auto fx = [ds](const char *n) { return ds->campo(QString::fromLatin1(n)).asFixo(); };
    for (ds->first(); !ds->eof(); ds->next()) {
        ++t.qtDoc;
        t.vrDF += fx("VrDF");
        t.nBase += fx("NBASEICMS");
        t.nVrIcms += fx("NVRICMS");
        t.isentas += fx("VrIsentaNTrib");
        t.vrOutros += fx("VrOutros");
        if (passo)
            passo();
    }
    ds->first();
    return t;
}

// Gives the operation code in words for the document block. Trimming comes first, so 02 followed
// by blanks still matches. A code with no text here comes back as it is: 05 prints as 05, and an
// empty one prints nothing.
QString NaturezaOperacao(const QString &operacao)
{
    const QString op = operacao.trimmed();
    if (op == QLatin1String("02"))
        return QStringLiteral("Ent. mercadoria");
    if (op == QLatin1String("08"))
        return QStringLiteral("DF cancelados");
    if (op == QLatin1String("09"))
        return QStringLiteral("DF devolvidos");
    if (op == QLatin1String("10"))
        return QStringLiteral("DF extraviados");
    return op;
}

} // namespace relrec

namespace {

using relcompras::EstiloCompras;
using relcompras::MascaraMoeda;

const QString MoedaRec = relcompras::MascaraMoeda();

QFont fonteRec(bool negrito = false)
{
    return FonteRelatorio(QStringLiteral("Arial"), 7, negrito);
}

QString textoTotalRec(Fixo v)
{
    return v.formata(MoedaRec);
}

} // namespace

// ---------------------------------------------------------------------------------------
// Layouts

TFRDFRecLista::TFRDFRecLista(Tipo tipo, QObject *dono, const QString &nome, const QString &titulo)
    : TFRPadraoRel(dono, nome)
{
    defineTitulo(titulo);
    defineOrientacao(Orientacao::Paisagem);
    definePapel(Papel::Carta);
    if (TitleBandPadrao)
        TitleBandPadrao->defineHabilitada(false);
    db::DataSet *ds = relrec::Documentos(tipo);
    defineFonteDados(ds);
    Banda *h = criaBanda(TipoBanda::CabecalhoColuna, QStringLiteral("ColumnHeaderBand1"), 17);
    h->moldura().base = true;
    Banda *d = criaBanda(TipoBanda::Detalhe, QStringLiteral("DetailBand1"), 15);
    Banda *s = criaBanda(TipoBanda::Sumario, QStringLiteral("SummaryBand1"), 18);
    s->moldura().topo = true;
    // One list serves both kinds, so each field named here has to exist in both datasets. Caption
    // and field share x and width: VrIsentaNTrib runs from 618 to 710 and leaves 6 before VrOutros
    // at 716.
    struct Col {
        const char *rotulo, *campo;
        double x, w;
        bool moeda;
    } const cols[] = {{"Dt. Entrada", "DTENT", 0, 62, false},
                      {"Espécie", "MODELO", 66, 40, false},
                      {"Número do DF", "CODIGO", 110, 72, false},
                      {"Dt. Emissão", "DTEMISSAO", 186, 62, false},
                      {"UF", "UF", 252, 20, false},
                      {"Vr. Total DF", "VrDF", 276, 92, true},
                      {"CFOP", "CFOP", 374, 36, false},
                      {"Base Calculo ICMS", "NBASEICMS", 414, 100, true},
                      {"Crédito ICMS", "NVRICMS", 520, 92, true},
                      {"Insentas Ñ Trib.", "VrIsentaNTrib", 618, 92, true},
                      {"Valor de Outros", "VrOutros", 716, 92, true}};
    for (const Col &c : cols) {
        const QString campo = QString::fromLatin1(c.campo);
        RotuloBanda(h, EstiloCompras, QStringLiteral("QRLbl") + campo, c.x, 2, c.w, QString::fromUtf8(c.rotulo),
                    c.moeda ? Alinhamento::Direita : Alinhamento::Esquerda);
        CampoBanda(d, EstiloCompras, QStringLiteral("QRDBTxt") + campo, c.x, 1, c.w, ds, campo,
                   c.moeda ? MascaraMoeda() : QString(), c.moeda ? Alinhamento::Direita : Alinhamento::Esquerda);
    }
    QRLblQtDoc = RotuloBanda(s, EstiloCompras, QStringLiteral("QRLblQtDoc"), 0, 3, 180, QStringLiteral("Qt. Doc : 0"));
    // x and width copy those of the summed column in cols, so the amount stands under it; change
    // the two together.
    auto total = [&](const char *nome, double x, double w) {
        return RotuloBanda(s, EstiloCompras, QString::fromLatin1(nome), x, 3, w, QStringLiteral("0,00"),
                           Alinhamento::Direita);
    };
    QRLblVrDF = total("QRLblTotVrDF", 276, 92);
    QRLblNBaseICMS = total("QRLblTotNBaseICMS", 414, 100);
    QRLblNVrICMS = total("QRLblTotNVrICMS", 520, 92);
    QRLblIsentas = total("QRLblTotIsentas", 618, 92);
    QRLblVrOutros = total("QRLblTotVrOutros", 716, 92);
}

// The sums come from the dialog, as the layout has none of its own. Call it before Preview, or the
// summary shows the initial zeros.
void TFRDFRecLista::defineTotais(const relrec::Totais &t)
{
    QRLblQtDoc->defineCaption(QStringLiteral("Qt. Doc : ") + QString::number(t.qtDoc));
    QRLblVrDF->defineCaption(textoTotalRec(t.vrDF));
    QRLblNBaseICMS->defineCaption(textoTotalRec(t.nBase));
    QRLblNVrICMS->defineCaption(textoTotalRec(t.nVrIcms));
    QRLblIsentas->defineCaption(textoTotalRec(t.isentas));
    QRLblVrOutros->defineCaption(textoTotalRec(t.vrOutros));
}

TFRDFRecDocs::TFRDFRecDocs(Tipo tipo, bool comItens, QObject *dono, const QString &nome) : TFRPadraoRel(dono, nome)
{
    // The kind changes two things here: other material prints its operation in words, and
    // raw-material items add colour and type. comItens only adds the item bands below the same
    // document block.
    const bool mp = tipo == Tipo::MateriaPrima;
    defineTitulo(QStringLiteral("DF Recebido do Fornecedor"));
    defineOrientacao(Orientacao::Retrato);
    if (TitleBandPadrao)
        TitleBandPadrao->defineHabilitada(false);
    db::DataSet *ds = relrec::Documentos(tipo);
    defineFonteDados(ds);
    Banda *d = criaBanda(TipoBanda::Detalhe, QStringLiteral("DetailBand1"), 150);
    // Caption and value pairs, row by row.
    struct Par {
        const char *rotulo, *campo;
        double x, wr, wv;
        int linha;
        bool moeda;
    } const pares[] = {
        {"Número do DF", "CODIGO", 0, 70, 70, 0, false},
        {"CFOP", "CFOP", 150, 30, 40, 0, false},
        {"Dt. Emissão", "DTEMISSAO", 230, 60, 62, 0, false},
        {"Dt. Entr.", "DTENT", 360, 45, 62, 0, false},
        {"Nome/Razão Social", "FORNEC", 0, 90, 330, 1, false},
        {"CNPJ/CPF", "CNPJ_CPF", 430, 50, 110, 1, false},
        {"Endereço", "ENDER", 0, 50, 250, 2, false},
        {"Bairro", "BAIRRO", 310, 35, 160, 2, false},
        {"CEP", "CEP", 515, 25, 60, 2, false},
        {"Município", "CIDADE", 0, 50, 170, 3, false},
        {"UF", "UF", 230, 18, 20, 3, false},
        {"Fone/Fax", "FONE", 280, 45, 90, 3, false},
        {"Inscr. Estadual", "CGF", 425, 75, 110, 3, false},
    };
    for (const Par &p : pares) {
        const QString campo = QString::fromLatin1(p.campo);
        // Rows start at 6 and are 15 apart: row 3 stands at 51 and, being 13 high, ends at 64,
        // where the line above the values is drawn.
        const double y = 6 + p.linha * 15;
        RotuloBanda(d, EstiloCompras, QStringLiteral("QRLbl") + campo, p.x, y, p.wr, QString::fromUtf8(p.rotulo));
        CampoBanda(d, EstiloCompras, QStringLiteral("QRDBTxt") + campo, p.x + p.wr + 4, y, p.wv, ds, campo);
    }
    if (!mp) {
        RotuloBanda(d, EstiloCompras, QStringLiteral("QRLblNatOperRot"), 580, 6, 55, QStringLiteral("Nat. Oper."));
        QPointer<Rotulo> nat = RotuloBanda(d, EstiloCompras, QStringLiteral("QRLblNatOper"), 580, 21, 110, QString());
        // RotuloBanda makes labels bold, as captions are; this one holds a value, so it gets the
        // plain font.
        nat->defineFonte(fonteRec());
        // The label is not bound to a field, so its text is set before the band prints, from the
        // document ds is on at that moment. The QPointer turns null if the label is destroyed
        // first, and the test then skips it.
        d->defineAntesImprimir([nat, ds](Banda &, bool &) {
            if (nat)
                nat->defineCaption(relrec::NaturezaOperacao(ds->campo(QStringLiteral("OPERACAO")).asString()));
        });
    }
    // The values: captions over their amounts, two rows of five.
    struct Valor {
        const char *rotulo, *campo;
    } const valores[] = {{"Base Cálc. ICMS", "NBASEICMS"}, {"Vr. ICMS", "NVRICMS"},        {"Base Cálc. Subst.", "ABASEICMS"},
                         {"Vr. Subst.", "AVRICMS"},        {"Vr. Produtos", "VrLiqDF"},    {"Vr. Frete", "VRFRETE"},
                         {"Vr. Seguro", "VRSEGURO"},       {"Outras Desp. Acess.", "VROUTRAS"}, {"Vr. Total IPI", "NVRIPI"},
                         {"Vr. Total NF", "VrDF"}};
    // k % 5 is the column and k / 5 the row, with the amount 14 below its caption. For k = 7,
    // Outras Desp. Acess., the caption is at x 280 and y 106 and the amount at y 120. The bound 10
    // is the length of valores and must change with it.
    for (int k = 0; k < 10; ++k) {
        const QString campo = QString::fromLatin1(valores[k].campo);
        const double x = (k % 5) * 140;
        const double y = 72 + (k / 5) * 34;
        RotuloBanda(d, EstiloCompras, QStringLiteral("QRLblV") + campo, x, y, 130,
                    QString::fromUtf8(valores[k].rotulo), Alinhamento::Direita);
        CampoBanda(d, EstiloCompras, QStringLiteral("QRDBTxtV") + campo, x, y + 14, 130, ds, campo, MascaraMoeda(),
                   Alinhamento::Direita);
    }
    d->criaForma(QStringLiteral("QRShapeTopo"), QRectF(0, 0, 700, 4), TipoForma::LinhaHorizontal);
    d->criaForma(QStringLiteral("QRShapeValores"), QRectF(0, 64, 700, 4), TipoForma::LinhaHorizontal);
    if (comItens) {
        db::DataSet *it = relrec::ItensDoc(tipo);
        SubDetalhe *sub = criaSubDetalhe(QStringLiteral("QRSubDetail1"), 47, it);
        // The items are opened when the sub-detail starts, not when the layout is built. The kind
        // is captured by value because the constructor's argument is gone by then.
        sub->defineAoIniciar([tipo](SubDetalhe &) { relrec::AbreItensDoDocumento(tipo); });
        Banda *cab = sub->criaCabecalho(QStringLiteral("QRSubHeader1"), 47);
        cab->moldura().base = true;
        struct ColItem {
            const char *rotulo, *campo;
            double x, w;
            int linha;
            bool moeda;
        };
        // A vector, because raw material has two more columns between unit and quantity. For other
        // material the space from 336 to 440 stays empty, as the later columns keep their places.
        std::vector<ColItem> cols{{"Cód. Produto", "CODPROD", 0, 88, 0, false},
                                  {"Produto", "PROD", 92, 212, 0, false},
                                  {"Unid", "UNID", 308, 28, 0, false}};
        if (mp) {
            cols.push_back({"Cód. Cor", "CODCOR", 340, 44, 0, false});
            cols.push_back({"Cód. Tipo", "CODTIPO", 388, 48, 0, false});
        }
        cols.push_back({"Quant.", "QUANT", 440, 70, 0, true});
        cols.push_back({"Total Bruto", "TotalBruto", 514, 90, 0, true});
        cols.push_back({"Total Líquido", "TotalLiq", 608, 90, 0, true});
        const ColItem linha2[] = {{"Base ICMS", "NBASEICMS", 0, 80, 1, true},   {"Alíq.(%)", "NICMS", 82, 40, 1, true},
                                  {"Vr. ICMS", "NVrICMS", 124, 70, 1, true},    {"ICMS Agreg.", "ABASEICMS", 200, 80, 1, true},
                                  {"Alíq.(%)", "AICMS", 282, 40, 1, true},      {"Vr. ICMS", "AVrICMS", 324, 70, 1, true},
                                  {"ICMS Import.", "IBASEICMS", 400, 80, 1, true}, {"Alíq.(%)", "IICMS", 482, 40, 1, true},
                                  {"Vr. ICMS", "IVrICMS", 524, 70, 1, true}};
        const ColItem linha3[] = {{"Base IPI", "BASEIPI", 0, 80, 2, true},     {"Normal", "NIPI", 82, 40, 2, true},
                                  {"Vr. IPI Normal", "NVrIPI", 124, 76, 2, true}, {"Isento", "IIPI", 204, 40, 2, true},
                                  {"Vr. IPI Isento", "IVrIPI", 246, 76, 2, true}, {"Outros", "OIPI", 326, 40, 2, true},
                                  {"Vr. IPI Outros", "OVrIPI", 368, 76, 2, true}};
        for (const ColItem &c : linha2)
            cols.push_back(c);
        for (const ColItem &c : linha3)
            cols.push_back(c);
        // Caption and value share a running number that depends on the kind: QUANT is 6 for raw
        // material, after colour and type, and 4 for other material. A fixed number therefore does
        // not name the same field in both layouts.
        int n = 0;
        for (const ColItem &c : cols) {
            const QString campo = QString::fromLatin1(c.campo);
            const QString id = QString::number(++n);
            // Heading and item bands use the same offsets, so an item's three lines repeat the
            // arrangement of the captions: they start at 1, 16 and 31, and the last ends at 44
            // within the 47 of the band.
            RotuloBanda(cab, EstiloCompras, QStringLiteral("QRLblIt") + id, c.x, 1 + c.linha * 15, c.w,
                        QString::fromUtf8(c.rotulo), c.moeda ? Alinhamento::Direita : Alinhamento::Esquerda);
            CampoBanda(sub, EstiloCompras, QStringLiteral("QRDBTxtIt") + id, c.x, 1 + c.linha * 15, c.w, it, campo,
                       c.moeda ? MascaraMoeda() : QString(), c.moeda ? Alinhamento::Direita : Alinhamento::Esquerda);
        }
        sub->moldura().base = true;
    }
    // A thin grey band closes each document.
    Banda *sep = d->criaFilha(QStringLiteral("ChildBandSeparador"), 4);
    sep->defineCor(QColor(200, 200, 200));
}

TFRMPDF::TFRMPDF(QObject *dono)
    : TFRDFRecLista(Tipo::MateriaPrima, dono, QStringLiteral("FRMPDF"), QStringLiteral("DF Recebido - Matéria Prima"))
{
}
TFRMDDF::TFRMDDF(QObject *dono)
    : TFRDFRecLista(Tipo::MaterialDiverso, dono, QStringLiteral("FRMDDF"), QStringLiteral("DF Recebido - Material Diverso"))
{
}
TFRMPDFFornec::TFRMPDFFornec(QObject *dono) : TFRDFRecDocs(Tipo::MateriaPrima, false, dono, QStringLiteral("FRMPDFFornec")) {}
TFRMDDFFornec::TFRMDDFFornec(QObject *dono) : TFRDFRecDocs(Tipo::MaterialDiverso, false, dono, QStringLiteral("FRMDDFFornec"))
{
}
TFRMPDFFornec2::TFRMPDFFornec2(QObject *dono) : TFRDFRecDocs(Tipo::MateriaPrima, true, dono, QStringLiteral("FRMPDFFornec2"))
{
}
TFRMDDFFornec2::TFRMDDFFornec2(QObject *dono)
    : TFRDFRecDocs(Tipo::MaterialDiverso, true, dono, QStringLiteral("FRMDDFFornec2"))
{
}

// ---------------------------------------------------------------------------------------
// Period dialogs

TFRelDFRecebido::TFRelDFRecebido(Tipo tipo, QWidget *pai) : TFRelPeriodoCfop(pai), tipo_(tipo) {}

TFRelDFRecebido::~TFRelDFRecebido() = default;

// Runs after setupUi, as findChild can only find widgets already created. A form without the town
// or state field leaves that pointer null, which is why both are tested before use.
void TFRelDFRecebido::inicia()
{
    EdCidade = findChild<QLineEdit *>(QStringLiteral("EdCidade"));
    CBoxUF = findChild<QComboBox *>(QStringLiteral("CBoxUF"));
    RGrpTipo2 = findChild<QRadioButton *>(QStringLiteral("RGrpTipo2"));
    if (EdCidade)
        relcompras::MaiusculasAoDigitar(EdCidade);
    BtnAbandonar = iniciaPeriodoCfop(QStringLiteral("BtnAbandonar"));
}

void TFRelDFRecebido::BtnRelatorioClick()
{
    // The dates are checked again; the CFOP was looked up when it was left.
    if (!confereRegras())
        return;
    relrec::Filtro f;
    f.tipo = tipo_;
    // Blank dates become null dates, which Seleciona takes as open ends, so a period with one date
    // or none is accepted here.
    f.inicio = relcompras::DataOpcional(MEdInicial);
    f.fim = relcompras::DataOpcional(MEdFinal);
    f.cfop = TemDigito(MEdCFOP->text()) ? MEdCFOP->text().trimmed() : QString();
    if (EdCidade)
        f.cidade = EdCidade->text().trimmed();
    if (CBoxUF)
        f.uf = CBoxUF->currentText().trimmed();
    if (!relrec::Seleciona(f)) {
        MsgInformacao(QString::fromUtf8(relrec::MsgNadaEncontrado));
        MEdInicial->setFocus();
        return;
    }
    db::DataSet *ds = relrec::Documentos(tipo_);
    // Kept above 0 because a QProgressBar ranging from 0 to 0 shows a busy indicator. The bar
    // ignores values past its maximum, so a recordCount lower than the rows walked would not
    // affect the totals.
    Gauge1->setMaximum(qMax(1, ds->recordCount()));
    Gauge1->setValue(0);
    const relrec::Totais t = relrec::Soma(tipo_, [this] { Gauge1->setValue(Gauge1->value() + 1); });
    const bool mp = tipo_ == Tipo::MateriaPrima;
    // Only the list receives the totals, as the other two layouts have no summary. The layout with
    // items is what remains when neither of the first two choices is checked.
    if (RGrpTipo0->isChecked()) {
        std::unique_ptr<TFRDFRecLista> r;
        if (mp)
            r.reset(new TFRMPDF);
        else
            r.reset(new TFRMDDF);
        r->defineTotais(t);
        r->Preview(this);
    } else if (RGrpTipo1->isChecked()) {
        std::unique_ptr<TFRPadraoRel> r(mp ? static_cast<TFRPadraoRel *>(new TFRMPDFFornec)
                                           : static_cast<TFRPadraoRel *>(new TFRMDDFFornec));
        r->Preview(this);
    } else {
        std::unique_ptr<TFRPadraoRel> r(mp ? static_cast<TFRPadraoRel *>(new TFRMPDFFornec2)
                                           : static_cast<TFRPadraoRel *>(new TFRMDDFFornec2));
        r->Preview(this);
    }
    // The layout was destroyed at the end of its branch, so it no longer holds the items when they
    // are closed.
    relrec::FechaItens(tipo_);
    Gauge1->setValue(0);
    MEdInicial->setFocus();
}

// QDialog's accept and reject both end in done, so the items are closed on either way out. The
// base call comes last because it ends the dialog.
void TFRelDFRecebido::done(int resultado)
{
    relrec::FechaItens(tipo_);
    FormBase::done(resultado);
}

TFRelMPDF::TFRelMPDF(QWidget *pai) : TFRelDFRecebido(Tipo::MateriaPrima, pai)
{
    Ui::TFRelMPDF ui;
    ui.setupUi(this);
    inicia();
}

TFRelMDDF::TFRelMDDF(QWidget *pai) : TFRelDFRecebido(Tipo::MaterialDiverso, pai)
{
    Ui::TFRelMDDF ui;
    ui.setupUi(this);
    inicia();
}

// ---------------------------------------------------------------------------------------
// Supplier dialogs

TFRelDFRecFornec::TFRelDFRecFornec(Tipo tipo, QWidget *pai) : FormBase(pai), tipo_(tipo) {}

TFRelDFRecFornec::~TFRelDFRecFornec() = default;

// Runs after setupUi. No widget here is tested for null, so both supplier forms must contain every
// one named.
void TFRelDFRecFornec::inicia()
{
    ChBoxPJ = findChild<QCheckBox *>(QStringLiteral("ChBoxPJ"));
    EdCodFornec = findChild<QLineEdit *>(QStringLiteral("EdCodFornec"));
    EdFornec = findChild<QLineEdit *>(QStringLiteral("EdFornec"));
    MEdInicial = findChild<QLineEdit *>(QStringLiteral("MEdInicial"));
    MEdFinal = findChild<QLineEdit *>(QStringLiteral("MEdFinal"));
    RGrpTipo0 = findChild<QRadioButton *>(QStringLiteral("RGrpTipo0"));
    RGrpTipo1 = findChild<QRadioButton *>(QStringLiteral("RGrpTipo1"));
    BtnRelatorio = findChild<QPushButton *>(QStringLiteral("BtnRelatorio"));
    BtnAbandonar = findChild<QPushButton *>(QStringLiteral("BtnAbandonar"));
    defineBotaoAbandonar(BtnAbandonar);
    isentaSaida(ChBoxPJ);
    regraSaida(EdCodFornec, [this] { return InteiroOuVazio(EdCodFornec); });
    acaoSaida(EdCodFornec, [this] { return EdCodFornecExit(); });
    regraSaida(MEdInicial, [this] { return MEdInicialExit(MEdInicial); });
    regraSaida(MEdFinal, [this] { return MEdInicialExit(MEdFinal); });
    // A code typed anew names no supplier until it is checked.
    connect(EdCodFornec, &QLineEdit::textEdited, this, [this] {
        codFornec_ = 0;
        EdFornec->clear();
    });
    // The search uses the code together with this box, so changing it voids the check: the typed
    // code stays, but it names no supplier until it is looked up again.
    connect(ChBoxPJ, &QCheckBox::toggled, this, [this] {
        codFornec_ = 0;
        EdFornec->clear();
    });
    connect(BtnRelatorio, &QPushButton::clicked, this, [this] { BtnRelatorioClick(); });
    connect(BtnAbandonar, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

void TFRelDFRecFornec::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    FormShow();
}

// Runs when the dialog is shown and again after a report, so the next one starts without a
// supplier and with both dates on today. codFornec_ is reset by hand because clearing the field
// from code emits no textEdited.
void TFRelDFRecFornec::FormShow()
{
    ChBoxPJ->setChecked(true);
    EdCodFornec->clear();
    EdFornec->clear();
    codFornec_ = 0;
    relcompras::DatasDeHoje(MEdInicial, MEdFinal);
    RGrpTipo0->setChecked(true);
    EdCodFornec->setFocus();
}

// Turns the typed text into a checked supplier. An integer is searched among the live suppliers of
// the chosen PJ value, and a blank or unknown code opens the list. Only a row found or chosen sets
// codFornec_; leaving the list without a choice puts the focus back and returns false.
bool TFRelDFRecFornec::EdCodFornecExit()
{
    const bool pj = ChBoxPJ->isChecked();
    TFFornecLoc &lista = FornecLoc(this);
    lista.PessoaJuridica = pj;
    db::DataSet *ds = FModulePA->IBDSFornec;
    const QString codigo = EdCodFornec->text().trimmed();
    if (!codigo.isEmpty()) {
        if (!ValidaInteiro(codigo, true))
            return false;
        ds->close();
        ds->limpaParametros();
        ds->setSql(QStringList{QStringLiteral("select * from Fornec"), QStringLiteral("where Flag <> 3"),
                               QStringLiteral("and PJ = :PJ"), QStringLiteral("and Codigo = :CODIGO")});
        ds->setParametro(QStringLiteral("PJ"), pj ? QStringLiteral("Sim") : QStringLiteral("Não"));
        ds->setParametro(QStringLiteral("CODIGO"), codigo.toInt());
        ds->open();
    }
    // The blank test comes first: no search was made for a blank code, so ds may still hold rows
    // from an earlier use.
    if (codigo.isEmpty() || ds->isEmpty()) {
        if (ExecutaModal(lista) != FormLoc::Escolhido || !ds->active() || ds->isEmpty()) {
            EdCodFornec->setFocus();
            return false;
        }
    }
    codFornec_ = ds->campo(QStringLiteral("CODIGO")).asInteger();
    // Rewritten from the row, so 007 becomes 7 and equals QString::number(codFornec_) when the
    // report is asked for. setText emits no textEdited, so the handler that voids the check does
    // not run.
    EdCodFornec->setText(QString::number(codFornec_));
    EdFornec->setText(ds->campo(QStringLiteral("NOME")).asString());
    return true;
}

bool TFRelDFRecFornec::MEdInicialExit(QLineEdit *campo)
{
    return relcompras::DataOpcionalOk(campo);
}

void TFRelDFRecFornec::BtnRelatorioClick()
{
    // The report needs a checked supplier: a code never checked (or typed over) is refused.
    if (codFornec_ <= 0 || EdCodFornec->text().trimmed() != QString::number(codFornec_)) {
        MsgErro(QString::fromUtf8(relrec::MsgSemFornecedor));
        EdCodFornec->setFocus();
        return;
    }
    for (QLineEdit *e : {MEdInicial, MEdFinal})
        if (!relcompras::DataOpcionalOk(e)) {
            e->setFocus();
            return;
        }
    relrec::Filtro f;
    f.tipo = tipo_;
    f.inicio = relcompras::DataOpcional(MEdInicial);
    f.fim = relcompras::DataOpcional(MEdFinal);
    f.codFornec = codFornec_;
    if (!relrec::Seleciona(f)) {
        MsgInformacao(QString::fromUtf8(relrec::MsgNadaEncontrado));
        EdCodFornec->setFocus();
        return;
    }
    const bool mp = tipo_ == Tipo::MateriaPrima;
    std::unique_ptr<TFRPadraoRel> r;
    if (RGrpTipo0->isChecked())
        r.reset(mp ? static_cast<TFRPadraoRel *>(new TFRMPDFFornec) : static_cast<TFRPadraoRel *>(new TFRMDDFFornec));
    else
        r.reset(mp ? static_cast<TFRPadraoRel *>(new TFRMPDFFornec2) : static_cast<TFRPadraoRel *>(new TFRMDDFFornec2));
    r->Preview(this);
    // Freed by hand so that the layout is gone before the item dataset it prints from is closed.
    r.reset();
    relrec::FechaItens(tipo_);
    FormShow();
}

void TFRelDFRecFornec::done(int resultado)
{
    relrec::FechaItens(tipo_);
    FormBase::done(resultado);
}

TFRelMPDFFornec::TFRelMPDFFornec(QWidget *pai) : TFRelDFRecFornec(Tipo::MateriaPrima, pai)
{
    Ui::TFRelMPDFFornec ui;
    ui.setupUi(this);
    inicia();
}

TFRelMDDFFornec::TFRelMDDFFornec(QWidget *pai) : TFRelDFRecFornec(Tipo::MaterialDiverso, pai)
{
    Ui::TFRelMDDFFornec ui;
    ui.setupUi(this);
    inicia();
}

void RegistraRelatoriosDFRecebido()
{
    // The concrete dialogs are the ones registered, since each loads its own form and hands its
    // kind to the base class.
    RegistraFormComo<TFRelMPDF>("TFRelMPDF");
    RegistraFormComo<TFRelMDDF>("TFRelMDDF");
    RegistraFormComo<TFRelMPDFFornec>("TFRelMPDFFornec");
    RegistraFormComo<TFRelMDDFFornec>("TFRelMDDFFornec");
    RegistraRelatorio<TFRMDDF>(QStringLiteral("TFRMDDF"));
    RegistraRelatorio<TFRMPDFFornec>(QStringLiteral("TFRMPDFFornec"));
    RegistraRelatorio<TFRMDDFFornec>(QStringLiteral("TFRMDDFFornec"));
    RegistraRelatorio<TFRMPDFFornec2>(QStringLiteral("TFRMPDFFornec2"));
    RegistraRelatorio<TFRMDDFFornec2>(QStringLiteral("TFRMDDFFornec2"));
}

} // namespace vx
