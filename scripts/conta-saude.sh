#!/usr/bin/env bash
# Prints the code-health counts (outcome types and their hand-made or renamed copies, rules
# reaching a message, converter and conversion copies, spelled-out size columns, long
# functions and files, naming styles); see scripts/conta-saude.py.
# Usage: scripts/conta-saude.sh [--lista] [TREE]
set -euo pipefail
exec python3 "$(dirname "$0")/conta-saude.py" "$@"
