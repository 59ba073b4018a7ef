#!/usr/bin/env bash
# Configures (once) and builds into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
# ccache hashes paths below this folder relative to it, so a build in a fresh clone reuses
# what a build of the same sources in another folder left (the build also sets this itself,
# through its compiler launcher).
export CCACHE_BASEDIR="$(pwd)"
if [ ! -f build/CMakeCache.txt ]; then
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
fi
# VX_WERROR=1 in the environment (CI sets it) builds with warnings as errors.
if [ "${VX_WERROR:-0}" = 1 ]; then
    cmake -S . -B build -DVX_WERROR=ON > /dev/null
fi
cmake --build build -j"$(bash scripts/nucleos.sh)"
