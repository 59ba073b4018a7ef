#!/usr/bin/env bash
# Installs what is missing, builds the program and its tools (not the tests: ./test.sh),
# prepares the database on a first run, and starts the program.
#
# First run: when the program folder (build/bin) has no DatabaseName.INI, a new database
# is created at build/bin/dados/VORELIX.FDB with the company's settings of
# build/bin/dados/configuracao-empresa.ini (written first with the values of a new company
# when missing) and the INI is written pointing at it (scripts/primeira-execucao.sh).  The
# program then asks for the first user.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/instala-dependencias.sh
bash scripts/compila.sh programa

PASTA_PROGRAMA="$(pwd)/build/bin"
bash scripts/primeira-execucao.sh "$PASTA_PROGRAMA"

exec "$PASTA_PROGRAMA/vorelix" "$@"
