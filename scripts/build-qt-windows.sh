#!/usr/bin/env bash
# Builds Qt 6 for 64-bit Windows with MinGW-w64 from Debian's own qt6-base source package: Core,
# Gui, Widgets and Test, the windows and offscreen platform plugins, the Fusion and Windows
# styles, bundled third-party code, nothing else (no SQL, network, D-Bus, OpenGL, print support,
# examples or Qt's own tests). The host tools are the machine's own Qt of the same version. The
# result goes into a cache folder outside the source tree, named after Qt's version and these
# options, where a later run finds it.
#   scripts/build-qt-windows.sh     prints the cross Qt's folder, building it first when needed
# ZENTHRA_QT_CACHE names the cache folder (default ~/.cache/zenthra).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

stage() { echo "== $(date +%H:%M:%S) $*" >&2; }
timed() {
  local start=$SECONDS
  "$@"
  echo "   took $((SECONDS - start)) s" >&2
}

options=(
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF
  -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_vulkan=OFF
  -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_icu=OFF
  # Debian's source leaves out the bundled wintab.h that the windows plugin's tablet support needs.
  -DFEATURE_tabletevent=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF
  -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_doubleconversion=OFF
  -DFEATURE_gui=ON -DFEATURE_widgets=ON -DFEATURE_testlib=ON
)

stage "the cross compiler and Debian's Qt (its host tools)"
scripts/install-deps.sh windows
version=$(dpkg-query -W -f='${Version}' qt6-base-dev) # 6.4.2+dfsg-10
upstream=${version%%+*}
key=$(printf '%s\n' "$version" "${options[@]}" | sha256sum | cut -c1-12)
prefix="${ZENTHRA_QT_CACHE:-$HOME/.cache/zenthra}/qt-$upstream-mingw64-$key"
if [ -f "$prefix/.complete" ]; then
  stage "the cross Qt is there already"
  echo "$prefix"
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
sources=/etc/apt/sources.list.d/zenthra-src.sources
if [ ! -f "$sources" ]; then
  stage "Debian's source entry for bookworm main ($sources)"
  # The same archive and signing key as the machine's binary entry.
  printf '%s\n' "Types: deb-src" "URIs: http://deb.debian.org/debian" "Suites: bookworm" \
    "Components: main" "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" |
    $sudo tee "$sources" > /dev/null
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/zenthra-qt.XXXXXX")
trap 'rm -rf "$work"' EXIT
stage "fetching qt6-base $version's source"
timed bash -c "cd '$work' && apt-get source --download-only -qq 'qt6-base=$version' 2> /dev/null"
timed tar -xf "$work"/qt6-base_*.orig.tar.xz -C "$work"
source_dir=$(echo "$work"/qtbase-everywhere-src-*)

stage "configuring for x86_64-w64-mingw32 (install folder $prefix)"
timed cmake -S "$source_dir" -B "$work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/mingw-w64-x86_64.cmake" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_INSTALL_PREFIX="$prefix" "${options[@]}" > "$work/configure.log" ||
  { tail -40 "$work/configure.log" >&2; exit 1; }

stage "building (about a thousand steps)"
timed cmake --build "$work/build" --parallel "$(nproc)" > "$work/build.log" ||
  { tail -40 "$work/build.log" >&2; exit 1; }

stage "installing"
rm -rf "$prefix"
timed cmake --install "$work/build" > /dev/null
touch "$prefix/.complete"
echo "$prefix"
