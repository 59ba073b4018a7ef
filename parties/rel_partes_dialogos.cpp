/*
 * Runs the dialogs that choose what a party list prints. Showing a dialog calls FormShow, which
 * puts the choices back to their defaults; the report button then has sqlRelatorio turn the
 * choices into a select, abre runs it on a dataset shared through the modules, and mostra previews
 * the report. The select therefore has to run before the report is created. The range dialogs
 * share their fields and integer check through DialogoFaixa, and the two supplier dialogs differ
 * in the kind flag they pass to DialogoFornec.
 */
#include "parties/rel_partes_dialogos.h"

#include "parties/mensagens_partes.h"

#include "ui_TFRelBanco.h"
#include "ui_TFRelCargo.h"
#include "ui_TFRelFornecPF.h"
#include "ui_TFRelFornecPJ.h"
#include "ui_TFRelFunc.h"

#include "core/db/dataset.h"
#include "core/mensagens.h"
#include "core/modulos/modulos.h"
#include "core/usecundaria.h"
#include "core/usecundaria_dados.h"
#include "parties/fornecfunc_campos.h"
#include "parties/rel_partes_relatorios.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace vx {

namespace {

// The select: the table, the deletion mark, the program's conditions, the range, the order.
QStringList monta(const QString &tabela, const QStringList &condicoes, const QString &ordem)
{
    // Returns one clause per list entry. A blank condition is skipped, so no "and" is left without
    // an operand: Cargo with a blank range gives "select * from Cargo", "where Flag <> 3", "order
    // by Nome". Conditions are inserted as text, so any value in them must already be written as
    // an SQL literal.
    QStringList sql{QStringLiteral("select * from ") + tabela, QStringLiteral("where Flag <> 3")};
    for (const QString &c : condicoes)
        if (!c.trimmed().isEmpty())
            sql << QStringLiteral("and ") + c.trimmed();
    sql << QStringLiteral("order by ") + ordem;
    return sql;
}

bool abre(db::DataSet *ds, const QStringList &sql, const QVariantMap &parametros = {})
{
    // The dataset is shared, so this discards whatever rows another form had in it. Parameters are
    // set after the text that names them and before opening. The dataset stays open on return, and
    // the result tells whether it holds at least one row.
    ds->close();
    ds->setSql(sql);
    for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
        ds->setParametro(it.key(), it.value());
    ds->open();
    return !ds->isEmpty();
}

template <class R>
void mostra(QWidget *pai)
{
    // The report is a local object, created after the select has run and destroyed when Preview
    // returns.
    R relatorio;
    relatorio.Preview(pai);
}

} // namespace

// ---------------------------------------------------------------------------------------

void DialogoFaixa::configuraFaixa()
{
    // The widgets are found by object name because each derived dialog has its own Ui class. A
    // form that uses this base must contain all four under exactly these names, since the code
    // below uses them without a null check.
    GrpBoxFaixa = findChild<QGroupBox *>(QStringLiteral("GrpBoxFaixa"));
    EdInicial = findChild<QLineEdit *>(QStringLiteral("EdInicial"));
    EdFinal = findChild<QLineEdit *>(QStringLiteral("EdFinal"));
    BtnAbandonar = findChild<QPushButton *>(QStringLiteral("BtnAbandonar"));
    fornecfunc::Maiusculas(EdInicial);
    fornecfunc::Maiusculas(EdFinal);
    defineBotaoAbandonar(BtnAbandonar);
    connect(BtnAbandonar, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

void DialogoFaixa::showEvent(QShowEvent *evento)
{
    FormBase::showEvent(evento);
    // Runs on every show event, not just the first, so a dialog shown again starts from its
    // defaults. The call is virtual and reaches the derived dialog's own reset.
    FormShow();
}

bool DialogoFaixa::faixaInteira()
{
    // A blank side passes, as it leaves the range open. The initial field is tested first and the
    // loop stops at the first failure, so at most one field is reported per click.
    for (QLineEdit *e : {EdInicial, EdFinal})
        if (!e->text().trimmed().isEmpty() && !ValidaInteiro(e->text(), true)) {
            e->setFocus();
            return false;
        }
    return true;
}

// ---------------------------------------------------------------------------------------
// Employees

TFRelFunc::TFRelFunc(QWidget *pai)
    : DialogoFaixa(pai), ui(new Ui::TFRelFunc)
{
    ui->setupUi(this);
    configuraFaixa();
    RBtnCodigo = ui->RBtnCodigo;
    RBtnNome = ui->RBtnNome;
    BtnRelatorio = ui->BtnRelatorio;
    for (QLineEdit *e : {EdInicial, EdFinal})
        regraSaida(e, [this, e] {
            // The radio button is read each time the rule runs, so one rule serves both modes: in
            // name mode it accepts any text.
            return !RBtnCodigo->isChecked() || e->text().trimmed().isEmpty() || ValidaInteiro(e->text(), true);
        });
    // clicked also fires when the button already chosen is clicked again, which clears the range
    // too.
    for (QRadioButton *r : {RBtnCodigo, RBtnNome})
        connect(r, &QRadioButton::clicked, this, [this] { RGrpRelClick(); });
    connect(BtnRelatorio, &QPushButton::clicked, this, [this] { BtnRelatorioClick(); });
}

TFRelFunc::~TFRelFunc()
{
    delete ui;
}

void TFRelFunc::FormShow()
{
    // setChecked does not emit clicked, so the mode change has to be applied by calling
    // RGrpRelClick directly.
    RBtnCodigo->setChecked(true);
    RGrpRelClick();
}

void TFRelFunc::RGrpRelClick()
{
    // A range typed for one mode makes no sense in the other, so both ends are dropped before the
    // title and widths change.
    EdInicial->clear();
    EdFinal->clear();
    const bool codigo = RBtnCodigo->isChecked();
    GrpBoxFaixa->setTitle(codigo ? QStringLiteral("Código") : QStringLiteral("Nome"));
    for (QLineEdit *e : {EdInicial, EdFinal})
        e->setMinimumWidth(codigo ? 80 : 260);
    EdInicial->setFocus();
}

QStringList TFRelFunc::sqlRelatorio() const
{
    // The range column and the order follow the same choice. In name mode the code is the second
    // sort key, so employees with the same name come out in code order.
    if (RBtnCodigo->isChecked())
        return monta(QStringLiteral("Funcion"), {FaixaSQL(QStringLiteral("Codigo"), EdInicial->text(), EdFinal->text(), false, 1)},
                     QStringLiteral("Codigo"));
    return monta(QStringLiteral("Funcion"), {FaixaSQL(QStringLiteral("Nome"), EdInicial->text(), EdFinal->text(), false, 2)},
                 QStringLiteral("Nome, Codigo"));
}

void TFRelFunc::BtnRelatorioClick()
{
    // The integer check applies to codes alone; in name mode the range goes to the select as
    // typed.
    if (RBtnCodigo->isChecked() && !faixaInteira())
        return;
    // When nothing is found, the typed range stays in place so that the user can correct it. The
    // fields are reset only after a preview.
    if (!abre(FModulePA->IBDSFuncion, sqlRelatorio())) {
        MsgInformacao(partes::MsgNadaEncontrado);
        EdInicial->setFocus();
        return;
    }
    mostra<TFRFunc>(this);
    FormShow();
}

// ---------------------------------------------------------------------------------------
// Roles

TFRelCargo::TFRelCargo(QWidget *pai)
    : DialogoFaixa(pai), ui(new Ui::TFRelCargo)
{
    ui->setupUi(this);
    configuraFaixa();
    BtnRelatorio = ui->BtnRelatorio;
    connect(BtnRelatorio, &QPushButton::clicked, this, [this] { BtnRelatorioClick(); });
}

TFRelCargo::~TFRelCargo()
{
    delete ui;
}

void TFRelCargo::FormShow()
{
    EdInicial->clear();
    EdFinal->clear();
    EdInicial->setFocus();
}

QStringList TFRelCargo::sqlRelatorio() const
{
    // Roles have a single mode, so there is no integer check and the range is on the name.
    return monta(QStringLiteral("Cargo"), {FaixaSQL(QStringLiteral("Nome"), EdInicial->text(), EdFinal->text(), false, 2)},
                 QStringLiteral("Nome"));
}

void TFRelCargo::BtnRelatorioClick()
{
    if (!abre(FModulePA->IBDSCargo, sqlRelatorio())) {
        MsgInformacao(partes::MsgNadaEncontrado);
        EdInicial->setFocus();
        return;
    }
    mostra<TFRCargo>(this);
    FormShow();
}

// ---------------------------------------------------------------------------------------
// Banks

TFRelBanco::TFRelBanco(QWidget *pai)
    : FormBase(pai), ui(new Ui::TFRelBanco)
{
    // setupUi creates the widgets, so it comes before the pointers are copied from ui.
    ui->setupUi(this);
    RBtnCodigo = ui->RBtnCodigo;
    RBtnNome = ui->RBtnNome;
    BtnPesquisar = ui->BtnPesquisar;
    BtnAbandonar = ui->BtnAbandonar;
    defineBotaoAbandonar(BtnAbandonar);
    connect(BtnPesquisar, &QPushButton::clicked, this, [this] { BtnPesquisarClick(); });
    connect(BtnAbandonar, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

TFRelBanco::~TFRelBanco()
{
    delete ui;
}

void TFRelBanco::showEvent(QShowEvent *evento)
{
    FormBase::showEvent(evento);
    FormShow();
}

void TFRelBanco::FormShow()
{
    // Name is the default choice. There are no range fields here, so the focus goes to the radio
    // button.
    RBtnNome->setChecked(true);
    RBtnNome->setFocus();
}

QStringList TFRelBanco::sqlRelatorio() const
{
    // No conditions are passed, so every bank whose Flag is not 3 is listed. Banco is both the
    // table and its name column: the default choice gives "select * from Banco", "where Flag <>
    // 3", "order by Banco".
    return monta(QStringLiteral("Banco"), {}, RBtnCodigo->isChecked() ? QStringLiteral("Codigo") : QStringLiteral("Banco"));
}

void TFRelBanco::BtnPesquisarClick()
{
    // An empty list is previewed too: it prints nothing.
    abre(FModuleDoc->IBDSBanco, sqlRelatorio());
    // Banks come from FModuleDoc, while the other dialogs here use FModulePA. The result of abre
    // is ignored, so no message appears for an empty list.
    mostra<TFRBanco>(this);
    FormShow();
}

// ---------------------------------------------------------------------------------------
// Suppliers

DialogoFornec::DialogoFornec(QWidget *pai, bool juridica)
    : DialogoFaixa(pai), juridica_(juridica)
{
}

void DialogoFornec::configuraFornec()
{
    // Called by the derived constructors after setupUi, because the base constructor runs before
    // any widget exists for findChild to find.
    configuraFaixa();
    RBtnCodigo = findChild<QRadioButton *>(QStringLiteral("RBtnCodigo"));
    RBtnNome = findChild<QRadioButton *>(QStringLiteral("RBtnNome"));
    RBtnCidade = findChild<QRadioButton *>(QStringLiteral("RBtnCidade"));
    CBoxUF = findChild<QComboBox *>(QStringLiteral("CBoxUF"));
    BtnPesquisar = findChild<QPushButton *>(QStringLiteral("BtnPesquisar"));
    // Captured by value in the handlers below, since this local is gone by the time they run.
    auto inteiro = [this](QLineEdit *e) {
        return !RBtnCodigo->isChecked() || e->text().trimmed().isEmpty() || ValidaInteiro(e->text(), true);
    };
    for (QLineEdit *e : {EdInicial, EdFinal}) {
        if (juridica_) {
            // Legal persons: checked on leaving the field.
            regraSaida(e, [inteiro, e] { return inteiro(e); });
        } else {
            // Natural persons: checked as the field changes.
            connect(e, &QLineEdit::textEdited, this, [inteiro, e] {
                // This gives the focus back but does not block anything, so the search itself
                // depends on the check in BtnPesquisarClick. textEdited fires for typing and not
                // for clear(), so changing the mode does not trigger it.
                if (!inteiro(e))
                    e->setFocus();
            });
        }
    }
    for (QRadioButton *r : {RBtnCodigo, RBtnNome, RBtnCidade})
        connect(r, &QRadioButton::clicked, this, [this] { RGrpRelClick(); });
    connect(BtnPesquisar, &QPushButton::clicked, this, [this] { BtnPesquisarClick(); });
}

void DialogoFornec::FormShow()
{
    // Name mode is the default, and RGrpRelClick is called directly because setChecked emits no
    // clicked signal.
    RBtnNome->setChecked(true);
    RGrpRelClick();
}

void DialogoFornec::RGrpRelClick()
{
    EdInicial->clear();
    EdFinal->clear();
    // Name is the fallback when neither code nor city is checked, in line with the last choice in
    // a fresh dialog.
    QRadioButton *escolhido = RBtnCodigo->isChecked() ? RBtnCodigo : RBtnCidade->isChecked() ? RBtnCidade : RBtnNome;
    GrpBoxFaixa->setTitle(escolhido->text());
    for (QLineEdit *e : {EdInicial, EdFinal})
        e->setMinimumWidth(escolhido == RBtnCodigo ? 80 : 260);
    const bool cidade = escolhido == RBtnCidade;
    CBoxUF->setVisible(cidade);
    // The state's label is optional: a form without it works, whereas CBoxUF must exist.
    if (auto *rotulo = findChild<QLabel *>(QStringLiteral("LblCBoxUF")))
        rotulo->setVisible(cidade);
    // Going back to the first entry on each mode change keeps an earlier state from carrying over.
    CBoxUF->setCurrentIndex(0);
    EdInicial->setFocus();
}

QStringList DialogoFornec::sqlRelatorio() const
{
    // The kind is a condition in every mode, so a code that belongs to the other kind of supplier
    // is not found here.
    QStringList condicoes{juridica_ ? QStringLiteral("PJ = 'Sim'") : QStringLiteral("PJ = 'Não'")};
    QString ordem;
    if (RBtnCodigo->isChecked()) {
        condicoes << FaixaSQL(QStringLiteral("Codigo"), EdInicial->text(), EdFinal->text(), false, 1);
        ordem = QStringLiteral("Codigo");
    } else if (RBtnNome->isChecked()) {
        condicoes << FaixaSQL(QStringLiteral("Nome"), EdInicial->text(), EdFinal->text(), false, 2);
        ordem = QStringLiteral("Nome, Codigo");
    } else {
        condicoes << FaixaSQL(QStringLiteral("Cidade"), EdInicial->text(), EdFinal->text(), false, 2);
        // The state counts only in this mode (the list is hidden in the others).
        if (!CBoxUF->currentText().trimmed().isEmpty())
            condicoes << QStringLiteral("UF = ") + AspasSql(CBoxUF->currentText().trimmed());
        ordem = QStringLiteral("Cidade, UF");
    }
    return monta(QStringLiteral("Fornec"), condicoes, ordem);
}

void DialogoFornec::BtnPesquisarClick()
{
    // Covers both ends at once and stops the search before the shared dataset is touched.
    if (RBtnCodigo->isChecked() && !faixaInteira())
        return;
    if (!abre(FModulePA->IBDSFornec, sqlRelatorio()))
        MsgInformacao(QStringLiteral("Não foi encontrado registro com os dados solicitados.  Tente novamente."));
    else if (juridica_)
        mostra<TFRFornecPJ>(this);
    else
        mostra<TFRFornecPF>(this);
    // Runs after an empty result as well, so unlike the employee and role dialogs this one drops
    // the typed range and returns to name mode.
    FormShow();
}

TFRelFornecPJ::TFRelFornecPJ(QWidget *pai)
    : DialogoFornec(pai, true), ui(new Ui::TFRelFornecPJ)
{
    // The kind has already reached the base, which configuraFornec needs when it picks the moment
    // of the integer check.
    ui->setupUi(this);
    configuraFornec();
}

TFRelFornecPJ::~TFRelFornecPJ()
{
    delete ui;
}

TFRelFornecPF::TFRelFornecPF(QWidget *pai)
    : DialogoFornec(pai, false), ui(new Ui::TFRelFornecPF)
{
    ui->setupUi(this);
    configuraFornec();
}

TFRelFornecPF::~TFRelFornecPF()
{
    delete ui;
}

} // namespace vx
