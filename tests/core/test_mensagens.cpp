#include "support/gravador_mensagens.h"
#include "core/texto1252.h"

#include <gtest/gtest.h>

using namespace vx;
using vx::teste::GravadorMensagens;

TEST(Mensagens, GravadorGuardaTipoETextoERespondePerguntas)
{
    GravadorMensagens g;
    MsgErro(QStringLiteral("Data inválida."));
    g.responde(BotaoMsg::Nao);
    EXPECT_FALSE(MsgSimNao(QStringLiteral("Deseja continuar?")));
    g.responde(BotaoMsg::Sim);
    EXPECT_TRUE(MsgSimNao(QStringLiteral("Tem certeza?"), TipoMsg::Cuidado));
    ASSERT_EQ(g.mensagens().size(), 3);
    EXPECT_EQ(g.mensagens()[0].tipo, TipoMsg::Erro);
    EXPECT_EQ(g.mensagens()[0].texto, QStringLiteral("Data inválida."));
    EXPECT_EQ(g.mensagens()[1].tipo, TipoMsg::Confirmacao);
    EXPECT_EQ(g.mensagens()[2].tipo, TipoMsg::Cuidado);
}

TEST(Mensagens, TitulosEBotoesEmPortugues)
{
    EXPECT_EQ(tituloMsg(TipoMsg::Erro), QStringLiteral("Erro"));
    EXPECT_EQ(tituloMsg(TipoMsg::Cuidado), QStringLiteral("Cuidado"));
    EXPECT_EQ(tituloMsg(TipoMsg::Informacao), QStringLiteral("Informação"));
    EXPECT_EQ(tituloMsg(TipoMsg::Confirmacao), QStringLiteral("Confirmação"));
    EXPECT_EQ(textoBotao(BotaoMsg::Sim), QStringLiteral("&Sim"));
    EXPECT_EQ(textoBotao(BotaoMsg::Nao), QStringLiteral("&Não"));
    EXPECT_EQ(textoBotao(BotaoMsg::Ok), QStringLiteral("OK"));
    EXPECT_EQ(textoBotao(BotaoMsg::Cancelar), QStringLiteral("Cancelar"));
}

TEST(Texto1252, IdaEVoltaDeTodosOsBytes)
{
    QByteArray todos;
    for (int b = 1; b < 256; ++b)
        todos.append(static_cast<char>(b));
    EXPECT_EQ(paraCp1252(deCp1252(todos)), todos);
    EXPECT_EQ(paraCp1252(QStringLiteral("São João €")), QByteArray("S\xE3o Jo\xE3o \x80"));
    EXPECT_EQ(paraCp1252(QString(QChar(0x4E2D))), QByteArray("?"));
}
