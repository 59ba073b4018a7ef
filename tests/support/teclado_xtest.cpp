#include "support/teclado_xtest.h"

#include <QByteArray>

#include <dlfcn.h>

#include <chrono>
#include <thread>
#include <vector>

namespace vx::teste {

namespace {

// Xlib and XTest as their libraries give them (loaded at run time: the test programs need no
// X headers to be built, and without the libraries the caller runs xdotool as before).
using Tela = void;
using KeySym = unsigned long;
using KeyCode = unsigned char;

struct BibliotecasX {
    Tela *(*abre)(const char *) = nullptr;
    int (*fecha)(Tela *) = nullptr;
    KeySym (*simbolo)(const char *) = nullptr;
    KeyCode (*codigo)(Tela *, KeySym) = nullptr;
    KeySym (*simboloDoCodigo)(Tela *, KeyCode, int, int) = nullptr;
    int (*sincroniza)(Tela *, int) = nullptr;
    int (*temXTest)(Tela *, int *, int *, int *, int *) = nullptr;
    int (*tecla)(Tela *, unsigned int, int, unsigned long) = nullptr;

    bool carregadas() const { return abre && fecha && simbolo && codigo && simboloDoCodigo && sincroniza && temXTest && tecla; }
};

template <class F>
void Liga(void *biblioteca, const char *nome, F &funcao)
{
    funcao = biblioteca ? reinterpret_cast<F>(dlsym(biblioteca, nome)) : nullptr;
}

const BibliotecasX &Bibliotecas()
{
    static const BibliotecasX b = [] {
        BibliotecasX r;
        void *x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        void *xtst = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
        Liga(x11, "XOpenDisplay", r.abre);
        Liga(x11, "XCloseDisplay", r.fecha);
        Liga(x11, "XStringToKeysym", r.simbolo);
        Liga(x11, "XKeysymToKeycode", r.codigo);
        Liga(x11, "XkbKeycodeToKeysym", r.simboloDoCodigo);
        Liga(x11, "XSync", r.sincroniza);
        Liga(xtst, "XTestQueryExtension", r.temXTest);
        Liga(xtst, "XTestFakeKeyEvent", r.tecla);
        return r;
    }();
    return b;
}

// The key codes a name is struck with, in the order they are pressed: the modifiers of a
// chord ("ctrl+a"), Shift where the character is on the key's second level, then the key.
bool CodigosDe(const BibliotecasX &x, Tela *tela, const QString &nome, std::vector<unsigned int> &codigos)
{
    const QStringList partes = nome.split(QLatin1Char('+'));
    for (int i = 0; i < partes.size(); ++i) {
        QString parte = partes.at(i);
        const bool modificador = i + 1 < partes.size();
        // The modifiers by xdotool's short names, in a chord or alone ("keydown alt").
        const QString m = parte.toLower();
        if (m == QLatin1String("ctrl") || m == QLatin1String("control"))
            parte = QStringLiteral("Control_L");
        else if (m == QLatin1String("alt"))
            parte = QStringLiteral("Alt_L");
        else if (m == QLatin1String("shift"))
            parte = QStringLiteral("Shift_L");
        else if (m == QLatin1String("super"))
            parte = QStringLiteral("Super_L");
        else if (modificador)
            return false;
        const KeySym s = x.simbolo(parte.toLatin1().constData());
        const KeyCode k = s ? x.codigo(tela, s) : 0;
        if (!k)
            return false;
        if (!modificador && x.simboloDoCodigo(tela, k, 0, 0) != s) {
            if (x.simboloDoCodigo(tela, k, 0, 1) != s)
                return false;   // on no level this code reaches without more than Shift
            codigos.push_back(x.codigo(tela, x.simbolo("Shift_L")));
        }
        codigos.push_back(k);
    }
    return true;
}

void Espera(int ms)
{
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(ms * 500));
}

}  // namespace

struct TecladoXTest::Conexao {
    Tela *tela = nullptr;
};

TecladoXTest::TecladoXTest() : c_(std::make_unique<Conexao>()) {}

TecladoXTest::~TecladoXTest()
{
    if (c_->tela)
        Bibliotecas().fecha(c_->tela);
}

std::optional<bool> TecladoXTest::executa(const QStringList &args)
{
    const BibliotecasX &x = Bibliotecas();
    if (!x.carregadas() || args.isEmpty())
        return std::nullopt;
    if (!c_->tela) {
        c_->tela = x.abre(nullptr);
        int a = 0, b = 0, c = 0, d = 0;
        if (c_->tela && !x.temXTest(c_->tela, &a, &b, &c, &d)) {
            x.fecha(c_->tela);
            c_->tela = nullptr;
        }
        if (!c_->tela)
            return std::nullopt;
    }
    const QString comando = args.first();
    int intervalo = 12;   // xdotool's own
    QStringList nomes = args.mid(1);
    if (comando == QLatin1String("key") && nomes.size() >= 2 && nomes.first() == QLatin1String("--delay")) {
        bool ok = false;
        intervalo = nomes.at(1).toInt(&ok);
        if (!ok)
            return std::nullopt;
        nomes = nomes.mid(2);
    }
    const bool desce = comando == QLatin1String("keydown"), sobe = comando == QLatin1String("keyup");
    if ((comando != QLatin1String("key") && !desce && !sobe) || nomes.isEmpty() || ((desce || sobe) && nomes.size() != 1))
        return std::nullopt;
    // Every key read before any is struck: a name not read leaves the whole command to xdotool.
    std::vector<std::vector<unsigned int>> teclas;
    for (const QString &n : nomes) {
        teclas.emplace_back();
        if (!CodigosDe(x, c_->tela, n, teclas.back()))
            return std::nullopt;
    }
    for (const std::vector<unsigned int> &codigos : teclas) {
        if (!sobe)
            for (const unsigned int k : codigos)
                x.tecla(c_->tela, k, 1, 0);
        if (!desce && !sobe) {
            x.sincroniza(c_->tela, 0);
            Espera(intervalo);
        }
        if (!desce)
            for (auto k = codigos.rbegin(); k != codigos.rend(); ++k)
                x.tecla(c_->tela, *k, 0, 0);
        x.sincroniza(c_->tela, 0);
        if (!desce && !sobe)
            Espera(intervalo);
    }
    return true;
}

}  // namespace vx::teste
