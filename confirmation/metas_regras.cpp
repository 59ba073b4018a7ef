/*
 * Checks, selects, saves and deletes the rows of four target tables that behave alike and differ
 * in their key. The Tabela value picks the dataset, the table name, the key fields and the
 * wording, so a change to one register usually touches several of the switches. A save runs
 * ConfereMeta, reselects the key's rows with SelecionaMetas, lets PreparaLinha find or add the row
 * and then posts it; a delete goes to PreparaLinha on the dataset as it stands. The datasets
 * belong to FModulePA2, so a selection made here stays on them after the call.
 */
#include "confirmation/metas_regras.h"

#include "core/db/dataset.h"
#include "core/modulos/modulo_dados.h"
#include "core/modulos/tfmodulepa2.h"
#include "core/relogio.h"
#include "core/usecundaria.h"

#include <QDate>

namespace vx::metas {

namespace {

db::DataSet *dataset(Tabela t)
{
    switch (t) {
    case Tabela::Cliente: return FModulePA2->IBDSMetaCliente;
    case Tabela::Comiss: return FModulePA2->IBDSMetaComiss;
    case Tabela::Vend: return FModulePA2->IBDSMetaVend;
    case Tabela::Vend2: return FModulePA2->IBDSMetaVend2;
    }
    return nullptr;
}

// The name is joined into the SQL text, as a table name cannot be a bound parameter; it comes from
// these literals and not from anything typed.
QString tabelaSql(Tabela t)
{
    switch (t) {
    case Tabela::Cliente: return QStringLiteral("MetaCliente");
    case Tabela::Comiss: return QStringLiteral("MetaComiss");
    case Tabela::Vend: return QStringLiteral("MetaVend");
    case Tabela::Vend2: return QStringLiteral("MetaVend2");
    }
    return QString();
}

// Asks the data module in charge of the dataset whether it turned the write down; a dataset
// without a module counts as accepted.
bool recusada(db::DataSet *ds)
{
    const ModuloDados *m = ModuloDados::doDataSet(ds);
    return m && m->gravacaoRecusada(ds);
}

} // namespace

// The text is parsed as the first day of its month, so "13/2024" fails as a date. The length test
// holds it to two digits of month and four of year. "03/2024" gives "2024" + "03" = "202403", a
// form whose text order is also date order.
QString CompetDeMesAno(const QString &mesAno)
{
    const QString t = mesAno.trimmed();
    const QDate d = QDate::fromString(QStringLiteral("01/") + t, QStringLiteral("dd/MM/yyyy"));
    if (t.size() != 7 || !d.isValid())
        return QString();
    return t.mid(3, 4) + t.left(2);
}

// Cuts by position and does not check the month: "202403" gives "03" + "/" + "2024". A value of
// another length gives an empty string.
QString MesAnoDeCompet(const QString &compet)
{
    const QString c = compet.trimmed();
    return c.size() == 6 ? c.mid(4, 2) + QLatin1Char('/') + c.left(4) : QString();
}

// The first day stands for the month, so the current month passes on whatever day it is typed. The
// shape is checked first, because the comparison with today needs a real date.
ResultadoRegra ValidaMesAno(const QString &mesAno)
{
    const QString data = QStringLiteral("01/") + mesAno.trimmed();
    if (CompetDeMesAno(mesAno).isEmpty())
        return ResultadoRegra::recusa(QStringLiteral("Data inválida."));
    return ConfereDataFutura(data);
}

db::DataSet *SelecionaMetas(const Meta &m)
{
    db::DataSet *ds = dataset(m.tabela);
    // Closed and stripped of its old parameters before the SQL changes, because the four
    // selections do not bind the same ones.
    ds->close();
    ds->limpaParametros();
    QStringList sql{QStringLiteral("select * from ") + tabelaSql(m.tabela), QStringLiteral("where Flag <> 3")};
    switch (m.tabela) {
    // The month is not a condition here: the client's targets of all months are listed, newest
    // first.
    case Tabela::Cliente:
        sql << QStringLiteral("and CodCliente = :COD") << QStringLiteral("order by Compet desc");
        break;
    case Tabela::Comiss:
        sql << QStringLiteral("order by Meta");
        break;
    case Tabela::Vend:
        sql << QStringLiteral("and CodVend = :COD") << QStringLiteral("order by Meta");
        break;
    case Tabela::Vend2:
        sql << QStringLiteral("and CodVend = :COD") << QStringLiteral("and Compet = :COMPET")
            << QStringLiteral("order by Meta");
        break;
    }
    ds->setSql(sql);
    // Parameters are bound just where the SQL above names them: COD except for the tiers of
    // everyone, COMPET for Vend2 alone. A code that is not a number becomes 0.
    if (m.tabela != Tabela::Comiss)
        ds->setParametro(QStringLiteral("COD"), m.codigo.trimmed().toInt());
    if (m.tabela == Tabela::Vend2)
        ds->setParametro(QStringLiteral("COMPET"), CompetDeMesAno(m.mesAno));
    ds->open();
    return ds;
}

namespace {

// The refusal of a save on one field.
QList<ResultadoRegra> recusaCampo(const QString &mensagem, const QString &campo)
{
    return {ResultadoRegra::recusa(mensagem, TipoMsg::Erro, campo)};
}

// The month of the key: its date message, then the field's.
QList<ResultadoRegra> recusaMesAno(const ResultadoRegra &data)
{
    return {data, ResultadoRegra::recusa(QStringLiteral("Tem que ser informado Mês/Ano"), TipoMsg::Erro,
                                         QStringLiteral("mesAno"))};
}

} // namespace

// The order of the tests decides which field is reported: with client and discount both missing,
// the client is. A zero rate or discount is refused, while a zero target amount passes.
QList<ResultadoRegra> ConfereMeta(const Meta &m)
{
    switch (m.tabela) {
    case Tabela::Cliente:
        if (m.codigo.trimmed().isEmpty())
            return recusaCampo(QStringLiteral("Tem que ser informado cliente"), QStringLiteral("codigo"));
        if (const ResultadoRegra data = ValidaMesAno(m.mesAno); !data)
            return recusaMesAno(data);
        if (m.taxa.ehZero())
            return recusaCampo(QStringLiteral("Tem que ser informado desconto"), QStringLiteral("taxa"));
        return {};
    case Tabela::Comiss:
        if (m.taxa.ehZero())
            return recusaCampo(QStringLiteral("Tem que ser informada a comissão"), QStringLiteral("taxa"));
        return {};
    case Tabela::Vend:
    case Tabela::Vend2:
        if (m.codigo.trimmed().isEmpty())
            return recusaCampo(QStringLiteral("Tem que ser informado vendedor(a)"), QStringLiteral("codigo"));
        // A month is the key of the rows: one that is not a month up to today never
        // reaches the table (the form checks it on leaving the field too).
        if (m.tabela == Tabela::Vend2)
            if (const ResultadoRegra data = ValidaMesAno(m.mesAno); !data)
                return recusaMesAno(data);
        if (m.taxa.ehZero())
            return recusaCampo(QStringLiteral("Tem que ser informado comissão"), QStringLiteral("taxa"));
        return {};
    }
    return {};
}

// The key goes to PreparaLinha as two parallel lists joined by ";": client 15 in 03/2024 gives
// "CodCliente;Compet" and "15;202403". In the three tier tables the target amount is part of the
// key, so saving a tier with another amount addresses another row and leaves the old one as it
// was.
ResultadoRegra GravaMeta(const Meta &m, const LinhaCarregada &carregada)
{
    if (const QList<ResultadoRegra> recusas = ConfereMeta(m); !recusas.isEmpty())
        return recusas.first();
    // Selected afresh so that the search below runs on the rows of this key, whatever the dataset
    // held before.
    db::DataSet *ds = SelecionaMetas(m);
    const QString compet = CompetDeMesAno(m.mesAno);
    const QString meta = m.meta.paraTexto(2);
    QString campos, valores;
    switch (m.tabela) {
    case Tabela::Cliente:
        campos = QStringLiteral("CodCliente;Compet");
        valores = m.codigo.trimmed() + QLatin1Char(';') + compet;
        break;
    case Tabela::Comiss:
        campos = QStringLiteral("Meta");
        valores = meta;
        break;
    case Tabela::Vend:
        campos = QStringLiteral("CodVend;Meta");
        valores = m.codigo.trimmed() + QLatin1Char(';') + meta;
        break;
    case Tabela::Vend2:
        campos = QStringLiteral("CodVend;Compet;Meta");
        valores = m.codigo.trimmed() + QLatin1Char(';') + compet + QLatin1Char(';') + meta;
        break;
    }
    if (const ResultadoRegra r = PreparaLinha(ds, campos, valores, QStringLiteral("A"), carregada); !r)
        return ResultadoRegra::conflito(r.mensagem);
    // The key fields are written too, since the row may be a new one; on an existing row they
    // repeat the values it was found by.
    if (m.tabela == Tabela::Cliente)
        ds->campo(QStringLiteral("CODCLIENTE")).setAsInteger(m.codigo.trimmed().toInt());
    if (m.tabela == Tabela::Vend || m.tabela == Tabela::Vend2)
        ds->campo(QStringLiteral("CODVEND")).setAsInteger(m.codigo.trimmed().toInt());
    if (m.tabela == Tabela::Cliente || m.tabela == Tabela::Vend2)
        ds->campo(QStringLiteral("COMPET")).setAsString(compet);
    // Rounded to the two decimals used in the key text, so that the stored amount and the one
    // searched for agree.
    ds->campo(QStringLiteral("META")).setAsFixo(m.meta.arredonda(2));
    ds->campo(m.tabela == Tabela::Cliente ? QStringLiteral("DESCONT") : QStringLiteral("COMISS"))
        .setAsFixo(m.taxa.arredonda(2));
    ds->post();
    // The outcome is read from the data module after the post; without this question a refused
    // write would be reported as done.
    return recusada(ds) ? ResultadoRegra::conflito(QString()) : ResultadoRegra();
}

// Builds no selection of its own: the row is sought by CODIGO in what the dataset has open, or in
// its last SQL if it was closed. No post follows, because with "D" PreparaLinha does the marking
// itself.
ResultadoRegra ExcluiMeta(Tabela t, int codigo, const LinhaCarregada &carregada)
{
    db::DataSet *ds = dataset(t);
    if (!ds->active())
        ds->open();
    if (const ResultadoRegra r = PreparaLinha(ds, QStringLiteral("Codigo"), QString::number(codigo), QStringLiteral("D"), carregada); !r)
        return ResultadoRegra::conflito(r.mensagem);
    return ResultadoRegra();
}

// Reads the current row, so it has to be called before anything moves the dataset away from the
// row to be deleted.
QString PerguntaExclusao(Tabela t, db::DataSet &ds)
{
    const QString padrao = QStringLiteral("###,###,##0.00");
    const QString meta = ds.campo(QStringLiteral("META")).asFixo().formata(padrao);
    if (t == Tabela::Cliente)
        return QStringLiteral("Competência : ") + ds.campo(QStringLiteral("SCompet")).asString() + QStringLiteral("\rMeta : ")
               + meta + QStringLiteral("\rDesconto : ") + ds.campo(QStringLiteral("DESCONT")).asFixo().formata(padrao)
               + QStringLiteral("\r\rConfirma Exclusão ?");
    return QStringLiteral("Meta : ") + meta + QStringLiteral("\rComissão : ")
           + ds.campo(QStringLiteral("COMISS")).asFixo().formata(padrao) + QStringLiteral("\r\rConfirma Exclusão ?");
}

} // namespace vx::metas
