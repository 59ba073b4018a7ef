// What an accepted NF-e operation records on the database.
#include "fiscal_issued/nfe_troca.h"

#include "core/db/campo.h"
#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/mensagens.h"
#include "core/modulos/modulo_dados.h"
#include "core/modulos/modulos.h"
#include "core/modulos/tfmodulesif.h"
#include "fiscal_issued/df_regras.h"
#include "core/modulos/tfmodule.h"
#include "core/db/gravacao_conjunta.h"

namespace vx::nfe {

namespace {

// Reopens a dataset with new SQL and named parameters. The datasets passed in belong to the module
// and are used again with other statements, so nothing from an earlier opening may remain.
void regAbre(db::DataSet *ds, const QStringList &sql, const QVariantMap &params)
{
    ds->close();
    // Cleared before the new SQL is set, so that no parameter of the previous statement stays
    // bound to this one.
    ds->limpaParametros();
    ds->setSql(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        ds->setParametro(it.key(), it.value());
    ds->open();
}

} // namespace

// Takes the value from a single Empresa row, and gives an empty string both when there is no row
// and when the column is null.
QString CNPJEmpresa()
{
    const QVariant v = FModule->conexao()->valor(QStringLiteral("select first 1 CNPJ from Empresa"));
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

namespace {

// The document's header in the set of writes, positioned on it; null when it is not there.
db::DataSet *regDocumento(db::GravacaoConjunta &g, const QString &numero)
{
    db::DataSet *h = g.conjunto(FModuleSif->IBDSPADF);
    regAbre(h, {QStringLiteral("select * from PADF"), QStringLiteral("where Flag <> 3"),
                QStringLiteral("and Codigo = cast(:N as varchar(10))")},
            {{QStringLiteral("N"), numero.trimmed()}});
    return h->isEmpty() ? nullptr : h;
}

// Sets one column of the document's header inside the caller's set of writes. A document that is
// not found is passed over silently, and a column that already holds the value is not written
// again: a second print finds PRINT at "Sim" and leaves the row alone.
void regMarca(db::GravacaoConjunta &g, const QString &numero, const char *coluna, const QString &valor)
{
    db::DataSet *h = regDocumento(g, numero);
    if (!h || h->campo(QLatin1String(coluna)).asString().trimmed() == valor)
        return;
    h->edit();
    h->campo(QLatin1String(coluna)).setAsString(valor);
    g.grava(h);
}

// Keeps one live row per exact pair of ends: earlier rows for the pair are marked as deleted, then
// a new one is appended. Recording 10 to 20 twice leaves only the second justification live, while
// a row for 10 to 15 is not touched. The conversions here are unchecked and turn non-numeric text
// into 0, so the ends must be validated beforehand, as ConfereFaixaInutil does.
void regInutilizacao(db::GravacaoConjunta &g, const QString &inicial, const QString &final_, const QString &justificativa)
{
    db::DataSet *ds = g.conjunto(FModuleSif->IBDSNFe_Inutilizar);
    regAbre(ds, {QStringLiteral("select * from NFe_Inutilizar"), QStringLiteral("where Flag <> 3"),
                 QStringLiteral("and ID_NFe_Ini = :I"), QStringLiteral("and ID_NFe_Fin = :F")},
            {{QStringLiteral("I"), inicial.trimmed().toLongLong()}, {QStringLiteral("F"), final_.trimmed().toLongLong()}});
    for (ds->first(); !ds->eof(); ds->next())
        g.marcaExcluido(ds);
    ds->append();
    ds->campo(QStringLiteral("ID_NFE_INI")).setValor(inicial.trimmed().toLongLong());
    ds->campo(QStringLiteral("ID_NFE_FIN")).setValor(final_.trimmed().toLongLong());
    ds->campo(QStringLiteral("JUSTIFICATIVA")).setAsString(justificativa.trimmed());
    g.grava(ds);
}

} // namespace

// Only adds writes to g; confirming or undoing them is left to the caller, so they can stand or
// fall together with whatever else is in the same set.
void RegistraNoDocumento(db::GravacaoConjunta &g, const Solicitacao &s)
{
    switch (s.operacao) {
    case Operacao::Emissao:
    case Operacao::Danfe:
        regMarca(g, s.numero, "PRINT", QStringLiteral("Sim"));
        break;
    case Operacao::Cancelamento:
        regMarca(g, s.numero, "OPERACAO", QStringLiteral("08"));
        break;
    case Operacao::Inutilizacao:
        regInutilizacao(g, s.numero, s.final_, s.justificativa);
        break;
    // Sending an e-mail changes nothing on the document.
    case Operacao::Email:
        break;
    }
}

// Checks run from cheap to costly: both ends must be positive whole numbers, then in order, and
// only then is the database asked. A range of one number, such as 7 to 7, is accepted. Each
// refusal shows its own message before returning false.
bool ConfereFaixaInutil(const QString &inicial, const QString &final_)
{
    bool ok1 = false, ok2 = false;
    const qlonglong ini = inicial.trimmed().toLongLong(&ok1);
    const qlonglong fin = final_.trimmed().toLongLong(&ok2);
    if (!ok1 || !ok2 || ini <= 0 || fin <= 0) {
        MsgErro(QStringLiteral("Tem que ser informada a faixa de NF-e a inutilizar"));
        return false;
    }
    if (ini > fin) {
        MsgErro(QStringLiteral("NF-e Inicial maior que NF-e Final"));
        return false;
    }
    // Numbers are stored zero-padded to the same digits, so text order is number order.
    const QString a = df::PreencheNumero(QString::number(ini));
    const QString b = df::PreencheNumero(QString::number(fin));
    // The length condition keeps codes of another width out of the text comparison. With six
    // digits, for instance, "00001" would sort between "000005" and "000012" although its number,
    // 1, is outside 5 to 12.
    const QVariant usados = FModule->conexao()->valor(
        QStringLiteral("select count(*) from PADF where Flag <> 3 and Codigo between ? and ? "
                       "and char_length(Codigo) = ?"),
        {a, b, a.size()});
    if (usados.toLongLong() > 0 || df::NumeroUsado(a) || df::NumeroUsado(b)) {
        MsgErro(QStringLiteral("A faixa de ") + a + QStringLiteral(" a ") + b +
                QStringLiteral(" contém número de documento fiscal já utilizado.\r\rInutilização negada."));
        return false;
    }
    return true;
}

// Records the range in a set of writes of its own, independent of any exchange. Either failure
// undoes the set, shows a message and returns false, so standard exceptions do not reach the
// caller.
bool GravaInutilizacao(const QString &inicial, const QString &final_, const QString &justificativa)
{
    db::GravacaoConjunta g;
    try {
        regInutilizacao(g, inicial, final_, justificativa);
        g.confirma();
        return true;
    } catch (const db::RegistroAlterado &) {
        g.desfaz();
        MsgErro(MsgRegistroAlteradoPorOutro());
    } catch (const std::exception &e) {
        g.desfaz();
        MsgErro(QStringLiteral("Não foi possível gravar a inutilização:\r\r") + QString::fromUtf8(e.what()));
    }
    return false;
}

// Stores the justification on the header first, then asks for the cancellation. The header's
// OPERACAO is not set here; RegistraNoDocumento does that for a cancellation.
bool CancelaDocumento(TQUELTANFe &t, const QString &numero, const QString &justificativa)
{
    const QString j = justificativa.trimmed();
    const QString motivo = MotivoJustificativa(j);
    if (!motivo.isEmpty()) {
        MsgErro(motivo);
        return false;
    }
    db::GravacaoConjunta g;
    try {
        db::DataSet *h = g.conjunto(FModuleSif->IBDSPADF);
        regAbre(h, {QStringLiteral("select * from PADF"), QStringLiteral("where Flag <> 3"),
                    QStringLiteral("and Codigo = cast(:N as varchar(10))")},
                {{QStringLiteral("N"), numero.trimmed()}});
        if (h->isEmpty()) {
            MsgErro(QStringLiteral("Documento fiscal não localizado"));
            return false;
        }
        h->edit();
        h->campo(QStringLiteral("CANC_JUST")).setAsString(j);
        g.grava(h);
        // Confirmed before CancelaNFe is called, so the reason is already on the row during that
        // call and stays there even if it returns false.
        g.confirma();
    } catch (const db::RegistroAlterado &) {
        g.desfaz();
        MsgErro(MsgRegistroAlteradoPorOutro());
        return false;
    }
    return t.CancelaNFe(numero.trimmed(), j);
}

bool ReimprimeDANFE(TQUELTANFe &t, const QString &numero)
{
    return t.ImprimeDANFE(numero.trimmed());
}

// The address is not an argument of EnviaEmailNFe; it goes only to the client's record, which is
// why that is written first. When no client code is found, nothing is stored but the sending still
// goes ahead.
bool ReenviaEmail(TQUELTANFe &t, const QString &numero, const QString &email)
{
    const QString cliente = FModule->CodClienteDF(numero.trimmed());
    if (!cliente.isEmpty())
        FModule->GravaEmailCliente(cliente, email.trimmed());
    return t.EnviaEmailNFe(numero.trimmed());
}

// The user is asked only after the justification and the range have passed, and nothing is
// requested from t until the answer is yes.
bool InutilizaFaixa(TQUELTANFe &t, const QString &inicial, const QString &final_, const QString &justificativa)
{
    const QString j = justificativa.trimmed();
    const QString motivo = MotivoJustificativa(j);
    if (!motivo.isEmpty()) {
        MsgErro(motivo);
        return false;
    }
    if (!ConfereFaixaInutil(inicial, final_))
        return false;
    // The prompt and the request use the ends as typed, less outer spaces; the zero-padded forms
    // serve only the check for used numbers.
    const QString ini = inicial.trimmed(), fin = final_.trimmed();
    if (!MsgSimNao(QStringLiteral("Faixa de inutilização: ") + ini + QStringLiteral(" à ") + fin +
                   QStringLiteral("\r\rJustificativa informada para a inutilização:\r\r\"") + j +
                   QStringLiteral("\"\r\rConfirma inutilização?")))
        return false;
    return t.InutilizaNFe(ini, fin, j);
}

} // namespace vx::nfe
