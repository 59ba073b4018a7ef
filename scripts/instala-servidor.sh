#!/usr/bin/env bash
# The company's database on a Firebird server of the local network: run once, as root (or
# through sudo), on the machine that keeps the database.  It
#   1. installs the server package (firebird3.0-server, with gbak in firebird3.0-utils),
#      lets the server take connections from the network (firebird.conf: RemoteBindAddress
#      no longer "localhost"), gives it a page cache of 400 MB (DefaultDbCachePages, unless
#      set already), and enables and starts its service;
#   2. sets the password of the server's SYSDBA when --senha is given (else keeps the one the
#      package chose, kept in /etc/firebird/3.0/SYSDBA.password);
#   3. puts the database in the server's data folder, owned by the server's account
#      (firebird), never replacing a database already there:
#        --banco ARQUIVO   moves an existing database there (a copy: close the program on
#                          every station first; the original file is left where it was);
#        otherwise         creates a new one (vorelix-newdb, with --configuracao ARQUIVO
#                          when given);
#      and brings it up to this program's schema (vorelix-newdb --atualiza);
#   4. installs the daily backup on the server (/etc/cron.d/vorelix-backup, 23:30): gbak
#      writes /var/lib/firebird/3.0/backup/NOME-AAAAMMDD-HHMM.fbk under a temporary name,
#      renamed when complete, the last 14 kept; `instala-servidor.sh --backup` runs one now;
#   5. prints the lines of each station's DatabaseName.INI.
#
# Usage: sudo scripts/instala-servidor.sh [--senha SENHA] [--banco ARQUIVO | --configuracao ARQUIVO]
#                                         [--nome VORELIX.FDB] [--ferramentas PASTA]
#        sudo scripts/instala-servidor.sh --backup [--nome VORELIX.FDB]
# The tools vorelix-newdb come from PASTA (default build/bin of this checkout; build first
# with scripts/compila.sh).  Not run by the tests: it changes the machine's services.
set -euo pipefail
cd "$(dirname "$0")/.."

VERSAO_FB=3.0
CONF=/etc/firebird/$VERSAO_FB/firebird.conf
ARQ_SENHA=/etc/firebird/$VERSAO_FB/SYSDBA.password
PASTA_DADOS=/var/lib/firebird/$VERSAO_FB/data
PASTA_BACKUP=/var/lib/firebird/$VERSAO_FB/backup
CRON=/etc/cron.d/vorelix-backup
COPIAS_GUARDADAS=14

SENHA=""
BANCO_ORIGEM=""
CONFIGURACOES=""
NOME=VORELIX.FDB
FERRAMENTAS="$(pwd)/build/bin"
SO_BACKUP=0

uso() {
    sed -n '/^# Usage:/,/^# with/p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
}

while [ $# -gt 0 ]; do
    case "$1" in
        --senha) SENHA="${2:?}"; shift 2 ;;
        --banco) BANCO_ORIGEM="${2:?}"; shift 2 ;;
        --configuracao) CONFIGURACOES="${2:?}"; shift 2 ;;
        --nome) NOME="${2:?}"; shift 2 ;;
        --ferramentas) FERRAMENTAS="${2:?}"; shift 2 ;;
        --backup) SO_BACKUP=1; shift ;;
        *) uso ;;
    esac
done
[ -n "$BANCO_ORIGEM" ] && [ -n "$CONFIGURACOES" ] && uso
case "$NOME" in */*|"") echo "instala-servidor.sh: --nome é só o nome do arquivo (ex.: VORELIX.FDB)" >&2; exit 2 ;; esac

if [ "$(id -u)" -ne 0 ]; then
    echo "instala-servidor.sh: execute como root (sudo $0 ...)" >&2
    exit 1
fi

DESTINO="$PASTA_DADOS/$NOME"

senha_sysdba() {
    # The password the package (or step 2) keeps for SYSDBA.
    # shellcheck source=/dev/null
    ( . "$ARQ_SENHA" && printf '%s' "${ISC_PASSWORD:-}" )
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
    if ! ISC_USER=SYSDBA ISC_PASSWORD="$(senha_sysdba)" gbak -b -g -se localhost:service_mgr "$DESTINO" "$tmp"; then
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

# --- 1. the server package, open to the network, its service running ---------------------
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

# Debian's package listens on localhost only: the stations reach it through the network.
if grep -Eq '^[[:space:]]*RemoteBindAddress[[:space:]]*=[[:space:]]*(localhost|127\.0\.0\.1)[[:space:]]*$' "$CONF"; then
    cp -p "$CONF" "$CONF.antes-vorelix"
    sed -i -E 's/^([[:space:]]*RemoteBindAddress[[:space:]]*=.*)$/# \1   (desligado por instala-servidor.sh: a rede local usa o servidor)/' "$CONF"
    echo "Servidor aberto à rede local ($CONF; o original ficou em $CONF.antes-vorelix)."
fi

# The page cache: 51200 pages of 8 KB (400 MB), a year's database whole, instead of the
# engine's 2048 (16 MB), which the stations reading the large tables at once keep replacing
# (the stations bench does more with it: bench/estacoes.md).  A value set by hand is kept.
if ! grep -Eq '^[[:space:]]*DefaultDbCachePages[[:space:]]*=' "$CONF"; then
    [ -f "$CONF.antes-vorelix" ] || cp -p "$CONF" "$CONF.antes-vorelix"
    printf '\n# instala-servidor.sh: cache de páginas do banco da empresa (400 MB)\nDefaultDbCachePages = 51200\n' >> "$CONF"
    echo "Cache de páginas do servidor: 51200 páginas ($CONF)."
fi

if command -v systemctl >/dev/null 2>&1 && [ -d /run/systemd/system ]; then
    systemctl enable firebird$VERSAO_FB >/dev/null
    systemctl restart firebird$VERSAO_FB
else
    update-rc.d firebird$VERSAO_FB defaults >/dev/null 2>&1 || true
    update-rc.d firebird$VERSAO_FB enable >/dev/null 2>&1 || true
    invoke-rc.d firebird$VERSAO_FB restart
fi
# The server takes connections once its port answers.
for _ in $(seq 1 30); do
    (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null && break
    sleep 1
done

# --- 2. the SYSDBA password ----------------------------------------------------------------
if [ -n "$SENHA" ]; then
    atual="$(senha_sysdba)"
    sql_senha="${SENHA//\'/\'\'}"
    printf "alter user SYSDBA password '%s';\ncommit;\n" "$sql_senha" \
        | isql-fb -q -user SYSDBA -password "$atual" localhost:security.db
    # The package's file follows, so that its maintenance scripts (and the backup) still log in.
    tmp="$ARQ_SENHA.tmp.$$"
    ( umask 077; grep -v '^ISC_PASSWORD=' "$ARQ_SENHA" > "$tmp" || true; printf 'ISC_PASSWORD=%q\n' "$SENHA" >> "$tmp" )
    mv -f "$tmp" "$ARQ_SENHA"
    echo "Senha do SYSDBA do servidor trocada."
fi
SENHA_ATUAL="$(senha_sysdba)"

# --- 3. the database in the server's data folder -------------------------------------------
if [ -e "$DESTINO" ]; then
    echo "O banco $DESTINO já existe no servidor: mantido como está."
else
    tmp="$PASTA_DADOS/.$NOME.tmp.$$"
    rm -f "$tmp"
    trap 'rm -f "$tmp"' EXIT
    if [ -n "$BANCO_ORIGEM" ]; then
        [ -f "$BANCO_ORIGEM" ] || { echo "instala-servidor.sh: $BANCO_ORIGEM não existe" >&2; exit 1; }
        echo "Copiando $BANCO_ORIGEM para o servidor (o programa deve estar fechado em todas as estações)."
        cp "$BANCO_ORIGEM" "$tmp"
    else
        [ -x "$FERRAMENTAS/vorelix-newdb" ] || { echo "instala-servidor.sh: falta $FERRAMENTAS/vorelix-newdb (compile antes: scripts/compila.sh)" >&2; exit 1; }
        echo "Criando um banco novo: $DESTINO"
        if [ -n "$CONFIGURACOES" ]; then
            "$FERRAMENTAS/vorelix-newdb" "$tmp" --senha "$SENHA_ATUAL" --configuracao "$CONFIGURACOES"
        else
            "$FERRAMENTAS/vorelix-newdb" "$tmp" --senha "$SENHA_ATUAL"
        fi
    fi
    chown firebird:firebird "$tmp"
    chmod 0660 "$tmp"
    mv -n "$tmp" "$DESTINO"
    trap - EXIT
    [ -e "$tmp" ] && { rm -f "$tmp"; echo "instala-servidor.sh: $DESTINO apareceu enquanto copiava; mantido" >&2; exit 1; }
    echo "Banco no servidor: $DESTINO (dono firebird)."
fi
if [ -x "$FERRAMENTAS/vorelix-newdb" ]; then
    # Through the server; refused while stations are attached (it names them).
    "$FERRAMENTAS/vorelix-newdb" --atualiza "localhost:$DESTINO" --senha "$SENHA_ATUAL"
fi

# --- 4. the daily backup -----------------------------------------------------------------
SCRIPT="$(pwd)/scripts/instala-servidor.sh"
tmp="$CRON.tmp.$$"
printf '# Daily backup of the Vorelix database (scripts/instala-servidor.sh)\nSHELL=/bin/bash\n30 23 * * * root %q --backup --nome %q >> /var/log/firebird/vorelix-backup.log 2>&1\n' \
    "$SCRIPT" "$NOME" > "$tmp"
chmod 0644 "$tmp"
mv -f "$tmp" "$CRON"
echo "Backup diário às 23:30 em $PASTA_BACKUP ($CRON); agora mesmo: sudo $SCRIPT --backup --nome $NOME"

# --- 5. the stations ---------------------------------------------------------------------
SERVIDOR="$(hostname)"
cat <<FIM

Em cada estação, o DatabaseName.INI da pasta do programa (build/bin) aponta para o servidor:

    [DatabaseName]
    Path=$SERVIDOR:$DESTINO
    User=SYSDBA
    Password=$SENHA_ATUAL

    [Backup]
    ServerName=$SERVIDOR
    DatabaseName=$SERVIDOR:$DESTINO
    Dias=7
    Ativo=1

(ou, numa estação sem INI: scripts/grava-ini.sh build/bin/DatabaseName.INI $SERVIDOR:$DESTINO
e acrescente User= e Password= à seção [DatabaseName]).  O nome "$SERVIDOR" deve ser
conhecido pelas estações (DNS ou /etc/hosts); use o endereço IP do servidor se não for.
A porta 3050/tcp do servidor deve estar aberta para a rede local.
FIM
