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
# A passing test's output is kept by its ends: each batch ends with the line of the tests it ran
# (tests/support/main_teste.cpp), listed below.
# Twice as many tests as processors at once (scripts/nucleos.sh --testes), each taking one of
# the "processadores" declared here (tests/CMakeLists.txt); the real-X entries (label tela_x),
# typing at a typist's pace, run beside them in places of their own (counted without the
# setup of the fixture they need).
testes=$(bash ../scripts/nucleos.sh --testes)
tela_x=$(ctest -N -L tela_x -FA '.*' | sed -n 's/^Total Tests: *//p')
printf '{"version": {"major": 1, "minor": 0}, "local": [{"processadores": [{"id": "0", "slots": %d}]}]}\n' \
    "$testes" >recursos-testes.json
ctest --output-on-failure --test-output-truncation middle -j"$((testes + ${tela_x:-0}))" \
    --resource-spec-file recursos-testes.json --timeout 300 || status=$?
echo "Testes: $(( (SECONDS - compilado) / 60 )) min $(( (SECONDS - compilado) % 60 )) s"
# How many tests each batch ran, skipped and failed; a batch that ran none has failed above.
if [ -f Testing/Temporary/LastTest.log ]; then
    { grep -h '^\[lote\]' Testing/Temporary/LastTest.log || true; } | sort -V | tee lotes.txt
    awk '{ e += $4; p += $7; f += $9; n++ } END { printf "Lotes: %d, testes executados %d, pulados %d, falharam %d\n", n, e, p, f }' lotes.txt
    # The failures last, where the end of a long log still shows them: each failing test
    # with the assertion that stopped it.
    if [ "$status" -ne 0 ]; then
        echo "Falhas:"
        { grep -h -A8 -E ': Failure$' Testing/Temporary/LastTest.log || true; } | head -n 80
        { grep -h -E '^\[  FAILED  \] [A-Za-z_0-9]+\.' Testing/Temporary/LastTest.log || true; } | sort -u
    fi
fi
exit $status
