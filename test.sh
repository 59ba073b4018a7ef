#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (offscreen).  Prints how long the
# build and the tests took.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/instala-dependencias.sh
inicio=$SECONDS
# Everything: the program, its tools, the tests and the benchmarks (built, not run).
VX_BANCADAS=1 bash scripts/compila.sh
compilado=$SECONDS
echo "Compilação: $(( (compilado - inicio) / 60 )) min $(( (compilado - inicio) % 60 )) s"
export QT_QPA_PLATFORM=offscreen
cd build
status=0
ctest --output-on-failure -j"$(bash ../scripts/nucleos.sh --testes)" --timeout 300 || status=$?
echo "Testes: $(( (SECONDS - compilado) / 60 )) min $(( (SECONDS - compilado) % 60 )) s"
exit $status
