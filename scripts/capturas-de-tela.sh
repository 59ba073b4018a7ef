#!/usr/bin/env bash
# Takes the screenshots of docs/screenshots/: the first run of ./run.sh and the main forms of
# the business road (scripts/capturas/capturas_de_tela.cpp), drawn offscreen by Qt itself on
# a screen of 1366 x 768, so no display (and no Xvfb) is needed.  Not part of the tests.
#
# Usage: scripts/capturas-de-tela.sh [PASTA_DE_SAIDA]   (default: docs/screenshots)
set -euo pipefail
cd "$(dirname "$0")/.."
SAIDA="${1:-docs/screenshots}"
bash scripts/instala-dependencias.sh
if [ ! -f build/CMakeCache.txt ]; then
    bash scripts/compila.sh
fi
cmake -S . -B build -DVX_BUILD_CAPTURAS=ON >/dev/null
cmake --build build -j"$(bash scripts/nucleos.sh)" --target vorelix-newdb vorelix-config vorelix-capturas

TELA="$(mktemp --suffix=.json)"
trap 'rm -f "$TELA"' EXIT
cat > "$TELA" <<'JSON'
{ "screens": [ { "name": "Tela", "x": 0, "y": 0, "width": 1366, "height": 768,
                 "logicalDpiX": 96, "logicalDpiY": 96, "dpr": 1 } ] }
JSON
mkdir -p "$SAIDA"
QT_QPA_PLATFORM="offscreen:configfile=$TELA" build/bin/vorelix-capturas "$SAIDA" build/bin
