/*
 * Edits sales price tables: a header with code and description, and items that give a price to a
 * product in one colour and type. Leaving the code field loads a table and its items into the
 * shared datasets of FModulePA2, leaving the product field fills in the variant, and the add
 * button writes header and item. The header row as it was loaded is kept in tabelaCarregada_, and
 * both saving and deleting use it to notice that the row has changed meanwhile. FormShow brings
 * everything back to the empty state.
 */
#include "catalogue/tabela.h"

#include "ui_TFPATabela.h"

#include "catalogue/catalogo_apoio.h"
#include "catalogue/confere_cor_tipo.h"
#include "catalogue/tabela_regras.h"
#include "catalogue/tabela_rel.h"
#include "catalogue/tabelaloc.h"
#include "core/db/dataset.h"
#include "core/loc/grade_conjunto.h"
#include "core/mensagens.h"
#include "core/modulos/modulo_dados.h"
#include "core/modulos/tfmodulepa.h"
#include "core/modulos/tfmodulepa2.h"
#include "core/ui/campos.h"
#include "core/ui/modal.h"
#include "core/usecundaria.h"
#include "core/usecundaria_dados.h"
#include "catalogue/tfpaprodloc.h"

#include <QApplication>
#include <QGroupBox>
#include <QStyle>
#include <QTableView>

#include <memory>

namespace vx {

using catalogo::Dentro;

namespace {

// The product name is not stored with the item; it comes from the stock row of the same product,
// colour and type. All joins are outer, so an item whose stock row or colour was deleted stays in
// the list without that name. The text ends inside the where clause, and BtnAcrescClick adds the
// variant's conditions to it.
QStringList selectItens(const QString &codTabela)
{
    return {QStringLiteral("select a.*, b.Tipo as Cor, c.Tipo as Tipo, d.Prod from PATabelaItem a"),
            QStringLiteral("left outer join Cor b on(b.Codigo = a.CodCor and b.Flag <> 3)"),
            QStringLiteral("left outer join TipCalc c on(c.Codigo = a.CodTipo and c.Flag <> 3)"),
            QStringLiteral("left outer join PAEstoque d on(d.CodProd = a.CodProd and"),
            QStringLiteral("d.CodCor = a.CodCor and d.CodTipo = a.CodTipo and d.Flag <> 3)"),
            QStringLiteral("where a.Flag <> 3"),
            QStringLiteral("and a.CodTabela = ") + InteiroSql(codTabela)};
}

} // namespace

TFPATabela::TFPATabela(QWidget *pai) : FormBase(pai), ui(new Ui::TFPATabela)
{
    ui->setupUi(this);
    defineTabelas({QStringLiteral("PATABELA"), QStringLiteral("PATABELAITEM")});
    EdCodigo = ui->EdCodigo;
    EdDescr = ui->EdDescr;
    PnlTabela_Item = ui->PnlTabela_Item;
    EdCodProd = ui->EdCodProd;
    EdProd = ui->EdProd;
    EdCodCor = ui->EdCodCor;
    EdCor = ui->EdCor;
    EdCodTipo = ui->EdCodTipo;
    EdTipo = ui->EdTipo;
    REdVrVenda = ui->REdVrVenda;
    BtnAcresc = ui->BtnAcresc;
    BtnEliminar = ui->BtnEliminar;
    DBGrid1 = ui->DBGrid1;
    BtnExcluir = ui->BtnExcluir;
    BtnList = ui->BtnList;
    BtnAbandonar = ui->BtnAbandonar;

    // Pictures only.
    BtnAcresc->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    BtnEliminar->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
    BtnExcluir->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    BtnList->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    BtnAbandonar->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));

    for (QLineEdit *ed : {EdCodigo, EdDescr, EdCodProd})
        catalogo::CaixaAlta(ed);
    // The grid stays bound to this dataset while its select is opened again and again, so the
    // names here have to match columns and aliases of selectItens.
    GradeConjunto::liga(DBGrid1, FModulePA2->IBDSTabelaItem,
                        {{QStringLiteral("CODPROD")}, {QStringLiteral("PROD"), QStringLiteral("Produto")},
                         {QStringLiteral("COR"), QStringLiteral("Cor")}, {QStringLiteral("TIPO"), QStringLiteral("Tipo")},
                         {QStringLiteral("VRVENDA"), QStringLiteral("Vr. Venda")}});
    defineBotaoAbandonar(BtnAbandonar);
    // A rule or action that returns false refuses the value left in the field. Each of them tests
    // focoNaGrade first, so a move into the grid skips validation and lookup.
    regraSaida(EdCodigo, [this] { return focoNaGrade() || InteiroOuVazio(EdCodigo); });
    acaoSaida(EdCodigo, [this] { return focoNaGrade() || EdCodigoExit(); });
    // Going to the remove, delete or list button also skips the product lookup: those act on the
    // table or on a listed item, and a half-typed product code must not hold them up.
    acaoSaida(EdCodProd, [this] {
        const QWidget *foco = QApplication::focusWidget();
        for (const QWidget *w : {static_cast<QWidget *>(BtnEliminar), static_cast<QWidget *>(BtnExcluir),
                                 static_cast<QWidget *>(BtnList)})
            if (Dentro(w, foco))
                return true;
        return focoNaGrade() || EdCodProdExit();
    });
    regraSaida(EdCodCor, [this] { return focoNaGrade() || CodCorValido(EdCodCor); });
    acaoSaida(EdCodCor, [this] { return focoNaGrade() || ConfereCodCor(EdCodCor, EdCor, false); });
    regraSaida(EdCodTipo, [this] { return focoNaGrade() || CodTipoValido(EdCodTipo); });
    acaoSaida(EdCodTipo, [this] { return focoNaGrade() || ConfereCodTipo(EdCodTipo, EdTipo); });
    regraSaida(REdVrVenda, [this] { return focoNaGrade() || REdVrVendaExit(); });
    // Also fires on setText from code, which ReiniciaItem has to allow for.
    connect(REdVrVenda, &QLineEdit::textChanged, this, [this] { BtnAcresc->setEnabled(true); });
    // The signal reports focus changes of the whole application, so trocaFoco has to filter out
    // the ones that don't concern this form.
    connect(qApp, &QApplication::focusChanged, this, &TFPATabela::trocaFoco);
    connect(BtnAcresc, &QPushButton::clicked, this, [this] { BtnAcrescClick(); });
    connect(BtnEliminar, &QPushButton::clicked, this, [this] { BtnEliminarClick(); });
    connect(BtnExcluir, &QPushButton::clicked, this, [this] { BtnExcluirClick(); });
    connect(BtnList, &QPushButton::clicked, this, [this] { BtnListClick(); });
    connect(BtnAbandonar, &QPushButton::clicked, this, [this] { done(Rejected); });
}

TFPATabela::~TFPATabela()
{
    // Cut before the widgets are destroyed: a focus change during their destruction would
    // otherwise call trocaFoco on a form that is partly gone.
    disconnect(qApp, nullptr, this, nullptr);
    delete ui;
}

void TFPATabela::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    FormShow();
}

// Tells the exit rules to let the focus go without checks.
bool TFPATabela::focoNaGrade() const
{
    // (Also while the focus is sent back from the items panel to the description.)
    return entrandoPainel_ || Dentro(DBGrid1, QApplication::focusWidget());
}

// Runs at each show, and again as the reset after a deletion or a conflict on saving. The datasets
// are closed first because ReiniciaItem reads the items dataset to decide whether removal is
// possible.
void TFPATabela::FormShow()
{
    FModulePA2->IBDSTabela->close();
    FModulePA2->IBDSTabelaItem->close();
    TFPAProdLoc *prod = GaranteFPAProdLoc(this);
    prod->FiltraGrade = false;
    prod->PermiteIncluir = false;
    EdCodigo->clear();
    EdDescr->clear();
    // With the loaded row forgotten, a table entered next is not compared with the one before it.
    tabelaCarregada_.limpa();
    BtnExcluir->setEnabled(false);
    BtnList->setEnabled(false);
    ReiniciaItem(false);
    EdCodigo->setFocus();
}

// Clears the item fields and leaves the table's code and description, so that several items can be
// entered in a row.
void TFPATabela::ReiniciaItem(bool foco)
{
    for (QLineEdit *ed : {EdCodProd, EdProd, EdCodCor, EdCor, EdCodTipo, EdTipo})
        ed->clear();
    REdVrVenda->setText(QStringLiteral("0,00"));
    // Has to follow the setText above, whose textChanged signal enables the button.
    BtnAcresc->setEnabled(false);
    db::DataSet *itens = FModulePA2->IBDSTabelaItem;
    BtnEliminar->setEnabled(itens->active() && !itens->isEmpty());
    if (foco)
        EdCodProd->setFocus();
}

void TFPATabela::carregaItens(const QString &codigo)
{
    catalogo::AbreConsulta(FModulePA2->IBDSTabelaItem, selectItens(codigo));
}

// Loads the table whose code was typed, or lets the user pick one when no live table has that
// code. Returns false, which keeps the user on the field, when the text is no valid integer or
// nothing was picked.
bool TFPATabela::EdCodigoExit()
{
    const QString codigo = EdCodigo->text().trimmed();
    if (codigo.isEmpty())
        return true;  // a new table
    if (!ValidaInteiro(codigo, true))
        return false;
    db::DataSet *ds = FModulePA2->IBDSTabela;
    catalogo::AbreConsulta(ds, {QStringLiteral("select * from PATabela"), QStringLiteral("where Flag <> 3"),
                        QStringLiteral("and Codigo = ") + QString::number(LeInteiro(codigo))});
    if (ds->isEmpty()) {
        if (!FPATabelaLoc)
            FPATabelaLoc = new TFPATabelaLoc(this);
        // The picked row is expected in the same dataset, so ds is tested again after the list
        // closes.
        if (ExecutaModal(*FPATabelaLoc) != FormLoc::Escolhido || !ds->active() || ds->isEmpty())
            return false;
    }
    // After a pick the code may differ from the typed one, so the field and the items follow the
    // row found, not the text.
    const QString achado = ds->campo(QStringLiteral("CODIGO")).asString();
    EdCodigo->setText(achado);
    EdDescr->setText(ds->campo(QStringLiteral("DESCR")).asString());
    // Taken at the moment the user sees the data; the later checks for changes made elsewhere
    // compare with this copy.
    tabelaCarregada_ = LinhaCarregada::de(*ds);
    BtnExcluir->setEnabled(true);
    BtnList->setEnabled(true);
    db::DataSet *itens = FModulePA2->IBDSTabelaItem;
    // Items already showing this table are kept: leaving the code field of table 3 a second time
    // reads nothing again. An empty item list is read anew, as it has no row to tell its table by.
    if (!(itens->active() && !itens->isEmpty() && itens->campo(QStringLiteral("CODTABELA")).asString() == achado))
        carregaItens(achado);
    BtnEliminar->setEnabled(!itens->isEmpty());
    return true;
}

void TFPATabela::trocaFoco(QWidget *antigo, QWidget *novo)
{
    // Entering the items panel from elsewhere in the form.
    if (!isVisible() || !antigo || !novo || antigo->window() != this || novo->window() != this)
        return;
    // Moves inside the panel are ignored. The last test drops a signal that is out of date because
    // another handler has already moved the focus on.
    if (!Dentro(PnlTabela_Item, novo) || Dentro(PnlTabela_Item, antigo) || QApplication::focusWidget() != novo)
        return;
    PnlTabela_ItemEnter();
}

// Requires a description before items are typed, since the first item added also writes the
// header.
bool TFPATabela::PnlTabela_ItemEnter()
{
    if (!EdDescr->text().trimmed().isEmpty())
        return true;
    MsgErro(QStringLiteral("Tem que ser informado ") + QStringLiteral("descrição"));
    // The move back to the description leaves an item field, whose exit rule would run its check
    // or lookup. While the flag is set, focoNaGrade lets it pass.
    entrandoPainel_ = true;
    EdDescr->setFocus();
    entrandoPainel_ = false;
    return false;
}

// Finds the product by the code typed, or through the product list, and shows its colour and type
// with their names. Unresolved codes don't refuse the exit; they only decide where the focus goes
// next.
bool TFPATabela::EdCodProdExit()
{
    db::DataSet *ds = FModulePA->IBDSPAEstoque;
    // Handed to AchaProduto, which thus opens the stock rows with the select this form needs. The
    // colour and type names come with them.
    const auto abre = [ds](const QString &codigo) {
        catalogo::AbreConsulta(ds, {QStringLiteral("select a.*, b.Tipo as Cor, c.Tipo as Tipo from PAEstoque a"),
                            QStringLiteral("left outer join Cor b on (b.Codigo = a.CodCor and b.Flag <> 3)"),
                            QStringLiteral("left outer join TipCalc c on (c.Codigo = a.CodTipo and c.Flag <> 3)"),
                            QStringLiteral("where a.Flag <> 3"), QStringLiteral("and a.CodProd = ") + AspasSql(codigo)});
    };
    if (!catalogo::AchaProduto(EdCodProd, ds, abre, [this] { return GaranteFPAProdLoc(this); }))
        return false;
    catalogo::MostraProdutoPA(ds, EdCodProd, EdProd, EdCodCor, EdCodTipo);
    QWidget *foco = nullptr;
    if (EdCodCor->text().trimmed().isEmpty()) {
        EdCor->clear();
    } else {
        db::DataSet *cor = FModulePA->IBDSCor;
        catalogo::AbreConsulta(cor, {QStringLiteral("select * from Cor"), QStringLiteral("where Flag <> 3"),
                             QStringLiteral("and Codigo = ") + AspasSql(EdCodCor->text())});
        // A colour code without a live register row sends the user to the colour field. The type
        // is still looked up below, but takes the focus only when the colour did not ask for it.
        if (cor->isEmpty())
            foco = EdCodCor;
        else
            EdCor->setText(cor->campo(QStringLiteral("TIPO")).asString());
    }
    if (EdCodTipo->text().trimmed().isEmpty()) {
        EdTipo->clear();
    } else {
        db::DataSet *tipo = FModulePA->IBDSTipCalc;
        catalogo::AbreConsulta(tipo, {QStringLiteral("select * from TipCalc"), QStringLiteral("where Flag <> 3"),
                              QStringLiteral("and Codigo = ") + InteiroSql(EdCodTipo->text().trimmed())});
        if (tipo->isEmpty()) {
            EdTipo->clear();
            if (!foco)
                foco = EdCodTipo;
        } else {
            EdTipo->setText(tipo->campo(QStringLiteral("TIPO")).asString());
        }
    }
    // Moved only now, when all fields are filled, so that the exit and entry handlers it sets off
    // find the final values.
    if (foco)
        foco->setFocus();
    return true;
}

bool TFPATabela::REdVrVendaExit()
{
    return ValidaReal(REdVrVenda->text(), true);
}

// Checks the fields, writes the header when it is new or changed, and then writes the item.
// Everything that can be refused for missing data is tested before the first write.
void TFPATabela::BtnAcrescClick()
{
    // In the order of the form, so the focus goes to the first field missing. The names hold
    // accented letters, hence fromUtf8 below.
    struct Falta {
        QLineEdit *campo;
        const char *nome;
    } faltas[] = {{EdDescr, "descrição"}, {EdCodProd, "código"}, {EdCodCor, "cor"}, {EdCodTipo, "tipo"}};
    for (const Falta &f : faltas)
        if (f.campo->text().trimmed().isEmpty()) {
            MsgErro(QStringLiteral("Tem que ser informado ") + QString::fromUtf8(f.nome));
            f.campo->setFocus();
            return;
        }
    const QString produto = EdCodProd->text().trimmed();
    const QString cor = EdCodCor->text().trimmed();
    const QString tipo = EdCodTipo->text().trimmed();
    // A price is accepted only for a variant with a live stock row, which is also where
    // selectItens takes the product name from.
    if (ContaRegistros(QStringLiteral("PAEstoque"), QStringLiteral("Flag <> 3 and CodProd = ") + AspasSql(produto)
                                                        + QStringLiteral(" and CodCor = ") + AspasSql(cor)
                                                        + QStringLiteral(" and CodTipo = ") + AspasSql(tipo))
        == 0) {
        MsgErro(QStringLiteral("Não existe registro do produto com cor e tipo informado"));
        EdCodProd->setFocus();
        return;
    }

    // The table: kept when it is the one shown; otherwise read again and its description
    // written, or made.
    db::DataSet *tabela = FModulePA2->IBDSTabela;
    const QString codigo = EdCodigo->text().trimmed();
    const QString descr = EdDescr->text().trimmed();
    // True only when code and description both equal the current row; the header is then neither
    // read nor written. If table 3 is shown and just its description was retyped, this is false
    // and the row is read again, checked and updated.
    const bool mesma = !codigo.isEmpty() && tabela->active() && !tabela->isEmpty()
                       && tabela->campo(QStringLiteral("CODIGO")).asString() == codigo
                       && tabela->campo(QStringLiteral("DESCR")).asString() == descr;
    if (!mesma) {
        // A new table has no code yet, so code 0 is asked for; finding no row leads to the append
        // below.
        catalogo::AbreConsulta(tabela, {QStringLiteral("select * from PATabela"), QStringLiteral("where Flag <> 3"),
                                QStringLiteral("and Codigo = ")
                                    + (codigo.isEmpty() ? QStringLiteral("0") : InteiroSql(codigo))});
        // Compares the row just read with the one loaded earlier. On a mismatch the form is reset
        // before anything is written, item included.
        if (!codigo.isEmpty() && tabelaCarregada_.existe() && !ConfereLinhaCarregada(tabela, tabelaCarregada_)) {
            FormShow();
            return;
        }
        if (tabela->isEmpty()) {
            tabela->append();
            tabela->campo(QStringLiteral("DESCR")).setAsString(descr);
            tabela->post();
        } else if (tabela->campo(QStringLiteral("DESCR")).asString() != descr) {
            tabela->edit();
            tabela->campo(QStringLiteral("DESCR")).setAsString(descr);
            tabela->post();
        }
        // The code the database gave a new table comes back with the insert; the highest
        // live code only stands in when it did not.
        QString novo = tabela->campo(QStringLiteral("CODIGO")).asString();
        if (novo.isEmpty())
            novo = BuscaMaiorValor(QStringLiteral("Codigo"), QStringLiteral("PATabela"), QStringLiteral("Flag <> 3"),
                                   false, false);
        catalogo::AbreConsulta(tabela, {QStringLiteral("select * from PATabela"), QStringLiteral("where Flag <> 3"),
                                QStringLiteral("and Codigo = ") + InteiroSql(novo)});
        EdCodigo->setText(tabela->campo(QStringLiteral("CODIGO")).asString());
        // The copy is renewed from the row as read back after the write. With the old copy kept,
        // this form's own change would look like somebody else's at the next save.
        tabelaCarregada_ = LinhaCarregada::de(*tabela);
        BtnExcluir->setEnabled(true);
        BtnList->setEnabled(true);
    }
    // Read from the field again because a new table received its code only in the block above.
    const QString codTabela = EdCodigo->text().trimmed();

    // The item: repriced when the variant is listed already.
    EdCodProd->setFocus();
    db::DataSet *itens = FModulePA2->IBDSTabelaItem;
    QStringList sql = selectItens(codTabela);
    sql << QStringLiteral("and a.CodProd = ") + AspasSql(produto) << QStringLiteral("and a.CodCor = ") + AspasSql(cor)
        << QStringLiteral("and a.CodTipo = ") + AspasSql(tipo);
    // Narrowed to the one variant, so an empty result means it is not listed yet. Adding the same
    // product, colour and type twice thus changes the price and makes no second item.
    catalogo::AbreConsulta(itens, sql);
    if (itens->isEmpty())
        itens->append();
    else
        itens->edit();
    itens->campo(QStringLiteral("CODTABELA")).setAsInteger(LeInteiro(codTabela));
    itens->campo(QStringLiteral("CODPROD")).setAsString(produto);
    itens->campo(QStringLiteral("CODCOR")).setAsString(cor);
    itens->campo(QStringLiteral("CODTIPO")).setAsString(tipo);
    itens->campo(QStringLiteral("VRVENDA")).setAsString(REdVrVenda->text());
    itens->post();
    // The dataset holds just the one variant at this point; reading all items again refills the
    // grid. It comes before ReiniciaItem, which sets the remove button from the rows present.
    carregaItens(codTabela);
    ReiniciaItem(true);
}

// Removes the item on the grid's current row, after asking with its product, colour and type.
void TFPATabela::BtnEliminarClick()
{
    db::DataSet *itens = FModulePA2->IBDSTabelaItem;
    if (!itens->active() || itens->isEmpty())
        return;
    auto c = [itens](const char *nome) { return itens->campo(QString::fromLatin1(nome)).asString(); };
    if (MsgSimNao(QStringLiteral("Produto : ") + c("CODPROD") + QStringLiteral(" - ") + c("PROD") + QStringLiteral("\r")
                  + QStringLiteral("Cor : ") + c("CODCOR") + QStringLiteral(" - ") + c("COR") + QStringLiteral("\r")
                  + QStringLiteral("Tipo : ") + c("CODTIPO") + QStringLiteral(" - ") + c("TIPO") + QStringLiteral("\r")
                  + QStringLiteral("\r") + QStringLiteral("Confirma Exclusão ?")))
        InsModDel(itens, QStringLiteral("CodProd;CodCor;CodTipo"),
                  c("CODPROD") + QLatin1Char(';') + c("CODCOR") + QLatin1Char(';') + c("CODTIPO"), QStringLiteral("D"));
    // Turns the button off once the last item is gone.
    BtnEliminar->setEnabled(itens->active() && !itens->isEmpty());
}

// Deletes the table named in the code field with its items, after a confirmation, and resets the
// form.
void TFPATabela::BtnExcluirClick()
{
    const QString codigo = EdCodigo->text().trimmed();
    if (codigo.isEmpty()) {
        MsgErro(QStringLiteral("Tem que ser informado o código"));
        EdCodigo->setFocus();
        return;
    }
    if (MsgSimNao(QStringLiteral("Código : ") + codigo + QStringLiteral("\r") + QStringLiteral("Descrição : ")
                  + EdDescr->text() + QStringLiteral("\r\r")
                  + QStringLiteral("Confirma a exclusão da tabela de venda e seus itens ?"))) {
        // The table and all its items in one transaction, named by the stamp the table
        // had when it was shown (read now only when it was not shown).
        db::DataSet *tabela = FModulePA2->IBDSTabela;
        // A copy, still readable after the datasets are closed below.
        LinhaCarregada carregada = tabelaCarregada_;
        // The loaded row counts only if it belongs to the code in the field. With table 3 loaded
        // and 5 in the field, row 5 is read now and its own values are used.
        if (!carregada.existe() || carregada.valor(QStringLiteral("CODIGO")).toString() != codigo) {
            catalogo::AbreConsulta(tabela, {QStringLiteral("select * from PATabela"), QStringLiteral("where Flag <> 3"),
                                    QStringLiteral("and Codigo = ") + InteiroSql(codigo)});
            carregada = LinhaCarregada::de(*tabela);
        }
        // The module's datasets hold no pending change of this table while it goes.
        tabela->close();
        FModulePA2->IBDSTabelaItem->close();
        // No live row under this code means there is nothing to delete, and the user is told so.
        if (carregada.existe())
            vx::MostraResultado(vx::tabela::ExcluiTabela(*tabela->conexao(), LeInteiro(codigo),
                                                carregada.valor(QStringLiteral("UDHUM")),
                                                carregada.valor(QStringLiteral("FLAG")),
                                                carregada.valor(QStringLiteral("VERSAOREG"))));
        else
            MsgErro(MsgExclusaoNaoFeita());
    }
    // Also reached when the user answers no, so the form is cleared in either case.
    FormShow();
}

void TFPATabela::BtnListClick()
{
    const bool corTipo = MsgSimNao(QStringLiteral("Deseja mostrar cor e tipo?"));
    // Created without a parent, so the unique_ptr is its only owner and destroys it when this
    // method ends.
    std::unique_ptr<TFRPATabela> r(new TFRPATabela(nullptr, corTipo));
    r->Preview(this);
}

} // namespace vx
