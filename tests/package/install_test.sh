#!/usr/bin/env bash
# Installs the build twice, with `cmake --install` into a prefix and as the .deb that cpack makes
# unpacked into a scratch root (dpkg -x), and checks that each installed program finds its
# library and its pictures there, and that scripts/uninstall.sh gives the prefix back as it was.
#   install_test.sh BUILD_FOLDER
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/zenthra-install.XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() { echo "install test: $*" >&2; exit 1; }

# The program's main window, dumped from a virtual X server: the emblem must be drawn where the
# window's pink background would otherwise show. (The main window stays; the opening screen
# before it goes after four seconds, which a loaded machine could miss.) Output is captured
# before it is matched (under pipefail, a reader that exits at its first match can kill the
# writer and fail the step), and every wait is for a condition, bounded by a generous count.
check_pictures() {
  local program=$1 attempt code
  # A virtual X server on a loaded machine now and then fails to start or to take the program's
  # connection; that is tried again (and said), while a program that never shows its window
  # fails every attempt.
  for attempt in 1 2 3; do
    code=0
    "$here/../../scripts/with-xvfb.sh" -s "-screen 0 1024x768x24" bash -c '
    export QT_QPA_PLATFORM=xcb
    program=$1 pixel=$2 dump=$3
    "$program" 2> "$dump.stderr" & pid=$!
    trap "kill $pid 2>/dev/null || true" EXIT
    main="" bar=0
    for _ in $(seq 600); do
      for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null || true); do
        geometry=$(xdotool getwindowgeometry "$id" 2>/dev/null || true)
        if [[ $geometry == *"Geometry: 800x"* ]]; then
          main=$id
          height=${geometry##*x}
          bar=$((height - 650)) # the content area is 650 high, below the menu bar
        fi
      done
      [ -n "$main" ] && break
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    if [ -z "$main" ]; then
      kill -0 "$pid" 2>/dev/null && state="still running" || state="ended"
      echo "no main window (the program has $state): $(head -c 500 "$dump.stderr")" >&2
      exit 2
    fi
    # The window may be mapped before it is painted: look again until it shows what it should.
    for _ in $(seq 300); do
      if xwd -silent -id "$main" > "$dump" 2>/dev/null; then
        background=$(python3 "$pixel" "$dump" 5 $((bar + 200)) || true)
        emblem=$(python3 "$pixel" "$dump" 70 $((bar + 70)) || true)
        [ "$background" = FCEBF5 ] && [ -n "$emblem" ] && [ "$emblem" != FCEBF5 ] && exit 0
      fi
      sleep 0.1
    done
    echo "background at (5, 200) is ${background:-unread}, emblem at (70, 70) is ${emblem:-unread}" >&2
    exit 1' _ "$program" "$here/xwd_pixel.py" "$work/main.xwd" || code=$?
    [ "$code" -eq 0 ] && return 0
    [ "$code" -eq 1 ] && break # the window showed, but not its pictures: no second chance
    echo "install test: attempt $attempt to show $program under Xvfb did not get its window" >&2
  done
  fail "$program: the main window does not show its background and emblem"
}

# No library search path may hold an empty entry, which the loader reads as the current folder:
# a library planted where the program is started from would be loaded.
check_runpath() {
  local file dynamic path
  for file in "$@"; do
    dynamic=$(readelf -d "$file")
    path=$(sed -n 's/.*(R[UN]*PATH).*\[\(.*\)\]/\1/p' <<< "$dynamic")
    [ -n "$path" ] || continue
    [[ ":$path:" != *"::"* ]] || fail "$file searches the current folder: $path"
  done
}

check_tree() {
  local root=$1
  for file in bin/zenthra bin/zenthra-cli lib/zenthra/libzenthra_matrix.so.2 \
      share/zenthra/pictures/{Zenthra270,icon75,corrM,covM,sd}.png \
      share/applications/zenthra.desktop share/icons/hicolor/{16x16,48x48,256x256}/apps/zenthra.png \
      share/doc/zenthra/copyright share/doc/zenthra/changelog.gz \
      share/man/man1/zenthra.1.gz share/man/man1/zenthra-cli.1.gz \
      share/bash-completion/completions/zenthra-cli; do
    [ -e "$root/$file" ] || fail "$root: $file is missing"
  done
  check_runpath "$root"/bin/zenthra "$root"/bin/zenthra-cli "$root"/lib/zenthra/libzenthra_matrix.so.2
  for program in zenthra zenthra-cli; do
    local libraries
    libraries=$(ldd "$root/bin/$program")
    [[ $libraries == *"libzenthra_matrix.so.2 => $root/bin/../lib/zenthra/"* ]] ||
      fail "$root/bin/$program does not take its matrix library from $root/lib/zenthra: $libraries"
  done
  local corr
  corr=$(printf '4 3\r\n3 9\r\n' | "$root/bin/zenthra-cli" cov2corr --cov -)
  [ "$corr" = $'1.0   0.5\n0.5   1.0' ] || fail "$root/bin/zenthra-cli printed: $corr"
  check_pictures "$root/bin/zenthra"
  echo "install test: $root is complete and works"
}

elves=()
for file in "$build"/bin/*; do
  [ -f "$file" ] && [ "$(head -c 4 "$file" | od -An -c | tr -d ' ')" = $'177ELF' ] && elves+=("$file")
done
[ ${#elves[@]} -gt 3 ] || fail "no programs found in $build/bin"
check_runpath "${elves[@]}"
echo "install test: the build tree's ${#elves[@]} programs and libraries search no current folder"

# Into a prefix that holds something already, as ~/.local does: uninstalling gives it back as it
# was, the folders the install made gone and the ones that were there kept.
mkdir -p "$work/prefix/share/applications" "$work/prefix/bin"
touch "$work/prefix/share/applications/other.desktop"
before=$(cd "$work/prefix" && find . | sort)
cmake --install "$build" --prefix "$work/prefix" > /dev/null
check_tree "$work/prefix"
"$here/../../scripts/uninstall.sh" "$work/prefix" > /dev/null
after=$(cd "$work/prefix" && find . | sort)
[ "$after" = "$before" ] || fail "after uninstalling, the prefix differs: $(diff <(echo "$before") <(echo "$after") || true)"
echo "install test: uninstalling left the prefix as it was"

# Installed twice, once from elsewhere, into a relative prefix that did not exist: one uninstall
# leaves nothing behind, neither the prefix nor the folder above it that the first install made.
(cd "$work" && cmake --install "$build" --prefix fresh/prefix > /dev/null &&
  cmake --install "$build" --prefix "$work/fresh/prefix" > /dev/null)
(cd "$work" && "$here/../../scripts/uninstall.sh" fresh/prefix > /dev/null)
if [ -e "$work/fresh" ]; then
  left=$(cd "$work/fresh" && find .)
  fail "after two installs and one uninstall, left: ${left:0:400}"
fi
echo "install test: two installs into a new relative prefix left nothing after the uninstall"

cpack --config "$build/CPackConfig.cmake" -B "$work/cpack" > "$work/cpack.log" ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(ls "$work"/cpack/*.deb)
[ "$(dpkg-deb -f "$deb" Package)" = zenthra ] || fail "package name"
depends=$(dpkg-deb -f "$deb" Depends)
[[ $depends == *libqt6widgets6* ]] || fail "Depends: $depends"
dpkg -x "$deb" "$work/root"
check_tree "$work/root/usr"
echo "install test: $(basename "$deb") passed"
