// SISIF.TXT from a database: the whole month of a small fixture compared byte for byte with
// the file worked out by hand (tests/fiscal_files/dados/sisif_mes.txt), the empty
// fortnight and month, the carry stored with the file, and the failures that must leave the
// old file and the stored carry untouched (a failure half-way, a zero fiscal unit, a unit
// without a factor).  Also the form: its checks, its final message and its folder.

#include "core/controle.h"
#include "core/db/conexao.h"
#include "fiscal_files/sisif.h"
#include "fiscal_files/sisif_regras.h"
#include "core/test_modulos_comum.h"
#include "fiscal_files/test_sisif_comum.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace vx::teste {
namespace {

using SisifBanco = BancoRetornos;

// Every line of a file: 300 characters, CR LF, numbered from 1.
void confereLinhas(const QByteArray &bytes, int quantas)
{
    const QList<QByteArray> linhas = bytes.split('\n');
    ASSERT_EQ(linhas.size(), quantas + 1);   // the last split is empty
    for (int i = 0; i < quantas; ++i) {
        EXPECT_EQ(linhas[i].size(), 301) << i;
        EXPECT_TRUE(linhas[i].endsWith('\r')) << i;
        EXPECT_EQ(linhas[i].mid(292, 8), QByteArray::number(i + 1).rightJustified(8, '0')) << i;
    }
}

} // namespace

TEST_F(SisifBanco, MesInteiroIgualAoArquivoCalculadoAMao)
{
    fixture();
    const ResultadoRegraCom<sisif::Gerado> r = sisif::Gera(pedido(sisif::Remessa::Mes, true));
    ASSERT_TRUE(r.feito()) << r.mensagem.toStdString();
    const QByteArray esperado = le(CaminhoDados("sisif_mes.txt"));
    const QByteArray obtido = arquivo();
    const QList<QByteArray> le1 = esperado.split('\n'), lo = obtido.split('\n');
    ASSERT_EQ(lo.size(), le1.size());
    for (int i = 0; i < le1.size(); ++i)
        EXPECT_EQ(lo[i], le1[i]) << "linha " << i + 1;
    EXPECT_EQ(obtido, esperado);
    confereLinhas(obtido, 37);
    EXPECT_EQ(r.valor.linhas, 37);
    EXPECT_TRUE(restos().isEmpty()) << restos().join(' ').toStdString();
    // The month's carry: a credit of 212,10 (prior credit 50 and the other credits in).
    const QVariantList c = carry("202403");
    ASSERT_EQ(c.size(), 2);
    EXPECT_EQ(c[0].toString(), "C");
    EXPECT_EQ(c[1].value<Fixo>(), Fixo::deTexto("212,10"));
}

TEST_F(SisifBanco, RemessasVaziasTemSeisEDezLinhas)
{
    struct Caso {
        sisif::Remessa remessa;
        QStringList codigos;
    } const casos[] = {
        {sisif::Remessa::PrimeiraQuinzena, {"10", "11", "20", "21", "95", "99"}},
        {sisif::Remessa::Mes, {"10", "11", "20", "21", "86", "87", "88", "90", "95", "99"}},
    };
    for (const Caso &c : casos) {
        const ResultadoRegraCom<sisif::Gerado> r = sisif::Gera(pedido(c.remessa, false));
        ASSERT_TRUE(r.feito()) << r.mensagem.toStdString();
        const QByteArray b = arquivo();
        confereLinhas(b, c.codigos.size());
        QStringList obtidos;
        for (const QByteArray &l : b.split('\n'))
            if (!l.isEmpty())
                obtidos << QString::fromLatin1(l.left(2));
        EXPECT_EQ(obtidos, c.codigos);
        const QList<QByteArray> linhas = b.split('\n');
        const int n = c.codigos.size();
        EXPECT_EQ(linhas[n - 2].mid(11, 10), QByteArray::number(n - 3).rightJustified(10, '0'));   // 95: its number less 2
        EXPECT_EQ(linhas[n - 1].mid(2, 10), QByteArray::number(n).rightJustified(10, '0'));       // 99 counts itself
        // No transmitter, accountant or city: kinds 1 and 2 and "XXXXX".
        EXPECT_EQ(linhas[0].mid(22, 1), "1");
        EXPECT_EQ(linhas[1].mid(90, 5), "XXXXX");
        EXPECT_EQ(linhas[3].mid(22, 1), "2");
        EXPECT_EQ(linhas[3].mid(166, 5), "XXXXX");
        EXPECT_EQ(linhas[2].mid(166, 5), "01389");
    }
    // The first fortnight leaves the carry alone; the month wrote none (nothing to carry).
    EXPECT_TRUE(carry("202403").isEmpty());
}

TEST_F(SisifBanco, SegundaQuinzenaEscreveSoDocumentosDoDia16EmDiante)
{
    fixture();
    const ResultadoRegraCom<sisif::Gerado> r = sisif::Gera(pedido(sisif::Remessa::SegundaQuinzena, false));
    ASSERT_TRUE(r.feito()) << r.mensagem.toStdString();
    QStringList obtidos;
    for (const QByteArray &l : arquivo().split('\n'))
        if (!l.isEmpty())
            obtidos << QString::fromLatin1(l.left(2));
    // Every document is before the 16th; the balance still covers the whole month.
    EXPECT_EQ(obtidos, (QStringList{"10", "11", "20", "21", "86", "87", "88", "90", "95", "99"}));
    EXPECT_EQ(arquivo().split('\n')[2].mid(193, 16), "2024031620240331");
    EXPECT_EQ(carry("202403")[1].value<Fixo>(), Fixo::deTexto("212,10"));
}

TEST_F(SisifBanco, FalhasDeixamArquivoETransporteComoEstavam)
{
    fixture();
    // The run breaks after the received documents were written.
    falhasDeixamArquivoETransporte(
        [this](const fixo::Progresso &p) -> ResultadoRegra { return sisif::Gera(pedido(sisif::Remessa::Mes, true), p); }, 7,
        "MPDFITEM", "P8");
}

TEST_F(SisifBanco, FormularioConfereGeraEGuardaAPasta)
{
    TFSISIF f;
    f.show();
    EXPECT_EQ(f.MEdMesAno->text(), "05/2024");
    EXPECT_TRUE(f.RBtnMes->isChecked());
    EXPECT_EQ(f.CBoxFinalidade->currentIndex(), 0);

    // A month after the current one is refused when the field is left.
    f.MEdMesAno->setText(QStringLiteral("06/2024"));
    EXPECT_FALSE(f.MEdMesAnoExit());
    EXPECT_EQ(msgs.unica(), QString::fromUtf8("Data não pode ser superior a data do sistema."));
    msgs.limpa();

    f.MEdMesAno->setText(QStringLiteral("03/2024"));
    f.RBtnQuinzena1->setChecked(true);
    f.DirListBoxDest->setText(pasta.path());
    f.BtnGerarClick();
    EXPECT_EQ(msgs.unica(), QLatin1Char('"') + QDir::toNativeSeparators(QDir(pasta.path()).filePath("SISIF.TXT")) +
                                QStringLiteral("\"\n\nArquivo pronto para teste no validador"));
    EXPECT_EQ(Controle::TextoDoControle(QStringLiteral("SISIFDest")), pasta.path());
    EXPECT_TRUE(f.BtnGerar->isEnabled());
    EXPECT_TRUE(f.RBtnMes->isChecked());   // reset for another run
    confereLinhas(arquivo(), 6);

    // A failure tells the user and leaves the button working.
    msgs.limpa();
    ins("update CONTROLE set UFIRUF = 0");
    FModule->IBDSControle->close();
    f.MEdMesAno->setText(QStringLiteral("03/2024"));
    f.DirListBoxDest->setText(pasta.path());
    f.BtnGerarClick();
    EXPECT_TRUE(msgs.unica().contains(QStringLiteral("UFIRUF")));
    EXPECT_TRUE(f.BtnGerar->isEnabled());
    confereLinhas(arquivo(), 6);
}

} // namespace vx::teste

namespace vx::teste {

// An issued document without an operation code is not cancelled: it has its party line.
TEST_F(SisifBanco, DocumentoSemOperacaoNaoEhCancelado)
{
    insere("PADF", {"CODIGO", "MODELO", "CFOP1", "DTEMISSAO", "CLIENTE", "UF", "CNPJ_CPF", "VALOR", "FLAG"},
           {"000012", "01", "5.101", QDate(2024, 3, 20), "CLIENTE", "CE", "1", "10", 1});
    const ResultadoRegraCom<sisif::Gerado> r = sisif::Gera(pedido(sisif::Remessa::SegundaQuinzena, false));
    ASSERT_TRUE(r.feito()) << r.mensagem.toStdString();
    QStringList obtidos;
    for (const QByteArray &l : arquivo().split('\n'))
        if (!l.isEmpty())
            obtidos << QString::fromLatin1(l.left(2));
    EXPECT_EQ(obtidos, (QStringList{"10", "11", "20", "21", "40", "62", "66", "69", "86", "87", "88", "90", "95", "99"}));
}

} // namespace vx::teste
