#include "support/planos_teste.h"

#include "core/db/conexao.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <execinfo.h>

namespace vx::teste {

namespace {

// A frame of the program, found by addr2line: "function" and "file:line".
struct Quadro {
    QString funcao;
    QString lugar;
};

// Each frame's function and place, one addr2line run per object file.
std::vector<Quadro> resolveQuadros(const std::vector<void *> &enderecos)
{
    std::vector<Quadro> r(enderecos.size());
    std::map<QString, std::vector<std::pair<size_t, quintptr>>> porArquivo;
    for (size_t i = 0; i < enderecos.size(); ++i) {
        Dl_info info{};
        if (!dladdr(enderecos[i], &info) || !info.dli_fname)
            continue;
        // A return address points after its call: one byte back lands in the call.
        const quintptr deslocamento = quintptr(enderecos[i]) - quintptr(info.dli_fbase) - 1;
        porArquivo[QString::fromLocal8Bit(info.dli_fname)].push_back({i, deslocamento});
    }
    for (const auto &[arquivo, lista] : porArquivo) {
        QStringList args{QStringLiteral("-f"), QStringLiteral("-C"), QStringLiteral("-e"), arquivo};
        for (const auto &[i, d] : lista)
            args << QStringLiteral("0x") + QString::number(d, 16);
        QProcess p;
        p.start(QStringLiteral("addr2line"), args);
        if (!p.waitForFinished(60000))
            continue;
        const QStringList saida = QString::fromLocal8Bit(p.readAllStandardOutput()).split(QLatin1Char('\n'));
        for (size_t k = 0; k < lista.size() && int(2 * k + 1) < saida.size(); ++k)
            r[lista[k].first] = {saida[int(2 * k)], saida[int(2 * k + 1)]};
    }
    return r;
}

// The program's own frames, in its subsystem folders: not the data layer, the tests (their
// own reading back of what a path stored), the libraries.
bool doPrograma(const Quadro &q)
{
    static const QRegularExpression programa(QStringLiteral(
        "(^|/)(core|reporting|parties|catalogue|stock|sales|confirmation|fiscal_issued|finance|purchasing|fiscal_files|app)/"));
    static const QRegularExpression fora(QStringLiteral("(^|/)(core/db|tests)/"));
    return programa.match(q.lugar).hasMatch() && !fora.match(q.lugar).hasMatch();
}

// The tests' own code (not this collector, whose frames top every stack it keeps): a
// statement a test prepares itself (its reading back of what a form stored) is the test's,
// even when the test runs it from inside a dialog the program shows.
bool doTeste(const Quadro &q)
{
    static const QRegularExpression teste(QStringLiteral("(^|/)tests/"));
    static const QRegularExpression coletor(QStringLiteral("(^|/)tests/support/planos_teste\\.cpp"));
    return teste.match(q.lugar).hasMatch() && !coletor.match(q.lugar).hasMatch();
}

// A report's or a state file's code (a whole period read on purpose): the report engine and
// preview, the table export, the report dialogs and forms, the histories, the fiscal files
// and books.
bool deRelatorio(const Quadro &q)
{
    static const QRegularExpression rel(
        QStringLiteral("(^|/)(reporting|fiscal_files)/|(^|/)(rel_|tfrel|historico_)[^/]*$|_rel\\.cpp$|relatorio[^/]*$"));
    return rel.match(q.lugar.section(QLatin1Char(':'), 0, 0)).hasMatch();
}

} // namespace

ColetorPlanos::ColetorPlanos()
{
    db::InstalaObservadorPlanos([this](const QString &sql, const QString &plano) { observa(sql, plano); });
}

ColetorPlanos::~ColetorPlanos()
{
    db::InstalaObservadorPlanos(nullptr);
}

const QStringList &ColetorPlanos::TabelasQueCrescem()
{
    // Orders and their items, lots, confirmations, production orders, stock movements,
    // receivables, payables, cheques, exchanges, issued and received fiscal documents with
    // their items, the energy, telecom and transport bills, purchase orders, NF-e records.
    static const QStringList t{
        QStringLiteral("PAPED"), QStringLiteral("PAPEDITEM"), QStringLiteral("PAPEDITEML"), QStringLiteral("PAPEDITEMD"),
        QStringLiteral("PAPEDC"), QStringLiteral("PAPEDITEMC"), QStringLiteral("PAPEDPCP"), QStringLiteral("PAPEDITEMPCP"),
        QStringLiteral("PALOTE"), QStringLiteral("PALOTEPED"),
        QStringLiteral("PAENT"), QStringLiteral("PASAIDA"), QStringLiteral("MPENT"), QStringLiteral("MPSAIDA"),
        QStringLiteral("MDENT"), QStringLiteral("MDSAIDA"),
        QStringLiteral("REC"), QStringLiteral("RECPC"), QStringLiteral("PAG"), QStringLiteral("PAGPC"),
        QStringLiteral("RCH"), QStringLiteral("ECH"), QStringLiteral("TROCA"), QStringLiteral("TROCADOC"),
        QStringLiteral("RECTROCA"), QStringLiteral("RCHTROCA"),
        QStringLiteral("PADF"), QStringLiteral("PADFITEM"), QStringLiteral("PADFCC"), QStringLiteral("PADFCCESPEC"),
        QStringLiteral("AIDF"), QStringLiteral("MPDF"), QStringLiteral("MPDFITEM"), QStringLiteral("MDDF"),
        QStringLiteral("MDDFITEM"), QStringLiteral("ELET"), QStringLiteral("TELEC"), QStringLiteral("TRANSP"),
        QStringLiteral("MPPED"), QStringLiteral("MPPEDITEM"), QStringLiteral("MPPEDC"), QStringLiteral("MPPEDITEMC"),
        QStringLiteral("NFE_TROCA"), QStringLiteral("NFE_INUTILIZAR")};
    return t;
}

QStringList ColetorPlanos::TabelasLidasInteiras(const QString &plano)
{
    // -> Table "REC" Full Scan  /  -> Table "REC" as "R" Full Scan
    static const QRegularExpression inteira(QStringLiteral("Table \"([^\"]+)\"(?: as \"[^\"]*\")? Full Scan"));
    QStringList r;
    for (auto it = inteira.globalMatch(plano); it.hasNext();) {
        const QString t = it.next().captured(1).toUpper();
        if (!r.contains(t))
            r << t;
    }
    return r;
}

void ColetorPlanos::observa(const QString &sql, const QString &plano)
{
    const bool novo = !vistos_.count(sql);
    Nota &n = vistos_[sql];
    if (novo) {
        n.plano = plano;
        for (const QString &t : TabelasLidasInteiras(plano))
            if (TabelasQueCrescem().contains(t))
                n.tabelas << t;
        if (const ::testing::TestInfo *i = ::testing::UnitTest::GetInstance()->current_test_info())
            n.teste = QStringLiteral("%1.%2").arg(QString::fromUtf8(i->test_suite_name()), QString::fromUtf8(i->name()));
    }
    // A statement a report and a form both run: every place (a few) that prepared it.
    constexpr size_t Pilhas = 8;
    if (n.tabelas.isEmpty() || n.pilhas.size() >= Pilhas)
        return;
    std::vector<void *> pilha(64);
    pilha.resize(size_t(backtrace(pilha.data(), int(pilha.size()))));
    for (const std::vector<void *> &outra : n.pilhas)
        if (outra == pilha)
            return;
    n.pilhas.push_back(std::move(pilha));
}

std::vector<ColetorPlanos::Leitura> ColetorPlanos::leiturasInteiras() const
{
    std::vector<Leitura> r;
    for (const auto &[sql, n] : vistos_) {
        if (n.tabelas.isEmpty())
            continue;
        // Counted when some place outside reports and state files prepared it: that place.
        for (const std::vector<void *> &pilha : n.pilhas) {
            Leitura l{sql, n.plano, n.tabelas, n.teste, {}};
            bool relatorio = false;
            bool doProprioTeste = false;
            for (const Quadro &q : resolveQuadros(pilha)) {
                // The first frame above the data layer that is the program's or the test's
                // says who prepared it.
                if (l.origem.isEmpty() && doTeste(q)) {
                    doProprioTeste = true;
                    break;
                }
                if (!doPrograma(q))
                    continue;
                relatorio = relatorio || deRelatorio(q);
                l.origem << q.funcao + QStringLiteral(" (") + q.lugar.section(QLatin1Char('/'), -2) + QLatin1Char(')');
            }
            // A statement with no frame of the program is the test's own.
            if (!relatorio && !doProprioTeste && !l.origem.isEmpty()) {
                r.push_back(l);
                break;
            }
        }
    }
    return r;
}

} // namespace vx::teste
