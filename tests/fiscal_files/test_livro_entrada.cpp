// The book of entries on a database: every kind of entry document of the month, parties
// numbered by name and their numbers on the lines, totals by code with the other codes on a
// line of their own, the parties on a new page, and an empty month.

#include "core/db/campo.h"
#include "core/db/conexao.h"
#include "core/test_modulos_comum.h"
#include "fiscal_files/livro_entrada.h"
#include "fiscal_files/tabelas_fiscais.h"
#include "support/captura_previa.h"
#include "support/confere_pagina.h"
#include "support/valores_longos.h"

#include <QLineEdit>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace vx::teste {
namespace {

class LivroEntradaBanco : public ModulosBanco {
protected:
    void mpdf(const char *codigo, int fornec, const char *nome, const char *cnpj, QDate ent, const char *codIcms,
              const char *valor, const char *op = "02")
    {
        outra().executa(QStringLiteral("insert into MPDF (CODIGO, OPERACAO, MODELO, CFOP, DTEMISSAO, DTENT, CODFORNEC, "
                                       "FORNEC, UF, CNPJ_CPF, CGF, CODICMS, NBASEICMS, NVRICMS, VALOR, VRDESCONT, ITEM, "
                                       "SERIE, FLAG) values (?, ?, '01', '1.101', ?, ?, ?, ?, 'CE', ?, '06.1', ?, ?, ?, ?, 0, "
                                       "'N', '1', 1)"),
                        {codigo, op, ent.addDays(-2), ent, fornec, nome, cnpj, codIcms, QString::fromLatin1(valor),
                         QStringLiteral("0"), QString::fromLatin1(valor)});
    }
    void conta(const char *tabela, const char *data, const char *codigo, const char *cnpj, const char *nome, QDate dia,
               const char *valor)
    {
        outra().executa(QStringLiteral("insert into %1 (CODIGO, CFOP, FORNEC, UF, CNPJ_CPF, DTEMISSAO, %2, VALOR, "
                                       "BASEICMS, VRICMS, FLAG) values (?, '1.253', ?, 'CE', ?, ?, ?, ?, ?, ?, 1)")
                            .arg(QLatin1String(tabela), QLatin1String(data)),
                        {codigo, nome, cnpj, dia.addDays(-20), dia, QString::fromLatin1(valor),
                         QString::fromLatin1(valor), QStringLiteral("0")});
    }
};

TEST_F(LivroEntradaBanco, LivroEParticipantesNumerados)
{
    mpdf("000010", 2, "BETA LTDA", "22.222.222/0001-22", QDate(2024, 4, 3), "1", "100");
    mpdf("000011", 1, "ALFA LTDA", "11.111.111/0001-11", QDate(2024, 4, 3), "4", "40");    // code 04
    mpdf("000012", 1, "ALFA LTDA", "11.111.111/0001-11", QDate(2024, 4, 5), "2", "60", "01");  // not an entry
    mpdf("000013", 1, "ALFA LTDA", "11.111.111/0001-11", QDate(2024, 5, 1), "1", "70");   // next month
    // An energy bill booked on the 20th, issued in March.
    conta("ELET", "DTCONT", "000010", "33.333.333/0001-33", "CIA ENERGIA", QDate(2024, 4, 20), "250");

    CapturaPrevia previa;
    TFRelLvEnt f;
    f.MEdCompet->setText(QStringLiteral("04/2024"));
    f.SEdPag->setValue(5);
    f.BtnPesquisarClick();
    ASSERT_EQ(previa.documentos.size(), 1);
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(QLatin1Char('|')).toStdString();
    // Lines by day then number: Beta's and Alfa's on the 3rd, the bill on the 20th.
    EXPECT_EQ(previa.textos(QStringLiteral("QRLblCodDF")), (QStringList{"000010", "000011", "000010"}));
    EXPECT_EQ(previa.textos(QStringLiteral("QRLblCodCNPJ")), (QStringList{"2", "1", "3"}));
    EXPECT_EQ(previa.textos(QStringLiteral("QRLblEspecie")), (QStringList{"NF1", "NF1", "DF Elet"}));
    EXPECT_EQ(previa.textos(QStringLiteral("QRLblDiaC")), (QStringList{"03", "03", "20"}));
    // Parties by name, numbered, on a page of their own.
    EXPECT_EQ(previa.textos(QStringLiteral("QRDBTxtNome")),
              (QStringList{"ALFA LTDA", "BETA LTDA", "CIA ENERGIA"}));
    EXPECT_EQ(previa.textos(QStringLiteral("QRDBTxtCodCNPJ")), (QStringList{"1", "2", "3"}));
    ASSERT_EQ(previa.documentos[0].quantidadePaginas(), 2);
    EXPECT_EQ(previa.textos(QStringLiteral("QRLblPag")), (QStringList{"0005", "0006"}));
    EXPECT_EQ(previa.textos(QStringLiteral("QRLabelPart2")), QStringList{"Emitente do Documento Fiscal"});
    // Totals: code 01 holds Beta's 100 and the bill's 250; the code 04 line is not lost.
    EXPECT_EQ(previa.textos(QStringLiteral("QRLblVrContabilICMS1")), QStringList{"350,00"});
    EXPECT_EQ(previa.textos(QStringLiteral("QRLblVrContabilICMS2")), QStringList{"0,00"});
    EXPECT_EQ(previa.textos(QStringLiteral("QRLblVrContabilICMSOutros")), QStringList{"40,00"});
}

TEST_F(LivroEntradaBanco, MesVazio)
{
    CapturaPrevia previa;
    TFRelLvEnt f;
    f.MEdCompet->setText(QStringLiteral("03/2024"));
    f.BtnPesquisarClick();
    ASSERT_EQ(previa.documentos.size(), 1);
    EXPECT_TRUE(previa.textos(QStringLiteral("QRLblCodDF")).isEmpty());
    EXPECT_EQ(previa.textos(QStringLiteral("QRLblVrContabilICMS1")), QStringList{"0,00"});
    EXPECT_EQ(previa.textos(QStringLiteral("QRLblVrOutrosIPI3")), QStringList{"0,00"});
    EXPECT_EQ(previa.textos(QStringLiteral("QRLabelPart2")).size(), 1);
}

// A December with the longest values a company has: its name of 60 characters, a supplier's
// name that fills the column, amounts of 9.999.999,99.  Every heading shows whole (those
// wider than their column on two lines), nothing runs over its neighbour or off the page.
TEST_F(LivroEntradaBanco, ValoresLongosCabemNaPagina)
{
    outra().executa(QStringLiteral("update EMPRESA set RAZAOSOC = ?"), {longo::EmpresaLonga()});
    mpdf("000010", 2, "X", "22.222.222/0001-22", QDate(2023, 12, 28), "1", "9999999.99");
    outra().executa(QStringLiteral("update MPDF set FORNEC = ?, NBASEICMS = ?, NVRICMS = ?"),
                    {longo::TextoLongo(40), QStringLiteral("9999999.99"), QStringLiteral("999999.99")});

    CapturaPrevia previa;
    TFRelLvEnt f;
    f.MEdCompet->setText(QStringLiteral("12/2023"));
    f.BtnPesquisarClick();
    ASSERT_EQ(previa.documentos.size(), 1);
    EXPECT_EQ(previa.textos(QStringLiteral("QRLblCompet")).value(0), QStringLiteral("Dezembro de 2023"));
    EXPECT_EQ(previa.textos(QStringLiteral("QRLblVrContabil")).value(0), QStringLiteral("9.999.999,99"));
    // The narrow columns' headings on two lines.
    EXPECT_EQ(previa.textos(QStringLiteral("QRLabel2")).value(0), QStringLiteral("Dia\nEnt."));
    EXPECT_EQ(previa.textos(QStringLiteral("QRLabel4")).value(0), QStringLiteral("Série\nSubSérie"));
    EXPECT_EQ(previa.textos(QStringLiteral("QRLabel6")).value(0), QStringLiteral("Data do\nDocument."));
    EXPECT_EQ(previa.textos(QStringLiteral("QRLabel8")).value(0), QStringLiteral("UF\nOrig."));
    EXPECT_EQ(previa.textos(QStringLiteral("QRLabel9")).value(0), QStringLiteral("Valor Contábil"));
    TFRLvEnt livro;
    const QStringList problemas = ConferePagina(livro).problemas(previa.documentos[0]);
    EXPECT_TRUE(problemas.isEmpty()) << problemas.join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace vx::teste
