// The ICMS assessment: rows merged by CFOP whatever the document, the CFOP of an item taken
// from its document when empty, the bills' book values, the fourteen assessment lines with
// their detail slots and the carry of the month before, and the book on a database (a CFOP of
// the wrong side printed in red and out of every total).

#include "core/db/campo.h"
#include "core/db/conexao.h"
#include "core/test_modulos_comum.h"
#include "fiscal_files/apuracao.h"
#include "fiscal_files/tabelas_fiscais.h"
#include "support/captura_previa.h"
#include "support/confere_pagina.h"
#include "support/gravador_mensagens.h"
#include "support/valores_longos.h"

#include <QLineEdit>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace vx::teste {
namespace {

using livro::ContaLv;
using livro::DocLv;
using livro::ItemLv;
using livro::OrigemLv;
using livro::TipoConta;

// Amounts enter the tests as text and become Fixo through deTexto, so the expectations compare
// Fixo with Fixo and no floating-point figure comes in between.
Fixo FA(const char *t)
{
    return Fixo::deTexto(QString::fromLatin1(t));
}

// Sets only the CFOP and the three amounts. The other fields keep the defaults of ItemLv, so a
// test's book value can be added up from the totals alone. An empty cfop is a valid argument: the
// item is then booked under its document's CFOP.
ItemLv itemApura(const char *cfop, const char *total, const char *base, const char *icms)
{
    ItemLv i;
    i.cfop = QString::fromLatin1(cfop);
    i.totalLiq = FA(total);
    i.nBaseICMS = FA(base);
    i.nVrICMS = FA(icms);
    return i;
}

// ApuraDocumento and ApuraConta are not handed a table: they write to the tables of
// TabelasFiscaisDaExecucao, which the tests share. SetUp therefore empties them all, or rows of
// one test would merge into the next one's. The helpers v() and s() read the table's current
// record, so a test must call first() or locate() before using them.
class ApuracaoTabelas : public ::testing::Test {
protected:
    void SetUp() override { TabelasFiscaisDaExecucao().esvaziaTodas(); }
    db::TabelaMemoria &ent() { return *TabelasFiscaisDaExecucao().CDSLvApuraE; }
    db::TabelaMemoria &sai() { return *TabelasFiscaisDaExecucao().CDSLvApuraS; }
    Fixo v(db::TabelaMemoria &t, const char *c) { return t.campo(QLatin1String(c)).asFixo(); }
    QString s(db::TabelaMemoria &t, const char *c) { return t.campo(QLatin1String(c)).asString(); }
    GravadorMensagens msgs;
};

// Three documents end in one row. Book value: 100 + 50 + 10 + 200 = 360. Base: 100 + 50 + 0 + 200
// = 350. Tax: 17 + 6 + 0 + 24 = 47. The others column gets only the 10 that the second document
// has beyond its zero base.
TEST_F(ApuracaoTabelas, UmaLinhaPorCFOPDeQualquerDocumento)
{
    DocLv a;
    a.origem = OrigemLv::Emitido;
    a.codigo = QStringLiteral("000001");
    a.operacao = QStringLiteral("01");
    a.cfop = QStringLiteral("1.102");
    a.itens = {itemApura("1.102", "100", "100", "17"), itemApura("", "50", "50", "6")};   // empty: the document's
    DocLv b = a;
    b.codigo = QStringLiteral("000002");
    b.itens = {itemApura("1.102", "10", "0", "0")};
    // With comItens false there are no items to add up, so the figures must come from the
    // document's own totals: 200, 200 and 24.
    DocLv r;
    r.origem = OrigemLv::Recebido;
    r.codigo = QStringLiteral("000099");
    r.cfop = QStringLiteral("1.102");
    r.comItens = false;
    r.vrLiqDF = Fixo(200);
    r.nBaseICMS = Fixo(200);
    r.nVrICMS = Fixo(24);
    // The order matters: the received document goes last, and the CodDF expected below is its
    // code.
    for (const DocLv *d : {&a, &b, &r})
        ASSERT_TRUE(livro::ApuraDocumento(*d, false, QStringLiteral("01")));
    ASSERT_EQ(ent().recordCount(), 1);
    ent().first();
    EXPECT_EQ(s(ent(), "CFOP"), QStringLiteral("1.102"));
    EXPECT_EQ(s(ent(), "CodDF"), QStringLiteral("000099"));   // the last one added
    EXPECT_EQ(s(ent(), "ICMS_IPI"), QStringLiteral("ICMS"));
    EXPECT_EQ(v(ent(), "VrContabil"), Fixo(360));
    EXPECT_EQ(v(ent(), "VrBase"), Fixo(350));
    EXPECT_EQ(v(ent(), "VrImpost"), Fixo(47));
    EXPECT_EQ(v(ent(), "VrOutros"), Fixo(10));   // the item without base
    EXPECT_EQ(sai().recordCount(), 0);

    // The same issued document as an exit goes to the exits only, ICMS_IPI left empty.
    a.operacao = QStringLiteral("03");
    // The exits were empty until here, so the tax of 23 is the 17 + 6 of this document's two
    // items, with nothing carried over from the entries' 47.
    ASSERT_TRUE(livro::ApuraDocumento(a, true, QStringLiteral("01")));
    ASSERT_EQ(sai().recordCount(), 1);
    sai().first();
    EXPECT_EQ(s(sai(), "ICMS_IPI"), QString());
    EXPECT_EQ(v(sai(), "VrImpost"), Fixo(23));
    EXPECT_TRUE(msgs.vazio());
}

// Only the transport bill loses its discount: 1000 - 100 = 900. The telephone and electricity
// bills both have a discount of 30 and still count as the whole 300. Each bill has a CFOP of its
// own, so each one makes a separate row.
TEST_F(ApuracaoTabelas, ContasTransporteMenosDescontoTelecomInteira)
{
    ContaLv t;
    t.tipo = TipoConta::Transp;
    t.cfop = QStringLiteral("1.352");
    t.valor = Fixo(1000);
    t.vrDescont = Fixo(100);   // 10 %
    t.baseICMS = Fixo(900);
    t.vrICMS = Fixo(108);
    ContaLv tel;
    tel.tipo = TipoConta::Telec;
    tel.cfop = QStringLiteral("1.303");
    tel.valor = Fixo(300);
    tel.vrDescont = Fixo(30);
    ContaLv el = tel;
    el.tipo = TipoConta::Elet;
    el.cfop = QStringLiteral("1.253");
    for (const ContaLv &c : {t, tel, el})
        ASSERT_TRUE(livro::ApuraConta(c));
    const std::pair<const char *, const char *> esperados[] = {{"1.352", "900"}, {"1.303", "300"}, {"1.253", "300"}};
    for (const auto &[cfop, contabil] : esperados) {
        // The checks below read the current record, so a CFOP that is not found must stop the test
        // here, before another bill's row is compared.
        ASSERT_TRUE(ent().locate(QStringLiteral("CFOP"), {QString::fromLatin1(cfop)})) << cfop;
        EXPECT_EQ(v(ent(), "VrContabil"), FA(contabil)) << cfop;
        EXPECT_EQ(s(ent(), "CodDF"), QString()) << cfop;
        EXPECT_EQ(s(ent(), "ICMS_IPI"), QStringLiteral("ICMS")) << cfop;
    }
}

// The text " .   " is not an empty string but has no digit, so it counts as no CFOP. The item has
// none either and nothing is left to fall back on: the call returns false, a single message names
// the document, and no row is written.
TEST_F(ApuracaoTabelas, SemCFOPRecusadoPeloNome)
{
    DocLv a;
    a.codigo = QStringLiteral("000321");
    a.cfop = QStringLiteral(" .   ");
    a.itens = {itemApura("", "100", "100", "17")};
    EXPECT_FALSE(livro::ApuraDocumento(a, true, QStringLiteral("01")));
    EXPECT_TRUE(msgs.unica().contains(QStringLiteral("000321")));
    EXPECT_EQ(sai().recordCount(), 0);
}

// The group is the leading digit of the CFOP. Text that does not begin with a digit, the blank
// mask included, gives -1.
TEST(ApuracaoGrupo, PrimeiroDigito)
{
    const std::pair<const char *, int> casos[] = {{"1.102", 1}, {"5.101", 5}, {"7.949", 7}, {"", -1}, {" .   ", -1}, {"x", -1}};
    for (const auto &[cfop, g] : casos)
        EXPECT_EQ(livro::GrupoCFOP(QString::fromLatin1(cfop)), g) << cfop;
}

TEST(ApuracaoLinhas, SaldoDevedorCredorEAnterior)
{
    struct Caso {
        const char *deb, *cred, *anterior, *l009, *l011, *l013, *l014;
    } casos[] = {
        {"1000", "1200", "0", "0", "0", "0", "200"},      // credits over debits: carried
        {"1000", "1000", "0", "0", "0", "0", "0"},
        {"1000", "700", "120", "120", "180", "180", "0"},  // a credit carried in
        {"1000", "700", "-120", "0", "300", "300", "0"},   // a debit carried in is not shown
    };
    for (const Caso &c : casos) {
        // The empty third argument means no other debits, credits or deductions, which is why l004
        // must equal l001 and l013 must equal l011.
        const livro::ResultadoApura r = livro::CalculaApuracao(FA(c.deb), FA(c.cred), {}, FA(c.anterior));
        EXPECT_EQ(r.l001, FA(c.deb));
        EXPECT_EQ(r.l004, FA(c.deb));
        EXPECT_EQ(r.l005, FA(c.cred));
        EXPECT_EQ(r.l009, FA(c.l009)) << c.anterior;
        EXPECT_EQ(r.l010, FA(c.cred) + FA(c.l009));
        EXPECT_EQ(r.l011, FA(c.l011)) << c.deb << " " << c.cred;
        EXPECT_EQ(r.l013, FA(c.l013)) << c.deb << " " << c.cred;
        EXPECT_EQ(r.l014, FA(c.l014)) << c.deb << " " << c.cred;
    }
}

// The key's prefix picks the line: C goes to l006, ED to l007 and D to l002. The details fill the
// slots from the first one without gaps, and the slots left over have an empty description.
TEST(ApuracaoLinhas, DetalhesNaOrdemDasColunas)
{
    livro::ValoresSOCD socd;
    socd.insert(QStringLiteral("CDIFALIQ"), Fixo(10));
    // Inserted before CICMSIMPDIF but expected after it, which shows that the slots do not follow
    // the order of insertion.
    socd.insert(QStringLiteral("COUTROS"), Fixo(5));
    socd.insert(QStringLiteral("CICMSIMPDIF"), Fixo(50));
    socd.insert(QStringLiteral("EDMERCREC"), Fixo(10));
    socd.insert(QStringLiteral("EDOUTROS"), Fixo(5));
    socd.insert(QStringLiteral("DDIFALIQ"), Fixo(7));
    const livro::ResultadoApura r = livro::CalculaApuracao(Fixo(100), Fixo(20), socd, Fixo());
    ASSERT_EQ(r.l006.detalhes.size(), 9u);
    EXPECT_EQ(r.l006.detalhes[0].descricao, QStringLiteral("Diferencial de Alíquota"));
    EXPECT_EQ(r.l006.detalhes[1].descricao, QStringLiteral("Importação Diferido"));
    EXPECT_EQ(r.l006.detalhes[2].descricao, QStringLiteral("Outros"));
    EXPECT_TRUE(r.l006.detalhes[3].descricao.isEmpty());
    // The sum takes in the three credits: 10 + 50 + 5 = 65.
    EXPECT_EQ(r.l006.soma, Fixo(65));
    EXPECT_EQ(r.l007.soma, Fixo(15));
    EXPECT_EQ(r.l007.detalhes[0].descricao, QStringLiteral("Mercadorias Recebidas"));
    EXPECT_EQ(r.l002.detalhes[0].descricao, QStringLiteral("Diferencial de Alíquota"));
    // The 100 of debits plus the 7 of DDIFALIQ. With credits of 100 on l008, this leaves the 7 of
    // l011.
    EXPECT_EQ(r.l004, Fixo(107));
    EXPECT_EQ(r.l008, Fixo(100));   // 20 + 65 + 15
    EXPECT_EQ(r.l011, Fixo(7));
}

class ApuracaoBanco : public ModulosBanco {
protected:
    // Stores a document with a single item whose ICMS base is its whole value. Only the base and
    // the rate are stored, so the tax the book prints has to be worked out: 1000 at 17 % gives
    // 170.
    void padf(const char *codigo, const char *op, const char *cfop, QDate emissao, const char *valor, const char *aliq)
    {
        outra().executa(QStringLiteral("insert into PADF (CODIGO, OPERACAO, MODELO, CFOP1, DTEMISSAO, CNPJ_CPF, CLIENTE, "
                                       "UF, VALOR, VRDESCONT, FLAG) values (?, ?, '01', ?, ?, '1', 'C', 'CE', ?, 0, 1)"),
                        {codigo, op, cfop, emissao, QString::fromLatin1(valor)});
        outra().executa(QStringLiteral("insert into PADFITEM (CODDF, CODPROD, QUANT, VRLIQ, VRBRUTO, CFOP, CODICMS, "
                                       "NBASEICMS, NICMS, FLAG) values (?, 'P1', 1, ?, ?, ?, '1', ?, ?, 1)"),
                        {codigo, QString::fromLatin1(valor), QString::fromLatin1(valor), cfop,
                         QString::fromLatin1(valor), QString::fromLatin1(aliq)});
    }
    // One month's row, with periodo written as yyyymm. The condition gives the sign of valor when
    // the next month reads it as its carry: "C" a credit, "D" a debit. The coutros amount belongs
    // to the row's own month.
    void socd(const char *periodo, const char *valor, const char *cond, const char *coutros = "0")
    {
        outra().executa(QStringLiteral("insert into SOCD (PERIODO, VALOR, CONDICAO, COUTROS, FLAG) values (?, ?, ?, ?, 1)"),
                        {periodo, QString::fromLatin1(valor), cond, QString::fromLatin1(coutros)});
    }
};

// The month is asked for as mm/yyyy and the row of the month before is read: April finds 202403,
// March finds 202402. February has no earlier row and gives zero, and so does a month 13.
TEST_F(ApuracaoBanco, SaldoAnteriorDoMesAnterior)
{
    socd("202403", "120", "C");
    socd("202402", "120", "D");
    EXPECT_EQ(livro::SaldoAnteriorSOCD(QStringLiteral("04/2024")), Fixo(120));
    EXPECT_EQ(livro::SaldoAnteriorSOCD(QStringLiteral("03/2024")), Fixo(-120));
    EXPECT_EQ(livro::SaldoAnteriorSOCD(QStringLiteral("02/2024")), Fixo());
    EXPECT_EQ(livro::SaldoAnteriorSOCD(QStringLiteral("13/2024")), Fixo());
}

// Line by line: debits 170, credits 60 + 15 + 40 = 115, so 170 - 115 = 55 is due and no credit is
// left to carry. Had the 5.102 entry counted, the entries would show 800,00 and 90,00 instead of
// 500,00 and 60,00.
TEST_F(ApuracaoBanco, LivroDoMes)
{
    padf("000001", "03", "5.101", QDate(2024, 4, 2), "1000", "17");   // debit 170
    padf("000002", "01", "1.102", QDate(2024, 4, 3), "500", "12");    // credit 60
    padf("000003", "01", "5.102", QDate(2024, 4, 4), "300", "10");    // a wrong CFOP on an entry
    socd("202403", "40", "C");
    socd("202404", "0", "D", "15");

    // Set up before the click, because the checks read the pages that BtnPesquisarClick sends to
    // the preview.
    CapturaPrevia previa;
    TFRelLvApura f;
    f.MEdCompet->setText(QStringLiteral("04/2024"));
    f.SEdPag->setValue(5);
    f.BtnPesquisarClick();
    ASSERT_EQ(previa.documentos.size(), 1);
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(QLatin1Char('|')).toStdString();
    // The starting page number is printed with four digits, so 5 comes out as 0005.
    EXPECT_EQ(previa.textos(QStringLiteral("QRLblPag")).value(0), QStringLiteral("0005"));
    EXPECT_EQ(previa.textos(QStringLiteral("QRDBTCFOP")), (QStringList{"1.102", "5.102"}));
    // The 5.102 entry row prints in red and is in no entry total.
    const QList<rel::ItemPagina> cfops = previa.itens(QStringLiteral("QRDBTCFOP"));
    ASSERT_EQ(cfops.size(), 2);
    EXPECT_NE(cfops[0].cor, QColor(Qt::red));
    EXPECT_EQ(cfops[1].cor, QColor(Qt::red));
    EXPECT_EQ(previa.textos(QStringLiteral("QRLblVrContabilEnt")), QStringList{"500,00"});
    EXPECT_EQ(previa.textos(QStringLiteral("QRLblVrImpost1")), QStringList{"60,00"});
    EXPECT_EQ(previa.textos(QStringLiteral("QRLblVrImpost3")), QStringList{"0,00"});
    EXPECT_EQ(previa.textos(QStringLiteral("QRLblVrImpostSaida")), QStringList{"170,00"});
    // 001 the exits' ICMS; 005 the entries'; 006 the month's other credits; 009 the carry.
    EXPECT_EQ(previa.textos(QStringLiteral("QRLblVrDebImp")), QStringList{"170,00"});
    EXPECT_EQ(previa.textos(QStringLiteral("QRLblVrCredImp")), QStringList{"60,00"});
    EXPECT_EQ(previa.textos(QStringLiteral("QRLblVrCOutros")), QStringList{"15,00"});
    EXPECT_EQ(previa.textos(QStringLiteral("QRLblCOutros1")), QStringList{"Outros"});
    EXPECT_EQ(previa.textos(QStringLiteral("QRLblVrCPerAnt")), QStringList{"40,00"});
    EXPECT_EQ(previa.textos(QStringLiteral("QRLblVrImpRec")), QStringList{"55,00"});
    EXPECT_EQ(previa.textos(QStringLiteral("QRLblVrSaldCred")), QStringList{"0,00"});
}

// December (a month in the past of the test clock), a company name of 60 characters, amounts of 9.999.999,99 on each side and in
// the month's other credits and debits, the credit carried from November: nothing of the
// book is cut, runs over its neighbour or leaves the page.
TEST_F(ApuracaoBanco, ValoresLongosCabemNaPagina)
{
    outra().executa(QStringLiteral("update EMPRESA set RAZAOSOC = ?"), {longo::EmpresaLonga()});
    padf("000001", "03", "6.101", QDate(2023, 12, 28), "9999999.99", "17");
    padf("000002", "01", "2.102", QDate(2023, 12, 28), "9999999.99", "17");
    padf("000003", "03", "5.102", QDate(2023, 12, 29), "9999999.99", "12");
    // November's row is the carry of December's book, while the next row, of December itself,
    // brings the month's other credits.
    socd("202311", "9999999.99", "C");
    socd("202312", "0", "D", "9999999.99");

    CapturaPrevia previa;
    TFRelLvApura f;
    f.MEdCompet->setText(QStringLiteral("12/2023"));
    // The largest number that fits the four digits of the page label.
    f.SEdPag->setValue(9999);
    f.BtnPesquisarClick();
    ASSERT_EQ(previa.documentos.size(), 1) << msgs.textos().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(previa.textos(QStringLiteral("QRLblCompet")).value(0), QStringLiteral("Dezembro de 2023"));
    EXPECT_EQ(previa.textos(QStringLiteral("QRLblEmpRS")).value(0), longo::EmpresaLonga());
    EXPECT_EQ(previa.textos(QStringLiteral("QRLblVrCPerAnt")), QStringList{"9.999.999,99"});
    EXPECT_TRUE(previa.todos().contains(QStringLiteral("9.999.999,99")));
    TFRLvApura livro;
    // The captured pages are checked against a report object made just for this, and every problem
    // found is listed in the failure text.
    const QStringList problemas = ConferePagina(livro).problemas(previa.documentos[0]);
    EXPECT_TRUE(problemas.isEmpty()) << problemas.join(QLatin1Char('\n')).toStdString();
}

// A month without documents still produces a book, and its totals are printed as 0,00, not left
// blank.
TEST_F(ApuracaoBanco, MesVazio)
{
    CapturaPrevia previa;
    TFRelLvApura f;
    f.MEdCompet->setText(QStringLiteral("03/2024"));
    f.BtnPesquisarClick();
    ASSERT_EQ(previa.documentos.size(), 1);
    EXPECT_EQ(previa.textos(QStringLiteral("QRLblVrContabilEnt")), QStringList{"0,00"});
    EXPECT_EQ(previa.textos(QStringLiteral("QRLblVrContabilSaida")), QStringList{"0,00"});
    EXPECT_EQ(previa.textos(QStringLiteral("QRLblVrSaldCred")), QStringList{"0,00"});
}

} // namespace
} // namespace vx::teste
