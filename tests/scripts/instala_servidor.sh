#!/usr/bin/env bash
# The LAN installation (scripts/instala-servidor.sh) on a copy of the firebird3.0 package's
# configuration and security database as apt installed them, with a server of its own on a
# free port (tests/scripts/servico_firebird.sh):
#   - as the README runs it, with --senha, and again: the second run changes nothing;
#   - without --senha, moving a database there, and again;
#   - refused before any change when a file it needs is missing: one given, its tools, a
#     file or folder of the package, sysctl;
#   - the bound on a silent station's connection: DummyPacketInterval in firebird.conf and the
#     kernel's TCP keepalive and retransmissions in a sysctl.d file of the test's machine,
#     applied once (through a stand-in for sysctl that records what it was given), a key the
#     machine sets already kept.
# The copy is the package's files unchanged; the engine reads them through a folder of the
# test (FIREBIRD) whose firebird.conf includes the copy and adds the two settings that keep
# the engine on it (the security database and the port), and whose databases.conf is the
# package's with the security database's folder moved to the copy.  The machine's own
# configuration, security database and cron are checked untouched at the end.
#
# Usage: instala_servidor.sh FONTES PASTA_DAS_FERRAMENTAS   (run by CTest, as root)
set -euo pipefail
FONTES="$(cd "$1" && pwd)"
BIN="$(cd "$2" && pwd)"
SCRIPT="$FONTES/scripts/instala-servidor.sh"
SERVICO="$FONTES/tests/scripts/servico_firebird.sh"
ETC_PACOTE=/etc/firebird/3.0
SEG_PACOTE=/var/lib/firebird/3.0/system/security3.fdb

falhas=0
falhou() {
    echo "FALHOU: $*" >&2
    falhas=$((falhas + 1))
}
fatal() {
    echo "FALHOU: $*" >&2
    exit 1
}
confere() {   # what, expected, got
    [ "$2" = "$3" ] || falhou "$1: esperado [$2], obtido [$3]"
}

[ "$(id -u)" -eq 0 ] || fatal "o teste do script de instalação precisa de root, como o próprio script"
for f in /usr/sbin/firebird "$ETC_PACOTE/firebird.conf" "$ETC_PACOTE/databases.conf" "$ETC_PACOTE/SYSDBA.password" \
    "$SEG_PACOTE" "$BIN/vorelix-newdb"; do
    [ -e "$f" ] || fatal "falta $f (pacotes firebird3.0-server e firebird3.0-utils; o programa compilado)"
done
MSG="$(ls /usr/lib/*/firebird/3.0/firebird.msg 2>/dev/null | head -n 1)"
[ -n "$MSG" ] || fatal "falta o firebird.msg do pacote"
SENHA_PACOTE="$( . "$ETC_PACOTE/SYSDBA.password" && printf '%s' "${ISC_PASSWORD:-}")"
[ -n "$SENHA_PACOTE" ] || fatal "$ETC_PACOTE/SYSDBA.password não tem a senha do SYSDBA"

# The cron folder by its entries (not its . and .., whose times change with anything else
# written in /etc meanwhile).
maquina_antes="$(sha256sum "$ETC_PACOTE"/* "$SEG_PACOTE"; ls -lA --time-style=full-iso /etc/cron.d)"

BASE="$(mktemp -d /tmp/vorelix-instala-XXXXXX)"
chmod 0755 "$BASE"   # the server's account reads the configuration under it
PASTAS=()
encerra() {
    for d in "${PASTAS[@]}"; do
        VX_TESTE_PASTA="$d" bash "$SERVICO" stop || true
    done
    rm -rf "$BASE"
}
trap encerra EXIT

porta_livre() {
    local p
    for _ in $(seq 1 200); do
        p=$((4000 + RANDOM % 1000))
        if ! (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null; then
            echo "$p"
            return 0
        fi
    done
    fatal "nenhuma porta livre entre 4000 e 4999"
}

# A machine of the test in MAQUINA: the package's configuration and security database as
# apt left them, the engine's folder that reads them, and a port.
nova_maquina() {
    local d="$BASE/$1" r
    r="$d/raiz"
    mkdir -p "$r/etc/firebird/3.0" "$r/etc/cron.d" "$r/var/log/firebird" "$d/motor" "$d/travas-script" "$d/travas-servidor"
    mkdir -p "$r/var/lib/firebird/3.0/system" "$r/var/lib/firebird/3.0/data" "$r/var/lib/firebird/3.0/backup"
    cp -p "$ETC_PACOTE"/* "$r/etc/firebird/3.0/"
    cp -p "$SEG_PACOTE" "$r/var/lib/firebird/3.0/system/"
    chown -R firebird:firebird "$r/var/lib/firebird/3.0" "$d/travas-script" "$d/travas-servidor"
    chmod 0770 "$r/var/lib/firebird/3.0" "$r/var/lib/firebird/3.0"/* "$d/travas-script" "$d/travas-servidor"
    local porta
    porta="$(porta_livre)"
    echo "$porta" > "$d/porta"
    {
        echo "include $r/etc/firebird/3.0/firebird.conf"
        echo "SecurityDatabase = $r/var/lib/firebird/3.0/system/security3.fdb"
        echo "RemoteServicePort = $porta"
    } > "$d/motor/firebird.conf"
    sed "s#\$(dir_secDb)#$r/var/lib/firebird/3.0/system#g" "$r/etc/firebird/3.0/databases.conf" > "$d/motor/databases.conf"
    ln -s "$MSG" "$d/motor/firebird.msg"
    ln -s "$r/etc/firebird/3.0/plugins.conf" "$d/motor/plugins.conf"
    ln -s "$r/etc/firebird/3.0/fbintl.conf" "$d/motor/fbintl.conf"
    # sysctl's stand-in: each call's arguments and the file it was given, in sysctl.log.
    printf '#!/bin/sh\necho "sysctl $*" >> %q\nfor a; do [ -f "$a" ] && cat "$a" >> %q; done\nexit 0\n' \
        "$d/sysctl.log" "$d/sysctl.log" > "$d/sysctl-falso"
    chmod 0755 "$d/sysctl-falso"
    PASTAS+=("$d")
    MAQUINA="$d"
}

# Runs the installation script on machine d; its output in d/saida-N.txt; returns its status.
execucao=0
instala() {
    local d="$1"
    shift
    execucao=$((execucao + 1))
    SAIDA="$d/saida-$execucao.txt"
    env -u SUDO_UID -u SUDO_GID -u ISC_USER -u ISC_PASSWORD \
        VX_RAIZ_SISTEMA="$d/raiz" VX_FB_PORTA="$(cat "$d/porta")" VX_FB_SERVICO="$SERVICO" VX_TESTE_PASTA="$d" \
        VX_SYSCTL="$d/sysctl-falso" FIREBIRD="$d/motor" FIREBIRD_LOCK="$d/travas-script" \
        bash "$SCRIPT" --ferramentas "$BIN" --ini "$d/estacoes/DatabaseName.INI" "$@" > "$SAIDA" 2>&1
}

# A select through the machine's server; prints its rows.
consulta() {   # d, password, sql
    printf '%s\n' "$3" | FIREBIRD="$1/motor" FIREBIRD_LOCK="$1/travas-script" \
        isql-fb -q -user SYSDBA -password "$2" "localhost/$(cat "$1/porta"):$1/raiz/var/lib/firebird/3.0/data/VORELIX.FDB" 2>&1
}

# True when the server refuses SYSDBA with this password.
recusa_senha() {   # d, password
    local saida
    saida="$(consulta "$1" "$2" "select 1 from RDB\$DATABASE;" || true)"
    [[ "$saida" == *"user name and password are not defined"* ]]
}

# What the installation may change, as inode, time, size and contents.
marcas() {
    local d="$1" f
    for f in "$d"/raiz/etc/firebird/3.0/* "$d/raiz/etc/cron.d/vorelix-backup" "$d/estacoes/DatabaseName.INI" \
        "$d/raiz/etc/sysctl.d/60-vorelix-firebird.conf" "$d/sysctl.log" "$d/raiz/var/lib/firebird/3.0/data/VORELIX.FDB"; do
        [ -e "$f" ] || continue
        case "$f" in
            # The server writes into the database whenever it is opened: the same file.
            *.FDB) stat -c '%n %i %a %U' "$f" ;;
            *) stat -c '%n %i %Y %a %U' "$f"; sha256sum "$f" ;;
        esac
    done
    cat "$d/servidor.pid" 2>/dev/null || true
}

# The state every installation leaves, whatever its options.
confere_instalacao() {   # d, password
    local d="$1" senha="$2" r conf
    r="$d/raiz"
    conf="$r/etc/firebird/3.0/firebird.conf"
    cmp -s "$conf.antes-vorelix" "$ETC_PACOTE/firebird.conf" || falhou "firebird.conf.antes-vorelix não é o do pacote"
    # Only these changes: the bind to localhost commented out, the page cache, the garbage
    # collection policy and the dummy packets to silent stations added.
    confere "linhas tiradas do firebird.conf" "RemoteBindAddress = localhost" \
        "$(diff "$ETC_PACOTE/firebird.conf" "$conf" | sed -n 's/^< //p')"
    confere "linhas acrescentadas ao firebird.conf" \
        "# RemoteBindAddress = localhost   (desligado por instala-servidor.sh: a rede local usa o servidor)||# instala-servidor.sh: cache de páginas do banco da empresa (400 MB)|DefaultDbCachePages = 51200||# instala-servidor.sh: versões antigas removidas pelas próprias estações|GCPolicy = cooperative||# instala-servidor.sh: conexão de estação que parou de responder encerrada em até 2 minutos|DummyPacketInterval = 10" \
        "$(diff "$ETC_PACOTE/firebird.conf" "$conf" | sed -n 's/^> //p;s/^>$//p' | paste -sd '|')"
    local guardada
    guardada="$( . "$r/etc/firebird/3.0/SYSDBA.password" && printf '%s' "${ISC_PASSWORD:-}")"
    confere "senha em SYSDBA.password" "$senha" "$guardada"
    confere "permissões de SYSDBA.password" "600 root" "$(stat -c '%a %U' "$r/etc/firebird/3.0/SYSDBA.password")"
    confere "demais linhas de SYSDBA.password" "$(grep -v '^ISC_PASSWORD=' "$ETC_PACOTE/SYSDBA.password")" \
        "$(grep -v '^ISC_PASSWORD=' "$r/etc/firebird/3.0/SYSDBA.password")"
    # The server takes the password from the network side and runs the program's schema.
    local banco="$r/var/lib/firebird/3.0/data/VORELIX.FDB" esquema
    confere "dono do banco" "660 firebird firebird" "$(stat -c '%a %U %G' "$banco" 2>/dev/null)"
    esquema="$(consulta "$d" "$senha" "select count(*) from ESQUEMA;")"
    [[ "$esquema" =~ [[:space:]]1[[:space:]]*$ ]] || falhou "o banco pelo servidor com a senha: $esquema"
    recusa_senha "$d" "errada$senha" || falhou "o servidor aceitou outra senha"
    local host caminho
    host="$(hostname)/$(cat "$d/porta")"
    caminho="$host:$banco"
    confere "DatabaseName.INI das estações" \
        "$(printf '[DatabaseName]\r\nPath=%s\r\nUser=SYSDBA\r\nPassword=%s\r\n\r\n[Backup]\r\nServerName=%s\r\nDatabaseName=%s\r\nDias=7\r\nAtivo=1\r\n' \
            "$caminho" "$senha" "$(hostname)" "$caminho" | od -c)" \
        "$(od -c < "$d/estacoes/DatabaseName.INI")"
    confere "permissões do DatabaseName.INI" "600" "$(stat -c '%a' "$d/estacoes/DatabaseName.INI")"
    confere "cron do backup" \
        "$(printf '# Daily backup of the Vorelix database (scripts/instala-servidor.sh)\nSHELL=/bin/bash\n30 23 * * * root %q --backup --nome VORELIX.FDB >> %q 2>&1' \
            "$SCRIPT" "$r/var/log/firebird/vorelix-backup.log")" \
        "$(cat "$r/etc/cron.d/vorelix-backup")"
    grep -qi "no permission\|remote access" "$SAIDA" && falhou "mensagem do motor na instalação: $(cat "$SAIDA")"
    return 0
}

# Run again: nothing changes, the server is not restarted.
confere_repeticao() {   # d, options...
    local d="$1" antes
    shift
    antes="$(marcas "$d")"
    instala "$d" "$@" || falhou "segunda execução: $(cat "$SAIDA")"
    confere "o que a segunda execução mudou" "" "$(diff <(echo "$antes") <(marcas "$d") || true)"
    grep -q "já em execução" "$SAIDA" || falhou "segunda execução mexeu no serviço: $(cat "$SAIDA")"
}

# The kernel's settings of the machine: its sysctl.d file holds what the machine did not set
# already (chaves: "key = value|..."), applied once, with that file.
confere_sysctl() {   # d, chaves
    local d="$1" arq="$1/raiz/etc/sysctl.d/60-vorelix-firebird.conf" esperado
    esperado="# instala-servidor.sh: conexões de estações que pararam de responder encerradas em até 2 minutos|$2"
    confere "sysctl.d do servidor" "$esperado" "$(paste -sd '|' "$arq" 2>/dev/null)"
    confere "permissões do sysctl.d" "644 root" "$(stat -c '%a %U' "$arq" 2>/dev/null)"
    confere "sysctl aplicado" "sysctl -q -p $arq|$(echo "$esperado")" "$(paste -sd '|' "$d/sysctl.log" 2>/dev/null)"
}

# --- As the README says: a new database, the password given -----------------------------
nova_maquina senha
d="$MAQUINA"
SENHA="Nova'Senha 1"
if instala "$d" --senha "$SENHA"; then
    confere_instalacao "$d" "$SENHA"
    confere_sysctl "$d" "net.ipv4.tcp_keepalive_time = 60|net.ipv4.tcp_keepalive_intvl = 10|net.ipv4.tcp_keepalive_probes = 5|net.ipv4.tcp_retries2 = 7"
    recusa_senha "$d" "$SENHA_PACOTE" || falhou "a senha do pacote continua aceita"
    confere_repeticao "$d" --senha "$SENHA"
    # The backup the cron runs.
    env VX_RAIZ_SISTEMA="$d/raiz" VX_FB_PORTA="$(cat "$d/porta")" FIREBIRD="$d/motor" \
        bash "$SCRIPT" --backup > "$d/backup.txt" 2>&1 || falhou "backup: $(cat "$d/backup.txt")"
    copias=("$d"/raiz/var/lib/firebird/3.0/backup/VORELIX-*.fbk)
    [ -s "${copias[0]}" ] || falhou "o backup não gravou o .fbk: $(cat "$d/backup.txt")"
    ls "$d"/raiz/var/lib/firebird/3.0/backup/*.tmp >/dev/null 2>&1 && falhou "o backup deixou o temporário"
else
    falhou "instalação com --senha: $(cat "$SAIDA")"
fi

# --- The package's password kept, a database moved there; a kernel setting made already ---
nova_maquina mudanca
d="$MAQUINA"
"$BIN/vorelix-newdb" "$d/origem.fdb" > /dev/null 2>&1 || fatal "vorelix-newdb não criou o banco de origem"
mkdir -p "$d/raiz/etc/sysctl.d"
printf '# da máquina\nnet.ipv4.tcp_retries2 = 15\n' > "$d/raiz/etc/sysctl.d/10-rede.conf"
printf 'net.ipv4.tcp_keepalive_time=300\n' > "$d/raiz/etc/sysctl.conf"
if instala "$d" --banco "$d/origem.fdb"; then
    confere_instalacao "$d" "$SENHA_PACOTE"
    confere_sysctl "$d" "net.ipv4.tcp_keepalive_intvl = 10|net.ipv4.tcp_keepalive_probes = 5"
    for k in net.ipv4.tcp_keepalive_time net.ipv4.tcp_retries2; do
        grep -q "$k: já definido" "$SAIDA" || falhou "$k já definido na máquina não foi dito: $(cat "$SAIDA")"
    done
    confere "sysctl da máquina" "net.ipv4.tcp_keepalive_time=300" "$(cat "$d/raiz/etc/sysctl.conf")"
    [ -f "$d/origem.fdb" ] || falhou "o banco de origem não ficou onde estava"
    confere_repeticao "$d" --banco "$d/origem.fdb"
else
    falhou "instalação sem --senha: $(cat "$SAIDA")"
fi

# --- Refused before any change -------------------------------------------------------------
nova_maquina recusa
d="$MAQUINA"
estado() {
    (cd "$d" && find . -mindepth 1 ! -name 'saida-*' ! -name 'sysctl-*' -exec stat -c '%n %Y %s' {} + | sort)
}
antes="$(estado)"
for caso in "--banco $d/nao-existe.fdb" "--ferramentas $d/sem-ferramentas" "--configuracao $d/nao-existe.ini"; do
    # shellcheck disable=SC2086
    if instala "$d" $caso; then
        falhou "aceitou $caso"
    fi
    confere "o que a recusa ($caso) mudou" "$antes" "$(estado)"
done
# A file or folder of the package missing (the package not done configuring): refused, naming
# it, before any change; put back for the next case.  The last case, no sysctl on the
# machine, is left as it is.
r="$d/raiz"
for caso in "$r/etc/firebird/3.0/firebird.conf|falta $r/etc/firebird/3.0/firebird.conf" \
    "$r/var/lib/firebird/3.0/system/security3.fdb|falta $r/var/lib/firebird/3.0/system/security3.fdb" \
    "$r/var/lib/firebird/3.0/data|faltam as pastas $r/var/lib/firebird/3.0/data" \
    "$r/var/lib/firebird/3.0/backup|faltam as pastas" \
    "$d/sysctl-falso|falta o comando .*sysctl"; do
    falta="${caso%%|*}"
    mv "$falta" "$falta.ausente"
    antes="$(estado)"
    if instala "$d"; then
        falhou "aceitou a falta de $falta"
    fi
    confere "o que a recusa (falta $falta) mudou" "$antes" "$(estado)"
    grep -q "${caso#*|}" "$SAIDA" || falhou "a recusa não nomeia $falta: $(cat "$SAIDA")"
    [[ "$falta" == */sysctl-falso ]] || mv "$falta.ausente" "$falta"
done

# --- The machine's own server was never touched --------------------------------------------
confere "a configuração e o cron da máquina" "$maquina_antes" "$(sha256sum "$ETC_PACOTE"/* "$SEG_PACOTE"; ls -lA --time-style=full-iso /etc/cron.d)"

if [ "$falhas" -gt 0 ]; then
    echo "$falhas verificação(ões) falharam" >&2
    exit 1
fi
echo "instala-servidor.sh: instalação com e sem --senha, repetida sem mudanças, recusas antes de mudar, limite das estações silenciosas: ok"
