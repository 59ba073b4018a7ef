#!/bin/sh
# The keys typed into the lookup lists at 30 ms a key (or the pace given) by a real keyboard
# (xdotool) through a real X server (Xvfb, display :57 unless DISPLAY_BANCADA names another), 100 tries per
# list unless told otherwise.  Needs the Debian packages xvfb and xdotool.
#
#     bench/mede_teclado_x.sh [BUILD [TENTATIVAS [--lento=MS] [--intervalo=MS] [CENARIO...]]]
#     bench/mede_teclado_x.sh build 100 cidade banco
#     bench/mede_teclado_x.sh build 100 --lento=40       every statement 40 ms slower
#     bench/mede_teclado_x.sh build 100 --intervalo=120  a key every 120 ms
set -eu
build=${1:-build}
[ $# -gt 0 ] && shift
vezes=${1:-100}
[ $# -gt 0 ] && shift
bench=$build/bin/bench_teclado_x
[ -x "$bench" ] || { echo "sem $bench: cmake --build $build --target bench_teclado_x" >&2; exit 2; }
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "instale xvfb e xdotool" >&2; exit 2; }
tela=${DISPLAY_BANCADA:-:57}
Xvfb "$tela" -screen 0 1366x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null || true' EXIT INT TERM
sleep 1
DISPLAY=$tela QT_QPA_PLATFORM=xcb "$bench" "$vezes" "$@"
