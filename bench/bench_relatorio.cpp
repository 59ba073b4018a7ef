// Reports at a real company's scale.
//
//  - A 10,000-row client list: laid out alone; its pages written to PDF; laid out and
//    written (what "save as PDF" costs); beside a minimal libharu writer that draws the
//    same texts at the same places with the same fonts and compression, and knows nothing
//    else.  Also the same layout inside the preview (which repaints while pages come).
//  - Peak memory of a 100,000-row report made in the preview, and written to PDF, and of a
//    100,000-row .xlsx.
//  - Breaking a long paragraph into lines: the time per word stays flat as it grows.
//
// The ratios are printed at the end.  Peak memory is the process's high-water mark, reset
// before each measure (/proc/self/clear_refs), so each figure is that benchmark's own.

#include "core/chaves_hash.h"
#include "core/db/fixo.h"
#include "core/db/fontedados.h"
#include "core/db/tabela_memoria.h"
#include "core/texto1252.h"
#include "reporting/TFRPadrao.h"
#include "reporting/exportacao/arquivos_exportacao.h"
#include "reporting/fontes.h"
#include "reporting/formato.h"
#include "reporting/pdf.h"
#include "reporting/pintor.h"
#include "reporting/previsao.h"
#include "reporting/relatorio.h"

#include <benchmark/benchmark.h>
#include <hpdf.h>

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>

using namespace vx;
using namespace vx::rel;

namespace {

constexpr int LINHAS = 10000;
constexpr int LINHAS_GRANDE = 100000;
const QString MOEDA = QStringLiteral("###,###,##0.00");

// Rows in memory, as an in-memory table gives them to a report: fields found by name
// through an index keyed as the program's tables key it (the name as given, then in
// capitals), and read by the position found once, as the report's data fields read the
// program's tables and datasets.  (Read by name at every cell through a QHash<QString>,
// this stand-in cost the report a third of its time in Qt's hash of short keys, which
// the program's own tables no longer pay, and its ratio to the minimal writer swung from
// build to build with where the keys lay in memory.)
class Linhas : public db::FonteDados
{
public:
    explicit Linhas(int n)
    {
        for (int i = 0; i < campos_.size(); ++i)
            porNome_.insert(campos_[i], i);
        linhas_.reserve(size_t(n));
        for (int i = 1; i <= n; ++i)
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
        return i < 0 || fimDados() ? QVariant() : linhas_[size_t(atual_)][i];
    }
    QString textoCampo(const QString &nome) const override
    {
        const int i = indice(nome);
        const QVariant v = i < 0 || fimDados() ? QVariant() : linhas_[size_t(atual_)][i];
        return i == LIMITE ? AplicaFormato(v, MOEDA) : v.toString();
    }
    // By position, as the program's tables and datasets offer their fields to a report.
    quint64 geracaoCampos() const override { return geracao_; }
    int posicaoCampo(const QString &nome) const override { return indice(nome); }
    QVariant valorNaPosicao(int p) const override
    {
        return p < 0 || p >= campos_.size() || fimDados() ? QVariant() : linhas_[size_t(atual_)][p];
    }
    QString textoNaPosicao(int p) const override
    {
        const QVariant v = valorNaPosicao(p);
        return p == LIMITE ? AplicaFormato(v, MOEDA) : v.toString();
    }

private:
    static constexpr int LIMITE = 4;
    int indice(const QString &nome) const
    {
        auto it = porNome_.constFind(nome);
        if (it == porNome_.constEnd())
            it = porNome_.constFind(nome.toUpper());
        return it == porNome_.constEnd() ? -1 : it.value();
    }
    QStringList campos_{QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("CIDADE"),
                        QStringLiteral("UF"), QStringLiteral("LIMITE")};
    QHash<ChaveTexto, int> porNome_;
    std::vector<QVariantList> linhas_;
    int atual_ = 0;
    // A number of its own for the layout of its fields: no other source of this process has
    // it (theirs count up from 1).
    quint64 geracao_ = (quint64(1) << 62) + quint64(reinterpret_cast<quintptr>(this));
};

// A client list as the report forms make it: page header with title, date and page
// number, column titles, one detail line per row, page footer.
struct Lista {
    Linhas fonte;
    Relatorio rel;
    explicit Lista(int n = LINHAS) : fonte(n)
    {
        rel.defineTitulo(QStringLiteral("Clientes"));
        rel.defineFonteDados(&fonte);
        Banda *cab = rel.criaBanda(TipoBanda::CabecalhoPagina, QStringLiteral("PageHeaderBandPadrao"), 60);
        auto *t = cab->criaDadoSistema(QStringLiteral("QRLblTitulo"), QRectF(0, 4, 300, 22), TipoDadoSistema::Titulo);
        t->defineFonte(FonteRelatorio(QStringLiteral("Times New Roman"), 14, true, true));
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
            ->defineFonte(FonteRelatorio(QStringLiteral("Courier New"), 6));
    }
};

// ---- peak memory

long campoStatus(const char *nome)
{
    std::ifstream f("/proc/self/status");
    std::string linha;
    const std::string chave = std::string(nome) + ":";
    while (std::getline(f, linha))
        if (linha.compare(0, chave.size(), chave) == 0)
            return std::stol(linha.substr(chave.size()));   // kB
    return -1;
}

void reiniciaPico()
{
    std::ofstream f("/proc/self/clear_refs");
    f << "5";
}

// Seconds per iteration of each measure: elapsed, and the CPU time of this thread (which
// the other processes of a busy machine do not inflate).
std::map<std::string, double> segundosPorIteracao;
std::map<std::string, double> cpuPorIteracao;
std::map<std::string, double> megabytes;

double cpuDaLinha()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

template <class F> void mede(benchmark::State &state, const char *nome, F &&f)
{
    double total = 0, cpu = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = cpuDaLinha();
        f();
        cpu += cpuDaLinha() - c0;
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    // With --benchmark_repetitions the best repetition counts: on a busy machine the others
    // measure the machine.
    auto guarda = [](std::map<std::string, double> &m, const char *n, double v) {
        auto it = m.find(n);
        if (it == m.end() || v < it->second)
            m[n] = v;
    };
    guarda(segundosPorIteracao, nome, total / double(state.iterations()));
    guarda(cpuPorIteracao, nome, cpu / double(state.iterations()));
}

// ---- the minimal writer: the texts of the pages, where they go, in which font, and
// nothing else; gathered before the clock starts.

struct TextoMinimo {
    int fonte;
    float tamanho;
    float x, y;
    QByteArray bytes;
};
struct PaginaMinima {
    float largura, altura;
    std::vector<TextoMinimo> textos;
};
struct DocumentoMinimo {
    QStringList arquivosFonte;
    std::vector<PaginaMinima> paginas;
};

DocumentoMinimo minimo(const Documento &d)
{
    DocumentoMinimo m;
    std::map<QString, double> ascendentes;
    for (const Pagina &p : d.paginas) {
        PaginaMinima pm{float(p.tamanho.width() * 0.75), float(p.tamanho.height() * 0.75), {}};
        for (const ItemPagina &i : p.itens) {
            if (i.tipo != TipoItem::Texto || i.texto.isEmpty())
                continue;
            const QString arquivo = ArquivoFonteTtf(i.fonte.family(), i.fonte.bold(), i.fonte.italic());
            if (!m.arquivosFonte.contains(arquivo))
                m.arquivosFonte << arquivo;
            auto a = ascendentes.find(i.fonte.key());
            if (a == ascendentes.end())
                a = ascendentes.emplace(i.fonte.key(), MedidaFonte(i.fonte).ascendente()).first;
            pm.textos.push_back({int(m.arquivosFonte.indexOf(arquivo)), float(i.fonte.pointSizeF()),
                                 float(i.ret.left() * 0.75), float((p.tamanho.height() - i.ret.top() - a->second) * 0.75),
                                 ParaCp1252(i.texto)});
        }
        m.paginas.push_back(std::move(pm));
    }
    return m;
}

void semErro(HPDF_STATUS, HPDF_STATUS, void *) {}

void escreveMinimo(const DocumentoMinimo &m, const QString &arquivo)
{
    HPDF_Doc pdf = HPDF_New(&semErro, nullptr);
    HPDF_SetCompressionMode(pdf, HPDF_COMP_ALL);
    std::vector<HPDF_Font> fontes;
    for (const QString &f : m.arquivosFonte)
        fontes.push_back(HPDF_GetFont(pdf, HPDF_LoadTTFontFromFile(pdf, QFile::encodeName(f).constData(), HPDF_TRUE),
                                      "WinAnsiEncoding"));
    for (const PaginaMinima &pm : m.paginas) {
        HPDF_Page p = HPDF_AddPage(pdf);
        HPDF_Page_SetWidth(p, pm.largura);
        HPDF_Page_SetHeight(p, pm.altura);
        HPDF_Page_BeginText(p);
        int fonte = -1;
        float tamanho = 0;
        for (const TextoMinimo &t : pm.textos) {
            if (t.fonte != fonte || t.tamanho != tamanho) {
                HPDF_Page_SetFontAndSize(p, fontes[size_t(t.fonte)], t.tamanho);
                fonte = t.fonte;
                tamanho = t.tamanho;
            }
            HPDF_Page_TextOut(p, t.x, t.y, t.bytes.constData());
        }
        HPDF_Page_EndText(p);
    }
    HPDF_SaveToFile(pdf, QFile::encodeName(arquivo).constData());
    HPDF_Free(pdf);
}

// ---- benchmarks

void BM_Preparo(benchmark::State &state)
{
    Lista l;
    mede(state, "preparo", [&] { benchmark::DoNotOptimize(l.rel.prepara()); });
    state.counters["paginas"] = l.rel.documento().quantidadePaginas();
}

void BM_PdfDasPaginas(benchmark::State &state)
{
    QTemporaryDir dir;
    Lista l;
    l.rel.prepara();
    const QString arquivo = dir.filePath(QStringLiteral("clientes.pdf"));
    mede(state, "escrita", [&] { EscrevePdf(l.rel.documento(), arquivo); });
    state.counters["bytes"] = double(QFile(arquivo).size());
}

void BM_RelatorioEmPdf(benchmark::State &state)
{
    QTemporaryDir dir;
    Lista l;
    const QString arquivo = dir.filePath(QStringLiteral("clientes.pdf"));
    mede(state, "pdf", [&] { l.rel.gravaPdf(arquivo); });
    state.counters["bytes"] = double(QFile(arquivo).size());
}

void BM_PdfMinimo(benchmark::State &state)
{
    QTemporaryDir dir;
    Lista l;
    l.rel.prepara();
    const DocumentoMinimo m = minimo(l.rel.documento());
    const QString arquivo = dir.filePath(QStringLiteral("minimo.pdf"));
    mede(state, "minimo", [&] { escreveMinimo(m, arquivo); });
    state.counters["bytes"] = double(QFile(arquivo).size());
}

void BM_PreparoNaPrevia(benchmark::State &state)
{
    Lista l;
    TFRPadrao p;
    p.mostraRelatorio(l.rel);   // the window built and shown once
    const int antes = p.previsao()->pinturas();
    mede(state, "previa", [&] { p.mostraRelatorio(l.rel); });
    state.counters["paginas"] = l.rel.documento().quantidadePaginas();
    state.counters["pinturas_por_relatorio"] = double(p.previsao()->pinturas() - antes) / double(state.iterations());
    p.close();
}

void BM_MemoriaPrevia100mil(benchmark::State &state)
{
    for (auto _ : state) {
        reiniciaPico();
        const long antes = campoStatus("VmRSS");
        Lista l(LINHAS_GRANDE);
        TFRPadrao p;
        p.mostraRelatorio(l.rel);
        const long pico = campoStatus("VmHWM");
        state.counters["paginas"] = l.rel.documento().quantidadePaginas();
        state.counters["pico_MB"] = pico / 1024.0;
        state.counters["aumento_MB"] = (pico - antes) / 1024.0;
        state.counters["paginas_em_memoria_MB"] = l.rel.documento().paginas.bytesEmMemoria() / 1048576.0;
        state.counters["paginas_no_arquivo_MB"] = l.rel.documento().paginas.bytesEmArquivo() / 1048576.0;
        megabytes["previa_pico"] = pico / 1024.0;
        p.close();
    }
}

void BM_Pdf100mil(benchmark::State &state)
{
    QTemporaryDir dir;
    for (auto _ : state) {
        reiniciaPico();
        const long antes = campoStatus("VmRSS");
        Lista l(LINHAS_GRANDE);
        const QString arquivo = dir.filePath(QStringLiteral("clientes.pdf"));
        const auto t0 = std::chrono::steady_clock::now();
        l.rel.gravaPdf(arquivo);
        segundosPorIteracao["pdf100mil"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const long pico = campoStatus("VmHWM");
        state.counters["paginas"] = l.rel.documento().quantidadePaginas();
        state.counters["pico_MB"] = pico / 1024.0;
        state.counters["aumento_MB"] = (pico - antes) / 1024.0;
        state.counters["bytes"] = double(QFile(arquivo).size());
        megabytes["pdf100mil_pico"] = pico / 1024.0;
    }
}

void BM_Xlsx100mil(benchmark::State &state)
{
    QTemporaryDir dir;
    for (auto _ : state) {
        reiniciaPico();
        const long inicio = campoStatus("VmRSS");
        db::TabelaMemoria t{QStringLiteral("IBDSTableExport")};
        t.adicionaCampo(QStringLiteral("CODIGO"), db::TipoCampo::Inteiro);
        t.adicionaCampo(QStringLiteral("NOME"), db::TipoCampo::Texto, 60);
        t.adicionaCampo(QStringLiteral("CIDADE"), db::TipoCampo::Texto, 30);
        t.adicionaCampo(QStringLiteral("LIMITE"), db::TipoCampo::Fixo);
        t.adicionaCampo(QStringLiteral("CADASTRO"), db::TipoCampo::Data);
        t.setDisplayFormat(QStringLiteral("LIMITE"), MOEDA);
        t.cria();
        for (int i = 1; i <= LINHAS_GRANDE; ++i) {
            t.append();
            t.campo(0).setValor(i);
            t.campo(1).setValor(QStringLiteral("Cliente %1 Calçados e Bolsas Ltda").arg(i));
            t.campo(2).setValor(QStringLiteral("Fortaleza"));
            t.campo(3).setValor(QVariant::fromValue(Fixo::deBruto(qint64(i) * 173100)));
            t.campo(4).setValor(QDate(2020, 1, 1).addDays(i % 2000));
            t.post();
        }
        const long comTabela = campoStatus("VmRSS");
        reiniciaPico();
        const QString arquivo = dir.filePath(QStringLiteral("clientes.xlsx"));
        const auto t0 = std::chrono::steady_clock::now();
        exportacao::GravaXlsx(t, arquivo);
        segundosPorIteracao["xlsx"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const long pico = campoStatus("VmHWM");
        state.counters["tabela_MB"] = (comTabela - inicio) / 1024.0;
        state.counters["pico_MB"] = pico / 1024.0;
        state.counters["aumento_na_escrita_MB"] = (pico - comTabela) / 1024.0;
        state.counters["bytes"] = double(QFile(arquivo).size());
        megabytes["xlsx_pico"] = pico / 1024.0;
        megabytes["xlsx_aumento"] = (pico - comTabela) / 1024.0;
    }
}

void BM_QuebraLinhas(benchmark::State &state)
{
    const MedidaFonte m(FonteRelatorio(QStringLiteral("Arial"), 9));
    QStringList palavras;
    for (int i = 0; i < state.range(0); ++i)
        palavras << QStringLiteral("palavra%1").arg(i % 97);
    const QString texto = palavras.join(QLatin1Char(' '));
    for (auto _ : state)
        benchmark::DoNotOptimize(m.quebra(texto, double(state.range(1))));
    state.counters["por_palavra_ns"] =
        benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_Preparo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PdfDasPaginas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RelatorioEmPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PdfMinimo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreparoNaPrevia)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuebraLinhas)->Args({2000, 300})->Args({20000, 300})->Args({20000, 3000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoriaPrevia100mil)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pdf100mil)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Xlsx100mil)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    {
        // Fonts found and loaded, code paged in: what every later run finds ready.
        Lista l;
        l.rel.prepara();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("%-58s %8s %8s\n", "ratio", "elapsed", "cpu");
    auto razao = [](const char *a, const char *b, const char *texto) {
        if (segundosPorIteracao.count(a) && segundosPorIteracao.count(b) && segundosPorIteracao[b] > 0)
            std::printf("%-58s %7.2fx %7.2fx\n", texto, segundosPorIteracao[a] / segundosPorIteracao[b],
                        cpuPorIteracao[a] / cpuPorIteracao[b]);
    };
    razao("pdf", "minimo", "report to PDF (layout + writing) / minimal libharu writer:");
    razao("escrita", "minimo", "writing the pages to PDF / minimal libharu writer:");
    razao("pdf", "preparo", "report to PDF (layout + writing) / layout alone:");
    razao("previa", "preparo", "layout in the preview / layout alone:");
    for (const auto &[nome, mb] : megabytes)
        std::printf("%-58s %.1f MB\n", nome.c_str(), mb);
    return 0;
}
