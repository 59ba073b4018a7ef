#include "relogio.h"

namespace vx {

namespace {
std::function<QDateTime()> &relogioInstalado()
{
    static std::function<QDateTime()> r;
    return r;
}
} // namespace

QDateTime agoraLocal()
{
    const auto &r = relogioInstalado();
    return r ? r() : QDateTime::currentDateTime();
}

void instalaRelogio(std::function<QDateTime()> relogio)
{
    relogioInstalado() = std::move(relogio);
}

bool relogioDoSistema()
{
    return !relogioInstalado();
}

} // namespace vx
