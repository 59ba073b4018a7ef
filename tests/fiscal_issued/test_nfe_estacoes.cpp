// The NF-e exchange shared by stations on the private test server, each with its own
// connection, through the callers the users reach: the confirmation's document form
// ("Emitir NF-e ?" after the save) and the listing's DANFE button.  A request belongs to
// the company until its answer is recorded on its own document, whoever reads it: a user
// who stops waiting, a station killed at any moment of a step (a child process) and a
// server restarted during the exchange never lose an answer, never record it on another
// document and never send an authorised NF-e again.

#include "test_df_comum.h"
#include "transmissor_simulado.h"

#include "core/controle.h"
#include "core/modulos/modulos.h"
#include "core/modulos/tfmodule.h"
#include "core/principal/aplicacao.h"
#include "core/relogio.h"
#include "core/usecundaria_dados.h"
#include "fiscal_issued/nfe_troca.h"
#include "fiscal_issued/servicos_df.h"
#include "fiscal_issued/tfpadfconf.h"
#include "fiscal_issued/tfpadfprint.h"
#include "support/servidor_caido.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <csignal>
#include <unistd.h>

using namespace vx;
using namespace vx::teste;

namespace {

const char *const CnpjEstacoes = "11.222.333/0001-44";

// Every message with the station that showed it; questions answered as the users of the
// scenario do: "Emitir NF-e ?" yes, "keep waiting?" as `aguarda` says for the station.
class CanalEstacoes : public CanalMensagens {
public:
    CanalEstacoes() : anterior_(InstalaCanalMensagens(this)) {}
    ~CanalEstacoes() override { InstalaCanalMensagens(anterior_); }
    BotaoMsg mostra(TipoMsg tipo, const QString &texto, const QList<BotaoMsg> &botoes) override
    {
        mensagens.append({quem, texto});
        if (tipo != TipoMsg::Confirmacao)
            return botoes.value(0, BotaoMsg::Ok);
        if (texto == QLatin1String("Emitir NF-e ?"))
            return BotaoMsg::Sim;
        if (texto.endsWith(QLatin1String("Permanece aguardando?"))) {
            // A wait that never ends is a failure of its own, not a test that runs for ever.
            if (++perguntas > 20) {
                ADD_FAILURE() << "espera sem fim: " << texto.toStdString();
                return BotaoMsg::Nao;
            }
            return aguarda(quem) ? BotaoMsg::Sim : BotaoMsg::Nao;
        }
        if (responde)
            return responde(quem, texto);
        ADD_FAILURE() << "pergunta inesperada: " << texto.toStdString();
        return BotaoMsg::Nao;
    }
    // The texts shown at a station.
    QStringList de(const QString &estacao) const
    {
        QStringList r;
        for (const auto &m : mensagens)
            if (m.first == estacao)
                r << m.second;
        return r;
    }
    QString quem;   // the station acting now
    int perguntas = 0;
    std::function<bool(const QString &estacao)> aguarda = [](const QString &) { return true; };
    // The other questions (a full-access user's discard and confirmation).
    std::function<BotaoMsg(const QString &estacao, const QString &texto)> responde;
    QList<QPair<QString, QString>> mensagens;

private:
    CanalMensagens *anterior_;
};

// What a station does, told as that station.
class Atuando {
public:
    Atuando(CanalEstacoes &c, const QString &estacao) : c_(c), antes_(c.quem) { c.quem = estacao; }
    ~Atuando() { c_.quem = antes_; }

private:
    CanalEstacoes &c_;
    QString antes_;
};

QByteArray autorizada(const QString &numero)
{
    return nfe::BytesSolicitacao({"00020001", "01000", "9980" + numero, "99900", "062015"});
}
// A rejection names no document.
QByteArray rejeitada(const QString &motivo = "Rejeicao: IE do destinatario nao cadastrada")
{
    return nfe::BytesSolicitacao({"00020001", "01001", "0101" + motivo, "062014"});
}
QString textoAutorizada(const QString &numero)
{
    return "Status da NF-e: 15 - NF aceita\rNota fiscal processada: " + numero + "\rNF-e disponíveis: 0";
}
const char *const TextoRejeitada = "Status da NF-e: 14 - NF não aceita\r\rTotal de erros: 1\r\rMessagens de erros: "
                                   "\r\r\"Rejeicao: IE do destinatario nao cadastrada\"";

class NFeEstacoes : public NoServidor<DocFiscal> {
protected:
    void SetUp() override
    {
        NoServidor::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(dir.isValid());
        for (const char *p : {"In", "Out", "localA", "localB", "localC"})
            QDir(dir.path()).mkdir(p);
        executa("update CONTROLE set NFE_USE = 'Sim'");
        Controle::GravaNFeIn(dir.path() + "/In/");
        Controle::GravaNFeOut(dir.path() + "/Out/");
        relerControle();
        estacao(ana, "ANA", "BALCAO", "localA");
        estacao(bruno, "BRUNO", "CAIXA-2", "localB");
        bruno.conexaoEstacao = &m_estacao;
        canal = std::make_unique<CanalEstacoes>();
    }
    void TearDown() override
    {
        canal.reset();
        NoServidor::TearDown();
    }
    void estacao(nfe::TQUELTANFe &t, const char *usuario, const char *nome, const char *local)
    {
        t.usuario = usuario;
        t.estacao = nome;
        t.pastaLocal = dir.path() + "/" + local;
        transmissor.liga(t);
    }
    // Another confirmation of order 1520, of the first one's items.
    void novaConfirmacao(int id)
    {
        const QString conf = QString::number(id);
        insere("PAPEDC", {"ID", "CODIGO", "CODPED", "DTCONF", "VRBRUTO", "VRLIQ", "FLAG"},
               {id, conf, "1520", QDate(2024, 5, 17), "100", "100", 1});
        const QByteArray c = conf.toLatin1();
        itemConf("P1", "001", "G1", "2", "20", c.constData());
        itemConf("P2", "002", "G1", "1", "40", c.constData());
    }
    // The document of a new confirmation saved from its form, "Emitir NF-e ?" answered yes,
    // the NF-e requested by the station's exchange.  The number saved.
    QString emitePelaConfirmacao(nfe::TQUELTANFe &t, int conf)
    {
        novaConfirmacao(conf);
        Atuando como(*canal, t.estacao);
        df::RegistraEmiteNFe([&t](const QString &n) { return t.EmiteNFe(n); });
        TFPADFConf f(QString::number(conf), QStringLiteral("1520"));
        f.show();
        for (const auto &[nome, texto] :
             {std::pair{"MEdCFOP1", "5.101"}, {"EdTransp", "O MESMO"}, {"IEdQtVol", "2"}, {"EdEspecie", "CAIXA"}})
            f.findChild<QLineEdit *>(QString::fromLatin1(nome))->setText(QString::fromLatin1(texto));
        f.BtnGravar->click();
        return f.numeroGravado();
    }
    // A document of the listing (saved, not printed yet).
    void documento(const QString &numero)
    {
        insere("PADF", {"CODIGO", "OPERACAO", "MODELO", "CFOP1", "DTEMISSAO", "CODCLIENTE", "CLIENTE", "UF", "PJ", "VALOR",
                        "PRINT", "FLAG"},
               {numero, "03", "55", "5.101", QDate(2024, 5, 17), 3, "CALCADOS DO CLIENTE LTDA", "CE", "Sim", "100", "", 1});
    }
    // The listing, its exchange wired as the station's, shown.
    std::unique_ptr<TFPADFPrint> listagem(const nfe::TQUELTANFe &modelo)
    {
        auto f = std::make_unique<TFPADFPrint>();
        f->Modo = TFPADFPrint::Listar;
        nfe::TQUELTANFe &t = f->troca();
        t.usuario = modelo.usuario;
        t.estacao = modelo.estacao;
        t.pastaLocal = modelo.pastaLocal;
        t.conexaoEstacao = modelo.conexaoEstacao;
        transmissor.liga(t);
        f->show();
        return f;
    }
    // The listing's DANFE of a document asked by the station, the number typed and "Listar"
    // clicked, as the event loop delivers the click.  True when the click ended normally.
    bool clicaDanfe(TFPADFPrint &f, const QString &numero)
    {
        Atuando como(*canal, f.troca().estacao);
        return ExecutaProtegido([&] {
            f.EdCodigo->setText(numero);
            f.BtnListar->click();
            return true;
        });
    }
    bool danfePelaListagem(const nfe::TQUELTANFe &modelo, const QString &numero)
    {
        auto f = listagem(modelo);
        return clicaDanfe(*f, numero);
    }
    QString print(const QString &numero)
    {
        return valorNoBanco("select Print from PADF where Flag <> 3 and Codigo = ?", {numero}).toString();
    }
    // The requests the transmitter took, as "OPERACAO DOCUMENTO".
    QStringList enviadas(const TransmissorSimulado &tx) const
    {
        QStringList r;
        for (const QByteArray &b : tx.recebidas) {
            const nfe::PedidoNFe p = nfe::LePedido(nfe::LinhasResposta(b));
            r << QString::number(p.operacao) + " " + (p.numero.isEmpty() ? p.inicial : p.numero);
        }
        return r;
    }
    // Every request as "OPERACAO DOCUMENTO ESTACAO SITUACAO ACEITA | who recorded it".
    QStringList solicitacoes()
    {
        QStringList r;
        for (const QVariantList &l : outra().linhas(
                 "select Operacao, Documento, Estacao, Situacao, Aceita, Por from NFE_SOLICITACAO order by ID"))
            r << QStringLiteral("%1 %2 %3 %4 %5 | %6")
                     .arg(l[0].toString(), l[1].toString(), l[2].toString(), l[3].toString(),
                          l[4].isNull() ? QString() : l[4].toString(), l[5].toString());
        return r;
    }
    int aguardando() { return valorNoBanco("select count(*) from NFE_SOLICITACAO where Situacao = 'A'").toInt(); }
    QString op(const QString &numero)
    {
        return valorNoBanco("select Operacao from PADF where Flag <> 3 and Codigo = ?", {numero}).toString();
    }
    // What is left in the transmitter's folders.
    QStringList nasPastas() const
    {
        return QDir(dir.path() + "/In").entryList(QDir::Files) + QDir(dir.path() + "/Out").entryList(QDir::Files);
    }
    // The answer kept with the request about that document.
    QByteArray respostaGuardada(const QString &numero, int operacao = 1)
    {
        return valorNoBanco("select Resposta from NFE_SOLICITACAO where Documento = ? and Operacao = ?", {numero, operacao})
            .toString()
            .toLatin1();
    }

    // The transmitter authorises every request, answering after `apos` intervals.
    void autorizaTudo(int apos)
    {
        transmissor.respostaPara = [apos](const QByteArray &pedido) {
            const nfe::PedidoNFe p = nfe::LePedido(nfe::LinhasResposta(pedido));
            return TransmissorSimulado::Resposta{autorizada(p.numero), apos};
        };
    }

    // Ana's NF-e x is taken by the transmitter, which does not answer it before Bruno, a
    // full-access user, gives it up from his own action; the transmitter answers everything
    // else as `depois` says, after three intervals.
    void descartadaPorBruno(const QString &x, const std::function<QByteArray(const nfe::PedidoNFe &)> &depois)
    {
        transmissor.respostaPara = [x, depois](const QByteArray &pedido) {
            const nfe::PedidoNFe p = nfe::LePedido(nfe::LinhasResposta(pedido));
            if (p.numero == x)
                return TransmissorSimulado::Resposta{QByteArray(), 0, false, false};
            return TransmissorSimulado::Resposta{depois(p), 3};
        };
        canal->aguarda = [](const QString &) { return false; };
        canal->responde = [](const QString &, const QString &texto) {
            return texto.startsWith("Descartar a solicitação") ? BotaoMsg::Sim : BotaoMsg::Nao;
        };
        Atuando como(*canal, "BALCAO");
        EXPECT_FALSE(ana.EmiteNFe(x));
    }
    // Writes in Out, as the transmitter does, a late answer.
    void chegaResposta(const QByteArray &b)
    {
        QFile f(dir.path() + "/Out/NFE_RESP.TXT");
        ASSERT_FALSE(f.exists());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    }
    // The late answer written at the first pause after the transmitter took `pedidos` requests.
    void respostaTardiaNaEspera(nfe::TQUELTANFe &t, int pedidos, const QByteArray &b)
    {
        const auto antes = t.espera;
        t.espera = [this, antes, pedidos, b, escrita = false](int ms) mutable {
            antes(ms);
            if (!escrita && transmissor.recebidas.size() == pedidos) {
                escrita = true;
                chegaResposta(b);
            }
        };
    }

    // Ana's NF-e 1 is given up by Bruno while the transmitter holds it, and his NF-e 2 goes; a
    // rejection naming no document comes while 2 is out: it may be the answer of either, and
    // is kept as a row of its own, both requests given up.  The transmitter still holds 2,
    // which it answers after three intervals as `depois` says (so too what it takes next).
    void duvidaEntre1e2(const std::function<QByteArray(const nfe::PedidoNFe &)> &depois)
    {
        documento("000001");
        documento("000002");
        descartadaPorBruno("000001", depois);
        Administrador = true;
        respostaTardiaNaEspera(bruno, 2, rejeitada());
        {
            Atuando como(*canal, "CAIXA-2");
            EXPECT_FALSE(bruno.EmiteNFe("000002"));
        }
        Administrador = false;
        ASSERT_EQ(solicitacoes(), (QStringList{"1 000001 BALCAO D  | BRUNO (CAIXA-2)", "1 000002 CAIXA-2 D  | BRUNO (CAIXA-2)",
                                               "1   R 0 | BRUNO (CAIXA-2)"}));
    }
    // Each request as "DOCUMENTO SITUACAO ACEITA", the answers kept as rows of their own too.
    QStringList situacoes()
    {
        QStringList r;
        for (const QVariantList &l : outra().linhas("select Documento, Situacao, Aceita from NFE_SOLICITACAO order by ID"))
            r << QStringLiteral("%1 %2 %3").arg(l[0].toString(), l[1].toString(), l[2].isNull() ? QString() : l[2].toString());
        return r;
    }
    // The document asked for again by Ana's station, the transmitter authorising it at once:
    // true when it went and was authorised.
    bool anaEmiteDeNovo(const QString &numero)
    {
        autorizaTudo(0);
        Atuando como(*canal, "BALCAO");
        return ana.EmiteNFe(numero);
    }

    QTemporaryDir dir;
    TransmissorSimulado transmissor{dir.path() + "/In", dir.path() + "/Out"};
    nfe::TQUELTANFe ana{CnpjEstacoes}, bruno{CnpjEstacoes};
    std::unique_ptr<CanalEstacoes> canal;
};

// Ana's NF-e is slow at the transmitter and she stops waiting; Bruno asks for his just after:
// he waits for Ana's request (naming her station and document), records its authorisation on
// her document, then sends his, whose rejection (naming no document) is his.  Asked again,
// Ana's NF-e is not sent: it is recorded authorised.
TEST_F(NFeEstacoes, QuemParaDeAguardarTemARespostaRegistradaPorOutraEstacao)
{
    transmissor.roteiro({autorizada("000001"), 15});
    transmissor.roteiro({rejeitada(), 0});
    canal->aguarda = [](const QString &e) { return e != QLatin1String("BALCAO"); };   // Ana stops waiting
    const QString x = emitePelaConfirmacao(ana, 10);
    ASSERT_EQ(x, "000001") << canal->de("BALCAO").join('|').toStdString();
    EXPECT_EQ(print(x), "");
    EXPECT_EQ(aguardando(), 1);

    const QString y = emitePelaConfirmacao(bruno, 11);
    ASSERT_EQ(y, "000002");
    const QStringList deBruno = canal->de("CAIXA-2");
    ASSERT_FALSE(deBruno.isEmpty());
    EXPECT_TRUE(deBruno.contains("Outra solicitação ao Tarvion-MD está em andamento: a estação BALCAO (usuário ANA) "
                                 "enviou a emissão da NF-e 000001 em 17/05/2024 10:30:15.\r\rSó uma solicitação por vez "
                                 "pode ser enviada.\r\rPermanece aguardando?"))
        << deBruno.join('|').toStdString();
    EXPECT_EQ(deBruno.last(), TextoRejeitada);
    EXPECT_EQ(print(x), "Sim");
    EXPECT_EQ(print(y), "");
    EXPECT_EQ(enviadas(transmissor), (QStringList{"1 000001", "1 000002"}));
    EXPECT_EQ(solicitacoes(), (QStringList{"1 000001 BALCAO R 1 | BRUNO (CAIXA-2)", "1 000002 CAIXA-2 R 0 | BRUNO (CAIXA-2)"}));
    EXPECT_EQ(respostaGuardada(x), autorizada(x));
    EXPECT_EQ(respostaGuardada(y), rejeitada());
    EXPECT_TRUE(nasPastas().isEmpty()) << nasPastas().join(' ').toStdString();

    // Ana asks again: recorded already, nothing sent.
    Atuando como(*canal, "BALCAO");
    df::RegistraEmiteNFe([this](const QString &n) { return ana.EmiteNFe(n); });
    EXPECT_FALSE(df::EmiteNFe(x));
    EXPECT_EQ(canal->de("BALCAO").last(), "NF-e 000001 já emitida.\r\rEmissão não enviada novamente.");
    EXPECT_EQ(transmissor.recebidas.size(), 2);
}

// While Ana waits for her NF-e, Bruno reprints a DANFE from the listing: he waits for her
// request and records its answer, then sends his; Ana is told her own answer, Bruno his.
TEST_F(NFeEstacoes, RespostaLidaPorOutraEstacaoEnquantoEsperaEDitaAQuemPediu)
{
    transmissor.roteiro({autorizada("000001"), 4});
    transmissor.roteiro({autorizada("000009"), 1});
    int pausas = 0;
    const auto esperaAna = ana.espera;
    ana.espera = [&](int ms) {
        esperaAna(ms);
        if (ms == ana.intervaloMs && ++pausas == 2) {
            documento("000009");
            EXPECT_TRUE(danfePelaListagem(bruno, "9"));
        }
    };
    const QString x = emitePelaConfirmacao(ana, 10);
    ASSERT_EQ(x, "000001");
    EXPECT_EQ(pausas, 2);   // her request was over at her next look
    EXPECT_EQ(canal->de("BALCAO").last(), textoAutorizada(x));
    EXPECT_EQ(canal->de("CAIXA-2"), QStringList{textoAutorizada("000009")});
    EXPECT_EQ(print(x), "Sim");
    EXPECT_EQ(print("000009"), "Sim");
    EXPECT_EQ(enviadas(transmissor), (QStringList{"1 000001", "4 000009"}));
    EXPECT_EQ(solicitacoes(), (QStringList{"1 000001 BALCAO R 1 | BRUNO (CAIXA-2)", "4 000009 CAIXA-2 R 1 | BRUNO (CAIXA-2)"}));
    EXPECT_TRUE(nasPastas().isEmpty());
}

// As above, but Bruno's DANFE is slow and he stops waiting for it: at her next look Ana finds
// his request out, not hers.  Hers was answered (by Bruno's step): she is told its
// authorisation at once, without waiting for Bruno's request, and nothing of hers is sent
// again.
TEST_F(NFeEstacoes, RespostaLidaPorOutraEstacaoQueDeixaASuaEmAndamento)
{
    transmissor.roteiro({autorizada("000001"), 4});
    transmissor.roteiro({autorizada("000009"), 30});
    canal->aguarda = [](const QString &e) { return e != QLatin1String("CAIXA-2"); };   // Bruno stops waiting
    int pausas = 0;
    const auto esperaAna = ana.espera;
    ana.espera = [&](int ms) {
        esperaAna(ms);
        if (ms == ana.intervaloMs && ++pausas == 2) {
            documento("000009");
            EXPECT_TRUE(danfePelaListagem(bruno, "9"));
        }
    };
    const QString x = emitePelaConfirmacao(ana, 10);
    ASSERT_EQ(x, "000001");
    EXPECT_EQ(pausas, 2);
    EXPECT_EQ(canal->de("BALCAO").last(), textoAutorizada(x)) << canal->de("BALCAO").join('|').toStdString();
    EXPECT_EQ(print(x), "Sim");
    EXPECT_EQ(print("000009"), "");
    EXPECT_EQ(enviadas(transmissor), (QStringList{"1 000001", "4 000009"}));
    EXPECT_EQ(solicitacoes(), (QStringList{"1 000001 BALCAO R 1 | BRUNO (CAIXA-2)", "4 000009 CAIXA-2 A  | "}));
}

// The server restarted while Ana waits: her action ends with the reason, her request stays
// the company's, and Bruno's next request records its answer first.
TEST_F(NFeEstacoes, ServidorReiniciadoDuranteATrocaNaoSoltaASolicitacao)
{
    transmissor.roteiro({autorizada("000001"), 5});
    transmissor.roteiro({autorizada("000009")});
    int pausas = 0;
    const auto esperaAna = ana.espera;
    ana.espera = [&](int ms) {
        esperaAna(ms);
        if (ms == ana.intervaloMs && ++pausas == 2)
            ServidorTeste::instancia().derruba();
    };
    const QString x = emitePelaConfirmacao(ana, 10);
    ASSERT_EQ(x, "000001");
    EXPECT_TRUE(canal->de("BALCAO").last().startsWith("Não foi possível consultar as solicitações ao Tarvion-MD no banco "
                                                      "de dados:"));
    EXPECT_TRUE(canal->de("BALCAO").last().endsWith("A solicitação enviada continua registrada: sua resposta será lida e "
                                                    "registrada na próxima operação de NF-e de qualquer estação."));
    reergue();
    ana.espera = esperaAna;
    EXPECT_EQ(aguardando(), 1);
    documento("000009");

    EXPECT_TRUE(danfePelaListagem(bruno, "9"));
    EXPECT_EQ(print(x), "Sim");
    EXPECT_EQ(print("000009"), "Sim");
    EXPECT_EQ(canal->de("CAIXA-2"), QStringList{textoAutorizada("000009")});
    EXPECT_EQ(enviadas(transmissor), (QStringList{"1 000001", "4 000009"}));
    EXPECT_EQ(aguardando(), 0);
    EXPECT_TRUE(nasPastas().isEmpty());
}

// The server killed before each statement of a DANFE request from the listing (a few moments;
// VX_MORTES=N for N random ones): the request went whole or not at all, and the next request
// of another station records its answer on its document before its own goes; nothing is
// sent twice and nothing is left in the folders.
TEST_F(NFeEstacoes, ServidorMortoEmCadaComandoDaTroca)
{
    autorizaTudo(1);
    int total = 0;
    {
        // Counted on the second request (the first one makes the step lock's row).
        documento("000001");
        documento("000002");
        ASSERT_TRUE(danfePelaListagem(ana, "1"));
        auto f = listagem(ana);
        MataNoComando conta(0);
        ASSERT_TRUE(clicaDanfe(*f, "2"));
        total = conta.contados();
        ASSERT_EQ(print("000002"), "Sim");
    }
    ASSERT_GT(total, 5);
    int rodada = 0;
    for (const int momento : MomentosDeMorte({1, total / 4, total / 2, 3 * total / 4, total - 1}, total)) {
        SCOPED_TRACE(momento);
        const QString x = QStringLiteral("%1").arg(10 + rodada, 6, 10, QLatin1Char('0'));
        const QString z = QStringLiteral("%1").arg(50 + rodada++, 6, 10, QLatin1Char('0'));
        documento(x);
        documento(z);
        {
            auto f = listagem(ana);
            MataNoComando mata(momento);
            clicaDanfe(*f, x);
            EXPECT_TRUE(mata.matou());
        }
        reergue();
        EXPECT_TRUE(danfePelaListagem(bruno, z));
        // Ana's request went whole (answered and recorded) or not at all.
        const QStringList todas = enviadas(transmissor);
        const bool xEnviada = todas.contains("4 " + x);
        EXPECT_EQ(todas.count("4 " + x), xEnviada ? 1 : 0);
        EXPECT_EQ(todas.count("4 " + z), 1);
        EXPECT_EQ(print(x), xEnviada ? "Sim" : "");
        EXPECT_EQ(print(z), "Sim");
        EXPECT_EQ(aguardando(), 0);
        EXPECT_TRUE(nasPastas().isEmpty()) << nasPastas().join(' ').toStdString();
        if (xEnviada) {
            EXPECT_EQ(respostaGuardada(x, 4), autorizada(x));
        }
        if (HasFatalFailure())
            break;
    }
}

// A station killed (a child process) at each moment a step can be cut: the next request of
// another station finishes or undoes what it left, the killed station's NF-e recorded as the
// transmitter answered it, and nothing left in the folders.
TEST_F(NFeEstacoes, EstacaoMortaEmCadaMomentoDoPasso)
{
    struct Caso {
        const char *momento;
        bool entregue;   // the killed station's request reached the transmitter
        bool respondidaNaFilha;   // ... and the child's transmitter answered it
    };
    const QList<Caso> casos{{"preparada", false, false},
                            {"registrada", true, false},
                            {"entregue", true, false},
                            {"lida", true, true},
                            {"gravada", true, true}};
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.momento);
        const QString x = QStringLiteral("%1").arg(10 + n, 6, 10, QLatin1Char('0'));
        const QString z = QStringLiteral("%1").arg(50 + n++, 6, 10, QLatin1Char('0'));
        documento(x);
        documento(z);
        QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
        for (const char *v : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE"})
            amb.remove(QString::fromLatin1(v));
        amb.insert("VX_NFE_FILHA_BANCO", m_endereco);
        amb.insert("VX_NFE_FILHA_SENHA", ServidorTeste::instancia().senha());
        amb.insert("VX_NFE_FILHA_PASTA", dir.path());
        amb.insert("VX_NFE_FILHA_MOMENTO", c.momento);
        amb.insert("VX_NFE_FILHA_DOCUMENTO", x);
        QProcess filha;
        filha.setProcessEnvironment(amb);
        filha.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        filha.setStandardOutputFile(QProcess::nullDevice());
        filha.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_also_run_disabled_tests", "--gtest_filter=NFeEstacaoFilha.DISABLED_MorreNoMomento"});
        ASSERT_TRUE(filha.waitForFinished(60000));
        ASSERT_EQ(filha.exitStatus(), QProcess::CrashExit) << "a filha não morreu em " << c.momento;

        const int antes = transmissor.recebidas.size();
        autorizaTudo(0);
        canal->mensagens.clear();
        EXPECT_TRUE(danfePelaListagem(bruno, z));
        EXPECT_EQ(canal->de("CAIXA-2"), QStringList{textoAutorizada(z)});
        QStringList esperadas;
        if (c.entregue && !c.respondidaNaFilha)
            esperadas << "4 " + x;
        esperadas << "4 " + z;
        EXPECT_EQ(enviadas(transmissor).mid(antes), esperadas);
        EXPECT_EQ(print(x), c.entregue ? "Sim" : "");
        EXPECT_EQ(print(z), "Sim");
        if (c.entregue) {
            EXPECT_EQ(respostaGuardada(x, 4), autorizada(x));
        } else {
            EXPECT_EQ(valorNoBanco("select count(*) from NFE_SOLICITACAO where Documento = ?", {x}).toInt(), 0);
        }
        EXPECT_EQ(aguardando(), 0);
        EXPECT_TRUE(nasPastas().isEmpty()) << nasPastas().join(' ').toStdString();
    }
}

// Ana's NF-e 1 is given up by Bruno (full access) while the transmitter holds it, and his NF-e
// 2 goes; the transmitter then rejects 1, the rejection naming no document.  It could be the
// answer of either: recorded against neither, Bruno told with both named, and 2 is not sent
// again (Ana asks at once: refused) until its own answer, the authorisation, is read.  Then the
// rejection can only be 1's: recorded on 1 in the same step, and 1 may go again.
TEST_F(NFeEstacoes, RejeicaoQuePodeSerDaDescartadaNaoERegistradaEmOutroDocumento)
{
    duvidaEntre1e2([](const nfe::PedidoNFe &p) { return autorizada(p.numero); });
    const QString duvida = canal->de("CAIXA-2").last();
    EXPECT_TRUE(duvida.startsWith("A resposta do Tarvion-MD não cita documento, e mais de uma solicitação ainda pode ser "
                                  "respondida por ela: a emissão da NF-e 000002 e a emissão da NF-e 000001 (descartada por "
                                  "BRUNO (CAIXA-2)).  Ela não foi registrada em nenhum documento."))
        << duvida.toStdString();
    EXPECT_TRUE(duvida.contains(TextoRejeitada));
    EXPECT_EQ(print("000002"), "");

    // Asked again before its answer came: refused, nothing sent.
    canal->mensagens.clear();
    {
        Atuando como(*canal, "BALCAO");
        EXPECT_FALSE(ana.EmiteNFe("000002"));
    }
    EXPECT_TRUE(canal->de("BALCAO").value(0).startsWith("Não foi possível enviar a emissão da NF-e 000002: a emissão da "
                                                        "NF-e 000002 (descartada por BRUNO (CAIXA-2)) ainda pode ser "
                                                        "respondida pelo Tarvion-MD."))
        << canal->de("BALCAO").join('|').toStdString();
    EXPECT_EQ(enviadas(transmissor), (QStringList{"1 000001", "1 000002"}));

    // Its authorisation comes: recorded on 2 at the next action, and 2 is never sent again;
    // the rejection, now 1's only, recorded on 1 with it.
    for (int i = 0; i < 3; ++i)
        transmissor.tick(true);
    canal->mensagens.clear();
    {
        Atuando como(*canal, "BALCAO");
        EXPECT_FALSE(ana.EmiteNFe("000002"));
    }
    EXPECT_EQ(print("000002"), "Sim");
    EXPECT_EQ(print("000001"), "");
    EXPECT_EQ(canal->de("BALCAO").last(), "NF-e 000002 já emitida.\r\rEmissão não enviada novamente.");
    EXPECT_TRUE(canal->de("BALCAO").value(0).contains("A resposta do Tarvion-MD que não citava documento, lida em "))
        << canal->de("BALCAO").join('|').toStdString();
    EXPECT_TRUE(canal->de("BALCAO").value(0).contains(" por BRUNO (CAIXA-2), só pode ser a resposta para a emissão da NF-e "
                                                      "000001, e foi registrada nela:\r\r" +
                                                      QString::fromUtf8(TextoRejeitada)));
    EXPECT_EQ(enviadas(transmissor), (QStringList{"1 000001", "1 000002"}));
    EXPECT_EQ(solicitacoes(), (QStringList{"1 000001 BALCAO R 0 | BRUNO (CAIXA-2)", "1 000002 CAIXA-2 R 1 | ANA (BALCAO)",
                                           "1   S 0 | BRUNO (CAIXA-2)"}));
    EXPECT_EQ(respostaGuardada("000001"), rejeitada());
    EXPECT_EQ(respostaGuardada("000002"), autorizada("000002"));
    EXPECT_TRUE(nasPastas().isEmpty()) << nasPastas().join(' ').toStdString();

    // 1, rejected, goes again.
    EXPECT_TRUE(anaEmiteDeNovo("000001")) << canal->de("BALCAO").join('|').toStdString();
    EXPECT_EQ(print("000001"), "Sim");
    EXPECT_EQ(enviadas(transmissor), (QStringList{"1 000001", "1 000002", "1 000001"}));
}

// The doubt between 1 and 2, and then 2's own rejection (naming no document either) is read by
// a DANFE of another document: two rejections for the two requests, one each, the same bytes:
// both recorded, and both documents go again.
TEST_F(NFeEstacoes, DuasRejeicoesParaAsDuasSolicitacoesEmDuvida)
{
    duvidaEntre1e2([](const nfe::PedidoNFe &p) { return p.numero == "000002" ? rejeitada() : autorizada(p.numero); });
    for (int i = 0; i < 3; ++i)
        transmissor.tick(true);
    documento("000009");
    EXPECT_TRUE(danfePelaListagem(ana, "9")) << canal->de("BALCAO").join('|').toStdString();
    EXPECT_EQ(print("000009"), "Sim");
    EXPECT_EQ(situacoes(), (QStringList{"000001 R 0", "000002 R 0", " S 0", " S 0", "000009 R 1"}));
    EXPECT_EQ(respostaGuardada("000001"), rejeitada());
    EXPECT_EQ(respostaGuardada("000002"), rejeitada());
    EXPECT_TRUE(nasPastas().isEmpty()) << nasPastas().join(' ').toStdString();
    for (const QString &x : {QStringLiteral("000001"), QStringLiteral("000002")}) {
        EXPECT_TRUE(anaEmiteDeNovo(x)) << canal->de("BALCAO").join('|').toStdString();
        EXPECT_EQ(print(x), "Sim");
    }
    EXPECT_EQ(enviadas(transmissor), (QStringList{"1 000001", "1 000002", "4 000009", "1 000001", "1 000002"}));
}

// The doubt between 1 and 2, then a full-access user sends 1 again and confirms the transmitter
// never processed the given-up request: the rejection can only be 2's, recorded there in the
// same step (he is told), and 2 goes again.
TEST_F(NFeEstacoes, RejeicaoEmDuvidaDaOutraQuandoUmaNaoFoiProcessada)
{
    duvidaEntre1e2([](const nfe::PedidoNFe &p) { return autorizada(p.numero); });
    autorizaTudo(0);
    Administrador = true;
    canal->mensagens.clear();
    canal->responde = [](const QString &, const QString &texto) {
        return texto.endsWith("Confirma que o Tarvion-MD não processou essa solicitação?") ? BotaoMsg::Sim : BotaoMsg::Nao;
    };
    {
        Atuando como(*canal, "CAIXA-2");
        EXPECT_TRUE(bruno.EmiteNFe("000001"));
    }
    Administrador = false;
    EXPECT_EQ(print("000001"), "Sim");
    EXPECT_EQ(print("000002"), "");
    EXPECT_EQ(situacoes(), (QStringList{"000001 N ", "000002 R 0", " S 0", "000001 R 1"}));
    EXPECT_EQ(respostaGuardada("000002"), rejeitada());
    EXPECT_TRUE(canal->de("CAIXA-2").join('|').contains(" por BRUNO (CAIXA-2), só pode ser a resposta para a emissão da NF-e "
                                                        "000002, e foi registrada nela:\r\r" +
                                                        QString::fromUtf8(TextoRejeitada)))
        << canal->de("CAIXA-2").join('|').toStdString();
    EXPECT_TRUE(anaEmiteDeNovo("000002")) << canal->de("BALCAO").join('|').toStdString();
    EXPECT_EQ(print("000002"), "Sim");
    EXPECT_EQ(enviadas(transmissor), (QStringList{"1 000001", "1 000002", "1 000001", "1 000002"}));
}

// The doubt between 1 and 2, then 2's own rejection, for another reason (so which of the two is
// whose cannot be told): both stay doubts.  Then Ana's NF-e 3 goes and a rejection naming no
// document comes while it is out: the two doubts are the answers of 1 and 2, so this one can
// only be 3's, and Ana is told it as her own; 1 and 2 still wait.
TEST_F(NFeEstacoes, RejeicaoSoDaSolicitacaoForaDasQueOutrasDuvidasRespondem)
{
    const QString motivo3 = "Rejeicao: CFOP invalido para a operacao";
    duvidaEntre1e2([&](const nfe::PedidoNFe &p) {
        return p.numero == "000002"   ? rejeitada("Rejeicao: CEP do destinatario invalido")
               : p.numero == "000003" ? rejeitada(motivo3)
                                      : autorizada(p.numero);
    });
    for (int i = 0; i < 3; ++i)
        transmissor.tick(true);
    documento("000009");
    EXPECT_TRUE(danfePelaListagem(ana, "9")) << canal->de("BALCAO").join('|').toStdString();
    ASSERT_EQ(situacoes(), (QStringList{"000001 D ", "000002 D ", " R 0", " R 0", "000009 R 1"}));

    documento("000003");
    canal->mensagens.clear();
    {
        Atuando como(*canal, "BALCAO");
        EXPECT_FALSE(ana.EmiteNFe("000003"));
    }
    EXPECT_EQ(canal->de("BALCAO"), QStringList{"Status da NF-e: 14 - NF não aceita\r\rTotal de erros: 1\r\rMessagens de erros: "
                                               "\r\r\"" + motivo3 + "\""});
    EXPECT_EQ(situacoes(), (QStringList{"000001 D ", "000002 D ", " R 0", " R 0", "000009 R 1", "000003 R 0", " S 0"}));
    EXPECT_EQ(respostaGuardada("000003"), rejeitada(motivo3));
    EXPECT_TRUE(nasPastas().isEmpty()) << nasPastas().join(' ').toStdString();
    EXPECT_TRUE(anaEmiteDeNovo("000003")) << canal->de("BALCAO").join('|').toStdString();
}

// A request prepared by a station that stopped before recording it (its file named after a
// number no request has) while Ana's NF-e 1 is out, taken by the transmitter and not yet
// answered: Bruno's next action removes it and never hands it to the transmitter.
TEST_F(NFeEstacoes, SolicitacaoPreparadaSemRegistroNuncaEntregue)
{
    documento("000001");
    documento("000002");
    transmissor.respostaPara = [](const QByteArray &) { return TransmissorSimulado::Resposta{QByteArray(), 0, false, false}; };
    canal->aguarda = [](const QString &) { return false; };
    canal->responde = [](const QString &, const QString &) { return BotaoMsg::Nao; };
    {
        Atuando como(*canal, "BALCAO");
        EXPECT_FALSE(ana.EmiteNFe("000001"));
    }
    ASSERT_EQ(enviadas(transmissor), QStringList{"1 000001"});
    const qint64 semLinha = valorNoBanco("select gen_id(GEN_NFE_SOLICITACAO_ID, 1) from RDB$DATABASE").toLongLong();
    const QString preparada = dir.path() + "/In/NFE_SOLIC.TXT." + QString::number(semLinha);
    {
        QFile f(preparada);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(autorizada("000077"));
    }
    {
        Atuando como(*canal, "CAIXA-2");
        EXPECT_FALSE(bruno.EmiteNFe("000002"));
    }
    EXPECT_FALSE(QFile::exists(preparada));
    EXPECT_EQ(enviadas(transmissor), QStringList{"1 000001"});
    EXPECT_EQ(valorNoBanco("select count(*) from NFE_SOLICITACAO where ID = ?", {semLinha}).toInt(), 0);
}

// Ana waits for her NF-e 1, which the transmitter took and does not answer; meanwhile Bruno, a
// full-access user, gives it up from his own NF-e 2, which goes and is authorised.  Ana's wait
// ends told who gave hers up and that nothing was recorded.
TEST_F(NFeEstacoes, DescartadaEnquantoEsperaDizQuemDescartou)
{
    documento("000001");
    documento("000002");
    transmissor.respostaPara = [](const QByteArray &pedido) {
        const nfe::PedidoNFe p = nfe::LePedido(nfe::LinhasResposta(pedido));
        if (p.numero == "000001")
            return TransmissorSimulado::Resposta{QByteArray(), 0, false, false};
        return TransmissorSimulado::Resposta{autorizada(p.numero), 0};
    };
    int esperas = 0;
    canal->aguarda = [&esperas](const QString &quem) { return quem == "BALCAO" && ++esperas < 6; };
    canal->responde = [](const QString &, const QString &texto) {
        return texto.startsWith("Descartar a solicitação") ? BotaoMsg::Sim : BotaoMsg::Nao;
    };
    const auto antes = ana.espera;
    ana.espera = [&, antes, feito = false](int ms) mutable {
        antes(ms);
        if (feito)
            return;
        feito = true;
        Administrador = true;
        Atuando como(*canal, "CAIXA-2");
        EXPECT_TRUE(bruno.EmiteNFe("000002")) << canal->de("CAIXA-2").join('|').toStdString();
        Administrador = false;
    };
    {
        Atuando como(*canal, "BALCAO");
        EXPECT_FALSE(ana.EmiteNFe("000001"));
    }
    const QString ditoAAna = canal->de("BALCAO").join('|');
    EXPECT_TRUE(ditoAAna.contains("foi descartada por BRUNO (CAIXA-2).\r\rNada foi registrado.")) << ditoAAna.toStdString();
    EXPECT_EQ(print("000001"), "");
    EXPECT_EQ(print("000002"), "Sim");
}

// The same with Bruno's cancellation out: the rejection (status 14) is not of a
// cancellation, so it can only be the given-up issue's, and is recorded there; the
// cancellation waits for its own answer.
TEST_F(NFeEstacoes, RejeicaoDeEmissaoNaoEARespostaDoCancelamento)
{
    documento("000001");
    documento("000002");
    executa("update PADF set Print = 'Sim' where Codigo = '000002'");
    descartadaPorBruno("000001", [](const nfe::PedidoNFe &p) {
        return nfe::BytesSolicitacao({"00020001", "01000", "9980" + p.numero, "99900", "0620115"});
    });
    Administrador = true;
    respostaTardiaNaEspera(bruno, 2, rejeitada());
    {
        Atuando como(*canal, "CAIXA-2");
        EXPECT_TRUE(nfe::CancelaDocumento(bruno, "000002", "Cliente desistiu da compra"));
    }
    Administrador = false;
    EXPECT_EQ(op("000002"), "08");
    EXPECT_EQ(canal->de("CAIXA-2").last(),
              "Status da NF-e: 115 - Cancelamento aceito\rNota fiscal processada: 000002\rNF-e disponíveis: 0");
    EXPECT_TRUE(canal->de("CAIXA-2").contains(QStringLiteral("Resposta do Tarvion-MD a uma solicitação anterior (a emissão da "
                                                             "NF-e 000001):\r\r") + TextoRejeitada +
                                              "\r\rNada foi registrado no documento."))
        << canal->de("CAIXA-2").join('|').toStdString();
    EXPECT_EQ(solicitacoes(), (QStringList{"1 000001 BALCAO R 0 | BRUNO (CAIXA-2)", "2 000002 CAIXA-2 R 1 | BRUNO (CAIXA-2)"}));
    EXPECT_EQ(respostaGuardada("000001"), rejeitada());
}

// A request given up and never answered: its document is not sent again by an ordinary user
// (told why), and goes once a full-access user confirms the transmitter never processed it.
TEST_F(NFeEstacoes, DescartadaSemRespostaSoVaiDeNovoComConfirmacaoDeQuemPode)
{
    documento("000001");
    documento("000009");
    descartadaPorBruno("000001", [](const nfe::PedidoNFe &p) { return autorizada(p.numero); });
    Administrador = true;
    EXPECT_TRUE(danfePelaListagem(bruno, "9"));
    Administrador = false;
    EXPECT_EQ(solicitacoes().value(0), "1 000001 BALCAO D  | BRUNO (CAIXA-2)");

    canal->mensagens.clear();
    {
        Atuando como(*canal, "BALCAO");
        EXPECT_FALSE(ana.EmiteNFe("000001"));
    }
    ASSERT_EQ(canal->de("BALCAO").size(), 1);
    EXPECT_TRUE(canal->de("BALCAO")[0].contains("Solicitação não enviada."));
    EXPECT_EQ(enviadas(transmissor), (QStringList{"1 000001", "4 000009"}));

    autorizaTudo(0);
    Administrador = true;
    QStringList perguntas;
    canal->responde = [&perguntas](const QString &, const QString &texto) {
        perguntas << texto;
        return BotaoMsg::Sim;
    };
    {
        Atuando como(*canal, "CAIXA-2");
        EXPECT_TRUE(bruno.EmiteNFe("000001"));
    }
    Administrador = false;
    ASSERT_EQ(perguntas.size(), 1);
    EXPECT_TRUE(perguntas[0].startsWith("Não foi possível enviar a emissão da NF-e 000001: a estação BALCAO (usuário ANA) "
                                        "enviou a emissão da NF-e 000001 em "))
        << perguntas[0].toStdString();
    EXPECT_TRUE(perguntas[0].endsWith("Confirma que o Tarvion-MD não processou essa solicitação?"));
    EXPECT_EQ(print("000001"), "Sim");
    EXPECT_EQ(enviadas(transmissor), (QStringList{"1 000001", "4 000009", "1 000001"}));
    EXPECT_EQ(solicitacoes(), (QStringList{"1 000001 BALCAO N  | BRUNO (CAIXA-2)", "4 000009 CAIXA-2 R 1 | BRUNO (CAIXA-2)",
                                           "1 000001 CAIXA-2 R 1 | BRUNO (CAIXA-2)"}));
}

// Bruno asks to give up Ana's request; before he answers, its answer is recorded and Ana's
// next request goes out.  The discard gives up only the request it named: Ana's new one
// stays out, and Bruno, who stops waiting, is told his request was not sent.
TEST_F(NFeEstacoes, DescarteSoDaSolicitacaoPerguntada)
{
    documento("000001");
    documento("000002");
    documento("000009");
    descartadaPorBruno("000001", [](const nfe::PedidoNFe &p) { return autorizada(p.numero); });
    transmissor.respostaPara = [](const QByteArray &) { return TransmissorSimulado::Resposta{QByteArray(), 0, false, false}; };
    int descartes = 0;
    canal->responde = [&](const QString &, const QString &texto) {
        if (!texto.startsWith("Descartar a solicitação") || descartes++ > 0)
            return BotaoMsg::Nao;
        chegaResposta(autorizada("000001"));
        Atuando como(*canal, "BALCAO");
        Administrador = false;   // Ana
        danfePelaListagem(ana, "2");
        Administrador = true;
        return BotaoMsg::Sim;
    };
    Administrador = true;
    EXPECT_TRUE(danfePelaListagem(bruno, "9"));
    Administrador = false;
    EXPECT_EQ(descartes, 2);
    EXPECT_EQ(print("000001"), "Sim");
    EXPECT_EQ(enviadas(transmissor), (QStringList{"1 000001", "4 000002"}));
    EXPECT_EQ(aguardando(), 1);
    EXPECT_EQ(solicitacoes().value(1), "4 000002 BALCAO A  | ");
    EXPECT_TRUE(canal->de("CAIXA-2").last().startsWith("Outra solicitação ao Tarvion-MD continua em andamento: a estação "
                                                       "BALCAO (usuário ANA) enviou a impressão do DANFE da NF-e 000002 em "))
        << canal->de("CAIXA-2").last().toStdString();
    EXPECT_TRUE(canal->de("CAIXA-2").last().contains("\r\rSolicitação não enviada.\r\rPara enviar a solicitação depois, "));
}

// The rejection in doubt between 1 and 2 was recorded as a row of its own by a step that
// stopped before removing its taken file (NFE_RESP.TXT.<its row>).  The next step of any
// station removes the file: read again it would be a second rejection over the same two
// requests, and both documents would be recorded as rejected by one answer.
TEST_F(NFeEstacoes, RespostaEmDuvidaJaRegistradaNaoELidaDeNovo)
{
    duvidaEntre1e2([](const nfe::PedidoNFe &p) { return autorizada(p.numero); });
    const qint64 duvida = valorNoBanco("select ID from NFE_SOLICITACAO where INICIAL is null").toLongLong();
    ASSERT_GT(duvida, 0);
    {
        QFile tomada(dir.path() + "/Out/NFE_RESP.TXT." + QString::number(duvida));
        ASSERT_TRUE(tomada.open(QIODevice::WriteOnly));
        tomada.write(rejeitada());
    }
    documento("000003");
    EXPECT_TRUE(anaEmiteDeNovo("000003")) << canal->de("BALCAO").join('|').toStdString();
    EXPECT_EQ(situacoes(), (QStringList{"000001 D ", "000002 D ", " R 0", "000003 R 1"}));
    EXPECT_EQ(print("000001"), "");
    EXPECT_TRUE(nasPastas().isEmpty()) << nasPastas().join(' ').toStdString();
}

// Ana's NF-e is out and the transmitter holds it; she stops waiting.  Bruno, an ordinary user,
// asks for his and answers "Não" to "Outra solicitação ... Permanece aguardando?": told, once,
// that his NF-e was not sent and how to send it later; nothing of his went or was recorded.
TEST_F(NFeEstacoes, QuemNaoAguardaASolicitacaoDeOutraEstacaoSabeQueANFeNaoFoiEnviada)
{
    documento("000001");
    documento("000002");
    transmissor.respostaPara = [](const QByteArray &) { return TransmissorSimulado::Resposta{QByteArray(), 0, false, false}; };
    canal->aguarda = [](const QString &) { return false; };
    {
        Atuando como(*canal, "BALCAO");
        EXPECT_FALSE(ana.EmiteNFe("000001"));
    }
    {
        Atuando como(*canal, "CAIXA-2");
        EXPECT_FALSE(bruno.EmiteNFe("000002"));
    }
    const QStringList deBruno = canal->de("CAIXA-2");
    ASSERT_EQ(deBruno.size(), 2) << deBruno.join('|').toStdString();
    EXPECT_TRUE(deBruno[0].startsWith("Outra solicitação ao Tarvion-MD está em andamento: a estação BALCAO (usuário ANA) "
                                      "enviou a emissão da NF-e 000001 em "))
        << deBruno[0].toStdString();
    EXPECT_TRUE(deBruno[1].startsWith("Outra solicitação ao Tarvion-MD continua em andamento: a estação BALCAO (usuário "
                                      "ANA) enviou a emissão da NF-e 000001 em "))
        << deBruno[1].toStdString();
    EXPECT_TRUE(deBruno[1].contains("\r\rSolicitação não enviada.\r\rPara enviar a solicitação depois, "))
        << deBruno[1].toStdString();
    EXPECT_EQ(enviadas(transmissor), QStringList{"1 000001"});
    EXPECT_EQ(solicitacoes(), QStringList{"1 000001 BALCAO A  | "});
}

// Ana's DANFE of NF-e 9 is answered and recorded; she asks for it again, the transmitter holds
// the request and she stops waiting; Bruno (full access) gives it up and his NF-e 2 goes.  The
// late answer comes while his request is out, byte for byte the first DANFE's: it is the
// answer of the request given up, recorded there, not an answer left recorded by a stopped
// step and deleted unread.
TEST_F(NFeEstacoes, RespostaTardiaIgualAUmaJaRegistradaEDaSolicitacaoDescartada)
{
    documento("000002");
    documento("000009");
    autorizaTudo(0);
    EXPECT_TRUE(danfePelaListagem(ana, "9"));
    ASSERT_EQ(solicitacoes(), (QStringList{"4 000009 BALCAO R 1 | ANA (BALCAO)"}))
        << canal->de("BALCAO").join('|').toStdString();

    transmissor.respostaPara = [](const QByteArray &pedido) {
        const nfe::PedidoNFe p = nfe::LePedido(nfe::LinhasResposta(pedido));
        if (p.operacao == 4)
            return TransmissorSimulado::Resposta{QByteArray(), 0, false, false};
        return TransmissorSimulado::Resposta{autorizada(p.numero), 3};
    };
    canal->aguarda = [](const QString &) { return false; };
    canal->responde = [](const QString &, const QString &texto) {
        return texto.startsWith("Descartar a solicitação") ? BotaoMsg::Sim : BotaoMsg::Nao;
    };
    EXPECT_TRUE(danfePelaListagem(ana, "9"));
    Administrador = true;
    respostaTardiaNaEspera(bruno, 3, autorizada("000009"));
    {
        Atuando como(*canal, "CAIXA-2");
        EXPECT_TRUE(bruno.EmiteNFe("000002"));
    }
    Administrador = false;
    EXPECT_EQ(enviadas(transmissor), (QStringList{"4 000009", "4 000009", "1 000002"}));
    EXPECT_EQ(solicitacoes(), (QStringList{"4 000009 BALCAO R 1 | ANA (BALCAO)", "4 000009 BALCAO R 1 | BRUNO (CAIXA-2)",
                                           "1 000002 CAIXA-2 R 1 | BRUNO (CAIXA-2)"}));
    EXPECT_EQ(valorNoBanco("select count(*) from NFE_SOLICITACAO where Documento = '000009' and Resposta = ?",
                           {QString::fromLatin1(autorizada("000009"))})
                  .toInt(),
              2);
    EXPECT_TRUE(canal->de("CAIXA-2").contains(QStringLiteral("Resposta do Tarvion-MD a uma solicitação anterior (a impressão "
                                                             "do DANFE da NF-e 000009):\r\r") +
                                              textoAutorizada("000009")))
        << canal->de("CAIXA-2").join('|').toStdString();
    EXPECT_EQ(print("000002"), "Sim");
    EXPECT_TRUE(nasPastas().isEmpty()) << nasPastas().join(' ').toStdString();
}

// A station's step lock is still held only while the server says so: with the server gone
// (the station not told yet), it is not, and once the server is back another station takes it.
TEST_F(NFeEstacoes, VezSoConfirmadaPeloServidor)
{
    db::Conexao caida;
    caida.conecta(m_endereco, ServidorTeste::instancia().usuario(), ServidorTeste::instancia().senha());
    nfe::VezTroca vez(&caida);
    QString texto;
    ASSERT_EQ(vez.tenta(&texto), nfe::VezTroca::Tentativa::Tomada) << texto.toStdString();
    ASSERT_TRUE(vez.confirma());
    ServidorTeste::instancia().derruba();
    EXPECT_FALSE(vez.confirma());
    reergue();
    nfe::VezTroca outraEstacao(&outra());
    EXPECT_EQ(outraEstacao.tenta(&texto), nfe::VezTroca::Tentativa::Tomada) << texto.toStdString();
}

// The child process of the killed-station test: a station that asks for the DANFE of a
// document, its own stand-in transmitter answering at once, and kills itself at the moment
// named.
TEST(NFeEstacaoFilha, DISABLED_MorreNoMomento)
{
    const QString pasta = qEnvironmentVariable("VX_NFE_FILHA_PASTA");
    const QByteArray momento = qEnvironmentVariable("VX_NFE_FILHA_MOMENTO").toLatin1();
    const QString numero = qEnvironmentVariable("VX_NFE_FILHA_DOCUMENTO");
    ASSERT_FALSE(pasta.isEmpty());
    CriaModulos();
    FModule->Conecta(qEnvironmentVariable("VX_NFE_FILHA_BANCO"), QStringLiteral("SYSDBA"),
                     qEnvironmentVariable("VX_NFE_FILHA_SENHA"));
    UsuarioAtual = QStringLiteral("CARLA");
    InstalaRelogio([] { return QDateTime(QDate(2024, 5, 17), QTime(10, 31)); });
    CanalEstacoes canal;
    nfe::TQUELTANFe t(CnpjEstacoes);
    t.estacao = QStringLiteral("ESCRITORIO");
    t.pastaLocal = pasta + QStringLiteral("/localC");
    TransmissorSimulado tx(pasta + QStringLiteral("/In"), pasta + QStringLiteral("/Out"));
    tx.roteiro({autorizada(numero)});
    tx.liga(t);
    t.aoPasso = [&momento](const char *m) {
        if (momento == m)
            ::kill(::getpid(), SIGKILL);
    };
    nfe::ReimprimeDANFE(t, numero);
    ADD_FAILURE() << "não morreu em " << momento.constData();
}

} // namespace
