#pragma once
// Test stand-in for the message seam: keeps every message shown and answers
// questions from a script.  A question with no scripted answer fails the test.

#include "core/mensagens.h"
#include "core/resultado_regra.h"
#include "qt_impressao.h"

#include <QList>
#include <QString>

namespace vx::teste {

struct MensagemGravada {
    TipoMsg tipo;
    QString texto;
    QList<BotaoMsg> botoes;
};

class GravadorMensagens : public CanalMensagens {
public:
    GravadorMensagens();            // installs itself
    ~GravadorMensagens() override;  // restores the previous sink

    // Answers for the next questions, in order.
    void responde(BotaoMsg resposta) { respostas_.append(resposta); }
    void responde(std::initializer_list<BotaoMsg> respostas) { for (auto r : respostas) respostas_.append(r); }

    BotaoMsg mostra(TipoMsg tipo, const QString &texto, const QList<BotaoMsg> &botoes) override;

    const QList<MensagemGravada> &mensagens() const { return mensagens_; }
    QStringList textos() const;
    // The only message shown so far (fails the test when there is not exactly one).
    QString unica() const;
    bool vazio() const { return mensagens_.isEmpty(); }
    int pendentes() const { return respostas_.size(); }
    void limpa() { mensagens_.clear(); respostas_.clear(); }

private:
    QList<MensagemGravada> mensagens_;
    QList<BotaoMsg> respostas_;
    CanalMensagens *anterior_;
};

// What a form does with a rule's outcome: shows its message, then hands the outcome on
// (for the tests that read a rule's messages as the user sees them).
inline ResultadoRegra Mostrado(const ResultadoRegra &r)
{
    MostraResultado(r);
    return r;
}

} // namespace vx::teste
