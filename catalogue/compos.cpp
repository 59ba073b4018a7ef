#include "catalogue/compos.h"

#include "ui_TFPACompos.h"

#include "catalogue/catalogo_apoio.h"
#include "catalogue/compos_custo.h"
#include "catalogue/compos_dados.h"
#include "catalogue/compos_relatorio.h"
#include "catalogue/confere_cor_tipo.h"
#include "catalogue/corloc.h"
#include "core/loc/grade_conjunto.h"
#include "core/mensagens.h"
#include "core/modulos/modulos.h"
#include "core/ui/campos.h"
#include "core/ui/modal.h"
#include "core/usecundaria.h"
#include "core/usecundaria_dados.h"
#include "reporting/saida_impressao.h"
#include "catalogue/tfmpcorloc.h"
#include "catalogue/tfmpprodloc.h"
#include "catalogue/tfmptipoloc.h"
#include "catalogue/tfpaprodloc.h"

#include <QApplication>
#include <QPointer>

namespace vx {

using catalogo::Dentro;
using estoque::ChaveItem;
using estoque::Material;

namespace {

db::DataSet *estoquePA() { return FModulePA->IBDSPAEstoque; }
db::DataSet *estoqueMP() { return FModuleMP->IBDSMPEstoque; }
db::DataSet *cabecalho() { return FModulePA2->IBDSPACompos; }
db::DataSet *itens() { return FModulePA2->IBDSPAComposItem; }

QString texto(db::DataSet *ds, const char *campo)
{
    return ds->campo(QLatin1String(campo)).asString();
}

Fixo valor(db::DataSet *ds, const char *campo)
{
    return ds->campo(QLatin1String(campo)).asFixo();
}

Fixo valor(const QLineEdit *ed)
{
    return ValorDoCampo(ed);
}

// The code of the header the item list belongs to (-1: none).
int composicaoDosItens()
{
    db::DataSet *i = itens();
    if (!i->active() || i->isEmpty())
        return -1;
    return i->campo(QStringLiteral("CODPACOMPOS")).asInteger();
}

} // namespace

TFPACompos::TFPACompos(QWidget *pai) : FormBase(pai), ui(new Ui::TFPACompos)
{
    ui->setupUi(this);
    configuraCampos();
    defineTabelas({QStringLiteral("PACOMPOS")});
    defineColuna(ui->IEdQtPA, QStringLiteral("PACOMPOS.QUANT"));
    defineColuna(ui->IEdQtMP, QStringLiteral("PACOMPOSITEM.QUANT"));
    defineColuna(ui->REdVrUnitMP, QStringLiteral("PACOMPOSITEM.VRUNIT"));
    defineBotaoAbandonar(ui->BtnAband);
    for (QLineEdit *ed : {ui->EdCodProdPA, ui->EdCodCorPA, ui->EdCodTipoPA, ui->EdCodProdMP})
        catalogo::CaixaAlta(ed);

    GradeConjunto::liga(ui->DBGrid1, itens(),
                        {{QStringLiteral("QUANT"), QStringLiteral("Quant.")},
                         {QStringLiteral("VRUNIT"), QStringLiteral("Vr. Unit.")},
                         {QStringLiteral("VrTotal"), QStringLiteral("Vr. Total")},
                         {QStringLiteral("CODPROD"), QStringLiteral("Cód. Produto")},
                         {QStringLiteral("PROD"), QStringLiteral("Produto")},
                         {QStringLiteral("CODCOR"), QStringLiteral("Cód. Cor")},
                         {QStringLiteral("COR"), QStringLiteral("Cor")},
                         {QStringLiteral("CODTIPO"), QStringLiteral("Cód. Tipo")},
                         {QStringLiteral("TIPO"), QStringLiteral("Tipo")}});

    // Exit rules; the finished-product fields ignore a move to "&Novo", the raw-material
    // ones also to the buttons that do not need them and to the item grid.  The codes are
    // looked up on leaving (actions); the colour and type codes and the amounts are checked.
    const QList<QWidget *> isentosPA{ui->BtnNovo};
    const QList<QWidget *> isentosMP{ui->BtnNovo, ui->BtnCalc, ui->DBGrid1};
    regra(ui->EdCodProdPA, isentosPA, [this] { return EdCodProdPAExit(); }, true);
    regra(ui->EdCodCorPA, isentosPA, [this] { return CodCorSimplesValido(ui->EdCodCorPA); }, false);
    regra(ui->EdCodCorPA, isentosPA, [this] { return EdCodCorPAExit(); }, true);
    regra(ui->EdCodTipoPA, isentosPA, [this] { return CodTipoValido(ui->EdCodTipoPA); }, false);
    regra(ui->EdCodTipoPA, isentosPA, [this] { return EdCodTipoPAExit(); }, true);
    // "Gravar" stores the header and needs no raw material: going there opens none of the
    // raw material's lists (the item is left as it stands, empty after "Acrescentar").
    const QList<QWidget *> isentosListasMP{ui->BtnNovo, ui->BtnCalc, ui->DBGrid1, ui->BtnGravar};
    regra(ui->EdCodProdMP, {ui->BtnNovo, ui->BtnListar, ui->BtnCalc, ui->DBGrid1, ui->BtnGravar},
          [this] { return EdCodProdMPExit(); }, true);
    regra(ui->EdCodCorMP, isentosMP, [this] { return InteiroOuVazio(ui->EdCodCorMP); }, false);
    regra(ui->EdCodCorMP, isentosListasMP, [this] { return EdCodCorMPExit(); }, true);
    regra(ui->EdCodTipoMP, isentosMP, [this] { return InteiroOuVazio(ui->EdCodTipoMP); }, false);
    regra(ui->EdCodTipoMP, isentosListasMP, [this] { return EdCodTipoMPExit(); }, true);
    for (QLineEdit *ed : {ui->IEdQtPA, ui->REdVrElet, ui->REdVrMaoObra, ui->REdVrOutros, ui->REdVrUnitMP, ui->IEdQtMP})
        regra(ed, isentosMP, [this, ed] { return IEdQtPAExit(ed); }, false);

    // A change of a cost enables saving and recalculating; of the raw material's value or
    // quantity, adding the item.
    for (QLineEdit *ed : {ui->REdVrElet, ui->REdVrMaoObra, ui->REdVrOutros})
        connect(ed, &QLineEdit::textChanged, this, [this] {
            ui->BtnGravar->setEnabled(true);
            ui->BtnCalc->setEnabled(true);
        });
    for (QLineEdit *ed : {ui->REdVrUnitMP, ui->IEdQtMP})
        connect(ed, &QLineEdit::textChanged, this, [this] { ui->BtnAcresc->setEnabled(true); });

    connect(ui->BtnAcresc, &QPushButton::clicked, this, [this] { BtnAcrescClick(false); });
    connect(ui->BtnGravar, &QPushButton::clicked, this, [this] { BtnAcrescClick(true); });
    connect(ui->BtnCalc, &QPushButton::clicked, this, [this] { BtnCalcClick(); });
    connect(ui->BtnEliminar, &QPushButton::clicked, this, [this] { BtnEliminarClick(); });
    connect(ui->BtnListar, &QPushButton::clicked, this, [this] { BtnListarClick(); });
    connect(ui->BtnNovo, &QPushButton::clicked, this, [this] { BtnNovoClick(); });
    connect(ui->BtnAband, &QPushButton::clicked, this, [this] { reject(); });

    // Entering the quantity, the composition panel or the raw material's quantity: steps of
    // the base form, so that what they load into the field the user reached is selected for
    // him to type over.  The panel comes first: a click from outside it straight into the
    // raw material's quantity runs both steps.
    regraEntrada(ui->PnlCompos, [this] {
        PnlComposEnter();
        if (focusWidget() == ui->IEdQtMP)
            IEdQtMPEnter();
        return true;
    });
    regraEntrada(ui->IEdQtPA, [this] {
        IEdQtPAEnter();
        return true;
    });
    regraEntrada(ui->IEdQtMP, [this] {
        IEdQtMPEnter();
        return true;
    });

    mostraRelatorio = [this](rel::TFRPadraoRel &r, bool previa) {
        if (previa)
            r.Preview(this);
        else
            rel::ImprimeAvisando(r);
    };
}

TFPACompos::~TFPACompos()
{
    delete ui;
}

void TFPACompos::regra(QWidget *campo, QList<QWidget *> isentos, std::function<bool()> f, bool acao)
{
    QList<QPointer<QWidget>> lista;
    for (QWidget *w : isentos)
        lista << w;
    auto r = [this, lista, f] {
        QWidget *destino = QApplication::focusWidget();
        for (const QPointer<QWidget> &w : lista)
            if (Dentro(w, destino))
                return true;
        return f();
    };
    if (acao)
        acaoSaida(campo, r);
    else
        regraSaida(campo, r);
}

void TFPACompos::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    FormShow();
}

ChaveItem TFPACompos::produtoDigitado() const
{
    return ChaveItem{ui->EdCodProdPA->text().trimmed(), ui->EdCodCorPA->text().trimmed(),
                     ui->EdCodTipoPA->text().trimmed()};
}

// ---------------------------------------------------------------------------------------
// Reset

void TFPACompos::FormShow()
{
    // Every finished product whatever its grid kind, without inclusion; every raw material,
    // with inclusion; no composite colours.
    TFPAProdLoc *pa = GaranteFPAProdLoc(this);
    pa->FiltraGrade = false;
    pa->PermiteIncluir = false;
    TFMPProdLoc *mp = GaranteFMPProdLoc(this);
    mp->TodasGrades = true;
    mp->PermiteIncluir = true;
    if (FCorLoc)
        FCorLoc->ComGrade = false;

    cabecalho()->close();
    itens()->close();
    limpaEdicoes();
    for (QPushButton *b : {ui->BtnAcresc, ui->BtnEliminar, ui->BtnListar, ui->BtnGravar, ui->BtnCalc})
        b->setEnabled(false);
    ui->BtnNovo->setEnabled(true);
    ui->BtnAband->setEnabled(true);
    ui->EdCodProdPA->setFocus();
}

// ---------------------------------------------------------------------------------------
// The finished product

bool TFPACompos::EdCodProdPAExit()
{
    db::DataSet *pa = estoquePA();
    if (!catalogo::AchaProdutoPA(ui->EdCodProdPA, this))
        return false;
    ui->EdCodProdPA->setText(texto(pa, "CODPROD"));
    ui->EdProdPA->setText(texto(pa, "PROD"));
    if (catalogo::HaOutraVariante(pa)) {
        ui->EdCodCorPA->clear();
        ui->EdCodTipoPA->clear();
    } else {
        ui->EdCodCorPA->setText(texto(pa, "CODCOR"));
        ui->EdCodTipoPA->setText(texto(pa, "CODTIPO"));
    }
    preencheNomesPA();
    return true;
}

// The colour and type names of the codes shown; a code that names nothing takes the focus.
void TFPACompos::preencheNomesPA()
{
    catalogo::MostraNome(ui->EdCodCorPA, ui->EdTipoCorPA, composicao::LeNomeCor);
    catalogo::MostraNome(ui->EdCodTipoPA, ui->EdTipoDescrPA, composicao::LeNomeTipo);
}

bool TFPACompos::EdCodCorPAExit()
{
    return ConfereCodCorSimples(ui->EdCodCorPA, ui->EdTipoCorPA);
}

bool TFPACompos::EdCodTipoPAExit()
{
    return ConfereCodTipo(ui->EdCodTipoPA, ui->EdTipoDescrPA);
}

bool TFPACompos::ValidaCampos(bool comQuantidade)
{
    const struct {
        QLineEdit *campo;
        const char *nome;
    } campos[] = {{ui->EdCodProdPA, "produto"}, {ui->EdCodCorPA, "cor"}, {ui->EdCodTipoPA, "tipo"}};
    for (const auto &c : campos)
        if (c.campo->text().trimmed().isEmpty()) {
            MsgErro(QStringLiteral("Tem que ser informado ") + QLatin1String(c.nome));
            c.campo->setFocus();
            return false;
        }
    if (comQuantidade && valor(ui->IEdQtPA).ehZero()) {
        MsgErro(QStringLiteral("Tem que ser informado quantidade"));
        ui->IEdQtPA->setFocus();
        return false;
    }
    return true;
}

void TFPACompos::CarregaComposicao()
{
    const ChaveItem produto = produtoDigitado();
    db::DataSet *pa = estoquePA();
    if (!estoque::EstaNoItem(pa, Material::ProdutoAcabado, produto))
        estoque::AbreItem(pa, QStringLiteral("PAEstoque"), Material::ProdutoAcabado, produto);
    if (pa->isEmpty()) {
        MsgInformacao(QStringLiteral("Não localizado produto no estoque."));
        ui->EdCodProdPA->setFocus();
        return;
    }
    ui->EdCodProdPA->setText(texto(pa, "CODPROD"));
    ui->EdProdPA->setText(texto(pa, "PROD"));
    ui->EdCodCorPA->setText(texto(pa, "CODCOR"));
    ui->EdCodTipoPA->setText(texto(pa, "CODTIPO"));
    QString nome;
    if (!composicao::LeNomeCor(ui->EdCodCorPA->text(), nome)) {
        ui->EdTipoCorPA->clear();
        ui->EdCodCorPA->setFocus();
        return;
    }
    ui->EdTipoCorPA->setText(nome);
    if (!composicao::LeNomeTipo(ui->EdCodTipoPA->text(), nome)) {
        ui->EdTipoDescrPA->clear();
        ui->EdCodTipoPA->setFocus();
        return;
    }
    ui->EdTipoDescrPA->setText(nome);

    // The stored values come in when the header is read for this product; while it stays the
    // current one the fields keep what the user has typed over them since.
    db::DataSet *cab = cabecalho();
    if (!composicao::EstaNoCabecalho(cab, produto)) {
        composicao::AbreCabecalho(cab, produto);
        if (!cab->isEmpty()) {
            ui->IEdQtPA->setText(valor(cab, "QUANT").paraTexto());
            ui->REdVrElet->setText(composicao::DuasCasas(valor(cab, "VRELET")));
            ui->REdVrMaoObra->setText(composicao::DuasCasas(valor(cab, "VRMAOOBRA")));
            ui->REdVrOutros->setText(composicao::DuasCasas(valor(cab, "VROUTROS")));
            ui->REdVrUnit->setText(composicao::DuasCasas(valor(cab, "VRUNIT")));
        }
    }
    const int codigo = cab->isEmpty() ? -1 : cab->campo(QStringLiteral("CODIGO")).asInteger();
    if (codigo >= 0 && composicaoDosItens() == codigo)
        return;
    if (codigo >= 0)
        composicao::AbreItensComposicao(itens(), codigo);
    else
        itens()->close();
    mostraCusto();
}

void TFPACompos::IEdQtPAEnter()
{
    if (ValidaCampos(false))
        CarregaComposicao();
}

void TFPACompos::PnlComposEnter()
{
    if (!ValidaCampos(true))
        return;
    CarregaComposicao();
    LimpaItem(false);
}

// ---------------------------------------------------------------------------------------
// The raw material

bool TFPACompos::EdCodProdMPExit()
{
    // The item left empty by the keyboard toward its own fields: the items are done, and
    // Tab and Enter go on to "Gravar" (to "&Novo" while there is nothing to save) past the
    // item's fields, whose lists an empty code would open, and its buttons.  A click into the
    // item, a code typed, or a move back still look the code up.
    QWidget *destino = destinoSaida();
    const bool adiante = destino == ui->EdCodCorMP || destino == ui->EdCodTipoMP || destino == ui->IEdQtMP
                         || destino == ui->BtnAcresc || destino == ui->BtnEliminar;
    if (adiante && !focoPorClique() && ui->EdCodProdMP->text().trimmed().isEmpty()
        && ui->EdCodCorMP->text().trimmed().isEmpty() && ui->EdCodTipoMP->text().trimmed().isEmpty()) {
        QPushButton *seguinte = ui->BtnGravar->isEnabled() ? ui->BtnGravar : ui->BtnNovo;
        seguinte->setFocus(Qt::TabFocusReason);
        return true;
    }
    db::DataSet *mp = estoqueMP();
    const auto abre = [mp](const QString &codigo) {
        estoque::AbreProduto(mp, QStringLiteral("MPEstoque"), Material::MateriaPrima, codigo);
    };
    if (!catalogo::AchaProduto(ui->EdCodProdMP, mp, abre, [this] { return GaranteFMPProdLoc(this); }))
        return false;
    ui->EdCodProdMP->setText(texto(mp, "CODPROD"));
    ui->EdProdMP->setText(texto(mp, "PROD"));
    if (catalogo::HaOutraVariante(mp)) {
        ui->EdCodCorMP->clear();
        ui->EdCodTipoMP->clear();
    } else {
        ui->EdCodCorMP->setText(texto(mp, "CODCOR"));
        ui->EdCodTipoMP->setText(texto(mp, "CODTIPO"));
    }
    catalogo::MostraNome(ui->EdCodCorMP, ui->EdTipoCorMP, composicao::LeNomeCorMP);
    catalogo::MostraNome(ui->EdCodTipoMP, ui->EdTipoDescrMP, composicao::LeNomeTipoMP);
    return true;
}

namespace {

// The raw-material colour or type field: an empty code or one that names nothing opens
// the list; a typed colour is written with two digits ("5" -> "05").
template <class Lista>
bool confereCodigoMP(QLineEdit *codigo, QLineEdit *nome, bool cor, Lista *lista, db::DataSet *ds)
{
    const QString t = codigo->text().trimmed();
    if (!t.isEmpty()) {
        if (!ValidaInteiro(t, true))
            return false;
        const QString normal = cor ? ZeroEsquerda(t, 2) : t;
        QString achado;
        const bool achou = cor ? composicao::LeNomeCorMP(normal, achado) : composicao::LeNomeTipoMP(normal, achado);
        if (achou) {
            codigo->setText(normal);
            nome->setText(achado);
            return true;
        }
    }
    if (ExecutaModal(*lista) != FormLoc::Escolhido || !ds->active() || ds->isEmpty())
        return false;
    codigo->setText(ds->campo(QStringLiteral("CODIGO")).asString());
    nome->setText(ds->campo(QStringLiteral("TIPO")).asString());
    return true;
}

} // namespace

bool TFPACompos::EdCodCorMPExit()
{
    return confereCodigoMP(ui->EdCodCorMP, ui->EdTipoCorMP, true, GaranteFMPCorLoc(this), FModuleMP->IBDSMPCor);
}

bool TFPACompos::EdCodTipoMPExit()
{
    return confereCodigoMP(ui->EdCodTipoMP, ui->EdTipoDescrMP, false, GaranteFMPTipoLoc(this), FModuleMP->IBDSMPTipo);
}

// The raw material named, found in stock, with its purchase value shown; false after a
// message, with the focus on the field to fix.
bool TFPACompos::confereMateriaPrima()
{
    const struct {
        QLineEdit *campo;
        const char *nome;
    } campos[] = {{ui->EdCodProdMP, "produto"}, {ui->EdCodCorMP, "cor"}, {ui->EdCodTipoMP, "tipo"}};
    for (const auto &c : campos)
        if (c.campo->text().trimmed().isEmpty()) {
            MsgErro(QStringLiteral("Tem que ser informado ") + QLatin1String(c.nome));
            c.campo->setFocus();
            return false;
        }
    const ChaveItem mp{ui->EdCodProdMP->text().trimmed(), ui->EdCodCorMP->text().trimmed(),
                       ui->EdCodTipoMP->text().trimmed()};
    db::DataSet *ds = estoqueMP();
    if (!estoque::EstaNoItem(ds, Material::MateriaPrima, mp))
        estoque::AbreItem(ds, QStringLiteral("MPEstoque"), Material::MateriaPrima, mp);
    if (ds->isEmpty()) {
        MsgErro(QStringLiteral("Matéria prima não localizada"));
        ui->EdCodProdMP->setFocus();
        return false;
    }
    ui->REdVrUnitMP->setText(composicao::DuasCasas(valor(ds, "VRCOMPRA")));
    return true;
}

void TFPACompos::IEdQtMPEnter()
{
    confereMateriaPrima();
}

bool TFPACompos::IEdQtPAExit(QLineEdit *campo)
{
    // Amount edits were already rewritten with two decimals when left.
    return ValidaReal(campo->text().trimmed(), true);
}

// ---------------------------------------------------------------------------------------
// Cost

// The cost of the item list as it stands, shown (nothing stored); needs a quantity.
void TFPACompos::mostraCusto()
{
    const Fixo quantidade = valor(ui->IEdQtPA);
    if (quantidade.ehZero())
        return;
    QList<composicao::ItemCusto> lista;
    db::DataSet *i = itens();
    if (i->active())
        for (int n = 0; n < i->recordCount(); ++n) {
            const int q = i->indiceCampo(QStringLiteral("QUANT"));
            const int v = i->indiceCampo(QStringLiteral("VRUNIT"));
            lista << composicao::ItemCusto{i->valorEm(n, q).value<Fixo>(), i->valorEm(n, v).value<Fixo>()};
        }
    const composicao::Custo c = composicao::CalculaCusto(lista, valor(ui->REdVrElet), valor(ui->REdVrMaoObra),
                                                         valor(ui->REdVrOutros), quantidade);
    ui->REdVrUnit->setText(composicao::DuasCasas(c.unitario));
    ui->REdVrTotal->setText(composicao::DuasCasas(c.total));
}

void TFPACompos::Recalcular(bool grava)
{
    if (!ValidaCampos(true))
        return;
    const ChaveItem produto = produtoDigitado();
    db::DataSet *cab = cabecalho();
    if (!composicao::EstaNoCabecalho(cab, produto))
        composicao::AbreCabecalho(cab, produto);
    // The items as stored now.
    if (!cab->isEmpty())
        composicao::AbreItensComposicao(itens(), cab->campo(QStringLiteral("CODIGO")).asInteger());
    else
        itens()->close();
    mostraCusto();
    // Without a header there is nothing to hold the unit cost yet: "Acrescentar" and
    // "Gravar" make it; until then the cost is only shown.
    if (!grava || cab->isEmpty())
        return;
    const Fixo unitario = ValorDoCampo(ui->REdVrUnit);
    cab->edit();
    cab->campo(QStringLiteral("VRUNIT")).setAsFixo(unitario);
    cab->post();
    db::DataSet *pa = estoquePA();
    estoque::AbreItem(pa, QStringLiteral("PAEstoque"), Material::ProdutoAcabado, produto);
    if (pa->isEmpty()) {
        MsgErro(QStringLiteral("Erro na localização do produto acabado no estoque.\r\r"
                               "Valor de custo não pode ser atualizado automaticamente."));
        return;
    }
    pa->edit();
    pa->campo(QStringLiteral("VRCUSTO")).setAsFixo(unitario);
    pa->post();
}

void TFPACompos::BtnCalcClick()
{
    Recalcular(true);
}

// ---------------------------------------------------------------------------------------
// Saving

void TFPACompos::CriaComposicao()
{
    const ChaveItem produto = produtoDigitado();
    db::DataSet *cab = cabecalho();
    if (!composicao::EstaNoCabecalho(cab, produto))
        composicao::AbreCabecalho(cab, produto);
    if (!cab->isEmpty())
        return;
    cab->append();
    cab->campo(QStringLiteral("CODPROD")).setAsString(produto.codProd);
    cab->campo(QStringLiteral("PROD")).setAsString(ui->EdProdPA->text());
    cab->campo(QStringLiteral("CODCOR")).setAsString(produto.codCor);
    cab->campo(QStringLiteral("CODTIPO")).setAsString(produto.codTipo);
    cab->post();
    // Read back with the code the database gave it.
    composicao::AbreCabecalho(cab, produto);
}

void TFPACompos::BtnAcrescClick(bool gravar)
{
    if (!ValidaCampos(true))
        return;
    // An item is only added for a raw material that is named and in stock.
    if (!gravar && !confereMateriaPrima())
        return;
    CriaComposicao();
    db::DataSet *cab = cabecalho();
    if (cab->isEmpty())
        return;
    const Fixo quant = valor(ui->IEdQtPA), elet = valor(ui->REdVrElet), mao = valor(ui->REdVrMaoObra),
               outros = valor(ui->REdVrOutros);
    if (valor(cab, "QUANT") != quant || valor(cab, "VRELET") != elet || valor(cab, "VRMAOOBRA") != mao
        || valor(cab, "VROUTROS") != outros) {
        cab->edit();
        cab->campo(QStringLiteral("QUANT")).setAsFixo(quant);
        cab->campo(QStringLiteral("VRELET")).setAsFixo(elet);
        cab->campo(QStringLiteral("VRMAOOBRA")).setAsFixo(mao);
        cab->campo(QStringLiteral("VROUTROS")).setAsFixo(outros);
        cab->post();
    }
    if (gravar) {
        Recalcular(true);
        FormShow();
        return;
    }

    const int codigo = cab->campo(QStringLiteral("CODIGO")).asInteger();
    db::DataSet *i = itens();
    if (composicaoDosItens() != codigo)
        composicao::AbreItensComposicao(i, codigo);
    // The raw material once per composition: its colour and type compared as the numbers
    // they are ("5" and "05" are one colour).
    const ChaveItem mp{ui->EdCodProdMP->text().trimmed(), ui->EdCodCorMP->text().trimmed(),
                       ui->EdCodTipoMP->text().trimmed()};
    bool achou = false;
    for (int n = 1; n <= i->recordCount() && !achou; ++n) {
        i->setRecNo(n);
        achou = texto(i, "CODPROD").trimmed().compare(mp.codProd, Qt::CaseInsensitive) == 0
                && estoque::MesmoCodigo(Material::MateriaPrima, texto(i, "CODCOR"), mp.codCor)
                && estoque::MesmoCodigo(Material::MateriaPrima, texto(i, "CODTIPO"), mp.codTipo);
    }
    if (achou)
        i->edit();
    else
        i->append();
    i->campo(QStringLiteral("CODPACOMPOS")).setAsInteger(codigo);
    i->campo(QStringLiteral("CODPROD")).setAsString(mp.codProd);
    i->campo(QStringLiteral("PROD")).setAsString(ui->EdProdMP->text());
    i->campo(QStringLiteral("CODCOR")).setAsString(mp.codCor);
    i->campo(QStringLiteral("CODTIPO")).setAsString(mp.codTipo);
    i->campo(QStringLiteral("QUANT")).setAsFixo(valor(ui->IEdQtMP));
    i->campo(QStringLiteral("VRUNIT")).setAsFixo(valor(ui->REdVrUnitMP));
    i->post();
    Recalcular(true);
    LimpaItem(true);
}

void TFPACompos::BtnEliminarClick()
{
    db::DataSet *i = itens();
    if (!i->active() || i->isEmpty())
        return;
    const QString pergunta = QStringLiteral("Produto : ") + texto(i, "CODPROD") + QStringLiteral(" - ") + texto(i, "PROD")
                             + QStringLiteral("\rCor : ") + texto(i, "CODCOR") + QStringLiteral(" - ") + texto(i, "COR")
                             + QStringLiteral("\rTipo : ") + texto(i, "CODTIPO") + QStringLiteral(" - ")
                             + texto(i, "TIPO") + QStringLiteral("\r\rConfirma Exclusão ?");
    if (!MsgSimNao(pergunta))
        return;
    InsModDel(i, QStringLiteral("Codigo"), texto(i, "CODIGO"), QStringLiteral("D"));
    Recalcular(true);
    LimpaItem(true);
}

void TFPACompos::LimpaItem(bool comFoco)
{
    for (QLineEdit *ed : {ui->EdCodProdMP, ui->EdProdMP, ui->EdCodCorMP, ui->EdTipoCorMP, ui->EdCodTipoMP,
                          ui->EdTipoDescrMP})
        ed->clear();
    ui->REdVrUnitMP->setText(QStringLiteral("0,00"));
    ui->IEdQtMP->setText(QStringLiteral("0"));
    ui->BtnAcresc->setEnabled(false);
    const bool temItens = itens()->active() && itens()->recordCount() > 0;
    ui->BtnEliminar->setEnabled(temItens);
    ui->BtnListar->setEnabled(temItens);
    if (comFoco)
        ui->EdCodProdMP->setFocus();
}

void TFPACompos::BtnListarClick()
{
    {
        TFRPACompos relatorio(this);
        const bool previa = MsgSimNao(QStringLiteral("Deseja fazer Preview antes da listagem?"));
        if (mostraRelatorio)
            mostraRelatorio(relatorio, previa);
    }
    if (MsgSimNao(QStringLiteral("Deseja continuar na mesma composição?")))
        ui->EdCodProdMP->setFocus();
    else
        FormShow();
}

} // namespace vx
