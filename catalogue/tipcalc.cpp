/*
 * Adds and deletes named types in one table, with the form logic in CadastroTipo and the table
 * chosen by the Config a derived form passes. The derived constructor runs setupUi first and
 * configura after it, since configura finds the widgets by name. Each show, save or delete ends in
 * FormShow, which reads the table again and blanks the field. The dataset is shared with other
 * forms, so its query is not kept between steps.
 */
#include "catalogue/tipcalc.h"

#include "ui_TFTipCalc.h"

#include "catalogue/catalogo_apoio.h"
#include "core/db/dataset.h"
#include "core/loc/grade_conjunto.h"
#include "core/mensagens.h"
#include "core/modulos/tfmodulepa.h"
#include "core/usecundaria_dados.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace vx {

CadastroTipo::CadastroTipo(QWidget *pai) : FormBase(pai) {}

void CadastroTipo::configura(const Config &c)
{
    const char *forma = "type register";
    config_ = c;
    EdTipo = catalogo::Filho<QLineEdit>(this, "EdTipo", forma);
    DBGrid1 = catalogo::Filho<QTableView>(this, "DBGrid1", forma);
    BtnGravar = catalogo::Filho<QPushButton>(this, "BtnGravar", forma);
    BtnAbandonar = catalogo::Filho<QPushButton>(this, "BtnAbandonar", forma);

    catalogo::CaixaAlta(EdTipo);
    GradeConjunto::liga(DBGrid1, c.dataSet, {{QStringLiteral("TIPO"), QStringLiteral("Descrição")}});
    defineBotaoAbandonar(BtnAbandonar);
    catalogo::AoApagar(DBGrid1, [this] { DBGrid1Delete(); });
    connect(EdTipo, &QLineEdit::textChanged, this, [this] { EdTipoChange(); });
    connect(BtnGravar, &QPushButton::clicked, this, [this] { BtnGravarClick(); });
    connect(BtnAbandonar, &QPushButton::clicked, this, [this] { done(Rejected); });
    // Stays off until EdTipoChange sees a name that is more than spaces.
    BtnGravar->setEnabled(false);
}

void CadastroTipo::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    FormShow();
}

void CadastroTipo::reabre()
{
    catalogo::AbreConsulta(config_.dataSet, {QStringLiteral("select * from ") + config_.tabela, QStringLiteral("where Flag <> 3"),
                                     QStringLiteral("order by Tipo")});
}

void CadastroTipo::FormShow()
{
    reabre();
    EdTipo->clear();
    BtnGravar->setEnabled(false);
    EdTipo->setFocus();
}

void CadastroTipo::EdTipoChange()
{
    BtnGravar->setEnabled(!EdTipo->text().trimmed().isEmpty());
}

void CadastroTipo::BtnGravarClick()
{
    if (EdTipo->text().trimmed().isEmpty())
        return;
    db::DataSet *ds = config_.dataSet;
    // Another form may have left the shared dataset on a different query, as EdCodProdExit in the
    // conversion forms does with a single code, so it is reopened before the append.
    reabre();
    ds->append();
    ds->campo(QStringLiteral("TIPO")).setAsString(EdTipo->text().trimmed());
    ds->post();
    // The user is told what was stored before the form goes blank for the next one.
    MsgInformacao(config_.exclusao + ds->campo(QStringLiteral("TIPO")).asString() + QStringLiteral("\r\rRegistro gravado."));
    // Reading the table again puts the new type in its place by name in the grid.
    FormShow();
}

void CadastroTipo::DBGrid1Delete()
{
    db::DataSet *ds = config_.dataSet;
    // Delete pressed in an empty or closed grid has no current row to read.
    if (!ds->active() || ds->isEmpty())
        return;
    // Code, name and row are taken before the question, so the deletion refers to the row the user
    // was asked about.
    const QString codigo = ds->campo(QStringLiteral("CODIGO")).asString();
    const QString nome = ds->campo(QStringLiteral("TIPO")).asString();
    const LinhaCarregada linha = LinhaCarregada::de(*ds);   // the type as the grid shows it
    if (MsgSimNao(config_.exclusao + nome + QStringLiteral("\r\r") + QStringLiteral("Confirma Exclusão ?")))
        InsModDel(ds, QStringLiteral("Codigo"), codigo, QStringLiteral("D"), linha);
    // Runs after a "no" as well; after a deletion the new query leaves out the row, now flagged 3.
    FormShow();
}

TFTipCalc::TFTipCalc(QWidget *pai) : CadastroTipo(pai), ui(new Ui::TFTipCalc)
{
    ui->setupUi(this);
    defineTabelas({QStringLiteral("TIPCALC")});
    configura({FModulePA->IBDSTipCalc, QStringLiteral("TipCalc"), QStringLiteral("Tipo de Calçado : ")});
}

TFTipCalc::~TFTipCalc()
{
    delete ui;
}

} // namespace vx
