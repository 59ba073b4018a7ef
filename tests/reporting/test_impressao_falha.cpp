// A print that fails says why, and leaves the preview able to print again (to a file, or
// to another printer) with the same settings.

#include "fonte_memoria.h"
#include "support/texto_pdf.h"

#include "reporting/TFRPadrao.h"
#include "reporting/relatorio.h"
#include "reporting/saida_impressao.h"
#include "support/arquivo_teste.h"
#include "support/disco_cheio.h"
#include "support/dialogos_teste.h"
#include "support/gravador_mensagens.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace vx;
using namespace vx::rel;
using vx::teste::FonteMemoria;
using vx::teste::GravadorMensagens;

namespace {

struct DuasPaginas {
    FonteMemoria fonte{QStringLiteral("CDSBanco"), {QStringLiteral("NOME")}};
    Relatorio rel;

    DuasPaginas()
    {
        fonte.adiciona({QStringLiteral("Banco do Nordeste")});
        fonte.adiciona({QStringLiteral("Banco do Brasil")});
        rel.defineTitulo(QStringLiteral("Bancos"));
        rel.defineFonteDados(&fonte);
        Banda *d = rel.criaBanda(TipoBanda::Detalhe, QStringLiteral("QRBndDetalhe"), 20);
        d->defineForcaNovaPagina(true);
        d->criaCampo(QStringLiteral("QRDBTxtNome"), QRectF(0, 0, 200, 16), &fonte, QStringLiteral("NOME"));
    }
};

} // namespace

// The messages one click on the preview's print button gives.
QStringList clicaImprimir(TFRPadrao &p)
{
    GravadorMensagens g;
    auto *imprimir = p.findChild<QToolButton *>(QStringLiteral("SBtnPrint"));
    EXPECT_NE(imprimir, nullptr);
    if (imprimir)
        imprimir->click();
    return g.textos();
}

TEST(ImpressaoFalha, MotivoDeCadaFalhaEImpressoraNovaDepois)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString semPasta = dir.filePath(QStringLiteral("nao-existe/bancos.pdf"));
    struct Caso {
        const char *titulo;
        std::function<void(QPrinter &)> ajusta;
        QString motivo;
    } casos[] = {
        {"a folder that is not there", [&](QPrinter &p) { p.setOutputFileName(semPasta); },
         QStringLiteral("A pasta \"%1\" não existe.").arg(QDir::toNativeSeparators(dir.filePath(QStringLiteral("nao-existe"))))},
        {"pages the report has not", [&](QPrinter &p) {
             p.setOutputFileName(dir.filePath(QStringLiteral("x.pdf")));
             p.setPrintRange(QPrinter::PageRange);
             p.setFromTo(5, 6);
         },
         QStringLiteral("As páginas escolhidas (5 a 6) não existem no relatório, que tem 2 página(s).")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.titulo);
        DuasPaginas r;
        QPrinter *antes = &r.rel.impressora();
        antes->setOutputFormat(QPrinter::PdfFormat);
        antes->setCopyCount(2);
        c.ajusta(*antes);
        EXPECT_FALSE(r.rel.imprime());
        EXPECT_EQ(r.rel.erroImpressao(), c.motivo);
        // A fresh printer with the same settings.
        QPrinter &depois = r.rel.impressora();
        EXPECT_EQ(depois.outputFormat(), QPrinter::PdfFormat);
        EXPECT_EQ(depois.copyCount(), 2);
        EXPECT_EQ(depois.printerState(), QPrinter::Idle);
    }
}

TEST(ImpressaoFalha, PreviewImprimeEmPdfDepoisDeUmaFalha)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    DuasPaginas r;
    r.rel.impressora().setOutputFormat(QPrinter::PdfFormat);
    r.rel.impressora().setOutputFileName(dir.filePath(QStringLiteral("nao-existe/bancos.pdf")));
    TFRPadrao p;
    p.mostraRelatorio(r.rel);
    EXPECT_EQ(clicaImprimir(p), QStringList{QStringLiteral("Falha na impressão do relatório.\r\rA pasta \"%1\" não existe.")
                                                .arg(QDir::toNativeSeparators(dir.filePath(QStringLiteral("nao-existe"))))});
    // The user picks another file (as the print setup does) and prints again.
    const QString pdf = dir.filePath(QStringLiteral("bancos.pdf"));
    r.rel.impressora().setOutputFileName(pdf);
    EXPECT_EQ(clicaImprimir(p), QStringList());
    const QString texto = vx::teste::TextoPdf(teste::ConteudoArquivo(pdf));
    EXPECT_TRUE(texto.contains(QStringLiteral("Banco do Nordeste")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Banco do Brasil")));
    p.close();
}

// A print to a PDF file on a full disk: the failure, the file and the cause, and the old file
// of that name as it was; with room again, the whole file.
TEST(ImpressaoFalha, PdfNoDiscoCheioDizOMotivoEMantemOAnterior)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    vx::teste::DiscoCheio disco(dir.filePath(QStringLiteral("disco")), 256);
    ASSERT_TRUE(disco.montado()) << disco.motivo().toStdString();
    const QString pdf = QDir(disco.pasta()).filePath(QStringLiteral("bancos.pdf"));
    {
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ANTIGO");
    }
    disco.enche();
    DuasPaginas r;
    r.rel.impressora().setOutputFormat(QPrinter::PdfFormat);
    r.rel.impressora().setOutputFileName(pdf);
    TFRPadrao p;
    p.mostraRelatorio(r.rel);
    EXPECT_EQ(clicaImprimir(p), QStringList{QStringLiteral("Falha na impressão do relatório.\r\rNão foi possível gravar o "
                                                           "arquivo \"%1\": o disco está cheio.")
                                                .arg(pdf)});
    EXPECT_EQ(teste::ConteudoArquivo(pdf), "ANTIGO");
    EXPECT_EQ(disco.arquivos(), QStringList{QStringLiteral("bancos.pdf")});
    disco.esvazia();
    EXPECT_EQ(clicaImprimir(p), QStringList());
    EXPECT_TRUE(vx::teste::TextoPdf(teste::ConteudoArquivo(pdf)).contains(QStringLiteral("Banco do Brasil")));
    p.close();
}

// On a computer without a printer the preview's print offers the report's PDF, and every
// way to a PDF (that offer, "Salvar" and "Exportar" as PDF, a print to a PDF file chosen in
// the print setup) writes the same file.
TEST(ImpressaoFalha, PreviewSemImpressoraGravaOMesmoPdfPorQualquerCaminho)
{
    rel::InstalaImpressorasInstaladas([] { return QStringList(); });
    struct Restaura {
        ~Restaura() { rel::InstalaImpressorasInstaladas({}); }
    } restaura;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    DuasPaginas r;
    TFRPadrao p;
    p.mostraRelatorio(r.rel);
    const QString pergunta = QStringLiteral("Nenhuma impressora está instalada neste computador.\n\n"
                                            "Deseja gravar o relatório em um arquivo PDF?");
    {
        SCOPED_TRACE("answer No: no chooser, no file");
        GravadorMensagens g;
        teste::DialogosTeste dialogos;
        g.responde(BotaoMsg::Nao);
        p.findChild<QToolButton *>(QStringLiteral("SBtnPrint"))->click();
        EXPECT_EQ(g.textos(), QStringList{pergunta});
        EXPECT_TRUE(dialogos.pedidos().isEmpty());
    }
    const struct {
        const char *caminho;
        const char *arquivo;   // as typed in the chooser
        const char *entrada;   // the chooser's entry left selected (null: the one it came with)
    } casos[] = {
        {"Imprimir", "impresso", nullptr},
        {"Salvar", "salvo", "Documento PDF (*.pdf)"},
        {"Salvar", "salvo2.pdf", nullptr},
        {"Exportar", "exportado", "Documento PDF(*.pdf)"},
    };
    QByteArray primeiro;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.arquivo);
        GravadorMensagens g;
        teste::DialogosTeste dialogos;
        const QString caminho = QString::fromLatin1(c.caminho);
        if (caminho != QLatin1String("Salvar"))
            g.responde(BotaoMsg::Sim);   // the offer of a PDF, the export's warning
        dialogos.respondeEscolha(dir.filePath(QString::fromLatin1(c.arquivo)), c.entrada ? QString::fromUtf8(c.entrada) : QString());
        if (caminho == QLatin1String("Imprimir"))
            p.findChild<QToolButton *>(QStringLiteral("SBtnPrint"))->click();
        else if (caminho == QLatin1String("Salvar"))
            p.SBtnSalvarClick();
        else
            p.SBtnExportClick();
        for (const auto &m : g.mensagens())
            EXPECT_NE(m.tipo, TipoMsg::Erro) << m.texto.toStdString();
        ASSERT_EQ(dialogos.pedidos().size(), 1);
        QString arquivo = dir.filePath(QString::fromLatin1(c.arquivo));
        if (!arquivo.endsWith(QLatin1String(".pdf")))
            arquivo += QLatin1String(".pdf");
        const QByteArray pdf = teste::ConteudoArquivo(arquivo);
        ASSERT_TRUE(pdf.startsWith("%PDF")) << arquivo.toStdString();
        const QString texto = vx::teste::TextoPdf(pdf);
        EXPECT_TRUE(texto.contains(QStringLiteral("Banco do Nordeste")));
        EXPECT_TRUE(texto.contains(QStringLiteral("Banco do Brasil")));
        if (primeiro.isEmpty())
            primeiro = pdf;
        EXPECT_EQ(pdf, primeiro);
    }
    // A PDF file chosen in the print setup: printed without a question, the same file.
    const QString impresso = dir.filePath(QStringLiteral("pela-configuracao.pdf"));
    r.rel.impressora().setOutputFormat(QPrinter::PdfFormat);
    r.rel.impressora().setOutputFileName(impresso);
    EXPECT_EQ(clicaImprimir(p), QStringList());
    EXPECT_EQ(teste::ConteudoArquivo(impresso), primeiro);
    p.close();
}
