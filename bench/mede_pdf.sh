#!/usr/bin/env bash
# Report to PDF against the minimal libharu writer by processor time, in alternating pairs:
# each round is a fresh bench_relatorio process that runs the report to PDF (layout and
# writing) and the minimal writer one after the other, interleaved, three repetitions each
# (the best of each counts, as the bench prints it).  Prints each round's ratio, then the
# minimum and median of the ratios, with the load average before and after.
#
# Usage: bench/mede_pdf.sh [PARES] [BENCH_RELATORIO]   (default: 15, build/bin/bench_relatorio)
set -euo pipefail
cd "$(dirname "$0")/.."
PARES="${1:-15}"
BIN="${2:-build/bin/bench_relatorio}"
export QT_QPA_PLATFORM=offscreen
SAIDA="$(mktemp)"
trap 'rm -f "$SAIDA"' EXIT

echo "# $(date -u '+%Y-%m-%d %H:%M') UTC, $(nproc) processadores, $PARES pares, carga antes: $(cut -d' ' -f1-3 /proc/loadavg)"
: > "$SAIDA"
for i in $(seq "$PARES"); do
    linha=$("$BIN" --benchmark_filter='BM_RelatorioEmPdf$|BM_PdfMinimo$' --benchmark_repetitions=3 \
                --benchmark_enable_random_interleaving=true 2> /dev/null | grep '^report to PDF')
    # "report to PDF (layout + writing) / minimal libharu writer:  1.23x  1.10x"
    read -r parede cpu <<< "$(echo "$linha" | awk '{ print $(NF - 1), $NF }' | tr -d x)"
    echo "$parede $cpu" >> "$SAIDA"
    echo "par $i: razão parede $parede, CPU $cpu"
done
resumo() {
    awk -v c="$1" '{ print $c }' "$SAIDA" | sort -g \
        | awk '{ a[NR] = $1 } END { m = (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2; printf "mín %.2f med %.2f máx %.2f", a[1], m, a[NR] }'
}
echo "razão CPU:    $(resumo 2)"
echo "razão parede: $(resumo 1)"
echo "# carga depois: $(cut -d' ' -f1-3 /proc/loadavg)"
