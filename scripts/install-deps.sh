#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Qelvo need.
# Runs apt-get as root, through sudo when the caller is not root; skips it when all are present.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-webengine-dev qt6-webengine-dev-tools
    qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
    libqt6opengl6-dev libgl-dev libxkbcommon-dev
    libboost-dev libcpp-httplib-dev libsqlite3-dev libssl-dev
    postgresql-15 libpq-dev nlohmann-json3-dev
    clang clang-format libclang-rt-14-dev llvm
    libbenchmark-dev libxcb1-dev
    fonts-wqy-microhei
    xvfb xauth curl wrk
    dbus at-spi2-core python3-pyatspi
    desktop-file-utils appstream groff-base dpkg-dev
    help2man man-db lintian systemd iproute2 time
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update
"${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
