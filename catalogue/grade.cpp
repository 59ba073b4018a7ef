/*
 * Maintains size grids, each a code with a kind, a size series and a quantity per size. FormShow
 * lays out one column for each size name in use, and Reinicia blanks the form for the next code.
 * Leaving the code reads its row, keeps a copy in carregada_ and fills the fields. Leaving a
 * quantity renews the total. Saving reads the row again and compares it with that copy before
 * writing, so the code must have been left before a save can match.
 */
#include "catalogue/grade.h"

#include "ui_TFGrade.h"

#include "catalogue/catalogo_apoio.h"
#include "core/db/dataset.h"
#include "core/ui/campos.h"
#include "core/mensagens.h"
#include "core/modulos/tfmodulepa.h"
#include "core/usecundaria.h"
#include "core/usecundaria_dados.h"

#include <QRadioButton>
#include <QValidator>

namespace vx {

namespace {

// At most two characters typed in a quantity.  Not the edit's length limit: that would cut
// a stored quantity shown in the field ("0,5"), and saving would then store the cut value.
class DoisCaracteres : public QValidator {
public:
    using QValidator::QValidator;
    // Invalid makes the edit refuse the keystroke. Text set by the program does not pass through
    // the validator, so longer stored values still show whole.
    State validate(QString &texto, int &) const override { return texto.size() <= 2 ? Acceptable : Invalid; }
};

} // namespace

TFGrade::TFGrade(QWidget *pai) : FormBase(pai), ui(new Ui::TFGrade)
{
    ui->setupUi(this);
    defineTabelas({QStringLiteral("GRADE")});
    EdCodigo = ui->EdCodigo;
    EdTotal = ui->EdTotal;
    RGrpTipo = ui->RGrpTipo;
    RGrpTam = ui->RGrpTam;
    PnlGrade = ui->PnlGrade;
    BtnGravar = ui->BtnGravar;
    BtnExcluir = ui->BtnExcluir;
    BtnAbandonar = ui->BtnAbandonar;
    for (int i = 1; i <= catalogo::SLOTS; ++i) {
        EdQt << findChild<QLineEdit *>(QStringLiteral("EdQt%1").arg(i));
        LblITam << findChild<QLabel *>(QStringLiteral("LblITam%1").arg(i));
        LblATam << findChild<QLabel *>(QStringLiteral("LblATam%1").arg(i));
    }
    catalogo::CaixaAlta(EdCodigo);
    defineBotaoAbandonar(BtnAbandonar);
    acaoSaida(EdCodigo, [this] { return EdCodigoExit(); });
    acaoSaida(RGrpTipo, [this] { return RGrpTipoExit(); });
    for (QLineEdit *ed : EdQt) {
        // Lifts any shorter limit set on the field, leaving DoisCaracteres to restrict typing
        // alone.
        ed->setMaxLength(32767);
        ed->setValidator(new DoisCaracteres(ed));
        regraSaida(ed, [ed] { return ed->text().trimmed().isEmpty() || ValidaReal(ed->text(), true); });
        acaoSaida(ed, [this, ed] { return EdQtExit(ed); });
        // Fires for text set by the program as well, which is why Reinicia switches the button off
        // only after clearing the fields.
        connect(ed, &QLineEdit::textChanged, this, [this] { BtnGravar->setEnabled(true); });
    }
    for (QRadioButton *b : findChildren<QRadioButton *>())
        connect(b, &QRadioButton::toggled, this, [this] { BtnGravar->setEnabled(true); });
    connect(BtnGravar, &QPushButton::clicked, this, [this] { BtnGravarClick(); });
    connect(BtnExcluir, &QPushButton::clicked, this, [this] { BtnExcluirClick(); });
    connect(BtnAbandonar, &QPushButton::clicked, this, [this] { done(Rejected); });
}

TFGrade::~TFGrade()
{
    delete ui;
}

void TFGrade::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    FormShow();
}

void TFGrade::resizeEvent(QResizeEvent *e)
{
    FormBase::resizeEvent(e);
    centraPainel();
}

void TFGrade::centraPainel()
{
    // Centred in the form's client area.
    QWidget *fundo = PnlGrade->parentWidget();
    // The left edge is worked out in form coordinates, but move counts from the panel's parent, so
    // the parent's x is taken off. A form 800 wide with a panel of 600 gives 100; with the parent
    // at x 4 the panel moves to 96.
    const int esquerda = (width() - PnlGrade->width()) / 2;
    PnlGrade->move(esquerda - fundo->x(), 0);
}

void TFGrade::FormShow()
{
    const catalogo::NomesTamanho nomes = catalogo::LeNomesDosTamanhos();
    int visiveis = 0;
    const int passo = catalogo::PassoSlot(EdQt[0]);
    // Unused sizes are hidden and the used ones close up, because x follows the count of visible
    // columns and not the slot number. With a step of 40 and slots 1, 2 and 4 in use, the columns
    // stand at 4, 44 and 84.
    for (int i = 0; i < catalogo::SLOTS; ++i) {
        const bool usado = nomes.usado(i);
        EdQt[i]->setVisible(usado);
        LblITam[i]->setVisible(usado);
        LblATam[i]->setVisible(usado);
        LblITam[i]->setText(nomes.serie1.at(i));
        LblATam[i]->setText(nomes.serie2.at(i));
        if (usado) {
            const int x = 4 + passo * visiveis;
            LblITam[i]->move(x, LblITam[i]->y());
            LblATam[i]->move(x, LblATam[i]->y());
            EdQt[i]->move(x, EdQt[i]->y());
            ++visiveis;
        }
    }
    PnlGrade->resize(catalogo::LarguraPainelSlots(visiveis, passo), PnlGrade->height());
    // The form is never narrower than the panel it centres.
    PnlGrade->parentWidget()->setMinimumWidth(PnlGrade->width() + 8);
    // The panel has just changed width, and that alone brings no resize event of the form, so it
    // is centred here.
    centraPainel();
    Reinicia();
}

void TFGrade::Reinicia()
{
    // Forgets the copy of the last row, so a later save is not compared with a grid that is no
    // longer shown.
    carregada_.limpa();
    limpaEdicoes();
    EdTotal->setText(QStringLiteral("0"));
    catalogo::DefineOpcao(RGrpTipo, 0);
    catalogo::DefineOpcao(RGrpTam, 0);
    BtnGravar->setEnabled(false);
    BtnExcluir->setEnabled(false);
    EdCodigo->setFocus();
}

void TFGrade::abreGrade(const QString &codigo)
{
    // The code is free text, so AspasSql turns it into a quoted SQL literal.
    catalogo::AbreConsulta(FModulePA->IBDSGrade, {QStringLiteral("select * from Grade"), QStringLiteral("where Flag <> 3"),
                                          QStringLiteral("and Codigo = ") + AspasSql(codigo)});
}

bool TFGrade::EdCodigoExit()
{
    db::DataSet *ds = FModulePA->IBDSGrade;
    abreGrade(EdCodigo->text().trimmed());
    const bool achou = !ds->isEmpty();
    // Taken for an unknown code too: the copy then stands for no row, and the save can tell
    // whether one has appeared since.
    carregada_ = LinhaCarregada::de(*ds);
    BtnExcluir->setEnabled(achou);
    // A code not found shows what an empty row reads as: closed, series 2, no quantities.
    auto texto = [&](const QString &campo) { return achou ? ds->campo(campo).asString() : QString(); };
    catalogo::DefineOpcao(RGrpTipo, texto(QStringLiteral("ABERTA")) == QLatin1String("Sim") ? 1 : 0);
    // The two groups map in opposite ways: Sim is option 1 for ABERTA but option 0 for INF.
    // BtnGravarClick uses the same mapping, and the two places must change together.
    catalogo::DefineOpcao(RGrpTam, texto(QStringLiteral("INF")) == QLatin1String("Sim") ? 0 : 1);
    EdTotal->setText(achou ? ds->campo(QStringLiteral("QtTotal")).asFixo().paraTexto() : QString());
    for (int i = 0; i < catalogo::SLOTS; ++i)
        EdQt[i]->setText(texto(QStringLiteral("QT%1").arg(i + 1)));
    // For a known grid, focus goes to the selected kind, whose exit may clear the quantities.
    if (achou) {
        const QList<QRadioButton *> b = RGrpTipo->findChildren<QRadioButton *>();
        for (QRadioButton *r : b)
            if (r->isChecked())
                r->setFocus();
    }
    return true;
}

Fixo TFGrade::SomaQtGrade() const
{
    Fixo soma;
    // Blank fields are skipped and not converted: 2, blank and 0,5 add up to 2,5.
    for (const QLineEdit *ed : EdQt)
        if (!ed->text().trimmed().isEmpty())
            soma += ValorDoCampo(ed);
    return soma;
}

bool TFGrade::EdQtExit(QLineEdit *)
{
    // Adds up all the fields again, so correcting or emptying a quantity needs no account of its
    // old value.
    EdTotal->setText(catalogo::TextoDecimal(SomaQtGrade()));
    return true;
}

bool TFGrade::RGrpTipoExit()
{
    // Option 1 is the open grid, which keeps no quantities of its own; the texts are wiped as soon
    // as the group is left.
    if (catalogo::Opcao(RGrpTipo) == 1) {
        EdTotal->clear();
        for (QLineEdit *ed : EdQt)
            ed->clear();
    }
    return true;
}

void TFGrade::BtnGravarClick()
{
    const QString codigo = EdCodigo->text().trimmed();
    if (codigo.isEmpty()) {
        MsgErro(QStringLiteral("Tem que ser informado o código da grade."));
        EdCodigo->setFocus();
        return;
    }
    // A quantity the exit rule did not see (the click came first) is checked here.
    for (QLineEdit *ed : EdQt)
        if (!ed->text().trimmed().isEmpty() && !ValidaReal(ed->text(), false)) {
            confereRegra(ed);
            return;
        }
    db::DataSet *ds = FModulePA->IBDSGrade;
    abreGrade(codigo);
    // When the row no longer matches what was loaded, nothing is written and the form is blanked.
    if (!ConfereLinhaCarregada(ds, carregada_)) {
        Reinicia();
        return;
    }
    if (ds->isEmpty())
        ds->append();
    else
        ds->edit();
    ds->campo(QStringLiteral("CODIGO")).setAsString(codigo);
    ds->campo(QStringLiteral("ABERTA")).setAsString(catalogo::Opcao(RGrpTipo) == 1 ? QStringLiteral("Sim")
                                                                                    : QStringLiteral("Não"));
    ds->campo(QStringLiteral("INF")).setAsString(catalogo::Opcao(RGrpTam) == 0 ? QStringLiteral("Sim")
                                                                                : QStringLiteral("Não"));
    for (int i = 0; i < catalogo::SLOTS; ++i) {
        db::Campo &c = ds->campo(QStringLiteral("QT%1").arg(i + 1));
        // A blank quantity clears the column instead of storing a zero.
        if (EdQt[i]->text().trimmed().isEmpty())
            c.clear();
        else
            c.setAsFixo(ValorDoCampo(EdQt[i]));
    }
    ds->post();
    // The user is told what was stored before the form goes blank for the next one.
    MsgInformacao(QStringLiteral("Código da grade : ") + codigo + QStringLiteral("\r\rRegistro gravado."));
    Reinicia();
}

void TFGrade::BtnExcluirClick()
{
    const QString codigo = EdCodigo->text().trimmed();
    abreGrade(codigo);
    // The deletion goes by code through InsModDel, not through the open row. The form is blanked
    // after either answer.
    if (MsgSimNao(QStringLiteral("Código da grade : ") + codigo + QStringLiteral("\r\r")
                  + QStringLiteral("Confirma Exclusão ?")))
        InsModDel(FModulePA->IBDSGrade, QStringLiteral("Codigo"), codigo, QStringLiteral("D"));
    Reinicia();
}

} // namespace vx
