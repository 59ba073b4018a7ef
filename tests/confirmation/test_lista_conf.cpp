// The printed confirmation on its page model, in the six layouts: size ranges, the size
// pivot merging colours of one product, products summed wherever their items stand, mean
// prices of a zero quantity, the control line with deleted identifiers, CPF or CNPJ by the
// client's kind, and every layout reading well (no text out of its box, none over another).

#include "confirmation/lista_conf.h"
#include "core/controle.h"
#include "core/db/dataset.h"
#include "core/db/tabela_memoria.h"
#include "core/modulos/tfmodulepa.h"
#include "core/registro_servicos.h"
#include "reporting/base/registro_relatorios.h"
#include "confirmation/registro_confirmacao.h"
#include "sales/test_vendas_comum.h"
#include "reporting/saida_impressao.h"
#include "support/confere_pagina.h"
#include "support/texto_pdf.h"
#include "support/valores_longos.h"
#include "confirmation/servicos_confirmacao.h"

#include <memory>

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

using namespace vx;

namespace {

class ListaConfTeste : public teste::Vendas {
protected:
    void SetUp() override
    {
        Vendas::SetUp();
        QStringList cols;
        QVariantList vals;
        for (int i = 1; i <= 15; ++i) {
            cols << QStringLiteral("ITAM%1").arg(i) << QStringLiteral("ATAM%1").arg(i);
            vals << QString::number(32 + i) << QStringLiteral("A%1").arg(i);
        }
        executa(QStringLiteral("delete from TAMANHO"));
        insere("TAMANHO", cols << "FLAG", vals << 1);
        grade("G1", "Sim", {"1"});
        grade("G2", "Não", {"1"});
        insere("CLIENTE", {"CODIGO", "NOME", "PJ", "CPF", "CNPJ", "CIDADE", "UF", "FLAG"},
               {5, "JOSÉ DA SILVA", "Não", "123.456.789-09", "", "CRATO", "CE", 1});
        insere("CLIENTE", {"CODIGO", "NOME", "PJ", "CPF", "CNPJ", "CIDADE", "UF", "FLAG"},
               {6, "CALÇADOS LTDA", "Sim", "", "11.222.333/0001-81", "CRATO", "CE", 1});
        pedido("10", true, 1, QString(), 5);
        insere("PAPEDC", {"ID", "CODIGO", "CODPED", "DTCONF", "VRBRUTO", "VRLIQ", "FLAG"},
               {90, "01", "10", QDate(2024, 5, 10), "0", "0", 3});   // cancelled earlier
        insere("PAPEDC", {"ID", "CODIGO", "CODPED", "DTCONF", "VRBRUTO", "VRLIQ", "QTEXP", "VREXP", "FLAG"},
               {100, "01", "10", QDate(2024, 5, 17), "202", "190", 0, 0, 1});
        // Product A in two colours around product B, and a product confirmed with nothing.
        itemConf("A", "001", "G1", {"", "1", "1", "1", "1"}, "10", "9");
        itemConf("B", "001", "G1", {"", "", "2"}, "20", "18");
        itemConf("A", "002", "G1", {"", "", "", "1", "1", "1", "1", "1"}, "12", "11");
        itemConf("C", "001", "G1", {}, "5", "5");
        insere("REC", {"CODIGO", "CODVINC", "TIPO", "DTDOC", "DTVENC", "VALOR", "BAIXA", "FLAG"},
               {"D-1", "10-01", "DUPLICATA", QDate(2024, 5, 17), QDate(2024, 6, 17), "190", "Não", 1});
        InstalaSaidaConf([this](rel::Relatorio &r) {
            r.prepara();
            documentos << r.documento();
            ultima = &r;
            teste::ConferePagina confere(r);
            problemas << confere.problemas(r.documento());
        });
    }
    void TearDown() override
    {
        InstalaSaidaConf({});
        servicos::LimpaServicos();
        Vendas::TearDown();
    }
    void itemConf(const char *prod, const char *cor, const char *grade, const QStringList &qts, const char *bruto,
                  const char *liq)
    {
        QStringList cols{"ID_CONF", "CODCONF", "CODPED", "CODPROD", "PROD", "CODCOR", "CODTIPO", "GRADE", "UNID", "VRBRUTO",
                         "VRLIQ", "QTGRADE", "FLAG"};
        QVariantList vals{100, "01", "10", prod, QStringLiteral("PRODUTO ") + prod, cor, "001", grade, "PR", bruto, liq, 1, 1};
        for (int i = 0; i < qts.size(); ++i)
            if (!qts[i].isEmpty()) {
                cols << QStringLiteral("QT%1").arg(i + 1);
                vals << qts[i];
            }
        insere("PAPEDITEMC", cols, vals);
    }
    // Prints with the layout code, answering No to the second copy.
    void imprime(const char *tipo)
    {
        Controle::GravaNoControle("TipoPAPedC", QString::fromLatin1(tipo));
        documentos.clear();
        problemas.clear();
        msgs.responde(BotaoMsg::Nao);
        ListaConf("10", "01");
    }
    QStringList textos(const QString &origem) const
    {
        QStringList r;
        for (const rel::Pagina &p : documentos.value(0).paginas)
            for (const rel::ItemPagina &i : p.itensDe(origem))
                r << i.texto;
        return r;
    }

    QList<rel::Documento> documentos;
    QStringList problemas;
    rel::Relatorio *ultima = nullptr;
};


TEST_F(ListaConfTeste, FaixaDeTamanhos)
{
    FModulePA->IBDSTamanho->setSql("select * from Tamanho");
    FModulePA->IBDSTamanho->open();
    EXPECT_EQ(FaixaTamanhos(3, 9, true), QStringLiteral("35 à 41"));
    EXPECT_EQ(FaixaTamanhos(3, 3, true), QStringLiteral("35"));
    EXPECT_EQ(FaixaTamanhos(3, 9, false), QStringLiteral("A3 à A9"));
    EXPECT_EQ(FaixaTamanhos(16, 0, true), QString());
}

TEST_F(ListaConfTeste, LayoutsImprimemOQueAConfirmacaoTem)
{
    struct Caso {
        const char *tipo;
        QStringList produtos, tamanhos, quantidades, brutos, liquidos;
        const char *total;
    } const casos[] = {
        {"", {"A", "B", "A", "C"}, {"34 à 37", "35", "36 à 40", ""}, {"4", "2", "5", "0"},
         {"10,00", "20,00", "12,00", "5,00"}, {"9,0000", "18,0000", "11,0000", "5,0000"}, "11"},
        // One line per product however its items stand, the range over all of them.
        {"003", {"A", "B", "C"}, {"34 à 40", "35", ""}, {"9", "2", "0"}, {"11,11", "20,00", "0,00"},
         {"10,1111", "18,0000", "0,0000"}, "11"},
        // Two colours over slots 2-5 and 4-8: one pivot line 2 to 8.
        {"004", {"A", "B", "C"}, {"34 à 40", "35", ""}, {"9", "2", "0"}, {"11,11", "20,00", "0,00"},
         {"10,1111", "18,0000", "0,0000"}, "11"},
        {"005", {"A", "B", "C"}, {}, {"9", "2", "0"}, {"11,11", "20,00", "0,00"}, {"10,1111", "18,0000", "0,0000"}, "11"},
        {"006", {"A", "B", "C"}, {"34 à 40", "35", ""}, {"9", "2", "0"}, {"11,11", "20,00", "0,00"},
         {"10,1111", "18,0000", "0,0000"}, "11"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tipo);
        imprime(c.tipo);
        ASSERT_EQ(documentos.size(), 1);
        EXPECT_EQ(msgs.textos(), QStringList{"Deseja listar a 2ª cópia ?"});
        msgs.limpa();
        EXPECT_EQ(textos("QRDBTxtCodProd"), c.produtos);
        if (!c.tamanhos.isEmpty()) {
            EXPECT_EQ(textos("QRDBTxtTamanhos"), c.tamanhos);
        }
        EXPECT_EQ(textos("QRDBTxtQt"), c.quantidades);
        EXPECT_EQ(textos("QRDBTxtVrBruto"), c.brutos);
        EXPECT_EQ(textos("QRDBTxtVrLiq"), c.liquidos);
        EXPECT_EQ(textos("QRExprTtlQt"), QStringList{c.total});
        EXPECT_EQ(textos("QRLblControle"), QStringList{"Controle: 100-90"});
        EXPECT_EQ(textos("QRDBTxtCodPed"), QStringList{"10"});
        EXPECT_EQ(textos("QRDBTxtRecCodigo"), QStringList{"D-1"});
        EXPECT_TRUE(problemas.isEmpty()) << problemas.join('\n').toStdString();
    }
    // "002": no sizes and no gross value.
    imprime("002");
    EXPECT_EQ(textos("QRDBTxtCodProd"), (QStringList{"A", "B", "A", "C"}));
    EXPECT_TRUE(textos("QRDBTxtTamanhos").isEmpty());
    EXPECT_TRUE(textos("QRDBTxtVrBruto").isEmpty());
    EXPECT_TRUE(problemas.isEmpty()) << problemas.join('\n').toStdString();
}

// The totals row prints as one line: the summed quantity in the font and on the line of
// the amounts beside it, in every layout that shows it.
TEST_F(ListaConfTeste, QuantidadeDoTotalGeralNaLinhaENaFonteDosValores)
{
    for (const char *tipo : {"", "003", "004", "005", "006"}) {
        SCOPED_TRACE(tipo);
        imprime(tipo);
        ASSERT_EQ(documentos.size(), 1);
        QList<rel::ItemPagina> qts, liqs;
        for (const rel::Pagina &p : documentos.value(0).paginas) {
            qts << p.itensDe(QStringLiteral("QRExprTtlQt"));
            liqs << p.itensDe(QStringLiteral("QRDBTxtTtlVrLiq"));
        }
        ASSERT_EQ(qts.size(), 1);
        ASSERT_EQ(liqs.size(), 1);
        const rel::ItemPagina *qt = &qts.first(), *liq = &liqs.first();
        EXPECT_EQ(qt->fonte, liq->fonte);
        EXPECT_DOUBLE_EQ(qt->ret.top(), liq->ret.top());
        EXPECT_DOUBLE_EQ(qt->ret.height(), liq->ret.height());
    }
}

TEST_F(ListaConfTeste, SemGradeUnidadeECpfOuCnpj)
{
    imprime("");
    EXPECT_EQ(textos("QRLblCNPJ"), QStringList{"CPF"});
    EXPECT_EQ(textos("QRDBTxtCNPJ"), QStringList{"123.456.789-09"});
    EXPECT_EQ(textos("QRLblGradeUnid"), QStringList{"Grade"});
    EXPECT_EQ(textos("QRDBTxtGradeUnid").value(0), QStringLiteral("G1"));

    executa("update PAPED set Grade = 'Não', CodCliente = 6 where Codigo = '10'");
    for (const char *tipo : {"", "003", "004"}) {
        SCOPED_TRACE(tipo);
        imprime(tipo);
        EXPECT_EQ(textos("QRLblCNPJ"), QStringList{"CNPJ"});
        EXPECT_EQ(textos("QRDBTxtCNPJ"), QStringList{"11.222.333/0001-81"});
        EXPECT_EQ(textos("QRLblGradeUnid"), QStringList{"Unid."});
        EXPECT_EQ(textos("QRDBTxtGradeUnid").value(0), QStringLiteral("PR"));
        // No size range without grid.
        for (const QString &t : textos("QRDBTxtTamanhos"))
            EXPECT_EQ(t, QString());
        msgs.limpa();
    }
}

TEST_F(ListaConfTeste, PivoSeparaAsSeriesEFundeCores)
{
    itemConf("A", "003", "G2", {"2"}, "10", "10");   // product A in the second series
    db::DataSet *it = FModulePA->IBDSPAPedItemC;
    it->setSql(QStringList{"select a.*, b.Tipo as CorTipo, d.Tipo as CorGrade, c.Tipo as Tipo", "from PAPedItemC a",
                           "left outer join Cor b on (b.Codigo = a.CodCor and b.Flag <> 3)",
                           "left outer join TipCalc c on (c.Codigo = a.CodTipo and c.Flag <> 3)",
                           "left outer join CorGrade d on (d.Codigo = a.CodCor and d.Grade = a.Grade and d.Flag <> 3)",
                           "where a.Flag <> 3", "order by a.Codigo"});
    it->open();
    db::TabelaMemoria &p = CDSPAConfItem();
    PreencheConfItem(p, *it);
    QStringList linhas;
    for (p.first(); !p.eof(); p.next())
        linhas << QStringLiteral("%1 %2 %3-%4 %5 %6").arg(p.campo("Tam").asString(), p.campo("CodProd").asString(),
                                                            p.campo("TamMin").asString(), p.campo("TamMax").asString(),
                                                            p.campo("QtTotal").asFixo().paraTexto(), p.campo("CodCor").asString());
    EXPECT_EQ(linhas, (QStringList{"1 A 2-8 9 002", "1 B 3-3 2 001", "1 C - 0 001", "2 A 1-1 2 003"}));
}

TEST_F(ListaConfTeste, ServicoRegistrado)
{
    RegistraFormulariosConfirmacao();
    Controle::GravaNoControle("TipoPAPedC", QStringLiteral("004"));
    msgs.responde({BotaoMsg::Sim, BotaoMsg::Nao});   // a second copy, not a third
    servicos::ListaConf(QStringLiteral("10"), QStringLiteral("01"));
    EXPECT_EQ(documentos.size(), 2);
    EXPECT_EQ(msgs.textos(), (QStringList{"Deseja listar a 2ª cópia ?", "Deseja listar a 3ª cópia ?"}));
}


// The seventh layout: registered by name for the layout designer as the others are, one
// line per confirmed item in a table of ten columns ending with the line's gross and net
// totals; no setting chooses it for the confirmation print.
TEST_F(ListaConfTeste, SetimoLayoutRegistradoComDezColunas)
{
    RegistraRelatoriosConf();
    ASSERT_TRUE(rel::RelatorioRegistrado(QStringLiteral("TFRPAPedC")));
    Controle::GravaNoControle("TipoPAPedC", QStringLiteral("PedC"));
    EXPECT_EQ(LayoutConfDe(QStringLiteral("PedC")), LayoutConf::Padrao);
    imprime("");   // the data as the print service leaves it
    std::unique_ptr<rel::TFRPadraoRel> r(rel::CriaRelatorio(QStringLiteral("TFRPAPedC")));
    ASSERT_TRUE(r);
    r->prepara();
    const rel::Documento doc = r->documento();
    auto textosDe = [&](const char *origem) {
        QStringList t;
        for (const rel::Pagina &p : doc.paginas)
            for (const rel::ItemPagina &i : p.itensDe(QLatin1String(origem)))
                t << i.texto;
        return t;
    };
    QStringList titulos;
    for (const char *c : {"CodProd", "Prod", "Cor", "Tipo", "GradeUnid", "Qt", "VrBruto", "VrLiq", "VrTotalBruto", "VrTotal"})
        titulos << textosDe((QByteArray("QRLbl") + c).constData()).value(0);
    EXPECT_EQ(titulos, (QStringList{"Cód. Produto", "Produto", "Cor", "Tipo", "Grade", "Quat.", "Vr. Bruto", "Vr. Liquido",
                                    "Total Bruto", "Total Líquido"}));
    EXPECT_EQ(textosDe("QRDBTxtCodProd"), (QStringList{"A", "B", "A", "C"}));
    EXPECT_EQ(textosDe("QRDBTxtVrTotalBruto"), (QStringList{"40,0000", "40,0000", "60,0000", "0,0000"}));
    EXPECT_EQ(textosDe("QRDBTxtVrTotal"), (QStringList{"36,0000", "36,0000", "55,0000", "0,0000"}));
    EXPECT_EQ(textosDe("QRExprTtlQt"), QStringList{"11"});
    teste::ConferePagina confere(*r);
    EXPECT_TRUE(confere.problemas(doc).isEmpty()) << confere.problemas(doc).join('\n').toStdString();
}


// A confirmation with long real-world values in every layout: a company name of 60
// characters, a client's name and city as long as their columns, a seven-digit order,
// product codes and names as long as theirs, amounts of 9.999.999,99, a December date.
// Nothing is cut, nothing runs over another text and nothing leaves the page.
TEST_F(ListaConfTeste, ValoresLongosEmTodosOsLayouts)
{
    namespace longo = teste::longo;
    executa("update EMPRESA set RAZAOSOC = ?", {longo::EmpresaLonga()});
    insere("CLIENTE", {"CODIGO", "NOME", "PJ", "CPF", "CNPJ", "CIDADE", "UF", "ENDER", "BAIRRO", "CEP", "FLAG"},
           {1234567, longo::TextoLongo(50), "Sim", "", "11.222.333/0001-81", longo::TextoLongo(40, 4), "CE", longo::TextoLongo(40, 2),
            longo::TextoLongo(30, 3), "60160-230", 1});
    insere("PAPED", {"CODIGO", "DTPEDIDO", "GRADE", "CODCLIENTE", "CLIENTE", "VRBRUTO", "VRLIQ", "OBS", "PGTO", "FLAG"},
           {"1234567", longo::DataDoTeste(), "Sim", 1234567, longo::TextoLongo(50), longo::Quantia(), longo::Quantia(),
            longo::TextoLongo(250, 5), "À VISTA", 1});
    insere("PAPEDC", {"ID", "CODIGO", "CODPED", "DTCONF", "VRBRUTO", "VRLIQ", "QTEXP", "VREXP", "FLAG"},
           {200, "01", "1234567", longo::DataDoTeste(), longo::Quantia(), longo::Quantia(), 0, 0, 1});
    const QString codProd = QStringLiteral("SND-1234567-PRT");   // 15 characters
    for (int k = 0; k < 2; ++k) {
        QStringList cols{"ID_CONF", "CODCONF", "CODPED", "CODPROD", "PROD", "CODCOR", "CODTIPO", "GRADE", "UNID",
                         "VRBRUTO", "VRLIQ", "QTGRADE", "FLAG", "QT1", "QT2", "QT15"};
        insere("PAPEDITEMC", cols,
               {200, "01", "1234567", k ? QStringLiteral("SND-7654321-PRT") : codProd, longo::TextoLongo(40, k), "001", "001",
                "G1", "PR", longo::Quantia(), longo::Quantia(), 1, 1, "1", k ? "0" : "1", "0"});
    }
    insere("REC", {"CODIGO", "CODVINC", "TIPO", "DTDOC", "DTVENC", "VALOR", "BAIXA", "FLAG"},
           {"1234567-01/1", "1234567-01", "DUPLICATA", longo::DataDoTeste(), longo::DataDoTeste(30), longo::Quantia(), "Não", 1});
    for (const char *tipo : {"", "002", "003", "004", "005", "006"}) {
        SCOPED_TRACE(tipo);
        Controle::GravaNoControle("TipoPAPedC", QString::fromLatin1(tipo));
        documentos.clear();
        problemas.clear();
        msgs.limpa();
        msgs.responde(BotaoMsg::Nao);
        ListaConf("1234567", "01");
        ASSERT_EQ(documentos.size(), 1);
        EXPECT_EQ(textos("QRDBTxtCodPed"), QStringList{"1234567"});
        EXPECT_TRUE(textos("QRDBTxtCodProd").contains(codProd)) << textos("QRDBTxtCodProd").join('|').toStdString();
        EXPECT_TRUE(problemas.isEmpty()) << problemas.join('\n').toStdString();
    }
}

// The names on paper: a client's name of 50 characters with an address, complement, district
// and city as long as their columns, a salesperson's name as long as the order keeps it (40)
// with a seven-digit code, and two products' names of 40 characters, printed in each layout
// the confirmations print, to a PDF printer through the program's own print path.  The file
// carries every name whole (none cut at a character), and on the page each name fits its
// box (none clipped by it) and no text runs over another.
TEST_F(ListaConfTeste, NomesLongosInteirosNoPapelEmCadaLayout)
{
    namespace longo = teste::longo;
    const QString cliente = longo::TextoLongo(50, 7);
    const QString vendedor = longo::TextoLongo(40, 9);
    const QStringList produtos{longo::TextoLongo(40, 10), longo::TextoLongo(40, 13)};
    ASSERT_EQ(cliente.size(), 50);
    ASSERT_EQ(vendedor.size(), 40);
    const QString ender = longo::TextoLongo(40, 12), comp = longo::TextoLongo(40, 5), bairro = longo::TextoLongo(30, 3),
                  cidade = longo::TextoLongo(40, 4);
    insere("CLIENTE", {"CODIGO", "NOME", "PJ", "CPF", "CNPJ", "ENDER", "COMP", "BAIRRO", "CIDADE", "UF", "CEP", "FLAG"},
           {1234567, cliente, "Sim", "", "11.222.333/0001-81", ender, comp, bairro, cidade, "CE", "60160-230", 1});
    insere("PAPED", {"CODIGO", "DTPEDIDO", "GRADE", "CODCLIENTE", "CLIENTE", "CODVEND", "VEND", "NUMORDEM", "VRBRUTO",
                     "VRLIQ", "PGTO", "FLAG"},
           {"1234567", longo::DataDoTeste(), "Sim", 1234567, cliente, 1234567, vendedor, 1234567, longo::Quantia(),
            longo::Quantia(), longo::TextoLongo(20, 2), 1});
    insere("PAPEDC", {"ID", "CODIGO", "CODPED", "DTCONF", "VRBRUTO", "VRLIQ", "QTEXP", "VREXP", "FLAG"},
           {200, "01", "1234567", longo::DataDoTeste(), longo::Quantia(), longo::Quantia(), 0, 0, 1});
    for (int k = 0; k < 2; ++k)
        insere("PAPEDITEMC",
               {"ID_CONF", "CODCONF", "CODPED", "CODPROD", "PROD", "CODCOR", "CODTIPO", "GRADE", "UNID", "VRBRUTO",
                "VRLIQ", "QTGRADE", "FLAG", "QT1", "QT15"},
               {200, "01", "1234567", QStringLiteral("SND-765432%1-PRT").arg(k), produtos[k], "001", "001", "G1", "PR",
                "99999.99", "99999.99", 1, 1, "1", "1"});

    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    QString arquivo;
    InstalaSaidaConf([&](rel::Relatorio &r) {
        r.impressora().setOutputFormat(QPrinter::PdfFormat);
        r.impressora().setOutputFileName(arquivo);
        EXPECT_TRUE(r.imprime()) << r.erroImpressao().toStdString();
        documentos << r.documento();
        problemas << teste::ConferePagina(r).problemas(r.documento());
    });
    // Where each layout prints the salesperson: the totals block, the confirmation's line
    // above the client ("002"), the short client block and the totals ("006").
    struct Caso {
        const char *tipo, *campoVendedor;
        int vezes;
    } const casos[] = {
        {"", "QRDBTxtVend", 1},    {"002", "QRDBTxtVend0", 1}, {"003", "QRDBTxtVend", 1},
        {"004", "QRDBTxtVend", 1}, {"005", "QRDBTxtVend", 1},  {"006", "QRDBTxtVend", 2},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string("layout \"") + c.tipo + "\"");
        arquivo = pasta.filePath(QStringLiteral("conf%1.pdf").arg(QLatin1String(c.tipo)));
        Controle::GravaNoControle("TipoPAPedC", QString::fromLatin1(c.tipo));
        documentos.clear();
        problemas.clear();
        msgs.limpa();
        msgs.responde(BotaoMsg::Nao);
        ListaConf("1234567", "01");
        ASSERT_EQ(documentos.size(), 1);
        EXPECT_EQ(textos("QRDBTxtCliNome"), QStringList{cliente});
        EXPECT_EQ(textos("QRDBTxtCliCidade"), QStringList{cidade});
        const bool curto = QLatin1String(c.tipo) == QLatin1String("006");
        EXPECT_EQ(textos("QRDBTxtCliEnder"), curto ? QStringList() : QStringList{ender});
        EXPECT_EQ(textos("QRDBTxtCliComp"), curto ? QStringList() : QStringList{comp});
        EXPECT_EQ(textos("QRDBTxtCliBairro"), curto ? QStringList() : QStringList{bairro});
        EXPECT_EQ(textos(QLatin1String(c.campoVendedor)), QStringList(c.vezes, vendedor));
        // Compared in name order: the pivot's lines go by product name.
        QStringList impressos = textos("QRDBTxtProd"), esperados = produtos;
        impressos.sort();
        esperados.sort();
        EXPECT_EQ(impressos, esperados);
        EXPECT_TRUE(problemas.isEmpty()) << problemas.join('\n').toStdString();

        QFile pdf(arquivo);
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
        const QString papel = teste::TextoPdf(pdf.readAll());
        for (const QString &nome : QStringList{cliente, cidade, vendedor} + produtos)
            EXPECT_TRUE(papel.contains(nome)) << nome.toStdString() << "\n" << papel.toStdString();
    }
}

// "Deseja listar a confirmação?" answered Yes on a computer without a printer, or a print the
// printer refuses: the user is told why, and no further copy is offered.
TEST_F(ListaConfTeste, ImpressaoQueFalhaDizOMotivoESemOutraCopia)
{
    RegistraFormulariosConfirmacao();
    rel::InstalaImpressorasInstaladas([] { return QStringList(); });
    struct Restaura {
        ~Restaura() { rel::InstalaImpressorasInstaladas({}); }
    } restaura;
    InstalaSaidaConf({});   // the real printer
    servicos::ListaConf(QStringLiteral("10"), QStringLiteral("01"));
    EXPECT_EQ(msgs.textos(), QStringList{"Falha na impressão do relatório.\r\rNenhuma impressora está instalada neste computador."});

    // A printer that takes the first copy and refuses the second.
    msgs.limpa();
    QTemporaryDir pasta;
    int impressas = 0;
    InstalaSaidaConf([&](rel::Relatorio &r) {
        r.impressora().setOutputFormat(QPrinter::PdfFormat);
        r.impressora().setOutputFileName(impressas++ == 0 ? pasta.filePath("c1.pdf") : pasta.filePath("sumiu/c2.pdf"));
        r.imprime();
    });
    msgs.responde(BotaoMsg::Sim);   // the second copy
    servicos::ListaConf(QStringLiteral("10"), QStringLiteral("01"));
    EXPECT_TRUE(QFile::exists(pasta.filePath("c1.pdf")));
    EXPECT_EQ(msgs.textos(), (QStringList{"Deseja listar a 2ª cópia ?",
                                          QStringLiteral("Falha na impressão do relatório.\r\rA pasta \"%1\" não existe.")
                                              .arg(QDir::toNativeSeparators(pasta.filePath("sumiu")))}));
}

} // namespace
