#!/usr/bin/env bash
# The Enter walks of the menu forms with a main button and "Exportar" of the lookup lists,
# repeated under a real X server of their own managed by a window manager (started by
# tests/scripts/teclado_x.sh on a free display, so that several paces run at once): the real-X
# tests of tests/teclado_x run TENTATIVAS times each, every key at MS milliseconds
# (VX_TECLAS_MS), and what came of them counted.
#
#     bench/mede_enter_x.sh BUILD TENTATIVAS MS [FILTRO]
#     bench/mede_enter_x.sh build 100 80
#     VX_TELA_X=83 bench/mede_enter_x.sh build 100 80     (on display :83)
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
filtro=${4:-'*TecladoXEnter.*:*ExportarDevolveALinha*:*IncluirNaListaEEnter*'}
prog=$build/bin/test_teclado_x
[ -x "$prog" ] || { echo "sem $prog: cmake --build $build --target test_teclado_x" >&2; exit 2; }
log=${LOG_ENTER_X:-$build/enter_x-$ms.log}
carga() { cut -d' ' -f1-3 /proc/loadavg; }
inicio=$(date -u +%H:%M)
carga0=$(carga)
t0=$(date +%s)
status=0
VX_TECLAS_MS=$ms /usr/bin/time -f 'processador %U s usuário, %S s sistema' \
    bash "$(dirname "$0")/../tests/scripts/teclado_x.sh" "$prog" --gtest_filter="$filtro" --gtest_repeat="$vezes" >"$log" 2>&1 || status=$?
t1=$(date +%s)
echo "$ms ms por tecla, $vezes tentativas, $inicio-$(date -u +%H:%M) UTC, $((t1 - t0)) s;" \
    "carga (1, 5, 15 min) no início $carga0, no fim $(carga)"
grep '^processador' "$log" || true
bash "$(dirname "$0")/resume_enter_x.sh" "$log"
exit $status
}
