#!/usr/bin/env bash
# Start-up to the login against its floor by processor time, in alternating pairs: the
# program until its login's first frame (bench_inicio --filho=programa) and a bare window plus
# a raw attach of the same database in one process (--filho=janela-anexo), one of each in
# turn so that the machine's load falls on both alike.  Each child ends itself when ready;
# its whole process is timed (user + system, and wall).  Prints each pair, then the minimum
# and median of each and their ratios, with the load average before and after.
#
# Usage: bench/mede_inicio.sh [PARES] [BENCH_INICIO]   (default: 15, build/bin/bench_inicio)
#        BENCH_INICIO2=other/bench_inicio bench/mede_inicio.sh 15   also a second program
#        binary (for before / after in the same pairs: floor, program, program 2 in turn)
set -euo pipefail
cd "$(dirname "$0")/.."
PARES="${1:-15}"
BIN="${2:-build/bin/bench_inicio}"
BIN2="${BENCH_INICIO2:-}"
PASTA="$(mktemp -d)"
trap 'rm -rf "$PASTA"' EXIT
export QT_QPA_PLATFORM=offscreen
export FIREBIRD_LOCK="$PASTA/travas"
mkdir -p "$FIREBIRD_LOCK"

"$BIN" --prepara "$PASTA/prog" > /dev/null
BANCO="$PASTA/prog/VORELIX.FDB"

# Wall, user and system seconds of one run.
mede() {
    /usr/bin/time -f "%e %U %S" -o "$PASTA/tempo" "$@" > /dev/null 2> "$PASTA/erros" \
        || { cat "$PASTA/erros" >&2; exit 1; }
    cat "$PASTA/tempo"
}

echo "# $(date -u '+%Y-%m-%d %H:%M') UTC, $(nproc) processadores, $PARES pares, carga antes: $(cut -d' ' -f1-3 /proc/loadavg)"
: > "$PASTA/piso"
: > "$PASTA/prog1"
: > "$PASTA/prog2"
# One run of each first, not counted: the files and libraries into the page cache.
mede "$BIN" --filho=janela-anexo "$BANCO" > /dev/null
mede "$BIN" --filho=programa "$PASTA/prog" > /dev/null
for i in $(seq "$PARES"); do
    p=$(mede "$BIN" --filho=janela-anexo "$BANCO")
    a=$(mede "$BIN" --filho=programa "$PASTA/prog")
    echo "$p" >> "$PASTA/piso"
    echo "$a" >> "$PASTA/prog1"
    linha="par $i: piso $p | programa $a"
    if [ -n "$BIN2" ]; then
        b=$(mede "$BIN2" --filho=programa "$PASTA/prog")
        echo "$b" >> "$PASTA/prog2"
        linha="$linha | programa 2 $b"
    fi
    echo "$linha   (parede usuário sistema, s)"
done

# min and median in ms of a column: wall (1) or processor (user + system).
resumo() {
    awk -v c="$2" '{ v = (c == 1) ? $1 : $2 + $3; print v * 1000 }' "$1" | sort -g \
        | awk '{ a[NR] = $1 } END { m = (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2; printf "%.0f %.0f", a[1], m }'
}
linha() {
    read -r pm pd <<< "$(resumo "$PASTA/piso" "$2")"
    read -r am ad <<< "$(resumo "$1" "$2")"
    awk -v n="$3" -v pm="$pm" -v pd="$pd" -v am="$am" -v ad="$ad" 'BEGIN {
        printf "%-22s piso mín %4d med %4d ms | programa mín %4d med %4d ms | razão mín %.2f med %.2f\n",
               n, pm, pd, am, ad, am / pm, ad / pd }'
}
linha "$PASTA/prog1" 2 "CPU (usuário+sistema)"
linha "$PASTA/prog1" 1 "parede"
if [ -n "$BIN2" ]; then
    linha "$PASTA/prog2" 2 "CPU, programa 2"
    linha "$PASTA/prog2" 1 "parede, programa 2"
fi
echo "# carga depois: $(cut -d' ' -f1-3 /proc/loadavg)"
