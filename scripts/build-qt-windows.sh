#!/usr/bin/env bash
# Builds Qt 6 for 64-bit Windows with MinGW-w64 from Debian's own qt6-base source package: Core,
# Gui, Widgets and Test, the windows and offscreen platform plugins, the Fusion and Windows
# styles, bundled third-party code, nothing else (no SQL, network, D-Bus, OpenGL, print support,
# examples or Qt's own tests), with Debian's security fixes. The host tools are the machine's own
# Qt of the same version. The result goes into a cache folder outside the source tree, named after
# Qt's version and these options, where a later run finds it; with it, Qt's licences and a note of
# where its source comes from, for shipping beside the DLLs.
#   scripts/build-qt-windows.sh     prints the cross Qt's folder, building it first when needed
#                                   (about 32 minutes on two cores, nearly all of it compiling)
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
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON -DQT_QMAKE_TARGET_MKSPEC=win32-g++
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF
  -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_vulkan=OFF
  -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_icu=OFF -DFEATURE_zstd=OFF -DFEATURE_fontconfig=OFF
  # OpenGL off alone leaves dynamic OpenGL on, which the windows plugin then fails to compile.
  -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_opengl_dynamic=OFF -DFEATURE_dynamicgl=OFF
  # Direct2D stays for the DirectWrite font engine; only its separate platform plugin is left out.
  -DFEATURE_direct2d1_1=OFF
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
if [ -f "$prefix/.complete" ] && [ -f "$prefix/licences/SOURCE.txt" ]; then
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
  stage "Debian's source entries ($sources)"
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    # The machine's own archives and signing keys, for sources too: an updated Qt's source is in
    # the same archive (security or updates) as its binaries.
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      $sudo tee "$sources" > /dev/null
  else
    printf '%s\n' "Types: deb-src" "URIs: http://deb.debian.org/debian" "Suites: bookworm" \
      "Components: main" "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" |
      $sudo tee "$sources" > /dev/null
  fi
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/zenthra-qt.XXXXXX")
trap 'rm -rf "$work"' EXIT
stage "fetching qt6-base $version's source"
timed bash -c "cd '$work' && apt-get source --download-only -qq 'qt6-base=$version' 2> /dev/null"
timed tar -xf "$work"/qt6-base_*.orig.tar.xz -C "$work"
source_dir=$(echo "$work"/qtbase-everywhere-src-*)
# Debian's security fixes: the Linux packaging patches are not wanted, its CVE fixes are.
mkdir "$work/debian"
tar -xf "$work"/qt6-base_*.debian.tar.xz -C "$work/debian"
for patch in "$work"/debian/debian/patches/cve-*; do
  patch -d "$source_dir" -p1 --quiet --forward < "$patch"
  echo "   applied ${patch##*/}" >&2
done

if [ ! -f "$prefix/.complete" ]; then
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
fi

# What a copy of Qt must come with: its licences, the notices of the code bundled in it, and where
# its source is and how it was built.
stage "licences and source notes ($prefix/licences)"
licences=$prefix/licences
rm -rf "$licences"
mkdir -p "$licences"
cp "$source_dir"/LICENSES/{LGPL-3.0-only,GPL-3.0-only}.txt "$licences/"
for bundled in zlib pcre2 libpng harfbuzz-ng freetype double-conversion md4c tinycbor easing icc \
  sha3 blake2 rfc6234; do
  for file in "$source_dir/src/3rdparty/$bundled"/{LICENSE,LICENCE,COPYING,LICENSE.txt,LICENSE.md}; do
    if [ -f "$file" ]; then
      base=$(basename "$file")
      cp "$file" "$licences/$bundled-${base%.*}.txt"
    fi
  done
done
cp "$source_dir/src/3rdparty/freetype/docs/FTL.TXT" "$licences/freetype-FTL.txt"
{
  echo "Qt $upstream, the parts in this folder (Core, Gui, Widgets, the windows platform plugin and"
  echo "the Windows styles), is used under the GNU Lesser General Public License version 3"
  echo "(LGPL-3.0-only.txt, which adds to GPL-3.0-only.txt). The other files here are the licences"
  echo "of code that Qt bundles."
  echo
  echo "Source: Debian's qt6-base $version source package,"
  echo "  http://deb.debian.org/debian/pool/main/q/qt6-base/qt6-base_${upstream}+dfsg.orig.tar.xz"
  echo "  http://deb.debian.org/debian/pool/main/q/qt6-base/qt6-base_${version}.debian.tar.xz"
  echo "(Qt's own qtbase-everywhere-src-$upstream, less what Debian cannot distribute), with"
  echo "Debian's security fixes applied: $(cd "$work"/debian/debian/patches && echo cve-*)."
  echo "Qt's own release of the same source: https://download.qt.io/archive/qt/"
  echo
  echo "Built for x86_64-w64-mingw32 with MinGW-w64 GCC $(x86_64-w64-mingw32-g++-posix -dumpfullversion),"
  echo "configured with CMake with these options:"
  printf '  %s\n' "${options[@]}"
  echo
  echo "Zenthra's scripts/build-qt-windows.sh does all of this; a Qt $upstream built the same way"
  echo "can replace the Qt DLLs and plugins beside the program."
} > "$licences/SOURCE.txt"
echo "$prefix"
