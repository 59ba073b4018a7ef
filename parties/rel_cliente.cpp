/*
 * Drives three report dialogs from one base class and a table of orders. Each derived constructor
 * passes its orders, the starting index and a report factory, then runs setupUi before
 * ligaDialogo, which finds the widgets by object name. The checked radio button's id indexes the
 * table, and that entry decides the visible fields, the checks on leaving them and the SQL. A
 * search puts the select into the shared client dataset and, if rows come back, previews the
 * report the factory makes.
 */
#include "parties/rel_cliente.h"

#include "parties/mensagens_partes.h"

#include "ui_TFRelCF.h"
#include "ui_TFRelCJ.h"
#include "ui_TFRelCliente.h"

#include "core/db/dataset.h"
#include "core/mensagens.h"
#include "core/modulos/modulos.h"
#include "core/ui/campos.h"
#include "core/usecundaria.h"
#include "core/usecundaria_dados.h"
#include "parties/rel_cliente_relatorios.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <memory>
#include <stdexcept>

namespace vx {

namespace {

// Range fields of a code order are short, of a name order long.
constexpr int LarguraCodigo = 90;
// Nine digits reach at most 999999999, which stays under the 32-bit limit of 2147483647.
constexpr int DigitosCodigo = 9;   // a client code: an INTEGER

} // namespace

// Only stores the settings: the widgets do not exist until the derived constructor has run
// setupUi, so binding waits for ligaDialogo().
RelClienteDialogo::RelClienteDialogo(QWidget *pai, cliente::Tipo tipo, QList<Ordem> ordens, int ordemInicial,
                                     Fabrica fabrica)
    : FormBase(pai), tipo_(tipo), ordens_(std::move(ordens)), ordemInicial_(ordemInicial), fabrica_(std::move(fabrica))
{
}

RelClienteDialogo::~RelClienteDialogo() = default;

void RelClienteDialogo::ligaDialogo(const char *botao)
{
    grupo_ = new QButtonGroup(this);
    // The form needs one radio button per order, named RGrpTipo0 upwards; its id equals its index
    // in ordens_, which ordem() relies on.
    for (int i = 0; i < ordens_.size(); ++i) {
        auto *r = findChild<QRadioButton *>(QStringLiteral("RGrpTipo%1").arg(i));
        if (!r)
            throw std::logic_error("report dialog without its order entries");
        RGrpTipo << r;
        grupo_->addButton(r, i);
    }
    GrpBoxTipo = findChild<QGroupBox *>(QStringLiteral("GrpBoxTipo"));
    EdInicial = findChild<QLineEdit *>(QStringLiteral("EdInicial"));
    EdFinal = findChild<QLineEdit *>(QStringLiteral("EdFinal"));
    // The masked fields and the state box may be missing from a dialog, so they stay out of the
    // check below and are tested for null where used.
    MEdInicial = findChild<QLineEdit *>(QStringLiteral("MEdInicial"));
    MEdFinal = findChild<QLineEdit *>(QStringLiteral("MEdFinal"));
    CBoxUF = findChild<QComboBox *>(QStringLiteral("CBoxUF"));
    BtnRelatorio = findChild<QPushButton *>(QString::fromLatin1(botao));
    BtnAbandonar = findChild<QPushButton *>(QStringLiteral("BtnAbandonar"));
    if (!GrpBoxTipo || !EdInicial || !EdFinal || !BtnRelatorio || !BtnAbandonar)
        throw std::logic_error("report dialog without its range fields or buttons");

    for (QLineEdit *ed : {EdInicial, EdFinal}) {
        // Names are stored in upper case.
        connect(ed, &QLineEdit::textEdited, ed, [ed](const QString &t) {
            const QString m = t.toUpper();
            if (m != t) {
                // setText() moves the cursor to the end, so the position is put back to allow
                // typing in mid-text. It does not emit textEdited, so this handler is not entered
                // again.
                const int pos = ed->cursorPosition();
                ed->setText(m);
                ed->setCursorPosition(pos);
            }
        });
        regraSaida(ed, [this, ed] { return EdInicialExit(ed); });
    }
    for (QLineEdit *ed : {MEdInicial, MEdFinal})
        if (ed)
            regraSaida(ed, [this, ed] { return MEdInicialExit(ed); });
    defineBotaoAbandonar(BtnAbandonar);
    // idClicked comes from clicks, not from setChecked(), which is why escolheOrdem() calls the
    // handler itself.
    connect(grupo_, &QButtonGroup::idClicked, this, [this] { RGrpTipoClick(); });
    connect(BtnRelatorio, &QPushButton::clicked, this, [this] { BtnPesquisarClick(); });
    connect(BtnAbandonar, &QPushButton::clicked, this, &QDialog::reject);
}

void RelClienteDialogo::showEvent(QShowEvent *evento)
{
    FormBase::showEvent(evento);
    FormShow();
}

int RelClienteDialogo::ordemEscolhida() const
{
    // checkedId() is -1 while nothing is checked; the first order then stands in, keeping ordem()
    // within the table.
    const int id = grupo_->checkedId();
    return id < 0 ? 0 : id;
}

const RelClienteDialogo::Ordem &RelClienteDialogo::ordem() const
{
    return ordens_.at(ordemEscolhida());
}

void RelClienteDialogo::escolheOrdem(int indice)
{
    RGrpTipo.at(indice)->setChecked(true);
    RGrpTipoClick();
}

void RelClienteDialogo::FormShow()
{
    escolheOrdem(ordemInicial_);
    // The all-clients list starts at the range, the others at the order choice.
    if (tipo_ == cliente::Tipo::Ambos)
        EdInicial->setFocus();
    else
        RGrpTipo.at(ordemEscolhida())->setFocus();
}

void RelClienteDialogo::RGrpTipoClick()
{
    // The old range belonged to another column, so every change of order starts with empty fields
    // and no state narrowing.
    const Ordem &o = ordem();
    EdInicial->clear();
    EdFinal->clear();
    GrpBoxTipo->setTitle(o.texto);
    if (CBoxUF) {
        CBoxUF->setVisible(o.cidade);
        if (auto *l = findChild<QLabel *>(QStringLiteral("LblUF")))
            l->setVisible(o.cidade);
        CBoxUF->setCurrentIndex(0);
    }
    // The plain and masked pairs take turns: exactly one pair is shown, and BtnPesquisarClick()
    // reads that same pair.
    if (MEdInicial && MEdFinal) {
        MEdInicial->setVisible(o.cpf);
        MEdFinal->setVisible(o.cpf);
        EdInicial->setVisible(!o.cpf);
        EdFinal->setVisible(!o.cpf);
    }
    // A code range takes a short field of code digits; a name range the whole name.
    for (QLineEdit *ed : {EdInicial, EdFinal}) {
        ed->setMaximumWidth(o.numero ? LarguraCodigo : QWIDGETSIZE_MAX);
        ed->setMaxLength(o.numero ? DigitosCodigo : 50);
    }
}

bool RelClienteDialogo::EdInicialExit(QLineEdit *campo)
{
    // Returning true lets the field go. Text orders and empty fields pass unchecked, since an end
    // of the range may be left open.
    const Ordem &o = ordem();
    if (!o.numero || o.cpf || campo->text().trimmed().isEmpty())
        return true;
    return ValidaInteiro(campo->text(), true);
}

bool RelClienteDialogo::MEdInicialExit(QLineEdit *campo)
{
    if (!ordem().cpf || SoMascara(campo))
        return true;
    return ValidaCPF(campo->text(), true);
}

void RelClienteDialogo::BtnPesquisarClick()
{
    // Fields typed and not left yet are checked now.
    if (!confereRegras())
        return;
    const Ordem &o = ordem();
    // Only a cpf order reads the masked fields, and only TFRelCF has one, so the other dialogs do
    // not touch these pointers.
    const QString inicio = o.cpf ? VazioSeMascara(MEdInicial->text()) : EdInicial->text();
    const QString fim = o.cpf ? VazioSeMascara(MEdFinal->text()) : EdFinal->text();
    QString condicao = FaixaSQL(o.coluna, inicio, fim, false, o.numero ? 1 : 2).trimmed();
    if (!condicao.isEmpty())
        condicao = QStringLiteral("and ") + condicao;
    // With a state chosen but no range, the condition begins with a blank, which the trim below
    // removes.
    if (o.cidade && CBoxUF && !CBoxUF->currentText().isEmpty())
        condicao += QStringLiteral(" and UF = ") + AspasSql(CBoxUF->currentText());

    // The fixed where clause lets every later part begin with "and". The name order of TFRelCF
    // without a range gives: select * from Cliente, where Flag <> 3, and PJ = 'Não', order by
    // Nome.
    sql_ = QStringList{QStringLiteral("select * from Cliente"), QStringLiteral("where Flag <> 3")};
    if (tipo_ == cliente::Tipo::Juridica)
        sql_ << QStringLiteral("and PJ = 'Sim'");
    else if (tipo_ == cliente::Tipo::Fisica)
        sql_ << QStringLiteral("and PJ = 'Não'");
    if (!condicao.trimmed().isEmpty())
        sql_ << condicao.trimmed();
    sql_ << o.clausula;

    db::DataSet *ds = FModulePA->IBDSCliente;
    // This is the dataset TFClLoc is also set up on; it is closed before its select is replaced,
    // and the report prints from the rows opened here.
    ds->close();
    ds->setSql(sql_);
    ds->open();
    if (ds->isEmpty()) {
        MsgInformacao(partes::MsgNadaEncontrado);
        RGrpTipo.at(ordemEscolhida())->setFocus();
        return;
    }
    // The report gets this dialog as dono, but the unique_ptr destroys it right after the preview
    // instead of leaving it until the dialog goes.
    std::unique_ptr<rel::TFRPadraoRel> relatorio(fabrica_(this));
    relatorio->Preview(this);
    relatorio.reset();
    FormShow();
}

// ---------------------------------------------------------------------------------------

namespace {

using Ordem = RelClienteDialogo::Ordem;

Ordem porCodigo()
{
    return {QStringLiteral("Código"), QStringLiteral("Codigo"), true, QStringLiteral("order by Codigo")};
}
// The last value is the cidade flag, which makes RGrpTipoClick() show the state box and lets the
// search add the UF condition.
Ordem porCidade()
{
    return {QStringLiteral("Cidade - UF"), QStringLiteral("Cidade"), false, QStringLiteral("order by Cidade, UF, Nome"),
            true};
}
// Nome and Codigo after the salesperson code give clients of the same salesperson a stable order.
Ordem porCodVend()
{
    return {QStringLiteral("Cód. Vendedor(a)"), QStringLiteral("CodVend"), true,
            QStringLiteral("order by CodVend, Nome, Codigo")};
}
Ordem porVend()
{
    return {QStringLiteral("Vendedor(a)"), QStringLiteral("Vend"), false,
            QStringLiteral("order by Vend, CodVend, Nome, Codigo")};
}

} // namespace

TFRelCJ::TFRelCJ(QWidget *pai)
    : RelClienteDialogo(pai, cliente::Tipo::Juridica,
                        {porCodigo(),
                         {QStringLiteral("Razão Social"), QStringLiteral("Nome"), false, QStringLiteral("order by Nome")},
                         {QStringLiteral("Nome Fantasia"), QStringLiteral("Fant"), false,
                          QStringLiteral("order by Fant, Codigo")},
                         porCidade(), porCodVend(), porVend()},
                        0, [](QObject *dono) { return new TFRCJ(dono); }),
      ui(new Ui::TFRelCJ)
{
    ui->setupUi(this);
    ligaDialogo("BtnPesquisar");
}

// The Ui class is only forward-declared in the header, so the destructor has to be defined here,
// where the type is complete.
TFRelCJ::~TFRelCJ()
{
    delete ui;
}

// In the CPF entry the two closing flags are cidade off and cpf on. Its numero is false, so the
// range is compared as text.
TFRelCF::TFRelCF(QWidget *pai)
    : RelClienteDialogo(pai, cliente::Tipo::Fisica,
                        {porCodigo(),
                         {QStringLiteral("Nome"), QStringLiteral("Nome"), false, QStringLiteral("order by Nome")},
                         {QStringLiteral("CPF"), QStringLiteral("CPF"), false, QStringLiteral("order by CPF"), false, true},
                         porCidade(), porCodVend(), porVend()},
                        0, [](QObject *dono) { return new TFRCF(dono); }),
      ui(new Ui::TFRelCF)
{
    ui->setupUi(this);
    ligaDialogo("BtnPesquisar");
}

TFRelCF::~TFRelCF()
{
    delete ui;
}

// Starts at index 1, the name order. It offers no city order, so the missing state box is not
// needed, and its search button has a different object name.
TFRelCliente::TFRelCliente(QWidget *pai)
    : RelClienteDialogo(pai, cliente::Tipo::Ambos,
                        {porCodigo(),
                         {QStringLiteral("Razão Social/Nome"), QStringLiteral("Nome"), false,
                          QStringLiteral("order by Nome, Codigo")},
                         porCodVend(), porVend()},
                        1, [](QObject *dono) { return new TFRCliente(dono); }),
      ui(new Ui::TFRelCliente)
{
    ui->setupUi(this);
    ligaDialogo("BtnRelatorio");
}

TFRelCliente::~TFRelCliente()
{
    delete ui;
}

} // namespace vx
