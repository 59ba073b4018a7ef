/*
 * Prints the colour list and the product type list, each from a small dialog where the user picks
 * the order. The base dialog holds the whole flow: a search click opens the select on a data set
 * of FModulePA, builds the report over that same data set, previews it and resets the form. A
 * derived dialog supplies the data set, the SQL and the report object through virtual methods.
 * Both reports share one two-column layout, differing in title, source and name heading.
 */
#include "catalogue/cor_tipo_rel.h"

#include "ui_TFRelPACor.h"
#include "ui_TFRelPATipo.h"

#include "catalogue/catalogo_apoio.h"
#include "catalogue/confere_cor_tipo.h"
#include "core/controle.h"
#include "core/db/dataset.h"
#include "core/modulos/tfmodulepa.h"
#include "reporting/fontes.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

namespace vx {

using namespace rel;

namespace {

constexpr double ALTURA_TEXTO = 13;

// Code and name in two columns, a line under the column titles; nothing for no rows.
void duasColunas(TFRPadraoRel &r, db::DataSet *ds, const QString &tituloNome)
{
    // The column width is read after the column count and gap are set, as the name field is sized
    // from it: it starts at 58 and is largura - 60 wide, so it ends 2 short of the column's edge.
    // The detail fields use the same x and width as the titles to stay under them.
    r.defineColunas(2);
    r.defineEspacoColunas(5);
    r.defineImprimeVazio(false);
    r.defineFonteDados(ds);
    const double largura = r.larguraColuna();
    const QFont rotulo = FonteRelatorio(QStringLiteral("Arial"), 8, true);
    const QFont dado = FonteRelatorio(QStringLiteral("Arial"), 8);
    Banda *cab = r.criaBanda(TipoBanda::CabecalhoColuna, QStringLiteral("ColumnHeaderBand1"), 18);
    cab->moldura().base = true;
    Rotulo *c = cab->criaRotulo(QStringLiteral("QRLblCodigo"), QRectF(0, 2, 50, ALTURA_TEXTO), QStringLiteral("Código"));
    c->defineAlinhamento(Alinhamento::Centro);
    Rotulo *n = cab->criaRotulo(QStringLiteral("QRLblTipo"), QRectF(58, 2, largura - 60, ALTURA_TEXTO), tituloNome);
    for (Rotulo *l : {c, n})
        l->defineFonte(rotulo);
    Banda *det = r.criaBanda(TipoBanda::Detalhe, QStringLiteral("DetailBand1"), 16);
    CampoBD *dc = det->criaCampo(QStringLiteral("QRDBTxtCodigo"), QRectF(0, 1, 50, ALTURA_TEXTO), ds,
                                 QStringLiteral("CODIGO"));
    dc->defineAlinhamento(Alinhamento::Centro);
    CampoBD *dn = det->criaCampo(QStringLiteral("QRDBTxtTipo"), QRectF(58, 1, largura - 60, ALTURA_TEXTO), ds,
                                 QStringLiteral("TIPO"));
    for (CampoBD *e : {dc, dn})
        e->defineFonte(dado);
}

} // namespace

TFRPACor::TFRPACor(QObject *dono) : TFRPadraoRel(dono, QStringLiteral("FRPACor"))
{
    defineTitulo(QStringLiteral("Cores"));
    // With no data module the layout is built on a null source rather than through a null pointer.
    duasColunas(*this, FModulePA ? FModulePA->IBDSCor : nullptr, QStringLiteral("Cor"));
}

TFRPATipo::TFRPATipo(QObject *dono) : TFRPadraoRel(dono, QStringLiteral("FRPATipo"))
{
    defineTitulo(QStringLiteral("Tipos"));
    duasColunas(*this, FModulePA ? FModulePA->IBDSTipCalc : nullptr, QStringLiteral("Tipo"));
}

// ---------------------------------------------------------------------------------------

DialogoListaCorTipo::DialogoListaCorTipo(QWidget *pai) : FormBase(pai) {}

// Called by each derived constructor after setupUi, because findChild can find the widgets only
// once they exist.
void DialogoListaCorTipo::configura()
{
    RGrpRelPor = findChild<QGroupBox *>(QStringLiteral("RGrpRelPor"));
    BtnPesquisar = findChild<QPushButton *>(QStringLiteral("BtnPesquisar"));
    BtnAband = findChild<QPushButton *>(QStringLiteral("BtnAband"));
    defineBotaoAbandonar(BtnAband);
    connect(BtnPesquisar, &QPushButton::clicked, this, [this] { BtnPesquisarClick(); });
    connect(BtnAband, &QPushButton::clicked, this, [this] { done(Rejected); });
}

void DialogoListaCorTipo::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    FormShow();
}

// Runs at each show and again after each preview, so the order chosen goes back to option 1.
void DialogoListaCorTipo::FormShow()
{
    catalogo::DefineOpcao(RGrpRelPor, 1);
    if (auto *b = findChild<QRadioButton *>(QStringLiteral("RGrpRelPor1")))
        b->setFocus();
}

// The rows are selected before the report is built on their data set. The report is made without
// an owner, so the unique_ptr must free it.
void DialogoListaCorTipo::BtnPesquisarClick()
{
    catalogo::AbreConsulta(dataSet(), sqlRelatorio());
    std::unique_ptr<TFRPadraoRel> r(criaRelatorio());
    r->Preview(this);
    r.reset();
    FormShow();
}

TFRelPACor::TFRelPACor(QWidget *pai) : DialogoListaCorTipo(pai), ui(new Ui::TFRelPACor)
{
    ui->setupUi(this);
    configura();
}

TFRelPACor::~TFRelPACor()
{
    delete ui;
}

db::DataSet *TFRelPACor::dataSet() const
{
    return FModulePA->IBDSCor;
}

QStringList TFRelPACor::sqlRelatorio() const
{
    // Whatever the grid mode: the composite colours whenever lots are in use.
    QStringList sql = SqlCores(QString(), Controle::SimDoControle(QStringLiteral("Lote")));
    // Orders by column position in the select that SqlCores builds: option 0 sorts by the first
    // column, anything else by the second.
    sql << (catalogo::Opcao(RGrpRelPor) == 0 ? QStringLiteral("order by 1") : QStringLiteral("order by 2"));
    return sql;
}

TFRelPATipo::TFRelPATipo(QWidget *pai) : DialogoListaCorTipo(pai), ui(new Ui::TFRelPATipo)
{
    ui->setupUi(this);
    configura();
}

TFRelPATipo::~TFRelPATipo()
{
    delete ui;
}

db::DataSet *TFRelPATipo::dataSet() const
{
    return FModulePA->IBDSTipCalc;
}

QStringList TFRelPATipo::sqlRelatorio() const
{
    // Rows with Flag 3 stay out of the list; in SQL a null Flag fails this test too.
    return {QStringLiteral("select * from TipCalc"), QStringLiteral("where Flag <> 3"),
            catalogo::Opcao(RGrpRelPor) == 0 ? QStringLiteral("order by Codigo") : QStringLiteral("order by Tipo")};
}

} // namespace vx
