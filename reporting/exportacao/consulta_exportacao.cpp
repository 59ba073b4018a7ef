/*
 * Reads table and field names from the database's system tables and turns the user's choices into
 * pieces of SQL. Operators travel as positions: the place of a text in OperadoresUniao or
 * OperadoresFiltro is the number OperadorSql and CondicaoFiltro take, so these lists must keep one
 * order. TipoCampo gives the field type by which TiposCompativeis accepts a join and
 * CondicaoFiltro checks and writes a filter value.
 */
#include "reporting/exportacao/consulta_exportacao.h"

#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/db/transacao.h"
#include "core/mensagens.h"
#include "core/schema/catalogo.h"
#include "core/usecundaria.h"

namespace vx::exportacao {

QStringList TabelasUsuario(db::Conexao &conexao)
{
    // Names here must be in capitals, as a table name is turned to capitals before it is looked
    // up; a lower-case entry would exclude nothing.
    static const QStringList fora{
        QStringLiteral("ACESSO"),   QStringLiteral("CONTROLE"), QStringLiteral("EMPRESA"),
        QStringLiteral("LISTAGEM"), QStringLiteral("MOVBCK"),   QStringLiteral("PRNLPT"),
        QStringLiteral("PRNPADF"),  QStringLiteral("PRNEDF"),   QStringLiteral("SENHA"),
        QStringLiteral("NEWLAYOUT"), QStringLiteral("NEWLAYOUTOBJECT")};
    QStringList r;
    // A null system flag counts as 0, and a relation with no view definition is a table, so both
    // tests together leave the user's own tables.
    for (const QVariantList &l :
         conexao.linhas(QStringLiteral("select trim(rdb$relation_name) from rdb$relations"
                                       " where coalesce(rdb$system_flag, 0) = 0 and rdb$view_blr is null"
                                       " order by rdb$relation_name"))) {
        const QString nome = l.value(0).toString().trimmed();
        if (!fora.contains(nome.toUpper()))
            r << nome;
    }
    return r;
}

QStringList CamposTabela(db::Conexao &conexao, const QString &tabela, bool *temFlag)
{
    QStringList r;
    bool flag = false;
    // A table's marks are the database's own bookkeeping, as its stamp and row version.
    const schema::Tabela *cat = schema::TabelaDoCatalogo(tabela.trimmed());
    // With no catalogue entry for the table cat is null and no field counts as a mark; only the
    // three fixed names below are then left out.
    auto marca = [cat](const QString &nome) {
        if (cat)
            for (const schema::Tabela::Marca &m : cat->marcas)
                if (nome.compare(m.coluna, Qt::CaseInsensitive) == 0)
                    return true;
        return false;
    };
    for (const QVariantList &l :
         conexao.linhas(QStringLiteral("select trim(rdb$field_name) from rdb$relation_fields"
                                       " where rdb$relation_name = ? order by rdb$field_position"),
                        {tabela.trimmed()})) {
        const QString nome = l.value(0).toString().trimmed();
        if (nome.compare(QLatin1String("FLAG"), Qt::CaseInsensitive) == 0)
            flag = true;
        else if (nome.compare(QLatin1String("UDHUM"), Qt::CaseInsensitive) != 0
                 && nome.compare(QLatin1String("VERSAOREG"), Qt::CaseInsensitive) != 0 && !marca(nome))
            r << nome;
    }
    if (temFlag)
        *temFlag = flag;
    return r;
}

db::TipoCampo TipoCampo(db::Conexao &conexao, const QString &tabela, const QString &campo)
{
    db::Transacao tr(&conexao, QStringLiteral("IBTrAuxiliar"));
    db::DataSet aux(&conexao, &tr, QStringLiteral("IBDSAuxiliar"));
    // The condition is false for every row, so no data is read, yet the open query still describes
    // its one column, whose type is what is wanted.
    aux.setSql(QStringLiteral("select ") + campo + QStringLiteral(" from ") + tabela + QStringLiteral(" where 1 = -1"));
    aux.open();
    const db::TipoCampo t = aux.campo(0).tipo();
    aux.close();
    tr.rollback();
    return t;
}

bool TiposCompativeis(db::TipoCampo a, db::TipoCampo b)
{
    using T = db::TipoCampo;
    // Types match when they share a group number other than 0: Inteiro and Grande are both 2 and
    // match, Inteiro and Real are 2 and 3 and do not. Logico falls to 0, so it does not match even
    // itself.
    auto grupo = [](T t) {
        switch (t) {
        case T::Texto:
            return 1;
        case T::Inteiro:
        case T::Grande:
            return 2;
        case T::Fixo:
        case T::Real:
            return 3;
        case T::Data:
            return 4;
        case T::Hora:
            return 5;
        default:
            return 0;
        }
    };
    return grupo(a) != 0 && grupo(a) == grupo(b);
}

const QStringList &OperadoresUniao()
{
    static const QStringList l{QStringLiteral("Igual a"), QStringLiteral("Diferente de"), QStringLiteral("Maior que"),
                               QStringLiteral("Menor que"), QStringLiteral("Maior ou igual que"),
                               QStringLiteral("Menor ou igual que")};
    return l;
}

const QStringList &OperadoresFiltro()
{
    static const QStringList l = OperadoresUniao() + QStringList{QStringLiteral("Comece com"), QStringLiteral("Contenha")};
    return l;
}

// Positions 6 and 7 share " like "; CondicaoFiltro tells them apart by where it puts the percent
// sign. A number outside 0 to 7, such as the -1 of an empty selection, gives an empty text.
QString OperadorSql(int operador)
{
    static const char *sql[] = {" = ", " <> ", " > ", " < ", " >= ", " <= ", " like ", " like "};
    return operador >= 0 && operador < 8 ? QString::fromLatin1(sql[operador]) : QString();
}

QString TextoSql(const QString &texto)
{
    QString t = texto;
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

bool CondicaoFiltro(int operador, db::TipoCampo tipo, const QString &valor, QString *condicao)
{
    using T = db::TipoCampo;
    if (operador < 0 || operador > 7)
        return false;
    // The value is checked by the field's type, whatever the operator.
    const QString v = valor.trimmed();
    QString numero;
    switch (tipo) {
    case T::Inteiro: {
        if (!ValidaInteiro(valor, true))
            return false;
        numero = QString::number(LeInteiro(v));
        break;
    }
    case T::Grande:
        // An empty value is refused here because an empty numero would fall through below and be
        // written as a quoted text.
        if (!SoDigitos(valor, true) || v.isEmpty())
            return false;
        numero = v;
        break;
    case T::Fixo:
    case T::Real:
        if (!ValidaReal(valor, true))
            return false;
        // The decimal comma of the typed value is the point of the SQL number.
        numero = QString(v).replace(QLatin1Char(','), QLatin1Char('.'));
        break;
    case T::Data:
        if (!ValidaData(valor, true))
            return false;
        break;
    case T::Hora:
        if (!ValidaHora(valor, true))
            return false;
        break;
    case T::Logico: {
        const QString u = v.toUpper();
        if (u == QLatin1String("TRUE") || u == QLatin1String("SIM") || u == QLatin1String("S") || u == QLatin1String("1"))
            numero = QStringLiteral("TRUE");
        else if (u == QLatin1String("FALSE") || u == QStringLiteral("NÃO") || u == QLatin1String("NAO")
                 || u == QLatin1String("N") || u == QLatin1String("0"))
            numero = QStringLiteral("FALSE");
        else {
            MsgErro(QStringLiteral("Valor inválido."));
            return false;
        }
        break;
    }
    default:
        break;
    }

    // The two "like" operators come first, so they ignore numero and quote the typed value, blanks
    // included: 12 with operator 6 gives " like '12%'", with operator 7 " like '%12%'". Otherwise
    // a filled numero goes in bare, a date is rewritten by FormataData first, and texts and times
    // are quoted as typed.
    const QString op = OperadorSql(operador);
    if (operador == 6)
        *condicao = op + TextoSql(valor + QLatin1Char('%'));
    else if (operador == 7)
        *condicao = op + TextoSql(QLatin1Char('%') + valor + QLatin1Char('%'));
    else if (!numero.isEmpty())
        *condicao = op + numero;
    else if (tipo == T::Data)
        *condicao = op + TextoSql(FormataData(valor, 1, 1));
    else
        *condicao = op + TextoSql(valor);
    return true;
}

} // namespace vx::exportacao
