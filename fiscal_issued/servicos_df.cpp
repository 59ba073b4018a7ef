/*
 * Issues the fiscal document of a confirmation, links the two, and offers the listing or the NF-e
 * afterwards. FinalizaConfirmacao goes through the payment guard and OfereceDFConf, and reaches
 * the linked receivables only when the latter answers false. OfereceDFConf gets the number from a
 * replaceable opener and writes it on the PAPedC row. The NF-e is called by name through the
 * services registry, so its sender has to be registered before EmiteNFe can answer true.
 */
#include "fiscal_issued/servicos_df.h"

#include "confirmation/confirmacao_regras.h"
#include "confirmation/servicos_confirmacao.h"
#include "core/db/campo.h"
#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/mensagens.h"
#include "core/modulos/modulo_dados.h"
#include "core/modulos/modulos.h"
#include "core/registro_servicos.h"
#include "core/ui/modal.h"
#include "fiscal_issued/df_regras.h"
#include "fiscal_issued/impressao_df.h"
#include "fiscal_issued/tfpadfconf.h"
#include "finance/financeiro_regras.h"
#include "core/db/gravacao_conjunta.h"

namespace vx::df {

namespace {

// Holds the one opener shared by InstalaAberturaDFConf and OfereceDFConf. Being a local static, it
// exists from the first call, whoever makes it.
AberturaDFConf &abertura()
{
    static AberturaDFConf f;
    return f;
}

// The form lives only in this function, so its number is copied out before it is destroyed. Any
// result but Accepted gives no number.
std::optional<QString> abreFormulario(const QString &codConf, const QString &codPed)
{
    TFPADFConf f(codConf, codPed);
    if (ExecutaModal(f) == QDialog::Accepted)
        return f.numeroGravado();
    return std::nullopt;
}

// A null or invalid answer becomes 0 through toInt, the same as no linked row.
int conta(const QString &sql, const QString &vinc)
{
    return FModule->conexao()->valor(sql, {vinc}).toInt();
}

} // namespace

void InstalaAberturaDFConf(AberturaDFConf f)
{
    abertura() = std::move(f);
}

bool OfereceDFConf(const QString &codConf, const QString &codPed)
{
    // The link code takes the order first and the confirmation second, the reverse of this
    // function's parameters. Both are strings, so a swap would compile and count another link.
    const QString vinc = financeiro::CodVinc(codPed.trimmed(), codConf.trimmed());
    const QString sqlRec = QStringLiteral("select count(*) from Rec where Flag <> 3 and CodVinc = cast(? as varchar(10))");
    const QString sqlRCh = QStringLiteral("select count(*) from RCh where Flag <> 3 and CodVinc = cast(? as varchar(25))");
    // The confirmation's own payments decide, whatever the datasets show.
    const int qtRec = conta(sqlRec, vinc);
    const int qtRCh = conta(sqlRCh, vinc);
    if (qtRec > 0 || qtRCh > 0)
        return false;
    // A document already issued is said before anything is asked: a "Sim" would only be refused.
    const QString cab = QStringLiteral("Número do Pedido : ") + codPed + QStringLiteral("\rNúmero da Confirmação : ") + codConf;
    const QVariant df = FModule->conexao()->valor(
        QStringLiteral("select CodDF from PAPedC where Flag <> 3 and Codigo = cast(? as varchar(2)) and CodPed = cast(? as varchar(7))"),
        {codConf.trimmed(), codPed.trimmed()});
    // A null column and a blank text both count as no document.
    const bool emitido = df.isValid() && !df.toString().trimmed().isEmpty();
    if (!emitido && !MsgSimNao(QStringLiteral("Deseja tirar nota fiscal agora?")))
        return false;
    if (emitido) {
        MsgCuidado(cab + QStringLiteral("\rNúmero do Documento Fiscal : ") + df.toString().trimmed()
                   + QStringLiteral("\r\rPedido já teve confirmação e documento fiscal emitido.\rNovo documento fiscal vinculado negado!"));
        return false;
    }
    // An empty std::function tests false, which is how the default form comes back.
    const std::optional<QString> numero = abertura() ? abertura()(codConf, codPed) : abreFormulario(codConf, codPed);
    if (!numero || numero->trimmed().isEmpty()) {
        MsgCuidado(QStringLiteral("Documento fiscal não gerado"));
        return false;
    }
    // Each way out of the block that has not written the link calls desfaz, and confirma comes
    // only after grava.
    db::GravacaoConjunta g;
    try {
        db::DataSet *c = g.conjunto(FModulePA->IBDSPAPedC);
        c->setSql(QStringList{QStringLiteral("select * from PAPedC"), QStringLiteral("where Flag <> 3"),
                              QStringLiteral("and Codigo = cast(:C as varchar(2))"), QStringLiteral("and CodPed = cast(:P as varchar(7))")});
        c->setParametro(QStringLiteral("C"), codConf.trimmed());
        c->setParametro(QStringLiteral("P"), codPed.trimmed());
        c->open();
        if (c->isEmpty()) {
            g.desfaz();
            return false;
        }
        // The document form links the confirmation when it writes the document.
        if (c->campo(QStringLiteral("CODDF")).asString().trimmed() == numero->trimmed()) {
            // The link is already in place, so the answer is true without writing the row again.
            g.desfaz();
            return true;
        }
        c->edit();
        c->campo(QStringLiteral("CODDF")).setAsString(numero->trimmed());
        g.grava(c);
        g.confirma();
    } catch (const db::RegistroAlterado &) {
        g.desfaz();
        MsgErro(MsgRegistroAlteradoPorOutro());
        return false;
    }
    return true;
}

// A false from OfereceDFConf covers a declined question, a closed form and a failed link as well
// as payments or a document already there, and each of them leads to GeraRecVinc.
void FinalizaConfirmacao(const QString &codConf, const QString &codPed)
{
    if (!MostraResultado(confirmacao::VerificaPgtoVinc(codConf, codPed, false)))
        return;
    if (!OfereceDFConf(codConf, codPed))
        MostraResultado(confirmacao::GeraRecVinc(codConf, codPed, false));
}

void ListaConf(const QString &codPed, const QString &codConf)
{
    servicos::ListaConf(codPed.trimmed(), codConf.trimmed());
}

void OfereceListagem(const QString &numero, const QString &operacao)
{
    if (!ModoNFe()) {
        // Only the two leading characters decide: an operation text starting with "02" returns
        // without a question.
        const QString op = operacao.trimmed().left(2);
        if (op != QLatin1String("01") && op != QLatin1String("03"))
            return;
        if (MsgSimNao(QStringLiteral("Lista Documento Fiscal ?")))
            ListaDocumento(numero);
        return;
    }
    if (MsgSimNao(QStringLiteral("Emitir NF-e ?")))
        EmiteNFe(numero);   // the authorisation recorded on the document by the exchange
}

namespace {

const QString nomeEmiteNFe = QStringLiteral("EmiteNFe");

} // namespace

bool EmiteNFe(const QString &numero)
{
    const QVariant r = servicos::Executa(nomeEmiteNFe, {numero.trimmed()});
    return r.isValid() && r.toBool();
}

void RegistraEmiteNFe(EmissaoNFe f)
{
    // Adapts the typed function to the registry's argument list. The number is argument 0, and an
    // empty list gives an empty number.
    servicos::RegistraServico(nomeEmiteNFe, [f = std::move(f)](const QVariantList &a) { return QVariant(f(a.value(0).toString())); });
}

} // namespace vx::df
