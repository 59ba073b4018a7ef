// A print that fails says why, and leaves the preview able to print again (to a file, or
// to another printer) with the same settings.

#include "fonte_memoria.h"
#include "support/texto_pdf.h"

#include "reporting/TFRPadrao.h"
#include "reporting/relatorio.h"
#include "reporting/saida_impressao.h"
#include "support/arquivo_teste.h"
#include "support/disco_cheio.h"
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

// The preview's print on a computer without a printer says so.
TEST(ImpressaoFalha, PreviewSemImpressoraDizOMotivo)
{
    rel::InstalaImpressorasInstaladas([] { return QStringList(); });
    struct Restaura {
        ~Restaura() { rel::InstalaImpressorasInstaladas({}); }
    } restaura;
    DuasPaginas r;
    TFRPadrao p;
    p.mostraRelatorio(r.rel);
    GravadorMensagens g;
    p.findChild<QToolButton *>(QStringLiteral("SBtnPrint"))->click();
    EXPECT_EQ(g.textos(), QStringList{QStringLiteral("Falha na impressão do relatório.\r\rNenhuma impressora está instalada neste computador.")});
    p.close();
}
