/*
 * Registers units that convert to a standard unit, one row per unit name. Leaving the name field
 * checks the name, then looks it up in the open grid dataset and loads the row found into the
 * other fields. The row seen at that moment is kept in carregada_ and handed to InsModDel when the
 * user saves. Saving and deleting both end in Reinicia, which blanks the form and drops that row.
 */
#include "catalogue/unid.h"

#include "ui_TFUnid.h"

#include "catalogue/catalogo_apoio.h"
#include "core/db/dataset.h"
#include "core/loc/grade_conjunto.h"
#include "core/mensagens.h"
#include "core/modulos/tfmodulesif.h"
#include "core/ui/campos.h"
#include "core/usecundaria.h"
#include "core/usecundaria_dados.h"

#include <QApplication>
#include <QComboBox>
#include <QRadioButton>

namespace vx {

TFUnid::TFUnid(QWidget *pai) : FormBase(pai), ui(new Ui::TFUnid)
{
    ui->setupUi(this);
    defineTabelas({QStringLiteral("UNID")});
    EdUnid = ui->EdUnid;
    CBoxUnid = ui->CBoxUnid;
    RGrpSubmult = ui->RGrpSubmult;
    EdValor = ui->EdValor;
    DBGrid1 = ui->DBGrid1;
    BtnGravar = ui->BtnGravar;
    BtnAband = ui->BtnAband;

    catalogo::CaixaAlta(EdUnid);
    EdValor->setValidator(new ValidadorNumerico(EdValor));
    GradeConjunto::liga(DBGrid1, FModuleSif->IBDSUnid,
                        {{QStringLiteral("UNID")}, {QStringLiteral("PADRAO")}, {QStringLiteral("SUBMULT")},
                         {QStringLiteral("VALOR")}});
    defineBotaoAbandonar(BtnAband);
    // Towards the grid (a double click there fills the unit) nothing is checked.
    auto paraGrade = [this] {
        // During an exit the focus widget is already the destination. The ancestor test covers
        // focus on a child widget of the grid.
        const QWidget *foco = QApplication::focusWidget();
        return foco && (foco == DBGrid1 || DBGrid1->isAncestorOf(foco));
    };
    // When paraGrade is true the || stops there: the name is neither checked nor looked up, so an
    // empty field raises no message on the way to the grid.
    regraSaida(EdUnid, [this, paraGrade] { return paraGrade() || confereUnid(); });
    acaoSaida(EdUnid, [this, paraGrade] { return paraGrade() || EdUnidExit(); });
    defineFaixa(EdValor);
    regraSaida(EdValor, [this] { return EdValorExit(); });
    connect(EdUnid, &QLineEdit::textChanged, this, [this] { BtnGravar->setEnabled(true); });
    connect(EdValor, &QLineEdit::textChanged, this, [this] { BtnGravar->setEnabled(true); });
    connect(CBoxUnid, &QComboBox::currentIndexChanged, this, [this] { BtnGravar->setEnabled(true); });
    for (QRadioButton *b : RGrpSubmult->findChildren<QRadioButton *>())
        connect(b, &QRadioButton::toggled, this, [this] { BtnGravar->setEnabled(true); });
    catalogo::AoDuploClique(DBGrid1, [this] { DBGrid1DblClick(); });
    catalogo::AoApagar(DBGrid1, [this] { DBGrid1Delete(); });
    connect(BtnGravar, &QPushButton::clicked, this, [this] { BtnGravarClick(); });
    connect(BtnAband, &QPushButton::clicked, this, [this] { done(Rejected); });
}

TFUnid::~TFUnid()
{
    delete ui;
}

void TFUnid::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    FormShow();
}

void TFUnid::abre()
{
    catalogo::AbreConsulta(FModuleSif->IBDSUnid,
                   {QStringLiteral("select * from Unid"), QStringLiteral("where Flag <> 3"), QStringLiteral("order by Unid")});
}

void TFUnid::FormShow()
{
    abre();
    Reinicia();
}

void TFUnid::Reinicia()
{
    // The row kept for the previous unit must not be compared with the next one saved.
    carregada_.limpa();
    EdUnid->clear();
    CBoxUnid->setCurrentIndex(-1);
    catalogo::DefineOpcao(RGrpSubmult, 0);
    // A zero value is refused by BtnGravarClick, so a new unit needs a value typed over this one.
    EdValor->setText(QStringLiteral("0,0000"));
    // Must follow the field changes above, because their change signals enable the button.
    BtnGravar->setEnabled(false);
    EdUnid->setFocus();
}

// False refuses the exit. An empty name and the name of a standard unit are both refused, each
// with its own message.
bool TFUnid::confereUnid()
{
    const QString unid = EdUnid->text().trimmed();
    if (unid.isEmpty()) {
        MsgCuidado(QStringLiteral("Tem que ser informado a nova unidade"));
        return false;
    }
    if (TFModuleSif::UnidadePadrao(unid)) {
        MsgErro(QStringLiteral("Já existe unidade padrão com descrição informada na nova unidade"));
        return false;
    }
    return true;
}

// Loads the unit if it is already registered, so that saving alters it; the search ignores case.
// For an unknown name the other fields keep what they hold.
bool TFUnid::EdUnidExit()
{
    const QString unid = EdUnid->text().trimmed();
    db::DataSet *ds = FModuleSif->IBDSUnid;
    if (ds->active() && ds->locate(QStringLiteral("Unid"), {unid}, db::LocSemCaixa)) {
        // A standard unit that the combo box does not offer gives index -1, which BtnGravarClick
        // then reports as missing.
        CBoxUnid->setCurrentIndex(CBoxUnid->findText(ds->campo(QStringLiteral("PADRAO")).asString()));
        // Option 0 is "Sim"; a stored text other than "Sim" selects option 1.
        catalogo::DefineOpcao(RGrpSubmult, ds->campo(QStringLiteral("SUBMULT")).asString() == QLatin1String("Sim") ? 0 : 1);
        EdValor->setText(ds->campo(QStringLiteral("VALOR")).asFixo().paraTexto(4));
        carregada_ = LinhaCarregada::de(*ds);
    } else {
        // Two different cases: with the dataset open, the search proved there is no such row; with
        // it closed nothing was looked up, so an empty LinhaCarregada is kept.
        carregada_ = ds->active() ? LinhaCarregada::nenhuma() : LinhaCarregada();
    }
    return true;
}

bool TFUnid::EdValorExit()
{
    return RegravaValor(EdValor, 4);
}

void TFUnid::BtnGravarClick()
{
    const QString unid = EdUnid->text().trimmed();
    // An empty field gives nullopt, which the table below treats like zero.
    const std::optional<Fixo> valor =
        EdValor->text().trimmed().isEmpty() ? std::nullopt : ValorDigitado(EdValor->text());
    struct Falta {
        bool falta;
        const char *nome;
        QWidget *campo;
    } faltas[] = {
        {unid.isEmpty(), "nova unidade", EdUnid},
        {CBoxUnid->currentIndex() < 0, "unidade padrão", CBoxUnid},
        {catalogo::Opcao(RGrpSubmult) < 0, "submúltiplo", RGrpSubmult},
        {!valor || valor->ehZero(), "valor da correção", EdValor},
    };
    // Reports the first gap in table order and stops. With a name typed, no standard unit chosen
    // and the value at 0,0000, the user hears about "unidade padrão" and the focus goes there; the
    // value is reported at the next try.
    for (const Falta &f : faltas)
        if (f.falta) {
            MsgErro(QStringLiteral("Tem que ser informado ") + QString::fromUtf8(f.nome));
            f.campo->setFocus();
            return;
        }
    // A click can come before the unit's field is left: a standard unit is never stored.
    if (TFModuleSif::UnidadePadrao(unid)) {
        MsgErro(QStringLiteral("Já existe unidade padrão com descrição informada na nova unidade"));
        EdUnid->setFocus();
        return;
    }
    db::DataSet *ds = FModuleSif->IBDSUnid;
    // The fields are written and posted only when InsModDel returns true. On false nothing is
    // stored here, and the form is blanked all the same.
    if (InsModDel(ds, QStringLiteral("Unid"), unid, QStringLiteral("A"), carregada_)) {
        ds->campo(QStringLiteral("UNID")).setAsString(unid);
        ds->campo(QStringLiteral("PADRAO")).setAsString(CBoxUnid->currentText());
        ds->campo(QStringLiteral("SUBMULT")).setAsString(catalogo::Opcao(RGrpSubmult) == 0 ? QStringLiteral("Sim")
                                                                                          : QStringLiteral("Não"));
        // The dereference holds because the loop above has already returned for an empty value.
        ds->campo(QStringLiteral("VALOR")).setAsFixo(*valor);
        ds->post();
        // The user is told what was stored before the form goes blank for the next one.
        MsgInformacao(QStringLiteral("Nova Unidade : ") + unid + QStringLiteral("\r\rRegistro gravado."));
    }
    Reinicia();
}

void TFUnid::DBGrid1DblClick()
{
    db::DataSet *ds = FModuleSif->IBDSUnid;
    if (!ds->active() || ds->isEmpty())
        return;
    // Fills the name alone. The rest of the row is loaded by EdUnidExit when the field is left,
    // which is why the focus is put there.
    EdUnid->setText(ds->campo(QStringLiteral("UNID")).asString());
    EdUnid->setFocus();
}

void TFUnid::DBGrid1Delete()
{
    db::DataSet *ds = FModuleSif->IBDSUnid;
    if (!ds->active() || ds->isEmpty())
        return;
    // Name and row are read before the question, while the cursor is on the row the user chose.
    const QString unid = ds->campo(QStringLiteral("UNID")).asString();
    const LinhaCarregada linha = LinhaCarregada::de(*ds);   // the unit as the grid shows it
    if (MsgSimNao(QStringLiteral("Nova Unidade : ") + unid + QStringLiteral("\r\r") + QStringLiteral("Confirma Exclusão ?")))
        InsModDel(ds, QStringLiteral("Unid"), unid, QStringLiteral("D"), linha);
    // Without a new query the grid would still show the deleted unit.
    abre();
    Reinicia();
}

} // namespace vx
