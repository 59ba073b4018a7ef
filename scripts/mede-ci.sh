#!/usr/bin/env bash
# Measures CI as a new two-core machine runs it: a clean clone of this repository's current
# commit (or of REVISAO), .ci/run pinned to two processors (taskset), with an empty compiler
# cache of its own.  Prints the build and test minutes (and the processor time they used),
# and the machine's load before and after (other work on the machine slows the run).
#
# Usage: scripts/mede-ci.sh [REVISAO] [PROCESSADORES]   (default HEAD, "0,1")
#   VX_MEDE_PASTA: where the clone goes (default a new temporary folder, kept for reading
#   the log: ci.log).
set -euo pipefail
origem="$(cd "$(dirname "$0")/.." && pwd)"
revisao="${1:-HEAD}"
cpus="${2:-0,1}"
pasta="${VX_MEDE_PASTA:-$(mktemp -d /tmp/vorelix-mede-ci.XXXXXX)}"
commit="$(git -C "$origem" rev-parse "$revisao")"

git clone -q --no-local "$origem" "$pasta/clone"
git -C "$pasta/clone" checkout -q "$commit"
mkdir -p "$pasta/ccache"

echo "Commit $commit, processadores $cpus, pasta $pasta"
echo "Carga antes: $(cut -d' ' -f1-3 /proc/loadavg)"
inicio=$(date +%s)
status=0
(
    cd "$pasta/clone"
    # A cold cache, as on a new machine.
    export CCACHE_DIR="$pasta/ccache"
    /usr/bin/time -f "%U %S" -o "$pasta/cpu.txt" taskset -c "$cpus" bash .ci/run
) > "$pasta/ci.log" 2>&1 || status=$?
fim=$(date +%s)
echo "Carga depois: $(cut -d' ' -f1-3 /proc/loadavg)"

grep -E '^(Compilação|Testes):' "$pasta/ci.log" || true
grep -E 'tests passed|tests failed' "$pasta/ci.log" || true
read -r usr sys < <(tail -1 "$pasta/cpu.txt" 2>/dev/null || echo "0 0")
echo "Total: $(( (fim - inicio) / 60 )) min $(( (fim - inicio) % 60 )) s; tempo de processador $(awk -v u="$usr" -v s="$sys" 'BEGIN { printf "%.1f min (usuário %.1f, sistema %.1f)", (u + s) / 60, u / 60, s / 60 }')"
echo "Registro: $pasta/ci.log (status $status)"
exit $status
