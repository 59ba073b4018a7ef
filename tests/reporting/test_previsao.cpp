// The report preview: paging, zoom, save, export, print, and the caller's wait.

#include "fonte_memoria.h"
#include "support/texto_pdf.h"

#include "core/relogio.h"
#include "reporting/TFRPadrao.h"
#include "reporting/exportacao.h"
#include "reporting/pdf.h"
#include "reporting/previsao.h"
#include "reporting/relatorio.h"
#include "support/dialogos_teste.h"
#include "support/disco_cheio.h"
#include "support/processo_filho.h"
#include "core/gravacao_arquivo.h"
#include "support/gravador_mensagens.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <stdexcept>

#include <gtest/gtest.h>

using namespace vx;
using namespace vx::rel;
using vx::teste::DialogosTeste;
using vx::teste::FonteMemoria;
using vx::teste::GravadorMensagens;

namespace {

// The export tests compare the whole message with this text, line breaks and punctuation included,
// so any change of wording in the preview has to be made here too.
const QString PERGUNTA = QStringLiteral(
    "Atenção!!!\n\nO arquivo exportado contém todos os dados do relatório, porém o layout pode apresentar "
    "mudanças de acordo com o novo formado do arquivo.\n\nDeseja continuar a exportação?");

// A report of one page per row (each detail forces a new page).
struct Paginas {
    // The source is declared before the report because the report and its field keep its address.
    // Members are destroyed in reverse order, so the report goes first.
    FonteMemoria fonte{QStringLiteral("CDSBanco"), {QStringLiteral("NOME")}};
    Relatorio rel;
    // Counts the calls of the detail band's before-print handler, one per row in each preparation.
    // Tests read it to tell whether a report was prepared once, again, or cut short.
    int detalhes = 0;

    // Row i reads "Banco i" and lands on page i, so with 12 rows page 12 shows "Banco 12". The
    // tests rely on this to tell which pages were printed or saved.
    explicit Paginas(int quantas, const QString &titulo = QStringLiteral("Bancos"))
    {
        for (int i = 1; i <= quantas; ++i)
            fonte.adiciona({QStringLiteral("Banco %1").arg(i)});
        rel.defineTitulo(titulo);
        rel.defineFonteDados(&fonte);
        // The title sits in the page header, so it comes out once per page. Counting it in a
        // printed text therefore counts the pages.
        rel.criaBanda(TipoBanda::CabecalhoPagina, QStringLiteral("QRBndCabecalho"), 30)
            ->criaDadoSistema(QStringLiteral("QRLblTitulo"), QRectF(0, 0, 300, 20), TipoDadoSistema::Titulo);
        Banda *d = rel.criaBanda(TipoBanda::Detalhe, QStringLiteral("QRBndDetalhe"), 20);
        d->defineForcaNovaPagina(true);
        d->criaCampo(QStringLiteral("QRDBTxtNome"), QRectF(0, 0, 200, 16), &fonte, QStringLiteral("NOME"));
        // The handler holds the address of this object, so a Paginas has to stay where it was
        // built for as long as its report may run.
        d->defineAntesImprimir([this](Banda &, bool &) { ++detalhes; });
    }
};

// Finds a widget at any depth below p by its object name, which makes those names part of what the
// tests fix. A miss is recorded as a failure but does not stop the test: null is returned, and a
// caller that may get it has to check before using it.
template <class W> W *filho(QWidget &p, const char *nome)
{
    W *w = p.findChild<W *>(QString::fromLatin1(nome));
    EXPECT_NE(w, nullptr) << nome;
    return w;
}

// The enabled state of the four paging buttons, in the order first, prior, next, last. Comparing
// all four at once catches a button left in the wrong state after a page change.
struct Navegacao {
    bool primeira, anterior, proxima, ultima;
    bool operator==(const Navegacao &o) const
    {
        return primeira == o.primeira && anterior == o.anterior && proxima == o.proxima && ultima == o.ultima;
    }
};

// Reads the buttons afresh at each call, so it has to be called again after every step whose
// effect is to be seen.
Navegacao navegacao(QWidget &p)
{
    return {filho<QToolButton>(p, "SBtnFirst")->isEnabled(), filho<QToolButton>(p, "SBtnPrior")->isEnabled(),
            filho<QToolButton>(p, "SBtnNext")->isEnabled(), filho<QToolButton>(p, "SBtnLast")->isEnabled()};
}

class PrevisaoTeste : public ::testing::Test {
protected:
    // The clock is fixed because the file name the preview offers carries the date and time. With
    // a running clock the expected name could not be written down.
    void SetUp() override
    {
        InstalaRelogio([] { return QDateTime(QDate(2026, 12, 9), QTime(14, 35, 7)); });
        ASSERT_TRUE(dir.isValid());
    }
    // The fixed clock is taken out so that it does not reach the next test. Previews that were
    // locals of the test are already destroyed here; the loop closes those still open from
    // elsewhere, such as one opened by Relatorio::preview().
    void TearDown() override
    {
        InstalaRelogio({});
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<TFRPadrao *>(w))
                w->close();
    }
    // A file that is missing or cannot be opened gives the same empty result as an empty file.
    // Comparing with a non-empty content therefore also proves that the file exists.
    static QByteArray le(const QString &arquivo)
    {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Each test has its own fixture and so its own empty folder, removed with it. That is why
    // tests can compare the folder's full list of files.
    QTemporaryDir dir;
};


TEST_F(PrevisaoTeste, ComponentesDaBarra)
{
    TFRPadrao p;
    const struct {
        const char *nome;
        const char *dica;
    } dicas[] = {
        {"CBoxPerc", "Zoom"},
        {"SBtnFirst", "Primeira Página"},
        {"SBtnPrior", "Página Anterior"},
        {"SEdPag", "Página Atual"},
        {"LblPag", "Total de Páginas"},
        {"SBtnNext", "Próxima Página"},
        {"SBtnLast", "Última Página"},
        {"SBtPrintSetup", "Configuração da Impressão"},
        {"SBtnPrint", "Imprimir"},
        {"SBtnSalvar", "Salvar"},
        {"SBtnExport", "Exportar arquivo"},
        {"SBtnClose", "Sair do Relatório"},
    };
    for (const auto &d : dicas) {
        // Asking for a plain QWidget matches a child of any widget type, so this loop proves the
        // name and the hint; the kinds of some are checked further down.
        QWidget *w = filho<QWidget>(p, d.nome);
        // This has to stop the test, since the next line would go through a null pointer.
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->toolTip(), QString::fromUtf8(d.dica)) << d.nome;
    }
    auto *zoom = filho<QComboBox>(p, "CBoxPerc");
    QStringList itens;
    for (int i = 0; i < zoom->count(); ++i)
        itens << zoom->itemText(i);
    // The order counts as well as the values: the zoom test picks index 3 and expects 60.
    EXPECT_EQ(itens, (QStringList{"200", "100", "80", "60", "40"}));
    EXPECT_TRUE(zoom->isEditable());
    auto *pag = filho<QSpinBox>(p, "SEdPag");
    EXPECT_EQ(pag->minimum(), 1);
    EXPECT_EQ(pag->maximum(), 99999);
    EXPECT_EQ(filho<QLabel>(p, "LblPag")->text(), QStringLiteral("de 0"));
    // The screen's code on one line at the right end of the tool bar (not beside the pages'
    // scroll bar), whole.
    auto *codigo = filho<QLabel>(p, "LblCodigo");
    EXPECT_EQ(codigo->text(), QStringLiteral("1041"));
    EXPECT_TRUE(filho<QWidget>(p, "PnlConfig")->isAncestorOf(codigo));
    EXPECT_FALSE(codigo->toolTip().isEmpty());
    p.resize(1024, 700);
    p.show();
    // Showing the window leaves layout requests in the queue. They are delivered here so that the
    // widths measured below are the final ones.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // The room inside the label must hold the full width of the text in its own font, or the code
    // would be cut.
    EXPECT_GE(codigo->contentsRect().width(), codigo->fontMetrics().horizontalAdvance(QStringLiteral("1041")));
    // A preferred height under two line spacings means the text is not broken over two lines.
    EXPECT_LT(codigo->sizeHint().height(), codigo->fontMetrics().lineSpacing() * 2);
    p.hide();
    EXPECT_NE(filho<PrevisaoPaginas>(p, "QRPrw"), nullptr);
    EXPECT_NE(filho<QWidget>(p, "PnlConfig"), nullptr);
    EXPECT_NE(filho<QLabel>(p, "LblReportTitle"), nullptr);
}

TEST_F(PrevisaoTeste, RelatorioDeUmaPagina)
{
    Paginas r(1);
    TFRPadrao p;
    p.mostraRelatorio(r.rel);
    EXPECT_TRUE(p.isVisible());
    // mostraRelatorio returns with the preparation finished, so the tests can read the page total
    // straight after it without running an event loop.
    EXPECT_FALSE(p.preparando());
    EXPECT_EQ(filho<QLabel>(p, "LblReportTitle")->text(), QStringLiteral("Bancos"));
    EXPECT_EQ(filho<QLabel>(p, "LblPag")->text(), QStringLiteral("de 1"));
    // Page 1 of 1 is both the first and the last, so there is nowhere to go in either direction.
    EXPECT_EQ(navegacao(p), (Navegacao{false, false, false, false}));
    EXPECT_EQ(p.previsao()->pagina(), 1);
    EXPECT_TRUE(filho<QToolButton>(p, "SBtnPrint")->isEnabled());
    p.close();
}

// An error that stops the run (a data source's, thrown through a band) reaches the caller;
// the preview is not left "preparing": its print button works, and the next run is whole.
TEST_F(PrevisaoTeste, ErroNaPreparacaoDeixaAPrevisaoUtilizavel)
{
    Paginas r(5);
    bool falha = true;
    // The handler sees falha by reference: the same report fails at its third row in the first run
    // and passes in the second, once the flag is cleared. By then two rows have gone through, so
    // the run stops with work half done.
    r.rel.bandaDetalhe()->defineAntesImprimir([&](Banda &, bool &) {
        if (falha && r.fonte.valorCampo(QStringLiteral("NOME")).toString() == QLatin1String("Banco 3"))
            throw std::runtime_error("falha da fonte");
    });
    TFRPadrao p;
    EXPECT_THROW(p.mostraRelatorio(r.rel), std::runtime_error);
    // The preview and the report each keep their own "preparing" state, and both have to be reset
    // while the exception passes through.
    EXPECT_FALSE(p.preparando());
    EXPECT_FALSE(r.rel.preparando());
    EXPECT_TRUE(filho<QToolButton>(p, "SBtnPrint")->isEnabled());
    falha = false;
    p.mostraRelatorio(r.rel);
    // Five, not seven: the pages made before the failure are dropped and the source is read again
    // from its first row.
    EXPECT_EQ(filho<QLabel>(p, "LblPag")->text(), QStringLiteral("de 5"));
    p.close();
}

TEST_F(PrevisaoTeste, PaginacaoEPaginaAlemDoTotal)
{
    Paginas r(12);
    TFRPadrao p;
    p.mostraRelatorio(r.rel);
    auto *spin = filho<QSpinBox>(p, "SEdPag");
    EXPECT_EQ(filho<QLabel>(p, "LblPag")->text(), QStringLiteral("de 12"));
    EXPECT_EQ(navegacao(p), (Navegacao{false, false, true, true}));

    // The box accepts up to 99999, so 99 gets through it. It is the preview that brings the page
    // down to 12 and writes that back into the box.
    spin->setValue(99);
    EXPECT_EQ(p.previsao()->pagina(), 12);
    EXPECT_EQ(spin->value(), 12);
    EXPECT_EQ(navegacao(p), (Navegacao{true, true, false, false}));

    const struct {
        const char *botao;
        int pagina;
    } passos[] = {{"SBtnFirst", 1}, {"SBtnNext", 2}, {"SBtnNext", 3}, {"SBtnPrior", 2}, {"SBtnLast", 12}, {"SBtnPrior", 11}};
    // The steps build on each other, starting from page 12: first gives 1, next 2, next 3, prior
    // 2, last 12, prior 11. Changing one step moves the expected page of those after it.
    for (const auto &s : passos) {
        filho<QToolButton>(p, s.botao)->click();
        EXPECT_EQ(p.previsao()->pagina(), s.pagina) << s.botao;
        EXPECT_EQ(spin->value(), s.pagina) << s.botao;
    }
    // Page 11 of 12 has pages on both sides, so all four buttons are enabled.
    EXPECT_EQ(navegacao(p), (Navegacao{true, true, true, true}));
    spin->setValue(5);
    EXPECT_EQ(p.previsao()->pagina(), 5);
    // The key goes to the window itself, not to the page view, and the box has to follow as it
    // does with the buttons.
    QTest::keyClick(&p, Qt::Key_PageDown);
    EXPECT_EQ(p.previsao()->pagina(), 6);
    EXPECT_EQ(spin->value(), 6);
    p.close();
}

TEST_F(PrevisaoTeste, ZoomValidoMudaEValeParaAProximaPrevia)
{
    // The zoom in force belongs to the class, not to one preview, so it outlives each window. The
    // test needs to start from 100 and has to put it back at the end.
    ASSERT_EQ(TFRPadrao::zoomEmVigor(), 100);
    Paginas r(2);
    {
        TFRPadrao p;
        p.mostraRelatorio(r.rel);
        auto *zoom = filho<QComboBox>(p, "CBoxPerc");
        EXPECT_EQ(zoom->currentText(), QStringLiteral("100"));
        const struct {
            const char *texto;
            int zoom;
            const char *mensagem;  // nullptr: none
        } casos[] = {
            {"60", 60, nullptr},
            {"0", 60, nullptr},
            {"5000", 60, nullptr},
            {"abc", 60, "O número informado não é um inteiro válido."},
            {"", 60, "É preciso ser informado um inteiro válido."},
            {"200", 200, nullptr},
        };
        // The cases run in order on one preview and the zoom carries over. After "60", the entries
        // 0, 5000, "abc" and the empty one all leave 60 in place; the numbers out of range are
        // ignored silently, while text that is no number also brings an error message.
        for (const auto &c : casos) {
            SCOPED_TRACE(c.texto);
            // A fresh recorder for each case, so that a message from the case before cannot be
            // counted in this one.
            GravadorMensagens g;
            zoom->setEditText(QString::fromUtf8(c.texto));
            // Setting the text from code does not raise the combo's textActivated signal, so the
            // handler is called directly.
            p.CBoxPercChange();
            EXPECT_EQ(p.previsao()->zoom(), c.zoom);
            if (c.mensagem) {
                EXPECT_EQ(g.unica(), QString::fromUtf8(c.mensagem));
                EXPECT_EQ(g.mensagens().value(0).tipo, TipoMsg::Erro);
            } else {
                EXPECT_TRUE(g.vazio());
            }
        }
        // Choosing from the list.
        zoom->setCurrentIndex(3);
        // Changing the index from code does not raise this signal either, so it is emitted by
        // hand, as a user's choice would. Index 3 is "60", and the zoom goes from 200 to 60.
        emit zoom->textActivated(zoom->currentText());
        EXPECT_EQ(p.previsao()->zoom(), 60);
        p.close();
    }
    // A second preview, made after the first is gone, has to open with the 60 chosen there, both
    // in the view and in the combo.
    TFRPadrao outra;
    outra.mostraRelatorio(r.rel);
    EXPECT_EQ(outra.previsao()->zoom(), 60);
    EXPECT_EQ(filho<QComboBox>(outra, "CBoxPerc")->currentText(), QStringLiteral("60"));
    // Back to 100 for the other tests of this run.
    filho<QComboBox>(outra, "CBoxPerc")->setEditText(QStringLiteral("100"));
    outra.CBoxPercChange();
    EXPECT_EQ(TFRPadrao::zoomEmVigor(), 100);
    outra.close();
}

TEST_F(PrevisaoTeste, NomeOferecidoAoSalvarEExportar)
{
    const struct {
        const char *titulo;
        const char *nome;
    } casos[] = {
        {"Bancos", "Bancos_20261209_143507"},
        {"Total p/Conta", "Total p-Conta_20261209_143507"},
    };
    // The slash of "p/Conta" becomes a hyphen, since in a path it would name a folder. The offered
    // name has no extension; that is added when the file is chosen.
    for (const auto &c : casos) {
        Paginas r(1, QString::fromUtf8(c.titulo));
        TFRPadrao p;
        p.mostraRelatorio(r.rel);
        EXPECT_EQ(p.nomeArquivoPadrao(), QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromUtf8(c.nome)));
        p.close();
    }
}

TEST_F(PrevisaoTeste, ExportarPerguntaAntesEGravaNoTipoEscolhido)
{
    Paginas r(3);
    TFRPadrao p;
    p.mostraRelatorio(r.rel);
    // The expected contents below are computed from the very document the preview exports. The
    // report must not be prepared again between here and the last case.
    const Documento &d = r.rel.documento();
    // The entries between ";;" have to match the single ones declared below character by
    // character, because the chooser hands back the selected entry as text.
    const QString filtro = QStringLiteral(
        "Arquivo Texto(*.txt);;CSV(separado por virgula)(*.csv);;Documento do Word(*.doc);;"
        "Documento do Excel(*.xls);;Página da Web(*.htm *.html);;Documento PDF(*.pdf)");

    {
        SCOPED_TRACE("answer No: no chooser");
        GravadorMensagens g;
        DialogosTeste dialogos;
        g.responde(BotaoMsg::Nao);
        p.SBtnExportClick();
        ASSERT_EQ(g.mensagens().size(), 1);
        EXPECT_EQ(g.mensagens()[0].texto, PERGUNTA);
        EXPECT_EQ(g.mensagens()[0].tipo, TipoMsg::Confirmacao);
        EXPECT_EQ(g.mensagens()[0].botoes, (QList<BotaoMsg>{BotaoMsg::Sim, BotaoMsg::Nao}));
        // No answer was set for a chooser, and the empty list proves that none was asked for after
        // the No.
        EXPECT_TRUE(dialogos.pedidos().isEmpty());
    }
    const QString texto = QStringLiteral("Arquivo Texto(*.txt)");
    const QString csv = QStringLiteral("CSV(separado por virgula)(*.csv)");
    const QString word = QStringLiteral("Documento do Word(*.doc)");
    const QString excel = QStringLiteral("Documento do Excel(*.xls)");
    const QString web = QStringLiteral("Página da Web(*.htm *.html)");
    const QString pdf = QStringLiteral("Documento PDF(*.pdf)");
    // The reference is written by the same function from the same document and compared byte by
    // byte, so two writes of one document have to give equal files.
    const QByteArray comoPdf = [&] {
        const QString arquivo = dir.filePath(QStringLiteral("referencia.pdf"));
        EXPECT_TRUE(EscrevePdf(d, arquivo));
        return le(arquivo);
    }();
    // The entry the user leaves selected decides the format; a name typed without an
    // extension gets the entry's; an extension typed stays, whatever it is.
    const struct {
        QString entrada;          // empty: the entry the chooser came with
        const char *escolhido;
        const char *gravado;
        // A .doc gets the same plain text as a .txt, and an .xls the same HTML as a web page. Only
        // the entry matters: "planilha.xls" under the CSV entry holds CSV.
        QByteArray conteudo;
    } casos[] = {
        {QString(), "r.xls", "r.xls", ExportaHtml(d)},
        {QString(), "semext", "semext.xls", ExportaHtml(d)},
        {excel, "ponto.", "ponto.xls", ExportaHtml(d)},
        {word, "r", "r.doc", ExportaTexto(d)},
        {word, "r.doc", "r.doc", ExportaTexto(d)},
        {texto, "t", "t.txt", ExportaTexto(d)},
        {texto, "relat.pdf", "relat.pdf", ExportaTexto(d)},
        {csv, "dados", "dados.csv", ExportaCsv(d)},
        {csv, "planilha.xls", "planilha.xls", ExportaCsv(d)},
        {web, "pag", "pag.htm", ExportaHtml(d)},
        {web, "pag.html", "pag.html", ExportaHtml(d)},
        {pdf, "relatorio", "relatorio.pdf", comoPdf},
    };
    // A trailing dot counts as no extension, so "ponto." becomes "ponto.xls" with a single dot.
    // For the web entry, which lists two extensions, "pag" gets the first, .htm.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.escolhido);
        SCOPED_TRACE(c.entrada.toStdString());
        GravadorMensagens g;
        DialogosTeste dialogos;
        g.responde(BotaoMsg::Sim);
        dialogos.respondeEscolha(dir.filePath(QString::fromLatin1(c.escolhido)), c.entrada);
        p.SBtnExportClick();
        EXPECT_EQ(g.textos(), QStringList{PERGUNTA});
        ASSERT_EQ(dialogos.pedidos().size(), 1);
        EXPECT_EQ(dialogos.pedidos()[0].tipo, TipoEscolha::GravarArquivo);
        EXPECT_EQ(dialogos.pedidos()[0].inicial, p.nomeArquivoPadrao());
        EXPECT_EQ(dialogos.pedidos()[0].filtro, filtro);
        // The Excel entry comes selected.
        EXPECT_EQ(dialogos.pedidos()[0].filtroInicial, excel);
        EXPECT_EQ(le(dir.filePath(QString::fromLatin1(c.gravado))), c.conteudo);
        // When an extension was added, the name as typed must not be left behind as a second file.
        // The QByteArray makes this a comparison of texts, not of pointers.
        if (QByteArray(c.escolhido) != c.gravado) {
            EXPECT_FALSE(QFile::exists(dir.filePath(QString::fromLatin1(c.escolhido))));
        }
    }
    {
        SCOPED_TRACE("chooser abandoned");
        GravadorMensagens g;
        DialogosTeste dialogos;
        g.responde(BotaoMsg::Sim);
        dialogos.respondeEscolha(QString());
        // Listed before the click, so that an unchanged list shows the abandoned chooser wrote
        // nothing. The files of the earlier cases are still there.
        const QStringList antes = QDir(dir.path()).entryList(QDir::Files);
        p.SBtnExportClick();
        EXPECT_EQ(g.textos(), QStringList{PERGUNTA});
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), antes);
    }
    {
        SCOPED_TRACE("write fails: an error message");
        GravadorMensagens g;
        DialogosTeste dialogos;
        g.responde(BotaoMsg::Sim);
        dialogos.respondeEscolha(dir.filePath(QStringLiteral("nao/existe/r.xls")));
        p.SBtnExportClick();
        // The question comes first and the error second, so the error is at index 1.
        ASSERT_EQ(g.mensagens().size(), 2);
        EXPECT_EQ(g.mensagens()[1].tipo, TipoMsg::Erro);
        // The file and the cause, in Portuguese.
        EXPECT_EQ(g.mensagens()[1].texto, QStringLiteral("Não foi possível criar o arquivo \"%1\": a pasta \"%2\" não existe.")
                                              .arg(dir.filePath(QStringLiteral("nao/existe/r.xls")),
                                                   dir.filePath(QStringLiteral("nao/existe"))));
    }
    p.close();
}

TEST_F(PrevisaoTeste, SalvarGravaORelatorioPreparado)
{
    Paginas r(4);
    TFRPadrao p;
    p.mostraRelatorio(r.rel);
    {
        GravadorMensagens g;
        DialogosTeste dialogos;
        dialogos.respondeEscolha(dir.filePath(QStringLiteral("bancos")));
        p.SBtnSalvarClick();
        // Unlike an export, saving asks nothing first, so no message at all may be recorded.
        EXPECT_TRUE(g.vazio());
        ASSERT_EQ(dialogos.pedidos().size(), 1);
        EXPECT_EQ(dialogos.pedidos()[0].filtro, QStringLiteral("Relatório Padrão (*.qrp);;Documento PDF (*.pdf);;Todos (*.*)"));
        EXPECT_EQ(dialogos.pedidos()[0].inicial, p.nomeArquivoPadrao());
    }
    Documento lido;
    // Reading the file back shows that the extension was added to "bancos" and that the pages
    // survive the round trip. Index 3 is the fourth page, which holds "Banco 4".
    ASSERT_TRUE(lido.carrega(dir.filePath(QStringLiteral("bancos.qrp"))));
    EXPECT_EQ(lido.quantidadePaginas(), 4);
    EXPECT_EQ(lido.paginas[3].itensDe(QStringLiteral("QRDBTxtNome")).value(0).texto, QStringLiteral("Banco 4"));
    {
        DialogosTeste dialogos;
        dialogos.respondeEscolha(QString());
        p.SBtnSalvarClick();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"bancos.qrp"});
    }
    p.close();
}

// A disk with one block left: an export or a saved report that does not fit is refused with
// the file and the cause, and the old file of that name stays; what is reported written is
// whole.  (The writes the system cut to that block used to be renamed into place.)
TEST_F(PrevisaoTeste, ExportarESalvarNoDiscoQuaseCheioNuncaDeixaArquivoCortado)
{
    const QString disco = dir.filePath(QStringLiteral("disco"));
    vx::teste::DiscoCheio cheio(disco, 1024);
    // Without the small disk there is nothing to test, so the run stops here and gives the reason.
    ASSERT_TRUE(cheio.montado()) << cheio.motivo().toStdString();
    Paginas r(300);
    TFRPadrao p;
    p.mostraRelatorio(r.rel);
    const Documento &d = r.rel.documento();
    // A report of one page beside the one of 300, so that a small file is tried on the nearly full
    // disk as well as large ones.
    Paginas uma(1);
    TFRPadrao p1;
    p1.mostraRelatorio(uma.rel);
    const struct {
        TFRPadrao *previa;
        const char *arquivo;
        const char *entrada;   // null: saved, not exported
        QByteArray conteudo;
    } casos[] = {
        {&p, "r.txt", "Arquivo Texto(*.txt)", ExportaTexto(d)},
        {&p, "r.csv", "CSV(separado por virgula)(*.csv)", ExportaCsv(d)},
        {&p, "r.doc", "Documento do Word(*.doc)", ExportaTexto(d)},
        {&p, "r.xls", "Documento do Excel(*.xls)", ExportaHtml(d)},
        {&p, "r.htm", "Página da Web(*.htm *.html)", ExportaHtml(d)},
        {&p, "r.qrp", nullptr, {}},
        {&p1, "um.qrp", nullptr, {}},
    };
    int recusados = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.arquivo);
        const QString arquivo = QDir(disco).filePath(QString::fromLatin1(c.arquivo));
        // The order matters: the disk is emptied, the old file is written and closed, and then the
        // rest is filled up. Filling first could leave no room for the old file.
        cheio.esvazia();
        {
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("ANTIGO");
        }
        cheio.enche(4096);
        GravadorMensagens g;
        DialogosTeste dialogos;
        dialogos.respondeEscolha(arquivo, c.entrada ? QString::fromUtf8(c.entrada) : QString());
        if (c.entrada) {
            g.responde(BotaoMsg::Sim);
            c.previa->SBtnExportClick();
        } else {
            c.previa->SBtnSalvarClick();
        }
        // An export also records its question, so the errors are picked out before being counted.
        // An empty list means the preview reported the file as written.
        const QList<vx::teste::MensagemGravada> erros = [&] {
            QList<vx::teste::MensagemGravada> l;
            for (const auto &m : g.mensagens())
                if (m.tipo == TipoMsg::Erro)
                    l << m;
            return l;
        }();
        if (erros.isEmpty()) {
            // Reported written: whole.
            if (c.entrada) {
                EXPECT_EQ(le(arquivo), c.conteudo);
            } else {
                Documento lido;
                EXPECT_TRUE(lido.carrega(arquivo));
                // A saved report is checked by loading it, as its bytes have no reference here:
                // 300 pages from the large preview, 1 from the small one.
                EXPECT_EQ(lido.quantidadePaginas(), c.previa == &p ? 300 : 1);
            }
        } else {
            ++recusados;
            ASSERT_EQ(erros.size(), 1);
            EXPECT_EQ(erros[0].texto, QStringLiteral("Não foi possível gravar o arquivo \"%1\": o disco está cheio.").arg(arquivo));
            EXPECT_EQ(le(arquivo), "ANTIGO");
        }
        // Whether written or refused, the file itself is the single one on the disk, so no partial
        // file stays beside it.
        EXPECT_EQ(cheio.arquivos(), QStringList{QString::fromLatin1(c.arquivo)});
        QFile::remove(arquivo);
    }
    // Each case accepts both outcomes, so without this bound the test would pass on a disk that
    // never filled. At most two of the seven may be written.
    EXPECT_GE(recusados, 5);
    p.close();
    p1.close();
}

// The child of the kill test below: the export of a report of 300 pages to the file the
// parent names, killed by itself at the writer's call the parent names.
TEST_F(PrevisaoTeste, DISABLED_FilhoExporta)
{
    // Set before the export begins, so that the writer's calls are counted from the first. With 0,
    // as in the parent's last run, the export goes through to its end.
    vx::teste::MataNaChamada(qEnvironmentVariableIntValue("VX_FILHO_MATA"));
    // This has to be the same report as the parent's, since the parent compares the file with the
    // text of its own copy.
    Paginas r(300);
    TFRPadrao p;
    p.mostraRelatorio(r.rel);
    GravadorMensagens g;
    DialogosTeste dialogos;
    g.responde(BotaoMsg::Sim);
    dialogos.respondeEscolha(qEnvironmentVariable("VX_FILHO_ARQUIVO"), QStringLiteral("Arquivo Texto(*.txt)"));
    p.SBtnExportClick();
    p.close();
}

// The program killed at each call of an export's write: the file is the old one or the whole
// new one, and what the killed write left goes with the next export of that file.
TEST_F(PrevisaoTeste, ExportacaoMortaEmCadaChamadaDeixaOAntigoOuONovo)
{
    const QString arquivo = dir.filePath(QStringLiteral("r.txt"));
    Paginas r(300);
    // Prepared without a preview, just to obtain the text that a completed export in the child
    // must leave.
    ASSERT_TRUE(r.rel.prepara());
    const QByteArray novo = ExportaTexto(r.rel.documento());
    // Puts the short old content back before each run. Truncating matters, because a round that
    // finished the rename leaves the long new text in the file.
    auto poeAntigo = [&] {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("ANTIGO");
    };
    QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
    amb.insert(QStringLiteral("VX_FILHO_ARQUIVO"), arquivo);
    int novos = 0;
    // Killed at calls 1 to 6, up to the rename itself, the old file stays. At 7 and 8 the new one
    // is already in place, and 9 lies past the last call, so the child ends by itself. That gives
    // the three new files expected below.
    for (int k = 1; k <= 9; ++k) {
        SCOPED_TRACE(k);
        poeAntigo();
        amb.insert(QStringLiteral("VX_FILHO_MATA"), QString::number(k));
        ASSERT_GE(vx::teste::RodaFilho(QStringLiteral("PrevisaoTeste.DISABLED_FilhoExporta"), amb, -1), 0);
        const QByteArray lido = le(arquivo);
        // On a failure the size is printed instead of the content, which runs to 300 pages.
        EXPECT_TRUE(lido == "ANTIGO" || lido == novo) << lido.size();
        novos += lido == novo;
    }
    // Killed once the rename was done (before the folder's sync, before the clean-up), and
    // not killed at all (the calls: creation, flush, sync, close, the old file's link, the
    // rename, the folder's sync, the clean-up).
    EXPECT_EQ(novos, 3);
    // The next export removes what the killed ones left.
    poeAntigo();
    amb.insert(QStringLiteral("VX_FILHO_MATA"), QStringLiteral("0"));
    ASSERT_GE(vx::teste::RodaFilho(QStringLiteral("PrevisaoTeste.DISABLED_FilhoExporta"), amb, -1), 0);
    EXPECT_EQ(le(arquivo), novo);
    // Hidden files are listed too, so a leftover under a hidden name would also be found.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("r.txt")});
}

TEST_F(PrevisaoTeste, ImprimirPreparaDeNovoComOsManipuladores)
{
    Paginas r(3);
    const QString pdf = dir.filePath(QStringLiteral("impresso.pdf"));
    // Printing to a PDF file needs no real printer and leaves an output whose text can be read
    // back.
    r.rel.impressora().setOutputFormat(QPrinter::PdfFormat);
    r.rel.impressora().setOutputFileName(pdf);
    TFRPadrao p;
    p.mostraRelatorio(r.rel);
    EXPECT_EQ(r.detalhes, 3);
    // Moves off page 1, so that the check after printing can tell a page that was kept from one
    // that was reset.
    filho<QToolButton>(p, "SBtnNext")->click();
    GravadorMensagens g;
    filho<QToolButton>(p, "SBtnPrint")->click();
    EXPECT_TRUE(g.vazio());
    // Three rows for the preview and three more for the print: printing runs the whole preparation
    // again, handlers included.
    EXPECT_EQ(r.detalhes, 6);
    const QString texto = vx::teste::TextoPdf(le(pdf));
    EXPECT_EQ(texto.count(QStringLiteral("Bancos")), 3);
    EXPECT_TRUE(texto.contains(QStringLiteral("Banco 3")));
    // The preview still shows the same report, on the same page.
    EXPECT_EQ(filho<QLabel>(p, "LblPag")->text(), QStringLiteral("de 3"));
    EXPECT_EQ(p.previsao()->pagina(), 2);

    // A page range chosen in the print setup is honoured.
    r.rel.impressora().setPrintRange(QPrinter::PageRange);
    r.rel.impressora().setFromTo(2, 3);
    filho<QToolButton>(p, "SBtnPrint")->click();
    const QString parte = vx::teste::TextoPdf(le(pdf));
    // Pages 2 and 3 carry the title twice, and "Banco 1" stood on the page left out. The second
    // print replaces the first one's file.
    EXPECT_EQ(parte.count(QStringLiteral("Bancos")), 2);
    EXPECT_FALSE(parte.contains(QStringLiteral("Banco 1")));
    p.close();
}

TEST_F(PrevisaoTeste, ConfiguracaoDaImpressoraPeloDialogoModal)
{
    Paginas r(2);
    TFRPadrao p;
    p.mostraRelatorio(r.rel);
    {
        DialogosTeste dialogos;
        // The answer has to be set before the click, since the modal dialog does not return until
        // it is dismissed.
        dialogos.espera<QPrintDialog>([](QPrintDialog &d) { d.reject(); });
        p.SBtPrintSetupClick();
        EXPECT_EQ(dialogos.vistos(), QStringList{"QPrintDialog"});
    }
    EXPECT_EQ(r.detalhes, 2);  // nothing prepared or printed
    p.close();
}

TEST_F(PrevisaoTeste, PreviewEsperaAteOFechamento)
{
    Paginas r(5);
    bool viu = false;
    QTimer vigia;
    // preview() blocks, so the checks run from a timer inside its event loop. The window is made
    // by preview() itself and has to be looked for among the top-level ones.
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *p = qobject_cast<TFRPadrao *>(w);
            // Waits for the end of the preparation, because closing the window earlier would
            // interrupt it and the total would fall short of 5.
            if (p && p->isVisible() && !p->preparando()) {
                viu = p->findChild<QLabel *>(QStringLiteral("LblPag"))->text() == QStringLiteral("de 5");
                QTest::keyClick(p, Qt::Key_Escape);
            }
        }
    });
    vigia.start(5);
    r.rel.preview();
    // Starts as false, so a preview() that returned without showing a finished window would fail
    // here.
    EXPECT_TRUE(viu);
    // The document belongs to the report and outlives the window that showed it.
    EXPECT_EQ(r.rel.documento().quantidadePaginas(), 5);
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<TFRPadrao *>(w) && w->isVisible());
}

TEST_F(PrevisaoTeste, FecharDuranteOPreparoInterrompe)
{
    Paginas r(200);
    QStringList contagens;
    // Connected before preview() makes its window, so this slot runs ahead of the preview's own.
    // The label is thus one page behind: "de 0" at page 1, "de 1" at page 2, "de 2" at page 3,
    // where the window is closed.
    QObject::connect(&r.rel, &Relatorio::paginaPronta, [&](int n) {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *p = qobject_cast<TFRPadrao *>(w); p && p->isVisible()) {
                // The preview counts the pages as they come (this runs before its own update).
                contagens << p->findChild<QLabel *>(QStringLiteral("LblPag"))->text();
                // Printing prepares the report again, so its button has to stay disabled while a
                // preparation is running.
                EXPECT_FALSE(p->findChild<QToolButton *>(QStringLiteral("SBtnPrint"))->isEnabled());
                if (n == 3)
                    p->findChild<QToolButton *>(QStringLiteral("SBtnClose"))->click();
            }
    });
    r.rel.preview();
    EXPECT_EQ(contagens, (QStringList{"de 0", "de 1", "de 2"}));
    // A bound instead of an exact 3: the run may finish a little more after the click, but has to
    // stop far short of 200.
    EXPECT_LT(r.detalhes, 10);
    EXPECT_LT(r.rel.documento().quantidadePaginas(), 10);
    EXPECT_FALSE(r.rel.preparando());
}

TEST_F(PrevisaoTeste, PaginasFeitasNaoRepintamAFolhaACadaPagina)
{
    Paginas r(300);
    TFRPadrao p;
    p.mostraRelatorio(r.rel);
    ASSERT_EQ(r.rel.documento().quantidadePaginas(), 300);
    PrevisaoPaginas *v = p.previsao();
    // Page 1 stays on the sheet while 299 more are made: it is painted once or twice, not
    // after every page.
    EXPECT_EQ(v->pagina(), 1);
    // The bound leaves a little room for extra paints by the window system, yet is far below the
    // 300 that one paint per page would give.
    EXPECT_LE(v->pinturas(), 4);
    EXPECT_EQ(filho<QLabel>(p, "LblPag")->text(), QStringLiteral("de 300"));

    // Going to another page paints it at once.
    const int antes = v->pinturas();
    filho<QToolButton>(p, "SBtnLast")->click();
    // The paint event waits in the queue after the click, so the queue is run before the counter
    // is read.
    QCoreApplication::processEvents();
    EXPECT_GT(v->pinturas(), antes);
    const QImage folha = v->widget()->grab().toImage();
    bool temTexto = false;
    // Looks for one dark pixel, below 60 on a grey scale of 0 to 255, and both loops stop at the
    // first. A sheet left blank after the jump to the last page would have none.
    for (int y = 0; y < folha.height() && !temTexto; ++y)
        for (int x = 0; x < folha.width() && !temTexto; ++x)
            temTexto = qGray(folha.pixel(x, y)) < 60;
    EXPECT_TRUE(temTexto);
    p.close();
}

} // namespace
