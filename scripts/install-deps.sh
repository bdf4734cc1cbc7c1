#!/usr/bin/env bash
# Installs what building and testing Zenthra needs on Debian or Ubuntu, skipping what is there.
# Non-interactive; uses sudo when not run as root.
#   scripts/install-deps.sh            the program, its tests, fuzzing and packaging
#   scripts/install-deps.sh windows    also the MinGW-w64 cross compiler and Wine
set -euo pipefail

packages=(
  cmake ninja-build g++ gcc pkg-config binutils-mingw-w64-x86-64
  libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev
  clang-format clang libclang-rt-14-dev help2man lintian
  qt6-base-dev qt6-base-dev-tools libqt6test6 qt6-qpa-plugins libgl-dev fonts-dejavu-core
  xvfb xauth xdotool xclip x11-apps python3
)

if [ "${1:-}" = windows ]; then
  packages+=(g++-mingw-w64-x86-64-posix wine64)
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
echo "Installing: ${missing[*]}"
$sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
