// The main form without a database: the banner and the keyboard state driven by an
// injected clock, the hint panel, and what happens to an exception nobody caught.

#include "core/acesso/errolog.h"
#include "core/db/erro_banco.h"
#include "core/menus/menus_principais.h"
#include "core/principal/aplicacao.h"
#include "core/principal/faixa.h"
#include "core/principal/tfprincipal.h"
#include "core/relogio.h"
#include "support/gravador_mensagens.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QStatusTipEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace vx;
using vx::teste::GravadorMensagens;

TEST(PrincipalFaixa, TextoEPosicoesDePausa)
{
    const QString t = faixa::TextoDaFaixa();
    ASSERT_EQ(t.size(), 156);
    EXPECT_EQ(faixa::EmpresaDaFaixa().size(), 42);
    EXPECT_EQ(faixa::EnderecoWeb().size(), 17);
    EXPECT_EQ(t.mid(11, 6), QStringLiteral("QUELTA"));
    EXPECT_EQ(t.mid(84, 17), faixa::EnderecoWeb());
    EXPECT_TRUE(faixa::EmPausa(t));
    EXPECT_FALSE(faixa::EmPausa(faixa::Gira(t)));
    EXPECT_EQ(faixa::Gira(QStringLiteral("abc")), QStringLiteral("bca"));
}

TEST(PrincipalFaixa, EstadoDoTeclado)
{
    struct Caso {
        bool num, caps;
        const char *texto;
    } casos[] = {
        {true, true, "Num Lock - Caps Lock"},
        {false, true, "Caps Lock"},
        {true, false, "Num Lock"},
        {false, false, ""},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(faixa::TextoTeclado(c.num, c.caps), QString::fromUtf8(c.texto)) << c.num << c.caps;
}

namespace {

// The main form with the station clock in the test's hands.
class PrincipalTimer : public ::testing::Test {
protected:
    void SetUp() override
    {
        agora = QDateTime(QDate(2024, 5, 17), QTime(23, 58, 0));
        InstalaRelogio([this] { return agora; });
        anterior = InstalaTratadorExcecao({});
        p = std::make_unique<TFPrincipal>();
        InstalaTratadorExcecao(anterior);
        p->estadoTeclas = [this] { return teclas; };
        // As the start-up leaves it.
        p->ReferenciaFaixa = agora;
        p->Painel(0)->setText(faixa::TextoDaFaixa());
    }
    void TearDown() override
    {
        p.reset();
        InstalaRelogio({});
    }

    void tique(qint64 ms = 100)
    {
        agora = agora.addMSecs(ms);
        p->Timer1Timer();
    }
    QString faixa() const { return p->textoPainel(0); }

    QDateTime agora;
    faixa::EstadoTeclas teclas;
    TratadorExcecao anterior;
    std::unique_ptr<TFPrincipal> p;
};


TEST_F(PrincipalTimer, FaixaParaDezSegundosAnda1PorTiqueEParaNoEnderecoENoInicio)
{
    const QString inicio = faixa::TextoDaFaixa();
    // Still for the first ten seconds.
    for (int i = 0; i < 100; ++i)
        tique();
    EXPECT_EQ(faixa(), inicio);

    // Then one character per tick until the web address reaches the left edge.
    for (int i = 1; i <= 84; ++i) {
        tique();
        ASSERT_EQ(faixa(), inicio.mid(i) + inicio.left(i)) << i;
    }
    EXPECT_TRUE(faixa().startsWith(faixa::EnderecoWeb()));

    // Resting there ten seconds (this run crosses midnight).
    const QString noEndereco = faixa();
    for (int i = 0; i < 100; ++i)
        tique();
    EXPECT_EQ(faixa(), noEndereco);
    tique();
    EXPECT_EQ(faixa(), faixa::Gira(noEndereco));

    // On until the text is back where it started, and resting again.
    for (int i = 85; i < 156; ++i)
        tique();
    EXPECT_EQ(faixa(), inicio);
    for (int i = 0; i < 100; ++i)
        tique();
    EXPECT_EQ(faixa(), inicio);
    tique();
    EXPECT_EQ(faixa(), faixa::Gira(inicio));
}

TEST_F(PrincipalTimer, PausaComecadaAntesDaMeiaNoiteTerminaDezSegundosDepois)
{
    agora = QDateTime(QDate(2024, 5, 17), QTime(23, 59, 55));
    p->ReferenciaFaixa = agora;
    tique(5000);  // 00:00:00
    EXPECT_EQ(faixa(), faixa::TextoDaFaixa());
    tique(5100);  // 00:00:05.1
    EXPECT_EQ(faixa(), faixa::Gira(faixa::TextoDaFaixa()));
}

TEST_F(PrincipalTimer, TeclasEDataNoTique)
{
    teclas = {true, false};
    tique();
    EXPECT_EQ(p->textoPainel(3), QStringLiteral("Num Lock"));
    teclas = {true, true};
    tique();
    EXPECT_EQ(p->textoPainel(3), QStringLiteral("Num Lock - Caps Lock"));
    teclas = {};
    tique();
    EXPECT_EQ(p->textoPainel(3), QString());

    // The date panel changes from the first tick after midnight.
    p->Painel(2)->setText(QStringLiteral("Data : 17/05/24"));
    agora = QDateTime(QDate(2024, 5, 17), QTime(23, 59, 59, 950));
    tique(0);
    EXPECT_EQ(p->textoPainel(2), QStringLiteral("Data : 17/05/24"));
    tique(100);
    EXPECT_EQ(p->textoPainel(2), QStringLiteral("Data : 18/05/24"));
}

TEST_F(PrincipalTimer, DicasDoMenuEDosControlesNoUltimoPainel)
{
    QAction *item = p->Menus->item(QStringLiteral("MenuCallPA"));
    ASSERT_NE(item, nullptr);
    item->hover();
    EXPECT_EQ(p->textoPainel(4), QStringLiteral("Acessa menu de produto acabado"));

    QStatusTipEvent dica(QStringLiteral("Dica do controle"));
    QCoreApplication::sendEvent(p.get(), &dica);
    EXPECT_EQ(p->textoPainel(4), QStringLiteral("Dica do controle"));

    // The panels: widths and the banner's raised bevel.
    const int larguras[5] = {110, 90, 120, 150, 250};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(p->Painel(i)->width(), larguras[i]) << i;
    EXPECT_EQ(p->Painel(0)->frameShadow(), QFrame::Raised);
    EXPECT_EQ(p->Timer1->interval(), 100);
    EXPECT_FALSE(p->Timer1->isActive());
}


// Throws from its event handler, as a form's handler that fails.
class Falha : public QObject {
public:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User)
            throw db::ErroBanco(QStringLiteral("violação de chave"));
        return QObject::event(e);
    }
};


TEST(PrincipalExcecao, ExcecaoDeUmManipuladorVaiParaOLogEOProgramaSegue)
{
    QTemporaryDir pasta;
    DefineArquivoErroLog(pasta.filePath(QStringLiteral("ErroSystem.GES")));
    GravadorMensagens msgs;
    const TratadorExcecao anterior = InstalaTratadorExcecao({});
    {
        TFPrincipal p;  // installs the error log as the handler
        Falha alvo;
        QEvent ev(QEvent::User);
        // What the application's notify does with every event.
        EXPECT_FALSE(ExecutaProtegido([&] { return QCoreApplication::instance()->notify(&alvo, &ev); }));
        // The program goes on: the next event is delivered.
        QEvent outro(QEvent::Type(QEvent::User + 1));
        EXPECT_TRUE(ExecutaProtegido([&] { return QCoreApplication::instance()->notify(&alvo, &outro) || true; }));
    }
    InstalaTratadorExcecao(anterior);
    DefineArquivoErroLog(QString());

    EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("violação de chave")});
    QFile f(pasta.filePath(QStringLiteral("ErroSystem.GES")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> linhas = f.readAll().split('\n');
    ASSERT_GE(linhas.size(), 2);
    EXPECT_TRUE(linhas.at(0).startsWith("00"));
    EXPECT_TRUE(linhas.at(1).startsWith("10"));
}

TEST(PrincipalExcecao, SemTratadorOuComTratadorQueFalhaAMensagemAindaAparece)
{
    GravadorMensagens msgs;
    const TratadorExcecao anterior = InstalaTratadorExcecao({});
    EXPECT_FALSE(ExecutaProtegido([]() -> bool { throw std::runtime_error("sem tratador"); }));
    InstalaTratadorExcecao([](const QString &, const QString &) { throw std::runtime_error("o log falhou"); });
    EXPECT_FALSE(ExecutaProtegido([]() -> bool { throw std::runtime_error("com tratador"); }));
    InstalaTratadorExcecao(anterior);
    EXPECT_EQ(msgs.textos(), (QStringList{QStringLiteral("sem tratador"), QStringLiteral("com tratador"),
                                          QStringLiteral("o log falhou")}));
}

} // namespace
