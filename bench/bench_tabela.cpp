// Deleting a sales price table of 3,000 items: item by item through the data module's
// dataset (each delete marks its row and commits on its own, as the form once did) beside
// the one transaction of the two set-based statements the form uses now.
//
// The database is created with synchronous writes off (see bench_dados.cpp); with them on,
// the item-by-item delete also waits for the disk at each of its 3,000 commits (run with
// VX_BENCH_SINCRONO set to measure that).

#include "catalogue/tabela_regras.h"
#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/modulos/modulos.h"
#include "core/modulos/tfmodulepa2.h"
#include "core/schema/catalogo.h"
#include "core/usecundaria_dados.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>

using namespace vx;
using namespace vx::db;

namespace {

constexpr int ITENS = 3000;

struct BancoSistema
{
    QTemporaryDir dir;
    QString caminho;

    BancoSistema()
    {
        caminho = dir.filePath(QStringLiteral("sistema.fdb"));
        Conexao::criaBanco(caminho, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"), std::getenv("VX_BENCH_SINCRONO") == nullptr ? false : true);
        Conexao con;
        con.conecta(caminho, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        for (const QString &comando : vx::schema::Ddl())
            con.executa(comando);
        con.desconecta();
        CriaModulos();
        FModule->Conecta(caminho, QStringLiteral("masterkey"));
        UsuarioAtual = QStringLiteral("BENCH");
    }
    ~BancoSistema() { DestroiModulos(); }
};

BancoSistema &banco()
{
    static BancoSistema b;
    return b;
}

Conexao &conexao()
{
    return *FModulePA2->conexao();
}

// A table of ITENS items; its code.
int tabelaNova()
{
    conexao().executa(QStringLiteral("insert into PATABELA (DESCR, FLAG, UDHUM) values ('BENCH', 1, 'U')"));
    const int codigo = conexao().valor(QStringLiteral("select max(CODIGO) from PATABELA")).toInt();
    conexao().executa(QStringLiteral("execute block (T integer = ?, N integer = ?) as declare i integer = 0; begin "
                                     "while (i < N) do begin "
                                     "insert into PATABELAITEM (CODTABELA, CODPROD, CODCOR, CODTIPO, VRVENDA, FLAG) "
                                     "values (:T, 'P' || :i, '001', '1', 10, 1); i = i + 1; end end"),
                      {codigo, ITENS});
    return codigo;
}

std::map<std::string, double> g_segundos;

void BM_ExcluiItemAItem(benchmark::State &state)
{
    banco();
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const int codigo = tabelaNova();
        DataSet *itens = FModulePA2->IBDSTabelaItem;
        itens->close();
        itens->setSql(QStringLiteral("select * from PATabelaItem where Flag <> 3 and CodTabela = %1").arg(codigo));
        itens->open();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        while (!itens->isEmpty()) {
            itens->first();
            itens->deleteRecord();
        }
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        itens->close();
    }
    g_segundos["item"] = total / double(state.iterations());
}

void BM_ExcluiNumaTransacao(benchmark::State &state)
{
    banco();
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const int codigo = tabelaNova();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        const ResultadoRegraCom<int> r = tabela::ExcluiTabela(conexao(), codigo, QStringLiteral("U"), 1);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (r.valor != ITENS)
            state.SkipWithError("itens não excluídos");
    }
    g_segundos["conjunto"] = total / double(state.iterations());
}

} // namespace

BENCHMARK(BM_ExcluiItemAItem)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExcluiNumaTransacao)->Iterations(5)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_segundos.count("item") && g_segundos.count("conjunto") && g_segundos["conjunto"] > 0)
        std::printf("\n%d itens, um a um: %.1f ms; numa transação: %.1f ms; razão %.1fx\n", ITENS,
                    g_segundos["item"] * 1000, g_segundos["conjunto"] * 1000, g_segundos["item"] / g_segundos["conjunto"]);
    return 0;
}
