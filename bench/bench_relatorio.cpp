// A 10,000-row list report laid out and written to PDF, beside a plain loop that formats
// the same rows as text lines into a file.  At the end the ratio of the two is printed.

#include "core/db/fontedados.h"
#include "reporting/fontes.h"
#include "reporting/formato.h"
#include "reporting/pintor.h"
#include "reporting/relatorio.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

using namespace vx;
using namespace vx::rel;

namespace {

constexpr int LINHAS = 10000;
const QString MOEDA = QStringLiteral("###,###,##0.00");

// Rows in memory, as an in-memory table gives them to a report.
class Linhas : public db::FonteDados
{
public:
    Linhas()
    {
        for (int i = 1; i <= LINHAS; ++i)
            linhas_.push_back({i, QStringLiteral("Cliente %1 Calçados e Bolsas Ltda").arg(i),
                               QStringLiteral("Fortaleza"), QStringLiteral("CE"), i * 17.31});
    }
    QString nomeFonte() const override { return QStringLiteral("CDSRelatorio"); }
    bool ativa() const override { return true; }
    void primeiro() override { atual_ = 0; }
    void proximo() override { ++atual_; }
    bool fimDados() const override { return atual_ >= int(linhas_.size()); }
    int quantidade() const override { return int(linhas_.size()); }
    int numeroRegistro() const override { return fimDados() ? 0 : atual_ + 1; }
    QStringList nomesCampos() const override { return campos_; }
    bool temCampo(const QString &nome) const override { return indice(nome) >= 0; }
    QVariant valorCampo(const QString &nome) const override
    {
        const int i = indice(nome);
        return i < 0 || fimDados() ? QVariant() : linhas_[atual_][i];
    }
    QString textoCampo(const QString &nome) const override
    {
        const QVariant v = valorCampo(nome);
        return nome.compare(QLatin1String("LIMITE"), Qt::CaseInsensitive) == 0 ? aplicaFormato(v, MOEDA) : v.toString();
    }

private:
    int indice(const QString &nome) const
    {
        for (int i = 0; i < campos_.size(); ++i)
            if (campos_[i].compare(nome, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    QStringList campos_{QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("CIDADE"),
                        QStringLiteral("UF"), QStringLiteral("LIMITE")};
    std::vector<QVariantList> linhas_;
    int atual_ = 0;
};

// A client list as the report forms make it: page header with title, date and page
// number, column titles, one detail line per row, page footer.
struct Lista {
    Linhas fonte;
    Relatorio rel;
    Lista()
    {
        rel.defineTitulo(QStringLiteral("Clientes"));
        rel.defineFonteDados(&fonte);
        Banda *cab = rel.criaBanda(TipoBanda::CabecalhoPagina, QStringLiteral("PageHeaderBandPadrao"), 60);
        auto *t = cab->criaDadoSistema(QStringLiteral("QRLblTitulo"), QRectF(0, 4, 300, 22), TipoDadoSistema::Titulo);
        t->defineFonte(fonteRelatorio(QStringLiteral("Times New Roman"), 14, true, true));
        t->defineCorFonte(Qt::red);
        cab->criaDadoSistema(QStringLiteral("QRSysDataData"), QRectF(320, 8, 150, 17), TipoDadoSistema::Data,
                             QStringLiteral("Data : "));
        cab->criaDadoSistema(QStringLiteral("QRSysDataPag"), QRectF(600, 8, 110, 17), TipoDadoSistema::Pagina,
                             QStringLiteral("Página : "))
            ->defineAlinhamento(Alinhamento::Direita);
        const char *titulos[] = {"Código", "Razão Social/Nome", "Cidade", "UF", "Limite de Crédito"};
        const double xs[] = {0, 60, 380, 520, 560};
        const double ws[] = {55, 310, 130, 30, 150};
        for (int i = 0; i < 5; ++i)
            cab->criaRotulo(QStringLiteral("QRLblCol%1").arg(i), QRectF(xs[i], 40, ws[i], 17), QString::fromUtf8(titulos[i]));
        cab->moldura().base = true;
        Banda *det = rel.criaBanda(TipoBanda::Detalhe, QStringLiteral("QRBndDetalhe"), 17);
        const char *campos[] = {"CODIGO", "NOME", "CIDADE", "UF", "LIMITE"};
        for (int i = 0; i < 5; ++i) {
            auto *c = det->criaCampo(QStringLiteral("QRDBTxt%1").arg(i), QRectF(xs[i], 0, ws[i], 17), &fonte,
                                     QString::fromLatin1(campos[i]));
            if (i == 4)
                c->defineAlinhamento(Alinhamento::Direita);
        }
        Banda *rod = rel.criaBanda(TipoBanda::RodapePagina, QStringLiteral("PageFooterBandPadrao"), 13);
        rod->criaRotulo(QStringLiteral("QRLblRelName"), QRectF(600, 2, 110, 9), QStringLiteral("F.1F6.E65.96C"))
            ->defineFonte(fonteRelatorio(QStringLiteral("Courier New"), 6));
    }
};

std::map<std::string, double> segundosPorIteracao;

template <class F> void mede(benchmark::State &state, const char *nome, F &&f)
{
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    segundosPorIteracao[nome] = total / double(state.iterations());
}

void BM_RelatorioPreparado(benchmark::State &state)
{
    Lista l;
    mede(state, "preparo", [&] { benchmark::DoNotOptimize(l.rel.prepara()); });
    state.counters["paginas"] = l.rel.documento().quantidadePaginas();
}

void BM_RelatorioEmPdf(benchmark::State &state)
{
    QTemporaryDir dir;
    Lista l;
    const QString arquivo = dir.filePath(QStringLiteral("clientes.pdf"));
    mede(state, "pdf", [&] {
        l.rel.prepara();
        gravaPdf(l.rel.documento(), arquivo);
    });
    state.counters["bytes"] = double(QFile(arquivo).size());
}

void BM_TextoBruto(benchmark::State &state)
{
    QTemporaryDir dir;
    Linhas fonte;
    const QString arquivo = dir.filePath(QStringLiteral("clientes.txt"));
    mede(state, "texto", [&] {
        QFile f(arquivo);
        f.open(QIODevice::WriteOnly);
        QString linha;
        for (fonte.primeiro(); !fonte.fimDados(); fonte.proximo()) {
            linha = fonte.textoCampo(QStringLiteral("CODIGO")).leftJustified(8)
                    + fonte.textoCampo(QStringLiteral("NOME")).leftJustified(42)
                    + fonte.textoCampo(QStringLiteral("CIDADE")).leftJustified(18)
                    + fonte.textoCampo(QStringLiteral("UF")).leftJustified(4)
                    + fonte.textoCampo(QStringLiteral("LIMITE")).rightJustified(16) + QLatin1String("\r\n");
            f.write(linha.toUtf8());
        }
    });
}

BENCHMARK(BM_TextoBruto)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RelatorioPreparado)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RelatorioEmPdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double texto = segundosPorIteracao["texto"];
    if (texto > 0) {
        for (const char *n : {"preparo", "pdf"})
            if (segundosPorIteracao.count(n))
                std::printf("%s / texto: %.2fx\n", n, segundosPorIteracao[n] / texto);
    }
    return 0;
}
