#include "core/principal/aplicacao.h"

#include "core/db/erro_banco.h"
#include "core/db/fixo.h"
#include "core/mensagens.h"
#include "core/noticias/trssreader.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace vx {

namespace {

TratadorExcecao &tratadorAtual()
{
    static TratadorExcecao t;
    return t;
}

bool emTratamento = false;

} // namespace

TratadorExcecao InstalaTratadorExcecao(TratadorExcecao tratador)
{
    TratadorExcecao anterior = std::move(tratadorAtual());
    tratadorAtual() = std::move(tratador);
    return anterior;
}

void TrataExcecao(const QString &mensagem, const QString &detalhe)
{
    // An exception raised while one is being handled (the log cannot be written, a
    // message box's own event fails) is only shown: handling it again could loop.
    if (emTratamento || !tratadorAtual()) {
        ShowMessage(mensagem);
        return;
    }
    emTratamento = true;
    try {
        tratadorAtual()(mensagem, detalhe);
    } catch (const std::exception &e) {
        emTratamento = false;
        ShowMessage(mensagem);
        ShowMessage(MensagemDe(e));
        return;
    } catch (...) {
        emTratamento = false;
        ShowMessage(mensagem);
        return;
    }
    emTratamento = false;
}

QString MensagemDe(const std::exception &e)
{
    if (auto *b = dynamic_cast<const db::ErroBanco *>(&e))
        return b->mensagem();
    if (auto *f = dynamic_cast<const ErroFeed *>(&e))
        return f->mensagem();
    return QString::fromUtf8(e.what());
}

QString DetalheDe(const std::exception &e)
{
    if (auto *b = dynamic_cast<const db::ErroBanco *>(&e))
        return b->detalhe();
    return QString();
}

bool ExecutaProtegido(const std::function<bool()> &corpo)
{
    try {
        return corpo();
    } catch (const ErroEstouro &e) {
        // A value too large for the calculation: the action stopped before writing (its
        // set of writes rolled back); the user is told, nothing goes to the error log.
        MsgErro(e.mensagem());
    } catch (const std::exception &e) {
        TrataExcecao(MensagemDe(e), DetalheDe(e));
    } catch (...) {
        TrataExcecao(QStringLiteral("Erro desconhecido."));
    }
    return false;
}

namespace {

int pipeSinal[2] = {-1, -1};

void aoSinal(int)
{
    const char c = 1;
    // Only async-signal-safe calls here; the event loop does the rest.
    [[maybe_unused]] const ssize_t n = ::write(pipeSinal[1], &c, 1);
}

} // namespace

void AssumeSinaisDeEncerramento()
{
    auto *app = qobject_cast<AplicacaoVorelix *>(QCoreApplication::instance());
    if (!app)
        return;
    if (pipeSinal[0] < 0) {
        if (::pipe2(pipeSinal, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        auto *aviso = new QSocketNotifier(pipeSinal[0], QSocketNotifier::Read, app);
        QObject::connect(aviso, &QSocketNotifier::activated, app, [] {
            char lixo[16];
            while (::read(pipeSinal[0], lixo, sizeof lixo) > 0) {
            }
            QCoreApplication::exit(0);
        });
    }
    struct sigaction acao = {};
    acao.sa_handler = aoSinal;
    sigemptyset(&acao.sa_mask);
    acao.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &acao, nullptr);
    ::sigaction(SIGTERM, &acao, nullptr);
}

AplicacaoVorelix::AplicacaoVorelix(int &argc, char **argv)
    : QApplication(argc, argv)
{
    AssumeSinaisDeEncerramento();
}

bool AplicacaoVorelix::notify(QObject *receptor, QEvent *evento)
{
    return ExecutaProtegido([&] { return QApplication::notify(receptor, evento); });
}

} // namespace vx
