// A company's first day: the database made as ./run.sh makes it on a first run (the new
// company's settings file written by vorelix-config, then vorelix-newdb with it) works at
// once, with no SQL on the settings: SISIF and DIEF are generated, the lot menus show and a
// lot is made, and a fiscal document is entered with a CFOP of the file.  Without the file
// (the plain seed), the refusals name what to fill.

#include "core/controle.h"
#include "core/db/conexao.h"
#include "core/menus/menus_modulos.h"
#include "core/menus/menus_principais.h"
#include "core/modulos/modulos.h"
#include "core/relogio.h"
#include "core/usecundaria_dados.h"
#include "fiscal_files/dief.h"
#include "fiscal_files/sisif.h"
#include "fiscal_issued/padf_inc_form.h"
#include "fiscal_issued/tfcfop.h"
#include "sales/lote_forms.h"
#include "core/test_modulos_comum.h"
#include "support/banco_teste.h"
#include "support/dialogos_teste.h"
#include "support/gravador_mensagens.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vx::teste {
namespace {

int rodaFerramentaPE(const QString &nome, const QStringList &args, QString *erro)
{
    QProcess p;
    p.start(PastaProgramas() + QLatin1Char('/') + nome, args);
    if (!p.waitForFinished(180000))
        return -1;
    *erro = QString::fromUtf8(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

QLineEdit *campoPE(QWidget &f, const char *nome)
{
    QLineEdit *e = f.findChild<QLineEdit *>(QString::fromLatin1(nome));
    EXPECT_NE(e, nullptr) << nome;
    return e;
}

// The business data of the day (a client and an order), typed by other forms in real life;
// the settings are the file's.
void dadosDoDiaPE(db::Conexao &con)
{
    con.executa("insert into CLIENTE (CODIGO, NOME, ENDER, BAIRRO, CIDADE, UF, CEP, PJ, CNPJ, CGF, FLAG) "
                "values (3, 'CALCADOS DO CLIENTE LTDA', 'RUA A, 10', 'CENTRO', 'FORTALEZA', 'CE', '60.000-000', 'Sim', "
                "'12.345.678/0001-95', '06.123.456-7', 1)");
    con.executa("insert into PAPED (CODIGO, DTPEDIDO, GRADE, CODCLIENTE, CLIENTE, VRBRUTO, VRLIQ, PGTO, FLAG) "
                "values ('1', '2024-05-17', 'Sim', 3, 'CALCADOS DO CLIENTE LTDA', 100, 100, '30 DIAS', 1)");
    con.executa("insert into PAPEDITEM (CODPED, CODPROD, PROD, CODCOR, CODTIPO, GRADE, VRLIQ, VRBRUTO, UNID, QTGRADE, QT1, FLAG) "
                "values ('1', 'P1', 'SAPATO P1', '001', '001', 'G1', 50, 50, 'PR', 1, 2, 1)");
}

class PrimeiraExecucao : public ::testing::Test {
protected:
    void abreModulos(const QString &banco)
    {
        CriaModulos();
        FModule->Conecta(banco, QStringLiteral("masterkey"));
        UsuarioAtual = QStringLiteral("SUPERVISOR");
        InstalaRelogio([] { return QDateTime(QDate(2024, 5, 17), QTime(10, 30, 15)); });
    }
    void TearDown() override
    {
        DestroiModulos();
        InstalaRelogio({});
        UsuarioAtual.clear();
    }
    GravadorMensagens msgs;
};

TEST_F(PrimeiraExecucao, BancoFeitoComOArquivoDeConfiguracoesTrabalhaNoPrimeiroDia)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath("configuracao-empresa.ini");
    const QString banco = pasta.filePath("dados/VORELIX.FDB");
    ASSERT_TRUE(QDir().mkpath(pasta.filePath("dados")));
    QString erro;
    ASSERT_EQ(rodaFerramentaPE("vorelix-config", {"--modelo", arquivo}, &erro), 0) << erro.toStdString();
    ASSERT_EQ(rodaFerramentaPE("vorelix-newdb", {banco, "--configuracao", arquivo}, &erro), 0) << erro.toStdString();
    {
        db::Conexao con;
        con.conecta(banco, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        dadosDoDiaPE(con);
    }
    abreModulos(banco);

    // The lot menus show.
    MenusPrincipais menus;
    menus.ConfiguraMenu(LeConfigMenu(), AcessoMenu::total());
    EXPECT_TRUE(menus.alcancavel(QStringLiteral("MenuPAPedidoLote")));
    EXPECT_TRUE(menus.alcancavel(QStringLiteral("MenuPAOutrosLoteCanc")));

    // SISIF and DIEF of the month: no refusal for the fiscal unit.
    {
        TFSISIF f;
        f.show();
        f.MEdMesAno->setText(QStringLiteral("04/2024"));
        ASSERT_TRUE(f.RBtnMes->isChecked());
        f.DirListBoxDest->setText(pasta.path());
        f.BtnGerarClick();
        EXPECT_EQ(msgs.unica(), QLatin1Char('"') + QDir::toNativeSeparators(QDir(pasta.path()).filePath("SISIF.TXT"))
                                    + QStringLiteral("\"\n\nArquivo pronto para teste no validador"));
        msgs.limpa();
    }
    {
        TFDIEF f;
        f.show();
        f.MEdMesAno->setText(QStringLiteral("04/2024"));
        f.DirListBoxDest->setText(pasta.path());
        f.BtnGerarClick();
        EXPECT_EQ(msgs.unica(), QLatin1Char('"') + QDir::toNativeSeparators(QDir(pasta.path()).filePath("DIEF.TXT"))
                                    + QStringLiteral("\"\n\nArquivo pronto para teste no validador"));
        msgs.limpa();
    }

    // A lot of the day's order.
    {
        TFPALotGerar f;
        f.ComGrade = true;
        f.show();
        f.IEdLote->setText(QStringLiteral("10"));
        f.BtnGerarClick();
        EXPECT_TRUE(f.MmAviso->toPlainText().contains(QStringLiteral("Gerado"))) << f.MmAviso->toPlainText().toStdString();
        EXPECT_GT(FModule->conexao()->valor("select Lote from PAPed where Codigo = '1'").toInt(), 0);
        msgs.limpa();
    }

    // A fiscal document: the file's CFOP is found in use as it is typed (no list), and brings
    // its description.
    {
        DialogosTeste dialogos;   // no dialog expected
        TFPADFInc f;
        ASSERT_TRUE(AtivaJanela(&f));
        f.EdCodigo->setText(QStringLiteral("000001"));
        ASSERT_TRUE(f.confereRegra(f.EdCodigo));
        campoPE(f, "MEdCFOP1")->setText(QStringLiteral("5.101"));
        EXPECT_TRUE(f.confereRegra(campoPE(f, "MEdCFOP1")));
        EXPECT_EQ(campoPE(f, "EdCFOPDescr")->text(), QStringLiteral("Venda de produção do estabelecimento"));
        campoPE(f, "EdCodCliente")->setText(QStringLiteral("3"));
        ASSERT_TRUE(f.saiCliente());
        campoPE(f, "EdTransp")->setText(QStringLiteral("O MESMO"));
        campoPE(f, "IEdQtVol")->setText(QStringLiteral("1"));
        campoPE(f, "EdEspecie")->setText(QStringLiteral("CAIXA"));
        campoPE(f, "REdPesoBruto")->setText(QStringLiteral("1,000"));
        campoPE(f, "REdNBaseICMS")->setText(QStringLiteral("100,00"));
        campoPE(f, "REdNICMS")->setText(QStringLiteral("20,00"));
        campoPE(f, "EdCodProd")->setText(QStringLiteral("P1"));
        campoPE(f, "EdProd")->setText(QStringLiteral("SAPATO P1"));
        campoPE(f, "EdCodCor")->setText(QStringLiteral("001"));
        campoPE(f, "EdCodTipo")->setText(QStringLiteral("001"));
        campoPE(f, "EdDescr")->setText(QStringLiteral("COURO"));
        campoPE(f, "REdQuant")->setText(QStringLiteral("2,00"));
        campoPE(f, "REdVrBruto")->setText(QStringLiteral("50,00"));
        campoPE(f, "REdVrLiq")->setText(QStringLiteral("50,00"));
        msgs.responde(BotaoMsg::Nao);   // "Lançar outro item ?"
        f.BtnAcresItem->setEnabled(true);
        f.BtnAcresItem->click();
        campoPE(f, "EdDupCodigo")->setText(QStringLiteral("000001/1"));
        campoPE(f, "MEdDupDtVenc")->setText(QStringLiteral("16/06/24"));
        campoPE(f, "REdDupValor")->setText(QStringLiteral("100,00"));
        msgs.responde(BotaoMsg::Nao);   // "Lançar outra duplicata ?"
        f.BtnAcresDup->setEnabled(true);
        f.BtnAcresDup->click();
        msgs.limpa();
        msgs.responde(BotaoMsg::Nao);   // NF-e is in use: "Emitir NF-e ?"
        f.BtnGravar->setEnabled(true);
        f.BtnGravar->click();
        EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("Emitir NF-e ?")});
        const auto doc = FModule->conexao()->linhas("select CFOP1, CFOPDESCR from PADF where Codigo = '000001' and Flag <> 3");
        ASSERT_EQ(doc.size(), 1u);
        EXPECT_EQ(doc.front()[0].toString(), QStringLiteral("5.101"));
        EXPECT_EQ(doc.front()[1].toString(), QStringLiteral("Venda de produção do estabelecimento"));
    }
}

// The plain seed (no settings file): the refusals say what to fill and where.
class SemArquivoDeConfiguracoes : public ModulosBanco {};

TEST_F(SemArquivoDeConfiguracoes, RecusasDizemOQuePreencherEOnde)
{
    QTemporaryDir pasta;
    TFSISIF f;
    f.show();
    f.MEdMesAno->setText(QStringLiteral("04/2024"));
    f.DirListBoxDest->setText(pasta.path());
    f.BtnGerarClick();
    EXPECT_TRUE(msgs.unica().contains(QStringLiteral("configuração UFIRUF"))) << msgs.unica().toStdString();
    EXPECT_TRUE(msgs.unica().contains(QStringLiteral("vorelix-config <arquivo do banco> UFIRUF=<valor>")));
    msgs.limpa();

    // No CFOP in use: the list that opens says where the company's codes are marked.
    DialogosTeste dialogos;
    bool avisou = false;
    dialogos.espera<TFCFOPLoc>([&](TFCFOPLoc &l) {
        avisou = l.LblSemCFOP->isVisible();
        EXPECT_TRUE(l.LblSemCFOP->text().contains(QStringLiteral("Outros > Escrituração Fiscal > CFOP...")));
        l.done(FormLoc::Abandonado);
    });
    TFPADFInc doc;
    ASSERT_TRUE(AtivaJanela(&doc));
    doc.EdCodigo->setText(QStringLiteral("000001"));
    ASSERT_TRUE(doc.confereRegra(doc.EdCodigo));
    campoPE(doc, "MEdCFOP1")->setText(QStringLiteral("5.101"));
    EXPECT_FALSE(doc.confereRegra(campoPE(doc, "MEdCFOP1")));
    EXPECT_TRUE(avisou);

    // Once a code is in use, the same list shows no such word.
    outra().executa("update CFOP set UTIL = 'Sim' where CODIGO = '6.101'");
    dialogos.espera<TFCFOPLoc>([&](TFCFOPLoc &l) {
        EXPECT_FALSE(l.LblSemCFOP->isVisible());
        l.done(FormLoc::Abandonado);
    });
    EXPECT_FALSE(doc.confereRegra(campoPE(doc, "MEdCFOP1")));
}

// A folder given where the new database's file goes: refused as a folder, with a file name
// to give instead, and nothing made in it.
TEST(PrimeiraExecucaoNewdb, PastaNoLugarDoArquivoDizQueEUmaPasta)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString dados = pasta.filePath(QStringLiteral("dados"));
    ASSERT_TRUE(QDir().mkpath(dados));
    QString erro;
    EXPECT_NE(rodaFerramentaPE(QStringLiteral("vorelix-newdb"), {dados}, &erro), 0);
    EXPECT_TRUE(erro.contains(QStringLiteral("%1 é uma pasta; informe o nome do arquivo do banco novo dentro dela "
                                             "(por exemplo %1/VORELIX.FDB).")
                                  .arg(dados)))
        << erro.toStdString();
    EXPECT_FALSE(erro.contains(QStringLiteral("O arquivo"))) << erro.toStdString();
    EXPECT_TRUE(QDir(dados).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

} // namespace
} // namespace vx::teste
