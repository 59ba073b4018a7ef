/*
 * Records each message shown and answers questions from a queue of scripted replies. The
 * constructor swaps it in and keeps the previous channel for the destructor to restore, so nested
 * recorders must end in reverse order. Replies still queued at destruction fail the test.
 */
#include "gravador_mensagens.h"

#include <gtest/gtest.h>

namespace vx::teste {

GravadorMensagens::GravadorMensagens() : anterior_(InstalaCanalMensagens(this)) {}

GravadorMensagens::~GravadorMensagens()
{
    InstalaCanalMensagens(anterior_);
    EXPECT_TRUE(respostas_.isEmpty()) << "scripted answers left unused: " << respostas_.size();
}

BotaoMsg GravadorMensagens::mostra(TipoMsg tipo, const QString &texto, const QList<BotaoMsg> &botoes)
{
    mensagens_.append({tipo, texto, botoes});
    // Two or more buttons make a question; with one or none no scripted answer is used up, and an
    // empty list returns Ok.
    const bool pergunta = botoes.size() > 1;
    if (!pergunta)
        return botoes.isEmpty() ? BotaoMsg::Ok : botoes.first();
    if (respostas_.isEmpty()) {
        ADD_FAILURE() << "unexpected question: " << texto.toStdString();
        return botoes.last();
    }
    BotaoMsg r = respostas_.takeFirst();
    EXPECT_TRUE(botoes.contains(r)) << "scripted answer is not a button of: " << texto.toStdString();
    return r;
}

QStringList GravadorMensagens::textos() const
{
    QStringList l;
    for (const auto &m : mensagens_)
        l << m.texto;
    return l;
}

QString GravadorMensagens::unica() const
{
    EXPECT_EQ(mensagens_.size(), 1) << textos().join(QStringLiteral(" | ")).toStdString();
    return mensagens_.isEmpty() ? QString() : mensagens_.last().texto;
}

} // namespace vx::teste
