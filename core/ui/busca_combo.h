#pragma once
// Letters typed on a combo (closed, or into its open list) choose the first line that begins
// with them, as Qt does, with one difference: whether a letter goes on the text typed before
// it or starts a new one is told by when the keys were struck (the window system's time on
// each key), not by when the program got to read them.  A program busy for a moment reads a
// typist's "GA" at 80 ms a key half a second apart; Qt's own search then takes the "A" for a
// new word, finds no line for it and leaves the line of the "G" chosen (G12), a line that
// does not begin with what was typed.  Keys without a time of their own (made by the program)
// are timed as they are read, as before.
//
// Installed once for the whole program (InstalaDesvioTeclas): every combo that is not
// editable, and the list a combo opens.

namespace vx {

void InstalaBuscaNosCombos();

} // namespace vx
