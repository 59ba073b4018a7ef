// The report base: the identification code and its reading, the registry of report
// classes, and what the base puts on every report (title, company, footer).

#include "apoio_relatorio.h"
#include "test_base_apoio.h"

#include "reporting/base/codigo_relatorio.h"
#include "reporting/fontes.h"

#include <gtest/gtest.h>

using namespace vx;
using namespace vx::rel;
using namespace vx::teste;

namespace {

// Text of the first item printed by the given origin. A missing item gives "<nada>", so a failed
// comparison tells an absent item from one printed empty.
QString textoDe(const Relatorio &r, const QString &origem)
{
    const QList<ItemPagina> itens = Primeira(r).itensDe(origem);
    return itens.isEmpty() ? QStringLiteral("<nada>") : itens.first().texto;
}

} // namespace

// The "FR" prefix is dropped, each remaining character becomes the two hexadecimal digits of its
// code, the whole string is reversed, and points split it in threes from the right. For FRAB, A
// and B are 41 and 42; 4142 reversed is 2414, written 2.414. A name with nothing beyond the prefix
// gives an empty code.
TEST(RelBaseCodigo, NomeDoFormularioViraCodigo)
{
    const struct {
        const char *nome;
        const char *codigo;
    } casos[] = {
        {"FRBanco", "F.636.E61.624"},
        {"FR", ""},
        {"F", ""},
        {"", ""},
        {"FRA", "14"},          // one character: two digits reversed, no point
        {"FRAB", "2.414"},      // four digits: a point after the first from the left
        {"FRPAPed", "4.656.051.405"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(CodigoIdentificacao(QString::fromLatin1(c.nome)), QString::fromLatin1(c.codigo)) << c.nome;
    // The layout key drops the same prefix but folds the rest to upper case, while the code keeps
    // each letter's case.
    EXPECT_EQ(ChaveLayout(QStringLiteral("FRBanco")), QStringLiteral("BANCO"));
}

// Points are optional, lower-case digits are accepted, and "-M" with a number names a layout. The
// tidied text is in upper case, keeps the points as typed and loses the suffix, even a bare "-".
TEST(RelBaseCodigo, LeituraDoCodigoDevolveONomeEOLayout)
{
    const struct {
        const char *texto;
        CodigoLido::Situacao situacao;
        const char *nome;
        const char *layout;
        const char *arrumado;
    } casos[] = {
        {"F.636.E61.624", CodigoLido::Valido, "FRBanco", "", "F.636.E61.624"},
        {"F636E61624", CodigoLido::Valido, "FRBanco", "", "F636E61624"},
        {"F.636.E61.624-", CodigoLido::Valido, "FRBanco", "", "F.636.E61.624"},
        {"f.636.e61.624", CodigoLido::Valido, "FRBanco", "", "F.636.E61.624"},
        {"F.636.E61.624-M7", CodigoLido::Valido, "FRBanco", "7", "F.636.E61.624"},
        {"F.636.E61.624-m12", CodigoLido::Valido, "FRBanco", "12", "F.636.E61.624"},
        {"F.636.E61.62", CodigoLido::DigitosImpares, "", "", "F.636.E61.62"},
        {"F.636.E61.624-MX", CodigoLido::LayoutInvalido, "", "X", "F.636.E61.624"},
        {"F.636.E61.6Z4", CodigoLido::DigitoInvalido, "", "", "F.636.E61.6Z4"},
    };
    for (const auto &c : casos) {
        const CodigoLido l = LeCodigoIdentificacao(QString::fromLatin1(c.texto));
        EXPECT_EQ(l.situacao, c.situacao) << c.texto;
        // The name is checked only for a valid code. The layout and the tidied text are checked
        // for failures too, so "-MX" must still report X.
        if (c.situacao == CodigoLido::Valido) {
            EXPECT_EQ(l.nomeForm, QString::fromLatin1(c.nome)) << c.texto;
        }
        EXPECT_EQ(l.layout, QString::fromLatin1(c.layout)) << c.texto;
        EXPECT_EQ(l.textoArrumado, QString::fromLatin1(c.arrumado)) << c.texto;
    }
    // Every code reads back into the name it was made from.
    for (const char *nome : {"FRBanco", "FRPAPed", "FRA", "FRAB", "FRCLPJ", "FRMPInventario"}) {
        const QString n = QString::fromLatin1(nome);
        EXPECT_EQ(LeCodigoIdentificacao(CodigoIdentificacao(n)).nomeForm, n) << nome;
    }
}

TEST(RelBaseRegistro, RelatoriosCriadosPeloNome)
{
    RegistraRelatorio<RelBancoTeste>(QStringLiteral("TFRBanco"));
    RegistraRelatorio(QStringLiteral("TFRSemNome"), [](QObject *dono) { return new TFRPadraoRel(dono); });
    // A factory that throws must end as a null pointer from CriaRelatorio(), the same answer as
    // for a name never registered.
    RegistraRelatorio(QStringLiteral("TFRQuebra"), [](QObject *) -> TFRPadraoRel * {
        throw std::runtime_error("falhou");
    });

    QObject dono;
    // Lookup ignores case: "tfrbanco" finds what was registered as "TFRBanco".
    TFRPadraoRel *r = CriaRelatorio(QStringLiteral("tfrbanco"), &dono);
    ASSERT_NE(r, nullptr);
    EXPECT_NE(dynamic_cast<RelBancoTeste *>(r), nullptr);
    EXPECT_EQ(r->objectName(), QStringLiteral("FRBanco"));
    // The owner passed in becomes the QObject parent, so dono deletes this report; the next one
    // has no owner and is held by a unique_ptr.
    EXPECT_EQ(r->parent(), &dono);
    // A class that leaves the name to the base gets its class name less the "T".
    std::unique_ptr<TFRPadraoRel> semNome(CriaRelatorio(QStringLiteral("TFRSemNome")));
    ASSERT_NE(semNome, nullptr);
    EXPECT_EQ(semNome->objectName(), QStringLiteral("FRSemNome"));
    EXPECT_EQ(CriaRelatorio(QStringLiteral("TFRQuebra")), nullptr);
    EXPECT_EQ(CriaRelatorio(QStringLiteral("TFRNenhum")), nullptr);
    EXPECT_TRUE(RelatoriosRegistrados().contains(QStringLiteral("TFRBanco")));

    // The registry outlives this test, so its entries are taken out again.
    for (const char *c : {"TFRBanco", "TFRSemNome", "TFRQuebra"})
        RemoveRegistroRelatorio(QString::fromLatin1(c));
    EXPECT_FALSE(RelatorioRegistrado(QStringLiteral("TFRBanco")));
}

// Without a database: the footer, the title and the header of the base on the page.
TEST(RelBase, RodapeTituloECabecalhoNaPagina)
{
    // The clock is fixed only while prepara() builds the page; the checks below read the finished
    // document.
    InstalaRelogio([] { return AgoraRelatorio(); });
    RelBancoTeste r;
    ASSERT_TRUE(r.prepara());
    InstalaRelogio({});

    EXPECT_EQ(textoDe(r, QStringLiteral("QRLblRelName")), QStringLiteral("F.636.E61.624"));
    // Minutes, hour, year, month, day: 14:35 on 9 December 2026.
    EXPECT_EQ(textoDe(r, QStringLiteral("QRLblRelDateTime")), QStringLiteral("3514261209"));
    EXPECT_EQ(textoDe(r, QStringLiteral("QRLblTitulo")), QStringLiteral("Bancos"));
    EXPECT_EQ(textoDe(r, QStringLiteral("QRSysDataData")), QStringLiteral("Data : 09/12/26"));
    EXPECT_EQ(textoDe(r, QStringLiteral("QRSysDataPag")), QStringLiteral("Página : 1"));
    EXPECT_TRUE(r.SufixoLayout().isEmpty());

    const ItemPagina codigo = Primeira(r).itensDe(QStringLiteral("QRLblRelName")).first();
    EXPECT_EQ(codigo.fonte.family(), QStringLiteral("Courier New"));
    EXPECT_EQ(codigo.fonte.pointSize(), 6);
    // Right-aligned in the footer band, which takes the page's useful width.
    const QList<BandaImpressa> bandas = Primeira(r).bandas;
    // find_if gives end() when no band has this name, so the ASSERT below must come before rodape
    // is dereferenced.
    const auto rodape = std::find_if(bandas.begin(), bandas.end(),
                                     [](const BandaImpressa &b) { return b.nome == QLatin1String("PageFooterBandPadrao"); });
    ASSERT_NE(rodape, bandas.end());
    EXPECT_NEAR(codigo.ret.right(), rodape->ret.right(), 0.5);
    EXPECT_NEAR(rodape->ret.height(), 13, 0.01);
    const ItemPagina titulo = Primeira(r).itensDe(QStringLiteral("QRLblTitulo")).first();
    EXPECT_EQ(titulo.fonte.family(), QStringLiteral("Times New Roman"));
    EXPECT_TRUE(titulo.fonte.bold() && titulo.fonte.italic());
    EXPECT_EQ(titulo.cor, QColor(Qt::red));
}

// A layout cannot restyle the footer: its style is set again at every preparation.
TEST(RelBase, RodapeVoltaAoSeuEstiloACadaPreparacao)
{
    RelBancoTeste r;
    // Each property gets a value unlike the base's: Arial 14 bold, top 0, blue, height 40. After
    // prepara() they must be Courier New 6 plain, top 2, black, height 13.
    r.QRLblRelName->defineFonte(FonteRelatorio(QStringLiteral("Arial"), 14, true));
    r.QRLblRelName->defineTopo(0);
    r.QRLblRelName->defineCorFonte(Qt::blue);
    r.PageFooterBandPadrao->defineAltura(40);
    ASSERT_TRUE(r.prepara());
    const ItemPagina codigo = Primeira(r).itensDe(QStringLiteral("QRLblRelName")).first();
    EXPECT_EQ(codigo.fonte.family(), QStringLiteral("Courier New"));
    EXPECT_EQ(codigo.fonte.pointSize(), 6);
    EXPECT_FALSE(codigo.fonte.bold());
    EXPECT_EQ(codigo.cor, QColor(Qt::black));
    EXPECT_DOUBLE_EQ(r.QRLblRelName->topo(), 2);
    EXPECT_DOUBLE_EQ(r.PageFooterBandPadrao->altura(), 13);
}

// A derived report's own handler runs after the base's, so what it writes wins.
TEST(RelBase, ManipuladorDoRelatorioCorreDepoisDaBase)
{
    RelBancoTeste r;
    QStringList ordem;
    // The handler records the title before changing it: finding "Bancos" shows the base had
    // already filled it in, and "Bancos ativos" on the page shows nothing overwrote it afterwards.
    r.defineAntesImprimir([&](Relatorio &rel, bool &) {
        ordem << static_cast<TFRPadraoRel &>(rel).QRLblTitulo->caption();
        static_cast<TFRPadraoRel &>(rel).QRLblTitulo->defineCaption(QStringLiteral("Bancos ativos"));
    });
    ASSERT_TRUE(r.prepara());
    EXPECT_EQ(ordem, QStringList{QStringLiteral("Bancos")});
    EXPECT_EQ(textoDe(r, QStringLiteral("QRLblTitulo")), QStringLiteral("Bancos ativos"));
}

// Adds nothing to its base; it gives the database tests a suite name of their own, since
// GoogleTest does not let TEST and TEST_F share one.
class RelBaseEmpresa : public BancoRelatorios
{
};

TEST_F(RelBaseEmpresa, TelefoneEFaxDaEmpresa)
{
    // The separator depends on the fax alone: a fax of blanks counts as none, while an empty phone
    // still leaves " / " before the fax.
    const struct {
        const char *fone;
        const char *fax;
        const char *esperado;
    } casos[] = {
        {"(85) 3222-1000", "", "(85) 3222-1000"},
        {"(85) 3222-1000", "   ", "(85) 3222-1000"},
        {"(85) 3222-1000", "(85) 3222-1001", "(85) 3222-1000 / (85) 3222-1001"},
        {"", "(85) 3222-1001", " / (85) 3222-1001"},
    };
    for (const auto &c : casos) {
        outra().executa(QStringLiteral("update Empresa set Fone = ?, Fax = ?"),
                        {QString::fromUtf8(c.fone), QString::fromUtf8(c.fax)});
        // Closed after the update so that a dataset left open by the previous round does not serve
        // its old row to the new report.
        FModule->IBDSEmpresa->close();
        RelBancoTeste r;
        ASSERT_TRUE(r.prepara());
        EXPECT_EQ(textoDe(r, QStringLiteral("QRLblFoneFax")), QString::fromUtf8(c.esperado)) << c.fax;
        EXPECT_EQ(textoDe(r, QStringLiteral("QRDBTxtRazaoSoc")), QStringLiteral("RAZÃO SOCIAL DA EMPRESA"));
    }
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(QLatin1Char('|')).toStdString();
}
