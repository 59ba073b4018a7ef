// DIEF.TXT from a database: the month of the fixture compared byte for byte with the file
// worked out by hand (tests/fiscal_files/dados/dief_mes.txt), the empty month and fortnight,
// a leap February, the cancelled document written only as DCE02, the failures that leave the
// old file and the stored carry untouched, and the form.

#include "core/db/conexao.h"
#include "fiscal_files/dief.h"
#include "fiscal_files/dief_regras.h"
#include "fiscal_files/test_sisif_comum.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <stdexcept>

namespace vx::teste {
namespace {

class DiefBanco : public BancoRetornos {
protected:
    void SetUp() override
    {
        BancoRetornos::SetUp();
        nomeArquivo = QStringLiteral("DIEF.TXT");
        ins("update CONTROLE set DIEFIPI = 'S', DIEFSUBST = 'N', DIEFFDI = 'N', DIEFFDIPERC = 0, DIEFFDIVENC = null");
        FModule->IBDSControle->close();
    }
    dief::Pedido pedidoDief(sisif::Remessa r, bool itens, QDate mes = QDate(2024, 3, 1))
    {
        dief::Pedido p;
        p.pasta = pasta.path();
        p.finalidade = QStringLiteral("01");
        p.motivo = QStringLiteral("01");
        p.remessa = r;
        p.mes = mes;
        p.itens = itens;
        return p;
    }
    QStringList tipos()
    {
        QStringList t;
        for (const QByteArray &l : arquivo().split('\n'))
            if (!l.isEmpty())
                t << QString::fromLatin1(l.left(l.startsWith("OCR") || l.startsWith("ODB") || l.startsWith("DED") ? 5 : 3));
        return t;
    }
};


TEST_F(DiefBanco, MesInteiroIgualAoArquivoCalculadoAMao)
{
    fixture();
    const ResultadoRegraCom<dief::Gerado> r = dief::Gera(pedidoDief(sisif::Remessa::Mes, true));
    ASSERT_TRUE(r.feito()) << r.mensagem.toStdString();
    const QByteArray esperado = le(CaminhoDados("dief_mes.txt"));
    const QByteArray obtido = arquivo();
    const QList<QByteArray> le1 = esperado.split('\n'), lo = obtido.split('\n');
    ASSERT_EQ(lo.size(), le1.size());
    for (int i = 0; i < le1.size(); ++i)
        EXPECT_EQ(lo[i], le1[i]) << "linha " << i + 1;
    EXPECT_EQ(obtido, esperado);
    EXPECT_TRUE(restos().isEmpty()) << restos().join(' ').toStdString();
    const QVariantList c = carry("202403");
    ASSERT_EQ(c.size(), 2);
    EXPECT_EQ(c[0].toString(), "C");
    EXPECT_EQ(c[1].value<Fixo>(), Fixo::deTexto("212,10"));
}

TEST_F(DiefBanco, PeriodosVaziosEFevereiroBissexto)
{
    struct Caso {
        const char *nome;
        sisif::Remessa remessa;
        QDate mes;
        QStringList tipos;
        const char *periodo;   // EMP positions 75-90
    } const casos[] = {
        {"primeira quinzena", sisif::Remessa::PrimeiraQuinzena, QDate(2024, 2, 1), {"EMP", "CTD", "FIM"}, "2024020120240215"},
        {"segunda quinzena bissexta", sisif::Remessa::SegundaQuinzena, QDate(2024, 2, 1), {"EMP", "CTD", "OCR91", "FIM"},
         "2024021620240229"},
        {"mês bissexto", sisif::Remessa::Mes, QDate(2024, 2, 1), {"EMP", "CTD", "OCR91", "FIM"}, "2024020120240229"},
        {"fevereiro comum", sisif::Remessa::Mes, QDate(2023, 2, 1), {"EMP", "CTD", "FIM"}, "2023020120230228"},
    };
    insere("SOCD", {"PERIODO", "COUTROS", "FLAG"}, {"202402", "1", 1});
    for (const Caso &c : casos) {
        const ResultadoRegraCom<dief::Gerado> r = dief::Gera(pedidoDief(c.remessa, true, c.mes));
        ASSERT_TRUE(r.feito()) << c.nome << ": " << r.mensagem.toStdString();
        EXPECT_EQ(tipos(), c.tipos) << c.nome;
        const QList<QByteArray> l = arquivo().split('\n');
        EXPECT_EQ(l[0].mid(74, 16), c.periodo) << c.nome;
        // FIM counts every line, itself included.
        EXPECT_EQ(l[c.tipos.size() - 1].mid(12, 10), QByteArray::number(c.tipos.size()).rightJustified(10, '0')) << c.nome;
    }
}

TEST_F(DiefBanco, CanceladoSoComoDCE02)
{
    fixture();
    const ResultadoRegraCom<dief::Gerado> r = dief::Gera(pedidoDief(sisif::Remessa::PrimeiraQuinzena, false));
    ASSERT_TRUE(r.feito()) << r.mensagem.toStdString();
    const QStringList t = tipos();
    EXPECT_EQ(t, (QStringList{"EMP", "CTD", "DOC", "PAR", "TOT", "DOC", "PAR", "REF", "TOT", "DOC", "PAR", "TOT", "DOC",
                              "PAR", "TOT", "CFC", "PAR", "TOT", "CFC", "PAR", "TOT", "DCE", "FIM"}));
    EXPECT_EQ(t.count("DCE"), 1);
    // The first fortnight stores no carry: the month's row keeps only the user's amounts.
    const QVariantList c = carry("202403");
    ASSERT_EQ(c.size(), 2);
    EXPECT_TRUE(c[0].isNull() || c[0].toString().isEmpty());
    EXPECT_TRUE(c[1].isNull());
}

// Cancelled documents among the others (one before them all, one with items, one after):
// each written once as DCE02, in the documents' order, after everything else, with its own
// AIDF form; the same lines with the items in the file as without them.
TEST_F(DiefBanco, CanceladosNaOrdemDosDocumentosComESemItens)
{
    fixture();
    const QStringList colPa{"CODIGO", "OPERACAO", "MODELO", "CFOP1", "DTEMISSAO", "CLIENTE", "UF", "CNPJ_CPF", "VALOR",
                            "SITUACAO", "FLAG"};
    for (const char *cod : {"000009", "000012"})
        insere("PADF", colPa, {cod, "08", "01", "5.101", QDate(2024, 3, 5), "CANCELADO", "CE", "22.333.444/0001-55", "10", "02", 1});
    const QStringList colAidf{"CODDF", "AIDFNUM", "AIDFANO", "SERIE", "FORMULARIO", "FLAG"};
    insere("AIDF", colAidf, {"000009", 7, 2005, "1", "000777", 1});
    insere("AIDF", colAidf, {"000012", 8, 2005, "1", "000888", 1});
    insere("PADFITEM", {"CODDF", "CODPROD", "PROD", "UNID", "QUANT", "VRLIQ", "CFOP", "SEQ", "FLAG"},
           {"000012", "SAP3", "SAPATO", "PR", "1", "10", "5.101", 1, 1});
    QList<QByteArray> linhas[2];
    for (const bool itens : {true, false}) {
        const ResultadoRegraCom<dief::Gerado> r = dief::Gera(pedidoDief(sisif::Remessa::PrimeiraQuinzena, itens));
        ASSERT_TRUE(r.feito()) << r.mensagem.toStdString();
        QList<QByteArray> dce;
        for (const QByteArray &l : arquivo().split('\n'))
            if (l.startsWith("DCE"))
                dce << l;
        const QStringList t = tipos();
        ASSERT_GE(t.size(), 4);
        EXPECT_EQ(t.mid(t.size() - 4), (QStringList{"DCE", "DCE", "DCE", "FIM"})) << itens;
        ASSERT_EQ(dce.size(), 3) << itens;
        EXPECT_EQ(dce[0].mid(6, 10), "0000000777") << itens;
        EXPECT_EQ(dce[2].mid(6, 10), "0000000888") << itens;
        EXPECT_EQ(dce[0].mid(5, 1), "2");
        linhas[itens ? 0 : 1] = dce;
    }
    EXPECT_EQ(linhas[0], linhas[1]);
}

// A unit other than the standard ones is asked of the database once per generation, not once
// or twice per item: five more items in dozens add no command to the generation.
TEST_F(DiefBanco, UnidadeLidaUmaVezPorGeracao)
{
    fixture();
    int comandos = 0;
    db::GanchoComando anterior = db::InstalaAntesDoComando([&comandos] { ++comandos; });
    struct Restaura {
        db::GanchoComando &g;
        ~Restaura() { db::InstalaAntesDoComando(std::move(g)); }
    } restaura{anterior};
    // A first generation opens what the next ones find open: the second and third are compared.
    int porRodada[3] = {};
    for (int rodada = 0; rodada < 3; ++rodada) {
        if (rodada == 2)
            for (int i = 0; i < 5; ++i)
                insere("MPDFITEM", {"CODDF", "CODFORNEC", "MODELO", "CODPROD", "PROD", "UNID", "QUANT", "VRBRUTO", "VRLIQ",
                                    "CFOP", "CODICMS", "NBASEICMS", "NICMS", "SEQ", "FLAG"},
                       {"0000000101", 5, "01", QStringLiteral("D%1").arg(i), "SOLADO", "DZ", "1", "6", "6", "1.101", "01", "0",
                        "0", 100 + i, 1});
        comandos = 0;
        const ResultadoRegraCom<dief::Gerado> r = dief::Gera(pedidoDief(sisif::Remessa::PrimeiraQuinzena, true));
        ASSERT_TRUE(r.feito()) << r.mensagem.toStdString();
        porRodada[rodada] = comandos;
        EXPECT_EQ(arquivo().count("\nPRDD"), rodada == 2 ? 5 : 0) << rodada;
    }
    EXPECT_GT(porRodada[1], 0);
    EXPECT_EQ(porRodada[2], porRodada[1]);
}

TEST_F(DiefBanco, FalhasDeixamArquivoETransporteComoEstavam)
{
    fixture();
    falhasDeixamArquivoETransporte(
        [this](const fixo::Progresso &p) -> ResultadoRegra { return dief::Gera(pedidoDief(sisif::Remessa::Mes, true), p); }, 6,
        "PADFITEM", "SAP1");
}

TEST_F(DiefBanco, FormularioGeraEGuardaAPasta)
{
    TFDIEF f;
    f.show();
    EXPECT_EQ(f.MEdMesAno->text(), "05/2024");
    EXPECT_EQ(f.CBoxMotivo->currentIndex(), 0);
    f.MEdMesAno->setText(QStringLiteral("13/2024"));
    EXPECT_FALSE(f.MEdMesAnoExit());
    EXPECT_EQ(msgs.unica(), QString::fromUtf8("Data inválida."));
    msgs.limpa();
    f.MEdMesAno->setText(QStringLiteral("02/2024"));
    f.DirListBoxDest->setText(pasta.path());
    f.BtnGerarClick();
    EXPECT_EQ(msgs.unica(), QLatin1Char('"') + QDir::toNativeSeparators(QDir(pasta.path()).filePath("DIEF.TXT")) +
                                QStringLiteral("\"\n\nArquivo pronto para teste no validador"));
    EXPECT_EQ(Controle::TextoDoControle(QStringLiteral("DIEFDest")), pasta.path());
    EXPECT_TRUE(f.BtnGerar->isEnabled());
    EXPECT_EQ(tipos(), (QStringList{"EMP", "CTD", "FIM"}));
}


// An issued document without an operation code is not cancelled: written as DOC, not DCE02.
TEST_F(DiefBanco, DocumentoSemOperacaoNaoEhCancelado)
{
    insere("PADF", {"CODIGO", "MODELO", "CFOP1", "DTEMISSAO", "CLIENTE", "UF", "CNPJ_CPF", "VALOR", "FLAG"},
           {"000012", "01", "5.101", QDate(2024, 3, 20), "CLIENTE", "CE", "1", "10", 1});
    const ResultadoRegraCom<dief::Gerado> r = dief::Gera(pedidoDief(sisif::Remessa::SegundaQuinzena, false));
    ASSERT_TRUE(r.feito()) << r.mensagem.toStdString();
    EXPECT_EQ(tipos(), (QStringList{"EMP", "CTD", "DOC", "PAR", "TOT", "FIM"}));
}

} // namespace

} // namespace vx::teste
