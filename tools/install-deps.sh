#!/usr/bin/env bash
# Installs the Debian packages Brimtide needs to build, run and test.
# Only missing packages are installed; runs apt-get through sudo when not root.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  clang-format clang-tidy
  libbox2d-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  nlohmann-json3-dev libsqlite3-dev libcurl4-openssl-dev libssl-dev
  libfontconfig-dev fonts-wqy-microhei
  libgtest-dev libgmock-dev googletest libbenchmark-dev valgrind
  xvfb xauth
  appstream desktop-file-utils man-db
  libsystemd-dev dbus-daemon python3-dbusmock
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO="sudo"; else
    echo "brimtide: need root or sudo to install: ${missing[*]}" >&2; exit 1
  fi
fi

echo "brimtide: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
