#!/bin/sh
# Every action of bench_escala on the K=1 database, min / median of N fresh processes each
# (default 3), with the load average before and after: for measuring on a quiet machine.
#
#     bench/mede_tudo.sh [BUILD [BANCO [N]]]
#     bench/mede_tudo.sh build build/escala/escala-k1.fdb 5
#     ACOES=lv_saida,moviment bench/mede_tudo.sh          only these actions
#
# The database is one made by bench_gera_escala (upgraded with vorelix-newdb --atualiza
# after a schema change); the bench needs a build configured with -DVX_BUILD_BENCH=ON.
set -eu
build=${1:-build}
banco=${2:-$build/escala/escala-k1.fdb}
vezes=${3:-3}
bench=$build/bin/bench_escala
[ -x "$bench" ] || { echo "sem $bench: cmake -S . -B $build -DVX_BUILD_BENCH=ON && cmake --build $build --target bench_escala" >&2; exit 2; }
[ -f "$banco" ] || { echo "sem o banco $banco (bench_gera_escala 1 $banco)" >&2; exit 2; }
echo "# $(date -u '+%Y-%m-%d %H:%M') UTC, $(nproc) processadores, $vezes rodadas, $banco"
echo "# carga antes: $(cut -d' ' -f1-3 /proc/loadavg)"
if [ -n "${ACOES:-}" ]; then
    QT_QPA_PLATFORM=offscreen "$bench" -n "$vezes" --acoes "$ACOES" "$banco"
else
    QT_QPA_PLATFORM=offscreen "$bench" -n "$vezes" "$banco"
fi
echo "# carga depois: $(cut -d' ' -f1-3 /proc/loadavg)"
