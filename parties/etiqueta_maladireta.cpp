/*
 * Prints address labels for clients picked into a list or for all clients of a query.
 * BtnListarClick drives a run: it loads the layout into memory, opens the client query if all are
 * wanted, begins the document on the installed destination or the system printer, and calls
 * ImprimeEtiqueta once per client. That method fills a copy of the layout with the client's data
 * and hands it to the sheet, which lives only as long as the run. Guard objects end the document
 * and drop the sheet on each way out, so their order of declaration matters.
 */
#include "parties/etiqueta_maladireta.h"

#include "ui_TFClMDir.h"

#include "core/controle.h"
#include "core/db/campo.h"
#include "core/db/dataset.h"
#include "core/mensagens.h"
#include "core/modulos/modulos.h"
#include "core/ui/campos.h"
#include "core/usecundaria.h"
#include "parties/cliente_campos.h"
#include "parties/loc/tfclloc.h"
#include "reporting/saida_impressao.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <memory>

namespace vx {

namespace {

const QString Titulo = QStringLiteral("Cliente - Mala Direta");

// Gives a reference to the static pointer, so the same function serves to read and to replace it.
// While it is null, a run prints through its own DestinoImpressoraEtiquetas.
DestinoEtiquetas *&destinoInstalado()
{
    static DestinoEtiquetas *d = nullptr;
    return d;
}

// Ends the printed document and gives "&Listar" back, however the run ends.
struct FimImpressao
{
    DestinoEtiquetas &destino;
    QPushButton *listar;
    ~FimImpressao()
    {
        // The document is ended before the button comes back, so a new run cannot begin while this
        // one still holds the printer.
        destino.termina();
        if (listar)
            listar->setEnabled(true);
    }
};

} // namespace

DestinoImpressoraEtiquetas::DestinoImpressoraEtiquetas() = default;

DestinoImpressoraEtiquetas::~DestinoImpressoraEtiquetas()
{
    // Does nothing when the run already ended the document, since the pointers are empty by then.
    termina();
}

TelaEtiquetas *DestinoImpressoraEtiquetas::inicia(const QString &titulo)
{
    // A reason left by an earlier attempt must not be reported for this one.
    motivo_.clear();
    impressora_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // Label layouts give positions in 1/600 inch, on any printer.
    impressora_->setResolution(600);
    impressora_->setDocName(titulo);
    configura(*impressora_);
    motivo_ = rel::MotivoContraImpressora(*impressora_);
    pintor_ = std::make_unique<QPainter>();
    // When there is already a reason against the printer, begin is not tried. If begin itself
    // fails, the reason is still empty and is written below, with the printer's name when it has
    // one.
    if (!motivo_.isEmpty() || !pintor_->begin(impressora_.get())) {
        if (motivo_.isEmpty())
            motivo_ = impressora_->printerName().isEmpty()
                          ? QStringLiteral("A impressora padrão não aceitou o trabalho de impressão.")
                          : QStringLiteral("A impressora \"%1\" não aceitou o trabalho de impressão.")
                                .arg(impressora_->printerName());
        pintor_.reset();
        impressora_.reset();
        return nullptr;
    }
    QPen caneta = pintor_->pen();
    // In units of 1/600 inch a width of 5 is about 0.2 mm; a width of 1 would be a hairline.
    caneta.setWidth(5);
    pintor_->setPen(caneta);
    pintor_->setFont(QFont(QStringLiteral("Courier New"), 8));
    tela_ = std::make_unique<TelaPainter>(*pintor_, impressora_.get());
    return tela_.get();
}

void DestinoImpressoraEtiquetas::termina()
{
    // Taken down in the reverse order of construction: the canvas draws through the painter, and
    // the painter must end before its printer is destroyed. Each step accepts an empty pointer, so
    // the method can be called twice.
    tela_.reset();
    if (pintor_ && pintor_->isActive())
        pintor_->end();
    pintor_.reset();
    impressora_.reset();
}

DestinoEtiquetas *InstalaDestinoMalaDireta(DestinoEtiquetas *destino)
{
    // The destination installed must stay alive until it is replaced, because later runs use the
    // pointer as it stands.
    DestinoEtiquetas *anterior = destinoInstalado();
    destinoInstalado() = destino;
    return anterior;
}

TFClMDir::TFClMDir(QWidget *pai) : FormBase(pai), ui(new Ui::TFClMDir)
{
    ui->setupUi(this);
    EdCodigo = ui->EdCodigo;
    EdNome = ui->EdNome;
    CBoxPJ = ui->CBoxPJ;
    BtnAcr = ui->BtnAcr;
    BtnEl = ui->BtnEl;
    LBoxMDir = ui->LBoxMDir;
    RGrpAllSim = ui->RGrpAll0;
    RGrpAllNao = ui->RGrpAll1;
    SpEdLin = ui->SpEdLin;
    SpEdCol = ui->SpEdCol;
    BtnAband = ui->BtnAband;
    BtnListar = ui->BtnListar;
    PBarList = ui->PBarList;

    CBoxPJ->setChecked(true);
    defineBotaoAbandonar(BtnAband);
    // Towards these the code is not looked up.
    for (QWidget *w : {static_cast<QWidget *>(BtnListar), static_cast<QWidget *>(BtnEl), static_cast<QWidget *>(LBoxMDir)})
        isentaSaida(w);
    // Nor towards the kind of client, clicked or gone back to (the user changes the kind
    // before the code is looked up), or given the focus by the form.  Enter or Tab after the
    // code goes on to the kind box too: that leaves the code, which is looked up then, so
    // that "A&crescentar" never adds a code nobody checked.
    CBoxPJ->installEventFilter(this);
    // Clicking the kind box leaves tipoAdiante_ false, so this is true and neither the number
    // check nor the lookup runs. Reaching the box with Tab sets tipoAdiante_, this turns false,
    // and both run. It relies on eventFilter having noted the reason for the focus first.
    auto paraOTipo = [this] { return CBoxPJ->hasFocus() && !tipoAdiante_; };
    regraSaida(EdCodigo, [this, paraOTipo] { return paraOTipo() || InteiroOuVazio(EdCodigo); });
    acaoSaida(EdCodigo, [this, paraOTipo] { return paraOTipo() || EdCodigoExit(); });
    connect(BtnAcr, &QPushButton::clicked, this, &TFClMDir::BtnAcrClick);
    connect(BtnEl, &QPushButton::clicked, this, &TFClMDir::BtnElClick);
    connect(BtnListar, &QPushButton::clicked, this, &TFClMDir::BtnListarClick);
    connect(BtnAband, &QPushButton::clicked, this, &QDialog::reject);
    connect(RGrpAllSim, &QRadioButton::clicked, this, &TFClMDir::RGrpAllClick);
    connect(RGrpAllNao, &QRadioButton::clicked, this, &TFClMDir::RGrpAllClick);
}

TFClMDir::~TFClMDir()
{
    delete ui;
}

void TFClMDir::showEvent(QShowEvent *evento)
{
    FormBase::showEvent(evento);
    FormShow();
}

bool TFClMDir::eventFilter(QObject *objeto, QEvent *evento)
{
    // Shift+Tab arrives with another reason (Backtab), and so does a plain setFocus such as the
    // one in FormShow, so both count as not going forwards.
    if (objeto == CBoxPJ && evento->type() == QEvent::FocusIn)
        tipoAdiante_ = static_cast<QFocusEvent *>(evento)->reason() == Qt::TabFocusReason;
    return FormBase::eventFilter(objeto, evento);
}

// Also runs at the end of a completed print run: the start cell returns to 1,1 and the choice to
// the picked clients, while the list itself is kept.
void TFClMDir::FormShow()
{
    PBarList->setValue(0);
    SpEdLin->setValue(1);
    SpEdCol->setValue(1);
    RGrpAllNao->setChecked(true);
    RGrpAllClick();
    CBoxPJ->setFocus();
}

void TFClMDir::RGrpAllClick()
{
    // Printing all clients needs nothing in the list, so the button is released at once.
    if (RGrpAllSim->isChecked())
        BtnListar->setEnabled(true);
}

bool TFClMDir::EdCodigoExit()
{
    const bool pj = CBoxPJ->isChecked();
    // The program's client list is set to the same kind before the lookup, so that both work on
    // companies or both on persons.
    cliente::ListaClientesDoPrograma(this).PessoaJuridica = pj;
    return cliente::InformaCliente(pj, EdCodigo, EdNome, this);
}

void TFClMDir::atualizaTitulo()
{
    setWindowTitle(Titulo + QStringLiteral(" - Qt. Informada ") + QString::number(LBoxMDir->count()));
}

void TFClMDir::BtnAcrClick()
{
    const QString codigo = EdCodigo->text().trimmed();
    if (codigo.isEmpty()) {
        EdCodigo->setFocus();
        return;
    }
    // Code 42 with the name ANA gives "0000042 - ANA". The width of seven is relied on later:
    // BtnListarClick takes the code back as the first seven characters of the entry.
    const QString entrada = ZeroEsquerda(codigo, 7) + QStringLiteral(" - ") + EdNome->text();
    // The whole entry is compared, and the padding makes 42 and 0042 the same text, so a client
    // typed in either way is found.
    for (int i = 0; i < LBoxMDir->count(); ++i)
        if (LBoxMDir->item(i)->text() == entrada) {
            MsgCuidado(QStringLiteral("Cliente já informado"));
            EdCodigo->setFocus();
            return;
        }
    LBoxMDir->addItem(entrada);
    if (!BtnListar->isEnabled()) {
        BtnListar->setEnabled(true);
        BtnEl->setEnabled(true);
    }
    atualizaTitulo();
    EdCodigo->clear();
    EdNome->clear();
    EdCodigo->setFocus();
}

void TFClMDir::BtnElClick()
{
    const int linha = LBoxMDir->currentRow();
    // takeItem hands the item over to the caller, so it has to be deleted here. With no current
    // row, currentRow gives -1 and nothing is removed.
    if (linha >= 0)
        delete LBoxMDir->takeItem(linha);
    if (LBoxMDir->count() == 0) {
        BtnListar->setEnabled(false);
        BtnEl->setEnabled(false);
    }
    atualizaTitulo();
}

bool TFClMDir::carregaLayout()
{
    // The control value is appended to the name: a value of 2 selects the layout "MDir2".
    const QString impressao = QStringLiteral("MDir") + Controle::TextoDoControle(QStringLiteral("MDIRMOD"));
    const QString impressora = Controle::TextoDoControle(QStringLiteral("IMPRESSORA"));
    db::DataSet *ds = FModule->IBDSListagem;
    ds->close();
    ds->setSql(QStringList{QStringLiteral("select * from Listagem"), QStringLiteral("where Impressao = :IMPRESSAO"),
                           QStringLiteral("and Impressora = :IMPRESSORA"), QStringLiteral("order by Y, X")});
    ds->setParametro(QStringLiteral("IMPRESSAO"), impressao);
    ds->setParametro(QStringLiteral("IMPRESSORA"), impressora);
    ds->open();
    // Emptied before the result is tested, so that a failed load does not leave the layout of an
    // earlier run behind.
    layout_.clear();
    if (ds->isEmpty()) {
        ds->close();
        MsgErro(QStringLiteral("Impressão : MDir") + Controle::TextoDoControle(QStringLiteral("MDIRMOD")) + QStringLiteral("\r")
                + QStringLiteral("Impressora Padrão do ") + QLatin1Char('"') + QCoreApplication::applicationName()
                + QLatin1Char('"') + QStringLiteral(" : ") + impressora + QStringLiteral("\r")
                + QStringLiteral("Não localizado informações para essa listagem.") + QStringLiteral("\r\r")
                + QStringLiteral("Para maiores informações entre em contato com seu distribuidor."));
        return false;
    }
    // A null number in the layout is read as 0.
    auto inteiro = [ds](const char *c) {
        const db::Campo &f = ds->campo(QString::fromLatin1(c));
        return f.isNull() ? 0 : int(f.asFixo().paraInteiro());
    };
    // The rows are kept in memory in the order of the query, by Y and then X, so the labels need
    // no further reading of this table.
    for (ds->first(); !ds->eof(); ds->next()) {
        ItemListagem i;
        i.X = inteiro("X");
        i.Y = inteiro("Y");
        i.L = inteiro("L");
        i.Campo = ds->campo(QStringLiteral("CAMPO")).asString();
        i.Tabela = ds->campo(QStringLiteral("TABELA")).asString();
        i.Tipo = ds->campo(QStringLiteral("TIPO")).asString();
        i.Precisao = ds->campo(QStringLiteral("PRECISAO")).asString();
        layout_.push_back(i);
    }
    ds->close();
    return true;
}

void TFClMDir::BtnListarClick()
{
    if (!BtnListar->isEnabled())
        return;
    // Stays disabled during the run because ImprimeEtiqueta processes events, and a second click
    // would otherwise start a run inside this one.
    BtnListar->setEnabled(false);
    if (!carregaLayout())
        return;

    const bool todos = RGrpAllSim->isChecked();
    db::DataSet *cli = FModulePA->IBDSCliente;
    if (todos) {
        const bool pj = CBoxPJ->isChecked();
        const QString tipo = pj ? QStringLiteral("pessoa jurídica") : QStringLiteral("pessoa física");
        QStringList sql{QStringLiteral("select * from Cliente"), QStringLiteral("where Flag <> 3")};
        // Two questions give three outcomes: yes to the first limits the query to the kind ticked,
        // no and then yes takes both kinds, and no twice gives up before anything is opened or
        // printed.
        if (MsgSimNao(QStringLiteral("Todos os clientes ") + tipo + QStringLiteral(" ?"))) {
            sql << (pj ? QStringLiteral("and PJ = 'Sim'") : QStringLiteral("and PJ = 'Não'"));
        } else if (!MsgSimNao(QStringLiteral("Todos os clientes pessoa jurídica e física ?"))) {
            BtnListar->setEnabled(true);
            return;
        }
        sql << QStringLiteral("order by Nome");
        cli->close();
        cli->setSql(sql);
        cli->open();
    }

    DestinoImpressoraEtiquetas impressora;
    // The local printer destination is declared before the guard below, so it still exists when
    // the guard calls termina on it.
    DestinoEtiquetas &destino = destinoInstalado() ? *destinoInstalado() : impressora;
    TelaEtiquetas *tela = destino.inicia(Titulo);
    if (!tela) {
        BtnListar->setEnabled(true);
        const QString motivo = destino.motivoFalha();
        MsgErro(QStringLiteral("Não foi possível iniciar a impressão.")
                + (motivo.isEmpty() ? QString() : QStringLiteral("\r\r") + motivo));
        return;
    }
    // Created only once the document has begun, as there is nothing to end before that. It stands
    // before the sheet so that the sheet, which draws on the canvas, is destroyed first.
    FimImpressao fim{destino, BtnListar};
    FolhaEtiquetas folha(*tela, Controle::InteiroDoControle(QStringLiteral("MDIRQTCOL")),
                         Controle::InteiroDoControle(QStringLiteral("MDIRQTLIN")), Controle::InteiroDoControle(QStringLiteral("MDIRX2COL")),
                         Controle::InteiroDoControle(QStringLiteral("MDIRY2LIN")), SpEdLin->value(), SpEdCol->value());
    // Points to a local object, so solta must set it back to null on each way out; ImprimeEtiqueta
    // takes null to mean that no run is under way.
    folha_ = &folha;
    struct Solta {
        FolhaEtiquetas *&f;
        ~Solta() { f = nullptr; }
    } solta{folha_};

    PBarList->setValue(0);
    if (!todos) {
        // The loop sets the bar to the index: with three clients the maximum is 2, reached on the
        // last. The lower bound of 0 covers an empty list.
        PBarList->setMaximum(qMax(0, LBoxMDir->count() - 1));
        for (int i = 0; i < LBoxMDir->count(); ++i) {
            ImprimeEtiqueta(LBoxMDir->item(i)->text().left(7), true);
            PBarList->setValue(i);
        }
    } else {
        // Here the bar goes up by one after each client, so the maximum is the count itself and
        // not the count less one.
        PBarList->setMaximum(cli->recordCount());
        for (cli->first(); !cli->eof(); cli->next()) {
            ImprimeEtiqueta(cli->campo(QStringLiteral("CODIGO")).asString(), false);
            PBarList->setValue(PBarList->value() + 1);
        }
    }
    FormShow();
}

void TFClMDir::ImprimeEtiqueta(const QString &Codigo, bool Carrega)
{
    // Lets the window and the progress bar repaint during a long run. Other handlers may run here,
    // which is why folha_ is tested afterwards.
    QCoreApplication::processEvents();
    if (!folha_)
        return;
    db::DataSet *cli = FModulePA->IBDSCliente;
    // AbreCliente replaces the query of the shared client dataset, so Carrega must be false while
    // the loop over all clients is walking it. When a picked client cannot be read, the return
    // comes before the sheet is touched.
    if (Carrega && (!ValidaInteiro(Codigo, false) || !cliente::AbreCliente(Codigo, cliente::Tipo::Ambos)))
        return;
    // The substitution below overwrites Campo, so it works on a copy. An item naming the column
    // NOME becomes "ANA" in the copy, while layout_ keeps NOME for the next client.
    ItensListagem = layout_;
    QtItensListagem = int(ItensListagem.size());
    for (ItemListagem &i : ItensListagem)
        if (i.Tabela == QLatin1String("Tabela"))
            i.Campo = cli->campo(i.Campo).asString();
    folha_->imprimeEtiqueta(ItensListagem);
}

} // namespace vx
