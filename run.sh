#!/usr/bin/env bash
# Installs what is missing, builds, prepares the database on a first run, and starts the
# program.
#
# First run: when the program folder (build/bin) has no DatabaseName.INI, a new database
# is created at build/bin/dados/VORELIX.FDB (unless that file exists already) with the
# company's settings of build/bin/dados/configuracao-empresa.ini (written first, with the
# values of a new company, when it is missing; an existing one is used as it stands), and the
# INI is written pointing at it, with the backup settings for that database
# (scripts/grava-ini.sh).  The program then asks for the first user.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/instala-dependencias.sh
bash scripts/compila.sh

PASTA_PROGRAMA="$(pwd)/build/bin"
INI="$PASTA_PROGRAMA/DatabaseName.INI"
BANCO="$PASTA_PROGRAMA/dados/VORELIX.FDB"
CONFIGURACOES="$PASTA_PROGRAMA/dados/configuracao-empresa.ini"

if [ ! -f "$INI" ]; then
    if [ ! -f "$BANCO" ]; then
        mkdir -p "$(dirname "$BANCO")"
        if [ ! -f "$CONFIGURACOES" ]; then
            "$PASTA_PROGRAMA/vorelix-config" --modelo "$CONFIGURACOES"
            echo "Configurações da empresa escritas com os valores de uma empresa nova: $CONFIGURACOES"
        else
            echo "Configurações da empresa: $CONFIGURACOES"
        fi
        echo "Criando o banco de dados: $BANCO"
        "$PASTA_PROGRAMA/vorelix-newdb" "$BANCO" --configuracao "$CONFIGURACOES"
        echo "Para mudar as configurações depois, edite $CONFIGURACOES e rode"
        echo "    $PASTA_PROGRAMA/vorelix-config $BANCO --aplica $CONFIGURACOES"
        echo "(com o programa aberto ou fechado; o programa as lê no próximo login)."
    fi
    # The database and the backup settings for it.
    bash scripts/grava-ini.sh "$INI" "$BANCO"
    echo "Configuração gravada: $INI"
else
    # An INI of an earlier run without backup settings gets them for its own database.
    bash scripts/grava-ini.sh "$INI"
fi

exec "$PASTA_PROGRAMA/vorelix" "$@"
