#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (offscreen).
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/instala-dependencias.sh
bash scripts/compila.sh
export QT_QPA_PLATFORM=offscreen
cd build
ctest --output-on-failure -j"$(bash ../scripts/nucleos.sh)" --timeout 300
