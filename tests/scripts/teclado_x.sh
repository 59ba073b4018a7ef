#!/usr/bin/env bash
# Runs a test program under a real X server of its own: Xvfb on a free display (the server
# picks the number), a window manager (openbox) managing it, and the program on the xcb
# platform, with its keys typed through the server (xdotool, XTest) by the program itself.
#
#     tests/scripts/teclado_x.sh PROGRAMA [ARGUMENTOS...]
#
# VX_TELA_X=:NN (or NN) in the environment takes that display instead (a measure kept to the numbers
# it was given); the run fails if another server holds it.
# Needs the Debian packages xvfb, openbox, xdotool and x11-utils (scripts/instala-dependencias.sh).
# Without them the test fails: it checks what only a real X server shows.
set -euo pipefail
[ $# -ge 1 ] || { echo "uso: $0 PROGRAMA [ARGUMENTOS...]" >&2; exit 2; }
for programa in Xvfb openbox xdotool xprop; do
    command -v "$programa" >/dev/null || {
        echo "falta $programa: instale xvfb, openbox, xdotool e x11-utils (scripts/instala-dependencias.sh)" >&2
        exit 1
    }
done

pasta=$(mktemp -d "${TMPDIR:-/tmp}/teclado-x-XXXXXX")
xvfb=""
wm=""
encerra() {
    # Whatever fails here (a window manager already gone), the server is still ended: left
    # running, it would hold the caller's output open and the caller would wait for ever.
    set +e
    # Let go first, if a test left it held back (stopped, it would never end).
    [ -n "$wm" ] && kill -CONT "$wm" 2>/dev/null
    [ -n "$wm" ] && kill "$wm" 2>/dev/null && wait "$wm" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$pasta"
    return 0
}
trap encerra EXIT
trap 'exit 1' INT TERM

# The server writes the display number it took to the descriptor given once it is ready.
# Without auto-repeat: xdotool presses and releases each key at once, but on a loaded machine
# it may be held off between the two for longer than the repeat delay, and the server would
# then type the key again by itself ("arquivo1.fdbbbbbb"), which no typist did.
Xvfb ${VX_TELA_X:+":${VX_TELA_X#:}"} -displayfd 3 -screen 0 1366x768x24 -nolisten tcp -r -ardelay 60000 3>"$pasta/tela" 2>"$pasta/xvfb.log" &
xvfb=$!
espera() {   # espera DESCRICAO SEGUNDOS COMANDO...: until the command succeeds
    local descricao=$1 segundos=$2 limite=$(( $2 * 10 ))
    shift 2
    for ((i = 0; i < limite; i++)); do
        "$@" && return 0
        kill -0 "$xvfb" 2>/dev/null || { echo "o Xvfb terminou:" >&2; cat "$pasta/xvfb.log" >&2; exit 1; }
        sleep 0.1
    done
    echo "$descricao não ficou pronto em $segundos s" >&2
    exit 1
}
espera "o Xvfb" 60 grep -q '[0-9]' "$pasta/tela"
export DISPLAY=":$(tr -dc 0-9 <"$pasta/tela")"

# Managing the screen: it names itself on the root window.  One that ends before (on a loaded
# machine it once could not open the display the server had just said was ready) is started
# again, up to three times.
gerencia() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return 0
    if ! kill -0 "$wm" 2>/dev/null; then
        [ "$partidas" -ge 3 ] && { echo "o gerenciador de janelas terminou:" >&2; cat "$pasta/wm.log" >&2; exit 1; }
        HOME="$pasta" openbox --sm-disable >>"$pasta/wm.log" 2>&1 &
        wm=$!
        partidas=$((partidas + 1))
    fi
    return 1
}
HOME="$pasta" openbox --sm-disable >"$pasta/wm.log" 2>&1 &
wm=$!
partidas=1
espera "o gerenciador de janelas" 60 gerencia

# The window manager's process, for the tests that hold it back (a window manager slow to
# give a new window the keyboard, as on a busy machine).
export VX_GERENCIADOR_JANELAS="$wm"
status=0
QT_QPA_PLATFORM=xcb "$@" || status=$?
exit $status
