#!/usr/bin/env bash
# Prints the code-health counts (outcome types, rules reaching a message, converter copies,
# naming styles); see scripts/conta-saude.py.  Usage: scripts/conta-saude.sh [--lista] [TREE]
set -euo pipefail
exec python3 "$(dirname "$0")/conta-saude.py" "$@"
