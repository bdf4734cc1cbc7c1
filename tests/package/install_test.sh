#!/usr/bin/env bash
# Installs the build twice, with `cmake --install` into a prefix and as the .deb that cpack makes
# unpacked into a scratch root (dpkg -x), and checks that each installed program finds its
# library and its pictures there.
#   install_test.sh BUILD_FOLDER
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/zenthra-install.XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() { echo "install test: $*" >&2; exit 1; }

# The program's main window, dumped from a virtual X server: the emblem must be drawn where the
# window's pink background would otherwise show. (The main window stays; the opening screen
# before it goes after four seconds, which a loaded machine could miss.)
check_pictures() {
  local program=$1 geometry height bar
  geometry=$(xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    export QT_QPA_PLATFORM=xcb
    "$1" & pid=$!
    for _ in $(seq 300); do
      for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
        if xdotool getwindowgeometry "$id" | grep -q "Geometry: 800x"; then
          sleep 0.5
          xwd -silent -id "$id" > "$2"
          xdotool getwindowgeometry "$id" | sed -n "s/.*Geometry: //p"
          kill "$pid"
          exit 0
        fi
      done
      sleep 0.1
    done
    kill "$pid"
    exit 1' _ "$program" "$work/main.xwd") || fail "$program: no main window"
  height=${geometry#*x}
  bar=$((height - 650)) # the content area is 650 high, below the menu bar
  [ "$(python3 "$here/xwd_pixel.py" "$work/main.xwd" 5 $((bar + 200)))" = FCEBF5 ] ||
    fail "$program: the main window's background is not where it should be"
  [ "$(python3 "$here/xwd_pixel.py" "$work/main.xwd" 70 $((bar + 70)))" != FCEBF5 ] ||
    fail "$program: the emblem is missing from the main window"
}

check_tree() {
  local root=$1
  for file in bin/zenthra bin/zenthra-cli lib/zenthra/libzenthra_matrix.so.2 \
      share/zenthra/pictures/{Zenthra270,icon75,corrM,covM,sd}.png \
      share/applications/zenthra.desktop share/icons/hicolor/{16x16,48x48,256x256}/apps/zenthra.png \
      share/doc/zenthra/copyright; do
    [ -e "$root/$file" ] || fail "$root: $file is missing"
  done
  for program in zenthra zenthra-cli; do
    ldd "$root/bin/$program" | grep -q "libzenthra_matrix.so.2 => $root/bin/../lib/zenthra/" ||
      fail "$root/bin/$program does not take its matrix library from $root/lib/zenthra"
  done
  local corr
  corr=$(printf '4 3\r\n3 9\r\n' | "$root/bin/zenthra-cli" cov2corr --cov -)
  [ "$corr" = $'1.0   0.5\n0.5   1.0' ] || fail "$root/bin/zenthra-cli printed: $corr"
  check_pictures "$root/bin/zenthra"
  echo "install test: $root is complete and works"
}

cmake --install "$build" --prefix "$work/prefix" > /dev/null
check_tree "$work/prefix"

cpack --config "$build/CPackConfig.cmake" -B "$work/cpack" > "$work/cpack.log" ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(ls "$work"/cpack/*.deb)
[ "$(dpkg-deb -f "$deb" Package)" = zenthra ] || fail "package name"
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || fail "Depends: $(dpkg-deb -f "$deb" Depends)"
dpkg -x "$deb" "$work/root"
check_tree "$work/root/usr"
echo "install test: $(basename "$deb") passed"
