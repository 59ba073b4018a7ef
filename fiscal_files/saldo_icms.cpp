/*
 * Computes a month's ICMS balance and stores in the month's SOCD row what passes to the next
 * month. ApuraEGrava drives it: it takes the locks, has LeEntradas gather the document sums, the
 * month's other amounts and the previous month's carry, passes them to Apura, which only
 * calculates, and then writes or clears the carry. Each month reads what the month before stored,
 * so the months have to be computed in order. The write is committed here or left to the caller's
 * own set of writes.
 */
#include "fiscal_files/saldo_icms.h"

#include "core/controle.h"
#include "core/db/campo.h"
#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/mensagens.h"
#include "core/modulos/modulo_dados.h"
#include "core/modulos/modulos.h"
#include "core/modulos/tfmodulesif.h"
#include "core/db/gravacao_conjunta.h"

#include <QStringList>
#include <QVariant>

#include <memory>

namespace vx::saldo {

const char *const MsgUfirZero =
    "O valor da UFIR não foi informado na configuração do sistema (UFIRUF).\r\r"
    "O saldo do ICMS não pode ser apurado.\r\r"
    "Informe o valor da UFIRCE do ano na configuração UFIRUF, com a ferramenta de configurações "
    "no computador do banco de dados:\r"
    "    vorelix-config <arquivo do banco> UFIRUF=<valor>\r"
    "e entre de novo no sistema (Arquivo > Efetuar Logoff de Usuário).";

const char *const MsgOutraEstacao =
    "Outra estação está gravando o saldo do ICMS.\r\r"
    "O arquivo e o saldo do mês não foram gravados.  Aguarde e tente novamente.";

namespace {

// Used for two different limits in Apura: 20 fiscal units and 20,00 in money.
const Fixo VinteSaldo = Fixo(20);

db::Conexao *conexaoSaldo(db::Conexao *c)
{
    return c ? c : FModule->conexao();
}

// One aggregate over the month's documents; a null sum counts as zero.
Fixo somaSaldo(db::Conexao *c, const QString &coluna, const QString &tabela, const QString &data,
               const QString &operacao, const QDate &ini, const QDate &fim)
{
    // Column, table and condition go into the SQL text itself and only the two dates are bound, so
    // callers pass fixed literals. Both dates are included, and rows with Flag 3 are left out.
    QString sql = QStringLiteral("select sum(%1) from %2 where Flag <> 3 and %3 between ? and ?").arg(coluna, tabela, data);
    if (!operacao.isEmpty())
        sql += QStringLiteral(" and ") + operacao;
    return FixoDe(c->valor(sql, {ini, fim}));
}

} // namespace

Apuracao Apura(const Entradas &e)
{
    Apuracao a;
    // Debits minus credits: a negative result is a credit balance. Debits of 100 against credits
    // of 150 give -50, kept as 50 with "C"; exactly zero stays "D".
    Fixo saldo = (e.debitosDocumentos + e.outrosDebitos + e.debitoAnterior) -
                 (e.creditosDocumentos + e.outrosCreditos + e.creditoAnterior);
    a.condicao = QStringLiteral("D");
    if (saldo < Fixo()) {
        saldo = -saldo;
        a.condicao = QStringLiteral("C");
    }
    a.saldo = saldo;
    a.unidades = (saldo / e.ufir).arredonda(4, Arredondamento::Par);
    // With a UFIR of 4, a debit of 50 is 12,5 units and is carried; one of 80 is 20 units, so the
    // amount to carry becomes zero and fails the next test; one of 15 is 3,75 units but under
    // 20,00 and is not carried either. A credit passes whatever its size.
    const Fixo transporte = a.unidades >= VinteSaldo ? Fixo() : saldo;
    a.transporta = transporte >= VinteSaldo || a.condicao == QLatin1String("C");
    return a;
}

QString Periodo(const QDate &diaDoMes)
{
    return diaDoMes.toString(QStringLiteral("yyyyMM"));
}

void LeOutros(const QString &periodo, Fixo *debitos, Fixo *creditos, db::Conexao *conexao)
{
    // The column order carries meaning: the first seven are summed as debits and the other eleven
    // as credits, by position. A debit column added to the select must go among the first ones and
    // the 7 in both loops must grow with it.
    const auto l = conexaoSaldo(conexao)->linhas(
        QStringLiteral("select ECMERCDET, ECSAIDANTRIB, ECBENSATIVO, ECOUTROS, DTRANFCRED, DDIFALIQ, DOUTROS,"
                       " EDMERCREC, EDOUTROS, CPRESUMIDO, CINCETFISCAL, CICMSANT, CDIFALIQ, CRESTIND, CTRANSFERIDO,"
                       " CICMSIMPDIF, COUTROS, CRESSSUBSTRIB from SOCD where Flag <> 3 and Periodo = ?"),
        {periodo});
    Fixo d, c;
    if (!l.empty()) {
        const QVariantList &r = l.front();
        for (int k = 0; k < 7; ++k)
            d += FixoDe(r.at(k));
        for (int k = 7; k < r.size(); ++k)
            c += FixoDe(r.at(k));
    }
    *debitos = d;
    *creditos = c;
}

void LeTransporte(const QString &periodo, Fixo *debito, Fixo *credito, db::Conexao *conexao)
{
    const auto l = conexaoSaldo(conexao)->linhas(
        QStringLiteral("select Condicao, Valor from SOCD where Flag <> 3 and Periodo = ?"), {periodo});
    *debito = Fixo();
    *credito = Fixo();
    if (l.empty())
        return;
    const Fixo v = FixoDe(l.front().at(1));
    // A carry that was cleared has both columns null: it falls to the debit side with a zero value
    // and changes nothing.
    if (l.front().at(0).toString().trimmed() == QLatin1String("C"))
        *credito = v;
    else
        *debito = v;
}

Entradas LeEntradas(Gerador g, const QDate &mes, db::Conexao *conexao)
{
    db::Conexao *c = conexaoSaldo(conexao);
    const QDate ini(mes.year(), mes.month(), 1);
    // The last day comes from the next month's first, so lengths and leap years work out: February
    // 2024 ends on the 29th.
    const QDate fim = ini.addMonths(1).addDays(-1);
    Entradas e;
    LeOutros(Periodo(ini), &e.outrosDebitos, &e.outrosCreditos, c);
    // The day before the first lies in the previous month, across a year's end too: January 2024
    // reads the carry of "202312".
    LeTransporte(Periodo(ini.addDays(-1)), &e.debitoAnterior, &e.creditoAnterior, c);
    e.ufir = Controle::DecimalDoControle(QStringLiteral("UFIRUF"));
    // A document without an operation (the bills never have one) counts for both returns.
    const QString semEspeciais = QStringLiteral("coalesce(Operacao, '') not in ('08', '09', '10')");
    const bool dief = g == Gerador::DIEF;
    const QString nvr = QStringLiteral("NVrICMS"), vr = QStringLiteral("VrICMS");
    e.creditosDocumentos += somaSaldo(c, nvr, QStringLiteral("MPDF"), QStringLiteral("DtEnt"), dief ? QString() : semEspeciais, ini, fim);
    // Issued documents of operation '01' are entries, summed as credits below, so neither return
    // counts them as debits. DIEF takes just '03' here; SISIF takes whatever is not in its list.
    e.debitosDocumentos += somaSaldo(c, nvr, QStringLiteral("PADF"), QStringLiteral("DtEmissao"),
                                     dief ? QStringLiteral("Operacao = '03'")
                                          : QStringLiteral("coalesce(Operacao, '') not in ('01', '08', '09', '10')"),
                                     ini, fim);
    e.creditosDocumentos += somaSaldo(c, nvr, QStringLiteral("PADF"), QStringLiteral("DtEmissao"), QStringLiteral("Operacao = '01'"), ini, fim);
    e.creditosDocumentos += somaSaldo(c, vr, QStringLiteral("Transp"), QStringLiteral("DtEnt"), dief ? QString() : semEspeciais, ini, fim);
    e.creditosDocumentos += somaSaldo(c, vr, QStringLiteral("Telec"), QStringLiteral("DtCont"), dief ? QString() : semEspeciais, ini, fim);
    e.creditosDocumentos += somaSaldo(c, vr, QStringLiteral("Elet"), QStringLiteral("DtCont"), dief ? QString() : semEspeciais, ini, fim);
    return e;
}

ResultadoRegraCom<bool> ApuraEGrava(Gerador g, Remessa r, const QDate &mes, Apuracao *apuracao, db::Conexao *conexao,
                                    const AntesDeConfirmar &antesDeConfirmar, db::GravacaoConjunta *passo)
{
    if (r == Remessa::PrimeiraQuinzena)
        return ResultadoRegraCom<bool>::feitoCom(false);
    // Checked before any lock is taken; Apura divides by this value.
    if (Controle::DecimalDoControle(QStringLiteral("UFIRUF")) <= Fixo())
        return ResultadoRegra::recusa(QString::fromUtf8(MsgUfirZero));
    const QString periodo = Periodo(mes);
    try {
        std::unique_ptr<db::GravacaoConjunta> proprio;
        // A set of writes is created only when the caller gave none; this also decides who commits
        // at the end.
        if (!passo)
            proprio = conexao ? std::make_unique<db::GravacaoConjunta>(conexao) : std::make_unique<db::GravacaoConjunta>();
        db::GravacaoConjunta *gc = passo ? passo : proprio.get();
        const QVariantMap p{{QStringLiteral("P"), periodo}};
        // One generation stores its carry at a time (the month's row may not exist yet, so its
        // lock alone would let two of them append one each): the settings row is held, as
        // the document numbering holds it.
        gc->bloqueia({QStringLiteral("select Empresa from Controle"), QStringLiteral("with lock")}, {});
        const int linhas = gc->bloqueia(
            {QStringLiteral("select Periodo from SOCD where Flag <> 3 and Periodo = :P"), QStringLiteral("with lock")}, p);
        // The inputs are read once the month's row is held, so the user's amounts cannot
        // change between the reading and the write.
        const Entradas e = LeEntradas(g, mes, conexao);
        const Apuracao a = Apura(e);
        // Filled before the write, so the caller's copy holds the computed values even when the
        // outcome is then a refusal or a conflict.
        if (apuracao)
            *apuracao = a;
        db::DataSet *ds = gc->conjunto(FModuleSif->IBDSSOCD);
        ds->setSql(QStringList{QStringLiteral("select * from SOCD"), QStringLiteral("where Flag <> 3"),
                               QStringLiteral("and Periodo = :P")});
        ds->setParametro(QStringLiteral("P"), periodo);
        ds->open();
        bool grava = true;
        if (a.transporta) {
            // A month without a row gets one with its period; an existing row is edited, and only
            // the two carry columns are set, which leaves the user's amounts alone.
            if (ds->isEmpty()) {
                ds->append();
                ds->campo(QStringLiteral("PERIODO")).setAsString(periodo);
            } else {
                ds->edit();
            }
            ds->campo(QStringLiteral("CONDICAO")).setAsString(a.condicao);
            ds->campo(QStringLiteral("VALOR")).setAsFixo(a.saldo);
        } else if (linhas == 0 || ds->isEmpty()) {
            // Nothing to carry and no row to clear: no empty row is created, and the result is
            // false.
            grava = false;
        } else {
            // An earlier generation may have left a carry in this row; left there, LeTransporte
            // would count it in the next month.
            ds->edit();
            ds->campo(QStringLiteral("CONDICAO")).clear();
            ds->campo(QStringLiteral("VALOR")).clear();
        }
        if (grava)
            gc->grava(ds);
        // Called even when no row was written, since the caller's file still needs the inputs and
        // the balance. A false answer rolls back the whole set, including what the caller had put
        // in it through `passo`.
        if (antesDeConfirmar && !antesDeConfirmar(e, a)) {
            gc->desfaz();
            return ResultadoRegra::recusa(QString());
        }
        if (!passo)
            gc->confirma();
        return ResultadoRegraCom<bool>::feitoCom(grava);
    } catch (const db::RegistroAlterado &) {
        // Only RegistroAlterado becomes a conflict; other exceptions go on to the caller. A set
        // received from the caller is rolled back here, so its other writes are not committed
        // without the carry.
        if (passo)
            passo->desfaz();
        return ResultadoRegra::conflito(QString::fromUtf8(MsgOutraEstacao));
    }
}

} // namespace vx::saldo
