#!/usr/bin/env bash
# Writes DatabaseName.INI of the program folder for a database, as the program reads it
# (Windows INI lines, CR LF):
#   [DatabaseName] Path=        the database (a local file, or "server:path")
#   [Backup]       ServerName=  the server that runs the backup ("localhost" for a local file)
#                  DatabaseName= the database as the server names it (the same text as Path,
#                                so the backup does not ask whether they differ)
#                  Dias=7 Ativo=1 (the backup reminder: every 7 days, on)
# A missing INI is written whole.  An existing one is kept; when it has no [Backup] section
# (written by an earlier version) that section is added for the database its Path names.
#
# Usage: grava-ini.sh INI [DATABASE]   (DATABASE is required when INI does not exist)
set -euo pipefail
umask 077   # the INI may hold the database password

INI="$1"
BANCO="${2:-}"

servidor_de() {
    # "host:/path" or "host:C:\path" -> host; a local file -> localhost.
    local b="$1"
    if [[ "$b" =~ ^([^/:]{2,}):.+$ ]]; then
        printf '%s' "${BASH_REMATCH[1]}"
    else
        printf 'localhost'
    fi
}

secao_backup() {
    printf '[Backup]\r\nServerName=%s\r\nDatabaseName=%s\r\nDias=7\r\nAtivo=1\r\n' "$(servidor_de "$1")" "$1"
}

if [ ! -f "$INI" ]; then
    if [ -z "$BANCO" ]; then
        echo "grava-ini.sh: falta o banco de dados para o novo $INI" >&2
        exit 2
    fi
    tmp="$INI.tmp.$$"
    { printf '[DatabaseName]\r\nPath=%s\r\n\r\n' "$BANCO"; secao_backup "$BANCO"; } > "$tmp"
    mv -f "$tmp" "$INI"
    exit 0
fi

# An existing INI: add [Backup] only when it has none.
if tr -d '\r' < "$INI" | grep -qi '^[[:space:]]*\[backup\][[:space:]]*$'; then
    exit 0
fi
caminho="$(tr -d '\r' < "$INI" | awk '
    /^[[:space:]]*\[/ { secao = tolower($0); gsub(/[[:space:]]/, "", secao); next }
    secao == "[databasename]" && tolower($0) ~ /^[[:space:]]*path[[:space:]]*=/ {
        sub(/^[^=]*=[[:space:]]*/, ""); sub(/[[:space:]]+$/, ""); print; exit
    }')"
[ -n "$caminho" ] || caminho="$BANCO"
[ -n "$caminho" ] || exit 0
tmp="$INI.tmp.$$"
{
    cat "$INI"
    # The last line may lack its line end.
    [ -z "$(tail -c 1 "$INI")" ] || printf '\r\n'
    printf '\r\n'
    secao_backup "$caminho"
} > "$tmp"
mv -f "$tmp" "$INI"
