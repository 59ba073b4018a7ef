// A library a test preloads (LD_PRELOAD) into one of the program's tools to stop it, as a
// power cut or a kill would find it, just before one call to the system that renames or links
// a file: the test kills it there.  VX_PARA_NA_CHAMADA names the call and the end of its first
// path, "rename:.atualizando" or "link:.FDB"; the tool stops itself (SIGSTOP) at the first such
// call, once, before it is made.  The tools' other calls go straight through.

#include <dlfcn.h>
#include <signal.h>

#include <cstdlib>
#include <cstring>

namespace {

bool deveParar(const char *chamada, const char *caminho)
{
    static bool parou = false;
    const char *alvo = std::getenv("VX_PARA_NA_CHAMADA");
    if (parou || !alvo || !caminho)
        return false;
    const std::size_t n = std::strlen(chamada);
    if (std::strncmp(alvo, chamada, n) != 0 || alvo[n] != ':')
        return false;
    const char *fim = alvo + n + 1;
    const std::size_t tf = std::strlen(fim), tc = std::strlen(caminho);
    if (tc < tf || std::strcmp(caminho + tc - tf, fim) != 0)
        return false;
    parou = true;
    return true;
}

} // namespace

extern "C" int rename(const char *de, const char *para)
{
    using Funcao = int (*)(const char *, const char *);
    static const Funcao original = reinterpret_cast<Funcao>(dlsym(RTLD_NEXT, "rename"));
    if (deveParar("rename", de))
        raise(SIGSTOP);
    return original(de, para);
}

extern "C" int link(const char *de, const char *para)
{
    using Funcao = int (*)(const char *, const char *);
    static const Funcao original = reinterpret_cast<Funcao>(dlsym(RTLD_NEXT, "link"));
    if (deveParar("link", de))
        raise(SIGSTOP);
    return original(de, para);
}
