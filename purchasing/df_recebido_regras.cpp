/*
 * Totals received fiscal documents of two kinds and reads, writes and soft-deletes their headers,
 * items and supplier payables. A ChaveDoc picks the tables and key conditions; plain reads go
 * through Conexao::linhas, while writes use a GravacaoConjunta over the data modules' datasets. A
 * write opens its rows, checks them, changes them and ends in confirma, whereas refusals and
 * RegistroAlterado end in desfaz. CalculaItem holds the item formulas, shared by normalising,
 * summing and the calculated fields. Those fields take their decimals from the open header, then
 * from DefineDecimaisNovo, then from df::Decimais.
 */
#include "purchasing/df_recebido_regras.h"

#include "core/db/campo.h"
#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/modulos/modulo_dados.h"
#include "core/modulos/modulos.h"
#include "core/valores.h"
#include "core/modulos/tfmoduledoc.h"
#include "core/modulos/tfmodulesif.h"
#include "finance/financeiro_regras.h"
#include "fiscal_issued/df_regras.h"
#include "core/db/gravacao_conjunta.h"

#include <QRegularExpression>
#include <QVariantMap>

#include <memory>

namespace vx::recebido {

const char *const MsgTemQue = "Tem que ser informado ";
const char *const MsgSemItem = "Documento fiscal já lançado sem item";
const char *const MsgDuplicataOutroDoc =
    "Nº de duplicata já usado em outro documento deste fornecedor.  Informe outro número.";
const char *const MsgPagQuitado =
    "Duplicata já foi dada baixa ou tem pagamento parcial no financeiro.  Alteração negada.";

namespace {

using db::GravacaoConjunta;
using db::RegistroAlterado;

// Null selects the main module's connection. A caller working on its own connection has to pass it
// to the reads too, or they run on the main one.
db::Conexao &conRec(db::Conexao *c)
{
    return c ? *c : *FModule->conexao();
}
std::unique_ptr<GravacaoConjunta> gravacaoRec(db::Conexao *c)
{
    // Null picks the default constructor; it is not passed on as a connection.
    return c ? std::make_unique<GravacaoConjunta>(c) : std::make_unique<GravacaoConjunta>();
}
bool mp(const ChaveDoc &c)
{
    return c.tipo == Tipo::MateriaPrima;
}
QString tabCab(const ChaveDoc &c)
{
    return mp(c) ? QStringLiteral("MPDF") : QStringLiteral("MDDF");
}
QString tabItem(const ChaveDoc &c)
{
    return mp(c) ? QStringLiteral("MPDFItem") : QStringLiteral("MDDFItem");
}
// The conditions and parameters that name the document's header, items and payables.
QStringList condCab(const ChaveDoc &c)
{
    // Each fragment starts with "and", so the caller's list must already hold a where clause. The
    // casts give each text parameter a declared type and length.
    QStringList l{QStringLiteral("and Codigo = cast(:CODIGO as varchar(10))"),
                  QStringLiteral("and CNPJ_CPF = cast(:CNPJ as varchar(18))")};
    // The model is part of the key for raw material only; the other kind is found by number and
    // CNPJ.
    if (mp(c))
        l << QStringLiteral("and Modelo = cast(:MODELO as varchar(2))");
    return l;
}
// Items hang on the supplier's code where the header uses the CNPJ, so a ChaveDoc must have both
// filled in for the same supplier.
QStringList condItem(const ChaveDoc &c)
{
    QStringList l{QStringLiteral("and CodDF = cast(:CODIGO as varchar(10))"), QStringLiteral("and CodFornec = :FORNEC")};
    if (mp(c))
        l << QStringLiteral("and Modelo = cast(:MODELO as varchar(2))");
    return l;
}
// There is no separate model condition here: for raw material the model is inside the ORIGEM text
// built by OrigemVinculo.
QStringList condPag(const ChaveDoc &)
{
    return {QStringLiteral("and CodVinc = cast(:CODIGO as varchar(10))"), QStringLiteral("and CodFornec = :FORNEC"),
            QStringLiteral("and OrigVinc = cast(:ORIGEM as varchar(8))")};
}
// One map serves header, items and payables; it holds more names than any single query uses, and
// usadosRec picks out the ones needed.
QVariantMap params(const ChaveDoc &c)
{
    return {{QStringLiteral("CODIGO"), c.codigo},   {QStringLiteral("CNPJ"), c.cnpjCpf},
            {QStringLiteral("MODELO"), c.modelo},   {QStringLiteral("FORNEC"), c.codFornec},
            {QStringLiteral("ORIGEM"), OrigemVinculo(c)}};
}
// Only the parameters the text names.
QVariantMap usadosRec(const QStringList &sql, const QVariantMap &p)
{
    const QString t = sql.join(QLatin1Char(' '));
    QVariantMap r;
    // Only names in capital letters are recognised, so a parameter written in lower case or with a
    // digit would be left without a value.
    static const QRegularExpression re(QStringLiteral(":([A-Z]+)\\b"));
    auto it = re.globalMatch(t);
    while (it.hasNext()) {
        const QString n = it.next().captured(1);
        // A name that p does not hold yields an invalid QVariant, which is bound in place of a
        // value.
        r.insert(n, p.value(n));
    }
    return r;
}
// Runs in a fixed order: the dataset is closed and its old parameters cleared before the new text
// is set, then the new values are bound and it is opened.
void ligaRec(db::DataSet *ds, const QStringList &sql, const QVariantMap &p)
{
    ds->close();
    ds->limpaParametros();
    ds->setSql(sql);
    const QVariantMap u = usadosRec(sql, p);
    for (auto it = u.begin(); it != u.end(); ++it)
        ds->setParametro(it.key(), it.value());
    ds->open();
}
QVariantList lista(const QStringList &sql, const QVariantMap &p, QString *texto)
{
    // Positional form for Conexao::linhas: replace each :NAME by ? in order.
    QString t = sql.join(QLatin1Char(' '));
    QVariantList v;
    static const QRegularExpression re(QStringLiteral(":([A-Z]+)"));
    auto it = re.globalMatch(t);
    QStringList nomes;
    while (it.hasNext())
        nomes << it.next().captured(1);
    // The values are added in the order the names appear, as the question marks require. A name
    // must occur once in the text and must not be the beginning of another, because replace
    // changes every match while v receives one value per name. For example, cast(:CODIGO as
    // varchar(10)) becomes cast(? as varchar(10)) and c.codigo goes into v.
    for (const QString &n : nomes) {
        t.replace(QLatin1Char(':') + n, QStringLiteral("?"));
        v << p.value(n);
    }
    *texto = t;
    return v;
}
Fixo fx(db::DataSet *ds, const char *n)
{
    return ds->campo(QString::fromLatin1(n)).asFixo();
}
QString tx(db::DataSet *ds, const char *n)
{
    return ds->campo(QString::fromLatin1(n)).asString();
}
// Undoes the joint write before the refusal is returned, so the caller gets the message with the
// group already closed.
ResultadoRegra recusaRec(GravacaoConjunta &g, const QString &msg)
{
    g.desfaz();
    return ResultadoRegra::recusa(msg);
}
ResultadoRegra conflitoRec(GravacaoConjunta &g)
{
    g.desfaz();
    return ResultadoRegra::conflito();
}
// Either sign is enough: a payable marked "Sim" in BAIXA, or one with an amount in VRCONTA even
// though it is not yet marked.
bool quitado(db::DataSet *pag)
{
    return tx(pag, "BAIXA").trimmed() == QStringLiteral("Sim") || !fx(pag, "VRCONTA").ehZero();
}
// Counts the payment rows in PagPC that are not deleted. A count returns one row even when nothing
// matches, so N can be read without testing for an empty result.
int contaPC(GravacaoConjunta &g, const QString &codigo, int fornec)
{
    db::DataSet *q = g.consulta({QStringLiteral("select count(*) as N from PagPC where Flag <> 3"),
                                 QStringLiteral("and CodDoc = cast(:C as varchar(20)) and CodFornec = :F")});
    q->setParametro(QStringLiteral("C"), codigo);
    q->setParametro(QStringLiteral("F"), fornec);
    q->open();
    return q->campo(QStringLiteral("N")).asInteger();
}
// An invalid QVariant leaves the column null, which keeps "not informed" apart from a real zero.
void setOpc(db::Campo &c, Fixo v, bool vazio)
{
    if (vazio)
        c.setValor(QVariant());
    else
        c.setAsFixo(v);
}

} // namespace

// Raw material with model 55 gives "MP55"; the other kind gives "MD". This text is stored in Pag
// and compared by condPag and doDocumento, so changing it would cut existing payables off from
// their documents.
QString OrigemVinculo(const ChaveDoc &c)
{
    return mp(c) ? QStringLiteral("MP") + c.modelo.left(2) : QStringLiteral("MD");
}

// Pads but does not cut: "123" becomes "0000000123", and a number longer than ten characters stays
// as typed.
QString PreencheCodigo(const QString &digitado)
{
    return digitado.trimmed().rightJustified(10, QLatin1Char('0'));
}
// "7" becomes "07", so both spellings match in TotalizaDF; an empty regime becomes "00" and
// matches neither simplified one.
QString RegimeDoisDigitos(const QString &regime)
{
    return regime.trimmed().rightJustified(2, QLatin1Char('0'));
}
// The document and item formulas here round through this one function, so the figures they produce
// agree with each other.
Fixo Arred(const Exato &v, int dec)
{
    return valores::ComoFormataValor(v, dec);
}
// The rate comes first and the amount second; swapping them would go unnoticed by the compiler,
// since both are Fixo.
Fixo ValorPercentual(Fixo r, Fixo v, int dec)
{
    return Arred(valores::ValorPercentual(r, v), dec);
}

Calculados TotalizaDF(const Totais &t, const QString &regime, int dec)
{
    Calculados c;
    c.vrLiqDF = Arred(t.valor - t.vrDescont, dec);
    // Of the ICMS values only aVrIcms is added to the document total; nVrIcms and iVrIcms stay
    // out. The sum is rounded once at the end. Goods of 1000.00 less 50.00 discount, with nVrIpi
    // 95.00 and freight 30.00, give vrLiqDF 950.00 and vrDF 1075.00.
    c.vrDF = Arred(t.valor - t.vrDescont + t.aVrIcms + t.iVrIpi + t.oVrIpi + t.nVrIpi + t.vrFrete + t.vrSeguro
                       + t.vrOutras,
                   dec);
    // The order of the cases matters. Regimes 07 and 08 take the whole document total, whatever
    // the bases are. Otherwise aBase plus iBase is used if either is filled, and only without both
    // is it the net goods less nBase: 950.00 with nBase 800.00 gives 150.00.
    const QString r = RegimeDoisDigitos(regime);
    if (r == QStringLiteral("07") || r == QStringLiteral("08"))
        c.vrOutros = c.vrDF;
    else if (!t.aBase.ehZero() || !t.iBase.ehZero())
        c.vrOutros = Arred(t.aBase + t.iBase, dec);
    else
        c.vrOutros = Arred(t.valor - t.vrDescont - t.nBase, dec);
    return c;
}

Fixo DescontoValor(Fixo percent, Fixo totalProdutos, int dec)
{
    return ValorPercentual(percent, totalProdutos, dec);
}
// The percentage is rounded, so converting it back may not return the typed amount: 10.00 on
// 300.00 gives 3.33 at two decimals, and DescontoValor turns that into 9.99.
Fixo DescontoPercentual(Fixo valor, Fixo totalProdutos, int dec)
{
    return Arred(valores::Percentual(valor, totalProdutos), dec);
}

// Each value is rounded on its own, per item: 3 units at 1.333 make 4.00 at two decimals. The
// three IPI rates apply to the same baseIpi.
ValoresItem CalculaItem(const Item &i, int dec)
{
    ValoresItem v;
    v.totalLiq = Arred(i.quant * i.vrLiq, dec);
    v.totalBruto = Arred(i.quant * i.vrBruto, dec);
    v.nVrIcms = ValorPercentual(i.nAliq, i.nBase, dec);
    v.aVrIcms = ValorPercentual(i.aAliq, i.aBase, dec);
    v.iVrIcms = ValorPercentual(i.iAliq, i.iBase, dec);
    v.iVrIpi = ValorPercentual(i.iIpi, i.baseIpi, dec);
    v.oVrIpi = ValorPercentual(i.oIpi, i.baseIpi, dec);
    v.nVrIpi = ValorPercentual(i.nIpi, i.baseIpi, dec);
    return v;
}
// Fills the base with the item's net total only while it is zero, so a base already entered is
// kept.
Fixo BaseNormalProposta(Fixo baseAtual, Fixo totalLiq)
{
    return baseAtual.ehZero() ? totalLiq : baseAtual;
}
Fixo AliqICMSCFOP(const QString &cfopItem, const QString &cfopDoc, bool pj, db::Conexao *conexao)
{
    // Looks for digits, not for an empty text, because a masked field left blank may still hold
    // its separators.
    const auto temDigitos = [](const QString &t) {
        for (QChar ch : t)
            if (ch.isDigit())
                return true;
        return false;
    };
    // The item's own CFOP wins; the document's is used only when the item's has no digits.
    const QString cfop = temDigitos(cfopItem) ? cfopItem.trimmed() : cfopDoc.trimmed();
    if (!temDigitos(cfop))
        return Fixo();
    const auto l = conRec(conexao).linhas(
        QStringLiteral("select AliqPJ, AliqPF from CFOP where Flag <> 3 and Util = 'Sim' and Codigo = ?"), {cfop});
    // A CFOP that is unknown, deleted or not marked as in use gives the same default rate as no
    // CFOP.
    if (l.empty())
        return Fixo();
    // The selected columns are read by position: 0 is AliqPJ and 1 is AliqPF.
    return FixoDe(l.front().at(pj ? 0 : 1));
}
Item NormalizaItem(const Item &i, int dec)
{
    Item n = i;
    // Calculated from the untouched input, so clearing one tax group below cannot affect the test
    // of another.
    const ValoresItem v = CalculaItem(i, dec);
    // The test is on the rounded tax, not on its inputs. A base of 100.00 with no rate is cleared,
    // and so is a base of 0.10 at 1 percent, whose 0.001 rounds to zero at two decimals.
    if (v.nVrIcms.ehZero())
        n.nBase = n.nAliq = Fixo();
    if (v.aVrIcms.ehZero()) {
        n.aBase = n.aAliq = Fixo();
        n.aTipoIcms.clear();
    }
    if (v.iVrIcms.ehZero()) {
        n.iBase = n.iAliq = Fixo();
        n.iTipoIcms.clear();
    }
    // The base and the code are shared by the three IPI values, so they are cleared only when all
    // three are zero.
    if (v.iVrIpi.ehZero() && v.oVrIpi.ehZero() && v.nVrIpi.ehZero()) {
        n.baseIpi = n.iIpi = n.oIpi = n.nIpi = Fixo();
        n.codIpi.clear();
    }
    return n;
}

Somas SomaItens(const std::vector<Item> &itens, Fixo p, int dec)
{
    Somas s;
    Totais &t = s.t;
    Exato pesoBruto, pesoLiq;
    for (const Item &i : itens) {
        const ValoresItem v = CalculaItem(i, dec);
        // Adds line totals that are already rounded, so the document total equals the sum of the
        // lines as shown.
        t.valor += v.totalLiq;
        t.nBase += i.nBase;
        t.nVrIcms += v.nVrIcms;
        t.aBase += i.aBase;
        t.aVrIcms += v.aVrIcms;
        t.iBase += i.iBase;
        t.iVrIcms += v.iVrIcms;
        t.baseIpi += i.baseIpi;
        t.iVrIpi += v.iVrIpi;
        t.oVrIpi += v.oVrIpi;
        t.nVrIpi += v.nVrIpi;
        // Weights are per unit, so they are multiplied by the quantity. They are summed unrounded
        // and rounded to three decimals only at the end.
        pesoBruto += i.pesoBruto * i.quant;
        pesoLiq += i.pesoLiq * i.quant;
    }
    t.valor = Arred(t.valor, dec);
    // The bases and taxes pass through Reduzido with p; the goods total and the weights do not.
    // This happens on the sums, after the loop, so the items themselves are unchanged.
    for (Fixo *f : {&t.nBase, &t.nVrIcms, &t.aBase, &t.aVrIcms, &t.iBase, &t.iVrIcms, &t.baseIpi, &t.iVrIpi, &t.oVrIpi,
                    &t.nVrIpi}) {
        *f = Arred(valores::Reduzido(*f, p), dec);
    }
    s.pesoBruto = Arred(pesoBruto, 3);
    s.pesoLiq = Arred(pesoLiq, 3);
    return s;
}

bool PadraoEstoque(const ChaveDoc &c, const QString &codProd, int codCor, int codTipo, Item *item, db::Conexao *conexao)
{
    // The columns are read by position further down, so their order here must match the indexes
    // there.
    const QString colunas = QStringLiteral("select CodProd, Prod, VrCompra, Unid, CFOP, CF, PesoBruto, PesoLiq, CodICMS,"
                                           " ATipoICMS, CodIPI from ");
    std::vector<QVariantList> l;
    if (mp(c))
        l = conRec(conexao).linhas(colunas + QStringLiteral("MPEstoque where Flag <> 3 and CodProd = ? and CodCor = ?"
                                                            " and CodTipo = ?"),
                                   {codProd.trimmed(), codCor, codTipo});
    else
        l = conRec(conexao).linhas(colunas + QStringLiteral("MDEstoque where Flag <> 3 and CodProd = ?"
                                                            " order by case when CodFornec = ? then 0 else 1 end, CodFornec"),
                                   {codProd.trimmed(), c.codFornec});
    // Returns before anything is written, so the caller's item keeps its contents when the product
    // is not in stock.
    if (l.empty())
        return false;
    // Only the first row counts. For goods that are not raw material, the ordering puts this
    // supplier's row first and then the others by supplier code, so another supplier's defaults
    // serve when this one has none.
    const QVariantList &r = l.front();
    item->codProd = r.at(0).toString().trimmed();
    item->prod = r.at(1).toString();
    // Gross and net prices both start at the purchase price, that is, with no discount on the
    // item.
    item->vrBruto = item->vrLiq = FixoDe(r.at(2));
    item->unid = r.at(3).toString().trimmed();
    item->cfop = r.at(4).toString();
    item->cf = r.at(5).toString();
    item->pesoBruto = FixoDe(r.at(6));
    item->pesoLiq = FixoDe(r.at(7));
    item->codIcms = r.at(8).toString().trimmed();
    item->aTipoIcms = r.at(9).toString().trimmed();
    item->codIpi = r.at(10).toString().trimmed();
    item->codCor = codCor;
    item->codTipo = codTipo;
    return true;
}

QString FaltaIdentificacao(Tipo tipo, const QString &codigo, bool cnpjInformado, const QString &modelo)
{
    // toLongLong gives 0 for text that is not a number, so "12A" is refused along with "000" and
    // an empty field.
    if (codigo.trimmed().isEmpty() || codigo.trimmed().toLongLong() == 0)
        return QStringLiteral("número do documento fiscal");
    if (!cnpjInformado)
        return QStringLiteral("CNPJ do fornecedor");
    if (tipo == Tipo::MateriaPrima && modelo.trimmed().isEmpty())
        return QStringLiteral("modelo do documento fiscal");
    return QString();
}

QString FaltaGravacao(const Cabecalho &c)
{
    // The pj flag changes only the wording, CNPJ or CPF; the test is the same for both.
    if (!c.cnpjInformado)
        return c.pj ? QStringLiteral("CNPJ do Fornecedor") : QStringLiteral("CPF do Fornecedor");
    if (c.codigo.trimmed().isEmpty() || c.codigo.trimmed().toLongLong() == 0)
        return QStringLiteral("número do documento fiscal");
    // The table is walked in order, and its order is therefore the order in which missing fields
    // are reported. It holds pointers into c, which is why it must not outlive this call.
    const std::pair<const QString *, const char *> campos[] = {
        {&c.condicao, "condição do fornecedor"}, {&c.nome, "nome do fornecedor"},
        {&c.ender, "endereço do fornecedor"},    {&c.cidade, "cidade do fornecedor"},
        {&c.uf, "estado do fornecedor"},         {&c.modelo, "modelo"}};
    for (const auto &[v, nome] : campos)
        if (v->trimmed().isEmpty())
            return QString::fromUtf8(nome);
    // The CFOP and the date of issue come as flags already worked out by the caller, so their
    // contents are not examined here.
    if (!c.cfopInformado)
        return QStringLiteral("CFOP");
    if (!c.emissaoInformada)
        return QStringLiteral("data de emissão");
    return QString();
}

// The difference is rounded before the test: at two decimals a gap of 0.004 counts as equal, while
// 100.00 against 100.01 differs.
bool DuplicatasDiferem(Fixo somaDuplicatas, Fixo totalDoc, int dec)
{
    return !Arred(somaDuplicatas - totalDoc, dec).ehZero();
}

// Tells apart no header, a header whose Item column says "Sim", and one without that mark. When
// there is no header, *qtDec is left as it was, so the caller should set it beforehand.
Cabeca LeCabecalho(const ChaveDoc &c, int *qtDec, db::Conexao *conexao)
{
    QStringList sql{QStringLiteral("select Item, QtDec from ") + tabCab(c), QStringLiteral("where Flag <> 3")};
    sql << condCab(c);
    QString t;
    const QVariantList v = lista(sql, params(c), &t);
    const auto l = conRec(conexao).linhas(t, v);
    if (l.empty())
        return Cabeca::Nenhum;
    if (qtDec)
        *qtDec = l.front().at(1).toInt();
    return l.front().at(0).toString().trimmed() == QStringLiteral("Sim") ? Cabeca::Completo : Cabeca::SemItem;
}

std::vector<Item> Itens(const ChaveDoc &c, db::Conexao *conexao)
{
    // The kind without colour and type selects two constant zeros in their place, so the column
    // positions below hold for both tables.
    QStringList sql{QStringLiteral("select CodProd, Prod, ") + (mp(c) ? QStringLiteral("CodCor, CodTipo") : QStringLiteral("0, 0"))
                        + QStringLiteral(", Quant, VrBruto, VrLiq, NBaseICMS, NICMS, ABaseICMS, AICMS, IBaseICMS, IICMS,"
                                         " BaseIPI, IIPI, OIPI, NIPI, PesoBruto, PesoLiq, Unid, CFOP from ")
                        + tabItem(c),
                    QStringLiteral("where Flag <> 3")};
    sql << condItem(c) << QStringLiteral("order by CodProd");
    QString t;
    const QVariantList v = lista(sql, params(c), &t);
    std::vector<Item> r;
    for (const QVariantList &l : conRec(conexao).linhas(t, v)) {
        Item i;
        i.codProd = l.at(0).toString().trimmed();
        i.prod = l.at(1).toString();
        i.codCor = l.at(2).toInt();
        i.codTipo = l.at(3).toInt();
        // The pointers must follow the order of the select, from Quant at position 4 to PesoLiq at
        // 18; Unid and CFOP follow at 19 and 20. A column added in between shifts everything after
        // it.
        Fixo *fs[] = {&i.quant, &i.vrBruto, &i.vrLiq, &i.nBase,   &i.nAliq, &i.aBase,     &i.aAliq,  &i.iBase,
                      &i.iAliq, &i.baseIpi, &i.iIpi,  &i.oIpi,    &i.nIpi,  &i.pesoBruto, &i.pesoLiq};
        for (int k = 0; k < 15; ++k)
            *fs[k] = FixoDe(l.at(4 + k));
        i.unid = l.at(19).toString();
        i.cfop = l.at(20).toString();
        r.push_back(i);
    }
    // These items carry no CF, tax codes or ICMS types, because the select leaves them out. They
    // serve for sums, but writing one back through AcrescentaItem would store those columns empty.
    return r;
}

std::vector<Duplicata> Duplicatas(const ChaveDoc &c, db::Conexao *conexao)
{
    QStringList sql{QStringLiteral("select Codigo, DtVenc, Valor, JrMes, VrJuro, Baixa, VrConta from Pag"),
                    QStringLiteral("where Flag <> 3")};
    sql << condPag(c) << QStringLiteral("order by Codigo");
    QString t;
    const QVariantList v = lista(sql, params(c), &t);
    std::vector<Duplicata> r;
    // Each row is built by position, so the select and the members of Duplicata must keep the same
    // order. Baixa is trimmed so that it can be compared directly with "Sim".
    for (const QVariantList &l : conRec(conexao).linhas(t, v))
        r.push_back({l.at(0).toString().trimmed(), l.at(1).toDate(), FixoDe(l.at(2)),
                     FixoDe(l.at(3)), FixoDe(l.at(4)), l.at(5).toString().trimmed(),
                     FixoDe(l.at(6))});
    return r;
}

Sobras SobrasSemCabecalho(const ChaveDoc &c, db::Conexao *conexao)
{
    Sobras s;
    // With a header present nothing is left over, and both counts are returned as they start.
    if (LeCabecalho(c, nullptr, conexao) != Cabeca::Nenhum)
        return s;
    s.itens = int(Itens(c, conexao).size());
    // Only open payables are counted; one that is settled or partly paid could not be removed by
    // ExcluiDocumento anyway.
    for (const Duplicata &d : Duplicatas(c, conexao))
        if (d.baixa != QStringLiteral("Sim") && d.vrConta.ehZero())
            ++s.duplicatas;
    return s;
}

ResultadoRegra AcrescentaItem(const ChaveDoc &c, const Item &item, int dec, db::Conexao *conexao)
{
    // Refused before a joint write is opened, so there is nothing to undo. The last argument names
    // the form's field that is missing.
    if (item.codProd.trimmed().isEmpty())
        return ResultadoRegra::recusa(QString::fromUtf8(MsgTemQue) + QStringLiteral("produto"), TipoMsg::Erro,
                                      QStringLiteral("EdCodProd"));
    // From here on only the normalised copy is written, so a base without a resulting tax does not
    // reach the table.
    const Item i = NormalizaItem(item, dec);
    auto g = gravacaoRec(conexao);
    try {
        db::DataSet *ds = g->conjunto(mp(c) ? FModuleSif->IBDSMPDFItem : FModuleSif->IBDSMDDFItem);
        QStringList sql{QStringLiteral("select * from ") + tabItem(c), QStringLiteral("where Flag <> 3")};
        sql << condItem(c) << QStringLiteral("and CodProd = cast(:PROD as varchar(15))");
        if (mp(c))
            sql << QStringLiteral("and CodCor = :COR and CodTipo = :TIPO");
        // COR and TIPO are added for both kinds; ligaRec binds only the names that occur in the
        // text, so they do no harm where the table has no such columns.
        QVariantMap p = params(c);
        p.insert(QStringLiteral("PROD"), i.codProd.trimmed());
        p.insert(QStringLiteral("COR"), i.codCor);
        p.insert(QStringLiteral("TIPO"), i.codTipo);
        // The lock is asked for in the same query that reads the row, so the row edited below
        // cannot be changed by another transaction before confirma or desfaz.
        ligaRec(ds, sql << QStringLiteral("with lock"), p);
        // The key columns are set only on a new row. Adding a product already on the document
        // therefore replaces that item's data, quantity included, instead of adding to it.
        if (ds->isEmpty()) {
            ds->append();
            ds->campo(QStringLiteral("CODDF")).setAsString(c.codigo);
            ds->campo(QStringLiteral("CODFORNEC")).setAsInteger(c.codFornec);
            ds->campo(QStringLiteral("CODPROD")).setAsString(i.codProd.trimmed());
            if (mp(c)) {
                ds->campo(QStringLiteral("MODELO")).setAsString(c.modelo.left(2));
                ds->campo(QStringLiteral("CODCOR")).setAsInteger(i.codCor);
                ds->campo(QStringLiteral("CODTIPO")).setAsInteger(i.codTipo);
            }
        } else {
            ds->edit();
        }
        auto cp = [ds](const char *n) -> db::Campo & { return ds->campo(QString::fromLatin1(n)); };
        cp("PROD").setAsString(i.prod);
        cp("UNID").setAsString(i.unid);
        cp("QUANT").setAsFixo(i.quant);
        cp("VRBRUTO").setAsFixo(i.vrBruto);
        cp("VRLIQ").setAsFixo(i.vrLiq);
        cp("CFOP").setAsString(i.cfop);
        cp("CF").setAsString(i.cf);
        cp("CODICMS").setAsString(i.codIcms.left(2));
        // The base and its rate become null together, and only if both are zero, so a filled half
        // never stands beside a null one.
        const bool semN = i.nBase.ehZero() && i.nAliq.ehZero();
        setOpc(cp("NBASEICMS"), i.nBase, semN);
        setOpc(cp("NICMS"), i.nAliq, semN);
        const bool semA = i.aBase.ehZero() && i.aAliq.ehZero();
        setOpc(cp("ABASEICMS"), i.aBase, semA);
        setOpc(cp("AICMS"), i.aAliq, semA);
        cp("ATIPOICMS").setAsString(i.aTipoIcms.left(2));
        const bool semI = i.iBase.ehZero() && i.iAliq.ehZero();
        setOpc(cp("IBASEICMS"), i.iBase, semI);
        setOpc(cp("IICMS"), i.iAliq, semI);
        cp("ITIPOICMS").setAsString(i.iTipoIcms.left(2));
        // A code alone is enough to keep the IPI columns filled: with codIpi set and no base,
        // zeros are stored instead of nulls.
        const bool semIpi = i.codIpi.isEmpty() && i.baseIpi.ehZero();
        cp("CODIPI").setAsString(i.codIpi.left(2));
        setOpc(cp("BASEIPI"), i.baseIpi, semIpi);
        setOpc(cp("IIPI"), i.iIpi, semIpi);
        setOpc(cp("OIPI"), i.oIpi, semIpi);
        setOpc(cp("NIPI"), i.nIpi, semIpi);
        cp("PESOBRUTO").setAsFixo(i.pesoBruto);
        cp("PESOLIQ").setAsFixo(i.pesoLiq);
        // The row is written first and the joint write confirmed after it. RegistroAlterado thrown
        // along the way skips both and ends in conflitoRec.
        g->grava(ds);
        g->confirma();
        return ResultadoRegra();
    } catch (const RegistroAlterado &) {
        return conflitoRec(*g);
    }
}

ResultadoRegra EliminaItem(const ChaveDoc &c, const QString &codProd, int codCor, int codTipo, db::Conexao *conexao)
{
    auto g = gravacaoRec(conexao);
    try {
        db::DataSet *ds = g->conjunto(mp(c) ? FModuleSif->IBDSMPDFItem : FModuleSif->IBDSMDDFItem);
        QStringList sql{QStringLiteral("select * from ") + tabItem(c), QStringLiteral("where Flag <> 3")};
        sql << condItem(c) << QStringLiteral("and CodProd = cast(:PROD as varchar(15))");
        if (mp(c))
            sql << QStringLiteral("and CodCor = :COR and CodTipo = :TIPO");
        QVariantMap p = params(c);
        p.insert(QStringLiteral("PROD"), codProd.trimmed());
        p.insert(QStringLiteral("COR"), codCor);
        p.insert(QStringLiteral("TIPO"), codTipo);
        ligaRec(ds, sql, p);
        // An item that is not there is not an error: nothing is marked, the joint write is still
        // closed by confirma, and the result is a success.
        if (!ds->isEmpty())
            g->marcaExcluido(ds);
        g->confirma();
        return ResultadoRegra();
    } catch (const RegistroAlterado &) {
        return conflitoRec(*g);
    }
}

Fixo JuroDia(Fixo jrMes, Fixo valor, int dec)
{
    // JuroDiario takes the amount first and the rate second, the reverse of this function's own
    // parameters.
    return valores::JuroDiario(valor, jrMes, valores::CasasFormataValor(dec));
}

namespace {
// The payable of that number and supplier, locked (whatever document it belongs to).
db::DataSet *pagDoFornecedor(GravacaoConjunta &g, const QString &codigo, int fornec)
{
    const QVariantMap p{{QStringLiteral("C"), codigo}, {QStringLiteral("F"), fornec}};
    // Locks in one query and reads in a second, so the values that callers check are the ones in
    // force once the lock is held.
    g.bloqueia({QStringLiteral("select Codigo from Pag where Flag <> 3"),
                QStringLiteral("and Codigo = cast(:C as varchar(20)) and CodFornec = :F"), QStringLiteral("with lock")},
               p);
    db::DataSet *ds = g.conjunto(FModuleDoc->IBDSPag);
    ligaRec(ds,
            {QStringLiteral("select * from Pag"), QStringLiteral("where Flag <> 3"),
             QStringLiteral("and Codigo = cast(:C as varchar(20))"), QStringLiteral("and CodFornec = :F")},
            p);
    return ds;
}
bool doDocumento(db::DataSet *pag, const ChaveDoc &c)
{
    // Only the stored texts are trimmed, so c.codigo must come in the same zero-filled form in
    // which CODVINC was written.
    return tx(pag, "CODVINC").trimmed() == c.codigo && tx(pag, "ORIGVINC").trimmed() == OrigemVinculo(c);
}
// Soft-deletes the payable under the cursor and its partial payments (there are none
// when the caller checked it is open, but a row added meanwhile is refused by the lock).
void excluiPag(GravacaoConjunta &g, db::DataSet *pag, int fornec)
{
    g.marcaExcluido(pag);
    (void)fornec;
}
} // namespace

ResultadoRegra AcrescentaDuplicata(const ChaveDoc &c, const DadosDuplicata &d, int dec, db::Conexao *conexao)
{
    const QString codigo = d.codigo.trimmed();
    if (codigo.isEmpty())
        return ResultadoRegra::recusa(QString::fromUtf8(MsgTemQue) + QStringLiteral("número da duplicata"), TipoMsg::Erro,
                                      QStringLiteral("EdCodigoPag"));
    // A payable of zero is refused like a missing number, before any row is locked.
    if (d.valor.ehZero())
        return ResultadoRegra::recusa(QString::fromUtf8(MsgTemQue) + QStringLiteral("valor da duplicata"), TipoMsg::Erro,
                                      QStringLiteral("REdValorPag"));
    auto g = gravacaoRec(conexao);
    try {
        db::DataSet *ds = pagDoFornecedor(*g, codigo, c.codFornec);
        if (ds->isEmpty()) {
            ds->append();
            ds->campo(QStringLiteral("CODIGO")).setAsString(codigo);
            ds->campo(QStringLiteral("CODFORNEC")).setAsInteger(c.codFornec);
        } else {
            // Ownership is tested before payment, so a number used by another document gets its
            // own message even when that payable is already settled.
            if (!doDocumento(ds, c))
                return recusaRec(*g, QString::fromUtf8(MsgDuplicataOutroDoc));
            // Checks the row's own columns first; the query on PagPC runs only if they show no
            // payment.
            if (quitado(ds) || contaPC(*g, codigo, c.codFornec) > 0)
                return recusaRec(*g, QString::fromUtf8(MsgPagQuitado));
            ds->edit();
        }
        auto cp = [ds](const char *n) -> db::Campo & { return ds->campo(QString::fromLatin1(n)); };
        // The link is written on edits too. There it repeats what doDocumento has just matched,
        // while on a new row it is what ties the payable to the document.
        cp("CODVINC").setAsString(c.codigo);
        cp("ORIGVINC").setAsString(OrigemVinculo(c));
        cp("TIPO").setAsString(QStringLiteral("Duplicata"));
        cp("DTDOC").setValor(d.dtDoc);
        cp("PJ").setAsString(d.pj ? QStringLiteral("Sim") : QStringLiteral("Não"));
        cp("FORNEC").setAsString(d.fornec);
        cp("DTVENC").setValor(d.dtVenc);
        cp("VALOR").setAsFixo(d.valor);
        cp("JRMES").setAsFixo(d.jrMes);
        cp("VRJURO").setAsFixo(JuroDia(d.jrMes, d.valor, dec));
        // Saving returns the payable to its initial state. An edited row has passed the payment
        // checks above, so zeroing VRCONTA wipes out no payment, but a discount or fine recorded
        // on it is cleared.
        for (const char *z : {"DESCONT", "VRDESC", "MULTA", "VRMULTA", "VRCONTA"})
            cp(z).setAsFixo(Fixo());
        // With the discount and fine at zero, the net equals the full value.
        cp("VRLIQ").setAsFixo(d.valor);
        cp("BAIXA").setAsString(QStringLiteral("Não"));
        g->grava(ds);
        g->confirma();
        return ResultadoRegra();
    } catch (const RegistroAlterado &) {
        return conflitoRec(*g);
    }
}

ResultadoRegra EliminaDuplicata(const ChaveDoc &c, const QString &codigo, db::Conexao *conexao)
{
    auto g = gravacaoRec(conexao);
    try {
        db::DataSet *ds = pagDoFornecedor(*g, codigo.trimmed(), c.codFornec);
        // A payable that does not exist or belongs to another document is left alone, and the call
        // still succeeds.
        if (ds->isEmpty() || !doDocumento(ds, c)) {
            g->desfaz();
            return ResultadoRegra();
        }
        if (quitado(ds) || contaPC(*g, codigo.trimmed(), c.codFornec) > 0)
            return recusaRec(*g, QString::fromUtf8(MsgPagQuitado));
        excluiPag(*g, ds, c.codFornec);
        g->confirma();
        return ResultadoRegra();
    } catch (const RegistroAlterado &) {
        return conflitoRec(*g);
    }
}

ResultadoRegra ExcluiDocumento(const ChaveDoc &c, db::Conexao *conexao)
{
    auto g = gravacaoRec(conexao);
    try {
        const QVariantMap p = params(c);
        // Payables first: one settled or paid in part keeps the whole document.
        QStringList sqlPag{QStringLiteral("select Codigo from Pag where Flag <> 3")};
        sqlPag << condPag(c) << QStringLiteral("with lock");
        // Locks every payable of the document before any is examined, so none can be paid between
        // the check and the deletion.
        g->bloqueia(sqlPag, usadosRec(sqlPag, p));
        db::DataSet *pag = g->conjunto(FModuleDoc->IBDSPag);
        QStringList selPag{QStringLiteral("select * from Pag"), QStringLiteral("where Flag <> 3")};
        // The conditions are appended to selPag itself, which is why the reload inside the
        // deletion loop can use it as it stands.
        ligaRec(pag, selPag << condPag(c), p);
        // All payables are checked before the first is deleted; a single one with a payment
        // refuses the whole deletion.
        for (pag->first(); !pag->eof(); pag->next())
            if (quitado(pag) || contaPC(*g, tx(pag, "CODIGO").trimmed(), c.codFornec) > 0)
                return recusaRec(*g, QString::fromUtf8(MsgPagQuitado));
        // A deleted row drops out of the reloaded query, so the next one is always first. The
        // count taken at the start limits the loop: three payables give at most three passes, even
        // if a row failed to disappear.
        for (int n = pag->recordCount(); n > 0 && !pag->isEmpty(); --n) {
            pag->first();
            excluiPag(*g, pag, c.codFornec);
            ligaRec(pag, selPag, p);
        }
        db::DataSet *it = g->conjunto(mp(c) ? FModuleSif->IBDSMPDFItem : FModuleSif->IBDSMDDFItem);
        QStringList selIt{QStringLiteral("select * from ") + tabItem(c), QStringLiteral("where Flag <> 3")};
        selIt << condItem(c);
        ligaRec(it, selIt, p);
        // Same scheme as for the payables: mark the first row, reload, and stop when the set is
        // empty or the initial count is used up.
        for (int n = it->recordCount(); n > 0 && !it->isEmpty(); --n) {
            it->first();
            g->marcaExcluido(it);
            ligaRec(it, selIt, p);
        }
        db::DataSet *cab = g->conjunto(mp(c) ? FModuleSif->IBDSMPDF : FModuleSif->IBDSMDDF);
        QStringList selCab{QStringLiteral("select * from ") + tabCab(c), QStringLiteral("where Flag <> 3")};
        ligaRec(cab, selCab << condCab(c), p);
        // A missing header does not stop the deletion, so items and payables left without one, as
        // counted by SobrasSemCabecalho, can be cleared through this same call.
        if (!cab->isEmpty())
            g->marcaExcluido(cab);
        // Payables, items and header are confirmed together, so a conflict on any of them undoes
        // the deletion of the others.
        g->confirma();
        return ResultadoRegra();
    } catch (const RegistroAlterado &) {
        return conflitoRec(*g);
    }
}

namespace {

// Zero means not set. The value is shared by the whole program, so it stays in force until
// DefineDecimaisNovo is called again.
int decimaisNovoRec = 0;

Fixo fixoCampoRec(db::DataSet &ds, const char *n)
{
    db::Campo *c = ds.procuraCampo(QLatin1String(n));
    return c ? c->asFixo() : Fixo();
}
// Skips a field the dataset does not have, so one calculation serves queries with different sets
// of computed columns.
void defineFixoRec(db::DataSet &ds, const char *n, Fixo v)
{
    if (db::Campo *c = ds.procuraCampo(QLatin1String(n)))
        c->setAsFixo(v);
}
// A missing, null or zero QTDEC falls back to the configured decimals; a document saved with 3
// keeps 3 whatever the configuration says now.
int decimaisCabecalhoRec(db::DataSet &ds)
{
    db::Campo *c = ds.procuraCampo(QStringLiteral("QTDEC"));
    const int d = c ? c->asInteger() : 0;
    return d > 0 ? d : df::Decimais();
}
// Copies only the totals that TotalizaDF reads, which is why nVrIcms and iVrIcms are not filled. A
// new term in that formula needs its field added here as well.
void calculaCabecalhoRec(db::DataSet &ds)
{
    Totais t;
    t.valor = fixoCampoRec(ds, "VALOR");
    t.vrDescont = fixoCampoRec(ds, "VRDESCONT");
    t.nBase = fixoCampoRec(ds, "NBASEICMS");
    t.aBase = fixoCampoRec(ds, "ABASEICMS");
    t.aVrIcms = fixoCampoRec(ds, "AVRICMS");
    t.iBase = fixoCampoRec(ds, "IBASEICMS");
    t.iVrIpi = fixoCampoRec(ds, "IVRIPI");
    t.oVrIpi = fixoCampoRec(ds, "OVRIPI");
    t.nVrIpi = fixoCampoRec(ds, "NVRIPI");
    t.vrFrete = fixoCampoRec(ds, "VRFRETE");
    t.vrSeguro = fixoCampoRec(ds, "VRSEGURO");
    t.vrOutras = fixoCampoRec(ds, "VROUTRAS");
    const Calculados c = TotalizaDF(t, df::Regime(), decimaisCabecalhoRec(ds));
    defineFixoRec(ds, "VrLiqDF", c.vrLiqDF);
    defineFixoRec(ds, "VrDF", c.vrDF);
    defineFixoRec(ds, "VrOutros", c.vrOutros);
    // The document's exempt value (its exempt IPI), shown by the reports' exempt column.
    defineFixoRec(ds, "VrIsentaNTrib", Arred(t.iVrIpi, decimaisCabecalhoRec(ds)));
}
void calculaItemRec(db::DataSet &ds, db::DataSet *cab)
{
    int dec = 0;
    // The decimals come from the row the header dataset is on, so it should be open on the same
    // document as the items.
    if (cab && cab->active() && !cab->isEmpty())
        dec = cab->campo(QStringLiteral("QTDEC")).asInteger();
    // With no usable header the value set for new documents comes next, then the configured one: a
    // header with 3 gives 3; without a header, DefineDecimaisNovo(4) gives 4.
    if (dec <= 0)
        dec = decimaisNovoRec > 0 ? decimaisNovoRec : df::Decimais();
    Item i;
    i.quant = fixoCampoRec(ds, "QUANT");
    i.vrBruto = fixoCampoRec(ds, "VRBRUTO");
    i.vrLiq = fixoCampoRec(ds, "VRLIQ");
    i.nBase = fixoCampoRec(ds, "NBASEICMS");
    i.nAliq = fixoCampoRec(ds, "NICMS");
    i.aBase = fixoCampoRec(ds, "ABASEICMS");
    i.aAliq = fixoCampoRec(ds, "AICMS");
    i.iBase = fixoCampoRec(ds, "IBASEICMS");
    i.iAliq = fixoCampoRec(ds, "IICMS");
    i.baseIpi = fixoCampoRec(ds, "BASEIPI");
    i.iIpi = fixoCampoRec(ds, "IIPI");
    i.oIpi = fixoCampoRec(ds, "OIPI");
    i.nIpi = fixoCampoRec(ds, "NIPI");
    // Runs the same formulas as a save, so the values shown in the grid match those that SomaItens
    // adds up.
    const ValoresItem v = CalculaItem(i, dec);
    defineFixoRec(ds, "TotalLiq", v.totalLiq);
    defineFixoRec(ds, "TotalBruto", v.totalBruto);
    defineFixoRec(ds, "NVrICMS", v.nVrIcms);
    defineFixoRec(ds, "AVrICMS", v.aVrIcms);
    defineFixoRec(ds, "IVrICMS", v.iVrIcms);
    defineFixoRec(ds, "IVrIPI", v.iVrIpi);
    defineFixoRec(ds, "OVrIPI", v.oVrIpi);
    defineFixoRec(ds, "NVrIPI", v.nVrIpi);
}

} // namespace

// Passing zero or less goes back to the configured decimals.
void DefineDecimaisNovo(int dec)
{
    decimaisNovoRec = dec;
}

// Repeats the fallback of calculaItemRec for code that has no header at hand; the two must be
// changed together.
int DecimaisItemSemQtDec()
{
    return decimaisNovoRec > 0 ? decimaisNovoRec : df::Decimais();
}

void InstalaCalculados()
{
    if (!FModuleSif)
        return;
    FModuleSif->IBDSMPDF->onCalcFields = [](db::DataSet &d) { calculaCabecalhoRec(d); };
    FModuleSif->IBDSMDDF->onCalcFields = [](db::DataSet &d) { calculaCabecalhoRec(d); };
    // Each item dataset is paired with the header of its own kind. FModuleSif is read again when
    // the event fires, so the module must still exist then.
    FModuleSif->IBDSMPDFItem->onCalcFields = [](db::DataSet &d) { calculaItemRec(d, FModuleSif->IBDSMPDF); };
    FModuleSif->IBDSMDDFItem->onCalcFields = [](db::DataSet &d) { calculaItemRec(d, FModuleSif->IBDSMDDF); };
}

} // namespace vx::recebido
