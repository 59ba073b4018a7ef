/*
 * Works out the computed values of energy, telecom and transport bills, checks a bill before it is
 * saved, and opens, writes and soft-deletes its row. A Conta picks the table and the dataset of
 * the fiscal data module, and Abre reloads that shared dataset, so whatever bill it held before is
 * gone. Grava and Exclui run Abre first and then PreparaLinha with the row the caller loaded; a
 * failure there comes back as a conflict. InstalaCalculados does nothing until the fiscal data
 * module exists, so it has to run after the module is created.
 */
#include "purchasing/contas_consumo_regras.h"

#include "core/db/campo.h"
#include "core/db/dataset.h"
#include "core/modulos/modulos.h"
#include "core/modulos/tfmodulesif.h"
#include "core/usecundaria.h"
#include "fiscal_issued/df_regras.h"
#include "purchasing/df_recebido_regras.h"

#include <QStringList>

namespace vx::contas {

const char *const MsgTemQue = "Tem que ser informado ";

QString Tabela(Conta c)
{
    switch (c) {
    case Conta::Energia:
        return QStringLiteral("Elet");
    case Conta::Telecom:
        return QStringLiteral("Telec");
    // Breaks out to the return below the switch, which gives the function a result on every path.
    case Conta::Transporte:
        break;
    }
    return QStringLiteral("Transp");
}

// Gives null while the fiscal data module does not exist, so code that uses the dataset needs the
// module created first.
db::DataSet *Conjunto(Conta c)
{
    if (!FModuleSif)
        return nullptr;
    switch (c) {
    case Conta::Energia:
        return FModuleSif->IBDSElet;
    case Conta::Telecom:
        return FModuleSif->IBDSTelec;
    case Conta::Transporte:
        break;
    }
    return FModuleSif->IBDSTransp;
}

QString PreencheNumero(const QString &digitado)
{
    return ZeroEsquerda(digitado, 10);
}

Calculados Calcula(Conta c, Fixo valor, Fixo descontoPerc, Fixo baseIcms, const QString &regime)
{
    Calculados r;
    // Energy bills carry no discount here: descontoPerc and regime are ignored and vrDescont keeps
    // its default. A total of 200.00 with a base of 150.00 gives vrOutros 50.00.
    if (c == Conta::Energia) {
        r.vrLiq = valor;
        r.vrOutros = valor - baseIcms;
        return r;
    }
    // The discount is rounded before it is subtracted. 3.33 percent of 99.99 is 3.329667, stored
    // as 3.33, so the net is 96.66; with a base of 60.00, vrOutros is 36.66.
    r.vrDescont = recebido::ValorPercentual(descontoPerc, valor, 2);
    r.vrLiq = valor - r.vrDescont;
    r.vrOutros = df::RegimeSimples(regime) ? r.vrLiq : r.vrLiq - baseIcms;
    return r;
}

namespace {

// A dataset without the field gives a default Fixo instead of failing, so the calculation also
// works on queries that select fewer columns.
Fixo fixoContaCC(db::DataSet &ds, const char *nome)
{
    db::Campo *c = ds.procuraCampo(QLatin1String(nome));
    return c ? c->asFixo() : Fixo();
}
void defineContaCC(db::DataSet &ds, const char *nome, Fixo v)
{
    if (db::Campo *c = ds.procuraCampo(QLatin1String(nome)))
        c->setAsFixo(v);
}
void calculaContaCC(Conta conta, db::DataSet &ds)
{
    // Energy passes an empty regime because Calcula returns before looking at it; the other kinds
    // need the configured one.
    const Calculados r = Calcula(conta, fixoContaCC(ds, "VALOR"), fixoContaCC(ds, "DESCONT"), fixoContaCC(ds, "BASEICMS"),
                                 conta == Conta::Energia ? QString() : df::Regime());
    defineContaCC(ds, "VrOutros", r.vrOutros);
    // For energy only VrOutros is written; its discount and net results are dropped.
    if (conta != Conta::Energia) {
        defineContaCC(ds, "VrDescont", r.vrDescont);
        defineContaCC(ds, "VrLiq", r.vrLiq);
    }
}

bool dataValidaCC(const QString &t)
{
    return !VazioSeMascara(t).isEmpty() && LeData(t).isValid();
}

} // namespace

void InstalaCalculados()
{
    if (!FModuleSif)
        return;
    FModuleSif->IBDSElet->onCalcFields = [](db::DataSet &d) { calculaContaCC(Conta::Energia, d); };
    FModuleSif->IBDSTelec->onCalcFields = [](db::DataSet &d) { calculaContaCC(Conta::Telecom, d); };
    FModuleSif->IBDSTransp->onCalcFields = [](db::DataSet &d) { calculaContaCC(Conta::Transporte, d); };
}

// Stops at the first failing field, so the order of the tests decides which name the user sees.
QString FaltaGravacao(Conta c, const Conferencia &f)
{
    if (!f.cnpjInformado)
        return QStringLiteral("CNPJ");
    if (f.numero.trimmed().isEmpty())
        return QStringLiteral("número do documento fiscal");
    if (c == Conta::Transporte && f.modelo.trimmed().isEmpty())
        return QStringLiteral("modelo");
    if (!dataValidaCC(f.dtEmissao))
        return QStringLiteral("data de emissão");
    // The code must have exactly four characters once the mask is removed: 5102 passes, 510 does
    // not.
    if (VazioSeMascara(f.cfop).isEmpty() || RemoveMascara(f.cfop).size() != 4)
        return QStringLiteral("CFOP");
    if (c == Conta::Transporte) {
        if (!dataValidaCC(f.dtEnt))
            return QStringLiteral("data de entrada");
        if (!LeHora(f.hsEnt).isValid())
            return QStringLiteral("hora de entrada");
    } else {
        if (!dataValidaCC(f.dtCont))
            return QStringLiteral("data contábil");
        if (!dataValidaCC(f.dtVenc))
            return QStringLiteral("data de vencimento");
    }
    return QString();
}

// Leaves the dataset open on the row it found, which Grava then reads. Rows with Flag 3 count as
// absent.
bool Abre(Conta c, const QString &codigo, const QString &cnpj)
{
    db::DataSet *ds = Conjunto(c);
    ds->close();
    ds->limpaParametros();
    ds->setSql(QStringList{QStringLiteral("select * from ") + Tabela(c), QStringLiteral("where Flag <> 3"),
                           QStringLiteral("and Codigo = :CODIGO"), QStringLiteral("and CNPJ_CPF = :CNPJ")});
    ds->setParametro(QStringLiteral("CODIGO"), codigo);
    ds->setParametro(QStringLiteral("CNPJ"), cnpj);
    ds->open();
    return !ds->isEmpty();
}

QString PerguntaSubstituir(Conta c, const QString &codigo, const QString &cnpj)
{
    const QString doc = c == Conta::Transporte ? QStringLiteral("Conhecimento de transporte")
                                                : QStringLiteral("Doc. Fiscal");
    // The three-argument arg fills all places in one pass, so a percent sign inside a number or
    // CNPJ is not taken for another place.
    return QStringLiteral("%1 %2 do CNPJ %3 já está cadastrado e não foi carregado nesta tela.\r\r"
                          "Deseja substituí-lo pelos dados informados ?")
        .arg(doc, codigo, cnpj);
}

namespace {

// A conflict whose message was already told by the data module's post.
ResultadoRegra conflitoJaDito()
{
    return ResultadoRegra::conflito(QString());
}

// A row the record search did not leave ready: a conflict with the search's message.
ResultadoRegra conflitoDaBusca(const ResultadoRegra &busca)
{
    return ResultadoRegra::conflito(busca.mensagem);
}

} // namespace

ResultadoRegra Grava(Conta c, const QString &codigo, const QString &cnpj, const Colunas &colunas, const NaTela &tela,
                const std::function<bool(const QString &pergunta)> &confirmaSubstituir)
{
    db::DataSet *ds = Conjunto(c);
    const bool achou = Abre(c, codigo, cnpj);
    // The form's row counts as the target only if it was loaded and both key parts are unchanged;
    // a retyped key falls into the cases below.
    const bool mesmaChave = tela.linha.existe() && tela.codigo == codigo && tela.cnpj == cnpj;
    LinhaCarregada guarda;
    if (mesmaChave) {
        guarda = tela.linha;   // the bill on the form: changed or gone meanwhile is a conflict
    } else if (achou) {
        // A stored bill the user never saw under this key: replaced only when agreed.
        if (!confirmaSubstituir || !confirmaSubstituir(PerguntaSubstituir(c, codigo, cnpj)))
            return ResultadoRegra::recusa(QString());
        // The row as Abre read it before the question, so the guard covers the time the user took
        // to answer.
        guarda = LinhaCarregada::de(*ds);
    } else {
        guarda = LinhaCarregada::nenhuma();
    }
    // Comes before any column is set, because it readies the row the loop below fills. The key
    // values are joined with a semicolon in the same order as the field names.
    if (const ResultadoRegra r = PreparaLinha(ds, QStringLiteral("Codigo;CNPJ_CPF"), codigo + QLatin1Char(';') + cnpj, QStringLiteral("A"), guarda); !r)
        return conflitoDaBusca(r);
    for (const auto &[coluna, valor] : colunas)
        ds->campo(coluna).setValor(valor);
    ds->post();
    // No affected rows means the post changed nothing, so it must not be reported as a success.
    return ds->linhasAfetadas() == 0 ? conflitoJaDito() : ResultadoRegra();
}

ResultadoRegra Exclui(Conta c, const QString &codigo, const QString &cnpj, const LinhaCarregada &linha)
{
    db::DataSet *ds = Conjunto(c);
    // The result is not tested: a bill that is no longer found is left for PreparaLinha to judge
    // against linha.
    Abre(c, codigo, cnpj);
    if (const ResultadoRegra r = PreparaLinha(ds, QStringLiteral("Codigo;CNPJ_CPF"), codigo + QLatin1Char(';') + cnpj, QStringLiteral("D"), linha); !r)
        return conflitoDaBusca(r);
    return ResultadoRegra();
}

} // namespace vx::contas
