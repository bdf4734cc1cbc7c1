#!/usr/bin/env bash
# Makes the portable Windows archive build-windows-qt/Zenthra-<version>-win64.zip: Zenthra.exe,
# zenthra-cli.exe and everything they need, in one folder that runs from anywhere. Cross-builds Qt
# for Windows first when the cache has none (scripts/build-qt-windows.sh: about half an hour on
# two cores, once per machine).
#   scripts/package-windows.sh      builds, packs, and prints the archive's path
# ZENTHRA_WERROR=ON turns compiler warnings into errors.
set -euo pipefail
cd "$(dirname "$0")/.."

stage() { echo "== $(date +%H:%M:%S) $*" >&2; }

ZENTHRA_QT_WINDOWS=$(scripts/build-qt-windows.sh)
export ZENTHRA_QT_WINDOWS

stage "building Zenthra for Windows against $ZENTHRA_QT_WINDOWS"
cmake --preset windows-qt -DZENTHRA_WERROR="${ZENTHRA_WERROR:-OFF}" > /dev/null
cmake --build --preset windows-qt >&2

build=build-windows-qt
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=\([0-9]*\.[0-9]*\.[0-9]*\).*/\1/p' \
  "$build/CMakeCache.txt")
name=Zenthra-$version-win64
staging=$build/portable
folder=$staging/$name
stage "packing $name"
rm -rf "$staging"
mkdir -p "$staging"
cmake --install "$build" --prefix "$staging/install" > /dev/null
# The install's bin folder is the portable folder: the programs look beside themselves.
mv "$staging/install/bin" "$folder"
rm -rf "$staging/install"
find "$folder" \( -name '*.dll' -o -name '*.exe' \) -print0 |
  xargs -0 x86_64-w64-mingw32-strip --strip-unneeded

# Texts with Windows line ends, so that every editor shows their lines.
crlf() { sed 's/\r*$/\r/' "$1" > "$2"; }
qt_version=$(basename "$ZENTHRA_QT_WINDOWS" | cut -d- -f2)
crlf LICENSE "$folder/LICENSE.txt"
sed -e "s/@VERSION@/$version/g" -e "s/@QT_VERSION@/$qt_version/g" -e 's/\r*$/\r/' \
  app/windows/README.txt.in > "$folder/README.txt"
mkdir -p "$folder/licences/Qt" "$folder/licences/MinGW-runtime"
crlf matrix/LICENSE "$folder/licences/zenthra-matrix.txt"
for file in "$ZENTHRA_QT_WINDOWS"/licences/*; do
  crlf "$file" "$folder/licences/Qt/$(basename "$file")"
done
crlf /usr/share/doc/gcc-mingw-w64-x86-64-posix-runtime/copyright \
  "$folder/licences/MinGW-runtime/GCC-runtime.txt"
crlf /usr/share/doc/mingw-w64-x86-64-dev/copyright "$folder/licences/MinGW-runtime/winpthreads.txt"

archive=$build/$name.zip
rm -f "$archive"
(cd "$staging" && zip -q -r -X -9 "../$name.zip" "$name")
stage "made $archive ($(du -k "$archive" | cut -f1) KiB; unpacked $(du -sk "$folder" | cut -f1) KiB)"
realpath "$archive"
