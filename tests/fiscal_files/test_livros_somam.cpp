// The books add up: a month worked out by hand whose freight is spread over the items.  An
// exit and an entry document of three items of 100,00 and freight of 10,00 each: every item
// carries 3,3333... of freight, so each line is printed in cents with the rounding remainder on
// the largest line (103,34 + 103,33 + 103,33), the lines of each document add up to its own
// stored total (310,00), and every total and group total of the exit, entry and assessment
// books is the sum of the printed lines above it.

#include "core/db/conexao.h"
#include "core/db/fixo.h"
#include "core/test_modulos_comum.h"
#include "fiscal_files/apuracao.h"
#include "fiscal_files/livro_entrada.h"
#include "fiscal_files/livro_linhas.h"
#include "fiscal_files/livro_saida.h"
#include "support/captura_previa.h"

#include <QLineEdit>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace vx::teste {
namespace {

Fixo valorImpresso(const QString &t)
{
    return Fixo::deTexto(t);   // "1.234,56": "." the thousands separator
}

Fixo soma(const QStringList &textos)
{
    Fixo s;
    for (const QString &t : textos)
        if (!t.trimmed().isEmpty())
            s += valorImpresso(t);
    return s;
}

TEST(RateioCentavos, RestoNaMaiorLinha)
{
    std::vector<Fixo> v{Fixo::deTexto("103,3333"), Fixo::deTexto("103,3333"), Fixo::deTexto("103,3334")};
    livro::RateiaCentavos(v);
    EXPECT_EQ(v, (std::vector<Fixo>{Fixo::deTexto("103,33"), Fixo::deTexto("103,33"), Fixo::deTexto("103,34")}));
    std::vector<Fixo> w{Fixo::deTexto("0,005"), Fixo::deTexto("0,005"), Fixo::deTexto("0,005")};
    livro::RateiaCentavos(w);   // 0,015 is 0,02 in all: each 0,01 would make 0,03
    EXPECT_EQ(w[0] + w[1] + w[2], Fixo::deTexto("0,02"));
}

class LivrosSomam : public ModulosBanco {
protected:
    void SetUp() override
    {
        ModulosBanco::SetUp();
        outra().executa(QStringLiteral("update CONTROLE set DFEDEC = 2, DIEFREGIME = '01'"));
        FModule->IBDSControle->close();
        documento("000001", "03", {"5.101", "5.102", "6.101"});
        documento("000002", "01", {"1.101", "1.102", "2.101"});
    }
    // Three items of 100,00 under three CFOPs, freight 10,00 paid by the addressee.
    void documento(const char *codigo, const char *op, const QStringList &cfops)
    {
        outra().executa(QStringLiteral("insert into PADF (CODIGO, OPERACAO, MODELO, CFOP1, DTEMISSAO, CNPJ_CPF, CLIENTE, UF, "
                                       "VALOR, VRDESCONT, VRFRETE, FRETE, NBASEICMS, NVRICMS, FLAG) "
                                       "values (?, ?, '01', ?, ?, ?, 'CLIENTE', 'CE', 300, 0, 10, 1, 300, 51, 1)"),
                        {codigo, op, cfops[0], QDate(2024, 4, 10), QStringLiteral("1%1").arg(QLatin1String(codigo))});
        int n = 0;
        for (const QString &cfop : cfops)
            outra().executa(QStringLiteral("insert into PADFITEM (CODDF, CODPROD, QUANT, VRLIQ, VRBRUTO, CFOP, CODICMS, "
                                           "NBASEICMS, NICMS, FLAG) values (?, ?, 1, 100, 100, ?, '1', 100, 17, 1)"),
                            {codigo, QStringLiteral("P%1").arg(++n), cfop});
    }
};

TEST_F(LivrosSomam, MesComFreteRateadoSomaNosTresLivros)
{
    const QStringList linhasDoc{"103,34", "103,33", "103,33"};
    {
        CapturaPrevia previa;
        TFRelLvSaida f;
        f.MEdCompet->setText(QStringLiteral("04/2024"));
        f.BtnPesquisarClick();
        ASSERT_EQ(previa.documentos.size(), 1);
        const QStringList linhas = previa.textos(QStringLiteral("QRLblVrContabil"));
        EXPECT_EQ(linhas, linhasDoc);
        EXPECT_EQ(soma(linhas), Fixo(310));   // the document's own total: 300 + 10 of freight
        EXPECT_EQ(previa.textos(QStringLiteral("QRLblVrContabilICMS")), QStringList{"310,00"});
        EXPECT_EQ(soma(previa.textos(QStringLiteral("QRDBTxtVrBaseICMS_IPI"))),
                  valorImpresso(previa.textos(QStringLiteral("QRLblVrBaseICMS")).value(0)));
    }
    {
        CapturaPrevia previa;
        TFRelLvEnt f;
        f.MEdCompet->setText(QStringLiteral("04/2024"));
        f.BtnPesquisarClick();
        ASSERT_EQ(previa.documentos.size(), 1);
        const QStringList linhas = previa.textos(QStringLiteral("QRLblVrContabil"));
        EXPECT_EQ(linhas, linhasDoc);
        EXPECT_EQ(previa.textos(QStringLiteral("QRLblVrContabilICMS1")), QStringList{"310,00"});
    }
    {
        CapturaPrevia previa;
        TFRelLvApura f;
        f.MEdCompet->setText(QStringLiteral("04/2024"));
        f.BtnPesquisarClick();
        ASSERT_EQ(previa.documentos.size(), 1);
        for (const char *lado : {"E", "S"}) {
            SCOPED_TRACE(lado);
            const bool entrada = QLatin1String(lado) == QLatin1String("E");
            const QStringList linhas = previa.textos(QStringLiteral("QRDBTxtVrContabil") + QLatin1String(lado));
            EXPECT_EQ(linhas, linhasDoc);
            // The group of the state: its two rows; the total: all three.
            const QString g1 = entrada ? QStringLiteral("1") : QStringLiteral("5");
            const QString g2 = entrada ? QStringLiteral("2") : QStringLiteral("6");
            const QString tot = entrada ? QStringLiteral("Ent") : QStringLiteral("Saida");
            EXPECT_EQ(previa.textos(QStringLiteral("QRLblVrContabil") + g1), QStringList{"206,67"});
            EXPECT_EQ(previa.textos(QStringLiteral("QRLblVrContabil") + g2), QStringList{"103,33"});
            EXPECT_EQ(previa.textos(QStringLiteral("QRLblVrContabil") + tot), QStringList{"310,00"});
            EXPECT_EQ(soma(linhas), Fixo(310));
        }
    }
}

} // namespace
} // namespace vx::teste
