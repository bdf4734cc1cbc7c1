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
    clang-format clang lintian man-db
    xvfb xauth xdotool xclip x11-apps python3
  )
fi
if [ "${1:-}" = windows ]; then
  packages+=(g++-mingw-w64-x86-64-posix wine64 patch xz-utils zip unzip)
fi

# Clang's sanitizer and fuzzer runtime, named after the clang the system has: libclang-rt-N-dev
# where there is one (Debian 12, Ubuntu 23.04 and later), else in libclang-common-N-dev (Ubuntu
# 22.04). Found once clang itself is there.
clang_runtime() {
  local major="" version
  # Captured whole before it is matched: a reader that stops early could kill clang under pipefail.
  version=$(clang --version 2>/dev/null || true)
  [[ $version =~ clang\ version\ ([0-9]+) ]] && major=${BASH_REMATCH[1]}
  [ -n "$major" ] || return 0
  for candidate in "libclang-rt-$major-dev" "libclang-common-$major-dev"; do
    if apt-cache show "$candidate" > /dev/null 2>&1; then
      echo "$candidate"
      return 0
    fi
  done
}

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  if [[ $status != *"install ok installed"* ]]; then
    missing+=("$package")
  fi
done

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
install() {
  echo "Installing: $*"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$@"
}
if [ ${#missing[@]} -gt 0 ]; then
  install "${missing[@]}"
fi
if [ "${1:-}" != run ]; then
  runtime=$(clang_runtime)
  if [ -n "$runtime" ] && [[ $(dpkg-query -W -f='${Status}' "$runtime" 2>/dev/null || true) != *"install ok installed"* ]]; then
    install "$runtime"
  fi
fi
