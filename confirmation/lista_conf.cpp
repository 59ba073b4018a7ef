/*
 * Prints the confirmation of an order in one of several layouts. ListaConf loads the order,
 * client, linked documents, confirmation, items and size names into shared datasets, picks the
 * layout from a control setting and, for the pivot layouts, first sums the items into a shared
 * memory table. RelConf builds its bands once, in the constructor, according to layout_, and fills
 * its own lines table just before printing. The datasets are the link between the two, so they
 * must be loaded before the report runs. Report elements are found again by object name, so a name
 * given at creation is part of the contract.
 */
#include "confirmation/lista_conf.h"

#include "confirmation/confirmacao_regras.h"
#include "core/chaves_hash.h"
#include "core/controle.h"
#include "core/db/dataset.h"
#include "core/db/tabela_memoria.h"
#include "core/mensagens.h"
#include "core/modulos/calculos.h"
#include "core/modulos/tfmodule.h"
#include "core/modulos/tfmoduledoc.h"
#include "core/modulos/tfmodulepa.h"
#include "reporting/base/registro_relatorios.h"
#include "reporting/campos_banda.h"
#include "reporting/fontes.h"
#include "reporting/saida_impressao.h"
#include "sales/pedido_regras.h"
#include "confirmation/regras_apoio_conf.h"

#include <QHash>

#include <memory>

namespace vx {

using namespace rel;

namespace {

// Four decimals, for net unit prices and the line totals worked out from them; gross unit prices
// use FormatoMoeda.
const QString Moeda4 = QStringLiteral("###,###,##0.0000");

// True only when there is a current row to read: a null pointer, a closed dataset and an open one
// without rows all answer false.
bool ativo(db::DataSet *ds)
{
    return ds && ds->active() && !ds->isEmpty();
}

// Empty text stands for no row as well as for a missing column, so callers compare the answer
// directly: with no order row, GRADE is not "Sim" and the report prints as one without grids.
QString textoDe(db::DataSet *ds, const char *coluna)
{
    return ativo(ds) && ds->procuraCampo(QLatin1String(coluna)) ? ds->campo(QLatin1String(coluna)).asString() : QString();
}

// A mean price: value / quantity in the pattern, the pattern's zero when either is zero.
QString media(Fixo valor, Fixo qt, const QString &padrao)
{
    // The quantity is tested before the division, since an item or group may add up to zero. For
    // example, a value of 30 over 12 pieces gives 2.5, while 30 over 0 pieces prints the pattern's
    // zero.
    if (valor.ehZero() || qt.ehZero())
        return Fixo().formata(padrao);
    return (valor / qt).formata(padrao);
}

// Names a slot column of the pivot table, "Qt1" to "Qt15"; the slots of the item query are read as
// "QT" plus the number.
QString qtDe(int i)
{
    return QStringLiteral("Qt") + QString::number(i);
}

// The print routine shared by InstalaSaidaConf, which assigns through the returned reference, and
// ListaConf, which passes it on. Being a static inside the function, it is created on first use
// and starts as an empty function.
std::function<void(rel::Relatorio &)> &saida()
{
    static std::function<void(rel::Relatorio &)> s;
    return s;
}

using confirmacao::apoio_conf::AbreConsulta;

} // namespace

// Turns the control setting into a layout, ignoring blanks around it. An unknown or empty setting
// gives the default layout, and PedC is never answered here, so that layout must be asked for by
// its enum value or by its registered report name.
LayoutConf LayoutConfDe(const QString &tipo)
{
    const QString t = tipo.trimmed();
    if (t == QLatin1String("002"))
        return LayoutConf::P002;
    if (t == QLatin1String("003"))
        return LayoutConf::P003;
    if (t == QLatin1String("004"))
        return LayoutConf::P004;
    if (t == QLatin1String("005"))
        return LayoutConf::P005;
    if (t == QLatin1String("006"))
        return LayoutConf::P006;
    return LayoutConf::Padrao;
}

// ---------------------------------------------------------------------------------------
// The size pivot

db::TabelaMemoria &CDSPAConfItem()
{
    // Built once, on the first call, and kept until the program ends. There is a single table for
    // the whole program, so filling it again replaces what an earlier listing left there.
    static db::TabelaMemoria *tabela = [] {
        using db::TipoCampo;
        auto *t = new db::TabelaMemoria(QStringLiteral("CDSPAConfItem"));
        t->adicionaCampo(QStringLiteral("Codigo"), TipoCampo::Inteiro);
        t->adicionaCampo(QStringLiteral("CodConf"), TipoCampo::Texto, 2);
        vendas::AdicionaCamposDoItem(*t);
        for (int i = 1; i <= 15; ++i)
            t->adicionaCampo(qtDe(i), TipoCampo::Fixo);
        t->adicionaCampo(QStringLiteral("Unid"), TipoCampo::Texto, 6);
        t->adicionaCampo(QStringLiteral("VrBruto"), TipoCampo::Fixo);
        t->adicionaCampo(QStringLiteral("VrLiq"), TipoCampo::Fixo);
        t->adicionaCampo(QStringLiteral("QtGrade"), TipoCampo::Fixo);
        t->adicionaCampo(QStringLiteral("TamMin"), TipoCampo::Texto, 5);
        t->adicionaCampo(QStringLiteral("TamMax"), TipoCampo::Texto, 5);
        t->adicionaCampo(QStringLiteral("Tam"), TipoCampo::Inteiro);
        t->adicionaCampo(QStringLiteral("PesoReal"), TipoCampo::Fixo);
        t->adicionaCalculado(QStringLiteral("QtTotal"), TipoCampo::Fixo);
        t->setDisplayFormat(QStringLiteral("VrBruto"), FormatoMoeda);
        t->setDisplayFormat(QStringLiteral("VrLiq"), Moeda4);
        // Tam leads the index, so rows are grouped by size series before they are ordered by
        // product name; the pivot layouts print them in this order.
        t->adicionaIndice(QStringLiteral("idxProd"), QStringLiteral("Tam;Prod;CodProd;Cor;CodCor;Tipo;CodTipo;Grade"));
        t->setIndiceAtivo(QStringLiteral("idxProd"));
        // QtTotal is derived from the fifteen slots and is never written directly, so adding to a
        // slot is enough to keep it right.
        t->onCalcFields = [](db::TabelaMemoria &m) {
            Fixo s;
            for (int i = 1; i <= 15; ++i)
                s += m.campo(qtDe(i)).asFixo();
            m.campo(QStringLiteral("QtTotal")).setAsFixo(s);
        };
        // Comes after the fields, index and calculation have been defined, since it creates the
        // table from them.
        t->cria();
        return t;
    }();
    return *tabela;
}

// Sums the confirmation's items into rows of one product and one size series. Quantities, weight
// and values accumulate, while the size range widens to cover the items merged. VrBruto and VrLiq
// hold totals here, not unit prices; preencheLinhas divides them by the quantity when it prints.
void PreencheConfItem(db::TabelaMemoria &t, db::DataSet &itens)
{
    if (!t.active())
        t.cria();
    // Emptied before the source is tested, so a closed item query leaves an empty table instead of
    // the rows of the previous confirmation.
    t.esvazia();
    if (!itens.active())
        return;
    for (itens.first(); !itens.eof(); itens.next()) {
        // Starting from 16 and 0 marks an item without quantities, as the minimum then stays above
        // the maximum. An item with pieces in slots 3, 4 and 7 ends with 3 and 7.
        int minimo = 16, maximo = 0;
        for (int i = 1; i <= 15; ++i)
            if (!itens.campo(QStringLiteral("QT") + QString::number(i)).asFixo().ehZero()) {
                minimo = std::min(minimo, i);
                maximo = std::max(maximo, i);
            }
        // The series decides which size names apply: 1 reads the ITAM columns and 2 the ATAM
        // columns in FaixaTamanhos. It is part of the row's key, so a product sold in both series
        // takes two rows and its two ranges are not mixed.
        const int serie = vendas::GradeInf(itens.campo(QStringLiteral("GRADE")).asString()) ? 1 : 2;
        const QString codProd = itens.campo(QStringLiteral("CODPROD")).asString();
        // The key compared whole: two products never merge because one code begins the other.
        if (t.locate(QStringLiteral("CodProd;Tam"), {codProd, serie}))
            t.edit();
        else
            t.append();
        // These descriptive fields are overwritten by each item merged into the row, so they end
        // with the values of the last one read.
        t.campo(QStringLiteral("CodProd")).setAsString(codProd);
        t.campo(QStringLiteral("Prod")).setAsString(itens.campo(QStringLiteral("PROD")).asString());
        t.campo(QStringLiteral("Grade")).setAsString(itens.campo(QStringLiteral("GRADE")).asString());
        t.campo(QStringLiteral("CodCor")).setAsString(itens.campo(QStringLiteral("CODCOR")).asString());
        t.campo(QStringLiteral("Cor")).setAsString(itens.campo(QStringLiteral("Cor")).asString());
        t.campo(QStringLiteral("CodTipo")).setAsString(itens.campo(QStringLiteral("CODTIPO")).asString());
        t.campo(QStringLiteral("Tipo")).setAsString(itens.campo(QStringLiteral("TIPO")).asString());
        t.campo(QStringLiteral("Unid")).setAsString(itens.campo(QStringLiteral("UNID")).asString());
        // The unit prices are weighted by quantity before they are added. Items of 10 at 5.00 and
        // 5 at 8.00 leave 50 + 40 = 90, which over 15 pieces later prints as a mean of 6.00;
        // adding the bare unit prices would lose the weights.
        const Fixo qt = itens.campo(QStringLiteral("QtTotal")).asFixo();
        // Adds to what the row already holds, so the same code serves a new row and one found by
        // locate.
        auto soma = [&](const char *destino, Fixo v) {
            db::Campo &c = t.campo(QLatin1String(destino));
            c.setAsFixo(c.asFixo() + v);
        };
        soma("VrBruto", calculos::MultiplicaPar(qt, itens.campo(QStringLiteral("VRBRUTO")).asFixo()));
        soma("VrLiq", calculos::MultiplicaPar(qt, itens.campo(QStringLiteral("VRLIQ")).asFixo()));
        soma("PesoReal", Fixo(itens.campo(QStringLiteral("PESOREAL")).asFloat()));
        soma("QtGrade", itens.campo(QStringLiteral("QTGRADE")).asFixo());
        t.campo(QStringLiteral("Tam")).setAsInteger(serie);
        // An item without quantities must not touch the range: on a new row it would write 16 and
        // 0 as the limits.
        if (minimo <= maximo) {
            db::Campo &tMin = t.campo(QStringLiteral("TamMin"));
            db::Campo &tMax = t.campo(QStringLiteral("TamMax"));
            // The limits are stored as text but compared as numbers, since as text "10" would sort
            // before "9". The empty test comes first because empty text converts to 0, which would
            // never be above the new minimum. A row at 3 to 7 that takes in an item at 5 to 10
            // becomes 3 to 10.
            if (tMin.asString().isEmpty() || tMin.asString().toInt() > minimo)
                tMin.setAsString(QString::number(minimo));
            if (tMax.asString().isEmpty() || tMax.asString().toInt() < maximo)
                tMax.setAsString(QString::number(maximo));
        }
        // The slots are added while the row is still being edited, before post stores it.
        for (int i = 1; i <= 15; ++i)
            soma(qtDe(i).toLatin1().constData(), itens.campo(QStringLiteral("QT") + QString::number(i)).asFixo());
        t.post();
    }
    t.first();
}

// Names a range of slots by its first and last sizes, from the ITAM columns for the first series
// and the ATAM columns for the other. With slot 2 named "P" and slot 5 named "GG", the range 2 to
// 5 gives "P à GG", and 2 to 2 gives just "P".
QString FaixaTamanhos(int minimo, int maximo, bool primeiraSerie)
{
    // Covers the ranges that stand for no quantities: 16 and 0 straight from an item, or 0 and 0
    // when the pivot's empty TamMin and TamMax are converted to numbers.
    if (minimo < 1 || maximo > 15 || minimo > maximo)
        return QString();
    // Reads the size names from the dataset's current row, which ListaConf opens before printing.
    db::DataSet *tam = FModulePA->IBDSTamanho;
    auto nome = [&](int i) {
        const QString col = (primeiraSerie ? QStringLiteral("ITAM") : QStringLiteral("ATAM")) + QString::number(i);
        return ativo(tam) && tam->procuraCampo(col) ? tam->campo(col).asString().trimmed() : QString();
    };
    return minimo == maximo ? nome(minimo) : nome(minimo) + QStringLiteral(" à ") + nome(maximo);
}

// ---------------------------------------------------------------------------------------
// The layouts

RelConf::RelConf(QObject *dono, LayoutConf layout, const QString &nome) : TFRPadraoRel(dono, nome), layout_(layout)
{
    defineTitulo(QStringLiteral("Confirmação do Pedido"));
    using db::TipoCampo;
    // Created before the bands because criaItens binds its fields to this table. It has the report
    // as owner and stays empty until antesImprimir. Its columns are all text, as the values are
    // formatted when the lines are written.
    linhas_ = new db::TabelaMemoria(QStringLiteral("CDSLinhas"), this);
    // The order of these names is a contract with preencheLinhas, which writes the values by
    // position. A column added, removed or moved here needs the same change in its value list and
    // in its count of 12.
    for (const char *c : {"CodProd", "Prod", "Tamanhos", "GradeUnid", "Cor", "Tipo", "Qt", "PesoReal", "VrBruto", "VrLiq",
                          "VrTotal", "VrTotalBruto"})
        linhas_->adicionaCampo(QLatin1String(c), TipoCampo::Texto);
    linhas_->cria();
    criaCabecalho();
    criaCliente();
    // Of height 0, it takes no room itself; the items, totals and documents are laid out in the
    // sub-details created next, in the order they are to print.
    criaBanda(TipoBanda::Detalhe, QStringLiteral("DetailBand1"), 0);
    criaItens();
    criaTotais();
    criaDocumentos();
}

// Company, telephone, the framed order number and the control line, on every page.
void RelConf::criaCabecalho()
{
    // The standard header and title are switched off, and child bands created on them carry this
    // report's own header and client block.
    PageHeaderBandPadrao->defineHabilitada(false);
    TitleBandPadrao->defineHabilitada(false);
    Banda *b = PageHeaderBandPadrao->criaFilha(QStringLiteral("ChildBandCabecalho"), 62);
    // A long name takes the room up to the order number's box, in a smaller size if need be.
    auto *razao = CampoBanda(b, EstiloLista, QStringLiteral("QRDBTxtRazaoSoc2"), 0, 2, 555, FModule->IBDSEmpresa,
                             QStringLiteral("RAZAOSOC"));
    razao->defineFonte(FonteRelatorio(QStringLiteral("Arial"), 12, true));
    razao->defineAltura(22);
    razao->defineReduzAte(7);
    // This label and the control label below are created without text; antesImprimir finds them by
    // name and fills in the telephone and the control line.
    RotuloBanda(b, EstiloLista, QStringLiteral("QRLabel2"), 0, 26, 450, QString())->defineFonte(EstiloLista.fonte());
    RotuloBanda(b, EstiloLista, QStringLiteral("QRLblControle"), 0, 42, 450,
                QString())->defineFonte(EstiloLista.fonte());
    Rotulo *r = RotuloBanda(b, EstiloLista, QStringLiteral("QRLblNumPed"), 560, 4, 140, QStringLiteral("Nº do Pedido Confirmado"),
                       Alinhamento::Centro);
    // The label draws the top and sides and the field under it draws the bottom and sides, so the
    // two together look like one box. Moving or resizing one of them means doing the same to the
    // other.
    r->moldura().topo = r->moldura().esquerda = r->moldura().direita = true;
    CampoBD *c = CampoBanda(b, EstiloLista, QStringLiteral("QRDBTxtCodPed"), 560, 19, 140, FModulePA->IBDSPAPedC, QStringLiteral("CODPED"),
                       QString(), Alinhamento::Centro);
    c->defineFonte([] {
        QFont f = FonteRelatorio(QStringLiteral("Arial"), 9, true);
        f.setItalic(true);
        return f;
    }());
    c->moldura().base = c->moldura().esquerda = c->moldura().direita = true;
}

// The client block, once at the start (the short one in "006"; "002" puts the
// confirmation's line above it).
void RelConf::criaCliente()
{
    db::DataSet *cli = FModulePA->IBDSCliente;
    db::DataSet *ped = FModulePA->IBDSPAPed;
    db::DataSet *conf = FModulePA->IBDSPAPedC;
    const bool curto = layout_ == LayoutConf::P006;
    const bool l2 = layout_ == LayoutConf::P002;
    // The height must hold the last row of the client's data. With the steps of y below, that row
    // starts at 54 of 72 in the short block, at 100 of 120 in "002" and at 68 of 90 in the others.
    Banda *b = TitleBandPadrao->criaFilha(QStringLiteral("ChildBandCliente"), curto ? 72 : (l2 ? 120 : 90));
    double y = 2;
    if (curto) {
        RotuloBanda(b, EstiloLista, QStringLiteral("QRLblOrdem"), 0, y, 40, QStringLiteral("Ordem"));
        CampoBanda(b, EstiloLista, QStringLiteral("QRDBTxtNumOrdem"), 40, y, 120, ped, QStringLiteral("NUMORDEM"));
        RotuloBanda(b, EstiloLista, QStringLiteral("QRLblVend"), 170, y, 65, QStringLiteral("Vendedor(a)"));
        CampoBanda(b, EstiloLista, QStringLiteral("QRDBTxtCodVend"), 235, y, 40, ped, QStringLiteral("CODVEND"));
        CampoBanda(b, EstiloLista, QStringLiteral("QRDBTxtVend"), 275, y, 250, ped, QStringLiteral("VEND"));
        y += 18;
    }
    // "002" prints the confirmation's data here because criaTotais stops after the totals in that
    // layout and never reaches the rows that hold them elsewhere.
    if (l2) {
        RotuloBanda(b, EstiloLista, QStringLiteral("QRLblDtConf0"), 0, y, 55, QStringLiteral("Dt. Conf."));
        CampoBanda(b, EstiloLista, QStringLiteral("QRDBTxtDtConf0"), 55, y, 60, conf, QStringLiteral("DTCONF"));
        RotuloBanda(b, EstiloLista, QStringLiteral("QRLblCodConf0"), 120, y, 65, QStringLiteral("Nº da Conf."));
        CampoBanda(b, EstiloLista, QStringLiteral("QRDBTxtCodConf0"), 185, y, 25, conf, QStringLiteral("CODIGO"));
        RotuloBanda(b, EstiloLista, QStringLiteral("QRLblQtVol0"), 215, y, 45, QStringLiteral("Qt. Vol."));
        CampoBanda(b, EstiloLista, QStringLiteral("QRDBTxtQtVol0"), 260, y, 35, conf, QStringLiteral("QTVOL"));
        RotuloBanda(b, EstiloLista, QStringLiteral("QRLblPgto0"), 300, y, 65, QStringLiteral("Forma Pgto."));
        CampoBanda(b, EstiloLista, QStringLiteral("QRDBTxtPgto0"), 365, y, 120, ped, QStringLiteral("PGTO"));
        RotuloBanda(b, EstiloLista, QStringLiteral("QRLblDtPedido0"), 490, y, 60, QStringLiteral("Dt. Pedido"));
        CampoBanda(b, EstiloLista, QStringLiteral("QRDBTxtDtPedido0"), 550, y, 60, ped, QStringLiteral("DTPEDIDO"));
        y += 16;
        RotuloBanda(b, EstiloLista, QStringLiteral("QRLblVend0"), 0, y, 65, QStringLiteral("Vendedor(a)"));
        CampoBanda(b, EstiloLista, QStringLiteral("QRDBTxtCodVend0"), 65, y, 40, ped, QStringLiteral("CODVEND"));
        CampoBanda(b, EstiloLista, QStringLiteral("QRDBTxtVend0"), 105, y, 300, ped, QStringLiteral("VEND"));
        y += 16;
    }
    Rotulo *caixa = RotuloBanda(b, EstiloLista, QStringLiteral("QRLblDadosCliente"), 0, y, 110,
                                QStringLiteral(" Dados do Cliente "));
    caixa->moldura().topo = caixa->moldura().esquerda = caixa->moldura().direita = true;
    y += 18;
    // One label and field pair: x and dy place the label relative to the block, wr is its width
    // and the field starts right after it. "Codigo" has its label at 390 with width 45, so its
    // field runs from 435 to 505.
    struct C {
        const char *rotulo, *nome, *coluna;
        double x, dy, wr, wc;
    };
    // Each text as wide as its column of the register holds in capitals: the name (50),
    // the address, complement and city (40), the district (30).
    const C completo[] = {
        {"Nome", "Nome", "NOME", 0, 0, 45, 330},       {"Codigo", "Codigo", "CODIGO", 390, 0, 45, 70},
        {"Endereço", "Ender", "ENDER", 0, 16, 50, 330}, {"Comp.", "Comp", "COMP", 390, 16, 40, 270},
        {"Bairro", "Bairro", "BAIRRO", 0, 32, 45, 190}, {"Cidade", "Cidade", "CIDADE", 240, 32, 45, 255},
        {"UF", "UF", "UF", 545, 32, 20, 25},            {"CEP", "CEP", "CEP", 595, 32, 30, 75},
        {"Fone", "Fone", "FONE", 0, 48, 35, 110},       {"Fax", "Fax", "FAX", 150, 48, 30, 110},
        {"CGF", "CGF", "CGF", 520, 48, 30, 120},
    };
    const C resumido[] = {
        {"Nome", "Nome", "NOME", 0, 0, 45, 330},   {"Codigo", "Codigo", "CODIGO", 390, 0, 45, 70},
        {"Cidade", "Cidade", "CIDADE", 0, 16, 45, 255}, {"UF", "UF", "UF", 305, 16, 20, 30},
    };
    auto cria = [&](const C &c) {
        RotuloBanda(b, EstiloLista, QStringLiteral("QRLblCli") + QLatin1String(c.nome), c.x, y + c.dy, c.wr,
                    QString::fromUtf8(c.rotulo));
        CampoBanda(b, EstiloLista, QStringLiteral("QRDBTxtCli") + QLatin1String(c.nome), c.x + c.wr, y + c.dy, c.wc, cli,
              QLatin1String(c.coluna));
    };
    // The short block ends here without the tax number, so QRLblCNPJ does not exist in "006";
    // antesImprimir tests for it before using it.
    if (curto) {
        for (const C &c : resumido)
            cria(c);
        return;
    }
    for (const C &c : completo)
        cria(c);
    // Kept out of the table above because antesImprimir looks both elements up by these exact
    // names, to switch label and column between company and person.
    RotuloBanda(b, EstiloLista, QStringLiteral("QRLblCNPJ"), 280, y + 48, 40, QStringLiteral("CNPJ"));
    CampoBanda(b, EstiloLista, QStringLiteral("QRDBTxtCNPJ"), 320, y + 48, 150, cli, QStringLiteral("CNPJ"));
}

// The item lines: their column headers at the start, then a line (or a pair) per row of
// the lines table.
void RelConf::criaItens()
{
    db::TabelaMemoria *t = linhas_;
    // These layouts put an item on one line; the others use a second line for colour, type and
    // amounts, hence a band of 33 instead of 17.
    const bool umaLinha = layout_ == LayoutConf::P002 || layout_ == LayoutConf::P005 || layout_ == LayoutConf::PedC;
    SubDetalhe *s = criaSubDetalhe(QStringLiteral("QRSubDetailItens"), umaLinha ? 17 : 33, t);
    Banda *h = s->criaCabecalho(QStringLiteral("ColumnHeaderBand1"), umaLinha ? 18 : 34);
    h->moldura().base = true;
    s->defineImprimeSeVazio(true);
    // Creates a column's title and its field at the same x, y and width, so they stay aligned. The
    // names formed here, such as QRLblGradeUnid or QRDBTxtProd, are used later to find the
    // elements.
    auto par = [&](const char *col, const char *rot, double x, double y, double w, Alinhamento a) {
        RotuloBanda(h, EstiloLista, QStringLiteral("QRLbl") + QLatin1String(col), x, y, w, QString::fromUtf8(rot), a);
        CampoBanda(s, EstiloLista, QStringLiteral("QRDBTxt") + QLatin1String(col), x, y, w, t, QLatin1String(col),
                   QString(), a);
    };
    const auto E = Alinhamento::Esquerda, D = Alinhamento::Direita;
    // The product code's column holds a code as long as the column of the register.
    if (layout_ == LayoutConf::P002) {
        // Eight columns on one line leave the product's name, colour and type less room than
        // their longest texts take: those three print in a smaller size where they need it.
        par("CodProd", "Cód. Produto", 0, 1, 86, E);
        // Each column starts 2 after the end of the previous one: this one runs from 88 to 302 and
        // the next starts at 304. The last ends at 700, so widening one column means taking the
        // room from another.
        par("Prod", "Produto", 88, 1, 214, E);
        par("Cor", "Cor", 304, 1, 70, E);
        par("Tipo", "Tipo", 376, 1, 63, E);
        for (const char *c : {"QRDBTxtProd", "QRDBTxtCor", "QRDBTxtTipo"})
            componente<ElementoTexto>(QLatin1String(c))->defineReduzAte(5.5);
        par("Qt", "Quat.", 441, 1, 45, D);
        par("PesoReal", "Peso Real", 488, 1, 55, D);
        par("VrLiq", "Vr. Liquido", 545, 1, 70, D);
        par("VrTotal", "Vr. Total Liq.", 617, 1, 83, D);
        return;
    }
    if (layout_ == LayoutConf::PedC) {
        // One table of ten columns, the line's gross and net totals last.
        par("CodProd", "Cód. Produto", 0, 1, 86, E);
        par("Prod", "Produto", 88, 1, 126, E);
        par("Cor", "Cor", 216, 1, 70, E);
        par("Tipo", "Tipo", 288, 1, 60, E);
        par("GradeUnid", "Grade", 350, 1, 40, E);
        par("Qt", "Quat.", 392, 1, 40, D);
        par("VrBruto", "Vr. Bruto", 434, 1, 60, D);
        par("VrLiq", "Vr. Liquido", 496, 1, 62, D);
        // PedC is the one layout that shows VrTotalBruto, which preencheLinhas works out when it
        // writes a line per item.
        par("VrTotalBruto", "Total Bruto", 560, 1, 68, D);
        par("VrTotal", "Total Líquido", 630, 1, 70, D);
        return;
    }
    if (layout_ == LayoutConf::P005) {
        par("CodProd", "Cód. Produto", 0, 1, 86, E);
        par("Prod", "Produto", 88, 1, 274, E);
        par("Qt", "Quat.", 364, 1, 60, D);
        par("VrBruto", "Vr. Bruto", 426, 1, 80, D);
        par("VrLiq", "Vr. Liquido", 508, 1, 90, D);
        par("VrTotal", "Vr. Total Liq.", 600, 1, 100, D);
        return;
    }
    // The columns at y 1 form the first line and those at y 17 the second; the titles follow the
    // same two lines in their own band.
    par("CodProd", "Cód. Produto", 0, 1, 86, E);
    par("Prod", "Produto", 88, 1, 274, E);
    par("Tamanhos", "Tamanhos", 364, 1, 250, E);
    par("GradeUnid", "Grade", 616, 1, 60, E);
    par("Cor", "Cor", 20, 17, 140, E);
    par("Tipo", "Tipo", 162, 17, 100, E);
    par("Qt", "Quat.", 264, 17, 55, D);
    par("PesoReal", "Peso Real", 321, 17, 60, D);
    par("VrBruto", "Vr. Bruto", 383, 17, 80, D);
    par("VrLiq", "Vr. Liquido", 465, 17, 90, D);
    par("VrTotal", "Vr. Total Liq.", 557, 17, 100, D);
    // The elements are created first and then disabled, so both pivot layouts share the column
    // positions of the other two-line layouts.
    if (layout_ == LayoutConf::P004 || layout_ == LayoutConf::P006) {
        // Colours and types are merged on a pivot line.
        for (const char *c : {"QRLblCor", "QRDBTxtCor", "QRLblTipo", "QRDBTxtTipo"})
            componente<Elemento>(QLatin1String(c))->defineHabilitado(false);
    }
}

// Builds the totals line and, except in "002", three rows about the confirmation and the order.
// Weight and values come from the confirmation's own row; the quantity is the one total added up
// from the printed lines.
void RelConf::criaTotais()
{
    db::DataSet *conf = FModulePA->IBDSPAPedC;
    db::DataSet *ped = FModulePA->IBDSPAPed;
    const bool l2 = layout_ == LayoutConf::P002;
    const bool l5 = layout_ == LayoutConf::P005;
    // Bound to no dataset, since its fields read the current rows of the confirmation and the
    // order directly.
    SubDetalhe *s = criaSubDetalhe(QStringLiteral("QRSubDetailTotais"), l2 ? 20 : 72, nullptr);
    s->moldura().topo = true;
    double y = 3;
    RotuloBanda(s, EstiloLista, QStringLiteral("QRLblTotalGeral"), 0, y, 70, QStringLiteral("Total Geral"));
    // The total is read through a function because this runs in the constructor, while totalQt_
    // gets its value later, in preencheLinhas. The position repeats the Qt column of criaItens:
    // 364 wide 60 in "005", 264 wide 55 in the two-line layouts.
    if (!l2)
        ExpressaoBanda(s, EstiloLista, QStringLiteral("QRExprTtlQt"), l5 ? 364 : 264, y, l5 ? 60 : 55,
                       [this] { return totalQt_; }, Alinhamento::Direita);
    // "005" has no weight column, so it gets no weight total either. The x and width repeat those
    // of the PesoReal column and must move with it.
    if (!l5)
        CampoBanda(s, EstiloLista, QStringLiteral("QRDBTxtTtlPesoReal"), l2 ? 488 : 321, y, l2 ? 55 : 60, conf, QStringLiteral("PESOREAL"),
              QString(), Alinhamento::Direita);
    if (!l2 && !l5)
        CampoBanda(s, EstiloLista, QStringLiteral("QRDBTxtTtlVrBruto"), 383, y, 80, conf, QStringLiteral("VRBRUTO"), FormatoMoeda,
              Alinhamento::Direita);
    // Stands under the VrTotal column: 617 in "002", 600 in "005" and 557 in the two-line layouts.
    CampoBanda(s, EstiloLista, QStringLiteral("QRDBTxtTtlVrLiq"), l2 ? 617 : (l5 ? 600 : 557), y, l2 ? 83 : 100, conf, QStringLiteral("VRLIQ"),
          FormatoMoeda, Alinhamento::Direita);
    if (l2)
        return;
    // A cell of the rows below: doPedido takes the column from the order instead of the
    // confirmation, and moeda applies the money pattern.
    struct P {
        const char *rot, *nome, *coluna;
        double x, wr, wc;
        bool doPedido;
        bool moeda;
    };
    // The rows have a fixed five cells, so a shorter row is filled up with a cell whose nome is
    // null. A null rot with a nome gives a field without a label: the salesperson's name at 234
    // follows the code, which ends at 125 + 65 + 42 = 232.
    const P linhas[3][5] = {
        {{"Qt. Expositores", "QtExp", "QTEXP", 0, 85, 40, false, false},
         {"Vr. Unit.", "VrExp", "VREXP", 130, 50, 70, false, true},
         {"Vr. Total", "VrExpTtl", "VrExpTtl", 255, 50, 80, false, true},
         {"Vr. Final Pedido", "VrFinal", "VrFinal", 390, 90, 90, false, true},
         {nullptr, nullptr, nullptr, 0, 0, 0, false, false}},
        {{"Dt. Conf.", "DtConf", "DTCONF", 0, 55, 60, false, false},
         {"Nº da Conf.", "CodConf", "CODIGO", 120, 65, 30, false, false},
         {"Qt. Volumes", "QtVol", "QTVOL", 220, 65, 40, false, false},
         {"Peso", "PesoVol", "PESOVOL", 330, 30, 60, false, false},
         {"Unid.", "UnidVol", "UNIDVOL", 425, 35, 50, false, false}},
        // The salesperson's code of seven digits and name of 40 characters.
        {{"Dt. Pedido", "DtPedido", "DTPEDIDO", 0, 60, 60, true, false},
         {"Vendedor(a)", "CodVend", "CODVEND", 125, 65, 42, true, false},
         {nullptr, "Vend", "VEND", 234, 0, 266, true, false},
         {"Forma Pgto.", "Pgto", "PGTO", 505, 65, 130, true, false},
         {nullptr, nullptr, nullptr, 0, 0, 0, false, false}},
    };
    // The totals line is at 3, so the three rows fall at 20, 37 and 54, within the band's 72.
    for (int l = 0; l < 3; ++l) {
        y += 17;
        for (const P &p : linhas[l]) {
            if (!p.nome)
                continue;
            if (p.rot)
                RotuloBanda(s, EstiloLista, QStringLiteral("QRLbl") + QLatin1String(p.nome), p.x, y, p.wr,
                            QString::fromUtf8(p.rot));
            CampoBanda(s, EstiloLista, QStringLiteral("QRDBTxt") + QLatin1String(p.nome), p.x + p.wr, y, p.wc, p.doPedido ? ped : conf,
                  QLatin1String(p.coluna), p.moeda ? FormatoMoeda : QString());
        }
    }
}

// Adds the lists of receivables and cheques linked to the sale, each a sub-detail over its own
// dataset with its own titles. ListaConf has those datasets hold just the documents of this link
// code.
void RelConf::criaDocumentos()
{
    db::DataSet *rec = FModuleDoc->IBDSRec;
    SubDetalhe *sr = criaSubDetalhe(QStringLiteral("QRSubDetailRec"), 15, rec);
    Banda *hr = sr->criaCabecalho(QStringLiteral("QRBndCabRec"), 17);
    const char *const rr[][3] = {{"Codigo", "Nº do Doc.", "CODIGO"}, {"Tipo", "Tipo", "TIPO"},
                                 {"DtVenc", "Dt. Venc.", "DTVENC"}, {"Valor", "Valor Doc.", "VALOR"}};
    // The columns start every 110 with a width of 100, that is at 0, 110, 220 and 330. Index 3
    // must remain the amount, as it alone gets the money pattern and right alignment.
    for (int i = 0; i < 4; ++i) {
        RotuloBanda(hr, EstiloLista, QStringLiteral("QRLblRec") + QLatin1String(rr[i][0]), i * 110, 2, 100, QString::fromUtf8(rr[i][1]),
               i == 3 ? Alinhamento::Direita : Alinhamento::Esquerda);
        CampoBanda(sr, EstiloLista, QStringLiteral("QRDBTxtRec") + QLatin1String(rr[i][0]), i * 110, 0, 100, rec, QLatin1String(rr[i][2]),
              i == 3 ? FormatoMoeda : QString(), i == 3 ? Alinhamento::Direita : Alinhamento::Esquerda);
    }
    db::DataSet *rch = FModuleDoc->IBDSRCh;
    SubDetalhe *sc = criaSubDetalhe(QStringLiteral("QRSubDetailRCh"), 15, rch);
    Banda *hc = sc->criaCabecalho(QStringLiteral("QRBndCabRCh"), 17);
    const char *const cc[][3] = {{"Cheque", "Nº Cheque", "CHEQUE"}, {"Banco", "Banco", "BANCO"},
                                 {"Data", "Dt. Cheque", "DATA"}, {"Valor", "Vr. Cheque", "VALOR"}};
    for (int i = 0; i < 4; ++i) {
        RotuloBanda(hc, EstiloLista, QStringLiteral("QRLblRCh") + QLatin1String(cc[i][0]), i * 110, 2, 100, QString::fromUtf8(cc[i][1]),
               i == 3 ? Alinhamento::Direita : Alinhamento::Esquerda);
        CampoBanda(sc, EstiloLista, QStringLiteral("QRDBTxtRCh") + QLatin1String(cc[i][0]), i * 110, 0, 100, rch, QLatin1String(cc[i][2]),
              i == 3 ? FormatoMoeda : QString(), i == 3 ? Alinhamento::Direita : Alinhamento::Esquerda);
    }
}

// The lines of the items: one per item (default, "002"), one per product code however its
// items stand ("003", "005"), or one per pivot row ("004", "006").
void RelConf::preencheLinhas(bool grade)
{
    db::TabelaMemoria *t = linhas_;
    // Emptied first because the same report object is printed again for further copies, and a
    // second filling would otherwise repeat the lines.
    t->esvazia();
    Fixo total;
    // Writes one printed line and adds its quantity to the total, so the total always matches the
    // lines shown. Sizes are dropped when the order has no grid. The gross total may be left out,
    // and then stays empty.
    auto linha = [&](const QString &codProd, const QString &prod, const QString &tamanhos, const QString &gradeUnid,
                     const QString &cor, const QString &tipo, Fixo qt, const QString &peso, const QString &bruto,
                     const QString &liq, const QString &vrTotal, const QString &vrTotalBruto = QString()) {
        t->append();
        // Same order as the columns defined in the constructor, since the loop below assigns by
        // index.
        const QString v[] = {codProd, prod, grade ? tamanhos : QString(), gradeUnid, cor, tipo, qt.paraTexto(),
                             peso, bruto, liq, vrTotal, vrTotalBruto};
        for (int i = 0; i < 12; ++i)
            t->campo(i).setAsString(v[i]);
        t->post();
        total += qt;
    };
    auto serie1 = [](const QString &codGrade) { return vendas::GradeInf(codGrade); };

    // The pivot table must already be filled, which ListaConf does before it creates the report.
    if (layout_ == LayoutConf::P004 || layout_ == LayoutConf::P006) {
        db::TabelaMemoria &p = CDSPAConfItem();
        if (p.active())
            for (p.first(); !p.eof(); p.next()) {
                // The row holds totals, so the unit prices printed are means over this quantity,
                // while the line total is the summed VrLiq itself.
                const Fixo qt = p.campo(QStringLiteral("QtTotal")).asFixo();
                linha(p.campo(QStringLiteral("CodProd")).asString(), p.campo(QStringLiteral("Prod")).asString(),
                      FaixaTamanhos(p.campo(QStringLiteral("TamMin")).asString().toInt(),
                                    p.campo(QStringLiteral("TamMax")).asString().toInt(),
                                    p.campo(QStringLiteral("Tam")).asInteger() == 1),
                      grade ? QString() : p.campo(QStringLiteral("Unid")).asString(), QString(), QString(), qt,
                      p.campo(QStringLiteral("PesoReal")).asFixo().paraTexto(),
                      media(p.campo(QStringLiteral("VrBruto")).asFixo(), qt, FormatoMoeda),
                      media(p.campo(QStringLiteral("VrLiq")).asFixo(), qt, Moeda4),
                      p.campo(QStringLiteral("VrLiq")).asFixo().formata(Moeda4));
            }
        // Set on each way out of this method, as the totals band prints whatever it holds.
        totalQt_ = total.paraTexto();
        t->first();
        return;
    }

    db::DataSet *it = FModulePA->IBDSPAPedItemC;
    // Without items the table stays empty and the total is that of a sum with nothing added, not
    // the one left by an earlier print.
    if (!ativo(it)) {
        totalQt_ = total.paraTexto();
        return;
    }
    // Widens the range it is given instead of starting a new one. The caller sets 16 and 0 once
    // per line, so a line of several items can pass the same pair for each of them.
    auto faixaItem = [&](int &mn, int &mx) {
        for (int i = 1; i <= 15; ++i)
            if (!it->campo(QStringLiteral("QT") + QString::number(i)).asFixo().ehZero()) {
                mn = std::min(mn, i);
                mx = std::max(mx, i);
            }
    };
    // Here a line is a single item, so its stored unit prices are printed as they are, without a
    // mean.
    if (layout_ == LayoutConf::Padrao || layout_ == LayoutConf::P002 || layout_ == LayoutConf::PedC) {
        for (it->first(); !it->eof(); it->next()) {
            int mn = 16, mx = 0;
            faixaItem(mn, mx);
            const QString g = it->campo(QStringLiteral("GRADE")).asString();
            const Fixo qt = it->campo(QStringLiteral("QtTotal")).asFixo();
            linha(it->campo(QStringLiteral("CODPROD")).asString(), it->campo(QStringLiteral("PROD")).asString(),
                  FaixaTamanhos(mn, mx, serie1(g)), grade ? g : it->campo(QStringLiteral("UNID")).asString(),
                  it->campo(QStringLiteral("Cor")).asString(), it->campo(QStringLiteral("TIPO")).asString(), qt,
                  Fixo(it->campo(QStringLiteral("PESOREAL")).asFloat()).paraTexto(),
                  it->campo(QStringLiteral("VRBRUTO")).asFixo().formata(FormatoMoeda),
                  it->campo(QStringLiteral("VRLIQ")).asFixo().formata(Moeda4),
                  it->campo(QStringLiteral("VrTotal")).asFixo().formata(Moeda4),
                  calculos::MultiplicaPar(qt, it->campo(QStringLiteral("VRBRUTO")).asFixo()).formata(Moeda4));
        }
        totalQt_ = total.paraTexto();
        t->first();
        return;
    }

    // "003", "005": one line per product code, in the order the products first appear.
    struct Grupo {
        QString codProd, prod, grade, unid;
        Fixo qt, peso, bruto, liq, vrTotal;
        int mn = 16, mx = 0;
    };
    QList<Grupo> grupos;
    // Maps a product code to its position in grupos. A position stays valid when the list grows,
    // which a pointer to an element might not; the list itself keeps the order of first
    // appearance, which a hash would not.
    QHash<ChaveTexto, int> onde;
    for (it->first(); !it->eof(); it->next()) {
        const QString cod = it->campo(QStringLiteral("CODPROD")).asString();
        auto pos = onde.find(cod);
        if (pos == onde.end()) {
            pos = onde.insert(cod, grupos.size());
            grupos.append(Grupo{});
            grupos.last().codProd = cod;
        }
        // Taken after any append and used only within this turn of the loop, as a later append may
        // move the elements.
        Grupo &g = grupos[*pos];
        g.prod = it->campo(QStringLiteral("PROD")).asString();
        g.grade = it->campo(QStringLiteral("GRADE")).asString();
        g.unid = it->campo(QStringLiteral("UNID")).asString();
        const Fixo qt = it->campo(QStringLiteral("QtTotal")).asFixo();
        g.qt += qt;
        g.peso += Fixo(it->campo(QStringLiteral("PESOREAL")).asFloat());
        // Values are multiplied by quantity before adding, so the division at the end gives a
        // weighted mean: 2 at 10.00 and 6 at 20.00 add up to 140, and over 8 pieces print 17.50.
        g.bruto += calculos::MultiplicaPar(qt, it->campo(QStringLiteral("VRBRUTO")).asFixo());
        g.liq += calculos::MultiplicaPar(qt, it->campo(QStringLiteral("VRLIQ")).asFixo());
        g.vrTotal += it->campo(QStringLiteral("VrTotal")).asFixo();
        // The group's own limits are passed, so the range grows over the items: slots 2 to 4 in
        // one and 4 to 6 in another print as 2 to 6.
        faixaItem(g.mn, g.mx);
    }
    // The groups are written after the whole query has been read, because means and ranges are
    // final only then.
    for (const Grupo &g : grupos)
        linha(g.codProd, g.prod, FaixaTamanhos(g.mn, g.mx, serie1(g.grade)), grade ? g.grade : g.unid, QString(),
              QString(), g.qt, g.peso.paraTexto(), media(g.bruto, g.qt, FormatoMoeda), media(g.liq, g.qt, Moeda4),
              g.vrTotal.formata(Moeda4));
    totalQt_ = total.paraTexto();
    t->first();
}

// Runs before printing, when the datasets are loaded: sets the texts that depend on the order and
// client, then fills the lines. The base goes first and may refuse the print, in which case
// nothing here is touched.
void RelConf::antesImprimir(bool &imprime)
{
    TFRPadraoRel::antesImprimir(imprime);
    if (!imprime)
        return;
    db::DataSet *ped = FModulePA->IBDSPAPed;
    db::DataSet *conf = FModulePA->IBDSPAPedC;
    db::DataSet *cli = FModulePA->IBDSCliente;
    // The telephone text is taken from the base report's label, which may be absent; the caption
    // is then empty.
    componente<Rotulo>(QStringLiteral("QRLabel2"))->defineCaption(QRLblFoneFax ? QRLblFoneFax->caption() : QString());
    componente<Rotulo>(QStringLiteral("QRLblControle"))
        ->defineCaption(QStringLiteral("Controle: ")
                        + (ativo(conf) ? confirmacao::AbrePAPedC(textoDe(conf, "CODIGO"), textoDe(conf, "CODPED"), true)
                                       : QString()));

    // The grid column: the grid with grid (nothing on a pivot line), the unit without it;
    // sizes only with grid.
    const bool grade = textoDe(ped, "GRADE") == QLatin1String("Sim");
    const bool pivo = layout_ == LayoutConf::P004 || layout_ == LayoutConf::P006;
    // The layouts "002" and "005" have no such column, so the search finds no label and the
    // caption is skipped. The same goes for the sizes title below, which PedC lacks too.
    if (auto *r = componente<Rotulo>(QStringLiteral("QRLblGradeUnid")))
        r->defineCaption(grade ? (pivo ? QString() : QStringLiteral("Grade")) : QStringLiteral("Unid."));
    if (auto *r = componente<Rotulo>(QStringLiteral("QRLblTamanhos")))
        r->defineCaption(grade ? QStringLiteral("Tamanhos") : QString());

    // A natural person prints the CPF.
    if (auto *r = componente<Rotulo>(QStringLiteral("QRLblCNPJ"))) {
        // A client with no row or without "Sim" in PJ counts as a natural person, since textoDe
        // answers empty text.
        const bool pj = textoDe(cli, "PJ") == QLatin1String("Sim");
        r->defineCaption(pj ? QStringLiteral("CNPJ") : QStringLiteral("CPF"));
        // The same field element is pointed at the other column, so label and number change
        // together.
        componente<CampoBD>(QStringLiteral("QRDBTxtCNPJ"))->defineCampo(pj ? QStringLiteral("CNPJ") : QStringLiteral("CPF"));
    }
    preencheLinhas(grade);
}

// Creates the report class that belongs to a layout, with dono as its owner. The return after the
// switch serves a value outside the enum and falls back to the default layout.
RelConf *CriaLayoutConf(LayoutConf layout, QObject *dono)
{
    switch (layout) {
    case LayoutConf::Padrao: return new TFRPAConfP(dono);
    case LayoutConf::P002: return new TFRPAConfP002(dono);
    case LayoutConf::P003: return new TFRPAConfP003(dono);
    case LayoutConf::P004: return new TFRPAConfP004(dono);
    case LayoutConf::P005: return new TFRPAConfP005(dono);
    case LayoutConf::P006: return new TFRPAConfP006(dono);
    case LayoutConf::PedC: return new TFRPAPedC(dono);
    }
    return new TFRPAConfP(dono);
}

// Replaces the routine ListaConf hands to the printing step. It applies to later listings too,
// until another one is installed.
void InstalaSaidaConf(std::function<void(rel::Relatorio &)> imprime)
{
    saida() = std::move(imprime);
}

// Loads the data and prints, offering further copies. The queries run on the shared datasets of
// the data modules, so those stay on this order and confirmation afterwards. Their order matters:
// the client needs the order's row, and the items need the confirmation's row.
void ListaConf(const QString &codPed, const QString &codConf)
{
    const QString ped = codPed.trimmed(), conf = codConf.trimmed();
    AbreConsulta(FModulePA->IBDSPAPed, {QStringLiteral("select * from PAPed"), QStringLiteral("where Flag <> 3"),
                                QStringLiteral("and Codigo = :CODIGO")},
         {{QStringLiteral("CODIGO"), ped}});
    // The client code comes from the order just opened. Without an order the parameter is null,
    // and an SQL comparison with null matches no row, so the client block stays blank.
    AbreConsulta(FModulePA->IBDSCliente, {QStringLiteral("select * from Cliente"), QStringLiteral("where Flag <> 3"),
                                  QStringLiteral("and Codigo = :CODIGO")},
         {{QStringLiteral("CODIGO"), ativo(FModulePA->IBDSPAPed) ? FModulePA->IBDSPAPed->campo(QStringLiteral("CODCLIENTE")).valor()
                                                                  : QVariant()}});
    // The code that ties documents to the sale. Order "123" with confirmation "01" gives "123-01",
    // or "123-PD" when the setting says documents are generated for the order; the receivables and
    // cheques below both use it.
    const QString vinc = ped + QLatin1Char('-')
                         + (Controle::TextoDoControle(QStringLiteral("PAPedGerarDoc")) == QLatin1String("Sim") ? QStringLiteral("PD") : conf);
    AbreConsulta(FModuleDoc->IBDSRec, {QStringLiteral("select * from Rec"), QStringLiteral("where Flag <> 3"),
                               QStringLiteral("and CodVinc = :CODVINC"), QStringLiteral("order by Codigo")},
         {{QStringLiteral("CODVINC"), vinc}});
    AbreConsulta(FModuleDoc->IBDSRCh, {QStringLiteral("select * from RCh"), QStringLiteral("where Flag <> 3"),
                               QStringLiteral("and CodVinc = :CODVINC"), QStringLiteral("order by Data")},
         {{QStringLiteral("CODVINC"), vinc}});
    db::DataSet *c = FModulePA->IBDSPAPedC;
    AbreConsulta(c, {QStringLiteral("select * from PAPedC"), QStringLiteral("where Flag <> 3"), QStringLiteral("and Codigo = :CODIGO"),
             QStringLiteral("and CodPed = :CODPED")},
         {{QStringLiteral("CODIGO"), conf}, {QStringLiteral("CODPED"), ped}});
    // The joins are left outer so that an item whose colour or type is not registered, or is
    // flagged 3, still prints. The flag is tested inside the join conditions, because in the where
    // clause it would drop those items.
    AbreConsulta(FModulePA->IBDSPAPedItemC,
         {QStringLiteral("select a.*, b.Tipo as CorTipo, d.Tipo as CorGrade, c.Tipo as Tipo"), QStringLiteral("from PAPedItemC a"),
          QStringLiteral("left outer join Cor b on (b.Codigo = a.CodCor and b.Flag <> 3)"),
          QStringLiteral("left outer join TipCalc c on (c.Codigo = a.CodTipo and c.Flag <> 3)"),
          QStringLiteral("left outer join CorGrade d on (d.Codigo = a.CodCor and d.Grade = a.Grade and d.Flag <> 3)"),
          QStringLiteral("where a.Flag <> 3"), QStringLiteral("and a.ID_Conf = :ID"), QStringLiteral("order by a.Codigo")},
         {{QStringLiteral("ID"), ativo(c) ? c->campo(QStringLiteral("ID")).valor() : QVariant(-1)}});
    // Needed by FaixaTamanhos, which turns slot numbers into size names while the lines are
    // filled.
    AbreConsulta(FModulePA->IBDSTamanho, {QStringLiteral("select * from Tamanho")}, {});
    // The company row does not depend on the order, so it is opened only if it is still closed.
    if (!FModule->IBDSEmpresa->active())
        FModule->IBDSEmpresa->open();

    const LayoutConf layout = LayoutConfDe(Controle::TextoDoControle(QStringLiteral("TipoPAPedC")));
    // Has to follow the item query, which it reads, and come before printing. The other layouts
    // read the items directly and do without this step.
    if (layout == LayoutConf::P004 || layout == LayoutConf::P006)
        PreencheConfItem(CDSPAConfItem(), *FModulePA->IBDSPAPedItemC);

    // Held by a unique_ptr, so the report is deleted both on the early return and after the last
    // copy. One object serves the successive copies.
    std::unique_ptr<RelConf> r(CriaLayoutConf(layout));
    int copia = 1;
    do {
        // A print that failed was told with its reason; no further copy is offered.
        if (!rel::ImprimeAvisando(*r, saida()))
            return;
        // Raised before the question, so the first one asked is about copy 2; a No ends the loop.
        ++copia;
    } while (MsgSimNao(QStringLiteral("Deseja listar a ") + QString::number(copia) + QStringLiteral("ª cópia ?")));
}

// Makes the seven layouts available by class name, including TFRPAPedC, which the control setting
// read by ListaConf cannot select.
void RegistraRelatoriosConf()
{
    RegistraRelatorio<TFRPAConfP>(QStringLiteral("TFRPAConfP"));
    RegistraRelatorio<TFRPAConfP002>(QStringLiteral("TFRPAConfP002"));
    RegistraRelatorio<TFRPAConfP003>(QStringLiteral("TFRPAConfP003"));
    RegistraRelatorio<TFRPAConfP004>(QStringLiteral("TFRPAConfP004"));
    RegistraRelatorio<TFRPAConfP005>(QStringLiteral("TFRPAConfP005"));
    RegistraRelatorio<TFRPAConfP006>(QStringLiteral("TFRPAConfP006"));
    RegistraRelatorio<TFRPAPedC>(QStringLiteral("TFRPAPedC"));
}

} // namespace vx
