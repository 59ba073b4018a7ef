/*
 * Helpers shared by the stock movement forms; they find widgets by object name, so one function
 * can serve forms with different fields. The fiscal lists carry their code at the front of each
 * item's text: the Codigo functions cut it out, and the Escolhe functions find the item again from
 * a stored code, so both must take the same number of characters. PreencheListas has to run before
 * MostraEstoque, which only selects among items already in the lists. The supplier and
 * raw-material checks open lists that leave the chosen row in a dataset of the global modules, and
 * the fields are filled from that row.
 */
#include "stock/form_estoque.h"

#include "catalogue/catalogo_apoio.h"
#include "catalogue/compos_dados.h"
#include "core/db/dataset.h"
#include "core/loc/formloc.h"
#include "core/mensagens.h"
#include "core/modulos/modulos.h"
#include "core/relogio.h"
#include "core/ui/formbase.h"
#include "core/ui/larguras.h"
#include "core/ui/modal.h"
#include "core/usecundaria.h"
#include "parties/fornecloc.h"
#include "stock/movimento_regras.h"
#include "catalogue/tfmpcorloc.h"
#include "catalogue/tfmptipoloc.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <memory>

namespace vx::estoque {

// The origin is the single digit in front, read with length 1 by CodigoCST. The empty first item
// yields an empty code, because CodigoInicio returns whatever its text starts with.
QStringList ItensCST1()
{
    return {QString(), QStringLiteral("0 - Nacional"), QStringLiteral("1 - Estrangeira - importação direta"),
            QStringLiteral("2 - Estrangeira - adquirida no mercado interno")};
}

// Codes have two or three digits, so they are read with length 3: "00 - Tributada" gives "00 ",
// trimmed to "00", and "102 - Tributada" gives "102". A new item must start with its code, and a
// two-digit one needs the blank after it.
QStringList ItensCST2()
{
    return {QString(),
            QStringLiteral("00 - Tributada integralmente"),
            QStringLiteral("10 - Tributada e com cobrança de ICMS de Substituição Tributária"),
            QStringLiteral("20 - Tributada com redução de base de cálculo"),
            QStringLiteral("30 - Isenta ou não tributada e com cobrança do ICMS de Substituição Tributária"),
            QStringLiteral("40 - Isenta"),
            QStringLiteral("41 - Não tributada"),
            QStringLiteral("50 - Suspensão"),
            QStringLiteral("51 - Diferimento"),
            QStringLiteral("60 - ICMS cobrado anteriormente por substituição tributária"),
            QStringLiteral("70 - Com redução de base de cálculo e cobrança do ICMS por Substituição Tributária"),
            QStringLiteral("90 - Outras"),
            QStringLiteral("101 - Tributada pelo Simples Nacional com permissão de crédito"),
            QStringLiteral("102 - Tributada pelo Simples Nacional sem permissão de crédito"),
            QStringLiteral("103 - Isenção do ICMS no Simples Nacional para faixa de receita bruta"),
            QStringLiteral("201 - Tributada pelo Simples Nacional com permissão de crédito e com cobrança do ICMS por "
                           "Substituição Tributária"),
            QStringLiteral("202 - Tributada pelo Simples Nacional sem permissão de crédito e com cobrança do ICMS por "
                           "Substituição Tributária"),
            QStringLiteral("203 - Isenção do ICMS nos Simples Nacional para faixa de receita bruta e com cobrança do "
                           "ICMS por Substituição Tributária"),
            QStringLiteral("300 - Imune"),
            QStringLiteral("400 - Não tributada pelo Simples Nacional"),
            QStringLiteral("500 - ICMS cobrado anteriormente por substituição tributária (substituído) ou por "
                           "antecipação"),
            QStringLiteral("900 - Outros")};
}

// The code before the dash has one to three characters. CodigoSCT and EscolheSCT look at three
// characters only, so a longer code would be cut.
QStringList ItensSCT_ECF()
{
    return {QString(),
            QStringLiteral("T17 - Tributada integralmente com 17%"),
            QStringLiteral("T07 - Tributada eqüivalendo a uma alíquota efetiva de 7%"),
            QStringLiteral("T12 - Tributada integralmente com alíquota de 12%"),
            QStringLiteral("T25 - Tributada integralmente com alíquota de 25%"),
            QStringLiteral("TR - Tributação com redução de base de cálculo"),
            QStringLiteral("I - Isenta ou não tributada"),
            QStringLiteral("F - ICMS Substituição"),
            QStringLiteral("N - Não Incidência")};
}

QStringList ItensATipoICMS()
{
    return {QString(), QStringLiteral("02 - Antecipado"), QStringLiteral("03 - Substituição Tributária"),
            QStringLiteral("04 - Diferencial de Alíquotas"), QStringLiteral("07 - ICMS Retido")};
}

// Fills both CBoxCodICMS and CBoxCodIPI. The leading zero belongs to the code: a stored "1" would
// not select the item "01".
QStringList ItensCodFiscal()
{
    return {QString(), QStringLiteral("01 - Operações com crédito do imposto"),
            QStringLiteral("02 - Operações sem crédito do imposto - Isentas ou não tributadas"),
            QStringLiteral("03 - Operações sem crédito do imposto - Outras")};
}

namespace {

// A list the form does not have is skipped, which lets PreencheListas name them all for every
// form.
void preenche(QWidget *form, const char *nome, const QStringList &itens)
{
    if (auto *cb = form->findChild<QComboBox *>(QLatin1String(nome))) {
        cb->clear();
        cb->addItems(itens);
        // Qt selects the first item when an empty combo box is filled, so the selection is taken
        // off again.
        cb->setCurrentIndex(-1);
        AjustaComboAoConteudo(cb);
    }
}

} // namespace

void PreencheListas(QWidget *form)
{
    for (const char *peso : {"EdPesoBruto", "EdPesoLiq"})
        AjustaLarguraCampo(form->findChild<QLineEdit *>(QLatin1String(peso)), QStringLiteral("99.999,999"));
    preenche(form, "CBoxCST1", ItensCST1());
    preenche(form, "CBoxCST2", ItensCST2());
    preenche(form, "CBoxSCT_ECF", ItensSCT_ECF());
    preenche(form, "CBoxATipoICMS", ItensATipoICMS());
    preenche(form, "CBoxCodICMS", ItensCodFiscal());
    preenche(form, "CBoxCodIPI", ItensCodFiscal());
    auto *unid = form->findChild<QComboBox *>(QStringLiteral("CBoxUnid"));
    // Without a unit box there is nothing to fill, and the unit query is not run.
    if (!unid)
        return;
    QStringList itens{QStringLiteral("UN"), QStringLiteral("KG"), QStringLiteral("LT"), QStringLiteral("MT"),
                      QStringLiteral("M2"), QStringLiteral("M3"), QStringLiteral("PR")};
    db::DataSet *ds = FModuleSif->IBDSUnid;
    catalogo::AbreConsulta(ds, {QStringLiteral("select * from Unid"), QStringLiteral("where Flag <> 3"),
                        QStringLiteral("order by Unid")});
    // Record numbers start at 1, hence the inclusive end; an empty register leaves just the fixed
    // units.
    for (int i = 1; i <= ds->recordCount(); ++i) {
        ds->setRecNo(i);
        const QString u = ds->campo(QStringLiteral("UNID")).asString().trimmed();
        // A registered unit that repeats one already listed is dropped, as are blank ones. The
        // comparison is case-sensitive, so "kg" would stand beside "KG".
        if (!u.isEmpty() && !itens.contains(u))
            itens << u;
    }
    ds->close();
    // Sorting after the merge mixes fixed and registered units; the fixed ones alone come out as
    // KG, LT, M2, M3, MT, PR, UN.
    itens.sort();
    unid->clear();
    unid->addItems(itens);
    unid->setCurrentIndex(-1);
}

QString CodigoInicio(const QComboBox *cb, int n)
{
    if (!cb || cb->currentIndex() < 0)
        return QString();
    return cb->currentText().left(n).trimmed();
}

// "T17 - ..." gives "T17" and "TR - ..." gives "TR". For "I - Isenta" the three characters are "I
// -", and taking out the dash leaves "I " with its blank, so the result must not be trimmed again.
QString CodigoSCT(const QComboBox *cb)
{
    QString c = CodigoInicio(cb, 3);
    c.remove(QLatin1Char('-'));
    // The one-letter codes keep the blank that follows the letter ("I ").
    if (c.size() == 1)
        c += QLatin1Char(' ');
    return c;
}

// One origin digit followed by the situation: "0" and "60" make "060", "0" and "101" make "0101".
// escolheCST splits the result at the same place.
QString CodigoCST(const QComboBox *origem, const QComboBox *situacao)
{
    return (CodigoInicio(origem, 1) + CodigoInicio(situacao, 3)).trimmed();
}

// Selects the item whose first n characters, trimmed, equal the code, so n must match the length
// CodigoInicio was given. An empty or unknown code leaves the first item selected, and an empty
// list stays at -1.
void EscolheInicio(QComboBox *cb, const QString &codigo, int n)
{
    if (!cb)
        return;
    cb->setCurrentIndex(cb->count() > 0 ? 0 : -1);
    const QString c = codigo.trimmed();
    if (c.isEmpty())
        return;
    for (int i = 0; i < cb->count(); ++i)
        if (!cb->itemText(i).isEmpty() && cb->itemText(i).left(n).trimmed() == c) {
            cb->setCurrentIndex(i);
            return;
        }
}

void EscolheSCT(QComboBox *cb, const QString &codigo)
{
    if (!cb)
        return;
    cb->setCurrentIndex(cb->count() > 0 ? 0 : -1);
    const QString c = codigo.trimmed();
    if (c.isEmpty())
        return;
    for (int i = 0; i < cb->count(); ++i) {
        // Item and code are both trimmed, so the stored "I " meets the "I" left from "I -".
        QString item = cb->itemText(i).left(3);
        item.remove(QLatin1Char('-'));
        item = item.trimmed();
        if (!item.isEmpty() && item == c) {
            cb->setCurrentIndex(i);
            return;
        }
    }
}

namespace {

// The first character is the origin and up to three more are the situation: "0101" selects "0 -
// Nacional" and the item starting with "101".
void escolheCST(QComboBox *origem, QComboBox *situacao, const QString &cst)
{
    EscolheInicio(origem, cst.left(1), 1);
    EscolheInicio(situacao, cst.mid(1, 3), 3);
}

void escolheUnidade(QComboBox *cb, const QString &unid)
{
    if (!cb)
        return;
    cb->setCurrentIndex(cb->count() > 0 ? 0 : -1);
    // findText matches the whole text exactly and minds case, unlike the fiscal lists, which match
    // on the front of the item.
    const int i = cb->findText(unid.trimmed());
    if (i >= 0)
        cb->setCurrentIndex(i);
}

} // namespace

// Entry n - 1 holds EdQt n. An edit the form lacks gives a null entry, so the later positions do
// not shift.
QList<QLineEdit *> EdicoesSlots(QWidget *form)
{
    QList<QLineEdit *> r;
    for (int n = 1; n <= QtSlots; ++n)
        r << form->findChild<QLineEdit *>(QStringLiteral("EdQt%1").arg(n));
    return r;
}

// Slots count from 1 in the widget names and from 0 in the series, hence n - 1 throughout. The
// labels and edits of every slot must exist on the form, as they are used without a null test.
QStringList MontaSlots(QWidget *form, QWidget *painel)
{
    const catalogo::NomesTamanho nomes = catalogo::LeNomesDosTamanhos();
    QStringList r;
    int visiveis = 0;
    for (int n = 1; n <= QtSlots; ++n) {
        const bool usado = nomes.usado(n - 1);
        auto *i = form->findChild<QLabel *>(QStringLiteral("LblITam%1").arg(n));
        auto *a = form->findChild<QLabel *>(QStringLiteral("LblATam%1").arg(n));
        i->setText(nomes.serie1.value(n - 1));
        a->setText(nomes.serie2.value(n - 1));
        for (QWidget *w : {static_cast<QWidget *>(i), static_cast<QWidget *>(a),
                           static_cast<QWidget *>(form->findChild<QLineEdit *>(QStringLiteral("EdQt%1").arg(n)))})
            w->setVisible(usado);
        visiveis += usado ? 1 : 0;
        // Hidden slots get an entry too, so the index into the returned list still matches the
        // slot number.
        r << NomeTamanhoSlot(nomes.serie1.value(n - 1), nomes.serie2.value(n - 1));
    }
    // Only visible slots count towards the width, but the panel never gets narrower than its own
    // layout asks for.
    if (painel)
        painel->setFixedWidth(qMax(catalogo::LarguraPainelSlots(visiveis), painel->minimumSizeHint().width()));
    return r;
}

QDate DataDigitadaEm(const QLineEdit *ed)
{
    const QString t = FormataData(ed->text(), 1, 2);
    // An empty result from FormataData becomes a null QDate, so callers test isValid() for an
    // unusable date.
    return t.isEmpty() ? QDate() : QDate::fromString(t, QStringLiteral("yyyyMMdd"));
}

// An invalid date gives an empty text, since QDate::toString returns an empty string for it.
QString TextoData(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yy"));
}

QString TextoDoNumero(Fixo v, int casas)
{
    return FormataValor(casas, v.paraDouble());
}

// Listens to the application-wide focus change instead of the panels themselves, because the focus
// lands on their children. The connection has form as its context object and ends with it.
void AoEntrarPaineis(FormBase *form, const QList<QWidget *> &paineis, std::function<void()> acao)
{
    auto dentro = [paineis](QWidget *w) {
        // isAncestorOf is false for the widget itself, so a panel that takes the focus directly
        // needs the comparison.
        for (QWidget *p : paineis)
            if (w && p && (w == p || p->isAncestorOf(w)))
                return true;
        return false;
    };
    // acao may move the focus itself, which would emit focusChanged again and call it recursively;
    // the flag stops that. It lives behind a shared pointer because the lambda captures by value
    // and its copies must see the same flag.
    auto ocupado = std::make_shared<bool>(false);
    QObject::connect(qApp, &QApplication::focusChanged, form, [=](QWidget *antigo, QWidget *novo) {
        // Qt passes a null widget when the focus leaves or enters the application, which is not an
        // entry into a panel.
        if (*ocupado || !form->isVisible() || !antigo || !novo)
            return;
        if (antigo->window() != form || novo->window() != form)
            return;
        // The last test asks where the focus is now: another handler of the same signal may
        // already have moved it away from novo.
        if (!dentro(novo) || dentro(antigo) || !dentro(QApplication::focusWidget()))
            return;
        *ocupado = true;
        acao();
        *ocupado = false;
    });
}

void LimpaCamposEstoque(FormBase *form, QWidget *gravar)
{
    form->limpaEdicoes();
    // Index -1 and the empty first item both read back as an empty code.
    for (QComboBox *cb : form->findChildren<QComboBox *>())
        cb->setCurrentIndex(-1);
    // These come after limpaEdicoes, which would otherwise overwrite the three-decimal zeros.
    for (const char *peso : {"EdPesoBruto", "EdPesoLiq"})
        if (auto *ed = form->findChild<QLineEdit *>(QLatin1String(peso)))
            ed->setText(QStringLiteral("0,000"));
    auto *data = form->findChild<QLineEdit *>(QStringLiteral("MEdDtLanc"));
    if (data)
        data->setText(TextoData(HojeLocal()));
    form->reiniciaEdicao();
    if (gravar)
        gravar->setEnabled(false);
    // The focus is set last: disabling a button that holds it makes Qt pass the focus on to
    // another widget.
    if (data)
        data->setFocus();
}

// Fields are checked in the order given, so callers list them in the order the user should fill
// them. A field with only blanks counts as empty.
bool ExigeCampos(std::initializer_list<Exigido> campos)
{
    for (const Exigido &c : campos)
        if (c.campo->text().trimmed().isEmpty()) {
            MsgErro(QStringLiteral("Tem que ser informado ") + QString::fromUtf8(c.nome)
                    + (c.cadastro ? OndeCadastrar(*c.cadastro) : QString()));
            c.campo->setFocus();
            return false;
        }
    return true;
}

// Both ways end on a row of the same dataset, which stays open on the supplier after a true
// result. On false the two fields keep what they had.
bool ConfereFornecedor(QLineEdit *codigo, QLineEdit *nome, bool pj)
{
    TFFornecLoc &lista = FornecLoc(codigo->window());
    lista.PessoaJuridica = pj;
    db::DataSet *ds = FModulePA->IBDSFornec;
    const QString t = codigo->text().trimmed();
    if (!t.isEmpty()) {
        // Text that is no integer is refused here without opening the list; only an empty or
        // unknown code goes on to it.
        if (!ValidaInteiro(t, true))
            return false;
        ds->close();
        ds->limpaParametros();
        ds->setSql(QStringList{QStringLiteral("select * from Fornec"), QStringLiteral("where Flag <> 3"),
                               QStringLiteral("and Codigo = :CODIGO"), QStringLiteral("and PJ = :PJ")});
        ds->setParametro(QStringLiteral("CODIGO"), t.toLongLong());
        ds->setParametro(QStringLiteral("PJ"), pj ? QStringLiteral("Sim") : QStringLiteral("Não"));
        ds->open();
        if (!ds->isEmpty()) {
            // The code is written back from the row: a typed "007" is searched as 7 and then shown
            // as the register has it.
            codigo->setText(ds->campo(QStringLiteral("CODIGO")).asString());
            nome->setText(ds->campo(QStringLiteral("NOME")).asString());
            return true;
        }
    }
    // Even after a choice the row is checked, because the fields below are read from it.
    if (ExecutaModal(lista) != FormLoc::Escolhido || !ds->active() || ds->isEmpty())
        return false;
    codigo->setText(ds->campo(QStringLiteral("CODIGO")).asString());
    nome->setText(ds->campo(QStringLiteral("NOME")).asString());
    return true;
}

// Looks the name up first and opens the list only when that fails. The name field is written on
// success only, so a failed lookup does not blank it.
bool ConfereCodigoMP(QLineEdit *codigo, QLineEdit *nome, bool cor)
{
    const QString t = codigo->text().trimmed();
    if (!t.isEmpty()) {
        if (!ValidaInteiro(t, true))
            return false;
        // A typed colour "5" is searched and written back as "05"; a type code is used as typed.
        const QString normal = cor ? ZeroEsquerda(t, 2) : t;
        QString achado;
        const bool achou = cor ? composicao::LeNomeCorMP(normal, achado) : composicao::LeNomeTipoMP(normal, achado);
        if (achou) {
            codigo->setText(normal);
            nome->setText(achado);
            return true;
        }
    }
    FormLoc *lista = cor ? static_cast<FormLoc *>(GaranteFMPCorLoc(codigo->window()))
                         : static_cast<FormLoc *>(GaranteFMPTipoLoc(codigo->window()));
    db::DataSet *ds = cor ? FModuleMP->IBDSMPCor : FModuleMP->IBDSMPTipo;
    if (ExecutaModal(*lista) != FormLoc::Escolhido || !ds->active() || ds->isEmpty())
        return false;
    codigo->setText(ds->campo(QStringLiteral("CODIGO")).asString());
    // The name comes from the column TIPO in both registers, for colours as well.
    nome->setText(ds->campo(QStringLiteral("TIPO")).asString());
    return true;
}

void ConfereDescricao(QLineEdit *prod, const QString &cadastrada)
{
    // A difference in outer blanks alone asks nothing and leaves the typed text as it is.
    if (prod->text().trimmed() == cadastrada.trimmed())
        return;
    const bool mantem = MsgSimNao(QStringLiteral("Descrição atual do produto difere da descrição cadastrada.\r\r"
                                                 "Descrição atual : ")
                                  + prod->text() + QStringLiteral("\rDescrição cadastrada : ") + cadastrada
                                  + QStringLiteral("\r\rDeseja recadastrar com a descrição atual ?"));
    if (!mantem)
        prod->setText(cadastrada);
}

namespace {

QString textoCol(db::DataSet *ds, const char *c)
{
    return ds->campo(QLatin1String(c)).asString();
}

Fixo valorCol(db::DataSet *ds, const char *c)
{
    return ds->campo(QLatin1String(c)).asFixo();
}

} // namespace

// Reads the current row of ds, so the caller must have it open on the item. Fields shown through
// poe and the lists may be missing from the form; IEdEstAtual, and EdDescr for PA, must exist.
void MostraEstoque(QWidget *form, Familia familia_, db::DataSet *ds)
{
    auto w = [form](const char *n) { return form->findChild<QLineEdit *>(QLatin1String(n)); };
    auto cb = [form](const char *n) { return form->findChild<QComboBox *>(QLatin1String(n)); };
    escolheUnidade(cb("CBoxUnid"), textoCol(ds, "UNID"));
    // A negative casas shows the column as text; otherwise it is the number of decimals.
    auto poe = [w, ds](const char *campo, const char *coluna, int casas) {
        if (QLineEdit *ed = w(campo))
            ed->setText(casas < 0 ? textoCol(ds, coluna) : TextoDoNumero(valorCol(ds, coluna), casas));
    };
    if (familia_ == Familia::PA) {
        QString descr;
        // The description is stored in five columns joined without a separator. The temporary
        // Latin-1 array lives until the end of the statement, long enough for textoCol to use its
        // pointer.
        for (int i = 1; i <= 5; ++i)
            descr += textoCol(ds, QStringLiteral("DESCR%1").arg(i).toLatin1().constData());
        w("EdDescr")->setText(descr);
        poe("REdVrCusto", "VRCUSTO", 2);
        poe("REdVrVenda", "VRVENDA", 2);
        poe("REdComiss", "COMISS", 2);
        poe("REdAICMSAgre", "AICMSAGRE", 2);
        poe("REdAICMSAliq", "AICMSALIQ", 2);
        escolheCST(cb("CBoxCST1"), cb("CBoxCST2"), textoCol(ds, "CST"));
        EscolheSCT(cb("CBoxSCT_ECF"), textoCol(ds, "SCT_ECF"));
    } else {
        poe("REdVrCompra", "VRCOMPRA", 2);
        poe("EdCodCont", "CODCONT", -1);
    }
    poe("MEdCFOP", "CFOP", -1);
    poe("EdCF", "CF", -1);
    poe("EdNCM", "NCM", -1);
    poe("IEdEstMin", "ESTMIN", 3);
    poe("IEdEstMax", "ESTMAX", 3);
    poe("EdPesoBruto", "PESOBRUTO", 3);
    poe("EdPesoLiq", "PESOLIQ", 3);
    // MD keeps one quantity in QUANT; the other families add up their size slots.
    const Fixo atual = familia_ == Familia::MD ? valorCol(ds, "QUANT") : TotalSlots(ds);
    w("IEdEstAtual")->setText(TextoDoNumero(atual, 3));
    EscolheInicio(cb("CBoxATipoICMS"), textoCol(ds, "ATIPOICMS"), 2);
    EscolheInicio(cb("CBoxCodICMS"), textoCol(ds, "CODICMS"), 2);
    EscolheInicio(cb("CBoxCodIPI"), textoCol(ds, "CODIPI"), 2);
}

} // namespace vx::estoque
