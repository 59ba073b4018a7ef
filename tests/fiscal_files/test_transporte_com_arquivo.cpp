// The month's ICMS carry and the file of the state return are one outcome: a file that
// cannot take its name leaves the old file and the stored carry as they were; two runs into
// one folder at once both finish whole; a run that finds another station storing its carry
// is refused with a message and changes nothing.

#include "core/db/transacao.h"
#include "fiscal_files/dief_regras.h"
#include "fiscal_files/saldo_icms.h"
#include "fiscal_files/sisif_regras.h"
#include "fiscal_files/test_sisif_comum.h"
#include "core/gravacao_arquivo.h"
#include "core/troca_arquivos.h"
#include "core/db/gravacao_conjunta.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>

namespace vx::teste {
namespace {

class TransporteComArquivo : public BancoRetornos {
protected:
    void SetUp() override
    {
        BancoRetornos::SetUp();
        fixture();
        ins("update SOCD set CONDICAO = 'D', VALOR = 77 where Periodo = '202403'");
        ins("update CONTROLE set DIEFIPI = 'S', DIEFSUBST = 'N', DIEFFDI = 'N', DIEFFDIPERC = 0, DIEFFDIVENC = null");
        FModule->IBDSControle->close();
    }
    void TearDown() override
    {
        InstalaFalhaGravacao({});
        db::Transacao::setEsperaTrava(5);
        BancoRetornos::TearDown();
    }
    ResultadoRegraCom<sisif::Gerado> gera(bool sisif, const sisif::Progresso &progresso = {})
    {
        nomeArquivo = sisif ? QStringLiteral("SISIF.TXT") : QStringLiteral("DIEF.TXT");
        if (sisif)
            return sisif::Gera(pedido(sisif::Remessa::Mes, true), progresso);
        dief::Pedido p;
        p.pasta = pasta.path();
        p.finalidade = QStringLiteral("01");
        p.motivo = QStringLiteral("01");
        p.remessa = sisif::Remessa::Mes;
        p.mes = QDate(2024, 3, 1);
        p.itens = true;
        return ResultadoRegraCom<sisif::Gerado>(dief::Gera(p, progresso));   // its outcome; no test reads its file's name
    }
    void confereSaldoAntigo(const char *caso)
    {
        const QVariantList c = carry("202403");
        ASSERT_EQ(c.size(), 2) << caso;
        EXPECT_EQ(c[0].toString(), "D") << caso;
        EXPECT_EQ(c[1].value<Fixo>(), Fixo(77)) << caso;
    }
    void confereSaldoNovo()
    {
        const QVariantList c = carry("202403");
        ASSERT_EQ(c.size(), 2);
        EXPECT_EQ(c[0].toString(), "C");
        EXPECT_EQ(c[1].value<Fixo>(), Fixo::deTexto("212,10"));
        EXPECT_EQ(valorNoBanco("select count(*) from SOCD where Flag <> 3 and Periodo = '202403'").toInt(), 1);
    }
};

TEST_F(TransporteComArquivo, NomeFinalQueNaoPodeSerSubstituidoMantemArquivoESaldo)
{
    for (const bool sisif : {true, false}) {
        const char *caso = sisif ? "SISIF" : "DIEF";
        nomeArquivo = sisif ? QStringLiteral("SISIF.TXT") : QStringLiteral("DIEF.TXT");
        arquivoAntigo();
        const QString destino = QDir(pasta.path()).filePath(nomeArquivo);
        // The new file cannot take the final name.
        InstalaFalhaGravacao([destino](PassoGravacao p, const QString &a) {
            return p == PassoGravacao::Renomeacao && a == destino ? EACCES : 0;
        });
        const ResultadoRegraCom<sisif::Gerado> r = gera(sisif);
        EXPECT_FALSE(r.feito()) << caso;
        EXPECT_TRUE(r.mensagem.contains(destino)) << caso << ": " << r.mensagem.toStdString();
        EXPECT_EQ(arquivo(), "ANTIGO\r\n") << caso;
        EXPECT_TRUE(restos().isEmpty()) << caso << ": " << restos().join(' ').toStdString();
        confereSaldoAntigo(caso);
        InstalaFalhaGravacao({});
        QFile::remove(destino);
    }
    // A folder in the file's place is never moved aside: refused, the carry untouched.
    nomeArquivo = QStringLiteral("SISIF.TXT");
    QFile::remove(QDir(pasta.path()).filePath(nomeArquivo));
    ASSERT_TRUE(QDir(pasta.path()).mkpath(QStringLiteral("SISIF.TXT/dentro")));
    const ResultadoRegraCom<sisif::Gerado> r = gera(true);
    EXPECT_FALSE(r.feito());
    EXPECT_EQ(r.mensagem, QStringLiteral("Não foi possível criar o arquivo \"%1\": já existe uma pasta com esse nome.")
                          .arg(QDir(pasta.path()).filePath(QStringLiteral("SISIF.TXT"))));
    EXPECT_TRUE(QDir(QDir(pasta.path()).filePath(QStringLiteral("SISIF.TXT/dentro"))).exists());
    confereSaldoAntigo("pasta");
}

// The second run starts while the first one writes its documents (as a second station
// would): each writes under a temporary name of its own, and both end with the whole file.
TEST_F(TransporteComArquivo, DuasGeracoesNaMesmaPastaTerminamInteiras)
{
    for (const bool sisif : {true, false}) {
        const char *caso = sisif ? "SISIF" : "DIEF";
        bool segunda = false;
        ResultadoRegraCom<sisif::Gerado> r2;
        auto progresso = [&](int passo, int, int) {
            if (passo == 8 && !segunda) {
                segunda = true;
                r2 = gera(sisif);
            }
        };
        const ResultadoRegraCom<sisif::Gerado> r1 = gera(sisif, progresso);
        ASSERT_TRUE(segunda) << caso;
        EXPECT_TRUE(r1.feito()) << caso << ": " << r1.mensagem.toStdString();
        EXPECT_TRUE(r2.feito()) << caso << ": " << r2.mensagem.toStdString();
        EXPECT_EQ(arquivo(), le(CaminhoDados(sisif ? "sisif_mes.txt" : "dief_mes.txt"))) << caso;
        EXPECT_TRUE(restos().isEmpty()) << caso << ": " << restos().join(' ').toStdString();
        confereSaldoNovo();
        QFile::remove(QDir(pasta.path()).filePath(nomeArquivo));
    }
}

// Another station holds the settings row while it stores its own carry: the run waits, then
// gives up with a message; the old file and the stored carry stay.
TEST_F(TransporteComArquivo, OutraEstacaoGravandoOSaldoRecusaSemGravar)
{
    db::Transacao::setEsperaTrava(1);
    nomeArquivo = QStringLiteral("SISIF.TXT");
    arquivoAntigo();
    db::GravacaoConjunta outraEstacao(&outra());
    outraEstacao.bloqueia({QStringLiteral("select Empresa from Controle"), QStringLiteral("with lock")}, {});
    const ResultadoRegraCom<sisif::Gerado> r = gera(true);
    EXPECT_FALSE(r.feito());
    // The generation returns the conflict for its form to show; it shows nothing itself.
    EXPECT_EQ(r.mensagem, QString::fromUtf8(saldo::MsgOutraEstacao));
    EXPECT_TRUE(msgs.textos().isEmpty()) << msgs.textos().join('|').toStdString();
    EXPECT_EQ(arquivo(), "ANTIGO\r\n");
    EXPECT_TRUE(restos().isEmpty()) << restos().join(' ').toStdString();
    outraEstacao.desfaz();
    confereSaldoAntigo("trava");
}

// The month's other credits change while the file is written, after the documents and just
// before the carry is stored (as another station would change them): the file's balance
// (record 90) is the carry stored with it, both from the one reading under the locks.
TEST_F(TransporteComArquivo, SaldoDoArquivoEhOTransporteGravado)
{
    int ultimo = 0;
    ASSERT_TRUE(gera(true, [&](int passo, int, int) { ultimo = std::max(ultimo, passo); }).feito());
    ASSERT_GT(ultimo, 0);
    auto registro90 = [this] {
        for (const QByteArray &l : arquivo().split('\n'))
            if (l.startsWith("90"))
                return l;
        return QByteArray();
    };
    // Nothing changed: the hand-worked file (credit of 212,10).
    EXPECT_EQ(arquivo(), le(CaminhoDados("sisif_mes.txt")));
    EXPECT_EQ(registro90().mid(2, 14), "C0000000021210");
    confereSaldoNovo();

    bool mudou = false;
    const ResultadoRegraCom<sisif::Gerado> r = gera(true, [&](int passo, int, int) {
        if (passo == ultimo && !mudou) {
            mudou = true;
            ins("update SOCD set COUTROS = 105 where Periodo = '202403'");
        }
    });
    ASSERT_TRUE(mudou);
    ASSERT_TRUE(r.feito()) << r.mensagem.toStdString();
    const QVariantList c = carry("202403");
    ASSERT_EQ(c.size(), 2);
    EXPECT_EQ(c[0].toString(), "C");
    EXPECT_EQ(c[1].value<Fixo>(), Fixo::deTexto("312,10"));
    // Condition, balance, the prior credit (50,00), the amount carried: as stored.
    const QByteArray r90 = registro90();
    EXPECT_EQ(r90.mid(2, 14), "C0000000031210");
    EXPECT_EQ(r90.mid(42, 26), "00000000050000000000031210");
    EXPECT_TRUE(restos().isEmpty()) << restos().join(' ').toStdString();
}

// What was written goes to the disk while the file stays open (a return syncs its bulk before
// it takes the locks of its carry), and the file closed after it is the whole of it.
TEST(GravadorSincroniza, OQueFoiEscritoVaiAoDiscoEOArquivoFicaInteiro)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    GravadorArquivo g(QDir(pasta.path()).filePath(QStringLiteral("SISIF.TXT")));
    ASSERT_TRUE(g.abre()) << g.erro().toStdString();
    ASSERT_TRUE(g.escreve("101 primeira linha\r\n"));
    ASSERT_TRUE(g.sincroniza()) << g.erro().toStdString();
    EXPECT_EQ(QFileInfo(g.temporario()).size(), 20);
    ASSERT_TRUE(g.escreve("990 ultima\r\n"));
    ASSERT_TRUE(g.conclui()) << g.erro().toStdString();
    QFile f(QDir(pasta.path()).filePath(QStringLiteral("SISIF.TXT")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("101 primeira linha\r\n990 ultima\r\n"));
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("SISIF.TXT")});
}

} // namespace
} // namespace vx::teste
