#pragma once
// A typist's keys struck through the X server as xdotool strikes them (the XTest extension:
// the server takes each key as a real keyboard's and sends it to the window that has the
// keyboard), but from a connection of the caller's own instead of a new xdotool process for
// every word: on a loaded machine a process started per word cost more processor time than
// the whole program under test, and its start-up came between the words.
//
// It reads xdotool's own commands, so that a caller keeps its words and falls back on the
// xdotool program for what it does not read:
//     key [--delay MS] NAME...     each NAME struck (pressed, held MS/2, let go, MS/2 more);
//                                  "a", "A", "Return", "slash", "ctrl+a", "alt+s"
//     keydown NAME, keyup NAME     a key pressed and left down, or let up

#include <QStringList>

#include <memory>
#include <optional>

namespace vx::teste {

class TecladoXTest {
public:
    TecladoXTest();
    ~TecladoXTest();
    TecladoXTest(const TecladoXTest &) = delete;
    TecladoXTest &operator=(const TecladoXTest &) = delete;

    // Runs the xdotool command args on the display named by DISPLAY; true once every key was
    // struck and the server has taken it.  Nothing when the command is not one of those above,
    // a key is not on the server's keyboard map, or the server (or its XTest) cannot be
    // reached: then nothing was struck, and the caller runs xdotool itself.
    std::optional<bool> executa(const QStringList &args);

private:
    struct Conexao;
    std::unique_ptr<Conexao> c_;
};

}  // namespace vx::teste
