#!/usr/bin/env bash
# Installs what building and testing Zenthra needs on Debian or Ubuntu, skipping what is there.
# Non-interactive; uses sudo when not run as root.
#   scripts/install-deps.sh run        only what building and running the programs needs
#   scripts/install-deps.sh            also the tests, fuzzing and packaging
#   scripts/install-deps.sh windows    also the MinGW-w64 cross compiler and Wine
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config libcli11-dev libeigen3-dev
  qt6-base-dev qt6-base-dev-tools libqt6test6 qt6-qpa-plugins libgl-dev fonts-dejavu-core
)

if [ "${1:-}" != run ]; then
  packages+=(
    gcc binutils-mingw-w64-x86-64 libgtest-dev libgmock-dev libbenchmark-dev
    clang-format clang libclang-rt-14-dev lintian man-db
    xvfb xauth xdotool xclip x11-apps python3
  )
fi
if [ "${1:-}" = windows ]; then
  packages+=(g++-mingw-w64-x86-64-posix wine64 patch xz-utils zip unzip)
fi

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  if [[ $status != *"install ok installed"* ]]; then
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
