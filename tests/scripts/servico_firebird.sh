#!/usr/bin/env bash
# The server's "service" in the LAN script's test (instala_servidor.sh): the package's server
# program run directly as the server's account, on the test's private configuration (the
# FIREBIRD folder it inherits) with a lock folder of its own, its process id kept in
# $VX_TESTE_PASTA/servidor.pid.  It stays in the test's process group, so it goes with a
# test that is killed.
#
# Usage: servico_firebird.sh start|stop|restart
set -euo pipefail
pasta="${VX_TESTE_PASTA:?}"
arq_pid="$pasta/servidor.pid"

rodando() {
    # A process that ended but was not collected yet (a zombie) is not running.
    [ -f "$arq_pid" ] || return 1
    local estado
    estado="$(awk '{print $3}' "/proc/$(cat "$arq_pid")/stat" 2>/dev/null)" || return 1
    [ -n "$estado" ] && [ "$estado" != Z ]
}

para() {
    if rodando; then
        local p
        p="$(cat "$arq_pid")"
        kill "$p" 2>/dev/null || true
        for _ in $(seq 1 100); do
            rodando || break
            sleep 0.1
        done
        kill -9 "$p" 2>/dev/null || true
    fi
    rm -f "$arq_pid"
}

inicia() {
    rodando && return 0
    FIREBIRD_LOCK="$pasta/travas-servidor" FIREBIRD_TMP="$pasta/travas-servidor" \
        setpriv --reuid=firebird --regid=firebird --init-groups /usr/sbin/firebird \
        >> "$pasta/servidor.log" 2>&1 < /dev/null &
    echo $! > "$arq_pid"
}

case "${1:-}" in
    start) inicia ;;
    stop) para ;;
    restart) para; inicia ;;
    *) echo "uso: $0 start|stop|restart" >&2; exit 2 ;;
esac
