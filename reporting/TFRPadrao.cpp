/*
 * Shows a report's pages in a frameless preview window and sends the same report to a printer, a
 * PDF, a prepared-report file or an export format. Relatorio::preview creates the window, calls
 * mostraRelatorio, which prepares the report while events keep running, and then waits in a local
 * event loop until the window closes. AtualizaPagina keeps the page box, the label and the buttons
 * in step with the page view. relatorio_ and preparando_ decide, through habilitaSaidas, whether
 * the output buttons work. FormClose stops a preparation still running and drops the page
 * connection.
 */
#include "reporting/TFRPadrao.h"

#include "ui_TFRPadrao.h"

#include "core/mensagens.h"
#include "core/relogio.h"
#include "core/ui/modal.h"
#include "core/usecundaria.h"
#include "reporting/exportacao.h"
#include "reporting/previsao.h"
#include "reporting/relatorio.h"
#include "reporting/saida_impressao.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyle>

namespace vx::rel {

namespace {

// Outlives each preview window: the constructor reads it, and CBoxPercChange stores a new value
// only after the view has accepted it.
int zoomDaExecucao = 100;

const QString PERGUNTA_EXPORTACAO = QStringLiteral(
    "Atenção!!!\n\nO arquivo exportado contém todos os dados do relatório, porém o layout pode "
    "apresentar mudanças de acordo com o novo formado do arquivo.\n\nDeseja continuar a exportação?");

// "Salvar" keeps the prepared report (to open again) or writes its PDF.
const QString ENTRADA_SALVAR_QRP = QStringLiteral("Relatório Padrão (*.qrp)");
const QString ENTRADA_PDF = QStringLiteral("Documento PDF (*.pdf)");
// Must stay below the two entries it joins, because constants of one source file are initialised
// in the order they are written.
const QString FILTRO_SALVAR = ENTRADA_SALVAR_QRP + QStringLiteral(";;") + ENTRADA_PDF + QStringLiteral(";;Todos (*.*)");

const QString PERGUNTA_PDF_SEM_IMPRESSORA = QStringLiteral(
    "Nenhuma impressora está instalada neste computador.\n\nDeseja gravar o relatório em um arquivo PDF?");

// The entries of the export chooser, in its order: the entry the user picks decides what
// is written, and its extension is added to a name typed without one.
struct EntradaExportacao {
    const char *filtro;
    FormatoExportacao formato;
    const char *extensao;
};
// The position matters: ENTRADA_EXPORTACAO_INICIAL takes index 3, so an entry inserted before
// Excel needs that index changed too.
const EntradaExportacao ENTRADAS_EXPORTACAO[] = {
    {"Arquivo Texto(*.txt)", FormatoExportacao::Texto, "txt"},
    {"CSV(separado por virgula)(*.csv)", FormatoExportacao::Csv, "csv"},
    {"Documento do Word(*.doc)", FormatoExportacao::Word, "doc"},
    {"Documento do Excel(*.xls)", FormatoExportacao::Excel, "xls"},
    {"Página da Web(*.htm *.html)", FormatoExportacao::Html, "htm"},
    {"Documento PDF(*.pdf)", FormatoExportacao::Pdf, "pdf"},
};
// The Excel entry comes selected.
const EntradaExportacao &ENTRADA_EXPORTACAO_INICIAL = ENTRADAS_EXPORTACAO[3];

QString filtroExportar()
{
    QStringList entradas;
    for (const EntradaExportacao &e : ENTRADAS_EXPORTACAO)
        entradas << QString::fromUtf8(e.filtro);
    return entradas.join(QStringLiteral(";;"));
}

// Matches the whole filter text, accents included, against the table; an empty or unknown filter
// falls back to the Excel entry.
const EntradaExportacao &entradaExportacao(const QString &filtro)
{
    for (const EntradaExportacao &e : ENTRADAS_EXPORTACAO)
        if (filtro == QString::fromUtf8(e.filtro))
            return e;
    return ENTRADA_EXPORTACAO_INICIAL;
}

} // namespace

TFRPadrao::TFRPadrao(QWidget *pai) : QDialog(pai), ui(new Ui::TFRPadrao)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);

    QStyle *s = style();
    const struct {
        QToolButton *botao;
        QStyle::StandardPixmap icone;
    } icones[] = {
        {ui->SBtnFirst, QStyle::SP_MediaSkipBackward},
        {ui->SBtnPrior, QStyle::SP_MediaSeekBackward},
        {ui->SBtnNext, QStyle::SP_MediaSeekForward},
        {ui->SBtnLast, QStyle::SP_MediaSkipForward},
        {ui->SBtPrintSetup, QStyle::SP_FileDialogDetailedView},
        {ui->SBtnPrint, QStyle::SP_DialogYesButton},
        {ui->SBtnSalvar, QStyle::SP_DialogSaveButton},
        {ui->SBtnExport, QStyle::SP_DriveFDIcon},
        {ui->SBtnClose, QStyle::SP_DialogCloseButton},
    };
    for (const auto &i : icones) {
        const QIcon icone = s->standardIcon(i.icone);
        if (!icone.isNull()) {
            i.botao->setIcon(icone);
            // The page buttons show their picture alone; the others keep their word under it.
            const bool pagina = i.botao == ui->SBtnFirst || i.botao == ui->SBtnPrior || i.botao == ui->SBtnNext
                                || i.botao == ui->SBtnLast;
            i.botao->setToolButtonStyle(pagina ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
        }
    }

    ui->QRPrw->defineZoom(zoomDaExecucao);

    connect(ui->SBtnFirst, &QToolButton::clicked, this, &TFRPadrao::SBtnFirstClick);
    connect(ui->SBtnPrior, &QToolButton::clicked, this, &TFRPadrao::SBtnPriorClick);
    connect(ui->SBtnNext, &QToolButton::clicked, this, &TFRPadrao::SBtnNextClick);
    connect(ui->SBtnLast, &QToolButton::clicked, this, &TFRPadrao::SBtnLastClick);
    connect(ui->SBtPrintSetup, &QToolButton::clicked, this, &TFRPadrao::SBtPrintSetupClick);
    connect(ui->SBtnPrint, &QToolButton::clicked, this, &TFRPadrao::SBtnPrintClick);
    connect(ui->SBtnSalvar, &QToolButton::clicked, this, &TFRPadrao::SBtnSalvarClick);
    connect(ui->SBtnExport, &QToolButton::clicked, this, &TFRPadrao::SBtnExportClick);
    connect(ui->SBtnClose, &QToolButton::clicked, this, &TFRPadrao::SBtnCloseClick);
    connect(ui->SEdPag, &QSpinBox::textChanged, this, &TFRPadrao::SEdPagChange);
    // The zoom follows a value chosen from the list or typed and confirmed (Enter, or
    // leaving the box), not every keystroke.
    connect(ui->CBoxPerc, &QComboBox::textActivated, this, &TFRPadrao::CBoxPercChange);
    connect(ui->CBoxPerc->lineEdit(), &QLineEdit::editingFinished, this, &TFRPadrao::CBoxPercChange);
    // A page change reported by the view only updates the controls; passing true here would send
    // the box's old page back to the view.
    connect(ui->QRPrw, &PrevisaoPaginas::paginaMudou, this, [this] { AtualizaPagina(false); });
    habilitaSaidas();
}

TFRPadrao::~TFRPadrao()
{
    // Covers a window destroyed without being closed. After a normal close done() has already run
    // FormClose, and this second run finds no connection left to drop.
    FormClose();
    delete ui;
}

PrevisaoPaginas *TFRPadrao::previsao() const
{
    return ui->QRPrw;
}

int TFRPadrao::zoomEmVigor()
{
    return zoomDaExecucao;
}

// Lets go of the previous report, attaches the new document and its page signal, shows the window
// and only then prepares. The signal has to be connected before prepara, or the pages would not
// appear while they are made. Events are handled during prepara, so the user can turn pages or
// close the window before it returns.
void TFRPadrao::mostraRelatorio(Relatorio &relatorio)
{
    FormClose();
    relatorio_ = &relatorio;
    ui->QRPrw->defineDocumento(&relatorio.documento());
    ligacaoPaginas_ = connect(&relatorio, &Relatorio::paginaPronta, this, [this] {
        ui->QRPrw->atualiza();
        AtualizaPagina(true);
    });
    setWindowTitle(relatorio.titulo());
    showMaximized();

    // Becomes null if the window is destroyed while prepara handles events; after that neither
    // preparando_ nor ui may be touched.
    QPointer<TFRPadrao> vivo(this);
    preparando_ = true;
    habilitaSaidas();
    relatorio.defineProcessaEventos(true);
    try {
        relatorio.prepara();
    } catch (...) {
        // An error that stopped the run goes on to the caller; the preview keeps what was
        // made and its buttons work again.
        relatorio.defineProcessaEventos(false);
        if (vivo) {
            preparando_ = false;
            habilitaSaidas();
            ui->QRPrw->atualiza();
        }
        throw;
    }
    relatorio.defineProcessaEventos(false);
    if (!vivo)
        return;
    preparando_ = false;
    habilitaSaidas();
    ui->LblReportTitle->setText(relatorio.documento().titulo);
    ui->QRPrw->atualiza();
    AtualizaPagina(true);
}

// Fills both boxes with their signals blocked, so that the single AtualizaPagina call at the end
// is what applies page 1.
void TFRPadrao::FormShow()
{
    ui->LblReportTitle->setText(relatorio_ ? relatorio_->titulo() : QString());
    {
        const QSignalBlocker bloqueio(ui->CBoxPerc);
        ui->CBoxPerc->setEditText(QString::number(ui->QRPrw->zoom()));
    }
    {
        const QSignalBlocker bloqueio(ui->SEdPag);
        ui->SEdPag->setValue(1);
    }
    AtualizaPagina(true);
}

void TFRPadrao::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored; running FormShow then would throw the user back to page 1.
    if (!evento->spontaneous())
        FormShow();
}

void TFRPadrao::AtualizaPagina(bool DoSpin)
{
    PrevisaoPaginas *v = ui->QRPrw;
    if (DoSpin) {
        // If the view answers with paginaMudou, the nested call with false ends there, because it
        // writes the box with signals blocked.
        v->definePagina(ui->SEdPag->value());
    } else if (v->pagina() > 0) {
        const QSignalBlocker bloqueio(ui->SEdPag);
        ui->SEdPag->setValue(v->pagina());
    }
    // Both numbers are read back from the view, since it decides which page is shown. On page 1 of
    // 3 only next and last are enabled; with page 0 of 0 all four are off.
    const int total = v->quantidadePaginas();
    const int pagina = v->pagina();
    ui->LblPag->setText(QStringLiteral("de %1").arg(total));
    ui->SBtnFirst->setEnabled(pagina > 1);
    ui->SBtnPrior->setEnabled(pagina > 1);
    ui->SBtnNext->setEnabled(pagina < total);
    ui->SBtnLast->setEnabled(pagina < total);
}

void TFRPadrao::CBoxPercChange()
{
    const QString texto = ui->CBoxPerc->currentText();
    // Text that fails the check, or a number the view refuses, leaves the shared zoom unchanged.
    if (!ValidaInteiro(texto, true))
        return;
    bool ok = false;
    const int valor = texto.trimmed().toInt(&ok);
    if (ok && ui->QRPrw->defineZoom(valor))
        zoomDaExecucao = valor;
}

void TFRPadrao::SBtnFirstClick()
{
    ui->QRPrw->definePagina(1);
    AtualizaPagina(false);
}

void TFRPadrao::SBtnPriorClick()
{
    ui->QRPrw->definePagina(ui->QRPrw->pagina() - 1);
    AtualizaPagina(false);
}

void TFRPadrao::SBtnNextClick()
{
    ui->QRPrw->definePagina(ui->QRPrw->pagina() + 1);
    AtualizaPagina(false);
}

void TFRPadrao::SBtnLastClick()
{
    ui->QRPrw->definePagina(ui->QRPrw->quantidadePaginas());
    AtualizaPagina(false);
}

void TFRPadrao::SEdPagChange()
{
    // An empty box means a number is still being typed, so the view keeps its page.
    if (ui->SEdPag->cleanText().trimmed().isEmpty())
        return;
    const int total = ui->QRPrw->quantidadePaginas();
    if (total == 0)
        return;
    // With 5 pages, a typed 12 becomes 5. Blocking the signals keeps this correction from calling
    // the slot again.
    if (ui->SEdPag->value() > total) {
        const QSignalBlocker bloqueio(ui->SEdPag);
        ui->SEdPag->setValue(total);
    }
    AtualizaPagina(true);
}

void TFRPadrao::SBtPrintSetupClick()
{
    if (relatorio_ && !preparando_)
        relatorio_->configuraImpressora(this);
}

void TFRPadrao::SBtnPrintClick()
{
    if (!relatorio_ || preparando_)
        return;
    // Without any printer (and no PDF file chosen in the print setup) the report can still
    // become a PDF: the same file "Salvar" writes.
    if (SemImpressoraParaImprimir(relatorio_->impressora())) {
        if (MsgSimNao(PERGUNTA_PDF_SEM_IMPRESSORA))
            gravaPdfEscolhido(QStringLiteral("Imprimir"));
        return;
    }
    // Printing counts as busy, just like preparing: the flag turns the output buttons off and
    // makes their slots return at once, so no second print or export starts while imprime runs.
    preparando_ = true;
    habilitaSaidas();
    const bool ok = relatorio_->imprime();
    preparando_ = false;
    habilitaSaidas();
    ui->QRPrw->atualiza();
    AtualizaPagina(false);
    if (!ok && relatorio_)
        AvisaFalhaImpressao(relatorio_->erroImpressao());
}

QString TFRPadrao::nomeArquivoPadrao() const
{
    QString titulo = relatorio_ ? relatorio_->documento().titulo : QString();
    if (titulo.isEmpty() && relatorio_)
        titulo = relatorio_->titulo();
    // A title such as "Total p/Conta" must not turn into a folder of the path.
    titulo.replace(QLatin1Char('/'), QLatin1Char('-'));
    titulo.replace(QLatin1Char('\\'), QLatin1Char('-'));
    const QDateTime agora = AgoraLocal();
    // Windows does not allow colons in file names, so a time of 14:05:09 has to end up as 140509.
    const QString nome = titulo + QLatin1Char('_') + agora.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('_')
                         + RemoveMascara(agora.toString(QStringLiteral("hh:mm:ss")));
    return QDir(QCoreApplication::applicationDirPath()).filePath(nome);
}

void TFRPadrao::SBtnSalvarClick()
{
    if (!relatorio_ || preparando_)
        return;
    const Escolha escolha = EscolheArquivoGravarComFiltro(this, QStringLiteral("Salvar"), nomeArquivoPadrao(),
                                                          FILTRO_SALVAR, ENTRADA_SALVAR_QRP);
    QString arquivo = escolha.caminho;
    if (arquivo.isEmpty())
        return;
    // A PDF by its entry or by the name typed; anything else is the prepared report.
    const QString sufixo = QFileInfo(arquivo).suffix();
    // With the PDF entry, "conta" and "conta.txt" are both written as PDF, but "conta.qrp" as the
    // prepared report. With another entry only a name ending in "pdf", in upper or lower case,
    // gives a PDF. A typed extension is kept, so "conta.txt" can hold PDF content.
    const bool pdf = escolha.filtro == ENTRADA_PDF ? sufixo.isEmpty() || sufixo.compare(QLatin1String("qrp"), Qt::CaseInsensitive) != 0
                                                   : sufixo.compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0;
    if (sufixo.isEmpty())
        arquivo += pdf ? QLatin1String(".pdf") : QLatin1String(".qrp");
    QString erro;
    const bool gravou = pdf ? Exporta(relatorio_->documento(), FormatoExportacao::Pdf, arquivo, &erro)
                            : relatorio_->documento().grava(arquivo, &erro);
    if (!gravou)
        MsgErro(erro);
}

void TFRPadrao::gravaPdfEscolhido(const QString &titulo)
{
    QString arquivo = EscolheArquivoGravar(this, titulo, nomeArquivoPadrao(), ENTRADA_PDF);
    if (arquivo.isEmpty())
        return;
    if (QFileInfo(arquivo).suffix().isEmpty())
        arquivo += QLatin1String(".pdf");
    QString erro;
    if (!Exporta(relatorio_->documento(), FormatoExportacao::Pdf, arquivo, &erro))
        MsgErro(erro);
}

void TFRPadrao::SBtnExportClick()
{
    if (!relatorio_ || preparando_)
        return;
    if (!MsgSimNao(PERGUNTA_EXPORTACAO))
        return;
    const Escolha escolha = EscolheArquivoGravarComFiltro(this, QStringLiteral("Exportar"), nomeArquivoPadrao(),
                                                          filtroExportar(),
                                                          QString::fromUtf8(ENTRADA_EXPORTACAO_INICIAL.filtro));
    QString arquivo = escolha.caminho;
    if (arquivo.isEmpty())
        return;
    // The entry chosen decides the format, whatever the name's extension; a name without
    // one gets the entry's.
    const EntradaExportacao &entrada = entradaExportacao(escolha.filtro);
    // "lista." has an empty suffix too; its dot is dropped first, so the Excel entry gives
    // "lista.xls" and not "lista..xls".
    if (QFileInfo(arquivo).suffix().isEmpty()) {
        if (arquivo.endsWith(QLatin1Char('.')))
            arquivo.chop(1);
        arquivo += QLatin1Char('.') + QLatin1String(entrada.extensao);
    }
    QString erro;
    if (!Exporta(relatorio_->documento(), entrada.formato, arquivo, &erro))
        MsgErro(erro);
}

void TFRPadrao::SBtnCloseClick()
{
    close();
}

// The keys run the button slots without looking at whether the buttons are enabled, so on the last
// of 5 pages PageDown asks the view for page 6, and on page 1 PageUp asks for page 0.
void TFRPadrao::keyPressEvent(QKeyEvent *evento)
{
    switch (evento->key()) {
    case Qt::Key_PageDown:
        SBtnNextClick();
        return;
    case Qt::Key_PageUp:
        SBtnPriorClick();
        return;
    default:
        QDialog::keyPressEvent(evento);  // Esc closes
    }
}

// The close button and Esc both end here, since QDialog turns close() into reject(). FormClose
// runs before QDialog::done, whose finished signal ends the wait in Relatorio::preview.
void TFRPadrao::done(int resultado)
{
    FormClose();
    QDialog::done(resultado);
}

void TFRPadrao::FormClose()
{
    // Both flags are needed: closing an idle preview must not stop a preparation of the same
    // report that was started elsewhere.
    if (relatorio_ && relatorio_->preparando() && preparando_)
        relatorio_->cancela();
    if (ligacaoPaginas_)
        disconnect(ligacaoPaginas_);
    ligacaoPaginas_ = QMetaObject::Connection();
}

void TFRPadrao::habilitaSaidas()
{
    const bool pode = relatorio_ && !preparando_;
    ui->SBtPrintSetup->setEnabled(pode);
    ui->SBtnPrint->setEnabled(pode);
    ui->SBtnSalvar->setEnabled(pode);
    ui->SBtnExport->setEnabled(pode);
}

// ----------------------------------------------------------------------------------------

QWidget *Relatorio::janelaPrevia() const
{
    return qobject_cast<QWidget *>(janelaPrevia_.data());
}

void Relatorio::preview(QWidget *pai)
{
    // Owned by the calling window, so the window system keeps it above that window.
    if (!pai)
        pai = QApplication::activeWindow();
    TFRPadrao previa(pai);
    const QPointer<QObject> anterior = janelaPrevia_;
    janelaPrevia_ = &previa;
    // Puts the former window back on every way out, including an exception from mostraRelatorio.
    // It is declared after previa and so destroyed before it, while the window still exists.
    struct Restaura {
        QPointer<QObject> &alvo;
        QPointer<QObject> valor;
        ~Restaura() { alvo = valor; }
    } restaura{janelaPrevia_, anterior};
    QEventLoop espera;
    connect(&previa, &QDialog::finished, &espera, &QEventLoop::quit);
    previa.mostraRelatorio(*this);
    // A window closed during the preparation has already sent finished, and quit() does nothing to
    // a loop that is not running yet, so entering exec then would wait forever.
    if (previa.isVisible())
        espera.exec();
}

} // namespace vx::rel
