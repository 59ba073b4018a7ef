#!/usr/bin/env bash
# Installs what is missing, builds, prepares the database on a first run, and starts the
# program.
#
# First run: when the program folder (build/bin) has no DatabaseName.INI, a new database
# is created at build/bin/dados/VORELIX.FDB (unless that file exists already) and the INI
# is written pointing at it, with the backup settings for that database
# (scripts/grava-ini.sh).  The program then asks for the first user.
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
    # The database and the backup settings for it.
    bash scripts/grava-ini.sh "$INI" "$BANCO"
    echo "Configuração gravada: $INI"
else
    # An INI of an earlier run without backup settings gets them for its own database.
    bash scripts/grava-ini.sh "$INI"
fi

exec "$PASTA_PROGRAMA/vorelix" "$@"
