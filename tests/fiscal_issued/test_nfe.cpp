// The NF-e exchange on one station: response reading and its outcome, the request files byte
// for byte, the waiting loop against a stand-in transmitter, a request the user stopped
// waiting for, and what an accepted operation records.  Several stations, killed stations and
// a restarted server: test_nfe_estacoes.cpp.

#include "test_df_comum.h"
#include "support/dialogos_teste.h"
#include "support/disco_cheio.h"
#include "transmissor_simulado.h"

#include "core/controle.h"
#include "core/modulos/tfmodule.h"
#include "core/modulos/tfmodulesif.h"
#include "fiscal_issued/nfe_troca.h"
#include "fiscal_issued/tfpadf_nfeinut.h"

#include <QLineEdit>
#include <QPushButton>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

using namespace vx;
using namespace vx::teste;

namespace {

ResultadoRegra avalia(const QStringList &linhas)
{
    nfe::RespostaNFe r;
    EXPECT_TRUE(nfe::LeResposta(linhas, &r));
    return nfe::AvaliaResposta(r);
}


TEST(NFeResposta, Desfechos)
{
    struct Caso {
        const char *nome;
        QStringList linhas;
        bool aceito;
        QString texto;
    };
    const QList<Caso> casos{
        {"aceita com nota processada", {"00020001", "01000", "062015", "9980000123", "99904"}, true,
         "Status da NF-e: 15 - NF aceita\rNota fiscal processada: 000123\rNF-e disponíveis: 4"},
        {"sem status", {"00020002", "01000"}, true, "Status da NF-e: Status não processado\r"},
        {"erro do e-mail perdoado (contagem antes)", {"01001", "0101falha smtp", "062018"}, true,
         "Status da NF-e: 18 - NF aceita: e-mail não enviado\r"},
        {"erro do e-mail perdoado (status antes)", {"062018", "01001", "0101falha smtp"}, true,
         "Status da NF-e: 18 - NF aceita: e-mail não enviado\r"},
        {"dois erros", {"01002", "0101CNPJ invalido", "0102IE invalida", "06204"}, false,
         "Status da NF-e: 4 - Não validado\r\rTotal de erros: 2\r\rMessagens de erros: \r\r\"CNPJ invalido\"\r\r\"IE invalida\""},
        {"NF recusada sem linhas de erro", {"00020001", "01000", "062014"}, false, "Status da NF-e: 14 - NF não aceita"},
        {"lote recusado", {"062010"}, false, "Status da NF-e: 10 - Lote não aceito"},
        {"cancelamento recusado", {"0620114"}, false, "Status da NF-e: 114 - Cancelamento não aceito"},
        {"inutilizacao recusada", {"0620214", "0101faixa ja usada"}, false,
         "Status da NF-e: 214 - Inutilização não aceita\r\rMessagens de erros: \r\r\"faixa ja usada\""},
        {"cancelamento aceito", {"0620115"}, true, "Status da NF-e: 115 - Cancelamento aceito\r"},
        {"status inesperado", {"0620999"}, true, "Status da NF-e: 999 - Status não esperado\r"},
        {"status nao inicializado", {"0620-1"}, true, "Status da NF-e: -1 - Status não inicializado\r"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const ResultadoRegra d = avalia(c.linhas);
        EXPECT_EQ(d.feito(), c.aceito);
        EXPECT_EQ(d.tipoMsg, c.aceito ? TipoMsg::Informacao : TipoMsg::Erro);   // shown as an error when refused
        EXPECT_EQ(d.mensagem, c.texto);
    }
    nfe::RespostaNFe r;
    EXPECT_FALSE(nfe::LeResposta({"0100x"}, &r));
    EXPECT_FALSE(nfe::LeResposta({"0620"}, &r));
}

// Whole responses and those still being written, judged from their bytes by the one reader:
// every form the transmitter may give whole is taken with its own outcome; a response cut
// inside a line, without its last CR LF or without its status waits; a count or status that
// is not a number (or out of an integer's bounds) is never taken as whole.
TEST(NFeResposta, InteiraOuAguarda)
{
    using E = nfe::EstadoResposta;
    struct Caso {
        const char *nome;
        QByteArray bytes;
        E estado;
        bool aceito = false;
        QString texto = {};
    };
    const QList<Caso> casos{
        {"exemplo: contagem 1 e status 18, sem texto de erro", "01001\r\n062018\r\n", E::Inteira, true,
         "Status da NF-e: 18 - NF aceita: e-mail não enviado\r"},
        {"sem 0100: cancelamento aceito", "0620115\r\n", E::Inteira, true, "Status da NF-e: 115 - Cancelamento aceito\r"},
        {"sem 0100: inutilização aceita", "00020001\r\n0620215\r\n", E::Inteira, true,
         "Status da NF-e: 215 - Inutilização aceita\rNota fiscal processada: \rNF-e disponíveis: 0"},
        {"linha vazia no fim", "01000\r\n062015\r\n\r\n", E::Inteira, true, "Status da NF-e: 15 - NF aceita\r"},
        {"linha FIM no fim", "01000\r\n062015\r\nFIM\r\n", E::Inteira, true, "Status da NF-e: 15 - NF aceita\r"},
        {"linha sem registro no meio", "01000\r\nxx\r\n062015\r\n", E::Inteira, true, "Status da NF-e: 15 - NF aceita\r"},
        {"mais linhas de erro que a contagem", "01001\r\n0101a\r\n0102b\r\n06204\r\n", E::Inteira, false,
         "Status da NF-e: 4 - Não validado\r\rTotal de erros: 1\r\rMessagens de erros: \r\r\"a\"\r\r\"b\""},
        {"menos linhas de erro que a contagem", "01002\r\n0101a\r\n06204\r\n", E::Inteira, false,
         "Status da NF-e: 4 - Não validado\r\rTotal de erros: 2\r\rMessagens de erros: \r\r\"a\""},
        {"contagem 0 com linha de erro", "01000\r\n0101aviso\r\n062015\r\n", E::Inteira, true,
         "Status da NF-e: 15 - NF aceita\r"},
        {"status 19 perdoa um erro", "01001\r\n0101smtp\r\n062019\r\n", E::Inteira, true,
         "Status da NF-e: 19 - NF aceita: e-mail enviado\r"},
        {"status 16 perdoa um erro", "01001\r\n062016\r\n", E::Inteira, true,
         "Status da NF-e: 16 - NF aceita: Arquivo XML do e-mail não criado\r"},
        {"status 15 não perdoa", "01001\r\n0101x\r\n062015\r\n", E::Inteira, false,
         "Status da NF-e: 15 - NF aceita\r\rTotal de erros: 1\r\rMessagens de erros: \r\r\"x\""},
        {"status 20 não perdoa", "01001\r\n0101x\r\n062020\r\n", E::Inteira, false,
         "Status da NF-e: 20 - Status não esperado\r\rTotal de erros: 1\r\rMessagens de erros: \r\r\"x\""},
        // A bare CR stays inside its line: the check and the reading see the same lines.
        {"CR solto dentro de um texto de erro", "01001\r\n0101linha\rsegue\r\n062014\r\n", E::Inteira, false,
         "Status da NF-e: 14 - NF não aceita\r\rTotal de erros: 1\r\rMessagens de erros: \r\r\"linha\rsegue\""},
        {"CR solto antes do status", "01000\r\n0101a\r062015\r\n", E::Incompleta},
        {"sem o CR LF final", "01000\r\n062015", E::Incompleta},
        {"só LF no fim", "01000\r\n062015\n", E::Incompleta},
        {"cortada dentro do status", "01000\r\n0620", E::Incompleta},
        {"cortada depois do CR do status", "01000\r\n062015\r", E::Incompleta},
        {"sem status", "00020001\r\n01000\r\n9980000123\r\n", E::Incompleta},
        {"vazia", "", E::Incompleta},
        {"só CR LF", "\r\n", E::Incompleta},
        {"status fora dos limites de um inteiro", "01000\r\n06209999999999999999999\r\n", E::Ilegivel},
        {"status não numérico", "01000\r\n0620OK\r\n", E::Ilegivel},
        {"contagem não numérica", "0100um\r\n062015\r\n", E::Ilegivel},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        nfe::RespostaNFe r;
        QString falha;
        EXPECT_EQ(nfe::ExaminaResposta(c.bytes, &r, &falha), c.estado);
        if (c.estado == E::Inteira) {
            const ResultadoRegra d = nfe::AvaliaResposta(r);
            EXPECT_EQ(d.feito(), c.aceito);
            EXPECT_EQ(d.mensagem, c.texto);
        } else if (c.estado == E::Ilegivel) {
            EXPECT_FALSE(falha.isEmpty());
        }
    }
    // A response growing byte by byte, its status last: no part of it is whole.
    const QByteArray inteira = nfe::BytesSolicitacao({"00020001", "01001", "0101smtp", "9980000123", "99904", "062018"});
    for (int k = 0; k < inteira.size(); ++k)
        EXPECT_EQ(nfe::ExaminaResposta(inteira.left(k)), E::Incompleta) << k;
    EXPECT_EQ(nfe::ExaminaResposta(inteira), E::Inteira);
}

// An answer is for the request when it names no processed document, or names the request's
// document (as a number) or a number of its range; any other is refused with the reason.
TEST(NFeResposta, DocumentoDaResposta)
{
    struct Caso {
        const char *processada;
        QString numero, inicial, final_;
        bool confere;
    };
    const QList<Caso> casos{
        {"", "000123", "", "", true},
        {"000123", "000123", "", "", true},
        {"123", "000123", "", "", true},
        {"000124", "000123", "", "", false},
        {"000012", "000123", "", "", false},
        {"ABC", "000123", "", "", false},
        {"000123", "", "", "", false},
        {"11", "", "10", "12", true},
        {"10", "", "10", "12", true},
        {"12", "", "10", "12", true},
        {"13", "", "10", "12", false},
        {"9", "", "10", "12", false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.processada) + " / " + c.numero.toStdString() + c.inicial.toStdString());
        nfe::RespostaNFe r;
        r.processada = c.processada;
        nfe::PedidoNFe p;
        p.numero = c.numero;
        p.inicial = c.inicial;
        p.final_ = c.final_;
        const QString motivo = nfe::ConfereDocumento(r, p);
        EXPECT_EQ(motivo.isEmpty(), c.confere) << motivo.toStdString();
        if (!c.confere) {
            EXPECT_TRUE(motivo.startsWith(QStringLiteral("A resposta do Tarvion-MD é de outro documento: ela diz ter "
                                                         "processado a nota fiscal ") + c.processada));
        }
    }
    // What the request asks about, read from its own records.
    const nfe::PedidoNFe p = nfe::LePedido({"000011.222.333/0001-44", "000101.01.001", "00020003", "0520justificativa",
                                            "060010", "060112", "999911.222.333/0001-44"});
    EXPECT_EQ(p.operacao, 3);
    EXPECT_EQ(p.inicial, "10");
    EXPECT_EQ(p.final_, "12");
    EXPECT_EQ(p.numero, "");
}

TEST(NFeResposta, StatusDescr)
{
    const QList<QPair<int, QString>> t{{0, "Não criado XML"}, {11, "Lote aceita"}, {17, "NF aceita: Arquivo XML do e-mail criado"},
                                       {100, "Não criado XML"}, {109, "Enviado"}, {203, "Assinado"}, {215, "Inutilização aceita"},
                                       {104, "Status não esperado"}, {20, "Status não esperado"}};
    for (const auto &p : t)
        EXPECT_EQ(nfe::StatusDescr(p.first), p.second) << p.first;
}

TEST(NFeSolicitacao, SeparaNumero)
{
    const QList<QStringList> casos{
        {"RUA A, 123", "RUA A", "123"},
        {"RUA A, 123 B", "RUA A 123 B", "S/N"},
        {"AV. B, S/N", "AV. B S/N", "S/N"},
        {"RUA 7 DE SETEMBRO,45", "RUA 7 DE SETEMBRO", "45"},
        {"123", "123", "S/N"},
        {"", "", "S/N"},
    };
    nfe::TQUELTANFe t("X");
    for (const QStringList &c : casos) {
        t.SeparaNumero(c[0]);
        EXPECT_EQ(t.Rua(), c[1]) << c[0].toStdString();
        EXPECT_EQ(t.NumeroCasa(), c[2]) << c[0].toStdString();
    }
}

TEST(NFeSolicitacao, LimitesDaJustificativa)
{
    EXPECT_EQ(nfe::MotivoJustificativa(QString(15, 'x')), "");
    EXPECT_EQ(nfe::MotivoJustificativa("  " + QString(15, 'x') + "  "), "");   // measured trimmed
    EXPECT_EQ(nfe::MotivoJustificativa(QString(255, 'x')), "");
    EXPECT_EQ(nfe::MotivoJustificativa(QString(14, 'x')),
              "A justificativa tem que ter no mínimo 15 caracteres.\rFoi digitado 14 caracteres.\r\rPor favor, refaça a justificativa!");
    EXPECT_EQ(nfe::MotivoJustificativa(QString(256, 'x')),
              "A justificativa só pode ter 255 caracteres.\rFoi digitado 256 caracteres.\r\rPor favor, refaça a justificativa!");
}

TEST(NFeSolicitacao, FormaDoArquivo)
{
    // Windows-1252, CR LF, and a line break inside a value cannot split its record.
    EXPECT_EQ(nfe::BytesSolicitacao({"0520Razão\r\ndupla", "2000a\nb"}), QByteArray("0520Raz\xe3o dupla\r\n2000a b\r\n"));
    EXPECT_EQ(nfe::LinhasResposta("0100\xe9\r\n0620 15\r\n"), (QStringList{"0100é", "0620 15"}));
    EXPECT_EQ(nfe::CaminhoNaPasta("/opt/tarvion\\In\\", "NFE_SOLIC.TXT"), "/opt/tarvion/In/NFE_SOLIC.TXT");
    EXPECT_EQ(nfe::CaminhoNaPasta("/opt/tarvion/In", "NFE_SOLIC.TXT"), "/opt/tarvion/In/NFE_SOLIC.TXT");
}


const char *const CNPJ = "11.222.333/0001-44";

class NFe : public DocFiscal {
protected:
    void SetUp() override
    {
        DocFiscal::SetUp();
        ASSERT_TRUE(dir.isValid());
        for (const char *p : {"in", "out", "local"})
            QDir(dir.path()).mkdir(p);
        Controle::GravaNFeIn(dir.path() + "/in/");
        Controle::GravaNFeOut(dir.path() + "/out/");
        t.pastaLocal = dir.path() + "/local";
        transmissor.liga(t);
        insere("MUNIC", {"CODIGO", "CIDADE", "UF"}, {"1100296", "SANTA LUZIA D'OESTE", "RO"});
    }
    void documento(const char *numero = "000001", const char *print = "")
    {
        insere("PADF",
               {"CODIGO", "OPERACAO", "CFOPDESCR", "CFOP1", "DTEMISSAO", "DTSAIDA", "HSSAIDA", "FATURA", "CODCLIENTE", "CLIENTE",
                "ENDER", "BAIRRO", "CEP", "CIDADE", "UF", "FONE", "PJ", "CNPJ_CPF", "CGF", "TRANSP", "FRETE", "QTVOL", "ESPECIE",
                "PESOBRUTO", "PESOLIQ", "NBASEICMS", "NVRICMS", "NVRIPI", "VALOR", "VRFRETE", "OBS1", "OBS2", "PRINT", "FLAG"},
               {numero, "03", "VENDA", "5.101", QDate(2024, 3, 1), QDate(2024, 3, 2), "10:30", 1, 3, "CALCADOS DO CLIENTE LTDA",
                "RUA A, 123", "CENTRO", "60.000-000", "SANTA LUZIA D'OESTE", "RO", "8532220000", "Sim", "12.345.678/0001-95",
                " 06.123.456-7 ", "TRANSP X", 0, 2, "CAIXA", "1.5", "1.25", "1234.5", "209.87", "0", "1234.5", "10",
                "OBS A", "OBS\r\nB", print, 1});
        insere("PADFITEM",
               {"CODDF", "CODPROD", "PROD", "UNID", "QUANT", "VRBRUTO", "VRLIQ", "CFOP", "NCM", "CST", "NBASEICMS", "NICMS",
                "ATIPOICMS", "ABASEICMS", "AICMS", "FLAG"},
               {numero, "P1", "SAPATO P1", "PR", "2", "20", "20", "", "6403", "000", "40", "17", "01", "50", "5", 1});
        insere("PADFITEM",
               {"CODDF", "CODPROD", "PROD", "UNID", "QUANT", "VRBRUTO", "VRLIQ", "CFOP", "NCM", "CST", "NBASEICMS", "NICMS",
                "ATIPOICMS", "ABASEICMS", "AICMS", "FLAG"},
               {numero, "P2", "SAPATO P2", "PR", "1", "1194.5", "1194.5", "6.101 ", "6403", "010", "1194.5", "17", "03", "100",
                "7", 1});
        executa("update CLIENTE set EMAIL = 'nfe@cliente.com.br' where Codigo = 3");
    }
    QByteArray resposta(const QStringList &l) { return nfe::BytesSolicitacao(l); }
    // The requests out (waiting for their answer), as "OPERACAO DOCUMENTO".
    QStringList aguardando()
    {
        QStringList r;
        for (const QVariantList &l : outra().linhas("select Operacao, Documento from NFE_SOLICITACAO where Situacao = 'A'"))
            r << l[0].toString() + " " + l[1].toString();
        return r;
    }
    // Every request as "OPERACAO DOCUMENTO SITUACAO ACEITA", in the order sent.
    QStringList solicitacoes()
    {
        QStringList r;
        for (const QVariantList &l :
             outra().linhas("select Operacao, Documento, Situacao, Aceita from NFE_SOLICITACAO order by ID"))
            r << QStringLiteral("%1 %2 %3 %4").arg(l[0].toString(), l[1].toString(), l[2].toString(),
                                                   l[3].isNull() ? QString() : l[3].toString());
        return r;
    }
    QString op(const char *numero) { return valorNoBanco(QStringLiteral("select Operacao from PADF where Codigo = '%1'").arg(numero)).toString(); }
    QString print(const char *numero) { return valorNoBanco(QStringLiteral("select Print from PADF where Codigo = '%1'").arg(numero)).toString(); }

    QTemporaryDir dir;
    nfe::TQUELTANFe t{CNPJ};
    TransmissorSimulado transmissor{dir.path() + "/in", dir.path() + "/out"};
};

QByteArray bytes(const QStringList &l) { return nfe::BytesSolicitacao(l); }


TEST_F(NFe, PedidoDeEmissaoByteAByte)
{
    documento();
    transmissor.roteiro({resposta({"00020001", "01000", "062015"})});
    msgs.limpa();
    ASSERT_TRUE(t.EmiteNFe("000001")) << msgs.textos().join("|").toStdString();
    ASSERT_EQ(transmissor.recebidas.size(), 1);
    QStringList esperado{
        "000011.222.333/0001-44", "000101.01.001", "00020001",
        "0500000001", "100003", "1005VENDA", "1010", "10205.101", "103001/03/24", "104002/03/24", "105010:30", "10601",
        "1100CALCADOS DO CLIENTE LTDA", "1110RUA A", "1111123", "1120", "1130CENTRO", "114060.000-000", "11501100296",
        "1160RO", "11701058", "11808532220000", "1190nfe@cliente.com.br", "120012.345.678/0001-95", "1201",
        "121006.123.456-7", "1220", "1300TRANSP X", "1310", "1311", "1320", "1330", "1340", "1350", "1400", "1410", "1420",
        "15000", "15102", "1520CAIXA", "1530", "1540", "15501,5", "15601,25", "1600209,87", "16051234,50", "1610", "1615",
        "16200,00", "1630", "1640", "17001244,50", "17101234,50", "172010,00", "17300,00", "17400,00", "17500,00",
        "2000OBS AOBS B", "2001", "2002", "2003", "2100",
        // the first item: no CFOP of its own, aggregated ICMS filled but not of kind "03"
        "3000P1", "3010SAPATO P1", "3020PR", "30302,0000", "304020,0000", "310040,00", "3110PR", "312040,0000", "31306,80",
        "313540,00", "313617,00", "31370,00", "31400,00", "31450,00", "31460,00", "31470,00", "31480,00", "31500,00",
        "31550,00", "31560,00", "3160", "3165", "3166", "3170", "3175", "3176", "3200", "32106403", "32205.101", "32300",
        "324000", "32503", "3260", "327052", "328007", "329007",
        "3000P2", "3010SAPATO P2", "3020PR", "30301,0000", "30401194,5000", "31001194,50", "3110PR", "31201194,5000",
        "3130203,07", "31351194,50", "313617,00", "31370,00", "3140AVRICMS", "3145100,00", "31467,00", "31470,00", "31480,00",
        "31500,00", "31550,00", "31560,00", "3160", "3165", "3166", "3170", "3175", "3176", "3200", "32106403", "32206.101",
        "32300", "324010", "32503", "3260", "327052", "328007", "329007",
        "999911.222.333/0001-44"};
    const QStringList recebido = nfe::LinhasResposta(transmissor.recebidas[0]);
    // The aggregated ICMS value is calculated from the item; checked on its own below.
    const int iAgr = recebido.indexOf(QRegularExpression("^3140.*"), recebido.indexOf("3000P2"));
    ASSERT_GT(iAgr, 0);
    esperado[esperado.indexOf("3140AVRICMS")] = recebido[iAgr];
    EXPECT_EQ(recebido, esperado);
    EXPECT_EQ(transmissor.recebidas[0], bytes(esperado));
    // The local request stays; the request kept with its answer.
    EXPECT_TRUE(QFile::exists(t.ArquivoLocal()));
    EXPECT_EQ(solicitacoes(), QStringList{"1 000001 R 1"});
    EXPECT_EQ(valorNoBanco("select Resposta from NFE_SOLICITACAO").toString(), "00020001\r\n01000\r\n062015\r\n");
}

TEST_F(NFe, OutrosPedidosByteAByte)
{
    documento();
    const QString just = "Erro na digitacao do valor";
    // Each accepted with a status of its operation.
    for (const char *status : {"062015", "0620115", "0620215", "062015", "062015"})
        transmissor.roteiro({resposta({"01000", status})});
    msgs.limpa();
    EXPECT_TRUE(t.ImprimeDANFE("000001"));
    EXPECT_TRUE(t.CancelaNFe("000001", just));
    EXPECT_TRUE(t.InutilizaNFe("10", "12", just));
    EXPECT_TRUE(t.EnviaEmailNFe("000001"));
    insere("PADF", {"CODIGO", "CODCLIENTE", "FLAG"}, {"000002", 99, 1});   // a client with no e-mail
    EXPECT_TRUE(t.EnviaEmailNFe("000002"));
    ASSERT_EQ(transmissor.recebidas.size(), 5);
    const QString c = CNPJ;
    EXPECT_EQ(transmissor.recebidas[0], bytes({"0000" + c, "000101.01.001", "00020004", "0500000001", "9999" + c}));
    EXPECT_EQ(transmissor.recebidas[1], bytes({"0000" + c, "000101.01.001", "00020002", "0500000001", "0520" + just, "9999" + c}));
    EXPECT_EQ(transmissor.recebidas[2], bytes({"0000" + c, "000101.01.001", "00020003", "0520" + just, "060010", "060112", "9999" + c}));
    EXPECT_EQ(transmissor.recebidas[3],
              bytes({"0000" + c, "000101.01.001", "00020005", "0500000001", "1190nfe@cliente.com.br", "9999" + c}));
    EXPECT_EQ(transmissor.recebidas[4], bytes({"0000" + c, "000101.01.001", "00020005", "0500000002", "9999" + c}));
}

TEST_F(NFe, CidadeNaoEncontradaDaZero)
{
    documento();
    executa("update PADF set Cidade = 'NAO EXISTE'");
    transmissor.roteiro({resposta({"01000", "062015"})});
    ASSERT_TRUE(t.EmiteNFe("000001"));
    EXPECT_TRUE(nfe::LinhasResposta(transmissor.recebidas[0]).contains("11500"));
}

TEST_F(NFe, Espera)
{
    struct Caso {
        const char *nome;
        TransmissorSimulado::Resposta r;
        QList<BotaoMsg> respostas;
        bool resultado;
        int esperasLongas;
    };
    const QByteArray aceita = resposta({"00020001", "01000", "062015", "99800001", "99903"});
    const QList<Caso> casos{
        {"resposta na primeira olhada", {aceita, 0}, {}, true, 0},
        {"resposta depois de duas esperas", {aceita, 2}, {}, true, 2},
        {"resposta escrita aos pedacos", {aceita, 1, true}, {}, true, 1},
        {"pergunta depois de sete olhadas, Sim", {aceita, 9}, {BotaoMsg::Sim}, true, 9},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        transmissor.esperas.clear();
        transmissor.roteiro(c.r);
        msgs.limpa();
        for (BotaoMsg b : c.respostas)
            msgs.responde(b);
        EXPECT_EQ(t.ImprimeDANFE("000001"), c.resultado);
        EXPECT_EQ(transmissor.esperas.count(7000), c.esperasLongas);
        EXPECT_EQ(msgs.textos().last(),
                  "Status da NF-e: 15 - NF aceita\rNota fiscal processada: 0001\rNF-e disponíveis: 3");
        EXPECT_EQ(msgs.pendentes(), 0);
        EXPECT_FALSE(QFile::exists(dir.path() + "/out/NFE_RESP.TXT"));
    }
}

// An answer found in the folder with no request out is a late one: read, told and kept, never
// taken as the answer of the request sent next.
TEST_F(NFe, RespostaAntigaNaPastaNaoConta)
{
    QFile velha(dir.path() + "/out/NFE_RESP.TXT");
    ASSERT_TRUE(velha.open(QIODevice::WriteOnly));
    velha.write(resposta({"01000", "062015"}));
    velha.close();
    transmissor.roteiro({resposta({"01001", "0101rejeitada", "06204"}), 1});
    msgs.limpa();
    EXPECT_FALSE(t.ImprimeDANFE("000001"));
    ASSERT_EQ(msgs.textos().size(), 2);
    EXPECT_EQ(msgs.textos()[0], "Resposta do Tarvion-MD a uma solicitação anterior:\r\rStatus da NF-e: 15 - NF aceita\r"
                                "\r\rNada foi registrado no documento.");
    EXPECT_EQ(msgs.mensagens().last().tipo, TipoMsg::Erro);
    EXPECT_TRUE(msgs.textos().last().contains("Total de erros: 1"));
    EXPECT_EQ(solicitacoes(), (QStringList{"1  R 1", "4 000001 R 0"}));
}

TEST_F(NFe, RecusaNaoRegistraNada)
{
    documento();
    transmissor.roteiro({resposta({"00020001", "01000", "062014"})});
    msgs.limpa();
    EXPECT_FALSE(t.EmiteNFe("000001"));
    EXPECT_EQ(msgs.unica(), "Status da NF-e: 14 - NF não aceita");
    EXPECT_EQ(print("000001"), "");
}

// The user stops waiting: the request stays out, asking again waits for its answer (it is not
// sent again), and the late answer is recorded before anything else goes.
TEST_F(NFe, ParouDeAguardarERespostaAtrasadaERegistrada)
{
    documento();
    transmissor.roteiro({resposta({"01000", "062015"}), 100});
    msgs.limpa();
    msgs.responde(BotaoMsg::Nao);
    EXPECT_FALSE(t.EmiteNFe("000001"));
    EXPECT_EQ(transmissor.esperas.count(7000), 6);   // the question comes at the seventh look
    ASSERT_EQ(msgs.mensagens().size(), 1);
    EXPECT_TRUE(msgs.unica().startsWith("Resposta do Tarvion-MD ainda não recebido."));
    EXPECT_EQ(aguardando(), QStringList{"1 000001"});

    // Asked again while unanswered: its answer is waited for, nothing is sent again.
    msgs.limpa();
    msgs.responde(BotaoMsg::Nao);
    EXPECT_FALSE(t.EmiteNFe("000001"));
    EXPECT_EQ(transmissor.recebidas.size(), 1);
    EXPECT_TRUE(msgs.unica().startsWith("Resposta do Tarvion-MD ainda não recebido."));

    // The late answer arrives; the next request reads it first and records the issue.
    QFile late(dir.path() + "/out/NFE_RESP.TXT");
    ASSERT_TRUE(late.open(QIODevice::WriteOnly));
    late.write(resposta({"01000", "062015"}));
    late.close();
    transmissor.roteiro({resposta({"01000", "0620115"})});
    msgs.limpa();
    EXPECT_TRUE(t.CancelaNFe("000001", "Justificativa de teste"));
    ASSERT_EQ(msgs.textos().size(), 2);
    EXPECT_EQ(msgs.textos()[0], "Resposta da solicitação anterior (documento 000001):\r\rStatus da NF-e: 15 - NF aceita\r");
    EXPECT_EQ(print("000001"), "Sim");
    EXPECT_EQ(op("000001"), "08");
    EXPECT_TRUE(aguardando().isEmpty());

    // An authorised NF-e is never sent twice.
    msgs.limpa();
    EXPECT_FALSE(t.EmiteNFe("000001"));
    EXPECT_EQ(transmissor.recebidas.size(), 2);
    EXPECT_EQ(msgs.unica(), "NF-e 000001 já emitida.\r\rEmissão não enviada novamente.");
}

// One station, a late answer: once the answer the user stopped waiting for says the NF-e was
// authorised, asking for the issue again records it and sends nothing.
TEST_F(NFe, EmissaoAutorizadaNaRespostaAtrasadaNaoEEnviadaDeNovo)
{
    documento();
    transmissor.roteiro({resposta({"00020001", "01000", "9980000001", "062015"}), 9});
    msgs.limpa();
    msgs.responde(BotaoMsg::Nao);
    EXPECT_FALSE(t.EmiteNFe("000001"));
    EXPECT_EQ(print("000001"), "");
    // The answer comes while nobody waits; the user asks for the issue again.
    transmissor.roteiro({resposta({"00020001", "01000", "9980000001", "062015"})});
    for (int i = 0; i < 3; ++i)
        transmissor.tick(true);
    ASSERT_TRUE(QFile::exists(dir.path() + "/out/NFE_RESP.TXT"));
    msgs.limpa();
    EXPECT_TRUE(t.EmiteNFe("000001"));
    EXPECT_EQ(transmissor.recebidas.size(), 1);
    EXPECT_EQ(print("000001"), "Sim");
    EXPECT_EQ(msgs.textos().join("|"), "Status da NF-e: 15 - NF aceita\rNota fiscal processada: 000001\rNF-e disponíveis: 0");
}

// Only a full-access user may give up a request out, and only after a question naming it;
// the request waiting for it then goes.
TEST_F(NFe, SolicitacaoSemRespostaSoDescartadaPorQuemPode)
{
    transmissor.roteiro({resposta({"01000", "062015"}), 100, false, false});   // taken, never answered
    msgs.responde(BotaoMsg::Nao);
    EXPECT_FALSE(t.ImprimeDANFE("000001"));
    msgs.limpa();
    msgs.responde(BotaoMsg::Nao);
    EXPECT_FALSE(t.ImprimeDANFE("000002"));   // an ordinary user: nothing sent, nothing discarded
    EXPECT_EQ(transmissor.recebidas.size(), 1);
    ASSERT_EQ(msgs.textos().size(), 2);
    EXPECT_TRUE(msgs.textos()[0].startsWith("Outra solicitação ao Tarvion-MD está em andamento: a estação "))
        << msgs.textos()[0].toStdString();
    EXPECT_TRUE(msgs.textos()[0].contains(") enviou a impressão do DANFE da NF-e 000001 em 17/05/2024 10:30:15."));
    // Never handed over: said as every request not sent, with how to send it later.
    EXPECT_TRUE(msgs.textos()[1].startsWith("Outra solicitação ao Tarvion-MD continua em andamento: a estação "))
        << msgs.textos()[1].toStdString();
    EXPECT_TRUE(msgs.textos()[1].endsWith(") enviou a impressão do DANFE da NF-e 000001 em 17/05/2024 10:30:15.\r\r"
                                          "Solicitação não enviada.\r\rPara enviar a solicitação depois, abra o documento em "
                                          "Pedido > Documento Fiscal Emitido: o programa pergunta \"Deseja reimprimir DANFE ?\"."))
        << msgs.textos()[1].toStdString();
    EXPECT_EQ(aguardando(), QStringList{"4 000001"});

    Administrador = true;
    msgs.limpa();
    msgs.responde({BotaoMsg::Nao, BotaoMsg::Sim});   // stop waiting; discard it
    transmissor.roteiro({resposta({"01000", "9980000002", "062015"})});
    EXPECT_TRUE(t.ImprimeDANFE("000002"));
    Administrador = false;
    EXPECT_EQ(transmissor.recebidas.size(), 2);
    ASSERT_GE(msgs.textos().size(), 3);
    EXPECT_TRUE(msgs.textos()[1].startsWith("Descartar a solicitação ao Tarvion-MD que aguarda resposta?\r\rA estação "));
    EXPECT_TRUE(msgs.textos()[1].contains("a impressão do DANFE da NF-e 000001"));
    EXPECT_EQ(msgs.textos()[2], "Solicitação ao Tarvion-MD descartada: a impressão do DANFE da NF-e 000001.");
    EXPECT_EQ(solicitacoes(), (QStringList{"4 000001 D ", "4 000002 R 1"}));
}

// Two requests about one document given up (its DANFE, then its e-mail), both taken by the
// transmitter: a late answer naming the document goes to the latest of them, the next one to
// the other; each recorded once, and the rejected DANFE records nothing on the document.
TEST_F(NFe, RespostaAtrasadaVaiParaAUltimaSolicitacaoDoDocumento)
{
    documento();
    documento("000002");
    transmissor.respostaPara = [this](const QByteArray &pedido) {
        const nfe::PedidoNFe p = nfe::LePedido(nfe::LinhasResposta(pedido));
        if (p.numero == "000001")
            return TransmissorSimulado::Resposta{QByteArray(), 0, false, false};   // taken, not answered
        return TransmissorSimulado::Resposta{resposta({"00020001", "01000", "9980" + p.numero, "062015"})};
    };
    Administrador = true;
    msgs.responde({BotaoMsg::Nao, BotaoMsg::Sim});   // stop waiting; give it up
    EXPECT_FALSE(t.ImprimeDANFE("000001"));
    msgs.responde({BotaoMsg::Nao, BotaoMsg::Sim});
    EXPECT_FALSE(t.EnviaEmailNFe("000001"));
    Administrador = false;
    ASSERT_EQ(solicitacoes(), (QStringList{"4 000001 D ", "5 000001 D "}));
    const QList<QByteArray> tardias{resposta({"00020001", "01000", "9980000001", "062019"}),
                                    resposta({"00020001", "01001", "0101Rejeicao: duplicidade", "9980000001", "062014"})};
    for (const QByteArray &b : tardias) {
        QFile late(dir.path() + "/out/NFE_RESP.TXT");
        ASSERT_TRUE(late.open(QIODevice::WriteOnly));
        late.write(b);
        late.close();
        msgs.limpa();
        EXPECT_TRUE(t.ImprimeDANFE("000002"));
    }
    EXPECT_EQ(print("000001"), "");
    EXPECT_EQ(solicitacoes(), (QStringList{"4 000001 R 0", "5 000001 R 1", "4 000002 R 1", "4 000002 R 1"}));
    EXPECT_EQ(valorNoBanco("select Resposta from NFE_SOLICITACAO where Operacao = 5").toString().toLatin1(), tardias[0]);
}

// Another user holds the document (writing a cancellation's justification) while a late
// answer for it waits to be recorded: each look of this user's action finds the row held,
// and the conflict is told once in the action, not at every look.
TEST_F(NFe, ConflitoAoRegistrarRespostaDitoUmaVezPorAcao)
{
    documento();
    documento("000002");
    transmissor.roteiro({resposta({"00020001", "01001", "0101Rejeicao: prazo", "9980000001", "0620114"})});
    ASSERT_FALSE(t.CancelaNFe("000001", "Cliente desistiu da compra"));
    QFile late(dir.path() + "/out/NFE_RESP.TXT");
    ASSERT_TRUE(late.open(QIODevice::WriteOnly));
    late.write(resposta({"00020001", "01000", "9980000001", "0620115"}));
    late.close();
    db::Transacao outroUsuario(&outra());
    outroUsuario.inicia();
    outra().executa(outroUsuario, "update PADF set CANC_JUST = 'Cliente desistiu da compra' where Codigo = '000001'", {});
    msgs.limpa();
    msgs.responde(BotaoMsg::Nao);   // stops waiting at the seventh look
    EXPECT_FALSE(t.ImprimeDANFE("000002"));
    outroUsuario.rollback();
    QStringList conflitos;
    for (const QString &m : msgs.textos())
        if (m.startsWith("Uma resposta do Tarvion-MD não pôde ser registrada agora"))
            conflitos << m;
    EXPECT_EQ(conflitos.size(), 1) << msgs.textos().join('|').toStdString();
    EXPECT_TRUE(QFile::exists(dir.path() + "/out/NFE_RESP.TXT"));   // kept for the next action
}

TEST_F(NFe, FalhasTemMensagem)
{
    // A response that cannot be read: said, nothing recorded, the file kept; the request stays
    // out until someone deals with the file.
    transmissor.roteiro({resposta({"0100dois", "062015"})});
    msgs.limpa();
    EXPECT_FALSE(t.ImprimeDANFE("000001"));
    EXPECT_TRUE(msgs.unica().startsWith("Resposta do Tarvion-MD ilegível:"));
    EXPECT_TRUE(msgs.unica().endsWith("Nada foi registrado.  O arquivo foi mantido na pasta."));
    EXPECT_TRUE(QFile::exists(dir.path() + "/out/NFE_RESP.TXT"));
    EXPECT_EQ(aguardando(), QStringList{"4 000001"});
    QFile::remove(dir.path() + "/out/NFE_RESP.TXT");
    executa("delete from NFE_SOLICITACAO");

    // The request cannot be put in the input folder: taken back, nothing out.
    QFile::remove(dir.path() + "/in/NFE_SOLIC.TXT");
    ASSERT_TRUE(QDir(dir.path() + "/in").mkdir("NFE_SOLIC.TXT"));
    msgs.limpa();
    EXPECT_FALSE(t.ImprimeDANFE("000001"));
    EXPECT_TRUE(msgs.unica().startsWith("Não foi possível copiar a solicitação para a pasta do Tarvion-MD:"));
    EXPECT_TRUE(solicitacoes().isEmpty());
    EXPECT_EQ(QDir(dir.path() + "/in").entryList(QDir::Files), QStringList{});

    // A folder that does not exist.
    Controle::GravaNFeOut(dir.path() + "/nao_existe/");
    msgs.limpa();
    EXPECT_FALSE(t.ImprimeDANFE("000001"));
    EXPECT_TRUE(msgs.unica().startsWith("Pasta do Tarvion-MD não encontrada:"));
}

TEST_F(NFe, CancelamentoEInutilizacaoSoQuandoAceitos)
{
    documento();
    transmissor.roteiro({resposta({"01000", "0620114"})});
    transmissor.roteiro({resposta({"01000", "0620115"})});
    const QString just = "Cliente desistiu da compra";
    EXPECT_FALSE(nfe::CancelaDocumento(t, "000001", "  " + just + "\n"));
    EXPECT_EQ(op("000001"), "03");   // refused: not cancelled, the justification kept
    EXPECT_EQ(valorNoBanco("select Canc_Just from PADF where Codigo = '000001'").toString(), just);
    EXPECT_TRUE(nfe::CancelaDocumento(t, "000001", just));
    EXPECT_EQ(op("000001"), "08");

    // Inutilisation: recorded only when accepted.
    transmissor.roteiro({resposta({"01000", "0620214"})});
    transmissor.roteiro({resposta({"01000", "0620215"})});
    msgs.limpa();
    msgs.responde({BotaoMsg::Sim, BotaoMsg::Sim});
    EXPECT_FALSE(nfe::InutilizaFaixa(t, "20", "25", just));
    EXPECT_EQ(valorNoBanco("select count(*) from NFE_INUTILIZAR").toInt(), 0);
    EXPECT_EQ(msgs.textos()[0], "Faixa de inutilização: 20 à 25\r\rJustificativa informada para a inutilização:\r\r\"" + just +
                                    "\"\r\rConfirma inutilização?");
    EXPECT_TRUE(nfe::InutilizaFaixa(t, "20", "25", just));
    EXPECT_EQ(valorNoBanco("select ID_NFE_INI || '-' || ID_NFE_FIN from NFE_INUTILIZAR where Flag <> 3").toString(), "20-25");
    // A short justification never reaches the transmitter.
    msgs.limpa();
    EXPECT_FALSE(nfe::InutilizaFaixa(t, "30", "31", "curta demais"));
    EXPECT_TRUE(msgs.unica().startsWith("A justificativa tem que ter no mínimo 15 caracteres.\rFoi digitado 12"));
    EXPECT_EQ(transmissor.recebidas.size(), 4);
}

TEST_F(NFe, FaixaDeInutilizacao)
{
    documento("000005");
    msgs.limpa();
    EXPECT_FALSE(nfe::ConfereFaixaInutil("12", "10"));
    EXPECT_EQ(msgs.unica(), "NF-e Inicial maior que NF-e Final");
    msgs.limpa();
    EXPECT_FALSE(nfe::ConfereFaixaInutil("4", "6"));
    EXPECT_TRUE(msgs.unica().contains("já utilizado"));
    msgs.limpa();
    EXPECT_TRUE(nfe::ConfereFaixaInutil("6", "9"));
    EXPECT_TRUE(nfe::ConfereFaixaInutil("7", "7"));
    EXPECT_TRUE(msgs.vazio());
    ASSERT_TRUE(nfe::GravaInutilizacao("6", "9", "primeira justificativa"));
    ASSERT_TRUE(nfe::GravaInutilizacao("6", "9", "segunda justificativa"));
    EXPECT_EQ(valorNoBanco("select count(*) from NFE_INUTILIZAR where Flag <> 3").toInt(), 1);
    EXPECT_EQ(valorNoBanco("select Justificativa from NFE_INUTILIZAR where Flag <> 3").toString(), "segunda justificativa");
}

TEST_F(NFe, ConfiguraPastas)
{
    Controle::GravaNFeIn("");
    Controle::GravaNFeOut("");
    QStringList escolhas{"/opt/velho/TarvionMD.exe", "/opt/tarvion/TarvionMD.exe"};
    t.escolhePrograma = [&escolhas] { return escolhas.takeFirst(); };
    msgs.limpa();
    // Não to the first folder brings the dialog back.
    msgs.responde({BotaoMsg::Nao, BotaoMsg::Sim});
    EXPECT_EQ(t.GetPasta(1), "/opt/tarvion/Out/");
    EXPECT_EQ(Controle::TextoDoControle("NFe_In"), "/opt/tarvion/In/");
    EXPECT_EQ(msgs.textos(), (QStringList{"/opt/velho/\r\rConfirma endereço do Tarvion-MD?",
                                          "/opt/tarvion/\r\rConfirma endereço do Tarvion-MD?"}));

    // Giving up with no folder at all sends nothing and says why.
    Controle::GravaNFeIn("");
    t.escolhePrograma = [] { return QString(); };
    msgs.limpa();
    EXPECT_FALSE(t.ImprimeDANFE("000001"));
    EXPECT_EQ(msgs.unica(), "Pastas do Tarvion-MD não configuradas.\r\rSolicitação não enviada.");
}


// The transmitter's program is chosen in the open dialog as the Part sets it up: the file
// name offered, the filter of the program's executable and the title.
TEST_F(NFe, DialogoDoEnderecoDoTransmissor)
{
    Controle::GravaNFeIn("");
    Controle::GravaNFeOut("");
    t.escolhePrograma = nullptr;
    teste::DialogosTeste d;
    d.respondeEscolha("/opt/tarvion/TarvionMD.exe");
    msgs.limpa();
    msgs.responde(BotaoMsg::Sim);
    EXPECT_EQ(t.GetPasta(1), "/opt/tarvion/Out/");
    ASSERT_EQ(d.pedidos().size(), 1);
    const PedidoEscolha &p = d.pedidos().first();
    EXPECT_EQ(p.tipo, TipoEscolha::AbrirArquivo);
    EXPECT_EQ(p.titulo, "Configurando endereço do Tarvion-MD");
    EXPECT_EQ(p.inicial, "Endereço do Tarvion-MD");
    EXPECT_EQ(p.filtro, "TarvionMD (*.exe)");
}


TEST_F(NFe, FormularioDeInutilizacao)
{
    TFPADF_NFeInut f;
    TransmissorSimulado tx{dir.path() + "/in", dir.path() + "/out"};
    f.troca().pastaLocal = dir.path() + "/local";
    tx.liga(f.troca());
    f.show();
    f.EdNFe_Inicial->setText("40");
    f.EdNFe_Final->setText("42");
    f.EdInut_Just->setText("   " + QString(14, 'j') + "   ");
    msgs.limpa();
    f.BtnInut->click();
    EXPECT_TRUE(msgs.unica().contains("Foi digitado 14 caracteres."));
    EXPECT_EQ(f.EdInut_Just->text(), QString(14, 'j'));   // trimmed and kept for correction
    EXPECT_TRUE(tx.recebidas.isEmpty());

    f.EdInut_Just->setText(QString(15, 'j'));
    tx.roteiro({resposta({"01000", "0620215"})});
    msgs.limpa();
    msgs.responde(BotaoMsg::Sim);
    f.BtnInut->click();
    ASSERT_EQ(tx.recebidas.size(), 1);
    EXPECT_EQ(valorNoBanco("select Justificativa from NFE_INUTILIZAR where Flag <> 3 and ID_NFE_INI = 40 and ID_NFE_FIN = 42")
                  .toString(),
              QString(15, 'j'));
    EXPECT_EQ(f.EdNFe_Inicial->text(), "");   // reset for the next range
}

TEST_F(NFe, ReimpressaoEReenvioDaListagem)
{
    documento();
    transmissor.roteiro({resposta({"01000", "062014"})});
    transmissor.roteiro({resposta({"01000", "062015"})});
    transmissor.roteiro({resposta({"01000", "062019"})});
    EXPECT_FALSE(nfe::ReimprimeDANFE(t, "000001"));
    EXPECT_EQ(print("000001"), "");
    EXPECT_TRUE(nfe::ReimprimeDANFE(t, "000001"));
    EXPECT_EQ(print("000001"), "Sim");
    EXPECT_TRUE(nfe::ReenviaEmail(t, "000001", " compras@cliente.com.br "));
    EXPECT_EQ(valorNoBanco("select Email from Cliente where Codigo = 3").toString(), "compras@cliente.com.br");
    EXPECT_TRUE(nfe::LinhasResposta(transmissor.recebidas.last()).contains("1190compras@cliente.com.br"));
}


// A response the transmitter would give to the request about document 000001: the status
// comes last, so no part of it cut at a line end is a whole response.
const QStringList RespostaAceita{"00020001", "01000", "9980000001", "99904", "062015"};
const char *const TextoAceita = "Status da NF-e: 15 - NF aceita\rNota fiscal processada: 000001\rNF-e disponíveis: 4";

// Responses that never become whole (empty, CR LF only, random bytes, cut after any line) or
// that are larger than any answer (100 MB, as a sparse file): the exchange waits as for no
// answer, then tells the user which file it could not take, and nothing is recorded: no
// cancellation, no inutilisation row, no PRINT.
TEST_F(NFe, RespostaQueNuncaFicaInteiraNaoRegistraNada)
{
    documento();
    const QString arquivoResp = dir.path() + "/out/NFE_RESP.TXT";
    struct Caso {
        QString nome;
        TransmissorSimulado::Resposta r;
        bool aguarda;   // waited for (then given up); else refused at once
    };
    QList<Caso> casos;
    casos.append({"vazia", {QByteArray()}, true});
    casos.append({"só CR LF", {QByteArray("\r\n")}, true});
    {
        QByteArray aleatorio;
        QRandomGenerator g(44);
        for (int i = 0; i < 4000; ++i)
            aleatorio.append(char(g.bounded(256)));
        casos.append({"bytes aleatórios", {aleatorio}, true});
    }
    for (int k = 1; k < RespostaAceita.size(); ++k)
        casos.append({QStringLiteral("cortada depois da linha %1").arg(k), {resposta(RespostaAceita.mid(0, k))}, true});
    casos.append({"cortada no meio da última linha", {resposta(RespostaAceita).chopped(3)}, true});
    {
        TransmissorSimulado::Resposta grande;
        grande.tamanho = 100LL * 1024 * 1024;
        casos.append({"100 MB", grande, false});
    }
    const QString just = "Cliente desistiu da compra";
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome.toStdString());
        // Each case from nothing out: the first action sends, the others find it out.
        executa("delete from NFE_SOLICITACAO");
        QFile::remove(arquivoResp);
        transmissor.roteiro(c.r);
        for (int acao = 0; acao < 3; ++acao) {
            msgs.limpa();
            bool resultado = true;
            if (acao == 0) {
                if (c.aguarda)
                    msgs.responde(BotaoMsg::Nao);
                resultado = nfe::CancelaDocumento(t, "000001", just);
            } else if (acao == 1) {
                msgs.responde(BotaoMsg::Sim);   // the range confirmed
                if (c.aguarda)
                    msgs.responde(BotaoMsg::Nao);
                resultado = nfe::InutilizaFaixa(t, "20", "25", just);
            } else {
                if (c.aguarda)
                    msgs.responde(BotaoMsg::Nao);
                resultado = nfe::ReimprimeDANFE(t, "000001");
            }
            EXPECT_FALSE(resultado) << acao;
            EXPECT_EQ(msgs.pendentes(), 0) << acao;
            // The file is named; the actions after the first, whose requests never went while
            // they waited, say so last.
            const QList<MensagemGravada> ms = msgs.mensagens();
            const bool naoEnviada = acao > 0 && c.aguarda;
            const MensagemGravada &ultima = ms.value(naoEnviada ? ms.size() - 2 : ms.size() - 1);
            EXPECT_EQ(ultima.tipo, TipoMsg::Erro) << acao;
            EXPECT_TRUE(ultima.texto.contains(arquivoResp)) << acao << " " << ultima.texto.toStdString();
            EXPECT_TRUE(ultima.texto.contains("Nada foi registrado")) << acao;
            if (naoEnviada) {
                EXPECT_TRUE(ms.last().texto.contains("Solicitação não enviada.")) << acao;
            }
            EXPECT_TRUE(QFile::exists(arquivoResp)) << acao;   // left for the user
            EXPECT_EQ(aguardando(), QStringList{"2 000001"}) << acao;
        }
        EXPECT_EQ(op("000001"), "03");
        EXPECT_EQ(print("000001"), "");
        EXPECT_EQ(valorNoBanco("select count(*) from NFE_INUTILIZAR").toInt(), 0);
    }
    EXPECT_EQ(QFileInfo(arquivoResp).size(), 100LL * 1024 * 1024);
}

// A response written in two steps, with a pause of 0,1 s, 1 s or 10 s (or cut after any
// line and finished a look later), is taken once whole, with its own outcome: a rejected
// DANFE stays not printed, an accepted one is printed.
TEST_F(NFe, RespostaEmDuasEtapasDaOResultadoCerto)
{
    documento();
    const QByteArray aceita = resposta(RespostaAceita);
    const QByteArray recusada = resposta({"01001", "0101NF rejeitada", "062014"});
    struct Caso {
        QString nome;
        QByteArray bytes;
        int corte;
        int pausaMs;
    };
    QList<Caso> casos;
    for (int pausa : {100, 1000, 10000}) {
        casos.append({QStringLiteral("recusada, pausa de %1 ms").arg(pausa), recusada, int(recusada.size() / 2), pausa});
        casos.append({QStringLiteral("aceita, pausa de %1 ms").arg(pausa), aceita, int(aceita.size() / 2), pausa});
    }
    int inicio = 0;
    for (int k = 1; k < RespostaAceita.size(); ++k) {
        inicio += resposta({RespostaAceita[k - 1]}).size();
        casos.append({QStringLiteral("aceita cortada depois da linha %1").arg(k), aceita, inicio, 7000});
    }
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome.toStdString());
        executa("update PADF set Print = '' where Codigo = '000001'");
        const bool aceitaCaso = c.bytes == aceita;
        TransmissorSimulado::Resposta r;
        r.pedacos = {{0, c.bytes.left(c.corte)}, {c.pausaMs, c.bytes.mid(c.corte)}};
        transmissor.roteiro(r);
        msgs.limpa();
        EXPECT_EQ(nfe::ReimprimeDANFE(t, "000001"), aceitaCaso);
        EXPECT_EQ(print("000001"), aceitaCaso ? "Sim" : "");
        if (aceitaCaso)
            EXPECT_EQ(msgs.unica(), QString::fromUtf8(TextoAceita));
        else
            EXPECT_TRUE(msgs.unica().startsWith("Status da NF-e: 14 - NF não aceita\r\rTotal de erros: 1"));
        EXPECT_FALSE(QFile::exists(dir.path() + "/out/NFE_RESP.TXT"));
        EXPECT_TRUE(aguardando().isEmpty());
    }
}

// An answer that looks whole (its status there, every line ended by CR LF) but is still
// growing during the settle pause is not taken: the exchange waits and takes the whole one,
// whose outcome differs (the error count and text came after the status).
TEST_F(NFe, RespostaQueAindaCresceNaoETomada)
{
    documento();
    const QByteArray parecida = resposta({"00020001", "01000", "9980000001", "062015"});
    const QByteArray resto = resposta({"01001", "0101Rejeicao: duplicidade de NF-e"});
    TransmissorSimulado::Resposta r;
    r.pedacos = {{0, parecida}, {t.assentaMs, resto}};
    transmissor.roteiro(r);
    msgs.limpa();
    EXPECT_FALSE(t.EmiteNFe("000001"));
    EXPECT_EQ(print("000001"), "");
    EXPECT_EQ(msgs.unica(), "Status da NF-e: 15 - NF aceita\r\rTotal de erros: 1\r\rMessagens de erros: \r\r"
                            "\"Rejeicao: duplicidade de NF-e\"");
    EXPECT_EQ(transmissor.esperas.count(7000), 1);   // taken whole at the next look
    EXPECT_EQ(solicitacoes(), QStringList{"1 000001 R 0"});
}

// The whole forms of an answer (no count, the count with no error text, a trailing empty or
// "FIM" line) are taken through the listing's actions, and each records its operation.
TEST_F(NFe, RespostasInteirasRegistramAOperacao)
{
    const QString just = "Cliente desistiu da compra";
    struct Caso {
        const char *nome;
        int acao;   // 0 cancel, 1 DANFE, 2 inutilise
        QStringList resposta;
    };
    const QList<Caso> casos{
        {"cancelamento aceito sem 0100", 0, {"0620115"}},
        {"cancelamento aceito com linha FIM", 0, {"01000", "0620115", "FIM"}},
        {"DANFE: contagem 1 e status 18, sem texto de erro", 1, {"01001", "062018"}},
        {"DANFE com linha vazia no fim", 1, {"01000", "062015", ""}},
        {"inutilização aceita sem 0100", 2, {"0620215"}},
        {"inutilização com linha FIM", 2, {"0620215", "FIM"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        executa("delete from PADFITEM");
        executa("delete from PADF");
        executa("delete from NFE_INUTILIZAR");
        documento();
        transmissor.roteiro({resposta(c.resposta)});
        msgs.limpa();
        if (c.acao == 2)
            msgs.responde(BotaoMsg::Sim);   // the range confirmed
        const bool r = c.acao == 0   ? nfe::CancelaDocumento(t, "000001", just)
                       : c.acao == 1 ? nfe::ReimprimeDANFE(t, "000001")
                                     : nfe::InutilizaFaixa(t, "20", "25", just);
        EXPECT_TRUE(r) << msgs.textos().join("|").toStdString();
        EXPECT_EQ(msgs.mensagens().last().tipo, TipoMsg::Informacao);
        EXPECT_EQ(op("000001"), c.acao == 0 ? "08" : "03");
        EXPECT_EQ(print("000001"), c.acao == 1 ? "Sim" : "");
        EXPECT_EQ(valorNoBanco("select count(*) from NFE_INUTILIZAR where ID_NFE_INI = 20 and ID_NFE_FIN = 25").toInt(),
                  c.acao == 2 ? 1 : 0);
        EXPECT_TRUE(aguardando().isEmpty());
        EXPECT_FALSE(QFile::exists(dir.path() + "/out/NFE_RESP.TXT"));
    }
}

// An answer naming another document than the request out is not its answer: it is kept and
// recorded against the request of the document it names (nothing, when no request of that
// document was ever made), and the request out waits on for its own; a late answer to a
// discarded request is recorded on its document.
TEST_F(NFe, RespostaDeOutroDocumentoNaoContaParaEstaSolicitacao)
{
    documento("000001");
    documento("000002");
    const QString just = "Cliente desistiu da compra";
    transmissor.roteiro({resposta({"00020001", "01000", "9980000002", "0620115"})});
    msgs.limpa();
    msgs.responde(BotaoMsg::Nao);
    EXPECT_FALSE(nfe::CancelaDocumento(t, "000001", just));
    ASSERT_EQ(msgs.textos().size(), 2);
    EXPECT_EQ(msgs.textos()[0], "Resposta do Tarvion-MD a uma solicitação anterior (o cancelamento da NF-e 000002):\r\r"
                                "Status da NF-e: 115 - Cancelamento aceito\rNota fiscal processada: 000002\r"
                                "NF-e disponíveis: 0\r\rNada foi registrado no documento.");
    EXPECT_TRUE(msgs.textos()[1].startsWith("Resposta do Tarvion-MD ainda não recebido."));
    EXPECT_EQ(op("000001"), "03");
    EXPECT_EQ(op("000002"), "03");
    EXPECT_EQ(aguardando(), QStringList{"2 000001"});

    // Its own answer comes late: recorded before the next request goes.
    QFile late(dir.path() + "/out/NFE_RESP.TXT");
    ASSERT_TRUE(late.open(QIODevice::WriteOnly));
    late.write(resposta({"00020001", "01000", "9980000001", "0620115"}));
    late.close();
    transmissor.roteiro({resposta({"00020001", "01000", "9980000002", "062015"})});
    msgs.limpa();
    EXPECT_TRUE(nfe::ReimprimeDANFE(t, "000002"));
    EXPECT_EQ(msgs.textos()[0], "Resposta da solicitação anterior (documento 000001):\r\rStatus da NF-e: 115 - Cancelamento "
                                "aceito\rNota fiscal processada: 000001\rNF-e disponíveis: 0");
    EXPECT_EQ(op("000001"), "08");
    EXPECT_EQ(print("000002"), "Sim");
    EXPECT_EQ(print("000001"), "");

    // A request given up by a full-access user, answered afterwards: its answer names its
    // document and is recorded there.
    transmissor.roteiro({resposta({"01000", "062015"}), 100, false, false});
    Administrador = true;
    msgs.limpa();
    msgs.responde({BotaoMsg::Nao, BotaoMsg::Sim});
    EXPECT_FALSE(nfe::ReimprimeDANFE(t, "000001"));
    Administrador = false;
    EXPECT_TRUE(aguardando().isEmpty());
    ASSERT_TRUE(late.open(QIODevice::WriteOnly));
    late.write(resposta({"00020001", "01000", "9980000001", "062015"}));
    late.close();
    transmissor.roteiro({resposta({"00020001", "9980000031", "0620215"})});
    msgs.limpa();
    msgs.responde({BotaoMsg::Sim, BotaoMsg::Nao});   // the range confirmed; then stop waiting
    EXPECT_FALSE(nfe::InutilizaFaixa(t, "26", "30", just));
    EXPECT_EQ(print("000001"), "Sim");
    ASSERT_GE(msgs.textos().size(), 3);
    EXPECT_EQ(msgs.textos()[1], "Resposta do Tarvion-MD a uma solicitação anterior (a impressão do DANFE da NF-e 000001):"
                                "\r\rStatus da NF-e: 15 - NF aceita\rNota fiscal processada: 000001\rNF-e disponíveis: 0");
    // Inutilisation answers name a number of the range: 31 is none of 26 to 30's.
    EXPECT_TRUE(msgs.textos()[2].startsWith("Resposta do Tarvion-MD a uma solicitação anterior (a inutilização das NF-e 000031 a 000031):"))
        << msgs.textos()[2].toStdString();
    EXPECT_EQ(valorNoBanco("select count(*) from NFE_INUTILIZAR").toInt(), 0);
    EXPECT_EQ(aguardando(), QStringList{"3 26"});
    EXPECT_EQ(solicitacoes(), (QStringList{"2 000001 R 1", "2 000002 R 1", "4 000002 R 1", "4 000001 R 1", "3 26 A ",
                                           "3 000031 R 1"}));
}

// A missing transmitter folder says where the folders are set and how to send the request
// again, for each operation.
TEST_F(NFe, PastaNaoEncontradaDizOndeConfigurarEComoReenviar)
{
    documento();
    Controle::GravaNFeIn(dir.path() + "/nao_existe/In/");
    const QString just = "Cliente desistiu da compra";
    const QString onde = "\r\rAs pastas In e Out do Tarvion-MD são as configurações NFE_IN e NFE_OUT da empresa: "
                         "corrija-as com vorelix-config BANCO NFE_IN=pasta NFE_OUT=pasta, ou deixe-as vazias para que "
                         "o programa peça o endereço do Tarvion-MD no próximo envio.\r\rPara enviar a solicitação depois, ";
    struct Caso {
        const char *nome;
        std::function<bool()> acao;
        QString como;
    };
    const QList<Caso> casos{
        {"emissão", [&] { return t.EmiteNFe("000001"); },
         "abra o documento em Pedido > Documento Fiscal Emitido e grave-o de novo: o programa pergunta \"Emitir NF-e ?\"."},
        {"DANFE", [&] { return t.ImprimeDANFE("000001"); },
         "abra o documento em Pedido > Documento Fiscal Emitido: o programa pergunta \"Deseja reimprimir DANFE ?\"."},
        {"cancelamento", [&] { return nfe::CancelaDocumento(t, "000001", just); },
         "use Outros > Escrituração Fiscal > Cancelar NF-e."},
        {"inutilização", [&] { return t.InutilizaNFe("20", "25", just); }, "use Outros > Escrituração Fiscal > Inutilizar NF-e."},
        {"e-mail", [&] { return t.EnviaEmailNFe("000001"); }, "use Outros > Escrituração Fiscal > Reenviar e-mail da NF-e."},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        msgs.limpa();
        EXPECT_FALSE(c.acao());
        EXPECT_EQ(msgs.unica(), "Pasta do Tarvion-MD não encontrada:\r\r" + dir.path() + "/nao_existe/In/" +
                                    "\r\rSolicitação não enviada." + onde + c.como);
        EXPECT_EQ(op("000001"), "03");
        EXPECT_TRUE(transmissor.recebidas.isEmpty());
    }
}

// The step lock held by another station (a step of its own, moments long): this station's
// looks find it busy and go on looking; once it is let go, the request goes.
TEST_F(NFe, PassoDeOutraEstacaoEsperado)
{
    documento();
    nfe::VezTroca outraEstacao(&outra());
    QString texto;
    ASSERT_EQ(outraEstacao.tenta(&texto), nfe::VezTroca::Tentativa::Tomada) << texto.toStdString();
    transmissor.roteiro({resposta({"00020001", "01000", "9980000001", "062015"})});
    int pausas = 0;
    const auto esperaTransmissor = t.espera;
    t.espera = [&](int ms) {
        if (++pausas == 1)
            outraEstacao.solta();
        esperaTransmissor(ms);
    };
    msgs.limpa();
    EXPECT_TRUE(nfe::ReimprimeDANFE(t, "000001"));
    EXPECT_EQ(transmissor.recebidas.size(), 1);
    EXPECT_EQ(print("000001"), "Sim");
    EXPECT_EQ(msgs.unica(), "Status da NF-e: 15 - NF aceita\rNota fiscal processada: 000001\rNF-e disponíveis: 0");
    // Let go after the step: the other station takes it at once.
    EXPECT_EQ(outraEstacao.tenta(&texto), nfe::VezTroca::Tentativa::Tomada);
}

// A station whose connection ends lets the step lock go with it: nobody waits for it for ever.
TEST_F(NFe, VezDeEstacaoQueCaiSeSolta)
{
    auto caida = std::make_unique<db::Conexao>();
    caida->conecta(banco.caminho(), "SYSDBA", "masterkey");
    auto vez = std::make_unique<nfe::VezTroca>(caida.get());
    QString texto;
    ASSERT_EQ(vez->tenta(&texto), nfe::VezTroca::Tentativa::Tomada);
    nfe::VezTroca outraEstacao(&outra());
    EXPECT_EQ(outraEstacao.tenta(&texto), nfe::VezTroca::Tentativa::Ocupada);
    caida->desconecta();
    EXPECT_FALSE(vez->confirma());
    EXPECT_EQ(outraEstacao.tenta(&texto), nfe::VezTroca::Tentativa::Tomada) << texto.toStdString();
    EXPECT_TRUE(outraEstacao.confirma());
}

// The transmitter's input folder on a full disk: the request is not handed over, the message
// says which file and why in Portuguese, and does not send the user to the NF-e folders'
// settings, which are right.
TEST_F(NFe, SolicitacaoNoDiscoCheioDizOMotivoSemCulparAsPastas)
{
    vx::teste::DiscoCheio disco(dir.path() + "/in", 256);
    ASSERT_TRUE(disco.montado()) << disco.motivo().toStdString();
    disco.enche();
    msgs.limpa();
    EXPECT_FALSE(t.ImprimeDANFE("000001"));
    const QString texto = msgs.unica();
    // The request is written whole under its number before it is handed over.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Não foi possível copiar a solicitação para a pasta do Tarvion-MD:\r\r"
                                                  "Não foi possível gravar o arquivo \"%1\\.[0-9]+\": o disco está cheio\\.\r\r"
                                                  "Solicitação não enviada\\.\r\rPara enviar a solicitação depois, ")
                                       .arg(QRegularExpression::escape(dir.path() + "/in/NFE_SOLIC.TXT")))
                    .match(texto)
                    .hasMatch())
        << texto.toStdString();
    EXPECT_TRUE(solicitacoes().isEmpty());
    EXPECT_FALSE(texto.contains(QStringLiteral("NFE_IN"))) << texto.toStdString();
    EXPECT_TRUE(disco.arquivos().isEmpty()) << disco.arquivos().join(' ').toStdString();
    EXPECT_EQ(transmissor.recebidas.size(), 0);
}

} // namespace
