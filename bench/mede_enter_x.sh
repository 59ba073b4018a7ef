#!/usr/bin/env bash
# The Enter walks of the menu forms with a main button and "Exportar" of the lookup lists,
# repeated under a real X server of their own managed by a window manager (Xvfb and openbox,
# as tests/scripts/teclado_x.sh starts them, but on the display given, so that several paces
# run at once on several displays): the real-X tests of tests/teclado_x run TENTATIVAS times
# each, every key at MS milliseconds (VX_TECLAS_MS), and what came of them counted.
#
#     bench/mede_enter_x.sh BUILD TENTATIVAS MS TELA [FILTRO]
#     bench/mede_enter_x.sh build 100 80 :71
#
# Each try of a form is one run of its test: the form entered three times by Enter alone in
# one run of the program (its 1st, 2nd and 3rd entry), the stored rows then compared with
# those the same entries store by mouse.  Each try of the lists: every lookup list searched
# by the beginning of a name and by an empty search, Enter on the focused "Exportar"; and
# "Incluir" on the colour, type and product lists, then Enter on "Exportar".
# Needs the Debian packages xvfb, openbox, xdotool and x11-utils, and the template database
# (ctest -R banco_modelo).  The whole log is left in BUILD/enter_x-MS.log.
set -euo pipefail
# Read whole before it runs (a compound command): the script edited while a long run goes on
# does not change what that run does next.
{
build=${1:-build}
vezes=${2:-10}
ms=${3:-30}
tela=${4:-:70}
filtro=${5:-'*TecladoXEnter.*:*ExportarDevolveALinha*:*IncluirNaListaEEnter*'}
prog=$build/bin/test_teclado_x
[ -x "$prog" ] || { echo "sem $prog: cmake --build $build --target test_teclado_x" >&2; exit 2; }
for p in Xvfb openbox xdotool xprop; do
    command -v "$p" >/dev/null || { echo "falta $p: instale xvfb, openbox, xdotool e x11-utils" >&2; exit 2; }
done
log=${LOG_ENTER_X:-$build/enter_x-$ms.log}
pasta=$(mktemp -d "${TMPDIR:-/tmp}/enter-x-XXXXXX")
xvfb=""
wm=""
encerra() {
    [ -n "$wm" ] && kill -CONT "$wm" 2>/dev/null
    [ -n "$wm" ] && kill "$wm" 2>/dev/null && wait "$wm" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$pasta"
    return 0
}
trap encerra EXIT
trap 'exit 1' INT TERM
# No key repeated (-r), as in tests/scripts/teclado_x.sh.
Xvfb "$tela" -screen 0 1366x768x24 -nolisten tcp -r >"$pasta/xvfb.log" 2>&1 &
xvfb=$!
export DISPLAY=$tela
for _ in $(seq 100); do
    xprop -root >/dev/null 2>&1 && break
    kill -0 "$xvfb" 2>/dev/null || { cat "$pasta/xvfb.log" >&2; exit 1; }
    sleep 0.1
done
HOME="$pasta" openbox --sm-disable >"$pasta/wm.log" 2>&1 &
wm=$!
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
done
export VX_GERENCIADOR_JANELAS="$wm"
carga() { cut -d' ' -f1-3 /proc/loadavg; }
inicio=$(date -u +%H:%M)
carga0=$(carga)
t0=$(date +%s)
status=0
VX_TECLAS_MS=$ms QT_QPA_PLATFORM=xcb /usr/bin/time -f 'processador %U s usuário, %S s sistema' \
    "$prog" --gtest_filter="$filtro" --gtest_repeat="$vezes" >"$log" 2>&1 || status=$?
t1=$(date +%s)
echo "$ms ms por tecla, $vezes tentativas, tela $tela, $inicio-$(date -u +%H:%M) UTC, $((t1 - t0)) s;" \
    "carga (1, 5, 15 min) no início $carga0, no fim $(carga)"
grep '^processador' "$log" || true
bash "$(dirname "$0")/resume_enter_x.sh" "$log"
exit $status
}
