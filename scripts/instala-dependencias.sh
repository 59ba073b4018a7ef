#!/usr/bin/env bash
# Installs the Debian packages needed to build, run and test the program, when missing.
set -euo pipefail

PACOTES=(
    build-essential cmake ccache pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev
    firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils
    libquazip1-qt6-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-dejavu-core fonts-liberation
    libhpdf-dev
    poppler-utils
)

faltam=()
for p in "${PACOTES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        faltam+=("$p")
    fi
done
[ ${#faltam[@]} -eq 0 ] && exit 0

echo "Instalando pacotes: ${faltam[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${faltam[@]}"
