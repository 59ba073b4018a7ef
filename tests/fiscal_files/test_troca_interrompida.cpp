// The last step of the state returns (SISIF, DIEF with the month's carry) and of the SEFAZ-CE
// files, made to fail at each of its calls (flush, sync, close, the old file kept aside, the
// rename, the folder's sync, the step's record, the commit of the carry, the clean-up) and
// killed at each of them: through the forms, the folder and the stored carry read the old set
// with the old carry or the new set with the new carry, never a mix, and nothing of the step
// is left once the next run or the program's next start has passed.  Two stations writing
// into one folder: whichever comes next after a station killed in its step settles that step
// from its record, and a roll-back leaves alone a file it did not write.

#include "core/db/conexao.h"
#include "core/db/transacao.h"
#include "core/dono_vez.h"
#include "core/gravacao_arquivo.h"
#include "core/troca_arquivos.h"
#include "fiscal_files/dief.h"
#include "fiscal_files/sefaz_ce.h"
#include "fiscal_files/sisif.h"
#include "fiscal_files/test_sisif_comum.h"
#include "support/processo_filho.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <map>

#include <gtest/gtest.h>

namespace vx::teste {
namespace {

enum class Saida { Sisif, Dief, Sefaz };

const char *nomeSaida(Saida s)
{
    return s == Saida::Sisif ? "SISIF" : s == Saida::Dief ? "DIEF" : "SEFAZ-CE";
}

QStringList arquivosDe(Saida s)
{
    if (s == Saida::Sisif)
        return {QStringLiteral("SISIF.TXT")};
    if (s == Saida::Dief)
        return {QStringLiteral("DIEF.TXT")};
    return {QStringLiteral("Tabela.txt"), QStringLiteral("ItemEntrada.txt"), QStringLiteral("ItemSaida.txt"),
            QStringLiteral("Inventario.txt")};
}

// The writer's calls of the last step (the writes of the lines themselves, and the creation
// of the temporaries, come before it).
bool doUltimoPasso(PassoGravacao p)
{
    return p != PassoGravacao::Criacao && p != PassoGravacao::Escrita;
}

// A generation through its form, as the user runs it: the month 03/2024, the whole month, the
// items; SEFAZ-CE in layout 2 with the inventory.
void geraPeloForm(Saida s, const QString &pasta, GravadorMensagens &msgs)
{
    auto escolhe = [&](auto &f) {
        f.show();
        f.MEdMesAno->setText(QStringLiteral("03/2024"));
        f.RBtnMes->setChecked(true);
        f.ChBoxItens->setChecked(true);
        f.CBoxFinalidade->setCurrentIndex(0);
        f.DirListBoxDest->setText(pasta);
        f.BtnGerarClick();
    };
    if (s == Saida::Sisif) {
        TFSISIF f;
        escolhe(f);
    } else if (s == Saida::Dief) {
        TFDIEF f;
        escolhe(f);
    } else {
        TFSEFAZ_CE f;
        f.show();
        f.MEdInicial->setText(QStringLiteral("03/2024"));
        f.MEdFinal->setText(QStringLiteral("03/2024"));
        f.SEdLayout->setValue(2);
        f.DirListBoxDest->setText(pasta);
        msgs.responde(BotaoMsg::Sim);
        f.BtnGerarClick();
    }
}

class TrocaInterrompida : public BancoRetornos {
protected:
    void SetUp() override
    {
        BancoRetornos::SetUp();
        fixture();
        ins("update CONTROLE set DIEFIPI = 'S', DIEFSUBST = 'N', DIEFFDI = 'N', DIEFFDIPERC = 0, DIEFFDIVENC = null");
        FModule->IBDSControle->close();
        ins("insert into PAINVENT (PERIODO, CODPROD, PROD, UNID, QUANT, VALOR, FLAG) "
            "values ('202403', 'SAP1', 'SAPATO', 'PR', 5, 40, 1)");
    }
    void TearDown() override
    {
        InstalaFalhaGravacao({});
        DefineNomeEstacao(QString());
        BancoRetornos::TearDown();
    }

    // A generation of `s` at the station `estacao` (a child process on this database and
    // folder) killed by itself at the call `chamada` of its last step (1 the first).
    void mataEstacao(Saida s, size_t chamada, const QString &estacao = QString())
    {
        QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
        amb.insert(QStringLiteral("VX_FILHO_BANCO"), banco.caminho());
        amb.insert(QStringLiteral("VX_FILHO_PASTA"), pasta.path());
        amb.insert(QStringLiteral("VX_FILHO_SAIDA"), QString::number(int(s)));
        amb.insert(QStringLiteral("VX_FILHO_MATA"), QString::number(chamada));
        amb.insert(QStringLiteral("VX_FILHO_ESTACAO"), estacao);
        FModule->IBDbMaster->desconecta();
        outra().desconecta();
        ASSERT_GE(RodaFilho(QStringLiteral("TrocaInterrompida.DISABLED_Filho"), amb, -1), 0);
        outra().reconecta();
        FModule->IBDbMaster->reconecta();
    }

    // The old set (none when the folder had none of the files) and the carry the month had.
    void estadoAntigo(Saida s)
    {
        QDir d(pasta.path());
        for (const QString &n : d.entryList(QDir::Files | QDir::Hidden))
            d.remove(n);
        for (const QString &n : arquivosDe(s)) {
            if (!comAntigos)
                continue;
            QFile f(d.filePath(n));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("ANTIGO " + n.toLatin1() + "\r\n");
        }
        ins("update SOCD set CONDICAO = 'D', VALOR = 77 where Periodo = '202403'");
        ins("delete from TROCAARQ");
    }
    QString carryAtual()
    {
        const QVariantList c = carry("202403");
        return c.size() == 2 ? c[0].toString() + QLatin1Char(' ') + c[1].value<Fixo>().paraTexto(2) : QStringLiteral("<nenhum>");
    }
    std::map<QString, QByteArray> arquivos(Saida s)
    {
        std::map<QString, QByteArray> m;
        for (const QString &n : arquivosDe(s))
            m[n] = le(QDir(pasta.path()).filePath(n));
        return m;
    }
    // What the folder and the carry read: "antigo", "novo", or what is mixed.
    QString leitura(Saida s, const std::map<QString, QByteArray> &novos, const QString &carryNovo)
    {
        int antigos = 0, novosVistos = 0;
        QStringList outros;
        for (const auto &[nome, bytes] : arquivos(s)) {
            if (bytes == antigo(nome))
                ++antigos;
            else if (bytes == novos.at(nome))
                ++novosVistos;
            else
                outros << nome + QStringLiteral(" (") + QString::number(bytes.size()) + QStringLiteral(" bytes)");
        }
        const QString c = carryAtual();
        const bool comCarry = s != Saida::Sefaz;
        const int n = int(arquivosDe(s).size());
        if (antigos == n && (!comCarry || c == QStringLiteral("D 77,00")))
            return QStringLiteral("antigo");
        if (novosVistos == n && (!comCarry || c == carryNovo))
            return QStringLiteral("novo");
        return QStringLiteral("misto: %1 antigos, %2 novos, outros [%3], saldo %4")
            .arg(antigos)
            .arg(novosVistos)
            .arg(outros.join(QStringLiteral(", ")), c);
    }
    // Nothing of a step is left: the final names alone (none when the old set had none and
    // the folder reads it), no record.  A run killed before its step began leaves the
    // temporaries it was writing (nobody holds them: the next run of those files removes
    // them, DiscoCheioRetornos.TemporarioDeExecucaoMortaSaiNaProxima).
    void semRestos(Saida s, bool novos, bool temporarios = false)
    {
        QStringList esperados = novos || comAntigos ? arquivosDe(s) : QStringList();
        esperados.sort();
        QStringList vistos = QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        if (temporarios) {
            vistos.removeIf([](const QString &n) { return n.startsWith(QLatin1Char('~')) && n.endsWith(QStringLiteral(".gerando")); });
        }
        EXPECT_EQ(vistos, esperados);
        EXPECT_EQ(valorNoBanco(QStringLiteral("select count(*) from TROCAARQ")).toInt(), 0);
    }

    // A run without faults: the new set, the new carry, and the writer's calls of the last
    // step in their order.
    struct Referencia {
        std::map<QString, QByteArray> novos;
        QString carry;
        std::vector<PassoGravacao> chamadas;
        // The place of the first call `p` among them (their count when there is none).
        size_t indice(PassoGravacao p) const
        {
            return size_t(std::find(chamadas.begin(), chamadas.end(), p) - chamadas.begin());
        }
        // Whether the call i is the first or the last of its kind: every kind of moment, and
        // the edges of a kind repeated over the files of a set.
        bool representativa(size_t i) const
        {
            const PassoGravacao p = chamadas[i];
            return i == indice(p) || size_t(std::find(chamadas.begin() + i + 1, chamadas.end(), p) - chamadas.begin()) == chamadas.size();
        }
    };
    Referencia referencia(Saida s)
    {
        Referencia r;
        estadoAntigo(s);
        InstalaFalhaGravacao([&](PassoGravacao p, const QString &) {
            if (doUltimoPasso(p))
                r.chamadas.push_back(p);
            return 0;
        });
        msgs.limpa();
        geraPeloForm(s, pasta.path(), msgs);
        InstalaFalhaGravacao({});
        EXPECT_EQ(msgs.mensagens().size(), s == Saida::Sefaz ? 2 : 1) << msgs.textos().join('|').toStdString();
        r.novos = arquivos(s);
        r.carry = carryAtual();
        for (const auto &[nome, bytes] : r.novos)
            EXPECT_FALSE(bytes.startsWith("ANTIGO") || bytes == "<ausente>") << nome.toStdString();
        semRestos(s, true);
        return r;
    }
    // What a final name holds in the old state.
    QByteArray antigo(const QString &nome) const
    {
        return comAntigos ? "ANTIGO " + nome.toLatin1() + "\r\n" : QByteArray("<ausente>");
    }

    // Each call of the last step of `s` failing as the system would fail it: the old state
    // and the old carry, with a message; after the commit (the hidden old files' removal) the
    // new ones, and what was left goes at the program's next start.
    void falhaEmCadaChamada(Saida s)
    {
        SCOPED_TRACE(nomeSaida(s));
        const Referencia ref = referencia(s);
        RecordProperty(std::string("chamadas ") + nomeSaida(s), int(ref.chamadas.size()));
        ASSERT_GE(ref.chamadas.size(), 8u);
        EXPECT_EQ(ref.chamadas.back(), PassoGravacao::Limpeza);
        for (size_t i = 0; i < ref.chamadas.size(); ++i) {
            SCOPED_TRACE(QStringLiteral("chamada %1: %2").arg(i + 1).arg(NomePasso(ref.chamadas[i])).toStdString());
            estadoAntigo(s);
            size_t n = 0;
            InstalaFalhaGravacao([&](PassoGravacao p, const QString &) {
                return doUltimoPasso(p) && n++ == i ? ENOSPC : 0;
            });
            msgs.limpa();
            geraPeloForm(s, pasta.path(), msgs);
            InstalaFalhaGravacao({});
            const bool depois = ref.chamadas[i] == PassoGravacao::Limpeza;
            if (depois) {
                EXPECT_EQ(leitura(s, ref.novos, ref.carry), QStringLiteral("novo"));
                arquivos::RetomaTrocasInterrompidas();
            } else {
                EXPECT_EQ(leitura(s, ref.novos, ref.carry), QStringLiteral("antigo"));
                ASSERT_FALSE(msgs.mensagens().isEmpty());
                EXPECT_EQ(msgs.mensagens().last().tipo, TipoMsg::Erro) << msgs.textos().join('|').toStdString();
            }
            semRestos(s, depois);
        }
    }

    // The program killed at each call of the last step of `s` that `mata` takes: before the
    // carry's commit the old state with the old carry, after it the new ones, once the
    // program starts again (and at every moment each final name holds a whole file, old or
    // new, or none when it had none).  Counts the runs killed in `mortes`.
    void mataEmCadaChamada(Saida s, const std::function<bool(PassoGravacao)> &mata, int &mortes)
    {
        SCOPED_TRACE(nomeSaida(s));
        const Referencia ref = referencia(s);
        const size_t registro = ref.indice(PassoGravacao::Registro);
        const size_t confirmacao = ref.indice(PassoGravacao::Confirmacao);
        ASSERT_LT(confirmacao, ref.chamadas.size());
        for (size_t i = 0; i < ref.chamadas.size(); ++i) {
            const PassoGravacao passo = ref.chamadas[i];
            if (!mata(passo) || (soRepresentativas && !ref.representativa(i)))
                continue;
            SCOPED_TRACE(QStringLiteral("morta na chamada %1: %2").arg(i + 1).arg(NomePasso(passo)).toStdString());
            ++mortes;
            estadoAntigo(s);
            mataEstacao(s, i + 1);
            // Each final name holds a whole file at once, before anything is settled.
            for (const auto &[nome, bytes] : arquivos(s))
                EXPECT_TRUE(bytes == antigo(nome) || bytes == ref.novos.at(nome)) << nome.toStdString();
            // The program starts again.
            arquivos::RetomaTrocasInterrompidas();
            EXPECT_EQ(leitura(s, ref.novos, ref.carry), i <= confirmacao ? QStringLiteral("antigo") : QStringLiteral("novo"));
            semRestos(s, i > confirmacao, i <= registro);
        }
    }

    // What comes next at station B after station A was killed in its step.
    enum class Seguinte { GeracaoDaOutra, InicioDaOutra };

    // Station A killed at each call of the last step of `s` that `mata` takes, then station B
    // comes next (its generation of the same month into the same folder, or its program's
    // start), then A starts again: after B the folder and the carry read the old set with
    // the old carry or the new ones (B's generation: always its own whole set), and A's
    // start changes nothing of it.  Counts the kills in `mortes` and the folders left out of
    // step in `foraDePasso`.
    void outraEstacaoEmCadaChamada(Saida s, Seguinte seguinte, const std::function<bool(PassoGravacao)> &mata,
                                   int &mortes, int &foraDePasso)
    {
        SCOPED_TRACE(nomeSaida(s));
        SCOPED_TRACE(seguinte == Seguinte::GeracaoDaOutra ? "geração da outra estação" : "início da outra estação");
        const Referencia ref = referencia(s);
        const size_t registro = ref.indice(PassoGravacao::Registro);
        const size_t confirmacao = ref.indice(PassoGravacao::Confirmacao);
        ASSERT_LT(confirmacao, ref.chamadas.size());
        for (size_t i = 0; i < ref.chamadas.size(); ++i) {
            if (!mata(ref.chamadas[i]) || (soRepresentativas && !ref.representativa(i)))
                continue;
            SCOPED_TRACE(QStringLiteral("A morta na chamada %1: %2").arg(i + 1).arg(NomePasso(ref.chamadas[i])).toStdString());
            ++mortes;
            estadoAntigo(s);
            mataEstacao(s, i + 1, QStringLiteral("ESTACAO-A"));
            DefineNomeEstacao(QStringLiteral("ESTACAO-B"));
            QString esperado;
            if (seguinte == Seguinte::GeracaoDaOutra) {
                msgs.limpa();
                geraPeloForm(s, pasta.path(), msgs);
                for (const auto &m : msgs.mensagens())
                    EXPECT_NE(m.tipo, TipoMsg::Erro) << m.texto.toStdString();
                esperado = QStringLiteral("novo");
            } else {
                arquivos::RetomaTrocasInterrompidas();
                esperado = i <= confirmacao ? QStringLiteral("antigo") : QStringLiteral("novo");
            }
            const QString depoisDeB = leitura(s, ref.novos, ref.carry);
            EXPECT_EQ(depoisDeB, esperado);
            DefineNomeEstacao(QStringLiteral("ESTACAO-A"));
            arquivos::RetomaTrocasInterrompidas();
            const QString depoisDeA = leitura(s, ref.novos, ref.carry);
            EXPECT_EQ(depoisDeA, esperado);
            foraDePasso += depoisDeB != esperado || depoisDeA != esperado;
            semRestos(s, esperado == QStringLiteral("novo"), i <= registro);
        }
    }

    bool comAntigos = true;   // the folder had the files before the generation
    // The kill tests kill only at the first and the last call of each kind of moment (each
    // kind covered, every output), unless VX_TODAS_AS_CHAMADAS is set: then at every call.
    bool soRepresentativas = false;
    static bool todasAsChamadas() { return qEnvironmentVariableIsSet("VX_TODAS_AS_CHAMADAS"); }
    // Whether `s` is killed at `p`: DIEF shares SISIF's step, so only its rename and its
    // commit are killed unless every call is asked for.
    static bool mataNaSaida(Saida s, PassoGravacao p)
    {
        return s != Saida::Dief || todasAsChamadas() || p == PassoGravacao::Renomeacao || p == PassoGravacao::Confirmacao;
    }
};

// Each call of the last step failing, in a folder with the old set and in one without the
// files (a first generation): the old state and the old carry, with a message; after the
// commit the new ones.
TEST_F(TrocaInterrompida, FalhaEmCadaChamadaDoUltimoPasso)
{
    for (const bool antes : {true, false}) {
        SCOPED_TRACE(antes ? "com os arquivos anteriores" : "sem arquivos anteriores");
        comAntigos = antes;
        for (const Saida s : {Saida::Sisif, Saida::Dief, Saida::Sefaz})
            falhaEmCadaChamada(s);
    }
}

// The child of the kill tests: one generation through its form on the parent's database and
// folder, killed by itself at the call of the last step the parent names.
TEST_F(TrocaInterrompida, DISABLED_Filho)
{
    FModule->IBDbMaster->desconecta();
    FModule->Conecta(qEnvironmentVariable("VX_FILHO_BANCO"), QStringLiteral("masterkey"));
    DefineNomeEstacao(qEnvironmentVariable("VX_FILHO_ESTACAO"));
    MataNaChamada(qEnvironmentVariableIntValue("VX_FILHO_MATA"), doUltimoPasso);
    geraPeloForm(Saida(qEnvironmentVariableIntValue("VX_FILHO_SAIDA")), qEnvironmentVariable("VX_FILHO_PASTA"), msgs);
}

// The program killed in its last step: before the carry's commit the old set with the old
// carry, after it the new ones, once the program starts again.  By default at the first and
// the last call of each kind of moment (DIEF, which shares SISIF's step, at its rename and
// commit); every call with VX_TODAS_AS_CHAMADAS=1.
TEST_F(TrocaInterrompida, MortaEmCadaChamadaDoUltimoPasso)
{
    soRepresentativas = !todasAsChamadas();
    int mortes = 0;
    for (const Saida s : {Saida::Sisif, Saida::Sefaz, Saida::Dief})
        mataEmCadaChamada(s, [s](PassoGravacao p) { return mataNaSaida(s, p); }, mortes);
    RecordProperty("mortes", mortes);
}

// The first generation into a folder without the files, killed at each call from its first
// rename on (before it nothing has a final name): before the carry's commit the folder is
// left without them (a new file never stays without its carry), after it with the new ones.
TEST_F(TrocaInterrompida, PrimeiraGeracaoMortaEmCadaChamada)
{
    comAntigos = false;
    int mortes = 0;
    for (const Saida s : {Saida::Sisif, Saida::Sefaz}) {
        bool renomeou = false;
        mataEmCadaChamada(
            s,
            [&](PassoGravacao p) {
                renomeou = renomeou || p == PassoGravacao::Renomeacao;
                return renomeou;
            },
            mortes);
    }
    RecordProperty("mortes", mortes);
}

// The next generation of the same files settles a step a kill left half done before it
// writes its own: the set a killed SEFAZ-CE run half renamed comes back, then the new one
// takes its place whole.
TEST_F(TrocaInterrompida, ProximaGeracaoAcertaOPassoMortoAntes)
{
    const Referencia ref = referencia(Saida::Sefaz);
    size_t segundaRenomeacao = 0;
    for (size_t i = 0, r = 0; i < ref.chamadas.size(); ++i)
        if (ref.chamadas[i] == PassoGravacao::Renomeacao && ++r == 2)
            segundaRenomeacao = i;
    ASSERT_GT(segundaRenomeacao, 0u);
    estadoAntigo(Saida::Sefaz);
    // Killed after the first file took its new name, before the second did.
    mataEstacao(Saida::Sefaz, segundaRenomeacao + 1);
    EXPECT_TRUE(leitura(Saida::Sefaz, ref.novos, ref.carry).startsWith(QStringLiteral("misto")));
    EXPECT_GT(valorNoBanco(QStringLiteral("select count(*) from TROCAARQ")).toInt(), 0);

    msgs.limpa();
    geraPeloForm(Saida::Sefaz, pasta.path(), msgs);
    EXPECT_TRUE(msgs.textos().last().startsWith(QStringLiteral("Arquivos gerados"))) << msgs.textos().join('|').toStdString();
    EXPECT_EQ(leitura(Saida::Sefaz, ref.novos, ref.carry), QStringLiteral("novo"));
    semRestos(Saida::Sefaz, true);
}

// Two stations, one folder: station A killed in its last step, then station B generates the
// same month whole, or only starts the program; then A starts again.  B settles A's step
// before anything of its own, so A's start finds nothing to undo: the folder and the carry
// stay in step.  The same kill moments as MortaEmCadaChamadaDoUltimoPasso.
TEST_F(TrocaInterrompida, OutraEstacaoAcertaOPassoDaEstacaoMorta)
{
    soRepresentativas = !todasAsChamadas();
    int mortes = 0, foraDePasso = 0;
    for (const Seguinte seguinte : {Seguinte::GeracaoDaOutra, Seguinte::InicioDaOutra})
        for (const Saida s : {Saida::Sisif, Saida::Sefaz, Saida::Dief})
            outraEstacaoEmCadaChamada(s, seguinte, [s](PassoGravacao p) { return mataNaSaida(s, p); }, mortes, foraDePasso);
    RecordProperty("mortes", mortes);
    RecordProperty("pastas fora de passo", foraDePasso);
    EXPECT_EQ(foraDePasso, 0);
}

// A roll-back puts an old file back only over the file its step wrote: a station killed
// after its new files took their names, one of them then replaced by another program; when
// the step is settled, that file stays as the other program left it and the others get
// their old files back (the carry was never stored).
TEST_F(TrocaInterrompida, DesfazerDeixaOArquivoDeOutroPrograma)
{
    for (const Saida s : {Saida::Sisif, Saida::Sefaz}) {
        SCOPED_TRACE(nomeSaida(s));
        const Referencia ref = referencia(s);
        const size_t sincroniaPasta = ref.indice(PassoGravacao::SincroniaPasta);
        ASSERT_LT(sincroniaPasta, ref.chamadas.size());
        estadoAntigo(s);
        // Killed with every new file at its name, before the folder's sync.
        mataEstacao(s, sincroniaPasta + 1, QStringLiteral("ESTACAO-A"));
        const QString outro = QDir(pasta.path()).filePath(arquivosDe(s).front());
        ASSERT_EQ(le(outro), ref.novos.at(arquivosDe(s).front()));
        {
            QFile f(outro);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("OUTRO PROGRAMA\r\n");
        }
        DefineNomeEstacao(QStringLiteral("ESTACAO-A"));
        arquivos::RetomaTrocasInterrompidas();
        for (const auto &[nome, bytes] : arquivos(s))
            EXPECT_EQ(bytes, nome == arquivosDe(s).front() ? QByteArray("OUTRO PROGRAMA\r\n") : antigo(nome)) << nome.toStdString();
        if (s != Saida::Sefaz) {
            EXPECT_EQ(carryAtual(), QStringLiteral("D 77,00"));
        }
        semRestos(s, false);
    }
}

// Two generations into one folder take their last step in turn: while station A's step is
// under way (recorded, the settings row held), station B's waits briefly and is refused
// with a message naming station A, the folder and since when; B's folder and carry are left
// as they were.
TEST_F(TrocaInterrompida, SegundaGeracaoNaPastaNomeiaAEstacaoQueAOcupa)
{
    const int espera = db::Transacao::esperaTrava();
    db::Transacao::setEsperaTrava(1);
    for (const Saida s : {Saida::Sisif, Saida::Sefaz}) {
        SCOPED_TRACE(nomeSaida(s));
        estadoAntigo(s);
        ins("insert into TROCAARQ (ID, SEQ, ESTACAO, PASTA, ARQUIVO, TEMPORARIO, DESDE) "
            "values (1, 1, 'ESTACAO-A', ?, ?, ?, timestamp '2024-04-02 10:11:12')",
            {pasta.path(), QDir(pasta.path()).filePath(QStringLiteral("X.TXT")),
             QDir(pasta.path()).filePath(QStringLiteral("~X.TXT.abcdef.gerando"))});
        db::Transacao passoDeA(&outra(), QStringLiteral("IBTrPassoDeA"));
        passoDeA.inicia();
        outra().linhas(passoDeA, QStringLiteral("select Empresa from Controle with lock"));
        DefineNomeEstacao(QStringLiteral("ESTACAO-B"));
        msgs.limpa();
        geraPeloForm(s, pasta.path(), msgs);
        passoDeA.rollback();
        ASSERT_FALSE(msgs.mensagens().isEmpty());
        const QString texto = msgs.mensagens().last().texto;
        EXPECT_TRUE(texto.contains(QStringLiteral("ESTACAO-A")) && texto.contains(QDir::toNativeSeparators(pasta.path()))
                    && texto.contains(QStringLiteral("02/04/2024 10:11:12")))
            << texto.toStdString();
        for (const auto &[nome, bytes] : arquivos(s))
            EXPECT_EQ(bytes, antigo(nome)) << nome.toStdString();
        if (s != Saida::Sefaz) {
            EXPECT_EQ(carryAtual(), QStringLiteral("D 77,00"));
        }
    }
    db::Transacao::setEsperaTrava(espera);
}

} // namespace
} // namespace vx::teste
