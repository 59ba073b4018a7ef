// A disk that fills while a state file is written: the form says so in Portuguese, naming
// the file; the old file, the month's stored carry and the form's choices (month, folder,
// options) stay; no temporary is left.  A temporary that a killed run left is removed by the
// next run of that file, one that a running writer holds is not.

#include "core/controle.h"
#include "core/db/transacao.h"
#include "fiscal_files/dief.h"
#include "fiscal_files/sefaz_ce.h"
#include "fiscal_files/sisif.h"
#include "fiscal_files/sisif_regras.h"
#include "fiscal_files/test_sisif_comum.h"
#include "core/troca_arquivos.h"
#include "core/temporarios.h"
#include "support/disco_cheio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace vx::teste {
namespace {

class DiscoCheioRetornos : public BancoRetornos {
protected:
    void SetUp() override
    {
        BancoRetornos::SetUp();
        fixture();
        ins("update SOCD set CONDICAO = 'D', VALOR = 77 where Periodo = '202403'");
        ins("update CONTROLE set DIEFIPI = 'S', DIEFSUBST = 'N', DIEFFDI = 'N', DIEFFDIPERC = 0, DIEFFDIVENC = null");
        FModule->IBDSControle->close();
    }
    QString cheia() const { return QDir(pasta.path()).filePath(QStringLiteral("cheio")); }
    void antigo(const QString &nome)
    {
        QFile f(QDir(cheia()).filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ANTIGO\r\n");
    }
    QVariantList carry()
    {
        const auto l = outra().linhas(QStringLiteral("select Condicao, Valor from SOCD where Flag <> 3 and Periodo = '202403'"));
        return l.empty() ? QVariantList() : l.front();
    }
};

// The state returns through their forms, as the user runs them.
template <class Form>
void escolhe(Form &f, const QString &pasta)
{
    f.MEdMesAno->setText(QStringLiteral("03/2024"));
    f.RBtnMes->setChecked(true);
    f.ChBoxItens->setChecked(true);
    f.CBoxFinalidade->setCurrentIndex(1);
    f.DirListBoxDest->setText(pasta);
}

template <class Form>
void confereEscolhas(Form &f, const QString &pasta)
{
    EXPECT_EQ(f.MEdMesAno->text(), QStringLiteral("03/2024"));
    EXPECT_TRUE(f.RBtnMes->isChecked());
    EXPECT_TRUE(f.ChBoxItens->isChecked());
    EXPECT_EQ(f.CBoxFinalidade->currentIndex(), 1);
    EXPECT_EQ(f.DirListBoxDest->text(), pasta);
    EXPECT_TRUE(f.BtnGerar->isEnabled());
}

TEST_F(DiscoCheioRetornos, SisifEDiefDizemDiscoCheioEMantemArquivoSaldoEEscolhas)
{
    struct Caso {
        const char *nome;
        const char *arquivo;
        // Through the form; a refused run is checked to keep its choices (a run that ends
        // well starts the form anew).
        std::function<void(const QString &, bool recusada)> gera;
    };
    const Caso casos[] = {
        {"SISIF", "SISIF.TXT",
         [](const QString &p, bool recusada) {
             TFSISIF f;
             f.show();
             escolhe(f, p);
             f.BtnGerarClick();
             if (recusada)
                 confereEscolhas(f, p);
         }},
        {"DIEF", "DIEF.TXT",
         [](const QString &p, bool recusada) {
             TFDIEF f;
             f.show();
             escolhe(f, p);
             f.BtnGerarClick();
             if (recusada)
                 confereEscolhas(f, p);
         }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        DiscoCheio disco(cheia());
        ASSERT_TRUE(disco.montado()) << disco.motivo().toStdString();
        antigo(QString::fromLatin1(c.arquivo));
        disco.enche();
        msgs.limpa();
        c.gera(cheia(), true);
        const QString destino = QDir::toNativeSeparators(QDir(cheia()).filePath(QString::fromLatin1(c.arquivo)));
        EXPECT_EQ(msgs.unica(), QStringLiteral("Não foi possível gravar o arquivo \"%1\": o disco está cheio.\r\r"
                                               "O arquivo anterior e o saldo do ICMS do mês foram mantidos.")
                                    .arg(destino));
        EXPECT_EQ(le(QDir(cheia()).filePath(QString::fromLatin1(c.arquivo))), "ANTIGO\r\n");
        EXPECT_EQ(disco.arquivos(), QStringList{QString::fromLatin1(c.arquivo)});
        const QVariantList s = carry();
        ASSERT_EQ(s.size(), 2);
        EXPECT_EQ(s[0].toString(), "D");
        EXPECT_EQ(s[1].value<Fixo>(), Fixo(77));

        // Space again: the same choices make the file.
        disco.esvazia();
        msgs.limpa();
        c.gera(cheia(), false);
        EXPECT_TRUE(msgs.unica().contains(QStringLiteral("Arquivo pronto para teste no validador"))) << msgs.unica().toStdString();
        EXPECT_NE(le(QDir(cheia()).filePath(QString::fromLatin1(c.arquivo))), "ANTIGO\r\n");
        ins("update SOCD set CONDICAO = 'D', VALOR = 77 where Periodo = '202403'");
    }
}

TEST_F(DiscoCheioRetornos, SefazCeDizDiscoCheioEMantemOsArquivos)
{
    DiscoCheio disco(cheia());
    ASSERT_TRUE(disco.montado()) << disco.motivo().toStdString();
    antigo(QStringLiteral("Tabela.txt"));
    disco.enche();
    TFSEFAZ_CE f;
    f.show();
    f.MEdInicial->setText(QStringLiteral("03/2024"));
    f.MEdFinal->setText(QStringLiteral("03/2024"));
    f.SEdLayout->setValue(2);
    f.DirListBoxDest->setText(cheia());
    msgs.responde(BotaoMsg::Nao);
    f.BtnGerarClick();
    ASSERT_EQ(msgs.textos().size(), 2) << msgs.textos().join('|').toStdString();
    EXPECT_EQ(msgs.textos()[1], QStringLiteral("Não foi possível gravar o arquivo \"%1\": o disco está cheio.\r\r"
                                               "Nenhum arquivo foi substituído: os arquivos anteriores foram mantidos.")
                                    .arg(QDir::toNativeSeparators(QDir(cheia()).filePath(QStringLiteral("Tabela.txt")))));
    EXPECT_EQ(le(QDir(cheia()).filePath(QStringLiteral("Tabela.txt"))), "ANTIGO\r\n");
    EXPECT_EQ(disco.arquivos(), QStringList{QStringLiteral("Tabela.txt")});
    EXPECT_EQ(f.MEdInicial->text(), QStringLiteral("03/2024"));
    EXPECT_EQ(f.MEdFinal->text(), QStringLiteral("03/2024"));
    EXPECT_EQ(f.SEdLayout->value(), 2);
    EXPECT_EQ(f.DirListBoxDest->text(), cheia());
    EXPECT_TRUE(f.BtnGerar->isEnabled());
}

// What a killed run left ("~SISIF.TXT.xxxxxx.gerando") goes with the next run of that file;
// the temporary of a run still writing (its lock held), and other files, stay.
TEST_F(DiscoCheioRetornos, TemporarioDeExecucaoMortaSaiNaProxima)
{
    const QDir d(pasta.path());
    auto cria = [&](const QString &nome) {
        QFile f(d.filePath(nome));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("pedaço");
    };
    cria(QStringLiteral("~SISIF.TXT.a1B2c3.gerando"));     // killed
    cria(QStringLiteral("~SISIF.TXT.d4E5f6.gerando"));     // running: held
    cria(QStringLiteral("~DIEF.TXT.a1B2c3.gerando"));      // another file's
    cria(QStringLiteral("~SISIF.TXT.gerando"));            // not this pattern
    int trava = TravaArquivo(d.filePath(QStringLiteral("~SISIF.TXT.d4E5f6.gerando")));
    ASSERT_GE(trava, 0);
    const ResultadoRegraCom<sisif::Gerado> r = sisif::Gera(pedido(sisif::Remessa::Mes, true));
    EXPECT_TRUE(r.feito()) << r.mensagem.toStdString();
    QStringList ficaram = d.entryList(QDir::Files | QDir::Hidden);
    ficaram.sort();
    EXPECT_EQ(ficaram, (QStringList{"SISIF.TXT", "~DIEF.TXT.a1B2c3.gerando", "~SISIF.TXT.d4E5f6.gerando",
                                    "~SISIF.TXT.gerando"}));
    SoltaTrava(trava);
}

} // namespace
} // namespace vx::teste
