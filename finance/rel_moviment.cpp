/*
 * Builds the financial movement listings for a period, from the dialog's choices to the printed
 * report. TFRelMoviment checks the entry into a Filtro, has DadosMoviment::monta prepare the one
 * shared DadosMoviment, and previews the report of the chosen mode. For the payment-form modes and
 * the listing by salesperson, monta gathers the data beforehand; for the listing of everyone it
 * only keeps the filter, and each section reads its rows as it starts to print. The reports take
 * the period and some titles while being constructed, so the shared data must be ready before
 * them.
 */
#include "finance/rel_moviment.h"

#include "ui_TFRelMoviment.h"

#include "core/controle.h"
#include "core/db/campo.h"
#include "core/db/conexao.h"
#include "core/db/tabela_memoria.h"
#include "core/mensagens.h"
#include "core/modulos/modulos.h"
#include "core/relogio.h"
#include "core/resultado_regra.h"
#include "core/usecundaria.h"
#include "finance/financeiro_regras.h"
#include "finance/pag_relatorio.h"
#include "reporting/base/registro_relatorios.h"
#include "reporting/fontes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace vx {

using namespace rel;
using namespace moviment;

namespace {

// The values index camposSecao, secoes, tipos and linhas and number each section's components, so
// a new order here needs the same order in camposSecao. The first four sections take a
// salesperson's code from their select; SPag, SPagPC and SECh write 0 there. The listing by
// salesperson relies on this and runs from SVendas to SRCh only.
enum Secao { SVendas, SRec, SRecPC, SRCh, SPag, SPagPC, SECh };

// Fields of each section's table, in row order; the salesperson's code is the last field.
const QStringList camposSecao[7] = {
    {"Pedido", "Conf", "Data", "VrBruto", "VrLiq", "Vend", "Cliente", "TipoPgto", "Prazo"},
    {"Codigo", "Tipo", "DtCad", "DtPgto", "DtVenc", "VrLiq", "Baixa", "VrPgto"},
    {"CodDoc", "Data", "Valor", "Tipo", "DtVenc", "VrLiq", "VrRest", "Baixa"},
    {"Cheque", "Banco", "Conta", "DtCad", "Data", "Valor", "DtComp1", "DtComp2"},
    {"Codigo", "Tipo", "DtCad", "DtPgto", "DtVenc", "VrLiq", "Baixa", "VrPgto"},
    {"CodDoc", "Data", "Valor", "Tipo", "DtVenc", "VrLiq", "VrRest", "Baixa"},
    {"Cheque", "Banco", "Conta", "DtCad", "Data", "Valor", "DtComp"},
};

QFont negrito()
{
    return FonteRelatorio(QStringLiteral("Arial"), 8, true);
}

QFont normal()
{
    return FonteRelatorio(QStringLiteral("Arial"), 8);
}

// Titles carry accents and are converted from UTF-8; field names are plain ASCII, so Latin-1 is
// enough. The width excludes the gap of 4 that the layout loops add after each column.
struct Coluna {
    const char *titulo, *campo;
    double largura;
};

// One section of a detailed listing: a header with its title and column titles, a line
// per row and a footer with its count and sums.
SubDetalhe *secao(Relatorio &r, int s, const QString &titulo, const std::vector<Coluna> &colunas,
                  std::function<QString()> totais, SubDetalhe *mestre = nullptr)
{
    // The bands are bound to the shared table of section s, which is filled later, so the report
    // holds no rows of its own.
    DadosMoviment &d = DadosDoMoviment();
    // The section number goes into the component names because sections share field names: Data
    // gives QRDBTxt0Data in SVendas and QRDBTxt2Data in SRecPC. vermelhoSeDifere finds its field
    // by such a name.
    const QString id = QString::number(s);
    SubDetalhe *sub = r.criaSubDetalhe(QStringLiteral("SubDetail") + id, 15, d.secoes[s].get(), mestre);
    Banda *cab = sub->criaCabecalho(QStringLiteral("SubHeader") + id, 34);
    Rotulo *t = cab->criaRotulo(QStringLiteral("QRLblTitulo") + id, QRectF(0, 2, 400, 13), titulo);
    t->defineFonte(FonteRelatorio(QStringLiteral("Arial"), 9, true));
    // Running left edge: with colVendas the columns start at 0, 54, 126, 190, 264, 338, 479 and
    // 583, and the last one ends at 693. Title and field share edge and width, so they stay
    // aligned.
    double x = 0;
    for (const Coluna &c : colunas) {
        Rotulo *l = cab->criaRotulo(QStringLiteral("QRLbl") + id + QString::fromLatin1(c.campo), QRectF(x, 18, c.largura, 13),
                                    QString::fromUtf8(c.titulo));
        l->defineFonte(negrito());
        CampoBD *f = sub->criaCampo(QStringLiteral("QRDBTxt") + id + QString::fromLatin1(c.campo), QRectF(x, 1, c.largura, 13),
                                    d.secoes[s].get(), QString::fromLatin1(c.campo));
        f->defineFonte(normal());
        x += c.largura + 4;
    }
    cab->moldura().base = true;
    Banda *rod = sub->criaRodape(QStringLiteral("SubFooter") + id, 20);
    // The footer receives a function rather than a text, since the totals are not yet known while
    // the report is being built.
    Expressao *e = rod->criaExpressao(QStringLiteral("QRExprTotal") + id, QRectF(0, 3, 700, 13), std::move(totais));
    e->defineFonte(negrito());
    rod->moldura().topo = true;
    return sub;
}

// Index 5 is the Vend column, which TFRMoviment4 replaces by position with the customer, so a
// change of order here must be made there too.
const std::vector<Coluna> colVendas{{"Pedido", "Pedido", 50},       {"Confirmação", "Conf", 68}, {"Data", "Data", 60},
                                    {"Valor Bruto", "VrBruto", 70}, {"Valor Líquido", "VrLiq", 70},
                                    {"Vendedor(a)", "Vend", 137},   {"Tipo de Pagamento", "TipoPgto", 100},
                                    {"Prazo", "Prazo", 110}};
// colDoc serves SRec and SPag, and colPC serves SRecPC and SPagPC, because each pair has the same
// field names in camposSecao. The cheque sections differ in their clearing dates, hence a list for
// each.
const std::vector<Coluna> colDoc{{"Nº do Doc.", "Codigo", 100}, {"Tipo", "Tipo", 80},      {"Dt. Cadastro", "DtCad", 60},
                                 {"Dt. Pgto.", "DtPgto", 60},   {"Dt. Venc.", "DtVenc", 60}, {"Valor Liq.", "VrLiq", 70},
                                 {"Baixa", "Baixa", 30},        {"Vr. Pago", "VrPgto", 70}};
const std::vector<Coluna> colPC{{"Nº do Doc.", "CodDoc", 100}, {"Data", "Data", 60},       {"Vr. por Conta", "Valor", 70},
                                {"Tipo", "Tipo", 80},          {"Dt. Venc.", "DtVenc", 60}, {"Valor Liq.", "VrLiq", 70},
                                {"Vr. Restante", "VrRest", 70}, {"Baixa", "Baixa", 30}};
const std::vector<Coluna> colRCh{{"Nº Cheque", "Cheque", 55},   {"Banco", "Banco", 35},         {"Nº Conta", "Conta", 80},
                                 {"Dt. Cadastro", "DtCad", 60}, {"Dt. Cheque", "Data", 60},     {"Vr. Cheque", "Valor", 70},
                                 {"1ª Dt. Comp.", "DtComp1", 60}, {"2ª Dt. Comp.", "DtComp2", 60}};
const std::vector<Coluna> colECh{{"Nº Cheque", "Cheque", 55},   {"Banco", "Banco", 35},     {"Nº Conta", "Conta", 80},
                                 {"Dt. Cadastro", "DtCad", 60}, {"Dt. Cheque", "Data", 60}, {"Vr. Cheque", "Valor", 70},
                                 {"Dt. Comp.", "DtComp", 60}};

// Count and sums of a section's rows (of one salesperson when given), by field position.
struct Soma {
    // Field a sums the first column asked for and b the second; b keeps its initial value when
    // soma is given no second column.
    int quant = 0;
    Fixo a, b;
};
// Adds up the packed rows in linhas, not the section's table, so the table's cursor stays put
// while a footer prints. Amounts were stored as text and are parsed back with Fixo::deTexto.
// Columns are positions in camposSecao: for SVendas, 3 and 4 are VrBruto and VrLiq. It depends on
// guardaLinhas having kept the rows; with none the count is 0.
Soma soma(int s, std::optional<int> codVend, int colA, int colB = -1)
{
    Soma r;
    const DadosMoviment &d = DadosDoMoviment();
    const std::vector<db::TipoCampo> &tipos = d.tipos[s];
    // CodVend follows the named fields, so it is the last type: index 9 for SVendas, which has
    // nine named fields.
    const int ultimo = int(tipos.size()) - 1;
    for (const db::LinhaCompacta &l : d.linhas[s]) {
        if (codVend && l.le(ultimo, tipos.data()).toInt() != *codVend)
            continue;
        ++r.quant;
        r.a += Fixo::deTexto(l.le(colA, tipos.data()).toString());
        if (colB >= 0)
            r.b += Fixo::deTexto(l.le(colB, tipos.data()).toString());
    }
    return r;
}

QString n(Fixo v)
{
    return financeiro::TextoValorMilhar(v);
}

// Copies the period text at construction, so a report built before the dialog sets periodo would
// show the previous one. The label is returned so that TFRMoviment2 can reach its band and enlarge
// it.
Rotulo *periodo(Relatorio &r)
{
    Banda *b = r.criaBanda(TipoBanda::CabecalhoColuna, QStringLiteral("ColumnHeaderBand1"), 18);
    Rotulo *l = b->criaRotulo(QStringLiteral("QRLblPeriodo"), QRectF(0, 2, 400, 13), DadosDoMoviment().periodo);
    l->defineFonte(negrito());
    return l;
}

// A receivable's amount paid prints red when it differs from its net value.
void vermelhoSeDifere(Relatorio &r)
{
    // The field is looked up as QRDBTxt1VrPgto, a name given by secao, so this must run after the
    // sections are created. When the component is not found, nothing is attached.
    db::TabelaMemoria *t = DadosDoMoviment().secoes[SRec].get();
    if (auto *e = r.componente<ElementoTexto>(QStringLiteral("QRDBTxt%1VrPgto").arg(int(SRec))))
        e->defineAoImprimir([t, pgto = t->indiceCampo(QStringLiteral("VrPgto")),
                             liq = t->indiceCampo(QStringLiteral("VrLiq"))](ElementoTexto &el, QString &) {
            // Comparing texts is enough because documento writes both amounts through
            // TextoValorMilhar, so equal values give equal strings.
            const bool difere = t->textoAtual(pgto) != t->textoAtual(liq);
            // The same element prints row after row, so black has to be set again or one red row
            // would colour those after it.
            el.defineCorFonte(difere ? QColor(Qt::red) : QColor(Qt::black));
        });
}

// The salesperson whose block TFRMoviment4 is printing, taken from the current row of Vendedores,
// or 0 when the table has no row to read.
int vendAtual()
{
    db::TabelaMemoria *v = DadosDoMoviment().Vendedores.get();
    return v->isEmpty() ? 0 : v->campo(QStringLiteral("CodVend")).asInteger();
}

} // namespace

// ---------------------------------------------------------------------------------------
// Data

DadosMoviment::DadosMoviment()
{
    // Amounts, dates and counts are text columns because they are stored already formatted. Only
    // CodVend is a number, as rows are grouped and matched by it.
    CDSMoviment = std::make_unique<db::TabelaMemoria>(QStringLiteral("CDSMoviment"));
    for (const char *c : {"Classif", "Tipo", "Ent", "Saida", "Quant"})
        CDSMoviment->adicionaCampo(QString::fromLatin1(c), db::TipoCampo::Texto, 20);
    CDSVend = std::make_unique<db::TabelaMemoria>(QStringLiteral("CDSVend"));
    CDSVend->adicionaCampo(QStringLiteral("CodVend"), db::TipoCampo::Inteiro);
    CDSVend->adicionaCampo(QStringLiteral("Vend"), db::TipoCampo::Texto, 40);
    for (const char *c : {"Classif", "Tipo", "Valor", "Quant"})
        CDSVend->adicionaCampo(QString::fromLatin1(c), db::TipoCampo::Texto, 20);
    Vendedores = std::make_unique<db::TabelaMemoria>(QStringLiteral("CDSVendedores"));
    Vendedores->adicionaCampo(QStringLiteral("CodVend"), db::TipoCampo::Inteiro);
    Vendedores->adicionaCampo(QStringLiteral("Vend"), db::TipoCampo::Texto, 40);
    for (int s = 0; s < 7; ++s) {
        secoes[s] = std::make_unique<db::TabelaMemoria>(QStringLiteral("CDSSecao%1").arg(s));
        // tipos grows in step with the table's fields, since packed rows are read and unpacked by
        // it. A field added to one and not the other would shift the values that follow.
        for (const QString &c : camposSecao[s]) {
            secoes[s]->adicionaCampo(c, db::TipoCampo::Texto, 60);
            tipos[s].push_back(db::TipoCampo::Texto);
        }
        // CodVend goes last, where soma and enche look for it and where LinhasDaSecao::vendedor
        // writes it.
        secoes[s]->adicionaCampo(QStringLiteral("CodVend"), db::TipoCampo::Inteiro);
        tipos[s].push_back(db::TipoCampo::Inteiro);
    }
    for (db::TabelaMemoria *t : {CDSMoviment.get(), CDSVend.get(), Vendedores.get()})
        t->cria();
    for (auto &t : secoes)
        t->cria();
}

DadosMoviment::~DadosMoviment() = default;

// The single instance, built at the first call and kept until the program ends. The reports'
// lambdas hold references and table pointers into it, which stay valid for that reason. A new
// search overwrites the data of the one before.
DadosMoviment &DadosDoMoviment()
{
    static DadosMoviment d;
    return d;
}

// Refills a section's table from its packed rows, with those of one salesperson when codVend is
// given. TFRMoviment4 calls it at the start of each section, so the table holds just the rows
// about to print, and none when nothing matches.
void DadosMoviment::enche(int s, std::optional<int> codVend)
{
    db::TabelaMemoria *t = secoes[s].get();
    t->esvazia();
    const int n = int(tipos[s].size());
    std::vector<QVariant> valores;
    for (const db::LinhaCompacta &l : linhas[s]) {
        // Reads the code alone from the packed row, so the rows of other salespersons are not
        // unpacked.
        if (codVend && l.le(n - 1, tipos[s].data()).toInt() != *codVend)
            continue;
        l.desempacota(valores, tipos[s].data(), n);
        poe(s, valores);
    }
    // The appends moved the cursor along, and printing has to begin at the first row.
    t->first();
}

// Values go in by position, so they must follow the order of camposSecao, with the salesperson's
// code last.
void DadosMoviment::poe(int s, const std::vector<QVariant> &valores)
{
    db::TabelaMemoria *t = secoes[s].get();
    t->append();
    for (size_t i = 0; i < valores.size(); ++i)
        t->campo(int(i)).setValor(valores[i]);
    t->post();
}

// While rows are being kept, packs the row by tipos[s] for enche to unpack later; otherwise posts
// it to the table at once. Either way the values must be in field order.
void DadosMoviment::acrescenta(int s, const std::vector<QVariant> &valores)
{
    if (guardaLinhas)
        linhas[s].push_back(db::LinhaCompacta::empacota(valores.data(), tipos[s].data(), int(valores.size())));
    else
        poe(s, valores);
}

// Returns the first entry for the code, and a default Fixo when there is none, so the footers need
// no test of their own.
Fixo DadosMoviment::totalDe(int codVend) const
{
    for (const auto &p : totalVend)
        if (p.first == codVend)
            return p.second;
    return Fixo();
}

namespace {

// Where the rows of a section go as they are read: packed into the section's kept rows (the
// listing by salesperson, which fills the table per salesperson), or loaded into the
// section's table at once (the listing of everyone), each value as a post would keep it.
class LinhasDaSecao
{
public:
    LinhasDaSecao(DadosMoviment &d, int secao) : m_d(d), m_secao(secao)
    {
        // The route is fixed here, so monta must set guardaLinhas before percorre creates this
        // object. With m_carga the values go straight into the bulk load; without it they gather
        // in m_valores until vendedor closes the row.
        if (!d.guardaLinhas)
            m_carga.emplace(*d.secoes[secao]);
    }
    // A text worked out here.
    void texto(const QString &t)
    {
        if (m_carga)
            m_carga->texto(t);
        else
            m_valores.emplace_back(t);
    }
    // A value as read (null stays null; a text as it is, any other kind as its text).
    void valor(const QVariant &v)
    {
        if (!m_carga)
            m_valores.push_back(v);
        else if (v.isNull())
            m_carga->nulo();
        else
            m_carga->texto(v.typeId() == QMetaType::QString ? v.toString() : db::ValorComoTexto(v, db::TipoCampo::Texto));
    }
    void coluna(const db::LinhaLida &l, int i) { valor(l.valor(i)); }
    // A null date is written as an empty text, and TextoData is not called for it.
    void data(const db::LinhaLida &l, int i) { texto(l.nulo(i) ? QString() : db::TextoData(l.data(i), true)); }
    void dinheiro(const db::LinhaLida &l, int i) { texto(financeiro::TextoValorMilhar(l.fixo(i))); }
    // The salesperson's code, the row's last value.
    void vendedor(int codVend)
    {
        // This call closes the row, so it has to come last. Left out, the values of the next row
        // would be joined to this one.
        if (m_carga) {
            m_carga->inteiro(codVend);
            m_carga->terminaLinha();
            return;
        }
        m_valores.emplace_back(codVend);
        m_d.acrescenta(m_secao, m_valores);
        m_valores.clear();
    }
    // The rows of the sections that share their columns.
    // A partial payment: its document, date and value, the document's kind, due date and
    // net value, what is left of it and its settlement.
    void parcial(const db::LinhaLida &l, int codVend)
    {
        // A settled document has nothing left, so its remainder is written as 0 whatever columns 6
        // and 7 hold. Otherwise it is column 6 less column 7: 500 and 200 leave 300.
        const bool baixa = l.texto(8).trimmed() == QLatin1String("Sim");
        coluna(l, 0);
        data(l, 1);
        dinheiro(l, 2);
        coluna(l, 3);
        data(l, 4);
        dinheiro(l, 5);
        texto(baixa ? QStringLiteral("0") : financeiro::TextoValor(l.fixo(6) - l.fixo(7)));
        coluna(l, 8);
        vendedor(codVend);
    }
    // A receivable or a payable (the same columns): its net value and what was paid.
    std::pair<Fixo, Fixo> documento(const db::LinhaLida &l)
    {
        // Both amounts are returned so that percorre adds to the totals the same values it prints.
        // The salesperson's code is left to the caller, since only receivables read it from the
        // select.
        const Fixo liq = l.fixo(5), pago = l.fixo(7);
        coluna(l, 0);
        coluna(l, 1);
        data(l, 2);
        data(l, 3);
        data(l, 4);
        texto(financeiro::TextoValorMilhar(liq));
        coluna(l, 6);
        texto(financeiro::TextoValorMilhar(pago));
        return std::make_pair(liq, pago);
    }
    // A cheque, received or issued, up to its second date: its value.
    Fixo cheque(const db::LinhaLida &l)
    {
        // The select gives bank and account before the cheque number, while the table starts with
        // Cheque, hence the order 2, 0, 1. For a received cheque the caller still has to add the
        // second clearing date before the code; for an issued one only the code remains.
        const Fixo valor = l.fixo(5);
        coluna(l, 2);
        coluna(l, 0);
        coluna(l, 1);
        data(l, 3);
        data(l, 4);
        texto(financeiro::TextoValorMilhar(valor));
        data(l, 6);
        return valor;
    }
    // The rows loaded into the table, in the order read.
    void fecha()
    {
        // Until this call the loaded rows exist only in m_carga. When rows are being kept,
        // vendedor has already stored them and nothing is left to do.
        if (m_carga)
            m_d.secoes[m_secao]->acrescentaCarga(*m_carga, true);
    }

private:
    DadosMoviment &m_d;
    const int m_secao;
    std::optional<db::TabelaMemoria::Carga> m_carga;
    std::vector<QVariant> m_valores;
};

// A null code becomes 0, the value that the payable sections write.
int codVend(const db::LinhaLida &l, int i)
{
    return l.nulo(i) ? 0 : int(l.inteiro(i));
}

} // namespace

// Runs the section's select once, writing each accepted row through saida and adding it to the
// totals in the same pass. The calls on saida must follow the order of camposSecao, because values
// are placed by position. The totals pointer may be null, as in the listing by salesperson, which
// takes its figures from Analitico and from the packed rows.
void DadosMoviment::percorre(int secao, const Filtro &f, Totais *soma)
{
    // Takes the sums when the caller wants none, so the cases below can add without testing the
    // pointer.
    Totais nada;
    Totais &t = soma ? *soma : nada;
    LinhasDaSecao saida(*this, secao);
    switch (Secao(secao)) {
    case SVendas:
        PercorreLidas(SelecaoVendas(f), [&](const db::LinhaLida &l) {
            // The payment type and term are not columns of the select. TextoDocVinc works them out
            // from the row, and they fill TipoPgto and Prazo further down.
            const financeiro::DocVinc dv =
                financeiro::TextoDocVinc(f.vendasSaoPedidos, l.texto(0), l.texto(1), l.texto(5), l.data(2));
            const Fixo bruto = l.fixo(3), liq = l.fixo(4);
            saida.coluna(l, 0);
            saida.coluna(l, 1);
            saida.data(l, 2);
            saida.texto(financeiro::TextoValorMilhar(bruto));
            saida.texto(financeiro::TextoValorMilhar(liq));
            saida.coluna(l, 7);
            saida.coluna(l, 8);
            saida.texto(dv.tipo);
            saida.texto(dv.prazo);
            saida.vendedor(codVend(l, 6));
            ++t.qtVendas;
            t.vendasBruto += bruto;
            t.vendasLiq += liq;
        });
        break;
    case SRec:
        PercorreLidas(SelecaoRec(f), [&](const db::LinhaLida &l) {
            // Rows that ContaRec turns down are neither printed nor counted. The test has to come
            // before documento, which would already have written the first values of a row.
            if (!ContaRec(l))
                return;
            const auto [liq, pago] = saida.documento(l);
            saida.vendedor(codVend(l, 8));
            ++t.qtRec;
            t.recLiq += liq;
            t.recPgto += pago;
        });
        break;
    case SRecPC:
        PercorreLidas(SelecaoRecPC(f), [&](const db::LinhaLida &l) {
            saida.parcial(l, codVend(l, 9));
            ++t.qtRecPC;
            t.recPC += l.fixo(2);
        });
        break;
    case SRCh:
        PercorreLidas(SelecaoRCh(f), [&](const db::LinhaLida &l) {
            const Fixo valor = saida.cheque(l);
            saida.data(l, 7);
            saida.vendedor(codVend(l, 8));
            ++t.qtRCh;
            t.rch += valor;
        });
        break;
    case SPag:
        PercorreLidas(SelecaoPag(f), [&](const db::LinhaLida &l) {
            if (!ContaPag(l))
                return;
            const auto [liq, pago] = saida.documento(l);
            // Payables take no salesperson from the select, but the 0 must still be written: it
            // fills CodVend and closes the row.
            saida.vendedor(0);
            ++t.qtPag;
            t.pagLiq += liq;
            t.pagPgto += pago;
        });
        break;
    case SPagPC:
        PercorreLidas(SelecaoPagPC(f), [&](const db::LinhaLida &l) {
            saida.parcial(l, 0);
            ++t.qtPagPC;
            t.pagPC += l.fixo(2);
        });
        break;
    case SECh:
        PercorreLidas(SelecaoECh(f), [&](const db::LinhaLida &l) {
            const Fixo valor = saida.cheque(l);
            saida.vendedor(0);
            ++t.qtECh;
            t.ech += valor;
        });
        break;
    }
    saida.fecha();
}

// Reads one section just before it prints, using the filter that monta kept. It returns at once
// when monta last prepared another mode, whose tables it would otherwise empty.
void DadosMoviment::leSecao(int secao)
{
    if (!secoesAoImprimir)
        return;
    for (auto &t : secoes)
        t->esvazia();
    // The section's totals are those of the rows it prints, read in the same pass.
    Totais soma;
    percorre(secao, filtro, &soma);
    // Only this section's totals are copied, as the summary still needs those of the sections
    // already printed. They are assigned, not added, so reading a section a second time leaves 12
    // orders at 12 instead of 24.
    switch (Secao(secao)) {
    case SVendas:
        totais.qtVendas = soma.qtVendas;
        totais.vendasBruto = soma.vendasBruto;
        totais.vendasLiq = soma.vendasLiq;
        break;
    case SRec:
        totais.qtRec = soma.qtRec;
        totais.recLiq = soma.recLiq;
        totais.recPgto = soma.recPgto;
        break;
    case SRecPC:
        totais.qtRecPC = soma.qtRecPC;
        totais.recPC = soma.recPC;
        break;
    case SRCh:
        totais.qtRCh = soma.qtRCh;
        totais.rch = soma.rch;
        break;
    case SPag:
        totais.qtPag = soma.qtPag;
        totais.pagLiq = soma.pagLiq;
        totais.pagPgto = soma.pagPgto;
        break;
    case SPagPC:
        totais.qtPagPC = soma.qtPagPC;
        totais.pagPC = soma.pagPC;
        break;
    case SECh:
        totais.qtECh = soma.qtECh;
        totais.ech = soma.ech;
        break;
    }
    secoes[secao]->first();
}

// Prepares the shared data for one mode and drops the rows left by the last one. It does not clear
// totais on entry although the payment-form mode adds to it, so the caller resets totais first.
void DadosMoviment::monta(const Filtro &f, Modo modo)
{
    pedidos = f.vendasSaoPedidos;
    for (auto &l : linhas) {
        // clear keeps the vector's capacity; shrink_to_fit asks for that memory back, which counts
        // after a long listing by salesperson.
        l.clear();
        l.shrink_to_fit();
    }
    totalVend.clear();
    for (db::TabelaMemoria *t : {CDSMoviment.get(), CDSVend.get(), Vendedores.get()})
        t->esvazia();
    for (auto &t : secoes)
        t->esvazia();
    const bool porVend = modo == Modo::AnaliticoVendedor;
    guardaLinhas = porVend;
    secoesAoImprimir = false;
    if (modo == Modo::FormaPgto) {
        for (const LinhaClassif &l : PorFormaPgto(f)) {
            CDSMoviment->append();
            CDSMoviment->campo(QStringLiteral("Classif")).setValor(l.classif);
            CDSMoviment->campo(QStringLiteral("Tipo")).setValor(l.tipo);
            CDSMoviment->campo(QStringLiteral("Ent")).setValor(n(l.ent));
            CDSMoviment->campo(QStringLiteral("Saida")).setValor(n(l.saida));
            CDSMoviment->campo(QStringLiteral("Quant")).setValor(QString::number(l.quant));
            CDSMoviment->post();
            totais.vendasLiq += l.ent;   // inflow and outflow of the summary
            totais.pagPgto += l.saida;
        }
        CDSMoviment->first();
        return;
    }
    if (modo == Modo::FormaPgtoVendedor) {
        for (const LinhaVend &l : PorVendedor(f)) {
            CDSVend->append();
            CDSVend->campo(QStringLiteral("CodVend")).setValor(l.codVend);
            CDSVend->campo(QStringLiteral("Vend")).setValor(l.vend);
            CDSVend->campo(QStringLiteral("Classif")).setValor(l.classif);
            CDSVend->campo(QStringLiteral("Tipo")).setValor(l.tipo);
            CDSVend->campo(QStringLiteral("Valor")).setValor(n(l.valor));
            CDSVend->campo(QStringLiteral("Quant")).setValor(QString::number(l.quant));
            CDSVend->post();
            // Keeps one total per salesperson, in the order first met: rows (7, 100), (7, 50) and
            // (9, 30) leave (7, 150) and (9, 30). TFRMoviment3 reads them for its group footers
            // and its grand total.
            bool achou = false;
            for (auto &p : totalVend)
                if (p.first == l.codVend) {
                    p.second += l.valor;
                    achou = true;
                }
            if (!achou)
                totalVend.push_back({l.codVend, l.valor});
        }
        CDSVend->first();
        return;
    }
    if (!porVend) {
        // The listing of everyone reads each section from its select when the report comes
        // to it (leSecao): only the section being printed is held, and its totals are added
        // up from the rows it prints as they are read (the summary comes after every section).
        filtro = f;
        // From here on leSecao may act. The filter was copied because the selects run while the
        // report prints, after monta has returned.
        secoesAoImprimir = true;
        totais = Totais();
        return;
    }
    // One pass per section packs the rows of all salespersons together, and enche later picks out
    // those of the one being printed. The payable sections are not read, having no salesperson to
    // list them under.
    for (int s = SVendas; s <= SRCh; ++s)
        percorre(s, f);
    // The namespace is needed: inside this method a plain Vendedores is the member table, not the
    // function.
    for (const Vendedor &v : moviment::Vendedores()) {
        const Totais t = Analitico(f, v.codigo);
        // A salesperson without rows in the four sections gets no block. The test uses counts and
        // not amounts, so rows of +50 and -50 still show.
        if (t.qtVendas + t.qtRec + t.qtRecPC + t.qtRCh == 0)
            continue;
        totalVend.push_back({v.codigo, t.entradas()});
        Vendedores->append();
        Vendedores->campo(QStringLiteral("CodVend")).setValor(v.codigo);
        Vendedores->campo(QStringLiteral("Vend")).setValor(v.nome);
        Vendedores->post();
    }
    Vendedores->first();
}

// ---------------------------------------------------------------------------------------
// Reports

TFRMoviment::TFRMoviment(QObject *dono) : TFRPadraoRel(dono, QStringLiteral("FRMoviment"))
{
    defineTitulo(QStringLiteral("Movimentação"));
    DadosMoviment &d = DadosDoMoviment();
    periodo(*this);
    // No data source is set on the report itself: the sections carry the rows, and this band stays
    // empty.
    criaBanda(TipoBanda::Detalhe, QStringLiteral("DetailBand1"), 1);
    // A reference and not a copy, because leSecao fills the totals section by section while the
    // report prints, long after this constructor has ended.
    const Totais &t = d.totais;
    secao(*this, SVendas, d.pedidos ? QStringLiteral("Pedidos") : QStringLiteral("Pedidos Confirmados"), colVendas, [&t] {
        return QStringLiteral("Total Pedido : ") + QString::number(t.qtVendas) + QStringLiteral("     ") + n(t.vendasBruto)
               + QStringLiteral("     ") + n(t.vendasLiq);
    });
    secao(*this, SRec, QStringLiteral("Recebimendos"), colDoc, [&t] {
        return QStringLiteral("Total Doc. : ") + QString::number(t.qtRec) + QStringLiteral("     ") + n(t.recLiq)
               + QStringLiteral("     ") + n(t.recPgto);
    });
    secao(*this, SRecPC, QStringLiteral("Valores Recebidos por Conta"), colPC, [&t] {
        return QStringLiteral("Total Doc. : ") + QString::number(t.qtRecPC) + QStringLiteral("     ") + n(t.recPC);
    });
    secao(*this, SRCh, QStringLiteral("Cheques Recebidos"), colRCh, [&t] {
        return QStringLiteral("Total Cheque : ") + QString::number(t.qtRCh) + QStringLiteral("     ") + n(t.rch);
    });
    secao(*this, SPag, QStringLiteral("Pagamentos"), colDoc, [&t] {
        return QStringLiteral("Total Doc. : ") + QString::number(t.qtPag) + QStringLiteral("     ") + n(t.pagLiq)
               + QStringLiteral("     ") + n(t.pagPgto);
    });
    secao(*this, SPagPC, QStringLiteral("Valores Pagos por Conta"), colPC, [&t] {
        return QStringLiteral("Total Doc. : ") + QString::number(t.qtPagPC) + QStringLiteral("     ") + n(t.pagPC);
    });
    secao(*this, SECh, QStringLiteral("Cheques Pagos"), colECh, [&t] {
        return QStringLiteral("Total Cheque : ") + QString::number(t.qtECh) + QStringLiteral("     ") + n(t.ech);
    });
    vermelhoSeDifere(*this);
    // The sections are found by the number at the end of their names. Each lambda copies i, since
    // the loop variable no longer exists when printing starts.
    for (int i = SVendas; i <= SECh; ++i)
        componente<SubDetalhe>(QStringLiteral("SubDetail%1").arg(i))->defineAoIniciar([i](SubDetalhe &) {
            DadosDoMoviment().leSecao(i);
        });
    Banda *s = financeiro::rel::SumarioTotais(*this, {QStringLiteral("QRLblGeralEnt"), QStringLiteral("QRLblGeralSaida"),
                                                      QStringLiteral("QRLblSaldoGeral")});
    // The captions are set when the summary is about to print, once the sections have delivered
    // their totals. Set during construction, they would miss the rows not yet read.
    s->defineAntesImprimir([&t](Banda &b, bool &) {
        b.relatorio()->componente<Rotulo>(QStringLiteral("QRLblGeralEnt"))
            ->defineCaption(QStringLiteral("Total Geral de Entradas : ") + n(t.entradas()));
        b.relatorio()->componente<Rotulo>(QStringLiteral("QRLblGeralSaida"))
            ->defineCaption(QStringLiteral("Total Geral de Saídas : ") + n(t.saidas()));
        b.relatorio()->componente<Rotulo>(QStringLiteral("QRLblSaldoGeral"))
            ->defineCaption(QStringLiteral("Saldo Geral : ") + n(t.saldo()));
    });
}

TFRMoviment2::TFRMoviment2(QObject *dono) : TFRPadraoRel(dono, QStringLiteral("FRMoviment2"))
{
    defineTitulo(QStringLiteral("Movimentação por Forma de Pagamento"));
    DadosMoviment &d = DadosDoMoviment();
    db::TabelaMemoria *t = d.CDSMoviment.get();
    defineFonteDados(t);
    Rotulo *p = periodo(*this);
    Banda *cab = p->banda();
    // Raised from 18 to 36 so that the column titles, which span 20 to 33, fit beneath the period
    // label, which ends at 15.
    cab->defineAltura(36);
    const Coluna cols[] = {{"Classificação", "Classif", 160}, {"Tipo", "Tipo", 160}, {"Quant.", "Quant", 50},
                           {"Entrada", "Ent", 100},           {"Saída", "Saida", 100}};
    Banda *det = criaBanda(TipoBanda::Detalhe, QStringLiteral("DetailBand1"), 15);
    // The columns start at 0, 164, 328, 382 and 486. Titles go to the column header and fields to
    // the detail band, placed from the same x.
    double x = 0;
    for (const Coluna &c : cols) {
        cab->criaRotulo(QStringLiteral("QRLbl") + QString::fromLatin1(c.campo), QRectF(x, 20, c.largura, 13),
                        QString::fromUtf8(c.titulo))
            ->defineFonte(negrito());
        det->criaCampo(QStringLiteral("QRDBTxt") + QString::fromLatin1(c.campo), QRectF(x, 1, c.largura, 13), t,
                       QString::fromLatin1(c.campo))
            ->defineFonte(normal());
        x += c.largura + 4;
    }
    Banda *s = financeiro::rel::SumarioTotais(*this, {QStringLiteral("QRLblTtlEnt"), QStringLiteral("QRLblTtlSaida"),
                                                      QStringLiteral("QRLblSaldo")});
    s->defineAntesImprimir([&d](Banda &b, bool &) {
        // monta borrows these two fields for this mode, so here they hold the whole inflow and
        // outflow rather than sales and payments.
        const Fixo ent = d.totais.vendasLiq, sai = d.totais.pagPgto;
        b.relatorio()->componente<Rotulo>(QStringLiteral("QRLblTtlEnt"))->defineCaption(QStringLiteral("Total de Entradas : ") + n(ent));
        b.relatorio()->componente<Rotulo>(QStringLiteral("QRLblTtlSaida"))->defineCaption(QStringLiteral("Total de Saídas : ") + n(sai));
        b.relatorio()->componente<Rotulo>(QStringLiteral("QRLblSaldo"))->defineCaption(QStringLiteral("Saldo Final : ") + n(ent - sai));
    });
}

TFRMoviment3::TFRMoviment3(QObject *dono) : TFRPadraoRel(dono, QStringLiteral("FRMoviment3"))
{
    defineTitulo(QStringLiteral("Movimentação por Vendedor(a)"));
    DadosMoviment &d = DadosDoMoviment();
    db::TabelaMemoria *t = d.CDSVend.get();
    defineFonteDados(t);
    periodo(*this);
    BandaGrupo *g = criaGrupo(QStringLiteral("GroupHeaderVend"), 36);
    // Grouping goes by code and not by name, so two salespersons with the same name keep separate
    // totals, just as totalVend is keyed by code.
    g->defineCampo(t, QStringLiteral("CodVend"));
    g->criaRotulo(QStringLiteral("QRLblVend"), QRectF(0, 2, 80, 13), QStringLiteral("Vendedor(a) :"))->defineFonte(negrito());
    // A code of seven digits.
    g->criaCampo(QStringLiteral("QRDBTxtCodVend"), QRectF(84, 2, 46, 13), t, QStringLiteral("CodVend"))->defineFonte(negrito());
    g->criaCampo(QStringLiteral("QRDBTxtVend"), QRectF(134, 2, 294, 13), t, QStringLiteral("Vend"))->defineFonte(negrito());
    const Coluna cols[] = {{"Classificação", "Classif", 180}, {"Tipo", "Tipo", 180}, {"Quant.", "Quant", 50}, {"Valor", "Valor", 100}};
    Banda *det = criaBanda(TipoBanda::Detalhe, QStringLiteral("DetailBand1"), 15);
    double x = 0;
    for (const Coluna &c : cols) {
        // The titles belong to the group header here, so they print with each salesperson and not
        // only once under the period.
        g->criaRotulo(QStringLiteral("QRLbl") + QString::fromLatin1(c.campo), QRectF(x, 20, c.largura, 13), QString::fromUtf8(c.titulo))
            ->defineFonte(negrito());
        det->criaCampo(QStringLiteral("QRDBTxt") + QString::fromLatin1(c.campo), QRectF(x, 1, c.largura, 13), t,
                       QString::fromLatin1(c.campo))
            ->defineFonte(normal());
        x += c.largura + 4;
    }
    // The group's salesperson, kept as its rows print (the footer follows its last row).
    auto atual = std::make_shared<int>(0);
    // By the time the footer prints, the cursor of t may already be on the next salesperson, so
    // the footer uses this copy. The pointer is shared because both lambdas outlive the
    // constructor.
    det->defineAntesImprimir([t, atual](Banda &, bool &) { *atual = t->campo(QStringLiteral("CodVend")).asInteger(); });
    Banda *rod = g->criaRodape(QStringLiteral("GroupFooterVend"), 18);
    rod->criaExpressao(QStringLiteral("QRExprTotalVend"), QRectF(300, 2, 400, 13), [&d, atual] {
           return QStringLiteral("Total no(a) Vendedor(a) : ") + n(d.totalDe(*atual));
       })
        ->defineFonte(negrito());
    Banda *s = financeiro::rel::SumarioTotais(*this, {QStringLiteral("QRLblTtlGeral")});
    // Adds up totalVend, the same entries the group footers show, so the grand total agrees with
    // them.
    s->defineAntesImprimir([&d](Banda &b, bool &) {
        Fixo total;
        for (const auto &p : d.totalVend)
            total += p.second;
        b.relatorio()->componente<Rotulo>(QStringLiteral("QRLblTtlGeral"))->defineCaption(QStringLiteral("Total Geral : ") + n(total));
    });
}

TFRMoviment4::TFRMoviment4(QObject *dono) : TFRPadraoRel(dono, QStringLiteral("FRMoviment4"))
{
    defineTitulo(QStringLiteral("Movimentação Analítica por Vendedor(a)"));
    DadosMoviment &d = DadosDoMoviment();
    db::TabelaMemoria *v = d.Vendedores.get();
    // Each row of this table is one salesperson, printed by the detail band. The current row also
    // decides what the sections contain, through vendAtual.
    defineFonteDados(v);
    periodo(*this);
    Banda *det = criaBanda(TipoBanda::Detalhe, QStringLiteral("DetailBand1"), 18);
    det->criaRotulo(QStringLiteral("QRLblVend"), QRectF(0, 2, 80, 13), QStringLiteral("Vendedor(a) :"))->defineFonte(negrito());
    // A code of seven digits.
    det->criaCampo(QStringLiteral("QRDBTxtCodVend"), QRectF(84, 2, 46, 13), v, QStringLiteral("CodVend"))->defineFonte(negrito());
    det->criaCampo(QStringLiteral("QRDBTxtVend"), QRectF(134, 2, 294, 13), v, QStringLiteral("Vend"))->defineFonte(negrito());
    std::vector<Coluna> colCliente = colVendas;
    // The salesperson already stands in the band above, so this copy of the columns shows the
    // customer instead. Its width is 150 against 137, which moves the last two columns to 492 and
    // 596.
    colCliente[5] = {"Cliente", "Cliente", 150};
    // Places 0 to 3 must match SVendas to SRCh, because the loop below uses the index as the
    // section number. A braced list is evaluated left to right, so the sections are also created
    // in this order.
    SubDetalhe *subs[4] = {
        secao(*this, SVendas, d.pedidos ? QStringLiteral("Pedidos") : QStringLiteral("Pedidos Confirmados"), colCliente, [] {
            // Totals of the current salesperson alone. The shared totais cannot serve here, since
            // monta does not fill them in this mode.
            const Soma s = soma(SVendas, vendAtual(), 3, 4);
            return QStringLiteral("Total Pedido : ") + QString::number(s.quant) + QStringLiteral("     ") + n(s.a)
                   + QStringLiteral("     ") + n(s.b);
        }),
        secao(*this, SRec, QStringLiteral("Recebimendos"), colDoc, [] {
            const Soma s = soma(SRec, vendAtual(), 5, 7);
            return QStringLiteral("Total Doc. : ") + QString::number(s.quant) + QStringLiteral("     ") + n(s.a)
                   + QStringLiteral("     ") + n(s.b);
        }),
        secao(*this, SRecPC, QStringLiteral("Valores Recebidos por Conta"), colPC, [] {
            const Soma s = soma(SRecPC, vendAtual(), 2);
            return QStringLiteral("Total Doc. : ") + QString::number(s.quant) + QStringLiteral("     ") + n(s.a);
        }),
        secao(*this, SRCh, QStringLiteral("Cheques Recebidos"), colRCh, [] {
            const Soma s = soma(SRCh, vendAtual(), 5);
            return QStringLiteral("Total Cheque : ") + QString::number(s.quant) + QStringLiteral("     ") + n(s.a);
        }),
    };
    vermelhoSeDifere(*this);
    // The tables are refilled as each section starts, when vendAtual gives the salesperson being
    // printed; filling them earlier would give each block the same rows.
    for (int i = 0; i < 4; ++i)
        subs[i]->defineAoIniciar([i](SubDetalhe &) { DadosDoMoviment().enche(i, vendAtual()); });
    // Has no table of its own and is created after the four sections, to close the salesperson's
    // block. Its figure is the one Analitico worked out in monta, not a sum of the footers above.
    SubDetalhe *rod = criaSubDetalhe(QStringLiteral("SubDetailTotalVend"), 20, nullptr);
    rod->criaExpressao(QStringLiteral("QRExprTotalVend"), QRectF(300, 3, 400, 13), [&d] {
           return QStringLiteral("Total no(a) Vendedor(a) : ") + n(d.totalDe(vendAtual()));
       })
        ->defineFonte(negrito());
    rod->moldura().base = true;
    Banda *s = financeiro::rel::SumarioTotais(*this, {QStringLiteral("QRLblTtlGeral")});
    // Covers just the salespersons that are listed, as those monta skipped have no entry in
    // totalVend.
    s->defineAntesImprimir([&d](Banda &b, bool &) {
        Fixo total;
        for (const auto &p : d.totalVend)
            total += p.second;
        b.relatorio()->componente<Rotulo>(QStringLiteral("QRLblTtlGeral"))->defineCaption(QStringLiteral("Total Geral : ") + n(total));
    });
}

// ---------------------------------------------------------------------------------------
// Dialog

TFRelMoviment::TFRelMoviment(QWidget *pai) : FormBase(pai), ui(new Ui::TFRelMoviment)
{
    // setupUi creates the widgets, so the members can be pointed at them only after it.
    ui->setupUi(this);
    MEdDtInicial = ui->MEdDtInicial;
    MEdDtFinal = ui->MEdDtFinal;
    RBtnAnalitico = ui->RGrpTipo0;
    RBtnFormaPgto = ui->RGrpTipo1;
    DBLkupCBoxPAPedTipo = ui->DBLkupCBoxPAPedTipo;
    ChBoxVend = ui->ChBoxVend;
    PBarValor = ui->PBarValor;
    BtnPesquisar = ui->BtnPesquisar;
    BtnAband = ui->BtnAband;
    defineBotaoAbandonar(BtnAband);
    // Leaving a date field fails its rule when DataFutura reports the date as being in the future.
    for (QLineEdit *e : {MEdDtInicial, MEdDtFinal})
        regraSaida(e, [e] { return !DataFutura(e->text(), true); });
    connect(BtnPesquisar, &QPushButton::clicked, this, [this] { BtnPesquisarClick(); });
    connect(BtnAband, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

TFRelMoviment::~TFRelMoviment()
{
    // ui holds only pointers; the widgets are children of the dialog, and Qt destroys them with
    // it.
    delete ui;
}

void TFRelMoviment::showEvent(QShowEvent *evento)
{
    FormBase::showEvent(evento);
    // The list is read again each time the dialog is shown, so it follows changes in the table;
    // without the clear, the items would pile up.
    DBLkupCBoxPAPedTipo->clear();
    // The blank item at index 0 stands for no type chosen, and BtnPesquisarClick depends on it
    // being first.
    DBLkupCBoxPAPedTipo->addItem(QString(), -1);
    // In SQL a null Flag does not satisfy <>, so types without a flag are left out along with
    // those of flag 3.
    for (const QVariantList &l :
         FModule->conexao()->linhas(QStringLiteral("select Codigo, Descr from PAPedTipo where Flag <> 3 order by Descr")))
        DBLkupCBoxPAPedTipo->addItem(l.value(1).toString(), l.value(0).toInt());
    FormShow();
}

// Puts the dialog in its starting state, both when shown and after each preview. A finished search
// therefore leaves today's date in both fields and the payment-form mode selected again.
void TFRelMoviment::FormShow()
{
    BtnPesquisar->setEnabled(true);
    MEdDtInicial->setText(HojeLocal().toString(QStringLiteral("dd/MM/yy")));
    MEdDtFinal->setText(HojeLocal().toString(QStringLiteral("dd/MM/yy")));
    RBtnFormaPgto->setChecked(true);
    ChBoxVend->setChecked(false);
    PBarValor->setValue(0);
    DBLkupCBoxPAPedTipo->setCurrentIndex(0);
    DBLkupCBoxPAPedTipo->setFocus();
}

void TFRelMoviment::BtnPesquisarClick()
{
    // A further call during a search is dropped, as processEvents below can deliver events in the
    // middle of one.
    if (!BtnPesquisar->isEnabled())
        return;
    BtnPesquisar->setEnabled(false);
    const Modo modo = ModoDe(RBtnAnalitico->isChecked(), ChBoxVend->isChecked());
    const int tipo = DBLkupCBoxPAPedTipo->currentData().toInt();
    Foco foco = Foco::Nenhum;
    ResultadoRegra recusa;
    // A type is passed only for an item after the blank one. With nothing selected, currentData is
    // an invalid QVariant and toInt gives 0, so testing tipo alone would take that for a type; the
    // index test rules it out.
    const std::optional<Filtro> f =
        ConfereEntrada(MEdDtInicial->text(), MEdDtFinal->text(), modo, tipo >= 0 && DBLkupCBoxPAPedTipo->currentIndex() > 0
                                                                            ? std::optional<int>(tipo)
                                                                            : std::nullopt,
                       Controle::SimDoControle(QStringLiteral("PAPEDGERARDOC")), recusa, &foco);
    // On refusal the entries stay as typed and the button is enabled here, since FormShow is not
    // reached. The focus goes to the field named by ConfereEntrada, with the first date taking the
    // remaining cases.
    if (!f) {
        MostraResultado(recusa);
        BtnPesquisar->setEnabled(true);
        if (foco == Foco::TipoVenda)
            DBLkupCBoxPAPedTipo->setFocus();
        else if (foco == Foco::DtFinal)
            MEdDtFinal->setFocus();
        else
            MEdDtInicial->setFocus();
        return;
    }
    DadosMoviment &d = DadosDoMoviment();
    // Needed before monta, which adds to these fields in the payment-form mode: without it, two
    // searches of 100 each would show 200 the second time.
    d.totais = Totais();
    d.periodo = QStringLiteral("Período : ") + MEdDtInicial->text() + QStringLiteral(" à ") + MEdDtFinal->text();
    d.monta(*f, modo);
    // Lets pending events, such as repaints, run before the report is built; the button is still
    // disabled at this point.
    QCoreApplication::processEvents();
    // Each report is built only now because its constructor reads what was set above, and it lives
    // just for its own block. No data is handed over, as the reports take it from DadosDoMoviment.
    switch (modo) {
    case Modo::Analitico: {
        TFRMoviment r;
        r.Preview(this);
        break;
    }
    case Modo::FormaPgto: {
        TFRMoviment2 r;
        r.Preview(this);
        break;
    }
    case Modo::FormaPgtoVendedor: {
        TFRMoviment3 r;
        r.Preview(this);
        break;
    }
    case Modo::AnaliticoVendedor: {
        TFRMoviment4 r;
        r.Preview(this);
        break;
    }
    }
    FormShow();
}

// A report created by name reads the shared data as it stands, since the constructors do not call
// monta themselves.
void RegistraRelatoriosMoviment()
{
    RegistraRelatorio<TFRMoviment>(QStringLiteral("TFRMoviment"));
    RegistraRelatorio<TFRMoviment2>(QStringLiteral("TFRMoviment2"));
    RegistraRelatorio<TFRMoviment3>(QStringLiteral("TFRMoviment3"));
    RegistraRelatorio<TFRMoviment4>(QStringLiteral("TFRMoviment4"));
}

} // namespace vx
