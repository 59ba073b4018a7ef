// The file writer under faults, swept whole (the tests keep a sample of it):
//
//  1. A full disk at every file size from 0 to 64 KB, byte by byte, with 0 to 16 blocks left
//     free, for the ways the program writes: a whole file (exports, NF-e request, settings
//     file), an INI key (DatabaseName.INI), a stream through the writer's device (saved
//     reports, zips) and a record appended to a log; and report exports of 0 to 2,000 lines.
//     Counted: files reported written that are not whole (must be 0), refusals that did not
//     leave the old file as it was (0), pieces left in the folder (0).
//  2. Each call of a write (creation, writes, flush, sync, close, the old file's link, the
//     rename, the folder's sync, the clean-up) failed with "disk full" and, in a child process,
//     killed there, for an INI key and a report export: counted the outcomes other than "the
//     old file" or "the whole new file" (must be 0).
//
// Needs root for the small disks (tmpfs); prints a table and ends with status 1 on any
// violation.  The state returns and the SEFAZ-CE files (with the database) are swept by the
// tests, every call of every one with VX_TODAS_AS_CHAMADAS=1:
//     VX_TODAS_AS_CHAMADAS=1 build/bin/test_fiscal_files --gtest_filter='TrocaInterrompida.*'
//
//     build/bin/bench_gravacao_falhas [--ate BYTES] [--passo BYTES]

#include "core/arquivoini.h"
#include "core/gravacao_arquivo.h"
#include "reporting/exportacao.h"
#include "reporting/pagina.h"
#include "support/disco_cheio.h"

#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <functional>

#include <unistd.h>

using namespace vx;

namespace {

QTextStream saida(stdout);

QByteArray leArquivo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

void poe(const QString &caminho, const QByteArray &bytes)
{
    QFile f(caminho);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

QByteArray conteudo(qint64 n)
{
    QByteArray b(n, 'x');
    for (qint64 i = 0; i < n; ++i)
        b[i] = char('a' + i % 26);
    return b;
}

// A report of `linhas` text lines, 40 to a page.
rel::Documento documento(int linhas)
{
    rel::Documento d;
    d.titulo = QStringLiteral("Varredura");
    for (int i = 0; i < linhas;) {
        rel::Pagina p;
        p.tamanho = QSizeF(793.7, 1122.5);
        for (int l = 0; l < 40 && i < linhas; ++l, ++i) {
            rel::ItemPagina item;
            item.ret = QRectF(20, 20 + l * 20, 700, 18);
            item.texto = QStringLiteral("Linha %1 do relatório de varredura").arg(i);
            p.itens << item;
        }
        d.paginas << p;
    }
    return d;
}

// One way of writing: writes `n` (a size, or a number of lines) over `destino`; gives whether
// it said it wrote, and the bytes a whole write leaves there.
struct Escritor {
    const char *nome;
    QByteArray antigo;
    std::function<bool(const QString &destino, qint64 n, QByteArray *esperado)> escreve;
};

QList<Escritor> escritores()
{
    static const QByteArray grande = conteudo(70 * 1024);
    QList<Escritor> e;
    e << Escritor{"arquivo inteiro", "ANTIGO", [](const QString &d, qint64 n, QByteArray *esp) {
                      *esp = grande.left(n);
                      return GravaArquivo(d, *esp).feito();
                  }};
    e << Escritor{"chave de INI", "[S]\r\nK=ANTIGO\r\n", [](const QString &d, qint64 n, QByteArray *esp) {
                      const QByteArray valor = grande.left(std::max<qint64>(0, n - 10));
                      *esp = "[S]\r\nK=" + valor + "\r\n";
                      return ArquivoIni(d).gravaTexto(QStringLiteral("S"), QStringLiteral("K"), QString::fromLatin1(valor));
                  }};
    e << Escritor{"fluxo (dispositivo)", "ANTIGO", [](const QString &d, qint64 n, QByteArray *esp) {
                      *esp = grande.left(n);
                      GravadorArquivo g(d);
                      if (!g.abre())
                          return false;
                      QDataStream s(g.dispositivo());
                      for (qint64 i = 0; i < n; i += 1000)
                          s.writeRawData(esp->constData() + i, int(std::min<qint64>(1000, n - i)));
                      return !g.falhou() && g.conclui();
                  }};
    e << Escritor{"registro de log", "ANTIGO", [](const QString &d, qint64 n, QByteArray *esp) {
                      *esp = "ANTIGO" + grande.left(n);
                      return AcrescentaAoArquivo(d, grande.left(n)).feito();
                  }};
    return e;
}

struct Conta {
    qint64 tentativas = 0, escritos = 0, recusados = 0, naoInteiros = 0, antigoMudado = 0, restos = 0;
};

void imprime(const QString &nome, const Conta &c)
{
    saida << QStringLiteral("  %1 %2 %3 %4 %5 %6 %7\n")
                 .arg(nome, -28)
                 .arg(c.tentativas, 9)
                 .arg(c.escritos, 9)
                 .arg(c.recusados, 9)
                 .arg(c.naoInteiros, 11)
                 .arg(c.antigoMudado, 11)
                 .arg(c.restos, 7);
    saida.flush();
}

bool discoCheio(const QString &pasta, qint64 ate, qint64 passo)
{
    const QString montagem = QDir(pasta).filePath(QStringLiteral("disco"));
    teste::DiscoCheio disco(montagem, 4096);
    if (!disco.montado()) {
        saida << "1. Disco cheio: sem como montar um disco pequeno (precisa de root).\n";
        return true;
    }
    saida << QStringLiteral("1. Disco cheio, tamanhos de 0 a %1 bytes de %2 em %2, 0/1/2/3/4/8/16 blocos livres\n")
                 .arg(ate)
                 .arg(passo);
    saida << QStringLiteral("  %1 %2 %3 %4 %5 %6 %7\n")
                 .arg(QStringLiteral("escritor"), -28)
                 .arg(QStringLiteral("tentativas"), 9)
                 .arg(QStringLiteral("escritos"), 9)
                 .arg(QStringLiteral("recusados"), 9)
                 .arg(QStringLiteral("não inteiros"), 11)
                 .arg(QStringLiteral("antigo mudou"), 11)
                 .arg(QStringLiteral("restos"), 7);
    const QString destino = QDir(montagem).filePath(QStringLiteral("SAIDA.TXT"));
    bool ok = true;
    auto varre = [&](const Escritor &e, qint64 de, qint64 ate, qint64 passo) {
        Conta c;
        for (const int livres : {0, 1, 2, 3, 4, 8, 16}) {
            disco.esvazia();
            poe(destino, e.antigo);
            disco.enche(qint64(livres) * 4096);
            for (qint64 n = de; n <= ate; n += passo) {
                QByteArray esperado;
                const bool disse = e.escreve(destino, n, &esperado);
                ++c.tentativas;
                const QByteArray lido = leArquivo(destino);
                if (disse) {
                    ++c.escritos;
                    c.naoInteiros += lido != esperado;
                    poe(destino, e.antigo);   // as it was: the disk as full as before
                } else {
                    ++c.recusados;
                    c.antigoMudado += lido != e.antigo;
                }
                c.restos += disco.arquivos().size() != 1;
            }
        }
        imprime(QString::fromUtf8(e.nome), c);
        ok = ok && c.naoInteiros == 0 && c.antigoMudado == 0 && c.restos == 0;
    };
    for (const Escritor &e : escritores())
        varre(e, 0, ate, passo);
    // Report exports by their lines (about 36 bytes each).
    varre(Escritor{"exportação de relatório", "ANTIGO",
                   [](const QString &d, qint64 n, QByteArray *esp) {
                       const rel::Documento doc = documento(int(n));
                       *esp = rel::ExportaTexto(doc);
                       return rel::Exporta(doc, rel::FormatoExportacao::Texto, d);
                   }},
          0, std::min<qint64>(2000, ate / 32), 1);
    return ok;
}

// --- 2. Each call failed and killed --------------------------------------------------------

struct Alvo {
    const char *nome;
    QByteArray antigo;
    std::function<bool(const QString &destino)> escreve;
    QByteArray novo;
};

QList<Alvo> alvos()
{
    QList<Alvo> l;
    l << Alvo{"chave de INI", "[DatabaseName]\r\nPath=/velho/X.FDB\r\n",
              [](const QString &d) {
                  return ArquivoIni(d, true).gravaTexto(QStringLiteral("DatabaseName"), QStringLiteral("Path"),
                                                        QStringLiteral("/dados/VORELIX.FDB"));
              },
              "[DatabaseName]\r\nPath=/dados/VORELIX.FDB\r\n"};
    const rel::Documento doc = documento(3000);
    l << Alvo{"exportação de relatório", "ANTIGO",
              [doc](const QString &d) { return rel::Exporta(doc, rel::FormatoExportacao::Texto, d); },
              rel::ExportaTexto(doc)};
    return l;
}

// The child: the write of alvo `i` into `destino`, killed at call `k`.
int filho(int i, const QString &destino, int k)
{
    int n = 0;
    InstalaFalhaGravacao([&](PassoGravacao, const QString &) {
        if (++n == k)
            ::kill(::getpid(), SIGKILL);
        return 0;
    });
    return alvos().at(i).escreve(destino) ? 0 : 1;
}

bool cadaChamada(const QString &pasta)
{
    saida << "2. Cada chamada da gravação com falha (disco cheio) e morta nela\n";
    bool ok = true;
    const QList<Alvo> l = alvos();
    for (int i = 0; i < l.size(); ++i) {
        const Alvo &a = l[i];
        const QString destino = QDir(pasta).filePath(QStringLiteral("alvo%1.txt").arg(i));
        poe(destino, a.antigo);
        QList<PassoGravacao> chamadas;
        InstalaFalhaGravacao([&](PassoGravacao p, const QString &) {
            chamadas << p;
            return 0;
        });
        a.escreve(destino);
        InstalaFalhaGravacao({});
        if (leArquivo(destino) != a.novo) {
            saida << "  " << a.nome << ": a escrita sem falha não deu o arquivo esperado\n";
            return false;
        }
        int foraFalha = 0, foraMorte = 0, novosFalha = 0, novosMorte = 0;
        for (int k = 1; k <= chamadas.size(); ++k) {
            // Failed there.
            poe(destino, a.antigo);
            int n = 0;
            InstalaFalhaGravacao([&](PassoGravacao, const QString &) { return ++n == k ? ENOSPC : 0; });
            const bool disse = a.escreve(destino);
            InstalaFalhaGravacao({});
            QByteArray lido = leArquivo(destino);
            const bool certo = disse ? lido == a.novo : lido == a.antigo;
            foraFalha += !certo;
            novosFalha += lido == a.novo;
            // Killed there.
            poe(destino, a.antigo);
            QProcess p;
            p.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--filho"), QString::number(i), destino, QString::number(k)});
            p.waitForFinished(60000);
            lido = leArquivo(destino);
            foraMorte += lido != a.antigo && lido != a.novo;
            novosMorte += lido == a.novo;
        }
        saida << QStringLiteral("  %1: %2 chamadas (%3); com falha: %4 fora de \"antigo\"/\"novo inteiro\" (%5 novos); "
                                "morto: %6 fora (%7 novos)\n")
                     .arg(QString::fromUtf8(a.nome))
                     .arg(chamadas.size())
                     .arg([&] {
                         QStringList nomes;
                         for (PassoGravacao p : chamadas)
                             nomes << NomePasso(p);
                         return nomes.join(QStringLiteral(", "));
                     }())
                     .arg(foraFalha)
                     .arg(novosFalha)
                     .arg(foraMorte)
                     .arg(novosMorte);
        ok = ok && foraFalha == 0 && foraMorte == 0;
    }
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args[1] == QLatin1String("--filho"))
        return filho(args[2].toInt(), args[3], args[4].toInt());
    qint64 ate = 64 * 1024, passo = 1;
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--ate"))
            ate = args[i + 1].toLongLong();
        else if (args[i] == QLatin1String("--passo"))
            passo = std::max<qint64>(1, args[i + 1].toLongLong());
    }
    QTemporaryDir pasta;
    QElapsedTimer t;
    t.start();
    const bool cheio = discoCheio(pasta.path(), ate, passo);
    const bool chamadas = cadaChamada(pasta.path());
    saida << QStringLiteral("%1 s\n").arg(t.elapsed() / 1000.0, 0, 'f', 1);
    return cheio && chamadas ? 0 : 1;
}
