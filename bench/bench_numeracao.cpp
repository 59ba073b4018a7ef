// The numbering of the issued documents on a server, as the shop's stations reach it:
//
//  - the next number (what the document forms propose when they open) on a database with
//    K years of documents (K=1: 60,000 headers with 300,000 lines, 60,000 duplicatas and
//    40,000 other receivables; every count times K), beside the read of every number used
//    that it replaces;
//  - fiscal documents saved from order confirmations by N stations at once (N processes,
//    each its own connection), every station proposing the next number and saving, as fast
//    as it can: saves per second, the save's median and 95th percentile, the saves refused,
//    and of the part the stations take one at a time (from the numbering lock to the
//    commit) the commands sent and the time, the wait for the lock and the commit apart.
//
// The server is the test programs' private one (tests/support/servidor_teste.h) on a free
// loopback port, with its own folder; the databases are made here and handed to it.  Times
// are wall times; the processor time of the stations and of the server is given beside
// them.
//
//     bench_numeracao [-n RODADAS] [--k 1,10] [--estacoes 1,5,10,20] [--gravacoes M]
//                     [--congela 0,2,5]
//
// --congela: in each round one station stops (SIGSTOP: its program frozen, its machine still
// answering) in its first save before the K-th command after it asks for the numbering, one
// round for each K of the list, and wakes 150 s later; the others save on.  Printed for each
// K: the longest save of the others (the wait for the frozen station included), the saves
// refused, and what the frozen station was told when it woke.

#include "core/db/conexao.h"
#include "core/db/gravacao_conjunta.h"
#include "core/mensagens.h"
#include "core/modulos/modulos.h"
#include "core/modulos/tfmodule.h"
#include "core/relogio.h"
#include "core/schema/banco_novo.h"
#include "core/usecundaria_dados.h"
#include "fiscal_issued/df_conf.h"
#include "fiscal_issued/df_regras.h"
#include "fiscal_issued/dados_form_df.h"
#include "support/servidor_teste.h"

#include "estacoes_comum.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

using namespace vx;

namespace {

const QString Senha = QStringLiteral("masterkey");
// Orders with one confirmation each, for the saves; codes from here.
constexpr int PrimeiroPedido = 1000001;

using bancada::CpuMs;
using bancada::CpuMsDe;
using bancada::Mediana;
using bancada::Percentil;

class Respostas : public CanalMensagens
{
public:
    BotaoMsg mostra(TipoMsg, const QString &texto, const QList<BotaoMsg> &botoes) override
    {
        ultima = texto;
        if (botoes.contains(BotaoMsg::Nao))
            return BotaoMsg::Nao;
        return botoes.isEmpty() ? BotaoMsg::Ok : botoes.first();
    }
    QString ultima;
};

// ---------------------------------------------------------------------------------------
// The database

// Runs an execute block of inserts for i from a to b, committed.
void emBlocos(db::Conexao &c, qint64 total, const QString &corpo)
{
    const qint64 bloco = 50000;
    for (qint64 a = 1; a <= total; a += bloco) {
        const qint64 b = std::min(total, a + bloco - 1);
        c.executa(QStringLiteral("execute block as declare i integer; begin i = %1; while (i <= %2) do begin %3 "
                                 "i = i + 1; end end")
                      .arg(a)
                      .arg(b)
                      .arg(corpo));
    }
}

// A database of the system with K years of issued documents and the orders to save
// documents from; made locally, then handed to the server.
QString criaBanco(int k, int pedidos)
{
    QTemporaryDir pasta;
    pasta.setAutoRemove(false);
    const QString arquivo = QDir(pasta.path()).filePath(QStringLiteral("numeracao.fdb"));
    const auto t0 = std::chrono::steady_clock::now();
    schema::CriaBancoNovo(arquivo, Senha);
    db::Conexao c;
    c.conecta(arquivo, QStringLiteral("SYSDBA"), Senha);
    const qint64 docs = 60000LL * k;
    // Headers (a document in fifty deleted), five lines each, a duplicata each, the printed
    // forms' authorisations of every number and of the next ones.
    emBlocos(c, docs,
             QStringLiteral("insert into PADF (CODIGO, OPERACAO, MODELO, DTEMISSAO, CODCLIENTE, CLIENTE, VALOR, UTIL, PRINT, "
                            "FLAG) values (lpad(:i, 7, '0'), '03', '01', dateadd(mod(:i, 365) day to date '2023-01-01'), "
                            "1, 'CLIENTE', 1000, 'Sim', 'Sim', iif(mod(:i, 50) = 0, 3, 1)); "
                            "insert into PADFITEM (CODDF, CODPROD, CODCOR, CODTIPO, QUANT, VRLIQ, FLAG) "
                            "select lpad(:i, 7, '0'), 'P' || r, '001', '001', 2, 100, 1 from (select 1 r from rdb$database "
                            "union all select 2 from rdb$database union all select 3 from rdb$database "
                            "union all select 4 from rdb$database union all select 5 from rdb$database); "
                            "insert into REC (CODIGO, CODVINC, TIPO, DTDOC, VALOR, FLAG) values (lpad(:i, 7, '0') || '/1', "
                            "lpad(:i, 7, '0'), 'Duplicata', date '2023-01-01', 1000, 1); "
                            "insert into AIDF (CODDF, SERIE, SERIENUM, FLAG) values (lpad(:i, 7, '0'), 'A', :i, 1);"));
    emBlocos(c, 40000LL * k,
             QStringLiteral("insert into REC (CODIGO, CODVINC, TIPO, DTDOC, VALOR, FLAG) values ('B' || :i, 8000000 + :i, "
                            "'Boleto', date '2023-01-01', 100, 1);"));
    emBlocos(c, 20000,
             QStringLiteral("insert into AIDF (CODDF, SERIE, SERIENUM, FLAG) values (lpad(:i + %1, 7, '0'), 'A', :i, 1);")
                 .arg(docs));
    // The company, the client, the stock, the CFOP, the settings.
    c.executa(QStringLiteral("update CONTROLE set DFECODIGO = 7, DFEDEC = 2, DFEQTDUP = 6, DFEQTITEM = 20, NFE_USE = 'Não', "
                             "DIEFREGIME = '01', CFOPDESCR = 'Não', QTPARC = 3, PARCP = 30, PARCR = 30, TXPERM = 3"));
    c.executa(QStringLiteral("update EMPRESA set UF = 'CE'"));
    c.executa(QStringLiteral("update CFOP set Util = 'Sim', AliqPJ = 17, AliqPF = 12 where Codigo = '5.101'"));
    c.executa(QStringLiteral("insert into CLIENTE (CODIGO, NOME, ENDER, BAIRRO, CIDADE, UF, CEP, PJ, CNPJ, CGF, SIMPLES, FLAG) "
                             "values (1, 'CALCADOS DO CLIENTE LTDA', 'RUA A, 10', 'CENTRO', 'FORTALEZA', 'CE', '60.000-000', "
                             "'Sim', '12.345.678/0001-95', '06.123.456-7', 'Não', 1)"));
    for (int p = 1; p <= 5; ++p)
        c.executa(QStringLiteral("insert into PAESTOQUE (CODPROD, PROD, DESCR1, CODCOR, CODTIPO, UNID, CF, PESOBRUTO, PESOLIQ, "
                                 "GRADE, FLAG) values (?, ?, 'COURO', '001', '001', 'PR', '6403', 0.5, 0.5, 'Não', 1)"),
                  {QStringLiteral("P%1").arg(p), QStringLiteral("SAPATO P%1").arg(p)});
    // Orders with one confirmation of five items each.
    emBlocos(c, pedidos,
             QStringLiteral("insert into PAPED (CODIGO, DTPEDIDO, GRADE, CODCLIENTE, CLIENTE, PJ, VRBRUTO, VRLIQ, FLAG) "
                            "values (%1 + :i - 1, date '2024-05-17', 'Não', 1, 'CLIENTE', 'Sim', 500, 500, 1); "
                            "insert into PAPEDC (ID, CODIGO, CODPED, DTCONF, VRBRUTO, VRLIQ, FLAG) values (:i, '01', "
                            "%1 + :i - 1, date '2024-05-17', 500, 500, 1); "
                            "insert into PAPEDITEMC (ID_CONF, CODCONF, CODPED, CODPROD, PROD, GRADE, CODCOR, CODTIPO, QT1, "
                            "UNID, VRBRUTO, VRLIQ, FLAG) select :i, '01', %1 + :i - 1, 'P' || r, 'SAPATO', 'G1', '001', '001', "
                            "2, 'PR', 50, 50, 1 from (select 1 r from rdb$database union all select 2 from rdb$database "
                            "union all select 3 from rdb$database union all select 4 from rdb$database "
                            "union all select 5 from rdb$database);")
                 .arg(PrimeiroPedido));
    c.executa(QStringLiteral("execute block as declare n varchar(63); begin "
                             "for select rdb$index_name from rdb$indices where coalesce(rdb$system_flag, 0) = 0 into :n do "
                             "execute statement 'set statistics index ' || :n; end"));
    c.desconecta();
    std::fprintf(stderr, "K=%d: banco feito em %.0f s\n", k,
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    const QString noServidor =
        teste::ServidorTeste::instancia().entregaBanco(arquivo, QStringLiteral("numeracao-k%1.fdb").arg(k));
    QDir(pasta.path()).removeRecursively();
    return noServidor;
}

// The number as it was read before the indexes: every number used, the highest found here.
QString proximoLendoTudo(db::Conexao &c)
{
    qint64 maior = 0;
    for (const QVariantList &l :
         c.linhas(QStringLiteral("select Codigo from PADF where Flag <> 3 or (Print = 'Sim' and cast(? as varchar(3)) = 'Sim') "
                                 "union select CodDF from PADFItem where Flag <> 3 "
                                 "union select CodVinc from Rec where Flag <> 3 and Tipo = 'Duplicata'"),
                  {QStringLiteral("Não")})) {
        bool ok = false;
        const qint64 n = l.value(0).toString().trimmed().toLongLong(&ok);
        if (ok && n > maior)
            maior = n;
    }
    return QString::number(maior + 1);
}

// ---------------------------------------------------------------------------------------
// A station: saves the documents of its orders, one after the other, when told to start.

df::DadosDFConf dadosForm(const QString &numero)
{
    return teste::DadosFormDF(numero, QDate(2024, 5, 17));
}

int estacao(int argc, char **argv)
{
    if (argc != 7 && argc != 8)
        return 2;
    // congela=K: the first save stops before the K-th command after the numbering is asked for.
    const int congelaEm = argc == 8 && !std::strncmp(argv[7], "congela=", 8) ? std::atoi(argv[7] + 8) : -1;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString endereco = QString::fromLocal8Bit(argv[2]);
    const QString usuario = QString::fromLocal8Bit(argv[3]);
    const QString senha = QString::fromLocal8Bit(argv[4]);
    const int primeiro = std::atoi(argv[5]);
    const int quantos = std::atoi(argv[6]);
    Respostas respostas;
    InstalaCanalMensagens(&respostas);
    CriaModulos();
    FModule->Conecta(endereco, usuario, senha);
    UsuarioAtual = QStringLiteral("BENCH");
    // Built once: a local moment made from its parts reads the time zone each time.
    const QDateTime momento(QDate(2024, 5, 17), QTime(10, 0));
    InstalaRelogio([momento] { return momento; });
    (void)df::Decimais();
    if (!bancada::EsperaLargada())
        return 1;
    // The commands each save sends to the server, and those from the numbering lock to the
    // commit (the part of the save that the stations take one at a time).
    int comandos = 0;
    int armadoEm = -1;   // the command count at which this station stops, once
    db::InstalaAntesDoComando([&comandos, &armadoEm] {
        if (armadoEm >= 0 && comandos >= armadoEm) {
            armadoEm = -1;
            std::printf("congelada\n");
            bancada::Congela(150);
        }
        ++comandos;
    });
    const double cpu0 = CpuMs();
    for (int i = 0; i < quantos; ++i) {
        const QString pedido = QString::number(primeiro + i);
        QElapsedTimer t;
        t.start();
        df::DadosDFConf d = dadosForm(df::ProximoNumero());
        respostas.ultima.clear();
        df::GanchosDFConf ganchos;
        int antesDaTrava = -1;
        QElapsedTimer naTrava;
        ganchos.aposEscrita = [&] {
            antesDaTrava = comandos;
            naTrava.start();
            if (i == 0 && congelaEm >= 0)
                armadoEm = comandos + congelaEm;
        };
        QElapsedTimer confirmando;
        ganchos.aposReserva = [&] { confirmando.start(); };
        const int comandos0 = comandos;
        ResultadoRegra r;
        try {
            r = df::GravaDFConf(d, pedido, QStringLiteral("01"), {}, nullptr, ganchos);
        } catch (const std::exception &e) {
            // What the program's error handler would show (a connection lost mid-save).
            r = ResultadoRegra::recusa(QString::fromUtf8(e.what()));
        }
        armadoEm = -1;
        MostraResultado(r);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        const double msTrava = naTrava.isValid() ? double(naTrava.nsecsElapsed()) / 1e6 : 0;
        const double msCommit = confirmando.isValid() ? double(confirmando.nsecsElapsed()) / 1e6 : 0;
        const char *desfecho = r.feito() ? "gravado" : r == ResultadoRegra::Conflito ? "conflito" : "recusado";
        std::printf("gravacao %.2f %s %s %d %d %.2f %.2f\n", ms, desfecho, qPrintable(d.numero), comandos - comandos0,
                    antesDaTrava < 0 ? -1 : comandos - antesDaTrava, msTrava, msCommit);
        if (!r.feito())
            std::fprintf(stderr, "estação: %s %s\n", desfecho,
                         qPrintable(respostas.ultima.replace(QLatin1Char('\r'), QLatin1Char(' '))));
        if (!r.feito() && !FModule->conexao()->conectado()) {
            std::printf("acordou %s\n", qPrintable(respostas.ultima.replace(QLatin1Char('\r'), QLatin1Char(' ')).left(120)));
            FModule->conexao()->reconecta();
        }
    }
    std::printf("cpu %.1f\n", CpuMs() - cpu0);
    std::fflush(stdout);
    DestroiModulos();
    return 0;
}

// ---------------------------------------------------------------------------------------
// The parent

void medeProximo(const QString &endereco, int k, int rodadas)
{
    teste::ServidorTeste &s = teste::ServidorTeste::instancia();
    FModule->Conecta(endereco, s.usuario(), s.senha());
    (void)df::ProximoNumero();   // statements prepared, settings read
    std::vector<double> wall, cpu, servidor;
    QString numero;
    for (int i = 0; i < rodadas; ++i) {
        const double c0 = CpuMs(), s0 = CpuMsDe(s.pid());
        QElapsedTimer t;
        t.start();
        numero = df::ProximoNumero();
        wall.push_back(double(t.nsecsElapsed()) / 1e6);
        cpu.push_back(CpuMs() - c0);
        servidor.push_back(CpuMsDe(s.pid()) - s0);
    }
    std::printf("| K=%d | next number (indexes) | %s | %.2f / %.2f ms | %.2f ms | %.1f ms |\n", k, qPrintable(numero),
                *std::min_element(wall.begin(), wall.end()), Mediana(wall), Mediana(cpu), Mediana(servidor));
    std::vector<double> wallT, cpuT, servT;
    const int lentas = std::max(1, std::min(3, rodadas));
    for (int i = 0; i < lentas; ++i) {
        const double c0 = CpuMs(), s0 = CpuMsDe(s.pid());
        QElapsedTimer t;
        t.start();
        numero = proximoLendoTudo(*FModule->conexao());
        wallT.push_back(double(t.nsecsElapsed()) / 1e6);
        cpuT.push_back(CpuMs() - c0);
        servT.push_back(CpuMsDe(s.pid()) - s0);
    }
    std::printf("| K=%d | every number read (before) | %s | %.0f / %.0f ms | %.0f ms | %.0f ms |\n", k, qPrintable(numero),
                *std::min_element(wallT.begin(), wallT.end()), Mediana(wallT), Mediana(cpuT), Mediana(servT));
    std::fflush(stdout);
    FModule->IBDbMaster->desconecta();
}

struct Rodada {
    double segundos = 0, cpuEstacoes = 0, cpuServidor = 0;
    std::vector<double> ms;
    int gravados = 0, recusados = 0;
    QStringList numeros;
    // per save: all its commands, those from the numbering lock to the commit, and how long
    // that took (waiting for the lock included)
    std::vector<double> comandos, sobATrava, msTrava, msCommit;
    // With a station frozen (station 1): the others' longest save, whether it stopped, and
    // what it was told when it woke.
    double maisLongaOutras = 0;
    bool congelou = false;
    QString acordou;
};

Rodada rodaEstacoes(const char *programa, const QString &endereco, int n, int gravacoes, int &proximoPedido,
                    int congelaEm = -1)
{
    teste::ServidorTeste &s = teste::ServidorTeste::instancia();
    const int primeiro = proximoPedido;
    proximoPedido += n * gravacoes;
    const bancada::Largada l = bancada::LargaEstacoes(
        programa, n,
        [&](int i) {
            QStringList a{QStringLiteral("--estacao"), endereco, s.usuario(), s.senha(),
                          QString::number(primeiro + i * gravacoes), QString::number(gravacoes)};
            if (i == 0 && congelaEm >= 0)
                a << QStringLiteral("congela=%1").arg(congelaEm);
            return a;
        },
        s.pid(), 60000);
    Rodada r;
    r.segundos = l.segundos;
    r.cpuServidor = l.cpuServidor;
    for (size_t e = 0; e < l.linhas.size(); ++e) {
        for (const QByteArray &linha : l.linhas[e]) {
            const QList<QByteArray> c = linha.trimmed().split(' ');
            if (c.value(0) == "congelada")
                r.congelou = true;
            if (c.value(0) == "acordou")
                r.acordou = QString::fromUtf8(linha.trimmed().mid(8));
            if (c.value(0) == "gravacao" && e > 0)
                r.maisLongaOutras = std::max(r.maisLongaOutras, c.value(1).toDouble());
            if (c.value(0) == "gravacao") {
                r.ms.push_back(c.value(1).toDouble());
                r.comandos.push_back(c.value(4).toDouble());
                r.sobATrava.push_back(c.value(5).toDouble());
                r.msTrava.push_back(c.value(6).toDouble());
                r.msCommit.push_back(c.value(7).toDouble());
                if (c.value(2) == "gravado") {
                    ++r.gravados;
                    r.numeros << QString::fromLatin1(c.value(3));
                } else {
                    ++r.recusados;
                }
            } else if (c.value(0) == "cpu") {
                r.cpuEstacoes += c.value(1).toDouble();
            }
        }
    }
    return r;
}

// One round for each moment of `congela`: n stations saving, station 1 frozen in its first
// save (see the top of the file).  1 when a number was given twice or skipped.
int paiCongelando(const char *programa, const QList<int> &congela, int n, int gravacoes)
{
    teste::ServidorTeste &s = teste::ServidorTeste::instancia();
    const QString banco = criaBanco(1, int(congela.size()) * n * gravacoes);
    std::printf("| stops before command | stopped | others' longest save | saves (refused) | told on waking |\n"
                "|---|---|---|---|---|\n");
    std::fflush(stdout);
    int proximoPedido = PrimeiroPedido;
    QList<qint64> nums;
    for (int k : congela) {
        const Rodada r = rodaEstacoes(programa, s.endereco(banco), n, gravacoes, proximoPedido, k);
        for (const QString &t : r.numeros)
            nums << t.toLongLong();
        std::printf("| %d | %s | %.1f s | %d (%d) | %s |\n", k, r.congelou ? "yes" : "no", r.maisLongaOutras / 1000.0,
                    r.gravados, r.recusados, qPrintable(r.acordou.left(90)));
        std::fflush(stdout);
    }
    std::sort(nums.begin(), nums.end());
    bool seguidos = true;
    for (int i = 1; i < nums.size(); ++i)
        seguidos = seguidos && nums[i] == nums[i - 1] + 1;
    db::Conexao c;
    c.conecta(s.endereco(banco), s.usuario(), s.senha());
    const int cabecalhos = c.valor(QStringLiteral("select count(*) from PADF where Flag <> 3 and Codigo > '0060000'")).toInt();
    c.desconecta();
    std::printf("\n%lld numbers given, %s; %d documents stored for them\n", qint64(nums.size()),
                seguidos ? "each once and consecutive" : "NOT CONSECUTIVE OR REPEATED", cabecalhos);
    DestroiModulos();
    QFile::remove(banco);
    return seguidos && cabecalhos == nums.size() ? 0 : 1;
}

int pai(int argc, char **argv)
{
    int rodadas = 3, gravacoes = 10;
    QList<int> ks{1, 10}, estacoes{1, 5, 10, 20}, congela;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "-n"))
            rodadas = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--k"))
            ks = bancada::ListaNumeros(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--estacoes"))
            estacoes = bancada::ListaNumeros(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--gravacoes"))
            gravacoes = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--congela"))
            congela = bancada::ListaNumeros(argv[i + 1]);
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Respostas respostas;
    InstalaCanalMensagens(&respostas);
    teste::ServidorTeste &s = teste::ServidorTeste::instancia();
    if (!s.disponivel()) {
        std::fprintf(stderr, "servidor indisponível: %s\n", qPrintable(s.motivo()));
        return 1;
    }
    CriaModulos();
    UsuarioAtual = QStringLiteral("BENCH");
    if (!congela.isEmpty())
        return paiCongelando(argv[0], congela, estacoes.value(0, 3), gravacoes);
    int total = 0;
    for (int n : estacoes)
        total += n * gravacoes * rodadas;
    std::printf("| database | measure | number | wall min / median | client CPU (median) | server CPU (median) |\n"
                "|---|---|---|---|---|---|\n");
    QString bancoK1;
    for (int k : ks) {
        const QString banco = criaBanco(k, k == ks.first() ? total : 0);
        if (banco.isEmpty()) {
            std::fprintf(stderr, "não foi possível entregar o banco ao servidor\n");
            return 1;
        }
        medeProximo(s.endereco(banco), k, std::max(rodadas, 31));
        if (k == ks.first())
            bancoK1 = banco;
        else
            QFile::remove(banco);
    }
    std::printf("\nSaves at K=%d, %d per station per round, %d rounds:\n\n"
                "| stations | saves/s min / median | save median | save p95 | refused | stations CPU / save | server CPU / "
                "save | commands / save (median) | under the lock (median / max) | lock to commit, median (wait included) | commit, median |\n"
                "|---|---|---|---|---|---|---|---|---|---|---|\n",
                ks.first(), gravacoes, rodadas);
    std::fflush(stdout);
    int proximoPedido = PrimeiroPedido;
    QStringList todos;
    for (int n : estacoes) {
        std::vector<double> porSegundo, ms, cpuE, cpuS, comandos, sobATrava, msTrava, msCommit;
        int recusados = 0;
        for (int r = 0; r < rodadas; ++r) {
            const Rodada rr = rodaEstacoes(argv[0], s.endereco(bancoK1), n, gravacoes, proximoPedido);
            porSegundo.push_back(rr.gravados / rr.segundos);
            ms.insert(ms.end(), rr.ms.begin(), rr.ms.end());
            comandos.insert(comandos.end(), rr.comandos.begin(), rr.comandos.end());
            sobATrava.insert(sobATrava.end(), rr.sobATrava.begin(), rr.sobATrava.end());
            msTrava.insert(msTrava.end(), rr.msTrava.begin(), rr.msTrava.end());
            msCommit.insert(msCommit.end(), rr.msCommit.begin(), rr.msCommit.end());
            recusados += rr.recusados;
            cpuE.push_back(rr.cpuEstacoes / std::max(1, rr.gravados));
            cpuS.push_back(rr.cpuServidor / std::max(1, rr.gravados));
            todos << rr.numeros;
        }
        std::printf("| %d | %.1f / %.1f | %.0f ms | %.0f ms | %d of %d | %.0f ms | %.0f ms | %.0f | %.0f / %.0f | %.1f ms | %.1f ms |\n", n,
                    *std::min_element(porSegundo.begin(), porSegundo.end()), Mediana(porSegundo), Mediana(ms),
                    Percentil(ms, 0.95), recusados, int(ms.size()), Mediana(cpuE), Mediana(cpuS), Mediana(comandos),
                    Mediana(sobATrava), sobATrava.empty() ? 0.0 : *std::max_element(sobATrava.begin(), sobATrava.end()),
                    Mediana(msTrava), Mediana(msCommit));
        std::fflush(stdout);
    }
    // Every number once, consecutive.
    QList<qint64> nums;
    for (const QString &t : todos)
        nums << t.toLongLong();
    std::sort(nums.begin(), nums.end());
    bool seguidos = true;
    for (int i = 1; i < nums.size(); ++i)
        seguidos = seguidos && nums[i] == nums[i - 1] + 1;
    std::printf("\n%lld numbers given, %s\n", qint64(nums.size()),
                seguidos ? "each once and consecutive" : "NOT CONSECUTIVE OR REPEATED");
    DestroiModulos();
    QFile::remove(bancoK1);
    return seguidos ? 0 : 1;
}

} // namespace

// --segura / --toma ENDERECO USUARIO SENHA: one station of bench/mede_estacao_silenciosa.sh.
// --segura takes the numbering as a save does (db::GravacaoConjunta, df::BloqueiaNumeracao),
// writes half a document, prints "segurando" and runs its event loop (renewing its hold)
// until it is stopped or its connection is found gone; --toma asks for the numbering as a
// save does, again after each refusal as a user does, and prints "tomada SEGUNDOS".
int estacaoDoScript(int argc, char **argv)
{
    if (argc != 5)
        return 2;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Respostas respostas;
    InstalaCanalMensagens(&respostas);
    CriaModulos();
    db::Conexao *c = FModule->conexao();
    FModule->Conecta(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]));
    const bool segura = !std::strcmp(argv[1], "--segura");
    UsuarioAtual = segura ? QStringLiteral("SEGURA") : QStringLiteral("TOMA");
    QElapsedTimer t;
    t.start();
    for (;;) {
        db::GravacaoConjunta g(c, db::GravacaoConjunta::Leitura::Confirmada);
        const auto tomada = df::BloqueiaNumeracao(g);
        if (!tomada.feito()) {
            QString recusa = tomada.mensagem;
            std::fprintf(stderr, "recusada: %s\n", qPrintable(recusa.replace(QLatin1Char('\r'), QLatin1Char(' '))));
            continue;
        }
        if (!segura) {
            std::printf("tomada %.1f\n", double(t.nsecsElapsed()) / 1e9);
            break;
        }
        g.executa(QStringLiteral("insert into PADF (CODIGO, CLIENTE, FLAG) values ('000001', 'METADE', 1)"));
        std::printf("segurando\n");
        std::fflush(stdout);
        QTimer confere;
        QObject::connect(&confere, &QTimer::timeout, &app, [c, &app] {
            if (!c->confere())
                app.quit();
        });
        confere.start(1000);
        app.exec();
        std::printf("acordou sem conexao\n");
        break;
    }
    std::fflush(stdout);
    DestroiModulos();
    return 0;
}

int main(int argc, char **argv)
{
    if (argc > 1 && !std::strcmp(argv[1], "--estacao"))
        return estacao(argc, argv);
    if (argc > 1 && (!std::strcmp(argv[1], "--segura") || !std::strcmp(argv[1], "--toma")))
        return estacaoDoScript(argc, argv);
    return pai(argc, argv);
}
