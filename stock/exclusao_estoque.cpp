/*
 * Runs the deletion screens for stock movements and stock rows. Two base forms hold the behaviour,
 * and the small classes at the end supply the family, the direction and the widget names of their
 * layout. A form sets its query on a dataset reached through a module object, opens it a page at a
 * time, binds it to the grid and moves its cursor as the user searches. A deletion acts on the
 * cursor row: after the user confirms, an estoque function does the work and the list is reopened
 * near the same line. ComGrade must be set before the first show, because the columns are built
 * only then.
 */
#include "stock/exclusao_estoque.h"

#include "ui_TFMDEntExc.h"
#include "ui_TFMDEstExc.h"
#include "ui_TFMDSaidaExc.h"
#include "ui_TFMPEntExc.h"
#include "ui_TFMPEstExc.h"
#include "ui_TFMPSaidaExc.h"
#include "ui_TFPAEntExc.h"
#include "ui_TFPAEstExc.h"
#include "ui_TFPASaidaExc.h"

#include "catalogue/catalogo_apoio.h"
#include "core/db/dataset.h"
#include "core/loc/grade_conjunto.h"
#include "core/mensagens.h"
#include "core/modulos/modulos.h"
#include "core/relogio.h"
#include "core/schema/catalogo.h"
#include "core/usecundaria.h"
#include "stock/form_estoque.h"
#include "stock/movimento_regras.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace vx {

using estoque::Familia;
using estoque::TextoDaColuna;

namespace {

// Rows of a movement list read at a time.
constexpr int LinhasPorLeitura = 100;

// Launch date of the cursor row for the confirmation text: 5 March 2024 gives 05/03/24. The short
// year is for display only, since the deletion goes by CODIGO.
QString dataTexto(db::DataSet *ds)
{
    return ds->campo(QStringLiteral("DTLANC")).asDate().toString(QStringLiteral("dd/MM/yy"));
}

// The slot columns' titles: the size names of the two series ("19/34"); empty for a slot
// no series names.
QStringList titulosSlots()
{
    const catalogo::NomesTamanho nomes = catalogo::LeNomesDosTamanhos();
    QStringList r;
    // The result has QtSlots entries even when slots are unnamed, so entry n is the title of
    // column QT(n+1).
    for (int n = 0; n < estoque::QtSlots; ++n)
        r << estoque::NomeTamanhoSlot(nomes.serie1.value(n), nomes.serie2.value(n));
    return r;
}

// The grid's slot columns QT1..QT15 (from primeira on) titled, shown only with the grid and
// then only when the slot has a name.
QList<ColunaGrade> colunasSlots(const QStringList &titulos)
{
    QList<ColunaGrade> c;
    // n counts from 1 to match the column names while titulos counts from 0, so QT3 takes entry 2.
    // value() gives an empty string past the end, which lets a form without ComGrade pass an empty
    // list. An untitled slot gets a single space here and is hidden later by escondeSlots.
    for (int n = 1; n <= estoque::QtSlots; ++n)
        c << ColunaGrade(QStringLiteral("QT%1").arg(n), titulos.value(n - 1).isEmpty() ? QStringLiteral(" ")
                                                                                          : titulos.value(n - 1));
    return c;
}

// Goes with colunasSlots: call it with the same titles once the grid is bound, as the columns must
// exist by then. primeira is the grid position of QT1, which equals the number of columns placed
// before it.
void escondeSlots(QTableView *g, int primeira, bool comGrade, const QStringList &titulos)
{
    for (int n = 0; n < estoque::QtSlots; ++n)
        g->setColumnHidden(primeira + n, !comGrade || titulos.value(n).isEmpty());
}

// Reopens the list on the rows that remain, on the same line (or the last), read again a
// page at a time as far as that line.
void reabre(db::DataSet *ds, int linha)
{
    // The dataset keeps the SQL the form gave it, so closing and opening runs the same query
    // again, now without the deleted row.
    ds->close();
    ds->abreGradual(LinhasPorLeitura);
    if (ds->isEmpty())
        return;
    // Record numbers count from 1. If the last of 8 rows was deleted, linha is still 8 but only 7
    // remain; recNo then differs from the number asked for and the cursor goes to the last row.
    ds->setRecNo(std::max(1, linha));
    if (ds->recNo() != std::max(1, linha))
        ds->last();
}

// The first row of ds, from 0, for which achou holds, reading on while none of the rows
// read does; -1 when none does.
int procura(db::DataSet *ds, const std::function<bool(int)> &achou)
{
    // Tests the rows already read and fetches more only when i reaches linhasLidas: with 100 rows
    // read, index 100 is the first to call buscaMais. A search with no match therefore reads the
    // list to its end. The cursor is not moved, and a closed dataset gives -1 at once.
    for (int i = 0; ds->active(); ++i) {
        if (i >= ds->linhasLidas() && !ds->buscaMais())
            break;
        if (achou(i))
            return i;
    }
    return -1;
}

// Moves ds to its first row whose column starts with the text (ignoring case); an empty
// text moves to the first row.
void vaiPara(db::DataSet *ds, const QString &texto)
{
    // The text field can change while the list is closed, as when RGrpTipoClick clears it, so this
    // must do nothing then.
    if (!ds->active() || ds->isEmpty())
        return;
    if (texto.isEmpty()) {
        ds->first();
        return;
    }
    const int indice = ds->indiceCampo(QStringLiteral("PROD"));
    const int i = procura(ds, [&](int linha) { return ds->valorEm(linha, indice).toString().startsWith(texto, Qt::CaseInsensitive); });
    // procura counts rows from 0 and setRecNo from 1, so index 4 is record 5. Without a match the
    // cursor stays where it was.
    if (i >= 0)
        ds->setRecNo(i + 1);
}

} // namespace

// ---------------------------------------------------------------------------------------
// Entries and exits

ExclusaoMovimento::ExclusaoMovimento(Familia f, bool entrada, QWidget *pai)
    : FormBase(pai), familia_(f), entrada_(entrada)
{
}

// Each derived constructor calls this after setupUi, since the widgets do not exist before that.
// The names that differ between layouts come as arguments; the radio buttons and push buttons have
// the same names in all of them.
void ExclusaoMovimento::inicia(const char *grade, const char *painel, const char *data, const char *texto)
{
    grade_ = findChild<QTableView *>(QLatin1String(grade));
    painel_ = findChild<QWidget *>(QLatin1String(painel));
    data_ = findChild<QLineEdit *>(QLatin1String(data));
    texto_ = findChild<QLineEdit *>(QLatin1String(texto));
    porData_ = findChild<QRadioButton *>(QStringLiteral("RBtnDtLanc"));
    porProduto_ = findChild<QRadioButton *>(QStringLiteral("RBtnProduto"));
    BtnExcluir = findChild<QPushButton *>(QStringLiteral("BtnExcluir"));
    auto *abandonar = findChild<QPushButton *>(QStringLiteral("BtnAbandonar"));
    // A layout that lacks one of these names fails when the form is built, rather than through a
    // null pointer in some later handler.
    if (!grade_ || !painel_ || !data_ || !texto_ || !porData_ || !porProduto_ || !BtnExcluir || !abandonar)
        throw std::logic_error("deletion form without its fields");
    configuraCampos();
    defineBotaoAbandonar(abandonar);
    catalogo::CaixaAlta(texto_);
    isentaSaida(porData_);
    isentaSaida(porProduto_);
    // The date is checked; leaving it goes to that day's row.
    regraSaida(data_, [this] { return ValidaData(data_->text(), true); });
    acaoSaida(data_, [this] { return MEdExcExit(); });
    // textChanged also fires when code changes the text, so clearing the field in RGrpTipoClick
    // reaches EdExcChange too.
    connect(texto_, &QLineEdit::textChanged, this, [this] { EdExcChange(); });
    // clicked comes from the user and not from setChecked, which is why FormShow calls
    // RGrpTipoClick itself after checking a button.
    for (QRadioButton *r : {porData_, porProduto_})
        connect(r, &QRadioButton::clicked, this, [this] { RGrpTipoClick(); });
    connect(BtnExcluir, &QPushButton::clicked, this, [this] { BtnExcluirClick(); });
    connect(abandonar, &QPushButton::clicked, this, [this] { reject(); });
    // Stays off until habilita finds an open list with rows.
    BtnExcluir->setEnabled(false);
}

// Looked up at each use, as the form does not own the dataset. The callers use the result without
// a null check, so a new Familia value needs its own case here.
db::DataSet *ExclusaoMovimento::dataSet() const
{
    switch (familia_) {
    case Familia::PA: return entrada_ ? FModulePA->IBDSPAEnt : FModulePA->IBDSPASaida;
    case Familia::MP: return entrada_ ? FModuleMP->IBDSMPEnt : FModuleMP->IBDSMPSaida;
    case Familia::MD: return entrada_ ? FModuleMD->IBDSMDEnt : FModuleMD->IBDSMDSaida;
    }
    return nullptr;
}

// Qt sends a show event each time the form appears; the flag lets FormShow run once per form
// object. It is set before the call, so a show event raised during FormShow does not start it
// again.
void ExclusaoMovimento::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    if (!mostrado_) {
        mostrado_ = true;
        FormShow();
    }
}

void ExclusaoMovimento::FormShow()
{
    // The query must be set and open before the grid is bound below, so the order choice is
    // applied first.
    porProduto_->setChecked(true);
    RGrpTipoClick();
    const bool md = familia_ == Familia::MD;
    QList<ColunaGrade> colunas;
    if (md) {
        colunas = {{QStringLiteral("DTLANC")},
                   {QStringLiteral("CODPROD"), QStringLiteral("Código")},
                   {QStringLiteral("PROD")},
                   {QStringLiteral("CODFORNEC")},
                   {QStringLiteral("FORNEC"), QStringLiteral("Fornecedor")},
                   {QStringLiteral("QUANT"), QStringLiteral("Quant.")}};
        // This family has one quantity and neither colour nor type, so it gets no slot columns and
        // ComGrade plays no part in its list.
        GradeConjunto::liga(grade_, dataSet(), colunas);
        return;
    }
    // Kept in a member because BtnExcluirClick passes the titles on to ExcluiEntrada. Without
    // ComGrade the list stays empty.
    if (ComGrade)
        titulosSlots_ = titulosSlots();
    const bool mp = familia_ == Familia::MP;
    colunas = {{QStringLiteral("DTLANC"), QStringLiteral("Dt. Lanç.")},
               {QStringLiteral("CODPROD"), QStringLiteral("Código")},
               {QStringLiteral("PROD")},
               {QStringLiteral("CODCOR"), mp && !entrada_ ? QStringLiteral("Cód.Cor") : QStringLiteral("Cód. Cor")},
               {QStringLiteral("COR")},
               {QStringLiteral("CODTIPO"), mp && !entrada_ ? QStringLiteral("Cód.Tipo") : QStringLiteral("Cód. Tipo")},
               {QStringLiteral("TIPO")}};
    if (mp && entrada_)
        colunas << ColunaGrade(QStringLiteral("CODFORNEC")) << ColunaGrade(QStringLiteral("FORNEC"), QStringLiteral("Fornecedor"));
    // Taken before the slot columns are added: 7 as a rule, 9 for raw-material entries, which have
    // the two supplier columns as well.
    const int primeira = colunas.size();
    colunas << colunasSlots(titulosSlots_);
    colunas << ColunaGrade(QStringLiteral("QtTotal"), QStringLiteral("Qt. Total"));
    GradeConjunto::liga(grade_, dataSet(), colunas);
    escondeSlots(grade_, primeira, ComGrade, titulosSlots_);
}

// Uses the same test that RGrpTipoClick uses for visibility, so focus goes to the field that is
// showing.
QLineEdit *ExclusaoMovimento::buscaEmUso() const
{
    return porData_->isChecked() ? data_ : texto_;
}

void ExclusaoMovimento::habilita()
{
    // Has to be called after each opening of the list, because a deletion may have removed its
    // last row.
    db::DataSet *ds = dataSet();
    BtnExcluir->setEnabled(ds->active() && !ds->isEmpty());
}

void ExclusaoMovimento::RGrpTipoClick()
{
    // The rows come through an index of the order's leading columns, one product name (or
    // one day's product name) at a time, each group sorted by the rest of the order (the
    // colour and type names no index gives): the list shows its first rows without reading
    // the history.
    const bool md = familia_ == Familia::MD;
    const bool porData = porData_->isChecked();
    const QString tabela = entrada_ ? estoque::TabelaEntrada(familia_) : estoque::TabelaSaida(familia_);
    // By date, a group is one day and one product name, newest day first. By product, a group is
    // the name alone, and the dates, newest first, come at the end of the full order.
    const QStringList grupo = porData ? QStringList{QStringLiteral("a.DtLanc"), QStringLiteral("a.Prod")}
                                      : QStringList{QStringLiteral("a.Prod")};
    const QString ordemGrupo = porData ? schema::OrdemIndexada(tabela, QStringLiteral("DtLanc desc, Prod")) : QStringLiteral("a.Prod");
    // b and c are the joined tables that give the colour and type names. The miscellaneous query
    // selects from a alone, so its order must not mention them.
    const QString nomes = md ? QString() : QStringLiteral(", b.Tipo, c.Tipo");
    const QString ordem = porData ? QStringLiteral("a.DtLanc desc, a.Prod") + nomes
                                  : QStringLiteral("a.Prod") + nomes + QStringLiteral(", a.DtLanc desc");
    QStringList sql;
    if (md) {
        schema::SelecaoAgrupada s;
        s.tabela = tabela;
        s.colunas = QStringLiteral("a.*");
        s.condicoes = {QStringLiteral("a.Flag <> 3")};
        s.grupo = grupo;
        s.ordemGrupo = ordemGrupo;
        s.ordem = ordem;
        sql << schema::BlocoOrdemAgrupada(s);
    } else {
        // The list holds one grid kind at a time. In SQL a null Grade meets neither of these
        // tests, so such a row would appear in neither list.
        sql << estoque::SelectComNomesAgrupado(
            tabela, familia_ == Familia::MP ? estoque::Material::MateriaPrima : estoque::Material::ProdutoAcabado,
            {ComGrade ? QStringLiteral("a.Grade = 'Sim'") : QStringLiteral("a.Grade <> 'Sim'")}, grupo, ordemGrupo, ordem, {});
    }
    db::DataSet *ds = dataSet();
    // The dataset outlives the form and this method runs at each change of order, so the old query
    // and its parameters are dropped before the new SQL goes in.
    ds->close();
    ds->limpaParametros();
    ds->setSql(sql);
    data_->setVisible(porData_->isChecked());
    texto_->setVisible(!porData_->isChecked());
    // The panel follows the field it shows: narrow for a date, wide for a product name.
    painel_->setFixedWidth(porData_->isChecked() ? 96 : 256);
    // Done while the dataset is still closed: clearing the text fires EdExcChange, which then
    // finds nothing to search. Setting today's date does not move the cursor; that search runs
    // when the field is left.
    if (porData_->isChecked())
        data_->setText(estoque::TextoData(HojeLocal()));
    else
        texto_->clear();
    ds->abreGradual(LinhasPorLeitura);
    habilita();
    buscaEmUso()->setFocus();
}

// Goes to the first row of exactly the typed day, which in date order is the top of that day's
// rows. A day without rows leaves the cursor in place, after the whole list has been read. The
// result is true either way.
bool ExclusaoMovimento::MEdExcExit()
{
    db::DataSet *ds = dataSet();
    const QDate d = estoque::DataDigitadaEm(data_);
    const int indice = ds->indiceCampo(QStringLiteral("DTLANC"));
    const int i = procura(ds, [&](int linha) { return ds->valorEm(linha, indice).toDate() == d; });
    if (i >= 0)
        ds->setRecNo(i + 1);
    return true;
}

void ExclusaoMovimento::EdExcChange()
{
    // Each change searches again from the first row, so erasing a letter can move the cursor back
    // up.
    vaiPara(dataSet(), texto_->text());
}

void ExclusaoMovimento::BtnExcluirClick()
{
    db::DataSet *ds = dataSet();
    // Handlers are public, so the state of the button is checked here too and not left to the
    // click alone.
    if (!BtnExcluir->isEnabled() || !ds->active() || ds->isEmpty())
        return;
    QString msg = QStringLiteral("Dt. Lançamento : ") + dataTexto(ds) + QStringLiteral("\rProduto : ")
                  + TextoDaColuna(ds, "CODPROD") + QStringLiteral(" - ") + TextoDaColuna(ds, "PROD");
    // The same families that list supplier columns in FormShow. A raw-material exit thus shows
    // colour and type but no supplier.
    if (familia_ == Familia::MD || (familia_ == Familia::MP && entrada_))
        msg += QStringLiteral("\rFornecedor : ") + TextoDaColuna(ds, "CODFORNEC") + QStringLiteral(" - ") + TextoDaColuna(ds, "FORNEC");
    if (familia_ != Familia::MD)
        msg += QStringLiteral("\rCor : ") + TextoDaColuna(ds, "CODCOR") + QStringLiteral(" - ") + TextoDaColuna(ds, "COR")
               + QStringLiteral("\rTipo : ") + TextoDaColuna(ds, "CODTIPO") + QStringLiteral(" - ") + TextoDaColuna(ds, "TIPO");
    msg += QStringLiteral("\r\rConfirma Exclusão ?");
    if (!MsgSimNao(msg)) {
        buscaEmUso()->setFocus();
        return;
    }
    // Both are read before the deletion, while the cursor is still on the confirmed row: codigo
    // tells which row to delete, linha where to return to in the reopened list.
    const int codigo = ds->campo(QStringLiteral("CODIGO")).asInteger();
    const int linha = ds->recNo();
    if (entrada_)
        MostraResultado(estoque::ExcluiEntrada(familia_, codigo, ComGrade, titulosSlots_));
    else
        MostraResultado(estoque::ExcluiSaida(familia_, codigo));
    // Runs whether or not the deletion was accepted, so the list shows the rows as they now stand.
    reabre(ds, linha);
    habilita();
    buscaEmUso()->setFocus();
}

// ---------------------------------------------------------------------------------------
// Stock rows

ExclusaoEstoque::ExclusaoEstoque(Familia f, QWidget *pai) : FormBase(pai), familia_(f) {}

// Works like ExclusaoMovimento::inicia and must also follow setupUi. Only the grid's name varies
// here, and the cancel button is called BtnAband, not BtnAbandonar.
void ExclusaoEstoque::inicia(const char *grade)
{
    grade_ = findChild<QTableView *>(QLatin1String(grade));
    EdExc = findChild<QLineEdit *>(QStringLiteral("EdExc"));
    BtnExcluir = findChild<QPushButton *>(QStringLiteral("BtnExcluir"));
    auto *abandonar = findChild<QPushButton *>(QStringLiteral("BtnAband"));
    if (!grade_ || !EdExc || !BtnExcluir || !abandonar)
        throw std::logic_error("stock deletion form without its fields");
    defineBotaoAbandonar(abandonar);
    catalogo::CaixaAlta(EdExc);
    connect(EdExc, &QLineEdit::textChanged, this, [this] { EdExcChange(); });
    connect(BtnExcluir, &QPushButton::clicked, this, [this] { BtnExcluirClick(); });
    connect(abandonar, &QPushButton::clicked, this, [this] { reject(); });
    BtnExcluir->setEnabled(false);
}

db::DataSet *ExclusaoEstoque::dataSet() const
{
    switch (familia_) {
    case Familia::PA: return FModulePA->IBDSPAEstoque;
    case Familia::MP: return FModuleMP->IBDSMPEstoque;
    case Familia::MD: return FModuleMD->IBDSMDEstoque;
    }
    return nullptr;
}

// Runs FormShow once, on the first show, as in ExclusaoMovimento.
void ExclusaoEstoque::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    if (!mostrado_) {
        mostrado_ = true;
        FormShow();
    }
}

void ExclusaoEstoque::habilita()
{
    db::DataSet *ds = dataSet();
    BtnExcluir->setEnabled(ds->active() && !ds->isEmpty());
}

// Sets the query for the life of the form: there is no choice of order here, so later searches
// only move the cursor and a deletion only reopens the same SQL.
void ExclusaoEstoque::FormShow()
{
    db::DataSet *ds = dataSet();
    ds->close();
    ds->limpaParametros();
    QList<ColunaGrade> colunas;
    if (familia_ == Familia::MD) {
        ds->setSql(QStringList{QStringLiteral("select * from MDEstoque"), QStringLiteral("where Flag <> 3"),
                               QStringLiteral("order by Prod")});
        ds->abreGradual(LinhasPorLeitura);
        colunas = {{QStringLiteral("CODPROD"), QStringLiteral("Código")},
                   {QStringLiteral("PROD")},
                   {QStringLiteral("CODFORNEC")},
                   {QStringLiteral("FORNEC")},
                   {QStringLiteral("QUANT"), QStringLiteral("Quant.")}};
        GradeConjunto::liga(grade_, ds, colunas);
    } else {
        // Local, unlike in the movement forms, since ExcluiEstoque takes no titles.
        const QStringList titulos = ComGrade ? titulosSlots() : QStringList();
        const bool mp = familia_ == Familia::MP;
        QStringList sql = estoque::SelectComNomes(estoque::TabelaEstoque(familia_),
                                                  mp ? estoque::Material::MateriaPrima
                                                     : estoque::Material::ProdutoAcabado);
        // These lines continue the where clause that SelectComNomes ends with, hence the leading
        // "and".
        sql << (ComGrade ? QStringLiteral("and a.Grade = 'Sim'") : QStringLiteral("and a.Grade <> 'Sim'"))
            << QStringLiteral("order by a.Prod");
        ds->setSql(sql);
        ds->abreGradual(LinhasPorLeitura);
        colunas << ColunaGrade(QStringLiteral("CODPROD"), QStringLiteral("Código"));
        // Raw material lists the colour and type codes, finished product their names. The
        // confirmation gives both for either family, as it reads the dataset and not the grid.
        if (mp)
            colunas << ColunaGrade(QStringLiteral("CODCOR"), QStringLiteral("Cód.Cor"))
                    << ColunaGrade(QStringLiteral("CODTIPO"), QStringLiteral("Cód.Tipo"));
        else
            colunas << ColunaGrade(QStringLiteral("COR")) << ColunaGrade(QStringLiteral("TIPO"));
        colunas << ColunaGrade(QStringLiteral("PROD"));
        // 4 for both families: the product code, two colour and type columns, and the product
        // name.
        const int primeira = colunas.size();
        colunas << colunasSlots(titulos) << ColunaGrade(QStringLiteral("QtTotal"), QStringLiteral("Qt. Total"));
        GradeConjunto::liga(grade_, ds, colunas);
        escondeSlots(grade_, primeira, ComGrade, titulos);
    }
    habilita();
    EdExc->setFocus();
}

void ExclusaoEstoque::EdExcChange()
{
    vaiPara(dataSet(), EdExc->text());
}

void ExclusaoEstoque::BtnExcluirClick()
{
    db::DataSet *ds = dataSet();
    if (!BtnExcluir->isEnabled() || !ds->active() || ds->isEmpty())
        return;
    // A stock row is identified by its codes and not by CODIGO: product and supplier for
    // miscellaneous material, product, colour and type for the others. The fields that do not
    // apply are left as ItemEstoque sets them up.
    estoque::ItemEstoque it;
    it.codProd = TextoDaColuna(ds, "CODPROD");
    QString item = QStringLiteral("Produto : ") + TextoDaColuna(ds, "CODPROD") + QStringLiteral(" - ") + TextoDaColuna(ds, "PROD");
    if (familia_ == Familia::MD) {
        it.codFornec = TextoDaColuna(ds, "CODFORNEC");
        item += QStringLiteral("\rFornecedor : ") + TextoDaColuna(ds, "CODFORNEC") + QStringLiteral(" - ") + TextoDaColuna(ds, "FORNEC");
    } else {
        it.codCor = TextoDaColuna(ds, "CODCOR");
        it.codTipo = TextoDaColuna(ds, "CODTIPO");
        item += QStringLiteral("\rCor : ") + TextoDaColuna(ds, "CODCOR") + QStringLiteral(" - ") + TextoDaColuna(ds, "COR")
                + QStringLiteral("\rTipo : ") + TextoDaColuna(ds, "CODTIPO") + QStringLiteral(" - ") + TextoDaColuna(ds, "TIPO");
    }
    // The second question is asked only after a Yes to the first. A No to either leaves the row
    // and the list untouched and just returns the focus.
    if (MsgSimNao(item + QStringLiteral("\r\rConfirma Exclusão ?"))
        && MsgSimNao(QStringLiteral("Atenção!!!\r\rVocê está preste a excluir definitivamente do estoque o produto "
                                    "abaixo:\r\r")
                         + item + QStringLiteral("\r\rDeseja continuar?"),
                     TipoMsg::Cuidado)) {
        const int linha = ds->recNo();
        MostraResultado(estoque::ExcluiEstoque(familia_, it));
        reabre(ds, linha);
        habilita();
    }
    EdExc->setFocus();
}

// ---------------------------------------------------------------------------------------

TFPAEntExc::TFPAEntExc(QWidget *pai) : ExclusaoMovimento(Familia::PA, true, pai), ui(new Ui::TFPAEntExc)
{
    // The base constructor has finished before ui exists, so the widget lookup cannot happen
    // there. setupUi creates the widgets and inicia then finds them by name; in the other order
    // inicia would throw.
    ui->setupUi(this);
    inicia("DBGrid1", "PnlEntExc", "MEdEntExc", "EdEntExc");
}

TFPAEntExc::~TFPAEntExc()
{
    // Frees only the generated holder of pointers. The widgets are children of the form and are
    // destroyed by the QWidget base.
    delete ui;
}

TFMPEntExc::TFMPEntExc(QWidget *pai) : ExclusaoMovimento(Familia::MP, true, pai), ui(new Ui::TFMPEntExc)
{
    ui->setupUi(this);
    inicia("DBGrdMP", "PnlEntExc", "MEdEntExc", "EdEntExc");
}

TFMPEntExc::~TFMPEntExc()
{
    delete ui;
}

TFMDEntExc::TFMDEntExc(QWidget *pai) : ExclusaoMovimento(Familia::MD, true, pai), ui(new Ui::TFMDEntExc)
{
    ui->setupUi(this);
    inicia("DBGrdMD", "PnlEntExc", "MEdEntExc", "EdEntExc");
}

TFMDEntExc::~TFMDEntExc()
{
    delete ui;
}

// Passing false selects the exit rows. The exit layouts have Saida where the entry layouts have
// Ent in the panel and search field names, while the grid names stay the same per family.
TFPASaidaExc::TFPASaidaExc(QWidget *pai) : ExclusaoMovimento(Familia::PA, false, pai), ui(new Ui::TFPASaidaExc)
{
    ui->setupUi(this);
    inicia("DBGrid1", "PnlSaidaExc", "MEdSaidaExc", "EdSaidaExc");
}

TFPASaidaExc::~TFPASaidaExc()
{
    delete ui;
}

TFMPSaidaExc::TFMPSaidaExc(QWidget *pai) : ExclusaoMovimento(Familia::MP, false, pai), ui(new Ui::TFMPSaidaExc)
{
    ui->setupUi(this);
    inicia("DBGrdMP", "PnlSaidaExc", "MEdSaidaExc", "EdSaidaExc");
}

TFMPSaidaExc::~TFMPSaidaExc()
{
    delete ui;
}

TFMDSaidaExc::TFMDSaidaExc(QWidget *pai) : ExclusaoMovimento(Familia::MD, false, pai), ui(new Ui::TFMDSaidaExc)
{
    ui->setupUi(this);
    inicia("DBGrdMD", "PnlSaidaExc", "MEdSaidaExc", "EdSaidaExc");
}

TFMDSaidaExc::~TFMDSaidaExc()
{
    delete ui;
}

TFPAEstExc::TFPAEstExc(QWidget *pai) : ExclusaoEstoque(Familia::PA, pai), ui(new Ui::TFPAEstExc)
{
    ui->setupUi(this);
    inicia("DBGrid1");
}

TFPAEstExc::~TFPAEstExc()
{
    delete ui;
}

TFMPEstExc::TFMPEstExc(QWidget *pai) : ExclusaoEstoque(Familia::MP, pai), ui(new Ui::TFMPEstExc)
{
    ui->setupUi(this);
    inicia("DBGrdMP");
}

TFMPEstExc::~TFMPEstExc()
{
    delete ui;
}

// ComGrade has no effect on this form: FormShow takes the miscellaneous branch before looking at
// it, and the deletion does not use it.
TFMDEstExc::TFMDEstExc(QWidget *pai) : ExclusaoEstoque(Familia::MD, pai), ui(new Ui::TFMDEstExc)
{
    ui->setupUi(this);
    inicia("DBGrdMD");
}

TFMDEstExc::~TFMDEstExc()
{
    delete ui;
}

} // namespace vx
