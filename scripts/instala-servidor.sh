#!/usr/bin/env bash
# The company's database on a Firebird server of the local network: run once, as root (or
# through sudo), on the machine that keeps the database.  It
#   0. checks what it needs before changing anything: the tools of this program, the files
#      given, the server package (installed when missing, firebird3.0-server and
#      firebird3.0-utils), its configuration, its security database and the SYSDBA password;
#   1. lets the server take connections from the network (firebird.conf: RemoteBindAddress
#      no longer "localhost"), gives it a page cache of 400 MB (DefaultDbCachePages) and has
#      old row versions removed by the stations' own work (GCPolicy = cooperative), each
#      unless set already, the original kept as firebird.conf.antes-vorelix; and bounds how
#      long the server keeps the connection of a station that stopped answering (a machine
#      frozen, switched off or cut from the network, whose transaction may hold a lock every
#      other station waits for): firebird.conf's DummyPacketInterval and the kernel's TCP
#      keepalive and retransmissions (/etc/sysctl.d/60-vorelix-firebird.conf, applied at
#      once), each unless set already, so that such a connection is dropped, and what it
#      held rolled back, within 2 minutes;
#   2. sets the password of the server's SYSDBA when --senha is given, as the package does
#      it (the service stopped, the security database changed by the engine itself, the
#      password kept in /etc/firebird/3.0/SYSDBA.password); else keeps the package's;
#   3. enables the service and (re)starts it when 1 or 2 changed something (or it was not
#      running); a server already running with this configuration is left alone;
#   4. puts the database in the server's data folder, owned by the server's account
#      (firebird), never replacing a database already there:
#        --banco ARQUIVO   moves an existing database there (a copy: close the program on
#                          every station first; the original file is left where it was);
#        otherwise         creates a new one (vorelix-newdb, with --configuracao ARQUIVO
#                          when given);
#      and brings it up to this program's schema (vorelix-newdb --atualiza);
#   5. installs the daily backup on the server (/etc/cron.d/vorelix-backup, 23:30): gbak
#      writes /var/lib/firebird/3.0/backup/NOME-AAAAMMDD-HHMM.fbk under a temporary name,
#      renamed when complete, the last 14 kept; `instala-servidor.sh --backup` runs one now;
#   6. writes the stations' DatabaseName.INI (--ini, default build/estacoes/DatabaseName.INI
#      beside the tools' folder) and prints it.
# Run again, it changes nothing that is already as it should be (no restart, no file
# rewritten); each step says what it did or found.
#
# Usage: sudo scripts/instala-servidor.sh [--senha SENHA] [--banco ARQUIVO | --configuracao ARQUIVO]
#                                         [--nome VORELIX.FDB] [--ferramentas PASTA] [--ini ARQUIVO]
#        sudo scripts/instala-servidor.sh --backup [--nome VORELIX.FDB]
# The tools vorelix-newdb come from PASTA (default build/bin of this checkout; build first
# with scripts/compila.sh).
#
# The places below are the package's.  The script's own test (tests/scripts/instala_servidor.sh)
# runs it against a private copy of the package's configuration and security database, with
# a server of its own, through three settings that nothing sets on a server:
#   VX_RAIZ_SISTEMA  a folder that stands for / (etc/firebird/3.0, var/lib/firebird/3.0,
#                    etc/cron.d, var/log/firebird under it)
#   VX_FB_PORTA      the server's port (3050)
#   VX_FB_SERVICO    a command taking start, stop or restart, in place of the system's service
#   VX_SYSCTL        a command taking sysctl's arguments, in place of sysctl (the test's
#                    kernel settings stay as they are)
set -euo pipefail
cd "$(dirname "$0")/.."

VERSAO_FB=3.0
RAIZ="${VX_RAIZ_SISTEMA:-}"
PORTA="${VX_FB_PORTA:-3050}"
ETC_FB=$RAIZ/etc/firebird/$VERSAO_FB
CONF=$ETC_FB/firebird.conf
ARQ_SENHA=$ETC_FB/SYSDBA.password
VAR_FB=$RAIZ/var/lib/firebird/$VERSAO_FB
BANCO_SEGURANCA=$VAR_FB/system/security3.fdb
PASTA_DADOS=$VAR_FB/data
PASTA_BACKUP=$VAR_FB/backup
CRON=$RAIZ/etc/cron.d/vorelix-backup
LOG_BACKUP=$RAIZ/var/log/firebird/vorelix-backup.log
CONTA=firebird
SYSCTL_D=$RAIZ/etc/sysctl.d
SYSCTL_VORELIX=$SYSCTL_D/60-vorelix-firebird.conf
SYSCTL="${VX_SYSCTL:-sysctl}"
COPIAS_GUARDADAS=14

SENHA=""
BANCO_ORIGEM=""
CONFIGURACOES=""
NOME=VORELIX.FDB
FERRAMENTAS="$(pwd)/build/bin"
INI=""
SO_BACKUP=0

uso() {
    sed -n '/^# Usage:/,/^# with/p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
}

falha() {
    echo "instala-servidor.sh: $*" >&2
    exit 1
}

while [ $# -gt 0 ]; do
    case "$1" in
        --senha) SENHA="${2:?}"; shift 2 ;;
        --banco) BANCO_ORIGEM="${2:?}"; shift 2 ;;
        --configuracao) CONFIGURACOES="${2:?}"; shift 2 ;;
        --nome) NOME="${2:?}"; shift 2 ;;
        --ferramentas) FERRAMENTAS="${2:?}"; shift 2 ;;
        --ini) INI="${2:?}"; shift 2 ;;
        --backup) SO_BACKUP=1; shift ;;
        *) uso ;;
    esac
done
[ -n "$BANCO_ORIGEM" ] && [ -n "$CONFIGURACOES" ] && uso
case "$NOME" in */*|"") echo "instala-servidor.sh: --nome é só o nome do arquivo (ex.: VORELIX.FDB)" >&2; exit 2 ;; esac
[ -n "$INI" ] || INI="$(dirname "$FERRAMENTAS")/estacoes/DatabaseName.INI"

[ "$(id -u)" -eq 0 ] || falha "execute como root (sudo $0 ...)"

DESTINO="$PASTA_DADOS/$NOME"
# The server as this machine's tools reach it, and as the stations name it.
SERVIDOR_LOCAL=localhost
SERVIDOR_REDE="$(hostname)"
if [ "$PORTA" != 3050 ]; then
    SERVIDOR_LOCAL="localhost/$PORTA"
    SERVIDOR_REDE="$SERVIDOR_REDE/$PORTA"
fi

senha_sysdba() {
    # The password the package (or step 2) keeps for SYSDBA.
    # shellcheck source=/dev/null
    ( . "$ARQ_SENHA" && printf '%s' "${ISC_PASSWORD:-}" )
}

# True when the server's services manager takes SYSDBA with this password.
senha_aceita() {
    ISC_USER=SYSDBA ISC_PASSWORD="$1" fbsvcmgr "$SERVIDOR_LOCAL:service_mgr" info_server_version >/dev/null 2>&1
}

servidor_atende() {
    (exec 3<>"/dev/tcp/127.0.0.1/$PORTA") 2>/dev/null
}

espera_servidor() {
    for _ in $(seq 1 150); do
        servidor_atende && return 0
        sleep 0.2
    done
    falha "o servidor não passou a atender na porta $PORTA (veja /var/log/firebird/firebird$VERSAO_FB.log)"
}

servico() {
    if [ -n "${VX_FB_SERVICO:-}" ]; then
        "$VX_FB_SERVICO" "$1"
    elif command -v systemctl >/dev/null 2>&1 && [ -d /run/systemd/system ]; then
        systemctl "$1" "firebird$VERSAO_FB"
    else
        invoke-rc.d "firebird$VERSAO_FB" "$1"
    fi
}

habilita_servico() {
    [ -n "${VX_FB_SERVICO:-}" ] && return 0
    if command -v systemctl >/dev/null 2>&1 && [ -d /run/systemd/system ]; then
        systemctl is-enabled --quiet "firebird$VERSAO_FB" || systemctl enable --quiet "firebird$VERSAO_FB"
    else
        update-rc.d "firebird$VERSAO_FB" defaults >/dev/null 2>&1 || true
    fi
}

# Writes conteudo (given on stdin) as arquivo with the mode given, only when it differs from
# what the file holds: whole, under a temporary name renamed into place.  True when written.
grava_se_mudou() {
    local arquivo="$1" modo="$2" tmp
    tmp="$(mktemp "$arquivo.tmp.XXXXXX")"
    cat > "$tmp"
    if [ -f "$arquivo" ] && cmp -s "$tmp" "$arquivo"; then
        rm -f "$tmp"
        return 1
    fi
    chmod "$modo" "$tmp"
    sync "$tmp"
    mv -f "$tmp" "$arquivo"
}

# A value in single quotes, as sh reads it back (the package's scripts source the file).
entre_aspas() {
    printf "'%s'" "${1//\'/\'\\\'\'}"
}

# --- the backup on the server ------------------------------------------------------------
backup() {
    local base carimbo final tmp
    base="${NOME%.*}"
    carimbo="$(date +%Y%m%d-%H%M)"
    final="$PASTA_BACKUP/$base-$carimbo.fbk"
    tmp="$final.tmp"
    rm -f "$tmp"
    # Through the running server (it holds the file): the server's account writes the file.
    if ! ISC_USER=SYSDBA ISC_PASSWORD="$(senha_sysdba)" gbak -b -g -se "$SERVIDOR_LOCAL:service_mgr" "$DESTINO" "$tmp"; then
        rm -f "$tmp"
        echo "Backup de $DESTINO falhou." >&2
        return 1
    fi
    mv -f "$tmp" "$final"
    # The newest copies stay.
    ls -1t "$PASTA_BACKUP/$base"-*.fbk 2>/dev/null | tail -n +$((COPIAS_GUARDADAS + 1)) | xargs -r rm -f
    echo "Backup gravado: $final"
}

if [ "$SO_BACKUP" -eq 1 ]; then
    backup
    exit $?
fi

# --- 0. what the installation needs, checked before anything changes ----------------------
[ -x "$FERRAMENTAS/vorelix-newdb" ] || falha "falta $FERRAMENTAS/vorelix-newdb (compile antes: scripts/compila.sh)"
if [ -n "$BANCO_ORIGEM" ] && [ ! -e "$DESTINO" ]; then
    { [ -f "$BANCO_ORIGEM" ] && [ -r "$BANCO_ORIGEM" ] && [ -s "$BANCO_ORIGEM" ]; } \
        || falha "$BANCO_ORIGEM não existe ou não pode ser lido"
fi
[ -z "$CONFIGURACOES" ] || [ -r "$CONFIGURACOES" ] || falha "$CONFIGURACOES não existe ou não pode ser lido"

export DEBIAN_FRONTEND=noninteractive
faltam=()
for p in firebird3.0-server firebird3.0-utils; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || faltam+=("$p")
done
if [ ${#faltam[@]} -gt 0 ]; then
    echo "Instalando: ${faltam[*]}"
    apt-get update -q
    apt-get install -y -q --no-install-recommends "${faltam[@]}"
fi

for f in "$CONF" "$ARQ_SENHA" "$BANCO_SEGURANCA"; do
    [ -f "$f" ] || falha "falta $f (o pacote firebird3.0-server não terminou de se configurar: dpkg-reconfigure firebird3.0-server)"
done
{ [ -d "$PASTA_DADOS" ] && [ -d "$PASTA_BACKUP" ]; } || falha "faltam as pastas $PASTA_DADOS e $PASTA_BACKUP do pacote"
for c in isql-fb gbak fbsvcmgr runuser; do
    command -v "$c" >/dev/null 2>&1 || falha "falta o comando $c (pacotes firebird3.0-utils e util-linux)"
done
command -v "$SYSCTL" >/dev/null 2>&1 || falha "falta o comando $SYSCTL (pacote procps)"
id "$CONTA" >/dev/null 2>&1 || falha "falta a conta $CONTA do servidor"
SENHA_PACOTE="$(senha_sysdba)"
if [ -z "$SENHA" ]; then
    [ -n "$SENHA_PACOTE" ] || falha "$ARQ_SENHA não tem a senha do SYSDBA: informe uma com --senha"
    if servidor_atende && ! senha_aceita "$SENHA_PACOTE"; then
        falha "o servidor recusa a senha do SYSDBA guardada em $ARQ_SENHA: informe a senha com --senha"
    fi
fi

# --- 1. the configuration: open to the network, the page cache ---------------------------
conf_mudou=0
guarda_original() {
    [ -f "$CONF.antes-vorelix" ] || cp -p "$CONF" "$CONF.antes-vorelix"
}
# Debian's package listens on localhost only: the stations reach it through the network.
if grep -Eq '^[[:space:]]*RemoteBindAddress[[:space:]]*=[[:space:]]*(localhost|127\.0\.0\.1)[[:space:]]*$' "$CONF"; then
    guarda_original
    sed -i -E 's/^([[:space:]]*RemoteBindAddress[[:space:]]*=.*)$/# \1   (desligado por instala-servidor.sh: a rede local usa o servidor)/' "$CONF"
    conf_mudou=1
    echo "Servidor aberto à rede local ($CONF; o original ficou em $CONF.antes-vorelix)."
fi
# The page cache: 51200 pages of 8 KB (400 MB), a year's database whole, instead of the
# engine's 2048 (16 MB), which the stations reading the large tables at once keep replacing
# (the stations bench does more with it: bench/estacoes.md).  A value set by hand is kept.
if ! grep -Eq '^[[:space:]]*DefaultDbCachePages[[:space:]]*=' "$CONF"; then
    guarda_original
    printf '\n# instala-servidor.sh: cache de páginas do banco da empresa (400 MB)\nDefaultDbCachePages = 51200\n' >> "$CONF"
    conf_mudou=1
    echo "Cache de páginas do servidor: 51200 páginas ($CONF)."
fi
# Old row versions removed by the statement that meets them, as part of the station's own
# work (written with its commit), instead of by the server's collector thread, which writes
# each page it cleans again by itself and scans the whole page cache for them each time
# (the stations bench: bench/estacoes.md).  A value set by hand is kept.
if ! grep -Eq '^[[:space:]]*GCPolicy[[:space:]]*=' "$CONF"; then
    guarda_original
    printf '\n# instala-servidor.sh: versões antigas removidas pelas próprias estações\nGCPolicy = cooperative\n' >> "$CONF"
    conf_mudou=1
    echo "Remoção de versões antigas: pelas estações ($CONF)."
fi
# A station that stops answering in the middle of a step keeps its connection, and every lock
# its open transaction holds (the numbering of the fiscal documents, the NF-e exchange), until
# the server finds the connection dead; left to the kernel's defaults, about 2 h 11 min.  The
# server sends a small packet to a connection silent for 10 s (DummyPacketInterval), which a
# machine that is gone never acknowledges: the kernel gives up after 7 retransmissions (about
# 51 s on a local network; 8 took 121 s in all, measured) and the server drops the
# connection, rolling its work back.  A connection the engine leaves without that packet is
# probed by TCP keepalive after 60 s idle, every 10 s, dropped after 5 probes unanswered
# (110 s).  Either way, within 2 minutes.
if ! grep -Eq '^[[:space:]]*DummyPacketInterval[[:space:]]*=' "$CONF"; then
    guarda_original
    printf '\n# instala-servidor.sh: conexão de estação que parou de responder encerrada em até 2 minutos\nDummyPacketInterval = 10\n' >> "$CONF"
    conf_mudou=1
    echo "Pacote de verificação às estações silenciosas: a cada 10 s ($CONF)."
fi
[ "$conf_mudou" -eq 1 ] || echo "Configuração do servidor: já estava pronta ($CONF)."

# The kernel's side, in a file of its own read at every boot; a key some other file of the
# machine sets already is kept as it is (and said), the others written and applied now.
sysctl_definido() {   # key: the files other than ours that set it
    local arq
    for arq in "$RAIZ/etc/sysctl.conf" "$SYSCTL_D"/*.conf; do
        [ -f "$arq" ] && [ "$arq" != "$SYSCTL_VORELIX" ] || continue
        grep -Eq "^[[:space:]]*${1//./\\.}[[:space:]]*=" "$arq" && echo "$arq"
    done
    return 0
}
sysctl_conteudo=""
for par in net.ipv4.tcp_keepalive_time=60 net.ipv4.tcp_keepalive_intvl=10 net.ipv4.tcp_keepalive_probes=5 \
    net.ipv4.tcp_retries2=7; do
    chave="${par%%=*}"
    onde="$(sysctl_definido "$chave")"
    if [ -n "$onde" ]; then
        echo "$chave: já definido em $(echo $onde) e mantido (o limite de 2 minutos para estações silenciosas depende dele)."
    else
        sysctl_conteudo+="$chave = ${par#*=}"$'\n'
    fi
done
if [ -n "$sysctl_conteudo" ]; then
    [ -d "$SYSCTL_D" ] || mkdir -p "$SYSCTL_D"
    if printf '# instala-servidor.sh: conexões de estações que pararam de responder encerradas em até 2 minutos\n%s' \
        "$sysctl_conteudo" | grava_se_mudou "$SYSCTL_VORELIX" 0644; then
        "$SYSCTL" -q -p "$SYSCTL_VORELIX" || falha "o núcleo recusou $SYSCTL_VORELIX"
        echo "Keepalive e retransmissões do TCP do servidor: $SYSCTL_VORELIX (aplicado)."
    else
        echo "Keepalive e retransmissões do TCP do servidor: já configurados ($SYSCTL_VORELIX)."
    fi
fi

# --- 2. the SYSDBA password, as the package sets it ----------------------------------------
if [ -n "$SENHA" ]; then
    if [ "$SENHA" = "$SENHA_PACOTE" ] && { ! servidor_atende || senha_aceita "$SENHA"; }; then
        echo "Senha do SYSDBA: já era a informada."
    else
        # The security database takes no connection from outside (databases.conf: RemoteAccess
        # = false), and the running server keeps it open: the service stops, the engine of
        # isql opens the file as the server's account, and the service starts again in step 3.
        if servidor_atende; then
            servico stop
        fi
        sql_senha="${SENHA//\'/\'\'}"
        if ! printf "create or alter user SYSDBA password '%s';\ncommit;\n" "$sql_senha" \
            | runuser -u "$CONTA" -- isql-fb -q -bail -user SYSDBA "$BANCO_SEGURANCA"; then
            servico start || true
            falha "não foi possível trocar a senha do SYSDBA em $BANCO_SEGURANCA"
        fi
        # The package's file follows, so that its maintenance scripts (and the backup) still log in.
        {
            grep -v '^[[:space:]]*ISC_PASSWORD=' "$ARQ_SENHA" || true
            printf 'ISC_PASSWORD=%s\n' "$(entre_aspas "$SENHA")"
        } | grava_se_mudou "$ARQ_SENHA" 0600 || true
        echo "Senha do SYSDBA do servidor trocada ($ARQ_SENHA)."
    fi
fi
SENHA_ATUAL="$(senha_sysdba)"

# --- 3. the service ----------------------------------------------------------------------
habilita_servico
if ! servidor_atende; then
    servico start
    echo "Serviço firebird$VERSAO_FB iniciado."
elif [ "$conf_mudou" -eq 1 ]; then
    servico restart
    echo "Serviço firebird$VERSAO_FB reiniciado."
else
    echo "Serviço firebird$VERSAO_FB: já em execução com esta configuração."
fi
espera_servidor

# --- 4. the database in the server's data folder -------------------------------------------
if [ -e "$DESTINO" ]; then
    echo "O banco $DESTINO já existe no servidor: mantido como está."
else
    tmp="$PASTA_DADOS/.$NOME.tmp.$$"
    rm -f "$tmp"
    trap 'rm -f "$tmp"' EXIT
    if [ -n "$BANCO_ORIGEM" ]; then
        echo "Copiando $BANCO_ORIGEM para o servidor (o programa deve estar fechado em todas as estações)."
        cp "$BANCO_ORIGEM" "$tmp"
    else
        echo "Criando um banco novo: $DESTINO"
        if [ -n "$CONFIGURACOES" ]; then
            "$FERRAMENTAS/vorelix-newdb" "$tmp" --senha "$SENHA_ATUAL" --configuracao "$CONFIGURACOES"
        else
            "$FERRAMENTAS/vorelix-newdb" "$tmp" --senha "$SENHA_ATUAL"
        fi
    fi
    chown "$CONTA:$CONTA" "$tmp"
    chmod 0660 "$tmp"
    sync "$tmp"
    mv -n "$tmp" "$DESTINO"
    trap - EXIT
    [ -e "$tmp" ] && { rm -f "$tmp"; falha "$DESTINO apareceu enquanto copiava; mantido"; }
    echo "Banco no servidor: $DESTINO (dono $CONTA)."
fi
# Through the server; refused while stations are attached (it names them).
"$FERRAMENTAS/vorelix-newdb" --atualiza "$SERVIDOR_LOCAL:$DESTINO" --senha "$SENHA_ATUAL"

# --- 5. the daily backup -----------------------------------------------------------------
SCRIPT="$(pwd)/scripts/instala-servidor.sh"
if printf '# Daily backup of the Vorelix database (scripts/instala-servidor.sh)\nSHELL=/bin/bash\n30 23 * * * root %q --backup --nome %q >> %q 2>&1\n' \
    "$SCRIPT" "$NOME" "$LOG_BACKUP" | grava_se_mudou "$CRON" 0644; then
    echo "Backup diário às 23:30 em $PASTA_BACKUP ($CRON)."
else
    echo "Backup diário: já instalado ($CRON)."
fi
echo "Um backup agora mesmo: sudo $SCRIPT --backup --nome $NOME"

# --- 6. the stations ---------------------------------------------------------------------
pasta_ini="$(dirname "$INI")"
if [ ! -d "$pasta_ini" ]; then
    mkdir -p "$pasta_ini"
    [ -z "${SUDO_UID:-}" ] || chown "$SUDO_UID:${SUDO_GID:-$SUDO_UID}" "$pasta_ini"
fi
# Read by the program as Windows INI lines (CR LF); it holds the password: owner only (the
# user who ran sudo, who copies it to the stations).
if {
    printf '[DatabaseName]\r\nPath=%s\r\nUser=SYSDBA\r\nPassword=%s\r\n\r\n' "$SERVIDOR_REDE:$DESTINO" "$SENHA_ATUAL"
    printf '[Backup]\r\nServerName=%s\r\nDatabaseName=%s\r\nDias=7\r\nAtivo=1\r\n' "$(hostname)" "$SERVIDOR_REDE:$DESTINO"
} | grava_se_mudou "$INI" 0600; then
    [ -z "${SUDO_UID:-}" ] || chown "$SUDO_UID:${SUDO_GID:-$SUDO_UID}" "$INI"
    echo "DatabaseName.INI das estações gravado: $INI"
else
    echo "DatabaseName.INI das estações: já estava gravado ($INI)."
fi
cat <<FIM

Em cada estação, copie $INI para a pasta do programa (build/bin):

$(tr -d '\r' < "$INI" | sed 's/^/    /')

O nome "$(hostname)" deve ser conhecido pelas estações (DNS ou /etc/hosts); use o endereço
IP do servidor se não for.  A porta $PORTA/tcp do servidor deve estar aberta para a rede local.
FIM
