/*
 * Walks the user through choosing up to three tables, their joins, filters, fields and sort keys,
 * then builds one select from them, shows its rows and writes them to a file. Page changes go
 * through NoteBookPageChanged, which prepares the page from earlier choices. These live in
 * CDSUniao, CDSFiltro and CDSOrdem, whose SQL pieces sqlResultado puts together. abreResultado
 * opens the select for the grid and the export buttons read it again through leituraDoArquivo, so
 * the result must be open before a file is written. m_carregando is raised while code fills
 * controls, to keep their handlers quiet.
 */
#include "reporting/exportacao/tftableexport.h"

#include "ui_TFTableExport.h"

#include "core/gravacao_arquivo.h"
#include "core/acesso/errolog.h"
#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/db/tabela_memoria.h"
#include "core/db/transacao.h"
#include "core/mensagens.h"
#include "core/modulos/tfmodule.h"
#include "core/ui/modal.h"
#include "core/ui/respiro.h"
#include "core/usecundaria.h"
#include "reporting/exportacao/arquivos_exportacao.h"
#include "reporting/exportacao/consulta_exportacao.h"
#include "reporting/exportacao/modelo_conjunto.h"

#include <QFileInfo>
#include <QDir>
#include <QKeyEvent>
#include <QPointer>
#include <QProgressDialog>

#include <QShowEvent>

#include <memory>

namespace vx {

namespace {

// "a." master, "b." first detail, "c." second detail.
QString prefixo(int posicao)
{
    // The letters must stay those of the aliases sqlResultado gives the tables, as the pieces kept
    // in the lists already carry them.
    return QString(QLatin1Char(char('a' + posicao))) + QLatin1Char('.');
}

db::TabelaMemoria *novaLista(QObject *pai, const char *nome)
{
    auto *t = new db::TabelaMemoria(QString::fromLatin1(nome), pai);
    return t;
}

void selecionaNada(QComboBox *c)
{
    c->setCurrentIndex(-1);
}

QString escolhido(const QComboBox *c)
{
    // Both no selection (-1) and the blank first entry of a box give an empty text, so callers
    // test one thing for "nothing chosen".
    return c->currentIndex() >= 0 ? c->currentText().trimmed() : QString();
}

} // namespace

TFTableExport::TFTableExport(QWidget *pai, db::Conexao *conexao)
    : FormBase(pai), ui(new Ui::TFTableExport), m_conexao(conexao)
{
    ui->setupUi(this);
    if (!m_conexao && FModule)
        m_conexao = FModule->IBDbMaster;
    // The order matters: criaGrades needs the grids stored by guardaControles and the lists made
    // by criaListas, and ligaControles connects the stored buttons and tick lists.
    guardaControles();
    criaListas();
    criaGrades();
    // Entries go in with the order of the operator lists, because currentIndex is later passed on
    // as the operator number.
    ui->CBoxUniao->addItems(exportacao::OperadoresUniao());
    ui->CBoxFiltro->addItems(exportacao::OperadoresFiltro());
    ui->DirListBoxDest->setText(QDir::homePath());
    ligaControles();
    defineBotaoAbandonar(ui->BtnCancelar);
}

// The controls of each table's position (master, first and second detail), by position.
void TFTableExport::guardaControles()
{
    m_cboxTabela[0] = ui->CBoxTableMaster;
    m_cboxTabela[1] = ui->CBoxTableDetail1;
    m_cboxTabela[2] = ui->CBoxTableDetail2;
    m_cboxUniao[0] = ui->CBoxMasterUniao;
    m_cboxUniao[1] = ui->CBoxDetail1Uniao;
    m_cboxUniao[2] = ui->CBoxDetail2Uniao;
    m_cboxFiltro[0] = ui->CBoxMasterFiltro;
    m_cboxFiltro[1] = ui->CBoxDetail1Filtro;
    m_cboxFiltro[2] = ui->CBoxDetail2Filtro;
    m_cboxOrdem[0] = ui->CBoxMasterOrdem;
    m_cboxOrdem[1] = ui->CBoxDetail1Ordem;
    m_cboxOrdem[2] = ui->CBoxDetail2Ordem;
    m_sbtnFiltro[0] = ui->SBtnMasterFiltro;
    m_sbtnFiltro[1] = ui->SBtnDetail1Filtro;
    m_sbtnFiltro[2] = ui->SBtnDetail2Filtro;
    m_sbtnOrdem[0] = ui->SBtnMasterOrdem;
    m_sbtnOrdem[1] = ui->SBtnDetail1Ordem;
    m_sbtnOrdem[2] = ui->SBtnDetail2Ordem;
    m_chOrdem[0] = ui->ChBoxMasterOrdem;
    m_chOrdem[1] = ui->ChBoxDetail1Ordem;
    m_chOrdem[2] = ui->ChBoxDetail2Ordem;
    m_chLst[0] = ui->ChLstBoxMaster;
    m_chLst[1] = ui->ChLstBoxDetail1;
    m_chLst[2] = ui->ChLstBoxDetail2;
    m_grades[0] = ui->DBGrdUniao;
    m_grades[1] = ui->DBGrdFiltro;
    m_grades[2] = ui->DBGrdOrdem;
}

// The grids of the joins, filters and orders on their lists, and the result's grid on its
// query.
void TFTableExport::criaGrades()
{
    ui->DBGrdUniao->setModel(new exportacao::ModeloConjunto(
        CDSUniao, {{QStringLiteral("Tabelas"), QStringLiteral("Tabelas")}, {QStringLiteral("Condicao"), QStringLiteral("Condição")}},
        this));
    ui->DBGrdFiltro->setModel(new exportacao::ModeloConjunto(
        CDSFiltro, {{QStringLiteral("Tabela"), QStringLiteral("Tabela")}, {QStringLiteral("Condicao"), QStringLiteral("Condição")}},
        this));
    ui->DBGrdOrdem->setModel(new exportacao::ModeloConjunto(
        CDSOrdem, {{QStringLiteral("Tabela"), QStringLiteral("Tabela")}, {QStringLiteral("Ordem"), QStringLiteral("Ordem")}},
        this));
    for (QTableView *g : m_grades)
        g->installEventFilter(this);

    // The result, with a transaction of its own that ends when the query closes.
    m_trResultado = new db::Transacao(m_conexao, QStringLiteral("IBTrTableExport"));
    IBDSTableExport = new db::DataSet(m_conexao, m_trResultado, QStringLiteral("IBDSTableExport"), this);
    // The query only reads, so its transaction ends with a rollback. Closing the grid's query does
    // this, also when it is closed just before a new statement is opened; leituraDoArquivo reads
    // in the same transaction and relies on that query being still open.
    IBDSTableExport->afterClose = [this](db::DataSet &) {
        if (m_trResultado->ativa())
            m_trResultado->rollback();
    };
    m_modeloResultado = new exportacao::ModeloConjunto(IBDSTableExport, {}, this);
    ui->DBGrdTableExport->setModel(m_modeloResultado);
}

void TFTableExport::ligaControles()
{
    // A page is loaded by the signal of its becoming current, so code that moves the book need not
    // load anything itself, except where the page stays the same (vaiParaPagina).
    connect(ui->NoteBook, &QStackedWidget::currentChanged, this, &TFTableExport::NoteBookPageChanged);
    connect(ui->BtnAvancar, &QPushButton::clicked, this, [this] { BtnAvancarClick(1); });
    connect(ui->BtnVoltar, &QPushButton::clicked, this, [this] { BtnAvancarClick(-1); });
    connect(ui->BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->CBoxTableMaster, &QComboBox::currentIndexChanged, this, &TFTableExport::CBoxTableMasterChange);
    connect(ui->CBoxTableDetail1, &QComboBox::currentIndexChanged, this, &TFTableExport::CBoxTableDetail1Change);
    connect(ui->CBoxTableDetail2, &QComboBox::currentIndexChanged, this, &TFTableExport::CBoxTableDetail2Change);
    connect(ui->SBtnUniao, &QToolButton::clicked, this, &TFTableExport::SBtnUniaoClick);
    for (int k = 0; k < 3; ++k) {
        connect(m_sbtnFiltro[k], &QToolButton::clicked, this, [this, k] { SBtnFiltroClick(k); });
        connect(m_sbtnOrdem[k], &QToolButton::clicked, this, [this, k] { SBtnOrdemClick(k); });
        // itemChanged also fires when code sets a tick, so m_carregando keeps filling a list from
        // throwing away the sort keys.
        connect(m_chLst[k], &QListWidget::itemChanged, this, [this] {
            if (!m_carregando)
                ChLstBoxMasterClick();
        });
    }
    // Rows are the table positions, columns the modes SpBtnTodosClick takes: 0 ticks all, 1 none,
    // 2 inverts.
    QPushButton *const botoes[3][3] = {{ui->SpBtnMasterTodos, ui->SpBtnMasterNenhum, ui->SpBtnMasterInverte},
                                       {ui->SpBtnDetail1Todos, ui->SpBtnDetail1Nenhum, ui->SpBtnDetail1Inverte},
                                       {ui->SpBtnDetail2Todos, ui->SpBtnDetail2Nenhum, ui->SpBtnDetail2Inverte}};
    for (int k = 0; k < 3; ++k)
        for (int m = 0; m < 3; ++m) {
            m_btnLista[k][m] = botoes[k][m];
            connect(botoes[k][m], &QPushButton::clicked, this, [this, k, m] { SpBtnTodosClick(k, m); });
        }
    connect(ui->SBtnDirDest, &QToolButton::clicked, this, [this] {
        const QString p = EscolhePasta(this, QStringLiteral("Destino do(s) arquivo(s)"), ui->DirListBoxDest->text());
        if (!p.isEmpty())
            ui->DirListBoxDest->setText(p);
    });
    connect(ui->SBtnTXT1, &QPushButton::clicked, this, &TFTableExport::SBtnTXT1Click);
    connect(ui->SBtnTXT2, &QPushButton::clicked, this, &TFTableExport::SBtnTXT2Click);
    connect(ui->SBtnDOC, &QPushButton::clicked, this, &TFTableExport::SBtnDOCClick);
    connect(ui->SBtnXLS, &QPushButton::clicked, this, &TFTableExport::SBtnXLSClick);
    connect(ui->SBtnXML, &QPushButton::clicked, this, &TFTableExport::SBtnXMLClick);
    connect(ui->SBtnHTM, &QPushButton::clicked, this, &TFTableExport::SBtnHTMClick);
}

// The in-memory lists of the joins, filters and orders chosen.
void TFTableExport::criaListas()
{
    using db::TipoCampo;
    // Tipo holds the two positions of a join as digits counted from 1, "12", "13" or "23", which
    // uniaoCompleta and sqlResultado look for. Tabelas and Condicao are shown in the grid;
    // UniaoSQL is the piece that goes into the statement.
    CDSUniao = novaLista(this, "CDSUniao");
    CDSUniao->adicionaCampo(QStringLiteral("Codigo"), TipoCampo::Inteiro);
    CDSUniao->adicionaCampo(QStringLiteral("Tipo"), TipoCampo::Texto, 2);
    CDSUniao->adicionaCampo(QStringLiteral("Tabelas"), TipoCampo::Texto, 20);
    CDSUniao->adicionaCampo(QStringLiteral("Condicao"), TipoCampo::Texto, 50);
    CDSUniao->adicionaCampo(QStringLiteral("UniaoSQL"), TipoCampo::Texto);
    CDSUniao->adicionaIndice(QStringLiteral("Ordem"), QStringLiteral("Tipo;Codigo;Condicao"));
    CDSUniao->setIndiceAtivo(QStringLiteral("Ordem"));
    CDSUniao->cria();
    CDSFiltro = novaLista(this, "CDSFiltro");
    CDSFiltro->adicionaCampo(QStringLiteral("Codigo"), TipoCampo::Inteiro);
    CDSFiltro->adicionaCampo(QStringLiteral("Tipo"), TipoCampo::Inteiro);
    CDSFiltro->adicionaCampo(QStringLiteral("Tabela"), TipoCampo::Texto, 10);
    CDSFiltro->adicionaCampo(QStringLiteral("Condicao"), TipoCampo::Texto, 250);
    CDSFiltro->adicionaCampo(QStringLiteral("CondSQL"), TipoCampo::Texto);
    CDSFiltro->adicionaIndice(QStringLiteral("Ordem"), QStringLiteral("Tipo;Codigo;Condicao"));
    CDSFiltro->setIndiceAtivo(QStringLiteral("Ordem"));
    CDSFiltro->cria();
    // Sorted by Codigo alone, unlike the other two: the order of the entries is the order of the
    // sort keys in the statement, whatever their table.
    CDSOrdem = novaLista(this, "CDSOrdem");
    CDSOrdem->adicionaCampo(QStringLiteral("Codigo"), TipoCampo::Inteiro);
    CDSOrdem->adicionaCampo(QStringLiteral("Tabela"), TipoCampo::Texto, 10);
    CDSOrdem->adicionaCampo(QStringLiteral("Ordem"), TipoCampo::Texto, 250);
    CDSOrdem->adicionaCampo(QStringLiteral("OrdemSQL"), TipoCampo::Texto);
    CDSOrdem->adicionaIndice(QStringLiteral("Ordem"), QStringLiteral("Codigo"));
    CDSOrdem->setIndiceAtivo(QStringLiteral("Ordem"));
    CDSOrdem->cria();
}

TFTableExport::~TFTableExport()
{
    // Closing comes first because it runs afterClose, which still uses m_trResultado; the query
    // then goes before the transaction it points to.
    IBDSTableExport->close();
    delete IBDSTableExport;
    delete m_trResultado;
    delete ui;
}

void TFTableExport::showEvent(QShowEvent *evento)
{
    FormBase::showEvent(evento);
    // A window coming back from the task bar keeps what the user did.
    if (!evento->spontaneous())
        FormShow();
}

QString TFTableExport::tabela(int posicao) const
{
    return escolhido(m_cboxTabela[posicao]);
}

void TFTableExport::FormShow()
{
    m_carregando = true;
    const QStringList tabelas = m_conexao ? exportacao::TabelasUsuario(*m_conexao) : QStringList();
    for (int k = 0; k < 3; ++k) {
        QSignalBlocker b(m_cboxTabela[k]);
        m_cboxTabela[k]->clear();
        // The details are optional, so their boxes start with a blank entry; the master's has
        // none. Index 0 of a detail therefore means no table.
        if (k > 0)
            m_cboxTabela[k]->addItem(QString());
        m_cboxTabela[k]->addItems(tabelas);
        selecionaNada(m_cboxTabela[k]);
    }
    m_carregando = false;
    reinicia();
    {
        // The page is set silently and NoteBookPageChanged does not run; the button states it
        // would set are set by hand below.
        QSignalBlocker b(ui->NoteBook);
        ui->NoteBook->setCurrentIndex(Abertura);
    }
    ui->BtnAvancar->setEnabled(true);
    ui->BtnVoltar->setEnabled(false);
    ui->BtnCancelar->setText(QStringLiteral("&Cancelar"));
    ui->BtnAvancar->setFocus();
}

// Forgets joins, filters, orders, fields and the open result, but leaves the table boxes as they
// are: a user who goes back to the opening page finds the tables still chosen.
void TFTableExport::reinicia()
{
    esvaziaListas(true, true, true);
    m_carregando = true;
    for (int k = 0; k < 3; ++k) {
        m_chLst[k]->clear();
        m_campos[k].clear();
        m_flag[k] = false;
    }
    m_carregando = false;
    ui->EdFiltro->clear();
    ui->EdArqExp->clear();
    IBDSTableExport->close();
    ui->CBoxTableDetail1->setEnabled(!tabela(0).isEmpty());
    ui->CBoxTableDetail2->setEnabled(!tabela(1).isEmpty());
}

void TFTableExport::esvaziaListas(bool unioes, bool filtros, bool ordens)
{
    if (unioes)
        CDSUniao->esvazia();
    if (filtros)
        CDSFiltro->esvazia();
    if (ordens)
        CDSOrdem->esvazia();
}

// The lists stay empty only until carregaUniao fills them from the tables then chosen; positions
// before aPartirDe keep theirs, as a changed detail does not touch the tables before it.
void TFTableExport::limpaChecagens(int aPartirDe)
{
    m_carregando = true;
    for (int k = aPartirDe; k < 3; ++k)
        m_chLst[k]->clear();
    m_carregando = false;
}

// NoteBookPageChanged also calls this directly on entering the tables page, so going back there
// drops joins, filters and ticks even when no table changes. The sort keys stay in CDSOrdem for
// now; with the ticks gone, a field must be ticked again to go on, and ChLstBoxMasterClick empties
// them then.
void TFTableExport::CBoxTableMasterChange()
{
    if (m_carregando)
        return;
    const bool comMaster = !tabela(0).isEmpty();
    if (ui->NoteBook->currentIndex() == Tabelas)
        ui->BtnAvancar->setEnabled(comMaster);
    limpaChecagens(0);
    ui->CBoxTableDetail1->setEnabled(comMaster);
    if (!comMaster && ui->CBoxTableDetail1->currentIndex() > 0)
        ui->CBoxTableDetail1->setCurrentIndex(0);   // its own change follows
    ui->CBoxTableDetail2->setEnabled(!tabela(1).isEmpty());
    esvaziaListas(true, true, false);
}

// Blanking a table passes down the chain: no master blanks the first detail, whose change lands
// here and blanks the second. The second is thus open for choice only when a first detail is
// chosen.
void TFTableExport::CBoxTableDetail1Change()
{
    if (m_carregando)
        return;
    limpaChecagens(1);
    const bool comDetail = !tabela(1).isEmpty();
    ui->CBoxTableDetail2->setEnabled(comDetail);
    if (!comDetail && ui->CBoxTableDetail2->currentIndex() > 0)
        ui->CBoxTableDetail2->setCurrentIndex(0);
    esvaziaListas(true, true, false);
}

void TFTableExport::CBoxTableDetail2Change()
{
    if (m_carregando)
        return;
    limpaChecagens(2);
    esvaziaListas(true, true, false);
}

bool TFTableExport::algumMarcado(int posicao) const
{
    const QListWidget *l = m_chLst[posicao];
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->checkState() == Qt::Checked)
            return true;
    return false;
}

QStringList TFTableExport::marcados(int posicao) const
{
    QStringList r;
    const QListWidget *l = m_chLst[posicao];
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->checkState() == Qt::Checked)
            r << l->item(i)->text();
    return r;
}

// setCurrentIndex sends no signal when the page is already current, so the loading is then called
// by hand.
void TFTableExport::vaiParaPagina(int pagina)
{
    if (ui->NoteBook->currentIndex() == pagina)
        NoteBookPageChanged(pagina);
    else
        ui->NoteBook->setCurrentIndex(pagina);
}

void TFTableExport::BtnAvancarClick(int passo)
{
    const int atual = ui->NoteBook->currentIndex();
    // Only the step forward is held back; the user may leave the fields page backwards with
    // nothing ticked. This check is needed although the page disables the button, as
    // ChLstBoxMasterClick enables it on any change of a tick, even one that removes the last.
    if (passo > 0 && atual == Campos && !algumMarcado(0)) {
        MsgErro(QStringLiteral("Gentiliza selecionar um campo da tabela Master"));
        ui->ChLstBoxMaster->setFocus();
        return;
    }
    int nova = atual + passo;
    if (nova < Abertura || nova > Exportar)
        return;
    // The join page is made current even when it is passed over at once, because its loading
    // (carregaUniao) is what fills the filter boxes, the tick lists and m_flag for the later
    // pages.
    vaiParaPagina(nova);
    // Without a first detail there is nothing to join: the page is passed over.
    if (nova == Uniao && tabela(1).isEmpty())
        vaiParaPagina(nova + passo);
}

// A set counts each pair once: two conditions of type "12" give 1, which is too few for three
// tables, while "12" and "23" give 2. With only the first detail, a single "12" is enough.
bool TFTableExport::uniaoCompleta() const
{
    QSet<QString> tipos;
    for (int r = 0; r < CDSUniao->recordCount(); ++r)
        tipos.insert(CDSUniao->valorEm(r, CDSUniao->indiceCampo(QStringLiteral("Tipo"))).toString());
    if (tabela(2).isEmpty())
        return tipos.contains(QStringLiteral("12"));
    return int(tipos.contains(QStringLiteral("12"))) + int(tipos.contains(QStringLiteral("13")))
               + int(tipos.contains(QStringLiteral("23")))
           >= 2;
}

// Runs on entering the join page and after a join is added or removed. It reads the fields of the
// chosen tables again and unticks everything, so going back to this page loses the ticks and they
// have to be made again.
void TFTableExport::carregaUniao()
{
    for (QComboBox *c : m_cboxUniao)
        selecionaNada(c);
    selecionaNada(ui->CBoxUniao);
    m_carregando = true;
    for (int k = 0; k < 3; ++k) {
        const QString t = tabela(k);
        m_flag[k] = false;
        m_campos[k] = t.isEmpty() || !m_conexao ? QStringList() : exportacao::CamposTabela(*m_conexao, t, &m_flag[k]);
        const bool tem = !m_campos[k].isEmpty();

        m_cboxUniao[k]->clear();
        // The blank entry lets the user take back a field, which matters because SBtnUniaoClick
        // wants exactly two filled boxes.
        if (tem) {
            m_cboxUniao[k]->addItem(QString());
            m_cboxUniao[k]->addItems(m_campos[k]);
        }
        selecionaNada(m_cboxUniao[k]);
        m_cboxUniao[k]->setEnabled(tem);

        m_chLst[k]->clear();
        for (const QString &c : m_campos[k]) {
            auto *item = new QListWidgetItem(c, m_chLst[k]);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
        m_chLst[k]->setEnabled(tem);
        // A list with nothing to tick has no use for its buttons (a click would only forget
        // the sort keys).
        for (QPushButton *botao : m_btnLista[k])
            botao->setEnabled(tem);

        m_cboxFiltro[k]->clear();
        m_cboxFiltro[k]->addItems(m_campos[k]);
        selecionaNada(m_cboxFiltro[k]);
        m_cboxFiltro[k]->setEnabled(tem);
        m_sbtnFiltro[k]->setEnabled(tem);
    }
    m_carregando = false;
    ui->BtnAvancar->setEnabled(uniaoCompleta());
}

// Offers only ticked fields as sort keys. CDSOrdem is left alone, so keys already chosen are still
// there when the user comes back to this page without changing a tick.
void TFTableExport::carregaOrdem()
{
    for (int k = 0; k < 3; ++k) {
        const QStringList campos = marcados(k);
        m_cboxOrdem[k]->clear();
        m_cboxOrdem[k]->addItems(campos);
        selecionaNada(m_cboxOrdem[k]);
        m_chOrdem[k]->setChecked(false);
        m_cboxOrdem[k]->setEnabled(!campos.isEmpty());
        m_sbtnOrdem[k]->setEnabled(!campos.isEmpty());
        m_chOrdem[k]->setEnabled(!campos.isEmpty());
    }
}

void TFTableExport::NoteBookPageChanged(int pagina)
{
    const int ultima = ui->NoteBook->count() - 1;
    // General rules first, the page's own after: the cases below may disable "Avançar" again, so
    // these lines must stay above the switch.
    ui->BtnAvancar->setEnabled(pagina != ultima);
    ui->BtnVoltar->setEnabled(pagina != 0);
    ui->BtnCancelar->setText(pagina == ultima ? QStringLiteral("&Finalizar") : QStringLiteral("&Cancelar"));
    switch (pagina) {
    case Abertura:
        reinicia();
        break;
    case Tabelas:
        CBoxTableMasterChange();
        ui->BtnAvancar->setEnabled(!tabela(0).isEmpty());
        ui->CBoxTableMaster->setFocus();
        break;
    case Uniao:
        carregaUniao();
        break;
    case Filtros:
        // SBtnFiltroClick and excluiEntrada come here too, to clear the inputs after an entry is
        // added or removed; CDSFiltro itself is not touched.
        selecionaNada(ui->CBoxFiltro);
        ui->EdFiltro->clear();
        for (QComboBox *c : m_cboxFiltro)
            selecionaNada(c);
        ui->CBoxFiltro->setFocus();
        break;
    case Campos:
        // "Avançar" waits for a ticked field: the page takes the focus in the master's list
        // (left on a disabled button it would fall on the closing one).
        ui->BtnAvancar->setEnabled(algumMarcado(0));
        ui->ChLstBoxMaster->setFocus();
        break;
    case Ordem:
        carregaOrdem();
        break;
    case Resultado: {
        // "Avançar" is disabled while the result opens: the focus it had comes back to it.
        const bool emAvancar = focusWidget() == ui->BtnAvancar;
        abreResultado();
        if (emAvancar && ui->BtnAvancar->isEnabled())
            ui->BtnAvancar->setFocus();
        break;
    }
    case Exportar:
        // The last page has no "Avançar": the focus goes to its first field, not to the
        // closing button, with the folder selected to be typed over.
        ui->DirListBoxDest->setFocus(Qt::TabFocusReason);
        break;
    default:
        break;
    }
}

void TFTableExport::SBtnUniaoClick()
{
    const QString falta = QStringLiteral("Tem que ser informado ");
    if (ui->CBoxUniao->currentIndex() < 0) {
        MsgErro(falta + QStringLiteral("condição para união"));
        ui->CBoxUniao->setFocus();
        return;
    }
    QString campo[3];
    int comCampo = 0;
    for (int k = 0; k < 3; ++k) {
        campo[k] = escolhido(m_cboxUniao[k]);
        comCampo += campo[k].isEmpty() ? 0 : 1;
    }
    if (comCampo == 3) {
        MsgErro(falta + QStringLiteral("campos de apenas duas tabelas"));
        return;
    }
    if (comCampo < 2) {
        MsgErro(falta + QStringLiteral("campos de duas tabelas"));
        return;
    }
    // Exactly two boxes are filled here, so the lower one is p1: master and second detail give 0
    // and 2 (Tipo "13"), both details 1 and 2 ("23").
    const int p1 = !campo[0].isEmpty() ? 0 : 1;
    const int p2 = p1 == 0 && !campo[1].isEmpty() ? 1 : 2;
    if (!exportacao::TiposCompativeis(exportacao::TipoCampo(*m_conexao, tabela(p1), campo[p1]),
                                      exportacao::TipoCampo(*m_conexao, tabela(p2), campo[p2]))) {
        MsgErro(QStringLiteral("Campos informado não são compatíveis"));
        return;
    }
    const int op = ui->CBoxUniao->currentIndex();
    CDSUniao->append();
    CDSUniao->campo(QStringLiteral("Codigo")).setValor(CDSUniao->recordCount() + 1);
    CDSUniao->campo(QStringLiteral("Tipo")).setValor(QString::number(p1 + 1) + QString::number(p2 + 1));
    CDSUniao->campo(QStringLiteral("Tabelas")).setValor(tabela(p1) + QStringLiteral(" ---> ") + tabela(p2));
    CDSUniao->campo(QStringLiteral("Condicao"))
        .setValor(campo[p1] + QLatin1Char(' ') + ui->CBoxUniao->currentText() + QLatin1Char(' ') + campo[p2]);
    // With CODIGO chosen in the master, CLIENTE in the first detail and "Igual a", this is
    // "a.CODIGO = b.CLIENTE".
    CDSUniao->campo(QStringLiteral("UniaoSQL"))
        .setValor(prefixo(p1) + campo[p1] + exportacao::OperadorSql(op)
                  + prefixo(p2) + campo[p2]);
    CDSUniao->post();
    carregaUniao();
}

void TFTableExport::SBtnFiltroClick(int posicao)
{
    const QString falta = QStringLiteral("Tem que ser informado ");
    if (ui->CBoxFiltro->currentIndex() < 0) {
        MsgErro(falta + QStringLiteral("condição do filtro"));
        ui->CBoxFiltro->setFocus();
        return;
    }
    if (ui->EdFiltro->text().isEmpty()) {
        MsgErro(falta + QStringLiteral("valor a ser comparado pelo filtro"));
        ui->EdFiltro->setFocus();
        return;
    }
    const QString campo = escolhido(m_cboxFiltro[posicao]);
    if (campo.isEmpty()) {
        static const char *qual[3] = {"campo da tabela Master", "campo da primeira tabela Detail",
                                      "campo da segunda tabela Detail"};
        MsgErro(falta + QString::fromLatin1(qual[posicao]));
        m_cboxFiltro[posicao]->setFocus();
        return;
    }
    const int op = ui->CBoxFiltro->currentIndex();
    // The value goes on with its blanks, as they count in a text comparison; CondicaoFiltro uses
    // the trimmed form only for numbers and logical values.
    const QString valor = ui->EdFiltro->text();
    QString condicao;
    // The check goes by the field's real type, asked of the database, before anything is appended:
    // a refused value leaves the list as it was.
    if (!exportacao::CondicaoFiltro(op, exportacao::TipoCampo(*m_conexao, tabela(posicao), campo), valor, &condicao)) {
        ui->EdFiltro->setFocus();
        return;
    }
    CDSFiltro->append();
    CDSFiltro->campo(QStringLiteral("Codigo")).setValor(CDSFiltro->recordCount() + 1);
    CDSFiltro->campo(QStringLiteral("Tipo")).setValor(posicao + 1);
    CDSFiltro->campo(QStringLiteral("Tabela")).setValor(tabela(posicao));
    CDSFiltro->campo(QStringLiteral("Condicao"))
        .setValor(campo + QLatin1Char(' ') + ui->CBoxFiltro->currentText() + QLatin1Char(' ') + valor);
    // For NOME in the first detail, "Comece com" and AB, the piece is "b.NOME like 'AB%'".
    CDSFiltro->campo(QStringLiteral("CondSQL")).setValor(prefixo(posicao) + campo + condicao);
    CDSFiltro->post();
    NoteBookPageChanged(Filtros);
}

void TFTableExport::SBtnOrdemClick(int posicao)
{
    const QString campo = escolhido(m_cboxOrdem[posicao]);
    if (campo.isEmpty()) {
        static const char *qual[3] = {"campo da tabela Master", "campo da primeira tabela Detail",
                                      "campo da segunda tabela Detail"};
        MsgErro(QStringLiteral("Tem que ser informado ") + QString::fromLatin1(qual[posicao]));
        m_cboxOrdem[posicao]->setFocus();
        return;
    }
    const bool desc = m_chOrdem[posicao]->isChecked();
    CDSOrdem->append();
    CDSOrdem->campo(QStringLiteral("Codigo")).setValor(CDSOrdem->recordCount() + 1);
    CDSOrdem->campo(QStringLiteral("Tabela")).setValor(tabela(posicao));
    CDSOrdem->campo(QStringLiteral("Ordem"))
        .setValor(campo + (desc ? QStringLiteral(" Ordem Decrescente") : QStringLiteral(" Ordem Crescente")));
    CDSOrdem->campo(QStringLiteral("OrdemSQL"))
        .setValor(prefixo(posicao) + campo + (desc ? QStringLiteral(" desc") : QString()));
    CDSOrdem->post();
}

// Any change of a tick drops all sort keys, since one of them may name a field no longer ticked.
// "Avançar" is enabled without looking at what is ticked; BtnAvancarClick does that check.
void TFTableExport::ChLstBoxMasterClick()
{
    esvaziaListas(false, false, true);
    ui->BtnAvancar->setEnabled(true);
}

void TFTableExport::SpBtnTodosClick(int posicao, int modo)
{
    QListWidget *l = m_chLst[posicao];
    // Each changed tick would otherwise call ChLstBoxMasterClick through itemChanged; it is called
    // once, after the loop.
    m_carregando = true;
    for (int i = 0; i < l->count(); ++i) {
        QListWidgetItem *it = l->item(i);
        const bool marcar = modo == 0 ? true : modo == 1 ? false : it->checkState() != Qt::Checked;
        it->setCheckState(marcar ? Qt::Checked : Qt::Unchecked);
    }
    m_carregando = false;
    ChLstBoxMasterClick();
}

// The place of the grid in m_grades (0 joins, 1 filters, 2 orders) is the number excluiEntrada
// takes. The key is consumed, so the grid does not handle it as well.
bool TFTableExport::eventFilter(QObject *alvo, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(evento)->key() == Qt::Key_Delete) {
        for (int g = 0; g < 3; ++g)
            if (alvo == m_grades[g]) {
                excluiEntrada(g);
                return true;
            }
    }
    return FormBase::eventFilter(alvo, evento);
}

void TFTableExport::excluiEntrada(int grade)
{
    db::TabelaMemoria *lista = grade == 0 ? CDSUniao : grade == 1 ? CDSFiltro : CDSOrdem;
    if (lista->recordCount() == 0)
        return;
    const QModelIndex atual = m_grades[grade]->currentIndex();
    // Model rows count from 0 and records from 1, so row 2 is record 3. With no current row the
    // first record is meant, and the question shows the user which one it is.
    lista->setRecNo(atual.isValid() ? atual.row() + 1 : 1);
    auto texto = [lista](const char *c) { return lista->campo(QString::fromLatin1(c)).asString(); };
    QString pergunta;
    if (grade == 0)
        pergunta = QStringLiteral("Tabelas : ") + texto("Tabelas") + QStringLiteral("\rCondição : ") + texto("Condicao");
    else if (grade == 1)
        pergunta = QStringLiteral("Tabela : ") + texto("Tabela") + QStringLiteral("\rCondição : ") + texto("Condicao");
    else
        pergunta = QStringLiteral("Tabela : ") + texto("Tabela") + QStringLiteral("\rOrdem : ") + texto("Ordem");
    if (!MsgSimNao(pergunta + QStringLiteral("\r\rConfirma Exclusão ?")))
        return;
    lista->deleteRecord();
    // A join removed can leave the joins incomplete, so "Avançar" is judged again; a filter's
    // removal clears the inputs. The sort page has nothing to refresh.
    if (grade == 0)
        carregaUniao();
    else if (grade == 1)
        NoteBookPageChanged(Filtros);
}

QStringList TFTableExport::sqlResultado() const
{
    QStringList campos;
    for (int k = 0; k < 3; ++k)
        for (const QString &c : marcados(k))
            campos << prefixo(k) + c;
    QStringList sql;
    sql << QStringLiteral("select ") + campos.join(QStringLiteral(", ")) + QStringLiteral(" from ") + tabela(0)
               + QStringLiteral(" a");

    auto unioes = [this](const QStringList &tipos) {
        QStringList r;
        const int iTipo = CDSUniao->indiceCampo(QStringLiteral("Tipo"));
        const int iSql = CDSUniao->indiceCampo(QStringLiteral("UniaoSQL"));
        for (int n = 0; n < CDSUniao->recordCount(); ++n)
            if (tipos.contains(CDSUniao->valorEm(n, iTipo).toString()))
                r << CDSUniao->valorEm(n, iSql).toString();
        return r.join(QStringLiteral(" and "));
    };
    if (!tabela(1).isEmpty()) {
        const QString c = unioes({QStringLiteral("12")});
        if (!c.isEmpty())
            sql << QStringLiteral("join ") + tabela(1) + QStringLiteral(" b on ( ") + c + QStringLiteral(" )");
    }
    if (!tabela(2).isEmpty()) {
        const QString c = unioes({QStringLiteral("13"), QStringLiteral("23")});
        if (!c.isEmpty())
            sql << QStringLiteral("join ") + tabela(2) + QStringLiteral(" c on ( ") + c + QStringLiteral(" )");
    }

    QStringList condicoes;
    // CamposTabela told through m_flag which tables have FLAG; naming it in a table without it
    // would make the database refuse the statement.
    for (int k = 0; k < 3; ++k)
        if (!tabela(k).isEmpty() && m_flag[k])
            condicoes << prefixo(k) + QStringLiteral("Flag <> 3");
    const int iCond = CDSFiltro->indiceCampo(QStringLiteral("CondSQL"));
    for (int n = 0; n < CDSFiltro->recordCount(); ++n)
        condicoes << CDSFiltro->valorEm(n, iCond).toString();
    sql << (condicoes.isEmpty() ? QString() : QStringLiteral("where ") + condicoes.join(QStringLiteral(" and ")));

    QStringList ordens;
    const int iOrdem = CDSOrdem->indiceCampo(QStringLiteral("OrdemSQL"));
    for (int n = 0; n < CDSOrdem->recordCount(); ++n)
        ordens << CDSOrdem->valorEm(n, iOrdem).toString();
    if (!ordens.isEmpty())
        sql << QStringLiteral("order by ") + ordens.join(QStringLiteral(", "));
    return sql;
}

void TFTableExport::abreResultado()
{
    // Disabled until the select has opened, so a refused statement cannot lead on to the export
    // page.
    ui->BtnAvancar->setEnabled(false);
    IBDSTableExport->close();
    IBDSTableExport->setSql(sqlResultado());
    try {
        // The grid shows the first rows and reads on as it is scrolled.
        IBDSTableExport->abreGradual(LinhasDaGrade);
    } catch (const std::exception &e) {
        // A statement the database refuses: the wizard stays on its page.
        GravaErro(QString::fromUtf8(e.what()));
        m_modeloResultado->atualiza();
        return;
    }
    m_modeloResultado->atualiza();
    ui->BtnAvancar->setEnabled(true);
}

bool TFTableExport::exporta(const QString &extensao, const std::function<bool(const QString &, QString *)> &grava)
{
    const QString nome = RemoveMascara(ui->EdArqExp->text());
    if (nome.isEmpty()) {
        MsgCuidado(QStringLiteral("Tem que ser informado o nome do arquivo"));
        ui->EdArqExp->setFocus();
        return false;
    }
    if (!IBDSTableExport->active())
        return false;
    const QString pasta = ui->DirListBoxDest->text().trimmed();
    QString caminho = pasta + QLatin1Char('/') + nome + extensao;
    // Repeated, because one pass can leave a pair behind: "////" becomes "//" and then "/". It
    // also covers a folder that already ends in a slash.
    while (caminho.contains(QStringLiteral("//")))
        caminho.replace(QStringLiteral("//"), QStringLiteral("/"));
    QString erro;
    bool ok = false;
    // Set by the progress callback of leituraDoArquivo during the writing, so it must be cleared
    // before each run.
    m_interrompida = false;
    try {
        ok = grava(caminho, &erro);
    } catch (const std::exception &e) {
        erro = QString::fromUtf8(e.what());
    }
    if (m_escrita)
        m_escrita->close();
    // A stop by the user is to be told as such, not as a write error, so it is tested before ok.
    if (m_interrompida) {
        MsgInformacao(QStringLiteral("Exportação interrompida: o arquivo \"") + nome + extensao
                      + QStringLiteral("\" não foi gravado."));
        return false;
    }
    if (!ok) {
        GravaErro(erro.isEmpty() ? QStringLiteral("Erro ao gravar \"%1\"").arg(caminho) : erro);
        return false;
    }
    MsgInformacao(QStringLiteral("Arquivo \"") + nome + extensao + QStringLiteral("\" gerado em \"") + pasta
                  + QLatin1Char('"'));
    return true;
}

// Opens the second reading and makes the progress window; *avanco becomes the callback the writers
// get. The caller closes the window with fechaBarraArquivo, and exporta closes the reading.
// m_escrita is made once and used again by later exports.
db::Conjunto &TFTableExport::leituraDoArquivo(exportacao::Avanco *avanco)
{
    // The result read again from its first row, forward only, in the transaction the grid
    // reads in (the same rows): a result of millions of rows is never held whole.
    if (!m_escrita)
        m_escrita = new db::DataSet(m_conexao, m_trResultado, QStringLiteral("IBDSTableExportArquivo"), this);
    m_escrita->close();
    // The statement is taken from the grid's query, not built again, so the file follows the
    // select the grid shows.
    m_escrita->setSql(IBDSTableExport->sql());
    m_escrita->abreSoAdiante(LinhasPorLeituraArquivo);
    // The records written so far, a few times a second, and "&Cancelar" to stop.
    auto *barra = new QProgressDialog(QStringLiteral("Gravando o arquivo..."), QStringLiteral("&Cancelar"), 0, 0, this);
    // The window has the range 0 to 0 and so shows activity without a percentage, as the number of
    // records is not known beforehand.
    barra->setWindowTitle(windowTitle());
    barra->setWindowModality(Qt::WindowModal);
    barra->setMinimumDuration(500);
    // The window deletes itself when closed, which is why the callback watches it through a
    // QPointer: once it is gone the writing simply goes on.
    barra->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_escrita, &QObject::destroyed, barra, &QWidget::close);
    // A std::function may be copied and each copy has its own captures; the shared pointer makes
    // them all use the same Respiro.
    auto respira = std::make_shared<Respiro>();
    QPointer<QProgressDialog> dlg(barra);
    *avanco = [this, dlg, respira](qint64 registros) {
        if (!dlg)
            return true;
        dlg->setLabelText(QStringLiteral("Gravando o arquivo: %1 registro(s)").arg(registros));
        (*respira)();
        // False tells the writer to stop; m_interrompida tells exporta why.
        if (dlg->wasCanceled()) {
            m_interrompida = true;
            return false;
        }
        return true;
    };
    m_barraArquivo = barra;
    return *m_escrita;
}

namespace {

// Gives a writer that knows only a device the form exporta expects, a path and an error text. The
// file counts as written only when conclui succeeds too; a false from escreve discards it.
std::function<bool(const QString &, QString *)> gravaDispositivo(std::function<bool(QIODevice &)> escreve)
{
    return [escreve](const QString &caminho, QString *erro) {
        GravadorArquivo g(caminho);
        if (!g.abre()) {
            *erro = g.erro();
            return false;
        }
        if (!escreve(*g.dispositivo())) {
            *erro = g.erro();   // empty when the user stopped it
            g.descarta();       // no file either way
            return false;
        }
        if (!g.conclui()) {
            *erro = g.erro();
            return false;
        }
        return true;
    };
}

} // namespace

// Each writer writes the result as it reads it (leituraDoArquivo) into the file.
std::function<bool(const QString &, QString *)>
TFTableExport::gravaResultado(std::function<bool(db::Conjunto &, QIODevice &, const exportacao::Avanco &)> escreve)
{
    // The result is read again only after the file could be opened, as gravaDispositivo calls this
    // inside; a path that cannot be opened costs no query.
    return gravaDispositivo([this, escreve](QIODevice &d) {
        exportacao::Avanco avanco;
        db::Conjunto &dados = leituraDoArquivo(&avanco);
        const bool ok = escreve(dados, d, avanco);
        fechaBarraArquivo();
        return ok;
    });
}

std::function<bool(const QString &, QString *)>
TFTableExport::gravaPacoteResultado(std::function<bool(db::Conjunto &, const QString &, QString *, const exportacao::Avanco &)> grava)
{
    // Unlike gravaResultado, the writer gets the path itself and the error text to fill, so no
    // device is opened here and the reading starts at once.
    return [this, grava](const QString &c, QString *e) {
        exportacao::Avanco avanco;
        db::Conjunto &dados = leituraDoArquivo(&avanco);
        const bool ok = grava(dados, c, e, avanco);
        fechaBarraArquivo();
        return ok;
    };
}

// close also deletes the window, as leituraDoArquivo asked for it, so the pointer is cleared for
// the next export.
void TFTableExport::fechaBarraArquivo()
{
    if (m_barraArquivo)
        m_barraArquivo->close();
    m_barraArquivo = nullptr;
}

// exporta builds the path, so the small wrapper keeps a copy of it on the way to the writer; the
// file is opened in the system only when exporta returns true. The captures by reference hold, as
// exporta calls the wrapper before it returns.
void TFTableExport::SBtnTXT1Click()
{
    QString arquivo;
    auto grava = gravaResultado([](db::Conjunto &r, QIODevice &d, const exportacao::Avanco &a) {
        return exportacao::EscreveTextoFixo(r, d, a);
    });
    if (exporta(QStringLiteral(".txt"), [&](const QString &c, QString *e) { arquivo = c; return grava(c, e); }))
        exportacao::AbreNoSistema(arquivo);
}

void TFTableExport::SBtnTXT2Click()
{
    QString arquivo;
    auto grava = gravaResultado([](db::Conjunto &r, QIODevice &d, const exportacao::Avanco &a) {
        return exportacao::EscreveTextoSeparado(r, d, a);
    });
    if (exporta(QStringLiteral(".txt"), [&](const QString &c, QString *e) { arquivo = c; return grava(c, e); }))
        exportacao::AbreNoSistema(arquivo);
}

// The XML file is written but not opened afterwards, so the path is not kept here.
void TFTableExport::SBtnXMLClick()
{
    exporta(QStringLiteral(".xml"), gravaResultado([](db::Conjunto &r, QIODevice &d, const exportacao::Avanco &a) {
                return exportacao::EscreveTabelaXml(r, d, a);
            }));
}

void TFTableExport::SBtnHTMClick()
{
    QString arquivo;
    const QString titulo = tabela(0);
    auto grava = gravaResultado([titulo](db::Conjunto &r, QIODevice &d, const exportacao::Avanco &a) {
        return exportacao::EscreveTabelaHtml(r, d, titulo, a);
    });
    if (exporta(QStringLiteral(".html"), [&](const QString &c, QString *e) { arquivo = c; return grava(c, e); }))
        exportacao::AbreNoSistema(arquivo);
}

// GravaDocx already has the form gravaPacoteResultado takes, so it is passed without a lambda; the
// rest runs as for the texts.
void TFTableExport::SBtnDOCClick()
{
    QString arquivo;
    auto grava = gravaPacoteResultado(exportacao::GravaDocx);
    if (exporta(QStringLiteral(".docx"), [&](const QString &c, QString *e) { arquivo = c; return grava(c, e); }))
        exportacao::AbreNoSistema(arquivo);
}

void TFTableExport::SBtnXLSClick()
{
    QString arquivo;
    auto grava = gravaPacoteResultado(exportacao::GravaXlsx);
    if (exporta(QStringLiteral(".xlsx"), [&](const QString &c, QString *e) { arquivo = c; return grava(c, e); }))
        exportacao::AbreNoSistema(arquivo);
}

} // namespace vx
