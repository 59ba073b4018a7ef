#!/usr/bin/env bash
# Times vorelix-newdb making a new database against gbak restoring the backup of an empty
# database of the same schema, in pairs (one of each in turn, under the same load), both on
# the embedded engine in a folder of their own.  Prints each pair, then the minimum and the
# median of wall time and of processor time (user + system) of each, and their ratios.
#
# Usage: bench/mede_banco_novo.sh [RODADAS] [PASTA_DOS_PROGRAMAS]   (default: 7, build/bin)
# Run it pinned as the other benches are (taskset -c 2-7 bench/mede_banco_novo.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
RODADAS="${1:-7}"
BIN="${2:-build/bin}"
PASTA="$(mktemp -d)"
trap 'rm -rf "$PASTA"' EXIT
export FIREBIRD_LOCK="$PASTA/travas" ISC_USER=SYSDBA ISC_PASSWORD=masterkey
mkdir -p "$FIREBIRD_LOCK"

"$BIN/vorelix-newdb" "$PASTA/modelo.fdb" > /dev/null
gbak -b "$PASTA/modelo.fdb" "$PASTA/modelo.fbk"
rm -f "$PASTA/modelo.fdb"

# Wall, user and system seconds of one run.
mede() {
    /usr/bin/time -f "%e %U %S" -o "$PASTA/tempo" "$@" > /dev/null 2> "$PASTA/erros" \
        || { cat "$PASTA/erros" >&2; exit 1; }
    cat "$PASTA/tempo"
}

: > "$PASTA/novo"
: > "$PASTA/restaura"
for i in $(seq "$RODADAS"); do
    n=$(mede "$BIN/vorelix-newdb" "$PASTA/novo.fdb")
    r=$(mede gbak -c "$PASTA/modelo.fbk" "$PASTA/restaurado.fdb")
    rm -f "$PASTA/novo.fdb" "$PASTA/restaurado.fdb"
    echo "$n" >> "$PASTA/novo"
    echo "$r" >> "$PASTA/restaura"
    echo "rodada $i: newdb $n | restauração $r   (parede usuário sistema, s)"
done

# min and median of a column: wall (1) or processor (user + system).
resumo() {
    awk -v c="$2" '{ v = (c == 1) ? $1 : $2 + $3; print v }' "$1" | sort -g \
        | awk '{ a[NR] = $1 } END { m = (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2; printf "%.2f %.2f", a[1], m }'
}
read -r np nm <<< "$(resumo "$PASTA/novo" 1)"
read -r rp rm_ <<< "$(resumo "$PASTA/restaura" 1)"
read -r nc ncm <<< "$(resumo "$PASTA/novo" 2)"
read -r rc rcm <<< "$(resumo "$PASTA/restaura" 2)"
echo "newdb        parede mín $np med $nm   CPU mín $nc med $ncm"
echo "restauração  parede mín $rp med $rm_   CPU mín $rc med $rcm"
awk -v a="$np" -v b="$rp" -v c="$nm" -v d="$rm_" -v e="$nc" -v f="$rc" -v g="$ncm" -v h="$rcm" 'BEGIN {
    printf "razão        parede mín %.2f med %.2f   CPU mín %.2f med %.2f\n", a / b, c / d, e / f, g / h }'
