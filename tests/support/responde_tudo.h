#pragma once
// A message channel for the sweeps over every form: answers every message and question with
// its last button (as closing the box does) and keeps the texts for the failure report.

#include "core/mensagens.h"

#include <QStringList>

namespace vx::teste {

class RespondeTudo : public CanalMensagens {
public:
    RespondeTudo() : anterior_(InstalaCanalMensagens(this)) {}
    ~RespondeTudo() override { InstalaCanalMensagens(anterior_); }
    RespondeTudo(const RespondeTudo &) = delete;
    RespondeTudo &operator=(const RespondeTudo &) = delete;
    BotaoMsg mostra(TipoMsg, const QString &texto, const QList<BotaoMsg> &botoes) override
    {
        textos << texto;
        return botoes.isEmpty() ? BotaoMsg::Ok : botoes.last();
    }
    QStringList textos;

private:
    CanalMensagens *anterior_;
};

} // namespace vx::teste
