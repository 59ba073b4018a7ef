/*
 * Drives the form that copies one finished product, in a given colour and type, to other colours
 * and types. Field exits run checks and lookups through regra, while focus changes reach
 * entradaFoco, which has the origin validated when the user crosses into the destination group.
 * The add and remove buttons keep two lists of text entries; BtnCopiarClick checks the origin once
 * more, packs everything into a copia::Pedido and shows the outcome. The counter emRegra_ keeps
 * focus moves made by the handlers from being taken for the user's own. FormShow is the common
 * reset, run on show, after a copy and after some refusals.
 */
#include "catalogue/copia.h"

#include "ui_TFPAEstCopia.h"

#include "catalogue/catalogo_apoio.h"
#include "catalogue/compos_dados.h"
#include "catalogue/confere_cor_tipo.h"
#include "catalogue/copia_regras.h"
#include "core/controle.h"
#include "core/mensagens.h"
#include "core/modulos/modulos.h"
#include "core/usecundaria_dados.h"
#include "catalogue/tfpaprodloc.h"

#include <QApplication>

namespace vx {

using catalogo::Marca;
using catalogo::Dentro;
using estoque::ChaveItem;
using estoque::Material;

namespace {

// The colour name, composite colours included where the form may use them.
bool leNomeCor(const QString &codigo, bool comGrade, QString &nome)
{
    if (!(comGrade && Controle::SimDoControle(QStringLiteral("Lote"))))
        return composicao::LeNomeCor(codigo, nome);
    // IBDSCor is shared with the colour register, so its query and rows are replaced here; old
    // parameters are cleared before the new SQL goes in.
    db::DataSet *ds = FModulePA->IBDSCor;
    ds->close();
    ds->limpaParametros();
    ds->setSql(SqlCores(QStringLiteral("Codigo = ") + AspasSql(codigo.trimmed()), true));
    ds->open();
    nome = ds->isEmpty() ? QString() : ds->campo(QStringLiteral("TIPO")).asString();
    return !ds->isEmpty();
}

} // namespace

TFPAEstCopia::TFPAEstCopia(QWidget *pai) : FormBase(pai), ui(new Ui::TFPAEstCopia)
{
    ui->setupUi(this);
    configuraCampos();
    defineBotaoAbandonar(ui->BtnAband);
    for (QLineEdit *ed : {ui->EdCodProd, ui->EdCodCor, ui->EdCodTipo, ui->EdCodProdDest, ui->EdProdDest,
                          ui->EdCodCorDest, ui->EdCodTipoDest})
        catalogo::CaixaAlta(ed);

    // The codes are checked, and looked up on leaving.
    regra(ui->EdCodProd, [this] { return EdCodProdExit(); }, true);
    regra(ui->EdCodCor, [this] { return CodCorValido(ui->EdCodCor); }, false);
    regra(ui->EdCodCor, [this] { return EdCodCorExit(); }, true);
    regra(ui->EdCodTipo, [this] { return CodTipoValido(ui->EdCodTipo); }, false);
    regra(ui->EdCodTipo, [this] { return EdCodTipoExit(); }, true);
    regra(ui->EdCodCorDest, [this] { return CodCorValido(ui->EdCodCorDest); }, false);
    regra(ui->EdCodCorDest, [this] { return EdCodCorDestExit(); }, true);
    regra(ui->EdCodTipoDest, [this] { return CodTipoValido(ui->EdCodTipoDest); }, false);
    regra(ui->EdCodTipoDest, [this] { return EdCodTipoDestExit(); }, true);

    connect(ui->BtnCorAcresc, &QPushButton::clicked, this, [this] { BtnCorAcrescClick(); });
    connect(ui->BtnCorElim, &QPushButton::clicked, this, [this] { BtnCorElimClick(); });
    connect(ui->BtnTipoAcresc, &QPushButton::clicked, this, [this] { BtnTipoAcrescClick(); });
    connect(ui->BtnTipoElim, &QPushButton::clicked, this, [this] { BtnTipoElimClick(); });
    connect(ui->BtnCopiar, &QPushButton::clicked, this, [this] { BtnCopiarClick(); });
    connect(ui->BtnAband, &QPushButton::clicked, this, [this] { reject(); });
    connect(qApp, &QApplication::focusChanged, this, &TFPAEstCopia::entradaFoco);
}

TFPAEstCopia::~TFPAEstCopia()
{
    // The base destructor destroys the child widgets after this body, and a focus change at that
    // point would reach entradaFoco with ui already freed.
    disconnect(qApp, nullptr, this, nullptr);
    delete ui;
}

// Wraps f so that emRegra_ is raised while it runs, then registers it as an action or a check. The
// wrapper holds its own copy of f, because it is called long after this method returns.
void TFPAEstCopia::regra(QWidget *campo, std::function<bool()> f, bool acao)
{
    auto r = [this, f] {
        Marca m(emRegra_);
        return f();
    };
    if (acao)
        acaoSaida(campo, r);
    else
        regraSaida(campo, r);
}

void TFPAEstCopia::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    FormShow();
}

// Entering the destination group or its description.  Focus moves made by a field's rule
// are not entries.
void TFPAEstCopia::entradaFoco(QWidget *antigo, QWidget *novo)
{
    // Both ends of the move must be in this window, so coming back from a message box or another
    // form is no entry. The last test drops a signal that is out of date because another handler
    // has since moved the focus.
    if (emRegra_ > 0 || !isVisible() || !antigo || !novo || antigo->window() != this || novo->window() != this
        || QApplication::focusWidget() != novo)
        return;
    // Held for the rest of the method: the handlers below set the focus themselves, and those
    // moves come back into this slot.
    Marca m(emRegra_);
    // Crossing the border is what counts; moving between two fields of the group does not check
    // the origin again.
    if (Dentro(ui->GrpBoxDest, novo) && !Dentro(ui->GrpBoxDest, antigo))
        GrpBoxDestEnter();
    // The focus is asked for again because GrpBoxDestEnter may have refused the origin and sent it
    // elsewhere.
    if (novo == ui->EdProdDest && QApplication::focusWidget() == novo)
        EdProdDestEnter();
}

// ---------------------------------------------------------------------------------------
// Reset

void TFPAEstCopia::FormShow()
{
    // The product lookup window takes its grid kind from this form at each reset, so ComGrade has
    // to be right by then.
    TFPAProdLoc *lista = GaranteFPAProdLoc(this);
    lista->ComGrade = ComGrade;
    lista->FiltraGrade = true;
    lista->PermiteIncluir = false;
    limpaEdicoes();
    ui->LBoxCor->clear();
    ui->LBoxTipo->clear();
    ui->ChBoxProd->setChecked(true);
    ui->ChBoxComp->setChecked(false);
    // Undoes the disabling done by BtnCopiarClick. It comes before setFocus because Qt gives no
    // focus to a disabled widget.
    for (QWidget *w : {static_cast<QWidget *>(ui->GrpBoxOrigem), static_cast<QWidget *>(ui->GrpBoxDest),
                       static_cast<QWidget *>(ui->GBoxCopiar), static_cast<QWidget *>(ui->BtnCopiar)})
        w->setEnabled(true);
    ui->PBarCopiar->setValue(0);
    ui->EdCodProd->setFocus();
}

// ---------------------------------------------------------------------------------------
// The origin

bool TFPAEstCopia::EdCodProdExit()
{
    db::DataSet *pa = FModulePA->IBDSPAEstoque;
    if (!catalogo::AchaProdutoPA(ui->EdCodProd, this))
        return false;
    catalogo::MostraProdutoPA(pa, ui->EdCodProd, ui->EdProd, ui->EdCodCor, ui->EdCodTipo);
    // The destination starts as the same product, so a copy to other colours or types needs no
    // code typed. Leaving the origin code again overwrites a destination product already entered.
    ui->EdCodProdDest->setText(ui->EdCodProd->text());
    ui->EdProdDest->setText(ui->EdProd->text());
    preencheNomes();
    return true;
}

void TFPAEstCopia::preencheNomes()
{
    // The colour lookup depends on ComGrade, which the lambda adds to the code and name that
    // MostraNome works with.
    catalogo::MostraNome(ui->EdCodCor, ui->EdTipoCor,
                         [this](const QString &codigo, QString &nome) { return leNomeCor(codigo, ComGrade, nome); });
    catalogo::MostraNome(ui->EdCodTipo, ui->EdTipCalc, composicao::LeNomeTipo);
}

bool TFPAEstCopia::EdCodCorExit()
{
    return ConfereCodCor(ui->EdCodCor, ui->EdTipoCor, ComGrade);
}

bool TFPAEstCopia::EdCodTipoExit()
{
    return ConfereCodTipo(ui->EdCodTipo, ui->EdTipCalc);
}

// ---------------------------------------------------------------------------------------
// The destination

void TFPAEstCopia::GrpBoxDestEnter()
{
    // On false, confereOrigem has already given its message and moved the focus. On true, the
    // remove buttons go off until acrescenta turns one on.
    if (confereOrigem()) {
        ui->BtnCorElim->setEnabled(false);
        ui->BtnTipoElim->setEnabled(false);
    }
}

// The origin named, in stock and of the form's grid kind; its fields filled again from the
// stock row.  False after a message (the form reset where the refusal says so).
bool TFPAEstCopia::confereOrigem()
{
    const struct {
        QLineEdit *campo;
        const char *nome;
    } campos[] = {{ui->EdCodProd, "produto de origem"}, {ui->EdCodCor, "cor"}, {ui->EdCodTipo, "tipo"}};
    // Stops at the first blank field, in the order product, colour, type, so the user gets one
    // message and the cursor where it is needed.
    for (const auto &c : campos)
        if (c.campo->text().trimmed().isEmpty()) {
            MsgErro(QStringLiteral("Tem que ser informado ") + QLatin1String(c.nome));
            c.campo->setFocus();
            return false;
        }
    const ChaveItem origem{ui->EdCodProd->text().trimmed(), ui->EdCodCor->text().trimmed(),
                           ui->EdCodTipo->text().trimmed()};
    db::DataSet *pa = FModulePA->IBDSPAEstoque;
    // The query is skipped when the shared dataset already stands on this item; other work may
    // have left it elsewhere.
    if (!estoque::EstaNoItem(pa, Material::ProdutoAcabado, origem))
        estoque::AbreItem(pa, QStringLiteral("PAEstoque"), Material::ProdutoAcabado, origem);
    if (pa->isEmpty()) {
        MsgInformacao(QStringLiteral("Não localizado produto no estoque."));
        FormShow();
        return false;
    }
    // With ComGrade false and a row whose GRADE is "Sim", the two differ and the message says the
    // product is with grid. Any other value of GRADE counts as without.
    const bool comGrade = pa->campo(QStringLiteral("GRADE")).asString() == QLatin1String("Sim");
    if (comGrade != ComGrade) {
        MsgCuidado(comGrade ? QStringLiteral("Produto já lançado com grade.") : QStringLiteral("Produto já lançado sem grade."));
        FormShow();
        return false;
    }
    // The fields take the codes as stored, and BtnCopiarClick builds its request from them after
    // this check.
    ui->EdCodProd->setText(pa->campo(QStringLiteral("CODPROD")).asString());
    ui->EdProd->setText(pa->campo(QStringLiteral("PROD")).asString());
    ui->EdCodCor->setText(pa->campo(QStringLiteral("CODCOR")).asString());
    ui->EdCodTipo->setText(pa->campo(QStringLiteral("CODTIPO")).asString());
    preencheNomes();
    return true;
}

void TFPAEstCopia::EdProdDestEnter()
{
    if (ui->EdCodProdDest->text().trimmed() != ui->EdCodProd->text().trimmed())
        return;
    // The same product: its own description, nothing to type.
    ui->EdProdDest->setText(ui->EdProd->text());
    ui->EdCodCorDest->setFocus(Qt::TabFocusReason);
}

bool TFPAEstCopia::EdCodCorDestExit()
{
    // An empty colour is accepted on leaving, since the lists and not this field decide what is
    // copied.
    if (ui->EdCodCorDest->text().trimmed().isEmpty()) {
        // No colour to add: on to the types.
        if (QApplication::focusWidget() == ui->BtnCorAcresc)
            ui->EdCodTipoDest->setFocus(Qt::TabFocusReason);
        return true;
    }
    return ConfereCodCor(ui->EdCodCorDest, ui->EdTipoCorDest, ComGrade);
}

bool TFPAEstCopia::EdCodTipoDestExit()
{
    if (ui->EdCodTipoDest->text().trimmed().isEmpty()) {
        if (QApplication::focusWidget() == ui->BtnTipoAcresc)
            ui->ChBoxProd->setFocus(Qt::TabFocusReason);
        return true;
    }
    return ConfereCodTipo(ui->EdCodTipoDest, ui->EdTipCalcDest);
}

void TFPAEstCopia::acrescenta(QLineEdit *codigo, QLineEdit *nome, QListWidget *lista, QPushButton *elimina,
                              const QString &vazio, const QString &repetido)
{
    if (codigo->text().trimmed().isEmpty()) {
        MsgErro(vazio);
        codigo->setFocus();
        return;
    }
    // Duplicates are found by the whole entry text, code and name together, in the same padded
    // form as the entries already listed.
    const QString entrada = copia::EntradaLista(codigo->text().trimmed(), nome->text());
    bool existe = false;
    for (int i = 0; i < lista->count() && !existe; ++i)
        existe = lista->item(i)->text() == entrada;
    if (existe) {
        MsgErro(repetido);
    } else {
        lista->addItem(entrada);
        codigo->clear();
        nome->clear();
    }
    // Right in both cases: the list holds at least the new entry or the one it repeats.
    elimina->setEnabled(true);
    codigo->setFocus();
}

void TFPAEstCopia::BtnCorAcrescClick()
{
    acrescenta(ui->EdCodCorDest, ui->EdTipoCorDest, ui->LBoxCor, ui->BtnCorElim,
               QStringLiteral("Tem que ser informada a cor"), QStringLiteral("Cor já informada"));
}

void TFPAEstCopia::BtnTipoAcrescClick()
{
    acrescenta(ui->EdCodTipoDest, ui->EdTipCalcDest, ui->LBoxTipo, ui->BtnTipoElim,
               QStringLiteral("Tem que ser informado o tipo"), QStringLiteral("Tipo já informado"));
}

void TFPAEstCopia::elimina(QListWidget *lista, QPushButton *botao, QLineEdit *codigo)
{
    if (lista->count() == 0)
        return;
    QListWidgetItem *item = lista->currentItem();
    // A list can have a current item that is not selected; without this test an item the user has
    // not marked could be removed.
    if (!item || !item->isSelected()) {
        MsgCuidado(QStringLiteral("Tem que ser indicado o item a excluido"));
        lista->setFocus();
        return;
    }
    // takeItem detaches the item and hands it to the caller, so it has to be deleted here.
    if (MsgSimNao(item->text() + QStringLiteral("\r\rConfirma Exclusão ?")))
        delete lista->takeItem(lista->row(item));
    botao->setEnabled(lista->count() > 0);
    codigo->setFocus();
}

void TFPAEstCopia::BtnCorElimClick()
{
    elimina(ui->LBoxCor, ui->BtnCorElim, ui->EdCodCorDest);
}

void TFPAEstCopia::BtnTipoElimClick()
{
    elimina(ui->LBoxTipo, ui->BtnTipoElim, ui->EdCodTipoDest);
}

// ---------------------------------------------------------------------------------------
// The copy

void TFPAEstCopia::BtnCopiarClick()
{
    if (!ui->BtnCopiar->isEnabled())
        return;
    if (ui->LBoxCor->count() == 0) {
        MsgErro(QStringLiteral("Não foi informada cor de destino"));
        ui->EdCodCorDest->setFocus();
        return;
    }
    if (ui->LBoxTipo->count() == 0) {
        MsgErro(QStringLiteral("Não foi informado tipo de destino"));
        ui->EdCodTipoDest->setFocus();
        return;
    }
    if (!ui->ChBoxProd->isChecked() && !ui->ChBoxComp->isChecked()) {
        MsgErro(QStringLiteral("Não foi informado o tipo de cópia"));
        ui->ChBoxProd->setFocus();
        return;
    }
    // The origin may have been changed after the destination was entered: checked again.
    if (!confereOrigem())
        return;
    // CopiaProduto lets events through between destinations. With these disabled the user cannot
    // change the lists or start a second copy meanwhile; FormShow enables them again.
    for (QWidget *w : {static_cast<QWidget *>(ui->GrpBoxOrigem), static_cast<QWidget *>(ui->GrpBoxDest),
                       static_cast<QWidget *>(ui->GBoxCopiar), static_cast<QWidget *>(ui->BtnCopiar)})
        w->setEnabled(false);
    copia::Pedido p;
    p.origem = {ui->EdCodProd->text().trimmed(), ui->EdCodCor->text().trimmed(), ui->EdCodTipo->text().trimmed()};
    p.codDestino = ui->EdCodProdDest->text();
    p.descDestino = ui->EdProdDest->text();
    // Entries go over as displayed; CopiaProduto takes the code back from their first three
    // characters.
    for (int i = 0; i < ui->LBoxCor->count(); ++i)
        p.cores << ui->LBoxCor->item(i)->text();
    for (int i = 0; i < ui->LBoxTipo->count(); ++i)
        p.tipos << ui->LBoxTipo->item(i)->text();
    p.produto = ui->ChBoxProd->isChecked();
    p.composicao = ui->ChBoxComp->isChecked();
    p.comGrade = ComGrade;
    const ResultadoRegraCom<QList<ResultadoRegra>> r = copia::CopiaProduto(p, [this](int maximo, int posicao) {
        // A QProgressBar with minimum and maximum both 0 shows a busy indicator, hence a maximum
        // of at least 1.
        ui->PBarCopiar->setMaximum(qMax(1, maximo));
        ui->PBarCopiar->setValue(posicao);
    });
    // A refusal of the whole copy shows its own message alone; when the copy ran, the notices
    // follow one by one in destination order.
    if (vx::MostraResultado(r))
        for (const ResultadoRegra &m : r.valor)
            vx::MostraResultado(m);
    FormShow();
}

} // namespace vx
