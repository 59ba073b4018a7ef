// The client lookup list on a database of 100,000 clients (two thirds natural persons):
// an empty search as the list runs it (the rows the grid shows first, with the columns
// sized), beside a raw "select first 100" of the same columns in name order through the
// client library; and the memory the search adds.  The plan of the list's select is
// printed: an order by an indexed name must not sort.
//
// At the end the ratio list / raw, the growth of the resident memory and whether the plan
// sorts are printed.  An in-memory table filled against its index order is timed too.

#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/db/fb_interno.h"
#include "core/db/tabela_memoria.h"
#include "core/db/transacao.h"
#include "core/modulos/modulos.h"
#include "core/modulos/tfmodule.h"
#include "core/modulos/tfmodulepa.h"
#include "core/schema/banco_novo.h"
#include "parties/loc/tfclloc.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>

using namespace vx;
using namespace vx::db;
using namespace Firebird;

namespace {

constexpr int CLIENTES = 100000;
const QString SENHA = QStringLiteral("masterkey");

std::map<std::string, double> segundos;
double crescimentoMb = -1;
std::string plano;

// Resident memory of the process, in kB.
long rssKb()
{
    std::ifstream f("/proc/self/status");
    std::string linha;
    while (std::getline(f, linha))
        if (linha.rfind("VmRSS:", 0) == 0)
            return std::stol(linha.substr(6));
    return 0;
}

struct Banco
{
    QTemporaryDir dir;
    QString caminho;

    Banco()
    {
        caminho = dir.filePath(QStringLiteral("clientes.fdb"));
        schema::CriaBancoNovo(caminho, SENHA, [](Conexao &c) {
            c.executa(QStringLiteral(
                "execute block as declare i integer = 1; begin while (i <= %1) do begin "
                "insert into CLIENTE (CODIGO, NOME, ENDER, COMP, BAIRRO, CIDADE, UF, CEP, FONE, FAX, OBS, "
                "CODVEND, VEND, LIMITE, PJ, CPF, EMAIL, FLAG) values (:i, "
                "'CLIENTE ' || (mod(:i * 7919, %1)) || ' DA SILVA CALCADOS', 'RUA ' || mod(:i, 977) || ', ' || :i, "
                "'SALA ' || mod(:i, 30), 'BAIRRO ' || mod(:i, 200), 'JUAZEIRO DO NORTE', 'CE', '63000-000', "
                "'(88) 3511-0000', '', 'OBSERVACAO DO CLIENTE ' || :i, mod(:i, 20), 'VENDEDOR ' || mod(:i, 20), "
                "1000.50, iif(mod(:i, 3) = 0, 'Sim', 'Não'), '123.456.789-09', 'cliente' || :i || '@exemplo.com.br', 1); "
                "i = i + 1; end end")
                          .arg(CLIENTES));
        });
    }
};

Banco &banco()
{
    static Banco b;
    return b;
}

// The columns the client list shows, and its conditions and order.
const QString COLUNAS = QStringLiteral(
    "CODIGO, NOME, ENDER, COMP, BAIRRO, CIDADE, UF, CEP, FONE, FAX, OBS, CODVEND, VEND, LIMITE, PJ");
const QString CONDICOES = QStringLiteral(
    "from Cliente where Flag <> 3 and PJ = 'Não' and upper(Nome) like cast(:BUSCA as varchar(250)) escape '\\' "
    "order by Nome");

void BM_SelectFirst100Bruto(benchmark::State &estado)
{
    Conexao con;
    con.conecta(banco().caminho, QStringLiteral("SYSDBA"), SENHA);
    Transacao t(&con);
    t.inicia();
    const QString sql = QStringLiteral("select first 100 ") + COLUNAS + QLatin1Char(' ')
                        + QString(CONDICOES).replace(QStringLiteral(":BUSCA"), QStringLiteral("?"));
    IStatement *st = interno::Prepara(con.anexo(), t.handle(), sql);
    interno::Mensagem entrada, saida;
    ThrowStatusWrapper &s = interno::StatusDaThread();
    entrada.prepara(st->getInputMetadata(&s), true);
    saida.prepara(st->getOutputMetadata(&s), false);
    t.commit();
    // Each run in a transaction of its own, as a query from any client runs (the list's
    // dataset starts its transaction when it opens and ends it when it closes).
    for (auto _ : estado) {
        t.inicia();
        entrada.define(0, QStringLiteral("%%"), con.anexo(), t.handle());
        IResultSet *rs = st->openCursor(&s, t.handle(), entrada.metadados(), entrada.buffer(), saida.metadados(), 0);
        int n = 0;
        while (rs->fetchNext(&s, saida.buffer()) == IStatus::RESULT_OK)
            ++n;
        rs->close(&s);
        benchmark::DoNotOptimize(n);
        estado.PauseTiming();   // as the list's close, outside the time
        t.rollback();
        estado.ResumeTiming();
    }
    st->free(&s);
}

void BM_ListaClientes(benchmark::State &estado)
{
    CriaModulos();
    FModule->Conecta(banco().caminho, SENHA);
    {
        TFClLoc lista;
        lista.PessoaJuridica = false;
        lista.resize(760, 420);
        lista.EdLoc->clear();
        DataSet *ds = FModulePA->IBDSCliente;
        // The plan of the list's select.
        {
            Transacao t(FModule->IBDbMaster);
            t.inicia();
            IStatement *st = interno::Prepara(FModule->IBDbMaster->anexo(), t.handle(), lista.sqlBusca().join(QLatin1Char('\n')).replace(QStringLiteral(":BUSCA"), QStringLiteral("?")));
            ThrowStatusWrapper &s = interno::StatusDaThread();
            plano = st->getPlan(&s, false);
            st->free(&s);
            t.commit();
        }
        const long antes = rssKb();
        long pico = antes;
        for (auto _ : estado) {
            lista.BtnBuscaClick();
            benchmark::DoNotOptimize(lista.DBGrid1->model()->rowCount());
            pico = std::max(pico, rssKb());
            estado.PauseTiming();
            ds->close();
            estado.ResumeTiming();
        }
        crescimentoMb = double(pico - antes) / 1024.0;
        estado.counters["crescimento_MB"] = crescimentoMb;
        estado.counters["linhas_lidas"] = FormLoc::LinhasPorLeitura;
    }
    DestroiModulos();
}

// The same search read whole with every column, as the list did before.
void BM_ListaClientesTudo(benchmark::State &estado)
{
    Conexao con;
    con.conecta(banco().caminho, QStringLiteral("SYSDBA"), SENHA);
    Transacao t(&con);
    DataSet ds(&con, &t, QStringLiteral("IBDSCliente"));
    ds.setSql(QStringLiteral("select * ") + CONDICOES);
    ds.setParametro(QStringLiteral("BUSCA"), QStringLiteral("%%"));
    const long antes = rssKb();
    long pico = antes;
    for (auto _ : estado) {
        ds.open();
        benchmark::DoNotOptimize(ds.linhasLidas());
        pico = std::max(pico, rssKb());
        ds.close();
    }
    estado.counters["crescimento_MB"] = double(pico - antes) / 1024.0;
}

// An in-memory table of 100,000 rows posted against its index order.
void BM_TabelaMemoriaOrdemInversa(benchmark::State &estado)
{
    for (auto _ : estado) {
        TabelaMemoria t(QStringLiteral("cdsBench"));
        t.adicionaCampo(QStringLiteral("N"), TipoCampo::Inteiro);
        t.adicionaCampo(QStringLiteral("NOME"), TipoCampo::Texto, 40);
        t.adicionaIndice(QStringLiteral("PorN"), QStringLiteral("N"));
        t.setIndiceAtivo(QStringLiteral("PorN"));
        t.cria();
        for (int n = int(estado.range(0)); n > 0; --n) {
            t.append();
            t.campo(QStringLiteral("N")).setAsInteger(n);
            t.campo(QStringLiteral("NOME")).setAsString(QStringLiteral("NOME %1").arg(n));
            t.post();
        }
        t.first();
        benchmark::DoNotOptimize(t.campo(QStringLiteral("N")).asInteger());
    }
    estado.SetComplexityN(estado.range(0));
}

class Relator : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                segundos[r.benchmark_name()] = r.real_accumulated_time / double(r.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

BENCHMARK(BM_SelectFirst100Bruto)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListaClientes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListaClientesTudo)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_TabelaMemoriaOrdemInversa)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Relator relator;
    benchmark::RunSpecifiedBenchmarks(&relator);
    benchmark::Shutdown();
    const double bruto = segundos["BM_SelectFirst100Bruto"];
    const double lista = segundos["BM_ListaClientes"];
    if (bruto > 0 && lista > 0)
        std::printf("lista / select first 100: %.2fx\n", lista / bruto);
    if (crescimentoMb >= 0)
        std::printf("crescimento da memoria na busca: %.1f MB\n", crescimentoMb);
    if (!plano.empty())
        std::printf("plano da busca:%s\nordena: %s\n", plano.c_str(), plano.find("SORT") != std::string::npos ? "sim" : "nao");
    return 0;
}
