/*
 * Works out calculated fields for the current row of a dataset. The routines read source columns
 * by name through fixo and texto, compute, and write through define, which touches calculated
 * fields only; a missing column therefore never stops a calculation. CalculaDocumento instead
 * keeps its field pointers between rows and takes its rules from AtrasoDocumento and
 * RestanteDocumento, which need no dataset. Two further functions build SQL text over the same
 * fifteen size columns that somaQt adds up.
 */
#include "core/modulos/calculos.h"

#include "core/relogio.h"

#include <QStringList>

namespace vx::calculos {

namespace {

// A column the select did not bring counts as zero, so one routine serves selects of different
// widths.
Fixo fixo(db::DataSet &ds, const char *nome)
{
    db::Campo *c = ds.procuraCampo(QLatin1String(nome));
    return c ? c->asFixo() : Fixo();
}

QString texto(db::DataSet &ds, const char *nome)
{
    db::Campo *c = ds.procuraCampo(QLatin1String(nome));
    return c ? c->asString() : QString();
}

// Only calculated fields are set: a column of the same name that a form's select brings is
// left as read.
void define(db::DataSet &ds, const char *nome, const QVariant &v)
{
    db::Campo *c = ds.procuraCampo(QLatin1String(nome));
    if (c && c->calculado())
        c->setValor(v);
}

void defineFixo(db::DataSet &ds, const char *nome, Fixo v)
{
    define(ds, nome, QVariant::fromValue(v));
}

Fixo somaQt(db::DataSet &ds)
{
    static const char *const nomes[] = {"Qt1", "Qt2", "Qt3", "Qt4", "Qt5", "Qt6", "Qt7", "Qt8",
                                        "Qt9", "Qt10", "Qt11", "Qt12", "Qt13", "Qt14", "Qt15"};
    Fixo soma;
    for (const char *n : nomes)
        soma += fixo(ds, n);
    return soma;
}

} // namespace

Fixo MultiplicaPar(Fixo a, Fixo b)
{
    // Half to even, unlike the other products here, which use the default rounding of arredonda:
    // 0.5 x 0.0001 = 0.00005 gives 0.0000, while 0.5 x 0.0003 = 0.00015 gives 0.0002.
    return (a * b).arredonda(4, Arredondamento::Par);
}

void QuantidadeTotal(db::DataSet &ds)
{
    defineFixo(ds, "QtTotal", somaQt(ds));
}

// The sum comes without outer parentheses, so a caller that multiplies it must add them. With
// prefix "a." the third term is "coalesce(a.Qt3,0)".
QString SomaQtSql(const QString &prefixo)
{
    QStringList partes;
    for (int n = 1; n <= 15; ++n)
        partes << QStringLiteral("coalesce(%1Qt%2,0)").arg(prefixo).arg(n);
    return partes.join(QLatin1Char('+'));
}

QString ColunasQtSql(const QString &prefixo)
{
    QStringList partes;
    // No coalesce here: an empty slot comes back as null, not 0.
    for (int n = 1; n <= 15; ++n)
        partes << prefixo + QStringLiteral("Qt%1").arg(n);
    return partes.join(QStringLiteral(", "));
}

void CalculaItemPedido(db::DataSet &ds, bool valor, bool cor)
{
    // The sum is kept in a local because define may leave QtTotal unset; VrTotal thus depends on
    // the size columns alone.
    const Fixo qt = somaQt(ds);
    defineFixo(ds, "QtTotal", qt);
    if (valor)
        defineFixo(ds, "VrTotal", MultiplicaPar(qt, fixo(ds, "VrLiq")));
    if (cor) {
        const QString corTipo = texto(ds, "CorTipo");
        // Trimming serves only the test; a CorTipo that is not blank is stored with its spaces.
        define(ds, "Cor", corTipo.trimmed().isEmpty() ? texto(ds, "CorGrade") : corTipo);
    }
}

void PedidoConfirmado(db::DataSet &ds)
{
    // Rounded before it is added, so that VrFinal is exactly VrLiq plus the VrExpTtl shown: 10 x
    // 1.50 = 15.00, and with VrLiq 100.00 the final value is 115.00.
    const Fixo expedicao = (fixo(ds, "QtExp") * fixo(ds, "VrExp")).arredonda(4);
    defineFixo(ds, "VrExpTtl", expedicao);
    defineFixo(ds, "VrFinal", fixo(ds, "VrLiq") + expedicao);
}

void CalculaComposicao(db::DataSet &ds)
{
    defineFixo(ds, "VrTotal", (fixo(ds, "Quant") * fixo(ds, "VrUnit")).arredonda(4));
}

void CalculaCompetencia(db::DataSet &ds, const char *destino, const char *origem)
{
    const QString c = texto(ds, origem);
    // "202403" gives "03" + "/" + "2024". Only emptiness is tested; the length and digits of the
    // text are the caller's concern.
    define(ds, destino, c.isEmpty() ? QString() : c.mid(4, 2) + QLatin1Char('/') + c.left(4));
}

void CalculaInventario(db::DataSet &ds)
{
    CalculaCompetencia(ds, "Compet", "Periodo");
    // Two decimals here, against four in CalculaComposicao: 2.5 x 1.333 = 3.3325 becomes 3.33.
    defineFixo(ds, "VrTotal", (fixo(ds, "Quant") * fixo(ds, "Valor")).arredonda(2));
}

namespace {

// The fields CalculaDocumento reads and sets, found once for each layout of a dataset's
// fields (a report works out every row of the same layout); a field the set lacks is null.
struct CamposDocumento
{
    // The layout the pointers below belong to; they may be used only while the dataset's
    // geracaoCampos() equals it.
    quint64 geracao = 0;
    db::Campo *baixa = nullptr, *venc = nullptr, *doc = nullptr, *valor = nullptr, *vrConta = nullptr;
    db::Campo *atraso = nullptr, *sDtVenc = nullptr, *vrRest = nullptr;   // only when calculated
    // Baixa's position, when its text is read by it (a text with no display pattern, whose
    // shown text is its value): the text of the row before is kept, and a row with the
    // same one ("Sim", "Não") makes no string.  -1: read through the field.
    int posBaixa = -1;
    QString textoBaixa;
};

CamposDocumento &camposDocumento(db::DataSet &ds)
{
    // One cache serves all datasets, told apart by generation alone, so two layouts must not share
    // a number. Use the returned reference before calling again for another dataset, since that
    // call refills it.
    static CamposDocumento c;
    if (c.geracao != ds.geracaoCampos()) {
        auto campo = [&ds](const char *nome) { return ds.procuraCampo(QLatin1String(nome)); };
        auto calculado = [&](const char *nome) {
            db::Campo *f = campo(nome);
            return f && f->calculado() ? f : nullptr;
        };
        c.baixa = campo("Baixa");
        c.venc = campo("DtVenc");
        c.doc = campo("DtDoc");
        c.valor = campo("Valor");
        c.vrConta = campo("VrConta");
        c.atraso = calculado("Atraso");
        c.sDtVenc = calculado("SDtVenc");
        c.vrRest = calculado("VrRestCalc");
        c.posBaixa = c.baixa && c.baixa->tipo() == db::TipoCampo::Texto && c.baixa->displayFormat().isEmpty()
                         ? ds.posicaoCampo(QStringLiteral("Baixa"))
                         : -1;
        c.textoBaixa = QString();
        c.geracao = ds.geracaoCampos();
    }
    return c;
}

} // namespace

// Work is done only for target fields that exist and are calculated. A missing Baixa, or any text
// other than exactly "Sim", counts as unpaid.
void CalculaDocumento(db::DataSet &ds, bool receber, bool textoVencimento)
{
    CamposDocumento &c = camposDocumento(ds);
    bool pago = false;
    if (c.posBaixa >= 0) {
        ds.textoNaPosicaoEm(c.posBaixa, c.textoBaixa);
        pago = c.textoBaixa == QLatin1String("Sim");
    } else {
        pago = c.baixa && c.baixa->asString() == QLatin1String("Sim");
    }
    const QDate venc = c.venc ? c.venc->asDate() : QDate();
    // Without a delay the field is not written at all, rather than set to 0.
    if (c.atraso)
        if (const std::optional<int> dias = AtrasoDocumento(pago, venc, HojeLocal()))
            c.atraso->setValor(*dias);

    if (receber && textoVencimento && c.sDtVenc) {
        const QDate doc = c.doc ? c.doc->asDate() : QDate();
        const bool aApresentacao = venc == doc;   // both empty counts as equal too
        c.sDtVenc->setValor(aApresentacao ? QStringLiteral("C/Apres") : (c.venc ? c.venc->displayText() : QString()));
    }

    if (c.vrRest) {
        const Fixo valor = c.valor ? c.valor->asFixo() : Fixo();
        const Fixo conta = c.vrConta ? c.vrConta->asFixo() : Fixo();
        if (const std::optional<Fixo> resto = RestanteDocumento(pago, receber, valor, conta))
            c.vrRest->setValor(QVariant::fromValue(*resto));
    }
}

std::optional<int> AtrasoDocumento(bool pago, const QDate &venc, const QDate &hoje)
{
    // The due day itself is not late, so a result is at least 1: due on the 10th, read on the
    // 13th, gives 3.
    if (!pago && venc.isValid() && hoje > venc)
        return int(venc.daysTo(hoje));
    return std::nullopt;
}

std::optional<Fixo> RestanteDocumento(bool pago, bool receber, const Fixo &valor, const Fixo &conta)
{
    // Not held at zero: 100.00 less 30.00 leaves 70.00, and 100.00 less 120.00 leaves -20.00.
    if (!pago)
        return (valor - conta).arredonda(2);
    if (receber)
        return Fixo();
    // A paid payable has no remainder to show, so CalculaDocumento leaves its field unwritten.
    return std::nullopt;
}

} // namespace vx::calculos
