#!/usr/bin/env bash
# Configures (once) and builds into build/.
#
# Usage: scripts/compila.sh [ALVO...]   (default: everything; ./run.sh asks for "programa",
# the program and its tools)
set -euo pipefail
cd "$(dirname "$0")/.."
# ccache hashes paths below this folder relative to it, so a build in a fresh clone reuses
# what a build of the same sources in another folder left (the build also sets this itself,
# through its compiler launcher).
export CCACHE_BASEDIR="$(pwd)"
if [ ! -f build/CMakeCache.txt ]; then
    # Ninja when there is one: it compiles a library's sources while the libraries it links
    # are still being built (Make waits for each one to be complete), so every processor
    # stays busy.  A build folder keeps the generator it was configured with.
    gerador=()
    if command -v ninja >/dev/null 2>&1; then
        gerador=(-G Ninja)
    fi
    cmake -S . -B build "${gerador[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
# VX_WERROR=1 in the environment (CI sets it) builds with warnings as errors.
if [ "${VX_WERROR:-0}" = 1 ]; then
    cmake -S . -B build -DVX_WERROR=ON > /dev/null
fi
# VX_DEPURACAO_LINHAS=1 (CI sets it) keeps line tables only as debug information.
if [ "${VX_DEPURACAO_LINHAS:-0}" = 1 ]; then
    cmake -S . -B build -DVX_DEPURACAO_LINHAS=ON > /dev/null
fi
# VX_BANCADAS=1 (./test.sh sets it) builds the benchmarks too, so a change that breaks one
# is seen at once (they are run by hand, never by the tests).
if [ "${VX_BANCADAS:-0}" = 1 ]; then
    cmake -S . -B build -DVX_BUILD_BENCH=ON > /dev/null
fi
alvos=()
for a in "$@"; do
    alvos+=(--target "$a")
done
cmake --build build -j"$(bash scripts/nucleos.sh)" "${alvos[@]}"
