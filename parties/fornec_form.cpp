/*
 * Common behaviour of the supplier forms, for legal or natural persons and for insertion or
 * alteration, chosen by the two flags given to the constructor. When altering, leaving the code
 * loads a supplier, from the code typed or from the list, and keeps a snapshot of the row; saving
 * and deleting use that snapshot against the row read again. When inserting, the tax number is
 * checked for duplicates instead. Every lookup uses the same dataset, so each one replaces the row
 * of the last. LimpaCampos is where most paths end, and its limpando_ flag silences the field
 * rules meanwhile.
 */
#include "parties/fornec_form.h"

#include "core/db/dataset.h"
#include "core/mensagens.h"
#include "core/modulos/modulos.h"
#include "core/ui/campos.h"
#include "core/ui/filho.h"
#include "core/ui/modal.h"
#include "core/usecundaria.h"
#include "core/usecundaria_dados.h"
#include "parties/fornecfunc_campos.h"
#include "parties/fornecloc.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

#include <stdexcept>

namespace vx {

using namespace fornecfunc;

namespace {

const char *const FormaFornec = "supplier form";

} // namespace

FormFornec::FormFornec(QWidget *pai, bool juridica, bool alteracao)
    : FormBase(pai), juridica_(juridica), alteracao_(alteracao)
{
}

FormFornec::~FormFornec()
{
    // No focus change may reach a form half destroyed.
    disconnect(qApp, nullptr, this, nullptr);
}

db::DataSet *FormFornec::dataSet() const
{
    return FModulePA->IBDSFornec;
}

QString FormFornec::textoPJ() const
{
    return SimNao(juridica_);
}

QWidget *FormFornec::primeiroCampo() const
{
    // When altering, a supplier has to be found by code first; when inserting, there is no code
    // yet and the tax number comes first.
    if (alteracao_)
        return EdCodigo;
    return campoDocumento();
}

// Finds the widgets by name, so it can run only after they have been created, and it must run
// before the form is shown because FormShow uses them.
void FormFornec::configura()
{
    const bool pj = juridica_;
    // The last argument says whether this kind of form must have the widget. The others may come
    // out null, so later code tests juridica_, alteracao_ or the pointer itself before using them.
    EdCodigo = Filho<QLineEdit>(this, "EdCodigo", FormaFornec, alteracao_);
    PnlDados = Filho<QWidget>(this, "PnlDados", FormaFornec, true);
    MEdCNPJ = Filho<QLineEdit>(this, "MEdCNPJ", FormaFornec, pj);
    EdCGF = Filho<QLineEdit>(this, "EdCGF", FormaFornec, pj);
    EdSUFRAMA = Filho<QLineEdit>(this, "EdSUFRAMA", FormaFornec, pj);
    EdFant = Filho<QLineEdit>(this, "EdFant", FormaFornec, pj);
    MEdCPF = Filho<QLineEdit>(this, "MEdCPF", FormaFornec, !pj);
    EdIdent = Filho<QLineEdit>(this, "EdIdent", FormaFornec, !pj);
    EdCel = Filho<QLineEdit>(this, "EdCel", FormaFornec, !pj);
    EdNome = Filho<QLineEdit>(this, "EdNome", FormaFornec, true);
    EdEnder = Filho<QLineEdit>(this, "EdEnder", FormaFornec, true);
    EdComp = Filho<QLineEdit>(this, "EdComp", FormaFornec, true);
    EdBairro = Filho<QLineEdit>(this, "EdBairro", FormaFornec, true);
    EdCidade = Filho<QLineEdit>(this, "EdCidade", FormaFornec, true);
    EdUF = Filho<QLineEdit>(this, "EdUF", FormaFornec, true);
    MEdCEP = Filho<QLineEdit>(this, "MEdCEP", FormaFornec, true);
    CkBoxParceiro = Filho<QCheckBox>(this, "CkBoxParceiro", FormaFornec, true);
    EdFone = Filho<QLineEdit>(this, "EdFone", FormaFornec, true);
    EdFax = Filho<QLineEdit>(this, "EdFax", FormaFornec, true);
    EdEmail = Filho<QLineEdit>(this, "EdEmail", FormaFornec, true);
    EdHP = Filho<QLineEdit>(this, "EdHP", FormaFornec, true);
    EdCont1 = Filho<QLineEdit>(this, "EdCont1", FormaFornec, true);
    EdCont2 = Filho<QLineEdit>(this, "EdCont2", FormaFornec, true);
    EdObs = Filho<QLineEdit>(this, "EdObs", FormaFornec, true);
    BtnGravar = Filho<QPushButton>(this, "BtnGravar", FormaFornec, true);
    BtnExcluir = Filho<QPushButton>(this, "BtnExcluir", FormaFornec, alteracao_);
    BtnAbandonar = Filho<QPushButton>(this, "BtnAbandonar", FormaFornec, true);

    // EdCGF and EdFant belong to legal persons and may be null in the form for natural persons.
    for (QLineEdit *e : {EdCGF, EdFant, EdNome, EdEnder, EdComp, EdBairro, EdCont1, EdCont2, EdObs})
        if (e)
            Maiusculas(e);
    Minusculas(EdEmail);
    Minusculas(EdHP);

    if (EdCodigo) {
        // The code only selects the supplier and gravaCampos does not write it, so typing one is
        // not a change to be saved.
        ignoraMudanca(EdCodigo);
        EdCodigo->installEventFilter(this);
    }
    defineBotaoGravar(BtnGravar);
    defineBotaoAbandonar(BtnAbandonar);
    // "Excluir" follows "Gravar": any change enables both.
    if (BtnExcluir) {
        BtnGravar->installEventFilter(this);
        BtnExcluir->setEnabled(false);
    }

    // While the form is being reset the focus moves through emptied fields: no rule runs.
    auto regra = [this](QWidget *campo, std::function<bool()> r) {
        // The flag is tested first, so the rule itself is not even called. Duplicado needs this:
        // it resets the form from inside a rule, and the focus moved by that reset would otherwise
        // set off the rules again.
        regraSaida(campo, [this, r] { return limpando_ || r(); });
    };
    // Leaving the code is what loads the supplier, so this action exists only when altering.
    if (alteracao_)
        acaoSaida(EdCodigo, [this] { return limpando_ || PnlDadosEnter(); });
    if (juridica_)
        regra(MEdCNPJ, [this] { return MEdCNPJExit(); });
    else
        regra(MEdCPF, [this] { return MEdCPFExit(); });
    regraCidade_ = new fornecfunc::RegraCidade(this, EdCidade, EdUF);
    regra(EdEmail, [this] { return EdEmailExit(EdEmail); });
    regra(EdHP, [this] { return EdEmailExit(EdHP); });

    connect(BtnGravar, &QPushButton::clicked, this, [this] { BtnGravarClick(); });
    if (BtnExcluir)
        connect(BtnExcluir, &QPushButton::clicked, this, [this] { BtnExcluirClick(); });
    connect(BtnAbandonar, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    // The signal covers the whole application, so focoMudou has to pick out the moves that concern
    // this form.
    if (alteracao_)
        connect(qApp, &QApplication::focusChanged, this, &FormFornec::focoMudou);
}

void FormFornec::focoMudou(QWidget *antigo, QWidget *novo)
{
    // Altering, the check digits of the CNPJ (CPF) are verified even on the way to
    // "&Abandonar", as in the client forms; Esc still leaves the form.
    if (limpando_ || !isVisible() || !antigo || !novo)
        return;
    // Moves from or to another window are ignored, and so is a move already overtaken because the
    // focus has since gone elsewhere.
    if (antigo->window() != this || novo->window() != this || QApplication::focusWidget() != novo)
        return;
    QLineEdit *doc = campoDocumento();
    // Only the step from the tax number straight to the abandon button matters here, and a number
    // left blank is let through.
    if (antigo != doc || novo != BtnAbandonar || SoMascara(doc))
        return;
    const bool valido = juridica_ ? ValidaCNPJ(doc->text(), true) : ValidaCPF(doc->text(), true);
    // This emits focusChanged again, now with the button as the old widget, so the test above ends
    // that second call.
    if (!valido)
        doc->setFocus(Qt::TabFocusReason);
}

void FormFornec::showEvent(QShowEvent *evento)
{
    FormBase::showEvent(evento);
    FormShow();
}

bool FormFornec::eventFilter(QObject *objeto, QEvent *evento)
{
    ExcluirSegueGravar(objeto, evento, BtnGravar, BtnExcluir);
    // The user coming back to the code starts afresh.
    if (objeto == EdCodigo && EntradaDoUsuario(evento))
        EdCodigoEnter();
    return FormBase::eventFilter(objeto, evento);
}

void FormFornec::FormShow()
{
    LimpaCampos();
}

void FormFornec::EdCodigoEnter()
{
    // When altering, LimpaCampos itself puts the focus on the code; the flag keeps that from
    // starting another reset.
    if (!limpando_ && isVisible())
        LimpaCampos();
}

void FormFornec::LimpaCampos()
{
    // A reset that reaches this method again through a focus or field event must not start over.
    if (limpando_)
        return;
    limpando_ = true;
    // Without its snapshot, the supplier loaded before can no longer be taken for the one on
    // screen.
    carregada_.limpa();
    if (alteracao_)
        FornecLoc(this).PessoaJuridica = juridica_;
    limpaEdicoes();
    CkBoxParceiro->setChecked(false);
    // Comes after the fields are emptied, so that the emptying is not left counted as a change by
    // the user.
    reiniciaEdicao();
    if (BtnExcluir)
        BtnExcluir->setEnabled(false);
    // The focus moves while limpando_ is still set, so that the field being left does not run its
    // rule. Lowering the flag before this line would bring the rules back too early.
    primeiroCampo()->setFocus();
    limpando_ = false;
}

// ---------------------------------------------------------------------------------------
// Field rules

bool FormFornec::MEdCNPJExit()
{
    // A field holding nothing but its mask passes, so this rule does not oblige the user to give a
    // number.
    if (SoMascara(MEdCNPJ))
        return true;
    if (!ValidaCNPJ(MEdCNPJ->text(), true))
        return false;
    // The duplicate is looked for only on insertion: when altering, the search would find the
    // supplier being altered as the holder of its own number.
    return alteracao_ || !Duplicado();
}

bool FormFornec::MEdCPFExit()
{
    if (SoMascara(MEdCPF))
        return true;
    // Same order as for the CNPJ: the check digits come first, so a mistyped number is refused
    // without a query.
    if (!ValidaCPF(MEdCPF->text(), true))
        return false;
    return alteracao_ || !Duplicado();
}

bool FormFornec::EdEmailExit(QLineEdit *campo)
{
    const QString sem = RemoveAcento(campo->text());
    // Written back only when an accent was removed, because setText moves the cursor and clears
    // the undo history. The method corrects the text and always answers true, so it never refuses
    // the field.
    if (sem != campo->text())
        campo->setText(sem);
    return true;
}

bool FormFornec::Duplicado()
{
    QLineEdit *campo = campoDocumento();
    const QString numero = TextoMascara(campo);
    if (numero.isEmpty())
        return false;  // no number: nobody else has it
    db::DataSet *ds = dataSet();
    ds->close();
    // The kind is part of the search, so only suppliers of this form's kind that are not marked
    // deleted count as duplicates.
    ds->setSql(QStringList{QStringLiteral("select * from Fornec"), QStringLiteral("where Flag <> 3"),
                           juridica_ ? QStringLiteral("and CNPJ = :NUMERO") : QStringLiteral("and CPF = :NUMERO"),
                           QStringLiteral("and PJ = :PJ")});
    ds->setParametro(QStringLiteral("NUMERO"), campo->text());
    ds->setParametro(QStringLiteral("PJ"), textoPJ());
    ds->open();
    if (ds->isEmpty())
        return false;
    auto col = [ds](const char *c) { return ds->campo(QString::fromLatin1(c)).asString(); };
    // The whole message is built from the row found before the form is reset, while the dataset
    // still stands on that row.
    QString texto = QStringLiteral("Código : ") + col("CODIGO") + QLatin1Char('\r');
    if (juridica_) {
        texto += QStringLiteral("Razão Social : ") + col("NOME") + QLatin1Char('\r') + QStringLiteral("Nome Fantasia : ")
                 + col("FANT") + QLatin1Char('\r');
    } else {
        texto += QStringLiteral("Nome : ") + col("NOME") + QLatin1Char('\r');
    }
    texto += QStringLiteral("Cidade : ") + col("CIDADE") + QStringLiteral(" - ") + col("UF") + QStringLiteral("\r\r")
             + (juridica_ ? QStringLiteral("CNPJ já cadastrado. Nova inclusão negada")
                          : QStringLiteral("CPF já cadastrado. Nova inclusão negada"));
    MsgCuidado(texto);
    // By the time true is returned the number typed is gone, so a caller must stop there and not
    // go on to save.
    LimpaCampos();
    return true;
}

// ---------------------------------------------------------------------------------------
// Loading, saving and deleting

void FormFornec::selecionaCodigo(const QString &codigo, bool doTipo)
{
    db::DataSet *ds = dataSet();
    ds->close();
    QStringList sql{QStringLiteral("select * from Fornec"), QStringLiteral("where Flag <> 3")};
    // The PJ clause and its parameter depend on the same flag and must be kept together. With
    // doTipo false, the code alone decides, whatever the kind of the supplier.
    if (doTipo)
        sql << QStringLiteral("and PJ = :PJ");
    sql << QStringLiteral("and Codigo = :CODIGO");
    ds->setSql(sql);
    if (doTipo)
        ds->setParametro(QStringLiteral("PJ"), textoPJ());
    ds->setParametro(QStringLiteral("CODIGO"), LeInteiro(codigo));
    ds->open();
}

bool FormFornec::PnlDadosEnter()
{
    const QString codigo = EdCodigo->text().trimmed();
    db::DataSet *ds = dataSet();
    if (!codigo.isEmpty()) {
        if (!ValidaInteiro(codigo, true))
            return false;
        selecionaCodigo(codigo, true);
    }
    // The list opens for an empty code and also for one not found. In the form for legal persons,
    // the code of a natural person finds nothing and leads to the list as well. The empty code is
    // tested first because the dataset then still holds some earlier query.
    if (codigo.isEmpty() || ds->isEmpty()) {
        TFFornecLoc &loc = FornecLoc(this);
        loc.PessoaJuridica = juridica_;
        if (ExecutaModal(loc) != FormLoc::Escolhido)
            return false;
    }
    // By either path the supplier is read from the shared dataset, so it must be open and on a row
    // before it is copied.
    if (!ds->active() || ds->isEmpty())
        return false;
    // The snapshot is taken from the same row that fills the fields, so that BtnGravarClick can
    // later tell whether the stored row still matches what the user was shown.
    carregada_ = LinhaCarregada::de(*ds);
    preencheCampos();
    return true;
}

void FormFornec::preencheCampos()
{
    db::DataSet *ds = dataSet();
    auto col = [ds](const char *c) { return ds->campo(QString::fromLatin1(c)).asString(); };
    // The code is written back because the list may have given a supplier other than the one
    // typed, and saving and deleting read the row again by this field.
    EdCodigo->setText(col("CODIGO"));
    // The widgets of the other kind may be null, so the branch here must match the one in
    // configura.
    if (juridica_) {
        MEdCNPJ->setText(col("CNPJ"));
        EdCGF->setText(col("CGF"));
        EdSUFRAMA->setText(col("SUFRAMA"));
        EdFant->setText(col("FANT"));
    } else {
        MEdCPF->setText(col("CPF"));
        EdIdent->setText(col("IDENT"));
        EdCel->setText(col("CEL"));
    }
    EdNome->setText(col("NOME"));
    EdEnder->setText(col("ENDER"));
    EdComp->setText(col("COMP"));
    EdBairro->setText(col("BAIRRO"));
    EdCidade->setText(col("CIDADE"));
    EdUF->setText(col("UF"));
    MEdCEP->setText(col("CEP"));
    CkBoxParceiro->setChecked(EhSim(col("PARTNER")));
    EdFone->setText(col("FONE"));
    EdFax->setText(col("FAX"));
    EdEmail->setText(col("EMAIL"));
    EdHP->setText(col("HP"));
    EdCont1->setText(col("CONT1"));
    EdCont2->setText(col("CONT2"));
    EdObs->setText(col("OBS"));
    // A supplier loaded can be saved or deleted even when no field had to change.
    marcaMudanca();
}

// The dataset must already be in edit or append state, and the caller posts. The code is not among
// the columns written.
void FormFornec::gravaCampos()
{
    db::DataSet *ds = dataSet();
    auto poe = [ds](const char *c, const QString &v) { ds->campo(QString::fromLatin1(c)).setAsString(v); };
    poe("NOME", EdNome->text());
    if (juridica_)
        poe("FANT", EdFant->text());
    poe("ENDER", EdEnder->text());
    poe("COMP", EdComp->text());
    poe("BAIRRO", EdBairro->text());
    poe("CIDADE", EdCidade->text());
    poe("UF", EdUF->text());
    // TextoMascara is used for the masked fields here; an empty result from it is what Duplicado
    // takes as no number.
    poe("CEP", TextoMascara(MEdCEP));
    poe("PARTNER", SimNao(CkBoxParceiro->isChecked()));
    if (juridica_) {
        poe("CNPJ", TextoMascara(MEdCNPJ));
        poe("CGF", EdCGF->text());
        poe("SUFRAMA", EdSUFRAMA->text());
    } else {
        poe("CPF", TextoMascara(MEdCPF));
        poe("IDENT", EdIdent->text());
        poe("CEL", EdCel->text());
    }
    poe("FONE", EdFone->text());
    poe("FAX", EdFax->text());
    poe("EMAIL", EdEmail->text());
    poe("HP", EdHP->text());
    poe("CONT1", EdCont1->text());
    poe("CONT2", EdCont2->text());
    poe("OBS", EdObs->text());
    // The kind comes from the form and not from a field, so the user cannot change it by altering
    // a supplier.
    poe("PJ", textoPJ());
}

void FormFornec::BtnGravarClick()
{
    // The tax number is checked again (check digits and, on insertion, the duplicate): a
    // click on the button does not wait for the field's rule to be satisfied.
    if (!confereRegra(campoDocumento()))
        return;
    db::DataSet *ds = dataSet();
    if (alteracao_) {
        // The row is read again just before the edit, since the shared dataset may hold another
        // query by now and the row may have been altered or deleted at another station.
        selecionaCodigo(EdCodigo->text().trimmed(), false);
        if (ds->isEmpty()) {
            MsgErro(QStringLiteral("Falha na tentativa de alteração.  Tente novamente."));
            LimpaCampos();
            return;
        }
        // When the check against the snapshot fails, nothing is written and the form is emptied,
        // so the user has to load the supplier again before altering it.
        if (!ConfereLinhaCarregada(ds, carregada_)) {
            LimpaCampos();
            return;
        }
        ds->edit();
    } else {
        ds->close();
        // Opens a result meant to be empty, which gives append the columns of the table without
        // reading any supplier.
        ds->setSql(QStringList{QStringLiteral("select * from Fornec"), QStringLiteral("where Flag <> 3"),
                               QStringLiteral("and Codigo = -1")});
        ds->open();
        ds->append();
    }
    // Both ways meet here with the dataset in edit or append state, so new and altered suppliers
    // are written by the same code.
    gravaCampos();
    ds->post();
    LimpaCampos();
}

void FormFornec::BtnExcluirClick()
{
    db::DataSet *ds = dataSet();
    const QString codigo = EdCodigo->text().trimmed();
    // With no supplier loaded, or a code that is not a whole number, there is nothing to delete
    // and the form just starts afresh.
    if (!ds->active() || ds->isEmpty() || !ValidaInteiro(codigo, false)) {
        LimpaCampos();
        return;
    }
    auto col = [ds](const char *c) { return ds->campo(QString::fromLatin1(c)).asString(); };
    QString texto;
    if (juridica_)
        texto = QStringLiteral("Razão Social : ") + col("NOME") + QLatin1Char('\r') + QStringLiteral("Nome Fantasia : ")
                + col("FANT") + QLatin1Char('\r');
    else
        texto = QStringLiteral("Nome : ") + col("NOME") + QLatin1Char('\r');
    texto += QStringLiteral("Cidade : ") + col("CIDADE") + QStringLiteral(" - ") + col("UF") + QStringLiteral("\r\r")
             + QStringLiteral("Confirma Exclusão ?");
    if (MsgSimNao(texto)) {
        // The row of that code alone, so that the delete names no other supplier.
        selecionaCodigo(codigo, true);
        // The snapshot goes along with the code, so the deletion is tied to the row as it was
        // loaded and not only to its number.
        InsModDel(ds, QStringLiteral("Codigo"), codigo, QStringLiteral("D"), carregada_);
    }
    // Reached after a no as well: the supplier stays stored, but the form is emptied and has to be
    // loaded again.
    LimpaCampos();
}

} // namespace vx
