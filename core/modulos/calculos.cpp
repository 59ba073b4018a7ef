#include "core/modulos/calculos.h"

#include "core/relogio.h"

#include <QStringList>

namespace vx::calculos {

namespace {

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

QDate data(db::DataSet &ds, const char *nome)
{
    db::Campo *c = ds.procuraCampo(QLatin1String(nome));
    return c ? c->asDate() : QDate();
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

bool baixado(db::DataSet &ds)
{
    return texto(ds, "Baixa") == QLatin1String("Sim");
}

} // namespace

Fixo MultiplicaPar(Fixo a, Fixo b)
{
    return (a * b).arredonda(4, Arredondamento::Par);
}

void QuantidadeTotal(db::DataSet &ds)
{
    defineFixo(ds, "QtTotal", somaQt(ds));
}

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
    for (int n = 1; n <= 15; ++n)
        partes << prefixo + QStringLiteral("Qt%1").arg(n);
    return partes.join(QStringLiteral(", "));
}

void CalculaItemPedido(db::DataSet &ds, bool valor, bool cor)
{
    const Fixo qt = somaQt(ds);
    defineFixo(ds, "QtTotal", qt);
    if (valor)
        defineFixo(ds, "VrTotal", MultiplicaPar(qt, fixo(ds, "VrLiq")));
    if (cor) {
        const QString corTipo = texto(ds, "CorTipo");
        define(ds, "Cor", corTipo.trimmed().isEmpty() ? texto(ds, "CorGrade") : corTipo);
    }
}

void PedidoConfirmado(db::DataSet &ds)
{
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
    define(ds, destino, c.isEmpty() ? QString() : c.mid(4, 2) + QLatin1Char('/') + c.left(4));
}

void CalculaInventario(db::DataSet &ds)
{
    CalculaCompetencia(ds, "Compet", "Periodo");
    defineFixo(ds, "VrTotal", (fixo(ds, "Quant") * fixo(ds, "Valor")).arredonda(2));
}

void CalculaDocumento(db::DataSet &ds, bool receber)
{
    const bool pago = baixado(ds);
    const QDate venc = data(ds, "DtVenc");
    const QDate hoje = HojeLocal();
    if (!pago && venc.isValid() && hoje > venc)
        define(ds, "Atraso", int(venc.daysTo(hoje)));

    if (receber) {
        db::Campo *cVenc = ds.procuraCampo(QStringLiteral("DtVenc"));
        const QDate doc = data(ds, "DtDoc");
        const bool aApresentacao = venc == doc;   // both empty counts as equal too
        define(ds, "SDtVenc", aApresentacao ? QStringLiteral("C/Apres") : (cVenc ? cVenc->displayText() : QString()));
    }

    if (!pago)
        defineFixo(ds, "VrRestCalc", (fixo(ds, "Valor") - fixo(ds, "VrConta")).arredonda(2));
    else if (receber)
        defineFixo(ds, "VrRestCalc", Fixo());
}

} // namespace vx::calculos
