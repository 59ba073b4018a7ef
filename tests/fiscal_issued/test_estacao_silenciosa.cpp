// A station that stops answering while it holds the numbering of the fiscal documents or
// the NF-e exchange's step, on the private test server: its connection is left idle with the
// lock held, as a machine frozen or cut from the network leaves it.  The station that waits
// is told which station holds it (machine, user) and since when; a user with full access is
// asked whether to end that station's connection and, saying yes, goes on at once, whatever
// the silent station had written rolled back whole (the numbering stays gapless); a user
// without it is offered nothing.  A station that stops renewing its hold (its program frozen
// or hung while its machine still answers) is ended by the station that waits, once its hold
// ran out, without anyone's answer; one that renews is left alone.

#include "test_df_comum.h"
#include "transmissor_simulado.h"

#include "core/db/gravacao_conjunta.h"
#include "core/dono_vez.h"
#include "core/usecundaria_dados.h"
#include "fiscal_issued/nfe_troca.h"
#include "fiscal_issued/padf_inc.h"
#include "fiscal_issued/padf_linhas.h"
#include "fiscal_issued/registro_fiscal_emitido.h"
#include "support/servidor_caido.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

using namespace vx;
using namespace vx::teste;

namespace {

struct Caso {
    const char *nome;
    bool administrador;
    QList<BotaoMsg> respostas;   // the questions' answers, in order
    bool encerrada;              // CAIXA-2's connection ended, and the action went on
};

class EstacaoSilenciosa : public NoServidor<DocFiscal> {
protected:
    void SetUp() override
    {
        NoServidor::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ServidorTeste &s = ServidorTeste::instancia();
        silenciosa.conecta(m_endereco, s.usuario(), s.senha());
        esperaTrava = db::Transacao::esperaTrava();
        db::Transacao::setEsperaTrava(1);
        df::SetEsperaNumeracao(2);
        InstalaEncerramentoNaNumeracao();
        administrador = Administrador;
    }
    void TearDown() override
    {
        presa.reset();
        try {
            silenciosa.desconecta();
        } catch (...) {
        }
        df::DefineEncerramentoNaNumeracao({});
        df::SetEsperaNumeracao(60);
        // The next tests of this process wait for a lock as long as before.
        db::Transacao::setEsperaTrava(esperaTrava);
        DefinePrazosVez(0, 0);
        DefineNomeEstacao(QString());
        Administrador = administrador;
        NoServidor::TearDown();
    }
    // Station CAIXA-2 (user BRUNO) does `segura` as that station, then stops answering.
    template <class F>
    void caixa2(F segura)
    {
        const QString usuario = UsuarioAtual;
        DefineNomeEstacao(QStringLiteral("CAIXA-2"));
        UsuarioAtual = QStringLiteral("BRUNO");
        segura();
        DefineNomeEstacao(QStringLiteral("BALCAO"));
        UsuarioAtual = usuario;
    }
    // CAIXA-2 stops in the middle of a save: the numbering taken and the header of document
    // 000001 written, nothing committed.
    void caixa2ParaGravando()
    {
        caixa2([this] {
            presa = std::make_unique<db::GravacaoConjunta>(&silenciosa, db::GravacaoConjunta::Leitura::Confirmada);
            ASSERT_TRUE(df::BloqueiaNumeracao(*presa));
            presa->executa(QStringLiteral("insert into PADF (CODIGO, CLIENTE, UTIL, FLAG) values ('000001', 'METADE', 'Sim', 1)"));
        });
    }
    // When CAIXA-2 took the lock `vez`, as the server recorded it.
    QString caixa2Desde(const char *vez)
    {
        const QDateTime desde = valorNoBanco("select DESDE from VEZ_DONO where VEZ = ?", {QString::fromLatin1(vez)}).toDateTime();
        EXPECT_TRUE(desde.isValid());
        return desde.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    // BALCAO's user as the case says, its answers ready, CAIXA-2 holding `vez`: when CAIXA-2
    // took it.
    QString balcaoComo(const Caso &c, const char *vez)
    {
        idSilenciosa = silenciosa.valor("select current_connection from rdb$database").toLongLong();
        Administrador = c.administrador;
        msgs.limpa();
        for (BotaoMsg b : c.respostas)
            msgs.responde(b);
        return caixa2Desde(vez);
    }
    bool caixa2Conectada()
    {
        return valorNoBanco("select count(*) from MON$ATTACHMENTS where MON$ATTACHMENT_ID = ?", {idSilenciosa}).toInt() == 1;
    }
    // Document 000007 ready for its NF-e; the stand-in transmitter's folders in dirNFe.
    void preparaNFe()
    {
        ASSERT_TRUE(dirNFe.isValid());
        for (const char *p : {"In", "Out", "local"})
            QDir(dirNFe.path()).mkdir(QString::fromLatin1(p));
        executa("update CONTROLE set NFE_USE = 'Sim'");
        relerControle();
        insere("PADF", {"CODIGO", "OPERACAO", "MODELO", "CFOP1", "DTEMISSAO", "CODCLIENTE", "CLIENTE", "UF", "PJ", "VALOR", "PRINT", "FLAG"},
               {"000007", "03", "55", "5.101", QDate(2024, 5, 17), 3, "CALCADOS DO CLIENTE LTDA", "CE", "Sim", "100", "", 1});
    }
    // CAIXA-2 stops in the middle of an NF-e step, holding the exchange.
    std::unique_ptr<nfe::VezTroca> caixa2ParaNaTroca()
    {
        std::unique_ptr<nfe::VezTroca> vez;
        caixa2([&] {
            vez = std::make_unique<nfe::VezTroca>(&silenciosa);
            vez->defineQuem(NomeEstacao(), UsuarioAtual);
            QString texto;
            ASSERT_EQ(vez->tenta(&texto), nfe::VezTroca::Tentativa::Tomada) << texto.toStdString();
        });
        return vez;
    }
    // BALCAO (user ANA) asks for the DANFE of document 000007, which the stand-in transmitter
    // authorises: whether it went on, and the requests the transmitter received.
    std::pair<bool, int> anaImprimeDANFE()
    {
        TransmissorSimulado transmissor{dirNFe.path() + "/In", dirNFe.path() + "/Out"};
        transmissor.respostaPara = [](const QByteArray &) {
            return TransmissorSimulado::Resposta{nfe::BytesSolicitacao({"00020001", "01000", "9980000007", "99900", "062015"})};
        };
        nfe::TQUELTANFe ana(QStringLiteral("11.222.333/0001-44"));
        ana.usuario = QStringLiteral("ANA");
        ana.estacao = QStringLiteral("BALCAO");
        ana.pastaLocal = dirNFe.path() + "/local";
        ana.pastaEntrada = dirNFe.path() + "/In/";
        ana.pastaSaida = dirNFe.path() + "/Out/";
        transmissor.liga(ana);
        const bool aceita = ana.ImprimeDANFE(QStringLiteral("000007"));
        return {aceita, int(transmissor.recebidas.size())};
    }
    // CAIXA-2 wakes and goes on with its save: what it is told.
    QString caixa2Acorda()
    {
        try {
            presa->executa(QStringLiteral("insert into PADF (CODIGO, CLIENTE, UTIL, FLAG) values ('000002', 'ACORDOU', 'Sim', 1)"));
            presa->confirma();
            return QString();
        } catch (const db::ErroBanco &e) {
            return e.mensagem();
        }
    }
    QStringList perguntas() const
    {
        QStringList r;
        for (const MensagemGravada &m : msgs.mensagens())
            if (m.tipo == TipoMsg::Confirmacao)
                r << m.texto;
        return r;
    }
    qint64 idSilenciosa = 0;
    db::Conexao silenciosa;
    std::unique_ptr<db::GravacaoConjunta> presa;
    bool administrador = false;
    int esperaTrava = 5;
    QTemporaryDir dirNFe;
};

// BALCAO (user ANA) saves a hand-entered document while CAIXA-2 holds the numbering.
TEST_F(EstacaoSilenciosa, NumeracaoPresaNomeiaAEstacaoEQuemTemODireitoAEncerra)
{
    const Caso casos[] = {
        {"sem acesso total: recusada, nada oferecido", false, {}, false},
        {"acesso total, não encerra", true, {BotaoMsg::Nao}, false},
        {"acesso total, encerra", true, {BotaoMsg::Sim}, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        caixa2ParaGravando();
        const QString desde = balcaoComo(c, VezNumeracao);
        df::DadosPADFInc d;
        d.numero = QStringLiteral("000001");
        d.operacao = QStringLiteral("08 - DF cancelados");
        d.dtEmissao = QDate(2024, 3, 1);
        const ResultadoRegra r = Mostrado(df::GravaPADFInc(d, false, {}, {}));
        EXPECT_EQ(msgs.pendentes(), 0);

        const QStringList q = perguntas();
        if (c.administrador) {
            ASSERT_EQ(q.size(), 1);
            EXPECT_TRUE(q[0].startsWith(QStringLiteral("A estação CAIXA-2 (usuário BRUNO) ocupa a numeração dos documentos "
                                                       "fiscais desde ") + desde + ".\r\rEncerrar a conexão dessa estação"))
                << q[0].toStdString();
        } else {
            EXPECT_TRUE(q.isEmpty()) << q.join(" | ").toStdString();
        }
        EXPECT_EQ(r.feito(), c.encerrada) << r.mensagem.toStdString();
        EXPECT_EQ(caixa2Conectada(), !c.encerrada);
        if (c.encerrada) {
            // CAIXA-2's half document rolled back whole; ANA's takes the first number.
            EXPECT_EQ(coluna("select Codigo, Cliente from PADF where Flag <> 3"), QStringList{"000001|"});
            EXPECT_EQ(df::ProximoNumero(), "000002");
            presa.reset();
            ASSERT_NO_THROW(silenciosa.reconecta());
        } else {
            const QString esperada = QStringLiteral("A numeração dos documentos fiscais está ocupada pela estação CAIXA-2 "
                                                    "(usuário BRUNO), desde ") + desde + ", há mais tempo que o esperado.";
            EXPECT_TRUE(r.mensagem.startsWith(esperada)) << r.mensagem.toStdString();
            EXPECT_TRUE(r.mensagem.contains(QStringLiteral("Nada foi gravado"))) << r.mensagem.toStdString();
            EXPECT_EQ(conta("PADF"), 0);
            presa->desfaz();
        }
        presa.reset();
        executa("delete from PADF");
    }
}

// The numbering held past the wait while its holder's record names no other station that is
// still there: this station's own connection (its last save), or a station that has left
// since (its attachment gone; the holder that followed it has not recorded itself yet).  A
// user with full access is told the numbering is busy, names no one and is asked nothing:
// ending "that station" would end this one's own connection, or none.
TEST_F(EstacaoSilenciosa, NumeracaoPresaSemOutraEstacaoRegistradaNaoNomeiaNinguem)
{
    struct CasoRegistro {
        const char *nome;
        bool daPropria;   // the record is this station's own; else a station's that left
    };
    for (const CasoRegistro &c : {CasoRegistro{"registro desta estação", true}, CasoRegistro{"registro de quem saiu", false}}) {
        SCOPED_TRACE(c.nome);
        db::Conexao *balcao = FModule->conexao();
        {
            // The record's holder takes the numbering as every save does, and lets it go.
            db::Conexao quem;
            if (!c.daPropria)
                quem.conecta(m_endereco, ServidorTeste::instancia().usuario(), ServidorTeste::instancia().senha());
            db::GravacaoConjunta g(c.daPropria ? balcao : &quem, db::GravacaoConjunta::Leitura::Confirmada);
            if (c.daPropria) {
                ASSERT_TRUE(df::BloqueiaNumeracao(g));
            } else {
                caixa2([&] { ASSERT_TRUE(df::BloqueiaNumeracao(g)); });
            }
            g.desfaz();
        }
        // The numbering's row held by a holder whose record is not written yet.
        presa = std::make_unique<db::GravacaoConjunta>(&silenciosa, db::GravacaoConjunta::Leitura::Confirmada);
        presa->linhas(QStringLiteral("select ID from DFNumeracao with lock"));
        Administrador = true;
        msgs.limpa();
        df::DadosPADFInc d;
        d.numero = QStringLiteral("000001");
        d.operacao = QStringLiteral("08 - DF cancelados");
        d.dtEmissao = QDate(2024, 3, 1);
        const ResultadoRegra r = Mostrado(df::GravaPADFInc(d, false, {}, {}));
        EXPECT_TRUE(perguntas().isEmpty()) << perguntas().join(" | ").toStdString();
        EXPECT_FALSE(r.feito());
        EXPECT_EQ(r.mensagem, QString::fromUtf8(df::MsgNumeracaoOcupada));
        EXPECT_TRUE(balcao->conectado());
        EXPECT_EQ(conta("PADF"), 0);
        presa->desfaz();
        presa.reset();
    }
}

// The question comes once the save has ended its transaction, for each save that takes the
// numbering: while the user reads it, BALCAO holds nothing (its place in the numbering's
// queue, the rows it wrote), and once CAIXA-2 is ended the save runs again whole and takes
// the number.
TEST_F(EstacaoSilenciosa, PerguntaDeEncerrarVemComASalvaTerminada)
{
    ServidorTeste &servidor = ServidorTeste::instancia();
    db::Conexao monitor;
    monitor.conecta(m_endereco, servidor.usuario(), servidor.senha());
    db::Conexao *balcao = FModule->conexao();
    const qint64 idBalcao = balcao->valor("select current_connection from rdb$database").toLongLong();
    const QString abertasDesde = QStringLiteral(
        "select count(*) from MON$TRANSACTIONS where MON$ATTACHMENT_ID = ? and MON$READ_ONLY = 0 and MON$TRANSACTION_ID > ?");
    struct Salva {
        const char *nome;
        std::function<ResultadoRegra()> grava;
    };
    const Salva salvas[] = {
        {"cabeçalho",
         [] {
             df::DadosPADFInc d;
             d.numero = QStringLiteral("000001");
             d.operacao = QStringLiteral("08 - DF cancelados");
             d.dtEmissao = QDate(2024, 3, 1);
             return ResultadoRegra(df::GravaPADFInc(d, false, {}, {}));
         }},
        {"duplicata",
         [] {
             df::DuplicataDF dup;
             dup.codigo = QStringLiteral("A1");
             dup.emissao = QDate(2024, 3, 1);
             dup.valor = Fixo(60);
             dup.vencimento = QDate(2024, 4, 1);
             return df::GravaDuplicata(QStringLiteral("000001"), dup, true);
         }},
    };
    for (const Salva &salva : salvas) {
        SCOPED_TRACE(salva.nome);
        caixa2ParaGravando();
        balcaoComo({"", true, {BotaoMsg::Sim}, true}, VezNumeracao);
        const qint64 antes =
            monitor.valor("select coalesce(max(MON$TRANSACTION_ID), 0) from MON$TRANSACTIONS").toLongLong();
        int perguntas = 0, abertas = -1;
        df::DefineEncerramentoNaNumeracao([&](db::Conexao *c, const DonoVez &d) {
            ++perguntas;
            abertas = monitor.valor(abertasDesde, {idBalcao, antes}).toInt();
            return OfereceEncerrarDono(c, d, QStringLiteral("a numeração dos documentos fiscais"));
        });
        const ResultadoRegra r = Mostrado(salva.grava());
        EXPECT_EQ(perguntas, 1);
        EXPECT_EQ(abertas, 0) << "a pergunta veio com a transação da gravação aberta";
        EXPECT_TRUE(r.feito()) << r.mensagem.toStdString();
        EXPECT_FALSE(caixa2Conectada());
        presa.reset();
        ASSERT_NO_THROW(silenciosa.reconecta());
        executa("delete from Rec");
        executa("delete from PADF");
    }
}

// BALCAO (user ANA) asks for a DANFE while CAIXA-2's exchange stopped in the middle of a
// step, holding it.
TEST_F(EstacaoSilenciosa, TrocaDeNFePresaNomeiaAEstacaoEQuemTemODireitoAEncerra)
{
    const Caso casos[] = {
        {"sem acesso total: para de aguardar, nada oferecido", false, {BotaoMsg::Nao}, false},
        {"acesso total, não encerra", true, {BotaoMsg::Nao, BotaoMsg::Nao}, false},
        {"acesso total, encerra e a DANFE segue", true, {BotaoMsg::Nao, BotaoMsg::Sim}, true},
    };
    preparaNFe();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        std::unique_ptr<nfe::VezTroca> vez = caixa2ParaNaTroca();
        const QString desde = balcaoComo(c, VezTrocaNFe);

        const auto [aceita, recebidas] = anaImprimeDANFE();
        EXPECT_EQ(msgs.pendentes(), 0);

        const QStringList q = perguntas();
        ASSERT_EQ(q.size(), c.respostas.size()) << q.join(" | ").toStdString();
        EXPECT_EQ(q[0], QStringLiteral("A troca de NF-e com o Tarvion-MD está ocupada pela estação CAIXA-2 (usuário BRUNO), desde ") +
                            desde + ".\r\r" + ComoSeLibera() + "\r\rPermanece aguardando?");
        if (c.administrador) {
            EXPECT_TRUE(q[1].startsWith(QStringLiteral("A estação CAIXA-2 (usuário BRUNO) ocupa a troca de NF-e com o Tarvion-MD "
                                                       "desde ") + desde + "."))
                << q[1].toStdString();
        }
        for (const QString &t : msgs.textos())
            EXPECT_FALSE(t.contains(QLatin1String("verifique se Tarvion-MD"))) << t.toStdString();
        EXPECT_EQ(aceita, c.encerrada);
        EXPECT_EQ(caixa2Conectada(), !c.encerrada);
        EXPECT_EQ(recebidas, c.encerrada ? 1 : 0);
        if (!c.encerrada) {
            EXPECT_TRUE(msgs.textos().last().startsWith(QStringLiteral("Solicitação não enviada.")))
                << msgs.textos().last().toStdString();
        }
        vez.reset();
        if (c.encerrada) {
            // CAIXA-2 logs in again and takes its turn as any station does.
            ASSERT_NO_THROW(silenciosa.reconecta());
            nfe::VezTroca outra(&silenciosa);
            QString texto;
            EXPECT_EQ(outra.tenta(&texto), nfe::VezTroca::Tentativa::Tomada) << texto.toStdString();
        }
    }
}

// BALCAO (user ANA) saves a hand-entered document while CAIXA-2 holds the numbering and
// renews its hold, or has stopped renewing it.
TEST_F(EstacaoSilenciosa, NumeracaoDeEstacaoQueParouDeRenovarELiberadaAoVencer)
{
    struct CasoPrazo {
        const char *nome;
        int validadeMs;     // CAIXA-2's hold lasts this long after its last renewal
        bool renova;        // CAIXA-2's program keeps renewing it
        bool administrador; // ANA has full access: asked once whether to end CAIXA-2, says no
        bool encerrada;     // CAIXA-2 ended, BALCAO's save goes on
    };
    const CasoPrazo casos[] = {
        {"parada, prazo vencido antes de BALCAO pedir", 1, false, false, true},
        {"parada, prazo vence depois da espera de BALCAO", 3500, false, false, true},
        {"parada, acesso total não encerra e o prazo vence", 3500, false, true, true},
        {"renovando: só lenta, não é encerrada", 1000, true, false, false},
    };
    df::SetEsperaNumeracao(1);
    for (const CasoPrazo &c : casos) {
        SCOPED_TRACE(c.nome);
        DefinePrazosVez(c.validadeMs, 100);
        caixa2ParaGravando();
        balcaoComo({c.nome, c.administrador, c.administrador ? QList<BotaoMsg>{BotaoMsg::Nao} : QList<BotaoMsg>{}, c.encerrada},
                   VezNumeracao);
        std::atomic<bool> fim{false};
        std::thread renovacao;
        if (c.renova)
            renovacao = std::thread([&] {
                while (!fim) {
                    RenovaPosse(&silenciosa, VezNumeracao);
                    QThread::msleep(100);
                }
            });
        df::DadosPADFInc d;
        d.numero = QStringLiteral("000001");
        d.operacao = QStringLiteral("08 - DF cancelados");
        d.dtEmissao = QDate(2024, 3, 1);
        QElapsedTimer t;
        t.start();
        const ResultadoRegra r = Mostrado(df::GravaPADFInc(d, false, {}, {}));
        const qint64 esperou = t.elapsed();
        fim = true;
        if (renovacao.joinable())
            renovacao.join();
        EXPECT_EQ(perguntas().size(), c.administrador ? 1 : 0) << perguntas().join(" | ").toStdString();
        EXPECT_EQ(msgs.pendentes(), 0);
        EXPECT_EQ(r.feito(), c.encerrada) << r.mensagem.toStdString();
        EXPECT_EQ(caixa2Conectada(), !c.encerrada);
        // Seconds here; a save held until the default lease (90 s) or until the server drops
        // the silent connection (minutes) would wait far longer.  Generous: on a loaded
        // machine each of its tries takes a while.
        EXPECT_LT(esperou, 60000);
        if (c.encerrada) {
            // CAIXA-2's half document rolled back whole; when it wakes its connection is gone
            // and it is told so, nothing of its save written.
            EXPECT_EQ(caixa2Acorda(), db::MsgConexaoPerdida());
            EXPECT_TRUE(silenciosa.perdida());
            EXPECT_EQ(coluna("select Codigo, Cliente from PADF where Flag <> 3"), QStringList{"000001|"});
            EXPECT_EQ(df::ProximoNumero(), "000002");
            presa.reset();
            ASSERT_NO_THROW(silenciosa.reconecta());
        } else {
            EXPECT_TRUE(r.mensagem.startsWith(QStringLiteral("A numeração dos documentos fiscais está ocupada pela estação CAIXA-2")))
                << r.mensagem.toStdString();
            // The slow station finishes its save whole.
            EXPECT_EQ(caixa2Acorda(), QString());
            EXPECT_EQ(coluna("select Codigo, Cliente from PADF where Flag <> 3 order by Codigo"),
                      (QStringList{"000001|METADE", "000002|ACORDOU"}));
        }
        presa.reset();
        executa("delete from PADF");
    }
}

// BALCAO (user ANA, without full access) asks for a DANFE while CAIXA-2's exchange stopped in
// the middle of a step and its hold ran out: nobody is asked anything, the DANFE goes on.
TEST_F(EstacaoSilenciosa, TrocaDeNFeDeEstacaoQueParouDeRenovarELiberadaAoVencer)
{
    preparaNFe();
    DefinePrazosVez(1, 100);
    std::unique_ptr<nfe::VezTroca> vez = caixa2ParaNaTroca();
    balcaoComo({"", false, {}, true}, VezTrocaNFe);

    const auto [aceita, recebidas] = anaImprimeDANFE();
    EXPECT_TRUE(aceita);
    EXPECT_TRUE(perguntas().isEmpty()) << perguntas().join(" | ").toStdString();
    EXPECT_EQ(recebidas, 1);
    EXPECT_FALSE(caixa2Conectada());
    // CAIXA-2 wakes: its step is no longer held, its connection is gone.
    EXPECT_FALSE(vez->confirma());
    EXPECT_TRUE(silenciosa.perdida());
}

// The hold is renewed from the event loop while it is held, and no more after.
TEST_F(EstacaoSilenciosa, PosseRenovadaPeloLacoDeEventosEnquantoTomada)
{
    DefinePrazosVez(60000, 50);
    auto renovado = [this] {
        return valorNoBanco("select RENOVADO from VEZ_DONO where VEZ = ?", {QString::fromLatin1(VezTrocaNFe)}).toDateTime();
    };
    auto vez = std::make_unique<nfe::VezTroca>(&silenciosa);
    QString texto;
    ASSERT_EQ(vez->tenta(&texto), nfe::VezTroca::Tentativa::Tomada) << texto.toStdString();
    const QDateTime tomada = renovado();
    ASSERT_TRUE(tomada.isValid());
    // Renewed every 50 ms: waited for (a loaded machine may hold the event loop or the
    // server off for longer than a few renewals), not assumed after a fixed time.
    EXPECT_TRUE(QTest::qWaitFor([&] { return renovado() > tomada; }, 60000)) << "a posse não foi renovada";
    vez->solta();
    const QDateTime solta = renovado();
    QTest::qWait(300);
    EXPECT_EQ(renovado(), solta);
}

} // namespace
