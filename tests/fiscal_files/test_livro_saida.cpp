// The book of exits: the competence check, the page number, the totals of the printed lines
// (every IPI line counted, documents told apart by party), and the book built from the
// database: the month's exit documents only, descriptive columns on a document's first
// line, an empty month with zero totals.

#include "core/db/campo.h"
#include "core/db/conexao.h"
#include "core/test_modulos_comum.h"
#include "fiscal_files/livro_saida.h"
#include "fiscal_files/tabelas_fiscais.h"
#include "support/captura_previa.h"
#include "support/confere_pagina.h"
#include "support/valores_longos.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace vx::teste {
namespace {

TEST(LivroSaidaTextos, FolhaECompetencia)
{
    EXPECT_EQ(livro::TextoFolha(1, 36), QStringLiteral("0037"));
    EXPECT_EQ(livro::TextoFolha(12, 0), QStringLiteral("0012"));
    EXPECT_EQ(livro::TextoCompetencia(QStringLiteral("05/2005")), QStringLiteral("Maio de 2005"));
    EXPECT_EQ(livro::TextoValor(Fixo::deTexto(QStringLiteral("1234,5"))), QStringLiteral("1.234,50"));
}

// Every amount of the books is printed as the money pattern writes it: the same text for
// halves, amounts that round to zero, thousands and the ends of the range.
TEST(LivroSaidaTextos, ValorComoOPadraoDeDinheiro)
{
    std::vector<Fixo> valores;
    for (const char *t : {"0", "0,004", "0,005", "-0,004", "-0,005", "-0,0049", "0,995", "-0,995", "1", "-1", "999,994",
                          "999,995", "-999,995", "1000", "12345,678", "-12345,675", "999999,9951", "1000000",
                          "-123456789012,3456", "922337203685477,5807"})
        valores.push_back(Fixo::deTexto(QString::fromLatin1(t)));
    valores.push_back(Fixo::deBruto(std::numeric_limits<qint64>::max()));
    valores.push_back(Fixo::deBruto(std::numeric_limits<qint64>::min() + 1));
    // A spread of magnitudes and last digits, both signs.
    for (qint64 b = 1; b < std::numeric_limits<qint64>::max() / 7; b = b * 7 + 3) {
        valores.push_back(Fixo::deBruto(b));
        valores.push_back(Fixo::deBruto(-b));
    }
    for (const Fixo &v : valores)
        EXPECT_EQ(livro::TextoValor(v), v.formata(QStringLiteral("###,###,##0.00"))) << v.bruto();
}

// A document with two ICMS lines and two IPI lines of the same code, then a document of
// another party with the same number and species.
TEST(LivroSaidaTotais, CadaLinhaIPIContaEPartesSeparam)
{
    db::TabelaMemoria &t = *TabelasFiscaisDaExecucao().CDSLvEntSaida;
    TabelasFiscaisDaExecucao().esvaziaTodas();
    t.setIndiceAtivo(QString());   // the order of arrival, as written below
    struct L {
        const char *doc, *cnpj, *imposto, *cod, *contabil, *base, *imp;
    } linhas[] = {
        {"000001", "A", "ICMS", "01", "100", "100", "17"}, {"000001", "A", "ICMS", "01", "50", "50", "6"},
        {"000001", "A", "IPI", "01", "100", "100", "10"},  {"000001", "A", "IPI", "01", "50", "50", "5"},
        {"000001", "B", "ICMS", "02", "30", "0", "0"},      {"000002", "B", "ICMS", "04", "7", "0", "0"},
    };
    for (const L &l : linhas) {
        t.append();
        t.campo(QStringLiteral("CodDF")).setAsString(QString::fromLatin1(l.doc));
        t.campo(QStringLiteral("CNPJ")).setAsString(QString::fromLatin1(l.cnpj));
        t.campo(QStringLiteral("Especie")).setAsString(QStringLiteral("NF1"));
        t.campo(QStringLiteral("ICMS_IPI")).setAsString(QString::fromLatin1(l.imposto));
        t.campo(QStringLiteral("CodICMS_IPI")).setAsString(QString::fromLatin1(l.cod));
        t.campo(QStringLiteral("VrContabil")).setAsFixo(Fixo::deTexto(QString::fromLatin1(l.contabil)));
        t.campo(QStringLiteral("VrBaseICMS_IPI")).setAsFixo(Fixo::deTexto(QString::fromLatin1(l.base)));
        t.campo(QStringLiteral("VrImpostICMS_IPI")).setAsFixo(Fixo::deTexto(QString::fromLatin1(l.imp)));
        t.post();
    }
    for (bool porCodigo : {false, true}) {
        livro::TotaisLivro tot(porCodigo);
        tot.zera();
        std::vector<bool> novos;
        for (t.first(); !t.eof(); t.next())
            novos.push_back(tot.soma(t));
        EXPECT_EQ(novos, (std::vector<bool>{true, false, false, false, true, true})) << porCodigo;
        const int s1 = 1;
        EXPECT_EQ(tot.ipi[s1].contabil, Fixo(150)) << porCodigo;   // both IPI lines
        EXPECT_EQ(tot.ipi[s1].imposto, Fixo(15)) << porCodigo;
        if (porCodigo) {
            EXPECT_EQ(tot.icms[1].contabil, Fixo(150));
            EXPECT_EQ(tot.icms[2].contabil, Fixo(30));
            EXPECT_EQ(tot.icms[0].contabil, Fixo(7));   // code 04 kept apart
        } else {
            EXPECT_EQ(tot.icms[1].contabil, Fixo(187));
            EXPECT_EQ(tot.icms[1].imposto, Fixo(23));
        }
    }
    t.setIndiceAtivo(QStringLiteral("idxDiaC"));
    TabelasFiscaisDaExecucao().esvaziaTodas();
}

class LivroSaidaBanco : public ModulosBanco {
protected:
    void padf(const char *codigo, const char *op, QDate emissao, const char *cnpj, const char *valor)
    {
        outra().executa(QStringLiteral("insert into PADF (CODIGO, OPERACAO, MODELO, CFOP1, DTEMISSAO, CNPJ_CPF, "
                                       "CLIENTE, UF, VALOR, VRDESCONT, FLAG) values (?, ?, '01', '5.101', ?, ?, ?, 'CE', ?, 0, 1)"),
                        {codigo, op, emissao, cnpj, QStringLiteral("CLIENTE ") + QLatin1String(codigo),
                         QString::fromLatin1(valor)});
    }
    void item(const char *doc, const char *prod, const char *cfop, const char *valor, const char *aliq,
              const char *nipi = "0")
    {
        outra().executa(QStringLiteral("insert into PADFITEM (CODDF, CODPROD, QUANT, VRLIQ, VRBRUTO, CFOP, CODICMS, "
                                       "NBASEICMS, NICMS, CODIPI, BASEIPI, NIPI, FLAG) "
                                       "values (?, ?, 1, ?, ?, ?, '1', ?, ?, '1', ?, ?, 1)"),
                        {doc, prod, QString::fromLatin1(valor), QString::fromLatin1(valor), cfop,
                         QString::fromLatin1(valor), QString::fromLatin1(aliq),
                         QString::fromLatin1(nipi) == QLatin1String("0") ? QStringLiteral("0") : QString::fromLatin1(valor),
                         QString::fromLatin1(nipi)});
    }
    // Runs the dialog for the month and returns the previewed book.
    bool constroi(TFRelLvSaida &f, const char *comp, int folha, CapturaPrevia &previa)
    {
        f.MEdCompet->setText(QString::fromLatin1(comp));
        f.SEdPag->setValue(folha);
        f.BtnPesquisarClick();
        return previa.documentos.size() == 1;
    }
};

TEST_F(LivroSaidaBanco, CompetenciaInvalidaOuFutura)
{
    const std::pair<const char *, bool> casos[] = {
        {"05/2024", true}, {"12/2004", true}, {"06/2024", false}, {"13/2023", false}, {"  /    ", false}, {"", false}};
    for (const auto &[comp, ok] : casos)
        EXPECT_EQ(livro::CompetenciaValida(QString::fromLatin1(comp)), ok) << comp;
    CapturaPrevia previa;
    TFRelLvSaida f;
    f.MEdCompet->setText(QStringLiteral("06/2024"));
    f.BtnPesquisarClick();
    EXPECT_EQ(msgs.unica(), QStringLiteral("Competência atual inválida"));
    EXPECT_TRUE(previa.documentos.isEmpty());
}

TEST_F(LivroSaidaBanco, LivroDoMes)
{
    padf("000001", "03", QDate(2024, 4, 1), "11.111.111/0001-11", "300");
    item("000001", "P1", "5.101", "100", "17");
    item("000001", "P2", "5.101", "100", "12", "10");
    item("000001", "P3", "6.101", "100", "12", "10");
    padf("000002", "03", QDate(2024, 4, 30), "22.222.222/0001-22", "50");
    item("000002", "P1", "", "50", "17");
    padf("000003", "01", QDate(2024, 4, 10), "22.222.222/0001-22", "70");   // an entry
    item("000003", "P1", "1.101", "70", "17");
    padf("000004", "03", QDate(2024, 5, 1), "22.222.222/0001-22", "80");    // next month
    item("000004", "P1", "5.101", "80", "17");

    CapturaPrevia previa;
    TFRelLvSaida f;
    ASSERT_TRUE(constroi(f, "04/2024", 37, previa));
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(previa.textos(QStringLiteral("QRLblPag")).value(0), QStringLiteral("0037"));
    EXPECT_EQ(previa.textos(QStringLiteral("QRLblCompet")).value(0), QStringLiteral("Abril de 2024"));
    // Document 1: ICMS 12 % 5.101, 12 % 6.101, 17 % 5.101, then its two IPI lines; document 2.
    EXPECT_EQ(previa.textos(QStringLiteral("QRLblCodDF")),
              (QStringList{"000001", "", "", "", "", "000002"}));
    EXPECT_EQ(previa.textos(QStringLiteral("QRDBTxtICMS_IPI")),
              (QStringList{"ICMS", "ICMS", "ICMS", "IPI", "IPI", "ICMS"}));
    EXPECT_EQ(previa.textos(QStringLiteral("QRLblDiaC")), (QStringList{"01", "", "", "", "", "30"}));
    EXPECT_EQ(previa.textos(QStringLiteral("QRDBTxtCFOP")).value(5), QStringLiteral("5.101"));   // the document's
    EXPECT_EQ(previa.textos(QStringLiteral("QRLblVrContabilICMS")), QStringList{"370,00"});
    EXPECT_EQ(previa.textos(QStringLiteral("QRLblVrImpostICMS")), QStringList{"49,50"});
    // Each IPI line's book value: 110 + 110.
    EXPECT_EQ(previa.textos(QStringLiteral("QRLblVrContabilIPI")), QStringList{"220,00"});
    EXPECT_EQ(previa.textos(QStringLiteral("QRLblVrImpostIPI")), QStringList{"20,00"});
    // The dialog is ready for the next month; the book stays until it closes.
    EXPECT_EQ(f.SEdPag->value(), 1);
    EXPECT_EQ(TabelasFiscaisDaExecucao().CDSLvEntSaida->recordCount(), 6);
    f.BtnAband->click();
    EXPECT_EQ(TabelasFiscaisDaExecucao().CDSLvEntSaida->recordCount(), 0);
}

// A December with the longest values: the company's name of 60 characters, amounts of
// 9.999.999,99.  "Destino" and every other heading show whole, nothing runs over its
// neighbour or off the page.
TEST_F(LivroSaidaBanco, ValoresLongosCabemNaPagina)
{
    outra().executa(QStringLiteral("update EMPRESA set RAZAOSOC = ?"), {longo::EmpresaLonga()});
    padf("000001", "03", QDate(2023, 12, 28), "11.111.111/0001-11", "9999999.99");
    item("000001", "P1", "5.101", "9999999.99", "17", "10");

    CapturaPrevia previa;
    TFRelLvSaida f;
    ASSERT_TRUE(constroi(f, "12/2023", 1, previa));
    EXPECT_EQ(previa.textos(QStringLiteral("QRLblCompet")).value(0), QStringLiteral("Dezembro de 2023"));
    EXPECT_EQ(previa.textos(QStringLiteral("QRLblEmpRS")).value(0), longo::EmpresaLonga());
    EXPECT_EQ(previa.textos(QStringLiteral("QRLabel8")).value(0), QStringLiteral("Destino"));
    TFRLvSaida livro;
    const QStringList problemas = ConferePagina(livro).problemas(previa.documentos[0]);
    EXPECT_TRUE(problemas.isEmpty()) << problemas.join(QLatin1Char('\n')).toStdString();
}

TEST_F(LivroSaidaBanco, MesVazioComTotaisZerados)
{
    CapturaPrevia previa;
    TFRelLvSaida f;
    ASSERT_TRUE(constroi(f, "03/2024", 1, previa));
    EXPECT_TRUE(previa.textos(QStringLiteral("QRLblCodDF")).isEmpty());
    EXPECT_EQ(previa.textos(QStringLiteral("QRLblVrContabilICMS")), QStringList{"0,00"});
    EXPECT_EQ(previa.textos(QStringLiteral("QRLblVrContabilIPI")), QStringList{"0,00"});
    EXPECT_EQ(previa.textos(QStringLiteral("QRLblPag")), QStringList{"0001"});
}

// A document without any CFOP stops the book with a message naming it; nothing is previewed.
TEST_F(LivroSaidaBanco, DocumentoSemCFOPNomeado)
{
    padf("000009", "03", QDate(2024, 4, 3), "11.111.111/0001-11", "100");
    outra().executa(QStringLiteral("update PADF set CFOP1 = ' .   ' where CODIGO = '000009'"));
    item("000009", "P1", " .   ", "100", "17");
    CapturaPrevia previa;
    TFRelLvSaida f;
    f.MEdCompet->setText(QStringLiteral("04/2024"));
    f.BtnPesquisarClick();
    EXPECT_TRUE(previa.documentos.isEmpty());
    EXPECT_TRUE(msgs.unica().contains(QStringLiteral("000009")));
    EXPECT_EQ(TabelasFiscaisDaExecucao().CDSLvEntSaida->recordCount(), 0);
}

// The documents are booked as they are read: one without a CFOP after others were booked
// still stops the whole book (nothing previewed, the lines booked before taken away, one
// message naming it); once mended, the book holds every document and the bar went over
// each of them.
TEST_F(LivroSaidaBanco, SemCFOPDepoisDeOutrosJaLancados)
{
    padf("000001", "03", QDate(2024, 4, 1), "11.111.111/0001-11", "100");
    item("000001", "P1", "5.101", "100", "17");
    padf("000002", "03", QDate(2024, 4, 2), "22.222.222/0001-22", "50");
    item("000002", "P1", "5.101", "30", "17");
    item("000002", "P2", "6.101", "20", "12");
    padf("000003", "03", QDate(2024, 4, 3), "33.333.333/0001-33", "70");
    outra().executa(QStringLiteral("update PADF set CFOP1 = ' .   ' where CODIGO = '000003'"));
    item("000003", "P1", " .   ", "70", "17");
    padf("000004", "03", QDate(2024, 4, 4), "11.111.111/0001-11", "10");
    item("000004", "P3", "5.101", "10", "17");
    CapturaPrevia previa;
    TFRelLvSaida f;
    f.MEdCompet->setText(QStringLiteral("04/2024"));
    f.BtnPesquisarClick();
    EXPECT_TRUE(previa.documentos.isEmpty());
    EXPECT_TRUE(msgs.unica().contains(QStringLiteral("000003")));
    EXPECT_EQ(TabelasFiscaisDaExecucao().CDSLvEntSaida->recordCount(), 0);

    outra().executa(QStringLiteral("update PADFITEM set CFOP = '5.102' where CODDF = '000003'"));
    int barra = 0;
    QObject::connect(f.PBarTable, &QProgressBar::valueChanged, [&](int v) { barra = std::max(barra, v); });
    ASSERT_TRUE(constroi(f, "04/2024", 1, previa));
    EXPECT_EQ(msgs.textos().size(), 1);
    QStringList docs = previa.textos(QStringLiteral("QRLblCodDF"));
    docs.removeAll(QString());
    docs.removeDuplicates();
    EXPECT_EQ(docs, (QStringList{"000001", "000002", "000003", "000004"}));
    EXPECT_EQ(barra, 4);
}

} // namespace
} // namespace vx::teste
