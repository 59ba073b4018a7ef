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

bool mostra(const ResultadoRegra &r)
{
    if (!r.mensagem.isEmpty())
        canalMensagens().mostra(r.tipoMsg, r.mensagem, {BotaoMsg::Ok});
    return r.feito();
}

} // namespace vx
