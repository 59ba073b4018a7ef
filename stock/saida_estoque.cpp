#include "stock/saida_estoque.h"

#include "ui_TFMDSaidaInc.h"
#include "ui_TFMPSaidaInc.h"
#include "ui_TFPASaidaInc.h"

#include "catalogue/catalogo_apoio.h"
#include "catalogue/compos_dados.h"
#include "catalogue/confere_cor_tipo.h"
#include "catalogue/corloc.h"
#include "core/db/dataset.h"
#include "core/loc/formloc.h"
#include "core/mensagens.h"
#include "core/modulos/modulos.h"
#include "core/ui/campos.h"
#include "core/ui/modal.h"
#include "core/usecundaria.h"
#include "stock/form_estoque.h"
#include "stock/tfmdprodloc.h"
#include "stock/tfmpprodloc.h"
#include "stock/tfpaprodloc.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <stdexcept>

namespace vx {

using estoque::Familia;

namespace {

QString texto(db::DataSet *ds, const char *c)
{
    return ds->campo(QLatin1String(c)).asString();
}

estoque::Material materialDe(Familia f)
{
    return f == Familia::MP ? estoque::Material::MateriaPrima : estoque::Material::ProdutoAcabado;
}

} // namespace

SaidaEstoque::SaidaEstoque(Familia f, QWidget *pai) : FormBase(pai), familia_(f) {}

template <class W>
W *SaidaEstoque::w(const char *nome) const
{
    return findChild<W *>(QLatin1String(nome));
}

void SaidaEstoque::inicia()
{
    const bool md = familia_ == Familia::MD;
    MEdDtLanc = w("MEdDtLanc");
    EdCodProd = w("EdCodProd");
    EdProd = w("EdProd");
    EdCodCor = w("EdCodCor");
    EdNomeCor = w("EdTipoCor");
    EdCodTipo = w("EdCodTipo");
    EdNomeTipo = familia_ == Familia::PA ? w("EdTipCalc") : w("EdTipo");
    EdCodFornec = w("EdCodFornec");
    EdFornec = w("EdFornec");
    ChBoxPJ = w<QCheckBox>("ChBoxPJ");
    IEdQt = md ? w("IEdQuant") : w("IEdQt");
    BtnGravar = w<QPushButton>("BtnGravar");
    auto *abandonar = familia_ == Familia::PA ? w<QPushButton>("BtnAbandonar") : w<QPushButton>("BtnAband");
    if (!MEdDtLanc || !EdCodProd || !IEdQt || !BtnGravar || !abandonar)
        throw std::logic_error("stock exit form without its fields");
    if (!md)
        slots_ = estoque::edicoesSlots(this);
    // The item's data are shown, not typed.
    w<QWidget>("PnlDados")->setEnabled(false);
    EdProd->setReadOnly(true);

    configuraCampos();
    defineBotaoAbandonar(abandonar);
    for (QLineEdit *ed : {EdCodProd, EdCodCor})
        if (ed)
            catalogo::caixaAlta(ed);
    for (QLineEdit *ed : slots_)
        ed->setValidator(new ValidadorNumerico(ed));

    regraSaida(MEdDtLanc, [this] { return MEdDtLancExit(); });
    regraSaida(EdCodProd, [this] { return EdCodProdExit(); });
    if (!md) {
        regraSaida(EdCodCor, [this] { return EdCodCorExit(); });
        regraSaida(EdCodTipo, [this] { return EdCodTipoExit(); });
    }
    if (EdCodFornec)
        regraSaida(EdCodFornec, [this] { return EdCodFornecExit(); });
    regraSaida(IEdQt, [this] { return IEdQtExit(); });
    for (QLineEdit *ed : slots_)
        regraSaida(ed, [this, ed] { return EdQt1Exit(ed); });

    QList<QLineEdit *> quantidades = slots_;
    quantidades << IEdQt;
    if (familia_ == Familia::MP)
        quantidades << w<QWidget>("PnlDados")->findChildren<QLineEdit *>();
    for (QLineEdit *ed : quantidades)
        connect(ed, &QLineEdit::textChanged, this, [this] {
            if (!EdCodProd->text().trimmed().isEmpty())
                BtnGravar->setEnabled(true);
        });
    QList<QWidget *> paineis{w<QWidget>("PnlQuant")};
    if (!md)
        paineis << w<QWidget>("PnlQtSemGrade");
    estoque::aoEntrarPaineis(this, paineis, [this] { PnlQuantEnter(); });
    connect(BtnGravar, &QPushButton::clicked, this, [this] { BtnGravarClick(); });
    connect(abandonar, &QPushButton::clicked, this, [this] { reject(); });
    BtnGravar->setEnabled(false);
}

void SaidaEstoque::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    FormShow();
}

db::DataSet *SaidaEstoque::estoque() const
{
    switch (familia_) {
    case Familia::PA: return FModulePA->IBDSPAEstoque;
    case Familia::MP: return FModuleMP->IBDSMPEstoque;
    case Familia::MD: return FModuleMD->IBDSMDEstoque;
    }
    return nullptr;
}

void SaidaEstoque::FormShow()
{
    switch (familia_) {
    case Familia::PA: {
        if (FCorLoc)
            FCorLoc->ComGrade = false;
        TFPAProdLoc *l = garanteFPAProdLoc(this);
        l->ComGrade = ComGrade;
        l->FiltraGrade = true;
        l->PermiteIncluir = false;
        break;
    }
    case Familia::MP: {
        TFMPProdLoc *l = garanteFMPProdLoc(this);
        l->ComGrade = ComGrade;
        l->TodasGrades = false;
        l->PermiteIncluir = false;
        break;
    }
    case Familia::MD:
        garanteFMDProdLoc(this)->PermiteIncluir = false;
        break;
    }
    estoque::preencheListas(this);
    if (familia_ != Familia::MD) {
        w<QWidget>("PnlQtSemGrade")->setVisible(!ComGrade);
        w<QWidget>("PnlQuant")->setVisible(ComGrade);
        if (ComGrade)
            nomesSlots_ = estoque::montaSlots(this, w<QWidget>("PnlQuant"));
    }
    LimpaCampos();
}

void SaidaEstoque::LimpaCampos()
{
    estoque::limpaCampos(this, BtnGravar);
    BtnGravar->setEnabled(false);
}

QLineEdit *SaidaEstoque::primeiraQuantidade() const
{
    if (familia_ != Familia::MD && ComGrade)
        for (QLineEdit *ed : slots_)
            if (!ed->isHidden())
                return ed;
    return IEdQt;
}

// ---------------------------------------------------------------------------------------
// Fields

bool SaidaEstoque::MEdDtLancExit()
{
    return !DataFutura(MEdDtLanc->text(), true);
}

bool SaidaEstoque::escolheNaLista()
{
    FormLoc *lista = nullptr;
    switch (familia_) {
    case Familia::PA: lista = garanteFPAProdLoc(this); break;
    case Familia::MP: lista = garanteFMPProdLoc(this); break;
    case Familia::MD: lista = garanteFMDProdLoc(this); break;
    }
    db::DataSet *ds = estoque();
    return ExecutaModal(*lista) == FormLoc::Escolhido && ds->active() && !ds->isEmpty();
}

void SaidaEstoque::mostraNomes()
{
    if (familia_ == Familia::MD)
        return;
    const bool pa = familia_ == Familia::PA;
    catalogo::mostraNome(EdCodCor, EdNomeCor, pa ? composicao::leNomeCor : composicao::leNomeCorMP);
    if (!EdCodCor->text().trimmed().isEmpty() && EdNomeCor->text().isEmpty())
        return;
    catalogo::mostraNome(EdCodTipo, EdNomeTipo, pa ? composicao::leNomeTipo : composicao::leNomeTipoMP);
}

bool SaidaEstoque::EdCodProdExit()
{
    db::DataSet *ds = estoque();
    const QString t = EdCodProd->text().trimmed();
    bool escolhido = false;
    if (!t.isEmpty()) {
        if (familia_ == Familia::MD) {
            ds->close();
            ds->limpaParametros();
            ds->setSql(QStringList{QStringLiteral("select * from MDEstoque"), QStringLiteral("where Flag <> 3"),
                                   QStringLiteral("and CodProd = cast(:CODPROD as varchar(60))")});
            ds->setParametro(QStringLiteral("CODPROD"), t);
            ds->open();
        } else {
            estoque::abreProduto(ds, estoque::tabelaEstoque(familia_), materialDe(familia_), t);
        }
    }
    if (t.isEmpty() || ds->isEmpty()) {
        if (!escolheNaLista())
            return false;
        escolhido = true;
    }
    EdCodProd->setText(texto(ds, "CODPROD"));
    EdProd->setText(texto(ds, "PROD"));
    const bool umaLinha = ds->recordCount() == 1;
    if (familia_ == Familia::MD) {
        if (umaLinha) {
            ChBoxPJ->setChecked(texto(ds, "PJ") == QLatin1String("Sim"));
            EdCodFornec->setText(texto(ds, "CODFORNEC"));
            EdFornec->setText(texto(ds, "FORNEC"));
        } else {
            ChBoxPJ->setChecked(true);
            EdCodFornec->clear();
            EdFornec->clear();
        }
        ChBoxPJ->setFocus();
        return true;
    }
    if (escolhido || umaLinha) {
        EdCodCor->setText(texto(ds, "CODCOR"));
        EdCodTipo->setText(texto(ds, "CODTIPO"));
    } else {
        EdCodCor->clear();
        EdCodTipo->clear();
    }
    mostraNomes();
    if (!EdCodCor->text().trimmed().isEmpty() && !EdCodTipo->text().trimmed().isEmpty()
        && !EdNomeCor->text().isEmpty() && !EdNomeTipo->text().isEmpty())
        primeiraQuantidade()->setFocus();
    return true;
}

bool SaidaEstoque::EdCodCorExit()
{
    if (familia_ == Familia::PA)
        return ConfereCodCor(EdCodCor, EdNomeCor, ComGrade);
    return estoque::confereCodigoMP(EdCodCor, EdNomeCor, true);
}

bool SaidaEstoque::EdCodTipoExit()
{
    if (familia_ == Familia::PA)
        return ConfereCodTipo(EdCodTipo, EdNomeTipo);
    return estoque::confereCodigoMP(EdCodTipo, EdNomeTipo, false);
}

bool SaidaEstoque::EdCodFornecExit()
{
    if (QApplication::focusWidget() == ChBoxPJ)
        return true;
    return estoque::confereFornecedor(EdCodFornec, EdFornec, ChBoxPJ->isChecked());
}

bool SaidaEstoque::EdQt1Exit(QLineEdit *campo)
{
    const QString t = campo->text().trimmed();
    if (t.isEmpty())
        return true;
    if (!ValidaReal(t, true))
        return false;
    if (estoque::numero(campo) < Fixo()) {
        MsgErro(QStringLiteral("Quantidade informada não pode ser negativa."));
        return false;
    }
    return true;
}

bool SaidaEstoque::IEdQtExit()
{
    if (!ValidaReal(IEdQt->text().trimmed(), true))
        return false;
    if (estoque::numero(IEdQt) < Fixo()) {
        MsgErro(QStringLiteral("Quantidade informada não pode ser negativa."));
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// The stock row

estoque::ItemEstoque SaidaEstoque::itemDigitado() const
{
    estoque::ItemEstoque it;
    it.codProd = EdCodProd->text().trimmed();
    if (EdCodCor)
        it.codCor = EdCodCor->text().trimmed();
    if (EdCodTipo)
        it.codTipo = EdCodTipo->text().trimmed();
    if (EdCodFornec)
        it.codFornec = EdCodFornec->text().trimmed();
    return it;
}

bool SaidaEstoque::noItem(db::DataSet *ds) const
{
    const estoque::ItemEstoque it = itemDigitado();
    if (familia_ != Familia::MD)
        return estoque::estaNoItem(ds, materialDe(familia_), {it.codProd, it.codCor, it.codTipo});
    return ds->active() && !ds->isEmpty() && texto(ds, "CODPROD").trimmed() == it.codProd
           && texto(ds, "CODFORNEC").trimmed() == it.codFornec;
}

void SaidaEstoque::PnlQuantEnter()
{
    const bool md = familia_ == Familia::MD;
    const bool ok = md ? estoque::exigeCampos({{EdCodFornec, "Cód.Fornecedor"}, {EdCodProd, "produto"}})
                       : estoque::exigeCampos({{EdCodProd, "produto"}, {EdCodCor, "cor"}, {EdCodTipo, "tipo"}});
    if (!ok)
        return;
    db::DataSet *ds = estoque();
    if (!noItem(ds)) {
        const estoque::ItemEstoque it = itemDigitado();
        if (md) {
            ds->close();
            ds->limpaParametros();
            ds->setSql(QStringList{QStringLiteral("select * from MDEstoque"), QStringLiteral("where Flag <> 3"),
                                   QStringLiteral("and CodProd = cast(:CODPROD as varchar(60))"),
                                   QStringLiteral("and CodFornec = :CODFORNEC")});
            ds->setParametro(QStringLiteral("CODPROD"), it.codProd);
            ds->setParametro(QStringLiteral("CODFORNEC"), it.codFornec.toLongLong());
            ds->open();
        } else {
            estoque::abreItem(ds, estoque::tabelaEstoque(familia_), materialDe(familia_),
                              {it.codProd, it.codCor, it.codTipo});
        }
    }
    if (ds->isEmpty()) {
        MsgInformacao(QStringLiteral("Não localizado produto no estoque."));
        LimpaCampos();
        return;
    }
    if (!md) {
        const bool comGradeLinha = texto(ds, "GRADE") == QLatin1String("Sim");
        if (comGradeLinha != ComGrade) {
            MsgCuidado(ComGrade ? QStringLiteral("Produto já lançado sem grade.")
                                : QStringLiteral("Produto já lançado com grade."));
            LimpaCampos();
            return;
        }
        EdCodCor->setText(texto(ds, "CODCOR"));
        EdCodTipo->setText(texto(ds, "CODTIPO"));
    } else {
        ChBoxPJ->setChecked(texto(ds, "PJ") == QLatin1String("Sim"));
        EdCodFornec->setText(texto(ds, "CODFORNEC"));
        EdFornec->setText(texto(ds, "FORNEC"));
    }
    EdCodProd->setText(texto(ds, "CODPROD"));
    EdProd->setText(texto(ds, "PROD"));
    estoque::mostraEstoque(this, familia_, ds);
    mostraNomes();
}

// ---------------------------------------------------------------------------------------
// Saving

void SaidaEstoque::BtnGravarClick()
{
    if (!BtnGravar->isEnabled())
        return;
    const bool md = familia_ == Familia::MD;
    const bool ok = md ? estoque::exigeCampos({{EdCodFornec, "Cód.Fornecedor"}, {EdCodProd, "produto"}})
                       : estoque::exigeCampos({{EdCodProd, "produto"}, {EdCodCor, "cor"}, {EdCodTipo, "tipo"}});
    if (!ok)
        return;
    if (DataFutura(MEdDtLanc->text(), true)) {
        MEdDtLanc->setFocus();
        return;
    }
    // Quantities as typed, also when their edit was not left before saving.
    const QList<QLineEdit *> quantidades = md || !ComGrade ? QList<QLineEdit *>{IEdQt} : slots_;
    for (QLineEdit *ed : quantidades) {
        const QString t = ed->text().trimmed();
        if ((!t.isEmpty() || ed == IEdQt) && !estoque::numeroDigitado(t)) {
            ValidaReal(t, true);
            ed->setFocus();
            return;
        }
    }
    estoque::Saida s;
    s.item = itemDigitado();
    s.dia = estoque::dataDigitada(MEdDtLanc);
    s.prod = EdProd->text().trimmed();
    s.quant.comGrade = !md && ComGrade;
    if (s.quant.comGrade) {
        for (int n = 0; n < estoque::QtSlots; ++n)
            if (!slots_[n]->text().trimmed().isEmpty())
                s.quant.porTamanho[size_t(n)] = estoque::numeroDigitado(slots_[n]->text());
        s.nomesSlots = nomesSlots_;
    } else {
        s.quant.unica = estoque::numero(IEdQt);
    }
    if (md)
        s.linhaDia = {{QStringLiteral("PJ"), ChBoxPJ->isChecked() ? QStringLiteral("Sim") : QStringLiteral("Não")},
                      {QStringLiteral("FORNEC"), EdFornec->text()}};
    estoque::gravaSaida(familia_, s);
    // Written or refused, the next exit starts afresh on the stock as it stands now.
    estoque()->close();
    LimpaCampos();
}

// ---------------------------------------------------------------------------------------

TFPASaidaInc::TFPASaidaInc(QWidget *pai) : SaidaEstoque(Familia::PA, pai), ui(new Ui::TFPASaidaInc)
{
    ui->setupUi(this);
    inicia();
}

TFPASaidaInc::~TFPASaidaInc()
{
    delete ui;
}

TFMPSaidaInc::TFMPSaidaInc(QWidget *pai) : SaidaEstoque(Familia::MP, pai), ui(new Ui::TFMPSaidaInc)
{
    ui->setupUi(this);
    inicia();
}

TFMPSaidaInc::~TFMPSaidaInc()
{
    delete ui;
}

TFMDSaidaInc::TFMDSaidaInc(QWidget *pai) : SaidaEstoque(Familia::MD, pai), ui(new Ui::TFMDSaidaInc)
{
    ui->setupUi(this);
    inicia();
}

TFMDSaidaInc::~TFMDSaidaInc()
{
    delete ui;
}

} // namespace vx
