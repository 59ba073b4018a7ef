#include "core/principal/aplicacao.h"

#include "core/db/erro_banco.h"
#include "core/mensagens.h"
#include "core/noticias/trssreader.h"

namespace vx {

namespace {

TratadorExcecao &tratadorAtual()
{
    static TratadorExcecao t;
    return t;
}

bool emTratamento = false;

} // namespace

TratadorExcecao instalaTratadorExcecao(TratadorExcecao tratador)
{
    TratadorExcecao anterior = std::move(tratadorAtual());
    tratadorAtual() = std::move(tratador);
    return anterior;
}

void trataExcecao(const QString &mensagem)
{
    // An exception raised while one is being handled (the log cannot be written, a
    // message box's own event fails) is only shown: handling it again could loop.
    if (emTratamento || !tratadorAtual()) {
        ShowMessage(mensagem);
        return;
    }
    emTratamento = true;
    try {
        tratadorAtual()(mensagem);
    } catch (const std::exception &e) {
        emTratamento = false;
        ShowMessage(mensagem);
        ShowMessage(mensagemDe(e));
        return;
    } catch (...) {
        emTratamento = false;
        ShowMessage(mensagem);
        return;
    }
    emTratamento = false;
}

QString mensagemDe(const std::exception &e)
{
    if (auto *b = dynamic_cast<const db::ErroBanco *>(&e))
        return b->mensagem();
    if (auto *f = dynamic_cast<const ErroFeed *>(&e))
        return f->mensagem();
    return QString::fromUtf8(e.what());
}

bool executaProtegido(const std::function<bool()> &corpo)
{
    try {
        return corpo();
    } catch (const std::exception &e) {
        trataExcecao(mensagemDe(e));
    } catch (...) {
        trataExcecao(QStringLiteral("Erro desconhecido."));
    }
    return false;
}

AplicacaoVorelix::AplicacaoVorelix(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool AplicacaoVorelix::notify(QObject *receptor, QEvent *evento)
{
    return executaProtegido([&] { return QApplication::notify(receptor, evento); });
}

} // namespace vx
