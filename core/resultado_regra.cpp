/*
 * Builds the outcomes that rules return, chains their messages and shows them through the current
 * message channel.
 */
#include "core/resultado_regra.h"

#include "core/modulos/modulo_dados.h"

namespace vx {

ResultadoRegra ResultadoRegra::recusa(const QString &mensagem, TipoMsg tipoMsg, const QString &campo)
{
    ResultadoRegra r;
    r.tipo = Recusado;
    r.mensagem = mensagem;
    r.tipoMsg = tipoMsg;
    r.campo = campo;
    return r;
}

ResultadoRegra ResultadoRegra::feitoComAviso(const QString &aviso, TipoMsg tipoMsg)
{
    // The type stays Feito, so a warning shown this way still counts as done.
    ResultadoRegra r;
    r.mensagem = aviso;
    r.tipoMsg = tipoMsg;
    return r;
}

ResultadoRegra ResultadoRegra::conflito()
{
    return conflito(MsgRegistroAlteradoPorOutro());
}

ResultadoRegra ResultadoRegra::conflito(const QString &mensagem)
{
    ResultadoRegra r;
    r.tipo = Conflito;
    r.mensagem = mensagem;
    return r;
}

ResultadoRegra ResultadoRegra::depoisDe(const ResultadoRegra &anterior) const
{
    // Type, field and main message stay this outcome's own; a refusal in the earlier one does not
    // carry over. With earlier messages A then B, and this one holding C then D, the list becomes
    // A, B, C and D is shown last.
    ResultadoRegra r = *this;
    QList<Previa> antes = anterior.previas;
    if (!anterior.mensagem.isEmpty())
        antes.append({anterior.tipoMsg, anterior.mensagem});
    r.previas = antes + previas;
    return r;
}

bool MostraResultado(const ResultadoRegra &r)
{
    for (const ResultadoRegra::Previa &p : r.previas)
        CanalMensagensAtual().mostra(p.tipoMsg, p.mensagem, {BotaoMsg::Ok});
    // An outcome without a message shows no box of its own, as with a plain success.
    if (!r.mensagem.isEmpty())
        CanalMensagensAtual().mostra(r.tipoMsg, r.mensagem, {BotaoMsg::Ok});
    return r.feito();
}

} // namespace vx
