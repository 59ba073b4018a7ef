#!/usr/bin/env bash
# Installs the Debian packages needed to build, run and test the program, when missing.
set -euo pipefail

PACOTES=(
    build-essential cmake ccache pkg-config ninja-build lld
    qt6-base-dev qt6-base-dev-tools libgl-dev
    firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils
    firebird3.0-server
    libquazip1-qt6-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-dejavu-core fonts-liberation
    qt6-translations-l10n
    libhpdf-dev
    poppler-utils
    xvfb openbox xdotool x11-utils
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

# The server package is there for the tests, which start a server of their own (own port,
# lock folder and security database).  The system service it sets up is not used: when the
# installation started or enabled it, it is stopped and disabled again.
if printf '%s\n' "${faltam[@]}" | grep -qx firebird3.0-server; then
    if command -v systemctl >/dev/null 2>&1 && [ -d /run/systemd/system ]; then
        $SUDO systemctl disable --now firebird3.0 >/dev/null 2>&1 || true
    else
        $SUDO invoke-rc.d firebird3.0 stop >/dev/null 2>&1 || true
        $SUDO update-rc.d firebird3.0 disable >/dev/null 2>&1 || true
    fi
fi
