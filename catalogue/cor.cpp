/*
 * Runs a colour register on widgets that a derived form supplies. CadastroCor::configura finds
 * them by name and ties the rules to them, so it must follow setupUi, as in TFCor. Leaving the
 * code pads it, looks it up in the open dataset and keeps the row found in carregada_, which
 * InsModDel receives on saving. FormShow queries the table again and clears the fields, on show
 * and after a save or an answered deletion.
 */
#include "catalogue/cor.h"

#include "ui_TFCor.h"

#include "catalogue/catalogo_apoio.h"
#include "core/db/dataset.h"
#include "core/loc/grade_conjunto.h"
#include "core/mensagens.h"
#include "core/modulos/tfmodulepa.h"
#include "core/usecundaria_dados.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace vx {

CadastroCor::CadastroCor(QWidget *pai) : FormBase(pai) {}

void CadastroCor::configura(const Config &c)
{
    const char *forma = "colour register";
    config_ = c;
    EdCodigo = catalogo::Filho<QLineEdit>(this, "EdCodigo", forma);
    EdTipo = catalogo::Filho<QLineEdit>(this, "EdTipo", forma);
    DBGrid1 = catalogo::Filho<QTableView>(this, "DBGrid1", forma);
    PnlUltCod = catalogo::Filho<QLabel>(this, "PnlUltCod", forma);
    BtnGravar = catalogo::Filho<QPushButton>(this, "BtnGravar", forma);
    BtnAbandonar = catalogo::Filho<QPushButton>(this, "BtnAbandonar", forma);

    catalogo::CaixaAlta(EdTipo);
    GradeConjunto::liga(DBGrid1, c.dataSet,
                        {{QStringLiteral("CODIGO"), QStringLiteral("Cód.")}, {QStringLiteral("TIPO"), QStringLiteral("Descrição")}});
    defineBotaoAbandonar(BtnAbandonar);
    // The check pads the code and the action then looks up the padded text; the other way round,
    // "7" would be searched for instead of "007".
    regraSaida(EdCodigo, [this] { return confereCodigo(); });
    acaoSaida(EdCodigo, [this] { return EdCodigoExit(); });
    catalogo::AoEntrar(EdCodigo, [this] { EdCodigoEnter(); });
    catalogo::AoApagar(DBGrid1, [this] { DBGrid1Delete(); });
    // textChanged also fires when the program sets the text, so a name filled in by EdCodigoExit
    // enables saving too.
    connect(EdTipo, &QLineEdit::textChanged, this, [this] { EdTipoChange(); });
    connect(BtnGravar, &QPushButton::clicked, this, [this] { BtnGravarClick(); });
    connect(BtnAbandonar, &QPushButton::clicked, this, [this] { done(Rejected); });
    BtnGravar->setEnabled(false);
}

void CadastroCor::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    FormShow();
}

void CadastroCor::FormShow()
{
    // The dataset may have been given another query in the meantime, as the copy form does with
    // IBDSCor, so the full one is set at each reset.
    catalogo::AbreConsulta(config_.dataSet, {QStringLiteral("select * from ") + config_.tabela, QStringLiteral("where Flag <> 3"),
                                     QStringLiteral("order by Tipo")});
    PnlUltCod->setText(QStringLiteral("Ult. Cód. ")
                       + BuscaMaiorValor(QStringLiteral("Codigo"), config_.tabela, QStringLiteral("Flag <> 3"), false,
                                         false, 3));
    // The code is cleared before the name, because EdTipoChange enables saving while there is a
    // code.
    EdCodigo->clear();
    EdTipo->clear();
    carregada_.limpa();
    BtnGravar->setEnabled(false);
    EdCodigo->setFocus();
}

// Emptying the code does not itself turn saving off; coming back to the empty field does.
void CadastroCor::EdCodigoEnter()
{
    if (EdCodigo->text().trimmed().isEmpty())
        BtnGravar->setEnabled(false);
}

bool CadastroCor::confereCodigo()
{
    if (config_.codigoObrigatorio && EdCodigo->text().trimmed().isEmpty()) {
        MsgErro(QStringLiteral("Tem que ser informado código da Cor."));
        return false;
    }
    EdCodigo->setText(ZeroEsquerda(EdCodigo->text(), 3));
    return true;
}

bool CadastroCor::EdCodigoExit()
{
    const QString codigo = EdCodigo->text();
    db::DataSet *ds = config_.dataSet;
    if (ds->active() && ds->locate(QStringLiteral("Codigo"), {codigo}, db::LocSemCaixa)) {
        EdTipo->setText(ds->campo(QStringLiteral("TIPO")).asString());
        carregada_ = LinhaCarregada::de(*ds);
    } else {
        EdTipo->clear();
        // Two different cases: nenhuma records that the code was looked for and not found, while
        // the default value stands for no lookup, the dataset being closed.
        carregada_ = ds->active() ? LinhaCarregada::nenhuma() : LinhaCarregada();
    }
    return true;
}

void CadastroCor::EdTipoChange()
{
    if (!EdCodigo->text().trimmed().isEmpty())
        BtnGravar->setEnabled(true);
}

void CadastroCor::BtnGravarClick()
{
    if (EdTipo->text().trimmed().isEmpty()) {
        MsgErro(QStringLiteral("Tem que ser informado nome da Cor."));
        EdTipo->setFocus();
        return;
    }
    const QString codigo = EdCodigo->text();
    db::DataSet *ds = config_.dataSet;
    // True means ds is ready to take the values, which are posted here. On false this method
    // writes nothing, and the form is reset all the same.
    if (InsModDel(ds, QStringLiteral("Codigo"), codigo, QStringLiteral("A"), carregada_)) {
        ds->campo(QStringLiteral("CODIGO")).setAsString(codigo);
        ds->campo(QStringLiteral("TIPO")).setAsString(EdTipo->text().trimmed());
        ds->post();
        // The user is told what was stored before the form goes blank for the next one.
        MsgInformacao(QStringLiteral("Cor : ") + ds->campo(QStringLiteral("CODIGO")).asString() + QStringLiteral(" - ")
                      + ds->campo(QStringLiteral("TIPO")).asString() + QStringLiteral("\r\rRegistro gravado."));
    }
    FormShow();
}

void CadastroCor::DBGrid1Delete()
{
    db::DataSet *ds = config_.dataSet;
    if (!ds->active() || ds->isEmpty())
        return;
    // Taken before the question, so that the row passed on for deletion is the one named in it.
    const QString codigo = ds->campo(QStringLiteral("CODIGO")).asString();
    const QString nome = ds->campo(QStringLiteral("TIPO")).asString();
    const LinhaCarregada linha = LinhaCarregada::de(*ds);
    if (MsgSimNao(QStringLiteral("Cor : ") + codigo + QStringLiteral(" - ") + nome + QStringLiteral("\r\r")
                  + QStringLiteral("Confirma Exclusão ?")))
        InsModDel(ds, QStringLiteral("Codigo"), codigo, QStringLiteral("D"), linha);
    FormShow();
}

TFCor::TFCor(QWidget *pai) : CadastroCor(pai), ui(new Ui::TFCor)
{
    ui->setupUi(this);
    defineTabelas({QStringLiteral("COR")});
    // The false lets an empty code through, and confereCodigo then pads it to "000".
    configura({FModulePA->IBDSCor, QStringLiteral("Cor"), false});
}

TFCor::~TFCor()
{
    // Frees the Ui structure alone; the widgets are children of the form and go with it.
    delete ui;
}

} // namespace vx
