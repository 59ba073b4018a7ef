/*
 * Lists the settlements or clearings of one day and writes back the marks the user ticked. The
 * rows of ListaReconf, with their ticks changed, are what ConfirmaReconf expects. ColunasReconf
 * gives both the select list and the names in each row's map, so the key and stamp needed by the
 * update travel with the row. The user's name goes to both calls already enciphered, because it is
 * compared with the stored mark as it stands.
 */
#include "finance/rec_reconf.h"

#include "core/db/conexao.h"
#include "core/db/erro_banco.h"
#include "core/modulos/modulos.h"
#include "core/usecundaria.h"

namespace vx::reconf {

namespace {

db::Conexao &con(db::Conexao *c)
{
    return c ? *c : *FModule->conexao();
}

} // namespace

// The name is normalised before the cipher, so that "maria" and " MARIA " enter it as the same
// text and the equality tests on UserReconf recognise their owner.
QString UsuarioReconf(const QString &usuario)
{
    return Cripto(QStringLiteral("C"), usuario.trimmed().toUpper().left(10), QString(ChaveUsuario));
}

// ListaReconf pairs these names with the selected values by position, and ConfirmaReconf later
// asks for the key, FLAG, UDHUM and VERSAOREG by these exact upper-case names. Removing one of
// them would break the update's condition without an error here.
const QStringList &ColunasReconf(Tipo t)
{
    static const QStringList rec{
        QStringLiteral("CODIGO"),  QStringLiteral("VRLIQ"),    QStringLiteral("VALOR"),    QStringLiteral("VRPGTO"),
        QStringLiteral("DTPGTO"),  QStringLiteral("CODCLIENTE"), QStringLiteral("CLIENTE"), QStringLiteral("PJ"),
        QStringLiteral("CODVINC"), QStringLiteral("TIPO"),     QStringLiteral("DTDOC"),    QStringLiteral("CODVEND"),
        QStringLiteral("VEND"),    QStringLiteral("DTVENC"),   QStringLiteral("MULTA"),    QStringLiteral("VRMULTA"),
        QStringLiteral("JRMES"),   QStringLiteral("VRJURO"),   QStringLiteral("VRCONTA"),  QStringLiteral("VRJRPGTO"),
        QStringLiteral("BAIXA"),   QStringLiteral("DESCONT"),  QStringLiteral("VRDESC"),   QStringLiteral("DTRECONF"),
        QStringLiteral("USERRECONF"), QStringLiteral("UDHUM"), QStringLiteral("FLAG"), QStringLiteral("VERSAOREG")};
    static const QStringList rch{
        QStringLiteral("CHEQUE"),  QStringLiteral("DATA"),     QStringLiteral("DTCOMP1"),  QStringLiteral("DTCOMP2"),
        QStringLiteral("VALOR"),   QStringLiteral("AGENCIA"),  QStringLiteral("CONTA"),    QStringLiteral("CODBANCO"),
        QStringLiteral("BANCO"),   QStringLiteral("CODVEND"),  QStringLiteral("VEND"),     QStringLiteral("TITULAR"),
        QStringLiteral("CNPJ_CPF"), QStringLiteral("CODCLIENTE"), QStringLiteral("CLIENTE"), QStringLiteral("OBS"),
        QStringLiteral("BAIXA"),   QStringLiteral("DTRECONF"), QStringLiteral("USERRECONF"), QStringLiteral("UDHUM"),
        QStringLiteral("FLAG"),    QStringLiteral("VERSAOREG")};
    return t == Tipo::Recebimento ? rec : rch;
}

std::vector<LinhaReconf> ListaReconf(Tipo t, const QDate &data, const QString &usuarioCifrado, db::Conexao *conexao)
{
    const QStringList &cols = ColunasReconf(t);
    QString sql = QStringLiteral("select ") + cols.join(QStringLiteral(", "));
    QVariantList params;
    if (t == Tipo::Recebimento) {
        sql += QStringLiteral(" from Rec where Flag <> 3 and DtPgto = ?");
        params << data;
    } else {
        // The parameters are positional, so the date is passed twice. A cheque whose two dates are
        // both that day is still one row.
        sql += QStringLiteral(" from RCh where Flag <> 3 and (DtComp1 = ? or DtComp2 = ?)");
        params << data << data;
    }
    sql += QStringLiteral(" and (UserReconf = cast(? as varchar(30)) or UserReconf is null)");
    params << usuarioCifrado;
    sql += t == Tipo::Recebimento ? QStringLiteral(" order by Codigo") : QStringLiteral(" order by Cheque, Banco, Agencia, Conta");
    std::vector<LinhaReconf> r;
    for (const QVariantList &l : con(conexao).linhas(sql, params)) {
        LinhaReconf lr;
        for (int i = 0; i < cols.size(); ++i)
            lr.colunas.insert(cols[i], l[i]);
        // The initial tick comes from the date alone; the filter above already left out marks of
        // other users.
        lr.reconf = !lr.colunas.value(QStringLiteral("DTRECONF")).isNull();
        r.push_back(lr);
    }
    return r;
}

std::vector<LinhaReconf> ConfirmaReconf(Tipo t, const std::vector<LinhaReconf> &linhas, const QString &usuarioCifrado,
                                        const QDate &hoje, db::Conexao *conexao)
{
    std::vector<LinhaReconf> restantes;
    // The guard repeats the flag and both stamps as listed. "Is not distinct from" treats two
    // nulls as equal, whereas "=" would never match a row whose stamp is null, and that row could
    // never be marked.
    const QString guarda = QStringLiteral(" and Flag = ? and UDHUM is not distinct from cast(? as varchar(75))"
                                          " and VERSAOREG is not distinct from cast(? as bigint)"
                                          " and (UserReconf is null or UserReconf = cast(? as varchar(30)))");
    for (const LinhaReconf &l : linhas) {
        const QVariantMap &c = l.colunas;
        // An unticked row writes typed nulls, which removes a mark the same user had made earlier.
        QVariantList params{l.reconf ? QVariant(hoje) : QVariant(QMetaType::fromType<QDate>()),
                            l.reconf ? QVariant(usuarioCifrado) : QVariant(QMetaType::fromType<QString>())};
        QString sql;
        if (t == Tipo::Recebimento) {
            sql = QStringLiteral("update Rec set DtReconf = ?, UserReconf = ? where Codigo = cast(? as varchar(20)) and DtDoc = ?");
            params << c.value(QStringLiteral("CODIGO")) << c.value(QStringLiteral("DTDOC"));
        } else {
            sql = QStringLiteral("update RCh set DtReconf = ?, UserReconf = ? where CodBanco = cast(? as varchar(3))"
                                 " and Cheque = cast(? as varchar(7)) and Conta = cast(? as varchar(15))");
            params << c.value(QStringLiteral("CODBANCO")) << c.value(QStringLiteral("CHEQUE")) << c.value(QStringLiteral("CONTA"));
        }
        // The order follows the statement's question marks: the two mark values, the key, then the
        // guard.
        params << c.value(QStringLiteral("FLAG")) << c.value(QStringLiteral("UDHUM")) << c.value(QStringLiteral("VERSAOREG"))
               << usuarioCifrado;
        try {
            // Zero rows changed means the key or the guard no longer matched; the row goes back to
            // the caller with its tick, and the loop goes on.
            if (con(conexao).executa(sql + guarda, params) == 0)
                restantes.push_back(l);
        } catch (const db::ErroBanco &) {
            // Held locked by another station: left listed, as a row not found.
            restantes.push_back(l);
        }
    }
    return restantes;
}

} // namespace vx::reconf
