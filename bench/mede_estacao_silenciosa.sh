#!/usr/bin/env bash
# How long the numbering of the fiscal documents stays held by a station that stops answering
# in the middle of a save, on a server set as scripts/instala-servidor.sh sets it
# (DummyPacketInterval = 10; TCP keepalive 60/10/5 and tcp_retries2 = 7 in the server's
# network namespace).  The server and the silent station run in two network namespaces of
# their own joined by a veth pair, so the machine's network and kernel settings are left as
# they are.  The station (isql) takes the numbering's lock and writes half a document, then:
#   corte     its network is cut (its address removed: the server's packets reach nobody);
#   sigstop   its process is stopped (its machine's kernel still answers);
#   encerra   its process is stopped and its attachment ended (delete from MON$ATTACHMENTS),
#             as a user with full access does from the program;
#   programa  the station is the program's own save (bench_numeracao --segura, beside
#             vorelix-newdb): it takes the numbering, writes half a document and runs its event
#             loop, renewing its hold, for 20 s; then its process is stopped.  The other
#             station is the program's own save too (bench_numeracao --toma), which ends a
#             holder whose hold it finds run out; the stopped station is then woken and
#             must find its connection gone.
# Another station on the server's side asks for the numbering every 5 s of lock wait; the time
# from the moment above until it gets it is printed, with the half documents left (0 expected).
# The socket's timers are logged every 5 s in $B/ss-MODO.log.
#
# Measured (8 cores shared with other builds): corte 62.0 and 63.3 s (with tcp_retries2 = 8: 123.7 s);
# sigstop never within 150 s (the stopped station's kernel acknowledges every packet: only a
# user with full access ends it); encerra 1.5 to 6.5 s; 0 half documents in every run.
#
# programa (stopped 20 s after taking the numbering, 5 s after its last renewal; the hold runs
# out 90 s after it): 85.7 and 86.5 s, 0 half documents, the station's attachment gone, the
# woken station finding its connection lost.
#
# Usage (as root): bench/mede_estacao_silenciosa.sh build/bin/vorelix-newdb corte|sigstop|encerra|programa [LIMITE_S]
set -uo pipefail
NEWDB="$1"; MODO="$2"; LIMITE="${3:-200}"
B="${VX_PASTA_MEDIDA:-/tmp/vorelix-silenciosa}"; S=vxsil_srv; E=vxsil_est
mkdir -p "$B"
limpa() {
    [ -n "${HOLD_PID:-}" ] && kill -CONT "$HOLD_PID" 2>/dev/null; [ -n "${HOLD_PID:-}" ] && kill "$HOLD_PID" 2>/dev/null
    [ -n "${SLEEP_PID:-}" ] && kill "$SLEEP_PID" 2>/dev/null
    [ -n "${ISQL_PID:-}" ] && kill -CONT "$ISQL_PID" 2>/dev/null; [ -n "${ISQL_PID:-}" ] && kill -9 "$ISQL_PID" 2>/dev/null
    [ -f $B/srv.pid ] && kill "$(cat $B/srv.pid)" 2>/dev/null
    sleep 1
    ip netns del $S 2>/dev/null; ip netns del $E 2>/dev/null
}
trap limpa EXIT
ip netns del $S 2>/dev/null; ip netns del $E 2>/dev/null
ip netns add $S && ip netns add $E || exit 1
ip link add vxsil0 netns $S type veth peer name vxsil1 netns $E || exit 1
ip -n $S addr add 10.77.0.1/24 dev vxsil0; ip -n $E addr add 10.77.0.2/24 dev vxsil1
for n in $S $E; do ip -n $n link set lo up; done
ip -n $S link set vxsil0 up; ip -n $E link set vxsil1 up
ip netns exec $S sysctl -q -w net.ipv4.tcp_keepalive_time=60 net.ipv4.tcp_keepalive_intvl=10 net.ipv4.tcp_keepalive_probes=5 net.ipv4.tcp_retries2=7
rm -rf $B/motor $B/travas $B/data; mkdir -p $B/motor $B/travas $B/data
cp /var/lib/firebird/3.0/system/security3.fdb $B/motor/
{ sed -E 's/^([[:space:]]*RemoteBindAddress.*)$/# \1/' /etc/firebird/3.0/firebird.conf; echo "SecurityDatabase = $B/motor/security3.fdb"; echo "DummyPacketInterval = 10"; echo "RemoteServicePort = 3050"; } > $B/motor/firebird.conf
sed "s#\$(dir_secDb)#$B/motor#g" /etc/firebird/3.0/databases.conf > $B/motor/databases.conf
ln -sf "$(ls /usr/lib/*/firebird/3.0/firebird.msg | head -1)" $B/motor/firebird.msg
ln -sf /etc/firebird/3.0/plugins.conf $B/motor/plugins.conf; ln -sf /etc/firebird/3.0/fbintl.conf $B/motor/fbintl.conf
SENHA="$( . /etc/firebird/3.0/SYSDBA.password && printf '%s' "$ISC_PASSWORD")"
"$NEWDB" $B/data/V.FDB --senha "$SENHA" > /dev/null 2>&1 || "$NEWDB" $B/data/V.FDB > /dev/null 2>&1 || { echo "newdb falhou"; exit 1; }
chown -R firebird:firebird $B/motor $B/travas $B/data; chmod 0777 $B
FIREBIRD=$B/motor FIREBIRD_LOCK=$B/travas FIREBIRD_TMP=$B/travas ip netns exec $S setpriv --reuid=firebird --regid=firebird --init-groups /usr/sbin/firebird > $B/srv.log 2>&1 &
echo $! > $B/srv.pid
for _ in $(seq 1 100); do ip netns exec $S bash -c '(exec 3<>/dev/tcp/127.0.0.1/3050)' 2>/dev/null && break; sleep 0.2; done
sql() {  # netns, sql
    printf '%s\n' "$2" | FIREBIRD=$B/motor ip netns exec "$1" isql-fb -q -user SYSDBA -password "$SENHA" "$3" 2>&1
}
sql $S "insert into DFNUMERACAO (ID) select 1 from rdb\$database where not exists (select 1 from DFNUMERACAO); commit;" 127.0.0.1:$B/data/V.FDB > /dev/null
if [ "$MODO" = programa ]; then
    PROG="$(dirname "$NEWDB")/bench_numeracao"
    QT_QPA_PLATFORM=offscreen ip netns exec $E "$PROG" --segura 10.77.0.1:$B/data/V.FDB SYSDBA "$SENHA" > $B/estacao.log 2>&1 &
    HOLD_PID=$!
    for _ in $(seq 1 300); do grep -q segurando $B/estacao.log && break; sleep 0.2; done
    grep -q segurando $B/estacao.log || { echo "a estação não tomou a numeração"; cat $B/estacao.log; exit 1; }
    sleep 20
    kill -STOP "$HOLD_PID"
    t0=$(date +%s.%N)
    r="$(QT_QPA_PLATFORM=offscreen ip netns exec $S timeout "$LIMITE" "$PROG" --toma 127.0.0.1:$B/data/V.FDB SYSDBA "$SENHA" 2>> $B/toma.log)"
    obtida="$(echo "$(date +%s.%N) - $t0" | bc)"
    [[ "$r" == *tomada* ]] || obtida=""
    padf="$(sql $S "select count(*) from PADF;" 127.0.0.1:$B/data/V.FDB | tr -dc 0-9)"
    anexos="$(sql $S "select count(*) from mon\$attachments where mon\$remote_address containing '10.77.0.2';" 127.0.0.1:$B/data/V.FDB | tr -dc 0-9)"
    kill -CONT "$HOLD_PID"
    for _ in $(seq 1 50); do grep -q acordou $B/estacao.log && break; sleep 0.2; done
    acordou="$(grep -c acordou $B/estacao.log)"
    echo "modo=$MODO numeracao_livre_apos_s=${obtida:-nunca(>$LIMITE)} documentos_meio=${padf: -1} conexao_da_estacao_ainda_la=${anexos: -1} estacao_acordou_sem_conexao=$acordou"
    exit 0
fi
# The station: takes the numbering, writes half a document, and stays (its input held open).
mkfifo $B/entrada 2>/dev/null
sleep 100000 > $B/entrada & SLEEP_PID=$!
( printf 'set transaction read committed;\nselect ID from DFNUMERACAO with lock;\ninsert into PADF (CODIGO, CLIENTE, FLAG) values (%s, %s, 1);\nselect current_connection from rdb$database;\n' "'000001'" "'METADE'"; cat $B/entrada ) \
  | FIREBIRD=$B/motor ip netns exec $E isql-fb -q -user SYSDBA -password "$SENHA" 10.77.0.1:$B/data/V.FDB > $B/estacao.log 2>&1 &
HOLD_PID=$!
sleep 3
for _ in $(seq 1 50); do [ "$(sql $S "select count(*) from mon\$attachments where mon\$remote_address containing '10.77.0.2';" 127.0.0.1:$B/data/V.FDB | tr -dc 0-9 | tail -c1)" = 1 ] && break; sleep 0.2; done
# The station's own process (the pipeline's isql), ended with the measure whatever the mode.
ISQL_PID="$(pgrep -f "isql-fb .*10\.77\.0\.1:$B/data/V\.FDB" | head -1)"
t0=$(date +%s.%N)
case "$MODO" in
    corte) ip -n $E addr flush dev vxsil1 ;;
    encerra) alvo="$(pgrep -f "isql-fb .*10\.77\.0\.1:$B/data/V\.FDB" | head -1)"; [ -n "$alvo" ] || exit 1; HOLD_PID="$alvo"; kill -STOP "$alvo"
        sql $S "delete from mon\$attachments where mon\$remote_address containing '10.77.0.2'; commit;" 127.0.0.1:$B/data/V.FDB ;;
    sigstop) alvo="$(pgrep -f "isql-fb .*10\.77\.0\.1:$B/data/V\.FDB" | head -1)"; [ -n "$alvo" ] || { echo "estação não encontrada"; exit 1; }; HOLD_PID="$alvo"; kill -STOP "$alvo" ;;
esac
( while sleep 5; do echo "t=$(echo "$(date +%s.%N) - $t0" | bc | cut -c1-6) $(ip netns exec $S ss -tnoi dst 10.77.0.2 2>/dev/null | grep -o 'timer:([^)]*)\|unacked:[0-9]*\|retrans:[0-9/]*' | tr '\n' ' ')"; done ) > $B/ss-$MODO.log 2>&1 &
MON_PID=$!
# The other station, on the server's side: tries the numbering every 5 s of lock wait.
obtida=""
while :; do
    agora=$(date +%s.%N)
    dt=$(echo "$agora - $t0" | bc)
    if [ "$(echo "$dt > $LIMITE" | bc)" = 1 ]; then break; fi
    r="$(sql $S "set transaction read committed wait lock timeout 5; select 'TOMADA' from DFNUMERACAO with lock; rollback;" 127.0.0.1:$B/data/V.FDB)"
    if [[ "$r" == *TOMADA* ]]; then obtida="$(echo "$(date +%s.%N) - $t0" | bc)"; break; fi
done
padf="$(sql $S "select count(*) from PADF;" 127.0.0.1:$B/data/V.FDB | tr -dc 0-9)"
anexos="$(sql $S "select count(*) from mon\$attachments where mon\$remote_address containing '10.77.0.2';" 127.0.0.1:$B/data/V.FDB | tr -dc 0-9)"
kill $MON_PID 2>/dev/null; echo "modo=$MODO numeracao_livre_apos_s=${obtida:-nunca(>$LIMITE)} documentos_meio=${padf: -1} conexao_da_estacao_ainda_la=${anexos: -1}"
