#!/usr/bin/env bash
# Installs what is missing, builds, prepares the database on a first run, and starts the
# program.
#
# First run: when the program folder (build/bin) has no DatabaseName.INI, a new database
# is created at build/bin/dados/VORELIX.FDB (unless that file exists already) and the INI
# is written pointing at it.  The program then asks for the first user.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/instala-dependencias.sh
bash scripts/compila.sh

PASTA_PROGRAMA="$(pwd)/build/bin"
INI="$PASTA_PROGRAMA/DatabaseName.INI"
BANCO="$PASTA_PROGRAMA/dados/VORELIX.FDB"

if [ ! -f "$INI" ]; then
    if [ ! -f "$BANCO" ]; then
        mkdir -p "$(dirname "$BANCO")"
        echo "Criando o banco de dados: $BANCO"
        "$PASTA_PROGRAMA/vorelix-newdb" "$BANCO"
    fi
    # Windows INI lines (CR LF), as the program writes them.
    printf '[DatabaseName]\r\nPath=%s\r\n' "$BANCO" > "$INI"
    chmod 600 "$INI"   # it will keep the database password
    echo "Configuração gravada: $INI"
fi

exec "$PASTA_PROGRAMA/vorelix" "$@"
