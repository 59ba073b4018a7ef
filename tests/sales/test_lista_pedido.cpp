// Printing an order: the layout the settings choose, the show-values question, a print
// setup given up, the bands of an order with its receivables and cheques, the merged lines
// of the grouped layouts, observation heights, and the text layout on the printer bytes.

#include "core/controle.h"
#include "core/db/tabela_memoria.h"
#include "reporting/base/registro_relatorios.h"
#include "reporting/saida_impressao.h"
#include "reporting/texto/tplpt.h"
#include "sales/lista_pedido.h"
#include "sales/rel_pedido.h"
#include "support/confere_pagina.h"
#include "support/valores_longos.h"
#include "test_vendas_comum.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

using namespace vx;

namespace {

const QString PerguntaValores = QStringLiteral("Deseja mostrar o valores de venda?");

class ListaPedidoTeste : public vx::teste::Vendas {
protected:
    void SetUp() override
    {
        Vendas::SetUp();
        InstalaSaidaPedido({[this](rel::Relatorio &r) {
                                layouts << r.objectName();
                                return aceitaConfiguracao;
                            },
                            [this](rel::Relatorio &r) {
                                ASSERT_TRUE(r.prepara());
                                doc = r.documento();
                                ++impressos;
                            }});
        insere("CLIENTE", {"CODIGO", "NOME", "CPF", "CNPJ", "PJ", "CIDADE", "FLAG"},
               {21, "MARIA DA SILVA", "123.456.789-09", "", "Não", "FORTALEZA", 1});
        insere("COR", {"CODIGO", "TIPO", "FLAG"}, {"001", "PRETO", 1});
        insere("COR", {"CODIGO", "TIPO", "FLAG"}, {"009", "BRANCO", 1});
        insere("TIPCALC", {"TIPO", "FLAG"}, {"SANDALIA", 1});
        insere("TIPCALC", {"TIPO", "FLAG"}, {"BOTA", 1});
        tipo1 = valorNoBanco("select CODIGO from TIPCALC where TIPO = 'SANDALIA'").toString();
        tipo2 = valorNoBanco("select CODIGO from TIPCALC where TIPO = 'BOTA'").toString();
        grade("G1", "Sim", {"1", "1"});
    }
    void TearDown() override
    {
        InstalaSaidaPedido({});
        Vendas::TearDown();
    }
    // The order 7 with grid, two products of one colour and type at different prices, a
    // third of another colour and type, two receivables and a cheque of its own.
    void pedidoCompleto(const QString &obs = QStringLiteral("ENTREGAR PELA MANHA"))
    {
        pedido("7", true, 1, obs, 21);
        item("7", "P1", "001", tipo1, "G1", {"2", "1"}, "10.00", "11.00", "SALTO BAIXO");
        item("7", "P2", "001", tipo1, "G1", {"", "3"}, "12.50", "13.00");
        item("7", "P3", "009", tipo2, "G1", {"1"}, "7.00");
        insere("REC", {"CODIGO", "DTDOC", "CODVINC", "TIPO", "DTVENC", "VALOR", "FLAG"},
               {"7-PD/1", QDate(2024, 5, 17), "7-PD", "BOLETO", QDate(2024, 6, 17), "60.00", 1});
        insere("REC", {"CODIGO", "DTDOC", "CODVINC", "TIPO", "DTVENC", "VALOR", "FLAG"},
               {"7-PD/2", QDate(2024, 5, 17), "7-PD", "BOLETO", QDate(2024, 7, 17), "60.00", 1});
        insere("REC", {"CODIGO", "DTDOC", "CODVINC", "TIPO", "DTVENC", "VALOR", "FLAG"},
               {"77-PD/1", QDate(2024, 5, 17), "77-PD", "BOLETO", QDate(2024, 6, 17), "9.00", 1});
        insere("RCH", {"CODVINC", "CODBANCO", "BANCO", "CONTA", "CHEQUE", "DATA", "VALOR", "FLAG"},
               {"7-PD", "001", "BANCO UM", "1234", "850001", QDate(2024, 6, 1), "30.00", 1});
        abrePedido("7");
    }
    QStringList textos() const
    {
        QStringList r;
        for (const rel::Pagina &p : doc.paginas)
            r << p.textos();
        return r;
    }
    QStringList textosDe(const QString &origem) const
    {
        QStringList r;
        for (const rel::Pagina &p : doc.paginas)
            for (const rel::ItemPagina &i : p.itensDe(origem))
                r << i.texto;
        return r;
    }
    // Heights of the printed occurrences of a band.
    QList<double> alturas(const QString &banda) const
    {
        QList<double> r;
        for (const rel::Pagina &p : doc.paginas)
            for (const rel::BandaImpressa &b : p.bandas)
                if (b.nome == banda)
                    r << b.ret.height();
        return r;
    }

    // The order printed once in the layout the settings choose (the layouts with and without
    // grid, grouped by type or not): the values asked for and shown.
    void imprimeComAjustes(const char *cg, const char *sg, const char *group, const char *tipoGroup, const QString &codigo,
                           bool grade)
    {
        Controle::GravaNoControle("TipoPAPedCG", QString::fromLatin1(cg));
        Controle::GravaNoControle("TipoPAPedSG", QString::fromLatin1(sg));
        Controle::GravaNoControle("PAPedGroupTipo", QString::fromLatin1(group));
        Controle::GravaNoControle("TipoPAPedGroupTipo", QString::fromLatin1(tipoGroup));
        layouts.clear();
        msgs.limpa();
        msgs.responde(BotaoMsg::Sim);
        abrePedido(codigo);
        ListaPedido(grade, codigo);
    }
    // What the page's check finds out of place (every layout has the same margins; the page's
    // size comes with the page) about the fields watched.
    QStringList problemasDe(const QStringList &vigiados) const
    {
        TFRPAPed margens;
        QStringList problemas;
        for (const QString &p : vx::teste::ConferePagina(margens).problemas(doc))
            for (const QString &v : vigiados)
                if (p.contains(v))
                    problemas << p;
        problemas.removeDuplicates();
        return problemas;
    }

    QStringList layouts;
    bool aceitaConfiguracao = true;
    rel::Documento doc;
    int impressos = 0;
    QString tipo1, tipo2;
};


TEST_F(ListaPedidoTeste, LayoutPelosAjustes)
{
    pedidoCompleto();
    struct Caso {
        const char *cg, *sg, *group, *tipoGroup;
        bool grade;
        const char *layout;
    } const casos[] = {
        {"", "", "", "", true, "FRPAPed"},
        {"009", "", "Não", "", true, "FRPAPed"},   // an unknown code: the standard layout
        {"002", "004", "", "", true, "FRPAPed2"},
        {"002", "004", "", "", false, "FRPAPed4"},
        {"003", "", "", "", true, "FRPAPed3"},
        {"005", "", "", "", true, "FRPAPed5"},
        {"002", "002", "Sim", "", true, "FRPAPedGroupTipo"},
        {"002", "002", "Sim", "002", false, "FRPAPedGroupTipo2"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.layout);
        imprimeComAjustes(c.cg, c.sg, c.group, c.tipoGroup, "7", c.grade);
        EXPECT_EQ(layouts, QStringList{QString::fromLatin1(c.layout)});
        EXPECT_EQ(msgs.textos(), QStringList{PerguntaValores});
        EXPECT_FALSE(doc.paginas.isEmpty());
    }
}

TEST_F(ListaPedidoTeste, ConfiguracaoAbandonadaNaoImprime)
{
    pedidoCompleto();
    aceitaConfiguracao = false;
    msgs.responde(BotaoMsg::Sim);
    ListaPedido(true, "7");
    EXPECT_EQ(layouts.size(), 1);
    EXPECT_EQ(impressos, 0);
}

TEST_F(ListaPedidoTeste, BandasComValoresRecebimentosECheques)
{
    pedidoCompleto();
    msgs.responde(BotaoMsg::Sim);
    ListaPedido(true, "7");
    ASSERT_EQ(impressos, 1);
    // Only the order's own documents, after the items.
    EXPECT_EQ(textosDe("QRDBTxtRecCodigo"), (QStringList{"7-PD/1", "7-PD/2"}));
    EXPECT_EQ(textosDe("QRDBTxtRecValor"), (QStringList{"60,00", "60,00"}));
    EXPECT_EQ(textosDe("QRDBTxtRChCheque"), QStringList{"850001"});
    EXPECT_EQ(textosDe("QRDBTxtTotalBruto"), QStringList{"123,45"});
    EXPECT_EQ(textosDe("QRDBTxtVrTotal"), (QStringList{"30,00", "37,50", "7,00"}));
    // The client is a natural person: CPF.
    EXPECT_EQ(textosDe("QRLblCNPJ"), QStringList{"CPF"});
    EXPECT_EQ(textosDe("QRDBTxtCNPJ"), QStringList{"123.456.789-09"});
    // Size totals of the slots, and their sum.
    EXPECT_EQ(textosDe("QRLblQt1"), QStringList{"3"});
    EXPECT_EQ(textosDe("QRLblQt2"), QStringList{"4"});
    EXPECT_EQ(textosDe("QRLblQt3"), QStringList{"0"});
    EXPECT_EQ(textosDe("QRLblTtlQt"), QStringList{"7"});
    EXPECT_EQ(textosDe("QRDBTxtPedObs"), QStringList{"ENTREGAR PELA MANHA"});
    EXPECT_EQ(alturas("SummaryBand1"), QList<double>{25});
    EXPECT_EQ(alturas("QRSubDetail2").size(), 2);
    const QStringList t = textos();
    EXPECT_LT(t.indexOf("7-PD/1"), t.indexOf("850001"));
    EXPECT_LT(t.indexOf("850001"), t.indexOf("123,45"));
}

TEST_F(ListaPedidoTeste, SemValoresNadaDeDinheiroNemDocumentos)
{
    pedidoCompleto();
    msgs.responde(BotaoMsg::Nao);
    ListaPedido(true, "7");
    ASSERT_EQ(impressos, 1);
    for (const char *e : {"QRDBTxtRecCodigo", "QRLblRecCodigo", "QRDBTxtRChCheque", "QRDBTxtTotalBruto", "QRDBTxtTotalLiq",
                          "QRDBTxtVrTotal", "QRDBTxtVrLiq", "QRLblVrBruto"})
        EXPECT_TRUE(textosDe(QLatin1String(e)).isEmpty()) << e;
    const QStringList t = textos();
    EXPECT_FALSE(t.contains("7-PD/1"));
    EXPECT_FALSE(t.contains("123,45"));
    EXPECT_TRUE(t.contains("PRODUTO P1"));   // the items still print
    for (const rel::Pagina &p : doc.paginas)
        for (const rel::BandaImpressa &b : p.bandas)
            if (b.nome == "SummaryBand1" || b.nome == "QRSubDetail2" || b.nome == "QRSubDetail3") {
                EXPECT_EQ(b.ret.height(), 0) << b.nome.toStdString();
            }
}

TEST_F(ListaPedidoTeste, AgrupadoSomaOsValoresDosItensMesclados)
{
    pedidoCompleto();
    Controle::GravaNoControle("PAPedGroupTipo", QStringLiteral("Sim"));
    msgs.responde(BotaoMsg::Sim);
    ListaPedido(true, "7");
    ASSERT_EQ(layouts, QStringList{"FRPAPedGroupTipo"});
    // PRETO/SANDALIA merges P1 (3 x 10,00) and P2 (3 x 12,50): 67,50 at 11,25 a pair.  The
    // rows come in the order of their last product's code (P2, then P3).
    EXPECT_EQ(textosDe("QRDBTxtCor"), (QStringList{"PRETO", "BRANCO"}));
    EXPECT_EQ(textosDe("QRDBTxtVrTotal1"), (QStringList{"67,50", "7,00"}));
    EXPECT_EQ(textosDe("QRDBTxtVrLiq1"), (QStringList{"11,2500", "7,0000"}));
    EXPECT_EQ(textosDe("QRDBTxtObs"), (QStringList{"SALTO BAIXO", ""}));
    EXPECT_TRUE(textosDe("QRDBTxtQuant").isEmpty());   // with grid the quantity column is empty
    // Size totals of the in-memory layouts: a zero slot is blank.
    EXPECT_EQ(textosDe("QRLblQt1"), QStringList{"3"});
    EXPECT_EQ(textosDe("QRLblQt3"), QStringList{""});
    EXPECT_EQ(textosDe("QRLblPedCodigo"), QStringList{"Nº do Pedido : 7"});
}

TEST_F(ListaPedidoTeste, AlturaDaObservacaoDoItem)
{
    pedido("8", true, 1, QString(), 21);
    item("8", "P1", "001", tipo1, "G1", {"1"}, "1", "1", QString(110, QLatin1Char('A')));
    item("8", "P2", "001", tipo1, "G1", {"1"}, "1", "1", QString(111, QLatin1Char('B')));
    item("8", "P3", "001", tipo1, "G1", {"1"}, "1", "1", QString());
    abrePedido("8");
    msgs.responde({BotaoMsg::Sim, BotaoMsg::Sim});
    ListaPedido(true, "8");
    EXPECT_EQ(alturas("QRGroup4"), (QList<double>{45, 60, 25}));
    Controle::GravaNoControle("TipoPAPedCG", QStringLiteral("002"));
    abrePedido("8");
    ListaPedido(true, "8");
    // No observation: no band.  The 110 capital letters are wider than the box's 680 units:
    // they take a second line, and the band grows past its 25 to hold it.
    const QList<double> h = alturas("QRGroup4");
    ASSERT_EQ(h.size(), 2);
    EXPECT_GT(h[0], 25);
    EXPECT_LT(h[0], 30);
    EXPECT_EQ(h[1], 40);
    EXPECT_EQ(textosDe("QRDBTxtObs").value(0), QString(109, QLatin1Char('A')) + QStringLiteral("\nA"));
}

TEST_F(ListaPedidoTeste, UmaPaginaPorTipo)
{
    pedidoCompleto();
    Controle::GravaNoControle("TipoPAPedCG", QStringLiteral("003"));
    msgs.responde(BotaoMsg::Sim);
    ListaPedido(true, "7");
    ASSERT_EQ(doc.paginas.size(), 2);
    // BOTA before SANDALIA: the items in type order.
    EXPECT_TRUE(doc.paginas[0].textos().contains("PRODUTO P3"));
    EXPECT_TRUE(doc.paginas[1].textos().contains("PRODUTO P1"));
    EXPECT_TRUE(textosDe("QRDBTxtTotalBruto").isEmpty());
}

TEST_F(ListaPedidoTeste, LayoutDeTextoEmBlocosECopias)
{
    QTemporaryDir pasta;
    const QString saida = pasta.filePath("ped.prn");
    DefineArquivoIniPrograma(pasta.filePath("DatabaseName.INI"));
    pedidoCompleto();
    executa("update CONTROLE set PRNLPT = ?, PAPEDBOB = 'Sim'", {saida});
    executa("update EMPRESA set RAZAOSOC = 'CALCADOS LTDA'");
    struct Linha {
        const char *tabela, *campo, *tipo;
        int lin;
    } const linhas[] = {
        {"Empresa", "RAZAOSOC", "T", 1}, {"PAPed1", "CODIGO", "T", 1}, {"PAPedItem1", "<ITENS>", "V", 1},
        {"PAPedItem2", "PROD", "T", 1},  {"PAPed2", "<FIM>", "V", 1},
    };
    for (const Linha &l : linhas)
        insere("PRNLPT", {"EMPRESA", "IMPRESSAO", "TABELA", "CAMPO", "TIPO", "TAM", "LIN", "COL"},
               {"ALL", "PAPed", l.tabela, l.campo, l.tipo, 20, l.lin, 0});
    PRNLPT().Preview = false;
    msgs.responde({BotaoMsg::Sim, BotaoMsg::Nao});
    ListaPedido(true, "7");
    EXPECT_EQ(layouts, QStringList());   // no report, no values question
    EXPECT_EQ(msgs.textos(), (QStringList{"Deseja listar uma 2ª cópia ?", "Deseja listar uma 3ª cópia ?"}));
    QFile f(saida);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The blocks in their order.  Each copy is a job of its own on the port, so the file
    // holds the last one.
    QStringList ordem;
    const QList<QByteArray> marcas{"CALCADOS LTDA", "<ITENS>", "PRODUTO P1", "PRODUTO P2", "PRODUTO P3", "<FIM>"};
    for (int pos = 0;;) {
        int melhor = -1;
        QByteArray qual;
        for (const QByteArray &m : marcas) {
            const int i = bytes.indexOf(m, pos);
            if (i >= 0 && (melhor < 0 || i < melhor)) {
                melhor = i;
                qual = m;
            }
        }
        if (melhor < 0)
            break;
        ordem << QString::fromLatin1(qual);
        pos = melhor + qual.size();
    }
    const QStringList umaCopia{"CALCADOS LTDA", "<ITENS>", "PRODUTO P1", "PRODUTO P2", "PRODUTO P3", "<FIM>"};
    EXPECT_EQ(ordem, umaCopia);
    EXPECT_TRUE(bytes.contains("7"));
    DefineArquivoIniPrograma(QString());
}

TEST_F(ListaPedidoTeste, LayoutsFeitosPeloNomeSemPedido)
{
    // The layout designer makes a layout by the name its footer gives, with no order open.
    RegistraRelatoriosPedido();
    for (const char *c : {"TFRPAPed", "TFRPAPed2", "TFRPAPed3", "TFRPAPed4", "TFRPAPed5", "TFRPAPedGroupTipo",
                          "TFRPAPedGroupTipo2"}) {
        SCOPED_TRACE(c);
        std::unique_ptr<rel::TFRPadraoRel> r(rel::CriaRelatorio(QLatin1String(c)));
        ASSERT_TRUE(r);
        EXPECT_TRUE(r->prepara());
        EXPECT_EQ(r->titulo(), QStringLiteral("Pedido"));
    }
}

TEST_F(ListaPedidoTeste, PedidoSemGradeComTabela)
{
    insere("PATABELA", {"DESCR", "FLAG"}, {"TABELA ATACADO", 1});
    const int tabela = valorNoBanco("select CODIGO from PATABELA where DESCR = 'TABELA ATACADO'").toInt();
    pedido("9", false, 1, QString(), 21);
    executa("update PAPED set CODTABELA = ? where CODIGO = '9'", {tabela});
    item("9", "P1", "001", tipo1, "", {"5"}, "2.00");
    item("9", "P2", "001", tipo1, "", {"7"}, "3.00");
    abrePedido("9");
    executa("update TAMANHO set ITAM1 = '33'");
    msgs.responde(BotaoMsg::Sim);
    ListaPedido(false, "9");
    EXPECT_EQ(textosDe("QRLblTabela"), QStringList{"TABELA ATACADO"});
    EXPECT_EQ(textosDe("QRLblGrade"), QStringList{"Unid."});
    EXPECT_EQ(textosDe("QRDBTxtGrade"), (QStringList{"PR", "PR"}));
    EXPECT_EQ(textosDe("QRLblITam1"), QStringList{""});      // no size names
    EXPECT_TRUE(textosDe("QRDBTxtQt1").isEmpty());            // no size line
    EXPECT_EQ(textosDe("QRLblQt1"), QStringList{""});
    EXPECT_EQ(textosDe("QRLblTtlQt"), QStringList{"12"});     // still the sum of the quantities
    EXPECT_EQ(alturas("ColumnHeaderBand1"), QList<double>{65});
    EXPECT_EQ(alturas("ChildBand1"), QList<double>{25});
}

TEST_F(ListaPedidoTeste, AgrupadoAlturaDaObservacaoNosLimites)
{
    // One colour line per colour and type, so one item each.
    pedido("10", true, 1, QString(), 21);
    item("10", "P1", "001", tipo1, "G1", {"1"}, "1", "1", QString(160, QLatin1Char('A')));
    item("10", "P2", "009", tipo1, "G1", {"1"}, "1", "1", QString(161, QLatin1Char('B')));
    item("10", "P3", "001", tipo2, "G1", {"1"}, "1", "1", QString());
    abrePedido("10");
    Controle::GravaNoControle("PAPedGroupTipo", QStringLiteral("Sim"));
    msgs.responde(BotaoMsg::Sim);
    ListaPedido(true, "10");
    EXPECT_EQ(alturas("QRGroup2"), (QList<double>{45, 60, 25}));
}

TEST_F(ListaPedidoTeste, Layout005SemGradeSoOsPrecosDaSegundaSerie)
{
    pedido("11", false, 1, QString(), 21);
    item("11", "P1", "001", tipo1, "", {"5"}, "2.00");
    abrePedido("11");
    Controle::GravaNoControle("TipoPAPedSG", QStringLiteral("005"));
    msgs.responde(BotaoMsg::Sim);
    ListaPedido(false, "11");
    ASSERT_EQ(layouts, QStringList{"FRPAPed5"});
    EXPECT_TRUE(textosDe("QRDBTxtVrLiq1").isEmpty());
    EXPECT_EQ(textosDe("QRLblVrLiq2"), QStringList{"Vr. Liquido"});
    EXPECT_EQ(textosDe("QRLblVrTotal2"), QStringList{"Vr. Total"});
    EXPECT_EQ(textosDe("QRDBTxtVrTotal2"), QStringList{"10,00"});
    EXPECT_EQ(textosDe("QRDBTxtQuant"), QStringList{"5"});
    EXPECT_TRUE(textosDe("QRDBTxtQt16").isEmpty());           // no size line
    EXPECT_TRUE(alturas("ChildBand1").isEmpty());             // no totals line without grid
}

// Every layout with a company name of 60 characters and an order observation of three lines
// (with and without grid): the name shows whole beside the order number's box, the
// observation's box grows with its lines, the unit of layout "004" prints clear of the
// total, and the quantity totals stay inside the right margin.
TEST_F(ListaPedidoTeste, NomeLongoObservacaoLongaEUnidadeCabemNaPagina)
{
    executa("update EMPRESA set RAZAOSOC = ?", {vx::teste::longo::EmpresaLonga()});
    const QString obs = vx::teste::longo::TextoLongo(250);   // as long as the column
    pedido("12", true, 1, obs, 21);
    item("12", "P1", "001", tipo1, "G1", {"2", "1"}, "10.00");
    pedido("13", false, 1, obs, 21);
    item("13", "P1", "001", tipo1, "", {"5"}, "2.00");
    struct Caso {
        const char *cg, *sg, *group, *tipoGroup;
    } const casos[] = {
        {"", "", "", ""}, {"002", "004", "", ""}, {"003", "003", "", ""}, {"005", "005", "", ""},
        {"002", "002", "Sim", ""}, {"002", "002", "Sim", "002"},
    };
    const QStringList vigiados{"QRDBTxtRazaoSoc2", "QRDBTxtPedObs", "QRDBTxtUnid", "QRLblGrade", "QRLblTtlQt", "QtTotal"};
    for (const Caso &c : casos)
        for (const char *codigo : {"12", "13"}) {
            const bool grade = QLatin1String(codigo) == QLatin1String("12");
            imprimeComAjustes(c.cg, c.sg, c.group, c.tipoGroup, QString::fromLatin1(codigo), grade);
            ASSERT_EQ(layouts.size(), 1);
            SCOPED_TRACE(layouts.first().toStdString() + (grade ? " com grade" : " sem grade"));
            EXPECT_EQ(textosDe("QRDBTxtRazaoSoc2").value(0), vx::teste::longo::EmpresaLonga());
            // The whole observation, on the lines its box holds.
            EXPECT_EQ(textosDe("QRDBTxtPedObs").value(0).replace(QLatin1Char('\n'), QLatin1Char(' ')), obs);
            EXPECT_GE(textosDe("QRDBTxtPedObs").value(0).count(QLatin1Char('\n')), 2);
            // Every layout has the same margins; the page's size comes with the page.
            const QStringList problemas = problemasDe(vigiados);
            EXPECT_TRUE(problemas.isEmpty()) << problemas.join(QLatin1Char('\n')).toStdString();
        }
}

// The names on the printed order, in every layout the settings choose (with and without
// grid, grouped by type): a client's name of 50 characters, the salesperson's as long as the
// order keeps it (40) and a product's name of 40 characters (in the layouts by product; the
// grouped ones print colours and types) print whole, inside their boxes.
TEST_F(ListaPedidoTeste, NomesLongosInteirosEmCadaLayout)
{
    namespace longo = vx::teste::longo;
    const QString cliente = longo::TextoLongo(50, 7), vendedor = longo::TextoLongo(40, 9), produto = longo::TextoLongo(40, 10);
    insere("CLIENTE", {"CODIGO", "NOME", "CPF", "CNPJ", "PJ", "CIDADE", "UF", "FLAG"},
           {1234567, cliente, "", "11.222.333/0001-81", "Sim", longo::TextoLongo(40, 4), "CE", 1});
    for (const char *codigo : {"12", "13"}) {
        pedido(QString::fromLatin1(codigo), QLatin1String(codigo) == QLatin1String("12"), 1, QString(), 1234567);
        item(QString::fromLatin1(codigo), "SND-1234567-PRT", "001", tipo1, QLatin1String(codigo) == QLatin1String("12") ? "G1" : "",
             {"2", "1"}, "10.00");
    }
    executa("update PAPED set CLIENTE = ?, CODVEND = 1234567, VEND = ?", {cliente, vendedor});
    executa("update PAPEDITEM set PROD = ?", {produto});
    struct Caso {
        const char *cg, *sg, *group, *tipoGroup;
        bool produto;
    } const casos[] = {
        {"", "", "", "", true},       {"002", "002", "", "", true},     {"003", "003", "", "", true},
        {"004", "004", "", "", true}, {"005", "005", "", "", true},     {"002", "002", "Sim", "", false},
        {"002", "002", "Sim", "002", false},
    };
    const QStringList vigiados{"QRDBTxtCliNome", "QRDBTxtVend", "QRDBTxtProd", "QRDBTxtCodVend", "QRDBTxtCliCodigo"};
    for (const Caso &c : casos)
        for (const char *codigo : {"12", "13"}) {
            const bool grade = QLatin1String(codigo) == QLatin1String("12");
            imprimeComAjustes(c.cg, c.sg, c.group, c.tipoGroup, QString::fromLatin1(codigo), grade);
            ASSERT_EQ(layouts.size(), 1);
            SCOPED_TRACE(layouts.first().toStdString() + (grade ? " com grade" : " sem grade"));
            for (const QString &t : textosDe("QRDBTxtCliNome"))
                EXPECT_EQ(t, cliente);
            for (const QString &t : textosDe("QRDBTxtVend"))
                EXPECT_EQ(t, vendedor);
            const QStringList produtos = textosDe("QRDBTxtProd");
            EXPECT_EQ(produtos.isEmpty(), !c.produto);
            for (const QString &t : produtos)
                EXPECT_EQ(t, produto);
            TFRPAPed margens;
            QStringList problemas;
            for (const QString &p : vx::teste::ConferePagina(margens).problemas(doc))
                for (const QString &v : vigiados)
                    if (p.contains(v + QLatin1Char(' ')))
                        problemas << p;
            problemas.removeDuplicates();
            EXPECT_TRUE(problemas.isEmpty()) << problemas.join(QLatin1Char('\n')).toStdString();
        }
}

// An item observation as long as its column in every layout that prints item observations
// (with and without grid): a remark in words, and one of the widest letters, which takes
// more lines than the layouts' heights allow for.  It prints whole, its box grows with its
// lines and nothing of it is cut or runs over what follows.  The item's product code, as
// long as the register's, prints whole in every layout that prints it.
TEST_F(ListaPedidoTeste, ObservacaoLongaDoItemCresceComSuasLinhas)
{
    const QString observacoes[] = {vx::teste::longo::TextoLongo(250),   // as long as the column
                                   QStringLiteral("WWWWWWWWW ").repeated(25).trimmed()};
    struct Caso {
        const char *cg, *sg, *group, *tipoGroup;
    } const casos[] = {
        {"", "", "", ""}, {"002", "004", "", ""}, {"003", "003", "", ""}, {"005", "005", "", ""},
        {"002", "002", "Sim", ""}, {"002", "002", "Sim", "002"},
    };
    const QString codigo15 = QStringLiteral("SND-1234567-PRT");   // a product code as long as the register's
    QSet<QString> comObservacao;
    int numero = 14;
    for (const QString &obs : observacoes) {
        const QString comGrade = QString::number(numero++), semGrade = QString::number(numero++);
        pedido(comGrade, true, 1, QString(), 21);
        item(comGrade, codigo15, "001", tipo1, "G1", {"2", "1"}, "10.00", "11.00", obs);
        item(comGrade, "P2", "009", tipo1, "G1", {"1"}, "3.00", "4.00", QStringLiteral("SALTO BAIXO"));
        pedido(semGrade, false, 1, QString(), 21);
        item(semGrade, codigo15, "001", tipo1, "", {"5"}, "2.00", "3.00", obs);
        item(semGrade, "P2", "009", tipo1, "", {"1"}, "3.00", "4.00", QStringLiteral("SALTO BAIXO"));
        for (const Caso &c : casos)
            for (const QString &codigo : {comGrade, semGrade}) {
                const bool grade = codigo == comGrade;
                imprimeComAjustes(c.cg, c.sg, c.group, c.tipoGroup, codigo, grade);
                ASSERT_EQ(layouts.size(), 1);
                SCOPED_TRACE(layouts.first().toStdString() + (grade ? " com grade " : " sem grade ") + obs.left(10).toStdString());
                // The product code whole, in every layout that prints it (the grouped ones print
                // types and colours).
                const QStringList codigos = textosDe("QRDBTxtCodProd");
                if (!codigos.isEmpty()) {
                    EXPECT_TRUE(codigos.contains(codigo15)) << codigos.join(' ').toStdString();
                }
                const QStringList impressas = textosDe("QRDBTxtObs");
                if (impressas.isEmpty())
                    continue;   // a layout without item observations
                comObservacao.insert(layouts.first());
                // The whole observation, on as many lines as it takes.
                QStringList inteiras;
                for (QString t : impressas)
                    inteiras << t.replace(QLatin1Char('\n'), QLatin1Char(' '));
                EXPECT_TRUE(inteiras.contains(obs)) << impressas.join(QLatin1String(" | ")).toStdString();
                EXPECT_TRUE(inteiras.contains(QStringLiteral("SALTO BAIXO")));
                // Every layout has the same margins; the page's size comes with the page.
                const QStringList problemas = problemasDe({QStringLiteral("QRDBTxtObs")});
                EXPECT_TRUE(problemas.isEmpty()) << problemas.join(QLatin1Char('\n')).toStdString();
            }
    }
    // The layouts on the items and the grouped ones print them.
    EXPECT_GE(comObservacao.size(), 4) << QStringList(comObservacao.values()).join(QLatin1Char(' ')).toStdString();
}

// No printer on this computer: the order print says so, with the reason.
TEST_F(ListaPedidoTeste, SemImpressoraDizOMotivo)
{
    pedidoCompleto();
    rel::InstalaImpressorasInstaladas([] { return QStringList(); });
    struct Restaura {
        ~Restaura() { rel::InstalaImpressorasInstaladas({}); }
    } restaura;
    InstalaSaidaPedido({[](rel::Relatorio &) { return true; }, {}});   // the print setup accepted, the real printer
    msgs.responde(BotaoMsg::Sim);
    ListaPedido(true, "7");
    EXPECT_EQ(msgs.textos(), (QStringList{PerguntaValores, "Falha na impressão do relatório.\r\r"
                                                           "Nenhuma impressora está instalada neste computador."}));
}

} // namespace
