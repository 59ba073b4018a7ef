/*
 * Checks typed colour and type codes and looks them up in the registers. LeCodigoCor sorts a
 * colour text into one of four situations without touching a field; the checks turn that into a
 * message or a corrected text, and the lookups go on to query the register. An empty field and a
 * query without rows both lead to escolheNaLista, which reads the choice from the same dataset the
 * query uses.
 */
#include "catalogue/confere_cor_tipo.h"

#include "catalogue/corloc.h"
#include "catalogue/tipcalcloc.h"
#include "core/controle.h"
#include "core/db/dataset.h"
#include "core/mensagens.h"
#include "core/modulos/tfmodulepa.h"
#include "core/ui/modal.h"
#include "core/usecundaria.h"
#include "core/usecundaria_dados.h"

#include <QLineEdit>

namespace vx {

CodigoCorLido LeCodigoCor(const QString &texto)
{
    CodigoCorLido r;
    const QString t = texto.trimmed().toUpper();
    if (t.isEmpty())
        return r;
    if (t.at(0) != QLatin1Char('E')) {
        // Called with false here and with true where a message is due: this function classifies,
        // and its callers speak to the user.
        if (!ValidaInteiro(t, false)) {
            r.situacao = CodigoCorLido::NaoInteiro;
            return r;
        }
        r.situacao = CodigoCorLido::Valido;
        r.codigo = ZeroEsquerda(t, 3);
        return r;
    }
    // Up to two characters after the E are read: " e5 " becomes "E5", then "5", then "E05".
    const QString numero = t.mid(1, 2);
    if (!ValidaInteiro(numero, false)) {
        r.situacao = CodigoCorLido::EspecialInvalida;
        return r;
    }
    r.situacao = CodigoCorLido::Valido;
    r.codigo = QLatin1Char('E') + ZeroEsquerda(numero, 2);
    return r;
}

QStringList SqlCores(const QString &condicao, bool comCompostas)
{
    QStringList sql{QStringLiteral("select * from Cor"), QStringLiteral("where Flag <> 3")};
    if (!condicao.isEmpty())
        sql << QStringLiteral("and ") + condicao;
    // A union needs matching columns, so Cor must have these same five in this order. The
    // condition goes into both selects and can name just columns that Cor and CorGrade share.
    if (comCompostas) {
        sql << QStringLiteral("union")
            << QStringLiteral("select Codigo, Tipo, cast('UDHUM' as varchar(75) ) as UDHUM, 1 as Flag,")
            // The colours' row version: a composite colour has none.
            << QStringLiteral("cast(null as bigint) as VersaoReg from CorGrade")
            << QStringLiteral("where Flag <> 3");
        if (!condicao.isEmpty())
            sql << QStringLiteral("and ") + condicao;
    }
    return sql;
}

namespace {

// The list shown when nothing was typed or nothing was found: the chosen row fills both
// fields; abandoned, the focus goes back to the code.
template <class Lista>
bool escolheNaLista(Lista *&lista, QLineEdit *codigo, QLineEdit *nome, db::DataSet *ds)
{
    // Made once, as a child of the window that first needs it, then used again through the
    // caller's global pointer.
    if (!lista)
        lista = new Lista(codigo->window());
    // A confirmed choice is not enough: the dataset must also be open and hold a row, because the
    // fields below are read from it.
    if (ExecutaModal(*lista) != FormLoc::Escolhido || !ds->active() || ds->isEmpty()) {
        codigo->setFocus();
        return false;
    }
    codigo->setText(ds->campo(QStringLiteral("CODIGO")).asString());
    nome->setText(ds->campo(QStringLiteral("TIPO")).asString());
    return true;
}

bool recusa(QLineEdit *codigo)
{
    codigo->setFocus();
    return false;
}

} // namespace

bool CodCorValido(QLineEdit *EdCodCor)
{
    const CodigoCorLido lido = LeCodigoCor(EdCodCor->text());
    switch (lido.situacao) {
    case CodigoCorLido::Vazio:
        return true;
    case CodigoCorLido::NaoInteiro:
        // The text has already failed as a number; this second call is made for its message.
        return ValidaInteiro(EdCodCor->text().trimmed(), true);
    case CodigoCorLido::EspecialInvalida:
        MsgErro(QStringLiteral("Cor especial informada não é válida."));
        return false;
    case CodigoCorLido::Valido:
        break;
    }
    EdCodCor->setText(lido.codigo);
    return true;
}

bool CodCorSimplesValido(QLineEdit *EdCodCor)
{
    const QString t = EdCodCor->text().trimmed();
    // Runs before CodCorValido so that "E5", a valid code there, is refused here.
    if (!t.isEmpty() && !ValidaInteiro(t, true))
        return false;
    return CodCorValido(EdCodCor);
}

bool CodTipoValido(QLineEdit *EdCodTipo)
{
    const QString t = EdCodTipo->text().trimmed();
    return t.isEmpty() || ValidaInteiro(t, true);
}

bool CodCorFiltroValido(const QLineEdit *EdCodCor)
{
    const QString t = EdCodCor->text().trimmed();
    if (t.isEmpty())
        return true;
    if (!t.startsWith(QLatin1Char('E')))
        return ValidaInteiro(t, true);
    bool ok = false;
    t.mid(1, 2).toInt(&ok);
    // "E123" parses, since just "12" is read after the E, and is refused for its length of 4;
    // "E05" has 3 and passes.
    if (!ok || t.size() > 3) {
        MsgErro(QStringLiteral("Cor especial informada não é válida."));
        return false;
    }
    return true;
}

bool ConfereCodCor(QLineEdit *EdCodCor, QLineEdit *EdCor, bool ComGrade)
{
    db::DataSet *ds = FModulePA->IBDSCor;
    const CodigoCorLido lido = LeCodigoCor(EdCodCor->text());
    switch (lido.situacao) {
    case CodigoCorLido::Vazio:
        return escolheNaLista(FCorLoc, EdCodCor, EdCor, ds);
    case CodigoCorLido::NaoInteiro:
        ValidaInteiro(EdCodCor->text().trimmed(), true);
        return recusa(EdCodCor);
    case CodigoCorLido::EspecialInvalida:
        MsgErro(QStringLiteral("Cor especial informada não é válida."));
        return recusa(EdCodCor);
    case CodigoCorLido::Valido:
        break;
    }
    const bool compostas = ComGrade && Controle::SimDoControle(QStringLiteral("Lote"));
    ds->close();
    ds->setSql(SqlCores(QStringLiteral("Codigo = ") + AspasSql(lido.codigo), compostas));
    ds->open();
    if (ds->isEmpty())
        return escolheNaLista(FCorLoc, EdCodCor, EdCor, ds);
    ds->first();
    EdCodCor->setText(ds->campo(QStringLiteral("CODIGO")).asString());
    EdCor->setText(ds->campo(QStringLiteral("TIPO")).asString());
    return true;
}

bool ConfereCodCorSimples(QLineEdit *EdCodCor, QLineEdit *EdCor)
{
    const QString t = EdCodCor->text().trimmed();
    // Empty text skips this test so that ConfereCodCor can open the list; the false passed below
    // keeps CorGrade out of the query.
    if (!t.isEmpty() && !ValidaInteiro(t, true))
        return false;
    return ConfereCodCor(EdCodCor, EdCor, false);
}

bool ConfereCodTipo(QLineEdit *EdCodTipo, QLineEdit *EdTipo)
{
    db::DataSet *ds = FModulePA->IBDSTipCalc;
    const QString texto = EdCodTipo->text().trimmed();
    if (texto.isEmpty())
        return escolheNaLista(FTipCalcLoc, EdCodTipo, EdTipo, ds);
    if (!ValidaInteiro(texto, true))
        return recusa(EdCodTipo);
    // Compared as a number: "007" finds type 7.
    ds->close();
    // LeInteiro gives the bare number for the SQL text; the field afterwards shows the code as the
    // register stores it.
    ds->setSql(QStringList{QStringLiteral("select * from TipCalc"), QStringLiteral("where Flag <> 3"),
                           QStringLiteral("and Codigo = ") + QString::number(LeInteiro(texto))});
    ds->open();
    if (ds->isEmpty())
        return escolheNaLista(FTipCalcLoc, EdCodTipo, EdTipo, ds);
    EdCodTipo->setText(ds->campo(QStringLiteral("CODIGO")).asString());
    EdTipo->setText(ds->campo(QStringLiteral("TIPO")).asString());
    return true;
}

} // namespace vx
