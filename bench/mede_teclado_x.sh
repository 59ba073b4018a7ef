#!/usr/bin/env bash
# The keys typed ahead into the lookup lists and file choosers by a real keyboard (xdotool)
# through a real X server managed by a window manager, started as the real-X tests start them
# (tests/scripts/teclado_x.sh: Xvfb on a free display, openbox), a key every 30 ms unless
# --intervalo=MS says otherwise.  Needs the Debian packages xvfb, openbox, xdotool, x11-utils.
#
#     bench/mede_teclado_x.sh [BUILD [TENTATIVAS [--execucoes=N] [--lento=MS] [--intervalo=MS] [CENARIO...]]]
#     bench/mede_teclado_x.sh build 3 --execucoes=100 --intervalo=80
#     bench/mede_teclado_x.sh build 100 cidade procurar
#     bench/mede_teclado_x.sh --soma SAIDA...
#
# TENTATIVAS tries of each scenario in one run of the program, each the form's next entry (so
# 3 tries give its 1st, 2nd and 3rd entry); --execucoes=N runs the program N times, each on an
# X server of its own, and adds the figures up by scenario and entry.  Every display is chosen
# free, so several measures may run at once.  The output of each run is kept (the tries that
# failed with the path of their keys) and ends with the sum; --soma adds up the sums of
# several outputs (measures run at once at the same pace).
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)

# Adds up the figure rows ("cidade 2a 1 0 0 0 0 0") of the runs' outputs read on the input:
# tries, keys lost or misdirected, tries with a loss, rows that do not begin with what was
# typed, lists or choosers left open, tries that never ended; and the machine's load seen.
soma() {
    awk '
    $1 == "carga:" { for (i = 2; i <= NF; ++i) { v = $i + 0; if (nc == 0 || v < cmin) cmin = v; if (v > cmax) cmax = v; ++nc } next }
    $1 == "execucao:" { ++execucoes; next }
    $1 == "fim:" && $2 != 0 { ++falhas; next }
    NF == 8 && $2 ~ /^[0-9]+a\+?$/ && $3 ~ /^[0-9]+$/ {
        k = $1 " " $2
        if (!(k in t)) ordem[++n] = k
        t[k] += $3; p[k] += $4; cp[k] += $5; e[k] += $6; a[k] += $7; pa[k] += $8
    }
    END {
        printf "execuções %d (terminadas com erro: %d), carga (1 min) %.1f a %.1f\n", execucoes, falhas, cmin, cmax
        printf "%-12s %-8s %10s %15s %19s %14s %16s %8s\n", "lista", "entrada", "tentativas", "teclas_perdidas",
               "tentativas_c/_perda", "linhas_erradas", "deixadas_abertas", "paradas"
        for (i = 1; i <= n; ++i) {
            k = ordem[i]; split(k, c, " ")
            printf "%-12s %-8s %10d %15d %19d %14d %16d %8d\n", c[1], c[2], t[k], p[k], cp[k], e[k], a[k], pa[k]
        }
    }'
}

if [ "${1:-}" = --soma ]; then
    shift
    # Only the runs' own lines: each output's own sum is not counted again (cut from the
    # joined outputs, the first output's sum took every later output with it).
    for saida in "$@"; do sed '/^== soma/,$d' "$saida"; done | soma
    exit 0
fi

build=${1:-build}
[ $# -gt 0 ] && shift
vezes=${1:-100}
[ $# -gt 0 ] && shift
execucoes=1
args=()
for a in "$@"; do
    case $a in
    --execucoes=*) execucoes=${a#--execucoes=} ;;
    *) args+=("$a") ;;
    esac
done
bench=$build/bin/bench_teclado_x
[ -x "$bench" ] || { echo "sem $bench: cmake --build $build --target bench_teclado_x" >&2; exit 2; }

carga() { cut -d' ' -f1 /proc/loadavg; }
saidas=$(mktemp "${TMPDIR:-/tmp}/mede-teclado-x-XXXXXX")
trap 'rm -f "$saidas"' EXIT
for ((i = 1; i <= execucoes; i++)); do
    {
        echo "execucao: $i $(date -u +%H:%M:%S)"
        echo "carga: $(carga)"
        status=0
        bash "$raiz/tests/scripts/teclado_x.sh" "$bench" "$vezes" "${args[@]}" 2>&1 || status=$?
        echo "carga: $(carga)"
        echo "fim: $status"
    } | tee -a "$saidas"
done
echo "== soma"
soma <"$saidas"
