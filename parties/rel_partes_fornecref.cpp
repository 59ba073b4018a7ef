/*
 * Lets the user collect suppliers one by one into an in-memory list and then print a report.
 * Leaving the code field looks the supplier up in the shared supplier dataset, or opens the search
 * form, and the add button copies that dataset's current row into the list. The list is a single
 * table for the whole program, reached through CDSFornec(), and each showing of the dialog empties
 * it. LimpaCampos follows each button action on the list, so the fields and the delete button
 * match what the list holds.
 */
#include "parties/rel_partes_fornecref.h"

#include "ui_TFRelFornecRef.h"

#include "core/db/dataset.h"
#include "core/db/tabela_memoria.h"
#include "core/loc/grade_conjunto.h"
#include "core/mensagens.h"
#include "core/modulos/modulos.h"
#include "core/ui/campos.h"
#include "core/ui/modal.h"
#include "core/usecundaria.h"
#include "parties/fornecloc.h"
#include "parties/rel_partes_relatorios.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

namespace vx {

namespace {

// Fields of the list with the supplier column each is copied from (same name).
struct CampoLista {
    const char *nome;
    db::TipoCampo tipo;
    int tamanho;
    const char *rotulo;
};

// Adding an entry here is enough to create the field and have it copied, provided the supplier
// select has a column of that name. CNPJ_CPF and CGF_Ident are the exceptions: each is filled from
// two columns when a supplier is added.
const CampoLista CAMPOS[] = {
    {"Codigo", db::TipoCampo::Inteiro, 0, "Código"},
    {"Nome", db::TipoCampo::Texto, 50, "Nome"},
    {"Ender", db::TipoCampo::Texto, 50, "Endereço"},
    {"Comp", db::TipoCampo::Texto, 40, "Complemento"},
    {"Bairro", db::TipoCampo::Texto, 40, "Bairro"},
    {"Cidade", db::TipoCampo::Texto, 30, "Cidade"},
    {"UF", db::TipoCampo::Texto, 2, "UF"},
    {"CEP", db::TipoCampo::Texto, 10, "CEP"},
    {"Fone", db::TipoCampo::Texto, 16, "Fone"},
    {"Fax", db::TipoCampo::Texto, 16, "Fax"},
    {"Cel", db::TipoCampo::Texto, 16, "Celular"},
    {"email", db::TipoCampo::Texto, 50, "e-mail"},
    {"HP", db::TipoCampo::Texto, 50, "Site"},
    {"Fant", db::TipoCampo::Texto, 50, "Nome Fantasia"},
    {"CNPJ_CPF", db::TipoCampo::Texto, 18, "CNPJ/CPF"},
    {"CGF_Ident", db::TipoCampo::Texto, 20, "CGF/Ident"},
    {"Cont1", db::TipoCampo::Texto, 40, "1º Contato"},
    {"Cont2", db::TipoCampo::Texto, 40, "2º Contato"},
    {"Obs", db::TipoCampo::Texto, 70, "Observação"},
    {"PJ", db::TipoCampo::Texto, 3, "Pessoa Jurídica"},
    {"Partner", db::TipoCampo::Texto, 3, "Partner"},
};

// A QPointer becomes null when its object is destroyed, so CDSFornec() would then build a new
// table instead of returning a dangling pointer.
QPointer<db::TabelaMemoria> cdsFornec;

// The first of two columns that holds something, trimmed.
QString preenchido(db::DataSet *ds, const char *um, const char *outro)
{
    // With a blank CNPJ and a filled CPF this gives the CPF. When both are blank the result is an
    // empty string.
    const QString a = ds->campo(QString::fromLatin1(um)).asString().trimmed();
    return a.isEmpty() ? ds->campo(QString::fromLatin1(outro)).asString().trimmed() : a;
}

} // namespace

db::TabelaMemoria *CDSFornec()
{
    // The table is built on first use and shared by later callers. Fields are declared first, then
    // the index that names one of them, and cria() comes after both.
    if (!cdsFornec) {
        cdsFornec = new db::TabelaMemoria(QStringLiteral("CDSFornec"), qApp);
        for (const CampoLista &c : CAMPOS) {
            cdsFornec->adicionaCampo(QString::fromLatin1(c.nome), c.tipo, c.tamanho);
            cdsFornec->setRotulo(QString::fromLatin1(c.nome), QString::fromUtf8(c.rotulo));
        }
        cdsFornec->adicionaIndice(QStringLiteral("IdxNome"), QStringLiteral("Nome"));
        cdsFornec->setIndiceAtivo(QStringLiteral("IdxNome"));
        cdsFornec->cria();
    }
    return cdsFornec;
}

TFRelFornecRef::TFRelFornecRef(QWidget *pai)
    : FormBase(pai), ui(new Ui::TFRelFornecRef)
{
    ui->setupUi(this);
    CkBoxPJ = ui->CkBoxPJ;
    EdCodFornec = ui->EdCodFornec;
    EdNomeFornec = ui->EdNomeFornec;
    BtnAcrescentar = ui->BtnAcrescentar;
    BtnEliminar = ui->BtnEliminar;
    BtnNovo = ui->BtnNovo;
    BtnRelatorio = ui->BtnRelatorio;
    BtnAbandonar = ui->BtnAbandonar;
    DBGrid1 = ui->DBGrid1;

    // CDSFornec() creates the table here if it does not exist yet, so the grid has its fields to
    // bind to.
    GradeConjunto::liga(DBGrid1, CDSFornec(), {{QStringLiteral("Codigo")}, {QStringLiteral("Nome")}});
    defineBotaoAbandonar(BtnAbandonar);
    // The element type is spelled out because these widgets have different classes and a plain
    // braced list could not deduce a common one.
    for (QWidget *w : std::initializer_list<QWidget *>{BtnNovo, BtnRelatorio, CkBoxPJ, DBGrid1})
        isentaSaida(w);
    // Two steps are attached to the code field: a rule that accepts an integer or nothing, and the
    // lookup that fills in the name.
    regraSaida(EdCodFornec, [this] { return InteiroOuVazio(EdCodFornec); });
    acaoSaida(EdCodFornec, [this] { return EdCodFornecExit(); });
    connect(BtnAcrescentar, &QPushButton::clicked, this, [this] { BtnAcrescentarClick(); });
    connect(BtnEliminar, &QPushButton::clicked, this, [this] { BtnEliminarClick(); });
    connect(BtnNovo, &QPushButton::clicked, this, [this] { BtnNovoClick(); });
    connect(BtnRelatorio, &QPushButton::clicked, this, [this] { BtnRelatorioClick(); });
    connect(BtnAbandonar, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

TFRelFornecRef::~TFRelFornecRef()
{
    delete ui;
}

void TFRelFornecRef::showEvent(QShowEvent *evento)
{
    FormBase::showEvent(evento);
    FormShow();
}

void TFRelFornecRef::FormShow()
{
    // Each showing starts with an empty list; suppliers gathered earlier are not kept.
    LimpaCampos(true);
}

void TFRelFornecRef::LimpaCampos(bool esvazia)
{
    db::TabelaMemoria *lista = CDSFornec();
    // Emptying comes before the isEmpty() test below, so the delete button is disabled as soon as
    // the list has been cleared.
    if (esvazia)
        lista->esvazia();
    CkBoxPJ->setChecked(true);
    EdCodFornec->clear();
    EdNomeFornec->clear();
    BtnEliminar->setEnabled(!lista->isEmpty());
    EdCodFornec->setFocus();
}

bool TFRelFornecRef::EdCodFornecExit()
{
    TFFornecLoc &loc = FornecLoc(this);
    // The search form gets the kind chosen in the check box before it may be opened below.
    loc.PessoaJuridica = CkBoxPJ->isChecked();
    db::DataSet *ds = FModulePA->IBDSFornec;
    const QString codigo = EdCodFornec->text().trimmed();
    // A blank code skips the query and goes straight to the search form.
    if (!codigo.isEmpty()) {
        if (!ValidaInteiro(codigo, true))
            return false;
        ds->close();
        ds->setSql(QStringList{QStringLiteral("select * from Fornec"), QStringLiteral("where Flag <> 3"),
                               QStringLiteral("and PJ = :PJ"), QStringLiteral("and Codigo = :CODIGO")});
        // The kind is part of the lookup, so a code that exists under the other kind counts as not
        // found and leads to the search form.
        ds->setParametro(QStringLiteral("PJ"), CkBoxPJ->isChecked() ? QStringLiteral("Sim") : QStringLiteral("Não"));
        ds->setParametro(QStringLiteral("CODIGO"), LeInteiro(codigo));
        ds->open();
    }
    // The dataset is tested only when a code was typed, because with a blank code it may still
    // hold another form's rows. After the search, the choice is accepted only if the dataset is
    // open and has a row; otherwise false is returned and the fields stay as they were.
    if (codigo.isEmpty() || ds->isEmpty()) {
        if (ExecutaModal(loc) != FormLoc::Escolhido || !ds->active() || ds->isEmpty())
            return false;
    }
    // The code is written back from the row, whether typed or chosen. If 007 was typed and
    // supplier 7 found, the field now reads 7, which BtnAcrescentarClick relies on when it
    // compares the text with the row.
    EdCodFornec->setText(ds->campo(QStringLiteral("CODIGO")).asString());
    EdNomeFornec->setText(ds->campo(QStringLiteral("NOME")).asString());
    return true;
}

void TFRelFornecRef::BtnAcrescentarClick()
{
    db::DataSet *ds = FModulePA->IBDSFornec;
    // The supplier shown in the code field, which is the dataset's current row: another
    // form's row left in the shared dataset is never taken.
    const QString codigo = EdCodFornec->text().trimmed();
    if (codigo.isEmpty() || !ds->active() || ds->isEmpty() || ds->campo(QStringLiteral("CODIGO")).isNull()
        || ds->campo(QStringLiteral("CODIGO")).asString() != codigo) {
        MsgErro(QStringLiteral("Falha na localização do código do fornecedor.\r\rTente novamente!"));
        return;
    }
    db::TabelaMemoria *lista = CDSFornec();
    const int cod = ds->campo(QStringLiteral("CODIGO")).asInteger();
    // A supplier already in the list is not added twice. No message is shown; the fields are
    // simply cleared for the next code.
    if (!lista->locate(QStringLiteral("Codigo"), {cod})) {
        lista->append();
        for (const CampoLista &c : CAMPOS) {
            const QString nome = QString::fromLatin1(c.nome);
            // List fields without a matching supplier column are passed over.
            if (ds->procuraCampo(nome))
                lista->campo(nome).setValor(ds->campo(nome).valor());
        }
        // Set after the loop and before post(), so these joined values are the ones stored in the
        // new record.
        lista->campo(QStringLiteral("CNPJ_CPF")).setAsString(preenchido(ds, "CNPJ", "CPF"));
        lista->campo(QStringLiteral("CGF_Ident")).setAsString(preenchido(ds, "CGF", "IDENT"));
        lista->post();
    }
    // Runs after post(), so the list is no longer empty and the delete button becomes available.
    LimpaCampos(false);
}

void TFRelFornecRef::BtnEliminarClick()
{
    db::TabelaMemoria *lista = CDSFornec();
    // The guard keeps the message and the deletion from running without a current row.
    if (!lista->isEmpty()) {
        auto col = [lista](const char *c) { return lista->campo(QString::fromLatin1(c)).asString(); };
        // Shows the name, city and state of the list's current row, the one deleteRecord() removes
        // if the user agrees.
        if (MsgSimNao(QStringLiteral("Nome : ") + col("Nome") + QLatin1Char('\r') + QStringLiteral("Cidade : ")
                      + col("Cidade") + QStringLiteral(" - ") + col("UF") + QStringLiteral("\r\rConfirma Exclusão ?")))
            lista->deleteRecord();
    }
    LimpaCampos(false);
}

void TFRelFornecRef::BtnNovoClick()
{
    LimpaCampos(true);
}

void TFRelFornecRef::BtnRelatorioClick()
{
    {
        // The inner block destroys the report before the question below, and so before the list
        // may be emptied.
        TFRFornecRef relatorio;
        relatorio.Preview(this);
    }
    // Yes keeps the suppliers and resets only the entry fields; no empties the list as BtnNovo
    // does.
    const bool mantem = MsgSimNao(QStringLiteral("Deseja continuar com os mesmos fornecedores ?"));
    LimpaCampos(!mantem);
}

} // namespace vx
