// A library a test preloads (LD_PRELOAD) into one of the program's tools to stop it, as a
// power cut or a kill would find it, just before one call to the system that renames or links
// a file or syncs one to the disk: the test kills it there.  VX_PARA_NA_CHAMADA names the call
// and the end of its first path, "rename:.atualizando" or "link:.FDB" ("fsync:/dados": the
// path the descriptor was opened on), and after "#" which such call, "fsync:/dados#2" (the
// first without it); the tool stops itself (SIGSTOP) there, once, before the call is made.
// The tools' other calls go straight through.

#include <dlfcn.h>
#include <signal.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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
    std::string fim = alvo + n + 1;
    int vez = 1;
    const std::size_t cerquilha = fim.rfind('#');
    if (cerquilha != std::string::npos) {
        vez = std::atoi(fim.c_str() + cerquilha + 1);
        fim.resize(cerquilha);
    }
    const std::size_t tc = std::strlen(caminho);
    if (tc < fim.size() || std::strcmp(caminho + tc - fim.size(), fim.c_str()) != 0)
        return false;
    static int vistas = 0;
    if (++vistas < vez)
        return false;
    parou = true;
    return true;
}

// The path a descriptor was opened on.
std::string caminhoDe(int fd)
{
    char ligacao[64];
    std::snprintf(ligacao, sizeof ligacao, "/proc/self/fd/%d", fd);
    char caminho[4096];
    const ssize_t n = ::readlink(ligacao, caminho, sizeof caminho - 1);
    return n > 0 ? std::string(caminho, std::size_t(n)) : std::string();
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

extern "C" int fsync(int fd)
{
    using Funcao = int (*)(int);
    static const Funcao original = reinterpret_cast<Funcao>(dlsym(RTLD_NEXT, "fsync"));
    const char *alvo = std::getenv("VX_PARA_NA_CHAMADA");
    if (alvo && std::strncmp(alvo, "fsync:", 6) == 0 && deveParar("fsync", caminhoDe(fd).c_str()))
        raise(SIGSTOP);
    return original(fd);
}
