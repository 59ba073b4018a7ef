// The company's settings file: the documented file kept in docs/ against the catalogue, the
// reading of a file and its refusals, the writing into a database in one transaction, and
// the two tools (vorelix-newdb --configuracao, vorelix-config) with the program closed and
// open (the tool then hands its request to the program).

#include "core/configuracao/canal_configuracao.h"
#include "core/db/conexao.h"
#include "core/schema/catalogo.h"
#include "core/schema/configuracao_empresa.h"
#include "support/banco_teste.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace vx;
using namespace vx::schema;

namespace {

struct Saida {
    int codigo = -1;
    QString out, err;
};

// Runs a tool of this build; the event loop goes on meanwhile (a program in this process may
// have to answer it).
Saida rodaFerramenta(const QString &nome, const QStringList &args)
{
    QProcess p;
    p.start(teste::PastaProgramas() + QLatin1Char('/') + nome, args);
    Saida s;
    if (!p.waitForStarted(10000))
        return s;
    if (!QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, 120000))
        p.kill();
    p.waitForFinished(1000);
    s.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    s.out = QString::fromUtf8(p.readAllStandardOutput());
    s.err = QString::fromUtf8(p.readAllStandardError());
    return s;
}

QString le(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void grava(const QString &caminho, const QString &texto)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto.toUtf8());
}

QString mensagemDe(const QString &texto)
{
    try {
        LeConfiguracao(texto, QStringLiteral("x.ini"));
    } catch (const ErroConfiguracao &e) {
        return e.mensagem();
    }
    return QString();
}

} // namespace

// The file kept in the repository is the one the tool writes: nothing in it can drift from
// the catalogue and the seed.
TEST(ConfiguracaoEmpresa, ArquivoDaDocumentacaoEOGeradoECobreCadaColuna)
{
    const QString gerado = TextoEmpresaNova();
    EXPECT_EQ(le(teste::PastaFontes() + QStringLiteral("/docs/configuracao-empresa.ini")), gerado)
        << "regenerate it: build/bin/vorelix-config --modelo docs/configuracao-empresa.ini";
    const Tabela *t = TabelaDoCatalogo(QStringLiteral("CONTROLE"));
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(DescricoesControle().size(), size_t(t->colunas.size()));
    for (const Coluna &c : t->colunas) {
        SCOPED_TRACE(c.nome.toStdString());
        // Its meaning, its values and its default, then its line (commented when the program
        // writes it or does not use it).
        EXPECT_TRUE(gerado.contains(QStringLiteral("\n# ") + c.nome + QStringLiteral(": ")));
        const QRegularExpression linha(QStringLiteral("\n(# )?%1 =").arg(c.nome));
        EXPECT_TRUE(linha.match(gerado).hasMatch());
    }
    EXPECT_TRUE(gerado.contains(QStringLiteral("\nUFIRUF = 6,0297\n")));
    EXPECT_TRUE(gerado.contains(QStringLiteral("\nLOTE = Sim\n")));
    EXPECT_TRUE(gerado.contains(QStringLiteral("valores: \"Sim\" ou \"Não\". Padrão: Não.")));
    EXPECT_TRUE(gerado.contains(QStringLiteral("\n# DTBACKUP =\n")));

    // It reads back whole: every setting of the program, the CFOPs and the payment forms.
    const ConfiguracaoEmpresa cfg = LeConfiguracao(gerado, QStringLiteral("modelo"));
    int configuraveis = 0;
    for (const DescricaoControle &d : DescricoesControle())
        configuraveis += d.uso == QLatin1String("configuracao");
    EXPECT_EQ(int(cfg.controle.size()), configuraveis);
    EXPECT_EQ(cfg.cfops.size(), 20u);
    ASSERT_EQ(cfg.formas.size(), 5u);
    EXPECT_EQ(cfg.formas[0].descr, QStringLiteral("À VISTA"));
}

TEST(ConfiguracaoEmpresa, LeituraRecusaComALinhaEOMotivo)
{
    struct Caso {
        const char *texto;
        const char *mensagem;
    };
    const Caso casos[] = {
        {"[CONTROLE]\nUFIRUF = 6,02969", "x.ini, linha 2: UFIRUF aceita até 4 casa(s) decimal(is) (\"6,02969\")."},
        {"[CONTROLE]\nUFIRUF = 1.234,5", "x.ini, linha 2: UFIRUF não é um número"},
        {"[CONTROLE]\nTXPERM = 12345678", "x.ini, linha 2: TXPERM não cabe na configuração"},
        {"# c\n[CONTROLE]\n\nLOTE = talvez", "x.ini, linha 4: LOTE aceita Sim, Não (\"talvez\")."},
        {"[CONTROLE]\nTIPOPAPEDC = 4", "x.ini, linha 2: TIPOPAPEDC aceita 001, 002, 003, 004, 005, 006 (\"4\")."},
        {"[CONTROLE]\nNAOEXISTE = 1", "x.ini, linha 2: NAOEXISTE não é uma configuração da tabela CONTROLE."},
        {"UFIRUF = 1", "x.ini, linha 1: configuração antes de qualquer seção"},
        {"[CONTROLE]\nDFEQTITEM = 3,5", "x.ini, linha 2: DFEQTITEM deve ser um número inteiro"},
        {"[CONTROLE]\nDIEFFDIVENC = 2025-01-31", "x.ini, linha 2: DIEFFDIVENC é uma data dd/mm/aaaa"},
        {"[CONTROLE]\nLOTE = Sim\nlote = Não", "x.ini, linha 3: lote aparece mais de uma vez em [CONTROLE]."},
        {"[CONTROLE]\nEMPRESA = ABCDEFGHIJKLMNOPQRSTUVWXYZ", "x.ini, linha 2: EMPRESA aceita até 25 caracteres."},
        {"[CONTROLE]\nLOTE", "x.ini, linha 2: falta o \"=\""},
        {"[OUTRA]", "x.ini, linha 1: seção desconhecida [OUTRA]"},
        {"[CFOP]\n5101 = 20; 20", "x.ini, linha 2: \"5101\" não é um código de CFOP (9.999)."},
        {"[CFOP]\n5.101 = 20", "x.ini, linha 2: o CFOP 5.101 leva duas alíquotas"},
        {"[CFOP]\n5.101 = 120; 20", "x.ini, linha 2: uma alíquota vai de 0 a 100."},
        {"[CFOP]\n5.101 = 20,001; 20", "x.ini, linha 2: A alíquota PJ aceita até 2 casa(s)"},
        {"[FPGTO]\n30 DIAS = 1; 30; 30; 0", "x.ini, linha 2: a forma de pagamento leva cinco valores"},
        {"[FPGTO]\nUMA DESCRICAO LONGA DEMAIS = 1; 30; 30; 0; 0", "x.ini, linha 2: a descrição da forma de pagamento tem de 1 a 20"},
        {"[FPGTO]\n30 DIAS = 1; -30; 30; 0; 0", "x.ini, linha 2: Os dias até a 1ª parcela deve ser um número inteiro de 0 a 9999"},
        // Values the column's type holds but the setting's meaning does not.
        {"[CONTROLE]\nUFIRUF = -6,0297", "x.ini, linha 2: UFIRUF não pode ser negativo (\"-6,0297\")."},
        {"[CONTROLE]\nDFEQTITEM = -5", "x.ini, linha 2: DFEQTITEM vai de 1 a 9999 (\"-5\")."},
        {"[CONTROLE]\nDFEQTITEM = 0", "x.ini, linha 2: DFEQTITEM vai de 1 a 9999 (\"0\")."},
        {"[CONTROLE]\nDFEQTDUP = 0", "x.ini, linha 2: DFEQTDUP vai de 1 a 999 (\"0\")."},
        {"[CONTROLE]\nQTPARC = 0", "x.ini, linha 2: QTPARC vai de 1 a 999 (\"0\")."},
        {"[CONTROLE]\nMDIRQTCOL = 0", "x.ini, linha 2: MDIRQTCOL vai de 1 a 999 (\"0\")."},
        {"[CONTROLE]\nPAETIQX2COL = -1", "x.ini, linha 2: PAETIQX2COL deve ser pelo menos 1 (\"-1\")."},
        {"[CONTROLE]\nTXPERM = -1", "x.ini, linha 2: TXPERM vai de 0 a 100 (\"-1\")."},
        {"[CONTROLE]\nDIEFFDIPERC = 100,01", "x.ini, linha 2: DIEFFDIPERC vai de 0 a 100 (\"100,01\")."},
        {"[CONTROLE]\nDFEDEC = 9", "x.ini, linha 2: DFEDEC vai de 0 a 4 (\"9\")."},
        {"[CONTROLE]\nEMPRESA = A\001B", "x.ini, linha 2: EMPRESA tem um caractere de controle ou invisível (U+0001 na posição 2)."},
        {"[CONTROLE]\nEMPRESA = A\u200FB", "x.ini, linha 2: EMPRESA tem um caractere de controle ou invisível (U+200F na posição 2)."},
        {"[CONTROLE]\nEMPRESA = A\tB", "x.ini, linha 2: EMPRESA tem um caractere de controle ou invisível (U+0009 na posição 2)."},
        {"[FPGTO]\n30 DIAS = 0; 30; 30; 0; 0", "x.ini, linha 2: O número de parcelas deve ser um número inteiro de 1 a 999 (\"0\")."},
        {"[FPGTO]\n30 DIAS = 1; 30; 30; -5; 0", "x.ini, linha 2: a taxa de financiamento não pode ser negativa (\"-5\")."},
        {"[FPGTO]\n30 DIAS = 1; 30; 30; 0; 1000", "x.ini, linha 2: a comissão vai de 0 a 100 (\"1000\")."},
        {"[FPGTO]\n30\u202EDIAS = 1; 30; 30; 0; 0", "x.ini, linha 2: A descrição da forma de pagamento tem um caractere de controle"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_TRUE(mensagemDe(QString::fromUtf8(c.texto)).startsWith(QString::fromUtf8(c.mensagem)))
            << mensagemDe(QString::fromUtf8(c.texto)).toStdString();
    }

    // A NUL inside a text is refused as any other control character.
    EXPECT_TRUE(mensagemDe(QStringLiteral("[CONTROLE]\nEMPRESA = A") + QChar(0) + QStringLiteral("B"))
                    .startsWith(QStringLiteral("x.ini, linha 2: EMPRESA tem um caractere de controle ou invisível (U+0000")));
    // The edges of each range are taken.
    for (const char *bom : {"[CONTROLE]\nUFIRUF = 0\nDFEQTITEM = 1\nDIEFFDIPERC = 100\nDFECODIGO = 0",
                            "[FPGTO]\nX = 1; 0; 0; 0; 100"})
        EXPECT_NO_THROW(LeConfiguracao(QString::fromUtf8(bom), QStringLiteral("x.ini"))) << bom;

    // What is written in other ways but means the same is taken as the column keeps it.
    const ConfiguracaoEmpresa cfg = LeConfiguracao(
        QStringLiteral("\xFEFF[controle]\r\nlote = nao\r\nUFIRUF = 6.0297\nDIEFFDIVENC = 31/01/2025\nMDIRMOD =\n"), QStringLiteral("x.ini"));
    ASSERT_EQ(cfg.controle.size(), 4u);
    EXPECT_EQ(cfg.controle[0].coluna, QStringLiteral("LOTE"));
    EXPECT_EQ(cfg.controle[0].valor.toString(), QStringLiteral("Não"));
    EXPECT_EQ(cfg.controle[1].valor.value<Fixo>(), Fixo::deTexto(QStringLiteral("6,0297")));
    EXPECT_EQ(cfg.controle[2].valor.toDate(), QDate(2025, 1, 31));
    EXPECT_TRUE(cfg.controle[3].valor.isNull());

    // Settings of a command line name themselves, not a line.
    try {
        LeAjustes({QStringLiteral("LOTE=Sim"), QStringLiteral("UFIRUF=abc")});
        ADD_FAILURE();
    } catch (const ErroConfiguracao &e) {
        EXPECT_TRUE(e.mensagem().startsWith(QStringLiteral("UFIRUF não é um número"))) << e.mensagem().toStdString();
    }
}

TEST(ConfiguracaoEmpresa, GravacaoNumaTransacaoEDeNovoNaoMudaNada)
{
    teste::BancoTeste banco;
    db::Conexao &con = banco.conexao();
    const ConfiguracaoEmpresa nova = LeConfiguracao(TextoEmpresaNova(), QStringLiteral("modelo"));
    const QStringList feito = AplicaConfiguracao(con, nova);
    EXPECT_TRUE(feito.contains(QStringLiteral("UFIRUF: 0,0000 -> 6,0297")));
    EXPECT_TRUE(feito.contains(QStringLiteral("LOTE: Não -> Sim")));
    EXPECT_TRUE(feito.contains(QStringLiteral("CFOP 5.101: em uso, alíquotas 20,00 (PJ) e 20,00 (PF)")));
    EXPECT_TRUE(feito.contains(QStringLiteral("Forma de pagamento 30 DIAS: incluída")));
    EXPECT_EQ(con.valor("select LOTE from CONTROLE").toString(), "Sim");
    EXPECT_EQ(con.valor("select count(*) from CFOP where UTIL = 'Sim'").toInt(), 20);
    const QVariantList cfop = con.linhas("select UTIL, ALIQPJ, ALIQPF, FLAG from CFOP where CODIGO = '6.101'").front();
    EXPECT_EQ(cfop[0].toString(), "Sim");
    EXPECT_EQ(cfop[1].value<Fixo>(), Fixo(12));
    EXPECT_EQ(cfop[2].value<Fixo>(), Fixo(12));
    EXPECT_EQ(cfop[3].toInt(), 2);
    // The default payment form is found by its description, not added again.
    EXPECT_EQ(con.valor("select count(*) from FPGTO where DESCR = 'À VISTA'").toInt(), 1);
    EXPECT_EQ(con.valor("select CODIGO from FPGTO where DESCR = 'À VISTA'").toInt(), 1);
    const QVariantList forma = con.linhas("select QTPARC, PARCP, PARCR, FLAG from FPGTO where DESCR = '30/60/90 DIAS'").front();
    EXPECT_EQ(forma, (QVariantList{3, 30, 30, 1}));

    // Written again, or what the database shows written back: nothing changes.
    EXPECT_EQ(AplicaConfiguracao(con, nova), QStringList());
    EXPECT_EQ(AplicaConfiguracao(con, LeConfiguracao(TextoConfiguracao(con), QStringLiteral("banco"))), QStringList());

    // A CFOP out of the register refuses the whole file: the settings before it stay.
    const ConfiguracaoEmpresa ruim = LeConfiguracao(QStringLiteral("[CONTROLE]\nUFIRUF = 7\n[CFOP]\n9.999 = 1; 1\n"), QStringLiteral("r"));
    try {
        AplicaConfiguracao(con, ruim);
        ADD_FAILURE();
    } catch (const ErroConfiguracao &e) {
        EXPECT_EQ(e.mensagem(), QStringLiteral("O CFOP 9.999 não está no cadastro de CFOP."));
    }
    EXPECT_EQ(con.valor("select UFIRUF from CONTROLE").value<Fixo>(), Fixo::deTexto(QStringLiteral("6,0297")));
}

// The tools with the program closed.  (A database made with a settings file is shown by the
// first-run test of tests/fiscal_files; making one takes long.)
TEST(ConfiguracaoEmpresa, FerramentasComOProgramaFechado)
{
    QTemporaryDir dir;
    const QString cfg = dir.filePath("empresa.ini");
    Saida s = rodaFerramenta("vorelix-config", {"--modelo", cfg});
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    EXPECT_EQ(le(cfg), TextoEmpresaNova());

    // A settings file with a mistake: the new database is not even begun.
    const QString banco = dir.filePath("VORELIX.FDB");
    const QString ruim = dir.filePath("ruim.ini");
    grava(ruim, le(cfg).replace(QStringLiteral("\nLOTE = Sim\n"), QStringLiteral("\nLOTE = S\n")));
    s = rodaFerramenta("vorelix-newdb", {banco, "--configuracao", ruim});
    EXPECT_EQ(s.codigo, 1);
    EXPECT_TRUE(s.err.contains(QStringLiteral("ruim.ini, linha "))) << s.err.toStdString();
    EXPECT_TRUE(s.err.contains(QStringLiteral("LOTE aceita Sim, Não (\"S\")"))) << s.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(banco));

    // The new company's file written into an existing database, shown back in the same form,
    // one setting changed, a wrong one refused.
    teste::BancoTeste copia;
    s = rodaFerramenta("vorelix-config", {copia.caminho(), "--aplica", cfg});
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    EXPECT_TRUE(s.out.contains(QStringLiteral("UFIRUF: 0,0000 -> 6,0297\n"))) << s.out.toStdString();
    s = rodaFerramenta("vorelix-config", {copia.caminho()});
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    EXPECT_TRUE(s.out.contains(QStringLiteral("\nUFIRUF = 6,0297\n")));
    EXPECT_TRUE(s.out.contains(QStringLiteral("\nLOTE = Sim\n")));
    EXPECT_TRUE(s.out.contains(QStringLiteral("\n5.101 = 20,00; 20,00\n")));
    EXPECT_TRUE(s.out.contains(QStringLiteral("\n30/60 DIAS = 2; 30; 30; 0,00; 0,00\n")));
    s = rodaFerramenta("vorelix-config", {copia.caminho(), "UFIRUF=6,3", "lote=nao"});
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    EXPECT_TRUE(s.out.contains(QStringLiteral("UFIRUF: 6,0297 -> 6,3000"))) << s.out.toStdString();
    EXPECT_TRUE(s.out.contains(QStringLiteral("LOTE: Sim -> Não"))) << s.out.toStdString();
    s = rodaFerramenta("vorelix-config", {copia.caminho(), "GRADE=Talvez"});
    EXPECT_EQ(s.codigo, 1);
    EXPECT_TRUE(s.err.contains(QStringLiteral("GRADE aceita Sim, Não, Two"))) << s.err.toStdString();
    s = rodaFerramenta("vorelix-config", {copia.caminho(), "--aplica"});
    EXPECT_EQ(s.codigo, 2);
    EXPECT_TRUE(s.err.startsWith(QStringLiteral("uso: vorelix-config"))) << s.err.toStdString();
    db::Conexao &con = copia.conexao();
    EXPECT_EQ(con.valor("select UFIRUF from CONTROLE").value<Fixo>(), Fixo::deTexto(QStringLiteral("6,3")));
    EXPECT_EQ(con.valor("select LOTE from CONTROLE").toString(), "Não");
    EXPECT_EQ(con.valor("select GRADE from CONTROLE").toString(), "Sim");
}

// The program holds the local database (the embedded engine lets no other process in): the
// tool's request goes to the program, which writes it in a transaction of its own.
TEST(ConfiguracaoEmpresa, FerramentaComOProgramaAbertoPedeAoPrograma)
{
    teste::BancoTeste banco;
    db::Conexao programa;
    programa.conecta(banco.caminho(), "SYSDBA", "masterkey");

    // Without the program's channel the tool says why it cannot get in.
    Saida s = rodaFerramenta("vorelix-config", {banco.caminho(), "UFIRUF=5"});
    EXPECT_EQ(s.codigo, 1);
    EXPECT_TRUE(s.err.contains(QStringLiteral("já está aberto por outro programa"))) << s.err.toStdString();

    configuracao::CanalConfiguracao canal(&programa);
    ASSERT_TRUE(canal.abre());
    s = rodaFerramenta("vorelix-config", {banco.caminho(), "UFIRUF=5,5", "LOTE=Sim"});
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    EXPECT_TRUE(s.out.contains(QStringLiteral("UFIRUF: 0,0000 -> 5,5000"))) << s.out.toStdString();
    EXPECT_TRUE(s.out.contains(QStringLiteral("no próximo login"))) << s.out.toStdString();
    EXPECT_EQ(programa.valor("select UFIRUF from CONTROLE").value<Fixo>(), Fixo::deTexto(QStringLiteral("5,5")));
    EXPECT_EQ(programa.valor("select LOTE from CONTROLE").toString(), "Sim");

    // A whole file, and a refusal that writes nothing.
    QTemporaryDir dir;
    const QString cfg = dir.filePath("e.ini");
    grava(cfg, QStringLiteral("[CFOP]\n5.101 = 18; 18\n6.101 = 12; 12\n[FPGTO]\nQUINZENAL = 2; 15; 15; 0; 0\n"));
    s = rodaFerramenta("vorelix-config", {banco.caminho(), "--aplica", cfg});
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    EXPECT_EQ(programa.valor("select count(*) from CFOP where UTIL = 'Sim'").toInt(), 2);
    EXPECT_EQ(programa.valor("select QTPARC from FPGTO where DESCR = 'QUINZENAL'").toInt(), 2);
    grava(cfg, QStringLiteral("[CONTROLE]\nUFIRUF = 9\n[CFOP]\n9.999 = 1; 1\n"));
    s = rodaFerramenta("vorelix-config", {banco.caminho(), "--aplica", cfg});
    EXPECT_EQ(s.codigo, 1);
    EXPECT_TRUE(s.err.contains(QStringLiteral("O CFOP 9.999 não está no cadastro de CFOP."))) << s.err.toStdString();
    EXPECT_EQ(programa.valor("select UFIRUF from CONTROLE").value<Fixo>(), Fixo::deTexto(QStringLiteral("5,5")));

    s = rodaFerramenta("vorelix-config", {banco.caminho()});
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    EXPECT_TRUE(s.out.contains(QStringLiteral("\nUFIRUF = 5,5000\n"))) << s.out.toStdString();
    EXPECT_TRUE(s.out.contains(QStringLiteral("\nQUINZENAL = 2; 15; 15; 0,00; 0,00\n")));
}
