#!/usr/bin/env bash
# The upgrade of a database on a server (vorelix-newdb --atualiza servidor:caminho) while the
# LAN's stations keep trying to open it: the server the test program starts for itself
# (tests/support/servidor_teste.h, set as the LAN's: SYSDBA for every station), an old
# database with rows in every table, five stations trying to open it every 100 ms as SYSDBA
# and a sixth saving a row each time it gets in.
#   RODADAS upgrades run whole: counted the failed upgrades, the stations let in while the
#           database was shut for it, the saves a station was told were done and are missing
#           from the upgraded database (each round run and counted, a failed one too), the
#           databases left in another state (shut, without
#           synchronous writes, with a lock for a copy, failing the engine's validation
#           "gfix -v -full", with more than the one copy of the original beside it);
#   MORTES  upgrades killed at random moments with the stations knocking, each followed by
#           another run with them knocking: counted those the next run completed with the
#           database as above and those it did not.
# Each part is a test of tests/core/test_schema_atualizacao_servidor.cpp run with VX_ATUALIZACOES /
# VX_MORTES_SERVIDOR, which print the figures; the machine's load is printed before and after.
# The whole output of each part (a failed run's message whole) is kept in
# /tmp/mede_atualizacao-rodadas.log and /tmp/mede_atualizacao-mortes.log.
#
# Usage: bench/mede_atualizacao.sh [RODADAS] [MORTES] [PASTA_DOS_PROGRAMAS]   (default: 50 50 build/bin;
# 0 leaves that part out, so the two can run as two commands at once)
set -euo pipefail
cd "$(dirname "$0")/.."
RODADAS="${1:-50}"
MORTES="${2:-50}"
BIN="${3:-build/bin}"
export QT_QPA_PLATFORM=offscreen

carga() { echo "carga da máquina ($1): $(cut -d' ' -f1-3 /proc/loadavg) em $(nproc) núcleos"; }

carga "início"
if [ "$RODADAS" -gt 0 ]; then
    inicio=$(date +%s)
    VX_ATUALIZACOES="$RODADAS" "$BIN/test_core" --gtest_filter='AtualizaNoServidor.NoServidorComEstacoesBatendoCompletaENenhumaEntra' \
        | tee /tmp/mede_atualizacao-rodadas.log | grep --line-buffered -A6 -E '^\[atualizacoes\]|^\[rodada|FAILED|Failure' || true
    echo "rodadas inteiras: $(( $(date +%s) - inicio )) s"
    carga "após as rodadas"
fi
if [ "$MORTES" -gt 0 ]; then
    inicio=$(date +%s)
    VX_MORTES_SERVIDOR="$MORTES" "$BIN/test_core" --gtest_filter='AtualizaNoServidor.NoServidorMortaAQualquerMomentoAProximaCompleta' \
        | tee /tmp/mede_atualizacao-mortes.log | grep --line-buffered -A6 -E '^\[mortes\]|^\[morte em|FAILED|Failure' || true
    echo "mortes: $(( $(date +%s) - inicio )) s"
fi
carga "fim"
