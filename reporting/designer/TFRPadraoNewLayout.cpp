/*
 * Runs the layout editor window: a typed report code becomes a live report form, a stored layout
 * may be put onto it, and the result is saved or deleted under a name. Searching builds passeio_,
 * the ordered walk over bands and elements, and posSelecao_ marks the place in it. Selection moves
 * along that list, and saving captures the same objects from the live report, so what is not in
 * the walk is not stored. liberaRelatorio undoes all of this and runs before another report is
 * made and when the window resets or closes.
 */
#include "reporting/designer/TFRPadraoNewLayout.h"

#include "ui_TFRPadraoNewLayout.h"

#include "core/db/dataset.h"
#include "core/db/erro_banco.h"
#include "core/mensagens.h"
#include "core/modulos/tfmodule.h"
#include "reporting/base/TFRPadraoRel.h"
#include "reporting/base/codigo_relatorio.h"
#include "reporting/base/desenho.h"
#include "reporting/base/layout_salvo.h"
#include "reporting/base/registro_relatorios.h"
#include "reporting/designer/visao_layout.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QStyle>

#include <algorithm>

namespace vx::rel {

namespace {

const QString MSG_DIGITO_CONTROLE = QStringLiteral("Dígito de controle inválido");
const QString MSG_DIGITOS_PARES = QStringLiteral("A quantidade de dígitos significativos têm que ser par");
const QString MSG_NAO_LOCALIZADO = QStringLiteral("Relatório não localizado!");
const QString MSG_SEM_NOME = QStringLiteral("Tem que ser informado um nome para o novo layout");
const QString MSG_SEM_RELATORIO = QStringLiteral("É preciso mostrar um relatório antes de gravar ou excluir um layout.");
const QString MSG_LAYOUT_NAO_LOCALIZADO = QStringLiteral("Layout não localizado!");

// Upper case as the user types, the caret where it was.
void maiusculas(QLineEdit *e)
{
    // textEdited fires for the user's typing but not for setText, so the correction below does not
    // call this again. setText sends the caret to the end, hence the saved position.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
        const QString u = t.toUpper();
        if (u == t)
            return;
        const int cursor = e->cursorPosition();
        e->setText(u);
        e->setCursorPosition(cursor);
    });
}

void fechaDataSetsLayout()
{
    // The module and each dataset may be absent; then there is nothing to close.
    if (!FModule)
        return;
    if (FModule->IBDSNewLayout)
        FModule->IBDSNewLayout->close();
    if (FModule->IBDSNewLayoutObject)
        FModule->IBDSNewLayoutObject->close();
}

} // namespace

TFRPadraoNewLayout::TFRPadraoNewLayout(QWidget *pai)
    : FormBase(pai, Qt::Window | Qt::FramelessWindowHint), ui(new Ui::TFRPadraoNewLayout)
{
    ui->setupUi(this);
    setWindowState(Qt::WindowMaximized);

    // A black form with white panels around the report and its title.
    QPalette preto = palette();
    preto.setColor(QPalette::Window, Qt::black);
    setPalette(preto);
    for (QWidget *w : {static_cast<QWidget *>(ui->PnlTopo), static_cast<QWidget *>(ui->PnlClientPadraoNew)}) {
        QPalette branco = QApplication::palette();
        branco.setColor(QPalette::Window, Qt::white);
        w->setPalette(branco);
    }
    // The side panel in the usual colours (its Window colour set, not inherited from the form).
    QPalette comum = ui->PnlRel->palette();
    comum.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
    ui->PnlRel->setPalette(comum);
    ui->ImgTopo->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(48, 48));

    visao_ = new VisaoLayout(ui->PnlCreate);

    // Limits typing to hexadecimal digits, M, dots and dashes; whether the code makes sense is
    // decided when the search button is pressed.
    ui->EdRelatorio->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-.0-9A-Fa-fMm]*")), ui->EdRelatorio));
    maiusculas(ui->EdRelatorio);
    maiusculas(ui->EdNewName);

    defineBotaoAbandonar(ui->BtnAband);
    connect(ui->BtnAband, &QToolButton::clicked, this, &QDialog::reject);
    connect(ui->EdRelatorio, &QLineEdit::textChanged, this, &TFRPadraoNewLayout::EdRelatorioChange);
    connect(ui->BtnBuscar, &QToolButton::clicked, this, &TFRPadraoNewLayout::BtnBuscarClick);
    connect(ui->BtnNext, &QToolButton::clicked, this, &TFRPadraoNewLayout::BtnNextClick);
    connect(ui->BtnPrior, &QToolButton::clicked, this, &TFRPadraoNewLayout::BtnPriorClick);
    connect(ui->EdNewName, &QLineEdit::textChanged, this, &TFRPadraoNewLayout::EdNewNameChange);
    connect(ui->SBtnSalvar, &QToolButton::clicked, this, &TFRPadraoNewLayout::SBtnSalvarClick);
    connect(ui->SBtnExcluir, &QToolButton::clicked, this, &TFRPadraoNewLayout::SBtnExcluirClick);
    // Enter in a font list's box takes the font typed (the list's own step) and moves on, as
    // in every field: the list keeps the key to itself.
    for (QComboBox *fontes : {static_cast<QComboBox *>(ui->FontCBoxRel), static_cast<QComboBox *>(ui->FontCBoxObject)})
        if (QLineEdit *ed = fontes->lineEdit())
            connect(ed, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    ligaEditor();
}

TFRPadraoNewLayout::~TFRPadraoNewLayout()
{
    // Must come before the ui is deleted, since it uses the scroll area and the panel.
    liberaRelatorio();
    delete ui;
}

void TFRPadraoNewLayout::showEvent(QShowEvent *evento)
{
    FormBase::showEvent(evento);
    // Spontaneous events come from the window system, for instance when a minimized window is
    // restored; resetting then would throw away the report being edited.
    if (!evento->spontaneous())
        FormShow();
}

QList<QObject *> TFRPadraoNewLayout::itensPasseio() const
{
    QList<QObject *> r;
    // The guarded pointers turn null when an object is destroyed, so such entries are skipped
    // here.
    for (const QPointer<QObject> &o : passeio_)
        if (o)
            r << o.data();
    return r;
}

QObject *TFRPadraoNewLayout::selecionado() const
{
    // Position -1 means nothing is selected. The result can also be null for a valid position
    // whose object has been destroyed.
    if (!formRelatorio_ || posSelecao_ < 0 || posSelecao_ >= passeio_.size())
        return nullptr;
    return passeio_[posSelecao_].data();
}

void TFRPadraoNewLayout::liberaRelatorio()
{
    // The view lets go of the report first, so it holds no pointer to a form about to be deleted.
    visao_->defineRelatorio(nullptr);
    // A scroll area owns its widget and deletes it when another is set. Taking the view out and
    // giving it back to PnlCreate keeps it alive for the next report.
    if (ui->ScrRelatorio->widget() == visao_)
        ui->ScrRelatorio->takeWidget();
    visao_->setParent(ui->PnlCreate);
    visao_->hide();
    // The walk, the position and the footer pointer all refer into the form, so they are reset
    // before it is deleted. Deleting null is harmless, so this may run with no report loaded.
    passeio_.clear();
    posSelecao_ = -1;
    rodape_ = nullptr;
    delete formRelatorio_.data();
    formRelatorio_ = nullptr;
}

// Brings the window back to its empty state: when it is shown, after a successful save and when a
// code finds no report.
void TFRPadraoNewLayout::FormShow()
{
    liberaRelatorio();
    EditorAtivo = false;
    ui->EdRelatorio->clear();
    ui->EdNewName->clear();
    limpaEditor();
    // Must follow the clearing of the name box: a change of that text runs EdNewNameChange, which
    // would switch the save button on again.
    ui->SBtnSalvar->setEnabled(false);
    ui->SBtnExcluir->setEnabled(false);
    ui->EdRelatorio->setFocus();
}

void TFRPadraoNewLayout::EdRelatorioChange()
{
    // Any change of the code, typed or set by the program, closes the layout datasets.
    fechaDataSetsLayout();
}

void TFRPadraoNewLayout::EdNewNameChange()
{
    ui->SBtnSalvar->setEnabled(true);
}

void TFRPadraoNewLayout::BtnBuscarClick()
{
    fechaDataSetsLayout();
    const CodigoLido codigo = LeCodigoIdentificacao(ui->EdRelatorio->text());
    // This refusal and the odd-digits one return before liberaRelatorio, so a report already on
    // display stays. Here the typed text is left alone, while the other case first shows the
    // tidied code.
    if (codigo.situacao == CodigoLido::LayoutInvalido) {
        MsgErro(MSG_DIGITO_CONTROLE);
        ui->EdRelatorio->setFocus();
        return;
    }
    ui->EdRelatorio->setText(codigo.textoArrumado);
    if (codigo.situacao == CodigoLido::DigitosImpares) {
        MsgErro(MSG_DIGITOS_PARES);
        ui->EdRelatorio->setFocus();
        return;
    }

    // The old form goes before the new one is made, so a code that finds nothing also leaves the
    // window empty.
    liberaRelatorio();
    // The registry knows class names, so the form name "FRBanco" is looked up as "TFRBanco". A
    // code that is not valid skips the lookup and ends in the same message as an unknown report.
    TFRPadraoRel *relatorio = codigo.situacao == CodigoLido::Valido
                                  ? CriaRelatorio(QLatin1Char('T') + codigo.nomeForm, this)
                                  : nullptr;
    if (!relatorio) {
        MsgErro(MSG_NAO_LOCALIZADO);
        FormShow();
        return;
    }
    // Set before montaPasseio and carregaLayoutSalvo, which both work on this member.
    formRelatorio_ = relatorio;
    // The standard footer is remembered so that the walk can leave it out and the view can be told
    // of it.
    for (QObject *o : relatorio->componentes())
        if (auto *b = qobject_cast<Banda *>(o); b && b->objectName() == QLatin1String("PageFooterBandPadrao")) {
            rodape_ = b;
            break;
        }
    montaPasseio();
    visao_->defineRelatorio(relatorio, rodape_);

    // A report shown afresh has no layout name until a stored one is loaded.
    {
        // Without the blocker, clearing the name would switch the save button on. A stored
        // layout's name is set later without one, so loading it does enable saving.
        const QSignalBlocker bloqueio(ui->EdNewName);
        ui->EdNewName->clear();
    }
    ui->ChBoxRelDefault->setChecked(false);
    bool achou = false;
    if (!codigo.layout.isEmpty()) {
        bool ok = false;
        const int l = codigo.layout.toInt(&ok);
        // A failed read is reported and the search goes on; the report is then shown without a
        // stored layout and deleting stays off.
        try {
            achou = ok && carregaLayoutSalvo(l);
        } catch (const db::ErroBanco &e) {
            MsgErro(QStringLiteral("Não foi possível ler o layout do relatório.\n%1").arg(e.mensagem()));
        }
    }
    ui->SBtnExcluir->setEnabled(achou);
    CarregaRelatorio();

    // Resets the position to -1 so that the forward step lands on the first object of the new
    // walk.
    IniciaSelecao();
    MoveSelecao(true);
    visao_->atualiza();
    // The scroll area takes ownership of the view here; liberaRelatorio takes it back.
    ui->ScrRelatorio->setWidget(visao_);
    visao_->show();
    ui->BtnNext->setFocus();
}

bool TFRPadraoNewLayout::carregaLayoutSalvo(int codigo)
{
    LayoutRelatorio layout;
    // When there is no such layout, the name, the default mark and the report are left untouched.
    if (!LeLayoutPorCodigo(ChaveLayout(formRelatorio_->objectName()), codigo, &layout))
        return false;
    ui->EdNewName->setText(layout.nome);
    ui->ChBoxRelDefault->setChecked(layout.layoutDefault);
    AplicaLayoutRelatorio(*formRelatorio_, layout, nullptr);
    return true;
}

// Lists each band followed by its elements, top to bottom and then left to right. The order is
// fixed when the list is built; moving an element afterwards does not re-sort it.
void TFRPadraoNewLayout::montaPasseio()
{
    passeio_.clear();
    if (!formRelatorio_)
        return;
    for (Banda *b : BandasEmOrdem(*formRelatorio_)) {
        // Leaving the footer out means it can be neither selected nor stored in a layout.
        if (b == rodape_)
            continue;
        passeio_ << QPointer<QObject>(b);
        QList<Elemento *> elementos;
        // Elements of no known class are left out of both the walk and the saved rows.
        for (Elemento *e : b->elementos())
            if (ClasseDoComponente(e) != ClasseComponente::Nenhuma)
                elementos << e;
        // By top and left, elements at (2, 50), (0, 90) and (2, 10) come out as (0, 90), (2, 10),
        // (2, 50). Those at the same spot keep the band's own order.
        std::stable_sort(elementos.begin(), elementos.end(), [](const Elemento *a, const Elemento *z) {
            if (a->topo() != z->topo())
                return a->topo() < z->topo();
            return a->esquerda() < z->esquerda();
        });
        for (Elemento *e : std::as_const(elementos))
            passeio_ << QPointer<QObject>(e);
    }
}

void TFRPadraoNewLayout::IniciaSelecao()
{
    posSelecao_ = -1;
    visao_->defineSelecao(nullptr);
}

void TFRPadraoNewLayout::MoveSelecao(bool Proximo)
{
    const int n = int(passeio_.size());
    if (!formRelatorio_ || n == 0)
        return;
    // From no selection, forward starts at the first object and backward at the last. Stepping
    // back adds n - 1 instead of subtracting 1, so the remainder is never negative: with n = 5,
    // position 0 goes to (0 + 4) % 5 = 4, and forward from 4 wraps to 0.
    if (posSelecao_ < 0)
        posSelecao_ = Proximo ? 0 : n - 1;
    else
        posSelecao_ = (posSelecao_ + (Proximo ? 1 : n - 1)) % n;
    visao_->defineSelecao(selecionado());
    CarregaObjeto();
}

void TFRPadraoNewLayout::SBtnSalvarClick()
{
    // Off while saving, so that a second click cannot start another save. Each early return must
    // switch it back on; after success FormShow leaves it off.
    ui->SBtnSalvar->setEnabled(false);
    if (!formRelatorio_) {
        MsgErro(MSG_SEM_RELATORIO);
        ui->SBtnSalvar->setEnabled(true);
        return;
    }
    const QString nome = ui->EdNewName->text().trimmed();
    if (nome.isEmpty()) {
        MsgErro(MSG_SEM_NOME);
        ui->EdNewName->setFocus();
        ui->SBtnSalvar->setEnabled(true);
        return;
    }

    LayoutRelatorio layout;
    layout.padrao = ChaveLayout(formRelatorio_->objectName());
    layout.nome = nome;
    layout.layoutDefault = ui->ChBoxRelDefault->isChecked();
    layout.fonte = formRelatorio_->fonte().family();
    const Margens m = formRelatorio_->margens();
    // The margins are stored as whole numbers and the fraction is cut, not rounded: 12.7 becomes
    // 12.
    layout.margemSuperior = int(m.superior);
    layout.margemInferior = int(m.inferior);
    layout.margemEsquerda = int(m.esquerda);
    layout.margemDireita = int(m.direita);
    // The values come from the live objects as they stand now; the walk's order becomes the order
    // of the rows.
    for (QObject *o : itensPasseio())
        layout.objetos << CapturaObjeto(o);

    QString erro;
    // After a failure the report and the name stay on screen, so the user can try again.
    if (!GravaLayout(layout, &erro)) {
        MsgErro(QStringLiteral("O layout não foi gravado.\n%1").arg(erro));
        ui->SBtnSalvar->setEnabled(true);
        return;
    }
    FormShow();
}

void TFRPadraoNewLayout::SBtnExcluirClick()
{
    if (!formRelatorio_) {
        MsgErro(MSG_SEM_RELATORIO);
        return;
    }
    const QString padrao = ChaveLayout(formRelatorio_->objectName());
    const QString nome = ui->EdNewName->text().trimmed();
    LayoutRelatorio layout;
    // The layout is looked up before the question, so the user confirms only a name that exists.
    // The name in the box decides, which may differ from the layout that was loaded.
    bool existe = false;
    try {
        existe = !nome.isEmpty() && LeLayoutPorNome(padrao, nome, &layout);
    } catch (const db::ErroBanco &e) {
        MsgErro(QStringLiteral("Não foi possível ler o layout do relatório.\n%1").arg(e.mensagem()));
        return;
    }
    if (!existe) {
        MsgErro(MSG_LAYOUT_NAO_LOCALIZADO);
        ui->EdNewName->setFocus();
        return;
    }
    if (!MsgSimNao(QStringLiteral("Confirma a exclusão do layout %1?").arg(nome)))
        return;
    QString erro;
    switch (ExcluiLayout(padrao, nome, &erro)) {
    // The report stays on screen with its current settings, and only deleting is switched off.
    case ResultadoExclusao::Excluido:
        ui->SBtnExcluir->setEnabled(false);
        break;
    // Can still happen after the check above if the layout is deleted elsewhere while the question
    // is open.
    case ResultadoExclusao::NaoEncontrado:
        MsgErro(MSG_LAYOUT_NAO_LOCALIZADO);
        break;
    case ResultadoExclusao::Falhou:
        MsgErro(QStringLiteral("O layout não foi excluído.\n%1").arg(erro));
        break;
    }
}

} // namespace vx::rel
