#!/usr/bin/env bash
# The Enter walks and "Exportar" of bench/mede_enter_x.sh on many X servers at once, until a
# given time: typing at a typist's pace leaves the processor idle most of the time, so far
# more displays than processors run side by side.  Each display (Xvfb and openbox of its own,
# tests/scripts/teclado_x.sh) runs the chosen real-X tests over and over, RODADA times a
# program, a new program each round, and starts no round after ATE (UTC, HH:MM); a round
# under way when the time comes is let finish.
#
#     bench/mede_enter_x_telas.sh BUILD TELAS MS ATE [FILTRO]
#     taskset -c 3-7 nice -n 5 bench/mede_enter_x_telas.sh build 12 80 18:50
#
# Each try is what it is in bench/mede_enter_x.sh: the same real keys through the X server at
# MS ms a key, the form's 1st, 2nd and 3rd entry in one run of the program, its stored rows
# compared with those the same entries store by mouse.  The logs are left in
# BUILD/enter_x-MS/tela-N.log; the machine's load is read every 30 s.  Prints, per display,
# the rounds, wall and processor time (the display's Xvfb, window manager, xdotool and test
# program together), the load seen (min / median / max of the 1-minute average) and what
# bench/resume_enter_x.sh makes of all the logs together.
#
# ROTULO in the environment names the logs' folder apart (BUILD/enter_x-MS-ROTULO).
# RODADA (default 3) in the environment: how many times a round's program repeats the tests.
# FIM=HH:MM (UTC) in the environment: the rounds still under way then are ended (a run cut
# short is not counted: bench/resume_enter_x.sh counts the runs gtest ended).
set -euo pipefail
{
build=${1:?BUILD}
telas=${2:?TELAS}
ms=${3:?MS}
ate=${4:?ATE (HH:MM UTC)}
filtro=${5:-'*TecladoXEnter.*:*ExportarDevolveALinha*:*IncluirNaListaEEnter*'}
rodada=${RODADA:-3}
prog=$build/bin/test_teclado_x
[ -x "$prog" ] || { echo "sem $prog: cmake --build $build --target test_teclado_x" >&2; exit 2; }
aqui=$(cd "$(dirname "$0")" && pwd)
pasta=$build/enter_x-$ms${ROTULO:+-$ROTULO}
mkdir -p "$pasta"
limite=$(date -u -d "$ate" +%s)
fim=""
[ -n "${FIM:-}" ] && fim=$(date -u -d "$FIM" +%s)
t0=$(date +%s)
inicio=$(date -u +%H:%M)

# The machine's load, every 30 s, while the displays run.
: >"$pasta/carga"
( while :; do cut -d' ' -f1 /proc/loadavg >>"$pasta/carga"; sleep 30; done ) &
leitor=$!
trap 'kill "$leitor" 2>/dev/null || true' EXIT

# One display: rounds until the time is up; the processor time of each round to its own file.
tela() {
    local n=$1 r=0
    : >"$pasta/tela-$n.log"
    : >"$pasta/tela-$n.cpu"
    while [ "$(date +%s)" -lt "$limite" ]; do
        r=$((r + 1))
        echo "== rodada $r $(date -u +%H:%M:%S)" >>"$pasta/tela-$n.log"
        # A group of its own, so that the round (its program, server and window manager) can
        # be ended whole at FIM.
        VX_TECLAS_MS=$ms setsid /usr/bin/time -a -o "$pasta/tela-$n.cpu" -f '%e %U %S' \
            bash "$aqui/../tests/scripts/teclado_x.sh" "$prog" --gtest_filter="$filtro" --gtest_repeat="$rodada" \
            >>"$pasta/tela-$n.log" 2>&1 &
        local rod=$! status=0
        if [ -n "$fim" ]; then
            while kill -0 "$rod" 2>/dev/null && [ "$(date +%s)" -lt "$fim" ]; do sleep 5; done
            if kill -0 "$rod" 2>/dev/null; then
                echo "== rodada $r interrompida às $(date -u +%H:%M:%S) (FIM)" >>"$pasta/tela-$n.log"
                # The program under test does not end on TERM while its database engine
                # shuts down: killed if it is still there 10 s later.
                kill -TERM -- "-$rod" 2>/dev/null || true
                sleep 10
                kill -KILL -- "-$rod" 2>/dev/null || true
            fi
        fi
        wait "$rod" || status=$?
        [ "$status" = 0 ] || echo "== rodada $r terminou com erro $status" >>"$pasta/tela-$n.log"
        [ -n "$fim" ] && [ "$(date +%s)" -ge "$fim" ] && break
    done
}
pids=()
for ((n = 1; n <= telas; n++)); do
    tela "$n" &
    pids+=($!)
    # Started a little apart: every program builds its windows at the start.
    sleep 2
done
for p in "${pids[@]}"; do wait "$p" || true; done
kill "$leitor" 2>/dev/null || true
t1=$(date +%s)

echo "$ms ms por tecla, $telas telas, rodadas de $rodada, $inicio-$(date -u +%H:%M) UTC, $((t1 - t0)) s"
sort -n "$pasta/carga" | awk '{ v[NR] = $1 } END { if (NR) printf "carga (1 min): mín %s, mediana %s, máx %s (%d leituras)\n", v[1], v[int((NR + 1) / 2)], v[NR], NR }'
cat "$pasta"/tela-*.cpu | awk '{ e += $1; u += $2; s += $3; n++ } END { printf "rodadas: %d; relógio somado %.0f s, processador %.0f s usuário + %.0f s sistema\n", n, e, u, s }'
grep -h '^== rodada .* terminou com erro' "$pasta"/tela-*.log | sort | uniq -c || true
bash "$aqui/resume_enter_x.sh" "$pasta"/tela-*.log
}
