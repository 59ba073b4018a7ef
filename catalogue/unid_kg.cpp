/*
 * Keeps the weight conversions of a client for a product and type, in the table named by the
 * Config of the derived form. The user goes from client kind to client, product and type, and each
 * exit fills in the next names. Entering GBoxDados reads the stored conversion, shows it and keeps
 * the row in carregada_. BtnGravarClick reads the same key again, compares it with that row and
 * then inserts, alters or deletes. The datasets are shared with the lookup lists, so a row chosen
 * there is read straight from them.
 */
#include "catalogue/unid_kg.h"

#include "ui_TFClM2toKg.h"
#include "ui_TFClUntoKg.h"

#include "catalogue/catalogo_apoio.h"
#include "catalogue/confere_cor_tipo.h"
#include "core/db/dataset.h"
#include "core/mensagens.h"
#include "core/modulos/tfmodulepa.h"
#include "core/modulos/tfmodulepa2.h"
#include "core/ui/campos.h"
#include "core/ui/modal.h"
#include "core/usecundaria.h"
#include "core/usecundaria_dados.h"
#include "parties/loc/tfclloc.h"
#include "catalogue/tfpaprodloc.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>

namespace vx {

namespace {

const QString ZeroPeso = QStringLiteral("0,000");

} // namespace

ConversaoKg::ConversaoKg(QWidget *pai) : FormBase(pai) {}

// Needs the widgets in place, so the derived constructors call setupUi first. A form without
// NEdArea is accepted, and later code tests that pointer before using it.
void ConversaoKg::configura(const Config &c)
{
    const char *forma = "conversion form";
    config_ = c;
    ChBoxCliente = catalogo::Filho<QCheckBox>(this, "ChBoxCliente", forma);
    EdCodCliente = catalogo::Filho<QLineEdit>(this, "EdCodCliente", forma);
    EdCliente = catalogo::Filho<QLineEdit>(this, "EdCliente", forma);
    EdCodProd = catalogo::Filho<QLineEdit>(this, "EdCodProd", forma);
    EdProd = catalogo::Filho<QLineEdit>(this, "EdProd", forma);
    EdCodTipo = catalogo::Filho<QLineEdit>(this, "EdCodTipo", forma);
    EdTipo = catalogo::Filho<QLineEdit>(this, "EdTipo", forma);
    GBoxDados = catalogo::Filho<QGroupBox>(this, "GBoxDados", forma);
    NEdArea = findChild<QLineEdit *>(QStringLiteral("NEdArea"));  // the unit form has none
    NEdPeso = catalogo::Filho<QLineEdit>(this, "NEdPeso", forma);
    BtnGravar = catalogo::Filho<QPushButton>(this, "BtnGravar", forma);
    BtnAband = catalogo::Filho<QPushButton>(this, "BtnAband", forma);

    catalogo::CaixaAlta(EdCodProd);
    defineBotaoAbandonar(BtnAband);
    acaoSaida(ChBoxCliente, [this] { return ChBoxClienteExit(); });
    // Back to the check box (a code of the other kind of client was typed) checks nothing:
    // the list would only offer the kind the box still names.
    regraSaida(EdCodCliente, [this] { return QApplication::focusWidget() == ChBoxCliente || InteiroOuVazio(EdCodCliente); });
    acaoSaida(EdCodCliente, [this] { return QApplication::focusWidget() == ChBoxCliente || EdCodClienteExit(); });
    acaoSaida(EdCodProd, [this] { return EdCodProdExit(); });
    regraSaida(EdCodTipo, [this] { return CodTipoValido(EdCodTipo); });
    acaoSaida(EdCodTipo, [this] { return ConfereCodTipo(EdCodTipo, EdTipo); });
    for (QLineEdit *ed : valores()) {
        // A number: "," or "." typed is the decimal separator.
        defineFaixa(ed);
        regraSaida(ed, [this, ed] { return NEdExit(ed); });
        connect(ed, &QLineEdit::textChanged, this, [this] { BtnGravar->setEnabled(true); });
    }
    // Entering the data group from elsewhere in the form reads the client's conversion.
    regraEntrada(GBoxDados, [this] { return GBoxDadosEnter(); });
    connect(BtnGravar, &QPushButton::clicked, this, [this] { semSaidas([this] { BtnGravarClick(); }); });
    connect(BtnAband, &QPushButton::clicked, this, [this] { done(Rejected); });
}

// Area comes before weight, so the first entry, which gets the focus when a value is missing, is
// the area where the form has one.
QList<QLineEdit *> ConversaoKg::valores() const
{
    QList<QLineEdit *> r;
    if (NEdArea)
        r << NEdArea;
    r << NEdPeso;
    return r;
}

void ConversaoKg::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    FormShow();
}

void ConversaoKg::FormShow()
{
    // The list is shared and another form may have left its "&Incluir" disabled.
    GaranteFPAProdLoc(this)->PermiteIncluir = true;
    ChBoxCliente->setChecked(true);
    for (QLineEdit *ed : {EdCodCliente, EdCliente, EdCodProd, EdProd, EdCodTipo, EdTipo})
        ed->clear();
    for (QLineEdit *ed : valores())
        ed->setText(ZeroPeso);
    // Comes after the zeros are set, because changing those texts enables the button.
    BtnGravar->setEnabled(false);
    carregada_.limpa();
    ChBoxCliente->setFocus();
}

// Passes the chosen kind to the client list before the code field can open it, making the list if
// there is none yet.
bool ConversaoKg::ChBoxClienteExit()
{
    if (!FClLoc)
        FClLoc = new TFClLoc(this);
    FClLoc->PessoaJuridica = ChBoxCliente->isChecked();
    EdCodCliente->setFocus();
    return true;
}

// Accepts the exit once a client of the ticked kind is current. An empty code or one that is not
// found opens the list; text that is not a valid integer is refused without it. Leaving the list
// without a choice refuses the exit.
bool ConversaoKg::EdCodClienteExit()
{
    if (!FClLoc)
        FClLoc = new TFClLoc(this);
    // Set again here because the box may have changed since the list was last given the kind.
    FClLoc->PessoaJuridica = ChBoxCliente->isChecked();
    db::DataSet *ds = FModulePA->IBDSCliente;
    auto lista = [&] {
        // An OK on a closed or empty dataset has no row to read, so it counts as no choice.
        if (ExecutaModal(*FClLoc) != FormLoc::Escolhido || !ds->active() || ds->isEmpty())
            return false;
        EdCodCliente->setText(ds->campo(QStringLiteral("CODIGO")).asString());
        EdCliente->setText(ds->campo(QStringLiteral("NOME")).asString());
        return true;
    };
    const QString codigo = EdCodCliente->text().trimmed();
    if (codigo.isEmpty())
        return lista();
    if (!ValidaInteiro(codigo, true))
        return false;
    // The kind is part of the search: the code of a company typed with the box unticked finds
    // nothing and leads to the list.
    catalogo::AbreConsulta(ds, {QStringLiteral("select * from Cliente"), QStringLiteral("where Flag <> 3"),
                        ChBoxCliente->isChecked() ? QStringLiteral("and PJ = 'Sim'") : QStringLiteral("and PJ = 'Não'"),
                        QStringLiteral("and Codigo = ") + QString::number(LeInteiro(codigo))});
    if (ds->isEmpty())
        return lista();
    EdCodCliente->setText(ds->campo(QStringLiteral("CODIGO")).asString());
    EdCliente->setText(ds->campo(QStringLiteral("NOME")).asString());
    return true;
}

bool ConversaoKg::EdCodProdExit()
{
    db::DataSet *ds = FModulePA->IBDSPAEstoque;
    // The outer joins keep a product whose colour or type is missing or deleted; its Cor or Tipo
    // name is then null.
    const auto abre = [ds](const QString &codigo) {
        catalogo::AbreConsulta(ds, {QStringLiteral("select a.*, b.Tipo as Cor, c.Tipo as Tipo from PAEstoque a"),
                            QStringLiteral("left outer join Cor b on (b.Codigo = a.CodCor and b.Flag <> 3)"),
                            QStringLiteral("left outer join TipCalc c on (c.Codigo = a.CodTipo and c.Flag <> 3)"),
                            QStringLiteral("where a.Flag <> 3"), QStringLiteral("and a.CodProd = ") + AspasSql(codigo)});
    };
    // The code typed may open the product list; either way the chosen product is read from the
    // current row of IBDSPAEstoque below.
    if (!catalogo::AchaProduto(EdCodProd, ds, abre, [this] { return GaranteFPAProdLoc(this); }))
        return false;
    const QString produto = ds->campo(QStringLiteral("CODPROD")).asString();
    EdCodProd->setText(produto);
    EdProd->setText(ds->campo(QStringLiteral("PROD")).asString());
    QString tipo = ds->campo(QStringLiteral("CODTIPO")).asString();
    // A product held in more than one variant gives no type by itself.
    const int atual = ds->recNo();
    // Looks one row ahead for the same code. Two rows of one product with types 3 and 5 clear the
    // type, and so do two rows that differ in colour alone. The recNo test keeps a cursor that did
    // not move from being taken for a second row.
    ds->next();
    if (!ds->eof() && ds->recNo() != atual && ds->campo(QStringLiteral("CODPROD")).asString() == produto)
        tipo.clear();
    // Back to the chosen row after the look ahead.
    ds->setRecNo(atual);
    EdCodTipo->setText(tipo);
    // With no type to propose, the exit is still accepted and the user fills the type in.
    if (tipo.trimmed().isEmpty()) {
        EdTipo->clear();
        return true;
    }
    db::DataSet *tc = FModulePA->IBDSTipCalc;
    catalogo::AbreConsulta(tc, {QStringLiteral("select * from TipCalc"), QStringLiteral("where Flag <> 3"),
                        QStringLiteral("and Codigo = ") + InteiroSql(tipo)});
    // The product names a type that is deleted or gone: its code stays visible, without a name,
    // and the focus goes to that field to have it changed.
    if (tc->isEmpty()) {
        EdTipo->clear();
        EdCodTipo->setFocus();
    } else {
        EdTipo->setText(tc->campo(QStringLiteral("TIPO")).asString());
    }
    return true;
}

// Client, product and type together are the key. GBoxDadosEnter and BtnGravarClick both come
// through here, so the row compared at saving is searched in the same way as the row shown.
void ConversaoKg::abreConversao()
{
    catalogo::AbreConsulta(config_.dataSet,
                   {QStringLiteral("select * from ") + config_.tabela, QStringLiteral("where Flag <> 3"),
                    QStringLiteral("and CodCliente = ") + InteiroSql(EdCodCliente->text().trimmed()),
                    QStringLiteral("and CodProd = ") + AspasSql(EdCodProd->text()),
                    QStringLiteral("and CodTipo = ") + AspasSql(EdCodTipo->text())});
}

// Without a client there is no key, so entry is refused and the focus returns to the client code.
// A key with no stored row is not an error: the values show zero and saving will insert.
bool ConversaoKg::GBoxDadosEnter()
{
    if (EdCodCliente->text().trimmed().isEmpty()) {
        MsgErro(QStringLiteral("Tem que ser informado o cliente"));
        EdCodCliente->setFocus();
        return false;
    }
    abreConversao();
    db::DataSet *ds = config_.dataSet;
    const bool achou = !ds->isEmpty();
    // Taken for an empty result too, so that saving can compare against there having been no row.
    carregada_ = LinhaCarregada::de(*ds);
    if (NEdArea)
        NEdArea->setText(achou ? FormataValor(3, ds->campo(QStringLiteral("AREA")).asFloat()) : ZeroPeso);
    NEdPeso->setText(achou ? FormataValor(3, ds->campo(QStringLiteral("PESO")).asFloat()) : ZeroPeso);
    return true;
}

bool ConversaoKg::NEdExit(QLineEdit *campo)
{
    return RegravaValor(campo, 3);
}

void ConversaoKg::BtnGravarClick()
{
    if (EdCodCliente->text().trimmed().isEmpty()) {
        MsgErro(QStringLiteral("Tem que ser informado o cliente"));
        EdCodCliente->setFocus();
        return;
    }
    bool zero = false;
    // Rounded before the test, as it will be stored: 0,0004 becomes 0,000 and counts as zero. One
    // zero is enough, so an area of 2,000 with no weight sets the flag.
    for (QLineEdit *ed : valores())
        zero = zero || ValorDoCampo(ed).arredonda(3).ehZero();
    db::DataSet *ds = config_.dataSet;
    abreConversao();
    // Must come before any change to the row: if the check fails, the form starts again and
    // nothing is written.
    if (!ConfereLinhaCarregada(ds, carregada_)) {
        FormShow();
        return;
    }
    // A zero on a stored conversion is a request to delete it. Answering "no" leaves the row as it
    // was and drops what was typed.
    if (!ds->isEmpty() && zero) {
        if (MsgSimNao(config_.perguntaExclusao))
            ds->deleteRecord();
        FormShow();
        return;
    }
    // With no stored row there is nothing to delete, so a zero is a missing value; the form keeps
    // its contents for the user to complete.
    if (ds->isEmpty() && zero) {
        MsgErro(config_.faltaValor);
        valores().first()->setFocus();
        return;
    }
    // Only non-zero values get this far. The row found by abreConversao is altered, or a new one
    // is added for the key.
    if (ds->isEmpty())
        ds->append();
    else
        ds->edit();
    ds->campo(QStringLiteral("CODCLIENTE")).setAsInteger(LeInteiro(EdCodCliente->text()));
    ds->campo(QStringLiteral("CLIENTE")).setAsString(EdCliente->text());
    ds->campo(QStringLiteral("CODPROD")).setAsString(EdCodProd->text());
    ds->campo(QStringLiteral("CODTIPO")).setAsString(EdCodTipo->text());
    if (NEdArea)
        ds->campo(QStringLiteral("AREA")).setAsFixo(ValorDoCampo(NEdArea).arredonda(3));
    ds->campo(QStringLiteral("PESO")).setAsFixo(ValorDoCampo(NEdPeso).arredonda(3));
    ds->post();
    FormShow();
}

TFClM2toKg::TFClM2toKg(QWidget *pai) : ConversaoKg(pai), ui(new Ui::TFClM2toKg)
{
    ui->setupUi(this);
    defineTabelas({QStringLiteral("CLM2TOKG")});
    // The texts name both area and weight because a zero in either one leads to the deletion
    // question or the missing-value message.
    configura({FModulePA2->IBDSClM2toKg, QStringLiteral("ClM2toKg"),
               QStringLiteral("Não foi informado a área e/ou o peso.\rCaso continue a gravação a conversão do cliente "
                              "será excluida.\r\rDeseja excluir a conversão do cliente ?"),
               QStringLiteral("Tem que ser informado a área e o peso")});
}

TFClM2toKg::~TFClM2toKg()
{
    // Application signals connected to this form, such as a focus change, must not reach it while
    // it is being destroyed.
    disconnect(qApp, nullptr, this, nullptr);
    delete ui;
}

TFClUntoKg::TFClUntoKg(QWidget *pai) : ConversaoKg(pai), ui(new Ui::TFClUntoKg)
{
    ui->setupUi(this);
    defineTabelas({QStringLiteral("CLUNTOKG")});
    // This form has no area field, so valores holds the weight alone and the texts mention nothing
    // else.
    configura({FModulePA2->IBDSClUntoKg, QStringLiteral("ClUntoKg"),
               QStringLiteral("Não foi informado o peso.\rCaso continue a gravação a conversão do cliente será "
                              "excluida.\r\rDeseja excluir a conversão do cliente ?"),
               QStringLiteral("Tem que ser informado o peso")});
}

TFClUntoKg::~TFClUntoKg()
{
    // Same order as in TFClM2toKg: the application's signals are cut before the form is taken
    // apart.
    disconnect(qApp, nullptr, this, nullptr);
    delete ui;
}

} // namespace vx
