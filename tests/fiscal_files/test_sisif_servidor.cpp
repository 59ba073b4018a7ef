// SISIF.TXT of a month generated through its form on the test server, the server killed at a
// chosen statement of the generation: the program goes on with the lost-connection message
// (the click runs as the event loop runs it, through the program's error handler), the
// file and the month's carry are both new or both as they were (never half a file under the
// final name, no temporary file left), and after a reconnection the same form generates
// the month.

#include "core/db/erro_banco.h"
#include "core/principal/aplicacao.h"
#include "fiscal_files/sisif.h"
#include "fiscal_files/test_sisif_comum.h"
#include "support/servidor_caido.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

namespace vx::teste {
namespace {

class SisifServidorCaido : public NoServidor<BancoRetornos> {
protected:
    void SetUp() override
    {
        NoServidor::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        fixture();
    }
    // The old file and the old carry of the month, as a run finds them.
    void estadoAntigo()
    {
        arquivoAntigo();
        ins("update SOCD set CONDICAO = 'D', VALOR = 77 where Periodo = '202403'");
    }
    // The month's carry as "condition value".
    QString carryMes()
    {
        const QVariantList c = carry("202403");
        return c.size() == 2 ? c[0].toString().trimmed() + QLatin1Char(' ') + c[1].value<Fixo>().paraTexto(2) : QStringLiteral("?");
    }
    bool carryAntigo() { return carryMes() == QStringLiteral("D 77,00"); }
    // Fills the form and clicks "Gerar" as the event loop delivers the click.
    bool gera(TFSISIF &f)
    {
        msgs.limpa();
        return ExecutaProtegido([&] {
            f.MEdMesAno->setText(QStringLiteral("03/2024"));
            f.RBtnMes->setChecked(true);
            f.ChBoxItens->setChecked(true);
            f.DirListBoxDest->setText(pasta.path());
            f.BtnGerarClick();
            return true;
        });
    }
};

TEST_F(SisifServidorCaido, ServidorMortoNoMeioDaGeracaoArquivoESaldoTudoOuNada)
{
    // How many statements a whole generation sends, and what it leaves, with a healthy server.
    estadoAntigo();
    int total = 0;
    QByteArray inteiro;
    QString carryNovo;
    {
        TFSISIF f;
        f.show();
        MataNoComando conta(0);
        ASSERT_TRUE(gera(f));
        total = conta.contados();
        inteiro = arquivo();
        carryNovo = carryMes();
    }
    ASSERT_TRUE(inteiro.startsWith("10")) << msgs.textos().join('|').toStdString();
    ASSERT_FALSE(carryAntigo());
    ASSERT_GT(total, 10);

    ContaMortes figura{"SISIF de um mês com itens"};
    for (const int momento : MomentosDeMorte({1, total / 2, total - 1, total}, total)) {
        SCOPED_TRACE(momento);
        estadoAntigo();
        TFSISIF f;
        f.show();
        bool vivo = false;
        {
            MataNoComando mata(momento);
            vivo = !gera(f);   // here again, the click ended by the failure
            EXPECT_TRUE(mata.matou());
        }
        figura.conta(vivo, msgs.textos());   // and told why

        reergue();
        // All or nothing: the old file with the old carry, or the whole file with the new
        // one; nothing else in the folder.
        const QByteArray agora = arquivo();
        const bool nada = agora == "ANTIGO\r\n" && carryAntigo();
        const bool tudo = agora == inteiro && carryMes() == carryNovo;
        EXPECT_TRUE(nada || tudo) << agora.left(40).toStdString();
        EXPECT_TRUE(restos().isEmpty()) << restos().join(' ').toStdString();
        figura.tudoOuNada += (nada || tudo) && restos().isEmpty();
        // The same form generates the month now.
        EXPECT_TRUE(gera(f));
        EXPECT_EQ(arquivo(), inteiro) << msgs.textos().join('|').toStdString();
        EXPECT_EQ(carryMes(), carryNovo);
        if (HasFatalFailure())
            break;
    }
}

} // namespace
} // namespace vx::teste
