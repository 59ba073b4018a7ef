#!/usr/bin/env bash
# The database of a first run (./run.sh calls it; the screenshots script runs it on a folder
# of its own).  When the program folder has no DatabaseName.INI: a new database at
# PASTA/dados/VORELIX.FDB (unless that file exists already), made with the company's settings
# of PASTA/dados/configuracao-empresa.ini (written first, with the values of a new company,
# when it is missing; an existing one is used as it stands), and the INI pointing at it, with
# the backup settings for that database (scripts/grava-ini.sh).  An INI of an earlier run
# without backup settings gets them for its own database.
#
# Usage: primeira-execucao.sh PASTA_DO_PROGRAMA [PASTA_DAS_FERRAMENTAS]
#        (the tools vorelix-config and vorelix-newdb; default: the program folder)
set -euo pipefail
cd "$(dirname "$0")/.."

PASTA_PROGRAMA="$1"
FERRAMENTAS="${2:-$PASTA_PROGRAMA}"
INI="$PASTA_PROGRAMA/DatabaseName.INI"
BANCO="$PASTA_PROGRAMA/dados/VORELIX.FDB"
CONFIGURACOES="$PASTA_PROGRAMA/dados/configuracao-empresa.ini"

if [ ! -f "$INI" ]; then
    if [ ! -f "$BANCO" ]; then
        mkdir -p "$(dirname "$BANCO")"
        if [ ! -f "$CONFIGURACOES" ]; then
            "$FERRAMENTAS/vorelix-config" --modelo "$CONFIGURACOES"
            echo "Configurações da empresa escritas com os valores de uma empresa nova: $CONFIGURACOES"
        else
            echo "Configurações da empresa: $CONFIGURACOES"
        fi
        echo "Criando o banco de dados: $BANCO"
        "$FERRAMENTAS/vorelix-newdb" "$BANCO" --configuracao "$CONFIGURACOES"
        echo "Para mudar as configurações depois, edite $CONFIGURACOES e rode"
        echo "    $FERRAMENTAS/vorelix-config $BANCO --aplica $CONFIGURACOES"
        echo "(com o programa aberto ou fechado; o programa as lê no próximo login)."
    fi
    # The database and the backup settings for it.
    bash scripts/grava-ini.sh "$INI" "$BANCO"
    echo "Configuração gravada: $INI"
else
    # An INI of an earlier run without backup settings gets them for its own database.
    bash scripts/grava-ini.sh "$INI"
fi
