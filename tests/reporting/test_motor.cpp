// The layout of reports into pages: breaks, groups, child bands, handlers, columns.

#include "apoio_relatorio.h"
#include "fonte_memoria.h"

#include "core/db/campo.h"
#include "core/db/fixo.h"
#include "core/relogio.h"
#include "reporting/fontes.h"
#include "reporting/relatorio.h"

#include <QBuffer>
#include <QFontInfo>

#include <stdexcept>

#include <gtest/gtest.h>

#include <cmath>

using namespace vx;
using namespace vx::rel;
using vx::teste::FonteMemoria;
using vx::teste::Ocorrencias;
using vx::teste::Ocorrencia;
using vx::teste::Sequencia;

namespace {

// Builds small reports over in-memory sources, prepares them and reads the resulting document back
// band by band, checking which bands print, in what order, at what position and with what items. A
// test creates bands and elements, hangs handlers on them, calls prepara and then looks at
// documento, mainly through Ocorrencias and Sequencia. Handlers run inside prepara and share
// counters and totals with the test by reference, so those are read after it returns. Several
// tests prepare one report repeatedly, because elements keep their settings between runs. Montagem
// supplies the usual bands and RelatorioTeste a fixed clock.
constexpr double ALTURA_DETALHE = 20;
// Used both to create the page footer and to work out where it starts in topoRodape, so the two
// stay in step when the height is changed here.
constexpr double ALTURA_RODAPE = 15;

// The parameter type turns mixed literals into QVariants, so linha({"Ana", 10}) is a row of one
// text and one integer. The values must come in the order of the source's field names.
QVariantList linha(std::initializer_list<QVariant> v) { return QVariantList(v); }

// The usual shape of a report: page header with title and page number, a title band, a
// detail over a source of CODIGO, NOME, VALOR, a page footer.
struct Montagem {
    // Declared before rel and so destroyed after it: the report and its data fields are given this
    // object's address and must not outlive it.
    FonteMemoria fonte{QStringLiteral("CDSRelatorio"), {QStringLiteral("CODIGO"), QStringLiteral("NOME"),
                                                        QStringLiteral("VALOR")}};
    Relatorio rel;
    // Plain pointers to bands made by rel, set once in the constructor. Nothing in this struct
    // deletes them.
    Banda *cabecalho;
    Banda *titulo;
    Banda *detalhe;
    Banda *rodape;

    // Rows are numbered from 1 and the value is 10.5 times the number, so row 2 holds 2, "Nome 2"
    // and 21, which prints as 21,00. Tests work out their expected totals from this rule. Without
    // an argument the source has no rows but is still attached to the report.
    explicit Montagem(int linhas = 0)
    {
        for (int i = 1; i <= linhas; ++i)
            fonte.adiciona(linha({i, QStringLiteral("Nome %1").arg(i), i * 10.5}));
        rel.defineTitulo(QStringLiteral("Relatório de Teste"));
        rel.defineFonteDados(&fonte);
        cabecalho = rel.criaBanda(TipoBanda::CabecalhoPagina, QStringLiteral("QRBndCabecalho"), 40);
        cabecalho->criaRotulo(QStringLiteral("QRLblTitulo"), QRectF(0, 5, 300, 20), QStringLiteral("Título"));
        cabecalho->criaDadoSistema(QStringLiteral("QRSysDataPag"), QRectF(600, 5, 100, 20), TipoDadoSistema::Pagina,
                                   QStringLiteral("Página : "));
        titulo = rel.criaBanda(TipoBanda::Titulo, QStringLiteral("QRBndTitulo"), 55);
        titulo->criaRotulo(QStringLiteral("QRLblEmpresa"), QRectF(0, 10, 400, 20), QStringLiteral("Empresa"));
        detalhe = rel.criaBanda(TipoBanda::Detalhe, QStringLiteral("QRBndDetalhe"), ALTURA_DETALHE);
        // The order of creation is the order of the texts in an occurrence: code at index 0, name
        // at 1, value at 2. An element that a test adds to this band afterwards lands at index 3,
        // so inserting another one here would shift the indexes the tests read.
        detalhe->criaCampo(QStringLiteral("QRDBTxtCodigo"), QRectF(0, 2, 60, 16), &fonte, QStringLiteral("CODIGO"));
        detalhe->criaCampo(QStringLiteral("QRDBTxtNome"), QRectF(70, 2, 300, 16), &fonte, QStringLiteral("NOME"));
        auto *valor = detalhe->criaCampo(QStringLiteral("QRDBTxtValor"), QRectF(500, 2, 120, 16), &fonte,
                                         QStringLiteral("VALOR"), QStringLiteral("###,###,##0.00"));
        valor->defineAlinhamento(Alinhamento::Direita);
        rodape = rel.criaBanda(TipoBanda::RodapePagina, QStringLiteral("QRBndRodape"), ALTURA_RODAPE);
        rodape->criaRotulo(QStringLiteral("QRLblRelName"), QRectF(0, 2, 200, 9), QStringLiteral("F.636.E61.624"));
    }

    // The footer is fixed to the bottom of the page, so its top is the page height less the lower
    // margin less its own height. Detail rows and the summary may not pass this line. The result
    // assumes the footer still has the height ALTURA_RODAPE.
    double topoRodape() const
    {
        return rel.tamanhoPagina().height() - MmParaUnidades(rel.margens().inferior) - ALTURA_RODAPE;
    }
};

class RelatorioTeste : public ::testing::Test {
protected:
    // Fixes the clock at 14:35:07 on 9 December 2026, so that dates and times printed by a report
    // can be compared as literal text. A test that needs other moments installs its own clock over
    // this one.
    void SetUp() override
    {
        InstalaRelogio([] { return QDateTime(QDate(2026, 12, 9), QTime(14, 35, 7)); });
    }
    // Removes whichever clock is installed, including one put in by the test body. Some of those
    // lambdas refer to local variables of the body, which are gone by now, so the clock must be
    // cleared before anything reads it again.
    void TearDown() override { InstalaRelogio({}); }
};

// ----------------------------------------------------------------------------------------

TEST_F(RelatorioTeste, DetalheLongoQuebraAsPaginasSemPassarDoRodape)
{
    // A hundred rows of 20 units need 2000 units of height, and the headers, title and footers
    // come on top of that, which gives a first page, a middle page and a last page to compare.
    Montagem m(100);
    // The page number also in the detail: a row that opens a page must show that page.
    m.detalhe->criaDadoSistema(QStringLiteral("QRSysDataPagDet"), QRectF(650, 2, 40, 16), TipoDadoSistema::Pagina);
    ASSERT_TRUE(m.rel.prepara());
    const Documento &d = m.rel.documento();
    ASSERT_GE(d.quantidadePaginas(), 3);

    const QList<Ocorrencia> detalhes = Ocorrencias(d, QStringLiteral("QRBndDetalhe"));
    ASSERT_EQ(detalhes.size(), 100);
    // Text 3 is the page number element added above. It must agree with the page the row was
    // really placed on, which fails if the text is made before the engine decides that the row has
    // to go to a new page.
    for (int i = 0; i < detalhes.size(); ++i) {
        EXPECT_EQ(detalhes[i].textos.value(0), QString::number(i + 1));
        EXPECT_EQ(detalhes[i].textos.value(3), QString::number(detalhes[i].pagina)) << "row " << i + 1;
    }

    const double topoRodape = m.topoRodape();
    for (int n = 1; n <= d.quantidadePaginas(); ++n) {
        const Pagina &p = d.paginas[n - 1];
        SCOPED_TRACE(n);
        ASSERT_FALSE(p.bandas.isEmpty());
        EXPECT_EQ(p.bandas.first().nome, QStringLiteral("QRBndCabecalho"));
        EXPECT_EQ(vx::teste::TextosDe(p, p.bandas.first()).value(1), QStringLiteral("Página : %1").arg(n));
        // Compares two conditions, so one line checks both directions: the title follows the
        // header on page 1 and is absent from that place on the later pages.
        EXPECT_EQ(p.bandas.value(1).nome == QStringLiteral("QRBndTitulo"), n == 1);
        EXPECT_EQ(p.bandas.last().nome, QStringLiteral("QRBndRodape"));
        EXPECT_NEAR(p.bandas.last().ret.top(), topoRodape, 0.01);

        double fundo = 0;
        int naPagina = 0;
        // Takes the lowest edge of the page's detail rows and counts them. The count guards the
        // check on the edge, since a page without rows would leave fundo at 0 and pass it for
        // nothing.
        for (const Ocorrencia &o : detalhes)
            if (o.pagina == n) {
                fundo = std::max(fundo, o.banda.ret.bottom());
                ++naPagina;
            }
        EXPECT_GT(naPagina, 0);
        EXPECT_LE(fundo, topoRodape + 0.01);
        if (n < d.quantidadePaginas()) {
            // The break must not come too early either. With a footer starting at 1000, a last row
            // ending at 985 is right, since 985 + 20 passes the line, but one ending at 975 means
            // that another row had room. The last page is exempt because the rows simply ran out.
            EXPECT_GT(fundo + ALTURA_DETALHE, topoRodape) << "a row still fitted on page " << n;
        }
    }
}

// Three clients with totals of 60, 10 and 10 give three pages. The forced page break belongs to
// the group header, yet the first group stays on the page already opened, below the title: a break
// before it too would give four pages.
TEST_F(RelatorioTeste, GrupoComNovaPaginaTotaisNoRodapeDoGrupo)
{
    FonteMemoria f(QStringLiteral("CDSVendas"), {QStringLiteral("CLIENTE"), QStringLiteral("VALOR")},
                   {linha({"Ana", 10}), linha({"Ana", 20}), linha({"Ana", 30}), linha({"Bia", 5}),
                    linha({"Bia", 5}), linha({"Caio", 1}), linha({"Caio", 2}), linha({"Caio", 3}), linha({"Caio", 4})});
    Relatorio r;
    r.defineFonteDados(&f);
    r.criaBanda(TipoBanda::CabecalhoPagina, QStringLiteral("QRBndCabecalho"), 30)
        ->criaRotulo(QStringLiteral("QRLblTitulo"), QRectF(0, 0, 200, 20), QStringLiteral("Vendas"));
    r.criaBanda(TipoBanda::Titulo, QStringLiteral("QRBndTitulo"), 40)
        ->criaRotulo(QStringLiteral("QRLblEmpresa"), QRectF(0, 0, 200, 20), QStringLiteral("Empresa"));
    BandaGrupo *g = r.criaGrupo(QStringLiteral("QRGrpCliente"), 25);
    g->defineCampo(&f, QStringLiteral("CLIENTE"));
    g->defineForcaNovaPagina(true);
    g->criaCampo(QStringLiteral("QRDBTxtCliente"), QRectF(0, 0, 200, 20), &f, QStringLiteral("CLIENTE"));
    Banda *det = r.criaBanda(TipoBanda::Detalhe, QStringLiteral("QRBndDetalhe"), 20);
    det->criaCampo(QStringLiteral("QRDBTxtValor"), QRectF(0, 0, 100, 20), &f, QStringLiteral("VALOR"));

    double total = 0;
    // The group header's handler clears the total before the first row of the group adds to it.
    // The rows add in their own handler, before they print, and the footer prints after the last
    // of them, so it finds the finished sum.
    g->defineAntesImprimir([&](Banda &, bool &) { total = 0; });
    det->defineAntesImprimir([&](Banda &, bool &) { total += f.valorCampo(QStringLiteral("VALOR")).toDouble(); });
    Banda *rod = g->criaRodape(QStringLiteral("QRBndRodapeGrupo"), 20);
    rod->criaCampo(QStringLiteral("QRDBTxtClienteRod"), QRectF(0, 0, 200, 20), &f, QStringLiteral("CLIENTE"));
    // The expression is called when the footer is laid out, not when it is created, and total is
    // captured by reference. For Ana it therefore sees 10 + 20 + 30 = 60.
    rod->criaExpressao(QStringLiteral("QRExprTotal"), QRectF(300, 0, 100, 20), [&] { return QString::number(total); });

    ASSERT_TRUE(r.prepara());
    const Documento &d = r.documento();
    ASSERT_EQ(d.quantidadePaginas(), 3);
    const QStringList esperado[] = {
        {"QRBndCabecalho:Vendas", "QRBndTitulo:Empresa", "QRGrpCliente:Ana", "QRBndDetalhe:10", "QRBndDetalhe:20",
         "QRBndDetalhe:30", "QRBndRodapeGrupo:Ana"},
        {"QRBndCabecalho:Vendas", "QRGrpCliente:Bia", "QRBndDetalhe:5", "QRBndDetalhe:5", "QRBndRodapeGrupo:Bia"},
        {"QRBndCabecalho:Vendas", "QRGrpCliente:Caio", "QRBndDetalhe:1", "QRBndDetalhe:2", "QRBndDetalhe:3",
         "QRBndDetalhe:4", "QRBndRodapeGrupo:Caio"},
    };
    // Each band is reduced to its name and first text. Comparing the whole list at once catches a
    // missing, extra or misplaced band, and also a title repeated on a later page.
    for (int n = 0; n < 3; ++n) {
        QStringList s;
        for (const BandaImpressa &b : d.paginas[n].bandas)
            s << b.nome + QLatin1Char(':') + vx::teste::TextosDe(d.paginas[n], b).value(0);
        EXPECT_EQ(s, esperado[n]) << "page " << n + 1;
    }
    // The footer reads the group's last row (not the next group's first) and its total.
    const QList<Ocorrencia> rodapes = Ocorrencias(d, QStringLiteral("QRBndRodapeGrupo"));
    ASSERT_EQ(rodapes.size(), 3);
    EXPECT_EQ(rodapes[0].textos, (QStringList{"Ana", "60"}));
    EXPECT_EQ(rodapes[1].textos, (QStringList{"Bia", "10"}));
    EXPECT_EQ(rodapes[2].textos, (QStringList{"Caio", "10"}));
}

// When the outer value changes, the inner group has to close first, then the outer one, and the
// headers open in the opposite order: RCid, RUF, GUF, GCid. Groups nest in the order in which they
// are created, so UF is made before CIDADE.
TEST_F(RelatorioTeste, GruposAninhadosFechamNaOrdemCerta)
{
    FonteMemoria f(QStringLiteral("CDSCidades"), {QStringLiteral("UF"), QStringLiteral("CIDADE"), QStringLiteral("QT")},
                   {linha({"CE", "Crato", 1}), linha({"CE", "Crato", 2}), linha({"CE", "Sobral", 4}),
                    linha({"PI", "Sobral", 8}), linha({"PI", "Teresina", 16})});
    Relatorio r;
    r.defineFonteDados(&f);
    BandaGrupo *uf = r.criaGrupo(QStringLiteral("GUF"), 20);
    uf->defineCampo(&f, QStringLiteral("UF"));
    uf->criaCampo(QStringLiteral("T1"), QRectF(0, 0, 100, 20), &f, QStringLiteral("UF"));
    // The inner group changes value only with the outer one for "Sobral": CE/Sobral and
    // PI/Sobral are two groups.
    BandaGrupo *cid = r.criaGrupo(QStringLiteral("GCid"), 20);
    cid->defineCampo(&f, QStringLiteral("CIDADE"));
    cid->criaCampo(QStringLiteral("T2"), QRectF(0, 0, 100, 20), &f, QStringLiteral("CIDADE"));
    r.criaBanda(TipoBanda::Detalhe, QStringLiteral("Det"), 20)
        ->criaCampo(QStringLiteral("T3"), QRectF(0, 0, 100, 20), &f, QStringLiteral("QT"));
    int somaUf = 0, somaCid = 0;
    // Each level clears its own sum in its own header. Sobral ends CE and also begins PI: if the
    // inner group did not restart there, its sum would run on and the second Sobral would show 4 +
    // 8 = 12 instead of 8.
    uf->defineAntesImprimir([&](Banda &, bool &) { somaUf = 0; });
    cid->defineAntesImprimir([&](Banda &, bool &) { somaCid = 0; });
    // The sums grow after the row has printed, with the source still on that row. The footers
    // print later, so CE reaches 1 + 2 + 4 = 7 and PI 8 + 16 = 24 in time.
    r.bandaDetalhe()->defineDepoisImprimir([&](Banda &, bool) {
        somaUf += f.valorCampo(QStringLiteral("QT")).toInt();
        somaCid += f.valorCampo(QStringLiteral("QT")).toInt();
    });
    cid->criaRodape(QStringLiteral("RCid"), 20)
        ->criaExpressao(QStringLiteral("T4"), QRectF(0, 0, 100, 20),
                        [&] { return f.textoCampo(QStringLiteral("CIDADE")) + QLatin1Char('=') + QString::number(somaCid); });
    uf->criaRodape(QStringLiteral("RUF"), 20)
        ->criaExpressao(QStringLiteral("T5"), QRectF(0, 0, 100, 20),
                        [&] { return f.textoCampo(QStringLiteral("UF")) + QLatin1Char('=') + QString::number(somaUf); });

    ASSERT_TRUE(r.prepara());
    EXPECT_EQ(Sequencia(r.documento()),
              (QStringList{"GUF:CE", "GCid:Crato", "Det:1", "Det:2", "RCid:Crato=3", "GCid:Sobral", "Det:4",
                           "RCid:Sobral=4", "RUF:CE=7", "GUF:PI", "GCid:Sobral", "Det:8", "RCid:Sobral=8",
                           "GCid:Teresina", "Det:16", "RCid:Teresina=16", "RUF:PI=24"}));
}

// There are three ways to keep a parent band from printing: disabling it, clearing the flag in its
// handler and giving it height 0. Its child must still print once for each source row, with that
// row's name.
TEST_F(RelatorioTeste, FilhaImprimeQuandoAPaiNaoImprime)
{
    // The function prepara changes the band before the run, while antes acts from inside the
    // band's handler during it. A case fills in one of them and leaves the other empty.
    struct Caso {
        const char *nome;
        std::function<void(Banda &)> prepara;
        Banda::Manipulador antes;
    };
    const Caso casos[] = {
        {"disabled", [](Banda &b) { b.defineHabilitada(false); }, {}},
        {"print flag off", {}, [](Banda &, bool &imprime) { imprime = false; }},
        {"height 0", {}, [](Banda &b, bool &) { b.defineAltura(0); }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Montagem m(3);
        Banda *filha = m.detalhe->criaFilha(QStringLiteral("QRChildDetalhe"), 18);
        filha->criaCampo(QStringLiteral("QRDBTxtNomeFilha"), QRectF(0, 0, 200, 16), &m.fonte, QStringLiteral("NOME"));
        int antesDaPai = 0;
        // Counts the call first and then passes it on to the case's own handler. The test for an
        // empty function is needed because calling an empty std::function throws.
        m.detalhe->defineAntesImprimir([&](Banda &b, bool &imprime) {
            ++antesDaPai;
            if (c.antes)
                c.antes(b, imprime);
        });
        if (c.prepara)
            c.prepara(*m.detalhe);
        ASSERT_TRUE(m.rel.prepara());
        EXPECT_EQ(Sequencia(m.rel.documento(), {"QRBndCabecalho", "QRBndTitulo", "QRBndRodape"}),
                  (QStringList{"QRChildDetalhe:Nome 1", "QRChildDetalhe:Nome 2", "QRChildDetalhe:Nome 3"}));
        // A disabled band's handler does not run; the others run once per row.
        EXPECT_EQ(antesDaPai, c.prepara ? 0 : 3);
    }
}

// Odd codes get height 0 and even ones 20, so rows 2, 4, 6, 8 and 10 remain. A hidden row must
// take no space, which is why the next visible row has to begin exactly where the one before
// ended.
TEST_F(RelatorioTeste, AlturaZeroNoManipuladorEscondeABandaSemDeixarEspaco)
{
    Montagem m(10);
    m.detalhe->defineAntesImprimir([&](Banda &b, bool &) {
        // Both outcomes set the height, so a row does not depend on what the row before it left in
        // the band.
        b.defineAltura(m.fonte.valorCampo(QStringLiteral("CODIGO")).toInt() % 2 ? 0 : ALTURA_DETALHE);
    });
    int depoisImpressa = 0, depoisOculta = 0;
    // The handler that runs after printing is called for hidden rows as well, with the flag false.
    // The conditional yields one of the two counters itself, and the increment acts on that one:
    // five calls each way.
    m.detalhe->defineDepoisImprimir([&](Banda &, bool impressa) { ++(impressa ? depoisImpressa : depoisOculta); });
    ASSERT_TRUE(m.rel.prepara());
    const QList<Ocorrencia> det = Ocorrencias(m.rel.documento(), QStringLiteral("QRBndDetalhe"));
    QStringList codigos;
    for (const Ocorrencia &o : det)
        codigos << o.textos.value(0);
    EXPECT_EQ(codigos, (QStringList{"2", "4", "6", "8", "10"}));
    for (int i = 1; i < det.size(); ++i)
        EXPECT_DOUBLE_EQ(det[i].banda.ret.top(), det[i - 1].banda.ret.bottom());
    EXPECT_EQ(depoisImpressa, 5);
    EXPECT_EQ(depoisOculta, 5);
}

// Five rows leave plenty of room for a summary of 120 units, while 44 rows already take 880. In
// both cases the summary must print once, with totals that cover every row, and stay above the
// footer.
TEST_F(RelatorioTeste, SumarioTotalizaEPassaParaOutraPaginaQuandoNaoCabe)
{
    for (const int linhas : {5, 44}) {
        SCOPED_TRACE(linhas);
        Montagem m(linhas);
        double total = 0;
        int quantos = 0;
        m.rel.defineAntesImprimir([&](Relatorio &, bool &) { total = 0; quantos = 0; });
        // Adds up after each row, so the last row is included before the summary is laid out. Five
        // rows give 10.5 * 15 = 157.5, and the text reads "Total : 5 / 157.5".
        m.detalhe->defineDepoisImprimir([&](Banda &, bool) {
            total += m.fonte.valorCampo(QStringLiteral("VALOR")).toDouble();
            ++quantos;
        });
        Banda *sum = m.rel.criaBanda(TipoBanda::Sumario, QStringLiteral("QRBndSumario"), 120);
        sum->criaExpressao(QStringLiteral("QRExprTotal"), QRectF(0, 0, 300, 20),
                           [&] { return QStringLiteral("Total : %1 / %2").arg(quantos).arg(total); });
        ASSERT_TRUE(m.rel.prepara());
        const Documento &d = m.rel.documento();
        const QList<Ocorrencia> s = Ocorrencias(d, QStringLiteral("QRBndSumario"));
        ASSERT_EQ(s.size(), 1);
        double esperado = 0;
        for (int i = 1; i <= linhas; ++i)
            esperado += i * 10.5;
        EXPECT_EQ(s[0].textos.value(0), QStringLiteral("Total : %1 / %2").arg(linhas).arg(esperado));
        const Ocorrencia ultimo = Ocorrencias(d, QStringLiteral("QRBndDetalhe")).last();
        EXPECT_LE(s[0].banda.ret.bottom(), m.topoRodape() + 0.01);
        // The branch is chosen from where the last row really ended and not from the number of
        // rows, so the test keeps its meaning if margins or band heights change.
        if (ultimo.banda.ret.bottom() + 120 <= m.topoRodape()) {
            EXPECT_EQ(s[0].pagina, ultimo.pagina);
            EXPECT_DOUBLE_EQ(s[0].banda.ret.top(), ultimo.banda.ret.bottom());
        } else {
            // Did not fit: the next page, below its page header, and that page has a footer.
            EXPECT_EQ(s[0].pagina, ultimo.pagina + 1);
            // On a continuation page the content starts below the upper margin of 10 mm and the 40
            // units of the page header. The title band adds nothing here, as it prints on the
            // first page alone.
            EXPECT_DOUBLE_EQ(s[0].banda.ret.top(), MmParaUnidades(10) + 40);
            EXPECT_EQ(d.paginas.last().bandas.last().nome, QStringLiteral("QRBndRodape"));
        }
    }
}

// Checks the order in which two columns fill, the space each one takes, and that bands which
// belong to the page and not to a column keep the full width.
TEST_F(RelatorioTeste, DuasColunasEnchemAPrimeiraDepoisASegunda)
{
    Montagem m(120);
    m.rel.defineColunas(2);
    m.rel.defineEspacoColunas(5);
    m.rel.criaBanda(TipoBanda::CabecalhoColuna, QStringLiteral("QRBndCabColuna"), 20)
        ->criaRotulo(QStringLiteral("QRLblCodigo"), QRectF(0, 0, 60, 16), QStringLiteral("Código"));
    m.rel.criaBanda(TipoBanda::Sumario, QStringLiteral("QRBndSumario"), 20)
        ->criaRotulo(QStringLiteral("QRLblFim"), QRectF(0, 0, 60, 16), QStringLiteral("Fim"));
    ASSERT_TRUE(m.rel.prepara());
    const Documento &d = m.rel.documento();
    const double esq = MmParaUnidades(10);
    // The gap comes off before the division. For a usable width of 718.11 units and a gap of 5 mm,
    // about 18.90 units, each column gets (718.11 - 18.90) / 2, about 349.6.
    const double larguraColuna = (m.rel.larguraUtil() - MmParaUnidades(5)) / 2;
    ASSERT_NEAR(m.rel.larguraColuna(), larguraColuna, 1e-9);

    const QList<Ocorrencia> det = Ocorrencias(d, QStringLiteral("QRBndDetalhe"));
    ASSERT_EQ(det.size(), 120);
    ASSERT_GE(d.quantidadePaginas(), 2);
    for (int n = 1; n <= d.quantidadePaginas(); ++n) {
        SCOPED_TRACE(n);
        QList<Ocorrencia> col[2];
        for (const Ocorrencia &o : det)
            if (o.pagina == n) {
                EXPECT_NEAR(o.banda.ret.width(), larguraColuna, 1e-9);
                // A row is put in the second column when its left edge is beyond the margin. The
                // extra unit keeps rounding in the margin from moving a row of the first column
                // over.
                const bool segunda = o.banda.ret.left() > esq + 1;
                const double x = segunda ? esq + larguraColuna + MmParaUnidades(5) : esq;
                EXPECT_NEAR(o.banda.ret.left(), x, 1e-9);
                col[segunda ? 1 : 0] << o;
            }
        ASSERT_FALSE(col[0].isEmpty());
        // Column headers at the top of each column used on the page.
        QList<Ocorrencia> cab;
        for (const Ocorrencia &o : Ocorrencias(d, QStringLiteral("QRBndCabColuna")))
            if (o.pagina == n)
                cab << o;
        // A second column without rows must not have a header of its own, so the expected count
        // depends on what was found. This is an assertion that stops the test because cab[0] is
        // read just below.
        ASSERT_EQ(cab.size(), col[1].isEmpty() ? 1 : 2);
        EXPECT_DOUBLE_EQ(col[0].first().banda.ret.top(), cab[0].banda.ret.bottom());
        if (!col[1].isEmpty()) {
            // Rows run down the first column, then the second, in order.
            EXPECT_EQ(col[1].first().textos.value(0).toInt(), col[0].last().textos.value(0).toInt() + 1);
            EXPECT_DOUBLE_EQ(col[1].first().banda.ret.top(), col[0].first().banda.ret.top());
            // A second column may start only when the first has no room for another row, the same
            // rule that governs the break between pages.
            EXPECT_GT(col[0].last().banda.ret.bottom() + ALTURA_DETALHE, m.topoRodape());
        }
    }
    // Page header and summary take the whole width; the summary below the longest column.
    for (const Ocorrencia &o : Ocorrencias(d, QStringLiteral("QRBndCabecalho")))
        EXPECT_NEAR(o.banda.ret.width(), m.rel.larguraUtil(), 1e-9);
    const Ocorrencia sum = Ocorrencias(d, QStringLiteral("QRBndSumario")).value(0);
    EXPECT_NEAR(sum.banda.ret.width(), m.rel.larguraUtil(), 1e-9);
    // The last page can have a short second column beside a long first one. The summary spans
    // both, so it has to start at the lowest row of the page and not after the row printed last.
    double fundo = 0;
    for (const Ocorrencia &o : det)
        if (o.pagina == sum.pagina)
            fundo = std::max(fundo, o.banda.ret.bottom());
    EXPECT_DOUBLE_EQ(sum.banda.ret.top(), fundo);
}

// Prepares one report twice and compares the saved bytes. Handlers have to run again in full,
// since the totals and colours they produce are part of the result: 60 rows give 120 detail calls,
// and the footer's calls are twice the number of pages.
TEST_F(RelatorioTeste, SegundaPassagemRodaOsManipuladoresComOMesmoResultado)
{
    Montagem m(60);
    int execucoesRelatorio = 0, execucoesDetalhe = 0, execucoesRodape = 0;
    double acumulado = 0;
    // Clearing the sum at the start of the run makes the runs equal. Without it the second would
    // go on from the 19215 where the first ended. The title is also changed here, and the first
    // page must already show the new text.
    m.rel.defineAntesImprimir([&](Relatorio &r, bool &) {
        ++execucoesRelatorio;
        acumulado = 0;
        r.componente<Rotulo>(QStringLiteral("QRLblTitulo"))->defineCaption(QStringLiteral("Vendas do mês"));
    });
    auto *acum = m.detalhe->criaExpressao(QStringLiteral("QRExprAcumulado"), QRectF(380, 2, 100, 16),
                                          [&] { return QString::number(acumulado); });
    m.detalhe->defineAntesImprimir([&](Banda &, bool &) {
        ++execucoesDetalhe;
        acumulado += m.fonte.valorCampo(QStringLiteral("VALOR")).toDouble();
        // Sets the colour in both directions, because the element is the same object for all rows
        // and for both runs. The sum is 955.5 at row 13 and 1102.5 at row 14, so rows turn red
        // from 14 on, and row 1 of the second run must be black again.
        acum->defineCorFonte(acumulado > 1000 ? Qt::red : Qt::black);
    });
    m.rodape->defineAntesImprimir([&](Banda &, bool &) { ++execucoesRodape; });

    ASSERT_TRUE(m.rel.prepara());
    QByteArray primeira;
    {
        // The buffer lives in its own block, so it is closed before the bytes are compared.
        QBuffer b(&primeira);
        b.open(QIODevice::WriteOnly);
        ASSERT_TRUE(m.rel.documento().grava(b));
    }
    const int paginas = m.rel.documento().quantidadePaginas();
    ASSERT_TRUE(m.rel.prepara());
    QByteArray segunda;
    {
        QBuffer b(&segunda);
        b.open(QIODevice::WriteOnly);
        ASSERT_TRUE(m.rel.documento().grava(b));
    }
    EXPECT_EQ(execucoesRelatorio, 2);
    EXPECT_EQ(execucoesDetalhe, 120);
    EXPECT_EQ(execucoesRodape, 2 * paginas);
    EXPECT_EQ(primeira, segunda);
    EXPECT_EQ(m.rel.documento().paginas[0].itensDe(QStringLiteral("QRLblTitulo")).value(0).texto,
              QStringLiteral("Vendas do mês"));
    const QList<ItemPagina> ultimos = m.rel.documento().paginas.last().itensDe(QStringLiteral("QRExprAcumulado"));
    ASSERT_FALSE(ultimos.isEmpty());
    EXPECT_EQ(ultimos.last().cor, QColor(Qt::red));
}

// The source of a section inside a master row is refilled for each client. Client 1 has two items,
// client 2 none and client 3 one, which covers a full, an empty and a single-row section in one
// run.
TEST_F(RelatorioTeste, SubDetalhesPorLinhaDoMestre)
{
    FonteMemoria clientes(QStringLiteral("IBDSCliente"), {QStringLiteral("CODIGO")},
                          {linha({1}), linha({2}), linha({3})});
    // The complete set of items, from which the handler below picks those of the current client.
    // It stays untouched between the cases, while itens is emptied and filled again.
    const QList<QVariantList> todosItens = {linha({1, "Sapato"}), linha({1, "Bota"}), linha({3, "Sandália"})};
    FonteMemoria itens(QStringLiteral("IBDSPAPedItem"), {QStringLiteral("CODCLIENTE"), QStringLiteral("PROD")});

    struct Caso {
        const char *nome;
        bool imprimeSeVazio;
        bool fechada;
        QStringList esperado;
    };
    const Caso casos[] = {
        {"empty section left out", false, false,
         {"Det:1", "Cab:Produto", "Item:Sapato", "Item:Bota", "Rod:Itens: 2", "Det:2", "Det:3", "Cab:Produto",
          "Item:Sandália", "Rod:Itens: 1"}},
        {"empty section printed", true, false,
         {"Det:1", "Cab:Produto", "Item:Sapato", "Item:Bota", "Rod:Itens: 2", "Det:2", "Cab:Produto",
          "Rod:Itens: 0", "Det:3", "Cab:Produto", "Item:Sandália", "Rod:Itens: 1"}},
        {"closed source never prints", true, true, {"Det:1", "Det:2", "Det:3"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Relatorio r;
        r.defineFonteDados(&clientes);
        r.criaBanda(TipoBanda::Detalhe, QStringLiteral("Det"), 20)
            ->criaCampo(QStringLiteral("T1"), QRectF(0, 0, 50, 20), &clientes, QStringLiteral("CODIGO"));
        SubDetalhe *sub = r.criaSubDetalhe(QStringLiteral("Item"), 20, &itens);
        sub->criaCampo(QStringLiteral("T2"), QRectF(0, 0, 100, 20), &itens, QStringLiteral("PROD"));
        sub->criaCabecalho(QStringLiteral("Cab"), 20)->criaRotulo(QStringLiteral("T3"), QRectF(0, 0, 100, 20),
                                                                  QStringLiteral("Produto"));
        int contagem = 0;
        // The count is read when the footer prints, after the section's rows, which gives 2, 0 and
        // 1 for the three clients.
        sub->criaRodape(QStringLiteral("Rod"), 20)->criaExpressao(QStringLiteral("T4"), QRectF(0, 0, 100, 20), [&] {
            return QStringLiteral("Itens: %1").arg(contagem);
        });
        sub->defineImprimeSeVazio(c.imprimeSeVazio);
        // The detail query follows the current client, as a parameterised select would.
        sub->defineAoIniciar([&](SubDetalhe &) {
            QList<QVariantList> sel;
            for (const QVariantList &l : todosItens)
                if (l[0] == clientes.valorCampo(QStringLiteral("CODIGO")))
                    sel << l;
            itens.defineLinhas(sel);
            // In the last case the rows are selected but the source is closed. A closed source
            // wins over the option to print empty sections, so neither header nor footer appears.
            itens.defineAtiva(!c.fechada);
            contagem = 0;
        });
        sub->defineDepoisImprimir([&](Banda &, bool) { ++contagem; });
        ASSERT_TRUE(r.prepara());
        EXPECT_EQ(Sequencia(r.documento()), c.esperado);
    }
}

namespace {

// A source that gives its fields' positions and whose columns can change order between
// rows (as a dataset read in blocks by more than one select does): each layout has its own
// number; the calls by name and the positions asked are counted.
class FontePosicional : public FonteMemoria
{
public:
    // Sets the first layout through mudaColunas, so that it gets a number like the later ones. The
    // base class is given no field names, because the overrides below answer from colunas_.
    FontePosicional() : FonteMemoria(QStringLiteral("IBDSPos"), {}) { mudaColunas({"CODIGO", "NOME", "VALOR"}); }
    void mudaColunas(const QStringList &colunas)
    {
        colunas_ = colunas;
        // Shared by all objects of the class, so two sources do not get the same layout number.
        // Each call takes a new number, even when the column names are the same as before.
        static quint64 ultima = 1000;
        geracao_ = ++ultima;
    }
    // Rows given by field: each row's values are laid out in the columns of the moment.
    QList<QVariantMap> linhas;
    int atual = 0;
    // Before row `antes` (0-based) is reached the columns change to `novas`.
    int antes = -1;
    // The layout that proximo switches to. It has an effect only when antes is set to a row that
    // will be reached; the initial -1 cannot match, since atual is raised before the comparison.
    QStringList novas;
    // Mutable because the functions that count are const reads.
    mutable int porNome = 0, posicoes = 0;

    bool ativa() const override { return true; }
    void primeiro() override { atual = 0; }
    // Moves on first and then compares, so with antes at 3 the change comes as the fourth row is
    // reached and rows 1 to 3 keep the old columns. Going back to the first row does not restore
    // the old layout, and passing row antes again would make yet another layout number.
    void proximo() override
    {
        if (++atual == antes)
            mudaColunas(novas);
    }
    bool fimDados() const override { return atual >= linhas.size(); }
    int quantidade() const override { return int(linhas.size()); }
    int numeroRegistro() const override { return fimDados() ? 0 : atual + 1; }
    QStringList nomesCampos() const override { return colunas_; }
    bool temCampo(const QString &n) const override { return colunas_.contains(n, Qt::CaseInsensitive); }
    // Needs a current row, since it indexes linhas directly. The names are stored in capitals,
    // hence the conversion. textoCampo comes through here too, so porNome counts both kinds of
    // read by name.
    QVariant valorCampo(const QString &n) const override
    {
        ++porNome;
        return linhas[atual].value(n.toUpper());
    }
    QString textoCampo(const QString &n) const override { return valorCampo(n).toString(); }
    quint64 geracaoCampos() const override { return geracao_; }
    // Gives the place in the columns of the moment, or -1 for a name they do not have. The number
    // holds only while geracaoCampos stays the same.
    int posicaoCampo(const QString &n) const override
    {
        ++posicoes;
        return int(colunas_.indexOf(n.toUpper()));
    }
    // Reads through the current layout on purpose, so an outdated position gives the wrong column
    // instead of an error. After the change in the test below position 0 is VALOR, and a code
    // field still using it would print 42 on row 4 instead of 4.
    QVariant valorNaPosicao(int p) const override { return linhas[atual].value(colunas_.at(p)); }
    QString textoNaPosicao(int p) const override { return valorNaPosicao(p).toString(); }

private:
    QStringList colunas_;
    quint64 geracao_ = 0;
};

} // namespace

// A data field finds its position once per layout of its source's fields and reads by it;
// when the source's columns change between rows, it finds the position again and still
// prints its own field.
TEST_F(RelatorioTeste, CampoLidoPelaPosicaoAcompanhaAsColunasDaFonte)
{
    // Rows 1 to 3 are read with the columns CODIGO, NOME, VALOR and rows 4 and 5 with VALOR,
    // EXTRA, NOME, CODIGO. All three fields move, so each of them has to look up its position
    // again.
    FontePosicional fonte;
    for (int i = 1; i <= 5; ++i)
        fonte.linhas << QVariantMap{{QStringLiteral("CODIGO"), i}, {QStringLiteral("NOME"), QStringLiteral("Nome %1").arg(i)},
                                    {QStringLiteral("VALOR"), i * 10.5}};
    fonte.antes = 3;
    fonte.novas = QStringList{QStringLiteral("VALOR"), QStringLiteral("EXTRA"), QStringLiteral("NOME"), QStringLiteral("CODIGO")};
    Relatorio r;
    r.defineFonteDados(&fonte);
    Banda *det = r.criaBanda(TipoBanda::Detalhe, QStringLiteral("Det"), 20);
    // The field names are written in mixed case here, so the lookup must not depend on capitals.
    det->criaCampo(QStringLiteral("T1"), QRectF(0, 0, 50, 20), &fonte, QStringLiteral("codigo"));
    det->criaCampo(QStringLiteral("T2"), QRectF(60, 0, 200, 20), &fonte, QStringLiteral("Nome"));
    det->criaCampo(QStringLiteral("T3"), QRectF(300, 0, 100, 20), &fonte, QStringLiteral("VALOR"), QStringLiteral("###,##0.00"));
    ASSERT_TRUE(r.prepara());
    QStringList textos;
    for (const Ocorrencia &o : Ocorrencias(r.documento(), QStringLiteral("Det")))
        textos << o.textos.join(QLatin1Char('|'));
    EXPECT_EQ(textos, (QStringList{QStringLiteral("1|Nome 1|10,50"), QStringLiteral("2|Nome 2|21,00"),
                                   QStringLiteral("3|Nome 3|31,50"), QStringLiteral("4|Nome 4|42,00"),
                                   QStringLiteral("5|Nome 5|52,50")}));
    // With positions available no value may be fetched by name, not even once as a fallback when
    // the layout changes.
    EXPECT_EQ(fonte.porNome, 0);
    // Three fields, two layouts (the report may lay the first rows out more than once, but
    // never asks again for a layout it has seen).
    EXPECT_EQ(fonte.posicoes, 6);

    // A source without positions is read by name, as before.
    FonteMemoria semPosicao(QStringLiteral("CDS"), {QStringLiteral("CODIGO")}, {linha({7}), linha({8})});
    Relatorio r2;
    r2.defineFonteDados(&semPosicao);
    r2.criaBanda(TipoBanda::Detalhe, QStringLiteral("Det"), 20)
        ->criaCampo(QStringLiteral("T1"), QRectF(0, 0, 50, 20), &semPosicao, QStringLiteral("CODIGO"));
    ASSERT_TRUE(r2.prepara());
    EXPECT_EQ(Sequencia(r2.documento()), (QStringList{QStringLiteral("Det:7"), QStringLiteral("Det:8")}));
}

// A source without rows is not a failure: prepara returns true and the report's closing handler
// runs once in both cases. Only the option decides between no pages at all and one page that has
// the header, title, summary and footer but no detail.
TEST_F(RelatorioTeste, FonteSemLinhasComESemImpressaoVazia)
{
    for (const bool imprimeVazio : {false, true}) {
        SCOPED_TRACE(imprimeVazio);
        Montagem m(0);
        m.rel.defineImprimeVazio(imprimeVazio);
        m.rel.criaBanda(TipoBanda::Sumario, QStringLiteral("QRBndSumario"), 20)
            ->criaRotulo(QStringLiteral("QRLblFim"), QRectF(0, 0, 60, 16), QStringLiteral("Fim"));
        int depois = 0;
        m.rel.defineDepoisImprimir([&](Relatorio &) { ++depois; });
        ASSERT_TRUE(m.rel.prepara());
        EXPECT_EQ(depois, 1);
        if (!imprimeVazio) {
            EXPECT_EQ(m.rel.documento().quantidadePaginas(), 0);
        } else {
            EXPECT_EQ(Sequencia(m.rel.documento()),
                      (QStringList{"QRBndCabecalho:Título", "QRBndTitulo:Empresa", "QRBndSumario:Fim",
                                   "QRBndRodape:F.636.E61.624"}));
        }
    }
}

// A refusal by the report's own handler makes prepara return false and leaves the document empty.
// The caller can tell this from an empty source, which also gives no pages but returns true.
TEST_F(RelatorioTeste, ManipuladorDoRelatorioCancela)
{
    Montagem m(5);
    m.rel.defineAntesImprimir([](Relatorio &, bool &imprime) { imprime = false; });
    EXPECT_FALSE(m.rel.prepara());
    EXPECT_TRUE(m.rel.documento().vazio());
}

// Without a source there is nothing to step through, and the detail is printed exactly once. Only
// the report's own source is taken away: the fields of the band still refer to the empty fonte.
TEST_F(RelatorioTeste, SemFonteODetalheImprimeUmaVez)
{
    Montagem m;
    m.rel.defineFonteDados(nullptr);
    m.detalhe->criaRotulo(QStringLiteral("QRLblUnico"), QRectF(0, 0, 50, 16), QStringLiteral("único"));
    ASSERT_TRUE(m.rel.prepara());
    EXPECT_EQ(Ocorrencias(m.rel.documento(), QStringLiteral("QRBndDetalhe")).size(), 1);
}

// The two options touch one page each. Page 2 must have its header and the first page its footer
// in both cases, so there have to be at least two pages, or the first page would also be the last.
TEST_F(RelatorioTeste, OpcoesDeCabecalhoNaPrimeiraERodapeNaUltimaPagina)
{
    for (const bool ativas : {true, false}) {
        SCOPED_TRACE(ativas);
        Montagem m(100);
        m.rel.defineCabecalhoPrimeiraPagina(ativas);
        m.rel.defineRodapeUltimaPagina(ativas);
        ASSERT_TRUE(m.rel.prepara());
        const Documento &d = m.rel.documento();
        ASSERT_GE(d.quantidadePaginas(), 2);
        EXPECT_EQ(d.paginas.first().bandas.first().nome == QStringLiteral("QRBndCabecalho"), ativas);
        EXPECT_EQ(d.paginas[1].bandas.first().nome, QStringLiteral("QRBndCabecalho"));
        EXPECT_EQ(d.paginas.last().bandas.last().nome == QStringLiteral("QRBndRodape"), ativas);
        EXPECT_EQ(d.paginas.first().bandas.last().nome, QStringLiteral("QRBndRodape"));
    }
}

// Checks how alignment, sizing to the text and alignment to the band combine to give an item its
// left edge and width. Every case starts from the same box, which runs from 100 to 300 in the
// band.
TEST_F(RelatorioTeste, GeometriaDosTextos)
{
    const QFont arial = FonteRelatorio(QStringLiteral("Arial"), 10);
    // Measured in Arial 10, which has to be the font the report gives to a label without its own,
    // because the label below is not given one.
    const double larguraTexto = MedidaFonte(arial).largura(QStringLiteral("Texto"));
    struct Caso {
        const char *nome;
        Alinhamento alinhamento;
        bool autoTamanho;
        bool naBanda;
        // expected left and width of the item (band width 718.11)
        std::function<double(double)> esquerda;
        // Both functions receive the measured text width. For a text 30 units wide, the automatic
        // right case gives 300 - 30 = 270, the automatic centre case 200 - 15 = 185, and the one
        // centred in a band of 718.11 units gives about 344.06.
        std::function<double(double)> largura;
    };
    // A default report supplies the width, and the reports made in the loop keep the same page
    // settings.
    const double bw = Relatorio().larguraUtil();
    const Caso casos[] = {
        {"fixed left", Alinhamento::Esquerda, false, false, [](double) { return 100.0; }, [](double) { return 200.0; }},
        {"auto left keeps its left", Alinhamento::Esquerda, true, false, [](double) { return 100.0; }, [](double w) { return w; }},
        {"auto right keeps its right", Alinhamento::Direita, true, false, [](double w) { return 300.0 - w; }, [](double w) { return w; }},
        {"auto centre keeps its centre", Alinhamento::Centro, true, false, [](double w) { return 200.0 - w / 2; },
         [](double w) { return w; }},
        {"right in band", Alinhamento::Direita, false, true, [bw](double) { return bw - 200.0; }, [](double) { return 200.0; }},
        {"centred in band, auto", Alinhamento::Centro, true, true, [bw](double w) { return (bw - w) / 2; }, [](double w) { return w; }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Relatorio r;
        Banda *b = r.criaBanda(TipoBanda::Detalhe, QStringLiteral("Det"), 20);
        Rotulo *l = b->criaRotulo(QStringLiteral("L"), QRectF(100, 2, 200, 16), QStringLiteral("Texto"));
        l->defineAlinhamento(c.alinhamento);
        l->defineAutoTamanho(c.autoTamanho);
        l->defineAlinhaNaBanda(c.naBanda);
        ASSERT_TRUE(r.prepara());
        // Positions in the document are measured from the edge of the page, so the left margin of
        // 10 mm is taken off before comparing with the place in the band.
        const ItemPagina i = r.documento().paginas[0].itensDe(QStringLiteral("L")).value(0);
        const double x0 = MmParaUnidades(10);
        EXPECT_NEAR(i.ret.left() - x0, c.esquerda(larguraTexto), 0.6);
        EXPECT_NEAR(i.ret.width(), c.largura(larguraTexto), 0.6);
    }
}

// A column's cut: the text (numbers too) keeps the longest start no wider than the width,
// measured as a whole line is measured, for the data fields (which are also cut at their
// box) and the labels.
TEST_F(RelatorioTeste, CorteNaLarguraGuardaOMaiorComecoQueCabe)
{
    // The same font serves to measure here and to print below. The expected cuts are exact, so any
    // difference between the two fonts would move them.
    const QFont arial = FonteRelatorio(QStringLiteral("Arial"), 7);
    const MedidaFonte m(arial);
    const QString nome = QStringLiteral("Cliente com nome muito comprido da Silva");
    // The emoji takes two units in a QString. The reference loop below removes one unit at a time,
    // so the widths must lead the engine to the same length around such a pair as well.
    const QString emoji = QStringLiteral("Ab") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("cd");
    struct Caso {
        QString texto;
        double largura;
    };
    // The widths sit on the edges where a shortcut goes wrong: zero, where nothing is left,
    // exactly one word, a thousandth less than that word, and exactly the whole text. An exact fit
    // has to be kept, because the rule is no wider than the width and not narrower than it.
    const Caso casos[] = {
        {nome, 0},
        {nome, 10},
        {nome, 37.5},
        {nome, m.largura(QStringLiteral("Cliente"))},          // exactly one word wide: kept
        {nome, m.largura(QStringLiteral("Cliente")) - 0.001},
        {nome, m.largura(nome)},                              // the whole text fits
        {QStringLiteral("1.234.567,89"), 20},                 // numbers are cut as well
        {QStringLiteral("Ação ÇÉ Índio"), 25},
        {emoji, 12},
        {emoji, m.largura(emoji)},
        {QStringLiteral("linha\r\nduas"), 15},
        {QString(), 5},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto.toStdString() + " / " + std::to_string(c.largura));
        // What the columns did before the engine cut them: a character off the end at a time.
        QString esperado = c.texto;
        while (!esperado.isEmpty() && m.largura(esperado) > c.largura)
            esperado.chop(1);
        // Line breaks are converted after the cut, so the measured text still contains the
        // carriage return. Converting first could change how many characters fit.
        esperado.replace(QLatin1String("\r\n"), QLatin1String("\n"));

        FonteMemoria fonte(QStringLiteral("CDS"), {QStringLiteral("NOME")});
        fonte.adiciona(linha({c.texto}));
        Relatorio r;
        r.defineFonteDados(&fonte);
        Banda *b = r.criaBanda(TipoBanda::Detalhe, QStringLiteral("Det"), 40);
        // The box is one unit wider than the limit, so the limit is what cuts the text and not the
        // box.
        CampoBD *campo = b->criaCampo(QStringLiteral("Campo"), QRectF(0, 2, c.largura + 1, 12), &fonte, QStringLiteral("NOME"));
        Rotulo *rotulo = b->criaRotulo(QStringLiteral("Rotulo"), QRectF(0, 20, c.largura + 1, 12), c.texto);
        // The casts give the braced list one element type; a field pointer and a label pointer
        // side by side would not compile.
        for (ElementoTexto *e : {static_cast<ElementoTexto *>(campo), static_cast<ElementoTexto *>(rotulo)}) {
            e->defineFonte(arial);
            e->defineAutoTamanho(false);
            e->defineCortaAte(c.largura);
        }
        ASSERT_TRUE(r.prepara());
        const Pagina &p = r.documento().paginas[0];
        EXPECT_EQ(p.itensDe(QStringLiteral("Campo")).value(0).texto, esperado);
        EXPECT_EQ(p.itensDe(QStringLiteral("Rotulo")).value(0).texto, esperado);
    }
}

// Short texts a wide column takes without measuring them are cut again once the same
// column is narrowed or given a larger font: one report prepared over and over, each time
// every cell as the width measured whole says.
TEST_F(RelatorioTeste, TextoCurtoCortadoDepoisQueAColunaEstreitaOuAFonteCresce)
{
    // The same report goes through all the steps, so whatever an element keeps about texts that
    // fit is put to the test by the next width or font.
    const QFont arial = FonteRelatorio(QStringLiteral("Arial"), 7);
    const QFont grande = FonteRelatorio(QStringLiteral("Arial"), 20);
    const QStringList textos{QStringLiteral("MMM"), QStringLiteral("iii"), QStringLiteral("Sim"),
                             QStringLiteral("01/02/23"), QStringLiteral("1.234,56"), QStringLiteral("Ação")};
    FonteMemoria fonte(QStringLiteral("CDS"), {QStringLiteral("NOME")});
    for (const QString &t : textos)
        fonte.adiciona(linha({t}));
    Relatorio r;
    r.defineFonteDados(&fonte);
    Banda *b = r.criaBanda(TipoBanda::Detalhe, QStringLiteral("Det"), 20);
    CampoBD *campo = b->criaCampo(QStringLiteral("Campo"), QRectF(0, 2, 400, 12), &fonte, QStringLiteral("NOME"));
    Rotulo *rotulo = b->criaRotulo(QStringLiteral("Rotulo"), QRectF(0, 2, 400, 12), QStringLiteral("MMMM"));
    rotulo->defineAutoTamanho(false);
    struct Passo {
        QFont fonte;
        double largura;
    };
    // The order matters. From 300 to 14 the column narrows, the return to 300 must bring the whole
    // texts back, and then the font grows at the same width before the column narrows again. The
    // last step changes both, to the small font at 45.
    const Passo passos[] = {{arial, 300}, {arial, 14}, {arial, 300}, {grande, 300}, {grande, 30}, {arial, 45}};
    for (const Passo &p : passos) {
        SCOPED_TRACE(std::to_string(p.fonte.pointSizeF()) + " / " + std::to_string(p.largura));
        const MedidaFonte m(p.fonte);
        // Both settings are applied to the existing elements before each run. Creating new
        // elements would hide exactly what is being checked.
        for (ElementoTexto *e : {static_cast<ElementoTexto *>(campo), static_cast<ElementoTexto *>(rotulo)}) {
            e->defineFonte(p.fonte);
            e->defineCortaAte(p.largura);
        }
        ASSERT_TRUE(r.prepara());
        // The slow and certain answer: take one character off the end until the whole remainder,
        // measured afresh, fits. An empty text ends the loop even when nothing fits.
        const auto cortado = [&](QString t) {
            while (!t.isEmpty() && m.largura(t) > p.largura)
                t.chop(1);
            return t;
        };
        QStringList campos, rotulos;
        for (const Pagina &pg : r.documento().paginas) {
            for (const ItemPagina &i : pg.itensDe(QStringLiteral("Campo")))
                campos << i.texto;
            for (const ItemPagina &i : pg.itensDe(QStringLiteral("Rotulo")))
                rotulos << i.texto;
        }
        QStringList esperados;
        for (const QString &t : textos)
            esperados << cortado(t);
        EXPECT_EQ(campos, esperados);
        // The label has the same text in each detail row, so six copies of its cut are expected,
        // one for each row of the source.
        EXPECT_EQ(rotulos, QStringList(textos.size(), cortado(QStringLiteral("MMMM"))));
    }
}

// A source that reads by position, as the datasets do: texts as given, fixed-point values
// by their count.
class FonteComPosicoes : public FonteMemoria
{
public:
    using FonteMemoria::FonteMemoria;
    // A constant, because the columns of this source do not change order. A position found once
    // therefore stays good for the whole run.
    quint64 geracaoCampos() const override { return 77; }
    // An unknown name gives -1. The names are compared in capitals, as the tests declare them.
    int posicaoCampo(const QString &nome) const override { return int(nomesCampos().indexOf(nome.toUpper())); }
    QVariant valorNaPosicao(int p) const override { return valorCampo(nomesCampos().value(p)); }
    QString textoNaPosicao(int p) const override { return valorNaPosicao(p).toString(); }
    // Has three results: -1 when the value is not a Fixo, 0 when it is a null one and 1 when its
    // count was stored in bruto. The argument is left alone in the first two, so a caller must
    // look at the result before using it.
    int fixoNaPosicao(int p, qint64 &bruto) const override
    {
        const QVariant v = valorNaPosicao(p);
        // Being convertible is not enough, as other types may convert too; the stored type has to
        // be Fixo itself. The type is tested before the null, so a null of another type gives -1
        // and not 0.
        if (!v.canConvert<Fixo>() || v.metaType() != QMetaType::fromType<Fixo>())
            return -1;
        if (v.isNull())
            return 0;
        // Passes the count behind the fixed-point number, without going through a text or a
        // double.
        bruto = v.value<Fixo>().bruto();
        return 1;
    }
};

// Row after row a column gives the same text again, a longer one, a shorter one, an empty
// one: each cell is cut and formatted as if it were the only one, also when the report is
// prepared again with another width, font or pattern.
TEST_F(RelatorioTeste, CelulasRepetidasSaemComoSeFossemAUnica)
{
    // Each row is printed twice: once among the others and once as the only row of a report. If a
    // cell takes something over from the row above it or from an earlier run, the two results
    // differ.
    const QFont arial = FonteRelatorio(QStringLiteral("Arial"), 7);
    const QFont maior = FonteRelatorio(QStringLiteral("Arial"), 9);
    const QString longo = QStringLiteral("Cliente com nome muito comprido da Silva");
    const QString emoji = QStringLiteral("Ab") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("cd");
    // Holds runs of equal texts, a long one after an empty one, and two kinds of empty: a null
    // string at index 4 and an empty but not null one at index 10. The comparison below tells
    // those two apart.
    const QStringList nomes{longo, longo, QStringLiteral("Curto"), QStringLiteral("Curto"), QString(),
                            longo, emoji, emoji, QStringLiteral("linha\r\nduas"), QStringLiteral("linha\r\nduas"),
                            QStringLiteral(""), longo};
    // Paired with nomes by index. A typed null stands beside zeros on purpose: the null must print
    // nothing, while a zero prints as its pattern says.
    const QList<QVariant> valores{QVariant::fromValue(Fixo::deTexto(QStringLiteral("1234,5"))),
                                  QVariant::fromValue(Fixo::deTexto(QStringLiteral("1234,5"))),
                                  QVariant::fromValue(Fixo()),
                                  QVariant::fromValue(Fixo()),
                                  db::NuloDe(db::TipoCampo::Fixo),
                                  QVariant::fromValue(Fixo::deTexto(QStringLiteral("-0,004"))),
                                  QVariant::fromValue(Fixo::deTexto(QStringLiteral("1234,5"))),
                                  QVariant::fromValue(Fixo::deTexto(QStringLiteral("1234,5"))),
                                  QVariant::fromValue(Fixo::deTexto(QStringLiteral("99999999,99"))),
                                  db::NuloDe(db::TipoCampo::Fixo),
                                  QVariant::fromValue(Fixo()),
                                  QVariant::fromValue(Fixo::deTexto(QStringLiteral("0,01")))};
    // The rows are built by indexing both lists, so a name added without a value has to stop the
    // test here.
    ASSERT_EQ(nomes.size(), valores.size());
    struct Preparo {
        QFont fonte;
        double largura;
        QString padrao;
    };
    // The report over rows, prepared with p: the texts of the name and value cells, in order.
    const auto prepara = [](const QList<QVariantList> &linhas, const Preparo &p) {
        FonteComPosicoes fonte(QStringLiteral("CDS"), {QStringLiteral("NOME"), QStringLiteral("VALOR")}, linhas);
        Relatorio r;
        r.defineFonteDados(&fonte);
        Banda *b = r.criaBanda(TipoBanda::Detalhe, QStringLiteral("Det"), 30);
        CampoBD *nome = b->criaCampo(QStringLiteral("Nome"), QRectF(0, 2, 600, 12), &fonte, QStringLiteral("NOME"));
        CampoBD *valor = b->criaCampo(QStringLiteral("Valor"), QRectF(0, 15, 200, 12), &fonte, QStringLiteral("VALOR"),
                                      QStringLiteral("###,###,##0.00"));
        nome->defineAutoTamanho(false);
        std::vector<std::pair<QString, QString>> celulas;
        // Prepared first with another font, then another width, then with p's: the cells of
        // the runs before must not show through.
        const QFont outra = FonteRelatorio(QStringLiteral("Arial"), p.fonte.pointSizeF() + 1);
        // For a first case of 7 points and width 60, the runs are 8 points at 60, then 7 points at
        // 60 / 2 + 3 = 33, then the case itself. The pattern changes every time too, so neither a
        // cut nor a formatted number from an earlier run is right for the last.
        for (const Preparo &q : {Preparo{outra, p.largura, QStringLiteral("#0")},
                                 Preparo{p.fonte, p.largura / 2 + 3, QStringLiteral("0.0")}, p}) {
            nome->defineFonte(q.fonte);
            nome->defineCortaAte(q.largura);
            valor->defineFormato(q.padrao);
            // Emptied before each run, so only the cells of the last one, made with the settings
            // of p, are returned.
            celulas.clear();
            EXPECT_TRUE(r.prepara());
            for (const Pagina &pg : r.documento().paginas) {
                const QList<ItemPagina> nomes = pg.itensDe(QStringLiteral("Nome")), valores = pg.itensDe(QStringLiteral("Valor"));
                EXPECT_EQ(nomes.size(), valores.size());
                // A difference in the two counts is reported above but does not stop the function,
                // so the loop keeps to the shorter list and does not index past its end.
                for (qsizetype i = 0; i < std::min(nomes.size(), valores.size()); ++i)
                    celulas.emplace_back(nomes[i].texto, valores[i].texto);
            }
        }
        return celulas;
    };
    QList<QVariantList> linhas;
    for (qsizetype i = 0; i < nomes.size(); ++i)
        linhas << linha({nomes[i], valores[i]});
    const Preparo preparos[] = {{arial, 60, QStringLiteral("###,###,##0.00")},
                                {arial, 25, QStringLiteral("0.000")},
                                {maior, 25, QStringLiteral("0.000")},
                                {maior, 500, QStringLiteral("###,###,##0.00;-###,###,##0.00;zero")}};
    for (const Preparo &pr : preparos) {
        SCOPED_TRACE(std::to_string(pr.fonte.pointSizeF()) + " / " + std::to_string(pr.largura) + " / "
                     + pr.padrao.toStdString());
        const auto todas = prepara(linhas, pr);
        ASSERT_EQ(qsizetype(todas.size()), linhas.size());
        for (qsizetype i = 0; i < linhas.size(); ++i) {
            SCOPED_TRACE(i);
            // The source here has this one row, so there is no earlier cell whose result could be
            // used again.
            const auto so = prepara({linhas[i]}, pr);
            ASSERT_EQ(so.size(), 1u);
            EXPECT_EQ(todas[size_t(i)].first, so[0].first);
            // Two empty texts compare as equal in Qt even when one is null and the other is not,
            // so this needs a check of its own.
            EXPECT_EQ(todas[size_t(i)].first.isNull(), so[0].first.isNull());
            EXPECT_EQ(todas[size_t(i)].second, so[0].second);
            // The value as its pattern writes it.
            EXPECT_EQ(so[0].second, valores[i].isNull() ? QString() : valores[i].value<Fixo>().formata(pr.padrao));
        }
    }
}

// From its second page on a listing's rows are laid out into the items of the page before:
// a row prints there the very items it prints on the first page, whatever its cells ask
// for (a cut at the box or at a limit, a line break, the report's font, a place in the
// band, a frame, a fill, a label sized to its text, wrapping) and whatever the row before
// left in the slot.
TEST_F(RelatorioTeste, LinhasNasVagasDaPaginaAnteriorSaemComoNaPrimeira)
{
    // Long, null, short, broken over two lines, accented and wide texts follow one another, so
    // that a slot filled by one kind is taken over by another. One leftover character or size
    // would show.
    const QStringList nomes{QStringLiteral("Cliente com nome muito comprido da Silva Sauro"), QString(),
                            QStringLiteral("Curto"), QStringLiteral("linha\nduas"), QStringLiteral("Ém"),
                            QStringLiteral("MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM")};
    const QStringList valores{QStringLiteral("1234,5"), QStringLiteral("0"), QStringLiteral("-0,004"),
                              QStringLiteral("99999999,99"), QStringLiteral("0,01"), QStringLiteral("7")};
    // The rows repeat with this period, so row 7 has the values of row 1. Each later row therefore
    // has a twin among the first six, and that twin serves as its expected result.
    const qsizetype periodo = nomes.size();
    QList<QVariantList> linhas;
    for (int i = 0; i < 200; ++i)
        linhas << linha({nomes[i % periodo], QVariant::fromValue(Fixo::deTexto(valores[i % periodo]))});
    FonteComPosicoes fonte(QStringLiteral("CDS"), {QStringLiteral("NOME"), QStringLiteral("VALOR")}, linhas);
    Relatorio r;
    r.defineFonteDados(&fonte);
    Banda *b = r.criaBanda(TipoBanda::Detalhe, QStringLiteral("Det"), 20);
    const QFont arial = FonteRelatorio(QStringLiteral("Arial"), 7);
    // Puts a field in the detail at the given place with the small font. Only the VALOR column
    // gets a number pattern; the others are printed as text.
    const auto campo = [&](const char *nome, double x, double w, const char *coluna) {
        CampoBD *c = b->criaCampo(QString::fromLatin1(nome), QRectF(x, 2, w, 14), &fonte, QString::fromLatin1(coluna),
                                  QString::fromLatin1(coluna) == QLatin1String("VALOR") ? QStringLiteral("###,###,##0.00")
                                                                                        : QString());
        c->defineFonte(arial);
        return c;
    };
    // The limit of 200 is wider than the box of 40, so here the box cuts the text. The next field
    // is the reverse, with a limit of 50 in a box of 120.
    campo("NaCaixa", 0, 40, "NOME")->defineCortaAte(200);
    campo("NoLimite", 45, 120, "NOME")->defineCortaAte(50);
    campo("Valor", 170, 60, "VALOR")->defineAlinhamento(Alinhamento::Direita);
    CampoBD *cores = campo("Cores", 235, 50, "NOME");
    cores->defineCorFonte(Qt::red);
    cores->defineCorFundo(Qt::yellow);
    // Undoes the font that the helper has just set, so this item must take the report's font even
    // in a slot where another font was stored.
    campo("DaBanda", 290, 40, "NOME")->usaFonteRelatorio();
    CampoBD *centro = campo("Centro", 0, 60, "NOME");
    centro->defineAlinhaNaBanda(true);
    centro->defineAlinhamento(Alinhamento::Centro);
    // The frame's lower side is an item of its own. That is why nine elements give the ten items
    // counted below.
    campo("Moldura", 335, 50, "NOME")->moldura().base = true;
    campo("Quebra", 390, 60, "NOME")->defineQuebraLinha(true);
    b->criaRotulo(QStringLiteral("Rotulo"), QRectF(455, 2, 10, 14), QStringLiteral("Nome:"));
    ASSERT_TRUE(r.prepara());
    const Documento &d = r.documento();
    ASSERT_GE(d.quantidadePaginas(), 3);

    // Each row's items against the band's corner, the first time its values print.
    std::vector<QList<ItemPagina>> primeiras(static_cast<size_t>(periodo));
    int linhaAtual = 0;
    for (int n = 0; n < d.quantidadePaginas(); ++n) {
        const Pagina &p = d.paginas[n];
        for (const BandaImpressa &bi : p.bandas) {
            if (bi.nome != QLatin1String("Det"))
                continue;
            // Turns the running row number into its place in the period; rows are counted across
            // pages, because a page need not end where a period does.
            const qsizetype k = linhaAtual++ % periodo;
            SCOPED_TRACE(::testing::Message() << "page " << n + 1 << ", row " << linhaAtual);
            QList<ItemPagina> itens = p.itensDe(bi);
            ASSERT_EQ(itens.size(), 10);
            // Moves the items to the band's own corner. Twin rows print at different heights on
            // the page, and only their place within the band can be compared.
            for (ItemPagina &i : itens)
                i.ret.translate(-bi.ret.topLeft());
            // The first row of each kind is kept as the reference. It has to come from the first
            // page, where there is no earlier page whose items could be used again.
            if (primeiras[size_t(k)].isEmpty()) {
                EXPECT_EQ(n, 0);
                primeiras[size_t(k)] = itens;
                continue;
            }
            for (qsizetype j = 0; j < itens.size(); ++j) {
                // Compares the parts of an item one by one, with the element's name in the trace,
                // so a failure tells which property was left over and in which element.
                const ItemPagina &a = itens[j], &e = primeiras[size_t(k)][j];
                SCOPED_TRACE(e.origem.toStdString());
                EXPECT_EQ(a.origem, e.origem);
                EXPECT_EQ(a.tipo, e.tipo);
                EXPECT_EQ(a.texto, e.texto);
                EXPECT_NEAR(a.ret.x(), e.ret.x(), 1e-9);
                EXPECT_NEAR(a.ret.y(), e.ret.y(), 1e-9);
                EXPECT_NEAR(a.ret.width(), e.ret.width(), 1e-9);
                EXPECT_NEAR(a.ret.height(), e.ret.height(), 1e-9);
                EXPECT_EQ(a.fonte, e.fonte);
                EXPECT_EQ(a.cor, e.cor);
                EXPECT_EQ(a.preenchimento, e.preenchimento);
                EXPECT_EQ(a.espessura, e.espessura);
                EXPECT_EQ(a.alinhamento, e.alinhamento);
                EXPECT_EQ(a.imagem.isNull(), e.imagem.isNull());
            }
        }
    }
    EXPECT_EQ(linhaAtual, 200);
    // The first rows' cells as each asks: cut at the box, cut at the limit, whole.
    const QList<ItemPagina> &primeira = primeiras[0];
    // Guards against a test that proves nothing: if the reference itself were whole, twin rows
    // could agree without any cut having been made.
    EXPECT_LT(primeira[0].texto.size(), nomes[0].size());
    EXPECT_TRUE(nomes[0].startsWith(primeira[0].texto));
    EXPECT_LT(primeira[1].texto.size(), nomes[0].size());
    EXPECT_EQ(primeira[2].texto, QStringLiteral("1.234,50"));
}

// A wrapped text that may stretch makes the band grow to hold it. The label at 25 lies below the
// band's 20 units and shows only when the band has grown past it.
TEST_F(RelatorioTeste, TextoQueEsticaAumentaABandaEOQueFicaAbaixoNaoImprime)
{
    Montagem m(1);
    auto *obs = m.detalhe->criaRotulo(QStringLiteral("QRLblObs"), QRectF(70, 2, 120, 16),
                                      QStringLiteral("uma observação longa que não cabe numa linha só da coluna"));
    obs->defineQuebraLinha(true);
    obs->defineEstica(true);
    m.detalhe->criaRotulo(QStringLiteral("QRLblAbaixo"), QRectF(0, 25, 100, 16), QStringLiteral("abaixo"));
    Banda *depois = m.rel.criaBanda(TipoBanda::Sumario, QStringLiteral("QRBndSumario"), 20);
    depois->criaRotulo(QStringLiteral("QRLblFim"), QRectF(0, 0, 50, 16), QStringLiteral("Fim"));
    ASSERT_TRUE(m.rel.prepara());
    const Pagina &p = m.rel.documento().paginas[0];
    const ItemPagina item = p.itensDe(QStringLiteral("QRLblObs")).value(0);
    // The breaks put in by the wrapping are counted to get the number of lines. The text has none
    // of its own, so each one found comes from the width of 120.
    const int linhas = int(item.texto.count(QLatin1Char('\n'))) + 1;
    EXPECT_GE(linhas, 3);
    const MedidaFonte medida(m.rel.fonte());
    for (const QString &l : item.texto.split(QLatin1Char('\n')))
        EXPECT_LE(medida.largura(l), 120.0 + 1e-6) << l.toStdString();
    const Ocorrencia det = Ocorrencias(m.rel.documento(), QStringLiteral("QRBndDetalhe")).value(0);
    // The text starts 2 units down in the band and each line takes one line height. Four lines of
    // 15 units, for instance, would give a band of 2 + 60 = 62.
    EXPECT_NEAR(det.banda.ret.height(), 2 + linhas * medida.entrelinha(), 1e-6);
    // The label at 25 lies inside the stretched band now.
    EXPECT_EQ(p.itensDe(QStringLiteral("QRLblAbaixo")).size(), 1);
    EXPECT_DOUBLE_EQ(Ocorrencias(m.rel.documento(), QStringLiteral("QRBndSumario")).value(0).banda.ret.top(),
                     det.banda.ret.bottom());

    // Without stretching the band keeps its height and the label below it is left out.
    obs->defineEstica(false);
    // From here on p refers to a page of the earlier document and must not be used again, so the
    // checks below fetch the document anew.
    ASSERT_TRUE(m.rel.prepara());
    EXPECT_DOUBLE_EQ(Ocorrencias(m.rel.documento(), QStringLiteral("QRBndDetalhe")).value(0).banda.ret.height(),
                     ALTURA_DETALHE);
    EXPECT_TRUE(m.rel.documento().paginas[0].itensDe(QStringLiteral("QRLblAbaixo")).isEmpty());
}

// Handlers and forms find report parts by name. This checks that capitals do not matter, that an
// unknown name gives null, and that changes made through the pointer show in the next preparation.
TEST_F(RelatorioTeste, ComponentesPorNomeMudamGeometriaEFonte)
{
    Montagem m(2);
    ASSERT_EQ(m.rel.componente(QStringLiteral("qrlbltitulo")), m.rel.componente(QStringLiteral("QRLblTitulo")));
    ASSERT_NE(m.rel.componente<Banda>(QStringLiteral("QRBNDDETALHE")), nullptr);
    EXPECT_EQ(m.rel.componente(QStringLiteral("NaoExiste")), nullptr);
    // Bands in creation order, each followed by its elements.
    QStringList nomes;
    for (QObject *o : m.rel.componentes())
        nomes << o->objectName();
    EXPECT_EQ(nomes.mid(0, 4), (QStringList{"QRBndCabecalho", "QRLblTitulo", "QRSysDataPag", "QRBndTitulo"}));

    auto *nome = m.rel.componente<ElementoTexto>(QStringLiteral("qrdbtxtnome"));
    ASSERT_NE(nome, nullptr);
    nome->defineGeometria(QRectF(90, 1, 250, 18));
    // fonte returns a copy. Changing it does nothing to the element until defineFonte hands it
    // back.
    QFont f = nome->fonte();
    f.setFamily(QStringLiteral("Courier New"));
    f.setBold(true);
    f.setPointSize(12);
    nome->defineFonte(f);
    // Elements without a font of their own follow the report's.
    m.rel.defineFonte(FonteRelatorio(QStringLiteral("Times New Roman"), 9));
    ASSERT_TRUE(m.rel.prepara());
    const Pagina &p = m.rel.documento().paginas[0];
    const ItemPagina i = p.itensDe(QStringLiteral("QRDBTxtNome")).value(0);
    const Ocorrencia det = Ocorrencias(m.rel.documento(), QStringLiteral("QRBndDetalhe")).value(0);
    // Geometry is given in the band's coordinates. The item is expected at 90 and 1 from the
    // band's corner, with the size unchanged.
    EXPECT_EQ(i.ret, QRectF(det.banda.ret.left() + 90, det.banda.ret.top() + 1, 250, 18));
    EXPECT_EQ(i.fonte.family(), QStringLiteral("Courier New"));
    EXPECT_TRUE(i.fonte.bold());
    EXPECT_EQ(i.fonte.pointSize(), 12);
    EXPECT_EQ(p.itensDe(QStringLiteral("QRDBTxtCodigo")).value(0).fonte.family(), QStringLiteral("Times New Roman"));
}

// The texts given at creation stand before the value. With the fixture's clock the default
// patterns give 09/12/26 for the date and 14:35:07 for the time, and the detail number counts rows
// from 1.
TEST_F(RelatorioTeste, DadosDoSistema)
{
    Montagem m(3);
    m.detalhe->criaDadoSistema(QStringLiteral("QRSysDataNum"), QRectF(0, 0, 50, 16), TipoDadoSistema::NumeroDetalhe,
                               QStringLiteral("Nº "));
    m.titulo->criaDadoSistema(QStringLiteral("QRSysDataData"), QRectF(0, 0, 100, 16), TipoDadoSistema::Data,
                              QStringLiteral("Data : "));
    m.titulo->criaDadoSistema(QStringLiteral("QRSysDataHora"), QRectF(0, 0, 100, 16), TipoDadoSistema::Hora);
    m.titulo->criaDadoSistema(QStringLiteral("QRSysDataTit"), QRectF(0, 0, 100, 16), TipoDadoSistema::Titulo);
    ASSERT_TRUE(m.rel.prepara());
    const Pagina &p = m.rel.documento().paginas[0];
    EXPECT_EQ(p.itensDe(QStringLiteral("QRSysDataData")).value(0).texto, QStringLiteral("Data : 09/12/26"));
    EXPECT_EQ(p.itensDe(QStringLiteral("QRSysDataHora")).value(0).texto, QStringLiteral("14:35:07"));
    EXPECT_EQ(p.itensDe(QStringLiteral("QRSysDataTit")).value(0).texto, QStringLiteral("Relatório de Teste"));
    QStringList numeros;
    for (const ItemPagina &i : p.itensDe(QStringLiteral("QRSysDataNum")))
        numeros << i.texto;
    EXPECT_EQ(numeros, (QStringList{"Nº 1", "Nº 2", "Nº 3"}));
}

// A band's elements as they are at each run: one added, one taken to another band, one
// deleted, and one added by the band's own handler while the run goes on, each show (or no
// longer show) where they are from then on.
TEST_F(RelatorioTeste, ElementosAcrescentadosMovidosETiradosDaBanda)
{
    // One report is prepared again after each change to its elements. Three rows keep the expected
    // lists short, and the order of the texts shows where a new element ends up.
    Montagem m(3);
    // The texts of each detail occurrence and of each footer occurrence, in order.
    const auto textos = [&m](const QString &banda) {
        QStringList r;
        for (const Ocorrencia &o : Ocorrencias(m.rel.documento(), banda))
            r << o.textos.join(QLatin1Char('|'));
        return r;
    };
    ASSERT_TRUE(m.rel.prepara());
    EXPECT_EQ(textos(QStringLiteral("QRBndDetalhe")), (QStringList{"1|Nome 1|10,50", "2|Nome 2|21,00", "3|Nome 3|31,50"}));

    // A new element goes to the end of its band, so its text comes after the value.
    Rotulo *extra = m.detalhe->criaRotulo(QStringLiteral("QRLblExtra"), QRectF(650, 2, 40, 16), QStringLiteral("X"));
    ASSERT_TRUE(m.rel.prepara());
    EXPECT_EQ(textos(QStringLiteral("QRBndDetalhe")),
              (QStringList{"1|Nome 1|10,50|X", "2|Nome 2|21,00|X", "3|Nome 3|31,50|X"}));

    // The parent decides which band prints an element. Changing it takes the label out of the
    // detail and adds it after the footer's own one, with no call to the report itself.
    extra->setParent(m.rodape);
    ASSERT_TRUE(m.rel.prepara());
    EXPECT_EQ(textos(QStringLiteral("QRBndDetalhe")), (QStringList{"1|Nome 1|10,50", "2|Nome 2|21,00", "3|Nome 3|31,50"}));
    EXPECT_EQ(textos(QStringLiteral("QRBndRodape")), (QStringList{"F.636.E61.624|X"}));

    // Deleting the object is enough to take it out of the band. The next run must neither print it
    // nor touch the pointer to it.
    delete m.detalhe->elemento(QStringLiteral("QRDBTxtNome"));
    delete extra;
    ASSERT_TRUE(m.rel.prepara());
    EXPECT_EQ(textos(QStringLiteral("QRBndDetalhe")), (QStringList{"1|10,50", "2|21,00", "3|31,50"}));
    EXPECT_EQ(textos(QStringLiteral("QRBndRodape")), (QStringList{"F.636.E61.624"}));

    // Added by the handler before the second row prints: from that row on.
    int linha = 0;
    // The band's elements change while the band is being printed. The label is made in the handler
    // of row 2, before that row is laid out, so row 2 already shows it. The counter reaches 2
    // once, which keeps row 3 from adding another label.
    m.detalhe->defineAntesImprimir([&linha](Banda &b, bool &) {
        if (++linha == 2)
            b.criaRotulo(QStringLiteral("QRLblNovo"), QRectF(650, 2, 40, 16), QStringLiteral("N"));
    });
    ASSERT_TRUE(m.rel.prepara());
    EXPECT_EQ(textos(QStringLiteral("QRBndDetalhe")), (QStringList{"1|10,50", "2|21,00|N", "3|31,50|N"}));
}

// The page header shows on every page the date and time of its run's reading of the clock,
// in each element's pattern; runs one after the other, at moments a second or a day apart
// (or back to an earlier one), each show their own.
TEST_F(RelatorioTeste, DataEHoraDoCabecalhoSaoAsDaPreparacao)
{
    // Has rows enough for at least two pages, since the point is that the header shows the same
    // moment on all of them.
    Montagem m(150);
    auto *data = m.cabecalho->criaDadoSistema(QStringLiteral("QRSysDataData"), QRectF(320, 5, 80, 16),
                                              TipoDadoSistema::Data, QStringLiteral("Data : "));
    auto *hora = m.cabecalho->criaDadoSistema(QStringLiteral("QRSysDataHora"), QRectF(400, 5, 60, 16),
                                              TipoDadoSistema::Hora);
    auto *longa = m.cabecalho->criaDadoSistema(QStringLiteral("QRSysDataLonga"), QRectF(460, 5, 140, 16),
                                               TipoDadoSistema::DataHora);
    // This pattern leaves out the seconds, so its text stays the same between the first two
    // moments while the time element changes. An element must be judged by its own pattern.
    longa->defineFormato(QStringLiteral("dd/mm/yyyy hh:nn"));
    Q_UNUSED(data);
    Q_UNUSED(hora);
    const struct {
        QDateTime momento;
        const char *data, *hora, *longa;
    } casos[] = {
        {QDateTime(QDate(2026, 12, 9), QTime(14, 35, 7)), "Data : 09/12/26", "14:35:07", "09/12/2026 14:35"},
        {QDateTime(QDate(2026, 12, 9), QTime(14, 35, 8)), "Data : 09/12/26", "14:35:08", "09/12/2026 14:35"},
        {QDateTime(QDate(2026, 12, 10), QTime(14, 35, 8)), "Data : 10/12/26", "14:35:08", "10/12/2026 14:35"},
        {QDateTime(QDate(2026, 12, 9), QTime(14, 35, 7)), "Data : 09/12/26", "14:35:07", "09/12/2026 14:35"},
    };
    // The last moment goes back to the first one. A text renewed only when the clock moves forward
    // would still show 10/12/26 there.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.momento.toString(Qt::ISODate).toStdString());
        InstalaRelogio([&c] { return c.momento; });
        ASSERT_TRUE(m.rel.prepara());
        const Documento &d = m.rel.documento();
        ASSERT_GE(d.quantidadePaginas(), 2);
        for (const Pagina &p : d.paginas) {
            EXPECT_EQ(p.itensDe(QStringLiteral("QRSysDataData")).value(0).texto, QString::fromUtf8(c.data));
            EXPECT_EQ(p.itensDe(QStringLiteral("QRSysDataHora")).value(0).texto, QString::fromUtf8(c.hora));
            EXPECT_EQ(p.itensDe(QStringLiteral("QRSysDataLonga")).value(0).texto, QString::fromUtf8(c.longa));
        }
    }
}

// A run reads the clock once: every row reckons with the day of that reading (days late,
// due today), even when the run goes past midnight, and none of them reads the clock again.
TEST_F(RelatorioTeste, UmaLeituraDoRelogioPorPreparacao)
{
    // Counts the calls to the clock. Since each call also moves the time on, a reading too many
    // would change both this number and the printed days.
    int leituras = 0;
    // Each reading is an hour after the one before, from a minute to midnight.
    InstalaRelogio([&] { return QDateTime(QDate(2026, 12, 9), QTime(23, 59)).addSecs(3600LL * leituras++); });
    Montagem m(4);
    // Asks for today's date in each row. From 1 to 9 December is 8 days, and during the run this
    // must come from the moment the report took at its start.
    m.detalhe->criaExpressao(QStringLiteral("QRExprAtraso"), QRectF(400, 2, 60, 16),
                             [] { return QString::number(QDate(2026, 12, 1).daysTo(HojeLocal())); });
    ASSERT_TRUE(m.rel.prepara());
    EXPECT_EQ(leituras, 1);
    QStringList atrasos;
    for (const Pagina &p : m.rel.documento().paginas)
        for (const ItemPagina &i : p.itensDe(QStringLiteral("QRExprAtraso")))
            atrasos << i.texto;
    EXPECT_EQ(atrasos, (QStringList{"8", "8", "8", "8"}));
    EXPECT_EQ(m.rel.momento(), QDateTime(QDate(2026, 12, 9), QTime(23, 59)));
    // Outside a run the clock is read again; the next run takes its own day.
    EXPECT_EQ(HojeLocal(), QDate(2026, 12, 10));
    // The check above used the second reading, so this run takes the third, still on the 10th, and
    // gives 9 days in each row. The total of 3 also shows that momento reads no clock.
    ASSERT_TRUE(m.rel.prepara());
    atrasos.clear();
    for (const Pagina &p : m.rel.documento().paginas)
        for (const ItemPagina &i : p.itensDe(QStringLiteral("QRExprAtraso")))
            atrasos << i.texto;
    EXPECT_EQ(atrasos, (QStringList{"9", "9", "9", "9"}));
    EXPECT_EQ(leituras, 3);
}

// Puts one element of each kind in a single band and checks the exact rectangles. The band itself
// adds two items, its background before the elements and its frame line after them.
TEST_F(RelatorioTeste, FormasImagensMolduraEFundoDaBanda)
{
    FonteMemoria fotos(QStringLiteral("CDSFoto"), {QStringLiteral("FOTO")});
    QImage quadrada(40, 40, QImage::Format_RGB32);
    quadrada.fill(Qt::green);
    QByteArray png;
    {
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        quadrada.save(&b, "PNG");
    }
    fotos.adiciona({png});
    Relatorio r;
    r.defineFonteDados(&fotos);
    Banda *b = r.criaBanda(TipoBanda::Detalhe, QStringLiteral("Det"), 100);
    b->defineCor(QColor(230, 230, 230));
    b->moldura().base = true;
    b->moldura().cor = Qt::red;
    b->criaForma(QStringLiteral("Ret"), QRectF(0, 0, 50, 20))->definePreenchimento(Qt::yellow);
    b->criaForma(QStringLiteral("Hor"), QRectF(0, 30, 100, 10), TipoForma::LinhaHorizontal);
    b->criaForma(QStringLiteral("Ver"), QRectF(200, 0, 10, 60), TipoForma::LinhaVertical);
    b->criaForma(QStringLiteral("TB"), QRectF(300, 0, 80, 40), TipoForma::TopoEBase);
    b->criaImagem(QStringLiteral("Fixa"), QRectF(400, 0, 100, 60), quadrada)->defineCentraliza(true);
    Imagem *prop = b->criaImagem(QStringLiteral("Campo"), QRectF(520, 0, 120, 60));
    prop->defineCampo(&fotos, QStringLiteral("FOTO"));
    prop->defineEstica(true);
    prop->defineProporcional(true);
    b->criaImagem(QStringLiteral("Esticada"), QRectF(650, 0, 60, 30), quadrada)->defineEstica(true);
    ASSERT_TRUE(r.prepara());
    const Pagina &p = r.documento().paginas[0];
    const BandaImpressa det = p.bandas[0];
    const QPointF o = det.ret.topLeft();
    // Groups the items by the element that made them, keeping their order. One element can make
    // several items, as the shape with top and base lines does.
    QHash<QString, QList<ItemPagina>> por;
    for (const ItemPagina &i : p.itensDe(det))
        por[i.origem] << i;
    // The background first, the frame line last.
    ASSERT_EQ(por[QStringLiteral("Det")].size(), 2);
    EXPECT_EQ(p.itens[det.primeiroItem].tipo, TipoItem::Retangulo);
    EXPECT_EQ(p.itens[det.primeiroItem].preenchimento, QColor(230, 230, 230));
    EXPECT_EQ(p.itens[det.primeiroItem + det.quantidadeItens - 1].ret, QRectF(det.ret.bottomLeft(), det.ret.bottomRight()));
    EXPECT_EQ(p.itens[det.primeiroItem + det.quantidadeItens - 1].cor, QColor(Qt::red));

    EXPECT_EQ(por[QStringLiteral("Ret")].value(0).ret, QRectF(o + QPointF(0, 0), QSizeF(50, 20)));
    EXPECT_EQ(por[QStringLiteral("Ret")].value(0).preenchimento, QColor(Qt::yellow));
    // A line is drawn through the middle of its box: the horizontal one at 30 + 10 / 2 = 35, the
    // vertical one at 200 + 10 / 2 = 205.
    EXPECT_EQ(por[QStringLiteral("Hor")].value(0).ret, QRectF(o + QPointF(0, 35), o + QPointF(100, 35)));
    EXPECT_EQ(por[QStringLiteral("Ver")].value(0).ret, QRectF(o + QPointF(205, 0), o + QPointF(205, 60)));
    ASSERT_EQ(por[QStringLiteral("TB")].size(), 2);
    EXPECT_EQ(por[QStringLiteral("TB")][1].ret, QRectF(o + QPointF(300, 40), o + QPointF(380, 40)));
    // The picture is 40 by 40 in a box of 100 by 60. Centred at its own size it leaves 30 units at
    // each side and 10 above, so it begins at 430 and 10.
    EXPECT_EQ(por[QStringLiteral("Fixa")].value(0).ret, QRectF(o + QPointF(430, 10), QSizeF(40, 40)));
    // Stretched in proportion, the square is limited by the box height of 60 and becomes 60 by 60.
    // The 60 units left of the width are split, which puts it at 520 + 30 = 550. The last picture
    // is not kept in proportion and fills its whole box.
    EXPECT_EQ(por[QStringLiteral("Campo")].value(0).ret, QRectF(o + QPointF(550, 0), QSizeF(60, 60)));
    EXPECT_EQ(por[QStringLiteral("Campo")].value(0).imagem.pixelColor(5, 5), QColor(Qt::green));
    EXPECT_EQ(por[QStringLiteral("Esticada")].value(0).ret, QRectF(o + QPointF(650, 0), QSizeF(60, 30)));
}

// A new page is made in the list of items of a page before: its elements set those items
// in place, taking them over whichever element made them.  Pages whose bands differ (groups
// of every size, an element on some rows only, a font that changes by row, a band's
// background put before its items, bands that go to the next page) keep only their own
// items, each whole as its element makes it.
TEST_F(RelatorioTeste, PaginasFeitasNosItensDeOutrasGuardamSoOsSeusItensInteiros)
{
    // Page follows page with different bands in different places, so an item is often made over
    // one left by another element. The checks walk through the complete document and compare each
    // item with a description of its element.
    FonteMemoria f(QStringLiteral("CDSVendas"), {QStringLiteral("CLIENTE"), QStringLiteral("CODIGO")});
    QList<int> tamanhos;
    int linhas = 0;
    for (int g = 0; linhas < 400; ++g) {
        // Gives group sizes of 1, 6, 4, 2, 7, 5 and 3, and then the same again, 28 rows in seven
        // groups. The limit is tested between groups, so the last group is completed: the loop
        // ends with 403 rows in 101 groups.
        const int n = 1 + (g * 5) % 7;
        tamanhos << n;
        for (int k = 0; k < n; ++k)
            f.adiciona(linha({QStringLiteral("Cliente %1").arg(g), ++linhas}));
    }
    QFont grande(QStringLiteral("Arial"), 14);
    grande.setBold(true);
    QFont pequena(QStringLiteral("Arial"), 7);
    QFont italica(QStringLiteral("Arial"), 9);
    italica.setItalic(true);
    QFont negrita(QStringLiteral("Arial"), 9);
    negrita.setBold(true);

    Relatorio r;
    r.defineFonteDados(&f);
    Banda *cab = r.criaBanda(TipoBanda::CabecalhoPagina, QStringLiteral("Cab"), 40);
    cab->criaRotulo(QStringLiteral("CabTitulo"), QRectF(0, 5, 300, 20), QStringLiteral("Vendas"))->defineFonte(grande);
    cab->criaDadoSistema(QStringLiteral("CabPagina"), QRectF(600, 5, 100, 20), TipoDadoSistema::Pagina);
    BandaGrupo *g = r.criaGrupo(QStringLiteral("Grp"), 24);
    g->defineCampo(&f, QStringLiteral("CLIENTE"));
    g->defineCor(QColor(220, 220, 255));
    g->moldura().base = true;
    g->moldura().cor = Qt::red;
    auto *cliente = g->criaCampo(QStringLiteral("GrpCliente"), QRectF(0, 2, 200, 20), &f, QStringLiteral("CLIENTE"));
    cliente->defineFonte(italica);
    cliente->defineCorFonte(Qt::blue);
    g->criaForma(QStringLiteral("GrpCaixa"), QRectF(300, 2, 40, 10))->definePreenchimento(Qt::yellow);
    Banda *det = r.criaBanda(TipoBanda::Detalhe, QStringLiteral("Det"), 18);
    auto *codigoDet = det->criaCampo(QStringLiteral("DetCodigo"), QRectF(0, 2, 60, 14), &f, QStringLiteral("CODIGO"));
    auto *rotulo = det->criaExpressao(QStringLiteral("DetRotulo"), QRectF(100, 2, 200, 14), [&] {
        return QStringLiteral("item %1").arg(f.valorCampo(QStringLiteral("CODIGO")).toInt());
    });
    rotulo->defineAlinhamento(Alinhamento::Direita);
    rotulo->defineCorFundo(Qt::lightGray);
    Forma *traco = det->criaForma(QStringLiteral("DetTraco"), QRectF(320, 2, 80, 6), TipoForma::LinhaHorizontal);
    traco->defineEspessura(3);
    auto *nota = det->criaRotulo(QStringLiteral("DetNota"), QRectF(420, 2, 100, 14), QStringLiteral("nota"));
    det->criaDadoSistema(QStringLiteral("DetPagina"), QRectF(650, 2, 40, 14), TipoDadoSistema::Pagina)->defineFonte(pequena);
    // Changes which items a row has: the line on codes divisible by 3, the note on all but 1, 5, 9
    // and so on, bold on odd codes and italic on even ones. Neighbouring rows thus differ in both
    // the number of their items and their fonts.
    det->defineAntesImprimir([&](Banda &, bool &) {
        const int codigo = f.valorCampo(QStringLiteral("CODIGO")).toInt();
        traco->defineHabilitado(codigo % 3 == 0);
        nota->defineHabilitado(codigo % 4 != 1);
        nota->defineFonte(codigo % 2 ? negrita : italica);
    });
    Banda *rodG = g->criaRodape(QStringLiteral("RodGrp"), 16);
    rodG->criaCampo(QStringLiteral("RodGrpCliente"), QRectF(0, 0, 200, 14), &f, QStringLiteral("CLIENTE"))->defineFonte(pequena);
    r.criaBanda(TipoBanda::RodapePagina, QStringLiteral("Rod"), 15)
        ->criaRotulo(QStringLiteral("RodNome"), QRectF(0, 2, 200, 9), QStringLiteral("F.1"));

    ASSERT_TRUE(r.prepara());
    const Documento &d = r.documento();
    ASSERT_GE(d.quantidadePaginas(), 10);

    // What each element's item is, whatever item of a page before it was made in.
    struct Esperado {
        TipoItem tipo;
        QFont fonte;
        QColor cor, preenchimento;
        double espessura;
        Qt::Alignment alinhamento;
    };
    // The report's font for the texts without their own; shapes keep the item's.
    const QFont padrao = codigoDet->fonte();
    const QColor preto(0, 0, 0);
    const QHash<QString, Esperado> esperados = {
        {"CabTitulo", {TipoItem::Texto, grande, preto, QColor(), 1, Qt::AlignLeft}},
        {"CabPagina", {TipoItem::Texto, padrao, preto, QColor(), 1, Qt::AlignLeft}},
        {"GrpCliente", {TipoItem::Texto, italica, QColor(Qt::blue), QColor(), 1, Qt::AlignLeft}},
        {"GrpCaixa", {TipoItem::Retangulo, padrao, preto, QColor(Qt::yellow), 1, Qt::AlignLeft}},
        {"DetCodigo", {TipoItem::Texto, padrao, preto, QColor(), 1, Qt::AlignLeft}},
        {"DetRotulo", {TipoItem::Texto, padrao, preto, QColor(Qt::lightGray), 1, Qt::AlignRight}},
        {"DetTraco", {TipoItem::Linha, padrao, preto, QColor(), 3, Qt::AlignLeft}},
        {"DetPagina", {TipoItem::Texto, pequena, preto, QColor(), 1, Qt::AlignLeft}},
        {"RodGrpCliente", {TipoItem::Texto, pequena, preto, QColor(), 1, Qt::AlignLeft}},
        {"RodNome", {TipoItem::Texto, padrao, preto, QColor(), 1, Qt::AlignLeft}},
    };
    int codigo = 0;
    int grupo = 0;
    for (int n = 0; n < d.quantidadePaginas(); ++n) {
        const Pagina &p = d.paginas[n];
        SCOPED_TRACE(n + 1);
        // The bands' items are the page's items, one after the other, and nothing else.
        int proximo = 0;
        // Each band has to start where the one before it stopped. Together with the total below,
        // this shows that the page has no gaps, no item in two bands, and nothing left at the end
        // from a longer page.
        for (const BandaImpressa &b : p.bandas) {
            EXPECT_EQ(b.primeiroItem, proximo) << b.nome.toStdString();
            proximo = b.primeiroItem + b.quantidadeItens;
        }
        ASSERT_EQ(proximo, p.itens.size());
        for (const BandaImpressa &b : p.bandas) {
            const QList<ItemPagina> itens = p.itensDe(b);
            QStringList origens, textos;
            for (const ItemPagina &i : itens) {
                origens << i.origem;
                if (i.tipo == TipoItem::Texto)
                    textos << i.texto;
                EXPECT_TRUE(i.imagem.isNull()) << i.origem.toStdString();
                EXPECT_TRUE(b.ret.contains(i.ret.topLeft())) << i.origem.toStdString();
                // The band's own background and frame, and the note whose font varies, have no
                // single description in the table. They are checked in the branches below.
                if (i.origem == b.nome || i.origem == QLatin1String("DetNota"))
                    continue;
                const auto e = esperados.constFind(i.origem);
                ASSERT_NE(e, esperados.constEnd()) << i.origem.toStdString();
                EXPECT_EQ(i.tipo, e->tipo) << i.origem.toStdString();
                if (i.tipo == TipoItem::Texto) {
                    EXPECT_EQ(i.fonte.family(), e->fonte.family()) << i.origem.toStdString();
                    EXPECT_EQ(i.fonte.pointSizeF(), e->fonte.pointSizeF()) << i.origem.toStdString();
                    EXPECT_EQ(i.fonte.bold(), e->fonte.bold()) << i.origem.toStdString();
                    EXPECT_EQ(i.fonte.italic(), e->fonte.italic()) << i.origem.toStdString();
                }
                EXPECT_EQ(i.cor, e->cor) << i.origem.toStdString();
                EXPECT_EQ(i.preenchimento, e->preenchimento) << i.origem.toStdString();
                EXPECT_EQ(i.espessura, e->espessura) << i.origem.toStdString();
                EXPECT_EQ(i.alinhamento, e->alinhamento) << i.origem.toStdString();
            }
            const QString pagina = QString::number(n + 1);
            if (b.nome == QLatin1String("Det")) {
                ++codigo;
                const QString c = QString::number(codigo);
                QStringList o{"DetCodigo", "DetRotulo"}, t{c, "item " + c};
                if (codigo % 3 == 0)
                    o << "DetTraco";
                if (codigo % 4 != 1) {
                    o << "DetNota";
                    t << "nota";
                    // The note was the last name put in the list, so its index is the list's size
                    // less one: 2 on row 2, without the line, and 3 on row 3, with it.
                    const ItemPagina &i = itens[o.size() - 1];
                    EXPECT_EQ(i.fonte.bold(), codigo % 2 == 1) << codigo;
                    EXPECT_EQ(i.fonte.italic(), codigo % 2 == 0) << codigo;
                }
                o << "DetPagina";
                t << pagina;
                EXPECT_EQ(origens, o) << codigo;
                EXPECT_EQ(textos, t) << codigo;
            } else if (b.nome == QLatin1String("Grp")) {
                // The background, put before the items, and the frame's line after them.
                EXPECT_EQ(origens, (QStringList{"Grp", "GrpCliente", "GrpCaixa", "Grp"}));
                // The number of the group goes up when its footer is found, so the header and
                // footer of a group are compared with the same name, even when a page ends between
                // them.
                EXPECT_EQ(textos, QStringList{QStringLiteral("Cliente %1").arg(grupo)});
                ASSERT_EQ(itens.size(), 4);
                EXPECT_EQ(itens[0].tipo, TipoItem::Retangulo);
                EXPECT_EQ(itens[0].preenchimento, QColor(220, 220, 255));
                EXPECT_EQ(itens[0].espessura, 0);
                EXPECT_EQ(itens[3].tipo, TipoItem::Linha);
                EXPECT_EQ(itens[3].cor, QColor(Qt::red));
            } else if (b.nome == QLatin1String("RodGrp")) {
                EXPECT_EQ(textos, QStringList{QStringLiteral("Cliente %1").arg(grupo)});
                ++grupo;
            } else if (b.nome == QLatin1String("Cab")) {
                EXPECT_EQ(textos, (QStringList{"Vendas", pagina}));
            } else {
                // A band of any other name ends up here and fails the comparison, so an unexpected
                // band cannot go unnoticed.
                EXPECT_EQ(b.nome, QStringLiteral("Rod"));
                EXPECT_EQ(textos, QStringList{"F.1"});
            }
        }
    }
    // Confirms that the walk met every row and every group, since a lost band would otherwise
    // leave the earlier checks with less to look at.
    EXPECT_EQ(codigo, linhas);
    EXPECT_EQ(grupo, tamanhos.size());
}

// A preparation stopped on any row leaves its last page with its own items only, not those
// of the page before it was made in.
TEST_F(RelatorioTeste, PreparacaoInterrompidaDeixaAUltimaPaginaSoComOsSeusItens)
{
    // Stops at several rows, so that the unfinished last page holds a different number of them
    // each time. The document keeps the pages already made, unlike a refusal before the start,
    // which leaves it empty.
    for (const int parada : {120, 201, 257, 299}) {
        SCOPED_TRACE(parada);
        Montagem m(300);
        m.detalhe->defineAntesImprimir([&](Banda &, bool &) {
            if (m.fonte.valorCampo(QStringLiteral("CODIGO")).toInt() == parada)
                m.rel.cancela();
        });
        EXPECT_FALSE(m.rel.prepara());
        const Documento &d = m.rel.documento();
        ASSERT_GE(d.quantidadePaginas(), 3);
        const Pagina &p = d.paginas.last();
        int itens = 0;
        // Adds up the items of the bands and compares the sum with the page's list. Items left
        // from the earlier page would make the list longer than the sum.
        for (const BandaImpressa &b : p.bandas) {
            EXPECT_EQ(b.primeiroItem, itens);
            itens += b.quantidadeItens;
        }
        EXPECT_EQ(itens, p.itens.size());
        const QList<Ocorrencia> detalhes = Ocorrencias(d, QStringLiteral("QRBndDetalhe"));
        ASSERT_FALSE(detalhes.isEmpty());
        // The cancelled row itself is not printed, because the request comes from the handler that
        // runs before it. Stopping at 120 leaves 119 as the last one.
        EXPECT_EQ(detalhes.last().textos.value(0), QString::number(parada - 1));
    }
}

// A run that an error stops (thrown by a band's handler, as a data source's error comes
// through) leaves the report ready for the next run, which makes every page.
TEST_F(RelatorioTeste, PreparacaoParadaPorErroDeixaORelatorioProntoParaOutra)
{
    // The flag is captured by reference, so the same handler fails in the first run and lets the
    // second go through once the flag is cleared.
    Montagem m(300);
    bool falha = true;
    m.detalhe->defineAntesImprimir([&](Banda &, bool &) {
        if (falha && m.fonte.valorCampo(QStringLiteral("CODIGO")).toInt() == 150)
            throw std::runtime_error("falha da fonte");
    });
    EXPECT_THROW(m.rel.prepara(), std::runtime_error);
    // The exception leaves prepara halfway. The mark of a run in progress must be taken off on
    // that path as well.
    EXPECT_FALSE(m.rel.preparando());
    falha = false;
    ASSERT_TRUE(m.rel.prepara());
    const QList<Ocorrencia> detalhes = Ocorrencias(m.rel.documento(), QStringLiteral("QRBndDetalhe"));
    // The new run has to begin again at the first row and not at row 150, where the source was
    // left by the error.
    ASSERT_EQ(detalhes.size(), 300);
    EXPECT_EQ(detalhes.last().textos.value(0), QStringLiteral("300"));
}

// The page is measured in units of 1/96 inch. Letter paper is 8.5 by 11 inches, and on its side it
// is 1056 wide and 816 high.
TEST_F(RelatorioTeste, PaisagemECartaMudamAPagina)
{
    Relatorio r;
    r.definePapel(Papel::Carta);
    r.defineOrientacao(Orientacao::Paisagem);
    r.criaBanda(TipoBanda::Detalhe, QStringLiteral("Det"), 20);
    ASSERT_TRUE(r.prepara());
    const QSizeF t = r.documento().paginas[0].tamanho;
    EXPECT_NEAR(t.width(), 11 * 96, 0.5);
    EXPECT_NEAR(t.height(), 8.5 * 96, 0.5);
}

// ----------------------------------------------------------------------------------------

TEST(FontesRelatorio, FamiliasDosRelatoriosUsamAsLiberationComAsMesmasMedidas)
{
    // The substitutions have to be installed before the fonts below are made and measured. This
    // test does not use the fixture, as no clock is involved.
    InstalaSubstituicoesFontes();
    const struct {
        const char *pedida;
        const char *substituta;
    } casos[] = {
        {"Arial", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
    };
    const QString amostra = QStringLiteral("Relatório de Clientes 1.234,50 WMiil");
    for (const auto &c : casos) {
        SCOPED_TRACE(c.pedida);
        for (const bool negrito : {false, true}) {
            const QFont pedida = FonteRelatorio(QString::fromLatin1(c.pedida), 10, negrito);
            // QFontInfo tells which family is really used, while the QFont itself keeps the
            // requested name. The Liberation families must therefore be present where the test
            // runs.
            EXPECT_EQ(QFontInfo(pedida).family(), QString::fromLatin1(c.substituta));
            EXPECT_EQ(FamiliaSubstituta(QString::fromLatin1(c.pedida)), QString::fromLatin1(c.substituta));
            const QFont propria = FonteRelatorio(QString::fromLatin1(c.substituta), 10, negrito);
            // Equal widths for the requested family and its substitute mean that cuts and line
            // breaks come out the same with either name, in normal and in bold weight.
            EXPECT_DOUBLE_EQ(MedidaFonte(pedida).largura(amostra), MedidaFonte(propria).largura(amostra));
        }
    }
    // Metric compatibility: Courier New keeps 0.6 em for every character (within the
    // rounding of the font's pixel size).
    const MedidaFonte courier(FonteRelatorio(QStringLiteral("Courier New"), 10));
    EXPECT_DOUBLE_EQ(courier.largura(QStringLiteral("iiiiiiiiii")), courier.largura(QStringLiteral("WWWWWWWWWW")));
    // Ten characters of 0.6 em at 10 points make 60 points, which are converted to page units
    // before the comparison.
    EXPECT_NEAR(courier.largura(QStringLiteral("0123456789")), 10 * 0.6 * 10 * UNIDADES_POR_PONTO, 0.4);
}

} // namespace
